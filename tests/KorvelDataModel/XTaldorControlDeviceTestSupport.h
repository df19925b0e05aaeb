#pragma once

// What the tests of the Palvet controller device share: the embedded definitions with one
// generic protocol of the tests' own, a data folder of the test's own, the controller made by
// the factory, its own attributes written and read as text, and controller pages holding
// recording controls.

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelDataModel/XDeviceKindTestSupport.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/XPanelTestControl.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XXMLReader.h"
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace XTaldorControlTest
{
    constexpr KorvelObjectID C_controllerID = XTaldorControlDevice::C_defaultObjectID;
    constexpr KorvelObjectID C_pageID = XTaldorControlDevice::C_controllerPageObjectID;
    constexpr unsigned int C_protocolID = 2000005;

    // The program's embedded tables, and one generic protocol of the tests in the protocol table.
    inline const char* xprovideTables (const char* name, int& size)
    {
        static const std::map<std::string, std::string> tables {
            { "KorvelGenericProtocolConf_xml",
              XCardTest::xtable ("<DEFINITION ID=\"2000005\" NAME=\"TestProjector\" TRANSPORT=\"1\"/>").toStdString() },
        };
        if (tables.count (name) != 0)
            return XCardTest::xprovideFrom (tables, name, size);
        return XCardTest::xembeddedTable (name, size);
    }

    class XDefinitions
    {
    public:
        XDefinitions() : loaded (XCardTest::xloadLibrariesQuietly (&xprovideTables)) {}
        ~XDefinitions()    { XCardTest::xunloadLibraries(); }

        const bool loaded;
        JUCE_DECLARE_NON_COPYABLE (XDefinitions)
    };

    // The bounds of the panel file while an instance lives.
    class XSettingsScope
    {
    public:
        XSettingsScope() : saved (XTaldorControlDevice::C_settings) {}
        ~XSettingsScope()    { XTaldorControlDevice::C_settings = saved; }

    private:
        XTaldorControlDevice::XSettings saved;
    };

    class XControlDeviceFixture : public testing::Test
    {
    protected:
        void SetUp() override       { ASSERT_TRUE (definitions.loaded); }

        std::unique_ptr<XTaldorControlDevice> xmakeController (XPhysicalDevice* unit = nullptr, KorvelObjectID id = C_controllerID)
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, unit));
            std::unique_ptr<XTaldorControlDevice> device (dynamic_cast<XTaldorControlDevice*> (made.get()));
            if (device != nullptr)
                made.release();
            return device;
        }

        // A controller page with recording controls, added to the device.
        XTaldorControlPanelContainer* xaddPage (XTaldorControlDevice& device, const String& name)
        {
            auto* page = dynamic_cast<XTaldorControlPanelContainer*> (device.XcreateDefaultChild());
            if (page != nullptr)
                page->XsetName (name);
            return page;
        }

        XPanelTest::XTestPanelControl* xaddControl (XControlPanelContainer& page)
        {
            auto* control = XPanelTest::xinitialise (new XPanelTest::XTestPanelControl());
            page.XaddChild (control);
            return control;
        }

        XDefinitions definitions;
        XDefinitionTest::XDataFolderScope data;
        XSettingsScope settings;
    };

    // What a write call gives, as text.
    inline String xwritten (const std::function<bool (FileOutputStream&)>& write, bool* result = nullptr)
    {
        const File file = File::createTempFile ("controller");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = write (stream);
        }
        if (result != nullptr)
            *result = written;
        const String text = file.loadFileAsString();
        file.deleteFile();
        return text;
    }

    // The device's own attributes as written: its attribute text after the base's.
    inline String xownAttributes (XTaldorControlDevice& device)
    {
        const String all = xwritten ([&] (FileOutputStream& s) { return device.XupdateXMLAttribute (&s, false, false); });
        const String base = xwritten ([&] (FileOutputStream& s) { return device.XTaldorBaseDevice::XupdateXMLAttribute (&s, false, false); });
        EXPECT_TRUE (all.startsWith (base));
        return all.substring (base.length());
    }

    // The file's permission bits for group and others (0 for a file its owner alone may read).
    inline int xothersMode (const File& file)
    {
        struct stat info {};
        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return -1;
        return (int) (info.st_mode & 077);
    }

    inline String xfileText (int xmlType, const String& body)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"" + String (xmlType)
             + "\" XML_CONSOLE_APP=\"TaldorConsole\"></KORVEL_HEADER>" + body + "</KORVEL>";
    }
}
