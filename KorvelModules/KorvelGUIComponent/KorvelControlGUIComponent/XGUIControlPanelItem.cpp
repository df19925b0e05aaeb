/*
 * Holds the popup, drop test and face that the panel item views share, as free functions without
 * state. A view passes in itself and its model and forwards its virtual popup calls to this code,
 * which therefore has to name the base class when it calls back into the view. The drop test only
 * answers yes or no and binds nothing.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlPanelItem.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/XLabelText.h"

namespace
{
    constexpr int C_itemViewsDragType = 7;
    constexpr int C_labelClearControl = 283;

    bool xfitsItemKind (XControlBaseComponent& control, XGUIControlPanelItem::XItemKind kind)
    {
        // Dial-button parameters fit both kinds; the kind selects just the other type that is
        // accepted.
        const auto single = kind == XGUIControlPanelItem::XItemKind::button ? KorvelDSPParameterMiniControlButton
                                                                            : KorvelDSPParameterMiniControlDial;
        return control.XcheckMiniControlType (single) || control.XcheckMiniControlType (KorvelDSPParameterMiniControlDialButton);
    }
}

bool XGUIControlPanelItem::XacceptsDraggedControls (XControlBaseComponent* item, XDragAndDropData* data, XItemKind kind,
                                                    const std::function<bool (XControlBaseComponent& control)>& familyTest)
{
    // The type test has to precede the cast below, which cannot detect a wrong payload.
    if (item == nullptr || data == nullptr || data->XgetDragType() != C_itemViewsDragType)
        return false;

    const auto* views = static_cast<const Array<XBaseObject*>*> (data->XgetDataObjectPtr());
    if (views == nullptr)
        return false;

    // Every entry is compared with one reference: the item's own binding, or for an unbound item
    // the first entry, so that two unlike controls never bind one item together.
    XControlBaseComponent* reference = item->XgetNumberOfDSPParameters() > 0 ? item : nullptr;

    for (auto* entry : *views)
    {
        auto* view = dynamic_cast<XGUIControlComponent*> (entry);
        auto* control = view != nullptr ? view->XgetControlModel() : nullptr;
        // One unfit entry refuses the whole drag. familyTest must hold a callable, as an empty
        // std::function throws when called.
        if (control == nullptr || ! familyTest (*control) || ! xfitsItemKind (*control, kind))
            return false;

        // For an unbound item and the entries A, B and C, A becomes the reference, and B and C are
        // each compared with A.
        if (reference == nullptr)
            reference = control;
        else if (! reference->XcheckSimilarParameterID (control))
            return false;
    }
    return true;
}

bool XGUIControlPanelItem::XpreparePopup (XGUIControlComponent& view, PopupMenu* menu, XControlBaseComponent* item, bool hasData)
{
    if (menu == nullptr)
        return false;

    if (view.XgetGUIOperatingMode() != KorvelGUIRunTimeMode)
    {
        menu->addSeparator();
        menu->addItem (C_popupClearControl, XLabelText::XgetLabel (C_labelClearControl), item != nullptr && hasData);
        menu->addSeparator();
    }
    // The qualified name switches off virtual dispatch. A plain call would reach the override that
    // forwarded here and recurse without end.
    view.XGUIControlComponent::XpreparePopup (menu);
    return true;
}

void XGUIControlPanelItem::XperformPopupAction (XGUIControlComponent& view, int id, XControlBaseComponent* item)
{
    // Other ids need no item and use the qualified call for the same reason as the popup. A clear
    // repaints only if it reports success.
    if (id != C_popupClearControl)
        view.XGUIControlComponent::XperformPopupAction (id);
    else if (item != nullptr && item->XclearAllDSPControlParameters())
        view.repaint();
}

void XGUIControlPanelItem::XfillItemFace (Graphics& g, int width, int height, bool hasData)
{
    g.setColour (hasData ? XGUIConstant::C_controlMiniHasDataColour : XGUIConstant::C_controlMiniNoDataColour);
    g.fillRect (0, 0, width, height);
}
