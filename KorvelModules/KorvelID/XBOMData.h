#pragma once

#include "KorvelJuceCoreHeader.h"

/*  One line of a project's bill of materials. Every text is a copy taken when the line is filled,
    so a line stays valid after the model object it describes is renamed or deleted (the export
    may run after further edits); the holder of the list owns the lines. */
class XBOMData
{
public:
    XBOMData() = default;

    int equipmentNumber = -1;              // the main number: equipment line, counted from 1
    String deviceName;                     // the component's name
    String manufacturer;
    String model;
    String deviceOptions;
    String inputConnection;
    int cableNumber = -1;                  // the sub number: cable line, counted from 1
    String wireType;
    String cableID;
    String cableLength;
    String cableDescription;

private:
    JUCE_LEAK_DETECTOR (XBOMData)
};
