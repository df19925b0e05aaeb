#pragma once

// Every JUCE module that the project uses: the precompiled header of the GUI code, the app and the
// tests. The code without a screen includes KorvelJuceCoreHeader.h or KorvelJuceGraphicsHeader.h
// instead; their libraries define KORVEL_CORE_ONLY or KORVEL_NO_GUI, so a GUI include there fails.
#if KORVEL_CORE_ONLY || KORVEL_NO_GUI
 #error "the GUI modules are not available to this folder"
#endif

#include "KorvelJuceGraphicsHeader.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>
