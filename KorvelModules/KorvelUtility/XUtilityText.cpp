/*
 * Checks what characters a text may hold, and converts between text, variant values, bytes, hex
 * and escaped forms. Variant values go to text and back under a type code given by the caller, so
 * the two switches have to stay in step. Text enters a fixed-width byte field cut or zero-padded,
 * and comes out by measuring the field first and then decoding the bytes, so no terminating zero
 * is relied on. Hex meant for display has blanks between the bytes, while hex that stands for a
 * value has none.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XNumberParser.h"
#include "BinaryData.h"

#include <cstring>
#include <string>

const String XUtility::C_validDecimalChar ("0123456789-");
const String XUtility::C_validDoubleChar ("0123456789.-");
const String XUtility::C_validHexChar ("0123456789AaBbCcDdEeFf");
const String XUtility::C_validHexCharWithSpace ("0123456789AaBbCcDdEeFf ");
const String XUtility::C_validMacSeparacter (":-");
const String XUtility::C_minusSignChar ("-");
const String XUtility::C_decimalChar (".");

const String XUtility::C_stringEmpty;
const String XUtility::C_string0 ("0");
const String XUtility::C_string1 ("1");
const int XUtility::C_stringTrueSize = (int) std::strlen (XUtility::C_stringTrue);
const int XUtility::C_stringFalseSize = (int) std::strlen (XUtility::C_stringFalse);

namespace
{
    bool xisEndOfField (char c)
    {
        // UTF-8 text never contains the byte 0xFF, so this cannot cut a character. The cast
        // matters where char is signed: there the byte would read as -1 and never equal 0xFF.
        return c == 0 || (unsigned char) c == 0xFF;
    }

    // A minus sign may only lead the text.
    bool xhasMinusOnlyFirst (const String& text)
    {
        // lastIndexOf gives -1 for no minus and 0 for a leading one, so "-5" passes; "5-" and
        // "--5" both give 1 and fail.
        return text.lastIndexOf (XUtility::C_minusSignChar) <= 0;
    }

    String xhexDisplay (const void* bytes, int count)
    {
        if (bytes == nullptr || count <= 0)
            return XUtility::C_stringEmpty;

        return String::toHexString (bytes, count, 1);
    }
}

//==============================================================================
bool XUtility::XisDecimalString (const String& text)
{
    return text.isNotEmpty() && text.containsOnly (C_validDecimalChar) && xhasMinusOnlyFirst (text);
}

bool XUtility::XisDoubleNumberString (const String& text)
{
    // The first and last decimal points are compared: both are -1 when there is none and equal
    // when there is one, while "1.2.3" gives 1 and 3 and fails.
    return text.isNotEmpty() && text.containsOnly (C_validDoubleChar) && xhasMinusOnlyFirst (text)
        && text.indexOf (C_decimalChar) == text.lastIndexOf (C_decimalChar);
}

bool XUtility::XisHexString (const String& text)
{
    return text.isNotEmpty() && text.containsOnly (C_validHexChar);
}

bool XUtility::XisHexStringWithSpace (const String& text)
{
    return text.isNotEmpty() && text.containsOnly (C_validHexCharWithSpace);
}

bool XUtility::XisASCIIHexString (const String& text)
{
    // Unlike XisHexString, this lets an empty text pass, since it holds no wrong character and
    // gives an empty block. "4142" passes as the bytes of "AB"; "0D" is a carriage return and
    // fails.
    if (! text.containsOnly (C_validHexChar))
        return false;

    MemoryBlock block;
    block.loadFromHexString (text);
    return XisASCIIHexData (block);
}

bool XUtility::XisASCIIHexData (const MemoryBlock& block)
{
    const auto* bytes = static_cast<const unsigned char*> (block.getData());

    for (size_t i = 0; i < block.getSize(); ++i)
        if (bytes[i] > 0x7F || bytes[i] == 0x0A || bytes[i] == 0x0D)
            return false;

    return true;
}

bool XUtility::XisEmptyString (const String& text)
{
    return text.trim().isEmpty();
}

bool XUtility::XisInternalResource (const String& name)
{
    int size = 0;
    return BinaryData::getNamedResource (name.toRawUTF8(), size) != nullptr;
}

//==============================================================================
unsigned char XUtility::XconvertHexToNum (unsigned char high, unsigned char low)
{
    const auto digit = [] (unsigned char c) -> int
    {
        // A character that is no hex digit yields -1 here and then counts as 0, so bad input is
        // not reported: 'G' and '5' give 5.
        const int value = CharacterFunctions::getHexDigitValue ((juce_wchar) c);
        return value < 0 ? 0 : value;
    };

    return (unsigned char) (16 * digit (high) + digit (low));
}

unsigned char XUtility::XconvertNumToHex (unsigned int value, int position)
{
    static const char digits[] = "0123456789ABCDEF";
    // Position 0 is the lowest four bits. For 0xA1B2 the positions 0, 1 and 2 give '2', 'B' and
    // '1'; any other position, negative ones included, gives 'A' from bits 12 to 15.
    const int shift = (position >= 0 && position <= 2) ? position * 4 : 12;
    return (unsigned char) digits[(value >> shift) & 0x0F];
}

//==============================================================================
KorvelValueDataType XUtility::XdetermineVarDataType (const var& value)
{
    if (value.isInt() || value.isInt64())
        return KorvelValueDataTypeInteger;
    if (value.isBool())
        return KorvelValueDataTypeBoolean;
    if (value.isDouble())
        return KorvelValueDataTypeDouble;
    if (value.isString())
        return KorvelValueDataTypeString;
    // Whatever is left lands here, a void value or an array too; XconvertVarDataValueToString then
    // gives an empty text for these, as they hold no binary block.
    return KorvelValueDataTypeBinary;
}

void XUtility::XconvertStringToVarDataValue (var& value, KorvelValueDataType type, const String& text)
{
    switch (type)
    {
        case KorvelValueDataTypeInteger: value = XNumberParser::XparseInt (text); break;
        // Only the exact text "1" is true; "true" and "01" are false. This pairs with the "1" and
        // "0" written by the opposite conversion.
        case KorvelValueDataTypeBoolean: value = (text == C_string1); break;
        case KorvelValueDataTypeDouble:  value = XNumberParser::XparseDouble (text); break;
        case KorvelValueDataTypeString:  value = text; break;
        case KorvelValueDataTypeBinary:
        {
            MemoryBlock block;
            block.loadFromHexString (text);
            value = var (block);
            break;
        }
        default: break;
    }
}

String XUtility::XconvertVarDataValueToString (const var& value, KorvelValueDataType type)
{
    switch (type)
    {
        case KorvelValueDataTypeInteger: return String ((int) value);
        case KorvelValueDataTypeBoolean: return (bool) value ? C_string1 : C_string0;
        // The framework's default text of a double: six significant digits, general notation.
        case KorvelValueDataTypeDouble:  return String ((double) value);
        case KorvelValueDataTypeString:  return value.toString();
        case KorvelValueDataTypeBinary:
        {
            // The pointer is null when the variant holds no binary block, whatever type the caller
            // named. Group size 0 writes two digits per byte with no blanks, the form the opposite
            // conversion loads.
            if (const auto* block = value.getBinaryData())
                return block->getSize() == 0 ? C_stringEmpty
                                             : String::toHexString (block->getData(), (int) block->getSize(), 0);
            return C_stringEmpty;
        }
        default: return C_stringEmpty;
    }
}

//==============================================================================
String XUtility::XconvertStringToHexDisplayStirng (const String& text)
{
    return xhexDisplay (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
}

String XUtility::XconvertMemoryBlockToDisplayString (const MemoryBlock& block)
{
    return xhexDisplay (block.getData(), (int) block.getSize());
}

String XUtility::XconvertBinaryDataToDisplayString (const unsigned char* bytes, int count)
{
    return xhexDisplay (bytes, count);
}

String XUtility::XconvertByteToASCII (const MemoryBlock& block)
{
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    String result;
    result.preallocateBytes (block.getSize());

    for (size_t i = 0; i < block.getSize(); ++i)
    {
        const auto b = bytes[i];

        // Zero bytes are dropped, not shown as ".", so the result can be shorter than the block
        // and positions need not match: 41 00 0D 42 gives "A.B".
        if (b == 0)
            continue;

        result << ((b >= 0x80 || b == 0x0A || b == 0x0D) ? '.' : (char) b);
    }

    return result;
}

bool XUtility::XloadMemoryBlockWithHexString (const String& text, MemoryBlock& block)
{
    // A refused text, an empty one included, leaves the block with its old content. Blanks between
    // bytes are accepted, so "0a ff" loads two bytes.
    if (! XisHexStringWithSpace (text))
        return false;

    block.loadFromHexString (text);
    return true;
}

//==============================================================================
String XUtility::XconvertFileNameToResourceName (const String& name)
{
    // Gives the form of name that XisInternalResource looks up: "logo-1.png" becomes "logo_1_png".
    return name.replaceCharacters ("-.", "__");
}

String XUtility::XconvertStringToWebString (const String& text)
{
    // The result names a file of the web folder and is written into links and scripts: only
    // ASCII letters, digits, "-" and "_" survive, so a page name can neither leave the folder
    // nor break the HTML or JavaScript around it. Blanks become "_" like every other character.
    String result;
    result.preallocateBytes ((size_t) text.getNumBytesAsUTF8());

    // Each character gives exactly one, so "My Page.html" becomes "My_Page_html". Different names
    // can end alike: "a b" and "a.b" both give "a_b".
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const juce_wchar c = p.getAndAdvance();
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                          || c == '-' || c == '_';
        result << (kept ? c : (juce_wchar) '_');
    }

    return result;
}

String XUtility::XconvertLabelStringToWebLabelString (const String& text)
{
    return text.replaceCharacter ('\n', ' ');
}

String XUtility::XunescapeString (const String& text)
{
    String result (text);

    // A lone quote is the first and the last character at once; it is handled apart because there
    // is no second quote to strip.
    if (result.startsWithChar ('"') && result.endsWithChar ('"'))
        result = result.length() == 1 ? C_stringEmpty : result.substring (1, result.length() - 1);

    // Only a backslash followed by a quote is undone; other backslashes stay as they are.
    return result.replace ("\\\"", "\"");
}

String XUtility::XescapeJavaScriptString (const String& text)
{
    String escaped;
    escaped.preallocateBytes (text.getNumBytesAsUTF8() + 8);

    // A single pass over the source means that backslashes added here are never escaped again.
    // Both kinds of quote are escaped, so the result fits a script string in either.
    for (auto character = text.getCharPointer(); ! character.isEmpty(); ++character)
    {
        const juce_wchar c = *character;
        switch (c)
        {
            case '\\': escaped << "\\\\"; break;
            case '"':  escaped << "\\\""; break;
            case '\'': escaped << "\\'"; break;
            case '\n': escaped << "\\n"; break;
            case '\r': escaped << "\\r"; break;
            case '\t': escaped << "\\t"; break;
            case '<':  escaped << "\\x3C"; break;  // no "</script>" or "<!--" inside a page
            case 0x2028: escaped << "\\u2028"; break;  // line ends to older script engines
            case 0x2029: escaped << "\\u2029"; break;
            default:
                if (c < 0x20 || c == 0x7F)
                    escaped << String::formatted ("\\x%02X", static_cast<unsigned int> (c));
                else
                    escaped << String::charToString (c);
        }
    }

    return escaped;
}

//==============================================================================
void XUtility::XfillCharArrayWithString (char* field, int size, const String& text)
{
    // The field size counts bytes, not characters, so the cut may split a multi-byte character;
    // XdecodeUTF8 later turns the torn piece into one U+FFFD.
    XfillCharArrayWithCharArray (field, size, text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
}

void XUtility::XfillCharArrayWithCharArray (char* field, int size, const char* source, int count)
{
    if (field == nullptr || source == nullptr || size <= 0)
        return;

    // A negative count copies nothing and leaves a field of zeros. A text as long as the field or
    // longer fills it with no zero at the end: in 4 bytes "abcdef" is stored as "abcd", but "ab"
    // as "ab" and two zeros. Readers must therefore stop at the field width, as
    // XkorvelStringLength does.
    const int copied = jlimit (0, size, count);
    std::memcpy (field, source, (size_t) copied);

    if (copied < size)
        std::memset (field + copied, 0, (size_t) (size - copied));
}

String XUtility::XcreateStringFromCharArray (const char* field, int size)
{
    // The framework's own decoder must never see these bytes: it sizes a string by decoding
    // (an overlong C0 80 reads as its end) and then copies up to the real zero byte.
    return XdecodeUTF8 (field, XkorvelStringLength (field, size));
}

String XUtility::XdecodeUTF8 (const void* bytes, int count)
{
    if (bytes == nullptr || count <= 0)
        return C_stringEmpty;

    const auto* in = static_cast<const unsigned char*> (bytes);
    const auto end = (size_t) count;
    static const char replacement[] = "\xEF\xBF\xBD";  // U+FFFD

    // Only well-formed sequences are copied, so the result is valid UTF-8 whatever came in.
    std::string out;
    out.reserve (end);
    size_t i = 0;

    while (i < end && in[i] != 0)
    {
        const unsigned char lead = in[i];

        if (lead < 0x80)
        {
            out += (char) lead;
            ++i;
            continue;
        }

        // The number of continuation bytes and the allowed range of the first of them
        // (which excludes overlong forms, surrogates and values above U+10FFFF).
        int following = 0;
        unsigned char low = 0x80, high = 0xBF;

        if (lead >= 0xC2 && lead <= 0xDF)      { following = 1; }
        else if (lead == 0xE0)                 { following = 2; low = 0xA0; }
        else if (lead >= 0xE1 && lead <= 0xEC) { following = 2; }
        else if (lead == 0xED)                 { following = 2; high = 0x9F; }
        else if (lead >= 0xEE && lead <= 0xEF) { following = 2; }
        else if (lead == 0xF0)                 { following = 3; low = 0x90; }
        else if (lead >= 0xF1 && lead <= 0xF3) { following = 3; }
        else if (lead == 0xF4)                 { following = 3; high = 0x8F; }

        size_t next = i + 1;
        // Lead bytes that match no branch above (80 to C1 and F5 to FF) keep following at 0 and so
        // count as broken from the start.
        bool complete = following > 0;

        // E2 82 41 asks for two more bytes after the lead: 82 fits and 41 does not, so one U+FFFD
        // stands for E2 82 and 41 is read next as "A". C0 80 gives two, one for each byte.
        for (int k = 0; k < following; ++k, ++next)
        {
            const unsigned char lowest = k == 0 ? low : (unsigned char) 0x80;
            const unsigned char highest = k == 0 ? high : (unsigned char) 0xBF;

            if (next >= end || in[next] < lowest || in[next] > highest)
            {
                complete = false;
                break;
            }
        }

        if (complete)
            out.append (reinterpret_cast<const char*> (in + i), next - i);
        else
            out += replacement;

        // A broken sequence is replaced as a whole up to the byte that broke it, which is then
        // read afresh; a byte that cannot start a sequence is replaced on its own.
        i = jmax (next, i + 1);
    }

    return out.empty() ? C_stringEmpty : String::fromUTF8 (out.data(), (int) out.size());
}

int XUtility::XkorvelStringLength (const char* bytes, int fieldWidth)
{
    if (bytes == nullptr)
        return 0;

    int length = 0;

    // The width is tested before the byte is read, so a field without an end mark stops at its
    // width. A width of 0 or less gives 0; "ab" followed by FF FF in width 4 gives 2.
    while (length < fieldWidth && ! xisEndOfField (bytes[length]))
        ++length;

    return length;
}
