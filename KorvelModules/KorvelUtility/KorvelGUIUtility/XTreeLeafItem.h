/*
 * Declares a tree row that keeps its name, colours, tooltip id and data pointer in plain fields,
 * which the inline setters store and the getters hand back. The setters do nothing more: they
 * neither repaint the row nor tell the listeners, so a row already on screen shows a change at its
 * next paint at the earliest. Painting, dragging and selection arrive through the TreeViewItem
 * callbacks, when the tree calls them.
 */
#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeItemListener.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/XTooltips.h"

/*  A leaf of the designer's component palette or page list: a drag source of its data object,
    with a tooltip, an enabled state (a disabled leaf drags type 0, which no target accepts) and
    an optional double click. */
class XTreeLeafItem : public TreeViewItem
{
public:
    XTreeLeafItem (XDragAndDropType dragType, XTooltipsID tooltipID);
    ~XTreeLeafItem() override = default;

    void XsetItemName (const String& name)              { itemName = name; }
    const String& XgetItemName() const noexcept        { return itemName; }
    /* The pointer is stored as it is, and neither the inline code nor the defaulted destructor
       frees the object: it has to outlive its use through this leaf. */
    void XsetDataObject (void* object) noexcept         { dataObject = object; }
    void* XgetDataObject() const noexcept               { return dataObject; }
    void XsetEnabled (bool enabled) noexcept            { isEnabled = enabled; }
    bool XisEnabled() const noexcept                    { return isEnabled; }
    void XsetEnabledDoubleClick (bool enabled) noexcept { doubleClickEnabled = enabled; }
    void XupdateToolTip (XTooltipsID id) noexcept       { tooltipID = id; }
    void XsetTextColour (const Colour& text, const Colour& disabledText);

    void XaddItemListener (XTreeItemListener* listener);
    void XremoveItemListener (XTreeItemListener* listener);

    static constexpr int C_itemHeight = 16;

    bool mightContainSubItems() override    { return false; }
    int getItemHeight() const override       { return C_itemHeight; }
    /* TreeViewItem takes -1 as the full width of the tree instead of a fixed width in pixels. */
    int getItemWidth() const override        { return -1; }
    void paintItem (Graphics& g, int width, int height) override;
    var getDragSourceDescription() override;
    void itemSelectionChanged (bool isNowSelected) override;
    void itemDoubleClicked (const MouseEvent& event) override;
    String getTooltip() override;

private:
    String itemName;
    Colour textColour { 0xffffffff };
    Colour disabledTextColour { 0xff808080 };
    XTooltipsID tooltipID = 0;
    void* dataObject = nullptr;
    bool isEnabled = true;
    bool doubleClickEnabled = false;
    XDragAndDropType dragType = 0;
    ListenerList<XTreeItemListener> itemListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTreeLeafItem)
};
