/*
 * Drives dial views with simulated mouse events and checks the value the model ends up with, what
 * the view shows, or both. Each test builds its dial from an attribute string, in which DIAL_TYPE
 * picks the kind. Presses, drags and releases go to the knob, the buttons or the view itself, and
 * the result is read back from the model. The first movement of a drag is written at once; later
 * ones wait in a mouse-move filter, so a check made before the release can still see the older
 * value. Tests end the filter's period by hand with clock.xfire().
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlDialComponent.h"
#include "XValueViewTestSupport.h"

#include <gtest/gtest.h>

using namespace XValueViewTest;
using namespace XControlDialTest;

namespace
{
    class XGUIControlDialTest : public XValueViewFixture
    {
    protected:
        // A dial read from the attributes (and address children), at a value, shown in run-time mode.
        XGUIControlDialComponent& xdial (const String& attributes, int value, const String& children = {})
        {
            // The view is built on the model's address, so the model goes to xkeep and has to stay
            // alive as long as the view. The white component colour matters to the tests that
            // compare pixels with white or expect a bright background.
            auto& model = xkeep (xloadDial ("X=\"10\" Y=\"10\" F_SIZE=\"10\" COMP_COLOR=\"white\" BORDER_COLOR=\"transparent\" "
                                            + attributes, children));
            // Set before the view exists, so that the first paint already places the knob for this
            // value and a drag starts from it.
            model.XupdateNetworkDSPValue (value);
            auto& view = xshow (std::make_unique<XGUIControlDialComponent> (&model));
            xsnapshot (view);   // the first paint places the knob
            return view;
        }

        static XControlDialComponent& xmodel (XGUIControlDialComponent& view)
        {
            // The cast result is dereferenced directly, so this is for views whose data model is a
            // dial, as those from xdial are.
            return *dynamic_cast<XControlDialComponent*> (view.XgetDataModel());
        }
    };
}

TEST_F (XGUIControlDialTest, VerticalSliderPlacesItsKnobAndADragUpRaisesTheValue)
{
    // rw = 40 gives a knob 24 × 16; rh = 116 leaves a travel of 100 over 0 … 100.
    auto& view = xdial ("DIAL_TYPE=\"2\" MAX=\"100\" MIN=\"0\" STEP=\"1\" WIDTH=\"46\" HEIGHT=\"134\"", 50);
    // A travel of 100 pixels over 100 values makes one pixel worth one step, which the numbers
    // below rely on.
    ASSERT_EQ (view.XgetRailBounds().getHeight() - view.XgetKnobBounds().getHeight(), 100);
    auto* knob = view.XgetMainThumb();
    ASSERT_NE (knob, nullptr);
    // The travel starts 3 pixels down and the maximum is at the top: 3 + (100 - 50) = 53.
    EXPECT_EQ (view.XgetLastDrawnPosition(), 53);
    EXPECT_EQ (knob->getY(), 53);

    xpress (*knob);
    // Distances count from the press point and up is negative, so 10 pixels up turns 50 into 60.
    xdrag (*knob, { 0, -10 });
    EXPECT_EQ (xmodel (view).XgetUIRawValue(), 60);
    xrelease (*knob, { 0, -10 });
    EXPECT_FALSE (view.XisDragging());

    // The knob follows at once; the snapshot shows it dark where the value puts it.
    const auto picture = xsnapshot (view);
    EXPECT_EQ (knob->getY(), 43);
    // Row 43 + 8 is the middle of the 16-pixel knob. Row 83 in the next check lies well below its
    // lower edge at 59, where the bright background must show.
    EXPECT_LT (picture.getPixelAt (knob->getX() + 3, 43 + 8).getBrightness(), 0.5f);
    EXPECT_GT (picture.getPixelAt (knob->getX() + 3, 53 + 30).getBrightness(), 0.9f);

    // The ends: at the minimum the knob rests at the bottom of its travel, at the maximum at the top.
    xmodel (view).XupdateNetworkDSPValue (0);
    // Called by hand with a null sender, which the handler has to accept. For the maximum below
    // there is no such call, and the snapshot alone must find the knob in its new place.
    view.XcontrolComponentValueChangedHandler (nullptr);
    xsnapshot (view);
    EXPECT_EQ (knob->getY(), 103);
    xmodel (view).XupdateNetworkDSPValue (100);
    xsnapshot (view);
    EXPECT_EQ (knob->getY(), 3);
    GuiTestSupport::screenshot ("dial-vertical-slider");
}

TEST_F (XGUIControlDialTest, AMovementWaitingInTheFilterAtReleaseStillArrives)
{
    auto& view = xdial ("DIAL_TYPE=\"2\" MAX=\"100\" MIN=\"0\" STEP=\"1\" WIDTH=\"46\" HEIGHT=\"134\"", 50);
    auto* knob = view.XgetMainThumb();
    xpress (*knob);
    xdrag (*knob, { 0, -1 });
    EXPECT_EQ (xmodel (view).XgetUIRawValue(), 51);
    xdrag (*knob, { 0, -5 });
    xdrag (*knob, { 0, -10 });
    EXPECT_EQ (xmodel (view).XgetUIRawValue(), 51);   // held in the filter

    // The release must deliver the newest waiting movement: 50 + 10 = 60, not the 55 of the one
    // before it.
    xrelease (*knob, { 0, -10 });
    EXPECT_EQ (xmodel (view).XgetUIRawValue(), 60);   // where the finger ended
    EXPECT_FALSE (clock.running);
    // A period that ends after the release must find nothing left to send.
    clock.xfire();
    EXPECT_EQ (xmodel (view).XgetUIRawValue(), 60);
}

TEST_F (XGUIControlDialTest, RoundDialTurnsOneStepPerPixelAndStopsAtTheEnds)
{
    // A rail 100 high over 0 … 100.
    auto& view = xdial ("DIAL_TYPE=\"1\" MAX=\"100\" MIN=\"0\" STEP=\"1\" WIDTH=\"106\" HEIGHT=\"118\"", 50);
    ASSERT_EQ (view.XgetRailBounds().getHeight(), 100);
    auto* knob = view.XgetMainThumb();
    ASSERT_NE (knob, nullptr);

    struct Case { int dy; int expected; };
    // Down lowers the value: 30 pixels down from 50 gives 20. 400 pixels would give -350 or 450,
    // which are held at 0 and 100.
    const Case cases[] = { { 30, 20 }, { -30, 80 }, { 400, 0 }, { -400, 100 } };
    for (const auto& c : cases)
    {
        // Back to 50 for each case, because the previous one leaves its own result in the model.
        xmodel (view).XupdateNetworkDSPValue (50);
        xpress (*knob);
        xdrag (*knob, { 0, c.dy });
        xrelease (*knob, { 0, c.dy });
        EXPECT_EQ (xmodel (view).XgetUIRawValue(), c.expected) << c.dy;
    }

    // Only the circle takes touches.
    EXPECT_FALSE (knob->hitTest (2, 2));
    EXPECT_TRUE (knob->hitTest (50, 50));
}

TEST_F (XGUIControlDialTest, StepButtonsUseTheScaleAndStayInTheRange)
{
    auto& view = xdial ("DIAL_TYPE=\"6\" MAX=\"100\" MIN=\"0\" STEP=\"1\" WIDTH=\"150\" HEIGHT=\"60\"", 99);
    auto* up = view.XgetFurtherThumb (0);
    auto* down = view.XgetFurtherThumb (1);
    auto* times1 = view.XgetFurtherThumb (2);
    auto* times5 = view.XgetFurtherThumb (3);
    ASSERT_TRUE (up != nullptr && down != nullptr && times1 != nullptr && times5 != nullptr);
    EXPECT_TRUE (times1->XisHighlighted());

    xpress (*times5);
    xrelease (*times5);
    // The chosen scale outlives the release of its button and applies to the presses that follow.
    EXPECT_EQ (view.XgetStepMultiplier(), 5);
    EXPECT_TRUE (times5->XisHighlighted());
    EXPECT_FALSE (times1->XisHighlighted());

    xpress (*up);
    xrelease (*up);
    // 99 + 5 would be 104, so the step is cut to the maximum instead of being refused.
    EXPECT_EQ (xmodel (view).XgetUIRawValue(), 100);

    xmodel (view).XupdateNetworkDSPValue (3);
    xpress (*down);
    // Checked before the release: the step is taken on the press. 3 - 5 = -2 is held at 0, and a
    // further press at the minimum leaves it there.
    EXPECT_EQ (xmodel (view).XgetUIRawValue(), 0);
    xrelease (*down);
    xpress (*down);
    xrelease (*down);
    EXPECT_EQ (xmodel (view).XgetUIRawValue(), 0);
}

TEST_F (XGUIControlDialTest, OptionBoxListsAtMost501ValuesAfterTooManyItems)
{
    auto& view = xdial ("DIAL_TYPE=\"7\" MAX=\"1000\" MIN=\"0\" STEP=\"1\" WIDTH=\"120\" HEIGHT=\"40\"", 3);
    auto* list = view.XgetOptionList();
    ASSERT_NE (list, nullptr);
    // The range has 1001 values. The list holds the notice and the first 501 of them, 0 to 500.
    ASSERT_EQ (list->getNumItems(), 502);
    EXPECT_EQ (list->getItemText (0), "Too many items");
    EXPECT_EQ (list->getItemId (0), XGUIControlDialComponent::C_tooManyItemsID);
    // Value items have the id value + 1, since JUCE reserves id 0 for no selection. The notice
    // takes index 0, so index and id agree here: item 501 stands for value 500.
    EXPECT_EQ (list->getItemId (501), 501);
    EXPECT_EQ (list->getSelectedId(), 4);

    // Picking the notice must not write a value. Synchronous notification makes the view react
    // before the next line checks.
    list->setSelectedId (XGUIControlDialComponent::C_tooManyItemsID, sendNotificationSync);
    EXPECT_EQ (xmodel (view).XgetUIRawValue(), 3);
    // Id 8 stands for value 7.
    list->setSelectedId (8, sendNotificationSync);
    EXPECT_EQ (xmodel (view).XgetUIRawValue(), 7);
}

TEST_F (XGUIControlDialTest, OptionTextsKeepQuotedSeparatorsAndFallBackToValues)
{
    auto& view = xdial ("DIAL_TYPE=\"7\" MAX=\"2\" MIN=\"0\" STEP=\"1\" WIDTH=\"120\" HEIGHT=\"40\" OPTION_LABEL=\"'a,b',c\"", 0);
    // The comma inside the quotes does not split the text, and the quotes stay part of it.
    ASSERT_EQ (view.XgetOptionTexts(), StringArray ({ "'a,b'", "c" }));
    auto* list = view.XgetOptionList();
    ASSERT_EQ (list->getNumItems(), 3);
    EXPECT_EQ (list->getItemText (0), "'a,b'");
    EXPECT_EQ (list->getItemText (1), "c");
    // There are three values but two texts, so the last value shows its own number.
    EXPECT_EQ (list->getItemText (2), "2");
}

TEST_F (XGUIControlDialTest, EmptyRangesAndZeroStepsSendNothing)
{
    // With equal ends there is no span to divide by: the drag must leave 5 alone, and the knob
    // rests at the bottom of its travel.
    auto& flat = xdial ("DIAL_TYPE=\"2\" MAX=\"5\" MIN=\"5\" STEP=\"1\" WIDTH=\"46\" HEIGHT=\"134\"", 5);
    auto* knob = flat.XgetMainThumb();
    xpress (*knob);
    xdrag (*knob, { 0, -50 });
    xrelease (*knob, { 0, -50 });
    EXPECT_EQ (xmodel (flat).XgetUIRawValue(), 5);
    EXPECT_EQ (knob->getY(), 3 + flat.XgetRailBounds().getHeight() - flat.XgetKnobBounds().getHeight());

    // A step of 0 would never get from the minimum to the maximum, so the list stays empty, and a
    // step button on such a dial leaves the value at 4.
    auto& stepless = xdial ("DIAL_TYPE=\"7\" MAX=\"10\" MIN=\"0\" STEP=\"0\" WIDTH=\"120\" HEIGHT=\"40\"", 4);
    EXPECT_EQ (stepless.XgetOptionList()->getNumItems(), 0);
    auto& steplessButtons = xdial ("DIAL_TYPE=\"5\" MAX=\"10\" MIN=\"0\" STEP=\"0\" WIDTH=\"120\" HEIGHT=\"40\"", 4);
    xpress (*steplessButtons.XgetFurtherThumb (0));
    EXPECT_EQ (xmodel (steplessButtons).XgetUIRawValue(), 4);

    // The default range of a control spans all 32-bit values: its ends are reached exactly.
    auto& widest = xdial ("DIAL_TYPE=\"3\" WIDTH=\"200\" HEIGHT=\"40\"", 0);
    auto* horizontal = widest.XgetMainThumb();
    xpress (*horizontal);
    xdrag (*horizontal, { 500, 0 });
    EXPECT_EQ (xmodel (widest).XgetUIRawValue(), 2147483647);
    xdrag (*horizontal, { -500, 0 });
    // The movement to the left is the second of this drag and may wait in the filter; the release
    // brings it to the model before the check.
    xrelease (*horizontal, { -500, 0 });
    EXPECT_EQ (xmodel (widest).XgetUIRawValue(), -2147483647);
}

TEST_F (XGUIControlDialTest, TypedValuesAreNumbersOnly)
{
    auto& view = xdial ("DIAL_TYPE=\"2\" WIDTH=\"60\" HEIGHT=\"134\"", 10, xdialAddress (1));
    auto* label = view.XgetValueLabel();
    ASSERT_NE (label, nullptr);
    auto& model = xmodel (view);

    // A number sends what the model makes of it, held in the range; anything else sends nothing
    // and shows the value again.
    struct Case { const char* typed; bool number; };
    // The whole text has to be a number: getDoubleValue alone would read "3.5 dB" as 3.5 and "1,5"
    // as 1. The repeated 17.25 covers an entry that leaves the raw value at 17, where the label
    // must still return to the model's text.
    const Case cases[] = { { "42", true }, { "-3.5", true }, { "3.5 dB", false }, { "1,5", false }, { "--1", false },
                           { "", false }, { "250", true }, { "17.25", true }, { "17.25", true } };
    for (const auto& c : cases)
    {
        const int before = model.XgetUIRawValue();
        // The model's own conversion supplies the expected value, so its rounding is not repeated
        // here; the limits then apply to the raw result.
        const int expected = c.number ? jlimit (0, 100, model.XconvertDisplayDoubleToDisplayRawValue (String (c.typed).getDoubleValue()))
                                      : before;
        label->setText (c.typed, sendNotificationSync);
        EXPECT_EQ (model.XgetUIRawValue(), expected) << c.typed;
        EXPECT_EQ (label->getText(), model.XgetDisplayString()) << c.typed;
    }
    EXPECT_EQ (model.XgetUIRawValue(), 17);
}

TEST_F (XGUIControlDialTest, RepeatedPressesDivideTheDrag)
{
    auto& slider = xdial ("DIAL_TYPE=\"2\" MAX=\"100\" MIN=\"0\" STEP=\"1\" WIDTH=\"46\" HEIGHT=\"134\"", 0);
    auto* knob = slider.XgetMainThumb();
    xpress (*knob, 1);
    EXPECT_EQ (knob->XgetDragDivisor(), 1);
    xrelease (*knob);
    xpress (*knob, 2);
    // The second argument of xpress is the click count. A double press divides the movement by 8,
    // so 80 pixels count as 10, and the release restores the divisor of 1.
    EXPECT_EQ (knob->XgetDragDivisor(), 8);
    xdrag (*knob, { 0, -80 }, 2);
    EXPECT_EQ (xmodel (slider).XgetUIRawValue(), 10);   // 80 pixels moved the knob 10
    xrelease (*knob, { 0, -80 }, 2);
    EXPECT_EQ (knob->XgetDragDivisor(), 1);

    auto& text = xdial ("DIAL_TYPE=\"4\" MAX=\"100\" MIN=\"0\" STEP=\"1\" WIDTH=\"80\" HEIGHT=\"40\"", 0);
    auto* bar = text.XgetMainThumb();
    xpress (*bar, 1);
    // This kind starts at 8 for a single press, and a double press multiplies that by 8 again to
    // 64.
    EXPECT_EQ (bar->XgetDragDivisor(), 8);
    xrelease (*bar);
    xpress (*bar, 2);
    EXPECT_EQ (bar->XgetDragDivisor(), 64);

    // The held text dial bar shows the 4x cover.
    const auto picture = xsnapshot (*bar);
    const auto expected = XGUIConstant::C_controlButtonPressedCoverColour4x;
    EXPECT_TRUE (xnear (picture.getPixelAt (5, 5), expected)) << xhex (picture.getPixelAt (5, 5));
    xrelease (*bar);
}

TEST_F (XGUIControlDialTest, RadioButtonSendsItsTargetAndShowsTheOffCover)
{
    auto& view = xdial ("DIAL_TYPE=\"12\" MAX=\"10\" MIN=\"0\" STEP=\"1\" WIDTH=\"80\" HEIGHT=\"40\" VALUE=\"3\" RADIO_LABEL=\"Go\"", 0);
    auto& model = xmodel (view);
    model.XsetUIRawTargetValue (3);
    // The target was set after the view was built, so the view has to read the model again.
    view.XobtainDataFromModel();

    // The model is at 0 and the target is 3, so the off cover lies over the white face. Once the
    // press has sent 3, the same pixel must be plain white.
    const auto off = xsnapshot (view).getPixelAt (6, 20);
    EXPECT_TRUE (xnear (off, Colours::white.overlaidWith (XGUIConstant::C_controlButtonOffCoverColour))) << xhex (off);

    const Point<int> at (40, 20);
    view.mouseDown (xevent (view, at, at));
    EXPECT_TRUE (view.XisPressed());
    // The point (200, 200) is outside the 80 by 40 view, yet the release still sends the target.
    view.mouseUp (xevent (view, { 200, 200 }, at));   // released anywhere
    EXPECT_EQ (model.XgetUIRawValue(), 3);

    const auto on = xsnapshot (view).getPixelAt (6, 20);
    EXPECT_TRUE (xnear (on, Colours::white)) << xhex (on);
    GuiTestSupport::screenshot ("dial-radio-button");
}

TEST_F (XGUIControlDialTest, TheMaxLabelShowsAtTheEndOfADrag)
{
    auto& view = xdial ("DIAL_TYPE=\"2\" WIDTH=\"46\" HEIGHT=\"134\" MAX_LABEL=\"Hi\" MIN_LABEL=\"Lo\"", 50, xdialAddress (1));
    EXPECT_EQ (view.XgetValueLabel()->getText(), xmodel (view).XgetDisplayString());
    auto* knob = view.XgetMainThumb();
    xpress (*knob);
    xdrag (*knob, { 0, -300 });
    // The label text replaces the number as soon as the value reaches the end, while the finger is
    // still down. "Lo" is checked after the release because that second movement may wait in the
    // filter.
    EXPECT_EQ (view.XgetValueLabel()->getText(), "Hi");
    xdrag (*knob, { 0, 300 });
    xrelease (*knob, { 0, 300 });
    EXPECT_EQ (view.XgetValueLabel()->getText(), "Lo");
}

TEST_F (XGUIControlDialTest, AKnobRebuiltDuringADragLeavesTheFilter)
{
    auto& view = xdial ("DIAL_TYPE=\"2\" MAX=\"100\" MIN=\"0\" STEP=\"1\" WIDTH=\"46\" HEIGHT=\"134\"", 50);
    auto* knob = view.XgetMainThumb();
    xpress (*knob);
    xdrag (*knob, { 0, -1 });
    xdrag (*knob, { 0, -20 });

    // The panel changes the dial's kind while the finger is down: the knob is deleted.
    xmodel (view).XsetDialType (KorvelControlDialTypeRoundDial);
    // The old knob is deleted here, so the local pointer dangles from now on; the checks below
    // fetch the knob again and no release is sent.
    view.XobtainDataFromModel();
    ASSERT_NE (view.XgetMainThumb(), nullptr);
    EXPECT_EQ (view.XgetMainThumb()->XgetThumbType(), XControlSliderThumb::C_roundKnob);
    // A movement left in the filter would now reach a deleted listener or write 70. The value has
    // to stay at the 51 of the first movement.
    clock.xfire();
    EXPECT_EQ (xmodel (view).XgetUIRawValue(), 51);
}

// The offline cover swallows new touches, but a drag begun before the device went offline keeps
// its knob: going offline ends it, and neither its later movements (at once or through the
// filter) nor its release write anything more.
TEST_F (XGUIControlDialTest, GoingOfflineEndsADragAndWritesNothingMore)
{
    // The last field is the value after the first movement, which must still stand when everything
    // is over: 50 + 10 = 60 for both kinds.
    struct Case { const char* attributes; int dy; int before; };
    const Case cases[] = {
        { "DIAL_TYPE=\"2\" MAX=\"100\" MIN=\"0\" STEP=\"1\" WIDTH=\"46\" HEIGHT=\"134\"", -10, 60 },    // vertical slider
        { "DIAL_TYPE=\"1\" MAX=\"100\" MIN=\"0\" STEP=\"1\" WIDTH=\"106\" HEIGHT=\"118\"", -10, 60 },   // round dial
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto& view = xdial (c.attributes, 50);
        auto* knob = view.XgetMainThumb();
        ASSERT_NE (knob, nullptr);

        xpress (*knob);
        xdrag (*knob, { 0, c.dy });
        ASSERT_EQ (xmodel (view).XgetUIRawValue(), c.before);
        xdrag (*knob, { 0, 2 * c.dy });   // waits in the filter

        // False means offline. The knob itself survives this, unlike in a rebuild, so the same
        // pointer can go on receiving events.
        view.XcontrolComponentOnlineStatusChangedHandler (view.XgetDataModel(), false);
        ASSERT_NE (view.XgetOfflineThumb(), nullptr);
        EXPECT_EQ (view.XgetOfflineThumb()->getParentComponent(), &view);
        EXPECT_FALSE (view.XisDragging());
        EXPECT_FALSE (knob->XisPressed());

        // Firing between the later movements covers both routes: one that would be written at once
        // and one that would wait. Without the cut-off they would write 70, 80 or 90.
        clock.xfire();
        xdrag (*knob, { 0, 3 * c.dy });
        clock.xfire();
        xdrag (*knob, { 0, 4 * c.dy });
        xrelease (*knob, { 0, 4 * c.dy });
        clock.xfire();
        // Lets messages already posted run, so that a late write would show in the final check.
        GuiTestSupport::pumpMessages (20);
        EXPECT_EQ (xmodel (view).XgetUIRawValue(), c.before);
        EXPECT_FALSE (clock.running) << "the drag left the filter";
    }
}
