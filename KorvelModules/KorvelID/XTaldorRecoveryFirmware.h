#pragma once

#include "KorvelID/XKorvelFirmware.h"

// The kind of a recovery: over the network, or over USB for one device kind.
enum KorvelTaldorRecoveryType : int
{
    KorvelTaldorRecoveryNetwork = 3,
    KorvelTaldorRecoveryKwoBT = 10,
    KorvelTaldorRecoveryKwoUSB = 11,
    KorvelTaldorRecoveryKwoThird = 12,
    KorvelTaldorRecoveryDelfa = 13
};

// A recovery file of a Taldor-family device, read into its parts. The file (big-endian):
// CRC-32 of bytes 4.. (4), boot ID high, boot ID low, payload. For firmware type 4 with the
// network recovery type the payload is combined: B (4), boot image (B), QSPI image (32 MiB),
// R (4), root file system (R), N (4), network upgrade part (N), and the file ends there; for
// every other combination the payload is the boot image.
//
// Every size read from the file is checked against the file's length in 64-bit arithmetic
// before anything is allocated, and a combined file is read part by part into buffers of the
// announced sizes, never into one copy of the whole file. The loader does not recompute the CRC
// (XValidategetFWFileBootID does).
class XTaldorRecoveryFirmware : public XKorvelFirmware
{
public:
    using Ptr = ReferenceCountedObjectPtr<XTaldorRecoveryFirmware>;

    explicit XTaldorRecoveryFirmware (KorvelTaldorRecoveryType recoveryType);
    ~XTaldorRecoveryFirmware() override = default;

    KorvelTaldorRecoveryType XgetRecoveryType() const noexcept { return recoveryType; }
    uint8 XgetBootIDHi() const noexcept { return bootIDHi; }
    uint8 XgetBootIDLo() const noexcept { return bootIDLo; }

    // A part's bytes; null (and size 0) when it is empty.
    const unsigned char* XgetRecoveryBootBuffer (uint32& size) const noexcept { return xpartBytes (recoveryBoot, size); }
    const unsigned char* XgetQSPIBuffer (uint32& size) const noexcept { return xpartBytes (qspi, size); }
    const unsigned char* XgetRootFSBuffer (uint32& size) const noexcept { return xpartBytes (rootFS, size); }
    const unsigned char* XgetNetworkUpgradeBuffer (uint32& size) const noexcept { return xpartBytes (networkUpgrade, size); }

    // The boot ID of a recovery file whose CRC is right; 0 for any other file.
    static int XValidategetFWFileBootID (const File& file);

    // Parses the file into the parts; true only when every part was read completely and a
    // combined file ends right after its network part. A failure may leave parts filled.
    bool XloadDataFromFirmwareFile (KorvelFirmwareType type, const File& file);

    // Builds "recovery.xfw" (CRC-32, R + N + 8, R, root file system, N, network part) in the
    // data folder, zips it into "recovery.zip" and takes the zip as the image. Each file is
    // written whole under a temporary name and then moved over its target.
    bool XprepareTaldorNetworkRecoveryBuffer();

    // Moves the boot image into the image.
    bool XpreparePebarNetworkRecoveryBuffer();

    // Writes the boot ID (16-bit little-endian at 270336) and, when asked, the MAC address
    // (6 bytes at 262184) into the boot image. The second flag is not used.
    bool XreplaceMerlaFirmwareInfo (bool writeMacAddress, bool ignored, int bootID, const String& macAddress);

    static constexpr uint32 C_qspiSize = 33554432;
    static constexpr int C_headerSize = 6;               // CRC-32, boot ID high and low
    static constexpr size_t C_merlaBootIDOffset = 270336;
    static constexpr size_t C_merlaMacOffset = 262184;
    static const String C_recoveryXfwName;              // "recovery.xfw"
    static const String C_recoveryZipName;              // "recovery.zip"

private:
    bool xloadCombined (InputStream& in, int64 length, const File& file);

    KorvelTaldorRecoveryType recoveryType;
    MemoryBlock recoveryBoot;
    MemoryBlock qspi;
    MemoryBlock rootFS;
    MemoryBlock networkUpgrade;
    uint8 bootIDHi = 0;
    uint8 bootIDLo = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorRecoveryFirmware)
};
