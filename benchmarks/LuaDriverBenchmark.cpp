// What a Lua driver's processor adds to the interpreter, each beside its baseline in the same
// run, measured alternately so that both see the same machine:
// - a panel control's change: LuaUIUpdatedCallback through the processor's XUIChangedHandler
//   beside a bare lua_pcall of the same callback in a plain state (counter "handler_to_pcall",
//   goal at most 2);
// - a datagram answered by the script through XUDPClientSendMessage beside a C++ UDP echo, both
//   as round trips from the same client socket (counter "script_to_cpp_echo", goal at most 3);
// - a start of the new-driver template by the processor beside luaL_newstate, the standard
//   libraries and luaL_dostring of the same text (counter "start_to_dostring", goal at most 3).
//   scripts/netns-run build/benchmarks/korvel_benchmarks --benchmark_filter=LuaDriver

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "LoopbackUdpSupport.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
    using LuaBenchClock = std::chrono::steady_clock;

    double luaBenchSeconds (const std::function<void()>& work, int runs)
    {
        const auto start = LuaBenchClock::now();
        for (int run = 0; run < runs; ++run)
            work();
        return std::chrono::duration<double> (LuaBenchClock::now() - start).count();
    }

    // A driver definition of the ID running the script text.
    ReferenceCountedObjectPtr<XLuaDeviceDriverDefinition> luaBenchDriver (unsigned int id, const String& script)
    {
        XmlElement element ("DEFINITION");
        element.setAttribute ("ID", (int) id);
        element.setAttribute ("NAME", "BenchDriver" + String (id));
        element.setAttribute ("LUA_SCRIPT", script);
        ReferenceCountedObjectPtr<XLuaDeviceDriverDefinition> driver (new XLuaDeviceDriverDefinition());
        driver->XloadXML (&element);
        return driver;
    }

    // Registers the driver for the address while it lives, and waits up to 10 s for its
    // processor's thread to run the script's start (which the registration only hands over); null
    // processor when the registration failed or the start did not come.
    struct LuaBenchRegistration
    {
        LuaBenchRegistration (const String& deviceIP, const XLuaDeviceDriverDefinition* driver) : ip (deviceIP)
        {
            String message;
            if (! XLuaDeviceDriverManager::XgetInstance()->XregisterLuaDeviceDriverProcessing (ip, driver, nullptr, message))
                return;
            processor = XLuaDeviceDriverManager::XgetInstance()->XgetDeviceDriverProcessor (ip);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
            while (processor != nullptr && processor->XisStartPending() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            if (processor != nullptr && processor->XisStartPending())
                processor = nullptr;
        }

        ~LuaBenchRegistration()
        {
            String message;
            processor = nullptr;
            XLuaDeviceDriverManager::XgetInstance()->XunregisterLuaDeviceDriverProcessing (ip, nullptr, message);
        }

        String ip;
        XLuaDeviceDriverProcessor::Ptr processor;
    };

    sockaddr_in luaBenchAddress (int port)     { return benchudp::addressOf ("127.0.0.1", port); }
    int luaBenchSocket (int& port)              { return benchudp::boundUdpSocket ("127.0.0.1", port, port); }

    // Waits up to a second for one datagram; its size, or -1.
    int luaBenchReceive (int fd, char* buffer, int size)
    {
        pollfd waiting { fd, POLLIN, 0 };
        if (::poll (&waiting, 1, 1000) <= 0)
            return -1;
        return (int) ::recv (fd, buffer, (size_t) size, 0);
    }

    // Sends the datagram to the port and waits for the answer.
    bool luaBenchRoundTrip (int fd, int port, const char* bytes, int size)
    {
        const auto to = luaBenchAddress (port);
        char answer[2048];
        return ::sendto (fd, bytes, (size_t) size, 0, (const sockaddr*) &to, sizeof (to)) == size
               && luaBenchReceive (fd, answer, (int) sizeof (answer)) == size;
    }

    // Answers every datagram with its own bytes, on a thread of its own.
    struct CppUdpEcho
    {
        CppUdpEcho()
        {
            fd = luaBenchSocket (port);
            if (fd >= 0)
                worker = std::thread ([this]
                {
                    char buffer[2048];
                    while (running)
                    {
                        pollfd waiting { fd, POLLIN, 0 };
                        if (::poll (&waiting, 1, 50) <= 0)
                            continue;
                        sockaddr_in from {};
                        socklen_t size = sizeof (from);
                        const auto got = ::recvfrom (fd, buffer, sizeof (buffer), 0, (sockaddr*) &from, &size);
                        if (got > 0)
                            ::sendto (fd, buffer, (size_t) got, 0, (const sockaddr*) &from, size);
                    }
                });
        }

        ~CppUdpEcho()
        {
            running = false;
            if (worker.joinable())
                worker.join();
            if (fd >= 0)
                ::close (fd);
        }

        int fd = -1;
        int port = 0;
        std::atomic<bool> running { true };
        std::thread worker;
    };

    const char* const C_uiScript = R"lua(
G_id = 0
G_changes = 0
function LuaDriverInitialization (id, ip, parameters) G_id = id end
function LuaUIUpdatedCallback (name, value)
    G_changes = G_changes + 1
    G_last = value
end
)lua";
}

//==============================================================================
static void BM_LuaDriverUIChangedHandler (benchmark::State& state)
{
    const auto driver = luaBenchDriver (4000900, C_uiScript);
    LuaBenchRegistration registration ("10.0.0.90", driver.get());
    if (registration.processor == nullptr)
    {
        state.SkipWithError ("the driver did not register");
        return;
    }

    XDSPGenericParameterID address;
    bool changed = false;
    address.XsetDeviceIPString ("10.0.0.90");
    address.XsetProtocolID (4000900, changed);
    address.XaddKeyAttr (String ("Vol"));
    address.XregenerateProxyKey();
    const var value ("12");

    lua_State* bare = luaL_newstate();
    luaL_openlibs (bare);
    luaL_dostring (bare, C_uiScript);

    constexpr int C_runs = 1000;
    double handler = 0, pcall = 0;
    for (auto _ : state)
    {
        pcall += luaBenchSeconds ([&]
        {
            lua_getglobal (bare, "LuaUIUpdatedCallback");
            lua_pushlstring (bare, "Vol", 3);
            lua_pushlstring (bare, "12", 2);
            if (lua_pcall (bare, 2, 0, 0) != LUA_OK)
                lua_pop (bare, 1);
        }, C_runs);
        handler += luaBenchSeconds ([&] { registration.processor->XUIChangedHandler (&address, value); }, C_runs);
    }
    lua_close (bare);

    state.counters["handler_us"] = handler * 1e6 / ((double) state.iterations() * C_runs);
    state.counters["pcall_us"] = pcall * 1e6 / ((double) state.iterations() * C_runs);
    state.counters["handler_to_pcall"] = handler / pcall;
}
BENCHMARK (BM_LuaDriverUIChangedHandler)->Unit (benchmark::kMillisecond);

static void BM_LuaDriverUDPEcho (benchmark::State& state)
{
    int clientPort = 0, serverPort = 0;
    const int client = luaBenchSocket (clientPort);
    const int probe = luaBenchSocket (serverPort);   // a free port for the script's server
    if (probe >= 0)
        ::close (probe);

    const auto driver = luaBenchDriver (4000901, "G_id = 0\n"
                                                 "function LuaDriverInitialization (id, ip, parameters)\n"
                                                 "    G_id = id\n"
                                                 "    XUDPServerSetup (id, " + String (serverPort) + ")\n"
                                                 "end\n"
                                                 "function LuaUDPServerMessageReceivedCallback (serverID, data)\n"
                                                 "    XUDPClientSendMessage (G_id, '127.0.0.1', " + String (clientPort) + ", 0, data)\n"
                                                 "end\n");
    LuaBenchRegistration registration ("127.0.0.1", driver.get());
    CppUdpEcho echo;
    const char datagram[64] = "level 12";
    const int size = (int) sizeof (datagram);

    if (client < 0 || registration.processor == nullptr || echo.fd < 0
        || ! luaBenchRoundTrip (client, serverPort, datagram, size) || ! luaBenchRoundTrip (client, echo.port, datagram, size))
    {
        state.SkipWithError ("no echo: the sockets or the driver did not start");
        if (client >= 0)
            ::close (client);
        return;
    }

    constexpr int C_runs = 100;
    double script = 0, cpp = 0;
    bool answered = true;
    for (auto _ : state)
    {
        cpp += luaBenchSeconds ([&] { answered = luaBenchRoundTrip (client, echo.port, datagram, size) && answered; }, C_runs);
        script += luaBenchSeconds ([&] { answered = luaBenchRoundTrip (client, serverPort, datagram, size) && answered; }, C_runs);
    }
    ::close (client);

    if (! answered)
        state.SkipWithError ("a datagram was not answered");
    state.counters["script_us"] = script * 1e6 / ((double) state.iterations() * C_runs);
    state.counters["cpp_echo_us"] = cpp * 1e6 / ((double) state.iterations() * C_runs);
    state.counters["script_to_cpp_echo"] = script / cpp;
}
BENCHMARK (BM_LuaDriverUDPEcho)->Unit (benchmark::kMillisecond);

static void BM_LuaDriverTemplateStart (benchmark::State& state)
{
    // A new driver's definition holds the template.
    const ReferenceCountedObjectPtr<XLuaDeviceDriverDefinition> driver (new XLuaDeviceDriverDefinition());
    const auto templateText = driver->XgetLuaScript().toStdString();
    LuaBenchRegistration registration ("10.0.0.91", driver.get());
    if (templateText.empty() || registration.processor == nullptr)
    {
        state.SkipWithError ("no template, or the driver did not register");
        return;
    }

    const int processorID = registration.processor->XgetProcessorID();
    constexpr int C_runs = 20;
    double start = 0, dostring = 0;
    bool started = true, loaded = true;
    for (auto _ : state)
    {
        dostring += luaBenchSeconds ([&]
        {
            lua_State* bare = luaL_newstate();
            luaL_openlibs (bare);
            loaded = luaL_dostring (bare, templateText.c_str()) == LUA_OK && loaded;
            lua_close (bare);
        }, C_runs);
        start += luaBenchSeconds ([&] { started = registration.processor->XstartProcessor (processorID) && started; }, C_runs);
    }

    if (! loaded)
        state.SkipWithError ("the template is no Lua chunk");
    else if (! started)
        state.SkipWithError (("the template did not start: " + registration.processor->XgetConsoleMessage()).toRawUTF8());
    state.counters["start_us"] = start * 1e6 / ((double) state.iterations() * C_runs);
    state.counters["dostring_us"] = dostring * 1e6 / ((double) state.iterations() * C_runs);
    state.counters["start_to_dostring"] = start / dostring;
}
BENCHMARK (BM_LuaDriverTemplateStart)->Unit (benchmark::kMillisecond);
