#include "XDanteDeviceSetupTestSupport.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"

using namespace XDanteSetupTest;

// The Dante device setup dialog: the attachment of the current tab's page that moves with the
// tab, the detail device it builds for a registry entry, a live device destroyed while held, Done
// inside and outside a window, and the pages' widths. The pages are asserted through their base.

namespace
{
    using Page = XDanteDeviceSetupDialog::XPage;

    // Counts the destruction of the devices it watches.
    struct XDestroyedRecorder : public XComponentDestroyedListener
    {
        void XcomponentDestroyedHandler (XBaseObject*) override    { ++destroyed; }
        int destroyed = 0;
    };

    class XDanteDeviceSetupDialogTest : public XDanteSetupFixture
    {
    protected:
        void TearDown() override
        {
            XDanteSetupFixture::TearDown();
            XDanteDeviceSetupDialog::XclearInstance();
        }

        XDanteDeviceSetupDialog& xdialog()    { return *XDanteDeviceSetupDialog::XgetInstance(); }

        // The device each page is attached to, in tab order (null: inactive).
        std::vector<XDanteConnectionDetailDevice*> xattachments()
        {
            std::vector<XDanteConnectionDetailDevice*> attached;
            for (int page = 0; page < XDanteDeviceSetupDialog::pageCount; ++page)
                attached.push_back (xdialog().XgetScreen ((Page) page).XgetDevice());
            return attached;
        }

        static std::vector<XDanteConnectionDetailDevice*> xonly (Page page, XDanteConnectionDetailDevice* device)
        {
            std::vector<XDanteConnectionDetailDevice*> attached (XDanteDeviceSetupDialog::pageCount, nullptr);
            attached[page] = device;
            return attached;
        }

        void xshowDialog()    { xshow (xdialog(), xlabel (XDanteDeviceSetupDialog::C_titleLabel)); }

        // A real X click on the tab's button.
        bool xclickTab (int index)
        {
            auto* button = xdialog().getTabbedButtonBar().getTabButton (index);
            if (button == nullptr || ! button->isShowing())
                return false;
            return GuiTestSupport::xdotoolClickAt (button->getScreenBounds().getCentre())
                   && GuiTestSupport::pumpUntil ([this, index] { return xdialog().getCurrentTabIndex() == index; });
        }

        XDanteUnit unit { 0x001DC1000041ll, "Stagebox", 2, { { "192.168.1.10", "255.255.255.0", "192.168.1.1" } } };
    };
}

TEST_F (XDanteDeviceSetupDialogTest, ANewDialogHasNoActivePageAndTheActivationMovesWithTheTab)
{
    const std::vector<XDanteConnectionDetailDevice*> none (XDanteDeviceSetupDialog::pageCount, nullptr);
    EXPECT_EQ (xdialog().getTabNames(), StringArray ({ "Dante", "Dante Network Setup", "Dante Config", "Dante Channel Setup" }));
    EXPECT_EQ (xdialog().getCurrentTabIndex(), 0);
    EXPECT_EQ (xdialog().XgetActiveTabIndex(), -1);
    EXPECT_EQ (xattachments(), none);

    auto* device = unit.detail.get();
    xdialog().XsetupDanteDevice (device);
    EXPECT_EQ (xdialog().XgetActiveTabIndex(), 0);
    EXPECT_EQ (xattachments(), xonly (XDanteDeviceSetupDialog::generalPage, device));

    xshowDialog();
    ASSERT_TRUE (xclickTab (1));
    EXPECT_EQ (xattachments(), xonly (XDanteDeviceSetupDialog::networkPage, device));
    ASSERT_TRUE (xclickTab (3));
    EXPECT_EQ (xdialog().XgetActiveTabIndex(), 3);
    EXPECT_EQ (xattachments(), xonly (XDanteDeviceSetupDialog::channelPage, device));

    // Done, a real click: every page lets go and the window ends with 0.
    ASSERT_TRUE (GuiTestSupport::xdotoolClickAt (xdialog().XgetDoneButton().getScreenBounds().getCentre()));
    EXPECT_EQ (xresult(), XDanteDeviceSetupDialog::C_doneResult);
    EXPECT_TRUE (xdialogClosed());
    EXPECT_EQ (xattachments(), none);
    EXPECT_EQ (xdialog().XgetActiveTabIndex(), -1);
    EXPECT_EQ (xdialog().XgetDevice(), nullptr);

    // Null forgets every device: tab changes do nothing then.
    xdialog().XsetupDanteDevice (nullptr);
    xdialog().setCurrentTabIndex (2);
    EXPECT_EQ (xattachments(), none);
}

TEST_F (XDanteDeviceSetupDialogTest, ASecondEntrySetUpDeletesTheFirstDetailDevice)
{
    XDanteUnit other { 0x001DC1000042ll, "Rack", 0, { { "10.0.0.5", "255.0.0.0", "10.0.0.1" } } };

    xdialog().setCurrentTabIndex (1);
    xdialog().XsetupPhysicalDevice (&unit.xentry());
    auto* first = xdialog().XgetOwnedDevice();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->XgetMappedDeviceID(), (uint64) 0x001DC1000041ll);
    EXPECT_EQ (xdialog().XgetPhysicalDevice(), &unit.xentry());
    EXPECT_EQ (xattachments(), xonly (XDanteDeviceSetupDialog::networkPage, first));
    XDestroyedRecorder watch;
    first->XaddComponentDestroyedListener (&watch);

    xdialog().XsetupPhysicalDevice (&other.xentry());
    EXPECT_EQ (watch.destroyed, 1) << "the first detail device is deleted";
    auto* second = xdialog().XgetOwnedDevice();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->XgetMappedDeviceID(), (uint64) 0x001DC1000042ll);
    EXPECT_EQ (xattachments(), xonly (XDanteDeviceSetupDialog::networkPage, second));
    // The network page switched the periodic statistics of the first unit off before it went.
    EXPECT_EQ (unit.xentry().take(), (std::vector<String> { "XenableDanteIfstatPeriodicQuery true",
                                                            "XenableDanteIfstatPeriodicQuery false" }));

    // A live device replaces the owned one, which is deleted.
    XDestroyedRecorder secondWatch;
    second->XaddComponentDestroyedListener (&secondWatch);
    xdialog().XsetupDanteDevice (unit.detail.get());
    EXPECT_EQ (secondWatch.destroyed, 1);
    EXPECT_EQ (xdialog().XgetOwnedDevice(), nullptr);
    EXPECT_EQ (xattachments(), xonly (XDanteDeviceSetupDialog::networkPage, unit.detail.get()));
    xdialog().XdeactivateDialog();
}

TEST_F (XDanteDeviceSetupDialogTest, ALiveDeviceDestroyedBetweenTwoTabChangesIsNeverHandedOn)
{
    auto device = unit.xmakeDetail();
    xdialog().XsetupDanteDevice (device.get());
    xshowDialog();
    ASSERT_TRUE (xclickTab (1));
    ASSERT_EQ (xattachments(), xonly (XDanteDeviceSetupDialog::networkPage, device.get()));

    device.reset();
    EXPECT_EQ (xdialog().XgetDevice(), nullptr);
    EXPECT_EQ (xattachments(), std::vector<XDanteConnectionDetailDevice*> (XDanteDeviceSetupDialog::pageCount, nullptr));

    ASSERT_TRUE (xclickTab (0));
    ASSERT_TRUE (xclickTab (3));
    EXPECT_EQ (xattachments(), std::vector<XDanteConnectionDetailDevice*> (XDanteDeviceSetupDialog::pageCount, nullptr));
}

// Escape and the close button leave the shown page attached and the owned device alive; the
// dialog destroyed afterwards leaves the device's lists before the device goes.
TEST_F (XDanteDeviceSetupDialogTest, ClosingWithoutDoneKeepsThePageUntilTheNextSetUp)
{
    const struct { const char* name; std::function<bool (XDanteDeviceSetupDialog&)> close; } ways[] = {
        { "real Escape", [] (XDanteDeviceSetupDialog& d) { return xrealEscape (d.XgetDoneButton()); } },
        { "close button", [] (XDanteDeviceSetupDialog& d) { return xcloseButton (d); } },
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        recorder.calls.clear();
        xdialog().XsetupPhysicalDevice (&unit.xentry());
        xshowDialog();
        ASSERT_TRUE (way.close (xdialog()));
        EXPECT_TRUE (xdialogClosed());
        EXPECT_EQ (xresult(), 1);
        ASSERT_NE (xdialog().XgetOwnedDevice(), nullptr);
        EXPECT_EQ (xattachments(), xonly (XDanteDeviceSetupDialog::generalPage, xdialog().XgetOwnedDevice()));
    }
    XDanteDeviceSetupDialog::XclearInstance();
}

// Done outside a dialog window tells the dialog's button listeners 0.
TEST_F (XDanteDeviceSetupDialogTest, DoneOutsideAWindowReportsZeroToTheListeners)
{
    XWidgetTest::XTestWindow window ({ 20, 20, 700, 500 });
    xdialog().XsetupPhysicalDevice (&unit.xentry());
    xdialog().setBounds (0, 0, 700, 500);
    window.addAndMakeVisible (xdialog());
    XWidgetTest::XResultRecorder listener;
    xdialog().XaddDialogButtonListener (&listener);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return xdialog().XgetDoneButton().isShowing(); }));

    xpress (xdialog().XgetDoneButton());
    EXPECT_EQ (listener.calls, (std::vector<std::pair<int, int>> { { -1, 0 } }));
    EXPECT_EQ (xdialog().XgetOwnedDevice(), nullptr);
    EXPECT_EQ (xattachments(), std::vector<XDanteConnectionDetailDevice*> (XDanteDeviceSetupDialog::pageCount, nullptr));
    xdialog().XremoveDialogButtonListener (&listener);
    window.removeChildComponent (&xdialog());
}

// Layout: the Done button centred at the bottom, each scroll window w x (h - 75), each page 20
// narrower than the dialog's inner width but never below 480; the grey frame when shown.
TEST_F (XDanteDeviceSetupDialogTest, PagesTakeTheWidthOfTheDialog)
{
    EXPECT_EQ (xdialog().getBounds(), Rectangle<int> (0, 0, 600, 460));
    EXPECT_EQ (xdialog().getTabBarDepth(), 25);
    EXPECT_EQ (xdialog().XgetDoneButton().getButtonText(), "Done");

    xdialog().XsetupDanteDevice (unit.detail.get());
    const struct { int width, height, screenWidth; } rows[] = { { 460, 460, 480 }, { 600, 460, 576 }, { 700, 560, 676 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.width);
        xdialog().setSize (row.width, row.height);
        const int w = row.width - 4, h = row.height - 4;
        EXPECT_EQ (xdialog().XgetDoneButton().getBounds(), Rectangle<int> ((w - 70) / 2, h - 40, 70, 30));
        for (int page = 0; page < XDanteDeviceSetupDialog::pageCount; ++page)
        {
            EXPECT_EQ (xdialog().XgetScroll ((Page) page).getBounds().getWidth(), w);
            EXPECT_EQ (xdialog().XgetScroll ((Page) page).getHeight(), h - 75);
            EXPECT_EQ (xdialog().XgetScreen ((Page) page).getWidth(), row.screenWidth);
        }
    }

    xshowDialog();
    const auto pixels = xscreenshotPixels (xdialog(), "dante-setup-dialog", { { 0, 100 }, { 10, 60 } });
    EXPECT_EQ (pixels[0], Colours::grey.getARGB());
    EXPECT_EQ (pixels[1], XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    xdialog().XdeactivateDialog();
}
