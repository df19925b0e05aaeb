#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XNumberParser.h"

#include <array>

// The project load into a Taldor DSP processor: netlist and schematic (unless the processor holds
// them already), option cards, the changed preset slots, the 3rd-party control table, the network,
// scheduler, controller, generic-protocol and Lua-driver files, the group IDs, the options, the
// project backup and the controller configuration; then the images verified by reading them back,
// the caches written, the power-on preset, the name, the netlist run and the current values. The
// proxy's copies record what the processor held before and follow what it holds afterwards.
//
// The schematic passed in is the caller's: the project ID the processor reports is never written
// into it, and the configuration info sent carries the project's own ID. The load's hold on the
// loading flag and the progress counters is given back on every way out.

namespace
{
    const String C_loadPrefix ("XTaldorDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: ");
    const String C_blankHash (String::repeatedString (" ", 32));
    const String C_deviceDataFolder ("/root/data/");

    // A load whose proxy was stopped (its manager left the service) ends at its next request,
    // which is no fault of the processor: that is told at info level.
    bool xfail (const String& text)
    {
        XLogger::Xlog (XStopToken::XfailureLevel(), C_loadPrefix + text);
        return false;
    }

    // A whole local file of the data folder; false when it is missing or does not read.
    bool xreadLocalFile (const String& name, HeapBlock<unsigned char>& bytes, unsigned int& size)
    {
        const File file (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy() + "/" + name);
        return file.existsAsFile() && XUtility::XloadDataFromFile (file.getFullPathName(), bytes, size);
    }
}

bool XTaldorDSPDeviceProxy::xloadDeviceNetlistPresetSchematic (XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                                               XDSPKorvelSchematic* schematic,
                                                               XDSPKorvel3rdPartyControlConfig* config,
                                                               bool withPalvetConfig, const String& name,
                                                               const String& projectFileName, bool force)
{
    // Every request of the load ends at the proxy's stop, however the load was called.
    const XStopToken::XScope stopScope (XgetStopToken());

    if (netlist == nullptr || preset == nullptr || schematic == nullptr || config == nullptr)
        return xfail ("Null netlist, preset, schematic or config passed in!");

    // The load's image work keeps every other check and load of this proxy out; the message
    // thread reads the snapshot of the copies meanwhile.
    const XDSPImageCopies::XWork work (imageLock, imageCopies);
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return xfail ("Invalid Device ID object");

    auto& service = *XTaldorService::XgetInstance();
    auto* device = record.get();
    xprepareCopies (record->XgetDeviceID());
    auto* taldorNetlist = dynamic_cast<XDSPTaldorNetlist*> (netlist);

    // The images as their owner last hashed them.
    uint32 netlistLength = 0;
    const auto* netlistBytes = netlist->XgetFilledNetlistBuffer (netlistLength);
    unsigned int schematicLength = 0;
    const auto* schematicBytes = schematic->XgetSchematicBuffer (schematicLength);
    const auto netlistHash = netlist->XgetHash();
    const auto schematicHash = schematic->XgetHash();
    const auto projectID = schematic->XgetProjectID();

    bool fullLoad = true;

    if (! force)
    {
        String reportedProjectID, reportedNetlistHash, reportedSchematicHash;
        uint32 reportedNetlistSize = 0, reportedSchematicSize = 0;

        if (! service.XreadDeviceConfigInfo (device, reportedProjectID, reportedNetlistHash, reportedNetlistSize,
                                             reportedSchematicHash, reportedSchematicSize))
            return xfail ("error reading Netlist or Schematic info!");

        fullLoad = ! XDSPImageCopies::XholdsSameImages (netlistHash, schematicHash, schematicLength, reportedNetlistHash,
                                                        reportedSchematicHash, reportedSchematicSize,
                                                        C_loadPrefix + "No need to load same netlist to device. Return.");
    }

    // The slots: the mask marks those the project holds; changed ones are sent, those only the
    // processor held are removed.
    const auto heldHashes = xpresetCopy().XgetAllHash();
    preset->XgenerateAllHash();
    std::array<unsigned char, C_numberOfPresets> mask {};
    std::array<bool, C_numberOfPresets> changed {};
    Array<uint16> removedPresets;
    int changedPresets = 0;

    for (uint16 slot = 0; slot < C_numberOfPresets; ++slot)
    {
        const auto held = slot < (uint16) heldHashes.size() ? heldHashes[slot] : String();

        if (preset->XhasPreset (slot))
        {
            mask[slot] = 0;
            changed[slot] = preset->XgetHash (slot) != held;
            changedPresets += changed[slot] ? 1 : 0;
        }
        else
        {
            mask[slot] = 0xFF;

            if (held.isNotEmpty())
                removedPresets.add (slot);
        }
    }

    // An empty 3rd-party table is sent as its two-byte count of 0.
    const uint8 emptyThirdParty[2] = { 0, 0 };
    unsigned int thirdPartyLength = sizeof (emptyThirdParty);
    const uint8* thirdPartyBytes = emptyThirdParty;

    if (config->XgetNumOfConfig() > 0)
        thirdPartyBytes = config->XgetConfigBuffer (thirdPartyLength);

    XDSPProgressClaims::XLoadClaim progress (progressClaims);
    progress.XtakeLoad ((fullLoad ? 5 : 1) + 2 * changedPresets + 2);

    // The real configuration info goes out only after both images, so a load cut off midway
    // leaves info that differs from the record and the next going-online check reads them again.
    if (fullLoad)
    {
        if (! (service.XsendDeviceNetlistInitRequest (device)
               && service.XsetDeviceConfigInfo (device, String(), C_blankHash, 0, C_blankHash, 0)
               && netlistBytes != nullptr && service.XloadDeviceNetlist (device, netlistBytes, netlistLength)
               && schematicBytes != nullptr && service.XloadDeviceSchematic (device, schematicBytes, schematicLength)
               && service.XsetDeviceConfigInfo (device, projectID, netlistHash, netlistLength, schematicHash, schematicLength)))
            return xfail ("error updating device Netlist/Schematic!");

        uint32 cardLength = 0;
        const auto* cards = taldorNetlist != nullptr ? taldorNetlist->XgetCardConfigBuffer (cardLength) : nullptr;

        if (cards != nullptr && cardLength > 0 && ! service.XloadDeviceCardConfigInfo (device, cards, cardLength))
            return xfail ("error loading card config to device");
    }

    for (uint16 slot = 0; slot < C_numberOfPresets; ++slot)
    {
        if (! changed[slot])
            continue;

        unsigned int length = 0;
        const auto* bytes = preset->XgetFilledPresetBuffer (slot, length);

        if (bytes == nullptr || length == 0 || ! service.XloadDevicePresetData (device, slot, bytes, length))
            return xfail ("error loading preset data for Preset ID:" + String (slot));
    }

    if (! removedPresets.isEmpty() && ! service.XremoveDevicePreset (device, removedPresets))
        return xfail ("error deleting old preset data");

    if (thirdPartyBytes == nullptr || ! service.XloadDevice3rdPartyConfig (device, thirdPartyBytes, thirdPartyLength))
        return xfail ("error updating device 3rd Party Config!");

    // The network tables: a failure only logs.
    if (taldorNetlist != nullptr)
    {
        uint32 length = 0;
        const auto* logic = taldorNetlist->XgetNetworkLogicBuffer (length);

        if (logic != nullptr && length > 0
            && ! service.XloadDeviceFile (device, C_deviceDataFolder + "NetworkLogicConfig.xml", logic, length))
            XLogger::Xlog (XLogLevelError, C_loadPrefix + "error uploading Logic network config buffer");

        const auto* voltage = taldorNetlist->XgetNetworkVoltageBuffer (length);

        if (voltage != nullptr && length > 0
            && ! service.XloadDeviceFile (device, C_deviceDataFolder + "NetworkVoltageConfig.xml", voltage, length))
            XLogger::Xlog (XLogLevelError, C_loadPrefix + "error uploading Voltage network config buffer");
    }

    // The project's group IDs, at most C_maxGroupIDs, each a 64-bit big-endian number.
    const auto& groupIDs = schematic->XgetProjectGroupIDList();

    if (groupIDs.isEmpty())
        return xfail ("error updating empty device group ID!");

    const int groupCount = jmin (groupIDs.size(), C_maxGroupIDs);
    HeapBlock<uint8> groupBytes ((size_t) groupCount * 8, true);

    for (int index = 0; index < groupCount; ++index)
        for (int byte = 0; byte < 8; ++byte)
            groupBytes[(size_t) (index * 8 + byte)] = (uint8) ((uint64) groupIDs[index] >> (56 - 8 * byte));

    if (! service.XloadDeviceGroupID (device, groupBytes.get(), (uint32) groupCount * 8))
        return xfail ("error updating device group ID!");

    HeapBlock<unsigned char> file;
    unsigned int fileSize = 0;

    if (netlist->XisSchedulerEnabled() && xreadLocalFile ("systemScheduler.conf", file, fileSize)
        && ! service.XloadDeviceFile (device, C_deviceDataFolder + "scheduler.conf", file.get(), fileSize))
        return xfail ("error loading scheduler config file");

    if (netlist->XisControllerEnabled())
    {
        if (xreadLocalFile ("ProjectControlSchematic.xml", file, fileSize)
            && ! service.XloadDeviceFile (device, C_deviceDataFolder + "ProjectControlSchematic.xml", file.get(), fileSize))
            return xfail ("error loading controller config file");

        const String genericPath = C_deviceDataFolder + "CustomGenericProtocolConf.xml";
        uint32 genericSize = 0;
        const auto* generic = taldorNetlist != nullptr ? taldorNetlist->XgetGenericProtocolBuffer (genericSize) : nullptr;

        if (generic != nullptr && genericSize > 0)
        {
            if (! service.XloadDeviceFile (device, genericPath, generic, genericSize))
            {
                XLogger::Xlog (XLogLevelError, "XTaldorDSPDeviceProxy::xloadDeviceNetlistPresetSchematic error updating device generic protocol definition!");
                return false;
            }
        }
        else if (! service.XdeleteDeviceFile (device, genericPath))
        {
            return xfail ("error deleting device generic protocol definition!");
        }

        if (taldorNetlist != nullptr)
        {
            for (const auto& item : StringArray::fromTokens (taldorNetlist->XgetLuaDriverList(), " ", ""))
            {
                if (item.isEmpty())
                    continue;

                const auto id = (unsigned int) XNumberParser::XparseInt (item);
                HeapBlock<unsigned char> driver;
                unsigned int driverSize = 0;

                if (! XUtility::XloadDataFromFile (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id), driver, driverSize))
                    continue;

                if (! service.XloadDeviceFile (device, C_deviceDataFolder + "LuaDriverCache/"
                                                           + XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (id),
                                               driver.get(), driverSize))
                    XLogger::Xlog (XLogLevelError, C_loadPrefix + "error updating Lua device driver definition!");
            }
        }
    }

    if (! service.XsendDeviceSchedulerEnableRequest (device, netlist->XisSchedulerEnabled())
        || ! service.XsendDeviceControllerEnableRequest (device, netlist->XisControllerEnabled()))
        return xfail ("Device option setup error");

    // The project backup: sent when its hash differs from what the processor holds.
    const File backup (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy() + "/TempProjectXML.zip");

    if (netlist->XisSchedulerEnabled() && projectFileName.isNotEmpty() && backup.existsAsFile())
    {
        if (XUtility::XgenerateFileHashCode (backup) != record->XgetProjectFileHash()
            && xreadLocalFile ("TempProjectXML.zip", file, fileSize)
            && ! service.XloadDeviceFile (device, C_projectBackupFileName, file.get(), fileSize))
            return xfail ("error loading project backup file");
    }
    else if (XhasProjectBackupFile())
    {
        service.XdeleteDeviceFile (device, C_projectBackupFileName);
    }

    // The controller configuration the processor holds for its controllers.
    if (withPalvetConfig)
    {
        const auto localName = String ((int64) record->XgetDeviceID()) + "temp_PalvetConfig.xml";
        const File local (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy() + "/" + localName);

        if (XUtility::XgenerateFileHashCode (local) != record->XgetPalvetConfigHash()
            && xreadLocalFile (localName, file, fileSize)
            && ! service.XloadDeviceFile (device, C_palvetConfigFileName, file.get(), fileSize))
            return xfail ("error loading project backup file");
    }
    else if (XhasPalvetConfigFile())
    {
        service.XdeleteDeviceFile (device, C_palvetConfigFileName);
    }

    // Verification: the processor's images read back into the copies. imageLock keeps every
    // other check's work out, so this one is never skipped.
    if (! xcompareWithDevice (fullLoad, false, false) || ! imageCopies.XholdsImages (netlistHash, schematicHash))
        return xfail ("Netlist verification error");

    const int unverified = imageCopies.XfindUnverifiedPreset (*preset, mask.data(), C_numberOfPresets);

    if (unverified >= 0)
        return xfail ("Preset:" + String (unverified) + " verification error!");

    unsigned int copyLength = 0;
    auto* copyBytes = thirdPartyCopy.XgetConfigBuffer (copyLength);
    const bool thirdPartyRead = copyBytes != nullptr && service.XreadDevice3rdPartyConfig (device, copyBytes, copyLength);

    if (! thirdPartyRead || config->XgetNumOfConfig() != thirdPartyCopy.XgetNumOfConfig()
        || (config->XgetNumOfConfig() > 0 && config->XgenerateHash() != thirdPartyCopy.XgenerateHash()))
        return xfail ("3rd party config verification error!");

    if (! imageCopies.XwriteToCacheFiles())
        return xfail ("error saving netlist, schematic, preset or 3rd party config to cache file!");

    xupdateTaldorRecord ([this, netlistLength] (XTaldorDeviceID& copy) { imageCopies.XrecordVerified (copy, netlistLength); });
    XsendActionMessage (XProxyActionConfiguration);

    if (! service.XsendDevicePowerOnPresetRequest (device, schematic->XgetProjectPowerOnPreset()))
        return xfail ("error setting device power on preset!");

    if (! service.XsendDeviceNameChangeRequest (device, name))
        return xfail ("error setting device name!");

    if (fullLoad && ! service.XsendDeviceNetlistRunRequest (device))
        return xfail ("error issuing netlist run command to device!");

    if (record->XgetDeviceWanBased())
    {
        service.XdisconnectRemoteDevice (device, false, true);
        service.XreconnectRemoteDeviceUpdateConnection (device);
    }

    if (! XupdateAllDSPValueFromNetwork())
        return xfail ("error reading back current value from device!");

    XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
    return true;
}
