/*
 * Turns one input into a configured record plus six typed texts and drives each text through the
 * conversion a screen field would use. One record is shared by the whole run: the range and
 * command checks write into it, the value position follows, and the paint cache is filled from the
 * result at the end. Later checks therefore depend on what earlier ones stored. The check helpers
 * use preset outputs, so a conversion that declines a text but still writes something is caught.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyScreen.h"
#include "KorvelID/XParameterValueScale.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XUtility.h"
#include "ThirdPartyFuzzRecord.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <limits>

// The texts a user types into the 3rd-party control string screen, through the screen's own
// conversions, and the command texts through the byte view's paint cache:
//   the header of ThirdPartyFuzzRecord.h (framing, check sum, value format, expected reply),
//   then fields separated by 0x00: address, port, maximum, minimum, write command, read command.
// Whatever the bytes: a stored address is a non-zero IPv4 address, a stored port lies in 1 to
// 65535, a range value is the rounded number that fits 32 bits and the range never inverts, and
// every byte cell of the three messages has a role, a place and a typed group inside its lists.
namespace
{
    StringArray xfields (const uint8_t* data, size_t size)
    {
        // The loop runs one step past the last byte so that the final field needs no terminator.
        // The bytes 'a', 0, 'b' give "a" at i = 1 and "b" at i = 3. The test for i == size comes
        // first, so data[size] is not read. Empty input gives one empty field.
        StringArray fields;
        size_t begin = 0;
        for (size_t i = 0; i <= size; ++i)
        {
            if (i == size || data[i] == 0)
            {
                fields.add (XUtility::XdecodeUTF8 (data + begin, (int) (i - begin)));
                begin = i + 1;
            }
        }
        // Short input is padded to the six fields the entry point indexes; fields after the sixth
        // are ignored.
        while (fields.size() < 6)
            fields.add ({});
        return fields;
    }

    void xcheckAddress (const String& text)
    {
        // The preset address shows whether the output was touched. A stored address must equal the
        // typed text exactly, so trimming or rewriting would fail. Otherwise the preset must
        // survive, and the outcome must be a refusal for any non-empty text but not for an empty
        // one.
        String address = "10.77.0.2";
        const auto outcome = XConsole3rdPartyFields::XconvertAddress (text, address);
        if (outcome == Korvel3rdPartyFieldStored)
            xcheck (address == text && XUtility::XconvertStringToIPAddress (address) != 0);
        else
            xcheck (address == "10.77.0.2" && (outcome == Korvel3rdPartyFieldRefused) == text.isNotEmpty());
    }

    void xcheckPort (const String& text)
    {
        // 502 is passed as the current port and is also the preset output. Typing the current port
        // must therefore not count as stored, and every other outcome has to leave 502 in place.
        unsigned int port = 502;
        const auto outcome = XConsole3rdPartyFields::XconvertPort (text, 502, port);
        if (outcome == Korvel3rdPartyFieldStored)
            xcheck (port >= 1 && port <= 65535 && port != 502);
        else
            xcheck (port == 502);
    }

    void xcheckRange (XDSP3rdPartyParameterID& record, const String& text, bool maximum)
    {
        // An unlikely preset makes a write on the refusing path visible.
        int raw = 0x5a5a5a5a;
        if (! XConsole3rdPartyFields::XconvertRangeValue (record, text, raw))
        {
            xcheck (raw == 0x5a5a5a5a);
            return;
        }

        xcheck (XUtility::XisDoubleNumberString (text));
        // Decimals count only in the decimal string format; the other formats are checked against
        // rounding to whole numbers.
        const int decimals = record.XgetValueFormat() == Korvel3rdPartyValueFormatDecimalString ? record.XgetNumOfDecimal() : 0;
        xcheck (raw == XParameterValueScale::XroundByDecimals (XNumberParser::XparseDouble (text), decimals));

        // The accepted value goes into the shared record, so the minimum is tested against the
        // maximum stored just before it. The order of the two limits must hold after either
        // setter, for instance when a new maximum lies below the present minimum.
        bool changed = false;
        if (maximum)
            record.XsetDSPMax (raw, changed);
        else
            record.XsetDSPMin (raw, changed);
        xcheck (record.XgetDSPMin() <= record.XgetDSPMax());
    }

    void xcheckView (const MemoryBlock& bytes, const StringArray& tokens, const X3rdPartyByteMarking& marking)
    {
        const int count = (int) bytes.getSize();
        constexpr int left = XConsole3rdPartyPaintCache::C_cellsLeft;

        for (int i = 0; i < count; ++i)
        {
            // Roles are asked for by a position counted from 1, cell places by an index counted
            // from 0.
            const auto role = marking.XroleOf (i + 1, count);
            xcheck (role >= Korvel3rdPartyByteRoleNone && role <= Korvel3rdPartyByteRoleValue);

            // A cell may start one cell width left of the first column. Downwards, cell i may be
            // at most i rows deep, which forces cell 0 to y = 0.
            const auto at = X3rdPartyByteView::XcellPosition (i, left, 0, marking.hasStartByte);
            xcheck (at.x >= left - X3rdPartyByteView::C_cellWidth
                    && at.x < left + X3rdPartyByteView::C_cellsPerRow * X3rdPartyByteView::C_cellWidth);
            xcheck (at.y >= 0 && at.y <= i * X3rdPartyByteView::C_rowPitch);

            // An empty token is allowed for any cell, but a token that is shown must come from the
            // message's own list. The start byte must have none.
            const auto token = XConsole3rdPartyPaintCache::XtokenAbove (tokens, i, marking.hasStartByte);
            if (token.isNotEmpty())
                xcheck (tokens.contains (token));
            if (i == 0 && marking.hasStartByte)
                xcheck (token.isEmpty());
        }
    }

    void xcheckCommand (XDSP3rdPartyParameterID& record, const String& text, bool write)
    {
        // The text goes to the record before anyone asks whether it converts, so text that does
        // not convert is tried on the record and the paint cache too.
        bool changed = false;
        if (write)
            record.XsetWriteRawString (text, changed);
        else
            record.XsetReadRawString (text, changed);

        MemoryBlock converted;
        if (XConsole3rdPartyFields::XisCommandConvertible (record, text))
        {
            // A second conversion, made directly with the record's message format, must give the
            // same bytes as the record's own buffer.
            record.XgetMessageFormat().XconvertStringToBinary (text, converted, nullptr);
            xcheck (converted == (write ? record.XgetWriteBuffer() : record.XgetReadBuffer()));
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < thirdpartyfuzz::C_headerSize)
        return 0;

    XDSP3rdPartyParameterID record;
    String reply;
    const size_t replySize = thirdpartyfuzz::xconfigureReplyRecord (record, data, size, reply);
    // The subtraction below is unsigned, so the header and reply text together must not exceed
    // size.
    const size_t rest = thirdpartyfuzz::C_headerSize + replySize;
    const auto fields = xfields (data + rest, size - rest);

    xcheckAddress (fields[0]);
    xcheckPort (fields[1]);
    xcheckRange (record, fields[2], true);
    xcheckRange (record, fields[3], false);
    xcheckCommand (record, fields[4], true);
    xcheckCommand (record, fields[5], false);

    bool changed = false;
    // Set before the cache is filled, so that the value marking checked below reflects this
    // position and length.
    record.XsetWriteValuePos (thirdpartyfuzz::xvaluePosition (data), thirdpartyfuzz::xvalueLength (data), changed);

    XConsole3rdPartyPaintCache cache;
    cache.XfillFrom (record);
    xcheck (cache.writeBytes == record.XgetWriteBuffer() && cache.replyBytes == record.XgetReadResultBuffer());
    xcheckView (cache.writeBytes, record.XgetWriteMessageBreakdown(),
                cache.XmarkingWithValue (cache.writeValueFirst, cache.writeValueEnd));
    // The read command is marked with the empty value range 0 to 0, while the written message and
    // the reply use the ranges found by the cache.
    xcheckView (cache.readBytes, record.XgetReadMessageBreakdown(), cache.XmarkingWithValue (0, 0));
    xcheckView (cache.replyBytes, record.XgetReadResultMessageBreakdown(),
                cache.XmarkingWithValue (cache.replyValueFirst, cache.replyValueEnd));
    return 0;
}
