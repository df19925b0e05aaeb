#include "TaldorUnitTestSupport.h"
#include "KorvelID/XFirmwareTestPackages.h"
#include "KorvelProxy/KorvelDeviceProxy/XQvdMerlaDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorFirmwareUpload.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorQvdIODeviceProxy.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelID/XTaldorFirmware.h"
#include "KorvelID/XTaldorRecoveryFirmware.h"
#include "KorvelID/XLogCapture.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

using namespace korveltest;
using namespace korvelfirmwaretest;

// Firmware loads of the Taldor family's proxies against a fake unit over real sockets: which
// files each variant uploads and reads back, in which order, and what it tells the unit to
// install; verification, one network load per proxy at a time, and USB loads, which this program
// cannot carry out and never reports as done.

namespace
{
    const std::string C_cpu = "/root/tmp/Firmware.zip";
    const std::string C_main = "/root/tmp/board/mainboard.xfw";

    std::vector<std::string> transferOf (const std::string& path)
    {
        return { "UploadFile " + path, "DownloadFile " + path };
    }

    std::vector<std::string> joined (std::initializer_list<std::vector<std::string>> pieces)
    {
        std::vector<std::string> all;

        for (const auto& piece : pieces)
            all.insert (all.end(), piece.begin(), piece.end());

        return all;
    }

    File scratchFile (const Bytes& bytes)
    {
        const auto file = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("tfw", ".bin");
        XwriteFile (file, bytes);
        return file;
    }

    XKorvelFirmware::Ptr singleImage (KorvelFirmwareType type, const Bytes& bytes)
    {
        const auto file = scratchFile (bytes);
        XKorvelFirmware::Ptr firmware (new XKorvelFirmware());
        String message;
        EXPECT_TRUE (firmware->XloadFirmwareFile (type, file, message)) << message;
        file.deleteFile();
        return firmware;
    }

    // A package of the boot ID's parts with the versions given.
    XTaldorFirmware::Ptr package (int bootID, const String& mainVersion, KorvelTaldorFWUpgradeType type)
    {
        const auto& table = XpackagePrefixTable();
        XPackageRecipe recipe;
        recipe.prefixes = *std::find_if (table.begin(), table.end(), [bootID] (const auto& row) { return row.bootID == bootID; });
        XCpuImageRecipe image;
        image.bootID = bootID;
        recipe.cpuImage = XtaldorCpuImage (image);
        recipe.mainVersion = mainVersion;

        const auto file = scratchFile (XtaldorPackage (recipe));
        XTaldorFirmware::Ptr firmware (new XTaldorFirmware());
        String message;
        EXPECT_TRUE (firmware->XisFirmwareIncludeCPUAndMain (bootID, file, message)) << message;
        EXPECT_TRUE (firmware->XloadFirmwareIncludeCPUAndMain (bootID, KorvelFirmwareTypeTaldor, type, file));
        file.deleteFile();
        return firmware;
    }

    // A USB recovery package whose boot image is large enough for the wall plates' boot ID.
    XTaldorRecoveryFirmware::Ptr recovery (KorvelTaldorRecoveryType type, const String& port,
                                           KorvelFirmwareType fileType = KorvelFirmwareTypeTaldor)
    {
        const auto file = scratchFile (XrecoveryFile (0x6121, Xpattern (XTaldorRecoveryFirmware::C_merlaBootIDOffset + 64, 7)));
        XTaldorRecoveryFirmware::Ptr firmware (new XTaldorRecoveryFirmware (type));
        EXPECT_TRUE (firmware->XloadDataFromFirmwareFile (fileType, file));
        firmware->XsetSerialPortName (port);
        file.deleteFile();
        return firmware;
    }

    int bootIDWritten (const XTaldorRecoveryFirmware& firmware)
    {
        uint32 size = 0;
        const auto* boot = firmware.XgetRecoveryBootBuffer (size);
        const auto at = XTaldorRecoveryFirmware::C_merlaBootIDOffset;
        return boot == nullptr || size < at + 2 ? -1 : (int) boot[at] | ((int) boot[at + 1] << 8);
    }

    class TaldorFirmwareUploadTest : public TaldorUnitTest
    {
    protected:
        void SetUp() override
        {
            TaldorUnitTest::SetUp();
            // The install requests get no answer from a unit that restarts.
            unit->setReply ("SetStr", "");
            unit->setReply ("Run", "");
        }

        // The unit holds its answer to the first upload until `release` is set; `uploading` says
        // that upload came.
        void holdFirstUpload (std::promise<void>& release, std::atomic<bool>& uploading)
        {
            auto released = release.get_future().share();
            answerFirst ([released, &uploading] (const TaldorFrame& request, std::string&)
            {
                if (request.command == "UploadFile" && ! uploading.exchange (true))
                    released.wait_for (std::chrono::seconds (10));

                return false;
            });
        }

        // The requests of a load that ended, up to its install request when one is expected.
        std::vector<std::string> requestsOfLoad (bool installExpected)
        {
            std::vector<std::string> requests;
            const auto installed = [&requests]
            {
                return std::any_of (requests.begin(), requests.end(),
                                    [] (const std::string& r) { return r.rfind ("SetStr", 0) == 0 || r.rfind ("Run", 0) == 0; });
            };

            for (int pass = 0; pass < 300; ++pass)
            {
                const auto more = takeRequests();
                requests.insert (requests.end(), more.begin(), more.end());

                if (! installExpected || installed())
                    break;

                Thread::sleep (10);
            }

            return requests;
        }
    };
}

//==============================================================================
// The single image goes whole to the proxy's firmware path, is read back and started with the
// run request; the controller-application device keeps it in its data folder.
TEST_F (TaldorFirmwareUploadTest, SingleImageLoadsIntoTheFirmwarePathAndRuns)
{
    const Bytes image = Xpattern (3000, 4);

    const struct Row
    {
        const char* name;
        bool palvet;
        KorvelFirmwareType type;
        std::string path;
    } rows[] = {
        { "Taldor unit, Taldor firmware", false, KorvelFirmwareTypeTaldor, C_cpu },
        { "Taldor unit, controller firmware", false, KorvelFirmwareTypePalvetController, C_cpu },
        { "controller application", true, KorvelFirmwareTypeTaldor, "/./Firmware.zip" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto record = unitRecord();
        std::unique_ptr<XTaldorDeviceProxy> proxy (row.palvet ? (XTaldorDeviceProxy*) new XPalvetDeviceProxy (record.get())
                                                               : new XTaldorDeviceProxy (record.get()));
        ActionLetters actions (*proxy);

        EXPECT_TRUE (proxy->xloadDeviceFirmware (singleImage (row.type, image).get()));
        EXPECT_EQ (requestsOfLoad (true), joined ({ transferOf (row.path), { "Run " + C_cpu } }));
        EXPECT_EQ (files.file (row.path), std::string (image.begin(), image.end()));
        EXPECT_FALSE (proxy->XisDeviceLoadingInProgress());
        EXPECT_EQ (proxy->XgetProgressStepCount(), 2);
        EXPECT_TRUE (actions.collect (1).contains ("j"));
    }
}

TEST_F (TaldorFirmwareUploadTest, SingleImageRefusalsSendNothing)
{
    const auto record = unitRecord();
    XTaldorDeviceProxy proxy (record.get());
    XTaldorDeviceProxy withoutRecord (nullptr);

    const struct Row
    {
        const char* name;
        XTaldorDeviceProxy& proxy;
        XKorvelFirmware::Ptr firmware;
        const char* line;
    } rows[] = {
        { "no firmware", proxy, nullptr, "Null firmware data passed in!" },
        { "Cabrelon firmware", proxy, singleImage (KorvelFirmwareTypeCabrelonMain, Xpattern (40, 1)), "Invalid firmware type." },
        { "no Taldor record", withoutRecord, singleImage (KorvelFirmwareTypeTaldor, Xpattern (40, 1)), "Invalid Device ID object" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        LogCapture log;
        EXPECT_FALSE (row.proxy.xloadDeviceFirmware (row.firmware.get()));
        EXPECT_TRUE (log.contains (std::string ("XTaldorDeviceProxy::xloadDeviceFirmware: ") + row.line));
        EXPECT_FALSE (row.proxy.XisDeviceLoadingInProgress());
        EXPECT_TRUE (takeRequests().empty());
    }
}

// A read-back that differs names the first differing byte and installs nothing.
TEST_F (TaldorFirmwareUploadTest, ReadBackThatDiffersIsRefusedAtItsFirstByte)
{
    const Bytes image = Xpattern (500, 2);
    const auto record = unitRecord ("QVD-MERLA", "4.2.0", "6.0");

    for (const size_t position : { (size_t) 0, (size_t) 97 })
    {
        SCOPED_TRACE (position);
        // The unit keeps what it received with one byte changed.
        answerFirst ([this, position] (const TaldorFrame& request, std::string& reply)
        {
            if (request.command != "DownloadFile")
                return false;

            auto stored = files.file (C_cpu);

            if (stored.size() > position)
                stored[position] = (char) (stored[position] ^ 0x5A);

            files.putFile (C_cpu, stored);
            return false;
        });

        XTaldorDeviceProxy single (record.get());
        LogCapture log;
        EXPECT_FALSE (single.xloadDeviceFirmware (singleImage (KorvelFirmwareTypeTaldor, image).get()));
        const auto changed = (int) (unsigned char) (image[position] ^ 0x5A);
        EXPECT_TRUE (log.contains ("XTaldorDeviceProxy::xloadDeviceFirmware: Validation error at positoin :" + std::to_string (position)
                                   + " value:" + std::to_string (image[position]) + " device value:" + std::to_string (changed)));
        EXPECT_FALSE (single.XisDeviceLoadingInProgress());
        EXPECT_EQ (requestsOfLoad (false), transferOf (C_cpu));

        XQvdMerlaDeviceProxy merla (record.get());
        EXPECT_FALSE (merla.xloadDeviceFirmware (package (0x6120, "6.0", KorvelTaldorFWUpgradeCPU).get()));
        EXPECT_TRUE (log.contains ("XQvdMerlaDeviceProxy::xloadDeviceFirmware: CPU FW Validation error at positoin :"
                                   + std::to_string (position) + " value:"));
        EXPECT_FALSE (merla.XisDeviceLoadingInProgress());
        EXPECT_EQ (requestsOfLoad (false), transferOf (C_cpu));
    }

    answerFirst ({});
}

// A second network load of a proxy while its first one runs is refused and touches nothing of
// the first one; the first one ends as it would alone.
TEST_F (TaldorFirmwareUploadTest, TwoNetworkLoadsOfOneProxyNeverRunAtOnce)
{
    const auto record = unitRecord();
    XTaldorDeviceProxy proxy (record.get());
    const auto firmware = singleImage (KorvelFirmwareTypeTaldor, Xpattern (800, 3));

    std::promise<void> release;
    std::atomic<bool> uploading { false };
    holdFirstUpload (release, uploading);

    auto first = std::async (std::launch::async, [&] { return proxy.xloadDeviceFirmware (firmware.get()); });
    ASSERT_TRUE (waitUntil ([&] { return uploading.load(); }, C_faultWaitMs));

    {
        LogCapture log;
        EXPECT_FALSE (proxy.xloadDeviceFirmware (firmware.get()));
        EXPECT_TRUE (log.contains ("XTaldorDeviceProxy::xloadDeviceFirmware: Loading already in progress! Abort!"));
        EXPECT_TRUE (proxy.XisDeviceLoadingInProgress());
    }

    release.set_value();
    EXPECT_TRUE (first.get());
    EXPECT_EQ (requestsOfLoad (true), joined ({ transferOf (C_cpu), { "Run " + C_cpu } }));
    answerFirst ({});

    // Once the first has ended, the next load runs.
    EXPECT_TRUE (proxy.xloadDeviceFirmware (firmware.get()));
}

//==============================================================================
// The Merla sends its CPU image always, its main board when the versions differ, never a front
// panel, and asks for what it sent; anything but a package goes the single-image way.
TEST_F (TaldorFirmwareUploadTest, MerlaSendsCPUAndDifferingMainBoard)
{
    const struct Row
    {
        const char* name;
        XKorvelFirmware::Ptr firmware;
        String boardVersion;
        std::vector<std::string> requests;
        bool loadingAfter;
    } rows[] = {
        { "main board differs", package (0x6120, "6.1", KorvelTaldorFWUpgradeCPU).get(), "6.0-2.0",
          joined ({ transferOf (C_cpu), transferOf (C_main), { "SetStr 2" } }), true },
        { "main board the same", package (0x6120, "6.1", KorvelTaldorFWUpgradeMainBoard).get(), "6.1-2.0",
          joined ({ transferOf (C_cpu), { "SetStr 1" } }), true },
        { "a package with a front panel", package (0x6121, "3.0", KorvelTaldorFWUpgradeAll).get(), "6.1",
          joined ({ transferOf (C_cpu), transferOf (C_main), { "SetStr 2" } }), true },
        { "a single image", singleImage (KorvelFirmwareTypeTaldor, Xpattern (64, 9)).get(), "6.1",
          joined ({ transferOf (C_cpu), { "Run " + C_cpu } }), false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto record = unitRecord ("QVD-MERLA", "4.2.0", row.boardVersion);
        XQvdMerlaDeviceProxy proxy (record.get());

        EXPECT_TRUE (proxy.XperformRemoteCommand ((XProxyCommandType) XCabrelonDeviceCommandLoadFirmware, { var (row.firmware.get()) }));
        EXPECT_EQ (requestsOfLoad (true), row.requests);
        EXPECT_EQ (proxy.XisDeviceLoadingInProgress(), row.loadingAfter);
        EXPECT_EQ (proxy.XgetProgressStepCount(), (int) (row.requests.size() - 1));
    }
}

//==============================================================================
// No serial transfer exists here: a USB load marks the proxy as upgrading for its duration,
// announces it once, and answers false with both marks cleared. The wall plates write their
// boot ID into the boot image first.
TEST_F (TaldorFirmwareUploadTest, USBLoadsAreNeverReportedAsDone)
{
    const struct Row
    {
        const char* name;
        int kind;       // 0 Taldor unit, 1 Merla, 2 wall plate
        KorvelTaldorRecoveryType type;
        const char* line;
        int bootID;     // written into the boot image; -1: untouched
    } rows[] = {
        { "DSP recovery", 0, KorvelTaldorRecoveryNetwork, "XTaldorDeviceProxy::xprocessTaldorUSBDSPFirmwareUpgrade: not supported", -1 },
        { "main and IO recovery", 0, (KorvelTaldorRecoveryType) 4, "XTaldorDeviceProxy::xprocessTaldorUSBMainIOFirmwareUpgrade: not supported", -1 },
        { "a type without a transfer", 0, (KorvelTaldorRecoveryType) 1, "", -1 },
        { "Merla", 1, KorvelTaldorRecoveryKwoBT, "XTaldorDeviceProxy::xprocessMerlaUSBFirmwareUpgrade: not supported", 0x6120 },
        { "Bluetooth wall plate", 2, KorvelTaldorRecoveryKwoBT, "XTaldorDeviceProxy::xprocessMerlaUSBFirmwareUpgrade: not supported", 0x6121 },
        { "amplifier wall plate", 2, KorvelTaldorRecoveryDelfa, "XTaldorDeviceProxy::xprocessMerlaUSBFirmwareUpgrade: not supported", 0x6124 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto record = unitRecord ("QVD-MERLA");
        std::unique_ptr<XTaldorDeviceProxy> proxy (row.kind == 1 ? (XTaldorDeviceProxy*) new XQvdMerlaDeviceProxy (record.get())
                                                   : row.kind == 2 ? (XTaldorDeviceProxy*) new XTaldorQvdIODeviceProxy (record.get())
                                                                   : new XTaldorDeviceProxy (record.get()));
        ActionLetters actions (*proxy);
        // A network recovery type read from a Taldor file is the combined layout; read as another
        // kind of file its payload is the boot image alone, which is all a USB load takes.
        const auto firmware = recovery (row.type, "/dev/ttyUSB0", KorvelFirmwareTypePebar);
        const int before = bootIDWritten (*firmware);

        LogCapture log;
        EXPECT_FALSE (proxy->xloadDeviceUSBFirmware (firmware.get()));
        EXPECT_TRUE (log.contains (row.line));
        EXPECT_EQ (actions.collect (1), StringArray ("j"));
        EXPECT_FALSE (proxy->XisUSBFirmwareUpgradeInProgress());
        EXPECT_FALSE (proxy->XisFirmwareUpgrading());
        EXPECT_EQ (bootIDWritten (*firmware), row.bootID < 0 ? before : row.bootID);
    }

    const auto record = unitRecord ("QVD-MERLA");
    XQvdMerlaDeviceProxy merla (record.get());
    LogCapture log;
    EXPECT_FALSE (merla.xloadDeviceUSBFirmware (recovery (KorvelTaldorRecoveryKwoBT, {}).get()));
    EXPECT_TRUE (log.contains ("XQvdMerlaDeviceProxy::xloadDeviceUSBFirmware: Null firmware data or null serial port passed in!"));

    XTaldorQvdIODeviceProxy wallPlate (record.get());
    ActionLetters actions (wallPlate);
    EXPECT_FALSE (wallPlate.xloadDeviceUSBFirmware (recovery (KorvelTaldorRecoveryNetwork, "/dev/ttyUSB0", KorvelFirmwareTypePebar).get()));
    EXPECT_TRUE (log.contains ("XTaldorQvdIODeviceProxy::xloadDeviceUSBFirmware: Invalid recovery type! Operation aborted"));
    EXPECT_TRUE (actions.collect (0).isEmpty());
    EXPECT_TRUE (takeRequests().empty());
}

//==============================================================================
namespace
{
    // A Taldor DSP processor model with the boot ID.
    XTaldorDeviceDefinition::Ptr processorModel (const char* bootID)
    {
        String error;
        auto element = XXMLReader::XparseText (String ("<DEFINITION ID=\"243098\" NAME=\"TALDOR-FW-TEST\" DESC=\"Test\" CAT1=\"HIDDEN\" ")
                                               + "MANUFACTURER=\"Korvel\" CPU_FW=\"4_6_0\" ANALOG_FW=\"255:255\" PANEL_FW=\"255:255\" "
                                               + "BOOT_ID=\"" + bootID + "\" PROXY_ID=\"300007\" NV_GUI=\"410000\" T_1=\"TALDOR-FW-TEST\"/>", error);
        EXPECT_NE (element, nullptr) << error;
        XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
        definition->XloadXML (element.get());
        return definition;
    }

    // A package of the processor (main board "6.1") read again as another upgrade: the type 3
    // front-panel or IO-card file, or the type 7 archive of every IO card.
    XTaldorFirmware::Ptr processorPackage (KorvelTaldorFWUpgradeType type)
    {
        auto firmware = package (0x5020, "6.1", type);
        String message;

        if (type == KorvelTaldorFWUpgradeFrontPanel)
        {
            const auto file = scratchFile (Xpattern (700, 21));
            EXPECT_TRUE (firmware->XloadXFWFirmwareFile (type, file, message)) << message;
            file.deleteFile();
        }
        else if (type == KorvelTaldorFWUpgradeAllIOCards)
        {
            const auto file = scratchFile (Xzip ({ { "io1.bin", Xpattern (90, 4) } }));
            EXPECT_TRUE (firmware->XloadDataFromPlainZipFirmwareFile (KorvelFirmwareTypeTaldor, file, type, message)) << message;
            file.deleteFile();
        }

        return firmware;
    }
}

// The DSP processor sends the parts its package's type names and the unit can take, and asks
// for exactly what it sent: the set request on firmware from 4.1.0, the run request (which starts
// the CPU image) before. A package the unit cannot install that way, or one with no part to send,
// sends nothing and fails.
TEST_F (TaldorFirmwareUploadTest, DSPProcessorInstallsOnlyWhatItSent)
{
    const auto model = processorModel ("0x5020");
    const std::string io = "/root/tmp/board/io-fp.xfw", archive = "/root/tmp/board/io.zip";

    const struct Row
    {
        const char* name;
        KorvelTaldorFWUpgradeType type;
        const char* version;
        const char* boardVersion;
        std::vector<std::string> requests;
        const char* failure;    // the line after the prefix; empty: the load succeeds
    } rows[] = {
        { "CPU and differing main board", KorvelTaldorFWUpgradeCPUAndMainBoard, "4.2.0", "6.0-1.0",
          joined ({ transferOf (C_cpu), transferOf (C_main), { "SetStr 2" } }), "" },
        { "CPU and the same main board", KorvelTaldorFWUpgradeCPUAndMainBoard, "4.2.0", "6.1-1.0",
          joined ({ transferOf (C_cpu), { "SetStr 1" } }), "" },
        { "old firmware: CPU and main board, then run", KorvelTaldorFWUpgradeCPUAndMainBoard, "4.0.9", "6.0",
          joined ({ transferOf (C_cpu), transferOf (C_main), { "Run " + C_cpu } }), "" },
        { "main board alone", KorvelTaldorFWUpgradeMainBoard, "4.2.0", "6.0", joined ({ transferOf (C_main), { "SetStr 0" } }), "" },
        { "IO-card file", KorvelTaldorFWUpgradeFrontPanel, "4.2.0", "6.1", joined ({ transferOf (io), { "SetStr 3" } }), "" },
        { "IO-card archive", KorvelTaldorFWUpgradeAllIOCards, "4.2.0", "6.1", joined ({ transferOf (archive), { "SetStr 7" } }), "" },
        { "main board the unit has", KorvelTaldorFWUpgradeMainBoard, "4.2.0", "6.1", {},
          "no firmware part of upgrade type 0 to send; nothing installed!" },
        { "recovery mode is no upload", KorvelTaldorFWUpgradeRecoveryMode, "4.2.0", "6.0", {},
          "no firmware part of upgrade type 8 to send; nothing installed!" },
        { "old firmware: main board", KorvelTaldorFWUpgradeMainBoard, "4.0.9", "6.0", {},
          "the device's firmware 4.0.9 cannot install upgrade type 0 over the network; it needs version 4.1.0 or later!" },
        { "old firmware: IO-card file", KorvelTaldorFWUpgradeFrontPanel, "4.0.9", "6.0", {},
          "the device's firmware 4.0.9 cannot install upgrade type 3 over the network; it needs version 4.1.0 or later!" },
        { "old firmware: IO-card archive", KorvelTaldorFWUpgradeAllIOCards, "4.0.9", "6.0", {},
          "the device's firmware 4.0.9 cannot install upgrade type 7 over the network; it needs version 4.1.0 or later!" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto record = unitRecord ("TALDOR-FW-TEST", row.version, row.boardVersion);
        XTaldorDSPDeviceProxy proxy (record.get());
        proxy.XsetDeviceDefinitionCache (model.get());
        const bool succeeds = String (row.failure).isEmpty();

        LogCapture log;
        EXPECT_EQ (proxy.xloadDeviceFirmware (processorPackage (row.type).get()), succeeds);
        EXPECT_EQ (requestsOfLoad (succeeds), row.requests);
        EXPECT_EQ (proxy.XisDeviceLoadingInProgress(), succeeds);

        if (! succeeds)
            EXPECT_TRUE (log.contains (std::string ("XTaldorDSPDeviceProxy::xloadDeviceFirmware: ") + row.failure));
    }

    // Without the model's definition the processor's boot ID is unknown: nothing is sent.
    const auto record = unitRecord();
    XTaldorDSPDeviceProxy unknown (record.get());
    LogCapture log;
    EXPECT_FALSE (unknown.xloadDeviceFirmware (processorPackage (KorvelTaldorFWUpgradeCPU).get()));
    EXPECT_TRUE (log.contains ("XTaldorDSPDeviceProxy::xloadDeviceFirmware: Invalid Device ID object"));
    EXPECT_TRUE (takeRequests().empty());
}

// The wall plate sends its CPU image always, the main board and the front panel when their
// versions differ from the unit's, and asks for what it sent; it takes no single image.
TEST_F (TaldorFirmwareUploadTest, WallPlateSendsCPUAndDifferingBoards)
{
    const std::string frontPanel = "/root/tmp/board/frontpanel.bin";

    const struct Row
    {
        const char* boardVersion;
        std::vector<std::string> requests;
    } rows[] = {
        { "6.0-0.9", joined ({ transferOf (C_cpu), transferOf (C_main), transferOf (frontPanel), { "SetStr 6" } }) },
        { "6.1-1.0", joined ({ transferOf (C_cpu), { "SetStr 1" } }) },
        { "6.1-0.9", joined ({ transferOf (C_cpu), transferOf (frontPanel), { "SetStr 4" } }) },
        { "6.0-1.0", joined ({ transferOf (C_cpu), transferOf (C_main), { "SetStr 2" } }) },
    };

    const auto firmware = package (0x6121, "6.1", KorvelTaldorFWUpgradeMainBoard);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.boardVersion);
        const auto record = unitRecord ("QVD-IO-BT", "4.2.0", row.boardVersion);
        XTaldorQvdIODeviceProxy proxy (record.get());

        EXPECT_TRUE (proxy.XperformRemoteCommand ((XProxyCommandType) XCabrelonDeviceCommandLoadFirmware, { var (firmware.get()) }));
        EXPECT_EQ (requestsOfLoad (true), row.requests);
        EXPECT_TRUE (proxy.XisDeviceLoadingInProgress());
    }

    const auto record = unitRecord ("QVD-IO-BT");
    XTaldorQvdIODeviceProxy proxy (record.get());
    LogCapture log;
    EXPECT_FALSE (proxy.xloadDeviceFirmware (singleImage (KorvelFirmwareTypeTaldor, Xpattern (64, 9)).get()));
    EXPECT_FALSE (log.contains ("XTaldorQvdIODeviceProxy::xloadDeviceFirmware"));
    EXPECT_TRUE (takeRequests().empty());
}

// A stop that comes while a part is on its way (the proxy's manager left the service) ends the
// load at its next request: nothing is read back or installed, nothing is logged at error level
// and the loading flag is given back. Once the stop is cleared the load runs whole.
TEST_F (TaldorFirmwareUploadTest, AStopEndsTheLoadAtItsNextRequest)
{
    const auto record = unitRecord();
    XTaldorDeviceProxy proxy (record.get());
    const auto firmware = singleImage (KorvelFirmwareTypeTaldor, Xpattern (800, 3));

    std::promise<void> release;
    std::atomic<bool> uploading { false };
    holdFirstUpload (release, uploading);

    XLogCapture log;
    auto load = std::async (std::launch::async, [&] { return proxy.xloadDeviceFirmware (firmware.get()); });
    ASSERT_TRUE (waitUntil ([&] { return uploading.load(); }, C_faultWaitMs));
    proxy.XrequestStop();
    release.set_value();

    EXPECT_FALSE (load.get());
    EXPECT_EQ (requestsOfLoad (false), (std::vector<std::string> { "UploadFile " + C_cpu }));
    EXPECT_FALSE (proxy.XisDeviceLoadingInProgress());
    EXPECT_EQ (log.XcountAllLines (XLogLevelError), 0) << log.XgetText();
    answerFirst ({});

    proxy.XclearStopRequest();
    EXPECT_TRUE (proxy.xloadDeviceFirmware (firmware.get()));
}
