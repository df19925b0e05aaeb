#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

// The meter kinds; 0 when a loaded element names none.
enum KorvelControlMeterType : int
{
    KorvelControlMeterTypeNone = 0,
    KorvelControlMeterTypeVertical = 1,
    KorvelControlMeterTypeHorizontal = 2,
    KorvelControlMeterTypeVerticalPeak = 3,
    KorvelControlMeterTypeHorizontalPeak = 4
};

/*  A level meter of a page: a row or column of LEDs that shows the value of one bound parameter,
    with or without a held peak. One class serves every meter definition; the meter kind tells
    them apart. The value arrives through the control base's binding. */
class XControlMeterComponent : public XControlBaseComponent
{
public:
    XControlMeterComponent() = default;
    ~XControlMeterComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) final;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script, XWebControlMap& parameterPages,
                            int& pageIndex, int& objectIndex) override;

    // Plain accessors: no check, nothing marked modified.
    KorvelControlMeterType XgetMeterType() const noexcept    { return meterType; }
    void XsetMeterType (KorvelControlMeterType type) noexcept { meterType = type; }
    int XgetNumberOfLEDs() const noexcept                    { return numberOfLEDs; }
    void XsetNumberOfLEDs (int count) noexcept               { numberOfLEDs = count; }
    const String& XgetMaxLabel() const noexcept              { return maxLabel; }
    void XsetMaxLabel (const String& label)                  { maxLabel = label; }
    const String& XgetMinLabel() const noexcept              { return minLabel; }
    void XsetMinLabel (const String& label)                  { minLabel = label; }
    const String& XgetLedColourName() const noexcept         { return ledColourName; }
    const String& XgetLedOffColourName() const noexcept      { return ledOffColourName; }
    const String& XgetDefinitionName() const noexcept        { return definitionName; }

    // The LEDs the views light for the current UI raw value: its share of the UI raw range,
    // limited to 0 and the number of LEDs (a number of 0 or less counts as 16). A range without
    // width lights none.
    int XgetNumberOfLitLEDs() const;

    // The kind's name in files and web pages; empty for 0 and for any number that is no kind.
    static String XgetMeterTypeName (int type);

    static constexpr int C_defaultNumberOfLEDs = 16;
    static constexpr int C_maxNumberOfLEDs = 32;

    static const String C_numberOfLEDsTag;
    static const String C_meterTypeTag;
    static const String C_ledColourTag;
    static const String C_ledOffColourTag;
    static const String C_maxLabelTag;
    static const String C_minLabelTag;
    static const String C_definitionNameTag;

    static constexpr KorvelPropertyID C_meterTypeProperty = static_cast<KorvelPropertyID> (87);
    static constexpr KorvelPropertyID C_numberOfLEDsProperty = static_cast<KorvelPropertyID> (75);
    static constexpr KorvelPropertyID C_ledColourProperty = static_cast<KorvelPropertyID> (76);
    static constexpr KorvelPropertyID C_ledOffColourProperty = static_cast<KorvelPropertyID> (77);
    static constexpr KorvelPropertyID C_maxLabelProperty = static_cast<KorvelPropertyID> (90);
    static constexpr KorvelPropertyID C_minLabelProperty = static_cast<KorvelPropertyID> (91);

protected:
    // Gathers the base's attributes and this kind's; XupdateXMLAttribute writes the same.
    bool xgatherControlAttributes (XXMLPieces& pieces, FileOutputStream* stream, bool second, bool third) override;

private:
    KorvelControlMeterType meterType = KorvelControlMeterTypeVertical;
    int numberOfLEDs = C_defaultNumberOfLEDs;
    String ledColourName;
    String ledOffColourName;
    String maxLabel;
    String minLabel;
    // The kind's definition name as older files and Cabrelon panel files carry it; never cloned.
    String definitionName;

    JUCE_LEAK_DETECTOR (XControlMeterComponent)
};
