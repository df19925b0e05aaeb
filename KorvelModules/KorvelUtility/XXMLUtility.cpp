#include "KorvelJuceGraphicsHeader.h"
#include "KorvelUtility/XXMLUtility.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

const String XXMLUtility::C_sspace (" ");
const String XXMLUtility::C_strue ("TRUE");
const String XXMLUtility::C_sfalse ("FALSE");
const String XXMLUtility::C_sequal ("=");
const String XXMLUtility::C_snewline ("\n");
const String XXMLUtility::C_squot ("\"");
const String XXMLUtility::C_slt ("<");
const String XXMLUtility::C_sgt (">");
const String XXMLUtility::C_scloselt ("</");

const String XXMLUtility::C_amp ("&");
const String XXMLUtility::C_quot ("\"");
const String XXMLUtility::C_apos ("'");
const String XXMLUtility::C_lt ("<");
const String XXMLUtility::C_gt (">");
const String XXMLUtility::C_XMLamp ("&amp;");
const String XXMLUtility::C_XMLquot ("&quot;");
const String XXMLUtility::C_XMLapos ("&apos;");
const String XXMLUtility::C_XMLlt ("&lt;");
const String XXMLUtility::C_XMLgt ("&gt;");

const String XXMLUtility::C_rootTag ("KORVEL");
const String XXMLUtility::C_headerTag ("KORVEL_HEADER");
const String XXMLUtility::C_xmlTypeTag ("XML_TYPE");
const String XXMLUtility::C_consoleAppTag ("XML_CONSOLE_APP");
const String XXMLUtility::C_appVersionTag ("XML_APP_VERSION");
const String XXMLUtility::C_oemIDTag ("XML_OEM_ID");
const String XXMLUtility::C_oemNameTag ("XML_OEM");
const String XXMLUtility::C_luaVersionTag ("XML_LUA_VERSION");
const String XXMLUtility::C_consoleAppName ("TaldorConsole");
const String XXMLUtility::C_olderConsoleAppName ("OzkConsole");
const String XXMLUtility::C_appVersion ("4.6.0");
const String XXMLUtility::C_tempFilePrefix ("temp_");
const String XXMLUtility::C_backupSuffix ("_Backup_");

namespace
{
    String xattribute (const String& name, const String& value)
    {
        return XXMLUtility::C_sspace + name + XXMLUtility::C_sequal + XXMLUtility::C_squot + value + XXMLUtility::C_squot;
    }

    // The KORVEL_HEADER element of the file, or nothing when the file is not one of ours. A file
    // that is not well-formed is logged under the caller's name.
    std::unique_ptr<XmlElement> xreadRoot (const File& file, const char* caller)
    {
        if (! file.existsAsFile())
            return nullptr;

        String error;
        auto root = XXMLReader::XparseFile (file, error);
        if (root == nullptr)
        {
            XLogger::Xlog (XLogLevelError, String ("XXMLUtility::") + caller + ": Cannot parse " + file.getFullPathName()
                                               + " *** Error : " + error);
            return nullptr;
        }

        if (! root->hasTagName (XXMLUtility::C_rootTag) || root->getChildByName (XXMLUtility::C_headerTag) == nullptr)
            return nullptr;

        return root;
    }

    // XML 1.0's Char production: what a file may hold at all, written literally or as a reference.
    bool xisXMLCharacter (juce_wchar c)
    {
        return c == 0x9 || c == 0xa || c == 0xd
            || (c >= 0x20 && c <= 0xd7ff)
            || (c >= 0xe000 && c <= 0xfffd)
            || (c >= 0x10000 && c <= 0x10ffff);
    }

    bool xisPlainByte (unsigned char c) noexcept    { return C_xmlPlainBytes.plain[c]; }

    // What a character becomes in a file, when not itself.
    const char* xreferenceFor (juce_wchar c)
    {
        switch (c)
        {
            case '&':  return "&amp;";
            case '"':  return "&quot;";
            case '\'': return "&apos;";
            case '<':  return "&lt;";
            case '>':  return "&gt;";
            case '\t': return "&#9;";
            case '\n': return "&#10;";
            case '\r': return "&#13;";
            default:   return nullptr;
        }
    }


    // The one pass of the escaping: runs of plain bytes go to the sink as they stand in the
    // text, everything else in pieces of a buffer on the stack: & " ' < > become their
    // entities, tab, line feed and carriage return character references (a reader normalises
    // them to blanks in attribute values otherwise), and characters that XML 1.0 does not allow
    // (controls, lone surrogates, U+FFFE, U+FFFF) are dropped, so that every file the system
    // writes reads back. False when the sink refused a piece. The text is UTF-8 up to its
    // terminator.
    template <typename Sink>
    bool xescapeText (const char* text, Sink&& sink)
    {
        char buffer[512];
        size_t used = 0;
        const auto flush = [&]
        {
            const bool taken = used == 0 || sink ((const char*) buffer, used);
            used = 0;
            return taken;
        };

        const char* next = text;
        for (;;)
        {
            const char* run = next;
            while (xisPlainByte ((unsigned char) *next))
                ++next;

            if (next != run && ! (flush() && sink (run, (size_t) (next - run))))
                return false;
            if (*next == 0)
                break;

            // Room for the longest piece: an entity of 6 bytes or a character of 4.
            if (used + 8 > sizeof (buffer) && ! flush())
                return false;

            CharPointer_UTF8 character (next);
            const juce_wchar c = character.getAndAdvance();
            next = character.getAddress();

            if (const char* reference = xreferenceFor (c))
            {
                const size_t length = std::strlen (reference);
                std::memcpy (buffer + used, reference, length);
                used += length;
            }
            else if (xisXMLCharacter (c))
            {
                CharPointer_UTF8 end (buffer + used);
                end.write (c);
                used = (size_t) (end.getAddress() - buffer);
            }
        }

        return flush();
    }
}

bool XXMLUtility::XappendText (FileOutputStream* stream, const String& text)
{
    if (stream == nullptr)
        return false;

    return stream->write (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool XXMLUtility::XappendText (FileOutputStream* stream, const char* text)
{
    return stream != nullptr && text != nullptr && stream->write (text, std::strlen (text));
}

bool XXMLUtility::XappendNumber (FileOutputStream* stream, int64 value)
{
    XXMLPieces pieces;
    return pieces.appendNumber (value) && pieces.writeTo (stream);
}

bool XXMLUtility::XappendUnsignedNumber (FileOutputStream* stream, uint64 value)
{
    XXMLPieces pieces;
    return pieces.appendDigits (value, false) && pieces.writeTo (stream);
}

bool XXMLUtility::XappendDouble (FileOutputStream* stream, double value)
{
    XXMLPieces pieces;
    return pieces.appendDouble (value) && pieces.writeTo (stream);
}

bool XXMLPieces::xappendEscapedRest (const char* next, bool quoted)
{
    if (xisPlainByte ((unsigned char) *next))
    {
        // The buffer has no room for eight bytes more: the rest of the plain run goes in one piece.
        const char* const run = next;
        while (xisPlainByte ((unsigned char) *next))
            ++next;
        if (! append (run, (size_t) (next - run)))
            return false;
    }
    return (*next == 0 || xescapeText (next, [this] (const char* bytes, size_t size) { return append (bytes, size); }))
        && (! quoted || append ("\"", 1));
}

bool XXMLPieces::xappendRest (const char* next, bool quoted)
{
    return append (next, std::strlen (next)) && (! quoted || append ("\"", 1));
}

bool XXMLPieces::xappendTaggedElsewhere (const XXMLOpener& opener, const char* text, bool escaped)
{
    if (opener.size != 0 && xmakeRoom (sizeof (opener.bytes) + 1))
        out = xputOpener (opener);
    else if (! append (StringRef (opener.whole)))
        return false;
    return escaped ? xappendEscapedRest (text, true) : xappendRest (text, true);
}

namespace
{
    // "%.6g" of a figure from 0.0001 up to a million, made from its six rounded digits: the
    // figures of a file (loads, shares, gains) are such numbers, and the exact conversion costs
    // ten times as much. 0 when the figure lies outside that range, or so near a rounding tie
    // that only the exact conversion can tell which way it goes; the caller then makes that.
    size_t xformatSixDigits (double value, char* out)
    {
        const double magnitude = std::fabs (value);
        if (! (magnitude >= 1.0e-4 && magnitude < 1.0e6))   // NaN and the infinities fail too
            return 0;

        // The decimal exponent: 10^exponent <= magnitude < 10^(exponent + 1), from -4 to 5.
        // The bounds below 1 are not exact, but a figure that one of them puts on the wrong
        // side rounds to a million or to less than 100000 below, and is handed back.
        static constexpr double C_upperBounds[] = { 1.0e-3, 1.0e-2, 1.0e-1, 1.0e0, 1.0e1, 1.0e2, 1.0e3, 1.0e4, 1.0e5 };
        static constexpr double C_scales[] = { 1.0e9, 1.0e8, 1.0e7, 1.0e6, 1.0e5, 1.0e4, 1.0e3, 1.0e2, 1.0e1, 1.0e0 };
        int exponent = -4;
        while (exponent < 5 && magnitude >= C_upperBounds[exponent + 4])
            ++exponent;

        // The scales are whole powers of ten, exact as doubles: the product is the figure's
        // six leading digits with an error below 1e-9, so a fraction further than that from
        // one half rounds as the exact figure does.
        const double scaled = magnitude * C_scales[exponent + 4];
        const double whole = std::floor (scaled);
        const double fraction = scaled - whole;
        if (std::fabs (fraction - 0.5) < 1.0e-6)
            return 0;
        const auto rounded = (uint32) whole + (fraction > 0.5 ? 1u : 0u);
        if (rounded < 100000u || rounded > 999999u)
            return 0;

        char digits[6];
        auto rest = rounded;
        for (int i = 5; i >= 0; --i)
        {
            digits[i] = (char) ('0' + (int) (rest % 10u));
            rest /= 10u;
        }
        int last = 5;   // the general notation drops the trailing zeros, and a point with nothing after it
        while (digits[last] == '0')
            --last;

        char* next = out;
        if (value < 0)
            *next++ = '-';
        if (exponent >= 0)
        {
            for (int i = 0; i <= exponent; ++i)
                *next++ = digits[i];
            if (last > exponent)
            {
                *next++ = '.';
                for (int i = exponent + 1; i <= last; ++i)
                    *next++ = digits[i];
            }
        }
        else
        {
            *next++ = '0';
            *next++ = '.';
            for (int i = exponent + 1; i < 0; ++i)
                *next++ = '0';
            for (int i = 0; i <= last; ++i)
                *next++ = digits[i];
        }
        return (size_t) (next - out);
    }
}

bool XXMLPieces::appendDouble (double value)
{
    // String (double)'s text: the stream conversion it makes gives "%.6g" in the classic locale,
    // which is what the locale-free conversion gives too, at a fraction of the cost. A whole
    // number of at most six digits (most figures of a file: zeros, counts) is its integer's
    // digits in that notation; negative zero keeps its sign by the general path.
    if (value > -1.0e6 && value < 1.0e6 && value == (double) (int64) value && ! (value == 0 && std::signbit (value)))
        return appendNumber ((int64) value);

    char digits[32];
    if (const size_t length = xformatSixDigits (value, digits); length > 0)
        return append (digits, length);
    const auto result = std::to_chars (digits, digits + sizeof (digits), value, std::chars_format::general, 6);
    return result.ec == std::errc() && append (digits, (size_t) (result.ptr - digits));
}

bool XXMLPieces::xappendTaggedDigitsElsewhere (const XXMLOpener& opener, uint64 magnitude, bool negative)
{
    if (opener.size != 0 && xmakeRoom (C_taggedDigitsRoom))
        return appendTaggedDigits (opener, magnitude, negative);
    return append (StringRef (opener.whole)) && appendDigits (magnitude, negative) && append ("\"", 1);
}

bool XXMLPieces::xappendSpilling (const char* bytes, size_t size)
{
    if (! xmakeRoom (size))
        return false;
    std::memcpy (out, bytes, size);
    out += size;
    return true;
}

bool XXMLPieces::xmakeRoom (size_t size)
{
    const size_t used = (size_t) (out - start);
    const size_t capacity = (size_t) (limit - start);
    const size_t wanted = jmax (2 * capacity, used + size);
    std::unique_ptr<char[]> grown (new char[wanted]);
    std::memcpy (grown.get(), start, used);
    heap = std::move (grown);
    start = heap.get();
    out = start + used;
    limit = start + wanted;
    return true;
}

bool XXMLUtility::XappendEscapedText (FileOutputStream* stream, const String& text)
{
    XXMLPieces pieces;
    return pieces.appendEscaped (text) && pieces.writeTo (stream);
}

bool XXMLUtility::XappendAttribute (FileOutputStream* stream, StringRef name, const String& value)
{
    XXMLPieces pieces;
    return pieces.append (" ") && pieces.append (name) && pieces.append ("=\"") && pieces.append (value) && pieces.append ("\"")
        && pieces.writeTo (stream);
}

bool XXMLUtility::XappendNumberAttribute (FileOutputStream* stream, StringRef name, int64 value)
{
    XXMLPieces pieces;
    return pieces.appendNumberAttribute (name, value) && pieces.writeTo (stream);
}

bool XXMLUtility::XappendUnsignedAttribute (FileOutputStream* stream, StringRef name, uint64 value)
{
    XXMLPieces pieces;
    return pieces.append (" ") && pieces.append (name) && pieces.append ("=\"") && pieces.appendDigits (value, false)
        && pieces.append ("\"") && pieces.writeTo (stream);
}

bool XXMLUtility::XappendEscapedAttribute (FileOutputStream* stream, StringRef name, const String& text)
{
    XXMLPieces pieces;
    return pieces.append (" ") && pieces.append (name) && pieces.append ("=\"") && pieces.appendEscaped (text) && pieces.append ("\"")
        && pieces.writeTo (stream);
}

bool XXMLUtility::XappendTagged (FileOutputStream* stream, StringRef opener, const String& value)
{
    XXMLPieces pieces;
    return pieces.appendTagged (opener, value) && pieces.writeTo (stream);
}

bool XXMLUtility::XappendTaggedEscaped (FileOutputStream* stream, StringRef opener, const String& text)
{
    XXMLPieces pieces;
    return pieces.appendTaggedEscaped (opener, text) && pieces.writeTo (stream);
}

bool XXMLUtility::XappendTaggedNumber (FileOutputStream* stream, StringRef opener, int64 value)
{
    XXMLPieces pieces;
    return pieces.appendTaggedNumber (opener, value) && pieces.writeTo (stream);
}

bool XXMLUtility::XappendTaggedDouble (FileOutputStream* stream, StringRef opener, double value)
{
    XXMLPieces pieces;
    return pieces.appendTaggedDouble (opener, value) && pieces.writeTo (stream);
}

bool XXMLUtility::XappendTaggedDoubles (FileOutputStream* stream, StringRef opener, const double* values, size_t count)
{
    XXMLPieces pieces;
    return pieces.appendTaggedDoubles (opener, values, count) && pieces.writeTo (stream);
}

bool XXMLUtility::XappendIndexedNumber (FileOutputStream* stream, StringRef prefix, int64 index, StringRef rest, int64 value)
{
    XXMLPieces pieces;
    return pieces.appendIndexedNumber (prefix, index, rest, value) && pieces.writeTo (stream);
}

bool XXMLUtility::XappendNumberedEscaped (FileOutputStream* stream, StringRef prefix, int64 number, const String& text)
{
    XXMLPieces pieces;
    return pieces.appendNumberedEscaped (prefix, number, text) && pieces.writeTo (stream);
}

bool XXMLUtility::XappendJoined (FileOutputStream* stream, std::initializer_list<StringRef> texts)
{
    XXMLPieces pieces;
    for (const auto& text : texts)
        pieces.append (text);
    return pieces.writeTo (stream);
}

bool XXMLUtility::XwriteXMLHeader (FileOutputStream* stream, KorvelXMLType type)
{
    const String pieces[] = {
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>" + C_snewline,
        C_slt + C_rootTag + C_sgt + C_snewline,
        "  " + C_slt + C_headerTag,
        xattribute (C_xmlTypeTag, String (static_cast<int> (type))),
        xattribute (C_consoleAppTag, C_consoleAppName),
        xattribute (C_appVersionTag, C_appVersion),
        xattribute (C_oemIDTag, String (static_cast<int> (XOem::XgetOem()))),
        C_sgt + C_scloselt + C_headerTag + C_sgt
    };

    for (const auto& piece : pieces)
        if (! XappendText (stream, piece))
            return false;

    return true;
}

bool XXMLUtility::XwriteXMLFooter (FileOutputStream* stream)
{
    return XappendText (stream, C_scloselt + C_rootTag + C_sgt);
}

String XXMLUtility::XconvertTextForXML (const String& text)
{
    // Most texts need no change: the text itself then, without a copy of it.
    const char* bytes = text.toRawUTF8();
    const char* plainEnd = bytes;
    while (xisPlainByte ((unsigned char) *plainEnd))
        ++plainEnd;
    if (*plainEnd == 0)
        return text;

    std::string out;
    out.reserve ((size_t) text.getNumBytesAsUTF8() + 16);
    out.append (bytes, (size_t) (plainEnd - bytes));
    xescapeText (plainEnd, [&out] (const char* piece, size_t size) { out.append (piece, size); return true; });

    // Letters beyond ASCII pass unchanged too: the text itself then, without a second copy.
    if (out.size() == text.getNumBytesAsUTF8() && std::memcmp (out.data(), text.toRawUTF8(), out.size()) == 0)
        return text;
    return String::fromUTF8 (out.data(), (int) out.size());
}

int XXMLUtility::XretrieverKorvelXMLType (const File& file, String& consoleApp, String& appVersion, KorvelOemID& oem)
{
    const auto root = xreadRoot (file, "XretrieverKorvelXMLType");
    if (root == nullptr)
        return KorvelXMLTypeNone;

    return XretrieverKorvelXMLType (*root, consoleApp, appVersion, oem);
}

int XXMLUtility::XretrieverKorvelXMLType (const XmlElement& root, String& consoleApp, String& appVersion, KorvelOemID& oem)
{
    const auto* header = root.getChildByName (C_headerTag);
    if (! root.hasTagName (C_rootTag) || header == nullptr)
        return KorvelXMLTypeNone;

    const int type = header->getIntAttribute (C_xmlTypeTag, 0);
    consoleApp = header->getStringAttribute (C_consoleAppTag);
    appVersion = header->getStringAttribute (C_appVersionTag);

    // Files of earlier versions name the edition; the name wins when it is a known one.
    KorvelOemID edition = KorvelOemNone;
    const String oemName = header->getStringAttribute (C_oemNameTag);
    if (oemName.isNotEmpty())
        edition = XOem::XgetOem (oemName);

    if (edition == KorvelOemNone)
    {
        // The number comes from the file: anything that is not an edition reads as none, so
        // that no caller indexes an edition table with it.
        const int id = header->getIntAttribute (C_oemIDTag, 0);
        edition = (id >= 0 && id < XOem::C_oemCount) ? static_cast<KorvelOemID> (id) : KorvelOemNone;
    }
    oem = edition;

    if (consoleApp.isEmpty() || consoleApp == C_olderConsoleAppName || consoleApp == C_consoleAppName)
        return type;

    return KorvelXMLTypeOtherConsole;
}

int XXMLUtility::XretrieverKorvelXMLType (const String& path, String& consoleApp, String& appVersion, KorvelOemID& oem)
{
    // A relative path is no file of ours (and would make the framework assert).
    if (! File::isAbsolutePath (path))
        return KorvelXMLTypeNone;

    return XretrieverKorvelXMLType (File (path), consoleApp, appVersion, oem);
}

int XXMLUtility::XretrieverKorvelXMLLuaDriverType (const File& file, String& luaVersion)
{
    const auto root = xreadRoot (file, "XretrieverKorvelXMLLuaDriverType");
    if (root == nullptr)
        return KorvelXMLTypeNone;

    const auto* header = root->getChildByName (C_headerTag);
    luaVersion = header->getStringAttribute (C_luaVersionTag);
    return header->getIntAttribute (C_xmlTypeTag, 0);
}

namespace
{
    enum class XBackupWay { copy, link };

    // The descriptor of a file opened for reading, closed however the reader leaves.
    struct XReadDescriptor
    {
        explicit XReadDescriptor (const File& file)
        {
            do
                descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
            while (descriptor < 0 && errno == EINTR);
        }
        ~XReadDescriptor()
        {
            if (descriptor >= 0)
                ::close (descriptor);
        }

        int descriptor = -1;

        JUCE_DECLARE_NON_COPYABLE (XReadDescriptor)
    };

    // A copy of `source` that replaces `target` only when it is whole (the common writer),
    // never readable by others when ownerOnly asks so, not even for a moment. It reads through a
    // descriptor of its own and compares what it read with what that open file holds: another
    // save that renames its file over the source meanwhile leaves this copy whole, of the file
    // it opened.
    // A numbered backup replaces a link at its name instead of writing through it (`followLinks`
    // false): its rotation moves that link down to the older backup's name before the copy takes
    // the name, so a copy written through the link would land over that older backup.
    bool xcopyWhole (const File& source, const File& target, bool ownerOnly, const std::function<bool()>& beforeReplace,
                     bool followLinks)
    {
        const XReadDescriptor in (source);
        if (in.descriptor < 0)
            return false;

        // The copy is the file's: its owner, group, mode and access list, set through the copy's
        // own descriptor (a backup root makes of a user's file stays readable by that user).
        XUtility::XFileWriteOptions options;
        options.ownerOnly = ownerOnly;
        options.beforeReplace = beforeReplace;
        options.takeOverFrom = in.descriptor;
        options.followLinks = followLinks;
        return XUtility::XwriteFile (target, [&in] (FileOutputStream& out)
        {
            constexpr size_t C_piece = 64 * 1024;
            HeapBlock<char> buffer (C_piece);
            int64 copied = 0;
            for (;;)
            {
                const ssize_t read = ::read (in.descriptor, buffer.get(), C_piece);
                if (read < 0 && errno == EINTR)
                    continue;
                if (read < 0)
                    return false;
                if (read == 0)
                    break;
                if (! out.write (buffer.get(), (size_t) read))
                    return false;
                copied += read;
            }

            struct stat info {};
            return ::fstat (in.descriptor, &info) == 0 && (int64) info.st_size == copied;
        }, options) == XUtility::XFileWriteResult::written;
    }

    // Whether the file can become its newest backup by a second name: a plain file of this
    // user's that no other name shares (a change through that name would change the backup
    // too), and, for a file that holds secrets, readable by its owner only already (the link
    // keeps the file's permissions).
    bool xcanLinkAsBackup (const std::string& path, bool ownerOnly)
    {
        struct stat info {};
        return ::lstat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode) && info.st_nlink == 1
            && info.st_uid == ::geteuid() && (! ownerOnly || (info.st_mode & (S_IRWXG | S_IRWXO)) == 0);
    }

    bool xbackup (const File& file, bool ownerOnly, XBackupWay way)
    {
        const String path = file.getFullPathName();
        auto backup = [&path] (int n) { return File (path + XXMLUtility::C_backupSuffix + String (n)); };

        // The older copies move down one place, each in one rename that replaces the next.
        auto rotate = [&backup]
        {
            for (int n = 3; n >= 2; --n)
                if (backup (n - 1).existsAsFile())
                    std::rename (backup (n - 1).getFullPathName().toRawUTF8(), backup (n).getFullPathName().toRawUTF8());
            return true;
        };

        if (! file.existsAsFile())
        {
            rotate();
            backup (1).deleteFile();
            return false;
        }

        // The older copies rotate only once the new one is whole under a name of its own: a
        // backup that cannot be made leaves every backup as it was.
        // A link is made whole or not at all, under a staging name of this backup's own (another
        // save's backup of the same file stages its own at the same time); it goes in over the
        // newest backup by one rename.
        const std::string filePath = path.toStdString();
        if (way == XBackupWay::link && ! backup (1).isDirectory() && xcanLinkAsBackup (filePath, ownerOnly))
        {
            for (int tries = 0; tries < 4; ++tries)
            {
                const std::string stagedPath = XUtility::XgetUniqueTempFile (backup (1)).getFullPathName().toStdString();
                if (::link (filePath.c_str(), stagedPath.c_str()) != 0)
                {
                    if (errno == EEXIST)
                        continue;
                    break;
                }

                rotate();
                const bool renamed = std::rename (stagedPath.c_str(), backup (1).getFullPathName().toRawUTF8()) == 0;
                // A rename onto a name of the same file (another save's backup of it, just made)
                // does nothing and leaves the staging name: it goes either way.
                ::unlink (stagedPath.c_str());
                if (renamed)
                    return true;
                break;
            }
        }

        // The copy goes through the common writer: it is whole or absent.
        const bool copied = xcopyWhole (file, backup (1), ownerOnly, rotate, false);

        if (! copied)
            XLogger::Xlog (XLogLevelError, "XXMLUtility::XbackupFile: Cannot back up " + path + " as "
                                               + backup (1).getFullPathName());
        return copied;
    }
}

bool XXMLUtility::XbackupFile (const File& file, bool ownerOnly)
{
    return xbackup (file, ownerOnly, XBackupWay::copy);
}

bool XXMLUtility::XbackupReplacedFile (const File& file, bool ownerOnly)
{
    return xbackup (file, ownerOnly, XBackupWay::link);
}

void XXMLUtility::XbackupFileVersion (const File& file, const String& version)
{
    // The older copy is replaced only by a whole new one.
    const File target (file.getFullPathName() + "_" + version);
    if (! xcopyWhole (file, target, false, nullptr, true))
        XLogger::Xlog (XLogLevelError, "XXMLUtility::XbackupFileVersion: Cannot back up " + file.getFullPathName()
                                           + " as " + target.getFullPathName());
}

namespace
{
    // Header, body and footer, without the flush: the caller flushes once and checks that.
    bool xwriteXMLParts (FileOutputStream& stream, KorvelXMLType type, const std::function<bool (FileOutputStream&)>& writeBody)
    {
        return ! stream.failedToOpen()
            && XXMLUtility::XwriteXMLHeader (&stream, type)
            && (writeBody == nullptr || writeBody (stream))
            && XXMLUtility::XwriteXMLFooter (&stream);
    }
}

bool XXMLUtility::XwriteXMLDocument (FileOutputStream& stream, KorvelXMLType type,
                                     const std::function<bool (FileOutputStream&)>& writeBody)
{
    if (! xwriteXMLParts (stream, type, writeBody))
        return false;

    // Writes are buffered: a full disk shows only when the buffer goes out.
    stream.flush();
    return stream.getStatus().wasOk();
}

bool XXMLUtility::XwriteXMLFile (const File& target, KorvelXMLType type,
                                 const std::function<bool (FileOutputStream&)>& writeBody, bool ownerOnly,
                                 const std::function<bool()>& beforeReplace)
{
    // The common writer flushes the stream once the body is in and checks that the file holds
    // every byte: a flush of our own would only sync the same bytes to the disk a second time.
    XUtility::XFileWriteOptions options;
    options.ownerOnly = ownerOnly;
    options.beforeReplace = beforeReplace;
    return XwriteXMLFile (target, type, writeBody, options);
}

bool XXMLUtility::XwriteXMLFile (const File& target, KorvelXMLType type,
                                 const std::function<bool (FileOutputStream&)>& writeBody,
                                 const XUtility::XFileWriteOptions& options)
{
    return XUtility::XwriteFile (target, [type, &writeBody] (FileOutputStream& stream)
    {
        return xwriteXMLParts (stream, type, writeBody);
    }, options) == XUtility::XFileWriteResult::written;
}
