/*
 * Checks clickable labels, rotatable labels, label lists and tree items by clicking them in a
 * window, by painting them to an image and reading pixels, or by calling their callbacks directly.
 * The label and list tests build their own components, while most tree tests share a fixture whose
 * leaves report to a recording listener: the test acts on an item, then reads the recorded calls.
 * Painted text is judged by the columns it covers or by comparison with a second rendering, so no
 * exact glyph shapes are expected. Text colours of the tree branches are static, so the test that
 * changes them also restores them.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XClickableLabel.h"
#include "KorvelUtility/KorvelGUIUtility/XRotatableLabel.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeBranchItem.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeLeafItem.h"
#include "KorvelUtility/XTooltips.h"
#include "KorvelID/XLogCapture.h"
#include "support/GuiTestSupport.h"
#include "XWidgetTestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
    class XLabelWindow : public XWidgetTest::XTestWindow
    {
    public:
        XLabelWindow() : XTestWindow ({ 60, 60, 300, 120 }) {}
    };

    class XCountingClickListener : public XClickableLabelListener
    {
    public:
        void XclickableLabelMouseDown (const MouseEvent&) override    { ++downs; }
        void XclickableLabelMouseUp (const MouseEvent&) override      { ++ups; }

        int downs = 0;
        int ups = 0;
    };

    // The columns that hold a pixel darker than mid grey: where the text lies.
    Range<int> xtextColumns (const Image& image)
    {
        // -1 stands for "no dark column yet". One dark pixel settles a column, hence the break. A
        // Range excludes its end, so dark columns 4 to 9 give (4, 10). An image without dark
        // pixels gives an empty range, which the caller has to check for.
        int first = -1, last = -1;
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return first < 0 ? Range<int>() : Range<int> (first, last + 1);
    }

    bool xsameImages (const Image& a, const Image& b)
    {
        // Both loops run over the size of a. Without this check a larger b whose top left part
        // matches a would count as the same image.
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }
}

TEST (XClickableLabel, ASingleClickReachesTheListenersOnceAndNeverStartsEditing)
{
    PALVET_REQUIRE_DISPLAY();
    XLabelWindow window;
    XClickableLabel label;
    label.setText ("-12.0 dB", dontSendNotification);
    // With editing on both single and double click, a plain Label would open its editor on the
    // click below, so the later check that none is open has something to catch.
    label.setEditable (true, true);
    label.setBounds (10, 10, 120, 24);
    window.addAndMakeVisible (label);

    XCountingClickListener listener;
    label.XaddClickListener (&listener);
    // The same listener is added twice: a count of 1 after the click holds only if the second add
    // has no effect.
    label.XaddClickListener (&listener);
    GuiTestSupport::click (label);
    GuiTestSupport::pumpMessages();

    EXPECT_EQ (listener.downs, 1);
    EXPECT_EQ (listener.ups, 1);
    EXPECT_FALSE (label.isBeingEdited());

    // One removal must undo both adds, so downs stays at 1 after the next click. The listener is
    // declared after the label and dies before it, so it also has to be unregistered by then.
    label.XremoveClickListener (&listener);
    GuiTestSupport::click (label);
    EXPECT_EQ (listener.downs, 1);
}

TEST (XClickableLabel, AMultiLineLabelEditsWithWrapAndReturnStartsANewLine)
{
    PALVET_REQUIRE_DISPLAY();
    XLabelWindow window;
    XClickableLabel multi (true), single;
    for (auto* label : { &multi, &single })
    {
        // The labels lie at y 10 and y 50 and are 30 high, so they don't overlap.
        label->setBounds (10, label == &multi ? 10 : 50, 200, 30);
        window.addAndMakeVisible (label);
        label->showEditor();
        // The editor exists only while the label is being edited, and the checks below dereference
        // it, so a missing one has to end the test here.
        ASSERT_NE (label->getCurrentTextEditor(), nullptr);
    }
    EXPECT_TRUE (multi.getCurrentTextEditor()->isMultiLine());
    EXPECT_TRUE (multi.getCurrentTextEditor()->getReturnKeyStartsNewLine());
    EXPECT_FALSE (single.getCurrentTextEditor()->isMultiLine());
    EXPECT_FALSE (single.getCurrentTextEditor()->getReturnKeyStartsNewLine());
}

//==============================================================================
TEST (XRotatableLabel, EachDirectionTurnsTheLabelAsItsMapSays)
{
    // The point is in the label's own coordinates, before the turn. For a 40 x 10 label direction
    // 1 maps (x, y) to (y, 40 - x), direction 2 to (40 - x, 10 - y) and direction 3 to (40 - y,
    // x). So (5, 3) lands on (3, 35), (35, 7) and (37, 5).
    struct Case { KorvelLabelDirection direction; Point<float> point, expected; };
    const int W = 40, H = 10;
    const Case cases[] = {
        { 1, { 0, 0 }, { 0, 40 } },  { 1, { 40, 10 }, { 10, 0 } },  { 1, { 5, 3 }, { 3, 35 } },
        { 2, { 0, 0 }, { 40, 10 } }, { 2, { 5, 3 }, { 35, 7 } },
        { 3, { 0, 0 }, { 40, 0 } },  { 3, { 5, 3 }, { 37, 5 } },    { 3, { 40, 10 }, { 30, 40 } },
    };
    for (const auto& c : cases)
    {
        XRotatableLabel label;
        label.XsetDirection (c.direction, 0);
        label.setBounds (0, 0, W, H);
        // setBounds has already called resized() once, as the size changed. The expected points
        // still hold after a second call, so the turn must be set afresh each time: two added
        // quarter turns would make a half turn.
        label.resized();
        auto p = c.point;
        label.getTransform().transformPoint (p.x, p.y);
        EXPECT_NEAR (p.x, c.expected.x, 1e-4) << "direction " << c.direction;
        EXPECT_NEAR (p.y, c.expected.y, 1e-4) << "direction " << c.direction;
    }
}

TEST (XRotatableLabel, UprightLeavesAnEarlierTurnInPlace)
{
    XRotatableLabel label;
    label.XsetDirection (2, 0);
    label.setBounds (0, 0, 40, 10);
    label.resized();
    const auto turned = label.getTransform();
    EXPECT_FALSE (turned.isIdentity());

    // Direction 0 is upright, yet it leaves the transform of direction 2 untouched, even after
    // another resized(). Code that reuses a turned label can't count on direction 0 to straighten
    // it.
    label.XsetDirection (0, 0);
    label.resized();
    EXPECT_EQ (label.getTransform(), turned);
}

TEST (XRotatableLabel, TheJustificationPlacesTheText)
{
    // The first pair bounds the column where the text starts, the second its exclusive end, so 300
    // means the text touches the right edge. For justification 0 the two pairs mirror each other
    // about the middle, 150. Justification 7 is held to the same bounds as 2.
    struct Case { KorvelLabelJustification justification; int minFirst, maxFirst, minLast, maxLast; };
    // A 300-wide label with a short text: left, centred and right.
    const Case cases[] = { { 1, 0, 5, 0, 120 }, { 0, 60, 150, 150, 240 }, { 2, 180, 300, 295, 300 }, { 7, 180, 300, 295, 300 } };
    for (const auto& c : cases)
    {
        // Dark text on a light ground is what xtextColumns looks for. With the colours swapped it
        // would find the background instead.
        XRotatableLabel label (Colours::white, Colours::black);
        label.XsetLabelText ("Input 12");
        label.XsetFont (20.0f);
        label.XsetDirection (0, c.justification);
        label.setSize (300, 24);
        const auto columns = xtextColumns (GuiTestSupport::snapshot (label));
        // An empty range starts and ends at 0, which would satisfy the bounds of justification 1
        // although nothing was drawn.
        ASSERT_FALSE (columns.isEmpty()) << c.justification;
        EXPECT_GE (columns.getStart(), c.minFirst) << c.justification;
        EXPECT_LE (columns.getStart(), c.maxFirst) << c.justification;
        EXPECT_GE (columns.getEnd(), c.minLast) << c.justification;
        EXPECT_LE (columns.getEnd(), c.maxLast) << c.justification;
    }
}

TEST (XRotatableLabelList, PaintsNothingWithoutItemsAndLeavesTheGapsBetweenRows)
{
    XRotatableLabelList list (Colour (0xff3366cc), Colours::white);
    // Rows of 20 in a height of 60 make three rows: y 0 to 19, 20 to 39 and 40 to 59.
    list.XsetIndividualItemHeight (20);
    list.setSize (100, 60);
    // 0 is a fully transparent pixel: without items not even the row background is painted.
    EXPECT_EQ (GuiTestSupport::pixelAt (GuiTestSupport::snapshot (list), 50, 10), 0u);

    String texts[] = { "", "", "" };
    // Empty texts still count as items, so their rows are painted, but no glyph can cover the
    // pixels probed below.
    list.XsetLabelListText (texts, 3);
    const auto image = GuiTestSupport::snapshot (list);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 50, 10), 0xff3366ccu);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 50, 19), 0u);   // the gap under row 0
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 0, 10), 0u);    // the left edge
    // The last line of row 1 (20 + 19 = 39) is left clear like that of row 0, so the gap belongs
    // to each row's own height.
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 50, 39), 0u);
    EXPECT_EQ (GuiTestSupport::pixelAt (image, 50, 45), 0xff3366ccu);
}

TEST (XRotatableLabelList, OverrideTextsNeedTheItemCountAndAnEmptyOneFallsBack)
{
    // Each call paints a fresh list, so an image depends on the arguments alone and no override
    // carries over from an earlier one. Null overrides skip the setter altogether.
    auto paint = [] (String* items, String* overrides, int overrideCount)
    {
        XRotatableLabelList list (Colours::white, Colours::black);
        list.XsetIndividualItemHeight (20);
        list.setSize (120, 40);
        list.XsetLabelListText (items, 2);
        if (overrides != nullptr)
            list.XsetLabelOverrideListText (overrides, overrideCount);
        return GuiTestSupport::snapshot (list);
    };

    String items[] = { "Mic 1", "Mic 2" };
    String renamed[] = { "Lectern", "Podium" };
    String partly[] = { "", "Podium" };
    String shown[] = { "Mic 1", "Podium" };

    const auto plain = paint (items, nullptr, 0);
    // A count of 3 doesn't match the two items, so the overrides are dropped as a whole and the
    // picture equals the one without them.
    EXPECT_TRUE (xsameImages (paint (items, renamed, 3), plain));
    // Shows that matching overrides do change the picture. Otherwise the comparison above would
    // also pass with a setter that does nothing.
    EXPECT_FALSE (xsameImages (paint (items, renamed, 2), plain));
    // The empty override in row 0 falls back to "Mic 1" while row 1 takes "Podium", the same
    // picture as a list whose own items read so.
    EXPECT_TRUE (xsameImages (paint (items, partly, 2), paint (shown, nullptr, 0)));
}

//==============================================================================
namespace
{
    class XRecordingTreeListener : public XTreeItemListener
    {
    public:
        void XtreeItemDoubleClicked (void* item, int row, void* data) override    { doubleClicks.push_back ({ item, row, data }); }
        void XtreeItemSelected (int row, void* data) override                     { selections.push_back ({ nullptr, row, data }); }
        void XtreeDropped (int index, void* data) override                        { drops.push_back ({ nullptr, index, data }); }

        // number holds the row, or for a drop the insert index. Selections and drops aren't told
        // the item, so item is null in those records.
        struct Call { void* item; int number; void* data; };
        std::vector<Call> doubleClicks, selections, drops;
    };

    DragAndDropTarget::SourceDetails xdetails (const var& description)
    {
        return DragAndDropTarget::SourceDetails (description, nullptr, {});
    }

    // A tree with a root branch and two leaves: rows 0, 1 and 2.
    class XTreeItemTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // addSubItem hands a leaf to its parent, but a TreeView doesn't own its root. These
            // pointers are therefore plain, and the whole tree is freed in TearDown.
            root = new XTreeBranchItem();
            first = new XTreeLeafItem (6, 12);
            second = new XTreeLeafItem (6, 13);
            root->addSubItem (first);
            root->addSubItem (second);
            tree.setRootItem (root);
            // Leaves have rows only while their parent is open. The row numbers the tests expect,
            // 1 and 2, depend on this.
            root->setOpen (true);
            tree.setBounds (0, 0, 200, 100);
            // The items are given the addresses of fixture members, and the tests compare those
            // addresses, not the values behind them.
            first->XsetDataObject (&firstData);
            second->XsetDataObject (&secondData);
            first->XaddItemListener (&listener);
            second->XaddItemListener (&listener);
        }

        void TearDown() override
        {
            // Deletes the root and, through it, both leaves. This comes before the fixture's
            // members are destroyed, so the items are gone before the listener and data they were
            // given.
            tree.deleteRootItem();
        }

        TreeView tree;
        XTreeBranchItem* root = nullptr;
        XTreeLeafItem* first = nullptr;
        XTreeLeafItem* second = nullptr;
        int firstData = 1, secondData = 2;
        XRecordingTreeListener listener;
    };
}

TEST_F (XTreeItemTest, SelectingALeafReportsItsRowAndDataAndDeselectingNothing)
{
    second->setSelected (true, true);
    ASSERT_EQ (listener.selections.size(), 1u);
    EXPECT_EQ (listener.selections[0].number, 2);
    EXPECT_EQ (listener.selections[0].data, &secondData);

    // The second argument deselects the other items first, so second loses its selection here. The
    // size of 2 rather than 3 shows that the loss isn't reported.
    first->setSelected (true, true);
    ASSERT_EQ (listener.selections.size(), 2u);
    EXPECT_EQ (listener.selections[1].number, 1);
}

TEST_F (XTreeItemTest, ADoubleClickIsReportedOnlyWhenEnabled)
{
    // A hand-made event for a double click: 2 is the number of clicks, false says the mouse wasn't
    // dragged. Passing it straight to the item needs neither a window nor a hit on the right row.
    const auto event = MouseEvent (Desktop::getInstance().getMainMouseSource(), Point<float>(), ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                   &tree, &tree, Time::getCurrentTime(), Point<float>(), Time::getCurrentTime(), 2, false);
    first->itemDoubleClicked (event);
    EXPECT_TRUE (listener.doubleClicks.empty());

    first->XsetEnabledDoubleClick (true);
    first->itemDoubleClicked (event);
    ASSERT_EQ (listener.doubleClicks.size(), 1u);
    EXPECT_EQ (listener.doubleClicks[0].item, first);
    EXPECT_EQ (listener.doubleClicks[0].number, 1);
    EXPECT_EQ (listener.doubleClicks[0].data, &firstData);
}

TEST_F (XTreeItemTest, ADisabledLeafDragsTypeZeroWithItsDataObject)
{
    struct Case { bool enabled; XDragAndDropType expected; };
    // 6 is the drag type the fixture gave this leaf. Disabling it turns the type into 0 but keeps
    // the data object, so a drop target can refuse by type and still read the source.
    for (const auto& c : { Case { true, 6 }, Case { false, 0 } })
    {
        first->XsetEnabled (c.enabled);
        const var description = first->getDragSourceDescription();
        auto* data = XDragAndDropData::XgetFromDescription (description);
        ASSERT_NE (data, nullptr);
        EXPECT_EQ (data->XgetDragType(), c.expected);
        EXPECT_EQ (data->XgetDataObjectPtr(), &firstData);
        // The form with a type returns null unless the types match: asked for 6, it finds the
        // enabled leaf's data and not the disabled one's type 0.
        EXPECT_EQ (XDragAndDropData::XgetFromDescription (description, 6) != nullptr, c.enabled);
    }
    // An interval of 0 switches off JUCE's repeated drag events. The setting belongs to the whole
    // desktop, so it would outlast this test.
    Component::beginDragAutoRepeat (0);
}

TEST_F (XTreeItemTest, ALeafShowsTheTooltipOfItsID)
{
    // 12 is the second constructor argument the fixture gave this leaf.
    EXPECT_EQ (first->getTooltip(), XTooltips::XgetString (12));
    first->XupdateToolTip (30);
    EXPECT_EQ (first->getTooltip(), XTooltips::XgetString (30));
}

TEST_F (XTreeItemTest, ABranchTakesOnlyPageEntriesAndOnlyWhenReorderingIsAllowed)
{
    // SetUp registers the listener with the leaves only, so the branch needs its own registration.
    root->XaddItemListener (&listener);
    int page = 0;
    // pageEntry has type 10 and an object, emptyEntry lacks the object and preset has type 14. The
    // Ptrs keep the entries alive between calls: each var below is a temporary, and dropping the
    // last reference would delete the entry.
    XDragAndDropData::Ptr pageEntry (new XDragAndDropData (10));
    pageEntry->XsetDataObjectPtr (&page);
    XDragAndDropData::Ptr emptyEntry (new XDragAndDropData (10));
    XDragAndDropData::Ptr preset (new XDragAndDropData (14));
    preset->XsetDataObjectPtr (&page);

    EXPECT_FALSE (root->isInterestedInDragSource (xdetails (var (pageEntry.get()))));
    // Calls the drop directly although the branch has just declined the entry: itemDropped must
    // check the permission itself.
    root->itemDropped (xdetails (var (pageEntry.get())), 1);
    EXPECT_TRUE (listener.drops.empty());

    root->XsetAllowReorderDrop (true);
    EXPECT_TRUE (root->isInterestedInDragSource (xdetails (var (pageEntry.get()))));
    EXPECT_FALSE (root->isInterestedInDragSource (xdetails (var (preset.get()))));
    // A plain string isn't drag data at all and must be turned down like a wrong type.
    EXPECT_FALSE (root->isInterestedInDragSource (xdetails (var ("page"))));

    root->itemDropped (xdetails (var (preset.get())), 1);
    root->itemDropped (xdetails (var (emptyEntry.get())), 1);
    EXPECT_TRUE (listener.drops.empty());
    root->itemDropped (xdetails (var (pageEntry.get())), 2);
    ASSERT_EQ (listener.drops.size(), 1u);
    EXPECT_EQ (listener.drops[0].number, 2);
    EXPECT_EQ (listener.drops[0].data, &page);
}

TEST (XTreeBranchItem, AnInvalidLevelIsLoggedAndChangesNoColour)
{
    // The colours are static and shared by all branches, so they are copied here and put back at
    // the end.
    Colour saved[XTreeBranchItem::C_levelCount];
    std::copy (XTreeBranchItem::C_textColour, XTreeBranchItem::C_textColour + XTreeBranchItem::C_levelCount, saved);

    Colour red (0xffff0000);
    {
        XLogCapture log;
        // 4 and -1 are the nearest values outside the valid levels 0 to 3. Each must leave one
        // error line that names the level.
        XTreeBranchItem::XsetTextColour (4, red);
        XTreeBranchItem::XsetTextColour (-1, red);
        EXPECT_EQ (log.XcountErrorLines ("XTreeBranchItem::XsetTextColour : invalid level to set color :4"), 1);
        EXPECT_EQ (log.XcountErrorLines ("XTreeBranchItem::XsetTextColour : invalid level to set color :-1"), 1);
    }
    for (int level = 0; level < XTreeBranchItem::C_levelCount; ++level)
        EXPECT_EQ (XTreeBranchItem::C_textColour[level], saved[level]);

    // The highest valid level. That it does change shows the unchanged colours above aren't due to
    // a setter that never writes.
    XTreeBranchItem::XsetTextColour (3, red);
    EXPECT_EQ (XTreeBranchItem::C_textColour[3], red);
    std::copy (saved, saved + XTreeBranchItem::C_levelCount, XTreeBranchItem::C_textColour);
}
