#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelLuaContainer.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelID/XDSPGenericParameterID.h"

// The page is saved inside its driver document: no page file of its own.
const XControlPanelContainer::XPanelKindValues XControlPanelLuaContainer::C_kindValues
    { "LUA_PANEL", KorvelXMLTypeNone, 7, "XControlPanelLuaContainer" };
const String XControlPanelLuaContainer::C_allowSizeNames[10] = {
    "Palvet50 Landscape", "Palvet80 Landscape", "Palvet50 Portrait", "Palvet80 Portrait", "360 x 640",
    "800 x 480", "1024 x 620", "1024 x 768", "1920 x 1080", "1366 x 768"
};
const int XControlPanelLuaContainer::C_allowWidthList[10] = { 656, 963, 369, 601, 360, 800, 1024, 1024, 1920, 1366 };
const int XControlPanelLuaContainer::C_allowHeightList[10] = { 369, 601, 656, 963, 640, 480, 620, 768, 1080, 768 };

XControlPanelLuaContainer::XControlPanelLuaContainer()
{
    treeType = (KorvelSelectionPanelTreeItems) 6;
    xsetAllowedSizes (10, C_allowSizeNames, C_allowWidthList, C_allowHeightList);
}

XControlPanelLuaContainer::~XControlPanelLuaContainer() = default;

bool XControlPanelLuaContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdatePanelXML (stream, first, second, third, C_kindValues);
}

bool XControlPanelLuaContainer::XallowComponentPaste (unsigned int allowedContainerMask)
{
    return xallowComponentPaste (allowedContainerMask, C_kindValues);
}

bool XControlPanelLuaContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool editable)
{
    if (! XControlPanelContainer::XloadPropertyAttributes (list, editing, editable))
        return false;

    xaddBackgroundPropertyRows (list, editing, editable);

    // A driver's page has no password and no log-out or home settings of its own; the time-out
    // row stays when the page base shows it.
    for (auto id : { C_propertyPassword, C_propertyAutoLogout, C_propertyTimeoutLogout, C_propertyTimeoutHome })
        list.XremovePropertyData (id);

    return true;
}

bool XControlPanelLuaContainer::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return XControlPanelContainer::XupdatePropertyAttributes (id, value) || xupdateBackgroundProperty (id, value);
}

void XControlPanelLuaContainer::XgetAllNamedUIObjects (StringArray& names)
{
    xforEachControl ([&names] (XControlBaseComponent& control)
    {
        if (! control.XisLuaDriverControl())
            return;

        auto* address = dynamic_cast<XDSPGenericParameterID*> (control.XgetFirstControlParamID());
        String name;

        if (address == nullptr || ! address->XreadKeyAttr (0, name) || names.contains (name))
            return;

        int position = 0;
        while (position < names.size() && names[position].compare (name) < 0)
            ++position;

        names.insert (position, name);
    });
}
