#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XDSPProxy.h"

class XDSP3rdPartyParameterID;

/*  The value proxy of one value of another maker's device driven by raw messages (object ID
    310002). The address builds the messages and reads the replies; the 3rd-party service sends
    them. A write puts the value into the write message (a value that does not fit leaves the
    message as typed) and sends it over the address's transport; a read sends the read request
    over TCP and takes the value from the reply. An address with reading disabled counts as
    confirmed from the start and reads without any traffic.

    Other makers' devices have no identity record: the device record is always null. */
class XDSP3rdPartyProxy : public XDSPProxy
{
public:
    XDSP3rdPartyProxy();
    ~XDSP3rdPartyProxy() override;

    // Copies a 3rd-party address (anything else is logged and leaves the proxy without one).
    void XinitializeDSPProxyObject (XDSPParameterID* address) override;

    XDSP3rdPartyParameterID* Xget3rdPartyParameter() const;

protected:
    bool xDSPWrite() override;
    bool xDSPRead() override;
    std::shared_ptr<XDeviceID> xlookUpDeviceRecord() override    { return {}; }

private:
    JUCE_LEAK_DETECTOR (XDSP3rdPartyProxy)
};
