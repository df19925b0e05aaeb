#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLIO.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLLink.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableLink.h"
#include "KorvelGUIComponent/XCatalogueEditorTestSupport.h"

#include <gtest/gtest.h>

// Control-logic blocks of the embedded catalogue in the schematic editor: a wire drawn by a real X
// drag from a block's output to another block's input is the model's logic wire, shown dark blue,
// and turns both points opaque pink; an output of one signal type does not take a point of another.

namespace
{
    using namespace XSchematicViewTest;

    constexpr KorvelObjectID C_ctlLogicIOBlockID = 800000;
    constexpr KorvelObjectID C_ctlAndBlockID = 800100;

    class XCTLSchematicEditorTest : public XCatalogueEditorTest::XCatalogueEditorFixture {};
}

TEST_F (XCTLSchematicEditorTest, AWireDrawnFromOutputToInputIsTheModelsLogicWireInDarkBlue)
{
    auto& io = xaddModel<XCTLModuleComponent> (C_ctlLogicIOBlockID, { 40, 60, 130, 120 }, "Switch");
    auto& gate = xaddModel<XCTLModuleComponent> (C_ctlAndBlockID, { 400, 60, 120, 100 }, "Gate");
    ASSERT_TRUE (gate.XsetNumberOfInGroup (2));
    // Outside a control schematic the IO block starts without points: it builds them from its
    // definition as a schematic has it do.
    if (io.XgetNumberOfOutputConnection() == 0)
        io.XreConstructIOPointsFromDefinition();
    ASSERT_GE (io.XgetNumberOfOutputConnection(), 1) << io.XgetNumberOfInputConnection();
    xshowEditor();
    auto* ioView = xview<XGUICTLIOModuleComponent> (io);
    auto* gateView = xview<XGUICTLModuleComponent> (gate);
    ASSERT_TRUE (ioView != nullptr && gateView != nullptr);
    ASSERT_GE (gate.XgetNumberOfInputConnection(), 2);

    auto* source = dynamic_cast<XGUICTLLogicIO*> (ioView->XgetOutputGUIPointObject (0));
    auto* target = dynamic_cast<XGUICTLLogicIO*> (gateView->XgetInputGUIPointObject (0));
    auto* other = dynamic_cast<XGUICTLLogicIO*> (gateView->XgetInputGUIPointObject (1));
    ASSERT_TRUE (source != nullptr && target != nullptr && other != nullptr);

    ASSERT_TRUE (xdragPoint (*source, *target));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return gate.XgetInputPoint (0)->XisConnected(); }));
    // The drag's image leaves the screen before anything is read from it.
    ASSERT_TRUE (xdragImageGone (*source));
    EXPECT_FALSE (gate.XgetInputPoint (1)->XisConnected());
    ASSERT_EQ (source->XgetOutputLinks().size(), 1);
    auto* wire = dynamic_cast<XGUICTLLogicLink*> (source->XgetOutputLinks()[0]);
    ASSERT_NE (wire, nullptr);
    EXPECT_NE (dynamic_cast<XCtlLogicLink*> (wire->XgetDataModel()), nullptr);

    // The new wire is selected with its ends: orange and 4 wide; a click on the empty editor
    // gives it back its dark blue.
    ASSERT_TRUE (xclick (xscreen (*editor, { 300, 400 })));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return ! wire->XisSelected() && ! target->XisSelected() && ! source->XisSelected(); }));
    EXPECT_EQ (wire->getStrokeFill().colour.getARGB(), 0xff00008bu);
    EXPECT_FLOAT_EQ (wire->getStrokeType().getStrokeThickness(), 1.0f);

    GuiTestSupport::pumpMessages (50);
    const auto shot = xscreenshot ("ctl-wire-drawn");
    const int y = wire->XgetStartY();
    ASSERT_EQ (wire->XgetEndY(), y);
    const int midX = (wire->XgetStartX() + wire->XgetEndX()) / 2;
    EXPECT_TRUE (xlineAt (shot, { midX, y }, Colour (0xff00008bu)));

    // The joined points are opaque pink; the free one is translucent pink over the grey block.
    const auto pointPixel = [&] (XGUIIO& point, Point<int> inside) { return xpointPixel (shot, point, inside); };
    EXPECT_TRUE (xnear (pointPixel (*target, { 3, 4 }), Colour (0xffffc0cbu), 3)) << pointPixel (*target, { 3, 4 }).toDisplayString (true);
    EXPECT_TRUE (xnear (pointPixel (*source, { 12, 4 }), Colour (0xffffc0cbu), 3)) << pointPixel (*source, { 12, 4 }).toDisplayString (true);
    const auto free = pointPixel (*other, { 3, 4 });
    EXPECT_TRUE (xnear (free, Colour (0xff8a8a8au).overlaidWith (Colour (0x66ffc0cbu)), 4)) << free.toDisplayString (true);
}
