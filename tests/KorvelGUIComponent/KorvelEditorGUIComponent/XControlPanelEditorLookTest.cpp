#include "XPageEditorTestSupport.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XSystemSetting.h"

/*  How a page editor looks: the page's background colour and picture under the editing grid, the
    hint on an empty page, printing; and how its mode reaches the control views. Pixels are read
    from screenshots of the real window. */
namespace XControlPanelEditorLookTest
{
    using XPageEditorTest::XPageEditorFixture;

    constexpr unsigned int C_toggleButtonID = 112005;
    constexpr uint32 C_red = 0xffff0000;
    constexpr uint32 C_blue = 0xff0000ff;

    class XControlPanelEditorLookTest : public XPageEditorFixture
    {
    protected:
        void SetUp() override
        {
            XPageEditorFixture::SetUp();
            if (IsSkipped())
                return;
            // A data folder of the test's own, where pictures are looked up by name.
            savedDataFolder = XSystemSetting::XgetInstance()->systemDataFolder;
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("page-editor-pictures", {});
            ASSERT_TRUE (folder.createDirectory());
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
            xwritePicture ("blue.png", Colours::blue);
            ASSERT_TRUE (folder.getChildFile ("broken.png").replaceWithText ("these bytes are no picture"));
        }

        void TearDown() override
        {
            XPageEditorFixture::TearDown();
            XSystemSetting::XgetInstance()->systemDataFolder = savedDataFolder;
            folder.deleteRecursively();
        }

        void xwritePicture (const String& name, Colour colour)
        {
            Image picture (Image::RGB, 32, 24, true);
            Graphics (picture).fillAll (colour);
            auto file = folder.getChildFile (name);
            file.deleteFile();
            FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (PNGImageFormat().writeImageToStream (picture, out));
        }

        // A point of the editor where the black grid tile lets the background through (the first
        // transparent pixel of the tile, in a later repetition of it away from the hint).
        static Point<int> xpointBetweenTileLines()
        {
            const auto& tile = XGUIConstant::C_editorTileBlackImageData;
            for (int y = 0; y < tile.getHeight(); ++y)
                for (int x = 0; x < tile.getWidth(); ++x)
                    if (tile.getPixelAt (x, y).getAlpha() == 0)
                        return { x + tile.getWidth() * (300 / tile.getWidth()), y + tile.getHeight() * (200 / tile.getHeight()) };
            return {};
        }

        static uint32 xat (const Image& screen, Component& editor, Point<int> local)
        {
            const auto at = editor.localPointToGlobal (local);
            return GuiTestSupport::pixelAt (screen, at.x, at.y);
        }

        static void xsetBackground (XControlPanelContainer& page, const String& colour, const String& image)
        {
            var colourValue (colour), imageValue (image);
            page.XupdatePropertyAttributes (XControlPanelContainer::C_propertyBackgroundImage, imageValue);
            page.XupdatePropertyAttributes (XControlPanelContainer::C_propertyBackgroundColor, colourValue);
        }

        // Pixels of the standard grey (and near it, for the edges of glyphs) in an area.
        static int xgreyPixels (const Image& screen, Component& editor, Rectangle<int> area)
        {
            int count = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const Colour c (xat (screen, editor, { x, y }));
                    if (std::abs ((int) c.getRed() - 0x80) < 0x18 && c.getRed() == c.getGreen() && c.getGreen() == c.getBlue())
                        ++count;
                }
            return count;
        }

        File folder;
        String savedDataFolder;
    };

    // The background rule, read at a pixel between the grid's lines: the colour shows under the
    // black tile, a picture wins over the colour, a picture that cannot be shown shows nothing
    // (not the one before), the transparent names give the plain tile.
    TEST_F (XControlPanelEditorLookTest, BackgroundColourAndPictureShowUnderTheGrid)
    {
        auto& page = xpage (false);
        xaddChild (page, C_toggleButtonID, { 0, 0, 20, 20 });   // no hint over the pixels
        auto& editor = xshowEditorOf<XControlPanelEditor> (page);
        const auto between = xpointBetweenTileLines();
        const auto& plainTile = XGUIConstant::C_editorTileImageData;
        const uint32 plainPixel = plainTile.getPixelAt (between.x % plainTile.getWidth(), between.y % plainTile.getHeight()).getARGB() | 0xff000000;
        ASSERT_NE (plainPixel, C_red);

        struct Case
        {
            const char* colour;
            const char* image;
            uint32 expected;
            bool logged;   // a warning names the picture
        };
        const Case cases[] {
            { "transparent", "", plainPixel, false },
            { "TRANSPARENT", "", plainPixel, false },
            { "red", "", C_red, false },
            { "red", "blue.png", C_blue, false },
            { "red", "broken.png", C_red, true },     // the blue picture must not stay
            { "red", "blue.png", C_blue, false },
            { "red", "missing.png", C_red, true },
            { "", "blue.png", C_blue, false },
        };
        int step = 0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (c.colour) + " / " + c.image);
            XLogCapture log (XLogLevelWarning);
            xsetBackground (page, c.colour, c.image);
            const auto screen = xscreenshot ("control-panel-editor-background-" + String (step++));
            EXPECT_EQ (xat (screen, editor, between), c.expected);
            const int warnings = log.XcountLinesContaining ("XControlPanelEditor::XcontainerBackgroundChangedHandler: ");
            EXPECT_EQ (warnings > 0, c.logged) << log.XgetText();
            if (c.logged)
                EXPECT_EQ (log.XcountLinesContaining (c.image), warnings) << log.XgetText();
            EXPECT_EQ (editor.XgetBackgroundImage().isValid(), c.expected == C_blue);
            EXPECT_EQ (editor.XgetBackgroundImageWidth(), c.expected == C_blue ? 32 : 0);
        }
    }

    // The hint of message 349 shows on an empty page only (here run-time over black, so that only
    // the hint is grey), and printing shows a white page in its 5-pixel grey frame whatever the
    // background, with the hint still on an empty page.
    TEST_F (XControlPanelEditorLookTest, TheHintFollowsTheChildrenAndPrintingShowsAWhitePage)
    {
        auto& page = xpage (false);
        auto& editor = xshowEditorOf<XControlPanelEditor> (page);
        xsetBackground (page, "black", "");
        editor.XsetEditingState (false);
        const Rectangle<int> hintArea { 10, 10, 300, 40 };

        EXPECT_GT (xgreyPixels (xscreenshot ("control-panel-editor-hint"), editor, hintArea), 20);

        auto& child = xaddChild (page, C_toggleButtonID, { 500, 300, 40, 40 });
        GuiTestSupport::pumpMessages (20);
        EXPECT_EQ (xgreyPixels (xscreenshot ("control-panel-editor-no-hint"), editor, hintArea), 0);

        page.XremoveChild (&child);   // deletes it
        GuiTestSupport::pumpMessages (20);
        EXPECT_GT (xgreyPixels (xscreenshot ("control-panel-editor-hint-again"), editor, hintArea), 20);

        xsetBackground (page, "red", "blue.png");
        editor.XsetEditingState (true);
        editor.XsetPrintingMode (true);
        editor.repaint();
        const auto printed = xscreenshot ("control-panel-editor-printing");
        const int w = page.XgetContainerWidth(), h = page.XgetContainerHeight();
        for (auto frame : { Point<int> (1, h / 2), Point<int> (w / 2, h - 2), Point<int> (w - 3, 100) })
            EXPECT_EQ (xat (printed, editor, frame), Colours::grey.getARGB()) << frame.toString();
        for (auto inside : { Point<int> (w - 40, h - 40), Point<int> (6, h - 7) })
            EXPECT_EQ (xat (printed, editor, inside), Colours::white.getARGB()) << inside.toString();
        EXPECT_GT (xgreyPixels (printed, editor, hintArea), 20);
    }

    // The editing state sets the views' mode; a device given to the page connects its controls
    // to that device, none takes them offline.
    TEST_F (XControlPanelEditorLookTest, ModesReachTheControlViews)
    {
        auto& page = xpage (false);
        auto& control = xaddChild<XControlBaseComponent> (page, C_toggleButtonID, { 40, 40, 60, 40 });
        auto& editor = xshowEditorOf<XControlPanelEditor> (page);
        auto* view = dynamic_cast<XGUIComponent*> (editor.XgetChildComponent (control.XgetComponentID()));
        ASSERT_NE (view, nullptr);

        for (bool editing : { false, true, false })
        {
            editor.XsetEditingState (editing);
            EXPECT_EQ (editor.XgetGUIContainerMode(), editing ? KorvelGUIEditingMode : KorvelGUIRunTimeMode);
            EXPECT_EQ (view->XgetGUIOperatingMode(), editing ? KorvelGUIEditingMode : KorvelGUIRunTimeMode);
        }

        // A control added later takes the editor's mode.
        auto& later = xaddChild<XControlBaseComponent> (page, C_toggleButtonID, { 140, 40, 60, 40 });
        auto* laterView = dynamic_cast<XGUIComponent*> (editor.XgetChildComponent (later.XgetComponentID()));
        ASSERT_NE (laterView, nullptr);
        EXPECT_EQ (laterView->XgetGUIOperatingMode(), KorvelGUIRunTimeMode);

        editor.XsetDisplayAssociatedDevice (0x123456, nullptr);
        EXPECT_TRUE (control.XisControllingOnlineDevice());
        EXPECT_TRUE (later.XisControllingOnlineDevice());
        editor.XsetDisplayAssociatedDevice (0, nullptr);
        EXPECT_FALSE (control.XisControllingOnlineDevice());
        EXPECT_FALSE (later.XisControllingOnlineDevice());
        editor.XsetEditingState (true);

        // The subscription is wanted while the page is both visible and running.
        struct Step { bool visible, running, subscribed; };
        for (const auto& s : { Step { true, false, false }, Step { true, true, true }, Step { true, true, true },
                               Step { false, true, false }, Step { false, false, false } })
        {
            editor.XcheckEditorTaldorSubscriptionState (s.visible, s.running);
            EXPECT_EQ (editor.XisTaldorSubscribed(), s.subscribed) << s.visible << s.running;
        }
    }
}
