#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include <cstdint>
#include <memory>

// A device element of a project or panel file, on arbitrary bytes: read through the system's XML
// reader and, when its DEF_ID names a device kind (or the Dante channel point), made by the
// factory with no creation data and read from the element, as a container reads its children.
// The kinds whose classes are not built yet make nothing, and are covered here once they are.
// Whatever the bytes, the read answers true or false, no point list holds more than 256 points,
// and a device that read its element writes it as XML that reads again.
namespace
{
    // The object IDs whose rows make devices (and the Dante channel point).
    bool xisDeviceKind (KorvelObjectID id)
    {
        struct Range { KorvelObjectID first, last; };
        static const Range ranges[] = {
            { 701005, 701005 }, { 701004, 701036 }, { 701500, 701501 }, { 700057, 700059 }, { 701002, 701002 },
            { 702000, 702000 }, { 900001, 900006 }, { 950000, 1999999 }, { 4000000, 5999999 }, { 280013, 280013 },
        };
        for (const auto& range : ranges)
            if (id >= range.first && id <= range.last)
                return true;
        return false;
    }

    void xcheckPoints (XBaseObject& object)
    {
        if (auto* component = dynamic_cast<XConnectivityComponent*> (&object))
            xcheckPointLists (*component);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();

    String error;
    const auto element = XXMLReader::XparseText (data, size, error);
    if (element == nullptr)
        return 0;

    const KorvelObjectID id = XBaseObject::XgetXMLObjectType (element.get());
    if (! xisDeviceKind (id))
        return 0;

    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
    if (object == nullptr)
        return 0;

    const bool loaded = object->XloadXML (element.get());
    xcheckPoints (*object);
    if (! loaded)
        return 0;

    // What a device read, it writes as XML that reads again into a device of the same kind.
    const String written = xwriteObjectText (*object, "device-fuzz");
    if (written.isEmpty())
        return 0;
    const auto again = XXMLReader::XparseText (written, error);
    xcheck (again != nullptr);
    std::unique_ptr<XBaseObject> copy (XBaseObject::XcreateObject (id, nullptr, nullptr));
    xcheck (copy != nullptr && copy->XloadXML (again.get()));
    xcheckPoints (*copy);
    return 0;
}
