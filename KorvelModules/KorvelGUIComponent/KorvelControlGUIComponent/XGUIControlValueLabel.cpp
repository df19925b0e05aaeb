/*
 * Sets the look and editing of a value label and its editor, and hands modified clicks on to the
 * view. The functions keep no state, so a caller applies them again when colour, font size or
 * editability changes.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlValueLabel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUISizableComponent.h"

void XGUIControlValueLabel::XstyleLabel (Label& label, Colour textColour, bool editable)
{
    label.setColour (Label::backgroundColourId, Colours::transparentBlack);
    label.setColour (Label::textColourId, textColour);
    label.setJustificationType (Justification::centred);
    // The arguments stand for single click, double click, and discarding the text when focus is
    // lost.
    label.setEditable (false, editable, false);
}

void XGUIControlValueLabel::XsetLabelFont (Label& label, int fontSize)
{
    label.setFont (Font ((float) fontSize, Font::plain));
}

void XGUIControlValueLabel::XstyleEditor (TextEditor& editor, int fontSize, Colour textColour)
{
    editor.setFont (Font ((float) fontSize, Font::plain));
    editor.setColour (TextEditor::backgroundColourId, Colours::transparentBlack);
    editor.setColour (TextEditor::textColourId, textColour);
    editor.setColour (TextEditor::highlightColourId, textColour);
    // Text already in the editor keeps the colour it was given with.
    editor.applyColourToAllText (textColour);
}

void XGUIControlValueLabel::XpassModifiedClick (XGUISizableComponent& view, const MouseEvent& event,
                                                KorvelControlSelectThumbAction action)
{
    // The event's position is relative to the component that received it, so it is converted to
    // the view's coordinates first.
    if (event.mods.isCtrlDown() || event.mods.isCommandDown())
        view.XperformControlThumbAction (action, event.getEventRelativeTo (&view));
}
