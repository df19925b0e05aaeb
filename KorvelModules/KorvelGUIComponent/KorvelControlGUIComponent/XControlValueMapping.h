#pragma once

#include "KorvelJuceHeader.h"

/*  The arithmetic that turns a control's UI raw value into a position on screen and a position
    back into a value, shared by the dial and meter views.

    The ends of a range come from the panel file or from a device, and the default range of a
    control is -2147483647 … 2147483647, whose width does not fit 32 bits: every product and
    difference here is formed in 64 bits. A range without width (maximum not above minimum) has
    no positions: it maps every value to the minimum's end, lights nothing and yields no value
    to send; nothing here ever divides by zero. */
struct XControlValueMapping
{
    XControlValueMapping() = delete;

    // A range with width: maximum above minimum.
    static bool XhasRange (int minimum, int maximum) noexcept    { return maximum > minimum; }

    // The value held inside the range (the minimum when the range is empty).
    static int64 XclampToRange (int64 value, int minimum, int maximum) noexcept;

    // The share of the range below the value, 0 … 1 (0 for an empty range).
    static double XfractionOf (int value, int minimum, int maximum) noexcept;

    /*  travel × (maximum − value) ÷ (maximum − minimum), truncated toward zero: how far below the
        top of a travel the value lies, in whole pixels. 0 for an empty range. With fromMinimum,
        travel × (value − minimum) ÷ (maximum − minimum): how far from the left or bottom end. The
        value is clamped to the range first. */
    static int64 XtravelOffset (int64 travel, int value, int minimum, int maximum, bool fromMinimum) noexcept;

    /*  The value at a position of a travel: minimum + position × (maximum − minimum) ÷ travel in
        double precision, truncated toward zero, with the position measured from the minimum's end
        and held inside 0 … travel. False, and no value, when the travel has no length or the range
        no width. */
    static bool XvalueAtTravel (double position, double travel, int minimum, int maximum, int& value) noexcept;

    /*  The value one press of an up or down button gives: value ± step × multiplier, held inside
        the range. False when the step is below 1 or the range is reversed. */
    static bool XsteppedValue (int value, int step, int multiplier, bool up, int minimum, int maximum, int& result) noexcept;

    /*  The number of steps of an option list, (maximum − minimum) ÷ step: the list holds one item
        more. -1 when the step is below 1 or the maximum below the minimum (no list at all). */
    static int64 XoptionStepCount (int minimum, int maximum, int step) noexcept;

    /*  The segments of `count` that a value lights: count × (value − minimum) ÷ (maximum − minimum),
        truncated toward zero and held inside 0 … count. 0 for an empty range or a count below 1. */
    static int XlitSegments (int count, int value, int minimum, int maximum) noexcept;

    // The double truncated toward zero, held inside the int range (NaN gives 0).
    static int XtruncateToInt (double number) noexcept;
};
