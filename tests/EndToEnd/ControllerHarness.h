#pragma once

// What the end-to-end stories need around the real controller binary: a data home of their own,
// the process started and ended within bounds, its window found on the Xvfb display, real X input
// (xdotool) and screenshots of the display, read straight from the X server, read at pixels.
// Every wait has a deadline.

#include "KorvelJuceHeader.h"
#include <sys/types.h>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace EndToEnd
{
    // The controller that scripts/run-controller starts, built beside these tests.
    File controllerBinary();

    // XDG_CONFIG_HOME and HOME of one run, removed afterwards; the controller keeps its data
    // folder "TaldorControl" inside.
    class DataHome
    {
    public:
        DataHome();
        ~DataHome();

        File configHome() const    { return root.getChildFile (".config"); }
        File home() const          { return root; }
        File dataFolder() const    { return configHome().getChildFile ("TaldorControl"); }

        // "Settings.xml" written before the controller starts, with these attributes.
        bool writeSettings (const std::vector<std::pair<String, String>>& attributes) const;

    private:
        File root;
        JUCE_DECLARE_NON_COPYABLE (DataHome)
    };

    // The controller process, with its standard output and error in a log file.
    class ControllerProcess
    {
    public:
        ControllerProcess (const DataHome& home, const File& logFile);
        // A process still running is asked to end (SIGTERM) and waited for; only one that
        // outlives that wait is killed, with a test failure.
        ~ControllerProcess();

        bool start();
        bool isRunning();
        // True when the process ended within the time; its exit status then.
        bool waitForExit (int timeoutMs, int* status = nullptr);
        pid_t pid() const          { return processID; }
        String log() const         { return logFile.loadFileAsString(); }
        // Waits until the log holds the text.
        bool waitForLog (const String& text, int timeoutMs) const;
        // Every thread's stack of the running process (gdb), for the report of one that hangs.
        String threadStacks() const;

    private:
        const DataHome& home;
        File logFile;
        pid_t processID = -1;
        bool ended = false;
        int exitStatus = -1;
        JUCE_DECLARE_NON_COPYABLE (ControllerProcess)
    };

    // A top-level window on the display.
    struct Window
    {
        String id;
        Rectangle<int> bounds;   // in screen pixels
    };

    // The visible window of that name, once it is mapped with the size and has stayed at one
    // place for two looks in a row (a window is mapped first and then sized and centred).
    bool findWindow (const String& name, Point<int> size, int timeoutMs, Window& window);
    bool windowExists (const String& id);

    // Real X input, in screen pixels.
    bool tap (Point<int> position);
    bool drag (Point<int> from, Point<int> to, int steps = 12);
    bool typeText (const String& text);
    bool pressKey (const String& keyName);
    // The close request a window manager's close button sends (WM_DELETE_WINDOW).
    bool requestClose (const Window& window);

    // The whole display as it is now, read from the X server in-process (milliseconds, where
    // ImageMagick's `import` took seconds on a loaded machine); invalid when it failed.
    Image grabScreen();
    // The image written to the test output as <name>.png.
    bool keepScreenshot (const Image& shot, const String& name);
    // Both: the display now, kept under the name.
    Image screenshot (const String& name);
    File outputFolder();

    // Looks at the whole display on a thread of its own, from its making until it is stopped,
    // and keeps the last look that the check passed. A screen that lasts a moment from the
    // controller's start (the splash, about a second) is caught so while the window is still
    // being looked for, which takes tool runs of a tenth of a second or more each on a loaded
    // machine. The test thread makes no X calls of its own while it runs.
    class ScreenWatch
    {
    public:
        explicit ScreenWatch (std::function<bool (const Image&)> check);
        ~ScreenWatch();

        // Stops looking; the last look that passed, invalid when none did.
        Image stop();

    private:
        std::function<bool (const Image&)> check;
        std::atomic<bool> stopping { false };
        Image kept;   // written by the thread only, read after it has ended
        std::thread thread;
        JUCE_DECLARE_NON_COPYABLE (ScreenWatch)
    };

    // One pixel of the display as it is now, read from the X server at once (about a
    // millisecond); transparent when unread.
    Colour screenPixel (Point<int> position);

    // The colour of a cover of the colour and alpha painted over the colour below it.
    Colour over (Colour below, Colour cover, float alpha);
    bool near (Colour a, Colour b, int tolerance = 6);
    // How many pixels of the area (clipped to the image) are near the colour.
    int countNear (const Image& image, Rectangle<int> area, Colour colour, int tolerance = 6);
    // The mean x of the pixels of the area near the colour, -1 when there is none.
    int meanXOf (const Image& image, Rectangle<int> area, Colour colour, int tolerance = 6);

    // Runs the condition every 50 ms until it holds or the time is up.
    bool waitUntil (const std::function<bool()>& condition, int timeoutMs);

    // The lines of a log (the controller's, or the designer's in the test process) at error
    // level, but for the network tick's watchdog line "Detected failed timer": it says that the
    // message thread gave the tick no turn for 4 s and that the watchdog restarted it, which is
    // what the watchdog is for, and what a starved core does to any run. Those lines are told on
    // the standard error, under the log's name, so that a run shows them.
    StringArray errorLinesOf (const String& log, const String& whose);
}
