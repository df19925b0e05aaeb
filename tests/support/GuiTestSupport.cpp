/*
 * Drives JUCE windows from a test and reads back what they show. Input takes one of two ways:
 * straight into the window's peer, handled before the call returns, or through the X server by an
 * outside tool, where it takes effect once messages are pumped. Waits alternate a condition with
 * short spells of message dispatch, so timers and posted calls keep running. Modal windows are
 * answered from timers: the action is set up before the window opens, and the watchdogs and
 * time-out count it leaves are shared state, with the watchdogs dropped at tear-down.
 */
#include <memory>
#include <vector>
#include "support/GuiTestSupport.h"
#include "support/MessageDispatch.h"
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace GuiTestSupportX11
{
    // Both take the window as a plain 64-bit number, so no X type is needed here.
    bool sendCloseRequest (std::uint64_t window);
    bool wakeEventLoop (std::uint64_t window);
}

namespace GuiTestSupport
{
    namespace
    {
        // Lets JUCE handle X events that already lie in Xlib's queue (see wakeEventLoop).
        void wakeWindowEvents()
        {
            // The first desktop component that has a peer is enough; with none, nothing is sent.
            auto& desktop = Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* peer = desktop.getComponent (i)->getPeer())
                {
                    GuiTestSupportX11::wakeEventLoop ((std::uint64_t) (pointer_sized_uint) peer->getNativeHandle());
                    return;
                }
        }
    }

    void pumpMessages (int milliseconds)
    {
        if (hasDisplay())
            wakeWindowEvents();
        // Zero or a negative time still gives one millisecond of dispatch.
        korveltest::dispatchMessages (jmax (1, milliseconds));
    }

    // The condition is looked at before any message is pumped, so one that already holds costs no
    // wait, and a timeout of zero or less pumps nothing.
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
    {
        const auto end = Time::getMillisecondCounter() + (uint32) jmax (0, timeoutMilliseconds);
        while (! condition())
        {
            // A last look once time is up: the condition may have come true since the loop tested
            // it.
            if (Time::getMillisecondCounter() >= end)
                return condition();
            pumpMessages (5);
        }
        return true;
    }

    bool pumpPosted (int timeoutMilliseconds)
    {
        // The flag is shared with the posted call, which may still run after this function has
        // timed out and returned; a plain local would be gone by then.
        auto delivered = std::make_shared<std::atomic<bool>> (false);
        // The call joins the queue behind the messages posted before it, so its arrival shows that
        // those were delivered.
        MessageManager::callAsync ([delivered] { *delivered = true; });
        return pumpUntil ([delivered] { return delivered->load(); }, timeoutMilliseconds);
    }

    bool takeFocus (Component& component, int timeoutMilliseconds)
    {
        // The condition acts as well as tests: focus is asked for again in each round until it is
        // held, since a window that is not ready yet may not take it the first time.
        return pumpUntil ([&component]
        {
            if (! component.hasKeyboardFocus (false))
                component.grabKeyboardFocus();
            return component.hasKeyboardFocus (false);
        }, timeoutMilliseconds);
    }

    void runLater (int milliseconds, std::function<void()> function)
    {
        // The function runs from the message loop, so it needs a later pump or a modal loop to be
        // called.
        Timer::callAfterDelay (jmax (1, milliseconds), std::move (function));
    }

    namespace
    {
        ComponentPeer* peerOf (Component& component)
        {
            // Only the top-level component owns a peer; the result is null while that component is
            // not on the desktop.
            auto* top = component.getTopLevelComponent();
            return top != nullptr ? top->getPeer() : nullptr;
        }
    }

    void click (Component& component, Point<int> position)
    {
        auto* peer = peerOf (component);
        if (peer == nullptr)
            return;

        // The peer expects its own component's coordinates: position (5, 5) in a child placed at
        // (10, 20) of the window becomes (15, 25).
        auto& top = peer->getComponent();
        const auto inPeer = top.getLocalPoint (&component, position).toFloat();
        const auto time = Time::currentTimeMillis();
        const auto source = MouseInputSource::InputSourceType::mouse;
        const auto none = ModifierKeys();
        const auto left = ModifierKeys (ModifierKeys::leftButtonModifier);

        // A move without buttons comes first, so that the component is under the mouse when the
        // press arrives. The times t, t + 1 and t + 2 keep the three events in order.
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
        // The peer passes the key to whatever holds the focus in that window, not to the component
        // given. False means that there is no peer or that nobody used the key.
        auto* peer = peerOf (window);
        return peer != nullptr && peer->handleKeyPress (key);
    }

    void typeText (Component& window, const String& text)
    {
        // Each character serves as its own key code with no modifiers, so "A" arrives without
        // shift; keys that nobody uses are passed over.
        for (auto character : text)
            pressKey (window, KeyPress ((int) character, ModifierKeys(), character));
    }

    Image snapshot (Component& component)
    {
        // At scale 1 an image pixel matches a unit of the component's coordinates.
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    uint32 pixelAt (const Image& image, int x, int y)
    {
        // Outside the image the answer is 0, which a fully transparent black pixel gives as well.
        if (! image.isValid() || ! image.getBounds().contains (x, y))
            return 0;
        return image.getPixelAt (x, y).getARGB();
    }

    Colour darkestPixelIn (const Image& image, Rectangle<int> area)
    {
        // An invalid image gives an empty area, so the loops do not run and the default
        // transparent colour is returned.
        const auto inside = area.getIntersection (image.isValid() ? image.getBounds() : Rectangle<int>());
        Colour darkest;
        // Brightness ends at 1, so the first pixel inside is always taken; among equals the first
        // in row order stays.
        float lowest = 2.0f;
        for (int y = inside.getY(); y < inside.getBottom(); ++y)
            for (int x = inside.getX(); x < inside.getRight(); ++x)
            {
                const auto colour = image.getPixelAt (x, y);
                if (colour.getPerceivedBrightness() < lowest)
                {
                    lowest = colour.getPerceivedBrightness();
                    darkest = colour;
                }
            }
        return darkest;
    }

    File outputFolder()
    {
        // A relative path is resolved against the working directory, an absolute one is taken as
        // it is; unset or empty falls back to the default folder.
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
            if (! process.start (command, ChildProcess::wantStdOut | ChildProcess::wantStdErr))
            {
                std::fprintf (stderr, "GuiTestSupport: cannot start %s\n", command.joinIntoString (" ").toRawUTF8());
                return false;
            }
            if (! process.waitForProcessToFinish (timeoutMilliseconds))
            {
                std::fprintf (stderr, "GuiTestSupport: %s did not finish\n", command.joinIntoString (" ").toRawUTF8());
                process.kill();
                return false;
            }
            if (process.getExitCode() != 0)
            {
                std::fprintf (stderr, "GuiTestSupport: %s failed: %s\n", command.joinIntoString (" ").toRawUTF8(),
                              process.readAllProcessOutput().toRawUTF8());
                return false;
            }
            return true;
        }
    }

    File screenshot (const String& name)
    {
        // Windows that have just been mapped are painted from a timer and an expose event:
        // let those come, then push every pending paint to the server before reading it back.
        pumpMessages (100);
        auto& desktop = Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* peer = desktop.getComponent (i)->getPeer())
                peer->performAnyPendingRepaintsNow();
        pumpMessages (50);
        auto file = outputFolder().getChildFile (File::createLegalFileName (name) + ".png");
        // An older picture of the same name goes first, and a failed capture leaves none, so the
        // file exists only if this capture succeeded.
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
        // The arguments go to the program as a list, without a shell, so they need no quoting.
        StringArray command { "xdotool" };
        command.addArray (arguments);
        return runTool (command);
    }

    bool awaitKeysHandled()
    {
        // Shift serves as a marker: the server delivers keys in order, so once JUCE has seen it go
        // down and up, the keys sent earlier have arrived too. The final posted message lets
        // through what their handling posted.
        return runXdotool ({ "keydown", "shift" })
            && pumpUntil ([] { return ModifierKeys::currentModifiers.isShiftDown(); })
            && runXdotool ({ "keyup", "shift" })
            && pumpUntil ([] { return ! ModifierKeys::currentModifiers.isShiftDown(); })
            && pumpPosted();
    }

    bool xdotoolClickAt (Point<int> screenPosition)
    {
        // The click must wait for the pointer to arrive, which "--sync" does; button 1 is the left
        // one.
        return runXdotool ({ "mousemove", "--sync", String (screenPosition.x), String (screenPosition.y),
                             "click", "1" });
    }

    String nativeWindowId (Component& component)
    {
        auto* peer = peerOf (component);
        // The handle is written in decimal: 0x400007 becomes "4194311". Empty means no peer.
        return peer != nullptr ? String ((uint64) (pointer_sized_uint) peer->getNativeHandle()) : String();
    }

    bool xdotoolKey (Component& window, const String& keyName)
    {
        const auto id = nativeWindowId (window);
        if (id.isEmpty())
            return false;
        // The key goes to the window with the X focus, so it is sent only after the focus was set.
        return runXdotool ({ "windowfocus", "--sync", id }) && runXdotool ({ "key", keyName });
    }

    bool closeLikeWindowManager (Component& window)
    {
        const auto id = nativeWindowId (window);
        return id.isNotEmpty() && GuiTestSupportX11::sendCloseRequest ((std::uint64_t) id.getLargeIntValue());
    }

    Button* findButton (Component& root, const String& text)
    {
        return findChild<Button> (root, [&text] (Button& button) { return button.getButtonText() == text; });
    }

    namespace
    {
        using ModalAction = std::shared_ptr<std::function<bool (Component&)>>;

        // Ends the modal state of the component if it is still modal.
        int timeOuts = 0;

        void endIfStillModal (Component::SafePointer<Component> component)
        {
            // The argument false also counts a modal component that lies beneath another one. The
            // pointer is null if the component was deleted meanwhile.
            if (component != nullptr && component->isCurrentlyModal (false))
            {
                // Nothing here sets the count back, so a test compares it before and after.
                ++timeOuts;
                component->exitModalState (C_timedOutResult);
            }
        }

        // Ends the modal component it watches once its time is up. Kept here rather than left
        // to a self-deleting timer, so that a test's tear-down cancels it and nothing is still
        // pending when the process ends.
        struct Watchdog : private Timer
        {
            Watchdog (Component* watched, int milliseconds) : component (watched)   { startTimer (milliseconds); }
            ~Watchdog() override                                                 { stopTimer(); }

            void timerCallback() override
            {
                // A JUCE timer repeats until stopped; this one acts once.
                stopTimer();
                endIfStillModal (component);
            }

            Component::SafePointer<Component> component;
        };

        // Spent watchdogs stay here until closeModalComponents() clears them, so none is deleted
        // inside its own callback.
        std::vector<std::unique_ptr<Watchdog>> watchdogs;

        void pollModal (ModalAction action, uint32 end)
        {
            if (auto* modal = Component::getCurrentlyModalComponent())
            {
                // An action that returns false is asked again at the next poll, so it may run
                // several times before it accepts a component.
                if ((*action) (*modal))
                {
                    // The action may not end it (a key that never arrives): a watchdog does.
                    const auto left = (int) (end - jmin (end, Time::getMillisecondCounter()));
                    // The watchdog gets what is left of the same deadline: with the end at 5000
                    // and the clock at 4200 it waits 800 ms, at 5100 the shortest time, 1 ms.
                    watchdogs.push_back (std::make_unique<Watchdog> (modal, jmax (1, left)));
                    return;
                }
            }

            if (Time::getMillisecondCounter() >= end)
            {
                // With no modal component at the deadline nothing is ended or counted.
                endIfStillModal (Component::getCurrentlyModalComponent());
                return;
            }
            Timer::callAfterDelay (10, [action, end] { pollModal (action, end); });
        }
    }

    void closeModalComponents()
    {
        auto* manager = ModalComponentManager::getInstance();
        // Each round ends the foremost modal component and lets its messages run; ten rounds bound
        // the loop if new ones keep opening. These endings do not add to the time-out count.
        for (int i = 0; i < 10 && manager->getNumModalComponents() > 0; ++i)
        {
            if (auto* modal = Component::getCurrentlyModalComponent())
                modal->exitModalState (C_timedOutResult);
            pumpMessages (20);
        }
        // A window that ended its modal state deletes itself from the next message.
        pumpMessages (20);
        watchdogs.clear();
    }

    int modalTimeOuts()
    {
        return timeOuts;
    }

    void whenModal (std::function<bool (Component&)> action, int timeoutMilliseconds)
    {
        // Successive timers share this one function, so state it holds carries over from one poll
        // to the next.
        auto shared = std::make_shared<std::function<bool (Component&)>> (std::move (action));
        const auto end = Time::getMillisecondCounter() + (uint32) jmax (0, timeoutMilliseconds);
        // This returns at once and the first look comes 10 ms later, so it has to be called before
        // a modal loop that blocks the caller.
        Timer::callAfterDelay (10, [shared, end] { pollModal (shared, end); });
    }


}
