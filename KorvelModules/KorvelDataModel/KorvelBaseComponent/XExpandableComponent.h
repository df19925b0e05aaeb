#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XSizableComponent.h"

/*  A page element whose range, labels and repetition can follow the device the page is bound
    to (per input, output, frequency band or card channel), with the list of dynamic display
    names shown instead of raw values. This class keeps, copies, reads and writes the settings;
    the expanding page and the controls act on them. */
class XExpandableComponent : public XSizableComponent
{
public:
    XExpandableComponent() = default;
    ~XExpandableComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    // Added virtual operations, in slot order.
    virtual void XcloneDynamicDisplayNames (XBaseObject* target);
    virtual void XclearDynamicDisplayNames();

    // Replace the dynamic names (at most C_maxDynamicNames; extra names are refused with a log
    // line) and notify the views. A null array empties the list and notifies nobody.
    void XsetDynamicDisplayNames (const StringArray& names);
    void XsetDynamicDisplayNames (const Array<String*>* names);

    bool XhasDynamicDisplayNames() const noexcept            { return hasDynamicNames; }
    const StringArray& XgetDynamicDisplayNames() const noexcept { return dynamicNames; }
    bool XisControlPerInputChannel() const noexcept          { return perInput; }
    bool XIsControlPerOutputChannel() const noexcept         { return perOutput; }
    bool XIsControlPerFrequencyChannel() const noexcept      { return perFrequency; }
    bool XisControlPerCardChannel() const noexcept           { return perCard; }
    bool XisExpandedComponent() const noexcept               { return expandedCopy; }
    void XsetExpandedComponent() noexcept                    { expandedCopy = true; }
    int XgetDynamicMaxOffset() const noexcept                { return dynamicMaxOffset; }
    bool XisDynamicInputMax() const noexcept                 { return dynamicInputMax; }
    bool XisDynamicOutputMax() const noexcept                { return dynamicOutputMax; }
    bool XisDynamicFrequencyMax() const noexcept             { return dynamicFrequencyMax; }
    bool XisDynamicInputLabel() const noexcept               { return dynamicInputLabel; }
    bool XisDynamicOutputLabel() const noexcept              { return dynamicOutputLabel; }
    bool XisPerChannelVertical() const noexcept              { return vertical; }
    int XgetPerChannelXOffset() const noexcept               { return perChannelXOffset; }
    int XgetPerChannelYOffset() const noexcept               { return perChannelYOffset; }

    // DYN_NAME_0 to DYN_NAME_256.
    static constexpr int C_maxDynamicNames = 257;

    static const String C_dynMaxOffsetTag;
    static const String C_dynInputMaxTag;
    static const String C_dynOutputMaxTag;
    static const String C_dynFreqMaxTag;
    static const String C_dynInputLabelTag;
    static const String C_dynOutputLabelTag;
    static const String C_hasDynNameTag;
    static const String C_perChInputTag;
    static const String C_perChOutputTag;
    static const String C_perChFreqTag;
    static const String C_perChCardTag;
    static const String C_perChDirTag;
    static const String C_multiXOffsetTag;
    static const String C_multiYOffsetTag;

protected:
    // The attributes XupdateXMLAttribute writes, gathered into the caller's pieces as
    // XSizableComponent gathers its own, so that an element can go out in one write.
    bool xgatherExpandableAttributes (XXMLPieces& pieces, FileOutputStream* stream);

private:
    void xlogRefusedNames (int count) const;

    bool hasDynamicNames = false;
    StringArray dynamicNames;
    bool perInput = false;
    bool perOutput = false;
    bool perFrequency = false;
    bool perCard = false;
    bool expandedCopy = false;
    int dynamicMaxOffset = 0;
    bool dynamicInputMax = false;
    bool dynamicOutputMax = false;
    bool dynamicFrequencyMax = false;
    bool dynamicInputLabel = false;
    bool dynamicOutputLabel = false;
    bool vertical = false;
    int perChannelXOffset = 0;
    int perChannelYOffset = 0;

    JUCE_LEAK_DETECTOR (XExpandableComponent)
};
