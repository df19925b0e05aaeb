#include "XDeviceSetupTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceWithDanteSetupDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

using namespace XDeviceSetupTest;

// The device-with-Dante setup dialog: the device's tabs by its model followed by the four Dante
// tabs, the binding of exactly the current tab's screen (the device for the device's tabs, the
// dialog's own Dante detail device for the Dante tabs), Done, a device deleted while set up, and
// the layout. The screens are asserted through their bases, so the checks hold for every screen.

namespace
{
    using XWithDanteDialog = XDeviceWithDanteSetupDialog;

    // What is bound: one entry per screen, device screens in the order of their kinds, then the
    // four Dante screens; a device screen gives its device, a Dante screen its detail device.
    using XWithDanteBindings = std::vector<const void*>;

    // Notes the deletion of a detail device.
    struct XDetailDeletionProbe : public XComponentDestroyedListener
    {
        void XcomponentDestroyedHandler (XBaseObject*) override    { ++deleted; }
        int deleted = 0;
    };

    class XDeviceWithDanteSetupDialogTest : public XDeviceSetupFixture
    {
    protected:
        void xclearDialogs() override    { XWithDanteDialog::XclearInstance(); }

        XWithDanteDialog& xdialog()    { return *XWithDanteDialog::XgetInstance(); }

        XWithDanteBindings xbindings()
        {
            XWithDanteBindings bound;
            for (int kind = 0; kind < XWithDanteDialog::C_deviceScreenCount; ++kind)
                bound.push_back (xdialog().XgetScreen ((XWithDanteDialog::XDeviceScreenKind) kind).XgetDevice());
            for (int kind = 0; kind < XWithDanteDialog::danteScreenCount; ++kind)
                bound.push_back (xdialog().XgetDanteScreen ((XWithDanteDialog::XDanteScreenKind) kind).XgetDevice());
            return bound;
        }

        static XWithDanteBindings xnone()    { return XWithDanteBindings (XWithDanteDialog::C_deviceScreenCount + XWithDanteDialog::danteScreenCount, nullptr); }

        static XWithDanteBindings xonlyDevice (XDeviceSetupDialog::XScreenKind kind, XPhysicalDevice* device)
        {
            auto bound = xnone();
            bound[kind] = device;
            return bound;
        }

        XWithDanteBindings xonlyDante (XWithDanteDialog::XDanteScreenKind kind)
        {
            auto bound = xnone();
            bound[XWithDanteDialog::C_deviceScreenCount + kind] = xdialog().XgetDanteDetail();
            return bound;
        }

        void xshowDialog()    { xshow (xdialog(), XLabelText::XgetLabel (216)); }

        // A real X click on the tab's button.
        bool xclickTab (int index)
        {
            auto* button = xdialog().getTabbedButtonBar().getTabButton (index);
            if (button == nullptr || ! button->isShowing())
                return false;
            return GuiTestSupport::xdotoolClickAt (button->getScreenBounds().getCentre())
                   && GuiTestSupport::pumpUntil ([this, index] { return xdialog().getCurrentTabIndex() == index; });
        }

        XTaldorDSPPhysicalDevice& xaddModel (const String& model, const String& name = "Rack 1")
        {
            XDeviceTraits traits;
            traits.model = model;
            traits.name = name;
            return xaddDevice (traits);
        }
    };
}

// A new dialog binds nothing and has no detail device.
TEST_F (XDeviceWithDanteSetupDialogTest, ANewDialogBindsNothing)
{
    EXPECT_EQ (xdialog().XgetActiveTabIndex(), -1);
    EXPECT_EQ (xdialog().XgetDanteDetail(), nullptr);
    EXPECT_EQ (xdialog().XgetModelScreen(), nullptr);
    EXPECT_EQ (xdialog().getNumTabs(), 0);
    EXPECT_EQ (xbindings(), xnone());
    EXPECT_EQ (xdialog().getBounds(), Rectangle<int> (0, 0, 600, 460));
    EXPECT_EQ (xdialog().getTabBarDepth(), 25);
    EXPECT_EQ (xdialog().XgetDoneButton().getButtonText(), "Done");

    // Null sets up nothing either.
    xdialog().XsetupDevice (nullptr);
    EXPECT_EQ (xdialog().getNumTabs(), 0);
    EXPECT_EQ (xdialog().XgetDanteDetail(), nullptr);
}

// Eight tabs: the device's three, the model's (compared exactly), the four Dante tabs. The
// general screen is bound to the device and the detail device is mapped to it.
TEST_F (XDeviceWithDanteSetupDialogTest, EightTabsWithTheModelsTabFourth)
{
    const struct { const char* model; const char* title; XDeviceSetupDialog::XScreenKind screen; } rows[] = {
        { "QVD-IO-BT", "Bluetooth Configuration", XDeviceSetupDialog::bluetoothScreen },
        { "QVD-IO-USB", "USB Config", XDeviceSetupDialog::usbScreen },
        { "DELFA-AMP", "Amp Config", XDeviceSetupDialog::delfaAmpScreen },
        { "QVD-IO-Bt", "Resource Usage", XDeviceSetupDialog::resourceScreen },
        { "", "Resource Usage", XDeviceSetupDialog::resourceScreen },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        auto& device = xaddModel (row.model);
        xdialog().XsetupDevice (&device);

        EXPECT_EQ (xdialog().getTabNames(), StringArray ({ "General", "Network", "Device Option Configuration", row.title, "Dante",
                                                           "Dante Network Setup", "Dante Config", "Dante Channel Setup" }));
        EXPECT_EQ (xdialog().XgetModelScreen(), &xdialog().XgetScreen (row.screen));
        EXPECT_EQ (xdialog().getTabContentComponent (3), &xdialog().XgetScroll (row.screen));
        EXPECT_EQ (xdialog().getTabContentComponent (6), &xdialog().XgetDanteScroll (XWithDanteDialog::danteConfigScreen));
        for (int tab = 0; tab < 8; ++tab)
            EXPECT_EQ (xdialog().getTabBackgroundColour (tab), XGUIConstant::C_dialogScreenBackgroundColour);
        EXPECT_EQ (xdialog().XgetActiveTabIndex(), 0);
        EXPECT_EQ (xbindings(), xonlyDevice (XDeviceSetupDialog::generalScreen, &device));
        ASSERT_NE (xdialog().XgetDanteDetail(), nullptr);
        EXPECT_EQ (xdialog().XgetDanteDetail()->XgetMappedDeviceID(), (uint64) device.XgetDeviceID());
    }
}

// The binding moves with the tab (real clicks): from the network tab to the Dante network tab
// the network screen lets go and the Dante network screen takes the detail device; the model's
// tab and the channel tab likewise.
TEST_F (XDeviceWithDanteSetupDialogTest, TheBindingMovesWithTheTab)
{
    auto& device = xaddModel ("QVD-IO-BT");
    xdialog().XsetupDevice (&device);
    xshowDialog();

    ASSERT_TRUE (xclickTab (1));
    EXPECT_EQ (xbindings(), xonlyDevice (XDeviceSetupDialog::networkScreen, &device));
    ASSERT_TRUE (xclickTab (5));
    EXPECT_EQ (xbindings(), xonlyDante (XWithDanteDialog::danteNetworkScreen));
    EXPECT_EQ (xdialog().XgetActiveTabIndex(), 5);
    ASSERT_TRUE (xclickTab (7));
    EXPECT_EQ (xbindings(), xonlyDante (XWithDanteDialog::danteChannelScreen));
    ASSERT_TRUE (xclickTab (3));
    EXPECT_EQ (xbindings(), xonlyDevice (XDeviceSetupDialog::bluetoothScreen, &device));
    ASSERT_TRUE (xclickTab (4));
    EXPECT_EQ (xbindings(), xonlyDante (XWithDanteDialog::danteGeneralScreen));
}

// A second set-up deletes the first detail device (the Dante screen bound to it lets go) and
// binds the general screen to the new device with a new detail device.
TEST_F (XDeviceWithDanteSetupDialogTest, ASecondSetUpDeletesTheFirstDetailDevice)
{
    auto& first = xaddModel ("TEST-DSP");
    auto& second = xaddModel ("QVD-IO-USB", "Rack 2");
    xdialog().XsetupDevice (&first);
    xshowDialog();
    ASSERT_TRUE (xclickTab (6));

    XDetailDeletionProbe probe;
    auto* firstDetail = xdialog().XgetDanteDetail();
    firstDetail->XaddComponentDestroyedListener (&probe);
    EXPECT_EQ (xbindings(), xonlyDante (XWithDanteDialog::danteConfigScreen));

    xdialog().XsetupDevice (&second);
    EXPECT_EQ (probe.deleted, 1);
    EXPECT_EQ (xdialog().getTabNames()[3], "USB Config");
    EXPECT_EQ (xdialog().getCurrentTabIndex(), 0);
    EXPECT_EQ (xbindings(), xonlyDevice (XDeviceSetupDialog::generalScreen, &second));
    ASSERT_NE (xdialog().XgetDanteDetail(), nullptr);
    EXPECT_EQ (xdialog().XgetDanteDetail()->XgetMappedDeviceID(), (uint64) second.XgetDeviceID());
    ASSERT_TRUE (xclickTab (6));
    EXPECT_EQ (xbindings(), xonlyDante (XWithDanteDialog::danteConfigScreen));
}

// The device deleted between two tab changes: the shown Dante screen lets go, the dialog forgets
// the device, and later tab changes bind nothing; Done still ends the dialog with 0 and deletes
// the detail device.
TEST_F (XDeviceWithDanteSetupDialogTest, TheDeviceDeletedBetweenTwoTabChanges)
{
    auto& device = xaddModel ("TEST-DSP");
    xdialog().XsetupDevice (&device);
    xshowDialog();
    ASSERT_TRUE (xclickTab (5));

    xremoveDevice (device);
    EXPECT_EQ (xdialog().XgetDevice(), nullptr);
    EXPECT_EQ (xbindings(), xnone());

    ASSERT_TRUE (xclickTab (1));
    ASSERT_TRUE (xclickTab (7));
    EXPECT_EQ (xbindings(), xnone());

    xpress (xdialog().XgetDoneButton());
    EXPECT_EQ (xresult(), XWithDanteDialog::C_doneResult);
    EXPECT_EQ (xdialog().XgetDanteDetail(), nullptr);
}

// Done on the Bluetooth tab (a real click): the Bluetooth screen lets go, the detail device is
// deleted, the window ends with 0. Escape leaves the shown screen bound until the next set-up.
TEST_F (XDeviceWithDanteSetupDialogTest, DoneOnTheBluetoothTabReleasesTheDetailDevice)
{
    auto& device = xaddModel ("QVD-IO-BT");
    xdialog().XsetupDevice (&device);
    xshowDialog();
    ASSERT_TRUE (xclickTab (3));
    EXPECT_EQ (xbindings(), xonlyDevice (XDeviceSetupDialog::bluetoothScreen, &device));

    XDetailDeletionProbe probe;
    xdialog().XgetDanteDetail()->XaddComponentDestroyedListener (&probe);
    ASSERT_TRUE (GuiTestSupport::xdotoolClickAt (xdialog().XgetDoneButton().getScreenBounds().getCentre()));
    EXPECT_EQ (xresult(), 0);
    EXPECT_TRUE (xdialogClosed());
    EXPECT_EQ (probe.deleted, 1);
    EXPECT_EQ (xdialog().XgetDanteDetail(), nullptr);
    EXPECT_EQ (xdialog().XgetDevice(), nullptr);
    EXPECT_EQ (xdialog().XgetActiveTabIndex(), -1);
    EXPECT_EQ (xbindings(), xnone());

    recorder.calls.clear();
    xdialog().XsetupDevice (&device);
    xshowDialog();
    ASSERT_TRUE (xclickTab (4));
    ASSERT_TRUE (xrealEscape (xdialog().XgetDoneButton()));
    EXPECT_TRUE (xdialogClosed());
    EXPECT_EQ (xbindings(), xonlyDante (XWithDanteDialog::danteGeneralScreen));
}

// Every screen, the device's and the Dante ones, is 20 narrower than the dialog's inner width
// but never below 480; the scroll windows fill the inner width; Done centred at the bottom.
TEST_F (XDeviceWithDanteSetupDialogTest, ScreensTakeTheWidthOfTheDialog)
{
    auto& device = xaddModel ("DELFA-AMP");
    xdialog().XsetupDevice (&device);

    const struct { int width, screenWidth; } rows[] = { { 460, 480 }, { 600, 576 }, { 700, 676 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.width);
        xdialog().setSize (row.width, 500);
        const int w = row.width - 4, h = 496;
        EXPECT_EQ (xdialog().XgetDoneButton().getBounds(), Rectangle<int> ((w - 70) / 2, h - 40, 70, 30));
        for (int kind = 0; kind < XWithDanteDialog::C_deviceScreenCount; ++kind)
        {
            EXPECT_EQ (xdialog().XgetScreen ((XWithDanteDialog::XDeviceScreenKind) kind).getWidth(), row.screenWidth);
            EXPECT_EQ (xdialog().XgetScroll ((XWithDanteDialog::XDeviceScreenKind) kind).getBounds().getWidth(), w);
            EXPECT_EQ (xdialog().XgetScroll ((XWithDanteDialog::XDeviceScreenKind) kind).getHeight(), h - 75);
        }
        for (int kind = 0; kind < XWithDanteDialog::danteScreenCount; ++kind)
        {
            EXPECT_EQ (xdialog().XgetDanteScreen ((XWithDanteDialog::XDanteScreenKind) kind).getWidth(), row.screenWidth);
            EXPECT_EQ (xdialog().XgetDanteScroll ((XWithDanteDialog::XDanteScreenKind) kind).getHeight(), h - 75);
        }
    }
}

// Eight titles share the 600-pixel bar: every tab is shown and its title, laid out as the look
// draws it in the tab's width, keeps to two lines that each fit the tab, so that no one-word
// title such as "General" or "Network" is cut at its ends. The widest model's tab is among them.
TEST_F (XDeviceWithDanteSetupDialogTest, EveryTabTitleFitsItsTab)
{
    for (const char* model : { "TEST-DSP", "QVD-IO-BT", "DELFA-AMP" })
    {
        SCOPED_TRACE (model);
        auto& device = xaddModel (model);
        xdialog().XsetupDevice (&device);
        xshowDialog();

        auto& bar = xdialog().getTabbedButtonBar();
        ASSERT_EQ (bar.getNumTabs(), 8);
        for (int tab = 0; tab < bar.getNumTabs(); ++tab)
        {
            auto* button = bar.getTabButton (tab);
            SCOPED_TRACE (button->getButtonText());
            EXPECT_TRUE (button->isVisible());
            const auto width = (float) button->getActiveArea().getWidth();
            TextLayout layout;
            LookAndFeel_V3::createTabTextLayout (*button, width, (float) bar.getHeight(), Colours::black, layout);
            EXPECT_LE (layout.getNumLines(), 2);
            for (int line = 0; line < layout.getNumLines(); ++line)
                EXPECT_LE (layout.getLine (line).getLineBoundsX().getLength(), width);
        }
    }
}

// The shown dialog: the grey frame around it and the tab content on the screens' background.
TEST_F (XDeviceWithDanteSetupDialogTest, TheShownDialogPaintsItsFrame)
{
    auto& device = xaddModel ("TEST-DSP");
    xdialog().XsetupDevice (&device);
    xshowDialog();
    ASSERT_TRUE (xclickTab (5));
    const auto pixels = xscreenshotPixels (xdialog(), "device-with-dante-setup-dialog", { { 0, 100 }, { 10, 60 } });
    EXPECT_EQ (pixels[0], Colours::grey.getARGB());
    EXPECT_EQ (pixels[1], XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
}
