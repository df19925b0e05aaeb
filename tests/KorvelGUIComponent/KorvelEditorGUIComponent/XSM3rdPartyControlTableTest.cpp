#include "XSiteListTestSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlTable.h"
#include "KorvelID/XLogCapture.h"

/*  The 3rd-party control table as the user meets it in a window: its frame, what each column
    shows of an entry's parameter, names typed over by the keyboard, deletes asked for in a box
    and clicked by the pointer, and the two orders. */
namespace XSM3rdPartyControlTableTest
{
    using XSiteListTest::XSiteListFixture;
    using XSiteListTest::XAddress;

    class XSM3rdPartyControlTableTest : public XSiteListFixture
    {
    protected:
        void SetUp() override
        {
            XSiteListFixture::SetUp();
            if (IsSkipped())
                return;
            auto& shown = xproject();
            shown.devices[1] = "Lobby DSP";
            shown.devices[2] = "Hall DSP";
            shown.modules[{ 1, 5 }] = "Gain1";
            shown.modules[{ 2, 9 }] = "Mixer";
            shown.parameters[{ 1, 5, 3 }] = "Level";
            shown.parameters[{ 2, 9, 0 }] = "Mute";
            shown.ranges[{ 1, 5, 3 }] = { 12.0, -100.0, 1120, 0, "dB" };
            shown.ranges[{ 2, 9, 0 }] = { 1.0, 0.0, 1, 0, "" };
        }

        XSM3rdPartyControlTable& xtable()
        {
            auto& table = xshowTable<XSM3rdPartyControlTable>();
            table.XactivateScreen (&xproject(), &xcontrols());
            table.XaddResizedListener (&resized);
            GuiTestSupport::pumpMessages (30);
            return table;
        }

        static StringArray xrow (XSM3rdPartyControlTable& table, int row)
        {
            StringArray texts;
            for (int column = 1; column <= 9; ++column)
                texts.add (column == 2 ? table.XgetRowEntry (row)->XgetComponentName() : table.XgetCellText (row, column));
            return texts;
        }

        XSiteListTest::XRecordingResizeListener resized;
    };

    // Empty: the heading, the two buttons and the header, 950 × 110; a refresh and the sort
    // button already in force tell the listeners.
    TEST_F (XSM3rdPartyControlTableTest, AnEmptyListShowsItsFrameAndTellsItsSize)
    {
        auto& table = xtable();
        EXPECT_EQ (table.getBounds(), Rectangle<int> (0, 0, 950, 110));
        EXPECT_EQ (table.XgetTableListBox().getBounds(), Rectangle<int> (0, 80, 950, 30));
        EXPECT_EQ (table.XgetSortByNameButton().getBounds(), Rectangle<int> (0, 60, 100, 20));
        EXPECT_EQ (table.XgetSortByDeviceButton().getBounds(), Rectangle<int> (100, 60, 100, 20));
        EXPECT_EQ (table.XgetSortByDeviceButton().getButtonText(), "Sort by Device");
        auto* help = GuiTestSupport::findChild<Label> (table);
        ASSERT_NE (help, nullptr);
        EXPECT_EQ (help->getText(), XLiteral::XgetString (269));
        EXPECT_EQ (help->getBounds(), Rectangle<int> (0, 0, 950, 80));

        const StringArray titles { "Items", "3rd Party Control Name", "Device", "Module", "In Ch.", "Ch./Band", "Parameter",
                                   "Parameter Range", "Data Range", "Delete" };
        const int widths[] { 40, 170, 150, 150, 60, 60, 60, 100, 100, 40 };
        auto& header = table.XgetTableListBox().getHeader();
        ASSERT_EQ (header.getNumColumns (true), 10);
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ (header.getColumnName (i + 1), titles[i]);
            EXPECT_EQ (header.getColumnWidth (i + 1), widths[i]);
        }

        table.XupdateScreen();
        ASSERT_TRUE (xclick (table.XgetSortByNameButton().localPointToGlobal (Point<int> (50, 10))));
        EXPECT_EQ (resized.sizes, (Array<Point<int>> { Point<int> (950, 110), Point<int> (950, 110) }));
    }

    // The columns of an entry: row number, name, device, module, channel and band (+ 1, 255 "N/A"),
    // parameter, the user range with its unit and the raw range; unknown devices show nothing
    // and zero ranges.
    TEST_F (XSM3rdPartyControlTableTest, EachRowShowsItsParameter)
    {
        xaddControl ("Gain1_Level_1", { 1, 5, 0, 0, 3 });
        xaddControl ("Gain1_Level_X", { 1, 5, 255, 255, 3 });
        xaddControl ("Mixer_Mute_8", { 2, 9, 7, 2, 0 });
        xaddControl ("Stray", { 6, 1, 1, 1, 1 });
        auto& table = xtable();
        ASSERT_EQ (table.XgetNumberOfRows(), 4);
        EXPECT_EQ (table.getBounds(), Rectangle<int> (0, 0, 950, 198));

        const String na = XLabelText::XgetLabel (551);
        EXPECT_EQ (xrow (table, 0), StringArray ({ "1", "Gain1_Level_1", "Lobby DSP", "Gain1", "1", "1", "Level", "-100dB : 12dB", "0 : 1120" }));
        EXPECT_EQ (xrow (table, 1), StringArray ({ "2", "Gain1_Level_X", "Lobby DSP", "Gain1", na.toRawUTF8(), na.toRawUTF8(), "Level", "-100dB : 12dB", "0 : 1120" }));
        EXPECT_EQ (xrow (table, 2), StringArray ({ "3", "Mixer_Mute_8", "Hall DSP", "Mixer", "8", "3", "Mute", "0 : 1", "0 : 1" }));
        EXPECT_EQ (xrow (table, 3), StringArray ({ "4", "Stray", "", "", "2", "2", "", "0 : 0", "0 : 0" }));

        auto* name = xcell<XTextEditorTableComponent> (table.XgetTableListBox(), 2, 2);
        ASSERT_NE (name, nullptr);
        EXPECT_EQ (name->XgetEditor().getText(), "Mixer_Mute_8");
        EXPECT_NE (xcell<XButtonTableComponent> (table.XgetTableListBox(), 3, 10), nullptr);
        EXPECT_EQ (xcell<XButtonTableComponent> (table.XgetTableListBox(), 3, 9), nullptr);

        // Sorted by device, then back by name.
        ASSERT_TRUE (xclick (table.XgetSortByDeviceButton().localPointToGlobal (Point<int> (50, 10))));
        EXPECT_FALSE (table.XisSortedByName());
        EXPECT_EQ (table.XgetSortByDeviceButton().findColour (TextButton::buttonColourId), Colours::grey);
        EXPECT_EQ (table.XgetRowEntry (3)->XgetComponentName(), "Stray");
        EXPECT_EQ (table.XgetRowEntry (2)->XgetComponentName(), "Mixer_Mute_8");
        ASSERT_TRUE (xclick (table.XgetSortByNameButton().localPointToGlobal (Point<int> (50, 10))));
        EXPECT_EQ (table.XgetRowEntry (3)->XgetComponentName(), "Stray");
        EXPECT_EQ (table.XgetRowEntry (2)->XgetComponentName(), "Mixer_Mute_8");
    }

    // Names typed over the name cell: what is refused shows its box and the old name again; 32
    // characters are taken, 33 are not; sorted by name a rename re-sorts at once, sorted by
    // device the order stays.
    TEST_F (XSM3rdPartyControlTableTest, RenamesTypedIntoTheNameCell)
    {
        xaddControl ("Gain1_Level_1", { 1, 5, 0, 0, 3 });
        xaddControl ("Mixer_Mute_8", { 2, 9, 7, 2, 0 });
        auto& table = xtable();
        const String long32 = String::repeatedString ("L", 32);
        struct Case { String typed; String box; const char* first; const char* second; bool byName; };
        const Case cases[] {
            { "Gain1_Level_1", {}, "Gain1_Level_1", "Mixer_Mute_8", true },
            { "Mixer_Mute_8", XLiteral::XgetString (275), "Gain1_Level_1", "Mixer_Mute_8", true },
            { "Two words", XLiteral::XgetString (154) + " ", "Gain1_Level_1", "Mixer_Mute_8", true },
            { "a=b c", XLiteral::XgetString (154) + "= ", "Gain1_Level_1", "Mixer_Mute_8", true },
            { long32 + "L", XLiteral::XgetString (280), "Gain1_Level_1", "Mixer_Mute_8", true },
            { long32, {}, long32.toRawUTF8(), "Mixer_Mute_8", true },
            { "Zone_Level", {}, "Mixer_Mute_8", "Zone_Level", true },
            { "Alpha", {}, "Alpha", "Mixer_Mute_8", false },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            if (c.byName != table.XisSortedByName())
                ASSERT_TRUE (xclick ((c.byName ? table.XgetSortByNameButton() : table.XgetSortByDeviceButton())
                                         .localPointToGlobal (Point<int> (50, 10))));
            boxes.texts.clear();
            // The entry of device 1 is typed over, wherever it is.
            const int row = table.XgetRowEntry (0)->XgetParameterIDObject()->XgetDeviceProjectPermID() == 1 ? 0 : 1;
            auto* cell = xcell<XTextEditorTableComponent> (table.XgetTableListBox(), row, 2);
            ASSERT_NE (cell, nullptr);
            ASSERT_TRUE (xtypeName (*cell, c.typed));
            EXPECT_EQ (boxes.texts.joinIntoString ("|"), c.box);
            EXPECT_EQ (table.XgetRowEntry (0)->XgetComponentName(), c.first);
            EXPECT_EQ (table.XgetRowEntry (1)->XgetComponentName(), c.second);
            EXPECT_EQ (cell->XgetEditor().getText(), table.XgetRowEntry (row)->XgetComponentName());
            EXPECT_EQ (cell->XgetValue(), table.XgetRowEntry (row)->XgetComponentName());
        }
    }

    // Delete asks first, naming the entry; No keeps it, Yes removes it (the last row, by its own
    // button: the cell goes with the refresh inside its own click).
    TEST_F (XSM3rdPartyControlTableTest, DeleteAsksAndTheAnswerDecides)
    {
        xaddControl ("Gain1_Level_1", { 1, 5, 0, 0, 3 });
        xaddControl ("Mixer_Mute_8", { 2, 9, 7, 2, 0 });
        auto& table = xtable();

        boxes.answer = false;
        ASSERT_TRUE (xpressCellButton (table.XgetTableListBox(), 0, 10));
        ASSERT_EQ (boxes.texts, StringArray ("Removing 3rd Party Control Config \"Gain1_Level_1\".\n\n\nDo you want to proceed?"));
        EXPECT_EQ (boxes.kinds[0], (int) KorvelMessageBoxYesNo);
        EXPECT_EQ (xcontrols().XgetNumberOfChild(), 2);

        boxes.answer = true;
        boxes.texts.clear();
        ASSERT_TRUE (xpressCellButton (table.XgetTableListBox(), 1, 10));
        ASSERT_EQ (boxes.texts.size(), 1) << boxes.texts.joinIntoString ("|");
        EXPECT_TRUE (boxes.texts[0].contains ("\"Mixer_Mute_8\"."));
        EXPECT_EQ (table.XgetNumberOfRows(), 1);
        EXPECT_EQ (xcontrols().XgetNumberOfChild(), 1);
        EXPECT_EQ (table.XgetRowEntry (0)->XgetComponentName(), "Gain1_Level_1");
        EXPECT_EQ (resized.sizes.getLast(), Point<int> (950, 132));
        EXPECT_TRUE (xcontrols().XisModified());
    }

    // The rows are rebuilt while the question is up (here the user sorts by device): the entry
    // named in the question is the one deleted.
    TEST_F (XSM3rdPartyControlTableTest, DeleteRemovesTheEntryItAskedAbout)
    {
        xaddControl ("A_second_device", { 2, 9, 7, 2, 0 });
        xaddControl ("B_first_device", { 1, 5, 0, 0, 3 });
        auto& table = xtable();
        ASSERT_EQ (table.XgetRowEntry (0)->XgetComponentName(), "A_second_device");

        boxes.onBox = [&table] (KorvelMessageBoxKind, const String&)
        {
            xclick (table.XgetSortByDeviceButton().localPointToGlobal (Point<int> (50, 10)));
        };
        ASSERT_TRUE (xpressCellButton (table.XgetTableListBox(), 0, 10));
        boxes.onBox = nullptr;
        ASSERT_EQ (boxes.texts.size(), 1);
        EXPECT_TRUE (boxes.texts[0].contains ("\"A_second_device\"."));
        ASSERT_EQ (table.XgetNumberOfRows(), 1);
        EXPECT_EQ (table.XgetRowEntry (0)->XgetComponentName(), "B_first_device");
    }

    // Painting a row the list does not hold, or a column it does not know, is logged.
    TEST_F (XSM3rdPartyControlTableTest, PaintingWhatIsNotThereIsLogged)
    {
        xaddControl ("Gain1_Level_1", { 1, 5, 0, 0, 3 });
        auto& table = xtable();
        Image image (Image::ARGB, 100, 22, true);
        Graphics g (image);
        XLogCapture log;
        table.paintCell (g, 5, 1, 100, 22, false);
        table.paintCell (g, 0, 12, 100, 22, false);
        EXPECT_EQ (table.refreshComponentForCell (3, 2, false, nullptr), nullptr);
        EXPECT_EQ (log.XcountLinesContaining ("XSM3rdPartyControlTable::paintCell: Invalid row number"), 1);
        EXPECT_EQ (log.XcountLinesContaining ("XSM3rdPartyControlTable::paintCell: Invalid Column ID"), 1);
        EXPECT_EQ (log.XcountLinesContaining ("XSM3rdPartyControlTable::refreshComponentForCell: Invalid row number"), 1);
        // A painted cell has its grey edges.
        EXPECT_EQ (Colour (GuiTestSupport::pixelAt (image, 50, 21)).getRed(), Colour (GuiTestSupport::pixelAt (image, 50, 21)).getBlue());
        EXPECT_GT (Colour (GuiTestSupport::pixelAt (image, 50, 21)).getAlpha(), 0);
    }
}
