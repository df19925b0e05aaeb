#include "KorvelJuceHeader.h"
#include "KorvelID/XGenericMessageDescription.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "XGenericParameterTestSupport.h"
#include "XLogCapture.h"

#include <gtest/gtest.h>

namespace
{
    using korvelgenerictest::parse;
    using korvelgenerictest::writeText;

    template <typename Description>
    String xwriteDescription (const Description& description)
    {
        return writeText ([&] (FileOutputStream& stream) { return description.XupdateXML (&stream); });
    }

    template <typename Description>
    void xreadDescription (Description& description, const String& text)
    {
        const auto element = parse (text);
        ASSERT_NE (element, nullptr);
        description.XloadXML (element.get());
    }

    // Key parameter descriptions of a protocol, as many as asked.
    OwnedArray<XGenericParameterIDDescription> xkeyParameters (int count)
    {
        OwnedArray<XGenericParameterIDDescription> list;
        for (int index = 0; index < count; ++index)
            list.add (new XGenericParameterIDDescription());
        return list;
    }

    // "key:type:bytes" of each hard-coded entry, joined by "|".
    String xdescribeEntries (const std::vector<XGenericHardCodedKeyEntry>& entries)
    {
        StringArray parts;
        for (const auto& entry : entries)
            parts.add (String (entry.keyNumber) + ":" + String ((int) entry.dataType) + ":"
                       + XUtility::XformatHexStringData (static_cast<const unsigned char*> (entry.bytes.getData()),
                                                         (unsigned int) entry.bytes.getSize()));
        return parts.joinIntoString ("|");
    }

    const char* const C_threeFieldsTwoProxies =
        "<MSG ID=\"5\" NAME=\"Set &amp; get\" DESC=\"Gain\" LOOKUP_TABLE=\"2\" IN_OUT=\"1\">"
        "<PROCESS_PROXY KEY_FIELDS=\"0\" VALUE_FIELD=\"2\"/>"
        "<FIELD ID=\"0\" IS_PROXY=\"TRUE\" WIDTH=\"1\" FIELD_D_TYPE=\"10\"/>"
        "<OTHER/>"
        "<FIELD ID=\"1\" WIDTH=\"1\" FIELD_D_TYPE=\"10\"/>"
        "<FIELD ID=\"2\" IS_PROXY=\"TRUE\" WIDTH=\"2\" FIELD_D_TYPE=\"11\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"0\" CREATE_PROXY_IF_NEEDED=\"TRUE\"/>"
        "</MSG>";
}

TEST (XGenericMessageDescription, ElementsReadAndWriteBack)
{
    struct Case { const char* read; int id; const char* written; };
    const Case cases[] = {
        // No ID reads 0 (the protocol drops it); no table is not written; empty texts are.
        { "<MSG/>", 0, "\n<MSG ID=\"0\" NAME=\"\" DESC=\"\" IN_OUT=\"0\">\n</MSG>" },
        { "<MSG ID=\"3\" LOOKUP_TABLE=\"-1\" NAME=\"a&quot;b\"/>", 3, "\n<MSG ID=\"3\" NAME=\"a&quot;b\" DESC=\"\" IN_OUT=\"0\">\n</MSG>" },
        { "<MSG ID=\"4\" LOOKUP_TABLE=\"0\" IN_OUT=\"1\"/>", 4, "\n<MSG ID=\"4\" NAME=\"\" DESC=\"\" LOOKUP_TABLE=\"0\" IN_OUT=\"1\">\n</MSG>" },
        // Proxies are numbered by their place among all children and written after the fields.
        { C_threeFieldsTwoProxies, 5,
          "\n<MSG ID=\"5\" NAME=\"Set &amp; get\" DESC=\"Gain\" LOOKUP_TABLE=\"2\" IN_OUT=\"1\">"
          "\n<FIELD ID=\"0\" IS_PROXY=\"TRUE\" WIDTH=\"1\" FIELD_D_TYPE=\"10\"></FIELD>"
          "\n<FIELD ID=\"1\" WIDTH=\"1\" FIELD_D_TYPE=\"10\"></FIELD>"
          "\n<FIELD ID=\"2\" IS_PROXY=\"TRUE\" WIDTH=\"2\" FIELD_D_TYPE=\"11\"></FIELD>"
          "\n<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"0\" VALUE_FIELD=\"2\"></PROCESS_PROXY>"
          "\n<PROCESS_PROXY ID=\"5\" KEY_FIELDS=\"1\" VALUE_FIELD=\"0\" CREATE_PROXY_IF_NEEDED=\"TRUE\"></PROCESS_PROXY>"
          "\n</MSG>" },
    };

    for (const auto& c : cases)
    {
        XGenericMessageDescription message;
        const auto element = parse (c.read);
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (message.XloadXML (element.get()), c.id) << c.read;
        const String written = xwriteDescription (message);
        EXPECT_EQ (written, String (c.written)) << c.read;

        // Read again, the proxies take their places in the written element: after the fields.
        XGenericMessageDescription again;
        xreadDescription (again, written);
        const String renumbered = written.replace ("<PROCESS_PROXY ID=\"0\"", "<PROCESS_PROXY ID=\"3\"")
                                         .replace ("<PROCESS_PROXY ID=\"5\"", "<PROCESS_PROXY ID=\"4\"");
        EXPECT_EQ (xwriteDescription (again), renumbered) << c.read;
    }

}

TEST (XGenericMessageDescription, ListsAndLookUps)
{
    XGenericMessageDescription message;
    xreadDescription (message, C_threeFieldsTwoProxies);

    EXPECT_EQ (message.XgetMessageID(), 5);
    EXPECT_EQ (message.XgetMessageName(), "Set & get");
    EXPECT_EQ (message.XgetMessageDescription(), "Gain");
    EXPECT_EQ (message.XgetLookupTableID(), 2);
    EXPECT_EQ (message.XgetMessageType(), KorvelGenericMessageIncoming);
    EXPECT_EQ (message.XgetNumOfFields(), 3u);
    EXPECT_EQ (message.XgetNumOfProxyParams(), 2u);

    // The proxy fields are fields 0 and 2, in that order.
    ASSERT_EQ (message.XgetNumOfDynamicProxyData(), 2u);
    EXPECT_EQ (message.XgetDynamicProxyField (0), message.XgetFieldDesc (0u));
    EXPECT_EQ (message.XgetDynamicProxyField (1), message.XgetFieldDesc (2u));
    EXPECT_EQ (message.XgetDynamicProxyField (2), nullptr);

    EXPECT_EQ (message.XgetFieldDesc (3u), nullptr);
    EXPECT_EQ (message.XgetProxyParamDesc (2u), nullptr);
    ASSERT_NE (message.XgetProxyParamDesc (1u), nullptr);
    EXPECT_EQ (message.XgetProxyParamDesc (1u)->XgetID(), 5);

    // A flag changed through the setters shows only after a rebuild.
    message.XgetFieldDesc (1u)->XsetFieldSourceAsProxy();
    EXPECT_EQ (message.XgetNumOfDynamicProxyData(), 2u);
    message.xregenerateDynamicProxyFieldList();
    EXPECT_EQ (message.XgetNumOfDynamicProxyData(), 3u);

    // Only a field of this message joins the list.
    XGenericFieldDescription stranger;
    message.xaddDynamicProxyField (&stranger);
    message.xaddDynamicProxyField (nullptr);
    EXPECT_EQ (message.XgetNumOfDynamicProxyData(), 3u);
    message.xaddDynamicProxyField (message.XgetFieldDesc (1u));
    EXPECT_EQ (message.XgetNumOfDynamicProxyData(), 4u);

    XGenericMessageDescription five, nine;
    xreadDescription (five, "<MSG ID=\"5\"/>");
    xreadDescription (nine, "<MSG ID=\"9\"/>");
    EXPECT_EQ (XGenericMessageDescription::XgetMessageIDStringList (Array<XGenericMessageDescription*> { &five, nullptr, &nine }), "5 9");
    EXPECT_EQ (XGenericMessageDescription::XgetMessageIDStringList (std::vector<const XGenericMessageDescription*> {}), "");

    message.xcleanup();
    EXPECT_EQ (message.XgetNumOfFields(), 0u);
    EXPECT_EQ (message.XgetNumOfProxyParams(), 0u);
    EXPECT_EQ (message.XgetNumOfDynamicProxyData(), 0u);
}

TEST (XGenericMessageDescription, CopiesReplaceWhatTheTargetHeld)
{
    XGenericMessageDescription source;
    xreadDescription (source, C_threeFieldsTwoProxies);

    char storage[2] = {};
    HashMap<int, XGenericStringToValueTable*> tables;
    tables.set (7, reinterpret_cast<XGenericStringToValueTable*> (&storage[0]));  // compared, never used
    source.XgetFieldDesc (1u)->XsetStringLookUpTableID (7);
    source.XupdateStringLookupTableReference (tables);
    EXPECT_NE (source.XgetFieldDesc (1u)->XgetStringLookupTable(), nullptr);

    XGenericMessageDescription target;
    xreadDescription (target, "<MSG ID=\"8\"><FIELD/><FIELD/><FIELD/><FIELD/><PROCESS_PROXY/></MSG>");
    source.XcloneObject (&target);
    source.XcloneObject (nullptr);

    EXPECT_EQ (xwriteDescription (target), xwriteDescription (source));
    EXPECT_EQ (target.XgetNumOfFields(), 3u);
    ASSERT_EQ (target.XgetNumOfDynamicProxyData(), 2u);
    EXPECT_EQ (target.XgetDynamicProxyField (1), target.XgetFieldDesc (2u));
    EXPECT_NE (target.XgetFieldDesc (0u), source.XgetFieldDesc (0u));
    EXPECT_EQ (target.XgetFieldDesc (1u)->XgetStringLookupTable(), nullptr);   // until its owner resolves it

    // The copy shares nothing: changing it leaves the source alone.
    const String before = xwriteDescription (source);
    target.XgetFieldDesc (0u)->XsetFieldDataType (KorvelGenericFieldUInt32);
    target.XgetProxyParamDesc (0u)->XsetFieldNumberForValue (1);
    EXPECT_EQ (xwriteDescription (source), before);
}

TEST (XGenericMessageDescription, AFailedWriteReportsFalse)
{
    XGenericMessageDescription message;
    xreadDescription (message, C_threeFieldsTwoProxies);
    for (int refuseFrom = 1; refuseFrom <= 20; ++refuseFrom)
    {
        TemporaryFile temp;
        korvelgenerictest::XRefusingStream stream (temp.getFile(), refuseFrom);
        EXPECT_FALSE (message.XupdateXML (&stream)) << refuseFrom;
    }
}

TEST (XGenericMessageDescription, TheProtocolFilesItsMessages)
{
    XLogCapture log;
    XGenericProtocolDescription protocol;
    xreadDescription (protocol, String ("<DEFINITION>") + C_threeFieldsTwoProxies + "<MSG/><MSG ID=\"5\"/></DEFINITION>");
    EXPECT_EQ (protocol.XgetNumberOfMessages(), 1);
    ASSERT_NE (protocol.XgetMessageDefinition (5u), nullptr);
    EXPECT_EQ (protocol.XgetMessageDefinition (5u)->XgetNumOfFields(), 3u);
    EXPECT_EQ (log.XcountErrorLines ("XGenericProtocolDescription->XloadXML: Duplicate message ID :0"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGenericProtocolDescription->XloadXML: Duplicate message ID :5"), 1);
}

//==============================================================================
TEST (XGenericProxyParamDescription, ElementsReadAndWriteBack)
{
    struct Case { const char* read; const char* written; };
    const Case cases[] = {
        { "<PROCESS_PROXY ID=\"3\" KEY_FIELDS=\"2 -1 0\" VALUE_FIELD=\"4\"/>",
          "\n<PROCESS_PROXY ID=\"3\" KEY_FIELDS=\"2 -1 0\" VALUE_FIELD=\"4\"></PROCESS_PROXY>" },
        // Missing ID and value field: 255 and -1; an empty key-field list is still written.
        { "<PROCESS_PROXY/>", "\n<PROCESS_PROXY ID=\"255\" KEY_FIELDS=\"\" VALUE_FIELD=\"-1\"></PROCESS_PROXY>" },
        // Mask in hex, shift in decimal, flag as "TRUE"; blanks and tabs split the key fields.
        { "<PROCESS_PROXY ID=\"1\" KEY_FIELDS=\" 1\t x 3 \" VALUE_FIELD=\"0\" VALUE_BIT_MASK=\"0x0F\" VALUE_BIT_SHIFT=\"260\" CREATE_PROXY_IF_NEEDED=\"TRUE\"/>",
          "\n<PROCESS_PROXY ID=\"1\" KEY_FIELDS=\"1 0 3\" VALUE_FIELD=\"0\" VALUE_BIT_MASK=\"0x0f\" VALUE_BIT_SHIFT=\"4\" CREATE_PROXY_IF_NEEDED=\"TRUE\"></PROCESS_PROXY>" },
        { "<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"-1\" VALUE_FIELD=\"1\" VALUE_BIT_MASK=\"0\" VALUE_BIT_SHIFT=\"0\" CREATE_PROXY_IF_NEEDED=\"true\"/>",
          "\n<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"-1\" VALUE_FIELD=\"1\"></PROCESS_PROXY>" },
        // Entries: the whole text under a processing proxy, whatever VALUE_WIDTH says; bad ones dropped.
        { "<PROCESS_PROXY ID=\"2\" KEY_FIELDS=\"-1 -1\" VALUE_FIELD=\"1\">"
          "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"16\" HARDCODED_VALUE=\"00 00 01 f4\" VALUE_WIDTH=\"9\"/>"
          "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Zon&#233; &lt;1&gt;\" VALUE_WIDTH=\"2\"/>"
          "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"-1\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"01\"/>"
          "<HARDCODE_PARAM_ID FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"01\"/>"
          "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"\" VALUE_WIDTH=\"0\"/>"
          "</PROCESS_PROXY>",
          "\n<PROCESS_PROXY ID=\"2\" KEY_FIELDS=\"-1 -1\" VALUE_FIELD=\"1\">"
          "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"16\" HARDCODED_VALUE=\"00 00 01 f4\" VALUE_WIDTH=\"4\"></HARDCODE_PARAM_ID>"
          "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Zon\xc3\xa9 &lt;1&gt;\" VALUE_WIDTH=\"9\"></HARDCODE_PARAM_ID>"
          "\n</PROCESS_PROXY>" },
    };

    for (const auto& c : cases)
    {
        XGenericProxyParamDescription proxy;
        xreadDescription (proxy, String::fromUTF8 (c.read));
        const String written = xwriteDescription (proxy);
        EXPECT_EQ (written, String::fromUTF8 (c.written)) << c.read;

        XGenericProxyParamDescription again;
        xreadDescription (again, written);
        EXPECT_EQ (xwriteDescription (again), written) << c.read;
    }

    XGenericProxyParamDescription fresh;
    EXPECT_EQ (fresh.XgetFieldNumberForValue(), 0);
    EXPECT_EQ (fresh.XgetID(), 0);

    XGenericProxyParamDescription masked;
    xreadDescription (masked, "<PROCESS_PROXY VALUE_BIT_MASK=\"0x0f\"/>");
    EXPECT_EQ (masked.XgetValueBitMask(), 0x0F);
}

TEST (XGenericProxyParamDescription, ProxyFieldEntriesTakeTheirStatedWidth)
{
    struct Case { const char* entry; const char* kept; };
    const Case cases[] = {
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"abc\" VALUE_WIDTH=\"3\"", "0:30:61 62 63" },
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"31\" HARDCODED_VALUE=\"abcdef\" VALUE_WIDTH=\"2\"", "0:31:61 62" },
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"32\" HARDCODED_VALUE=\"q\" VALUE_WIDTH=\"-1\"", "" },
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"q\"", "" },
        { "PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"\" VALUE_WIDTH=\"0\"", "" },
        { "PARAM_KEY_NUM=\"2\" FIELD_D_TYPE=\"16\" HARDCODED_VALUE=\"00 00 01 f4\" VALUE_WIDTH=\"1\"", "2:16:00 00 01 f4" },
        { "PARAM_KEY_NUM=\"-1\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"01\" VALUE_WIDTH=\"1\"", "" },
    };

    for (const auto& c : cases)
    {
        XGenericProxyFieldDescription proxyField;
        xreadDescription (proxyField, String ("<FIELD_PROXY><HARDCODE_PARAM_ID ") + c.entry + "/></FIELD_PROXY>");
        EXPECT_EQ (xdescribeEntries (proxyField.XgetEntries()), String (c.kept)) << c.entry;
    }

    // Written with its own width, a text entry reads back as the same bytes.
    XGenericProxyFieldDescription text;
    xreadDescription (text, "<FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"abc\" VALUE_WIDTH=\"3\"/></FIELD_PROXY>");
    const String written = xwriteDescription (text);
    EXPECT_EQ (written, "\n<FIELD_PROXY>\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"abc\" VALUE_WIDTH=\"3\"></HARDCODE_PARAM_ID>\n</FIELD_PROXY>");

    XGenericProxyFieldDescription copy;
    xreadDescription (copy, "<FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"4\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"1\"/></FIELD_PROXY>");
    text.XcloneObject (&copy);
    text.XcloneObject (nullptr);
    EXPECT_EQ (xwriteDescription (copy), written);
    copy.xcleanup();
    EXPECT_EQ (xwriteDescription (copy), "\n<FIELD_PROXY>\n</FIELD_PROXY>");
}

// A width that the text cannot fill names bytes that are not there: the entry is dropped and
// logged instead of being kept shorter than it says.
TEST (XGenericProxyParamDescription, AProxyFieldWidthThatDoesNotFitDropsTheEntry)
{
    XLogCapture log;
    XGenericProxyFieldDescription proxyField;
    xreadDescription (proxyField, "<FIELD_PROXY>"
                                  "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"11\" FIELD_D_TYPE=\"31\" HARDCODED_VALUE=\"x\" VALUE_WIDTH=\"40\"/>"
                                  "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"12\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"\" VALUE_WIDTH=\"2\"/>"
                                  "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"13\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"ok\" VALUE_WIDTH=\"2\"/>"
                                  "</FIELD_PROXY>");
    EXPECT_EQ (xdescribeEntries (proxyField.XgetEntries()), "13:30:6f 6b");
    EXPECT_EQ (log.XcountLinesContaining ("XGenericProxyFieldDescription->XloadXML: Hard coded value of key 11"), 1) << log.XgetText();
    EXPECT_EQ (log.XcountLinesContaining ("XGenericProxyFieldDescription->XloadXML: Hard coded value of key 12"), 1) << log.XgetText();
}

// Key texts keep every byte of their UTF-8 form, so that a text with characters outside ASCII
// is neither cut nor turned into other characters on its way through the builder and the file.
TEST (XGenericProxyParamDescription, TextKeyValuesKeepTheirWholeUTF8Bytes)
{
    MemoryBlock bytes;
    int width = 0;
    const String zone = String::fromUTF8 ("Zon\xc3\xa9 \xe2\x82\xac");
    XGenericProxyParamDescription::xinterpretStringValueToDataField (zone, KorvelGenericFieldASCII, bytes, width);
    EXPECT_EQ (width, 9);
    EXPECT_EQ (XUtility::XformatHexStringData (static_cast<const unsigned char*> (bytes.getData()), (unsigned int) bytes.getSize()),
               "5a 6f 6e c3 a9 20 e2 82 ac");
    EXPECT_EQ (XGenericProxyParamDescription::xconvertDataFieldValueToStringValue (KorvelGenericFieldDoubleQuotedASCII, bytes.getData(), width), zone);

    auto keys = xkeyParameters (1);
    XGenericProxyParamDescription proxy;
    proxy.XinitializeNewProxyParamDescription (keys);
    ASSERT_TRUE (proxy.XsetHCInfoForParam (0, zone, KorvelGenericFieldQuotedASCII));

    String text;
    KorvelGenericFieldDataType type = KorvelGenericFieldUnset;
    ASSERT_TRUE (proxy.XgetHCInfoForParam (0, text, width, type));
    EXPECT_EQ (text, zone);
    EXPECT_EQ (width, 9);

    XGenericProxyParamDescription reread;
    xreadDescription (reread, xwriteDescription (proxy));
    EXPECT_EQ (xdescribeEntries (reread.XgetEntries()), "0:31:5a 6f 6e c3 a9 20 e2 82 ac");

    // The same through a proxy field's element, with the width it is written with.
    XGenericFieldDescription field;
    xreadDescription (field, String::fromUTF8 ("<FIELD IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"16\" WIDTH=\"4\"><FIELD_PROXY>"
                                               "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Zon\xc3\xa9 \xe2\x82\xac\" VALUE_WIDTH=\"9\"/>"
                                               "</FIELD_PROXY></FIELD>"));
    ASSERT_NE (field.XgetProxyFieldDescription(), nullptr);
    EXPECT_EQ (xdescribeEntries (field.XgetProxyFieldDescription()->XgetEntries()), "0:30:5a 6f 6e c3 a9 20 e2 82 ac");
}

TEST (XGenericProxyParamDescription, HardCodedKeySetters)
{
    auto keys = xkeyParameters (3);
    XGenericProxyParamDescription proxy;
    proxy.XinitializeNewProxyParamDescription (keys);
    EXPECT_EQ (proxy.XgetKeyFieldNumbers(), Array<int> ({ -1, -1, -1 }));
    ASSERT_TRUE (proxy.XsetFieldNumberForParam (1, 2));

    ASSERT_TRUE (proxy.XsetHCInfoForParam (1, "0a 0b", KorvelGenericFieldBinary));
    EXPECT_EQ (proxy.XgetFieldNumberForParam (1), -1);
    EXPECT_EQ (xdescribeEntries (proxy.XgetEntries()), "1:0:0a 0b");

    ASSERT_TRUE (proxy.XsetHCInfoForParam (1, "ff", KorvelGenericFieldBinary));
    EXPECT_EQ (xdescribeEntries (proxy.XgetEntries()), "1:0:ff");

    String text ("untouched");
    int width = -7;
    KorvelGenericFieldDataType type = KorvelGenericFieldUnset;
    ASSERT_TRUE (proxy.XgetHCInfoForParam (1, text, width, type));
    EXPECT_EQ (text, "ff");
    EXPECT_EQ (width, 1);
    EXPECT_EQ (type, KorvelGenericFieldBinary);

    ASSERT_TRUE (proxy.XsetFieldNumberForParam (1, 4));
    EXPECT_EQ (proxy.XgetFieldNumberForParam (1), 4);
    EXPECT_TRUE (proxy.XgetEntries().empty());
    EXPECT_FALSE (proxy.XgetHCInfoForParam (1, text, width, type));
    EXPECT_EQ (text, "ff");

    // Indexes past the key fields are refused and change nothing.
    const String before = xwriteDescription (proxy);
    EXPECT_FALSE (proxy.XsetHCInfoForParam (3, "01", KorvelGenericFieldBinary));
    EXPECT_FALSE (proxy.XsetFieldNumberForParam (3, 1));
    EXPECT_FALSE (proxy.XclearSettingForParam (-1));
    EXPECT_FALSE (proxy.XgetHCInfoForParam (3, text, width, type));
    EXPECT_EQ (proxy.XgetFieldNumberForParam (3), -1);
    EXPECT_EQ (xwriteDescription (proxy), before);

    // An empty text keeps an entry without bytes, which a reload drops.
    ASSERT_TRUE (proxy.XsetHCInfoForParam (2, "", KorvelGenericFieldUInt8));
    const String written = xwriteDescription (proxy);
    EXPECT_TRUE (written.contains ("<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"2\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"\" VALUE_WIDTH=\"0\">")) << written;
    XGenericProxyParamDescription reread;
    xreadDescription (reread, written);
    EXPECT_TRUE (reread.XgetEntries().empty());

    ASSERT_TRUE (proxy.XclearSettingForParam (2));
    EXPECT_TRUE (proxy.XgetEntries().empty());

    EXPECT_TRUE (proxy.XsetFieldNumberForValue (6));
    EXPECT_TRUE (proxy.XsetValueBitMask (0xF0));
    EXPECT_TRUE (proxy.XsetValueBitShift (4));
    EXPECT_TRUE (proxy.XsetCreateProxyIfNotFound (true));
    EXPECT_EQ (proxy.XgetFieldNumberForValue(), 6);
    EXPECT_TRUE (proxy.XgetCreateProxyIfNotFound());
}

TEST (XGenericProxyParamDescription, FittingToTheProtocolAndToTheFields)
{
    XGenericProxyParamDescription proxy;
    xreadDescription (proxy, "<PROCESS_PROXY KEY_FIELDS=\"0 1 2 3\" VALUE_FIELD=\"7\">"
                             "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"01\"/>"
                             "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"3\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"03\"/>"
                             "</PROCESS_PROXY>");

    XGenericProxyParamDescription copy;
    proxy.XcloneObject (&copy);
    EXPECT_EQ (xwriteDescription (copy), xwriteDescription (proxy));

    proxy.XinitializeNewProxyParamDescription (xkeyParameters (2));
    EXPECT_EQ (proxy.XgetKeyFieldNumbers(), Array<int> ({ 0, 1 }));
    EXPECT_EQ (xdescribeEntries (proxy.XgetEntries()), "1:10:01");

    proxy.XinitializeNewProxyParamDescription (xkeyParameters (0));
    EXPECT_EQ (proxy.XgetNumOfKeyFields(), 0);
    EXPECT_TRUE (proxy.XgetEntries().empty());

    // The copy is its own.
    EXPECT_EQ (copy.XgetNumOfKeyFields(), 4);
    EXPECT_EQ (copy.XgetEntries().size(), 2u);

    XGenericProxyParamDescription fields;
    xreadDescription (fields, "<PROCESS_PROXY KEY_FIELDS=\"5 2 -1\" VALUE_FIELD=\"7\"/>");
    fields.XvalidateMaxFieldNumber ({ 0, 1, 2, 3 });
    EXPECT_EQ (fields.XgetKeyFieldNumbers(), Array<int> ({ -1, 2, -1 }));
    EXPECT_EQ (fields.XgetFieldNumberForValue(), 0);
}

TEST (XGenericProxyParamDescription, ConversionsOfTypesAndValues)
{
    const int conversions[][2] = { { 0, 1000 }, { 1, 0 }, { 2, 10 }, { 3, 11 }, { 4, 12 }, { 5, 13 }, { 6, 14 }, { 7, 15 },
                                   { 8, 16 }, { 9, 17 }, { 10, 18 }, { 11, 0 }, { 12, 30 }, { 13, 19 }, { 14, 1000 }, { -5, 1000 } };
    for (const auto& c : conversions)
        EXPECT_EQ ((int) XGenericProxyParamDescription::XconvertParamDataTypeToFieldDataType (c[0]), c[1]) << c[0];

    const unsigned char bytes[] = { 0x0A, 0xFF, 0x01 };
    EXPECT_EQ (XGenericProxyParamDescription::xconvertDataFieldValueToStringValue (KorvelGenericFieldBinary, bytes, 3), "0a ff 01");
    EXPECT_EQ (XGenericProxyParamDescription::xconvertDataFieldValueToStringValue (KorvelGenericFieldBinary, bytes, 0), "");
    EXPECT_EQ (XGenericProxyParamDescription::xconvertDataFieldValueToStringValue (KorvelGenericFieldBinary, nullptr, 3), "");

    MemoryBlock out;
    int width = -1;
    XGenericProxyParamDescription::xinterpretStringValueToDataField ("0x0a  1ff\tb", KorvelGenericFieldUInt8, out, width);
    EXPECT_EQ (width, 3);
    EXPECT_EQ (XUtility::XformatHexStringData (static_cast<const unsigned char*> (out.getData()), (unsigned int) out.getSize()), "0a ff 0b");
    XGenericProxyParamDescription::xinterpretStringValueToDataField ("", KorvelGenericFieldASCII, out, width);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (out.getSize(), 0u);
}
