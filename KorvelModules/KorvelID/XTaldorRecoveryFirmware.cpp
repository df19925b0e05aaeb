#include "KorvelID/XTaldorRecoveryFirmware.h"
#include "KorvelID/XConfigImageCacheFile.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

const String XTaldorRecoveryFirmware::C_recoveryXfwName ("recovery.xfw");
const String XTaldorRecoveryFirmware::C_recoveryZipName ("recovery.zip");

namespace
{
const String C_loadContext ("XTaldorRecoveryFirmware::XloadDataFromFirmwareFile");

constexpr int C_sizeFieldBytes = 4;
constexpr uint64 C_maxPartSize = 0xFFFFFFFFu;

// Reads one big-endian size field.
bool xreadSize (InputStream& in, uint32& size, const File& file)
{
    unsigned char field[C_sizeFieldBytes];

    if (! XConfigImageCacheFile::XreadExactly (in, field, sizeof (field), C_loadContext, file))
        return false;

    size = ByteOrder::bigEndianInt (field);
    return true;
}

// Sizes the part (only after its size was checked against the file) and fills it from the file.
bool xreadPart (InputStream& in, MemoryBlock& part, uint32 size, const File& file)
{
    part.reset();
    part.setSize ((size_t) size, false);
    return XConfigImageCacheFile::XreadExactly (in, part.getData(), (size_t) size, C_loadContext, file);
}

bool xrefuseSize (const char* field, uint64 size, uint64 end, int64 length, const File& file)
{
    XLogger::Xlog (XLogLevelError, C_loadContext + ": " + field + " of " + String (size) + " bytes ends at "
                                       + String (end) + ", the file holds " + String (length) + " bytes:"
                                       + file.getFullPathName());
    return false;
}
} // namespace

//==============================================================================
XTaldorRecoveryFirmware::XTaldorRecoveryFirmware (KorvelTaldorRecoveryType type)
    : recoveryType (type)
{
    firmwareType = KorvelFirmwareTypeTaldor;
}

int XTaldorRecoveryFirmware::XValidategetFWFileBootID (const File& file)
{
    if (! file.existsAsFile())
        return 0;

    FileInputStream in (file);
    const int64 length = in.openedOk() ? in.getTotalLength() : 0;

    if (length < C_headerSize)
        return 0;

    unsigned char header[C_headerSize];

    if (in.read (header, C_headerSize) != C_headerSize)
        return 0;

    // The file is streamed through the CRC: a recovery file is tens of megabytes.
    uint32 crc = xfirmwareCRC32 (0, header + 4, 2);
    HeapBlock<unsigned char> chunk (65536);
    int64 done = C_headerSize;

    while (done < length)
    {
        const int got = in.read (chunk.get(), (int) jmin ((int64) 65536, length - done));

        if (got <= 0)
            return 0;

        crc = xfirmwareCRC32 (crc, chunk.get(), (size_t) got);
        done += got;
    }

    if (crc != ByteOrder::bigEndianInt (header))
        return 0;

    return ((int) header[4] << 8) | (int) header[5];
}

bool XTaldorRecoveryFirmware::XloadDataFromFirmwareFile (KorvelFirmwareType type, const File& file)
{
    if (! file.existsAsFile())
        return false;

    auto in = XConfigImageCacheFile::XopenCacheFile (file, C_loadContext);

    if (in == nullptr)
        return false;

    const int64 length = in->getTotalLength();
    unsigned char header[C_headerSize];

    // The CRC is not recomputed here: XValidategetFWFileBootID checks it before a recovery.
    if (length < C_headerSize || ! XConfigImageCacheFile::XreadExactly (*in, header, sizeof (header), C_loadContext, file))
        return false;

    bootIDHi = header[4];
    bootIDLo = header[5];

    if (type == KorvelFirmwareTypeTaldor && recoveryType == KorvelTaldorRecoveryNetwork)
        return xloadCombined (*in, length, file);

    const uint64 bootSize = (uint64) length - C_headerSize;

    if (bootSize > C_maxPartSize)
        return xrefuseSize ("boot image", bootSize, (uint64) length, length, file);

    return xreadPart (*in, recoveryBoot, (uint32) bootSize, file);
}

bool XTaldorRecoveryFirmware::xloadCombined (InputStream& in, int64 length, const File& file)
{
    const uint64 fileLength = (uint64) length;
    uint32 bootSize = 0;

    if (length < C_headerSize + C_sizeFieldBytes || ! xreadSize (in, bootSize, file))
        return false;

    // Each announced size is checked against what is left of the file, in 64 bits, before its
    // buffer is made: a lying size never allocates more than the file can hold.
    const uint64 qspiEnd = (uint64) C_headerSize + C_sizeFieldBytes + bootSize + C_qspiSize;

    if (qspiEnd + C_sizeFieldBytes > fileLength)
        return xrefuseSize ("boot image", bootSize, qspiEnd + C_sizeFieldBytes, length, file);

    if (! xreadPart (in, recoveryBoot, bootSize, file) || ! xreadPart (in, qspi, C_qspiSize, file))
        return false;

    uint32 rootSize = 0;

    if (! xreadSize (in, rootSize, file))
        return false;

    rootFS.reset();
    networkUpgrade.reset();

    const uint64 rootEnd = qspiEnd + C_sizeFieldBytes + rootSize;

    if (rootEnd + C_sizeFieldBytes > fileLength)
        return xrefuseSize ("root file system", rootSize, rootEnd + C_sizeFieldBytes, length, file);

    uint32 networkSize = 0;

    if (! xreadPart (in, rootFS, rootSize, file) || ! xreadSize (in, networkSize, file))
        return false;

    // The file ends right after the network part: a short part and trailing bytes are refused.
    const uint64 networkEnd = rootEnd + C_sizeFieldBytes + networkSize;

    if (networkEnd != fileLength)
        return xrefuseSize ("network upgrade part", networkSize, networkEnd, length, file);

    return xreadPart (in, networkUpgrade, networkSize, file) && in.getPosition() == length;
}

bool XTaldorRecoveryFirmware::XprepareTaldorNetworkRecoveryBuffer()
{
    const String context ("XTaldorRecoveryFirmware::XprepareTaldorNetworkRecoveryBuffer");

    if (rootFS.getSize() == 0 || networkUpgrade.getSize() == 0)
    {
        XLogger::Xlog (XLogLevelError, context + ": Invalid data buffer");
        return false;
    }

    const uint64 packageSize = (uint64) rootFS.getSize() + networkUpgrade.getSize() + 16;

    if (packageSize > C_maxPartSize)
    {
        XLogger::Xlog (XLogLevelError, context + ": recovery package of " + String (packageSize) + " bytes is too large");
        return false;
    }

    // The fields around the two parts; the CRC over bytes 4 to the end is taken from the pieces,
    // so the package is streamed to the file without a copy of the parts.
    unsigned char lengthAndRoot[8], networkField[4], crcField[4];
    XUtility::XwriteBigEndian (lengthAndRoot, (uint32) (packageSize - 8), 4);
    XUtility::XwriteBigEndian (lengthAndRoot + 4, (uint32) rootFS.getSize(), 4);
    XUtility::XwriteBigEndian (networkField, (uint32) networkUpgrade.getSize(), 4);

    uint32 crc = xfirmwareCRC32 (0, lengthAndRoot, sizeof (lengthAndRoot));
    crc = xfirmwareCRC32 (crc, rootFS.getData(), rootFS.getSize());
    crc = xfirmwareCRC32 (crc, networkField, sizeof (networkField));
    crc = xfirmwareCRC32 (crc, networkUpgrade.getData(), networkUpgrade.getSize());
    XUtility::XwriteBigEndian (crcField, crc, 4);

    const File folder (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy());
    const File xfwFile = folder.getChildFile (C_recoveryXfwName);
    const File zipFile = folder.getChildFile (C_recoveryZipName);

    // Files of an earlier recovery go first, so a failure below leaves none that could be taken
    // for this one.
    for (const auto& old : { xfwFile, zipFile })
    {
        if (old.exists() && ! old.deleteFile())
        {
            XLogger::Xlog (XLogLevelError, context + ": Cannot remove file:" + old.getFullPathName());
            return false;
        }
    }

    const bool written = XUtility::XwriteFileThroughTemp (xfwFile, [&] (FileOutputStream& out)
    {
        return out.write (crcField, sizeof (crcField)) && out.write (lengthAndRoot, sizeof (lengthAndRoot))
               && out.write (rootFS.getData(), rootFS.getSize()) && out.write (networkField, sizeof (networkField))
               && out.write (networkUpgrade.getData(), networkUpgrade.getSize());
    });

    if (! written)
    {
        XLogger::Xlog (XLogLevelError, context + ": Cannot write file:" + xfwFile.getFullPathName());
        return false;
    }

    if (! XUtility::XgenerateZipFile (zipFile.getFullPathName(), xfwFile))
    {
        XLogger::Xlog (XLogLevelError, context + ": Cannot write file:" + zipFile.getFullPathName());
        return false;
    }

    MemoryBlock zip;

    if (xreadWholeFile (zipFile, zip, context) != XFileReadResult::ok)
    {
        XLogger::Xlog (XLogLevelError, context + ": Cannot read file:" + zipFile.getFullPathName());
        return false;
    }

    firmwareImage.swapWith (zip);
    return true;
}

bool XTaldorRecoveryFirmware::XpreparePebarNetworkRecoveryBuffer()
{
    if (recoveryBoot.getSize() == 0)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorRecoveryFirmware::XpreparePebarNetworkRecoveryBuffer: Invalid data buffer");
        return false;
    }

    firmwareImage.swapWith (recoveryBoot);
    recoveryBoot.reset();
    return true;
}

bool XTaldorRecoveryFirmware::XreplaceMerlaFirmwareInfo (bool writeMacAddress, bool, int bootID, const String& macAddress)
{
    // The 2-byte boot ID field must lie wholly inside the image.
    if (recoveryBoot.getSize() < C_merlaBootIDOffset + 2)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorRecoveryFirmware::XreplaceMerlaFirmwareInfo: Invalid data buffer : BootID segment not exists");
        return false;
    }

    auto* image = static_cast<unsigned char*> (recoveryBoot.getData());
    image[C_merlaBootIDOffset] = (unsigned char) (bootID & 0xFF);
    image[C_merlaBootIDOffset + 1] = (unsigned char) ((bootID >> 8) & 0xFF);

    if (! writeMacAddress)
        return true;

    if (recoveryBoot.getSize() <= C_merlaMacOffset + 6)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorRecoveryFirmware::XreplaceMerlaFirmwareInfo: Invalid data buffer. Mac address segment not exists");
        return false;
    }

    unsigned char mac[6];

    if (! XUtility::XconvertStringToMacAddress (macAddress, mac))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorRecoveryFirmware::XreplaceMerlaFirmwareInfo: Invalid MAC address : " + macAddress);
        return false;
    }

    std::memcpy (image + C_merlaMacOffset, mac, sizeof (mac));
    return true;
}
