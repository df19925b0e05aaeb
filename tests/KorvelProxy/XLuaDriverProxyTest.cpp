#include "DSPProxyManagerTestSupport.h"
#include "KorvelProxy/XDSPGenericProxy.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "support/FakePeers.h"
#include "support/LuaDriverFixtures.h"
#include "support/SilentResolver.h"
#include "support/TestProgramKind.h"
#include "support/TestWaits.h"

#include <map>
#include <mutex>

// A Lua driver's script and the real DSP proxy manager: a value the script sets makes the
// validated proxy of its device and object name, the script reads that proxy's value back, and a
// panel control's write on the proxy reaches the script.
using namespace korveltest;
using namespace korveltest::proxymanager;

namespace
{
    constexpr unsigned int C_luaDriverID = 4000400;
    const char* const C_luaDeviceIP = "10.0.0.41";

    const char* const C_volumeScript = R"lua(
G_id = 0
function LuaDriverInitialization (id, ip, parameters)
    G_id = id
    XUIUpdateRequest (id, "Vol", "12")
    XConsoleLog (id, "status " .. XUIGetStatus (id, "Vol") .. "\n")
end
function LuaUIUpdatedCallback (name, value)
    XConsoleLog (G_id, "changed " .. name .. " " .. value .. "\n")
    XConsoleLog (G_id, "during write " .. XUIGetStatus (G_id, "Vol") .. "\n")
    XStartTimer (G_id, 50)
end
G_ticks = 0
function LuaTimerCallback ()
    -- A proxy takes a driver's value once the user's write has settled: tried again until then.
    G_ticks = G_ticks + 1
    XUIUpdateRequest (G_id, "Vol", "13")
    local status = XUIGetStatus (G_id, "Vol")
    if status == "13" or G_ticks >= 60 then
        XStopTimer (G_id)
        XConsoleLog (G_id, "status " .. status .. "\n")
    end
end
)lua";
}

TEST_F (ProxyManagerTest, ALuaDriverScriptAndTheProxyOfItsObject)
{
    ScopedLuaDrivers drivers;
    ScopedProxyTiming timing (20);
    manager->XstartService();
    XLuaDeviceDriverManager::XsetDebugMode (true);

    const auto driver = makeLuaDriver (C_luaDriverID, C_volumeScript);
    String message;
    ASSERT_TRUE (drivers.manager().XregisterLuaDeviceDriverProcessing (C_luaDeviceIP, driver.get(), nullptr, message));
    const auto processor = drivers.manager().XgetDeviceDriverProcessor (C_luaDeviceIP);
    ASSERT_NE (processor, nullptr);
    ASSERT_TRUE (waitForLuaStart (processor.get()));

    // The proxy of the device (0x0F over the IPv4 number) and the object's name, validated.
    XDSPGenericParameterID address;
    fillLuaAddress (address, C_luaDeviceIP, C_luaDriverID, "Vol");
    const auto device = (long long) (XDSPGenericParameterID::C_genericDeviceIDTag | XUtility::XconvertStringToIPAddress (C_luaDeviceIP));
    auto* proxy = dynamic_cast<XDSPGenericProxy*> (manager->XgetExistingDSPProxyObject (device, &address));
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (manager->XgetNumberOfProxies (device), 1);
    EXPECT_TRUE (proxy->XgetProxyValueValidatedState());
    const auto* kept = proxy->XgetGenericParameter();
    ASSERT_NE (kept, nullptr);
    EXPECT_EQ (kept->XgetDevicePhysicalID(), (unsigned long long) device);
    EXPECT_EQ (kept->XgetProtocolID(), C_luaDriverID);
    EXPECT_EQ (kept->XgetNumberOfKeyAttributes(), 1u);
    EXPECT_EQ (luaObjectName (*kept), "Vol");

    // The query answers with the proxy's validated value.
    EXPECT_TRUE (processor->XgetConsoleMessage().contains ("status " + proxy->XgetProxyDSPValue().toString() + "\n"))
        << processor->XgetConsoleMessage();

    // A control's write goes to the script by the object's name (the proxy shows the user's value
    // while it is written); the script's next value, from its timer, lands in the same proxy and
    // the query reads it.
    use (device, address);
    var written (7);
    ASSERT_TRUE (proxy->XupdateNetwork (written, true));
    ASSERT_TRUE (pumpUntil ([&] { return processor->XgetConsoleMessage().contains ("status 13\n"); }, C_faultWaitMs))
        << processor->XgetConsoleMessage();
    EXPECT_TRUE (processor->XgetConsoleMessage().contains ("changed Vol 7\nduring write 7\n"));
    EXPECT_EQ (proxy->XgetProxyDSPValue(), var ("13"));
    EXPECT_EQ (manager->XgetNumberOfProxies (device), 1);

    EXPECT_TRUE (drivers.manager().XunregisterLuaDeviceDriverProcessing (C_luaDeviceIP, driver.get(), message));
    manager->XstopService();
}

namespace
{
    // A driver that sends its initialization ("tag:init") and every control's change
    // ("tag:name=value") to the port of the loopback, one datagram each.
    String luaScriptSendingChanges (const String& tag, int port)
    {
        return "G_id = 0\n"
               "function LuaDriverInitialization (id)\n"
               "  G_id = id\n"
               "  XUDPClientSendMessage (id, '127.0.0.1', " + String (port) + ", 0, '" + tag + ":init')\n"
               "end\n"
               "function LuaUIUpdatedCallback (name, value)\n"
               "  XUDPClientSendMessage (G_id, '127.0.0.1', " + String (port) + ", 0, '" + tag + ":' .. name .. '=' .. value)\n"
               "end\n";
    }

    // What the drivers sent, in the order it arrived, with the time of its arrival.
    struct ChangeSink
    {
        ChangeSink() : receiver (pickFreeUdpPort(), "127.0.0.1", [this] (const Datagram& datagram)
        {
            const std::lock_guard<std::mutex> guard (lock);
            arrivals.push_back ({ datagram.bytes, Time::getMillisecondCounterHiRes() });
        })
        {
        }

        std::vector<std::pair<std::string, double>> of (const std::string& tag) const
        {
            const std::lock_guard<std::mutex> guard (lock);
            std::vector<std::pair<std::string, double>> found;
            for (const auto& arrival : arrivals)
                if (arrival.first.rfind (tag + ":", 0) == 0)
                    found.push_back ({ arrival.first.substr (tag.size() + 1), arrival.second });
            return found;
        }

        mutable std::mutex lock;
        std::vector<std::pair<std::string, double>> arrivals;
        FakeUdpReceiver receiver;
    };
}

// A scene recall on a device whose edited driver waits for the one it replaced, whose closing
// does not end (held): 200 of its controls given a value at once, beside 60 commands of another
// Lua-driven device, all through the shared proxy pool. No worker is held by the waiting start:
// the other device's commands reach it at once, and the pool is idle again while the start still
// waits. Once the start may run, the script gets every one of the 200 values after its
// initialization, none lost, and none is kept after that.
TEST_F (ProxyManagerTest, ValuesForAPendingLuaStartHoldNoWorkerOfThePool)
{
    ScopedLuaDrivers drivers;
    ScopedProxyTiming timing (20);
    manager->XstartService();
    XLuaDeviceDriverManager::XsetDebugMode (true);

    ChangeSink sink;
    ASSERT_GT (sink.receiver.port(), 0);
    const String waitingIP ("10.0.0.43"), otherIP ("10.0.0.44");
    const auto waitingDriver = makeLuaDriver (C_luaDriverID, luaScriptSendingChanges ("A", sink.receiver.port()));
    const auto otherDriver = makeLuaDriver (C_luaDriverID + 1, luaScriptSendingChanges ("B", sink.receiver.port()));

    String message;
    ASSERT_TRUE (drivers.manager().XregisterLuaDeviceDriverProcessing (waitingIP, waitingDriver.get(), nullptr, message)) << message;
    ASSERT_TRUE (drivers.manager().XregisterLuaDeviceDriverProcessing (otherIP, otherDriver.get(), nullptr, message)) << message;
    const auto replaced = drivers.manager().XgetDeviceDriverProcessor (waitingIP);
    ASSERT_NE (replaced, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return sink.of ("A").size() == 1 && sink.of ("B").size() == 1; }, C_faultWaitMs));

    // The edited script's start waits behind the replaced processor's closing.
    const LuaHeldClosing held (replaced.get());
    XLuaDeviceDriverProcessor::Ptr successor;
    {
        const OnTheMessageThread apply;
        successor = drivers.manager().XrestartLuaDeviceDriverProcessing (waitingIP, replaced.get(),
                                                                         luaScriptSendingChanges ("A", sink.receiver.port()), message);
    }
    ASSERT_NE (successor, nullptr) << message;
    ASSERT_TRUE (pumpUntil ([&] { return LuaHeldClosing::isHolding(); }, C_faultWaitMs));

    const auto proxiesOf = [this] (const String& ip, unsigned int driverID, int count)
    {
        std::vector<XDSPProxy*> proxies;
        const auto device = (long long) (XDSPGenericParameterID::C_genericDeviceIDTag | XUtility::XconvertStringToIPAddress (ip));

        for (int index = 0; index < count; ++index)
        {
            XDSPGenericParameterID address;
            fillLuaAddress (address, ip, driverID, "C" + String (index));
            proxies.push_back (use (device, address));
        }

        return proxies;
    };

    constexpr int waitingCount = 200, otherCount = 60;
    const auto waiting = proxiesOf (waitingIP, C_luaDriverID, waitingCount);
    const auto other = proxiesOf (otherIP, C_luaDriverID + 1, otherCount);

    for (int index = 0; index < waitingCount; ++index)
    {
        var value (1000 + index);
        ASSERT_TRUE (waiting[(size_t) index]->XupdateNetwork (value, true));
    }

    const double sent = Time::getMillisecondCounterHiRes();

    for (int index = 0; index < otherCount; ++index)
    {
        var value (index);
        ASSERT_TRUE (other[(size_t) index]->XupdateNetwork (value, true));
    }

    // Each of the other device's commands arrives within a moment, though the start still waits.
    EXPECT_TRUE (pumpUntil ([&] { return sink.of ("B").size() == 1 + otherCount; }, 6000)) << sink.of ("B").size();
    double slowestMs = 0.0;
    for (const auto& arrival : sink.of ("B"))
        if (arrival.first != "init")
            slowestMs = jmax (slowestMs, arrival.second - sent);
    EXPECT_LT (slowestMs, 2000.0);
    std::cout << "the other device's slowest command: " << slowestMs << " ms" << std::endl;

    // No worker is left with a value of the waiting device.
    auto* pool = XProxyProcessorPool::XgetInstance();
    ASSERT_NE (pool, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return pool->XgetRunningWorkerCount() == 0 && pool->XgetQueuedCommandCount() == 0; }, C_faultWaitMs))
        << pool->XgetRunningWorkerCount() << " running, " << pool->XgetQueuedCommandCount() << " queued";
    EXPECT_TRUE (successor->XisStartPending());
    EXPECT_TRUE (LuaHeldClosing::isHolding());
    EXPECT_EQ (successor->XgetNumberOfKeptValues(), waitingCount);
    EXPECT_EQ (sink.of ("A").size(), 1u);

    LuaHeldClosing::release();
    ASSERT_TRUE (pumpUntil ([&] { return sink.of ("A").size() == 2 + waitingCount; }, C_faultWaitMs)) << sink.of ("A").size();
    const auto reached = sink.of ("A");
    EXPECT_EQ (reached[1].first, "init");
    std::map<std::string, int> values;
    for (size_t index = 2; index < reached.size(); ++index)
        ++values[reached[index].first];
    for (int index = 0; index < waitingCount; ++index)
        EXPECT_EQ (values["C" + std::to_string (index) + "=" + std::to_string (1000 + index)], 1) << index;
    EXPECT_EQ (successor->XgetNumberOfKeptValues(), 0);
    EXPECT_FALSE (successor->XgetConsoleMessage().contains ("Error")) << successor->XgetConsoleMessage();

    drivers.manager().XclearAllLuaDeviceDriverProcessing();
    manager->XstopService();
}

namespace
{
    // A driver whose change of "Target" sends a datagram to a name, tells whether that send went
    // ("sent:true|false") and starts a 100 ms timer whose ticks send "tick:N" to the loopback and
    // "named:tick" to the name; any other control's change goes to the loopback ("Vol=2").
    String luaScriptSendingToAName (const String& name, int port)
    {
        const String loopback = "XUDPClientSendMessage (G_id, '127.0.0.1', " + String (port) + ", 0, ";
        const String named = "XUDPClientSendMessage (G_id, '" + name + "', " + String (port) + ", 0, ";
        return "G_id = 0\n"
               "G_ticks = 0\n"
               "function LuaDriverInitialization (id) G_id = id end\n"
               "function LuaUIUpdatedCallback (name, value)\n"
               "  if name == 'Target' then\n"
               "    local sent = " + named + "'N:named:' .. value)\n"
               "    " + loopback + "'N:sent:' .. tostring (sent))\n"
               "    XStartTimer (G_id, 100)\n"
               "  else\n"
               "    " + loopback + "'N:' .. name .. '=' .. value)\n"
               "  end\n"
               "end\n"
               "function LuaTimerCallback ()\n"
               "  G_ticks = G_ticks + 1\n"
               "  " + loopback + "'N:tick:' .. G_ticks)\n"
               "  " + named + "'N:named:tick')\n"
               "end\n";
    }

    size_t countOf (const std::vector<std::pair<std::string, double>>& arrivals, const std::string& prefix)
    {
        size_t count = 0;
        for (const auto& arrival : arrivals)
            count += arrival.first.rfind (prefix, 0) == 0 ? 1 : 0;
        return count;
    }
}

// A driver's control callback sends a datagram to a name while the namespace's resolver holds
// every query unanswered; the control's write reaches the script on the proxy pool's worker, as
// in the product. The send fails at once while the name's first lookup runs (held 10 s before,
// through the framework's lookup on the calling thread): the driver's next control change
// reaches its device and its timer ticks again and again before the lookup ends (the resolver's
// client has not even asked a second time). Once the resolver answers, the timer's sends go to
// the address found, kept for the name: the resolver is asked nothing more.
TEST_F (ProxyManagerTest, ALuaDriverSendingToANameHoldsNeitherItsOtherControlsNorItsTimer)
{
    SilentResolver resolver;
    ASSERT_TRUE (resolver.isListening());
    resolver.XholdQueries();

    ScopedLuaDrivers drivers;
    ScopedProxyTiming timing (20);
    manager->XstartService();
    XLuaDeviceDriverManager::XsetDebugMode (true);

    ChangeSink sink;
    ASSERT_GT (sink.receiver.port(), 0);
    const String deviceIP ("10.0.0.45");
    const auto driver = makeLuaDriver (C_luaDriverID + 2, luaScriptSendingToAName ("lua-unit.palvet.invalid", sink.receiver.port()));
    String message;
    ASSERT_TRUE (drivers.manager().XregisterLuaDeviceDriverProcessing (deviceIP, driver.get(), nullptr, message)) << message;
    const auto processor = drivers.manager().XgetDeviceDriverProcessor (deviceIP);
    ASSERT_NE (processor, nullptr);
    ASSERT_TRUE (waitForLuaStart (processor.get()));

    const auto device = (long long) (XDSPGenericParameterID::C_genericDeviceIDTag | XUtility::XconvertStringToIPAddress (deviceIP));
    XDSPGenericParameterID targetAddress, volumeAddress;
    fillLuaAddress (targetAddress, deviceIP, C_luaDriverID + 2, "Target");
    fillLuaAddress (volumeAddress, deviceIP, C_luaDriverID + 2, "Vol");
    auto* target = use (device, targetAddress);
    auto* volume = use (device, volumeAddress);
    ASSERT_TRUE (target != nullptr && volume != nullptr);

    var first (1), second (2);
    ASSERT_TRUE (target->XupdateNetwork (first, true));
    ASSERT_TRUE (pumpUntil ([&] { return resolver.queries() > 0; }, C_faultWaitMs)) << "the name was never looked up";
    ASSERT_TRUE (volume->XupdateNetwork (second, true));

    constexpr size_t C_ticks = 5;
    const auto reachedBeforeTheLookupEnds = [&]
    {
        const auto arrivals = sink.of ("N");
        return countOf (arrivals, "Vol=2") == 1 && countOf (arrivals, "tick:") >= C_ticks;
    };
    pumpUntil ([&] { return reachedBeforeTheLookupEnds() || resolver.repeatedQueries() > 0; }, C_faultWaitMs);
    const bool reached = reachedBeforeTheLookupEnds();
    const int retries = resolver.repeatedQueries();
    const auto arrivals = sink.of ("N");

    EXPECT_TRUE (reached) << countOf (arrivals, "Vol=2") << " next change(s) and " << countOf (arrivals, "tick:") << " tick(s)";
    EXPECT_EQ (retries, 0) << "the resolver's client asked again: the lookup ran that long before the driver went on";
    EXPECT_EQ (countOf (arrivals, "sent:false"), 1u) << "the send to the name fails at once while its lookup runs";
    EXPECT_EQ (countOf (arrivals, "named:"), 0u);

    // The lookup ends: the timer's sends reach the address found, and the name is not asked again.
    resolver.XanswerHeld();
    EXPECT_TRUE (pumpUntil ([&] { return countOf (sink.of ("N"), "named:tick") >= 1; }, C_faultWaitMs));
    const int queriesAnswered = resolver.queries();
    const size_t namedBefore = countOf (sink.of ("N"), "named:tick");
    EXPECT_TRUE (pumpUntil ([&] { return countOf (sink.of ("N"), "named:tick") >= namedBefore + 3; }, C_faultWaitMs));
    EXPECT_EQ (resolver.queries(), queriesAnswered) << "each send asked the resolver again";

    drivers.manager().XclearAllLuaDeviceDriverProcessing();
    manager->XstopService();
}
