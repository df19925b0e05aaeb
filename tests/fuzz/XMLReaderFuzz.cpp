#include "KorvelJuceHeader.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>

// The system's XML reader on arbitrary bytes: it returns a tree or an error, never reads outside
// the input and never hangs. Every attribute value it gives, written through the escaper, must
// read back unchanged, and any text at all, escaped, must make a document that reads.
namespace
{
    void xcheckValuesRoundTrip (const XmlElement& element, int depth)
    {
        xcheck (depth <= XXMLReader::C_maximumDepth);

        for (int index = 0; index < element.getNumAttributes() && index < 8; ++index)
        {
            const String value = element.getAttributeValue (index);
            String error;
            const auto copy = XXMLReader::XparseText ("<v a=\"" + XXMLUtility::XconvertTextForXML (value) + "\"/>", error);
            xcheck (copy != nullptr && copy->getStringAttribute ("a") == value);
        }

        for (auto* child : element.getChildIterator())
            if (! child->isTextElement())
                xcheckValuesRoundTrip (*child, depth + 1);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    String error;
    if (const auto root = XXMLReader::XparseText (data, size, error))
        xcheckValuesRoundTrip (*root, 1);
    else
        xcheck (error.startsWith ("line "));

    // Whatever the bytes hold, once escaped they make a document the reader accepts.
    const String text = XUtility::XdecodeUTF8 (data, (int) std::min (size, (size_t) 4096));
    const auto escaped = XXMLReader::XparseText ("<v a=\"" + XXMLUtility::XconvertTextForXML (text) + "\"/>", error);
    xcheck (escaped != nullptr);
    return 0;
}
