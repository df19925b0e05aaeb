#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"

class XDeviceID;

// The interfaces through which the rest of the system hears from the Taldor service. Each is
// called directly on the thread that received the event (a UDP or TCP processor thread, a client
// connection's reader thread, the service thread or a caller's thread), possibly on several
// threads at once; a listener that changes model or user-interface state takes the message-thread
// lock itself. The service never calls a listener while it holds one of its own locks.

// Device events: heartbeats, device information, online counts and transfer progress.
class XTaldorDeviceServiceListener
{
public:
    virtual ~XTaldorDeviceServiceListener() = default;

    // For every valid heartbeat of another device, with the status word it carries (0 when it
    // carries none). The three flags are false on entry; the listener sets them (with several
    // listeners the last one to write a flag decides).
    virtual void XDeviceHeartBeatReceived (unsigned long long deviceID, unsigned int status, bool& skip, bool& newDevice,
                                           bool& requestInformation) = 0;
    virtual void XNewDeviceHeartBeatReceived (unsigned long long deviceID, const String& model, const String& ipAddress,
                                              const String& gateway, const String& subnetMask, bool dhcp) = 0;
    // The device-information request after a heartbeat failed: the heartbeat's addresses.
    virtual void XUpdateDeviceIPConfigAfterFailed (unsigned long long deviceID, const String& ipAddress,
                                                   const String& gateway, const String& subnetMask, bool dhcp) = 0;
    // Whenever a device showed that it is alive.
    virtual void XupdateDeviceOnlineCount (unsigned long long deviceID, unsigned int status) = 0;
    virtual void XDeviceLocalProgressUpdate (unsigned long long deviceID, bool started, bool finished,
                                             const String& step, double fraction) = 0;
    // The record is valid during the call only: the listener copies what it keeps.
    virtual void XDeviceInfoReceived (unsigned long long deviceID, XDeviceID* record, bool fullInformation,
                                      bool wan) = 0;
    virtual void XDevicePresetRecalled (unsigned long long deviceID) = 0;
    virtual void XDeviceNetlistRenewed (unsigned long long deviceID) = 0;
    virtual void XConfigReLoadReceived() = 0;
    virtual void XAndroidFirmwareLoadReceived() = 0;
    virtual void XDeviceFlashActionReceived (bool flashOn) = 0;
    // A device answered this program's UDP test.
    virtual void XDeviceUDPTestResultReceived (unsigned long long deviceID) = 0;
    // Before the values of a pushed "Update" or "UpdateStr" message are handed on.
    virtual void XDeviceCheckDSPAllowUpdate (unsigned long long deviceID) = 0;

    // A heartbeat's XDeviceHeartBeatReceived and XupdateDeviceOnlineCount, with its place in the
    // order of arrival (XDatagramSource::arrival; 0 when it has none): heartbeats are handled on
    // several threads at once, so a later one may be handled first. For listeners that keep a
    // device's state in the order its heartbeats were sent; by default the number is dropped and
    // the plain call made.
    virtual void XDeviceHeartBeatArrived (unsigned long long deviceID, unsigned int status, uint64 arrival, bool& skip,
                                          bool& newDevice, bool& requestInformation)
    {
        ignoreUnused (arrival);
        XDeviceHeartBeatReceived (deviceID, status, skip, newDevice, requestInformation);
    }

    virtual void XupdateDeviceOnlineCountOfArrival (unsigned long long deviceID, unsigned int status, uint64 arrival)
    {
        ignoreUnused (arrival);
        XupdateDeviceOnlineCount (deviceID, status);
    }
};

// DSP and control-logic values, and the subscriptions of a new update connection.
class XTaldorDSPServiceListener
{
public:
    virtual ~XTaldorDSPServiceListener() = default;

    // Once per received value: the 64-bit string hash of the target path and the value text
    // (empty when the segment had none).
    virtual void XDSPTaldorDataUpdated (long long deviceID, int64 targetHash, const String& value) = 0;

    // Before an update connection is opened or closed: appends the target paths that the
    // device's update connection subscribes.
    virtual void XObtainStartupSubscriptionList (long long deviceID, StringArray& targets)
    {
        ignoreUnused (deviceID, targets);
    }
};

// The requests that others send to this program as a Taldor device.
class XTaldorControlCommandListener
{
public:
    virtual ~XTaldorControlCommandListener() = default;

    // One segment of a request on the control or group port (connection ID -1). Adds its
    // answer segments to the reply ("Ok", of the request's kind) and sets the reply's result
    // code: 0 when handled, anything else for a failure.
    virtual void XProcessTCPCommandTarget (KorvelTaldorCommandID command, const unsigned char* target,
                                           uint32 targetLength, const unsigned char* value, uint32 valueLength,
                                           XTaldorMessage& reply) = 0;
    // The file requests: the reply ("Ok", of the request's kind) is sent as the listener leaves it.
    virtual void XProcessFileInfoRequest (const unsigned char* target, uint32 targetLength, XTaldorMessage& reply) = 0;
    // range holds start, end and total.
    virtual void XProcessFileUploadRequest (const unsigned char* path, uint32 pathLength, const unsigned char* data,
                                            uint32 dataLength, const uint32* range, XTaldorMessage& reply) = 0;
    virtual void XProcessFileDownloadRequest (const unsigned char* path, uint32 pathLength, const unsigned char* data,
                                              uint32 dataLength, const uint32* range, XTaldorMessage& reply) = 0;
    virtual void XProcessFileDeleteRequest (const unsigned char* target, uint32 targetLength, XTaldorMessage& reply) = 0;
    virtual void XProcessDeviceReset() = 0;
    // Each address 4 bytes in network order.
    virtual void XProcessDeviceEthernetSetup (const unsigned char* ipAddress, const unsigned char* gateway,
                                              const unsigned char* subnetMask, bool dhcp,
                                              const unsigned char* dnsServer) = 0;
    // A peer opened an update connection to this program, or that connection ended.
    virtual void XUpdateTCPConnectionDetected (int connectionID) = 0;
    virtual void XUpdateTCPConnectionDisconnected (int connectionID) = 0;
    // Before a new group list is taken, and with the group devices newly added.
    virtual void XClearAllGroupDeviceRequest() = 0;
    virtual void XUpdateGroupDeviceRequest (const unsigned long long* deviceIDs, uint32 count) = 0;
    // One segment of a request on a registered update connection; no reply.
    virtual void XProcessUpdateTCPCommandTarget (int connectionID, KorvelTaldorCommandID command,
                                                 const unsigned char* target, uint32 targetLength,
                                                 const unsigned char* value, uint32 valueLength) = 0;
};
