/*
 * Carries a dial's own state through initialisation, copying and XML, each time after or around
 * the control base's part. Loading reads the attributes, settles a missing kind from the
 * definition name and reports an unusable remap range without refusing it. Saving gathers the
 * base's attributes and then the dial's into one set of pieces, which goes to the stream only when
 * gathering succeeded. Most attributes are left out at their empty value, so the defaults in
 * loading and the conditions in saving have to be changed together.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelDataModel/KorvelControl/XControlKindSupport.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

/*  The dial's kind, texts, colours and flags: initialisation, copies and XML. The property rows
    are in XControlDialComponentProperties.cpp, the remapped display and conversions in
    XControlDialComponentRemap.cpp, the web page part in XControlDialComponentWeb.cpp. */

const String XControlDialComponent::C_dialTypeTag = " DIAL_TYPE=\"";
// The name inside each opener is spelled a second time, without blank, equals sign and quote, in
// XloadXMLAttribute; a name changed in one place only is written but no longer read.
const String XControlDialComponent::C_maxLabelTag = " MAX_LABEL=\"";
const String XControlDialComponent::C_minLabelTag = " MIN_LABEL=\"";
const String XControlDialComponent::C_optionLabelTag = " OPTION_LABEL=\"";
const String XControlDialComponent::C_radioLabelTag = " RADIO_LABEL=\"";
const String XControlDialComponent::C_knobColorNameTag = " KNOB_COLOR=\"";
const String XControlDialComponent::C_railColorNameTag = " RAIL_COLOR=\"";
const String XControlDialComponent::C_optionNotextInputTag = " NO_TEXT_INPUT=\"";
const String XControlDialComponent::C_ctlRemapTag = " CTL_REMAP=\"";
const String XControlDialComponent::C_ctlRemapMaxTag = " CTL_REMAP_MAX=\"";
const String XControlDialComponent::C_ctlRemapMinTag = " CTL_REMAP_MIN=\"";
const String XControlDialComponent::C_ctlRemapDecTag = " CTL_REMAP_DEC=\"";
const String XControlDialComponent::C_ctlRemapUnitTag = " CTL_REMAP_UNIT=\"";
const String XControlDialComponent::C_ozkconsoleDialTypeTag = " DEF_NAME=\"";

// Paired by position with C_dialTypeChoiceValue: "Compact Dial" is fifth here and the fifth value
// is 8. An entry added, removed or moved in one list needs the same in the other. Kind 0, not set,
// is not offered.
const StringArray XControlDialComponent::C_dialTypeChoiceText {
    "Vertical Slider", "Vertical Custom Slider", "Horizontal Slider", "Horizontal Custom Slider",
    "Compact Dial", "Text Dial", "Round Dial", "Custom Round Dial",
    "Up/Down Dial", "Up/Donn Dial with Scale", "Option Box", "Radio Button"
};
const Array<int> XControlDialComponent::C_dialTypeChoiceValue { 2, 9, 3, 10, 8, 4, 1, 11, 5, 6, 7, 12 };
const StringArray XControlDialComponent::C_numOfDecimalChoiceText { "None", "1", "2", "3" };
// Paired by position with the texts above: "None" carries 1 for no decimals, and "3" carries 4 for
// three.
const Array<int> XControlDialComponent::C_numOfDecimalChoiceValue { 1, 2, 3, 4 };

namespace
{
    const String C_dialTrueText ("TRUE");

    // A remap bound as the attribute holds it: general notation, six significant digits.
    String xformatRemapBound (double bound)
    {
        // Trailing zeros go and large bounds are rounded: 100.0 gives 100, 0.25 stays 0.25, and
        // 1234567 gives 1.23457e+06, which is read back as 1234570.
        return String::formatted ("%g", bound);
    }

    // The kinds that a definition name selects when the file gives none.
    struct XDialDefinitionName
    {
        const char* name;
        KorvelControlDialType type;
    };

    const XDialDefinitionName C_dialDefinitionNames[] = {
        { "Dial", KorvelControlDialTypeRoundDial },
        { "VerticalSlider", KorvelControlDialTypeVerticalSlider },
        { "HorizontalSlider", KorvelControlDialTypeHorizontalSlider },
        { "TextDial", KorvelControlDialTypeTextDial },
        { "UpDownDial", KorvelControlDialTypeUpDownDial },
        { "UpDownScaleDial", KorvelControlDialTypeUpDownScaleDial },
        { "OptionDial", KorvelControlDialTypeOptionBox },
    };

    // The comparison is exact and heeds case: "TextDial" gives kind 4, while "textdial" or an
    // unlisted name gives 0, not set.
    KorvelControlDialType xdialTypeOfDefinitionName (const String& name)
    {
        for (const auto& entry : C_dialDefinitionNames)
            if (name == entry.name)
                return entry.type;
        return KorvelControlDialTypeNone;
    }
}

XControlDialComponent::XControlDialComponent() = default;

XControlDialComponent::~XControlDialComponent() = default;

//==============================================================================
void XControlDialComponent::XobjectInitialize()
{
    // A new dial is a vertical slider, whereas one loaded without DIAL_TYPE starts from 0 and
    // looks to its definition name.
    dialType = KorvelControlDialTypeVerticalSlider;
    maxLabel.clear();
    minLabel.clear();
    optionLabel.clear();
    radioButtonLabel.clear();
    knobColourName.clear();
    railColourName.clear();
    remapEnabled = false;
    // Equal bounds make an empty range, so a remapping switched on maps nothing until the bounds
    // differ.
    remapMax = 0.0;
    remapMin = 0.0;
    remapDecimals = 0;
    remapUnit.clear();
    remapDisplayString.clear();
    noTextInput = false;

    XControlBaseComponent::XobjectInitialize();

    // A dial shows itself offline until its proxies tell otherwise.
    deviceOnline = false;
    // Set after the base's initialisation, so that the dial's upright 50 by 100 is the size that
    // stays.
    XsetComponentSize (50, 100);
}

void XControlDialComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);

    // The base's copy has already run when the type is checked; a target that is no dial gets none
    // of the fields below.
    auto* dial = dynamic_cast<XControlDialComponent*> (target);
    if (dial == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlDialComponent::XobjectClone: Invalid object type!");
        return;
    }

    // The definition name stays behind: it names the element this dial was read from.
    dial->dialType = dialType;
    dial->maxLabel = maxLabel;
    dial->minLabel = minLabel;
    dial->optionLabel = optionLabel;
    dial->radioButtonLabel = radioButtonLabel;
    dial->knobColourName = knobColourName;
    dial->railColourName = railColourName;
    dial->noTextInput = noTextInput;
    dial->remapEnabled = remapEnabled;
    dial->remapMax = remapMax;
    dial->remapMin = remapMin;
    dial->remapDecimals = remapDecimals;
    dial->remapUnit = remapUnit;
    dial->remapDisplayString = remapDisplayString;
}

//==============================================================================
bool XControlDialComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    // The number is not checked against the known kinds: 99 is held as 99 and written back as 99.
    // Only 0 leads to the definition name below.
    dialType = static_cast<KorvelControlDialType> (element->getIntAttribute ("DIAL_TYPE", 0));
    maxLabel = element->getStringAttribute ("MAX_LABEL");
    minLabel = element->getStringAttribute ("MIN_LABEL");
    optionLabel = element->getStringAttribute ("OPTION_LABEL");
    radioButtonLabel = element->getStringAttribute ("RADIO_LABEL");
    knobColourName = element->getStringAttribute ("KNOB_COLOR");
    railColourName = element->getStringAttribute ("RAIL_COLOR");
    // Only the exact text TRUE sets this flag and the remap flag; a missing attribute or "true"
    // leaves them off.
    noTextInput = element->getStringAttribute ("NO_TEXT_INPUT") == C_dialTrueText;
    remapEnabled = element->getStringAttribute ("CTL_REMAP") == C_dialTrueText;
    // The defaults give the usable range 0 to 1 when a file switches the remapping on without
    // bounds. They differ from the 0 and 0 of a new dial.
    remapMax = element->getDoubleAttribute ("CTL_REMAP_MAX", 1.0);
    remapMin = element->getDoubleAttribute ("CTL_REMAP_MIN", 0.0);
    remapDecimals = element->getIntAttribute ("CTL_REMAP_DEC", 0);
    remapUnit = element->getStringAttribute ("CTL_REMAP_UNIT");
    definitionName = element->getStringAttribute ("DEF_NAME");

    // The stored kind wins: DIAL_TYPE 3 with DEF_NAME "Dial" stays 3, while a missing DIAL_TYPE
    // with "TextDial" becomes 4 and is saved as 4 from then on.
    if (dialType == KorvelControlDialTypeNone && definitionName.isNotEmpty())
        dialType = xdialTypeOfDefinitionName (definitionName);

    // Taken as read and written back so; a mapping onto an empty range shows values unmapped.
    if (remapEnabled && ! xisRemapRangeUsable())
        XLogger::Xlog (XLogLevelError, "XControlDialComponent->XloadXMLAttribute: Remap range " + xformatRemapBound (remapMin)
                                           + " to " + xformatRemapBound (remapMax) + " of object " + String (XgetComponentID())
                                           + " is empty, values are shown unmapped");

    // An empty remap range is only logged, so it does not make the load fail.
    return true;
}

bool XControlDialComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    XXMLPieces pieces;
    // The pieces are written in one go at the end; when gathering fails, writeTo is not called.
    return xgatherControlAttributes (pieces, stream, second, third) && pieces.writeTo (stream);
}

bool XControlDialComponent::xgatherControlAttributes (XXMLPieces& pieces, FileOutputStream* stream, bool second, bool third)
{
    // The base's attributes are gathered first and so come before the dial's in the pieces.
    if (! xgatherBaseControlAttributes (pieces, stream, second, third))
        return false;

    using XControlKindSupport::xwriteAttributeIf;
    using XControlKindSupport::xwriteNumberIf;
    using XControlKindSupport::xwriteTextIf;

    // Openers kept ready-made, in one object made sure of once a call: every dial of a panel
    // file passes here.
    struct XOpeners
    {
        const XXMLOpener dialType { C_dialTypeTag }, maxLabel { C_maxLabelTag }, minLabel { C_minLabelTag },
            optionLabel { C_optionLabelTag }, radioLabel { C_radioLabelTag }, knobColour { C_knobColorNameTag },
            railColour { C_railColorNameTag }, noTextInput { C_optionNotextInputTag }, remap { C_ctlRemapTag },
            definitionName { C_ozkconsoleDialTypeTag };
    };
    // Built on the first call rather than at program start, so that the tag strings it is made
    // from exist by then.
    static const XOpeners openers;

    // The chain sets the order of the attributes and ends at the first false, so it relies on the
    // helpers returning true for an attribute they skip. With the remapping on, its bounds,
    // decimals and unit are all written, even a unit that is empty; with it off none of them is,
    // and the next load gives bounds 1 and 0 whatever the dial held. The unit is free text and
    // goes through the escaping call, which the formatted numbers do not need.
    return xwriteNumberIf (pieces, dialType != KorvelControlDialTypeNone, openers.dialType, (int) dialType)
        && xwriteTextIf (pieces, maxLabel.isNotEmpty(), openers.maxLabel, maxLabel)
        && xwriteTextIf (pieces, minLabel.isNotEmpty(), openers.minLabel, minLabel)
        && xwriteTextIf (pieces, optionLabel.isNotEmpty(), openers.optionLabel, optionLabel)
        && xwriteTextIf (pieces, radioButtonLabel.isNotEmpty(), openers.radioLabel, radioButtonLabel)
        && xwriteTextIf (pieces, knobColourName.isNotEmpty(), openers.knobColour, knobColourName)
        && xwriteTextIf (pieces, railColourName.isNotEmpty(), openers.railColour, railColourName)
        && xwriteAttributeIf (pieces, noTextInput, openers.noTextInput, C_dialTrueText)
        && xwriteAttributeIf (pieces, remapEnabled, openers.remap, C_dialTrueText)
        && (! remapEnabled
            || (pieces.appendTagged (C_ctlRemapMaxTag, xformatRemapBound (remapMax))
                && pieces.appendTagged (C_ctlRemapMinTag, xformatRemapBound (remapMin))
                && pieces.appendTaggedNumber (C_ctlRemapDecTag, remapDecimals)
                && pieces.appendTaggedEscaped (C_ctlRemapUnitTag, remapUnit)))
        // Only the Cabrelon PC and touch panel files carry the definition name.
        && xwriteTextIf (pieces, third && definitionName.isNotEmpty(), openers.definitionName, definitionName);
}
