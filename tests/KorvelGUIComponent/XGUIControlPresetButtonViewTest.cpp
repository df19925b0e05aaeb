/*
 * Presses and releases preset buttons and checks what they send and how they look. A button is
 * built on an entry that already has its preset, name and recording proxy; mouse events go
 * straight to the view, the proxy keeps the writes and snapshots give the pixels. A press only
 * changes the look, and the release writes the preset's number, which becomes the control's value
 * and in turn marks the button as active. The fixture's model and proxy pointers refer to the
 * button built last.
 */
#include "KorvelJuceHeader.h"
#include "XEntryViewTestSupport.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlPresetButtonComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlPresetUpdateComponent.h"
#include "KorvelDataModel/KorvelControl/XControlPresetButtonComponent.h"
#include "KorvelDataModel/KorvelControl/XControlPresetUpdateComponent.h"

#include <gtest/gtest.h>

using namespace XControlViewTest;
using namespace XEntryViewTest;

namespace
{
    using XPresetModel = XSwitchable<XControlPresetButtonComponent>;

    class XGUIControlPresetButtonTest : public XEntryViewFixture
    {
    protected:
        // A preset button of the preset, bound to the test module's selector and online through
        // a recording proxy, shown in run-time mode.
        XGUIControlPresetButtonComponent& xbutton (uint16 presetID, const String& name = "Evening", int w = 120)
        {
            auto& entry = xentry<XControlPresetButtonComponent> (XButtonTest::C_presetButtonID,
                                                                 "COMP_COLOR=\"navy\" TEXT_COLOR=\"yellow\" F_SIZE=\"14\"",
                                                                 xaddress (6), w, 40);
            // Preset and name are in the model before the view is built, so the view finds them at
            // its first paint.
            entry.XsetPresetID (presetID);
            entry.XsetPresetName (name);
            proxy = xconnect (entry);
            model = &entry;
            return xshow (std::make_unique<XGUIControlPresetButtonComponent> (model), KorvelGUIRunTimeMode);
        }

        // Both events use the middle of a default button of 120 by 40, so the release falls inside
        // the view as well.
        void xpress (XGUIControlPresetButtonComponent& view)    { view.mouseDown (xevent (view, { 60, 20 })); }
        void xrelease (XGUIControlPresetButtonComponent& view)  { view.mouseUp (xevent (view, { 60, 20 })); }

        // The columns of the snapshot that hold a pixel of the text colour.
        static Range<int> xtextColumns (const Image& image)
        {
            int first = -1, last = -1;
            // One matching pixel is enough for a column, so the inner loop stops there. Text
            // colour within a distance of 60 counts, which takes in the softened edges of letters.
            for (int x = 0; x < image.getWidth(); ++x)
                for (int y = 8; y < image.getHeight() - 8; ++y)
                    if (xnear (image.getPixelAt (x, y), Colours::yellow, 60))
                    {
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
            // The end of a range is exclusive: text in columns 70 to 100 gives 70 to 101.
            return { first, last + 1 };
        }

        XControlPresetButtonComponent* model = nullptr;
        XControlBaseTest::XRecordingProxy* proxy = nullptr;
    };
}

TEST_F (XGUIControlPresetButtonTest, APressCoversTheButtonAndTheReleaseSendsThePresetOnce)
{
    auto& view = xbutton (5);
    ASSERT_NE (proxy, nullptr);
    // The point lies left of the 12-pixel inset of the name, so the text cannot disturb the
    // colour.
    const Colour body = xsnapshot (view).getPixelAt (6, 20);
    EXPECT_TRUE (xnear (body, Colours::navy)) << xhex (body);

    xpress (view);
    EXPECT_TRUE (view.XisPressed());
    const Colour covered = xsnapshot (view).getPixelAt (6, 20);
    // The cover is laid over the body colour, so the expected value is navy blended with the cover
    // colour and not the cover colour itself.
    EXPECT_TRUE (xnear (covered, Colours::navy.overlaidWith (XGUIConstant::C_controlButtonPressedCoverColour))) << xhex (covered);
    // Nothing may have been sent while the button is merely held; the one write below belongs to
    // the release.
    EXPECT_TRUE (proxy->writes.empty());
    GuiTestSupport::screenshot ("preset-button-pressed");

    xrelease (view);
    EXPECT_FALSE (view.XisPressed());
    ASSERT_EQ (proxy->writes.size(), 1u);
    EXPECT_EQ (model->XgetUIRawValue(), 5);
    EXPECT_TRUE (xnear (xsnapshot (view).getPixelAt (20, 20), Colours::navy));
}

TEST_F (XGUIControlPresetButtonTest, TheHighestPresetIDIsSentUnsigned)
{
    // 65535 is the largest preset number in 16 bits. Passed through a signed 16-bit type it would
    // arrive as -1.
    auto& view = xbutton (65535);
    xpress (view);
    xrelease (view);
    ASSERT_NE (proxy, nullptr);
    ASSERT_EQ (proxy->writes.size(), 1u);
    EXPECT_EQ (model->XgetUIRawValue(), 65535);
}

TEST_F (XGUIControlPresetButtonTest, TheRedOutlineMarksTheActivePresetOnly)
{
    auto& view = xbutton (3);
    // One pixel inside the left edge lies on the outline when there is one. Every call takes a new
    // snapshot, so the answer follows the current value.
    auto outlined = [&view]
    {
        const Colour edge = xsnapshot (view).getPixelAt (1, 20);
        return xnear (edge, Colours::red, 40);
    };

    EXPECT_FALSE (outlined());
    xpress (view);
    xrelease (view);   // the value becomes 3: this preset is active
    EXPECT_TRUE (outlined());
    GuiTestSupport::screenshot ("preset-button-active");

    // The new value arrives from the network and not through a press. As 4 is not this button's
    // preset 3, the outline has to go.
    model->XupdateNetworkDSPValue (4);
    EXPECT_FALSE (outlined());
}

TEST_F (XGUIControlPresetButtonTest, TheNameIsCentredRightOfTheInsetAndShortenedWhenLong)
{
    auto& view = xbutton (1, "Eve", 160);
    const auto columns = xtextColumns (xsnapshot (view));
    ASSERT_FALSE (columns.isEmpty());
    const double centre = (columns.getStart() + columns.getEnd()) / 2.0;
    // The name is centred between the inset and the right edge: (12 + 160) / 2 = 86, with 3 pixels
    // allowed for the shapes of the letters.
    EXPECT_NEAR (centre, (12 + 160) / 2.0, 3.0);

    auto& longView = xbutton (2, "A preset name far too long for its button", 100);
    longView.setTopLeftPosition (10, 60);
    const auto longColumns = xtextColumns (xsnapshot (longView));
    // Even a name that does not fit has to keep clear of the inset.
    EXPECT_GE (longColumns.getStart(), 12);
    EXPECT_LE (longColumns.getEnd(), 100);
}

TEST_F (XGUIControlPresetButtonTest, ThePresetUpdateViewIsTheBodyInItsColour)
{
    // The control gets neither an address nor a proxy, so its body must be drawn without a
    // binding.
    auto& control = xentry<XControlPresetUpdateComponent> (XButtonTest::C_presetUpdateID, "COMP_COLOR=\"olive\"");
    auto& view = xshow (std::make_unique<XGUIControlPresetUpdateComponent> (&control), KorvelGUIRunTimeMode);
    const Colour body = xsnapshot (view).getPixelAt (20, 20);
    EXPECT_TRUE (xnear (body, Colours::olive)) << xhex (body);
}
