#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelUtility/XUtility.h"
#include <gtest/gtest.h>

// Bytes written as hex pairs ("02 01 0d") and shown the same way, so that a failure prints the
// message that went wrong.
namespace thirdpartytest
{
    inline MemoryBlock bytes (const String& hexPairs)
    {
        MemoryBlock block;
        for (const auto& pair : StringArray::fromTokens (hexPairs, " ", ""))
        {
            const auto byte = (unsigned char) pair.getHexValue32();
            block.append (&byte, 1);
        }
        return block;
    }

    inline String hex (const MemoryBlock& block)
    {
        return XUtility::XformatHexStringData (static_cast<const unsigned char*> (block.getData()),
                                               (unsigned int) block.getSize());
    }

    inline MemoryBlock text (const char* characters)
    {
        return MemoryBlock (characters, std::strlen (characters));
    }

    // Setters that are expected to take their value.
    struct Settings
    {
        XDSP3rdPartyParameterID& record;
        bool changed = false;

        Settings& stringFormat (Korvel3rdPartyStringFormat value)  { EXPECT_TRUE (record.XsetStringFormat (value, changed)); return *this; }
        Settings& valueFormat (Korvel3rdPartyValueFormat value)    { EXPECT_TRUE (record.XsetValueFormat (value, changed)); return *this; }
        Settings& start (unsigned char custom)
        {
            EXPECT_TRUE (record.XsetStartByteType (Korvel3rdPartyStringStartCustom, changed));
            EXPECT_TRUE (record.XsetStartBytesCustom (custom, changed));
            return *this;
        }
        Settings& end (Korvel3rdPartyStringEnd type, unsigned char custom = 0)
        {
            EXPECT_TRUE (record.XsetEndByteType (type, changed));
            EXPECT_TRUE (record.XsetEndBytesCustom (custom, changed));
            return *this;
        }
        Settings& checkSum (Korvel3rdPartyCheckSumType type, int position = -1, int length = 1)
        {
            EXPECT_TRUE (record.XsetCheckSumType (type, changed));
            EXPECT_TRUE (record.XsetCheckSumLength (length, changed));
            EXPECT_TRUE (record.XsetCheckSumStart (position, changed));
            return *this;
        }
        Settings& decimals (int count)                  { EXPECT_TRUE (record.XsetNumOfDecimal (count, changed)); return *this; }
        Settings& write (const String& raw)             { EXPECT_TRUE (record.XsetWriteRawString (raw, changed)); return *this; }
        Settings& read (const String& raw)              { EXPECT_TRUE (record.XsetReadRawString (raw, changed)); return *this; }
        Settings& reply (const String& raw)             { EXPECT_TRUE (record.XsetReadResultRawString (raw, changed)); return *this; }
        Settings& writeValue (int position, int length) { EXPECT_TRUE (record.XsetWriteValuePos (position, length, changed)); return *this; }
        Settings& replyValue (int position, int length) { EXPECT_TRUE (record.XsetReadResultValuePos (position, length, changed)); return *this; }
        Settings& range (int minimum, int maximum)
        {
            EXPECT_TRUE (record.XsetDSPMax (jmax (maximum, record.XgetDSPMax()), changed));
            EXPECT_TRUE (record.XsetDSPMin (minimum, changed));
            EXPECT_TRUE (record.XsetDSPMax (maximum, changed));
            return *this;
        }
    };

    // A record of hex groups: custom start byte 0x02, CR end, checksum
    // without the start byte at position 6, a 16-bit value at position 4 of both messages.
    inline void fillHexGroupRecord (XDSP3rdPartyParameterID& record)
    {
        Settings { record }
            .stringFormat (Korvel3rdPartyStringFormatHex)
            .start (0x02)
            .end (Korvel3rdPartyStringEndCR)
            .checkSum (Korvel3rdPartyCheckSumExcludeStart, 6, 1)
            .valueFormat (Korvel3rdPartyValueFormatInt16)
            .write ("01 06 00 00 00")
            .reply ("01 83 00 00 00")
            .writeValue (4, 2)
            .replyValue (4, 2);
    }
}
