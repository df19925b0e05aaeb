/*
 * Diverts a press with Ctrl or Command to the owning view, its position converted to that view's
 * coordinates; if the owner is not a sizable view, the press goes to ComboBox as usual.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlComboBox.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"

XControlComboBox::XControlComboBox (XGUIComponent* comboOwner)
    : ComboBox (String()), owner (comboOwner)
{
    setWantsKeyboardFocus (false);
}

void XControlComboBox::mouseDown (const MouseEvent& e)
{
    if (e.mods.isCtrlDown() || e.mods.isCommandDown())
    {
        if (auto* view = dynamic_cast<XGUISizableComponent*> (owner))
        {
            view->XperformControlThumbAction (KorvelControlThumbActionPress, e.getEventRelativeTo (view));
            return;
        }
    }
    ComboBox::mouseDown (e);
}
