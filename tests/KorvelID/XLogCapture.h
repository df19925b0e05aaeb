#pragma once

#include "KorvelJuceHeader.h"
#include <gtest/gtest.h>

// Collects what the log writes to standard error while it is alive (the log goes there while
// LOG_TO_FILE is off, as it is in tests). Read it once with XgetText().
class XLogCapture
{
public:
    XLogCapture()   { testing::internal::CaptureStderr(); }
    ~XLogCapture()  { XgetText(); }

    const String& XgetText()
    {
        if (! taken)
        {
            text = String::fromUTF8 (testing::internal::GetCapturedStderr().c_str());
            taken = true;
        }
        return text;
    }

    // The number of error lines that end in exactly this text.
    int XcountErrorLines (const String& message)
    {
        int count = 0;
        for (const auto& line : StringArray::fromLines (XgetText()))
            if (line.endsWith ("*ERROR  * " + message))
                ++count;
        return count;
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
    bool taken = false;
    String text;
};
