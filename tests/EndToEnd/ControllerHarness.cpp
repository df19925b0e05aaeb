/*
 * Drives the controller as a separate process from a test and observes it only from outside,
 * through its log, its exit status and the X11 screen. A test prepares a DataHome, starts a
 * ControllerProcess on it, finds a window, sends input through xdotool and checks colours in
 * grabbed images. Nearly all waiting goes through waitUntil, which polls a condition until a
 * deadline. Input and window calls each run one tool process and report success by its exit code.
 */
#include "EndToEnd/ControllerHarness.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable; start() copies the environment from it.
extern char** environ;

namespace GuiTestSupportX11
{
    bool sendCloseRequest (std::uint64_t window);
}

namespace EndToEndX11
{
    // Width and height go in and come back: grabScreen passes 0 by 0 and sizes its image from what
    // is returned, while screenPixel asks for 1 by 1. The pixels are read row by row.
    bool readScreenArea (int x, int y, int& width, int& height, std::vector<std::uint32_t>& rgb);
}

namespace EndToEnd
{
    namespace
    {
        constexpr int C_toolTimeoutMs = 10000;
        // Used twice by the destructor of ControllerProcess, after SIGTERM and again after
        // SIGKILL, so ending a stuck controller can take up to 30 s.
        constexpr int C_endWaitMs = 15000;
        constexpr int C_stackWaitMs = 60000;

        // Runs a tool with a deadline; its standard output, or nothing when it failed.
        bool runTool (const StringArray& command, String* output = nullptr, int timeoutMs = C_toolTimeoutMs)
        {
            ChildProcess process;
            if (! process.start (command, output != nullptr ? ChildProcess::wantStdOut : 0))
                return false;
            if (! process.waitForProcessToFinish (timeoutMs))
            {
                // Without the kill, the late tool would go on running beside the test, and a late
                // xdotool could still send input into a following step.
                process.kill();
                ADD_FAILURE() << command.joinIntoString (" ") << " did not end within " << timeoutMs << " ms";
                return false;
            }
            // Filled before the exit code is looked at, so a tool that ends with an error still
            // hands over what it printed; callers go by the return value. After a time-out the
            // string is left as it was.
            if (output != nullptr)
                *output = process.readAllProcessOutput();
            return process.getExitCode() == 0;
        }

        bool xdotool (const StringArray& arguments, String* output = nullptr)
        {
            StringArray command { "xdotool" };
            command.addArray (arguments);
            return runTool (command, output);
        }

        String xy (Point<int> position)    { return String (position.x) + " " + String (position.y); }
    }

    File controllerBinary()
    {
        return File (PALVET_CONTROLLER_BINARY);
    }

    //==============================================================================
    DataHome::DataHome()
    {
        // Beside the test process's own private temporary folder (see TestMain).
        root = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("controller-home", {}, false);
        // getNonexistentChildFile only picks a free name; nothing exists on disk until this call.
        configHome().createDirectory();
    }

    DataHome::~DataHome()
    {
        root.deleteRecursively();
    }

    bool DataHome::writeSettings (const std::vector<std::pair<String, String>>& attributes) const
    {
        XmlElement korvel ("KORVEL");
        auto* header = korvel.createNewChildElement ("KORVEL_HEADER");
        header->setAttribute ("XML_TYPE", 0);
        auto* settings = korvel.createNewChildElement ("SYSTEM_SETTINGS");
        // Setting an attribute again replaces its value, so of two pairs with the same name the
        // later one wins.
        for (const auto& attribute : attributes)
            settings->setAttribute (attribute.first, attribute.second);
        return dataFolder().createDirectory() && korvel.writeTo (dataFolder().getChildFile ("Settings.xml"));
    }

    //==============================================================================
    ControllerProcess::ControllerProcess (const DataHome& dataHome, const File& log)
        : home (dataHome), logFile (log)
    {
    }

    ControllerProcess::~ControllerProcess()
    {
        // The test for a positive ID matters because kill() takes 0 and negative numbers as
        // process groups, which could include the test itself. isRunning() also collects a
        // controller that has already ended, so no signal goes to an ID the system may have given
        // to another process.
        if (processID <= 0 || ! isRunning())
            return;

        ::kill (processID, SIGTERM);
        if (waitForExit (C_endWaitMs))
            return;

        // The last resort of a test that left the process running: a process that outlives the
        // request to end is a fault of its own, reported here.
        ADD_FAILURE() << "the controller did not end within " << C_endWaitMs << " ms of SIGTERM; killed";
        ::kill (processID, SIGKILL);
        // Even a killed process stays as a zombie until waitpid collects it, which the polling in
        // here does.
        waitForExit (C_endWaitMs);
    }

    bool ControllerProcess::start()
    {
        const File binary = controllerBinary();
        if (! binary.existsAsFile())
        {
            ADD_FAILURE() << "no controller binary at " << binary.getFullPathName();
            return false;
        }

        // The test process's environment (DISPLAY, the namespaces) with a data home of its own.
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            // Both names are dropped from the copy so that the entries added below are the only
            // ones. The "=" belongs to the match: a variable such as HOMEPAGE is kept.
            const String text (*entry);
            if (! text.startsWith ("XDG_CONFIG_HOME=") && ! text.startsWith ("HOME="))
                variables.push_back (text.toStdString());
        }
        variables.push_back ("XDG_CONFIG_HOME=" + home.configHome().getFullPathName().toStdString());
        variables.push_back ("HOME=" + home.home().getFullPathName().toStdString());

        // These pointers refer to the characters inside the strings of variables, so that vector
        // must neither change nor go away before posix_spawn has returned.
        std::vector<char*> envp;
        for (auto& one : variables)
            envp.push_back (one.data());
        envp.push_back (nullptr);

        std::string path = binary.getFullPathName().toStdString();
        char* argv[] = { path.data(), nullptr };

        logFile.getParentDirectory().createDirectory();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        // The actions run in the order they are added: standard output must be the log before
        // standard error is made a copy of it. O_TRUNC empties the log at each start, so
        // waitForLog cannot match text of an earlier run in the same file.
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, logFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

        const int failed = posix_spawn (&processID, path.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy (&actions);
        // posix_spawn returns the error number itself instead of setting errno, hence strerror
        // (failed) below.
        if (failed != 0)
        {
            processID = -1;
            ADD_FAILURE() << "cannot start " << path << ": " << std::strerror (failed);
            return false;
        }
        ended = false;
        return true;
    }

    // Polls without blocking, and collects the exit status as a side effect. waitpid hands out the
    // status of an ended child only once, so it is kept in exitStatus and ended stops further
    // calls.
    bool ControllerProcess::isRunning()
    {
        if (processID <= 0 || ended)
            return false;
        int status = 0;
        const pid_t result = ::waitpid (processID, &status, WNOHANG);
        if (result == processID)
        {
            ended = true;
            exitStatus = status;
            return false;
        }
        // 0 means the child still runs. An error (-1) also counts as not running, but leaves ended
        // false.
        return result == 0;
    }

    // The status is the raw value from waitpid, to be taken apart with WIFEXITED, WEXITSTATUS and
    // the like; an exit code of 1 arrives as 256 on Linux.
    bool ControllerProcess::waitForExit (int timeoutMs, int* status)
    {
        const bool done = waitUntil ([this] { return ! isRunning(); }, timeoutMs);
        if (done && status != nullptr)
            *status = exitStatus;
        // isRunning() is also false for a process that was never started or cannot be waited for;
        // ended tells a collected exit from those.
        return done && ended;
    }

    // Searches the whole log at each poll, so text written before the call counts too.
    bool ControllerProcess::waitForLog (const String& text, int timeoutMs) const
    {
        return waitUntil ([&] { return log().contains (text); }, timeoutMs);
    }

    // Always returns text that can be appended to a failure message, with a placeholder when there
    // is no process or gdb fails. gdb halts the controller while it is attached.
    String ControllerProcess::threadStacks() const
    {
        String stacks;
        if (processID <= 0
            || ! runTool ({ "gdb", "-p", String (processID), "-batch", "-nx", "-ex", "thread apply all bt" }, &stacks, C_stackWaitMs))
            return "(no thread stacks: gdb did not attach)";
        return "\nthread stacks:\n" + stacks;
    }

    //==============================================================================
    bool findWindow (const String& name, Point<int> size, int timeoutMs, Window& window)
    {
        // Lives outside the lambda to carry the last look over to the next poll. A window is
        // accepted only when two successive looks agree on ID and bounds, so one still being moved
        // or resized is not taken, and success needs at least two polls.
        Window previous;
        return waitUntil ([&]
        {
            String found;
            // xdotool reads the name as a regular expression; the anchors keep "Setup" from
            // matching "Setup page", but special characters in a name keep their meaning.
            if (! xdotool ({ "search", "--onlyvisible", "--name", "^" + name + "$" }, &found))
                return false;
            // Only the first match is used. With no output, index 0 gives an empty string, which
            // the next check catches.
            const auto id = StringArray::fromLines (found.trim())[0].trim();
            String geometry;
            if (id.isEmpty() || ! xdotool ({ "getwindowgeometry", "--shell", id }, &geometry))
                return false;

            // The --shell form prints lines such as WIDTH=800, split here at the first "=".
            StringPairArray values;
            for (const auto& line : StringArray::fromLines (geometry))
                values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
            window.id = id;
            window.bounds = { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(),
                              values["HEIGHT"].getIntValue() };

            const bool settled = window.bounds.getWidth() == size.x && window.bounds.getHeight() == size.y
                              && window.id == previous.id && window.bounds == previous.bounds;
            previous = window;
            return settled;
        }, timeoutMs);
    }

    bool windowExists (const String& id)
    {
        return xdotool ({ "getwindowname", id });
    }

    bool tap (Point<int> position)
    {
        return xdotool ({ "mousemove", String (position.x), String (position.y), "click", "1" });
    }

    bool drag (Point<int> from, Point<int> to, int steps)
    {
        // Pressed, moved in steps as a finger moves, released: the views see a drag, not a jump.
        // The whole gesture is one xdotool run: a process start per step costs about half a
        // second each on a loaded machine, which stretched a swipe over seconds, past a page
        // time-out that the story must beat.
        StringArray gesture { "mousemove", String (from.x), String (from.y), "mousedown", "1" };
        for (int i = 1; i <= steps; ++i)
        {
            // Multiplying before dividing keeps the integer steps even: from x 100 to 200 in 3
            // steps gives 133, 166 and 200, so the last step lands exactly on the target.
            const auto at = from + (to - from) * i / steps;
            // The pauses count against the tool's 10 s deadline: 20 steps take at least 0.4 s, 500
            // would use it up.
            gesture.addArray ({ "mousemove", String (at.x), String (at.y), "sleep", "0.02" });
        }
        gesture.addArray ({ "mouseup", "1" });
        return xdotool (gesture);
    }

    bool typeText (const String& text)
    {
        // The 30 ms per key also run against the tool deadline; 100 characters take about 3 s.
        return xdotool ({ "type", "--delay", "30", text });
    }

    bool pressKey (const String& keyName)
    {
        return xdotool ({ "key", keyName });
    }

    bool requestClose (const Window& window)
    {
        return GuiTestSupportX11::sendCloseRequest ((std::uint64_t) window.id.getLargeIntValue());
    }

    //==============================================================================
    File outputFolder()
    {
        return GuiTestSupport::outputFolder();
    }

    Image grabScreen()
    {
        int width = 0, height = 0;
        std::vector<std::uint32_t> rgb;
        if (! EndToEndX11::readScreenArea (0, 0, width, height, rgb))
            return {};

        Image image (Image::RGB, width, height, false);
        {
            Image::BitmapData pixels (image, Image::BitmapData::writeOnly);
            // The pixel at (5, 2) of a screen 1280 wide is element 2 * 1280 + 5 = 2565. The top
            // byte is set to make the colour opaque.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels.setPixelColour (x, y, Colour ((uint32) (0xff000000u | rgb[(size_t) y * (size_t) width + (size_t) x])));
        }
        return image;
    }

    bool keepScreenshot (const Image& shot, const String& name)
    {
        const File file = outputFolder().getChildFile (File::createLegalFileName (name) + ".png");
        // Removed before the validity check, so a failed grab leaves no older picture under this
        // name. It also matters for the stream, which would otherwise append to an existing file.
        file.deleteFile();
        if (! shot.isValid())
            return false;
        FileOutputStream stream (file);
        PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (shot, stream);
    }

    Image screenshot (const String& name)
    {
        const auto shot = grabScreen();
        keepScreenshot (shot, name);
        return shot;
    }

    ScreenWatch::ScreenWatch (std::function<bool (const Image&)> checkToPass)
        : check (std::move (checkToPass))
    {
        // The check runs on this thread, not on the test's, so whatever it captures must outlive
        // the watch and bear use from there. Each passing look replaces the one before, so the
        // last one is kept.
        thread = std::thread ([this]
        {
            while (! stopping)
            {
                const auto look = grabScreen();
                if (look.isValid() && check (look))
                    kept = look;
                std::this_thread::sleep_for (std::chrono::milliseconds (20));
            }
        });
    }

    ScreenWatch::~ScreenWatch()
    {
        stop();
    }

    Image ScreenWatch::stop()
    {
        // The join comes before kept is read, since the thread may still be writing it. A second
        // call, such as the destructor's, finds nothing to join and returns the same image, which
        // is invalid if no look passed.
        stopping = true;
        if (thread.joinable())
            thread.join();
        return kept;
    }

    Colour screenPixel (Point<int> position)
    {
        int width = 1, height = 1;
        std::vector<std::uint32_t> rgb;
        // A failed read gives alpha 0, whereas a pixel that was read has alpha 255.
        if (! EndToEndX11::readScreenArea (position.x, position.y, width, height, rgb))
            return Colours::transparentBlack;
        return Colour ((uint32) (0xff000000u | rgb[0]));
    }

    Colour over (Colour below, Colour cover, float alpha)
    {
        // Alpha replaces any transparency of the cover itself: a channel of 100 under 200 at 0.25
        // gives about 125.
        return below.interpolatedWith (cover.withAlpha (1.0f), alpha);
    }

    // Compares channel by channel with the limit included and ignores alpha: with tolerance 10,
    // 100 matches 110 but not 111.
    bool near (Colour a, Colour b, int tolerance)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
    }

    int countNear (const Image& image, Rectangle<int> area, Colour colour, int tolerance)
    {
        // getPixelAt gives transparent black outside the image, which near() would take for black;
        // clipping keeps such positions out of the count.
        const auto clipped = area.getIntersection (image.getBounds());
        int count = 0;
        for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
            for (int x = clipped.getX(); x < clipped.getRight(); ++x)
                count += near (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
        return count;
    }

    // Each matching pixel weighs the same, so a column with more matches pulls the mean towards
    // it. The division drops the fraction (10 and 11 give 10), and -1 means no match, as no column
    // is negative.
    int meanXOf (const Image& image, Rectangle<int> area, Colour colour, int tolerance)
    {
        const auto clipped = area.getIntersection (image.getBounds());
        int64 sum = 0;
        int64 count = 0;
        for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
            for (int x = clipped.getX(); x < clipped.getRight(); ++x)
                if (near (image.getPixelAt (x, y), colour, tolerance))
                {
                    sum += x;
                    ++count;
                }
        return count > 0 ? (int) (sum / count) : -1;
    }

    StringArray errorLinesOf (const String& log, const String& whose)
    {
        StringArray errors;
        for (const auto& line : StringArray::fromLines (log))
        {
            if (! line.contains (" *ERROR  * "))
                continue;
            // A restarted tick is only reported on standard error and left out of the result, so
            // it does not count as an error for the caller.
            if (line.contains ("Detected failed timer, need to restart timer"))
                std::cerr << whose << ": the network tick's watchdog restarted the tick (no tick for 4 s): " << line << "\n";
            else
                errors.add (line);
        }
        return errors;
    }

    // The condition is tested before the clock, so it runs at least once even with a time-out of 0
    // or less, and once more after the last sleep. With 120 ms and a quick condition, the tests
    // fall at about 0, 50, 100 and 150 ms. A running condition is not interrupted, so a slow one
    // can overrun the deadline.
    bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto deadline = Time::getMillisecondCounter() + (uint32) jmax (0, timeoutMs);
        for (;;)
        {
            if (condition())
                return true;
            if (Time::getMillisecondCounter() >= deadline)
                return false;
            Thread::sleep (50);
        }
    }
}
