#include "KorvelJuceHeader.h"
#include "KorvelUtility/XJSONReader.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <cstdint>

// The system's JSON reader on arbitrary bytes (decoded as the HTTP client decodes a reply): it
// gives a value or an error, never a tree deeper than its bound, never a crash however deep
// the text. A value it gives, written out by JUCE's writer, reads back to the same text.
namespace
{
    constexpr int C_depthBound = 8;

    int xdepth (const var& value)
    {
        int deepest = 0;

        if (const auto* items = value.getArray())
            for (const auto& item : *items)
                deepest = jmax (deepest, xdepth (item));
        else if (auto* object = value.getDynamicObject())
            for (const auto& property : object->getProperties())
                deepest = jmax (deepest, xdepth (property.value));
        else
            return 0;

        return deepest + 1;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const String text = XUtility::XdecodeUTF8 (data, (int) jmin (size, (size_t) 1 << 20));
    var value ("before");
    const auto result = XJSONReader::XparseText (text, value, C_depthBound);

    if (result.failed())
    {
        xcheck (value.isVoid());
        xcheck (result.getErrorMessage().startsWith ("line "));
        return 0;
    }

    xcheck (xdepth (value) <= C_depthBound);

    if (value.isVoid())
        return 0;

    xcheck (value.isArray() || value.getDynamicObject() != nullptr);

    const String written = JSON::toString (value, true);
    var again;
    xcheck (XJSONReader::XparseText (written, again, C_depthBound).wasOk());
    xcheck (JSON::toString (again, true) == written);
    return 0;
}
