#pragma once

// The JUCE modules that code without a screen uses: the utilities, log, settings, identity
// records and the network. It is the precompiled header of those folders; their sources are
// compiled with KORVEL_CORE_ONLY, so including the graphics or GUI header there stops the build.
#include <juce_core/juce_core.h>
#include <juce_cryptography/juce_cryptography.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

using namespace juce;
