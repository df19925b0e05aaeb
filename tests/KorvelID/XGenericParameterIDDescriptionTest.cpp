#include "KorvelJuceHeader.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>

namespace
{
    using Pieces = XGenericParameterIDDescription::XEmptyPieces;

    std::unique_ptr<XmlElement> xparse (const String& text)
    {
        String error;
        auto element = XXMLReader::XparseText (text, error);
        EXPECT_NE (element, nullptr) << text << ": " << error;
        return element;
    }

    // The attributes as "type:text" joined by "|".
    String xdescribe (const XDeviceGenericParameterID& attributes)
    {
        StringArray parts;
        const auto& set = attributes.XgetDeviceAttributes();
        for (unsigned int i = 0; i < set.XgetNumberOfAttributes(); ++i)
            parts.add (String ((int) set.XgetAttrType (i)) + ":" + set.XgetAttrText (i));
        return parts.joinIntoString ("|");
    }

    String xwrite (const XGenericParameterIDDescription& description, const String& tag)
    {
        const File file = File::createTempFile ("description");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = description.XupdateXML (&stream, tag);
        }
        const String text = written ? file.loadFileAsString() : String ("<write failed>");
        file.deleteFile();
        return text;
    }
}

TEST (XGenericParameterIDDescription, ReadsWritesAndClonesItsFourFields)
{
    XGenericParameterIDDescription fresh;
    EXPECT_EQ (fresh.XgetID(), -1);
    EXPECT_EQ (fresh.XgetDataType(), KorvelGenericParamTypeUnknown);

    XGenericParameterIDDescription description;
    auto element = xparse ("<ANY ID=\"3\" PARAM_ID_D_TYPE=\"12\" NAME=\"Zone &amp; &quot;A&quot;\" DEFAULT=\"&lt;Hall&gt;\"/>");
    EXPECT_EQ (description.XloadXML (element.get()), 3);
    EXPECT_EQ (description.XgetName(), String ("Zone & \"A\""));
    EXPECT_EQ (description.XgetDefaultValue(), String ("<Hall>"));

    const String text = xwrite (description, "DEVICE_PARAM_ID");
    EXPECT_EQ (text, "\n<DEVICE_PARAM_ID ID=\"3\" PARAM_ID_D_TYPE=\"12\" NAME=\"Zone &amp; &quot;A&quot;\" "
                     "DEFAULT=\"&lt;Hall&gt;\"></DEVICE_PARAM_ID>");

    XGenericParameterIDDescription copy;
    description.XcloneObject (&copy);
    description.XcloneObject (nullptr);
    EXPECT_EQ (xwrite (copy, "DEVICE_PARAM_ID"), text);

    // Missing attributes: ID -1 (a holder drops it), type 0, empty texts.
    XGenericParameterIDDescription bare;
    EXPECT_EQ (bare.XloadXML (xparse ("<DEVICE_PARAM_ID/>").get()), -1);
    EXPECT_EQ (bare.XgetDataType(), KorvelGenericParamTypeUnknown);
    EXPECT_TRUE (bare.XgetName().isEmpty());
}

TEST (XGenericParameterIDDescription, DefaultsBecomeAttributesOfTheirType)
{
    struct Case { int type; const char* defaultText; const char* protocolForm; const char* driverForm; };
    const Case cases[] = {
        { 1, "", "1:00", "1:00" },                          // an empty byte string is one zero byte
        { 1, "0a ff 1FF", "1:0a ff ff", "1:0a ff ff" },      // hexadecimal, cut to one byte
        { 1, "0a  0b", "1:0a 00 0b", "1:0a 0b" },            // an empty piece: a zero byte, or none for a driver
        { 1, " ", "1:00 00", "1:" },
        { 2, "300", "2:44", "2:44" },                        // cut to the width
        { 3, "70000", "3:4464", "3:4464" },
        { 4, "123456", "4:123456", "4:123456" },
        { 5, "12345678901234", "5:12345678901234", "5:12345678901234" },
        { 6, "-129", "6:127", "6:127" },
        { 7, "-32769", "7:32767", "7:32767" },
        { 8, "-5", "8:-5", "8:-5" },
        { 9, "-9000000000", "9:-9000000000", "9:-9000000000" },
        { 10, "2.5", "10:2.5", "10:2.5" },
        { 11, "1", "11:TRUE", "11:TRUE" },
        { 11, "2", "11:FALSE", "11:FALSE" },                       // true only for 1
        { 12, "Hall", "12:Hall", "12:Hall" },
        { 13, "0.5", "13:0.5", "13:0.5" },
        { 0, "7", "", "" },                                  // no type: no attribute
        { 14, "7", "", "" },
    };

    for (const auto& c : cases)
    {
        XGenericParameterIDDescription description;
        description.XsetDataType ((KorvelGenericParamType) c.type);
        description.XsetDefaultValue (c.defaultText);

        XDeviceGenericParameterID protocolForm, driverForm;
        description.XappendDefaultValue (protocolForm, Pieces::zeroByte);
        description.XappendDefaultValue (driverForm, Pieces::skipped);
        EXPECT_EQ (xdescribe (protocolForm), String (c.protocolForm)) << c.type << " '" << c.defaultText << "'";
        EXPECT_EQ (xdescribe (driverForm), String (c.driverForm)) << c.type << " '" << c.defaultText << "'";
    }
}

TEST (XGenericParameterIDDescription, AListKeepsTheDescriptionsWithAnIDAndResetsTheAttributes)
{
    auto element = xparse ("<DEFINITION>"
                           "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" NAME=\"Zone\" DEFAULT=\"Hall\"/>"
                           "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Key\" DEFAULT=\"1\"/>"
                           "<DEVICE_PARAM_ID PARAM_ID_D_TYPE=\"2\" NAME=\"NoID\" DEFAULT=\"1\"/>"
                           "<DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"2\" NAME=\"Channel\" DEFAULT=\"7\"/></DEFINITION>");

    OwnedArray<XGenericParameterIDDescription> list;
    list.add (new XGenericParameterIDDescription());
    XGenericParameterIDDescription::XloadDescriptionList (*element, "DEVICE_PARAM_ID", list);
    ASSERT_EQ (list.size(), 2);
    EXPECT_EQ (list[0]->XgetName(), String ("Zone"));
    EXPECT_EQ (list[1]->XgetName(), String ("Channel"));

    XDeviceGenericParameterID attributes;
    attributes.XaddDeviceAttr (String ("old"));
    XGenericParameterIDDescription::XinitializeDeviceAttributes (list, &attributes, Pieces::zeroByte);
    EXPECT_EQ (xdescribe (attributes), "12:Hall|2:7");
    XGenericParameterIDDescription::XinitializeDeviceAttributes (list, nullptr, Pieces::zeroByte);

    // The protocol description reads its device parameters the same way.
    XGenericProtocolDescription protocol;
    protocol.XloadXML (element.get());
    ASSERT_EQ (protocol.XgetDeviceIDDescription().size(), 2);
    XDeviceGenericParameterID fromProtocol;
    protocol.XinitializeDeviceParameterIDData (&fromProtocol);
    EXPECT_EQ (xdescribe (fromProtocol), "12:Hall|2:7");
}

//==============================================================================
// Each value text against its type, with the reason given when it is refused.
TEST (XGenericParameterIDDescription, ValueTextsAreCheckedByType)
{
    struct Case
    {
        int type;
        const char* text;
        const char* refusal;        // null: accepted
    };

    const char* const nonDecimal = "Value contain non-decimal characters.";
    const char* const nonDouble = "Value contain non-double value characters.";
    const char* const empty = "Value cannot be empty string.";
    const char* const nonHex = "Value contains non hex data. Proper format shoudl be space separated Hex value \"FF FF FF\"";

    const Case cases[] = {
        { 0, "1", "Unknown Data Type." },
        { 14, "1", "Unknown Data Type." },
        { 1, "0A 1b", nullptr },
        { 1, "0x0A", nonHex },
        { 1, "", nonHex },
        { 2, "255", nullptr },
        { 2, "256", "Value cannot be greater than 255." },
        { 2, "-1", "Value cannot be less than 0." },
        { 2, "1.5", nonDecimal },
        { 2, "5-", nonDecimal },
        { 2, "-", nullptr },
        { 3, "65535", nullptr },
        { 3, "65536", "Value cannot be greater than 65536." },
        { 4, "4294967295", nullptr },
        { 4, "4294967296", "Value cannot be greater than 4294967296." },
        { 5, "-99999999999999", nullptr },
        { 6, "-129", "Value cannot be less than -128." },
        { 6, "128", "Value cannot be greater than 127." },
        { 7, "-32769", "Value cannot be less than -32768." },
        { 7, "32768", "Value cannot be greater than 32768." },
        { 8, "-2147483648", nullptr },
        { 8, "-2147483649", "Value cannot be less than -2147483648." },
        { 8, "2147483648", "Value cannot be greater than 2147483648." },
        { 9, "12a", nonDecimal },
        { 10, "-1.5", nullptr },
        { 10, "1.2.3", nonDouble },
        { 10, "1e5", nonDouble },
        { 13, "", nonDouble },
        { 11, "1", nullptr },
        { 11, "true", "Value should be either be \"0\" or \"1\"." },
        { 11, "", empty },
        { 12, "", empty },
        { 12, "any text", nullptr },
    };

    for (const auto& c : cases)
    {
        XGenericParameterIDDescription description;
        description.XsetDataType ((KorvelGenericParamType) c.type);
        String message ("untouched");
        EXPECT_EQ (description.XvalidateDataValue (c.text, message), c.refusal == nullptr) << c.type << " " << c.text;
        EXPECT_EQ (message, String (c.refusal != nullptr ? c.refusal : "untouched")) << c.type << " " << c.text;
    }
}

TEST (XGenericParameterIDDescription, EmptyValuesTakeTheDefaultOfTheirType)
{
    struct Case
    {
        int type;
        const char* defaultText;
    };

    for (const auto& c : { Case { 0, "" }, Case { 1, "00" }, Case { 2, "0" }, Case { 9, "0" }, Case { 10, "0.0" }, Case { 11, "0" },
                           Case { 12, "" }, Case { 13, "0.0" }, Case { 99, "" } })
    {
        XGenericParameterIDDescription description;
        description.XsetDataType ((KorvelGenericParamType) c.type);
        EXPECT_EQ (description.XgenerateDefaultValueString(), String (c.defaultText)) << c.type;
        description.XsetupDataValue ("7");
        EXPECT_EQ (description.XgetDefaultValue(), String ("7"));
        description.XsetupDataValue ("");
        EXPECT_EQ (description.XgetDefaultValue(), String (c.defaultText)) << c.type;
    }
}

// An outgoing message writes only the numbers that are set, in its own order.
TEST (XGenericOutgoingMessageDescription, WritesTheNumbersThatAreSet)
{
    struct Case
    {
        const char* read;
        const char* expected;
    };

    const Case cases[] = {
        { "<OUT_MESSAGE MESSAGE_ID=\"4\"/>", "\n<OUT_MESSAGE MESSAGE_ID=\"4\"></OUT_MESSAGE>" },
        { "<ANY MSG_SEND_GAP=\"50\" PERIODIC_TIME=\"1000\" MESSAGE_ID=\"4\"/>",
          "\n<OUT_MESSAGE MESSAGE_ID=\"4\" PERIODIC_TIME=\"1000\" MSG_SEND_GAP=\"50\"></OUT_MESSAGE>" },
        { "<OUT_MESSAGE MSG_START_OFFSET=\"400\" PERIODIC_TIME=\"0\"/>",
          "\n<OUT_MESSAGE PERIODIC_TIME=\"0\" MSG_START_OFFSET=\"400\"></OUT_MESSAGE>" },
        { "<OUT_MESSAGE/>", "\n<OUT_MESSAGE></OUT_MESSAGE>" },
    };

    for (const auto& c : cases)
    {
        XGenericOutgoingMessageDescription description;
        EXPECT_TRUE (description.XloadXML (xparse (c.read).get()));
        const File file = File::createTempFile ("outgoing");
        {
            FileOutputStream stream (file);
            EXPECT_TRUE (description.XupdateXML (&stream));
        }
        EXPECT_EQ (file.loadFileAsString(), String (c.expected)) << c.read;
        file.deleteFile();

        XGenericMessageDescription message;
        XGenericOutgoingMessageDescription copy;
        copy.message = &message;
        description.XcloneObject (&copy);
        EXPECT_EQ (copy.message, &message) << "the owner of the copy sets the reference";
        EXPECT_EQ (copy.messageID, description.messageID);
        EXPECT_EQ (copy.periodicTime, description.periodicTime);
        EXPECT_EQ (copy.startOffset, description.startOffset);
        EXPECT_EQ (copy.sendGap, description.sendGap);
    }
}
