#pragma once

#include "KorvelJuceCoreHeader.h"

/*  The one JSON reader of the system: every JSON text that comes from outside (an HTTP reply of
    a device, a processor's design list) goes through it. It gives the same juce::var tree that
    the texts the devices send always gave (JUCE's JSON::parse): an object or an array at the
    top, whatever follows it ignored, an empty text read as nothing; single-quoted strings,
    trailing commas and the escapes \a \b \f \n \r \t \/ \' \" \\ \uXXXX accepted; an integer
    that fits 31 bits is an int, a larger one an int64, one with a point or an exponent a double.

    Unlike JUCE's recursive parser it counts the nesting of lists and objects and refuses a
    text nested deeper than the caller's bound, so that a megabyte of '[' from a device gives an
    error instead of running the stack out (and the tree it gives is never deeper than the
    stack can free). It also refuses what JUCE read as garbage: a '-' without digits, an
    integer past 64 bits is read as a double, a lone UTF-16 surrogate becomes U+FFFD.

    A text it refuses gives a void value and the error "line L, column C: <what was wrong>". */
class XJSONReader
{
public:
    XJSONReader() = delete;

    static constexpr int C_defaultMaxDepth = 64;

    static Result XparseText (const String& text, var& result, int maxDepth = C_defaultMaxDepth);

private:
    JUCE_LEAK_DETECTOR (XJSONReader)
};
