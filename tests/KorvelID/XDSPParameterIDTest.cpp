#include "XParameterIDTestSupport.h"
#include "KorvelID/XDSPParameterDescription.h"
#include "KorvelID/XDSPModuleDescription.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDSPBellaforteParameterID.h"

using namespace korvelparamtest;

namespace
{
    // A kind that keeps every operation of the base and writes the base's element frame.
    class XBareParameterID : public XDSPParameterID
    {
    public:
        bool XupdateDSPParamXML (FileOutputStream* stream) override   { return xupdateDSPParamXMLElement (stream, "BARE"); }
    };

    using Comparison = bool (XDSPParameterID::*) (const XDSPParameterID*) const;

    const std::pair<const char*, Comparison> C_comparisons[] = {
        { "XisTheSame", &XDSPParameterID::XisTheSame },
        { "XisSimilarModuleType", &XDSPParameterID::XisSimilarModuleType },
        { "XisTheSameDevice", &XDSPParameterID::XisTheSameDevice },
        { "XisTheSameModulePermID", &XDSPParameterID::XisTheSameModulePermID },
        { "XisSimilarModuleParamType", &XDSPParameterID::XisSimilarModuleParamType },
        { "XisTheSameChannel", &XDSPParameterID::XisTheSameChannel },
        { "XisTheSameAux", &XDSPParameterID::XisTheSameAux },
        { "XisTheSameParamID", &XDSPParameterID::XisTheSameParamID },
    };

    void fillDescription (XDSPParameterDescription& description, unsigned char type, unsigned char channel,
                          unsigned char aux, unsigned char param)
    {
        description.XsetDSPModType (type);
        description.XsetDSPChannelID (channel);
        description.XsetDSPAuxID (aux);
        description.XsetDSPParamID (param);
    }

    // A Korvel and a Bellaforte address of the same device and module name.
    void fillSameDevice (XDSPKorvelParameterID& korvel, XDSPBellaforteParameterID& bellaforte)
    {
        korvel.XsetDevicePhysicalID (0x001122334455ull);
        korvel.XsetDeviceProjectPermID (4);
        korvel.XsetModuleDefinitionName (String ("Gain1"));
        bellaforte.XsetDevicePhysicalID (0x001122334455ull);
        bellaforte.XsetDeviceProjectPermID (4);
    }
}

//==============================================================================
TEST (XDSPParameterIDBase, NewAddressHasNoKeyAndNeutralFields)
{
    XBareParameterID address;
    address.XsetDevicePhysicalID (7);
    address.XsetDeviceProjectPermID (7);
    address.XsetModulePermID (7);
    address.XsetModuleDefinitionName (String ("Mod"));
    address.XsetModuleDefinitionName ("Mod");
    address.XsetDSPModType (7);
    address.XsetDSPChannelID (7);
    address.XsetDSPAuxID (7);
    address.XsetDSPParamID (7);

    EXPECT_EQ (-1, address.XgenerateProxyKey());
    EXPECT_EQ (-1, address.XregenerateProxyKey());
    EXPECT_EQ (0, address.XgenerateParamKey());
    EXPECT_EQ (0u, address.XgetDevicePhysicalID());
    EXPECT_EQ (0, address.XgetDeviceProjectPermID() + address.XgetModulePermID());
    EXPECT_TRUE (address.XgetModuleDefinitionName().isEmpty());
    EXPECT_EQ (0, address.XgetDSPModType() + address.XgetDSPChannelID() + address.XgetDSPAuxID() + address.XgetDSPParamID());
    EXPECT_FALSE (address.XisPeriodicBroadcastFromNetwork());
    EXPECT_TRUE (address.XneedPeriodicQueryFromNetwork());

    XBareParameterID other;
    for (const auto& [name, comparison] : C_comparisons)
    {
        EXPECT_FALSE ((address.*comparison) (&other)) << name;
        EXPECT_FALSE ((address.*comparison) (&address)) << name;
    }
}

// Every comparison is false across kinds, in both directions and for null, even where the
// fields the comparison would take are equal.
TEST (XDSPParameterIDBase, ComparisonsAcrossKindsAreFalse)
{
    XDSPKorvelParameterID korvel, korvelTwin;
    XDSPBellaforteParameterID bellaforte;
    fillSameDevice (korvel, bellaforte);
    korvelTwin.XcopyFromIDObject (&korvel);

    for (const auto& [name, comparison] : C_comparisons)
    {
        EXPECT_FALSE ((korvel.*comparison) (&bellaforte)) << name;
        EXPECT_FALSE ((bellaforte.*comparison) (&korvel)) << name;
        EXPECT_FALSE ((korvel.*comparison) (nullptr)) << name;
        EXPECT_FALSE ((bellaforte.*comparison) (nullptr)) << name;
        // The same fields in the same kind: these comparisons hold for a Korvel twin.
        EXPECT_TRUE ((korvel.*comparison) (&korvelTwin)) << name;
    }
}

TEST (XDSPParameterIDBase, CopyFromNullOrOtherKindTakesOnlyTheDescriptionName)
{
    XDSPKorvelParameterID korvel;
    korvel.XsetModuleDefinitionName (String ("MixA"));
    korvel.XsetModulePermID (12);
    korvel.XsetDSPParamID (5);
    korvel.XsetParameterDescriptionName ("Gain");

    korvel.XcopyFromIDObject (nullptr);
    EXPECT_EQ (String ("Gain"), korvel.XgetParameterDescriptionName());

    XDSPBellaforteParameterID bellaforte;
    bellaforte.XsetParameterDescriptionName ("Level");
    bellaforte.XsetDevicePhysicalID (99);
    korvel.XcopyFromIDObject (&bellaforte);

    EXPECT_EQ (String ("Level"), korvel.XgetParameterDescriptionName());
    EXPECT_EQ (String ("MixA"), korvel.XgetModuleDefinitionName());
    EXPECT_EQ (12, korvel.XgetModulePermID());
    EXPECT_EQ (5, korvel.XgetDSPParamID());
    EXPECT_EQ (0u, korvel.XgetDevicePhysicalID());

    XDSPBellaforteParameterID back;
    back.XcopyFromIDObject (&korvel);
    EXPECT_EQ (String ("Level"), back.XgetParameterDescriptionName());
    EXPECT_EQ (0u, back.XgetDevicePhysicalID());
}

//==============================================================================
// The description name is the one text of the base: written escaped, read back as it was.
TEST (XDSPParameterIDBase, DescriptionNameIsEscapedAndReadsBack)
{
    const struct { const char* name; const char* attribute; } rows[] = {
        { "", nullptr },
        { "Gain", " DESC_NAME=\"Gain\"" },
        { "a<b", " DESC_NAME=\"a&lt;b\"" },
        { "Tom & \"Jerry\"", " DESC_NAME=\"Tom &amp; &quot;Jerry&quot;\"" },
        { "it's > 0", " DESC_NAME=\"it&apos;s &gt; 0\"" },
    };

    for (const auto& row : rows)
    {
        XBareParameterID address;
        address.XsetParameterDescriptionName (String::fromUTF8 (row.name));
        const String text = writeAddress (address);

        const String expected = String ("\n<BARE") + (row.attribute != nullptr ? row.attribute : "") + ">\n</BARE>";
        EXPECT_EQ (expected, text) << row.name;

        XBareParameterID back;
        back.XsetParameterDescriptionName ("stale");
        EXPECT_TRUE (readAddress (back, text)) << row.name;
        EXPECT_EQ (String::fromUTF8 (row.name), back.XgetParameterDescriptionName()) << row.name;
    }
}

TEST (XDSPParameterIDBase, WriterReportsEveryRefusedWrite)
{
    XBareParameterID address;
    address.XsetParameterDescriptionName ("Gain");
    expectEveryRefusalReported ([&] (FileOutputStream& stream) { return address.XupdateDSPParamXML (&stream); });
}

//==============================================================================
// (number << 32) + the parameter key sign-extended: a module type of 128 or more makes the
// parameter key negative and takes 2^32 off the shifted number.
TEST (XDSPParameterIDBase, StaticProxyKeyCombinesNumberAndParameterKey)
{
    const struct { unsigned short number; unsigned char type, channel, aux, param; int64 key; } rows[] = {
        { 12, 1, 2, 0, 5, 0x0000000C01020005ll },
        { 0, 0, 0, 0, 0, 0 },
        { 12, 200, 2, 0, 5, 0x0000000BC8020005ll },
        { 0, 255, 255, 255, 255, -1 },
        { 0xFFFF, 0x7F, 0, 0, 1, 0x0000FFFF7F000001ll },
    };

    for (const auto& row : rows)
    {
        XDSPParameterDescription description;
        fillDescription (description, row.type, row.channel, row.aux, row.param);
        EXPECT_EQ (row.key, XDSPParameterID::XgenerateProxyKey (row.number, &description)) << row.number << "/" << (int) row.type;
        EXPECT_EQ (row.key, XDSPParameterID::XregenerateProxyKey (row.number, &description));
    }
}

TEST (XDSPParameterIDBase, StaticProxyKeyUsesCachedOrRecomputedParameterKey)
{
    XDSPParameterDescription description;
    description.XsetDSPParamID (5);
    EXPECT_EQ (0x0000000100000005ll, XDSPParameterID::XgenerateProxyKey (1, &description));

    description.XsetDSPParamID (6);
    EXPECT_EQ (0x0000000100000005ll, XDSPParameterID::XgenerateProxyKey (1, &description));
    EXPECT_EQ (0x0000000100000006ll, XDSPParameterID::XregenerateProxyKey (1, &description));
    EXPECT_EQ (0x0000000100000006ll, XDSPParameterID::XgenerateProxyKey (1, &description));
}

//==============================================================================
TEST (XDSPParameterDescription, KeyIsCachedUntilRegeneratedAndDecodesBack)
{
    const struct { unsigned char type, channel, aux, param; int key; } rows[] = {
        { 1, 2, 0, 5, 0x01020005 },
        { 0, 0, 0, 0, 0 },
        { 200, 1, 2, 3, (int) 0xC8010203u },
        { 255, 255, 255, 255, -1 },
    };

    for (const auto& row : rows)
    {
        XDSPParameterDescription description;
        fillDescription (description, row.type, row.channel, row.aux, row.param);
        EXPECT_EQ (row.key, description.XgenerateParamKey());

        // A key of all ones reads as "not computed": it is computed again, to the same value.
        description.XsetDSPAuxID ((unsigned char) (row.aux ^ 0x10));
        if (row.key != -1)
            EXPECT_EQ (row.key, description.XgenerateParamKey());
        EXPECT_EQ (row.key ^ 0x1000, description.XregenerateParamKey());

        XDSPParameterDescription decoded;
        decoded.XdecodeKeyValueToObject (row.key);
        EXPECT_EQ (row.type, decoded.XgetDSPModType());
        EXPECT_EQ (row.channel, decoded.XgetDSPChannelID());
        EXPECT_EQ (row.aux, decoded.XgetDSPAuxID());
        EXPECT_EQ (row.param, decoded.XgetDSPParamID());
    }
}

TEST (XDSPParameterDescription, ComparisonsTakeTheirFields)
{
    XDSPParameterDescription base;
    base.XdecodeKeyValueToObject (0x01020305);

    using Check = bool (XDSPParameterDescription::*) (const XDSPParameterDescription*) const;
    const Check checks[] = { &XDSPParameterDescription::XisSimilarModuleParamType, &XDSPParameterDescription::XisTheSameChannel,
                             &XDSPParameterDescription::XisTheSameAux, &XDSPParameterDescription::XisTheSameParamID,
                             &XDSPParameterDescription::XisTheSame };

    // Key of the other record, then the expected result of each check in the order above.
    const struct { int key; bool similar, channel, aux, param, same; } rows[] = {
        { 0x01020305, true, true, true, true, true },
        { 0x09020305, false, true, true, true, false },
        { 0x01090305, true, false, true, true, false },
        { 0x01020905, true, true, false, true, false },
        { 0x01020309, false, true, true, false, false },
    };

    for (const auto& row : rows)
    {
        XDSPParameterDescription other;
        other.XdecodeKeyValueToObject (row.key);
        const bool expected[] = { row.similar, row.channel, row.aux, row.param, row.same };
        for (size_t index = 0; index < std::size (checks); ++index)
        {
            EXPECT_EQ (expected[index], (base.*checks[index]) (&other)) << std::hex << row.key << " check " << index;
            EXPECT_FALSE ((base.*checks[index]) (nullptr));
        }
    }
}

TEST (XDSPParameterDescription, BroadcastTypesAndCopyKeepTheCachedKey)
{
    for (int type = 0; type < 256; ++type)
    {
        XDSPParameterDescription description;
        description.XsetDSPModType ((unsigned char) type);
        EXPECT_EQ (type == 1 || type == 9, description.XisPeriodicBroadcastFromNetwork()) << type;
    }

    XDSPParameterDescription source, copy;
    source.XdecodeKeyValueToObject (0x01020304);
    EXPECT_EQ (0, copy.XgenerateParamKey());
    copy.XcopyFromIDObject (&source);
    EXPECT_TRUE (copy.XisTheSame (&source));
    EXPECT_EQ (0, copy.XgenerateParamKey());
    EXPECT_EQ (0x01020304, copy.XregenerateParamKey());
}

//==============================================================================
TEST (XDSPModuleDescription, ComparisonsNeedNamesForSimilarity)
{
    const auto make = [] (const char* name, unsigned long long physical, unsigned short project, unsigned short id)
    {
        XDSPModuleDescription module;
        module.XsetModuleDefinitionName (String (name));
        module.XsetDevicePhysicalID (physical);
        module.XsetDeviceProjectPermID (project);
        module.XsetModulePermID (id);
        return module;
    };

    const auto base = make ("EQ", 10, 2, 3);
    const struct { XDSPModuleDescription other; bool similar, device, id, same; } rows[] = {
        { make ("EQ", 10, 2, 3), true, true, true, true },
        { make ("eq", 10, 2, 3), false, true, true, false },
        { make ("EQ", 11, 2, 3), true, false, true, false },
        { make ("EQ", 10, 5, 3), true, false, true, false },
        { make ("EQ", 10, 2, 4), true, true, false, false },
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (row.similar, base.XisSimilarModuleType (&row.other));
        EXPECT_EQ (row.device, base.XisTheSameDevice (&row.other));
        EXPECT_EQ (row.id, base.XisTheSameModulePermID (&row.other));
        EXPECT_EQ (row.same, base.XisTheSame (&row.other));
    }

    // Two modules without a definition name are never similar, so never the same.
    const auto unnamed = make ("", 10, 2, 3);
    EXPECT_FALSE (unnamed.XisSimilarModuleType (&unnamed));
    EXPECT_FALSE (unnamed.XisTheSame (&unnamed));
    EXPECT_FALSE (base.XisTheSame (nullptr));
}

TEST (XDSPModuleDescription, CharacterNameKeepsEightCharacters)
{
    const struct { const char* name; const char* kept; } rows[] = {
        { "Compressor", "Compress" },
        { "EQ", "EQ" },
        { "", "" },
        { "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc", "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6" },
    };

    for (const auto& row : rows)
    {
        XDSPModuleDescription module;
        module.XsetModuleDefinitionName (row.name);
        EXPECT_EQ (String::fromUTF8 (row.kept), module.XgetModuleDefinitionName()) << row.name;
        module.XsetModuleDefinitionName (String::fromUTF8 (row.name));
        EXPECT_EQ (String::fromUTF8 (row.name), module.XgetModuleDefinitionName());
    }
}
