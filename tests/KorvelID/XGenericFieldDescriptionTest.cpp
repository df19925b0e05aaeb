/*
 * Drives one field description through its two ways in, an XML element and the builder's setters,
 * and compares what comes out: the written element, the constant's bytes and the derived getters.
 * Most tests are tables of cases with a fresh field for each row, so no state passes between rows.
 * The helpers below link the two ways: one reads an element into a field, one writes a field to
 * text, one shows the constant as hex and one builds a field from a type and a constant. Type
 * numbers are written as they stand in FIELD_D_TYPE. The data type comes first in each path, since
 * it decides how a constant, a width or a string format is taken.
 */
#include "KorvelJuceHeader.h"
#include "KorvelID/XGenericFieldDescription.h"
#include "KorvelID/XGenericProxyParamDescription.h"
#include "KorvelUtility/XUtility.h"
#include "XGenericParameterTestSupport.h"
#include "XLogCapture.h"

#include <gtest/gtest.h>

namespace
{
    using korvelgenerictest::parse;
    using korvelgenerictest::writeText;

    // The lambda hands the result of XupdateXML back to writeText, so the text compared in the
    // tests is what the field itself puts on a file stream.
    String xwriteField (const XGenericFieldDescription& field)
    {
        return writeText ([&] (FileOutputStream& stream) { return field.XupdateXML (&stream); });
    }

    // Returns void because ASSERT_NE needs a void function. A failed assertion leaves just this
    // helper: the calling test goes on with the field as it was.
    void xreadField (XGenericFieldDescription& field, const String& text)
    {
        const auto element = parse (text);
        ASSERT_NE (element, nullptr);
        EXPECT_TRUE (field.XloadXML (element.get()));
    }

    // Gives the stored bytes as lower-case hex pairs with blanks between, such as "0a ff 01". A
    // field without a constant gives an empty text, which the tables use to mean "no constant".
    String xconstantBytes (const XGenericFieldDescription& field)
    {
        return XUtility::XformatHexStringData (static_cast<const unsigned char*> (field.XgetValueData().getData()),
                                               field.XgetValueDataLength());
    }

    // A field of the data type holding the constant text, made as the builder makes it.
    std::unique_ptr<XGenericFieldDescription> xfieldOfType (int type, const String& constant = {})
    {
        // The type has to be set before the constant, because XsetupDataValue converts the text by
        // the type the field has at that moment. An empty constant skips the call and leaves the
        // field without one.
        auto field = std::make_unique<XGenericFieldDescription>();
        field->XsetFieldDataType ((KorvelGenericFieldDataType) type);
        if (constant.isNotEmpty())
            field->XsetupDataValue (constant);
        return field;
    }
}

TEST (XGenericFieldDescription, ElementsReadAndWriteBack)
{
    // The written text starts with a line break and closes with a full end tag, even when the
    // element read was self-closing. In the row with ID 263 the value is 0x107, so its low 8 bits
    // leave 7.
    struct Case { const char* read; const char* written; };
    const Case cases[] = {
        // Only ID and type: variable width, no source, no constant, nothing else written.
        { "<FIELD ID=\"3\" FIELD_D_TYPE=\"10\"/>", "\n<FIELD ID=\"3\" FIELD_D_TYPE=\"10\"></FIELD>" },
        // WIDTH 0 is not fixed and stays 0; a variable text writes its terminator byte.
        { "<FIELD ID=\"1\" WIDTH=\"0\" FIELD_D_TYPE=\"30\"/>", "\n<FIELD ID=\"1\" WIDTH=\"0\" TERM_BYTE=\"00\" FIELD_D_TYPE=\"30\"></FIELD>" },
        // Flags are set only by the exact text "TRUE".
        { "<FIELD ID=\"2\" IS_KEY=\"true\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"16\" WIDTH=\"4\"/>",
          "\n<FIELD ID=\"2\" IS_VALUE=\"TRUE\" WIDTH=\"4\" FIELD_D_TYPE=\"16\"></FIELD>" },
        // Terminators belong to variable texts only: a uint8 loses them.
        { "<FIELD ID=\"4\" FIELD_D_TYPE=\"10\" WIDTH=\"1\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0d\"/>",
          "\n<FIELD ID=\"4\" WIDTH=\"1\" FIELD_D_TYPE=\"10\"></FIELD>" },
        // Every attribute, in the writer's order; the ID is kept in 8 bits, TERM_BYTE as hex.
        { "<FIELD DEFINED_V=\"1.5\" STRING_LOOKUP_TABLE=\"4\" VALIDATE=\"TRUE\" VALUE_NUM_DEC=\"2\" CS_REQ=\"TRUE\""
          " FIELD_D_TYPE=\"34\" STR_FORMAT=\"%5.2f &amp;\" TERM_BYTE=\"0x0D\" WRITE_TERM=\"TRUE\" BYTE_ORDER_LE=\"TRUE\""
          " PARAM_NUM=\"2\" IS_KEY=\"TRUE\" ID=\"263\"/>",
          "\n<FIELD ID=\"7\" IS_KEY=\"TRUE\" PARAM_NUM=\"2\" BYTE_ORDER_LE=\"TRUE\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0d\""
          " STR_FORMAT=\"%5.2f &amp;\" FIELD_D_TYPE=\"34\" CS_REQ=\"TRUE\" VALUE_NUM_DEC=\"2\" VALIDATE=\"TRUE\""
          " STRING_LOOKUP_TABLE=\"4\" DEFINED_V=\"1.5\"></FIELD>" },
        { "<FIELD ID=\"5\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"1\" READ_TERM=\"TRUE\" TERM_BYTE=\"3b\" FIELD_D_TYPE=\"32\"/>",
          "\n<FIELD ID=\"5\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"1\" READ_TERM=\"TRUE\" TERM_BYTE=\"3b\" FIELD_D_TYPE=\"32\"></FIELD>" },
        // PARAM_NUM only for key sources; CS_TYPE only for checksums.
        { "<FIELD ID=\"6\" IS_VALUE=\"TRUE\" PARAM_NUM=\"3\" CS_TYPE=\"2\" FIELD_D_TYPE=\"11\" WIDTH=\"2\"/>",
          "\n<FIELD ID=\"6\" IS_VALUE=\"TRUE\" WIDTH=\"2\" FIELD_D_TYPE=\"11\"></FIELD>" },
        { "<FIELD ID=\"8\" WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"/>",
          "\n<FIELD ID=\"8\" WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\"></FIELD>" },
        { "<FIELD ID=\"9\" IS_DYNAMIC_UDP_PORT=\"TRUE\" IS_SEQUENCE_NUMBER=\"TRUE\" FIELD_D_TYPE=\"12\" WIDTH=\"4\"/>",
          "\n<FIELD ID=\"9\" IS_DYNAMIC_UDP_PORT=\"TRUE\" IS_SEQUENCE_NUMBER=\"TRUE\" WIDTH=\"4\" FIELD_D_TYPE=\"12\"></FIELD>" },
        // A binary constant keeps its text; a text constant is escaped.
        { "<FIELD ID=\"10\" WIDTH=\"3\" FIELD_D_TYPE=\"0\" DEFINED_V=\"0a ff 1\"/>",
          "\n<FIELD ID=\"10\" WIDTH=\"3\" FIELD_D_TYPE=\"0\" DEFINED_V=\"0a ff 1\"></FIELD>" },
        { "<FIELD ID=\"11\" FIELD_D_TYPE=\"30\" WIDTH=\"8\" DEFINED_V=\"a&lt;&quot;b\"/>",
          "\n<FIELD ID=\"11\" WIDTH=\"8\" FIELD_D_TYPE=\"30\" DEFINED_V=\"a&lt;&quot;b\"></FIELD>" },
        // A constant that gives no bytes for its type is no constant.
        { "<FIELD ID=\"12\" FIELD_D_TYPE=\"41\" DEFINED_V=\"7\"/>", "\n<FIELD ID=\"12\" FIELD_D_TYPE=\"41\"></FIELD>" },
        // A proxy field writes its FIELD_PROXY; a field that is no proxy neither reads nor writes one.
        { "<FIELD ID=\"1\" IS_PROXY=\"TRUE\" WIDTH=\"4\" FIELD_D_TYPE=\"16\"><FIELD_PROXY A=\"1\">"
          "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"abc\" VALUE_WIDTH=\"3\"/>"
          "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"2\" FIELD_D_TYPE=\"16\" HARDCODED_VALUE=\"00 00 01 f4\"/>"
          "</FIELD_PROXY><FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"1\"/></FIELD_PROXY></FIELD>",
          "\n<FIELD ID=\"1\" IS_PROXY=\"TRUE\" WIDTH=\"4\" FIELD_D_TYPE=\"16\">\n<FIELD_PROXY>"
          "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"abc\" VALUE_WIDTH=\"3\"></HARDCODE_PARAM_ID>"
          "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"2\" FIELD_D_TYPE=\"16\" HARDCODED_VALUE=\"00 00 01 f4\" VALUE_WIDTH=\"4\"></HARDCODE_PARAM_ID>"
          "\n</FIELD_PROXY></FIELD>" },
        { "<FIELD ID=\"1\" WIDTH=\"4\" FIELD_D_TYPE=\"16\"><FIELD_PROXY>"
          "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"05\"/></FIELD_PROXY></FIELD>",
          "\n<FIELD ID=\"1\" WIDTH=\"4\" FIELD_D_TYPE=\"16\"></FIELD>" },
    };

    for (const auto& c : cases)
    {
        XGenericFieldDescription field;
        xreadField (field, c.read);
        const String written = xwriteField (field);
        EXPECT_EQ (written, String (c.written)) << c.read;

        // What is written reads back to the same element.
        XGenericFieldDescription again;
        // The second pass reads the writer's own output, not the table's text. Attributes dropped
        // or normalised in the first pass must then stay as they are, so that repeated loading and
        // saving does not alter a file any further.
        xreadField (again, written);
        EXPECT_EQ (xwriteField (again), written) << c.read;
    }
}

TEST (XGenericFieldDescription, ReadingSetsTheDerivedMembers)
{
    XGenericFieldDescription bare;
    // Without WIDTH, PARAM_NUM or STRING_LOOKUP_TABLE the getters give -1, which stands for "not
    // given". A width of 0 in the file is a different state and is written back as 0.
    xreadField (bare, "<FIELD ID=\"3\" FIELD_D_TYPE=\"10\"/>");
    EXPECT_EQ (bare.XgetFieldWidth(), -1);
    EXPECT_FALSE (bare.XisFixedWidth());
    EXPECT_EQ (bare.XgetParameterNumber(), -1);
    EXPECT_FALSE (bare.XisHardCoded());
    EXPECT_EQ (bare.XgetStringLookupTableID(), -1);

    // An element with no attributes still loads successfully: the type is then the unset one and
    // the ID is 0, so ID 0 does not tell a given ID from an absent one.
    XGenericFieldDescription absent;
    xreadField (absent, "<FIELD/>");
    EXPECT_EQ (absent.XgetDataType(), KorvelGenericFieldUnset);
    EXPECT_EQ (absent.XgetFieldID(), 0);

    XGenericFieldDescription binary;
    xreadField (binary, "<FIELD WIDTH=\"3\" FIELD_D_TYPE=\"0\" DEFINED_V=\"0a ff 1\" TERM_BYTE=\"0x0d\"/>");
    EXPECT_TRUE (binary.XisHardCoded());
    EXPECT_TRUE (binary.XisFixedWidth());
    // The last group "1" is a single digit and becomes the byte 01, while the value string keeps
    // the text as it was given. The bytes serve the message, the string serves the editor and the
    // file.
    EXPECT_EQ (xconstantBytes (binary), "0a ff 01");
    EXPECT_EQ (binary.XgetValueString(), "0a ff 1");
    EXPECT_EQ (binary.XgetTermByte(), 0x0D);

    // A parameter number is kept in 8 bits, with its sign.
    XGenericFieldDescription key;
    xreadField (key, "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"255\" FIELD_D_TYPE=\"10\"/>");
    // 255 is 0xFF, which as a signed 8-bit number is -1, the same value as "not given". Reading
    // narrows the number silently, whereas XsetParameterNumber refuses 255 and keeps the earlier
    // one.
    EXPECT_EQ (key.XgetParameterNumber(), -1);
}

TEST (XGenericFieldDescription, ConstantsBecomeNativeBytes)
{
    struct Case { int type; const char* text; const char* bytes; };
    const uint16 probe = 1;
    // The first byte of a 16-bit 1 is 1 on a little-endian host and 0 on a big-endian one. The
    // assertion stops the test there, as the multi-byte rows would otherwise fail for a reason
    // that has nothing to do with the field.
    const bool little = *reinterpret_cast<const uint8*> (&probe) == 1;
    ASSERT_TRUE (little) << "the expected bytes below are those of a little-endian host";

    // Integers are cut to the size of the type: 300 is 0x12C, so the one-byte type 10 keeps 2c,
    // and the hex group "1ff" keeps ff. Wider values come low byte first: 1000 is 0x3E8 and gives
    // e8 03 00 00. Words for the two-state types become a 32-bit 1 or 0, each type knowing its own
    // word, so "yes" is 0 for type 20 and "Yes" is 1 for type 21.
    const Case cases[] = {
        { 0, "0a ff 1", "0a ff 01" },
        { 0, "0x12 1ff", "12 ff" },
        { 10, "300", "2c" },
        { 11, "65535", "ff ff" },
        { 11, "-1", "ff ff" },
        { 12, "4294967295", "ff ff ff ff" },
        { 13, "18446744073709551615", "ff ff ff ff ff ff ff ff" },
        { 16, "-2", "fe ff ff ff" },
        { 17, "-9223372036854775808", "00 00 00 00 00 00 00 80" },
        { 18, "1.5", "00 00 00 00 00 00 f8 3f" },
        { 19, "1.5", "00 00 c0 3f" },
        { 19, "1e300", "00 00 80 7f" },            // beyond a float: infinity
        { 20, "true", "01 00 00 00" },
        { 20, "yes", "00 00 00 00" },
        { 21, "Yes", "01 00 00 00" },
        { 22, "ON", "01 00 00 00" },
        { 30, "Zoné", "5a 6f 6e c3 a9" },
        { 31, "ab", "61 62" },
        { 33, "165", "a5" },
        { 34, "-0.5", "00 00 00 00 00 00 e0 bf" },
        { 35, "1000", "e8 03 00 00" },
        { 40, "1000", "" },
        { 41, "7", "" },
        { 100, "7", "" },
        { 1000, "7", "" },
    };

    for (const auto& c : cases)
    {
        XGenericFieldDescription field;
        // The type comes from an element without WIDTH, not from XsetFieldDataType, which would
        // set a width as well. The bytes expected here therefore follow from the type and the
        // text.
        xreadField (field, "<FIELD FIELD_D_TYPE=\"" + String (c.type) + "\"/>");
        // fromUTF8 is needed for the row with an accented letter: JUCE's plain char pointer
        // constructor is meant for ASCII. The letter takes two bytes in UTF-8, c3 a9, so four
        // characters give five bytes.
        field.XsetupDataValue (String::fromUTF8 (c.text));
        EXPECT_EQ (xconstantBytes (field), String (c.bytes)) << c.type << " " << c.text;
        EXPECT_EQ (field.XisHardCoded(), String (c.bytes).isNotEmpty()) << c.type << " " << c.text;
        // The text is kept as typed, not rewritten from the bytes: "300" stays "300" although its
        // byte is 2c. When the conversion gives no bytes, the text is dropped with them, so text
        // and bytes are present or absent together.
        EXPECT_EQ (field.XgetValueString(), String (c.bytes).isNotEmpty() ? String::fromUTF8 (c.text) : String()) << c.type;
    }

    // An empty text clears the constant.
    auto field = xfieldOfType (0, "0a");
    // Clearing must take the flag, the length and the text together; one left behind would make
    // the field look constant in one getter and empty in another.
    field->XsetupDataValue ({});
    EXPECT_FALSE (field->XisHardCoded());
    EXPECT_EQ (field->XgetValueDataLength(), 0u);
    EXPECT_TRUE (field->XgetValueString().isEmpty());
}

TEST (XGenericFieldDescription, ValidationTextsByDataType)
{
    // Validation is stricter than the conversion done by XsetupDataValue, which does not refuse
    // such texts. "0x0A" fails here for type 0 though the conversion takes a 0x prefix, 256 fails
    // for type 10 though the conversion would keep its low byte, and "1e5" fails for type 34 as
    // the exponent letter is not accepted. Code that takes text from a user has to call
    // XvalidateDataValue first.
    struct Case { int type; const char* text; const char* message; };  // message null: valid
    const char* const nonDecimal = "Value contain non-decimal characters.";
    const Case cases[] = {
        { 0, "0A 1b", nullptr },
        { 0, "0x0A", "Value contains non hex data. Proper format should be space separated Hex value \"FF FF FF\"" },
        { 0, "", "Value contains non hex data. Proper format should be space separated Hex value \"FF FF FF\"" },
        { 10, "255", nullptr },
        { 10, "256", "Value cannot be greater than 255." },
        { 10, "-1", "Value cannot be less than 0." },
        { 33, "256", "Value cannot be greater than 255." },
        { 11, "65535", nullptr },
        { 11, "65536", "Value cannot be greater than 65536." },
        { 11, "-1", "Value cannot be less than 0." },
        { 11, "12a", nonDecimal },
        { 11, "5-", nonDecimal },
        { 11, "", nonDecimal },
        { 11, "-", nullptr },                       // a lone minus reads as 0
        { 12, "4294967295", nullptr },
        { 12, "4294967296", "Value cannot be greater than 4294967296." },
        { 13, "99999999999999999999", nullptr },
        { 17, "-99999999999999999999", nullptr },
        { 17, "1.5", nonDecimal },
        { 14, "127", nullptr },
        { 14, "128", "Value cannot be greater than 127." },
        { 14, "-129", "Value cannot be less than -128." },
        { 15, "32767", nullptr },
        { 15, "32768", "Value cannot be greater than 32768." },
        { 15, "-32769", "Value cannot be less than -32768." },
        { 16, "-2147483648", nullptr },
        { 16, "2147483648", "Value cannot be greater than 2147483648." },
        { 35, "-2147483649", "Value cannot be less than -2147483648." },
        { 18, "-1.5", nullptr },
        { 19, "1.2.3", "Value contain non-double value characters." },
        { 34, "1e5", "Value contain non-double value characters." },
        { 20, "false", nullptr },
        { 20, "yes", "Value can only be \"True\" or \"False\"." },
        { 21, "NO", nullptr },
        { 21, "on", "Value can only be \"Yes\" or \"No\"." },
        { 22, "Off", nullptr },
        { 22, "1", "Value can only be \"On\" or \"Off\"." },
        { 30, "x", nullptr },
        { 31, "", "Value cannot be empty string." },
        { 32, "", "Value cannot be empty string." },
        { 40, "1", "Unknown data type." },
        { 41, "1", "Unknown data type." },
        { 100, "1", "Unknown data type." },
        { 1000, "1", "Unknown data type." },
        { 5, "1", "Unknown data type." },
    };

    for (const auto& c : cases)
    {
        XGenericFieldDescription field;
        xreadField (field, "<FIELD FIELD_D_TYPE=\"" + String (c.type) + "\"/>");
        // The marker text shows that a valid value leaves the caller's message alone. A caller
        // must therefore go by the returned bool and not by whether the message is empty.
        String message ("untouched");
        const bool valid = field.XvalidateDataValue (c.text, message);
        EXPECT_EQ (valid, c.message == nullptr) << c.type << " '" << c.text << "'";
        EXPECT_EQ (message, String (c.message != nullptr ? c.message : "untouched")) << c.type << " '" << c.text << "'";
    }
}

TEST (XGenericFieldDescription, DataTypeChangesSetWidthAndKeepOrReplaceTheConstant)
{
    // A change of type checks the old text against the new type and then builds the bytes anew.
    // "7" is valid for type 11 and grows from 07 to 07 00. For type 20 it is neither True nor
    // False, so "0" replaces it and gives four zero bytes. Where even "0" gives no bytes, as for
    // types 40, 41 and 1000, the field ends up with no constant.
    struct Case { int from; const char* constant; int to; bool fixed; int width; const char* bytes; const char* text; };
    const Case cases[] = {
        { 30, "abc", 10, true, 1, "00", "0" },         // no longer valid: "0"
        { 30, "abc", 41, true, 1, "", "" },            // "0" gives no bytes for type 41
        { 10, "7", 11, true, 2, "07 00", "7" },        // still valid: rebuilt
        { 10, "7", 20, false, -1, "00 00 00 00", "0" },
        { 0, "0a 0b", 18, true, 8, "00 00 00 00 00 00 00 00", "0" },
        { 10, "7", 1000, true, 1, "", "" },
        { 10, "7", 40, true, 4, "", "" },
    };

    for (const auto& c : cases)
    {
        auto field = xfieldOfType (c.from, c.constant);
        field->XsetFieldDataType ((KorvelGenericFieldDataType) c.to);
        EXPECT_EQ (field->XisFixedWidth(), c.fixed) << c.from << "->" << c.to;
        // -1 goes with a type that is not fixed, here type 20, even though its constant holds four
        // bytes. The width describes the place in the message, not the size of the stored
        // constant.
        EXPECT_EQ (field->XgetFieldWidth(), c.width) << c.from << "->" << c.to;
        EXPECT_EQ (xconstantBytes (*field), String (c.bytes)) << c.from << "->" << c.to;
        EXPECT_EQ (field->XgetValueString(), String (c.text)) << c.from << "->" << c.to;
        EXPECT_EQ (field->XisHardCoded(), String (c.bytes).isNotEmpty()) << c.from << "->" << c.to;
    }

    // A checksum takes its width from the checksum type and drops sources and constant.
    auto checksum = xfieldOfType (10, "5");
    checksum->XsetFieldNeedValidate (true);
    // The checksum type is chosen while the field is still type 10. It is remembered and takes
    // effect when the data type changes: CRC16 then gives a width of 2 bytes.
    checksum->XsetCheckSumType (KorvelGenericCheckSumCRC16);
    checksum->XsetFieldDataType (KorvelGenericFieldCheckSum);
    EXPECT_EQ (checksum->XgetFieldWidth(), 2);
    EXPECT_FALSE (checksum->XisHardCoded());
    EXPECT_FALSE (checksum->XneedValidate());
    // Once the field is a checksum, the width follows the checksum type at once, from 2 bytes for
    // CRC16 to 1 for XOR. The cast value 9 after it leaves the width at 1.
    checksum->XsetCheckSumType (KorvelGenericCheckSumXOR);
    EXPECT_EQ (checksum->XgetFieldWidth(), 1);
    checksum->XsetCheckSumType ((KorvelGenericFieldCheckSumType) 9);
    EXPECT_EQ (checksum->XgetFieldWidth(), 1);

    // A hard-coded source turns a checksum into one byte of binary data holding 0.
    checksum->XsetFieldSourceAsHardcodeValue();
    // A checksum is calculated and so cannot hold a constant. Asking for a hard-coded source
    // therefore has to change the data type as well, and the new "0" keeps the field hard-coded
    // from the start, since without bytes XisHardCoded would be false.
    EXPECT_EQ (checksum->XgetDataType(), KorvelGenericFieldBinary);
    EXPECT_EQ (checksum->XgetFieldWidth(), 1);
    EXPECT_EQ (checksum->XgetValueString(), "0");
    EXPECT_EQ (xconstantBytes (*checksum), "00");
    EXPECT_TRUE (checksum->XisHardCoded());
}

TEST (XGenericFieldDescription, SourceSettersClearTheOthers)
{
    using Setter = void (XGenericFieldDescription::*)();
    // The flags are the letters the lambda below gives after the setter ran. typeAfterCheckSum is
    // the data type a checksum field ends with: the first six setters move it to 1000, the last
    // three leave it at 100. Both incoming setters raise the sequence number flag, and
    // XsetFieldSourceAsIncomingValidate is the one row that keeps the constant, because that is
    // what the incoming bytes are compared with.
    struct Case { Setter setter; const char* flags; int typeAfterCheckSum; bool keepsConstant; };
    const Case cases[] = {
        { &XGenericFieldDescription::XsetFieldSourceAsUIKey, "K", 1000, false },
        { &XGenericFieldDescription::XsetFieldSourceAsDeviceKey, "D", 1000, false },
        { &XGenericFieldDescription::XsetFieldSourceAsDSPValue, "V", 1000, false },
        { &XGenericFieldDescription::XsetFieldSourceAsProxy, "P", 1000, false },
        { &XGenericFieldDescription::XsetFieldSourceAsDynamicUDPPort, "U", 1000, false },
        { &XGenericFieldDescription::XsetFieldSourceAsSequenceNumber, "S", 1000, false },
        { &XGenericFieldDescription::XsetFieldSourceAsIncomingUnspecified, "S", 100, false },
        { &XGenericFieldDescription::XsetFieldSourceAsIncomingValidate, "HSv", 100, true },
        { &XGenericFieldDescription::XsetFieldSourceAsCheckSum, "", 100, false },
    };

    // Letters are added in a fixed order, so an expected text has to follow it: "HSv", not "SHv".
    // A flag that a setter fails to clear shows up as an extra letter.
    const auto flags = [] (const XGenericFieldDescription& f)
    {
        String text;
        if (f.XisKey()) text << "K";
        if (f.XisDeviceKey()) text << "D";
        if (f.XisValue()) text << "V";
        if (f.XisHardCoded()) text << "H";
        if (f.XisProxyField()) text << "P";
        if (f.XisDynamicUDPPort()) text << "U";
        if (f.XisSequenceNumber()) text << "S";
        if (f.XneedValidate()) text << "v";
        return text;
    };

    for (const auto& c : cases)
    {
        // From a validated constant on a key field.
        auto field = xfieldOfType (10, "9");
        field->XsetFieldSourceAsUIKey();
        // Choosing the UI key source has just cleared the constant that xfieldOfType set, so it is
        // set again. The field then holds a key flag, a constant and a validate flag at once,
        // which gives each setter something to clear.
        field->XsetupDataValue ("9");
        field->XsetFieldNeedValidate (true);
        (field.get()->*c.setter)();
        EXPECT_EQ (flags (*field), String (c.flags)) << c.flags;
        EXPECT_EQ (field->XgetValueDataLength() > 0, c.keepsConstant) << c.flags;

        // From a checksum field.
        auto checksum = xfieldOfType (100);
        (checksum.get()->*c.setter)();
        EXPECT_EQ ((int) checksum->XgetDataType(), c.typeAfterCheckSum) << c.flags;
    }

    auto checksumSource = xfieldOfType (10, "3");
    // The table tried this setter on a field that was a checksum already. Here it starts from type
    // 10 with a constant, and has to change the type and drop the bytes.
    checksumSource->XsetFieldSourceAsCheckSum();
    EXPECT_EQ (checksumSource->XgetDataType(), KorvelGenericFieldCheckSum);
    EXPECT_EQ (checksumSource->XgetValueDataLength(), 0u);

    // The parameter number belongs to key sources only.
    auto value = xfieldOfType (10);
    value->XsetFieldSourceAsDSPValue();
    // The same call is made twice with different sources. With the DSP value source the 2 is
    // refused and the getter gives -1; with the device key source it is stored. The source must be
    // chosen before the number.
    value->XsetParameterNumber (2);
    EXPECT_EQ (value->XgetParameterNumber(), -1);
    value->XsetFieldSourceAsDeviceKey();
    value->XsetParameterNumber (2);
    EXPECT_EQ (value->XgetParameterNumber(), 2);
}

TEST (XGenericFieldDescription, LengthTerminatorAndSizeSetters)
{
    auto field = xfieldOfType (30, "abcd");
    // With the fixed flag off the given length 8 is ignored and the width becomes -1. With the
    // flag on, the same 8 is taken.
    field->XsetFieldLength (false, 8);
    EXPECT_FALSE (field->XisFixedWidth());
    EXPECT_EQ (field->XgetFieldWidth(), -1);
    field->XsetFieldLength (true, 8);
    EXPECT_EQ (field->XgetFieldWidth(), 8);
    // The width is now taken from the constant: "abcd" has 4 bytes, so 8 becomes 4 and the field
    // is fixed.
    field->XsetDataSizeToFieldWidth();
    EXPECT_TRUE (field->XisFixedWidth());
    EXPECT_EQ (field->XgetFieldWidth(), 4);

    // Reading the terminator clears writing it; the two are never both set.
    field->XsetFieldTermByte (0x0D, true, true);
    EXPECT_TRUE (field->XisReadTerm());
    EXPECT_FALSE (field->XisWriteTerm());
    // Asking to write without reading turns the pair round again, and the terminator byte is
    // replaced in the same call.
    field->XsetFieldTermByte (0x0A, false, true);
    EXPECT_FALSE (field->XisReadTerm());
    EXPECT_TRUE (field->XisWriteTerm());
    EXPECT_EQ (field->XgetTermByte(), 0x0A);

    field->XclearDataValue();
    EXPECT_FALSE (field->XisHardCoded());
    EXPECT_TRUE (field->XgetValueString().isEmpty());
}

TEST (XGenericFieldDescription, CopiesAreWholeAndHaveNoStringTable)
{
    XGenericFieldDescription source;
    xreadField (source, "<FIELD ID=\"4\" IS_PROXY=\"TRUE\" WIDTH=\"2\" BYTE_ORDER_LE=\"TRUE\" STR_FORMAT=\"%d\" FIELD_D_TYPE=\"35\""
                        " CS_REQ=\"TRUE\" VALUE_NUM_DEC=\"1\" STRING_LOOKUP_TABLE=\"3\" DEFINED_V=\"12\">"
                        "<FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"2a\"/></FIELD_PROXY></FIELD>");

    char storage[2] = {};
    // The pointer is just an address that is not null and can be recognised again. Nothing may
    // follow it, so this test must not call code that looks into the table.
    auto* table = reinterpret_cast<XGenericStringToValueTable*> (&storage[0]);  // compared, never used
    HashMap<int, XGenericStringToValueTable*> tables;
    tables.set (3, table);
    // The file holds just the table's ID, here 3. The pointer is looked up in the map by this
    // separate call, which has to follow the reading and be made again when the tables change.
    source.XupdateStringLookupTableReference (tables);
    EXPECT_EQ (source.XgetStringLookupTable(), table);

    // The target drops what it held: its own proxy entries and constant.
    XGenericFieldDescription target;
    xreadField (target, "<FIELD IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"0\" WIDTH=\"1\" DEFINED_V=\"ff\"><FIELD_PROXY>"
                        "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"1\"/></FIELD_PROXY></FIELD>");
    // The object called is the source and the argument is the target. A null target, in the next
    // call, is accepted and does nothing.
    source.XcloneObject (&target);
    source.XcloneObject (nullptr);
    EXPECT_EQ (xwriteField (target), xwriteField (source));
    EXPECT_EQ (xconstantBytes (target), xconstantBytes (source));
    // The written elements are equal, so the table ID 3 was copied, but the pointer was not. A
    // copy needs its own XupdateStringLookupTableReference call before it can use the table.
    EXPECT_EQ (target.XgetStringLookupTable(), nullptr);
    ASSERT_NE (target.XgetProxyFieldDescription(), nullptr);
    // The copy has a proxy description of its own, so an edit to one field's entries does not
    // reach the other. The assertion before it guards the pointer used on the next line.
    EXPECT_NE (target.XgetProxyFieldDescription(), source.XgetProxyFieldDescription());
    // Source and target each held one entry. A count of 1 shows that the old entry was replaced,
    // where adding to it would have given 2.
    EXPECT_EQ (target.XgetProxyFieldDescription()->XgetEntries().size(), 1u);
    EXPECT_EQ (target.XgetUsableStringFormat(), "%d");

    // Negative and unknown IDs resolve to none.
    tables.clear();
    // An ID that the map does not hold sets the pointer back to null. Without this reset the field
    // would go on pointing at a table that may be gone.
    source.XupdateStringLookupTableReference (tables);
    EXPECT_EQ (source.XgetStringLookupTable(), nullptr);
}

TEST (XGenericFieldDescription, AFailedWriteReportsFalse)
{
    XGenericFieldDescription field;
    // The field is a proxy with an entry so that nested elements are written too: a failure inside
    // FIELD_PROXY has to reach the result of the outer XupdateXML.
    xreadField (field, "<FIELD ID=\"1\" IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"16\" WIDTH=\"4\"><FIELD_PROXY>"
                       "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"1\"/></FIELD_PROXY></FIELD>");

    // The number passed to the stream moves from 1 to 12, so that the writer is stopped at
    // different points. One write whose result is ignored would let a cut-off element count as
    // saved.
    for (int refuseFrom = 1; refuseFrom <= 12; ++refuseFrom)
    {
        // The file is declared before the stream, so the stream is destroyed first and has let go
        // of the file when TemporaryFile deletes it.
        TemporaryFile temp;
        korvelgenerictest::XRefusingStream stream (temp.getFile(), refuseFrom);
        EXPECT_FALSE (field.XupdateXML (&stream)) << refuseFrom;
    }
}

// Fields whose bytes have no defined place in a message are recognisable, so that the message
// engine neither builds nor matches with them.
TEST (XGenericFieldDescription, FieldsWithoutADefinedLayoutAreRecognised)
{
    // Types 0 and 100 have no size of their own, so they need a width above 0. Types 31 and 32 are
    // written with two quotes: a fixed width of 1 cannot hold them, and 2 is the least that does.
    // Type 30 has no quotes and is defined even with width 1.
    struct Case { const char* element; bool defined; };
    const Case cases[] = {
        { "<FIELD FIELD_D_TYPE=\"0\"/>", false },                   // binary without WIDTH
        { "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"0\"/>", false },
        { "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"2\"/>", true },
        { "<FIELD FIELD_D_TYPE=\"100\"/>", false },                 // checksum without WIDTH
        { "<FIELD FIELD_D_TYPE=\"100\" WIDTH=\"-5\"/>", false },
        { "<FIELD FIELD_D_TYPE=\"100\" WIDTH=\"1\"/>", true },
        { "<FIELD FIELD_D_TYPE=\"31\" WIDTH=\"1\"/>", false },      // no room for the quotes
        { "<FIELD FIELD_D_TYPE=\"32\" WIDTH=\"1\"/>", false },
        { "<FIELD FIELD_D_TYPE=\"32\" WIDTH=\"2\"/>", true },
        { "<FIELD FIELD_D_TYPE=\"31\"/>", true },                   // variable: quote, text, quote
        { "<FIELD FIELD_D_TYPE=\"30\" WIDTH=\"1\"/>", true },
        { "<FIELD FIELD_D_TYPE=\"10\"/>", true },
    };

    for (const auto& c : cases)
    {
        XGenericFieldDescription field;
        xreadField (field, c.element);
        EXPECT_EQ (field.XhasDefinedLayout(), c.defined) << c.element;
    }

    // The builder's checksum field has its width from the start.
    auto checksum = xfieldOfType (100);
    // XsetFieldDataType gives the checksum a width, so it is defined at once. The same type read
    // from an element without WIDTH, as in the table, is not.
    EXPECT_TRUE (checksum->XhasDefinedLayout());
}

// A STR_FORMAT from a file reaches printf only when it holds exactly one conversion of the
// field's kind; anything else leaves the plain number, with a log line when the file is read.
TEST (XGenericFieldDescription, OnlyAFittingStringFormatIsUsable)
{
    // Type 34 takes the floating conversions and type 35 the integer ones; the other types tried
    // take none. A width or precision may be at most 64: "%64.64G" passes, "%65f" and "%.65f" do
    // not. "%%" prints a percent sign and takes no argument, so it does not count as a conversion:
    // "100%% %5.1F%%" has one, while "%%" alone has none.
    struct Case { const char* format; int type; bool usable; };
    const Case cases[] = {
        { "%f", 34, true },
        { "%-+ #010.3e V", 34, true },
        { "%64.64G", 34, true },
        { "%.f", 34, true },
        { "%A", 34, true },
        { "100%% %5.1F%%", 34, true },
        { "%d", 34, false },            // an integer conversion of a double
        { "%lf", 34, false },           // no length modifier
        { "%Lf", 34, false },
        { "%65f", 34, false },          // width above 64
        { "%.65f", 34, false },
        { "%999999999999f", 34, false },
        { "%*f", 34, false },
        { "%f %f", 34, false },         // two arguments asked for one
        { "value", 34, false },         // no conversion
        { "%", 34, false },
        { "%%", 34, false },
        { "%s", 34, false },
        { "%n", 34, false },
        { "%5$f", 34, false },
        { "%d", 35, true },
        { "%08X", 35, true },
        { "%i %%", 35, true },
        { "%o", 35, true },
        { "%u", 35, true },
        { "%f", 35, false },
        { "%ld", 35, false },
        { "%hhd", 35, false },
        { "%c", 35, false },
        { "%p", 35, false },
        { "%d", 30, false },            // no other kind formats
        { "%d", 16, false },
        { "", 34, false },
    };

    for (const auto& c : cases)
    {
        // The static check and the getter after it have to agree, so each row is tried through
        // both: once with the bare format and type, and once through a field that had its type set
        // before its format.
        EXPECT_EQ (XGenericFieldDescription::XisUsableStringFormat (c.format, c.type), c.usable)
            << c.format << " for " << c.type;

        auto field = xfieldOfType (c.type);
        field->XsetStringFormat (c.format);
        // An unusable format gives an empty text, which tells the caller to print the plain
        // number. The format as given stays available through XgetStringFormat, so saving does not
        // lose what the file held.
        EXPECT_EQ (field->XgetUsableStringFormat(), String (c.usable ? c.format : "")) << c.format;
        EXPECT_EQ (field->XgetStringFormat(), String (c.format));   // kept and written as it stands
    }

    // A change of type checks the format again.
    auto field = xfieldOfType (34);
    field->XsetStringFormat ("%.2f");
    EXPECT_EQ (field->XgetUsableStringFormat(), "%.2f");
    // "%.2f" fits type 34 but not an integer field. Passing an integer to a floating conversion is
    // undefined behaviour in printf, so an earlier approval must not outlive the type it was given
    // for.
    field->XsetFieldDataType (KorvelGenericFieldASCIIInt32);
    EXPECT_TRUE (field->XgetUsableStringFormat().isEmpty());

    // Reading a file: an unusable format is logged once, a usable one is not.
    XLogCapture log;
    XGenericFieldDescription bad, good;
    // "%s%n" asks printf for two pointers, one to read a text from and one to write a count to,
    // while the field would supply a number.
    xreadField (bad, "<FIELD ID=\"5\" FIELD_D_TYPE=\"34\" WIDTH=\"8\" STR_FORMAT=\"%s%n\"/>");
    xreadField (good, "<FIELD ID=\"6\" FIELD_D_TYPE=\"35\" WIDTH=\"8\" STR_FORMAT=\"%5d\"/>");
    EXPECT_TRUE (bad.XgetUsableStringFormat().isEmpty());
    EXPECT_EQ (good.XgetUsableStringFormat(), "%5d");
    EXPECT_EQ (log.XcountLinesContaining ("XGenericFieldDescription->XloadXML: String format of field 5"), 1) << log.XgetText();
    // The first count looks for the line about field 5, this one for the prefix without an ID.
    // Both being 1 shows that field 6, with its fitting "%5d", added no line of its own.
    EXPECT_EQ (log.XcountLinesContaining ("XGenericFieldDescription->XloadXML"), 1) << log.XgetText();
}
