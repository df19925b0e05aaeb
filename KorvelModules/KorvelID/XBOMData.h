#pragma once

#include "KorvelJuceCoreHeader.h"

/*  One line of a project's bill of materials. The pointer fields refer to texts of live model
    objects and are valid only while the project stays loaded and unchanged; the holder of the
    list owns the lines. */
class XBOMData
{
public:
    XBOMData() = default;

    int equipmentNumber = -1;              // the main number: equipment line, counted from 1
    const String* deviceName = nullptr;    // the component's name
    const String* manufacturer = nullptr;
    const String* model = nullptr;
    String deviceOptions;
    String inputConnection;
    int cableNumber = -1;                  // the sub number: cable line, counted from 1
    const String* wireType = nullptr;
    const String* cableID = nullptr;
    const String* cableLength = nullptr;
    const String* cableDescription = nullptr;

private:
    JUCE_LEAK_DETECTOR (XBOMData)
};
