#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPrintDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPrintScreen.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/FakeProjectContainer.h"
#include "XConsoleDialogTestSupport.h"

// The drawing export dialog in its modal window over a project of drawing documents: the list of
// drawings, the format choices, and the exports started by real X clicks on the export button,
// with the directory and file choosers and every message box scripted.
namespace XConsoleProjectPrintDialogTest
{
    using namespace XConsoleDialogTest;

    // A drawing document of the project, printable or not, named and sized.
    class XSheet : public XDocumentContainer
    {
    public:
        XSheet (const String& sheetName, bool printable, int width, int height)
        {
            XsetName (sheetName);
            childPrintable = printable;
            XsetContainerSize (width, height);
        }
    };

    class XProjectPrintDialogTest : public XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;
            project.XsetName ("Venue");
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("drawings", "");
            ASSERT_TRUE (folder.createDirectory());
            chooser.answer = folder;
        }

        void TearDown() override
        {
            XConsoleDialogFixture::TearDown();
            XConsoleProjectPrintDialog::XclearInstance();
            folder.deleteRecursively();
        }

        // A drawing document added to `parent`; without `named` its parent is no named component,
        // so it is listed under its own name.
        XSheet& xaddSheet (XBaseContainer& parent, const String& sheetName, bool printable, int width = 300, int height = 200,
                           bool underNamed = false)
        {
            auto* sheet = new XSheet (sheetName, printable, width, height);
            if (underNamed)
                sheet->xreParentObject (dynamic_cast<XBaseObject*> (&parent));
            parent.XaddChild (sheet);
            return *sheet;
        }

        XConsoleProjectPrintScreen& xopen()
        {
            // Children added grow a document to its minimum size: the project's own size comes last.
            project.XsetContainerSize (900, 760);
            dialog = XConsoleProjectPrintDialog::XgetInstance();
            dialog->XsetupDialog (&project);
            xshow (*dialog, XLabelText::XgetLabel (594));
            auto& screen = *XConsoleProjectPrintDialog::XgetScreen();
            // The format box's first choice arrives as a posted notice.
            EXPECT_TRUE (GuiTestSupport::pumpUntil ([&screen] { return ! screen.XgetSaveModeBox().isVisible(); }));
            return screen;
        }

        // A real X click at the point of the component. Each click lands a pixel beside the last
        // one: a pointer already at its target never reports the move that xdotool waits for.
        bool xclick (Component& component, Point<int> local)
        {
            const auto at = component.localPointToGlobal (local).translated (clicks++ % 3, 0);
            return GuiTestSupport::xdotoolClickAt (at);
        }

        // A real X click on the export button; true once it brought `boxesAfter` message boxes in all.
        bool xclickExport (XConsoleProjectPrintScreen& screen, int boxesAfter)
        {
            auto& button = screen.XgetExportButton();
            return xclick (button, button.getLocalBounds().getCentre())
                && GuiTestSupport::pumpUntil ([this, boxesAfter] { return responder.texts.size() >= boxesAfter; });
        }

        bool xclickToggle (XConsoleProjectPrintScreen& screen, int index)
        {
            auto* toggle = screen.XgetToggle (index);
            const bool before = toggle->getToggleState();
            return xclick (*toggle, { 12, toggle->getHeight() / 2 })
                && GuiTestSupport::pumpUntil ([toggle, before] { return toggle->getToggleState() != before; });
        }

        static void xchooseDXF (XConsoleProjectPrintScreen& screen, int saveMode)
        {
            screen.XgetFormatBox().setSelectedId (XConsoleProjectPrintScreen::C_formatDXF, sendNotificationSync);
            screen.XgetSaveModeBox().setSelectedId (saveMode, sendNotificationSync);
        }

        static String xdirectoryChooser()    { return XLiteral::XgetString (195) + " * directory"; }

        static inline int clicks = 0;
        korveltest::FakeProjectContainer project;
        XConsoleProjectPrintDialog* dialog = nullptr;
        XWidgetTest::XScriptedFileChooser chooser;
        File folder;
    };

    bool xnear (uint32 argb, Colour expected, int tolerance)
    {
        const Colour c (argb);
        return std::abs (c.getRed() - expected.getRed()) <= tolerance && std::abs (c.getGreen() - expected.getGreen()) <= tolerance
            && std::abs (c.getBlue() - expected.getBlue()) <= tolerance;
    }
}

using namespace XConsoleProjectPrintDialogTest;

TEST_F (XProjectPrintDialogTest, AProjectWithoutPrintableContainersListsItsOverviewOnly)
{
    xaddSheet (project, "Notes", false);
    auto& screen = xopen();

    EXPECT_EQ (screen.XgetToggleCount(), 1);
    EXPECT_EQ (screen.XgetToggle (0)->getButtonText(), "Venue" + XLabelText::XgetLabel (621));
    EXPECT_TRUE (screen.XgetToggle (0)->getToggleState());
    EXPECT_EQ (screen.XgetDrawingNames(), StringArray ({ "Venue" }));
    EXPECT_EQ (screen.getHeight(), 205 + 40);
    EXPECT_EQ (screen.XgetFormatGroupTop(), 10);
    EXPECT_EQ (screen.XgetSelectionGroupTop(), 150);

    // JPEG first: no save mode, the separate-files description, the JPEG button text.
    EXPECT_FALSE (screen.XgetSaveModeLabel().isVisible());
    EXPECT_EQ (screen.XgetDescriptionLabel().getText(), XLabelText::XgetLabel (620));
    EXPECT_EQ (screen.XgetExportButton().getButtonText(), XLabelText::XgetLabel (618));
    EXPECT_TRUE (screen.XgetExportButton().isEnabled());

    // The screen's two group frames and its background, on screen.
    const auto pixels = xscreenshotPixels (*dialog, "project-print-overview",
                                           { { 50, 75 }, { 50, 150 + 40 }, { 30, 75 }, { dialog->getWidth() / 2, 560 } });
    EXPECT_TRUE (xnear (pixels[0], XGUIConstant::C_dialogScreenGroupBoxColour, 8)) << String::toHexString ((int) pixels[0]);
    EXPECT_TRUE (xnear (pixels[1], XGUIConstant::C_dialogScreenGroupBoxColour, 8)) << String::toHexString ((int) pixels[1]);
    EXPECT_TRUE (xnear (pixels[2], XGUIConstant::C_dialogScreenBackgroundColour, 4)) << String::toHexString ((int) pixels[2]);
}

TEST_F (XProjectPrintDialogTest, DrawingsAreNamedByTheirDeviceAndExportedAsJpegsAtTheirSize)
{
    // A device's schematic is named by the device; a document under no named component by itself.
    auto& device = xaddSheet (project, "Amp/Zone", false);
    auto& schematic = xaddSheet (device, "Schematic", true, 400, 250, true);
    auto& rack = xaddSheet (project, "Rack", true, 320, 180);
    xaddSheet (rack, "Hidden", false);
    auto& screen = xopen();

    ASSERT_EQ (screen.XgetToggleCount(), 3);
    EXPECT_EQ (screen.XgetDrawingNames(), StringArray ({ "Venue", "Amp/Zone", "Rack" }));
    EXPECT_EQ (screen.XgetToggle (1)->getButtonText(), "Amp/Zone" + XLabelText::XgetLabel (622));
    EXPECT_EQ (screen.XgetToggle (2)->getButtonText(), String ("Rack"));

    // JPEG opens the directory chooser even when a single DXF file was the last save mode.
    screen.XgetSaveModeBox().setSelectedId (XConsoleProjectPrintScreen::C_saveSingleFile, sendNotificationSync);
    ASSERT_TRUE (xclickExport (screen, 1));
    EXPECT_EQ (chooser.asked, StringArray ({ xdirectoryChooser() }));
    EXPECT_EQ (responder.texts, StringArray ({ XLiteral::XgetString (194) + folder.getFullPathName() }));
    EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, folder);

    // A document with children grows to its minimum size: each picture has the size the
    // container has.
    EXPECT_EQ (Point<int> (project.XgetContainerWidth(), project.XgetContainerHeight()), Point<int> (900, 760));
    EXPECT_EQ (Point<int> (schematic.XgetContainerWidth(), schematic.XgetContainerHeight()), Point<int> (400, 250));
    struct XPicture { const char* file; int width, height; };
    for (const auto& expected : { XPicture { "Venue.jpg", 900, 760 }, XPicture { "Amp:Zone.jpg", 400, 250 },
                                  XPicture { "Rack.jpg", rack.XgetContainerWidth(), rack.XgetContainerHeight() } })
    {
        const auto picture = ImageFileFormat::loadFrom (folder.getChildFile (expected.file));
        ASSERT_TRUE (picture.isValid()) << expected.file;
        EXPECT_EQ (picture.getWidth(), expected.width) << expected.file;
        EXPECT_EQ (picture.getHeight(), expected.height) << expected.file;
        // Printing: a white sheet in a grey frame 5 wide, the document box in its lower right corner.
        EXPECT_TRUE (xnear (picture.getPixelAt (2, 2).getARGB(), Colours::grey, 24)) << expected.file;
        EXPECT_TRUE (xnear (picture.getPixelAt (20, 20).getARGB(), Colours::white, 24)) << expected.file;
        EXPECT_TRUE (xnear (picture.getPixelAt (expected.width - 150, expected.height - 193).getARGB(), Colours::grey, 24)) << expected.file;
    }
    EXPECT_EQ (folder.findChildFiles (File::findFilesAndDirectories, false).size(), 3);   // no temporary file stays
}

TEST_F (XProjectPrintDialogTest, ExistingFilesAreListedLatestFirstAndNoKeepsThem)
{
    for (const char* name : { "a", "b", "c" })
    {
        xaddSheet (project, name, true);
        ASSERT_TRUE (folder.getChildFile (String (name) + ".jpg").replaceWithText ("old"));
    }
    auto& screen = xopen();

    responder.answer = false;
    ASSERT_TRUE (xclickExport (screen, 1));
    EXPECT_EQ (responder.texts, StringArray ({ XLiteral::XgetString (208) + "\"c.jpg\"\n\"b.jpg\"\n\"a.jpg\"\n" + XLiteral::XgetString (199) }));
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        EXPECT_EQ (folder.getChildFile (name).loadFileAsString(), String ("old")) << name;
    EXPECT_FALSE (folder.getChildFile ("Venue.jpg").exists());

    // Yes replaces them; a folder in the place of one is reported, and no success is claimed.
    ASSERT_TRUE (folder.getChildFile ("b.jpg").deleteFile());
    ASSERT_TRUE (folder.getChildFile ("b.jpg").createDirectory());
    responder.answer = true;
    ASSERT_TRUE (xclickExport (screen, 3));
    ASSERT_EQ (responder.texts.size(), 3);
    EXPECT_EQ (responder.kinds.back(), KorvelMessageBoxWarning);
    EXPECT_TRUE (responder.texts[2].contains (folder.getChildFile ("b.jpg").getFullPathName())) << responder.texts[2];
    EXPECT_FALSE (responder.texts[2].contains ("a.jpg"));
    EXPECT_FALSE (responder.texts.joinIntoString ("|").contains (XLiteral::XgetString (194)));
    for (const char* name : { "a.jpg", "c.jpg", "Venue.jpg" })
        EXPECT_TRUE (ImageFileFormat::loadFrom (folder.getChildFile (name)).isValid()) << name;
}

TEST_F (XProjectPrintDialogTest, UntickingEveryDrawingDisablesExport)
{
    xaddSheet (project, "Amp", true);
    auto& screen = xopen();
    ASSERT_EQ (screen.XgetToggleCount(), 2);

    ASSERT_TRUE (xclickToggle (screen, 0));
    EXPECT_TRUE (screen.XgetExportButton().isEnabled());
    ASSERT_TRUE (xclickToggle (screen, 1));
    EXPECT_FALSE (screen.XgetExportButton().isEnabled());
    xscreenshotPixels (*dialog, "project-print-none-ticked", {});

    // A click on the disabled button exports nothing.
    ASSERT_TRUE (xclick (screen.XgetExportButton(), screen.XgetExportButton().getLocalBounds().getCentre()));
    GuiTestSupport::pumpMessages (100);
    EXPECT_TRUE (chooser.asked.isEmpty());

    ASSERT_TRUE (xclickToggle (screen, 1));
    EXPECT_TRUE (screen.XgetExportButton().isEnabled());
}

TEST_F (XProjectPrintDialogTest, DxfExportsReportSuccessOrNameTheFilesThatFailed)
{
    xaddSheet (project, "Amp/Zone", true, 400, 250);
    auto& screen = xopen();

    // Separate files in the chosen directory.
    xchooseDXF (screen, XConsoleProjectPrintScreen::C_saveSeparateFiles);
    EXPECT_EQ (screen.XgetExportButton().getButtonText(), XLabelText::XgetLabel (591));
    EXPECT_EQ (screen.XgetDescriptionLabel().getText(), XLabelText::XgetLabel (620));
    ASSERT_TRUE (xclickExport (screen, 1));
    EXPECT_EQ (responder.texts[0], XLiteral::XgetString (200) + folder.getFullPathName());
    EXPECT_TRUE (folder.getChildFile ("Venue.dxf").loadFileAsString().endsWith ("\n0\nEOF"));
    EXPECT_TRUE (folder.getChildFile ("Amp:Zone.dxf").loadFileAsString().endsWith ("\n0\nEOF"));

    // A folder in the place of one file: asked, then named in a warning.
    ASSERT_TRUE (folder.getChildFile ("Amp:Zone.dxf").deleteFile());
    ASSERT_TRUE (folder.getChildFile ("Amp:Zone.dxf").createDirectory());
    ASSERT_TRUE (xclickExport (screen, 3));
    EXPECT_EQ (responder.kinds[1], KorvelMessageBoxYesNo);
    EXPECT_EQ (responder.kinds[2], KorvelMessageBoxWarning);
    EXPECT_TRUE (responder.texts[2].contains (folder.getChildFile ("Amp:Zone.dxf").getFullPathName())) << responder.texts[2];

    // One file, chosen by the file chooser.
    xchooseDXF (screen, XConsoleProjectPrintScreen::C_saveSingleFile);
    EXPECT_EQ (screen.XgetDescriptionLabel().getText(), XLabelText::XgetLabel (619));
    const File single = folder.getChildFile ("all.dxf");
    chooser.answer = single;
    ASSERT_TRUE (xclickExport (screen, 4));
    EXPECT_EQ (chooser.asked[chooser.asked.size() - 1], XLiteral::XgetString (197) + " *.dxf save");
    EXPECT_EQ (responder.texts[3], XLiteral::XgetString (198) + single.getFullPathName());
    EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, folder);
    const String drawing = single.loadFileAsString();
    int polylines = 0;
    for (int at = drawing.indexOf ("\n0\nLWPOLYLINE\n"); at >= 0; at = drawing.indexOf (at + 1, "\n0\nLWPOLYLINE\n"))
        ++polylines;
    EXPECT_GE (polylines, 4);   // frame and title block of each drawing

    // A file in a folder that does not exist: the warning names it.
    const File nowhere = folder.getChildFile ("gone/all.dxf");
    chooser.answer = nowhere;
    ASSERT_TRUE (xclickExport (screen, 5));
    EXPECT_EQ (responder.kinds[4], KorvelMessageBoxWarning);
    EXPECT_TRUE (responder.texts[4].contains (nowhere.getFullPathName())) << responder.texts[4];

    // No file chosen: nothing happens.
    chooser.answer = File();
    ASSERT_TRUE (xclick (screen.XgetExportButton(), screen.XgetExportButton().getLocalBounds().getCentre()));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return chooser.asked.size() == 4; }));
    GuiTestSupport::pumpMessages (50);
    EXPECT_EQ (responder.texts.size(), 5);
}

TEST_F (XProjectPrintDialogTest, OkLetsTheProjectGoAndEndsWithOne)
{
    xaddSheet (project, "Amp", true);
    auto& screen = xopen();
    ASSERT_TRUE (xclick (dialog->XgetOkButton(), dialog->XgetOkButton().getLocalBounds().getCentre()));
    EXPECT_EQ (xresult(), XConsoleProjectPrintDialog::C_resultOk);
    EXPECT_TRUE (xdialogClosed());
    EXPECT_EQ (screen.XgetProject(), nullptr);
    EXPECT_EQ (screen.XgetToggleCount(), 0);
    EXPECT_TRUE (screen.XgetContainers().isEmpty());
}
