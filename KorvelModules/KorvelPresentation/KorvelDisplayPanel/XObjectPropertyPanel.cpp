/*
 * Builds the one property side panel of the process, puts a property grid into its scroll window
 * and passes each load request on to the grid. The static pointer tracks the instance: the first
 * XgetInstance call fills it and the destructor empties it again. The frame comes from the base
 * class, which takes its look at construction, while xlayoutContent places the content under the
 * title row.
 */
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

XObjectPropertyPanel* XObjectPropertyPanel::C_Singleton = nullptr;

XSidePanelFrame::XLook XObjectPropertyPanel::xlook()
{
    return { KorvelTopLevelObjectPropertyPanel, 239, 172,
             XGUIConstant::C_propertyPanelTitleBackgroundColour, XGUIConstant::C_propertyPanelTitleTextColour,
             XGUIConstant::C_propertyPanelDisabledBackgroundColour, "RightArrowIcon_png", "LeftArrowIcon_png", false };
}

XObjectPropertyPanel::XObjectPropertyPanel()
    : XSidePanelFrame (xlook()), propertyDisplay (std::make_unique<XObjectPropertyDisplay>())
{
    // The false leaves ownership of the grid with the unique_ptr; the window only shows it.
    scrollWindow.setViewedComponent (propertyDisplay.get(), false);
    xbuildFrame (scrollWindow);
}

XObjectPropertyPanel::~XObjectPropertyPanel()
{
    // The grid is declared after the window and so is destroyed before it. Detaching it here keeps
    // the window from holding a pointer to a deleted component.
    scrollWindow.setViewedComponent (nullptr, false);
    // Whoever deletes the panel, the pointer is emptied, so a later XgetInstance makes a new panel
    // instead of returning a dead one.
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XObjectPropertyPanel* XObjectPropertyPanel::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XObjectPropertyPanel();
    return C_Singleton;
}

void XObjectPropertyPanel::XclearInstance()
{
    // Does nothing when no panel exists, since deleting null is allowed.
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XObjectPropertyPanel::XloadPropertyPanel (XUndoableContainer* container, Array<XGUISizableComponent*>* views, bool editing,
                                               bool supportDragAndDrop)
{
    if (propertyDisplay != nullptr)
        propertyDisplay->XloadPropertyPanel (container, views, editing, supportDragAndDrop);
}

void XObjectPropertyPanel::XloadPropertyPanel (XUndoableContainer* container, Array<XGUILink*>* links, bool editing,
                                               bool supportDragAndDrop)
{
    if (propertyDisplay != nullptr)
        propertyDisplay->XloadPropertyPanel (container, links, editing, supportDragAndDrop);
}

void XObjectPropertyPanel::XloadPropertyPanel (XUndoableContainer* container, Array<XGUIIO*>* points, bool editing,
                                               bool supportDragAndDrop)
{
    if (propertyDisplay != nullptr)
        propertyDisplay->XloadPropertyPanel (container, points, editing, supportDragAndDrop);
}

void XObjectPropertyPanel::XloadPropertyPanel (XUndoableContainer* container, XBaseEditor* editor, bool editing,
                                               bool supportDragAndDrop)
{
    if (propertyDisplay != nullptr)
        propertyDisplay->XloadPropertyPanel (container, editor, editing, supportDragAndDrop);
}

void XObjectPropertyPanel::xlayoutContent (int width, int height)
{
    scrollWindow.setBounds (0, C_titleHeight, width, height - C_titleHeight);
    if (propertyDisplay != nullptr)
        propertyDisplay->XsetSize (width, height);
}
