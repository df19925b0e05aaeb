#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelCANContainer.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"
#include <memory>

const String XCANControllerContainer::C_allowedXMLNode[1] = { "CAN_PANEL" };

namespace
{
    const String C_elementTag = "CAN_CONTROLLER";
}

XCANControllerContainer::XCANControllerContainer()
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
}

//==============================================================================
bool XCANControllerContainer::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType,
                                                   Array<XBaseObject*>& editors)
{
    panelType = KorvelEditingPanelMultiPage;

    for (auto* child : XgetAllChildrenArray())
        if (auto* page = dynamic_cast<XControlPanelCANContainer*> (child))
            if (auto* editor = XBaseObject::XcreateObject (C_canPanelEditorObjectID, owner, static_cast<XBaseObject*> (page)))
                editors.add (editor);

    return true;
}

XBaseObject* XCANControllerContainer::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (child != nullptr && XgetAllChildrenArray().contains (child) && dynamic_cast<XControlPanelCANContainer*> (child) != nullptr)
        return XBaseObject::XcreateObject (C_canPanelEditorObjectID, owner, child);

    XLogger::Xlog (XLogLevelError, "XCANControllerContainer->XcreateObjectEditorForChild: Child not found!");
    return nullptr;
}

XBaseObject* XCANControllerContainer::XcreateDefaultChild()
{
    XLogger::Xlog (XLogLevelError, "XCANControllerContainer::XcreateDefaultChild: CAN Controller does not support create default child");
    return nullptr;
}

bool XCANControllerContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XNamedContainer::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementTag + ">");
}

bool XCANControllerContainer::xacceptsChildObjectID (KorvelObjectID id) const
{
    return id == C_canPanelObjectID;
}

//==============================================================================
bool XCANControllerContainer::XcheckAvailableCANBusID (unsigned char id) const
{
    int index = 0;
    while (auto* child = XgetNextObject (index))
        if (auto* page = dynamic_cast<XControlPanelCANContainer*> (child); page != nullptr && page->XgetCANBusID() == id)
            return false;

    return true;
}

unsigned char XCANControllerContainer::XgetNextAvailableCANBusID() const
{
    for (int id = 0; id <= C_maxCANBusID; ++id)
        if (XcheckAvailableCANBusID ((unsigned char) id))
            return (unsigned char) id;

    return C_noFreeCANBusID;
}

XControlPanelCANContainer* XCANControllerContainer::XcreateSpecificChild (const String& resourceName, const String& name, int id)
{
    if (id >= 0 && id <= C_maxCANBusID)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_canPanelObjectID, this, nullptr));
        auto* page = dynamic_cast<XControlPanelCANContainer*> (object.get());

        if (page != nullptr && page->XloadContainerXMLFromResource (resourceName.toRawUTF8()))
        {
            page->XsetName (name);
            page->XsetCANBusID ((unsigned char) id);
            page->XsetPanelResourceName (resourceName);
            XaddChild (object.release());
            return page;
        }
    }

    XLogger::Xlog (XLogLevelError, "XCANControllerContainer::XcreateSpecificChild: Error creating child web panel :" + resourceName
                                       + " ID :" + String (id));
    return nullptr;
}
