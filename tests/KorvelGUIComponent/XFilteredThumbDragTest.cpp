/*
 * Drives XFilteredThumbDrag through the process-wide mouse filter and checks which movements reach
 * a listener, and when. The fixture swaps the filter's timer source for a clock that only notes
 * whether a period is running, so a test decides when the period ends by firing it. Between begin
 * and end the first movement arrives directly, and later ones wait in the filter until the clock
 * fires or the drag ends.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XFilteredThumbDrag.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    // Stands in for the filter's timer: the test fires the period itself.
    class XThumbDragTestClock : public XMouseFilterTimerSource
    {
    public:
        void XstartFilterTimer (int) override   { running = true; }
        void XstopFilterTimer() override        { running = false; }

        // Does nothing while no period is running, so a test may fire after a release or cancel to
        // prove that nothing is left to deliver.
        void xfire()
        {
            if (running)
                XMouseMoveEventFilter::XgetInstance()->timerCallback();
        }

        bool running = false;
    };

    class XThumbDragRecorder : public XMouseFilterEventListener
    {
    public:
        void XmouseFilterEventHandler (KorvelMouseEventType type, int x, int y, int, int) override
        {
            // Keeps only type and position, in order of arrival, so the size of the list is also
            // the number of deliveries.
            moves.push_back ({ type, x, y });
        }

        struct Move { KorvelMouseEventType type; int x, y; };
        std::vector<Move> moves;
    };

    class XFilteredThumbDragTest : public ::testing::Test
    {
    protected:
        void SetUp() override      { XMouseMoveEventFilter::XgetInstance()->XsetTimerSource (&clock); }
        void TearDown() override
        {
            // The filter outlives the test, but the clock is a member of this fixture. Waiting
            // events go first, then the pointer to the clock is taken back before the clock is
            // destroyed.
            XMouseMoveEventFilter::XgetInstance()->XclearEvents();
            XMouseMoveEventFilter::XgetInstance()->XsetTimerSource (nullptr);
        }

        XThumbDragTestClock clock;
        XThumbDragRecorder recorder;
    };
}

TEST_F (XFilteredThumbDragTest, FirstMovementAtOnceLaterOnesThroughTheFilter)
{
    XFilteredThumbDrag drag (recorder);
    drag.XbeginDrag();
    drag.XmoveDrag (4, 1);
    ASSERT_EQ (1u, recorder.moves.size());
    EXPECT_EQ (3, recorder.moves[0].type);
    EXPECT_EQ (4, recorder.moves[0].x);

    // Both movements fall into one period, so the later one replaces the earlier: (10, 2) is never
    // seen and the clock delivers (20, 5).
    drag.XmoveDrag (10, 2);
    drag.XmoveDrag (20, 5);
    EXPECT_EQ (1u, recorder.moves.size());
    clock.xfire();
    ASSERT_EQ (2u, recorder.moves.size());
    EXPECT_EQ (20, recorder.moves[1].x);
    EXPECT_EQ (5, recorder.moves[1].y);

    // Nothing waits now: the release delivers nothing more.
    drag.XendDrag();
    EXPECT_EQ (2u, recorder.moves.size());
    EXPECT_FALSE (drag.XisDragging());
}

TEST_F (XFilteredThumbDragTest, ReleaseDeliversTheWaitingMovementOnce)
{
    XFilteredThumbDrag drag (recorder);
    drag.XbeginDrag();
    drag.XmoveDrag (1, 0);
    drag.XmoveDrag (30, -7);
    drag.XendDrag();
    ASSERT_EQ (2u, recorder.moves.size());
    EXPECT_EQ (30, recorder.moves[1].x);
    EXPECT_EQ (-7, recorder.moves[1].y);

    // The filter's period was dropped: firing it later delivers nothing twice.
    EXPECT_FALSE (clock.running);
    clock.xfire();
    EXPECT_EQ (2u, recorder.moves.size());
}

TEST_F (XFilteredThumbDragTest, DeletedDuringADragLeavesTheFilter)
{
    auto drag = std::make_unique<XFilteredThumbDrag> (recorder);
    drag->XbeginDrag();
    drag->XmoveDrag (1, 0);
    drag->XmoveDrag (2, 0);
    // Here (2, 0) is still waiting. Deleting the drag drops it instead of delivering it, so the
    // recorder stays at the one direct movement.
    drag.reset();

    // Another drag's event later reaches only its own listener.
    XThumbDragRecorder other;
    XFilteredThumbDrag next (other);
    next.XbeginDrag();
    next.XmoveDrag (0, 0);
    next.XmoveDrag (9, 9);
    clock.xfire();
    EXPECT_EQ (1u, recorder.moves.size());
    ASSERT_EQ (2u, other.moves.size());
    EXPECT_EQ (9, other.moves[1].x);
    next.XendDrag();
}

TEST_F (XFilteredThumbDragTest, MovementsOutsideADragAreIgnored)
{
    XFilteredThumbDrag drag (recorder);
    drag.XmoveDrag (5, 5);
    drag.XendDrag();
    EXPECT_TRUE (recorder.moves.empty());

    // Cancelling differs from ending: (1, 1) was delivered directly, but the waiting (2, 2) is
    // discarded.
    drag.XbeginDrag();
    drag.XmoveDrag (1, 1);
    drag.XmoveDrag (2, 2);
    drag.XcancelDrag();
    clock.xfire();
    EXPECT_EQ (1u, recorder.moves.size());
}
