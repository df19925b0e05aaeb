/*
 * Drives a top-level project panel through going online, loading and going offline, with real
 * clicks on its title bar, a scripted project that notes the calls it gets, and queued answers to
 * message boxes. The fixture holds the views' clock still, so the 200 ms between the switch and
 * the project check pass only when a test moves clockMs and fires the timer. Its helpers build on
 * one another: press the switch, end the wait, see the dialog, end the dialog, and from there a
 * watched load or a project fully online. A project and its loading units come before the panel,
 * and the panel goes before the registry whose units it may be watching. Tests that repeat the
 * online flow drop the panel after each pass, so that the next one starts offline.
 */
#include "XQueuedBoxes.h"
#include "XPanelTestSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDisplayTestSupport.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceCardTestSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XPageEditorTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIClock.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGoOnlineDialog.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XProjectEditor.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XObjectPropertyPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XProjectEditorPanel.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/KorvelGUIUtility/XProjectTitleBar.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"
#include "KorvelNetwork/ThirdPartyTestRecord.h"
#include "support/FakeProjectContainer.h"
#include <atomic>
#include <optional>
#include <thread>

namespace XProjectEditorPanelTest
{
    using XPageEditorTest::XPageEditorFixture;
    using XQueuedBoxesTest::XQueuedBoxes;
    using korveltest::XScriptedProject;

    // The one id that xmakeProjectObject answers. xproject asks for its model with the same id, so
    // the two must stay equal.
    constexpr KorvelObjectID C_scriptedProjectID = 6169071;
    constexpr KorvelObjectID C_projectEditorID = 220000;
    // Unit ids count up from here in xloadingUnits: unit 0 ends in 0071, unit 1 in 0072.
    constexpr uint64 C_firstUnitID = 0x0000A1B2C3D40071ull;

    // A processor's proxy whose load a test switches on and off, as the proxy's own load does.
    class XLoadingProxy : public XTaldorDSPDeviceProxy
    {
    public:
        using XTaldorDSPDeviceProxy::XTaldorDSPDeviceProxy;
        // Sets the flag alone and reports nothing; a test that wants a progress value seen calls
        // XupdateDeviceIDLocalProgress after it.
        void xsetLoading (bool on)    { loadingInProgress = on; }
    };

    // Owns the panel and the registry, so that TearDown or a loop inside a test can drop them at a
    // chosen moment. The object maker, the box responder and the clock function are program-wide,
    // so whatever SetUp puts in TearDown has to take out.
    class XProjectEditorPanelTest : public XPageEditorFixture
    {
    protected:
        void SetUp() override
        {
            XPageEditorFixture::SetUp();
            // A skip or a fatal failure in the base SetUp only returns from that function, so it
            // has to be asked for here before anything more is set up.
            if (IsSkipped() || HasFatalFailure())
                return;
            XBaseObject::XsetTestObjectMaker (&xmakeProjectObject);
            XMessageBox::XsetResponder (&queued);
            // Going online switches this manager-wide setting on and going offline switches it
            // off, so the value found here is kept for TearDown.
            savedSync = XDSPProxyManager::XgetInstance()->Xis3rdPartyProxyPeriodicSyncEnabled();
            // The views' clock stands still unless a test moves it: the panel's 200 ms wait ends
            // when the test says, however slow the machine.
            XGUIClock::XsetMillisecondCounterFunction ([this] { return clockMs; });
        }

        void TearDown() override
        {
            // Dialogs end first, and what they post is delivered while the panel and the registry
            // still exist.
            GuiTestSupport::closeModalComponents();
            GuiTestSupport::pumpPosted();
            panel.reset();
            XConsoleGoOnlineDialog::XclearInstance();
            // Only after the panel, which may still be watching the proxies of these units.
            registry.reset();
            XDSPProxyManager::XgetInstance()->Xenable3rdPartyProxyPeriodicSync (savedSync);
            // The queued responder is a member and dies with the fixture, so it must not stay
            // registered.
            XMessageBox::XsetResponder (&boxes);
            XBaseObject::XsetTestObjectMaker (nullptr);
            // The empty function replaces the lambda, which holds this and would otherwise read
            // clockMs from a destroyed fixture.
            XGUIClock::XsetMillisecondCounterFunction ({});
            XPageEditorFixture::TearDown();
        }

        // Gives null for every id but the scripted project's, the project editor's id included, so
        // the editor that xshowPanel hosts is not made here.
        static XBaseObject* xmakeProjectObject (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
        {
            return id == C_scriptedProjectID ? new XScriptedProject() : nullptr;
        }

        XScriptedProject& xproject()
        {
            auto& project = xmakeModel<XScriptedProject> (C_scriptedProjectID);
            project.XsetContainerSize (680, 480);
            // Cleared last, so that a test meets the question about unsaved changes (message 469)
            // only if it sets the state itself.
            project.XsetModifiedState (false);
            return project;
        }

        // The panel as a top-level panel filling the window, hosting the project's editor.
        XProjectEditorPanel& xshowPanel (XScriptedProject& project, KorvelTitleBarTypes type = KorvelTitleBarProject)
        {
            // The new panel is made before the assignment deletes one left from an earlier call,
            // so for a moment both exist; the looping tests reset the panel first.
            panel = std::make_unique<XProjectEditorPanel> (nullptr, type);
            panel->setBounds (0, 0, C_windowWidth, C_windowHeight);
            window.addAndMakeVisible (*panel);
            auto* editor = dynamic_cast<XBaseEditor*> (XBaseObject::XcreateObject (C_projectEditorID, nullptr,
                                                                                   static_cast<XBaseObject*> (&project)));
            // ASSERT_NE cannot be used in a function that returns a value, so a missing editor is
            // recorded as a failure and the call goes on.
            EXPECT_NE (editor, nullptr);
            panel->XsetEditor (editor);
            GuiTestSupport::pumpMessages (30);
            // Cleared a second time, after the editor is in and its messages have run. A test that
            // wants unsaved changes must therefore set the state after this call.
            project.XsetModifiedState (false);
            return *panel;
        }

        // Null when the panel has another kind of title bar, as with KorvelTitleBarStandard. The
        // panel itself must exist.
        XProjectTitleBar* xbar() const    { return dynamic_cast<XProjectTitleBar*> (panel->XgetTitleBar()); }

        // False for a null or hidden button, or when the click fails. Messages are pumped in every
        // case, so the effects of the click can be checked on return.
        static bool xclickButton (Button* button)
        {
            const bool ok = button != nullptr && button->isShowing()
                            && xclick (button->localPointToGlobal (button->getLocalBounds().getCentre()));
            GuiTestSupport::pumpMessages (30);
            return ok;
        }

        // A real click on the online switch, returning as soon as the panel took it (the 200 ms
        // wait that it may start is then still running, unless the machine stalls).
        bool xpressOnlineSwitch()
        {
            auto* bar = xbar();
            if (bar == nullptr || ! bar->XgetOnlineButton().isShowing())
                return false;
            // Both values are taken before the click, because the wait below ends when either
            // changes. Going online flips the mode, while a "no" to leaving a running load changes
            // only the number of boxes.
            const bool before = panel->XisProjectOnline();
            const int boxesBefore = queued.kinds.size();
            auto& button = bar->XgetOnlineButton();
            if (! xclick (button.localPointToGlobal (button.getLocalBounds().getCentre())))
                return false;
            // The switch answered: the mode changed or a box asked.
            GuiTestSupport::pumpUntil ([&] { return panel->XisProjectOnline() != before || queued.kinds.size() != boxesBefore; }, 2000);
            // True says only that the click was made: the result of the two-second wait is
            // dropped, so callers check the mode themselves.
            return true;
        }

        bool xoverlayShown() const
        {
            // Both parts must be children of this panel, but only the label is asked whether it is
            // showing.
            return panel->XgetPleaseWaitLabel().getParentComponent() == panel.get() && panel->XgetPleaseWaitLabel().isShowing()
                   && panel->XgetProgressBar().getParentComponent() == panel.get();
        }

        static XConsoleGoOnlineDialog& xgoOnlineDialog()    { return *XConsoleGoOnlineDialog::XgetInstance(); }

        static bool xdialogShown()
        {
            return GuiTestSupport::pumpUntil ([]
            {
                // The dialog is content inside a window, and that window is the modal component,
                // so the test is for an ancestor and not for the dialog itself.
                auto* modal = Component::getCurrentlyModalComponent();
                return xgoOnlineDialog().isShowing() && modal != nullptr && modal->isParentOf (&xgoOnlineDialog());
            });
        }

        static bool xendDialog (bool ok)
        {
            // The three steps run in order and stop at the first that fails: the click, the end of
            // the modal state, then the posted messages, so that the panel has had its answer when
            // this returns.
            auto& dialog = xgoOnlineDialog();
            return xclickButton (ok ? &dialog.XgetOkButton() : &dialog.XgetCancelButton())
                   && GuiTestSupport::pumpUntil ([] { return Component::getCurrentlyModalComponent() == nullptr; })
                   && GuiTestSupport::pumpPosted();
        }

        // The online switch pressed and the 200 ms timer fired by the test: the dialog is up.
        bool xuntilDialog()
        {
            // The mode is asked as well as the click, since a box answered with a refusal would
            // leave the panel offline with no wait to end.
            if (! xpressOnlineSwitch() || ! panel->XisProjectOnline())
                return false;
            // The test ends the wait itself.
            if (! panel->isTimerRunning() || panel->getTimerInterval() != 200)
                return false;
            // Only a timer armed at the full 200 ms gets this far. xendWait moves the clock by the
            // same amount, so a single callback finishes the wait.
            xendWait();
            return xdialogShown();
        }

        // The 200 ms pass on the views' clock, and the timer fires.
        void xendWait()
        {
            // The clock has to move before the callback; otherwise the timer would count as early
            // and be armed again for the time left.
            clockMs += 200;
            // The panel may be deleted inside this call, when a box handler resets it, so nothing
            // after this line may use it.
            panel->timerCallback();
        }

        // Online with the devices loaded (none by default).
        bool xgoOnlineFully()
        {
            // With units in loadingDevices the panel would still be monitoring here and the result
            // would be false, so this suits only projects without them.
            return xuntilDialog() && xendDialog (true) && panel->XisProjectOnline() && ! panel->XisMonitoring();
        }

        // Two units the load reports: their proxies, in order.
        std::vector<XLoadingProxy*> xloadingUnits (XScriptedProject& project, int count)
        {
            // Replaces any earlier registry together with its units, so a panel that watches those
            // must be gone by now.
            registry.emplace();
            std::vector<XLoadingProxy*> proxies;
            for (int i = 0; i < count; ++i)
            {
                auto* entry = registry->xaddUnit<XLoadingProxy, XTaldorDeviceID> (C_firstUnitID + (uint64) i, "Rack " + String (i),
                                                                                 "RACK-MODEL", true);
                EXPECT_NE (entry, nullptr);
                if (entry == nullptr)
                    continue;
                project.loadingDevices.add (entry);
                // A proxy of another type goes in as null, and a unit that could not be added is
                // left out, so callers check both the size and the pointers.
                proxies.push_back (dynamic_cast<XLoadingProxy*> (entry->XgetDeviceProxy()));
            }
            return proxies;
        }

        // Takes the number of the literal, so the tests do not depend on its wording. Boxes whose
        // text is put together from parts are counted through queued.xcount directly.
        int xcount (KorvelMessageBoxKind kind, int message) const
        {
            return queued.xcount (kind, XLiteral::XgetString ((XLiteralID) message));
        }

        // Drops unused answers too, so that one left over from a case cannot answer a box in the
        // next. The onBox handler is left as it is.
        void xforgetBoxes()
        {
            queued.kinds.clear();
            queued.texts.clear();
            queued.answers.clear();
        }

        static bool xperiodicSync()    { return XDSPProxyManager::XgetInstance()->Xis3rdPartyProxyPeriodicSyncEnabled(); }

        XQueuedBoxes queued;
        std::unique_ptr<XProjectEditorPanel> panel;
        std::optional<XDeviceCardTest::XCardRegistry> registry;
        bool savedSync = false;
        // Read by the clock function at each call. Tests only add to it, also from one case to the
        // next, so time never runs backwards.
        uint32 clockMs = 1000;
    };
}

using namespace XProjectEditorPanelTest;

//==============================================================================
TEST_F (XProjectEditorPanelTest, TheOnlineSwitchShowsTheOverlayAtOnceAndTheDialogAfterTheWait)
{
    auto& project = xproject();
    xshowPanel (project);
    ASSERT_NE (xbar(), nullptr);
    EXPECT_FALSE (xbar()->XisOnline());
    EXPECT_FALSE (xoverlayShown());

    ASSERT_TRUE (xpressOnlineSwitch());
    // At once: online, the overlay up, the timer armed at 200 ms, no dialog yet, no check yet.
    EXPECT_TRUE (panel->XisProjectOnline());
    EXPECT_TRUE (xbar()->XisOnline());
    EXPECT_TRUE (xoverlayShown());
    // In the 700 x 500 window the label covers y 33 to 500, while the progress bar below covers y
    // 30 to 45 and so overlaps the top 12 pixels of the label.
    EXPECT_EQ (panel->XgetPleaseWaitLabel().getBounds(), Rectangle<int> (0, 33, C_windowWidth, C_windowHeight - 33));
    EXPECT_EQ (panel->XgetProgressBar().getBounds(), Rectangle<int> (2, 30, C_windowWidth - 4, 15));
    EXPECT_EQ (panel->XgetPleaseWaitLabel().getText(), XLabelText::XgetLabel (275));
    EXPECT_TRUE (panel->isTimerRunning());
    EXPECT_EQ (panel->getTimerInterval(), 200);
    EXPECT_FALSE (xgoOnlineDialog().isShowing());
    EXPECT_TRUE (project.calls.isEmpty());
    // The mode of the shared selection panel follows the click itself, before the project has been
    // checked.
    EXPECT_EQ (XComponentSelectionPanel::XgetInstance()->XgetPanelOperatingMode(), KorvelGUIRunTimeMode);

    // A timer that fires early waits for the rest; the wait ends: the check runs and the dialog asks.
    clockMs += 150;
    panel->timerCallback();
    EXPECT_TRUE (panel->isTimerRunning());
    // 150 of the 200 ms have passed on the views' clock, so the timer is armed again for the
    // remaining 50.
    EXPECT_EQ (panel->getTimerInterval(), 50);
    EXPECT_FALSE (xgoOnlineDialog().isShowing());
    EXPECT_TRUE (project.calls.isEmpty());
    clockMs += 50;
    panel->timerCallback();
    EXPECT_FALSE (panel->isTimerRunning());
    // The texts of the boxes are printed on failure, because a box that came up in place of the
    // dialog tells why it is missing.
    ASSERT_TRUE (xdialogShown()) << queued.texts.joinIntoString ("|");
    EXPECT_EQ (project.calls, StringArray ({ "check" }));
    auto* window = xgoOnlineDialog().findParentComponentOfClass<DialogWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), XLabelText::XgetLabel (174));

    // Cancel: offline again, the overlay gone.
    ASSERT_TRUE (xendDialog (false));
    EXPECT_FALSE (panel->XisProjectOnline());
    EXPECT_FALSE (xbar()->XisOnline());
    EXPECT_FALSE (xoverlayShown());
    EXPECT_EQ (panel->XgetPanelOperatingMode(), KorvelGUIEditingMode);
    // These two panels are singletons that outlive this one, so cancelling has to bring them back
    // to editing mode as well.
    EXPECT_EQ (XComponentSelectionPanel::XgetInstance()->XgetPanelOperatingMode(), KorvelGUIEditingMode);
    EXPECT_EQ (XObjectPropertyPanel::XgetInstance()->XgetPanelOperatingMode(), KorvelGUIEditingMode);
}

// The panel does not save by itself: a yes reaches the owner as a save request, after which the
// check runs and the dialog opens. Cancel stops before both.
TEST_F (XProjectEditorPanelTest, UnsavedChangesAreAskedAboutBeforeTheCheck)
{
    struct Case
    {
        const char* what;
        int answer;     // to message 469: 1 yes, 0 cancel
        bool saved;
        bool dialog;
    };
    const Case cases[] = { { "cancel", 0, false, false }, { "yes", 1, true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& project = xproject();
        xshowPanel (project);
        XPanelTest::XRecordingPanelListener owner;
        panel->XaddPanelListener (&owner);
        project.XsetModifiedState (true);
        queued.answers = { c.answer };

        ASSERT_TRUE (xpressOnlineSwitch());
        // The wait is ended by hand and not through xuntilDialog, as the cancel case has no dialog
        // to wait for.
        xendWait();
        EXPECT_EQ (xcount (KorvelMessageBoxYesCancel, 469), 1);
        EXPECT_EQ (owner.lines.contains ("save"), c.saved);
        EXPECT_EQ (project.calls.contains ("check"), c.dialog);
        if (c.dialog)
        {
            ASSERT_TRUE (xdialogShown());
            ASSERT_TRUE (xendDialog (false));
        }
        // Both cases end offline: in the first the question was cancelled, in the second the
        // dialog was.
        EXPECT_FALSE (panel->XisProjectOnline());
        EXPECT_FALSE (xoverlayShown());
        // The owner is a local of this pass, so it leaves the panel's listeners before it goes out
        // of scope.
        panel->XremovePanelListener (&owner);
        GuiTestSupport::closeModalComponents();
        panel.reset();
        xforgetBoxes();
    }
}

// The project editor reports every failed check as an error, whatever status the project left.
TEST_F (XProjectEditorPanelTest, AFailedCheckWarnsWithItsTextAndGoesBackOffline)
{
    for (auto status : { KorvelResultStatusError, KorvelResultStatusWarning })
    {
        SCOPED_TRACE ((int) status);
        auto& project = xproject();
        project.checkAnswer = false;
        project.checkStatus = status;
        xshowPanel (project);
        ASSERT_TRUE (xpressOnlineSwitch());
        xendWait();
        // Gives a dialog time to appear before the next line says that none did.
        GuiTestSupport::pumpMessages (30);
        EXPECT_FALSE (xgoOnlineDialog().isShowing());
        // The text is the check's own, followed by literal 8, so xcount, which looks up a single
        // literal, does not fit.
        EXPECT_EQ (queued.xcount (KorvelMessageBoxWarning, "checked" + XLiteral::XgetString (8)), 1);
        EXPECT_FALSE (panel->XisProjectOnline());
        EXPECT_FALSE (xoverlayShown());
        panel.reset();
        xforgetBoxes();
    }
}

// Every box of going online and offline runs a nested message loop, in which the panel may be
// closed and deleted: a panel that goes while a box is up is not touched after it.
TEST_F (XProjectEditorPanelTest, APanelThatGoesWhileABoxIsUpIsNotTouchedAfterIt)
{
    enum class XFlow { saveFirst, failedCheck, failedLoad, readBack, failedOffline };
    // goesAt is the zero-based number of the box at which the panel is deleted, and kind is what
    // that box must be. The failed offline step has 1, because box 0 is the read-back question and
    // box 1 the warning.
    struct Case { const char* what; XFlow flow; int goesAt; KorvelMessageBoxKind kind; };
    const Case cases[] = {
        { "the save question before the check", XFlow::saveFirst, 0, KorvelMessageBoxYesCancel },
        { "the failed check's warning", XFlow::failedCheck, 0, KorvelMessageBoxWarning },
        { "the failed load's warning", XFlow::failedLoad, 0, KorvelMessageBoxWarning },
        { "the read-back question", XFlow::readBack, 0, KorvelMessageBoxSaveDiscardCancel },
        { "the failed offline step's warning", XFlow::failedOffline, 1, KorvelMessageBoxWarning },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& project = xproject();
        xshowPanel (project);
        if (c.flow == XFlow::readBack || c.flow == XFlow::failedOffline)
        {
            // The last two flows are about leaving, so they begin with a project fully online. Its
            // boxes are forgotten before the counting starts.
            ASSERT_TRUE (xgoOnlineFully());
            project.offlineAnswer = c.flow == XFlow::readBack;
        }
        project.checkAnswer = c.flow != XFlow::failedCheck;
        project.checkStatus = KorvelResultStatusError;
        project.onlineAnswer = c.flow != XFlow::failedLoad;
        project.XsetModifiedState (c.flow == XFlow::saveFirst);
        xforgetBoxes();
        // Yes to saving first, save to the read-back question.
        queued.answers = { 1 };

        int asked = 0;
        KorvelMessageBoxKind goneAt = KorvelMessageBoxInfo;
        queued.onBox = [&] (KorvelMessageBoxKind kind, const String&)
        {
            // Compares first and counts afterwards, so asked also goes up for boxes before and
            // after the chosen one.
            if (asked++ != c.goesAt)
                return;
            goneAt = kind;
            // Deletes the panel while its own function is still on the stack, waiting for the
            // answer to this box.
            panel.reset();
        };

        // xpressOnlineSwitch asks the panel for its mode after the click. In these flows the click
        // itself raises the box that deletes the panel, so the bare click is used.
        if (c.flow == XFlow::readBack || c.flow == XFlow::failedOffline)
        {
            auto& button = xbar()->XgetOnlineButton();
            ASSERT_TRUE (xclick (button.localPointToGlobal (button.getLocalBounds().getCentre())));
        }
        else
        {
            ASSERT_TRUE (xpressOnlineSwitch());
            xendWait();
            // The panel is asked for first, because a box that came up too early would already
            // have deleted it.
            if (c.flow == XFlow::failedLoad && panel != nullptr)
            {
                ASSERT_TRUE (xdialogShown());
                auto& dialog = xgoOnlineDialog();
                ASSERT_TRUE (xclick (dialog.XgetOkButton().localPointToGlobal (dialog.XgetOkButton().getLocalBounds().getCentre())));
            }
        }
        GuiTestSupport::pumpUntil ([&] { return panel == nullptr; }, 2000);
        // Delivers whatever was posted for the panel before it went, so that a late use of it
        // would happen inside this pass.
        GuiTestSupport::pumpPosted();
        // The handler refers to locals of this pass and must not be called after them.
        queued.onBox = nullptr;

        EXPECT_EQ (panel, nullptr) << queued.texts.joinIntoString ("|");
        // One box more than the zero-based number, so 1 for most cases and 2 for the failed
        // offline step. A further box raised after the panel had gone would make the count too
        // high.
        EXPECT_EQ (asked, c.goesAt + 1);
        EXPECT_EQ ((int) goneAt, (int) c.kind);
        GuiTestSupport::closeModalComponents();
        panel.reset();
        xforgetBoxes();
    }
}

// A failed push warns without holding the monitored list's lock: another thread reads the list
// while the warning is up, and the panel goes back offline after it.
TEST_F (XProjectEditorPanelTest, AFailedLoadWarnsWithoutHoldingTheMonitorLock)
{
    auto& project = xproject();
    project.onlineAnswer = false;
    xshowPanel (project);
    ASSERT_TRUE (xuntilDialog());

    WaitableEvent read;
    bool readWhileUp = false;
    std::thread reader;
    queued.onBox = [&] (KorvelMessageBoxKind kind, const String&)
    {
        // Only the first warning starts the reader: assigning to a std::thread that is still
        // joinable ends the program.
        if (kind != KorvelMessageBoxWarning || reader.joinable())
            return;
        reader = std::thread ([&read, target = panel.get()]
        {
            // The list itself is not needed. What counts is that the call returns, since it has to
            // wait for as long as another thread holds the lock.
            target->XgetMonitoredDevices();
            read.signal();
        });
        // The message thread blocks here, inside the box. If the panel held the lock during the
        // warning, the reader would be stuck, the two seconds would run out and readWhileUp would
        // stay false.
        readWhileUp = read.wait (2000);
    };
    ASSERT_TRUE (xendDialog (true));
    queued.onBox = nullptr;
    // Not joinable when no warning came up, in which case there is nothing to wait for.
    if (reader.joinable())
        reader.join();

    EXPECT_EQ (queued.xcount (KorvelMessageBoxWarning, "load failed"), 1);
    EXPECT_TRUE (readWhileUp);
    EXPECT_FALSE (panel->XisProjectOnline());
    EXPECT_FALSE (panel->XisMonitoring());
}

TEST_F (XProjectEditorPanelTest, TheLoadIsWatchedUntilEveryDeviceIsReadyWithTheMeanProgress)
{
    auto& project = xproject();
    auto units = xloadingUnits (project, 2);
    ASSERT_EQ (units.size(), 2u);
    ASSERT_NE (units[0], nullptr);
    ASSERT_NE (units[1], nullptr);
    xshowPanel (project);
    // Switched off beforehand, so that finding it on at the end shows that going online did it.
    XDSPProxyManager::XgetInstance()->Xenable3rdPartyProxyPeriodicSync (false);

    ASSERT_TRUE (xuntilDialog());
    ASSERT_TRUE (xendDialog (true));
    EXPECT_TRUE (project.calls.contains ("online 0"));
    EXPECT_TRUE (panel->XisMonitoring());
    EXPECT_EQ (panel->XgetMonitoredDevices().size(), 2);
    EXPECT_EQ (panel->XgetPanelOperatingMode(), KorvelGUIRunTimeMode);
    EXPECT_TRUE (xoverlayShown());
    EXPECT_FALSE (project.calls.contains ("online done"));

    // One unit halfway through its load, the other done: 75 %.
    units[0]->xsetLoading (true);
    ASSERT_TRUE (units[0]->XupdateDeviceIDLocalProgress (true, false, "Loading", 0.5));
    units[1]->xsetLoading (false);
    // The mean is (0.5 + 1.0) / 2, a unit that is not loading counting as 1. These values are
    // exact in binary, so comparing with == works.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return panel->XgetLoadProgress() == 0.75; }));

    // Both ready: online with everything loaded.
    units[0]->XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
    // Leaves the panel time to stop watching too early, if one ready unit out of two were enough
    // for it.
    GuiTestSupport::pumpMessages (30);
    EXPECT_TRUE (panel->XisMonitoring());
    units[1]->XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return ! panel->XisMonitoring(); }));
    EXPECT_TRUE (project.calls.contains ("online done"));
    EXPECT_TRUE (panel->XgetMonitoredDevices().isEmpty());
    EXPECT_FALSE (xoverlayShown());
    EXPECT_TRUE (panel->XisProjectOnline());
    EXPECT_TRUE (xperiodicSync());
}

TEST_F (XProjectEditorPanelTest, SwitchingOfflineDuringTheLoadAsksAndThenSkipsTheReadBack)
{
    struct Case
    {
        const char* what;
        int answer;     // to message 168: 1 yes, 0 no
        bool online;
    };
    const Case cases[] = { { "no", 0, true }, { "yes", 1, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& project = xproject();
        // The unit is never made ready, so the load is still running when the switch is pressed
        // again.
        xloadingUnits (project, 1);
        xshowPanel (project);
        ASSERT_TRUE (xuntilDialog());
        ASSERT_TRUE (xendDialog (true));
        ASSERT_TRUE (panel->XisMonitoring());
        project.calls.clear();
        queued.answers = { c.answer };

        ASSERT_TRUE (xpressOnlineSwitch());
        EXPECT_EQ (xcount (KorvelMessageBoxYesNo, 168), 1);
        EXPECT_EQ (xcount (KorvelMessageBoxSaveDiscardCancel, 173), 0);
        EXPECT_EQ (panel->XisProjectOnline(), c.online);
        EXPECT_EQ (panel->XisMonitoring(), c.online);
        // Neither answer reaches the project's offline step: no leaves the load running, and yes
        // abandons it without a read-back.
        EXPECT_FALSE (project.calls.contains ("offline"));
        panel.reset();
        // After the panel, which in the "no" case is still watching this unit.
        registry.reset();
        xforgetBoxes();
    }
}

// Going offline stops the re-read of other makers' devices and closes their connections only
// when the project went offline; a failed offline step leaves the project online with both.
TEST_F (XProjectEditorPanelTest, GoingOfflineReadsBackOnRequestAndAFailureStaysOnline)
{
    struct Case
    {
        const char* what;
        int answer;           // to message 173: 1 save, 2 discard, 0 cancel
        bool offlineWorks;
        bool online;          // afterwards
        // What the project is asked, in order. Cancel asks nothing; otherwise the offline step
        // comes first, then "offline done" with 1 for save or 0 for discard, and a failed step
        // ends the list there.
        const char* calls;
    };
    const Case cases[] = {
        { "cancel", 0, true, true, "" },
        { "save", 1, true, false, "offline,offline done 1" },
        { "discard", 2, true, false, "offline,offline done 0" },
        { "save, the offline step fails", 1, false, true, "offline" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& project = xproject();
        xshowPanel (project);
        ASSERT_TRUE (xgoOnlineFully());
        // Has to be on beforehand, or finding it off afterwards would prove nothing.
        ASSERT_TRUE (xperiodicSync());
        project.calls.clear();
        project.offlineAnswer = c.offlineWorks;
        queued.answers = { c.answer };

        ASSERT_TRUE (xpressOnlineSwitch());
        EXPECT_EQ (xcount (KorvelMessageBoxSaveDiscardCancel, 173), 1);
        EXPECT_EQ (project.calls.joinIntoString (","), String (c.calls));
        EXPECT_EQ (panel->XisProjectOnline(), c.online);
        EXPECT_EQ (xbar()->XisOnline(), c.online);
        // The re-read goes off only with the project.
        EXPECT_EQ (xperiodicSync(), c.online);
        EXPECT_EQ (queued.xcount (KorvelMessageBoxWarning, XLiteral::XgetString (9) + "offline failed"), c.offlineWorks ? 0 : 1);
        EXPECT_FALSE (xoverlayShown());
        panel.reset();
        xforgetBoxes();
    }
}

// The kept connection to another maker's device: a failed offline step leaves it open (the next
// write goes over it), a project that went offline lets it go.
TEST_F (XProjectEditorPanelTest, TheConnectionsToOtherMakersDevicesCloseOnlyWithTheProject)
{
    auto* service = X3rdPartyService::XgetInstance();
    ASSERT_TRUE (service->XstartClient());
    // Stops the client however the test ends, since a failed ASSERT returns from the test at once.
    struct Client
    {
        ~Client()    { X3rdPartyService::XgetInstance()->XstopClient(); }
    } client;
    korveltest::FakeThirdPartyDevice device;
    XDSP3rdPartyParameterID address;
    thirdpartytest::fillTextRecord (address, device, 0);
    // A write as a value proxy's worker sends it: off the message thread.
    const auto write = [&]
    {
        std::atomic<bool> sent { false }, done { false };
        std::thread worker ([&]
        {
            // The length is given, so the closing zero of the string is not sent: four characters
            // for "SET ", four digits and a carriage return make 9 bytes. The device's totals
            // below are multiples of this.
            MemoryBlock command ("SET 0001\r", 9);
            sent = service->XsendDSPWriteCommand (&address, command, 1);
            // Set after the result, so whoever sees done as true also sees the final value of
            // sent.
            done = true;
        });
        // Keeps the message loop running while the worker sends, in place of blocking the message
        // thread in join for the whole send.
        GuiTestSupport::pumpUntil ([&] { return done.load(); });
        worker.join();
        return sent.load();
    };

    auto& project = xproject();
    xshowPanel (project);
    ASSERT_TRUE (xgoOnlineFully());
    ASSERT_TRUE (write());
    ASSERT_TRUE (device.waitForTcpBytes (9, 5000));
    ASSERT_EQ (device.acceptedCount(), 1);

    // Offline fails: still online, and the next write reuses the connection.
    project.offlineAnswer = false;
    // Discard, so that the read-back question is passed and the offline step is reached.
    queued.answers = { 2 };
    ASSERT_TRUE (xpressOnlineSwitch());
    ASSERT_TRUE (panel->XisProjectOnline());
    ASSERT_TRUE (write());
    // Two writes of 9 bytes have arrived, still over the single accepted connection.
    ASSERT_TRUE (device.waitForTcpBytes (18, 5000));
    EXPECT_EQ (device.acceptedCount(), 1);

    // Offline works: the kept connection is let go. The next write never goes over it: it is
    // refused while the pool still holds the released connection, or it opens a new one.
    project.offlineAnswer = true;
    queued.answers = { 2 };
    ASSERT_TRUE (xpressOnlineSwitch());
    ASSERT_FALSE (panel->XisProjectOnline());
    const bool sent = write();
    // Both outcomes are allowed. A write that was sent brings the total to 27 bytes and must have
    // come over a second connection; a refused one leaves the total at 18.
    if (sent)
    {
        ASSERT_TRUE (device.waitForTcpBytes (27, 5000));
        EXPECT_EQ (device.acceptedCount(), 2) << "the released connection took the write";
    }
    else
        EXPECT_EQ (device.tcpBytes().size(), 18u);
}

TEST_F (XProjectEditorPanelTest, TheComboBoxRecallsPresetsAndRecordsTheLastApplied)
{
    struct Case
    {
        const char* what;
        bool online;
        // The preset is the item number less one: item 5 recalls preset 4 and item 201 gives 200,
        // which is recorded without a message. Item 0 gives -1 and records nothing.
        int itemID;
        int recorded;       // -1: nothing recorded
        int message;        // 0: none
    };
    const Case cases[] = {
        { "item 5 offline", false, 5, 4, 96 },
        { "item 5 online", true, 5, 4, 95 },
        { "Select Preset", false, 201, 200, 0 },
        { "item 0", false, 0, -1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& project = xproject();
        xshowPanel (project);
        auto* presets = project.XgetProjectPresetContainer();
        ASSERT_NE (presets, nullptr);
        // 77 and 78 are marks that no case records, and they differ from each other, so a field
        // that was left alone can be told from one that was written.
        presets->XsetLastAppliedOnlinePreset (77);
        presets->XsetLastAppliedOfflinePreset (78);
        if (c.online)
            ASSERT_TRUE (xgoOnlineFully());
        // Drops the boxes of going online, so that the count below covers the recall alone.
        xforgetBoxes();

        panel->XtitleComboBoxActionHandler (c.itemID);
        const int online = presets->XgetLastAppliedOnlinePreset();
        const int offline = presets->XgetLastAppliedOfflinePreset();
        EXPECT_EQ (c.online ? online : offline, c.recorded >= 0 ? c.recorded : (c.online ? 77 : 78));
        // The field of the other mode must still hold its mark: 78 after an online recall, 77
        // after an offline one.
        EXPECT_EQ (c.online ? offline : online, c.online ? 78 : 77);
        EXPECT_EQ (queued.kinds.size(), c.message != 0 ? 1 : 0);
        if (c.message != 0)
            EXPECT_EQ (xcount (KorvelMessageBoxInfo, c.message), 1);
        panel.reset();
    }

    // An item above the presets is logged.
    auto& project = xproject();
    xshowPanel (project);
    XLogCapture log (XLogLevelError);
    // Item 300 becomes preset 299, the number that the logged line carries.
    panel->XtitleComboBoxActionHandler (300);
    EXPECT_EQ (log.XcountErrorLines ("XProjectEditorPanel::XtitleComboBoxActionHandler: Invalid presetID :299"), 1);
}

TEST_F (XProjectEditorPanelTest, TheTileButtonShowsWithTwoToFourChildPanels)
{
    auto& project = xproject();
    xshowPanel (project);
    auto* bar = xbar();
    const auto tileShown = [bar]
    {
        auto* button = bar->XgetPartButton (KorvelTitleBarTile);
        return button != nullptr && button->isShowing();
    };
    const auto resumeShown = [bar]
    {
        auto* button = bar->XgetPartButton (KorvelTitleBarResumeFromTile);
        return button != nullptr && button->isShowing();
    };

    // Indexed by the number of child panels less one, so the first false stands for one panel and
    // the last for five.
    const bool expected[] = { false, true, true, true, false };
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i + 1);
        auto& page = xmakeModel<XControlPanelContainer> (XDisplayTest::C_pageID);
        page.XsetContainerSize (300, 200);
        // The pages get the ids 100 to 104 in order, and the child panels are found by these ids
        // further down.
        panel->XeditContainerRequest ((unsigned short) (100 + i), KorvelContainerComponentOwn, &page, 0);
        ASSERT_EQ (panel->XgetNumberOfChildPanels(), i + 1);
        EXPECT_EQ (tileShown(), expected[i]);
        EXPECT_FALSE (resumeShown());
    }

    // Back to four by closing one; then one maximised hides it.
    auto* last = panel->XgetChildEditorPanel (104);
    ASSERT_NE (last, nullptr);
    // Calls the listener method through which a child panel asks to be closed, without a click on
    // its close button.
    panel->XpanelCloseHandler (last);
    ASSERT_EQ (panel->XgetNumberOfChildPanels(), 4);
    EXPECT_TRUE (tileShown());
    auto* first = panel->XgetChildEditorPanel (100);
    ASSERT_NE (first, nullptr);
    first->XmaximizePanel();
    // Maximising went straight to the child. The button is looked at after this further request
    // for page 100, which is already open and so needs no container.
    panel->XeditContainerRequest (100, KorvelContainerComponentOwn, nullptr, 0);
    EXPECT_FALSE (tileShown());
    first->XresumeMaximizePanel();

    // Tiling swaps the buttons, and back.
    panel->XpanelCloseHandler (panel->XgetChildEditorPanel (103));
    // Three panels are left, 100 to 102, and none is maximised any more, so the button must be
    // back.
    ASSERT_TRUE (tileShown());
    ASSERT_TRUE (xclickButton (bar->XgetPartButton (KorvelTitleBarTile)));
    EXPECT_FALSE (tileShown());
    EXPECT_TRUE (resumeShown());
    ASSERT_TRUE (xclickButton (bar->XgetPartButton (KorvelTitleBarResumeFromTile)));
    EXPECT_TRUE (tileShown());
    EXPECT_FALSE (resumeShown());
}

TEST_F (XProjectEditorPanelTest, WithoutTheProjectTitleBarTheModeNeverChanges)
{
    auto& project = xproject();
    xshowPanel (project, KorvelTitleBarStandard);
    EXPECT_EQ (xbar(), nullptr);
    // Without the project title bar there is no switch to click, so the action is handed to the
    // panel directly.
    panel->XtitleButtonActionHandler (KorvelTitleBarOnline);
    EXPECT_FALSE (panel->XisProjectOnline());
    EXPECT_FALSE (panel->isTimerRunning());
    XLogCapture log (XLogLevelError);
    // The mode never left offline, so the request is turned down as a change to the same mode, and
    // the logged line shows it.
    panel->XsetProjectToOffline();
    EXPECT_EQ (log.XcountErrorLines ("XProjectEditorPanel::xgoOnline: Already in the same mode. Abort! Mode is :Offline"), 1);
    EXPECT_TRUE (project.calls.isEmpty());
}

// The panel goes while it watches a load and while its dialog is up: nothing it registered with
// calls it afterwards.
TEST_F (XProjectEditorPanelTest, APanelThatGoesLeavesEveryRegistration)
{
    auto& project = xproject();
    auto units = xloadingUnits (project, 1);
    ASSERT_EQ (units.size(), 1u);
    xshowPanel (project);
    ASSERT_TRUE (xuntilDialog());
    ASSERT_TRUE (xendDialog (true));
    ASSERT_TRUE (panel->XisMonitoring());
    panel.reset();
    // From here on the sources that the panel may have registered with are made to report: load
    // progress, ready status and then the presets. A registration left behind would call the
    // deleted panel.
    units[0]->xsetLoading (true);
    ASSERT_TRUE (units[0]->XupdateDeviceIDLocalProgress (true, false, "Loading", 0.5));
    units[0]->XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
    GuiTestSupport::pumpMessages (50);
    project.XgetProjectPresetContainer()->XsetLastAppliedOfflinePreset (3);

    // Gone with its dialog open and its timer armed.
    auto& other = xproject();
    xshowPanel (other);
    ASSERT_TRUE (xpressOnlineSwitch());
    xendWait();
    ASSERT_TRUE (xdialogShown());
    panel.reset();
    ASSERT_TRUE (xendDialog (false));
    // The dialog outlives the panel, and its end must reach nobody: the check made before it
    // opened stays the project's only call.
    EXPECT_EQ (other.calls, StringArray ({ "check" }));
}
