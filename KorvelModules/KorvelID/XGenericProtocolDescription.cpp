#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

namespace
{
    const char* const C_readOperation = "XGenericProtocolDescription->XloadXML";

    bool xreadFlag (const XmlElement& element, const char* name)
    {
        return element.getStringAttribute (name) == "TRUE";
    }

    // Files a copy of every entry of `source` in `target`, in the reverse of the source's
    // iteration order, so that the copy iterates (and writes) in the same order.
    template <typename Value, typename Copy>
    void xcopyTable (const HashMap<int, Value*>& source, HashMap<int, Value*>& target, Copy&& copy)
    {
        Array<std::pair<int, Value*>> ordered;
        for (typename HashMap<int, Value*>::Iterator entry (source); entry.next();)
            ordered.insert (0, { entry.getKey(), entry.getValue() });

        for (const auto& entry : ordered)
            target.set (entry.first, copy (*entry.second));
    }

    // Every child of the tag read into a new table, filed under its ID; a negative or taken ID is
    // logged and the table dropped.
    template <typename Table>
    void xreadTables (const XmlElement& element, const char* tag, HashMap<int, Table*>& tables, const char* duplicate)
    {
        for (auto* child : element.getChildWithTagNameIterator (tag))
        {
            auto table = std::make_unique<Table>();
            table->XloadXML (child);
            const int id = table->XgetTableID();

            if (id < 0 || tables.contains (id))
                XLogger::Xlog (XLogLevelError, String (C_readOperation) + ": " + duplicate + String (id));
            else
                tables.set (id, table.release());
        }
    }

    template <typename Value>
    Value* xcopyOf (const Value& source)
    {
        auto* copy = new Value();
        source.XcloneObject (copy);
        return copy;
    }

    template <typename Value>
    void xdeleteTable (HashMap<int, Value*>& table)
    {
        for (typename HashMap<int, Value*>::Iterator entry (table); entry.next();)
            delete entry.getValue();
        table.clear();
    }
}

XGenericProtocolDescription::XGenericProtocolDescription() = default;

XGenericProtocolDescription::~XGenericProtocolDescription()
{
    xcleanup();
}

void XGenericProtocolDescription::xcleanup()
{
    processList.clear();
    tcpStartupMessages.clear();
    tcpPeriodicMessages.clear();
    udpPeriodicMessages.clear();
    keyParameters.clear();
    deviceParameters.clear();
    xdeleteTable (messages);
    xdeleteTable (valueTables);
    xdeleteTable (stringTables);
}

//==============================================================================
void XGenericProtocolDescription::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return;

    remotePort = element->getIntAttribute ("REMOTE_PORT");
    localUDPPort = element->getIntAttribute ("LOCAL_UDP_PORT");
    udpServerPort = element->getIntAttribute ("UDP_SERVER_PORT");
    transport = element->getIntAttribute ("TRANSPORT");
    needUDPServer = xreadFlag (*element, "NEED_UDP_SERVER");
    keepTCPConnection = xreadFlag (*element, "TCP_KEEP");
    framingType = element->getIntAttribute ("FRAME_TYPE");
    qeltSpecialHandle = xreadFlag (*element, "QELT_SPECIAL_HANDLE");

    // A bad byte text costs only its own attribute: the rest of the element still counts.
    xreadByteText (*element, "START_BYTES", startBytes);
    xreadByteText (*element, "STOP_BYTES", stopBytes);

    fixedLength = element->getIntAttribute ("FIXED_LENGTH");
    lengthSize = element->getIntAttribute ("LENGTH_SIZE");
    lengthStart = element->getIntAttribute ("LENGTH_START");

    for (auto* list : { &keyParameters, &deviceParameters })
    {
        const String& tag = list == &keyParameters ? XGenericParameterIDDescription::C_keyParameterTag
                                                   : XGenericParameterIDDescription::C_deviceParameterTag;
        for (auto* child : element->getChildWithTagNameIterator (tag))
        {
            auto parameter = std::make_unique<XGenericParameterIDDescription>();
            if (parameter->XloadXML (child) >= 0)
                list->add (parameter.release());
        }
    }

    xreadTables (*element, "VALUE_TABLE", valueTables, "Duplicate value lookup table ID :");
    xreadTables (*element, "STRING_TO_INT_TABLE", stringTables, "Duplicate string lookup table ID :");

    for (auto* child : element->getChildWithTagNameIterator ("MSG"))
    {
        auto message = std::make_unique<XGenericMessageDescription>();
        const int id = message->XloadXML (child);

        if (id < 1 || messages.contains (id))
        {
            XLogger::Xlog (XLogLevelError, String (C_readOperation) + ": Duplicate message ID :" + String (id));
            continue;
        }

        message->XupdateStringLookupTableReference (stringTables);
        messages.set (id, message.release());
    }

    const String processIDs = element->getStringAttribute ("PROCESS_MESSAGE_ID_LIST");
    if (processIDs.isNotEmpty())
    {
        StringArray pieces;
        pieces.addTokens (processIDs, " \t\r\n", {});
        for (const auto& piece : pieces)
            if (auto* message = messages[piece.getIntValue()])
                processList.add (message);
    }

    xreadOutgoing (*element, "TCP_START_MESSAGE", tcpStartupMessages);
    xreadOutgoing (*element, "TCP_PERIODIC_MESSAGE", tcpPeriodicMessages);
    xreadOutgoing (*element, "UDP_PERIODIC_MESSAGE", udpPeriodicMessages);
}

void XGenericProtocolDescription::xreadOutgoing (const XmlElement& element, const char* tag,
                                                 OwnedArray<XGenericOutgoingMessageDescription>& list)
{
    for (auto* group : element.getChildWithTagNameIterator (tag))
        for (auto* child : group->getChildIterator())
        {
            auto* outgoing = list.add (new XGenericOutgoingMessageDescription());
            outgoing->XloadXML (child);
            outgoing->message = outgoing->messageID >= 1 ? messages[outgoing->messageID] : nullptr;
        }
}

void XGenericProtocolDescription::xreadByteText (const XmlElement& element, const char* attribute, MemoryBlock& bytes)
{
    bytes.reset();
    const String text = element.getStringAttribute (attribute);
    if (text.isEmpty())
        return;

    // Only blanks separate the pieces here, and two in a row give no empty piece.
    StringArray pieces;
    pieces.addTokens (text, " ", {});
    pieces.removeEmptyStrings();

    if (pieces.size() > C_maxFramingBytes)
    {
        XLogger::Xlog (XLogLevelError, String (C_readOperation) + ": More than " + String (C_maxFramingBytes) + " bytes in "
                                           + attribute + ", attribute dropped");
        return;
    }

    MemoryBlock read;
    for (const auto& piece : pieces)
    {
        const auto value = (uint32) piece.getHexValue32();
        if (value > 0xFF)
        {
            XLogger::Xlog (XLogLevelError, String (C_readOperation) + ": Byte value above 0xFF in " + attribute
                                               + ", attribute dropped : " + piece.substring (0, 16));
            return;
        }

        const auto byte = (unsigned char) value;
        read.append (&byte, 1);
    }

    bytes.swapWith (read);
}

//==============================================================================
bool XGenericProtocolDescription::XupdateXML (FileOutputStream* stream) const
{
    auto number = [stream] (const char* name, int value) { return XXMLUtility::XappendAttribute (stream, name, String (value)); };
    auto flag = [stream] (const char* name, bool value) { return ! value || XXMLUtility::XappendAttribute (stream, name, "TRUE"); };
    auto byteText = [stream] (const char* name, const MemoryBlock& bytes)
    {
        const auto count = (unsigned int) jmin ((int) bytes.getSize(), C_maxFramingBytes);
        return XXMLUtility::XappendAttribute (stream, name,
                                              XUtility::XformatHexStringData (static_cast<const unsigned char*> (bytes.getData()), count));
    };

    if (! number ("REMOTE_PORT", remotePort) || ! number ("TRANSPORT", transport))
        return false;

    if (transport != C_transportTCP)
    {
        if (! number ("LOCAL_UDP_PORT", localUDPPort) || ! number ("UDP_SERVER_PORT", udpServerPort)
            || ! flag ("NEED_UDP_SERVER", needUDPServer))
            return false;
    }
    else if (! flag ("TCP_KEEP", keepTCPConnection))
    {
        return false;
    }

    if (! number ("FRAME_TYPE", framingType))
        return false;

    bool written = true;
    switch (framingType)
    {
        case C_framingStartStopBytes:   written = byteText ("START_BYTES", startBytes) && byteText ("STOP_BYTES", stopBytes); break;
        case C_framingStopBytes:        written = byteText ("STOP_BYTES", stopBytes); break;
        case C_framingFixedLength:      written = number ("FIXED_LENGTH", fixedLength); break;
        case C_framingLengthInMessage:  written = number ("LENGTH_SIZE", lengthSize) && number ("LENGTH_START", lengthStart); break;
        case C_framingLengthInMessageWithStartStop:
            written = byteText ("START_BYTES", startBytes) && byteText ("STOP_BYTES", stopBytes)
                      && number ("LENGTH_SIZE", lengthSize) && number ("LENGTH_START", lengthStart);
            break;
        default:                        break;
    }

    if (! written)
        return false;

    // The incoming messages, in the message table's order; after a read this is the processing list.
    StringArray incoming;
    for (HashMap<int, XGenericMessageDescription*>::Iterator entry (messages); entry.next();)
        if (entry.getValue()->XgetMessageType() == KorvelGenericMessageIncoming)
            incoming.add (String (entry.getKey()));

    if ((incoming.size() > 0 && ! XXMLUtility::XappendAttribute (stream, "PROCESS_MESSAGE_ID_LIST", incoming.joinIntoString (" ")))
        || ! flag ("QELT_SPECIAL_HANDLE", qeltSpecialHandle) || ! XXMLUtility::XappendText (stream, ">"))
        return false;

    const std::pair<const char*, const OwnedArray<XGenericOutgoingMessageDescription>*> groups[] = {
        { "TCP_START_MESSAGE", &tcpStartupMessages },
        { "TCP_PERIODIC_MESSAGE", &tcpPeriodicMessages },
        { "UDP_PERIODIC_MESSAGE", &udpPeriodicMessages },
    };

    for (const auto& group : groups)
    {
        if (group.second->isEmpty())
            continue;

        if (! XXMLUtility::XappendText (stream, "\n<" + String (group.first) + ">"))
            return false;
        for (const auto* outgoing : *group.second)
            if (! outgoing->XupdateXML (stream))
                return false;
        if (! XXMLUtility::XappendText (stream, "\n</" + String (group.first) + ">"))
            return false;
    }

    for (const auto* parameter : keyParameters)
        if (! parameter->XupdateXML (stream, XGenericParameterIDDescription::C_keyParameterTag))
            return false;

    for (const auto* parameter : deviceParameters)
        if (! parameter->XupdateXML (stream, XGenericParameterIDDescription::C_deviceParameterTag))
            return false;

    for (HashMap<int, XGenericValueTable*>::Iterator entry (valueTables); entry.next();)
        if (! entry.getValue()->XupdateXML (stream))
            return false;

    for (XGenericStringTableMap::Iterator entry (stringTables); entry.next();)
        if (! entry.getValue()->XupdateXML (stream))
            return false;

    for (HashMap<int, XGenericMessageDescription*>::Iterator entry (messages); entry.next();)
        if (! entry.getValue()->XupdateXML (stream))
            return false;

    return true;
}

//==============================================================================
void XGenericProtocolDescription::XcloneObject (XGenericProtocolDescription* target) const
{
    if (target == nullptr || target == this)
        return;

    target->transport = transport;
    target->remotePort = remotePort;
    target->localUDPPort = localUDPPort;
    target->udpServerPort = udpServerPort;
    target->keepTCPConnection = keepTCPConnection;
    target->needUDPServer = needUDPServer;
    target->framingType = framingType;
    target->startBytes = startBytes;
    target->stopBytes = stopBytes;
    target->fixedLength = fixedLength;
    target->lengthSize = lengthSize;
    target->lengthStart = lengthStart;
    target->qeltSpecialHandle = qeltSpecialHandle;

    target->xcleanup();

    for (auto list : { std::make_pair (&keyParameters, &target->keyParameters), std::make_pair (&deviceParameters, &target->deviceParameters) })
        for (const auto* parameter : *list.first)
            parameter->XcloneObject (list.second->add (new XGenericParameterIDDescription()));

    xcopyTable (messages, target->messages, xcopyOf<XGenericMessageDescription>);

    for (const auto* message : processList)
        if (auto* own = target->messages[message->XgetMessageID()])
            target->processList.add (own);

    target->xcopyOutgoing (tcpStartupMessages, target->tcpStartupMessages);
    target->xcopyOutgoing (tcpPeriodicMessages, target->tcpPeriodicMessages);
    target->xcopyOutgoing (udpPeriodicMessages, target->udpPeriodicMessages);

    xcopyTable (valueTables, target->valueTables, xcopyOf<XGenericValueTable>);

    xcopyTable (stringTables, target->stringTables, xcopyOf<XGenericStringToValueTable>);

    target->xlinkStringTables();
}

void XGenericProtocolDescription::xcopyOutgoing (const OwnedArray<XGenericOutgoingMessageDescription>& source,
                                                 OwnedArray<XGenericOutgoingMessageDescription>& target) const
{
    for (const auto* outgoing : source)
    {
        auto* copy = target.add (new XGenericOutgoingMessageDescription());
        outgoing->XcloneObject (copy);
        copy->message = copy->messageID >= 1 ? messages[copy->messageID] : nullptr;
    }
}

void XGenericProtocolDescription::xlinkStringTables()
{
    for (HashMap<int, XGenericMessageDescription*>::Iterator entry (messages); entry.next();)
        entry.getValue()->XupdateStringLookupTableReference (stringTables);
}

//==============================================================================
void XGenericProtocolDescription::XsetTransportTCP()
{
    transport = C_transportTCP;
    localUDPPort = 0;
    udpServerPort = 0;
    needUDPServer = false;
}

void XGenericProtocolDescription::XsetTransportUDP()
{
    transport = C_transportUDP;
    keepTCPConnection = false;
}

void XGenericProtocolDescription::XsetFramingNone()
{
    XsetFramingLengthInMessage (0, -1);
    framingType = C_framingNone;
}

void XGenericProtocolDescription::XsetFramingIPFrame()
{
    XsetFramingLengthInMessage (0, -1);
    framingType = C_framingIPFrame;
}

void XGenericProtocolDescription::XsetFramingStartStopBytes (const unsigned char* start, int startCount,
                                                             const unsigned char* stop, int stopCount)
{
    XsetFramingLengthInMessageWithStartStop (0, -1, start, startCount, stop, stopCount);
    framingType = C_framingStartStopBytes;
}

void XGenericProtocolDescription::XsetFramingStopBytes (const unsigned char* stop, int stopCount)
{
    XsetFramingLengthInMessageWithStartStop (0, -1, nullptr, 0, stop, stopCount);
    framingType = C_framingStopBytes;
}

void XGenericProtocolDescription::XsetFramingFixedLength (int length)
{
    XsetFramingLengthInMessage (0, -1);
    framingType = C_framingFixedLength;
    fixedLength = length;
}

void XGenericProtocolDescription::XsetFramingLengthInMessage (int size, int start)
{
    XsetFramingLengthInMessageWithStartStop (size, start, nullptr, 0, nullptr, 0);
    framingType = C_framingLengthInMessage;
}

void XGenericProtocolDescription::XsetFramingLengthInMessageWithStartStop (int size, int start, const unsigned char* startBytesIn,
                                                                           int startCount, const unsigned char* stopBytesIn, int stopCount)
{
    framingType = C_framingLengthInMessageWithStartStop;
    xsetBytes (startBytes, startBytesIn, startCount, "XsetFraming");
    xsetBytes (stopBytes, stopBytesIn, stopCount, "XsetFraming");
    fixedLength = 0;
    lengthSize = size;
    lengthStart = start;
}

void XGenericProtocolDescription::xsetBytes (MemoryBlock& bytes, const unsigned char* data, int count, const char* operation)
{
    if (data == nullptr || count <= 0)
    {
        bytes.reset();
        return;
    }

    if (count > C_maxFramingBytes)
    {
        XLogger::Xlog (XLogLevelError, "XGenericProtocolDescription::" + String (operation) + ": More than " + String (C_maxFramingBytes)
                                           + " bytes, the rest dropped");
        count = C_maxFramingBytes;
    }

    // A buffer handed back (the builder switching kinds) may be this very one: copy before replacing.
    MemoryBlock copy (data, (size_t) count);
    bytes.swapWith (copy);
}

bool XGenericProtocolDescription::XvalidateStartStopByteValue (const String& text, String& message)
{
    const String plain = text.replace ("0x", " ", true);
    StringArray pieces;
    pieces.addTokens (plain, " ", {});
    pieces.removeEmptyStrings();

    if (! XUtility::XisHexStringWithSpace (plain))
    {
        message = "Value contains non hex data. Proper format shoudl be space separated Hex value \"FF FF FF\"";
        return false;
    }

    if (pieces.size() > C_maxFramingBytes)
    {
        message = "Value cannot hold more than " + String (C_maxFramingBytes) + " bytes.";
        return false;
    }

    return true;
}

void XGenericProtocolDescription::XsetupStartByteValue (const String& text)
{
    xsetupBytes (startBytes, text, "XsetupStartByteValue");
}

void XGenericProtocolDescription::XsetupStopByteValue (const String& text)
{
    xsetupBytes (stopBytes, text, "XsetupStopByteValue");
}

void XGenericProtocolDescription::xsetupBytes (MemoryBlock& bytes, const String& text, const char* operation)
{
    bytes.reset();
    if (text.isEmpty())
        return;

    const auto parsed = XGenericParameterIDDescription::XparseHexPieces (text, XGenericParameterIDDescription::XEmptyPieces::zeroByte);
    xsetBytes (bytes, static_cast<const unsigned char*> (parsed.getData()), (int) parsed.getSize(), operation);
}

//==============================================================================
const XGenericMessageDescription* XGenericProtocolDescription::XgetMessageDefinition (unsigned int messageID) const
{
    return messageID <= (unsigned int) std::numeric_limits<int>::max() ? messages[(int) messageID] : nullptr;
}

XGenericMessageDescription* XGenericProtocolDescription::XgetMessageDefinition (unsigned int messageID)
{
    return messageID <= (unsigned int) std::numeric_limits<int>::max() ? messages[(int) messageID] : nullptr;
}

const XGenericFieldDescription* XGenericProtocolDescription::XgetFieldDefinition (unsigned int messageID, unsigned int fieldIndex) const
{
    const auto* message = XgetMessageDefinition (messageID);
    return message != nullptr ? message->XgetFieldDesc (fieldIndex) : nullptr;
}

void XGenericProtocolDescription::XgetMessageDescriptionList (Array<int>& ids, StringArray& texts) const
{
    ids.clear();
    texts.clear();
    for (HashMap<int, XGenericMessageDescription*>::Iterator entry (messages); entry.next();)
    {
        ids.add (entry.getKey());
        texts.add (entry.getValue()->XgetMessageDescription());
    }
}

const XGenericValueTable* XGenericProtocolDescription::XgetValueTable (int tableID) const
{
    return valueTables[tableID];
}

const XGenericStringToValueTable* XGenericProtocolDescription::XgetStringTable (int tableID) const
{
    return stringTables[tableID];
}

void XGenericProtocolDescription::xremoveOutgoing (OwnedArray<XGenericOutgoingMessageDescription>& list,
                                                   XGenericOutgoingMessageDescription* description)
{
    const int index = list.indexOf (description);
    if (index >= 0)
        list.remove (index, false);
}

void XGenericProtocolDescription::XremoveTCPStartupMessage (XGenericOutgoingMessageDescription* description)
{
    xremoveOutgoing (tcpStartupMessages, description);
}

void XGenericProtocolDescription::XremoveTCPPeriodicMessage (XGenericOutgoingMessageDescription* description)
{
    xremoveOutgoing (tcpPeriodicMessages, description);
}

void XGenericProtocolDescription::XremoveUDPPeriodicMessage (XGenericOutgoingMessageDescription* description)
{
    xremoveOutgoing (udpPeriodicMessages, description);
}

//==============================================================================
int XGenericProtocolDescription::XreassignParameterIDObjectID()
{
    for (int index = 0; index < keyParameters.size(); ++index)
        keyParameters[index]->XsetID (index);
    return keyParameters.size();
}

int XGenericProtocolDescription::XreassignDeviceIDObjectID()
{
    for (int index = 0; index < deviceParameters.size(); ++index)
        deviceParameters[index]->XsetID (index);
    return deviceParameters.size();
}

void XGenericProtocolDescription::XinitializeParameterIDData (XDSPGenericParameterID* address) const
{
    if (address == nullptr)
        return;

    address->XclearData();
    for (const auto* parameter : keyParameters)
        parameter->XappendDefaultKeyValue (*address, XGenericParameterIDDescription::XEmptyPieces::zeroByte);

    XinitializeDeviceParameterIDData (address);
}

void XGenericProtocolDescription::XinitializeDeviceParameterIDData (XDeviceGenericParameterID* attributes) const
{
    XGenericParameterIDDescription::XinitializeDeviceAttributes (deviceParameters, attributes,
                                                                 XGenericParameterIDDescription::XEmptyPieces::zeroByte);
}

//==============================================================================
bool XGenericProtocolDescription::XaddMessage (XGenericMessageDescription* message)
{
    if (message == nullptr || message->XgetMessageID() < 1 || messages.contains (message->XgetMessageID()))
        return false;

    message->XupdateStringLookupTableReference (stringTables);
    messages.set (message->XgetMessageID(), message);
    return true;
}

XGenericMessageDescription* XGenericProtocolDescription::XtakeOutMessage (int messageID)
{
    auto* message = messages.contains (messageID) ? messages[messageID] : nullptr;
    if (message == nullptr)
        return nullptr;

    messages.remove (messageID);
    processList.removeAllInstancesOf (message);

    for (auto* list : { &tcpStartupMessages, &tcpPeriodicMessages, &udpPeriodicMessages })
        for (auto* outgoing : *list)
            if (outgoing->message == message)
                outgoing->message = nullptr;

    return message;
}

bool XGenericProtocolDescription::XaddStringTable (XGenericStringToValueTable* table)
{
    if (table == nullptr || table->XgetTableID() < 0 || stringTables.contains (table->XgetTableID()))
        return false;

    stringTables.set (table->XgetTableID(), table);
    xlinkStringTables();
    return true;
}

XGenericStringToValueTable* XGenericProtocolDescription::XtakeOutStringTable (int tableID)
{
    auto* table = stringTables.contains (tableID) ? stringTables[tableID] : nullptr;
    if (table == nullptr)
        return nullptr;

    stringTables.remove (tableID);
    xlinkStringTables();
    return table;
}

namespace
{
    // The table filed again under the keys that `keyOf` gives its values now; false, leaving the
    // table as it was, when two values give the same key.
    template <typename Value, typename KeyOf>
    bool xrekeyTable (HashMap<int, Value*>& table, KeyOf&& keyOf)
    {
        Array<std::pair<int, Value*>> ordered;
        for (typename HashMap<int, Value*>::Iterator entry (table); entry.next();)
            ordered.insert (0, { keyOf (*entry.getValue()), entry.getValue() });

        HashMap<int, Value*> rekeyed (101);
        for (const auto& entry : ordered)
        {
            if (rekeyed.contains (entry.first))
                return false;
            rekeyed.set (entry.first, entry.second);
        }

        table.swapWith (rekeyed);
        return true;
    }
}

bool XGenericProtocolDescription::XrekeyMessagesAndStringTables()
{
    // Both checked before either changes, so a refusal leaves both as they were.
    HashMap<int, XGenericMessageDescription*> messageCopy (101);
    HashMap<int, XGenericStringToValueTable*> tableCopy (101);
    for (HashMap<int, XGenericMessageDescription*>::Iterator entry (messages); entry.next();)
        messageCopy.set (entry.getKey(), entry.getValue());
    for (XGenericStringTableMap::Iterator entry (stringTables); entry.next();)
        tableCopy.set (entry.getKey(), entry.getValue());

    if (! xrekeyTable (messageCopy, [] (const XGenericMessageDescription& m) { return m.XgetMessageID(); })
        || ! xrekeyTable (tableCopy, [] (const XGenericStringToValueTable& t) { return t.XgetTableID(); }))
        return false;

    messages.swapWith (messageCopy);
    stringTables.swapWith (tableCopy);
    xlinkStringTables();
    return true;
}
