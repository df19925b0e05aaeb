#include "KorvelJuceHeader.h"
#include "KorvelID/X3rdPartyMessageFormat.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "X3rdPartyTestSupport.h"

using namespace thirdpartytest;

// The messages sent to and read from another maker's device: typed texts to bytes, framing,
// checksums, value fields and reply checks.
namespace
{
    //==============================================================================
    struct ConversionCase
    {
        Korvel3rdPartyStringFormat format;
        const char* raw;
        bool converts;
        const char* bytes;   // the payload, no framing
    };

    const ConversionCase C_conversionCases[] = {
        { Korvel3rdPartyStringFormatHex,          "01 06 00",      true,  "01 06 00" },
        { Korvel3rdPartyStringFormatHex,          "  01  0a ff ",  true,  "01 0a ff" },   // blanks at both ends and doubled
        { Korvel3rdPartyStringFormatHex,          "1z2",           true,  "12" },         // other characters ignored
        { Korvel3rdPartyStringFormatHex,          "100",           false, "" },           // 0x100
        { Korvel3rdPartyStringFormatHex,          "0000000000ff",  true,  "ff" },
        { Korvel3rdPartyStringFormatHex,          "fffffffffff1",  false, "" },           // never wraps into range
        { Korvel3rdPartyStringFormatCommaHex,     "0A,ff, 10",     true,  "0a ff 10" },
        { Korvel3rdPartyStringFormatCommaHex,     ",0A,,0B,",      true,  "0a 0b" },      // empty groups skipped
        { Korvel3rdPartyStringFormatDecimal,      "255 0 7",       true,  "ff 00 07" },
        { Korvel3rdPartyStringFormatDecimal,      "-1",            false, "" },
        { Korvel3rdPartyStringFormatDecimal,      "256",           false, "" },
        { Korvel3rdPartyStringFormatDecimal,      "99999999999",   false, "" },
        { Korvel3rdPartyStringFormatDecimal,      "-0 12x",        true,  "00 0c" },      // digits up to the first other character
        { Korvel3rdPartyStringFormatCommaDecimal, "1, 2,+3",       true,  "01 02 03" },
        { Korvel3rdPartyStringFormatCommaDecimal, "x",             true,  "00" },         // no digits reads 0
        { Korvel3rdPartyStringFormatASCII,        "AB 1",          true,  "41 42 20 31" },
        { Korvel3rdPartyStringFormatASCII,        "\xc3\xa9",      true,  "c3 a9" },      // UTF-8 bytes
        { (Korvel3rdPartyStringFormat) 5,         "AB",            false, "" },
    };

    TEST (X3rdPartyMessageFormat, TypedGroupsBecomeBytesAndBadGroupsFailLeavingTheBlockAsItWas)
    {
        for (const auto& entry : C_conversionCases)
        {
            SCOPED_TRACE (String (entry.format) + " \"" + String::fromUTF8 (entry.raw) + "\"");
            X3rdPartyMessageFormat format;
            format.stringFormat = entry.format;

            MemoryBlock block = bytes ("ee");
            EXPECT_EQ (format.XconvertStringToBinary (String::fromUTF8 (entry.raw), block, nullptr), entry.converts);
            EXPECT_EQ (hex (block), entry.converts ? String (entry.bytes) : String ("ee"));
        }
    }

    TEST (X3rdPartyMessageFormat, TextsUpTo1024BytesConvertAndLongerOnesFail)
    {
        X3rdPartyMessageFormat format;
        MemoryBlock block;

        EXPECT_TRUE (format.XconvertStringToBinary (String::repeatedString ("a", 1024), block, nullptr));
        EXPECT_EQ (block.getSize(), 1024u);
        EXPECT_FALSE (format.XconvertStringToBinary (String::repeatedString ("a", 1025), block, nullptr));
        // Counted in UTF-8 bytes, not characters: 513 two-byte characters are 1026 bytes.
        EXPECT_FALSE (format.XconvertStringToBinary (String::repeatedString (String::fromUTF8 ("\xc3\xa9"), 513), block, nullptr));
        EXPECT_EQ (block.getSize(), 1024u);
    }

    TEST (X3rdPartyMessageFormat, BreakdownListsTheGroupsAsTyped)
    {
        struct Case { Korvel3rdPartyStringFormat format; const char* raw; const char* groups; };
        const Case cases[] = {
            { Korvel3rdPartyStringFormatHex,          " 01  0A ",  "01|0A" },
            { Korvel3rdPartyStringFormatCommaDecimal, "1, 2,,3",   "1| 2|3" },
            { Korvel3rdPartyStringFormatASCII,        "Hi!",       "H|i|!" },
        };

        for (const auto& entry : cases)
        {
            X3rdPartyMessageFormat format;
            format.stringFormat = entry.format;
            MemoryBlock block;
            StringArray groups { "stale" };
            EXPECT_TRUE (format.XconvertStringToBinary (entry.raw, block, &groups));
            EXPECT_EQ (groups.joinIntoString ("|"), String (entry.groups)) << entry.raw;
        }
    }

    //==============================================================================
    // End bytes by their labels: CR 0x0D, LF 0x0A, CR+LF 0x0D 0x0A; a reply ends at the last one.
    TEST (X3rdPartyMessageFormat, FramingAddsTheStartByteAndTheEndBytesTheirLabelsName)
    {
        struct Case { Korvel3rdPartyStringEnd end; const char* framed; bool endExpected; unsigned char endByte; };
        const Case cases[] = {
            { Korvel3rdPartyStringEndNone,   "7e 41",       false, 0x00 },
            { Korvel3rdPartyStringEndCR,     "7e 41 0d",    true,  0x0d },
            { Korvel3rdPartyStringEndLF,     "7e 41 0a",    true,  0x0a },
            { Korvel3rdPartyStringEndCRLF,   "7e 41 0d 0a", true,  0x0a },
            { Korvel3rdPartyStringEndCustom, "7e 41 03",    true,  0x03 },
        };

        for (const auto& entry : cases)
        {
            SCOPED_TRACE (entry.end);
            XDSP3rdPartyParameterID record;
            Settings { record }.start (0x7e).end (entry.end, 0x03).write ("A").read ("A").reply ("A");

            EXPECT_EQ (hex (record.XgetWriteBuffer()), String (entry.framed));
            EXPECT_EQ (hex (record.XgetReadBuffer()), String (entry.framed));

            MemoryBlock receive;
            int expectedSize = -1;
            bool endExpected = ! entry.endExpected;
            unsigned char endByte = 0xff;
            EXPECT_TRUE (record.XprepareReadReplyBuffer (receive, expectedSize, endExpected, endByte));
            EXPECT_EQ (expectedSize, (int) record.XgetReadResultBuffer().getSize());
            EXPECT_EQ (receive.getSize(), (size_t) expectedSize);
            EXPECT_EQ (endExpected, entry.endExpected);
            EXPECT_EQ (endByte, entry.endByte);
        }
    }

    TEST (X3rdPartyMessageFormat, AnEmptyTextIsAnEmptyMessageWhateverTheFraming)
    {
        XDSP3rdPartyParameterID record;
        Settings { record }.start (0x02).end (Korvel3rdPartyStringEndCRLF).checkSum (Korvel3rdPartyCheckSumPrintable);

        MemoryBlock receive = bytes ("01 02");
        int expectedSize = -1;
        bool endExpected = false;
        unsigned char endByte = 0;
        record.XprepareReadReplyBuffer (receive, expectedSize, endExpected, endByte);

        EXPECT_EQ (record.XgetWriteBuffer().getSize(), 0u);
        EXPECT_EQ (expectedSize, 0);
        EXPECT_EQ (receive.getSize(), 0u);
    }

    //==============================================================================
    struct CheckSumCase
    {
        const char* name;
        Korvel3rdPartyStringFormat stringFormat;
        const char* raw;
        Korvel3rdPartyCheckSumType type;
        int position;
        int length;
        bool withStart;
        Korvel3rdPartyStringEnd end;
        bool generates;
        const char* framed;
    };

    const CheckSumCase C_checkSumCases[] = {
        { "with start byte",       Korvel3rdPartyStringFormatHex, "01 02 00", Korvel3rdPartyCheckSumIncludeStart, 4, 1, true,  Korvel3rdPartyStringEndCR, true,  "10 01 02 13 0d" },
        { "without start byte",    Korvel3rdPartyStringFormatHex, "01 02 00", Korvel3rdPartyCheckSumExcludeStart, 4, 1, true,  Korvel3rdPartyStringEndCR, true,  "10 01 02 03 0d" },
        { "placeholder ignored",   Korvel3rdPartyStringFormatHex, "01 02 ee", Korvel3rdPartyCheckSumExcludeStart, 4, 1, true,  Korvel3rdPartyStringEndCR, true,  "10 01 02 03 0d" },
        { "two bytes, low first",  Korvel3rdPartyStringFormatHex, "ff ff 00 00", Korvel3rdPartyCheckSumIncludeStart, 3, 2, false, Korvel3rdPartyStringEndNone, true, "ff ff fe 01" },
        { "on the start byte",     Korvel3rdPartyStringFormatHex, "01 02 00", Korvel3rdPartyCheckSumIncludeStart, 1, 1, true,  Korvel3rdPartyStringEndCR, false, "10 01 02 00 0d" },
        { "into the end bytes",    Korvel3rdPartyStringFormatHex, "01 02 00", Korvel3rdPartyCheckSumIncludeStart, 4, 2, true,  Korvel3rdPartyStringEndCR, false, "10 01 02 00 0d" },
        { "printable, no end",     Korvel3rdPartyStringFormatASCII, "ABx",   Korvel3rdPartyCheckSumPrintable, -1, 1, false, Korvel3rdPartyStringEndNone, true, "41 42 43" },
        { "printable, CR end",     Korvel3rdPartyStringFormatASCII, "ABx",   Korvel3rdPartyCheckSumPrintable, -1, 1, false, Korvel3rdPartyStringEndCR,   true, "41 42 43 0d" },
        // 0x41 + 0x42 + 0x43 + 0x44 = 266 wraps to 10 in the 8-bit sum: 10 + 32 = 42.
        { "printable, 8-bit sum",  Korvel3rdPartyStringFormatASCII, "ABCDx", Korvel3rdPartyCheckSumPrintable, -1, 1, false, Korvel3rdPartyStringEndNone, true, "41 42 43 44 2a" },
        { "printable, too short",  Korvel3rdPartyStringFormatASCII, "A",     Korvel3rdPartyCheckSumPrintable, -1, 1, false, Korvel3rdPartyStringEndCR,   false, "41 0d" },
    };

    TEST (X3rdPartyMessageFormat, ChecksumsAreWrittenIntoTheirFieldAndAFieldThatDoesNotFitFails)
    {
        for (const auto& entry : C_checkSumCases)
        {
            SCOPED_TRACE (entry.name);
            X3rdPartyMessageFormat format;
            format.stringFormat = entry.stringFormat;
            format.startByteType = entry.withStart ? Korvel3rdPartyStringStartCustom : Korvel3rdPartyStringStartNone;
            format.customStartByte = 0x10;
            format.endByteType = entry.end;
            format.checkSumType = entry.type;
            format.checkSumPosition = entry.position;
            format.checkSumLength = entry.length;
            format.XderiveStartStopBytes();

            MemoryBlock block;
            EXPECT_EQ (format.XconvertStringToBinary (entry.raw, block, nullptr), entry.generates);
            EXPECT_EQ (hex (block), String (entry.framed));
        }
    }

    // A reply's checksum is checked by the rule that generates one: the same byte order and the
    // same reduction, so a device that answers as the controller sends is understood.
    TEST (X3rdPartyMessageFormat, ReplyChecksumsAreCheckedByTheRuleThatGeneratesThem)
    {
        struct Case
        {
            const char* name;
            Korvel3rdPartyStringFormat stringFormat;
            const char* expected;       // the reply as typed
            Korvel3rdPartyCheckSumType type;
            int position;
            int length;
            const char* reply;
            bool accepted;
            int value;
        };

        // Eighteen bytes 0xFF and 0x46 total 0x1234.
        const String ffs = String::repeatedString ("ff ", 18);
        const std::string sumReply = (ffs + "46 ").toStdString();
        const std::string sumTyped = sumReply + "00 00";
        const std::string lowFirst = sumReply + "34 12";
        const std::string highFirst = sumReply + "12 34";

        const Case cases[] = {
            { "2-byte sum low byte first",  Korvel3rdPartyStringFormatHex, sumTyped.c_str(), Korvel3rdPartyCheckSumIncludeStart, 20, 2, lowFirst.c_str(),  true,  70 },
            { "2-byte sum high byte first", Korvel3rdPartyStringFormatHex, sumTyped.c_str(), Korvel3rdPartyCheckSumIncludeStart, 20, 2, highFirst.c_str(), false, 0 },
            { "printable of the 8-bit sum", Korvel3rdPartyStringFormatASCII, "ABCDx", Korvel3rdPartyCheckSumPrintable, -1, 1, "41 42 43 44 2a", true,  0x41 },
            { "printable of the full sum",  Korvel3rdPartyStringFormatASCII, "ABCDx", Korvel3rdPartyCheckSumPrintable, -1, 1, "41 42 43 44 6a", false, 0 },
        };

        for (const auto& entry : cases)
        {
            SCOPED_TRACE (entry.name);
            XDSP3rdPartyParameterID record;
            Settings setup { record };
            setup.stringFormat (entry.stringFormat).checkSum (entry.type, entry.position, entry.length)
                 .valueFormat (Korvel3rdPartyValueFormatInt8).reply (entry.expected);
            setup.replyValue (entry.type == Korvel3rdPartyCheckSumPrintable ? 1 : 19, 1);

            // The reply that the generator makes is the accepted one.
            if (entry.accepted)
                EXPECT_EQ (hex (record.XgetReadResultBuffer()), String (entry.reply));

            int value = 0;
            EXPECT_EQ (record.XinterpretReadResultString (bytes (entry.reply), value), entry.accepted);
            EXPECT_EQ (value, entry.value);
            EXPECT_EQ (record.XgetMessageFormat().XvalidateCheckSum (bytes (entry.reply)), entry.accepted);
        }
    }

    //==============================================================================
    struct ValueCase
    {
        Korvel3rdPartyValueFormat format;
        int decimals;
        int length;
        int value;
        const char* field;   // bytes written; empty when writing fails
        int readBack;        // the value read from those bytes
    };

    const ValueCase C_valueCases[] = {
        { Korvel3rdPartyValueFormatDecimalString, 0, 4, 300,        "30 33 30 30",         300 },         // 0300
        { Korvel3rdPartyValueFormatDecimalString, 0, 4, 12345,      "31 32 33 34",         1234 },        // cut to 1234
        { Korvel3rdPartyValueFormatDecimalString, 0, 4, -5,         "2d 30 30 35",         -5 },          // -005
        { Korvel3rdPartyValueFormatDecimalString, 2, 6, 1234,       "30 31 32 2e 33 34",   1234 },        // 012.34
        { Korvel3rdPartyValueFormatDecimalString, 5, 3, 7,          "30 30 37",            7 },           // 5 decimals do not scale
        { Korvel3rdPartyValueFormatInt32,         0, 4, -2,         "ff ff ff fe",         -2 },
        { Korvel3rdPartyValueFormatInt32,         0, 4, 0x01020304, "01 02 03 04",         0x01020304 },
        { Korvel3rdPartyValueFormatInt16,         0, 2, 300,        "01 2c",               300 },
        { Korvel3rdPartyValueFormatInt16,         0, 2, -1,         "ff ff",               65535 },       // read unsigned
        { Korvel3rdPartyValueFormatInt8,          0, 1, 200,        "c8",                  -56 },         // read signed
        { Korvel3rdPartyValueFormatBase96,        0, 3, 1000,       "20 2a 48",            1000 },        // digits 0, 10, 40
        { Korvel3rdPartyValueFormatInt32,         0, 3, 1,          "",                    0 },
        { Korvel3rdPartyValueFormatInt16,         0, 4, 1,          "",                    0 },
        { Korvel3rdPartyValueFormatInt8,          0, 2, 1,          "",                    0 },
        { Korvel3rdPartyValueFormatBase96,        0, 4, 1,          "",                    0 },
        { Korvel3rdPartyValueFormatDecimalString, 0, 0, 1,          "",                    0 },
        { Korvel3rdPartyValueFormatNone,          0, 2, 1,          "",                    0 },
        { (Korvel3rdPartyValueFormat) 6,          0, 2, 1,          "",                    0 },
    };

    TEST (X3rdPartyMessageFormat, ValueFormatsWriteAndReadTheirFieldsAndRefuseOtherLengths)
    {
        for (const auto& entry : C_valueCases)
        {
            SCOPED_TRACE (String (entry.format) + " value " + String (entry.value) + " length " + String (entry.length));
            X3rdPartyMessageFormat format;
            format.valueFormat = entry.format;
            format.numOfDecimal = entry.decimals;

            const bool writes = String (entry.field).isNotEmpty();
            MemoryBlock field = bytes ("ee ee ee ee ee ee");
            EXPECT_EQ (format.XformatValue (static_cast<unsigned char*> (field.getData()), entry.length, entry.value), writes);

            int value = 12345678;
            if (writes)
            {
                field.setSize ((size_t) entry.length);
                EXPECT_EQ (hex (field), String (entry.field));
                EXPECT_TRUE (format.XobtainValue (static_cast<const unsigned char*> (field.getData()), entry.length, value));
                EXPECT_EQ (value, entry.readBack);
            }
            else
            {
                EXPECT_EQ (hex (field), String ("ee ee ee ee ee ee"));
                EXPECT_FALSE (format.XobtainValue (static_cast<const unsigned char*> (field.getData()), entry.length, value));
                EXPECT_EQ (value, 12345678);
            }
        }
    }

    TEST (X3rdPartyMessageFormat, DecimalTextsReadUpToTheFirstOtherCharacterAndNeverPast32Bits)
    {
        struct Case { int decimals; const char* field; bool reads; int value; };
        const Case cases[] = {
            { 0, "  -12",        true,  -12 },
            { 0, "12ab",         true,  12 },
            { 0, "abc",          true,  0 },
            { 0, "-2147483648",  true,  std::numeric_limits<int>::min() },
            { 0, "2147483648",   false, 0 },
            { 0, "99999999999",  false, 0 },
            { 2, "012.34",       true,  1234 },
            { 2, "0.29",         true,  28 },     // 28.999... truncated
            { 2, "-1.5",         true,  -150 },
            { 2, "1e300",        false, 0 },
        };

        for (const auto& entry : cases)
        {
            SCOPED_TRACE (entry.field);
            X3rdPartyMessageFormat format;
            format.valueFormat = Korvel3rdPartyValueFormatDecimalString;
            format.numOfDecimal = entry.decimals;

            int value = 777;
            const auto* field = reinterpret_cast<const unsigned char*> (entry.field);
            EXPECT_EQ (format.XobtainValue (field, (int) std::strlen (entry.field), value), entry.reads);
            EXPECT_EQ (value, entry.reads ? entry.value : 777);
        }
    }

    //==============================================================================
    TEST (X3rdPartyMessage, AHexGroupRecordBuildsItsMessagesAndReadsTheReply)
    {
        XDSP3rdPartyParameterID record;
        fillHexGroupRecord (record);

        EXPECT_EQ (hex (record.XgetWriteBuffer()), String ("02 01 06 00 00 07 0d"));
        EXPECT_EQ (hex (record.XgetReadResultBuffer()), String ("02 01 83 00 00 84 0d"));

        MemoryBlock sent;
        EXPECT_TRUE (record.XprepareWriteString (sent, 300));
        EXPECT_EQ (hex (sent), String ("02 01 06 01 2c 34 0d"));

        MemoryBlock typed;
        EXPECT_TRUE (record.XprepareWriteString (typed));
        EXPECT_EQ (hex (typed), String ("02 01 06 00 00 07 0d"));

        int value = 0;
        EXPECT_TRUE (record.XinterpretReadResultString (bytes ("02 01 83 01 2c b1 0d"), value));
        EXPECT_EQ (value, 300);
    }

    TEST (X3rdPartyMessage, RepliesThatDifferOutsideTheirFieldsOrRunLongAreRefused)
    {
        XDSP3rdPartyParameterID record;
        fillHexGroupRecord (record);

        struct Case { const char* name; const char* reply; bool accepted; };
        const Case cases[] = {
            { "value and checksum fields differ", "02 01 83 01 2c b1 0d",    true },
            { "other command byte",               "02 01 84 01 2c b2 0d",    false },
            { "wrong checksum",                   "02 01 83 01 2c b0 0d",    false },
            { "longer than expected",             "02 01 83 01 2c b1 0d 00", false },
            { "cut before the checksum",          "02 01 83 01",             false },
            { "empty",                            "",                        false },
        };

        for (const auto& entry : cases)
        {
            int value = -7;
            EXPECT_EQ (record.XinterpretReadResultString (bytes (entry.reply), value), entry.accepted) << entry.name;
            EXPECT_EQ (value, entry.accepted ? 300 : -7) << entry.name;
        }

        // A correct beginning of the expected reply passes the match on its own.
        const auto& format = record.XgetMessageFormat();
        EXPECT_TRUE (format.XvalidateReadResult (bytes ("02 01 83 07"), record.XgetReadResultBuffer(), 4, 2));
        EXPECT_FALSE (format.XvalidateReadResult (bytes ("02 01 82 07"), record.XgetReadResultBuffer(), 4, 2));
    }

    TEST (X3rdPartyMessage, AShortTextReplyShortensItsValueFieldUpToTheEndBytes)
    {
        struct Case { const char* reply; bool accepted; int value; };
        const Case cases[] = {
            { "V=1234\r", true,  1234 },
            { "V=12\r",   true,  12 },
            { "V=\r",     false, 0 },     // no byte left for the value
            { "W=12\r",   false, 0 },
        };

        for (const auto& entry : cases)
        {
            XDSP3rdPartyParameterID record;
            Settings { record }.end (Korvel3rdPartyStringEndCR).valueFormat (Korvel3rdPartyValueFormatDecimalString)
                            .reply ("V=0000").replyValue (3, 4);

            int value = 0;
            EXPECT_EQ (record.XinterpretReadResultString (text (entry.reply), value), entry.accepted) << entry.reply;
            EXPECT_EQ (value, entry.value) << entry.reply;
        }
    }

    TEST (X3rdPartyMessage, AValueThatCannotBePutLeavesTheMessageAsTyped)
    {
        struct Case { const char* name; Korvel3rdPartyValueFormat format; int position; bool prepared; const char* sent; };
        const Case cases[] = {
            { "no value format", Korvel3rdPartyValueFormatNone,  2,  true, "41 42 43 44" },
            { "position unset",  Korvel3rdPartyValueFormatInt16, -1, true, "41 42 43 44" },
            { "value put",       Korvel3rdPartyValueFormatInt16, 3,  true, "41 42 01 2c" },
        };

        for (const auto& entry : cases)
        {
            XDSP3rdPartyParameterID record;
            Settings setup { record };
            setup.write ("ABCD").valueFormat (entry.format);
            if (entry.position != -1)
                setup.writeValue (entry.position, 2);

            MemoryBlock sent;
            EXPECT_EQ (record.XprepareWriteString (sent, 300), entry.prepared) << entry.name;
            EXPECT_EQ (hex (sent), String (entry.sent)) << entry.name;
        }

        // Value format 0 reads nothing from a reply and gives 0.
        XDSP3rdPartyParameterID record;
        Settings { record }.reply ("OK");
        int value = 5;
        EXPECT_FALSE (record.XinterpretReadResultString (text ("OK"), value));
        EXPECT_EQ (value, 0);
    }

    //==============================================================================
    TEST (X3rdPartyMessage, BoundaryQueriesOfferOnlyFieldsInsideTheMessages)
    {
        XDSP3rdPartyParameterID record;
        fillHexGroupRecord (record);

        int minStart = 0, maxStart = 0, minLength = 0, maxLength = 0;
        ASSERT_TRUE (record.XgetCheckSumBoundaryValue (minStart, maxStart, minLength, maxLength));
        EXPECT_EQ (std::vector<int> ({ minStart, maxStart, minLength, maxLength }), std::vector<int> ({ 2, 6, 1, 1 }));

        ASSERT_TRUE (record.XgetWriteValueBoundaryValue (minStart, maxStart, minLength, maxLength));
        EXPECT_EQ (std::vector<int> ({ minStart, maxStart, minLength, maxLength }), std::vector<int> ({ 2, 5, 2, 2 }));

        bool changed = false;
        record.XsetValueFormat (Korvel3rdPartyValueFormatDecimalString, changed);
        ASSERT_TRUE (record.XgetReadResultValueBoundaryValue (minStart, maxStart, minLength, maxLength));
        EXPECT_EQ (std::vector<int> ({ minStart, maxStart, minLength, maxLength }), std::vector<int> ({ 2, 5, 1, 3 }));

        record.XsetValueFormat (Korvel3rdPartyValueFormatNone, changed);
        EXPECT_FALSE (record.XgetWriteValueBoundaryValue (minStart, maxStart, minLength, maxLength));
        XDSP3rdPartyParameterID empty;
        EXPECT_FALSE (empty.XgetCheckSumBoundaryValue (minStart, maxStart, minLength, maxLength));
    }
}
