/*
 * Checks the state that an ordinary DSP block keeps about itself: band count, resources, validity,
 * core and the graph settings of its editor. A multi-band block is defined in a string here,
 * registered for each test and created through a test maker, so the expected numbers can be worked
 * out from that string. Most tests load a small COMPONENT element or set a property, then compare
 * the getters with the attributes written back. Refused input has to leave the old value in place
 * and, where a log is captured, leave one line in it.
 */
#include "KorvelJuceHeader.h"
#include "XDeviceTestSupport.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "XDSPTestDefinitions.h"
#include "XModelTestClasses.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelDataModel/KorvelDSP/XDSPComponentEditingAttributes.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelID/XLogCapture.h"

#include <gtest/gtest.h>

namespace
{
    // Creates the graph attributes through the factory, as a block's editing attributes. The
    // caller owns the result.
    std::unique_ptr<XDSPComponentEditingAttributes> xcreateGraphAttributes()
    {
        auto* object = XBaseObject::XcreateObject ((KorvelObjectID) 231002, nullptr, nullptr);
        auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (object);
        EXPECT_NE (attributes, nullptr);
        // After a failed cast the returned pointer is null, so the object the factory made has to
        // be deleted here.
        if (attributes == nullptr)
            delete object;
        return std::unique_ptr<XDSPComponentEditingAttributes> (attributes);
    }
}

TEST (XDSPComponentEditingAttributes, DefaultsWriteOnlyTheEditorPlace)
{
    auto attributes = xcreateGraphAttributes();
    ASSERT_NE (attributes, nullptr);
    attributes->XsetPosition (10, 20);
    // The answer tells whether anything changed. 40 and -40 with both curves off are the defaults,
    // so it is false and no graph attribute is written.
    EXPECT_FALSE (attributes->XsetGraphAttributes (40.0, -40.0, KorvelBooleanAttributeFalse, KorvelBooleanAttributeFalse));

    const String text = XDeviceTest::xwriteAttributes (*attributes);
    EXPECT_TRUE (text.contains (" X=\"10\" Y=\"20\"")) << text;
    EXPECT_FALSE (text.contains ("GRAPH")) << text;
    EXPECT_FALSE (text.contains ("GARPH")) << text;
}

TEST (XDSPComponentEditingAttributes, ChangedGraphSettingsRoundTrip)
{
    auto attributes = xcreateGraphAttributes();
    ASSERT_NE (attributes, nullptr);
    // Only the maximum and the magnitude flag differ from the defaults, which is enough for true;
    // the same values again give false.
    EXPECT_TRUE (attributes->XsetGraphAttributes (12.5, -40.0, KorvelBooleanAttributeTrue, KorvelBooleanAttributeFalse));
    EXPECT_FALSE (attributes->XsetGraphAttributes (12.5, -40.0, KorvelBooleanAttributeTrue, KorvelBooleanAttributeFalse));
    // A value that is not a number never equals the stored one.
    EXPECT_TRUE (attributes->XsetGraphAttributes (std::nan (""), -40.0, KorvelBooleanAttributeTrue, KorvelBooleanAttributeFalse));
    // Puts 12.5 back in place of the NaN before the settings are written, and changes the minimum
    // and the phase as well.
    EXPECT_TRUE (attributes->XsetGraphAttributes (12.5, -6.0, KorvelBooleanAttributeTrue, KorvelBooleanAttributeTrue));

    const String text = XDeviceTest::xwriteAttributes (*attributes);
    EXPECT_TRUE (text.contains (" GRAPH_MAX=\"12.5\" GARPH_MIN=\"-6\" GRAPH_SHOW_MAG=\"1\" GRAPH_SHOW_PHASE=\"1\"")) << text;

    XDSPComponentEditingAttributes read;
    // The writer gives attributes only, so they are wrapped in an element to be parsed again.
    ASSERT_TRUE (read.XloadXMLAttribute (XDeviceTest::xparse ("<EDIT_ATTR" + text + "/>").get()));
    double max = 0, min = 0;
    KorvelBooleanAttribute mag {}, phase {};
    read.XgetGraphAttributes (max, min, mag, phase);
    EXPECT_EQ (max, 12.5);
    EXPECT_EQ (min, -6.0);
    EXPECT_EQ (mag, KorvelBooleanAttributeTrue);
    EXPECT_EQ (phase, KorvelBooleanAttributeTrue);

    XDSPComponentEditingAttributes defaults;
    ASSERT_TRUE (defaults.XloadXMLAttribute (XDeviceTest::xparse ("<EDIT_ATTR GRAPH_MIN=\"-3\"/>").get()));
    defaults.XgetGraphAttributes (max, min, mag, phase);
    EXPECT_EQ (max, 40.0);
    EXPECT_EQ (min, -40.0);   // only the files' spelling GARPH_MIN is read
}

//==============================================================================
namespace
{
    constexpr KorvelObjectID C_bandModuleID = 6100620;   // multi-band, first band choice 4

    // The costs are small round numbers because the resource test counts with them. The block has
    // one input and one output group, offers 4 or 8 bands, and supports SHARC_A alone. The ID has
    // to equal C_bandModuleID.
    const char* const C_bandModuleDefinition =
        "<DEFINITION ID=\"6100620\" NAME=\"BANDS\" IS_MULTI_FREQUENCY=\"TRUE\" SUPPORTED_PROCESSOR=\"(SHARC_A)\">"
        "<IO G_1_T_0_IN=\"1\" G_2_T_0_OUT=\"1\" IN_1=\"TRUE\" OUT_1=\"TRUE\"/>"
        "<DSP_FREQUENCY FRQ_4=\"TRUE\" FRQ_8=\"TRUE\"/>"
        "<DSP_TALDOR_MIPS MIPS_BASE=\"100\" MIPS_1_CH=\"10\" MIPS_ADD_CH=\"5\" MEM_BASE=\"1 0 0 0 0 0 0\" MEM_1_CH=\"2 0 0 0 0 0 0\""
        " MEM_ADD_CH=\"1 0 0 0 0 0 0\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"GAIN\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL_AUX\"/>"
        "</DEFINITION>";

    // Only the band block is made here. Every other id is passed on with its arguments unchanged,
    // so the fixture's own test objects can still be created.
    XBaseObject* xmakeBandObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id == C_bandModuleID)
            return new XDSPCompilableComponent();
        return XModelTest::xmakeTestObject (id, data, gui, names, ids);
    }

    // Serves as both resource and value listener and keeps what it is told in separate lists,
    // which shows which of the two a property change reached. The module pointers are only
    // compared.
    struct XRecordingListener : public XModuleComponentListener
    {
        void XcurrentValueUpdatedHandler (unsigned int, bool) override {}
        void XnumOfFrequencyBandUpdatedHandler (unsigned int count) override    { bands.add ((int) count); }
        void XmoduleResourceUpdateRequestHandler (XBaseObject* module) override   { requests.add (module); }
        Array<int> bands;
        Array<XBaseObject*> requests;
    };
}

// Registers the band block's definition for the length of a test and creates blocks of it.
class XDSPModuleComponentTest : public XModelTest::XModelFixture
{
protected:
    void SetUp() override
    {
        XBaseObject::XsetTestObjectMaker (&xmakeBandObject);
        // Has to happen before the first xmodule(), because a new block takes its band count from
        // the definition.
        XDSPTest::xinstallDSPDefinition (C_bandModuleDefinition);
    }

    void TearDown() override
    {
        // The definition is registered outside the fixture object, so it would still be there for
        // later tests if it were not removed.
        XDSPTest::xremoveDSPDefinition (C_bandModuleID);
        XModelTest::XModelFixture::TearDown();
    }

    std::unique_ptr<XDSPCompilableComponent> xmodule()
    {
        auto module = xmake<XDSPCompilableComponent> (C_bandModuleID);
        EXPECT_NE (module, nullptr);
        return module;
    }

    // The attributes are joined directly to the id, so a non-empty string has to begin with a
    // space.
    static String xcomponent (const String& attributes)
    {
        return "<COMPONENT DEF_ID=\"6100620\"" + attributes + "/>";
    }
};

TEST_F (XDSPModuleComponentTest, BandCountComesFromTheElementOnly)
{
    auto module = xmodule();
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (module->XgetNumberOfFrequencyBand(), 4);   // the first choice at initialisation
    EXPECT_EQ (module->XgetAuxCount(), 4);

    // An element without NUM_FRQ sets the count to 0; neither the 4 from initialisation nor the
    // definition's first choice is kept.
    ASSERT_TRUE (module->XloadXMLAttribute (XDeviceTest::xparse (xcomponent ("")).get()));
    EXPECT_EQ (module->XgetNumberOfFrequencyBand(), 0);
    EXPECT_TRUE (XDeviceTest::xwriteAttributes (*module).contains (" NUM_FRQ=\"0\""));
}

TEST_F (XDSPModuleComponentTest, ABandCountOutsideTheAuxByteFailsTheLoad)
{
    for (const char* bands : { "257", "-1" })
    {
        auto module = xmodule();
        ASSERT_NE (module, nullptr);
        // Has to exist before the load, or the line it should count would be missed.
        XLogCapture log;
        EXPECT_FALSE (module->XloadXMLAttribute (XDeviceTest::xparse (xcomponent (String (" NUM_FRQ=\"") + bands + "\"")).get())) << bands;
        // The refused number is not stored, so the block still has its four bands.
        EXPECT_EQ (module->XgetNumberOfFrequencyBand(), 4) << bands;
        EXPECT_EQ (log.XcountErrorLines (String ("XDSPModuleComponent::XloadXMLAttribute: Invalid number of frequency band :") + bands), 1);
    }
}

TEST_F (XDSPModuleComponentTest, ResourcesFollowTheBlocksShape)
{
    auto module = xmodule();
    ASSERT_NE (module, nullptr);
    // The definition gives its costs for Taldor, so the device type has to be set before the
    // calculation.
    module->XsetDSPDeviceType (KorvelDSPTypeTaldor);
    unsigned int coreMemory[KorvelDSPMemoryTypeCount] = { 100, 0, 0, 0, 0, 0, 0 };
    // 1 input group x 4 bands = 4 channels at sampling-rate class 1.
    module->XcalculateModuleResource (1000, coreMemory, KorvelDSPSamplingRate96K);
    unsigned int mips = 0, memory[KorvelDSPMemoryTypeCount] = {};
    module->XgetModuleResource (mips, memory);
    // The base 100, 10 for the first channel and 5 for each of the other three make 125, doubled
    // at 96K to 250. Against the 1000 passed in, that is 25 percent.
    EXPECT_EQ (mips, 2u * (100 + 10 + 5 * 3));
    // Memory is not doubled by the sampling rate: 1 + 2 + 3 = 6, which is 6 percent of the 100 in
    // the first entry.
    EXPECT_EQ (memory[0], 1u + 2 + 1 * 3);
    EXPECT_DOUBLE_EQ (module->XgetMIPSPercentage(), 25.0);
    EXPECT_DOUBLE_EQ (module->XgetMemoryPercentage (0), 6.0);
}

TEST_F (XDSPModuleComponentTest, OnlyUpperCaseTRUEMarksTheBlockInvalid)
{
    // The comparison is exact. "true" in lower case leaves the block valid, and the attribute is
    // then not written back.
    const struct { const char* attributes; bool valid; } cases[] = {
        { " INVALID=\"true\"", true }, { " INVALID=\"TRUE\"", false }, { "", true }, { " INVALID=\"FALSE\"", true },
    };
    for (const auto& c : cases)
    {
        auto module = xmodule();
        ASSERT_NE (module, nullptr);
        ASSERT_TRUE (module->XloadXMLAttribute (XDeviceTest::xparse (xcomponent (c.attributes)).get())) << c.attributes;
        EXPECT_EQ (module->XisValidModule(), c.valid) << c.attributes;
        EXPECT_EQ (XDeviceTest::xwriteAttributes (*module).contains (" INVALID=\"TRUE\""), ! c.valid) << c.attributes;
    }
}

TEST_F (XDSPModuleComponentTest, AProcessorCheckNeverMakesTheBlockValidAgain)
{
    auto module = xmodule();
    ASSERT_NE (module, nullptr);
    // The check answers for the processor asked about and, on a refusal, also marks the block
    // invalid. A later check that succeeds answers true but leaves the mark, so only
    // XsetModuleValid clears it.
    EXPECT_FALSE (module->XcheckValidModuleForDeviceProcessor ("SHARC_B"));
    EXPECT_FALSE (module->XisValidModule());
    EXPECT_TRUE (module->XcheckValidModuleForDeviceProcessor ("SHARC_A"));
    EXPECT_FALSE (module->XisValidModule());
    module->XsetModuleValid (true);
    EXPECT_TRUE (module->XisValidModule());
}

TEST_F (XDSPModuleComponentTest, BandPropertyRebuildsValuesAndTellsTheListeners)
{
    auto module = xmodule();
    ASSERT_NE (module, nullptr);
    XRecordingListener listener;
    // The same object is registered in both roles, so the empty band list below means that the
    // value listeners were not told, not that nobody listened.
    module->XaddResourceChangedListener (&listener);
    module->XaddValueChangedListener (&listener);

    var eight (8);
    EXPECT_TRUE (module->XupdatePropertyAttributes ((KorvelPropertyID) 12, eight));
    EXPECT_EQ (module->XgetNumberOfFrequencyBand(), 8);
    EXPECT_EQ (module->XgetAuxCount(), 8);
    // The entry is read on the next line, so the test has to stop here if the list is empty.
    ASSERT_EQ (listener.requests.size(), 1);
    EXPECT_EQ (listener.requests[0], static_cast<XBaseObject*> (module.get()));
    EXPECT_TRUE (listener.bands.isEmpty());   // only the FIR band property tells the value listeners

    var two (2);
    // Property 180 takes 2 although the definition offers only 4 and 8.
    EXPECT_TRUE (module->XupdatePropertyAttributes ((KorvelPropertyID) 180, two));
    EXPECT_EQ (listener.bands, Array<int> (2));
    EXPECT_FALSE (module->XupdatePropertyAttributes ((KorvelPropertyID) 181, two));
    // The listener is declared after the module and is destroyed first, so the module must not
    // keep pointers to it.
    module->XremoveResourceChangedListener (&listener);
    module->XremoveValueChangedListener (&listener);
}

TEST (XDSPModuleComponentTables, FIRTapsAndEqualiserLabelsAreBounded)
{
    // The tap counts grow with the bands up to 4096 at 10 and then stay there; outside 1 to 12 the
    // answer is 0.
    const struct { int bands, taps; } taps[] = {
        { 1, 128 }, { 8, 2048 }, { 10, 4096 }, { 11, 4096 }, { 12, 4096 },
        // Band counts from a file outside the table.
        { 0, 0 }, { 13, 0 }, { -1, 0 },
    };
    for (const auto& c : taps)
        EXPECT_EQ (XDSPModuleComponent::XgetFIRTapCount (c.bands), c.taps) << c.bands;

    // The labels have the indexes 0 to 30. One step outside on either side gives an empty string.
    EXPECT_EQ (XDSPModuleComponent::XgetGEQFrequencyLabel (0), String ("20"));
    EXPECT_EQ (XDSPModuleComponent::XgetGEQFrequencyLabel (17), String ("1K"));
    EXPECT_EQ (XDSPModuleComponent::XgetGEQFrequencyLabel (30), String ("20K"));
    EXPECT_TRUE (XDSPModuleComponent::XgetGEQFrequencyLabel (31).isEmpty());
    EXPECT_TRUE (XDSPModuleComponent::XgetGEQFrequencyLabel (-1).isEmpty());
}

TEST_F (XDSPModuleComponentTest, CoreAndPercentagesRoundTripAndTheCoreIsBounded)
{
    auto module = xmodule();
    ASSERT_NE (module, nullptr);
    // NUM_FRQ is given because leaving it out would set the band count to 0. Memory has one number
    // per memory type and ends in a space, just as it is written back below.
    ASSERT_TRUE (module->XloadXMLAttribute (XDeviceTest::xparse (xcomponent (" NUM_FRQ=\"4\" CORE=\"1\" MIPS=\"12.5\" Memory=\"1 2.5 3 4 5 6 7 \"")).get()));
    EXPECT_EQ (module->XgetDSPCore(), 1u);
    EXPECT_EQ (module->XgetMIPSPercentage(), 12.5);
    EXPECT_EQ (module->XgetMemoryPercentage (1), 2.5);
    EXPECT_EQ (module->XgetMemoryPercentage (6), 7.0);
    const String written = XDeviceTest::xwriteAttributes (*module);
    EXPECT_TRUE (written.contains (" CORE=\"1\" MIPS=\"12.5\" Memory=\"1 2.5 3 4 5 6 7 \"")) << written;

    // A core past the processor's cores would index the per-core counts of a compile.
    for (const char* core : { "2", "-1", "7" })
    {
        // A new block for each value, so its core is still the initial 0 when the load is refused.
        auto other = xmodule();
        ASSERT_NE (other, nullptr);
        XLogCapture log;
        EXPECT_FALSE (other->XloadXMLAttribute (XDeviceTest::xparse (xcomponent (String (" CORE=\"") + core + "\"")).get())) << core;
        EXPECT_EQ (other->XgetDSPCore(), 0u);
        EXPECT_EQ (log.XcountLinesContaining ("XDSPCompilableComponent::XloadXMLAttribute: Invalid core number"), 1) << core;
    }

    // The setter has the same limit as the load and keeps core 1.
    EXPECT_FALSE (module->XsetDSPCore (2));
    EXPECT_EQ (module->XgetDSPCore(), 1u);
    // One entry per core. The block adds itself and its pins to the entry of its own core, so with
    // core 1 the first entries stay 0.
    uint16 modules[2] = {}, pins[2] = {};
    EXPECT_TRUE (module->XupdateModuleCountAndIOPin (modules, pins));
    EXPECT_EQ (modules[1], 1);
    EXPECT_EQ (pins[1], module->XgetIOPinCount());
    EXPECT_EQ (modules[0] + pins[0], 0);
}

TEST_F (XDSPModuleComponentTest, TheElementRoundTripsWithItsGraphSettings)
{
    auto module = xmodule();
    ASSERT_NE (module, nullptr);
    auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (module->XcreateEditingAttributes());
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (module->XcreateEditingAttributes(), attributes);   // created once
    attributes->XsetGraphAttributes (20.0, -10.0, KorvelBooleanAttributeTrue, KorvelBooleanAttributeFalse);
    module->XsetModuleValid (false);

    const File file = File::createTempFile ("module");
    {
        // The inner scope closes the stream, so everything buffered is in the file before it is
        // read back.
        FileOutputStream stream (file);
        ASSERT_TRUE (module->XupdateXML (&stream, true, false, false));
    }
    const String text = file.loadFileAsString();
    file.deleteFile();
    EXPECT_TRUE (text.startsWith ("\n<COMPONENT")) << text;
    // A separate end tag shows that the graph settings were written as a child, not as attributes
    // of the block.
    EXPECT_TRUE (text.endsWith ("\n</COMPONENT>")) << text;

    auto read = xmodule();
    ASSERT_NE (read, nullptr);
    ASSERT_TRUE (read->XloadXML (XDeviceTest::xparse (text).get())) << text;
    EXPECT_FALSE (read->XisValidModule());
    // The 4 comes from the file: as shown above, an element without the count would give 0.
    EXPECT_EQ (read->XgetNumberOfFrequencyBand(), 4);
    auto* readAttributes = dynamic_cast<XDSPComponentEditingAttributes*> (read->XgetEditingAttributes());
    ASSERT_NE (readAttributes, nullptr);
    double max = 0, min = 0;
    KorvelBooleanAttribute mag {}, phase {};
    readAttributes->XgetGraphAttributes (max, min, mag, phase);
    EXPECT_EQ (max, 20.0);
    EXPECT_EQ (min, -10.0);
    EXPECT_EQ (mag, KorvelBooleanAttributeTrue);
}
