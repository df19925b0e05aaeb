#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinitionLibrary.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelUtility/XUserAccount.h"
#include "KorvelUtility/XXMLReader.h"

using namespace XDefinitionTest;

namespace
{
    // The definition's element as its writer gives it.
    String xwritten (XLuaDeviceDriverDefinition& definition)
    {
        return xcaptureWrite ([&definition] (FileOutputStream* stream) { return definition.XupdateXML (stream); });
    }

    // A definition read from the element that `text` holds.
    XLuaDeviceDriverDefinition::Ptr xreadBack (const String& text)
    {
        XLuaDeviceDriverDefinition::Ptr read (new XLuaDeviceDriverDefinition());
        const auto element = xparse (text);
        if (element == nullptr || read->XloadXML (element.get()) == 0)
            return nullptr;
        return read;
    }

    void xaddParameter (XLuaDeviceDriverDefinition& definition, const String& name, KorvelGenericParamType type, const String& value)
    {
        int index = -1;
        auto* description = definition.XnewDeviceIDParameterDescription (index);
        description->XsetName (name);
        description->XsetDataType (type);
        description->XsetDefaultValue (value);
    }

    // The registries are class-wide: each test leaves them as it found them.
    struct XRegistryScope
    {
        ~XRegistryScope()
        {
            XLuaDeviceDriverDefinition::C_nameChecker.Xcleanup();
            XLuaDeviceDriverDefinition::C_descriptionChecker.Xcleanup();
        }
    };

    const String C_script = "-- a driver's script\nfunction LuaTimerCallback()\n\tif a < b and c > d then s = \"q\" .. 'r' .. \"&amp;\" end\r\nend\n";
}

//==============================================================================
TEST (XLuaDeviceDriverDefinition, ANewDefinitionIsANewDriver)
{
    XRegistryScope registries;
    const XLuaDeviceDriverDefinition::Ptr definition (new XLuaDeviceDriverDefinition());

    EXPECT_EQ (definition->XgetDefinitionName(), "NewDriver");
    EXPECT_EQ (definition->XgetDefinitionDescription(), "Custom Lua Driver");
    EXPECT_EQ (definition->XgetDriverVersion(), "1.0.0");
    EXPECT_EQ (definition->XgetLuaScript(), XLuaDeviceDriverDefinition::XgetNewDriverTemplate());
    EXPECT_TRUE (definition->XisCustomDriver());
    EXPECT_EQ (definition->XgetDriverAuthor(), XUserAccount::XgetFullUserName());
    // "?\?-" keeps the pattern clear of the trigraph "??-".
    EXPECT_TRUE (definition->XgetDriverCreateDate().matchesWildcard ("???\?-?\?-?? ??:??:??", false));
    EXPECT_EQ (definition->XgetDriverModifyDate(), definition->XgetDriverCreateDate());
    EXPECT_EQ (definition->XgetDriverSignature(), "");
    EXPECT_EQ (definition->XgetNumberOfDeviceParameters(), 0);
    EXPECT_EQ (definition->XgetDefinitionCategory1(), "Custom Defined");
    EXPECT_EQ (definition->XgetDefinitionCategory2(), "Others");
    EXPECT_EQ (definition->XgetManufacturer(), "User Defined");
    EXPECT_EQ (definition->XgetBootID(), 0x4001);
    EXPECT_EQ (definition->XgetMasterIOCardTypeName(), "CARD_CUSTOM_MASTER");
    EXPECT_FALSE (definition->XisSupportConfigMapping());
    EXPECT_TRUE (definition->XisSupportControlMapping());
    EXPECT_EQ (definition->XgetControlDriverType(), 1);

    // While the names are taken, a new driver takes the generated ones; nothing is registered.
    XLuaDeviceDriverDefinition::C_nameChecker.XaddName ("NewDriver");
    XLuaDeviceDriverDefinition::C_descriptionChecker.XaddName ("Custom Lua Driver");
    const XLuaDeviceDriverDefinition::Ptr second (new XLuaDeviceDriverDefinition());
    EXPECT_EQ (second->XgetDefinitionName(), XLuaDeviceDriverDefinition::C_nameChecker.XgenerateName ("NewDriver"));
    EXPECT_EQ (second->XgetDefinitionDescription(), XLuaDeviceDriverDefinition::C_descriptionChecker.XgenerateName ("Custom Lua Driver"));
    EXPECT_FALSE (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed (second->XgetDefinitionName()));

    // The same operation made unique again later, and a fresh author and date.
    second->XsetDefinitionName ("newdriver");
    second->XupdateDefinitionUniqueNameAndDescription();
    EXPECT_FALSE (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed (second->XgetDefinitionName()));
    second->XsetDriverAuthor ("Someone");
    second->XsetDriverModifyDate ("2000-01-01 00:00:00");
    second->XupdateAuthorAndDate();
    EXPECT_EQ (second->XgetDriverAuthor(), XUserAccount::XgetFullUserName());
    EXPECT_EQ (second->XgetDriverModifyDate(), second->XgetDriverCreateDate());
}

TEST (XLuaDeviceDriverDefinition, TheTemplateHoldsTheEightCallbacksEachUnderItsCommentBlock)
{
    const String& text = XLuaDeviceDriverDefinition::XgetNewDriverTemplate();
    const String rule = String::repeatedString ("-", 82);
    const StringArray lines = StringArray::fromLines (text);

    const char* callbacks[] = { "LuaDriverInitialization", "LuaTCPServerConnectionCreatedCallback",
                                "LuaTCPServerConnectionClosedCallback", "LuaTCPServerMessageReceivedCallback",
                                "LuaTCPClientMessageReceivedCallback", "LuaUDPServerMessageReceivedCallback",
                                "LuaUIUpdatedCallback", "LuaTimerCallback" };
    int functions = 0;
    for (int i = 0; i < lines.size(); ++i)
    {
        if (! lines[i].startsWith ("function "))
            continue;

        ASSERT_LT (functions, 8);
        SCOPED_TRACE (callbacks[functions]);
        EXPECT_TRUE (lines[i].startsWith ("function " + String (callbacks[functions])));
        ASSERT_GE (i, 3);
        EXPECT_EQ (lines[i - 1], rule);
        int j = i - 2;
        while (j > 0 && lines[j].startsWith ("-- "))
            --j;
        EXPECT_LT (j, i - 2);                     // at least one comment line
        EXPECT_EQ (lines[j], rule);
        EXPECT_TRUE (lines[j + 1].contains (callbacks[functions]));
        ++functions;
    }
    EXPECT_EQ (functions, 8);

    for (const char* text2 : { "G_driverID = id", "G_deviceIP = ip", "G_connectionID = connectionId", "G_connectionID = 0",
                               "\"Starting Lua Script initialization for processor ID : \"", "\" Device IP : \"",
                               "\"In LuaTimerCallback\"", "\" ObjectName : \"", "\" Data : \"", "XConsoleLog(G_driverID, " })
        EXPECT_TRUE (text.contains (text2)) << text2;
}

//==============================================================================
TEST (XLuaDeviceDriverDefinition, WrittenAndReadBackItKeepsEveryField)
{
    XRegistryScope registries;
    XLuaDeviceDriverDefinition::Ptr definition (new XLuaDeviceDriverDefinition());
    definition->XsetDefinitionID (4500009);
    definition->XsetControlProtocolID (4500009);
    definition->XsetDefinitionName ("Amp & <Co>");
    definition->XsetDriverSignature ("sig\"<&>'");
    definition->XsetDriverVersion ("2.1 \"beta\"");
    definition->XsetDriverAuthor (String::fromUTF8 ("\xc3\x89lodie O'Neil"));
    definition->XsetDriverCreateDate ("2026-01-02 03:04:05");
    definition->XsetDriverModifyDate ("2026-02-03 04:05:06");
    definition->XsetLuaScript (C_script);
    definition->XsetNumIn (2);
    definition->XsetNumOut (3);
    definition->XsetNumNetworkIn (4);
    definition->XsetNumNetworkOut (5);
    xaddParameter (*definition, "Port", KorvelGenericParamTypeUInt16, "5000");
    xaddParameter (*definition, "User \"Name\"", KorvelGenericParamTypeString, "a<b");

    // A download address is read but never written.
    const String written = xwritten (*definition);
    const auto withURL = xreadBack (written.replace ("<DEFINITION", "<DEFINITION DL_URL=\"http://x/y\""));
    ASSERT_NE (withURL, nullptr);
    EXPECT_EQ (withURL->XgetDownloadURL(), "http://x/y");
    EXPECT_FALSE (xwritten (*withURL).contains ("DL_URL"));

    EXPECT_TRUE (written.startsWith ("\n<DEFINITION ID=\"4500009\""));
    EXPECT_TRUE (written.contains (" SIGN=\"sig&quot;&lt;&amp;&gt;&apos;\""));     // escaped like every text
    EXPECT_TRUE (written.contains (" \nLUA_SCRIPT=\""));                           // on a line of its own
    EXPECT_TRUE (written.contains ("\n>\n<DEVICE_PARAM_ID ID=\"0\""));
    EXPECT_TRUE (written.endsWith ("\n</DEFINITION>"));

    const auto read = xreadBack (written);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->XgetDefinitionID(), 4500009u);
    EXPECT_EQ (read->XgetDefinitionName(), "Amp & <Co>");
    EXPECT_EQ (read->XgetDriverSignature(), "sig\"<&>'");
    EXPECT_EQ (read->XgetDriverVersion(), "2.1 \"beta\"");
    EXPECT_EQ (read->XgetDriverAuthor(), String::fromUTF8 ("\xc3\x89lodie O'Neil"));
    EXPECT_EQ (read->XgetDriverCreateDate(), "2026-01-02 03:04:05");
    EXPECT_EQ (read->XgetDriverModifyDate(), "2026-02-03 04:05:06");
    EXPECT_EQ (read->XgetLuaScript(), C_script);
    EXPECT_TRUE (read->XisCustomDriver());
    EXPECT_EQ (read->XgetNumIn(), 2);
    EXPECT_EQ (read->XgetNumOut(), 3);
    EXPECT_EQ (read->XgetNumNetworkIn(), 4);
    EXPECT_EQ (read->XgetNumNetworkOut(), 5);
    EXPECT_TRUE (read->XisSupportConfigMapping());
    EXPECT_EQ (read->XgetDownloadURL(), "");
    ASSERT_EQ (read->XgetNumberOfDeviceParameters(), 2);
    EXPECT_EQ (read->XgetDeviceParameterKey (1), "User \"Name\"");
    EXPECT_EQ (read->XgetDeviceIDParameterDescription (1)->XgetDefaultValue(), "a<b");
    EXPECT_EQ (read->XgetDeviceIDParameterDescription (0)->XgetDataType(), KorvelGenericParamTypeUInt16);

    // Written again, the element is the same text.
    EXPECT_EQ (xwritten (*read), written);
}

TEST (XLuaDeviceDriverDefinition, ZeroCountsAndEmptyTextsAreLeftOut)
{
    XRegistryScope registries;
    XLuaDeviceDriverDefinition::Ptr definition (new XLuaDeviceDriverDefinition());
    definition->XsetDefinitionID (4000001);
    for (auto set : { &XLuaDeviceDriverDefinition::XsetDriverVersion, &XLuaDeviceDriverDefinition::XsetLuaScript,
                       &XLuaDeviceDriverDefinition::XsetDriverAuthor })
        (definition.get()->*set) ({});
    definition->XsetDriverCreateDate ({});
    definition->XsetDriverModifyDate ({});
    definition->XsetCustomDriver (false);

    const String written = xwritten (*definition);
    EXPECT_TRUE (written.contains (" SIGN=\"\""));
    EXPECT_FALSE (written.contains ("DEVICE_PARAM_ID"));
    for (const char* absent : { "NUM_IN", "NUM_OUT", "NUM_NET_IN", "NUM_NET_OUT", "VERSION", "AUTHOR", "C_DATE", "M_DATE",
                                "CUSTOM", "LUA_SCRIPT", "DL_URL" })
        EXPECT_FALSE (written.contains (" " + String (absent) + "=")) << absent;

    // Read into a definition that starts as a new driver: every absent value is replaced.
    const auto read = xreadBack (written);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->XgetDriverVersion(), "");
    EXPECT_EQ (read->XgetLuaScript(), "");
    EXPECT_EQ (read->XgetDriverAuthor(), "");
    EXPECT_FALSE (read->XisCustomDriver());
    EXPECT_EQ (read->XgetNumIn() + read->XgetNumOut() + read->XgetNumNetworkIn() + read->XgetNumNetworkOut(), 0);

    // A failed write is reported.
    const File folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("lua-definition", "");
    FileOutputStream refused (folder.getChildFile ("missing/x.xml"));
    EXPECT_FALSE (definition->XupdateXML (&refused));
}

TEST (XLuaDeviceDriverDefinition, AScriptReadsBackLineByLineInBothForms)
{
    XRegistryScope registries;
    const String script = "-- set up\n\tlocal a = 1 -- one\nif a < 2 and a > 0 then s = \"&\" .. '\\'' end\n";
    const String escapedQuotes = XXMLUtility::XconvertTextForXML (script).replace ("&#10;", "\n").replace ("&#9;", "\t");

    struct Form
    {
        const char* name;
        String element;
    };
    const Form forms[] = {
        { "written with references", "<DEFINITION ID=\"4500003\" LUA_SCRIPT=\"" + XXMLUtility::XconvertTextForXML (script) + "\"/>" },
        { "written with literal line breaks and tabs", "<DEFINITION ID=\"4500003\"\nLUA_SCRIPT=\"" + escapedQuotes + "\"\n>\n</DEFINITION>" },
    };
    ASSERT_TRUE (forms[1].element.contains ("\n\tlocal a"));

    for (const auto& form : forms)
    {
        SCOPED_TRACE (form.name);
        const auto read = xreadBack (form.element);
        ASSERT_NE (read, nullptr);
        EXPECT_EQ (read->XgetLuaScript(), script);
    }
}

//==============================================================================
TEST (XLuaDeviceDriverDefinition, TheSignatureIsTheDigestOfDescriptionManufacturerAuthorAndDate)
{
    XRegistryScope registries;
    XLuaDeviceDriverDefinition::Ptr definition (new XLuaDeviceDriverDefinition());
    definition->XsetDefinitionDescription ({});
    definition->XsetManufacturer ({});
    definition->XsetDriverAuthor ({});
    definition->XsetDriverCreateDate ({});
    EXPECT_EQ (definition->XgenerateDriverSignature(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ (definition->XgetDriverSignature(), "d41d8cd98f00b204e9800998ecf8427e");

    definition->XsetDefinitionDescription ("My Driver");
    definition->XsetManufacturer ("Acme");
    definition->XsetDriverAuthor ("Jane Doe");
    definition->XsetDriverCreateDate ("2026-01-02 03:04:05");
    const String signature = definition->XgenerateDriverSignature();
    EXPECT_EQ (signature, "70fee4a8f470f8ce318d8a4a9836b504");

    // Name, ID, version and script play no part.
    definition->XsetDefinitionName ("Other");
    definition->XsetDefinitionID (4500100);
    definition->XsetDriverVersion ("9");
    definition->XsetLuaScript ("x = 1");
    EXPECT_EQ (definition->XgenerateDriverSignature(), signature);
}

TEST (XLuaDeviceDriverDefinition, DeviceParametersAreNumberedByTheirPositions)
{
    XRegistryScope registries;
    XLuaDeviceDriverDefinition::Ptr definition (new XLuaDeviceDriverDefinition());
    for (int expected = 0; expected < 3; ++expected)
    {
        int index = -1;
        auto* made = definition->XnewDeviceIDParameterDescription (index);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (index, expected);
        EXPECT_EQ (made->XgetID(), expected);
        EXPECT_EQ (made->XgetName(), "New Parameter");
        EXPECT_EQ (made->XgetDataType(), KorvelGenericParamTypeString);
        EXPECT_EQ (made->XgetDefaultValue(), "Default");
        made->XsetName ("P" + String (expected));
    }

    for (int outside : { -1, 3 })
    {
        EXPECT_EQ (definition->XgetDeviceParameterKey (outside), "");
        EXPECT_EQ (definition->XgetDeviceIDParameterDescription (outside), nullptr);
        EXPECT_FALSE (definition->XdeleteDeviceIDParameterDescription (outside));
    }

    EXPECT_TRUE (definition->XdeleteDeviceIDParameterDescription (0));
    ASSERT_EQ (definition->XgetNumberOfDeviceParameters(), 2);
    for (int index = 0; index < 2; ++index)
    {
        EXPECT_EQ (definition->XgetDeviceIDParameterDescription (index)->XgetID(), index);
        EXPECT_EQ (definition->XgetDeviceParameterKey (index), "P" + String (index + 1));
    }
}

TEST (XLuaDeviceDriverDefinition, DeviceParameterValuesFollowTheTypeTable)
{
    XRegistryScope registries;
    XLuaDeviceDriverDefinition::Ptr definition (new XLuaDeviceDriverDefinition());

    // Type, default text, the attribute's text (binary: hex bytes), or null for no attribute.
    struct Row
    {
        int type;
        const char* text;
        const char* value;
    };
    const Row rows[] = {
        { 1, "0a ff\t7", "0aff07" }, { 1, "", "00" }, { 1, " \t ", "" },
        { 2, "300", "44" }, { 3, "70000", "4464" }, { 4, "-1", "4294967295" }, { 5, "12345678901", "12345678901" },
        { 6, "200", "-56" }, { 7, "-40000", "25536" }, { 8, "-7", "-7" }, { 9, "-12345678901", "-12345678901" },
        { 10, "2.5", "2.5" }, { 11, "1", "TRUE" }, { 11, "2", "FALSE" }, { 12, "a b", "a b" }, { 13, "0.25", "0.25" },
        { 0, "1", nullptr }, { 14, "1", nullptr },
    };
    for (const auto& row : rows)
        xaddParameter (*definition, "p", (KorvelGenericParamType) row.type, row.text);

    XDeviceGenericParameterID values;
    values.XaddDeviceAttr (String ("stale"));
    definition->XinitializeDeviceParameterIDData (&values);
    definition->XinitializeDeviceParameterIDData (nullptr);

    unsigned int index = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (String (row.type) + " " + row.text);
        if (row.value == nullptr)
            continue;

        ASSERT_LT (index, values.XgetNumberOfDeviceAttributers());
        EXPECT_EQ ((int) values.XgetDeviceAttributes().XgetAttrType (index), row.type);
        if (row.type == 1)
        {
            unsigned char* bytes = nullptr;
            unsigned int length = 0;
            ASSERT_TRUE (values.XreadDeviceAttr (index, &bytes, length));
            EXPECT_EQ (String::toHexString (bytes, (int) length, 0), String (row.value));
        }
        else
        {
            EXPECT_EQ (values.XgetDeviceAttributes().XgetAttrText (index), String (row.value));
        }
        ++index;
    }
    EXPECT_EQ (values.XgetNumberOfDeviceAttributers(), index);
}

TEST (XLuaDeviceDriverDefinition, NetworkCountsSwitchTheConfigurationMapping)
{
    XRegistryScope registries;
    XLuaDeviceDriverDefinition::Ptr definition (new XLuaDeviceDriverDefinition());

    struct Step
    {
        bool input;
        uint16 count;
        bool mapped;
    };
    const Step steps[] = { { true, 2, true }, { false, 1, true }, { true, 0, true }, { false, 0, false }, { false, 3, true } };
    for (const auto& step : steps)
    {
        if (step.input)
            definition->XsetNumNetworkIn (step.count);
        else
            definition->XsetNumNetworkOut (step.count);
        EXPECT_EQ (definition->XisSupportConfigMapping(), step.mapped);
    }

    // The plain counts leave it alone.
    definition->XsetNumIn (5);
    definition->XsetNumOut (6);
    EXPECT_EQ (definition->XgetNumIn(), 5);
    EXPECT_EQ (definition->XgetNumOut(), 6);
    EXPECT_TRUE (definition->XisSupportConfigMapping());
}

TEST (XLuaDeviceDriverDefinition, ACloneTakesScriptFlagAndParametersOnly)
{
    XRegistryScope registries;
    XLuaDeviceDriverDefinition::Ptr source (new XLuaDeviceDriverDefinition());
    source->XsetDefinitionID (4500020);
    source->XsetDefinitionName ("Source");
    source->XsetLuaScript (C_script);
    source->XsetCustomDriver (false);
    source->XsetDriverSignature ("s1");
    source->XsetNumIn (7);
    xaddParameter (*source, "Port", KorvelGenericParamTypeUInt16, "80");

    XLuaDeviceDriverDefinition::Ptr target (new XLuaDeviceDriverDefinition());
    xaddParameter (*target, "Old", KorvelGenericParamTypeString, "x");
    target->XsetDriverSignature ("s2");
    target->XsetDriverVersion ("3.0");
    source->XcloneObject (target.get());

    EXPECT_EQ (target->XgetDefinitionID(), 4500020u);
    EXPECT_EQ (target->XgetDefinitionName(), "Source");
    EXPECT_EQ (target->XgetLuaScript(), C_script);
    EXPECT_FALSE (target->XisCustomDriver());
    ASSERT_EQ (target->XgetNumberOfDeviceParameters(), 1);
    EXPECT_EQ (target->XgetDeviceParameterKey (0), "Port");
    EXPECT_NE (target->XgetDeviceIDParameterDescription (0), source->XgetDeviceIDParameterDescription (0));
    EXPECT_EQ (target->XgetDriverSignature(), "s2");
    EXPECT_EQ (target->XgetDriverVersion(), "3.0");
    EXPECT_EQ (target->XgetNumIn(), 0);

    // A clone into itself changes nothing.
    source->XcloneObject (source.get());
    EXPECT_EQ (source->XgetNumberOfDeviceParameters(), 1);
}

//==============================================================================
TEST (XLuaDeviceDriverDefinition, CacheFileNamesGiveTheirDriverID)
{
    const std::pair<const char*, int> cases[] = {
        { "Lua_4500001.xml", 4500001 }, { "/data/LuaDriverCache/Lua_12.xml", 12 }, { "Lua_Lua_5.xml", 5 },
        { "Lua_0.xml", 0 }, { "Lua_.xml", 0 }, { "Driver.xml", 0 }, { "Lua_12", 0 }, { "Lua_x.xml", 0 },
        { "Lua_-3.xml", 0 }, { "Lua_99999999999.xml", 0 }, { ".xmlLua_7", 0 }, { "", 0 },
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ (XLuaDeviceDriverDefinition::XgetLuaDriverIDFromFileName (name), id) << name;
}

TEST (XLuaDeviceDriverDefinition, AUserInterfaceAddressGetsTheOneDefaultKey)
{
    XDSPGenericParameterID address;
    address.XaddKeyAttr (String ("Vol"));
    address.XaddKeyAttr (7);
    address.XaddDeviceAttr (true);

    XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (&address);
    XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (nullptr);

    ASSERT_EQ (address.XgetNumberOfKeyAttributes(), 1u);
    String key;
    ASSERT_TRUE (address.XreadKeyAttr (0, key));
    EXPECT_EQ (key, "Default");
    EXPECT_EQ (address.XgetNumberOfDeviceAttributers(), 0u);
}
