#include "KorvelUtility/KorvelGUIUtility/XTreeBranchItem.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLogger.h"

Colour XTreeBranchItem::C_textColour[C_levelCount] = { Colours::black, Colours::black, Colours::black, Colours::black };
const float XTreeBranchItem::C_textHeight[C_levelCount] = { 0.9f, 0.8f, 0.8f, 0.7f };

void XTreeBranchItem::XsetTextColour (XTreeBranchLevel level, Colour& colour)
{
    if (level < 0 || level >= C_levelCount)
    {
        XLogger::Xlog (XLogLevelError, "XTreeBranchItem::XsetTextColour : invalid level to set color :" + String (level));
        return;
    }
    C_textColour[level] = colour;
}

void XTreeBranchItem::XaddItemListener (XTreeItemListener* listener)
{
    itemListeners.add (listener);
}

void XTreeBranchItem::XremoveItemListener (XTreeItemListener* listener)
{
    itemListeners.remove (listener);
}

void XTreeBranchItem::paintItem (Graphics& g, int width, int height)
{
    const int index = jlimit (0, C_levelCount - 1, level);
    g.setColour (C_textColour[index]);
    g.setFont ((float) height * C_textHeight[index] * XLookAndFeel::XgetFontScaleFactor());
    g.drawText (itemName, 4, 0, width - 4, height, Justification::centredLeft, true);
}

bool XTreeBranchItem::isInterestedInDragSource (const DragAndDropTarget::SourceDetails& details)
{
    return reorderDropAllowed && XDragAndDropData::XgetFromDescription (details.description, C_reorderDragType) != nullptr;
}

void XTreeBranchItem::itemDropped (const DragAndDropTarget::SourceDetails& details, int insertIndex)
{
    if (! reorderDropAllowed)
        return;
    auto* data = XDragAndDropData::XgetFromDescription (details.description, C_reorderDragType);
    if (data == nullptr || data->XgetDataObjectPtr() == nullptr)
        return;
    void* object = data->XgetDataObjectPtr();
    itemListeners.call ([insertIndex, object] (XTreeItemListener& l) { l.XtreeDropped (insertIndex, object); });
}
