#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDialog.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "support/GuiDisplayPreparation.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

/*  The device setup dialog as its openers show it: XsetupDevice for a processor's registry entry
    (every block of the general page shown) and XModalDialog until the dialog's first paint,
    against the baseline of a bare juce::TabbedComponent with four tabs holding the same controls
    (a name field and the general page's eight buttons in a viewport each), filled and launched
    with juce::DialogWindow::LaunchOptions; both measured alternately in one run. Goal: within 1.5
    times the baseline. The entry's proxy is offline and has no network: nothing is sent. Needs
    the display of scripts/with-xvfb; without one the benchmark skips. */
namespace
{
    // Sees the first paint of the dialog it covers: a transparent child that takes no input.
    class XSetupFirstPaintProbe : public Component
    {
    public:
        XSetupFirstPaintProbe()                    { setInterceptsMouseClicks (false, false); }
        void paint (Graphics&) override       { painted = true; }
        bool painted = false;
    };

    bool xpumpSetupUntil (const std::function<bool()>& condition)
    {
        const auto end = Time::getMillisecondCounter() + 2000;
        while (! condition())
        {
            if (Time::getMillisecondCounter() > end)
                return false;
            MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        return true;
    }

    // A processor's registry entry with a serial number and the password and reset features.
    struct XBenchmarkDevice
    {
        XBenchmarkDevice()
        {
            XTaldorDeviceID record;
            unsigned char mac[6] = { 0x00, 0x1C, 0x2B, 0x3A, 0x49, 0x77 };
            record.XsetDeviceMac (mac);
            record.XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (mac));
            record.XsetDeviceName ("Rack 1");
            record.XsetDeviceModelName ("TEST-DSP");
            record.XsetDeviceSerialNumber ("SN-0042");
            record.XsetDeviceVersion ("4.2.0");
            proxy = std::make_unique<XTaldorDSPDeviceProxy> (&record);
            proxy->XobjectInitialize();
            String error;
            auto element = XXMLReader::XparseText ("<DEFINITION ID=\"707100\" NAME=\"TEST-DSP\" BOOT_ID=\"0x7001\" SET_PASS=\"TRUE\""
                                                   " REMOTE_RST=\"TRUE\"/>", error);
            definition = new XTaldorDeviceDefinition();
            definition->XloadXML (element.get());
            proxy->XsetDeviceDefinitionCache (definition.get());
            entry = std::make_unique<XTaldorDSPPhysicalDevice> (proxy.get());
        }

        ~XBenchmarkDevice()
        {
            entry.reset();
            proxy.reset();
        }

        XTaldorDeviceDefinition::Ptr definition;
        std::unique_ptr<XTaldorDSPDeviceProxy> proxy;
        std::unique_ptr<XTaldorDSPPhysicalDevice> entry;
    };

    // The same controls as the dialog's first page, on one tab.
    class XBareTabPage : public Component
    {
    public:
        XBareTabPage()
        {
            addAndMakeVisible (name);
            name.setText ("Rack 1", false);
            for (int i = 0; i < 8; ++i)
            {
                buttons[i].setButtonText ("Action " + String (i));
                addAndMakeVisible (buttons[i]);
            }
            setSize (576, 540);
        }

        void paint (Graphics& g) override
        {
            g.fillAll (Colour (0xffbfc6cdu));
        }

        void resized() override
        {
            name.setBounds (195, 30, getWidth() - 370, 20);
            for (int i = 0; i < 8; ++i)
                buttons[i].setBounds ((getWidth() - 200) / 2, 95 + 65 * i, 200, 25);
        }

    private:
        TextEditor name;
        TextButton buttons[8];
    };

    // The baseline: a plain tabbed component with four such pages and a Done button.
    class XBareTabs : public TabbedComponent
    {
    public:
        XBareTabs() : TabbedComponent (TabbedButtonBar::TabsAtTop)
        {
            for (int i = 0; i < 4; ++i)
            {
                viewports[i].setViewedComponent (&pages[i], false);
            }
            done.setButtonText ("Done");
            addAndMakeVisible (done);
            setTabBarDepth (25);
            setSize (600, 460);
        }

        ~XBareTabs() override
        {
            clearTabs();
        }

        void fill()
        {
            clearTabs();
            const char* const titles[] = { "General", "Network", "Device Option Configuration", "Resource Usage" };
            for (int i = 0; i < 4; ++i)
                addTab (titles[i], Colour (0xffbfc6cdu), &viewports[i], false);
        }

        void resized() override
        {
            TabbedComponent::resized();
            done.setBounds ((getWidth() - 74) / 2, getHeight() - 44, 70, 30);
        }

    private:
        XBareTabPage pages[4];
        Viewport viewports[4];
        TextButton done;
    };

    // Runs the launch, returns the seconds until the first paint of the content, then closes the
    // window and waits until it is gone.
    double xsecondsToSetupFirstPaint (Component& content, const std::function<void()>& launch, bool& ok)
    {
        XSetupFirstPaintProbe probe;
        probe.setBounds (content.getLocalBounds());
        content.addAndMakeVisible (probe);

        const auto start = std::chrono::steady_clock::now();
        launch();
        ok = xpumpSetupUntil ([&probe] { return probe.painted; }) && ok;
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        if (auto* window = content.findParentComponentOfClass<DialogWindow>())
            window->exitModalState (1);
        ok = xpumpSetupUntil ([&content] { return content.getParentComponent() == nullptr; }) && ok;
        content.removeChildComponent (&probe);
        return seconds;
    }

    void xsetupAndShow (XDeviceSetupDialog& dialog, XPhysicalDevice& device)
    {
        dialog.XsetupDevice (&device);
        XModalDialog::XdisplayModalDialog (&dialog, "Device Setup", true, true, 0);
    }

    void xfillAndLaunchBare (XBareTabs& tabs)
    {
        tabs.fill();
        DialogWindow::LaunchOptions options;
        options.dialogTitle = "Device Setup";
        options.dialogBackgroundColour = LookAndFeel::getDefaultLookAndFeel().findColour (ResizableWindow::backgroundColourId);
        options.content.setNonOwned (&tabs);
        options.escapeKeyTriggersCloseButton = true;
        options.useNativeTitleBar = true;
        options.resizable = true;
        options.useBottomRightCornerResizer = false;
        options.launchAsync();
    }
}

// XsetupDevice and the dialog shown until its first paint (goal: baseline_ratio at most 1.5).
static void BM_DeviceSetupDialogFirstPaint (benchmark::State& state)
{
    if (! GuiTestSupport::hasDisplay())
    {
        state.SkipWithError ("no display: run under scripts/with-xvfb");
        return;
    }
    XBenchmarkDevice device;
    auto& dialog = *XDeviceSetupDialog::XgetInstance();
    XBareTabs bare;
    double measuredSeconds = 0, baselineSeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        const auto seconds = xsecondsToSetupFirstPaint (dialog, [&] { xsetupAndShow (dialog, *device.entry); }, ok);
        measuredSeconds += seconds;
        state.SetIterationTime (seconds);
        dialog.XdeactivateDialog();
        baselineSeconds += xsecondsToSetupFirstPaint (bare, [&bare] { xfillAndLaunchBare (bare); }, ok);
    }
    if (! ok)
        state.SkipWithError ("a window was not painted or did not close in time");
    state.counters["baseline_ratio"] = baselineSeconds > 0 ? measuredSeconds / baselineSeconds : 0.0;
    state.counters["baseline_ms"] = state.iterations() > 0 ? 1000.0 * baselineSeconds / (double) state.iterations() : 0.0;
    XDeviceSetupDialog::XclearInstance();
}
BENCHMARK (BM_DeviceSetupDialogFirstPaint)->UseManualTime()->Unit (benchmark::kMillisecond);
