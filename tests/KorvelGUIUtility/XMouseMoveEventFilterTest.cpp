/*
 * Checks that a burst of mouse events reaches the listeners as one delivery, with the last event's
 * values, one period after the first event. A manual clock stands in for the filter's timer: the
 * filter starts and stops it, a test moves time on, and the clock calls back into the filter when
 * the period is due. The recording listener notes the clock's time with each delivery, so the
 * timing is exact and needs no waiting. The last test gives the filter its own timer back and
 * pumps the message loop instead.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XMouseMoveEventFilter.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    // A manual clock in place of the filter's timer: the test moves time on and the period fires
    // when its interval has passed since it was started.
    class XManualFilterClock : public XMouseFilterTimerSource
    {
    public:
        void XstartFilterTimer (int intervalMs) override
        {
            running = true;
            dueAt = now + intervalMs;
        }

        void XstopFilterTimer() override    { running = false; }

        // Moves time on by one millisecond at a time, firing the filter's period when it is due.
        void xadvanceTo (int time)
        {
            // Single steps make a timer that is restarted inside the callback count from the
            // moment it fired. A period that fires at 40 on the way to 200 can so start the next
            // one at 40, not at 200.
            while (now < time)
            {
                ++now;
                // Neither running nor dueAt changes here, so a filter that neither stops nor
                // restarts the timer in its callback would be called again at every further step.
                if (running && now >= dueAt)
                    XMouseMoveEventFilter::XgetInstance()->timerCallback();
            }
        }

        int now = 0;
        bool running = false;
        int dueAt = 0;
    };

    struct XDelivery
    {
        // The clock's time at the delivery, or -1 when the listener was made without a clock.
        int time;
        KorvelMouseEventType type;
        int values[4];
    };

    class XRecordingFilterListener : public XMouseFilterEventListener
    {
    public:
        explicit XRecordingFilterListener (const XManualFilterClock* c = nullptr) : clock (c) {}

        void XmouseFilterEventHandler (KorvelMouseEventType type, int v1, int v2, int v3, int v4) override
        {
            // Stored before onDelivery runs, so that a handler can count the delivery it is being
            // called for.
            deliveries.push_back ({ clock != nullptr ? clock->now : -1, type, { v1, v2, v3, v4 } });
            if (onDelivery)
                onDelivery();
        }

        const XManualFilterClock* clock;
        std::vector<XDelivery> deliveries;
        std::function<void()> onDelivery;
    };

    class XMouseMoveEventFilterTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            filter = XMouseMoveEventFilter::XgetInstance();
            filter->XsetTimerSource (&clock);
            filter->XaddMouseEventListener (&listener);
        }

        void TearDown() override
        {
            // Runs while the clock and the listener, whose addresses the filter was given, still
            // exist.
            XMouseMoveEventFilter::XclearInstance();
        }

        XManualFilterClock clock;
        XRecordingFilterListener listener { &clock };
        XMouseMoveEventFilter* filter = nullptr;
    };
}

TEST_F (XMouseMoveEventFilterTest, ABurstIsDeliveredOnceWithItsLastValuesOnePeriodAfterItsFirstEvent)
{
    filter->XaddEvent (1, 10, 11, 12, 13);
    clock.xadvanceTo (15);
    filter->XaddEvent (2, 20, 21, 22, 23);
    // One step before the period ends. The event added at 39 replaces the values but does not
    // restart the period: the delivery comes at 40, where a restart would move it to 79.
    clock.xadvanceTo (39);
    filter->XaddEvent (3, 30, 31, 32, 33);
    EXPECT_TRUE (listener.deliveries.empty());

    clock.xadvanceTo (200);
    ASSERT_EQ (listener.deliveries.size(), 1u);
    const auto& delivery = listener.deliveries[0];
    EXPECT_EQ (delivery.time, XMouseMoveEventFilter::C_filterIntervalMs);
    EXPECT_EQ (delivery.type, 3);
    EXPECT_EQ (std::vector<int> (delivery.values, delivery.values + 4), (std::vector<int> { 30, 31, 32, 33 }));
}

TEST_F (XMouseMoveEventFilterTest, ClearedEventsAreNeverDelivered)
{
    filter->XaddEvent (1, 1, 2, 3, 4);
    clock.xadvanceTo (20);
    filter->XclearEvents();
    EXPECT_EQ (XMouseMoveEventFilter::C_mouseEventType, 0);
    EXPECT_FALSE (clock.running);

    clock.xadvanceTo (200);
    EXPECT_TRUE (listener.deliveries.empty());
}

TEST_F (XMouseMoveEventFilterTest, AnEventAddedInAHandlerComesInTheNextPeriod)
{
    listener.onDelivery = [this]
    {
        // Without the size check every delivery would add another event and the deliveries would
        // go on for as long as the clock runs.
        if (listener.deliveries.size() == 1)
            filter->XaddEvent (3, 7, 8, 0, 0);
    };

    filter->XaddEvent (3, 1, 2, 0, 0);
    clock.xadvanceTo (40);
    ASSERT_EQ (listener.deliveries.size(), 1u);

    // The first delivery comes at 40 and the event added in it starts a new period there, so 79 is
    // the last moment without it and 80 brings it.
    clock.xadvanceTo (79);
    EXPECT_EQ (listener.deliveries.size(), 1u);
    clock.xadvanceTo (80);
    ASSERT_EQ (listener.deliveries.size(), 2u);
    EXPECT_EQ (listener.deliveries[1].values[0], 7);
    EXPECT_EQ (listener.deliveries[1].values[1], 8);
}

TEST_F (XMouseMoveEventFilterTest, EveryListenerHearsEachDeliveryOnceTheLatestAddedFirst)
{
    std::vector<int> order;
    XRecordingFilterListener first, second;
    first.onDelivery = [&order] { order.push_back (1); };
    second.onDelivery = [&order] { order.push_back (2); };
    filter->XremoveMouseEventListener (&listener);
    filter->XaddMouseEventListener (&first);
    filter->XaddMouseEventListener (&second);
    // Adding the first listener again must not move it: a new registration would put it ahead of
    // the second and give { 1, 2 }, or call it twice.
    filter->XaddMouseEventListener (&first);
    filter->XaddMouseEventListener (nullptr);

    filter->XaddEvent (1, 0, 0, 0, 0);
    clock.xadvanceTo (40);
    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));
    // Both listeners are locals and go out of scope before the tear-down clears the filter, so
    // they have to be removed here.
    filter->XremoveMouseEventListener (&first);
    filter->XremoveMouseEventListener (&second);
}

TEST_F (XMouseMoveEventFilterTest, AnEventWithoutListenersIsDroppedSilently)
{
    filter->XremoveMouseEventListener (&listener);
    filter->XaddEvent (1, 5, 5, 5, 5);
    clock.xadvanceTo (40);

    // The period ended at 40 with nobody to hear it. A listener that joins afterwards must not
    // receive the old event, however far time moves on.
    filter->XaddMouseEventListener (&listener);
    clock.xadvanceTo (200);
    EXPECT_TRUE (listener.deliveries.empty());
}

TEST_F (XMouseMoveEventFilterTest, TheFiltersOwnTimerDeliversOnTheMessageThread)
{
    // Null takes the manual clock away, so real time counts from here and the message loop has to
    // run for the timer to fire.
    filter->XsetTimerSource (nullptr);
    filter->XaddEvent (2, 4, 3, 2, 1);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! listener.deliveries.empty(); }));
    // Pumping on after the first delivery gives a wrongly repeated one the chance to show.
    GuiTestSupport::pumpMessages (100);
    ASSERT_EQ (listener.deliveries.size(), 1u);
    EXPECT_EQ (listener.deliveries[0].type, 2);
    EXPECT_EQ (listener.deliveries[0].values[3], 1);
}
