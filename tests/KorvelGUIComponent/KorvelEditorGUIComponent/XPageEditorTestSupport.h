#pragma once

#include "XEditorTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlPanelEditor.h"
#include <memory>
#include <vector>

/*  What the tests of the page, project and schematic editors add to the editor host: the
    program's own definition tables per test (or a fixture's own), pages that do or do not take
    Taldor elements, editors made by their containers (the factory's rows through the containers'
    own requests) shown in any window of the screen, and a real drag of one palette leaf to a point
    of an editor.

    Message thread only. */
namespace XPageEditorTest
{
    constexpr KorvelObjectID C_pageID = 130020;
    constexpr KorvelObjectID C_luaDriverID = 130026;

    class XPageEditorFixture : public XEditorTest::XEditorFixture
    {
    protected:
        void SetUp() override
        {
            XEditorTest::XEditorFixture::SetUp();
            if (IsSkipped())
                return;
            // The factory's own classes: no test kinds in the way.
            XBaseObject::XsetTestObjectMaker (nullptr);
            if (embeddedTables)
            {
                tables = std::make_unique<XEditorTest::XEditorDefinitions>();
                ASSERT_TRUE (tables->xloaded());
            }
        }

        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            // Editors before their containers, children before their parents.
            while (! editors.empty())
                editors.pop_back();
            // The copy buffer's clones hold definitions: they go before the tables.
            XBaseEditor::XcleanupEditorSystem();
            while (! models.empty())
                models.pop_back();
            windows.clear();
            XEditorTest::XEditorFixture::TearDown();
            tables.reset();
        }

        // A page of this size; one that takes Taldor elements lies under a Lua driver container.
        XControlPanelContainer& xpage (bool takesTaldorElements, int width = 640, int height = 400)
        {
            XBaseObject* parent = takesTaldorElements ? &xmakeModel (C_luaDriverID) : nullptr;
            auto& page = xmakeModel<XControlPanelContainer> (C_pageID, parent);
            page.XsetContainerSize (width, height);
            return page;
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

        // The editor that the container makes for itself, its views built and shown at the top
        // left of the window (the fixture's window when none is given), at the container's size.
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
            editors.emplace_back (shown);
            int width = 0, height = 0;
            shown->XupdateGUIPanelSizeFromContainer (width, height);
            shown->setTopLeftPosition (0, 0);
            (host != nullptr ? *host : window).addAndMakeVisible (*shown);
            shown->XinstantiateContainerGUIComponent();
            GuiTestSupport::pumpMessages (20);
            return *shown;
        }

        // A real drag of a palette leaf, carrying the payload, to a point of a component (a fresh
        // leaf source each time, once the drag before has ended).
        bool xdragLeaf (XDragAndDropType type, void* object, Component& target, Point<int> local)
        {
            if (leafSource != nullptr)
            {
                GuiTestSupport::pumpUntil ([this] { return leafSource->dragsEnded >= leafSource->dragsStarted; });
                leafSource.reset();
            }
            auto& source = xleafSource();
            source.xaddLeaf ("leaf", type, object);
            return xdrag (source.xleafCentre (0), target.localPointToGlobal (local));
        }

        static XObjectDefinition* xdefinition (unsigned int id)
        {
            return XDefinitionLibraryManager::XgetInstance()->XgetDefinition (id).get();
        }

        // The model's place in its container.
        static Rectangle<int> xarea (XBaseObject* object)
        {
            int x = 0, y = 0, w = 0, h = 0;
            if (auto* sizable = dynamic_cast<XSizableComponent*> (object))
                sizable->XgetComponentDimension (x, y, w, h);
            return { x, y, w, h };
        }

        // A grid position as the editors snap it: truncated toward zero to a multiple of 10.
        static int xsnap (int value)    { return value / 10 * 10; }

        // The program's own definition tables for each test (a fixture with tables of its own
        // clears it in its constructor).
        bool embeddedTables = true;
        std::unique_ptr<XEditorTest::XEditorDefinitions> tables;
        std::vector<std::unique_ptr<Component>> windows;
    };
}
