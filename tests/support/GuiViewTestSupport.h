#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XDragableComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponentListener.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include <functional>
#include <vector>

/*  Helpers for the tests of views: a container that records every request its views send, an
    editor stand-in (views selected in it get resize thumbs), and synthetic JUCE mouse events on a
    view. Message thread only. */
namespace GuiViewTestSupport
{
    // One request a view sent: its callback name, the view (when the request carries one) and
    // up to four numbers (deltas, a flag as 0/1, a preset number).
    struct XRequest
    {
        String name;
        XBaseObject* view = nullptr;
        int values[4] {};
    };

    // Records every request in order. Answers: the parent-selected request appends `selected`
    // (the other selected views), the child-editor check answers `childEditorOpen`.
    class XRecordingViewListener : public XGUIComponentListener
    {
    public:
        std::vector<XRequest> requests;
        Array<XBaseObject*> selected;
        bool childEditorOpen = false;
        std::function<void (const XRequest&)> onRequest;

        int count (const String& name) const
        {
            int n = 0;
            for (auto& r : requests)
                n += r.name == name ? 1 : 0;
            return n;
        }

        StringArray names() const
        {
            StringArray result;
            for (auto& r : requests)
                result.add (r.name);
            return result;
        }

        void clear()    { requests.clear(); }

        void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool b) override   { xadd ("autoSelect", nullptr, b); }
        void XguiContainerMultiObjectUndo (bool b) override                        { xadd ("multiObjectUndo", nullptr, b); }
        void XguiStartSelectRequestHandler() override                              { xadd ("startSelect"); }
        void XguiEndSelectRequestHandler() override                                { xadd ("endSelect"); }
        void XguiComponentDeSelectRequestHandler (XBaseObject* v) override         { xadd ("deSelect", v); }
        void XguiComponentSingleSelectRequestHandler (XBaseObject* v) override     { xadd ("singleSelect", v); }
        void XguiComponentMultipleSelectRequestHandler (XBaseObject* v) override   { xadd ("multipleSelect", v); }
        void XguiComponentToggleSelectRequestHandler (XBaseObject* v) override     { xadd ("toggleSelect", v); }
        void XguiIODeSelectRequestHandler (XBaseObject* v) override                { xadd ("ioDeSelect", v); }
        void XguiIOSingleSelectRequestHandler (XBaseObject* v) override            { xadd ("ioSingleSelect", v); }
        void XguiIOMultipleSelectRequestHandler (XBaseObject* v) override          { xadd ("ioMultipleSelect", v); }
        void XguiIOToggleSelectRequestHandler (XBaseObject* v) override            { xadd ("ioToggleSelect", v); }
        void XguiLinkDeSelectRequestHandler (XBaseObject* v) override              { xadd ("linkDeSelect", v); }
        void XguiLinkSingleSelectRequestHandler (XBaseObject* v) override          { xadd ("linkSingleSelect", v); }
        void XguiLinkMultipleSelectRequestHandler (XBaseObject* v) override        { xadd ("linkMultipleSelect", v); }
        void XguiLinkToggleSelectRequestHandler (XBaseObject* v) override          { xadd ("linkToggleSelect", v); }
        void XguiLinkStartEndSelectRequestHandler (XBaseObject* v) override        { xadd ("linkStartEndSelect", v); }
        void XguiLinkStartEndDeSelectRequestHandler (XBaseObject* v) override      { xadd ("linkStartEndDeSelect", v); }
        void XguiComponentDoubleClickRequestHandler (XBaseObject* v) override      { xadd ("doubleClick", v); }
        void XguiComponentSpecialActionRequestHandler (XBaseObject* v, KorvelGUIAction a) override { xadd ("specialAction", v, a); }
        void XguiComponentDestroyChildEditorRequestHandler (XBaseObject* v) override { xadd ("destroyChildEditor", v); }
        void XguiComponentCheckChildEditorOpenedHandler (XBaseObject* v, bool& open) override
        {
            open = childEditorOpen;
            xadd ("checkChildEditorOpened", v);
        }
        void XguiComponentClearSelectionHandler (XBaseObject* v) override          { xadd ("clearSelection", v); }
        void XguiComponentClearIOSelectionHandler (XBaseObject* v) override        { xadd ("clearIOSelection", v); }
        void XguiComponentClearLinkSelectionHandler (XBaseObject* v) override      { xadd ("clearLinkSelection", v); }
        void XguiComponentDanteConnectionRequestHandler (XBaseObject* v, int a, int b) override { xadd ("danteConnection", v, a, b); }
        void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject* v, int a, int b, XBaseObject*& found) override
        {
            found = nullptr;
            xadd ("danteLocateIO", v, a, b);
        }
        void XguiComponentParentContainerRepaintRequestHandler() override          { xadd ("parentRepaint"); }
        void XguiComponentParentSelectedComponentRequestHandler (Array<XBaseObject*>& views) override
        {
            for (auto* view : selected)
                views.addIfNotAlreadyThere (view);
            xadd ("parentSelected");
        }
        void XguiComponentGainFocusRequestHandler() override                       { xadd ("gainFocus"); }
        void XguiComponentStartMoveResizeRequestHandler() override                 { xadd ("startMoveResize"); }
        void XguiComponentEndMoveResizeRequestHandler() override                   { xadd ("endMoveResize"); }
        void XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh) override { xadd ("drag", nullptr, dx, dy, dw, dh); }
        void XguiComponentDeleteRequestHandler() override                          { xadd ("delete"); }
        void XguiComponentCopyRequestHandler() override                            { xadd ("copy"); }
        void XguiComponentPasteRequestHandler() override                           { xadd ("paste"); }
        void XguiComponentMoveToTopRequestHandler() override                       { xadd ("moveToTop"); }
        void XguiComponentMoveToBackRequestHandler() override                      { xadd ("moveToBack"); }
        void XguiComponentCopyValueToPresetRequestHandler (unsigned short p) override { xadd ("copyValueToPreset", nullptr, p); }
        void XguiComponentRemovePresetRequestHandler (unsigned short p) override   { xadd ("removePreset", nullptr, p); }

    private:
        void xadd (const char* name, XBaseObject* view = nullptr, int a = 0, int b = 0, int c = 0, int d = 0)
        {
            requests.push_back ({ name, view, { a, b, c, d } });
            if (onRequest)
                onRequest (requests.back());
        }
    };

    // A plain container object (as the run-time page display is for its views): not an editor.
    class XTestContainer : public XDragableComponent {};

    // An editor stand-in: views whose parent it is put their resize thumbs on its display.
    class XTestEditor : public XBaseEditor
    {
    public:
        XTestEditor() : XBaseEditor (nullptr) {}
        Component display;
        Component* XgetEditorDisplayComponent() override    { return &display; }
    };

    // A synthetic mouse event on a component, at a position in its own coordinates, as JUCE
    // delivers it to mouseDown/mouseDrag/mouseUp. `downPosition` is where the press began (the
    // drag distances are position − downPosition).
    inline MouseEvent mouseEventOn (Component& component, Point<int> position, ModifierKeys mods,
                                    Point<int> downPosition = {}, int clicks = 1)
    {
        auto source = Desktop::getInstance().getMainMouseSource();
        const auto now = Time::getCurrentTime();
        return MouseEvent (source, position.toFloat(), mods, MouseInputSource::defaultPressure,
                           MouseInputSource::defaultOrientation, MouseInputSource::defaultRotation,
                           MouseInputSource::defaultTiltX, MouseInputSource::defaultTiltY,
                           &component, &component, now, downPosition.toFloat(), now, clicks, false);
    }

    // Loads XML attributes into a model as a panel file does ("X", "WIDTH", "COMP_COLOR", "NAME", ...).
    inline bool loadAttributes (XComponent& model, std::initializer_list<std::pair<const char*, var>> attributes)
    {
        XmlElement element ("COMPONENT");
        for (auto& [name, value] : attributes)
            element.setAttribute (name, value.toString());
        return model.XloadXMLAttribute (&element);
    }

    inline ModifierKeys leftButton (int extra = 0)    { return ModifierKeys (ModifierKeys::leftButtonModifier | extra); }
    inline ModifierKeys rightButton (int extra = 0)   { return ModifierKeys (ModifierKeys::rightButtonModifier | extra); }
}
