#pragma once

#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"

class XCabrelonPanelConfig;

/*  The registry entry of a Taldor-family unit. Taldor proxies derive from the Cabrelon one, so
    the entry keeps every query and command of the Cabrelon entry and adds what only the Taldor
    family has: option-card slots and the card IDs the unit reports, its run-time log file, the
    boot into recovery mode, re-connection over a wide-area link, and the family's firmware
    upgrade, network recovery and USB recovery.

    Like every entry it never talks to the network: each operation resolves the bound proxy to
    the class it needs and forwards, giving the noted default (and sending nothing) otherwise.
    Only the firmware upgrades and the network recovery check that the unit is online.

    Firmware that did not load or validate is never queued: the call then answers false with the
    loader's message (a queued empty image would only fail later, out of sight of the caller).

    Threads: message thread only (setup screens, network view, device models); commands run
    later on the proxy's workers with their own counted references. */
class XTaldorPhysicalDevice : public XCabrelonPhysicalDevice
{
public:
    explicit XTaldorPhysicalDevice (XDeviceProxy* proxy);
    ~XTaldorPhysicalDevice() override;

    //==============================================================================
    // Queries: from the model definition cached on the Taldor proxy, or the unit's reports.
    bool XisIOCardConfigurable() const;                         // false
    bool XisDanteConfigurable() const;                          // false
    int XgetDeviceMaxIOSlots() const;                           // 0
    int XgetCardID (unsigned int slotIndex) const;              // 0 (also for an empty slot)
    int XgetCardDanteID() const;                                // 0
    bool XhasLogfile() const;                                   // false
    // Whether the cards the unit reports fit the expected ones: slots 0 to 23 (no further than
    // the list), then the Dante card. A reported card matches the expected one when the IDs are
    // equal, when no board definition has the reported ID (an empty slot matches anything), or
    // when the reported board lists the expected card among its affiliated cards.
    bool XcomparePhysicalCardID (const Array<int>& expectedCards, int expectedDanteCard) const;

    //==============================================================================
    // Commands.
    // Command 43 with the path the unit's log file is saved under.
    bool XreadLogfile (const String& localPath);
    // Sent at once on the calling thread (the recovery boot request); the proxy's answer.
    bool XbootDeviceIntoRecoveryMode();

    //==============================================================================
    // Command 39 for a unit reached over a wide-area link: true when a worker took it; false
    // without a Taldor proxy, for a unit on the local network, or when no worker was free.
    bool XreconnectWanDevice() override;
    // Loads `file` as a Taldor image of `type` and queues it (command 23); type 4 images are
    // validated against the model's boot ID first. Offline: false with message 210.
    bool XperformDeviceFirmwareUpgrade (KorvelFirmwareType type, KorvelTaldorFWUpgradeType upgradeType,
                                        File& file, String& errorText) override;
    // Types 4 (Taldor) and 5 (Pebar board) whose file carries the model's boot ID; the recovery
    // image is prepared for the board and queued (command 23). Offline: false with message 210;
    // another type or boot ID: message 301; an image that does not load: message 214.
    bool XperformDeviceNetworkRecovery (KorvelFirmwareType type, File& file, String& errorText) override;
    // Loads the recovery image (always as type 4) and queues it as a USB load through
    // `serialPortName` (command 24). The unit is not checked for online: it is reached over the
    // serial port. Message 214 for an image that cannot be loaded, 213 for a boot ID that is not
    // the model's (recovery types 4, 5 and 9 to 13 are not compared).
    bool XperformDeviceUSBFirmwareRecovery (KorvelTaldorRecoveryType recoveryType, const String& serialPortName,
                                            File& file, String& errorText) override;

    static constexpr int C_maxIOSlotCount = 24;
    static constexpr XLiteralID C_invalidFileTypeMessageID = 213;    // "Invalid Firmware File Type. (Expected->Actual) : "
    static constexpr XLiteralID C_fileLoadErrorMessageID = 214;      // "Error loading in Firmware File. Abort."
    static constexpr XLiteralID C_bootIDNotSupportedMessageID = 301; // "Boot ID not supported by this device. Abort."

protected:
    // The upgrade the wall plates share (Merla and wall-plate I/O units), with the proxy they
    // need: a type 4 file holding both a CPU and a main-board image is loaded and validated
    // against the model's boot ID; anything that did not load is not queued (false with the
    // loader's message, or message 214 when it gave none).
    bool xperformCPUAndMainBoardUpgrade (XCabrelonDeviceProxy* requiredProxy, KorvelFirmwareType type,
                                         KorvelTaldorFWUpgradeType upgradeType, File& file, String& errorText);

    // Loads of a compiled panel image with the Lua driver list and the name (command 19), queued
    // on the bound proxy when it is a `ProxyClass`; ready status 3 when a worker took it.
    template <typename ProxyClass>
    bool xloadPanelConfigAs (XCabrelonPanelConfig* panel, const String& luaDriverList, const String& deviceName)
    {
        return xloadAs<ProxyClass> (C_panelLoadCommand, xpanelArguments (panel, luaDriverList, deviceName));
    }

    // A load that did not happen: the entry lets the image go; `errorText` gets the loader's
    // message, or message 214 when it gave none. Always false.
    bool xrefuseLoad (const String& loaderMessage, String& errorText);

    static constexpr int C_panelLoadCommand = 19;

private:
    static XProxyCommandArguments xpanelArguments (XCabrelonPanelConfig* panel, const String& luaDriverList,
                                                   const String& deviceName);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorPhysicalDevice)
};

//==============================================================================
// The entry of a Vawen wall-panel controller.
class XVawenPhysicalDevice : public XTaldorPhysicalDevice
{
public:
    explicit XVawenPhysicalDevice (XDeviceProxy* proxy);
    ~XVawenPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;

    // Command 19 with panel, Lua driver list and name, on a Vawen proxy (a Merla proxy is one).
    bool XloadDeviceWallPanelConfig (XCabrelonPanelConfig* panel, const String& luaDriverList, const String& deviceName);

    static constexpr int C_networkViewGUIObjectID = 410011;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XVawenPhysicalDevice)
};

// The entry of a Merla wall plate: the Vawen's configuration load, its own firmware upgrade.
class XQvdMerlaPhysicalDevice : public XVawenPhysicalDevice
{
public:
    explicit XQvdMerlaPhysicalDevice (XDeviceProxy* proxy);
    ~XQvdMerlaPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;
    // The CPU-and-main-board upgrade on a Merla proxy.
    bool XperformDeviceFirmwareUpgrade (KorvelFirmwareType type, KorvelTaldorFWUpgradeType upgradeType,
                                        File& file, String& errorText) override;

    static constexpr int C_networkViewGUIObjectID = 410011;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XQvdMerlaPhysicalDevice)
};

// The entry of a panel unit running this controller application.
class XPalvetPhysicalDevice : public XTaldorPhysicalDevice
{
public:
    explicit XPalvetPhysicalDevice (XDeviceProxy* proxy);
    ~XPalvetPhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() const override;
    // Only type 3 (the controller application's package), loaded as a plain image and queued.
    bool XperformDeviceFirmwareUpgrade (KorvelFirmwareType type, KorvelTaldorFWUpgradeType upgradeType,
                                        File& file, String& errorText) override;

    // Command 19 with panel, Lua driver list and name, on a Palvet proxy.
    bool XloadDevicePanelConfig (XCabrelonPanelConfig* panel, const String& luaDriverList, const String& deviceName);

    static constexpr int C_networkViewGUIObjectID = 410009;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XPalvetPhysicalDevice)
};
