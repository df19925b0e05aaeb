#include "KorvelJuceHeader.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "ThirdPartyFuzzRecord.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Replies of another maker's device as they arrive, checked against an address whose framing,
// checksum and value field the first input bytes choose:
//   0 string format, 1 start type, 2 custom start byte, 3 end type, 4 custom end byte,
//   5 checksum type, 6 checksum position, 7 checksum length, 8 value format, 9 decimals,
//   10 value position, 11 value length, 12 length N of the typed expected reply,
//   then N bytes of that text, then the reply.
// Whatever the bytes: nothing is read or written outside a message, an accepted reply is no
// longer than the expected one and carries the checksum the generator makes, and a reply built
// from the expected one with a binary value put in reads that value back.
namespace
{
    // The value a binary format carries back for `value`; false when it cannot carry it whole.
    bool xexpectedValue (Korvel3rdPartyValueFormat format, int value, int& expected)
    {
        switch (format)
        {
            case Korvel3rdPartyValueFormatInt32:  expected = value; return true;
            case Korvel3rdPartyValueFormatInt16:  expected = value & 0xffff; return true;
            case Korvel3rdPartyValueFormatInt8:   expected = (int) (int8_t) (value & 0xff); return true;
            case Korvel3rdPartyValueFormatBase96: expected = value; return value >= 0 && value < 96 * 96 * 96;
            default:                              return false;
        }
    }

    bool xoverlapsCheckSum (const X3rdPartyMessageFormat& format, int64 first, int64 last, int64 size)
    {
        switch (format.checkSumType)
        {
            case Korvel3rdPartyCheckSumIncludeStart:
            case Korvel3rdPartyCheckSumExcludeStart:
                return first <= format.checkSumPosition + format.checkSumLength - 2 && format.checkSumPosition - 1 <= last;
            case Korvel3rdPartyCheckSumPrintable:
            {
                const int64 index = size - format.endByteCount - 1;
                return first <= index && index <= last;
            }
            case Korvel3rdPartyCheckSumNone:
            default:
                return false;
        }
    }

    void xreadReply (XDSP3rdPartyParameterID& record, const uint8_t* data, size_t size)
    {
        const MemoryBlock reply (data, size);
        const auto& format = record.XgetMessageFormat();

        int value = 0x5a5a5a5a;
        if (record.XinterpretReadResultString (reply, value))
        {
            xcheck (size > 0 && size <= record.XgetReadResultBuffer().getSize());
            MemoryBlock regenerated (reply);
            xcheck (format.checkSumType == Korvel3rdPartyCheckSumNone || format.XgenerateCheckSum (regenerated));
            xcheck (regenerated == reply);
        }

        // The same reply against unchecked fields straight from the input.
        const int position = size > 0 ? (int) (int8_t) data[0] : -1;
        const int length = size > 1 ? (int) (int8_t) data[1] : -1;
        format.XinterpretReply (reply, record.XgetReadResultBuffer(), position, length, value);
    }

    void xroundTrip (XDSP3rdPartyParameterID& record, int value)
    {
        const auto& format = record.XgetMessageFormat();
        const int position = record.XgetReadResultValuePos();
        const int length = record.XgetReadResultValueLength();
        const int64 size = (int64) record.XgetReadResultBuffer().getSize();

        int expected = 0;
        if (! xexpectedValue (format.valueFormat, value, expected) || position < 1
            || size < (int64) position + length + format.endByteCount - 1
            || xoverlapsCheckSum (format, position - 1, (int64) position + length - 2, size))
            return;

        MemoryBlock built (record.XgetReadResultBuffer());
        if (! format.XputValue (built, position, length, value))
            return;

        int read = 0;
        xcheck (record.XinterpretReadResultString (built, read));
        xcheck (read == expected);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    constexpr size_t C_headerSize = thirdpartyfuzz::C_headerSize;
    if (size < C_headerSize)
        return 0;

    XDSP3rdPartyParameterID record;
    String typed;
    const size_t textSize = thirdpartyfuzz::xconfigureReplyRecord (record, data, size, typed);
    bool changed = false;
    record.XsetWriteRawString (typed, changed);
    record.XsetWriteValuePos (thirdpartyfuzz::xvaluePosition (data), thirdpartyfuzz::xvalueLength (data), changed);

    MemoryBlock receive;
    int expectedSize = -1;
    bool endExpected = false;
    unsigned char endByte = 0;
    xcheck (record.XprepareReadReplyBuffer (receive, expectedSize, endExpected, endByte));
    xcheck (receive.getSize() == (size_t) expectedSize);

    const uint8_t* replyBytes = data + C_headerSize + textSize;
    const size_t replySize = size - C_headerSize - textSize;
    xreadReply (record, replyBytes, replySize);

    int value = 0;
    if (replySize >= 4)
        std::memcpy (&value, replyBytes, 4);

    MemoryBlock sent;
    record.XprepareWriteString (sent, value);
    xcheck (sent.getSize() == record.XgetWriteBuffer().getSize());
    xroundTrip (record, value);
    return 0;
}
