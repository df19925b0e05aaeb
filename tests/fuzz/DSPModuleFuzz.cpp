#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include <cstdint>
#include <memory>
#include <unistd.h>

// The two ways a module's values come from outside, on arbitrary bytes; the low bit of the first
// byte picks one (the seeds begin with "M" or "P"):
// - 1: a module element of a schematic or project file. Read through the system's XML reader;
//   a COMPONENT element whose DEF_ID lies among the module kinds of the object-ID table is made
//   by the factory, as a schematic makes its children, and read from the element. Every module
//   kind whose factory row is filled is reached here. A module that read its element writes it
//   with its values and presets as XML that reads again into a module of the same kind with as
//   many values in each preset and in its current values; it clones into a module with as many,
//   and lists the values of each of its presets.
// - 0: a parameter file imported into a mixer module. A refused file leaves the module's values
//   as they were and says why; an accepted one leaves values that write and read again.
namespace
{
    constexpr KorvelObjectID C_lastModuleKindID = 65531;   // past it: system components
    constexpr KorvelObjectID C_parameterFileModuleID = 1;  // the standard mixer
    constexpr int C_parameterFileGroups = 2;

    bool xisModuleKind (KorvelObjectID id)
    {
        return id >= 1 && id <= C_lastModuleKindID;
    }

    std::unique_ptr<XCompilableComponent> xmakeModule (KorvelObjectID id)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* module = dynamic_cast<XCompilableComponent*> (object.get());
        if (module == nullptr)
            return nullptr;
        object.release();
        return std::unique_ptr<XCompilableComponent> (module);
    }

    int xcountValues (const XModulePreset* preset)
    {
        return preset != nullptr ? preset->XgetNumberOfValues() : -1;
    }

    void xcheckSamePresets (XCompilableComponent& a, XCompilableComponent& b)
    {
        for (uint16 id = 0; id < XCompilableComponent::C_presetCount; ++id)
            xcheck (xcountValues (a.XgetPreset (id)) == xcountValues (b.XgetPreset (id)));
    }

    // What a module writes reads again into a module of its kind, with the same presets.
    void xcheckRewrite (XCompilableComponent& module, KorvelObjectID id)
    {
        const String written = xwriteObjectText (module, "dsp-module-fuzz", true);
        String error;
        const auto again = XXMLReader::XparseText (written, error);
        xcheck (again != nullptr);
        auto copy = xmakeModule (id);
        xcheck (copy != nullptr && copy->XloadXML (again.get()));
        xcheckPointLists (*copy);
        xcheckSamePresets (module, *copy);
        xcheck (xcountValues (module.XgetCurrentValueSet()) == xcountValues (copy->XgetCurrentValueSet()));
    }

    void xcheckClone (XCompilableComponent& module, KorvelObjectID id)
    {
        auto clone = xmakeModule (id);
        xcheck (clone != nullptr);
        module.XobjectClone (clone.get(), true);
        xcheckSamePresets (module, *clone);
        xcheck (xcountValues (module.XgetCurrentValueSet()) == xcountValues (clone->XgetCurrentValueSet()));
    }

    void xcheckPresetLists (XCompilableComponent& module)
    {
        // The listed values point at the device name: it outlives them.
        static const String deviceName ("fuzz device");
        for (uint16 id = 0; id < XCompilableComponent::C_presetCount; ++id)
        {
            auto* preset = module.XgetPreset (id);
            if (preset == nullptr)
                continue;
            Array<XModuleValue*> list;
            module.XfillModulePresetList (list, id, deviceName);
            xcheck (list.size() <= preset->XgetNumberOfValues());
            for (auto* value : list)
                xcheck (value != nullptr && value->XisListFilled());
        }
    }

    void xreadModuleElement (const uint8_t* data, size_t size)
    {
        String error;
        const auto element = XXMLReader::XparseText (data, size, error);
        if (element == nullptr || ! element->hasTagName ("COMPONENT"))
            return;

        const KorvelObjectID id = XBaseObject::XgetXMLObjectType (element.get());
        if (! xisModuleKind (id))
            return;
        auto module = xmakeModule (id);
        if (module == nullptr)
            return;

        const bool loaded = module->XloadXML (element.get());
        xcheckPointLists (*module);
        if (! loaded)
            return;

        xcheckRewrite (*module, id);
        xcheckClone (*module, id);
        xcheckPresetLists (*module);
    }

    // The bytes as the file the user picked; one file per process, in a folder of its own.
    File xparameterFile (const uint8_t* data, size_t size)
    {
        static const File folder = []
        {
            File made = File::getSpecialLocation (File::tempDirectory)
                            .getChildFile ("dsp-module-fuzz-" + String ((int) getpid()));
            made.createDirectory();
            return made;
        }();
        const File file = folder.getChildFile ("values.dspxml");
        xcheck (file.replaceWithData (data, size) || size == 0);
        return file;
    }

    void ximportParameterFile (const uint8_t* data, size_t size)
    {
        auto module = xmakeModule (C_parameterFileModuleID);
        xcheck (module != nullptr && module->XsetNumberOfInGroup (C_parameterFileGroups)
                && module->XsetNumberOfOutGroup (C_parameterFileGroups));
        const auto* before = module->XgetCurrentValueSet();
        xcheck (before != nullptr);

        const File file = xparameterFile (data, size);
        String message;
        const bool imported = module->XimportCurrentValueFromFile (file, message);
        file.deleteFile();

        if (! imported)
        {
            xcheck (message.isNotEmpty() && module->XgetCurrentValueSet() == before);
            return;
        }

        xcheck (module->XgetCurrentValueSet() != nullptr);
        xcheckRewrite (*module, C_parameterFileModuleID);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    if (size == 0)
        return 0;

    if ((data[0] & 1) != 0)
        xreadModuleElement (data + 1, size - 1);
    else
        ximportParameterFile (data + 1, size - 1);
    return 0;
}
