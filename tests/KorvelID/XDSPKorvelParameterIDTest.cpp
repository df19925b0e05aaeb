/*
 * Pins down how the address of a DSP parameter behaves: its target string, its keys, its XML form,
 * its comparisons and its copies. Tests mostly fill an address from a row of fields, call
 * XregenerateProxyKey so that the stored string and key catch up with those fields, and then read
 * the result back. The DSP type steers much of this: in the types tested, the Taldor one builds
 * and parses a target string, while type 0 makes its key from module name, module ID and parameter
 * key. String and keys are stored rather than worked out on each read, so the order of setters and
 * refreshing calls matters. The XML tests compare exact text and then load it again, which ties
 * writer and reader together.
 */
#include "XParameterIDTestSupport.h"
#include "XLogCapture.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"
#include "KorvelUtility/XXMLUtility.h"
#include <string>
#include <vector>

using namespace korvelparamtest;

namespace
{
    // The values that make up a target string, in the member order that the tables below rely on
    // when they initialise rows by position. The device IDs, the DSP type and the description name
    // are not among them and are set separately. The name is a borrowed pointer, so its text must
    // outlive the row.
    struct Fields
    {
        XTaldorProcessType processor;
        const char* name;
        unsigned short id;
        unsigned char type, channel, aux, param;
    };

    // Sets the fields without asking for a rebuild of the string or the keys, which is why callers
    // that look at either usually call XregenerateProxyKey next. The DSP type stays as it was, so
    // the caller chooses the family.
    void fill (XDSPKorvelParameterID& address, const Fields& fields)
    {
        address.XsetModuleDefinitionName (String::fromUTF8 (fields.name));
        address.XsetModulePermID (fields.id);
        address.XsetDSPModType (fields.type);
        address.XsetDSPChannelID (fields.channel);
        address.XsetDSPAuxID (fields.aux);
        address.XsetDSPParamID (fields.param);
        address.XsetTaldorProcessorType (fields.processor);
    }

    // Covers only what Fields holds; the DSP type, device IDs and description name need checks of
    // their own. The context is printed on failure, because the line numbers here are the same for
    // every table row.
    void expectFields (const XDSPKorvelParameterID& address, const Fields& fields, const String& context)
    {
        EXPECT_EQ (fields.processor, address.XgetTaldorProcessorType()) << context;
        EXPECT_EQ (String::fromUTF8 (fields.name), address.XgetModuleDefinitionName()) << context;
        EXPECT_EQ (fields.id, address.XgetModulePermID()) << context;
        EXPECT_EQ (fields.type, address.XgetDSPModType()) << context;
        EXPECT_EQ (fields.channel, address.XgetDSPChannelID()) << context;
        EXPECT_EQ (fields.aux, address.XgetDSPAuxID()) << context;
        EXPECT_EQ (fields.param, address.XgetDSPParamID()) << context;
    }

    // A new address has DSP type 0, which builds no target string. Tests about the string start
    // here, or set the Taldor type themselves.
    XDSPKorvelParameterID taldorAddress()
    {
        XDSPKorvelParameterID address;
        address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
        return address;
    }

    // Every field the XML carries, of two addresses.
    void expectSameRecord (const XDSPKorvelParameterID& expected, const XDSPKorvelParameterID& actual, const String& context)
    {
        EXPECT_EQ (expected.XgetDSPDeviceType(), actual.XgetDSPDeviceType()) << context;
        // The raw name pointer put into this temporary Fields stays valid because temporaries live
        // until the end of the full expression, which includes the call. Storing the Fields in a
        // variable first could leave that pointer dangling.
        expectFields (actual, { expected.XgetTaldorProcessorType(), expected.XgetModuleDefinitionName().toRawUTF8(),
                                expected.XgetModulePermID(), expected.XgetDSPModType(), expected.XgetDSPChannelID(),
                                expected.XgetDSPAuxID(), expected.XgetDSPParamID() }, context);
        EXPECT_EQ (expected.XgetDevicePhysicalID(), actual.XgetDevicePhysicalID()) << context;
        EXPECT_EQ (expected.XgetDeviceProjectPermID(), actual.XgetDeviceProjectPermID()) << context;
        EXPECT_EQ (expected.XgetParameterDescriptionName(), actual.XgetParameterDescriptionName()) << context;
    }
}

//==============================================================================
TEST (XDSPKorvelParameterIDTarget, BuiltFromTagAndFields)
{
    // The tag comes from the processor type, and the value 7, which has no tag of its own here,
    // falls back to /DSP. An empty name still keeps its place, giving two slashes in a row, so the
    // later fields do not move. The last row holds the largest values of the 16-bit ID and the
    // 8-bit fields.
    const struct { Fields fields; const char* target; } rows[] = {
        { { XTaldorProcessTypeDSP, "MixA", 12, 1, 2, 0, 5 }, "/DSP/MixA/12/1/2/0/5" },
        { { XTaldorProcessTypeControl, "MixA", 12, 1, 2, 0, 5 }, "/CTL/MixA/12/1/2/0/5" },
        { { XTaldorProcessTypeBinary, "MixA", 12, 1, 2, 0, 5 }, "/D_B/MixA/12/1/2/0/5" },
        { { (XTaldorProcessType) 7, "MixA", 12, 1, 2, 0, 5 }, "/DSP/MixA/12/1/2/0/5" },
        { { XTaldorProcessTypeDSP, "", 65535, 255, 255, 255, 255 }, "/DSP//65535/255/255/255/255" },
    };

    for (const auto& row : rows)
    {
        const auto& f = row.fields;
        EXPECT_EQ (String (row.target), XDSPKorvelParameterID::XgenerateProtocolTargetString (f.processor, f.name, f.id, f.type,
                                                                                             f.channel, f.aux, f.param));
        // The same text must come out of both routes: the static function given loose values, and
        // an address that stores the fields and rebuilds its string while regenerating its key.
        auto address = taldorAddress();
        fill (address, f);
        address.XregenerateProxyKey();
        EXPECT_EQ (String (row.target), address.XgetProtocolTargetString());
    }
}

// Parse: the tag sets the processor type; five fields end in "/", the rest is the parameter
// number. A text cut short fails but keeps what it read before the cut.
TEST (XDSPKorvelParameterIDTarget, ParseAndItsFailures)
{
    const Fields before { XTaldorProcessTypeBinary, "Old", 99, 9, 9, 9, 9 };
    // Numbers wrap to the width of their field: 70000 - 65536 = 4464 for the 16-bit module ID, 300
    // - 256 = 44 for the type, and -1 becomes 255. A field counts as read only once its closing
    // slash is found, so "/DSP/MixA/12/1/2/0" leaves aux at its old 9, while the same text with a
    // slash at the end sets aux to 0 and then fails on the absent parameter number. Anything after
    // a further slash is ignored, as in "5/7".
    const struct { const char* text; bool parsed; Fields after; const char* stored; } rows[] = {
        { "/DSP/MixA/12/1/2/0/5", true, { XTaldorProcessTypeDSP, "MixA", 12, 1, 2, 0, 5 }, "/DSP/MixA/12/1/2/0/5" },
        { "/CTL/MixA/12/1/2/0/5/7", true, { XTaldorProcessTypeControl, "MixA", 12, 1, 2, 0, 5 }, "/CTL/MixA/12/1/2/0/5" },
        { "/D_B/Bin/3/4/5/6/7", true, { XTaldorProcessTypeBinary, "Bin", 3, 4, 5, 6, 7 }, "/D_B/Bin/3/4/5/6/7" },
        { "/DSP//0/0/0/0/0", true, { XTaldorProcessTypeDSP, "", 0, 0, 0, 0, 0 }, "/DSP//0/0/0/0/0" },
        { "/DSP/LongModuleName/1/2/3/4/5", true, { XTaldorProcessTypeDSP, "LongModuleName", 1, 2, 3, 4, 5 }, "/DSP/LongModuleName/1/2/3/4/5" },
        // Numbers keep the low bits of their field; non-digits read as 0.
        { "/DSP/M/70000/300/ 2/x/-1", true, { XTaldorProcessTypeDSP, "M", 4464, 44, 2, 0, 255 }, "/DSP/M/4464/44/2/0/255" },
        // Cut short: processor type and the fields read so far stay.
        { "/DSP/MixA/12/1/2/0", false, { XTaldorProcessTypeDSP, "MixA", 12, 1, 2, 9, 9 }, "" },
        { "/DSP/MixA/12/1/2/0/", false, { XTaldorProcessTypeDSP, "MixA", 12, 1, 2, 0, 9 }, "" },
        { "/CTL/MixA", false, { XTaldorProcessTypeControl, "Old", 99, 9, 9, 9, 9 }, "" },
        { "/CTL/", false, { XTaldorProcessTypeControl, "Old", 99, 9, 9, 9, 9 }, "" },
        { "/CTL/Q/5", false, { XTaldorProcessTypeControl, "Q", 99, 9, 9, 9, 9 }, "" },
        // Unknown tags change nothing.
        { "/Sys/MixA/12/1/2/0/5", false, before, "" },
        { "DSP/MixA/12/1/2/0/5", false, before, "" },
        { "/dsp/MixA/12/1/2/0/5", false, before, "" },
        { "", false, before, "" },
    };

    for (const auto& row : rows)
    {
        auto address = taldorAddress();
        fill (address, before);
        address.XregenerateProxyKey();
        // A failed parse may change fields but must leave the stored string alone. After
        // "/CTL/MixA" the processor type is Control, yet the string is still
        // "/D_B/Old/99/9/9/9/9". The last column of failing rows is therefore never compared.
        const String builtBefore = address.XgetProtocolTargetString();

        EXPECT_EQ (row.parsed, address.XdecodeParameterFromControlString (row.text)) << row.text;
        expectFields (address, row.after, row.text);
        EXPECT_EQ (row.parsed ? String (row.stored) : builtBefore, address.XgetProtocolTargetString()) << row.text;
    }
}

// Refusal depends on the DSP type and not on the text: these targets parse on a Taldor address,
// but here they return false before any field changes, the processor type included. The value 2
// stands for a type outside both families. The stored string stays empty because neither type
// builds one.
TEST (XDSPKorvelParameterIDTarget, ParseRefusedByNumberAddressedProcessors)
{
    for (const auto type : { KorvelDSPTypeCabrelon, (KorvelDSPType) 2 })
    {
        XDSPKorvelParameterID address;
        address.XsetDSPDeviceType (type);
        fill (address, { XTaldorProcessTypeBinary, "Old", 99, 9, 9, 9, 9 });
        for (const char* text : { "/DSP/MixA/12/1/2/0/5", "/CTL/MixA/12/1/2/0/5/7", "/DSP//0/0/0/0/0" })
        {
            EXPECT_FALSE (address.XdecodeParameterFromControlString (text)) << text;
            expectFields (address, { XTaldorProcessTypeBinary, "Old", 99, 9, 9, 9, 9 }, text);
            EXPECT_TRUE (address.XgetProtocolTargetString().isEmpty());
        }
    }
}

// The stored string follows its fields only through a refresh; a processor type change only
// through the stale mark its setter sets.
TEST (XDSPKorvelParameterIDTarget, RefreshedOnlyWhenAsked)
{
    auto address = taldorAddress();
    fill (address, { XTaldorProcessTypeDSP, "MixA", 12, 1, 2, 0, 5 });
    const int64 firstKey = address.XregenerateProxyKey();
    EXPECT_EQ (String ("/DSP/MixA/12/1/2/0/5"), address.XgetProtocolTargetString());

    // A plain setter leaves string and key behind the fields. XgenerateProxyKey then hands back
    // the key it already has and does not rebuild the string either, so both still describe module
    // 12 until XregenerateProxyKey is called.
    address.XsetModulePermID (13);
    EXPECT_EQ (String ("/DSP/MixA/12/1/2/0/5"), address.XgetProtocolTargetString());
    EXPECT_EQ (firstKey, address.XgenerateProxyKey());
    EXPECT_EQ (String ("/DSP/MixA/12/1/2/0/5"), address.XgetProtocolTargetString());

    const int64 secondKey = address.XregenerateProxyKey();
    EXPECT_EQ (String ("/DSP/MixA/13/1/2/0/5"), address.XgetProtocolTargetString());
    EXPECT_EQ (hash64 ("/DSP/MixA/13/1/2/0/5"), secondKey);

    // The processor type is the exception: reading the string is enough to get the new tag. The
    // key follows too, since the plain XgenerateProxyKey returns the hash of the /CTL text here,
    // whereas after the module ID change it returned the old key.
    address.XsetTaldorProcessorType (XTaldorProcessTypeControl);
    EXPECT_EQ (String ("/CTL/MixA/13/1/2/0/5"), address.XgetProtocolTargetString());
    EXPECT_EQ (hash64 ("/CTL/MixA/13/1/2/0/5"), address.XgenerateProxyKey());

    // The name setter marks nothing as stale, so XupdateKorvelControlString is the way to rebuild
    // the string when no new key is asked for.
    address.XsetModuleDefinitionName (String ("MixB"));
    address.XupdateKorvelControlString();
    EXPECT_EQ (String ("/CTL/MixB/13/1/2/0/5"), address.XgetProtocolTargetString());
}

//==============================================================================
// DSP type 0: the hash of name + module ID shifted up, plus the sign-extended parameter key;
// the device IDs take no part. Other DSP types: the hash of the target string.
TEST (XDSPKorvelParameterIDKeys, ProxyKeyByDSPType)
{
    // The parameter key packs type, channel, aux and param into one byte each, type on top: 1, 2,
    // 0, 5 gives 0x01020005. Type 200 is 0xC8 and sets the top bit, so the key is negative as an
    // int, which matters for the sum below. For type 0 the hashed text is the name directly
    // followed by the decimal module ID, "MixA12", and for an empty name with ID 0 just "0".
    const struct { KorvelDSPType dspType; Fields fields; const char* keyText; unsigned int paramKey; } rows[] = {
        { KorvelDSPTypeCabrelon, { XTaldorProcessTypeDSP, "MixA", 12, 1, 2, 0, 5 }, "MixA12", 0x01020005u },
        { KorvelDSPTypeCabrelon, { XTaldorProcessTypeDSP, "MixA", 12, 200, 2, 0, 5 }, "MixA12", 0xC8020005u },
        { KorvelDSPTypeCabrelon, { XTaldorProcessTypeDSP, "", 0, 0, 0, 0, 0 }, "0", 0u },
        { KorvelDSPTypeTaldor, { XTaldorProcessTypeDSP, "MixA", 12, 1, 2, 0, 5 }, "/DSP/MixA/12/1/2/0/5", 0x01020005u },
        { KorvelDSPTypeTaldor, { XTaldorProcessTypeBinary, "MixA", 12, 200, 2, 0, 5 }, "/D_B/MixA/12/200/2/0/5", 0xC8020005u },
        // A DSP type of neither family never builds its string: the key is the empty text's.
        { (KorvelDSPType) 2, { XTaldorProcessTypeDSP, "MixA", 12, 1, 2, 0, 5 }, "", 0x01020005u },
    };

    for (const auto& row : rows)
    {
        XDSPKorvelParameterID address;
        fill (address, row.fields);
        address.XsetDevicePhysicalID (0x00AABBCCDDEEull);
        address.XsetDSPDeviceType (row.dspType);

        int64 expected = hash64 (row.keyText);
        // The shift drops the upper half of the name hash and leaves the low 32 bits for the
        // parameter key. It is done unsigned because the sum may wrap. The cast through int and
        // int64 extends the sign, which a direct widening of the unsigned key would not do.
        if (row.dspType == KorvelDSPTypeCabrelon)
            expected = (int64) (((uint64) expected << 32) + (uint64) (int64) (int) row.paramKey);

        EXPECT_EQ (expected, address.XregenerateProxyKey()) << row.keyText;
        EXPECT_EQ ((int) row.paramKey, address.XgenerateParamKey()) << row.keyText;

        // A copy has no keys yet, so XgenerateProxyKey really computes here. With another physical
        // ID the proxy key comes out equal while XisTheSame is false: equal keys alone do not show
        // that two addresses name the same parameter on the same device.
        XDSPKorvelParameterID fresh;
        fresh.XcopyFromIDObject (&address);
        fresh.XsetDevicePhysicalID (0x001122334455ull);
        EXPECT_EQ (expected, fresh.XgenerateProxyKey()) << row.keyText;
        EXPECT_FALSE (fresh.XisTheSame (&address));
    }
}

// The 200 row above in numbers: the shifted hash minus 2^32 plus the unsigned parameter key.
TEST (XDSPKorvelParameterIDKeys, NegativeParameterKeyBorrowsFromTheHash)
{
    XDSPKorvelParameterID address;
    fill (address, { XTaldorProcessTypeDSP, "MixA", 12, 200, 2, 0, 5 });
    const uint64 shifted = (uint64) hash64 ("MixA12") << 32;
    EXPECT_LT (address.XgenerateParamKey(), 0);
    // Extended to 64 bits, 0xC8020005 becomes 0xFFFFFFFFC8020005, which is the unsigned key minus
    // 2^32. The upper half of the sum is thus one lower than the shifted hash, and code that adds
    // the key unsigned would get a different proxy key for each module type from 128 up.
    EXPECT_EQ ((int64) (shifted - (1ull << 32) + 0xC8020005ull), address.XregenerateProxyKey());
}

TEST (XDSPKorvelParameterIDKeys, GeneratedOnceRegeneratedAlways)
{
    for (const auto type : { KorvelDSPTypeCabrelon, KorvelDSPTypeTaldor })
    {
        XDSPKorvelParameterID address;
        address.XsetDSPDeviceType (type);
        fill (address, { XTaldorProcessTypeDSP, "MixA", 12, 1, 2, 0, 5 });
        address.XsetParameterDescriptionName ("One");

        XDSPKorvelParameterID fresh;
        fresh.XcopyFromIDObject (&address);
        const int64 first = fresh.XgenerateProxyKey();
        EXPECT_NE (-1, first);

        // Neither setter disturbs a key that exists already; only regenerating takes param 6 into
        // account. Going back to param 5 must give the first key again although the description is
        // now "Two", which proves that the key depends on the address fields and not on what
        // happened before.
        fresh.XsetDSPParamID (6);
        fresh.XsetParameterDescriptionName ("Two");
        EXPECT_EQ (first, fresh.XgenerateProxyKey()) << type;
        const int64 second = fresh.XregenerateProxyKey();
        EXPECT_NE (first, second) << type;

        fresh.XsetDSPParamID (5);
        EXPECT_EQ (first, fresh.XregenerateProxyKey()) << "the description name takes no part";
    }
}

//==============================================================================
// The Taldor service hands received values on with the 64-bit hash of their target bytes and
// sorts segments by the tag: both must agree with what the address builds and keys.
TEST (XDSPKorvelParameterIDKeys, TargetsAgreeWithTheTaldorService)
{
    const struct { XTaldorProcessType processor; KorvelTaldorTargetType targetType; } rows[] = {
        { XTaldorProcessTypeDSP, KorvelTaldorTargetDSPControl },
        { XTaldorProcessTypeControl, KorvelTaldorTargetCTLControl },
        { XTaldorProcessTypeBinary, KorvelTaldorTargetDSPBinary },
    };

    for (const auto& row : rows)
    {
        // The second name begins with a letter that takes two bytes in UTF-8, so a hash or length
        // counted in characters would disagree with the service. The hex escape ends there only
        // because q is not a hex digit; before a letter from a to f the literal would have to be
        // split.
        for (const char* name : { "MixA", "\xc3\x84qualizer", "" })
        {
            auto address = taldorAddress();
            fill (address, { row.processor, name, 300, 9, 1, 2, 3 });
            const int64 key = address.XregenerateProxyKey();
            const String target = address.XgetProtocolTargetString();
            // The pointer refers to the text inside target, which must stay alive and unchanged
            // while it is used. The length is in bytes and leaves out the terminating zero.
            const auto* bytes = reinterpret_cast<const unsigned char*> (target.toRawUTF8());
            const auto length = (uint32) target.getNumBytesAsUTF8();

            EXPECT_EQ (row.targetType, XTaldorMessage::XdetermineTargetType (bytes, length)) << target;
            EXPECT_EQ (key, XTaldorMessage::XcalculateTargetHash (bytes, length)) << target;
            EXPECT_TRUE (address.XsupportUpdateSubscription());
        }
    }
}

TEST (XDSPKorvelParameterIDKeys, SubscriptionAndBroadcastByType)
{
    // Subscription needs the Taldor type as well as a fitting module type: 1 and 9 qualify, 2 does
    // not. Periodic broadcast follows module type 1 under either DSP type, and the periodic query
    // is expected to be its exact opposite, so a value is either broadcast or asked for.
    const struct { KorvelDSPType dspType; unsigned char moduleType; bool subscribe, broadcast; } rows[] = {
        { KorvelDSPTypeTaldor, 1, true, true },
        { KorvelDSPTypeTaldor, 9, true, false },
        { KorvelDSPTypeTaldor, 2, false, false },
        { KorvelDSPTypeCabrelon, 1, false, true },
        { KorvelDSPTypeCabrelon, 9, false, false },
    };

    for (const auto& row : rows)
    {
        XDSPKorvelParameterID address;
        address.XsetDSPDeviceType (row.dspType);
        address.XsetDSPModType (row.moduleType);
        EXPECT_EQ (row.subscribe, address.XsupportUpdateSubscription()) << (int) row.moduleType;
        EXPECT_EQ (row.broadcast, address.XisPeriodicBroadcastFromNetwork()) << (int) row.moduleType;
        EXPECT_NE (row.broadcast, address.XneedPeriodicQueryFromNetwork()) << (int) row.moduleType;
    }
}

//==============================================================================
TEST (XDSPKorvelParameterIDXML, WrittenByteForByteAndReadBack)
{
    // The physical ID has its top bit set, so a signed conversion on writing or reading would show
    // up as a negative number. Nearly all values differ from one another, so two swapped
    // attributes would be noticed.
    XDSPKorvelParameterID full;
    full.XsetDSPDeviceType (KorvelDSPTypeTaldor);
    fill (full, { XTaldorProcessTypeControl, "Logic", 300, 200, 254, 3, 77 });
    full.XsetDevicePhysicalID (0xFFEEDDCCBBAA9988ull);
    full.XsetDeviceProjectPermID (65535);
    full.XsetParameterDescriptionName ("Level");

    XDSPKorvelParameterID example;
    fill (example, { XTaldorProcessTypeDSP, "MixA", 12, 1, 2, 0, 5 });
    example.XsetParameterDescriptionName ("Gain");

    XDSPKorvelParameterID bare;

    XDSPKorvelParameterID escaped;
    fill (escaped, { XTaldorProcessTypeDSP, "A\"<&'>", 1, 0, 0, 0, 0 });
    escaped.XsetParameterDescriptionName ("x<y");

    // Some attributes are left out at their zero or empty value: processor type, module ID, both
    // device IDs and the description name. DSP type, MN, MT, C, A and P are written even then, as
    // the new address shows. The reader has to supply the same defaults, or the round trip below
    // would fail.
    const struct { const char* label; XDSPKorvelParameterID* address; const char* text; } rows[] = {
        { "example", &example,
          "\n<DSP_CONTROL DSP_TYPE=\"0\" MN=\"MixA\" MID=\"12\" MT=\"1\" C=\"2\" A=\"0\" P=\"5\" DESC_NAME=\"Gain\">\n</DSP_CONTROL>" },
        { "every attribute", &full,
          "\n<DSP_CONTROL VKR_PROC_T=\"1\" DSP_TYPE=\"1\" MN=\"Logic\" MID=\"300\" DEVICE_PHYSICAL_ID=\"18441921395520346504\""
          " DEVICE_PERM_ID=\"65535\" MT=\"200\" C=\"254\" A=\"3\" P=\"77\" DESC_NAME=\"Level\">\n</DSP_CONTROL>" },
        { "new address", &bare,
          "\n<DSP_CONTROL DSP_TYPE=\"0\" MN=\"\" MT=\"0\" C=\"0\" A=\"0\" P=\"0\">\n</DSP_CONTROL>" },
        { "texts to escape", &escaped,
          "\n<DSP_CONTROL DSP_TYPE=\"0\" MN=\"A&quot;&lt;&amp;&apos;&gt;\" MID=\"1\" MT=\"0\" C=\"0\" A=\"0\" P=\"0\""
          " DESC_NAME=\"x&lt;y\">\n</DSP_CONTROL>" },
    };

    for (const auto& row : rows)
    {
        const String text = writeAddress (*row.address);
        EXPECT_EQ (String::fromUTF8 (row.text), text) << row.label;

        XDSPKorvelParameterID back;
        ASSERT_TRUE (readAddress (back, text)) << row.label;
        expectSameRecord (*row.address, back, row.label);
        // An address with an empty module name passes whatever XisTheSame answers; for that row
        // the field comparison above and the equal keys below carry the check.
        EXPECT_TRUE (back.XisTheSame (row.address) || row.address->XgetModuleDefinitionName().isEmpty()) << row.label;
        EXPECT_EQ (row.address->XregenerateProxyKey(), back.XregenerateProxyKey()) << row.label;
    }

    // The load refreshes the string of a Taldor-family address.
    XDSPKorvelParameterID back;
    ASSERT_TRUE (readAddress (back, writeAddress (full)));
    EXPECT_EQ (String ("/CTL/Logic/300/200/254/3/77"), back.XgetProtocolTargetString());

    expectEveryRefusalReported ([&] (FileOutputStream& stream) { return full.XupdateDSPParamXML (&stream); });
}

TEST (XDSPKorvelParameterIDXML, OlderAttributesAreReadAndWrittenAnew)
{
    // DEV_ID of the older form lands in the project ID, not the physical one. In the row of
    // wrapping numbers 65537 becomes 1, -1 becomes 65535, 257 becomes 1 and -2 becomes 254; "abc"
    // reads as 0 and " 12x" as 12.
    const struct { const char* element; Fields fields; unsigned long long physical; unsigned short project; } rows[] = {
        { "<DSP_CONTROL MOD_DEF_NAME=\"EQ\" MOD_ID=\"3\" DEV_ID=\"2\" MOD_TYPE=\"1\"/>",
          { XTaldorProcessTypeDSP, "EQ", 3, 1, 0, 0, 0 }, 0, 2 },
        // The older form wins over the newer names in the same element, and drops the physical ID.
        { "<DSP_CONTROL MOD_DEF_NAME=\"EQ\" MOD_ID=\"3\" DEV_ID=\"2\" MOD_TYPE=\"4\" CHNL_ID=\"5\" AUX_ID=\"6\" PARAM_ID=\"7\""
          " MN=\"New\" MID=\"9\" DEVICE_PHYSICAL_ID=\"8\" DEVICE_PERM_ID=\"9\" MT=\"9\" C=\"9\" A=\"9\" P=\"9\"/>",
          { XTaldorProcessTypeDSP, "EQ", 3, 4, 5, 6, 7 }, 0, 2 },
        // An empty older name is no older form.
        { "<DSP_CONTROL MOD_DEF_NAME=\"\" MOD_ID=\"3\" MN=\"New\" MID=\"9\" MT=\"1\" C=\"2\" A=\"3\" P=\"4\"/>",
          { XTaldorProcessTypeDSP, "New", 9, 1, 2, 3, 4 }, 0, 0 },
        // Numbers keep the low bits of their fields.
        { "<DSP_CONTROL VKR_PROC_T=\"2\" MN=\"W\" MID=\"65537\" DEVICE_PERM_ID=\"-1\" MT=\"257\" C=\"abc\" A=\"-2\" P=\" 12x\"/>",
          { XTaldorProcessTypeBinary, "W", 1, 1, 0, 254, 12 }, 0, 65535 },
        { "<DSP_CONTROL/>", { XTaldorProcessTypeDSP, "", 0, 0, 0, 0, 0 }, 0, 0 },
    };

    for (const auto& row : rows)
    {
        XDSPKorvelParameterID address;
        // The address starts with leftover values so that an attribute absent from the element
        // must be reset by the load. If loading only overwrote what it found, the bare element
        // would come back with 8 in its fields.
        fill (address, { XTaldorProcessTypeControl, "Stale", 8, 8, 8, 8, 8 });
        address.XsetDevicePhysicalID (8);
        address.XsetDeviceProjectPermID (8);
        ASSERT_TRUE (readAddress (address, row.element)) << row.element;
        expectFields (address, row.fields, row.element);
        EXPECT_EQ (row.physical, address.XgetDevicePhysicalID()) << row.element;
        EXPECT_EQ (row.project, address.XgetDeviceProjectPermID()) << row.element;

        // Whatever form was read, saving uses the newer names only, and the saved text must load
        // to the same record. The equals sign in the search ties the match to an attribute name.
        const String written = writeAddress (address);
        for (const char* older : { "MOD_DEF_NAME", "MOD_ID", "DEV_ID", "MOD_TYPE", "CHNL_ID", "AUX_ID", "PARAM_ID" })
            EXPECT_FALSE (written.contains (String (older) + "=")) << written;
        XDSPKorvelParameterID back;
        ASSERT_TRUE (readAddress (back, written));
        expectSameRecord (address, back, row.element);
    }
}

TEST (XDSPKorvelParameterIDXML, AddressesReadWithOneModuleNameShareItsText)
{
    // Every control bound to a module names it: the addresses read keep one text of it, in
    // either form, and another name keeps its own.
    XDSPKorvelParameterID first, second, older, other;
    ASSERT_TRUE (readAddress (first, "<DSP_CONTROL MN=\"Mixer_1\" MID=\"3\" MT=\"1\" C=\"0\" A=\"0\" P=\"1\"/>"));
    ASSERT_TRUE (readAddress (second, "<DSP_CONTROL MN=\"Mixer_1\" MID=\"4\" MT=\"1\" C=\"1\" A=\"0\" P=\"2\"/>"));
    ASSERT_TRUE (readAddress (older, "<DSP_CONTROL MOD_DEF_NAME=\"Mixer_1\" MOD_ID=\"3\"/>"));
    ASSERT_TRUE (readAddress (other, "<DSP_CONTROL MN=\"Mixer_2\" MID=\"3\" MT=\"1\" C=\"0\" A=\"0\" P=\"1\"/>"));

    // JUCE strings share their buffer by reference count, so equal addresses mean one shared text.
    // EXPECT_EQ on plain character pointers compares the addresses and not the characters, which
    // is exactly what is wanted here.
    const auto textOf = [] (const XDSPKorvelParameterID& address) { return address.XgetModuleDefinitionName().getCharPointer().getAddress(); };
    EXPECT_EQ (first.XgetModuleDefinitionName(), "Mixer_1");
    EXPECT_EQ (textOf (first), textOf (second));
    EXPECT_EQ (textOf (first), textOf (older));
    EXPECT_EQ (other.XgetModuleDefinitionName(), "Mixer_2");
    EXPECT_NE (textOf (first), textOf (other));
}

//==============================================================================
TEST (XDSPKorvelParameterID, ComparisonsTakeTheirFields)
{
    XDSPKorvelParameterID base;
    fill (base, { XTaldorProcessTypeDSP, "MixA", 12, 1, 2, 0, 5 });
    base.XsetDevicePhysicalID (100);
    base.XsetDeviceProjectPermID (3);

    using Check = bool (XDSPParameterID::*) (const XDSPParameterID*) const;
    // The order is tied to the columns of expected in each row. A new check needs a larger array
    // and one more value per row, because a row that is too short is silently filled up with
    // false.
    const Check checks[] = { &XDSPParameterID::XisTheSame, &XDSPParameterID::XisSimilarModuleType, &XDSPParameterID::XisTheSameDevice,
                             &XDSPParameterID::XisTheSameModulePermID, &XDSPParameterID::XisSimilarModuleParamType,
                             &XDSPParameterID::XisTheSameChannel, &XDSPParameterID::XisTheSameAux, &XDSPParameterID::XisTheSameParamID };

    // A change to one field of a copy, and the results of the checks in the order above.
    const struct { const char* change; std::function<void (XDSPKorvelParameterID&)> apply; bool expected[8]; } rows[] = {
        { "none", [] (XDSPKorvelParameterID&) {}, { true, true, true, true, true, true, true, true } },
        { "DSP type", [] (XDSPKorvelParameterID& a) { a.XsetDSPDeviceType (KorvelDSPTypeTaldor); }, { false, true, true, true, true, true, true, true } },
        { "processor", [] (XDSPKorvelParameterID& a) { a.XsetTaldorProcessorType (XTaldorProcessTypeControl); }, { false, true, true, true, true, true, true, true } },
        { "name", [] (XDSPKorvelParameterID& a) { a.XsetModuleDefinitionName (String ("MixB")); }, { false, false, true, true, false, true, true, true } },
        { "physical", [] (XDSPKorvelParameterID& a) { a.XsetDevicePhysicalID (101); }, { false, true, false, true, true, true, true, true } },
        { "project", [] (XDSPKorvelParameterID& a) { a.XsetDeviceProjectPermID (4); }, { false, true, false, true, true, true, true, true } },
        { "module ID", [] (XDSPKorvelParameterID& a) { a.XsetModulePermID (13); }, { false, true, true, false, true, true, true, true } },
        { "type", [] (XDSPKorvelParameterID& a) { a.XsetDSPModType (2); }, { false, true, true, true, false, true, true, true } },
        { "channel", [] (XDSPKorvelParameterID& a) { a.XsetDSPChannelID (3); }, { false, true, true, true, true, false, true, true } },
        { "aux", [] (XDSPKorvelParameterID& a) { a.XsetDSPAuxID (1); }, { false, true, true, true, true, true, false, true } },
        { "param", [] (XDSPKorvelParameterID& a) { a.XsetDSPParamID (6); }, { false, true, true, true, false, true, true, false } },
    };

    for (const auto& row : rows)
    {
        // Each row starts from a new copy, so changes do not add up. No keys are generated here,
        // yet the unchanged copy counts as the same: these comparisons look at the fields. Both
        // directions are called because the answer must not depend on which address is asked.
        XDSPKorvelParameterID other;
        other.XcopyFromIDObject (&base);
        row.apply (other);
        // Each pointer taken out of the table before the call: GCC's bounds check misreads an
        // indexed pointer to a virtual member inside the call expression.
        size_t index = 0;
        for (const Check check : checks)
        {
            const XDSPParameterID& one = base;
            const XDSPParameterID& two = other;
            EXPECT_EQ (row.expected[index], (one.*check) (&other)) << row.change << " check " << index;
            EXPECT_EQ (row.expected[index], (two.*check) (&base)) << row.change << " check " << index;
            ++index;
        }
    }
}

TEST (XDSPKorvelParameterID, CopyTakesEverythingButTheKeys)
{
    auto source = taldorAddress();
    fill (source, { XTaldorProcessTypeControl, "Logic", 7, 1, 2, 3, 4 });
    source.XsetDevicePhysicalID (55);
    source.XsetDeviceProjectPermID (6);
    source.XsetParameterDescriptionName ("Mute");
    source.XregenerateProxyKey();
    // A field changed after the build: the copy keeps the built-from fields, so its first key
    // is the key of the refreshed string, as the source's next regeneration gives it.
    source.XsetDSPParamID (9);

    XDSPKorvelParameterID copy;
    copy.XcopyFromIDObject (&source);
    expectSameRecord (source, copy, "copy");
    EXPECT_EQ (source.XgetProtocolTargetString(), copy.XgetProtocolTargetString());
    EXPECT_EQ (hash64 ("/CTL/Logic/7/1/2/3/9"), copy.XgenerateProxyKey());
    EXPECT_EQ (0x01020309, copy.XgenerateParamKey());

    // A copy into an address that has keys leaves them until it regenerates.
    XDSPKorvelParameterID keyed;
    const int64 ownKey = keyed.XregenerateProxyKey();
    keyed.XcopyFromIDObject (&source);
    EXPECT_EQ (ownKey, keyed.XgenerateProxyKey());
    EXPECT_EQ (0, keyed.XgenerateParamKey());
    EXPECT_EQ (hash64 ("/CTL/Logic/7/1/2/3/9"), keyed.XregenerateProxyKey());
}

TEST (XDSPKorvelParameterID, DumpWritesOneErrorLine)
{
    auto address = taldorAddress();
    fill (address, { XTaldorProcessTypeBinary, "MixA", 12, 1, 2, 0, 5 });
    // With every bit set, the physical ID would be printed as -1 if it were treated as signed. The
    // key is regenerated first so that the line contains a built target string, and the capture is
    // set up before the dump so that it sees the output.
    address.XsetDevicePhysicalID (0xFFFFFFFFFFFFFFFFull);
    address.XregenerateProxyKey();

    XLogCapture log;
    address.XdumpParameterID();
    EXPECT_EQ (1, log.XcountErrorLines ("Cabrelon DSP Parameter: Protocol Type: 1 Taldor processor type: 2 Protocol Target String: "
                                        "/D_B/MixA/12/1/2/0/5 Physical Device: 18446744073709551615 mod ID:12 ->MixA ModType:1 Ch:2"
                                        " Aux:0 Param:5"))
        << log.XgetText();
}

TEST (XDSPKorvelParameterIDXML, GatheredAtAnyPlaceOfAnElementTheBytesAreTheSame)
{
    // A control gathers its address after its own attributes: wherever the element starts in
    // the gathering, near its end or over it, its bytes are those of the element alone.
    XDSPKorvelParameterID panel;
    panel.XsetDSPDeviceType (KorvelDSPTypeTaldor);
    fill (panel, { XTaldorProcessTypeDSP, "VKRCPU_0", 3, 0, 9, 0, 10 });
    panel.XsetDevicePhysicalID (0x001C2B200013ull);

    XDSPKorvelParameterID widest;
    // The smallest int is written as a subtraction because 2147483648 alone does not fit an int.
    // Together with the 20-digit physical ID this gives numbers with the most characters their
    // types can have.
    widest.XsetDSPDeviceType ((KorvelDSPType) (-2147483647 - 1));
    fill (widest, { (XTaldorProcessType) 2147483647, "Logic_12", 65535, 255, 255, 255, 255 });
    widest.XsetDevicePhysicalID (~0ull);
    widest.XsetDeviceProjectPermID (65535);
    widest.XsetParameterDescriptionName ("Level & \"gain\"");

    // 180 characters, used for both name and description, make an element far longer than the
    // others, with nothing in it to escape.
    const String longName = String::repeatedString ("Mixer_", 30);
    XDSPKorvelParameterID longPlain;
    fill (longPlain, { XTaldorProcessTypeBinary, "", 7, 10, 99, 100, 1 });
    longPlain.XsetModuleDefinitionName (longName);
    longPlain.XsetParameterDescriptionName (longName);

    // The first character that needs escaping comes after 56 plain ones, so an escape check that
    // looks only at the start of a text would miss it.
    const String lateEscape = String::repeatedString ("abcdefgh", 7) + "<&>" + String::repeatedString ("z", 9);
    XDSPKorvelParameterID late;
    fill (late, { XTaldorProcessTypeDSP, "", 1, 1, 1, 1, 1 });
    late.XsetModuleDefinitionName (lateEscape);
    late.XsetDevicePhysicalID (9);

    XDSPKorvelParameterID wide;
    // The two-byte letter must pass through as it is, while the tab becomes a numeric character
    // reference, since a literal tab in an attribute would be read back as a space.
    fill (wide, { XTaldorProcessTypeControl, "Mischer \xc3\x84\tx", 10, 0, 0, 0, 0 });
    wide.XsetDeviceProjectPermID (1);

    XDSPKorvelParameterID bare;

    const struct { const char* label; XDSPKorvelParameterID* address; String text; } rows[] = {
        { "panel", &panel,
          "\n<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"3\" DEVICE_PHYSICAL_ID=\"120982601747\" MT=\"0\" C=\"9\" A=\"0\""
          " P=\"10\">\n</DSP_CONTROL>" },
        { "widest numbers", &widest,
          "\n<DSP_CONTROL VKR_PROC_T=\"2147483647\" DSP_TYPE=\"-2147483648\" MN=\"Logic_12\" MID=\"65535\""
          " DEVICE_PHYSICAL_ID=\"18446744073709551615\" DEVICE_PERM_ID=\"65535\" MT=\"255\" C=\"255\" A=\"255\" P=\"255\""
          " DESC_NAME=\"Level &amp; &quot;gain&quot;\">\n</DSP_CONTROL>" },
        { "long names", &longPlain,
          "\n<DSP_CONTROL VKR_PROC_T=\"2\" DSP_TYPE=\"0\" MN=\"" + longName + "\" MID=\"7\" MT=\"10\" C=\"99\" A=\"100\" P=\"1\""
          " DESC_NAME=\"" + longName + "\">\n</DSP_CONTROL>" },
        { "late escape", &late,
          "\n<DSP_CONTROL DSP_TYPE=\"0\" MN=\"" + String::repeatedString ("abcdefgh", 7) + "&lt;&amp;&gt;zzzzzzzzz\" MID=\"1\""
          " DEVICE_PHYSICAL_ID=\"9\" MT=\"1\" C=\"1\" A=\"1\" P=\"1\">\n</DSP_CONTROL>" },
        { "wide and control characters", &wide,
          String::fromUTF8 ("\n<DSP_CONTROL VKR_PROC_T=\"1\" DSP_TYPE=\"0\" MN=\"Mischer \xc3\x84&#9;x\" MID=\"10\" DEVICE_PERM_ID=\"1\""
                            " MT=\"0\" C=\"0\" A=\"0\" P=\"0\">\n</DSP_CONTROL>") },
        { "new address", &bare, "\n<DSP_CONTROL DSP_TYPE=\"0\" MN=\"\" MT=\"0\" C=\"0\" A=\"0\" P=\"0\">\n</DSP_CONTROL>" },
    };

    std::vector<int> starts { 0, 1, 7, 100 };
    // Starts move one byte at a time, so a limit of the gathering within this stretch meets the
    // elements at many different places, inside names, numbers and escapes alike. With the four
    // early starts that makes 245 per row.
    for (int start = 280; start <= 520; ++start)
        starts.push_back (start);

    for (const auto& row : rows)
    {
        // The element written alone is checked first, so a failure in the loop below points to the
        // gathering and not to the expected text.
        EXPECT_EQ (row.text, writeAddress (*row.address)) << row.label;
        for (const int start : starts)
        {
            const std::string before ((size_t) start, 'x');
            const String text = korvelgenerictest::writeText ([&] (FileOutputStream& stream)
            {
                // Each start gets its own pieces, so nothing is carried over from the one before.
                // The chain stops at the first step that fails and returns false from the writer.
                // The filler text outlives the pieces, so its bytes are valid until everything is
                // written.
                XXMLPieces pieces;
                return pieces.append (before.data(), before.size()) && row.address->XgatherDSPParamXML (pieces, &stream)
                    && pieces.writeTo (&stream);
            });
            // An assertion that ends the test at the first mismatch, because one fault would
            // otherwise be reported for hundreds of neighbouring starts.
            ASSERT_EQ (String (before) + row.text, text) << row.label << " from " << start;
        }
    }
}
