#pragma once

#include "KorvelID/XKorvelFirmware.h"

// What a Taldor-family device installs after an upload; sent as its decimal digit.
enum KorvelTaldorFWUpgradeType : int
{
    KorvelTaldorFWUpgradeMainBoard = 0,
    KorvelTaldorFWUpgradeCPU = 1,
    KorvelTaldorFWUpgradeCPUAndMainBoard = 2,
    KorvelTaldorFWUpgradeFrontPanel = 3,        // front-panel or IO-card ".xfw" file
    KorvelTaldorFWUpgradeCPUAndFrontPanel = 4,
    KorvelTaldorFWUpgradeMainBoardAndFrontPanel = 5,
    KorvelTaldorFWUpgradeAll = 6,
    KorvelTaldorFWUpgradeAllIOCards = 7,        // a plain zip, passed through unchanged
    KorvelTaldorFWUpgradeRecoveryMode = 8
};

// The Taldor family's upgrade files:
// - a zipped single CPU image: the first entry of the zip is the image, big-endian:
//   CRC-32 of bytes 4.. (4), length L of bytes 8.. (4), boot ID high, boot ID low, firmware;
// - a package zip with entries prefix + version + suffix: the CPU part (".zip", itself a zipped
//   CPU image), the main-board part (".xfw") and the front-panel part (".bin"), the prefixes
//   chosen by the device's boot ID;
// - a network upgrade file (".xfw") or a plain zip, held unchanged.
// The inherited image holds the CPU firmware as sent: the zipped CPU image, or the plain zip.
// Every size in a file is checked before it sizes or indexes anything; an archive entry is
// unpacked only up to what the archive can hold (XUtility's bounded unzip).
class XTaldorFirmware : public XKorvelFirmware
{
public:
    using Ptr = ReferenceCountedObjectPtr<XTaldorFirmware>;

    XTaldorFirmware();
    ~XTaldorFirmware() override = default;

    // Loads a zipped single CPU image. A missing file: message 450 and the full path. A CRC that
    // does not match: "Invalid CRC32 checksum"; a length field that does not match the image:
    // "Detected invalid Taldor DSP fimware file!". Nothing else sets a message except the
    // whole-file read (211, 214). Every failure leaves the object as it was.
    bool XloadFirmwareFile (KorvelFirmwareType type, const File& file, String& message) override;

    // Whether the package holds every part its device needs; records the versions found in the
    // entry names. Messages: 450 (missing file), 453 (unknown boot ID), 451, 452, 475 (the
    // first missing part).
    bool XisFirmwareIncludeCPUAndMain (int bootID, const File& file, String& message);

    // Loads the parts named by the versions that XisFirmwareIncludeCPUAndMain recorded; false on
    // any failure, with everything loaded earlier left as it was.
    bool XloadFirmwareIncludeCPUAndMain (int bootID, KorvelFirmwareType type, KorvelTaldorFWUpgradeType upgradeType,
                                         const File& file);

    // A network upgrade file, held unchanged.
    bool XloadXFWFirmwareFile (KorvelTaldorFWUpgradeType upgradeType, const File& file, String& message);

    // A plain zip, held unchanged as the image; the firmware type stays as it was.
    bool XloadDataFromPlainZipFirmwareFile (KorvelFirmwareType type, const File& file,
                                            KorvelTaldorFWUpgradeType upgradeType, String& message);

    // Accepts an image whose boot ID is in the device's group (0x5020/0x5021, 0x3022/0x6024,
    // 0x6120 to 0x6124), otherwise only the exact boot ID. The second argument is not used.
    bool XvalidateFirmwareData (int bootID, int ignored, String& message) override;

    static bool XsupportNewNetworkUpgradeCommand (const String& cpuVersion);
    static bool XsupportNetworkMainBoardUpgrade (int bootID, const String& mainBoardVersion);

    uint8 XgetBootIDHi() const noexcept { return bootIDHi; }
    uint8 XgetBootIDLo() const noexcept { return bootIDLo; }
    KorvelTaldorFWUpgradeType XgetTaldorFirmwareUpgradeType() const noexcept { return upgradeType; }
    String XgetCpuFirmwareVersion() const { return cpuVersion; }
    String XgetMainFirmwareVersion() const { return mainVersion; }
    String XgetFPFirmwareVersion() const { return fpVersion; }
    const unsigned char* XgetMainFirmwareBuffer (uint32& size) const noexcept { return xpartBytes (mainFirmware, size); }
    uint32 XgetMainFirmwareSize() const noexcept { return (uint32) mainFirmware.getSize(); }
    const unsigned char* XgetXfwFirmwareBuffer (uint32& size) const noexcept { return xpartBytes (xfwFirmware, size); }
    uint32 XgetXfwFirmwareSize() const noexcept { return (uint32) xfwFirmware.getSize(); }
    const unsigned char* XgetFPFirmwareBuffer (uint32& size) const noexcept { return xpartBytes (fpFirmware, size); }
    uint32 XgetFPFirmwareSize() const noexcept { return (uint32) fpFirmware.getSize(); }
    // The unpacked CPU image, kept after its check.
    const MemoryBlock& XgetCpuImage() const noexcept { return cpuImage; }

    static const String C_cpuFWPrefix;          // "taldor_unified_v"
    static const String C_mainFWPrefix5020;     // main board of boot ID 0x5020
    static const String C_mainFWPrefix5021;     // main board of boot ID 0x5021
    static const String C_merlaCpuFWPrefix;     // "merla_v"
    static const String C_merlaMainFWPrefix;    // "merla_mainboard_v"
    static const String C_kwoCpuFWPrefix;       // "kwo_v"
    static const String C_kwoBTMainFWPrefix;    // "kwo_bt_mainboard_v"
    static const String C_kwoBTFPFWPrefix;      // "bm83_v"
    static const String C_kwoUSBMainFWPrefix;   // "kwo_usb_mainboard_v"
    static const String C_delfaCpuFWPrefix;     // "delfa_v"
    static const String C_delfaFPFWPrefix;      // "delfa_amp_v"
    static const String C_zipSubfix;            // ".zip"
    static const String C_xfwSubfix;            // ".xfw"
    static const String C_binSubfix;            // ".bin"
    static const String C_cpuNewUpgradeVersion; // "4.1.0"
    static const String C_mainNetworkUpgradeVersion5020; // "6.0"
    static const String C_mainNetworkUpgradeVersion5021; // "4.1"

    // The CPU image header: CRC-32, length, boot ID high and low.
    static constexpr int C_cpuImageHeaderSize = 8;

private:
    struct XPrefixes
    {
        String cpu, main, frontPanel;
    };

    // The package prefixes of a boot ID; false for a boot ID no package is made for.
    static bool xgetPrefixes (int bootID, XPrefixes& prefixes);

    // Unpacks the first entry of a zipped CPU image into `image` and checks it (more than 8
    // bytes, CRC-32, L + 8); `message` (when given) gets the reason of a refusal.
    static bool xunpackCpuImage (const MemoryBlock& cpuZip, MemoryBlock& image, String* message);

    uint8 bootIDHi = 0;
    uint8 bootIDLo = 0;
    MemoryBlock cpuImage;
    KorvelTaldorFWUpgradeType upgradeType = KorvelTaldorFWUpgradeCPU;
    String cpuVersion, mainVersion, fpVersion;
    MemoryBlock mainFirmware;
    MemoryBlock xfwFirmware;
    MemoryBlock fpFirmware;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorFirmware)
};
