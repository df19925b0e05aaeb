#include "KorvelJuceHeader.h"
#include "support/GuiDisplayPreparation.h"
#include <cstdlib>

// Kept apart from the rest of the GUI test helpers: the benchmarks, which have no test framework,
// take this file alone.
namespace GuiTestSupport
{
    bool hasDisplay()
    {
        const char* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != 0 && String (display) != "unset:";
    }

    void prepareDisplay()
    {
        if (! hasDisplay())
            return;

        // libX11 is taken as JUCE takes it, at run time, so that the tests need no X headers.
        DynamicLibrary x11;
        if (! x11.open ("libX11.so.6"))
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (x11.getFunction ("XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (x11.getFunction ("XInternAtom"));
        if (openDisplay == nullptr || internAtom == nullptr)
            return;

        // The connection stays open until the process ends: a bare X server resets, and forgets
        // its atoms, when its last client leaves, which is what happens between two test runs.
        static void* display = nullptr;
        if (display != nullptr || (display = openDisplay (nullptr)) == nullptr)
            return;

        constexpr int createWhenMissing = 0;
        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                            "WM_CHANGE_STATE", "WM_STATE" })
            internAtom (display, name, createWhenMissing);
        // The library stays loaded with the connection.
        static DynamicLibrary keptLoaded;
        keptLoaded.open ("libX11.so.6");
    }
}
