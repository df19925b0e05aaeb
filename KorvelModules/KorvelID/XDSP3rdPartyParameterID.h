#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelID/X3rdPartyMessageFormat.h"

/*  The address of one value on another maker's device, driven with raw byte or text messages
    over TCP or UDP: the device's IPv4 address and port, the transport, and three messages typed
    by the user (the write message, the read request and the expected reply) with the rules that
    frame them (X3rdPartyMessageFormat) and the place of the value inside them.

    Stored as the element THIRD_PARTY_CONTROL. The three framed byte blocks are derived from the
    typed texts and never stored. The texts and value positions of both directions are saved
    whatever the enable flags say, and every position and length read from a file is checked as
    the setters check it: a file with others is refused.

    Keys: the device physical ID is the address shifted left by 32 plus the port, with bits 48
    to 55 all ones (which mark a device of another maker) and the address's second octet in
    bits 16 to 23. The proxy key is the 64-bit hash of the read request while reading is enabled
    and the request is not empty, else of the write message; the parameter key the 32-bit hash
    of the read request.

    A plain value object without locks: a holder changes it only while nobody builds or parses
    messages with it. */
class XDSP3rdPartyParameterID : public XDSPParameterID
{
public:
    XDSP3rdPartyParameterID();
    ~XDSP3rdPartyParameterID() override;

    static const String C_elementName;   // "THIRD_PARTY_CONTROL"
    static constexpr uint64 C_devicePhysicalIDMark = 0x00ff000000000000ull;

    //==============================================================================
    // What the 3rd-party service, the editing dialog and the panel controls read and write
    // directly (the dialog checks address and port range before it writes them).
    String ipAddress;
    unsigned int port = 0;
    int transport = 0;                // 0 TCP, 1 UDP
    bool keepTCPConnection = true;
    bool periodicRead = true;         // a page's synchronisation reads the value again

    //==============================================================================
    bool XloadDSPParamXMLAttribute (const XmlElement* element) override;
    bool XupdateDSPParamXML (FileOutputStream* stream) override;
    bool XupdateDSPParamXMLAttribute (FileOutputStream* stream) override;

    // Same kind and equal proxy keys; two addresses whose keys were never generated are not the same.
    bool XisTheSame (const XDSPParameterID* other) const override;
    // Same kind and the same address text.
    bool XisTheSameDevice (const XDSPParameterID* other) const override;
    // The description name from any kind; from this kind every field and the keys, not the
    // breakdowns, the test state or the test blocks.
    void XcopyFromIDObject (const XDSPParameterID* other) override;

    unsigned long long XgetDevicePhysicalID() const override   { return devicePhysicalID; }

    int64 XgenerateProxyKey() override;
    int XgenerateParamKey() override;
    int64 XregenerateProxyKey() override;
    int XregenerateParamKey() override;

    //==============================================================================
    bool XgetWriteEnable() const                            { return writeEnable; }
    bool XgetReadEnable() const                             { return readEnable; }
    Korvel3rdPartyCheckSumType XgetCheckSumType() const     { return format.checkSumType; }
    Korvel3rdPartyStringFormat XgetStringFormat() const     { return format.stringFormat; }
    Korvel3rdPartyValueFormat XgetValueFormat() const       { return format.valueFormat; }
    Korvel3rdPartyStringStart XgetStartByteType() const     { return format.startByteType; }
    Korvel3rdPartyStringEnd XgetEndByteType() const         { return format.endByteType; }
    unsigned char XgetCustomStartByte() const               { return format.customStartByte; }
    unsigned char XgetCustomEndByte() const                 { return format.customEndByte; }
    int XgetCheckSumPos() const                             { return format.checkSumPosition; }
    int XgetCheckSumLength() const                          { return format.checkSumLength; }
    int XgetDSPMax() const                                  { return dspMax; }
    int XgetDSPMin() const                                  { return dspMin; }
    int XgetNumOfDecimal() const                            { return format.numOfDecimal; }
    const String& XgetDisplayUnit() const                   { return displayUnit; }
    int XgetWriteValuePos() const                           { return writeValuePosition; }
    int XgetWriteValueLength() const                        { return writeValueLength; }
    int XgetReadResultValuePos() const                      { return readResultValuePosition; }
    int XgetReadResultValueLength() const                   { return readResultValueLength; }
    const String& XgetWriteRawString() const                { return writeRawString; }
    const String& XgetReadRawString() const                 { return readRawString; }
    const String& XgetReadResultRawString() const           { return readResultRawString; }
    const MemoryBlock& XgetWriteBuffer() const              { return writeBuffer; }
    const MemoryBlock& XgetReadBuffer() const               { return readBuffer; }
    const MemoryBlock& XgetReadResultBuffer() const         { return readResultBuffer; }
    const X3rdPartyMessageFormat& XgetMessageFormat() const { return format; }

    // The messages split into the groups the user typed, rebuilt when empty.
    const StringArray& XgetWriteMessageBreakdown();
    const StringArray& XgetReadMessageBreakdown();
    const StringArray& XgetReadResultMessageBreakdown();

    Korvel3rdPartyTCPTestState XgetTCPConnectionTestState() const   { return tcpTestState; }
    void XsetTCPConnectinTestState (Korvel3rdPartyTCPTestState state) { tcpTestState = state; }
    MemoryBlock& XgetWriteTestBuffer()                      { return writeTestBuffer; }
    MemoryBlock& XgetReadTestBuffer()                       { return readTestBuffer; }
    void XclearWriteTestBuffer()                            { writeTestBuffer.reset(); }
    void XclearReadTestBuffer()                             { readTestBuffer.reset(); }

    //==============================================================================
    // Setters: `changed` is cleared, then set when the value really changed; the result tells
    // whether the value was taken (a refusal leaves the record as it was). A change of the
    // message rules converts the three texts again; a value field that no longer fits its
    // message is dropped (position and length to -1).
    bool XsetCheckSumType (Korvel3rdPartyCheckSumType type, bool& changed);
    bool XsetStringFormat (Korvel3rdPartyStringFormat stringFormat, bool& changed);   // also regenerates the keys
    bool XsetValueFormat (Korvel3rdPartyValueFormat valueFormat, bool& changed);      // fixes the value lengths
    bool XsetStartByteType (Korvel3rdPartyStringStart type, bool& changed);
    bool XsetEndByteType (Korvel3rdPartyStringEnd type, bool& changed);
    bool XsetStartBytesCustom (unsigned char byte, bool& changed);
    bool XsetEndBytesCustom (unsigned char byte, bool& changed);
    bool XsetWriteEnable (bool enable, bool& changed);
    bool XsetReadEnable (bool enable, bool& changed);
    // Checksum position -1 or at least 1; length 1 or 2.
    bool XsetCheckSumStart (int position, bool& changed);
    bool XsetCheckSumLength (int length, bool& changed);
    bool XsetCheckSumPos (int position, int length, bool& changed);   // both, no conversion

    bool XsetDSPMax (int maximum, bool& changed);           // not below the minimum
    bool XsetDSPMin (int minimum, bool& changed);           // not above the maximum
    bool XsetNumOfDecimal (int decimals, bool& changed);    // not above 4
    bool XsetDisplayUnit (const String& unit, bool& changed);

    bool XsetWriteRawString (const String& text, bool& changed);
    bool XsetReadRawString (const String& text, bool& changed);        // always regenerates the keys
    bool XsetReadResultRawString (const String& text, bool& changed);

    // A value field is taken when it keeps X3rdPartyMessageFormat::XisValueFieldValid against
    // its message.
    bool XsetWriteValueStart (int position, bool& changed);
    bool XsetWriteValueLength (int length, bool& changed);
    bool XsetWriteValuePos (int position, int length, bool& changed);
    bool XsetReadResultValueStart (int position, bool& changed);
    bool XsetReadResultValueLength (int length, bool& changed);
    bool XsetReadResultValuePos (int position, int length, bool& changed);

    //==============================================================================
    // Messages. The write message with the value put in (or as typed) and its checksum; the
    // read request with its checksum.
    bool XprepareWriteString (MemoryBlock& block, int value) const;
    bool XprepareWriteString (MemoryBlock& block) const;
    bool XprepareReadString (MemoryBlock& block) const;

    // The receive block sized for the expected reply (0 without one), whether a reply ends with
    // an end byte and which (0x0A for the LF and CR+LF ends). Always true.
    bool XprepareReadReplyBuffer (MemoryBlock& block, int& expectedSize, bool& endExpected,
                                  unsigned char& endByte) const;
    void XprepareEndByteChecking (bool& endExpected, unsigned char& endByte) const;

    // A received reply: checksum, match against the expected reply, then the value. False
    // leaves the value as it was (value format 0 sets it to 0).
    bool XinterpretReadResultString (const MemoryBlock& reply, int& value) const;

    // The positions and lengths the editing dialog may offer; false when nothing can be placed.
    bool XgetCheckSumBoundaryValue (int& minStart, int& maxStart, int& minLength, int& maxLength) const;
    bool XgetWriteValueBoundaryValue (int& minStart, int& maxStart, int& minLength, int& maxLength) const;
    bool XgetReadResultValueBoundaryValue (int& minStart, int& maxStart, int& minLength, int& maxLength) const;

    //==============================================================================
    // Scaling between a control's range of raw UI values and the record's DSP range. An empty
    // source range maps to the target range's minimum. The DSP-side texts and numbers scale by
    // the decimals only for value format 1.
    int XconvertUIRawToDSPRaw (int uiMax, int uiMin, int uiRaw) const;
    int XconvertUIDoubleToDSPRaw (int uiMax, int uiMin, double uiNumber) const;
    double XconvertUIRawToUIDouble (int uiRaw) const;
    String XconvertUIRawToUIString (int uiRaw) const;
    int XconvertUIDoubleToUIRaw (double uiNumber) const;
    int64 XconvertDSPRawToUIRaw (int uiMax, int uiMin, int dspRaw) const;
    double XconvertDSPRawToUIDouble (int uiMax, int uiMin, int dspRaw) const;
    String XconvertDSPRawToUIString (int uiMax, int uiMin, int dspRaw) const;
    String XconvertDSPRawToDSPString (int dspRaw) const;
    int XconvertDSPDoubleToDSPRaw (double dspNumber) const;
    // Step 0 leaves the value unchanged.
    static int XsnapDSPtoStepPosition (int value, int maximum, int minimum, int step);

private:
    bool xgenerateControlAllBinary();
    // The conversion of a setter: all three messages again, then unfit value fields dropped.
    void xrebuild();
    void xdropUnfitValueFields();
    void xclearBreakdowns();
    int64 xcomputeDevicePhysicalID() const;
    int64 xcomputeProxyKey() const;
    bool xreadAttributes (const XmlElement* element);
    String xdescribeInvalidFields() const;
    void xassignFrom (const XDSP3rdPartyParameterID& other);
    bool xsetValueField (int position, int length, int& storedPosition, int& storedLength,
                         const MemoryBlock& message, bool& changed);
    bool xsetRawString (const String& text, String& stored, MemoryBlock& buffer,
                        int& valuePosition, int& valueLength, bool& changed);

    X3rdPartyMessageFormat format;

    uint32 paramKey = 0xffffffffu;
    uint64 devicePhysicalID = 0;
    bool writeEnable = true;
    bool readEnable = false;
    int dspMax = 1;
    int dspMin = 0;
    String displayUnit;

    int writeValuePosition = -1;
    int writeValueLength = -1;
    int readResultValuePosition = -1;
    int readResultValueLength = -1;
    String writeRawString;
    String readRawString;
    String readResultRawString;
    MemoryBlock writeBuffer;
    MemoryBlock readBuffer;
    MemoryBlock readResultBuffer;
    StringArray writeBreakdown;
    StringArray readBreakdown;
    StringArray readResultBreakdown;

    Korvel3rdPartyTCPTestState tcpTestState = Korvel3rdPartyTCPTestNone;
    MemoryBlock writeTestBuffer;
    MemoryBlock readTestBuffer;

    JUCE_LEAK_DETECTOR (XDSP3rdPartyParameterID)
};
