#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLIO.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLLink.h"
#include "KorvelGUIComponent/XPointKindTestSupport.h"

#include <gtest/gtest.h>

// The points and wires of the control-logic schematic as the factory makes them for their
// models: the point's colour by state and its glyph by behaviour, and the wire's stroke by
// selection and loop display.

using namespace XPointKindTest;

namespace
{
    constexpr uint32 C_ctlPointFree = 0x66ffc0cbu;
    constexpr uint32 C_ctlPointLinked = 0xffffc0cbu;
    constexpr uint32 C_ctlPointSelected = 0xffc6802fu;
    constexpr uint32 C_ctlPointDropTarget = 0xffff0000u;
    constexpr uint32 C_ctlWire = 0xff00008bu;
    constexpr uint32 C_ctlWireHighlight = 0xffffa500u;

    struct XCTLPointCase
    {
        KorvelObjectID model;
        const char* viewClass;
        // Per behaviour (input, output, input-output): a pixel inside the glyph and one outside.
        Point<int> inside[3];
        Point<int> outside[3];
    };

    const XCTLPointCase C_ctlPointKinds[] = {
        // Triangles pointing right (input) and left (output), and a diamond.
        { 280017, "XGUICTLLogicIO", { { 3, 4 }, { 12, 4 }, { 7, 4 } }, { { 13, 1 }, { 1, 1 }, { 1, 1 } } },
        // Quadrilaterals narrowing the way the signal goes, and a diamond 10 high.
        { 280018, "XGUICTLNumericIO", { { 7, 4 }, { 7, 4 }, { 7, 8 } }, { { 14, 0 }, { 0, 0 }, { 1, 1 } } },
        // The same rectangle for every behaviour, 8 high.
        { 280019, "XGUICTLByteStreamIO", { { 7, 4 }, { 7, 4 }, { 7, 4 } }, { { 7, 9 }, { 7, 9 }, { 7, 9 } } },
    };

    class XCTLPointAndWireViewTest : public XPointKindFixture
    {
    protected:
        template <typename Kind>
        class XProbe : public Kind
        {
        public:
            using Kind::Kind;
            void xsetBends (int count)    { this->numberOfPoints = count; }
        };

        // A wire of the model kind, with its own view made by the factory.
        XGUILink& xwire (KorvelObjectID id)
        {
            auto* made = XBaseObject::XcreateObject (id, nullptr, nullptr);
            EXPECT_NE (made, nullptr) << id;
            xkeep (std::unique_ptr<XBaseObject> (made));
            std::unique_ptr<XBaseObject> view (made->XcreateGUIObject (nullptr));
            auto* link = dynamic_cast<XGUILink*> (view.get());
            if (link == nullptr)
                throw std::runtime_error ("no wire view made");
            view.release();
            views.push_back (std::unique_ptr<Component> (link));
            return *link;
        }
    };
}

TEST_F (XCTLPointAndWireViewTest, EveryPointKindColoursItsGlyphByStateAndShapesItByBehaviour)
{
    const XState states[] = { XFree, XLinked, XSelected, XDropTarget };
    const uint32 colours[] = { C_ctlPointFree, C_ctlPointLinked, C_ctlPointSelected, C_ctlPointDropTarget };

    int row = 0;
    for (const auto& kind : C_ctlPointKinds)
    {
        int column = 0;
        for (int behaviour = 0; behaviour < 3; ++behaviour)
            for (int s = 0; s < 4; ++s)
            {
                auto* view = xpoint (kind.model, behaviour, states[s], { 10 + column * 24, 10 + row * 20 });
                ASSERT_NE (view, nullptr) << kind.viewClass;
                EXPECT_TRUE (String (typeid (*view).name()).contains (kind.viewClass)) << typeid (*view).name();
                EXPECT_EQ (view->getBounds().getWidth(), 15);
                EXPECT_EQ (view->getBounds().getHeight(), 10);

                const auto image = xsnapshot (*view);
                const String what = String (kind.viewClass) + " behaviour " + String (behaviour) + " state " + String (s);
                String report;
                EXPECT_TRUE (xpixelsNear (image, { kind.inside[behaviour] }, Colour (colours[s]), report)) << what << ": " << report;
                const auto outside = kind.outside[behaviour];
                EXPECT_EQ (image.getPixelAt (outside.x, outside.y).getAlpha(), 0) << what;
                ++column;
            }
        ++row;
    }

    // The screen shows the same colours over the white page.
    GuiTestSupport::pumpMessages (50);
    const auto screen = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("ctl-point-kinds"));
    ASSERT_TRUE (screen.isValid());
    auto* linked = dynamic_cast<XGUIIO*> (views[1].get());
    ASSERT_NE (linked, nullptr);
    EXPECT_TRUE (xnear (xscreenPixel (screen, *linked, { 3, 4 }), Colour (C_ctlPointLinked)));
    auto* free = dynamic_cast<XGUIIO*> (views[0].get());
    EXPECT_TRUE (xnear (xscreenPixel (screen, *free, { 3, 4 }), Colours::white.overlaidWith (Colour (C_ctlPointFree))))
        << xhex (xscreenPixel (screen, *free, { 3, 4 }));
}

TEST_F (XCTLPointAndWireViewTest, APointOfUnknownBehaviourOrWithoutModelIsFilledRed)
{
    auto* plain = xpoint (80003, KorvelIOBehaviorInput, XFree, { 10, 10 });
    auto* odd = xpoint (280017, 5, XFree, { 40, 10 });
    auto& unbound = xunbound<XGUICTLNumericIO> ({ 70, 10 });
    ASSERT_TRUE (plain != nullptr && odd != nullptr);
    EXPECT_NE (dynamic_cast<XGUICTLIO*> (plain), nullptr);
    EXPECT_EQ (dynamic_cast<XGUICTLLogicIO*> (plain), nullptr);

    for (auto* view : { plain, odd, (XGUIIO*) &unbound })
    {
        String report;
        EXPECT_TRUE (xpixelsNear (xsnapshot (*view), { { 0, 0 }, { 14, 9 }, { 7, 5 }, { 0, 9 } }, Colours::red, report))
            << typeid (*view).name() << ": " << report;
    }
}

TEST_F (XCTLPointAndWireViewTest, WiresAreDarkBlueOrangeWhenFullySelectedAndRedInALoop)
{
    struct XWireCase
    {
        KorvelObjectID model;
        uint32 colour;   // at construction
    };
    // The plain kind keeps the link base's black.
    const XWireCase cases[] = { { 90003, 0xff000000u }, { 290014, C_ctlWire }, { 290015, C_ctlWire }, { 290016, C_ctlWire } };
    for (const auto& c : cases)
    {
        auto& wire = xwire (c.model);
        EXPECT_EQ (wire.getStrokeFill().colour.getARGB(), c.colour) << c.model;
        EXPECT_EQ (dynamic_cast<XGUICTLLink*> (&wire) != nullptr, true) << c.model;
    }

    for (KorvelObjectID id : { 290014, 290015, 290016 })
    {
        auto& wire = xwire (id);

        // Selected without bends: all its bends are selected.
        wire.XsetSelectState (true);
        EXPECT_EQ (wire.getStrokeFill().colour.getARGB(), C_ctlWireHighlight) << id;
        EXPECT_FLOAT_EQ (wire.getStrokeType().getStrokeThickness(), 4.0f);

        // Selecting it again leaves the stroke as it is.
        wire.setStrokeFill (Colours::pink);
        wire.XsetSelectState (true);
        EXPECT_EQ (wire.getStrokeFill().colour, Colours::pink);

        wire.XsetSelectState (false);
        EXPECT_EQ (wire.getStrokeFill().colour.getARGB(), C_ctlWire);
        EXPECT_FLOAT_EQ (wire.getStrokeType().getStrokeThickness(), 1.0f);

        // A loop while selected: red and 4 wide; its end gives dark blue and 1 even when selected.
        wire.XsetSelectState (true);
        wire.XshowLinkLoop (true);
        EXPECT_EQ (wire.getStrokeFill().colour.getARGB(), 0xffff0000u);
        EXPECT_FLOAT_EQ (wire.getStrokeType().getStrokeThickness(), 4.0f);
        wire.XshowLinkLoop (false);
        EXPECT_EQ (wire.getStrokeFill().colour.getARGB(), C_ctlWire);
        EXPECT_FLOAT_EQ (wire.getStrokeType().getStrokeThickness(), 1.0f);
    }

    // A selected wire with a bend that is not selected keeps dark blue and 1.
    auto* model = XBaseObject::XcreateObject (290014, nullptr, nullptr);
    xkeep (std::unique_ptr<XBaseObject> (model));
    XProbe<XGUICTLLogicLink> bent (dynamic_cast<XComponent*> (model));
    bent.XobjectInitialize();
    bent.xsetBends (2);
    bent.XsetSelectState (true);
    EXPECT_FALSE (bent.XisAllPointsSelected());
    EXPECT_EQ (bent.getStrokeFill().colour.getARGB(), C_ctlWire);
    EXPECT_FLOAT_EQ (bent.getStrokeType().getStrokeThickness(), 1.0f);
}
