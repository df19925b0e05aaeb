#include "TaldorUnitTestSupport.h"
#include "CabrelonPanelTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XQvdMerlaDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XConfigImageCacheFile.h"

#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace korveltest;

// The panels of the Taldor family: the object factory's rows, the panel load of the wall-panel
// controller and of the controller-application device through the Taldor service (against a
// fake unit over real sockets), the Taldor control panel's load through the Cabrelon protocol,
// and the going-online and going-offline commands.

namespace
{
    XCabrelonPanelConfig::Ptr panelConfig (uint64 deviceID, const std::string& panel, const std::string& protocol)
    {
        XCabrelonPanelConfig::Ptr config (new XCabrelonPanelConfig());
        config->XsetDeviceID (deviceID);
        std::memcpy (config->XcreatePanelConfigBuffer ((unsigned int) panel.size()), panel.data(), panel.size());

        if (! protocol.empty())
            std::memcpy (config->XcreatePanelGenericProtocolBuffer ((unsigned int) protocol.size()), protocol.data(), protocol.size());

        return config;
    }

    bool runCommand (XDeviceProxy& proxy, int command, XProxyCommandArguments arguments)
    {
        return proxy.XperformRemoteCommand ((XProxyCommandType) command, arguments);
    }

    template <typename Proxy>
    std::unique_ptr<Proxy> makeProxy (KorvelObjectID objectID, const XDeviceID& record)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (objectID, nullptr, &record));
        auto* proxy = dynamic_cast<Proxy*> (made.get());

        if (proxy != nullptr)
            made.release();

        return std::unique_ptr<Proxy> (proxy);
    }

    // A Lua driver file in the local driver cache.
    std::string cacheDriver (unsigned int id)
    {
        const std::string text = "<KORVEL><LUA_DRIVER ID=\"" + std::to_string (id) + "\"/></KORVEL>";
        const File file (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id));
        file.getParentDirectory().createDirectory();
        file.replaceWithData (text.data(), text.size());
        return text;
    }

    class TaldorPanelDeviceProxyTest : public TaldorUnitTest {};
}

//==============================================================================
TEST (XTaldorPanelDeviceProxies, FactoryRowsMakeEachClassWithItsFirmwarePath)
{
    XTaldorDeviceID taldor;
    taldor.XsetDeviceID (0x001C2B102030LL);
    taldor.XsetDeviceName ("Foyer");
    XCabrelonDeviceID cabrelon;
    cabrelon.XsetDeviceID (0x001C2B102031LL);
    cabrelon.XsetDeviceName ("Foyer");

    const auto panel = makeProxy<XTaldorControlDeviceProxy> (300009, cabrelon);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->XgetDeviceName(), "Foyer");

    const struct Row
    {
        KorvelObjectID id;
        std::function<bool (XTaldorDeviceProxy*)> isClass;
    } rows[] = {
        { 300011, [] (XTaldorDeviceProxy* p) { return dynamic_cast<XPalvetDeviceProxy*> (p) != nullptr; } },
        { 300012, [] (XTaldorDeviceProxy* p) { return dynamic_cast<XVawenDeviceProxy*> (p) != nullptr
                                                      && dynamic_cast<XQvdMerlaDeviceProxy*> (p) == nullptr; } },
        { 300015, [] (XTaldorDeviceProxy* p) { return dynamic_cast<XQvdMerlaDeviceProxy*> (p) != nullptr; } },
    };

    for (const auto& row : rows)
    {
        const auto proxy = makeProxy<XTaldorDeviceProxy> (row.id, taldor);
        ASSERT_NE (proxy, nullptr) << (int) row.id;
        EXPECT_TRUE (row.isClass (proxy.get())) << (int) row.id;
        EXPECT_NE (proxy->XgetDeviceIDObj().get(), &taldor) << (int) row.id;
        EXPECT_EQ (proxy->XgetDeviceName(), "Foyer") << (int) row.id;
    }
}

//==============================================================================
// Command 19: the panel configuration, the generic-protocol file or its deletion, each cached
// Lua driver, then the name and the run request, into each class's own paths.
TEST_F (TaldorPanelDeviceProxyTest, PanelLoadSendsEachFileToTheClassPaths)
{
    const std::string panel = "<PANEL NAME=\"Lobby\"/>", protocol = "<PROTOCOLS/>";
    const std::string driver40 = cacheDriver (40);
    File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (12)).deleteFile();

    const struct Row
    {
        const char* name;
        KorvelObjectID id;
        std::string protocol;
        const char* drivers;
        std::vector<std::string> requests;
    } rows[] = {
        { "wall panel, no protocol, no drivers", 300012, "", "",
          { "UploadFile /./ControlPanelConfig.xml", "DeleteFile /root/data/CustomGenericProtocolConf.xml", "SetStr Hall", "Run 1" } },
        { "wall panel, protocol, drivers 12 and 40 (12 not cached)", 300012, protocol, "12 40",
          { "UploadFile /./ControlPanelConfig.xml", "UploadFile /root/data/CustomGenericProtocolConf.xml",
            "UploadFile /root/data/LuaDriverCache/Lua_40.xml", "SetStr Hall", "Run 1" } },
        { "controller application, drivers and junk", 300011, protocol, " 40  x7 -3 ",
          { "UploadFile /./ControlPanelConfig.xml", "UploadFile /./ConfigXML/CustomGenericProtocolConf.xml",
            "UploadFile /./LuaDriverCache/Lua_40.xml", "SetStr Hall", "Run 1" } },
        { "controller application, no protocol", 300011, "", "",
          { "UploadFile /./ControlPanelConfig.xml", "DeleteFile /./ConfigXML/CustomGenericProtocolConf.xml", "SetStr Hall", "Run 1" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto record = unitRecord();
        auto proxy = makeProxy<XTaldorPanelDeviceProxy> (row.id, *record);
        ASSERT_NE (proxy, nullptr);
        const auto config = panelConfig ((uint64) record->XgetDeviceID(), panel, row.protocol);

        EXPECT_TRUE (runCommand (*proxy, XTaldorPanelCommandLoadPanelConfig, { var (config.get()), row.drivers, "Hall" }));
        EXPECT_EQ (takeRequests(), row.requests);
        EXPECT_EQ (files.file ("/./ControlPanelConfig.xml"), panel);
        EXPECT_EQ (proxy->XisDeviceReady(), KorvelDeviceReadyStatusReady);

        if (! row.protocol.empty())
            EXPECT_EQ (files.file (proxy->XgetDevicePaths().genericProtocol), row.protocol);
        if (String (row.drivers).contains ("40"))
            EXPECT_EQ (files.file (proxy->XgetDevicePaths().luaDriverFolder + std::string ("/Lua_40.xml")), driver40);

        MemoryBlock cached;
        EXPECT_TRUE (XConfigImageCacheFile::XgetCacheFile ((uint64) record->XgetDeviceID(), "_Panel.xml").loadFileAsData (cached));
        EXPECT_EQ (cached.toString().toStdString(), panel);
    }
}

// A step the unit refuses ends the load there (ready status 2); a driver it refuses does not;
// a command without a panel configuration does nothing.
TEST_F (TaldorPanelDeviceProxyTest, PanelLoadFailuresStopAtTheFailingStep)
{
    cacheDriver (40);
    const auto record = unitRecord();
    XVawenDeviceProxy proxy (record.get());
    const auto withoutProtocol = panelConfig ((uint64) record->XgetDeviceID(), "<P/>", "");

    const auto refuse = [this] (const std::string& word, const std::string& pathPart)
    {
        answerFirst ([word, pathPart] (const TaldorFrame& request, std::string& reply)
        {
            if (request.command != word || request.bytes.find (pathPart) == std::string::npos)
                return false;

            reply = TaldorWire::frame ("Error", { { "/Int/Error", "3" } });
            return true;
        });
    };

    const struct Row
    {
        const char* name;
        std::string word, pathPart;
        bool result;
        std::vector<std::string> requests;
        std::string line;
    } rows[] = {
        { "panel file refused", "UploadFile", "ControlPanelConfig", false, { "UploadFile /./ControlPanelConfig.xml" },
          "XVawenDeviceProxy::xloadDevicePanelConfig: error updating device Panel Config!" },
        { "deletion refused", "DeleteFile", "CustomGeneric", false,
          { "UploadFile /./ControlPanelConfig.xml", "DeleteFile /root/data/CustomGenericProtocolConf.xml" },
          "XVawenDeviceProxy::xloadDevicePanelConfig: error deleting device generic protocol definition!" },
        { "driver refused", "UploadFile", "Lua_40", true,
          { "UploadFile /./ControlPanelConfig.xml", "DeleteFile /root/data/CustomGenericProtocolConf.xml",
            "UploadFile /root/data/LuaDriverCache/Lua_40.xml", "SetStr Hall", "Run 1" },
          "XVawenDeviceProxy::xloadDevicePanelConfig: error updating Lua device driver definition!" },
        { "name refused", "SetStr", "", false,
          { "UploadFile /./ControlPanelConfig.xml", "DeleteFile /root/data/CustomGenericProtocolConf.xml",
            "UploadFile /root/data/LuaDriverCache/Lua_40.xml", "SetStr Hall" },
          "XVawenDeviceProxy::xloadDevicePanelConfig: error setting device name!" },
        { "run refused", "Run", "", false,
          { "UploadFile /./ControlPanelConfig.xml", "DeleteFile /root/data/CustomGenericProtocolConf.xml",
            "UploadFile /root/data/LuaDriverCache/Lua_40.xml", "SetStr Hall", "Run 1" },
          "XVawenDeviceProxy::xloadDevicePanelConfig: error sending netwlist run command to device!" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        refuse (row.word, row.pathPart);
        LogCapture log;

        EXPECT_EQ (runCommand (proxy, XTaldorPanelCommandLoadPanelConfig, { var (withoutProtocol.get()), "40", "Hall" }), row.result);
        EXPECT_EQ (takeRequests(), row.requests);
        EXPECT_TRUE (log.contains (row.line));
        EXPECT_EQ (proxy.XisDeviceReady(), row.result ? KorvelDeviceReadyStatusReady : KorvelDeviceReadyStatusFailed);
    }

    answerFirst ({});
    proxy.XsetDeviceReadyStatus (KorvelDeviceReadyStatusNotSet);
    EXPECT_FALSE (runCommand (proxy, XTaldorPanelCommandLoadPanelConfig, { "not a configuration", "", "Hall" }));
    EXPECT_EQ (proxy.XisDeviceReady(), KorvelDeviceReadyStatusNotSet);
    EXPECT_TRUE (takeRequests().empty());
}

// Going online asks the wall panel for its run-time log in the designer's mode only; going
// offline forgets it. The controller application is asked nothing either way.
TEST_F (TaldorPanelDeviceProxyTest, GoingOnlineAsksTheWallPanelForItsLogInTheDesignersModeOnly)
{
    files.putFile ("/root/tmp/korvel_runtime.log", "log lines");
    const auto record = unitRecord();
    XVawenDeviceProxy wall (record.get());
    XPalvetDeviceProxy application (record.get());
    const int savedMode = XTaldorDeviceProxy::C_taldorDeviceProxyMode.load();

    const struct Row
    {
        int mode;
        bool logFile;
        std::vector<std::string> requests;
    } rows[] = {
        { KorvelTaldorDeviceProxyModeDesigner, true, { "GetFileInfo /root/tmp/korvel_runtime.log" } },
        { KorvelTaldorDeviceProxyModeController, false, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.mode);
        XTaldorDeviceProxy::C_taldorDeviceProxyMode = row.mode;

        EXPECT_TRUE (runCommand (wall, XProxyCommandDeviceOnline, {}));
        EXPECT_EQ (wall.XhasLogfile(), row.logFile);
        EXPECT_EQ (wall.XisDeviceReady(), KorvelDeviceReadyStatusReady);
        EXPECT_EQ (takeRequests(), row.requests);

        EXPECT_TRUE (runCommand (application, XProxyCommandDeviceOnline, {}));
        EXPECT_EQ (application.XisDeviceReady(), KorvelDeviceReadyStatusReady);
        EXPECT_TRUE (runCommand (wall, XProxyCommandDeviceOffline, {}));
        EXPECT_TRUE (runCommand (application, XProxyCommandDeviceOffline, {}));
        EXPECT_FALSE (wall.XhasLogfile());
        EXPECT_TRUE (takeRequests().empty());
    }

    XTaldorDeviceProxy::C_taldorDeviceProxyMode = savedMode;
}

//==============================================================================
// The Taldor control panel loads through the Cabrelon protocol: the configuration as
// "ControlPanelConfig.xml", the cache file, the name and a reset; ready status 1. A command
// without a configuration does nothing.
TEST (XTaldorPanelDeviceProxies, ControlPanelLoadsThroughTheCabrelonProtocol)
{
    using namespace korveltest::cabrelonpanel;
    ASSERT_TRUE (PeerNetwork::available());
    PanelRig rig;
    XTaldorControlDeviceProxy proxy (&rig.record);
    const std::string text = "<PANEL NAME=\"Hall\"/>";
    const auto config = panelConfig ((uint64) rig.record.XgetDeviceID(), text, "");

    EXPECT_FALSE (runCommand (proxy, XTaldorPanelCommandLoadPanelConfig, { "no configuration", "Hall" }));
    EXPECT_EQ (proxy.XisDeviceReady(), KorvelDeviceReadyStatusNotSet);
    EXPECT_TRUE (rig.panel.sent().empty());

    ASSERT_TRUE (runCommand (proxy, XTaldorPanelCommandLoadPanelConfig, { var (config.get()), "Hall" }));
    EXPECT_EQ (rig.panel.sent(), (std::vector<uint16_t> { 0x8200, 11, 1 }));
    rig.panel.with ([&] (FakePanel& panel)
    {
        ASSERT_EQ (panel.wholes.size(), 1u);
        EXPECT_EQ (panel.wholes[0].name, "ControlPanelConfig.xml");
        EXPECT_EQ (panel.wholes[0].bytes, text);
    });
    EXPECT_EQ (proxy.XisDeviceReady(), KorvelDeviceReadyStatusReady);
    EXPECT_FALSE (proxy.XisDeviceLoadingInProgress());

    MemoryBlock cached;
    EXPECT_TRUE (XConfigImageCacheFile::XgetCacheFile ((uint64) rig.record.XgetDeviceID(), "_Panel.xml").loadFileAsData (cached));
    EXPECT_EQ (cached.toString().toStdString(), text);

    EXPECT_TRUE (runCommand (proxy, XProxyCommandDeviceOffline, {}));
    EXPECT_TRUE (runCommand (proxy, XProxyCommandDeviceOnline, {}));
    EXPECT_EQ (rig.panel.sent(), (std::vector<uint16_t> { 0x8200, 11, 1 }));
}
