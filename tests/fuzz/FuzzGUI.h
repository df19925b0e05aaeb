#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "FuzzDefinitions.h"
#include <cstdlib>

// JUCE's GUI library, for the targets that make windows or views. Made once and never destroyed:
// its shutdown would run among the exit handlers after the library's own statics are gone. It is
// held in a global so that the leak checker sees it as still reachable rather than lost.
inline ScopedJuceInitialiser_GUI* xfuzzJuceGUILibrary = nullptr;

inline void xstartJuceGUIOnce()
{
    if (xfuzzJuceGUILibrary == nullptr)
        xfuzzJuceGUILibrary = new ScopedJuceInitialiser_GUI();
}

// The GUI side of the targets that make and paint views: JUCE's GUI library, the views' shared
// colours and glyphs, and the definition catalogue, once per process.
inline void xstartViewsOnce()
{
    static const bool ready = []
    {
        // The targets need no screen. Without a display name JUCE tries ":0", which on a shared
        // machine may be another program's X server that comes and goes: name one that is none.
        if (const char* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
            setenv ("DISPLAY", ":-1", 1);

        xstartJuceGUIOnce();
        XGUIConstant::XinitializeConstant();
        xloadDefinitionsOnce();
        return true;
    }();
    xcheck (ready);
}
