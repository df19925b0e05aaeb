#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponentListener.h"
#include <functional>

/*  The popup items that block views share (Delete, Copy, Move to Top, Move to Back) and the edit
    request each sends to the view's edit listeners, which carry it out on the whole selection. */
namespace XGUIEditRequest
{
    constexpr int C_popupDelete = 40;
    constexpr int C_popupCopy = 41;
    constexpr int C_popupMoveToTop = 42;
    constexpr int C_popupMoveToBack = 43;

    constexpr int C_labelCopy = 87;
    constexpr int C_labelDelete = 89;
    constexpr int C_labelMoveToTop = 438;
    constexpr int C_labelMoveToBack = 439;

    using XRequest = std::function<void (XGUIComponentListener&)>;

    // The request of the item; empty for any other item.
    XRequest XrequestOf (int item);

    // Adds the four items of a block that can be edited, enabled: Copy, Delete, a separator,
    // Move to Top, Move to Back.
    void XaddEditItems (PopupMenu& menu);
}
