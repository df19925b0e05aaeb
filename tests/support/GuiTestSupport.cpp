#include "support/GuiTestSupport.h"
#include <cstdlib>

namespace GuiTestSupport
{
    void pumpMessages (int milliseconds)
    {
        MessageManager::getInstance()->runDispatchLoopUntil (jmax (1, milliseconds));
    }

    bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
    {
        const auto end = Time::getMillisecondCounter() + (uint32) jmax (0, timeoutMilliseconds);
        while (! condition())
        {
            if (Time::getMillisecondCounter() >= end)
                return condition();
            pumpMessages (5);
        }
        return true;
    }

    void runLater (int milliseconds, std::function<void()> function)
    {
        Timer::callAfterDelay (jmax (1, milliseconds), std::move (function));
    }

    namespace
    {
        ComponentPeer* peerOf (Component& component)
        {
            auto* top = component.getTopLevelComponent();
            return top != nullptr ? top->getPeer() : nullptr;
        }
    }

    void click (Component& component, Point<int> position)
    {
        auto* peer = peerOf (component);
        if (peer == nullptr)
            return;

        auto& top = peer->getComponent();
        const auto inPeer = top.getLocalPoint (&component, position).toFloat();
        const auto time = Time::currentTimeMillis();
        const auto source = MouseInputSource::InputSourceType::mouse;
        const auto none = ModifierKeys();
        const auto left = ModifierKeys (ModifierKeys::leftButtonModifier);

        peer->handleMouseEvent (source, inPeer, none, MouseInputSource::defaultPressure,
                                MouseInputSource::defaultOrientation, time);
        peer->handleMouseEvent (source, inPeer, left, MouseInputSource::defaultPressure,
                                MouseInputSource::defaultOrientation, time + 1);
        peer->handleMouseEvent (source, inPeer, none, MouseInputSource::defaultPressure,
                                MouseInputSource::defaultOrientation, time + 2);
    }

    void click (Component& component)
    {
        click (component, component.getLocalBounds().getCentre());
    }

    bool pressKey (Component& window, const KeyPress& key)
    {
        auto* peer = peerOf (window);
        return peer != nullptr && peer->handleKeyPress (key);
    }

    void typeText (Component& window, const String& text)
    {
        for (auto character : text)
            pressKey (window, KeyPress ((int) character, ModifierKeys(), character));
    }

    Image snapshot (Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    uint32 pixelAt (const Image& image, int x, int y)
    {
        if (! image.isValid() || ! image.getBounds().contains (x, y))
            return 0;
        return image.getPixelAt (x, y).getARGB();
    }

    File outputFolder()
    {
        const char* configured = std::getenv ("PALVET_TEST_OUTPUT");
        File folder = (configured != nullptr && *configured != 0)
                          ? File::getCurrentWorkingDirectory().getChildFile (configured)
                          : File::getCurrentWorkingDirectory().getChildFile ("gui-test-output");
        folder.createDirectory();
        return folder;
    }

    namespace
    {
        bool runTool (const StringArray& command, int timeoutMilliseconds = 10000)
        {
            ChildProcess process;
            if (! process.start (command, ChildProcess::wantStdErr))
                return false;
            if (! process.waitForProcessToFinish (timeoutMilliseconds))
            {
                process.kill();
                return false;
            }
            return process.getExitCode() == 0;
        }
    }

    File screenshot (const String& name)
    {
        pumpMessages (50);
        auto file = outputFolder().getChildFile (File::createLegalFileName (name) + ".png");
        file.deleteFile();
        if (! runTool ({ "import", "-window", "root", file.getFullPathName() }))
            file.deleteFile();
        return file;
    }

    Image loadScreenshot (const File& file)
    {
        return file.existsAsFile() ? ImageFileFormat::loadFrom (file) : Image();
    }

    bool runXdotool (const StringArray& arguments)
    {
        StringArray command { "xdotool" };
        command.addArray (arguments);
        return runTool (command);
    }

    bool xdotoolClickAt (Point<int> screenPosition)
    {
        return runXdotool ({ "mousemove", "--sync", String (screenPosition.x), String (screenPosition.y),
                             "click", "1" });
    }

    String nativeWindowId (Component& component)
    {
        auto* peer = peerOf (component);
        return peer != nullptr ? String ((uint64) (pointer_sized_uint) peer->getNativeHandle()) : String();
    }

    bool xdotoolKey (Component& window, const String& keyName)
    {
        const auto id = nativeWindowId (window);
        if (id.isEmpty())
            return false;
        return runXdotool ({ "windowfocus", "--sync", id }) && runXdotool ({ "key", keyName });
    }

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
