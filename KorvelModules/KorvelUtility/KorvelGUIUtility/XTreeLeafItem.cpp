#include "KorvelUtility/KorvelGUIUtility/XTreeLeafItem.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"

XTreeLeafItem::XTreeLeafItem (XDragAndDropType type, XTooltipsID tooltip)
    : tooltipID (tooltip), dragType (type)
{
}

void XTreeLeafItem::XsetTextColour (const Colour& text, const Colour& disabledText)
{
    textColour = text;
    disabledTextColour = disabledText;
}

void XTreeLeafItem::XaddItemListener (XTreeItemListener* listener)
{
    itemListeners.add (listener);
}

void XTreeLeafItem::XremoveItemListener (XTreeItemListener* listener)
{
    itemListeners.remove (listener);
}

void XTreeLeafItem::paintItem (Graphics& g, int width, int height)
{
    if (isSelected())
        g.fillAll (Colour (0xff0000ff).withAlpha (0.3f));
    g.setColour (isEnabled ? textColour : disabledTextColour);
    g.setFont ((float) height * 0.7f * XLookAndFeel::XgetFontScaleFactor());
    g.drawText (itemName, 4, 0, width - 4, height, Justification::centredLeft, true);
}

var XTreeLeafItem::getDragSourceDescription()
{
    // The tree asks for the description when the drag starts.
    Component::beginDragAutoRepeat (XDragAndDropData::C_dragAutoRepeatIntervalMs);
    auto* data = new XDragAndDropData (isEnabled ? dragType : 0);
    data->XsetDataObjectPtr (dataObject);
    return var (data);
}

void XTreeLeafItem::itemSelectionChanged (bool isNowSelected)
{
    if (! isNowSelected)
        return;
    const int row = getRowNumberInTree();
    void* object = dataObject;
    itemListeners.call ([row, object] (XTreeItemListener& l) { l.XtreeItemSelected (row, object); });
}

void XTreeLeafItem::itemDoubleClicked (const MouseEvent&)
{
    if (! doubleClickEnabled)
        return;
    const int row = getRowNumberInTree();
    void* object = dataObject;
    itemListeners.call ([this, row, object] (XTreeItemListener& l) { l.XtreeItemDoubleClicked (this, row, object); });
}

String XTreeLeafItem::getTooltip()
{
    return XTooltips::XgetString (tooltipID);
}
