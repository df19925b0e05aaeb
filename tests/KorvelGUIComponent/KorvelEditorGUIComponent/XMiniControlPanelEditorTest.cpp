#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorTestSupport.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingRectangleComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XMiniControlPanelEditor.h"
#include "KorvelUtility/XLiteral.h"

// The editors of the small panels' pages (mini, CAN-bus and Vawen pages): pastes are decided by
// the page's allowed-container bit and placed as the paste put them, nothing is dropped on them,
// and they show the grid without background or hint, or a white sheet while printing.
namespace XMiniControlPanelEditorTest
{
    using namespace XEditorTest;

    // A drawing rectangle whose allowed-container mask is exactly the one its object ID names.
    constexpr KorvelObjectID C_mask32ID = 6169032;
    constexpr KorvelObjectID C_mask512ID = 6169512;
    constexpr KorvelObjectID C_rectangleViewID = 501311;

    class XMaskedRectangle : public XDrawingRectangleComponent
    {
    public:
        explicit XMaskedRectangle (unsigned int maskToUse) : mask (maskToUse) {}

        void XobjectInitialize() override
        {
            XDrawingRectangleComponent::XobjectInitialize();
            xsetAllowedContainerMask (mask);
        }

    private:
        const unsigned int mask;
    };

    XBaseObject* xmakeMasked (KorvelObjectID id, const void*, KorvelObjectID& gui, bool&, bool&)
    {
        if (id != C_mask32ID && id != C_mask512ID)
            return nullptr;
        gui = C_rectangleViewID;
        return new XMaskedRectangle (id == C_mask32ID ? 32u : 512u);
    }

    struct XPlainEditorCase
    {
        const char* name;
        KorvelObjectID pageID;
        KorvelObjectID editorID;
        bool vawen;            // the Vawen editor class, else the mini one
        bool takesMask32;
        bool takesMask512;
    };

    const XPlainEditorCase C_plainEditors[] = {
        { "mini", C_miniPageID, C_miniEditorID, false, true, false },
        { "can", C_canPageID, C_canEditorID, false, true, false },
        { "vawen", C_vawenPageID, C_vawenEditorID, true, false, true },
    };

    class XMiniControlPanelEditorTest : public XEditorFixture
    {
    protected:
        void SetUp() override
        {
            XEditorFixture::SetUp();
            XSchematicViewTest::xextraMaker() = &xmakeMasked;
        }

        // The fixture's plain editor in the main window holding one masked rectangle of each kind.
        void xshowSource()
        {
            xaddModel (C_mask32ID, { 40, 40, 60, 40 }, "Thirty-two");
            xaddModel (C_mask512ID, { 40, 140, 60, 40 }, "Five-twelve");
            xshowEditor();
        }

        // Selects one source rectangle by a real click and copies it with Ctrl+C.
        void xcopyFromSource (XBaseObject& model)
        {
            auto* view = xview<XGUISizableComponent> (*dynamic_cast<XComponent*> (&model));
            ASSERT_NE (view, nullptr);
            // On its border: an unfilled rectangle takes no touch inside.
            ASSERT_TRUE (xclick (xscreen (*view, { 2, 20 })));
            ASSERT_EQ (editor->XgetNumberOfSelectedComponents(), 1);
            ASSERT_TRUE (GuiTestSupport::xdotoolKey (window, "ctrl+c"));
            GuiTestSupport::pumpMessages (30);
            ASSERT_EQ (XBaseEditor::XgetGlobalCopyBuffer().size(), 1);
        }

        // A click on an empty spot of an editor (it takes the keys) and Ctrl+V.
        void xpasteInto (XBaseEditor& target, Component& targetWindow)
        {
            ASSERT_TRUE (xclick (xonScreen (target, { target.getWidth() - 20, 20 })));
            ASSERT_TRUE (GuiTestSupport::xdotoolKey (targetWindow, "ctrl+v"));
            GuiTestSupport::pumpMessages (40);
        }

        XBaseObject& xsourceModel (KorvelObjectID id)
        {
            for (auto* child : xcontainer().XgetAllChildrenArray())
                if (child->XgetObjectID() == id)
                    return *child;
            throw std::runtime_error ("no source model");
        }
    };
}

using namespace XMiniControlPanelEditorTest;

// The factory makes the plain editor of each page kind, and each page takes the pastes whose mask
// holds its bit: 32 the mini and CAN-bus pages, 512 the Vawen page; a refused paste warns once
// with message 159 and adds nothing.
TEST_F (XMiniControlPanelEditorTest, EachPageTakesThePastesItsAllowedBitAccepts)
{
    xshowSource();

    for (const auto& row : C_plainEditors)
    {
        SCOPED_TRACE (row.name);
        auto& page = xmakeContainer (row.pageID, 480, 400);
        auto& target = xmakeEditor (row.editorID, page);
        EXPECT_EQ (dynamic_cast<VawenControlPanelEditor*> (&target) != nullptr, row.vawen);
        EXPECT_EQ (dynamic_cast<XMiniControlPanelEditor*> (&target) != nullptr, ! row.vawen);
        EXPECT_EQ (target.XgetDataModelContainerObject(), &page);
        xshowSideBySide (*editor, target);

        for (const auto& [maskID, takes] : { std::pair<KorvelObjectID, bool> { C_mask32ID, row.takesMask32 },
                                             std::pair<KorvelObjectID, bool> { C_mask512ID, row.takesMask512 } })
        {
            SCOPED_TRACE (maskID);
            const int childrenBefore = page.XgetNumberOfChild();
            const int warningsBefore = xwarnings().size();
            xcopyFromSource (xsourceModel (maskID));
            xpasteInto (target, *secondWindow);

            EXPECT_EQ (page.XgetNumberOfChild(), childrenBefore + (takes ? 1 : 0));
            const auto warnings = xwarnings();
            ASSERT_EQ (warnings.size(), warningsBefore + (takes ? 0 : 1));
            if (! takes)
                EXPECT_EQ (warnings[warnings.size() - 1], XLiteral::XgetString (XBaseEditor::C_pasteRefusedMessageID));
            else
                EXPECT_EQ (target.XgetNumberOfSelectedComponents(), 1) << "the pasted view comes selected";
        }

        editors.pop_back();
        secondWindow.reset();
    }
}

// A paste that passes the page's right edge stays where the paste put it: not pulled back, not
// snapped to the grid (the full page editor does both).
TEST_F (XMiniControlPanelEditorTest, APastePastTheRightEdgeStaysWhereThePastePutIt)
{
    xaddModel (C_mask32ID, { 453, 17, 60, 40 }, "Wide");
    xshowEditor();
    auto& page = xmakeContainer (C_miniPageID, 480, 400);
    auto& target = xmakeEditor (C_miniEditorID, page);
    xshowSideBySide (*editor, target);

    xcopyFromSource (xsourceModel (C_mask32ID));
    xpasteInto (target, *secondWindow);

    ASSERT_EQ (page.XgetNumberOfChild(), 1);
    auto* pasted = dynamic_cast<XSizableComponent*> (page.XgetAllChildrenArray().getFirst());
    ASSERT_NE (pasted, nullptr);
    int x = 0, y = 0, w = 0, h = 0;
    pasted->XgetComponentDimension (x, y, w, h);
    // The group sticks out of the 480-wide page already: no horizontal offset; 20 down.
    EXPECT_EQ (Rectangle<int> (x, y, w, h), Rectangle<int> (453, 37, 60, 40));
    EXPECT_TRUE (xwarnings().isEmpty());
}

// Neither editor takes any drag: no payload kind is of interest, and a palette leaf dragged onto
// the page by the mouse changes nothing.
TEST_F (XMiniControlPanelEditorTest, NoDragIsAcceptedAndADroppedLeafChangesNothing)
{
    for (const auto& row : C_plainEditors)
    {
        SCOPED_TRACE (row.name);
        auto& page = xmakeContainer (row.pageID, 400, 300);
        auto& target = xmakeEditor (row.editorID, page);
        for (const auto type : { XDragAndDropData::C_dragSystemDevice, XDragAndDropData::C_dragSystemComponent,
                                 XDragAndDropData::C_dragDSPModule, XDragAndDropData::C_dragControlLogicBlock,
                                 XDragAndDropData::C_dragPanelControl, XDragAndDropData::C_dragPlacedComponents,
                                 XDragAndDropData::C_dragIOLink, XDragAndDropData::C_dragThirdPartyControl,
                                 XDragAndDropData::C_dragGenericControl, XDragAndDropData::C_dragLuaUIControl,
                                 XDragAndDropData::C_dragProjectPreset })
        {
            XDragAndDropData::Ptr payload (new XDragAndDropData (type));
            payload->XsetDataObjectPtr (&page);
            const DragAndDropTarget::SourceDetails details (var (payload.get()), nullptr, {});
            EXPECT_FALSE (target.isInterestedInDragSource (details)) << "type " << type;
        }
    }

    auto& page = xmakeContainer (C_miniPageID, 480, 400);
    auto& target = xmakeEditor (C_miniEditorID, page);
    xshow (target);
    int dataObject = 0;
    auto& leaves = xleafSource();
    leaves.xaddLeaf ("Dial", XDragAndDropData::C_dragPanelControl, &dataObject);
    GuiTestSupport::pumpMessages (30);

    ASSERT_TRUE (xdrag (leaves.xleafCentre (0), xonScreen (target, { 200, 150 })));
    EXPECT_EQ (leaves.dragsStarted, 1) << "the leaf was dragged";
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&leaves] { return leaves.dragsEnded == 1; })) << "the drag ended";
    EXPECT_EQ (page.XgetNumberOfChild(), 0);
    EXPECT_EQ (target.XgetNumberOfChild(), 0);
    EXPECT_TRUE (xwarnings().isEmpty());
}

// An empty page shows the grid tiles from the editor's origin, with no hint text and no
// background colour even when the page names one; printing shows a white sheet with a 5-pixel
// grey frame as large as the page.
TEST_F (XMiniControlPanelEditorTest, TheGridWithoutHintOrBackgroundAndAWhiteSheetWhilePrinting)
{
    for (const auto& row : C_plainEditors)
    {
        SCOPED_TRACE (row.name);
        auto& page = xmakeContainer (row.pageID, 300, 200);
        auto& target = xmakeEditor (row.editorID, page);
        xshow (target);
        String colour ("red"), image;
        target.XcontainerBackgroundChangedHandler (colour, image);
        target.repaint();
        GuiTestSupport::pumpMessages (40);

        auto screen = xscreenshot (String ("plain-editor-grid-") + row.name);
        EXPECT_EQ (xpointsOffGrid (screen, target, { 0, 0, 420, 160 }), 0) << "grid only: no hint, no colour";

        target.XsetPrintingMode (true);
        target.repaint();
        GuiTestSupport::pumpMessages (40);
        screen = xscreenshot (String ("plain-editor-printing-") + row.name);
        const uint32 grey = Colours::grey.getARGB();
        const uint32 white = Colours::white.getARGB();
        for (const auto& [at, expected] : { std::pair<Point<int>, uint32> { { 0, 0 }, grey }, { { 4, 100 }, grey },
                                            { { 5, 100 }, white }, { { 150, 4 }, grey }, { { 150, 100 }, white },
                                            { { 295, 100 }, grey }, { { 294, 100 }, white }, { { 150, 195 }, grey },
                                            { { 299, 199 }, grey }, { { 300, 100 }, white }, { { 500, 300 }, white } })
            EXPECT_TRUE (xsameColour (xpixelOf (screen, target, at), expected))
                << at.toString() << ": " << String::toHexString ((int) xpixelOf (screen, target, at));

        editors.pop_back();
    }
}
