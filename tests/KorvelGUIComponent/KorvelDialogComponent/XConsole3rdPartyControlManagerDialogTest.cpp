#include "XConsoleExportDialogTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSP3rdPartyControlList.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlManagerDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FileWriting.h"
#include "support/HiddenResource.h"

/*  The 3rd-party control manager over a real project: a Taldor processor "Rack 7" with its
    default schematic, whose "Input" module names its gain on channels 0, 1 and 255. The table
    and its hidden columns, renames and deletes through the table's cells, and the export through
    a real click with the workbook read back. */
namespace
{
    using namespace exportdialogtest;

    constexpr uint16 C_managerInputModuleID = 10;
    constexpr uint8 C_managerGain = 0;

    class XConsole3rdPartyManagerTest : public XExportDialogFixture
    {
    protected:
        void SetUp() override
        {
            XExportDialogFixture::SetUp();
            if (IsSkipped())
                return;
            project->XsetName ("Hall");
            useRealSchematics();
            device = &addProcessor (*project);
            device->XsetName ("Rack 7");
            for (auto [channel, name] : { std::pair<uint8, const char*> { 0, "Gain_1" }, { 1, "Gain_2" }, { 255, "Gain_All" } })
            {
                String text (name);
                ASSERT_TRUE (project->XpropagateParentSet3rdPartyControlConfigRequest (
                    XDSP3rdPartyControlList::XmakeKey (0, channel, 0, C_managerGain), device->XgetComponentID(), C_managerInputModuleID, text))
                    << name;
            }
        }

        void TearDown() override
        {
            XExportDialogFixture::TearDown();
            XConsole3rdPartyControlManagerDialog::XclearInstance();
        }

        XConsole3rdPartyControlManagerDialog& xopen()
        {
            auto* dialog = XConsole3rdPartyControlManagerDialog::XgetInstance();
            dialog->XsetDialogID (C_dialogID);
            dialog->XsetupDialog (project.get());
            xshow (*dialog, "3rd Party Control Manager");
            return *dialog;
        }

        static XConsole3rdPartyControlManagerScreen& xscreen()
        {
            return XConsole3rdPartyControlManagerDialog::XgetInstance()->XgetScreen();
        }

        StringArray xnames()
        {
            StringArray names;
            Array<XDSP3rdPartyConfigData*> list;
            project->XfillProject3rdPartyControlConfigList (list);
            for (auto* entry : list)
                names.add (entry->Xget3rdPartyName());
            return names;
        }

        // Types the name into the row's name cell with the real keyboard, its text selected
        // first, and ends it with Return.
        void xrename (int row, const String& text)
        {
            auto* cell = dynamic_cast<XTextEditorTableComponent*> (xscreen().XgetTable().getCellComponent (7, row));
            ASSERT_NE (cell, nullptr);
            auto& editor = cell->XgetEditor();
            ASSERT_TRUE (xrealClick (editor.localPointToGlobal (editor.getLocalBounds().getCentre())));
            ASSERT_TRUE (GuiTestSupport::takeFocus (editor));
            ASSERT_TRUE (GuiTestSupport::pumpPosted());
            editor.selectAll();
            ASSERT_TRUE (text.isEmpty() ? GuiTestSupport::runXdotool ({ "key", "BackSpace" })
                                        : GuiTestSupport::runXdotool ({ "type", "--delay", "5", text }));
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return editor.getText() == text; })) << editor.getText();
            ASSERT_TRUE (GuiTestSupport::runXdotool ({ "key", "Return" }));
            ASSERT_TRUE (GuiTestSupport::pumpPosted());
            GuiTestSupport::pumpMessages (40);
        }

        XButtonTableComponent* xdeleteCell (int row)
        {
            return dynamic_cast<XButtonTableComponent*> (xscreen().XgetTable().getCellComponent (8, row));
        }

        XTaldorDSPDevice* device = nullptr;
    };
}

// The table: the device name on its first row only, "N/A" for channel 255 and for a module
// without bands, the hidden columns; odd rows grey and the Delete buttons pink on screen.
TEST_F (XConsole3rdPartyManagerTest, TableShowsTheEntries)
{
    auto& dialog = xopen();
    auto& screen = dialog.XgetScreen();
    ASSERT_EQ (screen.getNumRows(), 3);
    EXPECT_EQ (dialog.getWidth(), 940);
    EXPECT_EQ (screen.getWidth(), 920);
    EXPECT_TRUE (screen.XgetExportButton().isEnabled());
    const auto& listing = screen.XgetEntries()[2]->XgetListing();
    ASSERT_EQ (listing.channel, 255);
    ASSERT_EQ (listing.aux, -1);

    struct Cell { int row, column; String text; };
    const String notApplicable = XLabelText::XgetLabel (551);
    const Cell cells[] = {
        { 0, 1, "Rack 7" }, { 1, 1, "" }, { 2, 1, "" }, { 2, 2, String (listing.runningNumber) },
        { 0, 3, *listing.moduleName }, { 1, 3, "" }, { 0, 4, "1" }, { 1, 4, "2" }, { 2, 4, notApplicable },
        { 0, 5, notApplicable }, { 2, 6, *listing.parameterName }, { 0, 7, "" }, { 0, 8, "" },
        { 0, 10, XLabelText::XgetLabel (listing.moduleTypeIsOne ? 504 : 503) },
        { 0, 15, XLabelText::XgetLabel (listing.toggle ? 81 : 82) },
    };
    for (const auto& c : cells)
        EXPECT_EQ (screen.XgetCellText (c.row, c.column), c.text) << c.row << "," << c.column;

    auto& table = screen.XgetTable();
    for (int id = 1; id <= 16; ++id)
        EXPECT_EQ (table.getHeader().isColumnVisible (id), id < 10) << id;

    auto* name = dynamic_cast<XTextEditorTableComponent*> (table.getCellComponent (7, 1));
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (name->XgetValue(), "Gain_2");
    auto* remove = xdeleteCell (1);
    ASSERT_NE (remove, nullptr);
    EXPECT_EQ (remove->XgetRow(), 1);

    auto* button = remove->XgetUIComponent();
    const auto pixels = xscreenPixels ("third-party-manager-table",
                                       { xcellPoint (table, 1, 1, { 20, 10 }), xcellPoint (table, 1, 2, { 20, 10 }),
                                         button->localPointToGlobal (Point<int> (4, button->getHeight() / 2)) });
    EXPECT_EQ (pixels[0], C_oddRow);
    EXPECT_NE (pixels[1], C_oddRow);
    // The program's look draws a button's colour glossy, shaded from top to bottom: pink within
    // a few dozen steps on each channel, red above the others.
    const Colour shown (pixels[2]);
    EXPECT_LE (std::abs (shown.getRed() - Colours::pink.getRed()), 32) << String::toHexString ((int) pixels[2]);
    EXPECT_LE (std::abs (shown.getGreen() - Colours::pink.getGreen()), 32) << String::toHexString ((int) pixels[2]);
    EXPECT_LE (std::abs (shown.getBlue() - Colours::pink.getBlue()), 32) << String::toHexString ((int) pixels[2]);
    EXPECT_GT (shown.getRed(), shown.getGreen() + 20) << String::toHexString ((int) pixels[2]);
    EXPECT_EQ (shown.getAlpha(), 255);
}

// Columns 10 to 16 come back from the header's column menu, one real right click and item
// click each.
TEST_F (XConsole3rdPartyManagerTest, HiddenColumnsComeBackFromTheHeaderMenu)
{
    auto& dialog = xopen();
    auto& table = dialog.XgetScreen().XgetTable();
    auto& header = table.getHeader();
    for (int id = 10; id <= 16; ++id)
    {
        auto* window = Component::getCurrentlyModalComponent();
        const auto at = header.localPointToGlobal (header.getColumnPosition (0).getCentre());
        ASSERT_TRUE (GuiTestSupport::runXdotool ({ "mousemove", String (at.x + 3), String (at.y + 3) }));
        ASSERT_TRUE (GuiTestSupport::runXdotool ({ "mousemove", "--sync", String (at.x), String (at.y), "click", "3" }));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([window] { return Component::getCurrentlyModalComponent() != window; })) << id;
        auto* menu = Component::getCurrentlyModalComponent();
        ASSERT_NE (menu, nullptr);
        // A menu takes no click in its first moments (a button released at once would pick an
        // item), so the user's click comes a little after it opened.
        GuiTestSupport::pumpMessages (400);

        // The menu lists the two auto-size entries of a table and then every column: the item
        // that carries the column's title.
        Component* item = nullptr;
        int items = 0;
        StringArray titles;
        for (auto* child : menu->getChildren())
            if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getRole() == AccessibilityRole::menuItem)
            {
                ++items;
                titles.add (handler->getTitle());
                if (handler->getTitle() == header.getColumnName (id))
                    item = child;
            }
        EXPECT_EQ (items, 18) << id;
        EXPECT_EQ (titles.indexOf (header.getColumnName (1)), 2) << titles.joinIntoString (", ");
        ASSERT_NE (item, nullptr) << id;
        if (id == 10)
            GuiTestSupport::screenshot ("third-party-manager-column-menu");
        ASSERT_TRUE (xrealClick (item->getScreenBounds().getCentre()));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return header.isColumnVisible (id); })) << id;
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([window] { return Component::getCurrentlyModalComponent() == window; }));
    }
    for (int id = 1; id <= 16; ++id)
        EXPECT_TRUE (header.isColumnVisible (id)) << id;
    EXPECT_EQ (header.getColumnName (16), "Support Increment");
}

// Renames in the name cell: the same name is taken without a word, a space, a 33-character name
// and a name the processor uses already are refused with their warnings and the cell shows the
// old name again; a 32-character name is taken by the project.
TEST_F (XConsole3rdPartyManagerTest, RenamesGoThroughTheChecks)
{
    xopen();
    struct Case { String text; String message; StringArray names; };
    const String thirtyTwo = String::repeatedString ("B", 32);
    const Case cases[] = {
        { "Gain_1", {}, { "Gain_1", "Gain_2", "Gain_All" } },
        { "Gain 9", XLiteral::XgetString (154) + " ", { "Gain_1", "Gain_2", "Gain_All" } },
        { String::repeatedString ("A", 33), XLiteral::XgetString (280), { "Gain_1", "Gain_2", "Gain_All" } },
        { "Gain_2", XLiteral::XgetString (155), { "Gain_1", "Gain_2", "Gain_All" } },
        { "", XLiteral::XgetString (90), { "Gain_1", "Gain_2", "Gain_All" } },
        { thirtyTwo, {}, { thirtyTwo, "Gain_2", "Gain_All" } },
    };
    for (const auto& c : cases)
    {
        responder.texts.clear();
        xrename (0, c.text);
        EXPECT_EQ (responder.texts, c.message.isEmpty() ? StringArray() : StringArray (c.message)) << c.text;
        EXPECT_EQ (xnames(), c.names) << c.text;
        auto* cell = dynamic_cast<XTextEditorTableComponent*> (xscreen().XgetTable().getCellComponent (7, 0));
        ASSERT_NE (cell, nullptr);
        EXPECT_EQ (cell->XgetEditor().getText(), c.names[0]) << c.text;
    }
}

// Delete asks Yes/No with the entry's name: "No" keeps it, "Yes" removes it; the list follows and
// the export stays enabled even with no entry left, writing a sheet without rows.
TEST_F (XConsole3rdPartyManagerTest, DeleteAsksAndRemoves)
{
    xopen();
    auto& screen = xscreen();
    const String question = XLiteral::XgetString (185) + "\"Gain_2\".\n\n" + XLiteral::XgetString (36);

    responder.answer = false;
    GuiTestSupport::click (*xdeleteCell (1)->XgetUIComponent());
    ASSERT_TRUE (GuiTestSupport::pumpPosted());
    EXPECT_EQ (responder.texts, StringArray (question));
    EXPECT_EQ (xnames(), StringArray ({ "Gain_1", "Gain_2", "Gain_All" }));

    responder.answer = true;
    GuiTestSupport::click (*xdeleteCell (1)->XgetUIComponent());
    ASSERT_TRUE (GuiTestSupport::pumpPosted());
    ASSERT_EQ (screen.getNumRows(), 2);
    EXPECT_EQ (responder.texts.size(), 2);
    EXPECT_EQ (xnames(), StringArray ({ "Gain_1", "Gain_All" }));
    auto* shown = dynamic_cast<XTextEditorTableComponent*> (screen.XgetTable().getCellComponent (7, 1));
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->XgetValue(), "Gain_All");

    // The last rows go, the one at the bottom first.
    for (int row : { 1, 0 })
    {
        GuiTestSupport::click (*xdeleteCell (row)->XgetUIComponent());
        ASSERT_TRUE (GuiTestSupport::pumpPosted());
        ASSERT_EQ (screen.getNumRows(), row);
    }
    EXPECT_TRUE (xnames().isEmpty());
    EXPECT_TRUE (screen.XgetExportButton().isEnabled());
    GuiTestSupport::screenshot ("third-party-manager-empty");

    const File target = out.getChildFile ("empty.xlsx");
    chooser.answer = target;
    xclickForMessage (screen.XgetExportButton());
    const auto book = officereadback::readWorkbook (target);
    ASSERT_TRUE (book.ok) << book.error;
    EXPECT_EQ (book.sheets[0].rows.size(), 7u);
}

// Export through a real click: message 189 asks for the file, message 190 names it, and the sheet
// holds every entry's fifteen texts: the device and module once, channel 255 as 256, no band as 0.
TEST_F (XConsole3rdPartyManagerTest, ExportWritesTheSheet)
{
    xopen();
    auto& screen = xscreen();
    const File target = out.getChildFile ("controls.xlsx");
    chooser.answer = target;
    xclickForMessage (screen.XgetExportButton());
    ASSERT_EQ (chooser.asked, StringArray ({ XLiteral::XgetString (189) + " *.xlsx save" }));
    ASSERT_EQ (responder.texts, StringArray ({ XLiteral::XgetString (190) + target.getFullPathName() }));
    EXPECT_EQ (responder.kinds[0], KorvelMessageBoxInfo);

    const auto book = officereadback::readWorkbook (target);
    ASSERT_TRUE (book.ok) << book.error;
    const auto& rows = book.sheets[0].rows;
    ASSERT_EQ (rows.size(), 10u);
    EXPECT_EQ (rows[1][1], "Hall");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ (rows[(size_t) row + 7], screen.XgetSheetRow (row)) << row;
    const auto& listing = screen.XgetEntries()[0]->XgetListing();
    const StringArray first { String ("Rack 7"), String ("1"), *listing.moduleName, String ("1"), String ("0"),
                              *listing.parameterName, String ("Gain_1"), screen.XgetCellText (0, 9), screen.XgetCellText (0, 10),
                              listing.maximumText, listing.minimumText, String (listing.maximumRaw), String (listing.minimumRaw),
                              screen.XgetCellText (0, 15), screen.XgetCellText (0, 16) };
    EXPECT_EQ (rows[7], first);
    EXPECT_EQ (rows[8][0], " ");
    EXPECT_EQ (rows[8][2], " ");
    EXPECT_EQ (rows[9][3], "256");
    EXPECT_EQ (rows[9][4], "0");
    EXPECT_EQ (rows[9][6], "Gain_All");
}

// A file that cannot be written and a template that cannot be prepared are each told in warning
// 191; the file that was there stays, and without a template no file is asked for.
TEST_F (XConsole3rdPartyManagerTest, FailuresAreTold)
{
    xopen();
    auto& button = xscreen().XgetExportButton();
    const File target = out.getChildFile ("kept.xlsx");
    ASSERT_TRUE (target.replaceWithText ("old"));
    chooser.answer = target;
    // The target cannot be replaced: a link of another user stands at its name, leading to the
    // file that was there.
    const File real = out.getChildFile ("real.xlsx");
    ASSERT_TRUE (target.moveFileTo (real));
    if (! korveltest::plantLinkOfAnotherUser (target, real))
        GTEST_SKIP() << "only root can make a link of another user here";
    xclickForMessage (button);
    EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (191)));
    EXPECT_EQ (responder.kinds.back(), KorvelMessageBoxWarning);
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (korveltest::tempsBeside (target), StringArray());
    EXPECT_EQ (chooser.asked.size(), 1);

    korveltest::ScopedHiddenResource hidden ("ThirdParty_Excel_xlsx");
    xclickForMessage (button);
    EXPECT_EQ (responder.texts[1], XLiteral::XgetString (191));
    EXPECT_EQ (chooser.asked.size(), 1);
}
