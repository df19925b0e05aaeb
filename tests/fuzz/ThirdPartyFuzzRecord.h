#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelUtility/XUtility.h"
#include <cstdint>

// The address that the fuzz targets of other makers' replies build from the first input bytes:
//   0 string format, 1 start type, 2 custom start byte, 3 end type, 4 custom end byte,
//   5 checksum type, 6 checksum position, 7 checksum length, 8 value format, 9 decimals,
//   10 value position, 11 value length, 12 length N of the typed expected reply,
//   then N bytes of that text; what follows is the target's own.
namespace thirdpartyfuzz
{
    constexpr size_t C_headerSize = 13;

    inline int xposition (uint8_t byte)    { return byte == 0 ? -1 : byte % 48; }

    // The value field of the header: position and length.
    inline int xvaluePosition (const uint8_t* data)    { return xposition (data[10]); }
    inline int xvalueLength (const uint8_t* data)      { return data[11] == 0 ? -1 : data[11] % 12; }

    // Sets the framing, checksum, value format, expected reply and its value field of the record
    // from an input of at least C_headerSize bytes; gives the typed text and returns its size.
    inline size_t xconfigureReplyRecord (XDSP3rdPartyParameterID& record, const uint8_t* data, size_t size, String& typed)
    {
        bool changed = false;
        record.XsetStringFormat ((Korvel3rdPartyStringFormat) (data[0] % 6), changed);
        record.XsetStartByteType ((Korvel3rdPartyStringStart) (data[1] % 2), changed);
        record.XsetStartBytesCustom (data[2], changed);
        record.XsetEndByteType ((Korvel3rdPartyStringEnd) (data[3] % 5), changed);
        record.XsetEndBytesCustom (data[4], changed);
        record.XsetCheckSumType ((Korvel3rdPartyCheckSumType) (data[5] % 4), changed);
        record.XsetCheckSumPos (xposition (data[6]), 1 + data[7] % 2, changed);
        record.XsetValueFormat ((Korvel3rdPartyValueFormat) (data[8] % 7), changed);
        record.XsetNumOfDecimal (data[9] % 7 - 1, changed);

        const size_t textSize = jmin ((size_t) data[12] % 64, size - C_headerSize);
        typed = XUtility::XdecodeUTF8 (data + C_headerSize, (int) textSize);
        record.XsetReadResultRawString (typed, changed);
        record.XsetReadResultValuePos (xvaluePosition (data), xvalueLength (data), changed);
        return textSize;
    }
}
