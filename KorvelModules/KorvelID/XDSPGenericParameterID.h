#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelID/XDeviceGenericParameterID.h"

class XGenericValueTable;

/*  The address of one value of a device driven by a user-described generic protocol
    (definition IDs 2,000,000 to 3,999,999) or by a Lua driver (4,000,000 to 5,999,999): the
    device by the text of its IPv4 address, the protocol, the messages that write and read the
    value and their replies, and the parameter within the device by its key attributes, a typed
    attribute set whose types and order the protocol fixes. The second base holds the
    protocol's device attributes. It also keeps the device-side value range, the decimals and
    unit the user sees, and optionally the protocol's value table (attached, never owned).

    Element GENERIC_CONTROL: the attributes, DESC_NAME, then one KEY_ATTR child per key
    attribute and one DEV_ATTR child per device attribute.

    Keys: the proxy key is the 64-bit hash of the used bytes of the key set alone, since the
    generic service builds the addresses of received values without a protocol; the value
    proxies of two devices are told apart by the device physical ID (0x0F in the top byte, the
    IPv4 address in the low 32 bits). No setter touches a key: the holder regenerates them. */
class XDSPGenericParameterID : public XDSPParameterID,
                               public XDeviceGenericParameterID
{
public:
    XDSPGenericParameterID();
    ~XDSPGenericParameterID() override = default;

    //==============================================================================
    bool XloadDSPParamXMLAttribute (const XmlElement* element) override;
    bool XupdateDSPParamXML (FileOutputStream* stream) override;
    bool XupdateDSPParamXMLAttribute (FileOutputStream* stream) override;

    // XisTheSame: the same protocol, device address and key bytes, both keys generated.
    // XisTheSameDevice: the same device address text. XisSimilarModuleParamType: the same
    // protocol, messages, DSP range and decimals.
    bool XisTheSame (const XDSPParameterID* other) const override;
    bool XisTheSameDevice (const XDSPParameterID* other) const override;
    bool XisSimilarModuleParamType (const XDSPParameterID* other) const override;
    // Everything but the proxy key, the value table shared; both attribute sets exactly.
    void XcopyFromIDObject (const XDSPParameterID* other) override;

    unsigned long long XgetDevicePhysicalID() const override    { return devicePhysicalID; }
    unsigned short XgetDeviceProjectPermID() const override     { return deviceProjectPermID; }
    // The device address becomes the dotted text of the low 32 bits.
    void XsetDevicePhysicalID (unsigned long long id) override;
    void XsetDeviceProjectPermID (unsigned short id) override   { deviceProjectPermID = id; }

    int64 XgenerateProxyKey() override;
    int XgenerateParamKey() override;
    int64 XregenerateProxyKey() override;
    int XregenerateParamKey() override;
    using XDSPParameterID::XgenerateProxyKey;
    using XDSPParameterID::XregenerateProxyKey;

    //==============================================================================
    const String& XgetDeviceIPString() const                { return deviceIP; }
    void XsetDeviceIPString (const String& ip)              { deviceIP = ip; }
    bool XisPeriodicRead() const                            { return periodicRead; }
    void XsetPeriodicRead (bool enabled)                    { periodicRead = enabled; }

    unsigned int XgetProtocolID() const                     { return protocolID; }
    unsigned int XgetWriteMessageID() const                 { return writeMessageID; }
    unsigned int XgetWriteReplyMessageID() const            { return writeReplyMessageID; }
    unsigned int XgetReadMessageID() const                  { return readMessageID; }
    unsigned int XgetReadReplyMessageID() const             { return readReplyMessageID; }
    int XgetDSPMax() const                                  { return dspMax; }
    int XgetDSPMin() const                                  { return dspMin; }
    int XgetNumOfDecimal() const                            { return numOfDecimal; }
    const String& XgetDisplayUnit() const                   { return displayUnit; }

    // Each sets `changed` to true only when the stored value changed (it never clears it) and
    // returns false, changing nothing, when it refuses: a maximum below the minimum, a minimum
    // above the maximum, more than 4 decimals.
    bool XsetProtocolID (unsigned int id, bool& changed);
    bool XsetWriteMessageID (unsigned int id, bool& changed);
    bool XsetWriteReplyMessageID (unsigned int id, bool& changed);
    bool XsetReadMessageID (unsigned int id, bool& changed);
    bool XsetReadReplyMessageID (unsigned int id, bool& changed);
    bool XsetDSPMax (int value, bool& changed);
    bool XsetDSPMin (int value, bool& changed);
    bool XsetNumOfDecimal (int value, bool& changed);
    bool XsetDisplayUnit (const String& unit, bool& changed);

    void XsetGenericValueLookupTable (const XGenericValueTable* table)  { valueTable = table; }
    const XGenericValueTable* XgetGenericValueLookupTable() const       { return valueTable; }
    bool XhasLookupTable() const                                        { return valueTable != nullptr; }

    //==============================================================================
    // The key attributes; the arguments are those of the overloads of XGenericAttributeSet.
    template <typename... Args>
    unsigned int XaddKeyAttr (Args&&... args)                   { return keyAttributes.XaddAttr (std::forward<Args> (args)...); }
    template <typename... Args>
    bool XreplaceKeyAttr (unsigned int index, Args&&... args)   { return keyAttributes.XreplaceAttr (index, std::forward<Args> (args)...); }
    template <typename... Args>
    bool XreadKeyAttr (unsigned int index, Args&&... args)      { return keyAttributes.XreadAttr (index, std::forward<Args> (args)...); }
    template <typename... Args>
    bool XreadKeyAttr (unsigned int index, Args&&... args) const { return keyAttributes.XreadAttr (index, std::forward<Args> (args)...); }

    unsigned int XgetNumberOfKeyAttributes() const              { return keyAttributes.XgetNumberOfAttributes(); }
    const XGenericAttributeSet& XgetKeyAttributes() const       { return keyAttributes; }

    // Empties both sets.
    void XclearData();
    void XrestoreParameterKeyToDefault()                        {}
    // "Parameter Key:" with the used key bytes, then the device attributes, to the debug output.
    void XdumpParameter() const;

    //==============================================================================
    // Conversions between a control's raw UI values (its own range) and the device's. With a
    // value table attached it is asked first. The linear mappings work in 64-bit differences
    // (and a 128-bit product), so that any 32-bit ranges from a file map without overflow; an
    // empty range maps to the minimum of the target range. Results past 32 bits are clamped.
    int XconvertUIRawToDSPRaw (int uiMax, int uiMin, int ui) const;
    int XconvertUIDoubleToDSPRaw (int uiMax, int uiMin, double x) const;
    double XconvertUIRawToUIDouble (int ui) const;
    String XconvertUIRawToUIString (int ui) const;
    int XconvertUIDoubleToUIRaw (double x) const;
    int XconvertDSPRawToUIRaw (int uiMax, int uiMin, int dsp) const;
    double XconvertDSPRawToUIDouble (int uiMax, int uiMin, int dsp) const;
    String XconvertDSPRawToUIString (int uiMax, int uiMin, int dsp) const;
    String XconvertDSPRawToDSPString (int dsp) const;
    int XconvertDSPDoubleToDSPRaw (double x) const;
    // v less (v - min) mod step when min < v < max; v itself otherwise and for a step of 0.
    int XsnapDSPtoStepPosition (int v, int max, int min, int step) const;

    //==============================================================================
    static const String C_elementName;             // "GENERIC_CONTROL"
    static const String C_keyAttrTag;              // "KEY_ATTR"
    static const String C_paramIPTag;              // blank, name, "=", double quote
    static const String C_paramPeriodicReadTag;
    static const String C_paramProjectDeviceIDTag;
    static const String C_paramProtocolIDTag;
    static const String C_paramWriteMsgIDTag;
    static const String C_paramWriteReplyMsgIDTag;
    static const String C_paramReadMsgIDTag;
    static const String C_paramReadReplyMsgIDTag;
    static const String C_paramDSPMaxTag;
    static const String C_paramDSPMinTag;
    static const String C_paramDSPNumOfDecTag;
    static const String C_paramDSPUnitTag;

    // The top byte of the physical ID of a generic or Lua-driven device.
    static constexpr unsigned long long C_genericDeviceIDTag = 0x0F00000000000000ull;

private:
    void xupdatePhysicalIDFromIP();
    double xscale (int value) const;
    int xround (double x) const;

    String deviceIP;
    bool periodicRead = true;
    unsigned short deviceProjectPermID = 0;
    XGenericAttributeSet keyAttributes;
    unsigned int protocolID = 0;
    unsigned int writeMessageID = 0;
    unsigned int writeReplyMessageID = 0;
    unsigned int readMessageID = 0;
    unsigned int readReplyMessageID = 0;
    int paramKey = -1;
    unsigned long long devicePhysicalID = 0;
    const XGenericValueTable* valueTable = nullptr;
    int dspMax = 1;
    int dspMin = 0;
    int numOfDecimal = 0;
    String displayUnit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSPGenericParameterID)
};
