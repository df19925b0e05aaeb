/*
 * Shows LED views in a window and checks when the lamp is lit, which colours it has and how much
 * is repainted on a new value. The fixture creates a model from an attribute string, and a view
 * built on that model is put on screen. Values then reach the view as they would from a device,
 * first into the model and then through the view's change handler. The counting view records its
 * paints, so a test can tell a needless repaint from a needed one.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlLedComponent.h"
#include "XControlViewTestSupport.h"

#include <gtest/gtest.h>

using namespace XControlViewTest;

namespace
{
    // Counts its paints and keeps the clip of each.
    class XCountingLedView : public XGUIControlLedComponent
    {
    public:
        using XGUIControlLedComponent::XGUIControlLedComponent;

        void paint (Graphics& g) override
        {
            // The count and the list of clips grow together, so a paint count taken earlier is
            // also the index in clips of the first paint after it.
            ++paints;
            lastClip = g.getClipBounds();
            clips.add (lastClip);
            XGUIControlLedComponent::paint (g);
        }

        int paints = 0;
        Rectangle<int> lastClip;
        Array<Rectangle<int>> clips;
    };

    class XGUIControlLedTest : public XControlViewFixture
    {
    protected:
        // The view is handed over to the fixture, and only a reference comes back for the test to
        // use.
        XCountingLedView& xled (XTestLed& model)
        {
            return xshow (std::make_unique<XCountingLedView> (&model), KorvelGUIRunTimeMode);
        }

        // A value of the LED's parameter as the device reports it.
        static void xreport (XTestLed& model, XGUIControlLedComponent& view, int value)
        {
            // The model must be updated first: the handler is given the model and no value, so it
            // can only read what is stored there.
            model.XupdateNetworkDSPValue (value);
            view.XcontrolComponentValueChangedHandler (&model);
        }
    };
}

TEST_F (XGUIControlLedTest, TheLampFollowsThresholdAndReverse)
{
    struct Case
    {
        int threshold;
        int value;
        bool reverse;
        bool lit;
    };
    // The lamp is lit when the value has reached the threshold, equality included, and REVERSE
    // then inverts the result. So -6 against -5 is dark, but lit when reversed.
    const Case cases[] = {
        { 0, 0, false, true },
        { 0, 0, true, false },
        { 10, 9, false, false },
        { 10, 11, false, true },
        { 10, 11, true, false },
        { -5, -6, false, false },
        { -5, -5, false, true },
        { -5, -6, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.threshold) + " " + String (c.value) + (c.reverse ? " reversed" : ""));
        auto& model = xcontrol<XTestLed> (C_ledID, "THRESHOLD=\"" + String (c.threshold) + "\" LED_COLOR=\"lime\""
                                                   + (c.reverse ? " REVERSE=\"TRUE\"" : "") + " MAX=\"100\" MIN=\"-100\""
                                                   " COMP_COLOR=\"black\" BORDER_COLOR=\"transparent\"", 80, 30);
        // The value is set before the view exists, so this also checks that a new view takes its
        // first state from the model without a report.
        model.XupdateNetworkDSPValue (c.value);
        auto& view = xled (model);
        EXPECT_EQ (view.XisLit(), c.lit);
        const auto lamp = xsnapshot (view).getPixelAt (12, 15);
        // A dark lamp is its own colour at 30 % over the black component: lime's green of 255
        // comes out near 77.
        const auto expected = c.lit ? Colours::lime : Colours::black.overlaidWith (Colours::lime.withAlpha (0.3f));
        EXPECT_TRUE (xnear (lamp, expected)) << xhex (lamp) << " " << xhex (expected);
    }
    GuiTestSupport::screenshot ("control-leds");
}

TEST_F (XGUIControlLedTest, AnUnknownColourNameGivesARedLamp)
{
    auto& model = xcontrol<XTestLed> (C_ledID, "LED_COLOR=\"no such colour\"");
    auto& view = xled (model);
    // The fallback applies to the dim colour as well, which is the same red at an alpha of 0.3.
    EXPECT_EQ (view.XgetLedColour(), Colours::red);
    EXPECT_EQ (view.XgetDimColour(), Colours::red.withAlpha (0.3f));
}

TEST_F (XGUIControlLedTest, OnlyACrossingOfTheThresholdRepaintsAndOnlyTheLamp)
{
    auto& model = xcontrol<XTestLed> (C_ledID, "THRESHOLD=\"10\" MAX=\"100\" MIN=\"0\"", 120, 40);
    // Starts below the threshold of 10, so that the lamp is dark and the first value over it is a
    // crossing.
    model.XupdateNetworkDSPValue (0);
    auto& view = xled (model);
    // The window's own paints first (a loaded display sends its exposures late), so that only
    // the view's own repaints follow: the window has settled once 300 ms pass without a paint.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return view.paints > 0; }));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&]
    {
        const int seen = view.paints;
        GuiTestSupport::pumpMessages (300);
        return view.paints == seen;
    }));
    ASSERT_FALSE (view.XisLit());

    const int before = view.paints;
    xreport (model, view, 5);
    // A repaint is only requested by the handler and arrives later as a message, so the queue has
    // to run for a while before an unchanged count means anything.
    GuiTestSupport::pumpMessages (50);
    EXPECT_EQ (view.paints, before);
    EXPECT_FALSE (view.XisLit());

    xreport (model, view, 50);
    // The state changes within the report itself, before the paint that shows it has arrived.
    EXPECT_TRUE (view.XisLit());
    // The crossing repaints the lamp alone: a paint clipped to it arrives.
    const auto lamp = view.XgetLampBounds().expanded (1);
    // Looks through the paints since the last count, as others may come in between. The lamp's
    // bounds are widened by one pixel to allow for rounding of the clip; a paint of the whole view
    // would still not fit inside.
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&]
    {
        for (int i = before; i < view.clips.size(); ++i)
            if (lamp.contains (view.clips[i]))
                return true;
        return false;
    })) << view.lastClip.toString();
}
