/*
 * Checks what the base proxy promises: how its online flag reports changes, how action and change
 * messages reach listeners, and which commands are performed, queued or refused. A ScriptedProxy
 * stands in for a real family: it runs the function a test gives it, counts what was queued,
 * performed and finished, and records the order of its hooks. Listener callbacks come through the
 * message loop, so tests that expect messages pump it; queued commands run on a worker and are
 * waited for by their finished count.
 */
#include "ScriptedProxy.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelUtility/XUtility.h"
#include "support/MessageDispatch.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>

using namespace korveltest;

namespace
{
    constexpr auto C_async = XProxyProcessingModeAsynchronous;
    constexpr auto C_sync = XProxyProcessingModeSynchronous;

    // Keeps the texts in their order of arrival. A test must remove it from the proxy by hand
    // before it goes out of scope, since it is declared after the proxy and so destroyed first.
    struct ActionRecorder : public ActionListener
    {
        void actionListenerCallback (const String& message) override   { messages.add (message); }
        StringArray messages;
    };

    struct ChangeCounter : public ChangeListener
    {
        void changeListenerCallback (ChangeBroadcaster*) override      { ++changes; }
        int changes = 0;
    };

    // Runs the message loop until the condition holds, at most timeoutMs.
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = Time::getMillisecondCounter() + (uint32) timeoutMs;

        while (! condition() && Time::getMillisecondCounter() < end)
            korveltest::dispatchMessages (10);

        // Asked once more, so a condition met during the last dispatch still counts although the
        // time is up.
        return condition();
    }

    std::string expectedUnknownLine (int count, int code)
    {
        return "XBaseProxy->XperformRemoteCommand: unknown command with " + std::to_string (count) + " argument :"
               + std::to_string (code);
    }

    // The arguments are built from a braced list, whose length is fixed when compiling, so each
    // count needs its own case. Counts outside 0 to 8 get nine arguments, the number the refusal
    // test uses.
    XProxyCommandArguments argumentsOfCount (int count)
    {
        const var all[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
        switch (count)
        {
            case 0: return {};
            case 1: return { all[0] };
            case 2: return { all[0], all[1] };
            case 3: return { all[0], all[1], all[2] };
            case 4: return { all[0], all[1], all[2], all[3] };
            case 5: return { all[0], all[1], all[2], all[3], all[4] };
            case 6: return { all[0], all[1], all[2], all[3], all[4], all[5] };
            case 7: return { all[0], all[1], all[2], all[3], all[4], all[5], all[6] };
            case 8: return { all[0], all[1], all[2], all[3], all[4], all[5], all[6], all[7] };
            default: return { all[0], all[1], all[2], all[3], all[4], all[5], all[6], all[7], all[8] };
        }
    }
}

TEST (XBaseProxy, OnlineFlagReportsOnlyChangesAndSendsNothing)
{
    ScriptedProxy proxy;
    ChangeCounter changes;
    ActionRecorder actions;
    proxy.addChangeListener (&changes);
    proxy.addActionListener (&actions);

    EXPECT_FALSE (proxy.XgetProxyOnlineStatus());
    EXPECT_FALSE (proxy.XsetProxyOnlineStatus (false)) << "already offline";
    EXPECT_TRUE (proxy.XsetProxyOnlineStatus (true));
    EXPECT_TRUE (proxy.XgetProxyOnlineStatus());
    EXPECT_FALSE (proxy.XsetProxyOnlineStatus (true)) << "already online";

    proxy.XobjectInitialize();
    EXPECT_FALSE (proxy.XgetProxyOnlineStatus()) << "initialising takes the proxy offline";
    EXPECT_TRUE (proxy.XsetProxyOnlineStatus (true));

    // Gives a message sent by mistake time to arrive; without this the two checks below could hold
    // even if something had been posted.
    korveltest::dispatchMessages (50);
    EXPECT_EQ (changes.changes, 0);
    EXPECT_TRUE (actions.messages.isEmpty());

    proxy.removeChangeListener (&changes);
    proxy.removeActionListener (&actions);
}

TEST (XBaseProxy, OnlineFlagChangesOnceWhenThreadsRace)
{
    ScriptedProxy proxy;
    std::atomic<int> reportedChanges { 0 };
    std::vector<std::thread> threads;

    // The eight threads set the same value, so just one of them can find the flag different. If
    // reading and writing the flag were two separate steps, two threads could both report the
    // change.
    for (int index = 0; index < 8; ++index)
        threads.emplace_back ([&] { if (proxy.XsetProxyOnlineStatus (true)) ++reportedChanges; });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (reportedChanges.load(), 1);
}

TEST (XBaseProxy, CloningIsRefused)
{
    ScriptedProxy proxy, target;
    proxy.XsetComponentID (7);

    LogCapture log;
    proxy.XobjectClone (&target, true);

    EXPECT_TRUE (log.contains ("XBaseProxy::XobjectClone: Does NOT support object clone for Proxy!"));
    EXPECT_EQ (target.XgetComponentID(), 0);
}

TEST (XBaseProxy, ActionMessagesCarryTheLetterOfTheCode)
{
    ScriptedProxy proxy;
    ActionRecorder actions;
    proxy.addActionListener (&actions);

    StringArray expected;

    for (int code = 0; code < XBaseProxy::C_actionCount; ++code)
    {
        proxy.XsendActionMessage ((XProxyActionType) code);
        // Codes 0 to 25 give 'a' to 'z', later ones 'A' onwards: 21 gives 'v', and 39 gives 'N',
        // which is 39 - 26 = 13 letters after 'A'.
        expected.add (String::charToString ((juce_wchar) (code < 26 ? 'a' + code : 'A' + code - 26)));
    }

    proxy.XsendActionMessage (XProxyActionTxName, 5);
    expected.add ("v@5");
    proxy.XsendActionMessage (XProxyActionDanteStatistics, -12);
    expected.add ("N@-12");

    {
        LogCapture log;
        // One code just past the last and one below the first, without and with a number: both are
        // logged, and neither may add a message to the list compared below.
        proxy.XsendActionMessage ((XProxyActionType) 42);
        proxy.XsendActionMessage ((XProxyActionType) -1, 3);
        EXPECT_EQ (log.count ("XBaseProxy->XsendActionMessage: Invalid action code"), 2);
    }

    ASSERT_TRUE (pumpUntil ([&] { return actions.messages.size() >= expected.size(); }, C_faultWaitMs));
    // Pumps a little longer, so that a surplus message would be in the list and fail the
    // comparison.
    korveltest::dispatchMessages (50);

    EXPECT_EQ (actions.messages, expected);
    EXPECT_EQ (actions.messages[XProxyActionDeviceAdded], "P");

    String name;
    int number = 0;
    // The entry at C_actionCount is the first one sent with a number, "v@5", which must split back
    // into its two parts.
    XUtility::XbreakActionEventString (actions.messages[XBaseProxy::C_actionCount], name, number);
    EXPECT_EQ (name, "v");
    EXPECT_EQ (number, 5);

    proxy.removeActionListener (&actions);
}

TEST (XBaseProxy, ChangeMessagesArriveOnTheMessageThreadFromAnyThread)
{
    ScriptedProxy proxy;
    ChangeCounter changes;
    proxy.addChangeListener (&changes);

    std::thread sender ([&] { proxy.XsendChangedMesssage(); });
    // Joined first, so the send is complete when the count is checked: a count of 0 then shows
    // that delivery waits for the message loop.
    sender.join();

    EXPECT_EQ (changes.changes, 0) << "delivered later, not during the send";
    EXPECT_TRUE (pumpUntil ([&] { return changes.changes > 0; }, C_faultWaitMs));

    proxy.removeChangeListener (&changes);
}

TEST (XBaseProxy, UnknownCommandsEndInTheBaseWithTheirArgumentCount)
{
    ScriptedProxy proxy ([] (XProxyCommandType, const XProxyCommandArguments&) { return true; });
    proxy.handledCode = 42;

    LogCapture log;

    for (int count = 0; count <= XProxyCommandArguments::C_maxArguments; ++count)
    {
        SCOPED_TRACE (count);
        EXPECT_FALSE (proxy.XprocessRemoteCommand (C_sync, XProxyCommandType (77), argumentsOfCount (count)));
        EXPECT_EQ (log.count (expectedUnknownLine (count, 77)), 1);
    }

    EXPECT_TRUE (proxy.XprocessRemoteCommand (C_sync, XProxyCommandType (42), argumentsOfCount (2)));
    EXPECT_EQ (proxy.performed.load(), 1);

    // Queued: accepted at once, refused later by the worker.
    EXPECT_TRUE (proxy.XprocessRemoteCommand (C_async, XProxyCommandType (78), argumentsOfCount (3)));
    // The accepted result said only that the command was queued; the refusal shows in the log. The
    // finished count is waited for as well, so that the performed count is read after the command
    // has ended.
    EXPECT_TRUE (log.waitFor (expectedUnknownLine (3, 78), 1, 10000));
    EXPECT_TRUE (waitUntil ([&] { return proxy.finished.load() == 1; }, 10000));
    EXPECT_EQ (proxy.performed.load(), 1);
}

TEST (XBaseProxy, InvalidModesAndTooManyArgumentsAreRefused)
{
    ScriptedProxy proxy ([] (XProxyCommandType, const XProxyCommandArguments&) { return true; });

    struct Case { int mode; int count; const char* line; };
    // Modes 0 and 1 are the valid ones, so the last two rows get past the mode check and are
    // refused for their nine arguments.
    const Case cases[] =
    {
        { 2, 0, "XBaseProxy->XprocessRemoteCommand: Invalid proxy command mode! command operation aborted!" },
        { -1, 1, "XBaseProxy->XprocessRemoteCommand: Invalid proxy command mode! command operation aborted!" },
        { 0, 9, "XBaseProxy->XprocessRemoteCommand: Invalid number of argument :9 command operation aborted!" },
        { 1, 9, "XBaseProxy->XprocessRemoteCommand: Invalid number of argument :9 command operation aborted!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        LogCapture log;
        EXPECT_FALSE (proxy.XprocessRemoteCommand ((XProxyProcessingMode) c.mode, XProxyCommandType (1), argumentsOfCount (c.count)));
        EXPECT_EQ (log.count (c.line), 1);
    }

    EXPECT_EQ (proxy.queued.load(), 0);
    EXPECT_EQ (proxy.performed.load(), 0);
}

TEST (XBaseProxy, EightArgumentsArriveAsCopies)
{
    Gate callerDone;
    std::vector<var> received;
    // Declared last and so destroyed first, while the gate and the vector its function refers to
    // still exist. The vector is filled by the queued command and read by the test after that
    // command has finished.
    ScriptedProxy proxy ([&] (XProxyCommandType, const XProxyCommandArguments& arguments)
    {
        callerDone.pass();  // the caller has changed and released its variants by now

        for (int index = 0; index < arguments.XgetCount(); ++index)
            received.push_back (arguments[index]);

        return true;
    });

    {
        // The values differ in type on purpose. int64 (5) << 40 is 5497558138880, which a cut to
        // 32 bits would turn into 0, and the void entry must still be counted as an argument.
        std::vector<var> mine { 1, 2.5, String ("three"), true, int64 (5) << 40, String ("six"), var(), String (7) };
        const XProxyCommandArguments arguments { mine[0], mine[1], mine[2], mine[3], mine[4], mine[5], mine[6], mine[7] };

        EXPECT_TRUE (proxy.XprocessRemoteCommand (C_async, XProxyCommandType (5), arguments));

        for (auto& value : mine)
            value = String ("changed by the caller");
    }

    callerDone.open();
    ASSERT_TRUE (waitUntil ([&] { return proxy.finished.load() == 1; }, 10000));

    ASSERT_EQ (received.size(), 8u);
    EXPECT_TRUE (received[0].equalsWithSameType (1));
    EXPECT_TRUE (received[1].equalsWithSameType (2.5));
    EXPECT_EQ (received[2].toString(), "three");
    EXPECT_TRUE (received[3].equalsWithSameType (true));
    EXPECT_TRUE (received[4].equalsWithSameType (int64 (5) << 40));
    EXPECT_EQ (received[5].toString(), "six");
    EXPECT_TRUE (received[6].isVoid());
    EXPECT_EQ (received[7].toString(), "7");
}

TEST (XBaseProxy, QueuedCommandsRunTheHooksInOrderAndSynchronousOnesNone)
{
    ScriptedProxy proxy ([] (XProxyCommandType, const XProxyCommandArguments&) { return false; });

    EXPECT_FALSE (proxy.XprocessRemoteCommand (C_sync, XProxyCommandType (3), {})) << "the command's own result";
    EXPECT_EQ (proxy.events(), (std::vector<std::string> { "perform 3" }));

    EXPECT_TRUE (proxy.XprocessRemoteCommand (C_async, XProxyCommandType (4), { 1 })) << "accepted, whatever it returns";
    ASSERT_TRUE (waitUntil ([&] { return proxy.finished.load() == 1; }, 10000));
    // The list still holds the synchronous call's single entry: that call ran no hook, while the
    // queued one ran three around its perform.
    EXPECT_EQ (proxy.events(), (std::vector<std::string> { "perform 3", "queued", "prepare", "perform 4", "finish" }));
}
