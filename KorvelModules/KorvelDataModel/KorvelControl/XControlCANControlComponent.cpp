/*
 * Keeps one number from 0 to 255, the control ID, beside the control base's state through
 * initialisation, copying, loading and saving, and takes one row out of the property list;
 * loading, saving and listing stop when the base fails.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlCANControlComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XControlCANControlComponent::C_canControlIDTag (" CONTROL_ID=\"");

void XControlCANControlComponent::XobjectInitialize()
{
    controlID = 0;
    XControlBaseComponent::XobjectInitialize();
}

void XControlCANControlComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);

    if (auto* item = dynamic_cast<XControlCANControlComponent*> (target))
        item->controlID = controlID;
    else
        XLogger::Xlog (XLogLevelError, "XControlCANControlComponent::XobjectClone: Invalid object type!");
}

bool XControlCANControlComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    // The cast keeps the low eight bits: 12 stays 12, 260 is held as 4.
    controlID = (unsigned char) element->getIntAttribute ("CONTROL_ID", 0);
    return true;
}

bool XControlCANControlComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    // An ID of 0 writes nothing and counts as success, since a missing attribute is read back as
    // 0.
    return controlID == 0 || XXMLUtility::XappendText (stream, C_canControlIDTag + String ((int) controlID) + C_endQuote);
}

bool XControlCANControlComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging)
{
    if (! XControlBaseComponent::XloadPropertyAttributes (list, editing, arranging))
        return false;

    // Comes after the base call, so that a row 95 added there is taken out again.
    list.XremovePropertyData (static_cast<KorvelPropertyID> (95));
    return true;
}
