#pragma once

#include "KorvelJuceHeader.h"
#include "support/GuiDisplayPreparation.h"
#include "support/TestWaits.h"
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
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = korveltest::C_faultWaitMs);

    // Runs the message loop until every message posted before this call has been delivered (JUCE
    // delivers posted messages in order): what a key or click left for later, such as a text
    // editor's Return, Escape and focus-loss notices, has then been handled. False when that did
    // not happen within the time.
    bool pumpPosted (int timeoutMilliseconds = korveltest::C_faultWaitMs);

    // Gives the component the keyboard focus and waits until it has it. A window that does not
    // have the X input focus yet (a loaded machine maps windows late) refuses the focus, so the
    // component asks again on each pass; false when it never got the focus within the time.
    bool takeFocus (Component& component, int timeoutMilliseconds = korveltest::C_faultWaitMs);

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
    // The darkest pixel of an area of a snapshot (by brightness), or transparent black when the
    // area lies outside it: inside a field, the colour its text is drawn in.
    Colour darkestPixelIn (const Image& image, Rectangle<int> area);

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
    // The X server hands JUCE the keys in order, but a loaded machine reads them late: a press
    // and release of Shift after the last key, once JUCE has seen both, shows that the last key
    // has been handled too; then what it left for later runs.
    bool awaitKeysHandled();
    // Moves the pointer to a screen position and clicks the left button (real X events).
    bool xdotoolClickAt (Point<int> screenPosition);
    // Gives the window of the component the X input focus and sends a key (an xdotool key name
    // such as "Escape" or "Return") as a real X event.
    bool xdotoolKey (Component& window, const String& keyName);
    // Sends the component's window the close request that a window manager's title-bar close
    // button sends (a real X client message). The bare Xvfb has no window manager, so no window
    // has a title bar of the window system there.
    bool closeLikeWindowManager (Component& window);
    // The X window of the component's peer, as xdotool takes it.
    String nativeWindowId (Component& component);

    // The first child (at any depth) of the given class for which the test holds.
    template <class ChildClass>
    ChildClass* findChild (Component& root, const std::function<bool (ChildClass&)>& test = {})
    {
        for (auto* child : root.getChildren())
        {
            if (auto* match = dynamic_cast<ChildClass*> (child))
                if (! test || test (*match))
                    return match;
            if (auto* deeper = findChild<ChildClass> (*child, test))
                return deeper;
        }
        return nullptr;
    }
    // The button showing this text, among the children of root at any depth.
    Button* findButton (Component& root, const String& text);

    // The result with which whenModal ends a modal component that never became what it expected.
    constexpr int C_timedOutResult = -999;
    // From the message loop (so also while a blocking box runs its own loop): waits until the
    // currently modal component is one for which the action returns true (the action runs each
    // time it is asked). When the time is up, the component acted on, or whatever is modal when
    // the action never took, is ended with C_timedOutResult if still modal: no test waits forever.
    void whenModal (std::function<bool (Component&)> action, int timeoutMilliseconds = korveltest::C_faultWaitMs);
    // Ends every modal component still open with C_timedOutResult and lets the windows that
    // delete themselves go (bounded): the tear-down of a test that shows modal windows.
    void closeModalComponents();

    // How many modal components whenModal has ended so far because their time was up: a test
    // compares it before and after, so that a box the watchdog closed never passes as answered.
    int modalTimeOuts();


}

// Skips a GUI test that was started without a display.
#define PALVET_REQUIRE_DISPLAY() \
    do { if (! GuiTestSupport::hasDisplay()) GTEST_SKIP() << "no X display: run under scripts/with-xvfb"; } while (false)
