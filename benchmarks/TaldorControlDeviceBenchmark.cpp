/*
 * Generates one large panel file in a temporary folder, then times how a controller device reads
 * it and how it writes it back. Both benchmarks share that file and its folder through a static
 * object made at first use and removed at program exit. Each pass of a loop measures the device
 * work and then, with the library's timer paused, a plain baseline on the same data. The two times
 * are summed separately with a steady clock, and their quotient is reported as a counter.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

/*  The controller's panel file as the controller reads it at start: 30 pages, each of 100
    controls (dials, meters, LEDs and buttons in turn) and 20 drawing elements, the controls bound
    to 1,000 parameters of 20 processors that are not online. A Palvet controller device made by
    the factory, its automatic mapping off, reads the file with its pages and controls; beside it,
    in the same run and measured alternately, the bare parse of the same file with the system's
    XML reader (goal: within 5 times). The save of the device that was read, beside writing as
    many bytes to a file stream. */
namespace
{
    constexpr int C_controlDevicePages = 30;
    constexpr int C_controlDeviceControlsPerPage = 100;
    constexpr int C_controlDeviceElementsPerPage = 20;
    constexpr int C_controlDeviceProcessors = 20;
    constexpr int C_controlDeviceParameters = 1000;
    // 1000 / 20 gives 50. The division must come out even: with 30 processors it would give 33,
    // and parameter 999 would land on processor 30, one past the last index.
    constexpr int C_controlDeviceParametersPerProcessor = C_controlDeviceParameters / C_controlDeviceProcessors;

    // The work returns nothing, so callers pass results out through captured references. The
    // steady clock is not moved by changes to the system time, so the difference cannot be
    // negative.
    double xcontrolDeviceSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    // The log level is shared by the whole process, so it is saved here and put back when the
    // scope ends, also on an early return. Nesting works: an inner object saves the silent level
    // and restores it, and the outer one brings back the original.
    struct XControlDeviceQuietLog
    {
        XControlDeviceQuietLog() : level (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = XLogLevelNone; }
        ~XControlDeviceQuietLog()                                                { XLogger::C_CurrentLogLevel = level; }
        int level;
    };

    // The controller's definitions, a data folder of the run's own and the panel file, made once.
    struct XControlDevicePanelFile
    {
        XControlDevicePanelFile()
        {
            XControlDeviceQuietLog quiet;
            XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeController);

            // A name not yet in use gives each run its own folder, so the recursive delete at the
            // end does not touch files that were there before.
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("controller-benchmark", "");
            folder.createDirectory();
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();

            const KorvelObjectID controls[] = { 112000, 112003, 112006, 112005 };
            const KorvelObjectID elements[] = { 112100, 112102, 112103, 112104 };

            String text;
            text << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n  <KORVEL_HEADER XML_TYPE=\"3\" "
                    "XML_CONSOLE_APP=\"TaldorConsole\" XML_APP_VERSION=\"4.6.0\" XML_OEM_ID=\"0\"></KORVEL_HEADER>"
                 << "\n<TALDOR_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"1\" NAME=\"Controller\" ACCESS_TIMEOUT=\"600000\""
                    " SCREEN_MENU=\"TRUE\" DSP_DEVICES=\"";
            // The ids are written in decimal, separated by spaces. The controls below use the same
            // base plus index, so each DEVICE_PHYSICAL_ID appears in this list.
            for (int processor = 0; processor < C_controlDeviceProcessors; ++processor)
                text << (processor > 0 ? " " : "") << (0x001C2B200000ll + processor);
            text << "\">";

            for (int page = 0; page < C_controlDevicePages; ++page)
            {
                text << "\n<TALDOR_PANEL DEF_ID=\"130020\" COMP_ID=\"" << (page + 1) << "\" NAME=\"Page " << (page + 1)
                     << "\" CONTAINER_WIDTH=\"1024\" CONTAINER_HEIGHT=\"768\">";

                for (int control = 0; control < C_controlDeviceControlsPerPage; ++control)
                {
                    // The modulo wraps 3,000 controls onto 1,000 parameters, so each one is bound
                    // three times. Page 12, control 34 gives 1234 % 1000 = 234: processor 234 / 50
                    // = 4, then C = 34 / 10 = 3 and P = 4 + 1 = 5. Within a processor, C runs from
                    // 0 to 4 and P from 1 to 10, which makes 50 distinct pairs.
                    const int parameter = (page * C_controlDeviceControlsPerPage + control) % C_controlDeviceParameters;
                    const int processor = parameter / C_controlDeviceParametersPerProcessor;
                    // Ten controls to a row: control 34 sits at X 400, Y 210. The last row ends at
                    // 630 + 60 = 690, above the drawing elements at Y 700.
                    text << "\n<COMPONENT DEF_ID=\"" << controls[control % 4] << "\" COMP_ID=\"" << (control + 1) << "\" DISPLAY_ORDER=\""
                         << control << "\" X=\"" << (control % 10) * 100 << "\" Y=\"" << (control / 10) * 70
                         << "\" WIDTH=\"90\" HEIGHT=\"60\" MAX=\"100\" MIN=\"0\" STEP=\"1\">"
                         << "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"3\" DEVICE_PHYSICAL_ID=\""
                         << (0x001C2B200000ll + processor) << "\" MT=\"0\" C=\"" << (parameter % C_controlDeviceParametersPerProcessor) / 10
                         << "\" A=\"0\" P=\"" << (parameter % 10 + 1) << "\"></DSP_CONTROL></COMPONENT>";
                }

                // COMP_ID goes on from the controls, 101 to 120, so it stays unique within the
                // page.
                for (int element = 0; element < C_controlDeviceElementsPerPage; ++element)
                    text << "\n<COMPONENT DEF_ID=\"" << elements[element % 4] << "\" COMP_ID=\"" << (C_controlDeviceControlsPerPage + element + 1)
                         << "\" X=\"" << element * 40 << "\" Y=\"700\" WIDTH=\"38\" HEIGHT=\"30\" COMP_COLOR=\"steelblue\""
                            " BORDER_COLOR=\"white\" TEXT_COLOR=\"black\" F_SIZE=\"14\"></COMPONENT>";

                text << "\n</TALDOR_PANEL>";
            }

            text << "\n</TALDOR_CONTROL_DEVICE></KORVEL>";
            file = folder.getChildFile ("ControlPanelConfig.xml");
            // The two false flags write UTF-8 without a byte order mark, matching the encoding
            // declared in the XML header.
            file.replaceWithText (text, false, false, "\n");
        }

        // Also removes the two files that the save benchmark writes into this folder.
        ~XControlDevicePanelFile()    { folder.deleteRecursively(); }

        File folder, file;
    };

    const XControlDevicePanelFile& xcontrolDevicePanel()
    {
        static const XControlDevicePanelFile panel;
        return panel;
    }

    // Gives null if the factory's object is not of the expected type or the load fails, so callers
    // must test the result.
    std::unique_ptr<XTaldorControlDevice> xreadControlDevice()
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XTaldorControlDevice::C_defaultObjectID, nullptr, nullptr));
        std::unique_ptr<XTaldorControlDevice> device (dynamic_cast<XTaldorControlDevice*> (made.release()));
        if (device == nullptr)
            return {};
        // Set before the load, so it already applies while the controls are being read.
        device->XsetAutoMapToPhysicalDevice (false);
        if (! device->XloadTaldorControlDeviceXML (xcontrolDevicePanel().file))
            return {};
        return device;
    }

    // Looks one level below the pages and skips children that are not containers: 30 pages of 100
    // + 20 give 3,600.
    int xcountControlDeviceChildren (XTaldorControlDevice& device)
    {
        int count = 0;
        for (auto* page : device.XgetAllChildrenArray())
            if (auto* container = dynamic_cast<XBaseContainer*> (page))
                count += container->XgetNumberOfChild();
        return count;
    }

    std::unique_ptr<XmlElement> xparseControlDevicePanel()
    {
        String error;
        return XXMLReader::XparseFile (xcontrolDevicePanel().file, error);
    }
}

// The panel file read into the controller device (goal: baseline_ratio at most 5). Counters:
// "pages" (30) and "children" (3,600: controls and drawing elements) of the device read.
static void BM_TaldorControlDeviceRead (benchmark::State& state)
{
    XControlDeviceQuietLog quiet;
    // Makes the file before the loop; otherwise the first timed read would include generating it.
    xcontrolDevicePanel();
    double measuredSeconds = 0, baselineSeconds = 0;
    int pages = 0, children = 0;

    for (auto _ : state)
    {
        std::unique_ptr<XTaldorControlDevice> device;
        measuredSeconds += xcontrolDeviceSecondsOf ([&] { device = xreadControlDevice(); });

        // The pause keeps the checks, the counting and the baseline out of the time the library
        // reports. The two sums use their own clock and are not affected by it.
        state.PauseTiming();
        if (device == nullptr)
        {
            state.SkipWithError ("the panel file was not read");
            break;
        }
        pages = device->XgetNumberOfChild();
        children = xcountControlDeviceChildren (*device);
        // The device is destroyed outside its measured time, whereas the parsed tree below is
        // freed inside the baseline's.
        device.reset();
        baselineSeconds += xcontrolDeviceSecondsOf ([] { benchmark::DoNotOptimize (xparseControlDevicePanel()); });
        state.ResumeTiming();
    }

    state.counters["pages"] = pages;
    state.counters["children"] = children;
    // Stays 0 if the loop ended before a baseline was taken. Sums of 40 ms and 10 ms give 4.
    state.counters["baseline_ratio"] = baselineSeconds > 0 ? measuredSeconds / baselineSeconds : 0;
}
BENCHMARK (BM_TaldorControlDeviceRead)->Unit (benchmark::kMillisecond);

// The device that was read saved as a panel file, beside writing as many bytes to a file stream
// (counter "baseline_ratio"); "bytes": the size of the saved file.
static void BM_TaldorControlDeviceSave (benchmark::State& state)
{
    XControlDeviceQuietLog quiet;
    const auto device = xreadControlDevice();
    if (device == nullptr)
    {
        state.SkipWithError ("the panel file was not read");
        return;
    }

    const File saved = xcontrolDevicePanel().folder.getChildFile ("saved.xml");
    const File plain = xcontrolDevicePanel().folder.getChildFile ("plain.xml");
    // This untimed save supplies the bytes that the baseline writes in each pass.
    device->XsaveTaldorControlDeviceXML (saved);
    // Held in memory, so the baseline does not include reading the file.
    const MemoryBlock bytes = [&] { MemoryBlock block; saved.loadFileAsData (block); return block; }();

    double measuredSeconds = 0, baselineSeconds = 0;
    for (auto _ : state)
    {
        bool written = false;
        measuredSeconds += xcontrolDeviceSecondsOf ([&] { written = device->XsaveTaldorControlDeviceXML (saved); });

        state.PauseTiming();
        if (! written)
        {
            state.SkipWithError ("the panel file was not saved");
            break;
        }
        baselineSeconds += xcontrolDeviceSecondsOf ([&]
        {
            // A FileOutputStream on an existing file appends, so without the delete the file would
            // grow with each pass.
            plain.deleteFile();
            FileOutputStream stream (plain, XXMLUtility::C_writeBufferSize);
            stream.write (bytes.getData(), bytes.getSize());
            // The flush and the closing of the stream at the end of the lambda both count towards
            // the baseline.
            stream.flush();
        });
        state.ResumeTiming();
    }

    state.counters["bytes"] = (double) bytes.getSize();
    state.counters["baseline_ratio"] = baselineSeconds > 0 ? measuredSeconds / baselineSeconds : 0;
}
BENCHMARK (BM_TaldorControlDeviceSave)->Unit (benchmark::kMillisecond);
