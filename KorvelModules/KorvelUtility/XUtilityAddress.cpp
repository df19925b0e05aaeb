#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XNetworkInterfaceProvider.h"

#include <cstring>

const String XUtility::C_ipBroadcastAddress ("255.255.255.255");
const StringArray XUtility::C_filterOutIPs { "127.0.0.1", "0.0.0.0" };
const StringArray XUtility::C_filterOutMACs { "00-00-00-00-00-00" };

namespace
{
    constexpr int xipAddressSize = 4;
    constexpr int xmacAddressSize = 6;
    constexpr XLiteralID xmessageZeroAddress = 351;
    constexpr XLiteralID xmessageNotSameSegment = 352;

    // One number of a dotted address: 1 to 3 decimal digits, no sign, at most 255.
    bool xparseAddressNumber (const String& text, unsigned char& byte)
    {
        if (text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789"))
            return false;

        const int value = text.getIntValue();

        if (value > 255)
            return false;

        byte = (unsigned char) value;
        return true;
    }

    bool xisZeroAddress (const unsigned char* bytes)
    {
        for (int i = 0; i < xipAddressSize; ++i)
            if (bytes[i] != 0)
                return false;

        return true;
    }

    bool xisMulticast (const IPAddress& address)
    {
        return address.address[0] >= 224 && address.address[0] <= 239;
    }

    Array<IPAddress> xhostIPv4Addresses()
    {
        return XNetworkInterfaceProvider::XgetInstance()->XgetIPv4Addresses();
    }

    Array<MACAddress> xhostMacAddresses()
    {
        return XNetworkInterfaceProvider::XgetInstance()->XgetMacAddresses();
    }

    // Entry `index` of the host's list; an index past the end gives the first entry, a
    // negative one a zero address; an empty list leaves the output as it was.
    template <typename Address>
    void xpickHostAddress (const Array<Address>& list, int index, unsigned char* bytes, int size,
                           const uint8* (*bytesOf) (const Address&))
    {
        if (bytes == nullptr || list.isEmpty())
            return;

        if (index < 0)
        {
            std::memset (bytes, 0, (size_t) size);
            return;
        }

        std::memcpy (bytes, bytesOf (list[index < list.size() ? index : 0]), (size_t) size);
    }

    const uint8* xipBytes (const IPAddress& address)   { return address.address; }
    const uint8* xmacBytes (const MACAddress& address) { return address.getBytes(); }

    String xhexBytes (const unsigned char* data, unsigned int size)
    {
        String text;

        if (data != nullptr)
        {
            text.preallocateBytes ((size_t) size * 3);

            for (unsigned int i = 0; i < size; ++i)
                text << String::toHexString ((int) data[i]).paddedLeft ('0', 2) << ' ';
        }

        return text;
    }
}

//==============================================================================
bool XUtility::XconvertStringToIPAddress (const String& text, unsigned char* bytes)
{
    if (bytes == nullptr)
        return false;

    std::memset (bytes, 0, xipAddressSize);
    int start = 0;

    for (int i = 0; i < xipAddressSize; ++i)
    {
        const bool last = (i == xipAddressSize - 1);
        const int dot = last ? text.length() : text.indexOfChar (start, '.');

        if (dot <= start || ! xparseAddressNumber (text.substring (start, dot), bytes[i]))
        {
            std::memset (bytes, 0, xipAddressSize);
            return false;
        }

        start = dot + 1;
    }

    return true;
}

unsigned int XUtility::XconvertStringToIPAddress (const String& text)
{
    unsigned char bytes[xipAddressSize];
    return XconvertStringToIPAddress (text, bytes) ? XconvertIpAddressToInt (bytes) : 0;
}

String XUtility::XconvertIpAddressToString (const unsigned char* bytes)
{
    if (bytes == nullptr)
        return C_stringEmpty;

    return String (bytes[0]) + "." + String (bytes[1]) + "." + String (bytes[2]) + "." + String (bytes[3]);
}

String XUtility::XconvertCabrelonIpAddressToString (const unsigned char* bytes)
{
    return XconvertIpAddressToString (bytes);
}

String XUtility::XconvertIpAddressToString (unsigned int value)
{
    return IPAddress ((uint32) value).toString();
}

unsigned int XUtility::XconvertIpAddressToInt (const unsigned char* bytes)
{
    if (bytes == nullptr)
        return 0;

    return ((unsigned int) bytes[0] << 24) | ((unsigned int) bytes[1] << 16)
         | ((unsigned int) bytes[2] << 8) | (unsigned int) bytes[3];
}

void XUtility::XconvertIpAddressToByteArray (unsigned int value, unsigned char* bytes)
{
    if (bytes == nullptr)
        return;

    for (int i = 0; i < xipAddressSize; ++i)
        bytes[i] = (unsigned char) (value >> (8 * (xipAddressSize - 1 - i)));
}

void XUtility::XconvertDanteIpAddressToByteArray (unsigned int value, unsigned char* bytes)
{
    if (bytes == nullptr)
        return;

    for (int i = 0; i < xipAddressSize; ++i)
        bytes[i] = (unsigned char) (value >> (8 * i));
}

void XUtility::XreverseIpAddressByteOrder (unsigned char* bytes)
{
    std::swap (bytes[0], bytes[3]);
    std::swap (bytes[1], bytes[2]);
}

bool XUtility::XisSameIPAddress (const unsigned char* a, const unsigned char* b)
{
    return std::memcmp (a, b, xipAddressSize) == 0;
}

//==============================================================================
bool XUtility::XconvertStringToMacAddress (const String& text, unsigned char* bytes)
{
    if (bytes == nullptr)
        return false;

    for (int i = 0; i < xmacAddressSize; ++i)
    {
        const int position = 3 * i;
        const String pair = text.substring (position, position + 2);
        const bool needsSeparator = i < xmacAddressSize - 1;

        if (position >= text.length() || ! XisHexString (pair)
            || (needsSeparator && (position + 2 >= text.length()
                                   || ! C_validMacSeparacter.containsChar (text[position + 2]))))
        {
            std::memset (bytes, 0, xmacAddressSize);
            return false;
        }

        bytes[i] = (unsigned char) pair.getHexValue32();
    }

    return true;
}

String XUtility::XconvertMacAddressToString (const unsigned char* bytes)
{
    if (bytes == nullptr)
        return C_stringEmpty;

    return MACAddress (bytes).toString().toUpperCase();
}

long long XUtility::XconvertMacAddressToID (const unsigned char* bytes)
{
    if (bytes == nullptr)
        return 0;

    long long id = 0;

    for (int i = 0; i < xmacAddressSize; ++i)
        id = (id << 8) + bytes[i];

    return id;
}

void XUtility::XconvertCorrectIDToMacAddress (long long id, unsigned char* bytes)
{
    if (bytes == nullptr)
        return;

    for (int i = 0; i < xmacAddressSize; ++i)
        bytes[i] = (unsigned char) ((unsigned long long) id >> (8 * (xmacAddressSize - 1 - i)));
}

//==============================================================================
bool XUtility::XvalidateEthernetSameSubnet (const unsigned char* a, const unsigned char* b, const unsigned char* mask)
{
    for (int i = 0; i < xipAddressSize; ++i)
        if ((a[i] & mask[i]) != (b[i] & mask[i]))
            return false;

    return true;
}

bool XUtility::XvalidateInterfacesSameSubnet (const unsigned char* address, const StringArray& addressList,
                                              const unsigned char* mask)
{
    for (const auto& entry : addressList)
    {
        unsigned char entryBytes[xipAddressSize];

        // An entry that is no address lies in no subnet.
        if (XconvertStringToIPAddress (entry, entryBytes)
            && XvalidateEthernetSameSubnet (address, entryBytes, mask))
            return true;
    }

    return false;
}

bool XUtility::XvalidateEthernetSetup (const unsigned char* address, const unsigned char* gateway,
                                       const unsigned char* mask, bool dhcp, String& message)
{
    if (dhcp)
        return true;

    if (xisZeroAddress (address) || xisZeroAddress (gateway) || xisZeroAddress (mask))
    {
        message = XLiteral::XgetString (xmessageZeroAddress);
        return false;
    }

    if (! XvalidateEthernetSameSubnet (address, gateway, mask))
    {
        message = XLiteral::XgetString (xmessageNotSameSegment);
        return false;
    }

    return true;
}

//==============================================================================
void XUtility::XgetSystemFilteredIPAddressList (StringArray& list)
{
    const auto addresses = xhostIPv4Addresses();
    list.clear();

    for (const auto& address : addresses)
    {
        const auto text = address.toString();

        if (! C_filterOutIPs.contains (text) && ! xisMulticast (address))
            list.add (text);
    }
}

void XUtility::XgetSystemFilteredMacAddressList (StringArray& list)
{
    const auto addresses = xhostMacAddresses();
    list.clear();

    for (const auto& address : addresses)
    {
        const auto text = address.toString();

        if (! C_filterOutMACs.contains (text))
            list.add (text);
    }
}

String XUtility::XgetSystemIPAddressList()
{
    StringArray texts;

    for (const auto& address : xhostIPv4Addresses())
        texts.add (address.toString());

    return texts.joinIntoString (", ");
}

String XUtility::XgetSystemMacAddressList()
{
    StringArray texts;

    for (const auto& address : xhostMacAddresses())
        texts.add (address.toString());

    return texts.joinIntoString (", ");
}

void XUtility::XgetSystemIPAddress (int index, unsigned char* bytes)
{
    xpickHostAddress<IPAddress> (xhostIPv4Addresses(), index, bytes, xipAddressSize, xipBytes);
}

void XUtility::XgetSystemMacAddress (int index, unsigned char* bytes)
{
    xpickHostAddress<MACAddress> (xhostMacAddresses(), index, bytes, xmacAddressSize, xmacBytes);
}

//==============================================================================
void XUtility::XdumpBuffer (const String& label, const unsigned char* data, unsigned int size)
{
    XLogger::XdebugOutput (label + xhexBytes (data, size));
}

String XUtility::XformatHexStringData (const unsigned char* data, unsigned int size)
{
    return xhexBytes (data, size).dropLastCharacters (1);
}
