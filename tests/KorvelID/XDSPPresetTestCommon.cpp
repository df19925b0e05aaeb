#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDSPTaldorPreset.h"
#include "XConfigImageTestSupport.h"
#include "XLogCapture.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace korvelimagetest;

// What both preset families share: their table values, the refusal of bad slot numbers and
// sizes, and the failures of their cache files.
namespace
{
    enum XFamilyKind { XTaldor, XCabrelon, XBoth };

    struct XFamily
    {
        XFamilyKind kind;
        const char* className;
        std::function<XDSPKorvelPreset::Ptr()> make;
        unsigned int slotBufferSize;
        unsigned int filledPartOfEmptySlot;
        unsigned int slotsAfterInitialize;
        unsigned int maxFilledSize;
    };

    const XFamily C_families[] = {
        { XTaldor, "XDSPTaldorPreset", [] { return XDSPKorvelPreset::Ptr (new XDSPTaldorPreset()); },
          1048656, 80, 200, 1048576 },
        { XCabrelon, "XDSPCabrelonPreset", [] { return XDSPKorvelPreset::Ptr (new XDSPCabrelonPreset()); },
          20992, 20992, 70, 4094 },
    };

    // The filled size of a slot as the family shows it: Taldor in its filled part, Cabrelon in the
    // index that its next value takes (4094 when no value fits any more).
    unsigned int observedFilledSize (XFamilyKind kind, XDSPKorvelPreset& preset, unsigned short slot)
    {
        unsigned int length = 0;

        if (kind == XTaldor)
            return (unsigned int) (preset.XgetFilledPresetBuffer (slot, length) != nullptr ? length - 80 : 0);

        if (! preset.XwriteNextPresetValue (slot, 1))
            return 4094;

        const unsigned char* buffer = preset.XgetFilledPresetBuffer (slot, length);
        for (unsigned int k = 0; k < 4096; ++k)
            if (buffer[512 + k] == 0)
                return k;
        return 4096;
    }

    // Keeps files of this process below `bytes` while alive, with the signal that a write past
    // the limit raises ignored, so the write fails with an error instead.
    class XScopedFileSizeLimit
    {
    public:
        explicit XScopedFileSizeLimit (rlim_t bytes)
        {
            getrlimit (RLIMIT_FSIZE, &saved);
            savedHandler = std::signal (SIGXFSZ, SIG_IGN);
            rlimit limited = saved;
            limited.rlim_cur = bytes;
            setrlimit (RLIMIT_FSIZE, &limited);
        }

        ~XScopedFileSizeLimit()
        {
            setrlimit (RLIMIT_FSIZE, &saved);
            std::signal (SIGXFSZ, savedHandler);
        }

    private:
        rlimit saved {};
        void (*savedHandler) (int) = nullptr;
    };

    // A clone holds every slot, hash and size of the image, of the same family, and shares no
    // buffer with it: what the image takes afterwards never shows in the clone.
    TEST (XDSPPresetCommonTest, ACloneHoldsEverySlotAndSharesNothing)
    {
        for (const auto& family : C_families)
        {
            SCOPED_TRACE (family.className);
            auto preset = family.make();
            preset->XinitializePresetHeader (42);
            ASSERT_TRUE (preset->XenablePreset (3, "Scene", false));
            ASSERT_TRUE (family.kind == XTaldor ? preset->XwriteNextPresetValue (3, "/DSP/Gain/3/7/1/0/2", 5)
                                                : preset->XwriteNextPresetValue (3, 5));
            preset->XgenerateAllHash();
            unsigned int length = 0;
            const auto* bytes = preset->XgetFilledPresetBuffer (3, length);
            const std::vector<unsigned char> held (bytes, bytes + length);

            const auto copy = preset->XcloneImage();
            EXPECT_EQ (typeid (*copy), typeid (*preset));
            EXPECT_EQ (copy->XgetDeviceID(), 42u);
            EXPECT_EQ (copy->XgetMaxNumberOfSystemPreset(), preset->XgetMaxNumberOfSystemPreset());
            EXPECT_EQ (copy->XgetAllHash(), preset->XgetAllHash());
            EXPECT_TRUE (copy->XhasPreset (3));
            EXPECT_FALSE (copy->XhasPreset (4));

            unsigned int copyLength = 0;
            const auto* copyBytes = copy->XgetFilledPresetBuffer (3, copyLength);
            ASSERT_NE (copyBytes, bytes);
            EXPECT_EQ (std::vector<unsigned char> (copyBytes, copyBytes + copyLength), held);

            preset->XclearPreset (3);
            EXPECT_TRUE (copy->XhasPreset (3));
            copyBytes = copy->XgetFilledPresetBuffer (3, copyLength);
            EXPECT_EQ (std::vector<unsigned char> (copyBytes, copyBytes + copyLength), held);
        }
    }

    //==============================================================================
    TEST (XDSPPresetCommonTest, FamilyValuesOfANewAndAnInitializedImage)
    {
        for (const auto& family : C_families)
        {
            SCOPED_TRACE (family.className);
            auto preset = family.make();
            EXPECT_EQ (preset->XgetMaxNumberOfSystemPreset(), 200u);
            EXPECT_EQ (preset->XgetDeviceID(), 0u);
            EXPECT_EQ (preset->XgetMaxFilledSize(), family.maxFilledSize);
            EXPECT_EQ (preset->XgetAllHash().size(), 200);

            // An empty slot gets a 0xFF buffer of the slot size on demand, filled size 0.
            unsigned int length = 0;
            const unsigned char* entire = preset->XgetEntirePresetBuffer (7, length);
            ASSERT_NE (entire, nullptr);
            EXPECT_EQ (length, family.slotBufferSize);
            EXPECT_TRUE (std::all_of (entire, entire + length, [] (unsigned char b) { return b == 0xFF; }));
            EXPECT_EQ (preset->XgetFilledPresetBuffer (7, length), entire);
            EXPECT_EQ (length, family.filledPartOfEmptySlot);

            // Initialising keeps the buffers, refilled with 0xFF, and empties hashes and sizes.
            ASSERT_TRUE (preset->XenablePreset (3, "Scene", true));
            ASSERT_TRUE (family.kind == XTaldor ? preset->XwriteNextPresetValue (3, "/DSP/A/1/1/1/1/1", 5)
                                                : preset->XwriteNextPresetValue (3, 5));
            EXPECT_FALSE (preset->XgenerateHash (3).isEmpty());
            preset->XinitializePresetHeader (0x1234567890ull);
            EXPECT_EQ (preset->XgetDeviceID(), 0x1234567890ull);
            EXPECT_EQ (preset->XgetMaxNumberOfSystemPreset(), family.slotsAfterInitialize);
            EXPECT_EQ (preset->XgetAllHash().size(), (int) family.slotsAfterInitialize);
            EXPECT_TRUE (preset->XgetHash (3).isEmpty());
            entire = preset->XgetEntirePresetBuffer (3, length);
            EXPECT_TRUE (std::all_of (entire, entire + length, [] (unsigned char b) { return b == 0xFF; }));
            EXPECT_EQ (observedFilledSize (family.kind, *preset, 3), 0u);

            preset->XclearPreset (3);
            EXPECT_EQ (preset->XgetFilledPresetBuffer (3, length), nullptr);
            EXPECT_EQ (length, 0u);
        }
    }

    // Every operation that takes a slot refuses one not below the slot count with its own line.
    TEST (XDSPPresetCommonTest, ASlotNotBelowTheSlotCountIsRefusedWithItsLine)
    {
        using Call = std::function<bool (XDSPKorvelPreset&, unsigned short)>;
        struct Row { XFamilyKind kind; const char* line; Call refused; };

        const auto taldor = [] (XDSPKorvelPreset& p) -> XDSPTaldorPreset& { return dynamic_cast<XDSPTaldorPreset&> (p); };
        const auto cabrelon = [] (XDSPKorvelPreset& p) -> XDSPCabrelonPreset& { return dynamic_cast<XDSPCabrelonPreset&> (p); };

        const Row rows[] = {
            { XBoth, "XDSPKorvelPreset->XenablePreset: Invalid preset ID:",
              [] (XDSPKorvelPreset& p, unsigned short s) { return ! p.XenablePreset (s, "A", false); } },
            { XBoth, "XDSPKorvelPreset->XhasPreset: Invalid preset ID:",
              [] (XDSPKorvelPreset& p, unsigned short s) { return ! p.XhasPreset (s); } },
            { XBoth, "XDSPKorvelPreset->XupdatePresetDataSize: Invalid preset ID:",
              [] (XDSPKorvelPreset& p, unsigned short s) { return ! p.XupdatePresetDataSize (s, 1); } },
            { XBoth, "XDSPKorvelPreset->XclearPreset: Invalid preset ID:",
              [] (XDSPKorvelPreset& p, unsigned short s) { p.XclearPreset (s); return true; } },
            { XBoth, "XDSPKorvelPreset->XgetFilledPresetBuffer: Invalid preset ID:",
              [] (XDSPKorvelPreset& p, unsigned short s) { unsigned int n = 9; return p.XgetFilledPresetBuffer (s, n) == nullptr && n == 0; } },
            { XBoth, "XDSPKorvelPreset->XgetEntirePresetBuffer: Invalid preset ID:",
              [] (XDSPKorvelPreset& p, unsigned short s) { unsigned int n = 9; return p.XgetEntirePresetBuffer (s, n) == nullptr && n == 0; } },
            { XBoth, "XDSPKorvelPreset->XgetHash: Invalid preset ID:",
              [] (XDSPKorvelPreset& p, unsigned short s) { return p.XgetHash (s).isEmpty(); } },
            { XTaldor, "XDSPTaldorPreset->XgenerateHash: Invalid preset ID:",
              [] (XDSPKorvelPreset& p, unsigned short s) { return p.XgenerateHash (s).isEmpty(); } },
            { XTaldor, "XDSPTaldorPreset->XgetPresetName: Invalid preset ID:",
              [] (XDSPKorvelPreset& p, unsigned short s) { return p.XgetPresetName (s).isEmpty(); } },
            { XTaldor, "XDSPTaldorPreset->XwriteNextPresetValue: Invalid preset ID:",
              [] (XDSPKorvelPreset& p, unsigned short s) { return ! p.XwriteNextPresetValue (s, "/DSP/A/1/1/1/1/1", 1); } },
            { XTaldor, "XDSPTaldorPreset->XobtainParamIDAndDateFromBuffer: Invalid preset ID:",
              [taldor] (XDSPKorvelPreset& p, unsigned short s)
              {
                  unsigned int position = 0;
                  int value = 0;
                  XDSPKorvelParameterID address;
                  return ! taldor (p).XobtainParamIDAndDateFromBuffer (s, position, address, value);
              } },
            { XCabrelon, "XDSPCabrelonPreset->XgenerateHash: Invalid preset ID:",
              [] (XDSPKorvelPreset& p, unsigned short s) { return p.XgenerateHash (s).isEmpty(); } },
            { XCabrelon, "XDSPCabrelonPreset->XgetPresetName: Invalid preset ID:",
              [] (XDSPKorvelPreset& p, unsigned short s) { return p.XgetPresetName (s).isEmpty(); } },
            { XCabrelon, "XDSPCabrelonPreset->XgetPresetDataValue: Invalid preset ID:",
              [cabrelon] (XDSPKorvelPreset& p, unsigned short s) { int v = 0; return ! cabrelon (p).XgetPresetDataValue (s, 0, v); } },
        };

        for (const auto& family : C_families)
        {
            for (const bool initialized : { false, true })
            {
                auto preset = family.make();
                if (initialized)
                    preset->XinitializePresetHeader (1);

                const auto count = (unsigned short) preset->XgetMaxNumberOfSystemPreset();

                for (const auto& row : rows)
                {
                    if (row.kind != XBoth && row.kind != family.kind)
                        continue;

                    for (const unsigned short slot : { count, (unsigned short) 65535 })
                    {
                        SCOPED_TRACE (String (family.className) + " " + row.line + String (slot));
                        XLogCapture log;
                        EXPECT_TRUE (row.refused (*preset, slot));
                        EXPECT_EQ (log.XcountErrorLines (row.line + String (slot)), 1);
                    }
                }

                // The last slot in use is no refusal.
                XLogCapture log;
                EXPECT_TRUE (preset->XenablePreset ((unsigned short) (count - 1), "Last", false));
                EXPECT_FALSE (log.XgetText().contains ("Invalid preset ID"));
            }
        }
    }

    TEST (XDSPPresetCommonTest, TheFormsAFamilyDoesNotUseAreProgramErrors)
    {
        XDSPTaldorPreset taldor;
        XDSPCabrelonPreset cabrelon;
        ASSERT_TRUE (taldor.XenablePreset (0, "A", false));
        ASSERT_TRUE (cabrelon.XenablePreset (0, "A", false));

        XLogCapture log;
        EXPECT_FALSE (taldor.XwriteNextPresetValue (0, 5));
        EXPECT_FALSE (taldor.XwriteNextDisabledPresetValue (0));
        EXPECT_FALSE (cabrelon.XwriteNextPresetValue (0, "/DSP/A/1/1/1/1/1", 5));
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelPreset::XwriteNextPresetValue: Program error, should not be called"), 2);
        EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelPreset::XwriteNextDisabledPresetValue: Program error, should not be called"), 1);
    }

    // A size reported by a device is checked before the hash or the cache file use it; a refused
    // size leaves the slot's size as it was.
    TEST (XDSPPresetCommonTest, ADataSizeOutsideTheFamilysRangeIsRefused)
    {
        struct Row { XFamilyKind kind; int size; bool accepted; };
        const Row rows[] = {
            { XTaldor, -1, false }, { XTaldor, std::numeric_limits<int>::min(), false }, { XTaldor, 0, true },
            { XTaldor, 1048576, true }, { XTaldor, 1048577, false }, { XTaldor, std::numeric_limits<int>::max(), false },
            { XCabrelon, -1, false }, { XCabrelon, 0, true }, { XCabrelon, 4094, true }, { XCabrelon, 4095, false },
            { XCabrelon, 4096, false }, { XCabrelon, std::numeric_limits<int>::max(), false },
        };

        XScopedDataFolder data;

        for (const auto& row : rows)
        {
            const auto& family = C_families[row.kind == XTaldor ? 0 : 1];
            SCOPED_TRACE (String (family.className) + " size " + String (row.size));
            auto preset = family.make();
            preset->XsetDeviceID (77);
            unsigned int length = 0;
            ASSERT_NE (preset->XgetEntirePresetBuffer (1, length), nullptr);
            ASSERT_TRUE (preset->XupdatePresetDataSize (1, 5));

            XLogCapture log;
            EXPECT_EQ (preset->XupdatePresetDataSize (1, row.size), row.accepted);
            EXPECT_EQ (log.XcountErrorLines ("XDSPKorvelPreset->XupdatePresetDataSize: Invalid data size:"
                                             + String (row.size) + " preset ID:1"),
                       row.accepted ? 0 : 1);

            // Whatever was asked, hashing and caching stay inside the slot buffer (a Taldor slot
            // without data has no hash).
            const unsigned int expectedSize = row.accepted ? (unsigned int) row.size : 5u;
            EXPECT_EQ (preset->XgenerateHash (1).length(), family.kind == XTaldor && expectedSize == 0 ? 0 : 32);
            EXPECT_TRUE (preset->XwriteToCacheFile());
            EXPECT_EQ (observedFilledSize (family.kind, *preset, 1), expectedSize);
        }
    }

    //==============================================================================
    TEST (XDSPPresetCommonTest, CacheFileRefusalsLogTheirLines)
    {
        XScopedDataFolder data;

        for (const auto& family : C_families)
        {
            const String name (family.className);
            SCOPED_TRACE (name);
            auto preset = family.make();

            {
                XLogCapture log;
                EXPECT_FALSE (preset->XloadFromCacheFile());
                EXPECT_FALSE (preset->XwriteToCacheFile());
                EXPECT_EQ (log.XcountErrorLines (name + "->XloadFromCacheFile: Cannot load, device ID 0"), 1);
                EXPECT_EQ (log.XcountErrorLines (name + "->XwriteToCacheFile: Cannot read, device ID 0"), 1);
            }

            preset->XsetDeviceID (18446744073709551615ull);
            const File file = data.file ("18446744073709551615_Preset.dat");
            {
                // No cache yet: information, no error.
                XLogCapture log (XLogLevelInfo);
                EXPECT_FALSE (preset->XloadFromCacheFile());
                const String line = name + "->XloadFromCacheFile: File Not Found" + file.getFullPathName();
                EXPECT_EQ (log.XcountLines (XLogLevelInfo, line), 1);
                EXPECT_EQ (log.XcountErrorLines (line), 0);
            }

            // A path that exists but is no readable file, and cannot be removed either.
            ASSERT_TRUE (file.createDirectory().wasOk());
            ASSERT_TRUE (file.getChildFile ("keep").replaceWithText ("x"));
            {
                XLogCapture log;
                EXPECT_FALSE (preset->XloadFromCacheFile());
                EXPECT_FALSE (preset->XwriteToCacheFile());
                EXPECT_TRUE (log.XgetText().contains (name + "->XloadFromCacheFile: ")) << log.XgetText();
                EXPECT_EQ (log.XcountErrorLines (name + "->XwriteToCacheFile: error removing old preset File:"
                                                 + file.getFullPathName()), 1);
            }
            ASSERT_TRUE (file.deleteRecursively());

            // A file that cannot be created is a failure as well.
            preset->XsetDeviceID (5);
            ASSERT_TRUE (data.folder.deleteRecursively());
            {
                XLogCapture log;
                EXPECT_FALSE (preset->XwriteToCacheFile());
                EXPECT_EQ (log.XcountErrorLines (name + "->XwriteToCacheFile: Cannot create file:"
                                                 + data.file ("5_Preset.dat").getFullPathName()), 1);
            }
            ASSERT_TRUE (data.folder.createDirectory().wasOk());
        }
    }

    // The old file is deleted first; when the new one then cannot be written in full, the write
    // reports failure and leaves no cut file behind for a later load.
    TEST (XDSPPresetCommonTest, AWriteThatFailsAfterTheOldFileWasDeletedReportsFailure)
    {
        XScopedDataFolder data;

        for (const auto& family : C_families)
        {
            SCOPED_TRACE (family.className);
            auto preset = family.make();
            preset->XsetDeviceID (31);
            ASSERT_TRUE (preset->XenablePreset (0, "Big", false));

            // A Cabrelon file is 200 records of 20992 bytes whatever they hold.
            if (family.kind == XTaldor)
                for (int i = 0; i < 3000; ++i)
                    ASSERT_TRUE (preset->XwriteNextPresetValue (0, "/DSP/Module/1/1/1/1/" + String (i), i));

            const File file = data.file ("31_Preset.dat");
            ASSERT_TRUE (preset->XwriteToCacheFile());
            ASSERT_GT (file.getSize(), 40000);

            XLogCapture log;
            bool written = true;
            {
                XScopedFileSizeLimit limit (32768);
                written = preset->XwriteToCacheFile();
            }
            EXPECT_FALSE (written);
            EXPECT_FALSE (file.exists());
            EXPECT_EQ (log.XcountErrorLines (String (family.className) + "->XwriteToCacheFile: error writing file:"
                                             + file.getFullPathName()), 1);
        }
    }
}
