/*
 * Sets a link's stroke colour and thickness together and repaints it; both functions write the
 * same two properties, so the one called last decides the look and neither restores what the other
 * showed.
 */
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUILinkStroke.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

void XGUILinkStroke::XshowSelection (XGUILink& link, Colour normal)
{
    const bool highlighted = link.XisAllPointsSelected();
    link.setStrokeFill (highlighted ? XGUIConstant::C_highlightedLinkColour : normal);
    link.setStrokeThickness (highlighted ? C_highlightThickness : C_normalThickness);
    link.repaint();
}

void XGUILinkStroke::XshowLoop (XGUILink& link, bool shown, Colour normal)
{
    link.setStrokeFill (shown ? Colours::red : normal);
    link.setStrokeThickness (shown ? C_highlightThickness : C_normalThickness);
    link.repaint();
}
