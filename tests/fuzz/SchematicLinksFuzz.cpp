#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIModuleConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include "KorvelUtility/XMessageBox.h"
#include "../KorvelDataModel/XSystemViewSupport.h"
#include "FuzzByteReader.h"
#include "FuzzGUI.h"
#include <cstdint>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// The links of schematic and system-view files as the editor shows them. The input is an XML text
// up to the first zero byte, then an operation script. A text whose root is a schematic (or a
// document around one) is read into a schematic made by the factory, any other root as a system
// view page: modules, points (counts past 256 included), links with any types, bend counts,
// coordinates and wire tags, system ports and cables with any colour names. An editor then shows
// the page: every view is made by the factory, links reconnect by component ID and route
// themselves. The script then selects, routes, splits, joins, moves and hit-tests: rubber bands,
// presses and drags by any distance, thumb actions, wire tags switched, moves of blocks and bends,
// deletions. Whatever the input: no crash or sanitizer report, every link keeps its bends inside
// the six slots with a count that goes with its type, and what a link view shows its model holds.
namespace
{
    void xlinkCheck (bool condition, int line = __builtin_LINE())
    {
        if (condition)
            return;
        std::fprintf (stderr, "schematic_links: the check of line %d failed\n", line);
        std::abort();
    }

    // The editor of the page: shows views, moves the selection and its links, deletes links
    // through the model, as the designer's editors do.
    class XLinkFuzzEditor : public XBaseEditor
    {
    public:
        using XBaseEditor::XBaseEditor;

        // The links are under test, not the designer's side panels: the views are made and the
        // selection ends without filling them.
        void XinstantiateContainerGUIComponent() override    { XSelectableDisplay::XinstantiateContainerGUIComponent(); }
        void XguiEndSelectRequestHandler() override          {}

        // A move takes the items selected when it starts, to its end, as the mouse that moves
        // them keeps the selection as it is (a link deleted meanwhile is left out).
        void XguiComponentStartMoveResizeRequestHandler() override
        {
            // A press that starts a move while one runs (a thumb, then the link) ends the first.
            XguiComponentEndMoveResizeRequestHandler();
            moving = true;
            movedViews = selectedViews;
            movedLinks.clear();
            endLinks.clear();
            for (auto* link : selectedLinks)
                movedLinks.add (link);
            for (auto* link : linksWithSelectedEnd)
                endLinks.add (link);
            for (auto* view : movedViews)
                view->XstartMoveResize();
            xforMovedLinks ([] (XGUILink& link) { link.XstartMoveResize(); });
        }

        void XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh) override
        {
            if (! moving)
                return;
            for (auto* view : movedViews)
                view->XdragMoveResize (dx, dy, dw, dh, true);
            for (auto& link : movedLinks)
                if (link != nullptr)
                    link->XdragMoveResize (dx, dy, dw, dh, ! xisEndLink (link.getComponent()));
            for (auto& link : endLinks)
                if (link != nullptr)
                    link->XdragStartEndPosition();
        }

        void XguiComponentEndMoveResizeRequestHandler() override
        {
            if (! moving)
                return;
            moving = false;
            for (auto* view : movedViews)
                view->XendMoveResize();
            xforMovedLinks ([] (XGUILink& link) { link.XendMoveResize(); });
        }

        void XguiComponentDeleteRequestHandler() override
        {
            const auto links = selectedLinks;
            for (auto* link : links)
                if (selectedLinks.contains (link))
                    link->XdeleteLinkFromDataModel();
        }

        // The link views now shown, in child order.
        Array<XGUILink*> xlinks()
        {
            Array<XGUILink*> links;
            for (auto* child : getChildren())
                if (auto* link = dynamic_cast<XGUILink*> (child))
                    links.add (link);
            return links;
        }

        Array<XGUIConnectivityComponent*> xblocks()
        {
            Array<XGUIConnectivityComponent*> blocks;
            for (auto* child : XgetAllChildrenArray())
                if (auto* block = dynamic_cast<XGUIConnectivityComponent*> (child))
                    blocks.add (block);
            return blocks;
        }

    private:
        bool xisEndLink (XGUILink* link) const
        {
            for (auto& each : endLinks)
                if (each == link)
                    return true;
            return false;
        }

        void xforMovedLinks (const std::function<void (XGUILink&)>& call)
        {
            Array<XGUILink*> links;
            for (auto* list : { &movedLinks, &endLinks })
                for (auto& link : *list)
                    if (link != nullptr)
                        links.addIfNotAlreadyThere (link.getComponent());
            for (auto* link : links)
                call (*link);
        }

        bool moving = false;
        Array<XGUISizableComponent*> movedViews;
        Array<Component::SafePointer<XGUILink>> movedLinks, endLinks;
    };

    // Every box is answered at once: a name from the script for a string, "Cancel" otherwise.
    class XLinkFuzzResponder : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override    { return false; }
        bool XrespondToStringInput (const String&, const String&, String& value, bool) override
        {
            value = name;
            return name.isNotEmpty();
        }
        String name;
    };

    // The view IDs of the schematic and system-view kinds: blocks, points and links. Those the
    // factory does not make yet are stood in for by the base views.
    const std::vector<std::pair<KorvelObjectID, KorvelObjectID>> C_linkFuzzViewRanges {
        { 500000, 500008 }, { 500100, 500104 }, { 500150, 500153 }, { 500200, 500204 }, { 500250, 500253 },
        { 501000, 501000 }, { 501101, 501111 }, { 501113, 501116 }, { 501201, 501211 }, { 501213, 501213 },
    };

    XBaseObject* xmakeStandInView (KorvelObjectID id, const void* data)
    {
        auto* model = dynamic_cast<XComponent*> (static_cast<XBaseObject*> (const_cast<void*> (data)));
        const auto inRange = [id] (KorvelObjectID first, KorvelObjectID last) { return id >= first && id <= last; };
        if (inRange (500100, 500199) || inRange (501101, 501199))
            return new XGUIIO (model);
        if (inRange (500200, 500299) || inRange (501201, 501299))
            return new XGUILink (model);
        return new XGUIModuleConnectivityComponent (model);
    }

    bool xfactoryMakes (KorvelObjectID id)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, nullptr));
        return made != nullptr;
    }

    XLinkFuzzResponder& xresponder();

    void xsetUpOnce()
    {
        static const bool ready = []
        {
            xstartViewsOnce();
            XSystemView::xloadSystemDefinitions();

            std::vector<KorvelObjectID> standIns;
            for (const auto& range : C_linkFuzzViewRanges)
                for (auto id = range.first; id <= range.second; ++id)
                    if (! xfactoryMakes (id))
                        standIns.push_back (id);

            XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID id, const void* data, KorvelObjectID&, bool&, bool&) -> XBaseObject*
                                              {
                                                  if (id == XSystemView::C_viewID)
                                                      return XSystemView::xmakeView (id);
                                                  return xmakeStandInView (id, data);
                                              },
                                              standIns);
            XMessageBox::XsetResponder (&xresponder());
            return true;
        }();
        xlinkCheck (ready);
    }

    XLinkFuzzResponder& xresponder()
    {
        static XLinkFuzzResponder responder;
        return responder;
    }

    // What must hold of every link view after every step.
    void xcheckLink (XGUILink& link)
    {
        const int type = link.XgetLinkType();
        const int bends = link.XgetNumberOfPoints();
        xlinkCheck (type >= KorvelLinkTypeNone && type <= KorvelLinkTypeSixPoints);
        xlinkCheck (bends == XGUILinkRoute::XbendsOfType (type));
        xlinkCheck (bends >= 0 && bends <= XGUILink::C_maxPoints);
        for (int i = bends; i < XGUILink::C_maxPoints; ++i)
            xlinkCheck (link.XgetThumb (i) == nullptr || ! link.XgetThumb (i)->isVisible());

        if (auto* model = dynamic_cast<XLink*> (link.XgetDataModel()))
            xlinkCheck (model->XgetNumberOfPoints() >= 0 && model->XgetNumberOfPoints() <= XLink::C_maxBendPoints);
    }

    void xcheckAll (XLinkFuzzEditor& editor)
    {
        for (auto* link : editor.xlinks())
            xcheckLink (*link);
    }

    int xsmall (XFuzzByteReader& in)
    {
        return (int) in.xvalue<int16_t>();
    }

    // A press, a drag in steps and a release on a link, as the mouse gives them.
    void xpressAndDrag (XGUILink& link, Point<int> local, Point<int> distance, int steps, ModifierKeys mods)
    {
        Component::SafePointer<XGUILink> safe (&link);
        auto source = Desktop::getInstance().getMainMouseSource();
        const auto time = Time::getCurrentTime();
        const auto event = [&] (Point<int> at, bool dragged)
        {
            return MouseEvent (source, at.toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &link, &link, time, local.toFloat(), time, 1,
                               dragged);
        };

        link.mouseDown (event (local, false));
        for (int i = 1; i <= steps && safe != nullptr; ++i)
            link.mouseDrag (event (local + distance * i / steps, true));
        if (safe != nullptr)
            link.mouseUp (event (local + distance, true));
        XGUILink::C_splittingLink = false;
        XGUILink::C_movingSingleCorner = false;
    }

    void xrunStep (XLinkFuzzEditor& editor, XFuzzByteReader& in)
    {
        const auto links = editor.xlinks();
        const auto blocks = editor.xblocks();
        const int choice = in.xbyte();
        XGUILink* link = links.isEmpty() ? nullptr : links[choice % links.size()];
        XGUIConnectivityComponent* block = blocks.isEmpty() ? nullptr : blocks[choice % blocks.size()];

        switch (in.xbyte() % 12)
        {
            case 0:
                if (link != nullptr)
                    (in.xbyte() & 1) != 0 ? link->XtriggerContainerSelect() : link->XtriggerContainerToggleSelect();
                break;

            case 1:
                editor.XclearAllComponentSelection();
                break;

            case 2:
            {
                // A rubber band, as the display hands it to its blocks (and they to their links).
                const int left = xsmall (in), top = xsmall (in);
                const int right = left + (in.xbyte() * 4), bottom = top + (in.xbyte() * 4);
                const bool window = (in.xbyte() & 1) != 0;
                editor.XclearAllComponentSelection();
                for (auto* each : blocks)
                    each->XcheckMultipleSelect (left, top, right, bottom, window);
                break;
            }

            case 3:
            {
                // The editor moves the selection (bends of selected links, ends of moved points).
                const int dx = xsmall (in), dy = xsmall (in);
                editor.XguiComponentStartMoveResizeRequestHandler();
                editor.XguiComponentDragRequestHandler (dx / 2, dy / 2, 0, 0);
                editor.XguiComponentDragRequestHandler (dx, dy, 0, 0);
                editor.XguiComponentEndMoveResizeRequestHandler();
                break;
            }

            case 4:
                if (block != nullptr)
                {
                    const int dx = xsmall (in), dy = xsmall (in);
                    block->XtriggerContainerSelect();
                    editor.XguiComponentStartMoveResizeRequestHandler();
                    editor.XguiComponentDragRequestHandler (dx, dy, 0, 0);
                    editor.XguiComponentEndMoveResizeRequestHandler();
                }
                break;

            case 5:
                if (link != nullptr)
                {
                    // Arguments are read one statement at a time: their order within a call is
                    // the compiler's, and a kept input must mean the same to every build.
                    const int x = xsmall (in), y = xsmall (in);
                    link->hitTest (x, y);
                }
                break;

            case 6:
                if (link != nullptr)
                {
                    const int localX = in.xbyte() % jmax (1, link->getWidth() + 8) - 4, localY = in.xbyte() % jmax (1, link->getHeight() + 8) - 4;
                    const int distanceX = xsmall (in) % 200, distanceY = xsmall (in) % 200;
                    const Point<int> local (localX, localY);
                    const Point<int> distance (distanceX, distanceY);
                    // The left button only: the right one opens a menu window, which needs a screen.
                    const int flags = in.xbyte();
                    const auto mods = ModifierKeys (ModifierKeys::leftButtonModifier | ((flags & 2) != 0 ? ModifierKeys::ctrlModifier : 0));
                    xpressAndDrag (*link, local, distance, 1 + (flags >> 4) % 4, mods);
                }
                break;

            case 7:
                if (link != nullptr)
                {
                    const auto action = (KorvelThumbAction) (in.xbyte() % 4);
                    const int dx = xsmall (in), dy = xsmall (in);
                    link->XperformThumbAction (KorvelThumbMove, action, (double) dx, (double) dy, 0);
                }
                break;

            case 8:
                if (link != nullptr)
                {
                    // The menu's tag items and the name row of the property grid, then the change
                    // message of the model as the view hears it.
                    xresponder().name = String ("tag") + String (in.xbyte() % 4);
                    const int item = (int) (in.xbyte() % 4);
                    PopupMenu menu;
                    link->XpreparePopup (&menu);
                    if (item == 3)
                    {
                        var name (xresponder().name);
                        link->XupdatePropertyAttributes (XLink::C_tagNameProperty, name);
                    }
                    else
                        link->XperformPopupAction (item == 0 ? 110 : item == 1 ? 111 : 0);
                    Component::SafePointer<XGUILink> safe (link);
                    link->XobtainDataFromModel();
                    if (safe != nullptr)
                        link->XrefreshGUIObject();
                }
                break;

            case 9:
                for (auto* each : links)
                {
                    int minX = 0, minY = 0, maxX = 0, maxY = 0, a = 0, b = 0, c = 0, d = 0;
                    each->XcalculateBoundingBox (minX, minY, maxX, maxY, a, b, c, d);
                    each->XrefreshGUIObject();
                    each->XisSourceSideVerticalPositionUsed (each->XgetStartX());
                    each->XisDestSideHorizontalPositionUsed (each->XgetEndY());
                }
                break;

            case 10:
                if (link != nullptr)
                {
                    link->XtriggerContainerSelect();
                    editor.XguiComponentDeleteRequestHandler();
                }
                break;

            default:
                if (link != nullptr)
                {
                    const bool show = (in.xbyte() & 1) != 0;
                    link->XhighlightLinkLoop (block, show, (unsigned int) in.xint());
                    link->XshowLinkLoop (show);
                }
                break;
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xsetUpOnce();

    const auto* zero = static_cast<const uint8_t*> (std::memchr (data, 0, size));
    const size_t textSize = zero != nullptr ? (size_t) (zero - data) : size;
    XFuzzByteReader script (zero != nullptr ? zero + 1 : data + size, zero != nullptr ? size - textSize - 1 : 0);

    String error;
    const auto element = XXMLReader::XparseText (data, textSize, error);
    if (element == nullptr)
        return 0;

    std::unique_ptr<XBaseObject> page;
    if (element->hasTagName ("KORVEL") || element->hasTagName ("SCHEMATIC"))
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, nullptr, nullptr));
        auto* schematic = dynamic_cast<XSchematicContainer*> (made.get());
        xlinkCheck (schematic != nullptr);
        schematic->XloadContainerXMLFromDataBuffer (data, textSize);
        page = std::move (made);
    }
    else
    {
        auto view = XSystemView::xnewView();
        xlinkCheck (view != nullptr);
        view->XloadXML (element.get());
        page.reset (view.release());
    }

    auto* container = dynamic_cast<XBaseContainer*> (page.get());
    xlinkCheck (container != nullptr);

    {
        XLinkFuzzEditor editor (container);
        editor.setBounds (0, 0, 2000, 2000);
        editor.XinstantiateContainerGUIComponent();
        xcheckAll (editor);

        for (int step = 0; step < 64 && script.offset < script.size; ++step)
        {
            xrunStep (editor, script);
            xcheckAll (editor);
        }

        // A move left open by the script ends, as the release of the button ends it.
        editor.XguiComponentEndMoveResizeRequestHandler();

        // What each link view shows, its model holds.
        for (auto* link : editor.xlinks())
            if (auto* model = dynamic_cast<XLink*> (link->XgetDataModel()); model != nullptr && link->XgetLinkType() != KorvelLinkTypeNone)
            {
                xlinkCheck (model->XgetLinkType() == link->XgetLinkType());
                xlinkCheck (model->XgetNumberOfPoints() == link->XgetNumberOfPoints());
                xlinkCheck (model->XgetLinkStartX() == link->XgetStartX() && model->XgetLinkEndY() == link->XgetEndY());
                for (int i = 0; i < link->XgetNumberOfPoints(); ++i)
                    xlinkCheck (model->XgetPointsX()[i] == link->XgetPointX (i) && model->XgetPointsY()[i] == link->XgetPointY (i));
            }

        XGUILink::C_splittingLink = false;
        XGUILink::C_movingSingleCorner = false;
    }
    return 0;
}
