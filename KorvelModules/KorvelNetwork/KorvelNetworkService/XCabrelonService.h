#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"
#include "KorvelUtility/XCallsInProgress.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonCPUMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDeviceInfoMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonLoadMessage.h"
#include "KorvelID/KorvelDeviceIDTypes.h"

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <unordered_set>

class XDeviceID;
class XDSPKorvelParameterID;
class XCabrelonDSPMultiWriteMessage;
class XDSPParameterID;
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

// The step of a received load that a request code stands for.
enum XCabrelonBulkLoadAction : int
{
    XCabrelonBulkLoadBegin = 0,
    XCabrelonBulkLoadData = 1,
    XCabrelonBulkLoadEnd = 2
};

// The direction of a segmented transfer.
enum XCabrelonCommandSequenceType : int
{
    XCabrelonSequenceRead = 0,   // an image from the device into a buffer
    XCabrelonSequenceLoad = 1    // an image from a buffer into the device
};

// What the reply of a request says (XCabrelonService::XjudgeReply).
enum KorvelCabrelonReplyVerdict : int
{
    KorvelCabrelonReplyDone,     // result 0, a whole frame of the reply's kind
    KorvelCabrelonReplyBusy,     // result 20: the request may be sent once more
    KorvelCabrelonReplyRefused   // a short, cut, corrupt or wrong-sized frame, or another result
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
    int listenerRemoveWaitMs = 10000;         // a listener's removal waits this long for its call in progress
    int busyResendDelayMs = 2000;             // before the one resend of a request the device was busy for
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

    // A removal also waits, up to C_settings.listenerRemoveWaitMs, for a call of the listener in
    // progress on another thread, so that its owner may delete it once this returns true. False
    // (logged) when the call outlasted the wait: the listener is never called again, but must
    // be kept alive.
    void XaddDeviceServiceListener (XCabrelonDeviceServiceListener* listener);
    bool XremoveDeviceServiceListener (XCabrelonDeviceServiceListener* listener);
    void XaddDSPServiceListener (XCabrelonDSPServiceListener* listener);
    bool XremoveDSPServiceListener (XCabrelonDSPServiceListener* listener);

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
    // Addresses of unconfirmed devices the service keeps at most; past it the oldest of them is
    // forgotten. Confirmed devices (see xsetDeviceConfirmed) are never forgotten to make room.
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
    // Asks the DSP listeners whether they want the device's values and, when one does, hands
    // them each entry the frame holds, in order; the address is left holding the last entry read.
    // True when a listener was interested.
    bool xdeliverMultiDSPValues (unsigned long long deviceID, const XCabrelonDSPMultiWriteMessage& message,
                                 XDSPKorvelParameterID& address);
    // Hands the DSP listeners each entry the frame holds, in order, without asking their interest.
    void xdeliverDSPEntries (unsigned long long deviceID, const XCabrelonDSPMultiWriteMessage& message,
                             XDSPKorvelParameterID& address);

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
    // A confirmed device is one this program keeps a proxy and record of (the Cabrelon device
    // proxy manager marks it when it files the proxy and withdraws the mark when the proxy
    // goes). Its address is never forgotten to make room, so that a flood of made-up devices
    // cannot push it out and let another host take its ID. The mark holds whether or not the
    // address is known yet, and stays when the address is forgotten. Takes only the lock of the
    // device addresses, which calls nothing: callers may hold locks of their own.
    void xsetDeviceConfirmed (unsigned long long deviceID, bool confirmed);
    bool xisDeviceConfirmed (unsigned long long deviceID) const;

    // Counted references to the clients the service holds now (null when it holds none).
    std::shared_ptr<XTCPClient> xgetTCPClient() const;
    std::shared_ptr<XUDPClient> xgetUDPClient() const;
    // The port of a UDP server that is open now, in order 10002, 10006, 10003 (0 when absent).
    int xgetOpenUDPServerPort (int index) const;
    bool xisTCPServerOpen() const;

    //==============================================================================
    // Request engine (public for the commands and the tests). A request goes to the device's TCP
    // port over the pooled client; its reply is read by its own length field, so a reply never
    // waits for bytes that are not coming, and judged by XjudgeReply. A busy device gets the same
    // bytes once more after the busy delay; a second busy reply fails after another delay.
    bool xtcpSendCommandAndGetReply (XDeviceID* device, XCabrelonMessage* request, XCabrelonMessage* reply);
    // The same for a request in an extended frame; the reply is an ordinary frame.
    bool xtcpSendExtendedMessageCommandAndGetReply (XDeviceID* device, XCabrelonMessage* request, XCabrelonMessage* reply);
    // The same with a plain CPU command reply, of which only the result counts.
    bool xtcpSendCommand (XDeviceID* device, XCabrelonMessage* request);
    bool xtcpSendCommandWithNoReply (XDeviceID* device, XCabrelonMessage* request);

    // A segmented read into buffer or load from it of size bytes (the buffer holds exactly size):
    // begin, one exchange per segment with a progress report to the device listeners (first and
    // last flags, fraction i / (n - 1), 1.0 for a single segment), end. The data message is of
    // the load kind, initialised and loaded with the kind's data code and the preset number. A
    // failure ends the sequence at once, without the end message.
    bool xtcpSendCommandSequenceAndGetReply (XDeviceID* device, XCabrelonCommandSequenceType type,
                                             XCabrelonCPUCommand beginCommand, XCabrelonCPUCommand endCommand,
                                             XCabrelonDataLoadType loadType, unsigned short segmentSize,
                                             XCabrelonCPUDataLoadMessage* dataMessage, unsigned char* buffer,
                                             unsigned int size, bool resizeReply, XLabelTextID progressLabel);
    // The same for a named file, whose begin message carries the path, the size and the hash.
    bool xtcpSendFileLoadCommandSequenceAndGetReply (XDeviceID* device, XCabrelonCommandSequenceType type,
                                                     XCabrelonCPUCommand beginCommand, XCabrelonCPUCommand endCommand,
                                                     String& path, String& hashText, unsigned short segmentSize,
                                                     XCabrelonCPUDataLoadMessage* dataMessage, unsigned char* buffer,
                                                     unsigned int size, XLabelTextID progressLabel);

    // The whole size of the reply frame that the three bytes begin (its length field + 2), or -1
    // when they begin no frame.
    static int64 XgetReplyFrameSize (const unsigned char* header);
    // A reply of count bytes in the reply's buffer: refused unless it is one whole frame by its
    // own length inside the buffer with a valid checksum; a success (result 0) must also have
    // expectedLength (the length of the reply's kind, or of the segment; 0: any). Failures are
    // logged with caller.
    static KorvelCabrelonReplyVerdict XjudgeReply (const XCabrelonMessage& reply, int count, unsigned short expectedLength,
                                                   const char* caller);
    // Copies the data of a judged read reply to its place in buffer (size bytes in segments of
    // segmentSize): only when the reply is segment `segment` and carries exactly its length.
    static bool XcopyReadSegment (XCabrelonCPUDataLoadMessage& reply, unsigned short segment, unsigned char* buffer,
                                  unsigned int size, unsigned short segmentSize);

    static constexpr unsigned char C_busyResultCode = 20;

    //==============================================================================
    // Segmented transfers (the buffer holds exactly size bytes) and whole-file loads (one
    // extended frame, answered with the code + 1).
    bool XreadNetlistFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size);
    bool XreadSchematicFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size);
    bool Xread3rdPartyConfigFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size);
    bool XreadMiniPanelConfigFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size);
    bool XreadCurrentDSPValueFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size);
    bool XreadPresetDataFromDevice (XDeviceID* device, unsigned short preset, unsigned char* buffer, unsigned int size);
    bool XreadFirmwareFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size, unsigned int segmentSize);
    bool XreadZipFirmwareFromDevice (XDeviceID* device, unsigned char* buffer, unsigned int size, unsigned int segmentSize);
    bool XloadNetlistToDevice (XDeviceID* device, unsigned char* data, unsigned int size);
    bool XloadSchematicToDevice (XDeviceID* device, unsigned char* data, unsigned int size);
    bool Xload3rdPartyConfigToDevice (XDeviceID* device, unsigned char* data, unsigned int size);
    bool XloadPresetDataToDevice (XDeviceID* device, unsigned short preset, unsigned char* data, unsigned int size);
    bool XloadMiniPanelConfigToDevice (XDeviceID* device, unsigned char* data, unsigned int size);
    bool XloadFirmwareToDevice (XDeviceID* device, unsigned char* data, unsigned int size, unsigned int segmentSize);
    bool XloadZipFirmwareToDevice (XDeviceID* device, unsigned char* data, unsigned int size, unsigned int segmentSize);
    bool XloadFileToDevice (XDeviceID* device, String& path, String& hash, unsigned char* data, unsigned int size);
    bool XloadPCPanelConfigToDevice (XDeviceID* device, const String& name, const unsigned char* data, unsigned int size);
    bool XloadPCImageFileToDevice (XDeviceID* device, const String& name, const unsigned char* data, unsigned int size);
    bool XloadAndroidFirmwareToDevice (XDeviceID* device, String& name, const unsigned char* data, unsigned int size);

    // One row of the segmented transfers (XCabrelonServiceTransfers.cpp).
    struct XTransferKind;

private:
    // The request engine's steps (XCabrelonServiceRequests.cpp, XCabrelonServiceTransfers.cpp).
    bool xtcpExchange (XDeviceID* device, XCabrelonMessage* request, XCabrelonMessage* reply, bool extended,
                       const char* caller, const char* writeFailure);
    bool xtcpRunSequence (XDeviceID* device, XCabrelonCommandSequenceType type, XCabrelonCPUMessage& begin,
                          XCabrelonCPUCommand beginCommand, XCabrelonCPUCommand endCommand, unsigned short segmentSize,
                          XCabrelonCPUDataLoadMessage* dataMessage, unsigned char* buffer, unsigned int size,
                          bool resizeReply, XLabelTextID progressLabel, const char* caller);
    template <typename DataMessage>
    bool xrunTransfer (XDeviceID* device, const XTransferKind& kind, unsigned short preset, unsigned char* buffer,
                       unsigned int size, unsigned int callerSegmentSize = 0);
    bool xloadWholeFile (XDeviceID* device, XCabrelonCPUCommand code, const String& name, const unsigned char* data,
                         unsigned int size, const char* failure);

    // End of the request engine and the transfers.
    //==============================================================================

public:
    //==============================================================================
    // Device commands (XCabrelonServiceCommands.cpp). Each runs on the caller's thread, blocks
    // until the exchange is done and gives true on success; caller outputs are written only on
    // success.
    // The value read reaches the DSP listeners too.
    bool XsendDSPReadCommand (XDeviceID* device, XDSPKorvelParameterID* address, int* value);
    // Nothing reaches the listeners.
    bool XsendDSPWriteCommand (XDeviceID* device, XDSPKorvelParameterID* address, int value);
    // At most 70 addresses per exchange (entries of other kinds are skipped but count); the
    // values reach the DSP listeners chunk by chunk, also those before a failing chunk. False for
    // an empty list.
    bool XsendDeviceDSPMultiReadRequest (XDeviceID* device, Array<XDSPParameterID*>& addresses);
    // The frame as it would be sent, "%02x " per byte; empty without a device. Nothing is sent.
    void XobtainDSPWriteCommandString (XDeviceID* device, XDSPKorvelParameterID* address, int value, String& text);
    void XobtainDSPReadCommandString (XDeviceID* device, XDSPKorvelParameterID* address, String& text);

    bool XperformTcpTest (XDeviceID* device);
    // The device's answer arrives by UDP; false when the test did not go out.
    bool XperformUdpTest (XDeviceID* device);
    bool XperformUdpTestOnInterface (XDeviceID* device, String& interface);

    bool XsendNetlistInfoRequest (XDeviceID* device, unsigned int* size, String& hash);
    bool XsendSchematicInfoRequest (XDeviceID* device, unsigned int* size, String& hash);
    // Arrays of 70 entries, filled ten presets per exchange up to the first failing one.
    bool XsendPresetInfoRequest (XDeviceID* device, unsigned char* presence, String* texts, String* hashes);
    bool XreadFileInfoFromDevice (XDeviceID* device, String& path, String& hash, unsigned int* size);
    bool XreadDeviceRTClock (XDeviceID* device, String& clock);
    // Four DNS address bytes, the time zone and NTP switch, the six e-mail setting texts.
    bool XreadDevicePirlacInfo (XDeviceID* device, unsigned char* dnsAddress, String& timeZone, bool* ntpEnabled,
                                String& first, String& second, String& third, String& fourth, String& fifth, String& sixth);

    bool XloadNetlistInfoToDevice (XDeviceID* device, unsigned int size, const String& hash);
    bool XloadSchematicInfoToDevice (XDeviceID* device, unsigned int size, const String& hash);
    bool XloadPresetMaskToDevice (XDeviceID* device, unsigned char* mask);   // 70 bytes
    bool XloadRTClockToDevice (XDeviceID* device, String clock);
    bool XloadDNSIPToDevice (XDeviceID* device, const unsigned char* address);
    bool XloadTimeZoneToDevice (XDeviceID* device, String timeZone, bool ntpEnabled);
    bool XloadEmailConfigToDevice (XDeviceID* device, String first, String second, String third, String fourth,
                                   String fifth, String sixth);
    bool XsendDeviceNameChangeRequest (XDeviceID* device, const String& name);
    bool XsendDevicePasswordChangeRequest (XDeviceID* device, const String& password);
    // Addresses are four bytes each, given in the order the frame carries them: address, gateway,
    // mask, then the DHCP switch; for the unit, then for each Dante port.
    bool XsendDeviceEthernetSetupRequest (XDeviceID* device,
                                          const unsigned char* ip, const unsigned char* gateway, const unsigned char* mask,
                                          unsigned char dhcp,
                                          const unsigned char* dante1Ip, const unsigned char* dante1Gateway,
                                          const unsigned char* dante1Mask, unsigned char dante1Dhcp,
                                          const unsigned char* dante2Ip, const unsigned char* dante2Gateway,
                                          const unsigned char* dante2Mask, unsigned char dante2Dhcp);

    // Over TCP and/or UDP; false when a way asked for failed, and with neither (nothing is sent).
    bool XsendRemoteResetRequest (XDeviceID* device, bool overTcp, bool overUdp);
    bool XsendDevicePresetRecallRequest (XDeviceID* device, unsigned short preset);
    bool XsendDeviceNetlistRunRequest (XDeviceID* device);
    bool XsendDeviceSiteManagerClearConfigRequest (XDeviceID* device);
    bool XsendDeviceSiteManagerConfigReloadRequest (XDeviceID* device);
    // Sent without waiting for a reply (the device restarts).
    bool XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device);
    bool XsendDeviceInitializedRequest (XDeviceID* device);
    bool XsendDeviceClearUserDataRequest (XDeviceID* device);
    bool XsendDeviceFrontPanelFlashRequest (XDeviceID* device, bool on);
    bool XsendDeviceMuteRequest (XDeviceID* device, bool mute);
    bool XsendDeviceSetConsoleAppRequest (XDeviceID* device, KorvelConsoleAppFlag application);
    // A CPU frame with the code alone, and one with the code and an action byte.
    bool xtcpSendSimpleCPUCommandMessage (XDeviceID* device, XCabrelonCPUCommand command);
    bool xtcpSendSimpleCPUActionCommandMessage (XDeviceID* device, XCabrelonCPUCommand command, unsigned char action);

    //==============================================================================
    // Answering as a panel (XCabrelonServiceDeviceSide.cpp; public for the tests). The handlers
    // give the result code; a reply, when one is built, goes into the reply block with its length.
    struct XCabrelonPanelReply
    {
        MemoryBlock& reply;
        unsigned int* replyLength;
        unsigned char* frame;       // the request frame
        unsigned int frameSize;
        int connectionID;           // the connection it came on
    };

    unsigned char xhandleTCPCPUMessage (XCabrelonPanelReply& answer);
    unsigned char xhandleTCPDSPMessage (XCabrelonPanelReply& answer);
    unsigned char xhandleTCPMultiDSPMessage (XCabrelonPanelReply& answer);
    unsigned char xhandleTCPPCConfigMessage (XCabrelonPanelReply& answer);
    // One step of a load received in segments; segment is the data frame of a data step (null
    // when the frame could not be read as one).
    unsigned char xhandleBulkDataLoadMessage (XCabrelonBulkLoadType kind, XCabrelonBulkLoadAction action,
                                              XCabrelonCPUDataLoadMessage* segment, int connectionID = -1);
    // Abandons every open received load that has seen no frame for receivedLoadAbandonMs.
    void xabandonIdleReceivedLoads();
    // The temporary file of a load kind in the data folder (invalid without a data folder).
    static File xgetReceivedLoadFile (XCabrelonBulkLoadType kind);

private:
    // The commands' steps: the exchange with the error line logged on any failure (no device, no
    // client, a failed exchange), a plain CPU request, an exchange of a request and a reply kind,
    // and a request that carries a setting.
    bool xtcpExchangeOrLog (XDeviceID* device, XCabrelonMessage& request, XCabrelonMessage& reply, const char* errorLine);
    bool xtcpSendCPURequest (XDeviceID* device, XCabrelonCPUCommand command, unsigned short presetNumber,
                             const char* errorLine);
    template <typename Request, typename Reply, typename Fill, typename Read>
    bool xtcpExchange (XDeviceID* device, XCabrelonCPUCommand command, const char* errorLine, Fill&& fill, Read&& read);
    template <typename Request, typename Fill>
    bool xtcpSendSetting (XDeviceID* device, XCabrelonCPUCommand command, const char* errorLine, Fill&& fill);
    // Logs the line; false.
    static bool xrefuse (const char* errorLine);
    bool xperformUdpTest (XDeviceID* device, bool oneInterface, String& interface);

    // The panel side's steps.
    bool xbuildPanelReply (XCabrelonPanelReply& answer, XCabrelonMessage& message, unsigned char resultCode,
                           const std::function<void (XCabrelonMessage&)>& fill);
    bool xbuildPanelCPUReply (XCabrelonPanelReply& answer, unsigned short command, unsigned short presetNumber,
                              unsigned short payloadNumber, unsigned char resultCode);
    unsigned char xrefuseMalformedRequest (unsigned short command);
    // Applies a received device name to the own identity on the message thread and saves it.
    void xhandOverDeviceName (const String& name);
    unsigned char xstorePanelFile (const char* targetName, const char* removeErrorLine, bool firmware,
                                   XCabrelonPanelReply& answer);
    // With receivedLoadLock held.
    void xabandonReceivedLoad (XCabrelonBulkLoadType kind, bool removeFile);
    // With receivedLoadLock held: ends, with their files, the open loads begun on a connection
    // that has closed (a load has one sender, which cannot go on once its connection is gone).
    void xendLoadsOfClosedConnection (int connectionID);
    // With receivedLoadLock held: whether the connection of this ID has closed. An ID of no
    // connection of the TCP server (a handler called without one) never counts as closed.
    bool xhasConnectionClosed (int connectionID);
    // Forgets the connections of a TCP server that has stopped, ending their loads.
    void xforgetPanelConnections();

    // End of the device commands and the panel side.
    //==============================================================================

private:
    XCabrelonService();

    void xopenServers (Array<int>* failedPorts, bool& result);
    // With knownDeviceLock held: the oldest unconfirmed addresses go until the bound is kept.
    void xforgetOldestUnconfirmedDevices();
    void xcloseServers();
    // Stamps the frame and gives its bytes; false when there is nothing to send.
    static bool xframeBytes (XCabrelonMessage* message, unsigned char*& bytes, unsigned int& length);

    // One received load of a kind: its temporary file and the segment expected next.
    struct XReceivedLoad
    {
        bool inProgress = false;
        std::unique_ptr<FileOutputStream> stream;
        unsigned int expectedSegment = 0;   // past 65535 no segment number matches
        int64 receivedBytes = 0;
        uint32 lastFrameTime = 0;
        int senderConnection = -1;   // the connection the begin came on

        // A load is its sender's: another connection's data segments and end find none of theirs.
        bool XisOpenFor (int connection) const noexcept   { return inProgress && senderConnection == connection; }
    };

    // Own identity and state.
    std::atomic<XDeviceID*> systemDevice { nullptr };
    std::atomic<bool> heartbeatOn { false };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> tcpServerWanted { false };
    std::atomic<bool> announce { false };
    // Changes at every start and stop: work queued for the message thread applies to the
    // identity only while it is the one of the start it was queued in.
    std::atomic<uint32> identityGeneration { 0 };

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

    // The calls into the service from its servers' threads: a stop of the servers waits for none
    // them, so the service is deleted at its end only once none runs (xend). Each is counted as
    // the server's list chooses the service, before it can reach it.
    XCallsInProgress callsIn;

    // The program's end of the service: out of its servers' lists, then deleted once no call
    // into it that they began runs, within C_settings.serverStopWaitMs; else kept, logged.
    static void xend (XCabrelonService* service);
    // Out of those lists, waiting for no call.
    void xleaveLists();

    // The devices whose DSP broadcasts pass the filter.
    mutable CriticalSection interestLock;
    std::unordered_set<unsigned long long> interestedDevices;

    // The addresses of devices whose device information was taken; the unconfirmed ones, oldest
    // first, in the order; the confirmed devices, known or not (as many as the proxies).
    mutable CriticalSection knownDeviceLock;
    std::map<unsigned long long, String> knownDeviceAddresses;
    std::deque<unsigned long long> knownDeviceOrder;
    std::unordered_set<unsigned long long> confirmedDevices;

    // This program's own messages, built at each start.
    CriticalSection messageLock;
    XCabrelonCPUCommandMessage heartbeatMessage;
    XCabrelonCPUDeviceInfoMessage deviceInfoMessage;
    std::atomic<int> lastStatusWord { 0 };

    // Loads received as a panel, one slot per XCabrelonBulkLoadType.
    CriticalSection receivedLoadLock;
    std::array<XReceivedLoad, XCabrelonBulkLoadTypeCount> receivedLoads;
    // The TCP server's open connections by the IDs given them here, under receivedLoadLock; a
    // processor leaves before its server retires it.
    std::map<int, XTCPProcessor*> panelConnections;
    int lastPanelConnectionID = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonService)
};
