#include "KorvelID/XKorvelFirmware.h"
#include "KorvelID/XConfigImageCacheFile.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

namespace
{
constexpr int C_bootIDDigits = 4;
constexpr int C_checkByteDigits = 2;
constexpr uint32 C_crcPolynomial = 0xEDB88320u;

// A hexadecimal field of the trailer. "%4x" pads with leading blanks, so those are passed over;
// anything else that is not a hex digit makes the field invalid (-1), so no stray byte of a
// damaged file reads as a matching boot ID.
int xparseTrailerHex (const unsigned char* text, int count)
{
    int position = 0;

    while (position < count && text[position] == ' ')
        ++position;

    if (position == count)
        return -1;

    int value = 0;

    for (; position < count; ++position)
    {
        const int digit = CharacterFunctions::getHexDigitValue ((juce_wchar) text[position]);

        if (digit < 0)
            return -1;

        value = value * 16 + digit;
    }

    return value;
}
} // namespace

//==============================================================================
bool XKorvelFirmware::XloadFirmwareFile (KorvelFirmwareType type, const File& file, String& message)
{
    MemoryBlock image;
    const auto result = xreadWholeFile (file, image, "XKorvelFirmware::XloadFirmwareFile");

    if (result == XFileReadResult::badSize)
        XLogger::Xlog (XLogLevelError, "XKorvelFirmware::XloadFirmwareFile: invalid firmware size for file:" + file.getFullPathName());

    if (result != XFileReadResult::ok)
    {
        message = xfileReadMessage (result, file);
        return false;
    }

    firmwareImage.swapWith (image);
    firmwareType = type;

    if (firmwareImage.getSize() >= (size_t) C_trailerSize)
        XUtility::XdumpBuffer ("Read in from file",
                               static_cast<const unsigned char*> (firmwareImage.getData()) + firmwareImage.getSize() - C_trailerSize,
                               (unsigned int) C_bootIDDigits);
    return true;
}

bool XKorvelFirmware::XvalidateFirmwareData (int bootID, int checkByte, String& message)
{
    if (firmwareImage.getSize() < (size_t) C_trailerSize)
    {
        message = XLiteral::XgetString (C_messageInvalidSize);
        return false;
    }

    const auto* trailer = static_cast<const unsigned char*> (firmwareImage.getData()) + firmwareImage.getSize() - C_trailerSize;
    const int fileBootID = xparseTrailerHex (trailer, C_bootIDDigits);
    const int fileCheckByte = xparseTrailerHex (trailer + C_bootIDDigits, C_checkByteDigits);

    if (fileCheckByte != checkByte || fileBootID != bootID)
    {
        message = XLiteral::XgetString (C_messageInvalidType) + String::toHexString (bootID) + "->0x"
                  + XUtility::XdecodeUTF8 (trailer, C_bootIDDigits);
        return false;
    }

    return true;
}

void XKorvelFirmware::XreplaceFirmwareBootID (int bootID)
{
    if (firmwareImage.getSize() < (size_t) C_trailerSize)
        return;

    // A boot ID is 16 bits: its text is always exactly the 4 characters of the field.
    const String text = String::formatted ("%4x", (unsigned int) bootID & 0xFFFFu);
    auto* field = static_cast<unsigned char*> (firmwareImage.getData()) + firmwareImage.getSize() - C_trailerSize;
    std::memcpy (field, text.toRawUTF8(), (size_t) C_bootIDDigits);
    XUtility::XdumpBuffer ("After replace", field, (unsigned int) C_bootIDDigits);
}

const unsigned char* XKorvelFirmware::XgetFirmwareBuffer (uint32& size) const noexcept
{
    return xpartBytes (firmwareImage, size);
}

//==============================================================================
XKorvelFirmware::XFileReadResult XKorvelFirmware::xreadWholeFile (const File& file, MemoryBlock& block,
                                                                   const String& context)
{
    if (! file.existsAsFile())
        return XFileReadResult::notFound;

    int64 length = -1;

    if (XConfigImageCacheFile::XreadWholeCacheFile (file, block, 1, C_maxFirmwareFileBytes, context, length))
        return XFileReadResult::ok;

    if (length < 0)
        return XFileReadResult::notFound;

    return (length < 1 || length > C_maxFirmwareFileBytes) ? XFileReadResult::badSize : XFileReadResult::shortRead;
}

String XKorvelFirmware::xfileReadMessage (XFileReadResult result, const File& file)
{
    switch (result)
    {
        case XFileReadResult::notFound:  return XLiteral::XgetString (C_messageFileNotFound) + file.getFullPathName();
        case XFileReadResult::badSize:   return XLiteral::XgetString (C_messageInvalidSize);
        case XFileReadResult::shortRead: return XLiteral::XgetString (C_messageLoadError);
        case XFileReadResult::ok:        break;
    }

    return {};
}

uint32 XKorvelFirmware::xfirmwareCRC32 (uint32 crc, const void* bytes, size_t count)
{
    XUtility::XinitializeCRC32Table (C_crcPolynomial);

    auto* data = static_cast<const unsigned char*> (bytes);
    uint32 running = ~crc;

    // The table function takes an int count; images of any size go through in pieces.
    while (count > 0)
    {
        const int piece = (int) jmin (count, (size_t) (1 << 30));
        running = XUtility::XcalculateCRC32 (running, data, piece);
        data += piece;
        count -= (size_t) piece;
    }

    return ~running;
}

const unsigned char* XKorvelFirmware::xpartBytes (const MemoryBlock& block, uint32& size) noexcept
{
    size = (uint32) block.getSize();
    return size == 0 ? nullptr : static_cast<const unsigned char*> (block.getData());
}
