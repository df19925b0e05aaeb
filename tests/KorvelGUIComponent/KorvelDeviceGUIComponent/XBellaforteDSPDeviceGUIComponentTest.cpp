#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XBellaforteDSPDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteDSPDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

/*  The Bellaforte processor card: its mapping submenu lists the registered processors of the
    device's model in the registry's order, and a choice maps or unmaps the device through the
    model. The processor's model is revised to support configuration mapping of the physical
    model "BF-8" (the designer tables' own model does not). */
namespace XBellaforteDSPDeviceGUIComponentTest
{
    using namespace XDeviceCardTest;

    constexpr KorvelObjectID C_processorID = 701500;
    // Registry order is ascending ID.
    constexpr uint64 C_stageID = 0x0000AA000001ull;
    constexpr uint64 C_foyerID = 0x0000AA000002ull;
    constexpr uint64 C_otherModelID = 0x0000AA000003ull;
    const String C_model ("BF-8");

    const String C_stageItem ("Stage <00-00-AA-00-00-01>");
    const String C_foyerItem ("Foyer <00-00-AA-00-00-02> [OFF]");
    const String C_mapMenu ("Map Physical Device ...");

    class XBellaforteDSPDeviceGUIComponentTest : public XDeviceCardFixture
    {
    protected:
        void SetUp() override
        {
            XDeviceCardFixture::SetUp();
            if (IsSkipped())
                return;
            StringPairArray revision;
            revision.set ("CONF_MAP", "TRUE");
            revision.set ("PHYSICAL_MODEL", C_model);
            ASSERT_TRUE (xreviseDeviceDefinition (C_processorID, revision));
        }

        // The two processors of the model (the second offline) and one of another model.
        void xfileUnits()
        {
            ASSERT_NE (xunits().xaddBellaforte (C_foyerID, "Foyer", C_model, false), nullptr);
            ASSERT_NE (xunits().xaddBellaforte (C_otherModelID, "Hall", "BF-16"), nullptr);
            ASSERT_NE (xunits().xaddBellaforte (C_stageID, "Stage", C_model), nullptr);
        }

        XBellaforteDSPDevice& xprocessor()
        {
            return xaddDevice<XBellaforteDSPDevice> (C_processorID, { 100, 100, 180, 160 }, "Main DSP");
        }

        static StringArray xmenuOf (XGUIComponent& card)
        {
            PopupMenu menu;
            EXPECT_TRUE (card.XpreparePopup (&menu));
            return xdescribeMenu (menu);
        }

        static StringArray xwithEditItems (StringArray rows)
        {
            rows.addArray (StringArray ({ "Copy #41", "Delete #40", "---", "Move to Top #42", "Move to Back #43" }));
            return rows;
        }
    };

    // The submenu lists the processors of the model only, in the registry's order, named with
    // their MAC address and " [OFF]" while offline; with none, the disabled placeholder.
    TEST_F (XBellaforteDSPDeviceGUIComponentTest, TheMappingSubmenuListsTheProcessorsOfTheModel)
    {
        auto& device = xprocessor();
        xshowCards();
        auto* card = xcard<XBellaforteDSPDeviceGUIComponent> (device);
        ASSERT_NE (card, nullptr);

        xunits();
        EXPECT_EQ (xmenuOf (*card), xwithEditItems ({ C_mapMenu + " >", C_mapMenu + " > No Device Available. #1000 [disabled]", "---" }));
        EXPECT_TRUE (card->XgetCandidateDeviceList().isEmpty());

        xfileUnits();
        EXPECT_TRUE (xrightClickOpensMenu (*card));
        EXPECT_EQ (xmenuOf (*card), xwithEditItems ({ C_mapMenu + " >", C_mapMenu + " > " + C_stageItem + " #1000001",
                                                      C_mapMenu + " > " + C_foyerItem + " #1000002", "---" }));
        EXPECT_EQ (card->XgetCandidateDeviceList(), Array<int64> ((int64) C_stageID, (int64) C_foyerID));
        EXPECT_EQ (card->XgetCandidateFlagList(), Array<bool> (true, true));

        // Nothing of it in run-time control mode, or for a model without configuration mapping.
        card->XsetGUIOperatingMode (KorvelGUIRunTimeMode, true);
        EXPECT_TRUE (xmenuOf (*card).isEmpty());
        card->XsetGUIOperatingMode (KorvelGUIEditingMode, true);
        XBellaforteDSPDeviceGUIComponent plain (nullptr);
        plain.XobjectInitialize();
        EXPECT_EQ (xmenuOf (plain), xwithEditItems ({}));
    }

    // After the program's end there is no registry: the submenu offers no processor and the card
    // makes no registry nobody clears.
    TEST_F (XBellaforteDSPDeviceGUIComponentTest, AfterTheEndTheSubmenuOffersNoProcessorAndMakesNoRegistry)
    {
        GTEST_FLAG_SET (death_test_style, "threadsafe");
        auto& device = xprocessor();
        xshowCards();
        auto* card = xcard<XBellaforteDSPDeviceGUIComponent> (device);
        ASSERT_NE (card, nullptr);
        xfileUnits();

        EXPECT_EXIT (xexitAfterTheRegistryEnd ([&]
        {
            return xmenuOf (*card) == xwithEditItems ({ C_mapMenu + " >", C_mapMenu + " > No Device Available. #1000 [disabled]", "---" })
                   && card->XgetCandidateDeviceList().isEmpty();
        }), ::testing::ExitedWithCode (0), "");
    }

    // Choosing a processor maps the device to it; choosing the ticked one unmaps it; a device
    // whose mapped processor is not there (mapped, not connected) is not ticked and maps again.
    TEST_F (XBellaforteDSPDeviceGUIComponentTest, AChoiceMapsTheTickedOneUnmapsAndAStaleMappingMapsAgain)
    {
        // The device remembers the stage processor, which the registry does not know yet.
        auto& device = xloadDevice<XBellaforteDSPDevice> (
            "<BELLAFORTE_DSP_DEVICE DEF_ID=\"701500\" NAME=\"Main DSP\" MAPPED_DEVICE_ID=\"" + String ((int64) C_stageID) + "\"/>",
            { 100, 100, 180, 160 });
        xunits();
        xfileUnits();
        ASSERT_EQ ((int64) device.XgetMappedDeviceID(), (int64) C_stageID);
        ASSERT_FALSE (device.XisDeviceMappedAndConnected());
        xshowCards();
        auto* card = xcard<XBellaforteDSPDeviceGUIComponent> (device);
        ASSERT_NE (card, nullptr);

        // A mapping whose unit object is not there counts as none: "Not Mapped" in brown on the
        // mappable body.
        {
            const auto screen = xscreenshot ("bellaforte-card-mapped-not-connected");
            const int h = card->getHeight();
            xexpectLine (screen, *card, h - 11, h, XDeviceGUIComponent::C_unmappedLineColour, "Mac : Not Mapped", "not connected");
            xexpectBody (screen, *card, XGUIConnectivityComponent::XcolourWithAlpha (XGUIConstant::C_deviceMappableBaseColour, 0.6f),
                         "not connected");
        }

        struct Step
        {
            const char* what;
            int item;
            int64 mappedAfter;
            bool connectedAfter;
            const char* stageRow;       // the stage processor's row in the menu built before the choice
        };
        const Step steps[] = {
            { "mapped but not connected: the stage is not ticked and maps again", 1000001, (int64) C_stageID, true, " #1000001" },
            { "the ticked stage unmaps", 1000001, 0, false, " #1000001 [ticked]" },
            { "the offline foyer maps", 1000002, (int64) C_foyerID, true, " #1000001" },
            { "the stage replaces the foyer", 1000001, (int64) C_stageID, true, " #1000001" },
        };
        for (const auto& step : steps)
        {
            const auto rows = xmenuOf (*card);
            EXPECT_TRUE (rows.contains (C_mapMenu + " > " + C_stageItem + step.stageRow)) << step.what << "\n" << rows.joinIntoString ("\n");
            xchoose (*card, step.item);
            EXPECT_EQ ((int64) device.XgetMappedDeviceID(), step.mappedAfter) << step.what;
            EXPECT_EQ (device.XisDeviceMappedAndConnected(), step.connectedAfter) << step.what;
            EXPECT_TRUE (device.XisModified()) << step.what;
        }

        // The card shows the mapping at its next paint: the stage's MAC in grey.
        const auto screen = xscreenshot ("bellaforte-card-mapped");
        const int h = card->getHeight();
        xexpectLine (screen, *card, h - 11, h, XDeviceGUIComponent::C_mappedLineColour, "Mac : " + macTextOf (C_stageID), "mapped");
    }

    // Numbers that name no candidate of the last menu, and the placeholder, change nothing.
    TEST_F (XBellaforteDSPDeviceGUIComponentTest, StaleNumbersAndThePlaceholderOnlyLog)
    {
        auto& device = xprocessor();
        xunits();
        xfileUnits();
        xshowCards();
        auto* card = xcard<XBellaforteDSPDeviceGUIComponent> (device);
        ASSERT_NE (card, nullptr);
        xmenuOf (*card);

        struct Case { int item; const char* line; };
        const Case cases[] = {
            { 1001, "XBellaforteDSPDeviceGUIComponent->XperformPopupAction Unable to map device : " },
            { 500000, "XBellaforteDSPDeviceGUIComponent->XperformPopupAction Unable to map device : " },
            { 1000000, "XBellaforteDSPDeviceGUIComponent->XperformPopupAction Unable to map device : " },
            { 1000003, "XBellaforteDSPDeviceGUIComponent->XperformPopupAction Unable to map device : " },
            { 1000, "XBellaforteDSPDeviceGUIComponent->XperformPopupAction ID pressed : 1000" },
        };
        for (const auto& c : cases)
        {
            XLogCapture log (XLogLevelDebug);
            xcardEditor().requests.clear();
            xchoose (*card, c.item);
            EXPECT_EQ (log.XcountLines (XLogLevelDebug, c.line), 1) << c.item;
            EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0) << c.item;
            EXPECT_EQ ((int64) device.XgetMappedDeviceID(), 0) << c.item;
            EXPECT_FALSE (device.XisModified()) << c.item;
            EXPECT_TRUE (xcardEditor().requests.isEmpty()) << c.item;
        }

        // Numbers below 1000 are the device card's.
        xchoose (*card, 41);
        EXPECT_EQ (xcardEditor().requests, StringArray ("copy"));
    }

    // A device without a physical model lists nothing, even where the registry holds entries
    // whose model is empty as well.
    TEST_F (XBellaforteDSPDeviceGUIComponentTest, ADeviceWithoutAPhysicalModelListsNoEntries)
    {
        StringPairArray revision;
        revision.set ("CONF_MAP", "TRUE");
        revision.set ("PHYSICAL_MODEL", "");
        ASSERT_TRUE (xreviseDeviceDefinition (C_processorID, revision));
        auto& device = xprocessor();
        ASSERT_TRUE (device.XisSupportConfigMapping());
        ASSERT_EQ (device.XgetDevicePhysicalModelName(), String());
        ASSERT_NE (xunits().xaddBellaforte (C_stageID, "Nameless", ""), nullptr);
        xshowCards();
        auto* card = xcard<XBellaforteDSPDeviceGUIComponent> (device);
        ASSERT_NE (card, nullptr);
        EXPECT_EQ (xmenuOf (*card), xwithEditItems ({ C_mapMenu + " >", C_mapMenu + " > No Device Available. #1000 [disabled]", "---" }));
        EXPECT_TRUE (card->XgetCandidateDeviceList().isEmpty());
    }
}
