#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericMessageDescription.h"
#include "KorvelID/XGenericOutgoingMessageDescription.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelID/XGenericValueTable.h"

class XDSPGenericParameterID;

/*  How to talk to one kind of other maker's device through a user-described protocol: the
    transport (0 TCP, 1 UDP) and its ports, how messages are cut out of a TCP stream (the
    framing), the key parameters that address one value and the device parameters of one device,
    the value and string tables, the messages by message ID (1 and up), the messages tried on
    what the device sends, and the messages sent by themselves at connection and periodically.

    It has no element of its own: its attributes and children sit on its definition's DEFINITION
    element, after the definition's own attributes. Reading, writing, copying and the setters run
    on the message thread; once its definition is filed it is only read, by any thread, while
    its holder keeps the definition. Every table and list owns what it holds, except the
    processing list and the outgoing messages' references, which point into the message table. */
class XGenericProtocolDescription
{
public:
    XGenericProtocolDescription();
    ~XGenericProtocolDescription();

    // Adds what the element holds (see the source for the order); a missing number reads as 0,
    // a flag is set only by "TRUE". Never fails: bad parts are logged and dropped one by one.
    void XloadXML (const XmlElement* element);

    // The attributes, the ">" that closes the opening tag, and the children, each child on a new
    // line. False at the first write the stream refuses, with the rest unwritten.
    bool XupdateXML (FileOutputStream* stream) const;

    // The target becomes a copy that shares nothing with this one; nothing for a null target.
    void XcloneObject (XGenericProtocolDescription* target) const;

    // Deletes every owned message, table, parameter and outgoing description; empties every list.
    void xcleanup();

    //==============================================================================
    int XgetTransport() const noexcept                  { return transport; }
    int XgetRemotePort() const noexcept                 { return remotePort; }
    int XgetLocalUDPPort() const noexcept               { return localUDPPort; }
    bool XgetKeepTCPConnection() const noexcept         { return keepTCPConnection; }
    bool XisNeedUDPServer() const noexcept              { return needUDPServer; }
    int XgetUDPServerPort() const noexcept              { return udpServerPort; }
    int XgetFramingType() const noexcept                { return framingType; }
    const unsigned char* XgetStartBytes() const noexcept    { return static_cast<const unsigned char*> (startBytes.getData()); }
    int XgetNumStartBytes() const noexcept              { return (int) startBytes.getSize(); }
    const unsigned char* XgetStopBytes() const noexcept { return static_cast<const unsigned char*> (stopBytes.getData()); }
    int XgetNumStopBytes() const noexcept               { return (int) stopBytes.getSize(); }
    int XgetFixedLength() const noexcept                { return fixedLength; }
    int XgetLengthSize() const noexcept                 { return lengthSize; }
    int XgetLengthStart() const noexcept                { return lengthStart; }
    bool XisQeltSpecialHandle() const noexcept          { return qeltSpecialHandle; }

    // The protocol builder's edits of its own working copy.
    void XsetRemotePort (int port) noexcept             { remotePort = port; }
    void XsetLocalUDPPort (int port) noexcept           { localUDPPort = port; }
    void XsetUDPServerPort (int port) noexcept          { udpServerPort = port; }
    void XsetKeepTCPConnection (bool keep) noexcept     { keepTCPConnection = keep; }
    void XsetNeedUDPServer (bool need) noexcept         { needUDPServer = need; }
    void XsetFixedLength (int length) noexcept          { fixedLength = length; }

    //==============================================================================
    // Transport: TCP clears the local UDP port, the server port and the server flag; UDP clears
    // the keep flag.
    void XsetTransportTCP();
    void XsetTransportUDP();

    // Framing kinds. Each drops the members its kind does not use; the byte setters copy the
    // given bytes (a buffer that is the description's own stays as it is), at most
    // C_maxFramingBytes of them: more are logged and cut.
    void XsetFramingNone();
    void XsetFramingIPFrame();
    void XsetFramingStartStopBytes (const unsigned char* start, int startCount, const unsigned char* stop, int stopCount);
    void XsetFramingStopBytes (const unsigned char* stop, int stopCount);
    void XsetFramingFixedLength (int length);
    void XsetFramingLengthInMessage (int size, int start);
    void XsetFramingLengthInMessageWithStartStop (int size, int start, const unsigned char* startBytesIn, int startCount,
                                                  const unsigned char* stopBytesIn, int stopCount);

    // A start or stop byte text typed by the user: "0x" prefixes allowed, hex digits and blanks
    // only, not empty, at most C_maxFramingBytes bytes; when refused, `message` says why.
    static bool XvalidateStartStopByteValue (const String& text, String& message);
    // Replace the start (stop) bytes with one byte per piece of the text (an empty piece gives
    // 0); an empty text leaves none.
    void XsetupStartByteValue (const String& text);
    void XsetupStopByteValue (const String& text);

    //==============================================================================
    // The message filed under the ID, null when none is.
    const XGenericMessageDescription* XgetMessageDefinition (unsigned int messageID) const;
    XGenericMessageDescription* XgetMessageDefinition (unsigned int messageID);
    // That message's field at the index, null when either is missing.
    const XGenericFieldDescription* XgetFieldDefinition (unsigned int messageID, unsigned int fieldIndex) const;
    int XgetNumberOfMessages() const noexcept           { return messages.size(); }
    // Every message's ID and DESC text, in the message table's order; both lists emptied first.
    void XgetMessageDescriptionList (Array<int>& ids, StringArray& texts) const;

    // The builder's message edits. Adding files the message under the ID it carries and takes
    // it over; false, with the message still the caller's, when the ID is below 1 or taken.
    // Taking out gives the message back to the caller (null when none is filed under the ID)
    // and leaves no reference to it: it leaves the processing list, and the self-sent messages
    // that name it keep its ID but no longer point at it.
    bool XaddMessage (XGenericMessageDescription* message);
    XGenericMessageDescription* XtakeOutMessage (int messageID);
    // The messages by ID, in the table's order.
    const HashMap<int, XGenericMessageDescription*>& XgetMessages() const noexcept    { return messages; }

    // The builder's string table edits, as for the messages: a table is filed under the ID it
    // carries (false when negative or taken); taken out, no field of a message points at it.
    bool XaddStringTable (XGenericStringToValueTable* table);
    XGenericStringToValueTable* XtakeOutStringTable (int tableID);
    XGenericStringToValueTable* XgetStringTable (int tableID)    { return stringTables[tableID]; }

    // Files every message and string table again under the ID it now carries, after the builder
    // renumbered them in place; the references into both tables stay as they are. False, with
    // both tables as they were, when two messages or two tables carry the same ID.
    bool XrekeyMessagesAndStringTables();

    // The value table (string table) filed under the ID, null when none is.
    const XGenericValueTable* XgetValueTable (int tableID) const;
    const XGenericStringToValueTable* XgetStringTable (int tableID) const;
    const XGenericStringTableMap& XgetStringTables() const noexcept     { return stringTables; }

    // The messages tried on what the device sends, in order (a message may stand twice).
    const Array<XGenericMessageDescription*>& XgetProcessMessageList() const noexcept    { return processList; }

    // The self-sent messages; the builder adds to these lists directly.
    OwnedArray<XGenericOutgoingMessageDescription>& XgetTCPStartupMessageList() noexcept    { return tcpStartupMessages; }
    OwnedArray<XGenericOutgoingMessageDescription>& XgetTCPPeriodicMessageList() noexcept   { return tcpPeriodicMessages; }
    OwnedArray<XGenericOutgoingMessageDescription>& XgetUDPPeriodicMessageList() noexcept   { return udpPeriodicMessages; }
    const OwnedArray<XGenericOutgoingMessageDescription>& XgetTCPStartupMessageList() const noexcept    { return tcpStartupMessages; }
    const OwnedArray<XGenericOutgoingMessageDescription>& XgetTCPPeriodicMessageList() const noexcept   { return tcpPeriodicMessages; }
    const OwnedArray<XGenericOutgoingMessageDescription>& XgetUDPPeriodicMessageList() const noexcept   { return udpPeriodicMessages; }
    // Take the description out of its list (the first entry that is that object); the caller
    // deletes it. Nothing when it is not listed.
    void XremoveTCPStartupMessage (XGenericOutgoingMessageDescription* description);
    void XremoveTCPPeriodicMessage (XGenericOutgoingMessageDescription* description);
    void XremoveUDPPeriodicMessage (XGenericOutgoingMessageDescription* description);

    //==============================================================================
    // The key and device parameters in list order; the position is the attribute's index.
    const OwnedArray<XGenericParameterIDDescription>& XgetKeyParamDescription() const noexcept      { return keyParameters; }
    const OwnedArray<XGenericParameterIDDescription>& XgetDeviceIDDescription() const noexcept      { return deviceParameters; }
    OwnedArray<XGenericParameterIDDescription>& XgetKeyParamDescription() noexcept                  { return keyParameters; }
    OwnedArray<XGenericParameterIDDescription>& XgetDeviceIDDescription() noexcept                  { return deviceParameters; }
    // Number the key (device) parameters 0, 1, 2 ... in list order; how many there are.
    int XreassignParameterIDObjectID();
    int XreassignDeviceIDObjectID();

    // Resets the address's key and device attributes (the device attributes alone) to one
    // attribute per parameter with its default; nothing for a null address.
    void XinitializeParameterIDData (XDSPGenericParameterID* address) const;
    void XinitializeDeviceParameterIDData (XDeviceGenericParameterID* attributes) const;

    static constexpr int C_transportTCP = 0;
    static constexpr int C_transportUDP = 1;

    // Framing kinds (FRAME_TYPE).
    static constexpr int C_framingNone = 0;
    static constexpr int C_framingStartStopBytes = 1;
    static constexpr int C_framingStopBytes = 2;
    static constexpr int C_framingFixedLength = 3;
    static constexpr int C_framingIPFrame = 4;
    static constexpr int C_framingLengthInMessage = 5;
    static constexpr int C_framingLengthInMessageWithStartStop = 6;

    // The most start or stop bytes that a description holds, reads or writes.
    static constexpr int C_maxFramingBytes = 32;

private:
    // Reads a byte text attribute into `bytes`; a text of more than C_maxFramingBytes pieces
    // or with a piece above 0xFF is logged and leaves no bytes.
    static void xreadByteText (const XmlElement& element, const char* attribute, MemoryBlock& bytes);
    // Copies at most C_maxFramingBytes bytes into `bytes`, unless they are its own already.
    static void xsetBytes (MemoryBlock& bytes, const unsigned char* data, int count, const char* operation);
    static void xsetupBytes (MemoryBlock& bytes, const String& text, const char* operation);
    static void xremoveOutgoing (OwnedArray<XGenericOutgoingMessageDescription>& list, XGenericOutgoingMessageDescription* description);
    // Appends copies of `source` whose message references point into this description's messages.
    void xcopyOutgoing (const OwnedArray<XGenericOutgoingMessageDescription>& source,
                        OwnedArray<XGenericOutgoingMessageDescription>& target) const;
    void xreadOutgoing (const XmlElement& element, const char* tag, OwnedArray<XGenericOutgoingMessageDescription>& list);
    void xlinkStringTables();

    int transport = C_transportTCP;
    int remotePort = 0;
    int localUDPPort = 0;
    bool keepTCPConnection = true;
    bool needUDPServer = false;
    int udpServerPort = 0;
    int framingType = C_framingIPFrame;
    MemoryBlock startBytes;
    MemoryBlock stopBytes;
    int fixedLength = 0;
    int lengthSize = 0;
    int lengthStart = -1;
    OwnedArray<XGenericParameterIDDescription> keyParameters;
    OwnedArray<XGenericParameterIDDescription> deviceParameters;
    HashMap<int, XGenericMessageDescription*> messages { 101 };
    Array<XGenericMessageDescription*> processList;
    OwnedArray<XGenericOutgoingMessageDescription> tcpStartupMessages;
    OwnedArray<XGenericOutgoingMessageDescription> tcpPeriodicMessages;
    OwnedArray<XGenericOutgoingMessageDescription> udpPeriodicMessages;
    HashMap<int, XGenericValueTable*> valueTables { 101 };
    XGenericStringTableMap stringTables { 101 };
    bool qeltSpecialHandle = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericProtocolDescription)
};
