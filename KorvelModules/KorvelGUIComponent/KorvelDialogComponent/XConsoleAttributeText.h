#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDeviceGenericParameterID.h"

/*  The typed texts of the device tool dialogs: an IP address and the values of a device's
    generic attributes, as the user types them and as they are shown again. Plain functions,
    without a window, so that the conversions can be driven from anywhere.

    Every value that a conversion accepts is inside its type's range. A number outside the
    range of its type is refused like text that is no number (it is never cut to the type's
    bits), and so is a hex token above ff: the stored value is always the one the user typed. */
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
    static String XformatAttribute (const XDeviceGenericParameterID& attributes, unsigned int index, int type);

    /*  Reads the text by the type code and replaces the attribute at the index with it. False,
        with the attributes unchanged, when the code names no type, when the text is no value of
        the type, when the attribute is missing or stored with another type, and for binary data
        without any token. */
    static bool XparseAttribute (XDeviceGenericParameterID& attributes, unsigned int index, int type, const String& text);

    //==============================================================================
    // The pieces of the parse; each refuses by returning false and leaves the result alone then.

    // Blank-separated tokens (blanks, tabs, line ends), each one hex number from 0 to ff, with an
    // optional "0x"; false also for a text without tokens.
    static bool XparseHexTokens (const String& text, MemoryBlock& bytes);
    // A decimal whole number inside [lowest, highest]: surrounding blanks, an optional sign and
    // at least one digit, nothing else.
    static bool XparseSigned (const String& text, int64 lowest, int64 highest, int64& value);
    static bool XparseUnsigned (const String& text, uint64 highest, uint64& value);
    // A decimal floating-point number (an optional sign, digits with an optional point, an
    // optional exponent) whose magnitude is finite and at most `largest`.
    static bool XparseReal (const String& text, double largest, double& value);

private:
    // Sign and magnitude of a decimal whole number; false for anything else or past 64 bits.
    static bool xparseMagnitude (const String& text, bool& negative, uint64& magnitude);
};
