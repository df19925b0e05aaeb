#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/XPointKindTestSupport.h"

#include <gtest/gtest.h>

// The ports of the system view, each kind as the factory makes it for its model port: the
// colour by state (translucent without a cable, opaque with one, brown selected, red as a drop
// target even when selected), the glyph or box with its icon, and the plain port's white box
// that the Dante routing points rely on.

using namespace XPointKindTest;

namespace
{
    enum XPortDrawing
    {
        XPortAudioGlyph,
        XPortLogicGlyph,
        XPortControlGlyph,
        XPortBoxWithIcon
    };

    struct XSystemPortKind
    {
        KorvelObjectID model;
        const char* viewClass;
        XPortDrawing drawing;
        uint32 free;
        uint32 linked;
    };

    const XSystemPortKind C_systemPortKinds[] = {
        { 280004, "XGUISystemAudioIO", XPortAudioGlyph, 0x662020a0u, 0xff2020a0u },
        { 280005, "XGUISystemLogicIO", XPortLogicGlyph, 0x662020a0u, 0xff2020a0u },
        { 280008, "XGUISystemControlIO", XPortControlGlyph, 0x662020a0u, 0xff2020a0u },
        { 280002, "XGUISystemNetworkAudioIO", XPortAudioGlyph, 0x66202020u, 0xff202020u },
        { 280003, "XGUISystemNetworkLogicIO", XPortLogicGlyph, 0x66202020u, 0xff202020u },
        { 280007, "XGUISystemNetworkControlIO", XPortControlGlyph, 0x66202020u, 0xff202020u },
        { 280010, "XGUISystemRS232IO", XPortBoxWithIcon, 0x66ffc0cbu, 0xffffc0cbu },
        { 280011, "XGUISystemRS485IO", XPortBoxWithIcon, 0x66ffc0cbu, 0xffffc0cbu },
        { 280012, "XGUISystemPotIO", XPortBoxWithIcon, 0x66ffc0cbu, 0xffffc0cbu },
        { 280009, "XGUISystemEthernetIO", XPortBoxWithIcon, 0x66ffc0cbu, 0xffffc0cbu },
        { 280020, "XGUISystemUSBIO", XPortBoxWithIcon, 0x66ffc0cbu, 0xffffc0cbu },
    };

    // A pixel inside the drawing for the behaviour, and one that the drawing leaves empty (none
    // for the full box).
    Point<int> xportInside (XPortDrawing drawing, int behaviour)
    {
        switch (drawing)
        {
            case XPortLogicGlyph:   return behaviour == KorvelIOBehaviorOutput ? Point<int> (12, 4) : behaviour == KorvelIOBehaviorInput ? Point<int> (3, 4) : Point<int> (7, 4);
            case XPortAudioGlyph:   return behaviour == KorvelIOBehaviorOutput ? Point<int> (10, 4) : Point<int> (5, 4);
            case XPortControlGlyph: return { 7, 4 };
            case XPortBoxWithIcon:      return { 13, 5 };
        }
        return {};
    }

    Point<int> xportOutside (XPortDrawing drawing, int behaviour)
    {
        switch (drawing)
        {
            // The triangles point the way the signal goes.
            case XPortLogicGlyph:   return behaviour == KorvelIOBehaviorOutput ? Point<int> (1, 1) : behaviour == KorvelIOBehaviorInput ? Point<int> (13, 1) : Point<int> (1, 1);
            case XPortAudioGlyph:   return behaviour == KorvelIOBehaviorOutput ? Point<int> (0, 4) : Point<int> (14, 0);
            case XPortControlGlyph: return behaviour == KorvelIOBehaviorInOut ? Point<int> (1, 1) : Point<int> (7, 9);
            case XPortBoxWithIcon:      return { -1, -1 };
        }
        return {};
    }

    class XSystemPortViewTest : public XPointKindFixture {};
}

TEST_F (XSystemPortViewTest, EveryKindColoursItsGlyphOrBoxByState)
{
    const XState states[] = { XFree, XLinked, XSelected, XDropTarget };
    const int behaviours[] = { KorvelIOBehaviorInput, KorvelIOBehaviorOutput, KorvelIOBehaviorInOut };

    struct XShown
    {
        const XSystemPortKind* kind;
        int behaviour;
        XState state;
        XGUIIO* view;
    };
    std::vector<XShown> shown;

    int row = 0;
    for (const auto& kind : C_systemPortKinds)
    {
        int column = 0;
        for (int behaviour : behaviours)
            for (auto state : states)
            {
                auto* view = xpoint (kind.model, behaviour, state, { 10 + column * 24, 10 + row * 20 });
                ASSERT_NE (view, nullptr) << kind.viewClass;
                EXPECT_EQ (String (typeid (*view).name()).contains (kind.viewClass), true) << typeid (*view).name();
                EXPECT_EQ (view->getWidth(), 15);
                EXPECT_EQ (view->getHeight(), 10);
                shown.push_back ({ &kind, behaviour, state, view });
                ++column;
            }
        ++row;
    }
    GuiTestSupport::pumpMessages (50);
    const auto screen = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("system-port-kinds"));
    ASSERT_TRUE (screen.isValid());

    for (const auto& s : shown)
    {
        const uint32 expected = s.state == XFree ? s.kind->free
                              : s.state == XLinked ? s.kind->linked
                              : s.state == XSelected ? 0xffc6802fu
                                                     : 0xffff0000u;
        const String what = String (s.kind->viewClass) + " behaviour " + String (s.behaviour) + " state " + String ((int) s.state);

        const auto image = xsnapshot (*s.view);
        String report;
        EXPECT_TRUE (xpixelsNear (image, { xportInside (s.kind->drawing, s.behaviour) }, Colour (expected), report)) << what << ": " << report;
        const auto empty = xportOutside (s.kind->drawing, s.behaviour);
        if (empty.x >= 0)
            EXPECT_EQ (image.getPixelAt (empty.x, empty.y).getAlpha(), 0) << what;

        // On the screen, over the white page.
        const auto inside = xportInside (s.kind->drawing, s.behaviour);
        const auto onScreen = xscreenPixel (screen, *s.view, inside);
        EXPECT_TRUE (xnear (onScreen, Colours::white.overlaidWith (Colour (expected)))) << what << " " << xhex (onScreen);
    }
}

TEST_F (XSystemPortViewTest, BoxKindsDrawTheirIconAtTwoZeroAndWithoutModelOnlyTheIcon)
{
    // The icons of the box kinds are 10 by 8 (the USB one may be missing from the resources).
    auto& rs232 = xunbound<XGUISystemRS232IO> ({ 10, 10 });
    auto& ethernet = xunbound<XGUISystemEthernetIO> ({ 40, 10 });
    auto& audio = xunbound<XGUISystemAudioIO> ({ 70, 10 });
    auto& plain = xunbound<XGUISystemIO> ({ 100, 10 });
    GuiTestSupport::pumpMessages (20);

    const std::pair<XGUIIO*, const Image*> boxes[] = { { &rs232, &XGUIConstant::C_rs232IOImageData },
                                                       { &ethernet, &XGUIConstant::C_interfaceIOImageData } };
    for (auto pair : boxes)
    {
        auto& view = *pair.first;
        const auto& icon = *pair.second;
        ASSERT_TRUE (icon.isValid());
        EXPECT_EQ (icon.getWidth(), 10);
        EXPECT_EQ (icon.getHeight(), 8);
        const auto image = xsnapshot (view);
        // No box: the corner right of the icon is empty; the icon's own pixels are drawn at (2, 0).
        EXPECT_EQ (image.getPixelAt (13, 5).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (1, 9).getAlpha(), 0);
        int matching = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                if (xnear (image.getPixelAt (x + 2, y), icon.getPixelAt (x, y)))
                    ++matching;
        EXPECT_EQ (matching, 80);
    }

    // A glyph kind without model, and the plain port, draw the white box; the plain port is red
    // while selected, with or without a cable.
    for (auto* view : { (XGUIIO*) &audio, (XGUIIO*) &plain })
    {
        const auto image = xsnapshot (*view);
        String report;
        EXPECT_TRUE (xpixelsNear (image, { { 7, 5 }, { 1, 5 }, { 13, 5 } }, Colours::white, report)) << report;
    }
    plain.XsetSelectState (true);
    String report;
    EXPECT_TRUE (xpixelsNear (xsnapshot (plain), { { 7, 5 } }, Colours::red, report)) << report;
}

TEST_F (XSystemPortViewTest, ThePlainPortIsAWhiteBoxWithOrWithoutCableAndRedWhileSelected)
{
    auto* free = xpoint<XGUISystemIO> (80002, KorvelIOBehaviorInput, XFree, { 10, 10 });
    auto* linked = xpoint<XGUISystemIO> (80002, KorvelIOBehaviorInput, XLinked, { 40, 10 });
    auto* selected = xpoint<XGUISystemIO> (80002, KorvelIOBehaviorOutput, XSelected, { 70, 10 });
    ASSERT_TRUE (free != nullptr && linked != nullptr && selected != nullptr);
    // The plain port is the base of the kinds, not one of them.
    EXPECT_EQ (dynamic_cast<XGUISystemAudioIO*> (free), nullptr);

    String report;
    EXPECT_TRUE (xpixelsNear (xsnapshot (*free), { { 7, 5 }, { 1, 1 }, { 13, 8 } }, Colours::white, report)) << report;
    EXPECT_TRUE (xpixelsNear (xsnapshot (*linked), { { 7, 5 } }, Colours::white, report)) << report;
    EXPECT_TRUE (xpixelsNear (xsnapshot (*selected), { { 7, 5 } }, Colours::red, report)) << report;
    // Corners of size 2: the very corner pixel is not fully covered.
    EXPECT_LT (xsnapshot (*free).getPixelAt (0, 0).getAlpha(), 255);
}

// A routing view's point derives from the plain port and keeps its look: a subclass that only
// adds state draws as the plain port does.
TEST_F (XSystemPortViewTest, ASubclassKeepsThePlainPortsLook)
{
    class XRoutingPoint : public XGUISystemIO
    {
    public:
        using XGUISystemIO::XGUISystemIO;
        int channel = 3;
    };

    auto& point = xunbound<XRoutingPoint> ({ 10, 10 });
    point.XsetIOPointSize (20, 12);
    String report;
    EXPECT_TRUE (xpixelsNear (xsnapshot (point), { { 18, 10 }, { 10, 6 } }, Colours::white, report)) << report;
    point.XsetSelectState (true);
    EXPECT_TRUE (xpixelsNear (xsnapshot (point), { { 18, 10 } }, Colours::red, report)) << report;
}
