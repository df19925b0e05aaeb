#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include "DeviceElementKinds.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include <cstdint>
#include <memory>

// A device element of a project or panel file, on arbitrary bytes: read through the system's XML
// reader and, when its DEF_ID names a device kind (or the Dante channel point), made by the
// factory with no creation data and read from the element, as a container reads its children.
// A leading selector byte (DeviceElementKinds.h) reads the element into a console of a chosen
// compile type or into the Cabrelon processor instead, whatever its DEF_ID. The kinds whose
// classes are not built yet make nothing, and are covered here once they are.
// Whatever the bytes, the read answers true or false, no point list holds more than 256 points,
// and a device that read its element writes it as XML that reads again into a device of the same
// kind, and settles after one read: the second and third generations write the same text. The
// Cabrelon processor and the console write their schematics' values and presets as well.
namespace
{
    // The object IDs whose rows make devices (and the Dante channel point).
    bool xisDeviceKind (KorvelObjectID id)
    {
        struct Range { KorvelObjectID first, last; };
        static const Range ranges[] = {
            { 701005, 701005 }, { 701004, 701036 }, { 701500, 701501 }, { 700057, 700059 }, { 701002, 701002 },
            { 702000, 702000 }, { 900001, 900006 }, { 950000, 1999999 }, { 4000000, 5999999 }, { 280013, 280013 },
            { DeviceElementKinds::C_firstConsoleModel, DeviceElementKinds::C_lastConsoleModel }, { 700000, 700700 },
        };
        for (const auto& range : ranges)
            if (id >= range.first && id <= range.last)
                return true;
        return false;
    }

    bool xisCabrelonKind (const XBaseObject& object)
    {
        return dynamic_cast<const XOzkConsoleDevice*> (&object) != nullptr
            || dynamic_cast<const XCabrelonDSPDevice*> (&object) != nullptr;
    }

    void xcheckPoints (XBaseObject& object)
    {
        if (auto* component = dynamic_cast<XConnectivityComponent*> (&object))
            xcheckPointLists (*component);
    }

    // A device of the kind read from the text, which must read; its own text written back.
    String xreadAgain (KorvelObjectID id, const String& text, bool withValues)
    {
        String error;
        const auto element = XXMLReader::XparseText (text, error);
        xcheck (element != nullptr);
        std::unique_ptr<XBaseObject> copy (XBaseObject::XcreateObject (id, nullptr, nullptr));
        xcheck (copy != nullptr && copy->XloadXML (element.get()));
        xcheckPoints (*copy);
        return xwriteObjectText (*copy, "device-fuzz", withValues);
    }

    void xfuzzElement (const uint8_t* data, size_t size)
    {
        // A selector byte names the kind; otherwise the element's DEF_ID does.
        KorvelObjectID id = 0;
        if (size > 0)
            id = DeviceElementKinds::xselectedKind (data[0]);
        const bool selected = id != 0;
        if (selected)
        {
            ++data;
            --size;
        }

        String error;
        const auto element = XXMLReader::XparseText (data, size, error);
        if (element == nullptr)
            return;

        if (! selected)
            id = XBaseObject::XgetXMLObjectType (element.get());
        if (! xisDeviceKind (id))
            return;

        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        if (object == nullptr)
            return;

        const bool loaded = object->XloadXML (element.get());
        xcheckPoints (*object);
        if (! loaded)
            return;

        // What a device read, it writes as XML that reads again into a device of the same kind,
        // and what that one writes is written again unchanged by a third. The Cabrelon kinds
        // write their schematics' values and presets too, as a project does.
        const bool cabrelon = xisCabrelonKind (*object);
        const String written = xwriteObjectText (*object, "device-fuzz", cabrelon);
        if (written.isEmpty())
            return;
        const String second = xreadAgain (id, written, cabrelon);
        xcheck (xreadAgain (id, second, cabrelon) == second);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    xfuzzElement (data, size);

    // The schematics' modules may take value proxies of the processors they name; without the
    // network tick that sweeps unused ones, the run would keep every one it ever made.
    XDSPProxyManager::XclearInstance();
    return 0;
}
