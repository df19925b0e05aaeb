/*
 * Checks how components are joined by wires between their points: creating, refusing, deleting and
 * restoring a wire, writing and reading it, pasting it, and what it adds to labels, bill of
 * materials rows and drawings. Most tests build blocks on one plain page, wire them through a
 * source point and then look at both ends, since a wire is recorded at its source and at its
 * destination. The page is also what turns the component IDs kept in a wire back into components.
 * The port and block kinds defined here force the refusals, foreign elements and loop answers that
 * the tests need, and a maker function supplies them by object ID. That function has to be
 * installed before a test creates its first object.
 */
#include "XConnectivityTestKinds.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelDataModel/KorvelBaseComponent/XModifiedMarkSweep.h"
#include "KorvelID/XBOMData.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelID/XLogCapture.h"

using namespace XModelTest;

namespace
{
    constexpr KorvelObjectID C_blockID = 6100300;        // walks the loop check on
    constexpr KorvelObjectID C_feedbackID = 6100301;     // answers the loop check without walking
    constexpr KorvelObjectID C_pointID = 6100310;        // a point kind with element names
    constexpr KorvelObjectID C_wireID = 6100311;         // its link kind, element LNK
    constexpr KorvelObjectID C_refusingPointID = 6100312; // a point kind whose output list takes no link
    constexpr KorvelObjectID C_foreignPointID = 6100313;  // a point kind that writes a control-logic element

    // Makes wire creation fail on the source side while the destination is a free input that would
    // accept the wire, so a test can see whether the destination's half is undone.
    class XRefusingPort : public XTestPort
    {
    public:
        XRefusingPort() : XTestPort (C_wireID) {}
        bool XaddOutputLink (XLink*) override    { return false; }
    };

    // Differs from the plain test port only in the element name it gives. The file-reading test
    // names this kind inside an SA_IN element and expects the whole block to be rejected.
    class XForeignPort : public XTestPort
    {
    public:
        XForeignPort() : XTestPort (C_wireID) {}
        String XgetElementName() override    { return "CL_IN"; }
    };

    // A block whose points are set by the test: `passesOn` makes it walk the loop check on
    // through its outputs, as the pass-through kinds do.
    class XTestBlock : public XTestSystemBlock
    {
    public:
        // The flag comes from the object ID in xmakeObject, so a test picks the behaviour by
        // choosing C_blockID or C_feedbackID.
        explicit XTestBlock (bool walks) : passesOn (walks) {}

        // False means that `target` was reached, so a loop would close; true means that this
        // branch did not find it. The answer travels back through the points, and the first false
        // ends the walk. A caller needs a new passNumber for each question, because a block that
        // has already seen the number answers true without looking.
        bool XcheckLinkLoop (XComponent* target, bool flag, int passNumber) override
        {
            if (! passesOn)
                return XConnectivityComponent::XcheckLinkLoop (target, flag, passNumber);
            // A block reached again in the same pass adds nothing new. Without this exit, blocks
            // already wired in a ring would call each other without end.
            if (passNumber == lastPass)
                return true;
            // Stored before the outputs are followed, so that a path leading back here during the
            // recursion meets the exit above.
            lastPass = passNumber;
            if (target == this)
                return false;
            // Only counted outputs are followed, and an empty position is passed over. A point
            // beyond the count therefore takes no part in the loop check.
            for (int i = 0; i < XgetNumberOfOutputConnection(); ++i)
                if (auto* point = XgetOutputPoint (i); point != nullptr && ! point->XcheckLinkLoop (target, flag, passNumber))
                    return false;
            return true;
        }

        // Input points of the given behaviours, then `outputs` output points of the given kind.
        void xbuild (std::initializer_list<int> inputBehaviours, int outputs, KorvelObjectID outputKind = C_pointID)
        {
            // Shared by both lists. The behaviour, not the list, selects the kind, so an entry
            // with output behaviour placed among the inputs is also made from outputKind.
            const auto add = [this, outputKind] (Array<XIO*>& list, int behaviour)
            {
                const auto kind = behaviour == KorvelIOBehaviorOutput ? outputKind : C_pointID;
                auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (kind, this, nullptr));
                point->XsetBehavior (behaviour);
                // Read before the add, so the size is the zero-based position that the point is
                // about to take: the first point gets 0, the second gets 1.
                point->XsetPointIndex (list.size());
                list.add (point);
            };
            for (int behaviour : inputBehaviours)
                add (xgetInputPoints(), behaviour);
            for (int i = 0; i < outputs; ++i)
                add (xgetOutputPoints(), KorvelIOBehaviorOutput);
            // The points went straight into the lists, which leaves the counts untouched. They are
            // set last so that lookups by index and loops over the count agree with the lists.
            xsetCounts (static_cast<int> (inputBehaviours.size()), outputs);
        }

        // Keeps the points but counts only the first `outputs` outputs, as a file may say.
        void xcountOutputs (int outputs)    { xsetCounts (xgetInputPoints().size(), outputs); }
        // Reads the list itself instead of going through the count, which is how a test reaches a
        // point that xcountOutputs has left outside.
        XIO* xlistedOutput (int index)      { return xgetOutputPoints()[index]; }

        bool passesOn;
        // Starts below the pass numbers used by the tests, which begin at 1, so a new block never
        // looks visited.
        int lastPass = -1;
    };

    // Handles the kinds of this test and leaves `gui`, `names` and `ids` as the caller set them;
    // any other ID goes on to the shared test maker with all its arguments. A new kind needs a
    // branch before that last call.
    XBaseObject* xmakeObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        // Both block kinds share one class, and the comparison becomes its `walks` argument: true
        // for C_blockID, false for C_feedbackID.
        if (id == C_blockID || id == C_feedbackID)
            return new XTestBlock (id == C_blockID);
        if (id == C_pointID)
            return new XTestPort (C_wireID);
        if (id == C_refusingPointID)
            return new XRefusingPort();
        if (id == C_foreignPointID)
            return new XForeignPort();
        if (id == C_wireID)
            return new XTestWire();
        return xmakeTestObject (id, data, gui, names, ids);
    }

    // Counts events without telling the two wire kinds apart: output wires and wires from an
    // input-output point raise the same counters. A test that expects 1 therefore also proves that
    // no second handler fired for the same wire.
    class XCountingListener : public XIOListener
    {
    public:
        void XIONewOutputSourceLinkCreatedHandler (XLink*, unsigned short, int, unsigned short, int) override    { ++created; }
        void XIONewInputAndOutputSourceLinkCreatedHandler (XLink*, unsigned short, int, unsigned short, int) override    { ++created; }
        void XIOOutputSourceLinkDeletedHandler (XLink*) override               { ++deleted; }
        void XIOInputAndOutputSourceLinkDeletedHandler (XLink*) override       { ++deleted; }
        void XIOClearDanteConnectionName() override {}
        void XIOAddDanteConnectionName (const String&) override {}
        int created = 0, deleted = 0;
    };
}

// Gives each test a page of its own and short helpers for adding blocks and wiring them. The tests
// keep blocks and wires as plain pointers and do not delete them.
class XConnectivityTest : public XModelFixture
{
protected:
    // The maker goes in first because the page and the later blocks are created by object ID. A
    // failed assertion here keeps the test body from running, so tests may use `page` without
    // checking it.
    void SetUp() override
    {
        XBaseObject::XsetTestObjectMaker (&xmakeObject);
        page = xmake<XTestPage> (C_plainPageID);
        ASSERT_NE (page, nullptr);
    }

    // The block joins the page before its points are built, so it can be found by its component ID
    // when a wire is created. `inputs` lists one behaviour per input point, while `outputs` is
    // only a number.
    XTestBlock* xaddBlock (std::initializer_list<int> inputs, int outputs, KorvelObjectID id = C_blockID,
                           KorvelObjectID outputKind = C_pointID)
    {
        auto* block = xaddNew<XTestBlock> (*page, id);
        block->xbuild (inputs, outputs, outputKind);
        return block;
    }

    // Covers wires that start at an output point. The result is null when the wire was not
    // created, and tests use that as the sign of a refusal. A wire that starts at an input-output
    // point needs XcreateNewInputAndOutputSourceLink instead.
    static XLink* xwire (XTestBlock* from, int output, XTestBlock* to, int input)
    {
        return from->XgetOutputPoint (output)->XcreateNewOutputLink (from->XgetComponentID(), output, to->XgetComponentID(), input);
    }

    std::unique_ptr<XTestPage> page;
};

// The destination decides whether a wire may exist. It must have a point at the given input index,
// and that point must accept arriving wires: with one input, index 0 is found and index 1 is not.
// In the refused cases neither end may look connected and no creation event may be sent.
TEST_F (XConnectivityTest, ANewLinkRegistersAtItsDestinationByBehaviour)
{
    struct Case { const char* name; int destBehaviour; int destIndex; bool created; };
    const Case cases[] = {
        { "input", KorvelIOBehaviorInput, 0, true },
        { "input-output", KorvelIOBehaviorInOut, 0, true },
        { "output listed as input", KorvelIOBehaviorOutput, 0, false },
        { "beyond the inputs", KorvelIOBehaviorInput, 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* source = xaddBlock ({}, 1);
        auto* destination = xaddBlock ({ c.destBehaviour }, 0);
        XCountingListener listener;
        source->XgetOutputPoint (0)->XaddIOListener (&listener);

        auto* link = source->XgetOutputPoint (0)->XcreateNewOutputLink (source->XgetComponentID(), 0, destination->XgetComponentID(),
                                                                        c.destIndex);
        EXPECT_EQ (link != nullptr, c.created);
        EXPECT_EQ (listener.created, c.created ? 1 : 0);
        EXPECT_EQ (source->XgetOutputPoint (0)->XisConnected(), c.created);
        auto* point = destination->XgetInputPoint (0);
        EXPECT_EQ (point->XisConnected(), c.created);
        if (c.created)
        {
            EXPECT_EQ (link->XgetDestinationIOObject(), point);
            EXPECT_EQ (link->XgetSourceIOObject(), source->XgetOutputPoint (0));
            // A wire tag is supported only where the wire ends at a plain input; the same kind of
            // wire ending at an input-output point reports false.
            EXPECT_EQ (link->XsupportWireTag(), c.destBehaviour == KorvelIOBehaviorInput);
            // A plain input holds a single wire, while an input-output point keeps a list of
            // arriving wires, so the same link has to be looked up in a different place for each.
            EXPECT_EQ (c.destBehaviour == KorvelIOBehaviorInput ? point->XgetInputLink() : point->XgetInOutDestLinks()[0], link);
        }
        // The listener is local to this pass of the loop, but the point stays on the page, so it
        // must be detached before the listener goes out of scope.
        source->XgetOutputPoint (0)->XremoveIOListener (&listener);
    }
}

// An input holds one wire, and the first one wins. The refused attempt must not replace it,
// register at the second source or reach that source's listener.
TEST_F (XConnectivityTest, ASecondWireToAConnectedInputIsRefusedAndLeavesNoTrace)
{
    auto* first = xaddBlock ({}, 1);
    auto* second = xaddBlock ({}, 1);
    auto* destination = xaddBlock ({ KorvelIOBehaviorInput }, 0);
    auto* link = xwire (first, 0, destination, 0);
    ASSERT_NE (link, nullptr);

    XCountingListener listener;
    second->XgetOutputPoint (0)->XaddIOListener (&listener);
    EXPECT_EQ (xwire (second, 0, destination, 0), nullptr);
    EXPECT_EQ (listener.created, 0);
    EXPECT_FALSE (second->XgetOutputPoint (0)->XisConnected());
    EXPECT_EQ (destination->XgetInputPoint (0)->XgetInputLink(), link);
    second->XgetOutputPoint (0)->XremoveIOListener (&listener);
}

// Output i is wired to input i, so cutting either list from two points to one removes exactly the
// end of wire 1 and leaves wire 0 alone.
TEST_F (XConnectivityTest, ShrinkingAPointListDisconnectsTheWiresAtRemovedPoints)
{
    struct Case { const char* name; bool shrinkSource; };
    for (const auto& c : { Case { "destination shrinks", false }, Case { "source shrinks", true } })
    {
        SCOPED_TRACE (c.name);
        auto* source = xaddBlock ({}, 2);
        auto* destination = xaddBlock ({ KorvelIOBehaviorInput, KorvelIOBehaviorInput }, 0);
        ASSERT_NE (xwire (source, 0, destination, 0), nullptr);
        ASSERT_NE (xwire (source, 1, destination, 1), nullptr);

        {
            // Both ends let go as they should: nothing to report.
            XLogCapture log;
            if (c.shrinkSource)
                source->XsetNumberOfOutputConnection (1);
            else
                destination->XsetNumberOfInputConnection (1);
            EXPECT_FALSE (log.XgetText().contains ("*ERROR")) << log.XgetText();
        }

        // The wire of the kept points stays; the one at the removed point is gone at both ends.
        EXPECT_TRUE (destination->XgetInputPoint (0)->XisConnected());
        EXPECT_EQ (source->XgetOutputPoint (0)->XgetOutputLinks().size(), 1);
        // The removed point can no longer be asked, so the check looks at the opposite end: input
        // 1 after the source shrank, output 1 after the destination shrank.
        if (c.shrinkSource)
            EXPECT_FALSE (destination->XgetInputPoint (1)->XisConnected());
        else
            EXPECT_TRUE (source->XgetOutputPoint (1)->XgetOutputLinks().isEmpty());
    }
}

// A larger request is cut to 256 and not refused. Setting 257 stores 256, so index 255 still gives
// a point and index 256 gives null.
TEST_F (XConnectivityTest, PointCountsClampAt256)
{
    auto* block = xaddBlock ({}, 0);
    // The steps run on one block, so the count also goes back down: the last step drops from 256
    // points to none, after which index 0 gives null.
    for (const auto& [set, stored] : { std::pair<int, int> { 3, 3 }, { 256, 256 }, { 257, 256 }, { 1000, 256 }, { 0, 0 } })
    {
        block->XsetNumberOfOutputConnection (set);
        EXPECT_EQ (block->XgetNumberOfOutputConnection(), stored) << set;
        if (stored > 0)
            EXPECT_NE (block->XgetOutputPoint (stored - 1), nullptr) << set;
        EXPECT_EQ (block->XgetOutputPoint (stored), nullptr) << set;
    }
}

TEST_F (XConnectivityTest, LinksReConnectAfterTheyAreReadUnresolved)
{
    auto* source = xaddBlock ({}, 1);
    auto* destination = xaddBlock ({ KorvelIOBehaviorInput }, 0);
    // Rebuilds by hand the state of a wire just read from a file: it knows its component IDs and
    // sits in its source's list, but the destination has not heard of it. The element gives no
    // point indexes, and the wire ends up at point 0 on both sides.
    auto* link = dynamic_cast<XLink*> (XBaseObject::XcreateObject (C_wireID, source->XgetOutputPoint (0), nullptr));
    ASSERT_NE (link, nullptr);
    auto element = parseXML ("<L SRCID=\"" + String (source->XgetComponentID()) + "\" DSTID=\""
                             + String (destination->XgetComponentID()) + "\"/>");
    ASSERT_TRUE (link->XloadXMLAttribute (element.get()));
    ASSERT_TRUE (source->XgetOutputPoint (0)->XaddOutputLink (link));
    EXPECT_FALSE (destination->XgetInputPoint (0)->XisConnected());

    // The IDs are resolved through the page, so this can only work once both components are on it.
    EXPECT_TRUE (page->XreConnectChildComponentLinks());
    EXPECT_EQ (destination->XgetInputPoint (0)->XgetInputLink(), link);
    EXPECT_EQ (link->XreObtainSourceIOObject(), source->XgetOutputPoint (0));
}

// Creation has to be all or nothing. The free input could take the wire, but the source's list
// refuses it, so the input must end up empty and the wire object must be destroyed.
TEST_F (XConnectivityTest, AWireTheSourceRefusesIsTakenBackFromItsDestinationFirst)
{
    auto* source = xaddBlock ({}, 1, C_blockID, C_refusingPointID);
    auto* destination = xaddBlock ({ KorvelIOBehaviorInput }, 0);
    // The live count covers all wires in the process, so the test compares it with this starting
    // value and not with zero.
    const int wires = XTestWire::liveCount;

    EXPECT_EQ (xwire (source, 0, destination, 0), nullptr);
    EXPECT_EQ (XTestWire::liveCount, wires);
    EXPECT_EQ (destination->XgetInputPoint (0)->XgetInputLink(), nullptr);
    EXPECT_FALSE (destination->XgetInputPoint (0)->XisConnected());
}

// A wire can be registered at its destination while its source is still unresolved. Disconnecting
// that destination may only let go of the wire. The point that lists it still owns it, so deleting
// it here would leave a dangling pointer in that list.
TEST_F (XConnectivityTest, ADisconnectedDestinationLeavesAWireOfAnUnresolvedSourceToItsOwner)
{
    auto* source = xaddBlock ({}, 1);
    auto* destination = xaddBlock ({ KorvelIOBehaviorInput }, 0);
    auto* link = dynamic_cast<XLink*> (XBaseObject::XcreateObject (C_wireID, source->XgetOutputPoint (0), nullptr));
    ASSERT_NE (link, nullptr);
    // The wire names a source component that is not in the page: only its destination resolves.
    auto element = parseXML ("<L SRCID=\"999\" DSTID=\"" + String (destination->XgetComponentID()) + "\"/>");
    ASSERT_TRUE (link->XloadXMLAttribute (element.get()));
    ASSERT_TRUE (source->XgetOutputPoint (0)->XaddOutputLink (link));
    page->XreConnectChildComponentLinks();
    ASSERT_EQ (destination->XgetInputPoint (0)->XgetInputLink(), link);
    // The wire sits in the output's list, yet its source stays null, because the source is looked
    // up by the stored ID 999 and not taken from the list that holds the wire.
    ASSERT_EQ (link->XgetSourceIOObject(), nullptr);
    const int wires = XTestWire::liveCount;

    destination->XdisconnectComponent();
    EXPECT_EQ (XTestWire::liveCount, wires);
    EXPECT_EQ (destination->XgetInputPoint (0)->XgetInputLink(), nullptr);
    ASSERT_EQ (source->XgetOutputPoint (0)->XgetOutputLinks().size(), 1);
    EXPECT_EQ (source->XgetOutputPoint (0)->XgetOutputLinks()[0], link);
}

TEST_F (XConnectivityTest, DeletedLinksComeBackThroughTheirSourcePoint)
{
    auto* source = xaddBlock ({}, 1);
    auto* destination = xaddBlock ({ KorvelIOBehaviorInput }, 0);
    auto* point = source->XgetOutputPoint (0);
    auto* link = xwire (source, 0, destination, 0);
    ASSERT_NE (link, nullptr);

    // Attached after the first wire was made, so that creation is not counted and the one counted
    // later can only come from the reconnection.
    XCountingListener listener;
    point->XaddIOListener (&listener);
    // The same link object is handed back further down, so it has to outlive its removal from the
    // model. The flag is set before the deletion and cleared once the link is connected again.
    link->XsetManagedByUndoSystem (true);
    point->XdeleteOutputLinkFromDataModel (link);
    EXPECT_EQ (listener.deleted, 1);
    EXPECT_FALSE (point->XisConnected());
    EXPECT_FALSE (destination->XgetInputPoint (0)->XisConnected());

    EXPECT_EQ (point->XreConnectRemovedOutputLink (link), link);
    link->XsetManagedByUndoSystem (false);
    EXPECT_EQ (listener.created, 1);
    EXPECT_EQ (destination->XgetInputPoint (0)->XgetInputLink(), link);
    point->XremoveIOListener (&listener);
}

// Each wire of the original point is matched by its destination ID. If that ID is in oldIDs, the
// copy goes to the component at the same position in newIDs; otherwise the wire is left out. The
// two arrays must therefore run in parallel.
TEST_F (XConnectivityTest, PastedCopiesGetTheWiresAmongThemMoved)
{
    auto* source = xaddBlock ({}, 1);
    auto* inside = xaddBlock ({ KorvelIOBehaviorInput }, 0);
    auto* outside = xaddBlock ({ KorvelIOBehaviorInput }, 0);
    auto* wire = xwire (source, 0, inside, 0);
    ASSERT_NE (wire, nullptr);
    ASSERT_NE (xwire (source, 0, outside, 0), nullptr);
    wire->XsetStartPoint (10, 20);
    wire->XsetNumberOfPoints (2);
    wire->XsetPoints (0, 30, 40);

    auto* sourceCopy = xaddBlock ({}, 1);
    auto* insideCopy = xaddBlock ({ KorvelIOBehaviorInput }, 0);
    const Array<unsigned short> oldIDs { source->XgetComponentID(), inside->XgetComponentID() };
    const Array<unsigned short> newIDs { sourceCopy->XgetComponentID(), insideCopy->XgetComponentID() };

    auto* point = sourceCopy->XgetOutputPoint (0);
    // The last two arguments shift the wire's geometry: the start x goes from 10 to 10 + 5 = 15,
    // and the y of the first stored point from 40 to 40 - 5 = 35.
    EXPECT_TRUE (point->XreConnectIOLinksFromPastedObjects (source->XgetOutputPoint (0), oldIDs, newIDs, 5, -5));
    ASSERT_EQ (point->XgetOutputLinks().size(), 1);   // the wire to the component left behind is dropped
    auto* copy = point->XgetOutputLinks()[0];
    EXPECT_EQ (copy->XgetDestinationIOObject(), insideCopy->XgetInputPoint (0));
    EXPECT_EQ (copy->XgetLinkStartX(), 15);
    EXPECT_EQ (copy->XgetPointsY()[0], 35);
}

// The existing wire runs from first to middle. The walk starts at first's input, passes through
// its output and arrives at middle, which is the target. The walking kind compares itself with the
// target and answers false; the feedback kind hands over to the base class, which answers true, so
// the loop is allowed.
TEST_F (XConnectivityTest, TheLoopCheckFollowsTheComponentsThatWalk)
{
    struct Case { const char* name; KorvelObjectID middle; bool noLoop; };
    for (const auto& c : { Case { "walking kind", C_blockID, false }, Case { "feedback kind", C_feedbackID, true } })
    {
        SCOPED_TRACE (c.name);
        auto* first = xaddBlock ({ KorvelIOBehaviorInput }, 1);
        auto* middle = xaddBlock ({ KorvelIOBehaviorInput }, 1, c.middle);
        ASSERT_NE (xwire (first, 0, middle, 0), nullptr);

        // Would a wire from middle's output back to first's input close a loop?
        static int pass = 0;
        // The counter is static and raised before each check, so no check reuses a number that a
        // block could have stored.
        EXPECT_EQ (first->XgetInputPoint (0)->XcheckLinkLoop (middle, false, ++pass), c.noLoop);
        // Creating a link checks nothing.
        EXPECT_NE (xwire (middle, 0, first, 0), nullptr);
    }
}

// Covers both wire kinds in one page: an output wire to a plain input, and a wire from an
// input-output point to another one. Equal text after the second write shows that nothing written
// was lost; the link checks show that the wires were also resolved, which the text alone would not
// prove.
TEST_F (XConnectivityTest, AWiredPageReadsBackEqualAndReConnected)
{
    auto* source = xaddBlock ({ KorvelIOBehaviorInOut }, 2);
    auto* destination = xaddBlock ({ KorvelIOBehaviorInput, KorvelIOBehaviorInOut }, 0);
    ASSERT_NE (xwire (source, 1, destination, 0), nullptr);
    ASSERT_NE (source->XgetInputPoint (0)->XcreateNewInputAndOutputSourceLink (source->XgetComponentID(), 0,
                                                                               destination->XgetComponentID(), 1), nullptr);
    const String written = xwriteToText (*page);
    ASSERT_TRUE (written.contains ("<SA_INOUT")) << written;

    auto read = xmake<XTestPage> (C_plainPageID);
    auto element = parseXML (written);
    ASSERT_NE (element, nullptr);
    ASSERT_TRUE (read->XloadXML (element.get()));
    EXPECT_EQ (xwriteToText (*read), written);

    // Works because component IDs survive the round trip, so the ID from the original page finds
    // the matching block in the page that was read.
    auto* readDestination = dynamic_cast<XTestBlock*> (read->XgetChildComponent (destination->XgetComponentID()));
    ASSERT_NE (readDestination, nullptr);
    EXPECT_NE (readDestination->XgetInputPoint (0)->XgetInputLink(), nullptr);
    EXPECT_EQ (readDestination->XgetInputPoint (1)->XgetInOutDestLinks().size(), 1);
}

// An element name that is not a point element is skipped, and so is a point element without an
// object ID. A point element whose ID names something unusable as a point here fails the whole
// block. Counts must lie between 0 and 256, whether they come from the number of children or from
// an attribute, and here a value outside the range is an error and is not clamped.
TEST_F (XConnectivityTest, PointChildrenAndCountsFromAFileAreChecked)
{
    const String point = "<SA_IN DEF_ID=\"" + String (C_pointID) + "\"/>";
    struct Case { const char* name; String children; String attributes; bool loads; int inputs; };
    const Case cases[] = {
        { "a point", point, "", true, 1 },
        { "an unknown element is skipped", "<OTHER DEF_ID=\"6100001\"/>" + point, "", true, 1 },
        { "a point element naming no point kind", "<SA_IN DEF_ID=\"6100001\"/>", "", false, 0 },
        { "the plain point, which writes no element of its own", "<SA_IN DEF_ID=\"80000\"/>", "", false, 0 },
        { "a point kind whose own element is not read here", "<SA_IN DEF_ID=\"" + String (C_foreignPointID) + "\"/>", "", false, 0 },
        { "a point read under another input name", "<SL_INOUT DEF_ID=\"" + String (C_pointID) + "\"/>", "", true, 1 },
        { "a point element without object ID", "<SA_OUT/>", "", true, 0 },
        { "256 inputs", String::repeatedString (point, 256), "", true, 256 },
        { "257 inputs", String::repeatedString (point, 257), "", false, 0 },
        { "a negative count", "", " NUM_IN_IO=\"-1\"", false, 0 },
        { "a count above 256", "", " NUM_OUT_IO=\"257\"", false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XTestBlock block (true);
        // The block is built directly on the stack and not through the maker, so its object ID and
        // initial state have to be set by hand before it can load.
        block.XreMapObjectID (C_blockID);
        block.XobjectInitialize();
        auto element = parseXML ("<COMPONENT CH_OFFSET_DONE=\"TRUE\"" + c.attributes + ">" + c.children + "</COMPONENT>");
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (block.XloadXML (element.get()), c.loads);
        // After a failed load the number of inputs is left unchecked, so the 0 in those rows of
        // the table is only a filler.
        if (c.loads)
            EXPECT_EQ (block.XgetNumberOfInputConnection(), c.inputs);
    }
}

// The row text is built from the point's stored index plus one and a name for its type in
// brackets: index 2 with type 0 gives "Input 3(Audio)". A type outside the known names, such as 99
// or -1, leaves the brackets empty.
TEST_F (XConnectivityTest, BillOfMaterialsRowsNameTheArrivingWires)
{
    struct Case { int type; int index; const char* text; };
    for (const auto& c : { Case { 0, 2, "Input 3(Audio)" }, Case { 19, 0, "Input 1(Controller Byte Stream)" },
                           Case { 99, 0, "Input 1()" }, Case { -1, 4, "Input 5()" } })
    {
        auto* source = xaddBlock ({}, 1);
        auto* destination = xaddBlock ({ KorvelIOBehaviorInOut }, 0);
        auto* point = destination->XgetInputPoint (0);
        ASSERT_NE (xwire (source, 0, destination, 0), nullptr);
        // A second wire between the same two points is accepted because the destination is an
        // input-output point; a plain input would refuse it.
        ASSERT_NE (source->XgetOutputPoint (0)->XcreateNewOutputLink (source->XgetComponentID(), 0, destination->XgetComponentID(), 0),
                   nullptr);   // two wires arrive at the input-output point
        // Set after wiring, and index 4 does not exist in this one-input block, which shows that
        // the text follows the stored values and not the position in the list.
        point->XgetIOIDPtr().XsetPointType (c.type);
        point->XgetIOIDPtr().XsetPointIndex (c.index);

        OwnedArray<XBOMData> owned;
        Array<XBOMData*> rows;
        bool added = false;
        int mainCount = 0, subCount = 0;
        // With no row given and adding allowed, the point creates one row for each arriving wire.
        // The caller has to free them, which `owned` does.
        point->XfillBOMList (nullptr, true, added, rows, false, mainCount, subCount);
        EXPECT_TRUE (added);
        ASSERT_EQ (rows.size(), 2);
        for (auto* row : rows)
        {
            owned.add (row);
            EXPECT_EQ (row->inputConnection, c.text);
        }
        EXPECT_EQ (rows[1]->cableNumber, 2);

        XBOMData given;
        Array<XBOMData*> none;
        // With adding turned off, the text goes into the row passed in and the list stays empty.
        point->XfillBOMList (&given, false, added, none, false, mainCount, subCount);
        EXPECT_TRUE (none.isEmpty());
        EXPECT_EQ (given.inputConnection, c.text);
    }
}

TEST_F (XConnectivityTest, LabelRowsSetOnePointOrCarryTheLabelAlongTheWires)
{
    auto* source = xaddBlock ({}, 1);
    auto* destination = xaddBlock ({ KorvelIOBehaviorInput }, 0);
    ASSERT_NE (xwire (source, 0, destination, 0), nullptr);
    auto* output = source->XgetOutputPoint (0);
    auto* input = destination->XgetInputPoint (0);

    // Both ends offer their own label, but only the output offers the one that travels along the
    // wires, because a label is carried from source to destination.
    for (auto* point : { output, input })
    {
        XPropertyDataList rows;
        ASSERT_TRUE (point->XloadPropertyAttributes (rows, true, true));
        EXPECT_TRUE (rows.XhasData (XIO::C_labelProperty));
        EXPECT_EQ (rows.XhasData (XIO::C_propagatedLabelProperty), point == output);
    }

    struct Case { KorvelPropertyID id; const char* value; const char* outputLabel; const char* inputLabel; };
    // The rows build on each other. After "Mix" has reached both ends, "Solo" changes only the
    // output and the input keeps "Mix"; the blank value then clears both, since a label made only
    // of spaces counts as empty.
    const Case cases[] = {
        { XIO::C_propagatedLabelProperty, "Mix", "Mix", "Mix" },
        { XIO::C_labelProperty, "Solo", "Solo", "Mix" },
        { XIO::C_propagatedLabelProperty, "  ", "", "" },
    };
    for (const auto& c : cases)
    {
        var value (c.value);
        EXPECT_TRUE (output->XupdatePropertyAttributes (c.id, value)) << c.value;
        EXPECT_EQ (output->XgetPointLabel(), c.outputLabel) << c.value;
        EXPECT_EQ (input->XgetPointLabel(), c.inputLabel) << c.value;
    }

    // An ID that the point does not handle is reported with false, so a caller can tell it from an
    // update that was applied.
    var other ("x");
    EXPECT_FALSE (output->XupdatePropertyAttributes (static_cast<KorvelPropertyID> (75), other));
}

TEST_F (XConnectivityTest, APasteRecreatesOnlyTheWiresAmongThePastedComponents)
{
    auto* source = xaddBlock ({ KorvelIOBehaviorInOut }, 1);
    auto* inside = xaddBlock ({ KorvelIOBehaviorInput, KorvelIOBehaviorInOut }, 0);
    auto* outside = xaddBlock ({ KorvelIOBehaviorInput }, 0);
    ASSERT_NE (xwire (source, 0, inside, 0), nullptr);
    ASSERT_NE (xwire (source, 0, outside, 0), nullptr);
    ASSERT_NE (source->XgetInputPoint (0)->XcreateNewInputAndOutputSourceLink (source->XgetComponentID(), 0, inside->XgetComponentID(), 1),
               nullptr);

    // The copy buffer holds deep copies: the points with their outgoing wires, unresolved.
    auto buffer = xmake<XTestBlock> (C_blockID);
    // Built with the same points as the source before cloning, so each cloned point has a
    // counterpart to go into.
    buffer->xbuild ({ KorvelIOBehaviorInOut }, 1);
    source->XobjectClone (buffer.get(), true);
    ASSERT_EQ (buffer->XgetOutputPoint (0)->XgetOutputLinks().size(), 2);
    // The clone carries both output wires, including the one to the block that is not pasted, but
    // no pointers to live points. Choosing among the wires is left to the reconnect step.
    EXPECT_EQ (buffer->XgetOutputPoint (0)->XgetOutputLinks()[0]->XgetDestinationIOObject(), nullptr);

    auto* sourceCopy = xaddBlock ({ KorvelIOBehaviorInOut }, 1);
    auto* insideCopy = xaddBlock ({ KorvelIOBehaviorInput, KorvelIOBehaviorInOut }, 0);
    const Array<unsigned short> oldIDs { source->XgetComponentID(), inside->XgetComponentID() };
    const Array<unsigned short> newIDs { sourceCopy->XgetComponentID(), insideCopy->XgetComponentID() };
    // Works on the component as a whole: wires from outputs and from input-output points are both
    // recreated. The wire to `outside` is dropped because its ID is missing from oldIDs, so one
    // output wire remains instead of two.
    EXPECT_TRUE (sourceCopy->XreConnectComponentLinksFromPastedObjects (source, oldIDs, newIDs, 0, 0));

    EXPECT_EQ (sourceCopy->XgetOutputPoint (0)->XgetOutputLinks().size(), 1);
    EXPECT_NE (insideCopy->XgetInputPoint (0)->XgetInputLink(), nullptr);
    EXPECT_EQ (insideCopy->XgetInputPoint (1)->XgetInOutDestLinks().size(), 1);
    EXPECT_FALSE (sourceCopy->XreConnectComponentLinksFromPastedObjects (nullptr, oldIDs, newIDs, 0, 0));
}

TEST_F (XConnectivityTest, AWireEditsTheLabelsOfItsEnds)
{
    auto* source = xaddBlock ({}, 1);
    auto* destination = xaddBlock ({ KorvelIOBehaviorInput }, 0);
    auto* link = xwire (source, 0, destination, 0);
    ASSERT_NE (link, nullptr);
    auto* output = source->XgetOutputPoint (0);
    auto* input = destination->XgetInputPoint (0);

    XPropertyDataList rows;
    ASSERT_TRUE (link->XloadPropertyAttributes (rows, true, true));
    for (auto id : { XLink::C_sourceLabelProperty, XLink::C_destinationLabelProperty, XLink::C_bothLabelsProperty })
        EXPECT_TRUE (rows.XhasData (id)) << id;
    // Not offered even though this wire ends at a plain input. The update at the end of the test
    // is refused to match, so a row that is not shown cannot be set either.
    EXPECT_FALSE (rows.XhasData (XLink::C_tagNameProperty));

    struct Case { KorvelPropertyID id; const char* value; const char* outputLabel; const char* inputLabel; };
    // The edits add up on the same wire: after "S" and "D" the two ends differ, and "B" then
    // overwrites both at once.
    const Case cases[] = {
        { XLink::C_sourceLabelProperty, "S", "S", "" },
        { XLink::C_destinationLabelProperty, "D", "S", "D" },
        { XLink::C_bothLabelsProperty, "B", "B", "B" },
    };
    for (const auto& c : cases)
    {
        var value (c.value);
        EXPECT_TRUE (link->XupdatePropertyAttributes (c.id, value)) << c.value;
        EXPECT_EQ (output->XgetPointLabel(), c.outputLabel) << c.value;
        EXPECT_EQ (input->XgetPointLabel(), c.inputLabel) << c.value;
    }

    var tag ("T");
    EXPECT_FALSE (link->XupdatePropertyAttributes (XLink::C_tagNameProperty, tag));
}

// The row passed in always becomes the first row, and only further wires add new ones: three wires
// give that row plus two new ones. Without any wire it still appears, with the text "None".
TEST_F (XConnectivityTest, AComponentsRowsListEveryArrivingWireOnce)
{
    struct Case { int wires; const char* firstText; int rows; };
    for (const auto& c : { Case { 0, "None", 1 }, Case { 1, "Input 1(Audio)", 1 }, Case { 3, "Input 1(Audio)", 3 } })
    {
        auto* source = xaddBlock ({}, 3);
        auto* destination = xaddBlock ({ KorvelIOBehaviorInput, KorvelIOBehaviorInput, KorvelIOBehaviorInput }, 0);
        for (int i = 0; i < c.wires; ++i)
            ASSERT_NE (xwire (source, i, destination, i), nullptr);

        OwnedArray<XBOMData> owned;
        auto* entry = owned.add (new XBOMData());
        Array<XBOMData*> rows;
        bool added = false;
        int mainCount = 0, subCount = 0;
        destination->XfillBOMList (entry, true, added, rows, true, mainCount, subCount);
        // New rows belong to the caller, but the first one is already in `owned`, and adding it
        // twice would delete it twice. This runs before the assertion below, which could leave the
        // function early and leak the rows.
        for (auto* row : rows)
            if (row != entry)
                owned.add (row);

        ASSERT_EQ (rows.size(), c.rows) << c.wires;
        EXPECT_EQ (rows[0], entry);
        EXPECT_EQ (entry->inputConnection, c.firstText) << c.wires;
        if (c.wires == 3)
            EXPECT_EQ (rows[2]->inputConnection, "Input 3(Audio)");
    }
}

TEST_F (XConnectivityTest, APointThatIsNotWrittenFailsItsComponentsWriter)
{
    for (const bool inputFails : { false, true })
    {
        auto* block = xaddBlock ({ KorvelIOBehaviorInput }, 1);
        // Shows that the block can be written before the failure is switched on, so the failed
        // write afterwards can only come from the chosen point.
        ASSERT_TRUE (xwriteToText (*block).contains ("<SA_OUT"));
        auto* point = dynamic_cast<XTestPort*> (inputFails ? block->XgetInputPoint (0) : block->XgetOutputPoint (0));
        ASSERT_NE (point, nullptr);
        point->failWrite = true;
        EXPECT_EQ (xwriteToText (*block), "<write failed>") << inputFails;
    }
}

// Within a save's sweep a component clears the marks of the points it wrote and of their
// wires; the clearing walk after the write clears what the write did not reach (a point beyond
// the count) and tells that marks changed, also when the write cleared them all. A sweep that
// is not kept (the save failed, in the write or after it) sets every mark it cleared again.
TEST_F (XConnectivityTest, ASaveClearsTheMarksOfWrittenPointsAndAFailedSaveSetsThemAgain)
{
    struct Case { const char* name; bool markBeyond; bool failWrite; bool kept; };
    const Case cases[] = {
        { "saved", true, false, true },
        { "saved, only written points marked", false, false, true },
        { "written, failed after", true, false, false },
        { "a later point failed to write", true, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* source = xaddBlock ({}, 2);
        auto* destination = xaddBlock ({ KorvelIOBehaviorInput }, 0);
        auto* link = xwire (source, 0, destination, 0);
        ASSERT_NE (link, nullptr);
        // The second output stays in the list but falls outside the count, so the writer does not
        // reach it. It stands for a marked point that only the clearing walk can clean.
        source->xcountOutputs (1);
        auto* written = source->XgetOutputPoint (0);
        auto* beyond = source->xlistedOutput (1);
        auto* input = dynamic_cast<XTestPort*> (destination->XgetInputPoint (0));
        ASSERT_NE (input, nullptr);

        // The blocks of earlier cases stay on the page, and a case that is not kept ends with its
        // marks set, so each case starts by clearing everything.
        page->XpropagateChildModifiedState (false);
        const std::vector<XComponent*> marked { written, link, input };
        for (auto* component : marked)
            component->XsetModifiedState (true);
        beyond->XsetModifiedState (c.markBeyond);
        input->failWrite = c.failWrite;

        {
            // The scope matters: the marks are set again when the sweep is destroyed without
            // having been kept, and the checks after the closing brace rely on that having
            // happened.
            XModifiedMarkSweep sweep;
            EXPECT_EQ (xwriteToText (*page) == "<write failed>", c.failWrite);
            // The source is written before the destination: its point and wire are cleared
            // even when the destination's point fails afterwards.
            EXPECT_FALSE (written->XisModified());
            EXPECT_FALSE (link->XisModified());
            // A mark is cleared only once its point has been written, so the point whose write
            // failed keeps its own.
            EXPECT_EQ (input->XisModified(), c.failWrite);
            EXPECT_EQ (beyond->XisModified(), c.markBeyond);

            if (c.kept)
            {
                EXPECT_TRUE (source->XpropagateChildModifiedState (false));
                EXPECT_TRUE (destination->XpropagateChildModifiedState (false));
                EXPECT_FALSE (beyond->XisModified());
                // Has to come after the clearing walks and before the scope ends; otherwise the
                // marks cleared above come back.
                sweep.Xkeep();
            }
        }

        for (auto* component : marked)
            EXPECT_EQ (component->XisModified(), ! c.kept);
        EXPECT_EQ (beyond->XisModified(), c.markBeyond && ! c.kept);
        // The block remains on the page, and later writes cover the whole page. Left switched on,
        // this point would make them all fail, including the last one, which expects success.
        input->failWrite = false;
    }

    // Without a sweep a write leaves every mark as it is.
    auto* source = xaddBlock ({}, 1);
    auto* point = source->XgetOutputPoint (0);
    point->XsetModifiedState (true);
    EXPECT_NE (xwriteToText (*page), "<write failed>");
    EXPECT_TRUE (point->XisModified());
}

// A wire is drawn by the point where it starts, so it appears once in a drawing although two
// points know it. An arriving wire adds nothing at its destination.
TEST_F (XConnectivityTest, APointDrawsItsTextAndTheWiresThatStartThere)
{
    auto* source = xaddBlock ({ KorvelIOBehaviorInOut }, 1);
    auto* destination = xaddBlock ({ KorvelIOBehaviorInput, KorvelIOBehaviorInOut }, 0);
    ASSERT_NE (xwire (source, 0, destination, 0), nullptr);
    ASSERT_NE (source->XgetInputPoint (0)->XcreateNewInputAndOutputSourceLink (source->XgetComponentID(), 0,
                                                                               destination->XgetComponentID(), 1), nullptr);

    struct Case { const char* name; XIO* point; int wires; };
    const Case cases[] = {
        { "output", source->XgetOutputPoint (0), 1 },
        { "input-output source", source->XgetInputPoint (0), 1 },
        { "input: the arriving wire is its source's", destination->XgetInputPoint (0), 0 },
        { "input-output destination", destination->XgetInputPoint (1), 0 },
    };
    unsigned int handle = 1;
    // Measured on a point that draws no wire, so this is the number of writes needed for the text
    // alone. Used as a limit below, it lets a point without wires finish and stops the others
    // exactly where their wire begins.
    const int textWrites = xdraw (*destination->XgetInputPoint (0), { 0, 0 }, { 40, 6 }, handle).writes;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto drawing = xdraw (*c.point, { 0, 0 }, { 40, 6 }, handle);
        EXPECT_TRUE (drawing.drawn);
        EXPECT_EQ (xdrawnTexts (drawing.text).size(), 1u);
        EXPECT_EQ (StringArray::fromLines (drawing.text).indexOf ("LWPOLYLINE") >= 0, c.wires > 0) << drawing.text;
        // The text drawn, a wire that cannot be written fails the point.
        EXPECT_EQ (xdraw (*c.point, { 0, 0 }, { 40, 6 }, handle, textWrites).drawn, c.wires == 0);
    }
}

TEST_F (XConnectivityTest, AComponentPlacesItsPointsDownItsEdges)
{
    auto* block = xaddBlock ({ KorvelIOBehaviorInput, KorvelIOBehaviorInOut }, 1);
    block->XsetComponentSizeAndPosition (50, 30, 120, 80);
    const char* labels[] = { "A", "B", "C" };
    block->XgetInputPoint (0)->XsetPointLabel (labels[0]);
    block->XgetInputPoint (1)->XsetPointLabel (labels[1]);
    block->XgetOutputPoint (0)->XsetPointLabel (labels[2]);

    unsigned int handle = 1;
    const auto drawing = xdraw (*block, { 1000, 2000 }, { 0, 0 }, handle);
    ASSERT_TRUE (drawing.drawn);

    // Inputs from (1000 + 50 + 2, 2000 - 30 - 37) down by 10, their texts 15 to the right; the
    // output's pin at 1000 + 50 + 120 - 13 - 2, its text ending 2 left of it. Texts sit 4 below.
    const std::pair<const char*, Point<int>> expected[] = { { "\\U+0041", { 1067, 1929 } }, { "\\U+0042", { 1067, 1919 } },
                                                            { "\\U+0043", { 1153, 1929 } } };
    std::vector<std::pair<String, Point<int>>> pins;
    // Labels are written as Unicode escapes, so "A" becomes a backslash followed by U+0041, seven
    // characters in all. The prefix and the length keep just the one-letter pin labels and drop
    // the block's other texts.
    for (const auto& text : xdrawnTexts (drawing.text))
        if (text.first.startsWith ("\\U+004") && text.first.length() == 7)
            pins.push_back (text);
    ASSERT_EQ (pins.size(), 3u) << drawing.text;
    // The order counts too: inputs first, then the output. For "A" the x is 1052 + 15 = 1067 and
    // the y is 1933 - 4 = 1929; "B" sits 10 lower at 1919; for "C" the pin is at 1155, so its text
    // ends at 1153.
    for (size_t k = 0; k < pins.size(); ++k)
    {
        EXPECT_EQ (pins[k].first, expected[k].first);
        EXPECT_EQ (pins[k].second, expected[k].second) << pins[k].first;
    }

    // The first pin that cannot be drawn ends the drawing.
    handle = 1;
    // A block without points shows how many writes the box alone takes. Three more are enough to
    // get past the box but not to finish the pins, so the failure happens among them.
    const int boxWrites = xdraw (*xaddBlock ({}, 0), { 1000, 2000 }, { 0, 0 }, handle).writes;
    EXPECT_FALSE (xdraw (*block, { 1000, 2000 }, { 0, 0 }, handle, boxWrites + 3).drawn);
}

TEST_F (XConnectivityTest, LabelListsReferToTheShownLabelsFromAPosition)
{
    auto* block = xaddBlock ({ KorvelIOBehaviorInput, KorvelIOBehaviorInput, KorvelIOBehaviorInOut }, 1);
    block->XgetInputPoint (0)->XsetPointLabel ("zero");
    block->XgetInputPoint (1)->XsetPointBaseLabel ("base one");
    block->XgetInputPoint (2)->XsetPointLabel ("two");
    block->XgetOutputPoint (0)->XsetPointLabel ("out");

    struct Case { int first; StringArray shown; };
    // A negative position starts at the first input, so -4 gives all three labels. Position 3
    // equals the number of inputs and gives none. Input 1 has only a base label, which is shown in
    // place of its own.
    for (const auto& c : { Case { 1, { "base one", "two" } }, Case { -4, { "zero", "base one", "two" } }, Case { 3, {} } })
    {
        Array<const String*> labels;
        labels.add (nullptr);    // appended to, not replaced
        block->XgetInputPointLabelList (c.first, labels);
        ASSERT_EQ (labels.size(), c.shown.size() + 1) << c.first;
        for (int k = 0; k < c.shown.size(); ++k)
        {
            EXPECT_EQ (*labels[k + 1], c.shown[k]);
            // Compares addresses, not text: the list points at the strings held by the points and
            // is valid only as long as those points exist. From position 1, entry k + 1 belongs to
            // input 1 + k, since entry 0 is the null added beforehand.
            EXPECT_EQ (labels[k + 1], &block->XgetInputPoint (jmax (0, c.first) + k)->XgetPointLabelPointer());
        }
    }

    Array<const String*> outputs;
    block->XgetOutputPointLabelList (0, outputs);
    ASSERT_EQ (outputs.size(), 1);
    EXPECT_EQ (*outputs[0], "out");
}
