/*
 * Checks the channel points of a Dante routing view and the routing links between them: their
 * start state, their notices to views and listeners, and their reading and writing as XML. A test
 * makes a point or a link through the factory, changes it or feeds it an element, and looks at its
 * fields, its link lists, the captured log and the text it writes. A test maker hooked into the
 * factory records each ID the factory's own table cannot make, which shows whether an object was
 * asked for. A point owns the links it has read, and reading fails if an element contradicts the
 * point or a link cannot be taken.
 */
#include "XModelTestClasses.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailIO.h"
#include "KorvelDataModel/KorvelSystem/XSystemDanteConnectionDetailLink.h"
#include "KorvelID/XLogCapture.h"

using namespace XModelTest;

// Named, not file-local: the unity batches put these beside other tests' helpers.
namespace XDanteRoutingTest
{
    constexpr KorvelObjectID C_channelPointID = 280013;
    constexpr KorvelObjectID C_routingLinkID = 290013;
    constexpr KorvelObjectID C_refusingChannelPointID = 6100700;   // a channel point that refuses every link

    // Expected in the log when a link was made but the point did not take it.
    const String C_addingError ("XSystemDanteConnectionDetailIO::XloadXML: Error Adding Link.");

    // Output points add links through one method and in-out points through the other, so both have
    // to refuse for the two element kinds to fail alike.
    class XRefusingChannelPoint : public XSystemDanteConnectionDetailIO
    {
    public:
        bool XaddOutputLink (XLink*) override         { return false; }
        bool XaddInOutSourceLink (XLink*) override    { return false; }
    };

    // Every ID the factory's test maker is asked for: the IDs that no row of the table makes.
    std::vector<KorvelObjectID> requestedIDs;

    // Hooked into the factory by the fixture. It handles the refusing point itself and passes
    // everything else on to the general test maker.
    XBaseObject* xmakeRoutingTestObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        // Recorded before the ID is looked at, so that an ID for which nothing is made is seen
        // too.
        requestedIDs.push_back (id);
        if (id == C_refusingChannelPointID)
            return new XRefusingChannelPoint();
        return xmakeTestObject (id, data, gui, names, ids);
    }

    // What a point tells its listeners, one entry a call.
    class XRecordingIOListener : public XIOListener
    {
    public:
        void XIONewOutputSourceLinkCreatedHandler (XLink*, unsigned short, int, unsigned short, int) override    { calls.add ("created"); }
        void XIONewInputAndOutputSourceLinkCreatedHandler (XLink*, unsigned short, int, unsigned short, int) override { calls.add ("created"); }
        void XIOOutputSourceLinkDeletedHandler (XLink*) override            { calls.add ("deleted"); }
        void XIOInputAndOutputSourceLinkDeletedHandler (XLink*) override    { calls.add ("deleted"); }
        // The call is recorded before the listener leaves, so the call during which it leaves is
        // still in its list.
        void XIOClearDanteConnectionName() override
        {
            calls.add ("clear");
            xstopListening();
        }
        void XIOAddDanteConnectionName (const String& name) override
        {
            calls.add ("add " + name);
            xstopListening();
        }

        // If set, the listener removes itself from this point during its first name call, while
        // the point is still going through its listeners.
        XIO* leaveAfterFirstCall = nullptr;
        StringArray calls;

    private:
        // The pointer is cleared before the removal, so a later call finds null and does not
        // remove the listener a second time.
        void xstopListening()
        {
            if (leaveAfterFirstCall != nullptr)
                std::exchange (leaveAfterFirstCall, nullptr)->XremoveIOListener (this);
        }
    };
}

using namespace XDanteRoutingTest;

class XSystemDanteConnectionDetailTest : public XModelFixture
{
protected:
    void SetUp() override
    {
        // The list is shared by all tests of the process, so what an earlier test asked for has to
        // go first.
        requestedIDs.clear();
        XBaseObject::XsetTestObjectMaker (&xmakeRoutingTestObject);
    }

    static std::unique_ptr<XSystemDanteConnectionDetailIO> xmakePoint (int behaviour = KorvelIOBehaviorInput,
                                                                        KorvelObjectID id = C_channelPointID)
    {
        // The factory initialises the point, which sets its behaviour to input, so another
        // behaviour can only be set afterwards. The ID can be changed to get the refusing point;
        // null is returned if nothing of the right class was made.
        auto point = xmake<XSystemDanteConnectionDetailIO> (id);
        if (point != nullptr)
            point->XsetBehavior (behaviour);
        return point;
    }

    static std::unique_ptr<XSystemDanteConnectionDetailLink> xmakeLink()
    {
        return xmake<XSystemDanteConnectionDetailLink> (C_routingLinkID);
    }

    // The point's element read from a text; false when the text does not parse or the point refuses it.
    static bool xread (XSystemDanteConnectionDetailIO& point, const String& text)
    {
        // The parsed element is owned here and lives until the point has finished reading it.
        auto element = XModelTest::xparse (text);
        return element != nullptr && point.XloadXML (element.get());
    }

    // Change messages of a component that one step sends.
    template <typename Step>
    static int xchangesOf (XComponent& component, Step&& step)
    {
        // JUCE sends change messages later from the message loop and merges those still waiting,
        // so they are delivered by hand after the step. Several changes within one step would
        // therefore count as one. The counter is a local object and has to be removed before the
        // function returns.
        XChangeCounter counter;
        component.addChangeListener (&counter);
        step();
        component.dispatchPendingMessages();
        component.removeChangeListener (&counter);
        return counter.count;
    }
};

//==============================================================================
TEST_F (XSystemDanteConnectionDetailTest, FactoryMakesThePointAndTheLinkInitialised)
{
    auto point = xmakePoint();
    ASSERT_NE (point, nullptr);
    EXPECT_EQ (point->XgetObjectID(), C_channelPointID);
    EXPECT_EQ (point->XgetIOIDPtr().XgetPointType(), KorvelIOTypeDanteDetail);
    EXPECT_FALSE (point->XisEditable());
    EXPECT_EQ (point->XgetLinkObjectID(), C_routingLinkID);
    EXPECT_EQ (point->XgetIOConnectionState(), KorvelDanteConnectionIOStateIdle);
    EXPECT_FALSE (point->XisReadyHighlight());
    EXPECT_EQ (point->XgetPendingLinkIndicatorPosX(), -1);

    auto link = xmakeLink();
    ASSERT_NE (link, nullptr);
    EXPECT_EQ (link->XgetObjectID(), C_routingLinkID);
    EXPECT_FALSE (link->XisEditable());
    EXPECT_EQ (link->XgetLinkConnectionState(), KorvelDanteConnectionLinkStateConnected);
    EXPECT_TRUE (requestedIDs.empty());   // both rows of the table make them
}

TEST_F (XSystemDanteConnectionDetailTest, InitialisationRestoresEveryField)
{
    auto point = xmakePoint (KorvelIOBehaviorOutput);
    // Each field is first moved away from its start value, as a reset that did nothing could not
    // be noticed otherwise. The number only has to differ from the idle state.
    point->XsetIOConnectionState (static_cast<KorvelDanteConnectionIOState> (4));
    point->XsetConnectionReadyHighlight (true);
    point->XsetPendingLinkIndicator (120);
    point->XgetIOIDPtr().XsetPointType (KorvelIOTypeSystemAudio);
    point->XsetPointLabel ("Ch 1");
    // Initialising again works as a full reset, including fields of the base class: the output
    // point becomes an input once more and loses its label.
    point->XobjectInitialize();
    EXPECT_EQ (point->XgetIOConnectionState(), KorvelDanteConnectionIOStateIdle);
    EXPECT_FALSE (point->XisReadyHighlight());
    EXPECT_EQ (point->XgetPendingLinkIndicatorPosX(), -1);
    EXPECT_EQ (point->XgetIOIDPtr().XgetPointType(), KorvelIOTypeDanteDetail);
    EXPECT_EQ (point->XgetPointBehavior(), KorvelIOBehaviorInput);
    EXPECT_TRUE (point->XgetPointLabel().isEmpty());
    EXPECT_FALSE (point->XisEditable());

    auto link = xmakeLink();
    link->XsetLinkConnectionState (KorvelDanteConnectionLinkStateDisconnecting);
    // The start state of a link is connected, unlike that of a point, which is idle.
    link->XobjectInitialize();
    EXPECT_EQ (link->XgetLinkConnectionState(), KorvelDanteConnectionLinkStateConnected);
    EXPECT_FALSE (link->XisEditable());
}

TEST_F (XSystemDanteConnectionDetailTest, HighlightAndMarkersTellTheViewsWhatChanged)
{
    auto point = xmakePoint();
    auto link = xmakeLink();
    struct Step { const char* name; std::function<void()> run; int changes; };
    // The steps run in this order on the same point, and "again" relies on the step before it.
    // Setting the highlight to the value it has sends nothing, the marker sends a message even for
    // the same position, and the connection state sends none at all.
    const Step steps[] = {
        { "highlight on", [&] { point->XsetConnectionReadyHighlight (true); }, 1 },
        { "highlight on again", [&] { point->XsetConnectionReadyHighlight (true); }, 0 },
        { "highlight off", [&] { point->XsetConnectionReadyHighlight (false); }, 1 },
        { "highlight off again", [&] { point->XsetConnectionReadyHighlight (false); }, 0 },
        { "pending marker", [&] { point->XsetPendingLinkIndicator (37); }, 1 },
        { "the same marker", [&] { point->XsetPendingLinkIndicator (37); }, 1 },
        { "marker cleared", [&] { point->XclearPendingLinkIndicator(); }, 1 },
        { "connection state", [&] { point->XsetIOConnectionState (static_cast<KorvelDanteConnectionIOState> (2)); }, 0 },
    };
    for (const auto& step : steps)
        EXPECT_EQ (xchangesOf (*point, step.run), step.changes) << step.name;

    // What remains after the last step: clearing the marker gives -1, the value for no marker, and
    // the state was stored although no message was sent.
    EXPECT_FALSE (point->XisReadyHighlight());
    EXPECT_EQ (point->XgetPendingLinkIndicatorPosX(), -1);
    EXPECT_EQ (point->XgetIOConnectionState(), 2);

    // Disconnecting stands here twice on purpose: a link announces the state on each call, even if
    // it does not change.
    for (const auto state : { KorvelDanteConnectionLinkStateDisconnecting, KorvelDanteConnectionLinkStateDisconnecting,
                              KorvelDanteConnectionLinkStateConnected })
    {
        EXPECT_EQ (xchangesOf (*link, [&] { link->XsetLinkConnectionState (state); }), 1);
        EXPECT_EQ (link->XgetLinkConnectionState(), state);
    }
}

TEST_F (XSystemDanteConnectionDetailTest, ConnectionNamesReachEveryListener)
{
    auto point = xmakePoint();
    XRecordingIOListener staying, leaving;
    // The leaving listener is registered first, so its removal shifts the list while the staying
    // one still has its turn. Going through the list by a plain index could skip that one.
    leaving.leaveAfterFirstCall = point.get();
    point->XaddIOListener (&leaving);
    point->XaddIOListener (&staying);

    point->XaddConnectionName ("01@Stage-Rack");
    point->XaddConnectionName ("");
    point->XclearConnectionName();

    // An empty name is passed on like any other and arrives as "add " with nothing after it; it is
    // not turned into a clear.
    EXPECT_EQ (staying.calls, StringArray ({ "add 01@Stage-Rack", "add ", "clear" }));
    EXPECT_EQ (leaving.calls, StringArray ({ "add 01@Stage-Rack" }));   // it stopped listening during its call
    EXPECT_EQ (xchangesOf (*point, [&] { point->XaddConnectionName ("x"); }), 0);   // the point keeps no text
}

TEST_F (XSystemDanteConnectionDetailTest, CloningIsRefusedAndCopiesNothing)
{
    auto source = xmakePoint();
    // The source gets a label, a component ID, an index and a link, so that a copy of any of them
    // would show in the target's text.
    ASSERT_TRUE (xread (*source, "<DD_OUT DEF_ID=\"280013\" COMP_ID=\"4\" LBL=\"Mic 1\" IO=\"1\" NU=\"3\">"
                                 "<DD_LNK DEF_ID=\"290013\" SRCID=\"4\" SRCIDX=\"3\" DSTID=\"5\"/></DD_OUT>"));
    source->XsetConnectionReadyHighlight (true);
    auto target = xmakePoint();
    // The text before the attempt is the reference, so the test does not depend on what a new
    // point writes.
    const String targetBefore = xwriteToText (*target);

    auto sourceLink = xmakeLink();
    ASSERT_TRUE (sourceLink->XloadXML (XModelTest::xparse ("<DD_LNK DEF_ID=\"290013\" SRCID=\"4\" DSTID=\"5\" DSTIDX=\"2\" CABLE=\"A\"/>").get()));
    sourceLink->XsetLinkConnectionState (KorvelDanteConnectionLinkStateDisconnecting);
    auto targetLink = xmakeLink();
    const String targetLinkBefore = xwriteToText (*targetLink);

    XLogCapture log;
    // A shallow and a deep clone are both refused, each with one line from the point and one from
    // the link, which makes the counts of 2 below.
    for (const bool deep : { false, true })
    {
        source->XobjectClone (target.get(), deep);
        sourceLink->XobjectClone (targetLink.get(), deep);
    }

    EXPECT_EQ (log.XcountErrorLines ("XSystemDanteConnectionDetailIO::XobjectClone: Does NOT support object clone for Dante "
                                     "Connection Detail IO!"), 2);
    EXPECT_EQ (log.XcountErrorLines ("XSystemDanteConnectionDetailLink::XobjectClone: Does NOT support object clone for Dante "
                                     "Connection Detail Link!"), 2);
    EXPECT_EQ (xwriteToText (*target), targetBefore);
    // The highlight and the connection state do not appear in the written text, so they need
    // checks of their own beside the text comparison.
    EXPECT_FALSE (target->XisReadyHighlight());
    EXPECT_EQ (target->XgetComponentID(), 0);
    EXPECT_EQ (xwriteToText (*targetLink), targetLinkBefore);
    EXPECT_EQ (targetLink->XgetLinkConnectionState(), KorvelDanteConnectionLinkStateConnected);
}

//==============================================================================
TEST_F (XSystemDanteConnectionDetailTest, LinksAreReadIntoOutputAndInOutPointsOnly)
{
    struct Case { const char* name; const char* element; int outputLinks; int inOutLinks; };
    // An output keeps its links in one list and an in-out point in another. An input reads its
    // element without error but takes no links, as they belong to the point at the other end. In
    // the fourth case one of two links has no object ID, so one remains.
    const Case cases[] = {
        { "an output with two links", "<DD_OUT DEF_ID=\"280013\" IO=\"1\"><DD_LNK DEF_ID=\"290013\" DSTID=\"2\"/>"
                                      "<DD_LNK DEF_ID=\"290013\" DSTID=\"3\" DSTIDX=\"1\"/></DD_OUT>", 2, 0 },
        { "an input's links are written by their sources", "<DD_IN DEF_ID=\"280013\"><DD_LNK DEF_ID=\"290013\"/>"
                                                           "<DD_LNK DEF_ID=\"290013\"/></DD_IN>", 0, 0 },
        { "an in-out point", "<DD_INOUT DEF_ID=\"280013\" IO=\"2\"><DD_LNK DEF_ID=\"290013\" B=\"1\"/></DD_INOUT>", 0, 1 },
        { "a link without object ID is skipped", "<DD_OUT DEF_ID=\"280013\" IO=\"1\"><DD_LNK DSTID=\"2\"/>"
                                                 "<DD_LNK DEF_ID=\"290013\"/></DD_OUT>", 1, 0 },
        { "other elements are no links", "<DD_OUT DEF_ID=\"280013\" IO=\"1\"><SA_LNK DEF_ID=\"290004\"/>"
                                         "<COMPONENT DEF_ID=\"6100001\"/></DD_OUT>", 0, 0 },
    };

    for (const auto& c : cases)
    {
        auto point = xmakePoint();
        XLogCapture log;
        ASSERT_TRUE (xread (*point, c.element)) << c.name;
        // Skipping an element is normal here and must not leave a line in the log.
        EXPECT_TRUE (log.XgetText().isEmpty()) << c.name << ": " << log.XgetText();
        EXPECT_EQ (point->XgetOutputLinks().size(), c.outputLinks) << c.name;
        EXPECT_EQ (point->XgetInOutSourceLinks().size(), c.inOutLinks) << c.name;
        for (auto* list : { &point->XgetOutputLinks(), &point->XgetInOutSourceLinks() })
        {
            for (auto* link : *list)
            {
                EXPECT_NE (dynamic_cast<XSystemDanteConnectionDetailLink*> (link), nullptr) << c.name;
                // The parent has to be set while reading, since a link finds its point through it.
                EXPECT_EQ (link->XgetParent(), point.get()) << c.name;
            }
        }
        // The factory's test maker was not asked for anything: the links come from the table, and
        // SA_LNK and COMPONENT are not even tried.
        EXPECT_TRUE (requestedIDs.empty()) << c.name;
    }
}

TEST_F (XSystemDanteConnectionDetailTest, TheElementNameDirectionAndTypeMustAgreeWithThePoint)
{
    // A point of another IO type would not read back as itself (type 0 is not even written), and
    // a direction that its element name contradicts would be written under another name.
    struct Case { const char* element; const char* error; };
    // A missing IO attribute means behaviour 0, an input. That is right for DD_IN but contradicts
    // DD_OUT, which is why the fourth element fails without naming a direction.
    const Case cases[] = {
        { "<DD_OUT DEF_ID=\"280013\" PT=\"13\" IO=\"1\"/>", nullptr },
        { "<DD_IN DEF_ID=\"280013\"/>", nullptr },
        { "<DD_IN DEF_ID=\"280013\" IO=\"1\"><DD_LNK DEF_ID=\"290013\"/></DD_IN>",
          "XSystemIO::XloadXML: element DD_IN holds a port of behaviour 1" },
        { "<DD_OUT DEF_ID=\"280013\"/>", "XSystemIO::XloadXML: element DD_OUT holds a port of behaviour 0" },
        { "<DD_INOUT DEF_ID=\"280013\" IO=\"1\"/>", "XSystemIO::XloadXML: element DD_INOUT holds a port of behaviour 1" },
    };

    for (const auto& c : cases)
    {
        auto point = xmakePoint();
        XLogCapture log;
        EXPECT_EQ (xread (*point, c.element), c.error == nullptr) << c.element;
        if (c.error != nullptr)
            EXPECT_EQ (log.XcountErrorLines (c.error), 1) << c.element;
        // In the failing input case the link inside the element must not have been added either.
        EXPECT_TRUE (point->XgetOutputLinks().isEmpty()) << c.element;
    }

    // Another IO type costs only itself: the port is read with its own, and the line names the element.
    struct Foreign { const char* element; const char* line; };
    // PT holds the type. 0 and 2 are both replaced by the point's own 13, and the read goes on as
    // if the attribute had been right.
    const Foreign foreign[] = {
        { "<DD_IN DEF_ID=\"280013\" PT=\"0\"/>",
          "XSystemDanteConnectionDetailIO::XloadXMLAttribute: IO type 0 of element DD_IN is not the point's own (13), kept as its own" },
        { "<DD_OUT DEF_ID=\"280013\" PT=\"2\" IO=\"1\"/>",
          "XSystemDanteConnectionDetailIO::XloadXMLAttribute: IO type 2 of element DD_OUT is not the point's own (13), kept as its own" },
    };
    for (const auto& c : foreign)
    {
        auto point = xmakePoint();
        // The capture is opened down to warning level here, because the line is a warning and no
        // error; the check for error lines makes sure of that.
        XLogCapture log (XLogLevelWarning);
        EXPECT_TRUE (xread (*point, c.element)) << c.element;
        EXPECT_EQ (log.XcountLines (XLogLevelWarning, c.line), 1) << c.element << "\n" << log.XgetText();
        EXPECT_EQ (log.XcountErrorLines (c.line), 0) << c.element << "\n" << log.XgetText();
        EXPECT_EQ (point->XgetIOIDPtr().XgetPointType(), 13) << c.element;
    }
}

TEST_F (XSystemDanteConnectionDetailTest, PointsWriteTheirDirectionsElementAndReadBackEqual)
{
    struct Case { int behaviour; const char* element; const char* link; };
    // Values of 0 are left out, so an input has no IO attribute. Its link is empty, as the link is
    // written by its source. The link of an in-out point is marked with B="1", the only difference
    // from that of an output.
    const Case cases[] = {
        { KorvelIOBehaviorInput, "<DD_IN DEF_ID=\"280013\" NON_EDITABLE=\"TRUE\" LBL=\"Mic &amp; Line\" PT=\"13\" NU=\"2\">", "" },
        { KorvelIOBehaviorOutput, "<DD_OUT DEF_ID=\"280013\" NON_EDITABLE=\"TRUE\" LBL=\"Mic &amp; Line\" PT=\"13\" IO=\"1\" NU=\"2\">",
          "\n<DD_LNK DEF_ID=\"290013\" NON_EDITABLE=\"TRUE\" SRCID=\"7\" DSTID=\"9\" SRCIDX=\"2\" DSTIDX=\"5\">\n</DD_LNK>" },
        { KorvelIOBehaviorInOut, "<DD_INOUT DEF_ID=\"280013\" NON_EDITABLE=\"TRUE\" LBL=\"Mic &amp; Line\" PT=\"13\" IO=\"2\" NU=\"2\">",
          "\n<DD_LNK DEF_ID=\"290013\" NON_EDITABLE=\"TRUE\" B=\"1\" SRCID=\"7\" DSTID=\"9\" SRCIDX=\"2\" DSTIDX=\"5\">\n</DD_LNK>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto point = xmakePoint (c.behaviour);
        point->XsetPointIndex (2);
        point->XsetPointLabel ("Mic & Line");
        // Built from the start tag: "<DD_IN DEF_ID=..." is cut at the first space to "<DD_IN",
        // becomes "</DD_IN" and gets its closing bracket.
        const String endTag = String (c.element).upToFirstOccurrenceOf (" ", false, false).replace ("<", "</") + ">";
        EXPECT_EQ (xwriteToText (*point), "\n" + String (c.element) + endTag);

        // With a link read in, the link sits inside the point, on lines of its own.
        const String withLink = "\n" + String (c.element) + c.link + endTag;
        // Made as an input in each case, so the behaviour checked below must come from the element
        // and not from the helper.
        auto read = xmakePoint();
        ASSERT_TRUE (xread (*read, withLink));
        EXPECT_EQ (read->XgetPointBehavior(), c.behaviour);
        EXPECT_EQ (xwriteToText (*read), withLink);

        // Reads what the point itself wrote rather than the text made by hand, and a third point
        // has to give the same again.
        auto again = xmakePoint();
        ASSERT_TRUE (xread (*again, xwriteToText (*read)));
        EXPECT_EQ (xwriteToText (*again), withLink);
    }
}

TEST_F (XSystemDanteConnectionDetailTest, AWriteStopsAtTheFirstFailedStep)
{
    auto point = xmakePoint();
    ASSERT_TRUE (xread (*point, "<DD_OUT DEF_ID=\"280013\" IO=\"1\"><DD_LNK DEF_ID=\"290013\" DSTID=\"9\"/></DD_OUT>"));
    const File file = File::createTempFile ("point");
    // The first run has more than enough writes allowed and only counts how many a full write
    // takes. That number bounds the loop below, so the test follows the format if it grows.
    int writes = 0;
    {
        // The inner block closes the stream before the loop opens the same file again.
        XFailingStream stream (file, 1000);
        ASSERT_TRUE (point->XupdateXML (&stream, false, false, false));
        writes = stream.attempts;
    }

    // Start tag, attributes, the link's lines, the end tag: whichever write fails, nothing follows it.
    for (int allowed = 0; allowed < writes; ++allowed)
    {
        XFailingStream stream (file, allowed);
        EXPECT_FALSE (point->XupdateXML (&stream, false, false, false)) << allowed;
        // With n writes allowed, attempt n + 1 is the one that fails. A higher count would mean
        // that the point went on writing after the failure and left a broken element behind it.
        EXPECT_EQ (stream.attempts, allowed + 1) << allowed;
    }
    file.deleteFile();
}

TEST_F (XSystemDanteConnectionDetailTest, ALinkThatCannotBeAddedFailsTheReadAndIsLogged)
{
    for (const char* element : { "<DD_OUT DEF_ID=\"280013\" IO=\"1\"><DD_LNK DEF_ID=\"290013\"/></DD_OUT>",
                                 "<DD_INOUT DEF_ID=\"280013\" IO=\"2\"><DD_LNK DEF_ID=\"290013\"/></DD_INOUT>" })
    {
        // The point is made as an input, but the IO attribute turns it into an output or in-out
        // point, and only these try to add a link.
        auto point = xmakePoint (KorvelIOBehaviorInput, C_refusingChannelPointID);
        // Without this check a factory that returned an ordinary point would make the refusal
        // below a puzzle.
        ASSERT_NE (dynamic_cast<XRefusingChannelPoint*> (point.get()), nullptr);
        XLogCapture log;
        EXPECT_FALSE (xread (*point, element)) << element;
        EXPECT_EQ (log.XcountErrorLines (C_addingError), 1) << element;
        // A refused link must not stay in a list, whichever of the two adding methods turned it
        // down.
        EXPECT_TRUE (point->XgetOutputLinks().isEmpty());
        EXPECT_TRUE (point->XgetInOutSourceLinks().isEmpty());
    }
}

TEST_F (XSystemDanteConnectionDetailTest, ALinkOfAnotherClassIsAFailedCreationAndNeverMade)
{
    struct Case { const char* name; KorvelObjectID id; };
    // The IDs cover objects that exist but are of the wrong class as well as one that makes
    // nothing. They all have to end in the same refusal.
    const Case cases[] = {
        { "another cable kind", 290004 },
        { "the plain link", 90000 },
        { "a channel point", C_channelPointID },
        { "a component of no table row", C_leafID },
        { "an ID that makes nothing", 4711 },
    };

    for (const auto& c : cases)
    {
        for (const char* tag : { "DD_OUT", "DD_INOUT" })
        {
            // The first link is valid and the second is not, so the failure comes after one link
            // has already been taken.
            const String element = "<" + String (tag) + " DEF_ID=\"280013\" IO=\"" + (String (tag) == "DD_OUT" ? "1" : "2")
                                   + "\"><DD_LNK DEF_ID=\"290013\"/><DD_LNK DEF_ID=\"" + String (c.id) + "\"/></" + tag + ">";
            auto point = xmakePoint();
            // Cleared for each run, after the point was made, so that only requests from the read
            // itself are counted.
            requestedIDs.clear();
            XLogCapture log;
            EXPECT_FALSE (xread (*point, element)) << c.name << " in " << tag;
            // The refusal comes before the factory: it never makes the named object, nor logs it unknown.
            EXPECT_TRUE (requestedIDs.empty()) << c.name;
            EXPECT_FALSE (log.XgetText().contains ("XcreateObject")) << c.name;
            // For an ID with a row in the table, such as the channel point, the test maker would
            // not be asked in any case. This line is what proves that the link was refused for its
            // ID.
            EXPECT_EQ (log.XcountErrorLines ("XSystemDanteConnectionDetailIO::XloadXML: link object ID " + String (c.id)
                                             + " is not a routing link"), 1) << c.name;
            // The routing link before it was read and stays with the point, which owns it.
            EXPECT_EQ (point->XgetOutputLinks().size() + point->XgetInOutSourceLinks().size(), 1) << c.name;
        }
    }
}
