#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorControlDeviceGUIComponent.h"

XTaldorControlDeviceGUIComponent::XTaldorControlDeviceGUIComponent (XComponent* model) : XDeviceGUIComponent (model) {}
XTaldorControlDeviceGUIComponent::~XTaldorControlDeviceGUIComponent() = default;

bool XTaldorControlDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XTaldorControlDeviceGUIComponent::XperformPopupAction (int itemID)
{
    XDeviceGUIComponent::XperformPopupAction (itemID);
}
