#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlConfirmScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlNetworkConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlNetworkConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigScreen.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/XCardTestSupport.h"
#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelUtility/XSystemSetting.h"
#include "XConsoleDialogTestSupport.h"
#include "PalvetDialogTestSupport.h"
#include "support/FakeTaldorPeers.h"
#include "support/PeerNetwork.h"
#include "support/FileWriting.h"
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <vector>

// The designer's controller network-configuration dialog against fake Taldor processors in the
// peer namespace: each holds its controller configuration as "/root/data/PalvetConfig.xml" and
// serves it over the real file requests, which the processor proxies fetch on their pool workers.

namespace
{
    using namespace korveltest;
    using PalvetDialogTest::countPixels;

    constexpr const char* C_devicePath = "/root/data/PalvetConfig.xml";

    // Pixels within `tolerance` of the colour in each channel: text is drawn smoothed, so only
    // the cores of its strokes hold the exact colour.
    int countNear (const Image& image, Rectangle<int> area, Colour colour, int tolerance = 24)
    {
        int count = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                if (std::abs (pixel.getRed() - colour.getRed()) <= tolerance && std::abs (pixel.getGreen() - colour.getGreen()) <= tolerance
                    && std::abs (pixel.getBlue() - colour.getBlue()) <= tolerance)
                    ++count;
            }
        return count;
    }

    // One configuration; `page` names its one page, so that two of the same name can be told apart.
    std::string xconfig (const String& name, const char* password, const String& page, int pages = 1)
    {
        String text = "<TALDOR_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"1\" NAME=\"" + name + "\"";
        if (password != nullptr)
            text << " LOAD_PASSWORD=\"" << password << "\"";
        text << ">";
        for (int index = 1; index <= pages; ++index)
            text << "<TALDOR_PANEL DEF_ID=\"130020\" COMP_ID=\"" << index << "\" NAME=\"" << page << (index > 1 ? String (index) : String())
                 << "\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\" BG_COLOR=\"steelblue\"></TALDOR_PANEL>";
        return (text + "</TALDOR_CONTROL_DEVICE>").toStdString();
    }

    std::string xfile (const std::string& configs)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL><KORVEL_HEADER XML_TYPE=\"3\"/>" + configs + "</KORVEL>";
    }

    // A Taldor processor in the peer namespace on ports of its own, serving its files.
    struct XFakeProcessor
    {
        explicit XFakeProcessor (const std::string& name)
        {
            FakeTaldorDeviceSettings settings;
            settings.controlPort = settings.updatePort = settings.groupPort = settings.udpPort = 0;
            settings.name = name;
            device = std::make_unique<FakeTaldorDevice> (settings);
            device->setResponder (files.responder());
        }

        ~XFakeProcessor()    { device->stop(); }

        FakeTaldorFileStore files;
        std::unique_ptr<FakeTaldorDevice> device;
    };

    // The processor proxy as the proxy manager hands it out once it went online and learnt that
    // the processor holds a controller configuration.
    class XConfigReportingProxy : public XTaldorDSPDeviceProxy
    {
    public:
        XConfigReportingProxy (const XTaldorDeviceID& record, bool reports) : XTaldorDSPDeviceProxy (&record)
        {
            hasPalvetConfigFile = reports;
        }
    };

    class XControlNetworkConfigDialogTest : public XConsoleDialogTest::XConsoleDialogFixture
    {
    protected:
        static void SetUpTestSuite()       { definitions = std::make_unique<XCardTest::XEmbeddedDefinitions>(); }
        static void TearDownTestSuite()    { definitions.reset(); }

        void SetUp() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::SetUp();
            if (IsSkipped())
                return;
            ASSERT_TRUE (PeerNetwork::available());
            ASSERT_TRUE (definitions->loaded);
            savedLevel = XLogger::C_CurrentLogLevel.load();
            XLogger::C_CurrentLogLevel = (int) XLogLevelNone;
            auto* settings = XSystemSetting::XgetInstance();
            savedFolder = settings->systemDataFolder.XgetCopy();
            running = std::make_unique<taldordevice::RunningService> (control, taldordevice::ServiceOptions { false, false });
            ASSERT_TRUE (running->started);

            // After the service, which points the data folder at its own.
            dataFolder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("control-network-config", "");
            ASSERT_TRUE (dataFolder.createDirectory());
            settings->systemDataFolder = dataFolder.getFullPathName();

            PalvetNetworkConfigScreen::C_processorSource = [this] (std::vector<XDeviceProxyPin>& list)
            {
                for (auto& proxy : proxies)
                    list.emplace_back (proxy.get());
            };
            dialog = XControlNetworkConfigDialog::XgetInstance();
            dialog->setSize (600, 480);
        }

        void TearDown() override
        {
            XConsoleDialogTest::XConsoleDialogFixture::TearDown();
            XControlNetworkConfigDialog::XclearInstance();
            PalvetNetworkConfigScreen::C_processorSource = nullptr;
            {
                // A proxy goes only once no worker runs a fetch of it, as its manager does.
                const XMessageThreadCheck::XAllowedWait shutDown ("the network configuration test's shut-down");
                for (auto& proxy : proxies)
                    EXPECT_TRUE (waitUntil ([&proxy] { return ! proxy->XisPinned(); }, C_faultWaitMs));
                proxies.clear();
                running.reset();
                processors.clear();
            }
            if (savedFolder.isNotEmpty())
                XSystemSetting::XgetInstance()->systemDataFolder = savedFolder;
            XLogger::C_CurrentLogLevel = savedLevel;
            dataFolder.deleteRecursively();
        }

        // A processor at the fake device; it reports a configuration, and the device holds
        // `content` at its path unless that is empty.
        XFakeProcessor& addProcessor (long long deviceID, const String& name, const std::string& content, bool reports = true)
        {
            processors.push_back (std::make_unique<XFakeProcessor> (name.toStdString()));
            auto& fake = *processors.back();
            EXPECT_TRUE (fake.device->isListening());
            if (! content.empty())
                fake.files.putFile (C_devicePath, content);

            XTaldorDeviceID record;
            unsigned char mac[6] = { 0x00, 0x1C, 0x2B, 0x3A, 0x49, (unsigned char) (0x30 + processors.size()) };
            unsigned char ip[4] = {};
            XUtility::XconvertStringToIPAddress (String (PeerNetwork::C_peerAddress), ip);
            record.XsetDeviceMac (mac);
            record.XsetDeviceID ((unsigned long long) deviceID);
            record.XsetDeviceIP (ip);
            record.XsetDeviceName (name);
            record.XsetDeviceModelName ("Taldor-X8");
            record.XsetControlPort ((unsigned int) fake.device->controlPort());
            record.XsetUpdatePort ((unsigned int) fake.device->updatePort());

            auto proxy = std::make_unique<XConfigReportingProxy> (record, reports);
            proxy->XobjectInitialize();
            proxy->XsetDeviceDefinitionCache (nullptr);
            proxies.push_back (std::move (proxy));
            return fake;
        }

        // The dialog refreshed and shown in a modal window, waiting (bounded) until every
        // fetched file has been read, which shows the refresh button.
        void openAndWait()
        {
            dialog->XloadDialogData();
            xshow (*dialog, "Control Panel Configuration");
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return list().XgetRefreshButton().isShowing(); }, 20000))
                << "the fetched files were never all read";
        }

        XControlNetworkConfigScreen& list()     { return *XControlNetworkConfigDialog::C_networkConfigScreen; }
        XControlConfirmScreen& confirm()        { return *XControlNetworkConfigDialog::C_confirmScreen; }
        File panelFile() const                  { return dataFolder.getChildFile ("ControlPanelConfig.xml"); }

        void choose (int row, int position)
        {
            auto* button = list().XgetConfigButton (row, position);
            ASSERT_NE (button, nullptr);
            ASSERT_TRUE (button->isShowing());
            xpress (*button);
            ASSERT_TRUE (confirm().isVisible());
        }

        // The page names of the panel file as the controller device reads it back.
        StringArray installedPages()
        {
            StringArray names;
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XTaldorControlDevice::C_defaultObjectID, nullptr, nullptr));
            auto* device = dynamic_cast<XTaldorControlDevice*> (made.get());
            if (device == nullptr || ! panelFile().existsAsFile() || ! device->XloadTaldorControlDeviceXML (panelFile().getFullPathName()))
                return names;
            for (auto* child : device->XgetAllChildrenArray())
                if (auto* page = dynamic_cast<XNamedComponent*> (child))
                    names.add (page->XgetComponentName());
            return names;
        }

        static inline std::unique_ptr<XCardTest::XEmbeddedDefinitions> definitions;
        taldordevice::RecordingControlListener control;
        std::unique_ptr<taldordevice::RunningService> running;
        std::vector<std::unique_ptr<XFakeProcessor>> processors;
        std::vector<std::unique_ptr<XConfigReportingProxy>> proxies;
        XControlNetworkConfigDialog* dialog = nullptr;
        File dataFolder;
        String savedFolder;
        int savedLevel = 0;
    };
}

//==============================================================================
// Three processors: two configurations, a file without any, two configurations. Each file is
// fetched under its device ID, the rows and buttons follow the files, and the row without
// configurations keeps its red "Querying device ..." line.
TEST_F (XControlNetworkConfigDialogTest, EachProcessorsFileIsFetchedUnderItsDeviceIDAndGivesOneButtonPerConfiguration)
{
    addProcessor (42, "Hall DSP", xfile (xconfig ("Lobby", nullptr, "first") + xconfig ("Lobby", nullptr, "second")));
    addProcessor (0x001C2B3A4959ll, "Empty DSP", xfile (""));
    addProcessor (7, "Stage DSP", xfile (xconfig ("Stage", "Secret", "stage") + xconfig ("Bar", "", "bar")));
    openAndWait();

    EXPECT_EQ (list().XgetRowCount(), 3);
    EXPECT_EQ (File (list().XgetFilePath (0)).getFileName(), String ("42PalvetConfig.xml"));
    EXPECT_EQ (File (list().XgetFilePath (1)).getFileName(), String (0x001C2B3A4959ll) + "PalvetConfig.xml");
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE (File (list().XgetFilePath (row)).existsAsFile()) << row;
    EXPECT_EQ (list().XgetButtonCount (0), 2);
    EXPECT_EQ (list().XgetButtonCount (1), 0);
    EXPECT_EQ (list().XgetButtonCount (2), 2);
    EXPECT_EQ (list().XgetConfigButton (2, 1)->getButtonText(), String ("Bar"));
    EXPECT_EQ (list().XgetContentHeight(), 100 + 4 * 35 + 35 + 30);
    EXPECT_EQ (list().getHeight(), 305);
    EXPECT_EQ (list().XgetConfigButton (0, 1)->getBounds(), Rectangle<int> ((600 - 385) / 2 + 180, 135, 200, 25));
    EXPECT_EQ (list().XgetRefreshButton().getBounds(), Rectangle<int> (600 - 140, 10, 110, 40));
    EXPECT_FALSE (list().XisTimerRunning());
    for (auto* processor : { processors[0].get(), processors[1].get(), processors[2].get() })
        EXPECT_GE (processor->device->count ("DownloadFile"), 1);

    // The second row's "Querying device ..." in red at (W - 385)/2 + 180, 170; the text above the
    // rows in grey; nothing red where the first row's buttons are.
    const auto image = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("control-network-config-list"));
    const auto origin = list().localPointToGlobal (Point<int>());
    const auto area = [&origin] (int x, int y, int w, int h) { return Rectangle<int> (origin.x + x, origin.y + y, w, h); };
    EXPECT_GT (countPixels (image, area (287, 170, 200, 30), 0xffff0000), 20);
    EXPECT_EQ (countPixels (image, area (287, 100, 200, 70), 0xffff0000), 0);
    EXPECT_GT (countNear (image, area (100, 10, 340, 80), Colours::grey), 100);
    EXPECT_EQ (countNear (image, area (100, 10, 340, 80), Colours::red, 60), 0);
}

// Of two configurations of the same name the second button installs the second element; a
// configuration without a load password shows no password row and is written whatever the
// editor holds. The panel file reads back through the controller device.
TEST_F (XControlNetworkConfigDialogTest, TheSecondOfTwoSameNamedConfigurationsIsTheOneWritten)
{
    addProcessor (42, "Hall DSP", xfile (xconfig ("Lobby", nullptr, "first") + xconfig ("Lobby", nullptr, "second")));
    openAndWait();

    choose (0, 1);
    EXPECT_FALSE (confirm().XisPasswordNeeded());
    EXPECT_FALSE (confirm().XgetPasswordEditor().isVisible());
    EXPECT_EQ (confirm().XgetMessageLabel().getText(),
               XLiteral::XgetString (386) + "Lobby" + XLiteral::XgetString (387) + "Hall DSP" + XLiteral::XgetString (388));
    EXPECT_TRUE (confirm().XgetMessageLabel().getText().contains ("Lobby\" from DSP device \"Hall DSP\""));
    EXPECT_FALSE (XControlNetworkConfigDialog::C_networkConfigScroll->isVisible());
    EXPECT_FALSE (dialog->XgetOkButton().isVisible());

    confirm().XgetPasswordEditor().setText ("anything", false);
    xpress (confirm().XgetApplyButton());
    EXPECT_EQ (xresult(), 1);
    EXPECT_TRUE (dialog->XneedReloadConfig());
    EXPECT_EQ (installedPages(), StringArray ("second"));
    EXPECT_EQ (korveltest::tempsBeside (dataFolder.getChildFile ("ControlPanelConfig.xml")), StringArray());
}

// A wrong load password: message 47, nothing written, still result 1 and no reload. The confirm
// screen shows the red password note; Return in the editor applies.
TEST_F (XControlNetworkConfigDialogTest, AWrongPasswordWarnsWritesNothingAndStillEndsWithOne)
{
    addProcessor (7, "Stage DSP", xfile (xconfig ("Stage", "Secret", "stage")));
    openAndWait();
    ASSERT_TRUE (panelFile().replaceWithText ("running panel"));

    choose (0, 0);
    EXPECT_TRUE (confirm().XisPasswordNeeded());
    ASSERT_TRUE (confirm().XgetPasswordEditor().isShowing());
    const int d = confirm().getHeight() / 2;
    EXPECT_EQ (confirm().XgetPasswordEditor().getBounds(), Rectangle<int> ((confirm().getWidth() - 250) / 2, d - 55, 250, 20));

    const auto image = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("control-network-config-password"));
    const auto note = confirm().XgetPasswordLabel().getScreenBounds();
    EXPECT_GT (countPixels (image, note, 0xffff0000), 20) << "the password note is not red";

    xtype (confirm().XgetPasswordEditor(), "secret");
    EXPECT_EQ (xresult(), 1);
    EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (47)));
    EXPECT_EQ (XLiteral::XgetString (47), String ("Invalid Password. Please retry."));
    EXPECT_FALSE (dialog->XneedReloadConfig());
    EXPECT_EQ (panelFile().loadFileAsString(), String ("running panel"));
}

// Escape in the password editor goes back to the list without applying; the right password
// with Return installs.
TEST_F (XControlNetworkConfigDialogTest, EscapeGoesBackAndReturnWithTheRightPasswordApplies)
{
    addProcessor (7, "Stage DSP", xfile (xconfig ("Stage", "Secret", "stage") + xconfig ("Bar", "", "bar")));
    openAndWait();

    choose (0, 0);
    xtypeThenEscape (confirm().XgetPasswordEditor(), "Secret");
    EXPECT_TRUE (XControlNetworkConfigDialog::C_networkConfigScroll->isVisible());
    EXPECT_FALSE (confirm().isVisible());
    EXPECT_TRUE (recorder.calls.empty());
    EXPECT_FALSE (panelFile().exists());

    // The selection stays; an empty load password asks for none.
    EXPECT_EQ (list().XgetSelectedRow(), 0);
    choose (0, 1);
    EXPECT_FALSE (confirm().XisPasswordNeeded());
    xpress (confirm().XgetCancelButton());
    EXPECT_TRUE (dialog->XgetOkButton().isShowing());

    choose (0, 0);
    xtype (confirm().XgetPasswordEditor(), "Secret");
    EXPECT_EQ (xresult(), 1);
    EXPECT_TRUE (responder.texts.isEmpty());
    EXPECT_TRUE (dialog->XneedReloadConfig());
    EXPECT_EQ (installedPages(), StringArray ("stage"));
}

// The panel file is replaced only when every write succeeded: a write that fails for want of
// disk room keeps the running panel file and the reload flag, and the dialog still ends with 1.
TEST_F (XControlNetworkConfigDialogTest, AFailedPanelWriteKeepsThePanelFileAndSetsNoReloadFlag)
{
    addProcessor (42, "Hall DSP", xfile (xconfig ("Lobby", nullptr, "big", 400)));
    openAndWait();
    ASSERT_TRUE (panelFile().replaceWithText ("running panel"));
    choose (0, 0);

    // Files of this process may grow no larger than 4 KiB while Apply is pressed: the disk is full.
    rlimit savedLimit {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &savedLimit), 0);
    const auto savedHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = savedLimit;
    small.rlim_cur = 4096;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
    xpress (confirm().XgetApplyButton());
    setrlimit (RLIMIT_FSIZE, &savedLimit);
    std::signal (SIGXFSZ, savedHandler);

    EXPECT_EQ (xresult(), 1);
    EXPECT_EQ (panelFile().loadFileAsString(), String ("running panel"));
    EXPECT_FALSE (dialog->XneedReloadConfig());

    // With room again the same configuration installs.
    EXPECT_TRUE (list().XapplyPalvetConfig ({}));
    EXPECT_TRUE (dialog->XneedReloadConfig());
    EXPECT_EQ (installedPages().size(), 400);
}

// A file that never arrives: the row keeps asking, the refresh button comes after 120 re-arms
// of the timer (the 121st tick); a refresh deletes the stale local copy first. Without any
// processor reporting a configuration the red message 390 and the refresh button show at once.
TEST_F (XControlNetworkConfigDialogTest, AFileThatNeverArrivesIsGivenUpAfter120TicksAndARefreshStartsOver)
{
    addProcessor (42, "Hall DSP", "");
    addProcessor (43, "Quiet DSP", "", false);
    const File stale = PalvetNetworkConfigScreen::XgetFetchedFile (42);
    ASSERT_TRUE (stale.replaceWithText (xfile (xconfig ("Old", nullptr, "old"))));

    dialog->XloadDialogData();
    EXPECT_FALSE (stale.exists()) << "the stale copy was read as if fetched";
    EXPECT_EQ (list().XgetRowCount(), 1);
    EXPECT_TRUE (list().XisTimerRunning());
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return processors[0]->device->count ("GetFileInfo") >= 1; }));

    for (int tick = 0; tick < 120; ++tick)
    {
        list().timerCallback();
        ASSERT_EQ (list().XgetRefreshButton().getParentComponent(), nullptr) << "tick " << tick;
    }
    EXPECT_EQ (list().XgetPollCount(), 120);
    EXPECT_TRUE (list().XisTimerRunning());
    list().timerCallback();
    EXPECT_EQ (list().XgetRefreshButton().getParentComponent(), &list());
    EXPECT_FALSE (list().XisTimerRunning());
    EXPECT_EQ (list().XgetButtonCount (0), 0);

    ASSERT_TRUE (waitUntil ([this] { return ! proxies[0]->XisPinned(); }, C_faultWaitMs));
    proxies.clear();
    processors.clear();
    xshow (*dialog, "Control Panel Configuration");
    xpress (list().XgetRefreshButton());
    EXPECT_EQ (list().XgetRowCount(), 0);
    EXPECT_FALSE (list().XisTimerRunning());
    ASSERT_TRUE (list().XgetRefreshButton().isShowing());

    const auto image = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("control-network-config-none"));
    const auto origin = list().localPointToGlobal (Point<int>());
    EXPECT_GT (countPixels (image, Rectangle<int> (origin.x + 100, origin.y + 10, 340, 80), 0xffff0000), 50);

    // "Cancel" ends with 0, nothing replaced.
    xpress (dialog->XgetCancelButton());
    EXPECT_EQ (xresult(), 0);
    EXPECT_FALSE (dialog->XneedReloadConfig());
}

// The window's close request ends the dialog with its cancel result.
TEST_F (XControlNetworkConfigDialogTest, TheCloseButtonEndsWithZero)
{
    openAndWait();
    ASSERT_TRUE (xcloseButton (*dialog));
    EXPECT_TRUE (xdialogClosed());
    EXPECT_EQ (xresult(), 0);
}
