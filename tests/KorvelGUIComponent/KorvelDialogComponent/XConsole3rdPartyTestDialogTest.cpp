#include "XConsole3rdPartyTestSupport.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelNetwork/KorvelNetworkService/X3rdPartyService.h"
#include "KorvelNetwork/ThirdPartyTestRecord.h"
#include "PalvetDialogTestSupport.h"
#include "support/FakeThirdPartyPeers.h"
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <fcntl.h>

using namespace thirdpartydialogtest;
using namespace korveltest;
using Screen = XConsole3rdPartyScreen;

// The connection test of the editing screen and the read and write tests of the test dialog,
// against a fake device of another maker on loopback in the tests' namespace.
namespace
{
    bool xisGreen (const Colour c)    { return c.getGreen() > 90 && c.getRed() < 60 && c.getBlue() < 60; }
    bool xisTestDialogRed (const Colour c)      { return c.getRed() > 180 && c.getGreen() < 90 && c.getBlue() < 90; }
    bool xisBlack (const Colour c)    { return c.getRed() < 70 && c.getGreen() < 70 && c.getBlue() < 70; }

    int xcount (const Image& image, Rectangle<int> area, bool (*test) (Colour))
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += test (Colour (GuiTestSupport::pixelAt (image, x, y))) ? 1 : 0;
        return count;
    }

    /*  A port whose accept queue is full: the kernel drops the next connection request, so a
        connect waits until its own time-out. Holds the listener and the queued connections. */
    class XFullListener
    {
    public:
        XFullListener()
        {
            listener = ::socket (AF_INET, SOCK_STREAM, 0);
            auto address = makeAddress ("127.0.0.1", 0);
            ::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address));
            ::listen (listener, 0);
            portNumber = boundPortOf (listener);
            for (int i = 0; i < 4; ++i)
            {
                const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
                ::fcntl (fd, F_SETFL, O_NONBLOCK);
                auto target = makeAddress ("127.0.0.1", portNumber);
                ::connect (fd, reinterpret_cast<sockaddr*> (&target), sizeof (target));
                queued.push_back (fd);
            }
            Thread::sleep (50);
        }

        ~XFullListener()
        {
            for (int fd : queued)
                ::close (fd);
            ::close (listener);
        }

        int port() const    { return portNumber; }

    private:
        int listener = -1;
        int portNumber = 0;
        std::vector<int> queued;
    };

    class XConsole3rdPartyTestDialogTest : public XConsole3rdPartyFixture
    {
    protected:
        void SetUp() override
        {
            XConsole3rdPartyFixture::SetUp();
            saved = X3rdPartyService::C_settings;
            // A silent device is given up after this long, so no test waits the full budget.
            X3rdPartyService::C_settings.replyBudgetMs = 1500;
            X3rdPartyService::XgetInstance()->XstartClient();
        }

        void TearDown() override
        {
            XConsole3rdPartyFixture::TearDown();
            X3rdPartyService::XgetInstance()->XstopClient();
            X3rdPartyService::C_settings = saved;
        }

        static XConsole3rdPartyTestScreen& xtestScreen()    { return *XConsole3rdPartyTestDialog::XgetScreen(); }
        // The address under test: the editing screen's working copy.
        static XDSP3rdPartyParameterID& xtested()             { return *xtestScreen().XgetParameter(); }

        // Presses one of the editing screen's test buttons and waits for the test dialog.
        static void xpressTest (bool read)
        {
            auto& button = read ? xscreen().XgetTestReadButton() : xscreen().XgetTestWriteButton();
            ASSERT_TRUE (button.isShowing());
            // Scrolled into view first, as the user does.
            XConsole3rdPartyDialog::XgetScrollWindow()->setViewPosition (0, button.getY() - 100);
            GuiTestSupport::pumpMessages (30);
            GuiTestSupport::click (button);
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([]
            {
                auto* screen = XConsole3rdPartyTestDialog::XgetScreen();
                return screen != nullptr && screen->isShowing();
            }));
        }

        static ::testing::AssertionResult xstatusIs (const String& text)
        {
            if (GuiTestSupport::pumpUntil ([&text] { return xtestScreen().XgetStatusText() == text; }))
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "the status line reads \"" << xtestScreen().XgetStatusText() << "\"";
        }

        X3rdPartyServiceSettings saved;
    };
}

TEST_F (XConsole3rdPartyTestDialogTest, TheConnectionTestShowsOKInGreenAndAClosedPortInRed)
{
    FakeThirdPartyDevice device;
    XDSP3rdPartyParameterID stored;
    xtextDevice (stored);
    stored.ipAddress = device.address();
    stored.port = (unsigned int) device.port();
    auto& dialog = xopen (stored);
    auto& screen = xscreen();

    GuiTestSupport::click (screen.XgetConnectionTestButton());
    EXPECT_FALSE (screen.XgetConnectionTestButton().isEnabled());
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return screen.XgetStatusLabel().getText() == XLabelText::XgetLabel (512); }));
    EXPECT_EQ (screen.XgetStatusLabel().findColour (Label::textColourId), Colours::green);
    EXPECT_TRUE (screen.XgetConnectionTestButton().isEnabled());
    EXPECT_EQ (screen.XgetWorkingCopy().XgetTCPConnectionTestState(), Korvel3rdPartyTCPTestSucceeded);
    EXPECT_EQ (stored.XgetTCPConnectionTestState(), Korvel3rdPartyTCPTestNone) << "the stored address is never touched";
    GuiTestSupport::pumpMessages (30);
    auto image = GuiTestSupport::snapshot (screen);
    PalvetDialogTest::xsaveScreenshot (image, "XConsole3rdPartyScreen-connection-ok.png");
    EXPECT_GT (xcount (image, screen.XgetStatusLabel().getBounds(), xisGreen), 10);

    // A new port resets the test; a port nobody listens on fails.
    xtype (Screen::C_portEditor, String (pickFreeTcpPort()), KeyPress());
    EXPECT_EQ (screen.XgetStatusLabel().getText(), XLabelText::XgetLabel (510));
    GuiTestSupport::click (screen.XgetConnectionTestButton());
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([&] { return screen.XgetStatusLabel().getText() == XLabelText::XgetLabel (513); }));
    EXPECT_EQ (screen.XgetStatusLabel().findColour (Label::textColourId), Colours::red);
    GuiTestSupport::pumpMessages (30);
    image = GuiTestSupport::snapshot (screen);
    PalvetDialogTest::xsaveScreenshot (image, "XConsole3rdPartyScreen-connection-failed.png");
    EXPECT_GT (xcount (image, screen.XgetStatusLabel().getBounds(), xisTestDialogRed), 10);
    EXPECT_TRUE (responder.texts.isEmpty());
    ignoreUnused (dialog);
}

TEST_F (XConsole3rdPartyTestDialogTest, ASecondPressWhileTheConnectionTestRunsWarnsAndStartsNothing)
{
    XFullListener full;
    XDSP3rdPartyParameterID stored;
    xtextDevice (stored);
    stored.ipAddress = "127.0.0.1";
    stored.port = (unsigned int) full.port();
    auto& dialog = xopen (stored);

    GuiTestSupport::click (xscreen().XgetConnectionTestButton());
    ASSERT_TRUE (xscreen().XisConnectionTestRunning());

    // Closed and opened again while the test still waits for its connection: the new opening
    // shows no test, and its button is offered again once the timer has run.
    GuiTestSupport::click (dialog.XgetCancelButton());
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return owner.calls.size() == 1; }));
    xopen (stored);
    EXPECT_EQ (xscreen().XgetStatusLabel().getText(), XLabelText::XgetLabel (510));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return xscreen().XgetConnectionTestButton().isEnabled(); }));
    ASSERT_TRUE (xscreen().XisConnectionTestRunning()) << "the connect must still wait here";

    GuiTestSupport::click (xscreen().XgetConnectionTestButton());

    EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (158)));
    // The outcome of the earlier test belongs to nobody: the working copy stays untested.
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return ! xscreen().XisConnectionTestRunning(); }));
    GuiTestSupport::pumpMessages (1200);
    EXPECT_EQ (xscreen().XgetWorkingCopy().XgetTCPConnectionTestState(), Korvel3rdPartyTCPTestNone);
    EXPECT_TRUE (xscreen().XgetConnectionTestButton().isEnabled());
}

TEST_F (XConsole3rdPartyTestDialogTest, AReadTestShowsTheValueReadWithItsUnit)
{
    // Two decimals: the raw value 1234 travels as the text "12.34".
    FakeThirdPartyDevice device ([] (const std::string&) -> FakeThirdPartyDevice::Answer { return { "VAL 12.34\r", false }; });
    XDSP3rdPartyParameterID stored;
    thirdpartytest::fillTextRecord (stored, device);
    thirdpartytest::Settings { stored }.decimals (2).range (0, 10000).reply ("VAL 00.00").replyValue (5, 5);
    bool changed = false;
    stored.XsetDisplayUnit ("dB", changed);
    xopen (stored);

    ASSERT_NO_FATAL_FAILURE (xpressTest (true));

    ASSERT_TRUE (xstatusIs (XLiteral::XgetString (149) + "12.34dB"));
    EXPECT_EQ (xtestScreen().XgetStatusColour(), Colours::black);
    EXPECT_EQ (thirdpartytest::bytesOf (xtested().XgetWriteTestBuffer()), "GET\r");
    EXPECT_TRUE (stored.XgetReadTestBuffer().isEmpty()) << "the test works on the screen's working copy";
    EXPECT_TRUE (xtestScreen().XgetReplyTitle().isVisible());
    GuiTestSupport::pumpMessages (30);
    const auto image = GuiTestSupport::snapshot (xtestScreen());
    PalvetDialogTest::xsaveScreenshot (image, "XConsole3rdPartyTestDialog-read.png");
    const int top = XConsole3rdPartyTestScreen::C_groupTop;
    EXPECT_GT (xcount (image, { 70, top + 320, 300, 20 }, xisBlack), 20) << "the status line";
    // "GET" CR sent: G, E, T as characters, the CR only as its hex value.
    EXPECT_GT (xcount (image, { 180, top + 45, 30, 14 }, xisTestDialogRed), 5);
    EXPECT_EQ (xcount (image, { 270, top + 45, 30, 14 }, xisTestDialogRed), 0);
    EXPECT_GT (xcount (image, { 270, top + 59, 30, 14 }, xisBlack), 5);
    // The reply's value field 5 to 8 in the data colour.
    EXPECT_GT (PalvetDialogTest::countPixels (image, { 180 + 4 * 30, top + 209, 30, 14 },
                                               XGUIConstant::C_3rdPartyDataColour.getARGB()), 200);
    EXPECT_EQ (PalvetDialogTest::countPixels (image, { 180 + 3 * 30, top + 209, 30, 14 },
                                               XGUIConstant::C_3rdPartyDataColour.getARGB()), 0);

    GuiTestSupport::click (XConsole3rdPartyTestDialog::XgetInstance()->XgetOkButton());
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return ! xtestScreen().isShowing(); }));
    EXPECT_TRUE (xscreen().isShowing()) << "the editing dialog stays";
    EXPECT_TRUE (owner.calls.empty()) << "dialog ID 0 tells nobody";
}

TEST_F (XConsole3rdPartyTestDialogTest, AnUnreadableReplyAndSilenceAreToldApart)
{
    struct Case { const char* name; const char* answer; int literal; };
    for (const auto c : { Case { "unreadable", "XYZ 12\r", 150 }, Case { "silent", "", 148 } })
    {
        SCOPED_TRACE (c.name);
        const std::string answer = c.answer;
        FakeThirdPartyDevice device ([answer] (const std::string&) -> FakeThirdPartyDevice::Answer { return { answer, false }; });
        XDSP3rdPartyParameterID stored;
        thirdpartytest::fillTextRecord (stored, device);
        xopen (stored);
        ASSERT_NO_FATAL_FAILURE (xpressTest (true));

        ASSERT_TRUE (device.waitForTcpBytes (4, C_faultWaitMs));
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return ! xtestScreen().XisTestRunning(); }));
        GuiTestSupport::pumpMessages (1200);
        EXPECT_EQ (xtestScreen().XgetStatusText(), XLiteral::XgetString (c.literal));
        EXPECT_EQ (xtestScreen().XgetStatusColour(), Colours::red);
        GuiTestSupport::closeModalComponents();
    }
}

TEST_F (XConsole3rdPartyTestDialogTest, AWriteTestOverUDPShowsOnlyTheBytesSentAndOverTCPTheReply)
{
    FakeThirdPartyDevice device ([] (const std::string&) -> FakeThirdPartyDevice::Answer { return { "OK\r", false }; });

    XDSP3rdPartyParameterID overUdp;
    thirdpartytest::fillTextRecord (overUdp, device, 1);
    xopen (overUdp);
    ASSERT_NO_FATAL_FAILURE (xpressTest (false));
    ASSERT_TRUE (device.waitForDatagrams (1, C_faultWaitMs));
    EXPECT_EQ (device.datagrams()[0].bytes, "SET 0000\r");
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return xtested().XgetWriteTestBuffer().getSize() == 9; }));
    EXPECT_TRUE (xtested().XgetReadTestBuffer().isEmpty());
    EXPECT_EQ (xtestScreen().XgetStatusText(), String()) << "no status line over UDP";
    EXPECT_FALSE (xtestScreen().XgetReplyTitle().isVisible());
    const auto image = GuiTestSupport::snapshot (xtestScreen());
    PalvetDialogTest::xsaveScreenshot (image, "XConsole3rdPartyTestDialog-udp.png");
    const int top = XConsole3rdPartyTestScreen::C_groupTop;
    EXPECT_GT (xcount (image, { 180, top + 59, 30, 14 }, xisBlack), 5);
    EXPECT_EQ (xcount (image, { 70, top + 320, 300, 20 }, xisTestDialogRed), 0);
    GuiTestSupport::closeModalComponents();

    XDSP3rdPartyParameterID overTcp;
    thirdpartytest::fillTextRecord (overTcp, device, 0);
    xopen (overTcp);
    ASSERT_NO_FATAL_FAILURE (xpressTest (false));
    ASSERT_TRUE (xstatusIs (XLiteral::XgetString (151)));
    EXPECT_EQ (thirdpartytest::bytesOf (xtested().XgetReadTestBuffer()), "OK\r");
}

TEST_F (XConsole3rdPartyTestDialogTest, ASixteenByteMessageWrapsAfterFifteen)
{
    FakeThirdPartyDevice device;
    XDSP3rdPartyParameterID address;
    thirdpartytest::Settings { address }.stringFormat (Korvel3rdPartyStringFormatHex)
        .write ("01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10");
    address.ipAddress = device.address();
    address.port = (unsigned int) device.port();
    address.transport = 1;
    xopen (address);
    ASSERT_NO_FATAL_FAILURE (xpressTest (false));
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return xtested().XgetWriteTestBuffer().getSize() == 16; }));
    GuiTestSupport::pumpMessages (30);

    const auto image = GuiTestSupport::snapshot (xtestScreen());
    PalvetDialogTest::xsaveScreenshot (image, "XConsole3rdPartyTestDialog-wrap.png");
    const int top = XConsole3rdPartyTestScreen::C_groupTop;
    EXPECT_GT (xcount (image, { 180 + 14 * 30, top + 59, 30, 14 }, xisBlack), 5) << "the 15th byte";
    EXPECT_EQ (xcount (image, { 180 + 15 * 30, top + 59, 30, 14 }, xisBlack), 0) << "no 16th cell on the first row";
    EXPECT_GT (xcount (image, { 180, top + 89, 30, 14 }, xisBlack), 5) << "the 16th byte, 30 lower";
    EXPECT_EQ (xcount (image, { 210, top + 89, 30, 14 }, xisBlack), 0);
}

TEST_F (XConsole3rdPartyTestDialogTest, AReadTestStillWaitingWarnsOnTheNextPressAndOutlivesTheDialog)
{
    std::atomic<bool> answer { false };
    FakeThirdPartyDevice device ([&answer] (const std::string&) -> FakeThirdPartyDevice::Answer
    {
        waitUntil ([&answer] { return answer.load(); }, C_faultWaitMs);
        return { "VAL 0055\r", false };
    });
    // The first test still waits for its reply when the dialog is pressed again, however late a
    // loaded machine gets there: the budget is taken by the client when it starts.
    X3rdPartyService::C_settings.replyBudgetMs = 20000;
    X3rdPartyService::XgetInstance()->XstartClient();
    XDSP3rdPartyParameterID stored;
    thirdpartytest::fillTextRecord (stored, device);
    xopen (stored);
    ASSERT_NO_FATAL_FAILURE (xpressTest (true));
    ASSERT_TRUE (device.waitForTcpBytes (4, C_faultWaitMs));
    GuiTestSupport::pumpMessages (1100);
    EXPECT_EQ (xtestScreen().XgetStatusText(), XLiteral::XgetString (148));

    // Closed and pressed again while the first test waits for its reply.
    GuiTestSupport::click (XConsole3rdPartyTestDialog::XgetInstance()->XgetOkButton());
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return ! xtestScreen().isShowing(); }));
    ASSERT_NO_FATAL_FAILURE (xpressTest (true));
    EXPECT_EQ (responder.texts, StringArray (XLiteral::XgetString (158)));
    EXPECT_EQ (device.chunks().size(), 1u) << "no second test";

    // Deleting the dialogs never waits on the message thread for the test's reply: the network
    // clean-up takes the running test over.
    GuiTestSupport::closeModalComponents();
    const auto started = Time::getMillisecondCounter();
    XConsole3rdPartyTestDialog::XclearInstance();
    XConsole3rdPartyDialog::XclearInstance();
    EXPECT_LT (Time::getMillisecondCounter() - started, 1000u);
    answer = true;
}

TEST_F (XConsole3rdPartyTestDialogTest, TheCloseButtonEndsTheTestDialogAsCancelAndTellsNobody)
{
    FakeThirdPartyDevice device ([] (const std::string&) -> FakeThirdPartyDevice::Answer { return { "OK\r", false }; });
    XDSP3rdPartyParameterID stored;
    thirdpartytest::fillTextRecord (stored, device, 0);
    xopen (stored);
    ASSERT_NO_FATAL_FAILURE (xpressTest (false));
    auto* window = xtestScreen().getTopLevelComponent();
    EXPECT_EQ (XConsole3rdPartyTestDialog::XgetInstance()->XgetCancelResult(), 1);

    ASSERT_TRUE (GuiTestSupport::closeLikeWindowManager (*window));

    // Pumped in longer slices: in pumpUntil's 5 ms slices the close request of this nested
    // window was not handled within the wait here.
    GuiTestSupport::pumpMessages (300);
    ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { GuiTestSupport::pumpMessages (50); return ! xtestScreen().isShowing(); }));
    EXPECT_TRUE (xscreen().isShowing());
    GuiTestSupport::pumpMessages (50);
    EXPECT_TRUE (owner.calls.empty());
}
