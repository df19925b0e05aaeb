#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvet.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetAboutDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigConfirmScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetNetworkSelectionDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetPasswordDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetScreenSelectionDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlExitDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XNetworkInterfaceProvider.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "XPalvetFixture.h"
#include <gtest/gtest.h>

#include <limits>
#include <thread>

namespace
{
    using korveltest::palvet::XPalvetFixture;
    using korveltest::palvet::xpage;
    using korveltest::palvet::xpanel;

    // Three pages: open, locked with "11" and a log-out time-out, open with home and log-out
    // time-outs of one second (a log-out time-out needs a password, so the third has one that
    // the test gives first).
    const String C_threePages = xpage (0, "Home") + xpage (1, "Locked", " PASSWORD=\"11\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_TIME=\"1\"")
                              + xpage (2, "Far", " PASSWORD=\"22\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_HOME=\"TRUE\" TIMEOUT_TIME=\"1\"");

    //==============================================================================
    TEST_F (XPalvetFixture, TheFirstRunShowsTheAboutScreenAndStartUpGoesOnWithItsAnswerTheNextRunShowsNone)
    {
        writeSettings ("EULA_VERSIOIN=\"0\"");
        makeRoot();
        EXPECT_TRUE (root->XisSplashShown());
        EXPECT_EQ (root->XgetTimerEvent(), 1);

        root->timerCallback();
        EXPECT_TRUE (dialogIs (PalvetAboutDialog::XgetInstance(), 11));
        EXPECT_EQ (root->XgetTimerEvent(), 0) << "start-up waits for the about screen";
        EXPECT_TRUE (dataFolder().getChildFile ("Settings.xml").loadFileAsString().contains ("EULA_VERSIOIN=\"1\""));

        root->XdialogButtonPressedHandler (11, 0);
        EXPECT_EQ (root->XgetCurrentDialog(), nullptr);
        EXPECT_EQ (root->XgetTimerEvent(), 1);
        root->timerCallback();
        EXPECT_EQ (root->XgetTimerEvent(), 2);
        EXPECT_EQ (XSystemSetting::XgetInstance()->LAST_USED_IP, "10.77.0.1");
        EXPECT_EQ (XSystemSetting::XgetInstance()->LAST_USED_MAC.toUpperCase(), "02-00-00-00-00-01");

        root.reset();
        XSystemSetting::XsingletonInitialization();
        makeRoot();
        root->timerCallback();
        EXPECT_EQ (root->XgetCurrentDialog(), nullptr);
        EXPECT_EQ (root->XgetTimerEvent(), 2);
    }

    TEST_F (XPalvetFixture, ThirtyOneAttemptsWithoutAnAddressGoOfflineWithTheFixedMacAddress)
    {
        interfaces->ips.clear();
        makeRoot();
        for (int attempt = 1; attempt <= 30; ++attempt)
        {
            root->timerCallback();
            ASSERT_EQ (root->XgetTimerEvent(), 1) << attempt;
            ASSERT_FALSE (XSystemSetting::XgetInstance()->noNetworkMode) << attempt;
        }
        root->timerCallback();
        EXPECT_TRUE (XSystemSetting::XgetInstance()->noNetworkMode);
        EXPECT_EQ (root->XgetTimerEvent(), 2);
        ASSERT_NE (XSystemSetting::XgetInstance()->systemDevice, nullptr);
        EXPECT_EQ (XUtility::XconvertMacAddressToString (XSystemSetting::XgetInstance()->systemDevice->XgetDeviceMac()).toUpperCase(),
                   "00-00-00-00-00-66");

        // Offline: no service starts, no panel is read, housekeeping follows.
        writePanel (xpanel ({}, xpage (0, "Home")));
        root->timerCallback();
        EXPECT_FALSE (root->XisSplashShown());
        EXPECT_EQ (root->XgetNumberOfPages(), 0);
        EXPECT_EQ (root->XgetTimerEvent(), 8);
    }

    TEST_F (XPalvetFixture, TwoUnstoredAddressesAskTheUserAndAChoiceOutsideTheListEndsTheApplication)
    {
        interfaces->ips = { IPAddress ("10.77.0.1"), IPAddress ("10.77.0.2") };
        interfaces->macs = { MACAddress ("02-00-00-00-00-01"), MACAddress ("02-00-00-00-00-02") };

        struct Row { int result; bool quits; const char* ip; const char* mac; };
        const Row rows[] = { { 0, true, "", "" }, { 3, true, "", "" }, { 2, false, "10.77.0.2", "02-00-00-00-00-02" } };
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.result);
            quits = 0;
            boxes.texts.clear();
            root.reset();
            XSystemSetting::XsingletonInitialization();
            makeRoot();
            root->timerCallback();
            ASSERT_TRUE (dialogIs (PalvetNetworkSelectionDialog::XgetInstance(), 5));
            EXPECT_FALSE (root->XisSplashShown());
            EXPECT_EQ (root->XgetTimerEvent(), 0);

            root->XdialogButtonPressedHandler (5, row.result);
            EXPECT_EQ (root->XgetCurrentDialog(), nullptr);
            EXPECT_EQ (quits, row.quits ? 1 : 0);
            if (row.quits)
            {
                EXPECT_EQ (boxes.texts, StringArray (XLiteral::XgetString (26)));
                EXPECT_EQ (root->XgetTimerEvent(), 0);
            }
            else
            {
                EXPECT_TRUE (boxes.texts.isEmpty());
                EXPECT_EQ (root->XgetTimerEvent(), 2);
                EXPECT_EQ (XSystemSetting::XgetInstance()->LAST_USED_IP, row.ip);
                EXPECT_EQ (XSystemSetting::XgetInstance()->LAST_USED_MAC.toUpperCase(), row.mac);
            }
        }
    }

    //==============================================================================
    TEST_F (XPalvetFixture, ALockedPageAsksItsPasswordAWrongOneAsksAgainAndTheRightOneOpensIt)
    {
        makeLoadedRoot (xpanel ({}, C_threePages));
        ASSERT_EQ (root->XgetNumberOfPages(), 3);
        EXPECT_TRUE (pageOnShow (0));
        ASSERT_NE (root->XgetPageDisplay (1)->XgetPanelContainer(), nullptr);
        EXPECT_EQ (root->XgetPageDisplay (1)->XgetPanelPassword(), "11");

        root->XmenuPageChangeHandler (1);
        ASSERT_TRUE (dialogIs (PalvetPasswordDialog::XgetInstance(), 6));
        EXPECT_EQ (passwordMessage(), XLiteral::XgetString (28));
        EXPECT_EQ (shownPages(), 0) << "the page is hidden behind the dialog";

        answerPassword ("12");
        ASSERT_TRUE (dialogIs (PalvetPasswordDialog::XgetInstance(), 6));
        EXPECT_EQ (passwordMessage(), XLabelText::XgetLabel (948));

        answerPassword ("11");
        EXPECT_EQ (root->XgetCurrentDialog(), nullptr);
        EXPECT_TRUE (pageOnShow (1));
        EXPECT_EQ (shownPages(), 1);
        EXPECT_EQ (root->XgetEnteredPassword (1), "11");

        // Cancelling another locked page keeps the page on show.
        root->XmenuPageChangeHandler (2);
        answerPassword ({}, false);
        EXPECT_TRUE (pageOnShow (1));
    }

    TEST_F (XPalvetFixture, TheAccessPasswordGuardsEveryPageAndACancelRemovesThePageUntilTheNextLogIn)
    {
        makeLoadedRoot (xpanel (" ACCESS_PASSWORD=\"77\" ACCESS_TIMEOUT=\"2000\"", C_threePages));
        ASSERT_TRUE (dialogIs (PalvetPasswordDialog::XgetInstance(), 8));
        EXPECT_EQ (passwordMessage(), XLiteral::XgetString (487));
        EXPECT_EQ (shownPages(), 0);

        answerPassword ("7");
        ASSERT_TRUE (dialogIs (PalvetPasswordDialog::XgetInstance(), 8));
        EXPECT_EQ (passwordMessage(), XLiteral::XgetString (488));
        EXPECT_EQ (shownPages(), 0);

        answerPassword ("77");
        EXPECT_TRUE (root->XisAccessGranted());
        EXPECT_TRUE (pageOnShow (0));

        // The panel log-out asks again; cancelling it takes the page away and waits for log-in.
        root->XpanelLogoutRequestHandler();
        ASSERT_TRUE (dialogIs (PalvetPasswordDialog::XgetInstance(), 8));
        answerPassword ({}, false);
        EXPECT_EQ (shownPages(), 0);
        EXPECT_EQ (root->XgetCurrentPage(), -1);
        EXPECT_TRUE (dialogIs (PalvetScreenSelectionDialog::XgetInstance(), 3));
        EXPECT_FALSE (root->XisAccessGranted());

        // Choosing a page from the log-in wait asks for access, then opens the page chosen.
        root->XdialogButtonPressedHandler (3, 1);
        ASSERT_TRUE (dialogIs (PalvetPasswordDialog::XgetInstance(), 8));
        answerPassword ("77");
        EXPECT_TRUE (pageOnShow (0));

        // A load of a panel with an access password closes it again.
        ASSERT_TRUE (root->XloadControlPanelFromConfig());
        EXPECT_FALSE (root->XisAccessGranted());
        EXPECT_TRUE (dialogIs (PalvetPasswordDialog::XgetInstance(), 8));
        EXPECT_EQ (shownPages(), 0);
    }

    TEST_F (XPalvetFixture, PageRequestsWhileADialogIsUpWaitForItAndAreServedAfterwards)
    {
        makeLoadedRoot (xpanel ({}, C_threePages));
        root->XmenuButtonActionHandler ((KorvelControlMenuButtonID) 3);
        ASSERT_TRUE (dialogIs (PalvetAboutDialog::XgetInstance(), 4));

        root->XpageChangeRequestHandler ("Locked");
        EXPECT_TRUE (dialogIs (PalvetAboutDialog::XgetInstance(), 4)) << "the about screen stays";
        EXPECT_EQ (shownPages(), 0);

        root->XdialogButtonPressedHandler (4, 0);
        EXPECT_TRUE (dialogIs (PalvetPasswordDialog::XgetInstance(), 6)) << "the kept request asks its password now";
        answerPassword ("11");
        EXPECT_TRUE (pageOnShow (1));
    }

    TEST_F (XPalvetFixture, TimeOutsCountOnHousekeepingTicksHomeBeatsLogOutAndNeitherActsBehindADialog)
    {
        writeSettings ("EULA_VERSIOIN=\"1\" DSP_3RD_PARTY_PERIODIC_READ=\"1\"");
        makeLoadedRoot (xpanel ({}, C_threePages));
        root->timerCallback();   // event 2 is pending: run it as start-up does (no panel change: it loads the same file)
        ASSERT_EQ (root->XgetTimerEvent(), 8);
        ASSERT_EQ (root->XgetHousekeepingInterval(), 1000);

        root->XmenuPageChangeHandler (2);
        answerPassword ("22");
        ASSERT_TRUE (pageOnShow (2));

        // A dialog is up: a tick changes nothing.
        root->XmenuButtonActionHandler ((KorvelControlMenuButtonID) 3);
        root->timerCallback();
        EXPECT_TRUE (dialogIs (PalvetAboutDialog::XgetInstance(), 4));
        EXPECT_EQ (shownPages(), 0);
        EXPECT_EQ (root->XgetHomeCountdown(), 1000);
        root->XdialogButtonPressedHandler (4, 0);
        ASSERT_TRUE (pageOnShow (2));

        // Both time-outs: only the return home acts, the page keeps its log-in.
        root->timerCallback();
        EXPECT_TRUE (pageOnShow (0));
        EXPECT_EQ (root->XgetEnteredPassword (2), "22");
        EXPECT_EQ (root->XgetLogoutCountdown(), 1000);

        // On a page with the log-out time-out alone, the tick logs it out.
        root->XmenuPageChangeHandler (1);
        answerPassword ("11");
        ASSERT_TRUE (pageOnShow (1));
        root->timerCallback();
        EXPECT_EQ (root->XgetEnteredPassword (1), String());
        EXPECT_TRUE (pageOnShow (2)) << "the next unlocked page after it: the third keeps its log-in";
        EXPECT_EQ (root->XgetTimerEvent(), 8);
    }

    // A page's time-out is given in seconds and counted down in milliseconds: seconds whose
    // thousandfold does not fit the countdown are held to its largest value, never wrapped to a
    // short (or negative) one that logs the page out at the next tick or never.
    TEST_F (XPalvetFixture, PageTimeOutsTooLongForTheCountdownAreHeldToItsLargestValue)
    {
        constexpr int C_largest = std::numeric_limits<int>::max();
        struct Row { const char* seconds; int countdownMs; bool homeAfterOneTick; };
        const Row rows[] = {
            { "1", 1000, true },
            { "2", 2000, false },
            { "2147483", 2147483000, false },   // the largest whose milliseconds fit
            { "2147484", C_largest, false },
            { "4294968", C_largest, false },     // wrapped to 704 ms in 32 bits
            { "2147483647", C_largest, false },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.seconds);
            root.reset();
            XSystemSetting::XsingletonInitialization();
            writeSettings ("EULA_VERSIOIN=\"1\" DSP_3RD_PARTY_PERIODIC_READ=\"1\"");
            makeLoadedRoot (xpanel ({}, xpage (0, "Home")
                                            + xpage (1, "Far", " PASSWORD=\"22\" TIMEOUT_LOGOUT=\"TRUE\" TIMEOUT_HOME=\"TRUE\" TIMEOUT_TIME=\""
                                                                   + String (row.seconds) + "\"")));
            root->timerCallback();   // event 2, as start-up runs it
            ASSERT_EQ (root->XgetHousekeepingInterval(), 1000);

            root->XmenuPageChangeHandler (1);
            answerPassword ("22");
            ASSERT_TRUE (pageOnShow (1));
            EXPECT_EQ (root->XgetHomeCountdown(), row.countdownMs);
            EXPECT_EQ (root->XgetLogoutCountdown(), row.countdownMs);

            root->timerCallback();   // one tick of a second
            EXPECT_TRUE (pageOnShow (row.homeAfterOneTick ? 0 : 1));
            EXPECT_EQ (root->XgetEnteredPassword (1), "22");
        }
    }

    TEST_F (XPalvetFixture, TheAccessTimeOutTakesTheOpenDialogDownBeforeAskingForAccess)
    {
        writeSettings ("EULA_VERSIOIN=\"1\" DSP_3RD_PARTY_PERIODIC_READ=\"1\"");
        makeLoadedRoot (xpanel (" ACCESS_PASSWORD=\"77\" ACCESS_TIMEOUT=\"1500\"", C_threePages));
        root->timerCallback();   // event 2 loads again and asks for access
        answerPassword ("77");
        ASSERT_TRUE (pageOnShow (0));

        root->XmenuButtonActionHandler ((KorvelControlMenuButtonID) 3);
        root->timerCallback();
        EXPECT_TRUE (dialogIs (PalvetAboutDialog::XgetInstance(), 4));
        root->timerCallback();
        EXPECT_TRUE (dialogIs (PalvetPasswordDialog::XgetInstance(), 8));
        EXPECT_EQ (PalvetAboutDialog::XgetInstance()->getParentComponent(), nullptr) << "the about screen was taken down";
        EXPECT_FALSE (root->XisAccessGranted());
        EXPECT_EQ (shownPages(), 0);
    }

    TEST_F (XPalvetFixture, SwipesOpenAndCloseTheMenuBarAndTurnPagesWithoutWrapping)
    {
        makeLoadedRoot (xpanel ({}, xpage (0, "A") + xpage (1, "B")));
        auto* bar = root->XgetMenuBar();
        ASSERT_NE (bar, nullptr);

        struct Row { int swipe; int page; bool bar; };
        const Row rows[] = {
            { 3, 0, false },   // right on the first page
            { 2, 1, false },   // left
            { 2, 1, false },   // left on the last page
            { 0, 1, true },    // up: the bar
            { 3, 1, true },    // no page turn while the bar is shown
            { 1, 1, false },   // down: the bar goes
            { 3, 0, false },   // right
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.swipe);
            root->XdisplaySwipeRequest ((KorvelSwipeType) row.swipe);
            EXPECT_TRUE (pageOnShow (row.page));
            EXPECT_EQ (bar->getParentComponent() == root.get(), row.bar);
        }
    }

    // The pages come in ascending display order, every one of them whatever gaps the file's
    // orders have (before, the walk stopped at the first order no page had: here after "Intro").
    TEST_F (XPalvetFixture, EveryPageOfThePanelFileIsShownInDisplayOrderPastAnyGap)
    {
        makeLoadedRoot (xpanel ({}, xpage (5, "Late") + xpage (0, "Intro") + xpage (2, "Main") + xpage (12, "Last")));
        const StringArray expected { "Intro", "Main", "Late", "Last" };
        ASSERT_EQ (root->XgetNumberOfPages(), expected.size());
        for (int page = 0; page < expected.size(); ++page)
        {
            SCOPED_TRACE (page);
            auto* shown = dynamic_cast<XNamedComponent*> (root->XgetPageDisplay (page)->XgetDataModelContainerObject());
            ASSERT_NE (shown, nullptr);
            EXPECT_EQ (shown->XgetComponentName(), expected[page]);
        }

        // A swipe to the left reaches each in turn.
        EXPECT_TRUE (pageOnShow (0));
        for (int page = 1; page < expected.size(); ++page)
        {
            root->XdisplaySwipeRequest (KorvelSwipeLeft);
            EXPECT_TRUE (pageOnShow (page)) << page;
        }
    }

    //==============================================================================
    TEST_F (XPalvetFixture, AReloadThatFindsNoPanelShowsTheErrorScreen)
    {
        makeLoadedRoot (xpanel ({}, xpage (0, "A")));
        ASSERT_FALSE (root->XisPanelLoadFailed());

        dataFolder().getChildFile (XPalvet::C_panelFileName).deleteFile();
        root->XcontrolPortClearDataRequested();
        GuiTestSupport::pumpUntil ([this] { return root->XgetTimerEvent() == 4; });
        ASSERT_EQ (root->XgetTimerEvent(), 4);
        root->timerCallback();
        EXPECT_TRUE (root->XisPanelLoadFailed());
        EXPECT_EQ (root->XgetNumberOfPages(), 0);
        EXPECT_EQ (root->XgetTimerEvent(), 8);
    }

    TEST_F (XPalvetFixture, RemoteRequestsWaitForThePendingEventAndNeverRunInsideARunningOne)
    {
        makeLoadedRoot (xpanel ({}, xpage (0, "A")));
        ASSERT_EQ (root->XgetTimerEvent(), 2);

        // From a connection thread, while start-up's event 2 is pending: kept.
        std::thread ([this] { root->XcontrolPortIdentifyRequested (true); root->XcontrolPortReloadRequested(); }).join();
        GuiTestSupport::pumpMessages (30);
        EXPECT_EQ (root->XgetTimerEvent(), 2);

        // An unreadable panel file makes event 2 show message 19 in a box; inside that box's loop
        // the timer comes again: it must not start another event.
        // A remote reload arriving inside that box is kept, and a timer callback there does not
        // start a second load inside the first.
        writePanel ("<KORVEL><TALDOR");
        int eventInside = -1;
        boxes.inside = [&] (const String&)
        {
            if (boxes.depth > 1)
                return;
            root->XcontrolPortReloadRequested();
            GuiTestSupport::pumpMessages (30);
            eventInside = root->XgetTimerEvent();
            root->timerCallback();
        };
        root->timerCallback();
        boxes.inside = {};
        // The device's own box about the file, then message 19; each once.
        EXPECT_EQ (boxes.texts.size(), 2) << boxes.texts.joinIntoString ("|");
        EXPECT_EQ (boxes.texts[boxes.texts.size() - 1], XLiteral::XgetString (19));
        EXPECT_EQ (boxes.deepest, 1) << "no load ran inside the load";
        EXPECT_EQ (eventInside, 0) << "nothing was armed inside the box";

        // After event 2 the reload comes first (bit 128 set), then identify.
        EXPECT_EQ (root->XgetTimerEvent(), 4);
        EXPECT_TRUE ((XSystemSetting::XgetInstance()->XgetSystemDeviceStatusFlag() & 128) != 0);
        root->timerCallback();
        EXPECT_EQ (XSystemSetting::XgetInstance()->XgetSystemDeviceStatusFlag() & 128, 0u);
        EXPECT_EQ (root->XgetTimerEvent(), 5);
        EXPECT_TRUE ((XSystemSetting::XgetInstance()->XgetSystemDeviceStatusFlag() & 2) != 0);
    }

    //==============================================================================
    // Pixels of the root's own screens.
    TEST_F (XPalvetFixture, SplashErrorScreenAndOverlaysHaveTheirColoursWhereTheyBelong)
    {
        makeRoot();
        root->setSize (800, 480);
        Image splash = GuiTestSupport::snapshot (*root);
        PNGImageFormat().writeImageToStream (splash, *GuiTestSupport::outputFolder().getChildFile ("palvet-splash.png").createOutputStream());

        // The title "PALVET CONTROLLER" sits in the 350 x 25 box at 0.37 h + logo height.
        const int logoHeight = (int) (800 * 0.32) * 123 / 527;
        const int titleTop = (int) (480 * 0.37) + logoHeight;
        auto hasColour = [] (const Image& image, Rectangle<int> area, uint32 colour)
        {
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (image.getPixelAt (x, y).getARGB() == colour)
                        return true;
            return false;
        };
        EXPECT_TRUE (hasColour (splash, { 225, titleTop, 350, 25 }, 0xff2486ff));
        EXPECT_FALSE (hasColour (splash, { 0, 0, 800, titleTop - 40 }, 0xff2486ff));

        // The error screen: offline start-up takes the splash away, then a remote clear-data
        // reload finds no panel file. Label 950 is drawn in the title colour under the alert
        // image (56 pixels at 0.32 h), label 951 in white under it.
        interfaces->ips.clear();
        XPalvet::C_settings.addressRetryCount = 0;
        root.reset();
        makeRoot();
        root->setSize (800, 480);
        root->timerCallback();
        root->timerCallback();
        ASSERT_FALSE (root->XisSplashShown());
        root->XcontrolPortClearDataRequested();
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return root->XgetTimerEvent() == 4; }));
        root->timerCallback();
        ASSERT_TRUE (root->XisPanelLoadFailed());

        Image error = GuiTestSupport::snapshot (*root);
        PNGImageFormat().writeImageToStream (error, *GuiTestSupport::outputFolder().getChildFile ("palvet-error.png").createOutputStream());
        const int gap = (int) (480 * 0.05);
        const int firstTop = (int) (480 * 0.32) + 56 + gap;
        EXPECT_TRUE (hasColour (error, { 0, firstTop, 800, 56 }, 0xff2486ff));
        EXPECT_TRUE (hasColour (error, { 0, firstTop + 56 + gap, 800, 56 }, 0xffffffff));
        EXPECT_FALSE (hasColour (error, { 0, firstTop, 800, 56 }, 0xffffffff)) << "label 950 is not white";

        // Identify: brown at alpha 0.5 over the screen, 0.8 on the blink.
        const Point<int> probe (400, 20);
        const Colour under = error.getPixelAt (probe.x, probe.y);
        auto near = [] (Colour a, Colour b)
        {
            return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
                && std::abs (a.getBlue() - b.getBlue()) <= 2;
        };
        root->XcontrolPortIdentifyRequested (true);
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return root->XgetTimerEvent() == 5; }));
        root->timerCallback();
        ASSERT_TRUE (root->XisIdentifyShown());
        Image identify = GuiTestSupport::snapshot (*root);
        EXPECT_TRUE (near (identify.getPixelAt (probe.x, probe.y), under.overlaidWith (Colours::brown.withAlpha (0.5f))));
        root->timerCallback();
        Image blink = GuiTestSupport::snapshot (*root);
        PNGImageFormat().writeImageToStream (blink, *GuiTestSupport::outputFolder().getChildFile ("palvet-identify.png").createOutputStream());
        EXPECT_TRUE (near (blink.getPixelAt (probe.x, probe.y), under.overlaidWith (Colours::brown.withAlpha (0.8f))));

        root->XcontrolPortIdentifyRequested (false);
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return root->XgetTimerEvent() == 6; }));
        root->timerCallback();
        EXPECT_FALSE (root->XisIdentifyShown());

        // Closing: black at alpha 0.6 over everything.
        EXPECT_TRUE (root->XcheckAndPrepareToExitApplication());
        Image closing = GuiTestSupport::snapshot (*root);
        PNGImageFormat().writeImageToStream (closing, *GuiTestSupport::outputFolder().getChildFile ("palvet-closing.png").createOutputStream());
        EXPECT_TRUE (near (closing.getPixelAt (probe.x, probe.y), under.overlaidWith (Colours::black.withAlpha (0.6f))));
    }

    TEST_F (XPalvetFixture, TheExitDialogsOkPutsTheOverlayUpAndQuitsThroughTheQuitEvent)
    {
        // This root is on no screen, so its overlay is never painted: it may quit at once.
        XPalvet::C_settings.closingPaintWaitMs = 0;
        makeLoadedRoot (xpanel ({}, xpage (0, "A")));
        root->timerCallback();   // event 2
        ASSERT_EQ (root->XgetTimerEvent(), 8);
        root->XmenuButtonActionHandler ((KorvelControlMenuButtonID) 0);
        ASSERT_TRUE (dialogIs (XControlExitDialog::XgetInstance(), 10));
        root->XdialogButtonPressedHandler (10, 0);
        EXPECT_TRUE (root->XisClosing());
        EXPECT_EQ (root->XgetTimerEvent(), 3);
        EXPECT_EQ (quits, 0);
        root->timerCallback();
        EXPECT_EQ (quits, 1);
    }

    // The services stop behind the closing overlay, so the quit comes only once the overlay has
    // been painted, however late a loaded machine paints it: until then the quit event comes
    // again. A root that paints nothing (on no screen) quits closingPaintWaitMs after the
    // overlay went up.
    class XPalvetClosingFixture : public XPalvetFixture
    {
    protected:
        void closeAndWaitForTheQuit (bool onScreen)
        {
            XPalvet::C_settings.closingPaintWaitMs = onScreen ? 600000 : 300;
            makeLoadedRoot (xpanel ({}, xpage (0, "A")));
            root->timerCallback();   // event 2
            root->XmenuButtonActionHandler ((KorvelControlMenuButtonID) 0);
            ASSERT_TRUE (dialogIs (XControlExitDialog::XgetInstance(), 10));
            root->XdialogButtonPressedHandler (10, 0);
            const auto upAt = Time::getMillisecondCounter();

            // Not painted yet: the quit event is armed again each time, and nothing quits.
            for (int look = 0; look < 3; ++look)
            {
                root->timerCallback();
                EXPECT_EQ (root->XgetTimerEvent(), 3);
            }
            EXPECT_EQ (quits, 0);
            EXPECT_FALSE (root->XmayQuitBehindTheClosingOverlay());

            if (onScreen)
                root->addToDesktop (0);
            // The root's own timer delivers the quit event from here on.
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return quits == 1; }));
            if (! onScreen)
                EXPECT_GE (Time::getMillisecondCounter() - upAt, 300u);
            GuiTestSupport::pumpMessages (60);
            EXPECT_EQ (quits, 1) << "one quit";
            EXPECT_EQ (root->XgetTimerEvent(), 0);
        }
    };

    TEST_F (XPalvetClosingFixture, OnTheScreenTheQuitWaitsUntilTheClosingOverlayHasBeenPainted)
    {
        closeAndWaitForTheQuit (true);
    }

    TEST_F (XPalvetClosingFixture, OnNoScreenTheQuitComesOnceTheOverlaysPaintWaitIsOver)
    {
        closeAndWaitForTheQuit (false);
    }

    TEST_F (XPalvetFixture, ResizingStoresTheSizeAndTheNextRootStartsWithIt)
    {
        makeRoot();
        root->setSize (1280, 1100);
        EXPECT_TRUE (dataFolder().getChildFile ("Settings.xml").loadFileAsString().contains ("LAST_CONTROL_HEIGTH=\"1100\""));
        root.reset();
        XSystemSetting::XsingletonInitialization();
        makeRoot();
        EXPECT_EQ (root->getWidth(), 1280);
        EXPECT_EQ (root->getHeight(), 1100);
        root->timerCallback();
        root->resized();
        ASSERT_NE (root->XgetMenuBar(), nullptr);
        EXPECT_EQ (root->XgetMenuBar()->getHeight(), 150);
    }

    TEST_F (XPalvetFixture, SleepLogsProtectedPagesOutAndWakeAsksForLogInAgain)
    {
        makeLoadedRoot (xpanel ({}, xpage (0, "Only", " PASSWORD=\"11\" TIMEOUT_LOGOUT=\"TRUE\"")));
        ASSERT_TRUE (dialogIs (PalvetScreenSelectionDialog::XgetInstance(), 3)) << "no unlocked page: the log-in wait";
        root->XdialogButtonPressedHandler (3, 1);
        answerPassword ("11");
        ASSERT_TRUE (pageOnShow (0));

        root->XgoToSuspendMode();
        EXPECT_EQ (root->XgetEnteredPassword (0), String());
        EXPECT_TRUE (pageOnShow (0)) << "sleep itself changes no screen";

        root->XwakeUpFromSuspendMode();
        EXPECT_EQ (root->XgetCurrentPage(), -1);
        EXPECT_EQ (shownPages(), 0);
        EXPECT_TRUE (dialogIs (PalvetScreenSelectionDialog::XgetInstance(), 3));
    }

    TEST_F (XPalvetFixture, TheSettingsAndNetworkButtonsAskTheConfigurationPasswordWhenThePanelHasOne)
    {
        struct Row { const char* panelPassword; int button; const char* typed; bool opens; };
        const Row rows[] = {
            { "", 1, nullptr, true },      // no password: the settings dialog at once
            { "", 2, nullptr, true },
            { "5", 1, "4", false },        // wrong: silently back to the page
            { "5", 1, "5", true },
            { "5", 2, "5", true },
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE (String (row.button) + " " + row.panelPassword + " " + (row.typed != nullptr ? row.typed : "-"));
            root.reset();
            XSystemSetting::XsingletonInitialization();
            makeLoadedRoot (xpanel (String (" PASSWORD=\"") + row.panelPassword + "\"", xpage (0, "A")));
            ASSERT_TRUE (pageOnShow (0));

            root->XmenuButtonActionHandler ((KorvelControlMenuButtonID) row.button);
            if (row.typed != nullptr)
            {
                ASSERT_TRUE (dialogIs (PalvetPasswordDialog::XgetInstance(), row.button == 1 ? 7 : 9));
                EXPECT_EQ (passwordMessage(), XLabelText::XgetLabel (952));
                answerPassword (row.typed);
            }
            Component* target = row.button == 1 ? (Component*) PalvetConfigDialog::XgetInstance()
                                                 : (Component*) PalvetNetworkConfigDialog::XgetInstance();
            if (row.opens)
            {
                EXPECT_TRUE (dialogIs (target, row.button));
                EXPECT_EQ (shownPages(), 0);
                // Closing it brings the page back.
                root->XdialogButtonPressedHandler (row.button, 0);
                EXPECT_EQ (root->XgetTimerEvent(), 2) << "no reload without a new panel file";
            }
            else
            {
                EXPECT_EQ (root->XgetCurrentDialog(), nullptr);
            }
            EXPECT_TRUE (pageOnShow (0));
        }
    }
}
