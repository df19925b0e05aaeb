#include "XCabrelonCardTestSupport.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelGUIComponent/XPopupMenuTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include <typeindex>

// The Cabrelon cards of the system view: the kind the factory makes for each device of the
// family; the menu (presets, 3rd-party configurations, design commands, the units to map to)
// as the model and the registry make it; the requests and model changes its items bring; the
// new-preset dialog; the 3rd-party marker of the processor's card.
namespace XCabrelonDeviceGUIComponentTestHelpers
{
    using namespace XCabrelonCardTest;

    class XCabrelonDeviceGUIComponentTest : public XCabrelonCardFixture
    {
    protected:
        static String xlabel (int number)      { return XLabelText::XgetLabel (number); }
    };
}

using namespace XCabrelonDeviceGUIComponentTestHelpers;

// Each device of the family gets its own kind of card from the object factory.
TEST_F (XCabrelonDeviceGUIComponentTest, TheFactoryMakesEachDeviceItsKindOfCard)
{
    struct Case
    {
        const char* name;
        KorvelObjectID model;
        std::type_index kind;
    };
    const Case cases[] = {
        { "console", C_consoleModelID, typeid (XCabrelonDeviceGUIComponent) },
        { "processor", C_fixedModelID, typeid (XCabrelonDSPDeviceGUIComponent) },
        { "mini panel", C_miniModelID, typeid (XCabrelonMiniDeviceGUIComponent) },
        { "touch panel", C_touchModelID, typeid (XCabrelonTouchDeviceGUIComponent) },
        { "PC panel", C_pcModelID, typeid (XCabrelonPCDeviceGUIComponent) },
        { "site manager", C_siteManagerModelID, typeid (XCabrelonSMDeviceGUIComponent) },
    };

    int x = 10;
    std::vector<std::pair<const Case*, XComponent*>> made;
    for (const auto& c : cases)
    {
        made.push_back ({ &c, &xaddProcessorOrPanel<XComponent> (c.model, { x, 40, 100, 120 }, c.name) });
        x += 110;
    }
    xshowCards();
    for (const auto& [c, device] : made)
    {
        SCOPED_TRACE (c->name);
        auto* card = xview<XGUIComponent> (*device);
        ASSERT_NE (card, nullptr);
        EXPECT_EQ (std::type_index (typeid (*card)), c->kind) << typeid (*card).name();
    }
}

// The processor's menu as a right click opens it: presets, removal from the current preset, the
// 3rd-party item, the design commands, the units to map to, then the card's own items.
TEST_F (XCabrelonDeviceGUIComponentTest, TheProcessorsMenuReadsPresetsThirdPartyDesignMappingThenTheCardsItems)
{
    auto& project = xproject();
    project.presetList.addPreset (4, "Evening");
    project.presetList.addPreset (69, "Late");
    project.presetList.addPreset (150, "Far");
    auto& device = xaddProcessorOrPanel<XCabrelonDSPDevice> (C_fixedModelID);
    xaddGain (device);
    // The schematic's IO modules carry no values: the Gain module's make the preset.
    device.XsetCurrentValueToPreset (4);
    ASSERT_TRUE (device.XhasPresetDefined (4));
    auto& shown = xshowCards();
    auto& card = xcabrelonCard<XCabrelonDSPDeviceGUIComponent> (device);

    // A real right click opens the menu; the display selects the card alone.
    ASSERT_TRUE (XPopupMenuTest::xrightClickOpensMenu (card.localPointToGlobal (Point<int> (120, 60))));
    xscreenshot ("cabrelon-card-menu");
    EXPECT_TRUE (card.XisSelected());
    EXPECT_EQ (shown.XgetNumberOfSelectedComponents(), 1);
    ASSERT_TRUE (XPopupMenuTest::xcloseMenu());

    const String presets = xlabel (311), units = xlabel (246);
    const StringArray expected {
        presets + " >",
        presets + " > (5) - Evening #204 [ticked]",
        presets + " > (70) - Late #269",
        presets + " > ---",
        presets + " > " + xlabel (299) + " #401",
        xlabel (242) + " #50 [disabled]",
        "---",
        xlabel (505) + " #51 [disabled]",
        "---",
        xlabel (248) + " #53",
        xlabel (250) + " #55",
        "---",
        units + " >",
        units + " > " + xlabel (255) + " #1000 [disabled]",
        "---",
        xlabel (87) + " #41",
        xlabel (89) + " #40",
        "---",
        xlabel (438) + " #42",
        xlabel (439) + " #43",
    };
    StringArray shownRows;
    for (const auto& row : xprepareMenu (card))
        shownRows.add (row.xdescribe());
    EXPECT_EQ (shownRows.joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

// How many presets the menu offers, which are ticked, whether a new one can be made, whether the
// device's values can leave the current preset, and the 3rd-party item, by device and project.
TEST_F (XCabrelonDeviceGUIComponentTest, ThePresetAndThirdPartyItemsFollowTheDeviceAndTheProject)
{
    struct Case
    {
        const char* name;
        KorvelObjectID model;
        int namedUpTo;             // presets 0 .. namedUpTo - 1 named besides 4, 69 and 150
        uint16 lastApplied;
        int configurations;
        int lastOffered;           // the highest preset item
        bool createItem;
        bool removeEnabled;
        String thirdPartyText;     // empty: no item 51
        bool thirdPartyEnabled;
    };
    const String removeAll = XLabelText::XgetLabel (505);
    const Case cases[] = {
        { "Cabrelon processor", C_fixedModelID, 0, 1000, 0, 269, true, false, removeAll, false },
        { "three configurations, preset 5 applied", C_fixedModelID, 0, 4, 3, 269, true, true, removeAll + " - (3 Items)", true },
        { "a preset applied that the device holds no values for", C_openModelID, 0, 69, 1, 269, true, false, removeAll + " - (1 Items)", true },
        { "all 70 named", C_fixedModelID, 70, 1000, 0, 269, false, false, removeAll, false },
        { "Taldor processor", C_taldorModelID, 0, 4, 0, 350, true, true, {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TearDown();
        SetUp();
        auto& project = xproject();
        for (int n = 0; n < c.namedUpTo; ++n)
            project.presetList.addPreset ((uint16) n, "P" + String (n + 1));
        project.presetList.addPreset (4, "Evening");
        project.presetList.addPreset (69, "Late");
        project.presetList.addPreset (150, "Far");
        project.presetList.XsetLastAppliedOfflinePreset (c.lastApplied);

        auto& device = xaddProcessorOrPanel<XBaseDevice> (c.model);
        auto& gain = xaddGain (device);
        auto* dsp = dynamic_cast<XDSPBaseDevice*> (&device);
        ASSERT_NE (dsp, nullptr);
        dsp->XsetCurrentValueToPreset (4);
        ASSERT_TRUE (dsp->XhasPresetDefined (4));
        for (int e = 0; e < c.configurations; ++e)
            ASSERT_TRUE (dsp->Xset3rdPartyControlConfig (e, gain.XgetComponentID(), "Level " + String (e)));
        ASSERT_EQ ((int) dsp->Xget3rdPartyControlConfigCount(), c.configurations);

        xshowCards();
        const auto rows = xprepareMenu (xcabrelonCard (device));

        int lastPreset = 0;
        for (const auto& row : rows)
            if (row.id >= 200 && row.id <= 399)
                lastPreset = row.id;
        EXPECT_EQ (lastPreset, c.lastOffered);
        ASSERT_NE (xfindRow (rows, 204), nullptr);
        EXPECT_EQ (xfindRow (rows, 204)->text, "(5) - Evening");
        EXPECT_TRUE (xfindRow (rows, 204)->ticked);
        ASSERT_NE (xfindRow (rows, 269), nullptr);
        EXPECT_FALSE (xfindRow (rows, 269)->ticked);
        EXPECT_EQ (xfindRow (rows, 401) != nullptr, c.createItem);
        ASSERT_NE (xfindRow (rows, 50), nullptr);
        EXPECT_EQ (xfindRow (rows, 50)->enabled, c.removeEnabled);
        auto* thirdParty = xfindRow (rows, 51);
        EXPECT_EQ (thirdParty != nullptr, c.thirdPartyText.isNotEmpty());
        if (thirdParty != nullptr)
        {
            EXPECT_EQ (thirdParty->text, c.thirdPartyText);
            EXPECT_EQ (thirdParty->enabled, c.thirdPartyEnabled);
        }
    }
}

// A preset item asks the display to copy the selected cards' values into that preset; the
// removal item takes them out of the current preset again; the 3rd-party item asks the project
// to remove every configuration of the device. Item 1000 only writes its debug line.
TEST_F (XCabrelonDeviceGUIComponentTest, PresetAndThirdPartyItemsChangeTheModelThroughTheDisplayAndTheProject)
{
    auto& project = xproject();
    project.presetList.addPreset (4, "Evening");
    auto& device = xaddProcessorOrPanel<XCabrelonDSPDevice> (C_fixedModelID);
    xaddGain (device);
    auto& shown = xshowCards();
    auto& card = xcabrelonCard<XCabrelonDSPDeviceGUIComponent> (device);
    shown.XguiComponentSingleSelectRequestHandler (&card);

    ASSERT_FALSE (device.XhasPresetDefined (4));
    xchoose (card, 204);
    EXPECT_TRUE (device.XhasPresetDefined (4));

    // Removal works on the preset applied last while offline, and only once one was applied.
    xchoose (card, XCabrelonDeviceGUIComponent::C_itemRemoveFromPreset);
    EXPECT_TRUE (device.XhasPresetDefined (4));
    project.presetList.XsetLastAppliedOfflinePreset (4);
    xchoose (card, XCabrelonDeviceGUIComponent::C_itemRemoveFromPreset);
    EXPECT_FALSE (device.XhasPresetDefined (4));

    project.calls.clear();
    xchoose (card, XCabrelonDeviceGUIComponent::C_itemRemove3rdPartyConfig);
    EXPECT_EQ (project.calls, StringArray ("remove -1 " + String (device.XgetComponentID()) + " 0"));

    XLogCapture log (XLogLevelDebug);
    xchoose (card, 1000);
    EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XCabrelonDeviceGUIComponent->XperformPopupAction ID pressed : 1000"), 1) << log.XgetText();
    EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0);
}

// The units of the device's model in registry order, offline ones marked, the mapped and
// connected one ticked; choosing maps, choosing the ticked one unmaps, and an item that the
// last menu did not offer changes nothing and says so.
TEST_F (XCabrelonDeviceGUIComponentTest, TheMappingSubmenuListsTheModelsUnitsAndMapsAndUnmaps)
{
    auto& device = xaddProcessorOrPanel<XCabrelonDSPDevice> (C_fixedModelID);
    // Registered out of order: the registry files them by ID.
    xaddUnit ({ 0x001C2B000030, "Stage", C_fixedModel, true });
    xaddUnit ({ 0x001C2B000010, "Hall", C_fixedModel, false });
    xaddUnit ({ 0x001C2B000020, "Foyer", C_openModel, true });
    xaddUnit ({ 0x001C2B000040, "Bar", C_fixedModel, true });
    xshowCards();
    auto& card = xcabrelonCard<XCabrelonDSPDeviceGUIComponent> (device);

    const auto submenu = [&]
    {
        StringArray lines;
        for (const auto& row : xprepareMenu (card))
        {
            if (row.path == XLabelText::XgetLabel (246))
                lines.add ("[" + String (row.id) + "] " + row.text + (row.ticked ? " (x)" : ""));
        }
        return lines;
    };

    EXPECT_EQ (submenu(), (StringArray { "[1000001] Hall <" + macTextOf (0x001C2B000010) + "> [OFF]",
                                         "[1000002] Stage <" + macTextOf (0x001C2B000030) + ">",
                                         "[1000003] Bar <" + macTextOf (0x001C2B000040) + ">" }));

    xchoose (card, 1000002);
    EXPECT_EQ ((int64) device.XgetMappedDeviceID(), (int64) 0x001C2B000030);
    EXPECT_TRUE (device.XisDeviceMappedAndConnected());
    EXPECT_TRUE (submenu()[1].endsWith (" (x)"));

    // Another unit replaces the mapping; an offline one can be mapped too.
    xchoose (card, 1000001);
    EXPECT_EQ ((int64) device.XgetMappedDeviceID(), (int64) 0x001C2B000010);
    const auto lines = submenu();
    EXPECT_TRUE (lines[0].endsWith ("[OFF] (x)")) << lines[0];
    EXPECT_FALSE (lines[1].endsWith (" (x)"));

    // The ticked unit unmaps.
    xchoose (card, 1000001);
    EXPECT_FALSE (device.XisDeviceMappedAndConnected());
    EXPECT_EQ (device.XgetMappedDeviceID(), (uint64) 0);

    // Past the list of the last menu: nothing changes.
    xprepareMenu (card);
    XLogCapture log (XLogLevelDebug);
    xchoose (card, 1000004);
    EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XCabrelonDeviceGUIComponent->XperformPopupAction Unable to map device : "), 1)
        << log.XgetText();
    EXPECT_EQ (device.XgetMappedDeviceID(), (uint64) 0);

    // A unit that left after the menu was made keeps its number; choosing it maps nothing.
    xunits().xremoveUnit (0x001C2B000040);
    xchoose (card, 1000003);
    EXPECT_EQ (device.XgetMappedDeviceID(), (uint64) 0);
}

// A unit whose option cards differ from the design's is listed with the warning and can still
// be mapped; mapping shows the card-configuration warning over the pair. A unit whose cards
// match maps without it.
// After the program's end there is no registry: the mapping submenu offers no unit, the design
// menu no import from a unit, and the card makes no registry nobody clears.
TEST_F (XCabrelonDeviceGUIComponentTest, AfterTheEndTheMenuOffersNoUnitAndMakesNoRegistry)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    auto& device = xaddProcessorOrPanel<XCabrelonDSPDevice> (C_fixedModelID);
    xaddUnit ({ 0x001C2B000030, "Stage", C_fixedModel, true });
    xshowCards();
    auto& card = xcabrelonCard<XCabrelonDSPDeviceGUIComponent> (device);

    EXPECT_EXIT (xexitAfterTheRegistryEnd ([&]
    {
        StringArray units;
        bool importFromUnit = false;
        for (const auto& row : xprepareMenu (card))
        {
            if (row.path == xlabel (246))
                units.add (row.xdescribe());
            importFromUnit = importFromUnit || row.id == XCabrelonDeviceGUIComponent::C_itemImportFromDevice;
        }
        return units == StringArray (xlabel (246) + " > " + xlabel (255) + " #1000 [disabled]") && ! importFromUnit
               && card.XgetCandidateDeviceList().isEmpty();
    }), ::testing::ExitedWithCode (0), "");
}

TEST_F (XCabrelonDeviceGUIComponentTest, AUnitWithOtherCardsIsListedWithTheWarningAndMappingWarns)
{
    auto& device = xaddProcessorOrPanel<XTaldorDSPDevice> (C_taldorModelID, { 60, 40, 250, 200 });
    xaddUnit ({ 0x001C2B000051, "Rack A", C_taldorModel, false, true, { { 0, C_analogOutBoardID } } });
    xaddUnit ({ 0x001C2B000052, "Rack B", C_taldorModel, true, true, {} });
    xshowCards();
    auto& card = xcabrelonCard (device);
    ASSERT_EQ (typeid (card), typeid (XCabrelonDeviceGUIComponent));

    const auto rows = xprepareMenu (card);
    ASSERT_NE (xfindRow (rows, 1000001), nullptr);
    EXPECT_EQ (xfindRow (rows, 1000001)->text,
               "Rack A <" + macTextOf (0x001C2B000051) + "> [OFF] " + XLabelText::XgetLabel (675));
    EXPECT_EQ (xfindRow (rows, 1000002)->text, "Rack B <" + macTextOf (0x001C2B000052) + ">");

    auto* warning = XDeviceCardConfigWarningDialog::XgetInstance();
    xchoose (card, 1000002);
    EXPECT_EQ ((int64) device.XgetMappedDeviceID(), (int64) 0x001C2B000052);
    EXPECT_EQ (xwindowOf (*warning), nullptr);

    xchoose (card, 1000001);
    EXPECT_EQ ((int64) device.XgetMappedDeviceID(), (int64) 0x001C2B000051);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return xwindowOf (*warning) != nullptr && xwindowOf (*warning)->isShowing(); }));
    EXPECT_EQ (xwindowOf (*warning)->getName(), XLabelText::XgetLabel (700));
    xscreenshot ("cabrelon-card-warning-dialog");
    // It only informs: no result reaches the card, which keeps the mapping.
    xwindowOf (*warning)->exitModalState (0);
    GuiTestSupport::pumpUntil ([&] { return xwindowOf (*warning) == nullptr; });
    EXPECT_EQ ((int64) device.XgetMappedDeviceID(), (int64) 0x001C2B000051);
}

// The new-preset dialog: the card listens only while its dialog is open, copies only into the
// preset the dialog created, and hears nothing once it is gone.
TEST_F (XCabrelonDeviceGUIComponentTest, OnlyThePresetTheNewPresetDialogCreatedTakesTheValues)
{
    struct Case
    {
        const char* name;
        int created;     // -1 none
        int result;      // 1000: closed by its title-bar button
        bool copied;
    };
    const Case cases[] = {
        { "a new preset", 6, 6, true },
        { "closed by its title-bar button", -1, 1000, false },
        { "cancelled", -1, -1, false },
        { "closed, naming an older preset", -1, 4, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TearDown();
        SetUp();
        dialogs.asked.clear();
        auto& project = xproject();
        project.presetList.addPreset (4, "Night");
        auto& device = xaddProcessorOrPanel<XCabrelonDSPDevice> (C_fixedModelID);
        xaddGain (device);
        auto& shown = xshowCards();
        auto& card = xcabrelonCard (device);
        shown.XguiComponentSingleSelectRequestHandler (&card);

        xchoose (card, XCabrelonDeviceGUIComponent::C_itemNewPreset);
        ASSERT_EQ (dialogs.asked.joinIntoString ("|"), "new preset 70 " + XLabelText::XgetLabel (309));
        ASSERT_EQ (dialogs.presets, &project.presetList);
        ASSERT_NE (xwindowOf (dialogs.dialog), nullptr);
        EXPECT_EQ (xwindowOf (dialogs.dialog)->getName(), XLabelText::XgetLabel (307));
        if (c.created >= 0)
            project.presetList.addPreset ((uint16) c.created, "New");
        ASSERT_TRUE (c.result == 1000 ? dialogs.xdismiss() : dialogs.xend (c.result));
        GuiTestSupport::pumpUntil ([&] { return xwindowOf (dialogs.dialog) == nullptr; });
        GuiTestSupport::pumpMessages (30);
        if (c.created >= 0)
            EXPECT_EQ (device.XhasPresetDefined ((uint16) c.created), c.copied);
        EXPECT_FALSE (device.XhasPresetDefined (4));

        // No longer listening.
        project.presetList.addPreset (7, "Late");
        XModalDialog::XdialogExitCallback (7, 1);
        EXPECT_FALSE (device.XhasPresetDefined (7));
    }

    // Deleted while the dialog is open: the dialog's end reaches no card.
    TearDown();
    SetUp();
    auto& device = xaddProcessorOrPanel<XCabrelonDSPDevice> (C_fixedModelID);
    xaddGain (device);
    xshowCards();
    xchoose (xcabrelonCard (device), XCabrelonDeviceGUIComponent::C_itemNewPreset);
    ASSERT_NE (xwindowOf (dialogs.dialog), nullptr);
    editor.reset();
    xproject().presetList.addPreset (8, "New");
    EXPECT_TRUE (dialogs.xend (8));
    GuiTestSupport::pumpMessages (30);
    EXPECT_FALSE (device.XhasPresetDefined (8));
}

// The processor's card draws the 3rd-party marker (white ring, red dot in the top left corner)
// only in editing mode while the editor highlights it; the other kinds never draw it.
TEST_F (XCabrelonDeviceGUIComponentTest, OnlyTheProcessorsCardMarksItsThirdPartyConfigurations)
{
    struct Case
    {
        const char* name;
        bool processor;
        bool highlighted;
        KorvelGUIOperatingMode mode;
        bool marker;
    };
    const Case cases[] = {
        { "processor, highlighted", true, true, KorvelGUIEditingMode, true },
        { "processor, not highlighted", true, false, KorvelGUIEditingMode, false },
        { "processor, highlighted, run-time", true, true, KorvelGUIRunTimeMode, false },
        { "mini panel, highlighted", false, true, KorvelGUIEditingMode, false },
    };

    auto& processor = xaddProcessorOrPanel<XComponent> (C_fixedModelID, { 60, 40, 250, 150 }, "Hall");
    auto& panel = xaddProcessorOrPanel<XComponent> (C_miniModelID, { 360, 40, 250, 150 }, "Wall");
    xshowCards();
    // The ring's top, as each card shows it without the marker.
    const auto plain = xscreenshot ("cabrelon-card-marker-none");
    const auto ringOf = [this] (const Image& screen, XGUIComponent& card) { return Colour (xpixel (screen, card.getPosition() + Point<int> (6, 2))); };
    const auto dotOf = [this] (const Image& screen, XGUIComponent& card) { return xpixel (screen, card.getPosition() + Point<int> (6, 6)); };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& card = xcabrelonCard (c.processor ? processor : panel);
        card.Xset3rdPartyControlHighlightState (c.highlighted);
        card.XsetGUIOperatingMode (c.mode, true);
        card.repaint();
        GuiTestSupport::pumpMessages (10);
        const auto screen = xscreenshot (String ("cabrelon-card-marker-") + String (c.name).replace (" ", "-").replace (",", ""));
        const auto dot = dotOf (screen, card);
        EXPECT_EQ (dot == 0xFFFF0000u, c.marker) << String::toHexString (dot);
        // The white ring brightens the body where it passes.
        const auto before = ringOf (plain, card), now = ringOf (screen, card);
        EXPECT_EQ (now.getBrightness() > before.getBrightness() + 0.05f, c.marker)
            << before.toDisplayString (true) << " -> " << now.toDisplayString (true);
        card.Xset3rdPartyControlHighlightState (false);
        card.XsetGUIOperatingMode (KorvelGUIEditingMode, true);
    }
}

// In run-time control the card offers nothing of its own; a card over a device that is no
// processor offers no preset or design items, and its preset operations refuse, saying why.
TEST_F (XCabrelonDeviceGUIComponentTest, RunTimeAndPanelsOfferNoProcessorItems)
{
    auto& processor = xaddProcessorOrPanel<XComponent> (C_fixedModelID, { 60, 40, 250, 150 }, "Hall");
    auto& panel = xaddProcessorOrPanel<XComponent> (C_miniModelID, { 360, 40, 250, 150 }, "Wall");
    xshowCards();

    auto& processorCard = xcabrelonCard (processor);
    processorCard.XsetGUIOperatingMode (KorvelGUIRunTimeMode, false);
    bool shown = false;
    EXPECT_TRUE (xprepareMenu (processorCard, &shown).empty());
    EXPECT_TRUE (shown);

    auto& panelCard = xcabrelonCard (panel);
    for (int item : { 50, 51, 53, 54, 55, 204, 401 })
        EXPECT_EQ (xfindRow (xprepareMenu (panelCard), item), nullptr) << item;
    EXPECT_NE (xfindRow (xprepareMenu (panelCard), 41), nullptr);

    XLogCapture log (XLogLevelDebug);
    EXPECT_FALSE (panelCard.XcopyValueToPreset (3));
    EXPECT_FALSE (panelCard.XremovePreset (3));
    EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XCabrelonDeviceGUIComponent::XcopyValueToPreset: Invalid data model"), 1);
    EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XCabrelonDeviceGUIComponent::XremovePreset: Invalid data model"), 1);
}
