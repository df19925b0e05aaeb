/*
 * Exercises XGUILinkRoute without a view or a document: the tests build routes from literal end
 * points and bends, apply an operation and compare type, bends and selection flags. Where routing
 * has to search for free lanes, XScriptedLanes supplies the answers and logs the searches, so
 * their order and starting values are checked along with the resulting shape. Type 0 stands for
 * never routed, 1 for straight, and 2, 3 and 4 for two, four and six bends. Bends alternate: bends
 * 0 and 1 share an x, 1 and 2 share a y, and so on, with bend 0 level with the start and the last
 * bend level with the end. Expected bend lists have to keep that pattern.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILinkRoute.h"
#include <gtest/gtest.h>
#include <set>
#include <vector>

/*  The geometry of link routes on plain coordinates: shape choice against scripted lanes, splits,
    joins, bend drags, hit tests, rubber bands and the lane answers. */
namespace
{
    // Lanes on the 10-pixel grid: a search steps 10 from its start past every lane listed as used
    // on that side, and writes down how it was asked.
    class XScriptedLanes : public XGUILinkLanes
    {
    public:
        // Lanes the scripted searches step over. The searches move by 10 from the value they are
        // given, so an entry has an effect only if it lies on the same 10-pixel raster as that
        // value.
        std::set<int> sourceOutputVerticalUsed, sourceInputVerticalUsed, sourceHorizontalUsed;
        // These two sets never influence a search. They only answer the "used" questions, so a
        // lane the source side calls free can still be refused by the destination side.
        std::set<int> destInputVerticalUsed, destInputHorizontalUsed;
        std::vector<String> asked;
        // Fixed answers: the first two for a horizontal search that starts from a negative value,
        // the other two for the left and right destination searches whatever they start from.
        int sourceAbove = 20, sourceBelow = 200, destLeft = 250, destRight = 260;

        int XsourceNextOutputVertical (int from) override
        {
            // Logs the value the search starts from, not the lane it returns: "outV 120" in an
            // expected list goes with lane 130.
            asked.push_back ("outV " + String (from));
            return xstep (from + 10, 10, sourceOutputVerticalUsed);
        }
        int XsourceNextOutputVerticalRight (int from) override
        {
            asked.push_back ("outVR " + String (from));
            // Shares its set and its stepping with XsourceNextOutputVertical. Only the log label
            // differs, which lets a test tell which of the two the route asked.
            return xstep (from + 10, 10, sourceOutputVerticalUsed);
        }
        int XsourceNextOutputHorizontalAbove (int from) override
        {
            asked.push_back ("above " + String (from));
            // A negative start means no lane has been tried yet and gets the fixed answer. A later
            // search passes the lane it was refused and moves up from there, since smaller y is
            // higher.
            return from < 0 ? sourceAbove : xstep (from - 10, -10, sourceHorizontalUsed);
        }
        int XsourceNextOutputHorizontalBelow (int from) override
        {
            asked.push_back ("below " + String (from));
            return from < 0 ? sourceBelow : xstep (from + 10, 10, sourceHorizontalUsed);
        }
        int XsourceNextInputVertical (int from) override
        {
            asked.push_back ("inV " + String (from));
            return xstep (from - 10, -10, sourceInputVerticalUsed);
        }
        // The "used" questions are not logged, so the expected lists hold searches only and do not
        // depend on how often a lane is checked.
        bool XsourceInputVerticalUsed (int at) override     { return sourceInputVerticalUsed.count (at) > 0; }

        int XdestNextInputVertical (int from) override
        {
            asked.push_back ("destInV " + String (from));
            return xstep (from - 10, -10, destInputVerticalUsed);
        }
        int XdestNextInputVerticalLeft (int from) override
        {
            asked.push_back ("destInVL " + String (from));
            return destLeft;
        }
        int XdestNextInputVerticalRight (int from) override
        {
            asked.push_back ("destInVR " + String (from));
            return destRight;
        }
        bool XdestInputVerticalUsed (int at) override       { return destInputVerticalUsed.count (at) > 0; }
        bool XdestInputHorizontalUsed (int at) override     { return destInputHorizontalUsed.count (at) > 0; }

    private:
        static int xstep (int at, int step, const std::set<int>& used)
        {
            // The loop ends because the set is finite and the step is never 0. With { 130, 140 }
            // used and a step of 10, a start at 130 returns 150.
            while (used.count (at) > 0)
                at += step;
            return at;
        }
    };

    // Builds a route whose type follows from the number of bends, so a table row cannot state a
    // type that contradicts its bends. Pass 0, 2, 4 or 6 bends, the counts that the route types
    // have.
    XGUILinkRoute xroute (int sx, int sy, int ex, int ey, std::vector<Point<int>> bends = {})
    {
        XGUILinkRoute route;
        route.startX = sx;
        route.startY = sy;
        route.endX = ex;
        route.endY = ey;
        route.XsetType (XGUILinkRoute::XtypeOfBends ((int) bends.size()));
        for (size_t i = 0; i < bends.size(); ++i)
        {
            route.x[i] = bends[i].x;
            route.y[i] = bends[i].y;
        }
        return route;
    }

    // Reads only the first count entries, so coordinates left in the arrays behind the last bend
    // do not take part in a comparison.
    std::vector<Point<int>> xbendsOf (const XGUILinkRoute& route)
    {
        std::vector<Point<int>> bends;
        for (int i = 0; i < route.count; ++i)
            bends.push_back ({ route.x[i], route.y[i] });
        return bends;
    }

    // Looks at every slot up to C_maxBends and not just up to count, so a selection flag left
    // behind on a bend that no longer exists makes the comparison fail.
    std::vector<int> xselectedOf (const XGUILinkRoute& route)
    {
        std::vector<int> chosen;
        for (int i = 0; i < XGUILinkRoute::C_maxBends; ++i)
            if (route.selected[i])
                chosen.push_back (i);
        return chosen;
    }
}

TEST (XGUILinkRouteTest, ShapesFollowWhereTheDestinationLies)
{
    struct Case
    {
        const char* what;
        bool inOut;
        XGUILinkRoute route;
        int type;
        std::vector<Point<int>> bends;
        std::vector<String> asked;
    };

    // The expected lanes follow from the scripted answers. For the route from (300, 100) to (100,
    // 60), the search starts at 300 + 20 = 320 and yields 330, the lane above is 20 and the
    // destination lane is 250. That gives (330, 100), (330, 20), (250, 20), (250, 60). The last
    // column also fixes the order of the searches: source vertical, horizontal, destination
    // vertical.
    const std::vector<Case> cases {
        { "level, destination right: straight", false, xroute (100, 50, 300, 50), 1, {}, {} },
        { "destination 40 down: two bends in the first lane 20 right of the start", false, xroute (100, 50, 300, 90), 2,
          { { 130, 50 }, { 130, 90 } }, { "outV 120" } },
        { "destination up: the same lane", false, xroute (100, 90, 300, 50), 2, { { 130, 90 }, { 130, 50 } }, { "outV 120" } },
        { "destination left and higher: around above the source", false, xroute (300, 100, 100, 60), 3,
          { { 330, 100 }, { 330, 20 }, { 250, 20 }, { 250, 60 } }, { "outVR 320", "above -1", "destInVL -1" } },
        { "destination left and lower: around below", false, xroute (300, 100, 100, 150), 3,
          { { 330, 100 }, { 330, 200 }, { 250, 200 }, { 250, 150 } }, { "outVR 320", "below -1", "destInVL -1" } },
        { "destination left and level: below", false, xroute (300, 100, 100, 100), 3,
          { { 330, 100 }, { 330, 200 }, { 250, 200 }, { 250, 100 } }, { "outVR 320", "below -1", "destInVL -1" } },
        { "in-out, destination right: a lane 20 left of the start", true, xroute (100, 50, 300, 90), 2,
          { { 70, 50 }, { 70, 90 } }, { "inV 80" } },
        { "in-out, destination left: the destination's lane", true, xroute (300, 50, 100, 90), 2,
          { { 270, 50 }, { 270, 90 } }, { "destInV 280" } },
    };

    for (const auto& c : cases)
    {
        XScriptedLanes lanes;
        // An empty memory for each case: a remembered two-bend route could be restored by
        // XchooseShape in place of the searched one.
        XGUILinkRoute saved;
        XGUILinkRoute route = c.route;
        route.XchooseShape (c.inOut, lanes, saved);
        // The expected bends are all multiples of 10, so snapping has to leave them where the lane
        // search put them.
        route.XsnapBendsToGrid();
        EXPECT_EQ (route.type, c.type) << c.what;
        EXPECT_EQ (xbendsOf (route), c.bends) << c.what;
        EXPECT_EQ (lanes.asked, c.asked) << c.what;
    }
}

TEST (XGUILinkRouteTest, ABendLaneThatTheOtherEndUsesIsSkippedAndTheSearchGivesUpAfterThirtyTwoMore)
{
    XScriptedLanes lanes;
    // The source side offers 130 first, and the destination side uses it. The refused lane becomes
    // the start of the next search, so the log reads 120, 130, 140 and lane 150 is the first that
    // both sides accept.
    lanes.destInputVerticalUsed = { 130, 140 };
    XGUILinkRoute saved;
    auto route = xroute (100, 50, 300, 90);
    route.XchooseShape (false, lanes, saved);
    EXPECT_EQ (xbendsOf (route), (std::vector<Point<int>> { { 150, 50 }, { 150, 90 } }));
    EXPECT_EQ (lanes.asked, (std::vector<String> { "outV 120", "outV 130", "outV 140" }));

    // Every lane taken: the first search and 32 more, then the last lane found is kept.
    XScriptedLanes crowded;
    // Covers 0 to 1990, well past the last lane that 33 searches can reach, so the limit on the
    // number of searches is what ends the loop and not a free lane.
    for (int at = 0; at < 2000; at += 10)
        crowded.destInputVerticalUsed.insert (at);
    auto busy = xroute (100, 50, 300, 90);
    busy.XchooseShape (false, crowded, saved);
    EXPECT_EQ ((int) crowded.asked.size(), 33);
    // The first search gives 130 and each of the 32 retries moves 10 further, ending at 450. That
    // lane is used as well, but the route still needs a position and keeps it.
    EXPECT_EQ (busy.x[0], 130 + 32 * 10);

    // The horizontal lane of an around route likewise.
    XScriptedLanes around;
    // The first answer below the source is the fixed 200, then 210, both taken, so 220 is kept.
    // Bends 1 and 2 must both receive it, or the long stretch between them would no longer be
    // horizontal.
    around.destInputHorizontalUsed = { 200, 210 };
    auto back = xroute (300, 100, 100, 150);
    back.XchooseShape (false, around, saved);
    EXPECT_EQ (back.y[1], 220);
    EXPECT_EQ (back.y[2], 220);
}

TEST (XGUILinkRouteTest, ATwoBendRouteThatTurnsStraightComesBackWhenTheEndsPartAgain)
{
    XScriptedLanes lanes;
    XGUILinkRoute saved;
    auto route = xroute (100, 50, 300, 90, { { 170, 50 }, { 170, 90 } });
    // The flag is set so that the test can see the selection survive the straight phase together
    // with the bends.
    route.selected[1] = true;

    // Level again: remembered and straight.
    route.endY = 50;
    // This call does more than answer: it stores the two-bend route in saved, which is checked
    // before XchooseShape runs. The two calls therefore belong together and in this order.
    ASSERT_TRUE (route.XautoAdjustRequired (saved));
    EXPECT_EQ (saved.type, 2);
    route.XchooseShape (false, lanes, saved);
    EXPECT_EQ (route.type, 1);
    EXPECT_EQ (route.count, 0);

    // Down again: the very same bends, level with the new end.
    route.endY = 120;
    ASSERT_TRUE (route.XautoAdjustRequired (saved));
    route.XchooseShape (false, lanes, saved);
    EXPECT_EQ (route.type, 2);
    // The lane x 170 comes back from memory, while the y of bend 1 is taken from the new end, 120,
    // and not from the remembered 90.
    EXPECT_EQ (xbendsOf (route), (std::vector<Point<int>> { { 170, 50 }, { 170, 120 } }));
    EXPECT_EQ (xselectedOf (route), (std::vector<int> { 1 }));
    // Restoring uses the memory up, so the same bends cannot come back a second time. The empty
    // log below shows that neither change of shape searched for a lane.
    EXPECT_EQ (saved.type, 0);
    EXPECT_TRUE (lanes.asked.empty());

    // Shapes that are never re-routed on their own.
    for (int type : { 0, 3, 4 })
    {
        // The ends lie at different heights on purpose: a straight or two-bend route could need
        // adjusting here, so the refusal must come from the type.
        XGUILinkRoute other = xroute (0, 0, 100, 50);
        other.XsetType (type);
        EXPECT_FALSE (other.XautoAdjustRequired (saved)) << type;
    }
    // The two shapes that can be re-routed, each already fitting its ends: straight with level
    // ends, and two bends with ends at different heights. Neither asks for a change.
    EXPECT_FALSE (xroute (0, 50, 100, 50).XautoAdjustRequired (saved));
    EXPECT_FALSE (xroute (0, 50, 100, 90, { { 40, 50 }, { 40, 90 } }).XautoAdjustRequired (saved));
}

TEST (XGUILinkRouteTest, ASplitInsertsADetourIntoThePressedSegment)
{
    struct Case
    {
        const char* what;
        XGUILinkRoute route;
        int px, py, qx, qy;
        bool splits;
        int type;
        std::vector<Point<int>> bends;
        std::vector<int> selected;
    };

    // Routes shared by several rows. Xsplit changes its route in place, so the loop below works on
    // a copy.
    const auto twoBends = xroute (100, 50, 300, 150, { { 200, 50 }, { 200, 150 } });
    const auto fourBends = xroute (300, 100, 100, 60, { { 330, 100 }, { 330, 20 }, { 250, 20 }, { 250, 60 } });
    const auto sixBends = xroute (0, 0, 500, 0, { { 100, 0 }, { 100, 50 }, { 200, 50 }, { 200, 80 }, { 300, 80 }, { 300, 0 } });

    // A split adds two bends, or four to a straight route, where p is the press and q the pointer.
    // Pressing twoBends at (150, 50) with q at (150, 30) inserts (150, 50) and (150, 30), and the
    // old corner (200, 50) moves to (200, 30) to stay level with the detour. Refused rows list the
    // original bends, because a failed split must leave the route untouched.
    const std::vector<Case> cases {
        { "straight", xroute (100, 50, 300, 50), 150, 50, 160, 100, true, 3,
          { { 150, 50 }, { 150, 100 }, { 160, 100 }, { 160, 50 } }, { 2 } },
        { "straight, off the line", xroute (100, 50, 300, 50), 150, 60, 160, 100, false, 1, {}, {} },
        { "straight, at the start", xroute (100, 50, 300, 50), 100, 50, 160, 100, false, 1, {}, {} },
        { "first segment", twoBends, 150, 50, 150, 30, true, 3,
          { { 150, 50 }, { 150, 30 }, { 200, 30 }, { 200, 150 } }, { 1 } },
        { "last segment", twoBends, 250, 150, 250, 180, true, 3,
          { { 200, 50 }, { 200, 180 }, { 250, 180 }, { 250, 150 } }, { 2 } },
        { "vertical segment, detour outward", twoBends, 200, 100, 230, 100, true, 3,
          { { 200, 50 }, { 200, 100 }, { 230, 100 }, { 230, 150 } }, { 2 } },
        { "vertical segment, detour back", twoBends, 200, 100, 170, 100, true, 3,
          { { 200, 50 }, { 200, 100 }, { 170, 100 }, { 170, 150 } }, { 1 } },
        { "horizontal segment of four bends", fourBends, 300, 20, 300, 0, true, 4,
          { { 330, 100 }, { 330, 20 }, { 300, 20 }, { 300, 0 }, { 250, 0 }, { 250, 60 } }, { 3 } },
        { "no segment there", twoBends, 120, 70, 130, 90, false, 2, { { 200, 50 }, { 200, 150 } }, {} },
        { "six bends never split", sixBends, 150, 50, 150, 70, false, 4,
          { { 100, 0 }, { 100, 50 }, { 200, 50 }, { 200, 80 }, { 300, 80 }, { 300, 0 } }, {} },
        { "never routed", XGUILinkRoute(), 0, 0, 10, 10, false, 0, {}, {} },
    };

    for (const auto& c : cases)
    {
        auto route = c.route;
        EXPECT_EQ (route.Xsplit (c.px, c.py, c.qx, c.qy), c.splits) << c.what;
        EXPECT_EQ (route.type, c.type) << c.what;
        EXPECT_EQ (route.count, XGUILinkRoute::XbendsOfType (route.type)) << c.what;
        EXPECT_EQ (xbendsOf (route), c.bends) << c.what;
        EXPECT_EQ (xselectedOf (route), c.selected) << c.what;
    }
}

TEST (XGUILinkRouteTest, BendsOnOneLineJoinAndTheTypeFollowsTheCount)
{
    struct Case
    {
        const char* what;
        XGUILinkRoute route;
        bool changes;
        int type;
        std::vector<Point<int>> bends;
    };

    // Three bends in a row on one line make two of them superfluous. In the six-bend row, bends 1,
    // 2 and 3 share y 80, so 2 and 3 go and 1 now connects straight to the old bend 4. Removing a
    // pair keeps the count even and the horizontal and vertical segments alternating.
    const std::vector<Case> cases {
        { "straight stays", xroute (0, 50, 100, 50), false, 1, {} },
        { "all bends level with both ends", xroute (0, 50, 300, 50, { { 100, 50 }, { 100, 50 }, { 200, 50 }, { 200, 50 } }), true, 1, {} },
        { "bends 0, 1 and 2 on one vertical", xroute (0, 50, 300, 150, { { 100, 50 }, { 100, 80 }, { 100, 80 }, { 100, 150 } }),
          true, 2, { { 100, 50 }, { 100, 150 } } },
        { "bends 1, 2 and 3 on one horizontal",
          xroute (0, 50, 300, 150, { { 100, 50 }, { 100, 80 }, { 150, 80 }, { 150, 80 }, { 200, 80 }, { 200, 150 } }), true, 3,
          { { 100, 50 }, { 100, 80 }, { 200, 80 }, { 200, 150 } } },
        { "a real detour stays", xroute (0, 50, 300, 150, { { 100, 50 }, { 100, 80 }, { 200, 80 }, { 200, 150 } }), false, 3,
          { { 100, 50 }, { 100, 80 }, { 200, 80 }, { 200, 150 } } },
    };

    for (const auto& c : cases)
    {
        auto route = c.route;
        EXPECT_EQ (route.Xrejoin(), c.changes) << c.what;
        EXPECT_EQ (route.type, c.type) << c.what;
        EXPECT_EQ (xbendsOf (route), c.bends) << c.what;
    }

    // Selections move down with the bends they belong to.
    auto route = xroute (0, 50, 300, 150, { { 100, 50 }, { 100, 80 }, { 100, 80 }, { 100, 150 } });
    // Bends 1 and 2 are removed, so the flag on bend 3 has to move to index 3 - 2 = 1. Left at 3
    // it would belong to a bend that no longer exists.
    route.selected[3] = true;
    ASSERT_TRUE (route.Xrejoin());
    EXPECT_EQ (xselectedOf (route), (std::vector<int> { 1 }));
}

TEST (XGUILinkRouteTest, DraggingABendTakesItsPartnersAlongAndTheEndBendsOnlySideways)
{
    const auto recorded = xroute (0, 50, 400, 150, { { 100, 50 }, { 100, 80 }, { 200, 80 }, { 200, 150 } });

    struct Case
    {
        const char* what;
        std::vector<int> selected;
        std::vector<Point<int>> bends;
    };

    // A moved bend pulls its neighbours along so that segments stay horizontal or vertical. Bend 1
    // goes from (100, 80) to (130, 100), so bend 0 takes x 130 and bend 2 takes y 100. The first
    // and last bend keep their y because they are level with the fixed ends. With all bends
    // selected the offset still counts once per bend: 100 becomes 130, not 160.
    const std::vector<Case> cases {
        { "inner bend 1", { 1 }, { { 130, 50 }, { 130, 100 }, { 200, 100 }, { 200, 150 } } },
        { "inner bend 2", { 2 }, { { 100, 50 }, { 100, 100 }, { 230, 100 }, { 230, 150 } } },
        { "first bend only sideways", { 0 }, { { 130, 50 }, { 130, 80 }, { 200, 80 }, { 200, 150 } } },
        { "last bend only sideways", { 3 }, { { 100, 50 }, { 100, 80 }, { 230, 80 }, { 230, 150 } } },
        { "all bends", { 0, 1, 2, 3 }, { { 130, 50 }, { 130, 100 }, { 230, 100 }, { 230, 150 } } },
    };

    for (const auto& c : cases)
    {
        auto route = recorded;
        for (int bend : c.selected)
            route.selected[bend] = true;
        EXPECT_TRUE (route.XdragSelectedBends (recorded, 30, 20)) << c.what;
        EXPECT_EQ (xbendsOf (route), c.bends) << c.what;
    }

    // Without a selected bend there is nothing to drag: the call answers false and no coordinate
    // moves.
    auto untouched = recorded;
    EXPECT_FALSE (untouched.XdragSelectedBends (recorded, 30, 20));
    EXPECT_FALSE (untouched.XcoordinatesDiffer (recorded));

    // Offsets past the int range stop at its end.
    auto far = recorded;
    far.selected[1] = true;
    far.XdragSelectedBends (recorded, std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
    // 100 plus the largest int would overflow, so x stays at the limit. In y, 80 plus the smallest
    // int still fits and must come out exact.
    EXPECT_EQ (far.x[1], std::numeric_limits<int>::max());
    EXPECT_EQ (far.y[1], std::numeric_limits<int>::min() + 80);
}

TEST (XGUILinkRouteTest, TheHitTestTouchesSegmentsWithinThreePixelsAndTellsNearBends)
{
    const auto straight = xroute (100, 50, 300, 50);
    const auto bent = xroute (100, 50, 300, 150, { { 200, 50 }, { 200, 150 } });

    struct Case
    {
        const char* what;
        XGUILinkRoute route;
        bool tag;
        int x, y;
        bool hit, nearBend;
    };

    // The 3 pixels count across a segment, not beyond its ends: (200, 47) hits, while (301, 50)
    // misses by one pixel. For a tag, the middle of the line does not react, but its labels reach
    // further than the line does: (150, 55) is 5 pixels off and still hits.
    const std::vector<Case> cases {
        { "on the straight line", straight, false, 200, 50, true, false },
        { "3 px above it", straight, false, 200, 47, true, false },
        { "4 px below it", straight, false, 200, 54, false, false },
        { "past its end", straight, false, 301, 50, false, false },
        { "first segment", bent, false, 150, 52, true, false },
        { "first segment near the bend", bent, false, 197, 50, true, true },
        { "vertical segment", bent, false, 203, 100, true, false },
        { "vertical segment near the lower bend", bent, false, 200, 146, true, true },
        { "last segment", bent, false, 250, 148, true, false },
        { "beside every segment", bent, false, 150, 100, false, false },
        { "tag: start stub", straight, true, 105, 50, true, false },
        { "tag: start label 5 px off", straight, true, 150, 55, true, false },
        { "tag: between the stubs", straight, true, 200, 50, false, false },
        { "tag: end label", straight, true, 250, 46, true, false },
    };

    for (const auto& c : cases)
    {
        // Starts with the opposite of the expected answer, so the test fails if XhitTest leaves
        // the flag unwritten, also when it reports a miss.
        bool nearBend = ! c.nearBend;
        EXPECT_EQ (c.route.XhitTest (c.x, c.y, c.tag, nearBend), c.hit) << c.what;
        EXPECT_EQ (nearBend, c.nearBend) << c.what;
    }
}

TEST (XGUILinkRouteTest, PressesNearABendGrabItAndSplitsNeedDistanceFromEveryCorner)
{
    auto route = xroute (100, 50, 300, 150, { { 200, 50 }, { 200, 150 } });
    // The reach of 5 pixels is taken per axis, not as a radius: (205, 45) is about 7 pixels from
    // the bend at (200, 50) and takes it, while (206, 50) is only 6 away and does not. The second
    // call also clears the flag that the first one set.
    EXPECT_EQ (route.XselectBendsNear (205, 45), 1);
    EXPECT_EQ (xselectedOf (route), (std::vector<int> { 0 }));
    EXPECT_EQ (route.XselectBendsNear (206, 50), 0);
    EXPECT_TRUE (xselectedOf (route).empty());

    EXPECT_TRUE (route.XcanSplitAt (150, 50));
    EXPECT_FALSE (route.XcanSplitAt (105, 50));    // near the start
    EXPECT_FALSE (route.XcanSplitAt (200, 145));   // near bend 1
    EXPECT_FALSE (route.XcanSplitAt (296, 150));   // near the end
    // The same point as in the first split check, but a route of type 4 already has six bends and
    // takes no more.
    route.XsetType (4);
    EXPECT_FALSE (route.XcanSplitAt (150, 50));
    EXPECT_FALSE (XGUILinkRoute().XcanSplitAt (150, 50));
}

TEST (XGUILinkRouteTest, RubberBandsTakeBendsInsideAndCrossingBandsTakeCrossedSegments)
{
    const auto straight = xroute (100, 50, 300, 50);
    const auto bent = xroute (100, 50, 300, 150, { { 200, 50 }, { 200, 150 } });
    const auto around = xroute (300, 100, 100, 60, { { 330, 100 }, { 330, 20 }, { 250, 20 }, { 250, 60 } });

    struct Case
    {
        const char* what;
        XGUILinkRoute route;
        Rectangle<int> band;
        bool window;
        bool taken;
        std::vector<int> selected;
    };

    // Bands are given as x, y, width and height. A window band has to contain an end or bend to
    // take the route, as { 190, 40, 20, 20 } contains bend 0 and selects just that one. A crossing
    // band that meets a segment without containing a bend selects all bends of the route. The
    // "around" row crosses the segment from x 330 to x 250, so the test must not rely on a
    // segment's first point being its left one.
    const std::vector<Case> cases {
        { "straight: both ends inside", straight, { 90, 40, 220, 20 }, true, true, {} },
        { "straight: crossing, window", straight, { 150, 40, 20, 20 }, true, false, {} },
        { "straight: crossing", straight, { 150, 40, 20, 20 }, false, true, {} },
        { "bent: bend 0 inside, window", bent, { 190, 40, 20, 20 }, true, true, { 0 } },
        { "bent: crossing the vertical segment", bent, { 190, 90, 20, 20 }, false, true, { 0, 1 } },
        { "bent: crossing, window", bent, { 190, 90, 20, 20 }, true, false, {} },
        { "around: crossing a segment that runs leftwards", around, { 280, 10, 20, 20 }, false, true, { 0, 1, 2, 3 } },
        { "bent: nothing near", bent, { 0, 200, 20, 20 }, false, false, {} },
    };

    for (const auto& c : cases)
    {
        auto route = c.route;
        EXPECT_EQ (route.XselectInBand (c.band.getX(), c.band.getY(), c.band.getRight(), c.band.getBottom(), c.window), c.taken)
            << c.what;
        EXPECT_EQ (xselectedOf (route), c.selected) << c.what;
    }
}

TEST (XGUILinkRouteTest, LaneAnswersNameTheFirstAndLastVerticalAndInnerHorizontalSegments)
{
    const auto bent = xroute (100, 50, 300, 150, { { 200, 50 }, { 200, 150 } });
    const auto around = xroute (300, 100, 100, 60, { { 330, 100 }, { 330, 20 }, { 250, 20 }, { 250, 60 } });

    // With two bends there is a single vertical segment, which is both first and last, so both
    // sides report x 200 as used.
    EXPECT_TRUE (bent.XisSourceSideVerticalPositionUsed (200));
    EXPECT_TRUE (bent.XisDestSideVerticalPositionUsed (200));
    // The stretch at y 50 leads from the start to bend 0. Such end stretches are fixed by the
    // connection points and do not count as horizontal lanes.
    EXPECT_FALSE (bent.XisSourceSideHorizontalPositionUsed (50));
    EXPECT_FALSE (xroute (0, 0, 10, 0).XisSourceSideVerticalPositionUsed (0));

    EXPECT_TRUE (around.XisSourceSideVerticalPositionUsed (330));
    // With four bends the two sides differ: x 330 belongs to the source side and x 250 to the
    // destination side, while the inner horizontal at y 20 is reported to both.
    EXPECT_FALSE (around.XisSourceSideVerticalPositionUsed (250));
    EXPECT_TRUE (around.XisDestSideVerticalPositionUsed (250));
    EXPECT_TRUE (around.XisSourceSideHorizontalPositionUsed (20));
    EXPECT_TRUE (around.XisDestSideHorizontalPositionUsed (20));
    EXPECT_FALSE (around.XisDestSideHorizontalPositionUsed (60));
}

TEST (XGUILinkRouteTest, TypesAndBendCountsGoTogetherAndUnknownTypesAreNeverRouted)
{
    // Runs past both ends of the valid range 0 to 4. Types outside it fall back to 0 with no
    // bends. The known ones follow (type - 1) * 2 from type 2 on, so type 4 has 6 bends.
    for (int type = -2; type < 8; ++type)
    {
        XGUILinkRoute route;
        route.XsetType (type);
        const bool known = type >= 0 && type <= 4;
        EXPECT_EQ (route.type, known ? type : 0) << type;
        EXPECT_EQ (route.count, known && type >= 2 ? (type - 1) * 2 : 0) << type;
        EXPECT_EQ (route.XisRouted(), known && type >= 1) << type;
    }

    // The bends take part in the corner: they lie at x 50, left of the start at 100.
    EXPECT_EQ (xroute (100, 50, 300, 90, { { 50, 50 }, { 50, 90 } }).XgetTopLeft(), Point<int> (50, 50));
    EXPECT_EQ (xroute (100, 50, 300, 50).XgetPath (true).getBounds(), Rectangle<float> (100.0f, 50.0f, 200.0f, 0.0f));
}
