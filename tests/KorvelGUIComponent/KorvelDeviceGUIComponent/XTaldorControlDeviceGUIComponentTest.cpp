#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorCardTestSupport.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorControlDeviceGUIComponent.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"

// The Palvet controller's card as the designer meets it in the system view: mapping the
// controller to a unit of its series, associating it with the project's processors, and the
// panel export of a super user.
namespace XTaldorControlDeviceGUIComponentTest
{
    using namespace XTaldorCardTest;
    using Card = XTaldorControlDeviceGUIComponent;

    constexpr int C_firstUnit = 1000001;
    constexpr int C_firstProcessor = 2000001;
    const String C_smallDescription ("Palvet 5\" Controller");
    const String C_largeDescription ("Palvet 8\" Controller");
    const String C_mapping ("Map Physical Device ...");
    const String C_units ("Physical Devices ...");
    const String C_processors ("Associate Palvet design with Taldor DSP Devices ...");

    class XTaldorControlCard : public XTaldorCardFixture
    {
    protected:
        Card& xcardOf (XTaldorControlDevice& controller)    { return XTaldorCardFixture::xcardOf<Card> (controller); }

        // A unit's item text: name, model description, MAC and the offline mark.
        static String xunitText (XPhysicalDevice& unit, const String& description)
        {
            const auto mac = unit.XgetDeviceMac();
            return unit.XgetDeviceName() + " (" + description + ") <" + XUtility::XconvertMacAddressToString (mac->data()) + ">"
                 + (unit.XisDeviceOnline() ? "" : " [OFF]");
        }

        // The menu's rows as text, down to the first of the device card's own items.
        static StringArray xownRows (XGUIComponent& card)
        {
            StringArray lines;
            for (const auto& row : xprepareMenu (card))
            {
                if (row.path.isEmpty() && row.id == XDeviceGUIComponent::C_itemCopy)
                    break;
                lines.add (row.xdescribe());
            }
            return lines;
        }
    };

    //==============================================================================
    TEST_F (XTaldorControlCard, UnitsAndProcessorsStandInNestedSubmenus)
    {
        auto& first = xaddProcessor ("Rack A", { 20, 20, 200, 300 });
        xaddProcessor ("Rack B", { 240, 20, 200, 300 });
        auto& controller = xaddController ("Lobby", { 470, 20, 200, 150 });
        auto& unit = xaddUnit ("Lobby Panel", C_unitModelSmall, 0x21);
        xshowCards();
        auto& card = xcardOf (controller);
        ASSERT_TRUE (xrightClickOpensMenu (card));

        EXPECT_EQ (first.XgetObjectDefinitionDescription(), "Taldor T8 Processor");
        EXPECT_EQ (xownRows (card), (StringArray {
            C_mapping + " >",
            C_mapping + " > " + C_units + " >",
            C_mapping + " > " + C_units + " > " + xunitText (unit, C_smallDescription) + " #1000001",
            C_mapping + " > " + C_processors + " >",
            C_mapping + " > " + C_processors + " > Rack A (Taldor T8 Processor) #2000001",
            C_mapping + " > " + C_processors + " > Rack B (Taldor T8 Processor) #2000002",
            "---" }));

        // Then the device card's four items.
        std::vector<int> base;
        for (const auto& row : xprepareMenu (card))
            if (row.path.isEmpty() && row.id >= 40 && row.id <= 43)
                base.push_back (row.id);
        EXPECT_EQ (base, (std::vector<int> { 41, 40, 42, 43 }));
    }

    // What the menu offers as units and processors are found or not.
    struct XFoundCase
    {
        const char* name;
        bool processors, units;
        std::vector<const char*> rows;      // "%unit" stands for the unit's item text
    };

    void PrintTo (const XFoundCase& found, std::ostream* stream)    { *stream << found.name; }

    class XTaldorControlCardFound : public XTaldorControlCard,
                                   public testing::WithParamInterface<XFoundCase>
    {
    };

    TEST_P (XTaldorControlCardFound, TheMenuPlacesWhatIsFound)
    {
        const auto& param = GetParam();
        if (param.processors)
            xaddProcessor ("Rack A");
        XPhysicalDevice* unit = param.units ? &xaddUnit ("Hall Panel", C_unitModelLarge, 0x30, false) : nullptr;
        auto& controller = xaddController ("Lobby");
        xshowCards();

        StringArray expected;
        for (auto* row : param.rows)
            expected.add (String (row).replace ("%unit", unit != nullptr ? xunitText (*unit, C_largeDescription) : String()));
        EXPECT_EQ (xownRows (xcardOf (controller)), expected);
    }

    INSTANTIATE_TEST_SUITE_P (Cases, XTaldorControlCardFound, testing::Values (
        // Processors without a unit: the association submenu stands in the menu itself.
        XFoundCase { "ProcessorsOnly", true, false,
                     { "Associate Palvet design with Taldor DSP Devices ... >",
                       "Associate Palvet design with Taldor DSP Devices ... > Rack A (Taldor T8 Processor) #2000001", "---" } },
        // An offline unit is listed, marked, and can be chosen.
        XFoundCase { "UnitsOnly", false, true,
                     { "Map Physical Device ... >", "Map Physical Device ... > %unit #1000001", "---" } },
        XFoundCase { "Neither", false, false,
                     { "Map Physical Device ... >", "Map Physical Device ... > No Device Available. #1000 [disabled]", "---" } }),
        [] (const testing::TestParamInfo<XFoundCase>& info) { return std::string (info.param.name); });

    TEST_F (XTaldorControlCard, UnitsOfTheSeriesAreListedModelByModel)
    {
        // The larger model's unit has the lower ID, but its model comes later in the series.
        auto& large = xaddUnit ("Hall Panel", C_unitModelLarge, 0x10);
        auto& small = xaddUnit ("Desk Panel", C_unitModelSmall, 0x40);
        xaddUnit ("Other", "VAWEN", 0x05);
        auto& controller = xaddController ("Lobby");
        xshowCards();

        EXPECT_EQ (xownRows (xcardOf (controller)), (StringArray {
            C_mapping + " >",
            C_mapping + " > " + xunitText (small, C_smallDescription) + " #1000001",
            C_mapping + " > " + xunitText (large, C_largeDescription) + " #1000002",
            "---" }));
    }

    // After the program's end there is no registry: the submenu offers no unit of the series and
    // the card makes no registry nobody clears.
    TEST_F (XTaldorControlCard, AfterTheEndTheSubmenuOffersNoUnitAndMakesNoRegistry)
    {
        GTEST_FLAG_SET (death_test_style, "threadsafe");
        xaddUnit ("Desk Panel", C_unitModelSmall, 0x40);
        auto& controller = xaddController ("Lobby");
        xshowCards();
        auto& card = xcardOf (controller);

        EXPECT_EXIT (xexitAfterTheRegistryEnd ([&]
        {
            return xownRows (card) == StringArray { C_mapping + " >", C_mapping + " > No Device Available. #1000 [disabled]", "---" };
        }), ::testing::ExitedWithCode (0), "");
    }

    //==============================================================================
    TEST_F (XTaldorControlCard, ChoosingAUnitMapsAndChoosingItAgainUnmaps)
    {
        auto& controller = xaddController ("Lobby");
        xaddUnit ("Hall Panel", C_unitModelLarge, 0x10);
        auto& desk = xaddUnit ("Desk Panel", C_unitModelSmall, 0x40);
        xshowCards();
        auto& card = xcardOf (controller);

        xprepareMenu (card);
        xchoose (card, C_firstUnit);
        EXPECT_EQ (controller.XgetMappedDeviceID(), desk.XgetDeviceID());

        const auto rows = xprepareMenu (card);
        EXPECT_TRUE (xfindRow (rows, C_firstUnit)->ticked);
        EXPECT_FALSE (xfindRow (rows, C_firstUnit + 1)->ticked);

        xchoose (card, C_firstUnit);
        EXPECT_EQ (controller.XgetMappedDeviceID(), 0);

        // A position the last menu did not have: the debug line and no change.
        xprepareMenu (card);
        XLogCapture log (XLogLevelDebug);
        xchoose (card, C_firstUnit + 2);
        EXPECT_EQ (controller.XgetMappedDeviceID(), 0);
        EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XTaldorControlDeviceGUIComponent->XperformPopupAction Unable to map device : "), 1);
    }

    TEST_F (XTaldorControlCard, ChoosingAProcessorTogglesTheAssociation)
    {
        xaddProcessor ("Rack A", { 20, 20, 200, 300 });
        auto& second = xaddProcessor ("Rack B", { 240, 20, 200, 300 });
        auto& controller = xaddController ("Lobby", { 470, 20, 200, 150 });
        xshowCards();
        auto& card = xcardOf (controller);

        xprepareMenu (card);
        xchoose (card, C_firstProcessor + 1);
        EXPECT_TRUE (second.XcheckIncludedControlDevice (&controller));
        EXPECT_EQ (second.XgetAssociatedControlDeviceIDList(), (Array<uint16> { controller.XgetComponentID() }));

        const auto rows = xprepareMenu (card);
        EXPECT_FALSE (xfindRow (rows, C_firstProcessor)->ticked);
        EXPECT_TRUE (xfindRow (rows, C_firstProcessor + 1)->ticked);

        xchoose (card, C_firstProcessor + 1);
        EXPECT_FALSE (second.XcheckIncludedControlDevice (&controller));
        xchoose (card, C_firstProcessor + 1);
        EXPECT_TRUE (second.XcheckIncludedControlDevice (&controller));

        // A processor that left the project after the menu was made is not touched; a position
        // past the list neither.
        xprepareMenu (card);
        const auto associated = second.XgetAssociatedControlDeviceIDList();
        // The project keeps what it removed for its undo, and deletes it with itself.
        project->XremoveChild (&second);
        XLogCapture log (XLogLevelDebug);
        xchoose (card, C_firstProcessor + 1);
        xchoose (card, C_firstProcessor + 5);
        EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XTaldorControlDeviceGUIComponent->XperformPopupAction Unable to map device : "), 2);
        EXPECT_EQ (second.XgetAssociatedControlDeviceIDList(), associated);
    }

    TEST_F (XTaldorControlCard, OtherNumbersGoToTheDeviceCard)
    {
        auto& controller = xaddController ("Lobby");
        xshowCards();
        auto& card = xcardOf (controller);
        xprepareMenu (card);

        {
            XLogCapture log (XLogLevelDebug);
            xchoose (card, 1000);
            xchoose (card, 2000000);
            EXPECT_EQ (log.XcountLines (XLogLevelDebug, "XTaldorControlDeviceGUIComponent->XperformPopupAction ID pressed : 1000"), 1);
            EXPECT_EQ (log.XcountErrorLines ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=2000000"), 1);
        }
        EXPECT_EQ (controller.XgetMappedDeviceID(), 0);

        xchoose (card, 40);
        EXPECT_EQ (xcardEditor().requests, StringArray { "delete" });
    }

    //==============================================================================
    TEST_F (XTaldorControlCard, OnlyASuperUserExportsThePanelDesign)
    {
        xaddProcessor ("Rack A");
        auto& controller = xaddController ("Lobby");
        xshowCards();
        auto& card = xcardOf (controller);

        XSystemSetting::XgetInstance()->SUPER_USER = false;
        EXPECT_EQ (xfindRow (xprepareMenu (card), Card::C_itemExportPanel), nullptr);

        // The association block and its separator, then the export item and its separator.
        XSystemSetting::XgetInstance()->SUPER_USER = true;
        EXPECT_EQ (xownRows (card), (StringArray {
            C_processors + " >", C_processors + " > Rack A (Taldor T8 Processor) #2000001", "---",
            "Export Universal Control Panel #61", "---" }));

        // The chooser opens in the browse folder; the file holds the panel design; its folder is
        // remembered.
        const auto home = File::getSpecialLocation (File::userHomeDirectory);
        const auto folder = File::createTempFile ("panel-export");
        ASSERT_TRUE (folder.createDirectory());
        XSystemSetting::XgetInstance()->lastBrowsedFolder = home;
        chooser.answer = folder.getChildFile ("Lobby.xml");
        xchoose (card, Card::C_itemExportPanel);
        EXPECT_EQ (chooser.asked, StringArray { "1|" + XLiteral::XgetString (135) + "|" + home.getFullPathName() + "|*.xml" });
        ASSERT_TRUE (chooser.answer.existsAsFile());
        EXPECT_NE (XModelTest::xparse (chooser.answer.loadFileAsString()), nullptr) << "the export is XML";
        EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, folder);
        EXPECT_EQ (boxes.texts, StringArray { XLiteral::XgetString (137) });
        EXPECT_EQ (boxes.kinds, Array<int> { (int) KorvelMessageBoxInfo });

        // Cancelled: nothing shown, the folder stays.
        boxes.texts.clear();
        boxes.kinds.clear();
        chooser.answer = File();
        xchoose (card, Card::C_itemExportPanel);
        EXPECT_TRUE (boxes.texts.isEmpty());
        EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, folder);

        // A file that cannot be written: the warning, and the folder is remembered all the same.
        const auto missing = folder.getChildFile ("gone");
        chooser.answer = missing.getChildFile ("Lobby.xml");
        xchoose (card, Card::C_itemExportPanel);
        EXPECT_EQ (boxes.texts, StringArray { XLiteral::XgetString (136) });
        EXPECT_EQ (boxes.kinds, Array<int> { (int) KorvelMessageBoxWarning });
        EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, missing);
        EXPECT_FALSE (chooser.answer.exists());
        folder.deleteRecursively();
    }

    TEST_F (XTaldorControlCard, InRunTimeModeTheMenuHoldsOnlyWhatTheDeviceCardAdds)
    {
        xaddProcessor ("Rack A");
        xaddUnit ("Desk Panel", C_unitModelSmall, 0x40);
        auto& controller = xaddController ("Lobby");
        xshowCards();
        auto& card = xcardOf (controller);
        XSystemSetting::XgetInstance()->SUPER_USER = true;

        card.XsetGUIOperatingMode (KorvelGUIRunTimeMode, false);
        for (const auto& row : xprepareMenu (card))
            EXPECT_TRUE (row.separator) << row.xdescribe();
    }
}
