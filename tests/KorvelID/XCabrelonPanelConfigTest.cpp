#include "KorvelJuceHeader.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "XImageBufferTestSupport.h"
#include "XLogCapture.h"
#include <climits>
#include <cstring>
#include <functional>
#include <thread>

using namespace korvelimagetest;

namespace
{
    const String C_panelText ("<?xml version=\"1.0\"?>\n<KORVEL><TALDOR_PANEL NAME=\"Main\"/></KORVEL>\n");

    //==============================================================================
    void Xfill (XCabrelonPanelConfig& image, const String& text)
    {
        XfillText (image, &XCabrelonPanelConfig::XcreatePanelConfigBuffer, text);
    }

    Bytes XpanelOf (XCabrelonPanelConfig& image)
    {
        const Bytes bytes = XbytesOf (image, &XCabrelonPanelConfig::XgetPanelConfigBuffer);
        EXPECT_EQ (bytes.size(), image.XgetPanelConfigSize());
        return bytes;
    }

    TEST (XCabrelonPanelConfigTest, HashCoversThePanelTextOnly)
    {
        XCabrelonPanelConfig image;
        EXPECT_EQ (image.XgenerateHash(), C_emptyDigest);
        Xfill (image, C_panelText);
        const String hash = image.XgenerateHash();
        EXPECT_EQ (hash, XmD5 (Xtext (C_panelText)));

        auto* generic = image.XcreatePanelGenericProtocolBuffer (4);
        ASSERT_NE (generic, nullptr);
        std::memcpy (generic, "GPRT", 4);
        unsigned int size = 0;
        EXPECT_EQ (Xbytes (image.XgetPanelGenericProtocolBuffer (size), 4), Xtext ("GPRT"));
        EXPECT_EQ (size, 4u);
        EXPECT_EQ (image.XgenerateHash(), hash);

        image.XclearPanelGenericProtocol();
        EXPECT_EQ (image.XgetPanelGenericProtocolSize(), 0u);
        EXPECT_EQ (image.XgetHash(), hash);
    }

    TEST (XCabrelonPanelConfigTest, BuffersAboveTheBoundAreRefused)
    {
        XCabrelonPanelConfig image;
        Xfill (image, C_panelText);

        XLogCapture log;
        EXPECT_EQ (image.XcreatePanelConfigBuffer (XCabrelonPanelConfig::C_maxPanelConfigSize + 1), nullptr);
        EXPECT_EQ (image.XcreatePanelGenericProtocolBuffer (0xFFFFFFFFu), nullptr);
        EXPECT_EQ (log.XcountErrorLines ("XCabrelonPanelConfig->XcreatePanelConfigBuffer: size 67108865 is above the limit of 67108864 bytes"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XCabrelonPanelConfig->XcreatePanelGenericProtocolBuffer: size 4294967295 is above the limit of 67108864 bytes"), 1);
        EXPECT_EQ (XpanelOf (image), Xtext (C_panelText));
    }

    TEST (XCabrelonPanelConfigTest, PanelCacheReadsBackEqualAndKeepsTheOldHash)
    {
        XScopedDataFolder data;
        XCabrelonPanelConfig written;
        written.XsetDeviceID (5);
        Xfill (written, C_panelText);
        ASSERT_TRUE (written.XwriteToCacheFile());
        const MemoryBlock file = data.read ("5_Panel.xml");
        EXPECT_EQ (Xbytes (file.getData(), file.getSize()), Xtext (C_panelText));

        XCabrelonPanelConfig read;
        read.XsetDeviceID (5);
        Xfill (read, "a much longer text than the cached panel file holds, so that sizes differ .......");
        const String oldHash = read.XgenerateHash();
        ASSERT_TRUE (read.XloadFromCacheFile());
        EXPECT_EQ (XpanelOf (read), Xtext (C_panelText));
        EXPECT_EQ (read.XgetHash(), oldHash);
        EXPECT_EQ (read.XgenerateHash(), written.XgenerateHash());
    }

    // An owed hash is the digest of the bytes it was owed for, whatever comes between: asked for
    // later, from another thread, or after something that can change the bytes.
    TEST (XCabrelonPanelConfigTest, AnOwedHashIsTheDigestOfTheBytesItWasOwedFor)
    {
        const String later ("<KORVEL>other bytes of another length</KORVEL>");
        XScopedDataFolder data;
        {
            XCabrelonPanelConfig cached;
            cached.XsetDeviceID (6);
            Xfill (cached, later);
            ASSERT_TRUE (cached.XwriteToCacheFile());
        }

        const struct
        {
            const char* name;
            std::function<void (XCabrelonPanelConfig&)> between;
        } cases[] = {
            { "nothing", [] (XCabrelonPanelConfig&) {} },
            { "a new buffer", [&later] (XCabrelonPanelConfig& image) { Xfill (image, later); } },
            { "the buffer written through", [] (XCabrelonPanelConfig& image)
              {
                  unsigned int size = 0;
                  image.XgetPanelConfigBuffer (size)[0] = 'x';
              } },
            { "a cache load", [] (XCabrelonPanelConfig& image) { ASSERT_TRUE (image.XloadFromCacheFile()); } },
            { "a refused buffer", [] (XCabrelonPanelConfig& image)
              {
                  XLogCapture log;
                  EXPECT_EQ (image.XcreatePanelConfigBuffer (XCabrelonPanelConfig::C_maxPanelConfigSize + 1), nullptr);
              } },
            { "a generic-protocol buffer", [] (XCabrelonPanelConfig& image) { std::memcpy (image.XcreatePanelGenericProtocolBuffer (4), "GPRT", 4); } },
        };

        const String digest = XmD5 (Xtext (C_panelText));
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            XCabrelonPanelConfig image;
            image.XsetDeviceID (6);
            Xfill (image, C_panelText);
            image.XgenerateHashOnDemand();
            c.between (image);
            EXPECT_EQ (image.XgetHash(), digest);
            EXPECT_EQ (image.XgenerateHash(), XmD5 (XpanelOf (image)));
        }

        // Owed again over other bytes, then asked for by two threads at once: one digest, the right one.
        XCabrelonPanelConfig image;
        Xfill (image, C_panelText);
        EXPECT_EQ (image.XgenerateHash(), digest);
        Xfill (image, later);
        image.XgenerateHashOnDemand();
        String fromOtherThread;
        std::thread other ([&] { fromOtherThread = image.XgetHash(); });
        const String fromThisThread = image.XgetHash();
        other.join();
        EXPECT_EQ (fromThisThread, XmD5 (Xtext (later)));
        EXPECT_EQ (fromOtherThread, fromThisThread);
    }

    TEST (XCabrelonPanelConfigTest, PanelCacheAboveTheBoundIsRefused)
    {
        XScopedDataFolder data;
        XCabrelonPanelConfig image;
        image.XsetDeviceID (4);
        Xfill (image, C_panelText);
        const File file = data.file ("4_Panel.xml");
        XmakeSparseFile (file, (int64) XCabrelonPanelConfig::C_maxPanelConfigSize + 1);

        XLogCapture log;
        EXPECT_FALSE (image.XloadFromCacheFile());
        EXPECT_EQ (log.XcountErrorLines ("XCabrelonPanelConfig->XloadFromCacheFile: file of 67108865 bytes is above the limit of 67108864 bytes:"
                                         + file.getFullPathName()), 1);
        EXPECT_EQ (XpanelOf (image), Xtext (C_panelText));
    }

    //==============================================================================
    Bytes XsentOf (XCabrelonMiniPanelConfig& image)
    {
        return XbytesOf (image, &XCabrelonMiniPanelConfig::XgetMiniPanelConfigBuffer);
    }

    // One control record through every writer, as XcommitDataPosition leaves it.
    bool XwriteRecord (XCabrelonMiniPanelConfig& image, uint64 deviceID, uint16 permID, const String& name, int target)
    {
        return image.XwriteDeviceID (deviceID) && image.XwriteModuleData (permID, 7, name)
            && image.XwriteParamData (1, 2, 3) && image.XwriteDSPData (1000, -1000, 5, target)
            && image.XwriteControllerID (9) && image.XwriteReverseStatus (true) && image.XcommitDataPosition();
    }

    TEST (XCabrelonMiniPanelConfigTest, FreshImageSendsNothing)
    {
        XCabrelonMiniPanelConfig image;
        EXPECT_EQ (image.XgetMiniPanelConfigSize(), 0);
        EXPECT_TRUE (XsentOf (image).empty());
        EXPECT_EQ (image.XgenerateHash(), C_emptyDigest);
        EXPECT_FALSE (image.XcheckMiniPanelBufferFull());
    }

    TEST (XCabrelonMiniPanelConfigTest, RecordIsLaidOutByteForByteAndPaddedWithFill)
    {
        XCabrelonMiniPanelConfig image;
        ASSERT_TRUE (XwriteRecord (image, 258, 0x1234, "ABCDEFGHIJKL", -2));
        ASSERT_TRUE (image.XwriteDeviceID (0x0102030405060708ull));
        ASSERT_TRUE (image.XwriteModuleData (0xFFFE, 0x80, "Mix"));
        ASSERT_TRUE (image.XwriteParamData (255, 0, 17));
        ASSERT_TRUE (image.XwriteDSPData (INT_MAX, INT_MIN, 0, 0x01020304));
        ASSERT_TRUE (image.XwriteControllerID (0));
        ASSERT_TRUE (image.XwriteReverseStatus (false));
        ASSERT_TRUE (image.XcommitDataPosition());

        const Bytes first {
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02,
            0x12, 0x34, 0x07, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H',
            0x01, 0x02, 0x03,
            0x00, 0x00, 0x03, 0xE8, 0xFF, 0xFF, 0xFC, 0x18, 0x00, 0x00, 0x00, 0x05, 0xFF, 0xFF, 0xFF, 0xFE,
            0x09, 0x01 };
        const Bytes second {
            0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
            0xFF, 0xFE, 0x80, 'M', 'i', 'x', 0x00, 0x00, 0x00, 0x00, 0x00,
            0xFF, 0x00, 0x11,
            0x7F, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04,
            0x00, 0x00 };
        ASSERT_EQ (first.size(), 40u);

        Bytes expected (1024, 0xff);
        std::copy (first.begin(), first.end(), expected.begin());
        std::copy (second.begin(), second.end(), expected.begin() + 64);

        EXPECT_EQ (XsentOf (image), expected);
        EXPECT_EQ (image.XgetMiniPanelConfigSize(), 128);
        EXPECT_EQ (image.XgenerateHash(), XmD5 (expected));
    }

    TEST (XCabrelonMiniPanelConfigTest, BlankRecordIsAllFill)
    {
        XCabrelonMiniPanelConfig image;
        ASSERT_TRUE (image.XwriteDeviceID (1));
        ASSERT_TRUE (image.XwriteBlankControlItem());
        ASSERT_TRUE (image.XcommitDataPosition());
        EXPECT_EQ (XsentOf (image), Bytes (1024, 0xff));
    }

    // Used size and sent size (padded to 1024 with fill) after a number of records; the 240th
    // fills the buffer exactly.
    TEST (XCabrelonMiniPanelConfigTest, SentSizeIsTheUsedSizePaddedToWholeKilobytes)
    {
        struct Case { int records; int used; int sent; bool full; };
        const Case cases[] = { { 1, 64, 1024, false }, { 16, 1024, 1024, false }, { 17, 1088, 2048, false },
                               { 239, 15296, 15360, false }, { 240, 15360, 15360, true } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.records);
            XCabrelonMiniPanelConfig image;
            for (int n = 0; n < c.records; ++n)
                ASSERT_TRUE (XwriteRecord (image, (uint64) n + 1, (uint16) n, "M", n));

            EXPECT_EQ (image.XgetMiniPanelConfigSize(), c.used);
            EXPECT_EQ (image.XcheckMiniPanelBufferFull(), c.full);

            Bytes expected (c.sent, 0xff);
            const Bytes sent = XsentOf (image);
            ASSERT_EQ (sent.size(), (size_t) c.sent);
            // The last record's device ID, and fill behind it.
            EXPECT_EQ (sent[(size_t) (c.used - 64 + 7)], (unsigned char) c.records);
            EXPECT_EQ (Bytes (sent.begin() + c.used, sent.end()), Bytes ((size_t) (c.sent - c.used), 0xff));
            EXPECT_EQ (image.XgenerateHash(), XmD5 (sent));
        }
    }

    // A caller that forgot to ask whether the buffer is full: no writer goes past its end, each
    // says so, and the image is as the 240th record left it.
    TEST (XCabrelonMiniPanelConfigTest, WritersRefuseARecordPastTheBuffer)
    {
        XCabrelonMiniPanelConfig image;
        for (int n = 0; n < XCabrelonMiniPanelConfig::C_maxRecords; ++n)
            ASSERT_TRUE (XwriteRecord (image, 1, 1, "M", n));
        const Bytes full = XsentOf (image);

        const std::pair<const char*, std::function<bool()>> writers[] = {
            { "XwriteDeviceID", [&] { return image.XwriteDeviceID (1); } },
            { "XwriteModuleData", [&] { return image.XwriteModuleData (1, 1, "M"); } },
            { "XwriteParamData", [&] { return image.XwriteParamData (1, 1, 1); } },
            { "XwriteDSPData", [&] { return image.XwriteDSPData (1, 1, 1, 1); } },
            { "XwriteControllerID", [&] { return image.XwriteControllerID (1); } },
            { "XwriteReverseStatus", [&] { return image.XwriteReverseStatus (true); } },
            { "XwriteBlankControlItem", [&] { return image.XwriteBlankControlItem(); } },
        };

        for (const auto& writer : writers)
        {
            SCOPED_TRACE (writer.first);
            XLogCapture log;
            EXPECT_FALSE (writer.second());
            EXPECT_EQ (log.XcountErrorLines ("XCabrelonMiniPanelConfig->" + String (writer.first)
                                             + ": record at 15360 would pass the end of the 15360-byte buffer"), 1);
        }

        XLogCapture log;
        EXPECT_FALSE (image.XcommitDataPosition());
        EXPECT_EQ (log.XcountErrorLines ("XCabrelonMiniPanelConfig->XcommitDataPosition: the 15360-byte buffer is full"), 1);
        EXPECT_EQ (image.XgetMiniPanelConfigSize(), 15360);
        EXPECT_EQ (XsentOf (image), full);
    }

    TEST (XCabrelonMiniPanelConfigTest, ModuleNameIsCutAtEightBytes)
    {
        XCabrelonMiniPanelConfig image;
        const std::pair<String, Bytes> cases[] = {
            { "ABCDEFGHIJKL", Xtext ("ABCDEFGH") },
            { "ABCDEFGH", Xtext ("ABCDEFGH") },
            { "Eq", { 'E', 'q', 0, 0, 0, 0, 0, 0 } },
            { {}, Bytes (8, 0x00) },
        };
        for (const auto& c : cases)
        {
            ASSERT_TRUE (image.XwriteModuleData (1, 1, c.first));
            int size = 0;
            EXPECT_EQ (Xbytes (image.XgetMiniPanelConfigBuffer (size) + 11, 8), c.second) << c.first;
        }
    }

    // A size a device reports must fit the buffer; a refused one changes nothing.
    TEST (XCabrelonMiniPanelConfigTest, DeviceSizeOutsideTheBufferIsRefused)
    {
        struct Case { int size; bool accepted; int sent; };
        const Case cases[] = { { -1, false, 1024 }, { INT_MIN, false, 1024 }, { 15361, false, 1024 }, { INT_MAX, false, 1024 },
                               { 0, true, 0 }, { 100, true, 1024 }, { 15360, true, 15360 } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.size);
            XCabrelonMiniPanelConfig image;
            ASSERT_TRUE (XwriteRecord (image, 1, 1, "M", 1));

            XLogCapture log;
            EXPECT_EQ (image.XupdateMiniPanelBufferSize (c.size), c.accepted);
            EXPECT_EQ (log.XcountErrorLines ("XCabrelonMiniPanelConfig->XupdateMiniPanelBufferSize: size " + String (c.size)
                                             + " is outside the 15360-byte buffer"), c.accepted ? 0 : 1);
            EXPECT_EQ (image.XgetMiniPanelConfigSize(), c.accepted ? c.size : 64);
            EXPECT_EQ (XsentOf (image).size(), (size_t) c.sent);
            EXPECT_EQ (image.XcheckMiniPanelBufferFull(), c.size == 15360);
        }
    }

    //==============================================================================
    TEST (XCabrelonMiniPanelConfigTest, CacheIsTheSentBytesAndReadsBackEqual)
    {
        XScopedDataFolder data;
        XCabrelonMiniPanelConfig written;
        written.XsetDeviceID (5);
        for (int n = 0; n < 17; ++n)
            ASSERT_TRUE (XwriteRecord (written, 7, 2, "Gain", n));
        ASSERT_TRUE (written.XwriteToCacheFile());
        const MemoryBlock file = data.read ("5_MiniPanel.dat");
        EXPECT_EQ (Xbytes (file.getData(), file.getSize()), XsentOf (written));
        EXPECT_EQ (file.getSize(), 2048u);

        XCabrelonMiniPanelConfig read;
        read.XsetDeviceID (5);
        ASSERT_TRUE (read.XloadFromCacheFile());
        EXPECT_EQ (read.XgetMiniPanelConfigSize(), 2048);
        EXPECT_EQ (XsentOf (read), XsentOf (written));
        EXPECT_EQ (read.XgenerateHash(), written.XgenerateHash());
    }

    TEST (XCabrelonMiniPanelConfigTest, CacheOfTheWholeBufferLoadsAndOneByteMoreIsRefused)
    {
        XScopedDataFolder data;
        const Bytes whole (15360, 0x5A), tooLong (15361, 0x5A);

        data.write ("3_MiniPanel.dat", whole.data(), whole.size());
        XCabrelonMiniPanelConfig image;
        image.XsetDeviceID (3);
        ASSERT_TRUE (image.XloadFromCacheFile());
        EXPECT_EQ (XsentOf (image), whole);

        data.write ("3_MiniPanel.dat", tooLong.data(), tooLong.size());
        XLogCapture log;
        EXPECT_FALSE (image.XloadFromCacheFile());
        EXPECT_EQ (log.XcountErrorLines ("XCabrelonMiniPanelConfig->XloadFromCacheFile: cache file size too large"), 1);
        EXPECT_EQ (image.XgetMiniPanelConfigSize(), 0);
    }

    //==============================================================================
    TEST (XCabrelonWebFileListConfigTest, LocalAndRemoteNamesStayPairedUntilCleared)
    {
        XCabrelonWebFileListConfig list;
        list.XaddFileNameToList ("/home/u/web/Main.html", "Main.html");
        list.XaddFileNameToList ("/home/u/web/javascript/XObjectList_1.js", "javascript/XObjectList_1.js");
        list.XaddResourceNameToList ("/home/u/logo.png", "logo.png");

        EXPECT_EQ (list.XgetNumberOfFiles(), 2);
        EXPECT_EQ (list.XgetNumberOfResources(), 1);
        EXPECT_EQ (list.XgetLocalFileNameList(), StringArray ({ "/home/u/web/Main.html", "/home/u/web/javascript/XObjectList_1.js" }));
        EXPECT_EQ (list.XgetRemoteFileNameList(), StringArray ({ "Main.html", "javascript/XObjectList_1.js" }));
        EXPECT_EQ (list.XgetLocalResourceNameList(), StringArray ({ "/home/u/logo.png" }));
        EXPECT_EQ (list.XgetRemoteResourceNameList(), StringArray ({ "logo.png" }));

        list.XclearArrays();
        EXPECT_EQ (list.XgetNumberOfFiles(), 0);
        EXPECT_EQ (list.XgetNumberOfResources(), 0);
        EXPECT_TRUE (list.XgetRemoteFileNameList().isEmpty());
        EXPECT_TRUE (list.XgetRemoteResourceNameList().isEmpty());
    }
}
