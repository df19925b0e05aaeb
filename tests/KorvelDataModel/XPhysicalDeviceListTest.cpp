#include "XPhysicalDeviceManagerTestSupport.h"
#include "KorvelProxy/XProxyListener.h"
#include "support/MessageDispatch.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"
#include "support/TicksFromTheTest.h"

#include <sys/stat.h>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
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

    // The additions are written (at the tick, or at a flush): the entries in the order of their
    // device IDs.
    addCabrelon (C_dspID, "Rack", C_dspModelA);
    auto gateway = gatewayRecord();
    XIP232DeviceProxyManager::XgetInstance()->XcreateOfflineDeviceProxy (C_gatewayID, gateway.get());
    ASSERT_TRUE (registry->XflushDeviceList());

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
    ASSERT_TRUE (registry->XflushDeviceList());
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
    ASSERT_TRUE (registry->XflushDeviceList());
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
    ASSERT_TRUE (registry->XflushDeviceList());
    EXPECT_EQ (contentOf (file), listOf (storedRecordText (C_dspID, registry.folder) + storedRecordText (C_panelID, registry.folder) + carried));
    addCabrelon (C_lostCabrelonID, "Old rack", C_dspModelA);
    ASSERT_TRUE (registry->XflushDeviceList());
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
        ASSERT_TRUE (registry->XflushDeviceList());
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

namespace
{
    // Every write of the list file, as the registry's seam sees it just before the write: on
    // which thread, and how many records the file held then (the previous write's).
    class ListWrites
    {
    public:
        explicit ListWrites (std::function<void()> alsoBefore = {})
        {
            XPhysicalDeviceManager::C_settings.beforeListWrite = [this, alsoBefore]
            {
                {
                    const std::lock_guard<std::mutex> guard (lock);
                    onMessageThread.push_back (MessageManager::getInstance()->isThisTheMessageThread());
                    recordsBefore.push_back (recordsOnDisk());
                }
                if (alsoBefore)
                    alsoBefore();
            };
        }

        ~ListWrites()   { XPhysicalDeviceManager::C_settings.beforeListWrite = nullptr; }

        static std::set<uint64> idsOnDisk()
        {
            MemoryBlock bytes;
            std::set<uint64> ids;
            if (! XPhysicalDeviceManager::XgetDeviceListFile().loadFileAsData (bytes))
                return ids;
            std::vector<XPhysicalDeviceManager::XStoredDevice> records;
            String error;
            if (XPhysicalDeviceManager::XreadDeviceList (bytes.getData(), bytes.getSize(), records, error))
                for (const auto& stored : records)
                    ids.insert (stored.record->XgetDeviceID());
            return ids;
        }

        static int recordsOnDisk()     { return (int) idsOnDisk().size(); }

        std::vector<bool> takeThreads()
        {
            const std::lock_guard<std::mutex> guard (lock);
            return onMessageThread;
        }

        std::vector<int> takeRecordsBefore()
        {
            const std::lock_guard<std::mutex> guard (lock);
            return recordsBefore;
        }

    private:
        std::mutex lock;
        std::vector<bool> onMessageThread;
        std::vector<int> recordsBefore;
    };

    std::set<uint64> unitIDs (uint64 first, int count)
    {
        std::set<uint64> ids;
        for (int index = 0; index < count; ++index)
            ids.insert (first + (uint64) index);
        return ids;
    }

    constexpr uint64 C_firstUnitID = 0x001234001000ull;
}

// 200 units found between two ticks: the list is written once (the tick's copy), on the writer's
// thread, never on the message thread that found them, and it reads back whole. Each unit used
// to rewrite the whole list on the thread that found it (200 writes, each with its sync).
TEST (XPhysicalDeviceList, TwoHundredUnitsFoundInOneTickAreWrittenOnceWholeOffTheMessageThread)
{
    const korveltest::TicksFromTheTest ticks;
    ListWrites writes;
    RegistryScope registry (true);

    for (int unit = 0; unit < 200; ++unit)
        ASSERT_NE (addCabrelon (C_firstUnitID + (uint64) unit, "Unit " + String (unit), C_dspModelA), nullptr);
    ASSERT_EQ (registry->XgetNumberOfDevices(), 200);

    registry->XtimerCallback();
    ASSERT_TRUE (registry->XflushDeviceList());

    const auto threads = writes.takeThreads();
    EXPECT_GE (threads.size(), 1u);
    EXPECT_LE (threads.size(), 2u) << "written " << threads.size() << " times for 200 units found in one tick";
    for (bool onMessageThread : threads)
        EXPECT_FALSE (onMessageThread) << "the message thread wrote the list";
    EXPECT_EQ (ListWrites::idsOnDisk(), unitIDs (C_firstUnitID, 200));
    EXPECT_EQ (korveltest::tempsBeside (XPhysicalDeviceManager::XgetDeviceListFile()), StringArray());

    // Nothing changed since: the next tick writes nothing.
    registry->XtimerCallback();
    ASSERT_TRUE (registry->XflushDeviceList());
    EXPECT_EQ (writes.takeThreads().size(), threads.size());
}

// Changes keep coming while a write is in progress: each tick's copy replaces the one still
// waiting, a write never puts an older list over a newer one, and the last change, made after
// the last tick, is on the disk once the service has stopped, or once the registry has ended.
TEST (XPhysicalDeviceList, TheLastChangeIsOnTheDiskAfterTheStopAndAfterTheEnd)
{
    for (const bool atTheEnd : { false, true })
    {
        SCOPED_TRACE (atTheEnd ? "the registry's end" : "the service's stop");
        const korveltest::TicksFromTheTest ticks;

        // The first write waits in its seam until the test lets it go.
        std::mutex lock;
        std::condition_variable changed;
        bool firstEntered = false, release = false;
        ListWrites writes ([&]
        {
            std::unique_lock<std::mutex> guard (lock);
            if (firstEntered)
                return;
            firstEntered = true;
            changed.notify_all();
            changed.wait_for (guard, std::chrono::seconds (20), [&] { return release; });
        });

        auto registry = std::make_unique<RegistryScope> (true);
        addCabrelon (C_firstUnitID, "Unit 0", C_dspModelA);
        (*registry)->XtimerCallback();
        {
            std::unique_lock<std::mutex> guard (lock);
            ASSERT_TRUE (changed.wait_for (guard, std::chrono::seconds (20), [&] { return firstEntered; }));
        }

        // While the first write is held: two more ticks' copies (the later replaces the earlier),
        // then a change after the last tick.
        for (int unit = 1; unit <= 4; ++unit)
        {
            addCabrelon (C_firstUnitID + (uint64) unit, "Unit " + String (unit), C_dspModelA);
            if (unit % 2 == 0)
                (*registry)->XtimerCallback();
        }
        addCabrelon (C_firstUnitID + 5, "Unit 5", C_dspModelA);
        {
            const std::lock_guard<std::mutex> guard (lock);
            release = true;
        }
        changed.notify_all();

        if (atTheEnd)
        {
            XPhysicalDeviceManager::XclearInstance();
            EXPECT_EQ (ListWrites::idsOnDisk(), unitIDs (C_firstUnitID, 6));
            registry.reset();
        }
        else
        {
            (*registry)->XstopService();
            EXPECT_EQ (ListWrites::idsOnDisk(), unitIDs (C_firstUnitID, 6));
        }

        // Each write found the list of the write before it: the counts only grow.
        const auto before = writes.takeRecordsBefore();
        EXPECT_TRUE (std::is_sorted (before.begin(), before.end())) << "an older list was written after a newer one";
        EXPECT_LE (before.size(), 4u);
        registry.reset();
    }
}

// A write that fails (here a folder stands at the list's name, so the new list cannot take it)
// is logged and loses nothing: once the way is clear, the service's stop or the registry's end
// writes the list again, with every entry. A failed write used to count as written: with no
// change after it, the stop and the end wrote nothing and the file never got the entry.
TEST (XPhysicalDeviceList, AFailedWriteIsWrittenAgainAtTheStopAndAtTheEnd)
{
    for (const bool atTheEnd : { false, true })
    {
        SCOPED_TRACE (atTheEnd ? "the registry's end" : "the service's stop");
        const korveltest::TicksFromTheTest ticks;
        XLogCapture log;
        auto registry = std::make_unique<RegistryScope> (true);
        ASSERT_TRUE ((*registry)->XflushDeviceList());
        const auto file = XPhysicalDeviceManager::XgetDeviceListFile();

        ASSERT_TRUE (file.deleteFile());
        ASSERT_TRUE (file.createDirectory());
        addCabrelon (C_firstUnitID, "Unit 0", C_dspModelA);
        (*registry)->XtimerCallback();
        EXPECT_FALSE ((*registry)->XflushDeviceList()) << "a failed write reported as written";
        EXPECT_TRUE (log.XgetText().contains ("XUtility::XwriteFile")) << log.XgetText();

        ASSERT_TRUE (file.deleteRecursively());
        if (atTheEnd)
            XPhysicalDeviceManager::XclearInstance();
        else
            (*registry)->XstopService();

        EXPECT_EQ (ListWrites::idsOnDisk(), unitIDs (C_firstUnitID, 1));
        registry.reset();
    }
}

// The registry's end while a device removal still runs on another thread past the wait: the
// registry is kept (never deleted under that call), and its list is written with the changes it
// holds all the same. Kept, it never reached its own end, and the last change never reached the
// disk.
TEST (XPhysicalDeviceList, ARegistryKeptAtTheEndWritesItsList)
{
    const korveltest::TicksFromTheTest ticks;
    XLogCapture log;
    RegistryScope registry (true);
    addCabrelon (C_firstUnitID, "Unit 0", C_dspModelA);
    addCabrelon (C_firstUnitID + 1, "Unit 1", C_dspModelA);
    ASSERT_TRUE (registry->XflushDeviceList());
    addCabrelon (C_firstUnitID + 2, "Unit 2", C_dspModelA);

    // The removal of unit 1 waits in the registry until the test lets it go.
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false, release = false;
    const auto savedSettings = XPhysicalDeviceManager::C_settings;
    XPhysicalDeviceManager::C_settings.removalCallWaitMs = 50;
    XPhysicalDeviceManager::C_settings.removalTakenOut = [&] (int64)
    {
        std::unique_lock<std::mutex> guard (lock);
        entered = true;
        changed.notify_all();
        changed.wait_for (guard, std::chrono::seconds (20), [&] { return release; });
    };
    std::thread removal ([] { EXPECT_TRUE (XPhysicalDeviceManager::XgetInstance()->XremoveOfflinePhysicalDevice (C_firstUnitID + 1)); });
    {
        std::unique_lock<std::mutex> guard (lock);
        ASSERT_TRUE (changed.wait_for (guard, std::chrono::seconds (20), [&] { return entered; }));
    }

    auto* kept = registry.registry;
    XPhysicalDeviceManager::XclearInstance();
    EXPECT_TRUE (log.XgetText().contains ("the registry is kept")) << log.XgetText();
    EXPECT_EQ (ListWrites::idsOnDisk(), (std::set<uint64> { C_firstUnitID, C_firstUnitID + 2 }));

    {
        const std::lock_guard<std::mutex> guard (lock);
        release = true;
    }
    changed.notify_all();
    removal.join();
    XPhysicalDeviceManager::C_settings = savedSettings;
    drain();
    delete kept;
}

// A proxy tells the registry of a change of its record (here a Dante device's new name) by a
// message it posts; the service's stop or the registry's end may come before that message is
// delivered (at the end it never is). The list on the disk still gets the change: a record other
// than the one last written is a change, heard of or not. The stop and the end used to write only
// after a change they had heard of, and the file kept the old name for good.
TEST (XPhysicalDeviceList, AChangeStillPostedByItsProxyIsOnTheDiskAfterTheStopAndAfterTheEnd)
{
    constexpr uint64 C_danteID = 0x0012340000F1ull;

    for (const bool atTheEnd : { false, true })
    {
        SCOPED_TRACE (atTheEnd ? "the registry's end" : "the service's stop");
        const korveltest::TicksFromTheTest ticks;
        auto registry = std::make_unique<RegistryScope> (true);
        auto* dante = addDante (C_danteID, "Stage", "Other Device", C_danteID);
        ASSERT_NE ((*registry)->XgetDevice ((int64) C_danteID), nullptr);
        drain();
        ASSERT_TRUE ((*registry)->XflushDeviceList());
        const auto file = XPhysicalDeviceManager::XgetDeviceListFile();
        ASSERT_TRUE (contentOf (file).contains ("NAME=\"Stage\"")) << contentOf (file);

        // The new name is in the proxy's record; the message that tells the registry is queued.
        dante->XdeviceOnlineStatusUpdate ("Hall", true);
        if (atTheEnd)
            XPhysicalDeviceManager::XclearInstance();
        else
            (*registry)->XstopService();

        const auto written = contentOf (file);
        EXPECT_TRUE (written.contains ("NAME=\"Hall\"")) << written;
        EXPECT_FALSE (written.contains ("NAME=\"Stage\"")) << written;
        registry.reset();
    }
}
