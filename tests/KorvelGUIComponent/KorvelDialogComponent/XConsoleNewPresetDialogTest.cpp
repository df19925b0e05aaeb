/*
 * Drives the new preset dialog against preset lists and checks the numbers it offers, the names it
 * refuses, what it adds and the result it ends with. xopen gives the dialog a list and a slot
 * count before showing it; a test then types or presses and compares the result, the warnings held
 * by responder and the content of the list. The number shown is one above the preset ID, and the
 * result is the ID. So 0 is a success, and -1 means that nothing was added.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNewPresetDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FakeProjectContainer.h"
#include "XConsoleDialogTestSupport.h"
#include <functional>
#include <memory>

using namespace XConsoleDialogTest;

namespace XConsoleNewPresetDialogTest
{
    constexpr KorvelObjectID C_presetListObjectID = 78100;

    class XNewPresetTest : public XConsoleDialogFixture
    {
    protected:
        void SetUp() override
        {
            XConsoleDialogFixture::SetUp();
            // A skip in the base SetUp only leaves that function, so it has to be asked for here.
            // The dialog then stays null, which TearDown allows for.
            if (IsSkipped())
                return;
            dialog = XConsoleNewPresetDialog::XgetInstance();
            presets.reset (dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (C_presetListObjectID, nullptr, nullptr)));
            ASSERT_NE (presets, nullptr);
        }

        void TearDown() override
        {
            XConsoleDialogFixture::TearDown();
            if (dialog != nullptr)
                dialog->XdeactivateDialog();
            // The presets member outlives this body, so the dialog is deleted before that list.
            XConsoleNewPresetDialog::XclearInstance();
        }

        void xopen (XProjectPresetContainer* list, unsigned int slots)
        {
            // Old results and warnings are dropped, so a test that opens the dialog several times
            // judges each opening by itself.
            recorder.calls.clear();
            responder.texts.clear();
            dialog->XsetupDialog (list, slots, XLabelText::XgetLabel (309));
            xshow (*dialog, XLabelText::XgetLabel (307));
        }

        // Gives "text=id" per item in box order, and an empty string for an empty box.
        String xoffered()
        {
            StringArray items;
            auto& box = dialog->XgetNumberBox();
            for (int i = 0; i < box.getNumItems(); ++i)
                items.add (box.getItemText (i) + "=" + String (box.getItemId (i)));
            return items.joinIntoString (" ");
        }

        // "ID name" per preset, " (mute)" where the devices mute during the recall.
        String xpresetsOf (XProjectPresetContainer& list)
        {
            // The order is that of the list, not of the IDs: a preset added last stands last even
            // with a lower ID. The mute flag reads in reverse: false is what earns the mark.
            StringArray texts;
            for (auto* child : list.XgetAllChildrenArray())
                if (auto* preset = dynamic_cast<XProjectPreset*> (child))
                    texts.add (String (preset->XgetPresetID()) + " " + preset->XgetPresetName()
                               + (preset->XgetPresetMuteAction() ? "" : " (mute)"));
            return texts.joinIntoString (" | ");
        }

        XConsoleNewPresetDialog* dialog = nullptr;
        std::unique_ptr<XProjectPresetContainer> presets;
    };
}

using namespace XConsoleNewPresetDialogTest;

TEST_F (XNewPresetTest, TheFreeNumbersAreOfferedAndOkAddsThePreset)
{
    ASSERT_TRUE (presets->XaddProjectPresetData (0, "Morning", true));
    ASSERT_TRUE (presets->XaddProjectPresetData (2, "Evening", true));
    xopen (presets.get(), 5);

    // IDs 0 and 2 take the numbers 1 and 3 of the five, leaving 2, 4 and 5. The lowest is
    // preselected and gives the default name, and OK then stores it as ID 1.
    EXPECT_EQ (xoffered(), "2=2 4=4 5=5");
    EXPECT_EQ (dialog->XgetNumberBox().getSelectedId(), 2);
    EXPECT_EQ (dialog->XgetNameEditor().getText(), "Preset 2");
    EXPECT_EQ (dialog->XgetHeading().getText(), "Create a New Preset for the Project");
    EXPECT_FALSE (dialog->XgetMuteToggle().getToggleState());

    // One point lies on the left edge and one on the bottom row, both on the grey frame.
    const auto pixels = xscreenshotPixels (*dialog, "new-preset-free-numbers", { { 0, 100 }, { 240, dialog->getHeight() - 1 } });
    EXPECT_EQ (pixels[0], Colours::grey.getARGB());
    EXPECT_EQ (pixels[1], Colours::grey.getARGB());

    xpress (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 1);
    EXPECT_EQ (xpresetsOf (*presets), "0 Morning | 2 Evening | 1 Preset 2");
    EXPECT_TRUE (responder.texts.isEmpty());
}

TEST_F (XNewPresetTest, TheMuteToggleAsksTheDevicesToMuteAndReturnActsAsOk)
{
    xopen (presets.get(), 70);
    xpress (dialog->XgetMuteToggle());
    // The box changes without notifying its listeners, so the result 69 shows that OK takes the
    // number from the box itself.
    dialog->XgetNumberBox().setSelectedId (70, dontSendNotification);
    // Without a last argument of false, xtype ends with Return, and that submits the dialog here.
    xtype (dialog->XgetNameEditor(), "Show");
    EXPECT_EQ (xresult(), 69);
    EXPECT_EQ (xpresetsOf (*presets), "69 Show (mute)");
}

TEST_F (XNewPresetTest, RefusedEntriesKeepTheDialogOpen)
{
    ASSERT_TRUE (presets->XaddProjectPresetData (0, "Stage", true));
    ASSERT_TRUE (presets->XaddProjectPresetData (1, "Hall", true));

    // Every number used: nothing offered, and OK is refused.
    xopen (presets.get(), 2);
    EXPECT_EQ (xoffered(), "");
    // A combo box with nothing selected has the ID 0, hence this default name.
    EXPECT_EQ (dialog->XgetNameEditor().getText(), "Preset 0");
    xpress (dialog->XgetOkButton());
    EXPECT_EQ (responder.texts.joinIntoString ("|"), XLiteral::XgetString (86));
    // No recorded call means the dialog has not ended; it is still open after the warning.
    EXPECT_TRUE (recorder.calls.empty());
    EXPECT_TRUE (dialog->isShowing());
    xpress (dialog->XgetCancelButton());
    EXPECT_EQ (xresult(), -1);
    ASSERT_TRUE (xdialogClosed());

    struct Entry
    {
        const char* typed;
        // The number of the expected literal, as text.
        const char* warning;   // null: accepted
        const char* left;      // the editor's text after a refusal
    };
    // The rows run in one open dialog, which each refusal leaves usable. The accepted row has to
    // be last, as it ends the dialog and the loop. Its trailing space is kept and makes the name
    // differ from "Hall".
    const Entry entries[] = {
        { "", "87", "" },
        { "Stage", "88", "" },
        { "Hall", "88", "" },
        { "Hall ", nullptr, nullptr },
    };
    xopen (presets.get(), 5);
    for (const auto& entry : entries)
    {
        SCOPED_TRACE (entry.typed);
        responder.texts.clear();
        xtype (dialog->XgetNameEditor(), entry.typed, false);
        xpress (dialog->XgetOkButton());
        if (entry.warning == nullptr)
            break;
        EXPECT_EQ (responder.texts.joinIntoString ("|"), XLiteral::XgetString (String (entry.warning).getIntValue()));
        EXPECT_EQ (dialog->XgetNameEditor().getText(), entry.left);
        EXPECT_TRUE (recorder.calls.empty());
    }
    // IDs 0 and 1 are taken, so the preselected number is 3, which is ID 2.
    EXPECT_EQ (xresult(), 2);
    EXPECT_EQ (xpresetsOf (*presets), "0 Stage | 1 Hall | 2 Hall ");
}

TEST_F (XNewPresetTest, ANameDifferingInCaseIsAnotherName)
{
    ASSERT_TRUE (presets->XaddProjectPresetData (0, "Stage", true));
    xopen (presets.get(), 5);
    xtype (dialog->XgetNameEditor(), "stage", false);
    xpress (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), 1);
    EXPECT_TRUE (responder.texts.isEmpty());
    EXPECT_EQ (xpresetsOf (*presets), "0 Stage | 1 stage");
}

TEST_F (XNewPresetTest, ClosingAddsNothingAndNeverReadsAsAPreset)
{
    struct Close
    {
        const char* name;
        // Returns whether the close could be carried out; the Cancel entry answers true itself
        // after its press.
        std::function<bool (XConsoleNewPresetDialog&)> close;
    };
    const Close closes[] = {
        { "close button", [] (XConsoleNewPresetDialog& d) { return xcloseButton (d); } },
        { "real Escape", [] (XConsoleNewPresetDialog& d) { return xrealEscape (d.XgetOkButton()); } },
        { "Cancel", [] (XConsoleNewPresetDialog& d) { xpress (d.XgetCancelButton()); return true; } },
    };
    for (const auto& close : closes)
    {
        SCOPED_TRACE (close.name);
        xopen (presets.get(), 5);
        // A name that OK would accept is typed first, so the list stays empty because of the way
        // of closing and not because of a refusal.
        xtype (dialog->XgetNameEditor(), "Unused", false);
        ASSERT_TRUE (close.close (*dialog));
        // 0 would be preset 1.
        EXPECT_EQ (xresult(), -1);
        EXPECT_TRUE (xdialogClosed());
        EXPECT_EQ (xpresetsOf (*presets), "");
    }
}

TEST_F (XNewPresetTest, WithoutAListOrWhenTheListRefusesTheDialogEndsWithMinusOne)
{
    // Never set up: no list.
    xopen (nullptr, 5);
    // A full list keeps the dialog open on OK; a missing one offers nothing either, but OK ends
    // the dialog.
    EXPECT_EQ (xoffered(), "");
    xpress (dialog->XgetOkButton());
    EXPECT_EQ (xresult(), -1);
    ASSERT_TRUE (xdialogClosed());

    // A list whose name table shows a number free that the list itself has taken.
    korveltest::FakeProjectPresetContainer stale;
    // The qualified call goes straight to the base class and passes by the fake's own version, so
    // ID 0 is taken while number 1 is still offered.
    ASSERT_TRUE (stale.XProjectPresetContainer::XaddProjectPresetData (0, "Hidden", true));
    xopen (&stale, 5);
    EXPECT_EQ (dialog->XgetNumberBox().getSelectedId(), 1);
    xpress (dialog->XgetOkButton());
    // Unlike a refused name, a refusal by the list itself warns and then ends the dialog.
    EXPECT_EQ (responder.texts.joinIntoString ("|"), XLiteral::XgetString (89));
    EXPECT_EQ (xresult(), -1);
}
