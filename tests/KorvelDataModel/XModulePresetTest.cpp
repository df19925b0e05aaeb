/*
 * Checks single parameter values, the presets that hold them, and the lists made from presets for
 * display. A value is found by a key packed from module type, channel, aux and parameter; a preset
 * keeps its values ordered by that key. The write helpers turn objects into text and the read
 * helper parses it back, so most file checks are round trips. The list tests also need module
 * definitions, which their fixture installs and removes, because unit, precision and the choice of
 * listed parameters come from there.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XModulePreset.h"
#include "KorvelID/XLogCapture.h"
#include "XModuleValueTestSupport.h"
#include <gtest/gtest.h>

using namespace XModuleValueTest;

namespace
{
    // Must match the ID written in C_listDefinition. The definition without aux uses the next
    // number, and TearDown removes both by this constant.
    constexpr unsigned int C_listModuleID = 6180600;

    // Parameter 1 is listed (module type 2, unit "dB", one decimal), 2 is only read from the
    // device (module type 1) and 3 is kept out of presets.
    const char* const C_listDefinition =
        "<DEFINITION ID=\"6180600\" NAME=\"PRESET_LIST_TEST\" IS_USE_AUX=\"TRUE\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" MODTYPE=\"2\" UNIT=\"dB\" PRECISION=\"1\" D_MIN=\"-800\" D_MAX=\"120\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Level\" MODTYPE=\"1\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Hold\" MODTYPE=\"2\" NO_PRESET=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"Mute\" MODTYPE=\"2\"/>"
        "</DEFINITION>";

    // Has no IS_USE_AUX attribute, which is the difference that the aux test depends on.
    const char* const C_noAuxDefinition =
        "<DEFINITION ID=\"6180601\" NAME=\"PRESET_LIST_NO_AUX\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" MODTYPE=\"2\"/>"
        "</DEFINITION>";

    // Returns null both when the text does not parse and when the preset refuses the element, so
    // callers check one thing. The preset is initialised before it loads.
    std::unique_ptr<XModulePreset> xreadPreset (const String& text)
    {
        auto element = xparse (text);
        auto preset = std::make_unique<XModulePreset>();
        preset->XobjectInitialize();
        if (element == nullptr || ! preset->XloadXML (element.get()))
            return nullptr;
        return preset;
    }

    String xwritePreset (XModulePreset& preset)
    {
        return xwriteWith ([&] (FileOutputStream* stream) { return preset.XupdateXML (stream, true, false, true); });
    }

    // Writes one value without a preset around it, which lets its exact text be compared.
    String xwriteValue (XModuleValue& value)
    {
        return xwriteWith ([&] (FileOutputStream* stream) { return value.XupdateModuleValueXML (stream); });
    }
}

//==============================================================================
TEST (XModuleValue, TheKeyIsTypeChannelAuxAndParameterFromHighToLowByte)
{
    // Each part fills one byte: 0x12, 0xFF, 0x03 and 0x9A give 0x12FF039A. Parts above 0x7F are
    // used so that a sign extension would spoil the result.
    XModuleValue value (0x12, 0xFF, 0x03, 0x9A, var (0));
    EXPECT_EQ (value.XgenerateParamKey(), 0x12FF039Au);

    // The opposite direction: the key is taken apart again. The top byte 0xFE sets the highest
    // bit, so the key has to be handled as unsigned.
    XModuleValue fromKey (0xFE010203u, var (0));
    const auto& description = fromKey.XgetParamDesc();
    EXPECT_EQ (description.XgetDSPModType(), 0xFE);
    EXPECT_EQ (description.XgetDSPChannelID(), 0x01);
    EXPECT_EQ (description.XgetDSPAuxID(), 0x02);
    EXPECT_EQ (description.XgetDSPParamID(), 0x03);
    EXPECT_EQ (fromKey.XgenerateParamKey(), 0xFE010203u);
}

TEST (XModuleValue, TheTypeFollowsTheVariantEachTimeItIsSet)
{
    XModuleValue value (1, 2, 3, 4, var (7));
    EXPECT_EQ (value.XgetValueType(), (unsigned int) KorvelValueDataTypeInteger);
    // The same object changes its type three times, so the type must be worked out again at each
    // set and not only in the constructor.
    value.XsetValue (var (2.5));
    EXPECT_EQ (value.XgetValueType(), (unsigned int) KorvelValueDataTypeDouble);
    value.XsetValue (var (true));
    EXPECT_EQ (value.XgetValueType(), (unsigned int) KorvelValueDataTypeBoolean);
    value.XsetValue (var ("on"));
    EXPECT_EQ (value.XgetValueType(), (unsigned int) KorvelValueDataTypeString);
}

// How each value type is written and what reads back.
struct XValueTextCase
{
    // Also becomes the end of the generated test's name, so it must be unique and made of letters
    // and digits only.
    const char* name;
    var value;
    const char* written;
};

class XModuleValueText : public testing::TestWithParam<XValueTextCase> {};

TEST_P (XModuleValueText, IsWrittenInItsTextFormAndReadsBack)
{
    // The parts 2, 0, 1 and 9 appear as MT, C, A and P in each expected text; change them
    // together.
    XModuleValue value (2, 0, 1, 9, GetParam().value);
    const String text = xwriteValue (value);
    EXPECT_EQ (text, String (GetParam().written));

    // The written text begins with a line break, which is trimmed before parsing.
    auto element = xparse (text.trim());
    ASSERT_NE (element, nullptr);
    // Starts out empty, so key, type and value can only come from the element.
    XModuleValue read;
    EXPECT_TRUE (read.XloadModuleValueXML (element.get()));
    EXPECT_EQ (read.XgenerateParamKey(), value.XgenerateParamKey());
    EXPECT_EQ (read.XgetValueType(), value.XgetValueType());
    EXPECT_TRUE (read.XgetValue() == value.XgetValue()) << read.XgetValue().toString();
}

// An integer is written without VT, and the other types carry 1, 2 or 3. Booleans are stored as 1
// or 0, not as words, and markup characters in strings are escaped.
INSTANTIATE_TEST_SUITE_P (
    Types, XModuleValueText,
    testing::Values (
        XValueTextCase { "Integer", var (-42), "\n<DSP_V MT=\"2\" C=\"0\" A=\"1\" P=\"9\" V=\"-42\"></DSP_V>" },
        XValueTextCase { "BooleanTrue", var (true), "\n<DSP_V MT=\"2\" C=\"0\" A=\"1\" P=\"9\" VT=\"1\" V=\"1\"></DSP_V>" },
        XValueTextCase { "BooleanFalse", var (false), "\n<DSP_V MT=\"2\" C=\"0\" A=\"1\" P=\"9\" VT=\"1\" V=\"0\"></DSP_V>" },
        XValueTextCase { "Double", var (2.5), "\n<DSP_V MT=\"2\" C=\"0\" A=\"1\" P=\"9\" VT=\"2\" V=\"2.5\"></DSP_V>" },
        XValueTextCase { "EscapedString", var ("a<b & \"c\""),
                         "\n<DSP_V MT=\"2\" C=\"0\" A=\"1\" P=\"9\" VT=\"3\" V=\"a&lt;b &amp; &quot;c&quot;\"></DSP_V>" }),
    [] (const testing::TestParamInfo<XValueTextCase>& info) { return std::string (info.param.name); });

TEST (XModuleValue, WithoutVTTheTextIsAnIntegerAndOnlyOneReadsTrue)
{
    XModuleValue integer;
    // The parsed element is a temporary that lives until the end of the statement, so the value
    // must have taken what it needs by then.
    integer.XloadModuleValueXML (xparse ("<DSP_V MT=\"1\" C=\"2\" A=\"3\" P=\"4\" V=\"17\"/>").get());
    EXPECT_EQ (integer.XgetValueType(), (unsigned int) KorvelValueDataTypeInteger);
    EXPECT_EQ ((int) integer.XgetValue(), 17);
    EXPECT_EQ (integer.XgenerateParamKey(), 0x01020304u);

    // These texts would pass for true elsewhere or are empty. With VT 1 they still give a boolean,
    // and its value is false; even the number 2 does not count as true.
    for (const char* text : { "true", "yes", "2", "" })
    {
        XModuleValue boolean;
        boolean.XloadModuleValueXML (xparse (String ("<DSP_V VT=\"1\" V=\"") + text + "\"/>").get());
        EXPECT_EQ (boolean.XgetValueType(), (unsigned int) KorvelValueDataTypeBoolean) << text;
        EXPECT_FALSE ((bool) boolean.XgetValue()) << text;
    }

    XModuleValue one;
    one.XloadModuleValueXML (xparse ("<DSP_V VT=\"1\" V=\"1\"/>").get());
    EXPECT_TRUE ((bool) one.XgetValue());
}

TEST (XModuleValue, TheOlderAttributeNamesAreReadWhenTheElementNamesItsModule)
{
    XModuleValue value;
    // The presence of MOD_DEF_NAME selects the longer attribute names. The four numbers 5 to 8
    // land in the key from the highest to the lowest byte.
    value.XloadModuleValueXML (
        xparse ("<DSP_V MOD_DEF_NAME=\"EQ\" MOD_TYPE=\"5\" CHNL_ID=\"6\" AUX_ID=\"7\" PARAM_ID=\"8\" V=\"3\"/>").get());
    EXPECT_EQ (value.XgenerateParamKey(), 0x05060708u);
}

//==============================================================================
class XModulePresetTest : public testing::Test
{
protected:
    // The preset is a plain member and does not come from the factory, so it has to be initialised
    // by hand.
    void SetUp() override    { preset.XobjectInitialize(); }

    XModulePreset preset;
};

TEST_F (XModulePresetTest, IsWrittenWithItsIDAndValuesAndReadsBack)
{
    ASSERT_TRUE (preset.XsetPresetID (12));
    ASSERT_TRUE (preset.XsetValue (2, 0, 0, 1, var (5)));
    ASSERT_TRUE (preset.XsetValue (2, 1, 0, 1, var (1.25)));
    // Gives the preset the object ID that is written as DEF_ID. The factory does this for objects
    // it makes, as the factory test shows.
    preset.XreMapObjectID (XModulePreset::C_objectID);

    const String text = xwritePreset (preset);
    EXPECT_TRUE (text.startsWith ("\n<PRESET DEF_ID=\"230000\" ID=\"12\">")) << text;
    EXPECT_TRUE (text.endsWith ("\n</PRESET>")) << text;

    auto read = xreadPreset (text);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->XgetPresetID(), 12);
    EXPECT_EQ (read->XgetNumberOfValues(), 2);
    // Reads the second value because it is a double: both its type and its fraction must survive
    // the file.
    var value;
    ASSERT_TRUE (read->XgetValue (2, 1, 0, 1, value));
    EXPECT_TRUE (value.isDouble());
    EXPECT_EQ ((double) value, 1.25);
}

TEST_F (XModulePresetTest, ValuesAreKeptAndWrittenInAscendingKeyOrderWhateverOrderTheyCameIn)
{
    // Keys 101 apart share a slot of a 101-place table; the high ones order as unsigned numbers.
    const unsigned int added[] = { 0x80000001u, 0x00000203u, 0x02000000u, 0x00000102u, 0xFF000000u, 0x00000001u, 0x00000066u };
    // The value is the low byte of its key, so the look-ups at the end can work out what to
    // expect. Key 0x66 is 102, which is 1 + 101 and so shares a slot with key 1.
    for (auto key : added)
        ASSERT_TRUE (preset.XsetValue (key, var ((int) (key & 0xFF))));

    // The keys in the order of the file's elements.
    const auto written = [this]
    {
        Array<unsigned int> keys;
        if (auto element = xparse (xwritePreset (preset)))
            for (auto* value : element->getChildWithTagNameIterator ("DSP_V"))
                keys.add (XModuleValue::XmakeParamKey ((uint8) value->getIntAttribute ("MT"), (uint8) value->getIntAttribute ("C"),
                                                       (uint8) value->getIntAttribute ("A"), (uint8) value->getIntAttribute ("P")));
        return keys;
    };
    // Compared as signed numbers, 0x80000001 and 0xFF000000 would be negative and come first; here
    // they must come last.
    const Array<unsigned int> ascending { 0x00000001u, 0x00000066u, 0x00000102u, 0x00000203u, 0x02000000u, 0x80000001u, 0xFF000000u };
    EXPECT_EQ (preset.XgetKeys(), ascending);
    EXPECT_EQ (written(), ascending);

    // A removal from the middle and an addition between two keys keep the order and the look-ups.
    ASSERT_TRUE (preset.XremoveValue (0x00000102u));
    ASSERT_TRUE (preset.XsetValue (0x00000103u, var (7)));
    const Array<unsigned int> changed { 0x00000001u, 0x00000066u, 0x00000103u, 0x00000203u, 0x02000000u, 0x80000001u, 0xFF000000u };
    EXPECT_EQ (preset.XgetKeys(), changed);
    EXPECT_EQ (written(), changed);
    EXPECT_FALSE (preset.XhasValueDefined (0x00000102u));
    for (auto key : changed)
    {
        var value;
        ASSERT_TRUE (preset.XgetValue (key, value)) << key;
        // Key 0x103 was given 7, although its low byte is 3, so a value left over or mixed up
        // would show.
        EXPECT_EQ ((int) value, key == 0x00000103u ? 7 : (int) (key & 0xFF)) << key;
    }
}

TEST_F (XModulePresetTest, TheSecondValueOfOneKeyIsDroppedWithItsLogLine)
{
    XLogCapture log;
    // Both elements have the key 0x02000001. The first one wins with 10, the second is refused,
    // and the load as a whole still succeeds.
    auto read = xreadPreset ("<PRESET ID=\"3\"><DSP_V MT=\"2\" C=\"0\" A=\"0\" P=\"1\" V=\"10\"/>"
                             "<DSP_V MT=\"2\" C=\"0\" A=\"0\" P=\"1\" V=\"20\"/></PRESET>");
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->XgetNumberOfValues(), 1);
    var value;
    ASSERT_TRUE (read->XgetValue (0x02000001u, value));
    EXPECT_EQ ((int) value, 10);
    EXPECT_EQ (log.XcountErrorLines ("XModulePreset::XaddValue: Error adding DSP value to preset"), 1);
}

TEST_F (XModulePresetTest, TakesPresetIDsBelow200AndTheCurrentValueSetOnly)
{
    XLogCapture log;
    // Tests both sides of each limit: 199 is the highest ordinary ID and 1000 the single higher
    // one taken here. A refused ID is logged and leaves the former one, 1000, in place.
    EXPECT_TRUE (preset.XsetPresetID (199));
    EXPECT_TRUE (preset.XsetPresetID (1000));
    EXPECT_FALSE (preset.XsetPresetID (200));
    EXPECT_FALSE (preset.XsetPresetID (999));
    EXPECT_EQ (preset.XgetPresetID(), 1000);
    EXPECT_EQ (log.XcountErrorLines ("XModulePreset::XsetPresetID: Error Setting preset ID:200"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XModulePreset::XsetPresetID: Error Setting preset ID:999"), 1);
}

TEST_F (XModulePresetTest, SetUpdatesAPresentKeyAndAddRefusesOne)
{
    ASSERT_TRUE (preset.XsetValue (0x01000001u, var (1)));
    // Setting a present key replaces its value, and the type with it, without adding a second
    // entry.
    ASSERT_TRUE (preset.XsetValue (0x01000001u, var ("text")));
    EXPECT_EQ (preset.XgetNumberOfValues(), 1);
    EXPECT_EQ (preset.XfindValue (0x01000001u)->XgetValueType(), (unsigned int) KorvelValueDataTypeString);

    XLogCapture log;
    // The refused value is not taken over, so a local object can be passed. The null pointer below
    // is refused and logged the same way, which makes two lines.
    XModuleValue duplicate (0x01000001u, var (2));
    EXPECT_FALSE (preset.XaddValue (&duplicate));
    EXPECT_FALSE (preset.XaddValue (nullptr));
    EXPECT_EQ (log.XcountErrorLines ("XModulePreset::XaddValue: Error adding DSP value to preset"), 2);
}

TEST_F (XModulePresetTest, RemovingAnAbsentKeyLogsAndADetachedValueLeavesThePreset)
{
    ASSERT_TRUE (preset.XsetValue (3, 4, 5, 6, var (9)));
    // Detaching hands the value over to the caller, who has to delete it. Asking again for the
    // same key gives null.
    std::unique_ptr<XModuleValue> detached (preset.XdetachValue (3, 4, 5, 6));
    ASSERT_NE (detached, nullptr);
    EXPECT_TRUE (preset.XisEmpty());
    EXPECT_EQ (preset.XdetachValue (3, 4, 5, 6), nullptr);

    XLogCapture log;
    // Removal by key and removal by pointer each log their own text. The two differ in one word
    // only, so they are counted separately.
    EXPECT_FALSE (preset.XremoveValue (3, 4, 5, 6));
    EXPECT_FALSE (preset.XremoveValue (detached.get()));
    EXPECT_EQ (log.XcountErrorLines ("XModulePreset::XremoveValue: Error removing DSP value from preset"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XModulePreset::XremoveValue: Error removing DSP value to preset"), 1);
}

TEST_F (XModulePresetTest, CopyMakesBothPresetsHoldTheSameKeysAndValues)
{
    XModulePreset source;
    // Covers the three possible cases: key 1 is only in the source and is added, key 2 is in both
    // and changes from 99 to 20, key 3 is only in the target and must go.
    source.XsetValue (1, 0, 0, 1, var (10));
    source.XsetValue (1, 0, 0, 2, var (20));
    preset.XsetValue (1, 0, 0, 2, var (99));
    preset.XsetValue (1, 0, 0, 3, var (30));

    preset.XcopyPreset (source);

    // Takes the keys by value, so sorting does not touch the preset.
    auto sorted = [] (Array<unsigned int> keys) { keys.sort(); return keys; };
    EXPECT_EQ (sorted (preset.XgetKeys()), sorted (source.XgetKeys()));
    var value;
    ASSERT_TRUE (preset.XgetValue (1, 0, 0, 2, value));
    EXPECT_EQ ((int) value, 20);
    EXPECT_FALSE (preset.XhasValueDefined (1, 0, 0, 3));
}

TEST_F (XModulePresetTest, ApplyWritesSharedKeysAndLogsTheKeysTheTargetLacks)
{
    XModulePreset target;
    // Unlike a copy, applying neither adds nor removes keys. Parameter 1 is shared and becomes 5,
    // parameter 9 is only in the target and keeps its 7.
    target.XsetValue (1, 0, 0, 1, var (0));
    target.XsetValue (1, 0, 0, 9, var (7));
    preset.XsetValue (1, 0, 0, 1, var (5));
    preset.XsetValue (0xAB, 0xFF, 2, 3, var (6));

    XLogCapture log;
    preset.XapplyPreset (target);

    var value;
    ASSERT_TRUE (target.XgetValue (1, 0, 0, 1, value));
    EXPECT_EQ ((int) value, 5);
    ASSERT_TRUE (target.XgetValue (1, 0, 0, 9, value));
    EXPECT_EQ ((int) value, 7);
    EXPECT_FALSE (target.XhasValueDefined (0xAB, 0xFF, 2, 3));
    // The key that the target lacks is logged in lower-case hexadecimal: 0xAB, 0xFF, 2 and 3 give
    // abff0203.
    EXPECT_EQ (log.XcountErrorLines ("XModulePreset::XapplyPreset: Error applying preset value key:abff0203"), 1);
}

TEST_F (XModulePresetTest, CloneCopiesIDAndValuesAndRefusesAnotherKind)
{
    preset.XsetPresetID (42);
    preset.XsetValue (1, 2, 3, 4, var (5));
    XModulePreset clone;
    preset.XobjectClone (&clone, true);
    EXPECT_EQ (clone.XgetPresetID(), 42);
    var value;
    ASSERT_TRUE (clone.XgetValue (1, 2, 3, 4, value));
    EXPECT_EQ ((int) value, 5);

    XLogCapture log;
    // A bare base object is no preset, so cloning into it must end with a logged error.
    XBaseObject other;
    preset.XobjectClone (&other, true);
    EXPECT_EQ (log.XcountErrorLines ("XModulePreset::XobjectClone: Invalid object type!"), 1);
}

TEST_F (XModulePresetTest, CountsTheValuesOfOneParameterThatHoldTheIntegerOne)
{
    // Parameter 5 is set on three channels and holds 1 on two of them. Parameter 6 also holds 1
    // but must not be counted, so the result is 2.
    preset.XsetValue (1, 0, 0, 5, var (1));
    preset.XsetValue (1, 1, 0, 5, var (1));
    preset.XsetValue (1, 2, 0, 5, var (0));
    preset.XsetValue (1, 0, 0, 6, var (1));
    EXPECT_EQ (preset.XcheckNumberOfParametersWithValue1 (5), 2);
}

TEST (XModulePresetFactory, MakesAPresetForItsObjectID)
{
    // The caller owns the raw pointer that the factory returns.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XModulePreset::C_objectID, nullptr, nullptr));
    auto* preset = dynamic_cast<XModulePreset*> (object.get());
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->XgetPresetID(), 0);
    EXPECT_EQ (preset->XgetObjectID(), XModulePreset::C_objectID);
}

//==============================================================================
class XModulePresetListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        definition = xinstallDefinition (C_listDefinition);
        noAux = xinstallDefinition (C_noAuxDefinition);
        ASSERT_NE (definition, nullptr);
        ASSERT_NE (noAux, nullptr);
        preset.XobjectInitialize();
    }

    void TearDown() override
    {
        // The definitions are registered outside the fixture, so they must be removed here or they
        // would still be there for later tests.
        xremoveDefinition (C_listModuleID);
        xremoveDefinition (C_listModuleID + 1);
    }

    // Borrowed pointers: the definitions are removed by ID and not deleted through these.
    XDSPModuleDefinition* definition = nullptr;
    XDSPModuleDefinition* noAux = nullptr;
    XModulePreset preset;
    // A listed value keeps the address of the device name, not a copy, so such names must live as
    // long as the listing is used.
    const String device { "Rack" };
    const String component { "EQ 1" };
};

TEST_F (XModulePresetListTest, ListsByChannelAuxAndParameterAndSkipsReadOnlyAndNoPresetValues)
{
    // The values go in out of order, so the sorted result cannot come from the order of the calls.
    preset.XsetValue (2, 1, 0, 1, var (10));
    preset.XsetValue (2, 0, 1, 1, var (20));
    preset.XsetValue (2, 0, 0, 4, var (1));
    preset.XsetValue (2, 0, 0, 1, var (-35));
    preset.XsetValue (1, 0, 0, 2, var (3));    // only read from the device
    preset.XsetValue (2, 0, 0, 3, var (3));    // kept out of presets

    // Receives pointers to values that the preset still owns; do not delete them.
    Array<XModuleValue*> list;
    preset.XfillPresetList (list, 0, device, component, definition);

    std::vector<unsigned int> keys;
    for (auto* value : list)
        keys.push_back (value->XgenerateParamKey());
    // Channel decides before aux, and aux before parameter: channel 0 with aux 0 gives parameters
    // 1 and 4, then comes aux 1, then channel 1.
    EXPECT_EQ (keys, (std::vector<unsigned int> { 0x02000001u, 0x02000004u, 0x02000101u, 0x02010001u }));

    // The stored number is an integer in tenths because the precision is 1: -35 is shown as -3.5,
    // followed by the unit.
    EXPECT_EQ (list[0]->XgetListDisplayText(), String ("-3.5dB"));
    EXPECT_EQ (*list[0]->XgetListParameterName(), String ("Gain"));
    EXPECT_EQ (list[2]->XgetListAux(), 1);

    // The unlisted values still carry their list fields.
    EXPECT_TRUE (preset.XfindValue (0x01000002u)->XisListFilled());
    EXPECT_TRUE (preset.XfindValue (0x02000003u)->XisListFilled());
}

TEST_F (XModulePresetListTest, ValuesOfAModuleWithoutAuxCarryAuxMinusOne)
{
    // The key itself has aux 3. The list field shows -1 in its place because the definition does
    // not use aux.
    preset.XsetValue (2, 0, 3, 1, var (1));
    Array<XModuleValue*> list;
    preset.XfillPresetList (list, 0, device, component, noAux);
    ASSERT_EQ (list.size(), 1);
    EXPECT_EQ (list[0]->XgetListAux(), -1);
}

TEST_F (XModulePresetListTest, WithoutADefinitionNothingIsListed)
{
    preset.XsetValue (2, 0, 0, 1, var (1));
    Array<XModuleValue*> list;
    preset.XfillPresetList (list, 0, device, component, nullptr);
    EXPECT_TRUE (list.isEmpty());
    // Without a definition the fields are not filled either, unlike values that are merely left
    // out of a list.
    EXPECT_FALSE (preset.XfindValue (0x02000001u)->XisListFilled());
}

TEST_F (XModulePresetListTest, AListingShowsTheValueAndNamesOfThatListing)
{
    preset.XsetValue (2, 0, 0, 1, var (10));
    Array<XModuleValue*> first;
    preset.XfillPresetList (first, 0, device, component, definition);
    ASSERT_EQ (first.size(), 1);
    EXPECT_EQ (first[0]->XgetListDisplayText(), String ("1.0dB"));

    // The preset updates the same value from 10 to -60. The second listing must work out text and
    // names anew and not keep those of the first.
    preset.XsetValue (2, 0, 0, 1, var (-60));
    const String otherDevice ("Stage");
    Array<XModuleValue*> second;
    preset.XfillPresetList (second, 0, otherDevice, component, definition);
    ASSERT_EQ (second.size(), 1);
    EXPECT_EQ (second[0]->XgetListDisplayText(), String ("-6.0dB"));
    // Compares addresses, which is why the name is a variable that outlives the call.
    EXPECT_EQ (second[0]->XgetListDeviceName(), &otherDevice);
}

TEST (XModuleValueComparator, OrdersByDeviceThenComponentAndTreatsUnlistedValuesAsEqual)
{
    const String a ("A"), b ("B");
    XModuleValue first (1, 5, 0, 9, var (0)), second (1, 0, 0, 1, var (0)), unlisted (1, 0, 0, 0, var (0));
    // The first value has the smaller device name but the larger component name, channel and
    // parameter. Only a comparison that starts with the device puts it first.
    first.XfillListFields (a, b, 5, 0, a, {});
    second.XfillListFields (b, a, 0, 0, a, {});
    EXPECT_LT (XModuleValueComparator::compareElements (&first, &second), 0);
    EXPECT_GT (XModuleValueComparator::compareElements (&second, &first), 0);
    // A value without list fields compares as equal, and so does a null pointer, so neither is
    // read as if it had names.
    EXPECT_EQ (XModuleValueComparator::compareElements (&first, &unlisted), 0);
    EXPECT_EQ (XModuleValueComparator::compareElements (nullptr, &first), 0);
}

// A walk with a kept place finds what the plain look-up finds, whatever order it asks in: keys
// in order, one skipped, one missing, a step back and the same key twice.
TEST (XModulePreset, AWalkFromAKeptPlaceFindsWhatTheSearchFinds)
{
    XModulePreset preset;
    preset.XobjectInitialize();
    for (unsigned int key : { 3u, 5u, 6u, 9u, 40u })
        ASSERT_TRUE (preset.XsetValue (key, var ((int) key * 10)));

    // Carried from call to call, also past misses and steps back, so each search starts from where
    // the former one ended.
    size_t place = 0;
    // Asks for 9 with 6 skipped, for 7 which is missing, for 41 beyond the last key and for 0
    // below the first. Then come steps back and 6 twice.
    for (unsigned int key : { 3u, 5u, 9u, 7u, 40u, 41u, 5u, 6u, 6u, 0u, 3u, 2u })
    {
        auto* expected = preset.XfindValue (key);
        EXPECT_EQ (preset.XfindValue (key, place), expected) << key;
        if (expected != nullptr)
            EXPECT_EQ ((int) expected->XgetValue(), (int) key * 10);
    }
    // The place comes from another preset and need not fit this empty one. The search must still
    // return null.
    EXPECT_EQ (XModulePreset().XfindValue (1, place), nullptr);
}
