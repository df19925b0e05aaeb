#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XCabrelonDeviceGUIComponent.h"

class XTaldorDSPDevice;

/*  The card of a Taldor device: the Cabrelon card as it stands (presets, design import and
    export, mapping with the card-configuration warning), as the base of the processor card. No
    device names it as its view twin. Message thread only. */
class XTaldorDeviceGUIComponent : public XCabrelonDeviceGUIComponent
{
public:
    explicit XTaldorDeviceGUIComponent (XComponent* model);
    ~XTaldorDeviceGUIComponent() override;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorDeviceGUIComponent)
};

/*  The system-view card of a Taldor DSP processor (and of the wall-plate IO kind). Beside the
    Taldor card it shows one button per project option the processor has (web interface,
    scheduler, controller, CAN bus controller, associated Palvet controllers), stacked upward
    from 12 pixels above the bottom edge in the space the card reserves for them, and offers the
    first three options at the top of its context menu. The buttons and items ask the display
    for a special action; the display decides what it opens. A button is a child of the card
    exactly while its option is on; the options are re-read at every model read.

    The associated button's menu is shown asynchronously: its choice arrives in
    XassociatedMenuResult, and is resolved against the processor's lists as they are then, an
    entry counting only while it still names the controller the menu listed. Message thread
    only. */
class XTaldorDSPDeviceGUIComponent : public XTaldorDeviceGUIComponent,
                                     public Button::Listener
{
public:
    explicit XTaldorDSPDeviceGUIComponent (XComponent* model);
    ~XTaldorDSPDeviceGUIComponent() override;

    void buttonClicked (Button* button) override;

    void XobjectInitialize() override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void XobtainDataFromModel() override;
    void resized() override;

    // The processor's own preset operations: its current values into a preset, its values out of
    // one. False, logged, when the model is no Taldor DSP processor.
    bool XcopyValueToPreset (unsigned short preset) override;
    bool XremovePreset (unsigned short preset) override;

    // The menu of the associated controllers: item i + 1 for each controller at position i of
    // the processor's list. The card keeps which controllers it listed until the choice.
    PopupMenu XbuildAssociatedMenu();
    // The choice of that menu: item r (from 1), 0 when dismissed.
    void XassociatedMenuResult (int result);

    // The project options, in the order of the buttons' fields.
    enum KorvelCardOption : int
    {
        C_optionWeb = 0,
        C_optionScheduler = 1,
        C_optionController = 2,
        C_optionCAN = 3,
        C_optionAssociated = 4,
        C_optionCount = 5
    };

    TextButton& XgetOptionButton (KorvelCardOption option) noexcept      { return buttons[option]; }
    bool XhasOption (KorvelCardOption option) const noexcept             { return options[option]; }

    // Menu items of this card.
    static constexpr int C_itemWebInterface = 56;
    static constexpr int C_itemScheduler = 57;
    static constexpr int C_itemController = 58;
    // Special actions asked of the display.
    static constexpr int C_actionWebInterface = 0;
    static constexpr int C_actionScheduler = 1;
    static constexpr int C_actionController = 2;
    static constexpr int C_actionAssociatedController = 3;
    static constexpr int C_actionDefaultController = 4;
    static constexpr int C_actionCANController = 5;
    // Button geometry: 90 x 20, stacked upward from 12 pixels above the bottom edge; each option
    // that is on reserves 20 pixels below the IO columns.
    static constexpr int C_buttonWidth = 90;
    static constexpr int C_buttonHeight = 20;
    static constexpr int C_buttonBottomMargin = 12;
    static constexpr int C_optionSpace = 20;
    // Texts.
    static constexpr int C_labelWebInterface = 718;
    static constexpr int C_labelScheduler = 719;
    static constexpr int C_labelController = 720;
    static constexpr int C_labelCANController = 867;
    static constexpr int C_labelAssociated = 825;
    static constexpr int C_labelEditPalvetDesign = 826;
    static constexpr int C_tooltipWebInterface = 34;
    static constexpr int C_tooltipScheduler = 35;
    static constexpr int C_tooltipController = 36;
    static constexpr int C_tooltipCANController = 206;

private:
    // Each option's button text and tooltip, in the order of the options (the associated
    // controllers share the controller's tooltip), and the buttons from the bottom up.
    static constexpr int C_buttonLabels[C_optionCount] = { C_labelWebInterface, C_labelScheduler, C_labelController,
                                                           C_labelCANController, C_labelAssociated };
    static constexpr int C_buttonTooltips[C_optionCount] = { C_tooltipWebInterface, C_tooltipScheduler, C_tooltipController,
                                                             C_tooltipCANController, C_tooltipController };
    static constexpr KorvelCardOption C_stackOrder[C_optionCount] = { C_optionController, C_optionScheduler, C_optionCAN,
                                                                      C_optionWeb, C_optionAssociated };

    // The processor, or null.
    XTaldorDSPDevice* xgetProcessor() const;
    // Reads the five options from the processor into `read`; false without a processor.
    bool xreadOptions (bool (&read)[C_optionCount]) const;
    // Stores the options, sets the reserved space and makes the buttons follow.
    void xapplyOptions (const bool (&read)[C_optionCount]);
    void xaskSpecialAction (XBaseObject* object, int action);
    void xshowAssociatedMenu();

    TextButton buttons[C_optionCount];
    bool options[C_optionCount] = {};
    // The component IDs of the controllers the open associated menu lists, by item - 1.
    Array<uint16> shownControllerIDs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorDSPDeviceGUIComponent)
};
