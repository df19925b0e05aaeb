#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelID/XTaldorRecoveryFirmware.h"

#include <array>
#include <atomic>

class XTaldorDeviceID;

// The remote commands the Taldor device proxy adds to the Cabrelon family's.
#define XTALDOR_DEVICE_COMMANDS(X)                                                                   \
    X (XTaldorDeviceCommandRecoveryBoot, 30)  /* package path (text), KorvelTaldorRecoveryType (integer) */ \
    X (XTaldorDeviceCommandWanInfoQuery, 39)  /* no arguments */                                       \
    X (XTaldorDeviceCommandReadClock, 40)     /* no arguments */                                       \
    X (XTaldorDeviceCommandReadLogFile, 43)   /* local file path (text) */
XPROXY_COMMAND_CODES (XTaldorDeviceCommand, C_taldorDeviceCommandCodes, XTALDOR_DEVICE_COMMANDS)

// Which device files the going-online checks ask a unit about; the application chooses it when
// it starts the Taldor device proxy manager.
enum KorvelTaldorDeviceProxyMode : int
{
    KorvelTaldorDeviceProxyModeDesigner = 0,
    KorvelTaldorDeviceProxyModeController = 1
};

// Bounds of the Taldor device proxy; tests shrink them.
struct XTaldorDeviceProxySettings
{
    // Largest device file read into a local file (unzipping is bounded by XUtility).
    uint32 maxDeviceFileBytes = 64u * 1024u * 1024u;
};

/*  The device proxy of every unit of the Taldor family: DSP processors, wall plates, wall-panel
    controllers, controller-application devices and units reached over a wide-area link. It keeps
    the Cabrelon family's definition cache, feature queries, online handling and network-test
    bookkeeping, and talks to the unit through the Taldor service: reset, clear user data,
    rename, password, network settings, identify, mute, clock, DNS and time zone, network tests,
    device files and recovery boot. Firmware loads live in XTaldorFirmwareUpload.cpp.

    Passwords are never logged. The local log-in decision is the one the device family has always
    used: a login stores the text as the local password and compares it with the unit's.

    Commands run on pooled workers, each holding a pin on the proxy (XDeviceProxy); two commands
    of one unit may run at once. The I/O point cache is guarded by ioPointLock. */
class XTaldorDeviceProxy : public XCabrelonDeviceProxy
{
public:
    explicit XTaldorDeviceProxy (const XDeviceID* record);
    ~XTaldorDeviceProxy() override;

    // The tables of the Taldor family by argument count; everything else goes to the Cabrelon
    // family's.
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;
    // The going-online work (command 6) talks to the unit's control port: while the record has
    // none yet (a record made from a heartbeat or a stored device list, before the unit's
    // information came), the work waits, without a line, and is queued as soon as a record with
    // the port arrives (XcheckAndUpdateDeviceID) while the unit is still online. Going offline
    // drops the waiting work.
    bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command,
                                const XProxyCommandArguments& arguments) override;
    // True (and action 2 once more) when the flag changed.
    bool XsetProxyOnlineStatus (bool online) override;
    // True when the stored identity changed; resolves the cards again and rebuilds the I/O counts
    // then; action 10 when the card configuration differs.
    bool XcheckAndUpdateDeviceID (const XDeviceID* newer) override;
    bool XisWanBasedDevice() const override;
    // "CPU (v) Main Board (m)"; empty text without a Taldor record.
    String XgetDeviceFullVersionString() const override;
    int XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour) const override;
    // Sets the record's wide-area flag and sends the change message, changed or not.
    void XsetDeviceAsWanBased (bool wanBased) override;
    // Stores the word (action 4); firmware-upgrading bit 64 follows into the record; bit 256
    // going from set to clear asks the unit for its information again.
    bool XsetDeviceIDStatusFlag (unsigned int word, uint64 arrival = 0) override;

    String XgetDevicePassword() const override;
    String XgetDeviceLocalPassword() const override;
    bool XisDeviceHasPassword() const override;
    bool XisDevicePasswordValid() const override;
    bool XloginToDevice (const String& password, bool force) override;
    bool XisFirmwareUpgrading() const override;
    std::optional<XDeviceMacAddress> XgetDeviceDante1MacAddress() const override;
    XDeviceIPv4Address XgetDeviceDante1IPAddress() const override;
    XDeviceIPv4Address XgetDeviceDante1SubnetMaskAddress() const override;
    XDeviceIPv4Address XgetDeviceDante1GatewayAddress() const override;
    bool XgetDeviceDante1DHCPEnableFlag() const override;
    std::optional<XDeviceMacAddress> XgetDeviceDante2MacAddress() const override;
    XDeviceIPv4Address XgetDeviceDante2IPAddress() const override;
    XDeviceIPv4Address XgetDeviceDante2SubnetMaskAddress() const override;
    XDeviceIPv4Address XgetDeviceDante2GatewayAddress() const override;
    bool XgetDeviceDante2DHCPEnableFlag() const override;
    XDeviceIPv4Address XgetDeviceDNSIP() const override;
    bool XgetDeviceNTPEnabled() const override;
    String XgetDeviceTimeZone() const override;
    // The Cabrelon family's, then the I/O counts rebuilt.
    void XsetDeviceDefinitionCache (XTaldorDeviceDefinition* definition) override;

    bool xremoteResetDevice() override;
    bool xperformClearAllUserData() override;
    bool xperformTCPTest() override;
    bool xperformUDPTest() override;
    bool xperformUDPTestOnInterface (String& interfaceName) override;
    bool xsetDeviceName (const String& name) override;
    bool xsetDevicePassword (const String& password) override;
    bool xsetDeviceEthernet (XKorvelNetworkConfig* config) override;
    bool xflashDeviceFrontPanel (bool on) override;
    bool xmuteDevice (bool on) override;
    bool xsendUDPTestResponse() override;
    bool xsyncDeviceRealTimeClock() override;
    bool xsetDNSIP (uint32 address) override;
    bool xsetTimeZone (bool ntpOn, const String& timeZone) override;
    // Firmware loads (XTaldorFirmwareUpload.cpp).
    bool xloadDeviceFirmware (XKorvelFirmware* firmware) override;
    bool xloadDeviceUSBFirmware (XKorvelFirmware* firmware) override;

    //==============================================================================
    // Identity as the proxy exposes it (defaults without a Taldor record).
    String XgetDeviceClock() const;
    int XgetCardID (unsigned int slot) const;
    int XgetCardDanteID() const;
    bool XhasLogfile() const noexcept                       { return hasLogFile.load(); }
    int64 XgetLastTCPReConnectTime() const noexcept         { return lastTCPReconnectTime.load(); }
    void XsetLastTCPReconnectTime (int64 ms) noexcept       { lastTCPReconnectTime.store (ms); }

    // False (nothing changed) when the record already has these settings; else stores each
    // address that parses, the DHCP flag, sends action 0 and answers true.
    bool XcheckAndUpdateDeviceEthernetConfig (const String& ip, const String& gateway, const String& mask, bool dhcp);
    // Rebuilds the I/O point counts from the option cards' definitions (only for models whose
    // cards are configurable).
    void XreconstructCachedIOPoints();

    //==============================================================================
    // Recovery, disconnect, online check.
    // Asks the unit to run its recovery image: the service's result.
    bool XbootDeviceIntoRecoveryMode();
    // Queues command 30 on a worker: true when one took it.
    bool XbootDeviceIntoRecoveryMode (const String& packagePath, KorvelTaldorRecoveryType recoveryType);
    // What command 30 runs. Booting into recovery from a package is not supported here: false.
    bool xbootDeviceIntoRecoveryMode (const String& packagePath, KorvelTaldorRecoveryType recoveryType);
    // Drops both connections, then the online flag.
    void XdisconnectRemoteDevice();
    bool XdisconnectRemoteDeviceUpdateConnection();
    // Queues command 6 (the going-online work) on a worker: true when one took it.
    bool XforceTaldorOnlineCheck();

    //==============================================================================
    // What the manager asks of a DSP processor's proxy (its subclass answers): whether it is
    // one, and the check before pushed values of the unit are handed on.
    virtual bool XisTaldorDSPProcessor() const              { return false; }
    virtual void XcheckDeviceDSPAllowUpdate()               {}

    //==============================================================================
    // Reads a device file into a local file, unzipping the first entry when asked and the data
    // is an archive. Refuses a folder at the local path (never deletes one); sizes are bounded.
    bool xreadDeviceFileToLocalFile (const String& devicePath, const String& localPath, bool unzip);

    //==============================================================================
    static const String C_logfileFileName;                  // "/root/tmp/korvel_runtime.log"
    static const String C_defaultFirmwareFilePath;          // "/root/tmp/Firmware.zip"
    static constexpr int C_wanControlPort = 19150;
    static constexpr int C_ioTypeCount = 21;
    static constexpr int C_ioDirectionCount = 3;
    static constexpr int C_ioCardGroup = 3;
    static constexpr unsigned int C_statusUpgrading = 64;
    static constexpr unsigned int C_statusInfoUpdated = 256;

    static std::atomic<int> C_taldorDeviceProxyMode;        // KorvelTaldorDeviceProxyMode, 1 until set
    // How a DSP processor reads its values back when it comes online (KorvelDSPDeviceProxyBehaviour,
    // the manager's XstartService stores the application's choice; 0 until set).
    static std::atomic<int> C_dspProxyBehaviour;
    static XTaldorDeviceProxySettings C_settings;

protected:
    // The current record when it is a Taldor record (a snapshot), else null.
    std::shared_ptr<XTaldorDeviceID> xgetTaldorRecord() const;
    // XsetDeviceIDStatusFlag's work, deciding from the word the store replaced (given back in
    // `previous`); `alongside` and `refused` as for xstoreDeviceStatusWord, `alongside` run after
    // this level's own change.
    bool xstoreTaldorStatusWord (unsigned int word, uint64 arrival, unsigned int& previous,
                                 const XStatusWordChange& alongside = nullptr, const XStatusWordRefusal& refused = nullptr);

    // Device-side path of a firmware upload; the controller-application proxy sets its own.
    String firmwareFilePath;
    std::atomic<bool> hasLogFile { false };
    std::atomic<int64> lastTCPReconnectTime { 0 };

private:
    bool xperformZeroArgumentCommand (int command, bool& handled);
    bool xperformOneArgumentCommand (int command, const var& argument, bool& handled);

    // True while the going-online work waits for the control port; guarded by recordWriterLock,
    // so that the port's arrival and the decision to wait are never interleaved.
    bool onlineWorkAwaitsControlPort = false;

    mutable CriticalSection ioPointLock;                    // guards the two I/O caches
    std::array<int, 12> ioTotals {};
    std::array<int, C_ioTypeCount * C_ioDirectionCount> ioPoints {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorDeviceProxy)
};

//==============================================================================
// The proxy of a Taldor unit reached over a wide-area link: made by the designer's wide-area
// screen from a record holding only the device ID and address; no manager files it.
class XTaldorWanDeviceProxy : public XTaldorDeviceProxy
{
public:
    explicit XTaldorWanDeviceProxy (const XDeviceID* record) : XTaldorDeviceProxy (record) {}
    ~XTaldorWanDeviceProxy() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorWanDeviceProxy)
};
