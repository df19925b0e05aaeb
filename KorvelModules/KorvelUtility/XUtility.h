#pragma once

#include "KorvelJuceHeader.h"

// Static conversions and checks shared by every subsystem. Static members only.
// Each area keeps its members in its own section and its own source file.
class XUtility
{
public:
    XUtility() = delete;

    //==============================================================================
    // Time stamps of the log (XUtilityTime.cpp)
    static String XgetCurrentTimeStamp();

    //==============================================================================
    // Name, version and clock checks (XUtilityChecks.cpp)

    //==============================================================================
    // Grid snapping, colour names and clock text (XUtilityGrid.cpp)

    //==============================================================================
    // Address and ID conversions and the host's network interfaces (XUtilityAddress.cpp)

    //==============================================================================
    // Text, hex and value conversions (XUtilityText.cpp)

    //==============================================================================
    // Files, hashes and zip archives (XUtilityFiles.cpp)

    //==============================================================================
    // Control-message target segments and CRC-32 (XUtilitySegments.cpp)
};
