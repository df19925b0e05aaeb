/*
 * Shows a page list in a real window and checks it through what it reports to a recording owner
 * and through its tree, its buttons and the pixels on screen. A test fills a container with pages,
 * has the list rebuild its entries from it, then acts by direct calls, real clicks or real drags
 * and compares the recorded events. The recorder belongs to the fixture and keeps adding up, so a
 * step that expects its own events clears it first. Input takes effect through the message queue,
 * so messages are pumped between an action and the checks on it.
 */
#include "XEditorTestSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XPageSelectionDisplay.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeLeafItem.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XTooltips.h"

namespace XPageSelectionDisplayTest
{
    using namespace XSchematicViewTest;

    // Records what the list tells its owner, in order.
    class XRecordingOwner : public XPageSelectionDisplayListener,
                            public XTopLevelPanelResizeListener
    {
    public:
        void XpageSelected (int row, void* page) override       { xadd ("selected " + String (row), page); }
        void XpageAddRequest() override                          { xadd ("add"); }
        void XpageRenameRequest() override                       { xadd ("rename"); }
        void XpageDeleteRequest() override                       { xadd ("delete"); }
        void XpageResizeRequest() override                       { xadd ("resize"); }
        void XpageReorder (int index, void* page) override      { xadd ("reorder " + String (index), page); }
        // Resize notices go to a list of their own, so a layout change does not disturb a
        // comparison of the page events.
        void XtopLevelPanelResizedHandler (KorvelTopLevelPanelType type) override    { resizeTypes.add ((int) type); }

        // The lists are emptied together, which keeps the indices of events and pages aligned.
        void xclear()
        {
            events.clear();
            pages.clear();
            resizeTypes.clear();
        }

        // pages[i] belongs to events[i]: a test finds an event by its text and reads the page at
        // the same index.
        StringArray events;
        Array<void*> pages;
        Array<int> resizeTypes;

    private:
        // A request without a page still adds a null, otherwise the pages of later events would
        // slip to lower indices.
        void xadd (const String& event, void* page = nullptr)
        {
            events.add (event);
            pages.add (page);
        }
    };

    // One list at a fixed place of the window, a container to fill it from, and a recorder
    // registered for both of its listener roles.
    class XPageSelectionDisplayTest : public XSchematicViewFixture
    {
    protected:
        void SetUp() override
        {
            XSchematicViewFixture::SetUp();
            // A skip in the base class ends only the base's own SetUp, so without this return the
            // rest would run without the screen set-up it needs.
            if (IsSkipped())
                return;
            pageContainer.reset (dynamic_cast<XBaseContainer*> (XBaseObject::XcreateObject (XModelTest::C_pageID, nullptr, nullptr)));
            display = std::make_unique<XPageSelectionDisplay>();
            display->XaddPageSelectionListener (&owner);
            display->XaddPanelResizeListener (&owner);
            display->setBounds (C_displayX, C_displayY, C_displayWidth, C_displayHeight);
            window.addAndMakeVisible (*display);
            GuiTestSupport::pumpMessages (20);
            // Showing the list may already have caused notices; they are dropped so that tests
            // start from an empty record.
            owner.xclear();
        }

        void TearDown() override
        {
            // The list goes first: its entries carry raw pointers to the container's pages, and it
            // knows the owner, which as the last member would otherwise be destroyed before it.
            // After a skipped SetUp both pointers are null and the resets do nothing.
            display.reset();
            pageContainer.reset();
            XSchematicViewFixture::TearDown();
        }

        // A page of the container at a display order (a named page unless `named` is false).
        XBaseObject* xaddPage (const String& name, int order, bool named = true)
        {
            // The flag picks the kind of object. A name is set only on an object with the naming
            // interface, so for any other kind the name passed in is dropped.
            auto* page = XBaseObject::XcreateObject (named ? XModelTest::C_leafID : XModelTest::C_dragLeafID,
                                                     dynamic_cast<XBaseObject*> (pageContainer.get()), nullptr);
            if (auto* asNamed = dynamic_cast<XNamedComponent*> (page))
                asNamed->XsetName (name);
            pageContainer->XaddChild (page);
            // Set after the child is added, so the order asked for is the last one written.
            page->XsetDisplayOrder (order);
            return page;
        }

        // Gives null when the tree has no root, the row is out of range or the item is of another
        // kind; callers check before they use it. Entries are direct children of the root, so the
        // row is the index among them.
        XTreeLeafItem* xentry (int row) const
        {
            auto* root = display->XgetTree().getRootItem();
            return root != nullptr ? dynamic_cast<XTreeLeafItem*> (root->getSubItem (row)) : nullptr;
        }

        StringArray xentryNames() const
        {
            StringArray names;
            for (int row = 0; row < display->XgetNumberOfPageItems(); ++row)
                names.add (xentry (row) != nullptr ? xentry (row)->XgetItemName() : String ("<none>"));
            return names;
        }

        // The screen position of an entry's middle, or of a point in its upper quarter.
        Point<int> xentryScreen (int row, bool upperQuarter = false) const
        {
            // The tree places its items on its next update.
            GuiTestSupport::pumpMessages (20);
            auto* entry = xentry (row);
            // The position is asked for relative to the tree view, scrolling included, which is
            // what localPointToGlobal needs. A missing entry gives an empty area and so a point at
            // the tree's top left corner.
            const auto area = entry != nullptr ? entry->getItemPosition (true) : Rectangle<int>();
            const auto local = upperQuarter ? Point<int> (area.getCentreX(), area.getY() + 2) : area.getCentre();
            return display->XgetTree().localPointToGlobal (local);
        }

        static Point<int> xcentre (Component& component)
        {
            return component.localPointToGlobal (component.getLocalBounds().getCentre());
        }

        // True means that the click was made, not that the button reacted: clicks on disabled
        // buttons count as well. A null button gives false. The pump lets the effects arrive
        // before the caller compares.
        bool xclickButton (Button* button)
        {
            const bool ok = button != nullptr && xclick (xcentre (*button));
            GuiTestSupport::pumpMessages (30);
            return ok;
        }

        // The order is add, delete, rename, resize, and the expected lists rely on it. A JUCE
        // component also counts as disabled while a parent is disabled.
        StringArray xbuttonStates() const
        {
            StringArray states;
            for (auto* button : { display->XgetAddButton(), display->XgetDeleteButton(), display->XgetRenameButton(), display->XgetResizeButton() })
                states.add (button->isEnabled() ? "on" : "off");
            return states;
        }

        // Screenshots cover the screen, so a point of the list is found by adding the window's
        // place and this one: (8, 40) in the list is (28, 60) from the window's corner.
        static constexpr int C_displayX = 20;
        static constexpr int C_displayY = 20;
        static constexpr int C_displayWidth = 150;
        static constexpr int C_displayHeight = 300;

        std::unique_ptr<XBaseContainer> pageContainer;
        std::unique_ptr<XPageSelectionDisplay> display;
        XRecordingOwner owner;
    };
}

using namespace XPageSelectionDisplayTest;

//==============================================================================
TEST_F (XPageSelectionDisplayTest, ListsEveryNamedChildInDisplayOrderWhateverGapsTheOrdersHave)
{
    struct Page
    {
        const char* name;
        int order;
        bool named;
    };
    struct Case
    {
        std::vector<Page> pages;
        StringArray expected;
    };
    const Case cases[] = {
        // A page past a gap in the orders is listed too, in its place.
        { { { "Intro", 0, true }, { "Late", 3, true }, { "Main", 1, true } }, { "Intro", "Main", "Late" } },
        { { { "Third", 2, true }, { "First", 0, true }, { "Second", 1, true } }, { "First", "Second", "Third" } },
        // Orders from 10 with a gap between them; equal orders in the order of the list.
        { { { "Twelve", 12, true }, { "TenA", 10, true }, { "Twenty", 20, true }, { "TenB", 10, true } },
          { "TenA", "TenB", "Twelve", "Twenty" } },
        // An unnamed child is passed over but keeps the walk going.
        { { { "A", 0, true }, { "", 1, false }, { "C", 2, true } }, { "A", "C" } },
        { { { "", 0, false } }, {} },
        { {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected.joinIntoString (","));
        // A fresh container keeps the pages of the last case out. The old entries still point to
        // pages of the old one until the rebuild below replaces them, so nothing may read them in
        // between.
        pageContainer.reset (dynamic_cast<XBaseContainer*> (XBaseObject::XcreateObject (XModelTest::C_pageID, nullptr, nullptr)));
        // Expected names are unique within a case, so a name finds one page. Unnamed pages are
        // stored under the empty string, which no expected list contains.
        std::map<String, XBaseObject*> byName;
        for (const auto& page : c.pages)
            byName[page.name] = xaddPage (page.name, page.order, page.named);

        display->XreConstructPageItems (pageContainer.get());

        EXPECT_EQ (xentryNames(), c.expected);
        for (int row = 0; row < c.expected.size(); ++row)
        {
            // A failed comparison of the names does not stop the test, so this assertion guards
            // the accesses below when there are fewer entries than expected.
            ASSERT_NE (xentry (row), nullptr);
            EXPECT_EQ (xentry (row)->XgetDataObject(), byName[c.expected[row]]);
            EXPECT_EQ (xentry (row)->getTooltip(), "Drag and drop screen names to re-order screens.");
        }
        // After a rebuild nothing is selected and nothing was reported.
        EXPECT_EQ (display->XgetTree().getNumSelectedItems(), 0);
        EXPECT_TRUE (owner.events.isEmpty());
        // After a rebuild the page buttons follow the listed entries, not the children: a
        // container with just one unnamed child gives on, off, off, off.
        const String state = c.expected.isEmpty() ? "off" : "on";
        EXPECT_EQ (xbuttonStates(), StringArray (std::initializer_list<String> { "on", state, state, state }));
    }

    // No container: the list stays as it was.
    display->XreConstructPageItems (nullptr);
    // The last case was the empty one, so the unchanged state is a list without entries.
    EXPECT_EQ (display->XgetNumberOfPageItems(), 0);
    EXPECT_EQ (display->XgetTree().getRootItem()->getNumSubItems(), 0);
}

// Two counts are at work. With one unnamed child the rebuild sees no entry and leaves the page
// buttons off, while setting the editing mode sees one child and turns them on.
TEST_F (XPageSelectionDisplayTest, TheButtonsWorkOnlyInEditingModeAndCountEveryChild)
{
    xaddPage ("", 0, false);
    display->XreConstructPageItems (pageContainer.get());
    EXPECT_EQ (xbuttonStates(), StringArray ({ "on", "off", "off", "off" }));

    struct Step
    {
        const char* what;
        std::function<void()> action;
        StringArray states;
    };
    // The steps run in this order on the same list, and each starts from the state the one before
    // left behind.
    const Step steps[] = {
        // The mode counts the unnamed child; the rebuild did not.
        { "editing mode", [this] { display->XsetGUIContainerMode (KorvelGUIEditingMode); }, { "on", "on", "on", "on" } },
        { "run-time mode", [this] { display->XsetGUIContainerMode (KorvelGUIRunTimeMode); }, { "off", "off", "off", "off" } },
        // A rebuild in run-time mode enables the page buttons again; they still do nothing.
        { "rebuild in run-time mode", [this] { xaddPage ("Named", 1); display->XreConstructPageItems (pageContainer.get()); },
          { "off", "on", "on", "on" } },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.action();
        EXPECT_EQ (xbuttonStates(), step.states);
    }

    // Real clicks in run-time mode: nothing reaches the owner.
    for (auto* button : { display->XgetAddButton(), display->XgetDeleteButton(), display->XgetRenameButton(), display->XgetResizeButton() })
        ASSERT_TRUE (xclickButton (button));
    // The record has not been cleared since SetUp, so this covers the mode changes and rebuilds as
    // well as the four clicks.
    EXPECT_TRUE (owner.events.isEmpty()) << owner.events.joinIntoString (",");

    display->XsetGUIContainerMode (KorvelGUIEditingMode);
    for (auto* button : { display->XgetAddButton(), display->XgetDeleteButton(), display->XgetRenameButton(), display->XgetResizeButton() })
        ASSERT_TRUE (xclickButton (button));
    // The events stand in the order of the clicks, one for each, so a doubled or crossed request
    // would show.
    EXPECT_EQ (owner.events, StringArray ({ "add", "delete", "rename", "resize" }));
}

// A report is due when the selection changes to an existing row, whether by a call or by the
// mouse; selecting the current row again or a row out of range stays silent.
TEST_F (XPageSelectionDisplayTest, SelectingAnEntryReportsItsRowAndPageOnce)
{
    std::vector<XBaseObject*> pages;
    // Display orders 0 to 2 are given in the order of creation, so pages[row] is the page of that
    // row.
    for (int i = 0; i < 3; ++i)
        pages.push_back (xaddPage ("Page " + String (i + 1), i));
    display->XreConstructPageItems (pageContainer.get());

    struct Step
    {
        const char* what;
        std::function<void()> action;
        StringArray events;
        XBaseObject* page;
    };
    // With three pages, 3 is the first row past the end. Neither bad row reports anything, and the
    // click then moves the selection from row 1 to row 2. An assertion that fails inside a lambda
    // leaves just the lambda; the checks of the step still run.
    const Step steps[] = {
        { "select 1", [this] { display->XselectPageItem (1); }, { "selected 1" }, pages[1] },
        { "select 1 again", [this] { display->XselectPageItem (1); }, {}, nullptr },
        { "select past the end", [this] { display->XselectPageItem (3); }, {}, nullptr },
        { "select -1", [this] { display->XselectPageItem (-1); }, {}, nullptr },
        { "real click on entry 2", [this] { ASSERT_TRUE (xclick (xentryScreen (2))); GuiTestSupport::pumpMessages (30); },
          { "selected 2" }, pages[2] },
        // A rebuild leaves nothing selected, so the owner's selection is reported again.
        { "rebuild and select 2", [this] { display->XreConstructPageItems (pageContainer.get()); display->XselectPageItem (2); },
          { "selected 2" }, pages[2] },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        owner.xclear();
        step.action();
        // Joining the texts also checks the count: a second report would give "selected 1,selected
        // 1".
        EXPECT_EQ (owner.events.joinIntoString (","), step.events.joinIntoString (","));
        if (step.page != nullptr)
            EXPECT_EQ (owner.pages.getLast(), step.page);
    }
    // The last step rebuilt the list and chose row 2, so that entry alone of the two is selected.
    EXPECT_TRUE (xentry (2)->isSelected());
    EXPECT_FALSE (xentry (1)->isSelected());
}

// The index reported is an insertion point counted with the dragged entry still in its place. Four
// entries have the points 0 to 4; the first one dropped before the fourth gives 3, though it would
// stand at row 2 once taken out. Whoever moves the page has to allow for that.
TEST_F (XPageSelectionDisplayTest, DraggingAnEntryReportsTheDropIndexAndChangesNothingItself)
{
    std::vector<XBaseObject*> pages;
    for (int i = 0; i < 4; ++i)
        pages.push_back (xaddPage ("Page " + String (i + 1), i));
    display->XreConstructPageItems (pageContainer.get());
    const StringArray before = xentryNames();

    // Onto the upper part of the fourth entry: inserted before it, index 3.
    ASSERT_TRUE (xdrag (xentryScreen (0), xentryScreen (3, true)));
    // The drop arrives through the message queue, so the test waits for it. The event is looked up
    // by its text, since others may stand before it.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return owner.events.contains ("reorder 3"); }));
    EXPECT_EQ (owner.pages[owner.events.indexOf ("reorder 3")], pages[0]);

    // Below the last entry: the index after the last.
    owner.xclear();
    // Three item heights below the middle of the last entry is two and a half heights past its
    // lower edge, so the point lies on no entry.
    const auto belowLast = xentryScreen (3) + Point<int> (0, 3 * XTreeLeafItem::C_itemHeight);
    ASSERT_TRUE (xdrag (xentryScreen (1), belowLast));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return owner.events.contains ("reorder 4"); }));
    EXPECT_EQ (owner.pages[owner.events.indexOf ("reorder 4")], pages[1]);
    // The owner here just records, so two accepted drops leave the names in their old order: the
    // list leaves the reordering to its owner.
    EXPECT_EQ (xentryNames(), before);

    // A drag of another type (a panel control of the palette) is not taken.
    XEditorTest::XLeafDragSource source;
    // The drag carries the address of this local, which lives to the end of the test and so
    // outlasts the drag.
    int dummy = 0;
    source.xaddLeaf ("Dial", XDragAndDropData::C_dragPanelControl, &dummy);
    // Placed 20 pixels to the right of the window, so that the source does not cover the entries
    // it is dragged to.
    source.xshowAt ({ C_windowX + C_windowWidth + 20, C_windowY, 200, 200 });
    owner.xclear();
    ASSERT_TRUE (xdrag (source.xleafCentre (0), xentryScreen (2, true)));
    // The drag must have ended before the absence of a reorder event means anything. Other events
    // are allowed.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&source] { return source.dragsEnded == 1; }));
    for (const auto& event : owner.events)
        EXPECT_FALSE (event.startsWith ("reorder")) << event;
}

// Run-time mode turns the page buttons off but must leave the arrows working, so the whole test
// runs in that mode.
TEST_F (XPageSelectionDisplayTest, TheArrowsMinimiseAndRestoreInEitherModeTellingTheOwnerOnce)
{
    xaddPage ("Page 1", 0);
    display->XreConstructPageItems (pageContainer.get());
    display->XsetGUIContainerMode (KorvelGUIRunTimeMode);
    auto* title = GuiTestSupport::findChild<XRotatableLabel> (*display);
    ASSERT_NE (title, nullptr);
    EXPECT_EQ (title->XgetLabelText(), "Page Selection");
    EXPECT_EQ (title->XgetDirection(), 1);

    struct Step
    {
        const char* what;
        std::function<void()> action;
        bool minimised;
        int notices;
    };
    // The repeated steps call buttonClicked directly, because each arrow hides itself once used
    // and a real click could not reach it. A repeat changes nothing and gives no notice.
    const Step steps[] = {
        { "click the left arrow", [this] { ASSERT_TRUE (xclickButton (display->XgetMinimiseButton())); }, true, 1 },
        { "minimise again", [this] { display->buttonClicked (display->XgetMinimiseButton()); }, true, 0 },
        { "click the right arrow", [this] { ASSERT_TRUE (xclickButton (display->XgetRestoreButton())); }, false, 1 },
        { "restore again", [this] { display->buttonClicked (display->XgetRestoreButton()); }, false, 0 },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        owner.xclear();
        step.action();
        EXPECT_EQ (display->XgetMinimizedState(), step.minimised);
        EXPECT_EQ (owner.resizeTypes.size(), step.notices);
        for (int type : owner.resizeTypes)
            EXPECT_EQ (type, (int) KorvelTopLevelPageListPanel);
        // The title and the restore arrow take the place of the minimise arrow and the page
        // buttons, while the tree stays visible in both states.
        EXPECT_EQ (title->isVisible(), step.minimised);
        EXPECT_EQ (display->XgetRestoreButton()->isVisible(), step.minimised);
        EXPECT_EQ (display->XgetMinimiseButton()->isVisible(), ! step.minimised);
        for (auto* button : { display->XgetAddButton(), display->XgetDeleteButton(), display->XgetRenameButton(), display->XgetResizeButton() })
            EXPECT_EQ (button->isVisible(), ! step.minimised);
        EXPECT_TRUE (display->XgetTree().isVisible());
    }

    // Minimised and narrowed as its owner does: the turned title fills the strip below the arrow.
    display->buttonClicked (display->XgetMinimiseButton());
    // Minimising changes what is shown and notifies the owner; the width is the owner's to set, so
    // the test narrows the list itself.
    display->setSize (20, C_displayHeight);
    const auto screen = xscreenshot ("page-list-minimised");
    ASSERT_TRUE (screen.isValid());
    const auto at = [&] (int x, int y) { return GuiTestSupport::pixelAt (screen, C_windowX + C_displayX + x, C_windowY + C_displayY + y); };
    // The two points, at heights 40 and 290 of 300, lie near the ends of the strip, so the title's
    // background must reach down its whole length.
    EXPECT_EQ (at (8, 40), XGUIConstant::C_objectSelectionTitleBackgroundColour.getARGB());
    EXPECT_EQ (at (8, C_displayHeight - 10), XGUIConstant::C_objectSelectionTitleBackgroundColour.getARGB());
}

// With a width of 150 a third is 50: the resize button takes 130 beside the 20 of the arrow, the
// three page buttons start at 0, 50 and 100 in the second row, and the tree fills 147 by 260
// below. The 3 columns left free at the right are where the edge is dragged.
TEST_F (XPageSelectionDisplayTest, TheLayoutPlacesTheRowsByTheResizableFlag)
{
    xaddPage ("Page 1", 0);
    display->XreConstructPageItems (pageContainer.get());
    const int w = C_displayWidth;
    const int t = w / 3;
    EXPECT_EQ (display->XgetTree().getBounds(), Rectangle<int> (0, 40, w - 3, C_displayHeight - 40));
    EXPECT_EQ (display->XgetMinimiseButton()->getBounds(), Rectangle<int> (w - 20, 0, 20, 20));
    EXPECT_EQ (display->XgetResizeButton()->getBounds(), Rectangle<int> (0, 0, w - 20, 20));
    EXPECT_EQ (display->XgetAddButton()->getBounds(), Rectangle<int> (0, 20, t, 20));
    EXPECT_EQ (display->XgetDeleteButton()->getBounds(), Rectangle<int> (t, 20, t, 20));
    EXPECT_EQ (display->XgetRenameButton()->getBounds(), Rectangle<int> (2 * t, 20, t, 20));
    EXPECT_EQ (display->XgetResizeButton()->getButtonText(), "Resize Panel");

    auto screen = xscreenshot ("page-list-resizable");
    ASSERT_TRUE (screen.isValid());
    const auto at = [&] (const Image& image, int x, int y)
    { return GuiTestSupport::pixelAt (image, C_windowX + C_displayX + x, C_windowY + C_displayY + y); };
    const uint32 background = XGUIConstant::C_objectSelectionBackgroundColour.getARGB();
    // The tree holds a single entry at its top, so a point 20 above the bottom shows plain
    // background, while (25, 25) lies on the add button.
    EXPECT_EQ (at (screen, w / 2, C_displayHeight - 20), background);
    EXPECT_NE (at (screen, t / 2, 25), background);

    // As a CAN controller's list: one row of three buttons 40 high at the top, no arrows.
    owner.xclear();
    // The record was cleared just before, so exactly one notice must come from this call and the
    // renaming together.
    display->XsetPanelResizable (false);
    // The texts go to the add, delete and rename buttons in that order, as the checks of the
    // button texts show.
    display->XupdateButtonName (XLabelText::XgetLabel (868), XLabelText::XgetLabel (89), XLabelText::XgetLabel (3));
    EXPECT_EQ (owner.resizeTypes, Array<int> ({ (int) KorvelTopLevelPageListPanel }));
    EXPECT_FALSE (display->XgetMinimiseButton()->isVisible());
    EXPECT_FALSE (display->XgetResizeButton()->isVisible());
    EXPECT_FALSE (display->XgetRestoreButton()->isVisible());
    // Without the row of the arrow and the resize button, the three buttons start at the top and
    // take the height of both rows.
    EXPECT_EQ (display->XgetAddButton()->getBounds(), Rectangle<int> (0, 0, t, 40));
    EXPECT_EQ (display->XgetDeleteButton()->getBounds(), Rectangle<int> (t, 0, t, 40));
    EXPECT_EQ (display->XgetRenameButton()->getBounds(), Rectangle<int> (2 * t, 0, t, 40));
    EXPECT_EQ (display->XgetAddButton()->getButtonText(), "New Panel");
    EXPECT_EQ (display->XgetDeleteButton()->getButtonText(), "Delete");
    EXPECT_EQ (display->XgetRenameButton()->getButtonText(), "Settings");

    // The columns looked at are 25, 75 and 125, the middle of each button, and the rows 6 and 34
    // lie near the top and bottom of the 40.
    screen = xscreenshot ("page-list-can-controller");
    ASSERT_TRUE (screen.isValid());
    // The three buttons fill the top 40 rows, where the arrow stood before (the faces' colours
    // are the look-and-feel's; none is the list's background).
    for (int x : { t / 2, t + t / 2, 2 * t + t / 2 })
        for (int y : { 6, 34 })
            EXPECT_NE (at (screen, x, y), background) << x << ", " << y;

    // Made not resizable while minimised, it is restored first: never minimised and unreachable.
    display->XsetPanelResizable (true);
    display->buttonClicked (display->XgetMinimiseButton());
    // Without this state the check after the next call would pass without having tested anything.
    ASSERT_TRUE (display->XgetMinimizedState());
    display->XsetPanelResizable (false);
    EXPECT_FALSE (display->XgetMinimizedState());
    EXPECT_TRUE (display->XgetAddButton()->isVisible());
}

// The width follows the mouse but stays between 100 and 250; the left edge and the height do not
// move.
TEST_F (XPageSelectionDisplayTest, DraggingTheRightEdgeResizesWithinItsLimits)
{
    struct Case
    {
        int dx;
        int width;
    };
    // The cases build on each other, as the width is not reset: 150 + 40 gives 190, 190 + 200
    // would be 390 and stops at 250, 250 - 300 would be negative and stops at 100.
    const Case cases[] = { { 40, 190 }, { 200, 250 }, { -300, 100 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dx);
        owner.xclear();
        // Worked out anew for each case because the edge has moved. Two pixels inside the right
        // edge is within the 3 columns that the tree leaves free.
        const auto grip = display->localPointToGlobal (Point<int> (display->getWidth() - 2, C_displayHeight / 2));
        ASSERT_TRUE (xdrag (grip, grip + Point<int> (c.dx, 0), 4));
        EXPECT_EQ (display->getWidth(), c.width);
        EXPECT_EQ (display->getX(), C_displayX);
        EXPECT_EQ (display->getHeight(), C_displayHeight);
        // One drag may send several notices as the width changes, so their number is left open.
        EXPECT_FALSE (owner.resizeTypes.isEmpty());
        EXPECT_EQ (display->XgetTree().getWidth(), c.width - 3);
    }
}
