#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelUtility/XLogger.h"
#include "FuzzDefinitions.h"
#include <cstdint>
#include <memory>
#include <unistd.h>

// Schematic XML bytes, as a processor reports its schematic image or a design file brings it,
// read into a schematic made by the factory: fixed-module wrappers, DSP modules with presets,
// card modules. Whatever the bytes, the read answers true or false; the schematic then saves
// through its file writer, a fresh schematic reads that file back, and its own save is the same
// text: what the system writes, it reads again unchanged.
namespace
{
    std::unique_ptr<XSchematicContainer> xmakeSchematic()
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, nullptr, nullptr));
        auto* schematic = dynamic_cast<XSchematicContainer*> (made.get());
        xcheck (schematic != nullptr);
        made.release();
        return std::unique_ptr<XSchematicContainer> (schematic);
    }

    const File& xfolderOnce()
    {
        static const File folder = []
        {
            const File made = File::getSpecialLocation (File::tempDirectory)
                                  .getChildFile ("schematic_xml_fuzz_" + String ((int) ::getpid()));
            xcheck (made.createDirectory());
            return made;
        }();
        return folder;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    const File first = xfolderOnce().getChildFile ("First.xml");
    const File second = xfolderOnce().getChildFile ("Second.xml");

    auto schematic = xmakeSchematic();
    schematic->XloadContainerXMLFromDataBuffer (data, size);
    xcheck (schematic->XsaveSchematicXML (first, true));

    auto reread = xmakeSchematic();
    xcheck (reread->XloadSchematicXML (first));
    xcheck (reread->XsaveSchematicXML (second, true));
    xcheck (first.loadFileAsString() == second.loadFileAsString());

    first.deleteFile();
    second.deleteFile();
    return 0;
}
