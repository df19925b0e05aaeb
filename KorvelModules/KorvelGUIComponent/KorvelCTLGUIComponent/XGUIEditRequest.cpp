#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUIEditRequest.h"
#include "KorvelUtility/XLabelText.h"

XGUIEditRequest::XRequest XGUIEditRequest::XrequestOf (int item)
{
    switch (item)
    {
        case C_popupDelete:        return [] (XGUIComponentListener& listener) { listener.XguiComponentDeleteRequestHandler(); };
        case C_popupCopy:          return [] (XGUIComponentListener& listener) { listener.XguiComponentCopyRequestHandler(); };
        case C_popupMoveToTop:     return [] (XGUIComponentListener& listener) { listener.XguiComponentMoveToTopRequestHandler(); };
        case C_popupMoveToBack:    return [] (XGUIComponentListener& listener) { listener.XguiComponentMoveToBackRequestHandler(); };
        default:                   return {};
    }
}

void XGUIEditRequest::XaddEditItems (PopupMenu& menu)
{
    menu.addItem (C_popupCopy, XLabelText::XgetLabel (C_labelCopy));
    menu.addItem (C_popupDelete, XLabelText::XgetLabel (C_labelDelete));
    menu.addSeparator();
    menu.addItem (C_popupMoveToTop, XLabelText::XgetLabel (C_labelMoveToTop));
    menu.addItem (C_popupMoveToBack, XLabelText::XgetLabel (C_labelMoveToBack));
}
