/*
 * Runs the shared schematic export against substitute containers and checks three things
 * afterwards: the journal of container calls, the target file and the error log. One test feeds it
 * a hand-made source and breaks one step per row. The other lets a Cabrelon processor proxy read
 * netlist, schematic and presets back first, then exports through its entry. In both, the
 * containers object must exist before the export starts, since its journal is what the checks
 * read.
 */
#include "KorvelDataModel/XTestSchematicContainer.h"
#include "KorvelProxy/CabrelonProcessorTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"

#include <gtest/gtest.h>

// The schematic-and-preset export the DSP processor entries share: its steps in order, the
// container released and nothing written on every failure, and the Cabrelon processor's presets
// walked through its netlist after a real read-back.
using namespace korveltest;
using namespace korveltest::cabrelondsp;

namespace
{
    // Goes into the export and also in front of each expected failure text, so a log line counts
    // only when prefix and message both match.
    const String C_prefix ("XTestPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ");
    const std::string C_schematic ("<SCHEMATIC name=\"Hall\"/>");

    // The source points into `bytes` and copies nothing, so the string must outlive the export;
    // the rows of the test below do.
    XPhysicalDeviceSchematicExport::XSource source (const std::string& bytes)
    {
        XPhysicalDeviceSchematicExport::XSource made;
        made.schematic = (const unsigned char*) bytes.data();
        made.length = (unsigned int) bytes.size();
        // These seven numbers come back in the journal in the same order, as "preset 5 12 7 1 0 2
        // -40".
        made.storePresets = [] (XSchematicContainer& container) { container.XsetDataValueToPreset (5, 12, 7, 1, 0, 2, -40); };
        return made;
    }
}

TEST (XPhysicalDeviceSchematicExport, EachStepInOrderAndEveryFailureLogsReleasesAndWritesNothing)
{
    struct Row
    {
        const char* name;
        bool proxyFits;
        std::function<void (TestSchematicContainers&)> prepare;
        // Without a value the callback returns no source; an empty string returns a source of
        // length 0. Both must end in the same failure.
        std::optional<std::string> bytes;
        const char* failure;            // null: the export succeeds
    };

    const Row rows[] = {
        { "no fitting proxy", false, {}, C_schematic, "error creating schematic. Operation aborted!" },
        { "no container", true, [] (auto& c) { c.none = true; }, C_schematic, "error creating schematic. Operation aborted!" },
        { "no read-back images", true, {}, std::nullopt, "cannot obtain device schematic or preset data. operation aborted!" },
        { "an empty schematic", true, {}, std::string(), "cannot obtain device schematic or preset data. operation aborted!" },
        { "a schematic that does not load", true, [] (auto& c) { c.journal->failLoad = true; }, C_schematic,
          "Error updating schamatic with current value. operation aborted!" },
        { "current values that cannot be had", true, [] (auto& c) { c.journal->failCurrent = true; }, C_schematic,
          "Error updating schamatic with current value. operation aborted!" },
        { "a failed save", true, [] (auto& c) { c.journal->failSave = true; }, C_schematic,
          "Error saving schematic to file. operation aborted!" },
        { "every step passing", true, {}, C_schematic, nullptr },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Made anew for each row, so neither a failure switch nor a recorded call carries over to
        // the next one.
        TestSchematicContainers containers;
        if (row.prepare)
            row.prepare (containers);

        TemporaryFile target (".sxml");
        XLogCapture log;
        // The ID comes back in the journal as "current 12340000bb", its hexadecimal text without
        // the leading zeros.
        const bool exported = XPhysicalDeviceSchematicExport::Xexport (C_prefix, row.proxyFits, 0x0012340000BBll, target.getFile(), [&]
        {
            return row.bytes.has_value() ? std::optional (source (*row.bytes)) : std::nullopt;
        });

        EXPECT_EQ (exported, row.failure == nullptr);
        // Checked on success as well: the export must let go of its container on each path.
        EXPECT_EQ (containers.journal->alive, 0);
        // TemporaryFile only picks a name, so the file exists only if the export wrote it.
        EXPECT_EQ (target.getFile().existsAsFile(), row.failure == nullptr);

        if (row.failure != nullptr)
        {
            EXPECT_EQ (log.XcountErrorLines (C_prefix + row.failure), 1) << log.XgetText();
        }
        else
        {
            // Compares the whole list, so a missing, extra or reordered step fails. Current values
            // and presets have to be in the container before it is saved.
            EXPECT_EQ (containers.journal->calls, (StringArray { "load " + String (C_schematic), "current 12340000bb",
                                                                 "preset 5 12 7 1 0 2 -40", "clear cards", "save with values" }));
            EXPECT_EQ (target.getFile().loadFileAsString(), String (C_schematic));
        }
    }
}

//==============================================================================
namespace
{
    // A record's position here is the index of its value in each preset below.
    const std::vector<Record> C_records { { 3, "Gain", 1, 2 }, { 3, "Gain", 2, 2 }, { 9, "Mute", 1, 1 } };

    class XCabrelonDSPPhysicalDeviceExport : public CabrelonDSPProxyTest {};
}

// After the processor's images were read back, the export stores each preset value the image
// holds, under the address its netlist gives the value's index, and nothing else.
TEST_F (XCabrelonDSPPhysicalDeviceExport, StoresExactlyThePresetsTheProcessorHolds)
{
    const auto netlist = makeNetlist (C_records);
    const auto schematic = makeSchematic (C_schematic);
    // Presets 0 and 5 hold three values each, one per record; the slots between them are left out
    // and must not be exported.
    const auto preset = makePreset ({ { 0, { 1, 2, 3 } }, { 5, { -4, 5, 0 } } });
    processor.hold (*netlist, *schematic, *preset);
    processor.setValues (valueImage ({ 0, 0, 0 }));
    // The read-back has to finish before the export, which works from the images it fetched.
    ASSERT_TRUE (run (XProxyCommandDeviceOnline));

    XCabrelonDSPPhysicalDevice entry (proxy.get());
    TestSchematicContainers containers;
    TemporaryFile target (".sxml");
    ASSERT_TRUE (entry.XexportDeviceSchamaticAndPresetToFile (const_cast<File&> (target.getFile())));

    // Module (permanent ID), module type 7, channel, aux 0, parameter, value: index by index,
    // presets 0 and 5 at each.
    StringArray expected;
    const int presetValues[2][3] = { { 1, 2, 3 }, { -4, 5, 0 } };
    // For index 0 this expects preset 0 with value 1, then preset 5 with value -4, both addressed
    // to module 3; `slot * 5` turns 0 and 1 into 0 and 5.
    for (size_t index = 0; index < C_records.size(); ++index)
        for (int slot = 0; slot < 2; ++slot)
            expected.add ("preset " + String (slot * 5) + " " + String (C_records[index].module) + " 7 "
                          + String (C_records[index].channel) + " 0 " + String (C_records[index].parameter) + " "
                          + String (presetValues[slot][index]));

    EXPECT_EQ (containers.presetCalls(), expected);
    // The preset list above leaves out the other calls, so the load and the current values are
    // checked here to come first, in that order.
    EXPECT_EQ (containers.journal->calls[0], "load " + String (C_schematic));
    EXPECT_EQ (containers.journal->calls[1], "current " + String::toHexString ((int64) C_processorID));
    EXPECT_EQ (target.getFile().loadFileAsString(), String (C_schematic));
}
