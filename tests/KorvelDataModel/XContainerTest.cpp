/*
 * Exercises the container's bookkeeping: component IDs, unique names, display orders, listeners,
 * cloning, and the modified mark that climbs from a child to the containers above. Children made
 * by xaddNew get their ID and order from the page, while those made by xmake are given values
 * first and then passed to XaddChild, which shows how the page treats what a child brings along.
 * XaddChild takes over ownership, hence the release() calls. Results are mostly compared as joined
 * strings in array order, so a wrong entry shows next to its neighbours.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelID/XLogCapture.h"
#include "XModelTestClasses.h"

#include <functional>
#include <limits>

using namespace XModelTest;

namespace
{
    // Records every notification of a container, in the order received.
    class XContainerRecorder : public XContainerListener
    {
    public:
        // Recorders that share a log show the order in which they were called relative to each
        // other. Without a shared log the pointer refers to the recorder's own list, so a copied
        // recorder would keep writing into the original.
        explicit XContainerRecorder (String recorderName, StringArray* sharedLog = nullptr)
            : name (std::move (recorderName)), log (sharedLog != nullptr ? sharedLog : &ownLog) {}

        void XchildAddedHandler (XBaseObject* child) override    { log->add (name + " added " + String (child->XgetComponentID())); }
        void XchildRemovedHandler (XBaseObject* child) override  { log->add (name + " removed " + String (child->XgetComponentID())); }
        void XcontainerSizeChangedHandler (int w, int h) override { log->add (name + " size " + String (w) + "x" + String (h)); }
        // Background changes leave no line in the log.
        void XcontainerBackgroundChangedHandler (String&, String&) override {}
        void XcontainerUndoOperationStart() override              { log->add (name + " undo start"); }
        void XcontainerUndoOperationEnd() override                { log->add (name + " undo end"); }

        String name;
        StringArray ownLog;
        StringArray* log;
    };

    String xdisplayOrders (XBaseContainer& container)
    {
        StringArray orders;
        // Goes through the array, not the display order, so each place in the text belongs to a
        // fixed child: "1,2,0" says the third child is displayed first.
        for (auto* child : container.XgetAllChildrenArray())
            orders.add (String (child->XgetDisplayOrder()));
        return orders.joinIntoString (",");
    }

    String xnames (XBaseContainer& container)
    {
        StringArray names;
        for (auto* child : container.XgetAllChildrenArray())
            if (auto* named = dynamic_cast<XNamedComponent*> (child))
                names.add (named->XgetComponentName());
        return names.joinIntoString (",");
    }
}

class XBaseContainerTest : public XModelFixture {};

TEST_F (XBaseContainerTest, ChildrenWithoutAnIdGetTheLowestFreeOne)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    auto* first = xaddNew<XTestLeaf> (*page, C_leafID);
    auto* second = xaddNew<XTestLeaf> (*page, C_leafID);
    EXPECT_EQ (first->XgetComponentID(), 1);
    EXPECT_EQ (second->XgetComponentID(), 2);

    // With 1 given back and 2 still in use, the next child must get 1 and not 3.
    page->XremoveChild (first);
    EXPECT_EQ (xaddNew<XTestLeaf> (*page, C_leafID)->XgetComponentID(), 1);
    EXPECT_EQ (page->XgetChildComponent (2), second);
}

TEST_F (XBaseContainerTest, AClashingComponentIdIsReplacedByAFreshOne)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    auto first = xmake<XTestLeaf> (C_leafID, page.get());
    auto second = xmake<XTestLeaf> (C_leafID, page.get());
    first->XsetComponentID (5);
    second->XsetComponentID (5);

    XLogCapture log;
    page->XaddChild (first.release());
    page->XaddChild (second.get());
    // The page owns the child once XaddChild has taken it, so the unique_ptr has to let go
    // afterwards or the child would be deleted twice. Adding through get() leaves the pointer
    // usable until then.
    auto* added = second.release();

    // The registry counts on from the highest ID it has seen.
    EXPECT_EQ (log.XcountErrorLines ("XBaseContainer::XaddChild: duplicate child compID 5, given new compID :6"), 1);
    EXPECT_EQ (added->XgetComponentID(), 6);
    EXPECT_EQ (page->XgetChildComponent (6), added);
    EXPECT_EQ (page->XgetNumberOfChild(), 2);
    // ID 5 must still lead to the child that had it first; only the newcomer is renumbered.
    EXPECT_NE (page->XgetChildComponent (5), added);
}

TEST_F (XBaseContainerTest, NoChildGetsIdZeroWhileAnIdIsFree)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    auto high = xmake<XTestLeaf> (C_leafID, page.get());
    high->XsetComponentID (65534);   // the registry counts on from its highest ID only
    page->XaddChild (high.release());

    XLogCapture log;
    auto* fresh = xaddNew<XTestLeaf> (*page, C_leafID);
    // The lowest free ID is used here, although counting on from the highest would continue above
    // 65534.
    EXPECT_EQ (fresh->XgetComponentID(), 1);
    EXPECT_EQ (page->XgetChildComponent (1), fresh);
}

TEST_F (XBaseContainerTest, OnlyTheHolderOfAnIdGivesItBack)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    auto* holder = xaddNew<XTestLeaf> (*page, C_leafID);   // ID 1
    auto* other = xaddNew<XTestLeaf> (*page, C_leafID);    // ID 2
    other->XsetComponentID (1);                             // now carries the holder's ID

    // If the page went by the ID the child carries now, it would free 1 while the holder still
    // uses it, and the next child would clash with the holder.
    page->XremoveChild (other);
    auto* next = xaddNew<XTestLeaf> (*page, C_leafID);
    EXPECT_EQ (next->XgetComponentID(), 2);   // the removed child gave back its own ID, not the holder's
    EXPECT_EQ (page->XgetChildComponent (1), holder);
}

TEST_F (XBaseContainerTest, NullChildrenAreRefusedWithALogLine)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    XLogCapture log;
    // The qualified calls run the base versions whatever a derived page overrides. The cast below
    // gives nullptr a type, so the overload that takes an object is chosen.
    page->XBaseContainer::XaddChild (nullptr);
    page->XBaseContainer::XremoveChild (static_cast<XBaseObject*> (nullptr));
    EXPECT_EQ (log.XcountErrorLines ("XBaseContainer::XaddChild: trying to add null child"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XBaseContainer::XremoveChild: trying to remove null child"), 1);
    EXPECT_EQ (page->XgetNumberOfChild(), 0);
}

TEST_F (XBaseContainerTest, NamesAreMadeUniqueIgnoringCase)
{
    // Pages made with C_pageID keep a registry of their children's names; those made with
    // C_plainPageID do not.
    auto page = xmake<XTestPage> (C_pageID);
    for (const char* name : { "Dial", "Dial", "Dial", "dial" })
        xaddNew<XTestLeaf> (*page, C_leafID, name);
    // Case is ignored when looking for a clash, but the given spelling is kept: "dial" becomes
    // "dial-3", not "Dial-3".
    EXPECT_EQ (xnames (*page), String ("Dial,Dial-1,Dial-2,dial-3"));

    // Array index 1 holds "Dial-1". The child that takes the freed name is appended, so the name
    // moves to the end of the list.
    page->XremoveChild (page->XgetAllChildrenArray()[1]);
    xaddNew<XTestLeaf> (*page, C_leafID, "Dial-1");   // freed by the removal
    EXPECT_EQ (xnames (*page), String ("Dial,Dial-2,dial-3,Dial-1"));

    // The argument is a component ID, not an array index: index 1 holds "Dial-2" by now. An
    // unknown ID gives an empty name.
    EXPECT_EQ (page->XgetChildComponentName (1), String ("Dial"));
    EXPECT_EQ (page->XgetChildComponentName (999), String());
}

TEST_F (XBaseContainerTest, WithoutARegistryNamesAreAcceptedAsTheyAre)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    // With no registry nothing is recorded, so the same name is accepted twice and releasing a
    // name that was never used succeeds. The page with a registry below refuses both.
    EXPECT_TRUE (page->XuseName ("Dial"));
    EXPECT_TRUE (page->XuseName ("Dial"));
    EXPECT_TRUE (page->XreleaseName ("Never"));
    EXPECT_EQ (page->XobtainAvailableName ("Dial"), String ("Dial"));

    auto named = xmake<XTestPage> (C_pageID);
    EXPECT_TRUE (named->XuseName ("Dial"));
    EXPECT_FALSE (named->XuseName ("DIAL"));
    EXPECT_FALSE (named->XreleaseName ("Never"));
    EXPECT_EQ (named->XobtainAvailableName ("Dial"), String ("Dial-1"));
}

TEST_F (XBaseContainerTest, DisplayOrdersAreKeptFromTheChildOrHandedOutAfterTheLast)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    for (int order : { 0, 1, 2, 3 })
    {
        auto child = xmake<XTestLeaf> (C_leafID, page.get());
        child->XsetDisplayOrder (order);
        page->XaddChild (child.release());
    }
    EXPECT_EQ (xaddNew<XTestLeaf> (*page, C_leafID)->XgetDisplayOrder(), 4);

    auto late = xmake<XTestLeaf> (C_leafID, page.get());
    // Leaves the orders 5 to 8 open. The next child still gets 10, because new orders follow the
    // highest one and do not fill gaps.
    late->XsetDisplayOrder (9);
    page->XaddChild (late.release());
    EXPECT_EQ (xaddNew<XTestLeaf> (*page, C_leafID)->XgetDisplayOrder(), 10);
}

TEST_F (XBaseContainerTest, RemovalAndRenumberingCloseGapsStably)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    auto* a = xaddNew<XTestLeaf> (*page, C_leafID);
    auto* b = xaddNew<XTestLeaf> (*page, C_leafID);
    xaddNew<XTestLeaf> (*page, C_leafID);
    // b held order 1, so the child behind it moves down from 2 to 1.
    page->XremoveChild (b);
    EXPECT_EQ (xdisplayOrders (*page), String ("0,1"));
    EXPECT_EQ (xaddNew<XTestLeaf> (*page, C_leafID)->XgetDisplayOrder(), 2);   // the last order is 1

    page->XclearContainer();
    // Equal orders keep their array order when renumbered: the 2 becomes 0, the first 5 becomes 1
    // and the second 5 becomes 2, which reads "1,2,0" in array order.
    for (int order : { 5, 5, 2 })
    {
        auto child = xmake<XTestLeaf> (C_leafID, page.get());
        child->XsetDisplayOrder (order);
        page->XaddChild (child.release());
    }
    page->XreArrangeChildDisplayOrder();
    EXPECT_EQ (xdisplayOrders (*page), String ("1,2,0"));
    ignoreUnused (a);
}

TEST_F (XBaseContainerTest, InsertingADisplayOrderMovesTheOthersUp)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    auto* a = xaddNew<XTestLeaf> (*page, C_leafID);
    auto* b = xaddNew<XTestLeaf> (*page, C_leafID);
    auto* c = xaddNew<XTestLeaf> (*page, C_leafID);

    // The children start at 0, 1 and 2. Inserting c at 0 raises a to 1 and b to 2.
    page->XinsertChildDisplayOrder (c, 0);
    EXPECT_EQ (xdisplayOrders (*page), String ("1,2,0"));
    // Last means one above the highest order, here 2 + 1 = 3. The place a had is left open, so the
    // orders are now 3, 2, 0.
    page->XinsertChildDisplayOrderToLast (a);
    EXPECT_EQ (a->XgetDisplayOrder(), 3);
    // Each other order from 1 upwards is raised, even though no child holds 1 at this point: a
    // goes from 3 to 4 and c stays at 0. The renumbering below then closes the gap between 1 and
    // 4.
    page->XinsertChildDisplayOrder (b->XgetComponentID(), 1);
    EXPECT_EQ (xdisplayOrders (*page), String ("4,1,0"));
    page->XreArrangeChildDisplayOrder();
    EXPECT_EQ (xdisplayOrders (*page), String ("2,1,0"));
}

// At the top of the int range no order wraps, and every move still does what it says: a child
// sent last walks last, one inserted at an order walks before the child that held it, a new
// child walks after the others. Where no order is left above, the orders are renumbered from 0.
TEST_F (XBaseContainerTest, OrdersAtTheTopOfTheRangeNeverWrapAndStillMove)
{
    constexpr int top = std::numeric_limits<int>::max();

    // A (order top) and B (none, so given the next one) on one page; each move, and the walk it
    // leaves.
    struct Case
    {
        const char* move;
        std::function<void (XBaseContainer&, XBaseObject& a, XBaseObject& b)> apply;
        const char* walk;
    };
    // In the walks, A and B stand for the two starting children and C for a child that the move
    // itself adds.
    const Case cases[] = {
        { "nothing", [] (XBaseContainer&, XBaseObject&, XBaseObject&) {}, "AB" },
        { "A sent last", [] (XBaseContainer& page, XBaseObject& a, XBaseObject&) { page.XinsertChildDisplayOrderToLast (&a); }, "BA" },
        { "A sent last by ID",
          [] (XBaseContainer& page, XBaseObject& a, XBaseObject&) { page.XinsertChildDisplayOrderToLast (a.XgetComponentID()); }, "BA" },
        { "B inserted at A's order",
          [] (XBaseContainer& page, XBaseObject&, XBaseObject& b) { page.XinsertChildDisplayOrder (&b, top); }, "BA" },
        { "B inserted at A's order by ID",
          [] (XBaseContainer& page, XBaseObject&, XBaseObject& b) { page.XinsertChildDisplayOrder (b.XgetComponentID(), top); }, "BA" },
        { "B inserted first", [] (XBaseContainer& page, XBaseObject&, XBaseObject& b) { page.XinsertChildDisplayOrder (&b, 0); }, "BA" },
        { "B inserted first, then sent last",
          [] (XBaseContainer& page, XBaseObject&, XBaseObject& b)
          {
              page.XinsertChildDisplayOrder (&b, 0);
              page.XinsertChildDisplayOrderToLast (&b);
          },
          "AB" },
        { "C added", [] (XBaseContainer& page, XBaseObject&, XBaseObject&) { xaddNew<XTestLeaf> (page, C_leafID); }, "ABC" },
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh page, because a move may renumber the children and the next case
        // needs A back at the top order.
        auto page = xmake<XTestPage> (C_plainPageID);
        auto first = xmake<XTestLeaf> (C_leafID, page.get());
        first->XsetDisplayOrder (top);
        auto* a = first.release();
        page->XaddChild (a);
        // A holds the largest int, so the usual "highest plus one" would overflow here. The case
        // "nothing" checks this step alone.
        auto* b = xaddNew<XTestLeaf> (*page, C_leafID);

        c.apply (*page, *a, *b);

        String walk;
        // Only the sequence is compared, not the numbers, since a renumbering changes them. An
        // order that had wrapped would show up as negative.
        for (auto* child : XDisplayOrder::XgetChildrenInDisplayOrder (*page))
        {
            walk << (child == a ? "A" : child == b ? "B" : "C");
            EXPECT_GE (child->XgetDisplayOrder(), 0) << c.move << ": " << xdisplayOrders (*page);
        }
        EXPECT_EQ (walk, String (c.walk)) << c.move << ": " << xdisplayOrders (*page);
    }

    // An order given to a child by hand counts too: the child sent last goes above it.
    auto page = xmake<XTestPage> (C_plainPageID);
    auto* a = xaddNew<XTestLeaf> (*page, C_leafID);
    auto* b = xaddNew<XTestLeaf> (*page, C_leafID);
    // Set directly on the child, without telling the page. b must therefore be placed above 5,
    // found by looking at the children, and not just above the last order the page gave out.
    a->XsetDisplayOrder (5);
    page->XinsertChildDisplayOrderToLast (b);
    EXPECT_EQ (XDisplayOrder::XgetChildrenInDisplayOrder (*page), Array<XBaseObject*> ({ a, b })) << xdisplayOrders (*page);
}

TEST_F (XBaseContainerTest, WalksInArrayAndInDisplayOrder)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    for (int order : { 3, 0, 1 })
    {
        auto child = xmake<XTestLeaf> (C_leafID, page.get());
        child->XsetDisplayOrder (order);
        page->XaddChild (child.release());
    }

    int order = 0, found = 0;
    // Each call looks for one exact order and steps past it, found or not: 0 and 1 are found, 2 is
    // missing and ends the loop with order at 3. The child with order 3 is never reached, so a
    // caller who needs every child has to close gaps first. The limit of 10 keeps a walk that
    // fails to advance from looping forever.
    while (page->XgetNextOrderedObject (order) != nullptr && found < 10)
        ++found;
    EXPECT_EQ (found, 2);
    EXPECT_EQ (order, 3);

    int index = 3;
    // An index past the end is left as it was, unlike the ordered walk above, which moves on even
    // when it finds nothing.
    EXPECT_EQ (page->XgetNextObject (index), nullptr);
    EXPECT_EQ (index, 3);
    index = 2;
    EXPECT_EQ (page->XgetNextObject (index), page->XgetAllChildrenArray()[2]);
    EXPECT_EQ (index, 3);
}

TEST_F (XBaseContainerTest, ListenersHearOnceLastRegisteredFirst)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    StringArray log;
    XContainerRecorder first ("first", &log), second ("second", &log);
    page->XaddChildAddedListener (&first);
    page->XaddChildAddedListener (&second);
    page->XaddChildAddedListener (&second);
    page->XaddChildRemovedListener (&first);

    page->XsetContainerSize (3000, 2000);   // unchanged
    // A listener registered for added children hears size changes as well. second was registered
    // twice and first is on both lists, yet each is called once.
    page->XsetContainerSize (3000, 480);
    EXPECT_EQ (log, StringArray ({ "second size 3000x480", "first size 3000x480" }));

    log.clear();
    for (int count = 0; count < 4; ++count)
        xaddNew<XTestLeaf> (*page, C_leafID);
    // Drops the lines about the added children, so that only removals are compared below.
    log.clear();
    page->XclearContainer();
    // second never registered for removals and so is absent. The children are reported in array
    // order.
    EXPECT_EQ (log, StringArray ({ "first removed 1", "first removed 2", "first removed 3", "first removed 4" }));

    // The recorders were declared after the page and are destroyed before it, so the page must not
    // keep pointers to them.
    page->XremoveChildAddedListener (&first);
    page->XremoveChildAddedListener (&second);
    page->XremoveChildRemovedListener (&first);
}

TEST_F (XBaseContainerTest, ChildHeldByTheUndoStackIsTakenOutButNotDestroyed)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    auto* child = xaddNew<XTestLeaf> (*page, C_leafID);
    const int liveBefore = XTestLeaf::liveCount;
    // Marks the child as held by the undo stack, so that removal hands it back instead of deleting
    // it.
    child->XsetManagedByUndoSystem (true);

    page->XBaseContainer::XremoveChild (child);
    // The page has given the child up, so the test must own it from here or it would leak.
    std::unique_ptr<XTestLeaf> kept (child);
    EXPECT_EQ (XTestLeaf::liveCount, liveBefore);
    EXPECT_EQ (child->disconnectCount, 1);
    EXPECT_EQ (page->XgetNumberOfChild(), 0);
    EXPECT_EQ (page->XgetChildComponent (1), nullptr);
    // The ID is free again even though the child that had it still exists.
    EXPECT_EQ (xaddNew<XTestLeaf> (*page, C_leafID)->XgetComponentID(), 1);
}

TEST_F (XBaseContainerTest, MinimumSizeHoldsEverySizableChild)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    // Starting at -1 shows that the zeros for an empty page were written by the call.
    int width = -1, height = -1;
    page->XdetermineMinimumContainerSize (width, height);
    EXPECT_EQ (Point<int> (width, height), Point<int> (0, 0));

    xaddNew<XTestLeaf> (*page, C_leafID)->XsetComponentSizeAndPosition (10, 20, 100, 50);
    xaddNew<XTestLeaf> (*page, C_leafID)->XsetComponentSizeAndPosition (200, 0, 30, 30);
    page->XdetermineMinimumContainerSize (width, height);
    // Width and height come from different children: the right edges are 10 + 100 = 110 and 200 +
    // 30 = 230, the lower edges 20 + 50 = 70 and 0 + 30 = 30.
    EXPECT_EQ (Point<int> (width, height), Point<int> (230, 70));

    // Figures from a file whose sum leaves the int range give the largest size, not a wrapped one.
    xaddNew<XTestLeaf> (*page, C_leafID)->XsetComponentSizeAndPosition (std::numeric_limits<int>::max(), 5,
                                                                        std::numeric_limits<int>::max(), 10);
    page->XdetermineMinimumContainerSize (width, height);
    // The width is held at the largest int, while the new lower edge, 5 + 10 = 15, leaves the
    // height at 70.
    EXPECT_EQ (Point<int> (width, height), Point<int> (std::numeric_limits<int>::max(), 70));
}

TEST_F (XBaseContainerTest, CloneCopiesTheWholeSubtree)
{
    auto page = xmake<XTestPage> (C_pageID);
    auto* inner = xaddNew<XTestPage> (*page, C_pageID, "Inner");
    // Sits two levels down, so a clone that copied only the direct children would lose it.
    xaddNew<XTestLeaf> (*inner, C_leafID, "Dial")->XsetComponentSizeAndPosition (5, 6, 70, 80);
    xaddNew<XTestDragLeaf> (*page, C_dragLeafID);
    page->XinsertChildDisplayOrder (inner, 1);
    page->XreArrangeChildDisplayOrder();

    auto copy = xmake<XTestPage> (C_pageID);
    page->XcontainerClone (copy.get());

    ASSERT_EQ (copy->XgetNumberOfChild(), 2);
    // Comparing the written form covers both levels at once, so any difference in what is saved
    // fails here.
    EXPECT_EQ (xwriteToText (*copy), xwriteToText (*page));
    // The copied children must belong to the copy and not point back to the original page.
    EXPECT_EQ (copy->XgetAllChildrenArray()[0]->XgetParent(), copy.get());
}

TEST_F (XBaseContainerTest, HooksOfTheBaseReportThatTheyAreMissing)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    XLogCapture log;
    KorvelEditingPanelType panelType = KorvelEditingPanelSingle;
    Array<XBaseObject*> objects;
    StringArray names;
    String tag ("tag");

    // These are the base versions, which answer with false or null where a derived class has to
    // supply something. The two link checks return true instead, so a container without rules of
    // its own raises no objection.
    EXPECT_FALSE (page->XcreateObjectEditor (nullptr, panelType, objects));
    EXPECT_FALSE (page->XcreateObjectControlPanel (nullptr, objects, names));
    EXPECT_EQ (page->XcreateObjectEditorForChild (nullptr, nullptr), nullptr);
    EXPECT_FALSE (page->XallowComponentPaste (0xFFFFFFFF));
    EXPECT_EQ (page->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (page->XcheckLinkTagName (tag, nullptr));
    EXPECT_TRUE (page->XreConnectChildComponentLinks());
    EXPECT_FALSE (page->XloadContainerXMLFromResource ("Page_xml"));
    EXPECT_FALSE (page->XloadContainerXMLFromDataBuffer (nullptr, 0));

    EXPECT_EQ (log.XcountErrorLines ("XBaseContainer->XcreateObjectEditor: No Editor defined for object!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XBaseContainer->XcreateObjectControlPanel: No Control Panel defined for object!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XBaseContainer->XcreateObjectEditorForChild: No Editor defined for object!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XBaseContainer->XloadContainerXMLFromResource: Not implemented for resource:Page_xml"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XBaseContainer->XloadContainerXMLFromDataBuffer: Not implemented"), 1);
    EXPECT_EQ (page->XgetNumberOfChild(), 0);

    // Both calls must give the same object: the attributes are made once and then reused.
    EXPECT_EQ (page->XcreateEditingAttributes(), page->XcreateEditingAttributes());
    EXPECT_EQ (page->XgetEditingAttributes()->XgetObjectID(), 231001);
}

//==============================================================================
class XNamedContainerTest : public XModelFixture {};

TEST_F (XNamedContainerTest, ChangesOfChildrenMarkTheContainersAbove)
{
    auto top = xmake<XTestPage> (C_plainPageID);
    auto* outer = xaddNew<XTestPage> (*top, C_plainPageID);
    auto* inner = xaddNew<XTestPage> (*outer, C_plainPageID);
    // Building the tree has already marked the containers. Without this reset the checks below
    // would pass even if nothing climbed.
    top->XpropagateChildModifiedState (false);

    xaddNew<XTestLeaf> (*inner, C_leafID);
    EXPECT_TRUE (inner->XisModified());
    EXPECT_TRUE (outer->XisModified());
    EXPECT_TRUE (top->XisModified());

    // Clears top alone, while inner and outer keep their marks from the add above. A container
    // reset on its own is therefore not marked again by changes below it as long as one in between
    // is still modified.
    top->XsetModifiedState (false);
    inner->XremoveChild (inner->XgetAllChildrenArray()[0]);   // outer is still modified: the climb stops there
    EXPECT_FALSE (top->XisModified());

    XLogCapture log;
    // Resets every level below top as well, so that the mark on inner checked next can only come
    // from the call that follows.
    EXPECT_TRUE (top->XpropagateChildModifiedState (false));
    // Even a refused null child marks the container as modified.
    inner->XaddChild (nullptr);
    EXPECT_TRUE (inner->XisModified());
    EXPECT_EQ (log.XcountErrorLines ("XBaseContainer::XaddChild: trying to add null child"), 1);
}

TEST_F (XNamedContainerTest, StatePushedDownReachesEveryComponentAndSkipsPlainObjects)
{
    auto top = xmake<XTestPage> (C_plainPageID);
    auto* middle = xaddNew<XTestPage> (*top, C_plainPageID);
    auto* leaf = xaddNew<XTestLeaf> (*middle, C_leafID);
    top->XaddChild (XBaseObject::XcreateObject (231000, top.get(), nullptr));   // a child that is no component

    // leaf lies two levels down, so the state has to pass through middle. The plain object beside
    // it must neither stop the push nor make the call return false.
    EXPECT_TRUE (top->XpropagateChildModifiedState (true));
    EXPECT_TRUE (leaf->XisModified());
    EXPECT_TRUE (top->XpropagateChildModifiedState (false));
    EXPECT_FALSE (leaf->XisModified());
    EXPECT_FALSE (middle->XisModified());
    EXPECT_FALSE (top->XisModified());
}
