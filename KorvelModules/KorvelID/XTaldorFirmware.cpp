#include "KorvelID/XTaldorFirmware.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

const String XTaldorFirmware::C_cpuFWPrefix ("taldor_unified_v");
const String XTaldorFirmware::C_mainFWPrefix5020 ("taldor_main5020_v");
const String XTaldorFirmware::C_mainFWPrefix5021 ("taldor_main5021_v");
const String XTaldorFirmware::C_merlaCpuFWPrefix ("merla_v");
const String XTaldorFirmware::C_merlaMainFWPrefix ("merla_mainboard_v");
const String XTaldorFirmware::C_kwoCpuFWPrefix ("kwo_v");
const String XTaldorFirmware::C_kwoBTMainFWPrefix ("kwo_bt_mainboard_v");
const String XTaldorFirmware::C_kwoBTFPFWPrefix ("bm83_v");
const String XTaldorFirmware::C_kwoUSBMainFWPrefix ("kwo_usb_mainboard_v");
const String XTaldorFirmware::C_delfaCpuFWPrefix ("delfa_v");
const String XTaldorFirmware::C_delfaFPFWPrefix ("delfa_amp_v");
const String XTaldorFirmware::C_zipSubfix (".zip");
const String XTaldorFirmware::C_xfwSubfix (".xfw");
const String XTaldorFirmware::C_binSubfix (".bin");
const String XTaldorFirmware::C_cpuNewUpgradeVersion ("4.1.0");
const String XTaldorFirmware::C_mainNetworkUpgradeVersion5020 ("6.0");
const String XTaldorFirmware::C_mainNetworkUpgradeVersion5021 ("4.1");

namespace
{
constexpr int C_messageNoCPU = 451;
constexpr int C_messageNoMainBoard = 452;
constexpr int C_messageUnsupportedBootID = 453;
constexpr int C_messageNoFrontPanel = 475;

constexpr int C_bootIDTaldorA = 0x5020;
constexpr int C_bootIDTaldorB = 0x5021;
constexpr int C_bootIDMerla = 0x6120;
constexpr int C_bootIDKwoBT = 0x6121;
constexpr int C_bootIDKwoUSB = 0x6122;
constexpr int C_bootIDKwoThird = 0x6123;
constexpr int C_bootIDDelfa = 0x6124;

const char* const C_crcMismatchText = "Invalid CRC32 checksum";
const char* const C_lengthMismatchText = "Detected invalid Taldor DSP fimware file!";
const char* const C_cannotReadText = "Cannot read fimware file!";

// Boot IDs whose firmware is interchangeable: an image of any member of a group suits a device
// of any other member.
bool xinSameGroup (int expected, int actual)
{
    auto inPair = [] (int a, int b, int x) { return x == a || x == b; };

    if (inPair (0x5020, 0x5021, expected))
        return inPair (0x5020, 0x5021, actual);

    if (inPair (0x3022, 0x6024, expected))
        return inPair (0x3022, 0x6024, actual);

    if (expected >= 0x6120 && expected <= 0x6124)
        return actual >= 0x6120 && actual <= 0x6124;

    return expected == actual;
}

// The version part of an entry name: after the prefix, up to the last occurrence of the
// suffix. A name that does not hold the suffix after the prefix names no part of this kind.
bool xmatchEntry (const String& name, const String& prefix, const String& suffix, String& version)
{
    if (prefix.isEmpty() || ! name.startsWith (prefix))
        return false;

    const int end = name.lastIndexOf (suffix);

    if (end < prefix.length())
        return false;

    version = name.substring (prefix.length(), end);
    return true;
}
} // namespace

//==============================================================================
XTaldorFirmware::XTaldorFirmware()
{
    firmwareType = KorvelFirmwareTypeTaldor;
}

bool XTaldorFirmware::xgetPrefixes (int bootID, XPrefixes& prefixes)
{
    switch (bootID)
    {
        case C_bootIDTaldorA:  prefixes = { C_cpuFWPrefix, C_mainFWPrefix5020, {} }; return true;
        case C_bootIDTaldorB:  prefixes = { C_cpuFWPrefix, C_mainFWPrefix5021, {} }; return true;
        case C_bootIDMerla:    prefixes = { C_merlaCpuFWPrefix, C_merlaMainFWPrefix, {} }; return true;
        case C_bootIDKwoBT:    prefixes = { C_kwoCpuFWPrefix, C_kwoBTMainFWPrefix, C_kwoBTFPFWPrefix }; return true;
        case C_bootIDKwoUSB:   prefixes = { C_kwoCpuFWPrefix, C_kwoUSBMainFWPrefix, {} }; return true;
        case C_bootIDKwoThird: prefixes = { C_kwoCpuFWPrefix, {}, {} }; return true;
        case C_bootIDDelfa:    prefixes = { C_delfaCpuFWPrefix, {}, C_delfaFPFWPrefix }; return true;
        default:               return false;
    }
}

bool XTaldorFirmware::xunpackCpuImage (const MemoryBlock& cpuZip, MemoryBlock& image, String* message)
{
    MemoryBlock unpacked;

    if (! XUtility::XunzipMemoryToMemory (cpuZip.getData(), cpuZip.getSize(), unpacked)
        || unpacked.getSize() <= (size_t) C_cpuImageHeaderSize)
        return false;

    const auto* bytes = static_cast<const unsigned char*> (unpacked.getData());

    if (xfirmwareCRC32 (0, bytes + 4, unpacked.getSize() - 4) != ByteOrder::bigEndianInt (bytes))
    {
        if (message != nullptr)
            *message = C_crcMismatchText;
        return false;
    }

    // The length field counts the bytes after offset 8; compared in 64 bits, so no value of it
    // wraps into a match.
    if ((uint64) unpacked.getSize() != (uint64) ByteOrder::bigEndianInt (bytes + 4) + (uint64) C_cpuImageHeaderSize)
    {
        if (message != nullptr)
            *message = C_lengthMismatchText;
        return false;
    }

    image.swapWith (unpacked);
    return true;
}

//==============================================================================
bool XTaldorFirmware::XloadFirmwareFile (KorvelFirmwareType type, const File& file, String& message)
{
    MemoryBlock cpuZip;
    const auto result = xreadWholeFile (file, cpuZip, "XTaldorFirmware::XloadFirmwareFile");

    if (result != XFileReadResult::ok)
    {
        message = xfileReadMessage (result, file);
        return false;
    }

    MemoryBlock image;

    if (! xunpackCpuImage (cpuZip, image, &message))
        return false;

    const auto* bytes = static_cast<const unsigned char*> (image.getData());
    bootIDHi = bytes[8];
    bootIDLo = bytes[9];
    cpuImage.swapWith (image);
    firmwareImage.swapWith (cpuZip);
    firmwareType = type;
    return true;
}

bool XTaldorFirmware::XisFirmwareIncludeCPUAndMain (int bootID, const File& file, String& message)
{
    if (! file.existsAsFile())
    {
        message = xfileReadMessage (XFileReadResult::notFound, file);
        return false;
    }

    cpuVersion.clear();
    mainVersion.clear();
    fpVersion.clear();

    XPrefixes prefixes;

    if (! xgetPrefixes (bootID, prefixes))
    {
        message = XLiteral::XgetString (C_messageUnsupportedBootID) + String::formatted ("0x%04x", bootID);
        return false;
    }

    bool cpuFound = false, mainFound = false, fpFound = false;

    // The first matching name of each kind wins.
    for (const auto& name : XUtility::XgetZipFileNames (file))
    {
        String version;

        if (! cpuFound && xmatchEntry (name, prefixes.cpu, C_zipSubfix, version))
        {
            cpuFound = true;
            cpuVersion = version;
        }
        else if (! mainFound && xmatchEntry (name, prefixes.main, C_xfwSubfix, version))
        {
            mainFound = true;
            mainVersion = version;
        }
        else if (! fpFound && xmatchEntry (name, prefixes.frontPanel, C_binSubfix, version))
        {
            fpFound = true;
            fpVersion = version;
        }
    }

    if (prefixes.cpu.isNotEmpty() && ! cpuFound)
        message = XLiteral::XgetString (C_messageNoCPU);
    else if (prefixes.main.isNotEmpty() && ! mainFound)
        message = XLiteral::XgetString (C_messageNoMainBoard);
    else if (prefixes.frontPanel.isNotEmpty() && ! fpFound)
        message = XLiteral::XgetString (C_messageNoFrontPanel);
    else
        return true;

    return false;
}

bool XTaldorFirmware::XloadFirmwareIncludeCPUAndMain (int bootID, KorvelFirmwareType type,
                                                      KorvelTaldorFWUpgradeType newUpgradeType, const File& file)
{
    if (! file.existsAsFile())
        return false;

    upgradeType = newUpgradeType;

    XPrefixes prefixes;

    if (! xgetPrefixes (bootID, prefixes))
        return false;

    MemoryBlock package;

    if (xreadWholeFile (file, package, "XTaldorFirmware::XloadFirmwareIncludeCPUAndMain") != XFileReadResult::ok)
        return false;

    // Every entry is unpacked by the bounded unzip: no more than the package can hold, and no
    // more than the entry really inflates to.
    auto extract = [&package] (const String& name, MemoryBlock& block)
    {
        return XUtility::XunzipIndividualFileMemoryToMemory (package.getData(), package.getSize(), name, block);
    };

    MemoryBlock cpuZip, image, main, frontPanel;

    if (! extract (prefixes.cpu + cpuVersion + C_zipSubfix, cpuZip) || ! xunpackCpuImage (cpuZip, image, nullptr))
        return false;

    if (prefixes.main.isNotEmpty() && ! extract (prefixes.main + mainVersion + C_xfwSubfix, main))
        return false;

    if (prefixes.frontPanel.isNotEmpty() && ! extract (prefixes.frontPanel + fpVersion + C_binSubfix, frontPanel))
        return false;

    const auto* bytes = static_cast<const unsigned char*> (image.getData());
    bootIDHi = bytes[8];
    bootIDLo = bytes[9];
    firmwareType = type;
    cpuImage.swapWith (image);
    firmwareImage.swapWith (cpuZip);

    if (prefixes.main.isNotEmpty())
        mainFirmware.swapWith (main);

    if (prefixes.frontPanel.isNotEmpty())
        fpFirmware.swapWith (frontPanel);

    return true;
}

bool XTaldorFirmware::XloadXFWFirmwareFile (KorvelTaldorFWUpgradeType newUpgradeType, const File& file, String& message)
{
    if (! file.existsAsFile())
    {
        message = xfileReadMessage (XFileReadResult::notFound, file);
        return false;
    }

    upgradeType = newUpgradeType;

    MemoryBlock xfw;
    const auto result = xreadWholeFile (file, xfw, "XTaldorFirmware::XloadXFWFirmwareFile");

    if (result != XFileReadResult::ok)
    {
        message = xfileReadMessage (result, file);
        return false;
    }

    xfwFirmware.swapWith (xfw);
    return true;
}

bool XTaldorFirmware::XloadDataFromPlainZipFirmwareFile (KorvelFirmwareType, const File& file,
                                                         KorvelTaldorFWUpgradeType newUpgradeType, String& message)
{
    MemoryBlock zip;
    const auto result = xreadWholeFile (file, zip, "XTaldorFirmware::XloadDataFromPlainZipFirmwareFile");

    if (result != XFileReadResult::ok)
    {
        message = result == XFileReadResult::shortRead ? String (C_cannotReadText) : xfileReadMessage (result, file);
        return false;
    }

    firmwareImage.swapWith (zip);
    upgradeType = newUpgradeType;
    return true;
}

bool XTaldorFirmware::XvalidateFirmwareData (int bootID, int, String& message)
{
    const int imageBootID = ((int) bootIDHi << 8) | (int) bootIDLo;

    if (xinSameGroup (bootID, imageBootID))
        return true;

    message = XLiteral::XgetString (C_messageInvalidType) + String::toHexString (bootID) + "->"
              + String::formatted ("%2x", (unsigned int) bootIDHi) + String::formatted ("%2x", (unsigned int) bootIDLo);
    return false;
}

bool XTaldorFirmware::XsupportNewNetworkUpgradeCommand (const String& version)
{
    return XUtility::XcheckDeviceVersion (C_cpuNewUpgradeVersion, version);
}

bool XTaldorFirmware::XsupportNetworkMainBoardUpgrade (int bootID, const String& version)
{
    switch (bootID)
    {
        case C_bootIDTaldorA: return XUtility::XcheckDeviceVersion (C_mainNetworkUpgradeVersion5020, version);
        case C_bootIDTaldorB: return XUtility::XcheckDeviceVersion (C_mainNetworkUpgradeVersion5021, version);
        default:              return false;
    }
}
