/*
 * Draws a panel item and filters what can be dropped on it, leaving the face, popup and general
 * drop rules to the shared XGUIControlPanelItem functions. The base class supplies the model and a
 * per-control test; the two derived classes only choose between the button and dial kinds.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlCANControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlPanelItem.h"
#include "KorvelDataModel/KorvelControl/XControlCANControlComponent.h"
#include "KorvelID/XDSPParameterID.h"

namespace
{
    constexpr int C_canTaldorFamily = 1;
}

XGUIControlCANControlComponent::XGUIControlCANControlComponent (XComponent* model) : XGUIControlComponent (model) {}

// Null when the view has no model or one of another type, so callers test the result.
XControlCANControlComponent* XGUIControlCANControlComponent::xgetCANModel() const noexcept
{
    return dynamic_cast<XControlCANControlComponent*> (XgetDataModel());
}

bool XGUIControlCANControlComponent::XpreparePopup (PopupMenu* menu)
{
    auto* item = xgetCANModel();
    return XGUIControlPanelItem::XpreparePopup (*this, menu, item, item != nullptr && item->XhasData());
}

void XGUIControlCANControlComponent::XperformPopupAction (int id)
{
    XGUIControlPanelItem::XperformPopupAction (*this, id, xgetCANModel());
}

void XGUIControlCANControlComponent::paint (Graphics& g)
{
    XGUIControlComponent::paint (g);

    // The face goes over what the base class painted; without a model only the base painting
    // shows.
    if (auto* item = xgetCANModel())
        XGUIControlPanelItem::XfillItemFace (g, getWidth(), getHeight(), item->XhasData());
}

bool XGUIControlCANControlComponent::xcheckCANDrop (XDragAndDropData* data, bool buttonItem)
{
    auto* item = xgetCANModel();
    // The panel is served by one processor: only its parameters may be bound.
    const unsigned short panelDevice = item != nullptr ? item->XgetAssociatedDeviceProjectID() : 0;

    return XGUIControlPanelItem::XacceptsDraggedControls (
        item, data,
        buttonItem ? XGUIControlPanelItem::XItemKind::button : XGUIControlPanelItem::XItemKind::dial,
        [panelDevice] (XControlBaseComponent& control)
        {
            // Only the first parameter is compared. On a panel with device ID 5, a control whose
            // first parameter belongs to device 7 fails, as does one with no parameter, and the
            // null test must stay ahead of the dereference.
            const auto* first = control.XgetFirstControlParamID();
            return control.XgetDSPDeviceType() == C_canTaldorFamily && first != nullptr
                   && first->XgetDeviceProjectPermID() == panelDevice;
        });
}

//==============================================================================
XGUIControlCANButtonComponent::XGUIControlCANButtonComponent (XComponent* model) : XGUIControlCANControlComponent (model) {}

bool XGUIControlCANButtonComponent::xcheckDropOkay (XDragAndDropData* data)
{
    return xcheckCANDrop (data, true);
}

XGUIControlCANDialComponent::XGUIControlCANDialComponent (XComponent* model) : XGUIControlCANControlComponent (model) {}

bool XGUIControlCANDialComponent::xcheckDropOkay (XDragAndDropData* data)
{
    return xcheckCANDrop (data, false);
}
