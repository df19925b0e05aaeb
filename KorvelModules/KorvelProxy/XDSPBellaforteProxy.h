#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XDSPProxy.h"

class XDSPBellaforteParameterID;

/*  The value proxy of one value in the DSP design of a Bellaforte processor (object ID 310004),
    written and read with the Bellaforte service's HTTP requests at the address's target string.
    A read gives the value as text (the number as the processor reports it). The device record
    comes from the Bellaforte device proxy manager. */
class XDSPBellaforteProxy : public XDSPProxy
{
public:
    XDSPBellaforteProxy();
    ~XDSPBellaforteProxy() override;

    // Copies a Bellaforte address (anything else is logged and leaves the proxy without one) and
    // looks the device record up.
    void XinitializeDSPProxyObject (XDSPParameterID* address) override;

    // The family has no command text: with an address and a record the text is left as it is;
    // without them it is logged and emptied.
    void XobtainDSPWriteCommandString (var value, String& text) override;
    void XobtainDSPReadCommandString (String& text) override;

    // The own address's target string; the empty protocol string without a Bellaforte address.
    const String& XgetProtocolControlString() const;
    int XgetProxyValueType() const noexcept     { return 0; }
    XDSPBellaforteParameterID* XgetBellaforteParameter() const;

protected:
    bool xDSPWrite() override;
    bool xDSPRead() override;
    std::shared_ptr<XDeviceID> xlookUpDeviceRecord() override;

private:
    bool xcheckCommandString (const char* failure, String& text);

    JUCE_LEAK_DETECTOR (XDSPBellaforteProxy)
};
