#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemComponent.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUIEditRequest.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelUtility/XLabelText.h"

XGUISystemComponent::XGUISystemComponent (XComponent* model)
    : XGUIModuleConnectivityComponent (model)
{
    xsetSizeLimits (C_minimumWidth, C_minimumHeight, C_maximumWidth, C_maximumHeight);
}

void XGUISystemComponent::XobjectInitialize()
{
    XGUIModuleConnectivityComponent::XobjectInitialize();
    if (showImage)
        xloadPicture();

    borderColour = Colours::black;
    baseColour = XGUIConstant::C_systemModuleDefualtBaseColour;
}

void XGUISystemComponent::xloadPicture()
{
    if (auto* component = dynamic_cast<XSystemComponent*> (XgetDataModel()))
        xloadNamedPicture (component->XgetComponentImageName());
}

bool XGUISystemComponent::XpreparePopup (PopupMenu* menu)
{
    if (menu != nullptr && XgetGUIOperatingMode() != KorvelGUIRunTimeMode && XisSupportDragAndDrop())
    {
        menu->addSeparator();
        XGUIEditRequest::XaddEditItems (*menu);
    }
    XGUIModuleConnectivityComponent::XpreparePopup (menu);
    return true;
}

void XGUISystemComponent::XperformPopupAction (int id)
{
    if (auto request = XGUIEditRequest::XrequestOf (id))
        xcallEditListeners (request);
    else
        XGUIModuleConnectivityComponent::XperformPopupAction (id);
}
