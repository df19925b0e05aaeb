/*
 * Computes the positions and paints the background shared by the small dialogs, from nothing but
 * the width, height and row height passed in. The input row is derived from the prompt row, so a
 * change to the prompt's bounds moves both.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogFrame.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

const Colour XDialogFrame::C_frameColour { 0xff555555 };

void XDialogFrame::XpaintFrame (Graphics& g, int width, int height)
{
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (0, 0, width, height);
    g.setColour (C_frameColour);
    g.drawRect (0, 0, width, height, 1);
}

Rectangle<int> XDialogFrame::XgetOkButtonBounds (int width, int height)
{
    // In a dialog 400 wide, Ok spans 90 to 160 and Cancel 240 to 310, each 40 pixels from the
    // centre line. Both end 10 pixels above the bottom edge.
    return { width / 2 - 110, height - 40, 70, 30 };
}

Rectangle<int> XDialogFrame::XgetCancelButtonBounds (int width, int height)
{
    return { width / 2 + 40, height - 40, 70, 30 };
}

Rectangle<int> XDialogFrame::XgetPromptBounds (int width, int height, int itemHeight)
{
    const int contentWidth = jmin (width - 60, 400);
    // With height 200 and rows of 24, the top is (200 - 72 - 40) / 2 = 44. The input row then
    // starts 36 lower, at 80, which leaves a gap of 12 below the prompt.
    const int top = (height - 3 * itemHeight - 40) / 2;
    return { (width - contentWidth) / 2, top, contentWidth, itemHeight };
}

Rectangle<int> XDialogFrame::XgetInputBounds (int width, int height, int itemHeight)
{
    return XgetPromptBounds (width, height, itemHeight).translated (0, 3 * itemHeight / 2);
}

void XDialogFrame::XlayoutQuestion (Component& prompt, Component& input, Component& okButton, Component& cancelButton,
                                    int width, int height, int itemHeight)
{
    prompt.setBounds (XgetPromptBounds (width, height, itemHeight));
    input.setBounds (XgetInputBounds (width, height, itemHeight));
    okButton.setBounds (XgetOkButtonBounds (width, height));
    cancelButton.setBounds (XgetCancelButtonBounds (width, height));
}
