#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include "KorvelUtility/KorvelGUIUtility/XRotatableLabel.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeBranchItem.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeItemListener.h"

// What the owner of a page list hears of the user's actions in it. Message thread only.
class XPageSelectionDisplayListener
{
public:
    virtual ~XPageSelectionDisplayListener() = default;

    // A page entry was selected: its row (the first page is row 0) and its page.
    virtual void XpageSelected (int row, void* page) = 0;
    virtual void XpageAddRequest() = 0;
    virtual void XpageRenameRequest() = 0;
    virtual void XpageDeleteRequest() = 0;
    virtual void XpageResizeRequest() = 0;
    // A page entry was dropped in the list: the insertion index among the entries and the page.
    virtual void XpageReorder (int index, void* page) = 0;
};

/*  The page list of a multi-page editor panel: the named children of one container in display
    order, with buttons to add, delete, rename and resize pages. It keeps no page data and changes
    nothing itself: every action goes to the page-selection listeners, which rebuild the list and
    select a page. The strip can be minimised to a narrow bar with a turned title and widened or
    narrowed at its right edge; every layout and every minimise or restore is reported to the
    panel-resize listeners as the page-list type. Message thread only. */
class XPageSelectionDisplay : public XTreeItemListener,
                              public Component,
                              public Button::Listener,
                              public DragAndDropContainer
{
public:
    XPageSelectionDisplay();
    ~XPageSelectionDisplay() override;

    // Each listener is added once; not owned.
    void XaddPageSelectionListener (XPageSelectionDisplayListener* listener);
    void XremovePageSelectionListener (XPageSelectionDisplayListener* listener);
    void XaddPanelResizeListener (XTopLevelPanelResizeListener* listener);
    void XremovePanelResizeListener (XTopLevelPanelResizeListener* listener);

    // Lists the named children of the container in display order, none selected; null changes
    // nothing. The container is not owned and must outlive the list or be replaced.
    void XreConstructPageItems (XBaseContainer* pageContainer);
    // Selects the entry (with notification) when it exists; any other index does nothing.
    void XselectPageItem (int index);
    // The four text buttons work only in editing mode.
    void XsetGUIContainerMode (KorvelGUIOperatingMode mode);
    // A list that is not resizable has no minimise and no resize button; it is never minimised.
    void XsetPanelResizable (bool resizable);
    void XupdateButtonName (const String& addText, const String& removeText, const String& renameText);
    bool XgetMinimizedState() const noexcept    { return minimised; }

    void XtreeItemDoubleClicked (void* item, int row, void* dataObject) override;
    void XtreeItemSelected (int row, void* dataObject) override;
    void XtreeDropped (int insertIndex, void* dataObject) override;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    // For the owner's tests.
    TreeView& XgetTree() noexcept                   { return tree; }
    int XgetNumberOfPageItems() const               { return root.getNumSubItems(); }
    Button* XgetAddButton() noexcept                { return &addButton; }
    Button* XgetDeleteButton() noexcept             { return &deleteButton; }
    Button* XgetRenameButton() noexcept             { return &renameButton; }
    Button* XgetResizeButton() noexcept             { return &resizeButton; }
    Button* XgetMinimiseButton() noexcept           { return &minimiseButton; }
    Button* XgetRestoreButton() noexcept            { return &restoreButton; }

    static constexpr int C_minimumWidth = 100;
    static constexpr int C_maximumWidth = 250;
    static constexpr int C_gripWidth = 3;
    static constexpr int C_pageEntryDragType = 10;
    static constexpr int C_buttonHeight = 20;

private:
    void xminimizePanel (bool minimise);
    void xnotifyResizeListeners();
    void xenablePageButtons (bool enable);

    // The top of the tree: the button rows above it.
    static constexpr int C_treeTop = 2 * C_buttonHeight;
    static constexpr int C_treeIndent = 0;
    // The whole strip stays on the screen whatever the drag.
    static constexpr int C_minimumOnScreen = 268435455;
    static constexpr int C_titleItemHeight = 20;
    static constexpr int C_titleDirection = 1;
    static constexpr int C_titleJustification = 0;
    static constexpr int C_labelPages = 375;
    static constexpr int C_labelTitle = 372;
    static constexpr int C_labelAdd = 373;
    static constexpr int C_labelDelete = 89;
    static constexpr int C_labelRename = 374;
    static constexpr int C_labelResize = 422;
    static constexpr int C_tooltipPageEntry = 10;

    ComponentBoundsConstrainer constrainer;
    ResizableBorderComponent resizeBorder { this, &constrainer };
    TreeView tree;
    XTreeBranchItem root;
    XBaseContainer* container = nullptr;
    KorvelGUIOperatingMode mode = KorvelGUIEditingMode;
    XRotatableLabel title;
    ImageButton minimiseButton;
    ImageButton restoreButton;
    TextButton addButton;
    TextButton deleteButton;
    TextButton renameButton;
    TextButton resizeButton;
    bool minimised = false;
    bool resizable = true;
    ListenerList<XTopLevelPanelResizeListener> panelResizeListeners;
    ListenerList<XPageSelectionDisplayListener> pageSelectionListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XPageSelectionDisplay)
};
