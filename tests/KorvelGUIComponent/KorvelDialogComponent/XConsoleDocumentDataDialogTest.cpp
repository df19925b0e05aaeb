#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDocumentDataDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "support/FakeProjectContainer.h"
#include "XConsoleDialogTestSupport.h"
#include <functional>

using namespace XConsoleDialogTest;

namespace XConsoleDocumentDataDialogTest
{
    using Field = XConsoleDocumentDataScreen::XField;

    // A project whose data reads back what its setters stored (the plain fake answers its own
    // fields instead).
    class XDataProject : public korveltest::FakeProjectContainer
    {
    public:
        const String& XgetProjectCompanyName() override       { return XProjectContainer::XgetProjectCompanyName(); }
        const String& XgetProjectCompanyAddress() override    { return XProjectContainer::XgetProjectCompanyAddress(); }
        const String& XgetProjectAuthor() override            { return XProjectContainer::XgetProjectAuthor(); }
    };

    class XDocumentDataTest : public XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;
            dialog = XConsoleDocumentDataDialog::XgetInstance();
            project.XsetProjectCompanyName ("Palvet");
            project.XsetProjectCompanyAddress ("1 Quay\nHarbour");
            project.XsetProjectAuthor ("Ann");
            project.XsetProjectDescription ("Hall");
            project.XsetProjectNote ("None");
            document.XsetDocumentTitle ("Plan");
            document.XsetDocumentNumber ("7");
            document.XsetDocumentModifiedDate ("2024-01-02");
            project.XsetModifiedState (false);
            document.XsetModifiedState (false);
        }

        void TearDown() override
        {
            XConsoleDialogFixture::TearDown();
            if (dialog != nullptr)
                dialog->XdeactivateDialog();
            XConsoleDocumentDataDialog::XclearInstance();
        }

        void xopen (XProjectContainer* withProject, XDocumentContainer* withDocument)
        {
            recorder.calls.clear();
            dialog->XsetupDialog (withProject, withDocument);
            xshow (*dialog, XLabelText::XgetLabel (105));
        }

        XTextEditor& xeditor (Field field)    { return dialog->XgetScreen().XgetEditor (field); }

        // The eight model values in the order of the editors.
        StringArray xmodelValues()
        {
            return { project.XgetProjectCompanyName(), project.XgetProjectCompanyAddress(), project.XgetProjectAuthor(),
                     project.XgetProjectDescription(), project.XgetProjectNote(), document.XgetDocumentTitle(),
                     document.XgetDocumentNumber(), document.XgetDocumentModifiedDate() };
        }
        String xmodelTexts()    { return xmodelValues().joinIntoString ("|"); }

        XConsoleDocumentDataDialog* dialog = nullptr;
        XDataProject project;
        // A drawing document of its own (not inside the project), as the document editor has it.
        korveltest::FakeProjectContainer document;
    };
}

using namespace XConsoleDocumentDataDialogTest;

TEST_F (XDocumentDataTest, OkMarksWhatChangedModified)
{
    struct Case
    {
        const char* name;
        Field field;
        const char* typed;
        bool projectModified;
        bool documentModified;
    };
    const Case cases[] = {
        { "the author marks project and document", XConsoleDocumentDataScreen::author, "Bo", true, true },
        { "the date marks only the document", XConsoleDocumentDataScreen::documentDate, "2025-03-04", false, true },
        { "the same text marks nothing", XConsoleDocumentDataScreen::documentNumber, "7", false, false },
        { "an empty text is taken", XConsoleDocumentDataScreen::description, "", true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        project.XsetModifiedState (false);
        document.XsetModifiedState (false);
        auto expected = xmodelValues();
        expected.set (c.field, c.typed);

        xopen (&project, &document);
        for (int field = 0; field < XConsoleDocumentDataScreen::fieldCount; ++field)
            EXPECT_EQ (xeditor ((Field) field).getText(), xmodelValues()[field]) << field;
        xtype (xeditor (c.field), c.typed, false);
        xpress (dialog->XgetOkButton());

        EXPECT_EQ (xresult(), 1);
        EXPECT_EQ (xmodelTexts(), expected.joinIntoString ("|"));
        EXPECT_EQ (project.XisModified(), c.projectModified);
        EXPECT_EQ (document.XisModified(), c.documentModified);
    }
}

TEST_F (XDocumentDataTest, ClosingChangesNothingAndAnswersZero)
{
    struct Close
    {
        const char* name;
        std::function<bool (XConsoleDocumentDataDialog&)> close;
    };
    const Close closes[] = {
        { "close button", [] (XConsoleDocumentDataDialog& d) { return xcloseButton (d); } },
        { "real Escape", [] (XConsoleDocumentDataDialog& d) { return xrealEscape (d.XgetOkButton()); } },
        { "Cancel", [] (XConsoleDocumentDataDialog& d) { xpress (d.XgetCancelButton()); return true; } },
    };
    const auto before = xmodelTexts();
    for (const auto& close : closes)
    {
        SCOPED_TRACE (close.name);
        xopen (&project, &document);
        xtype (xeditor (XConsoleDocumentDataScreen::author), "Bo", false);
        xtype (xeditor (XConsoleDocumentDataScreen::documentName), "Elevation", false);
        ASSERT_TRUE (close.close (*dialog));
        EXPECT_EQ (xresult(), 0);
        EXPECT_TRUE (xdialogClosed());
        EXPECT_EQ (xmodelTexts(), before);
        EXPECT_FALSE (project.XisModified());
        EXPECT_FALSE (document.XisModified());
    }
}

TEST_F (XDocumentDataTest, GroupsShowForWhatIsGiven)
{
    auto& screen = dialog->XgetScreen();
    const auto box = XGUIConstant::C_dialogScreenBackgroundColour.getARGB();

    xopen (&project, &document);
    EXPECT_EQ (screen.getHeight(), 410);
    EXPECT_EQ (screen.XgetDocumentTop(), 295);
    EXPECT_TRUE (xeditor (XConsoleDocumentDataScreen::notes).isVisible());
    EXPECT_EQ (xeditor (XConsoleDocumentDataScreen::notes).getBounds(), Rectangle<int> (195, 180, screen.getWidth() - 265, 100));
    EXPECT_EQ (xeditor (XConsoleDocumentDataScreen::companyAddress).getText(), "1 Quay\nHarbour");
    EXPECT_TRUE (xeditor (XConsoleDocumentDataScreen::companyAddress).isMultiLine());
    auto pixels = xscreenshotPixels (screen, "document-data-both-groups", { { 20, 20 }, { 150, 10 }, { 150, 295 } });
    EXPECT_EQ (pixels[0], box);
    EXPECT_NE (pixels[1], box);
    EXPECT_NE (pixels[2], box);
    xpress (dialog->XgetCancelButton());
    ASSERT_TRUE (xdialogClosed());

    // Only a document: its group at the top, 125 high.
    xopen (nullptr, &document);
    EXPECT_EQ (screen.getHeight(), 125);
    EXPECT_EQ (screen.XgetDocumentTop(), 10);
    EXPECT_FALSE (xeditor (XConsoleDocumentDataScreen::author).isVisible());
    EXPECT_EQ (xeditor (XConsoleDocumentDataScreen::documentName).getY(), 30);
    pixels = xscreenshotPixels (screen, "document-data-document-only", { { 20, 20 }, { 150, 10 } });
    EXPECT_EQ (pixels[0], box);
    EXPECT_NE (pixels[1], box);
    xtype (xeditor (XConsoleDocumentDataScreen::documentNumber), "8", false);
    xpress (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 1);
    EXPECT_EQ (document.XgetDocumentNumber(), "8");
    EXPECT_TRUE (document.XisModified());
    EXPECT_FALSE (project.XisModified());
}
