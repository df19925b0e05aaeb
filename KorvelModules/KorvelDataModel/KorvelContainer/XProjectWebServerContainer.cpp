#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectWebServerContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"
#include <memory>

const String XProjectWebServerContainer::C_allowedXMLNode[1] = { "WEB_PANEL" };
const String XProjectWebServerContainer::C_elementTag ("WEB_SERVER");

XProjectWebServerContainer::XProjectWebServerContainer()
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
}

XProjectWebServerContainer::~XProjectWebServerContainer() = default;

bool XProjectWebServerContainer::xacceptsChildObjectID (KorvelObjectID id) const
{
    return id == C_webPanelObjectID;
}

//==============================================================================
bool XProjectWebServerContainer::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors)
{
    panelType = KorvelEditingPanelMultiPage;

    for (auto* child : XgetAllChildrenArray())
        if (dynamic_cast<XControlPanelWebContainer*> (child) != nullptr)
            if (auto* editor = XBaseObject::XcreateObject (C_pageEditorObjectID, owner, child))
                editors.add (editor);

    return true;
}

XBaseObject* XProjectWebServerContainer::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (child != nullptr && XgetAllChildrenArray().contains (child) && dynamic_cast<XControlPanelWebContainer*> (child) != nullptr)
        return XBaseObject::XcreateObject (C_pageEditorObjectID, owner, child);

    XLogger::Xlog (XLogLevelError, "XProjectWebServerContainer->XcreateObjectEditorForChild: Child not found!");
    return nullptr;
}

XBaseObject* XProjectWebServerContainer::XcreateDefaultChild()
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_webPanelObjectID, this, nullptr));
    if (dynamic_cast<XControlPanelWebContainer*> (made.get()) == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XProjectWebServerContainer::XcreateDefaultChild: Error creating child web panel");
        return nullptr;
    }

    auto* page = made.release();
    XaddChild (page);
    return page;
}

bool XProjectWebServerContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XNamedContainer::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementTag + ">");
}
