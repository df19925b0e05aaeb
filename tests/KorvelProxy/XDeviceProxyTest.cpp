/*
 * Drives XDeviceProxy and the device ID records it holds through online countdown, status words,
 * load progress, identity updates, pinning, indexing, creation and cloning. A test builds a
 * record, hands it to a proxy, calls the proxy and then compares three things: the return value,
 * the action letters sent and the record read back through XgetDeviceIDObj. That record is a
 * shared snapshot: a change puts a new one in its place, so holders of the old one keep what they
 * read. TestDeviceProxy opens up the load counters and lets a test hold a command in mid-run.
 */
#include "DeviceProxyTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceRecordRegistry.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "support/MessageDispatch.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <typeinfo>

using namespace korveltest;

namespace
{
    // A device proxy whose loads the test sets up and whose commands wait until the test lets
    // them end.
    class TestDeviceProxy : public XDeviceProxy
    {
    public:
        // XobjectInitialize runs here so that a test can use the proxy as soon as it is declared.
        // Called from this constructor, it finds the base part complete, and virtual calls made in
        // it resolve to this class. The record may be null; several tests use such an empty proxy.
        explicit TestDeviceProxy (const XDeviceID* record) : XDeviceProxy (record)   { XobjectInitialize(); }

        // Puts the proxy in the state of a load that is about to report. The count of finished
        // steps must go back to 0 because one proxy runs several loads in a row; a leftover count
        // would shift the fractions of the next load.
        void beginLoad (int steps)
        {
            progressStepCount = steps;
            progressStepsDone = 0;
            loadingInProgress = true;
        }

        using XDeviceProxy::xstartOnlineCheckProcess;
        using XDeviceProxy::xfinishOnlineCheckProcess;

        // Signals before it blocks, so a test that has seen started knows the command is running
        // and stays in this call until release is signalled. The wait is bounded: if release never
        // comes, the command ends after C_faultWaitMs with the failed wait as its result instead
        // of holding its thread for ever.
        bool XperformRemoteCommand (XProxyCommandType, const XProxyCommandArguments&) override
        {
            started.signal();
            return release.wait (C_faultWaitMs);
        }

        WaitableEvent started, release;
    };

    // Both helpers read the current snapshot without a null check, so they are only for proxies
    // built around a record. They fetch it afresh on each call, because an update replaces the
    // snapshot and a kept one would show old progress.
    double progressOf (const XDeviceProxy& proxy)      { return proxy.XgetDeviceIDObj()->XgetDeviceCurrentProgress(); }
    bool actionBitOf (const XDeviceProxy& proxy)       { return proxy.XgetDeviceIDObj()->XisDeviceActionInProgress(); }
}

//==============================================================================
TEST (XDeviceProxy, TheCountdownTakesTheUnitOfflineOnTheTickAfterItRanOut)
{
    // The count starts at tolerance + delay, and the unit goes offline one tick after it has
    // reached 0, so silentTicksToOffline is tolerance + delay + 1. With tolerance 3 and delay 5
    // the count starts at 8, eight silent ticks pass online and the ninth takes the unit offline.
    struct Case { int tolerance; int delay; int silentTicksToOffline; };

    for (const auto& c : { Case { 3, 0, 4 }, Case { 1, 0, 2 }, Case { 2, 0, 3 }, Case { 3, 5, 9 } })
    {
        SCOPED_TRACE ("tolerance " + std::to_string (c.tolerance) + " delay " + std::to_string (c.delay));
        ScopedOfflineTolerance tolerance (c.tolerance);
        ScopedLogLevel debug (XLogLevelDebug);
        const auto record = cabrelonRecord (0x1C2B000001ull, "Stage", "CAB-1");
        TestDeviceProxy proxy (record.get());
        LogCapture log;

        // -1 means that no countdown is running: it is the value before the first heartbeat and
        // again once the unit has gone offline.
        EXPECT_EQ (-1, proxy.XgetOnlineCountdown());
        // The delay is set before the first heartbeat because the count is filled when that
        // heartbeat arrives, and the next check expects the delay to be in it already.
        proxy.XsetDeviceSpecialOnlineDetectionDelay (c.delay);
        proxy.XsetDeviceOnlineStatus (true);
        EXPECT_EQ (c.tolerance + c.delay, proxy.XgetOnlineCountdown());

        // A heartbeat between any two ticks keeps the unit online.
        for (int beat = 0; beat < 12; ++beat)
        {
            // Twelve ticks are more than the longest count in the table, 8, so a heartbeat that
            // failed to refill the count would let the unit drop out within this loop. The
            // following heartbeat would hide that by bringing it back, but the extra ONLINE line
            // would then show in the log counts at the end.
            proxy.XtimerCallback();
            proxy.XsetDeviceOnlineStatus (true);
        }

        for (int tick = 1; tick < c.silentTicksToOffline; ++tick)
        {
            proxy.XtimerCallback();
            ASSERT_TRUE (proxy.XgetProxyOnlineStatus()) << "tick " << tick;
        }

        proxy.XtimerCallback();
        EXPECT_FALSE (proxy.XgetProxyOnlineStatus());
        EXPECT_EQ (-1, proxy.XgetOnlineCountdown());

        // Offline: a false call changes nothing; a heartbeat brings it back with a fresh count.
        proxy.XsetDeviceOnlineStatus (false);
        proxy.XsetDeviceOnlineStatus (true);
        EXPECT_EQ (c.tolerance + c.delay, proxy.XgetOnlineCountdown());

        const std::string prefix = "XDeviceProxy->XsetDeviceOnlineStatus: Device " + std::to_string (0x1C2B000001ull);
        // One OFFLINE line, although false was also set on a unit already offline; two ONLINE
        // lines, the first heartbeat and the return. The twelve refreshing heartbeats must log
        // neither, so only real changes of state are written.
        EXPECT_EQ (1, log.count (prefix + " Go OFFLINE"));
        EXPECT_EQ (2, log.count (prefix + " Go ONLINE"));
    }
}

TEST (XDeviceProxy, StatusWordsAnswerBitByBitAndAnnounceWhatChanged)
{
    // Pairs a status bit with the member function that asks for it, so the loops below can test
    // every bit against every query instead of only its own.
    struct Query { KorvelDeviceStatusFlag bit; bool (XDeviceProxy::*query)() const; };
    const Query queries[] = {
        { KorvelDeviceStatusBusy, &XDeviceProxy::XisDeviceBusy },
        { KorvelDeviceStatusFlashing, &XDeviceProxy::XisDeviceFlashing },
        { KorvelDeviceStatusMute, &XDeviceProxy::XisDeviceMute },
        { KorvelDeviceStatusOverheat, &XDeviceProxy::XisDeviceOverheat },
        { KorvelDeviceStatusDSPError, &XDeviceProxy::XisDeviceDSPError },
        { KorvelDeviceStatusDSPCore1Overload, &XDeviceProxy::XisDeviceDSPCore1Overload },
        { KorvelDeviceStatusDSPCore2Overload, &XDeviceProxy::XisDeviceDSPCore2Overload },
        { KorvelDeviceStatusRecoveryInProgress, &XDeviceProxy::XisDeviceRecoveryInProgress },
        { KorvelDeviceStatusSamplingRateMismatch, &XDeviceProxy::XisDeviceSamplingRateMismatch },
        { KorvelDeviceStatusFirmwareUpgradeError, &XDeviceProxy::XisDeviceFirmwareUpgradeError },
        { KorvelDeviceStatusFaultDCVoltage, &XDeviceProxy::XisDeviceFaultDCVoltage },
        { KorvelDeviceStatusFaultOverCurrent, &XDeviceProxy::XisDeviceFaultOverCurrent },
        { KorvelDeviceStatusFaultOverVoltage, &XDeviceProxy::XisDeviceFaultOverVoltage },
        { KorvelDeviceStatusFaultUnderVoltage, &XDeviceProxy::XisDeviceFaultUnderVoltage },
        { KorvelDeviceStatusFaultOverTempShutdown, &XDeviceProxy::XisDeviceFaultOverTempShutdown },
        { KorvelDeviceStatusFaultOverTempWarning, &XDeviceProxy::XisDeviceFaultOverTempWarning },
        { KorvelDeviceStatusFaultAmpShutdown, &XDeviceProxy::XisDeviceFaultAmpShutdown },
    };

    const auto record = cabrelonRecord (7, "Amp", "CAB-2");
    TestDeviceProxy proxy (record.get());
    TestDeviceProxy empty (nullptr);
    ActionLetters actions (proxy);

    for (const auto& set : queries)
    {
        // This sets the whole word, not one more bit, so the bit of the previous pass is gone and
        // exactly one query may answer true.
        proxy.XsetDeviceIDStatusFlag ((unsigned int) set.bit);

        for (const auto& asked : queries)
        {
            // The table rows are compared by address, so true is expected only where the row that
            // set the bit is also the row being asked. A query that reads a neighbour's bit fails
            // twice, once on its own row and once on the neighbour's.
            EXPECT_EQ (&set == &asked, (proxy.*asked.query)()) << "bit " << set.bit << " asked " << asked.bit;
            EXPECT_FALSE ((empty.*asked.query)());
        }
    }
    // Each of the 17 passes changed the word and sent a letter. They are taken out here, or they
    // would be counted with the first step below.
    actions.collect ((int) std::size (queries));

    // Each setter: its result and the letters it sends ("e" status word, "f" local word, "b"
    // ready status, "d" name).
    struct Step { const char* name; std::function<bool()> call; bool result; const char* letters; };
    // The steps run in order on one proxy and build on each other: "same word" is only the same
    // because the step before set 5. Setting an unchanged whole word returns false and sends
    // nothing, while the single-bit update returns true and sends its letter. The "no record"
    // calls are joined by ||, so each runs only if those before it returned false, and a false
    // result means that all four refused.
    const Step steps[] = {
        { "new word", [&] { return proxy.XsetDeviceIDStatusFlag (5); }, true, "e" },
        { "same word", [&] { return proxy.XsetDeviceIDStatusFlag (5); }, false, "" },
        { "bit already set", [&] { return proxy.XupdateDeviceIDStatusFlag (KorvelDeviceStatusBusy, true); }, true, "e" },
        { "new local word", [&] { return proxy.XsetDeviceIDLocalStatusFlag (2); }, true, "f" },
        { "same local word", [&] { return proxy.XsetDeviceIDLocalStatusFlag (2); }, false, "" },
        { "local bit cleared", [&] { return proxy.XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusRTCError, false); }, true, "f" },
        { "ready", [&] { proxy.XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady); return true; }, true, "b" },
        { "ready again", [&] { proxy.XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady); return true; }, true, "" },
        { "same name", [&] { proxy.XsetDeviceName ("Amp"); return true; }, true, "d" },
        { "no record", [&] { return empty.XsetDeviceIDStatusFlag (1) || empty.XupdateDeviceIDStatusFlag (KorvelDeviceStatusMute, true)
                                    || empty.XsetDeviceIDLocalStatusFlag (1)
                                    || empty.XupdateDeviceIDLocalProgress (false, false, "x", 0.5); }, false, "" },
    };

    for (const auto& step : steps)
    {
        EXPECT_EQ (step.result, step.call()) << step.name;
        EXPECT_EQ (String (step.letters), actions.collect ((int) std::strlen (step.letters)).joinIntoString ("")) << step.name;
    }

    EXPECT_EQ (5u | KorvelDeviceStatusBusy, proxy.XgetDeviceStatusFlag());
    // The local word was 2, and clearing the RTC error bit leaves 0, so that bit is the 2 set by
    // the earlier step.
    EXPECT_EQ (0u, proxy.XgetDeviceLocalStatusFlag());
    EXPECT_EQ (KorvelDeviceReadyStatusReady, proxy.XisDeviceReady());

    // Starts as true so that the false checked afterwards must have been written by the call, even
    // though this proxy has no record to read from.
    bool ahead = true;
    EXPECT_FALSE (empty.XisDeviceRTCError (ahead));
    EXPECT_FALSE (ahead);
    proxy.XsetDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusRTCError | KorvelDeviceLocalStatusRTCAhead);
    EXPECT_TRUE (proxy.XisDeviceRTCError (ahead));
    EXPECT_TRUE (ahead);
}

TEST (XDeviceProxy, ProgressOfAMultiStepLoadRunsAcrossItsSteps)
{
    const auto record = cabrelonRecord (8, "Load", "CAB-3");
    TestDeviceProxy proxy (record.get());
    ActionLetters actions (proxy);

    // started, stepDone, fraction -> stored progress and whether local bit 0 is set.
    struct Report { bool started; bool stepDone; double fraction; double stored; bool inProgress; };

    struct Load { int steps; std::vector<Report> reports; };
    // Within a load of several steps the stored value is (steps done + fraction) / steps. For 3
    // steps, 0.5 in the first gives 0.5 / 3, and 0.5 in the second gives 1.5 / 3 = 0.5. A finished
    // step counts as one whole step, and the last one ends the load: progress returns to 0, not 1,
    // and the bit and the name are cleared. With a step count of 0 the fraction is stored as it
    // comes and the first finished step ends the load.
    const Load loads[] = {
        { 3, { { true, false, 0.5, 0.5 / 3, true }, { false, true, 1.0, 1.0 / 3, true }, { false, false, 0.5, 0.5, true },
               { false, true, 1.0, 2.0 / 3, true }, { false, true, 1.0, 0.0, false } } },
        { 0, { { true, false, 0.25, 0.25, true }, { false, true, 1.0, 0.0, false } } },
    };

    for (const auto& load : loads)
    {
        proxy.beginLoad (load.steps);

        for (size_t index = 0; index < load.reports.size(); ++index)
        {
            const auto& report = load.reports[index];
            SCOPED_TRACE ("load of " + std::to_string (load.steps) + ", report " + std::to_string (index));
            EXPECT_TRUE (proxy.XupdateDeviceIDLocalProgress (report.started, report.stepDone, "Loading", report.fraction));
            EXPECT_NEAR (report.stored, progressOf (proxy), 1e-9);
            EXPECT_EQ (report.inProgress, actionBitOf (proxy));
            EXPECT_EQ (String (report.inProgress ? "Loading" : ""), proxy.XgetDeviceIDObj()->XgetDeviceCurrentProgressName());
            // Progress, name and bit change together under a single "f"; a letter for each of them
            // would fail here.
            EXPECT_EQ (StringArray ("f"), actions.collect (1));
        }
    }
}

TEST (XDeviceProxy, AnIdentityUpdateCopiesWhatIsNewAndKeepsWhatIsLocal)
{
    struct Case { const char* name; unsigned long long id; const char* deviceName; bool changed; const char* letters; };

    for (const auto& c : { Case { "identical", 9, "Desk", false, "" }, Case { "name", 9, "Booth", true, "d" },
                           Case { "ID", 10, "Desk", true, "a" }, Case { "both", 10, "Booth", true, "ad" } })
    {
        SCOPED_TRACE (c.name);
        auto record = cabrelonRecord (9, "Desk", "CAB-4", "1.0.0");
        // These two values exist only on the proxy's side: the newer record carries another
        // password and is given no hash. Both must survive the update, even when the ID itself
        // changes.
        record->XsetDeviceLocalPassword ("typed");
        record->XsetDevicePresetHash (3, "hash3");
        TestDeviceProxy proxy (record.get());
        ActionLetters actions (proxy);
        // Holds the old snapshot across the update, which allows two checks at the end: its name
        // is still the old one, and the proxy has moved to another object only if something
        // changed. An identical record must leave the very same object in place.
        const auto before = proxy.XgetDeviceIDObj();

        auto newer = cabrelonRecord (c.id, c.deviceName, "CAB-4", "1.0.0");
        newer->XsetDeviceLocalPassword ("other");
        EXPECT_EQ (c.changed, proxy.XcheckAndUpdateDeviceID (newer.get()));
        EXPECT_EQ (String (c.letters), actions.collect ((int) std::strlen (c.letters)).joinIntoString (""));

        const auto after = std::static_pointer_cast<XCabrelonDeviceID> (proxy.XgetDeviceIDObj());
        EXPECT_EQ ((int64) c.id, proxy.XgetDeviceID());
        EXPECT_EQ (String (c.deviceName), after->XgetDeviceName());
        EXPECT_EQ (String ("typed"), after->XgetDeviceLocalPassword());
        EXPECT_EQ (String ("hash3"), after->XgetDevicePresetHash (3));
        // A snapshot taken before is never changed underneath its holder.
        EXPECT_EQ (String ("Desk"), before->XgetDeviceName());
        EXPECT_EQ (c.changed, before != after);
    }
}

TEST (XDeviceProxy, ReadersNeverSeeAHalfUpdatedRecordAndWritersNeverLoseOneAnother)
{
    // The identity record is updated by the receiving threads while the message thread and the
    // workers read it. Names and models are written in pairs, so a reader that sees them differ
    // saw a record half copied; the status bits are set by a second writer meanwhile.
    const auto record = cabrelonRecord (11, "N0", "M0");
    TestDeviceProxy proxy (record.get());
    constexpr int C_updates = 1500;
    std::atomic<bool> writing { true };
    std::atomic<int> torn { 0 }, reads { 0 };

    std::thread reader ([&]
    {
        // Goes on until both writers are finished and at least 10 reads are done, so the test
        // cannot pass without having read anything.
        while (writing.load() || reads.load() < 10)
        {
            // Name and model must come from one snapshot. Two separate calls to the proxy could
            // straddle an update and differ without any record being torn.
            const auto snapshot = proxy.XgetDeviceIDObj();
            const String name = snapshot->XgetDeviceName(), model = snapshot->XgetDeviceModelName();

            if (name.substring (1) != model.substring (1))
                ++torn;

            ++reads;
        }
    });

    std::thread statusWriter ([&]
    {
        // The last round, 1499, is odd and would clear the bit, so it is forced to set it. Mute
        // must then be on at the end whichever writer finishes last, which requires an identity
        // update to carry over the status word and not put back an older one.
        for (int round = 0; round < C_updates; ++round)
            proxy.XupdateDeviceIDStatusFlag (KorvelDeviceStatusMute, round % 2 == 0 || round == C_updates - 1);
    });

    for (int update = 1; update <= C_updates; ++update)
    {
        const auto newer = cabrelonRecord (11, "N" + String (update), "M" + String (update));
        proxy.XcheckAndUpdateDeviceID (newer.get());
    }

    statusWriter.join();
    // Cleared only after both writers are done, so the reader overlaps all of their updates;
    // joining the reader before this would never return.
    writing = false;
    reader.join();

    EXPECT_EQ (0, torn.load());
    EXPECT_EQ (String ("N") + String (C_updates), proxy.XgetDeviceName());
    EXPECT_TRUE (proxy.XisDeviceMute());
    // Gives the message loop a turn while the proxy still exists, since it is destroyed when the
    // test returns.
    korveltest::dispatchMessages (20);
}

TEST (XDeviceProxy, AQueuedCommandPinsTheProxyUntilItsLastHook)
{
    const auto record = cabrelonRecord (12, "Pinned", "CAB-5");
    TestDeviceProxy proxy (record.get());

    ASSERT_TRUE (proxy.XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) 40, {}));
    ASSERT_TRUE (proxy.started.wait (C_faultWaitMs));
    // The one pin belongs to the command now blocked in XperformRemoteCommand; the test itself
    // holds none yet.
    EXPECT_EQ (1, proxy.XgetPinCount());

    {
        XDeviceProxyPin first (&proxy);
        // Moving hands the pin over without taking another: the count goes from 1 to 2 for first
        // and stays at 2 for moved. Assigning an empty pin then drops the held one at once, back
        // to 1, before the scope ends.
        XDeviceProxyPin moved (std::move (first));
        EXPECT_FALSE ((bool) first);
        EXPECT_EQ (&proxy, moved.get());
        EXPECT_EQ (2, proxy.XgetPinCount());
        moved = XDeviceProxyPin();
        EXPECT_EQ (1, proxy.XgetPinCount());
    }

    proxy.release.signal();
    // Messages are pumped during the wait because this is the thread that serves them, and a plain
    // block would hold up anything the command still has to do here. The proxy lives on the stack,
    // so its last pin has to go before the test returns.
    EXPECT_TRUE (pumpUntil ([&] { return ! proxy.XisPinned(); }, C_faultWaitMs));
}

TEST (XDeviceProxy, TheRecordIndexFollowsEverySnapshotAndOnlineChange)
{
    // Declared before the proxy and so destroyed after it, because the proxy keeps a plain pointer
    // to the index.
    XDeviceRecordRegistry index ("XDeviceProxyTest");
    const auto record = cabrelonRecord (13, "Indexed", "CAB-6");
    TestDeviceProxy proxy (record.get());

    proxy.XsetRecordIndex (&index);
    // Attaching files the current snapshot at once, without waiting for the next change. The
    // pointers are compared, so the index must share the proxy's object and not hold a copy of it.
    EXPECT_EQ (proxy.XgetDeviceIDObj(), index.XgetDeviceIDObj (13));
    EXPECT_FALSE (index.XgetDeviceOnlineStatus (13));

    proxy.XsetDeviceOnlineStatus (true);
    EXPECT_TRUE (index.XgetDeviceOnlineStatus (13));

    proxy.XsetDeviceName ("Renamed");
    EXPECT_EQ (String ("Renamed"), index.XgetDeviceIDObj (13)->XgetDeviceName());
    EXPECT_EQ (proxy.XgetDeviceIDObj(), index.XgetDeviceIDObj (13));

    // A new device ID moves the entry.
    proxy.XsetDeviceID (14);
    EXPECT_FALSE (index.XhasDevice (13));
    // The online state moves along with the entry: the unit is online under 14 without another
    // heartbeat.
    EXPECT_TRUE (index.XgetDeviceOnlineStatus (14));

    // Detaching stops the updates but leaves the entry as it was, so the index goes on showing
    // "Renamed" and online while the proxy is already "Detached" and offline.
    proxy.XsetRecordIndex (nullptr);
    proxy.XsetDeviceName ("Detached");
    proxy.XsetDeviceOnlineStatus (false);
    EXPECT_EQ (String ("Renamed"), index.XgetDeviceIDObj (14)->XgetDeviceName());
    EXPECT_TRUE (index.XgetDeviceOnlineStatus (14));
    korveltest::dispatchMessages (20);
}

TEST (XDeviceProxy, OneOnlineCheckRunsAtATime)
{
    TestDeviceProxy proxy (nullptr);
    ScopedLogLevel warnings (XLogLevelWarning);
    LogCapture log;

    EXPECT_TRUE (proxy.xstartOnlineCheckProcess());
    // The second start is refused and logs the warning counted below; it does not wait for the
    // first to finish. Only xfinishOnlineCheckProcess makes the next start succeed, so each
    // successful start needs its finish.
    EXPECT_FALSE (proxy.xstartOnlineCheckProcess());
    proxy.xfinishOnlineCheckProcess();
    EXPECT_TRUE (proxy.xstartOnlineCheckProcess());
    EXPECT_EQ (1, log.count ("XDeviceProxy->xstartOnlineCheckProcess: --- Online checking already in progress! Skip this one."));
}

TEST (XDeviceProxy, TheFactoryMakesBothClassesAroundTheirOwnCopyOfTheRecord)
{
    for (const KorvelObjectID objectID : { 300000, 300001 })
    {
        SCOPED_TRACE (objectID);
        auto record = cabrelonRecord (15, "Made", "CAB-7");
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectID, nullptr, static_cast<const XDeviceID*> (record.get())));
        auto* proxy = dynamic_cast<XDeviceProxy*> (object.get());
        ASSERT_NE (proxy, nullptr);
        // Checked in both directions: 300001 must give the derived class and 300000 must not.
        EXPECT_EQ (objectID == 300001, dynamic_cast<XCabrelonDeviceProxy*> (proxy) != nullptr);

        // The test lets go of its record before reading from the proxy, so the name below can only
        // come from the copy the proxy made.
        record.reset();
        EXPECT_EQ (String ("Made"), proxy->XgetDeviceName());
        EXPECT_EQ (-1, proxy->XgetOnlineCountdown());
        EXPECT_EQ (KorvelDeviceReadyStatusNotSet, proxy->XisDeviceReady());
        EXPECT_EQ (String ("device_default_png"), proxy->XgetDeviceImageName());
        EXPECT_EQ (410000, proxy->XgetNetworkViewGUIObjectID());
    }
}

TEST (XDeviceProxy, EveryRecordFamilyClonesItselfWhole)
{
    std::vector<std::unique_ptr<XDeviceID>> records;
    records.push_back (std::make_unique<XDeviceID>());
    records.push_back (std::make_unique<XCabrelonDeviceID>());
    records.push_back (std::make_unique<XTaldorDeviceID>());
    records.push_back (std::make_unique<XBellaforteDeviceID>());
    records.push_back (std::make_unique<XDanteDeviceID>());
    records.push_back (std::make_unique<XIP232DeviceID>());

    const unsigned char ip[4] = { 10, 1, 2, 3 };

    for (auto& original : records)
    {
        SCOPED_TRACE (typeid (*original).name());
        original->XsetDeviceID (77);
        original->XsetDeviceName ("Clone");
        original->XsetDeviceIP (ip);
        original->XsetDeviceStatusFlag (0x21);
        // 0x14 leaves bit 0 clear, so the 0x15 expected of the copy has that bit from the progress
        // call that follows. The order matters, as setting the word afterwards could wipe the bit
        // again.
        original->XsetDeviceLocalStatusFlag (0x14);
        original->XupdateDeviceCurrentProgress (0.25, "Half");
        original->XsetDevicePresetHash (5, "h5");

        if (auto* cabrelon = dynamic_cast<XCabrelonDeviceID*> (original.get()))
        {
            cabrelon->XsetDeviceLocalPassword ("local");
            cabrelon->XsetDeviceNetlistHash ("netlist");
        }

        const auto copy = original->XcloneDeviceID();
        // Has to stop the test on null, because typeid on a dereferenced null pointer throws.
        ASSERT_NE (copy, nullptr);
        // typeid gives the dynamic type of both objects, so a family that inherited the clone of
        // its base class and came back as that base would fail here.
        EXPECT_EQ (typeid (*original), typeid (*copy));
        EXPECT_TRUE (original->XisTheSameID (copy.get()));
        EXPECT_EQ (0x21u, copy->XgetDeviceStatusFlag());
        EXPECT_EQ (0x15u, copy->XgetDeviceLocalStatusFlag());    // the progress sets bit 0
        // An exact comparison is fine here because 0.25 has an exact binary form and is only
        // copied, not calculated.
        EXPECT_EQ (0.25, copy->XgetDeviceCurrentProgress());
        EXPECT_EQ (String ("Half"), copy->XgetDeviceCurrentProgressName());
        EXPECT_EQ (String ("h5"), copy->XgetDevicePresetHash (5));
        EXPECT_EQ (original->XgetDeviceBroadcastIPString(), copy->XgetDeviceBroadcastIPString());

        if (auto* cabrelon = dynamic_cast<XCabrelonDeviceID*> (copy.get()))
        {
            EXPECT_EQ (String ("local"), cabrelon->XgetDeviceLocalPassword());
            EXPECT_EQ (String ("netlist"), cabrelon->XgetDeviceNetlistHash());
        }
    }
}
