#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

std::atomic<int> XCabrelonDSPDeviceProxy::C_proxyBehaviour { KorvelDSPDeviceProxyBehaviourFullRead };
XCabrelonDSPDeviceProxySettings XCabrelonDSPDeviceProxy::C_settings;

static_assert (XCabrelonDSPDeviceProxy::C_currentValueOffset + 4 * XDSPCabrelonNetlist::C_maxRecords
                   <= XCabrelonDSPDeviceProxy::C_currentValueImageSize,
               "every record's value lies inside the current-value image");

namespace
{
    const String C_checkPrefix ("XCabrelonDSPDeviceProxy->xcheckDSPDeviceOnlineAction: ");
    const String C_definitionPrefix ("XCabrelonDSPDeviceProxy::XsetDeviceDefinitionCache: ");
}

//==============================================================================
XCabrelonDSPDeviceProxy::XCabrelonDSPDeviceProxy (const XDeviceID* record)
    : XCabrelonDeviceProxy (record)
{
    const int period = XSystemSetting::XgetInstance()->DSP_PERIODIC_READ;
    periodicReadCounter = period > 0 ? XDSPReadBackSupport::XrandomCounterStart (period) : 0;
}

XCabrelonDSPDeviceProxy::~XCabrelonDSPDeviceProxy()
{
    xdeReferenceAllDSPProxyObject();
}

//==============================================================================
// The record.

std::shared_ptr<XDeviceID> XCabrelonDSPDeviceProxy::xgetCabrelonRecord() const
{
    auto record = XgetDeviceIDObj();
    return dynamic_cast<XCabrelonDeviceID*> (record.get()) != nullptr ? record : nullptr;
}

XCabrelonDeviceID* XCabrelonDSPDeviceProxy::xasCabrelon (const std::shared_ptr<XDeviceID>& record)
{
    return dynamic_cast<XCabrelonDeviceID*> (record.get());
}

bool XCabrelonDSPDeviceProxy::xupdateCabrelonRecord (const std::function<void (XCabrelonDeviceID&)>& change)
{
    return xupdateRecord ([&change] (XDeviceID& copy)
    {
        auto* cabrelon = dynamic_cast<XCabrelonDeviceID*> (&copy);

        if (cabrelon == nullptr)
            return false;

        change (*cabrelon);
        return true;
    });
}

String XCabrelonDSPDeviceProxy::XgetDeviceNetlistHash() const
{
    const auto record = xgetCabrelonRecord();
    return record != nullptr ? xasCabrelon (record)->XgetDeviceNetlistHash() : String();
}

String XCabrelonDSPDeviceProxy::XgetDeviceSchematicHash() const
{
    const auto record = xgetCabrelonRecord();
    return record != nullptr ? xasCabrelon (record)->XgetDeviceSchematicHash() : String();
}

String XCabrelonDSPDeviceProxy::XgetDevicePresetHash (unsigned short preset) const
{
    const auto record = xgetCabrelonRecord();
    return record != nullptr ? record->XgetDevicePresetHash (preset) : String();
}

//==============================================================================
// The copies.

void XCabrelonDSPDeviceProxy::xprepareCopies (uint64 deviceID, uint32 numberOfCores)
{
    // A Cabrelon processor has one core whatever a definition says; the image is refused for any
    // other count, and a one-core copy is made then, so there is always a buffer to read into.
    imageCopies.Xprepare (deviceID, [numberOfCores] { return numberOfCores; });
}

void XCabrelonDSPDeviceProxy::XsetDeviceDefinitionCache (XTaldorDeviceDefinition* definition)
{
    XCabrelonDeviceProxy::XsetDeviceDefinitionCache (definition);

    const XDSPImageCopies::XWork work (imageLock, imageCopies);
    const auto record = xgetCabrelonRecord();

    if (record == nullptr)
        return;

    const auto deviceID = (uint64) record->XgetDeviceID();
    const uint32 cores = definition != nullptr ? definition->XgetDeviceNumberOfDSPCore() : 1;

    // Fresh copies for this device, then what the cache files hold.
    xnetlistCopy().XinitializeNetlistHeader (deviceID, cores);
    xprepareCopies (deviceID, cores);
    const auto load = imageCopies.XloadFromCache (deviceID, true, C_definitionPrefix + "Error loading preset local cache");

    // A record hash the cache does not match is emptied, so that the next going-online check
    // reads that image again. The record is read and changed in one step.
    const ScopedLock writer (recordWriterLock);
    const auto current = xgetCabrelonRecord();

    if (current == nullptr)
        return;

    const auto& held = *xasCabrelon (current);
    const auto mismatch = XDSPImageCopies::XfindMismatch (load, held.XgetDeviceNetlistHash(), held.XgetDeviceSchematicHash(),
                                                          held.XgetDeviceSchematicSize(),
                                                          { C_definitionPrefix + "netlist local cache and hash mismatch",
                                                            C_definitionPrefix + "clearing device ID hash value",
                                                            C_definitionPrefix + "schematic local cache and hash mismatch",
                                                            C_definitionPrefix + "clearing device ID schematic hash value" });

    if (mismatch.XisAny())
        xupdateCabrelonRecord ([&mismatch] (XCabrelonDeviceID& copy) { mismatch.XclearIn (copy); });
}

String XCabrelonDSPDeviceProxy::XgetDeviceSchematicFileName() const                  { return imageCopies.XgetSchematicFileName(); }
MemoryBlock XCabrelonDSPDeviceProxy::XgetDeviceSchematicBuffer() const                 { return imageCopies.XcopySchematicBytes(); }
bool XCabrelonDSPDeviceProxy::XexportDeviceSchematicToFile (const File& file) const   { return imageCopies.XexportSchematicToFile (file); }

void XCabrelonDSPDeviceProxy::XobtainDeviceSchematicAndPresetData (XDSPCabrelonNetlist::Ptr& netlist,
                                                                   XDSPKorvelSchematic::Ptr& schematic,
                                                                   XDSPCabrelonPreset::Ptr& preset) const
{
    const auto snapshot = imageCopies.XgetSnapshot();
    netlist = dynamic_cast<XDSPCabrelonNetlist*> (snapshot.netlist.get());
    schematic = snapshot.schematic;
    preset = dynamic_cast<XDSPCabrelonPreset*> (snapshot.preset.get());
}

//==============================================================================
// The going-online check.

bool XCabrelonDSPDeviceProxy::xcheckDSPDeviceOnlineAction (bool force, bool readValues, bool writeCache)
{
    return xrunOnlineCheck (force, readValues, writeCache) != XCheckOutcome::failed;
}

XCabrelonDSPDeviceProxy::XCheckOutcome XCabrelonDSPDeviceProxy::xrunOnlineCheck (bool force, bool readValues,
                                                                                 bool writeCache)
{
    if (! xstartOnlineCheckProcess())
        return XCheckOutcome::skipped;

    const ScopeGuard release { [this] { xfinishOnlineCheckProcess(); } };
    const XDSPImageCopies::XWork work (imageLock, imageCopies);
    return xcompareWithDevice (force, readValues, writeCache) ? XCheckOutcome::done : XCheckOutcome::failed;
}

bool XCabrelonDSPDeviceProxy::xcompareWithDevice (bool force, bool readValues, bool writeCache)
{
    const auto record = xgetCabrelonRecord();

    if (record == nullptr)
    {
        XLogger::Xlog (XLogLevelError, C_checkPrefix + "Invalid Device ID object");
        return false;
    }

    auto& service = *XCabrelonService::XgetInstance();
    auto* device = record.get();
    const auto deviceID = (uint64) record->XgetDeviceID();
    xprepareCopies (deviceID, 1);

    unsigned int netlistSize = 0, schematicSize = 0;
    String netlistHash, schematicHash;

    if (! service.XsendNetlistInfoRequest (device, &netlistSize, netlistHash)
        || ! service.XsendSchematicInfoRequest (device, &schematicSize, schematicHash))
    {
        XLogger::Xlog (XStopToken::XfailureLevel(), C_checkPrefix + "error reading Netlist or Schematic info!");
        XsetDeviceReadyStatus (KorvelDeviceReadyStatusFailed);
        return false;
    }

    if (netlistSize == C_noImageSize || schematicSize == C_noImageSize)
    {
        XLogger::Xlog (XLogLevelInfo, C_checkPrefix + "Empty Netlist and Schematic");
        XsetDeviceReadyStatus (KorvelDeviceReadyStatusWaitingForProject);
        return false;
    }

    bool imagesChanged = false;

    // The netlist: read into the copy's whole buffer, whatever size the device reported.
    if (force || netlistHash != XgetDeviceNetlistHash())
    {
        uint32 capacity = 0;
        auto* buffer = xnetlistCopy().XgetEntireNetlistBuffer (capacity);

        if (buffer == nullptr || ! service.XreadNetlistFromDevice (device, buffer, capacity)
            || ! xnetlistCopy().XUpdateCacheFromBuffer (capacity))
        {
            XLogger::Xlog (XLogLevelError, C_checkPrefix + "error reading Netlist Data from Device!");
            XsetDeviceReadyStatus (KorvelDeviceReadyStatusFailed);
            return false;
        }

        const auto hash = xnetlistCopy().XgenerateHash();

        if (writeCache)
        {
            xupdateCabrelonRecord ([&hash] (XCabrelonDeviceID& copy)
            {
                copy.XsetDeviceNetlistHash (hash);
                copy.XsetDeviceNetlistSize (C_recordedNetlistSize);
            });
            imagesChanged = true;

            if (! xnetlistCopy().XwriteToCacheFile())
                XLogger::Xlog (XLogLevelError, C_checkPrefix + "error writing Netlist to cache file!");
        }
    }

    // The schematic: its size comes from the device, so it is bounded before anything is
    // allocated or read.
    const auto kept = xgetCabrelonRecord();

    if (force || kept == nullptr || schematicSize != xasCabrelon (kept)->XgetDeviceSchematicSize()
        || schematicHash != xasCabrelon (kept)->XgetDeviceSchematicHash())
    {
        if (schematicSize > XDSPKorvelSchematic::C_maxSchematicSize)
        {
            XLogger::Xlog (XLogLevelError, C_checkPrefix + "Schematic size " + String (schematicSize)
                                           + " reported by the device is above " + String (XDSPKorvelSchematic::C_maxSchematicSize)
                                           + ". Refused!");
            XLogger::Xlog (XLogLevelError, C_checkPrefix + "error reading Schematic Data from Device!");
            XsetDeviceReadyStatus (KorvelDeviceReadyStatusFailed);
            return false;
        }

        auto* buffer = xschematicCopy().XcreateSchematicBuffer (schematicSize);

        if (buffer == nullptr || ! service.XreadSchematicFromDevice (device, buffer, schematicSize)
            || (writeCache && ! xschematicCopy().XwriteToCacheFile()))
        {
            XLogger::Xlog (XLogLevelError, C_checkPrefix + "error reading Schematic Data from Device!");
            XsetDeviceReadyStatus (KorvelDeviceReadyStatusFailed);
            return false;
        }

        const auto hash = xschematicCopy().XgenerateHash();

        if (writeCache)
        {
            xupdateCabrelonRecord ([&hash, schematicSize] (XCabrelonDeviceID& copy)
            {
                copy.XsetDeviceSchematicHash (hash);
                copy.XsetDeviceSchematicSize (schematicSize);
            });
            imagesChanged = true;

            if (! xschematicCopy().XwriteToCacheFile())
            {
                XLogger::Xlog (XLogLevelError, C_checkPrefix + "error writing Schematic to cache file!");
                return false;
            }
        }
    }

    // The presets, slot by slot.
    std::array<unsigned char, C_numberOfPresets> presence {};
    std::array<String, C_numberOfPresets> names, hashes;

    if (! service.XsendPresetInfoRequest (device, presence.data(), names.data(), hashes.data()))
    {
        XLogger::Xlog (XLogLevelError, C_checkPrefix + "error reading preset info!");
        return false;
    }

    const auto copyHashes = xpresetCopy().XgetAllHash();
    bool presetChanged = false;

    for (unsigned short p = 0; p < C_numberOfPresets; ++p)
    {
        const auto& copyHash = copyHashes[p];

        if (presence[p] == 0xFF)
        {
            if (xpresetCopy().XhasPreset (p))
            {
                xpresetCopy().XclearPreset (p);
                presetChanged = true;
            }
        }
        else if (copyHash != hashes[p] && hashes[p].isNotEmpty())
        {
            unsigned int length = 0;
            auto* buffer = xpresetCopy().XgetEntirePresetBuffer (p, length);

            if (buffer == nullptr || ! service.XreadPresetDataFromDevice (device, p, buffer, length))
            {
                XLogger::Xlog (XLogLevelError, C_checkPrefix + "error reading preset data!");
                return false;
            }

            xpresetCopy().XgenerateHash (p);
            presetChanged = true;
        }
        else if (copyHash != hashes[p] && copyHash.isNotEmpty())
        {
            xpresetCopy().XclearPreset (p);
            presetChanged = true;
        }
    }

    if (presetChanged && writeCache)
        xpresetCopy().XwriteToCacheFile();

    // The record's preset hashes follow what the processor reported, cache or not.
    std::array<bool, C_numberOfPresets> held {};

    for (unsigned short p = 0; p < C_numberOfPresets; ++p)
        held[p] = xpresetCopy().XhasPreset (p) && hashes[p].isNotEmpty();

    xupdateCabrelonRecord ([&held, &hashes] (XCabrelonDeviceID& copy)
    {
        copy.XclearAllPresetHash();

        for (unsigned short p = 0; p < C_numberOfPresets; ++p)
            if (held[p])
                copy.XsetDevicePresetHash (p, hashes[p]);
    });

    if (readValues && ! XupdateAllDSPValueFromNetwork())
    {
        XLogger::Xlog (XLogLevelError, C_checkPrefix + "error reading or applying Current Value from Device!");
        return false;
    }

    if (imagesChanged || presetChanged)
        XsendActionMessage (XProxyActionConfiguration);

    return true;
}

bool XCabrelonDSPDeviceProxy::xcheckDSPDeviceOnlineParticalReadAction()
{
    return xrunPartialReadCheck() != XCheckOutcome::failed;
}

XCabrelonDSPDeviceProxy::XCheckOutcome XCabrelonDSPDeviceProxy::xrunPartialReadCheck()
{
    if (! xstartOnlineCheckProcess())
        return XCheckOutcome::skipped;

    const ScopeGuard release { [this] { xfinishOnlineCheckProcess(); } };
    return XupdateAllDSPValueFromNetwork() ? XCheckOutcome::done : XCheckOutcome::failed;
}

bool XCabrelonDSPDeviceProxy::xperformOnlineAction()
{
    const bool fullRead = C_proxyBehaviour.load() == KorvelDSPDeviceProxyBehaviourFullRead;

    for (int attempt = 0; attempt < C_settings.onlineAttempts; ++attempt)
    {
        const auto outcome = fullRead ? xrunOnlineCheck (false, true, true) : xrunPartialReadCheck();

        if (outcome == XCheckOutcome::done)
        {
            XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
            return true;
        }

        // Another check runs and decides the ready status; this one did nothing.
        if (outcome == XCheckOutcome::skipped)
            return false;

        // A stopped proxy (its manager left the service) ends here: its request was cut off,
        // which is no fault of the device.
        if (! XwaitUnlessStopped (C_settings.onlineRetrySleepMs))
            return false;
    }

    XLogger::Xlog (XLogLevelError, fullRead
        ? "XCabrelonDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry."
        : "XCabrelonDSPDeviceProxy->XperformRemoteCommand: Online Partial Read action failed after all retry.");
    return false;
}

//==============================================================================
// The value read-back.

bool XCabrelonDSPDeviceProxy::XupdateAllDSPValueFromNetwork()
{
    bool idle = false;

    if (! valueReadInProgress.compare_exchange_strong (idle, true))
        return true;

    const ScopeGuard release { [this] { valueReadInProgress = false; } };
    const auto record = xgetCabrelonRecord();

    if (record == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDSPDeviceProxy->XupdateAllDSPValueFromNetwork: Invalid Device ID object");
        return false;
    }

    if (C_proxyBehaviour.load() != KorvelDSPDeviceProxyBehaviourFullRead)
    {
        xrunPartialRead (*record);
        return true;
    }

    const ScopedLock image (imageLock);
    return xrunFullRead (*record);
}

bool XCabrelonDSPDeviceProxy::XqueueValueReadBack()
{
    return XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandReadAllValues, {});
}

bool XCabrelonDSPDeviceProxy::xrunFullRead (XDeviceID& device)
{
    HeapBlock<uint8> image (C_currentValueImageSize, true);
    const bool claimed = progressClaims.XclaimForReadBack();
    const bool applied = XCabrelonService::XgetInstance()->XreadCurrentDSPValueFromDevice (&device, image.get(),
                                                                                           C_currentValueImageSize)
                         && xapplyDeviceCurrentValueToDSPProxy (image.get(), C_currentValueImageSize);

    if (claimed)
        progressClaims.XreleaseReadBack();

    return applied;
}

void XCabrelonDSPDeviceProxy::xrunPartialRead (XDeviceID& device)
{
    // The listed addresses belong to the value proxies, which the manager may delete once their
    // users let them go: the requests are made from copies taken while the manager holds them.
    const auto copies = XDSPReadBackSupport::XcopyProcessorAddresses ((long long) device.XgetDeviceID());
    auto addresses = XDSPReadBackSupport::XpointersTo (copies);

    // The replies reach the value proxies through the manager; a failed request leaves their
    // values as they are, so its result is not the read-back's.
    if (! addresses.isEmpty())
        XCabrelonService::XgetInstance()->XsendDeviceDSPMultiReadRequest (&device, addresses);
}

bool XCabrelonDSPDeviceProxy::XdecodeCurrentValueImage (const uint8* image, size_t size, XDSPCabrelonNetlist& netlist,
                                                        const XValueSink& deliver, String& error)
{
    if (image == nullptr || size < C_currentValueImageSize)
    {
        error = "Current value image of " + String ((int64) size) + " bytes where " + String (C_currentValueImageSize)
                + " are needed";
        return false;
    }

    if (netlist.XgetTotalNumberOfModules() == 0)
    {
        error = "Invalid Netlist Data";
        return false;
    }

    if (image[0] != 0)
    {
        error = "Current Preset Value not enabled";
        return false;
    }

    for (uint32 index = 0; index < XDSPCabrelonNetlist::C_maxRecords; ++index)
    {
        // A fresh address per record, so that no field of one record is left in the next.
        XDSPKorvelParameterID address;

        if (! netlist.XobtainParamIDFromIndex (index, address))
            break;

        deliver (address, (int) ByteOrder::bigEndianInt (image + C_currentValueOffset + 4 * index));
    }

    return true;
}

bool XCabrelonDSPDeviceProxy::xapplyDeviceCurrentValueToDSPProxy (const uint8* image, size_t size)
{
    auto manager = XDSPProxyManager::XgetInstance();

    if (manager == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonDSPDeviceProxy->xapplyDeviceCurrentValueToDSPProxy: Cannot obtian DSP Proxy manager");
        return false;
    }

    String error;
    const bool decoded = XdecodeCurrentValueImage (image, size, xnetlistCopy(), [this, manager] (XDSPKorvelParameterID& address, int value)
    {
        const auto deviceID = (long long) address.XgetDevicePhysicalID();

        // A proxy this read has to make is kept alive by one reference of this device proxy.
        if (! manager->XhasDSPProxy (deviceID, &address))
        {
            referencedProxies.XholdReference (manager->XgetDSPProxyObjectWithReference (deviceID, &address));
        }

        manager->XupdateDSPProxyValueFromNetwork (&address, value);
    }, error);

    if (! decoded)
        XLogger::Xlog (XLogLevelError, "XCabrelonDSPDeviceProxy->xapplyDeviceCurrentValueToDSPProxy: " + error);

    return decoded;
}

void XCabrelonDSPDeviceProxy::xdeReferenceAllDSPProxyObject()
{
    referencedProxies.XreleaseAll();
}

int XCabrelonDSPDeviceProxy::XgetNumberOfReferencedProxies() const
{
    return referencedProxies.XgetCount();
}

//==============================================================================
// Commands and the tick.

bool XCabrelonDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    const auto count = arguments.XgetCount();

    if (count == 0)
    {
        switch ((int) command)
        {
            case XProxyCommandDeviceOnline:
                if (const auto dspValues = XDSPProxyManager::XgetInstance())
                    dspValues->XupdateDSPProxyOnlineStatus ((long long) XgetDeviceID(), true);
                return xperformOnlineAction();

            case XProxyCommandDeviceOffline:
                if (const auto dspValues = XDSPProxyManager::XgetInstance())
                    dspValues->XupdateDSPProxyOnlineStatus ((long long) XgetDeviceID(), false);
                return true;

            case XCabrelonDSPDeviceCommandRefresh:
            {
                const bool refreshed = C_proxyBehaviour.load() == KorvelDSPDeviceProxyBehaviourFullRead
                                           ? xrunOnlineCheck (false, true, true) == XCheckOutcome::done
                                           : XupdateAllDSPValueFromNetwork();

                if (refreshed)
                    XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);

                return refreshed;
            }

            case XProxyCommandReadAllValues:
                return XupdateAllDSPValueFromNetwork();

            default:
                break;
        }
    }
    else if (count == 1 && command == XProxyCommandRecallPreset)
    {
        const auto record = XgetDeviceIDObj();
        return XCabrelonService::XgetInstance()->XsendDevicePresetRecallRequest (record.get(),
                                                                                 (unsigned short) (int) arguments[0]);
    }
    else if (count == 5 && (command == XProxyCommandLoadProject || command == XProxyCommandLoadProjectForced))
    {
        // The arguments hold counted references to the images, which keeps them alive until the
        // command ends.
        auto* netlist = dynamic_cast<XDSPKorvelNetlist*> (arguments[0].getObject());
        auto* schematic = dynamic_cast<XDSPKorvelSchematic*> (arguments[1].getObject());
        auto* preset = dynamic_cast<XDSPKorvelPreset*> (arguments[2].getObject());
        auto* config = dynamic_cast<XDSPKorvel3rdPartyControlConfig*> (arguments[3].getObject());

        if (netlist == nullptr || schematic == nullptr || preset == nullptr || config == nullptr)
            return false;

        return xloadDeviceNetlistPresetSchematic (netlist, preset, schematic, config, arguments[4].toString(),
                                                  command == XProxyCommandLoadProjectForced);
    }

    return XCabrelonDeviceProxy::XperformRemoteCommand (command, arguments);
}

void XCabrelonDSPDeviceProxy::XtimerCallback()
{
    XCabrelonDeviceProxy::XtimerCallback();

    const int period = XSystemSetting::XgetInstance()->DSP_PERIODIC_READ;
    const int counter = periodicReadCounter.load();

    if (period > 0 && XgetOnlineCountdown() > 0)
    {
        periodicReadCounter = counter + 1;

        if (counter > period)
        {
            periodicReadCounter = 0;

            if (! XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandReadAllValues, {}))
                XLogger::Xlog (XLogLevelError, "XCabrelonDSPDeviceProxy::timerCallback: Error trying to sync DSP data!");
        }
    }
    else if (period > 0 && ! XgetProxyOnlineStatus() && counter > 0)
    {
        periodicReadCounter = XDSPReadBackSupport::XrandomCounterStart (period);
    }
    else if (period <= 0 && counter > 0)
    {
        periodicReadCounter = XDSPReadBackSupport::XrandomCounterStart (60);
    }
}
