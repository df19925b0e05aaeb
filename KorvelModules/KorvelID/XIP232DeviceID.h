#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDeviceID.h"

// The identity and settings of one IP-to-RS232 adapter: the base record plus the adapter's
// version byte, forwarding target, own port, mode, serial line settings and ID. It can be
// shared through counted references (the setup screens) or owned plainly (a proxy, the stack).
class XIP232DeviceID : public XDeviceID,
                       public ReferenceCountedObject
{
public:
    XIP232DeviceID();
    ~XIP232DeviceID() override = default;

    // A new record equal to this one in every field.
    std::unique_ptr<XDeviceID> XcloneDeviceID() const override;

    unsigned char XgetVersionStatus() const           { return versionStatus; }
    // Stores the byte and makes the version text: high four bits "." low four bits.
    void XsetVersionStatus (unsigned char version);
    // The adapter's version text, not the base version field (which the XML form writes).
    const String& XgetDeviceVersion() const override  { return versionString; }

    const unsigned char* XgetTargetIP() const         { return targetIP; }
    void XsetTargetIP (const unsigned char* ip);
    const String& XgetTargetIPString() const          { return targetIPString; }

    unsigned short XgetTargetPort() const             { return targetPort; }
    void XsetTargetPort (unsigned short port)         { targetPort = port; }
    unsigned short XgetDevicePort() const             { return devicePort; }
    void XsetDevicePort (unsigned short port)         { devicePort = port; }
    unsigned char XgetMode() const                    { return mode; }
    void XsetMode (unsigned char newMode)             { mode = newMode; }
    unsigned int XgetBaudRate() const                 { return baudRate; }
    void XsetBaudRate (unsigned int rate)             { baudRate = rate; }
    unsigned char XgetCommParam() const               { return commParam; }
    void XsetCommParam (unsigned char parameter)      { commParam = parameter; }
    unsigned short XgetID() const                     { return id; }
    void XsetID (unsigned short newID)                { id = newID; }
    unsigned char XgetIDType() const                  { return idType; }
    void XsetIDType (unsigned char type)              { idType = type; }

    // Element DEVICE_IP232: the base attributes, then the adapter's; the ports are written as
    // signed 16-bit numbers and read back from their low 16 bits.
    bool XloadDeviceIDXMLAttribute (const XmlElement* element) override;
    bool XupdateDeviceIDXML (FileOutputStream* stream) override;
    bool XupdateDeviceIDXMLAttribute (FileOutputStream* stream) override;
    bool XisTheSameID (const XDeviceID* other) const override;
    void XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes) override;

    using Ptr = ReferenceCountedObjectPtr<XIP232DeviceID>;

    static const String C_elementName;             // "DEVICE_IP232"
    static const String C_defaultManufacture;      // "Korvel", the maker reported for an adapter
    static const String C_defaultIPAddressString;  // "0.0.0.0", the target text of an adapter without one

private:
    unsigned char versionStatus = 0;
    String versionString;
    String targetIPString;
    unsigned char targetIP[4] = {};
    unsigned short targetPort = 0;
    unsigned short devicePort = 0;
    unsigned char mode = 2;
    unsigned int baudRate = 115200;
    unsigned char commParam = 3;
    unsigned short id = 0;
    unsigned char idType = 0;

    // The whole record, for XcloneDeviceID.
    XIP232DeviceID (const XIP232DeviceID&) = default;
    XIP232DeviceID& operator= (const XIP232DeviceID&) = delete;

    JUCE_LEAK_DETECTOR (XIP232DeviceID)
};
