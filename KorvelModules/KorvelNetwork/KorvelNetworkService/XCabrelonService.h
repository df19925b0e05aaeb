#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonCPUMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDeviceInfoMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonMessage.h"

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <unordered_set>

class XDeviceID;
class XDSPKorvelParameterID;
class XTCPClient;
class XUDPClient;
class XUDPCabrelonServer;

// The kinds of load that a Cabrelon panel receives in segments; each has its own slot.
enum XCabrelonBulkLoadType : int
{
    XCabrelonBulkLoadNetlist = 0,
    XCabrelonBulkLoadSchematic = 1,
    XCabrelonBulkLoadFirmware = 2,
    XCabrelonBulkLoadPreset = 3,
    XCabrelonBulkLoadFile = 4,
    XCabrelonBulkLoadMiniPanel = 5,
    XCabrelonBulkLoadTypeCount = 6
};

// The ports, times and bounds of the Cabrelon service. Read when the service starts its servers,
// its clients and its thread; tests change them before that to run on short times.
struct XCabrelonServiceSettings
{
    int tcpPort = 10001;                      // requests to this program as a panel, and the devices' request port
    int udpPort = 10002;                      // heartbeats, device information, notifications; the devices' UDP port
    int dspBroadcastPort = 10006;             // DSP value broadcasts, filtered by the interested set
    int udpSecondPort = 10003;                // further device datagrams
    int heartbeatIntervalMs = 1000;           // one pass of the service thread
    int serverStopWaitMs = 120000;            // wait for a server's thread when it stops
    int busyResendDelayMs = 2000;             // before the one resend of a request the device was busy for
    int replyWaitMs = 55000;                  // the TCP client's wait for the rest of a reply
    int64 maxReceivedLoadBytes = 256 * 1024 * 1024;  // bytes of one load received as a panel
    int receivedLoadAbandonMs = 60000;        // an open received load without a frame this long is abandoned
    XTCPServerSettings tcpServer;             // the TCP server
    XUDPServerSettings udpServer;             // the three UDP servers
    XTCPClientSettings tcpClient;             // requests to the devices
    XUDPClientSettings udpClient;             // datagrams to the devices and broadcasts
};

// Device events. Called on the thread that received the message or ran the command, possibly on
// several threads at once; never while the service holds one of its locks.
class XCabrelonDeviceServiceListener
{
public:
    virtual ~XCabrelonDeviceServiceListener() = default;

    // The payload number of a heartbeat: the sender's status word.
    virtual void XDeviceHeartBeatReceived (unsigned long long deviceID, unsigned short status) = 0;
    // One step of a segmented transfer.
    virtual void XDeviceLocalProgressUpdate (unsigned long long deviceID, bool first, bool last, const String& text,
                                             double fraction) = 0;
    // The record is valid during the call only; online is always true.
    virtual void XDeviceInfoReceived (unsigned long long deviceID, XDeviceID* record, bool online) = 0;
    virtual void XDevicePresetRecalled (unsigned long long deviceID) = 0;
    virtual void XDeviceNetlistRenewed (unsigned long long deviceID) = 0;
    // A panel configuration or a panel image was received.
    virtual void XConfigReLoadReceived() = 0;
    // A firmware package was received.
    virtual void XAndroidFirmwareLoadReceived() = 0;
    virtual void XDeviceFlashActionReceived (bool on) = 0;
    // A device answered this program's UDP test.
    virtual void XDeviceUDPTestResultReceived (unsigned long long deviceID) = 0;
};

// DSP values of the devices.
class XCabrelonDSPServiceListener
{
public:
    virtual ~XCabrelonDSPServiceListener() = default;

    // The parameter address is valid during the call only.
    virtual void XDSPCabrelonDataUpdated (unsigned long long deviceID, XDSPKorvelParameterID* parameter, int value) = 0;
    // Sets interested to true when the listener wants the device's values (false on entry).
    virtual void XDSPQueryInterestedInDevice (unsigned long long deviceID, bool& interested) = 0;
};

//==============================================================================
// The one process-wide object through which this program speaks the Cabrelon protocol: it owns
// the family's TCP and UDP servers and clients, sends the discovery request, announces this
// program by heartbeat and device information when started as a device, turns the devices'
// datagrams into listener calls, runs the device commands and transfers and answers requests as
// a Cabrelon panel.
//
// Locks: the listener lists guard themselves and are called on a snapshot; the servers are
// swapped under serverLock and the clients under clientLock (users take a counted reference to a
// client); this program's own messages are stamped and sent under messageLock; the interested set
// under interestLock; the record of device addresses under knownDeviceLock; one start, stop,
// suspend or resume runs at a time under lifecycleLock. No listener is called while the service
// holds one of its locks.
class XCabrelonService : public Thread,
                         public XServerListener,
                         public XMessageFilterListener
{
public:
    ~XCabrelonService() override;

    static XCabrelonService* XgetInstance();

    //==============================================================================
    // Lifecycle.
    // True when every server opened; the port of each server that did not open is appended to
    // failedPorts (cleared first). Does not start the service's thread.
    bool XstartService (XDeviceID* systemDevice, bool tcpServer, bool announce, Array<int>& failedPorts);
    bool XstopService();
    bool XstartClient();
    bool XstopClient();
    bool XsuspendService();
    bool XresumeServie();

    void XaddDeviceServiceListener (XCabrelonDeviceServiceListener* listener);
    void XremoveDeviceServiceListener (XCabrelonDeviceServiceListener* listener);
    void XaddDSPServiceListener (XCabrelonDSPServiceListener* listener);
    void XremoveDSPServiceListener (XCabrelonDSPServiceListener* listener);

    void XaddInterestedDSPBroadcastDeviceID (long long deviceID);
    void XremoveInterestedDSPBroadcastDeviceID (long long deviceID);
    bool XisInterestedDSPBroadcastDeviceID (long long deviceID) const;

    // The discovery request: a broadcast of command 14; false when no datagram went out.
    bool XsendDeviceInfoRequest();
    // Answers a device's UDP test (code 0x8037), to the device or, without one, to 255.255.255.255.
    // False without a UDP client or when no datagram went out.
    bool XsendDeviceUDPTestResponse (XDeviceID* device);

    bool XisHeartBeatOn() const          { return heartbeatOn; }
    bool XisStopRequested() const        { return stopRequested; }
    bool XisTCPServerWanted() const      { return tcpServerWanted; }
    bool XisAnnouncing() const           { return announce; }
    XDeviceID* XgetSystemDevice() const  { return systemDevice; }

    //==============================================================================
    // The servers' listener and the filter of the DSP broadcast port.
    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int localPort) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int localPort) override;
    // Requests to this program as a panel.
    void XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                             MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override;
    // A datagram without its source: taken as from an unknown address (see xcheckSender).
    void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;
    void XudpMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                 unsigned char* result) override;
    void XcheckMessageFilter (XNetworkProtocol protocol, void* data, unsigned int length, bool* drop) override;

    void run() override;

    static XCabrelonServiceSettings C_settings;
    static const unsigned char C_broadcastDestMac[6];
    static const char* const C_receivingBulkLoadFileName[XCabrelonBulkLoadTypeCount];
    // Device addresses the service keeps at most; past it the oldest is forgotten.
    static constexpr int C_maxKnownDevices = 1024;

    //==============================================================================
    // UDP sends (public for the commands and the tests). Each gives true when a datagram went out.
    // One datagram to the device, or a broadcast without one.
    bool xudpSendCommand (XDeviceID* device, XCabrelonMessage* message);
    // Without a device a broadcast through the default route and then one through each listed
    // interface (or a second through the default route); with a device one through each listed
    // interface (or one through the default route).
    bool xudpSendCommandToAllInterfaces (XDeviceID* device, XCabrelonMessage* message);
    // One datagram through the named interface when the settings list it, else the default route.
    bool xudpSendCommandToSpecificInterfaces (XDeviceID* device, String& interface, XCabrelonMessage* message);

    // Addresses a frame for the device (its MAC, or the broadcast MAC without one; this program's
    // MAC as source), writes the port type and brings length and checksum up to date. False when
    // the frame holds no length (nothing to send).
    bool xaddressMessage (XDeviceID* device, XCabrelonMessage* message, XCabrelonPortType portType);

    // Own announcements; each false when no datagram went out.
    bool xsendSystemHeartBeat();
    bool xsendSystemDeviceInfo();

    //==============================================================================
    // UDP receive (public for the tests). Each gives the result code handed back to the server.
    unsigned char xhandleUDPMessage (const unsigned char* frame, unsigned int length, const XDatagramSource& source);
    unsigned char xhandleUDPCPUMessage (const unsigned char* frame, unsigned int length, const XDatagramSource& source);
    unsigned char xhandleUDPDSPMessage (const unsigned char* frame, unsigned int length);
    unsigned char xhandleUDPMultiDSPMessage (const unsigned char* frame, unsigned int length);

    // Sender checks: a frame of a known device is taken only from that device's address; a
    // device-information frame of a device not yet known only when the source equals the address
    // in its own block, which then makes the device known.
    bool xcheckSender (unsigned long long deviceID, const XDatagramSource& source) const;
    bool xcheckDeviceInfoSender (unsigned long long deviceID, const XDatagramSource& source, const XDeviceID& record);
    void xrememberDeviceAddress (unsigned long long deviceID, const String& address);
    // Forgets a device's address, e.g. when it is given a new one; its next device information
    // from the new address makes it known again.
    void xforgetDeviceAddress (unsigned long long deviceID);
    String xgetKnownDeviceAddress (unsigned long long deviceID) const;
    int xgetKnownDeviceCount() const;

    // Counted references to the clients the service holds now (null when it holds none).
    std::shared_ptr<XTCPClient> xgetTCPClient() const;
    std::shared_ptr<XUDPClient> xgetUDPClient() const;
    // The port of a UDP server that is open now, in order 10002, 10006, 10003 (0 when absent).
    int xgetOpenUDPServerPort (int index) const;
    bool xisTCPServerOpen() const;

private:
    XCabrelonService();

    void xopenServers (Array<int>* failedPorts, bool& result);
    void xcloseServers();
    // Stamps the frame and gives its bytes; false when there is nothing to send.
    static bool xframeBytes (XCabrelonMessage* message, unsigned char*& bytes, unsigned int& length);

    // One received load of a kind: its temporary file and the segment expected next.
    struct XReceivedLoad
    {
        bool inProgress = false;
        std::unique_ptr<FileOutputStream> stream;
        unsigned short expectedSegment = 0;
        int64 receivedBytes = 0;
        uint32 lastFrameTime = 0;
    };

    // Own identity and state.
    std::atomic<XDeviceID*> systemDevice { nullptr };
    std::atomic<bool> heartbeatOn { false };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> tcpServerWanted { false };
    std::atomic<bool> announce { false };

    // Servers and clients.
    CriticalSection lifecycleLock;
    mutable CriticalSection serverLock;
    std::unique_ptr<XTCPServer> tcpServer;
    std::array<std::unique_ptr<XUDPCabrelonServer>, 3> udpServers;   // 10002, 10006, 10003
    mutable CriticalSection clientLock;
    std::shared_ptr<XTCPClient> tcpClient;
    std::shared_ptr<XUDPClient> udpClient;

    // Listeners (not owned).
    XNetworkListenerList<XCabrelonDeviceServiceListener> deviceServiceListeners;
    XNetworkListenerList<XCabrelonDSPServiceListener> dspServiceListeners;

    // The devices whose DSP broadcasts pass the filter.
    mutable CriticalSection interestLock;
    std::unordered_set<unsigned long long> interestedDevices;

    // The addresses of devices whose device information was taken, oldest first in the order.
    mutable CriticalSection knownDeviceLock;
    std::map<unsigned long long, String> knownDeviceAddresses;
    std::deque<unsigned long long> knownDeviceOrder;

    // This program's own messages, built at each start.
    CriticalSection messageLock;
    XCabrelonCPUCommandMessage heartbeatMessage;
    XCabrelonCPUDeviceInfoMessage deviceInfoMessage;
    std::atomic<int> lastStatusWord { 0 };

    // Loads received as a panel, one slot per XCabrelonBulkLoadType.
    CriticalSection receivedLoadLock;
    std::array<XReceivedLoad, XCabrelonBulkLoadTypeCount> receivedLoads;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonService)
};
