#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlMeterComponent.h"
#include "KorvelDataModel/KorvelControl/XControlKindSupport.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XControlMeterComponent::C_numberOfLEDsTag (" NUM_LED=\"");
const String XControlMeterComponent::C_meterTypeTag (" METER_TYPE=\"");
const String XControlMeterComponent::C_ledColourTag (" LED_COLOR=\"");
const String XControlMeterComponent::C_ledOffColourTag (" LED_OFF_COLOR=\"");
const String XControlMeterComponent::C_maxLabelTag (" MAX_LABEL=\"");
const String XControlMeterComponent::C_minLabelTag (" MIN_LABEL=\"");
const String XControlMeterComponent::C_definitionNameTag (" DEF_NAME=\"");

namespace
{
    // The kind names by kind 1 to 4.
    const char* const C_meterTypeNames[] = { "VerticalMeter", "HorizontalMeter", "VerticalPeakMeter", "HorizontalPeakMeter" };
}

String XControlMeterComponent::XgetMeterTypeName (int type)
{
    return type >= 1 && type <= (int) numElementsInArray (C_meterTypeNames) ? String (C_meterTypeNames[type - 1]) : String();
}

//==============================================================================
void XControlMeterComponent::XobjectInitialize()
{
    meterType = KorvelControlMeterTypeVertical;
    numberOfLEDs = C_defaultNumberOfLEDs;
    ledColourName.clear();
    ledOffColourName.clear();
    maxLabel.clear();
    minLabel.clear();

    XControlBaseComponent::XobjectInitialize();

    // Not online until its proxies report.
    deviceOnline = false;
    XsetComponentSize (50, 100);
}

void XControlMeterComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);

    auto* meter = dynamic_cast<XControlMeterComponent*> (target);
    if (meter == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlMeterComponent::XobjectClone: Invalid object type!");
        return;
    }

    meter->meterType = meterType;
    meter->ledColourName = ledColourName;
    meter->ledOffColourName = ledOffColourName;
    meter->numberOfLEDs = numberOfLEDs;
    meter->maxLabel = maxLabel;
    meter->minLabel = minLabel;
}

//==============================================================================
bool XControlMeterComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    numberOfLEDs = XControlKindSupport::xreadIntAttribute (*element, "NUM_LED", C_defaultNumberOfLEDs);
    ledColourName = element->getStringAttribute ("LED_COLOR");
    ledOffColourName = element->getStringAttribute ("LED_OFF_COLOR");
    meterType = static_cast<KorvelControlMeterType> (XControlKindSupport::xreadIntAttribute (*element, "METER_TYPE", KorvelControlMeterTypeNone));
    maxLabel = element->getStringAttribute ("MAX_LABEL");
    minLabel = element->getStringAttribute ("MIN_LABEL");
    definitionName = element->getStringAttribute ("DEF_NAME");

    numberOfLEDs = jmin (numberOfLEDs, C_maxNumberOfLEDs);

    // Older files name the kind only by the definition, compared exactly.
    if (meterType == KorvelControlMeterTypeNone && definitionName.isNotEmpty())
        for (int type = KorvelControlMeterTypeVertical; type <= KorvelControlMeterTypeHorizontalPeak; ++type)
            if (definitionName == XgetMeterTypeName (type))
                meterType = static_cast<KorvelControlMeterType> (type);

    return true;
}

bool XControlMeterComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    XXMLPieces pieces;
    return xgatherControlAttributes (pieces, stream, second, third) && pieces.writeTo (stream);
}

bool XControlMeterComponent::xgatherControlAttributes (XXMLPieces& pieces, FileOutputStream* stream, bool second, bool third)
{
    if (! xgatherBaseControlAttributes (pieces, stream, second, third))
        return false;

    using XControlKindSupport::xwriteNumberIf;
    using XControlKindSupport::xwriteTextIf;

    // Every text is escaped: a colour or name read from a file may hold any character. The
    // definition name goes only into the files of Cabrelon panels (the second of the two flags).
    struct XOpeners
    {
        const XXMLOpener numberOfLEDs { C_numberOfLEDsTag }, meterType { C_meterTypeTag }, ledColour { C_ledColourTag },
            ledOffColour { C_ledOffColourTag }, maxLabel { C_maxLabelTag }, minLabel { C_minLabelTag },
            definitionName { C_definitionNameTag };
    };
    static const XOpeners openers;
    return xwriteNumberIf (pieces, numberOfLEDs != C_defaultNumberOfLEDs, openers.numberOfLEDs, numberOfLEDs)
        && xwriteNumberIf (pieces, meterType != KorvelControlMeterTypeNone, openers.meterType, (int) meterType)
        && xwriteTextIf (pieces, ledColourName.isNotEmpty(), openers.ledColour, ledColourName)
        && xwriteTextIf (pieces, ledOffColourName.isNotEmpty(), openers.ledOffColour, ledOffColourName)
        && xwriteTextIf (pieces, maxLabel.isNotEmpty(), openers.maxLabel, maxLabel)
        && xwriteTextIf (pieces, minLabel.isNotEmpty(), openers.minLabel, minLabel)
        && xwriteTextIf (pieces, third && definitionName.isNotEmpty(), openers.definitionName, definitionName);
}

//==============================================================================
bool XControlMeterComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    if (! XControlBaseComponent::XloadPropertyAttributes (list, editing, arranging))
        return false;

    const bool readOnly = XControlKindSupport::xisPropertyReadOnly (editing, arranging, XisEditable());
    list.XaddPropertyData (C_meterTypeProperty, readOnly, (int) meterType);
    list.XaddPropertyData (C_numberOfLEDsProperty, readOnly, numberOfLEDs);
    list.XaddPropertyData (C_ledColourProperty, readOnly, ledColourName);
    list.XaddPropertyData (C_ledOffColourProperty, readOnly, ledOffColourName);
    list.XaddPropertyData (C_maxLabelProperty, readOnly, maxLabel);
    list.XaddPropertyData (C_minLabelProperty, readOnly, minLabel);
    return true;
}

bool XControlMeterComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XControlBaseComponent::XupdatePropertyAttributes (id, value))
        return true;

    // Stores a text that differs; true when it did.
    const auto storeChanged = [] (String& field, const String& text)
    {
        if (field == text)
            return false;
        field = text;
        return true;
    };

    bool handled = false;
    switch ((int) id)
    {
        case C_meterTypeProperty:
            handled = (int) value != (int) meterType;
            if (handled)
                meterType = static_cast<KorvelControlMeterType> ((int) value);
            break;
        // The grid's number is stored as it is; only a file's is limited.
        case C_numberOfLEDsProperty:
            numberOfLEDs = (int) value;
            handled = true;
            break;
        case C_ledColourProperty:
            ledColourName = XControlKindSupport::xcolourFromGrid (value);
            handled = true;
            break;
        case C_ledOffColourProperty:
            ledOffColourName = XControlKindSupport::xcolourFromGrid (value);
            handled = true;
            break;
        case C_maxLabelProperty:
            handled = storeChanged (maxLabel, value.toString());
            break;
        case C_minLabelProperty:
            handled = storeChanged (minLabel, value.toString());
            break;
        default:
            break;
    }

    if (handled)
        XpropagateParentModifiedState (true);
    return handled;
}

//==============================================================================
int XControlMeterComponent::XgetNumberOfLitLEDs() const
{
    const int64 count = numberOfLEDs > 0 ? numberOfLEDs : C_defaultNumberOfLEDs;
    const int64 minimum = XgetUIRawMinValue();
    const int64 maximum = XgetUIRawMaxValue();

    // Any two ends may come from a file: formed in 64 bits, and no division by an empty range.
    if (maximum <= minimum)
        return 0;

    const int64 value = jlimit (minimum, maximum, (int64) uiRawValue);
    return (int) jlimit ((int64) 0, count, count * (value - minimum) / (maximum - minimum));
}

//==============================================================================
bool XControlMeterComponent::XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script,
                                                XWebControlMap& parameterPages, int& pageIndex, int& objectIndex)
{
    const int id = XgetComponentID();

    if (! XControlKindSupport::xappendWebEntryHead (script, objectIndex)
        || ! XXMLUtility::XappendText (script, "objType:\"" + XgetMeterTypeName (meterType) + "\", objName:\"X_" + String (id) + "\", \n")
        || ! XControlBaseComponent::XgenerateWebFiles (html, script, parameterPages, pageIndex, objectIndex))
        return false;

    // The colour names are script strings: a name from a file must not end the literal.
    if (! XXMLUtility::XappendText (script, ",\nobjLEDColor:\"" + XconvertTextForScript (ledColourName) + "\", objLEDOffColor:\""
                                                + XconvertTextForScript (ledOffColourName) + "\"\n};\n"))
        return false;

    String orientation;
    if (meterType == KorvelControlMeterTypeVertical || meterType == KorvelControlMeterTypeVerticalPeak)
        orientation = "Vertical";
    else if (meterType == KorvelControlMeterTypeHorizontal || meterType == KorvelControlMeterTypeHorizontalPeak)
        orientation = "Horizontal";
    else
        return true;

    const String prefix = "<div class=\"X" + orientation + "Meter";
    using namespace XControlKindSupport;
    return xappendWebLine (html, "<!-- " + orientation + " Meter -->")
        && xappendWebElementLine (html, prefix + "Object\" id=\"X_", id, "_Obj\" >")
        && xappendWebElementLine (html, prefix + "Scale\" id=\"X_", id, "_Scale\"></div>")
        && xappendWebElementLine (html, prefix + "Mask\" id=\"X_", id, "_Mask\"></div>")
        && xappendWebElementLine (html, prefix + "OffMask\" id=\"X_", id, "_OffMask\"></div>")
        // The peak element stands in the plain kinds' blocks too.
        && xappendWebElementLine (html, prefix + "Peak\" id=\"X_", id, "_Peak\"></div>")
        && xappendWebElementLine (html, prefix + "ValueHolder\" id=\"X_", id, "_ValueHolder\">")
        && xappendWebElementLine (html, "<input class=\"X" + orientation + "MeterValue\" id=\"X_", id,
                                  "_Value\" type=\"text\" readonly></div>")
        && xappendWebElementLine (html, "<div class=\"XControlOff\" id=\"X_", id, "_Off\"></div>")
        && xappendWebLine (html, "</div>");
}
