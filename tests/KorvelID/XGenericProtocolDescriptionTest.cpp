#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "XGenericParameterTestSupport.h"
#include "XLogCapture.h"

using namespace korvelgenerictest;

// A protocol description as its DEFINITION element holds it: read from element texts, written
// back and compared as texts; the byte texts of the framing with their one bound; the setters,
// the copy and the parameter addresses it sets up.
namespace
{
    // The element that the description writes, wrapped as a DEFINITION element.
    String written (const XGenericProtocolDescription& description)
    {
        return "<DEFINITION" + writeText ([&] (FileOutputStream& stream) { return description.XupdateXML (&stream); })
               + "\n</DEFINITION>";
    }

    void load (XGenericProtocolDescription& description, const String& text)
    {
        const auto element = parse (text);
        ASSERT_NE (element, nullptr);
        description.XloadXML (element.get());
    }

    String hexText (const unsigned char* bytes, int count)
    {
        return XUtility::XformatHexStringData (bytes, (unsigned int) count);
    }

    String startText (const XGenericProtocolDescription& d)   { return hexText (d.XgetStartBytes(), d.XgetNumStartBytes()); }
    String stopText (const XGenericProtocolDescription& d)    { return hexText (d.XgetStopBytes(), d.XgetNumStopBytes()); }

    // The IDs of the processing list, joined by blanks.
    String processIDs (const XGenericProtocolDescription& description)
    {
        StringArray ids;
        for (const auto* message : description.XgetProcessMessageList())
            ids.add (String (message->XgetMessageID()));
        return ids.joinIntoString (" ");
    }

    // n bytes 01, 02, ... as a byte text.
    String countingBytes (int n)
    {
        StringArray pieces;
        for (int i = 1; i <= n; ++i)
            pieces.add (String::toHexString (i).paddedLeft ('0', 2));
        return pieces.joinIntoString (" ");
    }
}

//==============================================================================
// Each element is read and written back; the text written is exactly the one given.
TEST (XGenericProtocolDescriptionXML, ElementsAreWrittenBackInTheirOrder)
{
    struct Case
    {
        const char* name;
        const char* read;
        const char* expected;
    };

    const Case cases[] = {
        { "TCP on port 4001 keeping its connection, stop bytes 0d 0a, incoming messages 2 and 3",
          "<DEFINITION FRAME_TYPE=\"2\" STOP_BYTES=\"0d 0a\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" REMOTE_PORT=\"4001\">"
          "<MSG ID=\"3\" IN_OUT=\"1\"/><MSG ID=\"2\" IN_OUT=\"1\"/><MSG ID=\"4\"/></DEFINITION>",
          "<DEFINITION REMOTE_PORT=\"4001\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d 0a\""
          " PROCESS_MESSAGE_ID_LIST=\"2 3\">"
          "\n<MSG ID=\"2\" NAME=\"\" DESC=\"\" IN_OUT=\"1\">\n</MSG>"
          "\n<MSG ID=\"3\" NAME=\"\" DESC=\"\" IN_OUT=\"1\">\n</MSG>"
          "\n<MSG ID=\"4\" NAME=\"\" DESC=\"\" IN_OUT=\"0\">\n</MSG>"
          "\n</DEFINITION>" },
        { "an element without attributes: TCP, no framing, no keep flag",
          "<DEFINITION/>",
          "<DEFINITION REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"0\">\n</DEFINITION>" },
        { "UDP never writes TCP_KEEP; fixed length 12",
          "<DEFINITION TRANSPORT=\"1\" TCP_KEEP=\"TRUE\" LOCAL_UDP_PORT=\"5000\" UDP_SERVER_PORT=\"5001\" NEED_UDP_SERVER=\"TRUE\""
          " FRAME_TYPE=\"3\" FIXED_LENGTH=\"12\" QELT_SPECIAL_HANDLE=\"TRUE\"/>",
          "<DEFINITION REMOTE_PORT=\"0\" TRANSPORT=\"1\" LOCAL_UDP_PORT=\"5000\" UDP_SERVER_PORT=\"5001\" NEED_UDP_SERVER=\"TRUE\""
          " FRAME_TYPE=\"3\" FIXED_LENGTH=\"12\" QELT_SPECIAL_HANDLE=\"TRUE\">\n</DEFINITION>" },
        { "TCP never writes the UDP settings; kind 6 writes bytes and lengths",
          "<DEFINITION LOCAL_UDP_PORT=\"5000\" NEED_UDP_SERVER=\"TRUE\" FRAME_TYPE=\"6\" START_BYTES=\"02\" STOP_BYTES=\"03\""
          " LENGTH_SIZE=\"2\" LENGTH_START=\"1\" FIXED_LENGTH=\"9\"/>",
          "<DEFINITION REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"6\" START_BYTES=\"02\" STOP_BYTES=\"03\" LENGTH_SIZE=\"2\""
          " LENGTH_START=\"1\">\n</DEFINITION>" },
        { "children: outgoing groups, parameters, tables and messages, each in its order",
          "<DEFINITION FRAME_TYPE=\"4\">"
          "<MSG ID=\"1\" NAME=\"a&amp;b\" LOOKUP_TABLE=\"0\"/>"
          "<STRING_TO_INT_TABLE TABLE_ID=\"2\"><ENTRY DSP_STR=\"ON\" DSP_INT=\"1\"/></STRING_TO_INT_TABLE>"
          "<VALUE_TABLE TABLE_ID=\"0\" NUM_DECIMAL=\"1\"><ENTRY DSP=\"5\" UI=\"1\" DS=\"&lt;x\"/></VALUE_TABLE>"
          "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" NAME=\"dev\" DEFAULT=\"x\"/>"
          "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"ch\" DEFAULT=\"3\"/>"
          "<KEY_PARAM_ID ID=\"-1\" NAME=\"dropped\"/>"
          "<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\" PERIODIC_TIME=\"1000\"/></UDP_PERIODIC_MESSAGE>"
          "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\"/><ANY MESSAGE_ID=\"7\" MSG_SEND_GAP=\"50\"/></TCP_START_MESSAGE>"
          "</DEFINITION>",
          "<DEFINITION REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"4\">"
          "\n<TCP_START_MESSAGE>\n<OUT_MESSAGE MESSAGE_ID=\"1\"></OUT_MESSAGE>\n<OUT_MESSAGE MESSAGE_ID=\"7\" MSG_SEND_GAP=\"50\"></OUT_MESSAGE>"
          "\n</TCP_START_MESSAGE>"
          "\n<UDP_PERIODIC_MESSAGE>\n<OUT_MESSAGE MESSAGE_ID=\"1\" PERIODIC_TIME=\"1000\"></OUT_MESSAGE>\n</UDP_PERIODIC_MESSAGE>"
          "\n<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"ch\" DEFAULT=\"3\"></KEY_PARAM_ID>"
          "\n<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" NAME=\"dev\" DEFAULT=\"x\"></DEVICE_PARAM_ID>"
          "\n<VALUE_TABLE TABLE_ID=\"0\" NUM_DECIMAL=\"1\">\n<ENTRY DSP=\"5\" UI=\"1\" DS=\"&lt;x\"></ENTRY>\n</VALUE_TABLE>"
          "\n<STRING_TO_INT_TABLE TABLE_ID=\"2\">\n<ENTRY DSP_STR=\"ON\" DSP_INT=\"1\"></ENTRY>\n</STRING_TO_INT_TABLE>"
          "\n<MSG ID=\"1\" NAME=\"a&amp;b\" DESC=\"\" LOOKUP_TABLE=\"0\" IN_OUT=\"0\">\n</MSG>"
          "\n</DEFINITION>" },
    };

    for (const auto& c : cases)
    {
        XGenericProtocolDescription description;
        load (description, c.read);
        const String text = written (description);
        EXPECT_EQ (text, String (c.expected)) << c.name;

        // What was written reads back to the same text.
        XGenericProtocolDescription again;
        load (again, text);
        EXPECT_EQ (written (again), text) << c.name;
    }
}

TEST (XGenericProtocolDescriptionXML, ANewDescriptionDiffersFromAnAttributeLessOne)
{
    XGenericProtocolDescription fresh;
    EXPECT_EQ (fresh.XgetTransport(), XGenericProtocolDescription::C_transportTCP);
    EXPECT_EQ (fresh.XgetFramingType(), XGenericProtocolDescription::C_framingIPFrame);
    EXPECT_TRUE (fresh.XgetKeepTCPConnection());
    EXPECT_EQ (fresh.XgetLengthStart(), -1);
    EXPECT_EQ (written (fresh), String ("<DEFINITION REMOTE_PORT=\"0\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"4\">\n</DEFINITION>"));

    XGenericProtocolDescription read;
    load (read, "<DEFINITION/>");
    EXPECT_EQ (read.XgetFramingType(), XGenericProtocolDescription::C_framingNone);
    EXPECT_FALSE (read.XgetKeepTCPConnection());
    EXPECT_EQ (read.XgetLengthStart(), 0);
}

TEST (XGenericProtocolDescriptionXML, ProcessingListAndBadIDs)
{
    XLogCapture log;
    XGenericProtocolDescription description;
    load (description, "<DEFINITION PROCESS_MESSAGE_ID_LIST=\"3 99&#9;3\">"
                       "<MSG ID=\"3\"/><MSG ID=\"4\" NAME=\"first\"/><MSG ID=\"4\" NAME=\"second\"/><MSG NAME=\"none\"/>"
                       "<VALUE_TABLE TABLE_ID=\"1\"/><VALUE_TABLE TABLE_ID=\"1\"/><VALUE_TABLE/>"
                       "<STRING_TO_INT_TABLE TABLE_ID=\"0\"/><STRING_TO_INT_TABLE TABLE_ID=\"0\"/>"
                       "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"8\"/></TCP_PERIODIC_MESSAGE></DEFINITION>");

    EXPECT_EQ (processIDs (description), String ("3 3"));
    EXPECT_EQ (description.XgetNumberOfMessages(), 2);
    EXPECT_EQ (description.XgetMessageDefinition (4u)->XgetMessageName(), String ("first"));
    EXPECT_EQ (log.XcountErrorLines ("XGenericProtocolDescription->XloadXML: Duplicate message ID :4"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGenericProtocolDescription->XloadXML: Duplicate message ID :0"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGenericProtocolDescription->XloadXML: Duplicate value lookup table ID :1"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGenericProtocolDescription->XloadXML: Duplicate value lookup table ID :-1"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGenericProtocolDescription->XloadXML: Duplicate string lookup table ID :0"), 1);

    // An outgoing message of an unknown ID stays listed without a message.
    ASSERT_EQ (description.XgetTCPPeriodicMessageList().size(), 1);
    EXPECT_EQ (description.XgetTCPPeriodicMessageList()[0]->message, nullptr);

    Array<int> ids;
    StringArray texts;
    description.XgetMessageDescriptionList (ids, texts);
    EXPECT_EQ (ids, Array<int> (3, 4));
}

//==============================================================================
// Byte texts: one bound of 32 bytes; a bad text costs only its own attribute, with an error line.
TEST (XGenericProtocolDescriptionBytes, ABadByteTextDropsOnlyItsAttribute)
{
    struct Case
    {
        String startBytes;
        String expectedStart;       // "-" for none
        int errorLines;
    };

    const Case cases[] = {
        { "0d 0a", "0d 0a", 0 },
        { "0x0D  0x0A", "0d 0a", 0 },
        { "1ff", "-", 1 },
        { "02 100", "-", 1 },
        { countingBytes (11), countingBytes (11), 0 },      // 32 characters: written by the writer, read back
        { countingBytes (32), countingBytes (32), 0 },
        { countingBytes (33), "-", 1 },
    };

    for (const auto& c : cases)
    {
        XLogCapture log;
        XGenericProtocolDescription description;
        load (description, "<DEFINITION FRAME_TYPE=\"1\" START_BYTES=\"" + c.startBytes + "\" STOP_BYTES=\"03\" LENGTH_SIZE=\"2\">"
                           "<MSG ID=\"1\"/></DEFINITION>");

        EXPECT_EQ (description.XgetNumStartBytes() > 0 ? startText (description) : String ("-"), c.expectedStart) << c.startBytes;
        // Everything after the bad attribute is still read.
        EXPECT_EQ (stopText (description), String ("03")) << c.startBytes;
        EXPECT_EQ (description.XgetLengthSize(), 2) << c.startBytes;
        EXPECT_NE (description.XgetMessageDefinition (1u), nullptr) << c.startBytes;
        EXPECT_EQ (log.XcountLinesContaining ("*ERROR  * XGenericProtocolDescription->XloadXML: "), c.errorLines) << c.startBytes;
    }
}

TEST (XGenericProtocolDescriptionBytes, WhatTheSettersKeepIsWrittenAndReadBack)
{
    XLogCapture log;
    XGenericProtocolDescription description;

    // Eleven bytes make a text of 32 characters; forty bytes are cut to the bound.
    description.XsetupStartByteValue (countingBytes (11));
    description.XsetupStopByteValue (countingBytes (40));
    EXPECT_EQ (description.XgetNumStartBytes(), 11);
    EXPECT_EQ (description.XgetNumStopBytes(), XGenericProtocolDescription::C_maxFramingBytes);
    EXPECT_EQ (log.XcountLinesContaining ("*ERROR  * XGenericProtocolDescription::XsetupStopByteValue: "), 1);

    description.XsetFramingStartStopBytes (description.XgetStartBytes(), description.XgetNumStartBytes(),
                                           description.XgetStopBytes(), description.XgetNumStopBytes());
    XGenericProtocolDescription reread;
    load (reread, written (description));
    EXPECT_EQ (startText (reread), countingBytes (11));
    EXPECT_EQ (stopText (reread), countingBytes (32));
}

TEST (XGenericProtocolDescriptionBytes, TypedTextsAndFramingKinds)
{
    XGenericProtocolDescription description;
    description.XsetupStopByteValue ("0d 0a ");
    EXPECT_EQ (stopText (description), String ("0d 0a 00"));
    description.XsetupStartByteValue ("0x02");
    EXPECT_EQ (startText (description), String ("02"));
    description.XsetupStartByteValue ("");
    EXPECT_EQ (description.XgetNumStartBytes(), 0);

    struct Check
    {
        const char* text;
        bool accepted;
    };
    for (const auto& c : { Check { "", false }, Check { "0G", false }, Check { "0x0D 0x0A", true }, Check { "0X0d", true } })
    {
        String message ("unchanged");
        EXPECT_EQ (XGenericProtocolDescription::XvalidateStartStopByteValue (c.text, message), c.accepted) << c.text;
        EXPECT_EQ (message, c.accepted ? String ("unchanged")
                                       : String ("Value contains non hex data. Proper format shoudl be space separated Hex value \"FF FF FF\""))
            << c.text;
    }
    String message;
    EXPECT_FALSE (XGenericProtocolDescription::XvalidateStartStopByteValue (countingBytes (33), message));
    EXPECT_TRUE (XGenericProtocolDescription::XvalidateStartStopByteValue (countingBytes (32), message));

    // Switching kinds keeps what the new kind uses and drops the rest.
    description.XsetupStartByteValue ("02");
    description.XsetFramingStartStopBytes (description.XgetStartBytes(), description.XgetNumStartBytes(),
                                           description.XgetStopBytes(), description.XgetNumStopBytes());
    EXPECT_EQ (description.XgetFramingType(), XGenericProtocolDescription::C_framingStartStopBytes);
    description.XsetFramingStopBytes (description.XgetStopBytes(), description.XgetNumStopBytes());
    EXPECT_EQ (description.XgetNumStartBytes(), 0);
    EXPECT_EQ (stopText (description), String ("0d 0a 00"));
    description.XsetFramingFixedLength (12);
    EXPECT_EQ (description.XgetNumStopBytes(), 0);
    EXPECT_EQ (description.XgetFixedLength(), 12);
    EXPECT_EQ (description.XgetLengthStart(), -1);
    description.XsetFramingLengthInMessage (2, 1);
    EXPECT_EQ (description.XgetFixedLength(), 0);
    EXPECT_EQ (description.XgetLengthSize(), 2);
    description.XsetFramingIPFrame();
    EXPECT_EQ (description.XgetFramingType(), XGenericProtocolDescription::C_framingIPFrame);
    EXPECT_EQ (description.XgetLengthSize(), 0);

    description.XsetTransportUDP();
    EXPECT_FALSE (description.XgetKeepTCPConnection());
    description.XsetTransportTCP();
    EXPECT_EQ (description.XgetTransport(), XGenericProtocolDescription::C_transportTCP);
    EXPECT_FALSE (description.XisNeedUDPServer());
}

//==============================================================================
TEST (XGenericProtocolDescriptionCopy, ACopySharesNothingWithItsSource)
{
    const String text = "<DEFINITION TRANSPORT=\"1\" FRAME_TYPE=\"1\" START_BYTES=\"02\" STOP_BYTES=\"03\" QELT_SPECIAL_HANDLE=\"TRUE\""
                        " PROCESS_MESSAGE_ID_LIST=\"5 2\">"
                        "<MSG ID=\"2\" IN_OUT=\"1\" LOOKUP_TABLE=\"0\"/><MSG ID=\"5\" IN_OUT=\"1\"/>"
                        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"7\"/>"
                        "<DEVICE_PARAM_ID ID=\"3\" PARAM_ID_D_TYPE=\"11\" DEFAULT=\"1\"/>"
                        "<VALUE_TABLE TABLE_ID=\"0\"><ENTRY DSP=\"1\" UI=\"2\" DS=\"two\"/></VALUE_TABLE>"
                        "<STRING_TO_INT_TABLE TABLE_ID=\"4\"><ENTRY DSP_STR=\"ON\" DSP_INT=\"1\"/></STRING_TO_INT_TABLE>"
                        "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"5\"/></TCP_START_MESSAGE></DEFINITION>";

    auto source = std::make_unique<XGenericProtocolDescription>();
    load (*source, text);
    const String before = written (*source);

    XGenericProtocolDescription copy;
    load (copy, "<DEFINITION><MSG ID=\"9\"/></DEFINITION>");    // dropped by the copy
    source->XcloneObject (&copy);
    EXPECT_EQ (written (copy), before);
    EXPECT_EQ (processIDs (copy), String ("5 2"));
    EXPECT_EQ (copy.XgetMessageDefinition (9u), nullptr);

    // The copy's references are its own.
    EXPECT_EQ (copy.XgetProcessMessageList()[0], copy.XgetMessageDefinition (5u));
    EXPECT_EQ (copy.XgetTCPStartupMessageList()[0]->message, copy.XgetMessageDefinition (5u));
    EXPECT_NE (copy.XgetMessageDefinition (5u), source->XgetMessageDefinition (5u));
    EXPECT_NE (copy.XgetValueTable (0), source->XgetValueTable (0));

    // Changing and then deleting the copy leaves the source as it was.
    copy.XsetupStartByteValue ("ff");
    copy.XgetKeyParamDescription()[0]->XsetDefaultValue ("9");
    EXPECT_EQ (written (*source), before);
    source->XcloneObject (&copy);
    source.reset();
    EXPECT_EQ (written (copy), before);
}

//==============================================================================
TEST (XGenericProtocolDescriptionAddress, KeyAndDeviceAttributesStartFromTheDefaults)
{
    XGenericProtocolDescription description;
    load (description, "<DEFINITION>"
                       "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\"/>"
                       "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"11\" DEFAULT=\"2\"/>"
                       "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"0\" DEFAULT=\"5\"/>"
                       "<KEY_PARAM_ID ID=\"3\" PARAM_ID_D_TYPE=\"3\" DEFAULT=\"70000\"/>"
                       "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" DEFAULT=\"dev\"/>"
                       "</DEFINITION>");

    XDSPGenericParameterID address;
    address.XaddKeyAttr ((int) 99);
    description.XinitializeParameterIDData (&address);
    description.XinitializeParameterIDData (nullptr);

    const auto& keys = address.XgetKeyAttributes();
    ASSERT_EQ (keys.XgetNumberOfAttributes(), 3u);      // the untyped one adds none
    EXPECT_EQ (keys.XgetAttrType (0), KorvelGenericParamTypeBinary);
    EXPECT_EQ (keys.XgetAttrText (0), String ("00"));
    bool flag = true;
    ASSERT_TRUE (address.XreadKeyAttr (1, flag));
    EXPECT_FALSE (flag);
    unsigned short cut = 0;
    ASSERT_TRUE (address.XreadKeyAttr (2, cut));
    EXPECT_EQ (cut, (unsigned short) (70000 & 0xFFFF));

    ASSERT_EQ (address.XgetDeviceAttributes().XgetNumberOfAttributes(), 1u);
    EXPECT_EQ (address.XgetDeviceAttributes().XgetAttrText (0), String ("dev"));

    auto& parameters = description.XgetKeyParamDescription();
    parameters[0]->XsetID (7);
    EXPECT_EQ (description.XreassignParameterIDObjectID(), 4);
    EXPECT_EQ (parameters[0]->XgetID(), 0);
    EXPECT_EQ (parameters[3]->XgetID(), 3);
    EXPECT_EQ (description.XreassignDeviceIDObjectID(), 1);
}

TEST (XGenericProtocolDescriptionXML, AWriteStopsAtTheFirstRefusal)
{
    XGenericProtocolDescription description;
    load (description, "<DEFINITION><MSG ID=\"1\"/><KEY_PARAM_ID ID=\"0\"/></DEFINITION>");

    for (int refuseFrom = 1; refuseFrom < 12; ++refuseFrom)
    {
        TemporaryFile temp;
        XRefusingStream stream (temp.getFile(), refuseFrom);
        EXPECT_FALSE (description.XupdateXML (&stream)) << refuseFrom;
        EXPECT_EQ (stream.attempts, refuseFrom) << "nothing is written after the refusal";
    }
}

TEST (XGenericProtocolDescriptionXML, OutgoingMessagesAreTakenOutWithoutBeingDeleted)
{
    XGenericProtocolDescription description;
    load (description, "<DEFINITION><TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"1\"/></TCP_START_MESSAGE>"
                       "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"2\"/></TCP_PERIODIC_MESSAGE>"
                       "<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"3\"/></UDP_PERIODIC_MESSAGE></DEFINITION>");

    std::unique_ptr<XGenericOutgoingMessageDescription> start (description.XgetTCPStartupMessageList()[0]);
    std::unique_ptr<XGenericOutgoingMessageDescription> periodic (description.XgetTCPPeriodicMessageList()[0]);
    std::unique_ptr<XGenericOutgoingMessageDescription> udp (description.XgetUDPPeriodicMessageList()[0]);
    description.XremoveTCPStartupMessage (start.get());
    description.XremoveTCPPeriodicMessage (periodic.get());
    description.XremoveUDPPeriodicMessage (udp.get());
    description.XremoveUDPPeriodicMessage (udp.get());

    EXPECT_TRUE (description.XgetTCPStartupMessageList().isEmpty());
    EXPECT_TRUE (description.XgetTCPPeriodicMessageList().isEmpty());
    EXPECT_TRUE (description.XgetUDPPeriodicMessageList().isEmpty());
    EXPECT_EQ (udp->messageID, 3);
    EXPECT_EQ (written (description), String ("<DEFINITION REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"0\">\n</DEFINITION>"));
}

// A send gap above the bound is cut to it, with an error line naming the message; a gap within it,
// at it, or missing, is kept as the file gives it. The bound is a setting.
TEST (XGenericProtocolDescriptionXML, ASendGapAboveTheBoundIsCutToItWithALogLine)
{
    struct Case
    {
        const char* gap;        // MSG_SEND_GAP, or null for none
        int boundMs;
        int expected;
        bool logged;
    };

    const Case cases[] = {
        { "2000000000", 10000, 10000, true },
        { "2147483647", 10000, 10000, true },
        { "10001", 10000, 10000, true },
        { "10000", 10000, 10000, false },
        { "30", 10000, 30, false },
        { "0", 10000, 0, false },
        { "-5", 10000, -5, false },
        { nullptr, 10000, -1, false },
        { "500", 200, 200, true },
    };

    const auto saved = XGenericOutgoingMessageDescription::C_settings;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.gap != nullptr ? c.gap : "none") + " bound " + String (c.boundMs));
        XGenericOutgoingMessageDescription::C_settings.maxSendGapMs = c.boundMs;
        const String gap = c.gap != nullptr ? " MSG_SEND_GAP=\"" + String (c.gap) + "\"" : String();
        XLogCapture log;
        XGenericProtocolDescription description;
        load (description, "<DEFINITION><TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"4\"" + gap + "/></TCP_START_MESSAGE>"
                           "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"5\"" + gap + "/></TCP_PERIODIC_MESSAGE>"
                           "<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"6\"" + gap + "/></UDP_PERIODIC_MESSAGE></DEFINITION>");

        ASSERT_EQ (description.XgetTCPStartupMessageList().size(), 1);
        ASSERT_EQ (description.XgetTCPPeriodicMessageList().size(), 1);
        ASSERT_EQ (description.XgetUDPPeriodicMessageList().size(), 1);
        EXPECT_EQ (description.XgetTCPStartupMessageList()[0]->sendGap, c.expected);
        EXPECT_EQ (description.XgetTCPPeriodicMessageList()[0]->sendGap, c.expected);
        EXPECT_EQ (description.XgetUDPPeriodicMessageList()[0]->sendGap, c.expected);

        for (const int id : { 4, 5, 6 })
        {
            const String line = "XGenericOutgoingMessageDescription->XloadXML: MSG_SEND_GAP " + String (c.gap) + " ms of message "
                                + String (id) + " is above the longest gap of " + String (c.boundMs) + " ms. Cut to "
                                + String (c.boundMs) + " ms";
            EXPECT_EQ (log.XcountErrorLines (line), c.logged ? 1 : 0) << id;
        }
    }
    XGenericOutgoingMessageDescription::C_settings = saved;
}
