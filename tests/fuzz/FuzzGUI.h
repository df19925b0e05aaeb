#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "FuzzDefinitions.h"
#include <cstdlib>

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

        // Made once and never destroyed: its shutdown would run among the exit handlers after
        // the library's own statics are gone.
        new ScopedJuceInitialiser_GUI();
        XGUIConstant::XinitializeConstant();
        xloadDefinitionsOnce();
        return true;
    }();
    xcheck (ready);
}
