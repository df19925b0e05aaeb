#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"

class XGUISizableComponent;

/*  The value label of the text box views: the label shows the control's value in the view's text
    colour on the view's body and is edited by a double click only, so that a single touch never
    opens a keyboard. */
namespace XGUIControlValueLabel
{
    // Transparent background, the text colour, centred text; editable by double click when asked,
    // and a lost focus keeps what was typed.
    void XstyleLabel (Label& label, Colour textColour, bool editable);

    // The label's font: plain, of the model's font size.
    void XsetLabelFont (Label& label, int fontSize);

    // The label's editor: plain font of the model's font size, transparent background, text and
    // selection in the view's text colour.
    void XstyleEditor (TextEditor& editor, int fontSize, Colour textColour);

    // A press or release on the label with Ctrl or Command held selects or toggles the view as a
    // press on the view itself would; without those modifiers nothing happens.
    void XpassModifiedClick (XGUISizableComponent& view, const MouseEvent& event, KorvelControlSelectThumbAction action);
}
