#pragma once

#include "KorvelJuceGraphicsHeader.h"

/*  Reading and writing the value table of a pass as the blocks do, and reading the number texts
    that settings and network writes carry. A point's buffer comes from the compile (or a file)
    and is checked by the driver against its tables before the first pass; a negative one (no
    buffer) is never read or written here. */
struct XCTLPointValues
{
    // The buffer's valid flag: the point holds a value.
    static bool XholdsValue (int buffer, const bool* validFlags) noexcept
    {
        return buffer >= 0 && validFlags[buffer];
    }

    // The buffer's updated flag: the value was written in this pass.
    static bool XwasUpdated (int buffer, const bool* updatedFlags) noexcept
    {
        return buffer >= 0 && updatedFlags[buffer];
    }

    // The point's value as a number (nothing reads 0, a logic value 1 or 0).
    static double XnumberAt (var** valueTable, int buffer);
    // The point's value as a logic value (any non-zero number is on, nothing is off).
    static bool XlogicAt (var** valueTable, int buffer);

    // Stores the value and sets the buffer's valid and updated flags.
    static void XwriteOutput (var** valueTable, bool* validFlags, bool* updatedFlags, int buffer, const var& value);

    // Appends one report pair.
    static void Xreport (Array<String*>& reportTargets, StringArray& reportValues, String& target, const String& text)
    {
        reportTargets.add (&target);
        reportValues.add (text);
    }

    // A setting's value as a number: text by its leading number, anything else converted.
    static double XnumberOf (const var& value);

    // The integer at the start of a text (after blanks, with an optional sign), 0 without one,
    // saturated to the int range: network text may carry any number of digits.
    static int XleadingIntegerOf (const String& text) noexcept;

    // Two numbers differ when they are not equal; a NaN always differs.
    static bool XnumbersDiffer (double a, double b) noexcept    { return ! (a == b); }
};
