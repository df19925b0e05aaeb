#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDanteDeviceGUIComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"

XDanteDeviceGUIComponent::XDanteDeviceGUIComponent (XComponent* model) : XDeviceGUIComponent (model) {}

XDanteDeviceGUIComponent::~XDanteDeviceGUIComponent()
{
    XModalDialog::XremoveDialogResultListener (this);
}

bool XDanteDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XDanteDeviceGUIComponent::XperformPopupAction (int itemID)
{
    XDeviceGUIComponent::XperformPopupAction (itemID);
}

void XDanteDeviceGUIComponent::XmodalDialogResultCallback (int, int) {}

void XDanteDeviceGUIComponent::paint (Graphics& g)
{
    XDeviceGUIComponent::paint (g);
}
