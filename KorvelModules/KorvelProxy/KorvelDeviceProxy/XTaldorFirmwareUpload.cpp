#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorFirmwareUpload.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelID/XKorvelFirmware.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelID/XTaldorFirmware.h"
#include "KorvelID/XTaldorRecoveryFirmware.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XLogger.h"

#include <algorithm>

const String XTaldorFirmwareUpload::C_cpuPath ("/root/tmp/Firmware.zip");
const String XTaldorFirmwareUpload::C_mainBoardPath ("/root/tmp/board/mainboard.xfw");
const String XTaldorFirmwareUpload::C_frontPanelOrIOPath ("/root/tmp/board/io-fp.xfw");
const String XTaldorFirmwareUpload::C_allIOCardsPath ("/root/tmp/board/io.zip");
const String XTaldorFirmwareUpload::C_wallPlateFrontPanelPath ("/root/tmp/board/frontpanel.bin");
const String XTaldorFirmwareUpload::C_cpuPartName ("CPU FW");
const String XTaldorFirmwareUpload::C_mainBoardPartName ("Main board");
const String XTaldorFirmwareUpload::C_thirdPartName ("Front Panel FW");

namespace
{
    // The proxies whose network load runs. A proxy is pinned while its command runs, so its
    // address names it for the whole load.
    CriticalSection& xrunningLoadsLock()
    {
        static CriticalSection lock;
        return lock;
    }

    std::vector<const void*>& xrunningLoads()
    {
        static std::vector<const void*> owners;
        return owners;
    }

    // Holds the proxy's one network load for as long as it lives; isHeld() false when another
    // load of the proxy holds it.
    class XNetworkLoadClaim
    {
    public:
        explicit XNetworkLoadClaim (const void* ownerToClaim) : owner (ownerToClaim)
        {
            const ScopedLock lock (xrunningLoadsLock());
            auto& owners = xrunningLoads();
            held = std::find (owners.begin(), owners.end(), owner) == owners.end();

            if (held)
                owners.push_back (owner);
        }

        ~XNetworkLoadClaim()
        {
            if (! held)
                return;

            const ScopedLock lock (xrunningLoadsLock());
            auto& owners = xrunningLoads();
            owners.erase (std::find (owners.begin(), owners.end(), owner));
        }

        bool isHeld() const noexcept    { return held; }

    private:
        const void* owner;
        bool held = false;

        JUCE_DECLARE_NON_COPYABLE (XNetworkLoadClaim)
    };

    // Logs the failure; false.
    bool xfail (const String& text)
    {
        XLogger::Xlog (XLogLevelError, text);
        return false;
    }

    constexpr int C_recoveryDSP = 3;
    constexpr int C_recoveryMainIO[] = { 2, 4, 5 };
}

//==============================================================================
bool XTaldorFirmwareUpload::XuploadVerifyAndInstall (const XBaseProxy* owner, XDeviceID& record, const String& prefix,
                                                     const std::vector<XPart>& parts, XLoadState state,
                                                     const std::function<bool()>& install)
{
    const XNetworkLoadClaim claim (owner);

    if (! claim.isHeld())
    {
        return xfail (prefix + "Loading already in progress! Abort!");
    }

    // The read-back buffers, one per part, freed on every way out.
    std::vector<HeapBlock<unsigned char>> readBacks (parts.size());

    for (size_t index = 0; index < parts.size(); ++index)
        readBacks[index].calloc (parts[index].size);

    state.stepTotal = (int) parts.size() * 2;
    state.stepsDone = 0;
    state.loading = true;

    // Each request of the transfers ends at the proxy's stop (the service sends nothing more for
    // stopped work); a load that ends so is no fault of the unit.
    const XStopToken::XScope stopScope (owner->XgetStopToken());

    const auto fail = [&state] (const String& text)
    {
        state.loading = false;
        XLogger::Xlog (XStopToken::XfailureLevel(), text);
        return false;
    };

    auto* service = XTaldorService::XgetInstance();

    for (size_t index = 0; index < parts.size(); ++index)
    {
        const auto& part = parts[index];

        if (! service->XloadDeviceFile (&record, part.devicePath, part.image, part.size)
            || ! service->XreadDeviceFile (&record, part.devicePath, readBacks[index].get(), part.size))
            return fail (prefix + "error loading device firmware!");
    }

    for (size_t index = 0; index < parts.size(); ++index)
    {
        const auto& part = parts[index];
        const auto* readBack = readBacks[index].get();
        const auto end = part.image + part.size;
        const auto differing = std::mismatch (part.image, end, readBack).first;

        if (differing != end)
        {
            const auto position = (size_t) (differing - part.image);
            return fail (prefix + (part.name.isEmpty() ? String() : part.name + " ") + "Validation error at positoin :"
                         + String ((uint64) position) + " value:" + String ((int) part.image[position])
                         + " device value:" + String ((int) readBack[position]));
        }
    }

    readBacks.clear();

    if (XStopToken::XcurrentIsStopped())
        return fail (prefix + "stopped before the install");

    if (! install())
    {
        state.loading = false;
        return false;
    }

    return true;
}

bool XTaldorFirmwareUpload::XaddPart (std::vector<XPart>& parts, const String& name, const String& devicePath,
                                      const unsigned char* image, uint32 size, const String& prefix, const char* invalidLine)
{
    if (image == nullptr || size == 0)
        return xfail (prefix + invalidLine);

    parts.push_back ({ name, devicePath, image, size });
    return true;
}

bool XTaldorFirmwareUpload::XaddCPUAndMainBoard (std::vector<XPart>& parts, const XTaldorFirmware& package, bool withCPU,
                                                 bool withMainBoard, const String& prefix)
{
    uint32 size = 0;

    if (withCPU)
    {
        const auto* cpu = package.XgetFirmwareBuffer (size);

        if (! XaddPart (parts, C_cpuPartName, C_cpuPath, cpu, size, prefix, "Invalid CPU firmware buffer size!"))
            return false;
    }

    if (withMainBoard)
    {
        const auto* main = package.XgetMainFirmwareBuffer (size);

        if (! XaddPart (parts, C_mainBoardPartName, C_mainBoardPath, main, size, prefix, "Invalid main board firmware buffer size!"))
            return false;
    }

    return true;
}

int XTaldorFirmwareUpload::XupgradeTypeOf (bool cpu, bool mainBoard, bool frontPanel)
{
    // Indexed by the parts: CPU 1, main board 2, front panel 4.
    constexpr int C_types[] = { -1, KorvelTaldorFWUpgradeCPU, KorvelTaldorFWUpgradeMainBoard, KorvelTaldorFWUpgradeCPUAndMainBoard,
                                KorvelTaldorFWUpgradeFrontPanel, KorvelTaldorFWUpgradeCPUAndFrontPanel,
                                KorvelTaldorFWUpgradeMainBoardAndFrontPanel, KorvelTaldorFWUpgradeAll };

    return C_types[(cpu ? 1 : 0) | (mainBoard ? 2 : 0) | (frontPanel ? 4 : 0)];
}

bool XTaldorFirmwareUpload::XsendSetRequest (XDeviceID& record, int type, const String& prefix)
{
    if (XTaldorService::XgetInstance()->XsendDeviceFirmwareUpgradeSetRequest (&record, (KorvelTaldorFWUpgradeType) type))
        return true;

    return xfail (prefix + "error sending upgrade SETSTR command!");
}

//==============================================================================
bool XTaldorFirmwareUpload::XmarkRecordUpgrading (XDeviceID& copy, bool upgrading)
{
    auto* taldor = dynamic_cast<XTaldorDeviceID*> (&copy);

    if (taldor == nullptr || taldor->XgetDeviceUpgrading() == upgrading)
        return false;

    taldor->XsetDeviceUpgrading (upgrading);
    return true;
}

bool XTaldorFirmwareUpload::XrunUSBTransfer (const String& prefix, XUSBLoad load, const std::function<bool()>& transfer)
{
    // Test-and-set: of two loads that passed their checks at once, one runs.
    bool idle = false;

    if (! load.inProgress.compare_exchange_strong (idle, true))
    {
        return xfail (prefix + "Loading already in progress! Abort!");
    }

    load.markRecord (true);
    load.announce();

    const bool result = transfer();

    load.markRecord (false);
    load.inProgress = false;
    return result;
}

bool XTaldorFirmwareUpload::XloadWallPlateUSBFirmware (const String& prefix, XKorvelFirmware* firmware,
                                                       const std::function<int (int recoveryType)>& bootIDOf,
                                                       bool hasTaldorRecord, XUSBLoad load)
{
    auto* recovery = dynamic_cast<XTaldorRecoveryFirmware*> (firmware);

    if (recovery == nullptr || recovery->XgetSerialPortName().isEmpty())
    {
        return xfail (prefix + "Null firmware data or null serial port passed in!");
    }

    const int bootID = bootIDOf ((int) recovery->XgetRecoveryType());

    if (bootID == 0)
    {
        return xfail (prefix + "Invalid recovery type! Operation aborted");
    }

    if (! recovery->XreplaceMerlaFirmwareInfo (false, false, bootID, {}))
    {
        return xfail (prefix + "Error replacing data to FW file!");
    }

    if (load.inProgress.load())
    {
        return xfail (prefix + "Loading already in progress! Abort!");
    }

    if (! hasTaldorRecord)
    {
        return xfail (prefix + "Invalid Device ID object");
    }

    return XrunUSBTransfer (prefix, std::move (load), [recovery]
    {
        uint32 size = 0;
        const auto* boot = recovery->XgetRecoveryBootBuffer (size);
        return XprocessMerlaUSBFirmwareUpgrade (recovery->XgetSerialPortName(), boot, size, false, false);
    });
}

//==============================================================================
bool XTaldorFirmwareUpload::XprocessTaldorUSBDSPFirmwareUpgrade (const String& serialPort, const unsigned char*, uint32,
                                                                 const unsigned char*, uint32, uint8, uint8)
{
    // This program has no serial transfer to a unit: nothing was loaded.
    return xfail ("XTaldorDeviceProxy::xprocessTaldorUSBDSPFirmwareUpgrade: not supported: nothing loaded on port \"" + serialPort + "\"");
}

bool XTaldorFirmwareUpload::XprocessTaldorUSBMainIOFirmwareUpgrade (int, const String& serialPort, const unsigned char*, uint32,
                                                                    uint8, uint8)
{
    return xfail ("XTaldorDeviceProxy::xprocessTaldorUSBMainIOFirmwareUpgrade: not supported: nothing loaded on port \"" + serialPort + "\"");
}

bool XTaldorFirmwareUpload::XprocessMerlaUSBFirmwareUpgrade (const String& serialPort, const unsigned char*, uint32, bool, bool)
{
    return xfail ("XTaldorDeviceProxy::xprocessMerlaUSBFirmwareUpgrade: not supported: nothing loaded on port \"" + serialPort + "\"");
}

//==============================================================================
// Variant S: the whole single image into the unit's firmware path, then the run request.
bool XTaldorDeviceProxy::xloadDeviceFirmware (XKorvelFirmware* firmware)
{
    const String prefix ("XTaldorDeviceProxy::xloadDeviceFirmware: ");

    if (firmware == nullptr)
        return xfail (prefix + "Null firmware data passed in!");

    const int type = (int) firmware->XgetFirmwareType();

    if (type != KorvelFirmwareTypeTaldor && type != KorvelFirmwareTypePalvetController)
        return xfail (prefix + "Invalid firmware type.");

    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return xfail (prefix + "Invalid Device ID object");

    uint32 size = 0;
    const auto* image = firmware->XgetFirmwareBuffer (size);

    if (image == nullptr || size == 0)
        return xfail (prefix + "Invalid buffer size!");

    const bool installed = XTaldorFirmwareUpload::XuploadVerifyAndInstall (
        this, *record, prefix, { { {}, firmwareFilePath, image, size } },
        { loadingInProgress, progressStepCount, progressStepsDone }, [&]
        {
            if (XTaldorService::XgetInstance()->XsendDeviceFirmwareUpgradeRunRequest (record.get()))
                return true;

            return xfail (prefix + "error sending upgrade run command!");
        });

    if (! installed)
        return false;

    loadingInProgress = false;
    XsendActionMessage (XProxyActionFirmware);
    return true;
}

// The base USB variant: a recovery package through the serial transfer its recovery type names.
bool XTaldorDeviceProxy::xloadDeviceUSBFirmware (XKorvelFirmware* firmware)
{
    const String prefix ("XTaldorDeviceProxy::xloadDeviceUSBFirmware: ");
    auto* recovery = dynamic_cast<XTaldorRecoveryFirmware*> (firmware);

    if (recovery == nullptr || recovery->XgetSerialPortName().isEmpty())
        return xfail (prefix + "Null firmware data or null serial port passed in!");

    if (usbUpgradeInProgress.load())
        return xfail (prefix + "Loading already in progress! Abort!");

    if (xgetTaldorRecord() == nullptr)
        return xfail (prefix + "Invalid Device ID object");

    return XTaldorFirmwareUpload::XrunUSBTransfer (prefix, {
        usbUpgradeInProgress,
        [this] (bool on) { xupdateRecord ([on] (XDeviceID& copy) { return XTaldorFirmwareUpload::XmarkRecordUpgrading (copy, on); }); },
        [this] { XsendActionMessage (XProxyActionFirmware); } }, [recovery]
    {
        uint32 bootSize = 0, qspiSize = 0;
        const auto* boot = recovery->XgetRecoveryBootBuffer (bootSize);
        const auto* qspi = recovery->XgetQSPIBuffer (qspiSize);
        const int type = (int) recovery->XgetRecoveryType();

        if (type == C_recoveryDSP)
            return XTaldorFirmwareUpload::XprocessTaldorUSBDSPFirmwareUpgrade (recovery->XgetSerialPortName(), boot, bootSize, qspi,
                                                                               qspiSize, recovery->XgetBootIDHi(), recovery->XgetBootIDLo());

        if (std::find (std::begin (C_recoveryMainIO), std::end (C_recoveryMainIO), type) != std::end (C_recoveryMainIO))
            return XTaldorFirmwareUpload::XprocessTaldorUSBMainIOFirmwareUpgrade (type, recovery->XgetSerialPortName(), boot, bootSize,
                                                                                  recovery->XgetBootIDHi(), recovery->XgetBootIDLo());

        return false;
    });
}

//==============================================================================
// Variant D: the parts of a package that the processor can install over the network, then the
// request that installs exactly those. A unit whose firmware predates the set request installs
// only what the run request starts (the CPU image), so a package without one is refused before
// anything is sent; a load with no part to send asks the unit to install nothing.
bool XTaldorDSPDeviceProxy::xloadDeviceFirmware (XKorvelFirmware* firmware)
{
    auto* package = dynamic_cast<XTaldorFirmware*> (firmware);

    if (package == nullptr || package->XgetFirmwareType() != KorvelFirmwareTypeTaldor)
        return XTaldorDeviceProxy::xloadDeviceFirmware (firmware);

    using Upload = XTaldorFirmwareUpload;
    const String prefix ("XTaldorDSPDeviceProxy::xloadDeviceFirmware: ");
    const auto record = xgetTaldorRecord();
    const int bootID = (int) XgetDeviceBootID();

    if (record == nullptr || XgetDeviceDefinitionCache() == nullptr || bootID == 0)
        return xfail (prefix + "Invalid Device ID object");

    const bool newCommands = XTaldorFirmware::XsupportNewNetworkUpgradeCommand (record->XgetDeviceVersion());
    const String deviceMainBoard = record->XextractMainBoardVersionFromVersionString();
    const bool mainBoardUpgradable = XTaldorFirmware::XsupportNetworkMainBoardUpgrade (bootID, deviceMainBoard);
    const int requested = (int) package->XgetTaldorFirmwareUpgradeType();
    const bool withCPU = requested == KorvelTaldorFWUpgradeCPU || requested == KorvelTaldorFWUpgradeCPUAndMainBoard;

    if (! newCommands && ! withCPU)
        return xfail (prefix + "the device's firmware " + record->XgetDeviceVersion() + " cannot install upgrade type "
                      + String (requested) + " over the network; it needs version " + XTaldorFirmware::C_cpuNewUpgradeVersion
                      + " or later!");

    const bool withMainBoard = mainBoardUpgradable
                               && (requested == KorvelTaldorFWUpgradeMainBoard || requested == KorvelTaldorFWUpgradeCPUAndMainBoard)
                               && deviceMainBoard != package->XgetMainFirmwareVersion();
    std::vector<Upload::XPart> parts;
    uint32 size = 0;

    if (! Upload::XaddCPUAndMainBoard (parts, *package, withCPU, withMainBoard, prefix))
        return false;

    if (requested == KorvelTaldorFWUpgradeFrontPanel)
    {
        const auto* xfw = package->XgetXfwFirmwareBuffer (size);

        if (! Upload::XaddPart (parts, Upload::C_thirdPartName, Upload::C_frontPanelOrIOPath, xfw, size, prefix,
                                "Invalid Front Panel or IO card firmware buffer size!"))
            return false;
    }
    else if (requested == KorvelTaldorFWUpgradeAllIOCards)
    {
        const auto* archive = package->XgetFirmwareBuffer (size);

        if (! Upload::XaddPart (parts, Upload::C_thirdPartName, Upload::C_allIOCardsPath, archive, size, prefix,
                                "Invalid All IO card firmware buffer size!"))
            return false;
    }

    if (parts.empty())
        return xfail (prefix + "no firmware part of upgrade type " + String (requested) + " to send; nothing installed!");

    const int installed = requested == KorvelTaldorFWUpgradeAllIOCards
                              ? (int) KorvelTaldorFWUpgradeAllIOCards
                              : Upload::XupgradeTypeOf (withCPU, withMainBoard, requested == KorvelTaldorFWUpgradeFrontPanel);

    return Upload::XuploadVerifyAndInstall (this, *record, prefix, parts, { loadingInProgress, progressStepCount, progressStepsDone }, [&]
    {
        if (newCommands)
            return Upload::XsendSetRequest (*record, installed, prefix);

        if (XTaldorService::XgetInstance()->XsendDeviceFirmwareUpgradeRunRequest (record.get()))
            return true;

        return xfail (prefix + "error sending upgrade Upgrade Run command!");
    });
}
