/*
 * Gives blocks one way to test, read, write and report value-table entries and to read settings as
 * integers or streams. The functions keep no state: a block passes in the table and flags of the
 * current pass, and a write changes value, valid flag and updated flag together. A stream that
 * cannot be had comes back as null or empty.
 */
#include "KorvelDataModel/KorvelCTL/XCTLBlockIO.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLNetworkPort.h"

const MemoryBlock* XCTLBlockIO::XvalidStream (var** valueTable, const bool* validFlags, int buffer) noexcept
{
    // The flag test comes first because it also rejects negative numbers, which must not index the
    // table.
    if (! XisValid (validFlags, buffer) || valueTable[buffer] == nullptr)
        return nullptr;
    return valueTable[buffer]->getBinaryData();
}

bool XCTLBlockIO::XisValid (const bool* validFlags, int buffer) noexcept
{
    return buffer >= 0 && validFlags[buffer];
}

bool XCTLBlockIO::XisUpdated (const bool* updatedFlags, int buffer) noexcept
{
    return buffer >= 0 && updatedFlags[buffer];
}

void XCTLBlockIO::Xwrite (var** valueTable, bool* validFlags, bool* updatedFlags, int buffer, const var& value)
{
    if (buffer < 1 || valueTable[buffer] == nullptr)
        return;

    *valueTable[buffer] = value;
    validFlags[buffer] = true;
    updatedFlags[buffer] = true;
}

void XCTLBlockIO::Xreport (Array<String*>& reportTargets, StringArray& reportValues, String& target, const String& text)
{
    // Stores the address of `target` and no copy, so the string must outlive its use in the list.
    reportTargets.add (&target);
    reportValues.add (text);
}

MemoryBlock XCTLBlockIO::XcutBytes (const MemoryBlock& stream, int64 from, int64 length)
{
    const int64 size = (int64) stream.getSize();
    if (from < 0 || from >= size || length < 1)
        return {};

    // Comparing with `size - from` avoids the sum `from + length`, which could overflow: 10 bytes
    // cut from 8 with length 5 give 2 bytes.
    length = jmin (length, size - from);
    return MemoryBlock (static_cast<const char*> (stream.getData()) + from, (size_t) length);
}

int XCTLBlockIO::XchannelInteger (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID)
{
    return XCTLNetworkPort::XintegerOf (block.XreadSetting (moduleType, channel, 0, parameterID), 0);
}

MemoryBlock XCTLBlockIO::XchannelStream (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID)
{
    const var value = block.XreadSetting (moduleType, channel, 0, parameterID);
    if (const auto* stream = value.getBinaryData())
        return *stream;
    return {};
}

int XCTLBlockIO::XintegerFromText (const String& text)
{
    return XCTLNetworkPort::XintegerOf (var (text.trim()), 0);
}
