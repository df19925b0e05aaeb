#pragma once

#include "KorvelJuceCoreHeader.h"
enum KorvelOemID : int;
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

// The kind of an XML file of the system, written as the decimal XML_TYPE of its header.
// 2, 5 and 8 to 11 are not used. 0 and 99 are never written: the probe gives 0 for a file
// that is not one of ours and 99 for one written by another console application. The type is
// fixed, so that any number read from a file is a value of it.
enum KorvelXMLType : int
{
    KorvelXMLTypeNone = 0,
    KorvelXMLTypeSchematic = 1,
    KorvelXMLTypeControlPanel = 3,
    KorvelXMLTypeGeneral = 4,
    KorvelXMLTypeMiniPanel = 6,
    KorvelXMLTypeOldSettings = 7,
    KorvelXMLTypeModuleValues = 12,
    KorvelXMLTypeVawen = 13,
    KorvelXMLTypeCANPanel = 14,
    KorvelXMLTypeLuaDriver = 15,
    KorvelXMLTypeOtherConsole = 99
};

// An attribute's opener (a blank, the name and '="'), made once by its writer: held in a block
// of fixed size, so that it is copied in one move of the whole block. A longer opener is kept
// as a String.
class XXMLOpener
{
public:
    explicit XXMLOpener (const String& text)
        : whole (text)
    {
        const size_t length = text.getNumBytesAsUTF8();
        if (length <= sizeof (bytes))
        {
            std::memcpy (bytes, text.toRawUTF8(), length);
            size = length;
        }
    }

    // Made from the attribute's name: a blank, the name and '="'.
    static XXMLOpener XfromName (const String& name)    { return XXMLOpener (" " + name + "=\""); }

private:
    friend class XXMLPieces;
    friend class XNumberAttributes;
    char bytes[32] = {};
    size_t size = 0;   // 0: too long for the block, written from `whole`
    String whole;
};

// Printable ASCII other than the five that XML reserves (& " ' < >): the bytes of a text that go
// into a file as they stand. A table, for the test runs once for every byte written.
struct XXMLPlainBytes
{
    constexpr XXMLPlainBytes() : plain()
    {
        for (int c = 0x20; c < 0x80; ++c)
            plain[c] = c != '&' && c != '"' && c != '\'' && c != '<' && c != '>';
    }

    bool operator() (char c) const noexcept    { return plain[(unsigned char) c]; }

    bool plain[256];
};
inline constexpr XXMLPlainBytes C_xmlPlainBytes;

// The pieces of one attribute, text or whole element, gathered on the stack (a long text spills
// onto the heap) and handed to the stream in one write: a stream that refuses a write refuses
// them all, as when they were one String. Writers of the many small elements of a file (the
// values of every module, the controls of every panel) build each element here, numbers
// formatted straight into the buffer. Every piece is copied through a local pointer, so that
// the bytes written are never taken for the gathering's own position.
class XXMLPieces
{
public:
    XXMLPieces() noexcept = default;
    XXMLPieces (const XXMLPieces&) = delete;
    XXMLPieces& operator= (const XXMLPieces&) = delete;

    bool append (const char* bytes, size_t size)
    {
        if (size > (size_t) (limit - out))
            return xappendSpilling (bytes, size);
        std::memcpy (out, bytes, size);
        out += size;
        return true;
    }

    // Texts are short: copied up to their end in one pass, without measuring them first.
    bool append (StringRef text)
    {
        const char* next = text.text.getAddress();
        return xcopyWhile (next, C_notTerminator) || xappendRest (next, false);
    }

    // The decimal digits, as String (value) gives them, with a minus sign when negative.
    bool appendDigits (uint64 magnitude, bool negative)
    {
        if ((size_t) (limit - out) < C_longestNumber + 1 && ! xmakeRoom (C_longestNumber + 1))
            return false;
        char* into = out;
        if (negative)
            *into++ = '-';
        out = into + XputDigits (magnitude, into);
        return true;
    }

    // The decimal digits, as String (value) gives them.
    bool appendNumber (int64 value)
    {
        return appendDigits (value < 0 ? (uint64) 0 - (uint64) value : (uint64) value, value < 0);
    }

    // As String (double) gives it: six significant digits, general notation, in any locale.
    bool appendDouble (double value);

    // The text escaped as XXMLUtility::XconvertTextForXML gives it. Most texts of a file (names,
    // colours, labels) are short and plain: they are copied while they are read, and only what
    // follows the first byte that is not plain takes the escaping.
    bool appendEscaped (const String& text)
    {
        const char* next = text.getCharPointer().getAddress();
        return xcopyWhile (next, C_xmlPlainBytes) || xappendEscapedRest (next, false);
    }

    // One attribute: a blank, the name, '="', the number and the closing quote.
    bool appendNumberAttribute (StringRef name, int64 value)
    {
        return append (" ", 1) && append (name) && append ("=\"", 2) && appendNumber (value) && append ("\"", 1);
    }

    // One attribute from its ready-made opener (a blank, the name and '="'): the opener, the
    // value as given, escaped or a number, and the closing quote.
    bool appendTagged (StringRef opener, StringRef value)           { return append (opener) && append (value) && append ("\"", 1); }
    bool appendTaggedEscaped (StringRef opener, const String& text) { return append (opener) && appendEscaped (text) && append ("\"", 1); }
    bool appendTaggedNumber (StringRef opener, int64 value)         { return append (opener) && appendNumber (value) && append ("\"", 1); }
    bool appendTaggedDouble (StringRef opener, double value)        { return append (opener) && appendDouble (value) && append ("\"", 1); }

    // The same from an opener kept ready-made, put in place without a call per piece.
    bool appendTaggedNumber (const XXMLOpener& opener, int64 value)
    {
        return appendTaggedDigits (opener, value < 0 ? (uint64) 0 - (uint64) value : (uint64) value, value < 0);
    }
    // The opener, the digits of the magnitude (after a minus sign when negative) and the quote.
    bool appendTaggedDigits (const XXMLOpener& opener, uint64 magnitude, bool negative)
    {
        if (opener.size == 0 || (size_t) (limit - out) < C_taggedDigitsRoom)
            return xappendTaggedDigitsElsewhere (opener, magnitude, negative);
        char* into = xputOpener (opener);
        if (negative)
            *into++ = '-';
        into += XputDigits (magnitude, into);
        *into++ = '"';
        out = into;
        return true;
    }
    // Each part that needs more room, or more than a copy, goes out of line as the last step,
    // so that the common case is a call without a frame of its own.
    bool appendTaggedEscaped (const XXMLOpener& opener, const String& text)
    {
        if (! xhasRoomFor (opener))
            return xappendTaggedElsewhere (opener, text.getCharPointer().getAddress(), true);
        out = xputOpener (opener);
        const char* next = text.getCharPointer().getAddress();
        return xcopyWhile (next, C_xmlPlainBytes) ? xappendQuote() : xappendEscapedRest (next, true);
    }
    bool appendTagged (const XXMLOpener& opener, StringRef value)
    {
        if (! xhasRoomFor (opener))
            return xappendTaggedElsewhere (opener, value.text.getAddress(), false);
        out = xputOpener (opener);
        const char* next = value.text.getAddress();
        return xcopyWhile (next, C_notTerminator) ? xappendQuote() : xappendRest (next, true);
    }

    // A list of figures in one attribute: the opener, each number as appendDouble gives it
    // followed by a blank, then the closing quote.
    bool appendTaggedDoubles (StringRef opener, const double* values, size_t count)
    {
        if (! append (opener))
            return false;
        for (size_t i = 0; i < count; ++i)
            if (! (appendDouble (values[i]) && append (" ", 1)))
                return false;
        return append ("\"", 1);
    }

    // A text attribute whose name ends in a number: a blank, the prefix, the number's digits,
    // '="', the text escaped and the closing quote ("STR_3=\"On\"").
    bool appendNumberedEscaped (StringRef prefix, int64 number, const String& text)
    {
        return append (" ", 1) && append (prefix) && appendNumber (number) && append ("=\"", 2) && appendEscaped (text)
            && append ("\"", 1);
    }

    // A number attribute whose name holds an index: the prefix, the index's digits, the rest of
    // the opener (the name's end and '="'), the value and the closing quote ("P3X=\"12\"").
    bool appendIndexedNumber (StringRef prefix, int64 index, StringRef rest, int64 value)
    {
        return append (prefix) && appendNumber (index) && append (rest) && appendNumber (value) && append ("\"", 1);
    }

    // Forgets what was gathered, once it went out; a buffer taken from the heap is kept.
    void clear() noexcept
    {
        out = start;
    }

    // False when there is no stream or it refused the write.
    bool writeTo (FileOutputStream* stream) const
    {
        return stream != nullptr && stream->write (start, (size_t) (out - start));
    }

    // Writes the decimal digits of the magnitude (up to 20) at `into`, two at a time from the
    // end; their count.
    static size_t XputDigits (uint64 magnitude, char* into) noexcept
    {
        static constexpr char C_pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                          "8081828384858687888990919293949596979899";
        if (magnitude < 10)
        {
            *into = (char) ('0' + (int) magnitude);
            return 1;
        }
        if (magnitude < 100)
        {
            into[0] = C_pairs[magnitude * 2];
            into[1] = C_pairs[magnitude * 2 + 1];
            return 2;
        }

        // The count from the highest bit set (bits * 1233 / 4096 is log10 (2) * bits, rounded
        // down), then one comparison with the power of ten it may reach.
        static constexpr uint64 C_powers[] = { 1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
                                               100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull,
                                               10000000000000ull, 100000000000000ull, 1000000000000000ull, 10000000000000000ull,
                                               100000000000000000ull, 1000000000000000000ull, 10000000000000000000ull };
        const auto bits = (size_t) (64 - __builtin_clzll (magnitude));
        size_t count = (bits * 1233) >> 12;
        count += (count < 20 && magnitude >= C_powers[count]) ? 1 : 0;

        char* digit = into + count;
        while (magnitude >= 100)
        {
            const auto pair = (size_t) (magnitude % 100) * 2;
            magnitude /= 100;
            *--digit = C_pairs[pair + 1];
            *--digit = C_pairs[pair];
        }
        if (magnitude >= 10)
        {
            const auto pair = (size_t) magnitude * 2;
            *--digit = C_pairs[pair + 1];
            *--digit = C_pairs[pair];
        }
        else
            *--digit = (char) ('0' + (int) magnitude);
        return count;
    }

    // The longest number: "-9223372036854775808", or the 20 digits of the largest magnitude.
    static constexpr size_t C_longestNumber = 20;

private:
    // The room that appendTaggedDigits writes into in place: the opener's block, a sign, the
    // digits and the quote.
    static constexpr size_t C_taggedDigitsRoom = sizeof (XXMLOpener::bytes) + C_longestNumber + 2;

    // Copies the bytes of `next` while `take` takes them, eight at a time while the buffer has
    // room for eight, each byte checked before it is copied (so nothing after a text's end is
    // read, as long as `take` refuses the terminator); `next` is left at the first byte not
    // copied. True when the run ended at the terminator, false when it ended at a byte that
    // `take` refused or at the end of the buffer.
    template <typename Take>
    bool xcopyWhile (const char*& next, const Take& take) noexcept
    {
        const char* from = next;
        char* into = out;
        while ((size_t) (limit - into) >= 8)
        {
#pragma GCC unroll 8
            for (int i = 0; i < 8; ++i)
            {
                const char c = from[i];
                if (! take (c))
                {
                    next = from + i;
                    out = into + i;
                    return c == 0;
                }
                into[i] = c;
            }
            from += 8;
            into += 8;
        }
        next = from;
        out = into;
        return false;
    }

    // The escaping of what follows a text's plain start: the plain run that did not fit the
    // buffer, then the rest through the escaping proper; the closing quote after it when
    // `quoted`.
    bool xappendEscapedRest (const char* next, bool quoted);

    // appendTaggedDigits where the gathering needs more room or the opener is kept as a String.
    bool xappendTaggedDigitsElsewhere (const XXMLOpener& opener, uint64 magnitude, bool negative);

    // Room for the opener's whole block and a byte after it; false for an opener kept as a
    // String only.
    bool xhasRoomFor (const XXMLOpener& opener) const noexcept
    {
        return opener.size != 0 && (size_t) (limit - out) > sizeof (opener.bytes);
    }

    // The closing quote of an attribute.
    bool xappendQuote()
    {
        if (out == limit)
            return xappendSpilling ("\"", 1);
        *out++ = '"';
        return true;
    }

    // The rest of a text that did not fit the buffer, and the closing quote after it when
    // `quoted`.
    bool xappendRest (const char* next, bool quoted);

    // appendTagged and appendTaggedEscaped where the gathering needs more room or the opener is
    // kept as a String: the opener, the text (escaped when `escaped`) and the quote.
    bool xappendTaggedElsewhere (const XXMLOpener& opener, const char* text, bool escaped);

    // Copies the bytes of a text up to its terminator.
    static constexpr struct XNotTerminator
    {
        bool operator() (char c) const noexcept    { return c != 0; }
    } C_notTerminator {};

    char* xputOpener (const XXMLOpener& opener) noexcept
    {
        std::memcpy (out, opener.bytes, sizeof (opener.bytes));
        return out + opener.size;
    }

    // Moves what was gathered to a heap buffer with room for `size` bytes more.
    bool xmakeRoom (size_t size);
    bool xappendSpilling (const char* bytes, size_t size);

    char local[512];
    char* start = local;
    char* out = local;
    char* limit = local + sizeof (local);
    std::unique_ptr<char[]> heap;
};

// What every XML file of the system shares: the declaration, the KORVEL root with its
// KORVEL_HEADER, text output with escaping, the header probe and the backups kept before a
// file is overwritten. Static members only.
class XXMLUtility
{
public:
    XXMLUtility() = delete;

    // Writes the declaration, "<KORVEL>" and the header element, without a line feed after
    // it; stops at the first piece the stream refuses. True when every piece was written.
    static bool XwriteXMLHeader (FileOutputStream* stream, KorvelXMLType type);

    // Writes "</KORVEL>" without a line feed after it.
    static bool XwriteXMLFooter (FileOutputStream* stream);

    // Writes the text's UTF-8 bytes unchanged (no terminator, no byte-order mark, no line-end
    // conversion). True when the stream accepted them.
    static bool XappendText (FileOutputStream* stream, const String& text);

    // The same for a text of the program's own (a literal), without making a String of it.
    static bool XappendText (FileOutputStream* stream, const char* text);

    // Writes the decimal digits of the number, as String (value) gives them.
    static bool XappendNumber (FileOutputStream* stream, int64 value);
    static bool XappendUnsignedNumber (FileOutputStream* stream, uint64 value);

    // Writes the number as String (double) gives it (six significant digits, general notation),
    // whatever locale the process runs in.
    static bool XappendDouble (FileOutputStream* stream, double value);

    // Writes the text escaped as XconvertTextForXML gives it, straight into the stream.
    static bool XappendEscapedText (FileOutputStream* stream, const String& text);

    // Writes one attribute: a blank, the name, "=" and the value in double quotes. The value is
    // written as given; escape text with XconvertTextForXML first.
    static bool XappendAttribute (FileOutputStream* stream, StringRef name, const String& value);
    static bool XappendNumberAttribute (FileOutputStream* stream, StringRef name, int64 value);
    static bool XappendUnsignedAttribute (FileOutputStream* stream, StringRef name, uint64 value);
    static bool XappendEscapedAttribute (FileOutputStream* stream, StringRef name, const String& text);

    // The piece of an attribute that the callers keep ready-made: the opener (a blank, the name
    // and '="'), then the value, then the closing quote, without a String made of them: the
    // value as given, escaped, or a number. Each of these functions writes once, so that a
    // stream refusing a write refuses a whole attribute, as before.
    static bool XappendTagged (FileOutputStream* stream, StringRef opener, const String& value);
    static bool XappendTaggedEscaped (FileOutputStream* stream, StringRef opener, const String& text);
    static bool XappendTaggedNumber (FileOutputStream* stream, StringRef opener, int64 value);
    static bool XappendTaggedDouble (FileOutputStream* stream, StringRef opener, double value);

    // A list of figures in one attribute: the opener, each number as XappendDouble writes it
    // followed by a blank, then the closing quote.
    static bool XappendTaggedDoubles (FileOutputStream* stream, StringRef opener, const double* values, size_t count);

    // A number attribute whose name holds an index: the prefix, the index's digits, the rest of
    // the opener (the name's end and '="'), the value and the closing quote ("P3X=\"12\"").
    static bool XappendIndexedNumber (FileOutputStream* stream, StringRef prefix, int64 index, StringRef rest, int64 value);

    // One of a numbered row of text attributes: a blank, the prefix, the number, '="', the text
    // escaped and the closing quote, in one write.
    static bool XappendNumberedEscaped (FileOutputStream* stream, StringRef prefix, int64 number, const String& text);

    // The texts one after the other, in one write.
    static bool XappendJoined (FileOutputStream* stream, std::initializer_list<StringRef> texts);

    // The text for an attribute value or element content: & " ' < > replaced by their
    // entities, tab, line feed and carriage return by character references, and every
    // character that XML 1.0 does not allow dropped.
    static String XconvertTextForXML (const String& text);

    // The kind of the file from its header: 0 when there is no such file, its root is not
    // KORVEL or it has no KORVEL_HEADER; 99 when another console application wrote it.
    // The out-arguments are set only when the header is found.
    static int XretrieverKorvelXMLType (const File& file, String& consoleApp, String& appVersion, KorvelOemID& oem);
    static int XretrieverKorvelXMLType (const String& path, String& consoleApp, String& appVersion, KorvelOemID& oem);
    // The same for a file already parsed (its root element): a reader that goes on to read the
    // file's body parses it once.
    static int XretrieverKorvelXMLType (const XmlElement& root, String& consoleApp, String& appVersion, KorvelOemID& oem);

    // The XML_TYPE of a Lua driver file (0 as above) and its XML_LUA_VERSION (set only when
    // the header is found; empty when missing).
    static int XretrieverKorvelXMLLuaDriverType (const File& file, String& luaVersion);

    // Keeps three numbered copies beside the file: path + "_Backup_1" (newest) to "_Backup_3".
    // True only when the file was copied whole to "_Backup_1"; a missing file shifts the older
    // copies and gives false. With ownerOnly the copy is readable by its owner only from the
    // start (files that hold secrets). A caller that is about to overwrite a file it could not
    // read must not do so when this gives false.
    static bool XbackupFile (const File& file, bool ownerOnly = false);

    // The same for a file that is only ever replaced whole (written to "temp_" and renamed over
    // it), never changed in place: the file itself becomes "_Backup_1" by a hard link instead of
    // a copy of its bytes, the old text then under both names until the rename replaces the
    // target. Where no link can be made (a file other names share too, one that is not a plain
    // file, one readable by others when ownerOnly asks otherwise, a file system without links),
    // it is copied as XbackupFile copies it. The same rotation and result as XbackupFile.
    static bool XbackupReplacedFile (const File& file, bool ownerOnly = false);

    // Copies the file to its path + "_" + version, replacing an older copy only by a whole new
    // one (a failure is logged and leaves the older copy).
    static void XbackupFileVersion (const File& file, const String& version);

    // The whole-file write of every XML file: the header of the given kind, the body from
    // writeBody and the footer, through XUtility::XwriteFileThroughTemp ("temp_" + the target's
    // name, one rename over the target). False when any step fails (a missing folder is not
    // created); the old target is then left as it was and no temporary file remains. With
    // ownerOnly the new file is readable by its owner only (files that hold secrets).
    // `beforeReplace` (the backup of the old version) runs once the whole file is on the disk,
    // just before it replaces the target, and stops the replacement when it returns false.
    static bool XwriteXMLFile (const File& target, KorvelXMLType type,
                               const std::function<bool (FileOutputStream&)>& writeBody,
                               bool ownerOnly = false, const std::function<bool()>& beforeReplace = nullptr);
    // The same through the writer's options (a working file, read back at once: made at its own
    // name, neither synced nor renamed over a file).
    static bool XwriteXMLFile (const File& target, KorvelXMLType type,
                               const std::function<bool (FileOutputStream&)>& writeBody,
                               const XUtility::XFileWriteOptions& options);

    // The part of XwriteXMLFile that fills an open stream: header, body, footer, flush. False
    // at the first failed write, or when the flush does not reach the file.
    static bool XwriteXMLDocument (FileOutputStream& stream, KorvelXMLType type,
                                   const std::function<bool (FileOutputStream&)>& writeBody);

    static const String C_sspace;
    static const String C_strue;
    static const String C_sfalse;
    static const String C_sequal;
    static const String C_snewline;
    static const String C_squot;
    static const String C_slt;
    static const String C_sgt;
    static const String C_scloselt;

    static const String C_amp;
    static const String C_quot;
    static const String C_apos;
    static const String C_lt;
    static const String C_gt;
    static const String C_XMLamp;
    static const String C_XMLquot;
    static const String C_XMLapos;
    static const String C_XMLlt;
    static const String C_XMLgt;

    // The texts of the frame and the header.
    static const String C_rootTag;            // "KORVEL"
    static const String C_headerTag;          // "KORVEL_HEADER"
    static const String C_xmlTypeTag;         // "XML_TYPE"
    static const String C_consoleAppTag;      // "XML_CONSOLE_APP"
    static const String C_appVersionTag;      // "XML_APP_VERSION"
    static const String C_oemIDTag;           // "XML_OEM_ID"
    static const String C_oemNameTag;         // "XML_OEM" (read only, files of earlier versions)
    static const String C_luaVersionTag;      // "XML_LUA_VERSION" (read only)
    static const String C_consoleAppName;     // "TaldorConsole"
    static const String C_olderConsoleAppName; // "OzkConsole"
    static const String C_appVersion;         // "4.6.0"
    static const String C_tempFilePrefix;     // "temp_"
    static const String C_backupSuffix;       // "_Backup_"

    static constexpr int C_writeBufferSize = 32768;

private:
    JUCE_LEAK_DETECTOR (XXMLUtility)

public:
    // The pieces of an element that a writer puts in a buffer of its own, whose room it made sure
    // of beforehand: each gives the end of what it put. The bytes of a literal (without its
    // terminator), in a copy the compiler makes of a few moves.
    template <size_t size>
    static char* XputLiteral (char* into, const char (&text)[size]) noexcept
    {
        std::memcpy (into, text, size - 1);
        return into + size - 1;
    }

    // The decimal digits, as String (value) gives them (at most C_longestNumber bytes).
    static char* XputNumber (char* into, int64 value) noexcept
    {
        if (value < 0)
        {
            *into++ = '-';
            return into + XXMLPieces::XputDigits ((uint64) 0 - (uint64) value, into);
        }
        return into + XXMLPieces::XputDigits ((uint64) value, into);
    }

    // The digits of a magnitude, as XXMLPieces::XputDigits gives them, eight at a time in 32-bit
    // steps: for the long numbers (the 64-bit device IDs of twelve digits and more).
    static char* XputLongDigits (char* into, uint64 magnitude) noexcept
    {
        constexpr uint64 C_eightDigits = 100000000u;
        if (magnitude < C_eightDigits)
            return into + XXMLPieces::XputDigits (magnitude, into);
        const uint64 high = magnitude / C_eightDigits;
        const auto low = (uint32) (magnitude - high * C_eightDigits);
        // At most twelve digits above the last eight: one more step, no deeper.
        into = high < C_eightDigits ? into + XXMLPieces::XputDigits (high, into)
                                    : xputEightDigits (into + XXMLPieces::XputDigits (high / C_eightDigits, into),
                                                       (uint32) (high % C_eightDigits));
        return xputEightDigits (into, low);
    }

    // A text's bytes while they are plain (see XXMLPlainBytes), at most `room` of them: the end
    // when the whole text was plain and fitted, else nullptr (what was put is then of no use).
    static char* XputPlainText (char* into, const char* text, size_t room) noexcept
    {
#pragma GCC unroll 8
        for (size_t i = 0; i < room; ++i)
        {
            const auto c = (unsigned char) text[i];
            if (! C_xmlPlainBytes.plain[c])
                return c == 0 ? into + i : nullptr;
            into[i] = (char) c;
        }
        return text[room] == 0 ? into + room : nullptr;
    }

    static constexpr size_t C_longestNumber = XXMLPieces::C_longestNumber;

private:
    // Eight digits, leading zeros included, as four pairs from a table.
    static char* xputEightDigits (char* into, uint32 value) noexcept
    {
        static constexpr struct XDigitPairs
        {
            constexpr XDigitPairs() : text()
            {
                for (int i = 0; i < 100; ++i)
                {
                    text[2 * i] = (char) ('0' + i / 10);
                    text[2 * i + 1] = (char) ('0' + i % 10);
                }
            }
            char text[200];
        } C_digitPairs {};

        const uint32 high = value / 10000u, low = value % 10000u;
        const uint32 pairs[] = { high / 100u, high % 100u, low / 100u, low % 100u };
        for (int i = 0; i < 4; ++i)
            std::memcpy (into + 2 * i, C_digitPairs.text + 2 * pairs[i], 2);
        return into + 8;
    }
};
