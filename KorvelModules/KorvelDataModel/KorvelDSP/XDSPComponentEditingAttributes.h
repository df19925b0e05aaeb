#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"

// A yes-or-no setting kept and written as an integer.
enum KorvelBooleanAttribute : int
{
    KorvelBooleanAttributeFalse = 0,
    KorvelBooleanAttributeTrue = 1
};

/*  The editor settings of a DSP module: besides the editor panel's place, the range of its
    response graph and whether the graph shows magnitude and phase. Only settings that differ
    from their defaults are written. */
class XDSPComponentEditingAttributes : public XComponentEditingAttributes
{
public:
    XDSPComponentEditingAttributes() = default;
    ~XDSPComponentEditingAttributes() override = default;

    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    void XgetGraphAttributes (double& max, double& min, KorvelBooleanAttribute& showMag,
                              KorvelBooleanAttribute& showPhase) const noexcept;
    // False, and nothing changes, when all four equal the stored values.
    bool XsetGraphAttributes (double max, double min, KorvelBooleanAttribute showMag, KorvelBooleanAttribute showPhase);

    static constexpr double C_defaultGraphMax = 40.0;
    static constexpr double C_defaultGraphMin = -40.0;

    static const String C_graphMaxTag;
    static const String C_graphMinTag;
    static const String C_graphShowMagTag;
    static const String C_graphShowPhaseTag;

private:
    double graphMax = C_defaultGraphMax;
    double graphMin = C_defaultGraphMin;
    KorvelBooleanAttribute showMagnitude = KorvelBooleanAttributeFalse;
    KorvelBooleanAttribute showPhase = KorvelBooleanAttributeFalse;

    JUCE_LEAK_DETECTOR (XDSPComponentEditingAttributes)
};
