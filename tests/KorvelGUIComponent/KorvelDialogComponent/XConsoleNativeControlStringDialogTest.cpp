/*
 * Opens the native control string dialog in a modal window and checks which of its write and read
 * parts show, where they lie and what texts they hold. The fixture installs a module with two
 * parameters and a proxy maker, so a connected control gets proxies with predictable texts. A test
 * passes a control to xopen and reads the screen that comes back. Dialog and screen are shared
 * from one opening to the next, so tests wait for xclosed before they open again.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLabelText.h"
#include "PalvetDialogTestSupport.h"
#include "KorvelGUIComponent/XEntryViewTestSupport.h"
#include "KorvelDataModel/KorvelControl/XControlTextBoxComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNativeControlStringDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNativeControlStringScreen.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"

#include <gtest/gtest.h>
#include <vector>

using namespace GuiTestSupport;

/*  The native control string dialog in its modal window, for controls whose proxies give the
    native texts of their parameter. */
namespace
{
    constexpr KorvelObjectID C_nativeTextBoxID = 116004;
    constexpr KorvelObjectID C_nativeModuleID = 6200778;

    // 1 a value written and read, 2 a level the device sends by itself.
    const char* const C_nativeModule =
        "<DEFINITION ID=\"6200778\" NAME=\"NATIVETEST\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"GAIN\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"LEVEL\" MODTYPE=\"1\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"1\"/>"
        "</DEFINITION>";

    // Callers pass the MODTYPE that C_nativeModule gives the parameter: 2 for parameter 1, 1 for
    // parameter 2.
    String xnativeAddress (int parameter, int moduleType)
    {
        return "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"NATIVETEST\" MID=\"3\" DEVICE_PERM_ID=\"7\" MT=\"" + String (moduleType)
             + "\" C=\"255\" A=\"0\" P=\"" + String (parameter) + "\"/>";
    }

    // A proxy that gives the texts its family's protocol would send.
    class XNativeTextProxy : public XControlBaseTest::XRecordingProxy
    {
    public:
        // The control's value follows a fixed prefix, so the test compares only the start of this
        // text. The read text holds no value and is compared whole.
        void XobtainDSPWriteCommandString (var value, String& text) override    { text = "1b 53 45 54 20 " + value.toString(); }
        void XobtainDSPReadCommandString (String& text) override                 { text = "1b 47 45 54 0d"; }
    };

    class XNativeDialogTest : public XEntryViewTest::XEntryViewFixture
    {
    protected:
        void SetUp() override
        {
            XEntryViewTest::XEntryViewFixture::SetUp();
            XDSPTest::xinstallDSPDefinition (C_nativeModule);
            XDSPProxyManager::XclearInstance();
            // The maker ignores the object ID, so whichever object asks gets a proxy with these
            // texts.
            XDSPProxyManager::XsetTestProxyMaker ([] (KorvelObjectID) -> XBaseObject* { return new XNativeTextProxy(); });
        }

        void TearDown() override
        {
            // The window must be gone before the dialog it shows is deleted. The base fixture is
            // torn down last, the reverse of SetUp.
            closeModalComponents();
            XConsoleNativeControlStringDialog::XclearInstance();
            XDSPTest::xremoveDSPDefinition (C_nativeModuleID);
            XEntryViewTest::XEntryViewFixture::TearDown();
        }

        XControlTextBoxComponent& xcontrol (int parameter, int moduleType, bool connected)
        {
            auto& control = xentry<XControlTextBoxComponent> (C_nativeTextBoxID, {}, xnativeAddress (parameter, moduleType));
            if (connected)
                control.XconnectOnlineDSPProxyMode (XEntryViewTest::C_device, nullptr);
            return control;
        }

        // The dialog is set up for the control before it is displayed. Pumping on after it shows
        // lets the window settle before a test reads bounds or pixels.
        XConsoleNativeControlStringScreen& xopen (XControlBaseComponent& control)
        {
            dialog = dynamic_cast<XConsoleNativeControlStringDialog*> (XConsoleNativeControlStringDialog::XsetupNativeControlStringDialog (&control));
            EXPECT_NE (dialog, nullptr);
            XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (660), true, false, 6);
            EXPECT_TRUE (pumpUntil ([this] { return dialog->isShowing(); }));
            pumpMessages (30);
            return *XConsoleNativeControlStringDialog::XgetScreen();
        }

        // Waits until no modal component of any kind is left, not just this dialog.
        bool xclosed()    { return pumpUntil ([] { return ModalComponentManager::getInstance()->getNumModalComponents() == 0; }); }

        // Not owned: each xopen sets it to the shared dialog, which TearDown deletes.
        XConsoleNativeControlStringDialog* dialog = nullptr;
    };
}

TEST_F (XNativeDialogTest, AWrittenControlShowsBothTextsReadOnly)
{
    auto& control = xcontrol (1, 2, true);
    auto& screen = xopen (control);

    EXPECT_TRUE (screen.XisShowWrite());
    EXPECT_TRUE (screen.XisShowRead());
    // Each part takes 90 pixels below a first 90: write at 90, read at 180, end at 270. An editor
    // starts 20 below the top of its group, hence 110 and 200.
    EXPECT_EQ (screen.XgetWriteGroupTop(), 90);
    EXPECT_EQ (screen.XgetReadGroupTop(), 180);
    EXPECT_EQ (screen.getHeight(), 270);
    EXPECT_TRUE (screen.XgetWriteEditor().getText().startsWith ("1b 53 45 54 20"));
    EXPECT_EQ (screen.XgetReadEditor().getText(), "1b 47 45 54 0d");
    EXPECT_EQ (screen.XgetWriteEditor().getBounds(), Rectangle<int> (75, 110, screen.getWidth() - 145, 40));
    EXPECT_EQ (screen.XgetReadEditor().getBounds(), Rectangle<int> (75, 200, screen.getWidth() - 145, 40));

    // The user cannot change the texts.
    ASSERT_TRUE (takeFocus (screen.XgetReadEditor()));
    // The editor has the focus by now, so the keys do reach it; without that an unchanged text
    // would prove nothing.
    typeText (screen.XgetReadEditor(), "zz");
    pumpPosted();
    EXPECT_EQ (screen.XgetReadEditor().getText(), "1b 47 45 54 0d");

    PalvetDialogTest::xsaveScreenshot (snapshot (*dialog), "native-control-string-dialog.png");
    const auto image = snapshot (screen);
    EXPECT_EQ (pixelAt (image, 20, 150), XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    // This point is inside the read editor, which spans 200 to 240 down and ends 70 from the right
    // edge. The short text does not reach that far.
    EXPECT_EQ (pixelAt (image, screen.getWidth() - 80, 230), 0xFF9A9A9Au);
}

TEST_F (XNativeDialogTest, APeriodicallyBroadcastControlShowsOnlyTheReadPartAtTheTop)
{
    // Opening a written control first puts the write part on the shared screen, so the second
    // opening has to take it away.
    auto& written = xcontrol (1, 2, true);
    xopen (written);
    click (dialog->XgetOkButton());
    ASSERT_TRUE (xclosed());

    auto& level = xcontrol (2, 1, true);
    ASSERT_TRUE (level.XisPeriodicBroadcast());
    auto& screen = xopen (level);
    EXPECT_FALSE (screen.XisShowWrite());
    EXPECT_TRUE (screen.XisShowRead());
    // With the write part gone the read part moves up into its place: top 90, height 90 + 90 =
    // 180, editor at 90 + 20 = 110.
    EXPECT_EQ (screen.XgetReadGroupTop(), 90);
    EXPECT_EQ (screen.getHeight(), 180);
    // The unused editor is taken out of the component tree as well as hidden, but the screen keeps
    // the object.
    EXPECT_EQ (screen.XgetWriteEditor().getParentComponent(), nullptr);
    EXPECT_FALSE (screen.XgetWriteEditor().isVisible());
    EXPECT_EQ (screen.XgetReadEditor().getBounds().getY(), 110);
}

TEST_F (XNativeDialogTest, AControlWithoutAProxyShowsEmptyTextsNeverThoseOfAnEarlierOne)
{
    // This first opening fills both editors, so the empty texts below show that a new setup
    // replaces them.
    auto& written = xcontrol (1, 2, true);
    xopen (written);
    click (dialog->XgetOkButton());
    ASSERT_TRUE (xclosed());

    // A control bound to no parameter has no proxy.
    auto& unbound = xkeep (std::make_unique<XEntryViewTest::XEntryModel<XControlTextBoxComponent>> (C_nativeTextBoxID));
    auto& screen = xopen (unbound);
    EXPECT_TRUE (screen.XisShowWrite());
    EXPECT_EQ (screen.XgetWriteEditor().getText(), "");
    EXPECT_EQ (screen.XgetReadEditor().getText(), "");

    // Without a control neither part shows.
    XConsoleNativeControlStringDialog::XgetInstance()->XsetupDialog (nullptr);
    // The setup ran while the window was open, and the same screen was laid out anew. Only the 90
    // pixels above the first part remain.
    EXPECT_FALSE (screen.XisShowRead());
    EXPECT_EQ (screen.getHeight(), 90);
}

TEST_F (XNativeDialogTest, OkAndTheCloseButtonEndTheWindowAndChangeNothing)
{
    auto& control = xcontrol (1, 2, true);
    xopen (control);
    // The button is centred in 596 pixels: (596 - 70) / 2 = 263 from the left, with its top at 340
    // - 39 = 301.
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), Rectangle<int> ((600 - 4 - 70) / 2, 340 - 39, 70, 30));
    click (dialog->XgetOkButton());
    ASSERT_TRUE (xclosed());
    EXPECT_FALSE (control.XisModified());

    xopen (control);
    ASSERT_TRUE (closeLikeWindowManager (*dialog->getTopLevelComponent()));
    ASSERT_TRUE (xclosed());
    EXPECT_FALSE (control.XisModified());
}
