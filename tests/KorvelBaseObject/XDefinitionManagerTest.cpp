#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "BinaryData.h"
#include <atomic>
#include <thread>

using namespace XDefinitionTest;

namespace
{
    XDefinitionLibraryManager& xmanager()    { return *XDefinitionLibraryManager::XgetInstance(); }

    // The ten tables of the controller's set, small, with the rows whose places in the search
    // orders the tests look at.
    void xaddControllerTables (XResourceScope& resources)
    {
        resources.Xadd ("KorvelDeviceModelComponentConf_xml", xtable (
            "<DEFINITION ID=\"243021\" NAME=\"PALVET\" BOOT_ID=\"0x3021\" PROXY_ID=\"300011\" NV_GUI=\"400005\"/>"
            "<DEFINITION ID=\"245010\" NAME=\"GENERIC_DANTE_MODEL\" BOOT_ID=\"0x4001\" PROXY_ID=\"300006\" NV_GUI=\"400006\"/>"));
        resources.Xadd ("KorvelControlComponentConf_xml", xtable (
            "<DEFINITION ID=\"112000\" NAME=\"Dial\" TEMPLATE=\"ControlDialTemplate\"/>"
            "<DEFINITION ID=\"777\" NAME=\"SHARED_ID_CONTROL\"/>"));
        resources.Xadd ("KorvelContainerConf_xml", xtable (
            "<DEFINITION ID=\"78100\" NAME=\"SYSTEM_PRESET_LIST\"/><DEFINITION ID=\"777\" NAME=\"SHARED_ID_CONTAINER\"/>"));
        resources.Xadd ("KorvelDSPComponentConf_xml", xtable (
            "<DEFINITION ID=\"1\" NAME=\"MIXER\"><DSP_PARAMETER ID=\"0\" NAME=\"GAIN\"/></DEFINITION>"
            "<DEFINITION ID=\"66000\" NAME=\"HW_MODULE\" HIDDEN=\"TRUE\"/>"));
        resources.Xadd ("KorvelCTLComponentConf_xml", xtable (
            "<DEFINITION ID=\"800000\" NAME=\"LIN____C\"><CTL_PARAMETER ID=\"0\"/></DEFINITION>"
            "<DEFINITION ID=\"850000\" NAME=\"HW_MODULE\" HIDDEN=\"TRUE\"/>"));
        resources.Xadd ("KorvelSystemComponentConf_xml", xtable ("<DEFINITION ID=\"70001\" NAME=\"SYSTEM_SPEAKER\"><IO G_0_T_4_IN=\"1\"/></DEFINITION>"));
        resources.Xadd ("KorvelTaldorDeviceComponentConf_xml", xtable (
            "<DEFINITION ID=\"701012\" NAME=\"PALVET\" BOOT_ID=\"0x3021\" SERIES_MODEL=\"PALVET50 PALVET80\"/>"
            "<DEFINITION ID=\"700000\" NAME=\"CAB_DSP\" BOOT_ID=\"0x2021\"/>"));
        resources.Xadd ("Korvel3rdPartyDeviceConf_xml", xtable (
            "<DEFINITION ID=\"1003300\" NAME=\"GENERIC_PJLINK\" BOOT_ID=\"0x4001\" CTL_MAP=\"TRUE\" CTL_PCOL=\"2000017\"/>"));
        resources.Xadd ("Korvel3rdPartyControlComponentConf_xml", xtable ("<DEFINITION ID=\"115000\" NAME=\"3rdPartyButton\" TALDOR_ONLY=\"TRUE\"/>"));
        resources.Xadd ("KorvelGenericControlComponentConf_xml", xtable ("<DEFINITION ID=\"116000\" NAME=\"GenericPartyButton\"/>"));
    }

    // The nine tables that only the console mode names.
    void xaddConsoleTables (XResourceScope& resources)
    {
        resources.Xadd ("KorvelIOConf_xml", xtable ("<DEFINITION ID=\"10\" NAME=\"IO_POINT\"/>"));
        resources.Xadd ("KorvelLinkConf_xml", xtable ("<DEFINITION ID=\"11\" NAME=\"LINK\"/>"));
        resources.Xadd ("KorvelDeviceProcessorConf_xml", xtable ("<DEFINITION ID=\"610000\" NAME=\"CABRELON_469\" NUM_OF_DSP_CORE=\"3\"/>"));
        resources.Xadd ("KorvelIOBoardConf_xml", xtable ("<DEFINITION ID=\"600117\" NAME=\"CARD_ANALOG_IN_2\" DESC=\"Analog In\"/>"));
        resources.Xadd ("KorvelEditorConf_xml", xtable ("<DEFINITION ID=\"12\" NAME=\"EDITOR\"/>"));
        resources.Xadd ("KorvelMiniPanelConf_xml", xtable ("<DEFINITION ID=\"13\" NAME=\"MINI\" WIDTH=\"100\"/>"));
        resources.Xadd ("KorvelAWDSPComponentConf_xml", xtable ("<DEFINITION ID=\"800000\" NAME=\"AW_SHARED\"/>"
                                                                "<DEFINITION ID=\"14\" NAME=\"LIN____C\"/>"));
        resources.Xadd ("KorvelCabrelonDeviceComponentConf_xml", xtable ("<DEFINITION ID=\"500000\" NAME=\"CAB_CONSOLE\" COMPILE_TYPE=\"CABRELON_DSP\"/>"));
        resources.Xadd ("KorvelGenericProtocolConf_xml", xtable ("<DEFINITION ID=\"2000017\" NAME=\"PJLink\"/>"));
    }

    const String C_customProtocols (xtable ("<DEFINITION ID=\"2500001\" NAME=\"MyProtocol\" CUSTOM=\"TRUE\" REMOTE_PORT=\"23\"/>"));

    String xluaDriverFile (unsigned int id, const String& name, const String& signature)
    {
        return "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"15\"/><LIBRARY><DRIVER_DEF>"
               "<DEFINITION ID=\"" + String (id) + "\" NAME=\"" + name + "\" DESC=\"" + name + " driver\" SIGN=\"" + signature
               + "\" CUSTOM=\"TRUE\" BOOT_ID=\"0x4001\" CTL_MAP=\"TRUE\"/></DRIVER_DEF></LIBRARY></KORVEL>";
    }

    struct XManagerTest : public ::testing::Test
    {
        XDataFolderScope folder;
        XResourceScope resources;
        XManagerScope manager;
    };

    int xtotalDefinitions()
    {
        int total = 0;
        for (int type = 0; type < KorvelDefintionLibraryTypeCount; ++type)
            total += xmanager().XgetDefinitionIDList (type).size();
        return total;
    }
}

//==============================================================================
TEST_F (XManagerTest, TheControllerSetFindsModulesAndDeviceModels)
{
    xaddControllerTables (resources);
    folder.XwriteFile ("ConfigXML/CustomGenericProtocolConf.xml", C_customProtocols);

    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));

    auto* mixer = dynamic_cast<XDSPModuleDefinition*> (xmanager().XgetDefinition (1u).get());
    ASSERT_NE (mixer, nullptr);
    EXPECT_NE (mixer->XgetParameterDefinition (0), nullptr);

    // The controller's own model name stands in the device models and the device table: by name
    // it is the device definition, linked to the model by its boot ID.
    auto* palvet = dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition (String ("PALVET")).get());
    ASSERT_NE (palvet, nullptr);
    EXPECT_EQ (palvet->XgetDefinitionID(), 701012u);
    EXPECT_EQ (palvet->XgetDeviceProxyObjectID(), 300011);
    EXPECT_NE (dynamic_cast<XDeviceModelDefinition*> (xmanager().XgetDefinition (243021u).get()), nullptr);
    EXPECT_EQ (xmanager().XgetDeviceModelDefinition (0x4001)->XgetDefinitionID(), 245010u);
    EXPECT_EQ (dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition (String ("GENERIC_PJLINK")).get())->XgetDeviceProxyObjectID(), 300006);

    // The hidden hardware module stands in the DSP and the control-logic tables: the DSP one wins.
    EXPECT_EQ (xmanager().XgetDefinition (String ("HW_MODULE"))->XgetDefinitionID(), 66000u);
    EXPECT_NE (xmanager().XgetDefinition (String ("MyProtocol")), nullptr);
    EXPECT_EQ (xmanager().XgetDefinition (777u)->XgetDefinitionName(), String ("SHARED_ID_CONTROL"));

    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryIO), 0);
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryTaldorDevice), 3);
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryGenericProtocol), 1);
    EXPECT_EQ (xmanager().XgetCabrelonDeviceDefinition (500000), nullptr);
    EXPECT_EQ (xtotalDefinitions(), 17);

    XLogLevelScope warnings (XLogLevelWarning);
    XLogCapture log;
    EXPECT_EQ (xmanager().XgetDefinition (String ("palvet")), nullptr);
    EXPECT_EQ (xmanager().XgetDefinition (424242u), nullptr);
    EXPECT_EQ (xcountLines (log.XgetText(), "XDefinitionLibraryManager->XgetDefinition: Definition Name not found: palvet"), 1);
    EXPECT_EQ (xcountLines (log.XgetText(), "XDefinitionLibraryManager->XgetDefinition: Definition ID not found: 424242"), 1);
}

TEST_F (XManagerTest, TheConsoleModeStopsAtItsFirstMissingTable)
{
    xaddControllerTables (resources);
    XLogCapture log;
    EXPECT_FALSE (xmanager().XinitLibraries (KorvelLibraryModeConsole));
    EXPECT_EQ (xtotalDefinitions(), 0);
    EXPECT_TRUE (log.XgetText().contains ("Cannot Parse XML from resource:KorvelIOConf_xml"));

    // The program's own resources hold every table the console mode names: it loads them all,
    // quietly, every library with the rows of its tables.
    xmanager().XcleanupLibraries();
    XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
    XLogLevelScope warnings (XLogLevelWarning);
    XLogCapture embedded;
    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeConsole));
    // Only the device rows without a processor (other makers' devices, controllers) say so, and
    // the custom protocol file the data folder lacks.
    for (const auto& line : StringArray::fromLines (embedded.XgetText()))
        if (line.isNotEmpty())
            EXPECT_TRUE (line.endsWith ("Definition Name not found: NO_PROCESSOR")
                         || line.endsWith ("cannot locate Device Processor for device. Processor=NO_PROCESSOR")
                         || line.endsWith ("Config file not found. Skipping config file : CustomGenericProtocolConf.xml")) << line;

    const std::pair<int, int> counts[] = {
        { KorvelDefintionLibraryIO, 25 }, { KorvelDefintionLibraryLink, 22 }, { KorvelDefintionLibraryDeviceModel, 90 },
        { KorvelDefintionLibraryProcessor, 6 }, { KorvelDefintionLibraryIOBoard, 32 }, { KorvelDefintionLibraryControl, 39 },
        { KorvelDefintionLibraryContainer, 42 }, { KorvelDefintionLibraryEditor, 21 }, { KorvelDefintionLibraryMiniPanel, 6 },
        { KorvelDefintionLibraryDSP, 154 }, { KorvelDefintionLibraryControlLogic, 60 },
        { KorvelDefintionLibrarySystemComponent, 72 }, { KorvelDefintionLibraryCabrelonDevice, 239 },
        { KorvelDefintionLibraryTaldorDevice, 523 }, { KorvelDefintionLibrary3rdPartyControl, 4 },
        { KorvelDefintionLibraryGenericControl, 7 }, { KorvelDefintionLibraryGenericProtocol, 0 }, { KorvelDefintionLibraryAWDSP, 3 }
    };
    int total = 0;
    for (const auto& [type, count] : counts)
    {
        EXPECT_EQ (xmanager().XgetNumberOfDefinition (type), count) << "library type " << type;
        EXPECT_EQ (xmanager().XgetDefinitionIDList (type).size(), count) << "library type " << type;
        total += count;
    }
    EXPECT_EQ (xtotalDefinitions(), 1345);
    EXPECT_EQ (total, 1345);

    // The device rows find the processors and boards they name.
    auto* processor = dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition (String ("TALDOR-X96")).get());
    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (processor->XgetDeviceNumberOfDSPCore(), 2u);
    EXPECT_EQ (processor->XgetSupportedSamplingRate().size(), 3);
    EXPECT_NE (dynamic_cast<XIOBoardDefinition*> (xmanager().XgetDefinition (600139u).get()), nullptr);
}

TEST_F (XManagerTest, TheConsoleModeLoadsEveryTableInItsOrder)
{
    xaddControllerTables (resources);
    xaddConsoleTables (resources);
    // The device tables read the boards and processors of the tables loaded before them.
    resources.Xadd ("KorvelTaldorDeviceComponentConf_xml", xtable (
        "<DEFINITION ID=\"701018\" NAME=\"DSP16\" BOOT_ID=\"0x3021\" PROCESSOR=\"CABRELON_469\" SLOT_TYPE=\"CARD_ANALOG_IN_2\"/>"));

    {
        XLogCapture quiet;
        ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeConsole));
    }
    for (int type = 0; type < KorvelDefintionLibraryTypeCount; ++type)
        EXPECT_GT (xmanager().XgetNumberOfDefinition (type), 0) << type;

    auto* device = dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition (701018u).get());
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetPossibleSlotCardDesc (0, 0), StringArray ({ "None", "Analog In" }));
    EXPECT_EQ (device->XgetDeviceNumberOfDSPCore(), 3u);
    EXPECT_NE (xmanager().XgetCabrelonDeviceDefinition (500000), nullptr);

    // The same ID in the control-logic and the AW library: by ID control logic comes first; the
    // same name in both: by name the AW library comes first.
    EXPECT_EQ (xmanager().XgetDefinition (800000u)->XgetDefinitionName(), String ("LIN____C"));
    EXPECT_EQ (xmanager().XgetDefinition (String ("LIN____C"))->XgetDefinitionID(), 14u);

    // The generic protocols come from the embedded table and then from the custom file.
    EXPECT_NE (xmanager().XgetDefinition (String ("PJLink")), nullptr);

    XLogCapture refused;
    EXPECT_FALSE (xmanager().XreInitializeGenericProtocolDefinition());
    EXPECT_EQ (refused.XcountErrorLines ("XDefinitionLibraryManager::XreInitializeGenericProtocolDefinition: Generic protocol cannot be re-initialize in console mode"), 1);
    EXPECT_NE (xmanager().XgetDefinition (String ("PJLink")), nullptr);
}

TEST_F (XManagerTest, TheDeviceModelSetAndUnknownModes)
{
    xaddControllerTables (resources);
    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeDeviceModel));
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryDSP), 0);
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryControl), 0);
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryControlLogic), 2);
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryTaldorDevice), 3);
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryContainer), 2);
    xmanager().XcleanupLibraries();
    EXPECT_EQ (xtotalDefinitions(), 0);

    EXPECT_TRUE (xmanager().XinitLibraries (static_cast<KorvelLibraryMode> (7)));
    EXPECT_EQ (xtotalDefinitions(), 0);
}

TEST_F (XManagerTest, AFailingTableEndsTheLoadAndKeepsWhatWasLoaded)
{
    xaddControllerTables (resources);
    resources.Xadd ("KorvelDSPComponentConf_xml", xtable ("<DEFINITION ID=\"1\" NAME=\"MIXER\"/><DEFINITION NAME=\"NO_ID\"/>"));

    XLogCapture log;
    EXPECT_FALSE (xmanager().XinitLibraries (KorvelLibraryModeController));
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryContainer), 2);
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryDSP), 1);
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryControlLogic), 0);
    EXPECT_EQ (log.XcountErrorLines ("XDSPDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"), 1);
}

TEST_F (XManagerTest, ASecondLoadWithoutCleanUpKeepsTheFirstDefinitions)
{
    xaddControllerTables (resources);
    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));
    auto dial = xmanager().XgetDefinition (112000u);

    XLogCapture log;
    EXPECT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));
    EXPECT_EQ (xmanager().XgetDefinition (112000u), dial);
    EXPECT_EQ (log.XcountErrorLines ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=112000"), 1);
    EXPECT_EQ (xtotalDefinitions(), 16);
}

TEST_F (XManagerTest, PerTypeOperationsAndTypesOutOfRange)
{
    xaddControllerTables (resources);
    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));

    EXPECT_EQ (xmanager().XgetDefinitionNameList (KorvelDefintionLibrary3rdPartyControl), StringArray ("3rdPartyButton"));
    EXPECT_EQ (xmanager().XgetDefinitionIDList (KorvelDefintionLibraryGenericControl), Array<int> (116000));
    EXPECT_EQ (xmanager().XgetDefinitionID (KorvelDefintionLibraryControl, "Dial"), 112000u);
    EXPECT_EQ (xmanager().XgetDefinitionDescription (KorvelDefintionLibraryControl, 112000), String());
    EXPECT_TRUE (xmanager().XcheckDuplicateDefinitionName (KorvelDefintionLibraryContainer, "SYSTEM_PRESET_LIST"));
    EXPECT_FALSE (xmanager().XcheckDuplicateDefinitionName (KorvelDefintionLibraryControl, "SYSTEM_PRESET_LIST"));
    EXPECT_TRUE (xmanager().XremoveDefinition (KorvelDefintionLibraryControl, 112000));
    EXPECT_EQ (xmanager().XgetDefinition (String ("Dial")), nullptr);

    for (int type : { -1, 18, 1000 })
    {
        EXPECT_EQ (xmanager().XgetNumberOfDefinition (type), 0);
        EXPECT_TRUE (xmanager().XgetDefinitionNameList (type).isEmpty());
        EXPECT_TRUE (xmanager().XgetDefinitionDescriptionList (type).isEmpty());
        EXPECT_TRUE (xmanager().XgetDefinitionIDList (type).isEmpty());
        EXPECT_EQ (xmanager().XgetDefinitionDescription (type, 1), String());
        EXPECT_EQ (xmanager().XgetDefinitionID (type, "MIXER"), 0u);
        EXPECT_TRUE (xmanager().XcheckDuplicateDefinitionName (type, "anything"));
        EXPECT_FALSE (xmanager().XremoveDefinition (type, 1));
        EXPECT_FALSE (xmanager().XreplaceDefinition (type, 0, new XObjectDefinition()));
    }
    EXPECT_NE (xmanager().XgetDefinition (1u), nullptr);
}

//==============================================================================
TEST_F (XManagerTest, TheGenericProtocolsAreReadAgainFromTheCustomFile)
{
    xaddControllerTables (resources);
    folder.XwriteFile ("ConfigXML/CustomGenericProtocolConf.xml", C_customProtocols);
    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));
    EXPECT_TRUE (xmanager().XisGenericProtocolNameUsed ("myprotocol"));

    folder.XwriteFile ("ConfigXML/CustomGenericProtocolConf.xml",
                       xtable ("<DEFINITION ID=\"2500002\" NAME=\"Other\" CUSTOM=\"TRUE\"/>"));
    EXPECT_TRUE (xmanager().XreInitializeGenericProtocolDefinition());
    EXPECT_EQ (xmanager().XgetDefinition (String ("MyProtocol")), nullptr);
    EXPECT_NE (xmanager().XgetDefinition (2500002u), nullptr);
    EXPECT_FALSE (xmanager().XisGenericProtocolNameUsed ("MyProtocol"));
    EXPECT_NE (xmanager().XgenerateGenericProtocolName ("Other"), String ("Other"));

    ASSERT_TRUE (xmanager().XupdateCustomGenericProtocolXML());
    EXPECT_TRUE (folder.XgetFile ("ConfigXML/CustomGenericProtocolConf.xml").loadFileAsString().contains ("NAME=\"Other\""));

    folder.XgetFile ("ConfigXML/CustomGenericProtocolConf.xml").deleteFile();
    EXPECT_TRUE (xmanager().XreInitializeGenericProtocolDefinition());
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryGenericProtocol), 0);
}

//==============================================================================
TEST_F (XManagerTest, LuaDriversInstallFromTheirCacheFilesAndAreMarkedDeleted)
{
    xaddControllerTables (resources);
    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));
    folder.XwriteFile ("LuaDriverCache/Lua_4500001.xml", xluaDriverFile (4500001, "DrvOne", "sig-one"));
    folder.XwriteFile ("LuaDriverCache/Lua_4500003.xml", xluaDriverFile (4500003, "DrvThree", "sig-three"));

    String errors ("earlier\n");
    XLogCapture log;
    EXPECT_FALSE (xmanager().XreloadDeviceAndDriverFromLocallyInstalledList ({ 0, 5, 4500003, 4500001 }, errors));
    EXPECT_EQ (errors, "earlier\nLua Driver ID : 5 Error loading in driver definition cache file : "
                           + XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (5) + "\n");
    EXPECT_GE (XLuaDeviceDriverDefinition::XgetNextCustomDriverID(), 4500004u);

    auto driver = xmanager().XgetLuaDeviceDriverDefinition (4500001);
    ASSERT_NE (driver, nullptr);
    EXPECT_TRUE (driver->XisDriverCached());
    auto* device = dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition (4500001u).get());
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->XgetDeviceProxyObjectID(), 300006);
    EXPECT_EQ (xmanager().XsearchLuaDefinitionIDWithSignature ("sig-three"), 4500003u);
    EXPECT_TRUE (xmanager().XisLuaDriverNameUsed ("DrvOne"));
    EXPECT_TRUE (xmanager().XisLuaDriverDescriptionUsed ("DrvOne driver"));
    EXPECT_EQ (xmanager().XgenerateLuaDriverDescription ("Unused"), String ("Unused"));
    EXPECT_NE (xmanager().XgenerateLuaDriverName ("DrvOne"), String ("DrvOne"));

    Array<unsigned int> ids;
    xmanager().XgetListOfAllLuaDriverID (ids);
    EXPECT_EQ (ids, Array<unsigned int> (4500001u, 4500003u));
    xmanager().XgetListOfAllCachedLuaDriverID (ids);
    EXPECT_EQ (ids.size(), 2);

    EXPECT_TRUE (xmanager().XremoveLuaDeviceAndDriverID (4500001));
    EXPECT_TRUE (driver->XisMarkedDeleted());
    EXPECT_TRUE (device->XisMarkedDeleted());
    EXPECT_EQ (xmanager().XgetDefinition (4500001u), device);          // still findable
    xmanager().XgetListOfAllLuaDriverID (ids);
    EXPECT_EQ (ids, Array<unsigned int> (4500003u));
    EXPECT_EQ (xmanager().XsearchLuaDefinitionIDWithSignature ("sig-one"), 0u);

    // A driver whose device definition was never installed: marked, but reported.
    xmanager().XremoveDefinition (KorvelDefintionLibraryTaldorDevice, 4500003);
    EXPECT_FALSE (xmanager().XremoveLuaDeviceAndDriverID (4500003));
    EXPECT_TRUE (xmanager().XgetLuaDeviceDriverDefinition (4500003)->XisMarkedDeleted());
    EXPECT_FALSE (xmanager().XremoveLuaDeviceAndDriverID (4599999));

    // The Lua-driver library is not searched by the look-ups across the libraries.
    XLuaDeviceDriverDefinition::XupdateMaxCustomDriverID (4500001);
    String more;
    EXPECT_TRUE (xmanager().XreInstallSpecificLuaDriverDefinition (4500001, more));
    EXPECT_TRUE (xmanager().XreInstallAllCachedLuaDriverDefinition (more));
    EXPECT_TRUE (more.isEmpty());

    // One driver installed from its cache file: a driver without one is reported, not installed.
    String missing;
    EXPECT_FALSE (xmanager().XreInstallSpecificLuaDriverDefinition (4500005, missing));
    EXPECT_TRUE (missing.contains ("Lua Driver ID : 4500005")) << missing;
    EXPECT_EQ (xmanager().XgetLuaDeviceDriverDefinition (4500005), nullptr);
    folder.XwriteFile ("LuaDriverCache/Lua_4500006.xml", xluaDriverFile (4500006, "DrvSix", "sig-six"));
    EXPECT_TRUE (xmanager().XreInstallSpecificLuaDriverDefinition (4500006, missing));
    ASSERT_NE (xmanager().XgetLuaDeviceDriverDefinition (4500006), nullptr);
    EXPECT_EQ (xmanager().XgetLuaDeviceDriverDefinition (4500006)->XgetDefinitionName(), "DrvSix");
    xmanager().XgetListOfAllLuaDriverID (ids);
    EXPECT_TRUE (ids.contains (4500006u));
}

TEST_F (XManagerTest, TheOfficialDriverListFillsBothLibraries)
{
    xaddControllerTables (resources);
    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));

    XLogCapture missing;
    EXPECT_TRUE (xmanager().XreloadDeviceAndDriverFromConfigFile());
    EXPECT_EQ (missing.XcountErrorLines ("XDefinitionLibraryManager::XloadLuaOfficalDriverListFromFile: File not found"), 1);

    folder.XwriteFile ("LuaOfficalDriver.xml",
                       "<LIST><LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"3.1\">"
                       "<DEFINITION ID=\"4000001\" NAME=\"Official\" DESC=\"Official driver\" BOOT_ID=\"0x4001\"/>"
                       "<DEFINITION NAME=\"NoID\"/>"
                       "<OTHER ID=\"4000009\"/></LUA_DRIVER_LIST></LIST>");
    EXPECT_TRUE (xmanager().XreloadDeviceAndDriverFromConfigFile());
    EXPECT_EQ (XSystemSetting::XgetInstance()->luaDriverListVersion, String ("3.1"));
    EXPECT_NE (xmanager().XgetLuaDeviceDriverDefinition (4000001), nullptr);
    EXPECT_NE (dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition (String ("Official")).get()), nullptr);
    EXPECT_EQ (xmanager().XsearchLuaDefinitionIDWithSignature (""), 0u);

    XLogLevelScope warnings (XLogLevelWarning);
    XLogCapture log;
    EXPECT_EQ (xmanager().XgetLuaDeviceDriverDefinition (4000009), nullptr);
    EXPECT_EQ (xmanager().XgetLuaDeviceDriverDefinition (701012), nullptr);
    EXPECT_EQ (xcountLines (log.XgetText(), "XDefinitionLibraryManager->XgetLuaDeviceDriverDefinition: Definition ID not found: 4000009"), 1);

    folder.XwriteFile ("LuaOfficalDriver.xml", "<LIST><LUA_DRIVER_LIST>");
    EXPECT_FALSE (xmanager().XreloadDeviceAndDriverFromConfigFile());
    XSystemSetting::XgetInstance()->luaDriverListVersion.clear();
}

//==============================================================================
TEST_F (XManagerTest, AReloadWaitsForTheLookUpsThatHoldTheLock)
{
    xaddControllerTables (resources);
    folder.XwriteFile ("ConfigXML/CustomGenericProtocolConf.xml", C_customProtocols);
    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));

    std::atomic<bool> reloaded { false };
    WaitableEvent done;
    std::thread reloader;
    {
        const ScopedReadLock reader (xmanager().XgetLibraryLock());
        auto protocol = xmanager().XgetDefinition (String ("MyProtocol"));
        reloader = std::thread ([&]
        {
            xmanager().XreInitializeGenericProtocolDefinition();
            reloaded = true;
            done.signal();
        });
        Thread::sleep (200);
        EXPECT_FALSE (reloaded.load());
        EXPECT_EQ (protocol->XgetDefinitionName(), String ("MyProtocol"));   // not deleted under the reader
    }
    EXPECT_TRUE (done.wait (10000));
    reloader.join();
    EXPECT_TRUE (reloaded.load());
}

TEST_F (XManagerTest, LookUpsOnOtherThreadsNeverSeeAHalfReloadedLibrary)
{
    xaddControllerTables (resources);
    folder.XwriteFile ("ConfigXML/CustomGenericProtocolConf.xml", C_customProtocols);
    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));

    std::atomic<bool> stop { false };
    std::atomic<int> lookups { 0 }, misses { 0 };
    std::thread reader ([&]
    {
        const auto deadline = Time::getMillisecondCounter() + 20000;
        while (! stop && lookups < 1000000 && Time::getMillisecondCounter() < deadline)
        {
            if (xmanager().XgetDefinition (String ("MyProtocol")) == nullptr || xmanager().XgetDefinition (String ("PALVET")) == nullptr)
                ++misses;
            ++lookups;
        }
    });

    // Reload while the reader runs: at least 40 times and until it has looked up a good many
    // times, within bounds of count and time.
    const auto deadline = Time::getMillisecondCounter() + 10000;
    for (int i = 0; i < 5000 && Time::getMillisecondCounter() < deadline && (i < 40 || lookups < 2000); ++i)
    {
        EXPECT_TRUE (xmanager().XreInitializeGenericProtocolDefinition());
        String errors;
        xmanager().XreloadDeviceAndDriverFromLocallyInstalledList ({}, errors);
        Thread::sleep (1);   // lets the reader in between two reloads
    }
    stop = true;
    reader.join();

    EXPECT_GE (lookups.load(), 2000);
    EXPECT_EQ (misses.load(), 0);
}

TEST_F (XManagerTest, ADefinitionHeldOnAnotherThreadOutlivesReloadsAndCleanUps)
{
    xaddControllerTables (resources);
    folder.XwriteFile ("ConfigXML/CustomGenericProtocolConf.xml", C_customProtocols);
    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));

    // A reader, as a proxy on a network thread: it takes definitions by look-up and keeps reading
    // them, their links to other definitions included, while the message thread drops and loads
    // the libraries again. Without counted definitions this reads freed memory (AddressSanitizer).
    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 }, held { 0 }, wrong { 0 };
    std::thread reader ([&]
    {
        const auto deadline = Time::getMillisecondCounter() + 20000;
        while (! stop && rounds < 100000 && Time::getMillisecondCounter() < deadline)
        {
            const auto device = xmanager().XgetDefinition (String ("PALVET"));
            const auto protocol = xmanager().XgetDefinition (2500001u);
            const auto* palvet = dynamic_cast<const XTaldorDeviceDefinition*> (device.get());
            if (palvet != nullptr && protocol != nullptr)
                ++held;

            for (int i = 0; i < 20; ++i)
            {
                if (palvet != nullptr && (palvet->XgetDefinitionName() != "PALVET" || palvet->XgetDeviceProxyObjectID() != 300011
                                          || palvet->XgetSeriesModels().size() != 2))
                    ++wrong;
                if (protocol != nullptr && protocol->XgetDefinitionName() != "MyProtocol")
                    ++wrong;
            }
            ++rounds;
        }
    });

    // At least 40 rounds and until the reader has held both a good many times, within bounds.
    const auto deadline = Time::getMillisecondCounter() + 10000;
    for (int i = 0; i < 2000 && Time::getMillisecondCounter() < deadline && (i < 40 || held < 50); ++i)
    {
        xmanager().XcleanupLibraries();
        EXPECT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));
        EXPECT_TRUE (xmanager().XreInitializeGenericProtocolDefinition());
        Thread::sleep (1);   // lets the reader in between two rounds
    }
    stop = true;
    reader.join();

    EXPECT_GE (held.load(), 50);
    EXPECT_EQ (wrong.load(), 0);
}

TEST_F (XManagerTest, AReReadFilesANewDefinitionAndLeavesTheHeldOneAsItWas)
{
    xaddControllerTables (resources);
    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));
    const auto list = [] (const String& description)
    {
        return "<LIST><LUA_DRIVER_LIST><DEFINITION ID=\"4000001\" NAME=\"Official\" DESC=\"" + description
               + "\" BOOT_ID=\"0x4001\"/></LUA_DRIVER_LIST></LIST>";
    };

    folder.XwriteFile ("LuaOfficalDriver.xml", list ("First"));
    ASSERT_TRUE (xmanager().XreloadDeviceAndDriverFromConfigFile());
    const auto driver = xmanager().XgetLuaDeviceDriverDefinition (4000001);
    const XTaldorDeviceDefinition::Ptr device (dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition (4000001u).get()));
    ASSERT_NE (driver, nullptr);
    ASSERT_NE (device, nullptr);

    // A reader may be using the held definitions right now: a re-read must not change them.
    folder.XwriteFile ("LuaOfficalDriver.xml", list ("Second"));
    ASSERT_TRUE (xmanager().XreloadDeviceAndDriverFromConfigFile());
    EXPECT_EQ (driver->XgetDefinitionDescription(), String ("First"));
    EXPECT_EQ (device->XgetDefinitionDescription(), String ("First"));
    EXPECT_EQ (xmanager().XgetLuaDeviceDriverDefinition (4000001)->XgetDefinitionDescription(), String ("Second"));
    EXPECT_EQ (xmanager().XgetDefinition (String ("Official"))->XgetDefinitionDescription(), String ("Second"));

    // Nor does a clean-up free them, nor the device-model definition they lead to.
    xmanager().XcleanupLibraries();
    EXPECT_EQ (xmanager().XgetDefinition (4000001u), nullptr);
    EXPECT_EQ (device->XgetDefinitionName(), String ("Official"));
    EXPECT_EQ (device->XgetDeviceProxyObjectID(), 300006);
    EXPECT_EQ (driver->XgetDefinitionDescription(), String ("First"));
}

//==============================================================================
TEST (XDefinitionEmbeddedResources, NamedResourcesCarryAZeroByteAfterTheirBytes)
{
    int size = -1;
    EXPECT_EQ (BinaryData::getNamedResource ("refresh_png", size), nullptr);
    EXPECT_EQ (size, 0);
    size = -1;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);

    const char* data = BinaryData::getNamedResource ("Refresh_png", size);
    ASSERT_NE (data, nullptr) << "the image resources are not embedded";

    ASSERT_GT (size, 8);
    EXPECT_EQ (std::memcmp (data, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ (data[size], 0);
}

TEST (XDefinitionEmbeddedResources, TheEmbeddedControllerTablesLoad)
{
    int size = 0;
    ASSERT_NE (BinaryData::getNamedResource ("KorvelDeviceModelComponentConf_xml", size), nullptr) << "the definition tables are not embedded";

    XDataFolderScope folder;
    XManagerScope scope;
    XObjectDefinitionLibrary::XsetResourceProvider (nullptr);

    ASSERT_TRUE (xmanager().XinitLibraries (KorvelLibraryModeController));
    EXPECT_EQ (xtotalDefinitions(), 991);
    EXPECT_EQ (xmanager().XgetDefinitionIDList (KorvelDefintionLibraryTaldorDevice).size(), 523);
    EXPECT_EQ (xmanager().XgetNumberOfDefinition (KorvelDefintionLibraryIO), 0);

    auto* palvet = dynamic_cast<XTaldorDeviceDefinition*> (xmanager().XgetDefinition (String ("PALVET")).get());
    ASSERT_NE (palvet, nullptr);
    EXPECT_EQ (palvet->XgetDefinitionID(), 701012u);
    EXPECT_EQ (palvet->XgetDeviceProxyObjectID(), 300011);
    EXPECT_NE (dynamic_cast<XDSPModuleDefinition*> (xmanager().XgetDefinition (66000u).get()), nullptr);
    EXPECT_NE (dynamic_cast<XControlDefinition*> (xmanager().XgetDefinition (112000u).get()), nullptr);
}
