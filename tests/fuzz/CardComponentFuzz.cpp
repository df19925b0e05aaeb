#include "KorvelJuceHeader.h"
#include "../KorvelDataModel/XCardTestDevice.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzObjectChecks.h"
#include <cstdint>
#include <cstdlib>
#include <memory>

// A card device's element from a panel file, on arbitrary bytes: read through the system's XML
// reader into a device made by the factory, as the panel-file load does. Whatever the bytes, the
// read answers true or false, never more than 256 points stand in either list, every point
// belongs to the device, and a device that read its element writes it and reads it back.
namespace
{
    void xsetUpOnce()
    {
        static const bool ready = []
        {
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
                                              { return XCardTest::xmakeCardDevice (id); });
            xcheck (XCardTest::xloadLibraries());
            return true;
        }();
        xcheck (ready);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xsetUpOnce();

    String error;
    const auto element = XXMLReader::XparseText (data, size, error);
    if (element == nullptr)
        return 0;

    // The first byte picks the device model, as the element's DEF_ID would in a panel file.
    const KorvelObjectID models[] = { XCardTest::C_deviceID, XCardTest::C_customDeviceID, XCardTest::C_bareDeviceID };
    const auto model = models[size > 0 ? data[0] % 3 : 0];

    std::unique_ptr<XCardTest::XTestCardDevice> device (
        dynamic_cast<XCardTest::XTestCardDevice*> (XBaseObject::XcreateObject (model, nullptr, nullptr)));
    xcheck (device != nullptr);

    const bool loaded = device->XloadXML (element.get());
    xcheckPointLists (*device);
    if (! loaded)
        return 0;

    // What the device wrote, it reads back, and from there on every reading writes the same
    // text again. (The first writing may still differ from the second where a reader brings what
    // the file held into its own form once.)
    String written = xwriteObjectText (*device, "card-fuzz");
    for (int round = 0; round < 2; ++round)
    {
        const auto again = XXMLReader::XparseText (written, error);
        xcheck (again != nullptr);
        std::unique_ptr<XCardTest::XTestCardDevice> copy (
            dynamic_cast<XCardTest::XTestCardDevice*> (XBaseObject::XcreateObject (model, nullptr, nullptr)));
        xcheck (copy != nullptr && copy->XloadXML (again.get()));
        xcheckPointLists (*copy);
        const String rewritten = xwriteObjectText (*copy, "card-fuzz");
        xcheck (round == 0 || rewritten == written);
        written = rewritten;
    }
    return 0;
}
