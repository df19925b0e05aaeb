#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XUniqueBitID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverListener.h"
#include "KorvelLuaDriver/XLuaDeviceDriverProcessor.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelUtility/XSharedInstance.h"
#include <atomic>
#include <functional>
#include <map>
#include <vector>

struct lua_State;
struct luaL_Reg;

class XDSPGenericParameterID;
class XDeviceGenericParameterID;
class XLuaDeviceDriverDefinition;

/*  The process-wide owner of the Lua driver script processors: at most one processor per device
    IPv4 address, each with the processor ID its script passes back to every library function.
    It registers and unregisters processors, finds them by address and by ID, holds the two modes
    that govern what the scripts' XConsoleLog writes, and passes the processors' listener calls on
    to its own listeners (the DSP proxy manager, the driver editor).

    Order: a processor taken out is kept, by its thread's end, until that thread has ended (its
    endpoints closed), and every new processor of its address starts after all such, so that
    however many stops come in a row the new script opens its ports only once every earlier one
    let go of them. The wait is the new processor's, on its own thread.

    Locking: the manager lock guards the two maps, the processor IDs and those ends only. Look-ups hand out
    counted processors under it; it is never held while a script runs or a processor stops, so a
    script that asks the manager for anything, or a proxy worker that looks up its processor, never
    waits behind a start or a stop. Registration makes and files the processor under the lock and
    hands its start to the processor's own thread; unregistering and clearing take the processors
    out under the lock and stop them outside it, within one bound, and a restart files a new
    processor in the old one's place under the lock and stops the old one outside it in the
    same way. The listener list guards itself and is called on a copy.

    The 25 functions that driver scripts call are static operations of this class (see
    XgetScriptFunctions); each is bound to the processor of the script state that calls it. */
class XLuaDeviceDriverManager : public XLuaDeviceDriverListener
{
public:
    using Ptr = std::shared_ptr<XLuaDeviceDriverManager>;

    // The instance, made on first use, counted for the caller: keep it for the length of the
    // call (XSharedInstance). XclearInstance, at the controller's end, forgets it and clears all
    // processors on the clearing thread; a caller still inside it (a worker handing a value on,
    // a proxy's write) ends its call in it and the last one deletes it. When a processor's call
    // of it outlasts the wait, it is kept for the rest of the process (logged).
    static Ptr XgetInstance();
    // The instance when there is one; never makes one (null once it is being cleared).
    static Ptr XgetExistingInstance();
    // After the program's end (XAfterClear::noneEver) XgetInstance gives none.
    static void XclearInstance (XAfterClear after = XAfterClear::makeAgain);
    // Managers kept by XclearInstance.
    static int XgetNumberOfKeptInstances();

    // Debug mode: the scripts' XConsoleLog writes to the processor's console. Designer-log mode:
    // it also writes "Lua Log : " and the text to the program log. Both start off; clearing all
    // processors switches the debug mode off and keeps the designer-log mode.
    static void XsetDebugMode (bool on);
    static bool XgetDebugMode();
    static void XsetKorvelDesignerLogMode (bool on);
    static bool XgetKorvelDesignerLogMode();

    // A listener is added once. A removal also waits, up to C_listenerRemoveWaitMs, for a call of
    // the listener in progress on another thread, so that its owner may delete it once this
    // returns true. False (logged) when the call outlasted the wait: the listener is never called
    // again, but must be kept alive.
    void XaddDataUpdatedListener (XLuaDeviceDriverListener* listener);
    bool XremoveDataUpdatedListener (XLuaDeviceDriverListener* listener);

    // Nothing to start or stop: processors run from their registration.
    void XstartService();
    void XstopService();

    // For a dotted IPv4 address other than 0.0.0.0 that has no processor: makes a processor for
    // the driver, files it under the address and a new processor ID, and starts its script. True
    // whatever the script did: the script starts on the processor's own thread after this
    // returned (once every processor of the address stopped before has ended), a failed start is logged at level 1 there and its errors are in the processor's
    // console. When that thread cannot be started, false with a line appended to the message
    // (logged), and nothing is filed. Otherwise message := "Device Driver already registered for IP address : "
    // and the address, false, and the processor filed under it is not touched. Without a
    // driver, false with a line appended to the message.
    bool XregisterLuaDeviceDriverProcessing (const String& deviceIP, const XLuaDeviceDriverDefinition* definition,
                                             XDeviceGenericParameterID* deviceParameters, String& message);

    // Stops and drops the processor of the address (the definition is not used), with the
    // controls' values it keeps for a start it has not run (an info line says so), waiting at most
    // the settings' time of one script call for a script in progress, and on the message thread
    // not at all (see xstopProcessors). False with
    // message := "Cannot find Lua processor for IP address : " and the address when none is filed.
    bool XunregisterLuaDeviceDriverProcessing (const String& deviceIP, const XLuaDeviceDriverDefinition* definition,
                                               String& message);

    // Runs the text in place of the script of `running`, the processor filed under the address,
    // without waiting for a script of it in progress (one inside a send to a silent device, say):
    // a new processor for the same device takes its place under the same processor ID and
    // starts the text on its own thread at once, and `running` is stopped as by unregistering.
    // The new processor; null with message := "Cannot find Lua processor for IP address : " and
    // the address when `running` is not the processor filed there (the drivers were cleared or
    // it was unregistered meanwhile), or with a line saying so when the new processor's thread
    // could not be started (`running` then stays filed and runs on). The new processor's start
    // waits until `running`, and every processor of the address stopped before it, has closed
    // its endpoints (at once when idle, else once its call ended), so the text may open the
    // ports the old scripts held. The controls' values that `running` keeps for a start it has
    // not run, and those that reach it after its stop, go to the new processor, in front of
    // those it keeps itself (see XLuaDeviceDriverProcessor::XUIChangedHandler). whenRun, when given, is told
    // on the new processor's thread whether the text runs: true once its start succeeded, false
    // when it failed or was dropped unrun (the new processor was stopped first).
    XLuaDeviceDriverProcessor::Ptr XrestartLuaDeviceDriverProcessing (const String& deviceIP, const XLuaDeviceDriverProcessor* running,
                                                                       const String& scriptText, String& message,
                                                                       std::function<void (bool runs)> whenRun = {});

    // The processor filed under the address, or under the processor ID; null when none is.
    XLuaDeviceDriverProcessor::Ptr XgetDeviceDriverProcessor (const String& deviceIP);
    XLuaDeviceDriverProcessor::Ptr XgetDeviceDriverProcessorByID (int processorID);

    // Stops and drops every processor, frees every processor ID and switches the debug mode off;
    // waits at most the settings' time of one script call for the scripts in progress, and on
    // the message thread not at all.
    bool XclearAllLuaDeviceDriverProcessing();

    // The calls of every registered processor, passed on to each listener in list order. For a
    // state query each listener may write the value; what the last writer left is the answer.
    void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* address, var& value, bool create) override;
    void XLuaDeviceDriverDataGetState (XDSPGenericParameterID* address, var& value) override;
    void XLuaDeviceDriverConsoleLogUpdated (String& consoleText) override;

    // The driver script library: the 25 globals every processor registers in its script state at
    // each start, ending with { nullptr, nullptr }.
    static const luaL_Reg* XgetScriptFunctions();

    // Each checks its leading arguments in order (a number: a Lua number or numeric string that
    // is a finite value inside the 32-bit range, truncated toward zero; a string: a string or a
    // number, decoded as UTF-8 with invalid sequences replaced; data: the string's bytes), then
    // that the processor ID is the one of the calling state's own processor. When a check fails
    // it returns its failure result and writes nothing: 0 for the set-ups, false for the boolean
    // results and the JSON getters, empty text for XUIGetStatus, and empty text, 200 and false
    // for the two synchronous requests. Otherwise the processor method of the same name works.
    static int XTCPServerSetup (lua_State* state);
    static int XTCPServerClose (lua_State* state);
    static int XTCPServerReplyMessage (lua_State* state);
    static int XTCPClientSetup (lua_State* state);
    static int XTCPClientClose (lua_State* state);
    static int XTCPClientIsConnected (lua_State* state);
    static int XTCPClientSendMessage (lua_State* state);
    static int XUDPServerSetup (lua_State* state);
    static int XUDPServerClose (lua_State* state);
    static int XUDPClientSendMessage (lua_State* state);
    static int XURLClientSetup (lua_State* state);
    static int XURLClientClose (lua_State* state);
    static int XURLSendGetRequest (lua_State* state);
    static int XURLSendBackgroundGetRequest (lua_State* state);
    static int XURLSendRequest (lua_State* state);
    static int XURLSendBackgroundRequest (lua_State* state);
    static int XURLJsonGetString (lua_State* state);
    static int XURLJsonGetInteger (lua_State* state);
    static int XURLJsonGetDouble (lua_State* state);
    static int XUIUpdateRequest (lua_State* state);
    static int XUIGetStatus (lua_State* state);
    static int XStartTimer (lua_State* state);
    static int XStopTimer (lua_State* state);
    static int XSleep (lua_State* state);
    static int XConsoleLog (lua_State* state);

    static int C_listenerRemoveWaitMs;   // 10000 ms; tests shorten it

    ~XLuaDeviceDriverManager() override;

private:
    XLuaDeviceDriverManager() = default;

    // Stops taken-out processors outside the manager lock, all within the settings' time of one
    // script call; a processor whose script or thread outlives it is logged and kept alive (its
    // owner count) rather than deleted under its thread, and ends by itself. On the message
    // thread nothing is waited for: a script in progress ends by itself, and the clean-up thread
    // keeps its processor until its thread has ended.
    // False when a processor's call of the manager outlasted the wait for it.
    bool xstopProcessors (const Array<XLuaDeviceDriverProcessor::Ptr>& processors);
    // XclearAllLuaDeviceDriverProcessing; false as xstopProcessors.
    bool xclearAll();
    // Under the lock: files the processor under the address and the ID, with the manager as its
    // listener, and hands its start to its own thread. False (logged) when that thread could not
    // be started. A start that fails on that thread is logged as the caller's.
    bool xfileAndStart (const XLuaDeviceDriverProcessor::Ptr& processor, unsigned int address, int processorID, const char* caller,
                        std::function<void (bool runs)> whenRun = {});
    // Under the lock: forgets the stopped processors whose threads have ended.
    void xforgetEnded();
    // Under the lock: keeps the end of a processor just taken out (to be stopped), until its
    // thread has ended.
    void xkeepLeaving (const XLuaDeviceDriverProcessor::Ptr& processor);
    // Under the lock: a processor about to start at the address starts after every processor of
    // it that was stopped and whose thread has not ended.
    void xstartAfterLeaving (XLuaDeviceDriverProcessor& processor, unsigned int address);
    // Under the lock: takes back what xfileAndStart filed for a processor whose thread did not start.
    void xunfile (const XLuaDeviceDriverProcessor::Ptr& processor, unsigned int address, int processorID);

    static XSharedInstance<XLuaDeviceDriverManager>& xinstance();

    static std::atomic<bool> C_debugMode;
    static std::atomic<bool> C_korvelDesignerLogMode;

    std::atomic<bool> ending { false };    // set by the destructor
    CriticalSection lock;
    XUnique32BitID processorIDs;
    HashMap<unsigned int, XLuaDeviceDriverProcessor::Ptr> processorsByAddress { 101 };
    HashMap<int, XLuaDeviceDriverProcessor::Ptr> processorsByID { 101 };
    // The ends of the stopped processors whose threads may still be closing their endpoints, by
    // address, all of them: however many stops came in a row (an Apply, another before the
    // first successor started, a reload), a new processor of the address starts only after
    // every earlier one has ended (see xstartAfterLeaving).
    std::map<unsigned int, std::vector<XLuaDeviceDriverProcessor::XThreadEnd>> leavingByAddress;
    XNetworkListenerList<XLuaDeviceDriverListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLuaDeviceDriverManager)
};
