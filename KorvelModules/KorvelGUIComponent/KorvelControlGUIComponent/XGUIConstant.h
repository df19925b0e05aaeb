#pragma once

#include "KorvelJuceHeader.h"

/*  The shared colours of the system's own screens and control views, set once at start by
    XinitializeConstant. This holds the colours of the dialog frame and its input controls; the
    control views add theirs. */
class XGUIConstant
{
public:
    XGUIConstant() = delete;

    // Sets every constant to its value. Calling it again changes nothing.
    static void XinitializeConstant();

    static Colour C_dialogScreenBackgroundColour;          // the dialog frame's fill
    static Colour C_dialogScreenTextColour;                // titles and texts of dialogs
    static Colour C_dialogEditorBackgroundColour;          // input controls of dialogs
    static Colour C_dialogEditorDisabledBackgroundColour;  // disabled input controls of dialogs
};
