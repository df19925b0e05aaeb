#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"

#include <array>

// The project load into a Cabrelon DSP processor: netlist and schematic (unless the processor
// holds them already), the changed preset slots and the 3rd-party control table, each verified by
// reading it back, then the preset mask, the name, the console application, the netlist run and
// the current values. The proxy's copies record what the processor held before and follow what
// it holds afterwards.

namespace
{
    const String C_loadPrefix ("XCabrelonDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: ");

    // A load whose proxy was stopped (its manager left the service) ends at its next request,
    // which is no fault of the processor: that is told at info level.
    bool xfail (const String& text)
    {
        XLogger::Xlog (XStopToken::XfailureLevel(), C_loadPrefix + text);
        return false;
    }
}

bool XCabrelonDSPDeviceProxy::xloadDeviceNetlistPresetSchematic (XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                                                 XDSPKorvelSchematic* schematic,
                                                                 XDSPKorvel3rdPartyControlConfig* config,
                                                                 const String& name, bool force)
{
    // Every request of the load ends at the proxy's stop, however the load was called.
    const XStopToken::XScope stopScope (XgetStopToken());

    if (netlist == nullptr || preset == nullptr || schematic == nullptr || config == nullptr)
        return xfail ("Null netlist, preset, schematic or config passed in!");

    // The load's image work keeps every other check, read-back and load of this proxy out; the
    // message thread reads the snapshot of the copies meanwhile.
    const XDSPImageCopies::XWork work (imageLock, imageCopies);
    const auto record = xgetCabrelonRecord();

    if (record == nullptr)
        return xfail ("Invalid Device ID object");

    auto& service = *XCabrelonService::XgetInstance();
    auto* device = record.get();
    xprepareCopies ((uint64) record->XgetDeviceID(), 1);

    // The images as their owner last hashed them.
    uint32 netlistLength = 0;
    auto* netlistBytes = netlist->XgetFilledNetlistBuffer (netlistLength);
    unsigned int schematicLength = 0;
    auto* schematicBytes = schematic->XgetSchematicBuffer (schematicLength);
    const auto netlistHash = netlist->XgetHash();
    const auto schematicHash = schematic->XgetHash();

    bool fullLoad = true;

    if (! force)
    {
        unsigned int reportedNetlistSize = 0, reportedSchematicSize = 0;
        String reportedNetlistHash, reportedSchematicHash;

        if (! service.XsendNetlistInfoRequest (device, &reportedNetlistSize, reportedNetlistHash)
            || ! service.XsendSchematicInfoRequest (device, &reportedSchematicSize, reportedSchematicHash))
            return xfail ("error reading Netlist or Schematic info!");

        fullLoad = ! XDSPImageCopies::XholdsSameImages (netlistHash, schematicHash, schematicLength, reportedNetlistHash,
                                                        reportedSchematicHash, reportedSchematicSize,
                                                        C_loadPrefix + "No need to load same netlist to device. Return.");
    }

    // The slots: the mask marks those the project holds; the changed ones are sent.
    const auto heldHashes = xpresetCopy().XgetAllHash();
    preset->XgenerateAllHash();
    std::array<unsigned char, C_numberOfPresets> mask {};
    std::array<bool, C_numberOfPresets> changed {};
    int changedPresets = 0;

    for (unsigned short slot = 0; slot < C_numberOfPresets; ++slot)
    {
        mask[slot] = preset->XhasPreset (slot) ? 0 : 0xFF;
        changed[slot] = mask[slot] == 0 && preset->XgetHash (slot) != heldHashes[slot];

        if (changed[slot])
            ++changedPresets;
    }

    const bool thirdParty = config->XgetNumOfConfig() > 0;
    unsigned int configLength = 0;
    auto* configBytes = thirdParty ? config->XgetConfigBuffer (configLength) : nullptr;

    // The load's hold on the loading flag and the progress steps is given back on every way out,
    // failed loads included, so a load never leaves a progress bar behind.
    XDSPProgressClaims::XLoadClaim progress (progressClaims);

    if (fullLoad || changedPresets > 0 || thirdParty)
    {
        progress.XtakeLoad ((fullLoad ? 5 : 1) + 2 * changedPresets + (thirdParty ? 2 : 0));

        // The real infos go out only after both images, so a load cut off midway leaves infos
        // that differ from the record and the next going-online check reads the images again.
        if (fullLoad
            && ! (service.XloadNetlistInfoToDevice (device, 0, String())
                  && service.XloadSchematicInfoToDevice (device, 0, String())
                  && netlistBytes != nullptr && service.XloadNetlistToDevice (device, netlistBytes, netlistLength)
                  && schematicBytes != nullptr && service.XloadSchematicToDevice (device, schematicBytes, schematicLength)
                  && service.XloadNetlistInfoToDevice (device, C_recordedNetlistSize, netlistHash)
                  && service.XloadSchematicInfoToDevice (device, schematicLength, schematicHash)))
            return xfail ("error updating device Netlist/Schematic!");

        for (unsigned short slot = 0; slot < C_numberOfPresets; ++slot)
        {
            if (! changed[slot])
                continue;

            unsigned int length = 0;
            const auto* bytes = preset->XgetFilledPresetBuffer (slot, length);

            if (bytes == nullptr || length == 0
                || ! service.XloadPresetDataToDevice (device, slot, const_cast<unsigned char*> (bytes), length))
                return xfail ("error loading preset data for Preset ID:" + String (slot));
        }

        if (thirdParty && configBytes != nullptr && configLength > 0
            && ! service.Xload3rdPartyConfigToDevice (device, configBytes, configLength))
            return xfail ("error updating device 3rd Party Config!");

        // Verification: the processor's images read back into the copies. imageLock keeps every
        // other check's work out, so this one is never skipped.
        if (! xcompareWithDevice (fullLoad, false, false) || ! imageCopies.XholdsImages (netlistHash, schematicHash))
            return xfail ("Netlist verification error");

        const int unverified = imageCopies.XfindUnverifiedPreset (*preset, mask.data(), C_numberOfPresets);

        if (unverified >= 0)
            return xfail ("Preset:" + String (unverified) + " verification error!");

        if (thirdParty)
        {
            unsigned int copyLength = 0;
            auto* copyBytes = thirdPartyCopy.XgetConfigBuffer (copyLength);

            if (copyBytes == nullptr || ! service.Xread3rdPartyConfigFromDevice (device, copyBytes, copyLength)
                || config->XgenerateHash() != thirdPartyCopy.XgenerateHash())
                return xfail ("3rd party config verification error!");
        }

        if (! imageCopies.XwriteToCacheFiles())
            return xfail ("error saving netlist, schematic, preset or 3rd party config to cache file!");

        xupdateCabrelonRecord ([this] (XCabrelonDeviceID& copy) { imageCopies.XrecordVerified (copy, C_recordedNetlistSize); });
        XsendActionMessage (XProxyActionConfiguration);
    }

    if (! service.XloadPresetMaskToDevice (device, mask.data()))
        return xfail ("error loading preset mask");

    if (! service.XsendDeviceNameChangeRequest (device, name))
        return xfail ("error setting device name!");

    if (! service.XsendDeviceSetConsoleAppRequest (device, C_consoleAppOn))
        return xfail ("error initializing device!");

    if (fullLoad && ! service.XsendDeviceNetlistRunRequest (device))
        return xfail ("error issuing netlist run command to device!");

    if (! XupdateAllDSPValueFromNetwork())
        return xfail ("error reading back current value from device!");

    XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
    return true;
}
