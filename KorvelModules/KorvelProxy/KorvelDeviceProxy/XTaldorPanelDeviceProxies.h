#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelID/XCabrelonPanelConfig.h"

// The panel load of the Taldor family's panels: the configuration, the Lua driver list (Vawen and
// Palvet only) and the name the unit is to carry.
#define XTALDOR_PANEL_COMMANDS(X) \
    X (XTaldorPanelCommandLoadPanelConfig, 19)
XPROXY_COMMAND_CODES (XTaldorPanelCommand, C_taldorPanelCommandCodes, XTALDOR_PANEL_COMMANDS)

//==============================================================================
// A Taldor control panel, reached through the Cabrelon protocol: its configuration goes as
// "ControlPanelConfig.xml" in one whole-file message, then the name and a reset that makes it load
// the new panel. Its going-online check asks the panel nothing.
class XTaldorControlDeviceProxy : public XCabrelonPanelFileDeviceProxy
{
public:
    explicit XTaldorControlDeviceProxy (const XDeviceID* record);
    ~XTaldorControlDeviceProxy() override;

    // 6 (online; ready status 1), 7 (offline) and 19 with the configuration and the name (ready
    // status 1 or 2 by the load's result); everything else goes to the Cabrelon device proxy.
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;

    bool xcheckTaldorControlDeviceOnlineAction()    { return true; }
    // The load (the loading flag is cleared on every way out).
    bool xloadDevicePanelConfig (XCabrelonPanelConfig* config, const String& name);

    static const XTexts C_texts;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorControlDeviceProxy)
};

//==============================================================================
/*  What the wall-panel controller and the controller-application device share: the panel load
    through the Taldor service into their own device paths, and the trivial going-online and
    going-offline commands. The unit files are sent whole; the Taldor service reports their
    progress. */
class XTaldorPanelDeviceProxy : public XTaldorDeviceProxy
{
public:
    // Where a unit of the class keeps its files.
    struct XPaths
    {
        const char* className;          // "XVawenDeviceProxy"
        const char* panelConfig;        // the panel configuration
        const char* genericProtocol;    // the generic-protocol description
        const char* luaDriverFolder;    // the folder of the Lua driver files, without the last "/"
    };

    XTaldorPanelDeviceProxy (const XDeviceID* record, const XPaths& paths);
    ~XTaldorPanelDeviceProxy() override;

    // 6 (online; ready status 1), 7 (offline) and 19 with the configuration, the Lua driver list
    // and the name (ready status 1 or 2 by the load's result; false with nothing done when the
    // first argument is no panel configuration). Everything else goes to the Taldor device proxy.
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;

    // The configuration, the generic-protocol file (or its deletion when the configuration has
    // none), each locally cached Lua driver of the blank-separated ID list, the cache file, the
    // name and the run request. A driver that is not cached is skipped; one the unit refuses is
    // logged and the load goes on; every other failure ends the load with false.
    bool xloadDevicePanelConfig (XCabrelonPanelConfig* config, const String& drivers, const String& name);

    const XPaths& XgetDevicePaths() const noexcept          { return paths; }

    // Sends each locally cached Lua driver of the blank-separated ID list into `deviceFolder`
    // (without its last "/") under its cache file name. Items that are no plain decimal ID and
    // drivers without a cached file are skipped; a send the unit refuses logs `failureLine` and
    // the rest go on. Every Taldor unit that runs Lua drivers takes them this way.
    static void XsendCachedLuaDrivers (XDeviceID& device, const String& drivers, const String& deviceFolder,
                                       const String& failureLine);

protected:
    // What the going-online and going-offline commands do besides their ready status.
    virtual void xgoingOnline()     {}
    virtual void xwentOffline()     {}

private:
    const XPaths& paths;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorPanelDeviceProxy)
};

//==============================================================================
// A wall-panel controller of the Taldor family. Its going-online check asks the unit (in the
// designer's mode only) whether it holds a run-time log; going offline forgets that.
class XVawenDeviceProxy : public XTaldorPanelDeviceProxy
{
public:
    explicit XVawenDeviceProxy (const XDeviceID* record);
    ~XVawenDeviceProxy() override;

    bool xcheckVawenDeviceOnlineAction();

    static const XPaths C_paths;

protected:
    void xgoingOnline() override;
    void xwentOffline() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XVawenDeviceProxy)
};

//==============================================================================
// A device that runs the Palvet controller application: its paths begin "/./", which the
// receiving controller resolves in its own data folder; its firmware goes to "/./Firmware.zip".
class XPalvetDeviceProxy : public XTaldorPanelDeviceProxy
{
public:
    explicit XPalvetDeviceProxy (const XDeviceID* record);
    ~XPalvetDeviceProxy() override;

    bool xcheckTaldorControlDeviceOnlineAction()    { return true; }

    static const XPaths C_paths;
    static const String C_firmwareFilePath;         // "/./Firmware.zip"

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XPalvetDeviceProxy)
};
