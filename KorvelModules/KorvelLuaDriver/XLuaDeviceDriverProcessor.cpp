#include "KorvelLuaDriver/XLuaDeviceDriverProcessor.h"

#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelLuaDriver/XLuaDriverEndpoints.h"
#include "KorvelLuaDriver/XLuaSandbox.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

XLuaDriverSettings XLuaDeviceDriverProcessor::C_settings;
const luaL_Reg* XLuaDeviceDriverProcessor::C_scriptFunctionsOverride = nullptr;
bool (*XLuaDeviceDriverProcessor::C_threadStartOverride) (XLuaDeviceDriverProcessor&) = nullptr;
void (*XLuaDeviceDriverProcessor::C_beforeClosingLeftEndpoints) (XLuaDeviceDriverProcessor&) = nullptr;

// The endpoint whose report the calling thread is delivering to a script: an endpoint must not
// be stopped from its own thread, which its stop would wait for. It is named outside the
// anonymous namespace because the script entry, a class with linkage, keeps one.
namespace XLuaDeviceDriverReport
{
    struct XReportInProgress
    {
        const void* processor = nullptr;
        int kind = 0;
        int endpointID = 0;
    };
}

namespace
{
    using XLuaDeviceDriverReport::XReportInProgress;

    thread_local XReportInProgress currentReport;

    // The processor whose script the calling thread runs now, if any.
    thread_local const void* currentScript = nullptr;

    // The steady clock in ms: the timer's due times and the stop's bound never follow the wall
    // clock.
    int64 xnowMs()
    {
        return (int64) std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    // The longest the processor's thread sleeps between looks at the endpoints closed from their
    // own reports.
    constexpr int C_idleWaitMs = 50;

    // Text as the complete UTF-8 bytes the script sees.
    std::string xbytesOf (const String& text)
    {
        return text.toStdString();
    }

    // One protected entry into the script: the arguments are pushed and the call is made inside
    // lua_pcall, so that a refused allocation while pushing is an error of the call and not the
    // end of the program. Nothing with a destructor lives in the frames an error jumps over.
    struct XProtectedCall
    {
        const char* global = nullptr;                        // the function to call, or null
        const std::function<int (lua_State*)>* push = nullptr;
    };

    int xprotectedCall (lua_State* state)
    {
        auto* call = static_cast<XProtectedCall*> (lua_touserdata (state, 1));
        lua_settop (state, 0);

        // The look-up may run the script's own metamethods: bounded, and free to raise.
        if (call->global != nullptr)
            lua_getglobal (state, call->global);

        int arguments = 0;

        if (call->push != nullptr)
        {
            const XLuaSandbox::XHostWork pushing (state);
            arguments = (*call->push) (state);
        }

        if (call->global != nullptr)
            lua_call (state, arguments, 0);

        return 0;
    }

    // The error text of a failed call: its string or number value and "\n", else nothing.
    bool xpopErrorText (lua_State* state, String& text)
    {
        text.clear();
        bool isText = false;

        if (lua_gettop (state) > 0 && (lua_type (state, -1) == LUA_TSTRING || lua_type (state, -1) == LUA_TNUMBER))
        {
            size_t length = 0;
            const char* bytes = lua_tolstring (state, -1, &length);
            text = String::fromUTF8 (bytes, (int) jmin<size_t> (length, (size_t) std::numeric_limits<int>::max())) + "\n";
            isText = true;
        }

        lua_settop (state, 0);
        return isText;
    }

    // Stops a server and its thread; one whose thread outlives the wait is kept by the clean-up.
    template <typename Server>
    void xstopServer (std::unique_ptr<Server> server, XLuaNetworkListener* receiver, const char* what)
    {
        if (server == nullptr)
            return;

        server->XremoveLuaServerListener (receiver);
        server->XstopServer();

        if (! XNetworkIO::XstopThread (server.get(), XLuaDeviceDriverProcessor::C_settings.endpointStopWaitMs))
        {
            XLogger::Xlog (XLogLevelError, String ("XLuaDeviceDriverProcessor: ") + what + " thread did not end in time. Handed to clean-up.");
            XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (server.release());
        }
    }
}

//==============================================================================
// Holds the processor lock for one entry into the script, or nothing when the processor was
// stopped or the reporting endpoint closed while it waited.
class XLuaDeviceDriverProcessor::XScriptEntry
{
public:
    XScriptEntry (XLuaDeviceDriverProcessor& processorToEnter, XEndpointKind kind, int endpointID)
        : processor (processorToEnter), previous (currentReport), previousScript (currentScript)
    {
        entered = processor.xenterScript (kind, endpointID);

        if (kind != XEndpointKind::none)
            currentReport = { &processor, (int) kind, endpointID };

        if (entered)
            currentScript = &processor;
    }

    ~XScriptEntry()
    {
        currentReport = previous;
        currentScript = previousScript;

        if (entered)
            processor.xleaveScript();
    }

    bool XisEntered() const noexcept   { return entered; }

private:
    XLuaDeviceDriverProcessor& processor;
    const XReportInProgress previous;
    const void* const previousScript;
    bool entered = false;

    JUCE_DECLARE_NON_COPYABLE (XScriptEntry)
};

//==============================================================================
struct XLuaDeviceDriverProcessor::XStartInput
{
    // One device parameter as LuaDriverInitialization gets it in its table.
    struct XField
    {
        std::string key;
        KorvelGenericParamType type;
        std::string bytes;
        double number = 0.0;
        bool flag = false;
    };

    int processorID = 0;
    std::string script;
    std::vector<XField> fields;
    std::function<void (bool)> whenDone;
    std::function<void()> whenDropped;
};

//==============================================================================
XLuaDeviceDriverProcessor::XLuaDeviceDriverProcessor (const String& ip, const XLuaDeviceDriverDefinition* driver,
                                                      XDeviceGenericParameterID* parameters)
    : Thread ("LuaDriverProcessor"),
      deviceIP (ip),
      definition (driver),
      deviceParameters (parameters),
      endpoints (std::make_unique<XEndpoints>())
{
    threadEnd->signal();   // no thread runs yet
}

XLuaDeviceDriverProcessor::~XLuaDeviceDriverProcessor()
{
    stopped = true;
    timerInterval = 0;

    if (! XNetworkIO::XstopThread (this, C_settings.threadStopWaitMs))
        XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverProcessor: the processor's thread did not end in time.");

    std::unique_ptr<XEndpoints> open, closed;
    {
        const ScopedLock guard (lock);
        const ScopedLock mapGuard (mapLock);
        open = std::move (endpoints);
        closed = std::move (retired);
    }

    xcloseEndpoints (std::move (open));
    xcloseEndpoints (std::move (closed));

    // A processor deleted without a stop (its thread never started) still keeps what came for it.
    std::vector<XKeptValue> left;
    {
        const ScopedLock guard (keptLock);
        left = xtakeAllKept();
    }

    xpassOnKept (std::move (left));

    const ScopedLock guard (lock);
    sandbox.reset();
}

XLuaDeviceDriverProcessor* XLuaDeviceDriverProcessor::XgetProcessorOfState (lua_State* state)
{
    auto* owner = XLuaSandbox::XgetSandbox (state);
    return owner != nullptr ? static_cast<XLuaDeviceDriverProcessor*> (owner->XgetOwner()) : nullptr;
}

void XLuaDeviceDriverProcessor::XaddDataUpdatedListener (XLuaDeviceDriverListener* listener)
{
    listeners.Xadd (listener);
}

bool XLuaDeviceDriverProcessor::XremoveDataUpdatedListener (XLuaDeviceDriverListener* listener, int waitMs)
{
    return listeners.XremoveAndWait (listener, waitMs >= 0 ? waitMs : C_settings.listenerRemoveWaitMs,
                                     "XLuaDeviceDriverProcessor->XremoveDataUpdatedListener");
}

//==============================================================================
// Entering and leaving the script

bool XLuaDeviceDriverProcessor::xenterScript (XEndpointKind kind, int endpointID)
{
    // Waits in short steps rather than blocking on the lock: a stop or a close, which waits for
    // this thread, must be able to end the wait.
    for (;;)
    {
        if (stopped.load())
            return false;

        if (lock.tryEnter())
        {
            if (stopped.load() || ! xisEndpointFiled (kind, endpointID))
            {
                lock.exit();
                return false;
            }

            ++entryDepth;
            return true;
        }

        if (! xisEndpointFiled (kind, endpointID))
            return false;

        lockReleased.wait (2);
    }
}

void XLuaDeviceDriverProcessor::xleaveScript()
{
    --entryDepth;
    lock.exit();
    lockReleased.signal();
}

bool XLuaDeviceDriverProcessor::xisEndpointFiled (XEndpointKind kind, int endpointID) const
{
    if (kind == XEndpointKind::none)
        return true;

    const ScopedLock guard (mapLock);

    if (endpoints == nullptr)
        return false;

    switch (kind)
    {
        case XEndpointKind::tcpServer:  return endpoints->tcpServers.count (endpointID) > 0;
        case XEndpointKind::tcpClient:  return endpoints->tcpClients.count (endpointID) > 0;
        case XEndpointKind::udpServer:  return endpoints->udpServers.count (endpointID) > 0;
        case XEndpointKind::urlClient:  return endpoints->urlClients.count (endpointID) > 0;
        case XEndpointKind::none:       break;
    }

    return true;
}

bool XLuaDeviceDriverProcessor::xprotected (const std::function<int (lua_State*)>& push, const char* global,
                                            String& errorText, bool& errorIsText)
{
    errorText.clear();
    errorIsText = false;
    auto* state = sandbox != nullptr ? sandbox->XgetState() : nullptr;

    if (state == nullptr)
    {
        errorText = "*** Error *** no script state\n";
        errorIsText = true;
        return false;
    }

    XProtectedCall call { global, &push };
    const int outerHostWork = sandbox->XsuspendHostWork();
    sandbox->XbeginCall();
    lua_settop (state, 0);
    lua_pushcfunction (state, xprotectedCall);
    lua_pushlightuserdata (state, &call);
    const bool ok = lua_pcall (state, 1, 0, 0) == LUA_OK;

    if (! ok)
    {
        const XLuaSandbox::XHostWork reading (state);
        errorIsText = xpopErrorText (state, errorText);
    }

    lua_settop (state, 0);
    sandbox->XendCall();
    sandbox->XresumeHostWork (outerHostWork);

    // A bound that ended the call says so in its own line after the script's message.
    if (! ok && sandbox->XgetBoundError().isNotEmpty())
    {
        errorText += sandbox->XgetBoundError();
        errorIsText = true;
    }

    return ok;
}

void XLuaDeviceDriverProcessor::xcallScript (const char* callback, const std::function<int (lua_State*)>& pushArguments,
                                             bool timer)
{
    String errorText;
    bool errorIsText = false;

    if (xprotected (pushArguments, callback, errorText, errorIsText))
        return;

    if (errorIsText)
        XConsoleLog (errorText);
    else if (timer)
        XConsoleLog ("Unknown Error when trying to call LuaTimerHandler\n");
    else
        XConsoleLog ("Unknown Error when trying to call " + String (callback) + "\n");
}

//==============================================================================
// Start, stop, restart

std::unique_ptr<XLuaDeviceDriverProcessor::XStartInput> XLuaDeviceDriverProcessor::xmakeStartInput (std::function<void (bool)> whenDone,
                                                                                                  std::function<void()> whenDropped) const
{
    auto input = std::make_unique<XStartInput>();
    input->whenDone = std::move (whenDone);
    input->whenDropped = std::move (whenDropped);
    {
        const ScopedLock guard (startLock);
        input->script = xbytesOf (scriptOverride.isNotEmpty() ? scriptOverride
                                  : definition != nullptr ? definition->XgetLuaScript() : String());
    }

    // The device's parameters are read now, on the caller's thread: the device that holds them
    // may be gone by the time the processor's thread runs the start.
    if (deviceParameters == nullptr)
        return input;

    const auto& attributes = deviceParameters->XgetDeviceAttributes();

    for (unsigned int index = 0; index < attributes.XgetNumberOfAttributes(); ++index)
    {
        XStartInput::XField field;
        field.key = xbytesOf (definition != nullptr ? definition->XgetDeviceParameterKey ((int) index) : String());
        field.type = attributes.XgetAttrType (index);

        if (field.type == KorvelGenericParamTypeBinary)
        {
            const auto position = attributes.XgetAttrPosition (index);
            const auto length = attributes.XgetAttrLength (index);

            if (attributes.XgetBuffer() != nullptr && position + length <= attributes.XgetUsedLength())
                field.bytes.assign (reinterpret_cast<const char*> (attributes.XgetBuffer()) + position, length);
        }
        else if (field.type == KorvelGenericParamTypeDouble)
        {
            attributes.XreadAttr (index, field.number);
        }
        else if (field.type == KorvelGenericParamTypeBoolean)
        {
            attributes.XreadAttr (index, field.flag);
        }
        else if (field.type == KorvelGenericParamTypeString)
        {
            String text;
            attributes.XreadAttr (index, text);
            field.bytes = xbytesOf (text);
        }
        else
        {
            continue;
        }

        input->fields.push_back (std::move (field));
    }

    return input;
}

bool XLuaDeviceDriverProcessor::XstartProcessor (int id)
{
    stopSignal.reset();
    xresumeKeeping();
    const auto input = xmakeStartInput ({}, {});
    bool started = false;
    {
        const XScriptEntry entry (*this, XEndpointKind::none, 0);

        if (! entry.XisEntered())
            return false;

        started = xrunStart (id, *input);
    }

    // The changes that came during the start, after its LuaDriverInitialization.
    xhandOverKept();
    return started;
}

void XLuaDeviceDriverProcessor::xresumeKeeping()
{
    // From here until the start has handed over, the controls' changes are kept for it.
    const ScopedLock guard (keptLock);
    stopped = false;
    keeping = true;
}

bool XLuaDeviceDriverProcessor::XstartOnThread (int id, std::function<void (bool)> whenDone, std::function<void()> whenDropped)
{
    auto input = xmakeStartInput (std::move (whenDone), std::move (whenDropped));
    input->processorID = id;
    processorID = id;
    {
        const ScopedLock guard (startLock);
        pendingStart = std::move (input);
        xsetStartPending (true);
    }

    stopSignal.reset();
    xresumeKeeping();

    if (isThreadRunning())
    {
        notify();
        return true;
    }

    threadEnd->reset();

    if (C_threadStartOverride != nullptr ? C_threadStartOverride (*this) : startThread())
        return true;

    threadEnd->signal();

    {
        const ScopedLock guard (startLock);
        pendingStart.reset();
        xsetStartPending (false);
    }

    XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverProcessor->XstartOnThread: the thread of the Lua processor of device " + deviceIP
                                       + " could not be started; its script does not run.");
    return false;
}

// Inside the script entry: the start's console lines, the state, the chunk and the initialisation.
bool XLuaDeviceDriverProcessor::xrunStart (int id, const XStartInput& input)
{
    processorID = id;
    {
        const ScopedLock guard (consoleLock);
        console.clear();
    }

    XConsoleLog ("-------------------- Start of Lua Driver ---------------------\n");
    XConsoleLog (" Lua Processor ID : " + String (id) + "\n");

    replyFlag = false;
    sandbox.reset();
    sandbox = std::make_unique<XLuaSandbox> (C_settings, this);
    auto* state = sandbox->XgetState();

    if (state == nullptr)
    {
        XConsoleLog ("*** Error *** the script state could not be made\n");
        return false;
    }

    String errorText;
    bool errorIsText = false;

    // The library's globals.
    const luaL_Reg* functions = C_scriptFunctionsOverride != nullptr ? C_scriptFunctionsOverride
                                                                     : XLuaDeviceDriverManager::XgetScriptFunctions();
    const std::function<int (lua_State*)> registerFunctions = [functions] (lua_State* luaState)
    {
        lua_pushglobaltable (luaState);
        luaL_setfuncs (luaState, functions, 0);
        lua_pop (luaState, 1);
        return 0;
    };

    if (! xprotected (registerFunctions, nullptr, errorText, errorIsText))
    {
        XConsoleLog ("*** Error *** the driver functions could not be registered\n" + errorText);
        return false;
    }

    // The chunk: text only, so that precompiled code never reaches the interpreter.
    const std::string& script = input.script;
    const std::string chunkName = script.substr (0, 60);

    if (luaL_loadbufferx (state, script.data(), script.size(), chunkName.c_str(), "t") != LUA_OK)
    {
        xpopErrorText (state, errorText);
        XConsoleLog ("*** Error *** error detected trying to load Lua Script\n" + errorText);
        return false;
    }

    // The chunk lies on the stack; lua_pcall protects its run from the start.
    sandbox->XbeginCall();
    const bool chunkRan = lua_pcall (state, 0, 0, 0) == LUA_OK;

    if (! chunkRan)
        xpopErrorText (state, errorText);

    lua_settop (state, 0);
    sandbox->XendCall();

    if (! chunkRan)
    {
        XConsoleLog ("*** Error *** error detected when trying initialization script by pcall\n" + errorText
                     + sandbox->XgetBoundError());
        return false;
    }

    // LuaDriverInitialization (processor ID, device IP, device parameters).
    const auto& fields = input.fields;
    const std::string ip = xbytesOf (deviceIP);
    const std::function<int (lua_State*)> pushInitialization = [&fields, &ip, id] (lua_State* luaState)
    {
        lua_pushnumber (luaState, (lua_Number) id);
        lua_pushlstring (luaState, ip.data(), ip.size());
        lua_createtable (luaState, 0, (int) fields.size());

        for (const auto& field : fields)
        {
            if (field.type == KorvelGenericParamTypeDouble)
                lua_pushnumber (luaState, field.number);
            else if (field.type == KorvelGenericParamTypeBoolean)
                lua_pushboolean (luaState, field.flag ? 1 : 0);
            else
                lua_pushlstring (luaState, field.bytes.data(), field.bytes.size());

            lua_setfield (luaState, -2, field.key.c_str());
        }

        return 3;
    };

    if (! xprotected (pushInitialization, "LuaDriverInitialization", errorText, errorIsText))
    {
        XConsoleLog ("*** Error *** error detected when trying to call LuaDriverInitialization\n" + errorText);
        return false;
    }

    // The listeners were told of everything up to here; the completion line is only kept.
    xconsoleAppend ("------ Lua Driver Initialization Complete Successfully -------\n", false);
    return true;
}

bool XLuaDeviceDriverProcessor::xenterWithin (int waitMs)
{
    const int64 end = xnowMs() + jmax (0, waitMs);
    bool waited = false;

    for (;;)
    {
        if (lock.tryEnter())
            return true;

        const int64 left = end - xnowMs();

        if (left <= 0)
            return false;

        // A wait for a script in progress, which may be inside a call to a silent device.
        if (! waited)
            PALVET_ASSERT_NOT_MESSAGE_THREAD ("Lua script wait");

        waited = true;
        lockReleased.wait ((int) jmin<int64> (left, 2));
    }
}

void XLuaDeviceDriverProcessor::xcloseAllHeld()
{
    // The endpoints are taken out under the lock and stopped outside it, since their threads may
    // be waiting for it (and give up on seeing the mark).
    std::unique_ptr<XEndpoints> open, closed;
    {
        const ScopedLock mapGuard (mapLock);
        open = std::move (endpoints);
        closed = std::move (retired);
        endpoints = std::make_unique<XEndpoints>();
    }

    closePending = false;
    lock.exit();
    lockReleased.signal();

    xcloseEndpoints (std::move (open));
    xcloseEndpoints (std::move (closed));
}

void XLuaDeviceDriverProcessor::xmarkStopped()
{
    // Marked before any wait: a script that outlives it leaves the endpoints to the thread. What
    // is kept is taken in the same hold of keptLock that marks it: a change that comes later is
    // passed on behind it.
    std::vector<XKeptValue> left;
    {
        const ScopedLock guard (keptLock);
        closePending = true;
        stopped = true;
        left = xtakeAllKept();
    }

    timerInterval = 0;
    stopSignal.signal();
    xpassOnKept (std::move (left));
}

bool XLuaDeviceDriverProcessor::XisScriptInProgress()
{
    if (! lock.tryEnter())
        return true;

    const bool inside = entryDepth > 0;
    lock.exit();
    lockReleased.signal();
    return inside;
}

void XLuaDeviceDriverProcessor::XbeginStop()
{
    xmarkStopped();
    signalThreadShouldExit();
    notify();
}

bool XLuaDeviceDriverProcessor::XstopProcessor (int waitMs)
{
    xmarkStopped();
    notify();

    const int bound = waitMs >= 0 ? waitMs : jmax (0, C_settings.maxCallMs);

    if (! xenterWithin (bound))
    {
        // A stop that was not to wait at all (the message thread's) is no fault: its caller
        // says what becomes of the processor.
        if (bound > 0)
            XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverProcessor->XstopProcessor: the script of device " + deviceIP + " still runs after "
                                               + String (bound) + " ms; it ends by itself and its endpoints are closed then.");
        notify();
        return false;
    }

    xcloseAllHeld();
    return true;
}

void XLuaDeviceDriverProcessor::xcloseLeftEndpoints()
{
    if (! closePending.load())
        return;

    if (C_beforeClosingLeftEndpoints != nullptr)
        C_beforeClosingLeftEndpoints (*this);

    if (! xenterWithin (C_settings.endpointStopWaitMs))
    {
        XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverProcessor: the script of device " + deviceIP
                                           + " did not end in time; its endpoints stay open until the processor is deleted.");
        return;
    }

    if (! closePending.load())
    {
        lock.exit();
        lockReleased.signal();
        return;
    }

    xcloseAllHeld();
}

bool XLuaDeviceDriverProcessor::XrestartProcessor (const String& scriptText)
{
    const int bound = jmax (0, C_settings.maxCallMs);
    const int64 end = xnowMs() + bound;

    if (! XstopProcessor (bound))
        return false;

    if (! XNetworkIO::XstopThread (this, (int) jmax<int64> (0, end - xnowMs())))
    {
        XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverProcessor->XrestartProcessor: the processor's thread did not end in time; "
                                       "the new script is not started.");
        return false;
    }

    xsetScriptOverride (scriptText);
    return XstartOnThread (processorID.load());
}

XLuaDeviceDriverProcessor::Ptr XLuaDeviceDriverProcessor::XmakeSuccessor (const String& scriptText)
{
    Ptr successor (new XLuaDeviceDriverProcessor (deviceIP, definition, deviceParameters));
    successor->xsetScriptOverride (scriptText);
    // Its thread ends only after a stop, which closes its endpoints first.
    successor->XstartAfter (threadEnd);
    return successor;
}

void XLuaDeviceDriverProcessor::XstartAfter (const XThreadEnd& previousEnd)
{
    if (previousEnd == nullptr || previousEnd == threadEnd)
        return;

    const ScopedLock guard (startLock);

    if (std::find (predecessorEnds.begin(), predecessorEnds.end(), previousEnd) == predecessorEnds.end())
        predecessorEnds.push_back (previousEnd);
}

bool XLuaDeviceDriverProcessor::xawaitPredecessor()
{
    std::vector<XThreadEnd> previous;
    {
        const ScopedLock guard (startLock);
        previous = predecessorEnds;
    }

    // Each one's thread closes its endpoints once it is stopped and its script has left, then
    // ends: the ports this script may open are free once all have ended. One that ends after
    // this one was stopped is waited for by this one's successor, which the manager gives it too.
    // A proxy worker does not wait for this: the controls' changes are kept meanwhile. A wait
    // past the time of one call (a predecessor inside a call to a silent device, or one that does
    // not return) is said once.
    const int64 began = xnowMs();
    bool told = false;

    for (const auto& end : previous)
    {
        while (! end->wait (C_idleWaitMs))
        {
            if (threadShouldExit() || stopped.load())
                return false;

            const int64 waited = xnowMs() - began;

            if (! told && waited >= jmax (0, C_settings.maxCallMs))
            {
                told = true;
                XLogger::Xlog (XLogLevelWarning, "XLuaDeviceDriverProcessor: the start of the driver of device " + deviceIP + " has waited "
                                                     + String (waited) + " ms for the device's processors stopped before it to end; it runs "
                                                     "once they have, and the controls' values that come meanwhile are kept for it ("
                                                     + String (XgetNumberOfKeptValues()) + " now).");
            }
        }
    }

    const ScopedLock guard (startLock);
    predecessorEnds.clear();
    return true;
}

void XLuaDeviceDriverProcessor::xsetScriptOverride (const String& scriptText)
{
    const ScopedLock guard (startLock);
    scriptOverride = scriptText;
}

void XLuaDeviceDriverProcessor::xcloseEndpoints (std::unique_ptr<XEndpoints> taken)
{
    if (taken == nullptr)
        return;

    for (auto& server : taken->tcpServers)
        xstopServer (std::move (server.second), this, "TCP server");

    for (auto& client : taken->tcpClients)
        xstopTCPClient (std::move (client.second));

    for (auto& server : taken->udpServers)
        xstopServer (std::move (server.second), this, "UDP server");

    if (taken->udpSender != nullptr)
        taken->udpSender->XstopClient();

    taken->udpSender.reset();

    for (auto& client : taken->urlClients)
        xstopURLClient (std::move (client.second));
}

void XLuaDeviceDriverProcessor::xstopTCPClient (std::unique_ptr<XTCPLuaClient> client)
{
    if (client == nullptr)
        return;

    client->XreleaseAllConnections();
    client->XstopClient();
    client->XremoveLuaServerListener (this);
}

void XLuaDeviceDriverProcessor::xstopURLClient (std::unique_ptr<XURLClientConnection> client)
{
    if (client == nullptr)
        return;

    // Deleting the connection hands a request thread still busy to the clean-up manager, with
    // the state it shares; it tells no listener after this.
    client->XstopClient();
    client->XremoveURLListener (this);
}

void XLuaDeviceDriverProcessor::xretireEndpoints()
{
    std::unique_ptr<XEndpoints> closed;
    {
        const ScopedLock mapGuard (mapLock);

        if (retired == nullptr || retired->XisEmpty())
            return;

        closed = std::move (retired);
    }

    xcloseEndpoints (std::move (closed));
}

bool XLuaDeviceDriverProcessor::XisScriptRunningOnThisThread() const noexcept
{
    return currentScript == this;
}

bool XLuaDeviceDriverProcessor::xisOwnReport (XEndpointKind kind, int endpointID) const
{
    return currentReport.processor == this && currentReport.kind == (int) kind && currentReport.endpointID == endpointID;
}

//==============================================================================
// Console

String XLuaDeviceDriverProcessor::XgetConsoleMessage() const
{
    const ScopedLock guard (consoleLock);
    return console;
}

void XLuaDeviceDriverProcessor::XclearConsoleLog()
{
    {
        const ScopedLock guard (consoleLock);
        console.clear();
    }

    xconsoleAppend ({}, true);
}

void XLuaDeviceDriverProcessor::XConsoleLog (const String& text)
{
    xconsoleAppend (text, true);
}

void XLuaDeviceDriverProcessor::XKorvelDesignerLog (const String& text)
{
    XLogger::Xlog (XLogLevelError, "Lua Log : " + text);
}

void XLuaDeviceDriverProcessor::xconsoleAppend (const String& text, bool tellListeners)
{
    String whole;
    {
        const ScopedLock guard (consoleLock);
        console += text;

        // The console keeps its tail: the newest lines are what the editor needs.
        const int bound = jmax (0, C_settings.maxConsoleChars);

        if (console.length() > bound)
        {
            const String notice ("*** Error *** console bound reached; older text dropped\n");
            console = notice + console.getLastCharacters (jmax (0, bound - notice.length()));
        }

        whole = console;
    }

    if (! tellListeners)
        return;

    listeners.Xcall ([&whole] (XLuaDeviceDriverListener& listener)
    {
        String text (whole);
        listener.XLuaDeviceDriverConsoleLogUpdated (text);
    });
}

//==============================================================================
// Events

String XLuaDeviceDriverProcessor::xobjectName (XDSPGenericParameterID* address) const
{
    String name;

    if (address != nullptr && address->XgetNumberOfKeyAttributes() > 0
        && address->XgetKeyAttributes().XgetAttrType (0) == KorvelGenericParamTypeString)
        address->XreadKeyAttr (0, name);

    return name;
}

void XLuaDeviceDriverProcessor::XUIChangedHandler (XDSPGenericParameterID* address, var value)
{
    const XKeptValue change { xbytesOf (xobjectName (address)), xbytesOf (value.isDouble() ? String ((double) value) : value.toString()) };

    // A script that hands a value to its own control reaches here inside its run, and the
    // processor's own thread never waits for itself.
    if (Thread::getCurrentThread() == this || XisScriptRunningOnThisThread())
    {
        xdeliverChange (change, false);
        return;
    }

    // Kept or passed on, or handed to the script now; a change whose processor was stopped while
    // it waited for the script in progress is passed on (or dropped) then.
    while (! xkeepOrPassOn (change) && ! xdeliverChange (change, true))
    {
    }
}

bool XLuaDeviceDriverProcessor::xkeepOrPassOn (const XKeptValue& change)
{
    // A running processor that has handed over takes the change at once, without keptLock: a
    // start asked for meanwhile is seen inside the script entry (xdeliverChange), a stop there.
    if (! stopped.load() && ! keeping.load())
        return false;

    bool passOn = false, wake = false;
    {
        const ScopedLock guard (keptLock);

        if (stopped.load())
        {
            // A stopped processor's script does nothing more: its successor takes the change.
            if (! replaced)
                return true;

            passOn = true;
        }
        else if (! keeping)
        {
            return false;
        }
        else
        {
            xkeep (change);
            // Kept during the hand-over after the start (or after an inheritance): the thread
            // hands it on, behind the ones before it.
            wake = ! startPending.load();
        }
    }

    if (passOn)
    {
        if (const auto successor = xsuccessor())
            while (! successor->xkeepOrPassOn (change) && ! successor->xdeliverChange (change, true))
            {
            }

        return true;
    }

    if (wake)
        notify();

    return true;
}

void XLuaDeviceDriverProcessor::xkeep (const XKeptValue& change)
{
    const auto found = keptByName.find (change.name);

    if (found != keptByName.end())
    {
        // The control's latest value takes its place at the end: the values handed keep the
        // order they came in, so that a later change is never undone by an earlier one handed
        // after it.
        kept.erase (found->second);
        keptByName.erase (found);
    }
    else if ((int) kept.size() >= jmax (0, C_settings.maxKeptValues))
    {
        if (! keptBoundLogged)
            XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverProcessor: the driver of device " + deviceIP + " keeps the values of "
                                               + String ((int) kept.size()) + " controls for its start already; the values of further "
                                               "controls are dropped until it has started.");
        keptBoundLogged = true;
        return;
    }

    kept.push_back (change);
    keptByName[change.name] = std::prev (kept.end());
}

std::vector<XLuaDeviceDriverProcessor::XKeptValue> XLuaDeviceDriverProcessor::xtakeAllKept()
{
    std::vector<XKeptValue> all (std::make_move_iterator (kept.begin()), std::make_move_iterator (kept.end()));
    kept.clear();
    keptByName.clear();
    keptBoundLogged = false;
    return all;
}

bool XLuaDeviceDriverProcessor::xdeliverChange (const XKeptValue& change, bool unlessKeeping)
{
    const XScriptEntry entry (*this, XEndpointKind::none, 0);

    if (! entry.XisEntered())
        return false;

    if (unlessKeeping && keeping.load())
    {
        // A start asked for while this waited for the script in progress: the change is the
        // start's to hand over, behind what it keeps already.
        bool keptInstead = false, wake = false;
        {
            const ScopedLock guard (keptLock);

            if (keeping && ! stopped.load())
            {
                xkeep (change);
                keptInstead = true;
                wake = ! startPending.load();
            }
        }

        if (wake)
            notify();

        if (keptInstead)
            return true;
    }

    xcallChanged (change);
    return true;
}

void XLuaDeviceDriverProcessor::xcallChanged (const XKeptValue& change)
{
    xcallScript ("LuaUIUpdatedCallback", [&change] (lua_State* state)
    {
        lua_pushlstring (state, change.name.data(), change.name.size());
        lua_pushlstring (state, change.text.data(), change.text.size());
        return 2;
    }, false);
}

void XLuaDeviceDriverProcessor::xhandOverKept()
{
    for (;;)
    {
        {
            const ScopedLock guard (keptLock);

            if (stopped.load() || startPending.load() || ! keeping)
                return;

            if (kept.empty())
            {
                // None is left: the changes go to the script on their own threads from now on.
                keeping = false;
                keptBoundLogged = false;
                return;
            }
        }

        // Each change in an entry of its own, so that the endpoints' reports are not held back
        // behind all of them. What is taken is taken inside the entry: a stop that comes first
        // takes it with the rest, in their order.
        const XScriptEntry entry (*this, XEndpointKind::none, 0);

        if (! entry.XisEntered())
            return;

        XKeptValue next;
        {
            const ScopedLock guard (keptLock);

            if (stopped.load() || startPending.load() || kept.empty())
                continue;

            next = std::move (kept.front());
            keptByName.erase (next.name);
            kept.pop_front();
        }

        xcallChanged (next);
    }
}

bool XLuaDeviceDriverProcessor::xhasKeptToHand() const
{
    const ScopedLock guard (keptLock);
    return keeping && ! stopped.load() && ! startPending.load() && ! kept.empty();
}

void XLuaDeviceDriverProcessor::xpassOnKept (std::vector<XKeptValue> values)
{
    if (values.empty())
        return;

    if (const auto successor = xsuccessor())
    {
        successor->xinheritKept (std::move (values));
        return;
    }

    XLogger::Xlog (XLogLevelInfo, "XLuaDeviceDriverProcessor: the driver of device " + deviceIP + " was stopped before its script took "
                                      + String ((int) values.size()) + " control value(s) kept for it; they are dropped.");
}

void XLuaDeviceDriverProcessor::xinheritKept (std::vector<XKeptValue> values)
{
    bool wake = false;
    {
        const ScopedLock guard (keptLock);

        if (! stopped.load())
        {
            // They came before everything this one keeps; a control this one has a value of
            // already keeps its own, the later one.
            for (auto value = values.rbegin(); value != values.rend(); ++value)
            {
                if (keptByName.count (value->name) > 0)
                    continue;

                kept.push_front (std::move (*value));
                keptByName[kept.front().name] = kept.begin();
            }

            values.clear();
            keeping = true;
            wake = ! startPending.load();
        }
    }

    if (! values.empty())
        xpassOnKept (std::move (values));
    else if (wake)
        notify();
}

int XLuaDeviceDriverProcessor::XgetNumberOfKeptValues() const
{
    const ScopedLock guard (keptLock);
    return (int) kept.size();
}

void XLuaDeviceDriverProcessor::XsetReplaced()
{
    std::vector<XKeptValue> left;
    {
        const ScopedLock guard (keptLock);
        replaced = true;

        if (stopped.load())
            left = xtakeAllKept();
    }

    xpassOnKept (std::move (left));
}

XLuaDeviceDriverProcessor::Ptr XLuaDeviceDriverProcessor::xsuccessor() const
{
    {
        const ScopedLock guard (keptLock);

        if (! replaced)
            return nullptr;
    }

    // Looked up, not held: a processor kept by its predecessors would live as long as they do.
    // Never under keptLock, since the manager takes this one's under its own.
    const auto manager = XLuaDeviceDriverManager::XgetExistingInstance();
    auto successor = manager != nullptr ? manager->XgetDeviceDriverProcessor (deviceIP) : nullptr;
    return successor.get() != this ? successor : nullptr;
}

void XLuaDeviceDriverProcessor::XtcpLuaConnectionCreatedHandler (int serverID, int connectionID, XTCPProcessor*, int)
{
    xreportConnection ("LuaTCPServerConnectionCreatedCallback", serverID, connectionID);
}

void XLuaDeviceDriverProcessor::XtcpLuaConnectionRemovedHandler (int serverID, int connectionID, XTCPProcessor*, int)
{
    xreportConnection ("LuaTCPServerConnectionClosedCallback", serverID, connectionID);
}

void XLuaDeviceDriverProcessor::xreportConnection (const char* callback, int serverID, int connectionID)
{
    const XScriptEntry entry (*this, XEndpointKind::tcpServer, serverID);

    if (! entry.XisEntered())
        return;

    xcallScript (callback, [serverID, connectionID] (lua_State* state)
    {
        lua_pushnumber (state, (lua_Number) serverID);
        lua_pushnumber (state, (lua_Number) connectionID);
        return 2;
    }, false);
}

void XLuaDeviceDriverProcessor::XtcpLuaMessageHandler (int serverID, int connectionID, MemoryBlock& data, unsigned int size)
{
    const XScriptEntry entry (*this, XEndpointKind::tcpServer, serverID);

    if (! entry.XisEntered())
        return;

    const size_t length = jmin ((size_t) size, data.getSize());
    const char* bytes = static_cast<const char*> (data.getData());

    xcallScript ("LuaTCPServerMessageReceivedCallback", [serverID, connectionID, bytes, length] (lua_State* state)
    {
        lua_pushnumber (state, (lua_Number) serverID);
        lua_pushnumber (state, (lua_Number) connectionID);
        lua_pushlstring (state, length > 0 ? bytes : "", length);
        return 3;
    }, false);
}

void XLuaDeviceDriverProcessor::XtcpLuaClientMessageHandler (int clientID, void* data, int size)
{
    const XScriptEntry entry (*this, XEndpointKind::tcpClient, clientID);

    if (! entry.XisEntered())
        return;

    const size_t length = data != nullptr ? (size_t) jmax (0, size) : 0;
    const char* bytes = static_cast<const char*> (data);

    xcallScript ("LuaTCPClientMessageReceivedCallback", [clientID, bytes, length] (lua_State* state)
    {
        lua_pushnumber (state, (lua_Number) clientID);
        lua_pushlstring (state, length > 0 ? bytes : "", length);
        return 2;
    }, false);
}

void XLuaDeviceDriverProcessor::XudpLuaMessageHandler (int serverID, MemoryBlock& data, unsigned int size)
{
    const XScriptEntry entry (*this, XEndpointKind::udpServer, serverID);

    if (! entry.XisEntered())
        return;

    const size_t length = jmin ((size_t) size, data.getSize());
    const char* bytes = static_cast<const char*> (data.getData());

    xcallScript ("LuaUDPServerMessageReceivedCallback", [serverID, bytes, length] (lua_State* state)
    {
        lua_pushnumber (state, (lua_Number) serverID);
        lua_pushlstring (state, length > 0 ? bytes : "", length);
        return 2;
    }, false);
}

void XLuaDeviceDriverProcessor::XURLCompleted (int clientID, String, bool, int statusCode, bool& jsonOk, String replyText)
{
    const std::string reply = xbytesOf (replyText);
    const bool parsed = jsonOk;

    const XScriptEntry entry (*this, XEndpointKind::urlClient, clientID);

    if (! entry.XisEntered())
        return;

    // The JSON functions read the reply being delivered while the callback runs.
    replyFlag = true;
    xcallScript ("LuaURLReplyCallback", [clientID, &reply, statusCode, parsed] (lua_State* state)
    {
        lua_pushnumber (state, (lua_Number) clientID);
        lua_pushlstring (state, reply.data(), reply.size());
        lua_pushnumber (state, (lua_Number) statusCode);
        lua_pushboolean (state, parsed ? 1 : 0);
        return 4;
    }, false);
    replyFlag = false;
}

void XLuaDeviceDriverProcessor::run()
{
    try
    {
        while (! threadShouldExit() && ! stopped.load())
        {
            xrunPendingStart();
            xhandOverKept();
            xrunDueTick();
            xretireEndpoints();

            const int waitMs = xmsUntilDue();

            if (waitMs > 0)
                wait (waitMs);
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverProcessor->run: Exception detected! Skipping...");
    }

    std::unique_ptr<XStartInput> dropped;
    {
        const ScopedLock guard (startLock);
        dropped = std::move (pendingStart);
        xsetStartPending (false);
    }

    xdropStart (std::move (dropped));
    xcloseLeftEndpoints();
    threadEnd->signal();
}

void XLuaDeviceDriverProcessor::xdropStart (std::unique_ptr<XStartInput> input)
{
    if (input != nullptr && input->whenDropped)
        input->whenDropped();
}

void XLuaDeviceDriverProcessor::xrunPendingStart()
{
    std::unique_ptr<XStartInput> input;
    {
        const ScopedLock guard (startLock);
        input = std::move (pendingStart);
    }

    if (input == nullptr)
        return;

    bool entered = false, started = false;

    if (xawaitPredecessor())
    {
        const XScriptEntry entry (*this, XEndpointKind::none, 0);
        entered = entry.XisEntered();

        if (entered)
            started = xrunStart (input->processorID, *input);
    }

    // A processor stopped before its start ran is not told of a start, but of the drop.
    if (entered && input->whenDone)
        input->whenDone (started);
    else if (! entered)
        xdropStart (std::move (input));

    const ScopedLock guard (startLock);
    xsetStartPending (pendingStart != nullptr);
}

void XLuaDeviceDriverProcessor::xsetStartPending (bool pending)
{
    startPending = pending;
}

int XLuaDeviceDriverProcessor::xmsUntilDue() const
{
    {
        const ScopedLock guard (startLock);

        if (pendingStart != nullptr)
            return 0;
    }

    if (xhasKeptToHand())
        return 0;

    if (timerInterval.load() <= 0)
        return C_idleWaitMs;

    return (int) jlimit<int64> (0, C_idleWaitMs, nextTickMs.load() - xnowMs());
}

void XLuaDeviceDriverProcessor::xrunDueTick()
{
    if (timerInterval.load() > 0 && xnowMs() >= nextTickMs.load())
        xtick (true);
}

void XLuaDeviceDriverProcessor::XrunTimerTick()
{
    xtick (false);
}

void XLuaDeviceDriverProcessor::xtick (bool onlyWhileRunning)
{
    {
        const XScriptEntry entry (*this, XEndpointKind::none, 0);

        // A tick that waited for a callback which stopped the timer is dropped.
        if (! entry.XisEntered() || (onlyWhileRunning && timerInterval.load() <= 0))
            return;

        xcallScript ("LuaTimerCallback", [] (lua_State*) { return 0; }, true);
    }

    // The next tick is an interval after this one ended, as with a message-thread timer.
    const int interval = timerInterval.load();

    if (interval > 0)
        nextTickMs = xnowMs() + interval;
}

//==============================================================================
// The script timer and sleep

void XLuaDeviceDriverProcessor::XStartTimer (int intervalMs)
{
    if (intervalMs < 0)
    {
        XConsoleLog ("*** Warning *** XStartTimer called with negative interval. Ignored!\n");
        return;
    }

    if (intervalMs < C_settings.minTimerIntervalMs)
    {
        XConsoleLog ("*** Warning *** XStartTimer inteval cannot be smaller than min interval : "
                     + String (C_settings.minTimerIntervalMs) + ". Timer ignored!\n");
        return;
    }

    nextTickMs = xnowMs() + intervalMs;
    timerInterval = intervalMs;
    notify();
}

void XLuaDeviceDriverProcessor::XStopTimer()
{
    timerInterval = 0;
}

void XLuaDeviceDriverProcessor::XSleep (int ms)
{
    if (ms <= 0 || stopped.load())
        return;

    const ScopedLock guard (lock);
    int bound = jmax (0, C_settings.maxSleepMs);

    if (sandbox != nullptr)
        bound = jmin (bound, sandbox->XgetRemainingCallMs());

    if (ms > bound)
        XConsoleLog ("*** Error *** XSleep of " + String (ms) + " ms cut to " + String (bound) + " ms\n");

    // A stop ends the sleep: the script of a stopped processor does nothing more.
    stopSignal.wait (jmin (ms, bound));
}

//==============================================================================
// User-interface values

void XLuaDeviceDriverProcessor::xmakeAddress (XDSPGenericParameterID& address, const String& objectName, bool withProtocol) const
{
    XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (&address);
    address.XsetDevicePhysicalID (XUtility::XconvertStringToIPAddress (deviceIP));

    if (withProtocol && definition != nullptr)
    {
        bool changed = false;
        address.XsetProtocolID (definition->XgetDefinitionID(), changed);
    }

    address.XreplaceKeyAttr (0, objectName);
    address.XregenerateProxyKey();
}

bool XLuaDeviceDriverProcessor::XUIUpdateRequest (const String& objectName, const String& valueText)
{
    XDSPGenericParameterID address;
    xmakeAddress (address, objectName, true);
    var value (valueText);

    listeners.Xcall ([&address, &value] (XLuaDeviceDriverListener& listener)
    {
        listener.XLuaDeviceDriverDataUpdated (&address, value, true);
    });

    return true;
}

String XLuaDeviceDriverProcessor::XUIGetStatus (const String& objectName)
{
    XDSPGenericParameterID address;
    xmakeAddress (address, objectName, false);
    var value;

    listeners.Xcall ([&address, &value] (XLuaDeviceDriverListener& listener)
    {
        listener.XLuaDeviceDriverDataGetState (&address, value);
    });

    return value.isDouble() ? String ((double) value) : value.toString();
}
