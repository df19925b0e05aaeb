#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorDSPDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XTooltips.h"

//==============================================================================
XTaldorDeviceGUIComponent::XTaldorDeviceGUIComponent (XComponent* model) : XCabrelonDeviceGUIComponent (model)
{
}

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
XTaldorDSPDeviceGUIComponent::XTaldorDSPDeviceGUIComponent (XComponent* model) : XTaldorDeviceGUIComponent (model)
{
}

XTaldorDSPDeviceGUIComponent::~XTaldorDSPDeviceGUIComponent()
{
    for (auto& button : buttons)
        button.removeListener (this);
}

XTaldorDSPDevice* XTaldorDSPDeviceGUIComponent::xgetProcessor() const
{
    return dynamic_cast<XTaldorDSPDevice*> (XgetDataModel());
}

bool XTaldorDSPDeviceGUIComponent::xreadOptions (bool (&read)[C_optionCount]) const
{
    auto* processor = xgetProcessor();
    if (processor == nullptr)
        return false;

    read[C_optionWeb] = processor->XhasWebOption();
    read[C_optionScheduler] = processor->XhasScheduleOption();
    read[C_optionController] = processor->XhasControllerOption();
    read[C_optionCAN] = processor->XhasCANControlOption();
    read[C_optionAssociated] = processor->XhasAssociatedControlDevice();
    return true;
}

void XTaldorDSPDeviceGUIComponent::xapplyOptions (const bool (&read)[C_optionCount])
{
    int space = 0;
    for (int option = 0; option < C_optionCount; ++option)
    {
        options[option] = read[option];
        space += read[option] ? C_optionSpace : 0;

        auto& button = buttons[option];
        if (read[option])
        {
            if (button.getParentComponent() == this)
                button.setVisible (true);
            else
                addAndMakeVisible (button);
        }
        else if (button.getParentComponent() == this)
        {
            removeChildComponent (&button);
        }
    }
    xsetExtraBottomSpace (space);
}

void XTaldorDSPDeviceGUIComponent::XobjectInitialize()
{
    bool read[C_optionCount] = {};
    const bool fromProcessor = xreadOptions (read);

    for (int option = 0; option < C_optionCount; ++option)
    {
        auto& button = buttons[option];
        button.addListener (this);
        button.setButtonText (XLabelText::XgetLabel (C_buttonLabels[option]));
        button.setColour (TextButton::buttonColourId, XGUIConstant::C_propertyPanelBackgroundColour);
        button.setTooltip (XTooltips::XgetString (C_buttonTooltips[option]));
    }

    if (fromProcessor)
        xapplyOptions (read);

    XTaldorDeviceGUIComponent::XobjectInitialize();
}

void XTaldorDSPDeviceGUIComponent::XobtainDataFromModel()
{
    bool changed = false;
    bool read[C_optionCount] = {};
    if (xreadOptions (read))
    {
        for (int option = 0; option < C_optionCount; ++option)
            changed = changed || read[option] != options[option];
        xapplyOptions (read);
    }

    XTaldorDeviceGUIComponent::XobtainDataFromModel();

    if (changed)
        resized();
}

void XTaldorDSPDeviceGUIComponent::resized()
{
    XTaldorDeviceGUIComponent::resized();

    const int x = (getWidth() - C_buttonWidth) / 2;
    int y = getHeight() - C_buttonBottomMargin;
    for (auto option : C_stackOrder)
    {
        if (! options[option])
            continue;
        y -= C_optionSpace;
        buttons[option].setBounds (x, y, C_buttonWidth, C_buttonHeight);
    }
}

//==============================================================================
void XTaldorDSPDeviceGUIComponent::xaskSpecialAction (XBaseObject* object, int action)
{
    xcallEditListeners ([object, action] (XGUIComponentListener& listener)
    {
        listener.XguiComponentSpecialActionRequestHandler (object, action);
    });
}

void XTaldorDSPDeviceGUIComponent::buttonClicked (Button* button)
{
    if (button == &buttons[C_optionWeb])
        xaskSpecialAction (this, C_actionWebInterface);
    else if (button == &buttons[C_optionScheduler])
        xaskSpecialAction (this, C_actionScheduler);
    else if (button == &buttons[C_optionController])
        xaskSpecialAction (this, C_actionController);
    else if (button == &buttons[C_optionCAN])
        xaskSpecialAction (this, C_actionCANController);
    else if (button == &buttons[C_optionAssociated])
        xshowAssociatedMenu();
}

PopupMenu XTaldorDSPDeviceGUIComponent::XbuildAssociatedMenu()
{
    PopupMenu menu;
    shownControllerIDs.clearQuick();
    auto* processor = xgetProcessor();
    if (processor == nullptr)
        return menu;

    const auto devices = processor->XgetAssociatedControlDeviceList();
    const auto ids = processor->XgetAssociatedControlDeviceIDList();
    for (int i = 0; i < devices.size(); ++i)
    {
        shownControllerIDs.add (i < ids.size() ? ids.getUnchecked (i) : (uint16) 0);
        if (auto* controller = dynamic_cast<XTaldorControlDevice*> (devices.getUnchecked (i)))
            menu.addItem (i + 1, XLabelText::XgetLabel (C_labelEditPalvetDesign) + controller->XgetComponentName());
    }
    return menu;
}

void XTaldorDSPDeviceGUIComponent::xshowAssociatedMenu()
{
    auto* processor = xgetProcessor();
    if (! options[C_optionAssociated] || processor == nullptr || processor->XgetAssociatedControlDeviceList().isEmpty())
        return;

    // Shown without a nested message loop: the choice comes back through the card, which the
    // callback reaches only while the card still exists.
    XbuildAssociatedMenu().showMenuAsync (PopupMenu::Options().withTargetComponent (&buttons[C_optionAssociated]),
                                          ModalCallbackFunction::forComponent (+[] (int result, XTaldorDSPDeviceGUIComponent* card)
                                          {
                                              if (card != nullptr)
                                                  card->XassociatedMenuResult (result);
                                          }, this));
}

void XTaldorDSPDeviceGUIComponent::XassociatedMenuResult (int result)
{
    const auto shown = std::exchange (shownControllerIDs, {});
    auto* processor = xgetProcessor();
    if (result <= 0 || ! options[C_optionAssociated] || processor == nullptr)
        return;

    const auto devices = processor->XgetAssociatedControlDeviceList();
    const auto ids = processor->XgetAssociatedControlDeviceIDList();
    const int index = result - 1;
    if (result > devices.size() || result > ids.size())
        return;

    auto* controller = dynamic_cast<XTaldorControlDevice*> (devices.getUnchecked (index));
    // The lists may have changed while the menu was open: the entry must still be the one listed.
    if (controller == nullptr || index >= shown.size() || shown.getUnchecked (index) != ids.getUnchecked (index))
        return;

    xaskSpecialAction (controller, ids.getUnchecked (index) == XTaldorDSPDevice::C_defaultControlDeviceID
                                       ? C_actionDefaultController : C_actionAssociatedController);
}

//==============================================================================
bool XTaldorDSPDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    bool read[C_optionCount] = {};
    if (menu != nullptr && xreadOptions (read)
        && (read[C_optionWeb] || read[C_optionScheduler] || read[C_optionController]))
    {
        if (read[C_optionWeb])
            menu->addItem (C_itemWebInterface, XTooltips::XgetString (C_tooltipWebInterface));
        if (read[C_optionScheduler])
            menu->addItem (C_itemScheduler, XTooltips::XgetString (C_tooltipScheduler));
        if (read[C_optionController])
            menu->addItem (C_itemController, XTooltips::XgetString (C_tooltipController));
        menu->addSeparator();
    }

    return XTaldorDeviceGUIComponent::XpreparePopup (menu);
}

void XTaldorDSPDeviceGUIComponent::XperformPopupAction (int itemID)
{
    switch (itemID)
    {
        case C_itemWebInterface:   xaskSpecialAction (this, C_actionWebInterface); break;
        case C_itemScheduler:      xaskSpecialAction (this, C_actionScheduler); break;
        case C_itemController:     xaskSpecialAction (this, C_actionController); break;
        default:                    XTaldorDeviceGUIComponent::XperformPopupAction (itemID); break;
    }
}

//==============================================================================
bool XTaldorDSPDeviceGUIComponent::XcopyValueToPreset (unsigned short preset)
{
    if (auto* processor = xgetProcessor())
        return processor->XsetCurrentValueToPreset (preset);

    XLogger::Xlog (XLogLevelDebug, "XTaldorDSPDeviceGUIComponent::XcopyValueToPreset: Invalid data model");
    return false;
}

bool XTaldorDSPDeviceGUIComponent::XremovePreset (unsigned short preset)
{
    if (auto* processor = xgetProcessor())
        return processor->XremovePresetValues (preset);

    XLogger::Xlog (XLogLevelDebug, "XTaldorDSPDeviceGUIComponent::XremovePreset: Invalid data model");
    return false;
}
