#include "KorvelJuceHeader.h"
#include "../tests/KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

/*  The compile of a Cabrelon DSP processor mapped to an online unit whose schematic writes a
    design file of 2 MB: the four images made, the 70 preset slots filled from the project's
    preset list, the design written through the schematic's own file writer (header, body in
    module-sized pieces, footer, through "temp_" and a move) to the temporary schematic file,
    read back whole into the schematic image and hashed, then compared with the hashes the unit
    reports (netlist, schematic, each of the 70 presets: all equal, so every comparison runs).
    Baseline: the same bytes, in the same pieces, written with a plain file stream, read back
    whole with a plain file stream and hashed (MD5), measured alternately in the same run.
    Goal: the compile within 1.5 times the baseline. */
namespace
{
    using namespace XTaldorDSPDeviceTest;

    constexpr KorvelObjectID C_cabBenchModelID = 700000;
    constexpr uint64 C_cabBenchUnitID = 512;
    constexpr int C_cabBenchDesignBytes = 2 * 1024 * 1024;
    constexpr int C_cabBenchPresetSlots = 70;

    double xcabBenchSecondsOf (const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    struct XCabBenchQuietLog
    {
        XCabBenchQuietLog() : level (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = XLogLevelNone; }
        ~XCabBenchQuietLog()                                                { XLogger::C_CurrentLogLevel = level; }
        int level;
    };

    // The body of the design: a schematic element of module elements, each with its presets,
    // about 600 bytes apiece, up to 2 MB with the file's header and footer.
    std::vector<String> xcabBenchDesignPieces()
    {
        std::vector<String> pieces;
        pieces.push_back ("<SCHEMATIC DEF_ID=\"130005\" DSP_TYPE=\"0\" SAMPLING_RATE=\"0\" NAME=\"Benchmark\">\n");
        int total = (int) pieces.back().getNumBytesAsUTF8() + 200;   // the header and footer around it
        for (int module = 0; total < C_cabBenchDesignBytes - 32; ++module)
        {
            String piece;
            piece << "<COMPONENT DEF_ID=\"" << (module % 90 + 1) << "\" COMP_ID=\"" << module << "\" NAME=\"Mixer " << module
                  << "\" X=\"" << (module % 40) * 120 << "\" Y=\"" << (module / 40) * 90 << "\" CORE=\"" << (module % 2) << "\">\n";
            for (int preset = 0; preset < 4; ++preset)
                piece << "  <PRESET ID=\"" << preset << "\" TYPE=\"2\" CH=\"" << (module + preset) % 8 << "\" VALUE=\""
                      << String (-0.5 * (module % 97) - preset, 2) << "\" MUTE=\"" << ((module + preset) % 3 == 0 ? "1" : "0")
                      << "\" AUX=\"" << preset * 3 << "\" ID2=\"" << String::toHexString (module * 7919 + preset) << "\"/>\n";
            piece << "</COMPONENT>\n";
            const int room = C_cabBenchDesignBytes - 32 - total;
            if (piece.getNumBytesAsUTF8() > (size_t) room)
                piece = String::repeatedString ("\n", jmax (0, room));
            total += (int) piece.getNumBytesAsUTF8();
            pieces.push_back (piece);
        }
        pieces.push_back ("</SCHEMATIC>\n");
        return pieces;
    }

    // A schematic whose design is the pieces above, written through the schematic's own file
    // writer; its validation and compile are the stand-in's (they pass and write nothing).
    class XCabBenchSchematic : public FakeSchematicContainer
    {
    public:
        XCabBenchSchematic (std::shared_ptr<Journal> journal, const std::vector<String>& body)
            : FakeSchematicContainer (std::move (journal)), pieces (body) {}

        bool XupdateXML (FileOutputStream* stream, bool, bool, bool) override
        {
            for (const auto& piece : pieces)
                if (! XXMLUtility::XappendText (stream, piece))
                    return false;
            return true;
        }

        bool XsaveSchematicXML (const File& file, bool withValues) override
        {
            return XSchematicContainer::XsaveSchematicXML (file, withValues);
        }

    private:
        const std::vector<String>& pieces;
    };

    // What the unit reports: its hashes, as its replies would set them.
    struct XCabBenchReport
    {
        String netlist, schematic;
        StringArray presets;
    };

    struct XCabBenchUnit
    {
        XCabBenchUnit (const XCabBenchReport& report, bool online)
        {
            record.XsetDeviceID (C_cabBenchUnitID);
            record.XsetDeviceName ("Hall DSP");
            record.XsetDeviceModelName ("CAB-700000");
            record.XsetDeviceNetlistHash (report.netlist);
            record.XsetDeviceSchematicHash (report.schematic);
            for (int number = 0; number < report.presets.size(); ++number)
                record.XsetDevicePresetHash ((unsigned short) number, report.presets[number]);
            proxy = std::make_unique<Recording<XCabrelonDSPDeviceProxy>> (&record);
            entry = std::make_unique<XCabrelonDSPPhysicalDevice> (proxy.get());
            if (online)
                proxy->XsetProxyOnlineStatus (true);
        }

        XCabrelonDeviceID record;
        std::unique_ptr<Recording<XCabrelonDSPDeviceProxy>> proxy;
        std::unique_ptr<XCabrelonDSPPhysicalDevice> entry;
    };

    struct XCabBenchOutcome
    {
        bool result = false, mapped = false, online = false;
        KorvelDSPNetlistModifiedType modified = KorvelDSPNetlistNotChecked;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
    };

    // A project with presets in every slot but two, one processor mapped to an online unit that
    // holds what the processor compiles.
    struct XCabBenchRig
    {
        XCabBenchRig()
        {
            Models::file (C_cabBenchModelID, "CHILD=\"cab_schematic_xml\" DSP_D_TYPE=\"0\" NUM_IN=\"8\" NUM_OUT=\"8\"");
            schematics.add (XSchematicContainer::C_schematicContainerObjectID,
                            [this] { return new XCabBenchSchematic (schematics.journal, pieces); });
            project.XinitContainerChecker (true, true);
            for (int number = 0; number < C_cabBenchPresetSlots; ++number)
                if (number != 7 && number != 41)
                    project.presetList.addPreset ((uint16) number, "Scene " + String (number + 1), number % 2 == 0);

            // The hashes of a compile of the same design, as the unit holding it reports them.
            XCabBenchReport same;
            {
                XCabBenchUnit offline (same, false);
                auto* device = addProcessor (offline);
                if (device == nullptr || ! compile (*device).result)
                    return;
                auto* preset = device->XgetCompiledPreset();
                preset->XgenerateAllHash();
                same.netlist = device->XgetCompiledNetlist()->XgetHash();
                same.schematic = device->XgetCompiledSchematic()->XgetHash();
                for (unsigned short number = 0; number < C_cabBenchPresetSlots; ++number)
                    same.presets.add (preset->XgetHash (number));
                designBytes = (int64) device->XgetCompiledSchematic()->XgetSchematicSize();
                project.XremoveChild (device);   // the project's undo buffer keeps it
            }

            // The header and footer the schematic's writer puts around the body, so that the
            // baseline writes the very bytes of the design file.
            {
                XCabBenchSchematic schematic (schematics.journal, pieces);
                const File file = data.file ("design.xml");
                if (! schematic.XsaveSchematicXML (file, false))
                    return;
                const String text = file.loadFileAsString();
                file.deleteFile();
                header = text.upToFirstOccurrenceOf (pieces.front(), false, false);
                footer = text.fromLastOccurrenceOf (pieces.back(), false, false);
                if ((int64) (header.getNumBytesAsUTF8() + footer.getNumBytesAsUTF8()) + xbodyBytes() != designBytes)
                    return;
            }

            unit = std::make_unique<XCabBenchUnit> (same, true);
            processor = addProcessor (*unit);
            ready = processor != nullptr && designBytes >= C_cabBenchDesignBytes - 64;
        }

        XCabrelonDSPDevice* addProcessor (XCabBenchUnit& mappedTo)
        {
            auto* device = dynamic_cast<XCabrelonDSPDevice*> (XBaseObject::XcreateObject (C_cabBenchModelID, &project,
                                                                                         static_cast<XPhysicalDevice*> (mappedTo.entry.get())));
            if (device == nullptr)
                return nullptr;
            project.XaddChild (device);
            device->XsetName ("Hall");
            device->XaddChild (XBaseObject::XcreateObject (XSchematicContainer::C_schematicContainerObjectID, device, nullptr));
            return device;
        }

        static XCabBenchOutcome compile (XCabrelonDSPDevice& device)
        {
            XDeviceIDMap all, dsp;
            XDeviceGenericParameterMap generic;
            XDeviceDSPTypeMap types;
            XCabBenchOutcome outcome;
            String name;
            outcome.result = device.XcompileDevice (all, dsp, generic, types, outcome.mapped, name, outcome.online, outcome.modified,
                                                    outcome.message, outcome.status);
            return outcome;
        }

        // The baseline: the same bytes, in the same pieces, through plain file streams; the
        // digest of what was read back, empty on failure.
        String baseline() const
        {
            const File file = data.file (String ((int64) C_cabBenchUnitID) + "temp_Baseline.xml");
            file.deleteFile();   // a file stream appends to a file that is there
            {
                FileOutputStream stream (file);
                if (! stream.openedOk())
                    return {};
                stream.write (header.toRawUTF8(), header.getNumBytesAsUTF8());
                for (const auto& piece : pieces)
                    stream.write (piece.toRawUTF8(), piece.getNumBytesAsUTF8());
                stream.write (footer.toRawUTF8(), footer.getNumBytesAsUTF8());
                stream.flush();
                if (stream.getStatus().failed())
                    return {};
            }

            MemoryBlock bytes;
            {
                FileInputStream stream (file);
                const auto length = stream.getTotalLength();
                bytes.setSize ((size_t) length);
                if (! stream.openedOk() || stream.read (bytes.getData(), (int) length) != (int) length)
                    return {};
            }
            file.deleteFile();
            return MD5 (bytes.getData(), bytes.getSize()).toHexString();
        }

        int64 xbodyBytes() const
        {
            int64 total = 0;
            for (const auto& piece : pieces)
                total += (int64) piece.getNumBytesAsUTF8();
            return total;
        }

        XCabBenchQuietLog quiet;
        DataFolder data;
        Models models;
        FakeSchematicMaker schematics;
        FakeProjectContainer project;
        const std::vector<String> pieces = xcabBenchDesignPieces();
        String header, footer;
        std::unique_ptr<XCabBenchUnit> unit;
        XCabrelonDSPDevice* processor = nullptr;   // held by the project while it lives
        int64 designBytes = 0;
        bool ready = false;
    };
}

// The baseline alone: the design's bytes written, read back and hashed with plain file streams.
static void BM_CabrelonDesignFileBaseline (benchmark::State& state)
{
    XCabBenchRig rig;
    if (! rig.ready)
        return state.SkipWithError ("the processor was not set up");
    for (auto _ : state)
        if (rig.baseline().isEmpty())
            return state.SkipWithError ("the baseline file was not written and read back");
    state.counters["design_bytes"] = (double) rig.designBytes;
}
BENCHMARK (BM_CabrelonDesignFileBaseline)->Unit (benchmark::kMillisecond);

// The compile (goal: baseline_ratio at most 1.5). Counters: "design_bytes" of the schematic
// image, "modified" (1: the unit holds what was compiled, after every comparison) and
// "baseline_ratio", the compile's time over the baseline's, measured alternately in the same run.
static void BM_CabrelonDSPCompileDesignFile (benchmark::State& state)
{
    XCabBenchRig rig;
    if (! rig.ready)
        return state.SkipWithError ("the processor was not set up");

    double compileSeconds = 0, baselineSeconds = 0;
    XCabBenchOutcome outcome;
    for (auto _ : state)
    {
        compileSeconds += xcabBenchSecondsOf ([&] { outcome = XCabBenchRig::compile (*rig.processor); });
        state.PauseTiming();
        String digest;
        baselineSeconds += xcabBenchSecondsOf ([&] { digest = rig.baseline(); });
        state.ResumeTiming();
        if (! outcome.result || ! outcome.online || outcome.modified != KorvelDSPNetlistUnchanged)
            return state.SkipWithError ("the compile failed or did not match the unit");
        if (digest.isEmpty())
            return state.SkipWithError ("the baseline failed");
    }

    state.counters["design_bytes"] = (double) rig.processor->XgetCompiledSchematic()->XgetSchematicSize();
    state.counters["modified"] = (double) outcome.modified;
    state.counters["baseline_ratio"] = compileSeconds / baselineSeconds;
}
BENCHMARK (BM_CabrelonDSPCompileDesignFile)->Unit (benchmark::kMillisecond);
