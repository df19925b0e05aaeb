#include "CabrelonPanelTestSupport.h"
#include "ValueProxyTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"
#include "KorvelID/XConfigImageCacheFile.h"

#include <gtest/gtest.h>
#include <future>
#include <thread>

using namespace korveltest;
using namespace korveltest::cabrelonpanel;

namespace
{
    std::vector<uint16_t> repeated (std::vector<uint16_t> codes, uint16_t code, size_t times)
    {
        codes.insert (codes.end(), times, code);
        return codes;
    }

    std::vector<uint16_t> joined (std::initializer_list<std::vector<uint16_t>> parts)
    {
        std::vector<uint16_t> all;
        for (auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());
        return all;
    }

    // A segmented transfer: begin, one code per segment, end.
    std::vector<uint16_t> transfer (uint16_t begin, uint16_t data, uint16_t end, size_t segments)
    {
        return joined ({ { begin }, repeated ({}, data, segments), { end } });
    }

    std::string bytesOf (size_t size, int seed)
    {
        std::string bytes (size, '\0');
        for (size_t index = 0; index < size; ++index)
            bytes[index] = (char) ((index * 13 + (size_t) seed * 7 + index / 512) & 0xFF);
        return bytes;
    }

    MemoryBlock blockOf (const std::string& bytes)
    {
        MemoryBlock block;
        block.append (bytes.data(), bytes.size());
        return block;
    }

    // A proxy of the class the factory makes for the object ID, around a copy of the record.
    template <typename Proxy>
    std::unique_ptr<Proxy> makeProxy (KorvelObjectID objectID, const XDeviceID& record)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (objectID, nullptr, &record));
        auto* proxy = dynamic_cast<Proxy*> (made.get());
        EXPECT_NE (proxy, nullptr) << "object ID " << (int) objectID;

        if (proxy != nullptr)
            made.release();

        return std::unique_ptr<Proxy> (proxy);
    }

    std::shared_ptr<XCabrelonDeviceID> cabrelonRecordOf (XDeviceProxy& proxy)
    {
        return std::dynamic_pointer_cast<XCabrelonDeviceID> (proxy.XgetDeviceIDObj());
    }

    bool runCommand (XDeviceProxy& proxy, int command, std::initializer_list<var> arguments)
    {
        return proxy.XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) command,
                                            XProxyCommandArguments (arguments));
    }

    // A mini-panel table of `records` records and a schematic of `schematicSize` bytes, both hashed.
    struct MiniImages
    {
        MiniImages (int records, size_t schematicSize, int seed)
        {
            for (int index = 0; index < records; ++index)
            {
                config->XwriteDeviceID ((uint64) (index + seed));
                config->XwriteDSPData (index, -index, 1, seed);
                config->XcommitDataPosition();
            }

            config->XgenerateHash();
            const auto text = bytesOf (schematicSize, seed);
            std::memcpy (schematic->XcreateSchematicBuffer ((unsigned int) text.size()), text.data(), text.size());
            schematic->XgenerateHash();
        }

        XCabrelonMiniPanelConfig::Ptr config { new XCabrelonMiniPanelConfig() };
        XDSPKorvelSchematic::Ptr schematic { new XDSPKorvelSchematic() };
    };

    // The codes of a mini load from info requests to the reset: `sizes` (configuration bytes,
    // schematic bytes) fix the segments.
    std::vector<uint16_t> miniLoadCodes (bool unforced, size_t configBytes, size_t schematicBytes)
    {
        const size_t configSegments = (configBytes + 1023) / 1024, schematicSegments = (schematicBytes + 511) / 512;
        return joined ({ unforced ? std::vector<uint16_t> { 17, 25 } : std::vector<uint16_t> {},
                         { 18, 26 },
                         transfer (FakePanel::C_configBegin, FakePanel::C_configLoad, FakePanel::C_configEnd, configSegments),
                         transfer (FakePanel::C_schematicBegin, FakePanel::C_schematicLoad, FakePanel::C_schematicEnd, schematicSegments),
                         { 18, 26, 17, 25 },
                         transfer (58, FakePanel::C_configRead, 60, configSegments),
                         transfer (27, FakePanel::C_schematicRead, 31, schematicSegments),
                         { 11, 1 } });
    }
}

//==============================================================================
// The object factory makes each panel class for its row, around its own copy of the record.
TEST (XCabrelonPanelDeviceProxies, FactoryRowsMakeEachClassAroundACopyOfTheRecord)
{
    XCabrelonDeviceID record;
    record.XsetDeviceID (0x001C2B102030LL);
    record.XsetDeviceName ("Foyer");

    struct Row { KorvelObjectID id; std::function<bool (XBaseObject*)> isClass; };
    const Row rows[] {
        { 300003, [] (XBaseObject* o) { return dynamic_cast<XCabrelonMiniDeviceProxy*> (o) != nullptr; } },
        { 300004, [] (XBaseObject* o) { return dynamic_cast<XCabrelonTouchDeviceProxy*> (o) != nullptr; } },
        { 300005, [] (XBaseObject* o) { return dynamic_cast<XCabrelonPCDeviceProxy*> (o) != nullptr; } },
        { 300008, [] (XBaseObject* o) { return dynamic_cast<XCabrelonSMDeviceProxy*> (o) != nullptr; } },
    };

    for (const auto& row : rows)
    {
        auto proxy = makeProxy<XCabrelonDeviceProxy> (row.id, record);
        ASSERT_NE (proxy, nullptr);
        EXPECT_TRUE (row.isClass (proxy.get())) << (int) row.id;
        EXPECT_NE (proxy->XgetDeviceIDObj().get(), &record) << (int) row.id;
        EXPECT_EQ (proxy->XgetDeviceName(), "Foyer") << (int) row.id;
    }
}

// Going online asks none of these panels anything (the site manager's model asks for no clock
// check here) and makes them ready; going offline changes nothing.
TEST (XCabrelonPanelDeviceProxies, GoingOnlineIsReadyWithoutTrafficAndOfflineChangesNothing)
{
    ASSERT_TRUE (PeerNetwork::available());
    PanelRig rig;

    for (const KorvelObjectID id : { 300003, 300004, 300005, 300008 })
    {
        SCOPED_TRACE ((int) id);
        auto proxy = makeProxy<XCabrelonDeviceProxy> (id, rig.record);
        ASSERT_NE (proxy, nullptr);
        rig.panel.clearSent();

        EXPECT_TRUE (runCommand (*proxy, XProxyCommandDeviceOffline, {}));
        EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusNotSet);
        EXPECT_TRUE (runCommand (*proxy, XProxyCommandDeviceOnline, {}));
        EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);
        EXPECT_TRUE (rig.panel.sent().empty());
    }
}

//==============================================================================
// Touch and PC panels: the configuration under the panel's file name, then every picture that
// has bytes under its own number, then name and reset; one progress step per whole-file
// message and per missing picture; the configuration cached; ready status 1.
TEST (XCabrelonPanelDeviceProxies, TouchAndPCLoadSendConfigurationThenNumberedPicturesThenNameAndReset)
{
    ASSERT_TRUE (PeerNetwork::available());

    struct Row { KorvelObjectID id; const char* fileName; };
    const Row rows[] { { 300004, "TouchPanel.xml" }, { 300005, "PCPanel.xml" } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.fileName);
        PanelRig rig;
        auto proxy = makeProxy<XCabrelonDeviceProxy> (row.id, rig.record);
        ASSERT_NE (proxy, nullptr);

        XCabrelonPanelConfig::Ptr config (new XCabrelonPanelConfig());
        config->XsetDeviceID ((uint64) rig.record.XgetDeviceID());
        const auto text = std::string ("<PANEL NAME=\"Lobby\"/>");
        std::memcpy (config->XcreatePanelConfigBuffer ((unsigned int) text.size()), text.data(), text.size());

        XCabrelonPanelImageConfig::Ptr images (new XCabrelonPanelImageConfig());
        images->XsetNextImage (blockOf (bytesOf (3000, 1)));
        images->XsetNextImage (MemoryBlock());
        images->XsetNextImage (blockOf (bytesOf (70, 3)));

        ASSERT_TRUE (runCommand (*proxy, XCabrelonPanelCommandLoadPanelConfig,
                                 { var (config.get()), var (images.get()), "Stage Left" }));

        EXPECT_EQ (rig.panel.sent(), (std::vector<uint16_t> { 0x8200, 0x8202, 0x8202, 11, 1 }));
        rig.panel.with ([&] (FakePanel& panel)
        {
            ASSERT_EQ (panel.wholes.size(), 3u);
            EXPECT_EQ (panel.wholes[0].name, row.fileName);
            EXPECT_EQ (panel.wholes[0].bytes, text);
            EXPECT_EQ (panel.wholes[1].name, "PanelImage_1");
            EXPECT_EQ (panel.wholes[1].bytes, bytesOf (3000, 1));
            EXPECT_EQ (panel.wholes[2].name, "PanelImage_3");
            EXPECT_EQ (panel.wholes[2].bytes, bytesOf (70, 3));
        });

        EXPECT_EQ (proxy->XgetProgressStepCount(), 4);
        EXPECT_EQ (proxy->XgetProgressStepsDone(), 4);
        EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
        EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);

        MemoryBlock cached;
        EXPECT_TRUE (XConfigImageCacheFile::XgetCacheFile ((uint64) rig.record.XgetDeviceID(), "_Panel.xml").loadFileAsData (cached));
        EXPECT_EQ (cached.toString().toStdString(), text);
    }
}

// Every failing step ends the load there with its line: false, loading flag cleared, ready
// status 2; a command without the right objects sends nothing and leaves the status alone.
TEST (XCabrelonPanelDeviceProxies, TouchLoadFailuresStopAtTheFailingStepAndClearTheLoadingFlag)
{
    ASSERT_TRUE (PeerNetwork::available());

    struct Row { uint16_t failing; std::vector<uint16_t> sent; const char* line; };
    const Row rows[] {
        { 0x8200, { 0x8200 }, "XCabrelonTouchDeviceProxy::xloadDevicePanelConfig: error updating device Panel Config!" },
        { 0x8202, { 0x8200, 0x8202 }, "XCabrelonTouchDeviceProxy->xloadDevicePanelConfig: error loading image to device!" },
        { 11, { 0x8200, 0x8202, 11 }, "XCabrelonTouchDeviceProxy::xloadDevicePanelConfig: error setting device name!" },
        { 1, { 0x8200, 0x8202, 11, 1 }, "XCabrelonTouchDeviceProxy::xloadDevicePanelConfig: error remote reset device!" },
    };

    PanelRig rig;
    XCabrelonPanelConfig::Ptr config (new XCabrelonPanelConfig());
    config->XsetDeviceID ((uint64) rig.record.XgetDeviceID());
    std::memcpy (config->XcreatePanelConfigBuffer (4), "<P/>", 4);
    XCabrelonPanelImageConfig::Ptr images (new XCabrelonPanelImageConfig());
    images->XsetNextImage (blockOf (bytesOf (10, 1)));

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.line);
        auto proxy = makeProxy<XCabrelonTouchDeviceProxy> (300004, rig.record);
        rig.panel.with ([&] (FakePanel& panel) { panel.failing = { row.failing }; });
        rig.panel.clearSent();
        LogCapture log;

        EXPECT_FALSE (runCommand (*proxy, XCabrelonPanelCommandLoadPanelConfig, { var (config.get()), var (images.get()), "X" }));
        EXPECT_EQ (rig.panel.sent(), row.sent);
        EXPECT_TRUE (log.contains (row.line));
        EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
        EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusFailed);
    }

    rig.panel.with ([&] (FakePanel& panel) { panel.failing.clear(); });
    rig.panel.clearSent();
    auto proxy = makeProxy<XCabrelonTouchDeviceProxy> (300004, rig.record);
    XCabrelonMiniPanelConfig::Ptr wrongKind (new XCabrelonMiniPanelConfig());

    EXPECT_FALSE (runCommand (*proxy, XCabrelonPanelCommandLoadPanelConfig, { var (config.get()), var(), "X" }));
    EXPECT_FALSE (runCommand (*proxy, XCabrelonPanelCommandLoadPanelConfig, { var (wrongKind.get()), var (images.get()), "X" }));
    EXPECT_TRUE (rig.panel.sent().empty());
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusNotSet);
}

//==============================================================================
// A mini load into an empty panel: the unforced info requests, both infos cleared, both images,
// both infos set, the read-back of both, name and reset, in that order; the copies, the record
// and the cache files hold what was loaded; four progress steps. The same load again sends only
// the two info requests and never marks a load.
TEST (XCabrelonPanelDeviceProxies, MiniLoadSendsVerifiesAndCachesThenSkipsTheSameImages)
{
    ASSERT_TRUE (PeerNetwork::available());
    PanelRig rig;
    auto proxy = makeProxy<XCabrelonMiniDeviceProxy> (300003, rig.record);
    ASSERT_NE (proxy, nullptr);
    rig.progress.proxy = proxy.get();

    const MiniImages images (20, 1300, 5);   // 1280 table bytes padded to 2048; 1300 schematic bytes
    int configLength = 0;
    images.config->XgetMiniPanelConfigBuffer (configLength);
    ASSERT_EQ (configLength, 2048);

    ASSERT_TRUE (runCommand (*proxy, XCabrelonPanelCommandLoadMiniConfig,
                             { var (images.config.get()), var (images.schematic.get()), "Mini 1", false }));

    EXPECT_EQ (rig.panel.sent(), miniLoadCodes (true, 2048, 1300));
    EXPECT_EQ (proxy->XgetMiniPanelConfigCopyHash(), images.config->XgetHash());
    EXPECT_EQ (proxy->XgetSchematicCopyHash(), images.schematic->XgetHash());
    EXPECT_EQ (proxy->XgetProgressStepCount(), 4);
    EXPECT_EQ (proxy->XgetProgressStepsDone(), 4);
    EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());

    const auto record = cabrelonRecordOf (*proxy);
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->XgetDeviceNetlistHash(), images.config->XgetHash());
    EXPECT_EQ (record->XgetDeviceNetlistSize(), 2048u);
    EXPECT_EQ (record->XgetDeviceSchematicHash(), images.schematic->XgetHash());
    EXPECT_EQ (record->XgetDeviceSchematicSize(), 1300u);

    const auto id = (uint64) rig.record.XgetDeviceID();
    EXPECT_EQ (XConfigImageCacheFile::XgetCacheFile (id, "_MiniPanel.dat").getSize(), 2048);
    EXPECT_EQ (XConfigImageCacheFile::XgetCacheFile (id, "_Schematic.xml").getSize(), 1300);

    // A proxy built now finds the cache matching the record and logs no mismatch.
    {
        LogCapture log;
        auto rebuilt = makeProxy<XCabrelonMiniDeviceProxy> (300003, *record);
        EXPECT_FALSE (log.contains ("panel mini local cache and hash mismatch"));
        EXPECT_EQ (rebuilt->XgetMiniPanelConfigCopyHash(), images.config->XgetHash());
    }

    auto fresh = makeProxy<XCabrelonMiniDeviceProxy> (300003, rig.record);
    rig.panel.clearSent();
    const ScopedLogLevel information (XLogLevelInfo);
    LogCapture log;

    EXPECT_TRUE (fresh->xloadDeviceMiniPanelConfig (images.config.get(), images.schematic.get(), "Mini 1", false));
    EXPECT_EQ (rig.panel.sent(), (std::vector<uint16_t> { 17, 25 }));
    EXPECT_EQ (fresh->XgetProgressStepCount(), 0) << "no load was marked";
    EXPECT_TRUE (log.contains ("No need"));

    // Forced, it loads again without asking first.
    rig.panel.clearSent();
    EXPECT_TRUE (fresh->xloadDeviceMiniPanelConfig (images.config.get(), images.schematic.get(), "Mini 1", true));
    EXPECT_EQ (rig.panel.sent(), miniLoadCodes (false, 2048, 1300));
}

// The read-back after a load: a panel that reports no images makes the unit wait for a project
// (ready status 3); sizes beyond the table's 15,360-byte buffer or the schematic bound are
// refused before anything is read. Each fails the load with its line and clears the loading
// flag; a failing send does too and leaves the ready status alone.
TEST (XCabrelonPanelDeviceProxies, MiniReadBackRefusesEmptyAndOversizeReportsAndFailedSendsEndTheLoad)
{
    ASSERT_TRUE (PeerNetwork::available());

    struct Row
    {
        const char* name;
        ImageInfo config, schematic;        // what the panel reports after the load
        uint16_t failing;
        KorvelDeviceReadyStatus ready;
        const char* line;
    };
    const ImageInfo none, small { 1024, "0123456789abcdef0123456789abcdef" };
    const Row rows[] {
        { "no table", none, small, 0, KorvelDeviceReadyStatusWaitingForProject, "Empty Config and Schematic" },
        { "no schematic", small, none, 0, KorvelDeviceReadyStatusWaitingForProject, "Empty Config and Schematic" },
        { "table one byte over its buffer", { 15361, small.hash }, small, 0, KorvelDeviceReadyStatusNotSet,
          "Config size 15361 exceeds the 15360-byte buffer!" },
        { "table far over its buffer", { 0x7FFFFFFF, small.hash }, small, 0, KorvelDeviceReadyStatusNotSet,
          "Config size 2147483647 exceeds the 15360-byte buffer!" },
        { "schematic over its bound", small, { XDSPKorvelSchematic::C_maxSchematicSize + 1, small.hash }, 0,
          KorvelDeviceReadyStatusNotSet, "Schematic size 67108865 exceeds" },
        { "table send fails", small, small, FakePanel::C_configLoad, KorvelDeviceReadyStatusNotSet,
          "xloadDeviceMiniPanelConfig: error updating device Panel Config!" },
        { "info send fails", small, small, 26, KorvelDeviceReadyStatusNotSet,
          "xloadDeviceMiniPanelConfig: error updating device Panel Config!" },
    };

    const MiniImages images (3, 100, 9);
    const ScopedLogLevel information (XLogLevelInfo);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        PanelRig rig;
        auto proxy = makeProxy<XCabrelonMiniDeviceProxy> (300003, rig.record);

        // The panel takes the loads but goes on reporting what the row says.
        rig.panel.with ([&] (FakePanel& panel)
        {
            panel.configInfo = row.config;
            panel.schematicInfo = row.schematic;
            panel.reportFixed = true;

            if (row.failing != 0)
                panel.failing = { row.failing };
        });

        LogCapture log;
        EXPECT_FALSE (runCommand (*proxy, XCabrelonPanelCommandLoadMiniConfig,
                                  { var (images.config.get()), var (images.schematic.get()), "Mini", true }));
        EXPECT_TRUE (log.contains (row.line)) << log.text();
        EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
        EXPECT_EQ (proxy->XisDeviceReady(), row.ready);

        const auto sent = rig.panel.sent();
        EXPECT_EQ (std::count (sent.begin(), sent.end(), FakePanel::C_configRead), 0) << "nothing read";
        EXPECT_EQ (std::count (sent.begin(), sent.end(), (uint16_t) 11), 0) << "no name sent";
    }
}

// A second read-back while one runs does no work and verifies nothing.
TEST (XCabrelonPanelDeviceProxies, MiniReadBackWhileAnotherRunsReturnsFalseWithoutTraffic)
{
    ASSERT_TRUE (PeerNetwork::available());
    PanelRig rig;
    auto proxy = makeProxy<XCabrelonMiniDeviceProxy> (300003, rig.record);
    const MiniImages images (2, 64, 1);
    ASSERT_TRUE (proxy->xloadDeviceMiniPanelConfig (images.config.get(), images.schematic.get(), "Mini", true));

    std::promise<void> reached, release;
    auto released = release.get_future().share();
    std::atomic<bool> once { false };
    rig.panel.with ([&] (FakePanel& panel)
    {
        panel.holdOn = [&] (uint16_t command)
        {
            if (command == FakePanel::C_configRead && ! once.exchange (true))
            {
                reached.set_value();
                released.wait_for (std::chrono::seconds (10));
            }
        };
    });

    auto first = std::async (std::launch::async, [&] { return proxy->xcheckMiniDeviceOnlineAction (true, false); });
    ASSERT_EQ (reached.get_future().wait_for (std::chrono::seconds (10)), std::future_status::ready);

    const auto before = rig.panel.sent().size();
    EXPECT_FALSE (proxy->xcheckMiniDeviceOnlineAction (true, false));
    EXPECT_EQ (rig.panel.sent().size(), before);

    release.set_value();
    EXPECT_TRUE (first.get());
    rig.panel.with ([] (FakePanel& panel) { panel.holdOn = nullptr; });
}

//==============================================================================
// Bytes read back go into a clean table buffer (the hashed padding never holds bytes of an
// earlier table) and a schematic of exactly their size; sizes past the bounds change nothing.
TEST (XCabrelonPanelDeviceProxies, AdoptingAReadBackBoundsSizesAndLeavesNoStaleBytes)
{
    struct Row { uint32 configSize, schematicSize; bool accepted; };
    const Row rows[] {
        { 100, 10, true }, { 15360, 0, true }, { 0, 512, true },
        { 15361, 10, false }, { 0xFFFFFFFFu, 10, false }, { 100, XDSPKorvelSchematic::C_maxSchematicSize + 1, false },
    };

    const std::string earlier (15360, '\x5A');

    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.configSize) + " / " + std::to_string (row.schematicSize));
        XCabrelonMiniPanelConfig config;
        XDSPKorvelSchematic schematic;
        ASSERT_TRUE (XCabrelonMiniDeviceProxy::XadoptReadBack (config, schematic, (const unsigned char*) earlier.data(), 15360,
                                                               (const unsigned char*) earlier.data(), 20));
        const auto earlierHash = config.XgetHash();

        const auto configBytes = bytesOf (std::min<size_t> (row.configSize, 15360), 2);
        const auto schematicBytes = bytesOf (row.accepted ? row.schematicSize : 0, 4);

        EXPECT_EQ (XCabrelonMiniDeviceProxy::XadoptReadBack (config, schematic, (const unsigned char*) configBytes.data(), row.configSize,
                                                             (const unsigned char*) schematicBytes.data(), row.schematicSize),
                   row.accepted);

        if (! row.accepted)
        {
            EXPECT_EQ (config.XgetHash(), earlierHash);
            EXPECT_EQ (schematic.XgetSchematicSize(), 20u);
            continue;
        }

        const size_t paddedSize = (row.configSize + 1023) / 1024 * 1024;
        auto expected = configBytes;
        expected.resize (paddedSize, '\xFF');
        EXPECT_EQ (config.XgetHash().toStdString(), md5Of (expected));
        EXPECT_EQ (schematic.XgetSchematicSize(), row.schematicSize);
        EXPECT_EQ (schematic.XgetHash().toStdString(), md5Of (schematicBytes));
    }
}

// Built around a record, the table copy comes from its cache file; a missing cache or one whose
// hash differs from the record's is logged, and the record keeps its hash.
TEST (XCabrelonPanelDeviceProxies, MiniConstructionLoadsTheCacheAndLogsAMismatch)
{
    ScopedDataFolder data;
    XCabrelonMiniPanelConfig cached;
    cached.XsetDeviceID (0x001C2B0A0B0CULL);
    cached.XwriteDeviceID (42);
    cached.XcommitDataPosition();
    const String cachedHash = cached.XgenerateHash();
    ASSERT_TRUE (cached.XwriteToCacheFile());

    struct Row { uint64 id; String recordHash; bool mismatch; };
    const Row rows[] {
        { 0x001C2B0A0B0CULL, cachedHash, false },
        { 0x001C2B0A0B0CULL, "00000000000000000000000000000000", true },
        { 0x001C2B0A0B0DULL, cachedHash, true },     // no cache file
    };

    for (const auto& row : rows)
    {
        XCabrelonDeviceID record;
        record.XsetDeviceID ((int64) row.id);
        record.XsetDeviceNetlistHash (row.recordHash);
        LogCapture log;
        auto proxy = makeProxy<XCabrelonMiniDeviceProxy> (300003, record);

        EXPECT_EQ (log.contains ("XCabrelonMiniDeviceProxy::XCabrelonMiniDeviceProxy: panel mini local cache and hash mismatch"),
                   row.mismatch);
        EXPECT_EQ (log.contains ("DeviceID Hash:" + row.recordHash.toStdString()), row.mismatch);
        EXPECT_EQ (cabrelonRecordOf (*proxy)->XgetDeviceNetlistHash(), row.recordHash);

        if (! row.mismatch)
        {
            EXPECT_EQ (proxy->XgetMiniPanelConfigCopyHash(), cachedHash);
        }
    }
}
