#pragma once

#include "KorvelJuceHeader.h"

/*  What the tool dialogs of 3rd-party control share in their looks: a screen in a scroll window
    above one or two buttons, screens drawn as titled group boxes, and right-aligned field labels
    beside editors in the dialog colours. */
class XConsoleDialogLayout
{
public:
    XConsoleDialogLayout() = delete;

    /*  With W and H the dialog's size: the scroll window at the top left, W - 4 by H - 54; the
        screen keeps its height and takes the width W - 24, or its narrowest width when W - 4 is
        below that width plus 20; both buttons 70 x 30 at y = H - 39: "Ok" at (W - 4) / 2 - 110
        and "Cancel" at (W - 4) / 2 + 40, or a lone "Ok" centred at ((W - 4) - 70) / 2. */
    static void XlayOutDialog (Component& dialog, Viewport& scroll, Component& screen, int narrowestScreenWidth,
                               Button& ok, Button* cancel);

    // The outline of a group, the pixels (50, top, W - 100, height) with corners of 5 and a line
    // of 1, and its title left-aligned in (55, top + 2, titleWidth, 15) in the medium font, cut
    // with an ellipsis when too long.
    static void XpaintGroup (Graphics& g, int screenWidth, int top, int height, const String& title, int titleWidth);
    // The outline alone, of any box, in the group colour: the line runs half a pixel inside the
    // box's edge so that it covers whole pixels in that colour rather than two half-tinted rows.
    static void XpaintGroupFrame (Graphics& g, Rectangle<int> box);

    // A field label: the text in the large font, right-aligned in the dialog's text colour, and
    // transparent for the mouse.
    static void XsetupFieldLabel (Label& label, const String& text);
    // Any label of the dialogs and editors: the text in the font size and alignment, in the
    // dialog's text colour, and transparent for the mouse.
    static void XsetupLabel (Label& label, const String& text, Justification justification, float fontSize);

    // A choice list: the dialog's editor background and its text set as given.
    static void XsetupList (ComboBox& list, Justification textJustification);

    // A note in red, in the large font, transparent for the mouse.
    static void XsetupNote (Label& label, const String& text, Justification justification);

    // An input editor: the large font, the dialog's editor background and black text.
    static void XsetupEditor (TextEditor& editor);

    // A read-only field: as an input editor but disabled, on the disabled-field colour.
    static void XsetupReadOnlyField (TextEditor& editor);

    static constexpr int C_groupX = 50;
    static constexpr int C_buttonWidth = 70;
    static constexpr int C_buttonHeight = 30;
};
