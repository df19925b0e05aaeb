#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XVawenDeviceGUIComponent.h"

XVawenDeviceGUIComponent::XVawenDeviceGUIComponent (XComponent* model) : XDeviceGUIComponent (model) {}
XVawenDeviceGUIComponent::~XVawenDeviceGUIComponent() = default;

bool XVawenDeviceGUIComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    return XDeviceGUIComponent::XloadPropertyAttributes (list, editing, movable);
}

bool XVawenDeviceGUIComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    return XDeviceGUIComponent::XupdatePropertyAttributes (id, value);
}

bool XVawenDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XVawenDeviceGUIComponent::XperformPopupAction (int itemID)
{
    XDeviceGUIComponent::XperformPopupAction (itemID);
}

void XVawenDeviceGUIComponent::paint (Graphics& g)
{
    XDeviceGUIComponent::paint (g);
}
