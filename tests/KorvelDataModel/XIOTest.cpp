/*
 * Exercises the connection point base class through two small subclasses, one for points and one
 * for links, because the element text and the forced failures come from their writer overrides.
 * Attribute tests go round in a circle: set values, write them as text, parse that text into a
 * second point and write again, so reader and writer check each other. The link tests attach links
 * to a point's lists and look at what it accepts, renumbers, writes, copies or drops. Heap links
 * from xnewLink are handed to a point and not deleted by the tests, while links on the stack are
 * either removed again or end before their point.
 */
#include "XModelTestClasses.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"

using namespace XModelTest;

namespace
{
    // A link kind with an element name, whose writer can be made to fail.
    class XTestLink : public XLink
    {
    public:
        // The id comes back as DEF_ID in the expected texts, so changing it here changes those
        // strings too.
        XTestLink()    { XreMapObjectID (90000); }
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            // With failWrite set, the && stops before a byte is written and the caller sees false.
            // The base writer is called by its qualified name, since a plain virtual call would
            // land in this override again and never end.
            return ! failWrite && xwriteElement (s, "SA_LNK", [&] { return XLink::XupdateXML (s, a, b, c); });
        }
        bool failWrite = false;
    };

    // A point kind with an element name; the undo hooks are not exercised here.
    class XTestPoint : public XIO
    {
    public:
        // A point made without an argument is an output, written as IO="1". Tests that expect no
        // IO attribute must therefore set behaviour 0 themselves.
        explicit XTestPoint (int behaviour = KorvelIOBehaviorOutput)    { XreMapObjectID (80000); XsetBehavior (behaviour); }
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return xwriteElement (s, "SA_OUT", [&] { return XIO::XupdateXML (s, a, b, c); });
        }
        void XdeleteOutputLinkFromDataModel (XComponent*) override                   {}
        void XdeleteInputAndOutputLinkFromDataModel (XComponent*) override           {}
        XLink* XreConnectRemovedOutputLink (XComponent*) override                    { return nullptr; }
        XLink* XreConnectRemovedInputAndOutputLink (XComponent*) override            { return nullptr; }
    };

    // Fills the four keys through the attribute reader, so a link gets its ends the way a loaded
    // one does. Returns a bare heap pointer: the caller has to attach it to a point's output or
    // in-out source list, as nothing here deletes it.
    XTestLink* xnewLink (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex)
    {
        auto* link = new XTestLink();
        auto element = parseXML ("<L SRCID=\"" + String (sourceID) + "\" SRCIDX=\"" + String (sourceIndex) + "\" DSTID=\""
                                 + String (destID) + "\" DSTIDX=\"" + String (destIndex) + "\"/>");
        link->XloadXMLAttribute (element.get());
        return link;
    }
}

class XIOTest : public XModelFixture {};

TEST_F (XIOTest, AttributesAreWrittenOnlyWhenSetAndReadBack)
{
    struct Case { const char* name; std::function<void (XTestPoint&)> set; const char* written; };
    // Values at their default leave no attribute: behaviour 0, blank labels and unset groups are
    // absent from the text. The attributes have a fixed order, since the comparison is on the
    // whole string, and markup characters in labels are escaped.
    const Case cases[] = {
        { "defaults", [] (XTestPoint& p) { p.XsetBehavior (0); }, " DEF_ID=\"80000\"" },
        { "all", [] (XTestPoint& p)
          {
              p.XsetPointLabel ("Mic <1>");
              p.XsetPointBaseLabel ("In & 1");
              p.XsetGroupType (KorvelIOGroupCard);
              p.XsetGroupIndex (2);
              p.XgetIOIDPtr().XsetPointType (4);
              p.XsetPointIndex (7);
          },
          " DEF_ID=\"80000\" LBL=\"Mic &lt;1&gt;\" BLBL=\"In &amp; 1\" GT=\"3\" GI=\"2\" PT=\"4\" IO=\"1\" NU=\"7\"" },
        { "blank label", [] (XTestPoint& p) { p.XsetPointLabel ("   "); p.XsetBehavior (2); }, " DEF_ID=\"80000\" IO=\"2\"" },
    };

    for (const auto& c : cases)
    {
        XTestPoint point;
        c.set (point);
        const String written = xwriteAttributes (point);
        EXPECT_EQ (written, c.written) << c.name;

        // Starts as an input, not as the default output. A missing IO leaves the behaviour alone,
        // so an output would keep 1 and write IO="1" back, and the "defaults" case would no longer
        // match.
        XTestPoint read (KorvelIOBehaviorInput);
        // The written text begins with a space, which is why it can follow the element name
        // directly.
        auto element = parseXML ("<SA_OUT" + written + "/>");
        ASSERT_TRUE (read.XloadXMLAttribute (element.get())) << c.name;
        EXPECT_EQ (xwriteAttributes (read), written) << c.name;
    }
}

TEST_F (XIOTest, MissingOrKeepValuesLeaveTypeAndBehaviourAsTheyWere)
{
    struct Case { const char* attributes; int type; int behaviour; };
    // PT 21 and IO 99 are the "keep" values: they load successfully yet change nothing, just like
    // absent attributes. An explicit 0 is different and does overwrite, so PT="0" IO="0" turns 5
    // and 2 into 0 and 0.
    const Case cases[] = {
        { "", 5, 2 }, { " PT=\"21\" IO=\"99\"", 5, 2 }, { " PT=\"0\" IO=\"0\"", 0, 0 }, { " PT=\"20\" IO=\"1\"", 20, 1 },
    };
    for (const auto& c : cases)
    {
        XTestPoint point (KorvelIOBehaviorInOut);
        point.XgetIOIDPtr().XsetPointType (5);
        auto element = parseXML (String ("<SA_IN") + c.attributes + "/>");
        ASSERT_TRUE (point.XloadXMLAttribute (element.get()));
        EXPECT_EQ (point.XgetIOIDPtr().XgetPointType(), c.type) << c.attributes;
        EXPECT_EQ (point.XgetPointBehavior(), c.behaviour) << c.attributes;
    }
}

TEST_F (XIOTest, TypeBehaviourIndexAndGroupOutsideTheirRangesAreRefused)
{
    struct Case { const char* attributes; bool loads; };
    // The first row holds the highest accepted value of each attribute, and the other rows step
    // just outside. PT goes from 20 to 22 because 21 means "keep" and would load. GI is tried with
    // -2, so the table says nothing about -1.
    const Case cases[] = {
        { " PT=\"20\" IO=\"2\" NU=\"255\" GT=\"3\" GI=\"255\"", true },
        { " PT=\"22\"", false }, { " PT=\"-1\"", false }, { " IO=\"3\"", false }, { " IO=\"-1\"", false },
        { " NU=\"256\"", false }, { " NU=\"-1\"", false }, { " GT=\"4\"", false }, { " GT=\"-1\"", false },
        { " GI=\"256\"", false }, { " GI=\"-2\"", false },
    };
    for (const auto& c : cases)
    {
        XTestPoint point (KorvelIOBehaviorOutput);
        point.XgetIOIDPtr().XsetPointType (5);
        auto element = parseXML (String ("<SA_IN") + c.attributes + "/>");
        EXPECT_EQ (point.XloadXMLAttribute (element.get()), c.loads) << c.attributes;
        // A refused load must leave the earlier type and behaviour standing. Each refused row has
        // a single attribute, so this does not show what happens to good attributes read before a
        // bad one.
        if (! c.loads)
        {
            EXPECT_EQ (point.XgetIOIDPtr().XgetPointType(), 5) << c.attributes;
            EXPECT_EQ (point.XgetPointBehavior(), (int) KorvelIOBehaviorOutput) << c.attributes;
        }
    }
}

TEST_F (XIOTest, LabelFallsBackToTheBaseLabel)
{
    XTestPoint point;
    point.XsetPointBaseLabel ("Base");
    // The order matters: "User" is set before the empty text, so the last step proves that
    // clearing a label brings the base label back. A label of blanks counts as no label.
    for (const auto& [set, shown] : { std::pair<const char*, const char*> { " \t", "Base" }, { "User", "User" }, { "", "Base" } })
    {
        point.XsetPointLabel (set);
        EXPECT_EQ (point.XgetPointLabel(), shown) << set;
    }
}

// Runs the four add and remove pairs through the same steps by way of member pointers. The
// behaviour number indexes allowed: 0 is input, 1 output, 2 in-out.
TEST_F (XIOTest, EachLinkListAcceptsOnlyItsBehaviour)
{
    using Op = bool (XIO::*) (XLink*);
    struct Case { const char* name; Op add; Op remove; bool allowed[3]; };
    const Case cases[] = {
        { "output", &XIO::XaddOutputLink, &XIO::XremoveOutputLink, { false, true, false } },
        { "in-out source", &XIO::XaddInOutSourceLink, &XIO::XremoveInOutSourceLink, { false, false, true } },
        { "in-out destination", &XIO::XaddInOutDestLink, &XIO::XremoveInOutDestLink, { false, false, true } },
        { "input", &XIO::XaddInputLink, &XIO::XremoveInputLink, { true, false, true } },
    };

    for (const auto& c : cases)
    {
        for (int behaviour = 0; behaviour < 3; ++behaviour)
        {
            XTestPoint point (behaviour);
            // Both links live on the stack, so they must be off the point again by the end of the
            // round. The refused case never attaches them, and the accepted one removes whatever
            // it added.
            XTestLink first, second;
            const bool allowed = c.allowed[behaviour];
            SCOPED_TRACE (String (c.name) + " behaviour " + String (behaviour));

            EXPECT_EQ ((point.*c.add) (&first), allowed);
            EXPECT_EQ (point.XisConnected(), allowed);
            EXPECT_EQ ((point.*c.add) (&first), allowed);   // the same link again is accepted
            if (! allowed)
                continue;

            // A second link: the input keeps one, the lists take both.
            const bool isInput = c.add == &XIO::XaddInputLink;
            EXPECT_EQ ((point.*c.add) (&second), ! isInput);
            EXPECT_EQ ((point.*c.remove) (&first), true);
            EXPECT_EQ (point.XisConnected(), ! isInput);
            // The first link was added twice and removed once. That a second removal fails shows
            // the repeated add was accepted without storing the link again.
            EXPECT_FALSE ((point.*c.remove) (&first));
            if (! isInput)
            {
                EXPECT_TRUE ((point.*c.remove) (&second));
                EXPECT_FALSE (point.XisConnected());
            }
        }
    }
}

TEST_F (XIOTest, ANewIndexRenumbersEveryLinkAtThePoint)
{
    XTestPoint point (KorvelIOBehaviorInOut);
    XTestLink* sources[] = { xnewLink (1, 0, 2, 0), xnewLink (1, 0, 3, 0) };
    // These two stay attached when the test ends and are destroyed before the point, being
    // declared after it. That works only while the point neither deletes nor touches what its
    // destination list and its input hold; the source links are on the heap instead.
    XTestLink destination, input;
    for (auto* link : sources)
        ASSERT_TRUE (point.XaddInOutSourceLink (link));
    ASSERT_TRUE (point.XaddInOutDestLink (&destination));
    ASSERT_TRUE (point.XaddInputLink (&input));

    point.XsetPointIndex (5);
    for (auto* link : sources)
        EXPECT_EQ (link->XgetSourceIndex(), 5);
    EXPECT_EQ (destination.XgetDestIndex(), 5);
    EXPECT_EQ (input.XgetDestIndex(), 5);
    // Only the end that sits at this point is renumbered. The far end of a source link keeps its
    // 0.
    EXPECT_EQ (sources[0]->XgetDestIndex(), 0);
}

TEST_F (XIOTest, DuplicateOutputLinksKeepTheFirst)
{
    XTestPoint point;
    XTestLink* kept = xnewLink (1, 0, 2, 3);
    XTestLink* other = xnewLink (1, 0, 2, 4);
    // Two of the four links repeat the keys of the first, while the one with destination index 4
    // differs in one key and must survive.
    for (auto* link : { kept, xnewLink (1, 0, 2, 3), other, xnewLink (1, 0, 2, 3) })
        ASSERT_TRUE (point.XaddOutputLink (link));

    // False means that something was removed, and true, as in the second call, that there was
    // nothing to remove. The list is compared by pointer, so it is the first object that has to
    // stay and not merely an equal one.
    EXPECT_FALSE (point.XremoveDuplicateOutputLinks());
    EXPECT_EQ (point.XgetOutputLinks(), (Array<XLink*> { kept, other }));
    EXPECT_TRUE (point.XremoveDuplicateOutputLinks());
}

TEST_F (XIOTest, LinksAreWrittenAsChildrenAndAFailedLinkFailsThePoint)
{
    XTestPoint point;
    // The source id and index are 0 and so do not appear in the expected element; the destination
    // keys do.
    auto* link = xnewLink (0, 0, 4, 1);
    ASSERT_TRUE (point.XaddOutputLink (link));
    EXPECT_EQ (xwriteToText (point), "\n<SA_OUT DEF_ID=\"80000\" IO=\"1\">\n<SA_LNK DEF_ID=\"90000\" DSTID=\"4\" DSTIDX=\"1\">\n</SA_LNK>\n</SA_OUT>");

    // A wire that is not written is lost on the next load.
    link->failWrite = true;
    EXPECT_EQ (xwriteToText (point), "<write failed>");
}

TEST_F (XIOTest, OnlyADeepCloneCopiesTheLinks)
{
    XTestPoint point;
    point.XsetPointLabel ("L");
    point.XsetOptionCardSlotNumber (3);
    point.XsetLabelColor (0xff00ff00);
    ASSERT_TRUE (point.XaddOutputLink (xnewLink (1, 0, 2, 3)));

    for (const bool deep : { false, true })
    {
        XTestPoint copy;
        point.XobjectClone (&copy, deep);
        EXPECT_EQ (copy.XgetPointLabel(), "L");
        EXPECT_EQ (copy.XgetOptionCardSlotNumber(), 3);
        // The label colour is not carried over: the copy reports 0xFFFFFFFF although the point was
        // given 0xff00ff00. Label and card slot are copied in both kinds of clone.
        EXPECT_EQ (copy.XgetLabelColor(), 0xFFFFFFFFu);
        ASSERT_EQ (copy.XgetOutputLinks().size(), deep ? 1 : 0);
        if (deep)
        {
            // A deep clone makes new link objects with the same four keys, so the two points never
            // share a pointer.
            EXPECT_NE (copy.XgetOutputLinks()[0], point.XgetOutputLinks()[0]);
            EXPECT_TRUE (copy.XgetOutputLinks()[0]->XisSameLink (point.XgetOutputLinks()[0]));
        }
    }
}

TEST_F (XIOTest, WireTagsAreAnOutputPointsAffair)
{
    XTestPoint point;
    auto* tagged = xnewLink (1, 0, 2, 0);
    tagged->XsetWireTag (true, "Bus");
    // The untagged link goes in first, so the search has to pass over it to find "Bus", and the
    // renaming below must leave it without a tag.
    ASSERT_TRUE (point.XaddOutputLink (xnewLink (1, 0, 3, 0)));
    ASSERT_TRUE (point.XaddOutputLink (tagged));

    String name;
    EXPECT_TRUE (point.XhasLinkTag (name));
    EXPECT_EQ (name, "Bus");
    // A name equal to the present tag gives false, and the comparison minds upper and lower case:
    // "bus" is accepted beside "Bus".
    EXPECT_FALSE (point.XcheckLinkTagName ("Bus"));
    EXPECT_TRUE (point.XcheckLinkTagName ("bus"));
    EXPECT_TRUE (point.XapplyLinkTagName ("Main"));
    EXPECT_EQ (tagged->XgetWireTagName(), "Main");
    EXPECT_FALSE (point.XgetOutputLinks()[0]->XisWireTag());

    XTestPoint input (KorvelIOBehaviorInput);
    // A point that is an input answers false to all three calls, so false from XcheckLinkTagName
    // does not by itself mean that the name is in use.
    EXPECT_FALSE (input.XhasLinkTag (name));
    EXPECT_FALSE (input.XapplyLinkTagName ("x"));
    EXPECT_FALSE (input.XcheckLinkTagName ("x"));
}

TEST_F (XIOTest, ThePointsTextIsDrawnBesideItsPin)
{
    struct Case { int behaviour; const char* label; const char* base; bool failAfterOne; };
    for (const auto& c : { Case { KorvelIOBehaviorOutput, "Out", "B", false }, Case { KorvelIOBehaviorInput, "", "Base", false },
                           Case { KorvelIOBehaviorInput, "x", "", true } })
    {
        XTestPoint point (c.behaviour);
        point.XsetPointLabel (c.label);
        point.XsetPointBaseLabel (c.base);
        Point<int> origin (100, 50), extent (40, 6);
        unsigned int handle = 1;

        const File file = File::createTempFile ("dxf");
        bool drawn = false;
        {
            // The inner block closes the stream before the file is read back. An allowance of 1
            // makes the second write fail; 100000 is simply never reached.
            XFailingStream stream (file, c.failAfterOne ? 1 : 100000);
            drawn = point.XprintDXF (&stream, &origin, &extent, handle);
        }
        const String text = file.loadFileAsString();
        file.deleteFile();

        EXPECT_EQ (drawn, ! c.failAfterOne);
        if (c.failAfterOne)
            continue;
        const String shown = String (c.label).isEmpty() ? c.base : c.label;
        const bool output = c.behaviour == KorvelIOBehaviorOutput;
        // Output: box from 100 - 40 - 2, right-aligned at its end; others: from 100 + 15, left-aligned.
        EXPECT_TRUE (text.contains (output ? "\n10\n98\n" : "\n10\n115\n")) << text;
        // In DXF, code 10 carries x, code 20 y, and 71 the attachment: 6 is middle right and 4
        // middle left. For the output, the box starts at 58 and is 40 wide, so its right end is
        // 98.
        EXPECT_TRUE (text.contains ("\n20\n46\n")) << text;
        EXPECT_TRUE (text.contains (output ? "\n71\n6\n" : "\n71\n4\n")) << text;
        // Characters are written as four-digit Unicode escapes: the "O" of "Out" becomes \U+004F
        // and the "B" of "Base" \U+0042.
        EXPECT_TRUE (text.contains ("\\U+" + String::toHexString ((int) shown[0]).paddedLeft ('0', 4).toUpperCase())) << text;
        // One text takes one handle, so the caller's counter moves from 1 to 2.
        EXPECT_EQ (handle, 2u);
    }
}
