#include "XLuaDriverEditorFakes.h"
#include "XPanelTestSupport.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingDialog.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlPanelEditor.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XLuaDriverEditorPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XLuaEditorTitleBar.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XUtility.h"
#include "../../KorvelID/XLogCapture.h"
#include "support/LuaDriverFixtures.h"
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace XLuaDriverEditorPanelTest
{
    using namespace XMultiPagePanelTest;
    using namespace XLuaDriverEditorFakes;

    constexpr unsigned int C_driverID = 4500071;
    const char* const C_quietScript = "function LuaDriverInitialization (id, ip, parameters)\n"
                                      "    XConsoleLog (id, 'started ' .. ip .. '\\n')\nend\n";

    class XLuaDriverEditorPanelTest : public XMultiPagePanelFixture
    {
    protected:
        void SetUp() override
        {
            XMultiPagePanelFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            // The drivers' files and the save's temp file go into a data folder of the test's
            // own: without one the temp file lies at the root, shared with tests run beside it.
            dataFolder.emplace();
            xinstallLuaEditorMaker();
            XMessageBox::XsetResponder (&queued);
            drivers.emplace();
        }

        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            GuiTestSupport::pumpPosted();
            panels.clear();
            drivers.reset();
            if (auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstance())
                dialog->XdeactivateDialog();
            XConsoleDeviceIPMappingDialog::XclearInstance();
            XMessageBox::XsetResponder (&boxes);
            XMultiPagePanelFixture::TearDown();
            dataFolder.reset();
        }

        std::optional<XTaldorDSPDeviceTest::DataFolder> dataFolder;

        // A driver document with one page and the script, installed in the library as the
        // designer installs a driver from its cache file; `parameters` device parameters of the
        // text type. Unmodified.
        XLuaDriverContainer& xmakeDriver (const String& script, int parameters = 0)
        {
            auto& document = xmakeModel<XLuaDriverContainer> (C_driverContainerID);
            document.XsetDriverID (C_driverID);
            document.XsetDriverName ("PanelTestDriver");
            document.XsetScriptBody (script);
            for (int i = 0; i < parameters; ++i)
            {
                int index = -1;
                auto* description = document.XnewDeviceIDParameterDescription (index);
                description->XsetName ("Label" + String (i));
                description->XsetDataType (KorvelGenericParamTypeString);
            }
            document.XcreateDefaultChild();
            const String file = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (C_driverID);
            File (file).getParentDirectory().createDirectory();
            EXPECT_TRUE (document.XsaveDriverXML (file));
            String errors;
            EXPECT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreloadDeviceAndDriverFromLocallyInstalledList ({ C_driverID }, errors))
                << errors;
            document.XsetModifiedState (false);
            return document;
        }

        XLuaDriverEditorPanel& xshowLuaPanel (XLuaDriverContainer& document, KorvelTitleBarTypes type = KorvelTitleBarLuaEditor)
        {
            auto& panel = xaddPanel<XLuaDriverEditorPanel> (nullptr, { 0, 0, C_windowWidth, C_windowHeight }, type);
            auto editors = xmakeEditors (document);
            panel.XsetLuaDriverEditors (&xowner(), editors, &document);
            GuiTestSupport::pumpMessages (30);
            return panel;
        }

        static XLuaEditorTitleBar* xbar (XLuaDriverEditorPanel& panel)
        {
            return dynamic_cast<XLuaEditorTitleBar*> (panel.XgetTitleBar());
        }

        static XRecordingLuaScriptEditor* xscript (XLuaDriverEditorPanel& panel)
        {
            return dynamic_cast<XRecordingLuaScriptEditor*> (panel.XgetScriptEditor());
        }

        static XConsoleDeviceIPMappingDialog& xdeviceDialog()    { return *XConsoleDeviceIPMappingDialog::XgetInstance(); }

        // Presses the testing button with a real click; true when the device dialog came up.
        static bool xpressTesting (XLuaDriverEditorPanel& panel)
        {
            auto* bar = xbar (panel);
            return bar != nullptr && xclickButton (&bar->XgetTestingButton()) && xdialogShown (xdeviceDialog());
        }

        // Types the address into the shown device dialog and ends it with a real click on a button.
        static bool xanswerDeviceDialog (const String& address, bool ok = true)
        {
            auto& dialog = xdeviceDialog();
            if (! dialog.isShowing())
                return false;
            if (address.isNotEmpty() && ! xtypeInto (dialog.XgetScreen().XgetIPEditor(), address))
                return false;
            return xclickButton (ok ? &dialog.XgetOkButton() : &dialog.XgetCancelButton()) && xdialogEnded();
        }

        // Testing against the address: the dialog answered, the script started.
        bool xstartTesting (XLuaDriverEditorPanel& panel, const String& address)
        {
            return xpressTesting (panel) && xanswerDeviceDialog (address) && panel.XisDriverOnlineTestMode()
                   && korveltest::waitForLuaStart (address);
        }

        int xwarnings (int message) const
        {
            return queued.xcount (KorvelMessageBoxWarning, XLiteral::XgetString ((XLiteralID) message));
        }

        static constexpr KorvelObjectID C_driverContainerID = 130026;

        XQueuedBoxes queued;
        std::optional<korveltest::ScopedLuaDrivers> drivers;
    };
}

using namespace XLuaDriverEditorPanelTest;

//==============================================================================
TEST_F (XLuaDriverEditorPanelTest, TheTestDeviceIDCarriesTheAddressUnderTheTopByte)
{
    struct Case
    {
        const char* address;
        uint64 id;
    };
    const Case cases[] = {
        { "10.0.0.5", 0x0F0000000A000005ull },
        { "192.168.1.254", 0x0F000000C0A801FEull },
        { "255.255.255.255", 0x0F000000FFFFFFFFull },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        unsigned char bytes[4] = {};
        ASSERT_TRUE (XUtility::XconvertStringToIPAddress (c.address, bytes));
        EXPECT_EQ ((uint64) XLuaDriverEditorPanel::XgetTestDeviceID (bytes), c.id);
    }
    // 10.0.0.5 byte by byte, most significant first.
    unsigned char bytes[4] = {};
    ASSERT_TRUE (XUtility::XconvertStringToIPAddress ("10.0.0.5", bytes));
    const auto id = (uint64) XLuaDriverEditorPanel::XgetTestDeviceID (bytes);
    const int expected[] = { 15, 0, 0, 0, 10, 0, 0, 5 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ ((int) ((id >> (56 - 8 * i)) & 0xFF), expected[i]) << "byte " << i;
}

TEST_F (XLuaDriverEditorPanelTest, TestingRunsTheScriptAgainstTheTypedDeviceAndBindsThePages)
{
    auto& document = xmakeDriver (C_quietScript, 1);
    auto& panel = xshowLuaPanel (document);
    auto* bar = xbar (panel);
    ASSERT_NE (bar, nullptr);
    EXPECT_FALSE (bar->XisOnline());

    ASSERT_TRUE (xpressTesting (panel));
    auto& dialog = xdeviceDialog();
    EXPECT_EQ (dialog.getWidth(), 640);
    EXPECT_EQ (dialog.getHeight(), 25 * 1 + 180);
    ASSERT_TRUE (xanswerDeviceDialog ("10.0.0.5"));
    ASSERT_TRUE (korveltest::waitForLuaStart (String ("10.0.0.5")));

    EXPECT_TRUE (panel.XisDriverOnlineTestMode());
    EXPECT_EQ (panel.XgetDeviceIPAddress(), "10.0.0.5");
    EXPECT_TRUE (bar->XisOnline());
    EXPECT_TRUE (XLuaDeviceDriverManager::XgetDebugMode());
    EXPECT_EQ (panel.XgetPanelOperatingMode(), KorvelGUIRunTimeMode);
    EXPECT_EQ (XComponentSelectionPanel::XgetInstance()->XgetPanelOperatingMode(), KorvelGUIRunTimeMode);
    EXPECT_EQ (XObjectPropertyPanel::XgetInstance()->XgetPanelOperatingMode(), KorvelGUIRunTimeMode);
    auto processor = XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor ("10.0.0.5");
    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (panel.XgetDriverProcessor(), processor.get());
    // The console so far reaches the script editor.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return xscript (panel)->xconsole().contains ("started 10.0.0.5"); }));
    EXPECT_TRUE (xscript (panel)->calls.contains ("editing off"));

    // The same button ends it: the processor goes, everything is back in design mode.
    ASSERT_TRUE (xclickButton (&bar->XgetTestingButton()));
    EXPECT_FALSE (panel.XisDriverOnlineTestMode());
    EXPECT_FALSE (bar->XisOnline());
    EXPECT_FALSE (XLuaDeviceDriverManager::XgetDebugMode());
    EXPECT_EQ (XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor ("10.0.0.5"), nullptr);
    EXPECT_EQ (panel.XgetDriverProcessor(), nullptr);
    EXPECT_EQ (panel.XgetPanelOperatingMode(), KorvelGUIEditingMode);
    EXPECT_EQ (XComponentSelectionPanel::XgetInstance()->XgetPanelOperatingMode(), KorvelGUIEditingMode);
    EXPECT_EQ (XObjectPropertyPanel::XgetInstance()->XgetPanelOperatingMode(), KorvelGUIEditingMode);
    EXPECT_EQ (queued.kinds.size(), 0);
}

TEST_F (XLuaDriverEditorPanelTest, AnAddressPartAbove255ReopensTheDialogWithTheValuesKept)
{
    auto& document = xmakeDriver (C_quietScript, 1);
    auto& panel = xshowLuaPanel (document);
    ASSERT_TRUE (xpressTesting (panel));

    // The user fills the parameter row, then types an address with a part above 255.
    auto& dialog = xdeviceDialog();
    auto* row = dialog.XgetScreen().XgetValueEditor (0);
    ASSERT_NE (row, nullptr);
    ASSERT_TRUE (xtypeInto (*row, "Hall"));
    ASSERT_TRUE (xtypeInto (dialog.XgetScreen().XgetIPEditor(), "10.0.0.300"));
    const int fieldWarnings = xwarnings (53);
    ASSERT_TRUE (xclickButton (&dialog.XgetOkButton()));

    // Warned by the panel, and the dialog is there again.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return xwarnings (53) == fieldWarnings + 1; }));
    ASSERT_TRUE (xdialogShown (dialog));
    EXPECT_FALSE (panel.XisDriverOnlineTestMode());
    EXPECT_EQ (XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor ("10.0.0.300"), nullptr);
    ASSERT_NE (dialog.XgetScreen().XgetValueEditor (0), nullptr);
    EXPECT_EQ (dialog.XgetScreen().XgetValueEditor (0)->getText(), "Hall");

    // A good address then starts the test with the value entered first.
    ASSERT_TRUE (xanswerDeviceDialog ("10.0.0.6"));
    ASSERT_TRUE (korveltest::waitForLuaStart (String ("10.0.0.6")));
    EXPECT_TRUE (panel.XisDriverOnlineTestMode());
    String value;
    ASSERT_GT (panel.XgetDeviceParameterID().XgetNumberOfDeviceAttributers(), 0u);
    panel.XgetDeviceParameterID().XreadDeviceAttr (0u, value);
    EXPECT_EQ (value, "Hall");
}

TEST_F (XLuaDriverEditorPanelTest, CancellingTheDeviceDialogLeavesDesignModeAndTheTitleBarAlone)
{
    auto& document = xmakeDriver (C_quietScript);
    auto& panel = xshowLuaPanel (document);
    auto* bar = xbar (panel);
    const auto colourBefore = bar->findColour (Label::backgroundColourId);
    ASSERT_TRUE (xpressTesting (panel));
    EXPECT_EQ (xdeviceDialog().getHeight(), 130);
    ASSERT_TRUE (xanswerDeviceDialog ("10.0.0.7", false));

    EXPECT_FALSE (panel.XisDriverOnlineTestMode());
    EXPECT_FALSE (bar->XisOnline());
    EXPECT_EQ (bar->findColour (Label::backgroundColourId), colourBefore);
    EXPECT_EQ (panel.XgetPanelOperatingMode(), KorvelGUIEditingMode);
    EXPECT_FALSE (XLuaDeviceDriverManager::XgetDebugMode());
    EXPECT_EQ (XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor ("10.0.0.7"), nullptr);
}

TEST_F (XLuaDriverEditorPanelTest, AScriptChangedDuringTheTestIsAskedAboutAndCancelKeepsTesting)
{
    struct Case
    {
        const char* what;
        int answer;          // to message 440: 1 yes, 2 no, 0 cancel
        bool stillTesting;
        const char* call;    // what the script editor was asked to do
    };
    const Case cases[] = {
        { "cancel", 0, true, nullptr },
        { "yes", 1, false, "apply script" },
        { "no", 2, false, "update ui" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& document = xmakeDriver (C_quietScript);
        auto& panel = xshowLuaPanel (document);
        ASSERT_TRUE (xstartTesting (panel, "10.0.0.8"));
        auto* script = xscript (panel);
        script->onlineModified = true;
        script->calls.clear();
        queued.answers = { c.answer };

        ASSERT_TRUE (xclickButton (&xbar (panel)->XgetTestingButton()));
        EXPECT_EQ (queued.xcount (KorvelMessageBoxYesNoCancel, XLiteral::XgetString (440)), 1);
        EXPECT_EQ (panel.XisDriverOnlineTestMode(), c.stillTesting);
        EXPECT_EQ (XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor ("10.0.0.8") != nullptr, c.stillTesting);
        EXPECT_EQ (xbar (panel)->XisOnline(), c.stillTesting);
        if (c.call != nullptr)
            EXPECT_TRUE (script->calls.contains (c.call));
        else
            EXPECT_FALSE (script->calls.contains ("apply script") || script->calls.contains ("update ui"));

        xdeletePanel (panel);
        XLuaDeviceDriverManager::XgetInstance()->XclearAllLuaDeviceDriverProcessing();
        queued.kinds.clear();
        queued.texts.clear();
    }
}

TEST_F (XLuaDriverEditorPanelTest, AnUnsavedDriverIsOfferedForSavingBeforeTheModeChanges)
{
    struct Case
    {
        const char* what;
        int answer;      // to message 435: 1 yes, 0 no
        bool saved;
        bool dialog;
    };
    const Case cases[] = { { "no", 0, false, false }, { "yes", 1, true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& document = xmakeDriver (C_quietScript);
        auto& panel = xshowLuaPanel (document);
        XPanelTest::XRecordingPanelListener owner;
        panel.XaddPanelListener (&owner);
        document.XsetModifiedState (true);
        queued.answers = { c.answer };

        ASSERT_TRUE (xclickButton (&xbar (panel)->XgetTestingButton()));
        EXPECT_EQ (queued.xcount (KorvelMessageBoxYesNo, XLiteral::XgetString (435)), 1);
        EXPECT_EQ (owner.lines.contains ("save"), c.saved);
        EXPECT_EQ (xdeviceDialog().isShowing(), c.dialog);
        GuiTestSupport::closeModalComponents();
        GuiTestSupport::pumpPosted();
        EXPECT_FALSE (panel.XisDriverOnlineTestMode());
        panel.XremovePanelListener (&owner);
        xdeletePanel (panel);
        queued.kinds.clear();
        queued.texts.clear();
    }
}

TEST_F (XLuaDriverEditorPanelTest, WithoutTheDriverTitleBarOrADefinitionNothingStarts)
{
    // Another title bar: no testing button, and the online request changes nothing.
    {
        auto& document = xmakeDriver (C_quietScript);
        auto& panel = xshowLuaPanel (document, KorvelTitleBarStandard);
        EXPECT_EQ (xbar (panel), nullptr);
        panel.XtitleButtonActionHandler (KorvelTitleBarOnline);
        GuiTestSupport::pumpMessages (30);
        EXPECT_FALSE (xdeviceDialog().isShowing());
        EXPECT_FALSE (panel.XisDriverOnlineTestMode());
        xdeletePanel (panel);
    }
    // A driver whose ID the library does not know: no dialog, no message.
    auto& document = xmakeDriver (C_quietScript);
    document.XsetDriverID (4500099);
    document.XsetModifiedState (false);
    auto& panel = xshowLuaPanel (document);
    ASSERT_TRUE (xclickButton (&xbar (panel)->XgetTestingButton()));
    EXPECT_FALSE (xdeviceDialog().isShowing());
    EXPECT_FALSE (panel.XisDriverOnlineTestMode());
    EXPECT_EQ (queued.kinds.size(), 0);
}

TEST_F (XLuaDriverEditorPanelTest, EachTabShowsItsEditorAndPaletteAndTheEditorsTakeThePanelSize)
{
    auto& document = xmakeDriver (C_quietScript);
    auto& panel = xshowLuaPanel (document);
    ASSERT_NE (panel.XgetDriverEditor(), nullptr);
    ASSERT_NE (panel.XgetScriptEditor(), nullptr);
    // After the editors are given, the driver tab shows.
    EXPECT_EQ (panel.XgetCurrentTab(), 0);
    EXPECT_EQ (panel.XgetEditor(), panel.XgetDriverEditor());
    EXPECT_FALSE (panel.XgetPageSelectionDisplay().isVisible());
    const int bar = panel.XgetTitleBarHeight();
    EXPECT_EQ (bar, 30);
    EXPECT_EQ (panel.XgetTabSelectionBar()->getBounds(), Rectangle<int> (2, bar + 2, panel.getWidth() - 4, 25));
    const String size = "size " + String (panel.getWidth() - 4) + " " + String (panel.getHeight());
    EXPECT_TRUE (dynamic_cast<XRecordingLuaDriverEditor*> (panel.XgetDriverEditor())->calls.contains (size));

    struct Step
    {
        int tab;
        XBaseEditor* shown;     // null: the page's editor
        bool list;
        KorvelSelectionPanelTreeItems tree;
    };
    const Step steps[] = {
        { 1, panel.XgetScriptEditor(), false, KorvelSelectionTreeNone },
        { 2, nullptr, true, KorvelSelectionTreeLuaUIComponents },
        { 0, panel.XgetDriverEditor(), false, KorvelSelectionTreeNone },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.tab);
        auto* button = panel.XgetTabSelectionBar()->getTabbedButtonBar().getTabButton (step.tab);
        ASSERT_TRUE (xclickButton (button));
        EXPECT_EQ (panel.XgetCurrentTab(), step.tab);
        if (step.shown != nullptr)
            EXPECT_EQ (panel.XgetEditor(), step.shown);
        else
            EXPECT_NE (dynamic_cast<XControlPanelEditor*> (panel.XgetEditor()), nullptr);
        EXPECT_EQ (panel.XgetPageSelectionDisplay().isVisible(), step.list);
        EXPECT_EQ (XComponentSelectionPanel::XgetInstance()->XgetSelectionDisplay().XgetSelectionTree(), step.tree);
    }
    EXPECT_TRUE (xscript (panel)->calls.contains (size));

    // A change of the document shows the save button.
    auto* save = xbar (panel)->XgetPartButton (KorvelTitleBarSave);
    panel.XclearSaveButton();
    EXPECT_TRUE (save == nullptr || ! save->isShowing());
    document.sendSynchronousChangeMessage();
    save = xbar (panel)->XgetPartButton (KorvelTitleBarSave);
    ASSERT_NE (save, nullptr);
    EXPECT_TRUE (save->isShowing());
}

// The processor prints from its own thread every 2 ms for over a second (inside the time one
// script call may take): the console must reach the script editor while it still prints (a wait
// restarted by every report would hold it back until the script stops), and the newest text wins.
// The processors' settings stay as they are: a processor that a test let go may still read them
// on the thread that deletes it.
TEST_F (XLuaDriverEditorPanelTest, ConsoleTextFromTheProcessorThreadIsShownWhileTheScriptStillPrints)
{
    const char* const printing = "function LuaDriverInitialization (id, ip, parameters)\n"
                                 "    for i = 1, 600 do\n"
                                 "        XConsoleLog (id, 'line ' .. i .. '\\n')\n"
                                 "        XSleep (id, 2)\n"
                                 "    end\n"
                                 "    XConsoleLog (id, 'done\\n')\n"
                                 "end\n";
    auto& document = xmakeDriver (printing);
    auto& panel = xshowLuaPanel (document);
    ASSERT_TRUE (xpressTesting (panel));
    ASSERT_TRUE (xanswerDeviceDialog ("10.0.0.9"));
    ASSERT_TRUE (panel.XisDriverOnlineTestMode());
    auto* script = xscript (panel);

    ASSERT_TRUE (GuiTestSupport::pumpUntil ([script] { return script->xconsole().contains ("line "); }, 1000));
    EXPECT_FALSE (script->xconsole().contains ("done"));
    const int early = script->xconsoleUpdates();

    // Later texts keep coming, each the whole console so far, up to the last line.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([script] { return script->xconsole().contains ("done"); }, 30000));
    EXPECT_GT (script->xconsoleUpdates(), early);
    EXPECT_TRUE (script->xconsole().contains ("line 1\nline 2\n"));
    EXPECT_TRUE (script->xconsole().contains ("line 600\ndone"));
}

// Reports every millisecond from another thread: the hand-over wait is not restarted by each of
// them, so the editor is shown texts while they keep coming, and after the last one its text.
TEST_F (XLuaDriverEditorPanelTest, ReportsEveryMillisecondFromAnotherThreadReachTheEditorWhileTheyKeepComing)
{
    auto& document = xmakeDriver (C_quietScript);
    auto& panel = xshowLuaPanel (document);
    auto* script = xscript (panel);
    ASSERT_NE (script, nullptr);

    constexpr int C_reports = 3000;
    std::atomic<bool> stop { false };
    std::atomic<int> sent { 0 };
    std::thread reporter ([&]
    {
        for (int i = 1; i <= C_reports && ! stop.load(); ++i)
        {
            String text = "report " + String (i);
            panel.XLuaDeviceDriverConsoleLogUpdated (text);
            sent = i;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });
    const bool shown = GuiTestSupport::pumpUntil ([script] { return script->xconsoleUpdates() >= 5; }, 1000);
    const int sentWhenShown = sent.load();
    stop = true;
    reporter.join();

    EXPECT_TRUE (shown);
    EXPECT_LT (sentWhenShown, C_reports);
    const String last = "report " + String (sent.load());
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([script, last] { return script->xconsole() == last; }));
}
