#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectThirdPartyControlContainer.h"
#include "FuzzDefinitions.h"
#include "ProjectListsFuzzSupport.h"
#include <cstdint>

// A THIRD_PARTY_CONTROL element on arbitrary bytes, through the table's reader, its binding and
// its translator lines. Whatever the bytes: each line is one DSP element whose control name is
// the entry's name (padded to 32 characters) and whose module name is the address's, as texts
// when they are plain; binding to a map of every device the entries name succeeds; what the
// table writes reads back into the same text.
using namespace projectlistsfuzz;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();

    const auto element = xparseElement (data, size);
    if (element == nullptr || ! element->hasTagName (XProjectThirdPartyControlContainer::C_elementTag))
        return 0;

    auto table = xmakeList<XProjectThirdPartyControlContainer> (XProjectThirdPartyControlContainer::C_objectID);
    if (! table->XloadXML (element.get()))
        return 0;

    XDeviceIDMap devices;
    bool bindable = true;
    for (auto* child : table->XgetAllChildrenArray())
        if (auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (child))
        {
            const auto device = entry->XgetParameterIDObject()->XgetDeviceProjectPermID();
            bindable = bindable && device != 0;
            devices.set ((short) device, (int64) device * 0x10001);
        }
    xcheck (table->Xcompile3rdPartyControlContainer (devices) == bindable);

    for (auto* child : table->XgetAllChildrenArray())
    {
        auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (child);
        if (entry == nullptr)
            continue;

        const String lineText = entry->XgenerateThirdPartyConfigLine();
        xcheck (lineText.endsWith ("></DSP>\n"));
        String error;
        const auto line = XXMLReader::XparseText (lineText, error);
        xcheck (line != nullptr && line->hasTagName ("DSP") && line->getNumChildElements() == 0);

        const String& name = entry->XgetComponentName();
        const String module = entry->XgetParameterIDObject()->XgetModuleDefinitionName();
        if (xisPlainText (name))
            xcheck (line->getStringAttribute ("CONTROL_ID")
                    == (name.length() >= XProjectThirdPartyControlComponent::C_controlNameWidth
                            ? name : name.paddedRight (' ', XProjectThirdPartyControlComponent::C_controlNameWidth)));
        if (xisPlainText (module))
            xcheck (line->getStringAttribute ("NAME") == module);
        xcheck (line->getStringAttribute ("DEV").startsWith ("0x") && line->getStringAttribute ("DEV").length() >= 14);
    }

    // Written, read into a new table and written again: the same text.
    const ScopedFolder scratch ("third-party-fuzz");
    const File elementFile = scratch.folder.getChildFile ("element.xml");
    const String text = xwriteText (*table, elementFile);
    String error;
    const auto again = XXMLReader::XparseText (text, error);
    xcheck (again != nullptr);
    auto copy = xmakeList<XProjectThirdPartyControlContainer> (XProjectThirdPartyControlContainer::C_objectID);
    xcheck (copy->XloadXML (again.get()));
    xcheck (xwriteText (*copy, elementFile) == text);
    return 0;
}
