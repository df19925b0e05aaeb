/*
 * Draws the bound state and label of a mini-panel item and turns drops into bindings. Popup, face
 * and the test of dragged controls are handed to XGUIControlPanelItem; this code adds the
 * processor family to that test and, for a key, a second kind of drop. Check and drop belong
 * together: xcheckDropOkay decides by drag type what may land, and xperformDrop uses the same type
 * to decide what the data pointer holds. Dropped controls end in the control view's own drop,
 * whereas a preset is bound here through a fixed address.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlMiniControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlPanelItem.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelControl/XControlButtonComponent.h"
#include "KorvelDataModel/KorvelControl/XControlMiniControlComponent.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include <memory>

namespace
{
    constexpr int C_miniViewsDragType = 7;
    constexpr int C_miniPresetDragType = 14;
    constexpr int C_miniCabrelonFamily = 0;

    // The address a preset key writes: the preset selector of the Cabrelon processor's CPU module.
    constexpr uint16 C_miniPresetModulePermID = 1;
    constexpr unsigned char C_miniPresetModuleType = 7;
    constexpr unsigned char C_miniPresetChannel = 255;

    // A toggle source gives a key with two states; an action key sends one target value.
    constexpr int C_miniNoTarget = -1;

    // The button types that have an on state (an on text or an on image).
    bool xhasButtonOnState (KorvelControlButtonType type)
    {
        // A type not listed counts as having no on state, so dropping such a button on an unbound
        // key makes it an action key.
        switch ((int) type)
        {
            case 4: case 5: case 6: case 8: case 10: case 11: case 12: case 13: return true;
            default: return false;
        }
    }
}

//==============================================================================
XGUIControlMiniControlComponent::XGUIControlMiniControlComponent (XComponent* model) : XGUIControlComponent (model) {}

XControlMiniControlComponent* XGUIControlMiniControlComponent::xgetMiniModel() const noexcept
{
    return dynamic_cast<XControlMiniControlComponent*> (XgetDataModel());
}

bool XGUIControlMiniControlComponent::XpreparePopup (PopupMenu* menu)
{
    auto* item = xgetMiniModel();
    // A missing model counts as unbound, which leaves the clear entry disabled.
    return XGUIControlPanelItem::XpreparePopup (*this, menu, item, item != nullptr && item->XhasData());
}

void XGUIControlMiniControlComponent::XperformPopupAction (int id)
{
    XGUIControlPanelItem::XperformPopupAction (*this, id, xgetMiniModel());
}

void XGUIControlMiniControlComponent::paint (Graphics& g)
{
    // Has to come first, since the face is filled over the whole area afterwards. Without a mini
    // model the control view's picture is left as it is.
    XGUIControlComponent::paint (g);

    auto* item = xgetMiniModel();
    if (item == nullptr)
        return;

    XGUIControlPanelItem::XfillItemFace (g, getWidth(), getHeight(), item->XhasData());
    g.setColour (Colours::lightgrey);
    g.setFont ((float) XLookAndFeel::C_fontSizeMedium);
    g.drawText (item->XgetMiniLabel(), 0, 0, getWidth(), getHeight(), Justification::centred, true);
}

bool XGUIControlMiniControlComponent::xcheckMiniDrop (XDragAndDropData* data, bool buttonItem)
{
    // Null items, null data and other drag types are refused in there, so callers may pass them on
    // untested.
    return XGUIControlPanelItem::XacceptsDraggedControls (
        xgetMiniModel(), data,
        buttonItem ? XGUIControlPanelItem::XItemKind::button : XGUIControlPanelItem::XItemKind::dial,
        [] (XControlBaseComponent& control) { return control.XgetDSPDeviceType() == C_miniCabrelonFamily; });
}

//==============================================================================
XGUIControlMiniButtonComponent::XGUIControlMiniButtonComponent (XComponent* model) : XGUIControlMiniControlComponent (model) {}

bool XGUIControlMiniButtonComponent::xcheckDropOkay (XDragAndDropData* data)
{
    if (data == nullptr)
        return false;
    if (data->XgetDragType() == C_miniViewsDragType)
        return xcheckMiniDrop (data, true);

    // A project preset binds only a key that is bound to nothing yet.
    auto* item = xgetMiniModel();
    return data->XgetDragType() == C_miniPresetDragType && data->XgetDataObjectPtr() != nullptr
           && item != nullptr && ! item->XhasData();
}

bool XGUIControlMiniButtonComponent::xperformDrop (XDragAndDropData* data)
{
    if (data == nullptr)
        return false;
    if (data->XgetDragType() == C_miniPresetDragType && data->XgetDataObjectPtr() != nullptr)
        return xperformPresetDrop (*data);

    // The key takes over the kind of action of the first dropped control before the merge.
    auto* key = dynamic_cast<XControlMiniButtonComponent*> (XgetDataModel());
    // static_cast checks nothing, so the drag type has to settle first that the pointer holds an
    // array of views.
    const auto* views = data->XgetDragType() == C_miniViewsDragType
                            ? static_cast<const Array<XBaseObject*>*> (data->XgetDataObjectPtr()) : nullptr;
    // A key that is already bound keeps its kind of action, whatever is dropped on it.
    if (key != nullptr && ! key->XhasData() && views != nullptr && ! views->isEmpty())
    {
        auto* view = dynamic_cast<XGUIControlComponent*> (views->getFirst());
        if (auto* source = view != nullptr ? view->XgetControlModel() : nullptr)
        {
            auto* button = dynamic_cast<XControlButtonComponent*> (source);
            // A button of type 4 gives a toggle with target -1. A button of type 3, or a control
            // that is no button, gives an action key whose target is the source's raw minimum, so
            // 0 for a range of 0 to 100.
            const bool toggle = button != nullptr && xhasButtonOnState (button->XgetButtonType());
            key->XsetActAsAction (! toggle);
            key->XsetUIRawTargetValue (toggle ? C_miniNoTarget : source->XgetUIRawMinValue());
        }
    }
    return XGUIControlComponent::xperformDrop (data);
}

// Relies on the caller having tested the data pointer. Target and flags are set only after the
// parameter has been accepted, so a refused drop leaves them as they were.
bool XGUIControlMiniButtonComponent::xperformPresetDrop (XDragAndDropData& data)
{
    auto* item = xgetMiniModel();
    if (item == nullptr)
        return false;

    // Owns the address until the item accepts it, so that a refusal frees it on return.
    auto address = std::make_unique<XDSPKorvelParameterID>();
    address->XsetDeviceProjectPermID (0);
    address->XsetModulePermID (C_miniPresetModulePermID);
    address->XsetModuleDefinitionName (XControlBaseComponent::C_cabrelonPresetModuleDefName);
    address->XsetDSPModType (C_miniPresetModuleType);
    address->XsetDSPChannelID (C_miniPresetChannel);
    address->XsetDSPAuxID (0);
    address->XsetDSPParamID (0);

    // The bound test stands first and short-circuits, so nothing is added to a bound key even if
    // the drop check was not run before.
    if (item->XhasData() || ! item->XaddDSPParameter (address.get()))
        return false;
    address.release();   // the item owns it now

    const auto* preset = static_cast<const XProjectPreset*> (data.XgetDataObjectPtr());
    item->XsetControlToAllDevices (true);
    // The preset's ID becomes the one value the key sends, which is why the key is made an action
    // key and not a toggle.
    item->XsetUIRawTargetValue ((int) preset->XgetPresetID());
    if (auto* key = dynamic_cast<XControlMiniButtonComponent*> (item))
        key->XsetActAsAction (true);
    return true;
}

//==============================================================================
XGUIControlMiniDialComponent::XGUIControlMiniDialComponent (XComponent* model) : XGUIControlMiniControlComponent (model) {}

// Presets are refused here because the shared check takes only control views. Accepted drops run
// through the inherited xperformDrop.
bool XGUIControlMiniDialComponent::xcheckDropOkay (XDragAndDropData* data)
{
    return xcheckMiniDrop (data, false);
}
