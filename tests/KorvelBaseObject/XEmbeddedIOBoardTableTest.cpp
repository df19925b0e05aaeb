/*
 * Checks the embedded IO board rows on two levels. The plain tests read the XML through
 * XEmbeddedTable and compare the rows with each other, with the device tables and with the DSP
 * module table. The fixture tests load the definition libraries from the embedded tables and ask
 * the resulting objects for the same facts. C_optionCards ties both levels together: one test
 * holds it against the XML attributes, another against the XIOBoardDefinition getters. The library
 * manager is a singleton, so the fixture clears it before each load and again after each test.
 */
#include "KorvelBaseObject/XEmbeddedTableSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLogger.h"
#include <set>

// The embedded IO board table: the option cards and network cards that the device models name,
// with the IDs, card modules and points that the devices, the schematic and the units' reports
// use, and the choices a configurable processor offers from them.
namespace XIOBoardTableTest
{
    // Resource names as XgetTable takes them, not file names.
    const char* const C_boardTable = "KorvelIOBoardConf_xml";
    const char* const C_taldorDevices = "KorvelTaldorDeviceComponentConf_xml";

    // Indexes the board rows by NAME. The map borrows its pointers from the tree that XgetTable
    // returns by reference, so nothing here may delete them.
    std::map<String, XmlElement*> xboardsByName()
    {
        std::map<String, XmlElement*> boards;
        // Assignment through operator[] keeps the last of several rows with one name. The map
        // alone would hide a repeat, which is why the uniqueness test walks the rows themselves.
        for (auto* board : XEmbeddedTable::XgetDefinitions (XEmbeddedTable::XgetTable (C_boardTable)))
            boards[board->getStringAttribute ("NAME")] = board;
        return boards;
    }

    // One option card: its row, the module that stands for it in a schematic (with that module's
    // name in the DSP table), and its points in group 3.
    struct XCardRow
    {
        const char* name;
        int id;
        const char* description;
        // Several cards may share one module: 65527 stands for CARD_ANALOG_IN_2,
        // CARD_MIC_LINE_IN_2 and CARD_ANALOG_IN_4.
        int module;
        const char* moduleName;
        // Not the sum of the dimensions: the network cards have 64 in and 64 out but count 64
        // points.
        int points;
        // The list must be complete, since the number of its entries is compared with the number
        // of attributes on the IO child. "G_3_T_3_IN=64 G_3_T_3_OUT=64" therefore demands exactly
        // two attributes.
        const char* dimensions;   // attribute = count, blank-separated
    };

    // A card added here is checked twice, as an XML row and as a loaded definition, so both must
    // agree with the values given.
    const XCardRow C_optionCards[] = {
        { "CARD_ANALOG_IN_2", 600117, "Analog Input 2 Channel", 65527, "ACardIn0", 2, "G_3_T_4_IN=2" },
        { "CARD_ANALOG_OUT_2", 600118, "Analog Output 2 Channel", 65526, "ACardOu0", 2, "G_3_T_4_OUT=2" },
        { "CARD_AES_EBU_IN_2", 600119, "AES/EBU Input 2 Channel", 65515, "AES_CIn0", 2, "G_3_T_4_IN=2" },
        { "CARD_AES_EBU_OUT_2", 600120, "AES/EBU Output 2 Channel", 65514, "AES_COu0", 2, "G_3_T_4_OUT=2" },
        { "CARD_USB_AUDIO_IN_2", 600109, "USB Audio Input 2 Channel", 65513, "USB_CIn0", 2, "G_3_T_4_IN=2" },
        { "CARD_USB_AUDIO_OUT_2", 600127, "USB Audio Output 2 Channel", 65512, "USB_COu0", 2, "G_3_T_4_OUT=2" },
        { "CARD_LOGIC_IN_4", 600121, "Logic Input 4 Channel", 65523, "LCardIn0", 4, "G_3_T_5_IN=4" },
        { "CARD_LOGIC_OUT_4", 600105, "Logic Output 4 Channel", 65522, "LCardOu0", 4, "G_3_T_5_OUT=4" },
        { "CARD_CONTROL_IN_4", 600129, "Control Input 4 Channel", 65521, "CCardIn0", 4, "G_3_T_8_IN=4" },
        // Relay outputs are logic outputs (one numbering with the logic output cards).
        { "CARD_RELAY_OUT_4", 600130, "Relay Output 4 Channel", 65505, "RCardOu0", 4, "G_3_T_5_OUT=4" },
        { "CARD_NETWORK_LOGIC_64x64", 600022, "Network Logic 64x64", 65511, "NL_CdIn0", 64, "G_3_T_3_IN=64 G_3_T_3_OUT=64" },
        { "CARD_NETWORK_VOLTAGE_64x64", 600023, "Network Voltage 64x64", 65509, "NC_CdIn0", 64, "G_3_T_7_IN=64 G_3_T_7_OUT=64" },
        // The cards of board types 14 to 18 (600132 under two types): a serial card is one RS232 port.
        { "CARD_SERIAL_OUT_1", 600131, "Serial Output 1 Channel", 65506, "SerOut_0", 1, "G_3_T_10_INOUT=1" },
        { "CARD_MIC_LINE_IN_2", 600132, "Mic/Line Input 2 Channel", 65527, "ACardIn0", 2, "G_3_T_4_IN=2" },
        { "CARD_SERIAL_IN_1", 600133, "Serial Input 1 Channel", 65507, "SerIn__0", 1, "G_3_T_10_INOUT=1" },
        { "CARD_ANALOG_IN_4", 600139, "Analog Input 4 Channel", 65527, "ACardIn0", 4, "G_3_T_4_IN=4" },
    };

    // The libraries of the designer's mode from the embedded tables, with the look-ups they log.
    class XEmbeddedIOBoardLibrary : public testing::Test
    {
    protected:
        // Only records the outcome of the load. The tests assert on it themselves, so a failed
        // load is reported in the test that needed it.
        void SetUp() override
        {
            auto* manager = XDefinitionLibraryManager::XgetInstance();
            // An earlier test may have left libraries in the singleton, and these must not be
            // mixed with the ones loaded below.
            manager->XcleanupLibraries();
            // The look-up of a name that no definition carries is logged as a warning.
            const int level = XLogger::C_CurrentLogLevel.load();
            // Fixing the level for the load makes the warning count independent of the level the
            // test run happens to use. The old value is put back below.
            XLogger::C_CurrentLogLevel = (int) XLogLevelWarning;
            // The capture has to exist before the load starts, and it must still be in scope when
            // the lines are counted at the end.
            XLogCapture log;
            // The embedded tables are supplied only while XinitLibraries runs. The provider is
            // static state, so it is reset straight afterwards and does not reach other tests.
            XObjectDefinitionLibrary::XsetResourceProvider (&XCardTest::xembeddedOrEmptyTable);
            loaded = manager->XinitLibraries (KorvelLibraryModeConsole);
            XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
            XLogger::C_CurrentLogLevel = level;
            // Only look-ups of names that begin with CARD_ are counted; warnings about other
            // definitions do not affect the result.
            unknownCards = log.XcountLinesContaining ("Definition Name not found: CARD_");
        }

        void TearDown() override    { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }

        // Gives a borrowed pointer, to be used only before TearDown clears the libraries. The cast
        // yields null for a definition that is not an IO board.
        static const XIOBoardDefinition* xboard (const String& name)
        {
            return dynamic_cast<const XIOBoardDefinition*> (XDefinitionLibraryManager::XgetInstance()->XgetDefinition (name).get());
        }

        bool loaded = false;
        int unknownCards = 0;
    };
}

using namespace XIOBoardTableTest;

// Collects the IDs of the other tables first, then tests each board against them, against the
// allowed ranges and against the boards already seen.
TEST (XEmbeddedIOBoardTable, IdsAreUniqueAndLieInTheCardRangesOfTheFactory)
{
    // The board table is expected to be absent from XgetTables(). If it were listed there, every
    // board would find its own ID in this set and fail.
    std::set<int> otherIDs;
    for (const auto& info : XEmbeddedTable::XgetTables())
        for (auto* definition : XEmbeddedTable::XgetDefinitions (XEmbeddedTable::XgetTable (info.resource)))
            otherIDs.insert (definition->getIntAttribute ("ID"));

    std::set<int> ids;
    std::set<String> names;
    for (auto* board : XEmbeddedTable::XgetDefinitions (XEmbeddedTable::XgetTable (C_boardTable)))
    {
        // A missing ID reads as 0, which lies in none of the ranges. The range ends are inclusive:
        // 600034 passes and 600035 does not.
        const int id = board->getIntAttribute ("ID");
        EXPECT_TRUE ((id >= 600000 && id <= 600034) || (id >= 600100 && id <= 600142) || (id >= 601000 && id <= 601097)) << id;
        EXPECT_TRUE (ids.insert (id).second) << "ID " << id << " repeats";
        EXPECT_EQ (otherIDs.count (id), 0u) << "ID " << id << " stands in another table";
        EXPECT_TRUE (names.insert (board->getStringAttribute ("NAME")).second) << board->getStringAttribute ("NAME");
    }
}

// Links boards and devices in two ways: by the ID lists of fixed configurations, and by the board
// types a family reports for a configurable processor.
TEST (XEmbeddedIOBoardTable, FixedConfigurationsAndReportedBoardTypesNameTheCardsOfTheirSlots)
{
    const auto boards = xboardsByName();
    std::map<int, String> nameOfID;
    for (const auto& [name, board] : boards)
        nameOfID[board->getIntAttribute ("ID")] = name;

    // A fixed configuration lists, slot by slot, the ID of the card the slot's IOCARD_ names.
    int fixed = 0;
    for (auto* device : XEmbeddedTable::XgetDefinitions (XEmbeddedTable::XgetTable (C_taldorDevices)))
    {
        if (! device->hasAttribute ("IOCARD_HARDCODE"))
            continue;
        ++fixed;
        // Splits at white space, so the position of an ID in the list is its slot number.
        const auto ids = StringArray::fromTokens (device->getStringAttribute ("IOCARD_HARDCODE"), false);
        for (int slot = 0; slot < ids.size(); ++slot)
        {
            const String card = device->getStringAttribute ("IOCARD_" + String (slot));
            // 999999 marks a slot without a card, which must then have no IOCARD_ name. For other
            // IDs, one that no board has gives an empty name from the map and fails against a slot
            // that names a card.
            if (ids[slot] == "999999")
                EXPECT_TRUE (card.isEmpty()) << device->getStringAttribute ("NAME") << " slot " << slot;
            else
                EXPECT_EQ (nameOfID[ids[slot].getIntValue()], card) << device->getStringAttribute ("NAME") << " slot " << slot;
        }
    }
    // Without this the loop would pass even if no device had an IOCARD_HARDCODE attribute.
    EXPECT_GT (fixed, 0);

    // The cards a configurable processor of the second family offers are board IDs that its
    // family gives for the board types its units report, so a reported card finds its board.
    auto* family = XEmbeddedTable::XfindDefinition ("KorvelDeviceModelComponentConf_xml", 243001);
    auto* processor = XEmbeddedTable::XfindDefinition (C_taldorDevices, 701018);
    ASSERT_NE (family, nullptr);
    ASSERT_NE (processor, nullptr);
    std::set<int> reported;
    // A type the family does not list reads as 0 and puts 0 into the set. That cannot match a
    // card, because board IDs start at 600000.
    for (int type = 0; type < 23; ++type)
        reported.insert (family->getIntAttribute ("IO_BOARD_T_" + String (type)));
    const auto offered = StringArray::fromTokens (processor->getStringAttribute ("SLOT_TYPE_0"), false);
    EXPECT_EQ (offered.size(), 10);
    for (const auto& name : offered)
    {
        // The assertion has to come first, since at() below throws for a name that is not in the
        // map.
        ASSERT_EQ (boards.count (name), 1u) << name;
        EXPECT_EQ (reported.count (boards.at (name)->getIntAttribute ("ID")), 1u) << name;
    }
}

// Compares each expected card with its XML row, then follows CARD_MODULE_ID into the DSP table to
// check that the module exists and has the expected name.
TEST (XEmbeddedIOBoardTable, OptionCardsHaveTheirModulePointsAndTheFormOfTheOtherRows)
{
    const auto boards = xboardsByName();
    for (const auto& card : C_optionCards)
    {
        ASSERT_EQ (boards.count (card.name), 1u) << card.name;
        auto* row = boards.at (card.name);
        EXPECT_EQ (row->getIntAttribute ("ID"), card.id) << card.name;
        EXPECT_EQ (row->getStringAttribute ("DESC"), card.description) << card.name;
        EXPECT_EQ (row->getStringAttribute ("CAT1"), "HIDDEN") << card.name;
        EXPECT_EQ (row->getStringAttribute ("CAT2"), "IO_BOARD") << card.name;
        EXPECT_EQ (row->getStringAttribute ("MANUFACTURER"), "Korvel") << card.name;
        EXPECT_EQ (row->getStringAttribute ("IOFIX"), "TRUE") << card.name;
        EXPECT_FALSE (row->hasAttribute ("MASTER")) << card.name;
        // No card is bound to one sampling rate.
        EXPECT_FALSE (row->hasAttribute ("SUPPORT_RATE")) << card.name;
        EXPECT_EQ (row->getIntAttribute ("CARD_MODULE_ID"), card.module) << card.name;
        EXPECT_EQ (row->getIntAttribute ("NUM_OF_POINTS"), card.points) << card.name;

        auto* module = XEmbeddedTable::XfindDefinition ("KorvelDSPComponentConf_xml", card.module);
        ASSERT_NE (module, nullptr) << card.name;
        EXPECT_EQ (module->getStringAttribute ("NAME"), card.moduleName) << card.name;
        EXPECT_EQ (module->getStringAttribute ("IS_PHYSICAL_IO"), "TRUE") << card.name;

        auto* io = row->getChildByName ("IO");
        ASSERT_NE (io, nullptr) << card.name;
        const auto dimensions = StringArray::fromTokens (card.dimensions, false);
        // Comparing the count catches an extra dimension, which the loop below would not notice
        // because it only asks for the expected ones.
        EXPECT_EQ (io->getNumAttributes(), dimensions.size()) << card.name;
        // "G_3_T_5_OUT=4" is cut at the equals sign into the attribute G_3_T_5_OUT and the number
        // 4. A missing attribute reads as 0 and fails.
        for (const auto& dimension : dimensions)
            EXPECT_EQ (io->getIntAttribute (dimension.upToFirstOccurrenceOf ("=", false, false)),
                       dimension.fromFirstOccurrenceOf ("=", false, false).getIntValue())
                << card.name << " " << dimension;
    }
}

TEST_F (XEmbeddedIOBoardLibrary, ConfigurableProcessorOffersTheOptionCardsAtEveryRate)
{
    ASSERT_TRUE (loaded);
    EXPECT_EQ (unknownCards, 0) << "a device model names a board that no row defines";
    EXPECT_EQ (XDefinitionLibraryManager::XgetInstance()->XgetNumberOfDefinition (KorvelDefintionLibraryIOBoard), 32);

    // The unsigned literal asks for the definition by ID, where the fixture's xboard asks by name.
    auto* processor = dynamic_cast<XTaldorDeviceDefinition*> (XDefinitionLibraryManager::XgetInstance()->XgetDefinition (701018u).get());
    ASSERT_NE (processor, nullptr);
    ASSERT_TRUE (processor->XisIOCardConfigurable());
    ASSERT_EQ (processor->XgetDeviceMaxIOSlots(), 16);

    // The empty first name is the choice of no card. The ten others follow the order of the
    // processor's SLOT_TYPE_0 attribute, and that order is part of the check.
    const StringArray names { "", "CARD_ANALOG_IN_2", "CARD_ANALOG_OUT_2", "CARD_AES_EBU_IN_2", "CARD_AES_EBU_OUT_2",
                              "CARD_USB_AUDIO_IN_2", "CARD_USB_AUDIO_OUT_2", "CARD_LOGIC_IN_4", "CARD_CONTROL_IN_4",
                              "CARD_LOGIC_OUT_4", "CARD_RELAY_OUT_4" };
    // Choice IDs count from 1, one more than the position in names: CARD_LOGIC_IN_4 stands at
    // position 7 and has ID 8.
    const Array<int> choiceIDs { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    // Takes the first, a middle and the last of the 16 slots, each at three rate indexes; the
    // choices must be the same in all nine cases.
    for (int slot : { 0, 7, 15 })
        for (int rate : { 0, 1, 2 })
        {
            EXPECT_EQ (processor->XgetPossibleSlotCardName (slot, rate), names) << slot << " " << rate;
            EXPECT_EQ (processor->XgetPosslbleSlotCardIndex (slot, rate), choiceIDs) << slot << " " << rate;
            const auto& descriptions = processor->XgetPossibleSlotCardDesc (slot, rate);
            ASSERT_EQ (descriptions.size(), names.size());
            EXPECT_EQ (descriptions[0], "None");
            // Starts at 1 because entry 0 is "None" and has no board to take a description from.
            for (int i = 1; i < names.size(); ++i)
                EXPECT_EQ (descriptions[i], xboard (names[i])->XgetDefinitionDescription()) << names[i];
        }
}

TEST_F (XEmbeddedIOBoardLibrary, BoardsReadAsTheCardsTheyStandFor)
{
    ASSERT_TRUE (loaded);
    for (const auto& card : C_optionCards)
    {
        const auto* board = xboard (card.name);
        ASSERT_NE (board, nullptr) << card.name;
        EXPECT_EQ ((int) board->XgetDefinitionID(), card.id) << card.name;
        EXPECT_TRUE (board->XisFixedArchitecture()) << card.name;
        EXPECT_FALSE (board->XisMasterBoard()) << card.name;
        EXPECT_EQ (board->XgetCardModuleID(), card.module) << card.name;
        EXPECT_EQ ((int) board->XgetNumberOfPoints(), card.points) << card.name;
        EXPECT_EQ ((int) board->XgetMinNumberOfPoints(), card.points) << card.name;
        // The rows have no SUPPORT_RATE attribute, as the XML test asserts, so 4 is what the
        // definition answers when the attribute is absent.
        EXPECT_EQ (board->XgetSupportedSamplingRate(), 4) << card.name;
        EXPECT_TRUE (board->XgroupHasPoint (KorvelIOGroupCard)) << card.name;
    }

    // The network GPIO cards: 64 points each way, network logic and network control.
    const auto* logic = xboard ("CARD_NETWORK_LOGIC_64x64");
    const auto* voltage = xboard ("CARD_NETWORK_VOLTAGE_64x64");
    ASSERT_NE (logic, nullptr);
    ASSERT_NE (voltage, nullptr);
    // These dimensions are the G_3_T_3 and G_3_T_7 entries of C_optionCards, read here through the
    // group, type and behaviour constants.
    for (int behaviour : { (int) KorvelIOBehaviorInput, (int) KorvelIOBehaviorOutput })
    {
        EXPECT_EQ (logic->XgetDimension (KorvelIOGroupCard, KorvelIOTypeNetworkLogic, behaviour), 64);
        EXPECT_EQ (voltage->XgetDimension (KorvelIOGroupCard, KorvelIOTypeNetworkControl, behaviour), 64);
    }
    // The relay card's points are logic outputs.
    EXPECT_EQ (xboard ("CARD_RELAY_OUT_4")->XgetDimension (KorvelIOGroupCard, KorvelIOTypeSystemLogic, KorvelIOBehaviorOutput), 4);
}
