#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include "KorvelUtility/KorvelGUIUtility/XRotatableLabel.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeBranchItem.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeItemListener.h"

class XBaseContainer;

// The owner of a page list hears here what the user does with it. Message thread only.
class XPageSelectionDisplayListener
{
public:
    virtual ~XPageSelectionDisplayListener() = default;

    // A page entry was selected: its row (the first page 0) and the page.
    virtual void XpageSelected (int row, void* page) = 0;
    virtual void XpageAddRequest() = 0;
    virtual void XpageRenameRequest() = 0;
    virtual void XpageDeleteRequest() = 0;
    virtual void XpageResizeRequest() = 0;
    // A page entry was dropped at this place among the entries.
    virtual void XpageReorder (int index, void* page) = 0;
};

/*  The page list at the side of a multi-page editor panel: the named children of one container
    in display order, which the user selects, drags into a new order, or asks to add, rename,
    delete or resize. It keeps no page data: every action goes to its listeners, which change the
    container and have the list rebuilt. The strip can be minimised to a narrow bar and widened by
    dragging its right edge; it tells its panel-resize listeners after every layout change.
    Message thread only. */
class XPageSelectionDisplay : public XTreeItemListener,
                              public Component,
                              public Button::Listener,
                              public DragAndDropContainer
{
public:
    XPageSelectionDisplay();
    ~XPageSelectionDisplay() override;

    void XaddPageSelectionListener (XPageSelectionDisplayListener* listener);
    void XremovePageSelectionListener (XPageSelectionDisplayListener* listener);
    void XaddPanelResizeListener (XTopLevelPanelResizeListener* listener);
    void XremovePanelResizeListener (XTopLevelPanelResizeListener* listener);

    void XreConstructPageItems (XBaseContainer* pageContainer);
    void XselectPageItem (int index);
    void XsetGUIContainerMode (KorvelGUIOperatingMode mode);
    void XsetPanelResizable (bool resizable);
    void XupdateButtonName (const String& addName, const String& removeName, const String& renameName);
    bool XgetMinimizedState() const noexcept    { return minimised; }

    void XtreeItemDoubleClicked (void* item, int row, void* dataObject) override;
    void XtreeItemSelected (int row, void* dataObject) override;
    void XtreeDropped (int insertIndex, void* dataObject) override;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    // For owners and tests.
    TreeView& XgetTree() noexcept    { return *tree; }
    int XgetNumberOfPageItems() const;
    Button* XgetAddButton() noexcept         { return addButton.get(); }
    Button* XgetDeleteButton() noexcept      { return deleteButton.get(); }
    Button* XgetRenameButton() noexcept      { return renameButton.get(); }
    Button* XgetResizeButton() noexcept      { return resizeButton.get(); }
    Button* XgetMinimiseButton() noexcept    { return minimiseButton.get(); }
    Button* XgetRestoreButton() noexcept     { return restoreButton.get(); }

    static constexpr int C_minimumWidth = 100;
    static constexpr int C_maximumWidth = 250;
    static constexpr int C_gripWidth = 3;
    static constexpr int C_pageEntryDragType = 10;
    static constexpr int C_buttonHeight = 20;

private:
    std::unique_ptr<ResizableBorderComponent> resizeBorder;
    std::unique_ptr<ComponentBoundsConstrainer> constrainer;
    std::unique_ptr<TreeView> tree;
    std::unique_ptr<XTreeBranchItem> root;
    XBaseContainer* container = nullptr;
    KorvelGUIOperatingMode mode = KorvelGUIEditingMode;
    std::unique_ptr<XRotatableLabel> title;
    std::unique_ptr<ImageButton> minimiseButton;
    std::unique_ptr<ImageButton> restoreButton;
    std::unique_ptr<TextButton> addButton;
    std::unique_ptr<TextButton> deleteButton;
    std::unique_ptr<TextButton> renameButton;
    std::unique_ptr<TextButton> resizeButton;
    bool minimised = false;
    bool resizable = true;
    Array<XTopLevelPanelResizeListener*> panelResizeListeners;
    Array<XPageSelectionDisplayListener*> pageSelectionListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XPageSelectionDisplay)
};
