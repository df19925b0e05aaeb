#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDeviceGenericParameterID.h"

class XDSPGenericParameterID;

/*  The conversions between the texts a user types into the generic-protocol control dialog and
    the values of a generic parameter address: the device IP, the device range and the key
    attributes, one conversion per key type. They need no window, so that the texts of the
    dialog can be tried without one.

    Every conversion stores a value only when the whole text is a value of the type: text that
    is no number and a number outside the type's range are refused alike and change nothing. A
    type code outside 1 to 13 (a file may carry any 32-bit code) names no type: nothing is
    stored and nothing shown. */
class XConsoleGenericKeyFields
{
public:
    XConsoleGenericKeyFields() = delete;

    // Whether the code names a type whose values the dialog shows and edits (1 to 13).
    static bool XisEditableType (int type) noexcept;

    // The type's name from the type-name table; "Unknown" (the table's entry 0) for a code
    // outside the table.
    static String XgetTypeName (int type);

    // The key attribute at the index as the dialog shows it: bytes as "%02x" separated by one
    // blank, integers in decimal, numbers as decimal text, booleans "1" or "0", text as it is.
    // Empty when the attribute is missing, has another type, or the type is not editable.
    static String XformatKeyValue (const XDSPGenericParameterID& address, unsigned int index, int type);

    // Converts the text by the type and replaces the key attribute at the index with it; false
    // (nothing changed) when the text is refused, the type is not editable, or the attribute at
    // the index is missing or of another type. An empty byte text is refused.
    static bool XstoreKeyText (XDSPGenericParameterID& address, unsigned int index, int type, const String& text);

    // The typed bytes of a byte text: blank-separated pieces of hex digits, other characters
    // of a piece skipped; false for an empty text, a piece without hex digits or a piece above ff.
    static bool XparseByteText (const String& text, MemoryBlock& bytes);

    // A whole number typed in decimal ("-" only in front, at least one digit) within the
    // bounds; false otherwise.
    static bool XparseInteger (const String& text, int64 lowest, int64 highest, int64& value);
    // The same for the unsigned 64-bit range.
    static bool XparseUnsigned64 (const String& text, uint64& value);
    // A decimal number (digits, at most one point, "-" only in front, at least one digit) that
    // is finite; false otherwise.
    static bool XparseDecimal (const String& text, double& value);

    // A typed device maximum or minimum: a decimal number rounded to the nearest integer, halves
    // up, held to 32 bits; false for text that is no number.
    static bool XparseRangeText (const String& text, int& value);

    // Whether a typed device IP is a non-zero dotted IPv4 address.
    static bool XisValidDeviceIP (const String& text);
};
