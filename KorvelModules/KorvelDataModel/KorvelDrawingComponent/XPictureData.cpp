/*
 * Turns picture bytes into the framework's text form and back, and fetches pictures from disk or
 * from the embedded resources. Decoding bounds the byte count first, then allocates a block and
 * fills it six bits at a time. Loading by name checks the name against the data folder, tries the
 * file through the path loader and falls back on the resources. The decoder and the loaders build
 * their result in a local block and swap it in last, which is how the caller's block survives a
 * failure.
 */
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"

#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    constexpr XLiteralID C_imageNotFoundMessage = 80;
    constexpr XLiteralID C_imageTooLargeMessage = 81;
    constexpr XLiteralID C_imageOpenErrorMessage = 82;
    constexpr XLiteralID C_noImageNameMessage = 83;

    constexpr const char* C_sixBitCharacters = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

    // The six-bit value of each character from '+' (43) to 'z' (122); -1 outside the table.
    struct XSixBitTable
    {
        XSixBitTable()
        {
            // The whole table is set to -1 first, so that a character missing from the list can be
            // told from one with the value 0.
            for (auto& v : values)
                v = -1;

            // The position is the value: "." gives 0, "A" 1, "a" 27 and "+" 63.
            for (int i = 0; i < 64; ++i)
                values[(unsigned char) C_sixBitCharacters[i]] = (signed char) i;
        }

        signed char values[256];
    };

    const XSixBitTable& xsixBitTable()
    {
        // Built on the first call; C++ sees to it that calls from several threads build it once.
        static const XSixBitTable table;
        return table;
    }

    // The count before the full stop, read as the framework reads it (blanks, a sign, the
    // leading digits, anything after them ignored), or -1 when it is negative or too large.
    int64 xreadCount (String::CharPointerType text, String::CharPointerType dot)
    {
        while (text != dot && text.isWhitespace())
            ++text;

        bool negative = false;

        if (text != dot && (*text == '-' || *text == '+'))
            negative = (text.getAndAdvance() == '-');

        int64 count = 0;

        while (text != dot && text.isDigit())
        {
            count = count * 10 + (int64) (text.getAndAdvance() - '0');

            // Tested after each digit, so the count gets no higher than 2097152 * 10 + 9 =
            // 20971529 and cannot overflow, however many digits follow.
            if (count > XPictureData::C_maxPictureBytes)
                return -1;
        }

        // "-0" and a text with no digits both count as 0, which decodes to an empty block.
        return negative && count != 0 ? -1 : count;
    }
}

String XPictureData::XencodeMemoryBlock (const MemoryBlock& block)
{
    return block.toBase64Encoding();
}

bool XPictureData::XdecodeMemoryBlock (const String& text, MemoryBlock& block, const String& owner)
{
    const auto start = text.getCharPointer();
    const auto dot = CharacterFunctions::find (start, (juce_wchar) '.');

    // The search stops at the end of the text when there is no full stop. This case is not logged,
    // unlike a refused count.
    if (dot.isEmpty())
        return false;

    const int64 count = xreadCount (start, dot);

    if (count < 0)
    {
        XLogger::Xlog (XLogLevelError, owner + ": picture data refused, its byte count "
                                       + String (start, dot).substring (0, 24).quoted()
                                       + " is not from 0 to " + String (C_maxPictureBytes));
        return false;
    }

    // The block has to start zeroed, because the loop only ORs bits into it and may end early.
    MemoryBlock decoded ((size_t) count, true);
    auto* bytes = static_cast<uint8*> (decoded.getData());
    const auto& table = xsixBitTable().values;
    const int64 bitCount = count * 8;
    int64 bit = 0;

    for (auto p = dot + 1; bit < bitCount;)
    {
        const juce_wchar c = p.getAndAdvance();

        if (c == 0)
            break;

        if (c > 255 || table[c] < 0)
            continue;

        // Six bits, least significant first, over at most two bytes.
        const uint32 value = (uint32) table[c];
        const auto byte = (size_t) (bit >> 3);
        const int shift = (int) (bit & 7);

        // The value 45 at bit 6 has shift 6: byte 0 receives its low two bits as 64, and byte 1
        // receives 45 >> 2 = 11.
        bytes[byte] = (uint8) (bytes[byte] | (value << shift));

        // Up to shift 2 the six bits fit into one byte. The second test drops what the last
        // character would write past the block.
        if (shift > 2 && byte + 1 < (size_t) count)
            bytes[byte + 1] = (uint8) (bytes[byte + 1] | (value >> (8 - shift)));

        bit += 6;
    }

    block.swapWith (decoded);
    return true;
}

bool XPictureData::XloadFromFile (const String& path, MemoryBlock& block, String& message)
{
    const File file = path.isEmpty() ? File() : File::getCurrentWorkingDirectory().getChildFile (path);

    if (path.isEmpty() || ! file.existsAsFile())
    {
        message = XLiteral::XgetString (C_imageNotFoundMessage) + path;
        return false;
    }

    const int64 size = file.getSize();

    if (size > C_maxPictureBytes)
    {
        message = XLiteral::XgetString (C_imageTooLargeMessage) + String (size);
        return false;
    }

    FileInputStream in (file);
    MemoryBlock bytes;

    // An empty file skips the read and gives an empty block; a short read counts as a failure, so
    // no partial picture gets out.
    if (in.failedToOpen() || (size > 0 && in.readIntoMemoryBlock (bytes, size) != (size_t) size))
    {
        message = XLiteral::XgetString (C_imageOpenErrorMessage) + path;
        return false;
    }

    block.swapWith (bytes);
    return true;
}

bool XPictureData::XloadFromName (const String& name, MemoryBlock& block, String& message)
{
    if (name.isEmpty())
    {
        message = XLiteral::XgetString (C_noImageNameMessage);
        return false;
    }

    const String folder = XSystemSetting::XgetInstance()->systemDataFolder;
    StringArray parts;

    if (! XUtility::XsplitDataFolderPath (name, folder, parts))
    {
        XLogger::Xlog (XLogLevelWarning, "XPictureData: picture name " + name.quoted()
                                         + " lies outside the data folder; not loaded");
        message = XLiteral::XgetString (C_imageNotFoundMessage) + name;
        return false;
    }

    // Any failure here, a file that is too large included, leads on to the resources. The message
    // it set stays behind when a resource is found, so `message` means something only after false.
    if (XloadFromFile (folder + "/" + parts.joinIntoString ("/"), block, message))
        return true;

    int size = 0;
    const String resourceName = XUtility::XconvertFileNameToResourceName (name);

    if (const char* data = XObjectDefinitionLibrary::XgetNamedResource (resourceName.toRawUTF8(), size))
    {
        MemoryBlock copy (data, (size_t) size);
        block.swapWith (copy);
        return true;
    }

    message = XLiteral::XgetString (C_imageNotFoundMessage) + folder + "/" + name;
    return false;
}
