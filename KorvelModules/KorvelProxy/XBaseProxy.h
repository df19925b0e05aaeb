#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelProxy/XProxyCommandCodes.h"
#include "KorvelUtility/XStopToken.h"
#include <array>
#include <atomic>
#include <initializer_list>

// How a remote command runs: on a pooled worker thread (the call returns before the command
// starts) or on the calling thread before the call returns. Any other value is refused.
enum XProxyProcessingMode : int
{
    XProxyProcessingModeAsynchronous = 0,
    XProxyProcessingModeSynchronous = 1
};

// The command code of a remote command. Its values belong to the proxy class that handles them;
// the base passes them through untouched. The codes named here are the ones several kinds of
// proxy carry out, each in its own way (XProxyCommandCodes.h).
// 6 with any one argument is a Cabrelon device's ready status 1 (its way of going online).
#define XPROXY_SHARED_COMMANDS(X)                                                       \
    X (XProxyCommandDeviceOnline, 6)        /* the unit went online */                  \
    X (XProxyCommandDeviceOffline, 7)       /* the unit went offline */                 \
    X (XProxyCommandLoadProject, 13)        /* project load into a DSP processor */     \
    X (XProxyCommandLoadProjectForced, 14)  /* the same, forced */                      \
    X (XProxyCommandReadAllValues, 15)      /* read all values of a DSP processor */    \
    X (XProxyCommandRecallPreset, 21)       /* a DSP processor recalls a preset */      \
    X (XProxyCommandDSPWrite, 100)          /* value proxy: write the pending value */  \
    X (XProxyCommandDSPRead, 101)           /* value proxy: read the device's value */  \
    X (XProxyCommandDSPSubscription, 102)   /* value proxy: subscription brought in line */
XPROXY_COMMAND_CODES (XProxyCommandType, C_sharedProxyCommandCodes, XPROXY_SHARED_COMMANDS)

// What changed in a proxy, sent as one letter of C_actionText (optionally "@" and a number):
// 0 to 25 are "a" to "z", 26 to 41 are "A" to "P".
enum XProxyActionType : int
{
    XProxyActionIdentity = 0,               // "a" the device's identity record
    XProxyActionReadyStatus = 1,            // "b"
    XProxyActionOnlineStatus = 2,           // "c"
    XProxyActionName = 3,                   // "d"
    XProxyActionDeviceStatus = 4,           // "e" the device status word
    XProxyActionLocalStatus = 5,            // "f" local status word or progress
    XProxyActionTCPTest = 6,                // "g"
    XProxyActionUDPTest = 7,                // "h"
    XProxyActionConfiguration = 8,          // "i" netlist, preset, schematic or panel state
    XProxyActionFirmware = 9,               // "j"
    XProxyActionNetworkSettings = 10,       // "k" DNS or time zone; I/O card configuration
    XProxyActionUSBNone = 11,               // "l"
    XProxyActionUSBFirst = 12,              // "m"
    XProxyActionUSBSecond = 13,             // "n"
    XProxyActionClock = 14,                 // "o"
    XProxyActionDanteIdentity = 15,         // "p"
    XProxyActionDanteOnline = 16,           // "q"
    XProxyActionDanteInterfaceAddress = 17, // "r"
    XProxyActionDanteInterfaceOnline = 18,  // "s"
    XProxyActionDanteDetails = 19,          // "t"
    XProxyActionDanteChannelCount = 20,     // "u"
    XProxyActionTxName = 21,                // "v" with the channel
    XProxyActionTxLabel = 22,               // "w" with the channel
    XProxyActionTxSamplingRate = 23,        // "x" with the channel
    XProxyActionTxMute = 24,                // "y" with the channel
    XProxyActionTxEnable = 25,              // "z" with the channel
    XProxyActionRxName = 26,                // "A" with the channel
    XProxyActionRxSamplingRate = 27,        // "B" with the channel
    XProxyActionRxMute = 28,                // "C" with the channel
    XProxyActionRxConnection = 29,          // "D" with the channel
    XProxyActionTxNameConfirmed = 30,       // "E" with the channel
    XProxyActionTxLabelConfirmed = 31,      // "F" with the channel
    XProxyActionTxMuteConfirmed = 32,       // "G" with the channel
    XProxyActionTxEnableConfirmed = 33,     // "H" with the channel
    XProxyActionRxNameConfirmed = 34,       // "I" with the channel
    XProxyActionRxMuteConfirmed = 35,       // "J" with the channel
    XProxyActionRxConnectionConfirmed = 36, // "K" with the channel
    XProxyActionDanteLatency = 37,          // "L"
    XProxyActionDanteClocking = 38,         // "M"
    XProxyActionDanteStatistics = 39,       // "N" with the interface
    XProxyActionIP232Online = 40,           // "O"
    XProxyActionDeviceAdded = 41            // "P" posted by the device registry to itself
};

// The arguments of one remote command: up to eight variants, held by value, so a command keeps
// its own copies however long it waits. A list of more than eight keeps the first eight and
// records the real count, which every consumer refuses.
class XProxyCommandArguments
{
public:
    static constexpr int C_maxArguments = 8;

    XProxyCommandArguments() = default;
    XProxyCommandArguments (std::initializer_list<var> values);

    int XgetCount() const noexcept                  { return count; }
    bool XisValid() const noexcept                  { return count >= 0 && count <= C_maxArguments; }
    // Argument 0 to 7; an index outside the list gives a void variant.
    const var& operator[] (int index) const noexcept;

private:
    std::array<var, C_maxArguments> values;
    int count = 0;
};

/*  The root of every proxy: the controller-side representative of one networked device or of
    one parameter of one device. It gives every proxy an online flag, a change broadcaster (the
    value or state must be read again) and an action broadcaster (a short text naming what
    changed), both delivered on the message thread, and the remote command: run at once on the
    calling thread or queued on the proxy worker pool, so that the message thread never waits
    on the network.

    The lifetime hooks of a queued command, in order, each called once per command the pool
    accepted:
      XcommandQueued()                          on the queuing thread, under the pool's lock,
                                                before the command can start. It must only count
                                                (take no lock, call out to nothing): a value
                                                proxy takes its user reference here, so the
                                                sweep cannot delete it while it waits in the
                                                pool's queue.
      XpreppareProxyObjectForAsyncProcessing()  on the worker, right before the command.
      XperformRemoteCommand(...)                on the worker; skipped when the command cannot
                                                run (more than eight arguments, or the pool shut
                                                down before it started), and then
      XqueuedCommandNotRun(command)             is called instead (on the worker, or on the
                                                shutting-down thread), so that a proxy that
                                                marks a command of its own as queued can let it go.
      XfinishProxyObjectForAsyncProcessing()    on the worker (or the shutting-down thread for
                                                a command that never started); a value proxy
                                                drops the reference taken at queue time here.
                                                The pool touches the proxy no more after it.
    Synchronous commands call none of the hooks. */
class XBaseProxy : public XBaseObject,
                   public ChangeBroadcaster,
                   public ActionBroadcaster
{
public:
    XBaseProxy();
    ~XBaseProxy() override;

    void XobjectInitialize() override;
    // Proxies cannot be cloned: logs and copies nothing.
    void XobjectClone (XBaseObject* target, bool flag) override;

    //==============================================================================
    virtual void XpreppareProxyObjectForAsyncProcessing();
    virtual void XfinishProxyObjectForAsyncProcessing();
    // See the class comment; empty here.
    virtual void XcommandQueued();
    virtual void XqueuedCommandNotRun (XProxyCommandType command);

    // Runs (mode 1) or queues (mode 0) one command. True when a queued command was accepted by
    // the pool, or when the synchronous command returned true. False (logged) for an invalid
    // mode, more than eight arguments, or a pool that refuses (it is shutting down).
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command,
                                        const XProxyCommandArguments& arguments);

    // Carries a command out. Each class handles its own codes and hands every other code, with
    // the same arguments, to its base class; here it ends: logged with the argument count, false.
    virtual bool XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments);

    // Stores the flag when it changes and gives true; false and nothing changed otherwise. The
    // base sends no message; a subclass that replaces it calls it first and broadcasts only on
    // true. Safe from any thread.
    virtual bool XsetProxyOnlineStatus (bool online);

    //==============================================================================
    // The stop of what the proxy's commands do. A command in flight sees it at its next step
    // and ends there, without further requests and without error lines, and its waits end at
    // once. Requested by the proxy's manager when it leaves its service or retires the proxy
    // (cleared when it joins its service again); a worker whose pool shuts down counts as
    // stopped too. Requesting only sets a flag and signals: safe under any lock, from any thread.
    void XrequestStop() noexcept;
    void XclearStopRequest() noexcept;
    // True when a stop was requested, the calling thread's work was stopped (its worker's pool
    // shuts down, XStopToken::XcurrentIsStopped) or the thread was asked to exit.
    bool XisStopRequested() const noexcept;
    // Waits the time unless a stop is requested before or meanwhile; true when the whole time
    // passed, false (at once) on a stop.
    bool XwaitUnlessStopped (int milliseconds) const;
    // The token a command of the proxy runs under (XStopToken::XScope, opened by the worker and
    // by a synchronous command), so that the waits and requests it makes in the services end at
    // the proxy's stop too.
    XStopToken& XgetStopToken() const noexcept      { return stop; }

    //==============================================================================
    bool XgetProxyOnlineStatus() const noexcept     { return onlineStatus.load(); }
    // Asks for the line of the online state without waiting for it; changes nothing.
    void XprefetchForReaders() const noexcept       { __builtin_prefetch (&onlineStatus); }

    // Posted from any thread, delivered later on the message thread (several posts before
    // delivery collapse into one change callback).
    void XsendChangedMesssage();
    // The letter of the action, or the letter, "@" and n. A code outside 0..41 is logged and
    // sends nothing.
    void XsendActionMessage (XProxyActionType action);
    void XsendActionMessage (XProxyActionType action, int n);

    static constexpr int C_actionCount = 42;
    // "a" to "z", then "A" to "P"; built once at start-up.
    static const String C_actionText[C_actionCount];

private:
    std::atomic<bool> onlineStatus { false };
    mutable XStopToken stop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBaseProxy)
};
