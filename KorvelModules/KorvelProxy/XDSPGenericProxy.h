#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"

#include <memory>
#include <vector>

class XDSPGenericParameterID;
class XGenericProtocolDescription;
class XGenericMessageDescription;

/*  The value proxy of a parameter of a device driven by a user-described generic protocol or by
    a Lua driver (object ID 310003). The protocol definition ID of the address chooses the path:
      2,000,000 to 3,999,999  generic protocol: the protocol's write and read messages, sent over
                              its transport (TCP or UDP) by the generic DSP service;
      4,000,000 to 5,999,999  Lua driver: a write goes to the device's driver processor, reads
                              are refused;
      anything else           nothing can be sent.
    Values from the device come through the service and the driver manager to the DSP proxy
    manager, not through these operations.

    A write that cannot be made (no address, no protocol, a protocol without a write message or
    with another transport, no running driver, an ID in neither range) or that the service fails
    is logged, returns false and goes back to idle with the change message, so the control shows
    device values again.

    The protocol binding (the counted definition, its one description, the four messages and
    the addresses of the dynamic values of the write message) is built whole by each
    (re-)initialisation and replaced under a lock; a worker takes its own counted reference to
    the binding it starts with, and the binding holds the definition, so a panel reload never
    frees a description under a send. Every proxy of a protocol hands the service the
    definition's own description, which is how the service tells protocols apart. */
class XDSPGenericProxy : public XDSPProxy
{
public:
    XDSPGenericProxy();
    ~XDSPGenericProxy() override;

    // Copies a generic address (anything else is logged and leaves the proxy without one),
    // takes its protocol definition ID and builds the binding.
    void XinitializeDSPProxyObject (XDSPParameterID* address) override;

    // Looks the protocol definition and its messages up again (after the definitions were
    // reloaded) and counts the value as confirmed. Nothing without an own generic address.
    void XreInitializeGenericProtocolDescription();

    XDSPGenericParameterID* XgetGenericParameter() const;
    int XgetProtocolDefinitionID() const noexcept     { return protocolDefinitionID.load(); }

    static bool XisGenericProtocolID (int id) noexcept    { return id >= 2000000 && id <= 3999999; }
    static bool XisLuaDriverID (int id) noexcept          { return XLuaDeviceDriverDefinition::XisLuaDriverID (id); }
    static constexpr int C_noProtocolID = 9999999;

    // What a worker needs of the protocol, built by one (re-)initialisation and never changed
    // after. The description is the held definition's own and the messages point into it.
    struct XBinding
    {
        XObjectDefinition::Ptr protocolDefinition;
        const XGenericProtocolDescription* description = nullptr;
        const XGenericMessageDescription* writeMessage = nullptr;
        const XGenericMessageDescription* writeReplyMessage = nullptr;
        const XGenericMessageDescription* readMessage = nullptr;
        const XGenericMessageDescription* readReplyMessage = nullptr;
        XObjectDefinition::Ptr luaDriverDefinition;
        // The sibling parameters whose values the write message carries: the own address with
        // the hard-coded key attributes of each proxy field replaced.
        std::vector<std::unique_ptr<XDSPGenericParameterID>> dynamicAddresses;

        XBinding();
        ~XBinding();
    };

    // The binding as it stands (null before the first initialisation).
    std::shared_ptr<const XBinding> XgetBinding() const;

protected:
    bool xDSPWrite() override;
    bool xDSPRead() override;
    std::shared_ptr<XDeviceID> xlookUpDeviceRecord() override    { return {}; }

private:
    std::shared_ptr<XBinding> xbuildBinding (const XDSPGenericParameterID& address, int protocolID) const;
    // The current values of the dynamic addresses' proxies; a slot whose proxy cannot be had
    // keeps the value it had at the last write.
    void xupdateDSPDynamicValues (const XBinding& binding, std::vector<var>& values);

    std::atomic<int> protocolDefinitionID { C_noProtocolID };

    mutable SpinLock bindingLock;                   // guards the two below; never held while calling out
    std::shared_ptr<const XBinding> binding;
    std::vector<var> dynamicValues;                 // parallel to the binding's dynamic addresses

    JUCE_LEAK_DETECTOR (XDSPGenericProxy)
};
