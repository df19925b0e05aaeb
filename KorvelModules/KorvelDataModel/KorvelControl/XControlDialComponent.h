#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

// What a dial control draws. 0 means not set: a dial read with DIAL_TYPE missing or 0 takes its
// kind from its definition name, and keeps 0 when the name selects none.
enum KorvelControlDialType : int
{
    KorvelControlDialTypeNone = 0,
    KorvelControlDialTypeRoundDial = 1,
    KorvelControlDialTypeVerticalSlider = 2,
    KorvelControlDialTypeHorizontalSlider = 3,
    KorvelControlDialTypeTextDial = 4,
    KorvelControlDialTypeUpDownDial = 5,
    KorvelControlDialTypeUpDownScaleDial = 6,
    KorvelControlDialTypeOptionBox = 7,
    KorvelControlDialTypeCompactDial = 8,
    KorvelControlDialTypeVerticalCustomSlider = 9,
    KorvelControlDialTypeHorizontalCustomSlider = 10,
    KorvelControlDialTypeCustomRoundDial = 11,
    KorvelControlDialTypeRadioButton = 12
};

/*  The model object behind every control that sets a value over a range: round, text, compact
    and up/down dials, vertical and horizontal sliders (plain and custom), the option box, and
    the radio button that stands for one value of its parameter (the control's UI raw target).

    Beside the control base it holds the kind, the texts shown at the ends of the range, the
    option texts, the radio button's label, the knob and rail colours of the custom kinds, a
    flag that forbids typing a value, and an optional remapping of the number the user reads
    onto a range of the designer's choosing (remap minimum at the device's minimum, remap
    maximum at its maximum). A remapping whose either range is empty maps nothing: the dial then
    shows the base's text and a typed number leaves the value as it is.

    Everything here runs on the message thread and takes no lock. */
class XControlDialComponent : public XControlBaseComponent
{
public:
    XControlDialComponent();
    ~XControlDialComponent() override;

    //==============================================================================
    // Object protocol.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) final;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script,
                            XWebControlMap& parameterPages, int& pageIndex, int& objectCounter) override;

    // Display and conversions: the base's own unless the remapping is on.
    const String& XgetDisplayString() override;
    String XgetDSPDisplayStringFromDSPValue (int raw) override;
    var& XconvertDisplayDoubleToDSPRawValue (double number) override;
    int XconvertDisplayDoubleToDisplayRawValue (double number) override;
    int XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double number) override;
    double XconvertDisplayRawValueToDisplayDouble (int raw) override;

    //==============================================================================
    // The setters only store: they neither mark the control modified nor tell its views.
    KorvelControlDialType XgetDialType() const noexcept               { return dialType; }
    void XsetDialType (KorvelControlDialType type) noexcept           { dialType = type; }
    const String& XgetMaxLabel() const noexcept                       { return maxLabel; }
    void XsetMaxLabel (const String& label)                           { maxLabel = label; }
    const String& XgetMinLabel() const noexcept                       { return minLabel; }
    void XsetMinLabel (const String& label)                           { minLabel = label; }
    const String& XgetOptionLabel() const noexcept                    { return optionLabel; }
    void XsetOptionLabel (const String& label)                        { optionLabel = label; }
    const String& XgetRadioButtonLabel() const noexcept               { return radioButtonLabel; }
    void XsetRadioButtonLabel (const String& label)                   { radioButtonLabel = label; }
    // Empty: the view's own colour.
    const String& XgetKnobColorName() const noexcept                  { return knobColourName; }
    const String& XgetRailColorName() const noexcept                  { return railColourName; }
    bool XgetNoTextInput() const noexcept                             { return noTextInput; }
    void XsetNoTextInput (bool flag) noexcept                         { noTextInput = flag; }

    // The custom kinds (9, 10, 11), the only ones with knob and rail colours.
    static bool XisCustomDialType (int type) noexcept
    {
        return type >= KorvelControlDialTypeVerticalCustomSlider && type <= KorvelControlDialTypeCustomRoundDial;
    }

    //==============================================================================
    // Attribute openers: a blank, the name, "=" and a double quote.
    static const String C_dialTypeTag;
    static const String C_maxLabelTag;
    static const String C_minLabelTag;
    static const String C_optionLabelTag;
    static const String C_radioLabelTag;
    static const String C_knobColorNameTag;
    static const String C_railColorNameTag;
    static const String C_optionNotextInputTag;
    static const String C_ctlRemapTag;
    static const String C_ctlRemapMaxTag;
    static const String C_ctlRemapMinTag;
    static const String C_ctlRemapDecTag;
    static const String C_ctlRemapUnitTag;
    static const String C_ozkconsoleDialTypeTag;   // DEF_NAME

    // The property rows the dial adds and takes.
    static constexpr KorvelPropertyID C_actionValueTextProperty = static_cast<KorvelPropertyID> (26);   // "Control Action Value" typed (radio button on a parameter without texts)
    static constexpr KorvelPropertyID C_actionValueChoiceProperty = static_cast<KorvelPropertyID> (27);   // "Control Action Value" chosen (radio button on a parameter with texts)
    static constexpr KorvelPropertyID C_dialTypeProperty = static_cast<KorvelPropertyID> (86);   // "Dial Type"
    static constexpr KorvelPropertyID C_maxLabelProperty = static_cast<KorvelPropertyID> (90);   // "Max Value Display"
    static constexpr KorvelPropertyID C_minLabelProperty = static_cast<KorvelPropertyID> (91);   // "Min Value Display"
    static constexpr KorvelPropertyID C_optionLabelProperty = static_cast<KorvelPropertyID> (92);   // "Option Value Display"
    static constexpr KorvelPropertyID C_knobColourProperty = static_cast<KorvelPropertyID> (93);   // "Knob Color"
    static constexpr KorvelPropertyID C_railColourProperty = static_cast<KorvelPropertyID> (94);   // "Rail Color"
    static constexpr KorvelPropertyID C_noTextInputProperty = static_cast<KorvelPropertyID> (164);   // "Disable Text Input"
    static constexpr KorvelPropertyID C_remapMaxProperty = static_cast<KorvelPropertyID> (169);   // "Remap to Max Value"
    static constexpr KorvelPropertyID C_remapMinProperty = static_cast<KorvelPropertyID> (170);   // "Remap to Min Value"
    static constexpr KorvelPropertyID C_remapDecimalsProperty = static_cast<KorvelPropertyID> (171);   // "Num of Decimal" of the remapping
    static constexpr KorvelPropertyID C_remapUnitProperty = static_cast<KorvelPropertyID> (172);   // "Display Unit" of the remapping
    static constexpr KorvelPropertyID C_radioLabelProperty = static_cast<KorvelPropertyID> (204);   // "Override Button Label"

    // The choices of the "Dial Type" row (texts and their kinds, in the order offered) and of
    // the "Num of Decimal" row of the remapping (each choice carries the decimals plus 1).
    static const StringArray C_dialTypeChoiceText;
    static const Array<int> C_dialTypeChoiceValue;
    static const StringArray C_numOfDecimalChoiceText;
    static const Array<int> C_numOfDecimalChoiceValue;

    // The most options the radio button's "Control Action Value" choice generates; a range
    // and step that would give more offer none.
    static constexpr int64 C_maxNumberOfRadioButtonOptions = 4096;

    // The most decimals a remapped number is shown with.
    static constexpr int C_maxRemapDecimals = 15;

protected:
    KorvelControlDialType dialType = KorvelControlDialTypeVerticalSlider;
    String maxLabel;
    String minLabel;
    String optionLabel;
    String radioButtonLabel;
    String knobColourName;
    String railColourName;
    bool noTextInput = false;
    String definitionName;
    bool remapEnabled = false;
    double remapMax = 0.0;
    double remapMin = 0.0;
    int remapDecimals = 0;
    String remapUnit;
    String remapDisplayString;

protected:
    // Gathers the base's attributes and this kind's; XupdateXMLAttribute writes the same.
    bool xgatherControlAttributes (XXMLPieces& pieces, FileOutputStream* stream, bool second, bool third) override;

private:
    // The remapping's two ranges, when it is on and both are usable; false otherwise.
    struct XRemapRanges
    {
        double deviceMin, deviceSpan, remapMin, remapSpan;
    };
    bool xgetRemapRanges (XRemapRanges& ranges) const;
    // The remap bounds are finite and apart.
    bool xisRemapRangeUsable() const noexcept;
    // The device raw value that a UI raw value stands for.
    int xgetDeviceRawOfUIRaw (int raw) const;

    // The remapped number of a device raw value (the ranges usable).
    static double xremapFromDevice (const XRemapRanges& ranges, int raw);
    // The device raw value of a number on the remap range; false when it is no finite number.
    static bool xremapToDevice (const XRemapRanges& ranges, double number, int& raw);
    // A number as the remapped text (the decimals held to what a double carries).
    String xformatRemapNumber (double number) const;
    // The display number that the base converts for a number on the remap range; false when
    // the remapping maps nothing and the base's result is the current value.
    bool xremapDisplayNumber (double number, double& baseNumber);

    // The radio button's generated options, from the highest value down: texts "<value's text>
    // (<value>)", option values value + 1 and the values themselves. False, after a log line,
    // when the range and step make no usable list (a step below 1, or more than the bound).
    bool xgenerateRadioButtonOptions (StringArray& texts, Array<int>& values, Array<int>& targets);
    String xradioButtonOptionText (int value);
    void xaddControlActionValueRow (XPropertyDataList& list, bool readOnly);
    bool xupdateControlActionValue (const var& value);

    // The web entry's type and the HTML block of the kind.
    String xgetWebObjectType() const;
    void xwriteWebHTML (FileOutputStream* html) const;

    JUCE_LEAK_DETECTOR (XControlDialComponent)
};
