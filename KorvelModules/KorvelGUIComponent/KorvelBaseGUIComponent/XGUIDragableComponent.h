#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIExpandableComponent.h"

/*  The base of every control and drawing-element view of a panel page. It splits mouse input by
    operating mode: editing input (and run-time input with Ctrl or Command held, or a right press
    on a selected view) goes to the sizable view's selection, popup and move handling; other
    run-time input goes to the four control hooks, which subclasses fill. In run-time mode a drag
    with Ctrl or Command held drags this view and the other selected views (drag type 7) onto a
    drop target; only one such drag runs at a time. */
class XGUIDragableComponent : public XGUIExpandableComponent,
                              public DragAndDropContainer
{
public:
    explicit XGUIDragableComponent (XComponent* model);
    // Leaves the list of dragged views, so that a drop target never reads a deleted view.
    ~XGUIDragableComponent() override;

    void XperformControlThumbAction (KorvelControlSelectThumbAction action, const MouseEvent& event) override;

    void mouseDown (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;
    void mouseDoubleClick (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;

    // A drag-and-drop started by a draggable view is in progress (cleared at the next release).
    static bool C_draggingComponent;
    // The views of the last drag, the dragged view first (not owned).
    static Array<XBaseObject*> C_draggingComponents;

protected:
    // Run-time input of the control.
    virtual void xcontrolMouseDown (const MouseEvent& event);
    virtual void xcontrolMouseUp (const MouseEvent& event);
    virtual void xcontrolMouseDoubleClick (const MouseEvent& event);
    virtual void xcontrolMosueDrag (const MouseEvent& event);
    // Editing input for subclasses that call them; the base calls only xeditMouseDoubleClick
    // (from a control thumb).
    virtual void xeditMouseDown (const MouseEvent& event);
    virtual void xeditMouseUp (const MouseEvent& event);
    virtual void xeditMouseDoubleClick (const MouseEvent& event);
    virtual void xeditMosueDrag (const MouseEvent& event);

    // Starts dragging this view and the other selected views; nothing while a drag runs.
    void xstartDraggingComponent();

private:
    // Whether a press or release goes to the sizable view's editing handling.
    bool xisEditingInput (const MouseEvent& event) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDragableComponent)
};
