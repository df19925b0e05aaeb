/*
 * Keeps the state of one Dante device: details that belong to its record, and live values such as
 * link, clock, statistics and channel state held in the proxy itself. Incoming updates store what
 * differs and send action messages for changes, after checking the interface or channel number
 * where there is one. Many channel values also have a pending bit, so a report that repeats the
 * stored value can confirm an awaited change. Getters for interfaces and channels check the index
 * before touching an array and give a fallback when it is refused. The configuration and command
 * methods just log that they are not supported and return false.
 */
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <cstring>

const String XDanteDeviceProxy::C_defaultDanteDeviceImageName ("device_dante_png");
const Array<unsigned long long> XDanteDeviceProxy::C_emptyAvailableList;

namespace
{
    const String C_prefix ("XDanteDeviceProxy->");

    void xlogError (const char* operation, const String& text)
    {
        XLogger::Xlog (XLogLevelError, C_prefix + operation + ": " + text);
    }

    template <size_t Size>
    std::optional<std::array<unsigned char, Size>> xaddress (const unsigned char* bytes)
    {
        // A null pointer becomes no address. Otherwise `bytes` must point to at least Size bytes,
        // 4 for IP addresses and 6 for MAC addresses here; the result is a copy, so it does not
        // depend on the record staying alive.
        if (bytes == nullptr)
            return std::nullopt;

        std::array<unsigned char, Size> address {};
        std::memcpy (address.data(), bytes, Size);
        return address;
    }

    // Stores a different 4-byte address; true when it differed.
    bool xstoreAddress (XDanteDeviceID& record, int interface, unsigned int value,
                        const unsigned char* (XDanteDeviceID::*get) (int) const,
                        void (XDanteDeviceID::*set) (int, const unsigned char*))
    {
        unsigned char bytes[4] = {};
        XUtility::XconvertDanteIpAddressToByteArray (value, bytes);
        // A null result means there is nothing to compare with, so the new address is written and
        // reported as a change.
        const auto* stored = (record.*get) (interface);

        if (stored != nullptr && std::memcmp (stored, bytes, 4) == 0)
            return false;

        (record.*set) (interface, bytes);
        return true;
    }

    template <typename Item>
    bool xstore (Item& stored, const Item& value)
    {
        // The result tells callers whether there is a change to announce; storing the same value
        // again gives false.
        if (stored == value)
            return false;

        stored = value;
        return true;
    }

    // The same for a field of the record reached through its getter and setter.
    template <typename Record, typename Item, typename Getter, typename Setter>
    bool xstoreField (Record& record, Getter get, Setter set, const Item& value)
    {
        // Getter and setter types are deduced from the arguments, which works only for members
        // that are not overloaded; xstoreText serves the overloaded text setters.
        if ((record.*get)() == value)
            return false;

        (record.*set) (value);
        return true;
    }

    // The same for a text field, whose setter has a form for device bytes too.
    template <typename Getter, typename Setter>
    bool xstoreText (XDanteDeviceID& record, const String& (Getter::*get)() const, void (Setter::*set) (const String&),
                     const String& value)
    {
        // The parameter types spell out the const String& form, which lets the compiler pick it
        // from an overloaded setter. Getter and Setter are separate because XgetDeviceName is
        // named through XDeviceID and its setter through XDanteDeviceID.
        if ((record.*get)() == value)
            return false;

        (record.*set) (value);
        return true;
    }
}

XDanteDeviceProxy::XDanteDeviceProxy (const XDeviceID* record) : XDeviceProxy (record)
{
    // Channels count as muted until a report says otherwise. A first report of muted is therefore
    // no change, while a first report of unmuted sends the mute message.
    txMuted.fill (true);
    rxMuted.fill (true);
}

XDanteDeviceProxy::~XDanteDeviceProxy() = default;

//==============================================================================
bool XDanteDeviceProxy::xhasDanteRecord() const
{
    return dynamic_cast<const XDanteDeviceID*> (XgetDeviceIDObj().get()) != nullptr;
}

// The change works on the record copy that xupdateRecord hands over and returns true when it
// altered something. A record of another type is left alone and the lambda gives false. Callers
// take the result as the sign to send a message.
bool XDanteDeviceProxy::xupdateDante (const std::function<bool (XDanteDeviceID&)>& change)
{
    return xupdateRecord ([&change] (XDeviceID& copy)
    {
        auto* dante = dynamic_cast<XDanteDeviceID*> (&copy);
        return dante != nullptr && change (*dante);
    });
}

bool XDanteDeviceProxy::xvalidInterface (int interface, const char* operation)
{
    // The per-interface getters ask here before they index their arrays. Numbering starts at 0, so
    // 2 is refused and logged. The record's interface count plays no part: index 1 passes for a
    // device with one interface.
    if (interface == 0 || interface == 1)
        return true;

    xlogError (operation, "Invalid interface Number " + String (interface));
    return false;
}

bool XDanteDeviceProxy::xexistingInterface (int interface, const char* operation) const
{
    // Stricter than xvalidInterface: the index must also lie below the record's interface count.
    // With a count of 1, index 1 is refused; without a Dante record the count is 0 and both are.
    if ((interface == 0 || interface == 1) && interface < XgetDanteNumOfInterface())
        return true;

    xlogError (operation, "trying to set non-exists interface number : " + String (interface) + ". Aborted!");
    return false;
}

bool XDanteDeviceProxy::xreadableChannel (int channel, bool transmit, const char* operation) const
{
    if (xhasDanteRecord())
    {
        const int count = transmit ? XgetDanteNumOfOutput() : XgetDanteNumOfInput();

        // With 8 outputs, transmit channel 8 is logged and refused here. Channel -1 passes this
        // test and is refused by the array check below without a log line.
        if (channel >= count)
        {
            xlogError (operation, String (transmit ? "Invalid Output Channel Number " : "Invalid Input Channel Number ") + String (channel));
            return false;
        }
    }

    // The array bound holds also without a Dante record, when there is no count to compare with,
    // and when a record's count exceeds C_maxChannels.
    return channel >= 0 && channel < C_maxChannels;
}

bool XDanteDeviceProxy::xwritableChannel (int channel, bool transmit, const char* operation)
{
    // Only the array size limits a write, not the record's channel count, so a report that arrives
    // before the count is kept. The channel getters give it out once the count covers it.
    if (channel >= 0 && channel < C_maxChannels)
        return true;

    xlogError (operation, String (transmit ? "Invalid Out Channel " : "Invalid In Channel ") + String (channel));
    return false;
}

//==============================================================================
// Overrides of the base.
bool XDanteDeviceProxy::XsetProxyOnlineStatus (bool online)
{
    // A false from the base ends the call here, and no Dante message goes out.
    if (! XDeviceProxy::XsetProxyOnlineStatus (online))
        return false;

    XsendActionMessage (XProxyActionDanteOnline);
    return true;
}

XDeviceMacAddress XDanteDeviceProxy::XgetDeviceMacAddress() const
{
    // Interface 0 stands for the whole device. When it has no stored address the result is all
    // zeros; a caller that must tell the two apart needs XgetDanteDeviceMac.
    return XgetDanteDeviceMac (0).value_or (XDeviceMacAddress {});
}

XDeviceIPv4Address XDanteDeviceProxy::XgetDeviceIPAddress() const
{
    return XgetDanteDeviceIp (0).value_or (XDeviceIPv4Address {});
}

bool XDanteDeviceProxy::XgetDeviceDHCPEnableFlag() const
{
    return XgetDanteDeviceDHCP (0);
}

int XDanteDeviceProxy::XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour) const
{
    if (type == KorvelIOTypeNetworkAudio && xhasDanteRecord())
    {
        // Behaviour 0 selects the inputs and 1 the outputs. Other values, other point types and
        // records that are not Dante go to the base.
        if ((int) behaviour == 0)
            return XgetDanteNumOfInput();

        if ((int) behaviour == 1)
            return XgetDanteNumOfOutput();
    }

    return XDeviceProxy::XgetNumIOPoints (type, behaviour);
}

void XDanteDeviceProxy::XtimerCallback()
{
    // Both conditions are read at each callback, so switching periodicIfstatQuery or going offline
    // takes effect at the next one.
    if (XgetProxyOnlineStatus() && periodicIfstatQuery)
        XsendDeviceIfstatQuery();
}

//==============================================================================
// Reads of the record.
unsigned long long XDanteDeviceProxy::XgetDanteDeviceManufacturerID() const
{
    // The first argument is the fallback for a record that is not a Dante one; the lambda sees the
    // record typed as XDanteDeviceID. The getters below follow the same pattern.
    return xfromRecord<XDanteDeviceID> (0ull, [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceManufacturerID(); });
}

unsigned long long XDanteDeviceProxy::XgetDanteDeviceModelID() const
{
    return xfromRecord<XDanteDeviceID> (0ull, [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceModelID(); });
}

String XDanteDeviceProxy::XgetDanteDeviceVendor() const
{
    return xfromRecord<XDanteDeviceID> (String(), [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceVendor(); });
}

String XDanteDeviceProxy::XgetDanteDeviceProductType() const
{
    return xfromRecord<XDanteDeviceID> (String(), [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceProductType(); });
}

String XDanteDeviceProxy::XgetDanteDeviceProductVersion() const
{
    return xfromRecord<XDanteDeviceID> (String(), [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceProductVersion(); });
}

String XDanteDeviceProxy::XgetDanteDeviceModelName() const
{
    return xfromRecord<XDanteDeviceID> (String(), [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceModelName(); });
}

String XDanteDeviceProxy::XgetDanteDeviceSWVersion() const
{
    return xfromRecord<XDanteDeviceID> (String(), [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceSWVersion(); });
}

String XDanteDeviceProxy::XgetDanteDeviceFWVersion() const
{
    return xfromRecord<XDanteDeviceID> (String(), [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceFWVersion(); });
}

unsigned long long XDanteDeviceProxy::XgetDanteDeviceSRate() const
{
    return xfromRecord<XDanteDeviceID> (0ull, [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceSRate(); });
}

unsigned long long XDanteDeviceProxy::XgetDanteDeviceEnc() const
{
    return xfromRecord<XDanteDeviceID> (0ull, [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceEnc(); });
}

Array<unsigned long long> XDanteDeviceProxy::XgetDanteDeviceAvailableSRate() const
{
    return xfromRecord<XDanteDeviceID> (C_emptyAvailableList, [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceAvailableSRate(); });
}

Array<unsigned long long> XDanteDeviceProxy::XgetDanteDeviceAvailabeEnc() const
{
    return xfromRecord<XDanteDeviceID> (C_emptyAvailableList, [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceAvailabeEnc(); });
}

unsigned int XDanteDeviceProxy::XgetDanteDeviceCapability() const
{
    return xfromRecord<XDanteDeviceID> (0u, [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceCapability(); });
}

bool XDanteDeviceProxy::XgetDanteDeviceClockPreferredMaster() const
{
    return xfromRecord<XDanteDeviceID> (false, [] (const XDanteDeviceID& r) { return r.XgetDanteDeviceClockPreferredMaster(); });
}

int XDanteDeviceProxy::XgetDanteNumOfInterface() const
{
    // The fallback of 0 matters: it makes xexistingInterface refuse each index while there is no
    // Dante record.
    return xfromRecord<XDanteDeviceID> (0, [] (const XDanteDeviceID& r) { return r.XgetDanteNumOfInterface(); });
}

int XDanteDeviceProxy::XgetDanteNumOfInput() const
{
    return xfromRecord<XDanteDeviceID> (0, [] (const XDanteDeviceID& r) { return r.XgetDanteNumOfInput(); });
}

int XDanteDeviceProxy::XgetDanteNumOfOutput() const
{
    return xfromRecord<XDanteDeviceID> (0, [] (const XDanteDeviceID& r) { return r.XgetDanteNumOfOutput(); });
}

//==============================================================================
// Per interface.
bool XDanteDeviceProxy::XgetDanteInterfaceOnline (int i) const
{
    // Read from the proxy's own array, not the record. && keeps an invalid index from reaching the
    // array, and the answer is then false.
    return xvalidInterface (i, "XgetDanteInterfaceOnline") && interfaceOnline[(size_t) i];
}

int XDanteDeviceProxy::XgetDanteInterfaceSpeed (int i) const
{
    return xvalidInterface (i, "XgetDanteInterfaceSpeed") ? linkSpeeds[(size_t) i] : 0;
}

KorvelDanteClockState XDanteDeviceProxy::XgetDanteDeviceClockState (int i) const
{
    return xvalidInterface (i, "XgetDanteDeviceClockState") ? clockStates[(size_t) i] : KorvelDanteClockStateUnknown;
}

String XDanteDeviceProxy::XgetDanteDeviceClockStateName (int i) const
{
    return xvalidInterface (i, "XgetDanteDeviceClockStateName") ? clockStateNames[(size_t) i] : String();
}

int XDanteDeviceProxy::XgetDanteIfstatTxUtilitization (int i) const
{
    return xvalidInterface (i, "XgetDanteIfstatTxUtilitization") ? txUtilisation[(size_t) i] : 0;
}

int XDanteDeviceProxy::XgetDanteIfstatRxUtilitization (int i) const
{
    return xvalidInterface (i, "XgetDanteIfstatRxUtilitization") ? rxUtilisation[(size_t) i] : 0;
}

int XDanteDeviceProxy::XgetDanteIfstatTxErrorCount (int i) const
{
    return xvalidInterface (i, "XgetDanteIfstatTxErrorCount") ? txErrors[(size_t) i] : 0;
}

int XDanteDeviceProxy::XgetDanteIfstatRxErrorCount (int i) const
{
    return xvalidInterface (i, "XgetDanteIfstatRxErrorCount") ? rxErrors[(size_t) i] : 0;
}

uint16 XDanteDeviceProxy::XgetDanteIfstatFlags (int i) const
{
    return xvalidInterface (i, "XgetDanteIfstatFlags") ? ifstatFlags[(size_t) i] : (uint16) 0;
}

std::optional<XDeviceIPv4Address> XDanteDeviceProxy::XgetDanteDeviceIp (int i) const
{
    // The check comes before the record is read, so the record's getter is not called with an
    // index other than 0 or 1.
    if (! xvalidInterface (i, "XgetDanteDeviceIp"))
        return std::nullopt;

    // No address comes back in three cases: the index is refused, the record is not a Dante one,
    // or the record has no bytes for this interface. xaddress copies the bytes inside the lambda,
    // while the record is at hand.
    return xfromRecord<XDanteDeviceID> (std::optional<XDeviceIPv4Address>(), [i] (const XDanteDeviceID& r) { return xaddress<4> (r.XgetDanteDeviceIP (i)); });
}

std::optional<XDeviceIPv4Address> XDanteDeviceProxy::XgetDanteDeviceSubnetMask (int i) const
{
    if (! xvalidInterface (i, "XgetDanteDeviceSubnetMask"))
        return std::nullopt;

    return xfromRecord<XDanteDeviceID> (std::optional<XDeviceIPv4Address>(), [i] (const XDanteDeviceID& r) { return xaddress<4> (r.XgetDanteDeviceSubnetMask (i)); });
}

std::optional<XDeviceIPv4Address> XDanteDeviceProxy::XgetDanteDeviceGateway (int i) const
{
    if (! xvalidInterface (i, "XgetDanteDeviceGateway"))
        return std::nullopt;

    return xfromRecord<XDanteDeviceID> (std::optional<XDeviceIPv4Address>(), [i] (const XDanteDeviceID& r) { return xaddress<4> (r.XgetDanteDeviceGateway (i)); });
}

std::optional<XDeviceIPv4Address> XDanteDeviceProxy::XgetDanteDeviceDNS (int i) const
{
    if (! xvalidInterface (i, "XgetDanteDeviceDNS"))
        return std::nullopt;

    return xfromRecord<XDanteDeviceID> (std::optional<XDeviceIPv4Address>(), [i] (const XDanteDeviceID& r) { return xaddress<4> (r.XgetDanteDeviceDNS (i)); });
}

std::optional<XDeviceMacAddress> XDanteDeviceProxy::XgetDanteDeviceMac (int i) const
{
    if (! xvalidInterface (i, "XgetDanteDeviceMac"))
        return std::nullopt;

    return xfromRecord<XDanteDeviceID> (std::optional<XDeviceMacAddress>(), [i] (const XDanteDeviceID& r) { return xaddress<6> (r.XgetDanteDeviceMac (i)); });
}

bool XDanteDeviceProxy::XgetDanteDeviceDHCP (int i) const
{
    if (! xvalidInterface (i, "XgetDanteDeviceDHCP"))
        return false;

    return xfromRecord<XDanteDeviceID> (false, [i] (const XDanteDeviceID& r) { return r.XgetDanteDeviceDHCP (i); });
}

//==============================================================================
// Per channel.
String XDanteDeviceProxy::XgetDanteTransmitChannelName (int n) const
{
    // Refused channels give an empty string, so a caller cannot tell them from a channel that has
    // no name yet.
    return xreadableChannel (n, true, "XgetDanteTransmitChannelName") ? txNames[(size_t) n] : String();
}

String XDanteDeviceProxy::XgetDanteTransmitChannelLabel (int n) const
{
    return xreadableChannel (n, true, "XgetDanteTransmitChannelLabel") ? txLabels[(size_t) n] : String();
}

int XDanteDeviceProxy::XgetDanteTransmitChannelSamplingRate (int n) const
{
    return xreadableChannel (n, true, "XgetDanteTransmitChannelSamplingRate") ? txRates[(size_t) n] : 0;
}

bool XDanteDeviceProxy::XgetDanteTransmitChannelMuteState (int n) const
{
    // The fallback is true: a channel that cannot be read counts as muted, in line with the
    // array's starting value.
    return xreadableChannel (n, true, "XgetDanteTransmitChannelMuteState") ? txMuted[(size_t) n] : true;
}

bool XDanteDeviceProxy::XgetDanteTransmitChannelEnableState (int n) const
{
    return xreadableChannel (n, true, "XgetDanteTransmitChannelEnableState") && txEnabled[(size_t) n];
}

String XDanteDeviceProxy::XgetDanteReceiveChannelName (int n) const
{
    return xreadableChannel (n, false, "XgetDanteReceiveChannelName") ? rxNames[(size_t) n] : String();
}

String XDanteDeviceProxy::XgetDanteReceiveConnectionName (int n) const
{
    return xreadableChannel (n, false, "XgetDanteReceiveConnectionName") ? rxConnections[(size_t) n] : String();
}

int XDanteDeviceProxy::XgetDanteReceiveChannelSamplingRate (int n) const
{
    return xreadableChannel (n, false, "XgetDanteReceiveChannelSamplingRate") ? rxRates[(size_t) n] : 0;
}

bool XDanteDeviceProxy::XgetDanteReceiveChannelMuteState (int n) const
{
    return xreadableChannel (n, false, "XgetDanteReceiveChannelMuteState") ? rxMuted[(size_t) n] : true;
}

uint16 XDanteDeviceProxy::XgetPendingConfirmation (int n) const
{
    // Checks the array size only, without a log line, so bits can be read for channels above the
    // record's count. Zero means that nothing is awaited or that the index is out of range.
    return n >= 0 && n < C_maxChannels ? pending[(size_t) n] : (uint16) 0;
}

void XDanteDeviceProxy::XmarkPendingConfirmation (int n, uint16 bits)
{
    // OR adds the new bits to those still awaited, so marking a mute change keeps an earlier name
    // change pending. xupdateConfirmed later clears each bit on its own.
    if (xwritableChannel (n, true, "XmarkPendingConfirmation"))
        pending[(size_t) n] = (uint16) (pending[(size_t) n] | bits);
}

//==============================================================================
// Setters.
void XDanteDeviceProxy::XsetNumOfDanteInput (int count)
{
    // Writes the count without announcing it here; XdeviceNumberOfDanteIOUpdate is the path that
    // sends the channel count message.
    xupdateDante ([count] (XDanteDeviceID& r) { return xstoreField (r, &XDanteDeviceID::XgetDanteNumOfInput, &XDanteDeviceID::XsetDanteNumOfInput, count); });
}

void XDanteDeviceProxy::XsetNumOfDanteOutput (int count)
{
    xupdateDante ([count] (XDanteDeviceID& r) { return xstoreField (r, &XDanteDeviceID::XgetDanteNumOfOutput, &XDanteDeviceID::XsetDanteNumOfOutput, count); });
}

void XDanteDeviceProxy::XsetDanteInterfaceOnline (int i, bool online)
{
    // Sets the flag alone: unlike XdeviceInterfaceOnlineStatusUpdate, it sends no message and does
    // not work out the device's online state again.
    if (xvalidInterface (i, "XsetDanteInterfaceOnline"))
        interfaceOnline[(size_t) i] = online;
}

//==============================================================================
// Updates.
void XDanteDeviceProxy::xapplyOnlineState (bool online)
{
    // Through the base, which joins or leaves the network tick as the flag changes.
    XsetDeviceOnlineStatus (online);
    // Ready follows online directly, with no separate check of the device between the two.
    XsetDeviceReadyStatus (online ? KorvelDeviceReadyStatusReady : KorvelDeviceReadyStatusNotSet);
}

void XDanteDeviceProxy::XdeviceOnlineStatusUpdate (const String& name, bool online)
{
    // Checked first, so that a record of another type keeps its online and ready state too.
    if (! xhasDanteRecord())
        return;

    if (xupdateDante ([&name] (XDanteDeviceID& r) { return xstoreText (r, &XDeviceID::XgetDeviceName, &XDanteDeviceID::XsetDeviceName, name); }))
        XsendActionMessage (XProxyActionName);

    xapplyOnlineState (online);
}

void XDanteDeviceProxy::XdeviceIdentityUpdate (const String& name, const String& vendor, unsigned long long manufacturerID,
                                               const String& productType, unsigned long long modelID, const String& productVersion)
{
    // All six fields go through one record update, so at most one identity message follows however
    // many differ.
    const bool changed = xupdateDante ([&] (XDanteDeviceID& r)
    {
        bool any = xstoreText (r, &XDeviceID::XgetDeviceName, &XDanteDeviceID::XsetDeviceName, name);
        // The store stands left of ||. With `any` first, one change would short-circuit the rest
        // and leave later fields unwritten.
        any = xstoreText (r, &XDanteDeviceID::XgetDanteDeviceProductType, &XDanteDeviceID::XsetDanteDeviceProductType, productType) || any;
        any = xstoreField (r, &XDanteDeviceID::XgetDanteDeviceModelID, &XDanteDeviceID::XsetDanteDeviceModelID, modelID) || any;
        any = xstoreText (r, &XDanteDeviceID::XgetDanteDeviceVendor, &XDanteDeviceID::XsetDanteDeviceVendor, vendor) || any;
        any = xstoreField (r, &XDanteDeviceID::XgetDanteDeviceManufacturerID, &XDanteDeviceID::XsetDanteDeviceManufacturerID, manufacturerID) || any;
        any = xstoreField (r, &XDanteDeviceID::XgetDanteDeviceProductVersion, &XDanteDeviceID::XsetDanteDeviceProductVersion, productVersion) || any;
        return any;
    });

    if (changed)
        XsendActionMessage (XProxyActionDanteIdentity);
}

void XDanteDeviceProxy::XdeviceInterfaceUpdate (int interfaceCount, int i, const unsigned char* mac, unsigned int ip)
{
    if (interfaceCount > C_maxInterfaces)
    {
        xlogError ("XdeviceInterfaceUpdateHandler", "max interface too large : " + String (interfaceCount));
        // The update goes on with the limit as its count, so an address for interface 0 or 1 is
        // still stored.
        interfaceCount = C_maxInterfaces;
    }

    // Worked out before the update because the interface count is stored for a bad index too; only
    // the addresses are skipped.
    const bool valid = i == 0 || i == 1;
    const bool changed = xupdateDante ([&] (XDanteDeviceID& r)
    {
        bool any = xstoreField (r, &XDanteDeviceID::XgetDanteNumOfInterface, &XDanteDeviceID::XsetDanteNumOfInterface, interfaceCount);

        if (valid && mac != nullptr)
        {
            // The MAC arrives as bytes, so it is compared directly: six bytes, with a missing
            // stored address taken as different. A null mac leaves the stored one as it is.
            const auto* stored = r.XgetDanteDeviceMac (i);

            if (stored == nullptr || std::memcmp (stored, mac, 6) != 0)
            {
                r.XsetDanteDeviceMac (i, mac);
                any = true;
            }
        }

        if (valid)
            any = xstoreAddress (r, i, ip, &XDanteDeviceID::XgetDanteDeviceIP, &XDanteDeviceID::XsetDanteDeviceIP) || any;

        return any;
    });

    if (! valid)
    {
        if (xhasDanteRecord())
            xlogError ("XdeviceInterfaceUpdateHandler", "trying to set interface number : " + String (i) + ". Aborted!");

        return;
    }

    if (changed)
    {
        XsendActionMessage (XProxyActionDanteInterfaceAddress);
        XsendActionMessage (XProxyActionDanteDetails);
    }
}

void XDanteDeviceProxy::XdeviceInterfaceOnlineStatusUpdate (int i, bool online, int linkSpeed)
{
    // The record check comes first, so a record of another type returns without a log line;
    // xexistingInterface would log, since its count is then 0.
    if (! xhasDanteRecord() || ! xexistingInterface (i, "XdeviceInterfaceOnlineStatusUpdateHandler"))
        return;

    bool changed = xstore (interfaceOnline[(size_t) i], online);
    changed = xstore (linkSpeeds[(size_t) i], linkSpeed) || changed;

    if (changed)
        XsendActionMessage (XProxyActionDanteInterfaceOnline);

    // The device is online while at least one of its interfaces is. With two interfaces, losing 0
    // while 1 is up keeps it online.
    bool anyOnline = false;

    // Only interfaces the record counts take part, so a flag left in an uncounted slot has no say;
    // jmin keeps the index inside the array whatever the count.
    for (int index = 0; index < jmin (XgetDanteNumOfInterface(), C_maxInterfaces); ++index)
        anyOnline = anyOnline || interfaceOnline[(size_t) index];

    // Done even when this interface did not change, so that the device state follows flags set by
    // XsetDanteInterfaceOnline as well.
    xapplyOnlineState (anyOnline);
}

void XDanteDeviceProxy::XdeviceInterfaceDetailUpdate (int i, unsigned int subnetMask, unsigned int gateway, unsigned int dns, bool dhcp)
{
    if (! xhasDanteRecord() || ! xexistingInterface (i, "XdeviceInterfaceDetailUpdate"))
        return;

    const bool changed = xupdateDante ([&] (XDanteDeviceID& r)
    {
        bool any = xstoreAddress (r, i, subnetMask, &XDanteDeviceID::XgetDanteDeviceSubnetMask, &XDanteDeviceID::XsetDanteDeviceSubnetMask);
        any = xstoreAddress (r, i, gateway, &XDanteDeviceID::XgetDanteDeviceGateway, &XDanteDeviceID::XsetDanteDeviceGateway) || any;
        any = xstoreAddress (r, i, dns, &XDanteDeviceID::XgetDanteDeviceDNS, &XDanteDeviceID::XsetDanteDeviceDNS) || any;

        // Compared by hand because the DHCP getter and setter take the interface number, which
        // xstoreField cannot pass on.
        if (r.XgetDanteDeviceDHCP (i) != dhcp)
        {
            r.XsetDanteDeviceDHCP (i, dhcp);
            any = true;
        }

        return any;
    });

    if (changed)
        XsendActionMessage (XProxyActionDanteDetails);
}

void XDanteDeviceProxy::XdeviceVersionUpdate (const String& modelName, const String& softwareVersion, const String& firmwareVersion,
                                              unsigned int capability)
{
    const bool changed = xupdateDante ([&] (XDanteDeviceID& r)
    {
        bool any = xstoreText (r, &XDanteDeviceID::XgetDanteDeviceModelName, &XDanteDeviceID::XsetDanteDeviceModelName, modelName);
        any = xstoreField (r, &XDanteDeviceID::XgetDanteDeviceSWVersion, &XDanteDeviceID::XsetDanteDeviceSWVersion, softwareVersion) || any;
        any = xstoreField (r, &XDanteDeviceID::XgetDanteDeviceFWVersion, &XDanteDeviceID::XsetDanteDeviceFWVersion, firmwareVersion) || any;
        any = xstoreField (r, &XDanteDeviceID::XgetDanteDeviceCapability, &XDanteDeviceID::XsetDanteDeviceCapability, capability) || any;
        return any;
    });

    if (changed)
        XsendActionMessage (XProxyActionDanteDetails);
}

void XDanteDeviceProxy::XdeviceSamplingRateUpdate (unsigned long long rate, const Array<unsigned long long>& available)
{
    // Carries the rate's own result out of the lambda, whose return value is true for a Dante
    // record and cannot serve as the sign of a new rate.
    bool changed = false;
    xupdateDante ([&] (XDanteDeviceID& r)
    {
        changed = xstoreField (r, &XDanteDeviceID::XgetDanteDeviceSRate, &XDanteDeviceID::XsetDanteDeviceSRate, rate);
        // The list is replaced without comparing, and returning true tells xupdateRecord that the
        // copy was written even if the rate is the same.
        r.XsetDanteDeviceAvailableSRate (available);
        return true;
    });

    if (changed)
        XsendActionMessage (XProxyActionDanteDetails);
}

void XDanteDeviceProxy::XdeviceEncodingUpdate (unsigned long long encoding, const Array<unsigned long long>& available)
{
    bool changed = false;
    xupdateDante ([&] (XDanteDeviceID& r)
    {
        changed = xstoreField (r, &XDanteDeviceID::XgetDanteDeviceEnc, &XDanteDeviceID::XsetDanteDeviceEnc, encoding);
        r.XsetDanteDeviceAvailableEnc (available);
        return true;
    });

    if (changed)
        XsendActionMessage (XProxyActionDanteDetails);
}

void XDanteDeviceProxy::XdeviceClockingDetailUpdate (KorvelDanteClockServoState servo, bool preferredMaster, int drift,
                                                     int maximumDrift, uint16 capabilityFlags)
{
    if (! xhasDanteRecord())
        return;

    // Servo state, drift and capability flags live in the proxy, the preferred-master flag in the
    // record; the results are joined so that one clocking message covers both.
    bool changed = xstore (servoState, servo);
    changed = xstore (clockDrift, drift) || changed;
    changed = xstore (maximumClockDrift, maximumDrift) || changed;
    changed = xstore (clockCapabilityFlags, capabilityFlags) || changed;
    // The record update must stand left of ||, or a changed drift would keep the flag from being
    // stored.
    changed = xupdateDante ([preferredMaster] (XDanteDeviceID& r)
    {
        return xstoreField (r, &XDanteDeviceID::XgetDanteDeviceClockPreferredMaster, &XDanteDeviceID::XsetDanteDeviceClockPreferredMaster, preferredMaster);
    }) || changed;

    if (changed)
        XsendActionMessage (XProxyActionDanteClocking);
}

void XDanteDeviceProxy::XdeviceClockingStateUpdate (int i, KorvelDanteClockState state)
{
    if (! xhasDanteRecord() || ! xexistingInterface (i, "XdeviceClockingStateUpdate"))
        return;

    if (xstore (clockStates[(size_t) i], state))
        XsendActionMessage (XProxyActionDanteClocking);
}

void XDanteDeviceProxy::XdeviceIfstatUpdate (int i, uint64 transmitWord, uint64 receiveWord, uint16 flags)
{
    if (! xhasDanteRecord() || ! xexistingInterface (i, "XdeviceIfstatUpdate"))
        return;

    const auto slot = (size_t) i;
    // Each word packs two values: utilisation in the upper 32 bits, errors in the lower. A
    // transmitWord of 0x0000002A00000003 gives utilisation 42 and 3 errors.
    bool changed = xstore (txUtilisation[slot], (int) (uint32) (transmitWord >> 32));
    changed = xstore (txErrors[slot], (int) (uint32) transmitWord) || changed;
    changed = xstore (rxUtilisation[slot], (int) (uint32) (receiveWord >> 32)) || changed;
    changed = xstore (rxErrors[slot], (int) (uint32) receiveWord) || changed;
    changed = xstore (ifstatFlags[slot], flags) || changed;

    // One message covers all five values and carries the interface number, so a listener knows
    // which slot to read.
    if (changed)
        XsendActionMessage (XProxyActionDanteStatistics, i);
}

void XDanteDeviceProxy::XdeviceUnicastLatencyUpdate (unsigned long long latency, unsigned long long framesPerPacket,
                                                     unsigned long long minimum)
{
    // These three values are kept in the proxy only, so no Dante record is needed to take them in.
    bool changed = xstore (unicastLatency, latency);
    changed = xstore (latencyFramesPerPacket, framesPerPacket) || changed;
    changed = xstore (minimumLatency, minimum) || changed;

    if (changed)
        XsendActionMessage (XProxyActionDanteLatency);
}

void XDanteDeviceProxy::XdeviceNumberOfDanteIOUpdate (int receiveCount, int transmitCount)
{
    const bool changed = xupdateDante ([&] (XDanteDeviceID& r)
    {
        bool any = xstoreField (r, &XDanteDeviceID::XgetDanteNumOfInput, &XDanteDeviceID::XsetDanteNumOfInput, receiveCount);
        any = xstoreField (r, &XDanteDeviceID::XgetDanteNumOfOutput, &XDanteDeviceID::XsetDanteNumOfOutput, transmitCount) || any;
        return any;
    });

    if (changed)
        XsendActionMessage (XProxyActionDanteChannelCount);
}

// Handles one report for a channel value that may be awaiting confirmation. A value that differs
// is stored and announced as changed, with the pending bit left set; a report equal to the stored
// value clears the bit and announces the confirmation. With a name pending and "A" stored, the
// reports "B" and "B" send first changed, then confirmed. `n` must have passed a channel check,
// since the array is indexed at once.
template <typename Item>
void XDanteDeviceProxy::xupdateConfirmed (int n, Item& stored, const Item& reported, uint16 bit, XProxyActionType changed,
                                          XProxyActionType confirmed)
{
    auto& word = pending[(size_t) n];

    if (xstore (stored, reported))
    {
        XsendActionMessage (changed, n);
    }
    else if ((word & bit) != 0)
    {
        // Clears this bit alone; other changes awaited on the channel stay pending. Later equal
        // reports then send nothing for this value.
        word = (uint16) (word & ~bit);
        XsendActionMessage (confirmed, n);
    }
}

// For values without a pending bit: a repeated report is silent, and a change is announced with
// its channel number.
template <typename Item>
void XDanteDeviceProxy::xupdateUnconfirmed (int n, Item& stored, const Item& reported, XProxyActionType changed)
{
    if (xstore (stored, reported))
        XsendActionMessage (changed, n);
}

void XDanteDeviceProxy::XdeviceDanteTransmitChannelNameChanged (int n, const String& name, const String& label)
{
    if (! xhasDanteRecord() || ! xwritableChannel (n, true, "XdeviceDanteTransmitChannelNameChanged"))
        return;

    const auto slot = (size_t) n;
    // Name and label have a bit each, so one can be confirmed while the other still waits, and a
    // single report can send two messages.
    xupdateConfirmed (n, txNames[slot], name, C_pendingTxName, XProxyActionTxName, XProxyActionTxNameConfirmed);
    xupdateConfirmed (n, txLabels[slot], label, C_pendingTxLabel, XProxyActionTxLabel, XProxyActionTxLabelConfirmed);
}

void XDanteDeviceProxy::XdeviceDanteTransmitChannelInfoChanged (int n, int samplingRate, bool enabled, bool muted)
{
    if (! xhasDanteRecord() || ! xwritableChannel (n, true, "XdeviceDanteTransmitChannelInfoChanged"))
        return;

    const auto slot = (size_t) n;
    xupdateUnconfirmed (n, txRates[slot], samplingRate, XProxyActionTxSamplingRate);
    xupdateConfirmed (n, txEnabled[slot], enabled, C_pendingTxEnable, XProxyActionTxEnable, XProxyActionTxEnableConfirmed);
    xupdateConfirmed (n, txMuted[slot], muted, C_pendingTxMute, XProxyActionTxMute, XProxyActionTxMuteConfirmed);
}

void XDanteDeviceProxy::XdeviceDanteReceiveChannelNameChanged (int n, const String& name)
{
    if (! xhasDanteRecord() || ! xwritableChannel (n, false, "XdeviceDanteReceiveChannelNameChanged"))
        return;

    xupdateConfirmed (n, rxNames[(size_t) n], name, C_pendingRxName, XProxyActionRxName, XProxyActionRxNameConfirmed);
}

void XDanteDeviceProxy::XdeviceDanteReceiveChannelConnectionChanged (int n, const String& connection)
{
    if (! xhasDanteRecord() || ! xwritableChannel (n, false, "XdeviceDanteReceiveChannelConnectionChanged"))
        return;

    // An empty string is handled like any other value, so a cleared connection is a change and a
    // repeated one can confirm it.
    xupdateConfirmed (n, rxConnections[(size_t) n], connection, C_pendingRxConnection, XProxyActionRxConnection,
                      XProxyActionRxConnectionConfirmed);
}

void XDanteDeviceProxy::XdeviceDanteReceiveChannelInfoChanged (int n, int samplingRate, bool muted)
{
    if (! xhasDanteRecord() || ! xwritableChannel (n, false, "XdeviceDanteReceiveChannelInfoChanged"))
        return;

    const auto slot = (size_t) n;
    xupdateUnconfirmed (n, rxRates[slot], samplingRate, XProxyActionRxSamplingRate);
    // Because rxMuted starts as true, a first report of muted with C_pendingRxMute set confirms at
    // once.
    xupdateConfirmed (n, rxMuted[slot], muted, C_pendingRxMute, XProxyActionRxMute, XProxyActionRxMuteConfirmed);
}

//==============================================================================
// Configuration and commands: nothing here reaches a Dante device.
bool XDanteDeviceProxy::xnotSupported (const char* operation)
{
    // Logged as information, not as an error, and the false result tells the caller that the
    // request had no effect.
    XLogger::Xlog (XLogLevelInfo, C_prefix + operation + ": not supported");
    return false;
}

// The parameters of the methods from here on are unnamed because they are not used; no stored
// value changes and no pending bit is set.
bool XDanteDeviceProxy::XcleanupAndDisconnectDevice()                            { return xnotSupported ("XcleanupAndDisconnectDevice"); }
bool XDanteDeviceProxy::XsendDeviceSoftReset()                                   { return xnotSupported ("XsendDeviceSoftReset"); }
bool XDanteDeviceProxy::XsendDeviceIdentify()                                    { return xnotSupported ("XsendDeviceIdentify"); }
// XtimerCallback calls this one too while its conditions hold, and drops the false result.
bool XDanteDeviceProxy::XsendDeviceIfstatQuery()                                 { return xnotSupported ("XsendDeviceIfstatQuery"); }
bool XDanteDeviceProxy::XsendDeviceIfstatClearError()                            { return xnotSupported ("XsendDeviceIfstatClearError"); }
bool XDanteDeviceProxy::XconfigDeviceClockingPerferredMaster (bool)              { return xnotSupported ("XconfigDeviceClockingPerferredMaster"); }
bool XDanteDeviceProxy::XconfigDeviceClockingSlaveOnly (bool)                    { return xnotSupported ("XconfigDeviceClockingSlaveOnly"); }
bool XDanteDeviceProxy::XconfigDeviceSamplingRate (unsigned long long)           { return xnotSupported ("XconfigDeviceSamplingRate"); }
bool XDanteDeviceProxy::XconfigDeviceEncodingFormat (unsigned long long)         { return xnotSupported ("XconfigDeviceEncodingFormat"); }
bool XDanteDeviceProxy::XconfigDeviceInterfaceDynamic (int)                      { return xnotSupported ("XconfigDeviceInterfaceDynamic"); }
bool XDanteDeviceProxy::XconfigDeviceInterfaceStatic (int, unsigned int, unsigned int, unsigned int, unsigned int)
{
    return xnotSupported ("XconfigDeviceInterfaceStatic");
}
bool XDanteDeviceProxy::XconfigDeviceUnicastPerformance (unsigned long long, unsigned long long)
{
    return xnotSupported ("XconfigDeviceUnicastPerformance");
}
bool XDanteDeviceProxy::XconfigConnectDeviceReceiveChannel (unsigned int, const String&, const String&)
{
    return xnotSupported ("XconfigConnectDeviceReceiveChannel");
}
bool XDanteDeviceProxy::XconfigClearDeviceReceiveChannel (unsigned int)          { return xnotSupported ("XconfigClearDeviceReceiveChannel"); }
bool XDanteDeviceProxy::XconfigSetDeviceReceiveChannelName (int, const String&)  { return xnotSupported ("XconfigSetDeviceReceiveChannelName"); }
bool XDanteDeviceProxy::XconfigSetDeviceTransmitChannelLabel (int, const String&) { return xnotSupported ("XconfigSetDeviceTransmitChannelLabel"); }
bool XDanteDeviceProxy::XconfigSetDeviceReceiveChannelMute (int, bool)           { return xnotSupported ("XconfigSetDeviceReceiveChannelMute"); }
bool XDanteDeviceProxy::XconfigSetDeviceTransmitChannelMute (int, bool)          { return xnotSupported ("XconfigSetDeviceTransmitChannelMute"); }
bool XDanteDeviceProxy::XconfigSetDeviceTransmitChannelEnable (int, bool)        { return xnotSupported ("XconfigSetDeviceTransmitChannelEnable"); }
bool XDanteDeviceProxy::XconfigSetDeviceName (const String&)                     { return xnotSupported ("XconfigSetDeviceName"); }
