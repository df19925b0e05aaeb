#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include "../support/FakeSchematicContainer.h"
#include <cstdint>
#include <memory>

// A Taldor DSP processor element (TALDOR_DSP_DEVICE) on arbitrary bytes, as a project file or a
// design brings it: read through the system's XML reader into a processor made by the factory,
// with its schematic child (a recording stand-in while the schematic class is not built), its
// default controller with pages and controls, and its CAN controller (the model of the run
// supports CAN control). Whatever the bytes, the read answers true or false, the ID list holds
// no more entries than the attribute has tokens (plus the default controller's), and a
// processor that read its element writes it as XML that reads again into a processor that
// writes the same text. The value proxies the controls took are dropped after each input.
namespace
{
    constexpr KorvelObjectID C_processorID = 701008;

    // The model with every option, and the schematic stand-in; once per process.
    std::shared_ptr<korveltest::FakeSchematicContainer::Journal> xprepareOnce()
    {
        static const auto journal = []
        {
            xloadDefinitionsOnce();
            XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
            String error;
            const auto element = XXMLReader::XparseText ("<DEFINITION ID=\"701008\" NAME=\"FUZZ-DSP\" CAN=\"TRUE\" SCHEDULER=\"TRUE\" "
                                                         "CONTROLLER=\"TRUE\" DSP_D_TYPE=\"1\"/>", error);
            xcheck (element != nullptr && definition->XloadXML (element.get()));
            xcheck (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice, C_processorID,
                                                                                   definition.get()));

            auto shared = std::make_shared<korveltest::FakeSchematicContainer::Journal>();
            XBaseObject::XsetTestObjectMaker ([shared] (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&) -> XBaseObject*
            {
                return id == XSchematicContainer::C_schematicContainerObjectID ? new korveltest::FakeSchematicContainer (shared) : nullptr;
            }, { XSchematicContainer::C_schematicContainerObjectID });
            return shared;
        }();
        return journal;
    }

    std::unique_ptr<XTaldorDSPDevice> xmakeProcessor()
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_processorID, nullptr, nullptr));
        auto* device = dynamic_cast<XTaldorDSPDevice*> (made.get());
        xcheck (device != nullptr);
        made.release();
        // A project file's mapping names no unit of this run.
        device->XsetAutoMapToPhysicalDevice (false);
        return std::unique_ptr<XTaldorDSPDevice> (device);
    }

    void xcheckDevice (XTaldorDSPDevice& device, const XmlElement& element)
    {
        xcheckPointLists (device);
        const int tokens = StringArray::fromTokens (element.getStringAttribute ("PALVET_ID"), false).size();
        xcheck (device.XgetAssociatedControlDeviceIDList().size() <= tokens + 1);
        xcheck ((device.XgetDefaultControlDevice() != nullptr)
                == device.XgetAssociatedControlDeviceIDList().contains (XTaldorDSPDevice::C_defaultControlDeviceID));
        if (auto* controller = device.XgetDefaultControlDevice())
            xcheckPointLists (*controller);
    }

    void xfuzzElement (const uint8_t* data, size_t size)
    {
        String error;
        const auto element = XXMLReader::XparseText (data, size, error);
        if (element == nullptr || ! element->hasTagName (XTaldorDSPDevice::C_taldorDSPDeviceTag))
            return;

        auto device = xmakeProcessor();
        const bool loaded = device->XloadXML (element.get());
        xcheckDevice (*device, *element);
        if (! loaded)
            return;

        // What the processor read, it writes as XML that reads again and writes the same text.
        const String written = xwriteObjectText (*device, "dsp-device-fuzz", true);
        if (written.isEmpty())
            return;
        const auto again = XXMLReader::XparseText (written, error);
        xcheck (again != nullptr);
        auto copy = xmakeProcessor();
        xcheck (copy->XloadXML (again.get()));
        xcheckDevice (*copy, *again);
        xcheck (xwriteObjectText (*copy, "dsp-device-fuzz", true) == written);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto journal = xprepareOnce();
    journal->calls.clear();

    xfuzzElement (data, size);

    // The controls took value proxies of the processors they name; without the network tick
    // that sweeps unused ones, the run would keep every one it ever made.
    XDSPProxyManager::XclearInstance();
    return 0;
}
