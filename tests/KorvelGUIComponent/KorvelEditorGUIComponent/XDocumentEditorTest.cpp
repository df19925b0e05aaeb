#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDocumentEditor.h"
#include "KorvelUtility/XLabelText.h"

// The document editor over a real project: the document box in the drawing's lower-right corner,
// the document data dialog it opens (a real window), and the document growing to its content
// when a move ends.
namespace XDocumentEditorTest
{
    using namespace XEditorTest;

    constexpr KorvelObjectID C_documentRectangleID = 112102;

    class XDocumentEditorTest : public XEditorFixture
    {
    protected:
        XProjectContainer& xproject (const String& name = "Alpha")
        {
            auto& project = xmakeContainer<XProjectContainer> (C_projectID, C_windowWidth, C_windowHeight);
            project.XsetName (name);
            return project;
        }

        XDocumentEditor& xshowDocumentEditor (XBaseContainer& container)
        {
            editors.push_back (std::make_unique<XDocumentEditor> (&container));
            return xshow (dynamic_cast<XDocumentEditor&> (*editors.back()));
        }

        // The document dialog's window when it is up.
        static DialogWindow* xdocumentDialog()
        {
            auto& desktop = Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* window = dynamic_cast<DialogWindow*> (desktop.getComponent (i)))
                    if (window->getName() == XLabelText::XgetLabel (XDocumentEditor::C_documentDialogTitleLabelID) && window->isShowing())
                        return window;
            return nullptr;
        }

        // Closes the dialog as the window manager's close button does; true once it is gone.
        static bool xcloseDocumentDialog()
        {
            auto* window = xdocumentDialog();
            if (window == nullptr)
                return false;
            GuiTestSupport::pumpMessages (60);
            return GuiTestSupport::closeLikeWindowManager (*window)
                && GuiTestSupport::pumpUntil ([] { return ModalComponentManager::getInstance()->getNumModalComponents() == 0
                                                          && xdocumentDialog() == nullptr; });
        }

        static bool xdoubleClick (Point<int> screen)
        {
            const bool ok = xmoveTo (screen) && GuiTestSupport::runXdotool ({ "click", "--repeat", "2", "--delay", "80", "1" });
            GuiTestSupport::pumpMessages (120);
            return ok;
        }

        static Image xcrop (const Image& screen, Component& editor, Rectangle<int> local)
        {
            return screen.getClippedImage (local.withPosition (editor.localPointToGlobal (local.getPosition())));
        }

        static bool xsameImage (const Image& a, const Image& b)
        {
            if (a.getBounds() != b.getBounds())
                return false;
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;
            return true;
        }

        static bool xhasDarkPixel (const Image& image)
        {
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y).getBrightness() < 0.3f)
                        return true;
            return false;
        }
    };
}

using namespace XDocumentEditorTest;

// The box at (W - 300, H - 200) of the editor: white, a 15-pixel grey title bar, a 5-pixel grey
// frame, grey lines at rows 120, 140, 160 and 180; hidden, none of it is drawn.
TEST_F (XDocumentEditorTest, TheDocumentBoxSitsInTheLowerRightCorner)
{
    auto& project = xproject();
    auto& target = xshowDocumentEditor (project);
    const int left = target.getWidth() - 300;
    const int top = target.getHeight() - 200;
    const uint32 grey = Colours::grey.getARGB();
    const uint32 white = Colours::white.getARGB();

    auto screen = xscreenshot ("document-box");
    struct Probe { Point<int> at; uint32 colour; const char* what; };
    for (const auto& probe : { Probe { { left + 150, top + 7 }, grey, "title bar" },
                               Probe { { left + 150, top + 17 }, white, "below the title bar" },
                               Probe { { left + 2, top + 100 }, grey, "left frame" },
                               Probe { { left + 6, top + 100 }, white, "inside the frame" },
                               Probe { { left + 297, top + 100 }, grey, "right frame" },
                               Probe { { left + 150, top + 197 }, grey, "bottom frame" },
                               Probe { { left + 150, top + 100 }, white, "body" },
                               Probe { { left + 250, top + 120 }, grey, "row 120" },
                               Probe { { left + 250, top + 140 }, grey, "row 140" },
                               Probe { { left + 250, top + 160 }, grey, "row 160" },
                               Probe { { left + 250, top + 180 }, grey, "row 180" },
                               Probe { { left + 250, top + 130 }, white, "between the rows" },
                               Probe { { left - 3, top + 100 }, xtilePixel ({ left - 3, top + 100 }), "the grid beside the box" } })
        EXPECT_TRUE (xsameColour (xpixelOf (screen, target, probe.at), probe.colour, 24))
            << probe.what << ": " << String::toHexString ((int) xpixelOf (screen, target, probe.at));
    // The label "Title :" in the first row's label cell (the body above it is blank).
    EXPECT_FALSE (xsameImage (xcrop (screen, target, { left + 5, top + 122, 50, 15 }),
                              xcrop (screen, target, { left + 5, top + 102, 50, 15 }))) << "the row label is drawn";

    target.XshowDocumentBox (false);
    target.repaint();
    GuiTestSupport::pumpMessages (40);
    screen = xscreenshot ("document-box-hidden");
    EXPECT_EQ (xpointsOffGrid (screen, target, { left, top, 300, 200 }), 0) << "only the grid";
}

// A company name that is empty shows the project's name in its place: the name cell then looks
// exactly as with that name as the company's.
TEST_F (XDocumentEditorTest, AnEmptyCompanyNameShowsTheProjectsName)
{
    auto& project = xproject ("Harbour Hall");
    auto& target = xshowDocumentEditor (project);
    const Rectangle<int> cell (target.getWidth() - 300 + 5, target.getHeight() - 200 + 20, 290, 25);

    project.XsetProjectCompanyName ({});
    target.repaint();
    GuiTestSupport::pumpMessages (40);
    const auto fallback = xcrop (xscreenshot ("document-company-empty"), target, cell).createCopy();

    project.XsetProjectCompanyName ("Harbour Hall");
    project.XsetName ("Other");
    target.repaint();
    GuiTestSupport::pumpMessages (40);
    const auto named = xcrop (xscreenshot ("document-company-named"), target, cell).createCopy();

    EXPECT_TRUE (xhasDarkPixel (fallback)) << "a name is drawn";
    EXPECT_TRUE (xsameImage (fallback, named));
}

// A double-click exactly on the box's left line opens nothing; one pixel inside opens the real
// document data dialog, and the editor stops listening when it closes. Hidden, the box opens
// nothing; row 159 of the property grid still opens the dialog.
TEST_F (XDocumentEditorTest, ADoubleClickInsideTheBoxOpensTheDocumentDialog)
{
    auto& project = xproject();
    auto& target = xshowDocumentEditor (project);
    const int left = target.getWidth() - 300;
    const int y = target.getHeight() - 100;

    ASSERT_TRUE (xdoubleClick (xonScreen (target, { left, y })));
    EXPECT_EQ (xdocumentDialog(), nullptr) << "on the line";

    ASSERT_TRUE (xdoubleClick (xonScreen (target, { left + 1, y })));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return xdocumentDialog() != nullptr; }));
    xscreenshot ("document-dialog-open");
    ASSERT_TRUE (xcloseDocumentDialog());

    // A later dialog end no longer reaches the editor (it would repaint; nothing to see but no
    // fault either, also under the sanitizers).
    XModalDialog::XdialogExitCallback (0, XDocumentEditor::C_documentDialogID);

    target.XshowDocumentBox (false);
    ASSERT_TRUE (xdoubleClick (xonScreen (target, { left + 50, y })));
    EXPECT_EQ (xdocumentDialog(), nullptr) << "hidden box";

    XPropertyDataList rows;
    EXPECT_TRUE (target.XloadPropertyAttributes (rows, true, true));
    ASSERT_TRUE (rows.XhasData ((KorvelPropertyID) XDocumentEditor::C_documentDetailsRow));
    var details (String ("x"));
    EXPECT_FALSE (target.XupdatePropertyAttributes ((KorvelPropertyID) XDocumentEditor::C_documentDetailsRow, details));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return xdocumentDialog() != nullptr; })) << "row 159 opens it";
    ASSERT_TRUE (xcloseDocumentDialog());
}

// An editor that goes while its dialog is up ends the dialog first: the window goes, the dialog
// lets the project go, and a dialog end that arrives later reaches no editor.
TEST_F (XDocumentEditorTest, AnEditorThatGoesEndsItsOpenDialog)
{
    auto& project = xproject();
    project.XsetDocumentTitle ("Before");
    auto& target = xshowDocumentEditor (project);
    ASSERT_TRUE (xdoubleClick (xonScreen (target, { target.getWidth() - 150, target.getHeight() - 100 })));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return xdocumentDialog() != nullptr; }));

    editors.clear();
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([] { return xdocumentDialog() == nullptr; })) << "the window went with the editor";
    XModalDialog::XdialogExitCallback (XConsoleDocumentDataDialog::C_okResult, XDocumentEditor::C_documentDialogID);
    GuiTestSupport::pumpMessages (40);
    EXPECT_EQ (project.XgetDocumentTitle(), "Before");
}

// When a move ends, the document refits itself to its content and the box: wider after a
// component was moved right, never narrower than its minimum after it moved back.
TEST_F (XDocumentEditorTest, TheDocumentGrowsWhenAMoveEnds)
{
    auto& project = xproject();
    auto& rectangle = xaddChild (project, C_documentRectangleID, { 100, 100, 60, 40 });
    ASSERT_EQ (project.XgetContainerWidth(), 700);
    auto& target = xshowDocumentEditor (project);
    auto* view = xviewOf (target, rectangle);
    ASSERT_NE (view, nullptr);

    ASSERT_TRUE (xdrag (xonScreen (*view, { 2, 20 }), xonScreen (*view, { 2 + 440, 20 })));
    int x = 0, y = 0, w = 0, h = 0;
    dynamic_cast<XSizableComponent&> (rectangle).XgetComponentDimension (x, y, w, h);
    EXPECT_EQ (x, 540);
    EXPECT_EQ (project.XgetContainerWidth(), 540 + 60 + 300);
    EXPECT_EQ (project.XgetContainerHeight(), 700);

    view = xviewOf (target, rectangle);
    ASSERT_TRUE (xdrag (xonScreen (*view, { 2, 20 }), xonScreen (*view, { 2 - 440, 20 })));
    EXPECT_EQ (project.XgetContainerWidth(), 700) << "the minimum";
}
