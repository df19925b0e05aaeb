#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"

#include <array>
#include <atomic>
#include <functional>

class XKorvelFirmware;
class XKorvelNetworkConfig;
class XCabrelonDeviceID;

// The remote commands of the Cabrelon device proxy. It takes the shared 6 (XBaseProxy.h) with
// any one argument as ready status 1; 6 and 7 as queued by the online state have no arguments
// and belong to the subclasses.
#define XCABRELON_DEVICE_COMMANDS(X)                                                            \
    X (XCabrelonDeviceCommandReset, 0)            /* no arguments */                            \
    X (XCabrelonDeviceCommandSetName, 1)          /* name (text) */                             \
    X (XCabrelonDeviceCommandFlash, 2)            /* on (bool) */                               \
    X (XCabrelonDeviceCommandMute, 3)             /* on (bool) */                               \
    X (XCabrelonDeviceCommandSetPassword, 4)      /* password (text) */                         \
    X (XCabrelonDeviceCommandSetEthernet, 5)      /* XKorvelNetworkConfig (object) */           \
    X (XCabrelonDeviceCommandTCPTest, 9)          /* no arguments */                            \
    X (XCabrelonDeviceCommandUDPTest, 10)         /* no arguments */                            \
    X (XCabrelonDeviceCommandUDPLoopStart, 11)    /* interface name (text) */                   \
    X (XCabrelonDeviceCommandUDPLoopStop, 12)     /* no arguments */                            \
    X (XCabrelonDeviceCommandClearUserData, 16)   /* no arguments */                            \
    X (XCabrelonDeviceCommandLoadFirmware, 23)    /* XKorvelFirmware (object) */                \
    X (XCabrelonDeviceCommandLoadUSBFirmware, 24) /* XKorvelFirmware (object) */                \
    X (XCabrelonDeviceCommandSyncClock, 25)       /* no arguments */                            \
    X (XCabrelonDeviceCommandSetDNS, 26)          /* DNS address (integer, first byte most      \
                                                     significant) */                            \
    X (XCabrelonDeviceCommandSetTimeZone, 27)     /* NTP on (bool), time zone (text) */
XPROXY_COMMAND_CODES (XCabrelonDeviceCommand, C_cabrelonDeviceCommandCodes, XCABRELON_DEVICE_COMMANDS)

// The state of a network test.
enum KorvelNetworkTestStatus : int
{
    KorvelNetworkTestReady = 0,
    KorvelNetworkTestInProgress = 1,
    KorvelNetworkTestPassed = 2,
    KorvelNetworkTestFailed = 3
};

// The firmware of a unit against its model's minimum version.
enum KorvelDeviceFirmwareStatus : int
{
    KorvelDeviceFirmwareIncompatible = 0,   // local value 8
    KorvelDeviceFirmwareOutdated = 1,       // local value 4
    KorvelDeviceFirmwareUpToDate = 2
};

// Times of the Cabrelon device proxy; tests shorten them.
struct XCabrelonDeviceProxySettings
{
    int udpTestTimeoutTicks = 60;       // a single UDP test fails on the tick after this many
    int udpLoopLostTicks = 3;           // a loop-test packet is lost on the tick after this many
};

/*  The device proxy of a Cabrelon-family unit, and the base of the Taldor family's device
    proxies. On top of the device proxy base it keeps the model's device definition and answers
    the model's feature questions from it, checks passwords and logs the user in, judges the
    unit's firmware against the model's minimum version and carries out the unit's remote
    commands through the Cabrelon service: rename, password, network settings, identify, mute,
    reset, clear user data, clock, DNS and time zone, network tests and firmware loads.

    The `x` operations do the work of the remote commands on the thread that runs the command (a
    pooled worker); the Taldor proxies replace them with their own protocol. The network tests
    and firmware loads live in XCabrelonDeviceProxyTests.cpp.

    Passwords are never logged. The local log-in decision is the one the device family has always
    used: a login stores the text as the local password and compares it with the unit's. */
class XCabrelonDeviceProxy : public XDeviceProxy
{
public:
    explicit XCabrelonDeviceProxy (const XDeviceID* record);
    ~XCabrelonDeviceProxy() override;

    void XobjectInitialize() override;
    bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments) override;
    // Sends action 2 when the flag changed.
    bool XsetProxyOnlineStatus (bool online) override;
    // Re-evaluates the firmware status on a change; action 9 when the upgrade state changed.
    bool XcheckAndUpdateDeviceID (const XDeviceID* newer) override;
    String XgetDeviceModelDescription() const override;
    int XgetNetworkViewGUIObjectID() const override;
    String XgetDeviceImageName() const override;
    // "Digital(v) Analog(a:b) Panel(c:d)" for a Cabrelon record, else empty text.
    String XgetDeviceFullVersionString() const override;
    int XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour) const override;
    // Queues command 6 (went online) or 7 (went offline) on a worker when the state changes.
    void XsetDeviceOnlineStatus (bool online) override;
    // The countdown tick, then the UDP test step.
    void XtimerCallback() override;

    //==============================================================================
    // The Cabrelon device proxy's own virtual operations, in slot order.
    virtual void XupdateDeviceFirmwareStatus();
    virtual String XgetDevicePassword() const;
    virtual String XgetDeviceLocalPassword() const;
    virtual bool XisDeviceHasPassword() const;
    virtual bool XisDevicePasswordValid() const;
    // Stores `password` as the local password in every case; true when forced, when the unit
    // has no password or when it equals `password`.
    virtual bool XloginToDevice (const String& password, bool force);
    virtual bool XisFirmwareUpgrading() const;
    // The MAC of a Dante port, copied from the record; the Cabrelon units' records keep none.
    virtual std::optional<XDeviceMacAddress> XgetDeviceDante1MacAddress() const;
    virtual XDeviceIPv4Address XgetDeviceDante1IPAddress() const;
    virtual XDeviceIPv4Address XgetDeviceDante1SubnetMaskAddress() const;
    virtual XDeviceIPv4Address XgetDeviceDante1GatewayAddress() const;
    virtual bool XgetDeviceDante1DHCPEnableFlag() const;
    virtual std::optional<XDeviceMacAddress> XgetDeviceDante2MacAddress() const;
    virtual XDeviceIPv4Address XgetDeviceDante2IPAddress() const;
    virtual XDeviceIPv4Address XgetDeviceDante2SubnetMaskAddress() const;
    virtual XDeviceIPv4Address XgetDeviceDante2GatewayAddress() const;
    virtual bool XgetDeviceDante2DHCPEnableFlag() const;
    virtual XDeviceIPv4Address XgetDeviceDNSIP() const;
    virtual bool XgetDeviceNTPEnabled() const;
    virtual String XgetDeviceTimeZone() const;
    // Stores the definition (a counted reference) and evaluates the firmware status.
    virtual void XsetDeviceDefinitionCache (XTaldorDeviceDefinition* definition);

    // The work of the remote commands (public for the commands of the subclasses and the tests).
    virtual bool xremoteResetDevice();
    // Sets ready status 3 whatever the request's result.
    virtual bool xperformClearAllUserData();
    virtual bool xperformTCPTest();
    virtual bool xperformUDPTest();
    virtual bool xperformUDPTestOnInterface (String& interfaceName);
    virtual bool xsetDeviceName (const String& name);
    virtual bool xsetDevicePassword (const String& password);
    virtual bool xsetDeviceEthernet (XKorvelNetworkConfig* config);
    virtual bool xflashDeviceFrontPanel (bool on);
    virtual bool xmuteDevice (bool on);
    virtual bool xsendUDPTestResponse();
    virtual bool xsyncDeviceRealTimeClock();
    virtual bool xsetDNSIP (uint32 address);
    virtual bool xsetTimeZone (bool ntpOn, const String& timeZone);
    virtual bool xcheckDNSTimeZoneFromDevice();
    virtual bool xloadDeviceFirmware (XKorvelFirmware* firmware);
    virtual bool xloadDeviceUSBFirmware (XKorvelFirmware* firmware);
    virtual bool xloadAndroidDeviceFirmware (XKorvelFirmware* firmware);

    //==============================================================================
    // The definition (null until the manager sets it).
    XTaldorDeviceDefinition::Ptr XgetDeviceDefinitionCache() const;

    // Feature queries: false, 0 or empty without a definition.
    bool XisSupportClearAllUserData() const;
    bool XisSupportImportDesign() const;
    bool XisSupportExportDesign() const;
    bool XisSupportConfigMapping() const;
    bool XisSupportControlMapping() const;
    bool XisSupportFlash() const;
    bool XisSupportMute() const;
    bool XisSupportFWUpgrade() const;
    bool XisSupportFPFWUpgrade() const;
    bool XisSupportIOFWUpgrade() const;
    bool XisSupportSetNetwork() const;
    bool XisSupportNetworkTest() const;
    bool XisSupportSetName() const;
    bool XisSupportPassword() const;
    bool XisSupportOnlineCheckClock() const;
    bool XisSupportRemoteReset() const;
    int XgetDeviceFirmwareType() const;
    String XgetDeviceModelBaseName() const;
    uint16 XgetDeviceBootID() const;
    bool XisSupportPebarRecovery() const;
    bool XisDanteDefined() const;

    //==============================================================================
    // Firmware.
    KorvelDeviceFirmwareStatus XgetDeviceFirmwareStatus() const;
    bool XisUSBFirmwareUpgradeInProgress() const            { return usbUpgradeInProgress.load(); }
    String XgetDeviceUSBUpgradeStatusMessage() const;
    double XgetDeviceUSBUpgradeProgress() const;
    // Reports success; what an abort does to a running transfer is the transfer's own (the
    // upgrade dialog offers it and then waits for the outcome the device reports).
    virtual bool XcancelUSBFirmwareRecovery()               { return true; }
    // Queue command 23 / 24 with the firmware on a worker. False for a null firmware, and (with
    // message 214 in `error`) when no worker takes the command.
    bool XloadFirmwareFile (XKorvelFirmware* firmware, String& error);
    bool XloadUSBFirmwareFile (XKorvelFirmware* firmware, String& error);

    //==============================================================================
    // Network tests (XCabrelonDeviceProxyTests.cpp).
    // The unit's UDP test reply (the manager calls it on a receiving thread).
    void XhandleUDPTestResultMessage();
    // The 13 round-trip buckets of the loop test; `sent` and `lost` receive the two counters.
    std::array<int, 13> XgetUDPLoopTestStatistic (int& sent, int& lost) const;
    KorvelNetworkTestStatus XgetDeviceTCPTestStatus() const;
    KorvelNetworkTestStatus XgetDeviceUDPTestStatus() const;
    // The message IDs of the two states (C_testStatusMessageID).
    int XgetDeviceTCPTestStatusMessage() const;
    int XgetDeviceUDPTestStatusMessage() const;

    // Starts the loop test on the named interface: the first send's result. Stops it: loop off,
    // UDP status 0. The commands send action 7 after each.
    bool xstartUDPLoopTest (const String& interfaceName);
    void xstopUDPLoopTest();
    // The UDP test's part of a network tick.
    void xtickUDPTest();
    // One UDP test packet, sent by `send` (true when it left): marked outstanding and counted
    // before it leaves, so that an answer which overtakes the end of the send finds it; such an
    // answer is held until the send returns, and filed only when the packet left. The mark and
    // the count are taken back when it could not be sent, as far as they are still its own. A
    // loop test's packet (`ofLoop`: the sends on an interface) leaves only when nothing came
    // since the loop decided to send it (a stop, a start, another packet): else it is neither
    // marked nor sent, and the result is false. The Taldor proxies send theirs through their
    // own service.
    bool xsendUDPTestPacket (const std::function<bool()>& send, bool ofLoop = false);
    // The USB transfer step of a USB upgrade.
    bool xprocessCabrelonUSBFirmwareUpgrade (const String& serialPort, unsigned char* image, uint32 size,
                                             uint16 firstInfo, uint16 secondInfo, uint8 thirdInfo, uint8 fourthInfo);

    //==============================================================================
    static constexpr int C_udpBucketCount = 13;
    // Round-trip limit of each loop-test bucket, in milliseconds.
    static constexpr int C_udpResponseTime[C_udpBucketCount] = { 1, 2, 3, 5, 10, 20, 30, 50, 100, 500, 1000, 2000, 3000 };
    // The message of each test status: ready, in progress, passed, failed.
    static constexpr int C_testStatusMessageID[4] = { 56, 60, 57, 58 };
    static constexpr int C_firmwareLoadErrorMessageID = 214;
    static constexpr int C_androidFirmwareTypeCode = 3;
    static constexpr int C_usbFirmwareTypeCode = 1;

    static XCabrelonDeviceProxySettings C_settings;

protected:
    // The current record when it is a Cabrelon record (a snapshot), else null.
    std::shared_ptr<XCabrelonDeviceID> xgetCabrelonRecord() const;

    // Test state. tcpTestStatus is atomic; the UDP fields are guarded by udpTestLock.
    std::atomic<int> tcpTestStatus { KorvelNetworkTestReady };
    CriticalSection udpTestLock;
    int udpTestStatus = KorvelNetworkTestReady;
    int udpTestTicks = -1;
    String udpTestInterface;
    bool udpLoopTestRunning = false;
    int64 udpTestSendTime = 0;
    int udpPacketsSent = 0;
    int udpRepliesReceived = 0;
    int udpPacketsLost = 0;
    std::array<int, C_udpBucketCount> udpResponseBuckets {};
    int udpTestMark = 0;            // counts the packets marked outstanding, the loop starts and stops
    int udpTestCountRound = 0;      // counts the loop starts, which set the counters afresh
    int udpLoopSendMark = -1;       // the mark at which the loop last decided to send a packet
    int udpTestSendingMark = 0;     // the mark of the packet whose send has not returned yet
    int64 udpTestHeldAnswer = -1;   // when an answer came while that packet was in its send

private:
    // Both under udpTestLock. A new mark (a packet, a loop start or stop): an answer held for
    // the one before is dropped.
    int xnextUDPTestMark();
    // Files the answer to the outstanding packet, which came at `answeredAt`.
    void xfileUDPTestAnswer (int64 answeredAt);

protected:
    // USB upgrade state; the two texts are guarded by usbLock.
    mutable CriticalSection usbLock;
    String usbUpgradeStatusText;
    double usbUpgradeProgress = 0.0;
    std::atomic<bool> usbUpgradeInProgress { false };

private:
    template <typename Answer, typename Read>
    Answer xfromDefinition (Answer none, Read&& read) const;

    mutable CriticalSection definitionLock;                 // guards deviceDefinition
    XTaldorDeviceDefinition::Ptr deviceDefinition;
    mutable CriticalSection versionTextLock;                // guards fullVersionText
    mutable String fullVersionText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonDeviceProxy)
};
