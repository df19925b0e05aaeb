#include "TaldorUnitTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"
#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelProxy/XProxyProcessorPool.h"

#include <gtest/gtest.h>
#include <chrono>
#include <algorithm>
#include <future>
#include <thread>
#include <string>
#include <vector>

using namespace korveltest;

// The wall-plate I/O proxy against a fake unit over real sockets: its settings, its going-online
// check with the model's built-in netlist, its project load and its value read-back.

namespace
{
    // A wall-plate model's definition (one DSP core).
    XTaldorDeviceDefinition::Ptr wallPlateModel()
    {
        String error;
        auto element = XXMLReader::XparseText ("<DEFINITION ID=\"243097\" NAME=\"QVD-IO-TEST\" DESC=\"Test\" CAT1=\"HIDDEN\" "
                                               "MANUFACTURER=\"Korvel\" CPU_FW=\"4_6_0\" ANALOG_FW=\"255:255\" PANEL_FW=\"255:255\" "
                                               "BOOT_ID=\"0x6123\" PROXY_ID=\"300013\" NV_GUI=\"410000\" T_1=\"QVD-IO-TEST\"/>", error);
        EXPECT_NE (element, nullptr) << error;
        XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
        definition->XloadXML (element.get());
        return definition;
    }

    std::string targetText (KorvelSystemTargetID id)
    {
        return XTaldorMessage::C_systemTarget[id];
    }

    class TaldorQvdIODeviceProxyTest : public TaldorUnitTest
    {
    protected:
        void SetUp() override
        {
            TaldorUnitTest::SetUp();
            saved = XTaldorDSPDeviceProxy::C_settings;
            XTaldorDSPDeviceProxy::C_settings.onlineAttempts = 1;
            XTaldorDSPDeviceProxy::C_settings.onlineRetrySleepMs = 0;
        }

        void TearDown() override
        {
            answerFirst ({});
            XTaldorDSPDeviceProxy::C_settings = saved;
            TaldorUnitTest::TearDown();
        }

        std::unique_ptr<XTaldorQvdIODeviceProxy> wallPlate (const String& model)
        {
            record = unitRecord (model);
            auto proxy = std::make_unique<XTaldorQvdIODeviceProxy> (record.get());
            proxy->XsetDeviceDefinitionCache (wallPlateModel().get());
            return proxy;
        }

        // The unit reports this netlist in its configuration information.
        void reportNetlist (const std::string& hash, uint32 size)
        {
            answerFirst ([hash, size] (const TaldorFrame& request, std::string& reply)
            {
                if (request.command != "GetStr" || request.bytes.find (targetText (KorvelSystemTargetDevNetlistHash)) == std::string::npos)
                    return false;

                reply = TaldorWire::frame ("Ok", { { targetText (KorvelSystemTargetDevProjectID), "P1" },
                                                   { targetText (KorvelSystemTargetDevNetlistHash), hash },
                                                   { targetText (KorvelSystemTargetDevNetlistSize), std::to_string (size) },
                                                   { targetText (KorvelSystemTargetDevSchematicHash), "" },
                                                   { targetText (KorvelSystemTargetDevSchematicSize), "0" } },
                                           TaldorWire::Kind::string);
                return true;
            });
        }

        std::vector<std::string> commandWords()
        {
            std::vector<std::string> words;

            for (const auto& request : takeRequests())
                words.push_back (request.substr (0, request.find (' ')));

            return words;
        }

        std::unique_ptr<XTaldorDeviceID> record;
        XTaldorDSPDeviceProxySettings saved;
    };
}

//==============================================================================
// Without its built-in image the model's default netlist holds only its header: a unit that
// reports no netlist is never loaded with it; it stays an empty unit (ready status 3).
TEST_F (TaldorQvdIODeviceProxyTest, EmptyUnitIsNotLoadedWithAHeaderOnlyDefaultNetlist)
{
    const auto proxy = wallPlate ("QVD-IO-XLR");
    EXPECT_FALSE (proxy->XhasDefaultNetlist());
    reportNetlist ("", 0);

    LogCapture log;
    EXPECT_FALSE (proxy->XperformRemoteCommand (XProxyCommandDeviceOnline, {}));
    EXPECT_TRUE (log.contains ("XTaldorQvdIODeviceProxy->xreloadDefaultNetlistSchematic: the model has no built-in netlist"));

    // Only reads reached the unit: the configuration twice, nothing written.
    const auto words = commandWords();
    EXPECT_EQ (std::count (words.begin(), words.end(), "GetStr"), 2);

    for (const auto& word : words)
        EXPECT_TRUE (word == "GetStr" || word == "Get" || word == "GetFileInfo") << word;

    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusWaitingForProject);
    EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
}

// A unit with a netlist: bit 0x80 says it differs from the model's default; the settings of the
// model are read (USB here), and the values are read back.
TEST_F (TaldorQvdIODeviceProxyTest, OnlineCheckReadsTheModelsSettingsAndFlagsAForeignNetlist)
{
    const auto proxy = wallPlate ("QVD-IO-USB");
    EXPECT_TRUE (proxy->XisUSBModel());
    EXPECT_FALSE (proxy->XisBluetoothModel() || proxy->XisAmplifierModel());

    unit->setReply ("Get", TaldorWire::frame ("Ok", { { "/CPU/USB/Enable", "1" }, { "/CPU/USB/ID", "2" } }));
    unit->setReply ("GetStr", TaldorWire::frame ("Ok", { { "/CPU/USB/Name", "Desk" } }, TaldorWire::Kind::string));
    // The record and the local cache already hold the unit's netlist, so no netlist is read.
    XDSPTaldorNetlist cached;
    cached.XinitializeNetlistHeader ((uint64) record->XgetDeviceID(), 1);
    cached.XupdateNetlistSize();
    ASSERT_TRUE (cached.XwriteToCacheFile());
    const auto hash = cached.XgenerateHash();
    record->XsetDeviceNetlistHash (hash);
    auto holding = std::make_unique<XTaldorQvdIODeviceProxy> (record.get());
    holding->XsetDeviceDefinitionCache (nullptr);
    reportNetlist (hash.toStdString(), 4096);

    ActionLetters actions (*holding);
    EXPECT_TRUE (holding->XperformRemoteCommand (XProxyCommandDeviceOnline, {}));
    EXPECT_NE (holding->XgetDeviceLocalStatusFlag() & XTaldorQvdIODeviceProxy::C_localStatusNotDefaultNetlist, 0u);

    bool enable = false;
    String name;
    KorvelUSBConnectionType type {};
    holding->XgetDeviceUSBInfo (enable, name, type);
    EXPECT_TRUE (enable);
    EXPECT_EQ (name, "Desk");
    EXPECT_EQ ((int) type, 2);
    EXPECT_TRUE (actions.collect (1).contains ("e"));

    const auto requests = takeRequests();
    EXPECT_TRUE (std::none_of (requests.begin(), requests.end(), [] (const std::string& r) { return r.rfind ("Download", 0) == 0; }));
    answerFirst ({});
}

// A netlist size the unit reports beyond what the copy can hold is refused before anything is
// read.
TEST_F (TaldorQvdIODeviceProxyTest, OversizedNetlistReportIsRefusedBeforeAnyRead)
{
    const auto proxy = wallPlate ("QVD-IO-XLR");
    reportNetlist ("0123456789abcdef0123456789abcdef", 0x7FFFFFF0u);

    LogCapture log;
    EXPECT_FALSE (proxy->XperformRemoteCommand (XProxyCommandDeviceOnline, {}));
    EXPECT_TRUE (log.contains ("XTaldorQvdIODeviceProxy->xcheckDSPDeviceOnlineAction: error reading Netlist Data from Device!"));

    const auto words = commandWords();
    EXPECT_EQ (std::count (words.begin(), words.end(), "Download"), 0);
    EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
}

// Settings: the Bluetooth and USB setters only send; an amplifier setter stores first and sends
// nothing without a Taldor record; a read refused by the unit stores nothing.
TEST_F (TaldorQvdIODeviceProxyTest, SettersAndReads)
{
    const auto proxy = wallPlate ("DELFA-AMP");
    EXPECT_TRUE (proxy->XisAmplifierModel());

    EXPECT_TRUE (proxy->XsetDeviceBTEnable (true));
    EXPECT_TRUE (proxy->XsetDeviceUSBName ("Desk"));
    EXPECT_TRUE (proxy->XsetDeviceAmpCh2Name ("Zone 2"));
    EXPECT_TRUE (proxy->XsetDeviceAmpTestVolume (-12));
    EXPECT_EQ (takeRequests(), (std::vector<std::string> { "Set 1", "SetStr Desk", "SetStr Zone 2", "Set -12" }));

    String mic, names[4];
    int values[12] {};
    proxy->XgetDeviceAmpInfo (mic, names[0], names[1], names[2], names[3], values[0], values[1], values[2], values[3], values[4],
                              values[5], values[6], values[7], values[8], values[9], values[10], values[11]);
    EXPECT_EQ (names[1], "Zone 2");
    EXPECT_EQ (values[10], -12);

    bool enable = true;
    String text ("kept");
    KorvelUSBConnectionType type {};
    proxy->XgetDeviceUSBInfo (enable, text, type);
    EXPECT_EQ (text, String());     // the USB name is not stored by its setter

    XTaldorQvdIODeviceProxy withoutRecord (nullptr);
    EXPECT_FALSE (withoutRecord.XsetDeviceAmpStartTest (1));
    EXPECT_FALSE (withoutRecord.XsetDeviceBTEnable (true));
    EXPECT_TRUE (takeRequests().empty());

    unit->setReply ("GetStr", TaldorWire::frame ("Error", { { "/Int/Error", "3" } }));
    LogCapture log;
    EXPECT_FALSE (proxy->XperformRemoteCommand ((XProxyCommandType) XTaldorQvdIODeviceCommandReadAmp, {}));
    EXPECT_TRUE (log.contains ("XTaldorQvdIODeviceProxy->XperformRemoteCommand: Error reading device Amp info"));
    proxy->XgetDeviceAmpInfo (mic, names[0], names[1], names[2], names[3], values[0], values[1], values[2], values[3], values[4],
                              values[5], values[6], values[7], values[8], values[9], values[10], values[11]);
    EXPECT_EQ (names[1], "Zone 2");
}

// A read-back that fails gives its gate back: the next one, on another worker, runs and asks the
// unit again instead of waiting on a gate left held.
TEST_F (TaldorQvdIODeviceProxyTest, FailedValueReadBackNeverLeavesItsGateHeld)
{
    const auto proxy = wallPlate ("QVD-IO-XLR");
    const int savedBehaviour = XTaldorDeviceProxy::C_dspProxyBehaviour.load();
    XTaldorDeviceProxy::C_dspProxyBehaviour = KorvelDSPDeviceProxyBehaviourFullRead;
    XTaldorService::XgetInstance()->XconstructNewProxyObjectMode (true);
    std::atomic<int> asked { 0 };

    answerFirst ([&asked] (const TaldorFrame& request, std::string& reply)
    {
        if (request.bytes.find (targetText (KorvelSystemTargetDevCurrentValue)) == std::string::npos)
            return false;

        ++asked;
        reply = TaldorWire::frame ("Error", { { "/Int/Error", "3" } });
        return true;
    });

    for (int attempt = 1; attempt <= 2; ++attempt)
    {
        SCOPED_TRACE (attempt);
        auto readBack = std::async (std::launch::async, [&] { return proxy->XupdateAllDSPValueFromNetwork(); });
        ASSERT_EQ (readBack.wait_for (std::chrono::seconds (20)), std::future_status::ready);
        EXPECT_FALSE (readBack.get());
        EXPECT_EQ (asked.load(), attempt);
        EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
    }

    answerFirst ({});
    XTaldorService::XgetInstance()->XconstructNewProxyObjectMode (false);
    XTaldorDeviceProxy::C_dspProxyBehaviour = savedBehaviour;
}

// A project load of the netlist the unit already runs, without force: no netlist, no run
// request; the name is still sent and the values read back.
TEST_F (TaldorQvdIODeviceProxyTest, ProjectLoadOfTheRunningNetlistSendsOnlyTheName)
{
    const auto proxy = wallPlate ("QVD-IO-XLR");
    XDSPTaldorNetlist::Ptr netlist (new XDSPTaldorNetlist());
    netlist->XinitializeNetlistHeader ((uint64) record->XgetDeviceID(), 1);
    netlist->XupdateNetlistSize();
    const auto hash = netlist->XgenerateHash().toStdString();
    XDSPTaldorPreset::Ptr preset (new XDSPTaldorPreset());
    XDSPKorvelSchematic::Ptr schematic (new XDSPKorvelSchematic());
    XDSPTaldor3rdPartyControlConfig::Ptr config (new XDSPTaldor3rdPartyControlConfig());
    reportNetlist (hash, 4096);

    EXPECT_TRUE (proxy->XperformRemoteCommand (XProxyCommandLoadProject, { var (netlist.get()), var (schematic.get()), var (preset.get()),
                                                                          var (config.get()), false, "Hall", "project.xml" }));
    const auto requests = takeRequests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].substr (0, 6), "GetStr");
    EXPECT_EQ (requests[1], "SetStr Hall");
    EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);
    answerFirst ({});
}

// The setup screens' lists: each one job on the worker pool. A unit that answers slowly gets the
// first list whole (its USB read-back last, stored in the record) before the second; an empty
// list queues nothing.
TEST_F (TaldorQvdIODeviceProxyTest, QueuedSettingListsReachASlowUnitInTheOrderQueued)
{
    const auto proxy = wallPlate ("QVD-IO-USB");
    unit->setReply ("Get", TaldorWire::frame ("Ok", { { "/CPU/USB/Enable", "1" }, { "/CPU/USB/ID", "1" } }));
    unit->setReply ("GetStr", TaldorWire::frame ("Ok", { { "/CPU/USB/Name", "Desk" } }, TaldorWire::Kind::string));
    answerFirst ([] (const TaldorFrame& request, std::string&)
    {
        if (request.command == "Set" || request.command == "SetStr")
            std::this_thread::sleep_for (std::chrono::milliseconds (200));
        return false;
    });

    using S = XTaldorQvdIOSetting;
    EXPECT_TRUE (proxy->XqueueSettingSends ({ { S::USBName, "Desk" }, { S::USBConnectionType, 1 }, { S::USBConfigApply, {} },
                                              { S::ReadUSB, {} } }));
    EXPECT_TRUE (proxy->XqueueSettingSends ({ { S::BTEnable, false }, { S::AmpCh3Test, 1 } }));
    EXPECT_FALSE (proxy->XqueueSettingSends ({}));

    ASSERT_TRUE (waitForRequest ("Set", 4));
    EXPECT_TRUE (pumpUntil ([&] { return ! proxy->XisPinned(); }, C_faultWaitMs));

    std::vector<std::string> frames;
    for (const auto& frame : unit->frames())
        if (! frame.datagram && frame.command != "KeepAlive" && frame.command != "DevInfo")
            frames.push_back (frame.bytes);

    using TaldorWire::frame;
    const auto string = TaldorWire::Kind::string;
    EXPECT_EQ (frames, (std::vector<std::string> {
        frame ("SetStr", { { "/CPU/USB/Name", "Desk" } }, string), frame ("Set", { { "/CPU/USB/ID", "1" } }),
        frame ("Set", { { "/CPU/USB/ConfigApply", "1" } }), frame ("Get", { { "/CPU/USB/Enable", "0" }, { "/CPU/USB/ID", "0" } }),
        frame ("GetStr", { { "/CPU/USB/Name", "0" } }, string), frame ("Set", { { "/CPU/BT/Enable", "0" } }),
        frame ("Set", { { "/CPU/DELFA-AMP/Ch3Test", "1" } }) }));

    bool enable = false;
    String name;
    KorvelUSBConnectionType type {};
    proxy->XgetDeviceUSBInfo (enable, name, type);
    EXPECT_TRUE (enable);
    EXPECT_EQ (name, "Desk");
    EXPECT_EQ ((int) type, 1);
    answerFirst ({});
}

// The amplifier page asks for the record every second: against a unit slower to answer than
// that, the reads must not pile up on the shared workers, one per poll. Requests while a read
// waits for a worker or for the unit become one more read at most, which follows it; once no
// read waits, the next poll reads again.
TEST_F (TaldorQvdIODeviceProxyTest, AmplifierReadsAskedWhileOneWaitsAreNotQueuedAgain)
{
    const auto proxy = wallPlate ("DELFA-AMP");
    static constexpr int answerMs = 300;   // a read asks twice (numbers, then names)
    answerFirst ([] (const TaldorFrame& request, std::string&)
    {
        if (request.command == "Get" || request.command == "GetStr")
            std::this_thread::sleep_for (std::chrono::milliseconds (answerMs));
        return false;
    });

    const auto nameReads = [&]
    {
        int reads = 0;
        for (const auto& frame : unit->frames())
            if (frame.command == "GetStr" && frame.bytes.find ("DELFA-AMP") != std::string::npos)
                ++reads;
        return reads;
    };

    // A burst while the first read waits for a worker, then polls while it waits for the unit.
    const auto begin = std::chrono::steady_clock::now();
    for (int poll = 0; poll < 20; ++poll)
        EXPECT_TRUE (proxy->XqueueAmpRead());

    for (int poll = 0; poll < 20; ++poll)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        EXPECT_TRUE (proxy->XqueueAmpRead());
    }

    const auto pollingMs = (int) std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - begin).count();
    ASSERT_TRUE (waitForRequest ("GetStr", 1));
    EXPECT_TRUE (pumpUntil ([&] { return ! proxy->XisPinned(); }, C_faultWaitMs));

    // One read after another, each 2 answers long: the polls' span holds that many reads' starts
    // and one read more follows it (a loaded machine may stretch the span past one read).
    const int reads = nameReads();
    EXPECT_GE (reads, 1);
    EXPECT_LE (reads, 2 + pollingMs / (2 * answerMs)) << "polls over " << pollingMs << " ms";

    // Once no read waits, the next poll reads again.
    EXPECT_TRUE (proxy->XqueueAmpRead());
    EXPECT_TRUE (pumpUntil ([&] { return nameReads() > reads && ! proxy->XisPinned(); }, C_faultWaitMs));
    answerFirst ({});
}

// A stop that comes while the configuration read is on its way ends the check at its next step:
// the unit's answer (a netlist other than the record's, which would be read) is taken, nothing
// more is asked, no line is logged at error level and the ready status stays.
TEST_F (TaldorQvdIODeviceProxyTest, AStopDuringTheConfigurationReadEndsTheCheckAtItsNextStep)
{
    const auto proxy = wallPlate ("QVD-IO-USB");
    const auto statusBefore = proxy->XisDeviceReady();
    auto* stopped = proxy.get();
    answerFirst ([stopped] (const TaldorFrame& request, std::string& reply)
    {
        if (request.command != "GetStr" || request.bytes.find (targetText (KorvelSystemTargetDevNetlistHash)) == std::string::npos)
            return false;

        stopped->XrequestStop();
        reply = TaldorWire::frame ("Ok", { { targetText (KorvelSystemTargetDevProjectID), "P1" },
                                           { targetText (KorvelSystemTargetDevNetlistHash), std::string (32, 'a') },
                                           { targetText (KorvelSystemTargetDevNetlistSize), "4096" },
                                           { targetText (KorvelSystemTargetDevSchematicHash), "" },
                                           { targetText (KorvelSystemTargetDevSchematicSize), "0" } },
                                   TaldorWire::Kind::string);
        return true;
    });

    LogCapture log;
    EXPECT_FALSE (proxy->XperformRemoteCommand (XProxyCommandDeviceOnline, {}));
    const auto words = commandWords();
    EXPECT_EQ (words, std::vector<std::string> { "GetStr" });
    EXPECT_FALSE (log.contains ("*ERROR")) << log.text();
    EXPECT_EQ (proxy->XisDeviceReady(), statusBefore);
}

// The tick reads a pending netlist hash one read at a time. Something else that ends while that
// read waits for the unit is not the end of every read: a command of the wall plate's own (the
// run of its queued setting sends, none left), or the tick's read itself while the read after a
// load that ended meanwhile still waits. The ticks meanwhile ask for no other read, and the unit
// is asked only the reads of the tick and of the load.
TEST_F (TaldorQvdIODeviceProxyTest, AHashReadOrCommandThatEndsWhileAnotherHashReadWaitsAsksForNoFurtherRead)
{
    const struct Row { const char* name; bool loadEnds; int reads; } rows[] = {
        { "the wall plate's own command ends", false, 1 },
        { "the tick's read ends, the load's still waits", true, 2 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto proxy = wallPlate ("QVD-IO-XLR");
        // The unit holds each read of the hash until the test lets that many go.
        std::atomic<int> hashReads { 0 }, released { 0 };
        answerFirst ([&] (const TaldorFrame& request, std::string& reply)
        {
            if (request.command != "GetStr" || request.bytes.find (targetText (KorvelSystemTargetDevNetlistHash)) == std::string::npos)
                return false;

            const int read = ++hashReads;
            waitUntil ([&] { return released.load() >= read; }, C_faultWaitMs);
            reply = TaldorWire::frame ("Ok", { { targetText (KorvelSystemTargetDevProjectID), "P1" },
                                               { targetText (KorvelSystemTargetDevNetlistHash), "0123456789abcdef0123456789abcdef" },
                                               { targetText (KorvelSystemTargetDevNetlistSize), "64" },
                                               { targetText (KorvelSystemTargetDevSchematicHash), "" },
                                               { targetText (KorvelSystemTargetDevSchematicSize), "0" } },
                                       TaldorWire::Kind::string);
            return true;
        });
        const ScopeGuard letGo { [&]
        {
            released = 1 << 20;
            pumpUntil ([&] { return ! proxy->XisPinned(); }, C_faultWaitMs);
            answerFirst ({});
        } };

        // The hash is pending (as after a panel load); the tick reads it, and the unit holds the read.
        proxy->XreadNetlistHashAgain();
        proxy->XtimerCallback();
        ASSERT_TRUE (pumpUntil ([&] { return hashReads.load() == 1; }, C_faultWaitMs));

        auto* pool = XProxyProcessorPool::XgetInstance();
        ASSERT_EQ (pool->XgetRunningWorkerCount(), 1);
        if (row.loadEnds)
        {
            // A load begins and ends while the tick's read waits; the tick's read then ends, and
            // the unit holds the read after the load.
            const unsigned word = proxy->XgetDeviceStatusFlag();
            ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (word | XTaldorDSPDeviceProxy::C_statusLoadingNetlist));
            ASSERT_TRUE (proxy->XsetDeviceIDStatusFlag (word));
            released = 1;
            ASSERT_TRUE (pumpUntil ([&] { return hashReads.load() == 2; }, C_faultWaitMs));
        }
        else
        {
            // The wall plate's own command runs and ends (its worker is free again).
            ASSERT_TRUE (proxy->XprocessRemoteCommand (XProxyProcessingModeAsynchronous,
                                                       (XProxyCommandType) XTaldorQvdIODeviceCommandSendSettings, {}));
        }
        ASSERT_TRUE (pumpUntil ([&] { return pool->XgetRunningWorkerCount() == 1 && pool->XgetQueuedCommandCount() == 0; }, C_faultWaitMs));

        for (int tick = 0; tick < 3; ++tick)
            proxy->XtimerCallback();

        // Every read asked has ended once the proxy is free.
        released = 1 << 20;
        ASSERT_TRUE (pumpUntil ([&] { return ! proxy->XisPinned(); }, C_faultWaitMs));
        EXPECT_FALSE (proxy->XisTakingNetlist());
        EXPECT_EQ (hashReads.load(), row.reads) << "a read of the hash was asked while another waited";
    }
}
