#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "BinaryData.h"
#include <benchmark/benchmark.h>
#include <chrono>

namespace
{
    // The ten embedded tables that the controller's start-up loads.
    const char* const C_controllerTables[] = {
        "KorvelDeviceModelComponentConf_xml", "KorvelControlComponentConf_xml", "KorvelContainerConf_xml",
        "KorvelDSPComponentConf_xml", "KorvelCTLComponentConf_xml", "KorvelSystemComponentConf_xml",
        "KorvelTaldorDeviceComponentConf_xml", "Korvel3rdPartyDeviceConf_xml", "Korvel3rdPartyControlComponentConf_xml",
        "KorvelGenericControlComponentConf_xml"
    };

    bool xtablesAreEmbedded()
    {
        for (const char* name : C_controllerTables)
        {
            int size = 0;
            if (BinaryData::getNamedResource (name, size) == nullptr)
                return false;
        }
        return true;
    }

    // What the libraries do with each table before they read it: its text, parsed whole, by
    // JUCE's XmlDocument (the baseline) or by the system's reader.
    int xparseTables()
    {
        int elements = 0;
        for (const char* name : C_controllerTables)
        {
            int size = 0;
            const char* data = BinaryData::getNamedResource (name, size);
            XmlDocument document (String::fromUTF8 (data, size));
            if (auto root = document.getDocumentElement())
                elements += root->getNumChildElements();
        }
        return elements;
    }

    int xreadTables()
    {
        int elements = 0;
        for (const char* name : C_controllerTables)
        {
            int size = 0;
            const char* data = BinaryData::getNamedResource (name, size);
            String error;
            if (auto root = XXMLReader::XparseText (String::fromUTF8 (data, size), error))
                elements += root->getNumChildElements();
        }
        return elements;
    }

    double xsecondsOf (const std::function<void()>& work, int runs)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i)
            work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() / runs;
    }

    // An empty data folder, so that no custom protocol file of the machine is read.
    struct XEmptyDataFolder
    {
        XEmptyDataFolder()     { folder.createDirectory(); previous = XSystemSetting::XgetInstance()->systemDataFolder;
                                 XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName(); }
        ~XEmptyDataFolder()    { XSystemSetting::XgetInstance()->systemDataFolder = previous; folder.deleteRecursively(); }

        File folder { File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-definition-bench", "") };
        String previous;
    };
}

// JUCE's XmlDocument parsing the ten tables: the floor under any loader that parses them.
static void BM_ParseControllerTablesWithXmlDocument (benchmark::State& state)
{
    if (! xtablesAreEmbedded())
    {
        state.SkipWithError ("the definition tables are not embedded");
        return;
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (xparseTables());
}
BENCHMARK (BM_ParseControllerTablesWithXmlDocument)->Unit (benchmark::kMillisecond);

// The system's expat reader on the same tables.
static void BM_ParseControllerTablesWithReader (benchmark::State& state)
{
    if (! xtablesAreEmbedded())
    {
        state.SkipWithError ("the definition tables are not embedded");
        return;
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (xreadTables());
}
BENCHMARK (BM_ParseControllerTablesWithReader)->Unit (benchmark::kMillisecond);

// Both parsers measured alternately in the same run; the counter "reader_to_xmldocument" is the
// reader's time over XmlDocument's (about 1.15 is the aim) and "same_elements" checks that both
// built as many elements.
static void BM_ReaderToXmlDocumentRatio (benchmark::State& state)
{
    if (! xtablesAreEmbedded())
    {
        state.SkipWithError ("the definition tables are not embedded");
        return;
    }

    double reader = 0, document = 0;
    for (auto _ : state)
    {
        document += xsecondsOf ([] { benchmark::DoNotOptimize (xparseTables()); }, 1);
        reader += xsecondsOf ([] { benchmark::DoNotOptimize (xreadTables()); }, 1);
    }
    state.counters["reader_to_xmldocument"] = reader / document;
    state.counters["same_elements"] = xreadTables() == xparseTables() ? 1 : 0;
}
BENCHMARK (BM_ReaderToXmlDocumentRatio)->Unit (benchmark::kMillisecond);

// The controller's start-up load: XinitLibraries (1) from empty libraries. The counter
// "xmldocument_ratio" is its time over the time of the parse alone (target: at most 3).
static void BM_InitLibrariesControllerMode (benchmark::State& state)
{
    if (! xtablesAreEmbedded())
    {
        state.SkipWithError ("the definition tables are not embedded");
        return;
    }

    XEmptyDataFolder folder;
    auto* manager = XDefinitionLibraryManager::XgetInstance();
    manager->XcleanupLibraries();

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (manager->XinitLibraries (KorvelLibraryModeController));
        state.PauseTiming();
        manager->XcleanupLibraries();
        state.ResumeTiming();
    }

    constexpr int runs = 5;
    double load = 0;
    for (int i = 0; i < runs; ++i)
    {
        load += xsecondsOf ([manager] { manager->XinitLibraries (KorvelLibraryModeController); }, 1) / runs;
        manager->XcleanupLibraries();
    }
    const double parse = xsecondsOf ([] { xparseTables(); }, runs);
    state.counters["xmldocument_ratio"] = load / parse;
}
BENCHMARK (BM_InitLibrariesControllerMode)->Unit (benchmark::kMillisecond);

// A network thread's look-up of a device model by the name a device reports.
static void BM_LookUpDeviceByName (benchmark::State& state)
{
    if (! xtablesAreEmbedded())
    {
        state.SkipWithError ("the definition tables are not embedded");
        return;
    }

    XEmptyDataFolder folder;
    auto* manager = XDefinitionLibraryManager::XgetInstance();
    manager->XcleanupLibraries();
    manager->XinitLibraries (KorvelLibraryModeController);
    const String name ("PALVET");

    for (auto _ : state)
        benchmark::DoNotOptimize (manager->XgetDefinition (name));

    manager->XcleanupLibraries();
}
BENCHMARK (BM_LookUpDeviceByName);

