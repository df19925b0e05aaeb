#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XControlDialTestSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/KorvelGUIUtility/XMouseMoveEventFilter.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

/*  Dial, meter and key views on a page shown on the Xvfb display, with the program's own
    definition tables, the mouse-move filter on a clock the test fires itself, and helpers that
    make the framework's mouse events. */
namespace XValueViewTest
{
    // The filter's period, fired by the test.
    class XFilterClock : public XMouseFilterTimerSource
    {
    public:
        void XstartFilterTimer (int) override   { running = true; }
        void XstopFilterTimer() override        { running = false; }

        void xfire()
        {
            if (running)
                XMouseMoveEventFilter::XgetInstance()->timerCallback();
        }

        bool running = false;
    };

    class XValueViewFixture : public XControlDialTest::XDialFixture
    {
    protected:
        void SetUp() override
        {
            XControlDialTest::XDialFixture::SetUp();
            PALVET_REQUIRE_DISPLAY();
            XGUIConstant::XinitializeConstant();
            XMouseMoveEventFilter::XgetInstance()->XsetTimerSource (&clock);
            page.setSize (640, 480);
            page.addToDesktop (0);
            page.setVisible (true);
            GuiTestSupport::pumpMessages (20);
        }

        void TearDown() override
        {
            views.clear();
            page.removeFromDesktop();
            XMouseMoveEventFilter::XgetInstance()->XclearEvents();
            XMouseMoveEventFilter::XgetInstance()->XsetTimerSource (nullptr);
            models.clear();
            XControlDialTest::XDialFixture::TearDown();
        }

        // Puts the view on the page as a page display does: initialised, read from its model,
        // placed, in the mode, with its covers.
        template <typename View>
        View& xshow (std::unique_ptr<View> view, KorvelGUIOperatingMode mode = KorvelGUIRunTimeMode)
        {
            auto& shown = *view;
            shown.XobjectInitialize();
            page.addAndMakeVisible (shown);
            shown.XsetGUIOperatingMode (mode, true);
            shown.XobtainDataFromModel();
            shown.XrefreshGUIObject();
            shown.XinstantiateGUIChildObject();
            // The device answers: no offline cover.
            shown.XcontrolComponentOnlineStatusChangedHandler (shown.XgetDataModel(), true);
            views.push_back (std::move (view));
            return shown;
        }

        // Keeps a model for the whole test (it outlives the views).
        template <typename Model>
        Model& xkeep (std::unique_ptr<Model> model)
        {
            auto& kept = *model;
            models.push_back (std::move (model));
            return kept;
        }

        // A mouse event on the component, pressed at `down` and now at `position`.
        static MouseEvent xevent (Component& component, Point<int> position, Point<int> down, int clicks = 1,
                                  ModifierKeys modifiers = ModifierKeys (ModifierKeys::leftButtonModifier))
        {
            const auto time = Time::getCurrentTime();
            return MouseEvent (Desktop::getInstance().getMainMouseSource(), position.toFloat(), modifiers,
                               MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation,
                               MouseInputSource::defaultRotation, MouseInputSource::defaultTiltX, MouseInputSource::defaultTiltY,
                               &component, &component, time, down.toFloat(), time, clicks, position != down);
        }

        // A press, the movements (distances from the press) and a release on the component; the
        // filter's period fires after the movements given in `fireAfter` (indices).
        static void xpress (Component& component, int clicks = 1)
        {
            const Point<int> at (component.getWidth() / 2, component.getHeight() / 2);
            component.mouseDown (xevent (component, at, at, clicks));
        }
        static void xdrag (Component& component, Point<int> distance, int clicks = 1)
        {
            const Point<int> at (component.getWidth() / 2, component.getHeight() / 2);
            component.mouseDrag (xevent (component, at + distance, at, clicks));
        }
        static void xrelease (Component& component, Point<int> distance = {}, int clicks = 1)
        {
            const Point<int> at (component.getWidth() / 2, component.getHeight() / 2);
            component.mouseUp (xevent (component, at + distance, at, clicks));
        }

        static Image xsnapshot (Component& component)    { return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f); }

        static bool xnear (Colour actual, Colour expected, int tolerance = 3)
        {
            return std::abs ((int) actual.getAlpha() - (int) expected.getAlpha()) <= tolerance
                && std::abs ((int) actual.getRed() - (int) expected.getRed()) <= tolerance
                && std::abs ((int) actual.getGreen() - (int) expected.getGreen()) <= tolerance
                && std::abs ((int) actual.getBlue() - (int) expected.getBlue()) <= tolerance;
        }

        static String xhex (Colour colour)    { return colour.toDisplayString (true); }

        XFilterClock clock;
        Component page;
        std::vector<std::unique_ptr<XBaseObject>> models;
        std::vector<std::unique_ptr<Component>> views;
    };
}
