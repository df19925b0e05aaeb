#pragma once

#include "KorvelJuceHeader.h"

class XBaseObject;

// The action code of a special-action request; its values belong to the device and module views
// that send it and to the containers that answer them.
using KorvelGUIAction = int;

/*  What a view asks of the object that hosts it (a selectable display or an editor). Containers
    implement it and register with every child view; the container decides and calls back. The
    XBaseObject* of a request is the requesting view itself, not its model. Listeners are called
    synchronously on the message thread. */
class XGUIComponentListener
{
public:
    virtual ~XGUIComponentListener() = default;

    virtual void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool autoSelect) = 0;
    virtual void XguiContainerMultiObjectUndo (bool openGroup) = 0;
    virtual void XguiStartSelectRequestHandler() = 0;
    virtual void XguiEndSelectRequestHandler() = 0;
    virtual void XguiComponentDeSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiComponentSingleSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiComponentMultipleSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiComponentToggleSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiIODeSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiIOSingleSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiIOMultipleSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiIOToggleSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiLinkDeSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiLinkSingleSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiLinkMultipleSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiLinkToggleSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiLinkStartEndSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiLinkStartEndDeSelectRequestHandler (XBaseObject* view) = 0;
    virtual void XguiComponentDoubleClickRequestHandler (XBaseObject* view) = 0;
    virtual void XguiComponentSpecialActionRequestHandler (XBaseObject* view, KorvelGUIAction action) = 0;
    virtual void XguiComponentDestroyChildEditorRequestHandler (XBaseObject* view) = 0;
    virtual void XguiComponentCheckChildEditorOpenedHandler (XBaseObject* view, bool& opened) = 0;
    virtual void XguiComponentClearSelectionHandler (XBaseObject* view) = 0;
    virtual void XguiComponentClearIOSelectionHandler (XBaseObject* view) = 0;
    virtual void XguiComponentClearLinkSelectionHandler (XBaseObject* view) = 0;
    virtual void XguiComponentDanteConnectionRequestHandler (XBaseObject* view, int first, int second) = 0;
    virtual void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject* view, int first, int second,
                                                                 XBaseObject*& found) = 0;
    virtual void XguiComponentParentContainerRepaintRequestHandler() = 0;
    // The listener appends the other selected views that are not in the array yet.
    virtual void XguiComponentParentSelectedComponentRequestHandler (Array<XBaseObject*>& views) = 0;
    virtual void XguiComponentGainFocusRequestHandler() = 0;
    virtual void XguiComponentStartMoveResizeRequestHandler() = 0;
    virtual void XguiComponentEndMoveResizeRequestHandler() = 0;
    virtual void XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh) = 0;
    virtual void XguiComponentDeleteRequestHandler() = 0;
    virtual void XguiComponentCopyRequestHandler() = 0;
    virtual void XguiComponentPasteRequestHandler() = 0;
    virtual void XguiComponentMoveToTopRequestHandler() = 0;
    virtual void XguiComponentMoveToBackRequestHandler() = 0;
    virtual void XguiComponentCopyValueToPresetRequestHandler (unsigned short preset) = 0;
    virtual void XguiComponentRemovePresetRequestHandler (unsigned short preset) = 0;
};
