#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XMessageBox.h"

#include <functional>

/*  The blocking boxes of a device setup page or device dialog: a question, a warning, a string
    input or a file chooser runs a nested message loop, in which the device it is bound to may
    go. The page or dialog then lets go of it by itself (its device pointer turns null) and stays,
    as the program holds it for its whole life. After a box it therefore compares what it is
    bound to now with what it was bound to when it asked. Message thread only. */
struct XBoundDeviceBoxes
{
    // Runs the box `ask` about the device that `bound` (the page's or dialog's device pointer)
    // holds. True only when `ask` answers true and, afterwards, `bound` still holds the device it
    // held when asked. On false the caller touches neither the device nor what it kept of it.
    template <typename Device>
    static bool XaskAbout (Device* const& bound, const std::function<bool()>& ask)
    {
        Device* const asked = bound;
        const bool answer = ask();
        return answer && asked != nullptr && bound == asked;
    }

    // A warning about the device that `bound` holds: true when, after it, the caller is
    // still bound to that device.
    template <typename Device>
    static bool XwarnAbout (Device* const& bound, const String& text)
    {
        return XaskAbout (bound, [&text]
        {
            XMessageBox::XshowWarningMessage (text);
            return true;
        });
    }
};
