#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvet.h"
#include "KorvelAppMain/XWindowEventQueueWatch.h"

// The controller application: one window whose content, the root component, does everything.
class TaldorControlApplication : public JUCEApplication
{
public:
    const String getApplicationName() override       { return "Palvet"; }
    const String getApplicationVersion() override    { return "4.6.0"; }
    bool moreThanOneInstanceAllowed() override       { return true; }

    void initialise (const String&) override
    {
        XPalvet::XsetQuitRequestHandler ([]
        {
            if (auto* application = JUCEApplicationBase::getInstance())
                application->systemRequestedQuit();
        });
        // Before the window: input that Xlib has read ahead is handled from its first event on.
        windowEvents = std::make_unique<XWindowEventQueueWatch>();
        mainWindow = std::make_unique<MainWindow>();
    }

    void shutdown() override
    {
        // A fade still running (a popup menu's) keeps a window of its own, which JUCE would
        // otherwise free only after it has closed the display: a crash in Xlib at the quit.
        Desktop::getInstance().getAnimator().cancelAllAnimations (false);
        mainWindow = nullptr;
        windowEvents = nullptr;
        XPalvet::XsetQuitRequestHandler ({});
    }

    void anotherInstanceStarted (const String&) override {}

    void systemRequestedQuit() override   { JUCEApplicationBase::quit(); }

    void suspended() override
    {
        if (mainWindow != nullptr)
            mainWindow->goSuspend();
    }

    void resumed() override
    {
        if (mainWindow != nullptr)
            mainWindow->wakeUpFromSuspend();
    }

    class MainWindow : public DocumentWindow,
                       private Timer
    {
    public:
        MainWindow()
            : DocumentWindow ("PALVET CONTROLLER", Colours::lightgrey, DocumentWindow::allButtons, true)
        {
            setResizable (true, false);
            setUsingNativeTitleBar (true);
            setResizeLimits (300, 272, 8192, 8192);

            root = new XPalvet();
            setContentOwned (root, true);

            centreWithSize (getWidth(), getHeight());
            setVisible (true);
        }

        // Never quits at once: the closing overlay is painted first (the tick goes on until it
        // has been), and the root's destructor stops the services behind it.
        void closeButtonPressed() override
        {
            if (root->XcheckAndPrepareToExitApplication())
                startTimer (50);
        }

        void goSuspend()           { root->XgoToSuspendMode(); }
        void wakeUpFromSuspend()   { root->XwakeUpFromSuspendMode(); }

    private:
        void timerCallback() override
        {
            if (! root->XmayQuitBehindTheClosingOverlay())
                return;
            stopTimer();
            if (auto* application = JUCEApplicationBase::getInstance())
                application->systemRequestedQuit();
        }

        XPalvet* root = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    std::unique_ptr<XWindowEventQueueWatch> windowEvents;
    std::unique_ptr<MainWindow> mainWindow;
};

START_JUCE_APPLICATION (TaldorControlApplication)
