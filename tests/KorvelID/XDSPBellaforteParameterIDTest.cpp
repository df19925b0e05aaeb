#include "XParameterIDTestSupport.h"
#include "KorvelID/XDSPBellaforteParameterID.h"

using namespace korvelparamtest;

namespace
{
    struct Fields
    {
        const char* module;
        const char* handle;
        int offset;
    };

    void fill (XDSPBellaforteParameterID& address, const Fields& fields)
    {
        address.XsetAWModuleName (String::fromUTF8 (fields.module));
        address.XsetAWHandle (String::fromUTF8 (fields.handle));
        address.XsetAWOffset (fields.offset);
    }
}

TEST (XDSPBellaforteParameterID, TargetStringAndKeys)
{
    const struct { int instance; Fields fields; const char* target; } rows[] = {
        { 0, { "Gain1", "level", 2 }, "/dspcName/0/Gain1/level/2/1" },
        { 0, { "", "", 0 }, "/dspcName/0///0/1" },
        { 3, { "Mix/A", "lev el", -4 }, "/dspcName/3/Mix/A/lev el/-4/1" },
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (String (row.target), XDSPBellaforteParameterID::XgenerateProtocolTargetString (row.instance, row.fields.module,
                                                                                                 row.fields.handle, row.fields.offset));
        if (row.instance != 0)
            continue;

        XDSPBellaforteParameterID address;
        fill (address, row.fields);
        EXPECT_EQ (hash64 (row.target), address.XgenerateProxyKey()) << row.target;
        EXPECT_EQ (String (row.target), address.XgetProtocolTargetString());
        EXPECT_EQ (hash32 (row.target), address.XgenerateParamKey());
        EXPECT_EQ (hash32 (row.target), address.XregenerateParamKey());
    }
}

// The setters rebuild the string on a change only, and never touch the proxy key.
TEST (XDSPBellaforteParameterID, SettersRebuildOnChangeOnly)
{
    XDSPBellaforteParameterID address;
    fill (address, { "Gain1", "level", 2 });
    const int64 key = address.XregenerateProxyKey();

    const struct { const char* change; std::function<void (XDSPBellaforteParameterID&)> apply; const char* target; } rows[] = {
        { "same offset", [] (XDSPBellaforteParameterID& a) { a.XsetAWOffset (2); }, "/dspcName/0/Gain1/level/2/1" },
        { "other offset", [] (XDSPBellaforteParameterID& a) { a.XsetAWOffset (3); }, "/dspcName/0/Gain1/level/3/1" },
        { "other handle", [] (XDSPBellaforteParameterID& a) { a.XsetAWHandle ("mute"); }, "/dspcName/0/Gain1/mute/3/1" },
        { "other module", [] (XDSPBellaforteParameterID& a) { a.XsetAWModuleName ("Gain2"); }, "/dspcName/0/Gain2/mute/3/1" },
    };

    for (const auto& row : rows)
    {
        row.apply (address);
        EXPECT_EQ (String (row.target), address.XgetProtocolTargetString()) << row.change;
        EXPECT_EQ (key, address.XgenerateProxyKey()) << row.change;
    }

    EXPECT_EQ (hash64 ("/dspcName/0/Gain2/mute/3/1"), address.XregenerateProxyKey());

    // The device IDs are stored but take no part in the string or the keys.
    address.XsetDevicePhysicalID (77);
    address.XsetDeviceProjectPermID (8);
    EXPECT_EQ (hash64 ("/dspcName/0/Gain2/mute/3/1"), address.XregenerateProxyKey());
    EXPECT_EQ (77u, address.XgetDevicePhysicalID());
    EXPECT_EQ (8, address.XgetDeviceProjectPermID());
}

TEST (XDSPBellaforteParameterID, SameIgnoresInstanceAndNeedsModuleNames)
{
    const auto load = [] (const char* element)
    {
        auto address = std::make_unique<XDSPBellaforteParameterID>();
        EXPECT_TRUE (readAddress (*address, element)) << element;
        address->XregenerateProxyKey();
        return address;
    };

    const auto one = load ("<BELLAFORTE_CONTROL INST=\"1\" MOD=\"G\" HANDLE=\"h\" OFFSET=\"2\" MN=\"Def\" MID=\"4\" DEVICE_PHYSICAL_ID=\"9\"/>");
    const auto two = load ("<BELLAFORTE_CONTROL INST=\"2\" MOD=\"G\" HANDLE=\"h\" OFFSET=\"2\" MN=\"Def\" MID=\"4\" DEVICE_PHYSICAL_ID=\"9\"/>");
    EXPECT_TRUE (one->XisTheSame (two.get()));
    EXPECT_NE (one->XgetProtocolTargetString(), two->XgetProtocolTargetString());
    EXPECT_NE (one->XgenerateProxyKey(), two->XgenerateProxyKey());

    const struct { const char* element; bool same, device; } rows[] = {
        { "<BELLAFORTE_CONTROL MOD=\"G\" HANDLE=\"h\" OFFSET=\"2\" MN=\"Def\" MID=\"4\" DEVICE_PHYSICAL_ID=\"9\"/>", true, true },
        { "<BELLAFORTE_CONTROL MOD=\"X\" HANDLE=\"h\" OFFSET=\"2\" MN=\"Def\" MID=\"4\" DEVICE_PHYSICAL_ID=\"9\"/>", false, true },
        { "<BELLAFORTE_CONTROL MOD=\"G\" HANDLE=\"x\" OFFSET=\"2\" MN=\"Def\" MID=\"4\" DEVICE_PHYSICAL_ID=\"9\"/>", false, true },
        { "<BELLAFORTE_CONTROL MOD=\"G\" HANDLE=\"h\" OFFSET=\"3\" MN=\"Def\" MID=\"4\" DEVICE_PHYSICAL_ID=\"9\"/>", false, true },
        { "<BELLAFORTE_CONTROL MOD=\"G\" HANDLE=\"h\" OFFSET=\"2\" MN=\"Other\" MID=\"4\" DEVICE_PHYSICAL_ID=\"9\"/>", false, true },
        { "<BELLAFORTE_CONTROL MOD=\"G\" HANDLE=\"h\" OFFSET=\"2\" MN=\"Def\" MID=\"5\" DEVICE_PHYSICAL_ID=\"9\"/>", false, true },
        { "<BELLAFORTE_CONTROL MOD=\"G\" HANDLE=\"h\" OFFSET=\"2\" MN=\"Def\" MID=\"4\" DEVICE_PHYSICAL_ID=\"8\"/>", false, false },
        { "<BELLAFORTE_CONTROL MOD=\"G\" HANDLE=\"h\" OFFSET=\"2\" MN=\"Def\" MID=\"4\" DEVICE_PHYSICAL_ID=\"9\" DEVICE_PERM_ID=\"1\"/>", false, false },
    };

    for (const auto& row : rows)
    {
        const auto other = load (row.element);
        EXPECT_EQ (row.same, one->XisTheSame (other.get())) << row.element;
        EXPECT_EQ (row.device, one->XisTheSameDevice (other.get())) << row.element;
    }

    // Without definition names two addresses are never the same, whatever else they share.
    const auto unnamed = load ("<BELLAFORTE_CONTROL MOD=\"G\" HANDLE=\"h\" OFFSET=\"2\"/>");
    const auto unnamedTwin = load ("<BELLAFORTE_CONTROL MOD=\"G\" HANDLE=\"h\" OFFSET=\"2\"/>");
    EXPECT_FALSE (unnamed->XisTheSame (unnamedTwin.get()));
    EXPECT_FALSE (unnamed->XisTheSame (unnamed.get()));
    EXPECT_TRUE (unnamed->XisTheSameDevice (unnamedTwin.get()));
}

TEST (XDSPBellaforteParameterID, WrittenByteForByteAndReadBack)
{
    const struct { const char* input; const char* written; } rows[] = {
        { "<BELLAFORTE_CONTROL/>", "\n<BELLAFORTE_CONTROL MN=\"\">\n</BELLAFORTE_CONTROL>" },
        { "<BELLAFORTE_CONTROL INST=\"3\" MOD=\"Gain1\" HANDLE=\"level\" OFFSET=\"-2\" MN=\"Def\" MID=\"4\""
          " DEVICE_PHYSICAL_ID=\"18446744073709551615\" DEVICE_PERM_ID=\"7\" DESC_NAME=\"Main\"/>",
          "\n<BELLAFORTE_CONTROL INST=\"3\" MOD=\"Gain1\" HANDLE=\"level\" OFFSET=\"-2\" MN=\"Def\" MID=\"4\""
          " DEVICE_PHYSICAL_ID=\"18446744073709551615\" DEVICE_PERM_ID=\"7\" DESC_NAME=\"Main\">\n</BELLAFORTE_CONTROL>" },
        { "<BELLAFORTE_CONTROL MOD=\"a&quot;b\" HANDLE=\"&lt;x&amp;y&gt;\" MN=\"it&apos;s\"/>",
          "\n<BELLAFORTE_CONTROL MOD=\"a&quot;b\" HANDLE=\"&lt;x&amp;y&gt;\" MN=\"it&apos;s\">\n</BELLAFORTE_CONTROL>" },
        // The older module attributes are read and written anew.
        { "<BELLAFORTE_CONTROL MOD_DEF_NAME=\"EQ\" MOD_ID=\"3\" DEV_ID=\"2\"/>",
          "\n<BELLAFORTE_CONTROL MN=\"EQ\" MID=\"3\" DEVICE_PERM_ID=\"2\">\n</BELLAFORTE_CONTROL>" },
    };

    for (const auto& row : rows)
    {
        XDSPBellaforteParameterID address;
        ASSERT_TRUE (readAddress (address, row.input)) << row.input;
        // Loading builds nothing: the string waits for the key.
        EXPECT_TRUE (address.XgetProtocolTargetString().isEmpty());
        const String written = writeAddress (address);
        EXPECT_EQ (String (row.written), written);

        XDSPBellaforteParameterID back;
        ASSERT_TRUE (readAddress (back, written));
        EXPECT_EQ (written, writeAddress (back));
        EXPECT_EQ (address.XregenerateProxyKey(), back.XregenerateProxyKey());
        EXPECT_EQ (address.XgetAWInstance(), back.XgetAWInstance());
    }

    XDSPBellaforteParameterID full;
    ASSERT_TRUE (readAddress (full, rows[1].input));
    expectEveryRefusalReported ([&] (FileOutputStream& stream) { return full.XupdateDSPParamXML (&stream); });
}

TEST (XDSPBellaforteParameterID, CopyLeavesInstanceAndKeys)
{
    XDSPBellaforteParameterID source;
    ASSERT_TRUE (readAddress (source, "<BELLAFORTE_CONTROL INST=\"5\" MOD=\"G\" HANDLE=\"h\" OFFSET=\"1\" MN=\"Def\" DESC_NAME=\"D\"/>"));
    source.XregenerateProxyKey();

    XDSPBellaforteParameterID copy;
    const int64 ownKey = copy.XregenerateProxyKey();
    copy.XcopyFromIDObject (&source);
    EXPECT_TRUE (copy.XisTheSame (&source));
    EXPECT_EQ (0, copy.XgetAWInstance());
    EXPECT_EQ (String ("D"), copy.XgetParameterDescriptionName());
    EXPECT_EQ (String ("/dspcName/5/G/h/1/1"), copy.XgetProtocolTargetString());
    EXPECT_EQ (ownKey, copy.XgenerateProxyKey());
    EXPECT_EQ (hash64 ("/dspcName/0/G/h/1/1"), copy.XregenerateProxyKey());
}

TEST (XDSPBellaforteParameterID, RawValueInGeneralFormat)
{
    const struct { int raw; const char* text; } rows[] = {
        { 42, "42" }, { 0, "0" }, { -7, "-7" }, { 123456, "123456" }, { 1234567, "1.23457e+06" },
        { 1000000, "1e+06" }, { -2147483647 - 1, "-2.14748e+09" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (String (row.text), XDSPBellaforteParameterID::XconvertRawValueToDisplayString (row.raw)) << row.raw;
}
