/*
 * Describes a control message for a third-party device: address, message texts, checksum and value
 * fields, and the number range. The texts are the source; the three message buffers are built from
 * them through format, and the breakdowns are listed on request. Setters store a setting, rebuild
 * the bytes it affects and drop value fields that no longer fit, while a load reads the
 * attributes, builds the bytes and then checks the fields against them. The proxy and parameter
 * keys are hashes of message bytes, so they have to be generated after the buffers.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XParameterValueScale.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include <limits>

const String XDSP3rdPartyParameterID::C_elementName ("THIRD_PARTY_CONTROL");

namespace
{
    // These names are the stored format: xreadAttributes and XupdateDSPParamXMLAttribute share
    // them, and a renamed tag would make files saved earlier load the fallback for that field.
    const String C_ipTag ("IP");
    const String C_portTag ("PORT");
    const String C_transportTag ("TRANSPORT");
    const String C_tcpKeepTag ("TCP_KEEP");
    const String C_periodicReadTag ("PERIODIC_READ");
    const String C_checkSumTag ("CHECK_SUM");
    const String C_checkSumStartTag ("CHECK_SUM_START");
    const String C_checkSumLengthTag ("CHECK_SUM_LENGTH");
    const String C_writeEnableTag ("WRITE_ENABLE");
    const String C_readEnableTag ("READ_ENABLE");
    const String C_stringFormatTag ("STRING_FORMAT");
    const String C_valueFormatTag ("VALUE_FORMAT");
    const String C_dspMaxTag ("DSP_MAX");
    const String C_dspMinTag ("DSP_MIN");
    const String C_dspDecimalTag ("DSP_DECIMAL");
    const String C_dspUnitTag ("DSP_UNIT");
    const String C_startTypeTag ("START_TYPE");
    const String C_startRawTag ("START_RAW");
    const String C_endTypeTag ("END_TYPE");
    const String C_endRawTag ("END_RAW");
    const String C_writeRawTag ("WRITE_RAW");
    const String C_writeValueStartTag ("WRITE_VALUE_START");
    const String C_writeValueLengthTag ("WRITE_VALUE_LENGTH");
    const String C_readRawTag ("READ_RAW");
    const String C_readResultRawTag ("READ_RESULT_RAW");
    const String C_readResultValueStartTag ("READ_RESULT_VALUE_START");
    const String C_readResultValueLengthTag ("READ_RESULT_VALUE_LENGTH");

    // A 32-bit number of the element, or `fallback` when the attribute is missing; `inRange`
    // is cleared when the number does not fit 32 bits.
    int xreadIntAttribute (const XmlElement* element, const String& name, int fallback, bool& inRange)
    {
        // A missing attribute is normal and leaves inRange alone, while 3000000000 yields the same
        // fallback but clears it. The flag is never set to true here, so the caller has to start
        // it that way.
        if (! element->hasAttribute (name))
            return fallback;

        const int64 value = XDSPParameterID::xreadNumberAttribute (element, name);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        {
            inRange = false;
            return fallback;
        }
        return (int) value;
    }

    bool xreadTrue (const XmlElement* element, const String& name)
    {
        // The comparison is exact, including case; any other text counts as false.
        return element->getStringAttribute (name) == XXMLUtility::C_strue;
    }

    template <typename Value>
    bool xstore (Value& field, Value value, bool& changed)
    {
        // changed is set either way, so callers need not initialize it. The comparison has to come
        // before the assignment, and the returned flag lets a setter skip the rebuild when nothing
        // changed.
        changed = ! (field == value);
        field = value;
        return changed;
    }
}

XDSP3rdPartyParameterID::XDSP3rdPartyParameterID() = default;
XDSP3rdPartyParameterID::~XDSP3rdPartyParameterID() = default;

//==============================================================================
bool XDSP3rdPartyParameterID::XupdateDSPParamXML (FileOutputStream* stream)
{
    return xupdateDSPParamXMLElement (stream, C_elementName);
}

bool XDSP3rdPartyParameterID::XupdateDSPParamXMLAttribute (FileOutputStream* stream)
{
    auto number = [stream] (const String& name, int64 value) { return xappendNumberAttribute (stream, name, value); };
    auto text = [stream] (const String& name, const String& value) { return xappendTextAttribute (stream, name, value); };

    // Address, port and transport are written whatever they hold. The && chains stop at the first
    // refused write, so a false result can leave part of the attributes in the stream.
    if (! (text (C_ipTag, ipAddress)
           && xappendUnsignedAttribute (stream, C_portTag, port)
           && number (C_transportTag, transport)))
        return false;

    // From here on a flag is written only when it differs from what the load assumes without it:
    // TCP_KEEP when true, but PERIODIC_READ when false, because a missing one is read as true.
    if (keepTCPConnection && ! xappendAttribute (stream, C_tcpKeepTag, XXMLUtility::C_strue))
        return false;
    if (! periodicRead && ! xappendAttribute (stream, C_periodicReadTag, XXMLUtility::C_sfalse))
        return false;

    // Without a checksum its position and length are not saved, and the load does not look for
    // them either.
    if (format.checkSumType != Korvel3rdPartyCheckSumNone
        && ! (number (C_checkSumTag, format.checkSumType)
              && number (C_checkSumStartTag, format.checkSumPosition)
              && number (C_checkSumLengthTag, format.checkSumLength)))
        return false;

    if (writeEnable && ! xappendAttribute (stream, C_writeEnableTag, XXMLUtility::C_strue))
        return false;
    if (readEnable && ! xappendAttribute (stream, C_readEnableTag, XXMLUtility::C_strue))
        return false;

    if (! (number (C_stringFormatTag, format.stringFormat) && number (C_valueFormatTag, format.valueFormat)))
        return false;

    // The values left out (maximum 1, minimum 0, no decimals, empty unit) have to equal the
    // fallbacks in xreadAttributes. If only one side changed, a saved maximum of 1 would come back
    // as something else.
    if ((dspMax != 1 && ! number (C_dspMaxTag, dspMax))
        || (dspMin != 0 && ! number (C_dspMinTag, dspMin))
        || (format.numOfDecimal != 0 && ! number (C_dspDecimalTag, format.numOfDecimal))
        || (displayUnit.isNotEmpty() && ! text (C_dspUnitTag, displayUnit)))
        return false;

    // A custom byte is written only with the custom type, the same condition under which the load
    // reads it.
    if ((format.startByteType != Korvel3rdPartyStringStartNone && ! number (C_startTypeTag, format.startByteType))
        || (format.startByteType == Korvel3rdPartyStringStartCustom && ! number (C_startRawTag, format.customStartByte))
        || (format.endByteType != Korvel3rdPartyStringEndNone && ! number (C_endTypeTag, format.endByteType))
        || (format.endByteType == Korvel3rdPartyStringEndCustom && ! number (C_endRawTag, format.customEndByte)))
        return false;

    // Both directions whatever the enable flags, so that switching one off and saving loses nothing.
    return (writeRawString.isEmpty() || text (C_writeRawTag, writeRawString))
        && (writeValuePosition == -1 || number (C_writeValueStartTag, writeValuePosition))
        && (writeValueLength == -1 || number (C_writeValueLengthTag, writeValueLength))
        && (readRawString.isEmpty() || text (C_readRawTag, readRawString))
        && (readResultRawString.isEmpty() || text (C_readResultRawTag, readResultRawString))
        && (readResultValuePosition == -1 || number (C_readResultValueStartTag, readResultValuePosition))
        && (readResultValueLength == -1 || number (C_readResultValueLengthTag, readResultValueLength));
}

bool XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute (const XmlElement* element)
{
    // A refused element leaves the record as it was.
    XDSP3rdPartyParameterID before;
    // The copy includes the built buffers and the keys, so a later restore brings back bytes that
    // match the texts.
    before.XcopyFromIDObject (this);

    if (! XDSPParameterID::XloadDSPParamXMLAttribute (element))
        return false;

    // The result is held back instead of returning at once, so that the buffers are built and a
    // conversion error is logged even for an element that is about to be refused.
    const bool numbersInRange = xreadAttributes (element);

    // This has to run before the field check, which measures the value fields against the new
    // buffer sizes. A failed conversion alone is logged and does not refuse the element.
    if (! xgenerateControlAllBinary())
        XLogger::Xlog (XLogLevelError, "XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute: Error re-generating data buffer");

    // A number beyond 32 bits was replaced by its fallback, so checking the fields would judge a
    // value the file does not hold. That case gets its own text instead.
    const String invalid = numbersInRange ? xdescribeInvalidFields() : String ("a position or length beyond 32 bits");
    if (invalid.isNotEmpty())
    {
        XLogger::Xlog (XLogLevelError, "XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute: Element refused, " + invalid);
        XcopyFromIDObject (&before);
        return false;
    }

    return true;
}

bool XDSP3rdPartyParameterID::xreadAttributes (const XmlElement* element)
{
    bool inRange = true;
    // Reads a position or length and remembers whether any of them was too large. Reading goes on
    // after a bad one, and the combined flag is returned at the end.
    auto readInt = [element, &inRange] (const String& name, int fallback)
    {
        // Fresh for each call, because xreadIntAttribute only ever clears the flag.
        bool fits = true;
        const int value = xreadIntAttribute (element, name, fallback, fits);
        inRange = inRange && fits;
        return value;
    };
    // Formats, types and range numbers keep the low 32 bits of what the file holds; an unknown
    // format number is kept and only makes the conversion fail.
    auto readWrapped = [element] (const String& name, int64 fallback)
    {
        // A stored 4294967297 (2^32 + 1) becomes 1 here, whereas readInt would report it as out of
        // range.
        return (int) (element->hasAttribute (name) ? xreadNumberAttribute (element, name) : fallback);
    };

    ipAddress = element->getStringAttribute (C_ipTag, XUtility::C_stringEmpty);
    port = (unsigned int) (xreadUnsignedAttribute (element, C_portTag) & 0xffffffffu);
    transport = readWrapped (C_transportTag, 0);
    keepTCPConnection = xreadTrue (element, C_tcpKeepTag);
    // Compared with false, not true, so that a missing attribute leaves periodic reading on.
    periodicRead = element->getStringAttribute (C_periodicReadTag) != XXMLUtility::C_sfalse;

    format.checkSumType = (Korvel3rdPartyCheckSumType) readWrapped (C_checkSumTag, 0);
    // With no checksum the record keeps the position and length it had, and xdescribeInvalidFields
    // ignores them under the same condition.
    if (format.checkSumType != Korvel3rdPartyCheckSumNone)
    {
        format.checkSumPosition = readInt (C_checkSumStartTag, -1);
        format.checkSumLength = readInt (C_checkSumLengthTag, -1);
    }

    writeEnable = xreadTrue (element, C_writeEnableTag);
    readEnable = xreadTrue (element, C_readEnableTag);
    format.stringFormat = (Korvel3rdPartyStringFormat) readWrapped (C_stringFormatTag, 0);
    // A missing attribute means the decimal string format, so this fallback is named and not given
    // as 0 like its neighbours.
    format.valueFormat = (Korvel3rdPartyValueFormat) readWrapped (C_valueFormatTag, Korvel3rdPartyValueFormatDecimalString);
    dspMax = readWrapped (C_dspMaxTag, 1);
    dspMin = readWrapped (C_dspMinTag, 0);
    format.numOfDecimal = readWrapped (C_dspDecimalTag, 0);
    displayUnit = element->getStringAttribute (C_dspUnitTag, XUtility::C_stringEmpty);
    format.startByteType = (Korvel3rdPartyStringStart) readWrapped (C_startTypeTag, 0);
    format.endByteType = (Korvel3rdPartyStringEnd) readWrapped (C_endTypeTag, 0);
    // Only the low 8 bits are kept: a stored 258 becomes 2. With any other start type the byte
    // held before stays.
    if (format.startByteType == Korvel3rdPartyStringStartCustom)
        format.customStartByte = (unsigned char) readWrapped (C_startRawTag, 0);
    if (format.endByteType == Korvel3rdPartyStringEndCustom)
        format.customEndByte = (unsigned char) readWrapped (C_endRawTag, 0);

    writeRawString = element->getStringAttribute (C_writeRawTag, XUtility::C_stringEmpty);
    // -1 stands for an unset position or length, the pair xdropUnfitValueFields also stores. The
    // write leaves such values out, so they come back as -1.
    writeValuePosition = readInt (C_writeValueStartTag, -1);
    writeValueLength = readInt (C_writeValueLengthTag, -1);
    readRawString = element->getStringAttribute (C_readRawTag, XUtility::C_stringEmpty);
    readResultRawString = element->getStringAttribute (C_readResultRawTag, XUtility::C_stringEmpty);
    readResultValuePosition = readInt (C_readResultValueStartTag, -1);
    readResultValueLength = readInt (C_readResultValueLengthTag, -1);

    return inRange;
}

String XDSP3rdPartyParameterID::xdescribeInvalidFields() const
{
    // All problems are collected, so that one log line names each of them. An empty result is what
    // the load takes as acceptance, so every entry added here refuses an element.
    StringArray problems;

    if (format.checkSumType != Korvel3rdPartyCheckSumNone
        && ! X3rdPartyMessageFormat::XisCheckSumFieldValid (format.checkSumPosition, format.checkSumLength))
        problems.add ("checksum at " + String (format.checkSumPosition) + " length " + String (format.checkSumLength));

    // The size is that of the buffer just built, not the length of the text, so this check means
    // something only after xgenerateControlAllBinary. A refused field reads like "write value at
    // 20 length 4 in 12 bytes".
    if (! format.XisValueFieldValid (writeValuePosition, writeValueLength, writeBuffer.getSize()))
        problems.add ("write value at " + String (writeValuePosition) + " length " + String (writeValueLength)
                      + " in " + String ((int64) writeBuffer.getSize()) + " bytes");

    if (! format.XisValueFieldValid (readResultValuePosition, readResultValueLength, readResultBuffer.getSize()))
        problems.add ("reply value at " + String (readResultValuePosition) + " length " + String (readResultValueLength)
                      + " in " + String ((int64) readResultBuffer.getSize()) + " bytes");

    return problems.joinIntoString ("; ");
}

//==============================================================================
bool XDSP3rdPartyParameterID::XisTheSame (const XDSPParameterID* other) const
{
    const auto* address = dynamic_cast<const XDSP3rdPartyParameterID*> (other);
    // -1 means the key has not been generated, so two records without keys are never the same, not
    // even a record compared with itself. Only the keys count here, not the address.
    return address != nullptr && proxyKey != -1 && address->proxyKey == proxyKey;
}

bool XDSP3rdPartyParameterID::XisTheSameDevice (const XDSPParameterID* other) const
{
    const auto* address = dynamic_cast<const XDSP3rdPartyParameterID*> (other);
    // The address texts are compared and the port is left out, so two ports at one address belong
    // to the same device. Null or a record of another class gives false through the cast.
    return address != nullptr && address->ipAddress == ipAddress;
}

void XDSP3rdPartyParameterID::XcopyFromIDObject (const XDSPParameterID* other)
{
    // The base part is copied for whatever is passed on; the fields below follow only when the
    // source is of this class too.
    XDSPParameterID::XcopyFromIDObject (other);

    if (const auto* address = dynamic_cast<const XDSP3rdPartyParameterID*> (other))
        if (address != this)
            xassignFrom (*address);
}

void XDSP3rdPartyParameterID::xassignFrom (const XDSP3rdPartyParameterID& other)
{
    // Every field is listed by hand, so a new one has to be added here as well. Otherwise copies
    // lack it, and a refused load fails to restore it. The keys are copied too, so a copy counts
    // as the same parameter as its source.
    ipAddress = other.ipAddress;
    port = other.port;
    transport = other.transport;
    keepTCPConnection = other.keepTCPConnection;
    periodicRead = other.periodicRead;
    format = other.format;
    proxyKey = other.proxyKey;
    paramKey = other.paramKey;
    devicePhysicalID = other.devicePhysicalID;
    writeEnable = other.writeEnable;
    readEnable = other.readEnable;
    dspMax = other.dspMax;
    dspMin = other.dspMin;
    displayUnit = other.displayUnit;
    writeValuePosition = other.writeValuePosition;
    writeValueLength = other.writeValueLength;
    readResultValuePosition = other.readResultValuePosition;
    readResultValueLength = other.readResultValueLength;
    writeRawString = other.writeRawString;
    readRawString = other.readRawString;
    readResultRawString = other.readResultRawString;
    // replaceAll, not assignment: the framework's assignment hands a null pointer to memcpy
    // when both blocks are empty.
    writeBuffer.replaceAll (other.writeBuffer.getData(), other.writeBuffer.getSize());
    readBuffer.replaceAll (other.readBuffer.getData(), other.readBuffer.getSize());
    readResultBuffer.replaceAll (other.readResultBuffer.getData(), other.readResultBuffer.getSize());

    // The breakdowns belong to the texts just replaced: the next request lists them again.
    xclearBreakdowns();
}

//==============================================================================
int64 XDSP3rdPartyParameterID::xcomputeDevicePhysicalID() const
{
    // For an address value of 0x11223344 and port 80, the address moves to bits 32-63 and its
    // second octet 0x22 would lie under the mark. The low half becomes 0x00220050: the octet
    // above, the port below.
    const uint64 address = XUtility::XconvertStringToIPAddress (ipAddress);
    const uint64 secondOctet = (address >> 16) & 0xffu;

    // Bits 48-55 mark another maker's device and cover the second octet, which moves to bits
    // 16-23 above the port, so that addresses differing only there stay apart.
    return (int64) (((address << 32) + (port & 0xffffu)) | C_devicePhysicalIDMark | (secondOctet << 16));
}

int64 XDSP3rdPartyParameterID::xcomputeProxyKey() const
{
    // The read request identifies the proxy when reading is enabled and there is one; otherwise
    // the write message does. The key therefore depends on readEnable as well as on the bytes.
    const bool fromReadRequest = readEnable && readBuffer.getSize() > 0;
    return XUtility::Xgenerate64BitHashForMemoryBlock (fromReadRequest ? readBuffer : writeBuffer);
}

int64 XDSP3rdPartyParameterID::XgenerateProxyKey()
{
    // -1 marks a key not yet made. An existing key is returned as it is, even if the messages have
    // changed since; XregenerateProxyKey is the call that follows a change.
    if (proxyKey == -1)
        return XregenerateProxyKey();

    return proxyKey;
}

int64 XDSP3rdPartyParameterID::XregenerateProxyKey()
{
    // The device ID is refreshed together with the key, so a new address or port shows in
    // devicePhysicalID only after this call. It does not enter the key itself.
    devicePhysicalID = (uint64) xcomputeDevicePhysicalID();
    proxyKey = xcomputeProxyKey();
    return proxyKey;
}

int XDSP3rdPartyParameterID::XgenerateParamKey()
{
    // The mark for no key is all 32 bits set, which the int result would show as -1.
    if (paramKey == 0xffffffffu)
        return XregenerateParamKey();

    return (int) paramKey;
}

int XDSP3rdPartyParameterID::XregenerateParamKey()
{
    // Only the read request is hashed, so records with the same request bytes share a parameter
    // key whatever their write messages are.
    paramKey = (uint32) XUtility::Xgenerate32BitHashForMemoryBlock (readBuffer);
    return (int) paramKey;
}

//==============================================================================
bool XDSP3rdPartyParameterID::xgenerateControlAllBinary()
{
    // The start and end bytes are derived first, so that the three conversions work with the
    // current settings and not those of the last build.
    format.XderiveStartStopBytes();
    xclearBreakdowns();

    // Each message on its own: one that cannot be built leaves the others built, so that their
    // value fields can still be checked and used.
    const bool write = format.XconvertStringToBinary (writeRawString, writeBuffer, nullptr);
    const bool read = format.XconvertStringToBinary (readRawString, readBuffer, nullptr);
    const bool readResult = format.XconvertStringToBinary (readResultRawString, readResultBuffer, nullptr);
    return write && read && readResult;
}

void XDSP3rdPartyParameterID::xrebuild()
{
    // A failed conversion keeps the last good bytes of that message; the setter's result does
    // not depend on it.
    xgenerateControlAllBinary();
    // Comes after the rebuild, because a message may now be shorter than the value field that was
    // set for it.
    xdropUnfitValueFields();
}

void XDSP3rdPartyParameterID::xdropUnfitValueFields()
{
    // Position and length go together, so no half-set field remains. The write and reply fields
    // are judged separately, each against its own message.
    if (! format.XisValueFieldValid (writeValuePosition, writeValueLength, writeBuffer.getSize()))
        writeValuePosition = writeValueLength = -1;

    if (! format.XisValueFieldValid (readResultValuePosition, readResultValueLength, readResultBuffer.getSize()))
        readResultValuePosition = readResultValueLength = -1;
}

void XDSP3rdPartyParameterID::xclearBreakdowns()
{
    // Called wherever texts or format settings change, since the breakdowns are filled only when
    // empty and an old list would otherwise be returned for the new message.
    writeBreakdown.clear();
    readBreakdown.clear();
    readResultBreakdown.clear();
}

const StringArray& XDSP3rdPartyParameterID::XgetWriteMessageBreakdown()
{
    // An empty list means not listed yet. A text that yields no entries is therefore converted
    // again on every request.
    if (writeBreakdown.isEmpty())
    {
        // The conversion goes into a throwaway block, so asking for the breakdown never alters the
        // bytes used for sending. The returned reference is to a member, whose content is cleared
        // by the next rebuild.
        MemoryBlock message;
        format.XconvertStringToBinary (writeRawString, message, &writeBreakdown);
    }
    return writeBreakdown;
}

const StringArray& XDSP3rdPartyParameterID::XgetReadMessageBreakdown()
{
    if (readBreakdown.isEmpty())
    {
        MemoryBlock message;
        format.XconvertStringToBinary (readRawString, message, &readBreakdown);
    }
    return readBreakdown;
}

const StringArray& XDSP3rdPartyParameterID::XgetReadResultMessageBreakdown()
{
    // The list is made from the expected reply text, not from a reply that was received.
    if (readResultBreakdown.isEmpty())
    {
        MemoryBlock message;
        format.XconvertStringToBinary (readResultRawString, message, &readResultBreakdown);
    }
    return readResultBreakdown;
}

//==============================================================================
bool XDSP3rdPartyParameterID::XsetCheckSumType (Korvel3rdPartyCheckSumType type, bool& changed)
{
    // Setting the type already held is accepted with changed false, and nothing is rebuilt. As in
    // the other setters, the result says whether the value was accepted, not whether it differed.
    if (! xstore (format.checkSumType, type, changed))
        return true;

    // The printable type always takes length 1, and every type needs at least 1. A length of 4
    // becomes 1 when switching to printable, an unset -1 becomes 1 for any type, and 4 stays 4 for
    // the others.
    if (type == Korvel3rdPartyCheckSumPrintable || format.checkSumLength < 1)
        format.checkSumLength = 1;

    xrebuild();
    return true;
}

bool XDSP3rdPartyParameterID::XsetStringFormat (Korvel3rdPartyStringFormat stringFormat, bool& changed)
{
    if (! xstore (format.stringFormat, stringFormat, changed))
        return true;

    xrebuild();
    // The message bytes depend on the string format and both keys are hashes of those bytes, so
    // they are made anew, and only after the rebuild.
    XregenerateProxyKey();
    XregenerateParamKey();
    return true;
}

bool XDSP3rdPartyParameterID::XsetValueFormat (Korvel3rdPartyValueFormat valueFormat, bool& changed)
{
    if (! xstore (format.valueFormat, valueFormat, changed))
        return true;

    // 0 means that the format has no fixed length and the user's length may apply.
    const int fixed = X3rdPartyMessageFormat::XgetFixedValueLength (valueFormat);
    // Both directions share the value format, so both lengths follow it. Without a fixed length,
    // the two formats named below keep a positive length and turn the rest into 4: 6 stays 6, -1
    // becomes 4. Other formats without a fixed length leave both untouched.
    for (auto* length : { &writeValueLength, &readResultValueLength })
    {
        if (fixed != 0)
            *length = fixed;
        else if (valueFormat == Korvel3rdPartyValueFormatNone || valueFormat == Korvel3rdPartyValueFormatDecimalString)
            *length = *length > 0 ? *length : 4;
    }

    // The new length may reach past the message: the position goes, the length stays the format's.
    if (! format.XisValueFieldValid (writeValuePosition, writeValueLength, writeBuffer.getSize()))
        writeValuePosition = -1;
    if (! format.XisValueFieldValid (readResultValuePosition, readResultValueLength, readResultBuffer.getSize()))
        readResultValuePosition = -1;

    xrebuild();
    return true;
}

bool XDSP3rdPartyParameterID::XsetStartByteType (Korvel3rdPartyStringStart type, bool& changed)
{
    // The rebuild is tied to a real change, so setting the same type again keeps the buffers and
    // the breakdowns.
    if (xstore (format.startByteType, type, changed))
        xrebuild();
    return true;
}

bool XDSP3rdPartyParameterID::XsetEndByteType (Korvel3rdPartyStringEnd type, bool& changed)
{
    if (xstore (format.endByteType, type, changed))
        xrebuild();
    return true;
}

bool XDSP3rdPartyParameterID::XsetStartBytesCustom (unsigned char byte, bool& changed)
{
    // The byte is kept even while the start type is not custom, so it is there when the type is
    // switched. A save, however, writes it only for the custom type.
    if (xstore (format.customStartByte, byte, changed))
        xrebuild();
    return true;
}

bool XDSP3rdPartyParameterID::XsetEndBytesCustom (unsigned char byte, bool& changed)
{
    if (xstore (format.customEndByte, byte, changed))
        xrebuild();
    return true;
}

bool XDSP3rdPartyParameterID::XsetWriteEnable (bool enable, bool& changed)
{
    if (xstore (writeEnable, enable, changed))
        xrebuild();
    return true;
}

bool XDSP3rdPartyParameterID::XsetReadEnable (bool enable, bool& changed)
{
    if (xstore (readEnable, enable, changed))
        xrebuild();
    return true;
}

bool XDSP3rdPartyParameterID::XsetCheckSumStart (int position, bool& changed)
{
    // Cleared first, because a refused value returns before xstore has set it.
    changed = false;
    // A length not chosen yet, -1 or 0, is checked as 1, so that the position can be set before
    // the length.
    if (! X3rdPartyMessageFormat::XisCheckSumFieldValid (position, jmax (1, format.checkSumLength)))
        return false;

    if (xstore (format.checkSumPosition, position, changed))
        xrebuild();
    return true;
}

bool XDSP3rdPartyParameterID::XsetCheckSumLength (int length, bool& changed)
{
    changed = false;
    // The check uses the stored position, so that has to be valid first. XsetCheckSumPos sets both
    // when neither fits with the other's old value.
    if (! X3rdPartyMessageFormat::XisCheckSumFieldValid (format.checkSumPosition, length))
        return false;

    if (xstore (format.checkSumLength, length, changed))
        xrebuild();
    return true;
}

bool XDSP3rdPartyParameterID::XsetCheckSumPos (int position, int length, bool& changed)
{
    changed = false;
    if (! X3rdPartyMessageFormat::XisCheckSumFieldValid (position, length))
        return false;

    // Worked out before the two assignments, after which the old values are gone.
    changed = position != format.checkSumPosition || length != format.checkSumLength;
    format.checkSumPosition = position;
    format.checkSumLength = length;
    return true;
}

bool XDSP3rdPartyParameterID::XsetDSPMax (int maximum, bool& changed)
{
    changed = false;
    // Equal limits are allowed. Moving the range 0 to 1 up to 10 to 20 takes the maximum first: a
    // minimum of 10 would be refused while the maximum is still 1.
    if (maximum < dspMin)
        return false;

    xstore (dspMax, maximum, changed);
    return true;
}

bool XDSP3rdPartyParameterID::XsetDSPMin (int minimum, bool& changed)
{
    changed = false;
    // The mirror of XsetDSPMax: going down from 10 to 20 to the range 0 to 5, the minimum has to
    // be set first, since a maximum of 5 lies below 10.
    if (minimum > dspMax)
        return false;

    xstore (dspMin, minimum, changed);
    return true;
}

bool XDSP3rdPartyParameterID::XsetNumOfDecimal (int decimals, bool& changed)
{
    changed = false;
    // The limit belongs to XParameterValueScale, because the conversions at the end of this class
    // pass the number of decimals on to it. The message bytes are not rebuilt for it.
    if (decimals > XParameterValueScale::C_maximumDecimals)
        return false;

    xstore (format.numOfDecimal, decimals, changed);
    return true;
}

bool XDSP3rdPartyParameterID::XsetDisplayUnit (const String& unit, bool& changed)
{
    xstore (displayUnit, unit, changed);
    return true;
}

bool XDSP3rdPartyParameterID::xsetRawString (const String& text, String& stored, MemoryBlock& buffer,
                                             int& valuePosition, int& valueLength, bool& changed)
{
    // The references have to belong to one message: its text, its buffer and its value field. An
    // unchanged text returns here with bytes and field untouched.
    if (! xstore (stored, text, changed))
        return true;

    format.XderiveStartStopBytes();
    xclearBreakdowns();
    // Only this message is converted, although the breakdowns of all three were cleared; the other
    // two are simply listed again when asked for.
    format.XconvertStringToBinary (stored, buffer, nullptr);

    // A shorter text can leave the field beyond the end of the message, so both halves are
    // dropped, as in xdropUnfitValueFields.
    if (! format.XisValueFieldValid (valuePosition, valueLength, buffer.getSize()))
        valuePosition = valueLength = -1;
    return true;
}

bool XDSP3rdPartyParameterID::XsetWriteRawString (const String& text, bool& changed)
{
    return xsetRawString (text, writeRawString, writeBuffer, writeValuePosition, writeValueLength, changed);
}

bool XDSP3rdPartyParameterID::XsetReadResultRawString (const String& text, bool& changed)
{
    return xsetRawString (text, readResultRawString, readResultBuffer, readResultValuePosition,
                          readResultValueLength, changed);
}

bool XDSP3rdPartyParameterID::XsetReadRawString (const String& text, bool& changed)
{
    // The read request carries no value field, so there is none to check here as there is in
    // xsetRawString.
    if (xstore (readRawString, text, changed))
    {
        format.XderiveStartStopBytes();
        xclearBreakdowns();
        format.XconvertStringToBinary (readRawString, readBuffer, nullptr);
    }

    // Done even when the text is unchanged, so after this call both keys exist and match the
    // current buffers.
    XregenerateProxyKey();
    XregenerateParamKey();
    return true;
}

bool XDSP3rdPartyParameterID::xsetValueField (int position, int length, int& storedPosition, int& storedLength,
                                              const MemoryBlock& message, bool& changed)
{
    changed = false;
    // Position and length are judged as a pair against the built message, and a refusal leaves the
    // stored pair as it was.
    if (! format.XisValueFieldValid (position, length, message.getSize()))
        return false;

    // position and length are copies, so it does no harm that callers pass the stored field itself
    // as one of them.
    changed = position != storedPosition || length != storedLength;
    storedPosition = position;
    storedLength = length;
    return true;
}

bool XDSP3rdPartyParameterID::XsetWriteValueStart (int position, bool& changed)
{
    // The stored length completes the pair, so a new position can be refused because of a length
    // set earlier.
    return xsetValueField (position, writeValueLength, writeValuePosition, writeValueLength, writeBuffer, changed);
}

bool XDSP3rdPartyParameterID::XsetWriteValueLength (int length, bool& changed)
{
    return xsetValueField (writeValuePosition, length, writeValuePosition, writeValueLength, writeBuffer, changed);
}

bool XDSP3rdPartyParameterID::XsetWriteValuePos (int position, int length, bool& changed)
{
    // Both values change in one step, for moves where changing either alone would be refused
    // against the old value of the other.
    return xsetValueField (position, length, writeValuePosition, writeValueLength, writeBuffer, changed);
}

bool XDSP3rdPartyParameterID::XsetReadResultValueStart (int position, bool& changed)
{
    return xsetValueField (position, readResultValueLength, readResultValuePosition, readResultValueLength,
                           readResultBuffer, changed);
}

bool XDSP3rdPartyParameterID::XsetReadResultValueLength (int length, bool& changed)
{
    return xsetValueField (readResultValuePosition, length, readResultValuePosition, readResultValueLength,
                           readResultBuffer, changed);
}

bool XDSP3rdPartyParameterID::XsetReadResultValuePos (int position, int length, bool& changed)
{
    return xsetValueField (position, length, readResultValuePosition, readResultValueLength, readResultBuffer, changed);
}

//==============================================================================
bool XDSP3rdPartyParameterID::XprepareWriteString (MemoryBlock& block, int value) const
{
    // The caller's block gets a copy, so writeBuffer remains the template for the next value.
    block.replaceAll (writeBuffer.getData(), writeBuffer.getSize());
    return format.XputValue (block, writeValuePosition, writeValueLength, value);
}

bool XDSP3rdPartyParameterID::XprepareWriteString (MemoryBlock& block) const
{
    block.replaceAll (writeBuffer.getData(), writeBuffer.getSize());
    // Without a checksum the copied message is complete as it stands; otherwise the result is that
    // of filling the checksum into the copy.
    return format.checkSumType == Korvel3rdPartyCheckSumNone || format.XgenerateCheckSum (block);
}

bool XDSP3rdPartyParameterID::XprepareReadString (MemoryBlock& block) const
{
    block.replaceAll (readBuffer.getData(), readBuffer.getSize());
    return format.checkSumType == Korvel3rdPartyCheckSumNone || format.XgenerateCheckSum (block);
}

bool XDSP3rdPartyParameterID::XprepareReadReplyBuffer (MemoryBlock& block, int& expectedSize, bool& endExpected,
                                                       unsigned char& endByte) const
{
    // An empty reply text gives 0 whatever the buffer still holds, so a leftover build is not
    // taken for an expected reply.
    expectedSize = readResultRawString.isNotEmpty() ? (int) readResultBuffer.getSize() : 0;
    // Bytes added by growing the block are zeroed. A block that already had content keeps its
    // leading bytes, so it is no substitute for clearing.
    block.setSize ((size_t) expectedSize, true);
    XprepareEndByteChecking (endExpected, endByte);
    return true;
}

void XDSP3rdPartyParameterID::XprepareEndByteChecking (bool& endExpected, unsigned char& endByte) const
{
    endExpected = format.endByteType != Korvel3rdPartyStringEndNone;
    // Set even when no end byte is expected, so the reader has to look at endExpected before
    // comparing anything with it.
    endByte = format.lastEndByte;
}

bool XDSP3rdPartyParameterID::XinterpretReadResultString (const MemoryBlock& reply, int& value) const
{
    // The built reply goes along as the pattern for the received one, so the reply text has to be
    // set and converted before replies are interpreted.
    return format.XinterpretReply (reply, readResultBuffer, readResultValuePosition, readResultValueLength, value);
}

bool XDSP3rdPartyParameterID::XgetCheckSumBoundaryValue (int& minStart, int& maxStart, int& minLength, int& maxLength) const
{
    // One checksum position serves all three messages, so the shortest sets the limit. Empty
    // messages are passed over: sizes 12, 0 and 8 give 8, and 0 remains only when all are empty.
    size_t smallest = 0;
    for (const auto* message : { &writeBuffer, &readBuffer, &readResultBuffer })
        if (message->getSize() > 0 && (smallest == 0 || message->getSize() < smallest))
            smallest = message->getSize();

    return format.XgetCheckSumBoundary (smallest, minStart, maxStart, minLength, maxLength);
}

bool XDSP3rdPartyParameterID::XgetWriteValueBoundaryValue (int& minStart, int& maxStart, int& minLength, int& maxLength) const
{
    // The stored position and length go into the limits, so they have to be asked for again after
    // either has changed.
    return format.XgetValueBoundary (writeBuffer.getSize(), writeValuePosition, writeValueLength,
                                     minStart, maxStart, minLength, maxLength);
}

bool XDSP3rdPartyParameterID::XgetReadResultValueBoundaryValue (int& minStart, int& maxStart, int& minLength, int& maxLength) const
{
    return format.XgetValueBoundary (readResultBuffer.getSize(), readResultValuePosition, readResultValueLength,
                                     minStart, maxStart, minLength, maxLength);
}

//==============================================================================
int XDSP3rdPartyParameterID::XconvertUIRawToDSPRaw (int uiMax, int uiMin, int uiRaw) const
{
    // The methods of this class take the maximum before the minimum, while XmapRange takes the
    // minimum first; swapping them would turn the range around. The clamp brings the wider mapped
    // number back into int.
    return XParameterValueScale::XclampToInt (XParameterValueScale::XmapRange (uiRaw, uiMin, uiMax, dspMin, dspMax));
}

int XDSP3rdPartyParameterID::XconvertUIDoubleToDSPRaw (int uiMax, int uiMin, double uiNumber) const
{
    // The number is rounded to the display's decimals first and mapped second, so a typed value
    // and the same value given raw reach the device alike.
    return XconvertUIRawToDSPRaw (uiMax, uiMin, XconvertUIDoubleToUIRaw (uiNumber));
}

double XDSP3rdPartyParameterID::XconvertUIRawToUIDouble (int uiRaw) const
{
    return XParameterValueScale::XscaleByDecimals (uiRaw, format.numOfDecimal);
}

String XDSP3rdPartyParameterID::XconvertUIRawToUIString (int uiRaw) const
{
    return XParameterValueScale::XformatByDecimals (uiRaw, format.numOfDecimal);
}

int XDSP3rdPartyParameterID::XconvertUIDoubleToUIRaw (double uiNumber) const
{
    return XParameterValueScale::XroundByDecimals (uiNumber, format.numOfDecimal);
}

int64 XDSP3rdPartyParameterID::XconvertDSPRawToUIRaw (int uiMax, int uiMin, int dspRaw) const
{
    // The same mapping with the two ranges exchanged. The int64 result is not clamped, unlike the
    // way to the device, so callers must not narrow it unchecked.
    return XParameterValueScale::XmapRange (dspRaw, dspMin, dspMax, uiMin, uiMax);
}

double XDSP3rdPartyParameterID::XconvertDSPRawToUIDouble (int uiMax, int uiMin, int dspRaw) const
{
    // The decimals are applied here for every value format, whereas the string form below applies
    // them only for decimal strings.
    return XParameterValueScale::XscaleByDecimals (XconvertDSPRawToUIRaw (uiMax, uiMin, dspRaw), format.numOfDecimal);
}

String XDSP3rdPartyParameterID::XconvertDSPRawToUIString (int uiMax, int uiMin, int dspRaw) const
{
    const int64 uiRaw = XconvertDSPRawToUIRaw (uiMax, uiMin, dspRaw);
    // With any other format the mapped number is printed as a plain integer, even if decimals are
    // set.
    return format.valueFormat == Korvel3rdPartyValueFormatDecimalString
         ? XParameterValueScale::XformatByDecimals (uiRaw, format.numOfDecimal)
         : String (uiRaw);
}

String XDSP3rdPartyParameterID::XconvertDSPRawToDSPString (int dspRaw) const
{
    // No range mapping takes place: this is the device's own number, with the decimals applied
    // under the same condition as in XconvertDSPRawToUIString.
    return format.valueFormat == Korvel3rdPartyValueFormatDecimalString
         ? XParameterValueScale::XformatByDecimals (dspRaw, format.numOfDecimal)
         : String (dspRaw);
}

int XDSP3rdPartyParameterID::XconvertDSPDoubleToDSPRaw (double dspNumber) const
{
    // Mirrors XconvertDSPRawToDSPString: a format that prints no decimals must not scale them in
    // either, so the number is rounded with 0 decimals.
    const bool scaled = format.valueFormat == Korvel3rdPartyValueFormatDecimalString;
    return XParameterValueScale::XroundByDecimals (dspNumber, scaled ? format.numOfDecimal : 0);
}

int XDSP3rdPartyParameterID::XsnapDSPtoStepPosition (int value, int maximum, int minimum, int step)
{
    // Static, so the caller gives the limits, maximum first; the record's own dspMin and dspMax
    // play no part.
    return XParameterValueScale::XsnapToStep (value, maximum, minimum, step);
}
