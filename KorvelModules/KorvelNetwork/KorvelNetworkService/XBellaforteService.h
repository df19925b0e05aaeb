#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XURLClientConnection.h"
#include "KorvelNetwork/KorvelNetworkService/XServiceDiscoveryList.h"
#include <atomic>
#include <vector>

class XDeviceID;
class XBellaforteDeviceID;

// The ports and times of the Bellaforte service.
struct XBellaforteServiceSettings
{
    int discoveryPort = 5678;          // where the processors announce their service
    int announcementFreshMs = 2000;    // an announcement older than this is ignored at a change
    int loopStepMs = 1000;             // the service thread's wait
    int listenerRemoveWaitMs = 10000;  // a listener's removal waits this long for its call in progress
    XServiceDiscoverySettings discovery;  // the list of announced services; its clock is the service's
};

// Receiver of the presence of Bellaforte processors.
class XBellaforteDeviceServiceListener
{
public:
    virtual ~XBellaforteDeviceServiceListener() = default;
    virtual void XDeviceHeartBeatReceived (unsigned long long deviceID, bool& isNew) = 0;
    virtual void XNewDeviceHeartBeatReceived (unsigned long long deviceID, const String& model, const String& ipAddress,
                                              const String& gateway, const String& subnetMask, bool dhcp) = 0;
    virtual void XupdateDeviceOnlineCount (unsigned long long deviceID, unsigned int status) = 0;
    virtual void XDeviceInfoReceived (unsigned long long deviceID, XBellaforteDeviceID* record, bool ready) = 0;
};

// Receiver of the DSP events of the Bellaforte service; the service keeps such listeners but
// has no event of this kind to report.
class XBellaforteDSPServiceListener
{
public:
    virtual ~XBellaforteDSPServiceListener() = default;
    virtual void XBellaforteDSPEventReceived (unsigned long long deviceID) = 0;
};

// Finds the Bellaforte processors by the services they announce and reads and writes their DSP
// values over HTTP with JSON bodies.
class XBellaforteService : public Thread,
                           public XURLConnectionListener
{
public:
    ~XBellaforteService() override;

    static XBellaforteService* XgetInstance();

    bool XstartService (XDeviceID* ownDevice, bool unused);
    bool XstopService();
    bool XsuspendService();
    bool XresumeServie();

    // A removal also waits, up to C_settings.listenerRemoveWaitMs, for a call of the listener in
    // progress on another thread, so that its owner may delete it once this returns true. False
    // (logged) when the call outlasted the wait: the listener is never called again, but must
    // be kept alive.
    void XaddDeviceServiceListener (XBellaforteDeviceServiceListener* listener);
    bool XremoveDeviceServiceListener (XBellaforteDeviceServiceListener* listener);
    void XaddDSPServiceListener (XBellaforteDSPServiceListener* listener);
    bool XremoveDSPServiceListener (XBellaforteDSPServiceListener* listener);

    // The change callback of the announced services, on the message thread.
    static void XnetworkServiceChanged();

    bool XgetDeviceControlList (XDeviceID* device, String& reply, var& controlList);
    bool XsendDSPWrite (XDeviceID* device, String& path, int value);
    bool XsendDSPRead (XDeviceID* device, String& path, String& value);
    void XobtainDSPWriteCommandString (XDeviceID* device, String& path, int value, String& command);
    void XobtainDSPReadCommandString (XDeviceID* device, String& path, String& command);
    bool XgetDeviceInfoFromDevice (XDeviceID* device);

    void XURLCompleted (int clientID, String url, bool isGet, int statusCode, bool& parsedOK, String reply) override;
    void run() override;

    static std::vector<NetworkServiceDiscovery::Service> C_detectedServiceList;
    static const String C_bellafortePrefix;
    static const String C_httpPrefix;
    static const String C_httpPortString;
    static const String C_controlListCmd;
    static const String C_jsonContent;
    static const String C_httpGetCmd;
    static const String C_httpPutCmd;
    static const String C_httpPostCmd;
    static const String C_serviceType;

    static XBellaforteServiceSettings C_settings;

private:
    XBellaforteService();

    // "http://" + the device's address + ":8000" + path, the path checked to begin with "/" and
    // encoded segment by segment; empty when the device is not a Bellaforte record or the path
    // is refused.
    String xdeviceURL (XDeviceID* device, const String& path);
    // One synchronous request at a time: they share the connection and its kept reply.
    String xrequest (const String& url, const String& method, const String& body, int& statusCode, bool& parsedOK,
                     var* jsonReply);
    void xannounceDevice (unsigned long long deviceID, const String& model, const String& address);

    XDeviceID* ownDevice = nullptr;
    std::atomic<bool> stopped { false };
    std::unique_ptr<XURLClientConnection> httpConnection;
    std::unique_ptr<XServiceDiscoveryList> serviceList;
    XNetworkListenerList<XBellaforteDeviceServiceListener> deviceListeners;
    XNetworkListenerList<XBellaforteDSPServiceListener> dspListeners;
    HashMap<uint32, unsigned long long> pendingDeviceIDs { 101 };
    HashMap<uint32, String> pendingModels { 101 };
    CriticalSection lock;
    CriticalSection httpLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBellaforteService)
};
