#include "KorvelDataModel/KorvelDevice/XCabrelonSMDevice.h"
#include "KorvelDataModel/XDeviceCompileTestSupport.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectSiteMasterContainers.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/XPhysicalDeviceTestRecording.h"
#include "KorvelDataModel/XProjectListTestSupport.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelProxy/CabrelonPanelTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLUtility.h"
#include "support/FakeProjectContainer.h"
#include "support/TestWaits.h"
#include "BinaryData.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

// The site master: its compile of web pages, schedules and the 3rd-party table into the file
// tree of its unit, and the push of that tree through the unit's proxy to a fake unit.
using namespace korveltest;

namespace
{
    constexpr KorvelObjectID C_siteMasterModelID = 700070;
    constexpr KorvelObjectID C_webPageObjectID = 130015;
    constexpr int64 C_unitID = 512;

    //==============================================================================
    // The site master's three containers and the entries of two of them, as the project's
    // subsystem will make them.
    struct FakeWebServer : public XProjectWebServerContainer      {};
    struct FakeScheduleList : public XProjectScheduleContainer     {};
    struct FakeThirdPartyTable : public XProjectThirdPartyControlContainer {};

    // A schedule that writes the line it is given, or fails.
    struct FakeSchedule : public XProjectScheduleComponent
    {
        bool XgenerateScheduleConfigFile (FileOutputStream& stream) override
        {
            return ! fail && XXMLUtility::XappendText (&stream, line);
        }

        String line;
        bool fail = false;
    };

    // A 3rd-party entry that writes its line with the device ID the map gives its device.
    struct FakeThirdPartyEntry : public XProjectThirdPartyControlComponent
    {
        bool XcompileComponent (XDeviceIDMap& deviceIDs) override
        {
            if (! deviceIDs.contains (device))
                return false;
            deviceID = deviceIDs[device];
            return true;
        }

        bool XgenerateThirdPartyConfigFile (FileOutputStream& stream) override
        {
            return XXMLUtility::XappendText (&stream, "<DSP CONTROL_ID=\"" + XgetComponentName() + "\" DEV=\"0x"
                                                      + String::formatted ("%012llX", (unsigned long long) deviceID) + "\"></DSP>\n");
        }

        short device = 0;
        int64 deviceID = 0;
    };

    // A site-master unit whose proxy records its commands.
    struct RecordedUnit
    {
        explicit RecordedUnit (int64 id = C_unitID)
        {
            record.XsetDeviceID ((uint64) id);
            record.XsetDeviceName ("Site Unit");
            proxy = std::make_unique<Recording<XCabrelonSMDeviceProxy>> (&record);
            entry = std::make_unique<XCabrelonSMPhysicalDevice> (proxy.get());
        }

        XCabrelonDeviceID record;
        std::unique_ptr<Recording<XCabrelonSMDeviceProxy>> proxy;
        std::unique_ptr<XCabrelonSMPhysicalDevice> entry;
    };

    // A site master of the project with its three containers.
    struct Site
    {
        XCabrelonSMDevice* device = nullptr;
        FakeWebServer* web = nullptr;
        FakeScheduleList* schedules = nullptr;
        FakeThirdPartyTable* table = nullptr;

        XControlPanelWebContainer* addPage (const String& name, const String& password = {})
        {
            auto* page = dynamic_cast<XControlPanelWebContainer*> (XBaseObject::XcreateObject (C_webPageObjectID, nullptr, nullptr));
            EXPECT_NE (page, nullptr);
            page->XsetName (name);
            var value (password);
            if (password.isNotEmpty())
                EXPECT_TRUE (page->XupdatePropertyAttributes (XControlPanelContainer::C_propertyPassword, value));
            web->XaddChild (page);
            return page;
        }

        File folder() const     { return XCabrelonSMDevice::XgetDeviceFolder ((int64) device->XgetMappedDeviceID()); }
        File webFile (const String& name) const    { return folder().getChildFile ("web").getChildFile (name); }
    };

    using Outcome = XDeviceCompileTest::XCompileOutcome;

    String text (const File& file)      { return file.loadFileAsString(); }

    String line (int row, const String& name)    { return XLiteral::XgetString (row) + name + "\n"; }

    const String C_declaration ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n");

    String homePage (const String& buttons)
    {
        const String& edition = XOem::XgetOemName();
        return "<!DOCTYPE html>\n<html lang=\"en\">\n"
               "<head>\n<meta charset=\"utf-8\" name=\"viewport\" content=\"width=device-width; initial-scale=1.0; maximum-scale=1.0;\">\n"
               "<title>" + edition + " Web Control Home</title>\n"
               "<link rel=\"stylesheet\" href=\"styles/XHome.css\" />\n"
               "</head>\n<body bgcolor=\"black\">\n"
               "<div class=\"XHeader\">\n<p>" + edition + " Web Control Home</p></div>\n"
               "<div class=\"XButtonList\" align=\"center\">\n" + buttons + "</div>\n</body>\n</html>\n";
    }

    String button (const String& value, const String& webName)
    {
        return "<div><input class=\"XPageButton\" type=\"button\" value=\"" + value
               + "\" onClick=\"window.location='cgi/XLogin.php?PAGE=" + webName + ".html'\"></div>\n";
    }

    class XCabrelonSMDeviceTest : public ::testing::Test
    {
    protected:
        XCabrelonSMDeviceTest()
        {
            // The site master's model, as the definition library holds it.
            XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
            const auto element = XDefinitionTest::xparse ("<DEFINITION ID=\"700070\" NAME=\"SM-700070\"/>");
            EXPECT_TRUE (definition->XloadXML (element.get()));
            EXPECT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (
                KorvelDefintionLibraryTaldorDevice, (unsigned int) C_siteMasterModelID, definition.get()));

            project.XinitContainerChecker (true, true);
            project.XsetName ("Show");
            auto* settings = XSystemSetting::XgetInstance();
            savedApplication = settings->applicationName;
            settings->applicationName = "Palvet Designer";
        }

        ~XCabrelonSMDeviceTest() override
        {
            XSystemSetting::XgetInstance()->applicationName = savedApplication;
        }

        Site addSite (XPhysicalDevice* unit, const String& name = "Site Master")
        {
            Site site;
            site.device = dynamic_cast<XCabrelonSMDevice*> (XBaseObject::XcreateObject (C_siteMasterModelID, &project, unit));
            EXPECT_NE (site.device, nullptr);
            project.XaddChild (site.device);
            site.device->XsetName (name);
            site.web = new FakeWebServer();
            site.table = new FakeThirdPartyTable();
            site.schedules = new FakeScheduleList();
            site.device->XaddChild (site.web);
            site.device->XaddChild (site.table);
            site.device->XaddChild (site.schedules);
            return site;
        }

        Outcome compile (Site& site)
        {
            return XDeviceCompileTest::xcompileDevice (*site.device, maps, KorvelDSPNetlistUnchanged);
        }

        cabrelonpanel::ScopedDataFolder data;
        FakeProjectContainer project;
        XDeviceCompileTest::XCompileMaps maps;
        String savedApplication;
    };

    // What the page writer alone writes for a page at that index: the compile must leave the
    // same bytes.
    std::pair<String, String> writtenAlone (XControlPanelWebContainer& page, int index)
    {
        const File folder = File::createTempFile ("alone");
        XSizableComponent::XWebControlMap map;
        StringArray written;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        int pageIndex = index;
        EXPECT_TRUE (page.XgenerateContainerWebFiles (folder, map, pageIndex, written, status, message));
        XCabrelonSMDevice::xcleanupControlHash (map);
        const String webName = XUtility::XconvertStringToWebString (page.XgetComponentName());
        std::pair<String, String> files { text (folder.getChildFile (webName + ".html")),
                                          text (folder.getChildFile ("javascript/XObjectList_" + String (index) + ".js")) };
        folder.deleteRecursively();
        return files;
    }
}

//==============================================================================
// Two pages, Main Hall with a password and Lobby: the home page with a button each, the one
// password, both pages and their object lists numbered 0 and 1, the empty configuration, the
// project, schedule and translator files, all in the unit's own folder.
TEST_F (XCabrelonSMDeviceTest, TwoPagesOneWithAPasswordWriteTheUnitsFileTreeByteForByte)
{
    RecordedUnit unit;
    auto site = addSite (unit.entry.get());
    auto* hall = site.addPage ("Main Hall", "1234");
    auto* lobby = site.addPage ("Lobby");

    auto* schedule = new FakeSchedule();
    schedule->line = "<SCHEDULE TYPE=\"Daily\"></SCHEDULE>\n";
    site.schedules->XaddChild (schedule);
    auto* entry = new FakeThirdPartyEntry();
    entry->XsetName ("Volume");
    entry->device = 7;
    site.table->XaddChild (entry);
    maps.all.set (7, 0x0A0B0C0D0E0FLL);

    const auto outcome = compile (site);

    ASSERT_TRUE (outcome.result) << outcome.message;
    EXPECT_TRUE (outcome.mapped);
    EXPECT_EQ (outcome.name, String ("Site Unit"));
    EXPECT_EQ (outcome.status, KorvelResultStatusOK);
    EXPECT_EQ (outcome.modified, KorvelDSPNetlistNotChecked);
    EXPECT_EQ (outcome.message, String());
    ASSERT_NE (site.device->XgetWebFileList(), nullptr);
    EXPECT_EQ (site.device->XgetWebFileList()->XgetNumberOfFiles(), 0);
    ASSERT_NE (site.device->XgetImageList(), nullptr);

    const File folder = site.folder();
    EXPECT_EQ (folder, data.folder.getChildFile ("web/site_512"));
    EXPECT_EQ (text (site.webFile ("index.html")), homePage (button ("Main Hall", "Main_Hall") + button ("Lobby", "Lobby")));
    EXPECT_EQ (text (site.webFile ("password.conf")),
               "<KORVEL>\n<PAGE>\n  <PAGE_NAME>Main_Hall.html</PAGE_NAME>\n  <PASSWORD>1234</PASSWORD>\n</PAGE>\n</KORVEL>");
    EXPECT_EQ (text (site.webFile ("webserver.conf")), C_declaration + "<KORVEL>\n<DSP_DATA>\n</DSP_DATA>\n</KORVEL>");
    // The project's own "project.conf": it lists DSP processors, and the site master is none.
    EXPECT_EQ (text (folder.getChildFile ("project.conf")),
               C_declaration + "<KORVEL>\n<PROJECT NAME=\"Show\">\n</PROJECT>\n</KORVEL>\n");
    EXPECT_EQ (text (folder.getChildFile ("scheduler.conf")),
               C_declaration + "<KORVEL>\n<SCHEDULE_LIST>\n<SCHEDULE TYPE=\"Daily\"></SCHEDULE>\n</SCHEDULE_LIST>\n</KORVEL>");
    EXPECT_EQ (text (folder.getChildFile ("translator.conf")),
               C_declaration + "<KORVEL>\n<TRANSLATOR_TABLE>\n<DSP CONTROL_ID=\"Volume\" DEV=\"0x0A0B0C0D0E0F\"></DSP>\n"
                               "</TRANSLATOR_TABLE>\n</KORVEL>");

    const auto hallAlone = writtenAlone (*hall, 0);
    const auto lobbyAlone = writtenAlone (*lobby, 1);
    EXPECT_EQ (text (site.webFile ("Main_Hall.html")), hallAlone.first);
    EXPECT_EQ (text (site.webFile ("javascript/XObjectList_0.js")), hallAlone.second);
    EXPECT_EQ (text (site.webFile ("Lobby.html")), lobbyAlone.first);
    EXPECT_EQ (text (site.webFile ("javascript/XObjectList_1.js")), lobbyAlone.second);
    EXPECT_TRUE (hallAlone.first.contains ("Main Hall"));

    // Nothing lands outside the unit's folder but the data folder's own web folder itself.
    EXPECT_FALSE (data.folder.getChildFile ("web/index.html").exists());
    EXPECT_FALSE (data.folder.getChildFile ("project.conf").exists());

    // The passwords are their owner's alone.
    struct stat info {};
    ASSERT_EQ (::stat (site.webFile ("password.conf").getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 077, 0u);
}

// An unmapped site master is passed over: true, status 1, nothing written and no list made.
TEST_F (XCabrelonSMDeviceTest, AnUnmappedSiteMasterIsPassedOver)
{
    auto site = addSite (nullptr);
    site.addPage ("Lobby");

    const auto outcome = compile (site);

    EXPECT_TRUE (outcome.result);
    EXPECT_FALSE (outcome.mapped);
    EXPECT_EQ (outcome.status, KorvelResultStatusWarning);
    EXPECT_EQ (site.device->XgetWebFileList(), nullptr);
    EXPECT_FALSE (data.folder.getChildFile ("web").exists());
}

// A web server without pages: the two message blocks, no password, an empty configuration, and
// the schedule and translator files with their frames alone.
TEST_F (XCabrelonSMDeviceTest, AnEmptyWebServerGivesTheTwoMessageBlocks)
{
    RecordedUnit unit;
    auto site = addSite (unit.entry.get());

    const auto outcome = compile (site);

    ASSERT_TRUE (outcome.result) << outcome.message;
    EXPECT_EQ (text (site.webFile ("index.html")),
               homePage ("<div class=\"XMessage\">\n<p>No control page defined!</p></div>\n"
                         "<div class=\"XMessage\">\n<p>Please use \"Palvet Designer\" to setup web control page</p></div>\n"));
    EXPECT_EQ (text (site.webFile ("password.conf")), "<KORVEL>\n</KORVEL>");
    EXPECT_EQ (text (site.webFile ("webserver.conf")), C_declaration + "<KORVEL>\n<DSP_DATA>\n</DSP_DATA>\n</KORVEL>");
    EXPECT_EQ (text (site.folder().getChildFile ("scheduler.conf")),
               C_declaration + "<KORVEL>\n<SCHEDULE_LIST>\n</SCHEDULE_LIST>\n</KORVEL>");
    EXPECT_EQ (text (site.folder().getChildFile ("translator.conf")),
               C_declaration + "<KORVEL>\n<TRANSLATOR_TABLE>\n</TRANSLATOR_TABLE>\n</KORVEL>");
}

// Every failed compile: status 2, a line that says why, and neither list held, so that no push
// can send a half-made tree. A second page that fails ("Main_Hall" beside "Main Hall" would
// overwrite the first one's file and share its password) names both pages and stops the
// compile before the schedule and translator files.
TEST_F (XCabrelonSMDeviceTest, AFailedCompileSaysWhyAndHoldsNoList)
{
    struct Case
    {
        const char* what;
        std::function<void (Site&)> arrange;
        StringArray expectedInMessage;
        bool pagesStopped;
    };

    const Case cases[] {
        { "a second page whose web name is the first one's",
          [] (Site& site) { site.addPage ("Main Hall", "1234"); site.addPage ("Main_Hall"); },
          { "\"Main Hall\"", "\"Main_Hall\"", "Main_Hall.html" }, true },
        { "a second page named with a slash beside its web name",
          [] (Site& site) { site.addPage ("a/b"); site.addPage ("a_b"); },
          { "\"a/b\"", "\"a_b\"" }, true },
        { "a schedule line that fails",
          [] (Site& site) { auto* s = new FakeSchedule(); s->fail = true; site.schedules->XaddChild (s); },
          { "\nError generating config file." }, false },
        { "a 3rd-party entry whose device is not in the project",
          [] (Site& site) { auto* e = new FakeThirdPartyEntry(); e->device = 99; site.table->XaddChild (e); },
          { "\nError generating config file." }, false },
        { "no schedule list",
          [] (Site& site) { site.device->XremoveChild (site.schedules); site.schedules = nullptr; },
          { XLiteral::XgetString (71) + "SM0001\n" }, false },
        { "no data folder to write into",
          [] (Site&) { XSystemSetting::XgetInstance()->systemDataFolder = String(); },
          { XLiteral::XgetString (71) + "SM0001\n" }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        data.folder.deleteRecursively();
        data.folder.createDirectory();
        XSystemSetting::XgetInstance()->systemDataFolder = data.folder.getFullPathName();
        RecordedUnit unit;
        auto site = addSite (unit.entry.get());
        c.arrange (site);

        const auto outcome = compile (site);

        EXPECT_FALSE (outcome.result);
        EXPECT_EQ (outcome.status, KorvelResultStatusError);
        for (const auto& expected : c.expectedInMessage)
            EXPECT_TRUE (outcome.message.contains (expected)) << outcome.message;
        EXPECT_EQ (site.device->XgetWebFileList(), nullptr);
        EXPECT_EQ (site.device->XgetImageList(), nullptr);

        if (c.pagesStopped)
        {
            EXPECT_TRUE (outcome.message.endsWith ("\nError compiling web control page."));
            EXPECT_TRUE (site.webFile ("javascript/XObjectList_0.js").existsAsFile());
            EXPECT_FALSE (site.webFile ("javascript/XObjectList_1.js").exists());
            EXPECT_FALSE (site.folder().getChildFile ("scheduler.conf").exists());
            EXPECT_FALSE (site.folder().getChildFile ("translator.conf").exists());
        }

        project.XremoveChild (site.device);   // deletes it
    }
}

// The user's texts stay text: a page name that would end the button's value and a password that
// would break password.conf read back as they were written.
TEST_F (XCabrelonSMDeviceTest, PageNamesAndPasswordsAreEscapedAndReadBack)
{
    const String name ("x\"><b>'y");
    const String password ("a<b&c");
    RecordedUnit unit;
    auto site = addSite (unit.entry.get());
    site.addPage (name, password);
    site.addPage ("a/b");

    const auto outcome = compile (site);
    ASSERT_TRUE (outcome.result) << outcome.message;

    const auto passwords = parseXML (text (site.webFile ("password.conf")));
    ASSERT_NE (passwords, nullptr);
    const auto* page = passwords->getChildByName ("PAGE");
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->getChildElementAllSubText ("PAGE_NAME", {}), String ("x___b__y.html"));
    EXPECT_EQ (page->getChildElementAllSubText ("PASSWORD", {}), password);
    EXPECT_EQ (passwords->getNumChildElements(), 1);

    // Each button element read on its own: its value is the page name, its link the web name.
    const String home = text (site.webFile ("index.html"));
    StringArray buttons;
    for (const auto& homeLine : StringArray::fromLines (home))
        if (homeLine.startsWith ("<div><input"))
            buttons.add (homeLine.fromFirstOccurrenceOf ("<div>", false, false).upToLastOccurrenceOf ("></div>", false, false) + "/>");

    ASSERT_EQ (buttons.size(), 2);
    const std::pair<String, String> expected[] { { name, "x___b__y" }, { "a/b", "a_b" } };
    for (int index = 0; index < 2; ++index)
    {
        const auto element = parseXML (buttons[index]);
        ASSERT_NE (element, nullptr) << buttons[index];
        EXPECT_EQ (element->getStringAttribute ("value"), expected[index].first);
        EXPECT_EQ (element->getStringAttribute ("onClick"),
                   "window.location='cgi/XLogin.php?PAGE=" + expected[index].second + ".html'");
    }

    EXPECT_TRUE (site.webFile ("a_b.html").existsAsFile());
}

//==============================================================================
// The push without a compile, after a failed compile and a second push: the row 68 line, the
// unit not listed and nothing queued. A unit that refuses the load: the row 75 line, listed.
TEST_F (XCabrelonSMDeviceTest, APushNeedsTheListsOfACompileAndReleasesThem)
{
    RecordedUnit unit;
    auto site = addSite (unit.entry.get());
    site.addPage ("Lobby");
    const String name ("Site Master");

    Array<XPhysicalDevice*> pushed;
    String message;
    EXPECT_FALSE (site.device->XpushProjectToPhysicalDevice (pushed, false, true, message));
    EXPECT_EQ (message, line (68, name));
    EXPECT_TRUE (pushed.isEmpty());

    ASSERT_TRUE (compile (site).result);
    message.clear();
    EXPECT_TRUE (site.device->XpushProjectToPhysicalDevice (pushed, false, true, message)) << message;
    EXPECT_EQ (pushed, Array<XPhysicalDevice*> { unit.entry.get() });
    EXPECT_EQ (unit.proxy->take (1).size(), 1);
    EXPECT_EQ (site.device->XgetWebFileList(), nullptr);
    EXPECT_EQ (site.device->XgetImageList(), nullptr);

    // A second push finds no list: the same files are not sent twice.
    pushed.clear();
    EXPECT_FALSE (site.device->XpushProjectToPhysicalDevice (pushed, false, true, message));
    EXPECT_EQ (message, line (68, name));
    EXPECT_TRUE (pushed.isEmpty());

    // A site-master entry bound to a proxy of another kind refuses the load.
    XCabrelonDeviceID record;
    record.XsetDeviceID ((uint64) C_unitID + 1);
    Recording<XCabrelonDSPDeviceProxy> dspProxy (&record);
    XCabrelonSMPhysicalDevice refusing (&dspProxy);
    auto other = addSite (&refusing, "Other");
    ASSERT_TRUE (compile (other).result);
    message.clear();
    EXPECT_FALSE (other.device->XpushProjectToPhysicalDevice (pushed, false, true, message));
    EXPECT_EQ (message, line (75, "Other"));
    EXPECT_EQ (pushed, Array<XPhysicalDevice*> { &refusing });
    EXPECT_EQ (other.device->XgetWebFileList(), nullptr);
}

//==============================================================================
namespace
{
    using cabrelonpanel::FakePanel;

    // A site-master unit on the fake panel of the rig, reached through a real proxy, under its
    // own device ID.
    struct ProxiedUnit
    {
        ProxiedUnit (const XCabrelonDeviceID& rigRecord, int64 id)
        {
            record.XcopyFromIDObject (&rigRecord, false);
            record.XsetDeviceID ((uint64) id);
            record.XsetDeviceName ("Site Unit");
            proxy = std::make_unique<XCabrelonSMDeviceProxy> (&record);
            entry = std::make_unique<XCabrelonSMPhysicalDevice> (proxy.get());
        }

        // The pool's worker may still be finishing a load of the proxy's: it goes once none holds it.
        ~ProxiedUnit()
        {
            EXPECT_TRUE (cabrelonpanel::waitUntilUnpinned (proxy.get()));
        }

        XCabrelonDeviceID record;
        std::unique_ptr<XCabrelonSMDeviceProxy> proxy;
        std::unique_ptr<XCabrelonSMPhysicalDevice> entry;
    };

    // The remote names a push of pages with these web names loads, in the order the transfer
    // sends them: the files of the list (six, then the pages), then the assets.
    std::vector<std::string> pushedNames (const StringArray& webNames)
    {
        std::vector<std::string> names { "../conf/project.conf", "../conf/webserver.conf", "../conf/translator.conf",
                                         "../conf/scheduler.conf", "index.html", "../conf/password.conf" };
        // The pages are files: they go with the files, before the assets.
        for (int i = 0; i < webNames.size(); ++i)
        {
            names.push_back ((webNames[i] + ".html").toStdString());
            names.push_back ("javascript/XObjectList_" + std::to_string (i) + ".js");
        }
        for (int i = 0; i < XCabrelonSMDevice::C_styleFileCount; ++i)
            names.push_back (std::string ("styles/") + XCabrelonSMDevice::C_styleFileList[i]);
        for (int i = 0; i < XCabrelonSMDevice::C_javascriptFileCount; ++i)
            names.push_back (std::string ("javascript/") + XCabrelonSMDevice::C_javascriptFileList[i]);
        for (int i = 0; i < XCabrelonSMDevice::C_cgiFileCount; ++i)
            names.push_back (std::string ("cgi/") + XCabrelonSMDevice::C_cgiFileList[i]);
        return names;
    }

    std::string resourceBytes (const char* fileName)
    {
        int size = 0;
        const char* bytes = BinaryData::getNamedResource (XUtility::XconvertFileNameToResourceName (fileName).toRawUTF8(), size);
        return bytes != nullptr ? std::string (bytes, (size_t) size) : std::string();
    }

    // Waits until the fake has been told to reload its configuration (the transfer's end).
    bool waitForReload (FakePanel& panel)
    {
        return pumpUntil ([&panel]
        {
            const auto codes = panel.sent();
            return std::find (codes.begin(), codes.end(), (uint16_t) 71) != codes.end();
        }, C_faultWaitMs);
    }
}

// The push through the unit's proxy: the six files, the forty web assets and each page with its
// object list arrive under their remote names, each holding the bytes of its local file or of
// the embedded asset. A page named "a/b" arrives as "a_b.html".
TEST_F (XCabrelonSMDeviceTest, ThePushSendsTheFilesAssetsAndPagesByRemoteName)
{
    ASSERT_TRUE (PeerNetwork::available());
    cabrelonpanel::PanelRig rig;
    ProxiedUnit unit (rig.record, C_unitID);
    auto site = addSite (unit.entry.get());
    site.addPage ("Main Hall", "1234");
    site.web->XaddChild (new FakeSchedule());   // not a page: skipped, not counted
    site.addPage ("a/b");
    ASSERT_TRUE (compile (site).result);

    Array<XPhysicalDevice*> pushed;
    String message;
    ASSERT_TRUE (site.device->XpushProjectToPhysicalDevice (pushed, false, true, message)) << message;
    EXPECT_EQ (pushed, Array<XPhysicalDevice*> { unit.entry.get() });
    ASSERT_TRUE (waitForReload (rig.panel));

    const auto expected = pushedNames ({ "Main_Hall", "a_b" });
    const File folder = site.folder();
    const std::map<std::string, File> local {
        { "../conf/project.conf", folder.getChildFile ("project.conf") },
        { "../conf/webserver.conf", site.webFile ("webserver.conf") },
        { "../conf/translator.conf", folder.getChildFile ("translator.conf") },
        { "../conf/scheduler.conf", folder.getChildFile ("scheduler.conf") },
        { "index.html", site.webFile ("index.html") },
        { "../conf/password.conf", site.webFile ("password.conf") },
        { "Main_Hall.html", site.webFile ("Main_Hall.html") },
        { "javascript/XObjectList_0.js", site.webFile ("javascript/XObjectList_0.js") },
        { "a_b.html", site.webFile ("a_b.html") },
        { "javascript/XObjectList_1.js", site.webFile ("javascript/XObjectList_1.js") },
    };

    rig.panel.with ([&] (FakePanel& panel)
    {
        EXPECT_EQ (panel.loadedFiles, expected);
        for (size_t index = 10; index < 50 && index < expected.size(); ++index)
        {
            const auto fileName = expected[index].substr (expected[index].find ('/') + 1);
            const auto bytes = resourceBytes (fileName.c_str());
            EXPECT_FALSE (bytes.empty()) << fileName;
            EXPECT_EQ (panel.files[expected[index]], bytes) << fileName;
        }
        for (const auto& [remote, file] : local)
        {
            MemoryBlock bytes;
            ASSERT_TRUE (file.loadFileAsData (bytes)) << remote;
            EXPECT_EQ (panel.files[remote], bytes.toString().toStdString()) << remote;
        }
    });
}

// Two site masters compiled one after the other, then pushed: each unit gets its own pages,
// not the ones the later compile wrote.
TEST_F (XCabrelonSMDeviceTest, TwoSiteMastersCompiledThenPushedEachSendTheirOwn)
{
    ASSERT_TRUE (PeerNetwork::available());
    cabrelonpanel::PanelRig rig;
    ProxiedUnit firstUnit (rig.record, C_unitID);
    ProxiedUnit secondUnit (rig.record, C_unitID + 1);
    auto first = addSite (firstUnit.entry.get(), "First");
    auto second = addSite (secondUnit.entry.get(), "Second");
    first.addPage ("Alpha", "one");
    second.addPage ("Beta", "two");

    ASSERT_TRUE (compile (first).result);
    ASSERT_TRUE (compile (second).result);

    const std::pair<Site*, String> pushes[] { { &first, "Alpha" }, { &second, "Beta" } };
    for (const auto& [site, page] : pushes)
    {
        SCOPED_TRACE (page);
        rig.panel.clearSent();
        Array<XPhysicalDevice*> pushed;
        String message;
        ASSERT_TRUE (site->device->XpushProjectToPhysicalDevice (pushed, false, true, message)) << message;
        ASSERT_TRUE (waitForReload (rig.panel));

        rig.panel.with ([&] (FakePanel& panel)
        {
            EXPECT_EQ (panel.files["index.html"], text (site->webFile ("index.html")).toStdString());
            EXPECT_NE (panel.files["index.html"].find ("value=\"" + page.toStdString() + "\""), std::string::npos);
            EXPECT_EQ (panel.files.count ((page + ".html").toStdString()), 1u);
            EXPECT_NE (panel.files["../conf/password.conf"].find (page == "Alpha" ? "one" : "two"), std::string::npos);
        });
    }
}

//==============================================================================
// Both model IDs make a site master; its element wraps the base's body in its own tag; the
// validation before a save has nothing to check and never writes over what another step
// reported.
TEST_F (XCabrelonSMDeviceTest, TheModelsMakeASiteMasterThatWritesItsElementAndValidatesWithoutTouchingTheStatus)
{
    for (const KorvelObjectID id : { (KorvelObjectID) 700070, (KorvelObjectID) 700164 })
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, nullptr));
        EXPECT_NE (dynamic_cast<XCabrelonSMDevice*> (made.get()), nullptr) << id;
    }

    auto site = addSite (nullptr);
    const File file = data.folder.getChildFile ("element.xml");
    {
        FileOutputStream stream (file);
        ASSERT_TRUE (site.device->XupdateXML (&stream, false, false, false));
    }
    const String element = text (file);
    EXPECT_TRUE (element.startsWith ("\n<CABRELON_SITE_MASTER_DEVICE")) << element;
    EXPECT_TRUE (element.endsWith ("\n</CABRELON_SITE_MASTER_DEVICE>")) << element;

    KorvelResultStatus status = KorvelResultStatusError;
    String message ("earlier\n");
    EXPECT_TRUE (site.device->XvalidateDeviceForSave (status, message));
    EXPECT_EQ (status, KorvelResultStatusError);
    EXPECT_EQ (message, String ("earlier\n"));
}

//==============================================================================
// A site master made by the factory gets its three real children (web server with one page,
// 3rd-party table, schedule list) and compiles them: the scheduler and translator files hold
// the entries' own lines, escaped where the texts need it, and every file stays in the unit's
// folder.
TEST_F (XCabrelonSMDeviceTest, TheRealChildrenCompileIntoTheUnitsFiles)
{
    const XProjectListTest::ScopedTimeZone zone ("XST-9");
    RecordedUnit unit;
    auto* device = dynamic_cast<XCabrelonSMDevice*> (XBaseObject::XcreateObject (C_siteMasterModelID, &project, unit.entry.get()));
    ASSERT_NE (device, nullptr);
    project.XaddChild (device);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);

    auto* web = device->XgetWebServerContainer();
    auto* table = device->XgetThirdPartyControlContainer();
    auto* schedules = device->XgetScheduleContainer();
    ASSERT_EQ (device->XgetNumberOfChild(), 3);
    ASSERT_TRUE (web != nullptr && table != nullptr && schedules != nullptr);
    EXPECT_EQ (typeid (*web), typeid (XProjectWebServerContainer));
    EXPECT_EQ (typeid (*table), typeid (XProjectThirdPartyControlContainer));
    EXPECT_EQ (typeid (*schedules), typeid (XProjectScheduleContainer));
    ASSERT_EQ (web->XgetNumberOfChild(), 1);
    auto* page = dynamic_cast<XControlPanelWebContainer*> (web->XgetAllChildrenArray()[0]);
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (page->XreplaceName ("Lobby"));

    auto* schedule = dynamic_cast<XProjectScheduleComponent*> (XBaseObject::XcreateObject (78103, schedules, nullptr));
    ASSERT_NE (schedule, nullptr);
    schedule->XsetPresetID (3);
    schedule->XsetDateTime (Time (2020, 5, 1, 22, 5, 0, 0, false).toMilliseconds());   // 2 June 07:05 local
    schedule->XsetRecurringType (KorvelScheduleWeekly);
    schedule->XsetEndDateTime (Time (2020, 5, 29, 22, 5, 0, 0, false).toMilliseconds());
    schedules->XaddChild (schedule);

    auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (XBaseObject::XcreateObject (78105, table, nullptr));
    ASSERT_NE (entry, nullptr);
    entry->XsetName ("Hall \"Main\"");
    auto* address = entry->XgetParameterIDObject();
    address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
    address->XsetDeviceProjectPermID (7);
    address->XsetModuleDefinitionName ("Mix<A>");
    address->XsetModulePermID (12);
    address->XsetDSPModType (2);
    address->XsetDSPChannelID (1);
    address->XsetDSPParamID (5);
    entry->XsetPrecision (1);
    table->XaddChild (entry);
    maps.all.set (7, 0x12AB);

    const auto outcome = XDeviceCompileTest::xcompileDevice (*device, maps, KorvelDSPNetlistUnchanged);
    ASSERT_TRUE (outcome.result) << outcome.message;
    EXPECT_EQ (outcome.status, KorvelResultStatusOK);

    const File folder = XCabrelonSMDevice::XgetDeviceFolder ((int64) device->XgetMappedDeviceID());
    EXPECT_EQ (text (folder.getChildFile ("scheduler.conf")),
               C_declaration + "<KORVEL>\n<SCHEDULE_LIST>\n<SCHEDULE TYPE=\"Weekly\" PRESET=\"3\" START_DATE=\"2020-06-02\" "
                               "END_DATE=\"2020-06-30\" TIME=\"07:05\" MONTH=\"6\" DAY=\"2\" DAY_OF_WEEK=\"2\"></SCHEDULE>\n"
                               "</SCHEDULE_LIST>\n</KORVEL>");
    EXPECT_EQ (text (folder.getChildFile ("translator.conf")),
               C_declaration + "<KORVEL>\n<TRANSLATOR_TABLE>\n<DSP CONTROL_ID=\"Hall &quot;Main&quot;" + String::repeatedString (" ", 21)
                               + "\" DEV=\"0x0000000012AB\" NAME=\"Mix&lt;A&gt;\" MT=\"2\" MOD=\"12\" CH=\"1\" AUX=\"0\" PARAM=\"5\" "
                                 "PRECISION=\"1\"></DSP>\n</TRANSLATOR_TABLE>\n</KORVEL>");
    EXPECT_EQ (entry->XgetParameterIDObject()->XgetDevicePhysicalID(), 0x12ABu);

    const auto translator = parseXML (text (folder.getChildFile ("translator.conf")));
    ASSERT_NE (translator, nullptr);
    const auto* line = translator->getChildByName ("TRANSLATOR_TABLE")->getChildByName ("DSP");
    ASSERT_NE (line, nullptr);
    EXPECT_EQ (line->getStringAttribute ("CONTROL_ID").trimEnd(), String ("Hall \"Main\""));
    EXPECT_EQ (line->getStringAttribute ("NAME"), String ("Mix<A>"));

    EXPECT_NE (parseXML (text (folder.getChildFile ("web/password.conf"))), nullptr);
    EXPECT_TRUE (text (folder.getChildFile ("web/index.html")).contains (button ("Lobby", "Lobby")));

    // The element with its three children reads back into a new site master as it was.
    const File file = data.folder.getChildFile ("site.xml");
    {
        FileOutputStream stream (file);
        ASSERT_TRUE (device->XupdateXML (&stream, false, false, false));
    }
    const String written = text (file);
    EXPECT_TRUE (written.contains ("\n<WEB_SERVER DEF_ID=\"130014\"")) << written;
    EXPECT_TRUE (written.contains ("\n<THIRD_PARTY_CONTROL DEF_ID=\"130016\"")) << written;
    EXPECT_TRUE (written.contains ("\n<SCHEDULER DEF_ID=\"130017\"")) << written;

    auto* copy = dynamic_cast<XCabrelonSMDevice*> (XBaseObject::XcreateObject (C_siteMasterModelID, &project, nullptr));
    ASSERT_NE (copy, nullptr);
    project.XaddChild (copy);
    const auto element = parseXML (written);
    ASSERT_NE (element, nullptr);
    ASSERT_TRUE (copy->XloadXML (element.get()));
    ASSERT_NE (copy->XgetScheduleContainer(), nullptr);
    ASSERT_NE (copy->XgetThirdPartyControlContainer(), nullptr);
    ASSERT_NE (copy->XgetWebServerContainer(), nullptr);
    EXPECT_EQ (copy->XgetScheduleContainer()->XgetNumberOfChild(), 1);
    EXPECT_EQ (copy->XgetThirdPartyControlContainer()->XgetNumberOfChild(), 1);
    EXPECT_EQ (copy->XgetWebServerContainer()->XgetNumberOfChild(), 1);
}
