/*
 * Sends presses, releases and timer ticks to button views and checks the value left in the model,
 * the view's pressed state and its pixels. The fixture helpers build a model from XML attributes,
 * show a view on it and deliver mouse events directly. Timing tests set the fixture's clock `now`
 * before each event, because hold and repeat are worked out from that clock. Values go from view
 * to model, and a test plays the device by updating the model through XupdateNetworkDSPValue.
 */
#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlButtonComponent.h"
#include "XControlViewTestSupport.h"
#include "KorvelID/XLogCapture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace XControlViewTest;

namespace
{
    class XGUIControlButtonTest : public XControlViewFixture
    {
    protected:
        // The model must outlive the view, which keeps a pointer to it. Several views may share
        // one model, as the editing and run-time views below do.
        XGUIControlButtonComponent& xbutton (XTestButton& model, KorvelGUIOperatingMode mode = KorvelGUIRunTimeMode)
        {
            return xshow (std::make_unique<XGUIControlButtonComponent> (&model), mode);
        }

        // A touch of the view as the framework delivers it: press, then release.
        void xpress (XGUIControlButtonComponent& view, ModifierKeys mods = ModifierKeys (ModifierKeys::leftButtonModifier))
        {
            // The press and the matching release use the same point inside the view, so position
            // plays no part in these tests.
            view.mouseDown (xevent (view, { 20, 20 }, mods));
        }
        void xrelease (XGUIControlButtonComponent& view, ModifierKeys mods = ModifierKeys (ModifierKeys::leftButtonModifier))
        {
            view.mouseUp (xevent (view, { 20, 20 }, mods));
        }

        // A momentary button of range 0 to 1 at its off value.
        XTestButton& xmomentary (int hold, int repeat, bool reversed, int type = 13)
        {
            // Hold and repeat are in milliseconds. A repeat of 0 gives a plain hold without
            // pulses.
            auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"" + String (type) + "\" MAX=\"1\" MIN=\"0\""
                                                                 " BUTTON_MIN_HOLD_TIME=\"" + String (hold) + "\""
                                                                 " BUTTON_REPEAT_TIME=\"" + String (repeat) + "\""
                                                                 + (reversed ? " REVERSE=\"TRUE\"" : ""));
            // Starts the model at rest, which is the maximum for a reversed button, so that the
            // first press is a visible change.
            model.XupdateNetworkDSPValue (reversed ? 1 : 0);
            return model;
        }
    };

    // One step of a momentary button: at this time a press, a release or a timer tick, then the
    // value the model holds and the timer's next interval (0: not running).
    struct XStep
    {
        // Milliseconds since the start of the case, not since the previous step.
        int at;
        char action;   // 'd' press, 'u' release, 't' timer tick
        int value;
        int timer;
    };

    struct XMomentaryCase
    {
        const char* name;
        int hold;
        int repeat;
        bool reversed;
        std::vector<XStep> steps;
    };
}

TEST_F (XGUIControlButtonTest, MomentaryHoldAndRepeatFollowTheClock)
{
    // With hold 50 and repeat 300 the on phase lasts 300 - 50 = 250 and the off phase 50. A
    // release sends off at once if the hold has passed, otherwise the timer gets the rest: a tap
    // released at 10 leaves 50 - 10 = 40, and a release at 320 after the on at 300 leaves 350 -
    // 320 = 30. With repeat 60 the on phase would be only 10, so it is raised to the hold and a
    // full cycle takes 100.
    const XMomentaryCase cases[] = {
        { "a 10 ms tap holds 50 ms", 50, 0, false,
          { { 0, 'd', 1, 0 }, { 10, 'u', 1, 40 }, { 50, 't', 0, 0 } } },
        { "a long press sends off at release", 50, 0, false,
          { { 0, 'd', 1, 0 }, { 400, 'u', 0, 0 } } },
        { "repeat 300: on 250, off 50; release 20 ms after an on waits for the hold", 50, 300, false,
          { { 0, 'd', 1, 250 }, { 250, 't', 0, 50 }, { 300, 't', 1, 250 }, { 320, 'u', 1, 30 }, { 350, 't', 0, 0 } } },
        { "repeat 300: a release in the off phase sends nothing more", 50, 300, false,
          { { 0, 'd', 1, 250 }, { 250, 't', 0, 50 }, { 270, 'u', 0, 0 } } },
        { "repeat 300: a release late in the on phase sends off at once", 50, 300, false,
          { { 0, 'd', 1, 250 }, { 100, 'u', 0, 0 } } },
        { "repeat 60 below twice the hold: on 50, off 50", 50, 60, false,
          { { 0, 'd', 1, 50 }, { 50, 't', 0, 50 }, { 100, 't', 1, 50 }, { 150, 't', 0, 50 }, { 200, 't', 1, 50 } } },
        { "an early tick only waits", 50, 300, false,
          { { 0, 'd', 1, 250 }, { 200, 't', 1, 50 }, { 250, 't', 0, 50 } } },
        { "reversed: on is the minimum, off the maximum", 50, 0, true,
          { { 0, 'd', 0, 0 }, { 10, 'u', 0, 40 }, { 50, 't', 1, 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& model = xmomentary (c.hold, c.repeat, c.reversed);
        auto& view = xbutton (model);
        // Step times are added to this start, since the clock carries on from case to case and is
        // not reset to zero.
        const uint32 start = now;
        for (const auto& step : c.steps)
        {
            SCOPED_TRACE (String (step.at) + " " + step.action);
            now = start + (uint32) step.at;
            if (step.action == 'd')
                xpress (view);
            else if (step.action == 'u')
                xrelease (view);
            else
                view.timerCallback();
            EXPECT_EQ (model.XgetUIRawValue(), step.value);
            EXPECT_EQ (view.isTimerRunning() ? view.getTimerInterval() : 0, step.timer);
        }
        // Moves the clock well past the last step of the case, so that no hold or pulse time of
        // this button can reach into the next one.
        now = start + 10000;
    }
}

// A momentary button that loses its view while pressed gets no release event. The view itself has
// to send the off value, or the device would stay on.
TEST_F (XGUIControlButtonTest, AMomentaryHoldEndsWithTheOffValueWhenItsViewGoes)
{
    enum Way { hidden, pageHidden, removed, destroyed };
    // Each way starts with a fresh model and view in the on phase, so the value 0 afterwards can
    // only come from the view's going.
    for (Way way : { hidden, pageHidden, removed, destroyed })
    {
        SCOPED_TRACE ((int) way);
        auto& model = xmomentary (50, 300, false);
        auto& view = xbutton (model);
        xpress (view);
        ASSERT_EQ (model.XgetUIRawValue(), 1);
        ASSERT_TRUE (view.isTimerRunning());

        switch (way)
        {
            case hidden:      view.setVisible (false); break;
            // Here the view's own visible flag does not change; it has to notice that its parent
            // was hidden.
            case pageHidden:  page.setVisible (false); break;
            case removed:     page.removeChildComponent (&view); break;
            // The view just shown is the last one in the list. Its model stays alive, so the value
            // its destructor leaves can still be read below.
            case destroyed:   views.pop_back(); break;
        }
        EXPECT_EQ (model.XgetUIRawValue(), 0);
        // After the destroyed case `view` refers to a deleted object, so only the model may be
        // looked at.
        if (way != destroyed)
        {
            EXPECT_FALSE (view.isTimerRunning());
            EXPECT_FALSE (view.XisPressed());
            // Zero means that no further on phase is planned; a time left here could start the
            // pulse again.
            EXPECT_EQ (view.XgetNextOnTime(), 0);
        }
        // Undoes the hidden page, so that the next way starts with a view that is really showing.
        page.setVisible (true);
    }

    // A view that goes during the off phase of the pulse leaves the value off and sends nothing.
    auto& model = xmomentary (50, 300, false);
    auto& view = xbutton (model);
    xpress (view);
    // 250 is the length of the on phase, 300 less the hold of 50, so this tick switches the value
    // off and starts the off phase.
    now += 250;
    view.timerCallback();
    ASSERT_EQ (model.XgetUIRawValue(), 0);
    model.XupdateNetworkDSPValue (0);
    view.setVisible (false);
    EXPECT_EQ (model.XgetUIRawValue(), 0);
    EXPECT_FALSE (view.isTimerRunning());
}

// These kinds leave the value alone at the press and change it only at the release, the opposite
// of the momentary kinds.
TEST_F (XGUIControlButtonTest, ActionAndToggleButtonsSendOnRelease)
{
    struct Case
    {
        const char* attributes;
        int start;
        int afterPress;
        int afterRelease;
    };
    // A toggle goes to the maximum only from the minimum; from any other value it goes to the
    // minimum, so 3 in a range of 0 to 5 becomes 0. The action kinds, 1 and 9, send the target
    // value 7, and pressing one that already holds 7 leaves it at 7.
    const Case cases[] = {
        { "BUTTON_TYPE=\"4\" MAX=\"5\" MIN=\"0\"", 0, 0, 5 },
        { "BUTTON_TYPE=\"4\" MAX=\"5\" MIN=\"0\"", 5, 5, 0 },
        { "BUTTON_TYPE=\"4\" MAX=\"5\" MIN=\"0\"", 3, 3, 0 },
        // The reverse flag only changes how a toggle is drawn.
        { "BUTTON_TYPE=\"10\" MAX=\"5\" MIN=\"0\" REVERSE=\"TRUE\"", 0, 0, 5 },
        { "BUTTON_TYPE=\"1\" MAX=\"9\" MIN=\"0\"", 0, 0, 7 },
        { "BUTTON_TYPE=\"9\" MAX=\"9\" MIN=\"0\"", 7, 7, 7 },
        // Not controllable: the touch does nothing at all.
        { "BUTTON_TYPE=\"4\" MAX=\"5\" MIN=\"0\" NON_CONTROLLABLE=\"TRUE\"", 0, 0, 0 },
        { "BUTTON_TYPE=\"13\" MAX=\"5\" MIN=\"0\" NON_CONTROLLABLE=\"TRUE\"", 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto& model = xcontrol<XTestButton> (C_buttonID, c.attributes);
        // Set for every row. The toggles are expected to ignore it, which is why none of their
        // results is 7.
        model.XsetUIRawTargetValue (7);
        model.XupdateNetworkDSPValue (c.start);
        auto& view = xbutton (model);
        xpress (view);
        EXPECT_EQ (model.XgetUIRawValue(), c.afterPress);
        // A button that is not controllable must not even look pressed, so the pressed state is
        // checked apart from the value.
        EXPECT_EQ (view.XisPressed(), String (c.attributes).contains ("NON_CONTROLLABLE") ? false : true);
        xrelease (view);
        EXPECT_EQ (model.XgetUIRawValue(), c.afterRelease);
        EXPECT_FALSE (view.XisPressed());
    }
}

TEST_F (XGUIControlButtonTest, TouchesInEditingModeOrWithCtrlSelectInsteadOfPressing)
{
    // Both views work on this one model, so its value must still be 0 when the run-time view is
    // first used.
    auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\" MAX=\"1\" MIN=\"0\"");
    auto& editing = xbutton (model, KorvelGUIEditingMode);
    xpress (editing);
    xrelease (editing);
    EXPECT_EQ (model.XgetUIRawValue(), 0);
    EXPECT_FALSE (editing.XisPressed());
    EXPECT_TRUE (page.requests.contains ("select view")) << page.requests.joinIntoString ("|");

    page.requests.clear();
    auto& running = xbutton (model, KorvelGUIRunTimeMode);
    // The left button is part of the modifiers, as in a real click; Ctrl alone would describe an
    // event without a pressed button.
    const ModifierKeys ctrl (ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier);
    xpress (running, ctrl);
    xrelease (running, ctrl);
    EXPECT_EQ (model.XgetUIRawValue(), 0);
    EXPECT_TRUE (page.requests.contains ("toggle select view")) << page.requests.joinIntoString ("|");

    // A plain touch in run-time mode presses it and asks for the focus once.
    page.requests.clear();
    xpress (running);
    xrelease (running);
    EXPECT_EQ (model.XgetUIRawValue(), 1);
    // Compares the whole list and not just one entry, so a second focus request or a stray
    // selection would fail here.
    EXPECT_EQ (page.requests.joinIntoString ("|"), "focus");
}

TEST_F (XGUIControlButtonTest, ColoursAndCoversAtThePixels)
{
    // Custom kinds draw flat: the off colour in the off state, the body colour in the on state.
    auto& toggle = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"10\" MAX=\"1\" MIN=\"0\" COMP_COLOR=\"blue\""
                                                      " BUTTON_OFF_COLOR=\"yellow\" BORDER_COLOR=\"transparent\"");
    auto& view = xbutton (toggle);
    // The same point is read in each picture, so differences between them come from state and
    // colour and not from the place.
    const Point<int> probe (8, 20);
    EXPECT_EQ (xhex (xsnapshot (view).getPixelAt (probe.x, probe.y)), xhex (Colours::yellow));
    toggle.XupdateNetworkDSPValue (1);
    EXPECT_EQ (xhex (xsnapshot (view).getPixelAt (probe.x, probe.y)), xhex (Colours::blue));

    // Pressed: pink at alpha 0.4 over the body.
    xpress (view);
    const auto pressed = xsnapshot (view).getPixelAt (probe.x, probe.y);
    // Blending two colours rounds each channel, so the covered colours are compared with a
    // tolerance; the flat ones above have to match exactly.
    EXPECT_TRUE (xnear (pressed, Colours::blue.overlaidWith (XGUIConstant::C_controlButtonPressedCoverColour))) << xhex (pressed);
    xrelease (view);

    // An action button away from its target value wears the off cover; at it, none.
    auto& action = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"9\" MAX=\"9\" MIN=\"0\" COMP_COLOR=\"blue\" BORDER_COLOR=\"transparent\"");
    // The target is set before the view is created, and the model's value is not yet 7, so the
    // first picture already shows the cover.
    action.XsetUIRawTargetValue (7);
    auto& actionView = xbutton (action);
    const auto covered = xsnapshot (actionView).getPixelAt (probe.x, probe.y);
    EXPECT_TRUE (xnear (covered, Colours::blue.overlaidWith (XGUIConstant::C_controlButtonOffCoverColour))) << xhex (covered);
    action.XupdateNetworkDSPValue (7);
    // Makes the view read the model again, so that its cover is decided by the new value 7 before
    // the next picture is taken.
    actionView.XobtainDataFromModel();
    EXPECT_EQ (xhex (xsnapshot (actionView).getPixelAt (probe.x, probe.y)), xhex (Colours::blue));

    // Without a target value the cover never shows.
    auto& untargeted = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"9\" MAX=\"9\" MIN=\"0\" COMP_COLOR=\"blue\" BORDER_COLOR=\"transparent\"");
    auto& untargetedView = xbutton (untargeted);
    EXPECT_EQ (xhex (xsnapshot (untargetedView).getPixelAt (probe.x, probe.y)), xhex (Colours::blue));

    // An off colour that names no colour falls back to the body colour.
    auto& unnamed = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"13\" MAX=\"1\" MIN=\"0\" COMP_COLOR=\"blue\" BUTTON_OFF_COLOR=\"no such\"");
    // Asks the view for the colour it settled on, so no particular on or off state has to be
    // drawn.
    EXPECT_EQ (xhex (xbutton (unnamed).XgetOffColour()), xhex (Colours::blue));

    GuiTestSupport::screenshot ("control-buttons");
}

TEST_F (XGUIControlButtonTest, ImageKindsShowTheBlankPictureWhenTheirOwnIsMissing)
{
    auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"8\" MAX=\"1\" MIN=\"0\" BUTTON_IMG_NAME=\"missing.png\"");
    auto& view = xbutton (model);
    ASSERT_TRUE (view.XgetOffImage().isValid());
    ASSERT_TRUE (view.XgetOnImage().isValid());
    int size = 0;
    // The reference picture comes from the embedded resources. A null result would mean that the
    // resource was renamed or removed, so the test stops before decoding it.
    const char* blank = BinaryData::getNamedResource ("BlankImage_png", size);
    ASSERT_NE (blank, nullptr);
    const auto expected = ImageFileFormat::loadFrom (blank, (size_t) size);
    // Compares the size of the pictures, not their pixels.
    EXPECT_EQ (view.XgetOffImage().getBounds(), expected.getBounds());
    // Plain kinds load no picture.
    auto& plain = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"");
    EXPECT_FALSE (xbutton (plain).XgetOffImage().isValid());
}

TEST_F (XGUIControlButtonTest, UnknownKindsLogAndSendNothing)
{
    auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"42\" MAX=\"1\" MIN=\"0\"");
    auto& view = xbutton (model);
    const int before = model.XgetUIRawValue();
    // Capture starts after the view has been built and shown, so the counts below cover the two
    // touches only.
    XLogCapture log;
    xpress (view);
    xrelease (view);
    EXPECT_EQ (model.XgetUIRawValue(), before);
    // Press and release each report the unknown type once and under their own method name, so
    // neither may return early without a message.
    EXPECT_EQ (log.XcountErrorLines ("XGUIControlButtonComponent->xcontrolMouseDown: Unknown button type :42"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XGUIControlButtonComponent->xcontrolMouseUp: Unknown button type :42"), 1);
}
