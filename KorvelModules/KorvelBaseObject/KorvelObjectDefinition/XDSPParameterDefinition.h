#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XParameterDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"

/*  A parameter of a DSP module (element DSP_PARAMETER): the hardware-parameter flags that the
    netlist writer needs, the wall-panel mini control that may drive it, its 3rd-party control
    behaviour and its part of the web-panel export. */
class XDSPParameterDefinition : public XParameterDefinition
{
public:
    XDSPParameterDefinition() = default;
    ~XDSPParameterDefinition() override = default;

    // The parameter attributes, then MIC_PRE_PARAM, HW_LOGIC_OUT_PARAM, USB_CTL_PARAM, LIMIT,
    // MINI_CONTROL_TYPE, THIRD_TYPE, THIRD_STRING_TYPE, THIRD_TOGGLE and THIRD_INC, whatever the
    // root's result; returns the parameter ID.
    unsigned int XloadXML (XmlElement* element) override;

    bool XisHWMicPreParameter() const noexcept       { return micPreamp; }
    bool XisHWLogicOutParameter() const noexcept     { return logicOut; }
    bool XisHWUSBControlParameter() const noexcept   { return usbControl; }
    bool XisLimitedOnParameter() const noexcept      { return limitedOn; }
    KorvelDSPParameterMiniControlType XgetMiniControlType() const noexcept    { return miniControlType; }
    bool Xget3rdPartyToggle() const noexcept         { return thirdToggle; }
    bool Xget3rdPartyIncrement() const noexcept      { return thirdIncrement; }
    uint8 Xget3rdPartyDataType() const noexcept      { return thirdDataType; }
    uint8 Xget3rdPartyStringType() const noexcept    { return thirdStringType; }

    // Writes the range line "max:..., min:..., step:...," and, for a parameter that maps values
    // to texts, the line of value texts: the control's own texts (the first `count`) when
    // count is above 0, else the display text of every raw value of the range; each text is
    // escaped as a script string. False when the stream refuses a write.
    bool XgenerateWebFiles (FileOutputStream* stream, int count, const StringArray& controlStrings);

private:
    KorvelDSPParameterMiniControlType miniControlType = KorvelDSPParameterMiniControlNone;
    bool micPreamp = false;
    bool logicOut = false;
    bool usbControl = false;
    bool limitedOn = false;
    bool thirdToggle = false;
    bool thirdIncrement = false;
    uint8 thirdDataType = 0;
    uint8 thirdStringType = 0;

    JUCE_LEAK_DETECTOR (XDSPParameterDefinition)
};
