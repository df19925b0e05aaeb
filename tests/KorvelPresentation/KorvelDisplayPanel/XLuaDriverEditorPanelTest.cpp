#include "XQueuedBoxes.h"
#include "XPanelTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverScriptEditor.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingDialog.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlPanelEditor.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XLuaDriverEditorPanel.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XLuaEditorTitleBar.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XUtility.h"
#include "../../KorvelID/XLogCapture.h"
#include "support/LuaDriverFixtures.h"
#include "support/PeerNetwork.h"
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace XLuaDriverEditorPanelTest
{
    using namespace XMultiPagePanelTest;
    using namespace XQueuedBoxesTest;

    // Counts the texts the script editor's console shows, as they change (message thread).
    class XConsoleWatch : public CodeDocument::Listener
    {
    public:
        explicit XConsoleWatch (CodeDocument& watched) : document (watched)    { document.addListener (this); }
        ~XConsoleWatch() override                                              { document.removeListener (this); }
        void codeDocumentTextInserted (const String&, int) override           { xseen(); }
        void codeDocumentTextDeleted (int, int) override                      { xseen(); }
        int texts = 0;

    private:
        void xseen()
        {
            const auto now = document.getAllContent();
            if (now != last)
                ++texts;
            last = now;
        }
        CodeDocument& document;
        String last;
    };

    constexpr unsigned int C_driverID = 4500071;
    const char* const C_quietScript = "function LuaDriverInitialization (id, ip, parameters)\n"
                                      "    XConsoleLog (id, 'started ' .. ip .. '\\n')\nend\n";
    // A driver whose start sends to its device, a unit nobody holds on the test network, so that
    // the connect waits its whole time-out; with G_edited set it only says so.
    const char* const C_silentUnit = "10.77.0.5";
    const char* const C_sendingScript = "function LuaDriverInitialization (id, ip, parameters)\n"
                                        "    if G_edited then XConsoleLog (id, 'edited script runs\\n') return end\n"
                                        "    local client = XTCPClientSetup (id, ip, 7002, 0)\n"
                                        "    XConsoleLog (id, 'sending\\n')\n"
                                        "    XTCPClientSendMessage (id, client, 'status?')\n"
                                        "    XConsoleLog (id, 'sent\\n')\n"
                                        "end\n";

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

        static XLuaDriverScriptEditor* xscript (XLuaDriverEditorPanel& panel)
        {
            return dynamic_cast<XLuaDriverScriptEditor*> (panel.XgetScriptEditor());
        }

        static String xconsole (XLuaDriverEditorPanel& panel)
        {
            auto* script = xscript (panel);
            return script != nullptr ? script->XgetConsoleDocument().getAllContent() : String();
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

        // Testing against the address: the dialog answered, the script handed to its thread.
        static bool xenterTesting (XLuaDriverEditorPanel& panel, const String& address)
        {
            return xpressTesting (panel) && xanswerDeviceDialog (address) && panel.XisDriverOnlineTestMode();
        }

        // Testing the sending driver against the silent unit, its script inside its send.
        bool xtestInsideASend (XLuaDriverEditorPanel*& shown)
        {
            auto& panel = xshowLuaPanel (xmakeDriver (C_sendingScript));
            shown = &panel;
            return xenterTesting (panel, C_silentUnit)
                && GuiTestSupport::pumpUntil ([&panel] { return xconsole (panel).contains ("sending\n"); }, 10000);
        }

        // The same, and the script's start has ended.
        bool xstartTesting (XLuaDriverEditorPanel& panel, const String& address)
        {
            return xenterTesting (panel, address) && korveltest::waitForLuaStart (address);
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
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return xconsole (panel).contains ("started 10.0.0.5"); }));
    EXPECT_FALSE (xscript (panel)->XisEditable());
    EXPECT_FALSE (xscript (panel)->XgetEditingState());
    EXPECT_TRUE (xscript (panel)->XgetConsoleView().isVisible());
    auto* definition = dynamic_cast<XLuaDriverEditor*> (panel.XgetDriverEditor());
    ASSERT_NE (definition, nullptr);
    EXPECT_FALSE (definition->XisEditable());
    EXPECT_FALSE (definition->XgetField (XLuaDriverEditor::C_nameField).isEnabled());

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
    EXPECT_TRUE (xscript (panel)->XisEditable());
    EXPECT_FALSE (xscript (panel)->XgetConsoleView().isVisible());
    EXPECT_TRUE (definition->XgetField (XLuaDriverEditor::C_nameField).isEnabled());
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
        bool kept;           // the edit went into the document
        bool shown;          // the script editor still shows the edit
    };
    const Case cases[] = {
        { "cancel", 0, true, false, true },
        { "yes", 1, false, true, true },
        { "no", 2, false, false, false },
    };
    const String edit = "-- edited while testing\n";
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& document = xmakeDriver (C_quietScript);
        auto& panel = xshowLuaPanel (document);
        ASSERT_TRUE (xstartTesting (panel, "10.0.0.8"));
        auto* script = xscript (panel);
        ASSERT_NE (script, nullptr);
        // An edit of the script while the driver runs stays on the page.
        script->XgetScriptDocument().insertText (0, edit);
        ASSERT_TRUE (script->XisOnlineModifiedScript());
        EXPECT_EQ (document.XgetScriptBody(), String (C_quietScript));
        queued.answers = { c.answer };

        ASSERT_TRUE (xclickButton (&xbar (panel)->XgetTestingButton()));
        EXPECT_EQ (queued.xcount (KorvelMessageBoxYesNoCancel, XLiteral::XgetString (440)), 1);
        EXPECT_EQ (panel.XisDriverOnlineTestMode(), c.stillTesting);
        EXPECT_EQ (XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor ("10.0.0.8") != nullptr, c.stillTesting);
        EXPECT_EQ (xbar (panel)->XisOnline(), c.stillTesting);
        EXPECT_EQ (document.XgetScriptBody(), c.kept ? edit + C_quietScript : String (C_quietScript));
        EXPECT_EQ (script->XgetScriptDocument().getAllContent(), c.shown ? edit + C_quietScript : String (C_quietScript));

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

// Every box of the testing flows runs a nested message loop, in which the panel may be closed
// and deleted: a panel that goes while a box is up is not touched after it, and nothing more is
// asked or opened.
TEST_F (XLuaDriverEditorPanelTest, APanelThatGoesWhileABoxIsUpIsNotTouchedAfterIt)
{
    enum class XFlow { saveFirst, badAddress, scriptEdited };
    struct Case { const char* what; XFlow flow; KorvelMessageBoxKind kind; int message; };
    const Case cases[] = {
        { "the save question before testing", XFlow::saveFirst, KorvelMessageBoxYesNo, 435 },
        { "the warning about a bad address", XFlow::badAddress, KorvelMessageBoxWarning, 53 },
        { "the question about a script edited while testing", XFlow::scriptEdited, KorvelMessageBoxYesNoCancel, 440 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& document = xmakeDriver (C_quietScript);
        XLuaDriverEditorPanel* panel = &xshowLuaPanel (document);
        if (c.flow == XFlow::scriptEdited)
        {
            ASSERT_TRUE (xstartTesting (*panel, "10.0.0.12"));
            auto* script = xscript (*panel);
            ASSERT_NE (script, nullptr);
            script->XgetScriptDocument().insertText (0, "-- edited while testing\n");
        }
        if (c.flow == XFlow::saveFirst)
            document.XsetModifiedState (true);

        const String text = XLiteral::XgetString ((XLiteralID) c.message);
        int boxes = 0;
        queued.answers = { 1 };
        queued.onBox = [&] (KorvelMessageBoxKind kind, const String& shown)
        {
            ++boxes;
            if (kind == c.kind && shown == text && panel != nullptr)
            {
                xdeletePanel (*panel);
                panel = nullptr;
            }
        };

        if (c.flow == XFlow::badAddress)
        {
            ASSERT_TRUE (xpressTesting (*panel));
            ASSERT_TRUE (xtypeInto (xdeviceDialog().XgetScreen().XgetIPEditor(), "10.0.0.300"));
            ASSERT_TRUE (xclickButton (&xdeviceDialog().XgetOkButton()));
            GuiTestSupport::pumpUntil ([&] { return panel == nullptr; }, 2000);
        }
        else
            ASSERT_TRUE (xclickButton (&xbar (*panel)->XgetTestingButton()));
        GuiTestSupport::pumpPosted();
        queued.onBox = nullptr;

        EXPECT_EQ (panel, nullptr) << queued.texts.joinIntoString ("|");
        EXPECT_EQ (boxes, 1) << queued.texts.joinIntoString ("|");
        EXPECT_FALSE (xdeviceDialog().isShowing());
        // The edit was neither applied nor thrown away by a page that had gone.
        EXPECT_EQ (document.XgetScriptBody(), String (C_quietScript));

        if (panel != nullptr)
            xdeletePanel (*panel);
        GuiTestSupport::closeModalComponents();
        GuiTestSupport::pumpPosted();
        XLuaDeviceDriverManager::XgetInstance()->XclearAllLuaDeviceDriverProcessing();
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
    // The panel offers its width less its sides and its height; each editor takes that less its
    // margins, never under its minimum.
    const int offeredWidth = panel.getWidth() - 4 - 20;
    const int offeredHeight = panel.getHeight() - 60;
    auto* definition = dynamic_cast<XLuaDriverEditor*> (panel.XgetDriverEditor());
    ASSERT_NE (definition, nullptr);
    EXPECT_EQ (definition->XgetContainerWidth(), jmax (600, offeredWidth));
    EXPECT_EQ (definition->XgetContainerHeight(), jmax (800, offeredHeight));
    EXPECT_EQ (document.XgetContainerWidth(), jmax (600, offeredWidth));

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
    EXPECT_EQ (xscript (panel)->XgetContainerWidth(), jmax (600, offeredWidth));
    EXPECT_EQ (xscript (panel)->XgetContainerHeight(), jmax (250, offeredHeight));

    // A change of the document shows the save button.
    auto* save = xbar (panel)->XgetPartButton (KorvelTitleBarSave);
    panel.XclearSaveButton();
    EXPECT_TRUE (save == nullptr || ! save->isShowing());
    document.sendSynchronousChangeMessage();
    save = xbar (panel)->XgetPartButton (KorvelTitleBarSave);
    ASSERT_NE (save, nullptr);
    EXPECT_TRUE (save->isShowing());
}

// Leaving the control-interface tab in design mode tells the document the names of the driver's
// controls on its pages (what the script editor offers); while the driver is tested the pages
// are not edited, and the list stays as it was.
TEST_F (XLuaDriverEditorPanelTest, LeavingTheInterfaceTabInDesignModeRefreshesTheControlNames)
{
    auto& document = xmakeDriver (C_quietScript, 1);
    auto& panel = xshowLuaPanel (document);
    ASSERT_GT (document.XgetNumberOfChild(), 0);
    auto* page = dynamic_cast<XBaseContainer*> (document.XgetAllChildrenArray().getFirst());
    ASSERT_NE (page, nullptr);
    auto addNamedControl = [page] (const String& name)
    {
        auto* control = dynamic_cast<XControlBaseComponent*> (XBaseObject::XcreateObject (112005, dynamic_cast<XBaseObject*> (page), nullptr));
        ASSERT_NE (control, nullptr);
        control->XcreateInitialLuaDriverControlParameter();
        auto* address = dynamic_cast<XDSPGenericParameterID*> (control->XgetFirstControlParamID());
        ASSERT_NE (address, nullptr);
        // The first key attribute is the name the script knows the control by.
        if (address->XgetNumberOfKeyAttributes() == 0)
            address->XaddKeyAttr (name);
        else
            ASSERT_TRUE (address->XreplaceKeyAttr (0, name));
        page->XaddChild (control);
    };
    auto showTab = [&panel] (int tab)
    {
        auto* button = panel.XgetTabSelectionBar()->getTabbedButtonBar().getTabButton (tab);
        return xclickButton (button) && panel.XgetCurrentTab() == tab;
    };

    ASSERT_TRUE (showTab (2));
    addNamedControl ("Volume");
    EXPECT_EQ (document.XgetAllUIObjectsNameList(), "");
    ASSERT_TRUE (showTab (0));
    EXPECT_EQ (document.XgetAllUIObjectsNameList(), "Volume\n");

    // Leaving another tab refreshes nothing.
    addNamedControl ("Mute");
    ASSERT_TRUE (showTab (1));
    EXPECT_EQ (document.XgetAllUIObjectsNameList(), "Volume\n");

    // Saved, so that the test starts without the question about the unsaved driver.
    document.XsetModifiedState (false);
    ASSERT_TRUE (xstartTesting (panel, "10.0.0.7"));
    ASSERT_TRUE (showTab (2));
    addNamedControl ("Bass");
    ASSERT_TRUE (showTab (0));
    EXPECT_EQ (document.XgetAllUIObjectsNameList(), "Volume\n");

    ASSERT_TRUE (xclickButton (&xbar (panel)->XgetTestingButton()));
    ASSERT_FALSE (panel.XisDriverOnlineTestMode());
    ASSERT_TRUE (showTab (2));
    ASSERT_TRUE (showTab (1));
    EXPECT_EQ (document.XgetAllUIObjectsNameList(), "Bass\nMute\nVolume\n");
}

// The processor prints from its own thread every 2 ms for over a second: the console must reach
// the script editor while it still prints (a wait restarted by every report would hold it back
// until the script stops), and the newest text wins. The lines come in timer ticks of 20, each
// tick far inside the time one script call may take: in one call, a loaded machine's longer
// sleeps took the 600 lines past that bound, and the script was stopped before its end.
// The processors' settings stay as they are: a processor that a test let go may still read them
// on the thread that deletes it.
TEST_F (XLuaDriverEditorPanelTest, ConsoleTextFromTheProcessorThreadIsShownWhileTheScriptStillPrints)
{
    const char* const printing = "printed = 0\n"
                                 "function LuaDriverInitialization (id, ip, parameters)\n"
                                 "    driver = id\n"
                                 "    XStartTimer (id, 50)\n"
                                 "end\n"
                                 "function LuaTimerCallback ()\n"
                                 "    for i = 1, 20 do\n"
                                 "        printed = printed + 1\n"
                                 "        XConsoleLog (driver, 'line ' .. printed .. '\\n')\n"
                                 "        XSleep (driver, 2)\n"
                                 "    end\n"
                                 "    if printed >= 600 then\n"
                                 "        XStopTimer (driver)\n"
                                 "        XConsoleLog (driver, 'done\\n')\n"
                                 "    end\n"
                                 "end\n";
    auto& document = xmakeDriver (printing);
    auto& panel = xshowLuaPanel (document);
    ASSERT_TRUE (xenterTesting (panel, "10.0.0.9"));
    ASSERT_NE (xscript (panel), nullptr);
    XConsoleWatch watch (xscript (panel)->XgetConsoleDocument());

    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&panel] { return xconsole (panel).contains ("line "); }, 1000));
    EXPECT_FALSE (xconsole (panel).contains ("done"));
    const int early = watch.texts;

    // Later texts keep coming, each the whole console so far, up to the last line.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&panel] { return xconsole (panel).contains ("done"); }, 30000));
    EXPECT_GT (watch.texts, early);
    EXPECT_TRUE (xconsole (panel).contains ("line 1\nline 2\n"));
    EXPECT_TRUE (xconsole (panel).contains ("line 600\ndone")) << xconsole (panel).getLastCharacters (400);
}

// Reports every millisecond from another thread: the hand-over wait is not restarted by each of
// them, so the editor is shown texts while they keep coming, and after the last one its text.
TEST_F (XLuaDriverEditorPanelTest, ReportsEveryMillisecondFromAnotherThreadReachTheEditorWhileTheyKeepComing)
{
    auto& document = xmakeDriver (C_quietScript);
    auto& panel = xshowLuaPanel (document);
    auto* script = xscript (panel);
    ASSERT_NE (script, nullptr);
    XConsoleWatch watch (script->XgetConsoleDocument());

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
    const bool shown = GuiTestSupport::pumpUntil ([&watch] { return watch.texts >= 5; }, 1000);
    const int sentWhenShown = sent.load();
    stop = true;
    reporter.join();

    EXPECT_TRUE (shown);
    EXPECT_LT (sentWhenShown, C_reports);
    const String last = "report " + String (sent.load());
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&panel, last] { return xconsole (panel) == last; }));
}

// Apply while the driver under test is inside a send to a device that does not answer (a unit
// nobody holds on the test network, so the connect waits its whole time-out): the message
// thread is not held by that call, and the edited script runs in a processor that takes the old
// one's place under the same processor ID, once the old one's send has ended and its endpoints
// are closed; the old script is still inside its send when Apply returns, and does nothing after it.
TEST_F (XLuaDriverEditorPanelTest, ApplyDuringASendToASilentDeviceRunsTheEditedScriptOnceTheSendEnds)
{
    ASSERT_TRUE (korveltest::PeerNetwork::available());
    const String silentUnit (C_silentUnit);
    XLuaDriverEditorPanel* shown = nullptr;
    ASSERT_TRUE (xtestInsideASend (shown)) << (shown != nullptr ? xconsole (*shown) : String());
    auto& panel = *shown;
    const XLuaDeviceDriverProcessor::Ptr sender = panel.XgetDriverProcessor();
    ASSERT_NE (sender, nullptr);
    const int processorID = sender->XgetProcessorID();

    auto* script = xscript (panel);
    ASSERT_NE (script, nullptr);
    script->XgetScriptDocument().insertText (0, "G_edited = true\n");
    ASSERT_TRUE (script->XgetApplyButton().isEnabled());

    // What a click on Apply runs, on the message thread.
    const auto before = std::chrono::steady_clock::now();
    script->buttonClicked (&script->XgetApplyButton());
    const auto heldMs = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - before).count();
    EXPECT_LE (heldMs, 50) << "Apply waited for the script inside its send";
    EXPECT_TRUE (sender->XgetConsoleMessage().endsWith ("sending\n")) << "the old script left its send before Apply returned";

    EXPECT_FALSE (script->XgetApplyButton().isEnabled());
    EXPECT_FALSE (script->XisScriptModified());
    EXPECT_EQ (queued.kinds.size(), 0) << queued.texts.joinIntoString ("|");
    const auto running = XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor (silentUnit);
    ASSERT_NE (running, nullptr);
    EXPECT_NE (running, sender);
    EXPECT_EQ (panel.XgetDriverProcessor(), running.get());
    EXPECT_EQ (running->XgetProcessorID(), processorID);
    EXPECT_EQ (XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessorByID (processorID), running);
    EXPECT_TRUE (sender->XisProcessorStopped());

    // The edited script's effect: its line in the console the editor shows, the old one's gone.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&panel] { return xconsole (panel).contains ("edited script runs\n"); }, 10000))
        << xconsole (panel);
    EXPECT_FALSE (xconsole (panel).contains ("sending\n"));
    EXPECT_TRUE (korveltest::waitForLuaStart (running.get()));

    // The old processor's send ends by itself; its thread closes its client and ends, and the
    // clean-up thread lets it go.
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&sender] { return sender->XgetNumberOfTCPClients() == 0 && ! sender->isThreadRunning(); }, 20000));
    EXPECT_FALSE (xconsole (panel).contains ("sent\n"));
}

// An edit applied while the old script is inside a send, whose driver is cleared (as going
// offline clears every driver) before that send ends: the edited script never runs, so the
// editor offers Apply again with the edit kept.
TEST_F (XLuaDriverEditorPanelTest, AnEditWhoseDriverIsClearedBeforeItRunsStaysUnapplied)
{
    ASSERT_TRUE (korveltest::PeerNetwork::available());
    XLuaDriverEditorPanel* shown = nullptr;
    ASSERT_TRUE (xtestInsideASend (shown)) << (shown != nullptr ? xconsole (*shown) : String());
    auto& panel = *shown;
    auto* script = xscript (panel);
    ASSERT_NE (script, nullptr);
    script->XgetScriptDocument().insertText (0, "G_edited = true\n");
    script->buttonClicked (&script->XgetApplyButton());
    ASSERT_FALSE (script->XgetApplyButton().isEnabled()) << queued.texts.joinIntoString ("|");
    const XLuaDeviceDriverProcessor::Ptr edited = panel.XgetDriverProcessor();
    ASSERT_NE (edited, nullptr);

    ASSERT_TRUE (XLuaDeviceDriverManager::XgetInstance()->XclearAllLuaDeviceDriverProcessing());
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&script] { return script->XgetApplyButton().isEnabled(); }, 20000))
        << "the editor shows an edit applied that never ran";
    EXPECT_TRUE (script->XisScriptModified());
    EXPECT_EQ (script->XgetScriptDocument().getAllContent(), "G_edited = true\n" + String (C_sendingScript));
    EXPECT_TRUE (GuiTestSupport::pumpUntil ([&edited] { return ! edited->isThreadRunning(); }, 20000));
    EXPECT_FALSE (edited->XgetConsoleMessage().contains ("edited script runs")) << edited->XgetConsoleMessage();
    EXPECT_TRUE (panel.XisDriverOnlineTestMode());
}

// An edited script that cannot run (the driver under test was cleared meanwhile, as the project
// going offline clears every driver) is never shown as applied: the editor says why, Apply stays
// enabled with the edit kept, and no processor runs it.
TEST_F (XLuaDriverEditorPanelTest, AnEditedScriptThatCannotRunIsReportedAndStaysUnapplied)
{
    auto& document = xmakeDriver (C_quietScript);
    auto& panel = xshowLuaPanel (document);
    ASSERT_TRUE (xstartTesting (panel, "10.0.0.11"));
    auto* script = xscript (panel);
    ASSERT_NE (script, nullptr);
    const auto cleared = XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor ("10.0.0.11");
    ASSERT_NE (cleared, nullptr);
    ASSERT_TRUE (XLuaDeviceDriverManager::XgetInstance()->XclearAllLuaDeviceDriverProcessing());
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&cleared] { return ! cleared->isThreadRunning(); }, 20000));

    ASSERT_TRUE (xclickButton (panel.XgetTabSelectionBar()->getTabbedButtonBar().getTabButton (1)));
    ASSERT_EQ (panel.XgetEditor(), script);
    const String edit = "XConsoleLog (0, 'edited')\n";
    script->XgetScriptDocument().insertText (0, edit);
    ASSERT_TRUE (script->XgetApplyButton().isShowing());
    ASSERT_TRUE (xclickButton (&script->XgetApplyButton()));

    EXPECT_EQ (queued.xcount (KorvelMessageBoxWarning, "Cannot find Lua processor for IP address : 10.0.0.11"), 1)
        << queued.texts.joinIntoString ("|");
    EXPECT_TRUE (script->XgetApplyButton().isEnabled());
    EXPECT_TRUE (script->XisScriptModified());
    EXPECT_TRUE (script->XisOnlineModifiedScript());
    EXPECT_EQ (script->XgetScriptDocument().getAllContent(), edit + C_quietScript);
    EXPECT_EQ (XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor ("10.0.0.11"), nullptr);
    EXPECT_FALSE (cleared->isThreadRunning()) << "the edited script was started on a processor nobody runs";
    EXPECT_TRUE (panel.XisDriverOnlineTestMode());
}
