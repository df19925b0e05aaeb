#include "XDeviceSetupTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

using namespace XDeviceSetupTest;

// The device setup dialog: its tabs by the device's model, the binding of the current tab's
// screen that moves with the tab, Done inside and outside a dialog window, and its layout. The
// screens are asserted only through their common base, so that the checks hold for every screen.

namespace
{
    using Kind = XDeviceSetupDialog::XScreenKind;

    class XDeviceSetupDialogTest : public XDeviceSetupFixture
    {
    protected:
        void xclearDialogs() override    { XDeviceSetupDialog::XclearInstance(); }

        XDeviceSetupDialog& xdialog()    { return *XDeviceSetupDialog::XgetInstance(); }

        // The devices each screen is bound to, in the order of the kinds (null: unbound).
        std::vector<XPhysicalDevice*> xbindings()
        {
            std::vector<XPhysicalDevice*> bound;
            for (int kind = 0; kind < XDeviceSetupDialog::screenCount; ++kind)
                bound.push_back (xdialog().XgetScreen ((Kind) kind).XgetDevice());
            return bound;
        }

        // Only the screen of that kind bound, to the device.
        std::vector<XPhysicalDevice*> xonly (Kind kind, XPhysicalDevice* device)
        {
            std::vector<XPhysicalDevice*> bound (XDeviceSetupDialog::screenCount, nullptr);
            bound[kind] = device;
            return bound;
        }

        StringArray xtabNames()    { return xdialog().getTabNames(); }

        // Shows the dialog as its openers do: in a resizable modal window closed by Escape.
        void xshowDialog()
        {
            xshow (xdialog(), XLabelText::XgetLabel (216));
        }

        // A real X click on the tab's button.
        bool xclickTab (int index)
        {
            auto* button = xdialog().getTabbedButtonBar().getTabButton (index);
            if (button == nullptr || ! button->isShowing())
                return false;
            const auto centre = button->getScreenBounds().getCentre();
            return GuiTestSupport::xdotoolClickAt (centre)
                   && GuiTestSupport::pumpUntil ([this, index] { return xdialog().getCurrentTabIndex() == index; });
        }
    };
}

// The fourth tab follows the model, compared exactly: a model differing only in letter case and
// an empty one get the resource usage. The first tab is current and only its screen is bound.
TEST_F (XDeviceSetupDialogTest, TheFourthTabFollowsTheModelExactly)
{
    const struct { const char* model; const char* title; Kind screen; } rows[] = {
        { "QVD-IO-BT", "Bluetooth Configuration", XDeviceSetupDialog::bluetoothScreen },
        { "QVD-IO-USB", "USB Config", XDeviceSetupDialog::usbScreen },
        { "DELFA-AMP", "Amp Config", XDeviceSetupDialog::delfaAmpScreen },
        { "qvd-io-bt", "Resource Usage", XDeviceSetupDialog::resourceScreen },
        { "Delfa-Amp", "Resource Usage", XDeviceSetupDialog::resourceScreen },
        { "", "Resource Usage", XDeviceSetupDialog::resourceScreen },
        { "Taldor-X8", "Resource Usage", XDeviceSetupDialog::resourceScreen },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        XDeviceTraits traits;
        traits.model = row.model;
        auto& device = xaddDevice (traits);

        xdialog().XsetupDevice (&device);
        EXPECT_EQ (xtabNames(), StringArray ("General", "Network", "Device Option Configuration", row.title));
        EXPECT_EQ (xdialog().XgetExtraScreen(), &xdialog().XgetScreen (row.screen));
        EXPECT_EQ (xdialog().getCurrentTabIndex(), 0);
        EXPECT_EQ (xdialog().XgetActiveTabIndex(), 0);
        EXPECT_EQ (xbindings(), xonly (XDeviceSetupDialog::generalScreen, &device));
        EXPECT_EQ (xdialog().getTabContentComponent (3), &xdialog().XgetScroll (row.screen));
        EXPECT_EQ (xdialog().getTabBackgroundColour (3), XGUIConstant::C_dialogScreenBackgroundColour);
    }
}

// The binding moves with the tab (real clicks on the tab bar); a second device set up while the
// network tab shows is bound to the general screen, and the network screen lets go of the first.
TEST_F (XDeviceSetupDialogTest, TheBindingMovesWithTheTabAndToASecondDevice)
{
    XDeviceTraits second;
    second.name = "Rack 2";
    second.model = "QVD-IO-USB";
    auto& first = xaddDevice();
    auto& other = xaddDevice (second);

    xdialog().XsetupDevice (&first);
    xshowDialog();

    ASSERT_TRUE (xclickTab (1));
    EXPECT_EQ (xbindings(), xonly (XDeviceSetupDialog::networkScreen, &first));
    ASSERT_TRUE (xclickTab (3));
    EXPECT_EQ (xbindings(), xonly (XDeviceSetupDialog::resourceScreen, &first));
    ASSERT_TRUE (xclickTab (1));
    EXPECT_EQ (xbindings(), xonly (XDeviceSetupDialog::networkScreen, &first));

    xdialog().XsetupDevice (&other);
    EXPECT_EQ (xtabNames()[3], "USB Config");
    EXPECT_EQ (xdialog().getCurrentTabIndex(), 0);
    EXPECT_EQ (xbindings(), xonly (XDeviceSetupDialog::generalScreen, &other));
    ASSERT_TRUE (xclickTab (3));
    EXPECT_EQ (xbindings(), xonly (XDeviceSetupDialog::usbScreen, &other));

    // Null forgets the device; the tabs stay and a tab change binds nothing.
    xdialog().XsetupDevice (nullptr);
    EXPECT_EQ (xdialog().XgetDevice(), nullptr);
    EXPECT_EQ (xtabNames().size(), 4);
    ASSERT_TRUE (xclickTab (0));
    EXPECT_EQ (xdialog().XgetScreen (XDeviceSetupDialog::generalScreen).XgetDevice(), nullptr);
}

// An entry the registry deletes while a screen is bound to it: the screen lets go of it, and
// so does the dialog, so that a later tab change binds no screen to the deleted entry.
TEST_F (XDeviceSetupDialogTest, AnEntryDeletedWhileBoundIsLetGoEverywhere)
{
    auto& device = xaddDevice();
    xdialog().XsetupDevice (&device);
    xshowDialog();
    ASSERT_TRUE (xclickTab (1));

    xremoveDevice (device);
    EXPECT_EQ (xbindings(), std::vector<XPhysicalDevice*> (XDeviceSetupDialog::screenCount, nullptr));
    EXPECT_EQ (xdialog().XgetDevice(), nullptr);

    ASSERT_TRUE (xclickTab (2));
    ASSERT_TRUE (xclickTab (0));
    EXPECT_EQ (xbindings(), std::vector<XPhysicalDevice*> (XDeviceSetupDialog::screenCount, nullptr));

    // Done after that lets go of nothing more and still ends the dialog.
    xpress (xdialog().XgetDoneButton());
    EXPECT_EQ (xresult(), XDeviceSetupDialog::C_doneResult);
}

// A screen activated twice with the same device is registered once: after one deactivation
// no status notice of the device reaches it.
TEST_F (XDeviceSetupDialogTest, ActivatingTwiceRegistersOnce)
{
    struct XProbe : public XDeviceSetupScreen
    {
        void XdeviceStatusFlagChangedHandler (XComponent* source) override
        {
            ++notices;
            XDeviceSetupScreen::XdeviceStatusFlagChangedHandler (source);
        }
        int notices = 0;
    } probe;

    auto& device = xaddDevice();
    probe.XactivateScreen (&device);
    probe.XactivateScreen (&device);
    EXPECT_EQ (probe.XgetDevice(), &device);

    // The proxy's status-flag action, as the device's update brings it.
    auto& proxy = xproxyOf (device);
    proxy.XsendActionMessage (XProxyActionDeviceStatus);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&probe] { return probe.notices > 0; }));
    GuiTestSupport::pumpPosted();
    EXPECT_EQ (probe.notices, 1);

    probe.XdeActivateScreen();
    proxy.XsendActionMessage (XProxyActionDeviceStatus);
    GuiTestSupport::pumpPosted();
    EXPECT_EQ (probe.notices, 1);
    EXPECT_EQ (probe.XgetDevice(), nullptr);

    // The dialog binds its first screen twice while setting up: Done lets go of it for good.
    xdialog().XsetupDevice (&device);
    xdialog().XdeactivateDialog();
    EXPECT_EQ (xbindings(), std::vector<XPhysicalDevice*> (XDeviceSetupDialog::screenCount, nullptr));
    EXPECT_EQ (xdialog().XgetActiveTabIndex(), -1);
}

// Done outside a dialog window tells the dialog's button listeners 0; inside one (a real click)
// it ends the window with 0. Either way the shown screen lets go of the device.
TEST_F (XDeviceSetupDialogTest, DoneLetsGoAndEndsTheDialogWithZero)
{
    auto& device = xaddDevice();

    {
        XWidgetTest::XTestWindow window ({ 20, 20, 700, 500 });
        xdialog().XsetupDevice (&device);
        xdialog().setBounds (0, 0, 700, 500);
        window.addAndMakeVisible (xdialog());
        XWidgetTest::XResultRecorder listener;
        xdialog().XaddDialogButtonListener (&listener);
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return xdialog().getTabbedButtonBar().isShowing(); }));
        ASSERT_TRUE (xclickTab (2));
        ASSERT_EQ (xbindings(), xonly (XDeviceSetupDialog::cardConfigScreen, &device));

        xpress (xdialog().XgetDoneButton());
        EXPECT_EQ (listener.calls, (std::vector<std::pair<int, int>> { { -1, 0 } }));
        EXPECT_EQ (xbindings(), std::vector<XPhysicalDevice*> (XDeviceSetupDialog::screenCount, nullptr));
        EXPECT_EQ (xdialog().XgetDevice(), nullptr);
        xdialog().XremoveDialogButtonListener (&listener);
        window.removeChildComponent (&xdialog());
    }

    xdialog().XsetupDevice (&device);
    xshowDialog();
    const auto done = xdialog().XgetDoneButton().getScreenBounds().getCentre();
    ASSERT_TRUE (GuiTestSupport::xdotoolClickAt (done));
    EXPECT_EQ (xresult(), XDeviceSetupDialog::C_doneResult);
    EXPECT_TRUE (xdialogClosed());
    EXPECT_EQ (xbindings(), std::vector<XPhysicalDevice*> (XDeviceSetupDialog::screenCount, nullptr));
}

// Escape and the window's close button end the window but leave the shown screen bound until
// the next set-up, as the openers expect.
TEST_F (XDeviceSetupDialogTest, EscapeAndTheCloseButtonLeaveTheScreenBound)
{
    auto& device = xaddDevice();
    const struct { const char* name; std::function<bool (XDeviceSetupDialog&)> close; } ways[] = {
        { "real Escape", [] (XDeviceSetupDialog& d) { return xrealEscape (d.XgetDoneButton()); } },
        { "close button", [] (XDeviceSetupDialog& d) { return xcloseButton (d); } },
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        recorder.calls.clear();
        xdialog().XsetupDevice (&device);
        xshowDialog();
        ASSERT_TRUE (way.close (xdialog()));
        EXPECT_TRUE (xdialogClosed());
        EXPECT_EQ (xresult(), 1);
        EXPECT_EQ (xbindings(), xonly (XDeviceSetupDialog::generalScreen, &device));
    }
}

// Layout: the Done button centred at the bottom, each scroll window w x (h - 75) below the tab
// bar, each screen 20 narrower than the dialog's inner width, but never below 480 wide.
TEST_F (XDeviceSetupDialogTest, ScreensTakeTheWidthOfTheDialog)
{
    auto& device = xaddDevice();
    xdialog().XsetupDevice (&device);

    const struct { int width, height, screenWidth; } rows[] = {
        { 500, 460, 480 }, { 700, 560, 676 }, { 524, 400, 500 }, { 300, 300, 480 }, { 600, 460, 576 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.width);
        xdialog().setSize (row.width, row.height);
        const int w = row.width - 4, h = row.height - 4;
        EXPECT_EQ (xdialog().XgetDoneButton().getBounds(), Rectangle<int> ((w - 70) / 2, h - 40, 70, 30));
        for (int kind = 0; kind < XDeviceSetupDialog::screenCount; ++kind)
        {
            EXPECT_EQ (xdialog().XgetScroll ((Kind) kind).getWidth(), w);
            EXPECT_EQ (xdialog().XgetScroll ((Kind) kind).getHeight(), h - 75);
            EXPECT_EQ (xdialog().XgetScreen ((Kind) kind).getWidth(), row.screenWidth);
        }
    }

    // Made at 600 x 460 with a tab bar 25 deep.
    XDeviceSetupDialog::XclearInstance();
    EXPECT_EQ (xdialog().getBounds(), Rectangle<int> (0, 0, 600, 460));
    EXPECT_EQ (xdialog().getTabBarDepth(), 25);
    EXPECT_EQ (xdialog().XgetDoneButton().getButtonText(), "Done");
}

// The shown dialog: the tab content on the screens' background, the Done button over it, the
// grey frame around the whole dialog.
TEST_F (XDeviceSetupDialogTest, TheShownDialogPaintsItsFrameAndDone)
{
    auto& device = xaddDevice();
    xdialog().XsetupDevice (&device);
    xshowDialog();

    auto& done = xdialog().XgetDoneButton();
    const auto doneCentre = xdialog().getLocalPoint (&done, done.getLocalBounds().getCentre());
    const auto pixels = xscreenshotPixels (xdialog(), "device-setup-dialog", { { 0, 100 }, { 10, 60 }, doneCentre });
    EXPECT_EQ (pixels[0], Colours::grey.getARGB());
    EXPECT_EQ (pixels[1], XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    EXPECT_NE (pixels[2], XGUIConstant::C_dialogScreenBackgroundColour.getARGB()) << "the Done button floats over the content";
    EXPECT_TRUE (done.isShowing());
}
