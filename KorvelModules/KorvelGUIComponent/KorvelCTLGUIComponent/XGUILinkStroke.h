#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"

/*  The stroke of the coloured link kinds: highlighted and 4 wide while the link is selected with
    all its bends, red and 4 wide while it is shown as part of a signal loop, else the kind's own
    colour and 1 wide. */
namespace XGUILinkStroke
{
    constexpr float C_normalThickness = 1.0f;
    constexpr float C_highlightThickness = 4.0f;

    // The stroke after a change of the selected state.
    void XshowSelection (XGUILink& link, Colour normal);
    // The stroke while a loop is shown, or back to normal when it is not.
    void XshowLoop (XGUILink& link, bool shown, Colour normal);
}
