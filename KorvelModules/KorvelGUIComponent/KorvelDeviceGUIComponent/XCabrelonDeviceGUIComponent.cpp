#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XCabrelonDeviceGUIComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"

XCabrelonDeviceGUIComponent::XCabrelonDeviceGUIComponent (XComponent* model)
    : XDeviceGUIComponent (model)
{
}

XCabrelonDeviceGUIComponent::~XCabrelonDeviceGUIComponent()
{
    XModalDialog::XremoveDialogResultListener (this);
}

bool XCabrelonDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XCabrelonDeviceGUIComponent::XperformPopupAction (int itemID)
{
    XDeviceGUIComponent::XperformPopupAction (itemID);
}

void XCabrelonDeviceGUIComponent::XmodalDialogResultCallback (int, int)
{
}

bool XCabrelonDeviceGUIComponent::XcopyValueToPreset (unsigned short)
{
    return false;
}

bool XCabrelonDeviceGUIComponent::XremovePreset (unsigned short)
{
    return false;
}

//==============================================================================
XCabrelonDSPDeviceGUIComponent::XCabrelonDSPDeviceGUIComponent (XComponent* model) : XCabrelonDeviceGUIComponent (model) {}
XCabrelonDSPDeviceGUIComponent::~XCabrelonDSPDeviceGUIComponent() = default;

void XCabrelonDSPDeviceGUIComponent::paint (Graphics& g)
{
    XCabrelonDeviceGUIComponent::paint (g);
}

XCabrelonMiniDeviceGUIComponent::XCabrelonMiniDeviceGUIComponent (XComponent* model) : XCabrelonDeviceGUIComponent (model) {}
XCabrelonMiniDeviceGUIComponent::~XCabrelonMiniDeviceGUIComponent() = default;

XCabrelonTouchDeviceGUIComponent::XCabrelonTouchDeviceGUIComponent (XComponent* model) : XCabrelonDeviceGUIComponent (model) {}
XCabrelonTouchDeviceGUIComponent::~XCabrelonTouchDeviceGUIComponent() = default;

XCabrelonPCDeviceGUIComponent::XCabrelonPCDeviceGUIComponent (XComponent* model) : XCabrelonDeviceGUIComponent (model) {}
XCabrelonPCDeviceGUIComponent::~XCabrelonPCDeviceGUIComponent() = default;

bool XCabrelonPCDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    return XCabrelonDeviceGUIComponent::XpreparePopup (menu);
}

void XCabrelonPCDeviceGUIComponent::XperformPopupAction (int itemID)
{
    XCabrelonDeviceGUIComponent::XperformPopupAction (itemID);
}

XCabrelonSMDeviceGUIComponent::XCabrelonSMDeviceGUIComponent (XComponent* model) : XCabrelonDeviceGUIComponent (model) {}
XCabrelonSMDeviceGUIComponent::~XCabrelonSMDeviceGUIComponent() = default;
