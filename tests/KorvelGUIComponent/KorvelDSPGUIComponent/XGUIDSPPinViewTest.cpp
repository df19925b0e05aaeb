#include "XDSPViewTestSupport.h"

using namespace XDSPViewTest;

/*  The DSP pins and wires: links made by real X drags in the schematic editor and checked through
    the model; colours read from screenshots and from the views' strokes. */
class XGUIDSPPinViewTest : public XDSPViewFixture
{
protected:
    // A link drag from an output pin view to an input pin view by real X input.
    bool xdragLink (XGUIIO& from, XGUIIO& to)
    {
        return xdrag (xscreenCentre (from), xscreenCentre (to));
    }

    static XGUIIO& xin (XGUIDSPModuleComponent& view, int index)
    {
        auto* point = view.XgetInputGUIPointObject (index);
        if (point == nullptr)
            throw std::runtime_error ("no input pin " + std::to_string (index));
        return *point;
    }
    static XGUIIO& xout (XGUIDSPModuleComponent& view, int index)
    {
        auto* point = view.XgetOutputGUIPointObject (index);
        if (point == nullptr)
            throw std::runtime_error ("no output pin " + std::to_string (index));
        return *point;
    }
};

// A card's physical pin takes one link, to a module's physical pin of the same IO type; a card
// pin never links to another card's pin.
TEST_F (XGUIDSPPinViewTest, APhysicalPinTakesOneLinkAndCardsNeverLinkToEachOther)
{
    auto& source = xaddCard (65525, { 20, 20, 120, 120 }, 31, 2);
    auto& sink = xaddCard (65524, { 20, 260, 120, 120 }, 30, 2);
    auto& first = xaddModule (C_audioInputModuleID, { 380, 20, 120, 120 }, 2, "In 1");
    auto& second = xaddModule (C_audioInputModuleID, { 380, 260, 120, 120 }, 2, "In 2");
    xshowEditor();
    auto& sourceView = xmoduleView<XGUIDSPPhysicalIOCardComponent> (source);
    auto& sinkView = xmoduleView<XGUIDSPPhysicalIOCardComponent> (sink);
    auto& firstView = xmoduleView<XGUIDSPIOModuleComponent> (first);
    auto& secondView = xmoduleView<XGUIDSPIOModuleComponent> (second);

    auto* cardPin = dynamic_cast<XGUIDSPPhysicalAudioIO*> (&xout (sourceView, 0));
    ASSERT_NE (cardPin, nullptr);
    ASSERT_NE (dynamic_cast<XGUIDSPPhysicalAudioIO*> (&xin (firstView, 0)), nullptr);
    ASSERT_NE (dynamic_cast<XGUIDSPLocalAudioIO*> (&xout (firstView, 0)), nullptr);
    EXPECT_EQ (cardPin->getTooltip(), "Physical Audio I/O");

    // Card to card: refused, nothing made.
    ASSERT_TRUE (xdragLink (*cardPin, xin (sinkView, 0)));
    EXPECT_FALSE (source.XgetOutputPoint (0)->XisConnected());
    EXPECT_FALSE (sink.XgetInputPoint (0)->XisConnected());

    // Card to module: linked.
    ASSERT_TRUE (xdragLink (*cardPin, xin (firstView, 0)));
    ASSERT_TRUE (source.XgetOutputPoint (0)->XisConnected());
    EXPECT_TRUE (first.XgetInputPoint (0)->XisConnected());
    EXPECT_EQ (cardPin->XgetOutputLinks().size(), 1);

    // The linked card pin takes no second link; its free neighbour still does.
    ASSERT_TRUE (xdragLink (*cardPin, xin (secondView, 0)));
    EXPECT_FALSE (second.XgetInputPoint (0)->XisConnected());
    EXPECT_EQ (cardPin->XgetOutputLinks().size(), 1);
    ASSERT_TRUE (xdragLink (xout (sourceView, 1), xin (secondView, 0)));
    EXPECT_TRUE (second.XgetInputPoint (0)->XisConnected());

    // The drop rules themselves, both directions of the table.
    auto& firstIn1 = xin (firstView, 1);
    EXPECT_FALSE (cardPin->XisDropOkay (firstIn1.XgetIOIDPtr()));                 // already linked
    EXPECT_TRUE (firstIn1.XisDropOkay (cardPin->XgetIOIDPtr()));                 // a free input takes an output
    XIODescription sameSide (*firstIn1.XgetIOIDPtr());
    EXPECT_FALSE (firstIn1.XisDropOkay (&sameSide));                              // input onto input
    XIODescription otherType (*xout (sourceView, 1).XgetIOIDPtr());
    otherType.XsetPointType (0);
    EXPECT_FALSE (firstIn1.XisDropOkay (&otherType));                             // another IO type
    EXPECT_FALSE (cardPin->XisDropParentOkay (&source, &sink));
    EXPECT_TRUE (cardPin->XisDropParentOkay (&source, &first));
    EXPECT_FALSE (cardPin->XisDropParentOkay (&source, &source));

    // Linked pins are opaque green, free ones green at alpha 0x66 over the block.
    auto& freeModulePin = xin (firstView, 1);
    const auto screen = xscreenshot ("dsp-physical-pins");
    const auto pinPixel = [&] (XGUIIO& pin)
    {
        const auto at = editor->getLocalPoint (&pin, Point<int> (1, 4));
        return xpixel (screen, at);
    };
    EXPECT_TRUE (xnear (pinPixel (*cardPin), Colour (0xFF009000))) << String::toHexString (pinPixel (*cardPin));
    const auto blockBehind = xpixel (screen, editor->getLocalPoint (&firstView, Point<int> (firstView.getWidth() / 2, firstView.getHeight() - 6)));
    EXPECT_TRUE (xnear (pinPixel (freeModulePin), xover (Colour (0x66009000), blockBehind)))
        << String::toHexString (pinPixel (freeModulePin)) << " over " << String::toHexString (blockBehind);
}

// The three physical kinds write their letter in light grey, centred in the letter box: inputs
// in 13 pixels from the left edge, the others in 14 from x 1.
TEST_F (XGUIDSPPinViewTest, PhysicalPinsCarryTheirKindsLetter)
{
    struct Case
    {
        KorvelObjectID model;
        const char* letter;
        const char* tooltip;
    };
    const Case cases[] = {
        { 280014, "A", "Physical Audio I/O" },
        { 280015, "G", "Physical GPIO I/O" },
        { 280016, "GC", "Physical GPIO Voltage I/O" },
    };
    int previousWidth = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.letter);
        std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (c.model, nullptr, nullptr));
        auto* point = dynamic_cast<XIO*> (model.get());
        ASSERT_NE (point, nullptr);
        point->XsetBehavior (KorvelIOBehaviorOutput);
        std::unique_ptr<XBaseObject> made (point->XcreateGUIObject (nullptr));
        auto* view = dynamic_cast<XGUIIO*> (made.get());
        ASSERT_NE (view, nullptr);
        auto* tooltipped = dynamic_cast<SettableTooltipClient*> (view);
        ASSERT_NE (tooltipped, nullptr);
        EXPECT_EQ (tooltipped->getTooltip(), String (c.tooltip));
        view->setSize (15, 10);

        Image image (Image::ARGB, 15, 10, true);
        {
            Graphics g (image);
            g.fillAll (Colours::black);
            view->paint (g);
        }
        // Letter pixels are the grey ones: the fill is green and the outline black.
        int left = 15, right = -1;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 15; ++x)
                if (image.getPixelAt (x, y).getRed() > 0x50)
                {
                    left = jmin (left, x);
                    right = jmax (right, x);
                }
        ASSERT_GE (right, left);
        EXPECT_GE (left, 1);
        EXPECT_GT (right - left + 1, previousWidth - (previousWidth > 0 ? 2 : 0));
        EXPECT_EQ (image.getPixelAt (14, 9).getRed(), 0);     // below the letter box: fill or outline only
        previousWidth = right - left + 1;
        made.reset();
    }
}

// The local wires: dark blue and 1 pixel, orange and 4 while selected with all their bends, red
// and 4 while shown in a loop, and dark blue again when the loop display ends.
TEST_F (XGUIDSPPinViewTest, LocalWiresShowSelectionAndLoopsInTheirColours)
{
    auto& a = xaddModule (C_gainID, { 40, 60, 120, 100 }, 1, "A");
    auto& b = xaddModule (C_gainID, { 360, 60, 120, 100 }, 1, "B");
    // A wire of the document, shown when the editor opens: dark blue from the start.
    auto& c = xaddModule (C_gainID, { 40, 260, 120, 100 }, 1, "C");
    auto& d = xaddModule (C_gainID, { 360, 260, 120, 100 }, 1, "D");
    ASSERT_NE (c.XgetOutputPoint (0)->XcreateNewOutputLink (c.XgetComponentID(), 0, d.XgetComponentID(), 0), nullptr);
    xshowEditor();
    auto& aView = xmoduleView (a);
    auto& bView = xmoduleView (b);
    ASSERT_EQ (xout (xmoduleView (c), 0).XgetOutputLinks().size(), 1);
    auto* documentWire = xout (xmoduleView (c), 0).XgetOutputLinks()[0];
    EXPECT_EQ (documentWire->getStrokeFill().colour, Colour (0xFF00008B));
    const auto opened = xscreenshot ("dsp-wire-document");
    // A 1-pixel line on a grid coordinate covers two pixel rows half each: one of them is blue.
    const int wireMiddle = (documentWire->XgetStartX() + documentWire->XgetEndX()) / 2;
    bool blue = false;
    for (int row = documentWire->XgetStartY() - 1; row <= documentWire->XgetStartY(); ++row)
    {
        const Colour p (xpixel (opened, { wireMiddle, row }));
        blue = blue || (p.getBlue() > p.getRed() + 30 && p.getBlue() > p.getGreen() + 30);
    }
    EXPECT_TRUE (blue);
    ASSERT_TRUE (xdragLink (xout (aView, 0), xin (bView, 0)));
    ASSERT_TRUE (b.XgetInputPoint (0)->XisConnected());
    ASSERT_EQ (xout (aView, 0).XgetOutputLinks().size(), 1);
    auto* link = dynamic_cast<XGUIDSPLocalAudioLink*> (xout (aView, 0).XgetOutputLinks()[0]);
    ASSERT_NE (link, nullptr);

    const auto stroke = [link] { return std::make_pair (link->getStrokeFill().colour.getARGB(), link->getStrokeType().getStrokeThickness()); };
    link->XsetSelectState (false);
    EXPECT_EQ (stroke(), std::make_pair ((uint32) 0xFF00008B, 1.0f));

    link->XselectAllPoints (true);
    link->XsetSelectState (true);
    EXPECT_EQ (stroke(), std::make_pair ((uint32) 0xFFFFA500, 4.0f));
    // Selecting it again changes nothing.
    link->setStrokeFill (Colours::green);
    link->XsetSelectState (true);
    EXPECT_EQ (stroke().first, (uint32) 0xFF008000);
    link->XsetSelectState (false);
    EXPECT_EQ (stroke(), std::make_pair ((uint32) 0xFF00008B, 1.0f));

    link->XshowLinkLoop (true);
    EXPECT_EQ (stroke(), std::make_pair ((uint32) 0xFFFF0000, 4.0f));
    GuiTestSupport::pumpMessages (30);
    const auto screen = xscreenshot ("dsp-wire-loop");
    const int y = link->XgetStartY();
    const int middle = (link->XgetStartX() + link->XgetEndX()) / 2;
    EXPECT_EQ (xpixel (screen, { middle, y }), 0xFFFF0000u);
    link->XsetSelectState (true);
    link->XshowLinkLoop (false);
    EXPECT_EQ (stroke(), std::make_pair ((uint32) 0xFF00008B, 1.0f));
}
