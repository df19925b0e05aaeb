#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelDataModel/KorvelControl/XControlMeterComponent.h"
#include "KorvelDataModel/KorvelControl/XControlTextBoxComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingEllipseComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLabelComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLineComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingRectangleComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlButtonComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlDialComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlLedComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlMeterComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlTextBoxComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingEllipseComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingLabelComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingLineComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingRectangleComponent.h"
#include "KorvelGUIComponent/XControlViewTestSupport.h"
#include <gtest/gtest.h>

using namespace XControlViewTest;

namespace XViewPageTest
{
    constexpr KorvelObjectID C_dialID = 112000;
    constexpr KorvelObjectID C_meterID = 112003;
    constexpr KorvelObjectID C_textBoxID = 116004;

    /*  A page on the display holding one view of each kind of control and drawing element, shown
        in editing or in run-time mode as the page displays show them; screenshots of the whole
        display go to the test output and are checked at the pixels the views fix. */
    class XGUIViewPageTest : public XControlViewFixture
    {
    protected:
        void SetUp() override
        {
            XControlViewFixture::SetUp();
            page.setSize (800, 480);
            GuiTestSupport::pumpMessages (20);
        }

        template <typename Model>
        Model& xelement (KorvelObjectID id, const String& attributes)
        {
            auto* made = XBaseObject::XcreateObject (id, nullptr, nullptr);
            auto* element = dynamic_cast<Model*> (made);
            if (element == nullptr)
            {
                delete made;
                throw std::runtime_error ("no element made");
            }
            xload (*element, id, attributes);
            return xkeep (std::unique_ptr<Model> (element));
        }

        // Every kind on the page, in the mode. The button is blue, and a second one is offline.
        void xbuildPage (KorvelGUIOperatingMode mode)
        {
            const String blueToggle = "BUTTON_TYPE=\"10\" MAX=\"1\" MIN=\"0\" COMP_COLOR=\"blue\" BORDER_COLOR=\"transparent\"";
            button = &xshow (std::make_unique<XGUIControlButtonComponent> (&xcontrol<XTestButton> (C_buttonID, blueToggle, 80, 50)), mode, "button");
            offline = &xshow (std::make_unique<XGUIControlButtonComponent> (&xcontrol<XTestButton> (C_buttonID, blueToggle, 80, 50, false)),
                              mode, "offline");
            auto& ledModel = xcontrol<XTestLed> (C_ledID, "THRESHOLD=\"10\" MAX=\"100\" MIN=\"0\" LED_COLOR=\"lime\"", 60, 40);
            ledModel.XupdateNetworkDSPValue (50);
            led = &xshow (std::make_unique<XGUIControlLedComponent> (&ledModel), mode, "led");
            auto& dialModel = xcontrol<XSwitchable<XControlDialComponent>> (C_dialID, "DIAL_TYPE=\"1\" MAX=\"100\" MIN=\"0\" STEP=\"1\"", 80, 50);
            xshow (std::make_unique<XGUIControlDialComponent> (&dialModel), mode, "dial");
            auto& meterModel = xcontrol<XSwitchable<XControlMeterComponent>> (C_meterID, "MAX=\"100\" MIN=\"0\" COMP_COLOR=\"black\"", 40, 50);
            meterModel.XupdateNetworkDSPValue (50);
            xshow (std::make_unique<XGUIControlMeterComponent> (&meterModel), mode, "meter");
            auto& text = xcontrol<XSwitchable<XControlTextBoxComponent>> (C_textBoxID, "TEXT_COLOR=\"yellow\"", 80, 40);
            xshow (std::make_unique<XGUIControlTextBoxComponent> (&text), mode, "text");

            // The drawing elements along the bottom.
            label = &xshow (std::make_unique<XGUIDrawingLabelComponent> (&xelement<XDrawingLabelComponent> (112100,
                "X=\"10\" Y=\"300\" WIDTH=\"120\" HEIGHT=\"40\" COMP_COLOR=\"TransparentBlack\" BORDER_COLOR=\"TransparentBlack\" TEXT_COLOR=\"Black\"")),
                mode, "label");
            xshow (std::make_unique<XGUIDrawingRectangleComponent> (&xelement<XDrawingRectangleComponent> (112102,
                "X=\"150\" Y=\"300\" WIDTH=\"100\" HEIGHT=\"60\" COMP_COLOR=\"red\" BORDER_COLOR=\"yellow\"")), mode, "rectangle");
            xshow (std::make_unique<XGUIDrawingEllipseComponent> (&xelement<XDrawingEllipseComponent> (112104,
                "X=\"270\" Y=\"300\" WIDTH=\"100\" HEIGHT=\"60\" COMP_COLOR=\"green\" BORDER_COLOR=\"yellow\"")), mode, "ellipse");
            xshow (std::make_unique<XGUIDrawingLineComponent> (&xelement<XDrawingLineComponent> (112103,
                "X=\"390\" Y=\"300\" WIDTH=\"100\" HEIGHT=\"60\" COMP_COLOR=\"yellow\" BORDER_COLOR=\"yellow\"")), mode, "line");
            GuiTestSupport::pumpMessages (50);
        }

        // The screenshot of the display with the page and a reader of its pixels in page coordinates.
        std::function<Colour (Component&, int, int)> xscreenshot (const String& name)
        {
            const auto file = GuiTestSupport::screenshot (name);
            screen = GuiTestSupport::loadScreenshot (file);
            EXPECT_TRUE (screen.isValid()) << name;
            return [this] (Component& view, int x, int y)
            {
                const auto at = view.localPointToGlobal (Point<int> (x, y));
                return Colour (GuiTestSupport::pixelAt (screen, at.x, at.y));
            };
        }

        // Whether the snapshot of a view shows a pixel of this colour.
        static bool xshows (Component& view, Colour colour)
        {
            const auto image = xsnapshot (view);
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (xnear (image.getPixelAt (x, y), colour, 2))
                        return true;
            return false;
        }

        Image screen;
        XGUIControlComponent* button = nullptr;
        XGUIControlComponent* offline = nullptr;
        XGUIControlComponent* led = nullptr;
        XGUIDrawingComponent* label = nullptr;
    };
}

using XViewPageTest::XGUIViewPageTest;

TEST_F (XGUIViewPageTest, EditingPageSelectsByTouchAndFramesTheSelection)
{
    xbuildPage (KorvelGUIEditingMode);
    ASSERT_EQ (views.size(), 10u);

    // A touch selects and starts a move; the control is not operated.
    GuiTestSupport::click (*button);
    GuiTestSupport::pumpMessages (20);
    EXPECT_TRUE (page.requests.contains ("select button")) << page.requests.joinIntoString ("|");
    EXPECT_TRUE (page.requests.contains ("start move"));
    EXPECT_TRUE (page.requests.contains ("end move"));

    button->XsetSelectState (true);
    label->XsetSelectState (true);
    const auto pixel = xscreenshot ("view-page-editing");

    // The selected control shows the orange frame on its edge and the selection tint over its
    // blue body; the unselected one next to it stays blue.
    EXPECT_EQ (XGUIConstant::C_controlSelectedColour.getARGB(), 0x4cffa500u);
    const auto selectedBody = Colours::blue.overlaidWith (XGUIConstant::C_controlSelectedColour);
    EXPECT_TRUE (xnear (pixel (*button, 1, 25), Colour (0xffffa500))) << xhex (pixel (*button, 1, 25));
    EXPECT_TRUE (xnear (pixel (*button, 40, 25), selectedBody, 6)) << xhex (pixel (*button, 40, 25)) << " " << xhex (selectedBody);
    EXPECT_TRUE (xnear (pixel (*offline, 40, 25), Colours::blue, 6)) << xhex (pixel (*offline, 40, 25));
    // The selected transparent label is tinted with the selection colour over the black page.
    const auto tinted = Colours::black.overlaidWith (XGUIConstant::C_controlSelectedColour);
    EXPECT_TRUE (xnear (pixel (*label, 60, 3), tinted, 6)) << xhex (pixel (*label, 60, 3)) << " " << xhex (tinted);
    // The LED is lit above its threshold.
    EXPECT_TRUE (xshows (*led, Colours::lime));
}

TEST_F (XGUIViewPageTest, RunTimePageOperatesControlsCoversTheOfflineOneAndTintsTheSelection)
{
    xbuildPage (KorvelGUIRunTimeMode);

    // A touch operates the online toggle; the offline one swallows it.
    GuiTestSupport::click (*button);
    GuiTestSupport::click (*offline);
    auto* buttonModel = dynamic_cast<XControlBaseComponent*> (button->XgetDataModel());
    auto* offlineModel = dynamic_cast<XControlBaseComponent*> (offline->XgetDataModel());
    ASSERT_NE (buttonModel, nullptr);
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return buttonModel->XgetUIRawValue() == 1; }));
    EXPECT_EQ (offlineModel->XgetUIRawValue(), 0);
    EXPECT_FALSE (page.requests.contains ("select button"));
    EXPECT_TRUE (page.requests.contains ("focus"));

    label->XsetSelectState (true);
    const auto pixel = xscreenshot ("view-page-runtime");

    // The offline control lies under the white cover at alpha 0.7.
    const auto covered = Colours::blue.overlaidWith (XGUIConstant::C_controlOffLineColour);
    EXPECT_EQ (XGUIConstant::C_controlOffLineColour.getARGB(), 0xb3ffffffu);
    EXPECT_TRUE (xnear (pixel (*offline, 40, 45), covered, 6)) << xhex (pixel (*offline, 40, 45)) << " " << xhex (covered);
    // The selected label at run time: its own orange at 0.5 under the selection colour.
    const auto tinted = Colours::black.overlaidWith (Colour (0xffffa500).withAlpha ((uint8) 0x7f))
                                     .overlaidWith (XGUIConstant::C_controlSelectedColour);
    EXPECT_TRUE (xnear (pixel (*label, 60, 3), tinted, 8)) << xhex (pixel (*label, 60, 3)) << " " << xhex (tinted);
    EXPECT_TRUE (xshows (*led, Colours::lime));
}
