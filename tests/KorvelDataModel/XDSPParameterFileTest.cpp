#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XXMLUtility.h"
#include "XModuleValueTestSupport.h"
#include "support/FullFileSystem.h"
#include "support/FileWriting.h"
#include <gtest/gtest.h>

using namespace XModuleValueTest;

namespace
{
    constexpr KorvelObjectID C_fileModuleID = 6180800;

    // The name carries the characters that an attribute value must escape.
    const char* const C_fileDefinition =
        "<DEFINITION ID=\"6180800\" NAME=\"EQ&amp;&quot;1&quot;\"><IO IN_1_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL\" DEFAULT=\"-10\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Mute\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" VT=\"1\" DEFAULT=\"0\"/>"
        "</DEFINITION>";

    // Values come from the embedded resource "PREDEFINED_Param_xml".
    constexpr KorvelObjectID C_predefinedModuleID = 6180801;
    const char* const C_predefinedDefinition =
        "<DEFINITION ID=\"6180801\" NAME=\"PREDEFINED\" DEFINED_PARAM=\"TRUE\"><IO IN_1_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Tap\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" DEFAULT=\"1\"/>"
        "</DEFINITION>";

    String xpredefinedResource (const String& definitionName)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><KORVEL><DSP_PARAMETER DSP_DEF_NAME=\"" + definitionName
             + "\" NUM_IN_GROUP=\"1\" NUM_OUT_GROUP=\"0\" NUM_AUX=\"0\"><PRESET ID=\"1000\">"
               "<DSP_V MT=\"2\" C=\"255\" A=\"0\" P=\"1\" V=\"7\"/></PRESET></DSP_PARAMETER></KORVEL>";
    }

    XBaseObject* xmakeObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id == C_fileModuleID || id == C_predefinedModuleID)
            return new XTestModule();
        return XModelTest::xmakeTestObject (id, data, gui, names, ids);
    }

    String xinternalError (const char* code)
    {
        return XLiteral::XgetString (71) + code + "\n";
    }
}

class XDSPParameterFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (xinstallDefinition (C_fileDefinition), nullptr);
        ASSERT_NE (xinstallDefinition (C_predefinedDefinition), nullptr);
        XBaseObject::XsetTestObjectMaker (&xmakeObject);
        module = xcreate (2);
        ASSERT_NE (module, nullptr);
        target = dataFolder.folder.getChildFile ("gain.dspxml");
    }

    void TearDown() override
    {
        module.reset();
        XBaseObject::XsetTestObjectMaker (nullptr);
        xremoveDefinition ((unsigned int) C_fileModuleID);
        xremoveDefinition ((unsigned int) C_predefinedModuleID);
    }

    static std::unique_ptr<XTestModule> xcreate (int inputGroups, KorvelObjectID id = C_fileModuleID)
    {
        std::unique_ptr<XTestModule> created (dynamic_cast<XTestModule*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
        if (created == nullptr || ! created->XsetNumberOfInGroup (inputGroups) || ! created->XsetNumberOfOutGroup (0))
            return nullptr;
        return created;
    }

    // A file of the common form with the given type and body.
    File xwriteFile (const String& name, KorvelXMLType type, const String& body)
    {
        const File file = dataFolder.folder.getChildFile (name);
        const String header = xwriteWith ([type] (FileOutputStream* s) { return XXMLUtility::XwriteXMLHeader (s, type); });
        file.replaceWithText (header + body + "</KORVEL>");
        return file;
    }

    XDefinitionTest::XDataFolderScope dataFolder;
    std::unique_ptr<XTestModule> module;
    File target;
};

TEST_F (XDSPParameterFileTest, TheWrittenFileHoldsTheHeaderTheModuleAndItsValues)
{
    var gain (-25), mute (true);
    ASSERT_TRUE (module->XsetCurrentValue (2, 1, 0, 1, gain));
    ASSERT_TRUE (module->XsetCurrentValue (2, 255, 0, 2, mute));

    String message ("kept");
    ASSERT_TRUE (module->XexportCurrentValueToFile (target, message));
    EXPECT_EQ (message, String ("kept"));

    const String header = xwriteWith ([] (FileOutputStream* s) { return XXMLUtility::XwriteXMLHeader (s, KorvelXMLTypeModuleValues); });
    const String expected = header
        + "\n<DSP_PARAMETER  DSP_DEF_NAME=\"EQ&amp;&quot;1&quot;\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"0\" NUM_AUX=\"0\">"
          "\n<PRESET DEF_ID=\"230000\" ID=\"1000\">"
          "\n<DSP_V MT=\"2\" C=\"0\" A=\"0\" P=\"1\" V=\"-10\"></DSP_V>"
          "\n<DSP_V MT=\"2\" C=\"1\" A=\"0\" P=\"1\" V=\"-25\"></DSP_V>"
          "\n<DSP_V MT=\"2\" C=\"255\" A=\"0\" P=\"2\" VT=\"1\" V=\"1\"></DSP_V>"
          "\n</PRESET>"
          "\n</DSP_PARAMETER>\n"
          "</KORVEL>";
    EXPECT_EQ (target.loadFileAsString(), expected);
    EXPECT_EQ (korveltest::tempsBeside (dataFolder.folder.getChildFile ("gain.dspxml")), StringArray());
}

TEST_F (XDSPParameterFileTest, AnImportedFileGivesTheSameValuesAndTellsTheModulesListeners)
{
    var gain (-25);
    ASSERT_TRUE (module->XsetCurrentValue (2, 1, 0, 1, gain));
    String message;
    ASSERT_TRUE (module->XexportCurrentValueToFile (target, message));

    auto other = xcreate (2);
    ASSERT_NE (other, nullptr);
    XRecordingListener listener;
    other->XaddValueChangedListener (&listener);
    other->XsetModifiedState (false);

    message = "kept";
    ASSERT_TRUE (other->XimportCurrentValueFromFile (target, message)) << message;
    EXPECT_EQ (message, String ("kept"));

    var value;
    ASSERT_TRUE (other->XgetCurrentValue (2, 1, 0, 1, value));
    EXPECT_EQ ((int) value, -25);
    auto keys = [] (XCompilableComponent& m) { auto k = m.XgetCurrentValueSet()->XgetKeys(); k.sort(); return k; };
    EXPECT_EQ (keys (*other), keys (*module));
    EXPECT_EQ (listener.events, (std::vector<std::pair<unsigned int, bool>> { { 0u, true } }));
    EXPECT_TRUE (other->XisModified());
}

TEST_F (XDSPParameterFileTest, AFileOfAnotherTypeOrLayoutIsRefusedAndTheValuesStay)
{
    String message;
    ASSERT_TRUE (module->XexportCurrentValueToFile (target, message));
    auto* before = module->XgetCurrentValueSet();

    const File schematic = xwriteFile ("design.xml", KorvelXMLTypeSchematic, "<DSP_PARAMETER/>");
    EXPECT_FALSE (module->XimportCurrentValueFromFile (schematic, message));
    EXPECT_EQ (message, XLiteral::XgetString (291));

    auto wider = xcreate (3);
    ASSERT_NE (wider, nullptr);
    EXPECT_FALSE (wider->XimportCurrentValueFromFile (target, message));
    EXPECT_EQ (message, XLiteral::XgetString (292));

    const File renamed = xwriteFile ("renamed.dspxml", KorvelXMLTypeModuleValues,
                                     "<DSP_PARAMETER DSP_DEF_NAME=\"EQ\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"0\" NUM_AUX=\"0\"/>");
    EXPECT_FALSE (module->XimportCurrentValueFromFile (renamed, message));
    EXPECT_EQ (message, XLiteral::XgetString (292));
    EXPECT_EQ (module->XgetCurrentValueSet(), before);
}

TEST_F (XDSPParameterFileTest, AMissingFileOrOneWithoutTheCurrentValueSetGivesDSP0010)
{
    String message;
    EXPECT_FALSE (module->XimportCurrentValueFromFile (dataFolder.folder.getChildFile ("none.dspxml"), message));
    EXPECT_EQ (message, xinternalError ("DSP0010"));

    message.clear();
    const File presetOnly = xwriteFile ("preset.dspxml", KorvelXMLTypeModuleValues,
                                        "<DSP_PARAMETER DSP_DEF_NAME=\"EQ&amp;&quot;1&quot;\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"0\" NUM_AUX=\"0\">"
                                        "<PRESET ID=\"5\"/></DSP_PARAMETER>");
    EXPECT_FALSE (module->XimportCurrentValueFromFile (presetOnly, message));
    EXPECT_EQ (message, xinternalError ("DSP0010"));

    // The module kind with predefined parameters finds no resource of its name.
    XLogCapture log;
    EXPECT_FALSE (module->XimportCurrentValueFromResource ("NO_SUCH_Param_xml", message));
    EXPECT_EQ (log.XcountLinesContaining ("XCompilableComponent::XimportCurrentValueFromResource: Cannot Parse XML from resource:NO_SUCH_Param_xml"), 1);
}

// The temporary file is made beside the target: where it cannot be made the export fails with
// DSP0009; where the whole file does not reach the disk (a full file system of its own), with
// DSP0008 and its line. Neither leaves a temporary file.
TEST_F (XDSPParameterFileTest, ATargetThatCannotBeWrittenGivesItsCodeAndLeavesNoTemporaryFile)
{
    dataFolder.folder.getChildFile ("missing").replaceWithText ("a file, not a folder");
    dataFolder.folder.getChildFile ("blocked.dspxml/inside").create();
    const File full = dataFolder.folder.getChildFile ("full");
    ASSERT_TRUE (full.createDirectory());

    struct Case { const char* what; File target; bool fullFileSystem; const char* code; int copyLines; };
    const Case cases[] = {
        { "a folder that cannot exist", dataFolder.folder.getChildFile ("missing/x/gain.dspxml"), false, "DSP0009", 0 },
        { "a target that is a folder", dataFolder.folder.getChildFile ("blocked.dspxml"), false, "DSP0009", 0 },
        { "a file system that is full", full.getChildFile ("gain.dspxml"), true, "DSP0008", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto answer = korveltest::runInChild ([&]
        {
            if (! c.fullFileSystem)
                return String();
            const String refused = korveltest::mountSmallFileSystem (full);
            return refused.isNotEmpty() || korveltest::fillFileSystem (full) ? refused : String ("refused: not filled");
        },
        [&]
        {
            XLogCapture log;
            String message;
            const bool exported = module->XexportCurrentValueToFile (c.target, message);
            return String (exported ? "exported" : "failed") + ": " + message + "lines: "
                 + String (log.XcountErrorLines ("XCompilableComponent::XexportCurrentValueToFile: Error copying temp file"))
                 + ", beside it: " + String (c.target.getSiblingFile ("temp_" + c.target.getFileName()).exists() ? "a temporary file" : "nothing");
        });
        if (answer.outcome == korveltest::ChildAnswer::Outcome::refused)
        {
            std::cout << "not checked here: " << answer.text << std::endl;
            continue;
        }
        EXPECT_EQ (answer.text, "failed: " + xinternalError (c.code) + "lines: " + String (c.copyLines) + ", beside it: nothing");
    }
    EXPECT_EQ (dataFolder.folder.getChildFile ("blocked.dspxml/inside").getSize(), 0);
    EXPECT_EQ (korveltest::tempsBeside (dataFolder.folder.getChildFile ("DSPParameter.xml")), StringArray());
}

// The chosen file on a full stick or share, under a file-size limit: "Exported" is never said
// over a file emptied or cut short, and the old one stays. The values are plain data: nothing
// in the module's writing can throw part way.
TEST_F (XDSPParameterFileTest, AnExportThatCannotBeWrittenWholeLeavesTheChosenFileAsItWas)
{
    korveltest::checkWriterOnEveryFault ({ "the module values export",
                                           [this] (const File& file) { String message; return module->XexportCurrentValueToFile (file, message); },
                                           nullptr, false },
                                         dataFolder.folder, "gain.dspxml");
}

TEST_F (XDSPParameterFileTest, DefaultsOfAModuleWithPredefinedParametersComeFromItsResource)
{
    XDefinitionTest::XResourceScope resources;
    resources.Xadd ("PREDEFINED_Param_xml", xpredefinedResource ("PREDEFINED"));
    auto predefined = xcreate (1, C_predefinedModuleID);
    ASSERT_NE (predefined, nullptr);
    var value;
    ASSERT_TRUE (predefined->XgetCurrentValue (2, 255, 0, 1, value));
    EXPECT_EQ ((int) value, 7);

    var changed (3);
    ASSERT_TRUE (predefined->XsetCurrentValue (2, 255, 0, 1, changed));
    predefined->XapplyDefaultValueToModule();
    ASSERT_TRUE (predefined->XgetCurrentValue (2, 255, 0, 1, value));
    EXPECT_EQ ((int) value, 7);

    // A resource of another module leaves the defaults.
    resources.Xadd ("PREDEFINED_Param_xml", xpredefinedResource ("OTHER"));
    String message;
    EXPECT_FALSE (predefined->XimportCurrentValueFromResource ("PREDEFINED_Param_xml", message));
    EXPECT_EQ (message, XLiteral::XgetString (292));
    predefined->XapplyDefaultValueToModule();
    ASSERT_TRUE (predefined->XgetCurrentValue (2, 255, 0, 1, value));
    EXPECT_EQ ((int) value, 1);
}
