#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "XConfigImageTestSupport.h"
#include "XLogCapture.h"

using namespace korvelimagetest;

namespace
{
    using Bytes = std::vector<unsigned char>;

    constexpr size_t C_slot = 20992;
    constexpr int C_disabled = 0x7FFFFFFE;  // marks a value written as disabled in the tables

    struct XSlotCase
    {
        unsigned short slot;
        std::string name;
        bool noMute;
        std::vector<int> values;  // C_disabled for a disabled value
    };

    const std::vector<XSlotCase> C_slotCases = {
        { 2, "Stage", true, { 1, C_disabled, -2, 0x12345678 } },
        { 0, "", false, {} },
        { 69, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", false, { C_disabled, C_disabled, std::numeric_limits<int>::min() } },
    };

    // The record as the layout lays it out, the hash field still 0xFF.
    Bytes expectedSlot (const XSlotCase& c)
    {
        Bytes bytes (C_slot, 0xFF);
        bytes[0] = 0;
        for (size_t i = 0; i < 32; ++i)
            bytes[1 + i] = i < c.name.size() ? (unsigned char) c.name[i] : 0;
        bytes[65] = c.noMute ? 0xFF : 0x00;

        for (size_t k = 0; k < c.values.size(); ++k)
        {
            if (c.values[k] == C_disabled)
                continue;
            const auto v = (uint32) c.values[k];
            bytes[512 + k] = 0;
            bytes[4608 + 4 * k] = (unsigned char) (v >> 24);
            bytes[4608 + 4 * k + 1] = (unsigned char) (v >> 16);
            bytes[4608 + 4 * k + 2] = (unsigned char) (v >> 8);
            bytes[4608 + 4 * k + 3] = (unsigned char) v;
        }
        return bytes;
    }

    String md5Of (const Bytes& bytes)
    {
        return MD5 (bytes.data(), bytes.size()).toHexString();
    }

    void fill (XDSPCabrelonPreset& preset, const XSlotCase& c)
    {
        ASSERT_TRUE (preset.XenablePreset (c.slot, String::fromUTF8 (c.name.c_str()), c.noMute));
        for (const int value : c.values)
            ASSERT_TRUE (value == C_disabled ? preset.XwriteNextDisabledPresetValue (c.slot)
                                             : preset.XwriteNextPresetValue (c.slot, value));
    }

    Bytes entireSlot (XDSPCabrelonPreset& preset, unsigned short slot)
    {
        unsigned int length = 0;
        const unsigned char* bytes = preset.XgetEntirePresetBuffer (slot, length);
        return Xbytes (bytes, length);
    }

    //==============================================================================
    TEST (XDSPCabrelonPresetTest, SlotLayoutAndHashByteForByte)
    {
        for (const auto& c : C_slotCases)
        {
            SCOPED_TRACE ("slot " + String (c.slot));
            XDSPCabrelonPreset preset;
            fill (preset, c);

            Bytes expected = expectedSlot (c);
            unsigned int length = 0;
            const unsigned char* filled = preset.XgetFilledPresetBuffer (c.slot, length);
            ASSERT_EQ (length, C_slot);
            EXPECT_EQ (Xbytes (filled, length), expected);
            EXPECT_TRUE (preset.XhasPreset (c.slot));
            EXPECT_EQ (preset.XgetPresetName (c.slot), String::fromUTF8 (c.name.substr (0, 32).c_str()));

            const String hash = md5Of (expected);
            EXPECT_EQ (preset.XgenerateHash (c.slot), hash);
            std::copy (hash.toRawUTF8(), hash.toRawUTF8() + 32, expected.begin() + 33);
            EXPECT_EQ (entireSlot (preset, c.slot), expected);
            EXPECT_EQ (preset.XgenerateHash (c.slot), hash);
            EXPECT_EQ (preset.XgetHash (c.slot), hash);
        }
    }

    TEST (XDSPCabrelonPresetTest, ValuesReadBackByIndex)
    {
        XDSPCabrelonPreset preset;
        fill (preset, C_slotCases[0]);
        unsigned int length = 0;
        ASSERT_NE (preset.XgetEntirePresetBuffer (8, length), nullptr);  // a buffer without a preset

        struct Row { unsigned short slot; unsigned int index; bool found; int value; const char* line; };
        const Row rows[] = {
            { 2, 0, true, 1, nullptr },
            { 2, 1, false, 0, nullptr },          // disabled
            { 2, 2, true, -2, nullptr },
            { 2, 3, true, 0x12345678, nullptr },
            { 2, 4, false, 0, nullptr },          // never written
            { 2, 4093, false, 0, nullptr },
            { 2, 4094, false, 0, "XDSPCabrelonPreset->XgetPresetDataValue: Invalid data index:4094" },
            { 2, 0xFFFFFFFF, false, 0, "XDSPCabrelonPreset->XgetPresetDataValue: Invalid data index:4294967295" },
            { 8, 0, false, 0, nullptr },          // presence byte 0xFF
            { 9, 0, false, 0, nullptr },          // no buffer
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE ("slot " + String (row.slot) + " index " + String (row.index));
            XLogCapture log;
            int value = 99;
            EXPECT_EQ (preset.XgetPresetDataValue (row.slot, row.index, value), row.found);
            EXPECT_EQ (value, row.found ? row.value : 99);
            if (row.line != nullptr)
                EXPECT_EQ (log.XcountErrorLines (row.line), 1);
            else
                EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();
        }
    }

    // 4094 values fit a slot; the next one of either kind is refused, and nothing is written
    // past the value area.
    TEST (XDSPCabrelonPresetTest, AtMost4094ValuesAreWritten)
    {
        XDSPCabrelonPreset preset;
        ASSERT_TRUE (preset.XenablePreset (1, "Full", false));
        EXPECT_FALSE (preset.XwriteNextPresetValue (2, 5));          // no buffer
        EXPECT_TRUE (preset.XwriteNextDisabledPresetValue (2));      // counted, nothing written
        EXPECT_FALSE (preset.XwriteNextPresetValue (200, 5));
        EXPECT_FALSE (preset.XwriteNextDisabledPresetValue (200));

        for (int k = 0; k < 4094; ++k)
            ASSERT_TRUE (preset.XwriteNextPresetValue (1, k));
        EXPECT_FALSE (preset.XwriteNextPresetValue (1, 5));
        EXPECT_FALSE (preset.XwriteNextDisabledPresetValue (1));

        const Bytes bytes = entireSlot (preset, 1);
        EXPECT_EQ (bytes[512 + 4093], 0);
        EXPECT_EQ (bytes[512 + 4094], 0xFF);
        EXPECT_EQ (bytes[512 + 4095], 0xFF);
        EXPECT_EQ (ByteOrder::bigEndianInt (bytes.data() + 4608 + 4 * 4093), 4093u);
        EXPECT_TRUE (std::all_of (bytes.end() - 8, bytes.end(), [] (unsigned char b) { return b == 0xFF; }));
        int value = 0;
        EXPECT_TRUE (preset.XgetPresetDataValue (1, 4093, value));
        EXPECT_EQ (value, 4093);

        // A size reported for a device's copy counts the same way.
        ASSERT_TRUE (preset.XenablePreset (3, "Copy", false));
        ASSERT_TRUE (preset.XupdatePresetDataSize (3, 4093));
        EXPECT_TRUE (preset.XwriteNextDisabledPresetValue (3));
        EXPECT_FALSE (preset.XwriteNextPresetValue (3, 1));
    }

    TEST (XDSPCabrelonPresetTest, PresenceNameAndHashOfABufferWithoutPreset)
    {
        XDSPCabrelonPreset preset;
        EXPECT_TRUE (preset.XgenerateHash (4).isEmpty());  // no buffer

        unsigned int length = 0;
        unsigned char* bytes = preset.XgetEntirePresetBuffer (4, length);
        std::copy_n ("Name", 4, bytes + 1);

        EXPECT_FALSE (preset.XhasPreset (4));
        EXPECT_TRUE (preset.XgetPresetName (4).isEmpty());

        Bytes expected = Xbytes (bytes, length);
        EXPECT_EQ (preset.XgenerateHash (4), md5Of (expected));

        bytes[0] = 0;
        EXPECT_TRUE (preset.XhasPreset (4));
        EXPECT_EQ (preset.XgetPresetName (4), "Name");

        // A presence byte other than 0 and 0xFF: no preset, but the name is read.
        bytes[0] = 1;
        EXPECT_FALSE (preset.XhasPreset (4));
        EXPECT_EQ (preset.XgetPresetName (4), "Name");
    }

    //==============================================================================
    TEST (XDSPCabrelonPresetTest, CacheFileWrittenAndReadBackEqual)
    {
        XScopedDataFolder data;

        for (const bool initialized : { false, true })
        {
            SCOPED_TRACE (initialized ? "70 slots" : "200 slots");
            XDSPCabrelonPreset preset;
            if (initialized)
                preset.XinitializePresetHeader (88);
            preset.XsetDeviceID (88);
            fill (preset, { 0, "Zero", false, { 7 } });
            fill (preset, { 5, "Five", true, { C_disabled, -7 } });
            preset.XgenerateAllHash();

            ASSERT_TRUE (preset.XwriteToCacheFile());
            const unsigned int count = preset.XgetMaxNumberOfSystemPreset();
            const MemoryBlock file = data.read ("88_Preset.dat");
            ASSERT_EQ (file.getSize(), count * C_slot);

            const auto* records = static_cast<const unsigned char*> (file.getData());
            for (unsigned short slot = 0; slot < count; ++slot)
            {
                const Bytes record (records + slot * C_slot, records + (slot + 1) * C_slot);
                if (slot == 0 || slot == 5)
                    EXPECT_EQ (record, entireSlot (preset, slot)) << slot;
                else
                    EXPECT_TRUE (std::all_of (record.begin(), record.end(), [] (unsigned char b) { return b == 0xFF; })) << slot;
            }

            XDSPCabrelonPreset loaded;
            if (initialized)
                loaded.XinitializePresetHeader (88);
            loaded.XsetDeviceID (88);
            ASSERT_TRUE (loaded.XloadFromCacheFile());
            loaded.XgenerateAllHash();
            EXPECT_EQ (loaded.XgetAllHash(), preset.XgetAllHash());

            // A Cabrelon slot has a hash exactly when it has a buffer.
            for (unsigned short slot = 0; slot < count; ++slot)
                EXPECT_EQ (loaded.XgetHash (slot).isNotEmpty(), slot == 0 || slot == 5) << slot;
            EXPECT_EQ (entireSlot (loaded, 0), entireSlot (preset, 0));
            EXPECT_EQ (entireSlot (loaded, 5), entireSlot (preset, 5));
        }
    }

    // Each record is read whole into a block of its own; a cut file changes no slot. After a load
    // the slots match the file.
    TEST (XDSPCabrelonPresetTest, ACutCacheChangesNothingAndALoadMatchesTheFile)
    {
        XScopedDataFolder data;
        XDSPCabrelonPreset source;
        source.XsetDeviceID (6);
        fill (source, C_slotCases[0]);  // slot 2
        fill (source, C_slotCases[2]);  // slot 69
        source.XgenerateAllHash();
        ASSERT_TRUE (source.XwriteToCacheFile());
        const MemoryBlock whole = data.read ("6_Preset.dat");

        struct Row { const char* what; size_t size; bool loads; };
        const Row rows[] = {
            { "whole", whole.getSize(), true },
            { "one byte short", whole.getSize() - 1, false },
            { "cut inside the record of slot 2", 2 * C_slot + 100, false },
            { "empty", 0, false },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.what);
            const File file = data.file ("6_Preset.dat");
            ASSERT_TRUE (file.deleteFile() && file.create().wasOk());
            ASSERT_TRUE (row.size == 0 || file.replaceWithData (whole.getData(), row.size));

            XDSPCabrelonPreset preset;
            preset.XsetDeviceID (6);
            fill (preset, { 9, "Own", false, { 3 } });
            preset.XgenerateAllHash();
            const Bytes own = entireSlot (preset, 9);

            XLogCapture log;
            EXPECT_EQ (preset.XloadFromCacheFile(), row.loads);
            if (! row.loads)
                EXPECT_EQ (log.XcountErrorLines ("XDSPCabrelonPreset->XloadFromCacheFile: file of " + String (row.size)
                                                 + " bytes is not between 4198400 and 4198400 bytes, cache discarded:"
                                                 + file.getFullPathName()), 1);

            preset.XgenerateAllHash();
            EXPECT_EQ (preset.XhasPreset (2), row.loads);
            EXPECT_EQ (preset.XhasPreset (69), row.loads);
            EXPECT_EQ (preset.XgetHash (9).isNotEmpty(), ! row.loads);
            if (row.loads)
                EXPECT_EQ (entireSlot (preset, 69), entireSlot (source, 69));
            else
                EXPECT_EQ (entireSlot (preset, 9), own);
        }
    }
}
