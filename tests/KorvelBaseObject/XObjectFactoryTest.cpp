/*
 * Exercises XBaseObject::XcreateObject and the behaviour of the root class when nothing overrides
 * it. The factory looks an ID up in a table of ID ranges: a row can build a class or yield null
 * with a log line, and an ID outside the rows can be answered by a maker set through
 * XsetTestObjectMaker. The factory stores ID and parent, runs XobjectInitialize, then records the
 * view ID that XcreateGUIObject later uses. The plain tests work on the table alone, while the
 * fixture tests use test classes or install makers of their own. XLogCapture must exist before the
 * call whose log lines are counted.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"
#include "KorvelDataModel/KorvelContainer/XContainerEditingAttributes.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelID/XLogCapture.h"
#include <algorithm>

using namespace XModelTest;

namespace
{
    // The tests append the decimal ID straight to these prefixes, so the trailing space is part of
    // the match.
    const String C_unknown ("XBaseObject->XcreateObject: Unknown object ID ");
    const String C_notYet ("XBaseObject->XcreateObject: Not Yet Implemented object ID ");
    const String C_processor ("XBaseObject->XcreateObject: Should not instantiate DSP Processor Object object ID ");

    // Records what the factory had stored when it initialised the object.
    class XInitProbe : public XBaseObject
    {
    public:
        // The two values are copied before the base version runs, so they show the state on entry
        // and nothing the base class sets afterwards.
        void XobjectInitialize() override
        {
            idAtInit = XgetObjectID();
            parentAtInit = XgetParent();
            XBaseObject::XobjectInitialize();
        }
        // The starting values differ from what the test expects, so a probe that is never
        // initialised fails the checks.
        KorvelObjectID idAtInit = 0;
        XBaseObject* parentAtInit = nullptr;
    };

    // This ID must lie outside the rows of the table, because an unnamed row is never passed to
    // the test maker.
    constexpr KorvelObjectID C_probeID = 6100900;
}

TEST (XBaseObject, FreshObjectHasTheRootDefaults)
{
    XBaseObject object;
    // 9999999 is also what XgetXMLObjectType returns for an element without DEF_ID, and the
    // factory logs it as an unknown ID.
    EXPECT_EQ (object.XgetObjectID(), 9999999);
    EXPECT_EQ (object.XgetParent(), nullptr);
    EXPECT_EQ (object.XgetComponentID(), 0);
    EXPECT_EQ (object.XgetDisplayOrder(), -1);
    EXPECT_FALSE (object.XisManagedByUndoSystem());

    XLogCapture log;
    EXPECT_EQ (object.XcreateGUIObject (nullptr), nullptr);   // no view: nothing made, nothing logged
    EXPECT_TRUE (log.XgetText().isEmpty());
}

TEST (XBaseObject, ObjectTypeIsTheDefIdAttribute)
{
    XmlElement withID ("COMPONENT"), without ("COMPONENT");
    withID.setAttribute ("DEF_ID", "112000");
    EXPECT_EQ (XBaseObject::XgetXMLObjectType (&withID), 112000);
    EXPECT_EQ (XBaseObject::XgetXMLObjectType (&without), 9999999);
}

TEST (XBaseObject, RootWritesItsDefIdAndClosesTheTagOnlyAfterIt)
{
    XBaseObject object;
    object.XreMapObjectID (231000);
    EXPECT_EQ (xwriteAttributes (object), String (" DEF_ID=\"231000\""));

    // The attribute write is refused: no ">" is attempted after it.
    const File file = File::createTempFile ("root");
    {
        // With 0 passed here the very first write fails. One attempt in total shows that
        // XupdateXML returned at once, since going on to the closing bracket would have made it
        // two.
        XFailingStream stream (file, 0);
        EXPECT_FALSE (object.XupdateXML (&stream, false, false, false));
        EXPECT_EQ (stream.attempts, 1);
    }
    // The inner scope has closed the stream by now, which matters on platforms that cannot delete
    // an open file.
    file.deleteFile();
}

TEST (XBaseObject, RootHooksApplyNothingAndDrawNothing)
{
    XBaseObject object;
    var value (5);
    // The bound is inclusive, so KorvelPropertyLast itself is tried as well.
    for (int id = 0; id <= KorvelPropertyLast; ++id)
        EXPECT_FALSE (object.XupdatePropertyAttributes (static_cast<KorvelPropertyID> (id), value));

    XPropertyDataList list;
    object.XsetComponentID (42);
    EXPECT_TRUE (object.XloadPropertyAttributes (list, true, true));
    EXPECT_TRUE (list.XgetPropertyDataObject (KorvelPropertyComponentID).readOnly);
    EXPECT_EQ (static_cast<int> (list.XgetData (KorvelPropertyComponentID)), 42);

    Point<int> origin, extent;
    unsigned int handle = 1000;
    // The null first argument and the unchanged handle show that the root draws nothing and uses
    // up no handle, yet still reports success.
    EXPECT_TRUE (object.XprintDXF (nullptr, &origin, &extent, handle));
    EXPECT_EQ (handle, 1000u);
}

TEST (XBaseObject, CloneCopiesViewComponentIdAndOrderButNotIdentity)
{
    std::unique_ptr<XBaseObject> source (XBaseObject::XcreateObject (231000, nullptr, nullptr));
    XBaseObject parent;
    std::unique_ptr<XBaseObject> target (XBaseObject::XcreateObject (231001, &parent, nullptr));
    source->XsetComponentID (7);
    source->XsetDisplayOrder (3);
    // The flag is set on the target alone; the last check shows that cloning leaves it in place.
    target->XsetManagedByUndoSystem (true);

    // Cloning copies from the object it is called on into its argument, so the source is on the
    // left. Source and target have different IDs, which makes an identity copied by mistake
    // visible.
    source->XobjectClone (target.get(), true);

    EXPECT_EQ (target->XgetComponentID(), 7);
    EXPECT_EQ (target->XgetDisplayOrder(), 3);
    EXPECT_EQ (target->XgetObjectID(), 231001);
    EXPECT_EQ (target->XgetParent(), &parent);
    EXPECT_TRUE (target->XisManagedByUndoSystem());
}

//==============================================================================
TEST (XObjectFactory, EveryIDSelectsAtMostOneRowOfTheTable)
{
    using Ranges = std::vector<XBaseObject::XObjectIDRange>;

    // The check finds what it is for: an ID in two ranges, and a range that holds no ID.
    const struct { Ranges ranges; int fault; } cases[] = {
        { {}, -1 },
        { { { 1, 2 }, { 3, 3 }, { 5, 9 } }, -1 },
        { { { 1, 5 }, { 5, 6 } }, 1 },                 // share their ends
        { { { 1, 9 }, { 2, 3 }, { 4, 5 } }, 1 },       // one inside another
        { { { 1, 2 }, { 4, 9 }, { 9, 9 } }, 2 },
        { { { 1, 2 }, { 4, 3 } }, 1 },                 // last before first
        { { { 7, 3 } }, 0 },
    };
    // The result is the index of the first range at fault, or -1 when there is none. Both ends
    // belong to a range, so { 1, 5 } and { 5, 6 } share ID 5 and the later one, index 1, is
    // reported. A reversed range such as { 7, 3 } holds no ID and is at fault by itself, at index
    // 0.
    for (const auto& c : cases)
        EXPECT_EQ (XBaseObject::XfindObjectIDRangeFault (c.ranges), c.fault) << c.ranges.size();

    const Ranges table = XBaseObject::XgetObjectIDRanges();
    ASSERT_GT (table.size(), 100u);
    // The sample ranges above are all in ascending order of their first ID, so the table is held
    // to the same order before the fault check is applied to it.
    EXPECT_TRUE (std::is_sorted (table.begin(), table.end(), [] (const auto& a, const auto& b) { return a.first < b.first; }));
    const int fault = XBaseObject::XfindObjectIDRangeFault (table);
    EXPECT_EQ (fault, -1) << "at " << table[(size_t) jmax (0, fault)].first << "-" << table[(size_t) jmax (0, fault)].last;
}

TEST (XObjectFactory, IdsWithoutAnObjectLeaveTheirLogLines)
{
    // The flags pick the extra line an ID leaves. The "Not Yet Implemented" line is expected in
    // each case, whichever flags are set.
    struct Case { KorvelObjectID id; bool unknown; bool processor; };
    const Case cases[] = {
        { 9999999, true, false }, { -1, true, false },        // outside every row
        { 37, true, false }, { 38, true, false },             // gaps among the DSP-module rows
        { 67, true, false }, { 700482, true, false }, { 410014, true, false }, { 6000000, true, false },
        { 0, false, false }, { 310000, false, false },        // rows that make nothing
        { 220016, false, false }, { 2500000, false, false }, { 245010, false, false },
        { 610000, false, true }, { 610017, false, true },     // processor definitions
    };

    for (const auto& c : cases)
    {
        // A new capture for each ID keeps the lines of earlier cases out of the counts.
        XLogCapture log;
        EXPECT_EQ (XBaseObject::XcreateObject (c.id, nullptr, nullptr), nullptr) << c.id;
        const String id (c.id);
        EXPECT_EQ (log.XcountErrorLines (C_unknown + id), c.unknown ? 1 : 0) << c.id;
        EXPECT_EQ (log.XcountErrorLines (C_processor + id), c.processor ? 1 : 0) << c.id;
        EXPECT_EQ (log.XcountErrorLines (C_notYet + id), 1) << c.id;
        // The total rules out further lines: 610000 must leave two, the processor line and the
        // "Not Yet Implemented" line, while 310000 must leave one.
        EXPECT_EQ (StringArray::fromLines (log.XgetText().trimEnd()).size(), 1 + (c.unknown ? 1 : 0) + (c.processor ? 1 : 0)) << c.id;
    }
}

TEST (XObjectFactory, BuiltClassesAreMadeWithTheirIdAndParent)
{
    XBaseObject parent;
    XLogCapture log;

    std::unique_ptr<XBaseObject> component (XBaseObject::XcreateObject (231000, &parent, nullptr));
    std::unique_ptr<XBaseObject> container (XBaseObject::XcreateObject (231001, nullptr, nullptr));

    ASSERT_NE (dynamic_cast<XComponentEditingAttributes*> (component.get()), nullptr);
    // The null result tells the two classes apart: the row of 231000 makes the component class and
    // not the container class.
    EXPECT_EQ (dynamic_cast<XContainerEditingAttributes*> (component.get()), nullptr);
    ASSERT_NE (dynamic_cast<XContainerEditingAttributes*> (container.get()), nullptr);
    EXPECT_EQ (component->XgetObjectID(), 231000);
    EXPECT_EQ (component->XgetParent(), &parent);
    EXPECT_EQ (container->XgetObjectID(), 231001);
    EXPECT_EQ (component->XcreateGUIObject (nullptr), nullptr);   // these rows record no view
    EXPECT_TRUE (log.XgetText().isEmpty());
}

// An empty fixture class gives these tests a suite of their own, since GoogleTest does not allow
// TEST and TEST_F in one suite.
class XObjectFactoryTest : public XModelFixture {};

TEST_F (XObjectFactoryTest, IdAndParentAreSetBeforeInitialisationAndTheViewAfterIt)
{
    // The probe's ID gets the probe, and other IDs go on to xmakeTestObject, so the leaf and its
    // view further down can still be made. The three reference parameters let a maker report the
    // view ID and the checker flags; the probe leaves them as they came.
    XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids) -> XBaseObject*
    {
        if (id == C_probeID)
            return new XInitProbe();
        return xmakeTestObject (id, data, gui, names, ids);
    });

    XBaseObject parent;
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_probeID, &parent, nullptr));
    auto* probe = dynamic_cast<XInitProbe*> (made.get());
    ASSERT_NE (probe, nullptr);
    EXPECT_EQ (probe->idAtInit, C_probeID);
    EXPECT_EQ (probe->parentAtInit, &parent);

    // XobjectInitialize resets the view ID; the factory records the row's view after it.
    auto leaf = xmake<XTestLeaf> (C_leafID);
    // The view is declared after the leaf and so destroyed before it, which matters because it
    // points at the leaf as its data model.
    std::unique_ptr<XBaseObject> view (leaf->XcreateGUIObject (&parent));
    auto* testView = dynamic_cast<XTestView*> (view.get());
    ASSERT_NE (testView, nullptr);
    EXPECT_EQ (testView->XgetDataModel(), leaf.get());
    EXPECT_EQ (testView->XgetParent(), &parent);
}

TEST_F (XObjectFactoryTest, AViewIdThatMakesNoViewGivesNull)
{
    // Making the object itself succeeds. The bad view ID shows up when a view is asked for, and
    // then as null.
    auto leaf = xmake<XTestLeaf> (C_badViewLeafID);
    ASSERT_NE (leaf, nullptr);
    EXPECT_EQ (leaf->XcreateGUIObject (nullptr), nullptr);
}

TEST_F (XObjectFactoryTest, TableRowsAreNeverHandedToTheTestMaker)
{
    int calls = 0;
    // The lambda holds a reference to a local variable, so it must not be called once this test
    // has returned.
    XBaseObject::XsetTestObjectMaker ([&calls] (KorvelObjectID, const void*, KorvelObjectID&, bool&, bool&) -> XBaseObject*
    {
        ++calls;
        return new XTestLeaf();
    });

    XLogCapture log;
    // Both sorts of row are tried: 220016 makes nothing, 231001 builds a class. Neither may fall
    // through to the maker.
    EXPECT_EQ (XBaseObject::XcreateObject (220016, nullptr, nullptr), nullptr);
    std::unique_ptr<XBaseObject> built (XBaseObject::XcreateObject (231001, nullptr, nullptr));
    EXPECT_NE (built, nullptr);
    EXPECT_EQ (dynamic_cast<XTestLeaf*> (built.get()), nullptr);
    EXPECT_EQ (calls, 0);
}

TEST_F (XObjectFactoryTest, TheTestMakerStandsInOnlyForTheNamedRows)
{
    Array<KorvelObjectID> asked;
    // The list after the lambda names the rows the maker takes over. It wins even where the row
    // could build its own class, as for 231000.
    XBaseObject::XsetTestObjectMaker ([&asked] (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&) -> XBaseObject*
    {
        asked.add (id);
        return new XTestLeaf();
    }, { 220020, 231000 });

    XLogCapture log;
    std::unique_ptr<XBaseObject> standIn (XBaseObject::XcreateObject (220020, nullptr, nullptr));
    std::unique_ptr<XBaseObject> builtNamed (XBaseObject::XcreateObject (231000, nullptr, nullptr));   // its row makes its class
    std::unique_ptr<XBaseObject> builtNotNamed (XBaseObject::XcreateObject (231001, nullptr, nullptr));
    std::unique_ptr<XBaseObject> notNamed (XBaseObject::XcreateObject (220016, nullptr, nullptr));

    EXPECT_NE (dynamic_cast<XTestLeaf*> (standIn.get()), nullptr);
    // The maker returned a leaf without an ID, so this value was stored by the factory.
    EXPECT_EQ (standIn->XgetObjectID(), 220020);
    EXPECT_NE (dynamic_cast<XTestLeaf*> (builtNamed.get()), nullptr);
    EXPECT_EQ (builtNamed->XgetObjectID(), 231000);
    EXPECT_EQ (dynamic_cast<XTestLeaf*> (builtNotNamed.get()), nullptr);
    EXPECT_NE (builtNotNamed, nullptr);
    EXPECT_EQ (notNamed, nullptr);
    // The comparison covers order and repeats: one call for each named row, and none for 231001 or
    // 220016.
    EXPECT_EQ (asked, (Array<KorvelObjectID> { 220020, 231000 }));
}

TEST_F (XObjectFactoryTest, ContainersGetTheCheckersOfTheirRow)
{
    auto named = xmake<XTestPage> (C_pageID);
    auto plain = xmake<XTestPage> (C_plainPageID);

    // Both pages get the same two children with the same name, so a difference in the result can
    // come only from the checkers of their rows.
    for (auto* page : { named.get(), plain.get() })
        for (int index = 0; index < 2; ++index)
            xaddNew<XTestLeaf> (*page, C_leafID, "Dial");

    auto names = [] (XBaseContainer& page)
    {
        StringArray result;
        for (auto* child : page.XgetAllChildrenArray())
            result.add (dynamic_cast<XNamedComponent*> (child)->XgetComponentName());
        return result.joinIntoString (",");
    };

    // On the page with a name checker the second "Dial" clashes with the first and becomes
    // "Dial-1"; the plain page keeps the duplicate.
    EXPECT_EQ (names (*named), String ("Dial,Dial-1"));
    EXPECT_EQ (names (*plain), String ("Dial,Dial"));
}
