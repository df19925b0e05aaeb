#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLogger.h"
#include <gtest/gtest.h>

// Collects what the log writes to standard error while it is alive (the log goes there while
// LOG_TO_FILE is off, as it is in tests). Read it once with XgetText().
class XLogCapture
{
public:
    XLogCapture()   { testing::internal::CaptureStderr(); }

    // Lets the lines up to `level` through while it is alive (errors only, by default).
    explicit XLogCapture (XLogLevel level)
        : savedLevel (XLogger::C_CurrentLogLevel.load())
    {
        XLogger::C_CurrentLogLevel = (int) level;
        testing::internal::CaptureStderr();
    }

    ~XLogCapture()
    {
        XgetText();
        if (savedLevel >= 0)
            XLogger::C_CurrentLogLevel = savedLevel;
    }

    const String& XgetText()
    {
        if (! taken)
        {
            text = String::fromUTF8 (testing::internal::GetCapturedStderr().c_str());
            taken = true;
        }
        return text;
    }

    // The number of lines of the level that end in exactly this text.
    int XcountLines (XLogLevel level, const String& message)
    {
        const String marker = "*" + String (XLogger::C_logName[level]) + "* " + message;
        int count = 0;
        for (const auto& line : StringArray::fromLines (XgetText()))
            if (line.endsWith (marker))
                ++count;
        return count;
    }

    int XcountErrorLines (const String& message)    { return XcountLines (XLogLevelError, message); }

    // The number of lines of the level, whatever they say.
    int XcountAllLines (XLogLevel level)
    {
        return XcountLinesContaining (" *" + String (XLogger::C_logName[level]) + "* ");
    }

    // The number of lines, of any level, that contain this text.
    int XcountLinesContaining (const String& text)
    {
        int count = 0;
        for (const auto& line : StringArray::fromLines (XgetText()))
            if (line.contains (text))
                ++count;
        return count;
    }

private:
    int savedLevel = -1;
    bool taken = false;
    String text;
};
