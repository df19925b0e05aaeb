/*
 * Fills the window with its colour once one is set and passes left-button presses on to the
 * listeners.
 */
#include "KorvelUtility/KorvelGUIUtility/XWorkAreaWindow.h"

void XWorkAreaWindow::XaddWorkAreaListener (XWorkAreaWindowListener* listener)
{
    workAreaListeners.add (listener);
}

void XWorkAreaWindow::XremoveWorkAreaListener (XWorkAreaWindowListener* listener)
{
    workAreaListeners.remove (listener);
}

void XWorkAreaWindow::XsetBackgroundColour (Colour& colour)
{
    backgroundColour = colour;
    // Without this flag paint fills nothing, so a window that was given no colour shows what lies
    // behind it.
    backgroundSet = true;
}

void XWorkAreaWindow::paint (Graphics& g)
{
    if (backgroundSet)
        g.fillAll (backgroundColour);
}

void XWorkAreaWindow::mouseDown (const MouseEvent& event)
{
    if (event.mods.isLeftButtonDown())
        workAreaListeners.call ([] (XWorkAreaWindowListener& l) { l.XworkAreaMouseDown(); });
}

void XWorkAreaWindow::mouseDrag (const MouseEvent& event)
{
    Component::mouseDrag (event);
}
