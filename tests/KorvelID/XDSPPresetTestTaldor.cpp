/*
 * Exercises XDSPTaldorPreset, which keeps numbered preset slots as raw bytes: an 80-byte header
 * followed by a data area of 1048576 bytes. The helpers build the expected bytes by hand, so the
 * tests compare whole buffers and cache files and not just getter results. A slot is first
 * enabled, then given target:value segments, then hashed, and its filled part can go to a cache
 * file named after the device ID. The later tests run the other way: decoding segments back to
 * addresses, loading cache files and refusing damaged ones. Slot cases in one table are shared by
 * several tests, so changing a case alters the sizes and offsets that they expect.
 */
#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDSPTaldorPreset.h"
#include "XConfigImageTestSupport.h"
#include "XLogCapture.h"

using namespace korvelimagetest;

namespace
{
    using Bytes = std::vector<unsigned char>;

    // One parameter setting. In the slot it stands as target, colon and decimal value, for example
    // "/DSP/Gain/3/1/0/0/1:7".
    struct XSegment { const char* target; int value; };

    // One slot's input together with its expected data text. fill() reads the segments and
    // expectedSlot() reads the data, so the two must be kept in step by hand.
    struct XSlotCase
    {
        unsigned short slot;
        std::string name;
        // Stored in header byte 6 as 0xFF when true and 0x00 when false.
        bool noMute;
        std::vector<XSegment> segments;
        std::string data;  // the segments as they stand in the slot
    };

    // The cases sit on the edges: slots 0 and 199 are the lowest and highest numbers, the values
    // reach both ends of int, and the names run from empty to longer than the 32-byte field.
    // Segments are joined by ';' and the last one ends in '\r'.
    const std::vector<XSlotCase> C_slotCases = {
        { 3, "Main Hall", true, { { "/DSP/MixA/12/1/2/0/5", -20 }, { "/DSP/Gain/3/1/0/0/1", 7 } },
          "/DSP/MixA/12/1/2/0/5:-20;/DSP/Gain/3/1/0/0/1:7\r" },
        // A name of 40 bytes keeps its first 32 and no terminator.
        { 199, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", false, { { "/DSP/Xover/1/2/3/4/5", 2147483647 } },
          "/DSP/Xover/1/2/3/4/5:2147483647\r" },
        { 0, "", false, { { "/DSP/Y/65535/255/255/255/255", std::numeric_limits<int>::min() } },
          "/DSP/Y/65535/255/255/255/255:-2147483648\r" },
    };

    // Header and data of a slot as the layout lays them out, the hash field still 0xFF.
    Bytes expectedSlot (const XSlotCase& c)
    {
        // The parentheses matter: they give 80 bytes of 0xFF, while braces would give a vector of
        // two bytes. Bytes 39 to 70 are the hash field, and 71 to 79 are never set here, so they
        // stay 0xFF.
        Bytes bytes (80, 0xFF);
        const auto length = (uint32) c.data.size();
        // Number and length are big-endian. Slot 199 gives 0x00 0xC7, and 47 bytes of data give 00
        // 00 00 2F in bytes 2 to 5. The length leaves out the header.
        bytes[0] = (unsigned char) (c.slot >> 8);
        bytes[1] = (unsigned char) c.slot;
        bytes[2] = (unsigned char) (length >> 24);
        bytes[3] = (unsigned char) (length >> 16);
        bytes[4] = (unsigned char) (length >> 8);
        bytes[5] = (unsigned char) length;
        bytes[6] = c.noMute ? 0xFF : 0x00;
        // The name field takes bytes 7 to 38. Shorter names are padded with zeros, so an empty
        // name gives 32 zero bytes.
        for (size_t i = 0; i < 32; ++i)
            bytes[7 + i] = i < c.name.size() ? (unsigned char) c.name[i] : 0;
        bytes.insert (bytes.end(), c.data.begin(), c.data.end());
        return bytes;
    }

    // The hex text has 32 characters, exactly the width of the hash field, so it is copied there
    // without a terminator.
    String md5Of (const Bytes& bytes)
    {
        return MD5 (bytes.data(), bytes.size()).toHexString();
    }

    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper; the
    // calling test carries on. Enabling comes first, since writing a value to a slot without a
    // buffer is refused.
    void fill (XDSPTaldorPreset& preset, const XSlotCase& c)
    {
        ASSERT_TRUE (preset.XenablePreset (c.slot, String::fromUTF8 (c.name.c_str()), c.noMute));
        for (const auto& segment : c.segments)
            ASSERT_TRUE (preset.XwriteNextPresetValue (c.slot, segment.target, segment.value));
    }

    // Copies the header and the full data area, used or not. Asking for the entire buffer creates
    // it when the slot has none, so this call can change the preset.
    Bytes entireSlot (XDSPTaldorPreset& preset, unsigned short slot)
    {
        unsigned int length = 0;
        const unsigned char* bytes = preset.XgetEntirePresetBuffer (slot, length);
        return Xbytes (bytes, length);
    }

    // A bare header for hand-made records. Everything after the length field stays 0xFF, including
    // mute flag, name and hash, and the length may be deliberately wrong.
    Bytes header (unsigned short number, uint32 length)
    {
        Bytes bytes (80, 0xFF);
        bytes[0] = (unsigned char) (number >> 8);
        bytes[1] = (unsigned char) number;
        bytes[2] = (unsigned char) (length >> 24);
        bytes[3] = (unsigned char) (length >> 16);
        bytes[4] = (unsigned char) (length >> 8);
        bytes[5] = (unsigned char) length;
        return bytes;
    }

    //==============================================================================
    TEST (XDSPTaldorPresetTest, SlotLayoutAndHashByteForByte)
    {
        for (const auto& c : C_slotCases)
        {
            SCOPED_TRACE ("slot " + String (c.slot));
            XDSPTaldorPreset preset;
            fill (preset, c);

            // Must be compared before XgenerateHash runs, because that call writes its text into
            // bytes 39 to 70 of the slot.
            Bytes expected = expectedSlot (c);
            unsigned int length = 0;
            const unsigned char* filled = preset.XgetFilledPresetBuffer (c.slot, length);
            ASSERT_EQ (length, expected.size());
            EXPECT_EQ (Xbytes (filled, length), expected);
            EXPECT_TRUE (preset.XhasPreset (c.slot));
            EXPECT_EQ (preset.XgetPresetName (c.slot), String::fromUTF8 (c.name.substr (0, 32).c_str()));

            // Taken while the hash field in expected is still 0xFF, which is the state the hash is
            // defined over. Copying the text in first would give another digest.
            const String hash = md5Of (expected);
            EXPECT_EQ (preset.XgenerateHash (c.slot), hash);
            EXPECT_EQ (preset.XgetHash (c.slot), hash);
            EXPECT_EQ (preset.XgetAllHash()[c.slot], hash);
            std::copy (hash.toRawUTF8(), hash.toRawUTF8() + 32, expected.begin() + 39);

            const Bytes entire = entireSlot (preset, c.slot);
            // 80 header bytes plus 1048576 data bytes. The assertion also guards the iterator
            // arithmetic below.
            ASSERT_EQ (entire.size(), 1048656u);
            EXPECT_EQ (Bytes (entire.begin(), entire.begin() + (long) expected.size()), expected);
            EXPECT_TRUE (std::all_of (entire.begin() + (long) expected.size(), entire.end(),
                                      [] (unsigned char b) { return b == 0xFF; }));

            // Hashing again covers the field as 0xFF, so the text stays.
            EXPECT_EQ (preset.XgenerateHash (c.slot), hash);
        }
    }

    TEST (XDSPTaldorPresetTest, AnEnabledSlotWithoutValuesHoldsNoPreset)
    {
        XScopedDataFolder data;
        XDSPTaldorPreset preset;
        preset.XsetDeviceID (12);
        // Enabling writes the header and the name but no data. Such a slot counts as holding no
        // preset, yields an empty hash and is left out of the cache, though its 80 header bytes
        // can be fetched.
        ASSERT_TRUE (preset.XenablePreset (4, "A", false));

        EXPECT_FALSE (preset.XhasPreset (4));
        EXPECT_EQ (preset.XgetPresetName (4), "A");
        EXPECT_TRUE (preset.XgenerateHash (4).isEmpty());
        unsigned int length = 0;
        EXPECT_NE (preset.XgetFilledPresetBuffer (4, length), nullptr);
        EXPECT_EQ (length, 80u);

        ASSERT_TRUE (preset.XwriteToCacheFile());
        EXPECT_EQ (data.file ("12_Preset.dat").getSize(), 0);

        // A slot without buffer has no name and no preset; asking for its filled part is logged.
        XLogCapture log;
        EXPECT_TRUE (preset.XgetPresetName (5).isEmpty());
        EXPECT_FALSE (preset.XhasPreset (5));
        EXPECT_EQ (preset.XgetFilledPresetBuffer (5, length), nullptr);
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelPreset->XgetFilledPresetBuffer: Null buffer detected"), 1);
    }

    // Every header byte but the hash field, and the data, count in the hash.
    TEST (XDSPTaldorPresetTest, TheHashCoversEveryByteButItsOwnField)
    {
        struct Row { unsigned int offset; bool changesHash; };
        // The offsets straddle the field borders: 38 is the last name byte, 39 and 70 are the ends
        // of the hash field, 71 and 79 the otherwise unset header bytes, 80 the first data byte
        // and 126 the final '\r'.
        const Row rows[] = { { 0, true }, { 1, true }, { 2, true }, { 5, true }, { 6, true }, { 7, true },
                             { 38, true }, { 39, false }, { 55, false }, { 70, false }, { 71, true },
                             { 79, true }, { 80, true }, { 126, true } };

        XDSPTaldorPreset preset;
        fill (preset, C_slotCases[0]);
        const String original = preset.XgenerateHash (3);
        // 47 bytes of data plus the header. If the first slot case changes length, offset 126 is
        // no longer the last filled byte and the table must follow.
        ASSERT_EQ (C_slotCases[0].data.size() + 80, 127u);

        for (const auto& row : rows)
        {
            SCOPED_TRACE ("offset " + String (row.offset));
            unsigned int length = 0;
            unsigned char* bytes = preset.XgetEntirePresetBuffer (3, length);
            const unsigned char kept = bytes[row.offset];
            // XOR with a nonzero mask changes the byte whatever it held. The buffer is edited in
            // place, so the old byte is put back before the next row.
            bytes[row.offset] ^= 0x5A;
            EXPECT_EQ (preset.XgenerateHash (3) != original, row.changesHash);
            bytes[row.offset] = kept;
            EXPECT_EQ (preset.XgenerateHash (3), original);
        }
    }

    TEST (XDSPTaldorPresetTest, AFullDataAreaRefusesTheNextSegment)
    {
        XDSPTaldorPreset preset;
        ASSERT_TRUE (preset.XenablePreset (9, "Full", false));
        EXPECT_FALSE (preset.XwriteNextPresetValue (10, "/DSP/A/1/1/1/1/1", 5));  // no buffer

        // "/DSP/A/1/1/1/1/1:5" and its CR take 19 bytes; the check wants room for 16 + 1 + 2.
        ASSERT_TRUE (preset.XupdatePresetDataSize (9, 1048576 - 20));
        EXPECT_TRUE (preset.XwriteNextPresetValue (9, "/DSP/A/1/1/1/1/1", 5));
        EXPECT_FALSE (preset.XwriteNextPresetValue (9, "/DSP/A/1/1/1/1/1", 5));

        unsigned int length = 0;
        const unsigned char* bytes = preset.XgetFilledPresetBuffer (9, length);
        EXPECT_EQ (length, 1048576u - 1 + 80);
        EXPECT_EQ (ByteOrder::bigEndianInt (bytes + 2), 1048576u - 1);
        // The new segment starts at data index 1048556. The byte before it, where the previous
        // terminator would stand, becomes ';', and the new '\r' lands at 1048574. Index 1048575 is
        // untouched.
        EXPECT_EQ (bytes[80 + 1048576 - 21], ';');
        EXPECT_EQ (bytes[80 + 1048576 - 2], '\r');
        EXPECT_EQ (bytes[80 + 1048576 - 1], 0xFF);

        Bytes hashed = Xbytes (bytes, length);
        // Puts the hash field back to 0xFF in the copy, so that md5Of sees the same bytes as
        // XgenerateHash.
        std::fill (hashed.begin() + 39, hashed.begin() + 71, 0xFF);
        EXPECT_EQ (preset.XgenerateHash (9), md5Of (hashed));
    }

    //==============================================================================
    TEST (XDSPTaldorPresetTest, SegmentsDecodeToAddressAndValue)
    {
        for (const auto& c : C_slotCases)
        {
            SCOPED_TRACE ("slot " + String (c.slot));
            XDSPTaldorPreset preset;
            // Wider than 32 bits, so an ID cut to 32 bits on its way into the address would show.
            preset.XsetDeviceID (0xABCDEF0123ull);
            fill (preset, c);

            // Counts from the start of the data, not of the header. Each successful decode moves
            // it to the next segment, and after the last one the call returns false, which is how
            // a caller's loop ends.
            unsigned int position = 0;

            for (const auto& segment : c.segments)
            {
                XDSPKorvelParameterID address;
                int value = 0;
                ASSERT_TRUE (preset.XobtainParamIDAndDateFromBuffer (c.slot, position, address, value));
                EXPECT_EQ (value, segment.value);
                EXPECT_EQ (address.XgetProtocolTargetString(), segment.target);
                EXPECT_EQ (address.XgetDevicePhysicalID(), 0xABCDEF0123ull);
                EXPECT_EQ (address.XgetDSPDeviceType(), KorvelDSPTypeTaldor);

                // Builds the same address by hand from type, target and device ID. Equal proxy
                // keys show that the decoded address leads to the same parameter.
                XDSPKorvelParameterID same;
                same.XsetDSPDeviceType (KorvelDSPTypeTaldor);
                ASSERT_TRUE (same.XdecodeParameterFromControlString (segment.target));
                same.XsetDevicePhysicalID (0xABCDEF0123ull);
                EXPECT_EQ (address.XgenerateProxyKey(), same.XregenerateProxyKey());
            }

            XDSPKorvelParameterID address;
            int value = 0;
            EXPECT_FALSE (preset.XobtainParamIDAndDateFromBuffer (c.slot, position, address, value));
        }
    }

    TEST (XDSPTaldorPresetTest, DecodeRefusalsAndAnUndecodableTarget)
    {
        XDSPTaldorPreset preset;
        ASSERT_TRUE (preset.XenablePreset (1, "A", false));
        XDSPKorvelParameterID address;
        int value = 0;
        unsigned int position = 0;

        EXPECT_FALSE (preset.XobtainParamIDAndDateFromBuffer (1, position, address, value));  // no data
        EXPECT_FALSE (preset.XobtainParamIDAndDateFromBuffer (2, position, address, value));  // no buffer

        // The first index past the data area, the size of the whole slot, and the largest unsigned
        // value, which would wrap round to 79 if the 80 header bytes were added in 32 bits.
        for (const unsigned int bad : { 1048576u, 1048656u, 0xFFFFFFFFu })
        {
            XLogCapture log;
            position = bad;
            EXPECT_FALSE (preset.XobtainParamIDAndDateFromBuffer (1, position, address, value));
            EXPECT_EQ (log.XcountErrorLines ("XDSPTaldorPreset->XobtainParamIDAndDateFromBuffer: BufferIndex out of range."
                                             " Max size of buffer:1048576 pointer:" + String (bad)), 1);
        }

        ASSERT_TRUE (preset.XwriteNextPresetValue (1, "/XYZ/1", 44));
        ASSERT_TRUE (preset.XwriteNextPresetValue (1, "/DSP/M/2/3/4/5/6", 45));
        position = 0;
        XLogCapture log;
        // A target that cannot be decoded is logged but still returns true with its value, and the
        // position moves on. Returning false would hide the segments behind it, such as the one
        // with value 45.
        EXPECT_TRUE (preset.XobtainParamIDAndDateFromBuffer (1, position, address, value));
        EXPECT_EQ (value, 44);
        EXPECT_EQ (log.XcountErrorLines ("XDSPTaldorPreset->XobtainParamIDAndDateFromBuffer: Cannot decode target : /XYZ/1"), 1);
        EXPECT_TRUE (preset.XobtainParamIDAndDateFromBuffer (1, position, address, value));
        EXPECT_EQ (value, 45);
        EXPECT_EQ (address.XgetModulePermID(), 2);

        // A position inside the data that begins no segment.
        position = 3;
        EXPECT_FALSE (preset.XobtainParamIDAndDateFromBuffer (1, position, address, value));
    }

    //==============================================================================
    TEST (XDSPTaldorPresetTest, CacheFileWrittenAndReadBackEqual)
    {
        XScopedDataFolder data;
        XDSPTaldorPreset preset;
        preset.XsetDeviceID (4711);

        Bytes expectedFile;
        // Ascending slot order, unlike the table, because the file holds its records by slot
        // number. Each record is the header plus the filled data only, without the unused rest.
        for (const auto& c : { C_slotCases[2], C_slotCases[0], C_slotCases[1] })  // slots 0, 3, 199
        {
            fill (preset, c);
            Bytes slot = expectedSlot (c);
            const String hash = md5Of (slot);
            std::copy (hash.toRawUTF8(), hash.toRawUTF8() + 32, slot.begin() + 39);
            expectedFile.insert (expectedFile.end(), slot.begin(), slot.end());
        }
        // Enabled but without data, so it must add nothing to the file.
        ASSERT_TRUE (preset.XenablePreset (5, "Empty", false));
        preset.XgenerateAllHash();

        ASSERT_TRUE (preset.XwriteToCacheFile());
        const MemoryBlock file = data.read ("4711_Preset.dat");
        EXPECT_EQ (Xbytes (file.getData(), file.getSize()), expectedFile);

        XDSPTaldorPreset loaded;
        loaded.XsetDeviceID (4711);
        ASSERT_TRUE (loaded.XloadFromCacheFile());
        EXPECT_EQ (loaded.XgetAllHash(), preset.XgetAllHash());

        for (unsigned short slot = 0; slot < 200; ++slot)
        {
            const bool holds = slot == 0 || slot == 3 || slot == 199;
            EXPECT_EQ (loaded.XhasPreset (slot), holds) << slot;
            // Compares the unused tail too, so loading must leave 0xFF behind the bytes it read.
            if (holds)
                EXPECT_EQ (entireSlot (loaded, slot), entireSlot (preset, slot)) << slot;
        }
        unsigned int length = 0;
        EXPECT_EQ (loaded.XgetEntirePresetBuffer (5, length)[0], 0xFF);  // not in the file: created now
    }

    // A header read from the file decides how much follows; a damaged file is discarded whole.
    TEST (XDSPTaldorPresetTest, ADamagedCacheIsDiscardedWhole)
    {
        const XSlotCase& good = C_slotCases[0];  // slot 3
        // Its hash field is still 0xFF, and the "one record" row loads all the same.
        const Bytes goodRecord = expectedSlot (good);
        const auto concat = [] (std::initializer_list<Bytes> parts)
        {
            Bytes all;
            for (const auto& part : parts)
                all.insert (all.end(), part.begin(), part.end());
            return all;
        };
        const Bytes fourData (4, 'x');

        struct Row { const char* what; Bytes file; bool loads; String line; };
        // Most damaged rows start with a valid record for slot 3, which must not survive the
        // failure behind it. The bad numbers lie just past the limits: slot 200 of 200, length
        // 1048577 for 1048576 bytes, and 5 bytes announced with 4 present.
        const std::vector<Row> rows = {
            { "empty", {}, true, {} },
            { "one record", goodRecord, true, {} },
            { "a slot number not below the slot count", concat ({ goodRecord, header (200, 4), fourData }), false,
              "XDSPTaldorPreset->XloadFromCacheFile: Invalid preset header, cache discarded. Preset ID:200 length:4" },
            { "a length above the data area", concat ({ goodRecord, header (1, 1048577), goodRecord }), false,
              "XDSPTaldorPreset->XloadFromCacheFile: Invalid preset header, cache discarded. Preset ID:1 length:1048577" },
            { "data cut short", concat ({ goodRecord, header (1, 5), fourData }), false,
              "Cannot read in full data segment of size :5" },
            { "the largest length field", concat ({ header (1, 0xFFFFFFFF) }), false,
              "XDSPTaldorPreset->XloadFromCacheFile: Invalid preset header, cache discarded. Preset ID:1 length:4294967295" },
            { "a cut header", concat ({ goodRecord, Bytes (40, 0) }), false,
              "XDSPTaldorPreset->XloadFromCacheFile: file ends inside a preset header, cache discarded" },
        };

        XScopedDataFolder data;
        const File file = data.file ("9_Preset.dat");

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.what);
            ASSERT_TRUE (file.deleteFile() && file.create().wasOk());
            // JUCE's replaceWithData deletes the file when given zero bytes. The "empty" row
            // therefore keeps the file just created, so that it tests an empty file and not a
            // missing one.
            ASSERT_TRUE (row.file.empty() || file.replaceWithData (row.file.data(), row.file.size()));

            // Slot 7 holds a preset before the load; the file does not name it.
            XDSPTaldorPreset preset;
            preset.XsetDeviceID (9);
            fill (preset, C_slotCases[1]);
            // The data text may stay empty, as fill() uses only the segments.
            fill (preset, { 7, "Kept", false, { { "/DSP/K/1/1/1/1/1", 1 } }, "" });
            const String keptHash = preset.XgenerateHash (7);
            const Bytes kept = entireSlot (preset, 7);

            XLogCapture log;
            EXPECT_EQ (preset.XloadFromCacheFile(), row.loads);
            if (row.line.isNotEmpty())
                EXPECT_EQ (log.XcountErrorLines (row.line), 1) << log.XgetText();

            // Slot 3 appears only after a successful load of a file that contains it. Slots 7 and
            // 199 are not named by a valid record, so they keep their contents whether the load
            // succeeds or fails.
            EXPECT_EQ (preset.XhasPreset (3), row.loads && ! row.file.empty());
            EXPECT_EQ (entireSlot (preset, 7), kept);
            EXPECT_EQ (preset.XgetHash (7), keptHash);
            EXPECT_TRUE (preset.XhasPreset (199));
        }
    }

    // The cache file holds what was checked: a slot whose header does not carry its own number,
    // or whose length field disagrees with its filled size, stays out of it.
    TEST (XDSPTaldorPresetTest, CacheHoldsOnlySlotsWithTheirOwnNumberAndChecked)
    {
        XScopedDataFolder data;
        XDSPTaldorPreset preset;
        preset.XsetDeviceID (3);

        // Imitates bytes arriving from outside: it writes header and data straight into the slot,
        // then reports the data size separately. The reported size leaves the header's length
        // field alone, which is what lets the two disagree.
        const auto deviceCopy = [&preset] (unsigned short slot, const Bytes& bytes, int reportedSize)
        {
            unsigned int length = 0;
            unsigned char* buffer = preset.XgetEntirePresetBuffer (slot, length);
            std::copy (bytes.begin(), bytes.end(), buffer);
            ASSERT_TRUE (preset.XupdatePresetDataSize (slot, reportedSize));
        };

        const Bytes data10 (10, 'd');
        Bytes own = header (4, 10);
        own.insert (own.end(), data10.begin(), data10.end());
        Bytes otherNumber = header (9, 10);
        otherNumber.insert (otherNumber.end(), data10.begin(), data10.end());
        Bytes longer = header (8, 50);
        longer.insert (longer.end(), data10.begin(), data10.end());

        // Slot 4 is consistent and is cached. Slot 6 carries number 9 in its header and is left
        // out. Slot 8 announces 50 bytes but has 10 filled, so it is left out and logged.
        deviceCopy (4, own, 10);
        deviceCopy (6, otherNumber, 10);
        deviceCopy (8, longer, 10);
        preset.XgenerateAllHash();

        XLogCapture log;
        ASSERT_TRUE (preset.XwriteToCacheFile());
        EXPECT_EQ (log.XcountErrorLines ("XDSPTaldorPreset->XwriteToCacheFile: data length in the header differs from "
                                         "the filled size, preset not cached:8"), 1);

        const MemoryBlock file = data.read ("3_Preset.dat");
        Bytes expected = own;
        const String hash = preset.XgetHash (4);
        std::copy (hash.toRawUTF8(), hash.toRawUTF8() + 32, expected.begin() + 39);
        EXPECT_EQ (Xbytes (file.getData(), file.getSize()), expected);
    }
}
