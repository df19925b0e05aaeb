#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XModulePreset.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNewPresetDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePresetDetailDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePresetManagerDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogManager.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FakeProjectContainer.h"
#include "XConsoleDialogTestSupport.h"

#include <functional>
#include <memory>

using namespace XConsoleDialogTest;

namespace XConsolePresetManagerDialogTest
{
    constexpr KorvelObjectID C_presetListObjectID = 78100;

    // One stored value as a device lists it: device, module, input channel, channel or band,
    // parameter, value text.
    struct XListedValue
    {
        String device, module;
        int input, channel;
        String parameter, value;
    };

    // A DSP device of the project whose preset values are the test's: it writes down every copy
    // and removal it is asked for and answers as the test says, and lists the values given.
    class XScriptedDSPDevice : public XCabrelonDSPDevice
    {
    public:
        bool XcopyPresetValues (uint16 source, uint16 target) override
        {
            calls.add ("copy " + String (source) + " " + String (target));
            return copyAnswer;
        }
        bool XremovePresetValues (uint16 preset) override
        {
            calls.add ("remove " + String (preset));
            return removeAnswer;
        }
        bool XfillDevicePresetList (Array<XModuleValue*>& list, uint16 preset) override
        {
            calls.add ("list " + String (preset));
            for (auto& entry : listed)
                list.add (entry.get());
            return true;
        }

        // Listed in this order (the order a real device sorts them in).
        void xlist (const XListedValue& value)
        {
            texts.add (new String (value.device));
            auto& device = *texts.getLast();
            texts.add (new String (value.module));
            auto& module = *texts.getLast();
            texts.add (new String (value.parameter));
            auto& parameter = *texts.getLast();
            auto made = std::make_unique<XModuleValue> (1u, var (0));
            made->XfillListFields (device, module, value.input, value.channel, parameter, value.value);
            listed.push_back (std::move (made));
        }

        StringArray calls;
        bool copyAnswer = true, removeAnswer = true;
        OwnedArray<String> texts;
        std::vector<std::unique_ptr<XModuleValue>> listed;
    };

    class XPresetManagerTest : public XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;
            presets.reset (dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (C_presetListObjectID, nullptr, nullptr)));
            ASSERT_NE (presets, nullptr);
            project.XinitContainerChecker (true, true);
            device = new XScriptedDSPDevice();
            project.XaddChild (device);
            dialog = XConsolePresetManagerDialog::XgetInstance();
            screen = XConsolePresetManagerDialog::XgetScreen();
        }

        void TearDown() override
        {
            XConsoleDialogFixture::TearDown();
            if (dialog != nullptr)
                dialog->XdeactivateDialog();
            XDialogManager::XcleanupDialogs();
            EXPECT_EQ (XConsolePresetManagerDialog::XgetScreen(), nullptr);
        }

        void xaddPresets (int count)
        {
            for (int id = 0; id < count; ++id)
                ASSERT_TRUE (presets->XaddProjectPresetData ((uint16) id, "Preset " + String (id + 1), true));
        }

        void xopen()
        {
            dialog->XsetupDialog (&project, presets.get());
            xshow (*dialog, "Presets");
            project.XsetModifiedState (false);
            recorder.calls.clear();
            responder.texts.clear();
            device->calls.clear();
        }

        // Scrolls the row into view and clicks its control.
        void xclickInRow (int r, Component& control)
        {
            XConsolePresetManagerDialog::XgetScroll()->setViewPosition (0, jmax (0, 35 + 25 * r - 100));
            GuiTestSupport::pumpMessages (20);
            xpress (dynamic_cast<Button&> (control));
        }

        int xenabledCopyButtons()
        {
            int count = 0;
            for (int r = 0; r < XConsolePresetManagerScreen::C_rowCount; ++r)
                count += screen->XgetRow (r).copy.isEnabled() ? 1 : 0;
            return count;
        }

        String xwarnings() const    { return responder.texts.joinIntoString ("|"); }
        static String xmessage (int id)    { return XLiteral::XgetString (id); }

        // Whether the row's number is drawn in black (some pixel of its text is near black):
        // dark grey text has no pixel darker than 0x55.
        static bool xnumberDrawnBlack (const Image& shot, XConsolePresetManagerScreen::XRow& row)
        {
            const auto area = row.number.getScreenBounds();
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto colour = Colour (GuiTestSupport::pixelAt (shot, x, y));
                    if (colour.getRed() < 0x30 && colour.getGreen() < 0x30 && colour.getBlue() < 0x30)
                        return true;
                }
            return false;
        }

        korveltest::FakeProjectContainer project;
        std::unique_ptr<XProjectPresetContainer> presets;
        XScriptedDSPDevice* device = nullptr;
        XConsolePresetManagerDialog* dialog = nullptr;
        XConsolePresetManagerScreen* screen = nullptr;
    };
}

using namespace XConsolePresetManagerDialogTest;

// Rows of presets are active, the others greyed out with their buttons hidden; the layout is the
// fixed one, with the red frame around the first eight rows.
TEST_F (XPresetManagerTest, RowsFollowThePresetListAndTheLayoutIsFixed)
{
    ASSERT_TRUE (presets->XaddProjectPresetData (0, "Morning", true));
    ASSERT_TRUE (presets->XaddProjectPresetData (2, "Evening", false));
    // Never shown, and no slot.
    ASSERT_FALSE (presets->XaddProjectPresetData (200, "Beyond", true));
    xopen();

    EXPECT_EQ (dialog->getWidth(), 670);
    EXPECT_EQ (screen->getBounds(), Rectangle<int> (0, 0, 650, 5050));
    EXPECT_EQ (XConsolePresetManagerDialog::XgetScroll()->getBounds(), Rectangle<int> (0, 0, dialog->getWidth() - 4, dialog->getHeight() - 54));
    EXPECT_EQ (dialog->XgetDoneButton().getBounds(), Rectangle<int> ((dialog->getWidth() - 74) / 2, dialog->getHeight() - 44, 70, 30));

    auto& first = screen->XgetRow (0);
    auto& empty = screen->XgetRow (1);
    auto& third = screen->XgetRow (2);
    EXPECT_EQ (first.number.getText(), "Preset 1 :");
    EXPECT_EQ (screen->XgetRow (199).number.getText(), "Preset 200 :");
    EXPECT_EQ (third.name.getBounds(), Rectangle<int> (125, 85, 300, 20));
    EXPECT_EQ (third.mute.getBounds(), Rectangle<int> (460, 85, 30, 20));
    EXPECT_EQ (third.details.getBounds(), Rectangle<int> (495, 85, 40, 17));
    EXPECT_EQ (third.copy.getBounds(), Rectangle<int> (538, 85, 40, 17));
    EXPECT_EQ (third.remove.getBounds(), Rectangle<int> (581, 85, 40, 17));

    EXPECT_EQ (first.name.getText(), "Morning");
    EXPECT_TRUE (first.name.isEnabled());
    EXPECT_TRUE (first.mute.getToggleState());
    EXPECT_FALSE (third.mute.getToggleState());
    EXPECT_TRUE (first.remove.isVisible() && first.remove.isEnabled() && first.copy.isEnabled() && first.details.isEnabled());
    EXPECT_FALSE (empty.name.isEnabled() || empty.mute.isEnabled());
    EXPECT_FALSE (empty.remove.isVisible() || empty.copy.isVisible() || empty.details.isVisible());
    EXPECT_EQ (xenabledCopyButtons(), 2);

    const auto shot = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("preset-manager-rows"));
    ASSERT_TRUE (shot.isValid());
    const auto at = [&] (int x, int y)
    {
        const auto p = screen->localPointToGlobal (Point<int> (x, y));
        return GuiTestSupport::pixelAt (shot, p.x, p.y);
    };
    // The red frame: its left edge, its top edge, and inside it the screen's background.
    EXPECT_EQ (at (10, 150), Colours::red.getARGB());
    EXPECT_EQ (at (300, 32), Colours::red.getARGB());
    EXPECT_EQ (at (15, 150), XGUIConstant::C_dialogScreenBackgroundColour.getARGB());
    // An active row's number in black, an empty one's greyed out.
    EXPECT_TRUE (xnumberDrawnBlack (shot, first));
    EXPECT_FALSE (xnumberDrawnBlack (shot, empty));
}

// With all 200 slots used no "Copy to" is enabled; deleting one (answered Yes) enables it on
// every remaining row and greys the deleted row out, its buttons shown but disabled until the
// next set-up hides them. A No deletes nothing.
TEST_F (XPresetManagerTest, AllSlotsUsedOffersNoCopyAndADeletionEnablesEveryRow)
{
    xaddPresets (200);
    xopen();
    EXPECT_EQ (xenabledCopyButtons(), 0);

    auto& row = screen->XgetRow (2);
    responder.answer = false;
    xclickInRow (2, row.remove);
    EXPECT_EQ (xwarnings(), xmessage (91) + "(3) - Preset 3");
    EXPECT_NE (presets->XgetProjectPreset (2), nullptr);
    EXPECT_TRUE (device->calls.isEmpty());

    // Confirmed, by a real click of the X server on the button.
    responder.answer = true;
    responder.texts.clear();
    ASSERT_TRUE (xrealClick (row.remove));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return presets->XgetProjectPreset (2) == nullptr; }));
    EXPECT_EQ (xwarnings(), xmessage (91) + "(3) - Preset 3");
    EXPECT_EQ (device->calls, StringArray ("remove 2"));
    EXPECT_EQ (xenabledCopyButtons(), 199);
    EXPECT_FALSE (row.copy.isEnabled());
    EXPECT_TRUE (project.XisModified());
    EXPECT_TRUE (row.remove.isVisible() && row.copy.isVisible() && row.details.isVisible());
    EXPECT_FALSE (row.remove.isEnabled() || row.details.isEnabled() || row.name.isEnabled() || row.mute.isEnabled());
    EXPECT_EQ (row.name.getText(), "");
    EXPECT_FALSE (row.mute.getToggleState());
    const auto shot = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("preset-manager-deleted-row"));
    EXPECT_FALSE (xnumberDrawnBlack (shot, row));
    EXPECT_TRUE (xnumberDrawnBlack (shot, screen->XgetRow (3)));

    dialog->XsetupDialog (&project, presets.get());
    EXPECT_FALSE (row.remove.isVisible() || row.copy.isVisible() || row.details.isVisible());
}

// A deletion that took the preset out of the list but failed to remove its values: message 92,
// and the row follows the list (greyed out, its buttons disabled), so that nothing acts on the
// preset that is gone. A deletion the list refuses changes nothing and says so too.
TEST_F (XPresetManagerTest, AFailedValueRemovalStillGreysTheRowOfTheGonePreset)
{
    xaddPresets (3);
    xopen();
    device->removeAnswer = false;
    auto& row = screen->XgetRow (1);
    xclickInRow (1, row.remove);

    EXPECT_EQ (responder.texts.size(), 2);
    EXPECT_EQ (responder.texts[1], xmessage (92));
    EXPECT_EQ (presets->XgetProjectPreset (1), nullptr);
    EXPECT_FALSE (row.remove.isEnabled() || row.details.isEnabled() || row.copy.isEnabled() || row.name.isEnabled());
    EXPECT_EQ (row.name.getText(), "");
    EXPECT_EQ (xenabledCopyButtons(), 2);

    // The operations of the row now refuse with 86, as for any empty slot.
    responder.texts.clear();
    EXPECT_FALSE (screen->xdeletePreset (1));
    EXPECT_FALSE (screen->xsetPresetMuteAction (1, true));
    EXPECT_EQ (xwarnings(), xmessage (86) + "|" + xmessage (86));
}

// Renames: its own name again, another case, and a new name are taken and mark the project
// modified; another preset's name (also one further down) and an empty name are refused, the
// field keeping the refused text and the preset its name. An empty slot's field becomes a preset.
TEST_F (XPresetManagerTest, RenamesAreCheckedAgainstEveryOtherPreset)
{
    ASSERT_TRUE (presets->XaddProjectPresetData (0, "Stage", true));
    ASSERT_TRUE (presets->XaddProjectPresetData (150, "Hall", true));
    xopen();
    auto& field = screen->XgetRow (0).name;

    struct Rename
    {
        const char* typed;
        int warning;        // 0: taken
        const char* kept;   // the preset's name afterwards
    };
    const Rename renames[] = {
        { "Stage", 0, "Stage" },
        { "Hall", 88, "Stage" },
        { "hall", 0, "hall" },
        { "Hall ", 0, "Hall " },
    };
    for (const auto& rename : renames)
    {
        SCOPED_TRACE (rename.typed);
        project.XsetModifiedState (false);
        responder.texts.clear();
        xtype (field, rename.typed);
        EXPECT_EQ (xwarnings(), rename.warning == 0 ? String() : xmessage (rename.warning));
        EXPECT_EQ (presets->XgetProjectPreset (0)->XgetPresetName(), rename.kept);
        EXPECT_EQ (field.getText(), rename.typed);
        EXPECT_EQ (project.XisModified(), rename.warning == 0);
    }

    // Emptied, then the focus moves to another field: refused with 87; the field stays empty.
    responder.texts.clear();
    xtype (field, "", false);
    xfocusSettled (screen->XgetRow (150).name);
    EXPECT_EQ (responder.texts.size() >= 1 ? responder.texts[0] : String(), xmessage (87));
    EXPECT_EQ (presets->XgetProjectPreset (0)->XgetPresetName(), "Hall ");
    EXPECT_EQ (field.getText(), "");

    // A name typed into an empty slot's field (enabled by the program) makes the preset, muted.
    auto& slot = screen->XgetRow (5);
    slot.name.setEnabled (true);
    responder.texts.clear();
    EXPECT_TRUE (screen->xsetPresetName (5, "Lobby"));
    ASSERT_NE (presets->XgetProjectPreset (5), nullptr);
    EXPECT_EQ (presets->XgetProjectPreset (5)->XgetPresetName(), "Lobby");
    EXPECT_TRUE (slot.mute.getToggleState() && slot.remove.isVisible() && slot.copy.isEnabled());
}

// The toggle sets the preset's flag, marks the project modified, and keeps the copy rule.
TEST_F (XPresetManagerTest, TheToggleSetsThePresetsFlag)
{
    ASSERT_TRUE (presets->XaddProjectPresetData (0, "Stage", true));
    xopen();
    auto& toggle = screen->XgetRow (0).mute;
    xclickInRow (0, toggle);
    EXPECT_FALSE (presets->XgetProjectPreset (0)->XgetPresetMuteAction());
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_TRUE (project.XisModified());
    xclickInRow (0, toggle);
    EXPECT_TRUE (presets->XgetProjectPreset (0)->XgetPresetMuteAction());
    EXPECT_TRUE (responder.texts.isEmpty());
}

// "Copy to" opens the new-preset dialog titled "Copy Preset" with the source in its caption.
// Cancelling it, or closing its window by the title bar's close request, gives message 93 and
// never copies into preset 1 (ID 0). Picking number 70 copies quietly; number 71 copies and
// warns that devices with 70 presets keep none of it.
TEST_F (XPresetManagerTest, CopiesGoOnlyToThePresetTheNewPresetDialogMade)
{
    ASSERT_TRUE (presets->XaddProjectPresetData (4, "Source", true));
    xopen();
    auto* newPreset = XConsoleNewPresetDialog::XgetInstance();

    const auto openCopy = [&]
    {
        // A real click of the X server on "Copy to".
        auto& copy = screen->XgetRow (4).copy;
        EXPECT_TRUE (xrealClick (copy));
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return newPreset->isShowing(); }));
        EXPECT_EQ (screen->XgetCopySource(), 4);
        auto* window = newPreset->findParentComponentOfClass<DialogWindow>();
        EXPECT_NE (window, nullptr);
        if (window != nullptr)
            EXPECT_EQ (window->getName(), XLabelText::XgetLabel (308));
        EXPECT_EQ (newPreset->XgetHeading().getText(), XLabelText::XgetLabel (310) + "(5) - Source");
    };
    const auto dialogGone = [&] { return GuiTestSupport::pumpUntil ([&] { return ! newPreset->isShowing(); }); };

    struct Close
    {
        const char* name;
        std::function<void()> close;
    };
    const Close closes[] = {
        { "Cancel", [&] { xpress (newPreset->XgetCancelButton()); } },
        { "title-bar close", [&] { EXPECT_TRUE (xcloseButton (*newPreset)); } },
    };
    for (const auto& close : closes)
    {
        SCOPED_TRACE (close.name);
        responder.texts.clear();
        openCopy();
        close.close();
        ASSERT_TRUE (dialogGone());
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return responder.texts.size() == 1; }));
        EXPECT_EQ (xwarnings(), xmessage (93));
        EXPECT_EQ (presets->XgetProjectPreset (0), nullptr);
        EXPECT_TRUE (device->calls.isEmpty());
        EXPECT_EQ (screen->XgetCopySource(), XConsolePresetManagerScreen::C_noCopySource);
    }

    struct Copy
    {
        int number;
        bool warns;
    };
    for (const auto& copy : { Copy { 70, false }, Copy { 71, true } })
    {
        SCOPED_TRACE (copy.number);
        responder.texts.clear();
        device->calls.clear();
        project.XsetModifiedState (false);
        openCopy();
        newPreset->XgetNumberBox().setSelectedId (copy.number, dontSendNotification);
        xtype (newPreset->XgetNameEditor(), "Copy " + String (copy.number), false);
        xpress (newPreset->XgetOkButton());
        ASSERT_TRUE (dialogGone());
        const int target = copy.number - 1;
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return device->calls.size() == 1; }));
        EXPECT_EQ (device->calls, StringArray ("copy 4 " + String (target)));
        EXPECT_EQ (xwarnings(), copy.warns ? xmessage (262) : String());
        auto& row = screen->XgetRow (target);
        EXPECT_EQ (row.name.getText(), "Copy " + String (copy.number));
        EXPECT_TRUE (row.remove.isVisible() && row.remove.isEnabled() && row.copy.isEnabled());
        EXPECT_TRUE (project.XisModified());
    }

    // A copy the devices refuse: message 93 (the new preset stays, as the dialog made it).
    device->copyAnswer = false;
    responder.texts.clear();
    openCopy();
    newPreset->XgetNumberBox().setSelectedId (9, dontSendNotification);
    xtype (newPreset->XgetNameEditor(), "Refused", false);
    xpress (newPreset->XgetOkButton());
    ASSERT_TRUE (dialogGone());
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return responder.texts.size() == 1; }));
    EXPECT_EQ (xwarnings(), xmessage (93));
}

// "Done" ends the manager with 0.
TEST_F (XPresetManagerTest, DoneEndsTheDialogWithZero)
{
    xopen();
    xpress (dialog->XgetDoneButton());
    EXPECT_EQ (xresult(), 0);
    EXPECT_TRUE (xdialogClosed());
}

//==============================================================================
// "Details" shows the preset's stored values in a table titled "Preset Details": a device's
// and a module's name only in the first of their rows (a module of the same name shows again
// under the next device), "N/A" for the input channel 255 and the channel or band -1, else the
// number + 1. Ok ends it with 1.
TEST_F (XPresetManagerTest, DetailsListTheValuesOfThePreset)
{
    ASSERT_TRUE (presets->XaddProjectPresetData (6, "Show", true));
    device->xlist ({ "Rack A", "Mixer", 0, 2, "Gain", "0.0dB" });
    device->xlist ({ "Rack A", "Mixer", 0, 3, "Gain", "-3.0dB" });
    device->xlist ({ "Rack A", "Delay", 255, -1, "Time", "12ms" });
    device->xlist ({ "Rack B", "Delay", 7, -1, "Time", "2ms" });
    xopen();

    xclickInRow (6, screen->XgetRow (6).details);
    auto* details = XConsolePresetDetailDialog::XgetInstance();
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return details->isShowing(); }));
    auto* window = details->findParentComponentOfClass<DialogWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), XLabelText::XgetLabel (553));
    EXPECT_EQ (device->calls, StringArray ("list 6"));

    auto* table = XConsolePresetDetailDialog::XgetScreen();
    ASSERT_EQ (table->getNumRows(), 4);
    StringArray rows;
    for (int row = 0; row < 4; ++row)
    {
        StringArray cells;
        for (int column = 1; column <= 6; ++column)
            cells.add (table->XgetCellText (row, column));
        rows.add (cells.joinIntoString (","));
    }
    const String na = XLabelText::XgetLabel (551);
    const StringArray expected { String ("Rack A,Mixer,1,3,Gain,0.0dB"), String (",,1,4,Gain,-3.0dB"),
                                 ",Delay," + na + "," + na + ",Time,12ms", "Rack B,Delay,8," + na + ",Time,2ms" };
    EXPECT_EQ (rows, expected);
    EXPECT_EQ (table->XgetTable().getHeader().getColumnWidth (1), 180);
    EXPECT_EQ (table->XgetTable().getHeader().getColumnName (6), XLabelText::XgetLabel (563));

    // Pixels: an odd row's background, the table's grey outline, the dialog's background.
    const auto shot = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("preset-details"));
    ASSERT_TRUE (shot.isValid());
    auto& list = table->XgetTable();
    const auto rowArea = list.getRowPosition (1, true);
    const auto oddRow = list.localPointToGlobal (Point<int> (rowArea.getX() + 170, rowArea.getCentreY()));
    EXPECT_EQ (GuiTestSupport::pixelAt (shot, oddRow.x, oddRow.y), 0xffeeeeeeu);
    const auto outline = list.localPointToGlobal (Point<int> (0, list.getHeight() / 2));
    EXPECT_EQ (GuiTestSupport::pixelAt (shot, outline.x, outline.y), Colours::grey.getARGB());

    // Invalid cells draw nothing but a log line.
    {
        XLogCapture log;
        Image image (Image::ARGB, 50, 20, true);
        Graphics g (image);
        table->paintCell (g, 9, 1, 50, 20, false);
        table->paintCell (g, 0, 7, 50, 20, false);
        EXPECT_EQ (log.XcountErrorLines ("XConsolePresetDetailScreen::paintCell: Invalid row number"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XConsolePresetDetailScreen::paintCell: Invalid Column ID"), 1);
    }

    xpress (details->XgetOkButton());
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! details->isShowing(); }));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! recorder.calls.empty(); }));
    EXPECT_EQ (recorder.calls.front(), std::make_pair (XConsolePresetManagerScreen::C_detailDialogID, XConsolePresetDetailDialog::C_okResult));
    EXPECT_EQ (table->getNumRows(), 0);
    EXPECT_TRUE (responder.texts.isEmpty());
}

// Without a project the detail table is empty, with its header.
TEST_F (XPresetManagerTest, DetailsWithoutAProjectAreEmpty)
{
    auto* details = XConsolePresetDetailDialog::XgetInstance();
    details->XsetupDialog (nullptr, 0);
    EXPECT_EQ (XConsolePresetDetailDialog::XgetScreen()->getNumRows(), 0);
    EXPECT_EQ (details->getWidth(), 760);
    EXPECT_EQ (details->getHeight(), 580);
    EXPECT_EQ (XConsolePresetDetailDialog::XgetScreen()->XgetTable().getHeader().getNumColumns (true), 6);
}
