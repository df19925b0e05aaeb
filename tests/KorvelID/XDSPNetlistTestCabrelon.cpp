/*
 * Checks what only XDSPCabrelonNetlist has: parallel record arrays at fixed offsets in a
 * 65536-byte image, a table of module names, and the lookup from permanent ID to name. Each writer
 * appends at its own position, so the entries of one record belong together only by index and each
 * array needs one write per record. XobtainParamIDFromIndex reads a record straight from the
 * buffer, whereas module names appear only after XUpdateCacheFromBuffer has built the map from the
 * ID and name tables. The last test checks the text dump of these sections line by line.
 */
#include "XDSPNetlistTestSupport.h"
#include "KorvelID/XDSPKorvelParameterID.h"

using namespace korvelnetlisttest;
using namespace korvelimagetest;

namespace
{
    const uint8* entireBuffer (XDSPCabrelonNetlist& image)
    {
        uint32 length = 0;
        return image.XgetEntireNetlistBuffer (length);
    }

    // A refused initialisation must leave an image already in use untouched. Device ID, core count
    // and header bytes are therefore set first and compared after the two refused calls.
    TEST (XDSPNetlistCabrelonTest, AnyCoreCountButOneIsRefused)
    {
        XDSPCabrelonNetlist image;
        image.XinitializeNetlistHeader (4, 1);
        image.XsetHeaderNumOfModule (0, 3);

        XLogCapture log;
        image.XinitializeNetlistHeader (5, 2);
        image.XinitializeNetlistHeader (5, 0);
        EXPECT_EQ (log.XcountErrorLines ("XDSPCabrelonNetlist::XinitializeNetlistHeader: number of core must be 1"), 2);
        EXPECT_EQ (image.XgetDeviceID(), 4u);
        EXPECT_EQ (image.XgetNumOfCore(), 1u);
        // Byte 1 is the low byte of the module count. A zero here would mean that the buffer was
        // reset before the core count was checked.
        EXPECT_EQ (entireBuffer (image)[1], 3);
    }

    //==============================================================================
    // Each array of the parameter records: its offset, entry size and byte order; 4094
    // entries, the last two left 0xFF.
    TEST (XDSPNetlistCabrelonTest, RecordArraysHold4094EntriesAtTheirOffsets)
    {
        // Describes one array: where it starts, how wide an entry is, and a write call that cuts a
        // 32-bit value to that width.
        struct Array
        {
            const char* name;
            uint32 offset;
            uint32 entrySize;
            std::function<bool (XDSPCabrelonNetlist&, uint32)> write;
            std::vector<uint8> firstEntry;    // of the value 0x01020304 cut to the entry
        };

        // The casts keep the low bytes, so 0x01020304 becomes 0x0304 in a two-byte array and 0x04
        // in the one-byte array, while the default values keep all four bytes.
        const std::vector<Array> arrays {
            { "module numbers",    4096,  2, [] (XDSPCabrelonNetlist& n, uint32 v) { return n.XwriteModuleNumber ((uint16) v); },  { 3, 4 } },
            { "channel numbers",   12288, 2, [] (XDSPCabrelonNetlist& n, uint32 v) { return n.XwriteChannelNumber ((uint16) v); }, { 3, 4 } },
            { "aux numbers",       20480, 2, [] (XDSPCabrelonNetlist& n, uint32 v) { return n.XwriteAuxNumber ((uint16) v); },     { 3, 4 } },
            { "parameter numbers", 28672, 2, [] (XDSPCabrelonNetlist& n, uint32 v) { return n.XwriteParamNumber ((uint16) v); },   { 3, 4 } },
            { "module types",      36864, 1, [] (XDSPCabrelonNetlist& n, uint32 v) { return n.XwriteModTye ((uint8) v); },         { 4 } },
            { "default values",    40960, 4, [] (XDSPCabrelonNetlist& n, uint32 v) { return n.XwriteDefaultValue ((int) v); },     { 1, 2, 3, 4 } },
        };

        for (const auto& array : arrays)
        {
            SCOPED_TRACE (array.name);
            XDSPCabrelonNetlist image;
            image.XinitializeNetlistHeader (1, 1);
            const auto before = XfilledBytes (image);

            ASSERT_TRUE (array.write (image, 0x01020304));
            for (uint32 i = 1; i < 4094; ++i)
                ASSERT_TRUE (array.write (image, 0)) << i;
            // The 4095th entry is refused although the array has room for 4096. The module numbers
            // thus end at 4096 + 4094 * 2 = 12284, four bytes before the channel numbers begin.
            EXPECT_FALSE (array.write (image, 0));

            const auto after = XfilledBytes (image);
            ASSERT_EQ (after.size(), 65536u);

            std::vector<uint8> expected = before;
            // The fill covers all 4094 entries and the copy then restores the first, so this order
            // matters. Comparing the whole image also shows that the neighbouring arrays and the
            // last two entries were not touched.
            std::fill (expected.begin() + array.offset, expected.begin() + array.offset + 4094 * array.entrySize, 0);
            std::copy (array.firstEntry.begin(), array.firstEntry.end(), expected.begin() + array.offset);
            EXPECT_EQ (after, expected);
        }
    }

    // A negative value is stored in two's complement with the high byte first, so -2 is
    // 0xFFFFFFFE.
    TEST (XDSPNetlistCabrelonTest, DefaultValuesAreSignedBigEndian)
    {
        XDSPCabrelonNetlist image;
        image.XinitializeNetlistHeader (1, 1);
        ASSERT_TRUE (image.XwriteDefaultValue (-2));
        EXPECT_EQ (Xbytes (entireBuffer (image) + 40960, 4), (std::vector<uint8> { 0xFF, 0xFF, 0xFF, 0xFE }));
    }

    // Names are 8 bytes, cut or zero-padded; 512 fit.
    TEST (XDSPNetlistCabrelonTest, ModuleNamesAreEightBytesAnd512Fit)
    {
        XDSPCabrelonNetlist image;
        image.XinitializeNetlistHeader (1, 1);
        ASSERT_TRUE (image.XwriteModuleName ("Mix"));
        ASSERT_TRUE (image.XwriteModuleName ("Compressor"));
        // The accented letter takes two bytes in UTF-8. The limit of 8 counts bytes and not
        // characters, so this name uses six and gets two zeros.
        ASSERT_TRUE (image.XwriteModuleName (String::fromUTF8 ("Gain\xc3\xa9")));

        const uint8* bytes = entireBuffer (image);
        // A name cut to eight bytes has no zero after it, so a reader must stop at the entry width
        // and not look for a terminator.
        EXPECT_EQ (Xbytes (bytes + 57344, 24), (std::vector<uint8> { 'M', 'i', 'x', 0, 0, 0, 0, 0,
                                                                     'C', 'o', 'm', 'p', 'r', 'e', 's', 's',
                                                                     'G', 'a', 'i', 'n', 0xc3, 0xa9, 0, 0 }));

        for (int i = 3; i < 512; ++i)
            ASSERT_TRUE (image.XwriteModuleName ("N")) << i;
        EXPECT_FALSE (image.XwriteModuleName ("N"));
        // The table ends at 57344 + 512 * 8 = 61440. That byte must still be 0xFF, so the refused
        // name did not spill into the next section.
        EXPECT_EQ (bytes[57344 + 4096], 0xFF);
    }

    //==============================================================================
    // Records decode into addresses: the low byte of each 16-bit number, the module type, the
    // device ID and, once mapped, the module name.
    TEST (XDSPNetlistCabrelonTest, RecordsDecodeIntoParameterAddresses)
    {
        XDSPCabrelonNetlist image;
        image.XinitializeNetlistHeader (0xABCDEF, 1);

        struct Record { uint16 module; uint8 type; uint16 channel, aux, param; int value; };
        // The 16-bit numbers carry a high byte on purpose: channel 0x0103 must decode to 3 and
        // parameter 0x0305 to 5, while aux 0x00FF keeps its full low byte of 255.
        const std::vector<Record> records {
            { 17, 2, 0x0103, 0x0002, 0x0305, 100 },
            { 18, 1, 0x0000, 0x00FF, 0x0001, -5 },
        };

        // Each array is written once per record. Leaving one out would shift its later entries
        // against the other arrays and mix up the records.
        for (const auto& r : records)
        {
            ASSERT_TRUE (image.XwriteModuleNumber (r.module));
            ASSERT_TRUE (image.XwriteModTye (r.type));
            ASSERT_TRUE (image.XwriteChannelNumber (r.channel));
            ASSERT_TRUE (image.XwriteAuxNumber (r.aux));
            ASSERT_TRUE (image.XwriteParamNumber (r.param));
            ASSERT_TRUE (image.XwriteDefaultValue (r.value));
        }

        // The permanent ID and the name are both entry 0 of their tables, and that shared index is
        // what joins module 17 to its name.
        image.XwritePermID (17);
        image.XwriteModuleName ("MixA");
        image.XsetHeaderNumOfModule (0, 1);

        const std::vector<std::tuple<uint8, uint8, uint8, String>> expected {
            { 3, 2, 5, "" },
            { 0, 255, 1, "" },
        };

        // The first pass runs before a refresh and finds no names. The second refreshes and finds
        // one for module 17 only, since module 18 has no entry in the permanent ID table.
        for (size_t pass = 0; pass < 2; ++pass)
        {
            if (pass == 1)
                ASSERT_TRUE (image.XUpdateCacheFromBuffer (65536));

            for (uint32 i = 0; i < records.size(); ++i)
            {
                SCOPED_TRACE (String ((int) pass) + "/" + String (i));
                XDSPKorvelParameterID address;
                ASSERT_TRUE (image.XobtainParamIDFromIndex (i, address));
                EXPECT_EQ (address.XgetDevicePhysicalID(), 0xABCDEFu);
                EXPECT_EQ (address.XgetModulePermID(), records[i].module);
                EXPECT_EQ (address.XgetDSPModType(), records[i].type);
                EXPECT_EQ (address.XgetDSPChannelID(), std::get<0> (expected[i]));
                EXPECT_EQ (address.XgetDSPAuxID(), std::get<1> (expected[i]));
                EXPECT_EQ (address.XgetDSPParamID(), std::get<2> (expected[i]));
                EXPECT_EQ (address.XgetModuleDefinitionName(), (pass == 1 && i == 0) ? String ("MixA") : String());
            }
        }

        XDSPKorvelParameterID address;
        {
            XLogCapture log;
            // Entries 2 and 4093 are inside the arrays but were never written. Such an entry ends
            // the list without a log line, so a caller can count up until the first refusal.
            EXPECT_FALSE (image.XobtainParamIDFromIndex (2, address));
            EXPECT_FALSE (image.XobtainParamIDFromIndex (4093, address));
            EXPECT_TRUE (log.XgetText().trim().isEmpty());
        }

        XLogCapture log;
        // Index 4094 is the first one past the writable entries and is logged as an error. The
        // maximum value makes sure that computing an offset from the index cannot wrap round to a
        // valid one.
        EXPECT_FALSE (image.XobtainParamIDFromIndex (4094, address));
        EXPECT_FALSE (image.XobtainParamIDFromIndex (0xFFFFFFFF, address));
        EXPECT_EQ (log.XcountErrorLines ("XDSPCabrelonNetlist->XobtainParamIDFromIndex: Index out of range. Max number of module:1 index:4094"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XDSPCabrelonNetlist->XobtainParamIDFromIndex: Index out of range. Max number of module:1 index:4294967295"), 1);
    }

    // The refresh maps each permanent ID to the name of its first occurrence, reading three
    // entries past the module total.
    TEST (XDSPNetlistCabrelonTest, CacheRefreshMapsPermanentIDsToTheirFirstName)
    {
        XDSPCabrelonNetlist image;
        image.XinitializeNetlistHeader (1, 1);

        const std::vector<std::pair<uint16, const char*>> modules {
            { 10, "First" }, { 11, "Second" }, { 10, "Again" }, { 12, "Extra1" }, { 13, "Extra2" }, { 14, "Extra3" }, { 15, "Past" },
        };

        for (const auto& m : modules)
        {
            ASSERT_TRUE (image.XwritePermID (m.first));
            ASSERT_TRUE (image.XwriteModuleName (m.second));
        }

        // Three modules plus three more entries are read, so the map sees the IDs 10, 11, 10, 12,
        // 13 and 14. The seventh entry, 15, is left out.
        image.XsetHeaderNumOfModule (0, 3);
        ASSERT_TRUE (image.XUpdateCacheFromBuffer (65536));

        String name;
        EXPECT_TRUE (image.XgetModuleName (10, name));
        EXPECT_EQ (name, "First");
        EXPECT_TRUE (image.XgetModuleName (11, name));
        EXPECT_EQ (name, "Second");
        EXPECT_TRUE (image.XgetModuleName (14, name));
        EXPECT_EQ (name, "Extra3");
        EXPECT_FALSE (image.XgetModuleName (15, name));
        // Six entries were read but ID 10 occurs twice, so five names remain.
        EXPECT_EQ (image.XgetNumberOfModuleNames(), 5);

        // A refused refresh keeps the map; an accepted one rebuilds it.
        XLogCapture log;
        EXPECT_FALSE (image.XUpdateCacheFromBuffer (65537));
        EXPECT_EQ (image.XgetNumberOfModuleNames(), 5);
        image.XsetHeaderNumOfModule (0, 0);
        // Three entries are still read with a module count of 0: 10, 11 and 10 again, which makes
        // two names. The tables lie past the 4096 bytes given here, so the refresh reads them from
        // the buffer whatever the filled size is.
        ASSERT_TRUE (image.XUpdateCacheFromBuffer (4096));
        EXPECT_EQ (image.XgetNumberOfModuleNames(), 2);
    }

    // A header claiming 0xFFFF modules (bytes from a device) reads no further than 512 + 3
    // entries, all inside the buffer.
    TEST (XDSPNetlistCabrelonTest, CacheRefreshOfAFullHeaderStaysInsideTheBuffer)
    {
        XDSPCabrelonNetlist image;
        image.XinitializeNetlistHeader (2, 1);

        uint32 length = 0;
        uint8* bytes = image.XgetEntireNetlistBuffer (length);
        // Writes the count straight into the buffer, high byte first, as a load from a device
        // could leave it.
        bytes[0] = 0xFF;
        bytes[1] = 0xFF;
        // From the start of the permanent ID table to the end of the buffer, each two-byte entry
        // holds its own index. The IDs are therefore all different, and the size of the map tells
        // how many entries were read.
        for (uint32 i = 0; i < (length - 62464) / 2; ++i)
        {
            bytes[62464 + 2 * i] = (uint8) (i >> 8);
            bytes[62464 + 2 * i + 1] = (uint8) i;
        }

        ASSERT_TRUE (image.XUpdateCacheFromBuffer (length));
        EXPECT_EQ (image.XgetTotalNumberOfModules(), 512);
        EXPECT_EQ (image.XgetNumberOfModuleNames(), 515);
        String name;
        // ID 514 is the last of the 515 entries and 515 is the first one not read, which fixes the
        // limit from both sides.
        EXPECT_TRUE (image.XgetModuleName (514, name));
        EXPECT_FALSE (image.XgetModuleName (515, name));
    }

    // In this family a fresh image already counts as filled to the end of its buffer, so the
    // record arrays and tables are included even before anything is written to them.
    TEST (XDSPNetlistCabrelonTest, FreshImageIsSentWhole)
    {
        XDSPCabrelonNetlist image;
        image.XinitializeNetlistHeader (1, 1);
        const auto bytes = XfilledBytes (image);
        ASSERT_EQ (bytes.size(), 65536u);
        EXPECT_EQ (std::vector<uint8> (bytes.begin() + 24, bytes.end()), std::vector<uint8> (65536 - 24, 0xFF));

        // A loaded copy is as long as what was loaded.
        ASSERT_TRUE (image.XloadFromMemoryBuffer (bytes.data(), 5000));
        EXPECT_EQ (XfilledBytes (image).size(), 5000u);
    }

    //==============================================================================
    TEST (XDSPNetlistCabrelonTest, ParamDumpListsEverySection)
    {
        XScopedDataFolder data;
        XDSPCabrelonNetlist image;
        image.XinitializeNetlistHeader (1, 1);
        image.XwriteModuleNumber (7);
        image.XwriteDefaultValue (-2);
        image.XwriteDefaultValue (300);
        image.XwriteModuleName ("MixA");
        image.XwriteModuleName ("Compressor");
        image.XdumpParamSection();

        const StringArray lines = XfileLines (data.file ("DSP_paramDebug.txt"));
        const String ff = "ff ff ff ff  ff ff ff ff    ff ff ff ff  ff ff ff ff";

        struct Title { int line; const char* text; };
        // Titles: the first has no blank lines before it, each later one two.
        const std::vector<Title> titles {
            { 0, "******** Module Number Section *********** " },
            { 1 + 512 + 2, "******** Channel Number Section *********** " },
            { 515 + 515, "******** Aux Number Section *********** " },
            { 515 + 2 * 515, "******** Parameter Number Section *********** " },
            { 515 + 3 * 515, "******** Mod Type Section *********** " },
            { 515 + 3 * 515 + 259, "******** Default Value Section *********** " },
            { 515 + 3 * 515 + 259 + 1027, "******** Module Name Section *********** " },
            { 515 + 3 * 515 + 259 + 1027 + 259, "******** Network Config Section *********** " },
            { 515 + 3 * 515 + 259 + 1027 + 259 + 67, "******** Perm ID Section *********** " },
            { 515 + 3 * 515 + 259 + 1027 + 259 + 67 * 2, "******** Dynamic ID Section *********** " },
        };

        // The last section has a title and 64 rows with no blank lines after them, so the file
        // ends there.
        ASSERT_EQ (lines.size(), titles.back().line + 1 + 64);

        for (const auto& title : titles)
        {
            EXPECT_EQ (lines[title.line], String (title.text) + "\r\n") << title.text;
            if (title.line > 0)
                EXPECT_EQ (lines[title.line - 1], "\r\n");
        }

        EXPECT_EQ (lines[1], "000000: 00 07 ff ff  ff ff ff ff    ff ff ff ff  ff ff ff ff \r\n");
        // The offset at the start of a row is decimal, so the second row reads 16.
        EXPECT_EQ (lines[2], "000016: " + ff + " \r\n");

        const int values = 515 + 3 * 515 + 259 + 1;
        // Rows of default values also show their four numbers, read as signed big-endian: 00 00 01
        // 2c is 300, and untouched entries of four 0xFF bytes appear as -1.
        EXPECT_EQ (lines[values], "000000: ff ff ff fe  00 00 01 2c    ff ff ff ff  ff ff ff ff     (        -2,        300,         -1,         -1)\r\n");

        const int names = 515 + 3 * 515 + 259 + 1027 + 1;
        // A row of names holds two entries of eight bytes. Bytes that are not printable appear as
        // dots, so zero padding and untouched 0xFF look alike in the text and differ only in the
        // hex part.
        EXPECT_EQ (lines[names], "000000: 4d 69 78 41  00 00 00 00    43 6f 6d 70  72 65 73 73     (MixA.... Compress)\r\n");
        EXPECT_EQ (lines[names + 1], "000016: " + ff + "     (........ ........)\r\n");
    }
}
