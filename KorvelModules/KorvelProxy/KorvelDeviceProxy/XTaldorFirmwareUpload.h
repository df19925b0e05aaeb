#pragma once

#include "KorvelJuceCoreHeader.h"

#include <atomic>
#include <functional>
#include <vector>

class XBaseProxy;
class XDeviceID;
class XKorvelFirmware;
class XTaldorFirmware;

/*  What the firmware loads of the Taldor family's proxies share (the operations themselves are
    members of the proxies, in XTaldorFirmwareUpload.cpp).

    A network load uploads each part of a package as a file into the unit, reads every part back,
    compares it byte by byte with the local image and only then tells the unit what to install.
    Two network loads of one proxy never run at once: the second is refused while the first holds
    the proxy, since their uploads would overwrite each other's files in the unit.

    A USB load marks the proxy and its record as upgrading for exactly the duration of the serial
    transfer. This program has no serial transfer to a unit: the transfer steps say so and answer
    false, so a USB load never reports a success it did not have. */
class XTaldorFirmwareUpload
{
public:
    // One part of a load: its name in the validation line (empty: none), where it goes in the
    // unit, and the local image.
    struct XPart
    {
        String name;
        String devicePath;
        const unsigned char* image = nullptr;
        uint32 size = 0;
    };

    // The load state of the proxy that runs the load.
    struct XLoadState
    {
        std::atomic<bool>& loading;
        std::atomic<int>& stepTotal;
        std::atomic<int>& stepsDone;
    };

    // Uploads and reads back every part (two progress steps each), verifies them and runs
    // `install` (which logs its own failure). The loading flag is set once the transfer starts and
    // cleared on every failure after that; on success it is left for the caller. False, logged
    // with `prefix`, when another network load of `owner` runs, when a transfer fails, when a part
    // read back differs and when `install` fails. A stop of `owner` (its manager left its
    // service) ends the load at its next request, logged at info level.
    static bool XuploadVerifyAndInstall (const XBaseProxy* owner, XDeviceID& record, const String& prefix,
                                         const std::vector<XPart>& parts, XLoadState state,
                                         const std::function<bool()>& install);

    // Adds a part of a package to a load; false, logged as `prefix` + `invalidLine`, when its
    // image is null or empty.
    static bool XaddPart (std::vector<XPart>& parts, const String& name, const String& devicePath, const unsigned char* image,
                          uint32 size, const String& prefix, const char* invalidLine);

    // The CPU image (when `withCPU`) and then the main-board image (when `withMainBoard`) of a
    // package as parts; false, logged, when one of them is null or empty.
    static bool XaddCPUAndMainBoard (std::vector<XPart>& parts, const XTaldorFirmware& package, bool withCPU, bool withMainBoard,
                                     const String& prefix);

    // What a unit installs after a load of these parts: main board 0, CPU 1, CPU and main board 2,
    // front panel 3, CPU and front panel 4, main board and front panel 5, all three 6; -1 for
    // none.
    static int XupgradeTypeOf (bool cpu, bool mainBoard, bool frontPanel);

    // The install step of the package loads: the set request with `type` (logged with `prefix`
    // when refused).
    static bool XsendSetRequest (XDeviceID& record, int type, const String& prefix);

    // The USB state of the proxy that runs a USB load.
    struct XUSBLoad
    {
        std::atomic<bool>& inProgress;
        std::function<void (bool upgrading)> markRecord;    // the record's upgrading flag
        std::function<void()> announce;                     // action 9
    };

    // The record's upgrading flag on a copy being published (for XDeviceProxy::xupdateRecord);
    // false, nothing to publish, when it is not a Taldor record or holds the flag already.
    static bool XmarkRecordUpgrading (XDeviceID& copy, bool upgrading);

    // Marks the proxy and its record as upgrading, announces it, runs `transfer` and clears both
    // marks again: the transfer's result. Refused (logged with `prefix`) while another USB load
    // of the proxy runs.
    static bool XrunUSBTransfer (const String& prefix, XUSBLoad load, const std::function<bool()>& transfer);

    // The USB load of a wall plate: the recovery package's boot image with `bootID` written into
    // it, sent by the Merla transfer. `bootID` 0: a recovery type without a wall plate.
    static bool XloadWallPlateUSBFirmware (const String& prefix, XKorvelFirmware* firmware,
                                           const std::function<int (int recoveryType)>& bootIDOf,
                                           bool hasTaldorRecord, XUSBLoad load);

    // The serial transfers of a recovery image. Not supported here: each logs so and answers
    // false.
    static bool XprocessTaldorUSBDSPFirmwareUpgrade (const String& serialPort, const unsigned char* bootImage, uint32 bootSize,
                                                     const unsigned char* qspiImage, uint32 qspiSize, uint8 bootIDHi, uint8 bootIDLo);
    static bool XprocessTaldorUSBMainIOFirmwareUpgrade (int recoveryType, const String& serialPort, const unsigned char* bootImage,
                                                        uint32 bootSize, uint8 bootIDHi, uint8 bootIDLo);
    static bool XprocessMerlaUSBFirmwareUpgrade (const String& serialPort, const unsigned char* bootImage, uint32 bootSize,
                                                 bool firstFlag, bool secondFlag);

    // The files a load writes into a unit.
    static const String C_cpuPath;              // "/root/tmp/Firmware.zip"
    static const String C_mainBoardPath;        // "/root/tmp/board/mainboard.xfw"
    static const String C_frontPanelOrIOPath;   // "/root/tmp/board/io-fp.xfw"
    static const String C_allIOCardsPath;       // "/root/tmp/board/io.zip"
    static const String C_wallPlateFrontPanelPath;   // "/root/tmp/board/frontpanel.bin"

    // The part names of the validation line.
    static const String C_cpuPartName;          // "CPU FW"
    static const String C_mainBoardPartName;    // "Main board"
    static const String C_thirdPartName;        // "Front Panel FW"

    static constexpr int C_merlaBootID = 0x6120;

private:
    XTaldorFirmwareUpload() = delete;
};
