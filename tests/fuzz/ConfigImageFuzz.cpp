/*
 * Feeds one input to one group of loaders for netlists, presets, panel data, firmware or recovery
 * files, then runs the hash, read and write calls that would follow a load. The entry point strips
 * the selector byte and passes the remaining bytes to a helper, which hands them over in memory or
 * as a file in a data folder private to the process. That folder, the logging switches and the
 * fixed device ID are the state the helpers share. The folder is not emptied between inputs, so a
 * helper has to write its file before it calls the loader.
 */
#include "KorvelJuceHeader.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDSPKorvelSchematic.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XDSPTaldorPreset.h"
#include "KorvelID/XKorvelFirmware.h"
#include "KorvelID/XTaldorFirmware.h"
#include "KorvelID/XTaldorRecoveryFirmware.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

// The loaders of the compiled configuration images and of firmware and recovery files on
// arbitrary bytes. The first byte chooses the loader, the rest is what a device reported or a
// file held. Whatever the bytes, a loader returns true or false, never reads or writes outside
// its buffers, never allocates what the input cannot hold, and leaves every reported size
// inside its image.
namespace
{
    // Given to the objects as their device ID and used as the prefix of the cache file names; the
    // two must agree for a loader to find the file just written.
    constexpr uint64 C_deviceID = 77;

    // The static's initializer runs once, on the first call, so the settings are in place before a
    // loader asks for a path; later calls return the same folder.
    const File& xdataFolder()
    {
        static const File folder = []
        {
            // The process ID keeps fuzzing processes that run side by side from overwriting each
            // other's files, whose names are fixed.
            const File made = File::getSpecialLocation (File::tempDirectory)
                                  .getChildFile ("palvet-image-fuzz-" + String ((int) ::getpid()));
            made.createDirectory();
            auto* settings = XSystemSetting::XgetInstance();
            settings->systemDataFolder = made.getFullPathName();
            settings->userDataFolder = made.getFullPathName();
            settings->LOG_TO_FILE = false;
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            return made;
        }();
        return folder;
    }

    // Replaces the whole file, so no tail of a longer earlier input remains. With size 0 JUCE
    // deletes the file instead, and the loader then meets a missing file rather than an empty one.
    File xwrite (const String& name, const uint8_t* data, size_t size)
    {
        const File file = xdataFolder().getChildFile (name);
        xcheck (file.replaceWithData (data, size));
        return file;
    }

    // For example, "_Netlist.dat" becomes "77_Netlist.dat".
    String xcacheName (const char* suffix) { return String (C_deviceID) + suffix; }

    // The header is set before the load because it fixes the core count that the module bound at
    // the end relies on: two cores of 1024 modules allow 2048.
    void xnetlistFromMemory (XDSPKorvelNetlist& netlist, uint32 cores, uint32 modulesPerCore,
                             const uint8_t* data, size_t size)
    {
        netlist.XinitializeNetlistHeader (C_deviceID, cores);
        if (netlist.XloadFromMemoryBuffer (data, (int) size))
        {
            // An accepted image must be taken whole: the filled length equals the input size and
            // fits the entire buffer.
            uint32 filled = 0, entire = 0;
            netlist.XgetFilledNetlistBuffer (filled);
            netlist.XgetEntireNetlistBuffer (entire);
            xcheck (filled == size && filled <= entire);
        }
        // Runs after a refused load too, so hashing and counting must cope with whatever state the
        // refusal left.
        netlist.XgenerateHash();
        xcheck (netlist.XgetTotalNumberOfModules() <= cores * modulesPerCore);
    }

    void xtaldorNetlist (const uint8_t* data, size_t size, bool fromCache)
    {
        XDSPTaldorNetlist::Ptr netlist (new XDSPTaldorNetlist());
        // The low bit of the first byte picks two cores or one; that byte stays part of the image
        // as well.
        const uint32 cores = (size > 0 && (data[0] & 1)) ? 2u : 1u;

        if (fromCache)
        {
            // The memory path sets the header inside its helper; the cache path has to do it here,
            // before the file is loaded.
            netlist->XinitializeNetlistHeader (C_deviceID, cores);
            xwrite (xcacheName ("_Netlist.dat"), data, size);
            netlist->XloadFromCacheFile();
        }
        else
        {
            xnetlistFromMemory (*netlist, cores, 1024, data, size);
        }

        // Walk the parameter targets that the bytes hold, as the export would.
        uint32 position = 0;
        // The step cap bounds the run time, and the walk ends earlier at the first target that
        // cannot be read.
        for (int step = 0; step < 4096; ++step)
        {
            XDSPKorvelParameterID address;
            address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
            int value = 0;
            const uint32 before = position;
            if (! netlist->XobtainParamIDAndValueFromBuffer (position, address, value))
                break;
            // A successful read must move the position forward, or the walk would read the same
            // target again.
            xcheck (position > before);
        }
        netlist->XwriteToCacheFile();

        // The network tables are read from raw files of the user data folder.
        const File tables = xdataFolder().getChildFile ("ConfigXML");
        // The directory must exist before the file can be written into it.
        tables.createDirectory();
        tables.getChildFile ("NetworkLogicConfig.xml").replaceWithData (data, size);
        netlist->XreloadNetworkLogicConfigFile();
        uint32 tableLength = 0;
        netlist->XgetNetworkLogicBuffer (tableLength);
        // The length must be 768 whether the file was short, long or, for an empty input, absent.
        xcheck (tableLength == 768);
    }

    void xcabrelonNetlist (const uint8_t* data, size_t size)
    {
        XDSPCabrelonNetlist::Ptr netlist (new XDSPCabrelonNetlist());
        xnetlistFromMemory (*netlist, 1, 512, data, size);

        // Asks for indices 0 to 4094 and stops at the first one that gives no address.
        for (uint32 index = 0; index < 4095; ++index)
        {
            XDSPKorvelParameterID address;
            if (! netlist->XobtainParamIDFromIndex (index, address))
                break;
        }

        // A device's copy read into the whole buffer, refreshed with a size it reported.
        uint32 entire = 0;
        uint8* buffer = netlist->XgetEntireNetlistBuffer (entire);
        if (buffer != nullptr)
        {
            // Copies no more than the buffer holds; after a shorter input, the rest keeps its
            // earlier content.
            memcpy (buffer, data, jmin ((size_t) entire, size));
            // The first four bytes serve as the reported size too: 00 00 10 00 reports 4096
            // however many bytes were copied. Shorter inputs report their own size.
            const uint32 reported = size >= 4 ? ByteOrder::bigEndianInt (data) : (uint32) size;
            netlist->XUpdateCacheFromBuffer (reported);
            uint32 filled = 0;
            netlist->XgetFilledNetlistBuffer (filled);
            // Must hold whether the reported size was accepted or refused, as the result of the
            // update is not looked at.
            xcheck (filled <= entire);
            netlist->XgenerateHash();
        }
    }

    // Loads the preset cache file made of the bytes and visits every slot that holds a preset.
    template <typename Preset, typename Visit>
    typename Preset::Ptr xloadPresetCache (const uint8_t* data, size_t size, Visit visit)
    {
        // The ID is set and the file written before the load, whose result is ignored: hashing and
        // the slot walk run on a refused file as well. The preset is returned so that a caller can
        // go on with the loaded object.
        typename Preset::Ptr preset (new Preset());
        preset->XsetDeviceID (C_deviceID);
        xwrite (xcacheName ("_Preset.dat"), data, size);
        preset->XloadFromCacheFile();
        preset->XgenerateAllHash();

        for (unsigned short slot = 0; slot < preset->XgetMaxNumberOfSystemPreset(); ++slot)
        {
            if (preset->XhasPreset (slot))
            {
                preset->XgetPresetName (slot);
                visit (*preset, slot);
            }
        }

        return preset;
    }

    void xtaldorPreset (const uint8_t* data, size_t size)
    {
        auto preset = xloadPresetCache<XDSPTaldorPreset> (data, size, [] (XDSPTaldorPreset& loaded, unsigned short slot)
        {
            // Each slot is walked from its own start; the step cap ends the walk if no read fails
            // first.
            unsigned int position = 0;
            for (int step = 0; step < 4096; ++step)
            {
                XDSPKorvelParameterID address;
                address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
                int value = 0;
                if (! loaded.XobtainParamIDAndDateFromBuffer (slot, position, address, value))
                    break;
            }
        });

        // A size a device reported for a slot whose copy was read in.
        unsigned int length = 0;
        preset->XgetEntirePresetBuffer (0, length);
        // The size is passed as a signed int, so FF FF FF FF arrives as -1 and 00 00 01 00 as 256.
        // The hash, the filled buffer and the cache file that follow work on the state this
        // leaves.
        preset->XupdatePresetDataSize (0, size >= 4 ? (int) ByteOrder::bigEndianInt (data) : (int) size);
        preset->XgenerateHash (0);
        preset->XgetFilledPresetBuffer (0, length);
        preset->XwriteToCacheFile();
    }

    void xcabrelonPreset (const uint8_t* data, size_t size)
    {
        xloadPresetCache<XDSPCabrelonPreset> (data, size, [] (XDSPCabrelonPreset& loaded, unsigned short slot)
        {
            // There is no early end here: all 4095 indices are asked for in each held slot,
            // including those past its data.
            for (unsigned int index = 0; index < 4095; ++index)
            {
                int value = 0;
                loaded.XgetPresetDataValue (slot, index, value);
            }
        });
    }

    // The same bytes go to each kind of panel data in turn, each under its own file suffix and in
    // a fresh object.
    void xpanelCaches (const uint8_t* data, size_t size)
    {
        XCabrelonPanelConfig::Ptr panel (new XCabrelonPanelConfig());
        panel->XsetDeviceID (C_deviceID);
        xwrite (xcacheName ("_Panel.xml"), data, size);
        if (panel->XloadFromCacheFile())
            xcheck ((size_t) panel->XgetPanelConfigSize() == size);
        panel->XgenerateHash();

        XCabrelonMiniPanelConfig::Ptr mini (new XCabrelonMiniPanelConfig());
        mini->XsetDeviceID (C_deviceID);
        xwrite (xcacheName ("_MiniPanel.dat"), data, size);
        mini->XloadFromCacheFile();
        int padded = 0;
        mini->XgetMiniPanelConfigBuffer (padded);
        xcheck (padded >= 0 && padded <= 15360);
        // Two bytes can report up to 65535, well past the 15360 bound: 3C 00 is exactly 15360, 3C
        // 01 one more.
        mini->XupdateMiniPanelBufferSize (size >= 2 ? (int) ByteOrder::bigEndianShort (data) : (int) size);
        mini->XgenerateHash();

        // Records appended after a table a device reported: never past the buffer.
        for (int round = 0; round < 241; ++round)
        {
            // The chain stops at the first refused part, so a record is committed only when all
            // its parts were written, and the first refusal ends the rounds.
            if (! (mini->XwriteDeviceID (C_deviceID) && mini->XwriteModuleData (1, 2, "Module")
                   && mini->XwriteParamData (1, 0, 2) && mini->XwriteDSPData (10, -10, 1, 0)
                   && mini->XwriteControllerID (3) && mini->XwriteReverseStatus (true)
                   && mini->XcommitDataPosition()))
                break;
        }
        mini->XgetMiniPanelConfigBuffer (padded);
        xcheck (padded >= 0 && padded <= 15360);

        XDSPKorvelSchematic::Ptr schematic (new XDSPKorvelSchematic());
        schematic->XsetDeviceID (C_deviceID, "project", 1000);
        xwrite (xcacheName ("_Schematic.xml"), data, size);
        schematic->XloadFromCacheFile();
        schematic->XgenerateHash();

        XDSPCabrelon3rdPartyControlConfig::Ptr cabrelon (new XDSPCabrelon3rdPartyControlConfig());
        cabrelon->XsetDeviceID (C_deviceID);
        xwrite (xcacheName ("_3rdParty.dat"), data, size);
        cabrelon->XloadFromCacheFile();
        xcheck (cabrelon->XgetNumOfConfig() <= 255);
        cabrelon->XgenerateHash();

        // No write comes first here: the third-party file made for the object above is still in
        // the folder.
        XDSPTaldor3rdPartyControlConfig::Ptr taldor (new XDSPTaldor3rdPartyControlConfig());
        taldor->XsetDeviceID (C_deviceID);
        taldor->XloadFromCacheFile();
        taldor->XgenerateHash();
    }

    // The board kind (which package entries and which boot IDs count) comes from the selector
    // byte, so one run opens each archive once: opening an archive that is none scans its tail.
    void xfirmware (const uint8_t* data, size_t size, int bootID)
    {
        // One file serves all the attempts below; a refusal by one loader does not keep the next
        // from trying it.
        const File file = xwrite ("firmware.bin", data, size);
        String message;

        XKorvelFirmware::Ptr cabrelon (new XKorvelFirmware());
        if (cabrelon->XloadFirmwareFile (KorvelFirmwareTypeCabrelonMain, file, message))
        {
            // The validation result is ignored, so the boot ID is also replaced in data that
            // failed validation.
            cabrelon->XvalidateFirmwareData (bootID, 0, message);
            cabrelon->XreplaceFirmwareBootID (bootID);
        }

        XTaldorFirmware::Ptr single (new XTaldorFirmware());
        if (single->XloadFirmwareFile (KorvelFirmwareTypeTaldor, file, message))
            single->XvalidateFirmwareData (bootID, 0, message);

        XTaldorFirmware::Ptr plain (new XTaldorFirmware());
        // Both loads go into the same object, so the second must cope with what the first left,
        // loaded or refused.
        plain->XloadXFWFirmwareFile (KorvelTaldorFWUpgradeFrontPanel, file, message);
        plain->XloadDataFromPlainZipFirmwareFile (KorvelFirmwareTypeTaldor, file, KorvelTaldorFWUpgradeAllIOCards, message);

        XTaldorFirmware::Ptr package (new XTaldorFirmware());
        if (package->XisFirmwareIncludeCPUAndMain (bootID, file, message))
            package->XloadFirmwareIncludeCPUAndMain (bootID, KorvelFirmwareTypeTaldor,
                                                     KorvelTaldorFWUpgradeCPUAndMainBoard, file);
    }

    void xrecovery (const uint8_t* data, size_t size)
    {
        const File file = xwrite ("recovery.bin", data, size);
        XTaldorRecoveryFirmware::XValidategetFWFileBootID (file);

        XTaldorRecoveryFirmware::Ptr network (new XTaldorRecoveryFirmware (KorvelTaldorRecoveryNetwork));
        if (network->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, file))
            network->XprepareTaldorNetworkRecoveryBuffer();

        XTaldorRecoveryFirmware::Ptr usb (new XTaldorRecoveryFirmware (KorvelTaldorRecoveryKwoBT));
        if (usb->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, file))
        {
            // The information is replaced before the buffer is prepared, so the preparation runs
            // on the changed image.
            usb->XreplaceMerlaFirmwareInfo (true, false, 0x6121, "00:1a:2b:3c:4d:5e");
            usb->XpreparePebarNetworkRecoveryBuffer();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Comes before the size test so that the folder and the log settings are ready even when the
    // first input is empty.
    xdataFolder();

    if (size == 0)
        return 0;

    const uint8_t selector = data[0];
    ++data;
    --size;

    switch (selector % 8)
    {
        case 0:  xtaldorNetlist (data, size, false); break;
        case 1:  xtaldorNetlist (data, size, true); break;
        case 2:  xcabrelonNetlist (data, size); break;
        case 3:  xtaldorPreset (data, size); break;
        case 4:  xcabrelonPreset (data, size); break;
        case 5:  xpanelCaches (data, size); break;
        case 6:
        {
            static constexpr int bootIDs[] = { 0x5020, 0x5021, 0x6120, 0x6121, 0x6122, 0x6123, 0x6124 };
            // The remainder by 8 chose this case, so the quotient picks the boot ID: selector 14
            // gives index 1, 0x5021, and selector 62 gives 7, which wraps to index 0, 0x5020.
            xfirmware (data, size, bootIDs[(selector / 8) % 7]);
            break;
        }
        default: xrecovery (data, size); break;
    }

    return 0;
}
