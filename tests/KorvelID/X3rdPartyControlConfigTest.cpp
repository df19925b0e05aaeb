#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "XImageBufferTestSupport.h"
#include "XLogCapture.h"
#include <climits>

using namespace korvelimagetest;

namespace
{
    const String C_cabrelonFull ("XDSPCabrelon3rdPartyControlConfig->XwriteCabrelonNextConfigValue: "
                                 "reached max number of 3rd Party control config :");
    const String C_taldorFull ("XDSPTaldor3rdPartyControlConfig->XwriteTaldorNextConfigValue: "
                               "reached max number of 3rd Party control config :");

    Bytes XbufferOf (XDSPKorvel3rdPartyControlConfig& image)
    {
        return XbytesOf (image, &XDSPKorvel3rdPartyControlConfig::XgetConfigBuffer);
    }

    Bytes Xconcat (std::initializer_list<Bytes> parts)
    {
        Bytes all;
        for (const auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());
        return all;
    }

    bool XaddCabrelon (XDSPCabrelon3rdPartyControlConfig& image, int n)
    {
        return image.XwriteCabrelonNextConfigValue ("C" + String (n), 1, 2, 3, 4, -5, 6, n, 7, 8, 9);
    }

    bool XaddTaldor (XDSPTaldor3rdPartyControlConfig& image, int n)
    {
        return image.XwriteTaldorNextConfigValue ("T" + String (n), 1, 2, 3, 4, -5, 6, "/DSP/x/" + String (n));
    }

    //==============================================================================
    struct XFamily
    {
        const char* name;
        std::function<XDSPKorvel3rdPartyControlConfig::Ptr()> make;
        std::function<bool (XDSPKorvel3rdPartyControlConfig&, int)> add;
        size_t length;
        Bytes countField;
    };

    const std::vector<XFamily>& Xfamilies()
    {
        static const std::vector<XFamily> families {
            { "Cabrelon", [] { return XDSPKorvel3rdPartyControlConfig::Ptr (new XDSPCabrelon3rdPartyControlConfig()); },
              [] (XDSPKorvel3rdPartyControlConfig& i, int n) { return XaddCabrelon (static_cast<XDSPCabrelon3rdPartyControlConfig&> (i), n); },
              8192, { 0x00 } },
            { "Taldor", [] { return XDSPKorvel3rdPartyControlConfig::Ptr (new XDSPTaldor3rdPartyControlConfig()); },
              [] (XDSPKorvel3rdPartyControlConfig& i, int n) { return XaddTaldor (static_cast<XDSPTaldor3rdPartyControlConfig&> (i), n); },
              131072, { 0x00, 0x00 } },
        };
        return families;
    }

    TEST (X3rdPartyControlConfigTest, NewImageIsACountOfZeroAndFillWhoseHashIsItsMD5)
    {
        for (const auto& family : Xfamilies())
        {
            SCOPED_TRACE (family.name);
            auto image = family.make();
            Bytes expected (family.length, 0xff);
            std::copy (family.countField.begin(), family.countField.end(), expected.begin());

            EXPECT_EQ (XbufferOf (*image), expected);
            EXPECT_EQ (image->XgetNumOfConfig(), 0);
            EXPECT_EQ (image->XgetDeviceID(), 0u);
            EXPECT_EQ (image->XgenerateHash(), XmD5 (expected));
        }
    }

    //==============================================================================
    // One entry of each family, every byte: the name cut at 33 bytes without a terminator, or
    // zero-padded; signed values in two's complement, most significant byte first.
    TEST (X3rdPartyControlConfigTest, CabrelonEntriesAreLaidOutByteForByte)
    {
        XDSPCabrelon3rdPartyControlConfig image;
        const String longName ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");  // 40 bytes
        ASSERT_TRUE (image.XwriteCabrelonNextConfigValue ("Vol", 0x13, 5, 2, 1000, -1, 0x01020304,
                                                          0x1234, 2, 3, 4));
        ASSERT_TRUE (image.XwriteCabrelonNextConfigValue (longName, 0x01, 0, 0, -2, INT_MIN, INT_MAX,
                                                          0xFFFF, 0, 0, 255));

        const Bytes first = Xconcat ({ Xtext ("Vol"), Bytes (30, 0x00),
                                       { 0x13, 0x05, 0x02 },
                                       { 0x00, 0x00, 0x03, 0xE8 }, { 0xFF, 0xFF, 0xFF, 0xFF }, { 0x01, 0x02, 0x03, 0x04 },
                                       { 0x00, 0x00, 0x12, 0x34 }, { 0x00, 0x00, 0x00, 0x02 },
                                       { 0x00, 0x00, 0x00, 0x03 }, { 0x00, 0x00, 0x00, 0x04 } });
        const Bytes second = Xconcat ({ Xtext ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"),
                                        { 0x01, 0x00, 0x00 },
                                        { 0xFF, 0xFF, 0xFF, 0xFE }, { 0x80, 0x00, 0x00, 0x00 }, { 0x7F, 0xFF, 0xFF, 0xFF },
                                        { 0x00, 0x00, 0xFF, 0xFF }, { 0x00, 0x00, 0x00, 0x00 },
                                        { 0x00, 0x00, 0x00, 0x00 }, { 0x00, 0x00, 0x00, 0xFF } });
        ASSERT_EQ (first.size(), 64u);
        ASSERT_EQ (second.size(), 64u);

        Bytes expected = Xconcat ({ { 0x02 }, first, second });
        expected.resize (8192, 0xff);

        EXPECT_EQ (XbufferOf (image), expected);
        EXPECT_EQ (image.XgetNumOfConfig(), 2);
        EXPECT_EQ (image.XgenerateHash(), XmD5 (expected));
    }

    TEST (X3rdPartyControlConfigTest, TaldorEntriesAreLaidOutByteForByte)
    {
        XDSPTaldor3rdPartyControlConfig image;
        const String longTarget = String::repeatedString ("/DSP/", 14);  // 70 bytes
        ASSERT_TRUE (image.XwriteTaldorNextConfigValue ("Mute", 0x01, 1, 0, 1, 0, 1, "/D_B/Gain/1/2/3/4/5"));
        ASSERT_TRUE (image.XwriteTaldorNextConfigValue (String::repeatedString ("x", 33), 0x1F, 3, 1, -100, -32768, 255, longTarget));

        const Bytes first = Xconcat ({ Xtext ("Mute"), Bytes (29, 0x00),
                                       { 0x01, 0x01, 0x00 },
                                       { 0x00, 0x00, 0x00, 0x01 }, { 0x00, 0x00, 0x00, 0x00 }, { 0x00, 0x00, 0x00, 0x01 },
                                       Xtext ("/D_B/Gain/1/2/3/4/5"), Bytes (45, 0x00),
                                       Bytes (16, 0xFF) });
        const Bytes second = Xconcat ({ Bytes (33, 'x'),
                                        { 0x1F, 0x03, 0x01 },
                                        { 0xFF, 0xFF, 0xFF, 0x9C }, { 0xFF, 0xFF, 0x80, 0x00 }, { 0x00, 0x00, 0x00, 0xFF },
                                        Xtext (longTarget.substring (0, 64)),
                                        Bytes (16, 0xFF) });
        ASSERT_EQ (first.size(), 128u);
        ASSERT_EQ (second.size(), 128u);

        Bytes expected = Xconcat ({ { 0x00, 0x02 }, first, second });
        expected.resize (131072, 0xff);

        EXPECT_EQ (XbufferOf (image), expected);
        EXPECT_EQ (image.XgetNumOfConfig(), 2);
        EXPECT_EQ (image.XgenerateHash(), XmD5 (expected));
    }

    // Cut at 33 bytes even inside a character: the field is bytes, not characters.
    TEST (X3rdPartyControlConfigTest, NameIsCutAtTheThirtyThirdByte)
    {
        XDSPCabrelon3rdPartyControlConfig image;
        const String name = String::repeatedString ("a", 32) + String::fromUTF8 ("\xc3\xa9");  // 34 bytes
        ASSERT_TRUE (image.XwriteCabrelonNextConfigValue (name, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));

        const Bytes buffer = XbufferOf (image);
        EXPECT_EQ (Bytes (buffer.begin() + 1, buffer.begin() + 34), Xconcat ({ Bytes (32, 'a'), { 0xC3 } }));
        EXPECT_EQ (buffer[34], 0x00);  // the flags byte follows directly
    }

    //==============================================================================
    // The count field at its limit: the last entry lands at its offset, the next one is refused
    // with the maximum in its line and leaves every byte as it was.
    TEST (X3rdPartyControlConfigTest, FullTableRefusesTheNextEntryWithoutChangingABuffer)
    {
        struct Case { size_t family; int maximum; size_t lastOffset; Bytes fullCount; String line; };
        const Case cases[] = {
            { 0, 100, 6337, { 0x64 }, C_cabrelonFull + "100" },
            { 1, 1000, 2 + 999 * 128, { 0x03, 0xE8 }, C_taldorFull + "1000" },
        };

        for (const auto& c : cases)
        {
            const auto& family = Xfamilies()[c.family];
            SCOPED_TRACE (family.name);
            auto image = family.make();

            for (int n = 1; n < c.maximum; ++n)
                ASSERT_TRUE (family.add (*image, n));

            ASSERT_TRUE (family.add (*image, c.maximum));
            Bytes full = XbufferOf (*image);
            EXPECT_EQ (Bytes (full.begin(), full.begin() + (long) c.fullCount.size()), c.fullCount);
            EXPECT_EQ (image->XgetNumOfConfig(), c.maximum);

            const String lastName = (c.family == 0 ? "C" : "T") + String (c.maximum);
            EXPECT_EQ (Bytes (full.begin() + (long) c.lastOffset, full.begin() + (long) c.lastOffset + lastName.length()),
                       Xtext (lastName));
            // Nothing behind the last possible entry is touched.
            const size_t end = c.lastOffset + (c.family == 0 ? 64 : 128);
            EXPECT_EQ (Bytes (full.begin() + (long) end, full.end()), Bytes (family.length - end, 0xff));

            XLogCapture log;
            EXPECT_FALSE (family.add (*image, c.maximum + 1));
            EXPECT_EQ (log.XcountErrorLines (c.line), 1);
            EXPECT_EQ (XbufferOf (*image), full);
        }
    }

    // The high byte of the Taldor count takes over at 256.
    TEST (X3rdPartyControlConfigTest, TaldorCountIsBigEndianPastOneByte)
    {
        XDSPTaldor3rdPartyControlConfig image;
        for (int n = 1; n <= 256; ++n)
            ASSERT_TRUE (XaddTaldor (image, n));

        const Bytes buffer = XbufferOf (image);
        EXPECT_EQ (buffer[0], 0x01);
        EXPECT_EQ (buffer[1], 0x00);
        EXPECT_EQ (image.XgetNumOfConfig(), 256);
        EXPECT_EQ (Bytes (buffer.begin() + 2 + 255 * 128, buffer.begin() + 2 + 255 * 128 + 4), Xtext ("T256"));
    }

    TEST (X3rdPartyControlConfigTest, HashDoesNotDependOnTheDeviceID)
    {
        XDSPCabrelon3rdPartyControlConfig a, b;
        a.XsetDeviceID (1);
        b.XsetDeviceID (0xFFFFFFFFFFFFFFFFull);
        ASSERT_TRUE (XaddCabrelon (a, 1));
        ASSERT_TRUE (XaddCabrelon (b, 1));
        EXPECT_EQ (a.XgenerateHash(), b.XgenerateHash());

        ASSERT_TRUE (XaddCabrelon (b, 2));
        EXPECT_NE (a.XgenerateHash(), b.XgenerateHash());
    }

    // A cache is exactly one buffer long. A file of any other length is a corrupt cache: the
    // load fails and the buffer keeps what it held, rather than mixing old and new bytes.
    TEST (X3rdPartyControlConfigTest, CacheOfAnotherLengthIsRefusedAndTheBufferKept)
    {
        XScopedDataFolder data;

        for (const auto& family : Xfamilies())
        {
            SCOPED_TRACE (family.name);
            const File file = data.file ("6_3rdParty.dat");

            for (const size_t length : { (size_t) 0, (size_t) 100, family.length - 1, family.length + 1 })
            {
                SCOPED_TRACE ((int) length);
                const Bytes cache (length, 0x11);
                // (The framework's replaceWithData deletes the file for no bytes.)
                file.deleteFile();
                ASSERT_TRUE (file.create().wasOk());
                ASSERT_TRUE (length == 0 || file.replaceWithData (cache.data(), cache.size()));

                auto image = family.make();
                image->XsetDeviceID (6);
                ASSERT_TRUE (family.add (*image, 1));
                const Bytes before = XbufferOf (*image);

                XLogCapture log;
                EXPECT_FALSE (image->XloadFromCacheFile());
                EXPECT_EQ (log.XcountErrorLines ("XDSPKorvel3rdPartyControlConfig->XloadFromCacheFile: file of "
                                                 + String ((int64) length) + " bytes, expected " + String ((int64) family.length)
                                                 + ". Invalid 3rd Party Config File:" + file.getFullPathName()), 1);
                EXPECT_EQ (XbufferOf (*image), before);
            }
            file.deleteFile();
        }
    }
}
