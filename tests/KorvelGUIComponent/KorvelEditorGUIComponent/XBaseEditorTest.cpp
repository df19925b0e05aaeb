#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorTestSupport.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelUtility/XLiteral.h"

// The editor base over real containers: where pastes land, how a move of the selection is
// clamped, recorded and drawn, and which keys it takes; gestures by real X input.
namespace XBaseEditorTest
{
    using namespace XEditorTest;
    using XSchematicViewTest::XPointSpec;
    using XSchematicViewTest::XTestBlockModel;

    constexpr KorvelObjectID C_rectangleID = 112102;
    constexpr KorvelObjectID C_buttonID = 112005;

    // Test blocks that a schematic takes (its paste bit set); the broken kind's copies lose their
    // points, so links that arrive at a pasted copy of it cannot be rebuilt.
    constexpr KorvelObjectID C_pastableBlockID = 6169101;
    constexpr KorvelObjectID C_brokenBlockID = 6169102;
    constexpr unsigned int C_schematicPasteBit = 2u;

    class XPastableBlock : public XTestBlockModel
    {
    public:
        explicit XPastableBlock (bool breaksCopies) : broken (breaksCopies) {}

        void XobjectInitialize() override
        {
            XTestBlockModel::XobjectInitialize();
            xsetAllowedContainerMask (C_schematicPasteBit);
        }

        // A copy makes the points its counts name (the points' own copies follow them).
        bool XreConstructIOPointsFromDefinition() override
        {
            const int inputs = XgetNumberOfInputConnection();
            const int outputs = XgetNumberOfOutputConnection();
            XsetNumberOfInputConnection (0);
            XsetNumberOfOutputConnection (0);
            XsetNumberOfInputConnection (inputs);
            XsetNumberOfOutputConnection (outputs);
            return true;
        }

        void XobjectClone (XBaseObject* target, bool flag) override
        {
            XTestBlockModel::XobjectClone (target, flag);
            if (auto* copy = dynamic_cast<XTestBlockModel*> (target); copy != nullptr && broken)
                copy->xsetPoints ({}, {});
        }

    private:
        const bool broken;
    };

    XBaseObject* xmakeBlocks (KorvelObjectID id, const void*, KorvelObjectID& gui, bool&, bool&)
    {
        if (id != C_pastableBlockID && id != C_brokenBlockID)
            return nullptr;
        gui = XSchematicViewTest::C_blockViewID;
        return new XPastableBlock (id == C_brokenBlockID);
    }

    // One paste case: the components copied (all in one container), how often the copy is
    // pasted, and where the pasted copies land each time (in copy order).
    struct XPasteCase
    {
        const char* name;
        KorvelObjectID containerID;
        std::vector<Rectangle<int>> copied;
        std::vector<std::vector<Point<int>>> landings;
        int containerWidthAfter;   // the container's width after the last paste
        // Pasted through the schematic editor, whose placement pulls back inside the container
        // what passes its edge: a copy lands beyond the old edge only if the container grew
        // before the copies were placed.
        bool placesInside = false;
    };

    const std::vector<XPasteCase> C_pasteCases = {
        { "one component thrice", 130020, { { 100, 100, 60, 40 } },
          { { { 120, 120 } }, { { 140, 140 } }, { { 160, 160 } } }, 700 },
        { "a column: maxWidth + 70 per paste", 130020, { { 100, 50, 60, 30 }, { 100, 150, 80, 30 } },
          { { { 250, 50 }, { 250, 150 } }, { { 400, 50 }, { 400, 150 } } }, 700 },
        { "a row: maxHeight + 10 per paste", 130020, { { 50, 100, 60, 30 }, { 200, 100, 60, 50 } },
          { { { 50, 160 }, { 200, 160 } }, { { 50, 220 }, { 200, 220 } } }, 700 },
        { "a column at x 0", 130020, { { 0, 50, 60, 30 }, { 0, 150, 60, 30 } },
          { { { 130, 50 }, { 130, 150 } } }, 700 },
        { "near the right and bottom edges: pulled back", 130020, { { 630, 455, 60, 40 } },
          { { { 640, 460 } } }, 700 },
        { "wider than the page: no dx, the page keeps its size", 130020, { { 10, 10, 60, 40 }, { 680, 200, 60, 40 } },
          { { { 10, 30 }, { 680, 220 } } }, 700 },
        // A document refits itself to its content and the title block (300 wide) after each add.
        { "wider than the schematic: no dx, the schematic grows", 130005, { { 10, 10, 60, 40 }, { 680, 200, 60, 40 } },
          { { { 10, 30 }, { 680, 220 } } }, 740 + 300 },
        // The copy past the old edge comes first, before any add could refit the schematic.
        { "wider than the schematic: grown before the placement", 130005, { { 680, 200, 60, 40 }, { 10, 10, 60, 40 } },
          { { { 680, 220 }, { 10, 30 } } }, 740 + 300, true },
    };

    class XBaseEditorTest : public XEditorFixture
    {
    protected:
        void SetUp() override
        {
            XEditorFixture::SetUp();
            XSchematicViewTest::xextraMaker() = &xmakeBlocks;
        }

        // The base editor itself over a container, shown in the fixture's window.
        XBaseEditor& xshowBaseEditor (XBaseContainer& container, Rectangle<int> area = { 0, 0, C_windowWidth, C_windowHeight },
                                      bool schematicEditor = false)
        {
            if (schematicEditor)
                editors.push_back (std::make_unique<XSchematicEditor> (&container));
            else
                editors.push_back (std::make_unique<XBaseEditor> (&container));
            return xshow (*editors.back(), area);
        }

        // The models of the selected views, in selection order.
        static std::vector<XSizableComponent*> xselectedModels (XBaseEditor& target)
        {
            std::vector<XSizableComponent*> models;
            for (auto* view : target.XgetSelectedComponents())
                models.push_back (dynamic_cast<XSizableComponent*> (view->XgetDataModel()));
            return models;
        }

        static Point<int> xposition (XSizableComponent* model)
        {
            int x = 0, y = 0, w = 0, h = 0;
            if (model != nullptr)
                model->XgetComponentDimension (x, y, w, h);
            return { x, y };
        }
    };
}

using namespace XBaseEditorTest;

// The paste table: offsets by the copied group's shape and the paste count, kept inside the
// container, and a group too wide for its container pasted without horizontal offset, growing
// an auto-expandable container. Every paste is one undo step; a new copy starts at the first
// offset again.
TEST_F (XBaseEditorTest, PastesLandByTheGroupsShapeAndStayInsideTheContainer)
{
    for (const auto& row : C_pasteCases)
    {
        SCOPED_TRACE (row.name);
        auto& container = xmakeContainer (row.containerID, C_windowWidth, C_windowHeight);
        std::vector<XBaseObject*> copied;
        for (const auto& area : row.copied)
            copied.push_back (&xaddChild (container, C_rectangleID, area));
        // The size the case starts from (a document has refitted itself to its content).
        container.XsetContainerSize (C_windowWidth, C_windowHeight);
        auto& target = xshowBaseEditor (container, { 0, 0, C_windowWidth, C_windowHeight }, row.placesInside);

        xselect (target, {});
        for (auto* model : copied)
            target.XguiComponentMultipleSelectRequestHandler (xviewOf (target, *model));
        xkey (target, "ctrl+c");
        ASSERT_EQ (XBaseEditor::XgetGlobalCopyBuffer().size(), (int) copied.size());

        for (size_t paste = 0; paste < row.landings.size(); ++paste)
        {
            SCOPED_TRACE ("paste " + std::to_string (paste + 1));
            const int steps = xundoSteps (container);
            const int children = container.XgetNumberOfChild();
            xkey (target, "ctrl+v");

            EXPECT_EQ (container.XgetNumberOfChild(), children + (int) copied.size());
            EXPECT_EQ (xundoSteps (container), steps + 1) << "one paste, one undo step";
            const auto pasted = xselectedModels (target);
            ASSERT_EQ (pasted.size(), row.landings[paste].size()) << "the pasted views come selected";
            for (size_t i = 0; i < pasted.size(); ++i)
                EXPECT_EQ (xposition (pasted[i]), row.landings[paste][i]) << "copy " << i;
        }
        EXPECT_EQ (container.XgetContainerWidth(), row.containerWidthAfter);
        EXPECT_TRUE (xwarnings().isEmpty());

        // A new copy of the same components starts at the first offset again.
        if (row.landings.size() > 1)
        {
            xselect (target, {});
            for (auto* model : copied)
                target.XguiComponentMultipleSelectRequestHandler (xviewOf (target, *model));
            xkey (target, "ctrl+c");
            xkey (target, "ctrl+v");
            const auto again = xselectedModels (target);
            ASSERT_EQ (again.size(), row.landings[0].size());
            for (size_t i = 0; i < again.size(); ++i)
                EXPECT_EQ (xposition (again[i]), row.landings[0][i]) << "copy " << i;
        }

        editors.clear();
    }
}

// A container that refuses some of the copies takes the rest and warns once with message 159:
// a page's button and rectangle copied, pasted into a schematic (which takes drawing elements).
TEST_F (XBaseEditorTest, ARefusingContainerTakesTheRestAndWarnsOnce)
{
    auto& page = xmakeContainer (130020, C_windowWidth, C_windowHeight);
    auto& button = xaddChild (page, C_buttonID, { 40, 40, 80, 40 });
    auto& rectangle = xaddChild (page, C_rectangleID, { 40, 140, 80, 40 });
    auto& schematic = xmakeContainer (130005, C_secondWindowWidth, C_windowHeight);
    auto& source = xshowBaseEditor (page);
    editors.push_back (std::make_unique<XBaseEditor> (&schematic));
    auto& target = *editors.back();
    xshowSideBySide (source, target);

    xselect (source, { &button, &rectangle });
    xkey (source, "ctrl+c");
    xkey (target, "ctrl+v");

    EXPECT_EQ (schematic.XgetNumberOfChild(), 1);
    ASSERT_EQ (target.XgetNumberOfSelectedComponents(), 1);
    EXPECT_EQ (target.XgetSelectedComponents().getFirst()->XgetDataModel()->XgetObjectID(), C_rectangleID);
    EXPECT_EQ (xwarnings(), StringArray (XLiteral::XgetString (XBaseEditor::C_pasteRefusedMessageID)));
}

// Links between pasted blocks are rebuilt between the new blocks; a link that cannot be rebuilt
// warns with message 160 (the blocks stay pasted).
TEST_F (XBaseEditorTest, LinksBetweenPastedBlocksAreRebuiltOrWarnedAbout)
{
    struct Case { const char* name; KorvelObjectID targetKind; bool rebuilt; };
    for (const auto& c : { Case { "linked blocks", C_pastableBlockID, true }, Case { "a copy without points", C_brokenBlockID, false } })
    {
        SCOPED_TRACE (c.name);
        auto& schematic = xmakeContainer (130005, C_windowWidth, C_windowHeight);
        auto& from = xaddChild<XTestBlockModel> (schematic, C_pastableBlockID, { 40, 40, 100, 80 }, "From");
        auto& to = xaddChild<XTestBlockModel> (schematic, c.targetKind, { 300, 40, 100, 80 }, "To");
        from.xsetPoints ({}, { XPointSpec { KorvelIOBehaviorOutput, 0 } });
        to.xsetPoints ({ XPointSpec { KorvelIOBehaviorInput, 0 } }, {});
        ASSERT_NE (from.XgetOutputPoint (0)->XcreateNewOutputLink (from.XgetComponentID(), 0, to.XgetComponentID(), 0), nullptr);
        auto& target = xshowBaseEditor (schematic);
        const int warnings = xwarnings().size();

        xselect (target, { &from, &to });
        xkey (target, "ctrl+c");
        xkey (target, "ctrl+v");

        const auto pasted = xselectedModels (target);
        ASSERT_EQ (pasted.size(), 2u);
        auto* newFrom = dynamic_cast<XTestBlockModel*> (pasted[0]);
        auto* newTo = dynamic_cast<XTestBlockModel*> (pasted[1]);
        ASSERT_NE (newFrom, nullptr);
        ASSERT_NE (newTo, nullptr);
        EXPECT_NE (newFrom->XgetComponentID(), from.XgetComponentID());
        ASSERT_NE (newFrom->XgetOutputPoint (0), nullptr);
        const auto& links = newFrom->XgetOutputPoint (0)->XgetOutputLinks();
        if (c.rebuilt)
        {
            ASSERT_EQ (links.size(), 1);
            EXPECT_EQ (links.getFirst()->XgetDestCompID(), newTo->XgetComponentID());
            EXPECT_TRUE (newTo->XgetInputPoint (0)->XisConnected());
            ASSERT_NE (to.XgetInputPoint (0)->XgetInputLink(), nullptr);
            EXPECT_EQ (to.XgetInputPoint (0)->XgetInputLink()->XgetSourceCompID(), from.XgetComponentID()) << "the original keeps its own link";
            EXPECT_EQ (xwarnings().size(), warnings);
        }
        else
        {
            EXPECT_TRUE (links.isEmpty());
            EXPECT_EQ (xwarnings().size(), warnings + 1);
            EXPECT_EQ (xwarnings()[warnings], XLiteral::XgetString (XBaseEditor::C_pasteLinksMessageID));
        }
        editors.clear();
    }
}

// What records an undo step: a blocked arrow step and a click without a move record nothing; an
// arrow step inside the container is one step; one mouse drag of three selected views is one
// step, and one undo puts all three back.
TEST_F (XBaseEditorTest, OnlyARealMoveRecordsOneUndoStepPerGesture)
{
    auto& page = xmakeContainer (130020, C_windowWidth, C_windowHeight);
    auto& top = xaddChild (page, C_rectangleID, { 100, 0, 60, 40 });
    auto& second = xaddChild (page, C_rectangleID, { 200, 100, 60, 40 });
    auto& third = xaddChild (page, C_rectangleID, { 300, 200, 60, 40 });
    auto& target = xshowBaseEditor (page);

    xselect (target, { &top });
    int steps = xundoSteps (page);
    xkey (target, "Up");
    EXPECT_EQ (xundoSteps (page), steps) << "blocked at the top edge";
    EXPECT_EQ (xposition (dynamic_cast<XSizableComponent*> (&top)), Point<int> (100, 0));
    xkey (target, "Down");
    EXPECT_EQ (xundoSteps (page), steps + 1);
    EXPECT_EQ (xposition (dynamic_cast<XSizableComponent*> (&top)), Point<int> (100, 10));

    // A click on a view (its border) without a move.
    steps = xundoSteps (page);
    ASSERT_TRUE (xclick (xonScreen (*xviewOf (target, second), { 2, 20 })));
    EXPECT_EQ (target.XgetNumberOfSelectedComponents(), 1);
    EXPECT_EQ (xundoSteps (page), steps);

    // Three selected, dragged by one of them.
    xselect (target, { &top, &second, &third });
    steps = xundoSteps (page);
    auto* grip = xviewOf (target, second);
    ASSERT_TRUE (xdrag (xonScreen (*grip, { 2, 20 }), xonScreen (*grip, { 2 + 57, 20 + 43 })));
    EXPECT_EQ (xundoSteps (page), steps + 1);
    EXPECT_EQ (xposition (dynamic_cast<XSizableComponent*> (&second)), Point<int> (250, 140)) << "snapped down to 10";
    EXPECT_EQ (xposition (dynamic_cast<XSizableComponent*> (&third)), Point<int> (350, 240));

    dynamic_cast<XUndoableContainer&> (page).XperformUndoAction();
    GuiTestSupport::pumpMessages (20);
    std::vector<Point<int>> restored;
    for (auto* child : page.XgetAllChildrenArray())
        restored.push_back (xposition (dynamic_cast<XSizableComponent*> (child)));
    std::sort (restored.begin(), restored.end(), [] (auto a, auto b) { return a.x < b.x; });
    EXPECT_EQ (restored, (std::vector<Point<int>> { { 100, 10 }, { 200, 100 }, { 300, 200 } }));
}

// With more selected views than CONSOLE_EDITING_SIMPLIFY_COUNT, a move drags outlines: while
// the button is held the six views are hidden and six outlines shown; after the release the
// views are back at their new place and the outlines gone.
TEST_F (XBaseEditorTest, ALargeSelectionMovesAsOutlinesUntilTheRelease)
{
    XSystemSetting::XgetInstance()->CONSOLE_EDITING_SIMPLIFY_COUNT = 5;
    auto& page = xmakeContainer (130020, C_windowWidth, C_windowHeight);
    std::vector<XBaseObject*> models;
    for (int i = 0; i < 6; ++i)
        models.push_back (&xaddChild (page, C_buttonID, { 40 + (i % 3) * 120, 40 + (i / 3) * 100, 80, 40 }));
    auto& target = xshowBaseEditor (page);
    target.XclearAllComponentSelection();
    for (auto* model : models)
        target.XguiComponentMultipleSelectRequestHandler (xviewOf (target, *model));

    const auto countOutlines = [&target]
    {
        int outlines = 0;
        for (auto* child : target.getChildren())
            outlines += dynamic_cast<XGUIRectangle*> (child) != nullptr && child->isVisible() ? 1 : 0;
        return outlines;
    };
    const auto countHidden = [&]
    {
        int hidden = 0;
        for (auto* model : models)
            hidden += xviewOf (target, *model)->isVisible() ? 0 : 1;
        return hidden;
    };

    // The outline of the first view where the gesture has moved it so far.
    const auto firstOutlineAt = [&target] (Point<int> position)
    {
        for (auto* child : target.getChildren())
            if (auto* outline = dynamic_cast<XGUIRectangle*> (child); outline != nullptr && outline->isVisible())
            {
                int x = 0, y = 0, w = 0, h = 0;
                outline->XgetRectangleSizePosition (x, y, w, h);
                return Point<int> (x, y) == position;
            }
        return false;
    };

    // A check that fails while the button is held must not leave it held for the tests after.
    struct XReleaseButton
    {
        ~XReleaseButton()
        {
            if (ModifierKeys::currentModifiers.isLeftButtonDown())
                GuiTestSupport::runXdotool ({ "mouseup", "1" });
        }
    } release;

    auto* grip = xviewOf (target, *models[0]);
    const auto from = xonScreen (*grip, { 10, 10 });
    const auto to = from + Point<int> (60, 50);
    ASSERT_TRUE (xmoveTo (from) && xawaitPointer (from, false));
    ASSERT_TRUE (GuiTestSupport::runXdotool ({ "mousedown", "1" }) && xawaitPointer (from, true));
    for (int i = 1; i <= 4; ++i)
    {
        const auto at = from + (to - from) * i / 4;
        ASSERT_TRUE (xmoveTo (at) && xawaitPointer (at, true));
        GuiTestSupport::pumpMessages (20);
    }
    // The filter delivers the newest step 40 ms after it was queued.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return firstOutlineAt ({ 40 + 60, 40 + 50 }); }));
    EXPECT_EQ (countOutlines(), 6);
    EXPECT_EQ (countHidden(), 6);
    const auto held = xscreenshot ("base-editor-outline-move");
    // Where the first view stood, the grid shows; its outline's red edge lies at its new place.
    EXPECT_TRUE (xsameColour (xpixelOf (held, target, { 80, 60 }), xtilePixel ({ 80, 60 })));

    ASSERT_TRUE (GuiTestSupport::runXdotool ({ "mouseup", "1" }) && xawaitPointer (to, false));
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return countOutlines() == 0; }));
    EXPECT_EQ (countOutlines(), 0);
    EXPECT_EQ (countHidden(), 0);
    for (size_t i = 0; i < models.size(); ++i)
        EXPECT_EQ (xposition (dynamic_cast<XSizableComponent*> (models[i])),
                   Point<int> (40 + ((int) i % 3) * 120 + 60, 40 + ((int) i / 3) * 100 + 50)) << i;
}

// Escape deselects in every mode; in run-time mode the editing keys do nothing, and every key is
// consumed.
TEST_F (XBaseEditorTest, EscapeDeselectsInRunTimeAndEveryKeyIsConsumed)
{
    auto& page = xmakeContainer (130020, C_windowWidth, C_windowHeight);
    auto& rectangle = xaddChild (page, C_rectangleID, { 100, 100, 60, 40 });
    auto& target = xshowBaseEditor (page);
    target.XsetGUIContainerMode (KorvelGUIRunTimeMode);
    target.XsetEditingState (false);

    struct Case { const char* key; KeyPress press; };
    for (const auto& c : { Case { "Delete", KeyPress (KeyPress::deleteKey) }, Case { "Down", KeyPress (KeyPress::downKey) },
                           Case { "ctrl+c", KeyPress ('c', ModifierKeys::commandModifier, 0) }, Case { "a", KeyPress ('a') } })
    {
        SCOPED_TRACE (c.key);
        xselect (target, { &rectangle });
        EXPECT_TRUE (target.keyPressed (c.press));
        xkey (target, c.key);
        EXPECT_EQ (page.XgetNumberOfChild(), 1);
        EXPECT_EQ (xposition (dynamic_cast<XSizableComponent*> (&rectangle)), Point<int> (100, 100));
        EXPECT_EQ (target.XgetNumberOfSelectedComponents(), 1);
    }
    EXPECT_TRUE (XBaseEditor::XgetGlobalCopyBuffer().isEmpty());

    xkey (target, "Escape");
    EXPECT_EQ (target.XgetNumberOfSelectedComponents(), 0);
}

// Restacking, delete and the container's size: to back and to front change the display order and
// the views' stacking without an undo step; the Delete key takes the selected components out as one
// undo step and tells the host each removed component, and one undo brings them back; a new
// container size reaches the editor's bounds and the host.
TEST_F (XBaseEditorTest, RestackDeleteAndResizeReachTheContainerAndTheHost)
{
    auto& page = xmakeContainer (130020, C_windowWidth, C_windowHeight);
    auto& first = xaddChild (page, C_rectangleID, { 40, 40, 60, 40 });
    auto& second = xaddChild (page, C_rectangleID, { 140, 40, 60, 40 });
    auto& third = xaddChild (page, C_rectangleID, { 240, 40, 60, 40 });
    auto& target = xshowBaseEditor (page);
    XEditorTest::XRecordingEditorListener host;
    target.XaddEditorListener (&host);
    const auto stackedAt = [&target] (XBaseObject& model)
    {
        return target.getIndexOfChildComponent (dynamic_cast<Component*> (xviewOf (target, model)));
    };

    const int steps = xundoSteps (page);
    dynamic_cast<XComponent&> (page).XsetModifiedState (false);
    ASSERT_FALSE (target.XisContentModified());
    xselect (target, { &third });
    target.XguiComponentMoveToBackRequestHandler();
    EXPECT_EQ (third.XgetDisplayOrder(), 0);
    EXPECT_LT (stackedAt (third), stackedAt (first));
    EXPECT_LT (stackedAt (third), stackedAt (second));
    xselect (target, { &first });
    target.XguiComponentMoveToTopRequestHandler();
    EXPECT_EQ (first.XgetDisplayOrder(), 2);
    EXPECT_EQ (second.XgetDisplayOrder(), 1);
    EXPECT_GT (stackedAt (first), stackedAt (second));
    EXPECT_TRUE (target.XisContentModified());
    EXPECT_EQ (xundoSteps (page), steps) << "restacking is not recorded";

    // Delete by the key.
    const auto firstID = first.XgetComponentID();
    const auto secondID = second.XgetComponentID();
    xselect (target, { &first, &second });
    host.xclear();
    xkey (target, "Delete");
    ASSERT_EQ (page.XgetNumberOfChild(), 1);
    EXPECT_EQ (page.XgetAllChildrenArray().getFirst(), &third);
    EXPECT_EQ (target.XgetNumberOfSelectedComponents(), 0);
    EXPECT_EQ (host.lines, StringArray ("removed " + String (firstID), "removed " + String (secondID)));
    EXPECT_EQ (xundoSteps (page), steps + 1) << "one delete, one undo step";
    xkey (target, "ctrl+z");
    EXPECT_EQ (page.XgetNumberOfChild(), 3);

    // The container's size.
    host.xclear();
    page.XsetContainerSize (640, 420);
    EXPECT_EQ (target.getBounds(), Rectangle<int> (0, 0, 640, 420));
    EXPECT_EQ (host.lines, StringArray ("resized 640 420"));
    target.XremoveEditorListener (&host);
}
