#include "XPhysicalDeviceManagerTestSupport.h"
#include "KorvelProxy/XProxyListener.h"
#include "support/MessageDispatch.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"

#include <sys/stat.h>
#include <atomic>
#include <thread>

using namespace korveltest::registry;
using Strings = std::vector<std::string>;

namespace
{
    constexpr uint64 C_dspID = 0x0012340000AAull;
    constexpr uint64 C_controlID = 0x0012340000BBull;
    constexpr uint64 C_gatewayID = 0x0012340000CCull;
    constexpr uint64 C_panelID = 0x0012340000DDull;

    const String C_header = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                            "<KORVEL>\n"
                            "  <KORVEL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"TaldorConsole\" XML_APP_VERSION=\"4.6.0\" XML_OEM_ID=\"0\">"
                            "</KORVEL_HEADER>";

    std::string id (uint64 deviceID)    { return std::to_string ((int64) deviceID); }

    String contentOf (const File& file)
    {
        MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes.toString();
    }

    int modeOf (const File& file)
    {
        struct stat status {};
        return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 ? (int) (status.st_mode & 0777) : -1;
    }

    // The record element as the record's own class writes it.
    String recordText (XDeviceID& record, const File& folder)
    {
        const auto file = folder.getChildFile ("record.txt");
        file.deleteFile();
        {
            FileOutputStream stream (file);
            EXPECT_TRUE (record.XupdateDeviceIDXML (&stream));
        }
        const auto text = contentOf (file);
        file.deleteFile();
        return text;
    }

    // The record of the registered device's proxy, as its class writes it.
    String storedRecordText (uint64 deviceID, const File& folder)
    {
        auto* entry = XPhysicalDeviceManager::XgetInstance()->XgetDevice ((int64) deviceID);
        auto record = entry != nullptr ? entry->XgetDeviceIDObj() : nullptr;
        EXPECT_NE (record, nullptr) << deviceID;
        return record != nullptr ? recordText (*record, folder) : String();
    }

    String listOf (const String& records)
    {
        return C_header + "\n<DEVICES>" + records + "\n</DEVICES></KORVEL>";
    }

    std::unique_ptr<XIP232DeviceID> gatewayRecord()
    {
        auto record = std::make_unique<XIP232DeviceID>();
        record->XsetDeviceID (C_gatewayID);
        record->XsetDeviceName ("Gateway");
        record->XsetDeviceMac (macOf (C_gatewayID).data());
        return record;
    }

    // Takes the device list file's bytes whenever the Cabrelon manager announces a proxy.
    class FileWatcher : public XProxyListener
    {
    public:
        explicit FileWatcher (const File& watched) : file (watched)   {}
        void XproxyAddedHandler (XBaseProxy*) override      { seen.add (contentOf (file)); }
        void XproxyRemovedHandler (XBaseProxy*) override    {}
        void XproxyUpdatedHandler (XBaseProxy*) override    {}

        File file;
        StringArray seen;
    };
}

//==============================================================================
TEST (XPhysicalDeviceList, WrittenWholeWithOneRecordPerEntryAndOwnerOnly)
{
    RegistryScope registry (true);
    const auto file = XPhysicalDeviceManager::XgetDeviceListFile();
    EXPECT_EQ (file, registry.folder.getChildFile ("Devices.xml"));

    ASSERT_TRUE (registry->XupdateSystemDeviceList());
    EXPECT_EQ (contentOf (file), C_header + "\n<DEVICES>\n</DEVICES></KORVEL>");

    // Each addition writes the list: the entries in the order of their device IDs.
    addCabrelon (C_dspID, "Rack", C_dspModelA);
    auto gateway = gatewayRecord();
    XIP232DeviceProxyManager::XgetInstance()->XcreateOfflineDeviceProxy (C_gatewayID, gateway.get());

    EXPECT_EQ (contentOf (file), listOf (storedRecordText (C_dspID, registry.folder) + storedRecordText (C_gatewayID, registry.folder)));
    EXPECT_EQ (modeOf (file), 0600);
    EXPECT_EQ (korveltest::tempsBeside (file), StringArray());
}

// Restored: every record of every DEVICES element, Cabrelon ones before IP232 ones within an
// element, except the controller's own kind; and the file is not rewritten before the whole
// list is read (a rewrite after each restored record held only the records restored so far).
TEST (XPhysicalDeviceList, ReadBackRestoresOfflineProxiesAndWritesOnceAtTheEnd)
{
    String original;
    FileWatcher watcher { File() };

    RegistryScope registry (true, [&] (const File& folder)
    {
        auto dsp = cabrelonRecord (C_dspID, "Rack", C_dspModelA);
        auto control = cabrelonRecord (C_controlID, "Controller", "TALDOR_CONTROL");
        auto panel = cabrelonRecord (C_panelID, "Panel", C_touchModel);
        auto gateway = gatewayRecord();
        original = C_header + "\n<DEVICES>" + recordText (*gateway, folder) + recordText (*dsp, folder) + recordText (*control, folder)
                   + "\n</DEVICES>\n<DEVICES>" + recordText (*panel, folder) + "\n</DEVICES></KORVEL>";
        folder.getChildFile ("Devices.xml").replaceWithText (original, false, false, "\n");

        watcher.file = folder.getChildFile ("Devices.xml");
        XCabrelonDeviceProxyManager::XgetInstance()->XaddCabrelonProxyAddedListener (&watcher);
    });
    XCabrelonDeviceProxyManager::XgetInstance()->XremoveCabrelonProxyAddedListener (&watcher);

    ASSERT_EQ (watcher.seen.size(), 2);
    for (const auto& seen : watcher.seen)
        EXPECT_EQ (seen.toStdString(), original.toStdString());

    drain();
    EXPECT_EQ (registry.events.take(), Strings ({ "added " + id (C_dspID), "added " + id (C_gatewayID), "added " + id (C_panelID) }));
    EXPECT_EQ (XCabrelonDeviceProxyManager::XgetInstance()->XgetCabrelonDeviceProxy ((int64) C_controlID), nullptr);
    EXPECT_FALSE (registry->XgetDevice ((int64) C_dspID)->XisDeviceOnline());

    // Written once, with every restored entry.
    EXPECT_EQ (contentOf (XPhysicalDeviceManager::XgetDeviceListFile()),
               listOf (storedRecordText (C_dspID, registry.folder) + storedRecordText (C_gatewayID, registry.folder)
                       + storedRecordText (C_panelID, registry.folder)));
}

// The second record of one device ID replaces the first one's proxy (another model) while
// the first entry's announcement is still queued: only the second entry is announced, and
// nothing is reported removed.
TEST (XPhysicalDeviceList, TwoRecordsOfOneDeviceWithDifferentModels)
{
    using Make = std::function<std::unique_ptr<XDeviceID> (const char* model)>;
    const struct { const char* family; const char* first; const char* second; Make make; } families[] = {
        { "DEVICE_CABRELON", C_dspModelA, C_dspModelB, [] (const char* model) -> std::unique_ptr<XDeviceID> { return cabrelonRecord (C_dspID, "Rack", model); } },
        { "DEVICE_TALDOR", C_taldorDSPModel, C_wallPlateIOModel, [] (const char* model) -> std::unique_ptr<XDeviceID> { return taldorRecord (C_dspID, "Rack", model); } },
    };

    for (const auto& family : families)
    {
        SCOPED_TRACE (family.family);
        RegistryScope registry (true, [&] (const File& folder)
        {
            auto first = family.make (family.first);
            auto second = family.make (family.second);
            const auto records = recordText (*first, folder) + recordText (*second, folder);
            EXPECT_TRUE (records.contains (String ("<") + family.family + " "));
            folder.getChildFile ("Devices.xml").replaceWithText (listOf (records), false, false, "\n");
        });

        EXPECT_EQ (registry->XgetNumberOfPendingAnnouncements(), 1);
        drain();
        EXPECT_EQ (registry.events.take(), Strings ({ "added " + id (C_dspID) }));
        EXPECT_EQ (registry->XgetDevice ((int64) C_dspID)->XgetDeviceModel(), family.second);
    }
}

// Records that cannot come back at start (models without a definition here, of either family)
// are not lost: each is logged (without its secrets) and written again, as it was read, after
// the entries' records at every write, until its device is registered again. The controller's
// own record is not carried: it never comes back at start.
TEST (XPhysicalDeviceList, RecordsThatCannotBeRestoredAreLoggedAndWrittenAgainAsTheyWereRead)
{
    constexpr uint64 C_lostCabrelonID = 0x0012340000E1ull;
    constexpr uint64 C_lostTaldorID = 0x0012340000E2ull;
    constexpr uint64 C_handWrittenID = 0x0012340000E3ull;
    String lostCabrelon, lostTaldor, control;
    // Attributes in an order of their own, one the records do not know, escaped characters.
    const String handWritten = "\n<DEVICE_CABRELON MODEL_NAME=\"Gone &amp; &lt;back&gt; &quot;soon&apos;\" ID=\"" + id (C_handWrittenID)
                               + "\" EXTRA=\"a&#9;b&#10;c\">\n</DEVICE_CABRELON>";
    XLogCapture log;

    RegistryScope registry (true, [&] (const File& folder)
    {
        auto dsp = cabrelonRecord (C_dspID, "Rack", C_dspModelA);
        auto cabrelon = cabrelonRecord (C_lostCabrelonID, "Old rack", "NoSuchModel");
        cabrelon->XsetDevicePassword ("SECRET");
        auto taldor = taldorRecord (C_lostTaldorID, "Old unit", "NoSuchTaldor");
        auto own = cabrelonRecord (C_controlID, "Controller", "TALDOR_CONTROL");
        lostCabrelon = recordText (*cabrelon, folder);
        lostTaldor = recordText (*taldor, folder);
        control = recordText (*own, folder);
        EXPECT_TRUE (lostCabrelon.contains ("SECRET"));
        folder.getChildFile ("Devices.xml").replaceWithText (listOf (recordText (*dsp, folder) + lostCabrelon + handWritten + control + lostTaldor),
                                                             false, false, "\n");
    });

    drain();
    EXPECT_EQ (registry.events.take(), Strings ({ "added " + id (C_dspID) }));
    const auto file = XPhysicalDeviceManager::XgetDeviceListFile();
    // The families in their order of restoring, each in the file's order.
    const auto carried = lostCabrelon + handWritten + lostTaldor;
    EXPECT_EQ (contentOf (file), listOf (storedRecordText (C_dspID, registry.folder) + carried));
    const auto lostLine = [] (const char* element, uint64 deviceID, const String& model)
    {
        return "XPhysicalDeviceManager::xloadDeviceListXML: " + String (element) + " record of device " + id (deviceID) + " model \""
               + model + "\" could not be restored; kept in the device list as it is";
    };
    EXPECT_EQ (log.XcountErrorLines (lostLine ("DEVICE_CABRELON", C_lostCabrelonID, "NoSuchModel")), 1);
    EXPECT_EQ (log.XcountErrorLines (lostLine ("DEVICE_CABRELON", C_handWrittenID, "Gone & <back> \"soon'")), 1);
    EXPECT_EQ (log.XcountErrorLines (lostLine ("DEVICE_TALDOR", C_lostTaldorID, "NoSuchTaldor")), 1);
    EXPECT_FALSE (log.XgetText().contains ("record of device " + id (C_controlID)));
    EXPECT_FALSE (log.XgetText().contains ("SECRET"));

    // Every write carries them; a device registered again is written from its entry instead.
    addCabrelon (C_panelID, "Panel", C_touchModel);
    EXPECT_EQ (contentOf (file), listOf (storedRecordText (C_dspID, registry.folder) + storedRecordText (C_panelID, registry.folder) + carried));
    addCabrelon (C_lostCabrelonID, "Old rack", C_dspModelA);
    EXPECT_EQ (contentOf (file), listOf (storedRecordText (C_dspID, registry.folder) + storedRecordText (C_panelID, registry.folder)
                                         + storedRecordText (C_lostCabrelonID, registry.folder) + handWritten + lostTaldor));

    // What the list holds reads back: every record in it restorable again at the next start.
    MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    std::vector<XPhysicalDeviceManager::XStoredDevice> records;
    String error;
    ASSERT_TRUE (XPhysicalDeviceManager::XreadDeviceList (bytes.getData(), bytes.getSize(), records, error));
    std::vector<uint64> ids;
    for (const auto& stored : records)
        ids.push_back (stored.record->XgetDeviceID());
    EXPECT_EQ (ids, (std::vector<uint64> { C_dspID, C_panelID, C_lostCabrelonID, C_handWrittenID, C_lostTaldorID }));
}

TEST (XPhysicalDeviceList, UnreadableFileIsKeptAsABackupAndTheListStartsEmpty)
{
    const struct { const char* what; const char* bytes; } cases[] = {
        { "not XML", "<KORVEL><DEVICES><DEVICE_CABRELON ID=\"1\" PASSWORD=\"SECRET\"" },
        { "another root", "<OTHER><DEVICES><DEVICE_CABRELON ID=\"1\" PASSWORD=\"SECRET\"/></DEVICES></OTHER>" },
    };

    for (const auto& unreadable : cases)
    {
        SCOPED_TRACE (unreadable.what);
        XLogCapture log;
        RegistryScope registry (true, [&] (const File& folder) { folder.getChildFile ("Devices.xml").replaceWithText (unreadable.bytes, false, false, "\n"); });

        const auto backup = registry.folder.getChildFile ("Devices.xml_Backup_1");
        EXPECT_EQ (contentOf (backup), unreadable.bytes);
        EXPECT_EQ (modeOf (backup), 0600);
        EXPECT_EQ (contentOf (XPhysicalDeviceManager::XgetDeviceListFile()), listOf ({}));
        EXPECT_EQ (registry->XgetNumberOfDevices(), 0);
        EXPECT_TRUE (log.XgetText().contains ("XPhysicalDeviceManager::xloadDeviceListXML: Cannot read "));
        EXPECT_FALSE (log.XgetText().contains ("SECRET"));
    }
}

TEST (XPhysicalDeviceList, FailedWriteLeavesTheOldFile)
{
    RegistryScope registry (true);
    const auto file = XPhysicalDeviceManager::XgetDeviceListFile();
    ASSERT_TRUE (file.replaceWithText ("old", false, false, "\n"));

    // A temporary file that cannot be made: a process that may open no more files.
    XLogCapture log;
    EXPECT_EQ (korveltest::withoutFreeDescriptor ([&] { return registry->XupdateSystemDeviceList(); }), 0);
    EXPECT_EQ (log.XcountErrorLines ("XPhysicalDeviceManager->xupdateDeviceListXML: Cannot open device list file"), 1);
    EXPECT_EQ (contentOf (file), "old");
}

// The list read on a thread of its own while the message thread keeps asking the registry: the
// reader calls the managers (which wait for the message-thread lock) with no lock of the
// registry held, so neither waits on the other.
TEST (XPhysicalDeviceList, ReadOffTheMessageThreadWhileTheMessageThreadAsks)
{
    RegistryScope registry (false, [] (const File& folder)
    {
        String records;
        for (uint64 index = 0; index < 8; ++index)
        {
            auto record = cabrelonRecord (C_dspID + index, "Unit " + String ((int) index), C_dspModelA);
            records += recordText (*record, folder);
        }
        folder.getChildFile ("Devices.xml").replaceWithText (listOf (records), false, false, "\n");
    });
    registry->XstopService();

    std::atomic<bool> done { false };
    std::thread reader ([&] { registry->XstartService (true); done = true; });

    const auto end = Time::getMillisecondCounter() + 20000;
    while (! done && Time::getMillisecondCounter() < end)
    {
        registry->XgetNumberOfDevices();
        korveltest::dispatchMessages (1);
    }

    ASSERT_TRUE (done.load()) << "the reader and the message thread wait on each other";
    reader.join();
    drain();
    EXPECT_EQ (registry->XgetNumberOfDevices(), 8);
    EXPECT_EQ (registry.events.take().size(), 8u);
}
