#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlLedComponent.h"
#include "KorvelDataModel/KorvelControl/XControlKindSupport.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XControlLedComponent::C_thresholdTag (" THRESHOLD=\"");
const String XControlLedComponent::C_ledColourTag (" LED_COLOR=\"");
const String XControlLedComponent::C_reverseTag (" REVERSE=\"");

//==============================================================================
void XControlLedComponent::XobjectInitialize()
{
    threshold = 0;
    ledColourName.clear();
    reverse = false;

    XControlBaseComponent::XobjectInitialize();

    // Not online until its proxies report.
    deviceOnline = false;
    XsetComponentSize (70, 30);
}

void XControlLedComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);

    auto* led = dynamic_cast<XControlLedComponent*> (target);
    if (led == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlLedComponent::XobjectClone: Invalid object type!");
        return;
    }

    led->threshold = threshold;
    led->ledColourName = ledColourName;
    led->reverse = reverse;
}

//==============================================================================
bool XControlLedComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    threshold = XControlKindSupport::xreadIntAttribute (*element, "THRESHOLD", 0);
    ledColourName = element->getStringAttribute ("LED_COLOR");
    reverse = element->getStringAttribute ("REVERSE") == XXMLUtility::C_strue;
    return true;
}

bool XControlLedComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    XXMLPieces pieces;
    return xgatherControlAttributes (pieces, stream, second, third) && pieces.writeTo (stream);
}

bool XControlLedComponent::xgatherControlAttributes (XXMLPieces& pieces, FileOutputStream* stream, bool second, bool third)
{
    if (! xgatherBaseControlAttributes (pieces, stream, second, third))
        return false;

    // The colour is escaped: a name read from a file may hold any character.
    struct XOpeners
    {
        const XXMLOpener threshold { C_thresholdTag }, ledColour { C_ledColourTag }, reverse { C_reverseTag };
    };
    static const XOpeners openers;
    return XControlKindSupport::xwriteNumberIf (pieces, threshold != 0, openers.threshold, threshold)
        && XControlKindSupport::xwriteTextIf (pieces, ledColourName.isNotEmpty(), openers.ledColour, ledColourName)
        && XControlKindSupport::xwriteAttributeIf (pieces, reverse, openers.reverse, XXMLUtility::C_strue);
}

//==============================================================================
bool XControlLedComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    if (! XControlBaseComponent::XloadPropertyAttributes (list, editing, arranging))
        return false;

    const bool readOnly = XControlKindSupport::xisPropertyReadOnly (editing, arranging, XisEditable());
    list.XaddPropertyData (C_thresholdProperty, readOnly, threshold);
    list.XaddPropertyData (C_ledColourProperty, readOnly, ledColourName);
    list.XaddPropertyData (C_reverseProperty, readOnly, reverse);
    return true;
}

bool XControlLedComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XControlBaseComponent::XupdatePropertyAttributes (id, value))
        return true;

    // Each row is stored and counts as a change, also when the value is the same.
    switch ((int) id)
    {
        case C_thresholdProperty:   threshold = (int) value; break;
        case C_ledColourProperty:   ledColourName = XControlKindSupport::xcolourFromGrid (value); break;
        case C_reverseProperty:     reverse = (bool) value; break;
        default:                    return false;
    }

    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XControlLedComponent::XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script,
                                              XWebControlMap& parameterPages, int& pageIndex, int& objectIndex)
{
    const int id = XgetComponentID();

    if (! XControlKindSupport::xappendWebEntryHead (script, objectIndex)
        || ! XXMLUtility::XappendText (script, "objType:\"Led\", objName:\"X_" + String (id) + "\", \n")
        || ! XControlBaseComponent::XgenerateWebFiles (html, script, parameterPages, pageIndex, objectIndex))
        return false;

    // The colour name is a script string: a name from a file must not end the literal.
    return XXMLUtility::XappendText (script, ",\nreverse:" + String (reverse ? "true" : "false") + ", threshold:" + String (threshold)
                                                 + ", ledColor:\"" + XconvertTextForScript (ledColourName) + "\"\n\n};\n")
        && XappendLedWebBlock (html, "<!-- Led -->", id, nonControllable);
}

bool XControlLedComponent::XappendLedWebBlock (FileOutputStream* html, const String& comment, int componentID, bool readOnly)
{
    using namespace XControlKindSupport;
    return xappendWebLine (html, comment)
        && xappendWebElementLine (html, "<div class=\"XLedObject\" id=\"X_", componentID, "_Obj\" >")
        && xappendWebElementLine (html, "<div class=\"XLedOnMask\" id=\"X_", componentID, "_OnMask\"></div>")
        && xappendWebElementLine (html, "<div class=\"XLedOffMask\" id=\"X_", componentID, "_OffMask\"></div>")
        && xappendWebElementLine (html, "<div class=\"XLedValueHolder\" id=\"X_", componentID, "_ValueHolder\">")
        && xappendWebElementLine (html, "<input class=\"XLedValue\" id=\"X_", componentID,
                                  String ("_Value\" type=\"text\" ") + (readOnly ? "readonly></div>" : "></div>"))
        && xappendWebElementLine (html, "<div class=\"XControlOff\" id=\"X_", componentID, "_Off\"></div>")
        && xappendWebLine (html, "</div>");
}
