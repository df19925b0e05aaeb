#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessage.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericMessageDescription.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelID/XLogCapture.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

// Named, not anonymous: the unity batches put this file beside others with helpers of the same names.
namespace korvelgenericmessagetest
{
    // A message description read from a MSG element, as the protocol reads its messages.
    std::unique_ptr<XGenericMessageDescription> xmessageDescription (const String& fields, const String& proxies = {})
    {
        String error;
        const auto element = XXMLReader::XparseText ("<MSG ID=\"1\" NAME=\"Test\">" + fields + proxies + "</MSG>", error);
        EXPECT_NE (element, nullptr) << error;
        auto description = std::make_unique<XGenericMessageDescription>();
        if (element != nullptr)
            description->XloadXML (element.get());
        return description;
    }

    MemoryBlock xbytes (const String& hex)
    {
        MemoryBlock block;
        for (const auto& token : StringArray::fromTokens (hex, false))
            if (token.isNotEmpty())
            {
                const auto byte = (unsigned char) token.getHexValue32();
                block.append (&byte, 1);
            }
        return block;
    }

    String xhex (const unsigned char* data, int length)
    {
        return data == nullptr || length <= 0 ? String() : XUtility::XformatHexStringData (data, (unsigned int) length);
    }

    // The address the rows load from: key attribute 0 the uint16 5, key attribute 1 the uint8 7,
    // no decimals.
    std::unique_ptr<XDSPGenericParameterID> xaddress()
    {
        auto address = std::make_unique<XDSPGenericParameterID>();
        address->XaddKeyAttr ((unsigned short) 5);
        address->XaddKeyAttr ((unsigned char) 7);
        return address;
    }

    const var C_untouched ("untouched");

    // A CRC-checked set command: a start word, key, value, sequence number, CRC and a line.
    const char* const C_crcCommandFields =
        "<FIELD ID=\"0\" FIELD_D_TYPE=\"0\" WIDTH=\"2\" DEFINED_V=\"02 10\"/>"
        "<FIELD ID=\"1\" FIELD_D_TYPE=\"11\" WIDTH=\"2\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD ID=\"2\" FIELD_D_TYPE=\"15\" WIDTH=\"2\" IS_VALUE=\"TRUE\" BYTE_ORDER_LE=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD ID=\"3\" FIELD_D_TYPE=\"10\" WIDTH=\"1\" IS_SEQUENCE_NUMBER=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD ID=\"4\" FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"2\"/>"
        "<FIELD ID=\"5\" FIELD_D_TYPE=\"30\" DEFINED_V=\"END\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0D\"/>";

    const char* const C_crcCommandBytes = "02 10 00 05 ec ff 07 0b c1 45 4e 44 0d";

    struct Row
    {
        const char* label;
        const char* fields;     // the FIELD elements of the message
        var value;              // the value loaded into IS_VALUE fields
        bool loads;             // the load's result
        const char* built;      // the bytes built, "" for a failed build; null: nothing is built
        const char* received;   // the bytes interpreted; null: the bytes built
        bool matches;
        int valueField;         // the processing proxy's VALUE_FIELD; -1: no proxy read
        var readBack;           // the value the proxy reads (C_untouched: left as it was)
        int keyField;           // the proxy's field for key 0, or -1
        const char* keyBack;    // key attribute 0 after the proxy read (its text form)
    };

    const String C_longText = String::repeatedString ("x", 1100);

TEST (XGenericMessage, BuildAndInterpretTable)
{
    const Row rows[] = {
        { "CRC-checked command", C_crcCommandFields, -20, true, C_crcCommandBytes, nullptr, true, 2, -20, 1, "5" },

        // Byte order, fixed and variable texts, words and the small encodings.
        { "uint16 big-endian", "<FIELD FIELD_D_TYPE=\"11\" WIDTH=\"2\" IS_VALUE=\"TRUE\"/>", 1234, true, "04 d2", nullptr, true, 0, 1234, -1, "5" },
        { "uint16 little-endian", "<FIELD FIELD_D_TYPE=\"11\" WIDTH=\"2\" IS_VALUE=\"TRUE\" BYTE_ORDER_LE=\"TRUE\"/>", 1234, true, "d2 04", nullptr, true, 0, 1234, -1, "5" },
        { "fixed text padded", "<FIELD FIELD_D_TYPE=\"30\" WIDTH=\"5\" IS_VALUE=\"TRUE\"/>", "AB", true, "41 42 00 00 00", nullptr, true, 0, "AB", -1, "5" },
        { "fixed text cut", "<FIELD FIELD_D_TYPE=\"30\" WIDTH=\"5\" IS_VALUE=\"TRUE\"/>", "ABCDEFG", true, "41 42 43 44 45", nullptr, true, 0, "ABCDE", -1, "5" },
        { "fixed quoted text", "<FIELD FIELD_D_TYPE=\"31\" WIDTH=\"6\" IS_VALUE=\"TRUE\"/>", "AB", true, "27 41 42 00 00 27", nullptr, true, 0, "'AB", -1, "5" },
        { "variable text with terminator", "<FIELD FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0D\"/>", "OK", true, "4f 4b 0d", nullptr, true, 0, "OK", -1, "5" },
        { "variable text without terminator", "<FIELD FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\" TERM_BYTE=\"0D\"/>", "OK", true, "4f 4b", nullptr, true, 0, "OK", -1, "5" },
        { "number as text, six digits", "<FIELD FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\"/>", 5, true, "35", nullptr, true, 0, "5", -1, "5" },
        { "boolean word", "<FIELD FIELD_D_TYPE=\"20\" IS_VALUE=\"TRUE\"/>", 1, true, "54 52 55 45", nullptr, true, 0, 1, -1, "5" },
        { "boolean word in lower case", "<FIELD FIELD_D_TYPE=\"20\" IS_VALUE=\"TRUE\"/>", 0, true, "46 41 4c 53 45", "74 72 75 65", true, 0, 1, -1, "5" },
        { "hex byte", "<FIELD FIELD_D_TYPE=\"33\" IS_VALUE=\"TRUE\"/>", 0xA5, true, "61 35", nullptr, true, 0, 0xA5, -1, "5" },
        { "base 96", "<FIELD FIELD_D_TYPE=\"40\" IS_VALUE=\"TRUE\"/>", 1000, true, "12 20 2a 48", nullptr, true, 0, 1000, -1, "5" },
        { "one less plus 32, value", "<FIELD FIELD_D_TYPE=\"42\" IS_VALUE=\"TRUE\"/>", 5, true, "24", nullptr, true, 0, 5, -1, "5" },
        { "one less plus 32, key", "<FIELD FIELD_D_TYPE=\"42\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"/>", 0, true, "24", nullptr, true, 0, 5, -1, "5" },
        { "printable sum", "<FIELD FIELD_D_TYPE=\"30\" WIDTH=\"2\" DEFINED_V=\"12\" CS_REQ=\"TRUE\" CS_TYPE=\"1\"/>"
                           "<FIELD FIELD_D_TYPE=\"100\" WIDTH=\"1\" CS_TYPE=\"1\"/>", 0, true, "31 32 23", nullptr, true, -1, C_untouched, -1, "5" },
        { "CRC-16 big-endian", "<FIELD FIELD_D_TYPE=\"30\" WIDTH=\"9\" DEFINED_V=\"123456789\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
                               "<FIELD FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"2\"/>", 0, true,
          "31 32 33 34 35 36 37 38 39 bb 3d", nullptr, true, -1, C_untouched, -1, "5" },
        { "CRC-16 little-endian", "<FIELD FIELD_D_TYPE=\"30\" WIDTH=\"9\" DEFINED_V=\"123456789\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
                                  "<FIELD FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"2\" BYTE_ORDER_LE=\"TRUE\"/>", 0, true,
          "31 32 33 34 35 36 37 38 39 3d bb", nullptr, true, -1, C_untouched, -1, "5" },
        { "wrong checksum", "<FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\" IS_VALUE=\"TRUE\" CS_REQ=\"TRUE\"/>"
                            "<FIELD FIELD_D_TYPE=\"100\" WIDTH=\"1\"/>", 3, true, "03 03", "03 04", false, -1, C_untouched, -1, "5" },
        { "short reply without checksum", "<FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\"/><FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>"
                                          "<FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>", 0, true, nullptr, "01 02", true, 1, 2, -1, "5" },
        { "terminator left for the next field", "<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"2C\"/><FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>",
          0, true, nullptr, "41 42 2c", true, 1, 0x2C, 0, "AB" },
        { "terminator consumed", "<FIELD FIELD_D_TYPE=\"30\" TERM_BYTE=\"2C\" READ_TERM=\"TRUE\"/><FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>",
          0, true, nullptr, "41 42 2c 09", true, 1, 9, -1, "5" },
        { "validated constant matches", "<FIELD FIELD_D_TYPE=\"12\" WIDTH=\"4\" DEFINED_V=\"1\" VALIDATE=\"TRUE\"/>", 0, true,
          "00 00 00 01", nullptr, true, 0, 1, -1, "5" },
        { "validated constant differs", "<FIELD FIELD_D_TYPE=\"12\" WIDTH=\"4\" DEFINED_V=\"1\" VALIDATE=\"TRUE\"/>", 0, true,
          nullptr, "01 00 00 00", false, -1, C_untouched, -1, "5" },
        { "format of a double", "<FIELD FIELD_D_TYPE=\"34\" WIDTH=\"1\" IS_VALUE=\"TRUE\" STR_FORMAT=\"V=%.2f\"/>", 5, true,
          "56 3d 35 2e 30 30", "35", true, 0, 5, -1, "5" },
        { "format of an integer", "<FIELD FIELD_D_TYPE=\"35\" WIDTH=\"1\" IS_VALUE=\"TRUE\" STR_FORMAT=\"%04d\"/>", 42, true,
          "30 30 34 32", nullptr, true, -1, C_untouched, -1, "5" },

        // Mended: a format that does not fit the number never reaches printf; the plain form is written.
        { "mended: unusable format", "<FIELD FIELD_D_TYPE=\"34\" WIDTH=\"1\" IS_VALUE=\"TRUE\" STR_FORMAT=\"%s%n\"/>", 5, true,
          "35", nullptr, true, 0, 5, -1, "5" },
        { "mended: integer format on a double", "<FIELD FIELD_D_TYPE=\"34\" WIDTH=\"1\" IS_VALUE=\"TRUE\" STR_FORMAT=\"%d\"/>", 5, true,
          "35", nullptr, true, 0, 5, -1, "5" },

        // Mended: the areas are never overrun.
        { "mended: message longer than the area", "<FIELD FIELD_D_TYPE=\"30\" WIDTH=\"1025\" IS_VALUE=\"TRUE\"/>", "A", true, "", nullptr, false, -1, C_untouched, -1, "5" },
        { "mended: values longer than the area", "<FIELD FIELD_D_TYPE=\"30\" IS_VALUE=\"TRUE\"/>", C_longText, false, "", "41", true, 0, "A", -1, "5" },
        // Mended: an attribute copy takes only the attribute's own bytes (the uint16 5, not the
        // uint8 7 stored behind it), so a field wider than the attribute builds 0.
        { "mended: attribute narrower than the field", "<FIELD FIELD_D_TYPE=\"17\" WIDTH=\"8\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"/>", 0, true,
          "00 00 00 00 00 00 00 00", nullptr, true, -1, C_untouched, -1, "5" },
        // Mended: fields without a defined layout build and match nothing.
        { "mended: binary without width", "<FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\" IS_VALUE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"0\"/>", 1, true,
          "", "01 02", false, -1, C_untouched, -1, "5" },
        { "mended: checksum without width", "<FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\" IS_VALUE=\"TRUE\"/><FIELD FIELD_D_TYPE=\"100\"/>", 1, true,
          "", "01 01", false, -1, C_untouched, -1, "5" },
        { "mended: quoted text of width 1", "<FIELD FIELD_D_TYPE=\"32\" WIDTH=\"1\" IS_VALUE=\"TRUE\"/>", "A", true,
          "", "22", false, -1, C_untouched, -1, "5" },
        // Mended: a fixed field past the received bytes fails.
        { "mended: number past the end", "<FIELD FIELD_D_TYPE=\"12\" WIDTH=\"4\"/>", 0, true, nullptr, "00 01", false, -1, C_untouched, -1, "5" },
        { "mended: fixed text past the end", "<FIELD FIELD_D_TYPE=\"30\" WIDTH=\"5\"/>", 0, true, nullptr, "41 42 43", false, -1, C_untouched, -1, "5" },
        // Mended: a description with a checksum matches only when the checksum was compared.
        { "mended: checksum not reached", "<FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\" CS_REQ=\"TRUE\"/><FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\" CS_REQ=\"TRUE\"/>"
                                          "<FIELD FIELD_D_TYPE=\"100\" WIDTH=\"1\"/>", 0, true, nullptr, "01 02", false, -1, C_untouched, -1, "5" },
        { "mended: checksum cut short", "<FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"2\"/>",
          0, true, nullptr, "01 c0", false, -1, C_untouched, -1, "5" },
        // Mended: received doubles beyond 32 bits clamp, NaN gives 0.
        { "mended: double above the integers", "<FIELD FIELD_D_TYPE=\"18\" WIDTH=\"8\"/>", 0, true, nullptr, "44 15 af 1d 78 b5 8c 40", true,
          0, std::numeric_limits<int>::max(), -1, "5" },
        { "mended: double below the integers", "<FIELD FIELD_D_TYPE=\"18\" WIDTH=\"8\"/>", 0, true, nullptr, "c4 15 af 1d 78 b5 8c 40", true,
          0, std::numeric_limits<int>::min(), -1, "5" },
        { "mended: double NaN", "<FIELD FIELD_D_TYPE=\"18\" WIDTH=\"8\"/>", 0, true, nullptr, "7f f8 00 00 00 00 00 00", true, 0, 0, -1, "5" },
        { "mended: text number above the integers", "<FIELD FIELD_D_TYPE=\"34\"/>", 0, true, nullptr, "31 65 33 30 30", true,
          0, std::numeric_limits<int>::max(), -1, "5" },
        { "mended: text NaN", "<FIELD FIELD_D_TYPE=\"34\"/>", 0, true, nullptr, "6e 61 6e", true, 0, 0, -1, "5" },
        // Mended: texts are UTF-8 with invalid bytes replaced.
        { "mended: invalid UTF-8", "<FIELD FIELD_D_TYPE=\"30\" WIDTH=\"3\"/>", 0, true, nullptr, "41 ff 42", true,
          0, String (CharPointer_UTF8 ("A\xef\xbf\xbd" "B")), 0, "A\xef\xbf\xbd" "B" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);

        String proxy;
        if (row.valueField >= 0 || row.keyField >= 0)
            proxy = "<PROCESS_PROXY KEY_FIELDS=\"" + String (row.keyField) + "\" VALUE_FIELD=\"" + String (row.valueField) + "\"/>";
        const auto description = xmessageDescription (row.fields, proxy);
        XGenericMessage message (description.get());

        MemoryBlock received;
        if (row.built != nullptr)
        {
            const auto address = xaddress();
            int counter = 7;
            XLogCapture log;
            EXPECT_EQ (message.XloadMessageParamID (address.get(), nullptr, row.value, var(), counter), row.loads);

            int length = -1;
            const unsigned char* bytes = message.XgenerateMessageBuffer (length);
            EXPECT_EQ (xhex (bytes, length), String (row.built));
            if (String (row.built).isEmpty())
            {
                EXPECT_EQ (bytes, nullptr);
                EXPECT_EQ (length, 0);
                EXPECT_EQ (log.XcountLinesContaining ("XGenericMessage::XgenerateMessageBuffer"), 1);
            }
            received = xbytes (row.built);
        }
        if (row.received != nullptr)
            received = xbytes (row.received);

        EXPECT_EQ (message.XinterpretMessageBuffer (static_cast<const unsigned char*> (received.getData()), (int) received.getSize()),
                   row.matches);

        if (row.matches && (row.valueField >= 0 || row.keyField >= 0))
        {
            auto target = xaddress();
            target->XreplaceKeyAttr (0, (unsigned short) 0);
            if (String (row.keyBack) != "5")
            {
                // A text key for rows that read a text into key 0.
                target = std::make_unique<XDSPGenericParameterID>();
                target->XaddKeyAttr (String());
            }
            var value = C_untouched;
            ASSERT_NE (description->XgetProxyParamDesc (0u), nullptr);
            EXPECT_TRUE (message.XreadMessageProxyParam (description->XgetProxyParamDesc (0u), target.get(), value));
            EXPECT_EQ (value, row.readBack) << value.toString();
            if (row.keyField >= 0)
                EXPECT_EQ (target->XgetKeyAttributes().XgetAttrText (0), String::fromUTF8 (row.keyBack));
        }
    }
}

TEST (XGenericMessage, CRCCheckedCommandCountsAndWidths)
{
    const auto description = xmessageDescription (C_crcCommandFields);
    XGenericMessage message (description.get());
    const auto address = xaddress();

    int counter = 7;
    ASSERT_TRUE (message.XloadMessageParamID (address.get(), nullptr, -20, var(), counter));
    EXPECT_EQ (counter, 8);

    int length = 0;
    const unsigned char* bytes = message.XgenerateMessageBuffer (length);
    EXPECT_EQ (xhex (bytes, length), C_crcCommandBytes);
    EXPECT_EQ (message.XgetFieldDataWidth(), Array<int> ({ 2, 2, 2, 1, 2, 4 }));

    // The built bytes stay for re-sending.
    int existing = 0;
    EXPECT_EQ (message.XgetExistingMessageBuffer (existing), bytes);
    EXPECT_EQ (existing, 13);

    // Read back, the terminator is not consumed: the field takes only the text.
    ASSERT_TRUE (message.XinterpretMessageBuffer (bytes, length));
    EXPECT_EQ (message.XgetFieldDataWidth(), Array<int> ({ 2, 2, 2, 1, 2, 3 }));
}

TEST (XGenericMessage, FailuresWithoutDescriptionOrAddress)
{
    XGenericMessage empty (nullptr);
    const auto address = xaddress();
    XGenericProxyParamDescription proxy;
    int counter = 0;
    int length = -1;
    var value;
    const unsigned char byte = 1;

    XLogCapture log;
    EXPECT_FALSE (empty.XloadMessageParamID (address.get(), nullptr, 1, var(), counter));
    EXPECT_EQ (empty.XgenerateMessageBuffer (length), nullptr);
    EXPECT_EQ (length, 0);
    EXPECT_FALSE (empty.XinterpretMessageBuffer (&byte, 1));
    EXPECT_FALSE (empty.XreadMessageProxyParam (&proxy, address.get(), value));
    EXPECT_TRUE (empty.XgetFieldDataWidth().isEmpty());

    const auto description = xmessageDescription (C_crcCommandFields);
    XGenericMessage message (description.get());
    EXPECT_FALSE (message.XloadMessageParamID (nullptr, nullptr, 1, var(), counter));
    EXPECT_FALSE (message.XreadMessageProxyParam (nullptr, address.get(), value));
    // No bytes match no message.
    EXPECT_FALSE (message.XinterpretMessageBuffer (nullptr, 0));
    EXPECT_FALSE (message.XinterpretMessageBuffer (&byte, 0));

    EXPECT_EQ (log.XcountErrorLines ("XGenericMessage::XloadMessageParamID: Null messsage description"), 2);
    EXPECT_EQ (log.XcountErrorLines ("XGenericMessage::XgenerateMessageBuffer: Null messsage description"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGenericMessage::XinterpretMessageBuffer: Null messsage description"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGenericMessage::XreadMessageProxyParam: Null messsage description"), 2);
}

// Mended: fields an interpretation does not reach keep no value from an earlier message.
TEST (XGenericMessage, UnreachedFieldsHaveNoValue)
{
    const auto description = xmessageDescription ("<FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\"/><FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>",
                                                  "<PROCESS_PROXY KEY_FIELDS=\"-1\" VALUE_FIELD=\"1\"/>");
    XGenericMessage message (description.get());
    const auto address = xaddress();

    const unsigned char full[] = { 1, 2 };
    ASSERT_TRUE (message.XinterpretMessageBuffer (full, 2));
    var value;
    ASSERT_TRUE (message.XreadMessageProxyParam (description->XgetProxyParamDesc (0u), address.get(), value));
    EXPECT_EQ (value, var (2));

    const unsigned char shorter[] = { 3 };
    ASSERT_TRUE (message.XinterpretMessageBuffer (shorter, 1));
    value = C_untouched;
    ASSERT_TRUE (message.XreadMessageProxyParam (description->XgetProxyParamDesc (0u), address.get(), value));
    EXPECT_EQ (value, C_untouched);
    EXPECT_EQ (message.XgetFieldDataWidth(), Array<int> ({ 1, 0 }));
}

// Proxy values, device attributes, the dynamic port, string tables' absence and hard-coded keys.
TEST (XGenericMessage, SourcesOfValuesAndKeys)
{
    const auto description = xmessageDescription (
        "<FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\" IS_PROXY=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"11\" WIDTH=\"2\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"0\"/>"
        "<FIELD FIELD_D_TYPE=\"11\" WIDTH=\"2\" IS_DYNAMIC_UDP_PORT=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\" IS_KEY=\"TRUE\" PARAM_NUM=\"5\"/>"
        "<FIELD FIELD_D_TYPE=\"10\" WIDTH=\"1\" IS_PROXY=\"TRUE\"/>",
        "<PROCESS_PROXY KEY_FIELDS=\"-1 0\" VALUE_FIELD=\"2\">"
        "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"11\" HARDCODED_VALUE=\"09 00\"/></PROCESS_PROXY>");
    XGenericMessage message (description.get());

    auto address = xaddress();
    address->XaddDeviceAttr ((unsigned short) 0x0102);
    var first (17), second (18);
    Array<var*> proxies { &first, nullptr };
    int counter = 0;
    ASSERT_TRUE (message.XloadMessageParamID (address.get(), &proxies, 0, 5000, counter));

    int length = 0;
    const unsigned char* bytes = message.XgenerateMessageBuffer (length);
    // A missing key attribute gives no value (built 0); a null proxy entry leaves the field empty.
    EXPECT_EQ (xhex (bytes, length), "11 01 02 13 88 00 00");

    proxies.set (1, &second);
    ASSERT_TRUE (message.XloadMessageParamID (address.get(), &proxies, 0, 5000, counter));
    bytes = message.XgenerateMessageBuffer (length);
    EXPECT_EQ (xhex (bytes, length), "11 01 02 13 88 00 12");

    ASSERT_TRUE (message.XinterpretMessageBuffer (bytes, length));
    auto target = std::make_unique<XDSPGenericParameterID>();
    target->XaddKeyAttr ((unsigned short) 0);
    target->XaddKeyAttr ((unsigned char) 0);
    var value;
    ASSERT_TRUE (message.XreadMessageProxyParam (description->XgetProxyParamDesc (0u), target.get(), value));
    EXPECT_EQ (value, var (5000));
    unsigned short key0 = 0;
    unsigned char key1 = 0;
    ASSERT_TRUE (target->XreadKeyAttr (0, key0));
    ASSERT_TRUE (target->XreadKeyAttr (1, key1));
    EXPECT_EQ (key0, 9);        // the hard-coded entry's bytes in host order
    EXPECT_EQ (key1, 0x11);     // field 0
}

TEST (XGenericMessage, ReplaceDeviceAttributeByFieldType)
{
    XDSPGenericParameterID address;
    address.XaddDeviceAttr (0);
    address.XaddDeviceAttr (String ("old"));

    const int number = 77;
    XGenericMessage::XreplaceParamIDDeviceAttribute (&address, KorvelGenericFieldInt32, 0,
                                                     reinterpret_cast<const unsigned char*> (&number), sizeof (number));
    const unsigned char text[] = { 'n', 'e', 'w' };
    XGenericMessage::XreplaceParamIDDeviceAttribute (&address, KorvelGenericFieldASCII, 1, text, 3);
    // Another type than the attribute's changes nothing.
    XGenericMessage::XreplaceParamIDDeviceAttribute (&address, KorvelGenericFieldUInt8, 0, text, 1);

    int read = 0;
    String readText;
    ASSERT_TRUE (address.XreadDeviceAttr (0, read));
    ASSERT_TRUE (address.XreadDeviceAttr (1, readText));
    EXPECT_EQ (read, 77);
    EXPECT_EQ (readText, "new");
}

} // namespace korvelgenericmessagetest
