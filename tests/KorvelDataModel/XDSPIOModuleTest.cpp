/*
 * Builds the I/O modules of a DSP schematic through the object factory from the embedded
 * definition table and checks what they answer, draw, save and write into a netlist. The fixture
 * loads that table for the whole suite, installs a maker of plain points for the hardware point
 * ids before each test, and hands out finished modules from one helper. Most tests walk a table of
 * cases, so a new module kind is mainly a matter of new rows. A recording parent takes the place
 * of the schematic where a label change has to be followed upwards. The physical channel count,
 * set by a caller and kept apart from the number of points, runs through the drawing, cloning,
 * saving and parameter tests.
 */
#include "KorvelJuceHeader.h"
#include "XCardTestSupport.h"
#include "XDxfTestSupport.h"
#include "XModelTestClasses.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPIOModuleComponent.h"
#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
    constexpr KorvelObjectID C_gainBlockID = 5;   // an ordinary DSP block of the embedded table

    // The hardware points have classes of their own elsewhere in the model; plain points of the
    // same type stand in for them, so the Taldor modules carry their hardware side.
    XBaseObject* xmakeHardwarePoint (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
    {
        // The range repeats the id list that SetUp passes along with this maker, so the two have
        // to change together.
        return id >= 280014 && id <= 280016 ? new XIO() : nullptr;
    }

    // The parent of a module, in the place of the schematic: records the label changes handed to it.
    class XRecordingParent : public XNamedComponent
    {
    public:
        // One label change as the parent saw it. The point's properties are copied out during the
        // call, so a record does not depend on the handed point living on; only origin is kept as
        // a pointer, and it is only compared.
        struct XCall
        {
            bool propagate, flag;
            int type, behaviour, index, groupType, groupIndex;
            String label;
            XComponent* origin;
        };

        bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* point, XComponent* origin, bool flag,
                                                       String& label) override
        {
            // The interface passes a plain component. Anything but an XIO is still recorded, with
            // -1 in the five point fields, so that an unexpected call shows up in the count
            // instead of vanishing.
            auto* io = dynamic_cast<XIO*> (point);
            if (io == nullptr)
                calls.push_back ({ propagate, flag, -1, -1, -1, -1, -1, label, origin });
            else
                calls.push_back ({ propagate, flag, io->XgetIOIDPtr().XgetPointType(), io->XgetIOIDPtr().XgetPointBehavior(),
                                   io->XgetPointIndex(), (int) io->XgetGroupType(), io->XgetGroupIndex(), label, origin });
            // The answer is true for every call, so the tests with this parent cover only a parent
            // that accepts the change.
            return true;
        }

        // In order of arrival and never cleared; a test that counts calls per rename needs a new
        // parent for each rename.
        std::vector<XCall> calls;
    };

    // Entities of a DXF drawing with a group of that value.
    int xcountEntities (const std::vector<XDxfTest::XEntity>& entities, const String& type, const String& code, const String& value)
    {
        // The value is compared as text, so a colour has to be passed as the decimal number the
        // drawing holds. An entity counts once at most.
        int count = 0;
        for (const auto& entity : entities)
            if (entity.type == type && entity.Xget (code) == value)
                ++count;
        return count;
    }

    // Every value of one group code in an entity.
    Array<int> xvalues (const XDxfTest::XEntity& entity, const String& code)
    {
        // A DXF entity may repeat a group code, as a hatch does for the corners of its boundary,
        // so one Xget is not enough there. The values keep their order in the entity, and
        // getIntValue cuts a fraction off: "825.5" becomes 825.
        Array<int> values;
        for (const auto& group : entity.groups)
            if (group.first == code)
                values.add (group.second.getIntValue());
        return values;
    }

    // The last value is included when the step lands on it: xrange (2, 16, 2) gives the eight
    // values 2, 4 up to 16. The step has to be positive, and a first above last gives an empty
    // array.
    Array<int> xrange (int first, int last, int step)
    {
        Array<int> values;
        for (int n = first; n <= last; n += step)
            values.add (n);
        return values;
    }
}

class XDSPIOModuleTest : public testing::Test
{
protected:
    // Runs once, before the first test of the suite. A table that fails to load is not reported
    // here but by the assertion in SetUp, which then fails each test and skips its body.
    static void SetUpTestSuite()       { definitions = std::make_unique<XCardTest::XEmbeddedDefinitions>(); }
    static void TearDownTestSuite()    { definitions.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE (definitions->loaded);
        // Has to be in place before a test calls the factory, because modules with a hardware side
        // ask for these ids while their points are built.
        XBaseObject::XsetTestObjectMaker (&xmakeHardwarePoint, { 280014, 280015, 280016 });
    }

    // The maker is static state of XBaseObject; left installed, it would go on answering for these
    // ids in the tests of other suites.
    void TearDown() override    { XBaseObject::XsetTestObjectMaker (nullptr); }

    // A module of the definition with that many channels and its points built.
    static std::unique_ptr<XDSPIOModuleComponent> xmodule (KorvelObjectID id, int channels, XBaseObject* parent = nullptr)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, parent, nullptr));
        // From here to release() both pointers hold the same object. If the cast fails, object
        // still deletes what the factory made; if it succeeds, release() has to come before the
        // return or the module would be deleted twice.
        std::unique_ptr<XDSPIOModuleComponent> module (dynamic_cast<XDSPIOModuleComponent*> (object.get()));
        EXPECT_NE (module, nullptr) << id;
        if (module == nullptr)
            return nullptr;
        object.release();
        // The count goes first, since the next call builds the points from it: xmodule (64, 4)
        // ends with four input points. A refusal is reported but the module is still returned, so
        // later checks of the same test may fail as well.
        EXPECT_TRUE (module->XsetNumberOfInGroup (channels)) << id;
        EXPECT_TRUE (module->XreConstructIOPointsFromDefinition()) << id;
        return module;
    }

    // A DSP block outside the I/O module family, used to show where the modules differ from an
    // ordinary block.
    static std::unique_ptr<XDSPCompilableComponent> xplainBlock()
    {
        return std::unique_ptr<XDSPCompilableComponent> (
            dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (C_gainBlockID, nullptr, nullptr)));
    }

    // Held by pointer so that the suite's set-up and tear-down decide how long the table lives,
    // not the start and end of the program.
    static inline std::unique_ptr<XCardTest::XEmbeddedDefinitions> definitions;
};

//==============================================================================
TEST_F (XDSPIOModuleTest, TheFactoryMakesEachKindFromItsDefinitions)
{
    using Kind = bool (*) (XBaseObject*);
    // The lambdas capture nothing and so convert to plain function pointers, which lets a row of
    // the table name its expected class.
    const Kind audio = [] (XBaseObject* o) { return dynamic_cast<XDSPAudioIOModuleComponent*> (o) != nullptr; };
    const Kind logic = [] (XBaseObject* o) { return dynamic_cast<XDSPLogicIOModuleComponent*> (o) != nullptr; };
    const Kind control = [] (XBaseObject* o) { return dynamic_cast<XDSPControlIOModuleComponent*> (o) != nullptr; };
    const Kind network = [] (XBaseObject* o) { return dynamic_cast<XDSPNetworkIOModuleComponent*> (o) != nullptr; };

    // Arrays compare element by element, so the order counts as much as the values: the larger
    // Taldor counts have to follow the even counts 2 to 16.
    const Array<int> audioChoices = xrange (2, 16, 2);
    Array<int> taldorAudioChoices = audioChoices;
    taldorAudioChoices.addArray (Array<int> { 24, 32, 48, 64, 80, 96, 128 });

    // What the embedded table has to say about one id. The input and output types are seen from
    // the module, so a module for a device input has output points.
    struct Case
    {
        KorvelObjectID id;
        Kind kind;
        KorvelIOType ioType;
        KorvelIOBehavior behaviour;
        const char* name;
        const char* description;
        int inputType, outputType;   // point types of group 1, -1 for none
        Array<int> choices;          // channel counts offered; empty where the table leaves them open
    };
    // Rows 116 to 119, 122 and 123 have points on both sides: 116 takes type 14 in and gives type
    // 0 out. The others have one side only, and their behaviour is that of their own points, as in
    // row 3, which is Output although it stands for an input.
    const Case cases[] = {
        { 3, audio, KorvelIOTypeSystemAudio, KorvelIOBehaviorOutput, "InAnlg_0", "Input", -1, 0, audioChoices },
        { 4, audio, KorvelIOTypeSystemAudio, KorvelIOBehaviorInput, "OutAnlg0", "Output", 0, -1, audioChoices },
        { 116, audio, KorvelIOTypeSystemAudio, KorvelIOBehaviorOutput, "InAVkr_0", "Taldor Input", 14, 0, taldorAudioChoices },
        { 117, audio, KorvelIOTypeSystemAudio, KorvelIOBehaviorInput, "OutAVkr0", "Taldor Output", 0, 14, taldorAudioChoices },
        { 73, logic, KorvelIOTypeSystemLogic, KorvelIOBehaviorOutput, "InLog__0", "Logic Input", -1, 1, {} },
        { 74, logic, KorvelIOTypeSystemLogic, KorvelIOBehaviorInput, "OutLog_0", "Logic Output", 1, -1, {} },
        { 118, logic, KorvelIOTypeSystemLogic, KorvelIOBehaviorOutput, "InLVkr_0", "Taldor Logic Input", 15, 1, xrange (1, 96, 1) },
        { 119, logic, KorvelIOTypeSystemLogic, KorvelIOBehaviorInput, "OutLVkr0", "Taldor Logic Output", 1, 15, xrange (1, 96, 1) },
        { 121, logic, KorvelIOTypeSystemLogic, KorvelIOBehaviorInput, "VkrTrig0", "Taldor Action Trigger", 1, -1, xrange (2, 64, 1) },
        { 122, control, KorvelIOTypeSystemControl, KorvelIOBehaviorOutput, "InCVkr_0", "Taldor Control Input", 16, 6, xrange (2, 96, 1) },
        { 123, control, KorvelIOTypeSystemControl, KorvelIOBehaviorInput, "OutCVkr0", "Taldor Control Output", 6, 16, xrange (2, 96, 1) },
        { 63, network, KorvelIOTypeNetworkAudio, KorvelIOBehaviorOutput, "InNet__0", "Network Input", -1, 0, xrange (2, 64, 1) },
        { 64, network, KorvelIOTypeNetworkAudio, KorvelIOBehaviorInput, "OutNet_0", "Network Output", 0, -1, xrange (2, 64, 1) },
    };

    for (const auto& c : cases)
    {
        // Two channels is a count that every list of choices in the table contains, so one call
        // serves all rows.
        auto module = xmodule (c.id, 2);
        ASSERT_NE (module, nullptr) << c.id;
        EXPECT_TRUE (c.kind (module.get())) << c.id;
        EXPECT_EQ (module->XgetObjectID(), c.id);
        EXPECT_EQ (module->XgetIOType(), c.ioType) << c.id;
        EXPECT_EQ (module->XgetIOBehaviour(), c.behaviour) << c.id;
        EXPECT_EQ (module->XgetObjectDefinitionName(), String (c.name)) << c.id;
        EXPECT_EQ (module->XgetObjectDefinitionDescription(), String (c.description)) << c.id;

        // Two channels: one point of each kind the definition gives per channel.
        EXPECT_EQ (module->XgetNumberOfInputConnection(), c.inputType < 0 ? 0 : 2) << c.id;
        EXPECT_EQ (module->XgetNumberOfOutputConnection(), c.outputType < 0 ? 0 : 2) << c.id;
        // Where the type is -1 the count above has to be 0, so the loop does not run and -1 is
        // never compared with a real point type.
        for (int index = 0; index < module->XgetNumberOfInputConnection(); ++index)
            EXPECT_EQ (module->XgetInputPoint (index)->XgetIOIDPtr().XgetPointType(), c.inputType) << c.id;
        for (int index = 0; index < module->XgetNumberOfOutputConnection(); ++index)
            EXPECT_EQ (module->XgetOutputPoint (index)->XgetIOIDPtr().XgetPointType(), c.outputType) << c.id;

        auto* definition = dynamic_cast<XDSPModuleDefinition*> (module->XgetObjectDefinitionCache());
        ASSERT_NE (definition, nullptr) << c.id;
        EXPECT_TRUE (definition->XisHidden()) << c.id;
        EXPECT_TRUE (definition->XisPhysicalIO()) << c.id;
        EXPECT_EQ (definition->XisNetworkIO(), c.ioType == KorvelIOTypeNetworkAudio) << c.id;
        // Only the two plain audio modules may be placed more than once; the other eleven ids are
        // limited to a single instance.
        const bool limited = c.id != 3 && c.id != 4;
        EXPECT_EQ (definition->XisLimitedInstanceObject(), limited) << c.id;
        if (limited)
            EXPECT_EQ (definition->XgetTotalLimitCount(), 1u) << c.id;
        // An empty list means that the row makes no statement, not that the definition offers
        // nothing.
        if (! c.choices.isEmpty())
            EXPECT_EQ (definition->XgetPossibleInGroups(), c.choices) << c.id;
    }
}

TEST_F (XDSPIOModuleTest, AModuleWithoutADSPDefinitionHasNoBehaviour)
{
    // Made directly and not by the factory, so it has no definition id to look up. The behaviour
    // is read from the definition and falls back to C_noBehaviour, while the type comes from the
    // class and is there all the same.
    XDSPNetworkIOModuleComponent bare;
    bare.XobjectInitialize();
    EXPECT_EQ (bare.XgetIOBehaviour(), XDSPIOModuleComponent::C_noBehaviour);
    // The number is pinned beside the name, so a changed constant fails here even though the line
    // above would still pass.
    EXPECT_EQ ((int) bare.XgetIOBehaviour(), 99);
    EXPECT_EQ (bare.XgetIOType(), KorvelIOTypeNetworkAudio);
}

//==============================================================================
TEST_F (XDSPIOModuleTest, DanteOutputChannelLabelsMustBePresentAndUnique)
{
    auto output = xmodule (64, 4);
    auto input = xmodule (63, 4);
    ASSERT_NE (output, nullptr);
    ASSERT_NE (input, nullptr);
    const char* const labels[] = { "Stage L", "Stage R", "Lobby", "Booth" };
    // Both modules get the same four labels. The input module therefore accepts "Stage R" below
    // although its own point 1 has it, which shows that it makes no check and not that the label
    // was free.
    for (int index = 0; index < 4; ++index)
    {
        output->XgetInputPoint (index)->XsetPointLabel (labels[index]);
        input->XgetOutputPoint (index)->XsetPointLabel (labels[index]);
    }

    const String empty ("Dante Output label cannot be empty. Please retry.");
    // The refused label follows the colon without a space, as in "channels :Stage R".
    const String duplicate ("Detected duplicate label name for Dante output channels :");
    struct Case { bool outputModule; const char* label; bool accepted; String message; };
    // Each row is a new label for point 0, whose present label is "Stage L". "Stage R" belongs to
    // point 1 and is refused, while the point's own label is no duplicate of itself.
    const Case cases[] = {
        { true, "", false, empty },
        { true, "Stage R", false, duplicate + "Stage R" },
        { true, "Stage L", true, {} },           // its own label
        { true, "Foyer", true, {} },
        { true, "stage r", true, {} },           // labels differ by case
        // The network input module's points are outputs: the module leaves them to the device.
        { false, "", true, {} },
        { false, "Stage R", true, {} },
    };

    for (const auto& c : cases)
    {
        auto& module = c.outputModule ? *output : *input;
        auto* point = c.outputModule ? module.XgetInputPoint (0) : module.XgetOutputPoint (0);
        // The message starts empty in each round, so an accepted label also has to leave it
        // untouched.
        String label (c.label), message;
        EXPECT_EQ (module.XtriggerConnectivityComponentCheckLabelName (false, point, point, label, message), c.accepted)
            << c.outputModule << " '" << c.label << "'";
        EXPECT_EQ (message, c.message) << c.outputModule << " '" << c.label << "'";
    }

    // Through the point's own label row: the refusal is shown and the label stays.
    XModelTest::XScriptedResponder responder;
    var cleared { String() };
    EXPECT_FALSE (output->XgetInputPoint (2)->XupdatePropertyAttributes (XIO::C_labelProperty, cleared));
    // Exactly one text, so the refusal is not reported a second time further up the call.
    EXPECT_EQ (responder.texts, StringArray (empty));
    EXPECT_EQ (output->XgetInputPoint (2)->XgetPointLabel(), String ("Lobby"));
}

//==============================================================================
TEST_F (XDSPIOModuleTest, TheDrawingMarksTheActivePhysicalChannels)
{
    const String activeText = XDxfTest::xunicode ("Active Physical IO");
    // Group 420 holds a colour as a decimal number, so the constants are turned into the same
    // text; 0x6F6F6F reads 7303023.
    const String green (static_cast<int> (XDSPIOModuleComponent::C_activeLabelColour));
    const String grey (static_cast<int> (0x6F6F6F));

    struct Case
    {
        KorvelObjectID id;
        int channels, physicalInputs, physicalOutputs;
        int barHeight;                         // 0: no bar
        int greenInputs, greenOutputs;
    };
    // The bar heights fit ten units per physical channel less one: 6 gives 59, 3 gives 29 and 10
    // gives 99. The height follows the physical count even where the module has fewer points,
    // while the number of green labels stops at the points. Without physical channels there is
    // neither bar nor heading.
    const Case cases[] = {
        { 64, 8, 6, 0, 59, 6, 0 },
        { 64, 8, 0, 0, 0, 0, 0 },
        { 63, 4, 0, 3, 29, 0, 3 },
        { 64, 4, 10, 0, 99, 4, 0 },            // more physical channels than points: every point
    };

    for (const auto& c : cases)
    {
        auto module = xmodule (c.id, c.channels);
        ASSERT_NE (module, nullptr);
        module->XsetComponentSizeAndPosition (20, 40, 140, 120);
        module->XsetNumberOfPhysicalIO (c.physicalInputs, c.physicalOutputs);

        unsigned int handle = 1000;
        // A drawing is expected in all four cases, also where the bar is missing, because the
        // module itself is still drawn.
        bool drawn = false;
        const auto entities = XDxfTest::xreadEntities (XDxfTest::xdraw (*module, { 100, 900 }, handle, &drawn));
        EXPECT_TRUE (drawn) << c.channels << "/" << c.physicalInputs;

        // The origin is (100, 900), the module at (20, 40) and 140 wide.
        int textAt = -1, barAt = -1, firstGreenAt = -1;
        // The positions in the list stand for the drawing order, with -1 for not found. The
        // heading and the bar keep their last match and the green label its first, so the order
        // check below holds for all of the green labels.
        for (int i = 0; i < (int) entities.size(); ++i)
        {
            const auto& entity = entities[(size_t) i];
            if (entity.type == "MTEXT" && entity.Xget ("1") == activeText)
            {
                textAt = i;
                // DXF counts y upwards and the schematic downwards, so the module's offsets are
                // subtracted from the origin: x is 100 + 20 + 70 = 190, half the module's width
                // in, and y is 900 - 40 - 25 - 3 = 832.
                EXPECT_EQ (entity.Xpoint(), Point<int> (100 + 20 + 70, 900 - 40 - 25 - 3));
                EXPECT_EQ (entity.Xget ("40"), "5");
                EXPECT_EQ (entity.Xget ("41"), "140");
                // 5 anchors the text at its middle centre, which is why its x lies in the middle
                // of the module and not at the left edge.
                EXPECT_EQ (entity.Xget ("71"), "5");
                EXPECT_EQ (entity.Xget ("420"), String (0x00EE33));
            }
            if (entity.type == "HATCH" && entity.Xget ("420") == grey)
            {
                barAt = i;
                // The upper edge is at 825. With six physical channels the lower one is at 825 -
                // 59 = 766.
                const int top = 900 - 40 - 35;
                EXPECT_TRUE (xvalues (entity, "20").contains (top));
                EXPECT_TRUE (xvalues (entity, "20").contains (top - c.barHeight)) << c.barHeight;
                EXPECT_TRUE (xvalues (entity, "10").contains (100 + 20 + 16));
                // The bar is inset by 16 on both sides: from x 136 to 244, which is 108 wide in a
                // module of 140.
                EXPECT_TRUE (xvalues (entity, "10").contains (100 + 20 + 16 + 140 - 32));
                EXPECT_EQ (xvalues (entity, "40").getFirst(), 3);   // the corner radius
            }
            if (entity.type == "MTEXT" && entity.Xget ("420") == green && firstGreenAt < 0)
                firstGreenAt = i;
        }

        const bool bar = c.barHeight > 0;
        EXPECT_EQ (textAt >= 0, bar) << c.physicalInputs << "/" << c.physicalOutputs;
        EXPECT_EQ (barAt >= 0, bar) << c.physicalInputs << "/" << c.physicalOutputs;
        // The heading is an MTEXT too, but its 420 value is not the text kept in green, so the
        // total holds the point labels alone.
        EXPECT_EQ (xcountEntities (entities, "MTEXT", "420", green), c.greenInputs + c.greenOutputs);
        if (bar)
        {
            EXPECT_LT (textAt, barAt);
            EXPECT_LT (barAt, firstGreenAt);   // the points are drawn after the module
        }

        // The colour is read from the points here, independently of the drawing. In the first case
        // the inputs 0 to 5 are active and 6 and 7 stay opaque white.
        for (int index = 0; index < module->XgetNumberOfInputConnection(); ++index)
            EXPECT_EQ (module->XgetInputPoint (index)->XgetLabelColor(),
                       index < c.greenInputs ? XDSPIOModuleComponent::C_activeLabelColour : 0xFFFFFFFFu) << index;
        for (int index = 0; index < module->XgetNumberOfOutputConnection(); ++index)
            EXPECT_EQ (module->XgetOutputPoint (index)->XgetLabelColor(),
                       index < c.greenOutputs ? XDSPIOModuleComponent::C_activeLabelColour : 0xFFFFFFFFu) << index;
    }
}

TEST_F (XDSPIOModuleTest, ChannelCountRowsOnlyOnATaldorSchematic)
{
    for (auto type : { KorvelDSPTypeTaldor, KorvelDSPTypeCabrelon })
    {
        for (KorvelObjectID id : { 64, 116 })
        {
            auto module = xmodule (id, 2);
            ASSERT_NE (module, nullptr);
            // Has to come before the list is filled, since the device type decides whether the two
            // channel count rows go in.
            module->XsetDSPDeviceType (type);
            XPropertyDataList list;
            EXPECT_TRUE (module->XloadPropertyAttributes (list, true, true));
            const bool rows = type == KorvelDSPTypeTaldor;
            EXPECT_EQ (list.XhasData (XModuleConnectivityComponent::C_inGroupProperty), rows) << type << " " << id;
            EXPECT_EQ (list.XhasData (XModuleConnectivityComponent::C_outGroupProperty), rows) << type << " " << id;
            EXPECT_TRUE (list.XhasData ((KorvelPropertyID) 60)) << type << " " << id;   // the block's own rows stay
        }
    }
}

//==============================================================================
TEST_F (XDSPIOModuleTest, ARenameReachesTheDeviceOnlyFromModulesWithoutHardwarePoints)
{
    // One rename and what the parent should receive from it. The last two fields describe the
    // device's end of the connection and are unused where nothing is handed over.
    struct Case
    {
        KorvelObjectID id;
        bool inputList;
        int index;
        bool handedOver;
        int deviceType, deviceBehaviour;
    };
    // The device's behaviour is the opposite of the module's: module 3 has output points, so the
    // rename arrives as one of a device input, and for module 4 it is the other way round.
    const Case cases[] = {
        { 3, false, 2, true, KorvelIOTypeSystemAudio, KorvelIOBehaviorInput },
        { 4, true, 1, true, KorvelIOTypeSystemAudio, KorvelIOBehaviorOutput },
        { 63, false, 3, true, KorvelIOTypeNetworkAudio, KorvelIOBehaviorInput },
        { 74, true, 0, true, KorvelIOTypeSystemLogic, KorvelIOBehaviorOutput },
        { 121, true, 1, true, KorvelIOTypeSystemLogic, KorvelIOBehaviorOutput },
        // Wired to the IO cards, which hand the labels over themselves.
        { 116, false, 2, false, 0, 0 },
        { 117, true, 0, false, 0, 0 },
        { 122, false, 1, false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // Declared before the module, which points to it, so it is destroyed after the module.
        // Being new in each round, it holds the calls of one rename only.
        XRecordingParent parent;
        auto module = xmodule (c.id, 4, &parent);
        ASSERT_NE (module, nullptr);
        auto* point = c.inputList ? module->XgetInputPoint (c.index) : module->XgetOutputPoint (c.index);
        ASSERT_NE (point, nullptr) << c.id;

        var label { String ("Podium") };
        // The rename succeeds and the label is stored in every row, including those where the
        // device hears nothing from the module.
        EXPECT_TRUE (point->XupdatePropertyAttributes (XIO::C_labelProperty, label)) << c.id;
        EXPECT_EQ (point->XgetPointLabel(), String ("Podium")) << c.id;

        // An assertion and not an expectation, because front() below must not be called on an
        // empty list.
        ASSERT_EQ (parent.calls.size(), c.handedOver ? 1u : 0u) << c.id;
        if (! c.handedOver)
            continue;
        const auto& call = parent.calls.front();
        EXPECT_FALSE (call.propagate) << c.id;
        EXPECT_TRUE (call.flag) << c.id;
        // The point handed over describes the device's side, with the index and group of the
        // renamed point, while origin is the renamed point itself.
        EXPECT_EQ (call.type, c.deviceType) << c.id;
        EXPECT_EQ (call.behaviour, c.deviceBehaviour) << c.id;
        EXPECT_EQ (call.index, c.index) << c.id;
        EXPECT_EQ (call.groupType, (int) point->XgetGroupType()) << c.id;
        EXPECT_EQ (call.groupIndex, point->XgetGroupIndex()) << c.id;
        EXPECT_EQ (call.label, String ("Podium")) << c.id;
        EXPECT_EQ (call.origin, point) << c.id;
    }

    // A point that is not the module's own is handed nowhere, and the answer is still true.
    XRecordingParent parent;
    auto module = xmodule (3, 2, &parent);
    ASSERT_NE (module, nullptr);
    XIO stranger;
    stranger.XobjectInitialize();
    // Gives the stranger the same behaviour as the points of module 3, so it is left out because
    // it is not in the module's list and not because it faces the wrong way.
    stranger.XsetBehavior (KorvelIOBehaviorOutput);
    String text ("Elsewhere");
    EXPECT_TRUE (module->XtriggerConnectivityComponentPostLabelChangeProcessing (false, &stranger, &stranger, text));
    EXPECT_TRUE (parent.calls.empty());
}

TEST_F (XDSPIOModuleTest, PointLabelSettersStayWithinThePoints)
{
    auto module = xmodule (3, 4);
    ASSERT_NE (module, nullptr);
    String lectern ("Lectern"), other ("Other");

    module->XsetOutputPointLabel (1, lectern);
    EXPECT_EQ (module->XgetOutputPoint (1)->XgetPointLabel(), lectern);

    // One below the first point, one past the last of four, and 256, which would become 0 if the
    // index were cut to a byte.
    for (int index : { -1, 4, 256 })
        module->XsetOutputPointLabel (index, other);
    module->XsetInputPointLabel (0, other);   // the input module has no input points
    // Looks at every point, so a label that landed on a neighbour would be found as well.
    for (int index = 0; index < 4; ++index)
        EXPECT_NE (module->XgetOutputPoint (index)->XgetPointLabel(), other) << index;
}

//==============================================================================
TEST_F (XDSPIOModuleTest, DeleteAndCopyAreRefusedAndThePhysicalCountsAnswer)
{
    for (KorvelObjectID id : { 3, 4, 63, 64, 73, 74, 116, 117, 118, 119, 121, 122, 123 })
    {
        auto module = xmodule (id, 2);
        ASSERT_NE (module, nullptr);
        EXPECT_FALSE (module->XallowDelete()) << id;
        EXPECT_FALSE (module->XallowCopy()) << id;

        // Asked through the base class, as code holding any DSP block would ask. 0 means an I/O
        // module without physical channels; -1, as for the plain block below, means that there is
        // no such count.
        XDSPModuleComponent& block = *module;
        EXPECT_EQ (block.XgetPhysicalInputConnection(), 0) << id;
        EXPECT_EQ (block.XgetPhysicalOutputConnection(), 0) << id;
        module->XsetNumberOfPhysicalIO (3, 5);
        EXPECT_EQ (block.XgetPhysicalInputConnection(), 3) << id;
        EXPECT_EQ (block.XgetPhysicalOutputConnection(), 5) << id;
        // The single setters change one side each, and 0 is a valid value that replaces the 3 set
        // before.
        module->XsetNumberOfPhysicalInput (0);
        module->XsetNumberOfPhysicalOutput (7);
        // Starts at -1, a value no setter was given, so a count that is not filled in would be
        // noticed.
        int inputs = -1, outputs = -1;
        module->XgetNumberOfPhysicalIO (inputs, outputs);
        EXPECT_EQ (inputs, 0) << id;
        EXPECT_EQ (outputs, 7) << id;
        EXPECT_EQ (module->XgetNumberOfPhysicalInput(), 0) << id;
        EXPECT_EQ (module->XgetNumberOfPhysicalOutput(), 7) << id;
    }

    // An ordinary block has no physical count and may be deleted and copied.
    auto plain = xplainBlock();
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->XgetPhysicalInputConnection(), -1);
    EXPECT_TRUE (plain->XallowDelete());
    EXPECT_TRUE (plain->XallowCopy());
}

TEST_F (XDSPIOModuleTest, ACloneCarriesTheCountsButNotTheKind)
{
    auto source = xmodule (64, 4);
    ASSERT_NE (source, nullptr);
    source->XsetNumberOfPhysicalIO (6, 2);
    // A core other than 0, so that the copy into the plain block at the end can be told from a
    // block that was left alone.
    ASSERT_TRUE (source->XsetDSPCore (1));

    struct Case { KorvelObjectID id; KorvelIOType type; };
    for (const auto& c : { Case { 64, KorvelIOTypeNetworkAudio }, Case { 4, KorvelIOTypeSystemAudio } })
    {
        // The target starts with two channels against the source's four. Module 4 is of another
        // class than 64, yet it is accepted because both are I/O modules; each keeps its own type.
        auto target = xmodule (c.id, 2);
        ASSERT_NE (target, nullptr);
        XLogCapture log;
        source->XobjectClone (target.get(), false);
        EXPECT_EQ (target->XgetNumberOfPhysicalInput(), 6) << c.id;
        EXPECT_EQ (target->XgetNumberOfPhysicalOutput(), 2) << c.id;
        EXPECT_EQ (target->XgetIOType(), c.type) << c.id;
        EXPECT_EQ (log.XcountLinesContaining ("Invalid object type"), 0) << c.id;
    }

    // Another class: logged; what the block's own clone copied stays.
    auto plain = xplainBlock();
    ASSERT_NE (plain, nullptr);
    XLogCapture log;
    source->XobjectClone (plain.get(), false);
    // The error is logged once, and the copied core stays at 1: a clone into the wrong class is
    // not undone.
    EXPECT_EQ (log.XcountErrorLines ("XDSPIOModuleComponent::XobjectClone: Invalid object type!"), 1);
    EXPECT_EQ (plain->XgetDSPCore(), 1u);
}

TEST_F (XDSPIOModuleTest, ItIsSavedAsADSPBlockWithoutThePhysicalCounts)
{
    auto module = xmodule (64, 4);
    ASSERT_NE (module, nullptr);
    // The characters that XML reserves have to be escaped on writing and come back unchanged on
    // reading.
    module->XgetInputPoint (1)->XsetPointLabel ("Booth & <Bar>");
    module->XsetNumberOfPhysicalIO (3, 0);

    const String text = XModelTest::xwriteToText (*module);
    EXPECT_TRUE (text.startsWith ("\n<COMPONENT DEF_ID=\"64\"")) << text;
    EXPECT_TRUE (text.contains (" NUM_IN=\"4\"")) << text;
    EXPECT_TRUE (text.contains ("Booth &amp; &lt;Bar&gt;")) << text;

    String error;
    auto element = XXMLReader::XparseText (text, error);
    ASSERT_NE (element, nullptr) << error;
    // Created without the xmodule helper, so the four points found after loading can only come
    // from the file.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (64, nullptr, nullptr));
    auto* read = dynamic_cast<XDSPIOModuleComponent*> (object.get());
    ASSERT_NE (read, nullptr);
    ASSERT_TRUE (read->XloadXML (element.get()));
    ASSERT_EQ (read->XgetNumberOfInputConnection(), 4);
    EXPECT_EQ (read->XgetInputPoint (1)->XgetPointLabel(), String ("Booth & <Bar>"));
    // The module was saved with a count of 3. The count is not in the file, so it has to be set
    // again after a load.
    EXPECT_EQ (read->XgetNumberOfPhysicalInput(), 0);
    EXPECT_EQ (read->XgetIOType(), KorvelIOTypeNetworkAudio);
}

TEST_F (XDSPIOModuleTest, TheParameterWordsOfACabrelonModuleStopAtItsPhysicalChannels)
{
    // The parameters written for a module of that DSP type and count, and the channels they name
    // (read back from a Cabrelon image only).
    auto write = [] (KorvelDSPType type, int physicalInputs, SortedSet<int>& channels)
    {
        auto module = xmodule (64, 8);
        EXPECT_NE (module, nullptr);
        // A lambda that returns a value cannot use ASSERT_NE, which returns nothing, so the check
        // is written out. 0u is unsigned to agree with the type of parameters at the other return.
        if (module == nullptr)
            return 0u;
        module->XsetDSPDeviceType (type);
        module->XsetNumberOfPhysicalInput (physicalInputs);

        XDSPCabrelonNetlist cabrelon;
        XDSPTaldorNetlist taldor;
        // The cast gives both branches the same base type. The two concrete netlists stay in scope
        // because the parameters are read back through cabrelon itself.
        XDSPKorvelNetlist& netlist = type == KorvelDSPTypeCabrelon ? static_cast<XDSPKorvelNetlist&> (cabrelon) : taldor;
        netlist.XinitializeNetlistHeader (1, 1);
        unsigned int parameters = 0, dynamics = 0;
        EXPECT_TRUE (module->XwriteNetlistParam (parameters, dynamics, &netlist)) << type;

        XDSPKorvelParameterID address;
        // Runs until there is no parameter at that index. For a Taldor netlist the condition is
        // false from the start, so its channel set stays empty.
        for (uint32 index = 0; type == KorvelDSPTypeCabrelon && cabrelon.XobtainParamIDFromIndex (index, address); ++index)
            channels.add (address.XgetDSPChannelID());
        return parameters;
    };

    // A channel has several parameters perhaps, but the set keeps each channel once. Six entries
    // with 5 as the last mean the channels 0 to 5.
    SortedSet<int> six, all, ignored;
    const unsigned int sixParameters = write (KorvelDSPTypeCabrelon, 6, six);
    const unsigned int allParameters = write (KorvelDSPTypeCabrelon, 0, all);   // no physical count: every channel
    ASSERT_EQ (six.size(), 6);
    EXPECT_EQ (six.getLast(), 5);
    ASSERT_EQ (all.size(), 8);
    EXPECT_EQ (all.getLast(), 7);
    // Each channel writes the same number of parameters, so six channels give 6n and eight give
    // 8n. Multiplying crosswise compares the two without a division that could round.
    EXPECT_EQ (sixParameters * 8, allParameters * 6);
    // A Taldor processor writes every channel whatever the device's physical count.
    EXPECT_EQ (write (KorvelDSPTypeTaldor, 6, ignored), allParameters);
}
