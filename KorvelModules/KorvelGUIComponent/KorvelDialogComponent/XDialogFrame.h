#pragma once

#include "KorvelJuceHeader.h"

/*  The frame and layout that the small common dialogs share: a filled background with a thin
    dark grey border, Ok and Cancel side by side at the bottom, and (for the one-question dialogs)
    a prompt above one input row, centred. */
class XDialogFrame
{
public:
    XDialogFrame() = delete;

    // Fills the area with the dialog background colour and draws a 1-pixel border around it.
    static void XpaintFrame (Graphics& g, int width, int height);

    static Rectangle<int> XgetOkButtonBounds (int width, int height);
    static Rectangle<int> XgetCancelButtonBounds (int width, int height);

    // The prompt and the input row below it: content width width - 60 but at most 400, centred;
    // the two rows, item height high, centred vertically with the buttons' 40 pixels.
    static Rectangle<int> XgetPromptBounds (int width, int height, int itemHeight);
    static Rectangle<int> XgetInputBounds (int width, int height, int itemHeight);

    // The colour of the border and of the dialogs' prompts and captions.
    static const Colour C_frameColour;
};
