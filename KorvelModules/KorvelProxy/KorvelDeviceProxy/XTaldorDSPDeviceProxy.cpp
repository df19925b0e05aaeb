#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

#include <array>

const String XTaldorDSPDeviceProxy::C_diagnosticFileName ("/root/report");
const String XTaldorDSPDeviceProxy::C_projectBackupFileName ("/root/data/ProjectFileBackup.xml");
const String XTaldorDSPDeviceProxy::C_palvetConfigFileName ("/root/data/PalvetConfig.xml");
const Array<KorvelDSPSamplingRate> XTaldorDSPDeviceProxy::C_emptySamplingRateList;
XTaldorDSPDeviceProxySettings XTaldorDSPDeviceProxy::C_settings;
CriticalSection XTaldorDSPDeviceProxy::C_deviceLoadingLock;
int XTaldorDSPDeviceProxy::C_concurrentProcessing = 0;

namespace
{
    const String C_checkPrefix ("XTaldorDSPDeviceProxy->xcheckDSPDeviceOnlineAction: ");
    const String C_definitionPrefix ("XTaldorDSPDeviceProxy::XsetDeviceDefinitionCache: ");
    const String C_commandPrefix ("XTaldorDSPDeviceProxy->XperformRemoteCommand: ");
    const String C_schedulerFileName ("/root/data/scheduler.conf");
    const String C_controllerFileName ("/root/data/ProjectControlSchematic.xml");
    const String C_ctlTargetStart ("/CTL/");
}

//==============================================================================
XTaldorDSPDeviceProxy::XTaldorDSPDeviceProxy (const XDeviceID* record)
    : XTaldorDeviceProxy (record)
{
    const int period = XSystemSetting::XgetInstance()->DSP_PERIODIC_READ;
    periodicReadCounter = period > 0 ? XDSPReadBackSupport::XrandomCounterStart (period) : 0;
}

XTaldorDSPDeviceProxy::~XTaldorDSPDeviceProxy()
{
    xdeReferenceAllDSPProxyObject();
}

//==============================================================================
// The record.

bool XTaldorDSPDeviceProxy::xupdateTaldorRecord (const std::function<void (XTaldorDeviceID&)>& change)
{
    return xupdateRecord ([&change] (XDeviceID& copy)
    {
        auto* taldor = dynamic_cast<XTaldorDeviceID*> (&copy);

        if (taldor == nullptr)
            return false;

        change (*taldor);
        return true;
    });
}

String XTaldorDSPDeviceProxy::XgetDeviceNetlistHash() const
{
    return xfromRecord<XTaldorDeviceID> (String(), [] (const XTaldorDeviceID& r) { return r.XgetDeviceNetlistHash(); });
}

bool XTaldorDSPDeviceProxy::XisTakingNetlist() const
{
    return (XgetDeviceStatusFlag() & C_statusLoadingNetlist) != 0 || netlistHashPendingFrom.load() != 0;
}

void XTaldorDSPDeviceProxy::XreadNetlistHashAgain() noexcept
{
    awaitingLoadSincePanel = true;
    loadsBegunSinceMark = 0;
    waitMarkedTick = XNetworkTimerManager::XgetTickCount();
    xmarkNetlistHashPending();
}

int XTaldorDSPDeviceProxy::XgetTicksSinceLoadSeen() const noexcept
{
    const auto now = XNetworkTimerManager::XgetTickCount();
    const auto from = jmax (waitMarkedTick.load(), loadSeenTick.load());
    return now > from ? (int) jmin ((uint64) C_maxTicksCounted, now - from) : 0;
}

uint64 XTaldorDSPDeviceProxy::XgetLoadSeenTick (int holdTicks) const noexcept
{
    // A load begun after the first one since the mark (a loading bit that flickers, a unit that
    // leaves and comes back loading) moves nothing: what the first one showed stands.
    if ((XgetDeviceStatusFlag() & C_statusLoadingNetlist) == 0 || loadsBegunSinceMark.load() > 1)
        return sharedLoadSeenTick.load();

    // Still loading: seen now, but no later than the hold after the load was first seen.
    return jmin (XNetworkTimerManager::XgetTickCount(), loadBegunTick.load() + (uint64) jmax (0, holdTicks));
}

void XTaldorDSPDeviceProxy::xmarkNetlistHashPending() noexcept
{
    netlistHashReadFailures = 0;
    netlistHashRereadWait = 0;
    netlistHashPendingFrom = configReadsAsked.load() + 1;
}

void XTaldorDSPDeviceProxy::xhashReadEnded() noexcept
{
    // One of the queued reads has ended; never below none (a read run by other means than the
    // queue was never counted).
    for (auto queued = netlistHashReadsQueued.load(); queued > 0;)
        if (netlistHashReadsQueued.compare_exchange_weak (queued, queued - 1))
            break;
}

void XTaldorDSPDeviceProxy::xnetlistReadEnded (uint64 read) noexcept
{
    // Settled only by a read asked after the last load's end; a load that ends meanwhile moves
    // the mark past this read and keeps the hash pending.
    for (auto from = netlistHashPendingFrom.load(); from != 0 && read >= from;)
        if (netlistHashPendingFrom.compare_exchange_weak (from, 0))
            break;
}

String XTaldorDSPDeviceProxy::XgetDeviceSchematicHash() const
{
    return xfromRecord<XTaldorDeviceID> (String(), [] (const XTaldorDeviceID& r) { return r.XgetDeviceSchematicHash(); });
}

String XTaldorDSPDeviceProxy::XgetDevicePresetHash (uint16 preset) const
{
    return xfromRecord<XTaldorDeviceID> (String(), [preset] (const XTaldorDeviceID& r) { return r.XgetDevicePresetHash (preset); });
}

bool XTaldorDSPDeviceProxy::XgetDeviceSchedulerEnabled() const
{
    return xfromRecord<XTaldorDeviceID> (false, [] (const XTaldorDeviceID& r) { return r.XgetSchedulerEnable(); });
}

bool XTaldorDSPDeviceProxy::XgetDeviceControllerEnabled() const
{
    return xfromRecord<XTaldorDeviceID> (false, [] (const XTaldorDeviceID& r) { return r.XgetControllerEnable(); });
}

String XTaldorDSPDeviceProxy::XgetDeviceSchedulerHash() const
{
    return xfromRecord<XTaldorDeviceID> (String(), [] (const XTaldorDeviceID& r) { return r.XgetSchedulerHash(); });
}

String XTaldorDSPDeviceProxy::XgetDeviceControllerHash() const
{
    return xfromRecord<XTaldorDeviceID> (String(), [] (const XTaldorDeviceID& r) { return r.XgetControllerHash(); });
}

String XTaldorDSPDeviceProxy::XgetDeviceProjectFileHash() const
{
    return xfromRecord<XTaldorDeviceID> (String(), [] (const XTaldorDeviceID& r) { return r.XgetProjectFileHash(); });
}

String XTaldorDSPDeviceProxy::XgetDevicePalvetConfigFileHash() const
{
    return xfromRecord<XTaldorDeviceID> (String(), [] (const XTaldorDeviceID& r) { return r.XgetPalvetConfigHash(); });
}

int XTaldorDSPDeviceProxy::XgetDeviceTemperature() const
{
    return xfromRecord<XTaldorDeviceID> (0, [] (const XTaldorDeviceID& r) { return r.XgetDeviceTemperature(); });
}

int XTaldorDSPDeviceProxy::XgetDeviceDSPWriteErrorCount() const
{
    return xfromRecord<XTaldorDeviceID> (0, [] (const XTaldorDeviceID& r) { return r.XgetDeviceDSPWriteErrorCount(); });
}

int XTaldorDSPDeviceProxy::XgetDeviceSamplingRate() const
{
    return xfromRecord<XTaldorDeviceID> (0, [] (const XTaldorDeviceID& r) { return (int) r.XgetDeviceSamplingRate(); });
}

void XTaldorDSPDeviceProxy::XgetDeviceMemoryUsage (int& dm1, int& dm2, int& pm1, int& pm2, int& em1, int& em2) const
{
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return;

    dm1 = record->XgetDeviceUsedDM1();
    dm2 = record->XgetDeviceUsedDM2();
    pm1 = record->XgetDeviceUsedPM1();
    pm2 = record->XgetDeviceUsedPM2();
    em1 = record->XgetDeviceUsedEM1();
    em2 = record->XgetDeviceUsedEM2();
}

bool XTaldorDSPDeviceProxy::XhasDanteOptionCardInstalled() const
{
    return xfromRecord<XTaldorDeviceID> (false, [] (const XTaldorDeviceID& r) { return r.XgetCardDanteID() != 0; });
}

const Array<KorvelDSPSamplingRate>& XTaldorDSPDeviceProxy::XgetDeviceSupportedSamplingRate() const
{
    // The definitions live as long as the library; the proxy's reference only keeps its own.
    const auto definition = XgetDeviceDefinitionCache();
    return definition != nullptr ? definition->XgetSupportedSamplingRate() : C_emptySamplingRateList;
}

//==============================================================================
// The copies.

void XTaldorDSPDeviceProxy::xprepareCopies (uint64 deviceID)
{
    // The cores the unit's definition names; one core when it has none.
    imageCopies.Xprepare (deviceID, [this]
    {
        const auto definition = XgetDeviceDefinitionCache();
        return definition != nullptr ? definition->XgetDeviceNumberOfDSPCore() : (uint32) 1;
    });
}

void XTaldorDSPDeviceProxy::XsetDeviceDefinitionCache (XTaldorDeviceDefinition* definition)
{
    XTaldorDeviceProxy::XsetDeviceDefinitionCache (definition);

    const XDSPImageCopies::XWork work (imageLock, imageCopies);
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return;

    const auto deviceID = record->XgetDeviceID();
    const uint32 cores = definition != nullptr ? definition->XgetDeviceNumberOfDSPCore() : 1;

    xnetlistCopy().XinitializeNetlistHeader (deviceID, cores);
    xprepareCopies (deviceID);
    const auto load = imageCopies.XloadFromCache (deviceID, false, C_definitionPrefix + "Error loading preset local cache");

    // A record hash the cache does not match is emptied, so that the next going-online check
    // reads that image again. The record is read and changed in one step.
    const ScopedLock writer (recordWriterLock);
    const auto current = xgetTaldorRecord();

    if (current == nullptr)
        return;

    const auto device = ". Device : " + current->XgetDeviceName();
    const auto mismatch = XDSPImageCopies::XfindMismatch (load, current->XgetDeviceNetlistHash(), current->XgetDeviceSchematicHash(),
                                                          current->XgetDeviceSchematicSize(),
                                                          { C_definitionPrefix + "netlist local cache and hash mismatch" + device,
                                                            C_definitionPrefix + "clearing device ID netlist hash value",
                                                            C_definitionPrefix + "schematic local cache and hash mismatch" + device,
                                                            C_definitionPrefix + "clearing device ID schematic hash value" });

    if (mismatch.XisAny())
        xupdateTaldorRecord ([&mismatch] (XTaldorDeviceID& copy) { mismatch.XclearIn (copy); });
}

String XTaldorDSPDeviceProxy::XgetDeviceSchematicFileName() const                  { return imageCopies.XgetSchematicFileName(); }
MemoryBlock XTaldorDSPDeviceProxy::XgetDeviceSchematicBuffer() const                 { return imageCopies.XcopySchematicBytes(); }
bool XTaldorDSPDeviceProxy::XexportDeviceSchematicToFile (const File& file) const   { return imageCopies.XexportSchematicToFile (file); }

void XTaldorDSPDeviceProxy::XobtainDeviceSchematicAndPresetData (XDSPTaldorNetlist::Ptr& netlist, XDSPKorvelSchematic::Ptr& schematic,
                                                                 XDSPTaldorPreset::Ptr& preset) const
{
    const auto snapshot = imageCopies.XgetSnapshot();
    netlist = dynamic_cast<XDSPTaldorNetlist*> (snapshot.netlist.get());
    schematic = snapshot.schematic;
    preset = dynamic_cast<XDSPTaldorPreset*> (snapshot.preset.get());
}

//==============================================================================
// The project-load gate.

bool XTaldorDSPDeviceProxy::XstartConcurrentProcessing()
{
    for (;;)
    {
        // Stopped work takes no slot and waits for none.
        if (XStopToken::XcurrentIsStopped())
            return false;

        bool taken = false;
        {
            const ScopedLock gate (C_deviceLoadingLock);

            if (C_concurrentProcessing < C_maxConcurrentLoads)
            {
                ++C_concurrentProcessing;
                taken = true;
            }
        }

        const bool waited = XStopToken::XsleepUnlessStopped (C_settings.loadGatePollMs);

        if (taken)
            return true;

        if (! waited)
            return false;
    }
}

void XTaldorDSPDeviceProxy::XreleaseConcurrentProcessing()
{
    const ScopedLock gate (C_deviceLoadingLock);

    if (C_concurrentProcessing > 0)
        --C_concurrentProcessing;
}

int XTaldorDSPDeviceProxy::XgetConcurrentProcessing()
{
    const ScopedLock gate (C_deviceLoadingLock);
    return C_concurrentProcessing;
}

//==============================================================================
// The going-online check.

bool XTaldorDSPDeviceProxy::xcheckDSPDeviceOnlineAction (bool force, bool readValues, bool writeCache)
{
    return xrunOnlineCheck (force, readValues, writeCache) != XCheckOutcome::failed;
}

XTaldorDSPDeviceProxy::XCheckOutcome XTaldorDSPDeviceProxy::xrunOnlineCheck (bool force, bool readValues, bool writeCache)
{
    if (! xstartOnlineCheckProcess())
        return XCheckOutcome::skipped;

    const ScopeGuard release { [this] { xfinishOnlineCheckProcess(); } };
    const XDSPImageCopies::XWork work (imageLock, imageCopies);
    return xcompareWithDevice (force, readValues, writeCache) ? XCheckOutcome::done : XCheckOutcome::failed;
}

bool XTaldorDSPDeviceProxy::xcompareWithDevice (bool force, bool readValues, bool writeCache)
{
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
    {
        XLogger::Xlog (XLogLevelError, C_checkPrefix + "Invalid Device ID object");
        return false;
    }

    auto& service = *XTaldorService::XgetInstance();
    auto* device = record.get();
    xprepareCopies (record->XgetDeviceID());

    bool configurationChanged = false;
    bool presetsChanged = false;

    // A read that failed because the proxy was stopped meanwhile is no fault of the device:
    // nothing is logged and the ready status stays.
    const auto fail = [this, &configurationChanged, &presetsChanged] (const String& text, KorvelDeviceReadyStatus status)
    {
        const bool stopped = XisStopRequested();

        if (text.isNotEmpty() && ! stopped)
            XLogger::Xlog (XLogLevelError, C_checkPrefix + text);

        if (status != KorvelDeviceReadyStatusNotSet && ! stopped)
            XsetDeviceReadyStatus (status);

        if (configurationChanged || presetsChanged)
            XsendActionMessage (XProxyActionConfiguration);

        return false;
    };

    // Each step below starts only while the proxy is not stopped.
    const auto stopped = [this] { return XisStopRequested(); };

    // The clock.
    String clock;

    if (stopped())
        return fail (String(), KorvelDeviceReadyStatusNotSet);

    if (service.XreadDeviceRTClock (device, clock))
    {
        bool ahead = false;
        const bool valid = XUtility::XvalidateTimeWithSystemClock (clock, ahead);
        XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusRTCError, ! valid);
        XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusRTCAhead, ahead);
    }
    else
    {
        XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusRTCError, true);
        XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusRTCAhead, false);
    }

    xcheckDSPDeviceConfigFileStatus (configurationChanged);

    // What the processor holds.
    String projectID, netlistHash, schematicHash;
    uint32 netlistSize = 0, schematicSize = 0;

    if (stopped())
        return fail (String(), KorvelDeviceReadyStatusNotSet);

    const uint64 configRead = xaskConfigRead();

    if (! service.XreadDeviceConfigInfo (device, projectID, netlistHash, netlistSize, schematicHash, schematicSize)
        || netlistSize == C_noImageSize || schematicSize == C_noImageSize)
        return fail ("error reading device config!", KorvelDeviceReadyStatusFailed);

    xconfigInfoWasRead();

    // Scheduler and controller: a failed read counts as disabled with no hash.
    bool schedulerOn = false, controllerOn = false;
    String schedulerHash, controllerHash;

    if (stopped())
        return fail (String(), KorvelDeviceReadyStatusNotSet);

    if (! service.XreadDeviceSchedulerInfo (device, C_schedulerFileName, schedulerOn, schedulerHash))
    {
        schedulerOn = false;
        schedulerHash.clear();
    }

    if (! service.XreadDeviceControllerInfo (device, C_controllerFileName, controllerOn, controllerHash))
    {
        controllerOn = false;
        controllerHash.clear();
    }

    {
        const ScopedLock writer (recordWriterLock);
        const auto current = xgetTaldorRecord();

        if (current != nullptr
            && (current->XgetSchedulerEnable() != schedulerOn || current->XgetSchedulerHash() != schedulerHash
                || current->XgetControllerEnable() != controllerOn || current->XgetControllerHash() != controllerHash))
        {
            xupdateTaldorRecord ([&] (XTaldorDeviceID& copy)
            {
                copy.XsetSchedulerEnable (schedulerOn);
                copy.XsetSchedulerHash (schedulerHash);
                copy.XsetControllerEnable (controllerOn);
                copy.XsetControllerHash (controllerHash);
            });
            configurationChanged = true;
        }
    }

    const bool empty = netlistSize == 0 || schematicSize == 0 || netlistHash.isEmpty() || schematicHash.isEmpty();

    // The netlist: read into the copy's whole buffer; the size the processor reported is checked
    // against the copy before it is taken.
    if (netlistSize != 0 && netlistHash.isNotEmpty() && (force || netlistHash != XgetDeviceNetlistHash()))
    {
        uint32 capacity = 0;
        auto* buffer = xnetlistCopy().XgetEntireNetlistBuffer (capacity);

        if (stopped())
            return fail (String(), KorvelDeviceReadyStatusNotSet);

        if (buffer == nullptr || netlistSize > capacity || ! service.XreadDeviceNetlist (device, buffer, capacity)
            || ! xnetlistCopy().XUpdateCacheFromBuffer (netlistSize))
            return fail ("error reading Netlist Data from Device!", KorvelDeviceReadyStatusNotSet);

        const auto hash = xnetlistCopy().XgenerateHash();

        if (writeCache)
        {
            xtakeNetlistHashOfRead (configRead, hash, [&hash, netlistSize] (XTaldorDeviceID& copy)
            {
                copy.XsetDeviceNetlistHash (hash);
                copy.XsetDeviceNetlistSize (netlistSize);
            });
            configurationChanged = true;

            if (! xnetlistCopy().XwriteToCacheFile())
                XLogger::Xlog (XLogLevelError, C_checkPrefix + "error writing Netlist to cache file!");
        }
    }

    xtakeNetlistHashOfRead (configRead, netlistHash, [&netlistHash] (XTaldorDeviceID& copy) { copy.XsetDeviceNetlistHash (netlistHash); });
    // An answered read, asked after the last mark, settles the hash as command 45's does.
    xnetlistReadEnded (configRead);

    // The schematic: its size comes from the processor, so it is bounded before anything is
    // allocated or read.
    if (schematicSize != 0 && schematicHash.isNotEmpty()
        && (force || schematicSize != record->XgetDeviceSchematicSize() || schematicHash != XgetDeviceSchematicHash()))
    {
        if (schematicSize > XDSPKorvelSchematic::C_maxSchematicSize)
        {
            XLogger::Xlog (XLogLevelError, C_checkPrefix + "Schematic size " + String (schematicSize)
                                           + " reported by the device is above " + String (XDSPKorvelSchematic::C_maxSchematicSize)
                                           + ". Refused!");
            return fail ("error reading Schematic Data from Device!", KorvelDeviceReadyStatusNotSet);
        }

        if (stopped())
            return fail (String(), KorvelDeviceReadyStatusNotSet);

        auto* buffer = xschematicCopy().XcreateSchematicBuffer (schematicSize);

        if (buffer == nullptr || ! service.XreadDeviceSchematic (device, buffer, schematicSize))
            return fail ("error reading Schematic Data from Device!", KorvelDeviceReadyStatusNotSet);

        const auto hash = xschematicCopy().XgenerateHash();

        if (writeCache)
        {
            if (! xschematicCopy().XwriteToCacheFile())
                return fail ("error writing Schematic to cache file!", KorvelDeviceReadyStatusNotSet);

            xupdateTaldorRecord ([&hash, schematicSize] (XTaldorDeviceID& copy)
            {
                copy.XsetDeviceSchematicHash (hash);
                copy.XsetDeviceSchematicSize (schematicSize);
            });
            configurationChanged = true;
        }
    }

    if (empty)
    {
        XLogger::Xlog (XLogLevelDebug, C_checkPrefix + "detected empty device!");
        xpresetCopy().XclearAllPreset();

        if (writeCache)
            xpresetCopy().XwriteToCacheFile();

        return fail (String(), KorvelDeviceReadyStatusWaitingForProject);
    }

    // The presets, slot by slot.
    std::array<unsigned char, C_numberOfPresets> present {};
    std::array<int, C_numberOfPresets> sizes {};
    std::array<String, C_numberOfPresets> names, hashes;

    if (stopped())
        return fail (String(), KorvelDeviceReadyStatusNotSet);

    if (! service.XreadDevicePresetInfo (device, present.data(), sizes.data(), names.data(), hashes.data(), C_numberOfPresets))
        return fail ("error reading preset info!", KorvelDeviceReadyStatusNotSet);

    const auto copyHashes = xpresetCopy().XgetAllHash();

    for (uint16 p = 0; p < C_numberOfPresets; ++p)
    {
        const auto copyHash = copyHashes[p];

        if (present[p] == 0xFF || sizes[p] <= 0)
        {
            if (xpresetCopy().XhasPreset (p))
            {
                xpresetCopy().XclearPreset (p);
                presetsChanged = true;
            }
        }
        else if (copyHash != hashes[p] && hashes[p].isNotEmpty())
        {
            if (stopped())
                return fail (String(), KorvelDeviceReadyStatusNotSet);

            unsigned int capacity = 0;
            auto* buffer = xpresetCopy().XgetEntirePresetBuffer (p, capacity);

            // The reported size is checked by the copy before it is taken.
            if (buffer == nullptr || ! service.XreadDevicePresetData (device, p, buffer, capacity)
                || ! xpresetCopy().XupdatePresetDataSize (p, sizes[p]))
                return fail ("error reading preset data!", KorvelDeviceReadyStatusNotSet);

            xpresetCopy().XgenerateHash (p);
            presetsChanged = true;
        }
        else if (copyHash != hashes[p])
        {
            xpresetCopy().XclearPreset (p);
            presetsChanged = true;
        }
    }

    if (presetsChanged && writeCache)
        xpresetCopy().XwriteToCacheFile();

    // The record's preset hashes follow what the processor reported, cache or not.
    std::array<bool, C_numberOfPresets> held {};

    for (uint16 p = 0; p < C_numberOfPresets; ++p)
        held[p] = xpresetCopy().XhasPreset (p) && hashes[p].isNotEmpty();

    xupdateTaldorRecord ([&held, &hashes] (XTaldorDeviceID& copy)
    {
        copy.XclearAllPresetHash();

        for (uint16 p = 0; p < C_numberOfPresets; ++p)
            if (held[p])
                copy.XsetDevicePresetHash (p, hashes[p]);
    });

    if (readValues && ! XupdateAllDSPValueFromNetwork())
        return fail ("error reading or applying Current Value from Device!", KorvelDeviceReadyStatusNotSet);

    if (configurationChanged || presetsChanged)
        XsendActionMessage (XProxyActionConfiguration);

    return true;
}

bool XTaldorDSPDeviceProxy::xcheckDSPDeviceConfigFileStatus (bool& changed)
{
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return false;

    auto& service = *XTaldorService::XgetInstance();

    // A stopped proxy asks nothing more, and what it could not ask changes nothing below.
    const auto ask = [this, &service, &record] (const String& path, String* hash)
    {
        uint32 size = 0;
        String reported;
        const bool present = ! XisStopRequested() && service.XreadDeviceFileInfo (record.get(), path, size, reported) && size > 0;

        if (hash != nullptr)
            *hash = present ? reported : String();

        return present;
    };

    String backupHash, palvetHash;
    const int mode = C_taldorDeviceProxyMode.load();

    if (mode == KorvelTaldorDeviceProxyModeDesigner)
    {
        hasDiagnosticResult = ask (C_diagnosticFileName, nullptr);
        hasLogFile = ask (C_logfileFileName, nullptr);
        hasProjectBackupFile = ask (C_projectBackupFileName, &backupHash);
        hasPalvetConfigFile = ask (C_palvetConfigFileName, &palvetHash);
    }
    else
    {
        hasDiagnosticResult = false;
        hasLogFile = false;
        hasProjectBackupFile = false;
        hasPalvetConfigFile = mode == KorvelTaldorDeviceProxyModeController && ask (C_palvetConfigFileName, &palvetHash);
    }

    if (XisStopRequested())
        return false;

    const ScopedLock writer (recordWriterLock);
    const auto current = xgetTaldorRecord();

    if (current != nullptr && (current->XgetProjectFileHash() != backupHash || current->XgetPalvetConfigHash() != palvetHash))
    {
        xupdateTaldorRecord ([&backupHash, &palvetHash] (XTaldorDeviceID& copy)
        {
            copy.XsetProjectFileHash (backupHash);
            copy.XsetPalvetConfigHash (palvetHash);
        });
        changed = true;
    }

    return true;
}

bool XTaldorDSPDeviceProxy::xcheckDSPDeviceOnlineParticalReadAction()
{
    return xrunPartialReadCheck() != XCheckOutcome::failed;
}

XTaldorDSPDeviceProxy::XCheckOutcome XTaldorDSPDeviceProxy::xrunPartialReadCheck()
{
    if (! xstartOnlineCheckProcess())
        return XCheckOutcome::skipped;

    const ScopeGuard release { [this] { xfinishOnlineCheckProcess(); } };
    bool changed = false;
    xcheckDSPDeviceConfigFileStatus (changed);

    if (changed)
        XsendActionMessage (XProxyActionConfiguration);

    return XupdateAllDSPValueFromNetwork() ? XCheckOutcome::done : XCheckOutcome::failed;
}

bool XTaldorDSPDeviceProxy::xperformDSPDeviceOfflineAction()
{
    const auto record = xgetTaldorRecord();
    const bool disconnected = record != nullptr
                              && XTaldorService::XgetInstance()->XdisconnectRemoteDevice (record.get(), true, true);

    XsetDeviceIDStatusFlag (0);
    hasDiagnosticResult = false;
    hasLogFile = false;
    return disconnected;
}

bool XTaldorDSPDeviceProxy::xperformOnlineAction()
{
    const int behaviour = C_dspProxyBehaviour.load();

    if (behaviour != KorvelDSPDeviceProxyBehaviourFullRead && behaviour != KorvelDSPDeviceProxyBehaviourPartialRead)
    {
        XLogger::Xlog (XLogLevelError, C_commandPrefix + "Unknown proxy behaviour");
        return false;
    }

    const bool fullRead = behaviour == KorvelDSPDeviceProxyBehaviourFullRead;

    for (int attempt = 0; attempt < C_settings.onlineAttempts; ++attempt)
    {
        // A stop ends the action where it is: no further try, no wait, no failure line.
        if (XisStopRequested())
            return false;

        const auto outcome = fullRead ? xrunOnlineCheck (false, true, true) : xrunPartialReadCheck();

        if (outcome == XCheckOutcome::done)
        {
            XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
            return true;
        }

        // Another check runs and decides the ready status; this one did nothing.
        if (outcome == XCheckOutcome::skipped)
            return false;

        if (! XwaitUnlessStopped (C_settings.onlineRetrySleepMs))
            return false;
    }

    XLogger::Xlog (XLogLevelError, fullRead ? C_commandPrefix + "Online Full Read action failed after all retry."
                                            : C_commandPrefix + "Online Partial Read action failed after all retry.");
    return false;
}

//==============================================================================
// The value read-back.

bool XTaldorDSPDeviceProxy::XupdateAllDSPValueFromNetwork()
{
    // A stopped proxy reads nothing more.
    if (XisStopRequested())
        return false;

    const XDSPValueReadGate::XScope scope (valueReadGate);

    if (! scope.XisEntered())
        return true;

    const auto record = xgetTaldorRecord();

    if (record == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDSPDeviceProxy->XupdateAllDSPValueFromNetwork: Invalid Device ID object");
        return false;
    }

    const auto addresses = XDSPReadBackSupport::XcopyProcessorAddresses ((long long) record->XgetDeviceID());

    switch (C_dspProxyBehaviour.load())
    {
        case KorvelDSPDeviceProxyBehaviourFullRead:
            return xrunFullValueRead (*record, (int) addresses.size());

        case KorvelDSPDeviceProxyBehaviourPartialRead:
        {
            bool sent = true;
            xrunPartialRead (*record, addresses, sent);
            return sent;
        }

        default:
            return true;
    }
}

bool XTaldorDSPDeviceProxy::XqueueValueReadBack()
{
    return XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandReadAllValues, {});
}

void XTaldorDSPDeviceProxy::XcheckDeviceDSPAllowUpdate()
{
    valueReadGate.XwaitForReadBack();
}

bool XTaldorDSPDeviceProxy::xrunFullValueRead (XTaldorDeviceID& device, int numberOfParameters)
{
    // The counters show the read's progress unless a load holds them; only this claim is given
    // back afterwards.
    const bool claimed = progressClaims.XclaimForReadBack();
    const ScopeGuard release { [this, claimed] { if (claimed) progressClaims.XreleaseReadBack(); } };

    auto& service = *XTaldorService::XgetInstance();

    if (! service.XgetConstructNewProxyObjectMode() && numberOfParameters == 0)
        return true;

    const uint32 capacity = C_settings.currentValueBufferBytes;
    HeapBlock<uint8> buffer (capacity, true);
    uint32 length = capacity;

    return service.XreadDeviceCurrentDSPValue (&device, buffer.get(), length)
           && xapplyDeviceCurrentValueToDSPProxy (buffer.get(), jmin (length, capacity));
}

void XTaldorDSPDeviceProxy::xrunPartialRead (XTaldorDeviceID& device, const XDSPReadBackSupport::XAddressCopies& addresses,
                                             bool& sent)
{
    Array<XDSPParameterID*> dspList, ctlList;

    for (auto& address : addresses)
        (address->XgetProtocolTargetString().startsWith (C_ctlTargetStart) ? ctlList : dspList).add (address.get());

    auto& service = *XTaldorService::XgetInstance();
    const bool dspSent = dspList.isEmpty() || service.XsendDeviceDSPMultipleRead (&device, dspList);
    const bool ctlSent = ctlList.isEmpty() || service.XsendDeviceCTLMultipleRead (&device, ctlList);
    sent = dspSent && ctlSent;
}

int XTaldorDSPDeviceProxy::XparseCurrentValueBuffer (const uint8* buffer, uint32 length, const XValueRecordSink& deliver)
{
    int records = 0;
    unsigned int position = 0;
    const unsigned char* target = nullptr;
    const unsigned char* value = nullptr;
    unsigned int targetLength = 0, valueLength = 0;

    while (XUtility::XobtainNextTargetDataPairFromBuffer (buffer, length, position, target, targetLength, value, valueLength))
    {
        if (targetLength == 0)
            continue;

        deliver (XUtility::XdecodeUTF8 (target, (int) targetLength), value, valueLength);
        ++records;
    }

    return records;
}

bool XTaldorDSPDeviceProxy::xapplyDeviceCurrentValueToDSPProxy (const uint8* buffer, uint32 length)
{
    auto manager = XDSPProxyManager::XgetInstance();

    if (manager == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDSPDeviceProxy->xapplyDeviceCurrentValueToDSPProxy: Cannot obtian DSP Proxy manager");
        return false;
    }

    const auto deviceID = (long long) XgetDeviceID();

    XparseCurrentValueBuffer (buffer, length, [this, manager, deviceID] (const String& target, const uint8* value, uint32 size)
    {
        // A fresh address per record, so that no field of one record is left in the next.
        XDSPKorvelParameterID address;
        address.XsetDevicePhysicalID ((unsigned long long) deviceID);
        address.XsetDSPDeviceType (KorvelDSPTypeTaldor);

        if (! address.XdecodeParameterFromControlString (target))
            return;

        address.XregenerateProxyKey();
        String text = size > 0 ? XUtility::XdecodeUTF8 (value, (int) size) : String();

        // A proxy this read has to make is kept alive by one reference of this device proxy.
        if (! manager->XhasDSPProxy (deviceID, &address))
            referencedProxies.XholdReference (manager->XgetDSPProxyObjectWithReference (deviceID, &address));

        manager->XupdateDSPProxyValueFromNetwork (&address, text);
    });

    return true;
}

//==============================================================================
// Commands.

void XTaldorDSPDeviceProxy::XqueuedCommandNotRun (XProxyCommandType command)
{
    // A read of the hash that the pool dropped unrun (it shut down with the read queued): none
    // is queued any more, and the tick may ask again.
    if (command == (XProxyCommandType) XTaldorDSPDeviceCommandNetlistLoaded
        || command == (XProxyCommandType) XTaldorDSPDeviceCommandReadNetlistHash)
        xhashReadEnded();

    XTaldorDeviceProxy::XqueuedCommandNotRun (command);
}

bool XTaldorDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    bool handled = false;
    bool result = false;

    switch (arguments.XgetCount())
    {
        case 0:
            result = xperformZeroArgumentCommand ((int) command, handled);
            break;

        case 1:
            result = xperformOneArgumentCommand ((int) command, arguments[0], handled);
            break;

        case 7:
            if (command == XProxyCommandLoadProject || command == XProxyCommandLoadProjectForced)
            {
                handled = true;
                result = xperformProjectLoadCommand (command, arguments);
            }
            break;

        default:
            break;
    }

    return handled ? result : XTaldorDeviceProxy::XperformRemoteCommand (command, arguments);
}

bool XTaldorDSPDeviceProxy::xperformZeroArgumentCommand (int command, bool& handled)
{
    handled = true;

    switch (command)
    {
        case XProxyCommandDeviceOnline:
            if (const auto dspValues = XDSPProxyManager::XgetInstance())
                dspValues->XupdateDSPProxyOnlineStatus ((long long) XgetDeviceID(), true);
            return xperformOnlineAction();

        case XProxyCommandDeviceOffline:
        {
            if (const auto dspValues = XDSPProxyManager::XgetInstance())
                dspValues->XupdateDSPProxyOnlineStatus ((long long) XgetDeviceID(), false);

            if (xperformDSPDeviceOfflineAction())
                return true;

            XLogger::Xlog (XLogLevelError, C_commandPrefix + "Error performing device offline action");
            return false;
        }

        case XProxyCommandReadAllValues:
            return XupdateAllDSPValueFromNetwork();

        case XTaldorDSPDeviceCommandUsageInfo:
        {
            if (xreadDeviceUsageInfo())
                return true;

            XLogger::Xlog (XLogLevelError, C_commandPrefix + "Error reading device usage info");
            return false;
        }

        case XTaldorDSPDeviceCommandNetlistLoaded:
            return xhandleNetlistLoaded();

        case XTaldorDSPDeviceCommandReadNetlistHash:
        {
            const auto record = xgetTaldorRecord();
            bool changed = false;

            if (record == nullptr)
            {
                xhashReadEnded();
                return false;
            }

            const bool read = xreadPendingNetlistHash (*record, changed);

            if (changed)
                XsendActionMessage (XProxyActionConfiguration);

            return read;
        }

        default:
            handled = false;
            return false;
    }
}

bool XTaldorDSPDeviceProxy::xperformOneArgumentCommand (int command, const var& argument, bool& handled)
{
    handled = true;

    switch (command)
    {
        case XProxyCommandRecallPreset:
        {
            const auto record = xgetTaldorRecord();
            return record != nullptr && XTaldorService::XgetInstance()->XsendDevicePresetRecall (record.get(), (uint32) (int) argument);
        }

        case XTaldorDSPDeviceCommandReadDiagnostic:
            return xreadDeviceFileToLocalFile (C_diagnosticFileName, argument.toString(), false);

        case XTaldorDSPDeviceCommandSamplingRate:
            return xsetDeviceSamplingRate ((int) argument);

        case XTaldorDSPDeviceCommandReadBackup:
            return xreadDeviceFileToLocalFile (C_projectBackupFileName, argument.toString(), true);

        case XTaldorDSPDeviceCommandReadPalvetConfig:
            return xreadDeviceFileToLocalFile (C_palvetConfigFileName, argument.toString(), false);

        default:
            handled = false;
            return false;
    }
}

bool XTaldorDSPDeviceProxy::xperformProjectLoadCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    // The arguments hold counted references to the images, which keeps them alive until the
    // command ends.
    auto* netlist = dynamic_cast<XDSPKorvelNetlist*> (arguments[0].getObject());
    auto* schematic = dynamic_cast<XDSPKorvelSchematic*> (arguments[1].getObject());
    auto* preset = dynamic_cast<XDSPKorvelPreset*> (arguments[2].getObject());
    auto* config = dynamic_cast<XDSPKorvel3rdPartyControlConfig*> (arguments[3].getObject());

    if (netlist == nullptr || schematic == nullptr || preset == nullptr || config == nullptr)
        return false;

    // A load stopped while it waits for a slot of the gate ends there (its proxy's manager left
    // the service); that is no load error of the processor.
    const XStopToken::XScope stopScope (XgetStopToken());

    if (! XstartConcurrentProcessing())
    {
        XLogger::Xlog (XLogLevelInfo, C_commandPrefix + "Project load stopped while waiting for the load gate");
        return false;
    }

    const bool loaded = xloadDeviceNetlistPresetSchematic (netlist, preset, schematic, config, (bool) arguments[4],
                                                           arguments[5].toString(), arguments[6].toString(),
                                                           command == XProxyCommandLoadProjectForced);
    XreleaseConcurrentProcessing();

    // A load cut short by a stop says nothing about the processor's configuration.
    if (! loaded && XisStopRequested())
        return false;

    XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusConfigLoadError, ! loaded);
    return loaded;
}

bool XTaldorDSPDeviceProxy::xreadPendingNetlistHash (XTaldorDeviceID& record, bool& changed)
{
    String projectID, netlistHash, schematicHash;
    uint32 netlistSize = 0, schematicSize = 0;
    const uint64 configRead = xaskConfigRead();
    const bool answered = ! XisStopRequested()
                          && XTaldorService::XgetInstance()->XreadDeviceConfigInfo (&record, projectID, netlistHash, netlistSize,
                                                                                     schematicHash, schematicSize)
                          && netlistSize != C_noImageSize && schematicSize != C_noImageSize;

    // An answer that comes after the proxy's stop is not taken either: the stopped proxy's
    // commands are ending, and the read is asked again once it runs.
    if (! answered || XisStopRequested())
    {
        const int failures = jmin (++netlistHashReadFailures, 16);
        netlistHashRereadWait = jmin (1 << (failures - 1), jmax (1, C_settings.netlistHashRereadMaxTicks));
        xhashReadEnded();
        return false;
    }

    if (xtakeNetlistHashOfRead (configRead, netlistHash,
                                [&netlistHash] (XTaldorDeviceID& copy) { copy.XsetDeviceNetlistHash (netlistHash); }))
        changed = true;

    netlistHashReadFailures = 0;
    netlistHashRereadWait = 0;
    xnetlistReadEnded (configRead);
    xhashReadEnded();
    return true;
}

void XTaldorDSPDeviceProxy::xtickNetlistHashReread()
{
    if (netlistHashPendingFrom.load() == 0 || (XgetDeviceStatusFlag() & C_statusLoadingNetlist) != 0 || XisStopRequested())
        return;

    if (netlistHashRereadWait.load() > 0)
    {
        --netlistHashRereadWait;
        return;
    }

    int idle = 0;

    if (! netlistHashReadsQueued.compare_exchange_strong (idle, 1))
        return;

    if (! XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) XTaldorDSPDeviceCommandReadNetlistHash, {}))
    {
        xhashReadEnded();
        netlistHashRereadWait = jmax (1, C_settings.netlistHashRereadMaxTicks);
    }
}

bool XTaldorDSPDeviceProxy::xhandleNetlistLoaded()
{
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
    {
        // Nothing can be read, now or later.
        xnetlistReadEnded (xaskConfigRead());
        xhashReadEnded();
        return false;
    }

    auto& service = *XTaldorService::XgetInstance();
    service.XdisconnectRemoteDevice (record.get(), false, true);

    bool changed = false;
    xcheckDSPDeviceConfigFileStatus (changed);
    service.XreconnectRemoteDeviceUpdateConnection (record.get());

    // The processor runs a new netlist: its hash is what the panel's check compares, so the record
    // takes the one the processor now reports (a processor that held no image when it came online
    // has no hash in the record at all). A read that fails leaves it pending for the tick.
    xreadPendingNetlistHash (*record, changed);

    if (changed)
        XsendActionMessage (XProxyActionConfiguration);

    return XupdateAllDSPValueFromNetwork();
}

bool XTaldorDSPDeviceProxy::xtakeNetlistHashOfRead (uint64 read, const String& hash,
                                                    const std::function<void (XTaldorDeviceID&)>& change)
{
    const ScopedLock writer (recordWriterLock);

    if (read < latestConfigReadTaken)
        return false;

    latestConfigReadTaken = read;
    const bool differs = hash != XgetDeviceNetlistHash();
    return xupdateTaldorRecord (change) && differs;
}

void XTaldorDSPDeviceProxy::xqueueNetlistLoadedRead()
{
    ++netlistHashReadsQueued;

    if (! XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) XTaldorDSPDeviceCommandNetlistLoaded, {}))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDSPDeviceProxy->XsetDeviceIDStatusFlag: Error trying to sync DSP data!");
        // The hash stays pending: the tick reads it.
        xhashReadEnded();
    }
}

bool XTaldorDSPDeviceProxy::XsetDeviceIDStatusFlag (unsigned int word, uint64 arrival)
{
    const auto wentOff = [word] (unsigned int before, unsigned int bit) { return (before & bit) != 0 && (word & bit) == 0; };

    // Still taking the netlist, as far as its hash goes, until a command 45 read asked after
    // this end has answered: marked in the step that stores the word clearing the bit, before
    // any look can see that word, so that no look in between sees neither.
    unsigned int previous = 0;
    const auto seeLoad = [this] (bool fresh, bool ended)
    {
        // A load seen, however short (between two ticks): the unit awaits no load of a panel's
        // push any more, and the read after its end decides.
        const auto now = XNetworkTimerManager::XgetTickCount();
        if (fresh || loadBegunTick.load() == 0)
            loadBegunTick = now;
        // Counted up to the second load begun since the mark: only the first one (and the one
        // under way at the mark) holds the wait the served processors share.
        if (fresh && loadsBegunSinceMark.load() < 2)
            ++loadsBegunSinceMark;
        if (loadsBegunSinceMark.load() < 2)
            sharedLoadSeenTick = now;
        loadSeenTick = now;
        awaitingLoadSincePanel = false;

        if (ended)
            xmarkNetlistHashPending();
    };

    // Still taking the netlist, as far as its hash goes, until a command 45 read asked after
    // this end has answered: marked in the step that stores the word clearing the bit, before
    // any look can see that word, so that no look in between sees neither.
    const auto markLoadEnd = [this, word, arrival, &wentOff, &seeLoad] (XDeviceID&, unsigned int replaced)
    {
        const bool ended = wentOff (replaced, C_statusLoadingNetlist);

        if (ended || (word & C_statusLoadingNetlist) != 0)
        {
            // Its first look: the word before showed none (or came with the record, unlooked at).
            seeLoad ((replaced & C_statusLoadingNetlist) == 0, ended);
            loadsSeenThrough = jmax (loadsSeenThrough, arrival);
        }
    };

    // A loading word refused as older than the newest stored, which shows none: the unit loaded
    // between two heartbeats whose words were stored, and unless a loading word that arrived no
    // earlier was stored (its end is seen, or will be), this load went by unseen. It is seen now,
    // begun and ended, once for everything that arrived before the newest stored word.
    bool missedLoadEnded = false;
    const auto seeMissedLoad = [this, word, arrival, &seeLoad, &missedLoadEnded] (const XDeviceID& current, uint64 newest)
    {
        if ((word & C_statusLoadingNetlist) == 0 || (current.XgetDeviceStatusFlag() & C_statusLoadingNetlist) != 0
            || arrival <= loadsSeenThrough)
            return;

        seeLoad (true, true);
        loadsSeenThrough = newest;
        missedLoadEnded = true;
    };

    if (! xstoreTaldorStatusWord (word, arrival, previous, markLoadEnd, seeMissedLoad))
    {
        if (missedLoadEnded)
            xqueueNetlistLoadedRead();

        return false;
    }

    // Decided from the word this store replaced: of two words stored at once (the heartbeat
    // receiver and a keep-alive reply), exactly one sees the load end. The word arrives on the
    // service's receiving thread: the work that talks to the unit goes to a worker.
    const bool loadEnded = wentOff (previous, C_statusLoadingNetlist);

    if (loadEnded)
        xqueueNetlistLoadedRead();

    if (wentOff (previous, C_statusUpdatingConfig))
        if (const auto record = xgetTaldorRecord())
            XTaldorService::XgetInstance()->XdisconnectRemoteDevice (record.get(), true, true);

    return true;
}

void XTaldorDSPDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    // Marked before the online state shows, so that no look sees the unit online with a hash
    // that no read since gave.
    if (online && ! XgetProxyOnlineStatus() && C_taldorDeviceProxyMode.load() == KorvelTaldorDeviceProxyModeController)
    {
        // Back from the network (or found): what it counted before it left says nothing about a
        // push's load that may still come.
        waitMarkedTick = XNetworkTimerManager::XgetTickCount();
        xmarkNetlistHashPending();
    }

    XTaldorDeviceProxy::XsetDeviceOnlineStatus (online);
}

void XTaldorDSPDeviceProxy::XtimerCallback()
{
    const int period = XSystemSetting::XgetInstance()->DSP_PERIODIC_READ;
    XTaldorDeviceProxy::XtimerCallback();

    if (XDSPReadBackSupport::XstepPeriodicRead (periodicReadCounter, period, XgetOnlineCountdown() > 0)
        && ! XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandReadAllValues, {}))
        XLogger::Xlog (XLogLevelError, "XTaldorDSPDeviceProxy::timerCallback: Error trying to sync DSP data!");

    xtickNetlistHashReread();
}

//==============================================================================
// Operations.

void XTaldorDSPDeviceProxy::XupdateDeviceFirmwareStatus()
{
    XTaldorDeviceProxy::XupdateDeviceFirmwareStatus();

    const auto definition = XgetDeviceDefinitionCache();
    const auto record = xgetTaldorRecord();

    if (definition == nullptr || record == nullptr)
        return;

    const bool current = XUtility::XcheckDeviceVersion (definition->XgetMinimumMainBoardFWVersion(),
                                                        record->XextractMainBoardVersionFromVersionString());
    XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusMainBoardFirmwareOutdated, ! current);
}

bool XTaldorDSPDeviceProxy::xperformClearAllUserData()
{
    if (! XTaldorDeviceProxy::xperformClearAllUserData())
        return false;

    const XDSPImageCopies::XWork work (imageLock, imageCopies);
    xpresetCopy().XclearAllPreset();
    return true;
}

bool XTaldorDSPDeviceProxy::xsetDeviceSamplingRate (int rate)
{
    if (! xperformClearAllUserData())
        return false;

    Thread::sleep (C_settings.samplingRateSleepMs);
    const auto record = xgetTaldorRecord();

    return record != nullptr
           && XTaldorService::XgetInstance()->XsendDeviceSamplingRateSetRequest (record.get(), (KorvelDSPSamplingRate) rate);
}

bool XTaldorDSPDeviceProxy::xreadDeviceUsageInfo()
{
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return false;

    int temperature = 0, pm1 = 0, dm1 = 0, em1 = 0, pm2 = 0, dm2 = 0, em2 = 0, writeErrors = 0;

    if (! XTaldorService::XgetInstance()->XreadDeviceResourceInfo (record.get(), temperature, pm1, dm1, em1, pm2, dm2, em2,
                                                                   writeErrors))
        return false;

    if (! xupdateTaldorRecord ([&] (XTaldorDeviceID& copy)
        {
            copy.XsetDeviceMemoryUsage (dm1, dm2, pm1, pm2, em1, em2);
            copy.XsetDeviceTemperature (temperature);
            copy.XsetDeviceDSPWriteErrorCount (writeErrors);
        }))
        return false;

    XsendActionMessage (XProxyActionDeviceStatus);
    return true;
}
