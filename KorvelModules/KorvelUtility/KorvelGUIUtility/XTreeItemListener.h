#pragma once

#include "KorvelJuceHeader.h"

// Learns what happens to the items of a palette or page-list tree.
class XTreeItemListener
{
public:
    virtual ~XTreeItemListener() = default;

    // The tree item, its row in the tree and its data object.
    virtual void XtreeItemDoubleClicked (void* item, int row, void* dataObject) = 0;
    virtual void XtreeItemSelected (int row, void* dataObject) = 0;
    // A reorder drop on a branch: the insert index and the dropped data object.
    virtual void XtreeDropped (int insertIndex, void* dataObject) = 0;
};
