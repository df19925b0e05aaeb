#pragma once
// What the tests of the Dante devices share: device models, boards and generic protocols of the
// tests' own (given to the libraries through their resource seam, under IDs of the factory's
// Dante rows), Lua drivers installed from cache files of a private data folder, stand-ins for
// the Palvet controller page and the control display (their classes come later), and a Dante
// unit's registry entry.

#include "KorvelJuceHeader.h"
#include "XDeviceTestSupport.h"
#include "XModelTestClasses.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/KorvelDevice/XDanteDevice.h"
#include "KorvelDataModel/KorvelDevice/XDanteLuaDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XDantePhysicalDevice.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace XDanteTest
{
    // Models of the tests, under IDs that the factory makes Dante devices for.
    constexpr KorvelObjectID C_genericDanteID = 701002;   // custom master board, Dante points, template
    constexpr KorvelObjectID C_yoqID = 700057;            // fixed master board, IP control through protocol 2000100
    constexpr KorvelObjectID C_thirdPartyID = 950000;     // custom master board, IP control through protocol 2000100
    constexpr KorvelObjectID C_ipModelID = 900001;        // IP control through protocol 2000000 (no device attributes)
    constexpr KorvelObjectID C_plainID = 950002;          // fixed master board, no template, no control
    constexpr KorvelObjectID C_mappedModelID = 950004;    // configuration mapping, custom master board
    constexpr KorvelObjectID C_unheldProtocolModelID = 950006; // IP control through protocol 2000201, which no table holds

    constexpr KorvelObjectID C_customDriverID = 4500001;  // custom Lua driver "sig-one", two pages, 2/2 audio, 4/4 Dante
    constexpr KorvelObjectID C_secondDriverID = 4500002;  // custom Lua driver "sig-two", 1/1 audio, 3/3 Dante
    constexpr KorvelObjectID C_deletedDriverID = 4500003; // custom Lua driver "sig-three", marked deleted
    constexpr KorvelObjectID C_officialDriverID = 4000001; // official driver, known, not cached
    constexpr KorvelObjectID C_cachedOfficialID = 4000002; // official driver, known and cached

    constexpr KorvelObjectID C_protocolID = 2000100;      // generic protocol with two device parameters
    constexpr KorvelObjectID C_bareProtocolID = 2000000;  // generic protocol without device parameters
    constexpr KorvelObjectID C_unheldProtocolID = 2000201; // named by a model, held by no table of the program

    const String C_templateName ("Generic-Dante.xml");    // resource name "Generic_Dante_xml"

    inline const char* const C_boards =
        "<DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\" DESC=\"Custom master\"/>"
        "<DEFINITION ID=\"600001\" NAME=\"FIXED_MASTER\" DESC=\"Fixed master\" IOFIX=\"TRUE\"><IO G_3_T_4_IN=\"2\"/></DEFINITION>";

    inline const char* const C_taldorDevices =
        "<DEFINITION ID=\"701002\" NAME=\"GENERIC_DANTE\" DESC=\"Dante Enabled Device\" MANUFACTURER=\"Korvel\" "
        "MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" DANTE=\"TRUE\" CHILD=\"Generic-Dante.xml\"/>"
        "<DEFINITION ID=\"700057\" NAME=\"YOQ-4I\" DESC=\"Yoq 4 Input Dante IO Box\" MANUFACTURER=\"Korvel\" "
        "MASTER_IO_CARD=\"FIXED_MASTER\" DANTE=\"TRUE\" CTL_MAP=\"TRUE\" CTL_PCOL=\"2000100\" CHILD=\"Generic-Dante.xml\"/>";

    inline const char* const C_thirdPartyDevices =
        "<DEFINITION ID=\"950000\" NAME=\"MAKER_AMP\" DESC=\"Maker Amplifier\" MANUFACTURER=\"Maker\" "
        "MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" DANTE=\"TRUE\" CTL_MAP=\"TRUE\" CTL_PCOL=\"2000100\" CHILD=\"Generic-Dante.xml\"/>"
        "<DEFINITION ID=\"900001\" NAME=\"TALDOR-D8\" DESC=\"Taldor D8\" MANUFACTURER=\"Korvel\" "
        "MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" DANTE=\"TRUE\" CTL_MAP=\"TRUE\" CTL_PCOL=\"2000000\" CHILD=\"Generic-Dante.xml\"/>"
        "<DEFINITION ID=\"950002\" NAME=\"MAKER_MIC\" DESC=\"Maker Microphone\" MANUFACTURER=\"Maker\" MASTER_IO_CARD=\"FIXED_MASTER\"/>"
        "<DEFINITION ID=\"950004\" NAME=\"MAKER_IO\" DESC=\"Maker Interface\" MANUFACTURER=\"Maker\" "
        "MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"950006\" NAME=\"MAKER_DSP\" DESC=\"Maker Processor\" MANUFACTURER=\"Maker\" "
        "MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" DANTE=\"TRUE\" CTL_MAP=\"TRUE\" CTL_PCOL=\"2000201\"/>";

    inline const char* const C_protocols =
        "<DEFINITION ID=\"2000000\" NAME=\"BareProtocol\" TRANSPORT=\"0\" REMOTE_PORT=\"4001\"/>"
        "<DEFINITION ID=\"2000100\" NAME=\"AmpProtocol\" TRANSPORT=\"0\" REMOTE_PORT=\"4002\" FRAME_TYPE=\"4\">"
        "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" NAME=\"Zone\" DEFAULT=\"Hall\"/>"
        "<DEVICE_PARAM_ID ID=\"-1\" PARAM_ID_D_TYPE=\"2\" NAME=\"Dropped\" DEFAULT=\"9\"/>"
        "<DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"2\" NAME=\"Channel\" DEFAULT=\"7\"/>"
        // The start-up message says hello with the device's channel: 'H', then the channel.
        "<MSG ID=\"1\" NAME=\"Hello\"><FIELD ID=\"0\" FIELD_D_TYPE=\"10\" DEFINED_V=\"72\"/>"
        "<FIELD ID=\"1\" FIELD_D_TYPE=\"10\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"1\"/></MSG>"
        "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\"/></TCP_START_MESSAGE></DEFINITION>";

    inline const char* xprovide (const char* name, int& size)
    {
        using XCardTest::xtable;
        static const std::map<std::string, std::string> tables {
            { "KorvelIOBoardConf_xml", xtable (C_boards).toStdString() },
            { "KorvelTaldorDeviceComponentConf_xml", xtable (C_taldorDevices).toStdString() },
            { "Korvel3rdPartyDeviceConf_xml", xtable (C_thirdPartyDevices).toStdString() },
            { "KorvelGenericProtocolConf_xml", xtable (C_protocols).toStdString() },
        };
        return XCardTest::xprovideFrom (tables, name, size);
    }

    // A page of a Palvet controller page's element, as the templates and driver files hold it;
    // a page that fails holds a child that no page takes (a device).
    inline String xpanel (const String& tag, const String& name, bool fails = false)
    {
        return "<" + tag + " DEF_ID=\"130020\" NAME=\"" + name + "\">" + (fails ? "<COMPONENT DEF_ID=\"701004\"/>" : "")
               + "</" + tag + ">";
    }

    // A Lua driver's cache file: its definition (custom drivers drive over IP, the master board
    // is the custom one) and its panels.
    inline String xdriverFile (KorvelObjectID id, const String& name, const String& signature, const String& counts,
                               const String& panels = {}, const String& extra = {})
    {
        return "<?xml version=\"1.0\"?><KORVEL><KORVEL_HEADER XML_TYPE=\"15\" XML_LUA_VERSION=\"1.0.0\"/><LIBRARY><DRIVER_DEF>"
               "<DEFINITION ID=\"" + String (id) + "\" NAME=\"" + name + "\" DESC=\"" + name + " driver\" MANUFACTURER=\"Lua Maker\" "
               "SIGN=\"" + signature + "\" CUSTOM=\"TRUE\" BOOT_ID=\"0x4001\" AUTHOR=\"Ann\" C_DATE=\"2020-01-02 03:04:05\" "
               "VERSION=\"1.0.0\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\""
               + String (id) + "\" CHILD=\"Generic-Dante.xml\" " + counts + " " + extra + ">"
               "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" NAME=\"Room\" DEFAULT=\"Lobby\"/></DEFINITION>"
               "</DRIVER_DEF><LUA_INTERFACE_DEF>" + panels + "</LUA_INTERFACE_DEF></LIBRARY></KORVEL>";
    }

    inline XBaseObject* xmakeStandIn (KorvelObjectID id, const void* data, KorvelObjectID& view, bool& names, bool& ids)
    {
        return XModelTest::xmakeTestObject (id, data, view, names, ids);
    }

    // The tests' definitions and drivers, and the stand-ins, for the lifetime of a test.
    class XDanteFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            const int level = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = (int) XLogLevelNone;

            xinitLibraries();

            folder.XwriteFile ("LuaDriverCache/Lua_4500001.xml",
                               xdriverFile (C_customDriverID, "CustomAmp", "sig-one",
                                            "NUM_IN=\"2\" NUM_OUT=\"2\" NUM_NET_IN=\"4\" NUM_NET_OUT=\"4\"",
                                            xpanel ("LUA_PANEL", "Main") + xpanel ("LUA_PANEL", "Zones")));
            folder.XwriteFile ("LuaDriverCache/Lua_4500002.xml",
                               xdriverFile (C_secondDriverID, "OtherAmp", "sig-two",
                                            "NUM_IN=\"1\" NUM_OUT=\"1\" NUM_NET_IN=\"3\" NUM_NET_OUT=\"3\""));
            folder.XwriteFile ("LuaDriverCache/Lua_4500003.xml", xdriverFile (C_deletedDriverID, "GoneAmp", "sig-three", {}));
            String errors;
            EXPECT_TRUE (manager().XreloadDeviceAndDriverFromLocallyInstalledList ({ 4500001u, 4500002u, 4500003u }, errors)) << errors;
            manager().XremoveLuaDeviceAndDriverID ((unsigned int) C_deletedDriverID);

            folder.XwriteFile ("LuaDriverCache/Lua_4000002.xml", xdriverFile (C_cachedOfficialID, "CachedOfficial", {}, {}));
            folder.XwriteFile ("LuaOfficalDriver.xml",
                               "<LIST><LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"1\">"
                               "<DEFINITION ID=\"4000001\" NAME=\"Official\" DESC=\"Official driver\" MANUFACTURER=\"Lua Maker\" "
                               "AUTHOR=\"Bob\" C_DATE=\"2019\" BOOT_ID=\"0x4001\" VERSION=\"1.0.0\"/>"
                               "<DEFINITION ID=\"4000002\" NAME=\"CachedOfficial\" DESC=\"Cached driver\" BOOT_ID=\"0x4001\" "
                               "VERSION=\"1.0.0\"/></LUA_DRIVER_LIST></LIST>");
            EXPECT_TRUE (manager().XreloadDeviceAndDriverFromConfigFile());

            XLogger::C_CurrentLogLevel = level;
            XBaseObject::XsetTestObjectMaker (&xmakeStandIn);
        }

        void TearDown() override
        {
            XBaseObject::XsetTestObjectMaker ({});
            manager().XcleanupLibraries();
            XSystemSetting::XgetInstance()->luaDriverListVersion.clear();
        }

        static XDefinitionLibraryManager& manager()    { return *XDefinitionLibraryManager::XgetInstance(); }

        // The libraries from the tests' tables and the data folder's files (among them the
        // custom protocol file "ConfigXML/CustomGenericProtocolConf.xml" when there is one).
        static void xinitLibraries()
        {
            XObjectDefinitionLibrary::XsetResourceProvider (&xprovide);
            EXPECT_TRUE (manager().XinitLibraries (KorvelLibraryModeConsole));
            XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
        }

        // A device made by the factory, as the wanted kind; null when the factory made another.
        template <typename Device = XDanteDevice>
        static std::unique_ptr<Device> xmake (KorvelObjectID id, XPhysicalDevice* unit = nullptr)
        {
            return XDeviceTest::xmake<Device> (id, unit);
        }

        XDefinitionTest::XDataFolderScope folder;
    };

    // A Dante unit on the network as the registry holds it: its record, its Dante proxy and its
    // entry, with two interfaces, 16 receive and 8 transmit channels and its maker's name.
    struct XDanteUnit
    {
        static std::unique_ptr<XDanteDeviceID> xrecord()
        {
            auto record = korveltest::RecordingDanteEntry::record (0x001DC1000010ll, "Stagebox", 16, 8);
            record->XsetDanteNumOfInterface (2);
            record->XsetDanteDeviceVendor ("Maker");
            return record;
        }

        ~XDanteUnit()
        {
            entry.reset();
            korveltest::drainMessageQueue (3);
        }

        std::unique_ptr<XDanteDeviceID> record = xrecord();
        std::unique_ptr<XDanteDeviceProxy> dante = std::make_unique<XDanteDeviceProxy> (record.get());
        std::unique_ptr<korveltest::RecordingDanteEntry> entry = std::make_unique<korveltest::RecordingDanteEntry> (dante.get());
    };

    // The labels of a device's input or output points, joined by commas.
    inline String xlabels (XConnectivityComponent& device, bool outputs)
    {
        StringArray labels;
        const int count = outputs ? device.XgetNumberOfOutputConnection() : device.XgetNumberOfInputConnection();
        for (int i = 0; i < count; ++i)
            if (auto* point = outputs ? device.XgetOutputPoint (i) : device.XgetInputPoint (i))
                labels.add (point->XgetPointLabel());
        return labels.joinIntoString (",");
    }
}
