#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XDSPDeviceReadBack.h"
#include "KorvelProxy/KorvelDeviceProxy/XDSPImageCopies.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XDSPTaldorPreset.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPKorvelSchematic.h"

#include <atomic>
#include <functional>

class XDSPKorvelParameterID;
class XTaldorDeviceID;

// The remote commands the Taldor DSP processor proxy adds to the Taldor family's (its preset
// recall is the shared 21, XBaseProxy.h).
#define XTALDOR_DSP_DEVICE_COMMANDS(X)                                                               \
    X (XTaldorDSPDeviceCommandReadDiagnostic, 31)   /* local file path (text) */                     \
    X (XTaldorDSPDeviceCommandUsageInfo, 32)        /* no arguments */                               \
    X (XTaldorDSPDeviceCommandSamplingRate, 36)     /* KorvelDSPSamplingRate (integer) */            \
    X (XTaldorDSPDeviceCommandReadBackup, 37)       /* local file path (text) */                     \
    X (XTaldorDSPDeviceCommandReadPalvetConfig, 38) /* local file path (text) */                     \
    X (XTaldorDSPDeviceCommandNetlistLoaded, 45)    /* no arguments: the unit finished loading a     \
                                                       netlist */                                    \
    X (XTaldorDSPDeviceCommandReadNetlistHash, 47)  /* no arguments: the hash of the netlist the     \
                                                       unit runs, read again after a read that       \
                                                       failed (queued by the tick) */
XPROXY_COMMAND_CODES (XTaldorDSPDeviceCommand, C_taldorDSPDeviceCommandCodes, XTALDOR_DSP_DEVICE_COMMANDS)

// Waits and bounds of the Taldor DSP processor proxy; tests shorten them.
struct XTaldorDSPDeviceProxySettings
{
    int onlineAttempts = 3;                 // tries of the going-online action
    int onlineRetrySleepMs = 5000;          // after every failed try, the last one included
    int samplingRateSleepMs = 3000;         // between clearing user data and the new rate
    int loadGatePollMs = 20;                // a load waiting for a slot of the gate
    uint32 currentValueBufferBytes = 1048576;  // the largest current-value buffer taken
    int netlistHashRereadMaxTicks = 30;     // the longest pause, in network ticks, between the reads of a
                                            // netlist hash that failed (1, 2, 4, ... ticks up to it)
};

/*  The device proxy of one Taldor DSP processor. It answers what the processor reported about
    itself (image hashes, scheduler and controller state, device files, temperature, memory,
    sampling rate), keeps this controller's copies of what the processor holds (netlist,
    schematic, 200 preset slots, 3rd-party control table), compares them with the processor when
    it comes online, reads the processor's current values back into the shared value proxies
    through the DSP proxy manager, repeats that read on the network tick when the settings ask
    for it, and loads projects into the processor (commands 13 and 14, at most 50 at a time in the
    process; XTaldorDSPProjectLoad.cpp).

    Threads and locks: the commands run on pooled workers, the tick on the message thread (it only
    queues work). The image work (going-online check, project load, taking the definition) runs
    under imageLock, one at a time per proxy: they all read and rewrite the same copies and talk
    to the same device. The message thread's getters of the copies never take imageLock: they
    read the snapshot the last image work published (XDSPImageCopies). A value read-back needs no copy: it runs under the read gate's lock
    (XDSPValueReadGate), taken after imageLock when a check or load reads the values. Neither is
    taken while holding the record writer lock or the DSP proxy manager's lock.

    A read-back never clears a running load's progress; a load gives its progress back on every
    way out. Work that a status word asks for (it arrives on the service's receiving thread) is
    queued on a worker, so that thread never waits on the device. */
class XTaldorDSPDeviceProxy : public XTaldorDeviceProxy
{
public:
    explicit XTaldorDSPDeviceProxy (const XDeviceID* record);
    ~XTaldorDSPDeviceProxy() override;

    //==============================================================================
    // Without arguments: 6 (online), 7 (offline), 15 (read all values), 32 (usage), 45 (the unit
    // finished loading a netlist); with one: 21 (recall preset), 31, 37, 38 (device files into a
    // local file), 36 (sampling rate); with seven: 13 and 14 (project load: netlist, schematic,
    // preset, 3rd-party table, with controller configuration, name, project file name).
    // Everything else goes to the Taldor device proxy.
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;
    // The Taldor proxy's handling; then bit 32 going from set to clear queues command 45, and
    // bit 128 going from set to clear drops both connections.
    bool XsetDeviceIDStatusFlag (unsigned int word, uint64 arrival = 0) override;
    // The Cabrelon family's tick, then the periodic read (setting DSP_PERIODIC_READ, in ticks),
    // then the read of a netlist hash that a failed read left pending (command 47, queued on a
    // worker; at most one such read at a time, with a pause that doubles after each failure).
    void XtimerCallback() override;
    // On a controller, a unit that comes online may run any netlist: its hash is pending (as
    // after a load) until a read asked from then on has answered, which the tick asks for. The
    // Taldor proxy's handling follows.
    void XsetDeviceOnlineStatus (bool online) override;
    // The family's firmware check, then the main-board version against the model's minimum
    // (local bit 32).
    void XupdateDeviceFirmwareStatus() override;
    // A read of the pending netlist hash (command 45 or 47) that the pool dropped unrun (it shut
    // down with the read queued) lets the tick ask for the hash again; then the base's.
    void XqueuedCommandNotRun (XProxyCommandType command) override;
    // The Taldor proxy's part, then the copies from their cache files; a record hash the cache
    // does not match is emptied, so that the next going-online check reads that image again.
    void XsetDeviceDefinitionCache (XTaldorDeviceDefinition* definition) override;
    // The Taldor proxy's request; when the unit accepted it, every preset of the copy is freed.
    bool xperformClearAllUserData() override;
    // Variant D (XTaldorFirmwareUpload.cpp).
    bool xloadDeviceFirmware (XKorvelFirmware* firmware) override;

    bool XisTaldorDSPProcessor() const override             { return true; }
    // Returns once a value read-back of this processor under way has finished.
    void XcheckDeviceDSPAllowUpdate() override;

    //==============================================================================
    // What the processor reported, as kept in the record; empty text, false or 0 without a
    // Taldor record.
    String XgetDeviceNetlistHash() const;
    // True while the unit takes a netlist: from the loading bit of its status word until the
    // proxy has read the hash of the netlist the unit then runs, so that nothing compares the
    // hash of the netlist it ran before; also while the hash is pending after another mark (the
    // unit came online, XreadNetlistHashAgain).
    bool XisTakingNetlist() const;
    // After a controller's panel load: the hash is pending (XisTakingNetlist) until a read asked
    // from now on has answered (the tick asks for it), and the unit counts as awaiting a load
    // (XisAwaitingLoadSincePanel) until it is seen loading a netlist: a push loads the panel and
    // its processors side by side, and a processor's load may begin after the panel's reload.
    // Its end marks the hash pending again, and the read after it decides. Safe from any thread.
    void XreadNetlistHashAgain() noexcept;
    bool XisAwaitingLoadSincePanel() const noexcept         { return awaitingLoadSincePanel.load(); }
    // The network ticks (XNetworkTimerManager::XgetTickCount) since the unit was last seen loading
    // a netlist, since XreadNetlistHashAgain, or since it last came online, whichever came last:
    // a unit back from the network waits as if the panel had just come, and what it counted
    // before it left is gone. Safe from any thread.
    int XgetTicksSinceLoadSeen() const noexcept;
    // For the wait that the served processors share after a panel load: the tick at which the
    // unit was last seen loading (0 when never), where a load still under way counts as seen only
    // up to holdTicks after the tick at which it was first seen, so that one load that never ends
    // holds nobody's wait for ever, and only the load under way at XreadNetlistHashAgain and the
    // first one begun since count, so that neither does a loading bit that comes and goes for
    // ever. Offline, what it showed last stands. Safe from any thread.
    uint64 XgetLoadSeenTick (int holdTicks) const noexcept;
    // The tick at which the unit was first seen in its last load (0 when never).
    uint64 XgetLoadBegunTick() const noexcept               { return loadBegunTick.load(); }
    String XgetDeviceSchematicHash() const;
    String XgetDevicePresetHash (uint16 preset) const;
    bool XgetDeviceSchedulerEnabled() const;
    bool XgetDeviceControllerEnabled() const;
    String XgetDeviceSchedulerHash() const;
    String XgetDeviceControllerHash() const;
    String XgetDeviceProjectFileHash() const;
    String XgetDevicePalvetConfigFileHash() const;
    int XgetDeviceTemperature() const;
    int XgetDeviceDSPWriteErrorCount() const;
    int XgetDeviceSamplingRate() const;
    // Data, program and external memory of cores 1 and 2; left as they were without a record.
    void XgetDeviceMemoryUsage (int& dm1, int& dm2, int& pm1, int& pm2, int& em1, int& em2) const;
    bool XhasDanteOptionCardInstalled() const;
    // The model's sampling rates, C_emptySamplingRateList without a definition.
    const Array<KorvelDSPSamplingRate>& XgetDeviceSupportedSamplingRate() const;

    bool XhasDiagnosticResult() const noexcept              { return hasDiagnosticResult.load(); }
    bool XhasProjectBackupFile() const noexcept             { return hasProjectBackupFile.load(); }
    bool XhasPalvetConfigFile() const noexcept              { return hasPalvetConfigFile.load(); }

    //==============================================================================
    // The copies as the last image work left them; a work under way is never waited for. What
    // is handed out is the caller's: a copy of the bytes, or counted references to images that
    // are never changed again (do not change them either).
    String XgetDeviceSchematicFileName() const;
    MemoryBlock XgetDeviceSchematicBuffer() const;
    bool XexportDeviceSchematicToFile (const File& file) const;
    void XobtainDeviceSchematicAndPresetData (XDSPTaldorNetlist::Ptr& netlist, XDSPKorvelSchematic::Ptr& schematic,
                                              XDSPTaldorPreset::Ptr& preset) const;

    //==============================================================================
    // The project-load gate of the process: at most C_maxConcurrentLoads at once; the start waits
    // (polling) as long as it takes unless the calling thread's work is stopped (XStopToken), and
    // then gives false without a slot; the release never goes below 0.
    static bool XstartConcurrentProcessing();
    static void XreleaseConcurrentProcessing();
    static int XgetConcurrentProcessing();

    // The value read-back by the class-wide behaviour (C_dspProxyBehaviour): the processor's whole
    // current-value buffer (full read) or multi-reads of the parameters that have value proxies
    // (partial read). True at once when another read-back runs.
    virtual bool XupdateAllDSPValueFromNetwork();
    // The same read-back queued on a worker (command 15): false when it could not be queued.
    bool XqueueValueReadBack();

    // The value proxies this proxy holds a reference on (made by its full reads).
    int XgetNumberOfReferencedProxies() const               { return referencedProxies.XgetCount(); }

    //==============================================================================
    // The current-value buffer: records "/target:value", a text value ended by ";" or CR, a
    // "/CTL" or "/D_B" value by a zero byte (or, without one, by the buffer's last byte, which is
    // not part of it), then one ";" skipped. Hands `deliver` each record's target text and value
    // bytes in order; stops at the end, at a malformed record or at a record that does not begin
    // with "/". Gives the number of records handed on.
    using XValueRecordSink = std::function<void (const String& target, const uint8* value, uint32 length)>;
    static int XparseCurrentValueBuffer (const uint8* buffer, uint32 length, const XValueRecordSink& deliver);

    //==============================================================================
    static const String C_diagnosticFileName;               // "/root/report"
    static const String C_projectBackupFileName;            // "/root/data/ProjectFileBackup.xml"
    static const String C_palvetConfigFileName;             // "/root/data/PalvetConfig.xml"
    static const Array<KorvelDSPSamplingRate> C_emptySamplingRateList;
    static constexpr int C_maxConcurrentLoads = 50;
    static constexpr uint16 C_numberOfPresets = 200;
    static constexpr int C_maxGroupIDs = 256;
    static constexpr uint32 C_noImageSize = 0xFFFFFFFFu;
    static constexpr unsigned int C_statusLoadingNetlist = 32;
    static constexpr unsigned int C_statusUpdatingConfig = 128;
    // XgetTicksSinceLoadSeen stops there.
    static constexpr int C_maxTicksCounted = 1 << 30;
    static XTaldorDSPDeviceProxySettings C_settings;

protected:
    // How a going-online check ended: done (true), failed (false), or skipped because another
    // check of the device was running: that is no evidence the copies are in step.
    enum class XCheckOutcome { done, failed, skipped };

    // The going-online check: true when the copies are in step with the processor; a skipped
    // check counts as true here.
    virtual bool xcheckDSPDeviceOnlineAction (bool force, bool readValues, bool writeCache);
    XCheckOutcome xrunOnlineCheck (bool force, bool readValues, bool writeCache);
    // The check's work, with imageLock held and the guard taken (or, for a load's verification,
    // with imageLock held by the load).
    virtual bool xcompareWithDevice (bool force, bool readValues, bool writeCache);
    // Called by the check between its read of what the processor holds and the record's update
    // from that read, on the check's worker with no connection held; does nothing here.
    virtual void xconfigInfoWasRead() {}
    // Which device files the unit holds (by C_taldorDeviceProxyMode); sets `changed` when a file
    // hash differs from the record's. False without a Taldor record.
    bool xcheckDSPDeviceConfigFileStatus (bool& changed);
    bool xcheckDSPDeviceOnlineParticalReadAction();
    XCheckOutcome xrunPartialReadCheck();
    // Drops both connections, status word 0, diagnostic and log-file flags cleared.
    bool xperformDSPDeviceOfflineAction();

    // The project load (commands 13 and 14; XTaldorDSPProjectLoad.cpp).
    virtual bool xloadDeviceNetlistPresetSchematic (XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                                    XDSPKorvelSchematic* schematic, XDSPKorvel3rdPartyControlConfig* config,
                                                    bool withPalvetConfig, const String& name,
                                                    const String& projectFileName, bool force);

    // Hands the buffer's values to the value proxies; proxies it has to make are referenced.
    bool xapplyDeviceCurrentValueToDSPProxy (const uint8* buffer, uint32 length);
    // The full read: the buffer read from the unit and applied, the progress counters claimed
    // only when no load holds them. The read is skipped (true) when there is nothing to read.
    bool xrunFullValueRead (XTaldorDeviceID& device, int numberOfParameters);
    void xdeReferenceAllDSPProxyObject()                    { referencedProxies.XreleaseAll(); }

    bool xsetDeviceSamplingRate (int rate);
    bool xreadDeviceUsageInfo();

    // Stores in the record; false when it is not a Taldor record.
    bool xupdateTaldorRecord (const std::function<void (XTaldorDeviceID&)>& change);
    // Device IDs of the copies for the device (kept when they are).
    void xprepareCopies (uint64 deviceID);

    // The copies an image work changes (inside an XDSPImageCopies::XWork on imageLock).
    XDSPTaldorNetlist& xnetlistCopy() const     { return static_cast<XDSPTaldorNetlist&> (imageCopies.XgetNetlist()); }
    XDSPKorvelSchematic& xschematicCopy() const { return imageCopies.XgetSchematic(); }
    XDSPTaldorPreset& xpresetCopy() const       { return static_cast<XDSPTaldorPreset&> (imageCopies.XgetPreset()); }

    XDSPTaldor3rdPartyControlConfig thirdPartyCopy;
    XDSPImageCopies imageCopies { new XDSPTaldorNetlist(), new XDSPTaldorPreset(), thirdPartyCopy };

    CriticalSection imageLock;
    XDSPValueReadGate valueReadGate;
    XDSPProgressClaims progressClaims { loadingInProgress, progressStepCount, progressStepsDone };

    std::atomic<bool> hasDiagnosticResult { false };
    std::atomic<bool> hasProjectBackupFile { false };
    std::atomic<bool> hasPalvetConfigFile { false };

private:
    bool xperformZeroArgumentCommand (int command, bool& handled);
    bool xperformOneArgumentCommand (int command, const var& argument, bool& handled);
    bool xperformProjectLoadCommand (XProxyCommandType command, const XProxyCommandArguments& arguments);
    // The online action with retries (command 6).
    bool xperformOnlineAction();
    // What command 45 runs: the connections and device files after a netlist load, then the
    // values read back.
    bool xhandleNetlistLoaded();
    uint64 xaskConfigRead()     { return ++configReadsAsked; }
    // The netlist hash is pending from a load's end (or the unit's coming online, or a request)
    // until a read asked after it has answered: the mark, made when the loading bit goes off,
    // and the end of an answered read.
    void xmarkNetlistHashPending() noexcept;
    void xnetlistReadEnded (uint64 read) noexcept;
    // A command 45 or 47 counted in netlistHashReadsQueued has ended, or will not run.
    void xhashReadEnded() noexcept;
    // Queues command 45, the read of the hash after a load's end (on a worker).
    void xqueueNetlistLoadedRead();
    // One read of what the processor holds for the pending netlist hash (commands 45 and 47): the
    // record takes the hash and the hash settles only when the unit answered with both sizes (a
    // size of -1, C_noImageSize, is a unit that cannot tell, as the going-online check takes it)
    // and the proxy was not stopped meanwhile. A unit that holds no netlist answers: its empty
    // hash settles. A read that failed settles nothing: the tick reads again. `changed` is set
    // when the record's hash changed. True when the read settled it.
    bool xreadPendingNetlistHash (XTaldorDeviceID& record, bool& changed);
    void xtickNetlistHashReread();
    // The record change of the read's netlist hash, made unless a later read came first; true
    // when it was made and changed the hash.
    bool xtakeNetlistHashOfRead (uint64 read, const String& hash, const std::function<void (XTaldorDeviceID&)>& change);
    void xrunPartialRead (XTaldorDeviceID& device, const XDSPReadBackSupport::XAddressCopies& addresses, bool& sent);

    std::atomic<int> periodicReadCounter { 0 };
    // 0 while the record's netlist hash is what the processor runs. When the loading bit goes
    // off (or at another mark), one more than the number of the last read asked before: the
    // hash stays pending until a read with at least that number (command 45, 47 or a
    // going-online check) has answered. Two loads can end back to back with the first load's
    // read still waiting for the processor; that read, asked before the second end, leaves the
    // hash pending for the second's read.
    std::atomic<uint64> netlistHashPendingFrom { 0 };
    // The commands 45 and 47 queued whose reads have not ended (a load's end queues its 45 while
    // the tick's 47 may still wait for the unit): the tick asks for no other while one is left.
    std::atomic<int> netlistHashReadsQueued { 0 };
    // Ticks until the tick reads a pending hash again, and the reads that failed in a row.
    std::atomic<int> netlistHashRereadWait { 0 };
    std::atomic<int> netlistHashReadFailures { 0 };
    // See XisAwaitingLoadSincePanel, XgetTicksSinceLoadSeen and XgetLoadSeenTick: network tick
    // numbers of the last mark (XreadNetlistHashAgain, back online), of the last look that saw
    // the unit loading (or its load's end), and of the first look that saw its last load.
    std::atomic<bool> awaitingLoadSincePanel { false };
    std::atomic<uint64> waitMarkedTick { 0 };
    std::atomic<uint64> loadSeenTick { 0 };
    std::atomic<uint64> loadBegunTick { 0 };
    // The loads begun since XreadNetlistHashAgain (counted up to 2), and the tick of the last
    // look that saw one that counts for XgetLoadSeenTick loading (or its end).
    std::atomic<int> loadsBegunSinceMark { 0 };
    std::atomic<uint64> sharedLoadSeenTick { 0 };
    // Heartbeats handled out of their order of arrival: every loading word that arrived no later
    // than this is seen (or its end will be). Guarded by recordWriterLock.
    uint64 loadsSeenThrough = 0;
    // The going-online check and command 45 run on any workers, side by side: each read of what
    // the processor holds takes a number before it asks, and the record takes the netlist hash of
    // a read only when no read that asked later has given it one already. Otherwise a check that
    // asked before a load ended puts back the hash from before the load after command 45 has read
    // the new one, and nothing reads it again.
    std::atomic<uint64> configReadsAsked { 0 };
    uint64 latestConfigReadTaken = 0;                       // under recordWriterLock
    XReferencedValueProxies referencedProxies;

    static CriticalSection C_deviceLoadingLock;
    static int C_concurrentProcessing;                      // under C_deviceLoadingLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorDSPDeviceProxy)
};
