#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvet.h"
#include "KorvelUtility/XLogger.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

/*  The controller's start-up and page switch, in this process on the Xvfb display, as the
    application window hosts the root component:
    - start-up: the window with the root component made and shown until the first page of a panel
      of 4 pages and 100 controls is on the window and painted, beside a bare window of the
      framework with one plain component until it is painted (the baseline);
    - a swipe: the root's switch to the neighbouring page until painted, beside swapping two plain
      components in a window until painted.
    The root's fixed timer delays (50 ms to the start-up event, 1000 ms to the services) are set
    to 1 ms, so that the start-up figure is the work; the user waits those 1050 ms on top.
    In this process rather than with the binary: the moment a page is painted is known here
    exactly, where a screenshot loop outside could only sample it.
    Run inside scripts/netns-run (the services bind the fixed ports) under scripts/with-xvfb. */
namespace
{
    constexpr int C_startupPageCount = 4;
    constexpr int C_startupControlsPerPage = 25;
    constexpr int C_startupWaitMs = 20000;

    // A data home of the run's own: the settings (no first-run about, the one address) and the
    // panel file, before the first root reads them.
    struct XStartupDataHome
    {
        XStartupDataHome()
        {
            root = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("controller-benchmark", {}, false);
            const File data = root.getChildFile (".config/TaldorControl");
            data.createDirectory();
            setenv ("XDG_CONFIG_HOME", root.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
            setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);

            data.getChildFile ("Settings.xml").replaceWithText (
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"0\"/>"
                "<SYSTEM_SETTINGS EULA_VERSIOIN=\"1\" LAST_USED_IP=\"10.77.0.1\" DSP_3RD_PARTY_PERIODIC_READ=\"1\"/></KORVEL>\n");

            String text;
            text << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                    "<KORVEL><KORVEL_HEADER XML_TYPE=\"3\" XML_CONSOLE_APP=\"TaldorConsole\"></KORVEL_HEADER>\n"
                    "<TALDOR_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"1\" NAME=\"Benchmark\" SCREEN_MENU=\"TRUE\">\n";
            int id = 2;
            for (int page = 0; page < C_startupPageCount; ++page)
            {
                text << "<TALDOR_PANEL DEF_ID=\"130020\" COMP_ID=\"" << id++ << "\" NAME=\"Page " << (page + 1) << "\" DISPLAY_ORDER=\""
                     << page << "\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\" BG_COLOR=\"navy\">";
                for (int control = 0; control < C_startupControlsPerPage; ++control)
                    text << "<COMPONENT DEF_ID=\"112000\" COMP_ID=\"" << id++ << "\" DISPLAY_ORDER=\"" << control << "\" X=\""
                         << (control % 5) * 150 + 20 << "\" Y=\"" << (control / 5) * 90 + 20
                         << "\" WIDTH=\"120\" HEIGHT=\"70\" DIAL_TYPE=\"1\" MIN=\"-1000\" MAX=\"120\" STEP=\"1\">"
                            "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"GAIN___0\" MID=\"" << (page * C_startupControlsPerPage + control + 1)
                         << "\" MT=\"0\" C=\"0\" A=\"0\" P=\"0\" DEVICE_PHYSICAL_ID=\"120984324440\"/></COMPONENT>";
                text << "</TALDOR_PANEL>\n";
            }
            text << "</TALDOR_CONTROL_DEVICE></KORVEL>\n";
            data.getChildFile (XPalvet::C_panelFileName).replaceWithText (text);

            XPalvet::C_settings.startupDelayMs = 1;
            XPalvet::C_settings.servicesDelayMs = 1;
            // One process builds many roots: the singletons and the network layer stay.
            XPalvet::C_settings.releaseProcessResources = false;
        }

        ~XStartupDataHome()    { root.deleteRecursively(); }

        File root;
    };

    const XStartupDataHome& xstartupDataHome()
    {
        static const XStartupDataHome home;
        return home;
    }

    bool xstartupPumpUntil (const std::function<bool()>& condition)
    {
        const auto deadline = Time::getMillisecondCounter() + (uint32) C_startupWaitMs;
        while (! condition())
        {
            if (Time::getMillisecondCounter() > deadline)
                return false;
            MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        return true;
    }

    // Every pending paint of the window pushed to the display.
    void xstartupPaintNow (Component& window)
    {
        if (auto* peer = window.getPeer())
            peer->performAnyPendingRepaintsNow();
    }

    class XStartupPlainWindow : public DocumentWindow
    {
    public:
        XStartupPlainWindow() : DocumentWindow ("Bare", Colours::black, 0, true)
        {
            setUsingNativeTitleBar (true);
        }
        void closeButtonPressed() override {}
    };

    class XStartupFilled : public Component
    {
    public:
        explicit XStartupFilled (Colour c) : colour (c) {}
        void paint (Graphics& g) override    { g.fillAll (colour); }
        Colour colour;
    };

    double xstartupSeconds (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    struct XStartupQuietLog
    {
        XStartupQuietLog() : level (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = XLogLevelNone; }
        ~XStartupQuietLog()                                                { XLogger::C_CurrentLogLevel = level; }
        int level;
    };
}

namespace
{
    // A bare window of the framework with one plain component, until painted.
    double xbareWindowSeconds()
    {
        const auto start = std::chrono::steady_clock::now();
        auto window = std::make_unique<XStartupPlainWindow>();
        window->setContentOwned (new XStartupFilled (Colours::navy), false);
        window->centreWithSize (800, 480);
        window->setVisible (true);
        xstartupPaintNow (*window);
        const double seconds = xstartupSeconds (start);
        window = nullptr;
        MessageManager::getInstance()->runDispatchLoopUntil (1);
        return seconds;
    }

    // The controller's window with the root component, until its first page is on it and
    // painted; a negative time when that page never came.
    double xcontrollerStartupSeconds()
    {
        const auto start = std::chrono::steady_clock::now();
        auto window = std::make_unique<XStartupPlainWindow>();
        auto* root = new XPalvet();
        window->setContentOwned (root, true);
        window->centreWithSize (window->getWidth(), window->getHeight());
        window->setVisible (true);
        const bool shown = xstartupPumpUntil ([root]
        {
            return root->XgetCurrentPage() == 0 && root->XgetNumberOfPages() == C_startupPageCount
                && root->XgetPageDisplay (0)->isShowing();
        });
        xstartupPaintNow (*window);
        const double seconds = xstartupSeconds (start);
        window = nullptr;
        MessageManager::getInstance()->runDispatchLoopUntil (1);
        return shown ? seconds : -1.0;
    }
}

// Start-up to the first page painted (4 pages, 100 controls), each iteration beside a bare
// window's first paint; the counters give the baseline's mean and the ratio of the two.
static void BM_ControllerStartupToFirstPagePainted (benchmark::State& state)
{
    xstartupDataHome();
    XStartupQuietLog quiet;
    double controller = 0.0, bare = 0.0;
    for (auto _ : state)
    {
        bare += xbareWindowSeconds();
        const double seconds = xcontrollerStartupSeconds();
        if (seconds < 0.0)
        {
            state.SkipWithError ("the first page was not shown");
            return;
        }
        controller += seconds;
        state.SetIterationTime (seconds);
    }
    state.counters["bare_window_ms"] = bare * 1000.0 / (double) state.iterations();
    state.counters["ratio"] = bare > 0.0 ? controller / bare : 0.0;
}
BENCHMARK (BM_ControllerStartupToFirstPagePainted)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (10);

// A swipe's page switch (25 controls a page) until painted, each iteration beside swapping two
// plain components in a window until painted; the counters give the baseline and the ratio.
static void BM_ControllerSwipePageSwitchPainted (benchmark::State& state)
{
    xstartupDataHome();
    XStartupQuietLog quiet;
    auto window = std::make_unique<XStartupPlainWindow>();
    auto* root = new XPalvet();
    window->setContentOwned (root, true);
    window->setVisible (true);
    if (! xstartupPumpUntil ([root] { return root->XgetCurrentPage() == 0 && root->XgetNumberOfPages() == C_startupPageCount; }))
    {
        state.SkipWithError ("the first page was not shown");
        return;
    }
    xstartupPaintNow (*window);

    XStartupPlainWindow plainWindow;
    Component content;
    content.setSize (800, 480);
    plainWindow.setContentNonOwned (&content, true);
    plainWindow.setVisible (true);
    XStartupFilled first (Colours::navy), second (Colours::darkgreen);
    first.setBounds (content.getLocalBounds());
    second.setBounds (content.getLocalBounds());
    content.addAndMakeVisible (first);
    xstartupPaintNow (plainWindow);

    double controller = 0.0, swap = 0.0;
    bool showingFirst = true;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        content.removeChildComponent (showingFirst ? &first : &second);
        content.addAndMakeVisible (showingFirst ? second : first);
        showingFirst = ! showingFirst;
        xstartupPaintNow (plainWindow);
        swap += xstartupSeconds (start);

        const int from = root->XgetCurrentPage();
        start = std::chrono::steady_clock::now();
        root->XdisplaySwipeRequest (from == 0 ? KorvelSwipeType (2) : KorvelSwipeType (3));
        xstartupPaintNow (*window);
        const double seconds = xstartupSeconds (start);
        state.SetIterationTime (seconds);
        controller += seconds;
        if (root->XgetCurrentPage() == from)
        {
            state.SkipWithError ("the swipe switched no page");
            break;
        }
    }
    state.counters["plain_swap_ms"] = swap * 1000.0 / (double) jmax<int64> (1, (int64) state.iterations());
    state.counters["ratio"] = swap > 0.0 ? controller / swap : 0.0;

    plainWindow.clearContentComponent();
    window = nullptr;
    MessageManager::getInstance()->runDispatchLoopUntil (1);
}
BENCHMARK (BM_ControllerSwipePageSwitchPainted)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (200);
