#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "support/GuiTestSupport.h"
#include "XWidgetTestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    // A screen that records every edit handed to it and answers as the test says.
    class XRecordingTableScreen : public XBaseTableScreen
    {
    public:
        bool XupdateStringValue (int row, int column, String& text) override
        {
            texts.add (String (row) + ":" + String (column) + ":" + text);
            if (accept && rewrite.isNotEmpty())
                text = rewrite;
            if (during != nullptr)
                during();
            return accept;
        }

        bool XupdateComboBoxValue (int row, int column, int itemID) override
        {
            choices.push_back ({ row, column, itemID });
            if (during != nullptr)
                during();
            return accept;
        }

        bool XperformAction (int row, int column, KorvelTableAction action) override
        {
            actions.push_back ({ row, column, action });
            return true;
        }

        struct Call
        {
            int row, column, value;
            bool operator== (const Call& other) const    { return row == other.row && column == other.column && value == other.value; }
        };

        bool accept = true;
        String rewrite;
        // Runs while the screen takes an edit: what a screen that rebuilds its rows does.
        std::function<void()> during;
        StringArray texts;
        std::vector<Call> choices, actions;
    };

    const String C_options[] = { "Off", "Low", "High", "(none)" };
    const int C_optionIDs[] = { 1, 2, 3, XComboBoxTableComponent::C_noValueItemID };

    class XComboCellTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            cell = std::make_unique<XComboBoxTableComponent> (4, 2, &screen);
            cell->XsetOptions (C_options, C_optionIDs, 4);
            cell->XsetValue (1);
            GuiTestSupport::pumpMessages();
        }

        // The user picks an item: the combo box tells its listeners, then the deferred
        // messages run.
        void xchoose (int id)
        {
            cell->XgetComboBox().setSelectedId (id, sendNotificationSync);
            GuiTestSupport::pumpMessages (50);
        }

        XRecordingTableScreen screen;
        std::unique_ptr<XComboBoxTableComponent> cell;
    };
}

TEST_F (XComboCellTest, AnAcceptedChoiceBecomesTheValue)
{
    xchoose (3);
    EXPECT_EQ (screen.choices, (std::vector<XRecordingTableScreen::Call> { { 4, 2, 3 } }));
    EXPECT_EQ (cell->XgetValueID(), 3);
}

TEST_F (XComboCellTest, ARefusedChoiceSnapsBackWithoutASecondCall)
{
    screen.accept = false;
    xchoose (2);
    xchoose (3);
    EXPECT_EQ (screen.choices, (std::vector<XRecordingTableScreen::Call> { { 4, 2, 2 }, { 4, 2, 3 } }));
    EXPECT_EQ (cell->XgetValueID(), 1);
    EXPECT_EQ (cell->XgetComboBox().getSelectedId(), 1);
}

TEST_F (XComboCellTest, TheNoValueItemAndTheAcceptedItemNeverReachTheScreen)
{
    xchoose (XComboBoxTableComponent::C_noValueItemID);
    EXPECT_EQ (cell->XgetComboBox().getSelectedId(), 1);
    xchoose (1);
    EXPECT_TRUE (screen.choices.empty());
    EXPECT_EQ (cell->XgetValueID(), 1);
}

// While it takes a choice the screen may set the cell (a normalised date, the entry that moved
// into the row) or rebuild it away: what it set stands whether it accepted or refused, and a cell
// deleted meanwhile is never touched again (the sanitizer build checks that).
TEST_F (XComboCellTest, WhatTheScreenSetsWhileTakingAChoiceStands)
{
    const struct { const char* what; bool accept; int screenSets; } cases[] {
        { "accepted, the screen shows another item", true, 2 },
        { "refused, the screen shows another item", false, 2 },
        { "accepted, the screen shows the no-value item", true, XComboBoxTableComponent::C_noValueItemID },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        cell->XsetValue (1);
        GuiTestSupport::pumpMessages (50);
        screen.choices.clear();
        screen.accept = c.accept;
        screen.during = [this, &c] { cell->XsetValue (c.screenSets); };
        xchoose (3);
        EXPECT_EQ (screen.choices, (std::vector<XRecordingTableScreen::Call> { { 4, 2, 3 } }));
        EXPECT_EQ (cell->XgetValueID(), c.screenSets);
        EXPECT_EQ (cell->XgetComboBox().getSelectedId(), c.screenSets);
    }

    screen.accept = true;
    screen.during = [this] { cell.reset(); };
    xchoose (2);
    EXPECT_EQ (cell, nullptr);
    EXPECT_EQ (screen.choices.size(), 2u);
}

TEST (XComboBoxTableComponent, WithoutAScreenEveryChoiceIsTaken)
{
    XComboBoxTableComponent cell (0, 0, nullptr);
    cell.XsetOptions (C_options, C_optionIDs, 3);
    cell.XgetComboBox().setSelectedId (2, sendNotificationSync);
    EXPECT_EQ (cell.XgetValueID(), 2);
    EXPECT_EQ (cell.XgetComboBox().getNumItems(), 3);
}

TEST (XBaseTableScreen, ABareScreenRefusesEveryEditAndHasNoRows)
{
    XBaseTableScreen screen;
    String text ("abc");
    EXPECT_FALSE (screen.XupdateStringValue (0, 0, text));
    EXPECT_FALSE (screen.XupdateComboBoxValue (0, 0, 1));
    EXPECT_FALSE (screen.XperformAction (0, 0, 0));
    EXPECT_EQ (screen.getNumRows(), 0);

    XComboBoxTableComponent combo (0, 1, &screen);
    combo.XsetOptions (C_options, C_optionIDs, 3);
    combo.XsetValue (1);
    combo.XgetComboBox().setSelectedId (3, sendNotificationSync);
    GuiTestSupport::pumpMessages (50);
    EXPECT_EQ (combo.XgetValueID(), 1);
}

TEST (XButtonTableComponent, AClickHandsItsActionToTheScreen)
{
    XRecordingTableScreen screen;
    XButtonTableComponent cell (7, 3, &screen, "Delete", 0);
    cell.setSize (80, 24);
    EXPECT_EQ (cell.XgetUIComponent()->getBounds(), Rectangle<int> (2, 2, 76, 20));
    static_cast<Button*> (cell.XgetUIComponent())->triggerClick();
    GuiTestSupport::pumpMessages (50);
    EXPECT_EQ (screen.actions, (std::vector<XRecordingTableScreen::Call> { { 7, 3, 0 } }));

    XButtonTableComponent orphan (0, 0, nullptr, "Delete", 0);
    static_cast<Button*> (orphan.XgetUIComponent())->triggerClick();
    GuiTestSupport::pumpMessages (50);
    EXPECT_EQ (screen.actions.size(), 1u);
}

TEST (XBaseTableComponent, ACellDrawsItsGridLinesAroundItsInsetWidget)
{
    XTextEditorTableComponent cell (0, 0, nullptr);
    cell.setSize (60, 20);
    EXPECT_EQ (cell.XgetUIComponent()->getBounds(), Rectangle<int> (2, 2, 56, 16));
    // The one-pixel lines lie on the edges, so half of each falls into the cell: grey, half covered.
    const auto image = GuiTestSupport::snapshot (cell);
    for (auto point : { Point<int> (30, 19), Point<int> (59, 10) })
    {
        const auto pixel = image.getPixelAt (point.x, point.y);
        EXPECT_GT (pixel.getAlpha(), 0) << point.toString();
        EXPECT_NEAR (pixel.getRed(), 0x80, 2) << point.toString();
        EXPECT_EQ (pixel.getRed(), pixel.getBlue()) << point.toString();
    }
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 30, 10), 0u);
}

//==============================================================================
namespace
{
    // A text cell in a window on the display, with a second field to move the focus to.
    class XTextCellTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            window = std::make_unique<XWidgetTest::XTestWindow> (Rectangle<int> (50, 50, 300, 100));
            cell = std::make_unique<XTextEditorTableComponent> (2, 5, &screen);
            cell->setBounds (10, 10, 150, 24);
            other.setBounds (10, 60, 150, 24);
            window->addAndMakeVisible (*cell);
            window->addAndMakeVisible (other);
            String start ("Lobby");
            cell->XsetEditorText (start);
            GuiTestSupport::pumpMessages();
        }

        void TearDown() override
        {
            cell.reset();
            window.reset();
        }

        // Clicks into the cell, replaces its text by typing and ends with the key.
        void xtype (const String& text)
        {
            GuiTestSupport::click (cell->XgetEditor(), { 5, 10 });
            cell->XgetEditor().selectAll();
            GuiTestSupport::typeText (*window, text);
        }

        // The editor tells its listeners of Return and Escape through the message loop.
        void xpress (int keyCode)
        {
            GuiTestSupport::pressKey (*window, KeyPress (keyCode));
            GuiTestSupport::pumpMessages();
        }

        XRecordingTableScreen screen;
        TextEditor other;
        std::unique_ptr<XTextEditorTableComponent> cell;
        std::unique_ptr<XWidgetTest::XTestWindow> window;
    };
}

TEST_F (XTextCellTest, ReturnHandsTheTextToTheScreenWhichMayChangeWhatIsStored)
{
    screen.rewrite = "Lobby East";
    xtype ("East");
    xpress (KeyPress::returnKey);
    EXPECT_EQ (screen.texts, StringArray ("2:5:East"));
    EXPECT_EQ (cell->XgetValue(), "Lobby East");
    EXPECT_EQ (cell->XgetEditor().getText(), "East");
}

TEST_F (XTextCellTest, ARefusedTextIsUndoneAfterReturnAndAfterFocusLoss)
{
    screen.accept = false;
    xtype ("Hall");
    xpress (KeyPress::returnKey);
    EXPECT_EQ (cell->XgetEditor().getText(), "Lobby");

    xtype ("Foyer");
    GuiTestSupport::click (other);
    GuiTestSupport::pumpMessages();
    EXPECT_EQ (cell->XgetEditor().getText(), "Lobby");
    EXPECT_EQ (cell->XgetValue(), "Lobby");
    EXPECT_EQ (screen.texts, StringArray ({ "2:5:Hall", "2:5:Foyer" }));
}

TEST_F (XTextCellTest, EscapeRestoresTheLastAcceptedTextNotTheFirst)
{
    xtype ("Hall");
    xpress (KeyPress::returnKey);
    ASSERT_EQ (cell->XgetValue(), "Hall");

    xtype ("Foyer");
    xpress (KeyPress::escapeKey);
    EXPECT_EQ (cell->XgetEditor().getText(), "Hall");
    EXPECT_EQ (screen.texts, StringArray ("2:5:Hall"));
}

// A screen that re-sorts on a rename sets the cell to the entry now in its row: that text is
// shown and stored whether the screen refused or accepted the typed one, and Escape brings it back.
TEST_F (XTextCellTest, WhatTheScreenSetsWhileTakingATextStands)
{
    const struct { bool accept; const char* moved; } cases[] { { false, "Atrium" }, { true, "Cellar" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.moved);
        screen.accept = c.accept;
        screen.during = [this, &c] { String moved (c.moved); cell->XsetEditorText (moved); };
        xtype ("Zone");
        xpress (KeyPress::returnKey);
        EXPECT_EQ (cell->XgetValue(), c.moved);
        EXPECT_EQ (cell->XgetEditor().getText(), c.moved);
    }

    screen.during = nullptr;
    xtype ("Other");
    xpress (KeyPress::escapeKey);
    EXPECT_EQ (cell->XgetEditor().getText(), "Cellar");
    EXPECT_EQ (screen.texts, StringArray ({ "2:5:Zone", "2:5:Zone" }));
}

// A cell that the screen deletes while taking its text (its row went with a refresh) is not
// touched afterwards; the sanitizer build checks that.
TEST_F (XTextCellTest, ACellDeletedWhileTheScreenTakesItsTextIsLeftAlone)
{
    screen.during = [this] { cell.reset(); };
    xtype ("Gone");
    xpress (KeyPress::returnKey);
    EXPECT_EQ (cell, nullptr);
    EXPECT_EQ (screen.texts, StringArray ("2:5:Gone"));
}

TEST (XTextEditorTableComponent, WithoutAScreenEveryTextIsTaken)
{
    XTextEditorTableComponent cell (0, 0, nullptr);
    EXPECT_EQ (cell.XgetEditor().findColour (TextEditor::backgroundColourId), Colours::transparentBlack);
    cell.XgetEditor().setText ("free text");
    cell.textEditorReturnKeyPressed (cell.XgetEditor());
    EXPECT_EQ (cell.XgetValue(), "free text");
}
