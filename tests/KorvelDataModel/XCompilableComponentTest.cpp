/*
 * Checks how a compilable module keeps its parameter values: which current values exist for a
 * channel and aux count, how presets, proxies and the copy buffer move them, and what an XML write
 * and read preserves. A synthetic definition covers the duplication policies, a factory hook
 * supplies the test objects, and the tests drive a module with two inputs through its own calls.
 * Values are addressed by a 32 bit key that two small helpers build and take apart. Definition,
 * hook, proxy manager and copy buffer are static state, so the code that fills one also clears it.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "XModelTestClasses.h"
#include "XModuleValueTestSupport.h"
#include <gtest/gtest.h>
#include <set>
#include <tuple>

using namespace XModuleValueTest;

namespace
{
    // The same number stands in the definition text and in the DEF_ID of the XML literals below; a
    // change here has to be made there too.
    constexpr KorvelObjectID C_layoutModuleID = 6180700;
    constexpr KorvelObjectID C_plainLeafID = 6180701;    // made by the factory, but no editing attributes

    // One parameter of each duplication policy (its ID is the policy number, its module type the
    // ID + 1, its default 10 + the ID; the channel one is left out of presets), and one without
    // current values.
    const char* const C_layoutDefinition =
        "<DEFINITION ID=\"6180700\" NAME=\"VALUE_LAYOUT_TEST\" IS_USE_AUX=\"TRUE\"><IO IN_1_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"0\" NAME=\"None\" MODTYPE=\"2\" DEFAULT=\"10\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Module\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" DEFAULT=\"11\" LIMIT=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Channel\" MODTYPE=\"3\" DUPLICATE_POLICY=\"CHANNEL\" DEFAULT=\"12\" NO_PRESET=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Aux\" MODTYPE=\"4\" DUPLICATE_POLICY=\"AUX\" DEFAULT=\"13\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"AuxChannel0\" MODTYPE=\"5\" DUPLICATE_POLICY=\"AUX_CHNL0\" DEFAULT=\"14\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"ChannelAux\" MODTYPE=\"6\" DUPLICATE_POLICY=\"CHANNEL_AUX\" DEFAULT=\"15\"/>"
        "<DSP_PARAMETER ID=\"6\" NAME=\"NotCurrent\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" NON_CURRENT_VALUE_PARAM=\"TRUE\"/>"
        "</DEFINITION>";

    // Counts the factory's requests for the plain leaf, so that a test can tell an ID refused
    // before creation from an object made and then thrown away.
    int plainLeafRequests = 0;

    // Answers the two IDs of this test itself and passes every other ID, with its in-out
    // arguments, to the shared test maker.
    XBaseObject* xmakeObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id == C_layoutModuleID)
            return new XTestModule();
        if (id == C_plainLeafID)
        {
            ++plainLeafRequests;
            return new XModelTest::XTestLeaf();
        }
        return XModelTest::xmakeTestObject (id, data, gui, names, ids);
    }

    using XValuePlace = std::tuple<int, int, int>;    // parameter, channel, aux

    // Takes the stored keys apart into comparable triples: 0x06010205 becomes parameter 5, channel
    // 1, aux 2. The top byte, the module type, is dropped, so two keys that differ only there
    // would fall together. A module without a value set gives an empty set.
    std::set<XValuePlace> xplaces (XCompilableComponent& module)
    {
        std::set<XValuePlace> places;
        if (auto* set = module.XgetCurrentValueSet())
            for (auto key : set->XgetKeys())
                places.emplace ((int) (key & 0xFF), (int) ((key >> 16) & 0xFF), (int) ((key >> 8) & 0xFF));
        return places;
    }

    // Packs type, channel, aux and parameter, one byte each from the top: parameter 2 on channel 1
    // is 0x03010002. The type is taken as parameter + 1, which holds for parameters 1 to 5; 0 and
    // 6 both have MODTYPE 2 and have no current value to address.
    unsigned int xkey (int parameter, int channel, int aux)
    {
        return (unsigned int) (parameter + 1) << 24 | (unsigned int) channel << 16 | (unsigned int) aux << 8 | (unsigned int) parameter;
    }
}

// Gives each test a fresh module with two inputs and no outputs, so the values kept per channel
// exist for channels 0 and 1.
class XCompilableComponentTest : public testing::Test
{
protected:
    // The definition and the hook have to stand before the first object is made. A failed
    // assertion here skips the test body, but TearDown still runs and copes with an empty module
    // pointer.
    void SetUp() override
    {
        ASSERT_NE (xinstallDefinition (C_layoutDefinition), nullptr);
        XBaseObject::XsetTestObjectMaker (&xmakeObject);
        module = xcreate();
        ASSERT_NE (module, nullptr);
        ASSERT_TRUE (module->XsetNumberOfInGroup (2));
        ASSERT_TRUE (module->XsetNumberOfOutGroup (0));
        module->XsetName ("Mixer 1");
    }

    // The module goes first, while the definition it was built from is still installed.
    void TearDown() override
    {
        module.reset();
        XBaseObject::XsetTestObjectMaker (nullptr);
        xremoveDefinition ((unsigned int) C_layoutModuleID);
    }

    // Goes through the factory, so the hook must be set. The result is null when the object made
    // is not an XTestModule.
    static std::unique_ptr<XTestModule> xcreate()
    {
        return std::unique_ptr<XTestModule> (dynamic_cast<XTestModule*> (XBaseObject::XcreateObject (C_layoutModuleID, nullptr, nullptr)));
    }

    // With complete false the presets are left out of the text, which the byte for byte test below
    // relies on.
    String xwrite (XCompilableComponent& target, bool complete)
    {
        return xwriteWith ([&] (FileOutputStream* s) { return target.XupdateXML (s, complete, false, false); });
    }

    // Null stands for text that does not parse, a module that could not be made, or a refused
    // load. Tests of a refusal therefore check the logged line as well, to know that it was the
    // load that failed.
    std::unique_ptr<XTestModule> xread (const String& text)
    {
        auto element = xparse (text);
        auto read = xcreate();
        if (element == nullptr || read == nullptr || ! read->XloadXML (element.get()))
            return nullptr;
        return read;
    }

    // Uses EXPECT because a fatal assertion cannot leave a function that returns a value. A
    // missing key is reported in hex and gives an empty var, which reads as 0.
    var xcurrent (unsigned int key)
    {
        var value;
        EXPECT_TRUE (module->XgetCurrentValue (key, value)) << String::formatted ("%08x", key);
        return value;
    }

    std::unique_ptr<XTestModule> module;
};

//==============================================================================
TEST_F (XCompilableComponentTest, TheValuesOfEachPolicyFollowTheChannelAndAuxCounts)
{
    // An aux count to set, with the complete set of values the module must hold afterwards.
    struct XLayoutStep
    {
        int auxCount;
        std::set<XValuePlace> places;
    };

    // Channel 255 marks a value that belongs to no single channel. Three auxes give 1 + 2 + 3 + 3
    // + 6 = 15 values for parameters 1 to 5; counts 0 and 1 both give 7, because aux 0 exists even
    // without an aux. The order 0, 3, 1 makes the layout grow and then shrink.
    const XLayoutStep steps[] = {
        { 0, { { 1, 255, 0 }, { 2, 0, 0 }, { 2, 1, 0 }, { 3, 255, 0 }, { 4, 0, 0 }, { 5, 0, 0 }, { 5, 1, 0 } } },
        { 3, { { 1, 255, 0 }, { 2, 0, 0 }, { 2, 1, 0 }, { 3, 255, 0 }, { 3, 255, 1 }, { 3, 255, 2 }, { 4, 0, 0 }, { 4, 0, 1 },
               { 4, 0, 2 }, { 5, 0, 0 }, { 5, 0, 1 }, { 5, 0, 2 }, { 5, 1, 0 }, { 5, 1, 1 }, { 5, 1, 2 } } },
        { 1, { { 1, 255, 0 }, { 2, 0, 0 }, { 2, 1, 0 }, { 3, 255, 0 }, { 4, 0, 0 }, { 5, 0, 0 }, { 5, 1, 0 } } },
    };

    // A marker on a key that every step contains. It differs from the default 15, so a layout
    // change that rebuilt this value would show.
    var kept (77);
    ASSERT_TRUE (module->XsetCurrentValue (xkey (5, 1, 0), kept));

    for (const auto& step : steps)
    {
        ASSERT_TRUE (module->XsetAuxCountForTest (step.auxCount));
        EXPECT_EQ (xplaces (*module), step.places) << "aux count " << step.auxCount;
        // Aux 0 keeps what it held; every other value starts at its default.
        EXPECT_EQ ((int) xcurrent (xkey (5, 1, 0)), 77);
        for (const auto& [parameter, channel, aux] : step.places)
            if (! (parameter == 5 && channel == 1 && aux == 0))
                EXPECT_EQ ((int) xcurrent (xkey (parameter, channel, aux)), 10 + parameter);

        // Stores all 15 values while three auxes exist, so that the following step down to one aux
        // has something to cut from the preset.
        if (step.auxCount == 3)
            ASSERT_TRUE (module->XsetCurrentValueToPreset (4));
    }

    // Going back to one aux took the values of aux 1 and 2 out of the preset too.
    auto* preset = module->XgetPreset (4);
    ASSERT_NE (preset, nullptr);
    EXPECT_TRUE (preset->XhasValueDefined (xkey (5, 1, 0)));
    EXPECT_FALSE (preset->XhasValueDefined (xkey (5, 1, 2)));
    EXPECT_FALSE (preset->XhasValueDefined (xkey (3, 255, 1)));
    // Of the 15 values, 8 belonged to aux 1 and 2 (two of parameter 3, two of 4, four of 5). The 7
    // left include both channel values of parameter 2, although it is marked NO_PRESET.
    EXPECT_EQ (preset->XgetNumberOfValues(), 7);
}

// The aux index has one byte in the key, so counts from 0 to 255 are accepted. A refused count
// changes nothing.
TEST_F (XCompilableComponentTest, AnAuxCountPastOneKeyByteIsRefused)
{
    XLogCapture log;
    EXPECT_FALSE (module->XsetAuxCountForTest (256));
    EXPECT_FALSE (module->XsetAuxCountForTest (-1));
    EXPECT_EQ (module->XgetAuxCount(), 0);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableComponent::xsetAuxCount: Invalid aux count:256"), 1);

    ASSERT_TRUE (module->XsetAuxCountForTest (255));
    EXPECT_EQ (xplaces (*module).count ({ 5, 1, 254 }), 1u);
    // The 3 are the module value and the two channel values, which do not depend on the aux count.
    // Parameters 3 and 4 add 255 each and parameter 5 adds 255 for each of two channels, 1023 in
    // all.
    EXPECT_EQ (xplaces (*module).size(), 3u + 2u * 255u + 2u * 255u);
}

// The key is made of type 9, channel 8, aux 7 and parameter 6, which the definition does not have,
// so the call must create the entry instead of finding it.
TEST_F (XCompilableComponentTest, SettingANewKeyCreatesItAndTellsTheListenersWithThatKey)
{
    XRecordingListener listener;
    module->XaddValueChangedListener (&listener);
    var value (3);
    ASSERT_TRUE (module->XsetCurrentValue (0x09080706u, value));
    EXPECT_EQ ((int) xcurrent (0x09080706u), 3);
    // The flag is false for a single value and comes with its key; a change of the whole module is
    // reported as key 0 with true.
    EXPECT_EQ (listener.events, (std::vector<std::pair<unsigned int, bool>> { { 0x09080706u, false } }));
    EXPECT_TRUE (module->XisModified());

    module->XremoveValueChangedListener (&listener);
    // The set still succeeds, but the event count stays at 1 because the listener was taken off
    // before.
    ASSERT_TRUE (module->XsetCurrentValue (9, 8, 7, 6, value));
    EXPECT_EQ (listener.events.size(), 1u);
}

// Having no proxy for the device is not an error: the call answers true, leaves changed and
// default values alone and sends no event.
TEST_F (XCompilableComponentTest, ReadBackFromADeviceWithoutProxiesKeepsTheStoredValues)
{
    var changed (99);
    ASSERT_TRUE (module->XsetCurrentValue (xkey (1, 255, 0), changed));
    XRecordingListener listener;
    module->XaddValueChangedListener (&listener);

    EXPECT_TRUE (module->XsetCurrentValueFromPhysicalDevice (0x0123456789ULL));

    EXPECT_EQ ((int) xcurrent (xkey (1, 255, 0)), 99);
    EXPECT_EQ ((int) xcurrent (xkey (2, 1, 0)), 12);
    EXPECT_TRUE (listener.events.empty());
}

// The proxy is found by its address, so the address has to repeat the module's definition name,
// DSP type and component ID 17 as well as the device ID. Type 3, channel 1, aux 0 and parameter 2
// are the parts of the key 0x03010002.
TEST_F (XCompilableComponentTest, ReadBackFromADeviceTakesTheValuesItsProxiesHold)
{
    constexpr uint64 device = 0x0A0B0C0D0EULL;
    module->XsetDSPDeviceType (KorvelDSPTypeTaldor);
    module->XsetComponentID (17);
    var changed (99);
    ASSERT_TRUE (module->XsetCurrentValue (xkey (2, 0, 0), changed));
    ASSERT_TRUE (module->XsetCurrentValue (xkey (2, 1, 0), changed));

    // The device reports channel 1 of parameter 2 only.
    XDSPKorvelParameterID address;
    address.XsetModuleDefinitionName (module->XgetModuleDefinitionName());
    address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
    address.XsetTaldorProcessorType (XTaldorProcessTypeDSP);
    address.XsetDevicePhysicalID (device);
    address.XsetModulePermID (17);
    address.XsetDSPModType (3);
    address.XsetDSPChannelID (1);
    address.XsetDSPAuxID (0);
    address.XsetDSPParamID (2);
    // Stands after the setters, so that the key is built from the finished address.
    address.XregenerateProxyKey();
    XDSPProxyManager::XgetInstance()->XupdateDSPProxyValueFromNetwork (&address, 42);
    // Makes sure the update left a proxy under this address; otherwise a failed update would look
    // like a failed read-back.
    ASSERT_NE (XDSPProxyManager::XgetInstance()->XgetExistingDSPProxyObject ((long long) device, &address), nullptr);

    EXPECT_TRUE (module->XsetCurrentValueFromPhysicalDevice (device));
    // The manager outlives the test, so its proxies are dropped before the values are checked. The
    // check above does not abort, so this line is reached even when the read-back fails.
    XDSPProxyManager::XclearInstance();

    EXPECT_EQ ((int) xcurrent (xkey (2, 1, 0)), 42);
    EXPECT_EQ ((int) xcurrent (xkey (2, 0, 0)), 99);
}

// Resetting seven values gives one event, not seven. The listener is added after the 99 is set, so
// that change is not in its list.
TEST_F (XCompilableComponentTest, DefaultsResetEveryValueAndTellTheListenersOnce)
{
    var changed (99);
    ASSERT_TRUE (module->XsetCurrentValue (xkey (4, 0, 0), changed));
    XRecordingListener listener;
    module->XaddValueChangedListener (&listener);

    module->XapplyDefaultValueToModule();

    EXPECT_EQ ((int) xcurrent (xkey (4, 0, 0)), 14);
    EXPECT_EQ (listener.events, (std::vector<std::pair<unsigned int, bool>> { { 0u, true } }));
}

// Of the three values set to 50, only the first meets both conditions, channel 1 and NO_PRESET,
// and returns to its default 12. The second is on the other channel, and the third belongs to a
// parameter without NO_PRESET.
TEST_F (XCompilableComponentTest, AChannelResetTouchesOnlyItsValuesThatPresetsLeaveOut)
{
    var changed (50);
    ASSERT_TRUE (module->XsetCurrentValue (xkey (2, 1, 0), changed));
    ASSERT_TRUE (module->XsetCurrentValue (xkey (2, 0, 0), changed));
    ASSERT_TRUE (module->XsetCurrentValue (xkey (5, 1, 0), changed));

    module->XresetNoPresetValueParamToModule (1);

    EXPECT_EQ ((int) xcurrent (xkey (2, 1, 0)), 12);
    EXPECT_EQ ((int) xcurrent (xkey (2, 0, 0)), 50);
    EXPECT_EQ ((int) xcurrent (xkey (5, 1, 0)), 50);
}

//==============================================================================
TEST_F (XCompilableComponentTest, ValuesPresetsAndEditingAttributesReadBackByteForByte)
{
    module->XsetDSPDeviceType (KorvelDSPTypeTaldor);
    var value (-4);
    ASSERT_TRUE (module->XsetCurrentValue (xkey (3, 255, 0), value));
    ASSERT_TRUE (module->XsetCurrentValueToPreset (0));
    ASSERT_TRUE (module->XsetDataValueToPreset (199, 4, 255, 0, 3, value));

    const String text = xwrite (*module, true);
    EXPECT_TRUE (text.contains (" DSP_TYPE=\"1\"")) << text;
    // Only presets 0 and 199 were filled, so the element with ID 1000 is the current value set,
    // written in the same form as a preset.
    EXPECT_TRUE (text.contains ("<PRESET DEF_ID=\"230000\" ID=\"1000\">")) << text;

    auto read = xread (text.trim());
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->XgetDSPDeviceType(), KorvelDSPTypeTaldor);
    EXPECT_TRUE (read->XhasPresetDefined (0));
    EXPECT_TRUE (read->XhasPresetDefined (199, xkey (3, 255, 0)));
    // Comparing the second text with the first covers every value that is written, without naming
    // them one by one.
    EXPECT_EQ (xwrite (*read, true), text);

    const String brief = xwrite (*module, false);
    EXPECT_FALSE (brief.contains ("PRESET")) << brief;
}

// With DSP type 1, ID 70 is an ordinary preset; with type 0 or none, its values become the current
// ones and no preset 70 remains. The value 5 differs from the default 11, so a set rebuilt from
// the definition cannot pass for one that was read.
TEST_F (XCompilableComponentTest, AnOlderCurrentValueSetIsPreset70OnlyOnTaldorModules)
{
    const String values = "<PRESET ID=\"70\"><DSP_V MT=\"2\" C=\"255\" A=\"0\" P=\"1\" V=\"5\"/></PRESET>";
    for (const auto& [dspType, asCurrent] : { std::pair<String, bool> { "", true }, { " DSP_TYPE=\"0\"", true }, { " DSP_TYPE=\"1\"", false } })
    {
        auto read = xread ("<COMPONENT DEF_ID=\"6180700\" NUM_IN=\"2\"" + dspType + ">" + values + "</COMPONENT>");
        ASSERT_NE (read, nullptr) << dspType;
        var value;
        EXPECT_EQ (read->XgetCurrentValue (xkey (1, 255, 0), value) && (int) value == 5, asCurrent) << dspType;
        EXPECT_EQ (read->XhasPresetDefined (70), ! asCurrent) << dspType;
    }
}

// Preset IDs end at 199. One ID beyond that refuses the whole component, not just the preset.
TEST_F (XCompilableComponentTest, APresetIDPast199FailsTheRead)
{
    XLogCapture log;
    EXPECT_EQ (xread ("<COMPONENT DEF_ID=\"6180700\"><PRESET ID=\"250\"/></COMPONENT>"), nullptr);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableComponent->XloadXML: Invalid Preset id:250"), 1);
    auto read = xread ("<COMPONENT DEF_ID=\"6180700\"><PRESET ID=\"199\"><DSP_V MT=\"2\" C=\"255\" A=\"0\" P=\"1\" V=\"5\"/></PRESET></COMPONENT>");
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->XhasPresetDefined (199));
    // Without a current-value set in the element the set is built from the definition.
    ASSERT_NE (read->XgetCurrentValueSet(), nullptr);
    EXPECT_FALSE (read->XgetCurrentValueSet()->XisEmpty());
}

TEST_F (XCompilableComponentTest, EditingAttributesAreMadeOnlyFromAnEditingAttributesClass)
{
    XLogCapture log;
    // The counter keeps its value between tests, so it starts from 0 here.
    plainLeafRequests = 0;
    EXPECT_EQ (xread ("<COMPONENT DEF_ID=\"6180700\"><EDIT_ATTR DEF_ID=\"6180701\"/></COMPONENT>"), nullptr);
    // Zero requests show that the DEF_ID was refused before the factory was asked for the object.
    EXPECT_EQ (plainLeafRequests, 0);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableComponent->XloadXML: EDIT_ATTR names no editing attributes, DEF_ID:6180701"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableComponent->XloadXML: Error loading Editing Attriubte!"), 1);

    auto read = xread ("<COMPONENT DEF_ID=\"6180700\"><EDIT_ATTR DEF_ID=\"231000\" X=\"5\" WIDTH=\"300\"/></COMPONENT>");
    ASSERT_NE (read, nullptr);
    ASSERT_NE (read->XgetEditingAttributes(), nullptr);
    EXPECT_EQ (read->XgetEditingAttributes()->width, 300);

    // A clone carries values and presets, not the editing attributes.
    ASSERT_TRUE (read->XsetCurrentValueToPreset (3));
    auto clone = xcreate();
    read->XobjectClone (clone.get(), true);
    EXPECT_EQ (clone->XgetEditingAttributes(), nullptr);
    EXPECT_TRUE (clone->XhasPresetDefined (3));
    EXPECT_EQ (xplaces (*clone), xplaces (*read));
}

//==============================================================================
TEST_F (XCompilableComponentTest, PresetCopiesRemovalsAndApplication)
{
    EXPECT_TRUE (module->XsetCurrentValueToPreset (7));
    EXPECT_TRUE (module->XcopyPreset (5, 7));    // preset 5 is empty: 7 goes
    EXPECT_FALSE (module->XhasPresetDefined (7));
    EXPECT_FALSE (module->XcopyPreset (5, 200));

    var value (1);
    // The arguments after the preset are type, channel, aux and parameter. This is the only value
    // of preset 2, so removing it below removes the preset as well, and a second removal finds
    // nothing and answers false.
    ASSERT_TRUE (module->XsetDataValueToPreset (2, 2, 255, 0, 1, value));
    EXPECT_TRUE (module->XcopyPreset (2, 9));
    EXPECT_TRUE (module->XhasPresetDefined (9, 2, 255, 0, 1));
    EXPECT_TRUE (module->XremovePresetValues (2, 2, 255, 0, 1));
    EXPECT_FALSE (module->XhasPresetDefined (2));
    EXPECT_FALSE (module->XremovePresetValues (2, 2, 255, 0, 1));

    XRecordingListener listener;
    module->XaddValueChangedListener (&listener);
    var applied (1);
    ASSERT_TRUE (module->XsetDataValueToPreset (9, 2, 255, 0, 1, applied));
    module->XapplyPreset (9);
    EXPECT_EQ ((int) xcurrent (xkey (1, 255, 0)), 1);
    EXPECT_EQ (listener.events, (std::vector<std::pair<unsigned int, bool>> { { 0u, true } }));
    // Parameter 1 is the only one with LIMIT in the definition, and the preset has just set it to
    // 1.
    EXPECT_EQ (module->XcheckNumberOfLimitedPowerDSPParameter(), 1);
}

// The buffer is a static shared by the modules. A third input changes the layout, and the buffer
// no longer matches although the module's kind is the same. It is emptied at the end so that later
// tests do not meet these values.
TEST_F (XCompilableComponentTest, TheCopyBufferPastesOnlyIntoTheSameKindAndLayout)
{
    ASSERT_TRUE (module->XsetCurrentValueToParamCopyBuffer());
    EXPECT_TRUE (module->XsameAsGlobalParamCopyBuffer());
    EXPECT_EQ (XCompilableComponent::C_globalModuleParamCopyBuffer.XgetNumberOfValues(), 7);

    ASSERT_TRUE (module->XsetNumberOfInGroup (3));
    EXPECT_FALSE (module->XsameAsGlobalParamCopyBuffer());
    XCompilableComponent::C_globalModuleParamCopyBuffer.XcleanupPresetValues();
}

// A module remembers the token of the check that last passed it. With the same token it answers
// true even when it is itself the object looked for; with a new one it is examined again and
// answers false, which means a loop.
TEST_F (XCompilableComponentTest, EachLoopCheckGetsAFreshTokenSoAVisitedModuleIsLookedAtAgain)
{
    XModelTest::XTestLeaf other;
    const int first = XCompilableComponent::XgetNextLinkLoopToken();
    EXPECT_TRUE (module->XcheckLinkLoop (&other, false, first));
    // The same check passing the module again finds it visited.
    EXPECT_TRUE (module->XcheckLinkLoop (module.get(), false, first));

    const int second = XCompilableComponent::XgetNextLinkLoopToken();
    EXPECT_NE (second, first);
    EXPECT_NE (second, 0);
    EXPECT_FALSE (module->XcheckLinkLoop (module.get(), false, second));
}
