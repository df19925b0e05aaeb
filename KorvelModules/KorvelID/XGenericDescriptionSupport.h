#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XXMLUtility.h"

// How the message, field and processing-proxy descriptions of a generic protocol read and write
// their attributes.
namespace XGenericDescriptionSupport
{
    // An integer attribute: its leading whole number limited to the range of int (0 when it holds
    // none); `missing` when the element has no such attribute.
    inline int xreadInt (const XmlElement& element, const String& name, int missing)
    {
        return element.hasAttribute (name) ? XNumberParser::XparseInt (element.getStringAttribute (name)) : missing;
    }

    // A flag: set only by the exact text "TRUE".
    inline bool xreadFlag (const XmlElement& element, const String& name)
    {
        return element.getStringAttribute (name) == "TRUE";
    }

    // The leading whole number of a text as the framework's integer reading takes it (blanks
    // skipped, an optional "-", decimal digits), wrapped to 64 bits the way that reading wraps
    // but without its overflow: the low bits of the result are those of a 32-bit reading too.
    inline uint64 xreadWrappedInteger (const String& text)
    {
        auto p = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *p == '-';
        if (negative)
            ++p;

        uint64 value = 0;
        for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
            value = value * 10u + (uint64) (c - '0');

        return negative ? (uint64) 0 - value : value;
    }

    inline bool xwriteAttribute (FileOutputStream* stream, const String& name, const String& value)
    {
        return XXMLUtility::XappendAttribute (stream, name, value);
    }

    // Writes the attribute only when the condition holds; false only for a refused write.
    inline bool xwriteAttributeIf (FileOutputStream* stream, bool condition, const String& name, const String& value)
    {
        return ! condition || XXMLUtility::XappendAttribute (stream, name, value);
    }

    // A flag attribute, written as "TRUE" only when set.
    inline bool xwriteFlag (FileOutputStream* stream, bool flag, const String& name)
    {
        return xwriteAttributeIf (stream, flag, name, "TRUE");
    }
}
