#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDeviceGenericParameterID.h"

class XDSPGenericParameterID;

// How the blank-separated tokens of typed binary data are read: the device dialogs take a token
// only when it is one hex number, the generic-protocol control dialog skips the characters of a
// token that are no hex digits (so "0x1A" and "1A," are both the byte 1a there).
enum KorvelByteTextReading : int
{
    KorvelByteTextWholeTokens = 0,
    KorvelByteTextHexDigitsOfTokens = 1
};

/*  The typed texts of the device tool dialogs and of the generic-protocol control dialog: a
    device IP address, a device range and the values of generic attributes (a device's own
    attributes, or the key attributes of a generic parameter address), as the user types them and
    as they are shown again. Plain functions, without a window, so that the conversions can be
    driven from anywhere.

    Every value that a conversion accepts is inside its type's range. A number outside the
    range of its type is refused like text that is no number (it is never cut to the type's
    bits), and so is a hex token above ff: the stored value is always the one the user typed. A
    type code outside 1 to 13 (a file may carry any 32-bit code) names no type: nothing is stored
    and nothing shown. */
class XConsoleAttributeText
{
public:
    XConsoleAttributeText() = delete;

    // The label of a type code; "Unknown" for 0 and for every code that names no type.
    static String XgetTypeName (int type);
    // Whether values of the type code can be shown and edited (1 to 13).
    static bool XisEditableType (int type) noexcept;

    // Whether a typed address is taken: a dotted IPv4 address whose 32-bit value is not 0.
    static bool XisAcceptedIPAddress (const String& text);

    /*  The attribute at the index shown as the type code says: binary data as two lower-case
        hex digits per byte separated by single blanks; integers in decimal; doubles and floats
        in the framework's decimal text; booleans as "1" or "0"; text as it is. Empty for a code
        that names no type and for an attribute that is missing or stored with another type. */
    static String XformatAttribute (const XGenericAttributeSet& attributes, unsigned int index, int type);

    /*  Reads the text by the type code and replaces the attribute at the index with it: one of
        a device's own attributes, or one key attribute of a generic parameter address. False,
        with the attributes unchanged, when the code names no type, when the text is no value of
        the type, when the attribute is missing or stored with another type, and for binary data
        without any token. */
    static bool XparseAttribute (XDeviceGenericParameterID& attributes, unsigned int index, int type,
                                 const String& text, KorvelByteTextReading reading);
    static bool XparseKeyAttribute (XDSPGenericParameterID& address, unsigned int index, int type,
                                    const String& text, KorvelByteTextReading reading);

    // A typed device maximum or minimum: a decimal number (as XparseReal reads it) rounded to the
    // nearest integer, halves up, held to 32 bits; false for text that is no number.
    static bool XparseRangeText (const String& text, int& value);

    //==============================================================================
    // The pieces of the parse; each refuses by returning false and leaves the result alone then.

    // Blank-separated tokens (blanks, tabs, line ends), each one hex number from 0 to ff read as
    // `reading` says (a whole token may start with "0x"); false also for a text without tokens
    // and for a token without a hex digit.
    static bool XparseHexTokens (const String& text, KorvelByteTextReading reading, MemoryBlock& bytes);
    // A decimal whole number inside [lowest, highest]: a "-" only in front and at least one
    // digit, nothing else (no blanks, no "+").
    static bool XparseSigned (const String& text, int64 lowest, int64 highest, int64& value);
    static bool XparseUnsigned (const String& text, uint64 highest, uint64& value);
    // A decimal number (a "-" only in front, digits with at most one point, at least one digit;
    // no exponent, no blanks) whose magnitude is finite and at most `largest`.
    static bool XparseReal (const String& text, double largest, double& value);

private:
    // Sign and magnitude of a decimal whole number; false for anything else or past 64 bits.
    static bool xparseMagnitude (const String& text, bool& negative, uint64& magnitude);
};
