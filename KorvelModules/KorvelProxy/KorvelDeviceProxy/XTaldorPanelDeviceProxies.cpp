#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    bool xfail (const String& text)
    {
        XLogger::Xlog (XLogLevelError, text);
        return false;
    }
}

//==============================================================================
const XCabrelonPanelFileDeviceProxy::XTexts XTaldorControlDeviceProxy::C_texts {
    "XTaldorControlDeviceProxy", "ControlPanelConfig.xml",
    "XTaldorControlDeviceProxy->xloadDevicePanelConfig: error writing panel config to cache file!",
    "XTaldorControlDeviceProxy->xloadDevicePanelConfig: error loading image to device!"
};

XTaldorControlDeviceProxy::XTaldorControlDeviceProxy (const XDeviceID* record)
    : XCabrelonPanelFileDeviceProxy (record, C_texts)
{
}

XTaldorControlDeviceProxy::~XTaldorControlDeviceProxy() = default;

bool XTaldorControlDeviceProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    return xperformPanelCommand (command, arguments, {
        C_texts.className, (XCabrelonPanelCommand) XTaldorPanelCommandLoadPanelConfig, 2, true, "a panel configuration", {},
        [this] (const XProxyCommandArguments& all, bool& objectsGiven)
        {
            auto* config = xobjectArgument<XCabrelonPanelConfig> (all, 0);
            objectsGiven = config != nullptr;
            return objectsGiven && xloadDevicePanelConfig (config, all[1].toString());
        } });
}

bool XTaldorControlDeviceProxy::xloadDevicePanelConfig (XCabrelonPanelConfig* config, const String& name)
{
    // The Cabrelon panels' load without pictures.
    return XCabrelonPanelFileDeviceProxy::xloadDevicePanelConfig (config, nullptr, name);
}

//==============================================================================
XTaldorPanelDeviceProxy::XTaldorPanelDeviceProxy (const XDeviceID* record, const XPaths& pathsToUse)
    : XTaldorDeviceProxy (record),
      paths (pathsToUse)
{
}

XTaldorPanelDeviceProxy::~XTaldorPanelDeviceProxy() = default;

bool XTaldorPanelDeviceProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    const int count = arguments.XgetCount();

    if (count == 0 && command == XProxyCommandDeviceOnline)
    {
        xgoingOnline();
        XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
        return true;
    }

    if (count == 0 && command == XProxyCommandDeviceOffline)
    {
        xwentOffline();
        return true;
    }

    if (count == 3 && (int) command == XTaldorPanelCommandLoadPanelConfig)
    {
        auto* config = dynamic_cast<XCabrelonPanelConfig*> (arguments[0].getObject());

        if (config == nullptr)
            return xfail (String (paths.className) + "::XperformRemoteCommand: command 19 needs a panel configuration");

        const bool loaded = xloadDevicePanelConfig (config, arguments[1].toString(), arguments[2].toString());
        XsetDeviceReadyStatus (loaded ? KorvelDeviceReadyStatusReady : KorvelDeviceReadyStatusFailed);
        return loaded;
    }

    return XTaldorDeviceProxy::XperformRemoteCommand (command, arguments);
}

bool XTaldorPanelDeviceProxy::xloadDevicePanelConfig (XCabrelonPanelConfig* config, const String& drivers, const String& name)
{
    const String prefix = String (paths.className) + "::xloadDevicePanelConfig: ";

    if (config == nullptr)
        return xfail (prefix + "Null panel config  passed in!");

    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return xfail (prefix + "Invalid Device ID object");

    auto* service = XTaldorService::XgetInstance();
    unsigned int length = 0;
    const unsigned char* bytes = config->XgetPanelConfigBuffer (length);

    if (! service->XloadDeviceFile (record.get(), paths.panelConfig, bytes, length))
        return xfail (prefix + "error updating device Panel Config!");

    const unsigned char* protocol = config->XgetPanelGenericProtocolBuffer (length);

    if (length != 0)
    {
        if (! service->XloadDeviceFile (record.get(), paths.genericProtocol, protocol, length))
            return xfail (prefix + "error updating device generic protocol definition!");
    }
    else if (! service->XdeleteDeviceFile (record.get(), paths.genericProtocol))
    {
        return xfail (prefix + "error deleting device generic protocol definition!");
    }

    XsendCachedLuaDrivers (*record, drivers, paths.luaDriverFolder, prefix + "error updating Lua device driver definition!");

    if (! config->XwriteToCacheFile())
        return xfail (String (paths.className) + "->xloadDevicePanelConfig: error writing Schematic to cache file!");

    if (! service->XsendDeviceNameChangeRequest (record.get(), name))
        return xfail (prefix + "error setting device name!");

    if (! service->XsendDeviceNetlistRunRequest (record.get()))
        return xfail (prefix + "error sending netwlist run command to device!");

    return true;
}

void XTaldorPanelDeviceProxy::XsendCachedLuaDrivers (XDeviceID& device, const String& drivers, const String& deviceFolder,
                                                     const String& failureLine)
{
    auto* service = XTaldorService::XgetInstance();

    for (const auto& item : StringArray::fromTokens (drivers, " ", {}))
    {
        // Only a plain decimal driver ID names a cached file; anything else names none.
        if (item.isEmpty() || ! item.containsOnly ("0123456789") || item.length() > 9)
            continue;

        const auto id = (unsigned int) item.getLargeIntValue();
        HeapBlock<unsigned char> data;
        unsigned int size = 0;

        if (! XUtility::XloadDataFromFile (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id), data, size))
            continue;

        const String devicePath = deviceFolder + "/" + XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (id);

        if (! service->XloadDeviceFile (&device, devicePath, data.get(), size))
            xfail (failureLine);
    }
}

//==============================================================================
const XTaldorPanelDeviceProxy::XPaths XVawenDeviceProxy::C_paths {
    "XVawenDeviceProxy", "/./ControlPanelConfig.xml", "/root/data/CustomGenericProtocolConf.xml", "/root/data/LuaDriverCache"
};

XVawenDeviceProxy::XVawenDeviceProxy (const XDeviceID* record)
    : XTaldorPanelDeviceProxy (record, C_paths)
{
    firmwareFilePath = C_defaultFirmwareFilePath;
}

XVawenDeviceProxy::~XVawenDeviceProxy() = default;

bool XVawenDeviceProxy::xcheckVawenDeviceOnlineAction()
{
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return true;

    bool found = false;

    if (C_taldorDeviceProxyMode.load() == KorvelTaldorDeviceProxyModeDesigner)
    {
        uint32 size = 0;
        String hash;
        found = XTaldorService::XgetInstance()->XreadDeviceFileInfo (record.get(), C_logfileFileName, size, hash) && size > 0;
    }

    hasLogFile = found;
    return true;
}

void XVawenDeviceProxy::xgoingOnline()
{
    xcheckVawenDeviceOnlineAction();
}

void XVawenDeviceProxy::xwentOffline()
{
    hasLogFile = false;
}

//==============================================================================
const XTaldorPanelDeviceProxy::XPaths XPalvetDeviceProxy::C_paths {
    "XPalvetDeviceProxy", "/./ControlPanelConfig.xml", "/./ConfigXML/CustomGenericProtocolConf.xml", "/./LuaDriverCache"
};

const String XPalvetDeviceProxy::C_firmwareFilePath ("/./Firmware.zip");

XPalvetDeviceProxy::XPalvetDeviceProxy (const XDeviceID* record)
    : XTaldorPanelDeviceProxy (record, C_paths)
{
    firmwareFilePath = C_firmwareFilePath;
}

XPalvetDeviceProxy::~XPalvetDeviceProxy() = default;
