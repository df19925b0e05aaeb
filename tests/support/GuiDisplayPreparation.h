#pragma once

namespace GuiTestSupport
{
    /*  Makes the window-manager atoms that JUCE only looks up (never creates) on a bare X server
        such as Xvfb, where no window manager made them: without WM_PROTOCOLS the first window's
        set-up fails with BadAtom and ends the process. Call before JUCE opens the display (the
        test and benchmark mains do); harmless without a display or when the atoms exist. */
    void prepareDisplay();

    // True when a display is there (the program runs under scripts/with-xvfb).
    bool hasDisplay();
}
