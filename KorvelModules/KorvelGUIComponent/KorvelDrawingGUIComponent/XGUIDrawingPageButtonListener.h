#pragma once

#include "KorvelJuceHeader.h"

/*  Hears the requests of a page's navigation buttons: show another page, log out of the current
    page, log out of the whole panel. The run-time page display is the listener and passes each
    request on to the controller's page logic. Message thread only. */
class XGUIDrawingPageButtonListener
{
public:
    virtual ~XGUIDrawingPageButtonListener() = default;

    virtual void XpageButtonPressedHandler (const String& pageName) = 0;
    virtual void XpageLogoutPressedHandler() = 0;
    virtual void XpanelLogoutPressedHandler() = 0;
};
