/*
 * Builds meters from XML attributes, feeds them values and checks the result twice: through the
 * view's level, peak and segment getters, and through the pixels it draws. A value goes into the
 * model first and then reaches the view, either while the view is being built or through its
 * value-changed handler, so level and peak can be checked right after a report. The peak test
 * replaces the millisecond clock and calls the timer callback itself, so the two-second hold needs
 * no waiting. Segments are counted from 1, and a level is the number of lit segments.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlMeterComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlMeterComponent.h"
#include "XValueViewTestSupport.h"

#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIClock.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace XValueViewTest;

namespace
{
    // The same number is written out as DEF_ID in the XML that xmeter builds, so a change here
    // needs the same change there.
    constexpr KorvelObjectID C_meterRowID = 112003;

    // Keeps the clip of its paints.
    class XClipRecordingMeter : public XGUIControlMeterComponent
    {
    public:
        using XGUIControlMeterComponent::XGUIControlMeterComponent;

        void paint (Graphics& g) override
        {
            // The clip is recorded before the base class draws. The list merges the areas of
            // several paints, so it tells what was covered in total but not by which paint; the
            // array below keeps them apart.
            clips.add (g.getClipBounds());
            paints.add (g.getClipBounds());
            XGUIControlMeterComponent::paint (g);
        }

        RectangleList<int> clips;
        Array<Rectangle<int>> paints;   // the clip of each paint, in order
    };

    class XGUIControlMeterTest : public XValueViewFixture
    {
    protected:
        // A meter read from the attributes at (x, 10), at a value, shown in run-time mode.
        XClipRecordingMeter& xmeter (const String& attributes, int value, int x = 10)
        {
            auto model = xelement<XControlMeterComponent> (C_meterRowID);
            const auto parsed = XModelTest::xparse ("<COMPONENT DEF_ID=\"112003\" X=\"" + String (x) + "\" Y=\"10\" F_SIZE=\"10\""
                                                    " COMP_COLOR=\"black\" BORDER_COLOR=\"transparent\" " + attributes + "/>");
            EXPECT_TRUE (model->XloadXML (parsed.get())) << attributes;
            // The value is set before the view exists, so the view starts at this level without a
            // report through xreport.
            model->XupdateNetworkDSPValue (value);
            // The fixture takes the model over and the view gets a plain pointer to it, so the
            // model has to be kept before the view is made.
            auto& kept = xkeep (std::move (model));
            auto& view = xshow (std::make_unique<XClipRecordingMeter> (&kept));
            GuiTestSupport::pumpMessages (20);
            return view;
        }

        static XControlMeterComponent& xmodel (XGUIControlMeterComponent& view)
        {
            // The cast is dereferenced unchecked: the view must show an XControlMeterComponent.
            return *dynamic_cast<XControlMeterComponent*> (view.XgetDataModel());
        }

        // A value as the device reports it.
        static void xreport (XGUIControlMeterComponent& view, int value)
        {
            // The model must hold the new value before the handler runs, because the handler is
            // given only the model and not the value.
            xmodel (view).XupdateNetworkDSPValue (value);
            view.XcontrolComponentValueChangedHandler (&xmodel (view));
        }

        static Colour xsegmentColour (XGUIControlMeterComponent& view, int segment)
        {
            // The centre of a segment stays clear of the gaps and edges. Every call takes a new
            // snapshot, so the colour belongs to the state at the time of the call.
            return xsnapshot (view).getPixelAt (view.XgetSegmentBounds (segment).getCentreX(), view.XgetSegmentBounds (segment).getCentreY());
        }
    };
}

TEST_F (XGUIControlMeterTest, LevelIsTheShareOfTheRangeHeldToTheSegments)
{
    struct Case { int value; int lit; };
    // With 16 segments over 0 to 160 a segment stands for 10, and a part of a segment does not
    // count: 9 lights none, 10 lights one, 85 / 10 = 8.5 lights 8. Values outside the range end at
    // 0 or 16 segments.
    const Case cases[] = { { -50, 0 }, { 0, 0 }, { 9, 0 }, { 10, 1 }, { 85, 8 }, { 160, 16 }, { 500, 16 } };
    for (const auto& c : cases)
    {
        auto& view = xmeter ("METER_TYPE=\"1\" NUM_LED=\"16\" MAX=\"160\" MIN=\"0\" WIDTH=\"40\" HEIGHT=\"200\"", c.value);
        ASSERT_EQ (view.XgetSegmentCount(), 16);
        EXPECT_EQ (view.XgetCurrentLevel(), c.lit) << c.value;
        // The first, a middle and the last segment are enough to see where the lit part ends: at
        // 85, segments 1 and 8 are on and 16 is off.
        for (int segment : { 1, 8, 16 })
        {
            const auto expected = segment <= c.lit ? XGUIConstant::C_componentMeterLedOnColour : XGUIConstant::C_componentMeterLedOffColour;
            EXPECT_TRUE (xnear (xsegmentColour (view, segment), expected)) << c.value << " segment " << segment;
        }
        EXPECT_EQ (view.XgetDrawnLevel(), c.lit);
    }
}

TEST_F (XGUIControlMeterTest, SegmentCountAndSizeFollowTheCountAndTheSpace)
{
    struct Case { const char* attributes; int segments; int ledHeight; };
    // A count of zero or less falls back to 16. The height loses 25 pixels before it is shared
    // out: 200 leaves 175, and (175 - 15 * 2) / 16 gives 9, while 8 segments get (175 - 7 * 2) / 8
    // = 20. A height of 60 leaves 35, which cannot hold 32 segments, so the count drops to 35 / 4
    // = 8.
    const Case cases[] = {
        { "NUM_LED=\"0\" HEIGHT=\"200\"", 16, 9 },     // 175 pixels for 16 segments with 2-pixel gaps
        { "NUM_LED=\"-3\" HEIGHT=\"200\"", 16, 9 },
        { "NUM_LED=\"8\" HEIGHT=\"200\"", 8, 20 },
        { "NUM_LED=\"32\" HEIGHT=\"60\"", 8, 2 },       // too short: 2-pixel segments, 35 / 4 of them
    };
    for (const auto& c : cases)
    {
        auto& view = xmeter (String ("METER_TYPE=\"3\" MAX=\"100\" MIN=\"0\" WIDTH=\"40\" ") + c.attributes, 50);
        EXPECT_EQ (view.XgetSegmentCount(), c.segments) << c.attributes;
        EXPECT_EQ (view.XgetLedHeight(), c.ledHeight) << c.attributes;
        EXPECT_EQ (view.XgetLedWidth(), 30) << c.attributes;
    }

    // A horizontal meter counts from the left.
    auto& row = xmeter ("METER_TYPE=\"2\" NUM_LED=\"10\" MAX=\"100\" MIN=\"0\" WIDTH=\"228\" HEIGHT=\"60\"", 30);
    // The width of 228 less 10 leaves 218, and (218 - 9 * 2) / 10 gives 20. Segment 1 starts at 5,
    // so segment 2 starts at 5 + 20 + 2 = 27.
    EXPECT_EQ (row.XgetLedWidth(), 20);
    EXPECT_EQ (row.XgetSegmentBounds (2).getX(), 27);
    EXPECT_TRUE (xnear (xsegmentColour (row, 3), XGUIConstant::C_componentMeterLedOnColour));
    EXPECT_TRUE (xnear (xsegmentColour (row, 4), XGUIConstant::C_componentMeterLedOffColour));
}

TEST_F (XGUIControlMeterTest, AnEmptyRangeOrAnUnknownTypeLightsNothing)
{
    // With MAX equal to MIN there is no range to take a share of, so the level has to be 0 even
    // when the value equals both limits or, as in the report below, lies above them.
    auto& flat = xmeter ("METER_TYPE=\"1\" NUM_LED=\"16\" MAX=\"5\" MIN=\"5\" WIDTH=\"40\" HEIGHT=\"200\"", 5);
    EXPECT_EQ (flat.XgetCurrentLevel(), 0);
    EXPECT_TRUE (xnear (xsegmentColour (flat, 1), XGUIConstant::C_componentMeterLedOffColour));
    xreport (flat, 7);
    EXPECT_EQ (flat.XgetCurrentLevel(), 0);

    auto& unknown = xmeter ("METER_TYPE=\"1\" NUM_LED=\"16\" MAX=\"100\" MIN=\"0\" WIDTH=\"40\" HEIGHT=\"200\"", 100);
    // The type is changed in the model after the view was built, so the view has to read its data
    // again to see it. The value is at its maximum, so a lit segment would show if the type were
    // drawn as a known one.
    xmodel (unknown).XsetMeterType (static_cast<KorvelControlMeterType> (5));
    unknown.XobtainDataFromModel();
    const auto picture = xsnapshot (unknown);
    EXPECT_TRUE (xnear (picture.getPixelAt (20, 100), Colours::black)) << xhex (picture.getPixelAt (20, 100));
}

TEST_F (XGUIControlMeterTest, APeakIsHeldUntilTwoSecondsAfterItsLastRise)
{
    uint32 now = 50000;
    // The function reads the local variable by reference, so raising it moves the view's time.
    XGUIClock::XsetMillisecondCounterFunction ([&now] { return now; });
    // A destructor puts the clock back because a failed ASSERT leaves the test early. It is
    // declared after the variable and so runs before the variable goes away, leaving no function
    // that refers to a dead local.
    struct XRestoreClock { ~XRestoreClock() { XGUIClock::XsetMillisecondCounterFunction ({}); } } restoreClock;

    auto& view = xmeter ("METER_TYPE=\"3\" NUM_LED=\"16\" MAX=\"160\" MIN=\"0\" WIDTH=\"40\" HEIGHT=\"200\"", 30);
    ASSERT_EQ (view.XgetDrawnLevel(), 3);

    // A rise from 3 to 7 repaints segments 3 to 7 only and holds 7. The window's first paint
    // covers the whole view, so it is let through before the view's own repaints are counted.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&view] { return ! view.clips.isEmpty(); }));
    GuiTestSupport::pumpMessages (40);
    view.clips.clear();
    view.paints.clear();
    const auto span = view.XgetSegmentBounds (7).getUnion (view.XgetSegmentBounds (3));
    xreport (view, 75);
    EXPECT_EQ (view.XgetPeakLevel(), 7);
    EXPECT_TRUE (view.isTimerRunning());
    EXPECT_EQ (view.getTimerInterval(), 2000);
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return view.clips.getBounds().contains (span); }))
        << view.clips.getBounds().toString();
    // The window may paint the whole view again on its own (an expose); the rise itself asks
    // for the span alone, so one paint covers the span without reaching segment 9.
    const auto segment9 = view.XgetSegmentBounds (9);
    EXPECT_TRUE (std::any_of (view.paints.begin(), view.paints.end(),
                              [&] (const Rectangle<int>& clip) { return clip.contains (span) && ! clip.intersects (segment9); }))
        << view.clips.getBounds().toString();

    // Falling to 2 keeps segment 7 red.
    xreport (view, 25);
    EXPECT_EQ (view.XgetPeakLevel(), 7);
    EXPECT_TRUE (xnear (xsegmentColour (view, 7), XGUIConstant::C_componentMeterLedPeakColour));
    EXPECT_TRUE (xnear (xsegmentColour (view, 5), XGUIConstant::C_componentMeterLedOffColour));

    // A new rise to 9 restarts the hold.
    view.stopTimer();
    xreport (view, 95);
    EXPECT_EQ (view.XgetPeakLevel(), 9);
    EXPECT_TRUE (view.isTimerRunning());

    // A timer that fires before two seconds since the rise keeps the peak for the rest.
    now += 1500;
    view.timerCallback();
    EXPECT_EQ (view.XgetPeakLevel(), 9);
    EXPECT_TRUE (view.isTimerRunning());
    EXPECT_EQ (view.getTimerInterval(), 500);

    now += 500;
    view.timerCallback();
    // Without a held peak the peak level is -1, which cannot be mistaken for level 0.
    EXPECT_EQ (view.XgetPeakLevel(), -1);
    EXPECT_FALSE (view.isTimerRunning());
    xreport (view, 25);
    EXPECT_TRUE (xnear (xsegmentColour (view, 9), XGUIConstant::C_componentMeterLedOffColour));

    // A plain meter never holds a peak.
    auto& plain = xmeter ("METER_TYPE=\"1\" NUM_LED=\"16\" MAX=\"160\" MIN=\"0\" WIDTH=\"40\" HEIGHT=\"200\"", 30, 60);
    xreport (plain, 150);
    EXPECT_EQ (plain.XgetPeakLevel(), -1);
    EXPECT_FALSE (plain.isTimerRunning());
}

TEST_F (XGUIControlMeterTest, TheMeterPageShowsLitOffAndPeakSegments)
{
    // Eight meters side by side, one of them holding a peak above its level.
    Array<XClipRecordingMeter*> meters;
    // Index times 20 gives the levels 0, 2, 4 and so on up to 14. A step of 50 leaves 10 pixels
    // between meters that are 40 wide.
    for (int index = 0; index < 8; ++index)
        meters.add (&xmeter ("METER_TYPE=\"3\" NUM_LED=\"16\" MAX=\"160\" MIN=\"0\" WIDTH=\"40\" HEIGHT=\"200\" MAX_LABEL=\"Max\"",
                             index * 20, 10 + index * 50));
    // The level goes from 4 up to 15 and back to 4, which leaves segment 15 as the peak. The
    // picture has to be taken within the two-second hold.
    xreport (*meters[2], 150);
    xreport (*meters[2], 40);
    GuiTestSupport::pumpMessages (60);

    const auto file = GuiTestSupport::screenshot ("meter-page");
    const auto screen = GuiTestSupport::loadScreenshot (file);
    ASSERT_TRUE (screen.isValid());
    auto pixel = [&screen] (XGUIControlMeterComponent& meter, int segment)
    {
        // The screenshot shows the screen and not a single view, so the centre of the segment is
        // converted to screen coordinates before the pixel is read.
        const auto at = meter.localPointToGlobal (meter.XgetSegmentBounds (segment).getCentre());
        return screen.getPixelAt (at.x, at.y);
    };
    EXPECT_TRUE (xnear (pixel (*meters[7], 14), XGUIConstant::C_componentMeterLedOnColour));
    EXPECT_TRUE (xnear (pixel (*meters[7], 15), XGUIConstant::C_componentMeterLedOffColour));
    EXPECT_TRUE (xnear (pixel (*meters[2], 4), XGUIConstant::C_componentMeterLedOnColour));
    EXPECT_TRUE (xnear (pixel (*meters[2], 5), XGUIConstant::C_componentMeterLedOffColour));
    EXPECT_TRUE (xnear (pixel (*meters[2], 15), XGUIConstant::C_componentMeterLedPeakColour));
    EXPECT_TRUE (xnear (pixel (*meters[0], 1), XGUIConstant::C_componentMeterLedOffColour));
}
