#pragma once

#include "KorvelJuceHeader.h"

/*  How the designer's dialogs write the settings file: a failed write is told to the user with a
    warning naming the file, and the settings stay marked changed so that the next write tries
    again. */
class XConsoleSettingsFile
{
public:
    XConsoleSettingsFile() = delete;

    // Writes "Settings.xml"; false, after the warning, when that failed.
    static bool XsaveOrWarn();

    // The warning's text: this line, a blank line and the file's path.
    static constexpr const char* C_saveFailedText = "The settings could not be saved to:";
};
