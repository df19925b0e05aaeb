#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelID/XKorvelFirmware.h"
#include "KorvelID/XKorvelNetworkConfig.h"
#include "KorvelID/XTaldorFirmware.h"
#include "KorvelID/XTaldorRecoveryFirmware.h"
#include "KorvelUtility/XLiteral.h"

#include <array>
#include <optional>

class XCabrelonDSPDeviceProxy;
class XCabrelonMiniPanelConfig;
class XCabrelonPanelConfig;
class XCabrelonPanelImageConfig;
class XCabrelonWebFileListConfig;
class XDSPKorvel3rdPartyControlConfig;
class XDSPKorvelNetlist;
class XDSPKorvelPreset;
class XDSPKorvelSchematic;

/*  The registry entry of a device reached through a Cabrelon-family proxy (the Cabrelon units
    and every Taldor unit, whose proxies derive from the Cabrelon one). It is the face through
    which the device models, the setup screens and the network view read the unit's features,
    log-in state, firmware and network-test state and send it commands. Nothing here talks to
    the network: each operation resolves the bound proxy to the Cabrelon family and forwards to
    it, giving a fixed default (and sending nothing) for a proxy of another family or none.

    Commands are queued on the proxy's worker pool: a true result says the command was handed
    over, never that the unit carried it out (the proxy reports that through its test states,
    status words and action letters).

    The entry keeps two things of its own: the last network settings it built and the firmware
    image of the last upgrade or USB recovery it started. A queued command holds its own counted
    reference to what it carries, so replacing either here never pulls it from under a worker.

    Threads: every operation is called on the message thread (the setup screens, the network
    view and the device models), which is also where the two references are replaced; the proxy
    guards its own state. Passwords pass through to the proxy and the device list; they are never
    logged. */
class XCabrelonPhysicalDevice : public XPhysicalDevice
{
public:
    // Binds to `proxy` (see XPhysicalDevice; the message-thread lock is needed with a proxy).
    explicit XCabrelonPhysicalDevice (XDeviceProxy* proxy);
    ~XCabrelonPhysicalDevice() override;

    // The USB upgrade letters ("l" running, "m" done, "n" failed) from a Cabrelon-family proxy
    // become XdeviceUSBStatusChangedHandler calls and a change message; the rest go to the base.
    void actionListenerCallback (const String& message) override;

    int XgetNetworkViewGUIObjectID() const override;
    // The manufacturer of the model's definition; "Korvel" without one.
    String XgetDeviceVendor() const override;
    // The proxy's image; without a proxy, the image of the entry's own Taldor definition, else
    // the default image.
    String XgetDeviceImageName() const override;

    // With an auxiliary Dante proxy, its answer. Otherwise, from a Cabrelon-family proxy, the
    // settings of the unit's Dante port that the interface number names (0: port 1, 1: port 2);
    // another number is logged and gives none (false).
    std::optional<XDeviceIPv4Address> XgetDanteDeviceIp (int interface) const override;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceSubnetMask (int interface) const override;
    std::optional<XDeviceIPv4Address> XgetDanteDeviceGateway (int interface) const override;
    bool XgetDanteDeviceDHCP (int interface) const override;

    //==============================================================================
    // The family's own virtual operations, in slot order.
    // Only the wide-area Taldor units reconnect: false here.
    virtual bool XreconnectWanDevice();
    // Loads `file` as the entry's firmware and queues it on the proxy (type 1 images are checked
    // against the model's boot ID first). False, with the reason in `errorText` where there is
    // one, when the unit is offline, the image does not load or validate, or the proxy refuses.
    virtual bool XperformDeviceFirmwareUpgrade (KorvelFirmwareType type, KorvelTaldorFWUpgradeType upgradeType,
                                                File& file, String& errorText);
    // Not offered by the Cabrelon units: false with message 327.
    virtual bool XperformDeviceNetworkRecovery (KorvelFirmwareType type, File& file, String& errorText);
    // Recovery type 0 checks the image against the model's boot ID; type 1 against the generic
    // recovery boot ID, then writes the model's boot ID into the image. Queued on the proxy as a
    // USB load through `serialPortName`.
    virtual bool XperformDeviceUSBFirmwareRecovery (KorvelTaldorRecoveryType recoveryType, const String& serialPortName,
                                                    File& file, String& errorText);

    //==============================================================================
    // Queries: the Cabrelon proxy's answer, or the default noted.
    bool XisDeviceHasPassword() const;                          // false
    bool XisDevicePasswordValid() const;                        // false
    String XgetDevicePassword() const;                          // empty
    bool XisSupportClearAllUserData() const;                    // false, and so on for each feature
    bool XisSupportImportDesign() const;
    bool XisSupportExportDesign() const;
    bool XisSupportFlash() const;
    bool XisSupportMute() const;
    bool XisSupportFWUpgrade() const;
    bool XisSupportFPFWUpgrade() const;
    bool XisSupportIOFWUpgrade() const;
    bool XisSupportSetNetwork() const;
    bool XisSupportNetworkTest() const;
    bool XisSupportSetName() const;
    bool XisSupportPassword() const;
    bool XisSupportRemoteReset() const;
    bool XisSupportOnlineCheckClock() const;
    bool XisSupportPebarRecovery() const;
    bool XisDanteDefined() const;
    bool XisFirmwareUpgrading() const;                          // false
    KorvelFirmwareType XgetDeviceFirmwareType() const;          // 0
    uint16 XgetDeviceBootID() const;                            // 0
    XTaldorDeviceDefinition::Ptr XgetDeviceDefinitionCache() const;     // null
    int XgetDeviceFirmwareStatus() const;                       // 0
    int XgetDeviceTCPTestStatus() const;                        // 0
    int XgetDeviceUDPTestStatus() const;                        // 0
    XLiteralID XgetDeviceTCPTestStatusMessage() const;          // 59
    XLiteralID XgetDeviceUDPTestStatusMessage() const;          // 59
    // The loop test's 13 response-time counters; `sent` and `timedOut` receive its two totals.
    // None, with both left as they were, without a Cabrelon-family proxy.
    std::optional<std::array<int, XCabrelonDeviceProxy::C_udpBucketCount>> XgetUDPLoopTestStatistic (int& sent, int& timedOut) const;
    String XgetDeviceUSBUpgradeStatusMessage() const;           // empty
    double XgetDeviceUSBUpgradeProgress() const;                // 0
    bool XisUSBFirmwareUpgradeInProgress() const;               // false
    bool XcancelDeviceUSBFirmwareRecovery();                    // false
    std::optional<XDeviceIPv4Address> XgetDeviceDNSIP() const;  // none
    bool XgetDeviceNTPEnabled() const;                          // false
    String XgetDeviceTimeZone() const;                          // empty
    // Marks the proxy offline (it announces the change): true; false without a proxy.
    bool XmarkDeviceOffline();

    //==============================================================================
    // Commands, queued on the proxy with their values in the order shown; true when a worker
    // took the command, false without a Cabrelon-family proxy or a free worker.
    bool XremoteResetDevice();
    bool XsetDeviceName (const String& name);
    bool XflashDeviceFrontPanel (bool on);
    bool XmuteDevice (bool on);
    bool XsetDevicePassword (const String& password);
    // Builds new settings (the entry's from now on, even when nothing is sent) and queues them:
    // the unit's own from the arguments, its DNS server as the unit has it when `dns` is null;
    // the Dante ports from the auxiliary Dante proxy's interfaces, or, without one, as the
    // unit's record has them (the command sets every field, so nothing is sent as zero that
    // the caller did not ask to change).
    bool XsetDeviceEthernet (const unsigned char* ip, const unsigned char* subnetMask, const unsigned char* gateway,
                             bool dhcp, const unsigned char* dns);
    // The two Dante ports given here with the unit's own settings and DNS server as it has them.
    bool XsetDeviceDanteEthernet (const unsigned char* dante1Ip, const unsigned char* dante1SubnetMask,
                                  const unsigned char* dante1Gateway, bool dante1Dhcp,
                                  const unsigned char* dante2Ip, const unsigned char* dante2SubnetMask,
                                  const unsigned char* dante2Gateway, bool dante2Dhcp);
    bool XperformTCPTest();
    bool XperformUDPTest();
    bool XperformUDPLoopTestStart (String& interfaceText);
    bool XperformUDPLoopTestStop();
    bool XperformClearAllUserData();
    bool XsynchroniseDeviceClock();
    // The four bytes travel as one integer, first byte most significant.
    bool XsetDeviceDNS (const unsigned char* dns);
    bool XsetTimeZone (bool ntpEnabled, const String& timeZone);

    // Hands the password to the proxy's log-in (which keeps it as the locally entered password
    // and decides locally, as the family always has), then has the device list rewritten so the
    // password is stored with the unit. The proxy's answer; false without one.
    bool XloginToDevice (const String& password, bool force);

    //==============================================================================
    // What the entry keeps: the last network settings built, the firmware of the last attempt.
    XKorvelNetworkConfig::Ptr XgetNetworkConfig() const        { return networkConfig; }
    XKorvelFirmware::Ptr XgetFirmware() const                   { return firmware; }

    static const String& C_deviceDefaultImageName;              // "device_default_png"
    static const String C_korvelVendorName;                     // "Korvel"
    static constexpr int C_networkViewGUIObjectID = 410001;
    // A recovery image of type 1 is built for every unit with this boot ID.
    static constexpr int C_genericRecoveryBootID = 0x4040;
    static constexpr XLiteralID C_noTestMessageID = 59;         // "Network test not available."
    static constexpr XLiteralID C_offlineUpgradeMessageID = 210;
    static constexpr XLiteralID C_notSupportedMessageID = 327;

protected:
    // Makes `image` the entry's firmware (null empties it), releasing the previous one.
    void xsetFirmware (XKorvelFirmware* image)                  { firmware = image; }

    // Makes `image` the entry's firmware and loads `file` into it as `type`; null (the firmware
    // emptied, the loader's message in `errorText`) when it did not load.
    XKorvelFirmware* xloadNewFirmware (XKorvelFirmware::Ptr image, KorvelFirmwareType type, File& file, String& errorText);

    // False with message 210 for an offline unit: firmware work refuses it before any image is made.
    static bool xisOnlineForFirmware (const XDeviceProxy& target, String& errorText);

    // The upgrade of a whole unit through `target`: offline refused, then `image` (the family's
    // image class) becomes the entry's, is loaded from `file` as `type`, checked against the
    // model's boot ID when `type` is `checkedType`, and queued (command 23). An image that did
    // not load or check is let go and never queued (the loader's message in `errorText`).
    bool xupgradeWholeUnit (XCabrelonDeviceProxy* target, XKorvelFirmware::Ptr image, KorvelFirmwareType type,
                            KorvelFirmwareType checkedType, File& file, String& errorText);

    // The bound proxy as `ProxyClass`, or null.
    template <typename ProxyClass = XCabrelonDeviceProxy>
    ProxyClass* xgetProxyAs() const                             { return dynamic_cast<ProxyClass*> (XgetDeviceProxy()); }

    // `ask` applied to the bound proxy as `ProxyClass`, or `none`.
    template <typename ProxyClass, typename Answer, typename Ask, typename... Arguments>
    Answer xaskAs (Answer none, Ask&& ask, Arguments&&... arguments) const
    {
        auto* target = xgetProxyAs<ProxyClass>();
        return target != nullptr ? Answer (std::invoke (ask, *target, std::forward<Arguments> (arguments)...)) : none;
    }

    // Queues `command` on the bound proxy when it is a `ProxyClass`.
    template <typename ProxyClass = XCabrelonDeviceProxy>
    bool xcommandAs (int command, const XProxyCommandArguments& arguments)
    {
        return xqueue (xgetProxyAs<ProxyClass>(), command, arguments);
    }

    // A load of compiled images: queued like a command, and when a worker took it the ready
    // status becomes 3 (a load is queued) at once.
    template <typename ProxyClass>
    bool xloadAs (int command, const XProxyCommandArguments& arguments)
    {
        return xqueueLoad (xgetProxyAs<ProxyClass>(), command, arguments);
    }

    // The panel-file load the touch and PC panels share (command 17).
    template <typename ProxyClass>
    bool xloadPanelFilesAs (XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images, const String& deviceName)
    {
        return xqueueLoad (xgetProxyAs<ProxyClass>(), C_panelConfigCommand, xpanelFileArguments (panel, images, deviceName));
    }

private:
    static bool xqueue (XDeviceProxy* target, int command, const XProxyCommandArguments& arguments);
    bool xqueueLoad (XDeviceProxy* target, int command, const XProxyCommandArguments& arguments);
    static XProxyCommandArguments xpanelFileArguments (XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images,
                                                       const String& deviceName);

    // The Dante port setting the interface number names, read by `port1` or `port2`; none
    // without a Cabrelon-family proxy or for a number other than 0 or 1.
    template <typename Answer>
    std::optional<Answer> xdantePortSetting (int interface, const char* operation,
                                             Answer (XCabrelonDeviceProxy::*port1)() const,
                                             Answer (XCabrelonDeviceProxy::*port2)() const) const;

    static constexpr int C_panelConfigCommand = 17;

    // Replaced and read on the message thread only.
    XKorvelNetworkConfig::Ptr networkConfig;
    XKorvelFirmware::Ptr firmware;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonPhysicalDevice)
};

//==============================================================================
// The entry of a Cabrelon DSP processor: the images it reports, read-back and export of its
// schematic, preset recall and the project load.
class XCabrelonDSPPhysicalDevice : public XCabrelonPhysicalDevice
{
public:
    explicit XCabrelonDSPPhysicalDevice (XDeviceProxy* proxy);
    ~XCabrelonDSPPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;

    // What the processor reported; empty text without a Cabrelon DSP proxy.
    String XgetPhysicalDeviceNetlistHash() const;
    String XgetPhysicalDeviceSchematicHash() const;
    String XgetPhysicalDeviceSchematicFileName() const;
    // Virtual so that a test's entry can see which preset hashes a compile compares.
    virtual String XgetPhysicalDevicePresetHash (unsigned short presetNumber) const;
    // A copy of the schematic read back from the processor, as the proxy's last image work left
    // it (a work under way is not waited for); empty without a Cabrelon DSP proxy.
    MemoryBlock XgetPhysicalDeviceSchematicBuffer() const;
    // The read-back schematic image, written to `file` unchanged.
    bool XexportDeviceSchematicToFile (File& file);
    // A schematic document made from what the processor reported, with its current values and
    // presets, saved to `file`. Failures are logged and give false.
    bool XexportDeviceSchamaticAndPresetToFile (File& file);
    // Command 21 with the preset number.
    bool XrecallDevicePreset (unsigned short presetNumber);
    // Command 14 when forced, else 13 (the proxy skips a load the processor already holds), with
    // netlist, schematic, preset, 3rd-party table and name: the proxy's order, not this one's.
    bool XloadDeviceNetlistSchematic (XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset, XDSPKorvelSchematic* schematic,
                                      XDSPKorvel3rdPartyControlConfig* config, const String& deviceName, bool force);

    static constexpr int C_networkViewGUIObjectID = 410002;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonDSPPhysicalDevice)
};

// The entry of a Cabrelon mini panel.
class XCabrelonMiniPhysicalDevice : public XCabrelonPhysicalDevice
{
public:
    explicit XCabrelonMiniPhysicalDevice (XDeviceProxy* proxy);
    ~XCabrelonMiniPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;

    // Command 18 with configuration, schematic, name and force (load even when the panel holds
    // the same configuration).
    bool XloadDeviceMiniPanelConfig (XCabrelonMiniPanelConfig* config, XDSPKorvelSchematic* schematic,
                                     const String& deviceName, bool force);

    static constexpr int C_networkViewGUIObjectID = 410003;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonMiniPhysicalDevice)
};

// The entry of a Cabrelon touch panel.
class XCabrelonTouchPhysicalDevice : public XCabrelonPhysicalDevice
{
public:
    explicit XCabrelonTouchPhysicalDevice (XDeviceProxy* proxy);
    ~XCabrelonTouchPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;

    // Command 17 with panel, images and name.
    bool XloadDevicePanelConfig (XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images, const String& deviceName);

    static constexpr int C_networkViewGUIObjectID = 410004;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonTouchPhysicalDevice)
};

// The entry of a Cabrelon PC panel.
class XCabrelonPCPhysicalDevice : public XCabrelonPhysicalDevice
{
public:
    explicit XCabrelonPCPhysicalDevice (XDeviceProxy* proxy);
    ~XCabrelonPCPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;

    // Command 17 with panel, images and name.
    bool XloadDevicePanelConfig (XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images, const String& deviceName);

    static constexpr int C_networkViewGUIObjectID = 410005;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonPCPhysicalDevice)
};

// The entry of a Cabrelon site manager.
class XCabrelonSMPhysicalDevice : public XCabrelonPhysicalDevice
{
public:
    explicit XCabrelonSMPhysicalDevice (XDeviceProxy* proxy);
    ~XCabrelonSMPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;

    // Command 20 with the web file list, images and name.
    bool XloadDeviceWebConfig (XCabrelonWebFileListConfig* webFiles, XCabrelonPanelImageConfig* images,
                               const String& deviceName);

    static constexpr int C_networkViewGUIObjectID = 410006;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonSMPhysicalDevice)
};

// The entry of a Taldor control panel, a panel of the Cabrelon family that takes its
// configuration without panel images.
class XTaldorControlPhysicalDevice : public XCabrelonPhysicalDevice
{
public:
    explicit XTaldorControlPhysicalDevice (XDeviceProxy* proxy);
    ~XTaldorControlPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;

    // Command 19 with panel and name, on a Taldor control proxy.
    bool XloadDevicePanelConfig (XCabrelonPanelConfig* panel, const String& deviceName);

    static constexpr int C_networkViewGUIObjectID = 410009;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorControlPhysicalDevice)
};
