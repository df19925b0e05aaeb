/*
 * Exercises one record type that holds the address of a third-party device and the messages sent
 * to it. Records are set up through a chained Settings helper, written as an XML element to a
 * temporary file, parsed, and read into another record, so the written text doubles as a picture
 * of the record's state. Other tests cover setters that refuse a value and leave the record
 * unchanged, value fields dropped when they no longer fit the message, and keys that are stored
 * once generated. Keys must be generated before records are compared, since without them equal
 * fields do not count as the same parameter.
 */
#include "KorvelJuceHeader.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelUtility/XXMLReader.h"
#include "X3rdPartyTestSupport.h"
#include "XLogCapture.h"

using namespace thirdpartytest;

// The 3rd-party address as a record: its element written and read back, the checks on what a
// file holds, its setters, keys, comparisons and copy.
namespace
{
    // The inner block ends the stream before the file is read: its destructor flushes the buffered
    // bytes, and without that the text could come back short. The temporary file is deleted on
    // return.
    String writeElement (XDSP3rdPartyParameterID& record)
    {
        TemporaryFile temp;
        {
            FileOutputStream stream (temp.getFile());
            EXPECT_TRUE (stream.openedOk());
            EXPECT_TRUE (record.XupdateDSPParamXML (&stream));
        }
        return temp.getFile().loadFileAsString();
    }

    std::unique_ptr<XmlElement> parse (const String& text)
    {
        String error;
        auto element = XXMLReader::XparseText (text, error);
        EXPECT_NE (element, nullptr) << text << ": " << error;
        return element;
    }

    // False covers both a text that does not parse and an element the record refuses; the first
    // also fails the test inside parse.
    bool readElement (XDSP3rdPartyParameterID& record, const String& text)
    {
        const auto element = parse (text);
        return element != nullptr && record.XloadDSPParamXML (element.get());
    }

    // The attributes follow the tag name directly, so a non-empty string must begin with a space.
    String element (const String& attributes)
    {
        return "<THIRD_PARTY_CONTROL" + attributes + "></THIRD_PARTY_CONTROL>";
    }

    // Every field away from its default, texts that need escaping included.
    void fillEveryField (XDSP3rdPartyParameterID& record)
    {
        record.ipAddress = "10.0.0.\"7\"&<";
        record.port = 4001;
        record.transport = 1;
        record.keepTCPConnection = false;
        record.periodicRead = false;
        record.XsetParameterDescriptionName ("Gain <main> & \"aux\"");

        Settings settings { record };
        // Sets the message formats, the checksum and the write and reply texts that the expected
        // element shows; the read request is added below.
        fillHexGroupRecord (record);
        settings.read ("01 03 00 00 00").range (-80, 120).decimals (2);
        EXPECT_TRUE (record.XsetDisplayUnit ("d\"B\" & <x>", settings.changed));
        EXPECT_TRUE (record.XsetReadEnable (true, settings.changed));
    }

    //==============================================================================
    TEST (XDSP3rdPartyParameterID, ANewRecordWritesOnlyItsAlwaysWrittenAttributesAndReadsBackWithFormat0)
    {
        // VALUE_FORMAT, TCP_KEEP and WRITE_ENABLE have to be written even at a new record's
        // values: when they are missing, the reader takes decimal string, false and false, so
        // leaving them out would change the record on reload.
        XDSP3rdPartyParameterID record;
        const String text = writeElement (record);
        EXPECT_EQ (text, "\n<THIRD_PARTY_CONTROL IP=\"\" PORT=\"0\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" WRITE_ENABLE=\"TRUE\""
                         " STRING_FORMAT=\"0\" VALUE_FORMAT=\"0\">\n</THIRD_PARTY_CONTROL>");

        XDSP3rdPartyParameterID loaded;
        ASSERT_TRUE (readElement (loaded, text));
        EXPECT_EQ (loaded.XgetValueFormat(), Korvel3rdPartyValueFormatNone);
        EXPECT_TRUE (loaded.keepTCPConnection);
        EXPECT_TRUE (loaded.XgetWriteEnable());
    }

    TEST (XDSP3rdPartyParameterID, EveryFieldIsWrittenInOrderEscapedAndReadsBackTheSame)
    {
        // PERIODIC_READ appears in the text because it is FALSE here; a new record leaves it out,
        // and a missing one reads as true.
        XDSP3rdPartyParameterID record;
        fillEveryField (record);

        const String text = writeElement (record);
        EXPECT_EQ (text, "\n<THIRD_PARTY_CONTROL IP=\"10.0.0.&quot;7&quot;&amp;&lt;\" PORT=\"4001\" TRANSPORT=\"1\""
                         " PERIODIC_READ=\"FALSE\" CHECK_SUM=\"2\" CHECK_SUM_START=\"6\" CHECK_SUM_LENGTH=\"1\""
                         " WRITE_ENABLE=\"TRUE\" READ_ENABLE=\"TRUE\" STRING_FORMAT=\"1\" VALUE_FORMAT=\"3\""
                         " DSP_MAX=\"120\" DSP_MIN=\"-80\" DSP_DECIMAL=\"2\" DSP_UNIT=\"d&quot;B&quot; &amp; &lt;x&gt;\""
                         " START_TYPE=\"1\" START_RAW=\"2\" END_TYPE=\"1\""
                         " WRITE_RAW=\"01 06 00 00 00\" WRITE_VALUE_START=\"4\" WRITE_VALUE_LENGTH=\"2\""
                         " READ_RAW=\"01 03 00 00 00\" READ_RESULT_RAW=\"01 83 00 00 00\""
                         " READ_RESULT_VALUE_START=\"4\" READ_RESULT_VALUE_LENGTH=\"2\""
                         " DESC_NAME=\"Gain &lt;main&gt; &amp; &quot;aux&quot;\">\n</THIRD_PARTY_CONTROL>");

        XDSP3rdPartyParameterID loaded;
        ASSERT_TRUE (readElement (loaded, text));
        // Writing the loaded record again compares every written attribute at once. The checks
        // after it cover single texts and the message buffers, which are not in the file and are
        // rebuilt while loading.
        EXPECT_EQ (writeElement (loaded), text);
        EXPECT_EQ (loaded.ipAddress, record.ipAddress);
        EXPECT_EQ (loaded.XgetDisplayUnit(), record.XgetDisplayUnit());
        EXPECT_EQ (loaded.XgetParameterDescriptionName(), record.XgetParameterDescriptionName());
        EXPECT_EQ (hex (loaded.XgetWriteBuffer()), hex (record.XgetWriteBuffer()));
        // Traced from the raw text 01 03 00 00 00: the start byte 02 goes in front and 0d at the
        // end. CHECK_SUM_START 6 counts the start byte, so it falls on the last 00, which becomes
        // 04, the sum 01 + 03 + 00 + 00.
        EXPECT_EQ (hex (loaded.XgetReadBuffer()), String ("02 01 03 00 00 04 0d"));
        EXPECT_EQ (hex (loaded.XgetReadResultBuffer()), hex (record.XgetReadResultBuffer()));
    }

    TEST (XDSP3rdPartyParameterID, TypedTextsWithMarkupCharactersReadBackUnchanged)
    {
        // The last text is already an escape sequence. Its ampersand must be escaped again on
        // writing, or it would come back as a single character.
        const char* const texts[] = { "A\"B", "x&y", "<tag>", "it's", "&amp;" };

        for (const auto* typed : texts)
        {
            XDSP3rdPartyParameterID record;
            Settings { record }.write (typed).read (typed).reply (typed);
            record.ipAddress = typed;

            XDSP3rdPartyParameterID loaded;
            ASSERT_TRUE (readElement (loaded, writeElement (record))) << typed;
            EXPECT_EQ (loaded.XgetWriteRawString(), String (typed));
            EXPECT_EQ (loaded.XgetReadRawString(), String (typed));
            EXPECT_EQ (loaded.XgetReadResultRawString(), String (typed));
            EXPECT_EQ (loaded.ipAddress, String (typed));
        }
    }

    // Switching a direction off and saving keeps its messages and value fields.
    TEST (XDSP3rdPartyParameterID, MessagesOfADisabledDirectionAreSavedAndReadBack)
    {
        struct Case { bool writeOn; bool readOn; };
        const Case cases[] = { { false, false }, { true, false }, { false, true } };

        for (const auto& entry : cases)
        {
            XDSP3rdPartyParameterID record;
            fillHexGroupRecord (record);
            Settings settings { record };
            settings.read ("01 03");
            EXPECT_TRUE (record.XsetWriteEnable (entry.writeOn, settings.changed));
            EXPECT_TRUE (record.XsetReadEnable (entry.readOn, settings.changed));

            XDSP3rdPartyParameterID loaded;
            ASSERT_TRUE (readElement (loaded, writeElement (record)));
            SCOPED_TRACE (String ((int) entry.writeOn) + String ((int) entry.readOn));
            EXPECT_EQ (loaded.XgetWriteEnable(), entry.writeOn);
            EXPECT_EQ (loaded.XgetReadEnable(), entry.readOn);
            EXPECT_EQ (loaded.XgetWriteRawString(), String ("01 06 00 00 00"));
            EXPECT_EQ (loaded.XgetReadRawString(), String ("01 03"));
            EXPECT_EQ (loaded.XgetReadResultRawString(), String ("01 83 00 00 00"));
            EXPECT_EQ (std::vector<int> ({ loaded.XgetWriteValuePos(), loaded.XgetWriteValueLength(),
                                           loaded.XgetReadResultValuePos(), loaded.XgetReadResultValueLength() }),
                       std::vector<int> ({ 4, 2, 4, 2 }));
        }
    }

    TEST (XDSP3rdPartyParameterID, MissingAttributesTakeTheirFileDefaults)
    {
        XDSP3rdPartyParameterID record;
        Settings settings { record };
        // Each preset made here differs from the default to be read, so a field the reader skipped
        // would show. The checksum position and length are the exception: they are expected to
        // stay.
        settings.checkSum (Korvel3rdPartyCheckSumIncludeStart, 3, 2);
        record.keepTCPConnection = true;
        record.periodicRead = false;

        // An element without attributes is accepted and sets defaults; it does not mean that the
        // record is left unchanged.
        ASSERT_TRUE (readElement (record, element ("")));
        EXPECT_EQ (record.XgetValueFormat(), Korvel3rdPartyValueFormatDecimalString);
        EXPECT_FALSE (record.keepTCPConnection);
        EXPECT_TRUE (record.periodicRead);
        EXPECT_FALSE (record.XgetWriteEnable());
        EXPECT_EQ (record.XgetDSPMax(), 1);
        // Without a checksum type the checksum field stays as it was.
        EXPECT_EQ (record.XgetCheckSumType(), Korvel3rdPartyCheckSumNone);
        EXPECT_EQ (record.XgetCheckSumPos(), 3);
        EXPECT_EQ (record.XgetCheckSumLength(), 2);
    }

    //==============================================================================
    // Positions and lengths in a file are held to the setters' rules; a file with others is
    // refused, logged, and leaves the record as it was.
    TEST (XDSP3rdPartyParameterID, FieldsOutsideTheSettersRulesRefuseTheElement)
    {
        // Places count from 1, and a field fits if start + length - 1 is at most the message
        // length: 2 + 4 - 1 = 5 fits ABCDE, while 3 + 3 - 1 = 5 does not fit the four characters
        // of V=00. VALUE_FORMAT 2 fixes the length at 4 and 5 fixes it at 3. A length without a
        // start is accepted when it is the fixed one.
        struct Case { const char* name; const char* attributes; bool accepted; };
        // 4294967297 is 2^32 + 1. Cut to 32 bits it would turn into position 1, which fits, so the
        // range has to be checked on the wider number.
        const Case cases[] = {
            { "fixed length fits",        " VALUE_FORMAT=\"2\" WRITE_RAW=\"ABCDE\" WRITE_VALUE_START=\"2\" WRITE_VALUE_LENGTH=\"4\"", true },
            { "fixed length unset place", " VALUE_FORMAT=\"5\" WRITE_RAW=\"AB\" WRITE_VALUE_LENGTH=\"3\"", true },
            { "text field fits",          " VALUE_FORMAT=\"1\" READ_RESULT_RAW=\"V=00\" READ_RESULT_VALUE_START=\"3\" READ_RESULT_VALUE_LENGTH=\"2\"", true },
            { "checksum of two bytes",    " CHECK_SUM=\"1\" CHECK_SUM_START=\"2\" CHECK_SUM_LENGTH=\"2\" WRITE_RAW=\"ABC\"", true },
            { "negative length",          " VALUE_FORMAT=\"1\" WRITE_RAW=\"ABCDE\" WRITE_VALUE_START=\"2\" WRITE_VALUE_LENGTH=\"-5\"", false },
            { "zero length",              " VALUE_FORMAT=\"1\" WRITE_RAW=\"ABCDE\" WRITE_VALUE_START=\"2\" WRITE_VALUE_LENGTH=\"0\"", false },
            { "wrong fixed length",       " VALUE_FORMAT=\"2\" WRITE_RAW=\"ABCDE\" WRITE_VALUE_START=\"2\" WRITE_VALUE_LENGTH=\"3\"", false },
            { "wrong fixed, no place",    " VALUE_FORMAT=\"4\" READ_RESULT_RAW=\"AB\" READ_RESULT_VALUE_LENGTH=\"2\"", false },
            { "past the message",         " VALUE_FORMAT=\"1\" READ_RESULT_RAW=\"V=00\" READ_RESULT_VALUE_START=\"3\" READ_RESULT_VALUE_LENGTH=\"3\"", false },
            { "position 0",               " VALUE_FORMAT=\"1\" WRITE_RAW=\"ABCDE\" WRITE_VALUE_START=\"0\" WRITE_VALUE_LENGTH=\"1\"", false },
            { "position beyond 32 bits",  " VALUE_FORMAT=\"1\" WRITE_RAW=\"ABCDE\" WRITE_VALUE_START=\"4294967297\" WRITE_VALUE_LENGTH=\"1\"", false },
            { "checksum of three bytes",  " CHECK_SUM=\"1\" CHECK_SUM_START=\"2\" CHECK_SUM_LENGTH=\"3\" WRITE_RAW=\"ABCDE\"", false },
            { "checksum without length",  " CHECK_SUM=\"2\" CHECK_SUM_START=\"2\" WRITE_RAW=\"ABCDE\"", false },
            { "checksum at -3",           " CHECK_SUM=\"1\" CHECK_SUM_START=\"-3\" CHECK_SUM_LENGTH=\"1\"", false },
        };

        for (const auto& entry : cases)
        {
            SCOPED_TRACE (entry.name);
            XDSP3rdPartyParameterID record;
            // Known values to compare with after a refusal; the element of each case tries to
            // replace the address and the name.
            record.ipAddress = "10.1.1.1";
            record.XsetParameterDescriptionName ("before");
            Settings { record }.write ("xyz");

            XLogCapture log;
            // IP and DESC_NAME are acceptable in each case, so when the element is refused they
            // show that none of it was taken, not just the bad field.
            EXPECT_EQ (readElement (record, element (String (entry.attributes) + " IP=\"10.9.9.9\" DESC_NAME=\"after\"")),
                       entry.accepted);

            // contains yields 0 or 1 however often the line was logged; the capture is opened per
            // case, so an earlier refusal is not seen.
            const int refusals = log.XgetText().contains ("XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute: Element refused") ? 1 : 0;
            EXPECT_EQ (refusals, entry.accepted ? 0 : 1) << log.XgetText();
            EXPECT_EQ (record.ipAddress, String (entry.accepted ? "10.9.9.9" : "10.1.1.1"));
            EXPECT_EQ (record.XgetParameterDescriptionName(), String (entry.accepted ? "after" : "before"));
            // 78 79 7a are the ASCII codes of xyz, the message set before the load.
            if (! entry.accepted)
                EXPECT_EQ (hex (record.XgetWriteBuffer()), String ("78 79 7a"));
        }
    }

    TEST (XDSP3rdPartyParameterID, AMessageThatCannotBeBuiltIsLoggedButTheElementIsTaken)
    {
        XDSP3rdPartyParameterID record;
        XLogCapture log;
        // Unlike a wrong position, a format with which no message can be built does not refuse the
        // element: 9 is stored and one error line is logged.
        EXPECT_TRUE (readElement (record, element (" STRING_FORMAT=\"9\" WRITE_RAW=\"AB\"")));
        EXPECT_EQ (log.XcountErrorLines ("XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute: Error re-generating data buffer"), 1);
        EXPECT_EQ (record.XgetStringFormat(), (Korvel3rdPartyStringFormat) 9);
    }

    //==============================================================================
    TEST (XDSP3rdPartyParameterID, SettersTakeOnlyWhatTheirRulesAllow)
    {
        struct Case { const char* name; std::function<bool (XDSP3rdPartyParameterID&, bool&)> set; bool taken; };
        // The limits follow from the record set up below: maximum 1 and minimum 0 by default, ABCD
        // with 4 characters and OK with 2. A value at 3 of length 2 ends at 3 + 2 - 1 = 4 and
        // fits; at 4 it ends at 5 and does not. The reply start 2 fails because the length is
        // still the 4 given by the value format: 2 + 4 - 1 = 5 > 2.
        const Case cases[] = {
            { "5 decimals",                [] (auto& r, bool& c) { return r.XsetNumOfDecimal (5, c); },  false },
            { "-1 decimals",               [] (auto& r, bool& c) { return r.XsetNumOfDecimal (-1, c); }, true },
            { "maximum equal to minimum",  [] (auto& r, bool& c) { return r.XsetDSPMax (0, c); },        true },
            { "maximum below minimum",     [] (auto& r, bool& c) { return r.XsetDSPMax (-1, c); },       false },
            { "minimum above maximum",     [] (auto& r, bool& c) { return r.XsetDSPMin (2, c); },        false },
            { "checksum length 2",         [] (auto& r, bool& c) { return r.XsetCheckSumLength (2, c); }, true },
            { "checksum length 3",         [] (auto& r, bool& c) { return r.XsetCheckSumLength (3, c); }, false },
            { "checksum length 0",         [] (auto& r, bool& c) { return r.XsetCheckSumPos (2, 0, c); }, false },
            { "checksum at 0",             [] (auto& r, bool& c) { return r.XsetCheckSumStart (0, c); },  false },
            { "value inside the message",  [] (auto& r, bool& c) { return r.XsetWriteValuePos (3, 2, c); }, true },
            { "value past the message",    [] (auto& r, bool& c) { return r.XsetWriteValuePos (4, 2, c); }, false },
            { "value length negative",     [] (auto& r, bool& c) { return r.XsetWriteValueLength (-4, c); }, false },
            { "reply value at 0",          [] (auto& r, bool& c) { return r.XsetReadResultValueStart (0, c); }, false },
            { "reply value inside",        [] (auto& r, bool& c) { return r.XsetReadResultValuePos (2, 1, c); }, true },
            { "reply value too long",      [] (auto& r, bool& c) { return r.XsetReadResultValueStart (2, c); }, false },
        };

        for (const auto& entry : cases)
        {
            XDSP3rdPartyParameterID record;
            Settings { record }.valueFormat (Korvel3rdPartyValueFormatDecimalString).write ("ABCD").reply ("OK");
            const String before = writeElement (record);

            // Starts true for a value that will be refused, so the setter itself must clear the
            // flag; leaving it alone would fail the check below.
            bool changed = ! entry.taken;
            EXPECT_EQ (entry.set (record, changed), entry.taken) << entry.name;
            if (! entry.taken)
            {
                EXPECT_FALSE (changed) << entry.name;
                // The written text stands for the whole record, so a side effect on any written
                // field is found.
                EXPECT_EQ (writeElement (record), before) << entry.name;
            }
        }
    }

    TEST (XDSP3rdPartyParameterID, ValueFormatsFixTheirLengthsAndDropAPositionThatNoLongerFits)
    {
        struct Case { Korvel3rdPartyValueFormat format; int length; int position; };
        const Case cases[] = {
            { Korvel3rdPartyValueFormatInt32,         4, -1 },   // 3 + 4 - 1 > 5
            { Korvel3rdPartyValueFormatInt16,         2, 3 },
            { Korvel3rdPartyValueFormatInt8,          1, 3 },
            { Korvel3rdPartyValueFormatBase96,        3, 3 },
            { Korvel3rdPartyValueFormatDecimalString, 3, 3 },    // a length above 0 stays
        };

        for (const auto& entry : cases)
        {
            XDSP3rdPartyParameterID record;
            // The value covers characters 3 to 5 of ABCDE, the last place where length 3 fits. A
            // shorter fixed length keeps the position, a longer one loses it.
            Settings { record }.valueFormat (Korvel3rdPartyValueFormatDecimalString).write ("ABCDE").writeValue (3, 3);
            bool changed = false;
            record.XsetValueFormat (entry.format, changed);
            EXPECT_EQ (record.XgetWriteValueLength(), entry.length) << entry.format;
            EXPECT_EQ (record.XgetWriteValuePos(), entry.position) << entry.format;
            // No reply length was set, so decimal string gives the default 4, while the other
            // formats impose their own length on the reply too.
            EXPECT_EQ (record.XgetReadResultValueLength(), entry.format == Korvel3rdPartyValueFormatDecimalString ? 4 : entry.length);
        }

        // Formats 0 and 1 give a length of 4 where none was set.
        XDSP3rdPartyParameterID fresh;
        bool changed = false;
        fresh.XsetValueFormat (Korvel3rdPartyValueFormatDecimalString, changed);
        EXPECT_TRUE (changed);
        EXPECT_EQ (fresh.XgetWriteValueLength(), 4);
    }

    TEST (XDSP3rdPartyParameterID, ValueFieldsThatNoLongerFitTheirMessageAreDropped)
    {
        struct Case { const char* name; std::function<void (XDSP3rdPartyParameterID&, bool&)> change; int position; int length; };
        const Case cases[] = {
            { "shorter text",        [] (auto& r, bool& c) { r.XsetWriteRawString ("ABC", c); },                         -1, -1 },
            { "longer text",         [] (auto& r, bool& c) { r.XsetWriteRawString ("ABCDEFG", c); },                     3, 2 },
            { "hex groups",          [] (auto& r, bool& c) { r.XsetStringFormat (Korvel3rdPartyStringFormatHex, c); },  -1, -1 },   // 2 bytes
            { "end bytes added",     [] (auto& r, bool& c) { r.XsetEndByteType (Korvel3rdPartyStringEndCRLF, c); },      3, 2 },
        };

        for (const auto& entry : cases)
        {
            XDSP3rdPartyParameterID record;
            // The five characters AB CD hold a value at 3 and 4. ABC is too short, since 3 + 2 - 1
            // = 4 > 3, and read as hex groups the text is just two bytes. In both cases position
            // and length go to -1, whereas a change of value format drops the position alone.
            Settings { record }.valueFormat (Korvel3rdPartyValueFormatInt16).write ("AB CD").writeValue (3, 2);
            bool changed = false;
            entry.change (record, changed);
            EXPECT_TRUE (changed) << entry.name;
            EXPECT_EQ (record.XgetWriteValuePos(), entry.position) << entry.name;
            EXPECT_EQ (record.XgetWriteValueLength(), entry.length) << entry.name;
        }
    }

    TEST (XDSP3rdPartyParameterID, ChangedFlagsTellWhetherAValueReallyChanged)
    {
        XDSP3rdPartyParameterID record;
        // Starts true because the setter has to write false when the value stays the same; the
        // return value is true either way.
        bool changed = true;
        EXPECT_TRUE (record.XsetWriteEnable (true, changed));
        EXPECT_FALSE (changed);
        EXPECT_TRUE (record.XsetWriteEnable (false, changed));
        EXPECT_TRUE (changed);
        EXPECT_TRUE (record.XsetDisplayUnit ("dB", changed));
        EXPECT_TRUE (changed);
        EXPECT_TRUE (record.XsetDisplayUnit ("dB", changed));
        EXPECT_FALSE (changed);
        EXPECT_TRUE (record.XsetCheckSumType (Korvel3rdPartyCheckSumPrintable, changed));
        EXPECT_TRUE (changed);
        // Once the type is set the length is 1, so a checksum has a usable length before
        // XsetCheckSumLength is called.
        EXPECT_EQ (record.XgetCheckSumLength(), 1);
    }

    //==============================================================================
    TEST (XDSP3rdPartyParameterID, PhysicalIDsMarkBits48To55AndKeepTheSecondOctetApart)
    {
        struct Case { const char* address; unsigned int port; uint64 physicalID; };
        const Case cases[] = {
            { "192.168.1.20", 5000,  0xc0ff011400a81388ull },
            { "10.1.0.5",     23,    0x0aff000500010017ull },
            { "10.2.0.5",     23,    0x0aff000500020017ull },
            { "10.255.0.5",   65535, 0x0aff000500ffffffull },
            { "not an IP",    80,    0x00ff000000000050ull },
        };

        for (const auto& entry : cases)
        {
            XDSP3rdPartyParameterID record;
            record.ipAddress = entry.address;
            record.port = entry.port;
            // The ID is 0 until a proxy key is generated, so code that needs it has to call
            // XgenerateProxyKey first.
            EXPECT_EQ (record.XgetDevicePhysicalID(), 0u);
            record.XgenerateProxyKey();
            EXPECT_EQ (record.XgetDevicePhysicalID(), entry.physicalID) << entry.address;
            EXPECT_EQ ((record.XgetDevicePhysicalID() >> 48) & 0xffu, 0xffu);
        }
    }

    TEST (XDSP3rdPartyParameterID, TheProxyKeyFollowsTheReadRequestOnlyWhileReadingIsEnabled)
    {
        // Builds a new record per call, so equal keys come from equal content and not from a
        // stored key.
        auto keyOf = [] (const char* writeRaw, const char* readRaw, bool readOn)
        {
            XDSP3rdPartyParameterID record;
            Settings settings { record };
            settings.write (writeRaw).read (readRaw);
            record.XsetReadEnable (readOn, settings.changed);
            return record.XregenerateProxyKey();
        };

        // Reading on: the request decides; off: the write message does.
        EXPECT_EQ (keyOf ("W1", "R", true), keyOf ("W2", "R", true));
        EXPECT_NE (keyOf ("W", "R1", true), keyOf ("W", "R2", true));
        EXPECT_EQ (keyOf ("W", "R1", false), keyOf ("W", "R2", false));
        EXPECT_NE (keyOf ("W1", "R", false), keyOf ("W2", "R", false));
        // With an empty request the write message decides even while reading is on.
        EXPECT_EQ (keyOf ("W", "", true), keyOf ("W", "", false));
        EXPECT_NE (keyOf ("W", "", true), -1);
    }

    TEST (XDSP3rdPartyParameterID, OnlyTheReadRequestAndTheStringFormatRegenerateTheKeys)
    {
        XDSP3rdPartyParameterID record;
        Settings settings { record };
        settings.write ("AB").read ("CD");
        const int64 key = record.XregenerateProxyKey();
        const int paramKey = record.XregenerateParamKey();

        // These changes leave the stored keys as they are. XgenerateProxyKey then returns the
        // stored key, and the difference shows once XregenerateProxyKey computes it anew.
        settings.write ("XY").end (Korvel3rdPartyStringEndCR);
        record.XsetReadEnable (true, settings.changed);
        EXPECT_EQ (record.XgenerateProxyKey(), key);
        EXPECT_EQ (record.XgenerateParamKey(), paramKey);
        EXPECT_NE (record.XregenerateProxyKey(), key);

        const int64 withEnd = record.XgenerateProxyKey();
        // The read setter renews the keys itself, so the plain XgenerateProxyKey already returns a
        // new one.
        settings.read ("EF");
        EXPECT_NE (record.XgenerateProxyKey(), withEnd);
        EXPECT_NE (record.XgenerateParamKey(), paramKey);

        const int64 beforeFormat = record.XgenerateProxyKey();
        settings.stringFormat (Korvel3rdPartyStringFormatCommaHex);
        EXPECT_NE (record.XgenerateProxyKey(), beforeFormat);
    }

    //==============================================================================
    class XOtherKindOfAddress : public XDSPParameterID
    {
    public:
        // Stores a key, so when a comparison with this class fails, the cause is its kind and not
        // a missing key.
        int64 XregenerateProxyKey() override   { return proxyKey = 42; }
    };

    TEST (XDSP3rdPartyParameterID, ComparisonsNeedTheSameKindAndGeneratedKeys)
    {
        XDSP3rdPartyParameterID first, second;
        Settings { first }.write ("AB");
        Settings { second }.write ("AB");
        first.ipAddress = second.ipAddress = "10.0.0.1";

        // Keys never generated: not the same parameter, even with equal fields.
        EXPECT_FALSE (first.XisTheSame (&second));
        first.XregenerateProxyKey();
        second.XregenerateProxyKey();
        EXPECT_TRUE (first.XisTheSame (&second));
        EXPECT_TRUE (first.XisTheSameDevice (&second));

        // XisTheSameDevice sees the new address although no key is generated in between.
        second.ipAddress = "10.0.0.2";
        EXPECT_FALSE (first.XisTheSameDevice (&second));

        XOtherKindOfAddress other;
        other.XregenerateProxyKey();
        for (const XDSPParameterID* candidate : { (const XDSPParameterID*) &other, (const XDSPParameterID*) nullptr })
        {
            EXPECT_FALSE (first.XisTheSame (candidate));
            EXPECT_FALSE (first.XisTheSameDevice (candidate));
        }
    }

    TEST (XDSP3rdPartyParameterID, ACopyTakesEveryFieldAndTheKeysButNotTheTestState)
    {
        XDSP3rdPartyParameterID source;
        fillEveryField (source);
        source.XregenerateProxyKey();
        source.XregenerateParamKey();
        // Test data and test state are set on the source, so finding neither in the copy shows
        // that they were left behind.
        source.XgetWriteTestBuffer() = bytes ("01 02");
        source.XsetTCPConnectinTestState (Korvel3rdPartyTCPTestSucceeded);

        XDSP3rdPartyParameterID copy;
        Settings { copy }.write ("old text");
        // One entry per character of the old text, space included. Asking before the copy makes
        // the old breakdown exist, so the five groups expected afterwards show that it is not
        // kept.
        EXPECT_EQ (copy.XgetWriteMessageBreakdown().size(), 8);
        copy.XcopyFromIDObject (&source);

        EXPECT_EQ (writeElement (copy), writeElement (source));
        EXPECT_EQ (hex (copy.XgetWriteBuffer()), hex (source.XgetWriteBuffer()));
        EXPECT_EQ (copy.XgenerateProxyKey(), source.XgenerateProxyKey());
        EXPECT_EQ (copy.XgenerateParamKey(), source.XgenerateParamKey());
        EXPECT_EQ (copy.XgetDevicePhysicalID(), source.XgetDevicePhysicalID());
        EXPECT_EQ (copy.XgetWriteMessageBreakdown().joinIntoString ("|"), String ("01|06|00|00|00"));
        EXPECT_EQ (copy.XgetWriteTestBuffer().getSize(), 0u);
        EXPECT_EQ (copy.XgetTCPConnectionTestState(), Korvel3rdPartyTCPTestNone);

        // From another kind or from nothing only the description name can come.
        XOtherKindOfAddress other;
        other.XsetParameterDescriptionName ("other");
        copy.XcopyFromIDObject (&other);
        copy.XcopyFromIDObject (nullptr);
        EXPECT_EQ (copy.XgetParameterDescriptionName(), String ("other"));
        EXPECT_EQ (copy.XgetWriteRawString(), source.XgetWriteRawString());
    }
}
