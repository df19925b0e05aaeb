/*
 * Drives the multi-page panel through its add, rename, resize and CAN settings dialogs with
 * simulated clicks and keys, then compares the container's pages, the page list and the panel's
 * editors with what the dialog should have caused. The dialogs are shared instances fetched with
 * XgetInstance and they run asynchronously. A test therefore clicks a button, waits until the
 * dialog is shown, enters something, and waits for xdialogEnded before it looks at a result.
 * Message boxes are recorded and answered through the fixture's boxes member, so an answer has to
 * be set before the click that leads to the question.
 */
#include "XMultiPagePanelTestSupport.h"

namespace XMultiPageEditorDialogsTest
{
    using namespace XMultiPagePanelTest;

    class XMultiPageEditorDialogsTest : public XMultiPagePanelFixture
    {
    protected:
        // Lets a page's width and height be compared as one value. The default of 0 x 0 equals no
        // size used in these tests, so a failed lookup shows up as a failed comparison.
        struct Size
        {
            int width = 0;
            int height = 0;
            bool operator== (const Size& other) const    { return width == other.width && height == other.height; }
        };

        // The name dialog, once the panel has opened it.
        XAsyncUserInputDialog& xnameDialog()
        {
            // The check is an EXPECT because GoogleTest's ASSERT macros need a function returning
            // void. The reference is therefore returned even when the dialog did not show.
            auto* dialog = XAsyncUserInputDialog::XgetInstance();
            EXPECT_TRUE (xdialogShown (*dialog));
            return *dialog;
        }

        static TextEditor* xfield (Component& dialog)
        {
            return GuiTestSupport::findChild<TextEditor> (dialog);
        }

        static Size xsizeOf (XBaseObject* page)
        {
            // A dynamic_cast of null gives null, so a missing page and an object that is no
            // container both end as 0 x 0 instead of a crash.
            auto* container = dynamic_cast<XBaseContainer*> (page);
            return container != nullptr ? Size { container->XgetContainerWidth(), container->XgetContainerHeight() } : Size {};
        }

    };
}

using namespace XMultiPageEditorDialogsTest;

//==============================================================================
TEST_F (XMultiPageEditorDialogsTest, AddingAPageTakesTheTypedNameAndTheCurrentPagesSize)
{
    auto& server = xmakeWebServer ({ "Lobby", "Hall" }, 1024, 600);
    auto& panel = xshowPanel (server);
    panel.XgetPageSelectionDisplay().XselectPageItem (1);

    ASSERT_TRUE (xclickButton (panel.XgetPageSelectionDisplay().XgetAddButton()));
    auto& dialog = xnameDialog();
    auto* field = xfield (dialog);
    ASSERT_NE (field, nullptr);
    // The expected suggestion is asked of the server while the dialog is still open, before the
    // new page can take a name and change the answer.
    EXPECT_EQ (field->getText(), server.XobtainAvailableName ("Page 1"));
    EXPECT_EQ (dialog.getWidth(), 350);
    EXPECT_EQ (dialog.getHeight(), 150);

    // No OK click follows: typing with the default last key ends this dialog. The CAN test passes
    // "Tab" instead to keep its dialog open.
    ASSERT_TRUE (xtypeInto (*field, "Terrace"));
    ASSERT_TRUE (xdialogEnded());

    // Container, list and editors each keep their own sequence, so all three are compared. The new
    // page goes to the end, index 2, and becomes the current one.
    EXPECT_EQ (xpageNamesByOrder (server), StringArray ({ "Lobby", "Hall", "Terrace" }));
    EXPECT_EQ (xlistNames (panel), StringArray ({ "Lobby", "Hall", "Terrace" }));
    EXPECT_EQ (xeditorPageNames (panel), StringArray ({ "Lobby", "Hall", "Terrace" }));
    EXPECT_EQ (panel.XgetCurrentPageIndex(), 2);
    EXPECT_EQ (xselectedRow (panel), 2);
    EXPECT_EQ (xshownPageName (panel), "Terrace");
    // A null editor is kept away from xpageOf; xsizeOf then gets null, answers 0 x 0, and the
    // comparison with 1024 x 600 fails cleanly.
    EXPECT_TRUE (xsizeOf (panel.XgetPageEditors()[2] != nullptr ? xpageOf (panel.XgetPageEditors()[2]) : nullptr) == (Size { 1024, 600 }));
    EXPECT_TRUE (server.XisModified());
}

TEST_F (XMultiPageEditorDialogsTest, NamesAreCheckedBeforeAnythingChanges)
{
    struct Case
    {
        const char* what;
        bool rename;           // rename the current page, else add one
        String typed;
        bool answer;           // to a question
        String expectedBox;    // the box's text
        StringArray pages;     // afterwards, in display order
    };
    // Two entries are markers resolved inside the loop, because they depend on a server that does
    // not exist yet: "121" becomes string 121 plus the suggested name, and "<available>" becomes
    // that name alone. An empty or unchanged name gets a box and changes nothing; a taken name is
    // a question, and only Yes goes on, with the suggested name in place of the typed one.
    const Case cases[] = {
        { "add with an empty name", false, "", true, XLiteral::XgetString (118), { "Lobby", "Hall" } },
        { "rename with an empty name", true, "", true, XLiteral::XgetString (118), { "Lobby", "Hall" } },
        { "rename to its own name", true, "Lobby", true, XLiteral::XgetString (119), { "Lobby", "Hall" } },
        { "rename to a taken name, No", true, "Hall", false, "121", { "Lobby", "Hall" } },
        { "rename to a taken name, Yes", true, "Hall", true, "121", { "<available>", "Hall" } },
        { "add with a taken name, Yes", false, "Hall", true, "121", { "Lobby", "Hall", "<available>" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& server = xmakeWebServer ({ "Lobby", "Hall" });
        auto& panel = xshowPanel (server);
        // Must be asked before the dialog runs, since the add or rename itself uses up the name.
        // For the cases with empty input the value goes unused.
        const String suggested = server.XobtainAvailableName (c.typed);
        // The boxes belong to the fixture and outlast a case. Texts left from the case before
        // would end the wait below at once and be compared in place of the new one.
        boxes.texts.clear();
        boxes.answer = c.answer;

        auto& list = panel.XgetPageSelectionDisplay();
        ASSERT_TRUE (xclickButton (c.rename ? list.XgetRenameButton() : list.XgetAddButton()));
        auto& dialog = xnameDialog();
        if (c.rename)
            EXPECT_EQ (xfield (dialog)->getText(), "Lobby");
        if (c.typed.isEmpty())
        {
            // Emptied by the user, then Return.
            ASSERT_TRUE (GuiTestSupport::takeFocus (*xfield (dialog)));
            // The field opens with text in it, the current page's name or a suggested one, so
            // everything is selected first and a single BackSpace then empties it.
            xfield (dialog)->selectAll();
            ASSERT_TRUE (GuiTestSupport::runXdotool ({ "key", "BackSpace" }));
            // Gives the field time to handle the BackSpace, so that Return submits an empty name
            // and not the old text.
            GuiTestSupport::pumpMessages (40);
            ASSERT_TRUE (GuiTestSupport::runXdotool ({ "key", "Return" }));
        }
        else
        {
            ASSERT_TRUE (xtypeInto (*xfield (dialog), c.typed));
        }
        ASSERT_TRUE (xdialogEnded());
        // The name is checked once the dialog has delivered its result, so the box may come after
        // the dialog's end and gets a wait of its own.
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! boxes.texts.isEmpty(); }));

        ASSERT_EQ (boxes.texts.size(), 1) << boxes.texts.joinIntoString ("|");
        const String expectedBox = c.expectedBox == "121" ? XLiteral::XgetString (121) + suggested : c.expectedBox;
        EXPECT_EQ (boxes.texts[0], expectedBox);
        // For "rename to a taken name, Yes" the list { "<available>", "Hall" } turns into the
        // suggested name followed by "Hall": the page keeps its place and only its name changes.
        StringArray expectedPages;
        for (const auto& name : c.pages)
            expectedPages.add (name == "<available>" ? suggested : name);
        EXPECT_EQ (xpageNamesByOrder (server), expectedPages);
        EXPECT_EQ (xlistNames (panel), expectedPages);
        xdeletePanel (panel);
    }
}

TEST_F (XMultiPageEditorDialogsTest, ResizingGivesEveryPageTheChosenSize)
{
    auto& server = xmakeWebServer ({ "A", "B", "C" }, 800, 480);
    auto& panel = xshowPanel (server);

    ASSERT_TRUE (xclickButton (panel.XgetPageSelectionDisplay().XgetResizeButton()));
    auto* dialog = XAsyncControlPageSizeDialog::XgetInstance();
    ASSERT_TRUE (xdialogShown (*dialog));
    EXPECT_EQ (dialog->getWidth(), 350);
    EXPECT_EQ (dialog->getHeight(), 180);

    // A size the page type offers, other than the one the pages have.
    auto& sizes = dialog->XgetSizeList();
    // Stops at the first entry that is neither the custom one nor the one already selected; -1
    // means that none was found.
    int chosen = -1;
    for (int i = 0; i < sizes.getNumItems() && chosen < 0; ++i)
        if (sizes.getItemId (i) != XAsyncControlPageSizeDialog::C_customItemID && i != sizes.getSelectedItemIndex())
            chosen = i;
    ASSERT_GE (chosen, 0) << "the web page offers no other size";
    // The synchronous notification runs the list's listeners before the call returns, so the size
    // read next already belongs to the new choice.
    sizes.setSelectedItemIndex (chosen, sendNotificationSync);
    int width = 0, height = 0;
    dialog->XgetResultScreenSize (width, height);
    // Guards the test itself: with 800 x 480 chosen again, the loop at the end would pass without
    // any resizing.
    ASSERT_FALSE (width == 800 && height == 480);

    ASSERT_TRUE (xclickButton (&dialog->XgetOkButton()));
    ASSERT_TRUE (xdialogEnded());

    // Goes through all editors, because a resize that reached only the page in view would
    // otherwise go unnoticed.
    for (auto* editor : panel.XgetPageEditors())
        EXPECT_TRUE (xsizeOf (xpageOf (editor)) == (Size { width, height })) << xnameOf (xpageOf (editor));
}

TEST_F (XMultiPageEditorDialogsTest, ADialogEndedByCancelChangesNothing)
{
    auto& server = xmakeWebServer ({ "A", "B" }, 800, 480);
    auto& panel = xshowPanel (server);
    auto& list = panel.XgetPageSelectionDisplay();
    // Building the pages and the panel may have set the flag. Cleared here, it can later be true
    // only if one of the dialogs caused a change.
    server.XsetModifiedState (false);

    struct Case
    {
        const char* what;
        Button* button;
        Component* dialog;
    };
    // Add and rename share one dialog instance, so the pointers can be collected before any button
    // is clicked.
    const Case cases[] = {
        { "add", list.XgetAddButton(), XAsyncUserInputDialog::XgetInstance() },
        { "rename", list.XgetRenameButton(), XAsyncUserInputDialog::XgetInstance() },
        { "resize", list.XgetResizeButton(), XAsyncControlPageSizeDialog::XgetInstance() },
    };
    // The three cases run on the same panel one after another, so a change that slips through in
    // one also shows up in those after it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (xclickButton (c.button));
        ASSERT_TRUE (xdialogShown (*c.dialog));
        // Escape, as the dialogs close on it.
        ASSERT_TRUE (GuiTestSupport::xdotoolKey (*c.dialog, "Escape"));
        ASSERT_TRUE (xdialogEnded());
        EXPECT_EQ (xpageNamesByOrder (server), StringArray ({ "A", "B" }));
        for (auto* editor : panel.XgetPageEditors())
            EXPECT_TRUE (xsizeOf (xpageOf (editor)) == (Size { 800, 480 }));
        EXPECT_FALSE (server.XisModified());
        // A cancelled rename still has the page's own name in its field. It must not get as far as
        // the name check, which puts up a box for an unchanged name.
        EXPECT_TRUE (boxes.texts.isEmpty());
    }
}

TEST_F (XMultiPageEditorDialogsTest, ACANControllerWithEveryBusIDTakenOpensNoDialog)
{
    auto& controller = xmakeCANController();
    // IDs 0 to 15 are all handed out, one per panel, which leaves none for a seventeenth.
    for (int id = 0; id < 16; ++id)
        xaddCANPanel (controller, "Panel " + String (id), (unsigned char) id);
    auto& panel = xshowPanel (controller);

    ASSERT_TRUE (xclickButton (panel.XgetPageSelectionDisplay().XgetAddButton()));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! boxes.texts.isEmpty(); }));
    // The first comparison ties the box to string 427 and the count; the second pins the wording
    // the user reads, so an edited string is noticed as well.
    EXPECT_EQ (boxes.texts[0], XLiteral::XgetString (427) + "16");
    EXPECT_EQ (boxes.texts[0], "Reached maximum number of CAN devices : 16");
    // A dialog opened by mistake would appear only once messages are handled. Without this pause
    // the check for a modal component could pass too early.
    GuiTestSupport::pumpMessages (50);
    EXPECT_EQ (Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (controller.XgetNumberOfChild(), 16);
}

TEST_F (XMultiPageEditorDialogsTest, CANPanelsAreAddedAndSetUpThroughTheirDialog)
{
    auto& controller = xmakeCANController();
    auto& first = xaddCANPanel (controller, "Lobby", 0);
    xaddCANPanel (controller, "Hall", 1);
    auto& panel = xshowPanel (controller);
    auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();

    // New Panel: the lowest free bus ID, the typed name.
    ASSERT_TRUE (xclickButton (panel.XgetPageSelectionDisplay().XgetAddButton()));
    ASSERT_TRUE (xdialogShown (*dialog));
    EXPECT_EQ (dialog->XgetNameField().getText(), controller.XobtainAvailableName ("Panel 1"));
    // Lobby holds bus 0 and Hall bus 1, which makes 2 the lowest one left.
    EXPECT_EQ (dialog->XgetBusIDList().getText(), "2");
    // Tab ends the typing without ending the dialog, so the OK button is still there to be
    // clicked.
    ASSERT_TRUE (xtypeInto (dialog->XgetNameField(), "Stage", "Tab"));
    ASSERT_TRUE (xclickButton (&dialog->XgetOkButton()));
    ASSERT_TRUE (xdialogEnded());

    ASSERT_EQ (controller.XgetNumberOfChild(), 3);
    ASSERT_EQ (panel.XgetPageEditors().size(), 3);
    auto* added = dynamic_cast<XControlPanelCANContainer*> (xpageOf (panel.XgetPageEditors()[2]));
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (added->XgetCANBusID(), 2);
    // Only the start is compared, because a CAN panel's name also carries its bus ID.
    EXPECT_TRUE (added->XgetComponentName().startsWith ("Stage"));
    EXPECT_EQ (panel.XgetCurrentPageIndex(), 2);
    EXPECT_EQ (xselectedRow (panel), 2);
    EXPECT_TRUE (xsizeOf (added) == xsizeOf (dynamic_cast<XBaseObject*> (&first)));

    // Settings of the new panel: its name without the bus ID text, a new bus ID.
    ASSERT_TRUE (xclickButton (panel.XgetPageSelectionDisplay().XgetRenameButton()));
    ASSERT_TRUE (xdialogShown (*dialog));
    EXPECT_EQ (dialog->XgetNameField().getText(), added->XgetComponentName().replace (added->XgetCANIDName(), {}));
    auto& busIDs = dialog->XgetBusIDList();
    // Comes out as the last entry of the list: its item ID is looked up and turned back into an
    // index.
    const int free = busIDs.indexOfItemId (busIDs.getItemId (busIDs.getNumItems() - 1));
    busIDs.setSelectedItemIndex (free, sendNotificationSync);
    // Kept as text while the dialog is open, so the later check needs no fixed number and follows
    // whatever the list offered.
    const String wantedBus = busIDs.getText();
    ASSERT_TRUE (xtypeInto (dialog->XgetNameField(), "Terrace", "Tab"));
    ASSERT_TRUE (xclickButton (&dialog->XgetOkButton()));
    ASSERT_TRUE (xdialogEnded());

    EXPECT_EQ (String ((int) added->XgetCANBusID()), wantedBus);
    EXPECT_TRUE (added->XgetComponentName().startsWith ("Terrace"));
    // The row has to show the full new name, bus ID text included, so the list must have been
    // refreshed after the settings changed.
    EXPECT_EQ (xlistNames (panel)[2], added->XgetComponentName());
    EXPECT_EQ (panel.XgetCurrentPageIndex(), 2);
}

TEST_F (XMultiPageEditorDialogsTest, APanelDeletedWhileItsDialogIsOpenHearsNoResult)
{
    auto& server = xmakeWebServer ({ "A", "B" });
    auto& panel = xshowPanel (server);
    ASSERT_TRUE (xclickButton (panel.XgetPageSelectionDisplay().XgetRenameButton()));
    auto* dialog = XAsyncUserInputDialog::XgetInstance();
    ASSERT_TRUE (xdialogShown (*dialog));

    // The rename dialog is still open here. A result delivered to the panel after this point would
    // be a call into a destroyed object.
    xdeletePanel (panel);
    // The panel ended its dialog as it went.
    ASSERT_TRUE (xdialogEnded());

    // Another owner's dialog ends normally and only that owner hears it.
    XPanelDialogResultRecorder recorder;
    // The recorder is a local object registered by its address, so it is removed again before its
    // results are examined.
    XModalDialog::XaddDialogResultListener (&recorder);
    dialog->XsetInputValue ("Name", "x", false);
    // The shared dialog is used again, now for another owner. The 555 comes back as the first
    // value of the recorded pair, by which a listener can tell whose dialog has ended.
    XModalDialog::XdisplayModalDialog (dialog, "Other", false, true, 555);
    ASSERT_TRUE (xdialogShown (*dialog));
    ASSERT_TRUE (GuiTestSupport::closeLikeWindowManager (*dialog));
    ASSERT_TRUE (xdialogEnded());
    XModalDialog::XremoveDialogResultListener (&recorder);
    // Exactly one result: nothing from the earlier rename dialog arrives late at the new listener.
    ASSERT_EQ (recorder.results.size(), 1);
    EXPECT_EQ (recorder.results[0].first, 555);
    EXPECT_EQ (recorder.results[0].second, 1);
    // The server outlives its panel, and neither the abandoned rename nor the other owner's input
    // may have touched its names.
    EXPECT_EQ (xpageNamesByOrder (server), StringArray ({ "A", "B" }));
}
