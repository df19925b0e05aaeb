/*
 * Drives the go-online dialog on a real window and checks how one caller's arrays turn into rows,
 * messages, results and saved settings. A test fills parallel arrays, hands their addresses to the
 * dialog, then either reads the screen straight after setup or shows it and presses its buttons.
 * Toggles write back into the same arrays, so the tests read the caller's side as well as the
 * screen. The arrays must outlive the screen's use of them, which ends when the dialog closes, is
 * deactivated or releases its caller. The system settings are shared by the whole process, so the
 * fixture points them at a temporary folder and puts them back afterwards.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGoOnlineDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XSystemSetting.h"
#include "XConsoleDialogTestSupport.h"
#include <functional>

using namespace XConsoleDialogTest;

namespace XConsoleGoOnlineDialogTest
{
    // One device of the caller's arrays.
    struct XDevice
    {
        String name;
        // The defaults describe a mapped, online, selected device with a modified netlist, so a
        // test that is not about the rows can write just { "Processor", true, "DSP-A" }.
        bool mapped = true;
        String physical;
        bool online = true;
        bool selected = true;
        bool load = true;
        bool backupMaster = false;
        KorvelDSPNetlistModifiedType result = KorvelDSPNetlistModified;
    };

    // The arrays a project's go-online pre-check fills, one entry per device.
    struct XCallerArrays
    {
        // Adds to every array in step, so index i means the same device in all of them. An empty
        // list leaves them empty, to be filled by hand.
        explicit XCallerArrays (std::initializer_list<XDevice> devices)
        {
            for (const auto& device : devices)
            {
                names.add (device.name);
                mapped.add (device.mapped);
                physical.add (device.physical);
                online.add (device.online);
                selected.add (device.selected);
                load.add (device.load);
                backupMasters.add (device.backupMaster);
                results.add (device.result);
            }
        }

        Array<String> names, physical;
        Array<bool> mapped, online, selected, load, backupMasters;
        Array<KorvelDSPNetlistModifiedType> results;
        // Not a per-device entry: one flag for the whole dialog, overwritten from the setting
        // during setup.
        bool skipDante = false;
    };

    class XGoOnlineTest : public XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogFixture::SetUp();
            // A skipped SetUp has saved nothing. GoogleTest still calls TearDown after a skip, so
            // the same check there keeps the empty saved values from being written into the
            // settings.
            if (IsSkipped())
                return;
            auto* settings = XSystemSetting::XgetInstance();
            savedFolder = settings->systemDataFolder;
            savedSkipDante = settings->SKIP_DANTE;
            // createTempFile only picks an unused name; the folder exists once createDirectory has
            // run.
            folder = File::createTempFile ("go-online");
            folder.createDirectory();
            settings->systemDataFolder = folder.getFullPathName();
            // A known start value: the tests of the skip-Dante toggle count on it being off.
            settings->SKIP_DANTE = false;
            dialog = XConsoleGoOnlineDialog::XgetInstance();
        }

        void TearDown() override
        {
            XConsoleDialogFixture::TearDown();
            if (IsSkipped())
                return;
            // The test body's arrays are already destroyed here, so the dialog is cleared before
            // anything else. The settings then leave the temporary folder before it is deleted.
            XConsoleGoOnlineDialog::XclearInstance();
            auto* settings = XSystemSetting::XgetInstance();
            settings->systemDataFolder = savedFolder;
            settings->SKIP_DANTE = savedSkipDante;
            folder.deleteRecursively();
        }

        // Passes addresses, not copies: the caller keeps the arrays alive and in place while the
        // screen is active. With withSkipDante false the dialog gets a null pointer in place of
        // the flag's address.
        void xsetup (XCallerArrays& arrays, const String& note = {}, bool fits = false, bool withSkipDante = true)
        {
            dialog->XsetupDialog (&arrays.names, &arrays.mapped, &arrays.physical, &arrays.online, &arrays.selected,
                                  &arrays.load, withSkipDante ? &arrays.skipDante : nullptr, &arrays.backupMasters, note,
                                  fits, &arrays.results);
        }

        // Setup comes first because it builds the rows and sizes the screen that is then shown.
        void xopen (XCallerArrays& arrays, const String& note = {}, bool fits = false)
        {
            xsetup (arrays, note, fits);
            xshow (*dialog, XLabelText::XgetLabel (174));
        }

        XConsoleGoOnlineScreen& xscreen()    { return dialog->XgetScreen(); }

        // Gives the path only; tests use the file's presence to tell whether the setting was
        // saved.
        File xsettingsFile() const    { return folder.getChildFile (XSystemSetting::C_settingsFileName); }

        // Whether a colour of the cell of the screen is close to the colour: the text's strokes
        // are smoothed at their edges, so the check takes the best-matching pixel.
        static bool xcellHolds (const Image& image, Rectangle<int> cell, Colour colour)
        {
            // The right and bottom edges are exclusive, and an empty cell gives false.
            for (int y = cell.getY(); y < cell.getBottom(); ++y)
                for (int x = cell.getX(); x < cell.getRight(); ++x)
                {
                    const auto pixel = image.getPixelAt (x, y);
                    // All three channels must be within 39 of the target. For green 0xff008000 a
                    // pixel of (30, 140, 20) matches, while (0, 170, 0) does not, being 42 away in
                    // green.
                    if (std::abs (pixel.getRed() - colour.getRed()) < 40 && std::abs (pixel.getGreen() - colour.getGreen()) < 40
                        && std::abs (pixel.getBlue() - colour.getBlue()) < 40)
                        return true;
                }
            return false;
        }

        XConsoleGoOnlineDialog* dialog = nullptr;
        File folder;
        String savedFolder;
        bool savedSkipDante = false;
    };
}

using namespace XConsoleGoOnlineDialogTest;

//==============================================================================
TEST_F (XGoOnlineTest, EachComparisonResultGivesItsRow)
{
    // The values after the name are mapped, physical name, online, selected, load, backup master
    // and comparison result.
    XCallerArrays arrays {
        { "Unmapped", false, "", false, false, true, false, KorvelDSPNetlistNotChecked },
        { "Not compared", true, "DSP-A", true, false, true, false, KorvelDSPNetlistNotChecked },
        { "Identical", true, "DSP-B", true, true, false, false, KorvelDSPNetlistUnchanged },
        { "Identical, load", true, "DSP-C", true, true, true, false, KorvelDSPNetlistUnchanged },
        { "Different", true, "DSP-D", true, true, true, false, KorvelDSPNetlistModified },
        { "Different, offline", true, "DSP-E", false, true, true, false, KorvelDSPNetlistModified },
        { "Control IP", true, "10.0.0.8", false, true, true, false, KorvelDSPNetlistControlIP },
        { "Control IP, off", true, "10.0.0.9", false, false, true, false, KorvelDSPNetlistControlIP },
    };
    xopen (arrays);
    auto& screen = xscreen();
    // Stops the test here on a wrong count, since the loop below fetches the components of rows 0
    // to 7.
    ASSERT_EQ (screen.XgetRowCount(), 8);
    EXPECT_EQ (screen.getBounds(), Rectangle<int> (0, 0, 850, 225 + 25 * 8));

    struct Row
    {
        const char* physical;
        uint32 physicalColour;
        bool ticked, usable;
        String remark;
        uint32 remarkColour;
        bool remarkShown;
    };
    const uint32 green = 0xff008000, grey = 0xff808080, red = 0xffff0000, darkGrey = 0xff555555;
    // The tick does not simply copy the selected flag. "Not compared" comes in unselected and is
    // ticked, while "Different, offline" comes in selected and is unticked and hidden. The
    // control-IP rows stay usable though their online flag is false, and there the tick does
    // follow the selected flag.
    const Row rows[] = {
        { "Device Not Mapped.", red, false, false, "Load design to device", green, false },
        { "DSP-A", darkGrey, true, true, "Load design to device", green, true },
        { "DSP-B", darkGrey, false, true, "Skip loading! Use device current parameters", green, true },
        { "DSP-C", darkGrey, true, true, "Load design and parameters to device", green, true },
        { "DSP-D", darkGrey, true, true, "Load design and parameters to device", green, true },
        { "DSP-E", darkGrey, false, false, "", green, true },
        { "10.0.0.8", darkGrey, true, true, "Connect to device", grey, true },
        { "10.0.0.9", darkGrey, false, true, "Connect to device", grey, false },
    };
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        const auto& row = rows[i];
        EXPECT_EQ (screen.XgetNameLabel (i)->getText(), arrays.names[i]);
        // Rows are 25 apart below a 225 high top part: row 7 starts at 400 and its label ends at
        // 420, inside the height of 425.
        EXPECT_EQ (screen.XgetNameLabel (i)->getBounds(), Rectangle<int> (50, 225 + 25 * i, 150, 20));
        EXPECT_EQ (screen.XgetPhysicalNameLabel (i)->getText(), row.physical);
        EXPECT_EQ (screen.XgetPhysicalNameLabel (i)->findColour (Label::textColourId).getARGB(), row.physicalColour);
        EXPECT_EQ (screen.XgetLoadToggle (i)->getToggleState(), row.ticked);
        EXPECT_EQ (screen.XgetLoadToggle (i)->isEnabled(), row.usable);
        EXPECT_EQ (screen.XgetLoadToggle (i)->isVisible(), row.usable);
        // The text is compared for hidden remarks too: the unmapped row has one that is not shown.
        EXPECT_EQ (screen.XgetRemarkLabel (i)->getText(), row.remark);
        EXPECT_EQ (screen.XgetRemarkLabel (i)->findColour (Label::textColourId).getARGB(), row.remarkColour);
        EXPECT_EQ (screen.XgetRemarkLabel (i)->isVisible(), row.remarkShown);
    }
    EXPECT_TRUE (responder.texts.isEmpty());

    // The online column: "ON" green, "OFF" red, "Unknown" for the control-IP rows.
    const auto image = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("go-online-rows"));
    ASSERT_TRUE (image.isValid());
    auto cellOnScreen = [&] (int row)
    {
        // The cell is relative to the screen component, the screenshot to the desktop. Only the
        // position is converted; the size is kept.
        const auto cell = XConsoleGoOnlineScreen::XonlineCellOf (row);
        return cell.withPosition (screen.localPointToGlobal (cell.getPosition()));
    };
    const Colour onGreen (0xff008000), offRed (0xffff0000);
    EXPECT_TRUE (xcellHolds (image, cellOnScreen (1), onGreen));
    EXPECT_FALSE (xcellHolds (image, cellOnScreen (1), offRed));
    EXPECT_TRUE (xcellHolds (image, cellOnScreen (0), offRed));
    EXPECT_FALSE (xcellHolds (image, cellOnScreen (0), onGreen));
    EXPECT_TRUE (xcellHolds (image, cellOnScreen (5), offRed));
    // Row 6 has its online flag false like row 5, yet must not show red: the control-IP result
    // overrides the flag.
    EXPECT_FALSE (xcellHolds (image, cellOnScreen (6), offRed));
    EXPECT_FALSE (xcellHolds (image, cellOnScreen (6), onGreen));
}

TEST_F (XGoOnlineTest, TenDevicesMakeTheScreen850By475AndMismatchesAreNamedInOneWarning)
{
    XCallerArrays ten {};
    for (int i = 0; i < 10; ++i)
    {
        ten.names.add ("Device " + String (i));
        ten.mapped.add (true);
        ten.physical.add ("Unit " + String (i));
        ten.online.add (true);
        ten.selected.add (true);
        ten.load.add (true);
        ten.backupMasters.add (false);
        // Devices 3 and 7 differ from the rest in their result alone, so whatever sets their rows
        // apart comes from it.
        ten.results.add (i == 3 || i == 7 ? KorvelDSPNetlistSamplingRateChanged : KorvelDSPNetlistModified);
    }
    // Setup without showing: the size and the warning must both come from setup itself.
    xsetup (ten);
    EXPECT_EQ (xscreen().getWidth(), 850);
    // 225 + 25 * 10 = 475.
    EXPECT_EQ (xscreen().getHeight(), 475);
    ASSERT_EQ (responder.texts.size(), 1);
    // The warning uses physical names, in row order, with label 817 after each and the closing
    // text once.
    EXPECT_EQ (responder.texts[0], "\"Unit 3\" : " + XLabelText::XgetLabel (817) + "\"Unit 7\" : " + XLabelText::XgetLabel (817)
                                   + XLiteral::XgetString (372));
    for (int row : { 3, 7 })
    {
        // Both flags came in true, so the mismatch alone takes the tick away.
        EXPECT_FALSE (xscreen().XgetLoadToggle (row)->getToggleState());
        EXPECT_FALSE (xscreen().XgetLoadToggle (row)->isVisible());
        EXPECT_EQ (xscreen().XgetRemarkLabel (row)->findColour (Label::textColourId).getARGB(), 0xffff0000u);
        EXPECT_TRUE (xscreen().XgetRemarkLabel (row)->isVisible());
    }
    // Deactivating drops the rows while the arrays still exist.
    dialog->XdeactivateDialog();
    EXPECT_EQ (xscreen().XgetRowCount(), 0);
}

TEST_F (XGoOnlineTest, UntickingAChangedDeviceAsksAndTheTogglesWriteBothFlags)
{
    XCallerArrays arrays {
        { "Changed", true, "DSP-A", true, true, true, false, KorvelDSPNetlistModified },
        { "Identical", true, "DSP-B", true, true, false, false, KorvelDSPNetlistUnchanged },
    };
    xopen (arrays);
    auto& screen = xscreen();
    auto& changed = *screen.XgetLoadToggle (0);

    // No keeps the tick and the flags.
    responder.answer = false;
    // The press would untick the device, so the question comes first and a No must leave no trace.
    xpress (changed);
    EXPECT_EQ (responder.texts.joinIntoString ("|"), XLiteral::XgetString (336));
    EXPECT_TRUE (changed.getToggleState());
    EXPECT_TRUE (arrays.selected[0] && arrays.load[0]);

    // Yes unticks: both flags follow, and the remark empties.
    responder.answer = true;
    // Cleared so that the count below covers this press alone.
    responder.texts.clear();
    xpress (changed);
    EXPECT_EQ (responder.texts.size(), 1);
    EXPECT_FALSE (changed.getToggleState());
    EXPECT_FALSE (arrays.selected[0]);
    EXPECT_FALSE (arrays.load[0]);
    EXPECT_EQ (screen.XgetRemarkLabel (0)->getText(), "");

    // Ticking asks nothing.
    responder.texts.clear();
    xpress (changed);
    EXPECT_TRUE (responder.texts.isEmpty());
    EXPECT_TRUE (arrays.selected[0] && arrays.load[0]);
    EXPECT_EQ (screen.XgetRemarkLabel (0)->getText(), XLabelText::XgetLabel (733));

    // A device whose load flag was not set at the start is unticked without a question.
    auto& identical = *screen.XgetLoadToggle (1);
    xpress (identical);
    EXPECT_TRUE (identical.getToggleState());
    EXPECT_TRUE (arrays.load[1]);
    EXPECT_EQ (screen.XgetRemarkLabel (1)->getText(), XLabelText::XgetLabel (733));
    // The load flag is true by now, set by the tick just before. That no question comes shows that
    // the value at setup decides, not the current one.
    xpress (identical);
    EXPECT_TRUE (responder.texts.isEmpty());
    EXPECT_FALSE (arrays.selected[1] || arrays.load[1]);
    // An unticked identical device gets the skip-loading remark, where the changed device's remark
    // went empty.
    EXPECT_EQ (screen.XgetRemarkLabel (1)->getText(), XLabelText::XgetLabel (734));

    // Cancel ends with -1, leaves the arrays as the user left them and lets go of them.
    xpress (dialog->XgetCancelButton());
    EXPECT_EQ (xresult(), -1);
    EXPECT_TRUE (xdialogClosed());
    EXPECT_FALSE (screen.XisActive());
    // Cancel does not roll the arrays back, so a caller has to look at the result before using
    // them.
    EXPECT_TRUE (arrays.selected[0] && arrays.load[0]);
    EXPECT_FALSE (arrays.selected[1] || arrays.load[1]);
    EXPECT_FALSE (xsettingsFile().exists());
}

TEST_F (XGoOnlineTest, TheBackupNoteNamesTheMasterOrWarns)
{
    struct Case
    {
        const char* name;
        bool fits, master, selected;
        String note;
        uint32 colour;
        String remark;
    };
    const String saving = XLiteral::XgetString (456) + "DSP-A";
    // The saving note needs all three: the backup fits, there is a master, and it is selected.
    // Each of the other rows breaks one or more of these.
    const Case cases[] = {
        { "fits, no master", true, false, true, XLiteral::XgetString (457), 0xffff0000, XLabelText::XgetLabel (733) },
        { "fits, master unselected", true, true, false, XLiteral::XgetString (458), 0xffff0000, "" },
        { "fits, master selected", true, true, true, saving, 0xff808080, XLabelText::XgetLabel (733) + XLabelText::XgetLabel (934) },
        { "too large", false, false, true, "The backup is too large.", 0xffff0000, XLabelText::XgetLabel (733) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One value feeds both the selected and the load flag, which is why the unselected
        // master's remark is empty.
        XCallerArrays arrays { { "Master", true, "DSP-A", true, c.selected, c.selected, c.master, KorvelDSPNetlistModified } };
        // The same note goes in every time but is expected on the screen only in the case that
        // does not fit.
        xsetup (arrays, "The backup is too large.", c.fits);
        EXPECT_EQ (xscreen().XgetBackupNoteLabel().getText(), c.note);
        EXPECT_EQ (xscreen().XgetBackupNoteLabel().findColour (Label::textColourId).getARGB(), c.colour);
        EXPECT_EQ (xscreen().XgetRemarkLabel (0)->getText(), c.remark);
        // The arrays end with this pass of the loop, so the screen must let go of them before the
        // next setup.
        xscreen().XreleaseCaller();
    }
}

TEST_F (XGoOnlineTest, OkSavesTheSkipDanteChoiceOnlyWhenItChanged)
{
    // Unchanged: no settings file is written.
    {
        XCallerArrays arrays { { "Processor", true, "DSP-A" } };
        arrays.skipDante = true;   // the setting's value replaces the caller's
        xopen (arrays);
        // Setup wrote the setting's false over the true set above.
        EXPECT_FALSE (arrays.skipDante);
        EXPECT_FALSE (xscreen().XgetSkipDanteToggle().getToggleState());
        xpress (dialog->XgetOkButton());
        EXPECT_EQ (xresult(), 0);
        EXPECT_TRUE (xdialogClosed());
        EXPECT_FALSE (xscreen().XisActive());
        EXPECT_FALSE (xsettingsFile().exists());
    }

    // Ticked: the caller's flag follows at once, and Ok saves the setting.
    {
        recorder.calls.clear();
        XCallerArrays arrays { { "Processor", true, "DSP-A" } };
        xopen (arrays);
        xpress (xscreen().XgetSkipDanteToggle());
        EXPECT_TRUE (arrays.skipDante);
        // The toggle reaches the caller's flag only; the file waits for Ok.
        EXPECT_FALSE (xsettingsFile().exists());
        xpress (dialog->XgetOkButton());
        EXPECT_EQ (xresult(), 0);
        EXPECT_TRUE (XSystemSetting::XgetInstance()->SKIP_DANTE);
        ASSERT_TRUE (xsettingsFile().existsAsFile());
        EXPECT_TRUE (xsettingsFile().loadFileAsString().contains ("SKIP_DANTE"));
    }

    // Closed by the window's close button: -1, nothing saved, the arrays let go.
    {
        recorder.calls.clear();
        // Removes the file from the block before, so that finding one later would mean a new save.
        // The setting in memory stays true.
        ASSERT_TRUE (xsettingsFile().deleteFile());
        XCallerArrays arrays { { "Processor", true, "DSP-A" } };
        xopen (arrays);
        // The flag started false and took the setting's true, the reverse of the first block.
        EXPECT_TRUE (arrays.skipDante);
        xpress (xscreen().XgetSkipDanteToggle());
        ASSERT_TRUE (xcloseButton (*dialog));
        EXPECT_EQ (xresult(), -1);
        EXPECT_TRUE (xdialogClosed());
        // Waits for the release instead of checking at once, as it may be handled after the result
        // is in.
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! xscreen().XisActive(); }));
        // The caller's flag keeps the unticked value although the setting is still true, so after
        // -1 the two can differ.
        EXPECT_FALSE (arrays.skipDante);
        EXPECT_TRUE (XSystemSetting::XgetInstance()->SKIP_DANTE);
        EXPECT_FALSE (xsettingsFile().exists());
    }
}
