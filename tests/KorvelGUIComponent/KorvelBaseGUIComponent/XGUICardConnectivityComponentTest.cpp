/*
 * Tests the card block view against a real card device shown in an editor window. A test fills the
 * device through xdevice, opens the editor, fetches the view with xcardView and then reads labels,
 * tooltips, pixels or recorded message boxes. The device has to be complete before xshowEditor is
 * called, because the tests read the view right after that call. SetUp loads the card libraries
 * and installs the maker that pairs card device models with this view, and TearDown unloads the
 * libraries.
 */
#include "XSchematicViewTestSupport.h"
#include "KorvelDataModel/XCardTestDevice.h"
#include "KorvelUtility/XLiteral.h"

using namespace XSchematicViewTest;
using XCardTest::XTestCardDevice;

// The card block view over a card device of the model tests: slot labels beside the runs of
// points of one option card, separator lines, and the guarded slot rows.
class XGUICardConnectivityComponentTest : public XSchematicViewFixture
{
protected:
    // Runs the base setup first, then loads the libraries, and installs the maker last, since the
    // maker builds card devices.
    void SetUp() override
    {
        XSchematicViewFixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be tested
        // again before the libraries are loaded.
        if (IsSkipped())
            return;
        ASSERT_TRUE (XCardTest::xloadLibraries());
        xextraMaker() = [] (KorvelObjectID id, const void*, KorvelObjectID& gui, bool&, bool&) -> XBaseObject*
        {
            // A null result means the id is not one for a card device. In that case gui is left as
            // the caller set it.
            auto* device = XCardTest::xmakeCardDevice (id);
            if (device != nullptr)
                gui = C_cardViewID;
            return device;
        };
    }

    void TearDown() override
    {
        // Teardown reverses SetUp: the base fixture cleans up while the card libraries are still
        // loaded.
        XSchematicViewFixture::TearDown();
        XCardTest::xunloadLibraries();
    }

    // A card device whose inputs and outputs belong to the given slots (-1: no option card),
    // with cards in the given slot positions so that the model has option cards to describe.
    XTestCardDevice& xdevice (const std::vector<int>& inputSlots, const std::vector<int>& outputSlots,
                              std::initializer_list<int> cardSlots)
    {
        // The block is 240 wide, so its halves meet at x 120. The label positions expected below
        // are measured from that middle.
        auto& device = xaddModel<XTestCardDevice> (XCardTest::C_deviceID, { 40, 20, 240, 300 }, "Card device");
        for (int slot : cardSlots)
            EXPECT_TRUE (device.XupdateCardSlotFromCardDescription (slot, "4 Analog In"));
        // The counts must be set before the loops fetch points by index, because mark uses the
        // pointers without a null check.
        device.XsetNumberOfInputConnection ((int) inputSlots.size());
        device.XsetNumberOfOutputConnection ((int) outputSlots.size());
        const auto mark = [] (XIO* point, int slot)
        {
            point->XsetOptionCardSlotNumber (slot);
            point->XsetPointLabel ({});
            point->XsetPointBaseLabel ({});
        };
        for (size_t i = 0; i < inputSlots.size(); ++i)
            mark (device.XgetInputPoint ((int) i), inputSlots[i]);
        for (size_t i = 0; i < outputSlots.size(); ++i)
            mark (device.XgetOutputPoint ((int) i), outputSlots[i]);
        return device;
    }

    XGUICardConnectivityComponent& xcardView (XTestCardDevice& device)
    {
        // The result is a reference, so a missing view cannot be returned. The exception ends the
        // test as a failure instead.
        auto* view = xview<XGUICardConnectivityComponent> (device);
        if (view == nullptr)
            throw std::runtime_error ("no card view");
        return *view;
    }

};

// A label covers its run exactly: y is 35 + 10 x first index and the height is 10 x count - 1.
// Inputs 8 to 15 give y 115 and height 79. Input labels end one pixel left of the middle (-29 + 28
// = -1) and output labels start one pixel right of it.
TEST_F (XGUICardConnectivityComponentTest, EachRunOfOneSlotGetsALabelBesideItsPoints)
{
    struct Case
    {
        const char* what;
        std::vector<int> inputs, outputs;
        std::initializer_list<int> cards;
        StringArray inputLabels, outputLabels;   // "text x y width height", x relative to the half
    };
    const std::vector<int> eightThenSlot3 { -1, -1, -1, -1, -1, -1, -1, -1, 3, 3, 3, 3, 3, 3, 3, 3 };
    const Case cases[] = {
        { "inputs 8 to 15 in slot 3", eightThenSlot3, { -1, -1, 3, 3 }, { 2 },
          { "S3 -29 115 28 79" }, { "S3 1 55 28 19" } },
        { "slots 1 and 2, four inputs each", { 1, 1, 1, 1, 2, 2, 2, 2 }, {}, { 0, 1 },
          { "S1 -29 35 28 39", "S2 -29 75 28 39" }, {} },
        { "a point of no card splits a run", { 2, 2, -1, 2 }, {}, { 1 },
          { "S2 -29 35 28 19", "S2 -29 65 28 9" }, {} },
        { "no option card defined", { 1, 1 }, { 1 }, {}, {}, {} },
    };

    for (const auto& c : cases)
    {
        auto& device = xdevice (c.inputs, c.outputs, c.cards);
        xshowEditor();
        auto& view = xcardView (device);
        const int half = view.getWidth() / 2;
        const auto relative = [half] (const OwnedArray<Label>& labels)
        {
            // Text and bounds go into one string, so a single comparison checks number, order,
            // text and geometry of the labels.
            StringArray found;
            for (auto* label : labels)
                found.add (label->getText() + " " + String (label->getX() - half) + " " + String (label->getY()) + " "
                           + String (label->getWidth()) + " " + String (label->getHeight()));
            return found;
        };
        EXPECT_EQ (relative (view.XgetInputSlotLabels()), c.inputLabels) << c.what;
        EXPECT_EQ (relative (view.XgetOutputSlotLabels()), c.outputLabels) << c.what;
        for (auto* label : view.XgetInputSlotLabels())
        {
            EXPECT_EQ (label->getParentComponent(), &view);
            bool self = true, children = true;
            label->getInterceptsMouseClicks (self, children);
            // The label must not take clicks itself, so that the mouse still reaches the block
            // beneath it.
            EXPECT_FALSE (self);
        }
        // The next case adds another device and opens the editor again, so this one is released
        // first, the editor before its container.
        editor.reset();
        container.reset();
    }
}

TEST_F (XGUICardConnectivityComponentTest, TooltipsNameTheCardAndLinesCrossEachHalfAtTheRunEdges)
{
    auto& device = xdevice ({ 1, 1, 1, 1, 2, 2, 2, 2 }, { -1, -1, 2, 2 }, { 0, 1 });
    xshowEditor();
    auto& view = xcardView (device);
    ASSERT_EQ (view.XgetInputSlotLabels().size(), 2);
    ASSERT_EQ (view.XgetOutputSlotLabels().size(), 1);
    // Slot numbers count from 1 and card descriptions from 0, so slot 2 reads description 1. Input
    // and output tooltips differ in their separator.
    EXPECT_EQ (view.XgetInputSlotLabels()[1]->getTooltip(), "Option Card Slot 2: " + device.XgetOptionCardDescription (1));
    EXPECT_EQ (view.XgetOutputSlotLabels()[0]->getTooltip(), "Option Card Slot 2 - " + device.XgetOptionCardDescription (1));
    EXPECT_EQ (device.XgetOptionCardDescription (1), "4 Analog In");
    // Pure blue at alpha 0x4C, which is 76 of 255 or about 30 percent.
    EXPECT_EQ (view.XgetInputSlotLabels()[0]->findColour (Label::backgroundColourId).getARGB(), 0x4C0000FFu);
    EXPECT_EQ (view.XgetLabelColour().getARGB(), 0xFF000000u);

    // Lines at y 35, 75 and 115 across the left half (from x 20), none in between.
    const auto shot = xscreenshot ("card-slot-lines");
    // The screenshot is in editor coordinates, so the view's position is added to each sample
    // point.
    const Point<int> origin = view.getPosition();
    const int column = 25;
    const auto at = [&] (int y) { return xpixel (shot, origin + Point<int> (column, y)); };
    for (int line : { 35, 75, 115 })
    {
        EXPECT_NE (at (line), at (line - 2)) << "line at " << line;
        // The lowest byte of the ARGB value is blue. A pixel two rows higher serves as the
        // background to compare with.
        EXPECT_GT (at (line) & 0xFFu, at (line - 2) & 0xFFu) << "line at " << line << " is bluer";
    }
    // Rows 55 and 95 are point boundaries in the middle of the two runs, where the slot does not
    // change.
    EXPECT_EQ (at (55), at (53));
    EXPECT_EQ (at (95), at (93));

    // While the card moves its labels hide and no lines are drawn.
    view.XstartMoveResize();
    EXPECT_FALSE (view.XgetInputSlotLabels()[0]->isVisible());
    // This snapshot is of the view alone, so the sample points need no origin offset.
    const auto moving = GuiTestSupport::snapshot (view);
    EXPECT_EQ (GuiTestSupport::pixelAt (moving, column, 75), GuiTestSupport::pixelAt (moving, column, 73));
    view.XendMoveResize();
    EXPECT_TRUE (view.XgetInputSlotLabels()[0]->isVisible());
}

TEST_F (XGUICardConnectivityComponentTest, ASlotChangeTheModelRefusesIsShownAndNotApplied)
{
    // Two cards of 4 analog inputs already reach the limit of 8.
    auto& device = xdevice ({ 1, 1 }, {}, { 0, 1 });
    xshowEditor();
    auto& view = xcardView (device);

    // A third analog card would pass the device's limit of 8 analog inputs over the slots.
    var third ("4 Analog In");
    // Property 116 writes card description 2, the third slot. A refusal must return false, show
    // one warning and leave the description empty.
    EXPECT_FALSE (view.XupdatePropertyAttributes (static_cast<KorvelPropertyID> (116), third));
    ASSERT_EQ (boxes.kinds, Array<int> ({ (int) KorvelMessageBoxWarning }));
    EXPECT_TRUE (boxes.texts[0].contains (XLiteral::XgetString (412))) << boxes.texts[0];
    EXPECT_TRUE (device.XgetOptionCardDescription (2).isEmpty());

    // A card the limit allows goes to the model.
    var logic ("Logic card");
    EXPECT_TRUE (view.XupdatePropertyAttributes (static_cast<KorvelPropertyID> (116), logic));
    EXPECT_EQ (device.XgetOptionCardDescription (2), "Logic card");
    EXPECT_EQ (boxes.kinds.size(), 1);

    // The rows next to the slot rows are not checked against the cards.
    for (int row : { 113, 138 })
    {
        // This is the text refused above for 116, so an unchanged box count shows that ids 113 and
        // 138 pass by the check.
        var text ("4 Analog In");
        view.XupdatePropertyAttributes (static_cast<KorvelPropertyID> (row), text);
    }
    EXPECT_EQ (boxes.kinds.size(), 1);
}
