/*
 * Opens the start-up dialog with a chosen picture and text, presses its buttons and compares the
 * result, the stored DISPLAY_STARTUP flag and screenshot pixels with tables of expected values.
 * The dialog comes from XgetInstance, so what one opening loads is still there at the next within
 * a test, and the tests rely on that. Header pictures reach it through a resource provider that
 * answers from a static map while an XHeaderPictures object lives.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleSettingsFile.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleStartUpDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelID/XLogCapture.h"
#include "XConsoleSettingsTestSupport.h"
#include <map>

namespace XConsoleStartUpDialogTest
{
    using namespace XConsoleSettingsTest;

    // Pictures of one colour offered under names of their own, in front of the embedded resources.
    struct XHeaderPictures
    {
        // The provider is a plain function without an object behind it, which is why the pictures
        // sit in a static map.
        XHeaderPictures()     { XObjectDefinitionLibrary::XsetResourceProvider (&xprovide); }
        // The provider goes first, so no lookup can reach the map once it is emptied.
        ~XHeaderPictures()    { XObjectDefinitionLibrary::XsetResourceProvider (nullptr); held().clear(); }

        // Adding a name twice replaces its block, which ends any pointer xprovide gave out for it.
        void xadd (const String& name, int width, int height, Colour colour)
        {
            Image image (Image::ARGB, width, height, true);
            image.clear (image.getBounds(), colour);
            MemoryOutputStream stream;
            PNGImageFormat().writeImageToStream (image, stream);
            held()[name] = stream.getMemoryBlock();
        }

        static std::map<String, MemoryBlock>& held()
        {
            static std::map<String, MemoryBlock> pictures;
            return pictures;
        }

        // A name not in the map gives null and size 0, with no fallback to the embedded resources.
        // The returned bytes stay owned by the map, valid until their entry is replaced or the map
        // is cleared.
        static const char* xprovide (const char* name, int& size)
        {
            const auto found = held().find (String (name));
            size = found != held().end() ? (int) found->second.getSize() : 0;
            return found != held().end() ? static_cast<const char*> (found->second.getData()) : nullptr;
        }
    };

    class XStartUpTest : public XConsoleSettingsFixture
    {
    protected:
        void TearDown() override
        {
            XConsoleSettingsFixture::TearDown();
            XDialogManager::XcleanupDialogs();
        }

        // Clears the recorded calls and message texts first, so that checks after it see this
        // opening only; responder.kinds is not cleared and keeps counting. The default empty name
        // also drops a picture left by an earlier opening.
        XConsoleStartUpDialog& xopen (const String& picture = {}, const String& text = "Welcome")
        {
            recorder.calls.clear();
            responder.texts.clear();
            auto* dialog = XConsoleStartUpDialog::XgetInstance();
            dialog->XloadDialogData (picture, text);
            xshow (*dialog, "Start");
            return *dialog;
        }
    };
}

using namespace XConsoleStartUpDialogTest;

TEST_F (XStartUpTest, APictureIsFittedInto150By50)
{
    struct Case { int w, h, fittedW, fittedH; };
    // The smaller of the two ratios decides: 800 x 480 is limited by height, 50 / 480, giving 83 x
    // 50, while 300 x 60 is limited by width and halves to 150 x 30. A picture already inside the
    // limits, such as 100 x 40, is not enlarged.
    const Case cases[] = {
        { 300, 60, 150, 30 }, { 120, 100, 60, 50 }, { 100, 40, 100, 40 }, { 800, 480, 83, 50 }, { 150, 50, 150, 50 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XConsoleStartUpDialog::XfitPicture (c.w, c.h), Point<int> (c.fittedW, c.fittedH)) << c.w << " x " << c.h;
}

// Every choice stores the opposite of the switch and writes the settings file at once, "Exit"
// included; each ends with its row's result.
TEST_F (XStartUpTest, EveryChoiceWritesWhetherTheMenuComesBack)
{
    auto* s = XSystemSetting::XgetInstance();
    struct Case { int row; bool switchOn; int result; const char* stored; };
    // Row -1 stands for the "Exit" button; the other rows end with row + 1.
    const Case cases[] = {
        { 0, false, 1, "TRUE" }, { 1, true, 2, "FALSE" }, { 2, true, 3, "FALSE" }, { 3, false, 4, "TRUE" },
        { -1, false, -1, "TRUE" }, { -1, true, -1, "FALSE" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.row) + (c.switchOn ? " on" : " off"));
        // The setting is given the expected value beforehand, so only a file that is absent before
        // the click shows that the choice wrote it.
        xsettingsFile().deleteFile();
        s->DISPLAY_STARTUP = ! c.switchOn;
        auto& dialog = xopen();
        // Clicked only when it differs, so the case holds whatever state the dialog gives the
        // switch on opening.
        if (dialog.XgetSwitch().getToggleState() != c.switchOn)
            xclick (dialog.XgetSwitch());
        // The switch alone changes nothing.
        EXPECT_FALSE (xsettingsFile().exists());
        EXPECT_EQ (dialog.XgetSwitch().getToggleState(), c.switchOn);
        xclick (c.row < 0 ? (Button&) dialog.XgetExitButton() : (Button&) dialog.XgetActionButton (c.row));
        EXPECT_EQ (xresult(), c.result);
        EXPECT_TRUE (xdialogClosed());
        EXPECT_EQ (xsavedFlag ("DISPLAY_STARTUP"), c.stored);
        EXPECT_FALSE (s->settingsModified);
        EXPECT_TRUE (responder.texts.isEmpty());
    }
    auto& dialog = xopen();
    EXPECT_EQ (dialog.XgetActionButton (2).getButtonText(), "Start \"Network View\"");
    EXPECT_EQ (dialog.XgetDescription (3).getText(), "Manage real time Dante connections");
    // The close button leaves as "Exit" does.
    ASSERT_TRUE (xcloseButton (dialog));
    EXPECT_EQ (xresult(), XConsoleStartUpDialog::C_exitResult);
}

// A failed write is told to the user; the choice still ends the dialog.
TEST_F (XStartUpTest, AFailedWriteIsToldAndTheChoiceStands)
{
    // Has to come before the choice, since the click itself does the writing.
    xmakeDataFolderUnwritable();
    auto& dialog = xopen();
    {
        XLogCapture log;
        xclick (dialog.XgetActionButton (0));
    }
    EXPECT_EQ (xresult(), 1);
    ASSERT_EQ (responder.kinds.size(), 1u);
    EXPECT_EQ (responder.kinds[0], KorvelMessageBoxWarning);
    EXPECT_TRUE (responder.texts[0].startsWith (XConsoleSettingsFile::C_saveFailedText));
    // The unsaved state stays marked, unlike after a successful write, where the flag is false.
    EXPECT_TRUE (XSystemSetting::XgetInstance()->settingsModified);
}

// The header picture is drawn fitted at (50, 20); an empty name removes it, an unknown one keeps
// it and only changes the text. The black and grey lines are where the layout puts them.
TEST_F (XStartUpTest, TheHeaderPictureIsDrawnFitted)
{
    XHeaderPictures pictures;
    // One picture is limited by width and the other by height, so both directions of the fit are
    // drawn.
    pictures.xadd ("Wide_png", 300, 60, Colours::red);
    pictures.xadd ("Tall_png", 120, 100, Colours::blue);

    struct Case { const char* name; uint32 colour; int drawnW, drawnH; };
    const Case cases[] = {
        { "Wide_png", Colours::red.getARGB(), 150, 30 },
        { "Tall_png", Colours::blue.getARGB(), 60, 50 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& dialog = xopen (c.name);
        const auto shot = xscreenshot (String ("start-up-") + c.name);
        // Probes just inside two opposite corners, then just past the right and bottom edges. For
        // the 150 x 30 picture these are (52, 22) and (197, 47) inside, (202, 22) and (52, 52)
        // outside.
        EXPECT_EQ (xpixel (shot, dialog, { 52, 22 }), c.colour);
        EXPECT_EQ (xpixel (shot, dialog, { 50 + c.drawnW - 3, 20 + c.drawnH - 3 }), c.colour);
        EXPECT_NE (xpixel (shot, dialog, { 50 + c.drawnW + 2, 22 }), c.colour);
        EXPECT_NE (xpixel (shot, dialog, { 52, 20 + c.drawnH + 2 }), c.colour);
        const int middle = dialog.getWidth() / 2;
        EXPECT_EQ (xpixel (shot, dialog, { middle, 80 }), Colours::black.getARGB());
        EXPECT_EQ (xpixel (shot, dialog, { middle, 385 }), Colours::black.getARGB());
        for (int y : { 145, 220, 295 })
            EXPECT_EQ (xpixel (shot, dialog, { middle, y }), Colours::grey.getARGB()) << y;
        xclick (dialog.XgetExitButton());
        ASSERT_TRUE (xdialogClosed());
    }

    auto* dialog = XConsoleStartUpDialog::XgetInstance();
    dialog->XloadDialogData ("Unknown_png", "Other text");
    // Still the size of the tall picture, the last one loaded by the loop, and its own size rather
    // than the fitted 60 x 50.
    EXPECT_EQ (dialog->XgetPictureWidth(), 120);
    EXPECT_EQ (dialog->XgetPictureHeight(), 100);
    EXPECT_EQ (dialog->XgetHeader().getText(), "Other text");
    dialog->XloadDialogData ({}, "No picture");
    EXPECT_FALSE (dialog->XgetPicture().isValid());
    EXPECT_EQ (dialog->XgetPictureWidth(), 0);
    auto& shown = xopen ({}, "No picture");
    const auto shot = xscreenshot ("start-up-no-picture");
    // The picture's place ends at y = 70, so the point at y = 75 is plain background to compare
    // with.
    EXPECT_EQ (xpixel (shot, shown, { 52, 22 }), xpixel (shot, shown, { 52, 75 }));
}
