/*  The web view with its real browser, in an application of its own: JUCE starts the Linux
    browser as a child process through the application's own entry point (the child is this
    program again, called with JUCE's browser switch), which a test executable does not offer.

    A page server on the loopback interface serves a green page. The view of a web element,
    in run-time mode on a window of the Xvfb display, must load it from an http address (the
    server sees the request, the screen shows green where the browser lies), load it again on
    every model update, and show its placeholder instead of any page for a file address, logging
    the refusal and ignoring its home button meanwhile. Screenshots go to the test output folder.
    The exit code is the number of failed checks. */

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingWebBrowserComponent.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingWebBrowserComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/GuiDisplayPreparation.h"
#include "support/GuiTestSupport.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <unistd.h>

namespace
{
    constexpr uint32 C_pageGreen = 0xff00c000;
    constexpr uint32 C_fileRed = 0xffd00000;

    // Serves one small page to every GET on 127.0.0.1 and records the paths asked for.
    class XPageServer : public Thread
    {
    public:
        XPageServer() : Thread ("XPageServer") {}
        ~XPageServer() override    { stopServer(); }

        bool startServer()
        {
            if (! listener.createListener (0, "127.0.0.1"))
                return false;
            startThread();
            return true;
        }

        void stopServer()
        {
            signalThreadShouldExit();
            listener.close();
            waitForThreadToExit (5000);
        }

        int getPort() const    { return listener.getBoundPort(); }

        int getRequestCount()
        {
            const ScopedLock lock (requestLock);
            return requests.size();
        }

        String getRequest (int index)
        {
            const ScopedLock lock (requestLock);
            return requests[index];
        }

        void run() override
        {
            while (! threadShouldExit())
            {
                if (listener.waitUntilReady (true, 100) != 1)
                    continue;

                std::unique_ptr<StreamingSocket> connection (listener.waitForNextConnection());
                if (connection != nullptr)
                    serve (*connection);
            }
        }

    private:
        void serve (StreamingSocket& connection)
        {
            // The request head, bounded in size and time.
            MemoryBlock head;
            char buffer[1024];
            for (int round = 0; round < 50 && head.getSize() < 16384; ++round)
            {
                if (connection.waitUntilReady (true, 100) != 1)
                    continue;
                const int got = connection.read (buffer, sizeof (buffer), false);
                if (got <= 0)
                    break;
                head.append (buffer, (size_t) got);
                if (head.toString().contains ("\r\n\r\n"))
                    break;
            }

            const String firstLine = head.toString().upToFirstOccurrenceOf ("\r\n", false, false);
            if (! firstLine.startsWith ("GET "))
                return;

            const String path = firstLine.fromFirstOccurrenceOf ("GET ", false, false).upToFirstOccurrenceOf (" ", false, false);
            {
                const ScopedLock lock (requestLock);
                requests.add (path);
            }

            const String body = path == "/"
                ? "<!DOCTYPE html><html><head><title>Palvet</title></head><body style=\"margin:0;background:#00c000\"></body></html>"
                : String();
            const String reply = String (path == "/" ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                                 + "Content-Type: text/html\r\nCache-Control: no-store\r\nContent-Length: "
                                 + String (body.getNumBytesAsUTF8()) + "\r\nConnection: close\r\n\r\n" + body;
            connection.write (reply.toRawUTF8(), (int) reply.getNumBytesAsUTF8());
        }

        StreamingSocket listener;
        CriticalSection requestLock;
        StringArray requests;
    };

    // What the log writes to standard error while one call runs.
    String xcaptureLog (const std::function<void()>& call)
    {
        const File file = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("log", ".txt");
        std::fflush (stderr);
        const int saved = dup (STDERR_FILENO);
        FILE* sink = std::fopen (file.getFullPathName().toRawUTF8(), "w");
        if (saved < 0 || sink == nullptr)
        {
            call();
            return {};
        }
        dup2 (fileno (sink), STDERR_FILENO);
        call();
        std::fflush (stderr);
        dup2 (saved, STDERR_FILENO);
        close (saved);
        std::fclose (sink);
        const String text = file.loadFileAsString();
        file.deleteFile();
        std::fputs (text.toRawUTF8(), stderr);
        return text;
    }

    // The private data folder of this run, removed at the end.
    String C_root;

    class XWebBrowserCheckApplication : public JUCEApplication
    {
    public:
        const String getApplicationName() override       { return "WebBrowserCheck"; }
        const String getApplicationVersion() override    { return "1"; }
        bool moreThanOneInstanceAllowed() override       { return true; }

        void initialise (const String&) override
        {
            const int failed = xrunChecks();
            std::printf ("web browser check: %d passed, %d failed\n", passed, failed);
            setApplicationReturnValue (failed);
            quit();
        }

        void shutdown() override {}

    private:
        void xcheck (bool condition, const String& what)
        {
            std::printf ("%s: %s\n", condition ? "ok" : "FAILED", what.toRawUTF8());
            std::fflush (stdout);
            condition ? ++passed : ++failedCount;
        }

        // The screen colour at a point of the view, from a screenshot of the whole display.
        uint32 xscreenPixel (Component& view, Point<int> local, const String& name)
        {
            const Image shot = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot (name));
            const auto onScreen = view.localPointToGlobal (local);
            if (! shot.isValid() || ! shot.getBounds().contains (onScreen))
                return 0;
            return GuiTestSupport::pixelAt (shot, onScreen.x, onScreen.y);
        }

        int xrunChecks()
        {
            XSystemSetting::XgetInstance()->liveBrowserEnabled = true;
            XLogger::C_CurrentLogLevel = (int) XLogLevelWarning;

            XPageServer server;
            if (! server.startServer())
            {
                xcheck (false, "the page server listens on 127.0.0.1");
                return failedCount;
            }
            const String pageURL = "http://127.0.0.1:" + String (server.getPort()) + "/";

            // A local page in red: if the view ever opened the file address, red would show.
            const File redPage = File::getSpecialLocation (File::tempDirectory).getChildFile ("red-page.html");
            redPage.replaceWithText ("<html><body style=\"margin:0;background:#d00000\"></body></html>");

            XDrawingWebBrowserComponent element;
            element.XobjectInitialize();
            element.XsetComponentSizeAndPosition (0, 0, 400, 300);
            element.XsetWebURL (pageURL);
            element.XsetShowMenu (true);

            Component window;
            window.setOpaque (true);
            window.setBounds (0, 0, 420, 320);
            window.addToDesktop (0);
            window.setVisible (true);

            XGUIDrawingWebBrowserComponent view (&element);
            view.XobjectInitialize();
            window.addAndMakeVisible (view);
            view.XinstantiateGUIChildObject();
            view.XsetGUIOperatingMode (KorvelGUIRunTimeMode, false);
            view.XobtainDataFromModel();

            auto* browser = view.XgetBrowser();
            xcheck (browser != nullptr, "the live-browser switch gives the view a browser");
            if (browser == nullptr)
                return failedCount;

            xcheck (browser->getBounds() == Rectangle<int> (2, 2, 396, 266),
                    "the browser fills the view less 2-pixel margins and the 30-pixel bar: " + browser->getBounds().toString());
            auto* home = view.XgetBarButton (XGUIDrawingWebBrowserComponent::home);
            xcheck (home != nullptr && home->getBounds() == Rectangle<int> (185, 271, 25, 25),
                    "the home button is centred in the bar at H - 29");

            const bool asked = GuiTestSupport::pumpUntil ([&] { return server.getRequestCount() > 0; }, 30000);
            xcheck (asked && server.getRequest (0) == "/", "the browser asks the page server for the http address");

            const Point<int> middle (200, 135);
            bool green = false;
            for (int attempt = 0; attempt < 30 && ! green; ++attempt)
            {
                GuiTestSupport::pumpMessages (500);
                green = xscreenPixel (view, middle, "web-browser-http-page") == C_pageGreen;
            }
            xcheck (green, "the screen shows the served green page where the browser lies");

            // Every update loads the address again, also unchanged.
            const int before = server.getRequestCount();
            view.XobtainDataFromModel();
            xcheck (GuiTestSupport::pumpUntil ([&] { return server.getRequestCount() > before; }, 15000),
                    "an update with the same address loads the page again");

            // A file address: refused, logged, placeholder.
            element.XsetWebURL ("file://" + redPage.getFullPathName());
            const String log = xcaptureLog ([&] { view.XobtainDataFromModel(); });
            xcheck (log.contains ("is not http or https; not opened"), "the refused file address is logged");
            xcheck (view.XisShowingPlaceholder() && ! browser->isShowing(), "a file address takes the browser off the view for the placeholder");

            const int afterRefusal = server.getRequestCount();
            if (home != nullptr)
                GuiTestSupport::click (*home);
            GuiTestSupport::pumpMessages (1500);
            xcheck (server.getRequestCount() == afterRefusal, "the home button does nothing while the placeholder shows");

            const Image painted = GuiTestSupport::snapshot (view);
            const uint32 expected = GuiTestSupport::pixelAt (painted, 20, 20);
            const uint32 shown = xscreenPixel (view, { 20, 20 }, "web-browser-file-placeholder");
            xcheck (shown == expected && shown != C_fileRed && shown != C_pageGreen,
                    "the screen shows the placeholder picture, neither the local file nor the old page: "
                    + String::toHexString ((int) shown) + " / " + String::toHexString ((int) expected));

            // Back to the http address: the browser shows again and loads.
            element.XsetWebURL (pageURL);
            const int beforeReturn = server.getRequestCount();
            view.XobtainDataFromModel();
            xcheck (browser->isShowing() && GuiTestSupport::pumpUntil ([&] { return server.getRequestCount() > beforeReturn; }, 15000),
                    "an http address again shows the browser and loads the page");

            // Without the bar the browser takes the whole view less its margins.
            element.XsetShowMenu (false);
            view.XobtainDataFromModel();
            xcheck (browser->getBounds() == Rectangle<int> (2, 2, 396, 296)
                        && view.XgetBarButton (XGUIDrawingWebBrowserComponent::home) == nullptr,
                    "without the bar the browser grows back to the view less 2-pixel margins: " + browser->getBounds().toString());

            redPage.deleteFile();
            xfinishWithoutTeardown();
        }

        // The browser's own teardown waits without limit for its WebKit child to quit, and on a
        // loaded machine that child sometimes never answers. The results are in by now, so the
        // check ends here: first its child processes (the browser child keeps the test's output
        // pipe open), then the process itself, without the framework's teardown.
        [[noreturn]] void xfinishWithoutTeardown()
        {
            std::printf ("web browser check: %d passed, %d failed\n", passed, failedCount);
            std::fflush (stdout);
            std::fflush (stderr);

            // The browser child is this program again, in this process group; it may have been
            // started through an intermediate process, so it is found by program and group rather
            // than by parent.
            const File self = File ("/proc/self/exe").getLinkedTarget();
            const String group (static_cast<int> (getpgrp()));
            const int ownPid = static_cast<int> (getpid());
            for (const auto& entry : RangedDirectoryIterator (File ("/proc"), false, "*", File::findDirectories))
            {
                const int pid = entry.getFile().getFileName().getIntValue();
                if (pid <= 0 || pid == ownPid)
                    continue;
                const String stat = entry.getFile().getChildFile ("stat").loadFileAsString();
                // pid (comm) state ppid pgrp ...: the name may hold blanks, so read after its ')'.
                const auto fields = StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");
                if (fields.size() > 2 && fields[2] == group
                    && entry.getFile().getChildFile ("exe").getLinkedTarget() == self)
                    kill (pid, SIGKILL);
            }

            if (C_root.isNotEmpty())
                File (C_root).deleteRecursively();
            std::_Exit (failedCount);
        }

        int passed = 0;
        int failedCount = 0;
    };

    JUCEApplicationBase* xcreateApplication()    { return new XWebBrowserCheckApplication(); }
}

int main (int argc, char* argv[])
{
    // The browser's child process is this program again; it goes straight to JUCE's browser loop.
    const bool browserChild = argc >= 2 && std::strcmp (argv[1], "--juce-gtkwebkitfork-child") == 0;
    String& root = C_root;

    if (! browserChild)
    {
        // Loopback only, but like every test it runs inside the private network namespace.
        const char* inside = std::getenv ("PALVET_NETNS_INSIDE");
        if (inside == nullptr || std::strcmp (inside, "1") != 0)
        {
            std::fprintf (stderr, "%s: run inside scripts/netns-run\n", argv[0]);
            return 2;
        }

        char pattern[] = "/tmp/palvet-webcheck-XXXXXX";
        const char* made = mkdtemp (pattern);
        if (made == nullptr)
            return 2;
        root = made;
        const String home = root + "/home";
        File (home + "/.config").createDirectory();
        File (root + "/tmp").createDirectory();
        setenv ("HOME", home.toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", (home + "/.config").toRawUTF8(), 1);
        setenv ("TMPDIR", (root + "/tmp").toRawUTF8(), 1);

        GuiTestSupport::prepareDisplay();
    }

    JUCEApplicationBase::createInstance = &xcreateApplication;
    const int result = JUCEApplicationBase::main (argc, (const char**) argv);

    if (root.isNotEmpty())
        File (root).deleteRecursively();
    return result;
}
