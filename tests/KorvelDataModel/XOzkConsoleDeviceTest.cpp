#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XConsoleDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XOzkConsoleDevice.h"
#include "KorvelUtility/XLiteral.h"
#include <memory>
#include <vector>

// The console device made by the factory for a model of each compile type of the program's own
// console table: what it says it is, its first documents and its design operations.
namespace
{
    using namespace XConsoleDeviceSteps;

    struct XShapeCase
    {
        int compileType;
        bool dsp;
        bool siteManager;
        int defaultChildren;   // children after XcreateDefaultChild
    };

    void PrintTo (const XShapeCase& c, std::ostream* out)    { *out << "compile type " << c.compileType; }

    const XShapeCase C_shapes[] = {
        { C_compileTypeNone, false, false, 0 },
        { C_compileTypeDSP, true, false, 1 },
        { C_compileTypeTouch, false, false, 1 },
        { C_compileTypeMini, false, false, 1 },
        { C_compileTypePC, false, false, 1 },
        { C_compileTypeSiteManager, false, true, 0 },   // its lists have no class in this program yet
        { C_compileTypeTaldorControl, false, false, 1 },
        { C_compileTypeTaldorDSP, false, false, 0 },
    };

    KorvelObjectID xmodelIDOfType (int compileType)
    {
        for (unsigned int id = 200000; id <= 200238; ++id)
            if (auto definition = XDefinitionLibraryManager::XgetInstance()->XgetCabrelonDeviceDefinition (id))
                if (definition->XgetCompileType() == compileType)
                    return (KorvelObjectID) id;
        return 0;
    }

    String xwritten (XOzkConsoleDevice& console)
    {
        const File file = File::createTempFile ("console");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = stream.openedOk() && console.XupdateXML (&stream, true, true, true);
        }
        const String text = written ? file.loadFileAsString() : String ("<write failed>");
        file.deleteFile();
        return text;
    }

    class XOzkConsoleShapeTest : public ::testing::TestWithParam<XShapeCase>
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (definitions.loaded);
            const KorvelObjectID id = xmodelIDOfType (GetParam().compileType);
            ASSERT_NE (id, 0);
            XLogCapture quiet;
            object.reset (XBaseObject::XcreateObject (id, nullptr, nullptr));
            console = dynamic_cast<XOzkConsoleDevice*> (object.get());
            ASSERT_NE (console, nullptr);
        }

        XCardTest::XEmbeddedDefinitions definitions;
        std::unique_ptr<XBaseObject> object;
        XOzkConsoleDevice* console = nullptr;
    };
}

TEST_P (XOzkConsoleShapeTest, ShapeFollowsTheModelsCompileType)
{
    const auto& shape = GetParam();
    EXPECT_EQ (console->XisDSPDevice(), shape.dsp);
    EXPECT_EQ (console->XisSMDevice(), shape.siteManager);
    EXPECT_EQ (console->XgetNetworkViewGUIObjectID(), XOzkConsoleDevice::C_networkViewObjectID);

    XLogCapture log;
    console->XcreateDefaultChild();
    EXPECT_EQ (console->XgetNumberOfChild(), shape.defaultChildren);
}

TEST_P (XOzkConsoleShapeTest, DesignOperationsAnswerOnlyWhileItIsADSPProcessor)
{
    const auto& shape = GetParam();
    {
        XLogCapture log;
        console->XcreateDefaultChild();
    }

    // Answers that hold whatever the console is.
    EXPECT_TRUE (console->XcopyPresetValues (1, 2));
    EXPECT_TRUE (console->XremovePresetValues (1));
    EXPECT_TRUE (console->XactivateDevicePreset (false, 1));
    EXPECT_FALSE (console->XhasPresetDefined (1));
    EXPECT_EQ (console->Xget3rdPartyControlConfigCount(), 0u);

    // Answers that tell a processor from the other shapes.
    EXPECT_EQ (console->XsetCurrentValueToPreset (1), shape.dsp);
    EXPECT_EQ (console->Xcheck3rdPartyControlConfigName ("Lobby"), shape.dsp);

    const File design = File::createTempFile ("design.xml");
    EXPECT_EQ (console->XexportSchematic (design), shape.dsp);
    EXPECT_EQ (design.existsAsFile(), shape.dsp);

    if (! shape.dsp)
    {
        EXPECT_FALSE (console->Xset3rdPartyControlConfig (0, 1, "Lobby"));
        EXPECT_FALSE (console->Xremove3rdPartyControlConfig (0, 1));
        EXPECT_TRUE (console->XgetDSPModuleName (1).isEmpty());
        String message ("untouched");
        const int children = console->XgetNumberOfChild();
        EXPECT_FALSE (console->XimportSchematic (design, message));
        EXPECT_EQ (message, XLiteral::XgetString (XDSPDeviceSteps::C_designNotLoadedLiteral));
        EXPECT_EQ (console->XgetNumberOfChild(), children);
    }
    else
    {
        // The exported design comes back as the console's one schematic.
        auto* before = console->XgetAllChildrenArray().getFirst();
        String message ("untouched");
        XLogCapture log;
        EXPECT_TRUE (console->XimportSchematic (design, message)) << log.XgetText();
        EXPECT_EQ (message, "untouched");
        ASSERT_EQ (console->XgetNumberOfChild(), 1);
        EXPECT_NE (console->XgetAllChildrenArray().getFirst(), before);
        EXPECT_NE (dynamic_cast<XSchematicContainer*> (console->XgetAllChildrenArray().getFirst()), nullptr);
    }
    design.deleteFile();
}

TEST_P (XOzkConsoleShapeTest, ElementIsWrittenUnderTheConsoleTag)
{
    const String text = xwritten (*console);
    EXPECT_TRUE (text.startsWith ("\n<" + XOzkConsoleDevice::C_consoleDeviceTag)) << text;
    EXPECT_TRUE (text.endsWith ("\n</" + XOzkConsoleDevice::C_consoleDeviceTag + ">")) << text;
    EXPECT_FALSE (console->XupdateXMLWithNodeName (nullptr, "OTHER", true, true, true));
}

INSTANTIATE_TEST_SUITE_P (EveryCompileType, XOzkConsoleShapeTest, ::testing::ValuesIn (C_shapes),
                          [] (const ::testing::TestParamInfo<XShapeCase>& info) { return "Type" + std::to_string (info.param.compileType); });

// A loaded element marks its channel offsets as done, so the text settles after one read: the
// second and third generations are the same, children and all.
TEST_P (XOzkConsoleShapeTest, ElementReadBackSettlesAfterOneRead)
{
    {
        XLogCapture log;
        console->XcreateDefaultChild();
    }

    std::vector<std::unique_ptr<XBaseObject>> generations;
    String text = xwritten (*console);
    StringArray texts;
    for (int generation = 0; generation < 2; ++generation)
    {
        String error;
        auto element = XXMLReader::XparseText (text, error);
        ASSERT_NE (element, nullptr) << error;
        EXPECT_TRUE (element->hasTagName (XOzkConsoleDevice::C_consoleDeviceTag));

        XLogCapture quiet;
        generations.emplace_back (XBaseObject::XcreateObject (console->XgetObjectID(), nullptr, nullptr));
        auto* copy = dynamic_cast<XOzkConsoleDevice*> (generations.back().get());
        ASSERT_NE (copy, nullptr);
        ASSERT_TRUE (copy->XloadXML (element.get()));
        EXPECT_EQ (copy->XgetNumberOfChild(), console->XgetNumberOfChild());
        text = xwritten (*copy);
        texts.add (text);
    }
    EXPECT_EQ (texts[0], texts[1]);
}
