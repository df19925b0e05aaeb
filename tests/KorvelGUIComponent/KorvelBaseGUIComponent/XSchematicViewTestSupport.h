#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUICardConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIModuleConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XGUISchematicViews.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/KorvelGUIUtility/XMouseMoveEventFilter.h"
#include "KorvelID/XLogCapture.h"
#include "support/GuiTestSupport.h"
#include "support/GuiViewTestSupport.h"
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

/*  The host of the schematic view tests: a schematic editor in a real window on the Xvfb
    display, holding real model objects and their views made by the object factory.

    - XSchematicTestEditor is an editor (XBaseEditor) without grid or background: it shows a
      container's views, and carries out the move and delete requests of the views in its own
      plain way (moving the selection and its links, deleting selected links only).
    - XSchematicViewFixture puts one editor in a window at a known place of the screen, loads the
      embedded definition tables on demand (real modules for the kinds' tests), and offers a
      block model with plain model points and links (the base views' own kinds) for the tests of
      the bases.
    - Real X input goes through xdotool, one step at a time with the message loop run between
      steps, so that JUCE's drag-and-drop sees the drag as a user makes it.
    - Screenshots of the display go to the test output folder; tests read fixed pixels of them.

    Message thread only. */
namespace XSchematicViewTest
{
    // The block model of the base tests and its view: plain points (their views are XGUIIO) and
    // plain links (XGUILink).
    constexpr KorvelObjectID C_blockID = 6167001;
    constexpr KorvelObjectID C_blockViewID = 6167101;
    // The view the host gives a card device model made by a test's extra maker (set its view ID
    // to this): the card base as it stands.
    constexpr KorvelObjectID C_cardViewID = 6167102;
    // A container that takes the test blocks; a page of the model tests.
    constexpr KorvelObjectID C_schematicID = XModelTest::C_plainPageID;

    // What each point of a test block is: behaviour and IO type.
    struct XPointSpec
    {
        int behaviour = KorvelIOBehaviorInput;
        int ioType = 0;
    };

    // A connectivity component whose points the test lays out; the points are the model's
    // own plain points (XIO), made through the factory by the connectivity model.
    class XTestBlockModel : public XConnectivityComponent
    {
    public:
        bool XreConstructIOPointsFromDefinition() override    { return true; }

        // Walks on through the outputs as the signal-processing blocks do: false when a wire
        // from here leads back to `target`.
        bool XcheckLinkLoop (XComponent* target, bool flag, int passNumber) override
        {
            if (passNumber == lastPass)
                return true;
            lastPass = passNumber;
            if (target == this)
                return false;
            for (int i = 0; i < XgetNumberOfOutputConnection(); ++i)
                if (auto* point = XgetOutputPoint (i); point != nullptr && ! point->XcheckLinkLoop (target, flag, passNumber))
                    return false;
            return true;
        }

        // Sets the inputs and outputs as given (the model makes and deletes its points).
        void xsetPoints (const std::vector<XPointSpec>& inputs, const std::vector<XPointSpec>& outputs)
        {
            XsetNumberOfInputConnection ((int) inputs.size());
            XsetNumberOfOutputConnection ((int) outputs.size());
            xdescribe (inputs, true);
            xdescribe (outputs, false);
        }

        // Removes one input point; the later points move down one index (as a model whose
        // definition lost a point).
        void xremoveInput (int index)
        {
            auto& list = xgetInputPoints();
            if (auto* point = list[index])
            {
                point->XdisconnectComponent();
                delete list.removeAndReturn (index);
            }
            for (int i = 0; i < list.size(); ++i)
                if (auto* point = list[i])
                    point->XsetPointIndex (i);
            xsetCounts (list.size(), XgetNumberOfOutputConnection());
            sendChangeMessage();
        }

        using XConnectivityComponent::xgetInputPoints;
        using XConnectivityComponent::xgetOutputPoints;

    private:
        int lastPass = -1;

        void xdescribe (const std::vector<XPointSpec>& specs, bool input)
        {
            for (int i = 0; i < (int) specs.size(); ++i)
                if (auto* point = input ? XgetInputPoint (i) : XgetOutputPoint (i))
                {
                    point->XsetBehavior (specs[(size_t) i].behaviour);
                    point->XgetIOIDPtr().XsetPointType (specs[(size_t) i].ioType);
                    point->XsetPointIndex (i);
                    point->XsetPointLabel ((input ? "In " : "Out ") + String (i + 1));
                }
        }
    };

    // A layout a subclass chooses in its constructor (as the Dante routing views do).
    struct XBlockLayout
    {
        int inputArrangement = XGUIConnectivityComponent::C_arrangementLeftColumn;
        int outputArrangement = XGUIConnectivityComponent::C_arrangementRightColumn;
        int startX = 3;
        int startY = 35;
        KorvelGUIIOBehavior style = KorvelGUIIOBehaviorOwnSize;
    };

    // The layout the next test block view takes in its constructor; the defaults otherwise.
    inline XBlockLayout& xnextBlockLayout()
    {
        static XBlockLayout layout;
        return layout;
    }

    // The block view of the base tests: the module base, laid out as xnextBlockLayout says.
    class XTestBlockView : public XGUIModuleConnectivityComponent
    {
    public:
        explicit XTestBlockView (XComponent* model) : XGUIModuleConnectivityComponent (model)
        {
            const auto& layout = xnextBlockLayout();
            inputArrangement = layout.inputArrangement;
            outputArrangement = layout.outputArrangement;
            ioStartX = layout.startX;
            ioStartY = layout.startY;
            guiIOBehavior = layout.style;
        }
        using XGUIConnectivityComponent::numberOfPhysicalInputs;
        using XGUIConnectivityComponent::numberOfPhysicalOutputs;
        using XGUIConnectivityComponent::inputArrangement;
        using XGUIConnectivityComponent::outputArrangement;
        using XGUIConnectivityComponent::guiIOBehavior;
        using XGUISizableComponent::baseMinimumHeight;
        using XGUISizableComponent::extraHeight;
    };

    // Extra test kinds a test adds to the factory (checked before the host's own).
    using XExtraMaker = std::function<XBaseObject* (KorvelObjectID, const void*, KorvelObjectID&, bool&, bool&)>;
    inline XExtraMaker& xextraMaker()
    {
        static XExtraMaker maker;
        return maker;
    }

    inline XBaseObject* xmakeSchematicTestObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (auto& extra = xextraMaker())
            if (auto* made = extra (id, data, gui, names, ids))
                return made;
        switch (id)
        {
            case C_blockID:
                gui = C_blockViewID;
                return new XTestBlockModel();
            case C_blockViewID:
                return new XTestBlockView (dynamic_cast<XComponent*> (static_cast<XBaseObject*> (const_cast<void*> (data))));
            case C_cardViewID:
                return new XGUICardConnectivityComponent (dynamic_cast<XComponent*> (static_cast<XBaseObject*> (const_cast<void*> (data))));
            default:
                return XModelTest::xmakeTestObject (id, data, gui, names, ids);
        }
    }

    /*  A selectable display that is an editor: views selected in it get thumbs, and it carries
        out the move and delete requests of its views. Moving drags every selected block view,
        the selected bends of the selected links, and the ends of links whose points move. */
    class XSchematicTestEditor : public XBaseEditor
    {
    public:
        // The plain surface of the view tests: no grid and no background, as their pixel reads expect.
        explicit XSchematicTestEditor (XBaseContainer* shown) : XBaseEditor (shown)
        {
            XsetShowGrid (false);
            XclearBackgroundColour();
        }

        void XguiComponentStartMoveResizeRequestHandler() override
        {
            moving = true;
            for (auto* view : selectedViews)
                view->XstartMoveResize();
            for (auto* link : xmovedLinks())
                link->XstartMoveResize();
        }

        void XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh) override
        {
            if (! moving)
                return;
            for (auto* view : selectedViews)
                view->XdragMoveResize (dx, dy, dw, dh, true);
            for (auto* link : selectedLinks)
                link->XdragMoveResize (dx, dy, dw, dh, ! linksWithSelectedEnd.contains (link));
            for (auto* link : linksWithSelectedEnd)
                link->XdragStartEndPosition();
        }

        void XguiComponentEndMoveResizeRequestHandler() override
        {
            if (! moving)
                return;
            moving = false;
            for (auto* view : selectedViews)
                view->XendMoveResize();
            for (auto* link : xmovedLinks())
                link->XendMoveResize();
        }

        // Deletes the selected links through the model (the model's reports take the views away).
        void XguiComponentDeleteRequestHandler() override
        {
            ++deleteRequests;
            const auto links = selectedLinks;
            for (auto* link : links)
                if (selectedLinks.contains (link))
                    link->XdeleteLinkFromDataModel();
        }

        const Array<XGUILink*>& xselectedLinks() const noexcept     { return selectedLinks; }
        const Array<XGUIIO*>& xselectedIOs() const noexcept         { return selectedIOs; }
        const Array<XGUILink*>& xlinksWithSelectedEnd() const noexcept { return linksWithSelectedEnd; }

        int deleteRequests = 0;

    private:
        Array<XGUILink*> xmovedLinks() const
        {
            Array<XGUILink*> links (selectedLinks);
            for (auto* link : linksWithSelectedEnd)
                links.addIfNotAlreadyThere (link);
            return links;
        }

        bool moving = false;
    };

    // Answers message boxes and string inputs; `onBox` runs while either would be up (before the
    // answer).
    class XBoxResponder : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind kind, const String& text) override
        {
            kinds.add ((int) kind);
            texts.add (text);
            if (onBox)
                onBox (kind, text);
            return answer;
        }

        bool XrespondToStringInput (const String& title, const String& message, String& value, bool) override
        {
            kinds.add ((int) KorvelMessageBoxStringInput);
            texts.add (title + "|" + message);
            if (onBox)
                onBox (KorvelMessageBoxStringInput, title + "|" + message);
            if (! answer)
                return false;
            value = stringAnswer;
            return true;
        }

        bool answer = true;
        String stringAnswer;
        Array<int> kinds;
        StringArray texts;
        std::function<void (KorvelMessageBoxKind, const String&)> onBox;
    };

    class XSchematicViewFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            XGUIConstant::XinitializeConstant();
            XBaseObject::XsetTestObjectMaker (&xmakeSchematicTestObject);
            XMessageBox::XsetResponder (&boxes);
            window.setOpaque (true);
            window.setBounds (C_windowX, C_windowY, C_windowWidth, C_windowHeight);
            window.addToDesktop (0);
            window.setVisible (true);
            GuiTestSupport::pumpMessages (20);
        }

        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            XGUIIO::C_draggingIO = false;
            XGUIIO::C_draggingPoints.clear();
            XGUIIO::C_draggingDestPoints.clear();
            editor.reset();
            container.reset();
            // A copy made from a view's menu fills the editors' process-wide copy buffer: its
            // clones go here, while the definition tables they were made from still stand.
            XBaseEditor::XcleanupEditorSystem();
            window.removeFromDesktop();
            // Every mouse release in an editor fills the side panels: they go with the editors.
            XObjectPropertyPanel::XclearInstance();
            XComponentSelectionPanel::XclearInstance();
            XMessageBox::XsetResponder (nullptr);
            xextraMaker() = nullptr;
            xnextBlockLayout() = {};
            XBaseObject::XsetTestObjectMaker (nullptr);
            GuiTestSupport::pumpMessages (10);
        }

        // The embedded definition tables: real modules need them. Loaded when the gain module's
        // definition is missing (at the first use, and again after a test that loaded other
        // tables cleaned the libraries up).
        static bool xloadLibraries()
        {
            auto* libraries = XDefinitionLibraryManager::XgetInstance();
            return libraries->XgetDefinition (C_gainModuleID) != nullptr || libraries->XinitLibraries (KorvelLibraryModeController);
        }
        static constexpr unsigned int C_gainModuleID = 5;

        // The container the editor shows: made through the factory by its object ID.
        XBaseContainer& xcontainer (KorvelObjectID id = C_schematicID)
        {
            if (container == nullptr)
            {
                auto* made = XBaseObject::XcreateObject (id, nullptr, nullptr);
                auto* asContainer = dynamic_cast<XBaseContainer*> (made);
                if (asContainer == nullptr)
                {
                    delete made;
                    throw std::runtime_error ("no container made");
                }
                container.reset (made);
                containerView = asContainer;
                asContainer->XsetContainerSize (C_windowWidth, C_windowHeight);
            }
            return *containerView;
        }

        // A model object made by the factory and added to the container, placed and sized when
        // it is sizable. Call before xshowEditor (or the editor adds its view as the container
        // reports the child).
        template <typename Model = XComponent>
        Model& xaddModel (KorvelObjectID id, Rectangle<int> area, const String& name = {})
        {
            auto& shown = xcontainer();
            auto* made = XBaseObject::XcreateObject (id, dynamic_cast<XBaseObject*> (&shown), nullptr);
            auto* model = dynamic_cast<Model*> (made);
            if (model == nullptr)
            {
                delete made;
                throw std::runtime_error ("no model made for " + std::to_string (id));
            }
            if (auto* named = dynamic_cast<XNamedComponent*> (made); named != nullptr && name.isNotEmpty())
                named->XsetName (name);
            if (auto* sizable = dynamic_cast<XSizableComponent*> (made))
            {
                sizable->XsetComponentPosition (area.getX(), area.getY());
                sizable->XsetComponentSize (area.getWidth(), area.getHeight());
            }
            shown.XaddChild (made);
            return *model;
        }

        // A test block with the given points.
        XTestBlockModel& xaddBlock (Rectangle<int> area, const std::vector<XPointSpec>& inputs,
                                    const std::vector<XPointSpec>& outputs, const String& name = "Block")
        {
            auto& block = xaddModel<XTestBlockModel> (C_blockID, area, name);
            block.xsetPoints (inputs, outputs);
            return block;
        }

        static std::vector<XPointSpec> xpoints (int count, int behaviour, int ioType = 0)
        {
            return std::vector<XPointSpec> ((size_t) count, XPointSpec { behaviour, ioType });
        }

        // The editor over the container, its views built and shown in the window (an editor kind
        // of a test may record more of what the views ask).
        template <typename Editor = XSchematicTestEditor>
        Editor& xshowEditor()
        {
            auto made = std::make_unique<Editor> (&xcontainer());
            auto& shown = *made;
            editor = std::move (made);
            editor->setBounds (0, 0, C_windowWidth, C_windowHeight);
            window.addAndMakeVisible (*editor);
            editor->XinstantiateContainerGUIComponent();
            GuiTestSupport::pumpMessages (20);
            return shown;
        }

        // The view of a model in the editor.
        template <typename View = XGUIConnectivityComponent>
        View* xview (XComponent& model)
        {
            return editor == nullptr ? nullptr : dynamic_cast<View*> (editor->XgetChildComponent (model.XgetComponentID()));
        }

        //==============================================================================
        // Positions.

        // The screen position of a point in a component's own coordinates.
        static Point<int> xscreen (Component& component, Point<int> local)
        {
            return component.localPointToGlobal (local);
        }

        // The middle of an IO point view, on the screen.
        static Point<int> xscreenCentre (XGUIIO& point)
        {
            return xscreen (point, { point.getWidth() / 2, point.getHeight() / 2 });
        }

        //==============================================================================
        // Real X input, one step at a time.

        // Without --sync: xdotool's sync waits for a motion event, which never comes when the
        // pointer already stands there. Its events reach the server in order all the same.
        static bool xmoveTo (Point<int> screen)
        {
            return GuiTestSupport::runXdotool ({ "mousemove", String (screen.x), String (screen.y) });
        }

        // Waits (bounded) until the pointer stands at this screen position and JUCE has handled the
        // left button's last change to this state: on a loaded machine the X server and the message
        // loop lag behind xdotool, and a drag step taken before the last one was handled goes wrong
        // (a press not handled yet starts no drag; a drop handled late is not there when the test
        // looks). The position is the X server's own (JUCE asks it live); the button is the one of
        // JUCE's mouse source, which only a handled press or release changes. JUCE's global
        // modifier flags would not do: a drag's auto-repeat timer sets them from the X server's
        // live state, so they report a release before JUCE has handled it, and the drop with it.
        // The X server hands JUCE the events in order, so once JUCE has handled the button, it has
        // handled every move before it too.
        static bool xawaitPointer (Point<int> screen, bool buttonDown)
        {
            const auto source = Desktop::getInstance().getMainMouseSource();
            return GuiTestSupport::pumpUntil ([&]
            {
                return source.getScreenPosition().roundToInt() == screen && source.isDragging() == buttonDown;
            });
        }

        // The window JUCE shows over a screen position that lets the mouse through to nothing, or
        // null. A refused drop's drag image snaps back over its source and an accepted one fades
        // where it was dropped, in a window of their own (JUCE's animator, 120 ms of its timer
        // after the drop): X gives a press over such a window to no window at all, so a drag
        // started there by a test (the same pin again, after a refused drop) never starts.
        static Component* xclickThroughWindowAt (Point<int> screen)
        {
            auto& desktop = Desktop::getInstance();
            for (int i = desktop.getNumComponents(); --i >= 0;)
                if (auto* top = desktop.getComponent (i); top != nullptr && top->isVisible() && top->getScreenBounds().contains (screen))
                    if (auto* peer = top->getPeer(); peer != nullptr && (peer->getStyleFlags() & ComponentPeer::windowIgnoresMouseClicks) != 0)
                        return top;
            return nullptr;
        }

        // JUCE keeps the image of a finished drag until a 200 ms timer of its own sees the button
        // up, and starts no new drag from the same source until then: a check that the drag
        // container under a screen position (the position's component itself, or its parent)
        // has let its drag go. The container is found when the check is made.
        static std::function<bool()> xdragEnded (Point<int> screen)
        {
            auto* under = Desktop::getInstance().findComponentAt (screen);
            auto* container = dynamic_cast<DragAndDropContainer*> (under);
            if (container == nullptr && under != nullptr)
                container = DragAndDropContainer::findParentDragContainerFor (under);
            Component::SafePointer<Component> owner (dynamic_cast<Component*> (container));
            return [owner, container]
            {
                return owner == nullptr || ! container->isDragAndDropActive();
            };
        }

        // What JUCE and the X server make of the pointer now: the text a drag step that ran out reports.
        static String xpointerState()
        {
            auto& desktop = Desktop::getInstance();
            const auto source = desktop.getMainMouseSource();
            String text;
            text << "X pointer " << source.getScreenPosition().roundToInt().toString()
                 << ", JUCE's left button " << (source.isDragging() ? "down" : "up")
                 << " (modifier flags: " << (ModifierKeys::currentModifiers.isLeftButtonDown() ? "down" : "up") << ")"
                 << ", last down at " << source.getLastMouseDownPosition().roundToInt().toString()
                 << ", under JUCE's pointer ";
            if (auto* under = source.getComponentUnderMouse())
                text << typeid (*under).name() << " " << under->getScreenBounds().toString();
            else
                text << "nothing";
            text << ", XGUIIO dragging " << (XGUIIO::C_draggingIO ? "yes" : "no")
                 << ", desktop windows:";
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* top = desktop.getComponent (i))
                    text << " [" << typeid (*top).name() << " " << top->getScreenBounds().toString()
                         << (top->isVisible() ? " shown" : " hidden") << "]";
            return text;
        }

        // A left-button drag from one screen position to another, in `steps` moves, the message
        // loop running between the steps (JUCE starts its drag-and-drop from the first moves and
        // follows the pointer from there). Each step waits until JUCE has seen it. A drag made
        // before (by this or by other means) has let go of the source first, its image has gone
        // from over the start, and this one has let go before it returns. A wait that runs out
        // fails the test with what it waited for and what JUCE saw.
        static bool xdrag (Point<int> from, Point<int> to, int steps = 6, StringArray modifiers = {})
        {
            const auto ended = xdragEnded (from);
            String failed;
            const auto step = [&failed] (const char* what, bool done)
            {
                if (! done && failed.isEmpty())
                    failed = String (what) + ": " + xpointerState();
                return done;
            };
            bool ok = step ("the drag before let go", GuiTestSupport::pumpUntil (ended));
            ok = ok && xmoveTo (from) && step ("pointer at the start, button up", xawaitPointer (from, false));
            // A drag image that JUCE still animates over the start would take the press.
            ok = ok && step ("no window over the start that takes the press from it",
                             GuiTestSupport::pumpUntil ([from] { return xclickThroughWindowAt (from) == nullptr; }));
            for (auto& key : modifiers)
                ok = ok && GuiTestSupport::runXdotool ({ "keydown", key });
            GuiTestSupport::pumpMessages (30);
            ok = ok && GuiTestSupport::runXdotool ({ "mousedown", "1" }) && step ("button down at the start", xawaitPointer (from, true));
            GuiTestSupport::pumpMessages (30);
            for (int i = 1; i <= steps; ++i)
            {
                const auto at = from + (to - from) * i / steps;
                ok = ok && xmoveTo (at) && step ("pointer at a step, button down", xawaitPointer (at, true));
                GuiTestSupport::pumpMessages (40);
            }
            // JUCE's drag image follows the pointer on a timer: let it see the last position.
            ok = ok && xmoveTo (to + Point<int> (1, 0)) && step ("pointer past the end", xawaitPointer (to + Point<int> (1, 0), true))
                    && xmoveTo (to) && step ("pointer at the end", xawaitPointer (to, true));
            GuiTestSupport::pumpMessages (80);
            ok = ok && GuiTestSupport::runXdotool ({ "mouseup", "1" }) && step ("button up at the end", xawaitPointer (to, false));
            // What the drop left for later is handled before the caller looks at the model.
            ok = ok && step ("the drop's posted messages", GuiTestSupport::pumpPosted()) && step ("this drag let go", GuiTestSupport::pumpUntil (ended));
            GuiTestSupport::pumpMessages (60);
            for (auto& key : modifiers)
                ok = ok && GuiTestSupport::runXdotool ({ "keyup", key });
            GuiTestSupport::pumpMessages (20);
            if (! ok)
                ADD_FAILURE() << "xdrag " << from.toString() << " -> " << to.toString() << ": "
                              << (failed.isNotEmpty() ? "ran out waiting for " + failed : String ("xdotool failed (its message is above)"));
            return ok;
        }

        // A drag from the middle of one IO point view to the middle of another.
        static bool xdragPoint (XGUIIO& from, XGUIIO& to, StringArray modifiers = {})
        {
            return xdrag (xscreenCentre (from), xscreenCentre (to), 6, modifiers);
        }

        // A click on the middle of an IO point view ("ctrl" held toggles it in the selection).
        static bool xclickPoint (XGUIIO& point, StringArray modifiers = {})
        {
            return xclick (xscreenCentre (point), modifiers);
        }

        // A left click at a screen position, with modifier keys (xdotool names) held.
        static bool xclick (Point<int> screen, StringArray modifiers = {})
        {
            bool ok = xmoveTo (screen);
            for (auto& key : modifiers)
                ok = ok && GuiTestSupport::runXdotool ({ "keydown", key });
            ok = ok && GuiTestSupport::runXdotool ({ "click", "1" });
            for (auto& key : modifiers)
                ok = ok && GuiTestSupport::runXdotool ({ "keyup", key });
            GuiTestSupport::pumpMessages (40);
            return ok;
        }

        //==============================================================================
        // Pixels.

        // A screenshot of the whole display written as <name>.png to the test output folder,
        // read back; pixels at window coordinates through xpixel.
        Image xscreenshot (const String& name)
        {
            const auto file = GuiTestSupport::screenshot (name);
            return GuiTestSupport::loadScreenshot (file);
        }

        // The pixel of a screenshot at a position in the editor's coordinates.
        uint32 xpixel (const Image& screen, Point<int> inEditor) const
        {
            const auto at = editor != nullptr ? editor->localPointToGlobal (inEditor) : inEditor;
            return screen.isValid() ? GuiTestSupport::pixelAt (screen, at.x, at.y) : 0u;
        }

        static constexpr int C_windowX = 40;
        static constexpr int C_windowY = 30;
        static constexpr int C_windowWidth = 700;
        static constexpr int C_windowHeight = 500;

        Component window;
        XBoxResponder boxes;
        std::unique_ptr<XBaseObject> container;
        XBaseContainer* containerView = nullptr;
        std::unique_ptr<XSchematicTestEditor> editor;
    };
}
