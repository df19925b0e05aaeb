#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectSiteMasterContainers.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonSMDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "support/FakeProjectContainer.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

/*  The compile of a site master of 20 web pages of 100 controls each (dials, meters, LEDs,
    buttons, preset buttons and text boxes bound to parameters of ten processors, with labels
    and rectangles between them; every fourth page has a password), mapped to its unit: the
    image list, each page's compile and its page file and object list, webserver.conf with one
    line per bound parameter, index.html, password.conf, the project file, and the scheduler
    and translator files of empty lists, all into the unit's folder. Beside it, measured
    alternately in the same run: the page writer alone on the same 20 pages, in the same order,
    into a folder of its own (goal: the compile within 1.5 times). */
namespace
{
    constexpr int C_smBenchPages = 20;
    constexpr int C_smBenchControlsPerPage = 100;
    constexpr int C_smBenchProcessors = 10;
    constexpr int64 C_smBenchUnitID = 512;
    constexpr KorvelObjectID C_smBenchModelID = 700070;
    constexpr KorvelObjectID C_smBenchWebPageID = 130015;

    double xsmBenchSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    struct XSMBenchQuietLog
    {
        XSMBenchQuietLog() : level (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = XLogLevelNone; }
        ~XSMBenchQuietLog()                                              { XLogger::C_CurrentLogLevel = level; }
        int level;
    };

    // The site master's three containers, as the project's subsystem makes them.
    struct XSMBenchWebServer : public XProjectWebServerContainer                  {};
    struct XSMBenchScheduleList : public XProjectScheduleContainer                {};
    struct XSMBenchThirdPartyTable : public XProjectThirdPartyControlContainer    {};

    // The page element of one web page: controls bound to parameters of the ten processors
    // (a parameter appears on several pages, so webserver.conf joins page indexes), drawing
    // elements between them.
    String xsmBenchPageElement (int page)
    {
        const KorvelObjectID kinds[] = { 112000, 112003, 112006, 112005, 112100, 112012, 116004, 112102 };
        String text;
        text << "<WEB_PANEL DEF_ID=\"130015\" COMP_ID=\"" << (page + 1) << "\" NAME=\"Room " << (page + 1)
             << (page % 5 == 2 ? " &amp; Bar" : "") << "\" CONTAINER_WIDTH=\"1024\" CONTAINER_HEIGHT=\"768\""
             << (page % 4 == 0 ? " PASSWORD=\"pw" + String (page) + "\"" : String()) << ">";
        for (int control = 0; control < C_smBenchControlsPerPage; ++control)
        {
            const KorvelObjectID kind = kinds[control % 8];
            const bool drawing = kind == 112100 || kind == 112102;
            text << "\n<COMPONENT DEF_ID=\"" << kind << "\" COMP_ID=\"" << (control + 1) << "\" DISPLAY_ORDER=\"" << control
                 << "\" X=\"" << (control % 10) * 100 << "\" Y=\"" << (control / 10) * 75
                 << "\" WIDTH=\"90\" HEIGHT=\"60\" LABEL_TEXT=\"Zone " << control << "\"";
            if (! drawing)
                text << " MAX=\"100\" MIN=\"0\" STEP=\"1\" BUTTON_ON_TEXT=\"On " << control << "\" CTRL_DESC=\"Gain " << control << "\">"
                     << "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"3\" DEVICE_PERM_ID=\"" << ((page + control) % C_smBenchProcessors + 1)
                     << "\" MT=\"0\" C=\"" << control / 10 << "\" A=\"0\" P=\"" << (control % 10 + 1) << "\"/>";
            else
                text << ">";
            text << "</COMPONENT>";
        }
        text << "\n</WEB_PANEL>";
        return text;
    }

    // A site master of a project with the 20 pages, mapped to its unit.
    struct XSMBenchRig
    {
        XSMBenchRig()
        {
            XSMBenchQuietLog quiet;
            XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeController);

            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("sm-compile-benchmark", "");
            folder.createDirectory();
            savedDataFolder = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
            aloneFolder = folder.getChildFile ("alone").getChildFile ("web");

            record.XsetDeviceID ((uint64) C_smBenchUnitID);
            record.XsetDeviceName ("Site Unit");
            proxy = std::make_unique<XCabrelonSMDeviceProxy> (&record);
            unit = std::make_unique<XCabrelonSMPhysicalDevice> (proxy.get());

            for (short processor = 1; processor <= C_smBenchProcessors; ++processor)
                deviceIDs.set (processor, 0x001C2B200000LL + processor);

            project.XinitContainerChecker (true, true);
            project.XsetName ("Benchmark Venue");
            device = dynamic_cast<XCabrelonSMDevice*> (XBaseObject::XcreateObject (C_smBenchModelID, &project, unit.get()));
            if (device == nullptr)
                return;
            project.XaddChild (device);
            device->XsetName ("Site Master");
            web = new XSMBenchWebServer();
            device->XaddChild (web);
            device->XaddChild (new XSMBenchThirdPartyTable());
            device->XaddChild (new XSMBenchScheduleList());

            for (int page = 0; page < C_smBenchPages; ++page)
            {
                String error;
                const auto element = XXMLReader::XparseText (xsmBenchPageElement (page), error);
                auto* made = XBaseObject::XcreateObject (C_smBenchWebPageID, nullptr, nullptr);
                auto* webPage = dynamic_cast<XControlPanelWebContainer*> (made);
                if (element == nullptr || webPage == nullptr || ! webPage->XloadXML (element.get())
                    || webPage->XgetNumberOfChild() != C_smBenchControlsPerPage)
                {
                    delete made;
                    return;
                }
                web->XaddChild (webPage);
                pages.add (webPage);
            }

            ready = compile() && alone() && xsameFiles();
        }

        // The project (with the site master) goes before the unit it maps to, by the members' order.
        ~XSMBenchRig()
        {
            XSystemSetting::XgetInstance()->systemDataFolder = savedDataFolder;
            folder.deleteRecursively();
        }

        // The site master's compile, as the console runs it.
        bool compile()
        {
            XDeviceIDMap dspIDs;
            XDeviceGenericParameterMap generic;
            XDeviceDSPTypeMap types;
            bool mapped = false, online = false;
            String name, message;
            auto modified = KorvelDSPNetlistNotChecked;
            auto status = KorvelResultStatusOK;
            // The buttons carry no pictures: the first compile names their empty images, and
            // every later one reports them as empty (a warning, the compile goes on).
            return device->XcompileDevice (deviceIDs, dspIDs, generic, types, mapped, name, online, modified, message, status)
                && mapped && status != KorvelResultStatusError && device->XgetImageList() != nullptr;
        }

        // The page writer alone on the same pages, in one run of its own.
        bool alone()
        {
            XSizableComponent::XWebControlMap controlMap;
            StringArray written;
            int pageIndex = 0;
            KorvelResultStatus status = KorvelResultStatusOK;
            String message;
            bool all = true;
            for (auto* page : pages)
                if (! page->XgenerateContainerWebFiles (aloneFolder, controlMap, pageIndex, written, status, message))
                    all = false;
            XCabrelonSMDevice::xcleanupControlHash (controlMap);
            return all;
        }

        // The compile wrote the very pages and object lists the writer alone wrote, and a
        // configuration line for every bound parameter.
        bool xsameFiles() const
        {
            const File compiled = XCabrelonSMDevice::XgetDeviceFolder (C_smBenchUnitID).getChildFile ("web");
            for (int index = 0; index < pages.size(); ++index)
            {
                const String pageFile = XUtility::XconvertStringToWebString (pages[index]->XgetComponentName()) + ".html";
                const String scriptFile = "javascript/XObjectList_" + String (index) + ".js";
                for (const auto& name : { pageFile, scriptFile })
                {
                    const File a = compiled.getChildFile (name), b = aloneFolder.getChildFile (name);
                    if (! a.existsAsFile() || a.getSize() < 1000 || ! a.hasIdenticalContentTo (b))
                        return false;
                }
            }
            const String config = compiled.getChildFile ("webserver.conf").loadFileAsString();
            return config.contains ("PAGE=\"") && compiled.getChildFile ("password.conf").existsAsFile()
                && compiled.getChildFile ("index.html").loadFileAsString().contains ("Room 20");
        }

        int64 compiledBytes() const
        {
            int64 total = 0;
            for (const auto& entry : RangedDirectoryIterator (XCabrelonSMDevice::XgetDeviceFolder (C_smBenchUnitID), true, "*",
                                                              File::findFiles))
                total += entry.getFileSize();
            return total;
        }

        File folder, aloneFolder;
        String savedDataFolder;
        XCabrelonDeviceID record;
        std::unique_ptr<XCabrelonSMDeviceProxy> proxy;
        std::unique_ptr<XCabrelonSMPhysicalDevice> unit;
        korveltest::FakeProjectContainer project;
        XDeviceIDMap deviceIDs;
        XCabrelonSMDevice* device = nullptr;   // held by the project while it lives
        XSMBenchWebServer* web = nullptr;
        Array<XControlPanelWebContainer*> pages;
        bool ready = false;
    };
}

// The page writer alone on the 20 pages.
static void BM_CabrelonSMWebPagesAlone (benchmark::State& state)
{
    XSMBenchQuietLog quiet;
    XSMBenchRig rig;
    if (! rig.ready)
        return state.SkipWithError ("the site master was not set up");
    for (auto _ : state)
        if (! rig.alone())
            return state.SkipWithError ("the page writer failed");
}
BENCHMARK (BM_CabrelonSMWebPagesAlone)->Unit (benchmark::kMillisecond);

// The site master's compile of the 20 pages (goal: baseline_ratio at most 1.5). Counters:
// "bytes" the compile leaves in the unit's folder, "pages", and "baseline_ratio", the compile's
// time over the page writer's alone, measured alternately in the same run (each going first
// every other time).
static void BM_CabrelonSMCompile (benchmark::State& state)
{
    XSMBenchQuietLog quiet;
    XSMBenchRig rig;
    if (! rig.ready)
        return state.SkipWithError ("the site master was not set up");

    double compileSeconds = 0, aloneSeconds = 0;
    bool compileFirst = true;
    for (auto _ : state)
    {
        bool compiled = false, written = false;
        const auto runCompile = [&] { compileSeconds += xsmBenchSecondsOf ([&] { compiled = rig.compile(); }); };
        const auto runAlone = [&]
        {
            state.PauseTiming();
            aloneSeconds += xsmBenchSecondsOf ([&] { written = rig.alone(); });
            state.ResumeTiming();
        };

        if (compileFirst)
        {
            runCompile();
            runAlone();
        }
        else
        {
            runAlone();
            runCompile();
        }
        compileFirst = ! compileFirst;

        if (! compiled || ! written)
            return state.SkipWithError ("the compile or the page writer failed");
    }

    state.counters["bytes"] = (double) rig.compiledBytes();
    state.counters["pages"] = (double) rig.pages.size();
    state.counters["baseline_ratio"] = aloneSeconds > 0 ? compileSeconds / aloneSeconds : 0;
}
BENCHMARK (BM_CabrelonSMCompile)->Unit (benchmark::kMillisecond);
