#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XBellaforteService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelUtility/XJSONReader.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

std::vector<NetworkServiceDiscovery::Service> XBellaforteService::C_detectedServiceList;
const String XBellaforteService::C_bellafortePrefix ("BELLAFORTE_DSP-");
const String XBellaforteService::C_httpPrefix ("http://");
const String XBellaforteService::C_httpPortString (":8000");
const String XBellaforteService::C_controlListCmd ("/dspmodctrllist/0");
const String XBellaforteService::C_jsonContent ("Content-Type: application/json");
const String XBellaforteService::C_httpGetCmd ("GET");
const String XBellaforteService::C_httpPutCmd ("PUT");
const String XBellaforteService::C_httpPostCmd ("POST");
const String XBellaforteService::C_serviceType ("_http._tcp.");
XBellaforteServiceSettings XBellaforteService::C_settings;

namespace
{
    // The processors do not tell how they take their address; the announcement carries no
    // gateway or mask either.
    constexpr bool C_announcedDHCP = true;
}

XBellaforteService::XBellaforteService()
    : Thread ("Bellaforte Network Service")
{
}

XBellaforteService::~XBellaforteService()
{
    // The network shut-down stops the service before the program ends; one still started here
    // is stopped now, its discovery list and connection freed (each ends its own thread, bounded).
    XstopService();
    XNetworkIO::XstopThread (this, C_settings.loopStepMs * 2);
}

XBellaforteService* XBellaforteService::XgetInstance()
{
    static XBellaforteService instance;
    return &instance;
}

bool XBellaforteService::XstartService (XDeviceID* device, bool)
{
    const ScopedLock guard (lock);
    XstopService();
    ownDevice = device;

    if (device == nullptr)
        return false;

    {
        const ScopedLock httpGuard (httpLock);
        httpConnection = std::make_unique<XURLClientConnection>();
        httpConnection->XaddURLListener (this);
    }

    pendingDeviceIDs.clear();
    pendingModels.clear();
    serviceList = std::make_unique<XServiceDiscoveryList> (C_serviceType, C_settings.discoveryPort, C_settings.discovery);
    serviceList->onChange = [] { XnetworkServiceChanged(); };
    stopped = false;
    return true;
}

bool XBellaforteService::XstopService()
{
    const ScopedLock guard (lock);
    serviceList.reset();
    pendingDeviceIDs.clear();
    pendingModels.clear();

    std::unique_ptr<XURLClientConnection> old;
    {
        const ScopedLock httpGuard (httpLock);
        old = std::move (httpConnection);
    }

    if (old != nullptr)
    {
        old->XremoveURLListener (this);
        old->XstopClient();
    }

    old.reset();
    stopped = true;
    notify();
    return true;
}

bool XBellaforteService::XsuspendService()
{
    return true;
}

bool XBellaforteService::XresumeServie()
{
    const ScopedLock guard (lock);
    stopped = false;
    return true;
}

void XBellaforteService::XaddDeviceServiceListener (XBellaforteDeviceServiceListener* listener)
{
    jassert (listener != nullptr);
    deviceListeners.Xadd (listener);
}

bool XBellaforteService::XremoveDeviceServiceListener (XBellaforteDeviceServiceListener* listener)
{
    return deviceListeners.XremoveAndWait (listener, C_settings.listenerRemoveWaitMs,
                                           "XBellaforteService::XremoveDeviceServiceListener");
}

void XBellaforteService::XaddDSPServiceListener (XBellaforteDSPServiceListener* listener)
{
    jassert (listener != nullptr);
    dspListeners.Xadd (listener);
}

bool XBellaforteService::XremoveDSPServiceListener (XBellaforteDSPServiceListener* listener)
{
    return dspListeners.XremoveAndWait (listener, C_settings.listenerRemoveWaitMs,
                                        "XBellaforteService::XremoveDSPServiceListener");
}

void XBellaforteService::xannounceDevice (unsigned long long deviceID, const String& model, const String& address)
{
    bool isNew = false;
    deviceListeners.Xcall ([&] (XBellaforteDeviceServiceListener& listener) { listener.XDeviceHeartBeatReceived (deviceID, isNew); });

    if (isNew)
    {
        XLogger::XdebugOutput ("Detected new device : " + model + " IP address : " + address);

        deviceListeners.Xcall ([&] (XBellaforteDeviceServiceListener& listener)
        {
            listener.XNewDeviceHeartBeatReceived (deviceID, model, address, String(), String(), C_announcedDHCP);
        });
    }

    deviceListeners.Xcall ([&] (XBellaforteDeviceServiceListener& listener) { listener.XupdateDeviceOnlineCount (deviceID, 0); });
}

void XBellaforteService::XnetworkServiceChanged()
{
    auto* self = XgetInstance();
    const auto& clock = C_settings.discovery.clock;
    const int64 now = clock != nullptr ? clock() : Time::currentTimeMillis();
    const ScopedLock guard (self->lock);

    if (self->serviceList == nullptr)
        return;

    C_detectedServiceList = self->serviceList->XgetServices();

    for (const auto& service : C_detectedServiceList)
    {
        if (now - service.lastSeen.toMilliseconds() >= C_settings.announcementFreshMs)
            continue;

        // The address is the announcement's sender; any IPv4 sender is taken.
        const String address = service.address.toString();

        if (XUtility::XconvertStringToIPAddress (address) == 0)
            continue;

        unsigned char mac[6];
        const String& description = service.description;

        if (! description.startsWith (C_bellafortePrefix)
              || ! XUtility::XconvertStringToMacAddress (description.substring (C_bellafortePrefix.length()), mac))
        {
            XLogger::Xlog (XLogLevelWarning, "XBellaforteService::XnetworkServiceChanged: Skipping announcement that does not parse : "
                                             + description + " from " + address);
            continue;
        }

        const auto deviceID = (unsigned long long) XUtility::XconvertMacAddressToID (mac);
        self->xannounceDevice (deviceID, description.upToFirstOccurrenceOf ("-", false, false), address);
    }
}

String XBellaforteService::xdeviceURL (XDeviceID* device, const String& path)
{
    if (dynamic_cast<XBellaforteDeviceID*> (device) == nullptr)
        return {};

    if (! path.startsWith ("/"))
    {
        XLogger::Xlog (XLogLevelError, "XBellaforteService: Refused device path that does not begin with \"/\" : " + path);
        return {};
    }

    // Each segment is encoded, so that no text of the path can change the request's structure.
    StringArray segments;
    segments.addTokens (path.substring (1), "/", {});

    for (auto& segment : segments)
        segment = URL::addEscapeChars (segment, true);

    return C_httpPrefix + device->XgetDeviceIPString() + C_httpPortString + "/" + segments.joinIntoString ("/");
}

String XBellaforteService::xrequest (const String& url, const String& method, const String& body, int& statusCode,
                                     bool& parsedOK, var* jsonReply)
{
    const ScopedLock guard (httpLock);
    statusCode = 0;
    parsedOK = false;

    if (httpConnection == nullptr)
        return {};

    auto reply = httpConnection->XsendURLRequest (url, method, C_jsonContent, body, statusCode, parsedOK);

    if (jsonReply != nullptr)
        httpConnection->XgetJSONReply (false, *jsonReply);

    return reply;
}

bool XBellaforteService::XgetDeviceControlList (XDeviceID* device, String& reply, var& controlList)
{
    const String url = xdeviceURL (device, C_controlListCmd);

    if (url.isEmpty())
        return false;

    int status = 0;
    bool parsedOK = false;
    var json;
    reply = xrequest (url, C_httpGetCmd, String(), status, parsedOK, &json);

    if (status != 200 || ! parsedOK)
        return false;

    controlList = json;
    return true;
}

bool XBellaforteService::XsendDSPWrite (XDeviceID* device, String& path, int value)
{
    const String url = xdeviceURL (device, path);

    if (url.isEmpty())
        return false;

    const String body = "[" + String (value) + "]";
    XLogger::XdebugOutput ("Sending over http command : " + url);
    XLogger::XdebugOutput ("    With put data : " + body);

    int status = 0;
    bool parsedOK = false;
    xrequest (url, C_httpPutCmd, body, status, parsedOK, nullptr);

    XLogger::XdebugOutput ("    Status code : " + String (status) + (parsedOK ? " Json" : " Non Json"));
    return status >= 200 && status < 300;
}

bool XBellaforteService::XsendDSPRead (XDeviceID* device, String& path, String& value)
{
    const String url = xdeviceURL (device, path);

    if (url.isEmpty())
        return false;

    XLogger::XdebugOutput ("--- Sending over http get command : " + url);

    int status = 0;
    bool parsedOK = false;
    const String reply = xrequest (url, C_httpGetCmd, String(), status, parsedOK, nullptr);

    // Only a success carries a value; an error page may well hold an array too.
    if (status < 200 || status >= 300)
        return false;

    var parsed;
    const auto result = XJSONReader::XparseText (reply, parsed);

    if (result.failed())
    {
        XLogger::Xlog (XLogLevelError, "XBellaforteService::XsendDSPRead: Reply of " + url + " is no JSON: " + result.getErrorMessage());
        return false;
    }

    if (! parsed.isArray() || parsed.size() < 1)
        return false;

    value = String ((double) parsed[0]);
    return true;
}

void XBellaforteService::XobtainDSPWriteCommandString (XDeviceID*, String&, int, String&) {}
void XBellaforteService::XobtainDSPReadCommandString (XDeviceID*, String&, String&) {}

bool XBellaforteService::XgetDeviceInfoFromDevice (XDeviceID*)
{
    return true;
}

void XBellaforteService::XURLCompleted (int, String url, bool, int statusCode, bool&, String)
{
    if (statusCode != 200)
        return;

    const String address = url.fromFirstOccurrenceOf (C_httpPrefix, false, false)
                              .upToFirstOccurrenceOf (C_httpPortString, false, false);
    const uint32 key = XUtility::XconvertStringToIPAddress (address);
    unsigned long long deviceID = 0;
    String model;
    {
        const ScopedLock guard (lock);

        if (! pendingDeviceIDs.contains (key) || ! pendingModels.contains (key))
        {
            XLogger::Xlog (XLogLevelError, "XBellaforteService::XURLCompleted Detected unexpected IP address : " + address);
            return;
        }

        deviceID = pendingDeviceIDs[key];
        model = pendingModels[key];
        pendingDeviceIDs.remove (key);
        pendingModels.remove (key);
    }

    xannounceDevice (deviceID, model, address);
}

void XBellaforteService::run()
{
    stopped = false;

    try
    {
        while (! threadShouldExit() && ! stopped)
            wait (C_settings.loopStepMs);
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XBellaforteService->run: Exception detected! Skipping...");
    }
}
