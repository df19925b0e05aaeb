#pragma once

#include "KorvelJuceHeader.h"
#include <initializer_list>

class XScrollWindow;

/*  How the settings and network configuration screens make their parts alike: captions and
    values, buttons with the touch-panel look, and the scroll window a page is shown in. The
    look-and-feels are the settings' own; a part that has one takes it off again with
    XclearLooks before the look-and-feel could go. Static members only. */
class XPalvetScreenParts
{
public:
    XPalvetScreenParts() = delete;

    // A label that lets clicks through, in the look, colour and justification given.
    static void XsetUpLabel (Label& label, const String& text, LookAndFeel* look, uint32 colour, Justification justification);
    // A button with the text of the label ID and the touch-panel look, heard by the listener.
    static void XsetUpButton (TextButton& button, int labelID, Button::Listener* listener);
    // A combo box with its text centred and the touch-panel look.
    static void XsetUpCombo (ComboBox& combo);
    static void XclearLooks (std::initializer_list<Component*> parts);

    // A scroll window viewing `page` (not owned), its vertical bar shown on every platform with
    // the given thickness and the touch-panel look.
    static XScrollWindow* XmakeScrollWindow (Component& page, int barThickness);
    // Takes the page out of the window and deletes the window; the pointer is cleared.
    static void XdeleteScrollWindow (XScrollWindow*& window);
};
