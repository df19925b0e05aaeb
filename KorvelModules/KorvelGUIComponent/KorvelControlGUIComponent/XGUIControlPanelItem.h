#pragma once

#include "KorvelJuceHeader.h"
#include <functional>

class XControlBaseComponent;
class XDragAndDropData;
class XGUIControlComponent;

/*  What the views of mini-panel and CAN-panel items share: an item is bound by dropping controls
    onto it, shows green when bound and pink when not, and offers "Clear Control" while editing.
    The item kinds differ only in which controls they take, which the callers pass in. */
namespace XGUIControlPanelItem
{
    // The item kind decides which mini control types of a dropped control's parameter fit.
    enum class XItemKind
    {
        button,   // button or dial-button parameters
        dial      // dial or dial-button parameters
    };

    // Whether a drag of control views (type 7) may be dropped on the item: every dragged entry is
    // a control view whose control passes the panel's family test, has a parameter of a fitting
    // mini control type, and is similar to the item's own binding (or, for an unbound item, to
    // the first entry). An empty list is accepted; anything else but a list of type 7 is refused.
    bool XacceptsDraggedControls (XControlBaseComponent* item, XDragAndDropData* data, XItemKind kind,
                                  const std::function<bool (XControlBaseComponent& control)>& familyTest);

    // The item's popup: "Clear Control" (between separators, enabled only for a bound item)
    // while editing, then the control views' own items.
    bool XpreparePopup (XGUIControlComponent& view, PopupMenu* menu, XControlBaseComponent* item, bool hasData);

    // "Clear Control" unbinds the item and repaints it; any other item goes to the control view.
    void XperformPopupAction (XGUIControlComponent& view, int id, XControlBaseComponent* item);

    // The item's face over everything the control view drew: green when bound, pink when not.
    void XfillItemFace (Graphics& g, int width, int height, bool hasData);

    // The popup item that clears the item's binding.
    constexpr int C_popupClearControl = 90;
}
