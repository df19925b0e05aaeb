#include "KorvelJuceCoreHeader.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelLuaDriver/XLuaSandbox.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkThreadCleanupManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

int XLuaDeviceDriverManager::C_listenerRemoveWaitMs = 10000;
std::atomic<bool> XLuaDeviceDriverManager::C_debugMode { false };
std::atomic<bool> XLuaDeviceDriverManager::C_korvelDesignerLogMode { false };

namespace
{
    // Processors whose thread did not end within the wait: never deleted under a running thread.
    std::mutex keptLuaProcessorsMutex;
    std::vector<XLuaDeviceDriverProcessor::Ptr>& keptLuaProcessors()
    {
        static auto* kept = new std::vector<XLuaDeviceDriverProcessor::Ptr>();
        return *kept;
    }
}

//==============================================================================
XSharedInstance<XLuaDeviceDriverManager>& XLuaDeviceDriverManager::xinstance()
{
    static auto* slot = new XSharedInstance<XLuaDeviceDriverManager>();
    return *slot;
}

XLuaDeviceDriverManager::Ptr XLuaDeviceDriverManager::XgetInstance()
{
    return xinstance().XgetOrMake ([] { return new XLuaDeviceDriverManager(); });
}

XLuaDeviceDriverManager::Ptr XLuaDeviceDriverManager::XgetExistingInstance()
{
    return xinstance().Xget();
}

void XLuaDeviceDriverManager::XclearInstance (XAfterClear after)
{
    xinstance().Xclear ([] (XLuaDeviceDriverManager& manager)
    {
        // The processors stop here, on the clearing thread; a caller still inside the manager
        // finds none and deletes it when it lets go.
        manager.ending = true;

        if (manager.xclearAll())
            return true;

        XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverManager::XclearInstance: a processor's call of the manager did not end in time;"
                                       " the manager is kept");
        return false;
    }, after);
}

int XLuaDeviceDriverManager::XgetNumberOfKeptInstances()
{
    return xinstance().XgetNumberOfKept();
}

XLuaDeviceDriverManager::~XLuaDeviceDriverManager()
{
    // Nothing is left after the clearing's end; a manager deleted without one still stops its
    // processors.
    ending = true;
    xclearAll();
}

void XLuaDeviceDriverManager::XsetDebugMode (bool on)               { C_debugMode = on; }
bool XLuaDeviceDriverManager::XgetDebugMode()                       { return C_debugMode; }
void XLuaDeviceDriverManager::XsetKorvelDesignerLogMode (bool on)   { C_korvelDesignerLogMode = on; }
bool XLuaDeviceDriverManager::XgetKorvelDesignerLogMode()           { return C_korvelDesignerLogMode; }

void XLuaDeviceDriverManager::XstartService() {}
void XLuaDeviceDriverManager::XstopService() {}

//==============================================================================
void XLuaDeviceDriverManager::XaddDataUpdatedListener (XLuaDeviceDriverListener* listener)
{
    jassert (listener != nullptr);
    listeners.Xadd (listener);
}

bool XLuaDeviceDriverManager::XremoveDataUpdatedListener (XLuaDeviceDriverListener* listener)
{
    return listeners.XremoveAndWait (listener, C_listenerRemoveWaitMs, "XLuaDeviceDriverManager::XremoveDataUpdatedListener");
}

void XLuaDeviceDriverManager::XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* address, var& value, bool create)
{
    listeners.Xcall ([&] (XLuaDeviceDriverListener& listener) { listener.XLuaDeviceDriverDataUpdated (address, value, create); });
}

void XLuaDeviceDriverManager::XLuaDeviceDriverDataGetState (XDSPGenericParameterID* address, var& value)
{
    listeners.Xcall ([&] (XLuaDeviceDriverListener& listener) { listener.XLuaDeviceDriverDataGetState (address, value); });
}

void XLuaDeviceDriverManager::XLuaDeviceDriverConsoleLogUpdated (String& consoleText)
{
    listeners.Xcall ([&] (XLuaDeviceDriverListener& listener) { listener.XLuaDeviceDriverConsoleLogUpdated (consoleText); });
}

//==============================================================================
bool XLuaDeviceDriverManager::XregisterLuaDeviceDriverProcessing (const String& deviceIP, const XLuaDeviceDriverDefinition* definition,
                                                                  XDeviceGenericParameterID* deviceParameters, String& message)
{
    const unsigned int address = XUtility::XconvertStringToIPAddress (deviceIP);
    XLuaDeviceDriverProcessor::Ptr processor;
    int processorID = 0;
    {
        const ScopedLock guard (lock);

        if (address == 0 || processorsByAddress.contains (address))
        {
            message = "Device Driver already registered for IP address : " + deviceIP;
            return false;
        }

        if (definition == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverManager->XregisterLuaDeviceDriverProcessing: No Lua driver given. Device "
                                               + deviceIP + " not registered!");
            message << "No Lua device driver for device " << deviceIP << ". Device not registered.\n";
            return false;
        }

        processor = new XLuaDeviceDriverProcessor (deviceIP, definition, deviceParameters);

        // The device's processors stopped before (a reload cleared them) may still be closing
        // their endpoints on their threads: this one's script opens the same ports after that.
        xstartAfterLeaving (*processor, address);

        processorID = (int) processorIDs.XnextID (processor.get());

        if (processorID <= 0)
        {
            processorIDs.XreleaseID ((uint32) processorID);
            XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverManager->XregisterLuaDeviceDriverProcessing: No free processor ID. Device "
                                               + deviceIP + " not registered!");
            message << "No free Lua processor ID for device " << deviceIP << ". Device not registered.\n";
            return false;
        }

        if (! xfileAndStart (processor, address, processorID, "XLuaDeviceDriverManager->XregisterLuaDeviceDriverProcessing"))
        {
            // Nothing stays filed: a later registration of the device is a first one.
            xunfile (processor, address, processorID);
            message << "The Lua processor of device " << deviceIP << " could not be started. Device not registered.\n";
            return false;
        }
    }

    return true;
}

void XLuaDeviceDriverManager::xforgetEnded()
{
    for (auto entry = leavingByAddress.begin(); entry != leavingByAddress.end();)
    {
        auto& ends = entry->second;
        ends.erase (std::remove_if (ends.begin(), ends.end(), [] (const auto& end) { return end->wait (0); }), ends.end());
        entry = ends.empty() ? leavingByAddress.erase (entry) : std::next (entry);
    }
}

void XLuaDeviceDriverManager::xkeepLeaving (const XLuaDeviceDriverProcessor::Ptr& processor)
{
    // Kept from the moment it is taken out, in the same hold of the lock: a registration of the
    // address that comes before the stop below has begun still finds it.
    xforgetEnded();
    leavingByAddress[XUtility::XconvertStringToIPAddress (processor->XgetDeviceIP())].push_back (processor->XgetThreadEnd());
}

void XLuaDeviceDriverManager::xstartAfterLeaving (XLuaDeviceDriverProcessor& processor, unsigned int address)
{
    xforgetEnded();
    const auto leaving = leavingByAddress.find (address);

    if (leaving != leavingByAddress.end())
        for (const auto& end : leaving->second)
            processor.XstartAfter (end);
}

void XLuaDeviceDriverManager::xunfile (const XLuaDeviceDriverProcessor::Ptr& processor, unsigned int address, int processorID)
{
    processor->XremoveDataUpdatedListener (this, 0);
    processorsByAddress.remove (address);
    processorsByID.remove (processorID);
    processorIDs.XreleaseID ((uint32) processorID);
}

bool XLuaDeviceDriverManager::xfileAndStart (const XLuaDeviceDriverProcessor::Ptr& processor, unsigned int address, int processorID,
                                             const char* caller, std::function<void (bool)> whenRun)
{
    processor->XaddDataUpdatedListener (this);
    processorsByAddress.set (address, processor);
    processorsByID.set (processorID, processor);

    // The script runs on the processor's own thread, and this returns at once: a panel load
    // starts its drivers side by side, and a script waiting on its device never holds the
    // caller. The thread is started before the lock is let go, so that a stop of this processor
    // always finds it running and waits for it.
    const String failure = String (caller) + ": The Lua driver of device " + processor->XgetDeviceIP() + " did not start; its console tells why.";
    return processor->XstartOnThread (processorID, [failure, whenRun] (bool started)
    {
        if (! started)
            XLogger::Xlog (XLogLevelError, failure);

        if (whenRun)
            whenRun (started);
    },
    [whenRun]
    {
        if (whenRun)
            whenRun (false);
    });
}

XLuaDeviceDriverProcessor::Ptr XLuaDeviceDriverManager::XrestartLuaDeviceDriverProcessing (const String& deviceIP,
                                                                                           const XLuaDeviceDriverProcessor* running,
                                                                                           const String& scriptText, String& message,
                                                                                           std::function<void (bool)> whenRun)
{
    const unsigned int address = XUtility::XconvertStringToIPAddress (deviceIP);
    XLuaDeviceDriverProcessor::Ptr replaced, successor;
    {
        const ScopedLock guard (lock);

        if (address != 0)
            replaced = processorsByAddress[address];

        if (replaced == nullptr || replaced.get() != running)
        {
            message = "Cannot find Lua processor for IP address : " + deviceIP;
            return nullptr;
        }

        // The processor cannot start a second script while its first is inside a call, and a
        // restart never waits for that call: a processor of its own runs the text, under the
        // same ID, and the old one is stopped below. A call of the old script that ends later
        // reaches only its own, stopped processor, which the state it runs in names.
        const int processorID = replaced->XgetProcessorID();
        successor = replaced->XmakeSuccessor (scriptText);
        // Also after the ones stopped before it whose threads still run: the replaced processor
        // may itself be a successor still waiting for them when it is stopped, and its thread
        // then ends at once.
        xstartAfterLeaving (*successor, address);

        if (! xfileAndStart (successor, address, processorID, "XLuaDeviceDriverManager->XrestartLuaDeviceDriverProcessing", whenRun))
        {
            successor->XremoveDataUpdatedListener (this, 0);
            processorsByAddress.set (address, replaced);
            processorsByID.set (processorID, replaced);
            message << "The Lua processor of device " << deviceIP << " could not be started again; the script is not applied.\n";
            return nullptr;
        }

        processorIDs.XreleaseID ((uint32) processorID);
        processorIDs.XaddID ((uint32) processorID, successor.get());
        // The controls' values the replaced one keeps for a start it never ran, and those that
        // reach it after its stop (a worker that found it before), are the new script's.
        replaced->XsetReplaced();
        xkeepLeaving (replaced);
    }

    xstopProcessors ({ replaced });
    return successor;
}

bool XLuaDeviceDriverManager::XunregisterLuaDeviceDriverProcessing (const String& deviceIP, const XLuaDeviceDriverDefinition* definition,
                                                                    String& message)
{
    ignoreUnused (definition);
    const unsigned int address = XUtility::XconvertStringToIPAddress (deviceIP);
    XLuaDeviceDriverProcessor::Ptr processor;
    {
        const ScopedLock guard (lock);

        if (address != 0)
            processor = processorsByAddress[address];

        if (processor == nullptr)
        {
            message = "Cannot find Lua processor for IP address : " + deviceIP;
            return false;
        }

        const int processorID = processor->XgetProcessorID();
        processorsByAddress.remove (address);
        processorsByID.remove (processorID);
        processorIDs.XreleaseID ((uint32) processorID);
        xkeepLeaving (processor);
    }

    xstopProcessors ({ processor });
    return true;
}

bool XLuaDeviceDriverManager::XclearAllLuaDeviceDriverProcessing()
{
    xclearAll();
    return true;
}

bool XLuaDeviceDriverManager::xclearAll()
{
    Array<XLuaDeviceDriverProcessor::Ptr> takenOut;
    {
        const ScopedLock guard (lock);

        for (HashMap<int, XLuaDeviceDriverProcessor::Ptr>::Iterator entry (processorsByID); entry.next();)
        {
            takenOut.add (entry.getValue());
            processorIDs.XreleaseID ((uint32) entry.getKey());
            xkeepLeaving (entry.getValue());
        }

        processorsByAddress.clear();
        processorsByID.clear();
        C_debugMode = false;
    }

    return xstopProcessors (takenOut);
}

bool XLuaDeviceDriverManager::xstopProcessors (const Array<XLuaDeviceDriverProcessor::Ptr>& processors)
{
    // One bound for them all, the time of one script call, however many drivers there are. The
    // idle threads are told first, so that they end side by side while the scripts in progress
    // are waited for. The message thread (a reload, going offline, the driver editor) never waits
    // for a script or an endpoint: each processor's own thread closes its endpoints as it ends, at
    // once when idle, and once the call ends for a script inside one (a send to a silent device);
    // the clean-up thread holds the processor until then.
    const int bound = XMessageThreadCheck::XmayBlock() ? jmax (0, XLuaDeviceDriverProcessor::C_settings.maxCallMs) : 0;
    const auto end = Time::getMillisecondCounterHiRes() + bound;
    const auto left = [end] { return (int) jmax (0.0, end - Time::getMillisecondCounterHiRes()); };

    for (auto& processor : processors)
        processor->XbeginStop();

    // Closing endpoints waits for their threads: on the message thread none is closed here, the
    // processor's own thread closes them as it ends (once a script in progress has left).
    const bool mayBlock = XMessageThreadCheck::XmayBlock();
    std::vector<bool> stoppedInTime;
    bool quiet = true;

    for (auto& processor : processors)
        stoppedInTime.push_back (mayBlock ? processor->XstopProcessor (left()) : ! processor->XisScriptInProgress());

    for (int index = 0; index < processors.size(); ++index)
    {
        const auto& processor = processors.getReference (index);
        // A processor stopped from inside its own script (a listener the script called) is kept
        // alive, since its script runs on below this call, and its thread ends once that script
        // returns: no thread waits for itself.
        bool keep = processor->XisScriptRunningOnThisThread();
        const bool ownThread = Thread::getCurrentThread() == processor.get();

        if (! ownThread && ! mayBlock)
        {
            // A reload clears the drivers on the message thread, which never waits for a thread:
            // the clean-up thread waits for this one and holds the processor until it has ended.
            if (! stoppedInTime[(size_t) index])
                XLogger::Xlog (XLogLevelInfo, "XLuaDeviceDriverManager: The script of device " + processor->XgetDeviceIP()
                                                  + " is inside a call; its processor is handed to the clean-up thread, and its"
                                                    " endpoints are closed once the call ends.");
            XNetworkThreadCleanupManager::XgetInstance()->XaddObjectToCleanup (std::make_shared<XLuaDeviceDriverProcessor::Ptr> (processor),
                                                                               "Lua processor of device " + processor->XgetDeviceIP(),
                                                                               processor.get());
        }
        else if (! ownThread && ! XNetworkIO::XstopThread (processor.get(), left()))
        {
            XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverManager: The thread of the Lua processor of device " + processor->XgetDeviceIP()
                                               + " did not end in time; the processor is kept.");
            keep = true;
        }

        if (keep)
        {
            const std::lock_guard<std::mutex> guard (keptLuaProcessorsMutex);
            keptLuaProcessors().push_back (processor);
        }

        // While the manager lives on, a call of it still in progress (a script inside a listener
        // call) is waited for no longer than the bound; the manager's end waits for it in full.
        quiet = processor->XremoveDataUpdatedListener (this, ending ? C_listenerRemoveWaitMs : left()) && quiet;
    }

    return quiet;
}

XLuaDeviceDriverProcessor::Ptr XLuaDeviceDriverManager::XgetDeviceDriverProcessor (const String& deviceIP)
{
    const unsigned int address = XUtility::XconvertStringToIPAddress (deviceIP);
    XLuaDeviceDriverProcessor::Ptr processor;

    if (address != 0)
    {
        const ScopedLock guard (lock);
        processor = processorsByAddress[address];
    }

    if (processor == nullptr)
        XLogger::Xlog (XLogLevelWarning, "XLuaDeviceDriverManager->XgetDeviceDriverProcessor: No Lua driver is running for device "
                                             + deviceIP);

    return processor;
}

XLuaDeviceDriverProcessor::Ptr XLuaDeviceDriverManager::XgetDeviceDriverProcessorByID (int processorID)
{
    const ScopedLock guard (lock);
    return processorsByID[processorID];
}

//==============================================================================
// The script functions. Each reads its arguments in order and finds the processor of the state
// that calls it; a failed check gives the function's failure result and writes nothing.

namespace
{
    class XScriptArguments
    {
    public:
        explicit XScriptArguments (lua_State* callingState) : state (callingState) {}

        // A number, or a text the interpreter reads as one, that is a finite value whose
        // truncation toward zero fits 32 bits. Anything else fails the call: a cast of it would
        // be undefined.
        int Xnumber()
        {
            const int index = next++;
            int isNumber = 0;
            const lua_Number number = lua_tonumberx (state, index, &isNumber);

            if (! ok || isNumber == 0 || ! std::isfinite (number) || number <= -2147483649.0 || number >= 2147483648.0)
            {
                ok = false;
                return 0;
            }

            return static_cast<int> (number);
        }

        // A string or a number, as its bytes.
        MemoryBlock Xbytes()
        {
            const int index = next++;

            if (! ok || lua_isstring (state, index) == 0)
            {
                ok = false;
                return {};
            }

            size_t length = 0;
            const char* bytes = lua_tolstring (state, index, &length);
            return MemoryBlock (bytes, length);
        }

        // A string or a number, as UTF-8 text with each invalid sequence replaced.
        String Xtext()
        {
            const auto bytes = Xbytes();
            return ok ? xdecode (bytes) : String();
        }

        // Text when the argument is a string or a number, else empty text; never fails.
        String XoptionalText()
        {
            const int index = next++;

            if (lua_isstring (state, index) == 0)
                return {};

            size_t length = 0;
            const char* bytes = lua_tolstring (state, index, &length);
            return xdecode (MemoryBlock (bytes, length));
        }

        // The calling state's own processor, when every argument so far passed, the ID is its
        // processor ID and it was not stopped; another processor's ID, or 0, names none. A
        // stopped processor's script (one still inside the call it was in at the stop) gets
        // the failure result of every function: it reaches its device no more.
        XLuaDeviceDriverProcessor* Xprocessor (int processorID) const
        {
            if (! ok || processorID == 0)
                return nullptr;

            auto* processor = XLuaDeviceDriverProcessor::XgetProcessorOfState (state);
            return processor != nullptr && processor->XgetProcessorID() == processorID && ! processor->XisProcessorStopped()
                       ? processor : nullptr;
        }

    private:
        static String xdecode (const MemoryBlock& bytes)
        {
            return XUtility::XdecodeUTF8 (bytes.getData(), (int) jmin (bytes.getSize(), (size_t) std::numeric_limits<int>::max()));
        }

        lua_State* state;
        int next = 1;
        bool ok = true;
    };

    int xpushBoolean (lua_State* state, bool value)
    {
        lua_pushboolean (state, value ? 1 : 0);
        return 1;
    }

    int xpushNumber (lua_State* state, double value)
    {
        lua_pushnumber (state, value);
        return 1;
    }

    int xpushText (lua_State* state, const String& text)
    {
        const auto utf8 = text.toUTF8();
        lua_pushlstring (state, utf8.getAddress(), utf8.sizeInBytes() - 1);
        return 1;
    }

    int xpushReply (lua_State* state, const String& reply, int status, bool json)
    {
        xpushText (state, reply);
        lua_pushnumber (state, status);
        lua_pushboolean (state, json ? 1 : 0);
        return 3;
    }

    // The failure result of the two synchronous requests.
    int xfailedReply (lua_State* state)     { return xpushReply (state, {}, 200, false); }

    // The three JSON getters: (processor ID, client ID, name) -> found, value, or false alone.
    template <typename ValueType, typename Getter, typename Pusher>
    int xjsonGet (lua_State* state, Getter getter, Pusher pusher)
    {
        XScriptArguments arguments (state);
        const int processorID = arguments.Xnumber();
        const int clientID = arguments.Xnumber();
        const String name = arguments.Xtext();
        auto* processor = arguments.Xprocessor (processorID);

        if (processor == nullptr)
            return xpushBoolean (state, false);

        ValueType value {};
        const bool found = (processor->*getter) (clientID, name, value);
        lua_pushboolean (state, found ? 1 : 0);
        pusher (state, value);
        return 2;
    }

    // The four requests: (processor ID, client ID, URL) and, for the full ones, the command,
    // the extra headers and the body.
    struct XRequestArguments
    {
        XRequestArguments (lua_State* state, bool full)
        {
            XScriptArguments arguments (state);
            const int processorID = arguments.Xnumber();
            clientID = arguments.Xnumber();
            url = arguments.Xtext();

            if (full)
            {
                command = arguments.Xtext();
                headers = arguments.Xtext();
                body = arguments.Xtext();
            }

            processor = arguments.Xprocessor (processorID);
        }

        XLuaDeviceDriverProcessor* processor = nullptr;
        int clientID = 0;
        String url, command, headers, body;
    };

    // The functions of (processor ID, endpoint ID) with a boolean result.
    template <typename Method>
    int xendpointCall (lua_State* state, Method method)
    {
        XScriptArguments arguments (state);
        const int processorID = arguments.Xnumber();
        const int endpointID = arguments.Xnumber();
        auto* processor = arguments.Xprocessor (processorID);
        return xpushBoolean (state, processor != nullptr && (processor->*method) (endpointID));
    }
}

int XLuaDeviceDriverManager::XTCPServerSetup (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    const int port = arguments.Xnumber();
    const int idleMs = arguments.Xnumber();
    auto* processor = arguments.Xprocessor (processorID);
    return xpushNumber (state, processor != nullptr ? processor->XTCPServerSetup (port, idleMs) : 0);
}

int XLuaDeviceDriverManager::XTCPServerClose (lua_State* state)
{
    return xendpointCall (state, &XLuaDeviceDriverProcessor::XTCPServerClose);
}

int XLuaDeviceDriverManager::XTCPServerReplyMessage (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    const int serverID = arguments.Xnumber();
    const int connectionID = arguments.Xnumber();
    const MemoryBlock data = arguments.Xbytes();
    auto* processor = arguments.Xprocessor (processorID);
    return xpushBoolean (state, processor != nullptr && processor->XTCPServerReplyMessage (serverID, connectionID, data));
}

int XLuaDeviceDriverManager::XTCPClientSetup (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    const String address = arguments.Xtext();
    const int port = arguments.Xnumber();
    const int idleMs = arguments.Xnumber();
    auto* processor = arguments.Xprocessor (processorID);
    return xpushNumber (state, processor != nullptr ? processor->XTCPClientSetup (address, port, idleMs) : 0);
}

int XLuaDeviceDriverManager::XTCPClientClose (lua_State* state)
{
    return xendpointCall (state, &XLuaDeviceDriverProcessor::XTCPClientClose);
}

int XLuaDeviceDriverManager::XTCPClientIsConnected (lua_State* state)
{
    return xendpointCall (state, &XLuaDeviceDriverProcessor::XTCPClientIsConnected);
}

int XLuaDeviceDriverManager::XTCPClientSendMessage (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    const int clientID = arguments.Xnumber();
    const MemoryBlock data = arguments.Xbytes();
    auto* processor = arguments.Xprocessor (processorID);
    return xpushBoolean (state, processor != nullptr && processor->XTCPClientSendMessage (clientID, data));
}

int XLuaDeviceDriverManager::XUDPServerSetup (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    const int port = arguments.Xnumber();
    auto* processor = arguments.Xprocessor (processorID);
    return xpushNumber (state, processor != nullptr ? processor->XUDPServerSetup (port) : 0);
}

int XLuaDeviceDriverManager::XUDPServerClose (lua_State* state)
{
    return xendpointCall (state, &XLuaDeviceDriverProcessor::XUDPServerClose);
}

int XLuaDeviceDriverManager::XUDPClientSendMessage (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    const String address = arguments.Xtext();
    const int remotePort = arguments.Xnumber();
    const int localPort = arguments.Xnumber();
    const MemoryBlock data = arguments.Xbytes();
    auto* processor = arguments.Xprocessor (processorID);
    return xpushBoolean (state, processor != nullptr && processor->XUDPClientSendMessage (address, remotePort, localPort, data));
}

int XLuaDeviceDriverManager::XURLClientSetup (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    auto* processor = arguments.Xprocessor (processorID);
    return xpushNumber (state, processor != nullptr ? processor->XURLClientSetup() : 0);
}

int XLuaDeviceDriverManager::XURLClientClose (lua_State* state)
{
    return xendpointCall (state, &XLuaDeviceDriverProcessor::XURLClientClose);
}

int XLuaDeviceDriverManager::XURLSendGetRequest (lua_State* state)
{
    const XRequestArguments request (state, false);

    if (request.processor == nullptr)
        return xfailedReply (state);

    int status = 200;
    bool json = false;
    const String reply = request.processor->XURLSendGetRequest (request.clientID, request.url, status, json);
    return xpushReply (state, reply, status, json);
}

int XLuaDeviceDriverManager::XURLSendBackgroundGetRequest (lua_State* state)
{
    const XRequestArguments request (state, false);
    return xpushBoolean (state, request.processor != nullptr
                                    && request.processor->XURLSendBackgroundGetRequest (request.clientID, request.url));
}

int XLuaDeviceDriverManager::XURLSendRequest (lua_State* state)
{
    const XRequestArguments request (state, true);

    if (request.processor == nullptr)
        return xfailedReply (state);

    int status = 200;
    bool json = false;
    const String reply = request.processor->XURLSendRequest (request.clientID, request.url, request.command, request.headers,
                                                             request.body, status, json);
    return xpushReply (state, reply, status, json);
}

int XLuaDeviceDriverManager::XURLSendBackgroundRequest (lua_State* state)
{
    const XRequestArguments request (state, true);
    return xpushBoolean (state, request.processor != nullptr
                                    && request.processor->XURLSendBackgroundRequest (request.clientID, request.url, request.command,
                                                                                     request.headers, request.body));
}

int XLuaDeviceDriverManager::XURLJsonGetString (lua_State* state)
{
    return xjsonGet<String> (state, &XLuaDeviceDriverProcessor::XURLJsonGetString,
                             [] (lua_State* s, const String& value) { xpushText (s, value); });
}

int XLuaDeviceDriverManager::XURLJsonGetInteger (lua_State* state)
{
    return xjsonGet<int> (state, &XLuaDeviceDriverProcessor::XURLJsonGetInteger,
                          [] (lua_State* s, int value) { lua_pushnumber (s, value); });
}

int XLuaDeviceDriverManager::XURLJsonGetDouble (lua_State* state)
{
    return xjsonGet<double> (state, &XLuaDeviceDriverProcessor::XURLJsonGetDouble,
                             [] (lua_State* s, double value) { lua_pushnumber (s, value); });
}

int XLuaDeviceDriverManager::XUIUpdateRequest (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    const String name = arguments.Xtext();
    const String value = arguments.XoptionalText();
    auto* processor = arguments.Xprocessor (processorID);
    return xpushBoolean (state, processor != nullptr && processor->XUIUpdateRequest (name, value));
}

int XLuaDeviceDriverManager::XUIGetStatus (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    const String name = arguments.Xtext();
    auto* processor = arguments.Xprocessor (processorID);
    return xpushText (state, processor != nullptr ? processor->XUIGetStatus (name) : String());
}

int XLuaDeviceDriverManager::XStartTimer (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    const int intervalMs = arguments.Xnumber();
    auto* processor = arguments.Xprocessor (processorID);

    if (processor != nullptr)
        processor->XStartTimer (intervalMs);

    return xpushBoolean (state, processor != nullptr);
}

int XLuaDeviceDriverManager::XStopTimer (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    auto* processor = arguments.Xprocessor (processorID);

    if (processor != nullptr)
        processor->XStopTimer();

    return xpushBoolean (state, processor != nullptr);
}

int XLuaDeviceDriverManager::XSleep (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    const int sleepMs = arguments.Xnumber();
    auto* processor = arguments.Xprocessor (processorID);

    if (processor != nullptr)
        processor->XSleep (sleepMs);

    return xpushBoolean (state, processor != nullptr);
}

int XLuaDeviceDriverManager::XConsoleLog (lua_State* state)
{
    XScriptArguments arguments (state);
    const int processorID = arguments.Xnumber();
    const String text = arguments.Xtext();
    auto* processor = arguments.Xprocessor (processorID);

    if (processor == nullptr)
        return xpushBoolean (state, false);

    if (C_debugMode)
        processor->XConsoleLog (text);

    if (C_korvelDesignerLogMode)
        processor->XKorvelDesignerLog (text);

    return xpushBoolean (state, true);
}

namespace
{
    // Every library function runs as the host's work (see XLuaSandbox::XHostWork): none raises
    // a script error, so no allocation of its may be refused either.
    template <lua_CFunction function>
    int xhostFunction (lua_State* state)
    {
        const XLuaSandbox::XHostWork work (state);
        return function (state);
    }
}

const luaL_Reg* XLuaDeviceDriverManager::XgetScriptFunctions()
{
    static const luaL_Reg functions[] = {
        { "XTCPServerSetup", &xhostFunction<&XLuaDeviceDriverManager::XTCPServerSetup> },
        { "XTCPServerClose", &xhostFunction<&XLuaDeviceDriverManager::XTCPServerClose> },
        { "XTCPServerReplyMessage", &xhostFunction<&XLuaDeviceDriverManager::XTCPServerReplyMessage> },
        { "XTCPClientSetup", &xhostFunction<&XLuaDeviceDriverManager::XTCPClientSetup> },
        { "XTCPClientClose", &xhostFunction<&XLuaDeviceDriverManager::XTCPClientClose> },
        { "XTCPClientIsConnected", &xhostFunction<&XLuaDeviceDriverManager::XTCPClientIsConnected> },
        { "XTCPClientSendMessage", &xhostFunction<&XLuaDeviceDriverManager::XTCPClientSendMessage> },
        { "XUDPServerSetup", &xhostFunction<&XLuaDeviceDriverManager::XUDPServerSetup> },
        { "XUDPServerClose", &xhostFunction<&XLuaDeviceDriverManager::XUDPServerClose> },
        { "XUDPClientSendMessage", &xhostFunction<&XLuaDeviceDriverManager::XUDPClientSendMessage> },
        { "XURLClientSetup", &xhostFunction<&XLuaDeviceDriverManager::XURLClientSetup> },
        { "XURLClientClose", &xhostFunction<&XLuaDeviceDriverManager::XURLClientClose> },
        { "XURLSendGetRequest", &xhostFunction<&XLuaDeviceDriverManager::XURLSendGetRequest> },
        { "XURLSendBackgroundGetRequest", &xhostFunction<&XLuaDeviceDriverManager::XURLSendBackgroundGetRequest> },
        { "XURLSendRequest", &xhostFunction<&XLuaDeviceDriverManager::XURLSendRequest> },
        { "XURLSendBackgroundRequest", &xhostFunction<&XLuaDeviceDriverManager::XURLSendBackgroundRequest> },
        { "XURLJsonGetString", &xhostFunction<&XLuaDeviceDriverManager::XURLJsonGetString> },
        { "XURLJsonGetInteger", &xhostFunction<&XLuaDeviceDriverManager::XURLJsonGetInteger> },
        { "XURLJsonGetDouble", &xhostFunction<&XLuaDeviceDriverManager::XURLJsonGetDouble> },
        { "XUIUpdateRequest", &xhostFunction<&XLuaDeviceDriverManager::XUIUpdateRequest> },
        { "XUIGetStatus", &xhostFunction<&XLuaDeviceDriverManager::XUIGetStatus> },
        { "XStartTimer", &xhostFunction<&XLuaDeviceDriverManager::XStartTimer> },
        { "XStopTimer", &xhostFunction<&XLuaDeviceDriverManager::XStopTimer> },
        { "XSleep", &xhostFunction<&XLuaDeviceDriverManager::XSleep> },
        { "XConsoleLog", &xhostFunction<&XLuaDeviceDriverManager::XConsoleLog> },
        { nullptr, nullptr },
    };
    return functions;
}
