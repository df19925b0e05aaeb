#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XObjectPropertyDisplay.h"
#include "KorvelPresentation/KorvelDisplayPanel/XSidePanelFrame.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"

class XBaseEditor;
class XGUIIO;
class XGUILink;
class XGUISizableComponent;
class XUndoableContainer;

/*  The designer's "Object Property" side panel: the property grid of the active editor's
    selection in a scroll window under a title row, with its left edge as a resizable border
    (100 to 350 pixels wide), a minimised strip and a notice over the grid while online. One
    panel per process, made on first use; it reports its resizes to its listeners as panel
    type 1.

    Message thread only. */
class XObjectPropertyPanel : public XSidePanelFrame
{
public:
    ~XObjectPropertyPanel() override;

    // The panel, made when there is none.
    static XObjectPropertyPanel* XgetInstance();
    // The panel when one exists; never makes one.
    static XObjectPropertyPanel* XgetExistingInstance() noexcept    { return C_Singleton; }
    static void XclearInstance();

    // Each hands its arguments to the grid's load of the same kind: the views, links or IO
    // points selected, or the editor itself when nothing is selected. The container is the
    // edited container when it keeps an undo stack, else null.
    void XloadPropertyPanel (XUndoableContainer* container, Array<XGUISizableComponent*>* views, bool editing, bool supportDragAndDrop);
    void XloadPropertyPanel (XUndoableContainer* container, Array<XGUILink*>* links, bool editing, bool supportDragAndDrop);
    void XloadPropertyPanel (XUndoableContainer* container, Array<XGUIIO*>* points, bool editing, bool supportDragAndDrop);
    void XloadPropertyPanel (XUndoableContainer* container, XBaseEditor* editor, bool editing, bool supportDragAndDrop);

    XObjectPropertyDisplay* XgetPropertyDisplay() noexcept    { return propertyDisplay.get(); }

private:
    XObjectPropertyPanel();

    void xlayoutContent (int width, int height) override;

    static XSidePanelFrame::XLook xlook();

    XScrollWindow scrollWindow;
    std::unique_ptr<XObjectPropertyDisplay> propertyDisplay;

    static XObjectPropertyPanel* C_Singleton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XObjectPropertyPanel)
};
