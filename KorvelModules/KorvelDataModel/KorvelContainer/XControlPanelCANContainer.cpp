#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelCANContainer.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XXMLUtility.h"

const String XControlPanelCANContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const String XControlPanelCANContainer::C_canBusIDTag = " BUS_ID=\"";
const String XControlPanelCANContainer::C_panelResourceTag = " RESOURCE=\"";

const XControlPanelContainer::XPanelKindValues XControlPanelCANContainer::C_kindValues {
    "CAN_PANEL", KorvelXMLTypeCANPanel, 5, "XControlPanelCANContainer"
};

XControlPanelCANContainer::XControlPanelCANContainer()
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
}

//==============================================================================
void XControlPanelCANContainer::XsetCANBusID (unsigned char id)
{
    busID = id;
    XgenerateCANIDName();
    XsetName (XgetComponentName().replace (canIDName, {}) + canIDName);
}

void XControlPanelCANContainer::XgenerateCANIDName()
{
    canIDName = " (ID:" + String ((int) busID) + ")";
}

//==============================================================================
void XControlPanelCANContainer::XobjectClone (XBaseObject* target, bool flag)
{
    XControlPanelContainer::XobjectClone (target, flag);

    if (auto* page = dynamic_cast<XControlPanelCANContainer*> (target))
    {
        page->busID = busID;
        page->panelResourceName = panelResourceName;
        page->canIDName = canIDName;
    }
}

bool XControlPanelCANContainer::XloadXMLAttribute (XmlElement* element)
{
    if (! XControlPanelContainer::XloadXMLAttribute (element))
        return false;

    // The file may hold any integer; the bus ID keeps its low 8 bits.
    busID = (unsigned char) (XNumberParser::XparseInteger (element->getStringAttribute ("BUS_ID", "0")) & 0xFF);
    panelResourceName = element->getStringAttribute ("RESOURCE");
    return true;
}

bool XControlPanelCANContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdatePanelXML (stream, first, second, third, C_kindValues);
}

bool XControlPanelCANContainer::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XControlPanelContainer::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_canBusIDTag + String ((int) busID) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_panelResourceTag + XXMLUtility::XconvertTextForXML (panelResourceName)
                                                 + C_endQuote);
}

bool XControlPanelCANContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool editable)
{
    if (! XControlPanelContainer::XloadPropertyAttributes (list, editing, editable))
        return false;

    list.XremovePropertyData (C_propertyPassword);
    return true;
}

bool XControlPanelCANContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    return xloadPanelXMLFromResource (resourceName, C_kindValues);
}

bool XControlPanelCANContainer::XallowComponentPaste (unsigned int allowedContainerMask)
{
    return xallowComponentPaste (allowedContainerMask, C_kindValues);
}

bool XControlPanelCANContainer::XcompileCANPanel (XDeviceIDMap&, XDeviceIDMap&, XDeviceGenericParameterMap&, XDeviceDSPTypeMap&,
                                                  KorvelResultStatus&, String&)
{
    return true;
}

//==============================================================================
bool XControlPanelCANContainer::XloadPanelXML (const String& path)   { return xloadPanelXML (path, C_kindValues); }
bool XControlPanelCANContainer::XloadPanelXML (const File& file)     { return xloadPanelXML (file, C_kindValues); }
bool XControlPanelCANContainer::XsavePanelXML (const String& path)
{
    return xsavePanelXML (File::getCurrentWorkingDirectory().getChildFile (path), C_kindValues);
}

bool XControlPanelCANContainer::XsavePanelXML (const File& file)     { return xsavePanelXML (file, C_kindValues); }
