#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"
#include "KorvelUtility/KorvelValueDataType.h"
#include <unordered_map>

/*  One controllable parameter of a DSP, control-logic or AW module, owned by its module
    definition. A raw value is the signed 32-bit integer the device stores; a user value is the
    raw value divided by 10 to the precision. The parameter ID (its definition ID) may be 0.
    Read-only after loading; no lock. */
class XParameterDefinition : public XObjectDefinition
{
public:
    XParameterDefinition();
    ~XParameterDefinition() override = default;

    // The root attributes, then the parameter's own, whatever the root's result (which is
    // returned: the parameter ID, also when it is 0).
    unsigned int XloadXML (XmlElement* element) override;

    KorvelValueDataType XgetDefaultValueType() const noexcept    { return valueType; }
    const var& XgetDefaultRawValue() const noexcept               { return defaultValue; }
    double XgetDefaultUIValue() const;

    int XgetMaxRawValue() const noexcept    { return maximum; }
    int XgetMinRawValue() const noexcept    { return minimum; }
    int XgetStepRawValue() const noexcept   { return step; }
    int XgetMaxRawValue (int limit) const noexcept    { return jmin (maximum, limit); }
    int XgetMinRawValue (int limit) const noexcept    { return jmax (minimum, limit); }
    int XgetStepRawValue (int otherStep) const noexcept;

    double XgetMaxUIValue() const    { return XconvertDSPtoDoubleDisplayValue (maximum); }
    double XgetMinUIValue() const    { return XconvertDSPtoDoubleDisplayValue (minimum); }
    double XgetStepUIValue() const   { return XconvertDSPtoDoubleDisplayValue (step); }
    double XgetMaxUIValue (int limit) const      { return XconvertDSPtoDoubleDisplayValue (XgetMaxRawValue (limit)); }
    double XgetMinUIValue (int limit) const      { return XconvertDSPtoDoubleDisplayValue (XgetMinRawValue (limit)); }
    double XgetStepUIValue (int otherStep) const { return XconvertDSPtoDoubleDisplayValue (XgetStepRawValue (otherStep)); }

    // The mapped text of the own maximum, minimum or step when the parameter maps values to
    // texts and has one for it; otherwise the formatted user value.
    String XgetMaxString() const;
    String XgetMinString() const;
    String XgetStepString() const;
    String XgetMaxString (int limit) const;
    String XgetMinString (int limit) const;
    String XgetStepString (int otherStep) const;

    const String& XgetUnitString() const noexcept    { return unit; }
    uint16 XgetPrecision() const noexcept            { return precision; }
    int XgetNumberOfDecimal() const noexcept         { return numberOfDecimals; }
    int XgetMultiplier() const;

    bool XisNoRead() const noexcept                  { return noRead; }
    bool XisMapString() const noexcept               { return mapString; }
    uint8 XgetModType() const noexcept               { return modulationType; }
    bool XisCurrentValueParameter() const noexcept   { return ! nonCurrentValue; }
    bool XsupportPresetSetting() const noexcept      { return ! noPreset; }
    int XgetDuplicationPolicy() const noexcept       { return duplicationPolicy; }

    // The texts offered when the value is chosen from a list, and for each its raw value plus
    // one (0 means no value).
    const StringArray& XgetParameterStringList() const noexcept    { return stringList; }
    const Array<int>& XgetPerameterValueList() const noexcept      { return valueList; }

    double XconvertDSPtoDoubleDisplayValue (int raw) const;
    double XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (int raw) const;
    int XconvertDoubleToRawValue (double user) const;
    String XconvertRawValueToDisplayString (int raw) const;

    // The same text, followed by the unit when asked, written into `target`: over the buffer
    // `target` holds when nobody shares it and it is large enough, so that a control showing
    // each new value of a device makes no new text for it.
    void XwriteDisplayString (int raw, bool withUnit, String& target) const;
    // Asks for the line of what the display forms read, without waiting for it; changes nothing.
    void XprefetchDisplayForms() const noexcept    { __builtin_prefetch (&mapString); }

    // Snaps a value strictly inside the range down to the step grid that starts at the range's
    // lower end; 2147483647 as `otherStep` stands for no step of the caller's own.
    int XsnapDSPtoStepPosition (int value, int maxLimit, int minLimit, int otherStep) const;

    const String& XgetFormatString() const noexcept    { return formatString; }

    static constexpr int C_stringMapSize = 257;   // STR_0 to STR_256
    static constexpr int C_policyCount = 6;
    static constexpr int C_noStep = 2147483647;
    // "-2147483648.000": a raw value's longest formatted text.
    static constexpr int C_maxFormattedLength = 15;
    static const StringArray C_stringMapName;
    static const StringArray C_policyString;

private:
    const String& xgetFormatString (uint16 forPrecision, int forStep);
    void xloadStringMap (const XmlElement& element);
    double xscale() const;
    // The formatted user value's characters (no terminator), at most C_maxFormattedLength; `out`
    // has room for C_maxFormattedLength + 1 bytes, all of which may be written.
    size_t xformatInto (int raw, char* out) const;
    String xformat (int raw) const;
    String xmappedOrFormatted (int raw) const;

    // What the display forms of a value read, kept in one cache line: a control that shows a
    // device's value meets its definition cold.
    bool mapString = false;
    uint16 precision = 0;
    int numberOfDecimals = 0;
    size_t unitBytes = 0;
    double scale = 1.0;     // 10 to the precision
    String unit;
    String formatString;

    KorvelValueDataType valueType = KorvelValueDataTypeInteger;
    var defaultValue;
    int maximum = 0;
    int minimum = 0;
    int step = 0;
    uint8 modulationType = 0;
    bool noRead = false;
    StringArray stringList;
    Array<int> valueList;
    std::unordered_map<int, String> stringMap;    // raw value 0 to 256 -> its text
    bool nonCurrentValue = false;
    bool noPreset = false;
    int duplicationPolicy = 0;

    JUCE_LEAK_DETECTOR (XParameterDefinition)
};
