/*
 * Tests a wire's own data: its route, its four connection keys, its tag, and the text it writes as
 * XML attributes and as DXF. Links come from the object factory, and most tests run a table of
 * cases over them. What one test writes is read into a second link and written again, so that a
 * value lost on either side shows up as a difference. The drawing test also changes the origin
 * kept in the shared DXF writer and sets it back to zero at its end.
 */
#include "XConnectivityTestKinds.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"

using namespace XModelTest;

namespace
{
    constexpr KorvelObjectID C_linkObjectID = 90000;

    // Gives null when the factory has no link for the id, so the tests assert on the result before
    // using it.
    std::unique_ptr<XLink> xmakeLink()
    {
        return std::unique_ptr<XLink> (dynamic_cast<XLink*> (XBaseObject::XcreateObject (C_linkObjectID, nullptr, nullptr)));
    }

    // Reads a link from the attribute text of an element named LNK.
    std::unique_ptr<XLink> xreadLink (const String& attributes)
    {
        // The attribute text is joined straight onto the element name and has to begin with a
        // space unless it is empty.
        auto element = parseXML ("<LNK" + attributes + "/>");
        auto link = xmakeLink();
        if (element == nullptr || link == nullptr || ! link->XloadXMLAttribute (element.get()))
            return nullptr;
        return link;
    }
}

class XLinkTest : public XModelFixture {};

TEST_F (XLinkTest, TypeAndNumberOfPointsSetEachOther)
{
    struct Case { int type; int pointsFromType; int count; int typeFromCount; };
    // Types 2, 3 and 4 stand for 2, 4 and 6 bend points, and other types give 0. Backwards, 0
    // points gives type 1 and a count without a type of its own gives 0. The setters are thus not
    // exact inverses: type 0 sets 0 points, but 0 points sets type 1. Odd values such as -1 or 8
    // are stored as they are.
    const Case cases[] = {
        { 0, 0, 0, 1 }, { 1, 0, 2, 2 }, { 2, 2, 4, 3 }, { 3, 4, 6, 4 }, { 4, 6, 3, 0 }, { 5, 0, 8, 0 }, { -1, 0, -2, 0 },
    };

    auto link = xmakeLink();
    ASSERT_NE (link, nullptr);
    for (const auto& c : cases)
    {
        // A count of 5 that no type produces makes it visible that XsetLinkType really overwrites
        // the number, even with 0.
        link->XsetNumberOfPoints (5);
        link->XsetLinkType (c.type);
        EXPECT_EQ (link->XgetLinkType(), c.type) << c.type;
        EXPECT_EQ (link->XgetNumberOfPoints(), c.pointsFromType) << c.type;

        link->XsetNumberOfPoints (c.count);
        EXPECT_EQ (link->XgetNumberOfPoints(), c.count) << c.count;
        EXPECT_EQ (link->XgetLinkType(), c.typeFromCount) << c.count;
    }
}

TEST_F (XLinkTest, AttributesAreWrittenExactlyAndReadBackEqual)
{
    struct Case { const char* name; std::function<void (XLink&)> set; const char* written; };
    // Zero values are left out one coordinate at a time: bend 1 at (0, 310) writes P1Y but no P1X.
    // Bend 5 is written although type 2 uses only two bends, so unused ones are not lost. The
    // number of points has no attribute and comes back through T.
    const Case cases[] = {
        { "defaults", [] (XLink&) {}, " DEF_ID=\"90000\"" },
        { "typical",
          [] (XLink& l)
          {
              l.XsetLinkBehavior (KorvelLinkBehaviorInOut);
              l.XsetStartPoint (130, 430);
              l.XsetEndPoint (300, -310);
              l.XsetLinkType (2);
              l.XsetPoints (0, 170, 430);
              l.XsetPoints (1, 0, 310);
              l.XsetPoints (5, -4, 0);
              l.XsetSourceIndex (1);
              l.XsetDestIndex (3);
          },
          " DEF_ID=\"90000\" B=\"1\" SRCIDX=\"1\" DSTIDX=\"3\" SX=\"130\" SY=\"430\" EX=\"300\" EY=\"-310\" T=\"2\""
          " P0X=\"170\" P0Y=\"430\" P1Y=\"310\" P5X=\"-4\"" },
        { "six points", [] (XLink& l) { l.XsetNumberOfPoints (6); }, " DEF_ID=\"90000\" T=\"4\"" },
        { "escaped tag", [] (XLink& l) { l.XsetWireTag (true, "a<\"&>b"); },
          " DEF_ID=\"90000\" TAG=\"TRUE\" TAG_N=\"a&lt;&quot;&amp;&gt;b\"" },
    };

    for (const auto& c : cases)
    {
        auto link = xmakeLink();
        ASSERT_NE (link, nullptr);
        c.set (*link);
        const String written = xwriteAttributes (*link);
        EXPECT_EQ (written, c.written) << c.name;

        auto read = xreadLink (written);
        ASSERT_NE (read, nullptr) << c.name;
        EXPECT_EQ (xwriteAttributes (*read), written) << c.name;
        EXPECT_EQ (read->XgetNumberOfPoints(), link->XgetNumberOfPoints()) << c.name;
        EXPECT_EQ (read->XgetWireTagName(), link->XgetWireTagName()) << c.name;
        for (int i = 0; i < XLink::C_maxBendPoints; ++i)
            EXPECT_EQ (read->XgetPointsX()[i], link->XgetPointsX()[i]) << c.name << " " << i;
    }
}

TEST_F (XLinkTest, ReaderAppliesDefaultsAndRules)
{
    struct Case { const char* attributes; int type; int points; bool positioned; bool tag; int sourceID; int destID; };
    // A bend coordinate makes a link positioned, even one beyond those in use, as P3Y with type 2;
    // SX does not. The tag flag wants "TRUE" in capitals.
    const Case cases[] = {
        { "", 0, 0, false, false, 0, 0 },
        { " T=\"3\" P0X=\"5\" P0Y=\"7\"", 3, 4, true, false, 0, 0 },
        { " T=\"2\" P3Y=\"-1\"", 2, 2, true, false, 0, 0 },
        { " T=\"9\" SX=\"4\"", 9, 0, false, false, 0, 0 },
        { " TAG=\"true\" TAG_N=\"x\"", 0, 0, false, false, 0, 0 },
        { " TAG=\"TRUE\"", 0, 0, false, true, 0, 0 },
        { " SRCID=\"11\" DSTID=\"65535\"", 0, 0, false, false, 11, 65535 },
        // Out of range: wrapping would join the wire to an unrelated component.
        { " SRCID=\"65547\" DSTID=\"-1\"", 0, 0, false, false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        auto link = xreadLink (c.attributes);
        ASSERT_NE (link, nullptr) << c.attributes;
        EXPECT_EQ (link->XgetLinkType(), c.type) << c.attributes;
        EXPECT_EQ (link->XgetNumberOfPoints(), c.points) << c.attributes;
        EXPECT_EQ (link->XisLinkPositioned(), c.positioned) << c.attributes;
        EXPECT_EQ (link->XisWireTag(), c.tag) << c.attributes;
        EXPECT_EQ (link->XgetSourceCompID(), c.sourceID) << c.attributes;
        EXPECT_EQ (link->XgetDestCompID(), c.destID) << c.attributes;
    }
}

TEST_F (XLinkTest, WriterStopsAtTheFirstRefusedWrite)
{
    auto link = xmakeLink();
    ASSERT_NE (link, nullptr);
    link->XsetStartPoint (1, 2);
    link->XsetPoints (4, 3, 3);
    link->XsetWireTag (true, "n");

    const File file = File::createTempFile ("link");
    // The first pass has room for everything and only counts the writes. The loop then refuses
    // each of them in turn.
    int attempts = 0;
    {
        XFailingStream stream (file, 100000);
        ASSERT_TRUE (link->XupdateXMLAttribute (&stream, false, false));
        attempts = stream.attempts;
    }
    for (int allowed = 0; allowed < attempts; ++allowed)
    {
        XFailingStream stream (file, allowed);
        EXPECT_FALSE (link->XupdateXMLAttribute (&stream, false, false)) << allowed;
        // One attempt more than allowed is the refused write itself, so a higher number would mean
        // that the writer went on after the failure. With 0 allowed, exactly one attempt is made.
        EXPECT_EQ (stream.attempts, allowed + 1) << allowed;
    }
    file.deleteFile();
}

TEST_F (XLinkTest, RouteCopiesMoveOnlyTheBendPointsInUse)
{
    auto source = xmakeLink();
    // The target is used again for every case. After the first case has shifted bends 0 and 1, the
    // second, with no bends in use, must bring them back to the source's values.
    auto target = xmakeLink();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    source->XsetStartPoint (1, 2);
    source->XsetEndPoint (3, 4);
    for (int i = 0; i < XLink::C_maxBendPoints; ++i)
        source->XsetPoints (i, 10 * i, 100 * i);
    source->XsetPoints (6, 99, 99);   // no seventh bend point: ignored
    source->XsetLinkPositioned (true);

    struct Case { int count; int dx; int dy; };
    // The count 9 is above the six stored bends: it is copied as it is, and the six are all
    // shifted without going past the arrays.
    for (const auto& c : { Case { 2, 5, -7 }, Case { 0, 1, 1 }, Case { 6, -3, 2 }, Case { 9, 1, 2 } })
    {
        source->XsetNumberOfPoints (c.count);
        source->XcopyLinkPositionWithOffset (target.get(), c.dx, c.dy);

        EXPECT_EQ (target->XgetLinkStartX(), 1 + c.dx);
        EXPECT_EQ (target->XgetLinkStartY(), 2 + c.dy);
        EXPECT_EQ (target->XgetLinkEndX(), 3 + c.dx);
        EXPECT_EQ (target->XgetLinkEndY(), 4 + c.dy);
        EXPECT_EQ (target->XgetNumberOfPoints(), c.count);
        EXPECT_EQ (target->XgetLinkType(), source->XgetLinkType());
        EXPECT_TRUE (target->XisLinkPositioned());
        for (int i = 0; i < XLink::C_maxBendPoints; ++i)
        {
            // With 2 bends and offset (5, -7), bend 1 goes from (10, 100) to (15, 93), while bend
            // 2 is copied unshifted as (20, 200).
            const bool moved = i < c.count;
            EXPECT_EQ (target->XgetPointsX()[i], 10 * i + (moved ? c.dx : 0)) << c.count << " " << i;
            EXPECT_EQ (target->XgetPointsY()[i], 100 * i + (moved ? c.dy : 0)) << c.count << " " << i;
        }
    }

    source->XcopyLinkPositionWithOffset (nullptr, 1, 1);   // nothing to copy into
}

TEST_F (XLinkTest, CloneCopiesEveryFieldAndSameLinkComparesTheFourKeys)
{
    auto link = xmakeLink();
    ASSERT_NE (link, nullptr);
    auto element = parseXML ("<LNK B=\"1\" SRCID=\"11\" DSTID=\"335\" SRCIDX=\"1\" DSTIDX=\"2\" SX=\"3\" EY=\"4\" T=\"3\""
                             " P2X=\"8\" TAG=\"TRUE\" TAG_N=\"w\"/>");
    ASSERT_TRUE (link->XloadXMLAttribute (element.get()));

    auto copy = xmakeLink();
    link->XobjectClone (copy.get(), false);
    EXPECT_EQ (xwriteAttributes (*copy), xwriteAttributes (*link));
    // Checked apart from the text, because the positioned flag has no attribute of its own; here
    // P2X set it during loading.
    EXPECT_TRUE (copy->XisLinkPositioned());
    EXPECT_TRUE (link->XisSameLink (copy.get()));

    struct Case { unsigned short sourceID; int sourceIndex; unsigned short destID; int destIndex; bool same; };
    // After the matching row, each row changes a single key, so leaving any one of the four out of
    // the comparison would be noticed.
    for (const auto& c : { Case { 11, 1, 335, 2, true }, Case { 12, 1, 335, 2, false }, Case { 11, 0, 335, 2, false },
                           Case { 11, 1, 336, 2, false }, Case { 11, 1, 335, 3, false } })
        EXPECT_EQ (link->XisSameLink (c.sourceID, c.sourceIndex, c.destID, c.destIndex), c.same);
    EXPECT_FALSE (link->XisSameLink (nullptr));

    copy->XobjectInitialize();
    // Initializing returns every written field to its default but keeps the object id, so the link
    // can still be written.
    EXPECT_EQ (xwriteAttributes (*copy), " DEF_ID=\"90000\"");
}

TEST_F (XLinkTest, AWireIsDrawnAsOnePolylineThroughTheBendPointsInUse)
{
    auto link = xmakeLink();
    ASSERT_NE (link, nullptr);
    link->XsetStartPoint (10, 20);
    link->XsetEndPoint (70, 80);
    for (int k = 0; k < XLink::C_maxBendPoints; ++k)
        link->XsetPoints (k, 30 + k, 40 + k);

    // Placed by the origin of the container being drawn: x to the right, y downwards.
    auto& writer = *XDxfDocWriter::XgetInstance();
    writer.containerOriginX = 100;
    writer.containerOriginY = 500;

    // The handle 7 stands after code 5. It is used once for the whole line, which is why the
    // counter ends at 8 however many bends there are.
    const String head = "\n0\nLWPOLYLINE\n5\n7\n100\nAcDbEntity\n100\nAcDbPolyline";
    // The start (10, 20) becomes 100 + 10 = 110 and 500 - 20 = 480; the end (70, 80) becomes 170
    // and 420. Code 90 gives the number of vertices, the bends in use plus these two ends.
    const String start = "\n10\n110\n20\n480", end = "\n10\n170\n20\n420";
    struct Case { int bends; String text; };
    const Case cases[] = {
        { 0, head + "\n90\n2" + start + end },
        { 2, head + "\n90\n4" + start + "\n10\n130\n20\n460\n10\n131\n20\n459" + end },
        { 6, head + "\n90\n8" + start + "\n10\n130\n20\n460\n10\n131\n20\n459\n10\n132\n20\n458\n10\n133\n20\n457"
                 "\n10\n134\n20\n456\n10\n135\n20\n455" + end },
    };
    for (const auto& c : cases)
    {
        link->XsetNumberOfPoints (c.bends);
        unsigned int handle = 7;
        const auto drawing = xdraw (*link, { 0, 0 }, { 0, 0 }, handle);
        EXPECT_TRUE (drawing.drawn);
        EXPECT_EQ (drawing.text, c.text) << c.bends;
        EXPECT_EQ (handle, 8u);
    }

    unsigned int handle = 1;
    // The wire still has its six bends from the last case, and a drawing that is cut off must be
    // reported as not drawn.
    EXPECT_FALSE (xdraw (*link, { 0, 0 }, { 0, 0 }, handle, 12).drawn);
    // The writer is one object for the whole program, so an origin left behind would shift what
    // later tests draw.
    writer.containerOriginX = writer.containerOriginY = 0;
}
