#pragma once

#include "KorvelJuceHeader.h"

// The identity and last-known state of one networked unit; each device family derives its own
// record from it. Records are owned and deleted through this base, so the destructor is virtual.
class XDeviceID
{
public:
    XDeviceID() = default;
    virtual ~XDeviceID() = default;

    // Identity and network fields that the transport's protocol readers and services use.
    // Getters of addresses hand out the bytes inside the record (first byte = first number of
    // the dotted form); setters of the IP address and mask recompute the broadcast address.
    unsigned long long XgetDeviceID() const                 { return deviceID; }
    void XsetDeviceID (unsigned long long id)               { deviceID = id; }
    const String& XgetDeviceName() const                    { return deviceName; }
    void XsetDeviceName (const String& name)                { deviceName = name; }
    const String& XgetDeviceModelName() const               { return deviceModelName; }
    void XsetDeviceModelName (const String& name)           { deviceModelName = name; }
    virtual const String& XgetDeviceVersion() const         { return deviceVersion; }
    void XsetDeviceVersion (const String& version)          { deviceVersion = version; }
    const String& XgetDeviceIPString() const                { return deviceIPString; }
    const String& XgetDeviceBroadcastIPString() const       { return deviceBroadcastString; }
    unsigned char* XgetDeviceMac()                          { return deviceMac; }
    void XsetDeviceMac (const unsigned char* mac)           { memcpy (deviceMac, mac, sizeof (deviceMac)); }
    unsigned char* XgetDeviceIP()                           { return deviceIP; }
    void XsetDeviceIP (const unsigned char* ip)
    {
        memcpy (deviceIP, ip, sizeof (deviceIP));
        deviceIPString = String ((int) deviceIP[0]) + "." + String ((int) deviceIP[1]) + "."
                           + String ((int) deviceIP[2]) + "." + String ((int) deviceIP[3]);
        xcomputeBroadcast();
    }
    unsigned char* XgetDeviceGateway()                      { return deviceGateway; }
    void XsetDeviceGateway (const unsigned char* gateway)   { memcpy (deviceGateway, gateway, sizeof (deviceGateway)); }
    unsigned char* XgetDeviceSubnetMask()                   { return deviceSubnetMask; }
    void XsetDeviceSubnetMask (const unsigned char* mask)   { memcpy (deviceSubnetMask, mask, sizeof (deviceSubnetMask)); xcomputeBroadcast(); }
    bool XgetDeviceDHCPEnabled() const                      { return deviceDHCPEnabled; }
    void XsetDeviceDHCPEnabled (bool enabled)               { deviceDHCPEnabled = enabled; }

private:
    void xcomputeBroadcast()
    {
        for (int index = 0; index < 4; ++index)
            deviceBroadcast[index] = (unsigned char) ((deviceIP[index] & deviceSubnetMask[index]) | (unsigned char) ~deviceSubnetMask[index]);

        deviceBroadcastString = String ((int) deviceBroadcast[0]) + "." + String ((int) deviceBroadcast[1]) + "."
                                  + String ((int) deviceBroadcast[2]) + "." + String ((int) deviceBroadcast[3]);
    }

    unsigned long long deviceID = 0;
    String deviceName, deviceModelName, deviceVersion, deviceIPString;
    String deviceBroadcastString { "255.255.255.255" };
    unsigned char deviceMac[6] = {};
    unsigned char deviceIP[4] = {};
    unsigned char deviceGateway[4] = {};
    unsigned char deviceSubnetMask[4] = {};
    unsigned char deviceBroadcast[4] = { 255, 255, 255, 255 };
    bool deviceDHCPEnabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceID)
};
