#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPServer.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTaldorProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPClientConnection.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPServer.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorServiceListeners.h"
#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"
#include "KorvelID/XUniqueBitID.h"
#include "KorvelID/KorvelDeviceIDTypes.h"
#include "KorvelID/XTaldorFirmware.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include "KorvelUtility/XCallsInProgress.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class XDeviceID;
class XDSPParameterID;
class XTaldorDeviceID;
class XTCPTaldorClient;
class XTCPTaldorProcessor;
class XTCPTaldorGroupMessageProcessor;
class XUDPTaldorServer;
class XUDPClient;

// The ports, times and bounds of the Taldor service. Read when the service starts its servers,
// its clients and its thread; tests change them before that to run on free ports and short
// times.
struct XTaldorServiceSettings
{
    int controlPort = 19150;                  // requests to this program, and the devices' control port
    int updatePort = 19151;                   // update connections of peers to this program
    int groupPort = 19152;                    // group messages
    int discoveryPort = 19153;                // UDP heartbeats and device commands
    int heartbeatIntervalMs = 1000;           // one pass of the service thread
    int serverStopWaitMs = 120000;            // wait for a server's thread when it stops
    int listenerRemoveWaitMs = 10000;         // a listener's removal waits this long for its call in progress
    int groupThreadStopWaitMs = 120000;       // wait for a group-message thread when the service stops
    int resetDelayMs = 5000;                  // between the "Ok" to a reset request and the reset
    uint32 deviceInfoReplyBlockSize = 1024;   // first size of the reply block of a "DevInfo" request
    int maxAcceptedUpdateConnections = 64;    // peers' update connections registered at once
    int maxGroupMembers = 1024;               // members of one "ProjectGroup" list
    int64 maxUploadFileBytes = 64 * 1024 * 1024;  // bytes of one file uploaded to this program
    int64 maxDownloadBytes = 256 * 1024 * 1024;   // bytes of one file or image read from a device
    XTCPServerSettings tcpServer;             // the three TCP servers
    XUDPServerSettings udpServer;             // the UDP server
    XTCPTaldorClientSettings controlClient;   // requests to the devices' control ports
    XTCPTaldorClientSettings updateClient;    // the update connections to the devices
    XTCPTaldorClientSettings groupClient;     // group messages
    XUDPClientSettings udpClient;             // heartbeats and UDP commands
};

class XTaldorControlCommandListener;

// The thread that resets this program a moment after a reset request over TCP was answered, so
// that the "Ok" reaches the requester first. It runs once at most.
class XTaldorResetProcessor : public Thread
{
public:
    XTaldorResetProcessor();
    ~XTaldorResetProcessor() override;

    // The listeners to call (not owned; null for none) and the delay before the call.
    void XsetListener (XNetworkListenerList<XTaldorControlCommandListener>* listeners);
    void XsetDelay (int milliseconds);

    void run() override;

private:
    std::atomic<XNetworkListenerList<XTaldorControlCommandListener>*> listeners { nullptr };
    std::atomic<int> delayMs { 5000 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorResetProcessor)
};

//==============================================================================
// The one process-wide object through which this program speaks the Taldor protocol: it owns
// the family's servers and clients, announces this program by a heartbeat every second,
// discovers devices from their heartbeats and device-information replies, keeps an update
// connection to each device it talks to, answers the requests sent to this program as a device
// and keeps the list of group devices.
//
// Locks: the listener lists guard themselves and are called on a snapshot; the messages that
// describe this program are built into new objects and swapped under messageLock, and readers
// take a counted reference; the clients and servers are swapped under clientLock and
// serverLock, and users take a counted reference to a client; the accepted update connections
// and their ID registry are guarded by updateConnectionLock; the group maps by groupLock and
// the group threads by groupThreadLock (groupLock may be held when groupThreadLock is taken,
// never the other way round). No listener is called while the service holds one of its locks.
class XTaldorService : public Thread,
                      public XServerListener,
                      public XTaldorProtocolListener,
                      public XMessageFilterListener
{
public:
    ~XTaldorService() override;

    static XTaldorService* XgetInstance();

    //==============================================================================
    // Lifecycle, heartbeat and listeners.
    // True when every server opened; the port of each server that did not open is appended to
    // failedPorts (cleared first).
    bool XstartService (XDeviceID* ownIdentity, bool serversEnabled, bool requestDeviceInfo, bool heartbeatsEnabled,
                        bool interestedDevicesOnly, Array<int>& failedPorts);
    bool XstopService();
    bool XstartClient();
    bool XstopClient();
    bool XsuspendService();
    bool XresumeServie();

    void XSuspendHeartBeat();
    void XResumeHeartBeat();
    // Sends one heartbeat now, whether the heartbeat runs or not; false when no datagram went out.
    bool XforceBraodcastDeviceHeartbeatAndStatusFlag();
    // Rebuilds the own device-information message from the own identity.
    void XupdateSystemDeviceInfoMessage();

    // A removal also waits, up to C_settings.listenerRemoveWaitMs, for a call of the listener in
    // progress on another thread, so that its owner may delete it once this returns true. False
    // (logged) when the call outlasted the wait: the listener is never called again, but must
    // be kept alive.
    void XaddDeviceServiceListener (XTaldorDeviceServiceListener* listener);
    bool XremoveDeviceServiceListener (XTaldorDeviceServiceListener* listener);
    void XaddDSPServiceListener (XTaldorDSPServiceListener* listener);
    bool XremoveDSPServiceListener (XTaldorDSPServiceListener* listener);
    void XaddControlCommandListener (XTaldorControlCommandListener* listener);
    bool XremoveControlCommandListener (XTaldorControlCommandListener* listener);

    void XaddInterestedDeviceList (const Array<unsigned long long>& deviceIDs);
    void XclearInterestedDevicesList();
    void XconstructNewProxyObjectMode (bool on)     { constructNewProxyMode = on; }
    bool XgetConstructNewProxyObjectMode() const    { return constructNewProxyMode; }

    //==============================================================================
    // Discovery and device information.
    // True when the device answered with a valid reply of the device the record names; only
    // then does the record take the reply's values.
    bool XsendDeviceInfoRequest (XDeviceID* record);
    bool XsendWanDeviceInfoQueryRequest (unsigned long long deviceID, const String& ipAddress, uint32 port,
                                         XTaldorDeviceID* record);

    //==============================================================================
    // Update connections.
    bool XreconnectRemoteDeviceUpdateConnection (XDeviceID* record);
    bool XdisconnectRemoteDevice (XDeviceID* record, bool releaseControlConnection, bool releaseUpdateConnection);
    // Pushes a message to a peer's update connection to this program; false when the
    // connection is not registered or the write failed.
    bool XsendDSPTCPUpdateMessage (int connectionID, const XTaldorMessage& message);
    int XgetAcceptedUpdateConnectionCount() const;

    //==============================================================================
    // DSP and control-logic values and subscriptions (all true on success). A target is a
    // parameter's text address ("/DSP/", "/D_B/" or "/CTL/"...), its key the target's 64-bit hash.
    // The writes: "Set" target:value (numeric) or "SetStr" (text), the device's "Ok" awaited.
    bool XsendDSPWrite (XDeviceID* device, const String& target, int value);
    bool XsendCTLWrite (XDeviceID* device, const String& target, const String& value);
    // One "Get" ("GetStr") of the target; the value of the reply's first segment, when that
    // segment names the parameter of the key. The value is left as it was on false.
    bool XsendDSPRead (XDeviceID* device, const String& target, int64 key, int& value);
    bool XsendCTLRead (XDeviceID* device, const String& target, int64 key, String& value);
    // Every value of the Taldor addresses among the parameters goes to the DSP-service
    // listeners. DSP: "Get" messages of 20 entries each, 20 ms after each reply; control logic:
    // "GetStr" messages of at most 255 segments. The first failed exchange ends the refresh.
    bool XsendDeviceDSPMultipleRead (XDeviceID* device, const Array<XDSPParameterID*>& parameters);
    bool XsendDeviceCTLMultipleRead (XDeviceID* device, const Array<XDSPParameterID*>& parameters);
    // The text of the "Set" or "Get" message as it would be sent, without ESC and CR; nothing
    // is sent (the device is not used).
    void XobtainDSPWriteCommandString (XDeviceID* device, const String& target, int value, String& text);
    void XobtainDSPReadCommandString (XDeviceID* device, const String& target, String& text);
    // "Subscribe" ("Unsubscribe") of the targets on the device's update connection, in messages
    // of at most 255 segments; true when every message was written. A subscription opens the
    // connection when there is none; an unsubscription never does: without a connection there
    // is nothing to withdraw (true, logged at debug level).
    bool XsendDSPSubscriptionMessage (XDeviceID* device, const StringArray& targets);
    bool XsendDSPUnsubscriptionMessage (XDeviceID* device, const StringArray& targets);
    // Writes the message on the device's update connection (opened first when needed); no reply.
    bool xtcpSendUpdateAysncCommand (XDeviceID* device, const XTaldorMessage& message);
    bool xsendSubscriptions (XDeviceID* device, KorvelTaldorCommandID command, const StringArray& targets,
                             const char* operation);
    // The messages on the device's update connection only when it exists (true without one).
    bool xwithdrawOnUpdateConnection (XDeviceID* device, const std::vector<std::unique_ptr<XTaldorMessage>>& messages,
                                      const char* operation);
    // Reads a reply to a value read ("Ok" of the kind): each segment's key and value text in
    // order, at most maxSegments of them. False when the frame or a segment is malformed; the
    // segments before a malformed one have been given.
    static bool xreadValueReply (KorvelTaldorMessageType kind, const unsigned char* frame, uint32 length, int maxSegments,
                                 const std::function<void (int64 key, const String& value)>& onValue);
    // A numeric value text as a 32-bit number: an optional sign and the decimal digits that
    // follow it, held at the 32-bit bounds; 0 without a digit.
    static int xparseDSPValue (const String& text);
    // One value read: the request of the command with the target, the reply's value when its
    // first segment has the key. Logs under the operation's name.
    bool xreadOneValue (XDeviceID* device, KorvelTaldorCommandID command, const String& target, int64 key,
                        const char* operation, String& value);
    // Every value of a read's reply to the DSP-service listeners; false when it was malformed.
    bool xreportReadValues (unsigned long long deviceID, KorvelTaldorMessageType kind, const MemoryBlock& reply,
                            uint32 replyLength);
    // End of the values and subscriptions.
    //==============================================================================

    // Frames that arrive on the update client's connections (pushed values). The control
    // client's keep-alive replies come through controlClientListener.
    void XtaldorMessageHandler (uint64 deviceID, const String& ipAddress, int port, MemoryBlock& frame,
                                uint32 length) override;

    //==============================================================================
    // The servers' listener.
    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int localPort) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int localPort) override;
    // The device side: requests to this program on the TCP ports, datagrams on the UDP port.
    void XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                             MemoryBlock& reply, unsigned int* replyLength, unsigned char* result) override;
    void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char* result) override;
    void XudpMessageFromHandler (MemoryBlock& datagram, unsigned int length, const XDatagramSource& source,
                                 unsigned char* result) override;
    // Does nothing: the service registers no message filter.
    void XcheckMessageFilter (XNetworkProtocol protocol, void* data, unsigned int length, bool* drop) override;

    //==============================================================================
    // Group devices.
    bool XcreateGroupDeviceList (const unsigned long long* deviceIDs, uint32 count);
    void XclearAllGroupDevices();
    String XgetGroupDeviceIP (unsigned long long deviceID);
    bool XsendGroupTCPMessage (const XTaldorMessage* message);

    //==============================================================================
    // Device commands and the engine that sends them (all true on success).
    // The engine: one segment "target:value" of the command's kind, sent on the device's control
    // connection; the forms without NoReply wait for the device's "Ok".
    bool XsendTCPCommand (XDeviceID* device, KorvelTaldorCommandID command, const String& target, const String& value);
    bool XsendTCPCommandNoReply (XDeviceID* device, KorvelTaldorCommandID command, const String& target, const String& value);
    bool XsendTCPStringCommand (XDeviceID* device, KorvelTaldorCommandID command, const String& target, const String& value);
    bool XsendTCPStringCommandNoReply (XDeviceID* device, KorvelTaldorCommandID command, const String& target,
                                       const String& value);
    bool XsendTCPBinaryCommand (XDeviceID* device, KorvelTaldorCommandID command, const String& target, const void* bytes,
                                int length);
    bool XsendTCPBinaryCommandNoReply (XDeviceID* device, KorvelTaldorCommandID command, const String& target,
                                       const void* bytes, int length);
    // One segment per index that both arrays have; reply awaited.
    bool XsendTCPMultiSegmentCommand (XDeviceID* device, KorvelTaldorCommandID command, const StringArray& targets,
                                      const StringArray& values);
    bool XsendTCPMultiSegmentStringCommand (XDeviceID* device, KorvelTaldorCommandID command, const StringArray& targets,
                                            const StringArray& values);
    // The command word alone; reply awaited.
    bool XsendSimpleTCPCommand (XDeviceID* device, KorvelTaldorCommandID command);
    bool XsendSimpleTCPStringCommand (XDeviceID* device, KorvelTaldorCommandID command);

    // The device commands.
    bool XsendDeviceFrontPanelFlashRequest (XDeviceID* device, bool on);
    bool XsendDeviceMuteRequest (XDeviceID* device, bool mute);
    bool XsendDeviceSchedulerEnableRequest (XDeviceID* device, bool enable);
    bool XsendDeviceControllerEnableRequest (XDeviceID* device, bool enable);
    bool XsendDeviceSamplingRateSetRequest (XDeviceID* device, KorvelDSPSamplingRate rate);
    bool XsendDevicePresetRecall (XDeviceID* device, uint32 presetNumber);
    bool XsendDevicePowerOnPresetRequest (XDeviceID* device, uint16 presetNumber);
    bool XremoveDevicePreset (XDeviceID* device, const Array<uint16>& presetIndexes);
    bool XsendDeviceNameChangeRequest (XDeviceID* device, const String& name);
    bool XsendDevicePasswordChangeRequest (XDeviceID* device, const String& password);
    bool XsetDeviceConfigInfo (XDeviceID* device, const String& projectID, const String& netlistHash, uint32 netlistSize,
                               const String& schematicHash, uint32 schematicSize);
    bool XsendDeviceInitializedRequest (XDeviceID* device);
    bool XsendDeviceClearUserDataRequest (XDeviceID* device);
    bool XsendDeviceNetlistInitRequest (XDeviceID* device);
    bool XsendDeviceNetlistRunRequest (XDeviceID* device);
    bool XsendDeviceFirmwareUpgradeSetRequest (XDeviceID* device, KorvelTaldorFWUpgradeType kind);
    bool XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device);
    bool XloadDeviceRTClock (XDeviceID* device, const String& clock);
    bool XloadDeviceTimeZone (XDeviceID* device, const String& timeZone);
    bool XloadDeviceNTPEnable (XDeviceID* device, bool enable);
    bool XloadDeviceDNSIp (XDeviceID* device, const unsigned char* address);
    // Over TCP first when asked; by UDP broadcast when that is asked and the TCP reset did not
    // succeed. False with both flags off.
    bool XsendDeviceRemoteResetRequest (XDeviceID* device, bool overTCP, bool overUDP);
    // Addresses are four bytes each. The Dante ports' settings are not sent (the protocol has no
    // form for them); any given is logged as not applied.
    bool XsendDeviceEthernetSetupRequest (XDeviceID* device, const unsigned char* ip, const unsigned char* gateway,
                                          const unsigned char* mask, unsigned char dhcp, const unsigned char* dns,
                                          const unsigned char* dante1Ip = nullptr, const unsigned char* dante1Gateway = nullptr,
                                          const unsigned char* dante1Mask = nullptr, unsigned char dante1Dhcp = 0,
                                          const unsigned char* dante2Ip = nullptr, const unsigned char* dante2Gateway = nullptr,
                                          const unsigned char* dante2Mask = nullptr, unsigned char dante2Dhcp = 0);
    bool XsendDeviceBTEnable (XDeviceID* device, bool on);
    bool XsendDeviceBTBroadcastName (XDeviceID* device, const String& name);
    bool XsendDeviceBTPairing (XDeviceID* device, bool on);
    bool XsendDeviceBTConnectionMode (XDeviceID* device, KorvelBluetoothConnectMode mode);
    bool XsendDeviceBTLEDEnable (XDeviceID* device, bool on);
    bool XsendDeviceBTSupportedProfile (XDeviceID* device, KorvelBluetoothProfile profile);
    bool XsendDeviceBTPINEnable (XDeviceID* device, bool on);
    bool XsendDeviceBTPINCode (XDeviceID* device, const String& pin);
    bool XsendDeviceBTClearPairing (XDeviceID* device);
    bool XsendDeviceBTDisconnect (XDeviceID* device);
    bool XsendDeviceBTConfigApply (XDeviceID* device);
    bool XsendDeviceUSBEnable (XDeviceID* device, bool on);
    bool XsendDeviceUSBName (XDeviceID* device, const String& name);
    bool XsendDeviceUSBConnectionType (XDeviceID* device, KorvelUSBConnectionType type);
    bool XsendDeviceUSBConfigApply (XDeviceID* device);
    bool XsendDeviceAmpMicName (XDeviceID* device, const String& name);
    bool XsendDeviceAmpCh1Name (XDeviceID* device, const String& name);
    bool XsendDeviceAmpCh2Name (XDeviceID* device, const String& name);
    bool XsendDeviceAmpCh3Name (XDeviceID* device, const String& name);
    bool XsendDeviceAmpCh4Name (XDeviceID* device, const String& name);
    bool XsendDeviceAmpCh1Test (XDeviceID* device, int value);
    bool XsendDeviceAmpCh2Test (XDeviceID* device, int value);
    bool XsendDeviceAmpCh3Test (XDeviceID* device, int value);
    bool XsendDeviceAmpCh4Test (XDeviceID* device, int value);
    bool XsendDeviceAmpTestTone (XDeviceID* device, int value);
    bool XsendDeviceAmpTestVolume (XDeviceID* device, int value);
    bool XsendDeviceAmpStartTest (XDeviceID* device, int value);
    bool XperformTcpTest (XDeviceID* device);
    // A UDP test broadcast; the device's answer reaches the listeners. False when no datagram
    // went out.
    bool XperformUdpTest (XDeviceID* device);
    bool XperformUdpTestOnInterface (XDeviceID* device, const String& interfaceAddress);

    // The exchanges on the device's control connection: with the reply (its length in
    // replyLength, true only for an "Ok"), or written without waiting.
    bool xtcpSendControlCommandAndGetReply (XDeviceID* device, const XTaldorMessage& message, MemoryBlock& reply,
                                            uint32& replyLength);
    bool xtcpSendControlCommandNoReply (XDeviceID* device, const XTaldorMessage& message);
    // To 255.255.255.255 through the interface when the settings list it, else through the
    // default one; false when the datagram did not go out.
    bool xudpSendBroadcastCommandToSpecificInterfaces (XDeviceID* device, const String& interfaceAddress,
                                                       const XTaldorMessage& message);
    // End of the device commands.
    //==============================================================================

    //==============================================================================
    // Transfers: uploads, downloads and settings reads (all true on success). Each is one
    // request and reply on the device's control connection (a file: one per chunk of
    // XTaldorMessage::C_maxFileRangeSize bytes); progress goes to the device-service listeners.
    // Uploads.
    bool XloadDeviceNetlist (XDeviceID* device, const unsigned char* image, uint32 length);
    bool XloadDeviceSchematic (XDeviceID* device, const unsigned char* image, uint32 length);
    bool XloadDeviceCardConfigInfo (XDeviceID* device, const unsigned char* image, uint32 length);
    bool XloadDevice3rdPartyConfig (XDeviceID* device, const unsigned char* image, uint32 length);
    bool XloadDeviceGroupID (XDeviceID* device, const unsigned char* image, uint32 length);
    bool XloadDeviceFirmware (XDeviceID* device, const unsigned char* image, uint32 length);
    // Index 0 to 199 (refused above).
    bool XloadDevicePresetData (XDeviceID* device, uint16 presetIndex, const unsigned char* image, uint32 length);
    // A file of 0 bytes sends nothing and leaves the device's file as it is.
    bool XloadDeviceFile (XDeviceID* device, const String& path, const unsigned char* bytes, uint32 length);
    bool XdeleteDeviceFile (XDeviceID* device, const String& path);

    // Downloads. Every size is bounded by C_settings.maxDownloadBytes.
    bool XreadDeviceFileInfo (XDeviceID* device, const String& path, uint32& size, String& hash);
    // True when every chunk came with exactly its length; nothing is written outside buffer.
    bool XreadDeviceFile (XDeviceID* device, const String& path, unsigned char* buffer, uint32 size);
    // The image at the start of the buffer; a longer image fails.
    bool XreadDeviceNetlist (XDeviceID* device, unsigned char* buffer, uint32 bufferSize);
    bool XreadDeviceSchematic (XDeviceID* device, unsigned char* buffer, uint32 bufferSize);
    bool XreadDevice3rdPartyConfig (XDeviceID* device, unsigned char* buffer, uint32 bufferSize);
    bool XreadDeviceFirmware (XDeviceID* device, unsigned char* buffer, uint32 bufferSize);
    // Preset number 0 to 199 (refused above).
    bool XreadDevicePresetData (XDeviceID* device, uint16 presetNumber, unsigned char* buffer, uint32 bufferSize);
    // length: the buffer's capacity on entry, the data's length on return (0 on failure).
    bool XreadDeviceCurrentDSPValue (XDeviceID* device, unsigned char* buffer, uint32& length);
    // Each array holds count entries; a preset the device does not describe stays absent
    // (presence 255, size 0, empty texts).
    bool XreadDevicePresetInfo (XDeviceID* device, unsigned char* present, int* sizes, String* names, String* hashes,
                                uint16 count);

    // Settings reads.
    bool XreadDeviceConfigInfo (XDeviceID* device, String& projectID, String& netlistHash, uint32& netlistSize,
                                String& schematicHash, uint32& schematicSize);
    bool XreadDeviceResourceInfo (XDeviceID* device, int& temperature, int& programMemory1, int& dataMemory1,
                                  int& externalMemory1, int& programMemory2, int& dataMemory2, int& externalMemory2,
                                  int& dspWriteErrors);
    bool XreadDeviceBluetoothInfo (XDeviceID* device, bool& enabled, String& broadcastName, bool& pairing, bool& led,
                                   KorvelBluetoothConnectMode& connectMode, KorvelBluetoothProfile& profile,
                                   bool& pinEnabled, String& pinCode);
    bool XreadDeviceUSBInfo (XDeviceID* device, bool& enabled, String& name, KorvelUSBConnectionType& connectionType);
    bool XreadDeviceAmpInfo (XDeviceID* device, String& micName, String& ch1Name, String& ch2Name, String& ch3Name,
                             String& ch4Name, int& inputStatus, int& out1Status, int& out2Status, int& out3Status,
                             int& out4Status, int& ch1Test, int& ch2Test, int& ch3Test, int& ch4Test, int& testTone,
                             int& testVolume, int& startTest);
    // The clock keeps the caller's text unless the reply carries one.
    bool XreadDeviceRTClock (XDeviceID* device, String& clock);
    bool XreadDeviceSchedulerInfo (XDeviceID* device, const String& path, bool& enabled, String& hash);
    bool XreadDeviceControllerInfo (XDeviceID* device, const String& path, bool& enabled, String& hash);

    // The reply readers of the transfers, each on one received frame (public for the tests and
    // the fuzz target). None reads past `length` or writes past the sizes it is given.
    // One value of a settings reply: the segment of `target` sets exactly one of the outputs.
    struct XReplyField
    {
        KorvelSystemTargetID target;
        int* number = nullptr;       // leading decimal integer (blanks, sign, digits), kept to 32 bits
        uint32* size = nullptr;      // the same as an unsigned number ("-1" is 4294967295)
        bool* flag = nullptr;        // true for the text "1" only
        String* text = nullptr;
        bool needsData = false;      // a segment without data leaves the output as it is
    };
    // The leading decimal integer of a value (blanks, an optional sign, digits), kept to its low
    // 32 bits; 0 without digits.
    static uint32 xreadDecimal (const unsigned char* text, uint32 length);
    static bool xreadSettingsReply (KorvelTaldorMessageType kind, const unsigned char* frame, uint32 length,
                                    const XReplyField* fields, int fieldCount);
    static bool xreadClockReply (const unsigned char* frame, uint32 length, String& clock);
    static bool xreadFileInfoReply (const unsigned char* frame, uint32 length, uint32& size, String& hash);
    // The first segment's data, exactly `chunkLength` bytes, into destination.
    static bool xreadFileChunkReply (const unsigned char* frame, uint32 length, unsigned char* destination,
                                     uint32 chunkLength);
    // The first segment must be `target` with 1 to capacity bytes, copied to buffer.
    static bool xreadImageReply (const unsigned char* frame, uint32 length, const String& target, unsigned char* buffer,
                                 uint32 capacity, uint32& dataLength);
    static void xreadPresetInfoReply (const unsigned char* frame, uint32 length, unsigned char* present, int* sizes,
                                      String* names, String* hashes, uint16 count);
    // "path[start end total]".
    static String xmakeFileChunkTarget (const String& path, uint32 start, uint32 end, uint32 total);
    // The steps every read and the engine's exchange share: the Taldor record of the device
    // (null, after the operation's null-device line, when there is none), and one exchange that
    // succeeds only on an "Ok" (else the operation's TCP line).
    static XTaldorDeviceID* xgetTransferDevice (XDeviceID* device, const char* operation);
    // Whether a unit's port is known. A record made before the unit gave its information has
    // none (0), and no connection may try port 0: false, after a line naming the operation.
    static bool xisKnownPort (int port, unsigned long long deviceID, const String& operation);
    // A device that answers "Error" leaves its "/Int/Error" code in deviceError (-1 for any other
    // failure).
    bool xexchangeForTransfer (XTaldorDeviceID& device, const char* operation, const XTaldorMessage& request,
                               MemoryBlock& reply, uint32& replyLength, int* deviceError = nullptr);
    // The "/Int/Error" code of an "Error" frame; -1 for any other frame.
    static int xdeviceErrorCode (const unsigned char* frame, uint32 length);
    // The code a device answers a file request with when it has no such file.
    static constexpr int C_deviceErrorNoSuchFile = 8;
    void xreportTransferProgress (unsigned long long deviceID, bool started, bool finished, int labelID, double fraction);
    // End of the transfers.
    //==============================================================================

    void run() override;

    static const String C_broadcastAddress;
    static XTaldorServiceSettings C_settings;

    //==============================================================================
    // Internal operations (public for the tests).
    void xstartStopDeviceHeartBeat (bool on);
    bool xsendSystemHeartBeat();
    // Rebuilds the heartbeat and the keep-alive reply when a field they carry changed.
    void xupdateSystemHeartBeatAndKeepAliveMessage();
    // To the own subnet broadcast and, when asked and different, to 255.255.255.255; true when
    // every datagram went out.
    bool xudpSendBroadcastCommand (const XTaldorMessage& message, bool alsoToLimitedBroadcast);
    // To 255.255.255.255 through every host interface that the settings list (once through the
    // default one when none is listed); true when at least one datagram went out.
    bool xudpSendBroadcastCommandToAllInterfaces (const XTaldorMessage& message);

    // The heartbeat of another device, with the address its datagram came from.
    bool xhandleHeartBeatMessage (XTaldorMessage& heartbeat, const XDatagramSource& source);
    // A reply to the "DevInfo" request sent to expectedDeviceID: true when it passed every check
    // and was reported.
    bool xhandleDeviceInfoReplyMessage (XTaldorMessage& reply, unsigned long long expectedDeviceID);
    bool xhandleWanDeviceInfoReplyMessage (XTaldorMessage& reply, unsigned long long expectedDeviceID,
                                           XTaldorDeviceID* record);
    bool xcheckUDPSourceMac (const unsigned char* value, uint32 length, unsigned long long& deviceID) const;
    bool xcheckUDPDestMac (const unsigned char* value, uint32 length) const;

    // True when this call opened the device's update connection and every message of its
    // start-up subscriptions (or the keep-alive, without any) was written; false when a
    // connection was there already or anything failed.
    bool xcheckAndCreateUpdateTCPConnection (unsigned long long deviceID, const String& ipAddress, int port);
    // Returns once no other caller opens the endpoint's update connection, waiting at most for
    // an opening's connect and first write (logged when that runs out). False, at once, when the
    // work that waits is stopped (XStopToken), before or meanwhile: it is to send nothing then.
    bool xawaitUpdateOpening (unsigned long long deviceID, const String& endpoint);
    // True when every Unsubscribe of the start-up list was written, or there is no connection to
    // withdraw from; false without a client or device ID, or when a message was not written.
    bool xunscribeAllforUpdateTCPConnection (unsigned long long deviceID, const String& ipAddress, int port);
    // "Subscribe" or "Unsubscribe" messages of the targets, at most 255 segments each.
    static std::vector<std::unique_ptr<XTaldorMessage>> xbuildSubscriptionMessages (KorvelTaldorCommandID command,
                                                                                    const StringArray& targets);
    // A frame from one of the clients' connections.
    void xhandleClientMessage (bool fromControlClient, unsigned long long deviceID, const String& ipAddress,
                               int port, const unsigned char* frame, uint32 length);

    // The device side (requests to this program).
    bool xhandleTCPInternalTarget (KorvelTaldorCommandID command, const unsigned char* target, uint32 targetLength,
                                   const unsigned char* value, uint32 valueLength, XTaldorMessage& reply);
    bool xhandleUDPRunCommand (XTaldorMessage& message);
    bool xhandleUDPTestMessage (const String& senderMac);
    bool xhandleUDPTestResponseMessage (unsigned long long deviceID);
    bool xhandleTCPDeviceReset();
    bool xhandleUDPDeviceReset (XTaldorMessage& message);
    bool xhandleUDPDeviceEthernetSetup (XTaldorMessage& message);

    // Group devices.
    bool xaddGroupDevice (unsigned long long deviceID);
    bool xremoveGroupDevice (unsigned long long deviceID);
    void xupdateGroupDeviceOnlineStatus (unsigned long long deviceID, const String& ipAddress);
    void xcheckGroupDeviceOnline();
    XTCPTaldorGroupMessageProcessor* xcreateGroupProcessor();
    // Deletes the group-message threads that ended.
    void xremoveGroupProcessors();
    // Stops every group-message thread (waiting C_settings.groupThreadStopWaitMs for each) and
    // empties the list.
    void xstopGroupProcessors();

    // Counted references to what the service holds now (null when it holds none).
    std::shared_ptr<XTCPTaldorClient> xgetControlClient() const;
    std::shared_ptr<XTCPTaldorClient> xgetUpdateClient() const;
    std::shared_ptr<XTCPTaldorClient> xgetGroupClient() const;
    std::shared_ptr<XUDPClient> xgetUDPClient() const;
    // The heartbeat, keep-alive reply and own device information, each rebuilt first when a
    // field it carries changed.
    std::shared_ptr<const XTaldorMessage> xgetHeartBeat();
    std::shared_ptr<const XTaldorMessage> xgetKeepAliveReply();
    std::shared_ptr<const XTaldorMessage> xgetDeviceInfoRequest() const;
    std::shared_ptr<const XTaldorMessage> xgetOwnDeviceInfo();
    String xgetOwnMacText() const;
    XDeviceID* xgetOwnIdentity() const              { return ownIdentity; }
    // The group-list request on a TCP port; the reply frame is built into reply.
    void xhandleProjectGroupRequest (const unsigned char* request, uint32 length, std::unique_ptr<XTaldorMessage>& reply);

protected:
    // The program has one (XgetInstance); a test may make one of its own and end it as the
    // program's end does (xend).
    XTaldorService();

    // The end of a service: it leaves the lists of the clients and servers it still holds, then
    // is deleted once no call into it that they began runs, within
    // C_settings.listenerRemoveWaitMs; else it is kept for the rest of the process, logged.
    static void xend (XTaldorService* service);

private:
    // Out of the lists of its clients and servers, waiting for no call (xend).
    void xleaveLists();

    // Passes the control client's frames (keep-alive replies) to the service as such; the
    // update client's reach XtaldorMessageHandler.
    struct XControlClientListener;

    // The heartbeat and keep-alive reply of the own identity and status word.
    void xbuildHeartBeatAndKeepAliveReply (XDeviceID& identity, uint32 status,
                                           std::unique_ptr<XTaldorMessage>& heartBeatMessage,
                                           std::unique_ptr<XTaldorMessage>& keepAliveReplyMessage) const;
    std::unique_ptr<XTaldorMessage> xbuildOwnDeviceInfo (XDeviceID& identity) const;
    void xopenServers (bool log, Array<int>* failedPorts, bool& result);
    void xcloseServers();
    // The steps of a stop that leave the service thread running.
    void xstopServersAndThreads();
    // Forgets every accepted update connection and its ID, telling the control-command
    // listeners of each.
    void xclearAcceptedUpdateConnections();
    // The known segments of a device-information reply, in order, with what the checks found.
    struct XDeviceInfoSegments : public std::vector<std::pair<KorvelSystemTargetID, String>>
    {
        unsigned long long deviceID = 0;
        String ipText;
        int updatePort = 0;
    };

    // Sends the "DevInfo" request and handles the reply (into wanRecord when given); true when a
    // valid reply of the device came.
    bool xrequestDeviceInfo (XTCPTaldorClient& client, unsigned long long deviceID, const String& ipText, int port,
                             XTaldorDeviceID* wanRecord);
    // Reads a reply's segments; true when it passed every check: addressed to this program, from
    // the device asked (its "/Sys/Mac"), with its IP text and both ports.
    bool xreadDeviceInfoReply (XTaldorMessage& reply, unsigned long long expectedDeviceID, XDeviceInfoSegments& segments);
    // Applies one segment of a device-information reply to the record.
    static void xapplyDeviceInfoSegment (XTaldorDeviceID& record, KorvelSystemTargetID target, const String& text,
                                         bool wan, unsigned long long expectedDeviceID);

    // Own identity and state.
    std::atomic<XDeviceID*> ownIdentity { nullptr };
    String ownMacText;                                  // guarded by messageLock
    std::atomic<bool> heartbeatRunning { false };
    std::atomic<bool> stopped { true };
    std::atomic<bool> serversEnabled { false };
    std::atomic<bool> requestDeviceInfo { false };
    std::atomic<bool> heartbeatsEnabled { false };

    // Servers and clients.
    CriticalSection lifecycleLock;                      // one start, stop, suspend or resume at a time
    CriticalSection serverLock;
    std::unique_ptr<XTCPServer> controlServer;
    std::unique_ptr<XTCPServer> updateServer;
    std::unique_ptr<XTCPServer> groupServer;
    std::unique_ptr<XUDPTaldorServer> udpServer;
    mutable CriticalSection clientLock;
    std::shared_ptr<XTCPTaldorClient> controlClient;
    std::shared_ptr<XTCPTaldorClient> updateClient;
    std::shared_ptr<XTCPTaldorClient> groupClient;
    std::shared_ptr<XUDPClient> udpClient;
    std::unique_ptr<XControlClientListener> controlClientListener;

    // The update connections being opened now, by endpoint: one opening per device at a time.
    // A sender that finds its device's connection being opened waits on openingEnded, which
    // each opening signals at its end, so that it writes on that connection.
    std::mutex openingLock;
    std::condition_variable openingEnded;
    std::set<String> openingUpdateEndpoints;

    // Accepted update connections (peers on this program's update port).
    mutable CriticalSection updateConnectionLock;
    XUnique32BitID updateConnectionIDs;
    std::map<int, XTCPTaldorProcessor*> updateConnections;

    // Interest.
    std::atomic<bool> interestedDevicesOnly { false };
    mutable CriticalSection interestLock;
    Array<unsigned long long> interestedDevices;
    std::atomic<bool> constructNewProxyMode { false };

    // Listeners (not owned).
    XNetworkListenerList<XTaldorDeviceServiceListener> deviceServiceListeners;
    XNetworkListenerList<XTaldorDSPServiceListener> dspServiceListeners;
    XNetworkListenerList<XTaldorControlCommandListener> controlCommandListeners;

    // The messages that describe this program; replaced whole under messageLock.
    mutable CriticalSection messageLock;
    std::shared_ptr<const XTaldorMessage> keepAliveMessage;     // built once, kept for good
    std::shared_ptr<const XTaldorMessage> keepAliveReply;
    std::shared_ptr<const XTaldorMessage> deviceInfoRequest;
    std::shared_ptr<const XTaldorMessage> ownDeviceInfo;
    std::shared_ptr<const XTaldorMessage> heartbeat;
    String heartbeatSource;                                     // the fields the heartbeat was built from
    String ownDeviceInfoSource;                                 // the same for the own device information
    std::atomic<uint32> cachedStatusWord { 0xffffffffu };

    // Device side.
    std::atomic<bool> resetting { false };
    XTaldorResetProcessor resetThread;

    // Group devices.
    CriticalSection groupLock;
    std::map<unsigned long long, String> groupDeviceIPs;
    std::map<unsigned long long, int> groupDeviceCountdowns;
    CriticalSection groupThreadLock;
    Array<XTCPTaldorGroupMessageProcessor*> groupThreads;      // owned

    // The calls into the service from its clients' connection threads and its servers'
    // processor threads: a stop of the clients or servers waits for none of them, so the service
    // is deleted at its end only once none runs (xend). Each is counted as the client's or
    // server's list chooses the listener, before it can reach the service.
    XCallsInProgress callsIn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorService)
};
