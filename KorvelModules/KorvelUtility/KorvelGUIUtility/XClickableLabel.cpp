#include "KorvelUtility/KorvelGUIUtility/XClickableLabel.h"

XClickableLabel::XClickableLabel() = default;

XClickableLabel::XClickableLabel (bool multiLineEditing)
    : multiLine (multiLineEditing)
{
}

void XClickableLabel::XaddClickListener (XClickableLabelListener* listener)
{
    clickListeners.add (listener);
}

void XClickableLabel::XremoveClickListener (XClickableLabelListener* listener)
{
    clickListeners.remove (listener);
}

void XClickableLabel::mouseDown (const MouseEvent& event)
{
    clickListeners.call ([&event] (XClickableLabelListener& l) { l.XclickableLabelMouseDown (event); });
}

void XClickableLabel::mouseUp (const MouseEvent& event)
{
    clickListeners.call ([&event] (XClickableLabelListener& l) { l.XclickableLabelMouseUp (event); });
}

TextEditor* XClickableLabel::createEditorComponent()
{
    auto* editor = Label::createEditorComponent();
    if (multiLine && editor != nullptr)
    {
        editor->setMultiLine (true, true);
        editor->setReturnKeyStartsNewLine (true);
    }
    return editor;
}
