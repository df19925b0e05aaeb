#pragma once

#include "KorvelJuceCoreHeader.h"

// Numbers read from outside text: files, frames and replies. The framework's String conversions
// accumulate digits in fixed-size integers without a range check; these count them instead.
class XNumberParser
{
public:
    XNumberParser() = delete;

    // The leading decimal number of at most `count` bytes, read as the framework's text-to-number
    // reading takes it: blanks skipped, an optional sign, digits with an optional point and an
    // optional exponent, or "nan" / "inf" in either case; 0 when the text holds none. Read with the
    // C locale. Any number of digits gives the nearest double, an infinity or zero.
    static double XparseDouble (const char* text, size_t count);
    static double XparseDouble (const String& text);
    // The leading whole number: blanks skipped, an optional "-", decimal digits; 0 when there are
    // none. A number beyond the result's range gives the nearest end of the range.
    static int64 XparseInteger (const char* text, size_t count);
    static int64 XparseInteger (const String& text);
    static int XparseInt (const String& text);
};
