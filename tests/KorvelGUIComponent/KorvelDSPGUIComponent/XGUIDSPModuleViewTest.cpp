#include "XDSPViewTestSupport.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelID/XUniqueName.h"
#include "KorvelUtility/XTooltips.h"

using namespace XDSPViewTest;

class XGUIDSPModuleViewTest : public XDSPViewFixture {};

// A module is grey while it runs on its device and dark red when it does not, chosen at every
// paint; its 3rd-party marker (white ring, red dot in the top left corner) shows only while the
// editor marks it, and only in editing mode.
TEST_F (XGUIDSPModuleViewTest, TheBlockColourFollowsTheModulesValidityAndTheMarkerItsHighlight)
{
    struct Case
    {
        const char* name;
        bool valid;
        bool marked;
        KorvelGUIOperatingMode mode;
        uint32 body;      // alpha < 0xFF: blended over the editor's background
        bool dot;
    };
    const Case cases[] = {
        { "valid", true, false, KorvelGUIEditingMode, 0xFF555555, false },
        { "not valid", false, false, KorvelGUIEditingMode, 0xB35A0A0A, false },
        { "valid, marked", true, true, KorvelGUIEditingMode, 0xFF555555, true },
        { "not valid, marked", false, true, KorvelGUIEditingMode, 0xB35A0A0A, true },
        { "marked in run-time mode", true, true, KorvelGUIRunTimeMode, 0xFF555555, false },
    };

    auto& module = xaddModule (C_gainID, { 60, 60, 140, 110 }, 1, "Gain");
    auto& shown = xshowEditor();
    auto& view = xmoduleView (module);
    EXPECT_EQ (view.XgetBaseColour(), Colour (0xFF555555));
    EXPECT_EQ (view.XgetBorderColour(), Colours::black);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        module.XsetModuleValid (c.valid);
        view.Xset3rdPartyControlHighlightState (c.marked);
        view.XsetGUIOperatingMode (c.mode, true);
        view.repaint();
        const auto screen = xscreenshot (String ("dsp-module-") + String (c.name).replace (" ", "-").replace (",", ""));

        const auto background = xpixel (screen, { 20, 20 });
        const auto body = xpixel (screen, { 60 + 70, 60 + 100 });
        EXPECT_TRUE (xnear (body, xover (Colour (c.body), background))) << String::toHexString (body);
        const auto dot = xpixel (screen, { 60 + 6, 60 + 6 });
        EXPECT_EQ (dot == 0xFFFF0000u, c.dot) << String::toHexString (dot);
        // The ring: white at its top, around the dot.
        const Colour ring (xpixel (screen, { 60 + 6, 60 + 2 }));
        EXPECT_EQ (ring.getBrightness() > 0.55f, c.dot) << ring.toDisplayString (true);
    }
    view.XsetGUIOperatingMode (KorvelGUIEditingMode, true);
    ignoreUnused (shown);
}

// The module menu: named presets among 1 to 70 on a Cabrelon processor and 1 to 200 on others,
// "(n) - name", ticked where the module holds values; "Create New Preset ..." while a number is
// free; removing from the last applied preset only when the module holds values for it; the
// 3rd-party item only on Cabrelon, counting its entries.
TEST_F (XGUIDSPModuleViewTest, ThePresetAndThirdPartyItemsFollowTheProcessorAndTheProject)
{
    struct Case
    {
        const char* name;
        KorvelDSPType type;
        int namedUpTo;         // presets 0 .. namedUpTo - 1 all named as well (0: only the three below)
        uint16 lastApplied;
        int thirdPartyEntries;
        StringArray present;   // texts of items that must be there
        StringArray absent;
        bool createItem;
        bool removeEnabled;
    };
    const String removeAll = XLabelText::XgetLabel (505);
    const Case cases[] = {
        { "Cabrelon", KorvelDSPTypeCabrelon, 0, 1000, 2, { "(3) - Evening", "(70) - Late", removeAll + " - (2 Items)" },
          { "(151) - Far" }, true, false },
        { "Cabrelon, one entry, preset 3 applied", KorvelDSPTypeCabrelon, 0, 2, 1, { removeAll + " - (1 Items)" }, {}, true, true },
        { "Cabrelon without entries", KorvelDSPTypeCabrelon, 0, 69, 0, { removeAll }, { removeAll + " - (0 Items)" }, true, false },
        { "Taldor", KorvelDSPTypeTaldor, 0, 1000, 2, { "(3) - Evening", "(70) - Late", "(151) - Far" }, { removeAll }, true, false },
        { "Cabrelon, all 70 named", KorvelDSPTypeCabrelon, 70, 1000, 0, { "(1) - P1", "(70) - Late" }, {}, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TearDown();
        SetUp();
        auto& project = xproject();
        for (int n = 0; n < c.namedUpTo; ++n)
            project.presetList.addPreset ((uint16) n, "P" + String (n + 1));
        project.presetList.addPreset (2, "Evening");
        project.presetList.addPreset (69, "Late");
        project.presetList.addPreset (150, "Far");
        project.presetList.XsetLastAppliedOfflinePreset (c.lastApplied);

        auto& module = xaddModule (C_gainID, { 40, 40, 140, 110 }, 1, "Gain");
        module.XsetDSPDeviceType (c.type);
        ASSERT_TRUE (module.XsetCurrentValueToPreset (2));
        XUniqueName names;
        unsigned int count = 0;
        for (int e = 0; e < c.thirdPartyEntries; ++e)
            ASSERT_TRUE (module.Xset3rdPartyConfig (0, 255, 0, (uint8) e, "Gain " + String (e), names, count));

        xshowEditor();
        auto& view = xmoduleView (module);
        const auto items = xmenuOf (view);
        StringArray texts;
        for (auto& [id, item] : items)
            texts.add (item.text);

        for (auto& text : c.present)
            EXPECT_TRUE (texts.contains (text)) << text << " in " << texts.joinIntoString ("|");
        for (auto& text : c.absent)
            EXPECT_FALSE (texts.contains (text)) << text;

        ASSERT_EQ (items.count (202), 1u);
        EXPECT_TRUE (items.at (202).ticked);
        EXPECT_TRUE (items.at (202).enabled);
        ASSERT_EQ (items.count (269), 1u);
        EXPECT_FALSE (items.at (269).ticked);
        EXPECT_EQ (items.count (350), c.type == KorvelDSPTypeTaldor ? 1u : 0u);
        EXPECT_EQ (items.count (401), c.createItem ? 1u : 0u);
        ASSERT_EQ (items.count (80), 1u);
        EXPECT_EQ (items.at (80).enabled, c.removeEnabled);
        EXPECT_EQ (items.count (81), c.type == KorvelDSPTypeCabrelon ? 1u : 0u);
        if (items.count (81) != 0)
            EXPECT_EQ (items.at (81).enabled, c.thirdPartyEntries > 0);
    }
}

// The menu's actions reach the module through the editor (presets for every selected module) or
// the model; single-module actions are offered only while one view is selected.
TEST_F (XGUIDSPModuleViewTest, MenuActionsCopyAndRemovePresetValuesOfTheSelectedModules)
{
    auto& project = xproject();
    project.presetList.addPreset (4, "Night");
    auto& first = xaddModule (C_gainID, { 40, 40, 140, 110 }, 1, "First");
    auto& second = xaddModule (C_gainID, { 260, 40, 140, 110 }, 1, "Second");
    auto& io = xaddModule (C_audioInputModuleID, { 40, 240, 140, 110 }, 1, "In");
    auto& shown = xshowEditor();
    auto& firstView = xmoduleView (first);
    auto& secondView = xmoduleView (second);

    shown.XguiComponentSingleSelectRequestHandler (&firstView);
    auto items = xmenuOf (firstView);
    for (int id : { 82, 84 })
        EXPECT_TRUE (items.at (id).enabled) << id;
    EXPECT_FALSE (items.at (83).enabled);   // nothing copied yet
    EXPECT_TRUE (items.at (41).enabled);
    EXPECT_TRUE (items.at (40).enabled);

    shown.XguiComponentMultipleSelectRequestHandler (&secondView);
    items = xmenuOf (firstView);
    for (int id : { 82, 83, 84 })
        EXPECT_FALSE (items.at (id).enabled) << id;

    // Item 204: preset 4 for both selected modules.
    firstView.XperformPopupAction (204);
    EXPECT_TRUE (first.XhasPresetDefined (4));
    EXPECT_TRUE (second.XhasPresetDefined (4));

    // Item 80 removes the values of the last applied preset from the selected modules.
    project.presetList.XsetLastAppliedOfflinePreset (4);
    shown.XguiComponentDeSelectRequestHandler (&secondView);
    firstView.XperformPopupAction (80);
    EXPECT_FALSE (first.XhasPresetDefined (4));
    EXPECT_TRUE (second.XhasPresetDefined (4));

    // An IO module can be neither copied nor deleted.
    auto& ioView = xmoduleView<XGUIDSPIOModuleComponent> (io);
    items = xmenuOf (ioView);
    EXPECT_FALSE (items.at (41).enabled);
    EXPECT_FALSE (items.at (40).enabled);
    EXPECT_TRUE (items.at (42).enabled);

    // In run-time mode nothing is offered, and a dismissed menu does nothing.
    firstView.XsetGUIOperatingMode (KorvelGUIRunTimeMode, true);
    EXPECT_TRUE (xmenuOf (firstView).empty());
    XLogCapture log;
    firstView.XperformPopupAction (0);
    EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0);
}

// The new-preset dialog: the view listens only while its dialog is open, and copies only into
// the preset the dialog created; a view deleted meanwhile hears nothing.
TEST_F (XGUIDSPModuleViewTest, OnlyThePresetTheNewPresetDialogCreatedTakesTheValues)
{
    struct Case
    {
        const char* name;
        int created;     // -1 none
        int result;       // 1000: closed by its title-bar button
        bool copied;
    };
    const Case cases[] = {
        { "a new preset", 6, 6, true },
        { "closed by its title-bar button", -1, 1000, false },
        { "cancelled", -1, -1, false },
        { "closed, naming an older preset", -1, 4, false },
        { "a result past the presets", -1, 200, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TearDown();
        SetUp();
        auto& project = xproject();
        project.presetList.addPreset (4, "Night");
        auto& module = xaddModule (C_gainID, { 40, 40, 140, 110 }, 1, "Gain");
        module.XsetDSPDeviceType (KorvelDSPTypeTaldor);
        auto& shown = xshowEditor();
        auto& view = xmoduleView (module);
        shown.XguiComponentSingleSelectRequestHandler (&view);

        view.XperformPopupAction (401);
        ASSERT_EQ (dialogs.asked.joinIntoString ("|"), "new preset 200 " + XLabelText::XgetLabel (309));
        dialogs.asked.clear();
        ASSERT_EQ (dialogs.presets, &project.presetList);
        if (c.created >= 0)
            project.presetList.addPreset ((uint16) c.created, "New");
        ASSERT_TRUE (c.result == 1000 ? dialogs.xdismiss() : dialogs.xend (c.result));
        GuiTestSupport::pumpUntil ([&] { return dialogs.dialog.findParentComponentOfClass<DialogWindow>() == nullptr; });
        GuiTestSupport::pumpMessages (30);
        if (c.created >= 0)
            EXPECT_EQ (module.XhasPresetDefined ((uint16) c.created), c.copied);
        EXPECT_FALSE (module.XhasPresetDefined (4));

        // No longer listening.
        project.presetList.addPreset (7, "Late");
        XModalDialog::XdialogExitCallback (7, 1);
        EXPECT_FALSE (module.XhasPresetDefined (7));
    }

    // Deleted while the dialog is open: the dialog's end reaches no view.
    TearDown();
    SetUp();
    auto& module = xaddModule (C_gainID, { 40, 40, 140, 110 }, 1, "Gain");
    xshowEditor();
    xmoduleView (module).XperformPopupAction (401);
    ASSERT_NE (dialogs.dialog.findParentComponentOfClass<DialogWindow>(), nullptr);
    editor.reset();
    xproject().presetList.addPreset (8, "New");
    EXPECT_TRUE (dialogs.xend (8));
    GuiTestSupport::pumpMessages (30);
    EXPECT_FALSE (module.XhasPresetDefined (8));
}

// Cards: the colour by kind, the slot's name large across the card, the tooltip of the kind.
TEST_F (XGUIDSPModuleViewTest, CardsAreColouredByKindAndNamedBySlot)
{
    struct Case
    {
        const char* name;
        KorvelObjectID id;
        int slot;
        const char* nameOverride;
        uint32 colour;
        const char* text;
        float fontHeight;
        int tooltip;     // 0 none
    };
    const Case cases[] = {
        { "analog input", 65527, 7, "", 0xFF60A060, "S7", 50.0f, 180 },
        { "analog output", 65526, 3, "", 0xFF8273FF, "S3", 50.0f, 180 },
        { "named card", 65527, 33, "Stage Box", 0xFF60A060, "Stage Box", 30.0f, 180 },
        { "Dante", 65524, 31, "", 0xFFC0C0FF, "Dante", 30.0f, 181 },
        { "network logic", 65510, 33, "", 0xFFC0C0FF, "Network Logic", 20.0f, 202 },
        { "network voltage", 65508, 34, "", 0xFFC0C0FF, "Network Voltage", 20.0f, 203 },
        { "serial", 65506, 2, "", 0xFFE4CD05, "S2", 50.0f, 0 },
        { "relay", 65505, 4, "", 0xFFD06A3E, "S4", 50.0f, 182 },
        { "action trigger", 65520, 32, "", 0xFFC0C0FF, "Action Trigger", 30.0f, 179 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TearDown();
        SetUp();
        auto& card = xaddCard (c.id, { 40, 40, 160, 200 }, c.slot, 4, c.nameOverride);
        xshowEditor();
        auto& view = xmoduleView<XGUIDSPPhysicalIOCardComponent> (card);
        EXPECT_EQ (view.XgetCardColour(), Colour (c.colour));
        EXPECT_EQ (view.XgetSlotLabel().getText(), String (c.text));
        EXPECT_FLOAT_EQ (view.XgetSlotLabel().getFont().getHeight(), c.fontHeight);
        EXPECT_EQ (view.getTooltip(), c.tooltip != 0 ? XTooltips::XgetString (c.tooltip) : String());
        const bool input = card.XisInputCard();
        EXPECT_EQ (view.XgetSlotLabel().getBounds(), Rectangle<int> (input ? 5 : 25, 20, view.getWidth() - 30, view.getHeight() - 25));
        bool clicks = true, childClicks = true;
        view.XgetSlotLabel().getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
        EXPECT_FALSE (childClicks);

        const auto screen = xscreenshot (String ("dsp-card-") + String (c.name).replace (" ", "-"));
        EXPECT_TRUE (xnear (xpixel (screen, { 40 + 150, 40 + 190 }), Colour (c.colour)))
            << String::toHexString (xpixel (screen, { 40 + 150, 40 + 190 }));
        auto items = xmenuOf (view);
        EXPECT_FALSE (items.at (41).enabled);
        EXPECT_FALSE (items.at (40).enabled);
    }
}
