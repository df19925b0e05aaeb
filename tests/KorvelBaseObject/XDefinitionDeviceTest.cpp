/*
 * Tests device definitions and the links they make to other entries of the library catalogue. The
 * fixture first loads two device models from a stand-alone table, then files IO boards and a
 * processor by hand; devices loaded in the tests find their model by boot ID and their boards and
 * processor by name. The cases cover links that are found, links that are not and the fallback
 * values and log lines that follow. The catalogue is a singleton, so it is filled before each
 * fixture test and cleaned after it.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelID/XLogCapture.h"

using namespace XDefinitionTest;

namespace
{
    template <class Definition>
    std::unique_ptr<Definition> xload (const String& text)
    {
        auto definition = std::make_unique<Definition>();
        // The returned ID is not checked, so a refused row still yields an object.
        definition->XloadXML (xparse (text).get());
        return definition;
    }

    // Files a definition read from `text` in a library of the catalogue.
    template <class Definition>
    Definition* xfile (int libraryType, const String& text)
    {
        // No test deletes this object: it is handed to the library, and the libraries are cleaned
        // in TearDown. The returned pointer should not be used after that.
        auto* definition = new Definition();
        // The ID that the load returns is also the key, so an entry cannot be filed under a number
        // other than its own.
        const unsigned int id = definition->XloadXML (xparse (text).get());
        EXPECT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (libraryType, id, definition)) << text;
        return definition;
    }

    // The boot IDs 0x4001 and 0x5021 are what the devices below use to find these models. Only the
    // second model maps boards, for types 1 and 18.
    const String C_models ("<DEFINITION ID=\"245010\" NAME=\"GENERIC_DANTE_MODEL\" BOOT_ID=\"0x4001\" CPU_FW=\"1_0_0\" ANALOG_FW=\"255:255\""
                           " PROXY_ID=\"300006\" NV_GUI=\"400006\"/>"
                           "<DEFINITION ID=\"243050\" NAME=\"TALDOR_DSP_MODEL\" BOOT_ID=\"0x5021\" PROXY_ID=\"300007\" NV_GUI=\"400007\""
                           " IO_BOARD_T_1=\"600117\" IO_BOARD_T_18=\"600139\"/>");

    // Device models filed by boot ID (which only the table loader does), IO boards A (every
    // rate), C (96 kHz), D (48 kHz) and two Dante boards, and a processor, in the catalogue for
    // the duration of a test.
    struct XDefinitionCatalogueTest : public ::testing::Test
    {
        void SetUp() override
        {
            XResourceScope resources;
            // The table has to be in place before XinitLibraries runs, as that call reads it. The
            // boards and the processor are filed afterwards.
            resources.Xadd ("KorvelDeviceModelComponentConf_xml", xtable (C_models));
            {
                // Takes in whatever the initialisation logs; the text is not looked at.
                XLogCapture quiet;
                XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeDeviceModel);
            }

            // Without SUPPORT_RATE a board fits every rate class. The others fit one class: the
            // value 0 goes with class 0 and 1 with class 1.
            xfile<XIOBoardDefinition> (KorvelDefintionLibraryIOBoard, "<DEFINITION ID=\"600117\" NAME=\"A\" DESC=\"Card A\"/>");
            xfile<XIOBoardDefinition> (KorvelDefintionLibraryIOBoard, "<DEFINITION ID=\"600118\" NAME=\"C\" DESC=\"Card C\" SUPPORT_RATE=\"1\"/>");
            xfile<XIOBoardDefinition> (KorvelDefintionLibraryIOBoard, "<DEFINITION ID=\"600119\" NAME=\"D\" DESC=\"Card D\" SUPPORT_RATE=\"0\"/>");
            xfile<XIOBoardDefinition> (KorvelDefintionLibraryIOBoard, "<DEFINITION ID=\"600131\" NAME=\"DANTE_96\" DESC=\"Dante 96\" SUPPORT_RATE=\"1\"/>");
            xfile<XIOBoardDefinition> (KorvelDefintionLibraryIOBoard, "<DEFINITION ID=\"600132\" NAME=\"DANTE_48\" DESC=\"Dante 48\" SUPPORT_RATE=\"0\"/>");
            // Devices refer to this entry by its name, CABRELON_469, and not by its ID. The
            // MAX_MEM figures are all different, so a value that lands at the wrong index shows
            // up.
            xfile<XDeviceProcessorDefinition> (KorvelDefintionLibraryProcessor,
                "<DEFINITION ID=\"610000\" NAME=\"CABRELON_469\" NUM_OF_DSP_CORE=\"2\" MAX_MIPS=\"900\" MAX_MEM=\"1 2 3 4 5 6 7\""
                " MAX_AUDIO_IO=\"32\" HW_MOD_ID=\"7\" SAMPLE_RATES=\"0 1\"/>");
        }

        // The catalogue outlives the fixture, so entries left in it would be found by later tests.
        void TearDown() override    { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }
    };
}
//==============================================================================
TEST (XDefinitionDeviceModel, ReadsBootIDVersionsModelNamesAndBoards)
{
    struct Boot { const char* text; uint16 id; };
    // The text is read as hexadecimal with or without 0x and cut to 16 bits, so 0x13021 becomes
    // 0x3021. The value 0x5020 is 5 * 4096 + 32 = 20512, and an empty text gives 0.
    for (const auto& c : { Boot { "0x3021", 0x3021 }, Boot { "3021", 0x3021 }, Boot { "0x13021", 0x3021 }, Boot { "0x5020", 20512 },
                           Boot { "", 0 } })
        EXPECT_EQ (xload<XDeviceModelDefinition> ("<DEFINITION ID=\"1\" BOOT_ID=\"" + String (c.text) + "\"/>")->XgetModelBootID(), c.id) << c.text;

    const auto model = xload<XDeviceModelDefinition> (
        "<DEFINITION ID=\"243021\" NAME=\"PALVET\" DESC=\"Palvet Control\" BOOT_ID=\"0x3021\" CPU_FW=\"4_5_0\" ANALOG_FW=\"255:255\""
        " PANEL_FW=\"255:255\" PROXY_ID=\"\" NV_GUI=\"400005\" T_1=\"PALVET50\" T_3=\"PALVET80\" IO_BOARD_T_1=\"600117\""
        " IO_BOARD_T_22=\"600140\" IO_BOARD_T_23=\"600141\"/>");
    // An attribute that is present but empty reads as 0.
    EXPECT_EQ (model->XgetProxyObjectID(), 0);
    EXPECT_EQ (model->XgetNetworkViewObjectID(), 400005);
    EXPECT_EQ (model->XgetExpectedCPUFWVersion(), String ("4_5_0"));
    EXPECT_EQ (model->XgetExpectedFrontPanelFWVersion(), String ("255:255"));
    // T_2 is absent and the list closes the gap: PALVET80 comes from T_3 but sits at index 1, so a
    // position in the list is not the type number.
    EXPECT_EQ (model->XgetModelTypeList(), StringArray ({ "PALVET50", "PALVET80" }));

    struct Board { int type; int id; };
    // Types 1 and 22 are the ends of the range that is read. The row does have an entry for 23,
    // but it is ignored, and numbers outside the range give 0 and must not index past the table.
    for (const auto& c : { Board { 0, 0 }, Board { 1, 600117 }, Board { 22, 600140 }, Board { 23, 0 }, Board { -1, 0 }, Board { 1000000, 0 } })
        EXPECT_EQ (model->XgetBoardObjectIDFromType (c.type), c.id) << c.type;

    // Boot ID, firmware versions, object IDs and boards are read but not written; a model writes
    // just the root and maker attributes.
    EXPECT_EQ (xcaptureWrite ([&] (FileOutputStream* s) { return model->XupdateXML (s); }),
               String (" ID=\"243021\" NAME=\"PALVET\" DESC=\"Palvet Control\" CAT1=\"\" CAT2=\"\" MANUFACTURER=\"\" OEM=\"\" REGION=\"\""));
}

//==============================================================================
TEST_F (XDefinitionCatalogueTest, SlotChoicesFollowTheBoardsAndTheirRates)
{
    // SLOT_TYPE holds for every configurable slot, and its double space makes an empty token on
    // purpose. SLOT_TYPE_0 adds two more tokens for slot 0 alone. IOCARD_2 and IOCARD_3 fix their
    // slots, so SLOT_TYPE_2 has no effect.
    const auto device = xload<XCardBasedDeviceDefinition> (
        "<DEFINITION ID=\"701018\" NAME=\"DSP16\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"16\" SLOT_TYPE=\"A  B\""
        " SLOT_TYPE_0=\"C D\" IOCARD_2=\"A\" IOCARD_3=\"NOT_A_BOARD\" SLOT_TYPE_2=\"C\"/>");

    EXPECT_EQ (device->XgetDeviceMaxIOSlots(), 16);
    EXPECT_TRUE (device->XisIOCardConfigurable());

    // Tokens: A, (empty), B (no such board); then C, D: their IDs count every token.
    struct Case { int slot; int rateClass; StringArray names; Array<int> ids; StringArray descriptions; };
    // ID 1 is the empty choice and the tokens count on from 2: A is 2, the empty token 3, B 4, C 5
    // and D 6. Filtering by rate drops entries but does not renumber them, so class 0 in slot 0
    // gives 1, 2, 6. Slot 23 still has choices although IOCARD_MAX is 16; the lists end at the 24
    // slots that a device can describe. A fixed card that is no known board keeps its name and is
    // described as None.
    const Case cases[] = {
        { 0, 0, { "", "A", "D" }, { 1, 2, 6 }, { "None", "Card A", "Card D" } },
        { 0, 1, { "", "A", "C" }, { 1, 2, 5 }, { "None", "Card A", "Card C" } },
        { 0, 2, { "", "A" }, { 1, 2 }, { "None", "Card A" } },
        { 0, 5, { "", "A", "D" }, { 1, 2, 6 }, { "None", "Card A", "Card D" } },   // a class above 2 is class 0
        { 1, 1, { "", "A" }, { 1, 2 }, { "None", "Card A" } },
        { 2, 1, { "A" }, { 1 }, { "Card A" } },                                  // a fixed card, whatever its rate
        { 3, 0, { "NOT_A_BOARD" }, { 1 }, { "None" } },
        { 23, 2, { "", "A" }, { 1, 2 }, { "None", "Card A" } },
        { 24, 0, {}, {}, {} },
        { -1, 0, {}, {}, {} },
    };
    for (const auto& c : cases)
    {
        // The three lists run in parallel, so an entry at one position describes the same choice
        // in each.
        EXPECT_EQ (device->XgetPossibleSlotCardName (c.slot, c.rateClass), c.names) << c.slot << "/" << c.rateClass;
        EXPECT_EQ (device->XgetPosslbleSlotCardIndex (c.slot, c.rateClass), c.ids) << c.slot << "/" << c.rateClass;
        EXPECT_EQ (device->XgetPossibleSlotCardDesc (c.slot, c.rateClass), c.descriptions) << c.slot << "/" << c.rateClass;
    }

    EXPECT_EQ (device->XgetIOCardTypeName (2), String ("A"));
    EXPECT_EQ (device->XgetSlotAvailableIOCardTypeName (2), String());    // not read for a fixed slot
    EXPECT_EQ (device->XgetSlotAvailableIOCardTypeName (0), String ("C D"));
    EXPECT_EQ (device->XgetIOCardTypeName (24), String());
}

TEST_F (XDefinitionCatalogueTest, SlotCountsAboveTwentyFourAreBroughtInside)
{
    // The level has to let warnings through, as the test looks for them in the captured log.
    XLogLevelScope warnings (XLogLevelWarning);
    struct Case { const char* max; int slots; bool logged; };
    // A count of 30 comes down to 24 and -3 goes up to 0, both with a warning. An empty count is
    // simply 0 and is not logged.
    for (const auto& c : { Case { "16", 16, false }, Case { "24", 24, false }, Case { "30", 24, true }, Case { "-3", 0, true },
                           Case { "", 0, false } })
    {
        XLogCapture log;
        const auto device = xload<XCardBasedDeviceDefinition> ("<DEFINITION ID=\"7\" IOCARD_MAX=\"" + String (c.max) + "\"/>");
        EXPECT_EQ (device->XgetDeviceMaxIOSlots(), c.slots) << c.max;
        EXPECT_EQ (log.XgetText().contains ("IOCARD_MAX"), c.logged) << c.max;
    }
}

TEST_F (XDefinitionCatalogueTest, DanteOptionDefaultsFixedConfigurationAndDriverBinding)
{
    // The two lists name the boards in opposite orders, which shows that the default is chosen by
    // the board's rate and not by its position.
    const auto dante = xload<XCardBasedDeviceDefinition> (
        "<DEFINITION ID=\"701018\" DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"DANTE_48 DANTE_96\" DANTE_DEFAULT_TYPE=\"DANTE_96 DANTE_48\""
        " IOCARD_HARDCODE=\"600117 999999\" CONF_MAP=\"true\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"1\" DANTE=\"TRUE\"/>");
    EXPECT_EQ (dante->XgetDanteDefaultCardName (0), String ("DANTE_48"));
    EXPECT_EQ (dante->XgetDanteDefaultCardName (1), String ("DANTE_96"));
    // Neither board supports class 2, so there is no default.
    EXPECT_EQ (dante->XgetDanteDefaultCardName (2), String());
    EXPECT_EQ (dante->XgetPossibleDanteOptionName (1), StringArray ({ "", "DANTE_96" }));
    // This array holds the two values 1 and 3, not one value repeated. DANTE_48 has ID 2 and is
    // filtered out for class 1, while DANTE_96 keeps its 3.
    EXPECT_EQ (dante->XgetPossibleDanteOptionIndex (1), Array<int> (1, 3));
    EXPECT_EQ (dante->XgetPossibleDanteOptionDesc (0), StringArray ({ "None", "Dante 48" }));
    EXPECT_TRUE (dante->XisHardcodeCardConfig());
    // 999999 is no board in the catalogue but stays in the list: the fixed configuration is read
    // without looking its IDs up.
    EXPECT_EQ (dante->XgetHardcodeCardConfig(), Array<int> (600117, 999999));
    // CONF_MAP is lower case in the row and so counts as off.
    EXPECT_FALSE (dante->XisSupportConfigMapping());
    EXPECT_TRUE (dante->XisSupportControlMapping());
    // The row has no CTL_PCOL, so the protocol ID takes this default.
    EXPECT_EQ (dante->XgetControlProtocolID(), 9999999);

    dante->XupdateDefinitionForLuaDriverSave();
    EXPECT_TRUE (dante->XisSupportConfigMapping());     // follows the Dante flag

    // Without DANTE_OPTION_AVAILABLE the list in DANTE_TYPE gives no choices, not even the empty
    // one, and an empty IOCARD_HARDCODE means no fixed configuration.
    const auto noOption = xload<XCardBasedDeviceDefinition> ("<DEFINITION ID=\"2\" DANTE_TYPE=\"DANTE_48\" IOCARD_HARDCODE=\"\"/>");
    EXPECT_TRUE (noOption->XgetPossibleDanteOptionName (0).isEmpty());
    EXPECT_FALSE (noOption->XisHardcodeCardConfig());
    EXPECT_TRUE (noOption->XgetHardcodeCardConfig().isEmpty());

    // Reading again replaces the lists rather than adding to them.
    auto reread = xload<XCardBasedDeviceDefinition> ("<DEFINITION ID=\"3\" SLOT_TYPE=\"A\" DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"DANTE_48\"/>");
    reread->XloadXML (xparse ("<DEFINITION ID=\"3\" SLOT_TYPE=\"A\" DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"DANTE_48\"/>").get());
    // Two entries are the empty choice and one board; a second load that appended would make it
    // three.
    EXPECT_EQ (reread->XgetPossibleSlotCardName (4, 0).size(), 2);
    EXPECT_EQ (reread->XgetPossibleDanteOptionName (0).size(), 2);

    XCardBasedDeviceDefinition clone;
    // The clone must carry the lists as well as the flags.
    dante->XcloneObject (&clone);
    EXPECT_EQ (clone.XgetDanteDefaultCardName (1), String ("DANTE_96"));
    EXPECT_EQ (clone.XgetHardcodeCardConfig(), Array<int> (600117, 999999));
    EXPECT_TRUE (clone.XisDante());
}

TEST_F (XDefinitionCatalogueTest, WritesTheBindingAndPreparesANewLuaDriver)
{
    const auto device = xload<XCardBasedDeviceDefinition> ("<DEFINITION ID=\"4500001\" NAME=\"Drv\" BOOT_ID=\"12345\" MASTER_IO_CARD=\"M&amp;1\"/>");
    // The text 12345 is read as hexadecimal and cut to 16 bits, which leaves 0x2345; it is written
    // back with its 0x prefix.
    EXPECT_EQ (device->XgetBootID(), 0x2345);
    // CTL_MAP is absent while it is off, whereas the driver type and protocol ID are written even
    // at their defaults.
    EXPECT_EQ (xcaptureWrite ([&] (FileOutputStream* s) { return device->XupdateXML (s); }),
               String (" ID=\"4500001\" NAME=\"Drv\" DESC=\"\" CAT1=\"\" CAT2=\"\" MANUFACTURER=\"\" OEM=\"\" REGION=\"\""
                       " MASTER_IO_CARD=\"M&amp;1\" BOOT_ID=\"0x2345\" CTL_DRIVER_TYPE=\"0\" CTL_PCOL=\"9999999\""));

    // The object keeps its ID and name but gets a new master card, boot ID and maker. Control
    // mapping is switched on, and the protocol ID becomes the device's own ID, 4500001.
    device->XinitDefinitionForLuaDriver();
    EXPECT_EQ (xcaptureWrite ([&] (FileOutputStream* s) { return device->XupdateXML (s); }),
               String (" ID=\"4500001\" NAME=\"Drv\" DESC=\"\" CAT1=\"Custom Defined\" CAT2=\"Others\" MANUFACTURER=\"User Defined\""
                       " OEM=\"\" REGION=\"\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" BOOT_ID=\"0x4001\" CTL_MAP=\"TRUE\""
                       " CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"4500001\""));
}

//==============================================================================
TEST_F (XDefinitionCatalogueTest, TaldorDevicesLinkTheirModelAndProcessor)
{
    XLogLevelScope warnings (XLogLevelWarning);
    XLogCapture log;

    // Boot ID 0x4001 leads to GENERIC_DANTE_MODEL and the processor name to CABRELON_469. The
    // values checked below that the row does not hold come from these two.
    const auto linked = xload<XTaldorDeviceDefinition> ("<DEFINITION ID=\"1003300\" NAME=\"GENERIC_PJLINK\" BOOT_ID=\"0x4001\""
                                                        " PROCESSOR=\"CABRELON_469\" CTL_MAP=\"TRUE\" CTL_PCOL=\"2000017\"/>");
    EXPECT_EQ (linked->XgetDeviceProxyObjectID(), 300006);
    EXPECT_EQ (linked->XgetDeviceNetworkViewObjectID(), 400006);
    // The minimum versions are the model's CPU_FW and ANALOG_FW.
    EXPECT_EQ (linked->XgetMinimumFWVersion(), String ("1_0_0"));
    EXPECT_EQ (linked->XgetMinimumMainBoardFWVersion(), String ("255:255"));
    EXPECT_EQ (linked->XgetControlProtocolID(), 2000017);
    EXPECT_EQ (linked->XgetDeviceNumberOfDSPCore(), 2u);
    EXPECT_EQ (linked->XgetDeviceMIPs(), 900u);
    // MAX_MEM has seven figures, so index 6 is the last and holds 7.
    EXPECT_EQ (linked->XgetDeviceMemory()[6], 7u);
    EXPECT_EQ (linked->XgetMaxAudioIO(), 32);
    EXPECT_EQ (linked->XgetHWModuleID(), 7);
    EXPECT_EQ (linked->XgetSupportedSamplingRate().size(), 2);
    // Both links were found, so nothing may be logged.
    EXPECT_TRUE (log.XgetText().isEmpty());

    XLogCapture unlinkedLog;
    const auto boards = xload<XTaldorDeviceDefinition> ("<DEFINITION ID=\"701018\" BOOT_ID=\"0x5021\" PROCESSOR=\"CABRELON_469\"/>");
    EXPECT_EQ (boards->XgetBoardObjectIDFromType (1), 600117);
    EXPECT_EQ (boards->XgetBoardObjectIDFromType (18), 600139);
    // The device is linked, but its model has no board for this type, which gives 0.
    EXPECT_EQ (boards->XgetBoardObjectIDFromType (19), 0);
    EXPECT_EQ (boards->XgetBoardObjectIDFromType (24), 0);     // a type no table maps

    const auto unlinked = xload<XTaldorDeviceDefinition> ("<DEFINITION ID=\"700001\" BOOT_ID=\"0x7777\"/>");
    EXPECT_EQ (unlinked->XgetDeviceProxyObjectID(), 0);
    // With no model the network view falls back to a fixed object, while the proxy above falls
    // back to 0.
    EXPECT_EQ (unlinked->XgetDeviceNetworkViewObjectID(), 410000);
    EXPECT_EQ (unlinked->XgetMinimumFWVersion(), String());
    // This value tells a device without a model apart from a linked one whose model has no such
    // board, where the answer is 0.
    for (int type : { 0, 1, 22, 99 })
        EXPECT_EQ (unlinked->XgetBoardObjectIDFromType (type), 9999999);
    // A row without PROCESSOR gets this name, which leads to no processor. The device then reports
    // one DSP core but zero for its other resources.
    EXPECT_EQ (unlinked->XgetProcessorName(), String ("NO_PROCESSOR"));
    EXPECT_EQ (unlinked->XgetDeviceNumberOfDSPCore(), 1u);
    EXPECT_EQ (unlinked->XgetDeviceMIPs(), 0u);
    EXPECT_EQ (unlinked->XgetDeviceMemory()[0], 0u);
    EXPECT_EQ (unlinked->XgetMaxNetworkIO(), 0);
    EXPECT_TRUE (unlinked->XgetSupportedSamplingRate().isEmpty());

    const String text = unlinkedLog.XgetText();
    // The boot ID is logged in decimal: 0x7777 is 30583.
    EXPECT_EQ (xcountLines (text, "XTaldorDeviceDefinition->XloadXML: cannot locate BootID for device= 700001 ID=30583"), 1);
    EXPECT_EQ (xcountLines (text, "XTaldorDeviceDefinition->XloadXML: cannot locate Device Processor for device. Processor=NO_PROCESSOR"), 1);

    // A processor name that names something else empties the link.
    XLogCapture second;
    // The name does exist in the catalogue, but it belongs to a device model. The look-up has to
    // check the kind of what it finds, or a model would be used as a processor.
    const auto wrongKind = xload<XTaldorDeviceDefinition> ("<DEFINITION ID=\"700002\" PROCESSOR=\"TALDOR_DSP_MODEL\"/>");
    EXPECT_EQ (wrongKind->XgetProcessorDefinition(), nullptr);
    EXPECT_EQ (xcountLines (second.XgetText(), "Processor=TALDOR_DSP_MODEL"), 1);
}

TEST_F (XDefinitionCatalogueTest, TaldorDeviceCountsFlagsAndSeries)
{
    XLogCapture quiet;
    auto device = xload<XTaldorDeviceDefinition> (
        "<DEFINITION ID=\"701012\" NAME=\"PALVET\" SERIES_MODEL=\"PALVET50 PALVET55 PALVET80 PALVETAPP TALDOR_CONTROL\""
        " NUM_NET_IN=\"70000\" NUM_IN=\"32\" MAX_PHANTOM=\"8\" HW_PANEL_NAME=\"Cabrelon_16DHW\" FWTYPE=\"Taldor_xfw\""
        " FIXED_MODS=\"TRUE \" CHECK_TOUCH=\"TRUE\" EXPORT_DSG=\"TRUE\" SCHEDULER=\"TRUE\" TALDOR_CTL=\"TRUE\" DSP_D_TYPE=\"1\""
        " EXCLUDE_PROJECT_TYPE=\"(Cabrelon)(Taldor)\" DEVICE_CHILD_DRAG_TYPE=\"KorvelControlNoneItem\" EMOTE_RST=\"TRUE\"/>");

    EXPECT_EQ (device->XgetSeriesModels().size(), 5);
    // The count is kept in 16 bits, so 70000 wraps to 70000 - 65536 = 4464 without an error.
    EXPECT_EQ (device->XgetNumNetworkIn(), 4464);
    EXPECT_EQ (device->XgetNumIn(), 32);
    EXPECT_EQ (device->XgetMaxPhantom(), 8);
    EXPECT_EQ (device->XgetHWPanelName(), String ("Cabrelon_16DHW"));
    EXPECT_EQ (device->XgetFWType(), 4);
    // The trailing space in the row is enough to make the flag false, as the text is not trimmed.
    EXPECT_FALSE (device->XisFixedModules());
    EXPECT_TRUE (device->XisOnlineCheckTouchPanel());
    EXPECT_TRUE (device->XisSupportImportDesign());
    EXPECT_FALSE (device->XisSupportExportDesign());
    EXPECT_TRUE (device->XisSupportScheduler());
    EXPECT_TRUE (device->XisSupportTaldorControlElement());
    EXPECT_FALSE (device->XisSupportRemoteReset());
    EXPECT_EQ (device->XgetKorvelDSPDeviceType(), 1);
    EXPECT_EQ (device->XgetExcludeProjectList(), String ("(Cabrelon)(Taldor)"));
    EXPECT_EQ (device->XgetChildDragType(), String ("KorvelControlNoneItem"));

    // A reload of the row without the list empties it.
    device->XloadXML (xparse ("<DEFINITION ID=\"701012\" NAME=\"PALVET\"/>").get());
    EXPECT_TRUE (device->XgetSeriesModels().isEmpty());

    struct Firmware { const char* text; int type; };
    // The whole text must match, case included: a lower-case first letter or an extra character at
    // the end gives 0, the same as an unknown type.
    for (const auto& c : { Firmware { "Cabrelon_img", 1 }, Firmware { "Cabrelon_zip", 2 }, Firmware { "Android_zip", 3 },
                           Firmware { "Taldor_xfw", 4 }, Firmware { "taldor_xfw", 0 }, Firmware { "Taldor_xfw2", 0 } })
        EXPECT_EQ (xload<XTaldorDeviceDefinition> ("<DEFINITION ID=\"1\" FWTYPE=\"" + String (c.text) + "\"/>")->XgetFWType(), c.type) << c.text;
}

//==============================================================================
TEST_F (XDefinitionCatalogueTest, CabrelonDevicesReadMemoryCompileTypeAndTheirModel)
{
    XLogLevelScope warnings (XLogLevelWarning);
    XLogCapture log;

    const auto device = xload<XCabrelonDeviceDefinition> (
        "<DEFINITION ID=\"500000\" NAME=\"CAB_DSP\" MAX_DM=\"43520\" MAX_PM=\"28000\" MAX_EM=\"8388608\" BOOT_ID=\"0x5021\""
        " COMPILE_TYPE=\"CABRELON_SITE_MANAGER\" NUM_NET_OUT=\"70000\" EXPORT_DSG=\"TRUE\" SCHEDULER=\"TRUE\" DANTE=\"TRUE\">"
        "<IO G_0_T_0_IN=\"8\"/></DEFINITION>");
    // MAX_DM, MAX_PM and MAX_EM fill entries 0, 2 and 6, and the rest stay 0. The loop takes its
    // bound from KorvelDSPMemoryTypeCount, so this array must grow if that count goes above seven.
    const unsigned int expected[] = { 43520, 0, 28000, 0, 0, 0, 8388608 };
    for (int k = 0; k < KorvelDSPMemoryTypeCount; ++k)
        EXPECT_EQ (device->XgetDeviceMemory()[k], expected[k]) << k;
    // The compile type is given as a name and kept as a number; the loop further down covers the
    // other names.
    EXPECT_EQ (device->XgetCompileType(), 5);
    EXPECT_EQ (device->XgetNumNetworkOut(), 4464);
    EXPECT_TRUE (device->XisSupportImportDesign());
    EXPECT_FALSE (device->XisSupportScheduler());       // not a flag of this family
    EXPECT_TRUE (device->XisDante());
    // This comes from the IO child element: G_0, T_0 and IN answer to the three arguments 0, 0 and
    // 0.
    EXPECT_EQ (device->XgetDimension (0, 0, 0), 8);
    // The row has no proxy of its own; 300007 comes from the model with boot ID 0x5021.
    EXPECT_EQ (device->XgetDeviceProxyObjectID(), 300007);
    // The row names no processor and still reports 48 kHz, where a Taldor device without a
    // processor reports no rate at all.
    EXPECT_EQ (device->XgetSupportedSamplingRate(), Array<KorvelDSPSamplingRate> (KorvelDSPSamplingRate48K));
    EXPECT_EQ (device->XgetMinimumFWVersion(), String());

    // The name is compared with its case, so taldor_dsp gives 0 while TALDOR_DSP gives 7.
    const auto bare = xload<XCabrelonDeviceDefinition> ("<DEFINITION ID=\"500001\" COMPILE_TYPE=\"taldor_dsp\"/>");
    EXPECT_EQ (bare->XgetProcessorName(), String ("NO_PROCESSOR"));
    EXPECT_EQ (bare->XgetCompileType(), 0);
    EXPECT_EQ (bare->XgetDeviceNetworkViewObjectID(), 410000);
    EXPECT_EQ (bare->XgetControlProtocolID(), 9999999);
    EXPECT_TRUE (log.XgetText().isEmpty());     // neither a missing boot ID nor a missing processor is logged

    struct Compile { const char* text; int type; };
    for (const auto& c : { Compile { "CABRELON_DSP", 1 }, Compile { "CABRELON_TOUCH", 2 }, Compile { "CABRELON_MINI", 3 },
                           Compile { "CABRELON_PC", 4 }, Compile { "TALDOR_CONTROL", 6 }, Compile { "TALDOR_DSP", 7 } })
        EXPECT_EQ (xload<XCabrelonDeviceDefinition> ("<DEFINITION ID=\"1\" COMPILE_TYPE=\"" + String (c.text) + "\"/>")->XgetCompileType(), c.type);

    // A boot ID that is given but matches no model is logged, unlike an absent one, so the log
    // points only to rows that name a model in vain.
    XLogCapture missing;
    xload<XCabrelonDeviceDefinition> ("<DEFINITION ID=\"500002\" BOOT_ID=\"0x0001\"/>");
    EXPECT_EQ (xcountLines (missing.XgetText(), "XCabrelonDeviceDefinition->XloadXML: cannot locate BootID for device= 500002 ID=1"), 1);
}
