#include "DSPProxyManagerTestSupport.h"
#include "KorvelProxy/XDSPGenericProxy.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelUtility/XUtility.h"
#include "support/LuaDriverFixtures.h"
#include "support/TestWaits.h"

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
