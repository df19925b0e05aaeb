#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceMappingDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceUSBUpgradeDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxy.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "XConsoleDialogTestSupport.h"

#include <memory>

using namespace XConsoleDialogTest;

namespace XConsoleDeviceUSBUpgradeDialogTest
{
    // A Cabrelon unit's proxy whose USB transfer the test runs: it publishes the progress and
    // status text and reports each step with the proxy's USB action letters, which the unit's
    // registry entry turns into status calls on the message thread.
    class XUSBTransferProxy : public XCabrelonDeviceProxy
    {
    public:
        explicit XUSBTransferProxy (const XDeviceID* record) : XCabrelonDeviceProxy (record)    { XobjectInitialize(); }

        void xreport (double fraction, const String& text, bool running, XProxyActionType letter)
        {
            {
                const ScopedLock guard (usbLock);
                usbUpgradeProgress = fraction;
                usbUpgradeStatusText = text;
            }
            usbUpgradeInProgress = running;
            XsendActionMessage (letter);
        }

        bool XcancelUSBFirmwareRecovery() override
        {
            ++cancels;
            return true;
        }

        int cancels = 0;
    };

    // The registry entry of such a unit, with its proxy.
    struct XUSBUnit
    {
        XUSBUnit()
        {
            record.XsetDeviceID (0x0012340000CCull);
            proxy = std::make_unique<XUSBTransferProxy> (&record);
            entry = std::make_unique<XCabrelonPhysicalDevice> (proxy.get());
        }
        ~XUSBUnit()
        {
            entry.reset();
            proxy.reset();
        }

        XCabrelonDeviceID record;
        std::unique_ptr<XUSBTransferProxy> proxy;
        std::unique_ptr<XCabrelonPhysicalDevice> entry;
    };

    class XUSBUpgradeTest : public XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;
            dialog = XConsoleDeviceUSBUpgradeDialog::XgetInstance();
        }

        void TearDown() override
        {
            XConsoleDialogFixture::TearDown();
            if (dialog != nullptr)
                dialog->XsetupDialog (nullptr, 0);
            XDialogManager::XcleanupDialogs();
        }

        void xopen (XCabrelonPhysicalDevice* device, int type)
        {
            dialog->XsetupDialog (device, type);
            xshow (*dialog, "USB");
            recorder.calls.clear();
            responder.texts.clear();
        }

        // Reports the step and waits until the dialog has handled it.
        bool xstep (XUSBUnit& unit, double fraction, const String& text, bool running, XProxyActionType letter)
        {
            unit.proxy->xreport (fraction, text, running, letter);
            return GuiTestSupport::pumpUntil ([&] { return dialog->XgetStatusLabel().getText() == text; });
        }

        static String label (int id)      { return XLabelText::XgetLabel (id); }
        static String message (int id)    { return XLiteral::XgetString (id); }

        XConsoleDeviceUSBUpgradeDialog* dialog = nullptr;
    };
}

using namespace XConsoleDeviceUSBUpgradeDialogTest;

// The title of every recovery type and its outcome on completion, as the user meets them: set up
// with a unit, the title shows; the unit completes, and the information box tells the outcome.
TEST_F (XUSBUpgradeTest, EveryRecoveryTypeHasItsTitleAndOutcome)
{
    struct Row
    {
        int type;
        String title, outcome;
    };
    const String bios = label (975), recovery = label (678), upgraded = message (319);
    const Row rows[] = {
        { 0, recovery, message (255) },
        { 1, "Cabrelon Diagnostic firmware ", "Cabrelon Diagnostic " + upgraded },
        { 2, "Taldor Main Board " + bios, "Taldor Main Board " + upgraded },
        { 3, "Taldor CPU Board " + recovery, message (320) },
        { 4, "Taldor I/O Board " + bios, "Taldor I/O Board " + upgraded },
        { 5, "Taldor VH Front Panel " + bios, "Taldor VH Front Panel " + upgraded },
        { 6, "Booting recovery mode", "Recovery boot " + message (332) },
        { 7, "Booting (Quick Test) diagnostic mode", "Quick Diagnostic boot " + message (334) },
        { 8, "Booting (Full Test) diagnostic mode", "Full Diagnostic boot " + message (334) },
        { 9, "Merla " + bios, "Merla " + upgraded },
        { 10, "Kwo BT " + bios, "Kwo BT " + upgraded },
        { 11, "Kwo USB " + bios, "Kwo USB " + upgraded },
        { 12, "Kwo XLR " + bios, "Kwo XLR " + upgraded },
        { 13, "Delfa Amp " + bios, "Delfa Amp " + upgraded },
        { 20, "Unknown component", "Unknown Component " + message (334) },
    };
    XUSBUnit unit;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.type);
        xopen (unit.entry.get(), row.type);
        EXPECT_EQ (dialog->XgetTitleLabel().getText(), row.title);
        EXPECT_EQ (dialog->XgetButton().getButtonText(), label (80));
        ASSERT_TRUE (xstep (unit, 1.0, "Done " + String (row.type), false, XProxyActionUSBFirst));
        EXPECT_EQ (responder.texts, StringArray (row.outcome));
        EXPECT_EQ (responder.kinds.back(), KorvelMessageBoxInfo);
        EXPECT_EQ (dialog->XgetButton().getButtonText(), label (79));
        xpress (dialog->XgetButton());
        EXPECT_EQ (xresult(), 0);
        ASSERT_TRUE (xdialogClosed());
        EXPECT_EQ (dialog->XgetDevice(), nullptr);
    }
}

// While the transfer runs: its progress and status text show, the button reads "Cancel" and
// offers to abort (message 246); whether answered Ok or Cancel the dialog stays open. A failure
// gives message 256 and "Ok", and then the press ends the dialog with 0.
TEST_F (XUSBUpgradeTest, AbortIsOfferedWhileRunningAndOnlyAPressWithoutATransferEndsTheDialog)
{
    XUSBUnit unit;
    unit.proxy->xreport (0.0, "Starting", true, XProxyActionUSBNone);
    xopen (unit.entry.get(), 5);
    EXPECT_EQ (dialog->XgetStatusLabel().getText(), "Starting");
    ASSERT_TRUE (xstep (unit, 0.5, "Sending 50%", true, XProxyActionUSBNone));
    EXPECT_DOUBLE_EQ (dialog->XgetProgress(), 0.5);
    EXPECT_EQ (dialog->XgetButton().getButtonText(), label (80));
    EXPECT_TRUE (responder.texts.isEmpty());

    // Layout and pixels: the red status text, the grey bar filled half way.
    EXPECT_EQ (dialog->XgetStatusLabel().getBounds(), Rectangle<int> (70, 70, dialog->getWidth() - 4 - 140, 20));
    EXPECT_EQ (dialog->XgetProgressBar().getBounds(), Rectangle<int> (70, 95, dialog->getWidth() - 4 - 140, 20));
    GuiTestSupport::pumpMessages (100);
    const auto shot = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("usb-upgrade-running"));
    ASSERT_TRUE (shot.isValid());
    const auto status = dialog->XgetStatusLabel().getScreenBounds();
    bool redSeen = false;
    for (int y = status.getY(); y < status.getBottom() && ! redSeen; ++y)
        for (int x = status.getX(); x < status.getRight() && ! redSeen; ++x)
        {
            const Colour colour (GuiTestSupport::pixelAt (shot, x, y));
            redSeen = colour.getRed() > 0xc0 && colour.getGreen() < 0x40 && colour.getBlue() < 0x40;
        }
    EXPECT_TRUE (redSeen);
    // The bar's filled part, grey, at its left end; the program's look shades it glossy, and the
    // rest of the bar is lighter.
    const auto bar = dialog->XgetProgressBar().getScreenBounds();
    const Colour filled (GuiTestSupport::pixelAt (shot, bar.getX() + 10, bar.getCentreY()));
    EXPECT_TRUE (filled.getRed() == filled.getGreen() && filled.getGreen() == filled.getBlue()) << filled.toDisplayString (true);
    EXPECT_NEAR (filled.getRed(), Colours::grey.getRed(), 0x20) << filled.toDisplayString (true);
    EXPECT_GT (Colour (GuiTestSupport::pixelAt (shot, bar.getRight() - 10, bar.getCentreY())).getPerceivedBrightness(),
               filled.getPerceivedBrightness() + 0.2f);

    for (const bool answer : { false, true })
    {
        SCOPED_TRACE (answer ? "abort: Ok" : "abort: Cancel");
        responder.texts.clear();
        responder.answer = answer;
        const int cancelsBefore = unit.proxy->cancels;
        // A real click of the X server on the button.
        ASSERT_TRUE (xrealClick (dialog->XgetButton()));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return responder.texts.size() == 1; }));
        EXPECT_EQ (responder.texts, StringArray (message (246)));
        GuiTestSupport::pumpMessages (50);
        EXPECT_TRUE (recorder.calls.empty());
        EXPECT_TRUE (dialog->isShowing());
        EXPECT_EQ (dialog->XgetDevice(), unit.entry.get());
        // Only Ok cancels the recovery.
        EXPECT_EQ (unit.proxy->cancels - cancelsBefore, answer ? 1 : 0);
    }

    responder.texts.clear();
    responder.answer = true;
    ASSERT_TRUE (xstep (unit, 0.5, "Failed", false, XProxyActionUSBSecond));
    EXPECT_EQ (responder.texts, StringArray (message (256)));
    EXPECT_EQ (dialog->XgetButton().getButtonText(), label (79));
    responder.texts.clear();
    const int cancelsBefore = unit.proxy->cancels;
    xpress (dialog->XgetButton());
    EXPECT_TRUE (responder.texts.isEmpty());
    EXPECT_EQ (xresult(), 0);
    EXPECT_TRUE (xdialogClosed());
    // No transfer running: the recovery is cancelled as the dialog lets go of the device.
    EXPECT_EQ (unit.proxy->cancels - cancelsBefore, 1);

    // Unbound now: the unit's reports no longer reach the dialog.
    unit.proxy->xreport (0.9, "Late", true, XProxyActionUSBNone);
    GuiTestSupport::pumpMessages (100);
    EXPECT_EQ (dialog->XgetStatusLabel().getText(), "Failed");
}

// Without a device: the title is set, the button keeps its text, no status, and a press ends the
// dialog with 0 at once. A second set-up with another unit stops the first one's reports.
TEST_F (XUSBUpgradeTest, WithoutADeviceAPressEndsAtOnceAndANewDeviceReplacesTheOld)
{
    xopen (nullptr, 4);
    EXPECT_EQ (dialog->XgetTitleLabel().getText(), "Taldor I/O Board " + label (975));
    EXPECT_EQ (dialog->XgetButton().getButtonText(), label (79));
    EXPECT_EQ (dialog->XgetStatusLabel().getText(), "");
    xpress (dialog->XgetButton());
    EXPECT_EQ (xresult(), 0);
    ASSERT_TRUE (xdialogClosed());

    XUSBUnit first, second;
    dialog->XsetupDialog (first.entry.get(), 2);
    dialog->XsetupDialog (second.entry.get(), 2);
    first.proxy->xreport (0.3, "From the first", true, XProxyActionUSBNone);
    GuiTestSupport::pumpMessages (100);
    EXPECT_EQ (dialog->XgetStatusLabel().getText(), "");
    second.proxy->xreport (0.4, "From the second", true, XProxyActionUSBNone);
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return dialog->XgetStatusLabel().getText() == "From the second"; }));
    dialog->XsetupDialog (nullptr, 0);
}

// A unit's entry that goes away while bound is forgotten.
TEST_F (XUSBUpgradeTest, AnEntryThatGoesAwayIsForgotten)
{
    {
        XUSBUnit unit;
        dialog->XsetupDialog (unit.entry.get(), 1);
    }
    EXPECT_EQ (dialog->XgetDevice(), nullptr);
}

// The abort question runs a nested message loop, in which the unit's entry may go: it goes while
// the question is up, and an Ok then cancels nothing; the dialog stays open without the unit.
TEST_F (XUSBUpgradeTest, AnEntryThatGoesWhileTheAbortQuestionIsUpIsNotUsed)
{
    XUSBUnit unit;
    unit.proxy->xreport (0.0, "Starting", true, XProxyActionUSBNone);
    xopen (unit.entry.get(), 5);
    ASSERT_TRUE (xstep (unit, 0.5, "Sending 50%", true, XProxyActionUSBNone));

    responder.answer = true;
    responder.onBox = [&] (KorvelMessageBoxKind, const String&) { unit.entry.reset(); };
    xpress (dialog->XgetButton());
    responder.onBox = nullptr;

    EXPECT_EQ (responder.texts, StringArray (message (246)));
    EXPECT_EQ (unit.proxy->cancels, 0);
    EXPECT_EQ (dialog->XgetDevice(), nullptr);
    EXPECT_TRUE (dialog->isShowing());
    EXPECT_TRUE (recorder.calls.empty());
}

//==============================================================================
// The mapping frame: an empty 480 x 400 area that only its window closes (with the dialog's
// cancel answer); a button added by its owner ends it with 0.
TEST_F (XUSBUpgradeTest, TheMappingFrameIsEmpty)
{
    auto* frame = XConsoleDeviceMappingDialog::XgetInstance();
    EXPECT_EQ (frame->getWidth(), 480);
    EXPECT_EQ (frame->getHeight(), 400);
    EXPECT_EQ (frame->getNumChildComponents(), 0);
    xshow (*frame, "Device Mapping");
    const auto shot = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("device-mapping-frame"));
    ASSERT_TRUE (shot.isValid());
    // Nothing painted: the window's own background shows at the corners and the centre.
    auto* window = frame->findParentComponentOfClass<DialogWindow>();
    ASSERT_NE (window, nullptr);
    const auto background = window->getBackgroundColour().getARGB();
    for (auto point : { Point<int> (1, 1), Point<int> (240, 200), Point<int> (478, 398) })
    {
        const auto onScreen = frame->localPointToGlobal (point);
        EXPECT_EQ (GuiTestSupport::pixelAt (shot, onScreen.x, onScreen.y), background) << point.toString();
    }
    EXPECT_TRUE (xcloseButton (*frame));
    EXPECT_EQ (xresult(), 1);
    ASSERT_TRUE (xdialogClosed());

    recorder.calls.clear();
    TextButton added ("Close");
    added.setBounds (10, 10, 80, 30);
    added.addListener (frame);
    frame->addAndMakeVisible (added);
    xshow (*frame, "Device Mapping");
    xpress (added);
    EXPECT_EQ (xresult(), 0);
    EXPECT_TRUE (xdialogClosed());
    frame->removeChildComponent (&added);
}
