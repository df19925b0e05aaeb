/*
 * Shows a container's pages as a one-level tree with buttons to add, delete, rename and resize a
 * page, in a side panel that can be minimised to a strip. It changes no page itself: selections,
 * drops and button clicks go out to the page selection listeners as requests. Rebuilding the tree
 * discards the old entries and remembers the container, whose child count later helps decide which
 * buttons a mode change enables. A separate list of listeners is told whenever the panel is laid
 * out, minimised or restored.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XPageSelectionDisplay.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XComponentSelectionDisplay.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelPresentation/KorvelDisplayPanel/XSidePanelFrame.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeLeafItem.h"
#include "KorvelUtility/XLabelText.h"

XPageSelectionDisplay::XPageSelectionDisplay()
    : title (XGUIConstant::C_objectSelectionTitleBackgroundColour, XGUIConstant::C_objectSelectionTitleTextColour)
{
    XComponentSelectionDisplay::XsetBranchTextColours();

    constrainer.setMinimumWidth (C_minimumWidth);
    constrainer.setMaximumWidth (C_maximumWidth);
    constrainer.setMinimumOnscreenAmounts (C_minimumOnScreen, C_minimumOnScreen, C_minimumOnScreen, C_minimumOnScreen);
    // Only the right edge gets a thickness, so the panel can be dragged wider or narrower from
    // that side alone.
    resizeBorder.setBorderThickness (BorderSize<int> (0, 0, 0, C_gripWidth));
    addAndMakeVisible (resizeBorder);

    root.XsetItemName (XLabelText::XgetLabel (C_labelPages));
    root.XsetLevel (0);
    root.XsetAllowReorderDrop (true);
    root.XaddItemListener (this);

    tree.setName ({});
    tree.setRootItemVisible (false);
    tree.setIndentSize (C_treeIndent);
    tree.setColour (TreeView::backgroundColourId, Colours::transparentBlack);
    tree.setRootItem (&root);
    addAndMakeVisible (tree);

    title.XsetDirection (C_titleDirection, C_titleJustification);
    title.XsetLabelText (XLabelText::XgetLabel (C_labelTitle));
    title.XsetIndividualItemHeight (C_titleItemHeight);
    // Added hidden, as is the restore button below: both belong to the minimised state, and
    // xminimizePanel shows them.
    addChildComponent (title);

    XSidePanelFrame::XsetArrowImage (minimiseButton, "LeftArrowIcon_png");
    minimiseButton.addListener (this);
    addAndMakeVisible (minimiseButton);
    XSidePanelFrame::XsetArrowImage (restoreButton, "RightArrowIcon_png");
    restoreButton.addListener (this);
    addChildComponent (restoreButton);

    const std::pair<TextButton*, int> textButtons[] = { { &addButton, C_labelAdd }, { &deleteButton, C_labelDelete },
                                                        { &renameButton, C_labelRename }, { &resizeButton, C_labelResize } };
    for (auto& [button, label] : textButtons)
    {
        button->setButtonText (XLabelText::XgetLabel (label));
        button->addListener (this);
        addAndMakeVisible (button);
    }
}

XPageSelectionDisplay::~XPageSelectionDisplay()
{
    // The casts give the list one element type, since the buttons are not all of the same class.
    for (Button* button : { (Button*) &minimiseButton, (Button*) &restoreButton, (Button*) &addButton, (Button*) &deleteButton,
                            (Button*) &renameButton, (Button*) &resizeButton })
        button->removeListener (this);
    root.XremoveItemListener (this);
    // The tree lets go of the root before either is destroyed.
    tree.setRootItem (nullptr);
    // Deletes the entries here, while the members they may still refer to exist.
    root.clearSubItems();
}

//==============================================================================
void XPageSelectionDisplay::XaddPageSelectionListener (XPageSelectionDisplayListener* listener)
{
    // The list holds a bare pointer and does not own the listener, which must be removed before it
    // is destroyed.
    pageSelectionListeners.add (listener);
}

void XPageSelectionDisplay::XremovePageSelectionListener (XPageSelectionDisplayListener* listener)
{
    pageSelectionListeners.remove (listener);
}

void XPageSelectionDisplay::XaddPanelResizeListener (XTopLevelPanelResizeListener* listener)
{
    panelResizeListeners.add (listener);
}

void XPageSelectionDisplay::XremovePanelResizeListener (XTopLevelPanelResizeListener* listener)
{
    panelResizeListeners.remove (listener);
}

//==============================================================================
void XPageSelectionDisplay::XreConstructPageItems (XBaseContainer* pageContainer)
{
    // Null leaves the present entries, container and button states as they were.
    if (pageContainer == nullptr)
        return;

    container = pageContainer;
    // Deletes the old entries, so a pointer to one must not be kept across a rebuild.
    root.clearSubItems();

    // Every page gets its entry, whatever gaps the display orders have.
    for (auto* child : XDisplayOrder::XgetChildrenInDisplayOrder (*container))
    {
        auto* named = dynamic_cast<XNamedComponent*> (child);
        // Children without a name get no entry, so a row number can be lower than the child's
        // place in display order. With an unnamed child second of three, the third child is row 1.
        if (named == nullptr)
            continue;

        auto* entry = new XTreeLeafItem (C_pageEntryDragType, C_tooltipPageEntry);
        entry->XsetItemName (named->XgetComponentName());
        // The pointer stored is the child as listed, not the named cast. Listeners receive it as
        // void* and must cast back to the child's own type, because another base of the same
        // object can have a different address.
        entry->XsetDataObject (child);
        entry->XsetTextColour (XGUIConstant::C_objectSelectionTextColour, XGUIConstant::C_objectSelectionTextDisabledColour);
        entry->XaddItemListener (this);
        // The root takes ownership of the entry, and clearSubItems deletes it.
        root.addSubItem (entry);
    }
    // With its own row hidden, the root gives the user nothing to open it by.
    root.setOpen (true);

    xenablePageButtons (root.getNumSubItems() > 0);
}

void XPageSelectionDisplay::XselectPageItem (int index)
{
    if (index < 0 || index >= root.getNumSubItems())
        return;
    if (auto* entry = root.getSubItem (index))
        entry->setSelected (true, true, sendNotification);
}

void XPageSelectionDisplay::XsetGUIContainerMode (KorvelGUIOperatingMode newMode)
{
    mode = newMode;
    const bool editing = mode == KorvelGUIEditingMode;
    // Adding depends on the mode alone, so that the first page can be added to an empty container.
    // The other three buttons need a page to act on.
    addButton.setEnabled (editing);
    // Every child counts here, named or not.
    xenablePageButtons (editing && container != nullptr && container->XgetNumberOfChild() > 0);
}

void XPageSelectionDisplay::xenablePageButtons (bool enable)
{
    deleteButton.setEnabled (enable);
    renameButton.setEnabled (enable);
    resizeButton.setEnabled (enable);
}

void XPageSelectionDisplay::XsetPanelResizable (bool canResize)
{
    // A strip that cannot be resized cannot be restored by the user either.
    if (! canResize)
        xminimizePanel (false);

    // Set after the restore above, which still saw the old value when it showed the buttons. The
    // two lines below therefore set the visibility again from the new one.
    resizable = canResize;
    minimiseButton.setVisible (resizable && ! minimised);
    resizeButton.setVisible (resizable && ! minimised);
    // The size has not changed, but the place of the button row depends on the flag, so the layout
    // is run directly. This also notifies the resize listeners.
    resized();
}

void XPageSelectionDisplay::XupdateButtonName (const String& addText, const String& removeText, const String& renameText)
{
    // The resize button keeps the text given in the constructor.
    addButton.setButtonText (addText);
    deleteButton.setButtonText (removeText);
    renameButton.setButtonText (renameText);
}

//==============================================================================
void XPageSelectionDisplay::XtreeItemDoubleClicked (void*, int, void*)
{
}

void XPageSelectionDisplay::XtreeItemSelected (int row, void* dataObject)
{
    pageSelectionListeners.call ([row, dataObject] (XPageSelectionDisplayListener& l) { l.XpageSelected (row, dataObject); });
}

void XPageSelectionDisplay::XtreeDropped (int insertIndex, void* dataObject)
{
    // No entry moves here: the tree shows a new order only after the entries are rebuilt.
    pageSelectionListeners.call ([insertIndex, dataObject] (XPageSelectionDisplayListener& l) { l.XpageReorder (insertIndex, dataObject); });
}

//==============================================================================
void XPageSelectionDisplay::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_objectSelectionBackgroundColour);
}

void XPageSelectionDisplay::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Integer division can leave up to two pixels free at the right: a width of 200 gives three
    // buttons of 66, covering 198.
    const int third = w / 3;

    tree.setBounds (0, C_treeTop, w - C_gripWidth, h - C_treeTop);
    // The border component spans the whole panel but takes the mouse only on its edge. The tree
    // stops short of that edge to leave the grip free.
    resizeBorder.setBounds (0, 0, w, h);

    // Without resizing, one button row fills the space above the tree. With it, the row moves down
    // to make room for the resize and minimise buttons.
    int rowTop = 0;
    int rowHeight = C_treeTop;
    if (resizable)
    {
        minimiseButton.setBounds (w - C_buttonHeight, 0, C_buttonHeight, C_buttonHeight);
        // Shares its place with the minimise button; the two are never visible together.
        restoreButton.setBounds (w - C_buttonHeight, 0, C_buttonHeight, C_buttonHeight);
        title.setBounds (-C_titleItemHeight, 0, h - C_titleItemHeight, w);
        resizeButton.setBounds (0, 0, w - C_buttonHeight, C_buttonHeight);
        rowTop = C_buttonHeight;
        rowHeight = C_buttonHeight;
    }
    addButton.setBounds (0, rowTop, third, rowHeight);
    deleteButton.setBounds (third, rowTop, third, rowHeight);
    renameButton.setBounds (2 * third, rowTop, third, rowHeight);

    // Runs on each layout, so a listener that gives the panel a different size from its handler
    // comes back through here.
    xnotifyResizeListeners();
}

void XPageSelectionDisplay::xnotifyResizeListeners()
{
    panelResizeListeners.call ([] (XTopLevelPanelResizeListener& l) { l.XtopLevelPanelResizedHandler (KorvelTopLevelPageListPanel); });
}

void XPageSelectionDisplay::buttonClicked (Button* button)
{
    // Minimise and restore are handled before the mode test and so work in every mode.
    if (button == &minimiseButton)
    {
        xminimizePanel (true);
        return;
    }
    if (button == &restoreButton)
    {
        xminimizePanel (false);
        return;
    }
    // Needed even though buttons get disabled, because XreConstructPageItems enables them by entry
    // count without looking at the mode.
    if (mode != KorvelGUIEditingMode)
        return;

    if (button == &addButton)
        pageSelectionListeners.call ([] (XPageSelectionDisplayListener& l) { l.XpageAddRequest(); });
    else if (button == &renameButton)
        pageSelectionListeners.call ([] (XPageSelectionDisplayListener& l) { l.XpageRenameRequest(); });
    else if (button == &deleteButton)
        pageSelectionListeners.call ([] (XPageSelectionDisplayListener& l) { l.XpageDeleteRequest(); });
    else if (button == &resizeButton)
        pageSelectionListeners.call ([] (XPageSelectionDisplayListener& l) { l.XpageResizeRequest(); });
}

void XPageSelectionDisplay::xminimizePanel (bool minimise)
{
    // Asking for the present state does nothing, so listeners hear only of real changes.
    if (minimise == minimised)
        return;

    minimised = minimise;
    minimiseButton.setVisible (! minimised && resizable);
    restoreButton.setVisible (minimised);
    title.setVisible (minimised);
    addButton.setVisible (! minimised);
    deleteButton.setVisible (! minimised);
    renameButton.setVisible (! minimised);
    resizeButton.setVisible (! minimised && resizable);
    // Only visibility has changed so far; the panel does not set its own width here, and the
    // listeners are told so that they can respond.
    xnotifyResizeListeners();
}
