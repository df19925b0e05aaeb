/*
 * Drags controls and presets onto mini and CAN items and checks which are taken and what the item
 * is bound to afterwards. Sources and items are views over models kept by the fixture; a helper
 * wraps the dragged objects in drag data and hands it to the item's drop method, first with the
 * check action and then, where a binding is wanted, with the drop action. The result is read from
 * the item's model, its popup menu or its pixels. Since a bound item judges later drags by its
 * binding, the order of drops within a test matters.
 */
#include "KorvelJuceHeader.h"
#include "XEntryViewTestSupport.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlCANControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlMiniControlComponent.h"
#include "KorvelDataModel/KorvelControl/XControlButtonComponent.h"
#include "KorvelDataModel/KorvelControl/XControlCANControlComponent.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelDataModel/KorvelControl/XControlMiniControlComponent.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "support/FakeProjectContainer.h"

#include <gtest/gtest.h>

using namespace XControlViewTest;
using namespace XEntryViewTest;

namespace
{
    constexpr KorvelObjectID C_miniButtonID = 113000;
    constexpr KorvelObjectID C_miniDialID = 113001;
    constexpr KorvelObjectID C_canButtonID = 113004;
    constexpr KorvelObjectID C_canDialID = 113005;
    constexpr KorvelObjectID C_dialID = 112000;
    // Sources are bound to this device by default and the items report it as the one serving them,
    // so a source on another device, such as 8, is foreign to the CAN items.
    constexpr int C_panelDevice = 7;

    // A CAN item on a panel served by project device 7, as its page would report it.
    template <typename Item>
    class XServedItem : public XSwitchable<Item>
    {
    public:
        explicit XServedItem (KorvelObjectID id) : XSwitchable<Item> (id) {}
        // An item in these tests has no page to ask, so the device is fixed here; the CAN items'
        // answers depend on it.
        unsigned short XgetAssociatedDeviceProjectID() override    { return (unsigned short) C_panelDevice; }
    };

    // A project preset of the palette with its number.
    class XPalettePreset : public korveltest::FakeProjectPreset
    {
    public:
        explicit XPalettePreset (uint16 number)    { presetID = number; }
    };

    class XGUIControlPanelItemTest : public XEntryViewFixture
    {
    protected:
        // A button control bound to parameter `parameter` of the family's processor (device 7
        // unless told otherwise), shown as a view on the page.
        XGUIControlComponent& xsource (int parameter, int family, int device = C_panelDevice, int buttonType = 0)
        {
            // Sources share one definition ID and differ in their address child, so the parameter,
            // family and device decide what an item makes of them.
            auto& control = xentry<XControlButtonComponent> (XButtonTest::C_toggleButtonID,
                                                             "BUTTON_TYPE=\"" + String (buttonType) + "\"",
                                                             xaddress (parameter, family, device));
            return xshow (std::make_unique<XGUIControlComponent> (&control), KorvelGUIEditingMode, "source");
        }

        template <typename View, typename Model>
        View& xitem (KorvelObjectID id, const String& children = {}, KorvelGUIOperatingMode mode = KorvelGUIEditingMode)
        {
            auto model = std::make_unique<XServedItem<Model>> (id);
            // The label and any address children are loaded before the view is built, so a binding
            // passed in children is there from the start.
            xload (*model, id, "MINI_LABEL=\"Vol\"", children);
            // Items get the same place on the page, 10 to 90 across, so a test that puts two of
            // them in a screenshot has to move one.
            model->XsetComponentSizeAndPosition (10, 10, 80, 40);
            // The view holds a plain pointer, so ownership of the model goes to the fixture first.
            auto& kept = xkeep (std::move (model));
            return xshow (std::make_unique<View> (&kept), mode, "item");
        }

        // Asks the view whether it takes (action 0) or makes it take (action 1) the dragged views.
        static bool xdrop (XGUIControlComponent& item, const Array<XBaseObject*>& dragged, XDragAndDropAction action)
        {
            XDragAndDropData::Ptr data (new XDragAndDropData (7));
            // The data receives the address of the caller's array, which therefore has to live
            // until the call returns. A braced list at the call does, as it lasts to the end of
            // the calling expression.
            data->XsetDataObjectPtr ((void*) &dragged);
            return item.XperformControlDropAction (action, data.get());
        }

        static bool xdropPreset (XGUIControlComponent& item, XProjectPreset* preset, XDragAndDropAction action)
        {
            // Presets travel under number 14 and views under 7. Here the pointer is the preset
            // itself and not a list, and it may be null.
            XDragAndDropData::Ptr data (new XDragAndDropData (14));
            data->XsetDataObjectPtr (preset);
            return item.XperformControlDropAction (action, data.get());
        }
    };
}

TEST_F (XGUIControlPanelItemTest, EachItemTakesTheControlsOfItsPanelThatFitIt)
{
    struct XDropCase
    {
        const char* name;
        int parameter;   // 1 dial, 2 button, 3 both, 4 none
        int family;      // 0 Cabrelon, 1 Taldor
        int device;
        bool miniButton, miniDial, canButton, canDial;
    };
    // Mini items go by family 0 and CAN items by family 1, and in both the parameter's kind picks
    // button, dial or both. CAN items also need the panel's own device: parameter 3 of family 1
    // fits both CAN items on device 7 and neither on device 8.
    const XDropCase cases[] = {
        { "Cabrelon dial parameter",    1, 0, C_panelDevice, false, true,  false, false },
        { "Cabrelon button parameter",  2, 0, C_panelDevice, true,  false, false, false },
        { "Cabrelon dial-button",       3, 0, C_panelDevice, true,  true,  false, false },
        { "Cabrelon without mini type", 4, 0, C_panelDevice, false, false, false, false },
        { "Taldor dial of the panel's processor",   1, 1, C_panelDevice, false, false, false, true },
        { "Taldor button of the panel's processor", 2, 1, C_panelDevice, false, false, true,  false },
        { "Taldor dial-button of the panel's",      3, 1, C_panelDevice, false, false, true,  true },
        { "Taldor dial-button of another processor", 3, 1, 8,            false, false, false, false },
    };

    // One set of items serves all the rows. This works because the rows only use the check action,
    // which must leave the items unbound; a binding made by one row would change the answers of
    // the next.
    auto& miniButton = xitem<XGUIControlMiniButtonComponent, XControlMiniButtonComponent> (C_miniButtonID);
    auto& miniDial = xitem<XGUIControlMiniDialComponent, XControlMiniDialComponent> (C_miniDialID);
    auto& canButton = xitem<XGUIControlCANButtonComponent, XControlCANButtonComponent> (C_canButtonID);
    auto& canDial = xitem<XGUIControlCANDialComponent, XControlCANDialComponent> (C_canDialID);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Array<XBaseObject*> dragged { &xsource (c.parameter, c.family, c.device) };
        EXPECT_EQ (xdrop (miniButton, dragged, XDragAndDropActionCheck), c.miniButton);
        EXPECT_EQ (xdrop (miniDial, dragged, XDragAndDropActionCheck), c.miniDial);
        EXPECT_EQ (xdrop (canButton, dragged, XDragAndDropActionCheck), c.canButton);
        EXPECT_EQ (xdrop (canDial, dragged, XDragAndDropActionCheck), c.canDial);
    }

    // A control of another maker's device (generic protocol) fits no item.
    auto& generic = xentry<XControlButtonComponent> (XButtonTest::C_toggleButtonID, "");
    // No address child was given above, so this call supplies the control's parameter.
    generic.XcreateInitialGenericControlParameter();
    Array<XBaseObject*> genericDrag { &xshow (std::make_unique<XGUIControlComponent> (&generic), KorvelGUIEditingMode) };
    // The casts give the four pointers one common type, which the braced list needs to be looped
    // over.
    for (auto* item : { (XGUIControlComponent*) &miniButton, (XGUIControlComponent*) &miniDial,
                        (XGUIControlComponent*) &canButton, (XGUIControlComponent*) &canDial })
        EXPECT_FALSE (xdrop (*item, genericDrag, XDragAndDropActionCheck));
}

TEST_F (XGUIControlPanelItemTest, DraggedControlsMustBeLikeTheFirstOrTheItemsBinding)
{
    auto& dial = xitem<XGUIControlMiniDialComponent, XControlMiniDialComponent> (C_miniDialID);
    // Parameters 1 and 5 both fit a mini dial, so a refusal below comes from comparing them with
    // each other or with the binding, not from their kind.
    auto& level = xsource (1, 0);
    auto& trim = xsource (5, 0);

    // Each alone fits the empty item, the two together do not.
    EXPECT_TRUE (xdrop (dial, { &level }, XDragAndDropActionCheck));
    EXPECT_TRUE (xdrop (dial, { &trim }, XDragAndDropActionCheck));
    EXPECT_FALSE (xdrop (dial, { &level, &trim }, XDragAndDropActionCheck));
    // The same control twice is no conflict, since the second is like the first.
    EXPECT_TRUE (xdrop (dial, { &level, &level }, XDragAndDropActionCheck));

    // Once bound to the level, the item compares every control with its own binding.
    xdrop (dial, { &level }, XDragAndDropActionDrop);
    auto* item = dynamic_cast<XControlMiniDialComponent*> (dial.XgetDataModel());
    ASSERT_TRUE (item->XhasData());
    // The trim was taken while the item was empty; only the binding to the level makes the
    // difference now.
    EXPECT_FALSE (xdrop (dial, { &trim }, XDragAndDropActionCheck));
    EXPECT_TRUE (xdrop (dial, { &level }, XDragAndDropActionCheck));

    // An empty list is taken; dropping it binds nothing more and selects the item.
    auto& empty = xitem<XGUIControlCANDialComponent, XControlCANDialComponent> (C_canDialID);
    // The log may hold requests from the earlier drop on the dial, so it is emptied to tie the
    // selection request to this item.
    page.requests.clear();
    EXPECT_TRUE (xdrop (empty, {}, XDragAndDropActionCheck));
    xdrop (empty, {}, XDragAndDropActionDrop);
    EXPECT_FALSE (dynamic_cast<XControlCANDialComponent*> (empty.XgetDataModel())->XhasData());
    EXPECT_TRUE (page.requests.contains ("select item")) << page.requests.joinIntoString (", ");
}

TEST_F (XGUIControlPanelItemTest, APresetDropBindsAnEmptyMiniButtonToThePresetOnEveryDevice)
{
    XPalettePreset preset (17);
    auto& key = xitem<XGUIControlMiniButtonComponent, XControlMiniButtonComponent> (C_miniButtonID);
    auto& dial = xitem<XGUIControlMiniDialComponent, XControlMiniDialComponent> (C_miniDialID);
    auto& canButton = xitem<XGUIControlCANButtonComponent, XControlCANButtonComponent> (C_canButtonID);

    // Only a mini button takes a preset; a null preset is refused even there.
    EXPECT_FALSE (xdropPreset (dial, &preset, XDragAndDropActionCheck));
    EXPECT_FALSE (xdropPreset (canButton, &preset, XDragAndDropActionCheck));
    EXPECT_FALSE (xdropPreset (key, nullptr, XDragAndDropActionCheck));
    ASSERT_TRUE (xdropPreset (key, &preset, XDragAndDropActionCheck));

    xdropPreset (key, &preset, XDragAndDropActionDrop);
    auto* model = dynamic_cast<XControlMiniButtonComponent*> (key.XgetDataModel());
    ASSERT_EQ (model->XgetNumberOfDSPParameters(), 1);
    // The key becomes an action: pressing it is to send one fixed target, the preset's number 17,
    // to all devices.
    EXPECT_TRUE (model->XisControlToAllDevices());
    EXPECT_TRUE (model->XisActAsAction());
    EXPECT_EQ (model->XgetUIRawTargetValue(), 17);

    auto* address = dynamic_cast<XDSPKorvelParameterID*> (model->XgetFirstControlParamID());
    ASSERT_NE (address, nullptr);
    // The address names device 0 and not the panel's device 7, in line with the control going to
    // all devices.
    EXPECT_EQ (address->XgetDeviceProjectPermID(), 0);
    EXPECT_EQ (address->XgetModulePermID(), 1);
    EXPECT_EQ (address->XgetModuleDefinitionName(), "CPU____0");
    EXPECT_EQ ((int) address->XgetDSPModType(), 7);
    EXPECT_EQ ((int) address->XgetDSPChannelID(), 255);
    EXPECT_EQ ((int) address->XgetDSPAuxID(), 0);
    EXPECT_EQ ((int) address->XgetDSPParamID(), 0);

    // Now bound, the key takes no second preset.
    XPalettePreset other (3);
    // The number 3 must neither be taken nor replace the target of 17.
    EXPECT_FALSE (xdropPreset (key, &other, XDragAndDropActionCheck));
    EXPECT_EQ (model->XgetUIRawTargetValue(), 17);
}

TEST_F (XGUIControlPanelItemTest, AMiniButtonTakesOverTheKindOfActionOfTheFirstDroppedControl)
{
    // A toggle button with an on state makes a two-state key without target.
    auto& toggleKey = xitem<XGUIControlMiniButtonComponent, XControlMiniButtonComponent> (C_miniButtonID);
    auto* toggleModel = dynamic_cast<XControlMiniButtonComponent*> (toggleKey.XgetDataModel());
    // Set beforehand so that the drop has something to clear; otherwise a false afterwards could
    // simply be the initial state.
    toggleModel->XsetActAsAction (true);
    xdrop (toggleKey, { &xsource (2, 0, C_panelDevice, 4) }, XDragAndDropActionDrop);
    EXPECT_FALSE (toggleModel->XisActAsAction());
    // A two-state key has no fixed target, which the model shows as -1.
    EXPECT_EQ (toggleModel->XgetUIRawTargetValue(), -1);
    EXPECT_EQ (toggleModel->XgetNumberOfDSPParameters(), 1);

    // A dial makes an action key whose target is the dial's raw minimum.
    auto& dialControl = xentry<XControlDialComponent> (C_dialID, "MIN=\"2\" MAX=\"6\"", xaddress (3, 0));
    auto& dialView = xshow (std::make_unique<XGUIControlComponent> (&dialControl), KorvelGUIEditingMode, "dial");
    auto& actionKey = xitem<XGUIControlMiniButtonComponent, XControlMiniButtonComponent> (C_miniButtonID);
    auto* actionModel = dynamic_cast<XControlMiniButtonComponent*> (actionKey.XgetDataModel());
    xdrop (actionKey, { &dialView }, XDragAndDropActionDrop);
    EXPECT_TRUE (actionModel->XisActAsAction());
    // The expected target is asked from the dial, as its raw minimum need not be the MIN of 2
    // given in the attributes.
    EXPECT_EQ (actionModel->XgetUIRawTargetValue(), dialControl.XgetUIRawMinValue());
    EXPECT_EQ (actionModel->XgetNumberOfDSPParameters(), 1);
}

TEST_F (XGUIControlPanelItemTest, ClearControlIsOfferedWhileEditingAndUnbindsTheItem)
{
    // Maps the ID of each entry to whether it is enabled. The iterator does not enter submenus.
    // Looking up an absent ID with square brackets yields false, the same as a disabled entry, so
    // tests count the ID when they need to tell the two apart.
    auto itemsOf = [] (PopupMenu& menu)
    {
        std::map<int, bool> found;
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            found[it.getItem().itemID] = it.getItem().isEnabled;
        return found;
    };

    auto& dial = xitem<XGUIControlCANDialComponent, XControlCANDialComponent> (C_canDialID);
    PopupMenu unbound;
    EXPECT_TRUE (dial.XpreparePopup (&unbound));
    auto entries = itemsOf (unbound);
    // Entry 90 clears the binding. On an unbound item it has to be listed but disabled.
    ASSERT_EQ (entries.count (90), 1u);
    EXPECT_FALSE (entries[90]);

    xdrop (dial, { &xsource (1, 1) }, XDragAndDropActionDrop);
    auto* model = dynamic_cast<XControlCANDialComponent*> (dial.XgetDataModel());
    ASSERT_TRUE (model->XhasData());
    PopupMenu bound;
    dial.XpreparePopup (&bound);
    EXPECT_TRUE (itemsOf (bound)[90]);

    dial.XperformPopupAction (90);
    EXPECT_FALSE (model->XhasData());

    // This item is unbound too, and while editing that alone would still list the entry as
    // disabled. Its complete absence is therefore due to run-time mode.
    auto& runTime = xitem<XGUIControlMiniButtonComponent, XControlMiniButtonComponent> (C_miniButtonID, {}, KorvelGUIRunTimeMode);
    PopupMenu runTimeMenu;
    runTime.XpreparePopup (&runTimeMenu);
    EXPECT_EQ (itemsOf (runTimeMenu).count (90), 0u);
}

TEST_F (XGUIControlPanelItemTest, AnUnboundItemIsPinkWithItsLabelAndTurnsGreenWhenBound)
{
    auto& item = xitem<XGUIControlMiniDialComponent, XControlMiniDialComponent> (C_miniDialID);
    auto& canItem = xitem<XGUIControlCANButtonComponent, XControlCANButtonComponent> (C_canButtonID);
    // The first item ends at x = 90, so 100 keeps the two apart in the screenshots.
    canItem.setTopLeftPosition (100, 10);

    // The views' own bodies are transparent: their snapshots show the faces' colours as they are.
    const Colour pink = XGUIConstant::C_controlMiniNoDataColour;
    const Colour green = XGUIConstant::C_controlMiniHasDataColour;

    // Counts pixels close to the label's light grey. The tolerance of 40 also admits the softened
    // edges of letters, so the number shows whether there is text but not its exact shape.
    auto grey = [] (const Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (xnear (image.getPixelAt (x, y), Colours::lightgrey, 40))
                    ++count;
        return count;
    };

    Image before = xsnapshot (item);
    // Three pixels from the left edge, the point shows the face and not the centred label.
    EXPECT_TRUE (xnear (before.getPixelAt (3, 20), pink)) << xhex (before.getPixelAt (3, 20));
    EXPECT_GT (grey (before), 10);   // the label "Vol"
    Image canBefore = xsnapshot (canItem);
    EXPECT_TRUE (xnear (canBefore.getPixelAt (40, 20), pink)) << xhex (canBefore.getPixelAt (40, 20));
    // The CAN item was loaded with the same label but does not draw it, which is why its colour
    // can be read in the very middle.
    EXPECT_EQ (grey (canBefore), 0);
    GuiTestSupport::screenshot ("panel-items-unbound");

    xdrop (item, { &xsource (1, 0) }, XDragAndDropActionDrop);
    Image after = xsnapshot (item);
    EXPECT_TRUE (xnear (after.getPixelAt (3, 20), green)) << xhex (after.getPixelAt (3, 20));
    // Binding changes the colour of the face but keeps the label.
    EXPECT_GT (grey (after), 10);
    GuiTestSupport::screenshot ("panel-items-bound");
}
