#pragma once

#include "KorvelJuceHeader.h"
#include <functional>

/*  Helpers for the tests that show real windows on the Xvfb display of scripts/with-xvfb.

    - The message loop is only ever pumped in bounded steps (pumpMessages, pumpUntil).
    - JUCE input goes through the window's peer, as the window system's events do, so focus,
      modal state and the mouse source behave as for a user (click, pressKey, typeText).
    - Real X input goes through xdotool (xdotoolClickAt, xdotoolKey); start it while a modal loop
      runs with runLater.
    - Screenshots of the whole display (ImageMagick `import -window root`) are written to the test
      output folder: $PALVET_TEST_OUTPUT if set, otherwise "gui-test-output" in the working
      directory (for ctest: build/tests/gui-test-output). Tests check a few fixed pixels of them,
      never whole images.

    Everything here runs on the message thread. */
namespace GuiTestSupport
{
    // Runs the message loop for about this long.
    void pumpMessages (int milliseconds = 20);

    // Runs the message loop until the condition holds or the time is up; returns the condition.
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 3000);

    // Runs the function from the message loop after a delay: the way to act inside a modal loop.
    void runLater (int milliseconds, std::function<void()> function);

    // A left click (down and up) at a position in the component's own coordinates, sent through
    // its window's peer. The component must be showing on the desktop.
    void click (Component& component, Point<int> position);
    void click (Component& component);   // at the centre

    // A key sent through the peer of the component's window to whatever has the keyboard focus.
    bool pressKey (Component& window, const KeyPress& key);
    // Each character as one key press with that text character.
    void typeText (Component& window, const String& text);

    // The component painted into an image of its own size (scale 1).
    Image snapshot (Component& component);
    // The colour of one pixel of a snapshot, as 0xAARRGGBB.
    uint32 pixelAt (const Image& image, int x, int y);

    // The folder that screenshots go to (created when missing).
    File outputFolder();
    // Writes the whole display to <output folder>/<name>.png and returns that file (the file does
    // not exist when the screenshot failed). Pumps the message loop first so that pending paints
    // reach the display.
    File screenshot (const String& name);
    // A screenshot read back, or an invalid image.
    Image loadScreenshot (const File& file);

    // Runs xdotool with the arguments and waits (bounded) for it; true when it succeeded.
    bool runXdotool (const StringArray& arguments);
    // Moves the pointer to a screen position and clicks the left button (real X events).
    bool xdotoolClickAt (Point<int> screenPosition);
    // Gives the window of the component the X input focus and sends a key (an xdotool key name
    // such as "Escape" or "Return") as a real X event.
    bool xdotoolKey (Component& window, const String& keyName);
    // The X window of the component's peer, as xdotool takes it.
    String nativeWindowId (Component& component);

    // True when a display is there (the test binary runs under scripts/with-xvfb).
    bool hasDisplay();

    // Makes the window-manager atoms that JUCE only looks up (never creates) on a bare X server
    // such as Xvfb, where no window manager made them: without WM_PROTOCOLS the first window's
    // set-up fails with BadAtom and ends the process. Call before JUCE opens the display (the test
    // main does); harmless without a display or when the atoms exist.
    void prepareDisplay();
}

// Skips a GUI test that was started without a display.
#define PALVET_REQUIRE_DISPLAY() \
    do { if (! GuiTestSupport::hasDisplay()) GTEST_SKIP() << "no X display: run under scripts/with-xvfb"; } while (false)
