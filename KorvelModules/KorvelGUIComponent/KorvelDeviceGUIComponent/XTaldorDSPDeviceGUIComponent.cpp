#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorDSPDeviceGUIComponent.h"

XTaldorDeviceGUIComponent::XTaldorDeviceGUIComponent (XComponent* model) : XCabrelonDeviceGUIComponent (model) {}
XTaldorDeviceGUIComponent::~XTaldorDeviceGUIComponent() = default;

bool XTaldorDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    return XCabrelonDeviceGUIComponent::XpreparePopup (menu);
}

void XTaldorDeviceGUIComponent::XperformPopupAction (int itemID)
{
    XCabrelonDeviceGUIComponent::XperformPopupAction (itemID);
}

//==============================================================================
XTaldorDSPDeviceGUIComponent::XTaldorDSPDeviceGUIComponent (XComponent* model) : XTaldorDeviceGUIComponent (model) {}
XTaldorDSPDeviceGUIComponent::~XTaldorDSPDeviceGUIComponent() = default;

void XTaldorDSPDeviceGUIComponent::buttonClicked (Button*) {}

void XTaldorDSPDeviceGUIComponent::XobjectInitialize()
{
    XTaldorDeviceGUIComponent::XobjectInitialize();
}

bool XTaldorDSPDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    return XTaldorDeviceGUIComponent::XpreparePopup (menu);
}

void XTaldorDSPDeviceGUIComponent::XperformPopupAction (int itemID)
{
    XTaldorDeviceGUIComponent::XperformPopupAction (itemID);
}

void XTaldorDSPDeviceGUIComponent::XobtainDataFromModel()
{
    XTaldorDeviceGUIComponent::XobtainDataFromModel();
}

void XTaldorDSPDeviceGUIComponent::resized()
{
    XTaldorDeviceGUIComponent::resized();
}

bool XTaldorDSPDeviceGUIComponent::XcopyValueToPreset (unsigned short)
{
    return false;
}

bool XTaldorDSPDeviceGUIComponent::XremovePreset (unsigned short)
{
    return false;
}
