#include "KorvelJuceHeader.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNetworkInterfaceProvider.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLUtility.h"
#include "XDeviceIDTestSupport.h"
#include "XLogCapture.h"
#include "support/FileWriting.h"
#include <sys/stat.h>
#include <thread>

using namespace korvelidtest;

namespace
{
    // A host of the test's choosing.
    class FakeHost : public XNetworkInterfaceProvider
    {
    public:
        Array<IPAddress> XgetIPv4Addresses() override { return { IPAddress ("127.0.0.1"), IPAddress ("10.77.0.2") }; }
        Array<MACAddress> XgetMacAddresses() override
        {
            return { MACAddress(), MACAddress (mac ("00-1a-2b-3c-4d-5e").data()) };
        }
    };

    // The settings singleton with a data folder of the test's own and no identity yet; what the
    // test changes is put back afterwards.
    class XSystemDeviceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            settings = XSystemSetting::XgetInstance();
            savedDevice = std::move (settings->systemDevice);
            savedFolder = settings->systemDataFolder;
            savedHostIPs = settings->hostIPList;
            savedLastIP = settings->LAST_USED_IP;
            savedLastMac = settings->LAST_USED_MAC;
            savedLogToFile = settings->LOG_TO_FILE;
            savedLogLevel = XLogger::C_CurrentLogLevel;

            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-systemdevice", "");
            ASSERT_TRUE (folder.createDirectory().wasOk());
            settings->systemDataFolder = folder.getFullPathName();
            settings->LOG_TO_FILE = false;
            XNetworkInterfaceProvider::XsetInstance (std::make_shared<FakeHost>());
        }

        void TearDown() override
        {
            XNetworkInterfaceProvider::XclearInstance();
            settings->systemDevice = std::move (savedDevice);
            settings->systemDataFolder = savedFolder;
            settings->hostIPList = savedHostIPs;
            settings->LAST_USED_IP = savedLastIP;
            settings->LAST_USED_MAC = savedLastMac;
            settings->LOG_TO_FILE = savedLogToFile;
            XLogger::C_CurrentLogLevel = savedLogLevel;
            folder.deleteRecursively();
        }

        File identityFile() const { return folder.getChildFile ("SystemDevice.xml"); }

        // The text exactly as given (no line-end conversion).
        void writeIdentityFile (const String& text) const
        {
            ASSERT_TRUE (identityFile().replaceWithText (text, false, false, "\n"));
        }

        // What the root component does once it has an address: a new, empty Taldor record.
        XTaldorDeviceID& initialise (const String& macText, const String& ipText)
        {
            auto* record = new XTaldorDeviceID();
            settings->XinitializeSystemDevice (record, macText, ipText, { ipText });
            EXPECT_EQ (settings->systemDevice.get(), record);
            return *record;
        }

        // An identity file as a previous run saved it.
        void saveIdentity (const std::function<void (XTaldorDeviceID&)>& fill)
        {
            auto* record = new XTaldorDeviceID();
            fill (*record);
            settings->systemDevice.reset (record);
            ASSERT_TRUE (settings->XsaveSystemDeviceXML());
            settings->systemDevice.reset();
        }

        std::unique_ptr<XmlElement> readIdentityFile() const
        {
            String error;
            auto root = XXMLReader::XparseFile (identityFile(), error);
            EXPECT_NE (root, nullptr) << error;
            return root;
        }

        static int permissions (const File& file)
        {
            struct stat info {};
            if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
                return -1;
            return (int) (info.st_mode & 0777);
        }

        XSystemSetting* settings = nullptr;
        File folder;
        std::unique_ptr<XDeviceID> savedDevice;
        String savedFolder, savedLastIP, savedLastMac;
        StringArray savedHostIPs;
        bool savedLogToFile = false;
        int savedLogLevel = 1;
    };
}

TEST_F (XSystemDeviceTest, FirstRunTakesTheEmbeddedIdentityAndTheHostAddress)
{
    StringArray macs, addresses;
    XUtility::XgetSystemFilteredMacAddressList (macs);
    XUtility::XgetSystemFilteredIPAddressList (addresses);
    ASSERT_EQ (macs, StringArray ("00-1a-2b-3c-4d-5e"));
    ASSERT_EQ (addresses, StringArray ("10.77.0.2"));

    auto* record = new XTaldorDeviceID();
    settings->XinitializeSystemDevice (record, macs[0], addresses[0], addresses);

    EXPECT_EQ (record->XgetDeviceName(), "PalvetAPP");
    EXPECT_EQ (record->XgetDeviceModelName(), "PALVETAPP");
    EXPECT_EQ (record->XgetDeviceID(), 0x001A2B3C4D5Eull);
    EXPECT_EQ (macText (record->XgetDeviceMac()), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ (record->XgetDeviceIPString(), "10.77.0.2");
    EXPECT_EQ (record->XgetDeviceBroadcastIPString(), "255.255.255.255");
    EXPECT_EQ (record->XgetDeviceVersion(), "4.6.0");
    EXPECT_FALSE (record->XgetDeviceDHCPEnabled());
    EXPECT_EQ (settings->hostIPList, addresses);
    EXPECT_EQ (settings->LAST_USED_IP, "10.77.0.2");
    EXPECT_EQ (settings->LAST_USED_MAC, "00-1a-2b-3c-4d-5e") << "kept as given";
    EXPECT_FALSE (identityFile().exists()) << "only a save creates the file";
    EXPECT_TRUE (folder.getChildFile ("Settings.xml").existsAsFile());
}

TEST_F (XSystemDeviceTest, MacTextGivesTheDeviceID)
{
    struct Case { const char* macText; unsigned long long id; const char* mac; };
    const Case cases[] = {
        { "00-00-00-00-00-66", 102, "00-00-00-00-00-66" },
        { "", 128, "00-00-00-00-00-80" },  // the embedded identity's MAC stays
        { "00:1a:2b:3C:4d:5E", 0x001A2B3C4D5Eull, "00-1A-2B-3C-4D-5E" },
        { "not a mac", 0, "00-00-00-00-00-00" },
    };

    for (const auto& c : cases)
    {
        auto& record = initialise (c.macText, "");
        EXPECT_EQ (record.XgetDeviceID(), c.id) << c.macText;
        EXPECT_EQ (macText (record.XgetDeviceMac()), c.mac) << c.macText;
        EXPECT_EQ (record.XgetDeviceIPString(), "0.0.0.0");
        EXPECT_EQ (settings->LAST_USED_MAC, c.macText);
    }
}

TEST_F (XSystemDeviceTest, FileWithAnotherModelIsRewrittenWithTheEmbeddedModel)
{
    saveIdentity ([] (XTaldorDeviceID& r)
    {
        r.XsetDeviceName (String ("Lobby Panel"));
        r.XsetDeviceModelName (String ("OTHER"));
        r.XsetDeviceIP (ip ("10.0.0.9").data());
        r.XsetDeviceSubnetMask (ip ("255.0.0.0").data());
        r.XsetDeviceLocalPassword (String ("secret"));
    });

    auto& record = initialise ("00-1a-2b-3c-4d-5e", "10.77.0.2");
    EXPECT_EQ (record.XgetDeviceModelName(), "PALVETAPP");
    EXPECT_EQ (record.XgetDeviceName(), "Lobby Panel");
    EXPECT_EQ (record.XgetDeviceIPString(), "10.77.0.2");
    EXPECT_EQ (record.XgetDeviceBroadcastIPString(), "10.255.255.255");
    EXPECT_EQ (record.XgetDeviceLocalPassword(), "secret");

    const auto root = readIdentityFile();
    ASSERT_NE (root, nullptr);
    const auto* device = root->getChildByName ("DEVICE");
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getStringAttribute ("MODEL_NAME"), "PALVETAPP");
    EXPECT_EQ (device->getStringAttribute ("IP"), "10.0.0.9") << "the address reaches the file with the next save";
    EXPECT_EQ (device->getStringAttribute ("NAME"), "Lobby Panel");

    ASSERT_TRUE (settings->XsaveSystemDeviceXML());
    EXPECT_EQ (readIdentityFile()->getChildByName ("DEVICE")->getStringAttribute ("IP"), "10.77.0.2");
}

TEST_F (XSystemDeviceTest, FileWithTheSameModelIsLeftAloneAndTheLastDeviceDecides)
{
    const String text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n"
                        "<DEVICE NAME=\"First\" VERSION=\"1.0\" MODEL_NAME=\"PALVETAPP\" SERIAL_NO=\"S1\"/>\n"
                        "<DEVICE MODEL_NAME=\"PALVETAPP\" CONTROL_PORT=\"19150\"/>\n</KORVEL>";
    writeIdentityFile (text);

    auto& record = initialise ("00-00-00-00-00-66", "10.77.0.2");
    EXPECT_EQ (record.XgetDeviceName(), "") << "a common attribute only the first element carries is lost";
    EXPECT_EQ (record.XgetDeviceSerialNumber(), "");
    EXPECT_EQ (record.XgetControlPort(), 19150u);
    EXPECT_EQ (identityFile().loadFileAsString(), text);
}

TEST_F (XSystemDeviceTest, SavedFileHasTheCommonFrameAndOwnerOnlyPermissions)
{
    auto& record = initialise ("00-00-00-00-00-66", "10.77.0.2");
    record.XsetDeviceLocalPassword (String ("pass&word"));
    record.XsetDeviceName (String ("Room <1>"));
    ASSERT_TRUE (settings->XsaveSystemDeviceXML());

    const String text = identityFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n  <KORVEL_HEADER XML_TYPE=\"4\" "
                                  "XML_CONSOLE_APP=\"TaldorConsole\" XML_APP_VERSION=\"4.6.0\" XML_OEM_ID=\""))
        << text;
    EXPECT_TRUE (text.contains ("</KORVEL_HEADER>\n<DEVICE ID=\"102\" NAME=\"Room &lt;1&gt;\" MODEL_NAME=\"PALVETAPP\"")) << text;
    EXPECT_TRUE (text.endsWith ("\">\n</DEVICE>\n</KORVEL>")) << text;
    EXPECT_EQ (permissions (identityFile()), 0600) << "the file holds passwords";
    EXPECT_EQ (korveltest::tempsBeside (folder.getChildFile ("SystemDevice.xml")), StringArray());

    XTaldorDeviceID read;
    ASSERT_TRUE (read.XloadDeviceIDXML (readIdentityFile()->getChildByName ("DEVICE")));
    EXPECT_TRUE (read.XisTheSameID (&record));
    EXPECT_EQ (read.XgetDeviceLocalPassword(), "pass&word");
}

TEST_F (XSystemDeviceTest, UnreadableFileIsKeptAsBackupAndTheDefaultIsLoaded)
{
    struct Case { const char* what; const char* text; };
    const Case cases[] = {
        { "not XML", "<KORVEL><DEVICE NAME=\"Lobby\" LOCAL_PASS=\"" },
        { "no identity", "<?xml version=\"1.0\" ?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"4\"/></KORVEL>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const File backup (identityFile().getFullPathName() + "_Backup_1");
        backup.deleteFile();
        writeIdentityFile (c.text);

        XLogCapture log;
        auto& record = initialise ("00-00-00-00-00-66", "10.77.0.2");
        const String logged = log.XgetText();

        EXPECT_EQ (record.XgetDeviceName(), "PalvetAPP") << "not an empty identity";
        EXPECT_EQ (record.XgetDeviceModelName(), "PALVETAPP");
        EXPECT_EQ (record.XgetDeviceID(), 102u);
        EXPECT_EQ (backup.loadFileAsString(), c.text);
        EXPECT_EQ (permissions (backup), 0600);
        EXPECT_EQ (identityFile().loadFileAsString(), c.text) << "the set-up does not overwrite it";
        EXPECT_TRUE (logged.contains ("*ERROR  * XSystemSetting::XinitializeSystemDevice: " + identityFile().getFullPathName()
                                      + " holds no readable identity"))
            << logged;
    }
}

TEST_F (XSystemDeviceTest, UnreadableFileWithoutABackupIsNeverOverwritten)
{
    const char* const unreadable = "<KORVEL><DEVICE NAME=\"Lobby\" LOCAL_PASS=\"";
    writeIdentityFile (unreadable);
    auto backup = [this] (int n) { return File (identityFile().getFullPathName() + "_Backup_" + String (n)); };

    // Every backup name is taken by a folder that holds a file, so no backup can be made.
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE (backup (n).getChildFile ("inside").create().wasOk());

    XLogCapture log;
    auto& record = initialise ("00-00-00-00-00-66", "10.77.0.2");
    EXPECT_EQ (record.XgetDeviceName(), "PalvetAPP");

    // A rename would save the identity: it must not replace the only copy of the old file.
    record.XsetDeviceName (String ("Renamed"));
    EXPECT_FALSE (settings->XsaveSystemDeviceXML());
    EXPECT_EQ (identityFile().loadFileAsString(), unreadable);
    EXPECT_TRUE (log.XgetText().contains ("cannot be backed up; it is not overwritten")) << log.XgetText();

    // Once a backup can be made, the save makes it first and then replaces the file.
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE (backup (n).deleteRecursively());
    ASSERT_TRUE (settings->XsaveSystemDeviceXML());
    EXPECT_EQ (backup (1).loadFileAsString(), unreadable);
    EXPECT_EQ (permissions (backup (1)), 0600);
    EXPECT_EQ (readIdentityFile()->getChildByName ("DEVICE")->getStringAttribute ("NAME"), "Renamed");
}

TEST_F (XSystemDeviceTest, StatusFlagUpdatesReportChange)
{
    EXPECT_EQ (settings->XgetSystemDeviceStatusFlag(), 0u);
    EXPECT_FALSE (settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusUpdatingConfig, true)) << "no identity yet";
    EXPECT_FALSE (settings->XsaveSystemDeviceXML());

    initialise ("00-00-00-00-00-66", "10.77.0.2");
    EXPECT_TRUE (settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusUpdatingConfig, true));
    EXPECT_FALSE (settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusUpdatingConfig, true));
    EXPECT_TRUE (settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusInfoUpdated, true));
    EXPECT_EQ (settings->XgetSystemDeviceStatusFlag(), 0x180u);
    EXPECT_TRUE (settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusUpdatingConfig, false));
    EXPECT_FALSE (settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusUpdatingConfig, false));
    EXPECT_EQ (settings->XgetSystemDeviceStatusFlag(), 0x100u);
}

TEST_F (XSystemDeviceTest, ConcurrentStatusChangesLoseNoBit)
{
    initialise ("00-00-00-00-00-66", "10.77.0.2");
    const KorvelDeviceStatusFlag bits[] = { KorvelDeviceStatusBusy, KorvelDeviceStatusFlashing,
                                            KorvelDeviceStatusUpdatingConfig, KorvelDeviceStatusInfoUpdated };
    constexpr int rounds = 20000;

    std::vector<std::thread> threads;
    std::atomic<int> failures { 0 };
    for (auto bit : bits)
        threads.emplace_back ([this, bit, &failures]
        {
            // Each thread owns its bit, so every one of its changes must be reported.
            for (int round = 0; round < rounds; ++round)
                if (! settings->XupdateSystemDeviceStatusFlag (bit, true) || ! settings->XupdateSystemDeviceStatusFlag (bit, false))
                    ++failures;
            settings->XupdateSystemDeviceStatusFlag (bit, true);
        });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (failures.load(), 0);
    EXPECT_EQ (settings->XgetSystemDeviceStatusFlag(), 0x183u);
}

TEST_F (XSystemDeviceTest, ConcurrentSavesAllSucceed)
{
    initialise ("00-00-00-00-00-66", "10.77.0.2");
    constexpr int threadCount = 4;
    constexpr int saves = 25;

    std::vector<std::thread> threads;
    std::atomic<int> failures { 0 };
    for (int index = 0; index < threadCount; ++index)
        threads.emplace_back ([this, &failures]
        {
            for (int round = 0; round < saves; ++round)
                if (! settings->XsaveSystemDeviceXML())
                    ++failures;
        });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (failures.load(), 0);
    const auto root = readIdentityFile();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getChildByName ("DEVICE")->getStringAttribute ("NAME"), "PalvetAPP");
    EXPECT_EQ (korveltest::tempsBeside (folder.getChildFile ("SystemDevice.xml")), StringArray());
}

TEST_F (XSystemDeviceTest, PasswordsNeverReachTheLog)
{
    const String secret = "Zq7!canary";
    saveIdentity ([&secret] (XTaldorDeviceID& r)
    {
        r.XsetDeviceModelName (String ("OTHER"));  // makes the set-up save the file again
        r.XsetDeviceLocalPassword (secret);
        r.XsetDevicePassword (secret);
    });

    XLogger::C_CurrentLogLevel = XLogLevelDebug;
    XLogCapture log;
    auto& record = initialise ("00-1a-2b-3c-4d-5e", "10.77.0.2");
    EXPECT_EQ (record.XgetDeviceLocalPassword(), secret);
    settings->XsaveSystemDeviceXML();

    // And once more with a broken file that holds the password.
    writeIdentityFile ("<KORVEL><DEVICE LOCAL_PASS=\"" + secret + "\"");
    initialise ("00-1a-2b-3c-4d-5e", "10.77.0.2");
    const String logged = log.XgetText();

    EXPECT_TRUE (logged.contains ("10.77.0.2")) << "the capture sees the set-up's output";
    EXPECT_FALSE (logged.contains (secret)) << logged;
}
