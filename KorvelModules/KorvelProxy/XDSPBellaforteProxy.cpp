#include "KorvelProxy/XDSPBellaforteProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxyManager.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelNetwork/KorvelNetworkService/XBellaforteService.h"
#include "KorvelUtility/XLogger.h"

XDSPBellaforteProxy::XDSPBellaforteProxy() = default;

XDSPBellaforteProxy::~XDSPBellaforteProxy() = default;

void XDSPBellaforteProxy::XinitializeDSPProxyObject (XDSPParameterID* address)
{
    XDSPProxy::XinitializeDSPProxyObject (address);

    auto* bellaforte = dynamic_cast<XDSPBellaforteParameterID*> (address);

    if (bellaforte == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPBellaforteProxy->XinitializeDSPProxyObject: Invalid DSP Parameter.");
        ownAddress.reset();
        return;
    }

    auto copy = std::make_unique<XDSPBellaforteParameterID>();
    copy->XcopyFromIDObject (bellaforte);
    // Key and target string are fixed here, once: the workers read the target string later.
    copy->XgenerateProxyKey();
    ownAddress = std::move (copy);
    XclearDeviceIDCache();
    XgetDeviceIDRecord();
}

std::shared_ptr<XDeviceID> XDSPBellaforteProxy::xlookUpDeviceRecord()
{
    const auto* address = XgetBellaforteParameter();

    if (address == nullptr)
        return {};

    const auto bellaforteDevices = XBellaforteDeviceProxyManager::XgetInstance();
    return bellaforteDevices != nullptr ? bellaforteDevices->XgetBellaforteDeviceIDObj ((int64) address->XgetDevicePhysicalID()) : nullptr;
}

XDSPBellaforteParameterID* XDSPBellaforteProxy::XgetBellaforteParameter() const
{
    return dynamic_cast<XDSPBellaforteParameterID*> (XgetProxyDSPParameter());
}

const String& XDSPBellaforteProxy::XgetProtocolControlString() const
{
    const auto* address = XgetBellaforteParameter();
    return address != nullptr ? address->XgetProtocolTargetString() : XDSPKorvelParameterID::C_emptyProtocolString;
}

//==============================================================================
bool XDSPBellaforteProxy::xcheckCommandString (const char* failure, String& text)
{
    if (XgetBellaforteParameter() != nullptr && XgetDeviceIDRecord() != nullptr)
        return true;

    XLogger::Xlog (XLogLevelError, failure);
    text = {};
    return false;
}

void XDSPBellaforteProxy::XobtainDSPWriteCommandString (var value, String& text)
{
    if (! xcheckCommandString ("XDSPBellaforteProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID.", text))
        return;

    String target (XgetProtocolControlString());
    XBellaforteService::XgetInstance()->XobtainDSPWriteCommandString (XgetDeviceIDRecord().get(), target, (int) value, text);
}

void XDSPBellaforteProxy::XobtainDSPReadCommandString (String& text)
{
    if (! xcheckCommandString ("XDSPBellaforteProxy->XobtainDSPReadCommandString: Null device ID object or Null parameter ID.", text))
        return;

    String target (XgetProtocolControlString());
    XBellaforteService::XgetInstance()->XobtainDSPReadCommandString (XgetDeviceIDRecord().get(), target, text);
}

//==============================================================================
bool XDSPBellaforteProxy::xDSPWrite()
{
    xpaceWrite();

    var pending;
    int serial = 0;

    if (! xtakePendingWrite (pending, serial))
        return true;

    // Held to the end of the request: a processor removed meanwhile keeps its record until then.
    const auto record = XgetDeviceIDRecord();

    if (XgetBellaforteParameter() == nullptr || record == nullptr)
    {
        xabandonWrite ("XDSPBellaforteProxy->xDSPWrite: Null device ID object or Null parameter ID.", pending, serial);
        return false;
    }

    String target (XgetProtocolControlString());
    bool sent = false;
    {
        XSendGuard guard (*this, true);
        sent = XBellaforteService::XgetInstance()->XsendDSPWrite (record.get(), target, (int) pending);
        guard.XrequestEnded();
    }

    return xendWrite (sent ? nullptr : "XDSPBellaforteProxy->xDSPWrite: Error sending Bellaforte DSP write command", pending, serial);
}

bool XDSPBellaforteProxy::xDSPRead()
{
    const auto record = XgetDeviceIDRecord();

    if (XgetBellaforteParameter() == nullptr || record == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPBellaforteProxy->xDSPRead: Null device ID object or Null parameter ID.");
        return false;
    }

    String target (XgetProtocolControlString());
    String reply;
    bool read = false;
    {
        XSendGuard guard (*this, false);
        read = XBellaforteService::XgetInstance()->XsendDSPRead (record.get(), target, reply);
    }

    if (! read)
    {
        XLogger::Xlog (XLogLevelError, "XDSPBellaforteProxy->xDSPRead: Error sending Bellaforte DSP read command");
        return false;
    }

    // The value as the processor reports it: a text, not a number.
    var readValue (reply);
    xdeliverReadValue (readValue);
    return true;
}
