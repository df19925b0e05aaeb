#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUIEditRequest.h"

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
