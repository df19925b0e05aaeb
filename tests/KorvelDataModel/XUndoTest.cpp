#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelID/XLogCapture.h"
#include "XModelTestClasses.h"

using namespace XModelTest;

namespace
{
    class XUndoRecorder : public XContainerListener
    {
    public:
        void XchildAddedHandler (XBaseObject*) override                      { events.add ("added"); }
        void XchildRemovedHandler (XBaseObject*) override                    { events.add ("removed"); }
        void XcontainerSizeChangedHandler (int, int) override                {}
        void XcontainerBackgroundChangedHandler (String&, String&) override  {}
        void XcontainerUndoOperationStart() override                         { events.add ("start"); }
        void XcontainerUndoOperationEnd() override                           { events.add ("end"); }
        StringArray events;
    };

    //==============================================================================
    // A wire and a source point, enough for the undo stack to take links out and put them back.
    class XFakeLink : public XLink
    {
    public:
        XFakeLink (unsigned short source, int destination) : sourceID (source), destIndex (destination)   { ++liveCount; }
        ~XFakeLink() override                                                                              { --liveCount; }
        static inline int liveCount = 0;

        XBaseObject* XreObtainSourceIOObject() override    { xreParentObject (sourcePoint); return sourcePoint; }
        void XobjectClone (XBaseObject* target, bool flag) override
        {
            XLink::XobjectClone (target, flag);
            if (auto* link = dynamic_cast<XFakeLink*> (target))
            {
                link->sourceID = sourceID;
                link->destIndex = destIndex;
                link->sourcePoint = sourcePoint;
            }
        }
        bool XisSameLink (XLink* other) override
        {
            return other != nullptr && other->XgetSourceCompID() == sourceID && other->XgetDestIndex() == destIndex;
        }
        unsigned short XgetSourceCompID() override    { return sourceID; }
        unsigned short XgetDestCompID() override      { return 9; }
        int XgetSourceIndex() override                { return 0; }
        int XgetDestIndex() override                  { return destIndex; }

        unsigned short sourceID;
        int destIndex;
        XBaseObject* sourcePoint = nullptr;
    };

    class XFakePoint : public XIO
    {
    public:
        int XgetPointBehavior() override    { return behaviour; }

        void XdeleteOutputLinkFromDataModel (XComponent* link) override
        {
            links.removeFirstMatchingValue (link);
            if (! link->XisManagedByUndoSystem())
                delete link;
        }
        void XdeleteInputAndOutputLinkFromDataModel (XComponent* link) override    { XdeleteOutputLinkFromDataModel (link); }

        XLink* XreConnectRemovedOutputLink (XComponent* link) override
        {
            if (refuse)
                return nullptr;
            links.add (link);
            return dynamic_cast<XLink*> (link);
        }
        XLink* XreConnectRemovedInputAndOutputLink (XComponent* link) override    { return XreConnectRemovedOutputLink (link); }

        ~XFakePoint() override
        {
            for (auto* link : links)
                delete link;
        }

        int behaviour = 1;
        bool refuse = false;
        Array<XComponent*> links;
    };

    constexpr KorvelObjectID C_linkID = 6100200;

    XFakeLink* xmakeLink (unsigned short source, int destination, XBaseObject* point)
    {
        auto* link = new XFakeLink (source, destination);
        link->XreMapObjectID (C_linkID);
        link->sourcePoint = point;
        return link;
    }

    // A plain object that the undo stack does not know how to undo.
    class XCountedObject : public XBaseObject
    {
    public:
        XCountedObject()            { ++liveCount; }
        ~XCountedObject() override  { --liveCount; }
        static inline int liveCount = 0;
    };
}

class XUndoTest : public XModelFixture
{
protected:
    void SetUp() override
    {
        XModelFixture::SetUp();
        page = xmake<XTestPage> (C_pageID);
    }

    XTestLeaf* xadd (const String& name, int x = 0)
    {
        auto* leaf = xaddNew<XTestLeaf> (*page, C_leafID, name);
        leaf->XsetComponentSizeAndPosition (x, 10, 50, 20);
        return leaf;
    }

    std::unique_ptr<XTestPage> page;
};

TEST_F (XUndoTest, EachSingleAddIsAStepOfItsOwn)
{
    xadd ("A");
    xadd ("B");
    xadd ("C");
    EXPECT_EQ (page->XgetUndoStepCount(), 3);
    const int live = XTestLeaf::liveCount;

    page->XperformUndoAction();
    EXPECT_EQ (page->XgetNumberOfChild(), 2);
    EXPECT_EQ (XTestLeaf::liveCount, live - 1);   // the added child is destroyed

    page->XperformUndoAction();
    page->XperformUndoAction();
    EXPECT_EQ (page->XgetNumberOfChild(), 0);
    EXPECT_EQ (page->XgetUndoStepCount(), 1);   // one lone boundary is left
    EXPECT_TRUE (page->XisUndoBufferEmpty());
    EXPECT_EQ (page->XgetUndoStepCount(), 0);
}

TEST_F (XUndoTest, UndoRestoresTheExactXmlOfEveryKindOfStep)
{
    xadd ("A", 0);
    xadd ("B", 100);
    xadd ("C", 200);
    xadd ("D", 300);
    auto* b = dynamic_cast<XTestLeaf*> (page->XgetChildComponent (2));
    auto* c = dynamic_cast<XTestLeaf*> (page->XgetChildComponent (3));

    struct Step { const char* name; std::function<void()> edit; };
    const Step steps[] = {
        { "remove a middle child", [&] { page->XremoveChild (b); } },
        { "add", [&] { xadd ("E", 400); } },
        { "modify", [&] {
              page->XpushUndoBufferMultiObjectStart();
              page->XpushUndoBuffer (KorvelUndoActionModify, c);
              var x (120), name (String ("Knob"));
              c->XupdatePropertyAttributes (KorvelPropertyX, x);
              c->XupdatePropertyAttributes (KorvelPropertyName, name);
              page->XstopUndoBufferMultiObject(); } },
        { "multi-object paste and delete", [&] {
              page->XpushUndoBufferMultiObjectStart();
              xadd ("P1");
              xadd ("P2");
              page->XremoveChild (page->XgetAllChildrenArray()[0]);
              page->XremoveChild (page->XgetAllChildrenArray()[1]);
              page->XstopUndoBufferMultiObject(); } },
    };

    for (const auto& step : steps)
    {
        const String before = xwriteToText (*page);
        step.edit();
        ASSERT_NE (xwriteToText (*page), before) << step.name;
        page->XperformUndoAction();
        EXPECT_EQ (xwriteToText (*page), before) << step.name;
    }

    // The restored names stand in the registry again.
    EXPECT_EQ (page->XobtainAvailableName ("C"), String ("C-1"));
    EXPECT_EQ (page->XobtainAvailableName ("Knob"), String ("Knob"));
}

TEST_F (XUndoTest, ARemovedChildComesBackWithItsIdentityAndIsNotRecordedAgain)
{
    auto* leaf = xadd ("Dial", 70);
    xadd ("Other");
    XUndoRecorder recorder;
    page->XaddChildAddedListener (&recorder);

    page->XremoveChild (leaf);
    const int steps = page->XgetUndoStepCount();
    page->XperformUndoAction();

    EXPECT_EQ (page->XgetChildComponent (1), leaf);
    EXPECT_EQ (leaf->XgetComponentName(), String ("Dial"));
    EXPECT_EQ (leaf->XgetComponentX(), 70);
    EXPECT_FALSE (leaf->XisManagedByUndoSystem());
    EXPECT_EQ (recorder.events, StringArray ({ "start", "added", "end" }));
    EXPECT_EQ (page->XgetUndoStepCount(), steps);   // nothing new was recorded
    page->XremoveChildAddedListener (&recorder);
}

TEST_F (XUndoTest, ModificationsKeepTheOldestCopyOfTheSameComponentInARow)
{
    auto* a = xadd ("A", 10);
    auto* b = xadd ("B", 20);
    const String before = xwriteToText (*page);

    page->XpushUndoBufferMultiObjectStart();
    page->XpushUndoBuffer (KorvelUndoActionModify, a);
    a->XsetComponentX (100);
    page->XpushUndoBuffer (KorvelUndoActionModify, a);   // coalesced with the entry below
    a->XsetComponentX (200);
    page->XpushUndoBuffer (KorvelUndoActionModify, b);
    b->XsetComponentX (300);
    page->XpushUndoBuffer (KorvelUndoActionModify, a);   // A, B, A: a third entry
    a->XsetComponentX (400);
    page->XstopUndoBufferMultiObject();

    page->XperformUndoAction();
    EXPECT_EQ (a->XgetComponentX(), 10);
    EXPECT_EQ (b->XgetComponentX(), 20);
    EXPECT_EQ (xwriteToText (*page), before);
}

TEST_F (XUndoTest, PasteInOneGroupIsUndoneAtOnce)
{
    page->XpushUndoBufferMultiObjectStart();
    page->XpushUndoBufferMultiObjectStart();   // joins the open group: no second boundary
    xadd ("A");
    xadd ("B");
    page->XstopUndoBufferMultiObject();
    xadd ("C");   // the first stop closed the group
    EXPECT_EQ (page->XgetUndoStepCount(), 2);

    page->XperformUndoAction();
    page->XperformUndoAction();
    EXPECT_EQ (page->XgetNumberOfChild(), 0);
}

TEST_F (XUndoTest, UndoOnAnEmptyStackOnlyTellsTheListenersAndRenumbers)
{
    page->XdisableUndo();
    for (int order : { 4, 9 })
    {
        auto child = xmake<XTestLeaf> (C_leafID, page.get());
        child->XsetDisplayOrder (order);
        page->XaddChild (child.release());
    }
    page->XenableUndo();

    XUndoRecorder recorder;
    page->XaddChildAddedListener (&recorder);
    page->XperformUndoAction();
    EXPECT_EQ (recorder.events, StringArray ({ "start", "end" }));
    EXPECT_EQ (page->XgetNumberOfChild(), 2);
    EXPECT_EQ (page->XgetAllChildrenArray()[1]->XgetDisplayOrder(), 1);
    page->XremoveChildAddedListener (&recorder);
}

TEST_F (XUndoTest, NothingIsRecordedWhileUndoIsDisabled)
{
    auto* leaf = xadd ("A");
    page->XclearUndoBuffer();
    page->XdisableUndo();
    page->XdisableUndo();

    XLogCapture log;
    const int live = XTestLeaf::liveCount;
    xadd ("B");
    page->XremoveChild (leaf);
    EXPECT_EQ (XTestLeaf::liveCount, live);   // B made, A destroyed at once
    EXPECT_TRUE (page->XisUndoBufferEmpty());
    EXPECT_TRUE (log.XgetText().isEmpty());

    page->XenableUndo();   // one enable is enough
    xadd ("C");
    EXPECT_FALSE (page->XisUndoBufferEmpty());
}

TEST_F (XUndoTest, AChildDestroyedWithoutRecordingLeavesNoEntryBehind)
{
    auto* leaf = xadd ("A");   // recorded as an add
    page->XdisableUndo();
    page->XremoveChild (leaf);   // destroyed now
    page->XenableUndo();

    XLogCapture log;
    page->XperformUndoAction();   // must not touch the destroyed child
    EXPECT_EQ (page->XgetNumberOfChild(), 0);
}

TEST_F (XUndoTest, InvalidPushesAreLoggedAndRecordNothing)
{
    auto* leaf = xadd ("A");
    page->XclearUndoBuffer();

    XLogCapture log;
    page->XpushUndoBuffer (static_cast<KorvelUndoActionType> (5), leaf);
    page->XpushUndoBuffer (KorvelUndoActionAdd, nullptr);
    EXPECT_EQ (log.XcountErrorLines ("XUndoableContainer::XpushUndoBuffer: Invalid Type :5"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XUndoableContainer::XpushUndoBuffer: Trying to push in empty object. Ignored!"), 1);
    EXPECT_TRUE (page->XisUndoBufferEmpty());

    XLogCapture modifyLog;
    XCountedObject plain;
    page->XpushUndoBuffer (KorvelUndoActionModify, leaf);
    page->XpushUndoBuffer (KorvelUndoActionModify, &plain);
    EXPECT_EQ (modifyLog.XcountErrorLines ("XUndoableContainer::XpushUndoBuffer: Unhandled object type! Abort push!"), 1);
}

TEST_F (XUndoTest, ClearingDestroysOwnedObjectsButNeverLiveOnes)
{
    auto* kept = xadd ("Kept");
    auto* removed = xadd ("Removed");
    page->XpushUndoBuffer (KorvelUndoActionModify, kept);   // a copy
    page->XremoveChild (removed);
    const int liveWithStack = XTestLeaf::liveCount;

    page->XclearUndoBuffer();
    EXPECT_EQ (XTestLeaf::liveCount, liveWithStack - 2);   // the copy and the removed child
    EXPECT_EQ (page->XgetChildComponent (1), kept);
    EXPECT_EQ (kept->XgetComponentName(), String ("Kept"));
}

TEST_F (XUndoTest, EntriesThatCannotBeRestoredAreDestroyed)
{
    auto* leaf = xadd ("A");
    page->XpushUndoBufferStart();
    page->XpushUndoBuffer (KorvelUndoActionModify, leaf);   // a copy whose live object goes away
    page->XdisableUndo();
    page->XremoveChild (leaf);
    page->XenableUndo();

    auto* unknown = new XCountedObject();
    page->XpushUndoBuffer (KorvelUndoActionDelete, unknown);
    const int leaves = XTestLeaf::liveCount, others = XCountedObject::liveCount;

    XLogCapture log;
    page->XperformUndoAction();
    EXPECT_EQ (log.XcountErrorLines ("XUndoableContainer::XperformUndoAction: Cannot obtain object to undo. Object ID:1"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XUndoableContainer::XperformUndoAction: Undo Pop operation. Unknown object type :9999999"), 1);
    EXPECT_EQ (XTestLeaf::liveCount, leaves - 1);
    EXPECT_EQ (XCountedObject::liveCount, others - 1);
}

TEST_F (XUndoTest, TheStackKeepsABoundedNumberOfSteps)
{
    const int live = XTestLeaf::liveCount;
    for (int step = 0; step < XUndoableContainer::C_undoStepLimit + 20; ++step)
        page->XremoveChild (xadd ("A"));   // two steps each: the add and the remove

    EXPECT_EQ (page->XgetUndoStepCount(), XUndoableContainer::C_undoStepLimit);
    EXPECT_EQ (XTestLeaf::liveCount, live + XUndoableContainer::C_undoStepLimit / 2);   // removed children of kept steps

    for (int step = 0; step < XUndoableContainer::C_undoStepLimit; ++step)
        page->XperformUndoAction();
    EXPECT_EQ (page->XgetNumberOfChild(), 0);
    page->XclearUndoBuffer();
    EXPECT_EQ (XTestLeaf::liveCount, live);
}

TEST_F (XUndoTest, LinksAreTakenOutAndPutBackThroughTheirSourcePoint)
{
    XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids) -> XBaseObject*
    {
        return id == C_linkID ? new XFakeLink (0, 0) : xmakeTestObject (id, data, gui, names, ids);
    });

    XFakePoint point;
    const int links = XFakeLink::liveCount;

    // An added link is deleted by its point.
    auto* added = xmakeLink (1, 0, &point);
    point.links.add (added);
    page->XpushUndoBufferStart();
    page->XpushUndoBuffer (KorvelUndoActionAdd, added);
    page->XperformUndoAction();
    EXPECT_TRUE (point.links.isEmpty());
    EXPECT_EQ (XFakeLink::liveCount, links);

    // A removed link is re-connected by its point.
    auto* removed = xmakeLink (1, 1, &point);
    page->XpushUndoBufferStart();
    page->XpushUndoBuffer (KorvelUndoActionDelete, removed);
    page->XperformUndoAction();
    EXPECT_EQ (point.links, Array<XComponent*> ({ removed }));
    EXPECT_FALSE (removed->XisManagedByUndoSystem());

    // A link that the point refuses, or whose point is gone, is held by nobody and destroyed.
    point.refuse = true;
    page->XpushUndoBufferStart();
    page->XpushUndoBuffer (KorvelUndoActionDelete, xmakeLink (1, 2, &point));
    page->XpushUndoBuffer (KorvelUndoActionDelete, xmakeLink (1, 3, nullptr));

    XLogCapture log;
    page->XperformUndoAction();
    EXPECT_EQ (XFakeLink::liveCount, links + 1);   // only the re-connected one
    EXPECT_EQ (log.XcountErrorLines ("XUndoableContainer::XperformUndoAction: Error add link object. Abort undo"), 1);

    // Modifications of the same link in a row keep one copy.
    page->XpushUndoBufferStart();
    page->XpushUndoBuffer (KorvelUndoActionModify, removed);
    page->XpushUndoBuffer (KorvelUndoActionModify, removed);
    EXPECT_EQ (XFakeLink::liveCount, links + 2);
    page->XclearUndoBuffer();
    EXPECT_EQ (XFakeLink::liveCount, links + 1);
}
