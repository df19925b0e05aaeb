#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemComponent.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUIEditRequest.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelUtility/XLabelText.h"
#include "BinaryData.h"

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
    auto* component = dynamic_cast<XSystemComponent*> (XgetDataModel());
    if (component == nullptr)
        return;

    const String name = component->XgetComponentImageName();
    if (name.isEmpty())
        return;

    int size = 0;
    const char* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
    if (data == nullptr || size <= 0)
        return;

    image = ImageCache::getFromMemory (data, size);
    if (image.isValid())
    {
        imageWidth = image.getWidth();
        imageHeight = image.getHeight();
    }
}

bool XGUISystemComponent::XpreparePopup (PopupMenu* menu)
{
    if (menu != nullptr && XgetGUIOperatingMode() != KorvelGUIRunTimeMode && XisSupportDragAndDrop())
    {
        menu->addSeparator();
        using namespace XGUIEditRequest;
        menu->addItem (C_popupCopy, XLabelText::XgetLabel (C_labelCopy));
        menu->addItem (C_popupDelete, XLabelText::XgetLabel (C_labelDelete));
        menu->addSeparator();
        menu->addItem (C_popupMoveToTop, XLabelText::XgetLabel (C_labelMoveToTop));
        menu->addItem (C_popupMoveToBack, XLabelText::XgetLabel (C_labelMoveToBack));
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
