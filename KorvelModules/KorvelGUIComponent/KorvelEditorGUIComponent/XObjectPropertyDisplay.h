#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyInputBox.h"

class XBaseEditor;
class XGUIIO;
class XGUILink;
class XGUISizableComponent;
class XUndoableContainer;

/*  The property grid: the rows of the loaded objects (selected views, links, IO points, or an
    editor's own container) in groups, one input box per row, laid out for the width the panel
    offers. An edit made in a box is applied to every loaded object in one undo group of the
    container. Message thread only. */
class XObjectPropertyDisplay : public Component,
                               public XPropertyInputBoxListener
{
public:
    XObjectPropertyDisplay();
    ~XObjectPropertyDisplay() override;

    // A null list loads an empty selection of that kind.
    void XloadPropertyPanel (XUndoableContainer* container, Array<XGUISizableComponent*>* views, bool editing, bool supportDragAndDrop);
    void XloadPropertyPanel (XUndoableContainer* container, Array<XGUILink*>* links, bool editing, bool supportDragAndDrop);
    void XloadPropertyPanel (XUndoableContainer* container, Array<XGUIIO*>* points, bool editing, bool supportDragAndDrop);
    void XloadPropertyPanel (XUndoableContainer* container, XBaseEditor* editor, bool editing, bool supportDragAndDrop);
    // The size the panel offers; lays the grid out again.
    void XsetSize (int width, int height);

    void XpropertyDataChangedHandler (int propertyID, var& value) override;
    void paint (Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XObjectPropertyDisplay)
};
