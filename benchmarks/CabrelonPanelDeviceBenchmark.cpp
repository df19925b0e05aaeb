#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonPanelDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

/*  The push of a Cabrelon touch panel device of 30 pages of 100 controls (dials, meters, LEDs and
    buttons in turn), compiled before each push: the device writes its panel file for the unit,
    reads it back whole into the panel image and queues the load on the unit's proxy, whose
    command is taken here without any traffic. Beside it, in the same run and measured
    alternately, writing the same bytes to a file with a plain stream and closing it, reading them
    back whole and deleting the file (goal: within 3 times). The push's file is read back at once
    and deleted, so it is never synced to the disk, and neither is the baseline's; the framework's
    flush, which does sync, is measured beside them as well, so that the disk's share shows.

    Twice: on free cores, and with a busy neighbour on each core the benchmark may run on (a
    touch panel's computer has few cores and a busy message thread). Run it pinned to a few
    cores (taskset -c 2,3): the neighbours take the same cores, one spinning thread each. */
namespace
{
    constexpr int C_panelDevicePages = 30;
    constexpr int C_panelDeviceControlsPerPage = 100;
    constexpr int64 C_panelDeviceUnitID = 0x00125A0000E1;

    double xpanelDeviceSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // With busy neighbours, each timed side starts from the same state: a short sleep. The
    // scheduler gives a thread that has just woken a full slice (a few milliseconds) before a
    // neighbour may take its core, and takes the core at the first tick or system call once the
    // slice is spent, for a tick or more. Without the sleep the push ran straight after the
    // compile, whose milliseconds of work had used up the slice, so that nearly every push lost
    // its core midway, while the plain round trip ran after the sleeping wait for the panel. On
    // free cores nothing takes the core, and a sleep would only let it idle before either side.
    void xpanelDeviceSettle (bool busyNeighbours)
    {
        if (busyNeighbours)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // The times the calling thread has given up its core to wait (for a lock, a thread, the disk),
    // and the times the scheduler took the core from it.
    struct XPanelDeviceSwitches
    {
        static XPanelDeviceSwitches xnow()
        {
            rusage usage {};
            if (getrusage (RUSAGE_THREAD, &usage) != 0)
                return {};
            return { usage.ru_nvcsw, usage.ru_nivcsw };
        }
        long waits = 0, preemptions = 0;
    };

    struct XPanelDeviceQuietLog
    {
        XPanelDeviceQuietLog() : level (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = XLogLevelNone; }
        ~XPanelDeviceQuietLog()                                              { XLogger::C_CurrentLogLevel = level; }
        int level;
    };

    // A touch panel proxy whose commands are counted instead of sent; it keeps the panel image
    // of the last load.
    class XTakingTouchProxy : public XCabrelonTouchDeviceProxy
    {
    public:
        using XCabrelonTouchDeviceProxy::XCabrelonTouchDeviceProxy;

        bool XperformRemoteCommand (XProxyCommandType, const XProxyCommandArguments& arguments) override
        {
            if (arguments.XgetCount() > 0)
                if (auto* panel = dynamic_cast<XCabrelonPanelConfig*> (arguments[0].getObject()))
                {
                    const ScopedLock guard (panelLock);
                    lastPanel = panel;
                }
            return true;
        }

        // The panel image of the last load, taken away.
        XCabrelonPanelConfig::Ptr xtakePanel()
        {
            const ScopedLock guard (panelLock);
            auto taken = lastPanel;
            lastPanel = nullptr;
            return taken;
        }
        void XfinishProxyObjectForAsyncProcessing() override
        {
            XCabrelonTouchDeviceProxy::XfinishProxyObjectForAsyncProcessing();
            ++finished;
        }

        std::atomic<int> finished { 0 };

    private:
        CriticalSection panelLock;
        XCabrelonPanelConfig::Ptr lastPanel;
    };

    // One spinning thread on each core this process may run on (at most four), for as long as
    // it lives: work that waits for a thread of its own must then wait for a core as well.
    struct XPanelDeviceBusyNeighbours
    {
        XPanelDeviceBusyNeighbours()
        {
            cpu_set_t allowed;
            CPU_ZERO (&allowed);
            if (sched_getaffinity (0, sizeof (allowed), &allowed) != 0)
                return;

            for (int cpu = 0; cpu < CPU_SETSIZE && threads.size() < 4; ++cpu)
            {
                if (! CPU_ISSET (cpu, &allowed))
                    continue;
                threads.emplace_back ([this] { xspin(); });
                cpu_set_t one;
                CPU_ZERO (&one);
                CPU_SET (cpu, &one);
                pinned += pthread_setaffinity_np (threads.back().native_handle(), sizeof (one), &one) == 0 ? 1 : 0;
            }
        }

        ~XPanelDeviceBusyNeighbours()
        {
            stop = true;
            for (auto& thread : threads)
                thread.join();
        }

        void xspin()
        {
            uint64 sum = 0;
            while (! stop.load (std::memory_order_relaxed))
                for (int i = 0; i < 1000; ++i)
                    benchmark::DoNotOptimize (sum += (uint64) i * 2654435761u);
        }

        std::atomic<bool> stop { false };
        std::vector<std::thread> threads;
        int pinned = 0;
    };

    struct XPanelDeviceSetup
    {
        XPanelDeviceSetup()
        {
            XPanelDeviceQuietLog quiet;
            XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeController);
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("panel-device-benchmark", "");
            folder.createDirectory();
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();

            record.XsetDeviceID (C_panelDeviceUnitID);
            record.XsetDeviceName ("Benchmark Panel");
            proxy = std::make_unique<XTakingTouchProxy> (&record);
            unit = std::make_unique<XCabrelonTouchPhysicalDevice> (proxy.get());

            const KorvelObjectID controls[] = { 112000, 112003, 112006, 112005 };
            // One growing buffer: appending to a String copies the whole text each time.
            MemoryOutputStream text (1 << 21);
            text << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n  <KORVEL_HEADER XML_TYPE=\"3\" "
                    "XML_CONSOLE_APP=\"TaldorConsole\" XML_APP_VERSION=\"4.6.0\" XML_OEM_ID=\"0\"></KORVEL_HEADER>"
                 << "\n<OZKPANEL_TOUCH_DEVICE DEF_ID=\"700104\" COMP_ID=\"1\" NAME=\"Touch\">";
            for (int page = 0; page < C_panelDevicePages; ++page)
            {
                text << "\n<TOUCH_PANEL DEF_ID=\"130013\" COMP_ID=\"" << (page + 1) << "\" NAME=\"Page " << (page + 1)
                     << "\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"430\">";
                for (int control = 0; control < C_panelDeviceControlsPerPage; ++control)
                    text << "\n<COMPONENT DEF_ID=\"" << controls[control % 4] << "\" COMP_ID=\"" << (control + 1) << "\" DISPLAY_ORDER=\""
                         << control << "\" X=\"" << (control % 10) * 80 << "\" Y=\"" << (control / 10) * 43
                         << "\" WIDTH=\"70\" HEIGHT=\"40\" MAX=\"100\" MIN=\"0\" STEP=\"1\" BUTTON_ON_TEXT=\"On " << control << "\">"
                         << "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"3\" DEVICE_PHYSICAL_ID=\"" << (0x001C2B200000ll + page % 20)
                         << "\" MT=\"0\" C=\"" << control / 10 << "\" A=\"0\" P=\"" << (control % 10 + 1) << "\"></DSP_CONTROL></COMPONENT>";
                text << "\n</TOUCH_PANEL>";
            }
            text << "\n</OZKPANEL_TOUCH_DEVICE></KORVEL>";
            const File file = folder.getChildFile ("TouchPanel.xml");
            file.replaceWithData (text.getData(), text.getDataSize());

            // The pages are read into a device bound to the unit (a read of the whole file would
            // look the unit up in the registry, which this run has not).
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (700104, nullptr, unit.get()));
            device.reset (dynamic_cast<XCabrelonTouchDevice*> (made.get()));
            if (device == nullptr)
                return;
            made.release();

            String error;
            const auto root = XXMLReader::XparseFile (file, error);
            auto* element = root != nullptr ? root->getChildByName ("OZKPANEL_TOUCH_DEVICE") : nullptr;
            if (element == nullptr)
            {
                device.reset();
                return;
            }
            for (auto* pageElement : element->getChildWithTagNameIterator ("TOUCH_PANEL"))
            {
                auto* page = device->XcreateDefaultChild();
                if (page == nullptr || ! page->XloadXML (pageElement))
                {
                    device.reset();
                    return;
                }
            }
        }

        ~XPanelDeviceSetup()
        {
            device.reset();
            // The pool holds the proxy until each queued load has finished.
            for (int wait = 0; wait < 1000 && proxy->XgetPinCount() > 0; ++wait)
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            unit.reset();
            folder.deleteRecursively();
        }

        bool xcompile()
        {
            XDeviceIDMap ids, dspIDs;
            XDeviceGenericParameterMap generic;
            XDeviceDSPTypeMap types;
            bool mapped = false, online = false;
            String target, message;
            auto modified = KorvelDSPNetlistNotChecked;
            auto status = KorvelResultStatusOK;
            return device->XcompileDevice (ids, dspIDs, generic, types, mapped, target, online, modified, message, status) && mapped;
        }

        File folder;
        XCabrelonDeviceID record;
        std::unique_ptr<XTakingTouchProxy> proxy;
        std::unique_ptr<XCabrelonTouchPhysicalDevice> unit;
        std::unique_ptr<XCabrelonTouchDevice> device;
    };
}

// The touch push of 30 pages of 100 controls (goal: baseline_ratio at most 3, on free and on
// busy cores alike; argument 1: a busy neighbour on each core, counter "busy_neighbours").
// Counters: "bytes" (the push file), "pages", "baseline_ratio" (against the plain round trip
// without a sync), "synced_ratio" (against the same round trip with the framework's syncing
// flush), the three sides' mean milliseconds, the medians of the push and the plain round trip
// ("push_p50_ms", "plain_p50_ms", "baseline_p50_ratio"), the push's waits for a lock or a thread
// ("push_waits", voluntary context switches per push) and its preemptions ("push_preemptions"),
// and the owed MD5 of the panel: "panel_md5_ms" and "push_with_md5_ratio" (the push and its hash
// against the plain round trip).
static void BM_CabrelonTouchDevicePush (benchmark::State& state)
{
    XPanelDeviceQuietLog quiet;
    XPanelDeviceSetup setup;
    if (setup.device == nullptr || ! setup.xcompile())
    {
        state.SkipWithError ("the touch panel device was not read or compiled");
        return;
    }

    const File sample = setup.folder.getChildFile ("sample.xml");
    setup.device->XsaveTouchDeviceXML (sample);
    MemoryBlock bytes;
    sample.loadFileAsData (bytes);
    const File plain = setup.folder.getChildFile ("plain.xml");

    const String expectedHash = XUtility::XgenerateArrayHashCode (bytes.getData(), (int) bytes.getSize());
    std::unique_ptr<XPanelDeviceBusyNeighbours> neighbours;
    if (state.range (0) != 0)
    {
        neighbours = std::make_unique<XPanelDeviceBusyNeighbours>();
        if (neighbours->pinned == 0)
        {
            state.SkipWithError ("no busy neighbour could be pinned");
            return;
        }
    }
    state.SetLabel (neighbours == nullptr ? "free cores" : "busy cores");
    double measuredSeconds = 0, baselineSeconds = 0, syncedSeconds = 0, hashSeconds = 0;
    std::vector<double> pushTimes, plainTimes;
    long pushWaits = 0, pushPreemptions = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (! setup.xcompile())
        {
            state.SkipWithError ("the compile failed");
            break;
        }
        xpanelDeviceSettle (neighbours != nullptr);
        state.ResumeTiming();

        bool pushed = false;
        const auto switchesBefore = XPanelDeviceSwitches::xnow();
        pushTimes.push_back (xpanelDeviceSecondsOf ([&]
        {
            Array<XPhysicalDevice*> units;
            String message;
            pushed = setup.device->XpushProjectToPhysicalDevice (units, false, true, message);
        }));
        measuredSeconds += pushTimes.back();
        const auto switchesAfter = XPanelDeviceSwitches::xnow();
        pushWaits += switchesAfter.waits - switchesBefore.waits;
        pushPreemptions += switchesAfter.preemptions - switchesBefore.preemptions;

        state.PauseTiming();
        if (! pushed)
        {
            state.SkipWithError ("the push failed");
            break;
        }

        // The hash the push owes: made when the unit's load first asks for it, outside the push.
        XCabrelonPanelConfig::Ptr panel;
        for (int wait = 0; wait < 2000 && panel == nullptr; ++wait)
            if ((panel = setup.proxy->xtakePanel()) == nullptr)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        if (panel == nullptr)
        {
            state.SkipWithError ("the unit's load never got the panel");
            break;
        }
        String hash;
        hashSeconds += xpanelDeviceSecondsOf ([&] { hash = panel->XgetHash(); });
        if (hash != expectedHash)
        {
            state.SkipWithError ("the owed hash is not the panel file's");
            break;
        }
        xpanelDeviceSettle (neighbours != nullptr);
        plainTimes.push_back (xpanelDeviceSecondsOf ([&]
        {
            {
                // Closing the stream writes its buffer out, without a sync.
                FileOutputStream stream (plain, XXMLUtility::C_writeBufferSize);
                stream.write (bytes.getData(), bytes.getSize());
            }
            MemoryBlock back;
            plain.loadFileAsData (back);
            benchmark::DoNotOptimize (back.getData());
            plain.deleteFile();
        }));
        baselineSeconds += plainTimes.back();
        syncedSeconds += xpanelDeviceSecondsOf ([&]
        {
            {
                FileOutputStream stream (plain, XXMLUtility::C_writeBufferSize);
                stream.write (bytes.getData(), bytes.getSize());
                stream.flush();
            }
            MemoryBlock back;
            plain.loadFileAsData (back);
            benchmark::DoNotOptimize (back.getData());
            plain.deleteFile();
        });
        state.ResumeTiming();
    }

    state.counters["busy_neighbours"] = neighbours == nullptr ? 0 : neighbours->pinned;
    state.counters["bytes"] = (double) bytes.getSize();
    state.counters["pages"] = setup.device->XgetNumberOfChild();
    state.counters["baseline_ratio"] = baselineSeconds > 0 ? measuredSeconds / baselineSeconds : 0;
    state.counters["synced_ratio"] = syncedSeconds > 0 ? measuredSeconds / syncedSeconds : 0;
    // The sides' means, so that a change of a ratio shows which side moved.
    const double iterations = jmax ((double) state.iterations(), 1.0);
    state.counters["push_ms"] = 1000 * measuredSeconds / iterations;
    // The medians of the push and the plain round trip, which a preempted iteration on a shared
    // machine moves less than the means.
    const auto median = [] (std::vector<double> times)
    {
        if (times.empty())
            return 0.0;
        std::nth_element (times.begin(), times.begin() + (long) (times.size() / 2), times.end());
        return times[times.size() / 2];
    };
    const double pushMedian = median (pushTimes), plainMedian = median (plainTimes);
    state.counters["push_p50_ms"] = 1000 * pushMedian;
    state.counters["plain_p50_ms"] = 1000 * plainMedian;
    state.counters["baseline_p50_ratio"] = plainMedian > 0 ? pushMedian / plainMedian : 0;
    // How often a push gave up its core to wait, on average (for the write-behind thread, a lock).
    state.counters["push_waits"] = (double) pushWaits / iterations;
    // How often the scheduler took the core from a push, on average (a busy neighbour's turn).
    state.counters["push_preemptions"] = (double) pushPreemptions / iterations;
    state.counters["plain_ms"] = 1000 * baselineSeconds / iterations;
    state.counters["plain_synced_ms"] = 1000 * syncedSeconds / iterations;
    // The MD5 of the panel that the push owes and the unit's load makes, and the push's whole
    // cost with it against the same baseline.
    state.counters["panel_md5_ms"] = 1000 * hashSeconds / iterations;
    state.counters["push_with_md5_ratio"] = baselineSeconds > 0 ? (measuredSeconds + hashSeconds) / baselineSeconds : 0;
}
BENCHMARK (BM_CabrelonTouchDevicePush)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
