#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDeviceID.h"

// The identity and last-known state of one Dante network-audio unit: the base record plus its
// Dante identity, versions, rates and encodings, capability mask, clocking, channel counts and
// the settings of up to two Dante network interfaces (numbers 0 and 1).
class XDanteDeviceID : public XDeviceID
{
public:
    XDanteDeviceID() = default;
    ~XDanteDeviceID() override = default;

    // A new record equal to this one in every field.
    std::unique_ptr<XDeviceID> XcloneDeviceID() const override;

    unsigned long long XgetDanteDeviceManufacturerID() const      { return manufacturerID; }
    void XsetDanteDeviceManufacturerID (unsigned long long value) { manufacturerID = value; }
    unsigned long long XgetDanteDeviceModelID() const             { return modelID; }
    void XsetDanteDeviceModelID (unsigned long long value)        { modelID = value; }

    // The byte forms read at most 32 bytes of the field, as the base record's name setter does.
    const String& XgetDanteDeviceVendor() const                   { return vendor; }
    void XsetDanteDeviceVendor (const String& text)               { vendor = text; }
    void XsetDanteDeviceVendor (const char* bytes, int fieldWidth = C_nameLimit);
    const String& XgetDanteDeviceProductType() const              { return productType; }
    void XsetDanteDeviceProductType (const String& text)          { productType = text; }
    void XsetDanteDeviceProductType (const char* bytes, int fieldWidth = C_nameLimit);
    const String& XgetDanteDeviceProductVersion() const           { return productVersion; }
    void XsetDanteDeviceProductVersion (const String& text)       { productVersion = text; }
    const String& XgetDanteDeviceModelName() const                { return danteModelName; }
    void XsetDanteDeviceModelName (const String& text)            { danteModelName = text; }
    void XsetDanteDeviceModelName (const char* bytes, int fieldWidth = C_nameLimit);
    const String& XgetDanteDeviceSWVersion() const                { return softwareVersion; }
    void XsetDanteDeviceSWVersion (const String& text)            { softwareVersion = text; }
    const String& XgetDanteDeviceFWVersion() const                { return firmwareVersion; }
    void XsetDanteDeviceFWVersion (const String& text)            { firmwareVersion = text; }

    unsigned long long XgetDanteDeviceSRate() const               { return sampleRate; }
    void XsetDanteDeviceSRate (unsigned long long value)          { sampleRate = value; }
    const Array<unsigned long long>& XgetDanteDeviceAvailableSRate() const      { return availableSampleRates; }
    void XsetDanteDeviceAvailableSRate (const Array<unsigned long long>& list)  { availableSampleRates = list; }
    unsigned long long XgetDanteDeviceEnc() const                 { return encoding; }
    void XsetDanteDeviceEnc (unsigned long long value)            { encoding = value; }
    const Array<unsigned long long>& XgetDanteDeviceAvailabeEnc() const         { return availableEncodings; }
    void XsetDanteDeviceAvailableEnc (const Array<unsigned long long>& list)    { availableEncodings = list; }
    unsigned int XgetDanteDeviceCapability() const                { return capabilityMask; }
    void XsetDanteDeviceCapability (unsigned int mask)            { capabilityMask = mask; }
    bool XgetDanteDeviceClockPreferredMaster() const              { return preferredMaster; }
    void XsetDanteDeviceClockPreferredMaster (bool on)            { preferredMaster = on; }
    void XsetDanteDeviceClockSlaveOnly (bool on)                  { slaveOnly = on; }
    int XgetDanteNumOfInput() const                               { return inputCount; }
    void XsetDanteNumOfInput (int count)                          { inputCount = count; }
    int XgetDanteNumOfOutput() const                              { return outputCount; }
    void XsetDanteNumOfOutput (int count)                         { outputCount = count; }
    int XgetDanteNumOfInterface() const                           { return interfaceCount; }
    void XsetDanteNumOfInterface (int count)                      { interfaceCount = count; }

    // Per interface, number 0 or 1 whatever the interface count. Another number is logged as an
    // error and refused: getters of addresses give null, the DHCP getter false, setters nothing.
    const unsigned char* XgetDanteDeviceMac (int number) const;
    void XsetDanteDeviceMac (int number, const unsigned char* mac);
    const unsigned char* XgetDanteDeviceIP (int number) const;
    void XsetDanteDeviceIP (int number, const unsigned char* address);
    const unsigned char* XgetDanteDeviceSubnetMask (int number) const;
    void XsetDanteDeviceSubnetMask (int number, const unsigned char* address);
    const unsigned char* XgetDanteDeviceGateway (int number) const;
    void XsetDanteDeviceGateway (int number, const unsigned char* address);
    const unsigned char* XgetDanteDeviceDNS (int number) const;
    void XsetDanteDeviceDNS (int number, const unsigned char* address);
    bool XgetDanteDeviceDHCP (int number) const;
    void XsetDanteDeviceDHCP (int number, bool on);

    // The manufacturer and model IDs and the lists of available values take no part in the
    // comparison; the copy leaves the two IDs alone. Interfaces count up to the interface count,
    // at most 2.
    bool XisTheSameID (const XDeviceID* other) const override;
    void XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes) override;

    // Element DEVICE_DANTE.
    bool XloadDeviceIDXMLAttribute (const XmlElement* element) override;
    bool XupdateDeviceIDXML (FileOutputStream* stream) override;
    bool XupdateDeviceIDXMLAttribute (FileOutputStream* stream) override;

    static constexpr int C_maxInterfaces = 2;
    static const String C_elementName;  // "DEVICE_DANTE"

private:
    struct Interface
    {
        unsigned char mac[6] = {};
        unsigned char ip[4] = {};
        unsigned char subnetMask[4] = {};
        unsigned char gateway[4] = {};
        unsigned char dns[4] = {};
        bool dhcp = false;

        bool isSame (const Interface& other) const;
    };

    // The interface of `number`, or null after logging the refusal of `operation`.
    const Interface* xinterface (int number, const char* operation) const;
    Interface* xinterface (int number, const char* operation);
    int xinterfacesInUse() const;

    unsigned long long manufacturerID = 0;
    unsigned long long modelID = 0;
    String vendor;
    String productType;
    String productVersion;
    String danteModelName;
    String softwareVersion;
    String firmwareVersion;
    unsigned long long sampleRate = 0;
    Array<unsigned long long> availableSampleRates;
    unsigned long long encoding = 0;
    Array<unsigned long long> availableEncodings;
    unsigned int capabilityMask = 0;
    bool preferredMaster = false;
    bool slaveOnly = false;
    int inputCount = 0;
    int outputCount = 0;
    int interfaceCount = 0;
    Interface interfaces[C_maxInterfaces];

    // The whole record, for XcloneDeviceID.
    XDanteDeviceID (const XDanteDeviceID&) = default;
    XDanteDeviceID& operator= (const XDanteDeviceID&) = delete;

    JUCE_LEAK_DETECTOR (XDanteDeviceID)
};
