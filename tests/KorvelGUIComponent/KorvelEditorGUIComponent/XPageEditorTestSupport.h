#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XSchematicViewTestSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlPanelEditor.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include <memory>
#include <vector>

/*  The host of the page and document editor tests: editors made by the object factory over real
    containers (the program's own definition tables), shown in real windows on the Xvfb display,
    with a minimal palette leaf that starts a drag of any payload, so that drops arrive as a user
    makes them with real X input.

    Message thread only. */
namespace XPageEditorTest
{
    constexpr KorvelObjectID C_pageID = 130020;
    constexpr KorvelObjectID C_luaDriverID = 130026;

    // A palette leaf: a press and a move start a drag of the payload it is given.
    class XLeafSource : public Component,
                        public DragAndDropContainer
    {
    public:
        void xset (XDragAndDropType newType, void* newObject)
        {
            type = newType;
            object = newObject;
        }

        void paint (Graphics& g) override    { g.fillAll (Colours::orange); }

        void mouseDrag (const MouseEvent&) override
        {
            if (isDragAndDropActive())
                return;
            XDragAndDropData::Ptr payload (new XDragAndDropData (type));
            payload->XsetDataObjectPtr (object);
            startDragging (var (payload.get()), this, ScaledImage(), true);
        }

        XDragAndDropType type = 0;
        void* object = nullptr;
    };

    class XPageEditorFixture : public XSchematicViewTest::XSchematicViewFixture
    {
    protected:
        void SetUp() override
        {
            XSchematicViewTest::XSchematicViewFixture::SetUp();
            if (IsSkipped())
                return;
            // The factory's own classes: no test kinds in the way.
            XBaseObject::XsetTestObjectMaker (nullptr);
            if (embeddedTables)
            {
                tables = std::make_unique<XCardTest::XEmbeddedDefinitions>();
                ASSERT_TRUE (tables->loaded);
            }
            leaf.setBounds (C_leafArea);
            leaf.addToDesktop (0);
            leaf.setVisible (true);
            GuiTestSupport::pumpMessages (20);
        }

        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            // Editors before their containers; children before their parents.
            while (! editors.empty())
                editors.pop_back();
            while (! objects.empty())
                objects.pop_back();
            for (auto& extra : windows)
                extra->removeFromDesktop();
            windows.clear();
            leaf.removeFromDesktop();
            XObjectPropertyPanel::XclearInstance();
            XComponentSelectionPanel::XclearInstance();
            tables.reset();
            XSchematicViewTest::XSchematicViewFixture::TearDown();
        }

        // An object made by the factory and kept by the test (made before the editors, which
        // go first).
        template <typename Kind>
        Kind& xmake (KorvelObjectID id, XBaseObject* parent = nullptr)
        {
            auto* made = XBaseObject::XcreateObject (id, parent, nullptr);
            auto* kind = dynamic_cast<Kind*> (made);
            if (kind == nullptr)
            {
                delete made;
                throw std::runtime_error ("nothing of the kind made for " + std::to_string (id));
            }
            objects.emplace_back (made);
            return *kind;
        }

        // A page of this size; one that takes Taldor elements lies under a Lua driver container.
        XControlPanelContainer& xpage (bool takesTaldorElements, int width = 640, int height = 400)
        {
            XBaseObject* parent = takesTaldorElements ? &xmake<XBaseObject> (C_luaDriverID) : nullptr;
            auto& page = xmake<XControlPanelContainer> (C_pageID, parent);
            page.XsetContainerSize (width, height);
            return page;
        }

        // A control made by the factory on a page, placed and sized.
        template <typename Kind = XSizableComponent>
        static Kind& xaddTo (XBaseContainer& page, KorvelObjectID id, Rectangle<int> area)
        {
            auto* made = XBaseObject::XcreateObject (id, dynamic_cast<XBaseObject*> (&page), nullptr);
            auto* kind = dynamic_cast<Kind*> (made);
            auto* sizable = dynamic_cast<XSizableComponent*> (made);
            if (kind == nullptr || sizable == nullptr)
            {
                delete made;
                throw std::runtime_error ("no control made for " + std::to_string (id));
            }
            sizable->XsetComponentPosition (area.getX(), area.getY());
            sizable->XsetComponentSize (area.getWidth(), area.getHeight());
            page.XaddChild (made);
            return *kind;
        }

        // A top-level window of the test at a place of the screen.
        Component& xwindow (Rectangle<int> area)
        {
            windows.push_back (std::make_unique<Component>());
            auto& made = *windows.back();
            made.setOpaque (true);
            made.setBounds (area);
            made.addToDesktop (0);
            made.setVisible (true);
            GuiTestSupport::pumpMessages (20);
            return made;
        }

        // The editor that the container makes for itself (the factory), its views built and shown
        // at the top left of the window (the fixture's window when none is given).
        template <typename Editor>
        Editor& xshowEditorOf (XBaseContainer& container, Component* host = nullptr)
        {
            KorvelEditingPanelType panelType {};
            Array<XBaseObject*> made;
            if (! container.XcreateObjectEditor (nullptr, panelType, made) || made.size() != 1)
            {
                for (auto* each : made)
                    delete each;
                throw std::runtime_error ("the container made no editor");
            }
            return xshowEditor<Editor> (made.getFirst(), host);
        }

        // Shows an editor object made by the factory.
        template <typename Editor>
        Editor& xshowEditor (XBaseObject* made, Component* host = nullptr)
        {
            auto* shown = dynamic_cast<Editor*> (made);
            if (shown == nullptr)
            {
                delete made;
                throw std::runtime_error ("the editor is of another kind");
            }
            editors.emplace_back (made);
            int width = 0, height = 0;
            shown->XupdateGUIPanelSizeFromContainer (width, height);
            shown->setTopLeftPosition (0, 0);
            (host != nullptr ? *host : window).addAndMakeVisible (*shown);
            shown->XinstantiateContainerGUIComponent();
            GuiTestSupport::pumpMessages (20);
            return *shown;
        }

        // A real drag of the leaf, carrying the payload, to a point of a component.
        bool xdragLeaf (XDragAndDropType type, void* object, Component& target, Point<int> local)
        {
            leaf.xset (type, object);
            return xdrag (leaf.localPointToGlobal (leaf.getLocalBounds().getCentre()), target.localPointToGlobal (local));
        }

        static XObjectDefinition* xdefinition (unsigned int id)
        {
            return XDefinitionLibraryManager::XgetInstance()->XgetDefinition (id).get();
        }

        // The model's place on its page.
        static Rectangle<int> xarea (XBaseObject* object)
        {
            int x = 0, y = 0, w = 0, h = 0;
            if (auto* sizable = dynamic_cast<XSizableComponent*> (object))
                sizable->XgetComponentDimension (x, y, w, h);
            return { x, y, w, h };
        }

        // A grid position as the editors snap it: truncated toward zero to a multiple of 10.
        static int xsnap (int value)    { return value / 10 * 10; }

        static inline const Rectangle<int> C_leafArea { 800, 40, 60, 40 };

        // The program's own definition tables for each test (a fixture with tables of its own
        // clears it in its constructor).
        bool embeddedTables = true;
        std::unique_ptr<XCardTest::XEmbeddedDefinitions> tables;
        XLeafSource leaf;
        std::vector<std::unique_ptr<XBaseObject>> objects;
        std::vector<std::unique_ptr<XBaseObject>> editors;
        std::vector<std::unique_ptr<Component>> windows;
    };
}
