#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectTypeDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleSetupChoiceDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelGUIComponent/XPopupMenuTestSupport.h"
#include "XConsoleSettingsTestSupport.h"
#include <functional>

namespace XConsoleSetupChoiceDialogTest
{
    using namespace XConsoleSettingsTest;

    // A picture of one colour, as an embedded PNG resource would hold it.
    inline MemoryBlock xpng (int width, int height, Colour colour)
    {
        Image image (Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        MemoryOutputStream stream;
        PNGImageFormat().writeImageToStream (image, stream);
        return stream.getMemoryBlock();
    }

    // The embedded resources with the named pictures a test adds in front of them.
    struct XPictureResources
    {
        XPictureResources()     { XObjectDefinitionLibrary::XsetResourceProvider (&xprovide); }
        ~XPictureResources()    { XObjectDefinitionLibrary::XsetResourceProvider (nullptr); pictures().clear(); }

        void xadd (const String& name, MemoryBlock png)    { pictures()[name] = std::move (png); }

        static std::map<String, MemoryBlock>& pictures()
        {
            static std::map<String, MemoryBlock> held;
            return held;
        }

        static const char* xprovide (const char* name, int& size)
        {
            auto found = pictures().find (String (name));
            if (found == pictures().end())
            {
                // Everything else as the program has it.
                XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
                const char* data = XObjectDefinitionLibrary::XgetNamedResource (name, size);
                XObjectDefinitionLibrary::XsetResourceProvider (&xprovide);
                return data;
            }
            size = (int) found->second.getSize();
            return static_cast<const char*> (found->second.getData());
        }
    };

    class XChoiceDialogTest : public XConsoleSettingsFixture
    {
    protected:
        void TearDown() override
        {
            XConsoleSettingsFixture::TearDown();
            XDialogManager::XcleanupDialogs();
        }

        void xopen (Component& dialog)
        {
            recorder.calls.clear();
            xshow (dialog, "Setup");
        }
    };
}

using namespace XConsoleSetupChoiceDialogTest;

// The region dialog lists what the edition offers, never "All", with the first selected; "Ok"
// gives the region index.
TEST_F (XChoiceDialogTest, TheRegionDialogOffersTheEditionsRegionsAndEndsWithTheIndex)
{
    struct Case { KorvelOemID edition; const char* items; int result; };
    const Case cases[] = {
        { KorvelOemOrrin, "North_America=3 China=7 Others=8", 2 },
        { KorvelOemKorvel, "Europe=2 North_America=3 South_America=4 Africa=5 Asia_Pacific=6 China=7 Others=8", 1 },
        { KorvelOemHanvel, "China=7", 6 },
    };
    auto* settings = XSystemSetting::XgetInstance();
    settings->REGION = 4;
    auto* dialog = XConsoleRegionSetupDialog::XgetInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.edition);
        XOem::XsetOem (c.edition);
        dialog->XloadDialogData();
        GuiTestSupport::pumpPosted();
        EXPECT_EQ (xitems (dialog->XgetChoiceList()), c.items);
        EXPECT_EQ (dialog->XgetSelectedId(), c.result);
        xopen (*dialog);
        // The list on the editor colour, where the layout puts it.
        EXPECT_EQ (dialog->XgetChoiceList().getBounds(), Rectangle<int> (50, 110, dialog->getWidth() - 100, 25));
        const auto shot = xscreenshot ("region-dialog-" + String ((int) c.edition));
        EXPECT_EQ (xpixel (shot, *dialog, { 54, 122 }), XGUIConstant::C_dialogEditorBackgroundColour.getARGB());
        // A real click on the list opens its menu with one row per region offered.
        xclick (dialog->XgetChoiceList());
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([] { return XPopupMenuTest::xopenMenuWindow() != nullptr; }));
        EXPECT_EQ (XPopupMenuTest::xmenuRows(), dialog->XgetChoiceList().getNumItems());
        // The dialog's window stays modal: only the menu goes.
        PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return XPopupMenuTest::xopenMenuWindow() == nullptr; }));
        EXPECT_EQ (dialog->XgetSelectedId(), c.result);
        xclick (dialog->XgetOkButton());
        EXPECT_EQ (xresult(), c.result);
        EXPECT_TRUE (xdialogClosed());
    }
    EXPECT_EQ (dialog->XgetPrompt().getText(),
               "Detected that this is the initial installation of the application!\n\nPlease select the region you are in.");
    // The opener stores the answer; the dialog does not.
    EXPECT_EQ (settings->REGION, 4);
    EXPECT_FALSE (settings->settingsModified);
}

// The language dialog in edition 0: six languages, no Italian; "Ok" at once gives English (0),
// another choice its index; the settings are left alone.
TEST_F (XChoiceDialogTest, TheLanguageDialogEndsWithTheLanguageIndex)
{
    auto* s = XSystemSetting::XgetInstance();
    s->LANGUAGE = 0;
    auto* dialog = XConsoleLanguageSetupDialog::XgetInstance();
    dialog->XloadDialogData();
    EXPECT_EQ (xitems (dialog->XgetChoiceList()),
               "English=1 Simplify Chinese=2 Traditional Chinese=3 German=4 French=6 Spanish=7");
    xopen (*dialog);
    xclick (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 0);
    ASSERT_TRUE (xdialogClosed());

    dialog->XgetChoiceList().setSelectedId (6, sendNotificationSync);
    xopen (*dialog);
    xclick (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 5);
    EXPECT_EQ (s->LANGUAGE, 0);
    EXPECT_FALSE (s->settingsModified);
}

// A dialog never loaded has an empty list and ends with -1; so does a window closed by its
// title bar, whatever is selected.
TEST_F (XChoiceDialogTest, NothingChosenEndsWithMinusOne)
{
    struct Case { const char* what; std::function<XConsoleSetupChoiceDialog*()> make; };
    const Case cases[] = {
        { "region", [] { return (XConsoleSetupChoiceDialog*) XConsoleRegionSetupDialog::XgetInstance(); } },
        { "language", [] { return (XConsoleSetupChoiceDialog*) XConsoleLanguageSetupDialog::XgetInstance(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* dialog = c.make();
        EXPECT_EQ (dialog->XgetChoiceList().getNumItems(), 0);
        EXPECT_EQ (dialog->XgetSelectedId(), -1);
        xopen (*dialog);
        xclick (dialog->XgetOkButton());
        EXPECT_EQ (xresult(), -1);
        ASSERT_TRUE (xdialogClosed());

        dialog->XloadDialogData();
        xopen (*dialog);
        ASSERT_TRUE (xcloseButton (*dialog));
        EXPECT_EQ (xresult(), -1);
        ASSERT_TRUE (xdialogClosed());
    }
}

// Without the series pictures the dialog draws its two lines and nothing in the pictures'
// places; each button ends with its series.
TEST_F (XChoiceDialogTest, TheProjectTypeDialogEndsWithTheSeriesChosen)
{
    auto* dialog = XConsoleProjectTypeDialog::XgetInstance();
    EXPECT_FALSE (dialog->XgetCabrelonPicture().isValid());
    EXPECT_FALSE (dialog->XgetTaldorPicture().isValid());
    xopen (*dialog);
    const auto shot = xscreenshot ("project-type-without-pictures");
    const int middle = dialog->getWidth() / 2;
    EXPECT_EQ (xpixel (shot, *dialog, { middle, 50 }), Colours::black.getARGB());
    EXPECT_EQ (xpixel (shot, *dialog, { middle, 185 }), Colours::grey.getARGB());
    const auto background = xpixel (shot, *dialog, { 120, 55 });
    EXPECT_EQ (xpixel (shot, *dialog, { 120, 100 }), background);
    EXPECT_EQ (xpixel (shot, *dialog, { 120, 230 }), background);

    xclick (dialog->XgetTaldorButton());
    EXPECT_EQ (xresult(), XConsoleProjectTypeDialog::C_taldorResult);
    ASSERT_TRUE (xdialogClosed());
    xopen (*dialog);
    xclick (dialog->XgetCabrelonButton());
    EXPECT_EQ (xresult(), XConsoleProjectTypeDialog::C_cabrelonResult);
    ASSERT_TRUE (xdialogClosed());
    xopen (*dialog);
    ASSERT_TRUE (xcloseButton (*dialog));
    EXPECT_EQ (xresult(), XConsoleProjectTypeDialog::C_noChoiceResult);
}

// A series picture that the resources hold is drawn into its 150 x 70 place.
TEST_F (XChoiceDialogTest, ASeriesPictureIsDrawnInItsPlace)
{
    XPictureResources resources;
    resources.xadd (XConsoleProjectTypeDialog::C_taldorPictureName, xpng (30, 14, Colours::red));
    auto* dialog = XConsoleProjectTypeDialog::XgetInstance();
    ASSERT_TRUE (dialog->XgetTaldorPicture().isValid());
    EXPECT_FALSE (dialog->XgetCabrelonPicture().isValid());
    xopen (*dialog);
    const auto shot = xscreenshot ("project-type-taldor-picture");
    EXPECT_EQ (xpixel (shot, *dialog, { 60, 75 }), Colours::red.getARGB());
    EXPECT_EQ (xpixel (shot, *dialog, { 190, 125 }), Colours::red.getARGB());
    EXPECT_NE (xpixel (shot, *dialog, { 120, 230 }), Colours::red.getARGB());
    xclick (dialog->XgetTaldorButton());
    EXPECT_EQ (xresult(), XConsoleProjectTypeDialog::C_taldorResult);
}
