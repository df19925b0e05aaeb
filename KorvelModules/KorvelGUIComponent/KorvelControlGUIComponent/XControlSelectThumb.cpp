#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlSelectThumb.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"

XControlSelectThumb::XControlSelectThumb (KorvelControlThumbType thumbKind, XGUISizableComponent* thumbOwner)
    : kind (thumbKind), owner (thumbOwner)
{
    // A drawable lets touches through by default; a cover must take every one of them, the
    // offline cover to block them and the others to hand them to the view.
    setInterceptsMouseClicks (true, false);
    setMouseCursor (MouseCursor::UpDownLeftRightResizeCursor);
}

void XControlSelectThumb::XsetSize (int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    setRectangle (Parallelogram<float> (Rectangle<float> (0.0f, 0.0f, (float) width, (float) height)));
    // The drawable takes its bounds from its shape; a cover of an empty view stays at the origin.
    setBounds (0, 0, jmax (0, width), jmax (0, height));
}

void XControlSelectThumb::xdisplayAllowDrop (bool allow)
{
    if (allow == allowDrop)
        return;
    allowDrop = allow;
    repaint();
}

Colour XControlSelectThumb::XgetTint() const noexcept
{
    switch (kind)
    {
        case KorvelControlThumbOffline:   return XGUIConstant::C_controlOffLineColour;
        case KorvelControlThumbSelected:  return XGUIConstant::C_controlSelectedColour;
        case KorvelControlThumbEditing:
        default:
            return allowDrop ? XGUIConstant::C_controlAllowDropColour : XGUIConstant::C_controlEditingColour;
    }
}

void XControlSelectThumb::paint (Graphics& g)
{
    g.setColour (XgetTint());
    g.fillRect (0, 0, width, height);
}

bool XControlSelectThumb::hitTest (int, int)
{
    return true;
}

void XControlSelectThumb::xpassToOwner (KorvelControlSelectThumbAction action, const MouseEvent& e)
{
    // The offline cover keeps every touch from its view: an offline control cannot be operated
    // or selected through it.
    if (kind == KorvelControlThumbOffline || owner == nullptr)
        return;
    owner->XperformControlThumbAction (action, e.getEventRelativeTo (owner));
}

void XControlSelectThumb::mouseDown (const MouseEvent& e)         { xpassToOwner (KorvelControlThumbActionPress, e); }
void XControlSelectThumb::mouseUp (const MouseEvent& e)           { xpassToOwner (KorvelControlThumbActionRelease, e); }
void XControlSelectThumb::mouseDoubleClick (const MouseEvent& e)  { xpassToOwner (KorvelControlThumbActionDoubleClick, e); }
void XControlSelectThumb::mouseDrag (const MouseEvent& e)         { xpassToOwner (KorvelControlThumbActionDrag, e); }

bool XControlSelectThumb::isInterestedInDragSource (const SourceDetails& details)
{
    if (kind != KorvelControlThumbEditing)
        return false;
    auto* control = dynamic_cast<XGUIControlComponent*> (owner);
    auto* data = XDragAndDropData::XgetFromDescription (details.description);
    if (control == nullptr || data == nullptr)
        return false;
    if (! control->XperformControlDropAction (XDragAndDropActionCheck, data))
        return false;
    xdisplayAllowDrop (true);
    return true;
}

void XControlSelectThumb::itemDropped (const SourceDetails& details)
{
    if (kind == KorvelControlThumbEditing)
        if (auto* control = dynamic_cast<XGUIControlComponent*> (owner))
            if (auto* data = XDragAndDropData::XgetFromDescription (details.description))
                control->XperformControlDropAction (XDragAndDropActionDrop, data);
    xdisplayAllowDrop (false);
}

void XControlSelectThumb::itemDragExit (const SourceDetails&)
{
    xdisplayAllowDrop (false);
}
