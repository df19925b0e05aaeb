#pragma once

// What the tests of the device model share: device models and boards of the tests' own (loaded
// through the libraries' resource seam, with the factory's test seam making a 3rd-party device
// for each model), a Dante unit's entry that records its commands, and writing an object's
// element to text and reading it back.

#include "KorvelJuceHeader.h"
#include "XCardTestSupport.h"
#include "XModelTestClasses.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelDevice/X3rdPartyDevice.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include "support/MessageQueue.h"
#include "support/RecordingDanteEntry.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace XDeviceTest
{
    // Device models of the tests (IDs outside the object-ID table: the factory's test seam makes
    // a 3rd-party device for each).
    constexpr KorvelObjectID C_plainID = 6100600;       // fixed master board, maker "Acme"
    constexpr KorvelObjectID C_configMapID = 6100601;   // configuration mapping, custom master board
    constexpr KorvelObjectID C_controlMapID = 6100602;  // control mapping through generic protocol 2000000
    constexpr KorvelObjectID C_cardsID = 6100603;       // four configurable slots and a Dante option
    constexpr KorvelObjectID C_unknownMakerID = 6100604; // maker "Unknown"

    inline const char* const C_boards =
        "<DEFINITION ID=\"600000\" NAME=\"TEST_CUSTOM\" DESC=\"Custom master\" MASTER=\"TRUE\"/>"
        "<DEFINITION ID=\"600001\" NAME=\"TEST_MASTER\" DESC=\"Main board\" IOFIX=\"TRUE\" MASTER=\"TRUE\">"
        "<IO G_3_T_9_INOUT=\"1\"/></DEFINITION>"
        "<DEFINITION ID=\"600010\" NAME=\"TEST_CARD_A\" DESC=\"Card A\" SKU=\"A\" IOFIX=\"TRUE\" NUM_OF_POINTS=\"2\">"
        "<IO G_3_T_4_IN=\"2\"/></DEFINITION>"
        "<DEFINITION ID=\"600011\" NAME=\"TEST_CARD_B\" DESC=\"Card B\" SKU=\"B\" IOFIX=\"TRUE\" NUM_OF_POINTS=\"2\">"
        "<IO G_3_T_4_OUT=\"2\"/></DEFINITION>"
        "<DEFINITION ID=\"600020\" NAME=\"TEST_DANTE\" DESC=\"Dante card\" SKU=\"DN\" IOFIX=\"TRUE\" NUM_OF_POINTS=\"8\">"
        "<IO G_3_T_2_IN=\"8\" G_3_T_2_OUT=\"8\"/></DEFINITION>";

    inline const char* const C_devices =
        "<DEFINITION ID=\"6100600\" NAME=\"TEST_PLAIN\" DESC=\"Plain Model\" MANUFACTURER=\"Acme\" IMAGE=\"device_acme_png\" "
        "MASTER_IO_CARD=\"TEST_MASTER\" PHYSICAL_MODEL=\"PM-1\"/>"
        "<DEFINITION ID=\"6100601\" NAME=\"TEST_CONF_MAP\" DESC=\"Mapped Model\" MANUFACTURER=\"Acme\" "
        "MASTER_IO_CARD=\"TEST_CUSTOM\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"6100602\" NAME=\"TEST_CTL_MAP\" DESC=\"IP Model\" MANUFACTURER=\"Acme\" "
        "MASTER_IO_CARD=\"TEST_MASTER\" CTL_MAP=\"TRUE\" CTL_PCOL=\"2000000\"/>"
        "<DEFINITION ID=\"6100603\" NAME=\"TEST_CARDS\" DESC=\"Card Model\" MANUFACTURER=\"Acme\" MASTER_IO_CARD=\"TEST_MASTER\" "
        "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"4\" SLOT_TYPE=\"TEST_CARD_A TEST_CARD_B\" "
        "DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"TEST_DANTE\"/>"
        "<DEFINITION ID=\"6100604\" NAME=\"TEST_UNKNOWN\" DESC=\"Someone's Model\" MANUFACTURER=\"Unknown\" "
        "MASTER_IO_CARD=\"TEST_MASTER\"/>";

    inline const char* xprovide (const char* name, int& size)
    {
        static const std::map<std::string, std::string> tables {
            { "KorvelIOBoardConf_xml", XCardTest::xtable (C_boards).toStdString() },
            { "KorvelTaldorDeviceComponentConf_xml", XCardTest::xtable (C_devices).toStdString() },
        };
        return XCardTest::xprovideFrom (tables, name, size);
    }

    // The tests' models and boards, and the factory making their devices, while it lives.
    class ModelScope
    {
    public:
        ModelScope()
        {
            XCardTest::xloadLibrariesQuietly (&xprovide);

            XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void* data, KorvelObjectID& view, bool& names, bool& ids) -> XBaseObject*
            {
                // The object model's own test classes (pages) beside the tests' device models.
                if (id < C_plainID || id > C_unknownMakerID)
                    return XModelTest::xmakeTestObject (id, data, view, names, ids);
                view = 400010;
                return new X3rdPartyDevice (const_cast<XPhysicalDevice*> (static_cast<const XPhysicalDevice*> (data)));
            });
        }

        ~ModelScope()
        {
            XBaseObject::XsetTestObjectMaker ({});
            XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
        }

        JUCE_DECLARE_NON_COPYABLE (ModelScope)
    };

    // The log level while an instance lives (the warnings are written only at level 2 and above).
    class LogLevelScope
    {
    public:
        explicit LogLevelScope (XLogLevel level) : previous (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = (int) level; }
        ~LogLevelScope()    { XLogger::C_CurrentLogLevel = previous; }

    private:
        int previous;
    };

    // A device made by the factory (with its definition when the ID is a model's); null when none.
    template <typename Device = X3rdPartyDevice>
    std::unique_ptr<Device> xmake (KorvelObjectID id, XPhysicalDevice* unit = nullptr)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, unit));
        std::unique_ptr<Device> device (dynamic_cast<Device*> (object.get()));
        if (device != nullptr)
            object.release();
        return device;
    }

    // Gives the device `inputs` Dante input and `outputs` Dante output points (a custom master board).
    inline bool xsetDantePoints (XCardConnectivityComponent& device, int inputs, int outputs)
    {
        int in[XDeviceIOCard::C_kindCount] = {}, inOut[XDeviceIOCard::C_kindCount] = {}, out[XDeviceIOCard::C_kindCount] = {};
        in[KorvelIOCardDante] = inputs;
        out[KorvelIOCardDante] = outputs;
        return device.XsetCustomMasterCardConfig (in, inOut, out);
    }

    // What XupdateXML writes, as text.
    inline String xwrite (XBaseObject& object, bool* result = nullptr)
    {
        const File file = File::createTempFile ("device");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = object.XupdateXML (&stream, false, false, false);
        }
        if (result != nullptr)
            *result = written;
        const String text = file.loadFileAsString();
        file.deleteFile();
        return text;
    }

    // What XupdateXMLAttribute writes, as text.
    inline String xwriteAttributes (XBaseObject& object)
    {
        const File file = File::createTempFile ("attributes");
        {
            FileOutputStream stream (file);
            EXPECT_TRUE (object.XupdateXMLAttribute (&stream, false, false));
        }
        const String text = file.loadFileAsString();
        file.deleteFile();
        return text;
    }

    inline std::unique_ptr<XmlElement> xparse (const String& text)
    {
        String error;
        auto element = XXMLReader::XparseText (text, error);
        EXPECT_NE (element, nullptr) << text << ": " << error;
        return element;
    }

    constexpr unsigned char C_unitMac[6] = { 0x00, 0x1D, 0xC1, 0x0A, 0x0B, 0x0C };
    constexpr unsigned char C_unitIp[4] = { 10, 1, 2, 3 };

    // A Dante unit: its proxy (with the channel counts, the MAC and IP above) and its recording
    // entry, torn down in order.
    struct DanteUnit
    {
        DanteUnit (int64 id, const String& name, int inputs, int outputs)
        {
            auto unit = korveltest::RecordingDanteEntry::record (id, name, inputs, outputs);
            unit->XsetDeviceMac (C_unitMac);
            unit->XsetDanteDeviceMac (0, C_unitMac);
            unit->XsetDeviceIP (C_unitIp);
            proxy = std::make_unique<XDanteDeviceProxy> (unit.get());
            entry = std::make_unique<korveltest::RecordingDanteEntry> (proxy.get());
        }

        ~DanteUnit()
        {
            entry.reset();
            korveltest::drainMessageQueue (3);
        }

        std::unique_ptr<XDanteDeviceProxy> proxy;
        std::unique_ptr<korveltest::RecordingDanteEntry> entry;
    };
}
