#include "KorvelJuceHeader.h"
#include "XDSPTestDefinitions.h"
#include "XModelTestClasses.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelDataModel/KorvelDSP/XDSPActionTriggerCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XDSPTaldorPreset.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>
#include <string>

using namespace XModelTest;

namespace
{
    constexpr KorvelObjectID C_wordsModuleID = 6100600;    // 2 input groups, 1 output group, three policies
    constexpr KorvelObjectID C_wordsTriggerID = 6100601;   // a CPU block with 8 trigger channels
    constexpr KorvelObjectID C_wideTriggerID = 6100602;    // a CPU block with 70 channels
    constexpr KorvelObjectID C_targetsModuleID = 6100603;  // integer, block-data and text values

    const char* const C_wordsModuleDefinition =
        "<DEFINITION ID=\"6100600\" NAME=\"WORDS\">"
        "<IO G_1_T_0_IN=\"1\" G_2_T_0_OUT=\"1\" IN_2=\"TRUE\" OUT_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"GAIN\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL\" DEFAULT=\"5\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"MUTE\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" DEFAULT=\"6\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"LEVEL\" MODTYPE=\"2\" DUPLICATE_POLICY=\"AUX_CHNL0\" DEFAULT=\"7\"/>"
        "</DEFINITION>";

    const char* const C_wordsTriggerDefinition =
        "<DEFINITION ID=\"6100601\" NAME=\"VkrCPU\">"
        "<IO G_1_T_1_IN=\"1\" IN_8=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"7\" NAME=\"Trigger Type\" MODTYPE=\"7\" DUPLICATE_POLICY=\"CHANNEL\" NON_CURRENT_VALUE_PARAM=\"TRUE\" NO_PRESET=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"8\" NAME=\"Preset No.\" MODTYPE=\"7\" DUPLICATE_POLICY=\"CHANNEL\" DEFAULT=\"-1\" NON_CURRENT_VALUE_PARAM=\"TRUE\" NO_PRESET=\"TRUE\"/>"
        "</DEFINITION>";

    const char* const C_wideTriggerDefinition =
        "<DEFINITION ID=\"6100602\" NAME=\"VkrCPU70\">"
        "<IO G_1_T_1_IN=\"1\" IN_70=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"7\" NAME=\"Trigger Type\" MODTYPE=\"7\" DUPLICATE_POLICY=\"CHANNEL\" NON_CURRENT_VALUE_PARAM=\"TRUE\" NO_PRESET=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"8\" NAME=\"Preset No.\" MODTYPE=\"7\" DUPLICATE_POLICY=\"CHANNEL\" NON_CURRENT_VALUE_PARAM=\"TRUE\" NO_PRESET=\"TRUE\"/>"
        "</DEFINITION>";

    // Two channels whose parameters alternate between the DSP and the block-data part.
    const char* const C_targetsModuleDefinition =
        "<DEFINITION ID=\"6100603\" NAME=\"TARGETS\">"
        "<IO G_1_T_0_IN=\"1\" G_2_T_0_OUT=\"1\" IN_2=\"TRUE\" OUT_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"GAIN\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL\" DEFAULT=\"5\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"CURVE\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL\" VT=\"4\" DEFAULT=\"0a1b\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"LABEL\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" VT=\"3\" DEFAULT=\"abc\"/>"
        "</DEFINITION>";

    XBaseObject* xmakeWordsObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id == C_wordsModuleID || id == C_targetsModuleID)
            return new XDSPCompilableComponent();
        if (id == C_wordsTriggerID || id == C_wideTriggerID)
            return new XDSPActionTriggerCompilableComponent();
        return xmakeTestObject (id, data, gui, names, ids);
    }

    struct XRecord { int channel, aux, parameter, value; };
    bool operator== (const XRecord& a, const XRecord& b)
    {
        return a.channel == b.channel && a.aux == b.aux && a.parameter == b.parameter && a.value == b.value;
    }
    std::ostream& operator<< (std::ostream& out, const XRecord& r)
    {
        return out << "{" << r.channel << "/" << r.aux << "/" << r.parameter << " = " << r.value << "}";
    }
}

class XDSPWordsTest : public XModelFixture
{
protected:
    void SetUp() override
    {
        XBaseObject::XsetTestObjectMaker (&xmakeWordsObject);
        for (auto* text : { C_wordsModuleDefinition, C_wordsTriggerDefinition, C_wideTriggerDefinition, C_targetsModuleDefinition })
            XDSPTest::xinstallDSPDefinition (text);
    }

    void TearDown() override
    {
        for (auto id : { C_wordsModuleID, C_wordsTriggerID, C_wideTriggerID, C_targetsModuleID })
            XDSPTest::xremoveDSPDefinition (id);
        XModelFixture::TearDown();
    }

    template <typename Module>
    std::unique_ptr<Module> xmodule (KorvelObjectID id, KorvelDSPType type)
    {
        auto module = xmake<Module> (id);
        EXPECT_NE (module, nullptr);
        if (module != nullptr)
        {
            module->XsetDSPDeviceType (type);
            EXPECT_TRUE (module->XreConstructIOPointsFromDefinition());
        }
        return module;
    }
};

TEST_F (XDSPWordsTest, TaldorTargetsFollowEachParameterValueType)
{
    auto module = xmodule<XDSPCompilableComponent> (C_targetsModuleID, KorvelDSPTypeTaldor);
    ASSERT_NE (module, nullptr);
    ASSERT_EQ (module->XgetNumberOfInGroup(), 2);
    var gain (-12);
    ASSERT_TRUE (module->XsetCurrentValue (2, 1, 0, 1, gain));

    XDSPTaldorNetlist netlist;
    netlist.XinitializeNetlistHeader (1, 1);
    unsigned int parameters = 0, dynamics = 0;
    ASSERT_TRUE (module->XwriteNetlistParam (parameters, dynamics, &netlist));
    EXPECT_EQ (parameters, 5u);

    uint32 length = 0;
    const auto* bytes = netlist.XgetFilledNetlistBuffer (length);
    ASSERT_NE (bytes, nullptr);
    const uint32 start = netlist.XgetCoreAreaSize() + XDSPTaldorNetlist::C_parameterSectionOffset;
    ASSERT_GT (length, start);
    const std::string written (reinterpret_cast<const char*> (bytes) + start, length - start);

    const std::string id = std::to_string (module->XgetComponentID());
    const std::string expected = "/DSP/TARGETS/" + id + "/2/0/0/1:5;"
                               + "/D_B/TARGETS/" + id + "/2/0/0/2:0a1b" + std::string (1, '\0') + ";"
                               + "/DSP/TARGETS/" + id + "/2/1/0/1:-12;"
                               + "/D_B/TARGETS/" + id + "/2/1/0/2:0a1b" + std::string (1, '\0') + ";"
                               + "/DSP/TARGETS/" + id + "/2/255/0/3:abc" + std::string (1, '\0') + "\r";
    EXPECT_EQ (written, expected);
}

TEST_F (XDSPWordsTest, ParametersRepeatByTheirPolicy)
{
    auto module = xmodule<XDSPCompilableComponent> (C_wordsModuleID, KorvelDSPTypeCabrelon);
    ASSERT_NE (module, nullptr);
    ASSERT_EQ (module->XgetNumberOfInGroup(), 2);   // R = 2
    ASSERT_EQ (module->XgetNumberOfOutGroup(), 1);  // A = 1
    var gain (11);
    ASSERT_TRUE (module->XsetCurrentValue (2, 1, 0, 1, gain));

    XDSPCabrelonNetlist netlist;
    netlist.XinitializeNetlistHeader (1, 1);
    unsigned int parameters = 0, dynamics = 0;
    ASSERT_TRUE (module->XwriteNetlistParam (parameters, dynamics, &netlist));
    EXPECT_EQ (parameters, 4u);

    std::vector<XRecord> records;
    XDSPKorvelParameterID address;
    for (uint32 index = 0; netlist.XobtainParamIDFromIndex (index, address); ++index)
        records.push_back ({ address.XgetDSPChannelID(), address.XgetDSPAuxID(), address.XgetDSPParamID(), 0 });
    const std::vector<XRecord> expected { { 0, 0, 1, 0 }, { 1, 0, 1, 0 }, { 255, 0, 2, 0 }, { 0, 0, 3, 0 } };
    EXPECT_EQ (records, expected);
}

TEST_F (XDSPWordsTest, AValueMissingFromThePresetLeavesADisabledEntryOnlyInTheCabrelonImage)
{
    for (const auto type : { KorvelDSPTypeCabrelon, KorvelDSPTypeTaldor })
    {
        auto module = xmodule<XDSPCompilableComponent> (C_wordsModuleID, type);
        ASSERT_NE (module, nullptr);
        var gain (11);
        ASSERT_TRUE (module->XsetDataValueToPreset (3, 2, 0, 0, 1, gain));

        if (type == KorvelDSPTypeCabrelon)
        {
            XDSPCabrelonPreset preset;
            preset.XinitializePresetHeader (1);
            ASSERT_TRUE (preset.XenablePreset (3, "P3", false));
            ASSERT_TRUE (module->XwritePresetData (3, &preset));
            int value = 0;
            EXPECT_TRUE (preset.XgetPresetDataValue (3, 0, value));
            EXPECT_EQ (value, 11);
            for (unsigned int k = 1; k < 4; ++k)   // GAIN of channel 1, MUTE, LEVEL: disabled
                EXPECT_FALSE (preset.XgetPresetDataValue (3, k, value)) << k;
        }
        else
        {
            XDSPTaldorPreset preset;
            preset.XinitializePresetHeader (1);
            ASSERT_TRUE (preset.XenablePreset (3, "P3", false));
            ASSERT_TRUE (module->XwritePresetData (3, &preset));
            unsigned int position = 0;
            XDSPKorvelParameterID address;
            int value = 0;
            ASSERT_TRUE (preset.XobtainParamIDAndDateFromBuffer (3, position, address, value));
            EXPECT_EQ (value, 11);
            EXPECT_EQ (address.XgetDSPChannelID(), 0);
            EXPECT_EQ (address.XgetDSPParamID(), 1);
            XLogCapture log;
            EXPECT_FALSE (preset.XobtainParamIDAndDateFromBuffer (3, position, address, value));   // nothing more
        }
    }
}

TEST_F (XDSPWordsTest, TriggerRecordsOfTheCPUBlock)
{
    auto module = xmodule<XDSPActionTriggerCompilableComponent> (C_wordsTriggerID, KorvelDSPTypeTaldor);
    ASSERT_NE (module, nullptr);
    ASSERT_EQ (module->XgetNumberOfInGroup(), 8);
    var one (1), zero (0), twelve (12), five (5);
    ASSERT_TRUE (module->XsetCurrentValue (7, 3, 0, 7, one));
    ASSERT_TRUE (module->XsetCurrentValue (7, 3, 0, 8, twelve));
    ASSERT_TRUE (module->XsetCurrentValue (7, 4, 0, 7, zero));
    ASSERT_TRUE (module->XsetCurrentValue (7, 4, 0, 8, five));

    XDSPTaldorNetlist netlist;
    netlist.XinitializeNetlistHeader (1, 1);
    ASSERT_TRUE (module->XwriteActionTriggerParam (&netlist));

    uint32 length = 0;
    const uint8* bytes = netlist.XgetEntireNetlistBuffer (length);
    const uint32 section = 8192 + 8192;
    ASSERT_GE (length, section + 64 * 256);
    std::vector<uint8> expected (256, 0xFF);
    expected[0] = 1; expected[1] = 0x00; expected[2] = 0x0C;
    EXPECT_EQ (std::vector<uint8> (bytes + section + 3 * 256, bytes + section + 4 * 256), expected);
    EXPECT_EQ (std::vector<uint8> (bytes + section + 4 * 256, bytes + section + 5 * 256), std::vector<uint8> (256, 0xFF));

    XDSPCabrelonNetlist cabrelon;
    cabrelon.XinitializeNetlistHeader (1, 1);
    EXPECT_FALSE (module->XwriteActionTriggerParam (&cabrelon));
    EXPECT_FALSE (module->XwriteActionTriggerParam (nullptr));
}

TEST (XDSPWords, BufferWordsWithAndWithoutRemapping)
{
    HashMap<short, short> audioMap, logicMap;
    uint16 audioNext = 7, logicNext = 7;
    XDSPCompilableComponent::XassignNewBufferNumber (audioMap, 0x1005, audioNext);
    XDSPCompilableComponent::XassignNewBufferNumber (logicMap, 0x1005, logicNext);
    // A buffer already in the map keeps its first new number.
    XDSPCompilableComponent::XassignNewBufferNumber (audioMap, 0x1005, audioNext);
    EXPECT_EQ (audioNext, 8);

    const struct { const char* name; int type; uint16 buffer; bool remap; uint16 word; } cases[] = {
        { "logic 5, no remap", 1, 5, false, 0x8005 },
        { "control 5, no remap", 6, 5, false, 0x8005 },
        { "audio 5, no remap", 0, 5, false, 5 },
        { "logic 0x1005 remapped", 1, 0x1005, true, 0x8007 },
        { "audio 0x1005 remapped", 0, 0x1005, true, 7 },
        { "audio below 0x1000 stays", 0, 0x0FFF, true, 0x0FFF },
        { "audio missing from the map", 0, 0x1006, true, 0 },
        { "logic missing from the map", 1, 0x1006, true, 0x8000 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XDSPCompilableComponent::XgetBufferWord (c.type, c.buffer, c.remap, audioMap, logicMap), c.word) << c.name;
}

TEST_F (XDSPWordsTest, ATriggerPastTheImagesRecordsIsRefused)
{
    auto module = xmodule<XDSPActionTriggerCompilableComponent> (C_wideTriggerID, KorvelDSPTypeTaldor);
    ASSERT_NE (module, nullptr);
    ASSERT_EQ (module->XgetNumberOfInGroup(), 70);
    XDSPTaldorNetlist netlist;
    netlist.XinitializeNetlistHeader (1, 1);
    var one (1), preset (2);
    ASSERT_TRUE (module->XsetCurrentValue (7, 63, 0, 7, one));
    ASSERT_TRUE (module->XsetCurrentValue (7, 63, 0, 8, preset));
    EXPECT_TRUE (module->XwriteActionTriggerParam (&netlist));   // channel 63 is the last record
    ASSERT_TRUE (module->XsetCurrentValue (7, 64, 0, 7, one));
    ASSERT_TRUE (module->XsetCurrentValue (7, 64, 0, 8, preset));
    EXPECT_FALSE (module->XwriteActionTriggerParam (&netlist));
}

TEST_F (XDSPWordsTest, TheParameterLimitOfATaldorNetlist)
{
    // The module writes four parameters; the count check looks at the counter's value before it.
    const struct { unsigned int start; bool written; unsigned int end; } cases[] = {
        { 16380, true, 16384 },    // the last one takes 16383
        { 16381, true, 16385 },    // the last one takes 16384: still passes
        { 16382, false, 16386 },   // the fourth takes 16385 and fails, the counter already advanced
    };
    for (const auto& c : cases)
    {
        auto module = xmodule<XDSPCompilableComponent> (C_wordsModuleID, KorvelDSPTypeTaldor);
        ASSERT_NE (module, nullptr);
        XDSPTaldorNetlist netlist;
        netlist.XinitializeNetlistHeader (1, 1);
        unsigned int parameters = c.start, dynamics = 0;
        EXPECT_EQ (module->XwriteNetlistParam (parameters, dynamics, &netlist), c.written) << c.start;
        EXPECT_EQ (parameters, c.end) << c.start;
    }

    XLogCapture log;
    auto module = xmodule<XDSPCompilableComponent> (C_wordsModuleID, KorvelDSPTypeTaldor);
    unsigned int parameters = 0, dynamics = 0;
    EXPECT_FALSE (module->XwriteNetlistParam (parameters, dynamics, nullptr));
    XDSPCabrelonNetlist cabrelon;   // a Taldor block cannot write into a Cabrelon netlist
    cabrelon.XinitializeNetlistHeader (1, 1);
    EXPECT_FALSE (module->XwriteNetlistParam (parameters, dynamics, &cabrelon));
    EXPECT_EQ (log.XcountErrorLines ("XDSPCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XDSPCompilableComponent::XwriteNetlistParam: Cannot determine what netlist to write to"), 1);
}
