/*
 * Tests the about screen, the about and information dialogs built around scroll windows, the
 * deletion of the dialog singletons, and the work area window's listeners and background. Pictures
 * come from a resource provider that the fixtures install and take away again, so the expected
 * sizes follow from two generated images. The dialogs are singletons that keep their state between
 * calls, which is why the dialog fixture deletes them after each test. Layout is checked by exact
 * bounds, painting by single pixels, and the end of a dialog by the result it reports.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelUtility/KorvelGUIUtility/XAboutDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAboutScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncCANPanelConfigDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncControlPageSizeDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/KorvelGUIUtility/XUserInfoDisplayDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XWorkAreaWindow.h"
#include "XWidgetTestSupport.h"
#include <cstring>
#include <vector>

using namespace XWidgetTest;

namespace
{
    // Pictures the tests embed in place of the real resources: a 540 × 270 one and a square one.
    MemoryBlock xpng (int width, int height, Colour colour)
    {
        // The image is encoded as PNG in memory because the provider hands out the bytes of an
        // encoded file, not an Image.
        Image image (Image::ARGB, width, height, true);
        Graphics (image).fillAll (colour);
        MemoryOutputStream stream;
        PNGImageFormat().writeImageToStream (image, stream);
        return stream.getMemoryBlock();
    }

    const char* xprovideTestPictures (const char* name, int& size)
    {
        // The blocks are static so that the pointers returned below stay valid after the call;
        // each picture is encoded once, on the first request. An unknown name gives null and a
        // size of 0.
        static const MemoryBlock wide = xpng (540, 270, Colours::darkblue);
        static const MemoryBlock square = xpng (100, 100, Colours::darkgreen);
        const MemoryBlock* block = std::strcmp (name, "Wide_png") == 0     ? &wide
                                 : std::strcmp (name, "Square_png") == 0   ? &square
                                                                           : nullptr;
        size = block != nullptr ? (int) block->getSize() : 0;
        return block != nullptr ? static_cast<const char*> (block->getData()) : nullptr;
    }

    // The about screen in a scroll window whose visible area is 300 wide and `visible` high.
    class XAboutScreenTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            XObjectDefinitionLibrary::XsetResourceProvider (&xprovideTestPictures);
            // The false leaves the screen in the fixture's ownership; with true the viewport would
            // delete a member object.
            scroll.setViewedComponent (&screen, false);
            scroll.XsetScrollBar (true, false);
        }

        void TearDown() override
        {
            scroll.setViewedComponent (nullptr, false);
            XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
        }

        // The expected heights and offsets depend on the visible height as well as on the width,
        // so a test must call this before it reads them.
        void xlayout (int visible)
        {
            scroll.setBounds (0, 0, 300, visible);
            screen.XsetScreenWidth (300);
        }

        XAboutScreen screen;
        XScrollWindow scroll;
    };
}

TEST_F (XAboutScreenTest, AWidePictureIsScaledToTheScreenAndTheContentScrolls)
{
    screen.XsetImageResource ("Wide_png", "Palvet", "Version 1.0");
    xlayout (100);
    // The picture keeps 15 pixels free on both sides: 300 - 2 * 15 = 270. At that width the 540 ×
    // 270 picture becomes 135 high.
    EXPECT_EQ (XAboutScreen::XgetPictureWidth (300), 270);
    EXPECT_EQ (screen.XgetPictureHeight (300), 135);
    // The height adds up from the top: 10 margin, 135 picture, 10 gap, 25 title, 10 gap, 20 text
    // and 10 margin make 220. That is more than the 100 visible pixels, so the offset is 0 and the
    // content scrolls.
    EXPECT_EQ (screen.XgetScreenHeight(), 220);
    EXPECT_EQ (screen.XgetVerticalOffset(), 0);
    EXPECT_EQ (screen.getBounds(), Rectangle<int> (0, 0, 300, 220));
    EXPECT_EQ (screen.XgetTitleLabel().getBounds(), Rectangle<int> (15, 155, 270, 25));
    EXPECT_EQ (screen.XgetTextLabel().getBounds(), Rectangle<int> (15, 190, 270, 20));
    EXPECT_EQ (screen.XgetTitleLabel().getText(), "Palvet");

    // The picture is drawn under the title, 10 pixels below the top.
    const auto image = GuiTestSupport::snapshot (screen);
    // The picture covers x from 15 to 284 and y from 10 to 144. The first point is inside it, the
    // second above it and the third left of it, where nothing is painted and the snapshot stays
    // transparent.
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 150, 70), Colours::darkblue.getARGB());
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 150, 5), 0u);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 5, 70), 0u);
}

TEST_F (XAboutScreenTest, WithoutAPictureTheTitleStarts20BelowTheOffsetAndTheContentIsCentred)
{
    // A picture is set first, so that the check after the second call sees it go and does not pass
    // merely because there never was one.
    screen.XsetImageResource ("Wide_png", "Palvet", "Version 1.0");
    screen.XsetImageResource ("", "Palvet", "Version 1.0");
    EXPECT_FALSE (screen.XgetImage().isValid());
    xlayout (300);
    EXPECT_EQ (screen.XgetScreenHeight(), 300);
    // Without a picture the content is 20 + 25 + 10 + 20 + 10 = 85 high. The offset is (300 - 85)
    // / 2 = 107 in whole pixels, which puts the title at y = 127.
    EXPECT_EQ (screen.XgetVerticalOffset(), (300 - 85) / 2);
    EXPECT_EQ (screen.XgetTitleLabel().getY(), screen.XgetVerticalOffset() + 20);
}

TEST_F (XAboutScreenTest, ANameThatIsNotEmbeddedKeepsThePreviousPicture)
{
    screen.XsetImageResource ("Square_png", "A", "B");
    // The provider returns null for this name. The texts still change, as the title "C" shows,
    // while the picture from the call before stays.
    screen.XsetImageResource ("Missing_png", "C", "D");
    ASSERT_TRUE (screen.XgetImage().isValid());
    EXPECT_EQ (screen.XgetImage().getWidth(), 100);
    EXPECT_EQ (screen.XgetTitleLabel().getText(), "C");
    xlayout (600);
    // The square picture is scaled up from 100 to 270 pixels, so the content is 10 + 270 + 10 + 25
    // + 10 + 20 + 10 = 355 high and the offset is 245 / 2 = 122.
    EXPECT_EQ (screen.XgetPictureHeight (300), 270);
    EXPECT_EQ (screen.XgetVerticalOffset(), (600 - 355) / 2);
}

//==============================================================================
namespace
{
    class XAboutDialogTest : public XModalDialogFixture
    {
    protected:
        void SetUp() override
        {
            XModalDialogFixture::SetUp();
            XObjectDefinitionLibrary::XsetResourceProvider (&xprovideTestPictures);
        }

        void TearDown() override
        {
            XModalDialogFixture::TearDown();
            // A dialog left over would carry its ID, contents and listeners into the next test,
            // and the test below that expects no about screen at its start would fail.
            XDialogManager::XcleanupDialogs();
            XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
        }
    };
}

TEST_F (XAboutDialogTest, TheScreenAndItsScrollWindowLiveAsLongAsTheDialog)
{
    // Both static pointers are null until the dialog is created and must be null again once it is
    // cleared, so code that uses them has to check that the dialog exists.
    EXPECT_EQ (XAboutDialog::C_aboutScreen, nullptr);
    auto* dialog = XAboutDialog::XgetInstance();
    ASSERT_NE (XAboutDialog::C_aboutScreen, nullptr);
    ASSERT_NE (XAboutDialog::C_aboutScroll, nullptr);
    EXPECT_EQ (dialog->getBounds(), Rectangle<int> (0, 0, 250, 300));
    // The scroll window takes the full width and leaves the bottom 50 pixels to the button, which
    // is centred at (250 - 70) / 2 = 90.
    EXPECT_EQ (XAboutDialog::C_aboutScroll->getBounds(), Rectangle<int> (0, 0, 250, 250));
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), Rectangle<int> (90, 260, 70, 30));
    EXPECT_TRUE (XAboutDialog::C_aboutScroll->isVerticalScrollBarShown());
    EXPECT_FALSE (XAboutDialog::C_aboutScroll->isHorizontalScrollBarShown());

    XAboutDialog::XclearInstance();
    EXPECT_EQ (XAboutDialog::C_aboutScreen, nullptr);
    EXPECT_EQ (XAboutDialog::C_aboutScroll, nullptr);
}

TEST_F (XAboutDialogTest, OkEndsTheModalWindowWithZero)
{
    PALVET_REQUIRE_DISPLAY();
    auto* dialog = XAboutDialog::XgetInstance();
    dialog->XsetImageResource ("Wide_png", "Palvet Controller", "Version 1.0.0");
    dialog->setSize (300, 360);
    xshow (*dialog, "About");
    // The about screen must follow the dialog's new width of 300; its picture and labels are laid
    // out from that width.
    EXPECT_EQ (XAboutDialog::C_aboutScreen->getWidth(), dialog->getWidth());
    GuiTestSupport::screenshot ("about-dialog");
    GuiTestSupport::click (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 0);
}

TEST_F (XAboutDialogTest, TheInformationDialogLaysOutItsTextAndScrollsIt)
{
    PALVET_REQUIRE_DISPLAY();
    auto* dialog = XUserInfoDisplayDialog::XgetInstance();
    String text;
    for (int i = 1; i <= 60; ++i)
        text << "Line " << i << ": the device answered with firmware 2.4.1 and a changed schedule.\n";
    dialog->XsetUpDialog ("Update report", text);

    EXPECT_EQ (dialog->getBounds(), Rectangle<int> (0, 0, 650, 400));
    EXPECT_EQ (dialog->XgetTitleLabel().getText(), "Update report");
    EXPECT_EQ (dialog->XgetTitleLabel().getBounds(), Rectangle<int> (30, 30, 590, 30));
    // The scroll window starts 5 pixels below the title and ends at y = 375. The Ok button, from
    // 340 to 370, therefore lies within its area.
    EXPECT_EQ (dialog->XgetScrollWindow().getBounds(), Rectangle<int> (30, 65, 590, 310));
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), Rectangle<int> (290, 340, 70, 30));
    const auto textBounds = dialog->XgetTextLabel().getBounds();
    // Setting the height to 0 compares only position and width, because the text height depends on
    // the font. The height is then checked against a lower bound of 60 lines of 12 pixels, 720,
    // well above the 310 that are visible.
    EXPECT_EQ (textBounds.withHeight (0), Rectangle<int> (0, 0, 570, 0));
    EXPECT_GT (textBounds.getHeight(), 60 * 12);
    EXPECT_TRUE (dialog->XgetScrollWindow().canScrollVertically());

    xshow (*dialog, "Information");
    // The third point lies in the dialog's own margin, outside the title and the scroll window;
    // the fourth lies inside the scroll window, which starts at (30, 65).
    const auto pixels = xscreenshotPixels (*dialog, "user-information-dialog", { { 0, 0 }, xlastPixel (*dialog), { 10, 10 }, { 40, 80 } });
    EXPECT_EQ (pixels, (std::vector<uint32> { 0xff555555, 0xff555555, 0xffbfc6cd, 0xffd3d3d3 }));
    GuiTestSupport::click (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 0);
}

TEST_F (XAboutDialogTest, EmbeddedOkReachesTheDialogButtonListener)
{
    auto* dialog = XUserInfoDisplayDialog::XgetInstance();
    dialog->XsetUpDialog ("Note", "Short text.");
    dialog->XsetDialogID (40);
    XResultRecorder owner;
    dialog->XaddDialogButtonListener (&owner);
    // triggerClick posts the click as a message, so the listener hears of it only after the
    // pumping below.
    dialog->XgetOkButton().triggerClick();
    GuiTestSupport::pumpMessages (50);
    EXPECT_EQ (owner.calls, (std::vector<std::pair<int, int>> { { 40, 0 } }));
    // The recorder is a local object and dies before the dialog does, so it has to leave the
    // dialog's listener list first.
    dialog->XremoveDialogButtonListener (&owner);
}

TEST_F (XAboutDialogTest, TheRegistryDeletesTheDialogsOfThisFamily)
{
    const std::vector<XBaseDialog*> dialogs = { XAsyncCANPanelConfigDialog::XgetInstance(), XAsyncControlPageSizeDialog::XgetInstance(),
                                                XAboutDialog::XgetInstance(), XUserInfoDisplayDialog::XgetInstance() };
    // The ID 12 marks the present objects: a dialog that survived the cleanup would still report
    // it instead of -1.
    for (auto* dialog : dialogs)
        dialog->XsetDialogID (12);

    // From here on the pointers in `dialogs` dangle, which is why the checks below fetch the
    // dialogs again through XgetInstance.
    XDialogManager::XcleanupDialogs();
    EXPECT_EQ (XAboutDialog::C_aboutScreen, nullptr);
    // Fresh dialogs come back with the default contents: no dialog ID.
    EXPECT_EQ (XAsyncCANPanelConfigDialog::XgetInstance()->XgetDialogID(), -1);
    EXPECT_EQ (XAsyncControlPageSizeDialog::XgetInstance()->XgetDialogID(), -1);
    EXPECT_EQ (XAboutDialog::XgetInstance()->XgetDialogID(), -1);
    EXPECT_EQ (XUserInfoDisplayDialog::XgetInstance()->XgetDialogID(), -1);

    // The first call deletes the dialogs just created again; the second finds them gone and must
    // do no harm.
    XDialogManager::XcleanupDialogs();
    XDialogManager::XcleanupDialogs();
    EXPECT_EQ (XAboutDialog::C_aboutScroll, nullptr);
}

//==============================================================================
namespace
{
    // The listeners share one log by reference, so the order of the numbers in it is the order in
    // which they were called.
    class XCountingWorkAreaListener : public XWorkAreaWindowListener
    {
    public:
        explicit XCountingWorkAreaListener (std::vector<int>& log, int id) : calls (log), number (id) {}
        void XworkAreaMouseDown() override    { calls.push_back (number); }

        std::vector<int>& calls;
        int number;
    };
}

TEST (XWorkAreaWindow, LeftPressesReachTheListenersTheLatestFirst)
{
    PALVET_REQUIRE_DISPLAY();
    XWorkAreaWindow area;
    area.setBounds (100, 100, 200, 100);
    area.addToDesktop (ComponentPeer::windowIsTemporary);
    area.setVisible (true);

    std::vector<int> calls;
    XCountingWorkAreaListener first (calls, 1), second (calls, 2);
    area.XaddWorkAreaListener (&first);
    area.XaddWorkAreaListener (&second);
    // Adding a listener twice or adding null must change nothing. The expected { 2, 1 } also shows
    // that the second registration does not move the first listener to the front.
    area.XaddWorkAreaListener (&first);
    area.XaddWorkAreaListener (nullptr);
    GuiTestSupport::click (area);
    EXPECT_EQ (calls, (std::vector<int> { 2, 1 }));

    // A right-button press tells nobody.
    const auto position = area.getLocalBounds().getCentre().toFloat();
    const auto right = ModifierKeys (ModifierKeys::rightButtonModifier);
    area.getPeer()->handleMouseEvent (MouseInputSource::InputSourceType::mouse, position, right,
                                      MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation, Time::currentTimeMillis());
    // The release, without any button, ends the right press, so that the next click starts from a
    // state with no button held.
    area.getPeer()->handleMouseEvent (MouseInputSource::InputSourceType::mouse, position, ModifierKeys(),
                                      MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation, Time::currentTimeMillis() + 1);
    EXPECT_EQ (calls.size(), 2u);

    area.XremoveWorkAreaListener (&second);
    GuiTestSupport::click (area);
    EXPECT_EQ (calls, (std::vector<int> { 2, 1, 1 }));
    area.removeFromDesktop();
}

// Before a colour is set the window paints nothing, so its snapshot pixel is fully transparent.
TEST (XWorkAreaWindow, TheBackgroundIsPaintedOnlyOnceSet)
{
    XWorkAreaWindow area;
    area.setSize (40, 40);
    EXPECT_EQ (GuiTestSupport::pixelAt (GuiTestSupport::snapshot (area), 20, 20), 0u);
    Colour teal (0xff008080);
    area.XsetBackgroundColour (teal);
    EXPECT_EQ (GuiTestSupport::pixelAt (GuiTestSupport::snapshot (area), 20, 20), 0xff008080u);
}
