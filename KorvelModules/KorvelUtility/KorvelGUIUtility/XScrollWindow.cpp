#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"

XScrollWindow::XScrollWindow()
    : Viewport (String())
{
    setScrollBarThickness (C_defaultScrollBarThickness);
}

void XScrollWindow::XsetBackgroundColour (Colour& colour)
{
    backgroundColour = colour;
    backgroundSet = true;
}

void XScrollWindow::XsetScrollBar (bool vertical, bool horizontal)
{
    // The bars show only when needed; scrolling itself stays allowed in both directions.
    setScrollBarsShown (vertical, horizontal, true, true);
}

void XScrollWindow::XshowVerticalScrollBarInAllPlatform (bool vertical)
{
    setScrollBarsShown (vertical, false, true, true);
}

void XScrollWindow::XsetScrollBarThickness (int thickness)
{
    setScrollBarThickness (thickness);
}

void XScrollWindow::XaddWindowListener (XScrollWindowListener* listener)
{
    windowListeners.add (listener);
}

void XScrollWindow::XremoveWindowListener (XScrollWindowListener* listener)
{
    windowListeners.remove (listener);
}

void XScrollWindow::paint (Graphics& g)
{
    const auto area = g.getClipBounds();
    Viewport::paint (g);
    if (backgroundSet)
    {
        g.setColour (backgroundColour);
        g.fillRect (area);
    }
}

void XScrollWindow::resized()
{
    Viewport::resized();
    windowListeners.call ([this] (XScrollWindowListener& l) { l.XscrollWindowResizedHandler (this); });
}

void XScrollWindow::visibleAreaChanged (const Rectangle<int>& area)
{
    Viewport::visibleAreaChanged (area);
    windowListeners.call ([this, area] (XScrollWindowListener& l)
                          { l.XscrollWindowVisibleAreaChangedHandler (this, area.getX(), area.getY()); });
}
