#include "KorvelJuceGraphicsHeader.h"
#include "KorvelLuaDriver/XLuaDriverContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelLuaContainer.h"
#include "KorvelUtility/XLogger.h"

XLuaDriverContainer::XLuaDriverContainer() = default;

XLuaDriverContainer::~XLuaDriverContainer() = default;

XBaseObject* XLuaDriverContainer::XcreateDefaultChild()
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (defaultPageObjectID, this, nullptr));
    auto* page = dynamic_cast<XControlPanelLuaContainer*> (made.get());

    if (page == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XLuaDriverContainer::XcreateDefaultChild: Error creating child panel");
        return nullptr;
    }

    page->XsetName ("Page 1");
    XaddChild (made.release());
    return page;
}

void XLuaDriverContainer::XupdateAllUIObjectsNameList()
{
    uiObjectNameList.clear();

    StringArray names;
    for (auto* child : XgetAllChildrenArray())
        if (auto* page = dynamic_cast<XControlPanelLuaContainer*> (child))
            page->XgetAllNamedUIObjects (names);

    for (const auto& name : names)
        uiObjectNameList << name << "\n";
}
