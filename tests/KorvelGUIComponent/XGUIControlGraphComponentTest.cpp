#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XControlGraphFixture.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>
#include <climits>

/*  The graph view on the Xvfb display with a graph control of the model tests: recording proxies
    stand in for the device (nothing leaves the process), so a drag's values are read where the
    device would get them. Handles are driven by JUCE mouse events on the handle itself; the
    mouse-move filter's period is fired by the test. */
namespace
{
    using namespace XControlGraphTest;

    constexpr long long C_device = 0x001C2B000077ll;

    // Gain raw values are tenths of a dB (-240 to 240), bandwidths hundredths of an octave.
    String xparametricGraph (int bands)
    {
        return xgraphElement (xtemplateChild() + xgraphChild (0, C_parametric + " GRAPH_NUM_BAND=\"" + String (bands) + "\""));
    }

    class XGraphFilterClock : public XMouseFilterTimerSource
    {
    public:
        void XstartFilterTimer (int) override   { running = true; }
        void XstopFilterTimer() override        { running = false; }
        void fire()
        {
            if (running)
                XMouseMoveEventFilter::XgetInstance()->timerCallback();
        }
        bool running = false;
    };

    class XGUIControlGraphComponentTest : public XControlGraphFixture
    {
    protected:
        void SetUp() override
        {
            XControlGraphFixture::SetUp();
            XGUIConstant::XinitializeConstant();
            XMouseMoveEventFilter::XgetInstance()->XsetTimerSource (&clock);
        }

        void TearDown() override
        {
            views.clear();
            XMouseMoveEventFilter::XgetInstance()->XclearEvents();
            XMouseMoveEventFilter::XgetInstance()->XsetTimerSource (nullptr);
            XControlGraphFixture::TearDown();
        }

        // A view of the graph, W by H, laid out and filled as a page display does it.
        XGUIControlGraphComponent& makeView (XTestGraph& graph, int width, int height)
        {
            graph.XsetComponentSize (width, height);
            views.push_back (std::make_unique<XGUIControlGraphComponent> (&graph));
            auto& v = *views.back();
            v.XobjectInitialize();
            v.setSize (width, height);
            v.XobtainDataFromModel();
            v.XinstantiateGUIChildObject();
            return v;
        }

        // A graph with one parametric band at (gain raw, frequency, bandwidth raw), online.
        XTestGraph& onlineGraph (int bands, int gainRaw, int frequency, int bandwidthRaw)
        {
            auto& graph = read (xparametricGraph (bands));
            graph.XconnectOnlineDSPProxyMode (C_device, nullptr);
            for (int b = 0; b < bands; ++b)
            {
                graph.XupdateGraphDSPValue (0, 0, b, gainRaw);
                graph.XupdateGraphDSPValue (0, 1, b, frequency * (b + 1));
                graph.XupdateGraphDSPValue (0, 2, b, bandwidthRaw);
            }
            return graph;
        }

        static MouseEvent mouse (Component& target, Point<int> at, Point<int> pressedAt, ModifierKeys mods, int clicks = 1)
        {
            return MouseEvent (Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods,
                               MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, Time::getCurrentTime(),
                               pressedAt.toFloat(), Time::getCurrentTime(), clicks, at != pressedAt);
        }

        static Point<int> centreOf (XControlGraphThumb& thumb)    { return { thumb.getWidth() / 2, thumb.getHeight() / 2 }; }

        // Press at a point of the handle, drag through the distances, release at the last one.
        void dragHandle (XControlGraphThumb& thumb, Point<int> from, std::initializer_list<Point<int>> moves,
                         int clicks = 1, bool fireBetween = false)
        {
            const ModifierKeys left (ModifierKeys::leftButtonModifier);
            thumb.mouseDown (mouse (thumb, from, from, left, clicks));
            Point<int> at = from;
            for (auto move : moves)
            {
                at = from + move;
                thumb.mouseDrag (mouse (thumb, at, from, left, clicks));
                if (fireBetween)
                    clock.fire();
            }
            thumb.mouseUp (mouse (thumb, at, from, left, clicks));
        }

        static int lastWrite (XControlBaseTest::XRecordingProxy* proxy)
        {
            return proxy != nullptr && ! proxy->writes.empty() ? (int) proxy->writes.back().value : INT_MIN;
        }

        XGraphFilterClock clock;
        std::vector<std::unique_ptr<XGUIControlGraphComponent>> views;
    };
}

TEST_F (XGUIControlGraphComponentTest, TheLayoutFollowsTheViewSize)
{
    PALVET_REQUIRE_DISPLAY();
    auto& graph = onlineGraph (1, 0, 1000, 100);
    auto& v = makeView (graph, 800, 480);

    EXPECT_EQ (v.XgetPlotWidth(), 650);
    EXPECT_EQ (v.XgetPlotHeight(), 430);
    EXPECT_EQ (v.XgetFinalMagnitude().size(), 650u);
    EXPECT_EQ (v.XgetMagnitudeSwitch().getBounds(), Rectangle<int> (720, 30, 70, 20));
    EXPECT_EQ (v.XgetMaximumGainBox().getBounds(), Rectangle<int> (720, 70, 70, 20));
    EXPECT_EQ (v.XgetMinimumGainBox().getBounds(), Rectangle<int> (720, 110, 70, 20));
    EXPECT_EQ (v.XgetPhaseSwitch().getBounds(), Rectangle<int> (720, 145, 70, 20));
    EXPECT_DOUBLE_EQ (v.XfrequencyToColumn (20.0), 30.0);
    EXPECT_DOUBLE_EQ (v.XfrequencyToColumn (20000.0), 680.0);

    // With +40 ... -40 dB on 400 rows the 0 dB row is 200 rows down.
    v.setSize (800, 450);
    EXPECT_EQ (v.XgetPlotHeight(), 400);
    EXPECT_EQ (v.XgetBaseline(), 200);
    EXPECT_DOUBLE_EQ (v.XgainToY (-40.0), 420.0);
}

TEST_F (XGUIControlGraphComponentTest, HandlesSitOnTheirBandsWithinThePlot)
{
    PALVET_REQUIRE_DISPLAY();
    auto& graph = onlineGraph (2, 0, 1000, 100);
    graph.XupdateGraphDSPValue (0, 1, 1, 20000);
    graph.XupdateGraphDSPValue (0, 0, 1, -240);
    auto& v = makeView (graph, 800, 450);

    auto* first = v.XgetControlThumb (0, 0);
    auto* second = v.XgetControlThumb (0, 1);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (v.XgetControlThumb (0, 2), nullptr);
    EXPECT_EQ (first->XgetLabel(), "1");
    EXPECT_EQ (second->XgetLabel(), "2");

    EXPECT_EQ (first->XgetCentreX(), (int) v.XfrequencyToColumn (1000.0));
    EXPECT_EQ (first->XgetCentreY(), 220);
    // 20 kHz on the right edge; -24 dB at (40 + 24) * 400 / 80 rows.
    EXPECT_EQ (second->XgetCentreX(), 680);
    EXPECT_EQ (second->XgetCentreY(), 20 + 320);
    EXPECT_EQ (first->getBounds(), Rectangle<int> (first->XgetCentreX() - 20, 200, 40, 40));
}

TEST_F (XGUIControlGraphComponentTest, DraggingAGainHandleDownAHundredRowsAsksForMinusTwenty)
{
    PALVET_REQUIRE_DISPLAY();
    auto& graph = onlineGraph (1, 0, 1000, 100);
    auto& v = makeView (graph, 800, 450);
    auto* thumb = v.XgetControlThumb (0, 0);
    ASSERT_NE (thumb, nullptr);

    dragHandle (*thumb, centreOf (*thumb), { { 0, 10 }, { 0, 60 }, { 0, 100 } });

    // The first movement goes at once (10 rows: -2 dB); the two later ones wait in the filter,
    // and the release delivers the newest before the drag ends.
    const auto& writes = proxyOf (graph, 0, 0, 0)->writes;
    ASSERT_EQ (writes.size(), 2u);
    EXPECT_EQ ((int) writes[0].value, -20);
    EXPECT_EQ ((int) writes[1].value, -200);
    EXPECT_FALSE (clock.running);
    EXPECT_EQ (thumb->XgetCentreY(), 20 + 300);
    EXPECT_TRUE (thumb->XisSelected());
    // A gain-and-frequency handle moved straight down keeps its frequency, up to the column the
    // handle's centre was truncated to (one column is 1.1 % at 650 columns for three decades).
    EXPECT_NEAR (lastWrite (proxyOf (graph, 0, 1, 0)), 1000, 11);
}

TEST_F (XGUIControlGraphComponentTest, AFastDragUpdatesOncePerFilterPeriodAndADoubleClickIsEightTimesFiner)
{
    PALVET_REQUIRE_DISPLAY();
    auto& graph = onlineGraph (1, 0, 1000, 100);
    auto& v = makeView (graph, 800, 450);
    auto* thumb = v.XgetControlThumb (0, 0);
    ASSERT_NE (thumb, nullptr);

    dragHandle (*thumb, centreOf (*thumb), { { 0, 40 }, { 0, 80 } }, 2);
    // 80 rows at an eighth: 10 rows, -2 dB.
    EXPECT_EQ (lastWrite (proxyOf (graph, 0, 0, 0)), -20);
    EXPECT_EQ (thumb->XgetFineFactor(), 1);

    dragHandle (*thumb, centreOf (*thumb), { { 0, 160 } }, 3);
    // From -2 dB (row 230) 160 rows at a sixteenth: 10 rows more, -4 dB.
    EXPECT_EQ (lastWrite (proxyOf (graph, 0, 0, 0)), -40);
}

TEST_F (XGUIControlGraphComponentTest, SideHandlesSetTheBandwidthFromTheirFraction)
{
    PALVET_REQUIRE_DISPLAY();
    auto& graph = onlineGraph (1, 0, 1000, 100);
    auto& v = makeView (graph, 800, 450);
    auto* thumb = v.XgetControlThumb (0, 0);
    ASSERT_NE (thumb, nullptr);

    // A press selects the handle: 200 wide, side handles at (1 - 0.01) / 3.99 of their travel.
    dragHandle (*thumb, centreOf (*thumb), {});
    ASSERT_TRUE (thumb->XisSelected());
    EXPECT_EQ (thumb->getWidth(), 200);
    EXPECT_NEAR (thumb->XgetSidePercentage(), 0.99 / 3.99, 1e-6);
    EXPECT_EQ (thumb->XgetSideDistance(), 43);

    // A press between the centre disc and a handle does not reach the handle.
    EXPECT_FALSE (thumb->hitTest (100 + 22, 20));
    EXPECT_TRUE (thumb->hitTest (100 + 43, 20));
    EXPECT_TRUE (thumb->hitTest (100 - 43, 25));

    // Dragged outwards to 85 pixels from the centre: fraction 1, 4 octaves.
    dragHandle (*thumb, { 100 + 43, 20 }, { { 20, 3 }, { 42, 0 } });
    EXPECT_EQ (lastWrite (proxyOf (graph, 0, 2, 0)), 400);
    // The model's 4.00 octaves read back as a fraction a hair below 1.
    EXPECT_NEAR (thumb->XgetSideDistance(), 85, 1);

    // The left handle dragged inwards by 55 pixels: back to the smallest bandwidth.
    dragHandle (*thumb, { 100 - thumb->XgetSideDistance(), 20 }, { { 55, 0 } });
    EXPECT_EQ (lastWrite (proxyOf (graph, 0, 2, 0)), 1);

    thumb->XsetSidePercentage (0.0);
    EXPECT_EQ (thumb->XgetSideDistance(), 30);
    thumb->XsetSidePercentage (1.0);
    EXPECT_EQ (thumb->XgetSideDistance(), 85);
}

TEST_F (XGUIControlGraphComponentTest, AHandleDeletedDuringItsDragLeavesTheFilter)
{
    PALVET_REQUIRE_DISPLAY();
    auto& graph = onlineGraph (4, 0, 200, 100);
    auto& v = makeView (graph, 800, 450);
    auto* thumb = v.XgetControlThumb (0, 3);
    ASSERT_NE (thumb, nullptr);

    const ModifierKeys left (ModifierKeys::leftButtonModifier);
    const auto from = centreOf (*thumb);
    thumb->mouseDown (mouse (*thumb, from, from, left));
    thumb->mouseDrag (mouse (*thumb, from + Point<int> (0, 5), from, left));
    thumb->mouseDrag (mouse (*thumb, from + Point<int> (0, 50), from, left));
    ASSERT_TRUE (clock.running);

    // The device now has two bands: the handles of bands 2 and 3 go, the dragged one among them.
    graph.XnumOfFrequencyBandUpdatedHandler (2);
    graph.XsynchronizeWithProxyDSPValue();
    EXPECT_EQ (v.XgetControlThumb (0, 3), nullptr);
    EXPECT_EQ (v.XgetControlThumb (0, 2), nullptr);
    auto* kept = v.XgetControlThumb (0, 1);
    ASSERT_NE (kept, nullptr);

    // The filter's period ends with nobody to tell (a deleted listener would be called here), and
    // the next drag goes through the filter as usual.
    clock.fire();
    graph.XconnectOnlineDSPProxyMode (C_device, nullptr);
    dragHandle (*kept, centreOf (*kept), { { 0, 5 }, { 0, 20 } });
    EXPECT_EQ (lastWrite (proxyOf (graph, 0, 0, 1)), -40);
}

TEST_F (XGUIControlGraphComponentTest, ATouchOnThePlotDeselectsEveryHandle)
{
    PALVET_REQUIRE_DISPLAY();
    auto& graph = onlineGraph (2, 0, 1000, 100);
    auto& v = makeView (graph, 800, 450);
    auto* thumb = v.XgetControlThumb (0, 1);
    dragHandle (*thumb, centreOf (*thumb), {});
    ASSERT_TRUE (thumb->XisSelected());

    v.mouseDown (mouse (v, { 100, 100 }, { 100, 100 }, ModifierKeys (ModifierKeys::leftButtonModifier)));
    EXPECT_FALSE (thumb->XisSelected());
    EXPECT_EQ (thumb->getWidth(), 40);
}

TEST_F (XGUIControlGraphComponentTest, AModelGainRangeSnapsToTheListsAfterInstantiation)
{
    PALVET_REQUIRE_DISPLAY();
    auto& graph = onlineGraph (1, 0, 1000, 100);
    makeModule();
    graph.XconnectOfflineDataValueMode (module.get());
    graph.XsetGraphEditingAttributes (45.0, -45.0, (KorvelBooleanAttribute) 2, (KorvelBooleanAttribute) 1);
    auto& v = makeView (graph, 800, 450);
    EXPECT_DOUBLE_EQ (v.XgetMaximumGain(), 45.0);
    EXPECT_TRUE (v.XisShowingMagnitude());
    EXPECT_FALSE (v.XisShowingPhase());

    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return v.XgetMaximumGain() == 50.0 && v.XgetMinimumGain() == -40.0; }));
    EXPECT_EQ (v.XgetMaximumGainBox().getText(), "+50dB");
    EXPECT_EQ (v.XgetMinimumGainBox().getText(), "-40dB");

    double maximum = 0, minimum = 0;
    KorvelBooleanAttribute magnitude {}, phase {};
    graph.XgetGraphEditingAttributes (maximum, minimum, magnitude, phase);
    EXPECT_DOUBLE_EQ (maximum, 50.0);
    EXPECT_DOUBLE_EQ (minimum, -40.0);
    EXPECT_EQ ((int) magnitude, 2);
    EXPECT_EQ ((int) phase, 1);

    // Choosing "+20dB" moves the grid and the handles at once.
    v.XgetMaximumGainBox().setSelectedId (7, sendNotificationSync);
    EXPECT_DOUBLE_EQ (v.XgetMaximumGain(), 20.0);
    EXPECT_EQ (v.XgetControlThumb (0, 0)->XgetCentreY(), (int) v.XgainToY (0.0));
}

TEST_F (XGUIControlGraphComponentTest, CrossoverAndEqualiserHandlesTakeTheirKindAndPlace)
{
    PALVET_REQUIRE_DISPLAY();
    auto& graph = read (xmixedGraph());
    graph.XconnectOnlineDSPProxyMode (C_device, nullptr);
    auto& v = makeView (graph, 800, 450);

    ASSERT_NE (v.XgetControlThumb (5, 0), nullptr);
    EXPECT_EQ (v.XgetControlThumb (5, 0)->XgetLabel(), "HP");
    EXPECT_EQ (v.XgetControlThumb (5, 0)->XgetThumbType(), KorvelGraphThumbFrequency);
    EXPECT_EQ (v.XgetControlThumb (5, 0)->XgetCentreY(), v.XgetBaseline() + 20);
    EXPECT_EQ (v.XgetControlThumb (7, 0)->XgetThumbType(), KorvelGraphThumbGain);
    EXPECT_EQ (v.XgetControlThumb (8, 0), nullptr);
    EXPECT_EQ (v.XgetControlThumb (9, 0), nullptr);
    // Ten graphic equaliser bands: band 3 on 250 Hz whatever its frequency slot holds.
    EXPECT_EQ (v.XgetControlThumb (7, 3)->XgetCentreX(), (int) v.XfrequencyToColumn (250.0));
    EXPECT_EQ (v.XgetControlThumb (7, 9)->XgetLabel(), "10");
    EXPECT_EQ (v.XgetControlThumb (7, 10), nullptr);
}

TEST_F (XGUIControlGraphComponentTest, TheCurveIsDrawnAtTheRowsOfItsGain)
{
    PALVET_REQUIRE_DISPLAY();
    // One band of +12 dB at 1200 Hz, one octave: range +40 ... -40 on 400 rows puts the peak on
    // row 20 + 28 * 5 = 160 and the 0 dB baseline on row 220.
    auto& graph = onlineGraph (1, 120, 1200, 100);
    auto& v = makeView (graph, 800, 450);
    v.XsetGUIOperatingMode (KorvelGUIRunTimeMode, false);

    const int column = (int) v.XfrequencyToColumn (1200.0);
    EXPECT_NEAR (v.XgetFinalMagnitude()[(size_t) (column - 30)], 12.0, 0.05);

    const Image image = GuiTestSupport::snapshot (v);
    image.convertedToFormat (Image::ARGB);
    PNGImageFormat png;
    FileOutputStream out (GuiTestSupport::outputFolder().getChildFile ("graph-view-peak.png"));
    if (out.openedOk())
    {
        out.setPosition (0);
        out.truncate();
        png.writeImageToStream (image, out);
    }

    // Inside the filled area (between the curve and the baseline) pink at half strength; above
    // the curve no fill.
    const Colour inside (GuiTestSupport::pixelAt (image, column + 3, 190));
    const Colour above (GuiTestSupport::pixelAt (image, column + 3, 130));
    EXPECT_GT (inside.getRed(), above.getRed() + 60);
    EXPECT_GT (inside.getRed(), inside.getGreen() + 20);

    // The red outline of the curve crosses the column within a row of the peak's row. The
    // handle covers the column itself, so the curve is looked for a few columns beside it, where
    // it still lies within half a row of 160.
    int outlineRow = -1;
    for (int row = 100; row < 220 && outlineRow < 0; ++row)
    {
        const Colour c (GuiTestSupport::pixelAt (image, column + 25, row));
        if (c.getRed() > 180 && c.getGreen() < 120)
            outlineRow = row;
    }
    EXPECT_NEAR (outlineRow, (int) v.XgainToY (v.XgetFinalMagnitude()[(size_t) (column + 25 - 30)]), 1);

    // The magnitude frame of the right panel: pink at x = 715.
    const Colour frame (GuiTestSupport::pixelAt (image, 715, 80));
    const Colour panel (GuiTestSupport::pixelAt (image, 705, 80));
    EXPECT_GT (frame.getRed() + frame.getBlue(), panel.getRed() + panel.getBlue() + 60);

    // The handle's grey centre disc on the band.
    auto* thumb = v.XgetControlThumb (0, 0);
    ASSERT_NE (thumb, nullptr);
    const Colour disc (GuiTestSupport::pixelAt (image, thumb->XgetCentreX() - 6, thumb->XgetCentreY() - 5));
    EXPECT_GT (disc.getGreen(), 150);
    EXPECT_NEAR (disc.getRed(), disc.getGreen(), 30);
}

TEST_F (XGUIControlGraphComponentTest, HandlesOfANonControllableGraphIgnoreTouches)
{
    PALVET_REQUIRE_DISPLAY();
    auto& graph = read (xgraphElement (xtemplateChild() + xgraphChild (0, C_parametric + " GRAPH_NUM_BAND=\"1\"")
                                           + xgraphChild (6, "GRAPH_FREQ_PARAM_ID=\"11\" GRAPH_SLOPE_PARAM_ID=\"12\" GRAPH_BYPASS_PARAM_ID=\"13\" GRAPH_TYPE_PARAM_ID=\"0\""),
                                       "NON_CONTROLLABLE=\"TRUE\""));
    graph.XconnectOnlineDSPProxyMode (C_device, nullptr);
    auto& v = makeView (graph, 800, 450);
    auto* thumb = v.XgetControlThumb (0, 0);
    ASSERT_NE (thumb, nullptr);
    EXPECT_EQ (v.XgetControlThumb (6, 0)->XgetLabel(), "LP");

    dragHandle (*thumb, centreOf (*thumb), { { 0, 30 }, { 0, 60 } });
    EXPECT_FALSE (thumb->XisSelected());
    EXPECT_FALSE (thumb->XisPressed());
    EXPECT_TRUE (proxyOf (graph, 0, 0, 0)->writes.empty());
    EXPECT_FALSE (clock.running);
}
