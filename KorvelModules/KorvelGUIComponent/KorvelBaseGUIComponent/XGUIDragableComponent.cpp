#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIDragableComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"

bool XGUIDragableComponent::C_draggingComponent = false;
Array<XBaseObject*> XGUIDragableComponent::C_draggingComponents;

namespace
{
    constexpr XDragAndDropType C_draggedViewsType = 7;
}

XGUIDragableComponent::XGUIDragableComponent (XComponent* model)
    : XGUIExpandableComponent (model)
{
}

XGUIDragableComponent::~XGUIDragableComponent()
{
    // A view deleted while it is dragged (a reload, a page switch) must not stay in the list that
    // the drop target reads.
    C_draggingComponents.removeAllInstancesOf (static_cast<XBaseObject*> (this));
}

bool XGUIDragableComponent::xisEditingInput (const MouseEvent& event) const
{
    return XgetGUIOperatingMode() == KorvelGUIEditingMode
        || xisModifierHeld (event)
        || (XisSelected() && event.mods.isRightButtonDown());
}

void XGUIDragableComponent::mouseDown (const MouseEvent& event)
{
    if (xisEditingInput (event))
    {
        XGUISizableComponent::mouseDown (event);
        return;
    }

    xcontrolMouseDown (event);
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentGainFocusRequestHandler(); });
}

void XGUIDragableComponent::mouseUp (const MouseEvent& event)
{
    C_draggingComponent = false;

    if (xisEditingInput (event))
        XGUISizableComponent::mouseUp (event);
    else
        xcontrolMouseUp (event);
}

void XGUIDragableComponent::mouseDoubleClick (const MouseEvent& event)
{
    if (XgetGUIOperatingMode() == KorvelGUIEditingMode || xisModifierHeld (event))
        XGUISizableComponent::mouseDoubleClick (event);
    else
        xcontrolMouseDoubleClick (event);
}

void XGUIDragableComponent::mouseDrag (const MouseEvent& event)
{
    if (XgetGUIOperatingMode() == KorvelGUIEditingMode)
        XGUISizableComponent::mouseDrag (event);
    else if (xisModifierHeld (event))
        xstartDraggingComponent();
    else
        xcontrolMosueDrag (event);
}

void XGUIDragableComponent::XperformControlThumbAction (KorvelControlSelectThumbAction action, const MouseEvent& event)
{
    const bool editing = XgetGUIOperatingMode() == KorvelGUIEditingMode;

    switch (action)
    {
        case KorvelControlThumbActionRelease:
            C_draggingComponent = false;
            XGUISizableComponent::mouseUp (event);
            break;

        case KorvelControlThumbActionPress:
            XGUISizableComponent::mouseDown (event);
            break;

        case KorvelControlThumbActionDoubleClick:
            if (editing)
                xeditMouseDoubleClick (event);
            else
                XGUISizableComponent::mouseDoubleClick (event);
            break;

        case KorvelControlThumbActionDrag:
            if (editing)
                XGUISizableComponent::mouseDrag (event);
            else
                xstartDraggingComponent();
            break;

        default:
            break;
    }
}

void XGUIDragableComponent::xstartDraggingComponent()
{
    if (C_draggingComponent)
        return;

    C_draggingComponent = true;
    C_draggingComponents.clearQuick();
    C_draggingComponents.add (this);
    xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentParentSelectedComponentRequestHandler (C_draggingComponents); });

    beginDragAutoRepeat (XDragAndDropData::C_dragAutoRepeatIntervalMs);

    XDragAndDropData::Ptr payload (new XDragAndDropData (C_draggedViewsType));
    payload->XsetDataObjectPtr (&C_draggingComponents);
    startDragging (var (payload.get()), this, ScaledImage(), true, nullptr, nullptr);
}

void XGUIDragableComponent::xcontrolMouseDown (const MouseEvent&) {}
void XGUIDragableComponent::xcontrolMouseUp (const MouseEvent&) {}
void XGUIDragableComponent::xcontrolMouseDoubleClick (const MouseEvent&) {}
void XGUIDragableComponent::xcontrolMosueDrag (const MouseEvent&) {}
void XGUIDragableComponent::xeditMouseDown (const MouseEvent&) {}
void XGUIDragableComponent::xeditMouseUp (const MouseEvent&) {}
void XGUIDragableComponent::xeditMouseDoubleClick (const MouseEvent&) {}
void XGUIDragableComponent::xeditMosueDrag (const MouseEvent&) {}
