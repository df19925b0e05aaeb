#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinitionLibrary.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>

// A custom protocol file's bytes as the protocol library reads them at a panel load. Whatever
// the bytes, every protocol filed has an ID, and each one, written as the custom file holds it
// and read again, writes the same element again. The maps of the tables give entries of one
// slot in the reverse of their filing order, so a read-back may order such entries the other
// way: the children are compared as sets of lines (every child element stands on a line of its
// own), the definition's attributes name by name in order, and the list of incoming messages,
// which follows the message table's order, as a set of IDs.
namespace
{
    // Enough protocols to show the property; more only slow the run.
    constexpr int C_maxRewritten = 8;

    String xwrite (XGenericProtocolDefinition& definition)
    {
        static const File file = File::createTempFile ("generic_protocol_file");
        file.deleteFile();
        {
            FileOutputStream stream (file);
            xcheck (stream.openedOk() && definition.XupdateXML (&stream));
        }
        return file.loadFileAsString();
    }

    // Every line after the definition's own, sorted.
    StringArray xsortedChildLines (const String& text)
    {
        auto lines = StringArray::fromLines (text.trimStart());
        lines.remove (0);
        lines.sort (false);
        return lines;
    }

    void xcheckSameAttributes (const XmlElement& first, const XmlElement& second)
    {
        xcheck (first.getNumAttributes() == second.getNumAttributes());
        for (int i = 0; i < first.getNumAttributes(); ++i)
        {
            xcheck (first.getAttributeName (i) == second.getAttributeName (i));
            auto one = StringArray::fromTokens (first.getAttributeValue (i), " ", {});
            auto two = StringArray::fromTokens (second.getAttributeValue (i), " ", {});
            if (first.getAttributeName (i) == "PROCESS_MESSAGE_ID_LIST")
            {
                one.sort (false);
                two.sort (false);
            }
            xcheck (one == two);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XLogger::C_CurrentLogLevel = XLogLevelNone;

    static const File input = File::createTempFile ("generic_protocol_input");
    input.replaceWithData (data, size);

    XGenericProtocolDefinitionLibrary library;
    library.XloadLibraryConfigFile (input.getFullPathName().toRawUTF8());

    const auto ids = library.XgetDefinitionIDList();
    for (int index = 0; index < jmin (ids.size(), C_maxRewritten); ++index)
    {
        xcheck (ids[index] != 0);
        auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (library.XgetDefinition ((unsigned int) ids[index]).get());
        xcheck (protocol != nullptr);

        // A processing proxy's ID is its place among all child elements of its message, and
        // the writer drops elements it does not know: the first write may renumber proxies
        // that followed such an element. From then on the text must stand still.
        String error;
        const auto written = XXMLReader::XparseText (xwrite (*protocol), error);
        xcheck (written != nullptr && written->hasTagName ("DEFINITION"));
        XGenericProtocolDefinition settled;
        xcheck (settled.XloadXML (written.get()) == (unsigned int) ids[index]);

        const String first = xwrite (settled);
        const auto element = XXMLReader::XparseText (first, error);
        xcheck (element != nullptr && element->hasTagName ("DEFINITION"));

        XGenericProtocolDefinition again;
        xcheck (again.XloadXML (element.get()) == (unsigned int) ids[index]);
        const String second = xwrite (again);

        const auto reread = XXMLReader::XparseText (second, error);
        xcheck (reread != nullptr);
        xcheckSameAttributes (*element, *reread);
        xcheck (xsortedChildLines (first) == xsortedChildLines (second));
    }

    library.XcleanupLibraries();
    return 0;
}
