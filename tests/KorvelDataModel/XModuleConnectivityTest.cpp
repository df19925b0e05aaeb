/*
 * Builds modules from small definition strings or from user counts and checks the input and output
 * points they get, through count changes, file round trips, copies and property edits. The fixture
 * installs an object maker and registers the definitions before it makes the page; tests then add
 * modules to that page and trigger a rebuild. Results are compared in two ways: xview copies what
 * a point looks like, while xpoints keeps the pointers, which shows whether a point was reused or
 * replaced. Wires made by xwire show whether links follow the points that survive.
 */
#include "XConnectivityTestKinds.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XSystemComponentDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelDataModel/KorvelBaseComponent/XModuleConnectivityComponent.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelID/XLogCapture.h"

using namespace XModelTest;

namespace
{
    // Module kinds, each with a definition of its own under its object ID.
    constexpr KorvelObjectID C_gateID = 6100400;        // logic gate: one input per input group (2..64), one output per output group
    constexpr KorvelObjectID C_layeredID = 6100401;     // groups 1 and 3 of the same IO type, then another type in group 3
    constexpr KorvelObjectID C_fixedID = 6100402;       // points in group 0 only
    constexpr KorvelObjectID C_wideID = 6100403;        // four inputs per input group (1..64): 64 groups give 256
    constexpr KorvelObjectID C_widerID = 6100404;       // the same plus one fixed input: 64 groups would give 257
    constexpr KorvelObjectID C_refusedTypeID = 6100405; // a type whose points the factory does not make, then type 17
    constexpr KorvelObjectID C_undefinedID = 6100406;   // no definition at all
    constexpr KorvelObjectID C_userID = 6100407;        // user point mode (definition without points)
    constexpr KorvelObjectID C_danteID = 6100408;       // network-audio ports among other points
    constexpr KorvelObjectID C_pointID = 6100410;
    constexpr KorvelObjectID C_wireID = 6100411;
    // Must stay equal to the type written as T_6 in the row of C_refusedTypeID. If the two drift
    // apart, xcreatePoint makes those points and the skip test sees four inputs instead of two.
    constexpr int C_refusedType = KorvelIOTypeLocalControl;

    // The io text holds the attributes of one IO element, which SetUp pastes into a DEFINITION.
    // G_1_T_17_IN="4" asks for four inputs of type 17 in each repetition of group 1. A number
    // after the direction names a pin counted from 0, so G_0_T_4_OUT_2="Sub" labels the third
    // output. IN_2_TO_64 offers the input group counts 2 to 64.
    struct XDefinitionRow { KorvelObjectID id; const char* io; };
    // C_undefinedID has no row here on purpose, because one test needs a module whose definition
    // cannot be found. TearDown walks the same table, so a row added here is also removed again.
    const XDefinitionRow C_definitions[] = {
        { C_gateID, "G_1_T_17_IN=\"1\" G_2_T_17_OUT=\"1\" IN_2_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\"" },
        { C_layeredID, "G_1_T_17_IN=\"1\" G_3_T_17_IN=\"1\" G_3_T_18_IN=\"1\" G_3_T_18_OUT=\"1\" IN_1_TO_64=\"TRUE\"" },
        { C_fixedID, "G_0_T_4_IN=\"2\" G_0_T_4_INOUT=\"1\" G_0_T_4_OUT=\"3\" G_0_T_4_IN_0=\"Left\" G_0_T_4_OUT_2=\"Sub\"" },
        { C_wideID, "G_1_T_17_IN=\"4\" IN_1_TO_64=\"TRUE\"" },
        { C_widerID, "G_0_T_0_IN=\"1\" G_1_T_17_IN=\"4\" IN_1_TO_64=\"TRUE\"" },
        { C_refusedTypeID, "G_0_T_6_IN=\"2\" G_0_T_17_IN=\"2\"" },
        { C_userID, "" },
        { C_danteID, "G_0_T_0_IN=\"1\" G_0_T_2_IN=\"2\" G_0_T_2_OUT=\"2\"" },
    };

    // Opens up the connectivity base class for the tests: it picks the point mode by a flag, wraps
    // the saved data in an element and decides which points can be made.
    class XTestModule : public XModuleConnectivityComponent
    {
    public:
        // The flag is only stored here. It takes effect in XobjectInitialize, after the base class
        // has been initialised.
        explicit XTestModule (bool user) : userBlock (user) {}

        void XobjectInitialize() override
        {
            XModuleConnectivityComponent::XobjectInitialize();
            xsetAllowedNames (XIO::C_SystemAllowedInputIO, XIO::C_SystemAllowedOutputIO, XIO::C_SystemAllowedInputOutputIO,
                              XIO::C_SystemAllowedIOCount);
            // With the mode on, the layout comes from the counts set per type and not from the
            // groups of the definition.
            xsetUserPointMode (userBlock);
        }
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            // The base class writes its part from within the COMPONENT element, the same tag that
            // the hand-written file texts in the tests use.
            return xwriteElement (s, "COMPONENT", [&] { return XModuleConnectivityComponent::XupdateXML (s, a, b, c); });
        }

        // Most point kinds of the IO types belong to other parts of the system: those types are
        // made as the test point kind here, and one the factory refuses.
        XIO* xcreatePoint (int type) override
        {
            // These points must be the real kind: the numbering test casts them to
            // XSystemNetworkAudioIO and would find only -1 with the test point kind.
            if (type == KorvelIOTypeNetworkAudio)
                return XModuleConnectivityComponent::xcreatePoint (type);
            // A null result is the refusal that the rebuild has to survive by leaving the point
            // out.
            if (type == C_refusedType)
                return nullptr;
            // Goes back through the object factory, so xmakeObject answers for C_pointID with an
            // XTestPort. The cast gives null if another kind comes back.
            return dynamic_cast<XIO*> (XBaseObject::XcreateObject (C_pointID, this, nullptr));
        }

        bool userBlock;
    };

    // Hook that the fixture installs in the object factory. It answers for the IDs of these tests
    // and hands other IDs on to xmakeTestObject.
    XBaseObject* xmakeObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        // Relies on the module IDs lying together from C_gateID to C_danteID. A new module kind
        // needs an ID within that range, and point or wire IDs must stay outside it, as 6100410
        // and 6100411 do.
        if (id >= C_gateID && id <= C_danteID)
            return new XTestModule (id == C_userID);
        // The port is given C_wireID, the ID that the next case answers with an XTestWire.
        if (id == C_pointID)
            return new XTestPort (C_wireID);
        if (id == C_wireID)
            return new XTestWire();
        return xmakeTestObject (id, data, gui, names, ids);
    }

    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. On
    // a parse error the parser's message is reported and the caller still receives null.
    std::unique_ptr<XmlElement> xparseText (const String& text)
    {
        String error;
        auto element = XXMLReader::XparseText (text, error);
        EXPECT_NE (element, nullptr) << error;
        return element;
    }

    // A copy by value of what a point shows, so it stays usable after the point itself is deleted.
    // In the expected tables, behaviour 0 is an input, 1 an output and 2 an input-output;
    // repetition and index count from 0.
    struct XPointView { int type; int behaviour; String label; int group; int repetition; int index; };

    // EXPECT_EQ on vectors of views needs this. A field added to XPointView must be added here
    // too, or differences in it go unnoticed.
    bool operator== (const XPointView& a, const XPointView& b)
    {
        return a.type == b.type && a.behaviour == b.behaviour && a.label == b.label && a.group == b.group
            && a.repetition == b.repetition && a.index == b.index;
    }

    // Lets the test framework print readable points when two lists differ. It is found because it
    // lives in the same namespace as XPointView.
    std::ostream& operator<< (std::ostream& out, const XPointView& p)
    {
        return out << "{type " << p.type << ", io " << p.behaviour << ", \"" << p.label << "\", group " << p.group << "/" << p.repetition
                   << ", #" << p.index << "}";
    }

    // Reads one side of the module in index order.
    std::vector<XPointView> xview (XConnectivityComponent& module, bool inputs)
    {
        std::vector<XPointView> view;
        const int count = inputs ? module.XgetNumberOfInputConnection() : module.XgetNumberOfOutputConnection();
        for (int i = 0; i < count; ++i)
        {
            auto* p = inputs ? module.XgetInputPoint (i) : module.XgetOutputPoint (i);
            // A missing point becomes a row of -1, so the comparison fails with a readable list
            // and does not crash on a null pointer.
            if (p == nullptr)
                view.push_back ({ -1, -1, "<none>", -1, -1, -1 });
            else
                view.push_back ({ p->XgetIOIDPtr().XgetPointType(), p->XgetPointBehavior(), p->XgetPointBaseLabel(), (int) p->XgetGroupType(),
                                  p->XgetGroupIndex(), p->XgetPointIndex() });
        }
        return view;
    }

    // Serves for identity checks across a rebuild. A list taken earlier may hold pointers to
    // points that are gone by now, so its entries may be compared but not followed.
    std::vector<XIO*> xpoints (XConnectivityComponent& module, bool inputs)
    {
        std::vector<XIO*> points;
        const int count = inputs ? module.XgetNumberOfInputConnection() : module.XgetNumberOfOutputConnection();
        for (int i = 0; i < count; ++i)
            points.push_back (inputs ? module.XgetInputPoint (i) : module.XgetOutputPoint (i));
        return points;
    }
}

// Gives each test a fresh page and the definitions of the table.
class XModuleConnectivityTest : public XModelFixture
{
protected:
    void SetUp() override
    {
        // Has to come before the first module is made, since only this hook knows the module,
        // point and wire IDs used here.
        XBaseObject::XsetTestObjectMaker (&xmakeObject);
        for (const auto& row : C_definitions)
        {
            XObjectDefinition::Ptr definition (new XSystemComponentDefinition());
            auto element = xparseText ("<DEFINITION ID=\"" + String (row.id) + "\" NAME=\"MODULE_TEST_" + String (row.id) + "\"><IO " + row.io
                                   + "/></DEFINITION>");
            // The load returns the ID it read, which must match the row, as the definition is
            // registered under the row's ID next. A fatal failure here skips the test body, but
            // TearDown still runs.
            ASSERT_EQ (definition->XloadXML (element.get()), (unsigned int) row.id);
            ASSERT_TRUE (xmanager().XreplaceDefinition (KorvelDefintionLibrarySystemComponent, (unsigned int) row.id, definition));
        }
        page = xmake<XTestPage> (C_plainPageID);
        ASSERT_NE (page, nullptr);
    }

    void TearDown() override
    {
        // The page goes while the definitions are still registered, and the base fixture is torn
        // down last. Keep this order.
        page.reset();
        for (const auto& row : C_definitions)
            xmanager().XremoveDefinition (KorvelDefintionLibrarySystemComponent, (unsigned int) row.id);
        XModelFixture::TearDown();
    }

    static XDefinitionLibraryManager& xmanager()    { return *XDefinitionLibraryManager::XgetInstance(); }

    // Pass build as false when a test wants to set counts before the first layout, or wants to see
    // what a module holds without one. The module is added to the page, so the returned pointer is
    // only borrowed.
    XTestModule* xaddModule (KorvelObjectID id, bool build = true)
    {
        auto* module = xaddNew<XTestModule> (*page, id);
        if (module != nullptr && build)
            EXPECT_TRUE (module->XreConstructIOPointsFromDefinition());
        return module;
    }

    // A wire from output `output` of `from` to input `input` of `to`.
    static XLink* xwire (XConnectivityComponent* from, int output, XConnectivityComponent* to, int input)
    {
        // The two ends are named by component ID and point index, so both points must exist before
        // the call.
        return from->XgetOutputPoint (output)->XcreateNewOutputLink (from->XgetComponentID(), output, to->XgetComponentID(), input);
    }

    std::unique_ptr<XTestPage> page;
};

//==============================================================================
TEST_F (XModuleConnectivityTest, ALogicGateRepeatsItsInputPerGroupWithNumberedLabels)
{
    // Not built on purpose: the counts checked next come from the definition alone.
    auto* gate = xaddModule (C_gateID, false);
    ASSERT_NE (gate, nullptr);
    EXPECT_EQ (gate->XgetNumberOfInGroup(), 2);    // the first count the definition offers
    EXPECT_EQ (gate->XgetNumberOfOutGroup(), 1);

    // Setting a group count lays out the points by itself; no separate rebuild follows here.
    ASSERT_TRUE (gate->XsetNumberOfInGroup (3));
    // Labels count from 1 after a space, while repetition and index count from 0. The single
    // output below belongs to a group present once and gets no number.
    const std::vector<XPointView> inputs {
        { 17, 0, " 1", 1, 0, 0 }, { 17, 0, " 2", 1, 1, 1 }, { 17, 0, " 3", 1, 2, 2 },
    };
    EXPECT_EQ (xview (*gate, true), inputs);
    EXPECT_EQ (xview (*gate, false), std::vector<XPointView> ({ { 17, 1, "", 2, 0, 0 } }));
}

TEST_F (XModuleConnectivityTest, LoweringTheGroupCountKeepsTheFirstRepetitionsAndTheirWires)
{
    auto* source = xaddModule (C_gateID);
    auto* gate = xaddModule (C_gateID);
    ASSERT_TRUE (gate->XsetNumberOfInGroup (4));
    // One output feeds two inputs, one that will survive at index 0 and one that will be deleted
    // at index 3.
    ASSERT_NE (xwire (source, 0, gate, 0), nullptr);
    ASSERT_NE (xwire (source, 0, gate, 3), nullptr);
    const auto before = xpoints (*gate, true);

    {
        XLogCapture log;
        ASSERT_TRUE (gate->XsetNumberOfInGroup (2));
        EXPECT_FALSE (log.XgetText().contains ("*ERROR")) << log.XgetText();
    }
    // Compares pointers: the first two points must be the same objects as before, not equal new
    // ones.
    EXPECT_EQ (xpoints (*gate, true), std::vector<XIO*> (before.begin(), before.begin() + 2));
    // The wire to the first input stays; the wire to the deleted fourth input left its source.
    ASSERT_EQ (source->XgetOutputPoint (0)->XgetOutputLinks().size(), 1);
    // Checks the surviving link from both ends, as source and destination each keep their own
    // reference to it.
    EXPECT_EQ (source->XgetOutputPoint (0)->XgetOutputLinks()[0]->XgetDestinationIOObject(), gate->XgetInputPoint (0));
    EXPECT_EQ (gate->XgetInputPoint (0)->XgetInputLink(), source->XgetOutputPoint (0)->XgetOutputLinks()[0]);
}

TEST_F (XModuleConnectivityTest, RaisingTheGroupCountReusesPointsThatFitTheirNewPosition)
{
    auto* source = xaddModule (C_gateID);
    auto* module = xaddModule (C_layeredID, false);
    // Two repetitions of group 1 followed by the two group-3 inputs make four points, so the wires
    // below go to the group-3 points at indexes 2 and 3.
    ASSERT_TRUE (module->XsetNumberOfInGroup (2));
    // Inputs: group 1 twice (type 17), then group 3: type 17, type 18.
    ASSERT_EQ (module->XgetNumberOfInputConnection(), 4);
    ASSERT_NE (xwire (source, 0, module, 2), nullptr);
    ASSERT_NE (xwire (source, 0, module, 3), nullptr);
    const auto before = xpoints (*module, true);

    // Positions are now matched by type. Index 2 held type 17 and needs type 17, so its point
    // stays; index 3 held type 18 but needs type 17, so its point is replaced and loses its wire.
    // Indexes 4 and 5 are new.
    ASSERT_TRUE (module->XsetNumberOfInGroup (4));
    const auto after = xpoints (*module, true);
    // Four repetitions of group 1 plus one point each of type 17 and type 18 from group 3, which
    // the input count does not repeat.
    ASSERT_EQ (after.size(), 6u);
    EXPECT_EQ (after[0], before[0]);
    EXPECT_EQ (after[1], before[1]);
    EXPECT_EQ (after[2], before[2]);    // the group-3 point of type 17 now stands for repetition 3

    const std::vector<XPointView> expected {
        { 17, 0, " 1", 1, 0, 0 }, { 17, 0, " 2", 1, 1, 1 },
        { 17, 0, " 3", 3, 0, 2 },    // kept: new label, former group and index
        { 17, 0, " 4", 1, 3, 3 }, { 17, 0, "", 3, 0, 4 }, { 18, 0, "", 3, 0, 5 },
    };
    EXPECT_EQ (xview (*module, true), expected);

    // The kept point keeps its wire; the replaced one's wire left its source.
    ASSERT_EQ (source->XgetOutputPoint (0)->XgetOutputLinks().size(), 1);
    EXPECT_EQ (source->XgetOutputPoint (0)->XgetOutputLinks()[0]->XgetDestinationIOObject(), after[2]);
    // The output side is laid out on its own, so its single type 18 point is unaffected by the
    // input count.
    EXPECT_EQ (xview (*module, false), std::vector<XPointView> ({ { 18, 1, "", 3, 0, 0 } }));
}

TEST_F (XModuleConnectivityTest, UserPointModeLaysOutTheCountsByType)
{
    auto* block = xaddModule (C_userID, false);
    ASSERT_TRUE (block->XisUserPointMode());
    // The logic count is set before the audio count, yet the layout below has the type 0 points
    // first: the order follows the type number, not the calls.
    ASSERT_TRUE (block->XsetUserInputCount (KorvelIOTypeCTLLogic, 1));
    ASSERT_TRUE (block->XsetUserInputCount (KorvelIOTypeLocalAudio, 2));
    ASSERT_TRUE (block->XsetUserOutputCount (KorvelIOTypeCTLByteStream, 1));
    // Unlike a group count, a user count is only stored. The points appear with this call.
    ASSERT_TRUE (block->XreConstructIOPointsFromDefinition());

    EXPECT_EQ (xview (*block, true), std::vector<XPointView> ({ { 0, 0, "", 0, 0, 0 }, { 0, 0, "", 0, 0, 1 }, { 17, 0, "", 0, 0, 2 } }));
    EXPECT_EQ (xview (*block, false), std::vector<XPointView> ({ { 19, 1, "", 0, 0, 0 } }));

    // Types that user point mode does not build, negative counts and totals above 256 are refused.
    EXPECT_FALSE (block->XsetUserInputCount (KorvelIOTypeSystemAudio, 1));
    EXPECT_FALSE (block->XsetUserInputCount (KorvelIOTypeLocalLogic, -1));
    // The limit is for one side together: 1 logic, 2 audio and 253 more inputs make exactly 256.
    // One more would make 257, and the refused call leaves 253 in place. The output set above does
    // not count towards it.
    EXPECT_TRUE (block->XsetUserInputCount (KorvelIOTypeLocalLogic, 253));
    EXPECT_FALSE (block->XsetUserInputCount (KorvelIOTypeLocalLogic, 254));
    EXPECT_EQ (block->XgetUserInputCount (KorvelIOTypeLocalLogic), 253);

    XPropertyDataList rows;
    ASSERT_TRUE (block->XloadPropertyAttributes (rows, true, true));
    // The sheet has no input group row in this mode, since groups play no part in the layout.
    EXPECT_FALSE (rows.XhasData (XModuleConnectivityComponent::C_inGroupProperty));
}

TEST_F (XModuleConnectivityTest, ChannelOffsetsCountThePointsOfGroupZero)
{
    // Offsets are the number of group 0 points on a side. C_fixedID has 2 inputs and 1
    // input-output there, giving 3. C_widerID has 1 fixed input before 4 repeated ones, giving 5
    // inputs but an offset of 1. The gate has nothing in group 0.
    struct Case { KorvelObjectID id; int inputs; int outputs; int inputOffset; int outputOffset; };
    for (const auto& c : { Case { C_fixedID, 3, 3, 3, 3 }, Case { C_gateID, 2, 1, 0, 0 }, Case { C_widerID, 5, 0, 1, 0 } })
    {
        SCOPED_TRACE (c.id);
        auto* module = xaddModule (c.id);
        EXPECT_EQ (module->XgetNumberOfInputConnection(), c.inputs);
        EXPECT_EQ (module->XgetNumberOfOutputConnection(), c.outputs);
        EXPECT_EQ (module->XgetNumberOfChannelInputConnectionOffset(), c.inputOffset);
        EXPECT_EQ (module->XgetNumberOfChannelOutputConnectionOffset(), c.outputOffset);
        EXPECT_TRUE (module->XisChannelOffsetDone());
    }

    // Pin labels, inputs before input-outputs of the same type.
    auto* fixed = xaddModule (C_fixedID);
    // The pin number counts from 0 within its direction, so IN_0 names the first input. The
    // input-output is listed on the input side and not among the outputs.
    EXPECT_EQ (xview (*fixed, true), std::vector<XPointView> ({ { 4, 0, "Left", 0, 0, 0 }, { 4, 0, "", 0, 0, 1 }, { 4, 2, "", 0, 0, 2 } }));
    EXPECT_EQ (fixed->XgetOutputPoint (2)->XgetPointBaseLabel(), "Sub");
}

TEST_F (XModuleConnectivityTest, APointTheFactoryDoesNotMakeIsSkipped)
{
    auto* module = xaddModule (C_refusedTypeID);
    // The two refused points come first in the definition, yet the remaining ones are numbered 0
    // and 1: a skipped point leaves no gap in the indexes.
    EXPECT_EQ (xview (*module, true), std::vector<XPointView> ({ { 17, 0, "", 0, 0, 0 }, { 17, 0, "", 0, 0, 1 } }));
}

TEST_F (XModuleConnectivityTest, WithoutADefinitionTheRebuildFailsAndChangesNothing)
{
    auto* module = xaddModule (C_undefinedID, false);
    // Two points are made directly so that there is something the failing rebuild could wrongly
    // remove or replace.
    module->XsetNumberOfInputConnection (2);
    const auto before = xpoints (*module, true);

    XLogCapture log;
    EXPECT_FALSE (module->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (log.XcountErrorLines ("XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: no defintion found!"), 1);
    EXPECT_EQ (xpoints (*module, true), before);
}

TEST_F (XModuleConnectivityTest, NoListGrowsBeyond256Points)
{
    // The totals are 4 x 64 = 256, 1 + 4 x 63 = 253 and 1 + 4 x 64 = 257. The last is refused for
    // its number of points, although 64 groups is a listed count.
    struct Case { KorvelObjectID id; int groups; bool accepted; };
    for (const auto& c : { Case { C_wideID, 64, true }, Case { C_widerID, 63, true }, Case { C_widerID, 64, false } })
    {
        SCOPED_TRACE (String (c.id) + " x " + String (c.groups));
        auto* module = xaddModule (c.id);
        const auto before = xpoints (*module, true);
        EXPECT_EQ (module->XsetNumberOfInGroup (c.groups), c.accepted);
        // After a refusal the count is still 1, the first that IN_1_TO_64 offers and the one the
        // module was built with.
        EXPECT_EQ (module->XgetNumberOfInGroup(), c.accepted ? c.groups : 1);
        if (c.accepted)
            EXPECT_LE (module->XgetNumberOfInputConnection(), XConnectivityComponent::C_maxPoints);
        else
            EXPECT_EQ (xpoints (*module, true), before);

        // The same count from a file.
        auto element = xparseText ("<COMPONENT NUM_IN=\"" + String (c.groups) + "\"/>");
        EXPECT_EQ (module->XloadXMLAttribute (element.get()), c.accepted);
    }
}

TEST_F (XModuleConnectivityTest, CountsFromAFileAreCheckedBeforeAnythingIsStored)
{
    // The last two fields are what the module must hold after the load, whether or not it was
    // accepted.
    struct Case { const char* name; KorvelObjectID id; const char* attributes; bool loads; int inGroups; int audioInputs; };
    const Case cases[] = {
        { "listed counts", C_gateID, " NUM_IN=\"64\" NUM_OUT=\"3\"", true, 64, 0 },
        { "no counts", C_gateID, "", true, 0, 0 },
        // The choices of the property sheet do not bound a file: a file holds whatever count
        // the module was set to, as the hardware module's channel count, whose definition
        // offers no choices at all.
        { "a count the definition does not list", C_gateID, " NUM_IN=\"65\"", true, 65, 0 },
        { "a count below the listed ones", C_gateID, " NUM_IN=\"1\"", true, 1, 0 },
        { "a count where the definition lists none", C_fixedID, " NUM_IN=\"96\" NUM_OUT=\"1\"", true, 96, 0 },
        { "a negative count", C_gateID, " NUM_OUT=\"-1\"", false, 2, 0 },
        { "a count above 256", C_gateID, " NUM_IN=\"300\"", false, 2, 0 },
        { "a bad point count stops the group counts too", C_gateID, " NUM_IN=\"4\" NUM_IN_IO=\"-3\"", false, 2, 0 },
        { "user counts", C_userID, " U_IN_0=\"2\" U_OUT_17=\"1\" U_IN_5=\"9\"", true, 0, 2 },
        { "a negative user count", C_userID, " U_IN_0=\"-2\"", false, 0, 0 },
        { "a user count above 256", C_userID, " U_OUT_19=\"257\"", false, 0, 0 },
        { "user counts above 256 together", C_userID, " U_IN_0=\"200\" U_IN_6=\"57\"", false, 0, 0 },
        { "user counts of 256 together", C_userID, " U_IN_0=\"200\" U_IN_6=\"56\"", true, 0, 200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Left unbuilt, so a gate starts with the 2 groups its definition offers first. That 2 is
        // what a refused load has to leave behind.
        auto* module = xaddModule (c.id, false);
        auto element = xparseText ("<COMPONENT" + String (c.attributes) + "/>");
        EXPECT_EQ (module->XloadXMLAttribute (element.get()), c.loads);
        // An accepted file without NUM_IN sets the count to 0 and does not keep the former 2. With
        // NUM_IN 4 and a negative NUM_IN_IO the count stays 2, which shows that the checks run
        // before the first value is stored.
        EXPECT_EQ (module->XgetNumberOfInGroup(), c.inGroups);
        EXPECT_EQ (module->XgetUserInputCount (KorvelIOTypeLocalAudio), c.audioInputs);
        // Holds for the user block row too, which carries U_IN_5 and loads all the same.
        EXPECT_EQ (module->XgetUserInputCount (KorvelIOTypeSystemLogic), 0);
    }
}

TEST_F (XModuleConnectivityTest, ModulesAndTheirWiresReadBackByteForByte)
{
    // The attributes field is the expected tail of the written element; what comes before it is
    // not compared.
    struct Case { const char* name; KorvelObjectID id; std::function<void (XTestModule&)> set; const char* attributes; };
    const Case cases[] = {
        { "gate", C_gateID, [] (XTestModule& m) { m.XsetNumberOfInGroup (3); m.XsetNumberOfOutGroup (2); },
          " NUM_IN_IO=\"3\" NUM_OUT_IO=\"2\" CH_OFFSET_DONE=\"TRUE\" NUM_IN=\"3\" NUM_OUT=\"2\"" },
        { "fixed", C_fixedID, [] (XTestModule&) {},
          " NUM_IN_IO=\"3\" NUM_OUT_IO=\"3\" CH_OFFSET_DONE=\"TRUE\" IN_OFFSET=\"3\" OUT_OFFSET=\"3\"" },
        { "user block", C_userID,
          [] (XTestModule& m) { m.XsetUserInputCount (17, 2); m.XsetUserInputCount (0, 1); m.XsetUserOutputCount (17, 1);
                                // User counts need this explicit rebuild, while the gate's setters
                                // lay out the points themselves. The type 17 count is set first
                                // but is written after type 0.
                                m.XreConstructIOPointsFromDefinition(); },
          " NUM_IN_IO=\"3\" NUM_OUT_IO=\"1\" U_IN_0=\"1\" U_IN_17=\"2\" U_OUT_17=\"1\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new page for each case keeps the modules of the former case out of the written text.
        page = xmake<XTestPage> (C_plainPageID);
        auto* source = xaddModule (C_gateID);
        auto* module = xaddModule (c.id);
        c.set (*module);
        EXPECT_TRUE (xwriteAttributes (*module).endsWith (c.attributes)) << xwriteAttributes (*module);
        // Input 1 and output 0 exist in each of the three cases. The two wires run in opposite
        // directions, so whichever module is read first has a wire to or from one that is not
        // there yet.
        ASSERT_NE (xwire (source, 0, module, 1), nullptr);
        ASSERT_NE (xwire (module, 0, source, 0), nullptr);

        const String written = xwriteToText (*page);
        auto read = xmake<XTestPage> (C_plainPageID);
        auto element = xparseText (written);
        ASSERT_TRUE (read->XloadXML (element.get()));
        // Writing the page that was read must give the same text, which also covers attributes
        // that the checks below do not look at.
        EXPECT_EQ (xwriteToText (*read), written);

        // The component ID survives the file, so it finds the counterpart of the module on the new
        // page.
        auto* readModule = dynamic_cast<XTestModule*> (read->XgetChildComponent (module->XgetComponentID()));
        ASSERT_NE (readModule, nullptr);
        EXPECT_EQ (xview (*readModule, true), xview (*module, true));
        EXPECT_NE (readModule->XgetInputPoint (1)->XgetInputLink(), nullptr);
        EXPECT_EQ (readModule->XgetOutputPoint (0)->XgetOutputLinks().size(), 1);
    }
}

TEST_F (XModuleConnectivityTest, ACopyTakesTheCountsAndBuildsItsOwnPoints)
{
    for (auto id : { C_gateID, C_userID })
    {
        SCOPED_TRACE (id);
        auto* module = xaddModule (id, false);
        // Only the user block keeps this count; the copy of the gate must report 0 for it.
        module->XsetUserInputCount (KorvelIOTypeCTLNumeric, 3);
        // On the user block a count of 0 is accepted, and the call lays out the three user points,
        // as no other rebuild is asked for here.
        ASSERT_TRUE (module->XsetNumberOfInGroup (id == C_gateID ? 5 : 0));
        auto copy = xmake<XTestModule> (id);
        module->XobjectClone (copy.get(), true);

        EXPECT_EQ (copy->XgetNumberOfInGroup(), module->XgetNumberOfInGroup());
        EXPECT_EQ (copy->XgetUserInputCount (KorvelIOTypeCTLNumeric), module->XisUserPointMode() ? 3 : 0);
        EXPECT_EQ (xview (*copy, true), xview (*module, true));
        // The views are equal but the objects differ. The check would also fail if both sides had
        // no point at all.
        EXPECT_NE (copy->XgetInputPoint (0), module->XgetInputPoint (0));
    }

    XLogCapture log;
    auto* module = xaddModule (C_gateID);
    // A leaf is no connectivity module, so the copy must end with a logged error.
    auto leaf = xmake<XTestLeaf> (C_leafID);
    module->XobjectClone (leaf.get(), true);
    EXPECT_EQ (log.XcountErrorLines ("XModuleConnectivityComponent::XobjectClone: Invalid object type!"), 1);
}

TEST_F (XModuleConnectivityTest, TheGroupRowsOfferAndTakeOnlyListedCounts)
{
    auto* gate = xaddModule (C_gateID);
    XPropertyDataList rows;
    ASSERT_TRUE (gate->XloadPropertyAttributes (rows, true, true));
    EXPECT_EQ ((int) rows.XgetData (XModuleConnectivityComponent::C_inGroupProperty), 2);
    EXPECT_EQ ((int) rows.XgetData (XModuleConnectivityComponent::C_outGroupProperty), 1);
    const auto& inChoice = rows.XgetPropertyDataObject (XModuleConnectivityComponent::C_inGroupProperty);
    // From 2 to 64 inclusive there are 63 choices, so the last one sits at index 62. The output
    // row starts at 1 and has 64.
    ASSERT_EQ (inChoice.optionValues.size(), 63);    // 2 to 64
    EXPECT_EQ (inChoice.optionValues.getFirst(), 2);
    EXPECT_EQ (inChoice.optionTexts[62], "64");
    EXPECT_EQ (rows.XgetPropertyDataObject (XModuleConnectivityComponent::C_outGroupProperty).optionValues.size(), 64);

    // The rows run on the same gate one after another, so inputs and outputs are the totals after
    // this edit and those before it.
    struct Case { KorvelPropertyID row; int value; bool taken; int inputs; int outputs; };
    // A count of 65 is refused here although a file may hold it, and the gate keeps its 6 inputs.
    // Zero is taken for the output group and removes its points. A property that is not one of the
    // group rows is refused.
    const Case cases[] = {
        { XModuleConnectivityComponent::C_inGroupProperty, 6, true, 6, 1 },
        { XModuleConnectivityComponent::C_inGroupProperty, 65, false, 6, 1 },
        { XModuleConnectivityComponent::C_outGroupProperty, 4, true, 6, 4 },
        { XModuleConnectivityComponent::C_outGroupProperty, 0, true, 6, 0 },
        { static_cast<KorvelPropertyID> (12), 3, false, 6, 0 },
    };
    for (const auto& c : cases)
    {
        var value (c.value);
        EXPECT_EQ (gate->XupdatePropertyAttributes (c.row, value), c.taken) << c.row << " " << c.value;
        EXPECT_EQ (gate->XgetNumberOfInputConnection(), c.inputs);
        EXPECT_EQ (gate->XgetNumberOfOutputConnection(), c.outputs);
    }
}

TEST_F (XModuleConnectivityTest, TheLoopCheckOfAModuleAnswersTrue)
{
    auto* gate = xaddModule (C_gateID);
    // Feeds the gate's output into its own first input, so there is a real loop. The second
    // question below goes through input 1, which has no wire, and must get the same answer.
    ASSERT_NE (xwire (gate, 0, gate, 0), nullptr);
    EXPECT_TRUE (gate->XcheckLinkLoop (gate, false, 1));
    EXPECT_TRUE (gate->XgetInputPoint (1)->XcheckLinkLoop (gate, false, 2));
}

TEST_F (XModuleConnectivityTest, NetworkAudioPortsAreNumberedPerSideAfterARebuildAndARead)
{
    // The Dante index of each point, -1 for a point that is no network-audio port.
    const auto indexes = [] (XConnectivityComponent& module, bool inputs)
    {
        std::vector<int> found;
        for (auto* point : xpoints (module, inputs))
        {
            auto* port = dynamic_cast<XSystemNetworkAudioIO*> (point);
            found.push_back (port != nullptr ? port->XgetPointDanteIndex() : -1);
        }
        return found;
    };
    // Gives the ports a number that the numbering would not produce here. Without it, a rebuild
    // that reuses the points would pass even if it never numbered them.
    const auto scramble = [] (XConnectivityComponent& module)
    {
        for (bool inputs : { true, false })
            for (auto* point : xpoints (module, inputs))
                if (auto* port = dynamic_cast<XSystemNetworkAudioIO*> (point))
                    port->XsetPointDanteIndex (9);
    };
    // The type 0 input is no port and does not use up a number, so the ports after it get 0 and 1.
    // The outputs start at 0 again.
    const std::vector<int> inputs { -1, 0, 1 }, outputs { 0, 1 };

    auto* module = xaddModule (C_danteID);
    EXPECT_EQ (indexes (*module, true), inputs);
    EXPECT_EQ (indexes (*module, false), outputs);

    scramble (*module);
    ASSERT_TRUE (module->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (indexes (*module, true), inputs);
    EXPECT_EQ (indexes (*module, false), outputs);

    // A file's indexes are not taken as they stand: the read numbers the ports again.
    scramble (*module);
    const String written = xwriteToText (*page);
    // Makes sure the wrong numbers really reached the text; otherwise the read would prove
    // nothing.
    ASSERT_TRUE (written.contains ("DANTE_IDX=\"9\"")) << written;
    auto read = xmake<XTestPage> (C_plainPageID);
    auto element = xparseText (written);
    ASSERT_TRUE (read->XloadXML (element.get()));
    auto* readModule = dynamic_cast<XTestModule*> (read->XgetChildComponent (module->XgetComponentID()));
    ASSERT_NE (readModule, nullptr);
    EXPECT_EQ (indexes (*readModule, true), inputs);
    EXPECT_EQ (indexes (*readModule, false), outputs);
}
