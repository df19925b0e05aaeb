#include "XSchematicViewTestSupport.h"

using namespace XSchematicViewTest;

// The host itself: the window is on the display, the factory makes the test blocks with the
// model's own points, and the editor files one view per block.
class XSchematicViewHostTest : public XSchematicViewFixture {};

TEST_F (XSchematicViewHostTest, TheEditorShowsOneViewPerBlockInARealWindow)
{
    auto& a = xaddBlock ({ 20, 20, 120, 100 }, xpoints (2, KorvelIOBehaviorInput), xpoints (3, KorvelIOBehaviorOutput), "A");
    auto& b = xaddBlock ({ 300, 40, 120, 100 }, xpoints (1, KorvelIOBehaviorInOut), {}, "B");
    ASSERT_EQ (a.XgetNumberOfInputConnection(), 2);
    ASSERT_EQ (a.XgetNumberOfOutputConnection(), 3);
    EXPECT_EQ (a.XgetOutputPoint (2)->XgetPointIndex(), 2);
    EXPECT_EQ (b.XgetInputPoint (0)->XgetPointBehavior(), (int) KorvelIOBehaviorInOut);

    auto& shown = xshowEditor();
    EXPECT_TRUE (shown.isShowing());
    EXPECT_NE (dynamic_cast<XBaseEditor*> (&shown), nullptr);
    EXPECT_EQ (shown.XgetNumberOfChild(), 2);
    auto* view = xview (a);
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getParentComponent(), &shown);
    EXPECT_EQ (xscreen (shown, { 0, 0 }), Point<int> (C_windowX, C_windowY));
}
