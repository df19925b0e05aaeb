#pragma once

// The core modules plus juce_graphics, for the object model: its drawing output (DXF geometry in
// Point and Rectangle) and the editions' colours. Still no GUI module.
#if KORVEL_CORE_ONLY
 #error "juce_graphics is not available to this folder: include KorvelJuceCoreHeader.h"
#endif

#include "KorvelJuceCoreHeader.h"
#include <juce_graphics/juce_graphics.h>
