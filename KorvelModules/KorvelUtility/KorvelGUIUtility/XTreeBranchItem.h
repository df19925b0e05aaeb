#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeItemListener.h"

// The level of a branch in its tree, 0 to 3.
using XTreeBranchLevel = int;

/*  A branch of the designer's component palette or page list. The text colour and the relative
    text height are shared by all branches of a level. A branch of the page list accepts page
    entries dropped on it to reorder the pages. */
class XTreeBranchItem : public TreeViewItem
{
public:
    XTreeBranchItem() = default;
    ~XTreeBranchItem() override = default;

    // For all branches of the level; a level outside 0 to 3 is logged and changes nothing.
    static void XsetTextColour (XTreeBranchLevel level, Colour& colour);

    void XsetLevel (XTreeBranchLevel newLevel) noexcept      { level = newLevel; }
    XTreeBranchLevel XgetLevel() const noexcept               { return level; }
    void XsetItemName (const String& name)                     { itemName = name; }
    const String& XgetItemName() const noexcept               { return itemName; }
    void XsetDisplayOrder (int order) noexcept                 { displayOrder = order; }
    int XgetDisplayOrder() const noexcept                      { return displayOrder; }
    void XsetAllowReorderDrop (bool allow) noexcept            { reorderDropAllowed = allow; }

    void XaddItemListener (XTreeItemListener* listener);
    void XremoveItemListener (XTreeItemListener* listener);

    static constexpr int C_levelCount = 4;
    static constexpr int C_itemHeight = 18;
    // The drag type of the page entries that a branch reorders.
    static constexpr int C_reorderDragType = 10;

    static Colour C_textColour[C_levelCount];
    static const float C_textHeight[C_levelCount];

    bool mightContainSubItems() override    { return true; }
    int getItemHeight() const override       { return C_itemHeight; }
    int getItemWidth() const override        { return -1; }
    void paintItem (Graphics& g, int width, int height) override;
    bool isInterestedInDragSource (const DragAndDropTarget::SourceDetails& details) override;
    void itemDropped (const DragAndDropTarget::SourceDetails& details, int insertIndex) override;

private:
    String itemName;
    XTreeBranchLevel level = 0;
    int displayOrder = 0;
    bool reorderDropAllowed = false;
    ListenerList<XTreeItemListener> itemListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTreeBranchItem)
};
