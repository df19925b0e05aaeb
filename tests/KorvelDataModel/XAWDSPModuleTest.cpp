/*
 * Covers the AW DSP module component: how the factory makes it, how its channel count is stored
 * and cloned, and how a processor's design list is turned into modules. SetUp registers
 * definitions for two of the three module classes and installs a maker that counts its calls, so a
 * test can show that the object table alone was used. A design list goes through xread to
 * XcreateModulesFromDesignData, which parses it, checks the entries and hands the new modules to
 * an OwnedArray. A refused list leaves that array empty and an error in the log.
 */
#include "KorvelJuceHeader.h"
#include "XModelTestClasses.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelAWDSP/XAWDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPComponentEditingAttributes.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>

using namespace XModelTest;

namespace
{
    // 2057 and 2068 get definitions of the test's own; 2155 has none (its module then has no
    // channel parameter).
    const char* const C_awDefinitions[] = {
        "<DEFINITION ID=\"2057\" NAME=\"AW_MIXER\" DESC=\"Mixer\" CHANNEL_PARAM=\"numCh\"/>",
        "<DEFINITION ID=\"2068\" NAME=\"AW_EQ\" DESC=\"Equaliser\" CHANNEL_PARAM=\"bands\"/>",
    };

    // The count lives for the whole program, so SetUp resets it for each test, and a loop over
    // cases resets it again.
    int askedForOtherObjects = 0;

    // Requests are counted and then answered as usual, so the other test classes still work. An ID
    // with its own table row does not get here.
    XBaseObject* xmakeCountingObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        ++askedForOtherObjects;
        return xmakeTestObject (id, data, gui, names, ids);
    }

    // A parse failure is recorded here and returns null, so callers that go on to use the element
    // check it first.
    std::unique_ptr<XmlElement> xparseElement (const String& text)
    {
        String error;
        auto element = XXMLReader::XparseText (text, error);
        EXPECT_NE (element, nullptr) << error;
        return element;
    }

    // The attributes are joined on without a separator, so the argument has to begin with a space.
    String xbody (const String& attributes)
    {
        return "<COMPONENT DEF_ID=\"2057\"" + attributes + "/>";
    }
}

class XAWDSPModuleTest : public XModelFixture
{
protected:
    void SetUp() override
    {
        askedForOtherObjects = 0;
        XBaseObject::XsetTestObjectMaker (&xmakeCountingObject);
        for (auto* text : C_awDefinitions)
        {
            auto element = xparseElement (text);
            ASSERT_NE (element, nullptr);
            XObjectDefinition::Ptr definition (new XAWDSPModuleDefinition());
            // The ID to register under comes from the parsed element, so the table of definition
            // texts is the one place that sets it.
            const auto id = definition->XloadXML (element.get());
            ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryAWDSP, id, definition));
        }
    }

    void TearDown() override
    {
        // The library manager is shared by the whole program, so definitions left behind would be
        // seen by later tests. ID 2155 never got one and needs no removal.
        for (unsigned int id : { 2057u, 2068u })
            XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryAWDSP, id);
        XModelFixture::TearDown();
    }

    std::unique_ptr<XAWDSPModuleComponent> xmodule (KorvelObjectID id = 2057)
    {
        auto module = xmake<XAWDSPModuleComponent> (id);
        EXPECT_NE (module, nullptr) << id;
        return module;
    }

    bool xread (const String& text, OwnedArray<XAWDSPModuleComponent>& modules)
    {
        // The length is counted in UTF-8 bytes and not in characters, which differ as soon as a
        // name contains a non-ASCII letter.
        return XAWDSPModuleComponent::XcreateModulesFromDesignData (text.toRawUTF8(), text.getNumBytesAsUTF8(), nullptr, modules);
    }
};

//==============================================================================
TEST_F (XAWDSPModuleTest, TheFactoryMakesTheThreeAWKinds)
{
    for (KorvelObjectID id : { 2057, 2068, 2155 })
    {
        auto module = xmodule (id);
        ASSERT_NE (module, nullptr);
        EXPECT_EQ (module->XgetNumberOfChannel(), 1);
        // Its view twin is the AW module block.
        const std::unique_ptr<XBaseObject> view (module->XcreateGUIObject (nullptr));
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->XgetObjectID(), (KorvelObjectID) 500008);
    }
    // Zero calls after three modules and three views shows that rows of the table made them all.
    EXPECT_EQ (askedForOtherObjects, 0);

    auto mixer = xmodule (2057);
    ASSERT_NE (mixer, nullptr);
    // The type name is the definition's DESC, "Mixer", and not its NAME, "AW_MIXER".
    EXPECT_EQ (mixer->XgetModuleTypeName(), "Mixer");
    EXPECT_EQ (mixer->XgetChannelParameterName(), "numCh");
    // A class without a definition can still be made; its type name and channel parameter name are
    // then empty.
    auto unknown = xmodule (2155);
    ASSERT_NE (unknown, nullptr);
    EXPECT_EQ (unknown->XgetModuleTypeName(), "");
    EXPECT_EQ (unknown->XgetChannelParameterName(), "");
}

TEST_F (XAWDSPModuleTest, TheChannelCountIsWrittenOnlyWhenNotOne)
{
    // The attribute is left out for 1 alone. A count of 0 is a real value and must be written, or
    // it would read back as 1.
    const struct { int channels; const char* written; } cases[] = { { 8, " NUM_CH=\"8\"" }, { 0, " NUM_CH=\"0\"" }, { 1, nullptr } };
    for (const auto& c : cases)
    {
        auto module = xmodule();
        ASSERT_NE (module, nullptr);
        module->XsetNumberOfChannel (c.channels);
        const String text = xwriteToText (*module);
        EXPECT_TRUE (text.startsWith ("\n<COMPONENT DEF_ID=\"2057\"")) << text;
        EXPECT_TRUE (text.endsWith ("\n</COMPONENT>")) << text;
        if (c.written != nullptr)
            EXPECT_TRUE (text.contains (c.written)) << text;
        else
            EXPECT_FALSE (text.contains ("NUM_CH")) << text;

        auto read = xmodule();
        ASSERT_NE (read, nullptr);
        // The 5 matches none of the cases, so a text without NUM_CH passes only if reading
        // actively sets the count back to 1.
        read->XsetNumberOfChannel (5);
        auto element = xparseElement (text);
        ASSERT_NE (element, nullptr);
        ASSERT_TRUE (read->XloadXML (element.get())) << text;
        EXPECT_EQ (read->XgetNumberOfChannel(), c.channels);
    }
}

TEST_F (XAWDSPModuleTest, AStoredChannelCountOutsideTheChannelBytesFailsTheRead)
{
    // These are the nearest values on either side of the byte range 0 to 255.
    for (const char* count : { "256", "-1" })
    {
        auto module = xmodule();
        ASSERT_NE (module, nullptr);
        // A value other than the default shows that a failed read keeps the earlier count and does
        // not reset it.
        module->XsetNumberOfChannel (3);
        XLogCapture log;
        EXPECT_FALSE (module->XloadXMLAttribute (xparseElement (xbody (String (" NUM_CH=\"") + count + "\"")).get()));
        EXPECT_EQ (log.XcountErrorLines (String ("XAWDSPModuleComponent::XloadXMLAttribute: Invalid number of channel :") + count), 1);
        EXPECT_EQ (module->XgetNumberOfChannel(), 3);
    }
}

TEST_F (XAWDSPModuleTest, NoBuffersAndOneSetOfEditingAttributes)
{
    auto module = xmodule();
    ASSERT_NE (module, nullptr);
    // Arbitrary non-zero values, so that the checks below can tell whether a call wrote to its
    // output arguments.
    uint16 audio = 17, logic = 23;
    EXPECT_EQ (module->XgetNextIOBuffer (0, audio, logic), 0);
    EXPECT_EQ (module->XgetEmptyInputIOBuffer (1, audio, logic), 0);
    EXPECT_EQ (module->XgetEmptyOutputIOBuffer (6, audio, logic), 0);
    EXPECT_EQ (audio, 17);
    EXPECT_EQ (logic, 23);
    EXPECT_EQ (module->XdetermineTaldorProcessType (KorvelValueDataTypeBinary), XTaldorProcessTypeDSP);

    auto* attributes = module->XcreateEditingAttributes();
    EXPECT_NE (dynamic_cast<XDSPComponentEditingAttributes*> (attributes), nullptr);
    // The second call returns the object made by the first. The test deletes neither pointer,
    // since they are borrowed from the module.
    EXPECT_EQ (module->XcreateEditingAttributes(), attributes);
    EXPECT_EQ (module->XgetEditingAttributes(), attributes);
}

TEST_F (XAWDSPModuleTest, ACloneCarriesTheChannelCount)
{
    auto module = xmodule();
    // The copy has a different class ID on purpose: the clone depends on the C++ type, which both
    // share.
    auto copy = xmodule (2068);
    ASSERT_NE (module, nullptr);
    ASSERT_NE (copy, nullptr);
    module->XsetNumberOfChannel (6);
    module->XobjectClone (copy.get(), false);
    EXPECT_EQ (copy->XgetNumberOfChannel(), 6);

    XTestLeaf other;
    // This leaf is built directly and not by the factory, so it has to be initialised by hand.
    other.XobjectInitialize();
    XLogCapture log;
    // A target of another type is not an error the caller sees; it shows only as one line in the
    // log.
    module->XobjectClone (&other, false);
    EXPECT_EQ (log.XcountErrorLines ("XAWDSPModuleComponent::XobjectClone: Invalid object type!"), 1);
}

//==============================================================================
// The design list a Bellaforte processor reports.
TEST_F (XAWDSPModuleTest, ADesignListMakesOneModulePerEntryInAColumn)
{
    // As the device sends it: in double quotes, its own quotes escaped.
    const String design ("[{\"mod_name\":\"Mix 1\",\"classID\":\"809\",\"ctrlList\":[{\"ctrl_name\":\"gain\",\"size\":\"4\"},"
                         "{\"ctrl_name\":\"numCh\",\"size\":\"A\"}]},"
                         "{\"note\":\"no module\"},"
                         "{\"mod_name\":\"Eq\",\"classID\":\"10814\",\"ctrlList\":[{\"ctrl_name\":\"bands\"}]},"
                         "{\"mod_name\":\"Delay\",\"classID\":\"0x86B\"}]");
    const String sent = "\"" + design.replace ("\"", "\\\"") + "\"";

    OwnedArray<XAWDSPModuleComponent> modules;
    ASSERT_TRUE (xread (sent, modules));
    // Four entries give three modules, because the one with neither mod_name nor classID is
    // skipped.
    ASSERT_EQ (modules.size(), 3);

    // Class IDs and sizes are hexadecimal: "809" is 2057, "0x86B" is 2155 and size "A" is 10
    // channels. "10814" ends up as 2068, its low 16 bits 0x0814. "Eq" has its channel parameter
    // without a size and "Delay" has no channel parameter, so both get 0. The y positions go up by
    // 70 from 10, and the skipped entry takes no place in the column.
    const struct { const char* name; KorvelObjectID id; int channels; int y; } expected[] = {
        { "Mix 1", 2057, 10, 10 }, { "Eq", 2068, 0, 80 }, { "Delay", 2155, 0, 150 },
    };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (modules[i]->XgetComponentName(), expected[i].name);
        EXPECT_EQ (modules[i]->XgetObjectID(), expected[i].id);
        EXPECT_EQ (modules[i]->XgetNumberOfChannel(), expected[i].channels);
        EXPECT_EQ (modules[i]->XgetComponentX(), 10);
        EXPECT_EQ (modules[i]->XgetComponentY(), expected[i].y);
        EXPECT_EQ (modules[i]->XgetComponentWidth(), 100);
        EXPECT_EQ (modules[i]->XgetComponentHeight(), 60);
    }
    EXPECT_EQ (askedForOtherObjects, 0);
}

TEST_F (XAWDSPModuleTest, AValueThatIsNoListGivesNoModules)
{
    OwnedArray<XAWDSPModuleComponent> modules;
    // A single object in place of a list is accepted as an empty design, so success alone does not
    // mean that there are modules.
    EXPECT_TRUE (xread ("{\"mod_name\":\"Mix\",\"classID\":\"809\"}", modules));
    EXPECT_TRUE (modules.isEmpty());
}

// Only the three AW kinds reach the factory: an entry naming any other class fails the reading
// before any module is made.
TEST_F (XAWDSPModuleTest, AnEntryNamingAnotherClassIsRefusedBeforeTheFactoryIsAsked)
{
    // The plain number 2057 is refused because its digits are read as 0x2057, which is 8279. The
    // shown column is the text the log must repeat, just as it was sent.
    const struct { const char* classID; const char* shown; } cases[] = {
        { "\"7FFF\"", "7FFF" },   // no row of the object table: only the test seam would answer
        { "\"FA00\"", "FA00" },   // the feedback module, whose row logs that it is not built
        { "\"41\"", "41" },       // an ordinary DSP block
        { "\"zz\"", "zz" },
        { "\"123456789\"", "123456789" },
        { "2057", "2057" },       // a number, read as hexadecimal: 0x2057
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        askedForOtherObjects = 0;
        // The good entry comes first, so an empty result proves that the whole list is checked
        // before the first module is made.
        const String design = String ("[{\"mod_name\":\"Mix\",\"classID\":\"809\"},{\"mod_name\":\"Other\",\"classID\":")
                            + c.classID + "}]";
        OwnedArray<XAWDSPModuleComponent> modules;
        XLogCapture log;
        EXPECT_FALSE (xread (design, modules));
        EXPECT_TRUE (modules.isEmpty());
        EXPECT_EQ (askedForOtherObjects, 0);
        EXPECT_EQ (log.XcountErrorLines (String ("XAWDSPModuleComponent::XgetDesignEntryObjectID: Not an AW DSP module class ID :")
                                         + c.shown), 1) << log.XgetText();
        // The factory would log an ID it cannot build, so the absence of its lines confirms that
        // it was not called.
        EXPECT_EQ (log.XcountLinesContaining ("XBaseObject->XcreateObject"), 0) << log.XgetText();
    }

    for (int64 id : { 2057, 2068, 2155 })
        EXPECT_TRUE (XAWDSPModuleComponent::XisAWModuleObjectID (id));
    // The values 65 and 64000 are "41" and "FA00" from the cases above. 2057 + 65536 has the same
    // low 16 bits as 2057 and must still be refused, so the full 64-bit value has to be compared.
    for (int64 id : { 0, 65, 2056, 64000, 2057 + 65536 })
        EXPECT_FALSE (XAWDSPModuleComponent::XisAWModuleObjectID (id));
}

TEST_F (XAWDSPModuleTest, AListOfMoreEntriesThanTheSchematicHasComponentIDsIsRefused)
{
    String design ("[");
    // The class is one that would be refused as well. With no such line in the log, the last check
    // shows that the length of the list is tested before its entries.
    const String entry ("{\"mod_name\":\"m\",\"classID\":\"7FFF\"},");
    design.preallocateBytes ((size_t) (entry.length() * (XAWDSPModuleComponent::C_maxDesignEntries + 1) + 8));
    // The inclusive bound makes one entry too many, 65536 against a limit of 65535.
    for (int n = 0; n <= XAWDSPModuleComponent::C_maxDesignEntries; ++n)
        design << entry;
    // The comma after the last entry is cut off, since the list must be valid for the length check
    // to be what refuses it.
    design = design.dropLastCharacters (1) + "]";

    OwnedArray<XAWDSPModuleComponent> modules;
    XLogCapture log;
    EXPECT_FALSE (xread (design, modules));
    EXPECT_TRUE (modules.isEmpty());
    EXPECT_EQ (askedForOtherObjects, 0);
    EXPECT_EQ (log.XcountErrorLines ("XAWDSPModuleComponent::XcreateModulesFromDesignData: Design lists 65536 modules, more than 65535"), 1);
    EXPECT_EQ (log.XcountLinesContaining ("Not an AW DSP module class ID"), 0);
}

TEST_F (XAWDSPModuleTest, MalformedDesignDataFailsTheReading)
{
    // With a limit of 16 levels the seventeenth bracket is the first one too deep, which is why
    // the error names column 17 although 40 are opened.
    const String deep = String::repeatedString ("[", 40) + String::repeatedString ("]", 40);
    const struct { String design; const char* logLine; } cases[] = {
        { "[{\"mod_name\":\"Mix\",\"classID\":\"809\"", "Invalid design data: " },
        { deep, "Invalid design data: line 1, column 17: nested deeper than 16" },
        { "[{\"mod_name\":\"Mix\",\"classID\":\"809\",\"ctrlList\":[{\"ctrl_name\":\"numCh\",\"size\":\"100\"}]}]",
          "Invalid channel count :100" },
        { "[{\"mod_name\":\"Mix\",\"classID\":\"809\",\"ctrlList\":[{\"ctrl_name\":\"numCh\",\"size\":\"-3\"}]}]",
          "Invalid channel count :-3" },
    };
    // The size "100" is hexadecimal for 256, one more than a byte holds, and "-3" lies below 0.
    // The first case is cut off before its closing brackets.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.logLine);
        OwnedArray<XAWDSPModuleComponent> modules;
        XLogCapture log;
        EXPECT_FALSE (xread (c.design, modules));
        // A bad channel count is found inside an entry whose class is valid, yet no module may be
        // left in the array.
        EXPECT_TRUE (modules.isEmpty());
        EXPECT_EQ (log.XcountLinesContaining (String ("XAWDSPModuleComponent::XcreateModulesFromDesignData: ") + c.logLine), 1)
            << log.XgetText();
    }

    // A "[" inside a text is no nesting.
    OwnedArray<XAWDSPModuleComponent> modules;
    // Forty brackets would exceed the limit if the depth check counted raw characters, so it has
    // to skip over quoted text.
    EXPECT_TRUE (xread ("[{\"mod_name\":\"" + String::repeatedString ("[", 40) + "\",\"classID\":\"809\"}]", modules));
    EXPECT_EQ (modules.size(), 1);
}
