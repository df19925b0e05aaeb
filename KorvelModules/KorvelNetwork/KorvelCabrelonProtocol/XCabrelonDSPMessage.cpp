#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDSPMessage.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

//==============================================================================
void XCabrelonParameterEntry::Xwrite (unsigned char* position, const XCabrelonParameterAddress& address, bool write)
{
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (position), (int) C_nameSize,
                                        address.XgetModuleDefinitionName());
    position[8] = address.XgetDSPModType();
    const auto word = (unsigned short) (write ? (address.XgetModulePermID() | C_writeFlag)
                                              : (address.XgetModulePermID() & ~C_writeFlag));
    XCabrelonPayload::XwriteUInt16 (position + C_wordOffset, word);
    position[11] = address.XgetDSPChannelID();
    position[12] = address.XgetDSPAuxID();
    position[13] = address.XgetDSPParamID();
}

void XCabrelonParameterEntry::XwriteValue (unsigned char* position, int value)
{
    XCabrelonPayload::XwriteUInt32 (position + C_readSize, (unsigned int) value);
}

void XCabrelonParameterEntry::Xread (const unsigned char* position, XCabrelonParameterAddress& address, bool nameEndsAtFF)
{
    const auto* name = reinterpret_cast<const char*> (position);
    address.XsetModuleDefinitionName (nameEndsAtFF ? XUtility::XcreateStringFromCharArray (name, (int) C_nameSize)
                                                   : XUtility::XdecodeUTF8 (name, (int) C_nameSize));
    address.XsetDSPModType (position[8]);
    address.XsetModulePermID ((unsigned short) (XCabrelonPayload::XreadUInt16 (position + C_wordOffset) & ~C_writeFlag));
    address.XsetDSPChannelID (position[11]);
    address.XsetDSPAuxID (position[12]);
    address.XsetDSPParamID (position[13]);
}

int XCabrelonParameterEntry::XreadValue (const unsigned char* position)
{
    return (int) XCabrelonPayload::XreadUInt32 (position + C_readSize);
}

bool XCabrelonParameterEntry::XreadWriteFlag (const unsigned char* position)
{
    return (XCabrelonPayload::XreadUInt16 (position + C_wordOffset) & C_writeFlag) != 0;
}

//==============================================================================
bool XCabrelonDSPReadPayload::XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset)
{
    entryView = xmapField (buffer, size, offset, xentrySize());
    return entryView != nullptr;
}

void XCabrelonDSPReadPayload::XloadDSPParameter (const XCabrelonParameterAddress& address)
{
    if (entryView != nullptr)
        XCabrelonParameterEntry::Xwrite (entryView, address, writeFlag);
}

bool XCabrelonDSPReadPayload::XreadDSPParameter (XCabrelonParameterAddress& address) const
{
    if (entryView == nullptr)
        return false;

    XCabrelonParameterEntry::Xread (entryView, address);
    return true;
}

void XCabrelonDSPReadPayload::XloadOffsetDSPParameter (unsigned char** position, const XCabrelonParameterAddress* address,
                                                       bool write)
{
    if (position == nullptr || *position == nullptr || address == nullptr)
        return;

    XCabrelonParameterEntry::Xwrite (*position, *address, write);
    *position += XCabrelonParameterEntry::C_readSize;
}

void XCabrelonDSPReadPayload::XreadOffsetDSPParameter (unsigned char** position, XCabrelonParameterAddress* address)
{
    if (position == nullptr || *position == nullptr || address == nullptr)
        return;

    XCabrelonParameterEntry::Xread (*position, *address);
    *position += XCabrelonParameterEntry::C_readSize;
}

void XCabrelonDSPWritePayload::XloadDSPParameter (const XCabrelonParameterAddress& address, int value)
{
    if (entryView == nullptr)
        return;

    XCabrelonParameterEntry::Xwrite (entryView, address, true);
    XCabrelonParameterEntry::XwriteValue (entryView, value);
}

bool XCabrelonDSPWritePayload::XreadDSPParameter (XCabrelonParameterAddress& address, int* value) const
{
    if (! XCabrelonDSPReadPayload::XreadDSPParameter (address))
        return false;

    if (value != nullptr)
        *value = XCabrelonParameterEntry::XreadValue (entryView);

    return true;
}

void XCabrelonDSPWritePayload::XloadOffsetDSPParameter (unsigned char** position, const XCabrelonParameterAddress* address,
                                                        int value)
{
    if (position == nullptr || *position == nullptr || address == nullptr)
        return;

    XCabrelonParameterEntry::Xwrite (*position, *address, true);
    XCabrelonParameterEntry::XwriteValue (*position, value);
    *position += XCabrelonParameterEntry::C_writeSize;
}

void XCabrelonDSPWritePayload::XreadOffsetDSPParameter (unsigned char** position, XCabrelonParameterAddress* address,
                                                        int* value)
{
    if (position == nullptr || *position == nullptr || address == nullptr)
        return;

    XCabrelonParameterEntry::Xread (*position, *address);

    if (value != nullptr)
        *value = XCabrelonParameterEntry::XreadValue (*position);

    *position += XCabrelonParameterEntry::C_writeSize;
}

//==============================================================================
bool XCabrelonDSPMultiPayloadBase::XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset)
{
    entriesAvailable = 0;
    countView = xmapField (buffer, size, offset, 2);

    if (countView == nullptr)
        return false;

    entriesAvailable = size - *offset;
    return true;
}

unsigned short XCabrelonDSPMultiPayloadBase::XcalculateMessageLength()
{
    const auto count = jmin (XreadNumberOfParameters(), C_maxParameters);
    return (unsigned short) (2 + count * xentrySize());
}

unsigned short XCabrelonDSPMultiPayloadBase::XcalculateMaxMessageLength()
{
    return (unsigned short) (2 + C_maxParameters * xentrySize());
}

void XCabrelonDSPMultiPayloadBase::XloadNumberOfParameters (unsigned short count)
{
    if (countView != nullptr)
        XwriteUInt16 (countView, jmin (count, C_maxParameters));
}

unsigned short XCabrelonDSPMultiPayloadBase::XreadNumberOfParameters() const
{
    return countView != nullptr ? XreadUInt16 (countView) : (unsigned short) 0;
}

unsigned short XCabrelonDSPMultiPayloadBase::XreadNumberOfParametersHeld() const
{
    const auto held = entriesAvailable / xentrySize();
    return (unsigned short) jmin ((unsigned int) XreadNumberOfParameters(), (unsigned int) C_maxParameters, held);
}

unsigned char* XCabrelonDSPMultiPayloadBase::xentry (unsigned short index) const
{
    if (countView == nullptr || index >= C_maxParameters || (index + 1u) * xentrySize() > entriesAvailable)
        return nullptr;

    return countView + 2 + index * xentrySize();
}

void XCabrelonDSPMultiReadPayload::XloadDSPParameter (unsigned short index, const XCabrelonParameterAddress& address)
{
    if (auto* entry = xentry (index))
        XCabrelonParameterEntry::Xwrite (entry, address, false);
}

bool XCabrelonDSPMultiReadPayload::XreadDSPParameter (unsigned short index, XCabrelonParameterAddress& address) const
{
    auto* entry = xentry (index);

    if (entry == nullptr)
        return false;

    XCabrelonParameterEntry::Xread (entry, address);
    return true;
}

void XCabrelonDSPMultiWritePayload::XloadDSPParameter (unsigned short index, const XCabrelonParameterAddress& address, int value)
{
    if (auto* entry = xentry (index))
    {
        XCabrelonParameterEntry::Xwrite (entry, address, true);
        XCabrelonParameterEntry::XwriteValue (entry, value);
    }
}

bool XCabrelonDSPMultiWritePayload::XreadDSPParameter (unsigned short index, XCabrelonParameterAddress& address, int* value) const
{
    auto* entry = xentry (index);

    if (entry == nullptr)
        return false;

    XCabrelonParameterEntry::Xread (entry, address);

    if (value != nullptr)
        *value = XCabrelonParameterEntry::XreadValue (entry);

    return true;
}

//==============================================================================
XCabrelonCTRLPayload::XCabrelonCTRLPayload (bool hasValue, bool write)
    : parseMode (false), withValue (hasValue), writeFlag (write)
{
}

unsigned int XCabrelonCTRLPayload::XgetEntrySize() const
{
    return (withValue || writeFlag) ? XCabrelonParameterEntry::C_writeSize : XCabrelonParameterEntry::C_readSize;
}

bool XCabrelonCTRLPayload::XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset)
{
    entryView = nullptr;

    if (parseMode)
    {
        if (buffer == nullptr || offset == nullptr
            || ! XCabrelonMessage::XholdsField (size, *offset, XCabrelonParameterEntry::C_readSize))
            return false;

        writeFlag = XCabrelonParameterEntry::XreadWriteFlag (buffer + *offset);
        withValue = writeFlag;
    }

    if (writeFlag)
        withValue = true;

    entryView = xmapField (buffer, size, offset, XgetEntrySize());
    return entryView != nullptr;
}

void XCabrelonCTRLPayload::XloadDSPParameter (const XCabrelonParameterAddress& address, int value)
{
    auto* position = entryView;

    if (position != nullptr)
        XloadOffsetDSPParameter (&position, &address, value, writeFlag, withValue);
}

bool XCabrelonCTRLPayload::XreadDSPParameter (XCabrelonParameterAddress& address, int* value) const
{
    auto* position = entryView;

    if (position == nullptr)
        return false;

    XreadOffsetDSPParameter (&position, &address, value, withValue);
    return true;
}

void XCabrelonCTRLPayload::XloadOffsetDSPParameter (unsigned char** position, const XCabrelonParameterAddress* address,
                                                    int value, bool write, bool hasValue)
{
    if (position == nullptr || *position == nullptr || address == nullptr)
        return;

    XCabrelonParameterEntry::Xwrite (*position, *address, write);

    if (hasValue)
        XCabrelonParameterEntry::XwriteValue (*position, value);
}

void XCabrelonCTRLPayload::XreadOffsetDSPParameter (unsigned char** position, XCabrelonParameterAddress* address,
                                                    int* value, bool readValue)
{
    if (position == nullptr || *position == nullptr || address == nullptr)
        return;

    XCabrelonParameterEntry::Xread (*position, *address, false);

    if (readValue && value != nullptr)
        *value = XCabrelonParameterEntry::XreadValue (*position);
}

XCabrelonCTRLMultiPayload::XCabrelonCTRLMultiPayload (bool hasValue, bool write)
    : parseMode (false), withValue (hasValue), writeFlag (write)
{
}

unsigned int XCabrelonCTRLMultiPayload::xentrySize() const
{
    return (withValue || writeFlag) ? XCabrelonParameterEntry::C_writeSize : XCabrelonParameterEntry::C_readSize;
}

bool XCabrelonCTRLMultiPayload::XinitializeMessage (unsigned char* buffer, unsigned int size, unsigned short* offset)
{
    if (! XCabrelonDSPMultiPayloadBase::XinitializeMessage (buffer, size, offset))
        return false;

    if (parseMode)
    {
        // The first entry's module word tells the kind of every entry; a frame without one
        // holds no entry to read anyway.
        writeFlag = entriesAvailable >= XCabrelonParameterEntry::C_readSize
                 && XCabrelonParameterEntry::XreadWriteFlag (countView + 2);
        withValue = writeFlag;
    }

    return true;
}

void XCabrelonCTRLMultiPayload::XloadDSPParameter (unsigned short index, const XCabrelonParameterAddress& address, int value)
{
    auto* entry = xentry (index);

    if (entry != nullptr)
        XCabrelonCTRLPayload::XloadOffsetDSPParameter (&entry, &address, value, writeFlag, withValue);
}

bool XCabrelonCTRLMultiPayload::XreadDSPParameter (unsigned short index, XCabrelonParameterAddress& address, int* value) const
{
    auto* entry = xentry (index);

    if (entry == nullptr)
        return false;

    XCabrelonCTRLPayload::XreadOffsetDSPParameter (&entry, &address, value, writeFlag);
    return true;
}

//==============================================================================
bool XCabrelonDSPMessage::XinitializeMessage (unsigned short* offset, void* buffer, unsigned int size)
{
    if (! XCabrelonMessage::XinitializeMessage (offset, buffer, size))
        return false;

    xwritePayloadType (xpayloadType());
    return true;
}

XCabrelonDSPReadPayload* XCabrelonDSPReadMessage::xreadPayload() const
{
    return dynamic_cast<XCabrelonDSPReadPayload*> (XgetPayload());
}

XCabrelonDSPWritePayload* XCabrelonDSPWriteMessage::xwritePayload() const
{
    return dynamic_cast<XCabrelonDSPWritePayload*> (XgetPayload());
}

bool XCabrelonCTRLMessage::XreadDSPRW() const
{
    auto* control = dynamic_cast<XCabrelonCTRLPayload*> (XgetPayload());
    return control != nullptr && control->XreadDSPRW();
}

bool XCabrelonCTRLMultiMessage::XreadDSPRW() const
{
    auto* multi = dynamic_cast<XCabrelonCTRLMultiPayload*> (XgetPayload());
    return multi != nullptr && multi->XreadDSPRW();
}

bool XCabrelonCTRLMultiMessage::XadjustBufSize (unsigned int size)
{
    if (size > xgetBufferSize())
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonCTRLMultiMessage->XadjustBufSize: Size " + String (size)
                                       + " beyond the message buffer " + String (xgetBufferSize()) + ". Ignored!");
        return false;
    }

    return xshrinkBufferSize (size);
}
