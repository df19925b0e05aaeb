#include "KorvelProxy/XDSP3rdPartyProxy.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"
#include "KorvelUtility/XLogger.h"

XDSP3rdPartyProxy::XDSP3rdPartyProxy() = default;

XDSP3rdPartyProxy::~XDSP3rdPartyProxy() = default;

void XDSP3rdPartyProxy::XinitializeDSPProxyObject (XDSPParameterID* address)
{
    XDSPProxy::XinitializeDSPProxyObject (address);

    auto* thirdParty = dynamic_cast<XDSP3rdPartyParameterID*> (address);

    if (thirdParty == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSP3rdPartyProxy->XinitializeDSPProxyObject: Invalid DSP 3rd party Parameter.");
        ownAddress.reset();
        return;
    }

    // The messages and keys as they are now; later edits of the control's address do not reach
    // this copy. The keys are fixed here, once, before any worker reads the copy.
    auto copy = std::make_unique<XDSP3rdPartyParameterID>();
    copy->XcopyFromIDObject (thirdParty);
    copy->XgenerateProxyKey();
    const bool readable = copy->XgetReadEnable();
    ownAddress = std::move (copy);

    if (! readable)
        XsetProxyValueValidated();
}

XDSP3rdPartyParameterID* XDSP3rdPartyProxy::Xget3rdPartyParameter() const
{
    return dynamic_cast<XDSP3rdPartyParameterID*> (XgetProxyDSPParameter());
}

bool XDSP3rdPartyProxy::xDSPWrite()
{
    xpaceWrite();

    var pending;
    int serial = 0;

    if (! xtakePendingWrite (pending, serial))
        return true;

    // Taken before the address is checked, so that a proxy without one still goes back to idle
    // and shows device values again.
    auto* address = Xget3rdPartyParameter();

    if (address == nullptr)
    {
        xabandonWrite ("XDSP3rdPartyProxy->xDSPWrite: Null parameter ID.", pending, serial);
        return false;
    }

    // A value that does not fit the message's value field leaves the message as typed.
    const int value = (int) pending;
    MemoryBlock message;
    address->XprepareWriteString (message, value);

    bool sent = false;
    {
        XSendGuard guard (*this, true);
        sent = X3rdPartyService::XgetInstance()->XsendDSPWriteCommand (address, message, value);
        guard.XrequestEnded();
    }

    return xendWrite (sent ? nullptr : "XDSP3rdPartyProxy->xDSPWrite: Error sending DSP write command", pending, serial);
}

bool XDSP3rdPartyProxy::xDSPRead()
{
    auto* address = Xget3rdPartyParameter();

    if (address == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSP3rdPartyProxy->xDSPRead: Null parameter ID.");
        return false;
    }

    if (! address->XgetReadEnable())
    {
        XsetProxyValueValidated();
        return true;
    }

    MemoryBlock request;
    address->XprepareReadString (request);
    int value = 0;
    bool read = false;
    {
        XSendGuard guard (*this, false);
        read = X3rdPartyService::XgetInstance()->XsendDSPReadCommand (address, request, value);
    }

    if (! read)
    {
        XLogger::Xlog (XLogLevelError, "XDSP3rdPartyProxy->xDSPRead: Error sending DSP read command");
        return false;
    }

    var readValue (value);
    xdeliverReadValue (readValue);
    return true;
}
