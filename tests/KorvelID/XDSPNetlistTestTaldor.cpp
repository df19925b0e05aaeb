#include "XDSPNetlistTestSupport.h"
#include "KorvelID/XDSPKorvelParameterID.h"

using namespace korvelnetlisttest;
using namespace korvelimagetest;

namespace
{
    constexpr uint32 C_parameterStart = 8192 + 24576;   // one core

    std::vector<uint8> parameterBytes (XDSPTaldorNetlist& image)
    {
        const auto filled = XfilledBytes (image);
        return std::vector<uint8> (filled.begin() + image.XgetCoreAreaSize() + 24576, filled.end());
    }

    std::vector<uint8> asBytes (const std::string& text)
    {
        return std::vector<uint8> (text.begin(), text.end());
    }

    XDSPKorvelParameterID taldorAddress()
    {
        XDSPKorvelParameterID address;
        address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
        return address;
    }

    //==============================================================================
    // Three cores are refused and the image keeps its previous state.
    TEST (XDSPNetlistTaldorTest, MoreThanTwoCoresAreRefused)
    {
        XDSPTaldorNetlist image;
        image.XinitializeNetlistHeader (10, 1);
        image.XaddCardIDToList (4);

        XLogCapture log;
        image.XinitializeNetlistHeader (11, 3);
        EXPECT_EQ (log.XcountErrorLines ("XDSPTaldorNetlist::XinitializeNetlistHeader: exceed max number of core"), 1);
        EXPECT_EQ (image.XgetNumOfCore(), 1u);
        EXPECT_EQ (image.XgetDeviceID(), 10u);
        uint32 length = 0;
        image.XgetEntireNetlistBuffer (length);
        EXPECT_EQ (length, 8192u + 1073152u);
        image.XgetCardConfigBuffer (length);
        EXPECT_EQ (length, 4u);
    }

    // Re-initialising with the same core count keeps the buffer and its contents; another
    // count makes a fresh buffer of 0xFF.
    TEST (XDSPNetlistTaldorTest, ReallocationKeepsAnEqualSizedBuffer)
    {
        XDSPTaldorNetlist image;
        image.XinitializeNetlistHeader (10, 1);
        ASSERT_TRUE (image.XwritePermID (0x0102));
        image.XinitializeNetlistHeader (10, 1);

        uint32 length = 0;
        const uint8* bytes = image.XgetEntireNetlistBuffer (length);
        EXPECT_EQ (Xbytes (bytes + 8192, 2), (std::vector<uint8> { 1, 2 }));

        image.XinitializeNetlistHeader (10, 2);
        bytes = image.XgetEntireNetlistBuffer (length);
        EXPECT_EQ (length, 16384u + 1073152u);
        EXPECT_EQ (Xbytes (bytes + 16384, 2), (std::vector<uint8> { 0xFF, 0xFF }));
    }

    //==============================================================================
    // Segments: the first opens the section without ";", each later one overwrites the CR
    // before it with ";"; a text segment keeps a zero byte before what follows.
    TEST (XDSPNetlistTaldorTest, ParameterTargetsAreJoinedAsOneControlMessage)
    {
        XDSPTaldorNetlist image;
        image.XinitializeNetlistHeader (1, 1);
        EXPECT_TRUE (parameterBytes (image).empty());

        ASSERT_TRUE (image.XwriteParameterTarget ("/DSP/Gain/3/1/0/0/2", -12));
        EXPECT_EQ (parameterBytes (image), asBytes ("/DSP/Gain/3/1/0/0/2:-12\r"));

        ASSERT_TRUE (image.XwriteParameterTarget ("/CTL/Text/4/2/0/0/1", String ("ab")));
        ASSERT_TRUE (image.XwriteParameterTarget ("/DSP/Mute/5/1/1/0/3", 1));
        EXPECT_EQ (parameterBytes (image),
                   asBytes (std::string ("/DSP/Gain/3/1/0/0/2:-12;/CTL/Text/4/2/0/0/1:ab") + '\0' + ";/DSP/Mute/5/1/1/0/3:1\r"));

        const std::string expected = std::string ("/DSP/Gain/3/1/0/0/2:-12;/CTL/Text/4/2/0/0/1:ab") + '\0' + ";/DSP/Mute/5/1/1/0/3:1\r";
        EXPECT_EQ (XfilledBytes (image).size(), C_parameterStart + expected.size());
    }

    TEST (XDSPNetlistTaldorTest, TargetsOfTheWrongKindAreWrittenWithAWarning)
    {
        XDSPTaldorNetlist image;
        image.XinitializeNetlistHeader (1, 1);

        XLogCapture log;
        EXPECT_TRUE (image.XwriteParameterTarget ("/CTL/Logic/1/1/0/0/1", 5));
        EXPECT_TRUE (image.XwriteParameterTarget ("/DSP/Gain/1/1/0/0/1", String ("x")));
        EXPECT_EQ (log.XcountErrorLines ("Detected writing numeric data to CTL and D_B target. Warning this can cause error !!!!"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XUtility::XaddNextStringSegmentToBuffer: Detected writing non CTL and D_B target as "
                                         "string. Warning this can cause error !!!!"), 1);
    }

    // The section holds 1048576 bytes: a segment that needs one byte more is refused whole.
    TEST (XDSPNetlistTaldorTest, ParameterTargetThatDoesNotFitIsRefused)
    {
        struct Case { int targetLength; bool text; bool accepted; };
        const std::vector<Case> cases {
            { 1048576 - 3, false, true },    // "/..." ":" "7" CR
            { 1048576 - 2, false, false },
            { 1048576 - 4, true, true },     // ":" "7" NUL CR
            { 1048576 - 3, true, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (c.targetLength) + (c.text ? " text" : " numeric"));
            XDSPTaldorNetlist image;
            image.XinitializeNetlistHeader (1, 1);
            const String target = "/CTL" + String::repeatedString ("a", c.targetLength - 4);

            XLogCapture log;
            const bool written = c.text ? image.XwriteParameterTarget (target, String ("7"))
                                        : image.XwriteParameterTarget (target, 7);
            EXPECT_EQ (written, c.accepted);

            uint32 length = 0;
            const uint8* bytes = image.XgetEntireNetlistBuffer (length);
            EXPECT_EQ (XfilledBytes (image).size(), c.accepted ? (size_t) length : (size_t) C_parameterStart);
            EXPECT_EQ (bytes[C_parameterStart], c.accepted ? '/' : 0xFF);
            EXPECT_EQ (bytes[length - 1], c.accepted ? '\r' : 0xFF);
        }
    }

    // Segments decode back into addresses and values; the end of the targets is logged.
    TEST (XDSPNetlistTaldorTest, ParameterTargetsDecodeBackIntoAddresses)
    {
        XDSPTaldorNetlist image;
        image.XinitializeNetlistHeader (0x1122334455667788ull, 1);
        ASSERT_TRUE (image.XwriteParameterTarget ("/DSP/Gain/3/1/2/4/5", -12));
        ASSERT_TRUE (image.XwriteParameterTarget ("/CTL/Text/260/2/0/0/1", String ("ab")));
        ASSERT_TRUE (image.XwriteParameterTarget ("/DSP/cut", 9));

        struct Expected { const char* name; uint16 module; uint8 type, channel, aux, param; int value; bool decodes; };
        const std::vector<Expected> expected {
            { "Gain", 3,   1, 2, 4, 5, -12, true },
            { "Text", 260, 2, 0, 0, 1, 0,   true },
            { "",     0,   0, 0, 0, 0, 9,   false },
        };

        uint32 position = 0;
        for (const auto& e : expected)
        {
            SCOPED_TRACE (e.name);
            auto address = taldorAddress();
            int value = 99;
            XLogCapture log;
            ASSERT_TRUE (image.XobtainParamIDAndValueFromBuffer (position, address, value));
            EXPECT_EQ (log.XcountErrorLines ("XDSPTaldorNetlist->XobtainParamIDAndValueFromBuffer: Cannot decode target : /DSP/cut"),
                       e.decodes ? 0 : 1);
            EXPECT_EQ (value, e.value);
            EXPECT_EQ (address.XgetDevicePhysicalID(), 0x1122334455667788ull);

            if (e.decodes)
            {
                EXPECT_EQ (address.XgetModuleDefinitionName(), e.name);
                EXPECT_EQ (address.XgetModulePermID(), e.module);
                EXPECT_EQ (address.XgetDSPModType(), e.type);
                EXPECT_EQ (address.XgetDSPChannelID(), e.channel);
                EXPECT_EQ (address.XgetDSPAuxID(), e.aux);
                EXPECT_EQ (address.XgetDSPParamID(), e.param);
            }
        }

        // The last pair ends before the section's closing CR, where a walk stops.
        const auto used = (uint32) parameterBytes (image).size();
        EXPECT_EQ (position, used - 1);

        auto address = taldorAddress();
        int value = 0;
        XLogCapture log;
        EXPECT_FALSE (image.XobtainParamIDAndValueFromBuffer (position, address, value));
        position = used;
        EXPECT_FALSE (image.XobtainParamIDAndValueFromBuffer (position, address, value));
        position = 0xFFFFFFFF;
        EXPECT_FALSE (image.XobtainParamIDAndValueFromBuffer (position, address, value));
        EXPECT_EQ (log.XcountErrorLines ("XDSPTaldorNetlist->XobtainParamIDAndValueFromBuffer: BufferIndex out of range."
                                         " Max size of buffer:1048576 pointer:" + String (used)), 1);
        EXPECT_EQ (log.XcountErrorLines ("XDSPTaldorNetlist->XobtainParamIDAndValueFromBuffer: BufferIndex out of range."
                                         " Max size of buffer:1048576 pointer:4294967295"), 1);
    }

    // A loaded image's targets are read only up to its filled size, never from stale bytes.
    TEST (XDSPNetlistTaldorTest, DecodingStopsAtTheLoadedSize)
    {
        XDSPTaldorNetlist image;
        image.XinitializeNetlistHeader (3, 1);
        std::vector<uint8> bytes (C_parameterStart, 0);
        const auto segment = asBytes ("/DSP/A/1/1/0/0/1:4\r/DSP/B/2/1/0/0/1:5\r");
        bytes.insert (bytes.end(), segment.begin(), segment.begin() + 19);
        ASSERT_TRUE (image.XloadFromMemoryBuffer (bytes.data(), (int) bytes.size()));

        uint32 position = 0;
        auto address = taldorAddress();
        int value = 0;
        ASSERT_TRUE (image.XobtainParamIDAndValueFromBuffer (position, address, value));
        EXPECT_EQ (value, 4);
        XLogCapture log;
        EXPECT_FALSE (image.XobtainParamIDAndValueFromBuffer (position, address, value));
    }

    //==============================================================================
    // Record n at offset n * 256 of the trigger section: type, value big-endian, 0xFF.
    TEST (XDSPNetlistTaldorTest, TriggerRecordsFollowTheIDSections)
    {
        for (const uint32 cores : { 1u, 2u })
        {
            XDSPTaldorNetlist image;
            image.XinitializeNetlistHeader (1, cores);
            const uint32 section = cores * 8192 + 8192;

            XLogCapture log;
            EXPECT_TRUE (image.XwritePresetActionTriggerParameter (63, KorvelDSPActionTriggerTypePresetRecall, 0x0102));
            EXPECT_TRUE (image.XwritePresetActionTriggerParameter (0, (KorvelDSPActionTriggerType) 0, 199));
            EXPECT_FALSE (image.XwritePresetActionTriggerParameter (64, KorvelDSPActionTriggerTypePresetRecall, 1));
            EXPECT_FALSE (image.XwritePresetActionTriggerParameter (255, KorvelDSPActionTriggerTypePresetRecall, 1));
            EXPECT_TRUE (log.XgetText().trim().isEmpty());

            uint32 length = 0;
            const uint8* bytes = image.XgetEntireNetlistBuffer (length);
            std::vector<uint8> last (256, 0xFF);
            last[0] = 1; last[1] = 1; last[2] = 2;
            EXPECT_EQ (Xbytes (bytes + section + 16128, 256), last);
            EXPECT_EQ (Xbytes (bytes + section, 4), (std::vector<uint8> { 0, 0, 199, 0xFF }));
            EXPECT_EQ (Xbytes (bytes + section + 256, 16384 - 512), std::vector<uint8> (16384 - 512, 0xFF));
            EXPECT_EQ (bytes[section + 16384], 0xFF);
        }
    }

    //==============================================================================
    TEST (XDSPNetlistTaldorTest, CardListIsLittleEndianAndHoldsAtMost24)
    {
        XDSPTaldorNetlist image;
        uint32 length = 99;
        image.XgetCardConfigBuffer (length);
        EXPECT_EQ (length, 0u);

        image.XaddCardIDToList (1);
        image.XaddCardIDToList (2);
        const uint8* bytes = image.XgetCardConfigBuffer (length);
        EXPECT_EQ (Xbytes (bytes, length), (std::vector<uint8> { 1, 0, 0, 0, 2, 0, 0, 0 }));

        image.XaddCardIDToList (0x01020304);
        bytes = image.XgetCardConfigBuffer (length);
        EXPECT_EQ (Xbytes (bytes + 8, 4), (std::vector<uint8> { 4, 3, 2, 1 }));

        Array<int> ids;
        for (int i = 0; i < 25; ++i)
            ids.add (100 + i);

        struct Case { uint32 count; int available; bool applied; };
        for (const auto& c : { Case { 25, 25, false }, Case { 5, 4, false }, Case { 24, 24, true }, Case { 2, 2, true } })
        {
            Array<int> given (ids.begin(), c.available);
            const auto before = Xbytes (image.XgetCardConfigBuffer (length), length);
            image.XsetHardcodeCardConfig (c.count, given);
            bytes = image.XgetCardConfigBuffer (length);

            if (c.applied)
            {
                EXPECT_EQ (length, c.count * 4);
                EXPECT_EQ (Xbytes (bytes + 4, 4), (std::vector<uint8> { 101, 0, 0, 0 }));
            }
            else
            {
                EXPECT_EQ (Xbytes (bytes, length), before) << c.count;
            }
        }

        for (int i = 0; i < 30; ++i)
            image.XaddCardIDToList (7);
        image.XgetCardConfigBuffer (length);
        EXPECT_EQ (length, 96u);

        image.XinitializeNetlistHeader (1, 1);
        image.XgetCardConfigBuffer (length);
        EXPECT_EQ (length, 0u);
    }

    // The companions live beside the buffer: neither hashed nor cached, and header
    // initialisation keeps all but the card list.
    TEST (XDSPNetlistTaldorTest, CompanionsStayOutOfTheImage)
    {
        XScopedDataFolder data;
        XDSPTaldorNetlist image;
        image.XinitializeNetlistHeader (12, 1);
        const auto filled = XfilledBytes (image);
        const String hash = image.XgenerateHash();

        uint8* block = image.XcreateGenericProtocolBuffer (3);
        ASSERT_NE (block, nullptr);
        memcpy (block, "abc", 3);
        image.XsetLuaDriverList ("4500001 4500002");
        image.XsetNetworkLogicConfig (0, 5, 6);
        image.XaddCardIDToList (3);

        EXPECT_EQ (XfilledBytes (image), filled);
        EXPECT_EQ (image.XgenerateHash(), hash);
        ASSERT_TRUE (image.XwriteToCacheFile());
        EXPECT_EQ ((size_t) data.file ("12_Netlist.dat").getSize(), filled.size());

        image.XinitializeNetlistHeader (12, 1);
        uint32 size = 0;
        const uint8* kept = image.XgetGenericProtocolBuffer (size);
        EXPECT_EQ (Xbytes (kept, size), asBytes ("abc"));
        EXPECT_EQ (image.XgetGenericProtocolSize(), 3u);
        EXPECT_EQ (image.XgetLuaDriverList(), "4500001 4500002");
        EXPECT_EQ (image.XgetNetworkLogicBuffer (size)[7], 5);

        image.XclearGenericProtocol();
        EXPECT_EQ (image.XgetGenericProtocolBuffer (size), nullptr);
        EXPECT_EQ (size, 0u);
    }

    //==============================================================================
    // Entry n at n * 12: the device ID and the point index, both big-endian.
    TEST (XDSPNetlistTaldorTest, NetworkTablesHold64BigEndianEntries)
    {
        struct Table
        {
            const char* name;
            std::function<void (XDSPTaldorNetlist&, int, uint64, int32)> set;
            std::function<const uint8* (XDSPTaldorNetlist&, uint32&)> get;
        };

        const std::vector<Table> tables {
            { "XsetNetworkLogicConfig",
              [] (XDSPTaldorNetlist& n, int i, uint64 id, int32 p) { n.XsetNetworkLogicConfig (i, id, p); },
              [] (XDSPTaldorNetlist& n, uint32& l) { return n.XgetNetworkLogicBuffer (l); } },
            { "XsetNetworkVoltageConfig",
              [] (XDSPTaldorNetlist& n, int i, uint64 id, int32 p) { n.XsetNetworkVoltageConfig (i, id, p); },
              [] (XDSPTaldorNetlist& n, uint32& l) { return n.XgetNetworkVoltageBuffer (l); } },
        };

        for (const auto& table : tables)
        {
            SCOPED_TRACE (table.name);
            XDSPTaldorNetlist image;
            uint32 length = 0;
            const uint8* bytes = table.get (image, length);
            ASSERT_EQ (length, 768u);
            EXPECT_EQ (Xbytes (bytes, length), std::vector<uint8> (768, 0));

            table.set (image, 63, 0x0102030405060708ull, -2);
            EXPECT_EQ (Xbytes (bytes + 756, 12), (std::vector<uint8> { 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0xFF, 0xFF, 0xFE }));

            const auto before = Xbytes (bytes, length);
            XLogCapture log;
            table.set (image, 64, 1, 1);
            table.set (image, -1, 1, 1);
            EXPECT_EQ (log.XcountErrorLines (String ("XDSPTaldorNetlist->") + table.name + ": Invalid Index : 64"), 1);
            EXPECT_EQ (log.XcountErrorLines (String ("XDSPTaldorNetlist->") + table.name + ": Invalid Index : -1"), 1);
            EXPECT_EQ (Xbytes (bytes, length), before);
        }
    }

    // The files hold little-endian entries of 12 bytes; only whole entries are taken, at most 64.
    TEST (XDSPNetlistTaldorTest, NetworkTablesReloadFromTheirFiles)
    {
        struct Table
        {
            const char* file;
            const char* notFound;
            std::function<bool (XDSPTaldorNetlist&)> reload;
            std::function<const uint8* (XDSPTaldorNetlist&, uint32&)> get;
        };

        const std::vector<Table> tables {
            { "NetworkLogicConfig.xml", "XDSPTaldorNetlist::XreloadNetworkLogicConfigFile: File Not Found : ",
              [] (XDSPTaldorNetlist& n) { return n.XreloadNetworkLogicConfigFile(); },
              [] (XDSPTaldorNetlist& n, uint32& l) { return n.XgetNetworkLogicBuffer (l); } },
            { "NetworkVoltageConfig.xml", "XDSPTaldorNetlist::XreloadNetworkVoltageConfigFile: File Not Found ",
              [] (XDSPTaldorNetlist& n) { return n.XreloadNetworkVoltageConfigFile(); },
              [] (XDSPTaldorNetlist& n, uint32& l) { return n.XgetNetworkVoltageBuffer (l); } },
        };

        for (const auto& table : tables)
        {
            SCOPED_TRACE (table.file);
            XScopedDataFolder data;
            const File file = data.file ("ConfigXML").getChildFile (table.file);
            XDSPTaldorNetlist image;
            uint32 length = 0;
            const uint8* bytes = table.get (image, length);

            image.XsetNetworkLogicConfig (5, 9, 9);
            image.XsetNetworkVoltageConfig (5, 9, 9);
            {
                XLogCapture log;
                EXPECT_FALSE (table.reload (image));
                EXPECT_EQ (log.XcountErrorLines (table.notFound + file.getFullPathName()), 1);
                EXPECT_EQ (Xbytes (bytes, length), std::vector<uint8> (768, 0));
            }

            std::vector<uint8> raw (30, 0);
            for (int i = 0; i < 30; ++i)
                raw[(size_t) i] = (uint8) (i + 1);
            ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (file.replaceWithData (raw.data(), raw.size()));

            EXPECT_TRUE (table.reload (image));
            std::vector<uint8> expected (768, 0);
            const std::vector<uint8> entries { 8, 7, 6, 5, 4, 3, 2, 1, 12, 11, 10, 9,
                                               20, 19, 18, 17, 16, 15, 14, 13, 24, 23, 22, 21 };
            std::copy (entries.begin(), entries.end(), expected.begin());
            EXPECT_EQ (Xbytes (bytes, length), expected);

            std::vector<uint8> large (2000, 0xAB);
            ASSERT_TRUE (file.replaceWithData (large.data(), large.size()));
            EXPECT_TRUE (table.reload (image));
            EXPECT_EQ (Xbytes (bytes, length), std::vector<uint8> (768, 0xAB));
        }
    }

    //==============================================================================
    // "DSP_paramDebug.txt": the ID sections, the trigger records and one line per target.
    TEST (XDSPNetlistTaldorTest, ParamDumpListsSectionsAndTargets)
    {
        XScopedDataFolder data;
        XDSPTaldorNetlist image;
        image.XinitializeNetlistHeader (1, 1);
        image.XwritePermID (0x0102);
        image.XwritePresetActionTriggerParameter (1, KorvelDSPActionTriggerTypePresetRecall, 7);
        image.XwriteParameterTarget ("/DSP/Gain/3/1/0/0/2", -12);
        image.XwriteParameterTarget ("/CTL/Text/4/2/0/0/1", String ("ab"));
        image.XdumpParamSection();

        const StringArray lines = XfileLines (data.file ("DSP_paramDebug.txt"));
        const String ffLine = "ff ff ff ff  ff ff ff ff    ff ff ff ff  ff ff ff ff";
        ASSERT_EQ (lines.size(), 3 + 256 + 3 + 256 + 1 + 64 * 17 + 1 + 2);
        EXPECT_EQ (lines[0], "\r\n");
        EXPECT_EQ (lines[1], "\r\n");
        EXPECT_EQ (lines[2], "******** Perm ID Section *********** \r\n");
        EXPECT_EQ (lines[3], "000000: 01 02 ff ff  ff ff ff ff    ff ff ff ff  ff ff ff ff \r\n");
        EXPECT_EQ (lines[4], "000016: " + ffLine + " \r\n");
        EXPECT_EQ (lines[261], "******** Dynamic ID Section *********** \r\n");
        EXPECT_EQ (lines[518], "******** Action Trigger section *********** \r\n");
        EXPECT_EQ (lines[519], "     * Channel : 0\r\n");
        EXPECT_EQ (lines[520], "        " + ffLine + "\r\n");
        EXPECT_EQ (lines[536], "     * Channel : 1\r\n");
        EXPECT_EQ (lines[537], "        01 00 07 ff  ff ff ff ff    ff ff ff ff  ff ff ff ff\r\n");
        EXPECT_EQ (lines[1607], "******** Parameter section *********** \r\n");
        EXPECT_EQ (lines[1608], "/DSP/Gain/3/1/0/0/2 : -12\r\n");
        EXPECT_EQ (lines[1609], "/CTL/Text/4/2/0/0/1 : ab\r\n");
    }
}
