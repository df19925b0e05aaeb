#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include "KorvelUtility/KorvelGUIUtility/XClickableLabel.h"

class XBaseEditor;
class XGUIIO;
class XGUILink;
class XGUISizableComponent;
class XUndoableContainer;

/*  The designer's "Object Property" side panel around the property grid: one per process, made
    on first use. It can be minimised to a strip, resized at its left border, covers the grid while
    the project is online, and hands the editors' selections to the grid. Message thread only. */
class XObjectPropertyPanel : public XClickableLabelListener,
                             public Component,
                             public Button::Listener
{
public:
    ~XObjectPropertyPanel() override;

    static XObjectPropertyPanel* XgetInstance();
    // The panel when one exists, else null; never makes one (for destructors).
    static XObjectPropertyPanel* XgetExistingInstance() noexcept;
    static void XclearInstance();

    // The selection of an editor (or the editor itself when nothing is selected); a null list
    // loads an empty selection of that kind.
    void XloadPropertyPanel (XUndoableContainer* container, Array<XGUISizableComponent*>* views, bool editing, bool supportDragAndDrop);
    void XloadPropertyPanel (XUndoableContainer* container, Array<XGUILink*>* links, bool editing, bool supportDragAndDrop);
    void XloadPropertyPanel (XUndoableContainer* container, Array<XGUIIO*>* points, bool editing, bool supportDragAndDrop);
    void XloadPropertyPanel (XUndoableContainer* container, XBaseEditor* editor, bool editing, bool supportDragAndDrop);

    void XsetMinimizedState (bool minimise);
    bool XgetMinimizedState() const noexcept;
    void XsetPanelOperatingMode (KorvelGUIOperatingMode mode);
    void XaddPanelResizeListener (XTopLevelPanelResizeListener* listener);
    void XremovePanelResizeListener (XTopLevelPanelResizeListener* listener);

    void XclickableLabelMouseUp (const MouseEvent& event) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    XObjectPropertyPanel();

    static XObjectPropertyPanel* C_Singleton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XObjectPropertyPanel)
};
