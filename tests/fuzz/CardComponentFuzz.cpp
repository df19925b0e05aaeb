#include "KorvelJuceHeader.h"
#include "../KorvelDataModel/XCardTestDevice.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzCheck.h"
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

    void xcheckPoints (XCardTest::XTestCardDevice& device)
    {
        xcheck (device.XgetNumberOfInputConnection() <= XConnectivityComponent::C_maxPoints);
        xcheck (device.XgetNumberOfOutputConnection() <= XConnectivityComponent::C_maxPoints);
        for (int i = 0; i < device.XgetNumberOfInputConnection(); ++i)
            if (auto* point = device.XgetInputPoint (i))
                xcheck (point->XgetParent() == &device);
        for (int i = 0; i < device.XgetNumberOfOutputConnection(); ++i)
            if (auto* point = device.XgetOutputPoint (i))
                xcheck (point->XgetParent() == &device);
    }

    String xwrite (XBaseObject& object)
    {
        const File file = File::createTempFile ("card-fuzz");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = stream.openedOk() && object.XupdateXML (&stream, false, false, false);
        }
        const String text = file.loadFileAsString();
        file.deleteFile();
        xcheck (written);
        return text;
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
    xcheckPoints (*device);
    if (! loaded)
        return 0;

    // What the device wrote, it reads back, and from there on every reading writes the same
    // text again. (The first writing may still differ from the second where a reader brings what
    // the file held into its own form once.)
    String written = xwrite (*device);
    for (int round = 0; round < 2; ++round)
    {
        const auto again = XXMLReader::XparseText (written, error);
        xcheck (again != nullptr);
        std::unique_ptr<XCardTest::XTestCardDevice> copy (
            dynamic_cast<XCardTest::XTestCardDevice*> (XBaseObject::XcreateObject (model, nullptr, nullptr)));
        xcheck (copy != nullptr && copy->XloadXML (again.get()));
        xcheckPoints (*copy);
        const String rewritten = xwrite (*copy);
        xcheck (round == 0 || rewritten == written);
        written = rewritten;
    }
    return 0;
}
