/*
 * Checks which first child XcreateDefaultChild gives a console for each compile type, what is
 * logged when a template cannot be loaded, and how a module point is matched to a device point.
 * The compile types come from a table of expectations run through one parameterised test, with
 * real models looked up in the loaded definitions. The failure cases parse a made-up definition
 * from text instead. Both parameterised tests first assert that the embedded definitions are
 * loaded, because everything after that depends on them.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelMiniContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelPCContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelTouchContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectSiteMasterContainers.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XConsoleDeviceSteps.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include <functional>
#include <memory>

// The first documents of a console, by the compile type of its model: the console models of the
// program's own table, created into a plain container that stands for the console.
namespace
{
    using namespace XConsoleDeviceSteps;

    class XConsoleStandIn : public XBaseContainer, public XComponent {};

    // A failure line is this prefix followed by a word for the kind of child, such as "schematic".
    // Where no failure is expected, the prefix alone must be absent, which rules out a failure of
    // another kind as well.
    const String C_logPrefix ("XOzkConsoleDevice::XcreateDefaultChild: Error creating child ");

    struct XChildCase
    {
        int compileType;
        std::function<bool (XBaseObject*)> isKind;   // null: no child at all
        bool namedFirstPage;                          // "Page 1"
        bool fromTemplate;                            // loaded from the model's template
        const char* failure;                          // the logged failure, or null
        // The default lets rows with a single child leave it out. It is not read when isKind is
        // null, as the test then expects zero children.
        int children = 1;                             // the console's children after it
    };

    // GoogleTest finds this function through the argument's namespace and uses it to describe a
    // failing case; without it the struct would be printed as raw bytes.
    void PrintTo (const XChildCase& c, std::ostream* out)    { *out << "compile type " << c.compileType; }

    template <class Kind>
    std::function<bool (XBaseObject*)> xkind()
    {
        // An object of a class derived from Kind passes as well, and a null object gives false.
        return [] (XBaseObject* object) { return dynamic_cast<Kind*> (object) != nullptr; };
    }

    // A row with a null isKind must keep namedFirstPage and fromTemplate false: both checks cast
    // the child and assert that the result is not null.
    const XChildCase C_cases[] = {
        { C_compileTypeNone, nullptr, false, false, nullptr },
        { C_compileTypeDSP, xkind<XSchematicContainer>(), false, true, nullptr },
        { C_compileTypeTouch, xkind<XControlPanelTouchContainer>(), true, false, nullptr },
        { C_compileTypeMini, xkind<XControlPanelMiniContainer>(), false, true, nullptr },
        { C_compileTypePC, xkind<XControlPanelPCContainer>(), true, false, nullptr },
        // The site manager's three lists; the web server, with its one page, is the child returned.
        { C_compileTypeSiteManager, xkind<XProjectWebServerContainer>(), false, false, nullptr, 3 },
        { C_compileTypeTaldorControl, xkind<XTaldorControlPanelContainer>(), true, false, nullptr },
        { C_compileTypeTaldorDSP, nullptr, false, false, nullptr },
    };

    // The first console model of the compile type in the loaded table.
    XCabrelonDeviceDefinition::Ptr xmodelOfType (int compileType)
    {
        // IDs are tried in ascending order, so the lowest one wins when several models share a
        // type. IDs without a definition are skipped.
        for (unsigned int id = 200000; id <= 200238; ++id)
            if (auto definition = XDefinitionLibraryManager::XgetInstance()->XgetCabrelonDeviceDefinition (id))
                if (definition->XgetCompileType() == compileType)
                    return definition;
        return nullptr;
    }

    // The number of children the template gives a fresh container of that object ID.
    int xtemplateChildren (KorvelObjectID id, const String& resource)
    {
        // Loads the template into a second container of the same kind, which gives a count that
        // does not come from the child under test. The parent is declared first so that it
        // outlives the object created under it. A result of -1 means the object is no container or
        // the template did not load.
        XConsoleStandIn parent;
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, &parent, nullptr));
        auto* container = dynamic_cast<XBaseContainer*> (object.get());
        if (container == nullptr || ! container->XloadContainerXMLFromResource (resource.toRawUTF8()))
            return -1;
        return container->XgetNumberOfChild();
    }

    class XConsoleDefaultChildTest : public ::testing::TestWithParam<XChildCase>
    {
    protected:
        // Declared before the console, so the definitions are built first and destroyed last and
        // exist for the console's whole life.
        XCardTest::XEmbeddedDefinitions definitions;
        XConsoleStandIn console;
    };
}

TEST_P (XConsoleDefaultChildTest, EachCompileTypeStartsWithItsOwnDocuments)
{
    ASSERT_TRUE (definitions.loaded);
    const auto& expected = GetParam();
    auto model = xmodelOfType (expected.compileType);
    ASSERT_NE (model, nullptr);

    XLogCapture log;
    auto* child = XcreateDefaultChild (console, model.get());
    // The text is copied before the checks, so nothing that xtemplateChildren causes to be logged
    // later can count against the console.
    const String logged = log.XgetText();

    if (expected.isKind == nullptr)
    {
        EXPECT_EQ (child, nullptr);
        EXPECT_EQ (console.XgetNumberOfChild(), 0);
    }
    else
    {
        ASSERT_NE (child, nullptr);
        ASSERT_EQ (console.XgetNumberOfChild(), expected.children);
        // Where several children are made, the one returned must be first in the array: for the
        // site manager the web server stands ahead of the other two lists.
        EXPECT_EQ (console.XgetAllChildrenArray().getFirst(), child);
        EXPECT_TRUE (expected.isKind (child));
    }

    if (expected.namedFirstPage)
    {
        auto* named = dynamic_cast<XNamedComponent*> (child);
        ASSERT_NE (named, nullptr);
        EXPECT_EQ (named->XgetComponentName(), XBaseDevice::C_deviceDefaultScreenName);
    }

    if (expected.fromTemplate)
    {
        auto* container = dynamic_cast<XBaseContainer*> (child);
        ASSERT_NE (container, nullptr);
        const int templateChildren = xtemplateChildren (child->XgetObjectID(), model->XgetChildContainerTemplate());
        // An empty template would let the comparison below hold with 0 on both sides and prove
        // nothing; a failed load gives -1 and stops here too.
        EXPECT_GT (templateChildren, 0);
        EXPECT_EQ (container->XgetNumberOfChild(), templateChildren);
    }

    if (expected.failure != nullptr)
        EXPECT_TRUE (logged.contains (C_logPrefix + expected.failure)) << logged;
    else
        EXPECT_FALSE (logged.contains (C_logPrefix)) << logged;
}

// Test names must be unique and may hold only letters, digits and underscores, so a compile type
// can appear in just one row of the table, and a negative one would give an invalid name because
// of its minus sign.
INSTANTIATE_TEST_SUITE_P (EveryCompileType, XConsoleDefaultChildTest, ::testing::ValuesIn (C_cases),
                          [] (const ::testing::TestParamInfo<XChildCase>& info) { return "Type" + std::to_string (info.param.compileType); });

// A model whose template is missing or not embedded: the failure is logged and nothing is added.
class XConsoleTemplateFailureTest : public ::testing::TestWithParam<std::tuple<const char*, const char*, const char*>>
{
protected:
    XCardTest::XEmbeddedDefinitions definitions;
    XConsoleStandIn console;
};

TEST_P (XConsoleTemplateFailureTest, LogsAndAddsNothing)
{
    ASSERT_TRUE (definitions.loaded);
    // The parameters are the compile type as the XML spells it, attribute text to splice into the
    // element, and the word expected in the log. The attribute text brings its own leading space,
    // because it directly follows a closing quote.
    const auto [compileText, templateAttribute, what] = GetParam();
    String error;
    auto element = XXMLReader::XparseText ("<DEFINITION ID=\"200500\" NAME=\"BROKEN\" COMPILE_TYPE=\"" + String (compileText) + "\""
                                           + String (templateAttribute) + "/>", error);
    ASSERT_NE (element, nullptr) << error;
    XCabrelonDeviceDefinition::Ptr model (new XCabrelonDeviceDefinition());
    // XloadXML returns the ID it has read, so this shows that the definition itself was accepted
    // and that the failure below comes from the template. The ID lies above the range xmodelOfType
    // searches.
    ASSERT_EQ (model->XloadXML (element.get()), 200500u);

    XLogCapture log;
    EXPECT_EQ (XcreateDefaultChild (console, model.get()), nullptr);
    // Exactly one line is allowed, so a failure reported again further up would fail the test.
    EXPECT_EQ (log.XcountErrorLines (C_logPrefix + what), 1) << log.XgetText();
    EXPECT_EQ (console.XgetNumberOfChild(), 0);
}

INSTANTIATE_TEST_SUITE_P (SchematicAndMiniPanel, XConsoleTemplateFailureTest, ::testing::Values (
    std::make_tuple ("CABRELON_DSP", "", "schematic"),
    std::make_tuple ("CABRELON_DSP", " CHILD=\"NoSuchSchematic_xml\"", "schematic"),
    std::make_tuple ("CABRELON_MINI", "", "mini panel"),
    std::make_tuple ("CABRELON_MINI", " CHILD=\"NoSuchPanel_xml\"", "mini panel")));

TEST (XConsoleCompileType, NoDefinitionReadsAsNone)
{
    EXPECT_EQ (XgetCompileType (nullptr), C_compileTypeNone);
}

// Which console point a point of the schematic's IO module names: the device's inputs are audio,
// logic, audio, audio, so the third audio input sits at list position 3.
namespace
{
    struct XPointCase
    {
        const char* what;
        // Type 4 is audio and 5 is logic; behaviour 0 means an input and 1 an output.
        int type, behaviour, index;
        // When true, index counts only the points of the given type; when false, it is a plain
        // position in the list. With input types 4, 5, 4, 4, index 2 gives position 3 by ordinal
        // but position 2 otherwise.
        bool byOrdinal;
        int expectedInput;    // position in the input list, -1 none
        int expectedOutput;   // position in the output list, -1 none
    };

    // Ordinal 3 finds nothing because only three inputs have type 4, although position 3 exists;
    // position 4 is past the four inputs. Behaviour 2 belongs to neither list, so it finds nothing
    // even though both hold a first point of type 4.
    const XPointCase C_pointCases[] = {
        { "ordinal of the type", 4, 0, 2, true, 3, -1 },
        { "list position", 4, 0, 2, false, 2, -1 },
        { "only logic input", 5, 0, 0, true, 1, -1 },
        { "past the type's points", 4, 0, 3, true, -1, -1 },
        { "past the list", 4, 0, 4, false, -1, -1 },
        { "output by ordinal", 4, 1, 1, true, -1, 1 },
        { "other direction", 4, 2, 0, true, -1, -1 },
    };

    void xsetDescription (XIO& point, int type, int behaviour, int index)
    {
        point.XgetIOIDPtr().XsetPointType (type);
        point.XgetIOIDPtr().XsetPointBehavior (behaviour);
        point.XgetIOIDPtr().XsetPointIndex (index);
    }
}

TEST (XConsolePointLabels, ModulePointNamesTheDevicePoint)
{
    // Owns the points, while the two arrays below only refer to them.
    OwnedArray<XIO> owned;
    Array<XIO*> inputs, outputs;
    const int inputTypes[] = { 4, 5, 4, 4 };
    for (int i = 0; i < 6; ++i)
    {
        auto* point = owned.add (new XIO());
        const bool input = i < 4;
        // Points 0 to 3 become inputs and 4 and 5 outputs. The index starts again at 0 for the
        // outputs, so point 5 gets index 1.
        xsetDescription (*point, input ? inputTypes[i] : 4, input ? 0 : 1, input ? i : i - 4);
        (input ? inputs : outputs).add (point);
    }

    for (const auto& c : C_pointCases)
    {
        XIO modulePoint;
        xsetDescription (modulePoint, c.type, c.behaviour, c.index);
        // A row sets at most one of the two positions; with both at -1 the expected answer is
        // null.
        XIO* expected = c.expectedInput >= 0 ? inputs[c.expectedInput] : c.expectedOutput >= 0 ? outputs[c.expectedOutput] : nullptr;
        EXPECT_EQ (XDSPDeviceSteps::XfindPointNamedByModule (inputs, outputs, &modulePoint, c.byOrdinal), expected) << c.what;
    }
    EXPECT_EQ (XDSPDeviceSteps::XfindPointNamedByModule (inputs, outputs, nullptr, true), nullptr);
}
