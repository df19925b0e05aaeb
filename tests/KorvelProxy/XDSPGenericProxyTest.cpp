#include "GenericProxyTestSupport.h"
#include "ValueProxyTestSupport.h"
#include "KorvelProxy/XDSPGenericProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include "support/FakeGenericPeers.h"
#include "support/MessageDispatch.h"
#include "support/PeerNetwork.h"
#include "support/LuaDriverFixtures.h"
#include "support/RunningGenericService.h"
#include "support/TestWaits.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace korveltest;
using namespace korveltest::genericproxy;

// The generic-protocol value proxy through the real generic-protocol service to a fake device
// in the peer namespace, and through a Lua driver's script: the three paths by definition
// range, the writes that cannot be made, the dynamic values of the write message, and
// definitions replaced by a reload under a running write.
namespace
{
    constexpr unsigned int C_driverID = 4000100;

    std::string bytesOf (std::initializer_list<int> values)
    {
        std::string bytes;
        for (const int value : values)
            bytes.push_back ((char) value);
        return bytes;
    }

    // The device answers a write with its key and value, a read with its key and 42.
    Segments answerLevels (const std::string& chunk)
    {
        if (chunk.size() >= 6 && chunk[0] != 'G')
            return { { std::string ("R") + chunk.substr (1, 5) } };
        if (chunk.size() == 2 && chunk[0] == 'G')
            return { { std::string ("R") + chunk[1] + bytesOf ({ 0, 0, 0, 42 }) } };
        return {};
    }

    const XGenericProtocolDescription* descriptionOf (const XObjectDefinition::Ptr& definition)
    {
        return dynamic_cast<const XGenericProtocolDefinition*> (definition.get())->XgetProtocolDescription();
    }

    // Registers the device's protocol with the service, as the shell does after a panel load.
    bool registerDevice (XGenericDSPService& service, const XObjectDefinition::Ptr& definition)
    {
        String message;
        const bool registered = service.XregisterGenericProtocolProcessing (C_deviceIP, descriptionOf (definition), nullptr, message);
        EXPECT_TRUE (message.isEmpty()) << message;
        return registered;
    }

    // The level protocol filed for a TCP device that answers, registered with the running
    // service, and a proxy of a level parameter, for one test.
    struct LevelSetup
    {
        explicit LevelSetup (unsigned int readMessage = 2, FakeGenericTcpDevice::Script script = answerLevels)
            : device (std::move (script))
        {
            definition = fileProtocol ("LevelProtocol", "0", levelMessages(), device.port());
            EXPECT_TRUE (registerDevice (running.service, definition));
            fillAddress (address, C_protocolID, 1, readMessage);
            proxy = makeGenericProxy (address);
        }

        FiledProtocolCleanup cleanup;
        FakeGenericTcpDevice device;
        RunningGenericService running;
        XObjectDefinition::Ptr definition;
        ScopedProxyTiming timing { 20 };
        XDSPGenericParameterID address;
        std::unique_ptr<XDSPGenericProxy> proxy;
    };

    // Writes one value; true once the proxy is idle again.
    bool writeAndSettle (XDSPGenericProxy& proxy, int value)
    {
        var next (value);
        return proxy.XupdateNetwork (next, true) && waitUntilSettled (proxy, C_faultWaitMs);
    }
}

//==============================================================================
TEST (XDSPGenericProxy, GenericProtocolWritesAndReadsGoThroughTheServiceByTransport)
{
    ASSERT_TRUE (PeerNetwork::available());
    FiledProtocolCleanup cleanup;
    ScopedProxyTiming timing (20);
    const std::string written = bytesOf ({ 'W', 1, 0, 0, 0, 42, 0, 0, 0, 0 });
    const std::string read = bytesOf ({ 'G', 1 });

    // TCP: the write waits for its reply, the read's reply reaches the service's listeners.
    {
        FakeGenericTcpDevice device (answerLevels);
        RunningGenericService running;
        const auto definition = fileProtocol ("LevelProtocol", "0", levelMessages(), device.port());
        ASSERT_TRUE (registerDevice (running.service, definition));
        XDSPGenericParameterID address;
        fillAddress (address, C_protocolID);
        auto proxy = makeGenericProxy (address);
        ASSERT_NE (proxy, nullptr);
        EXPECT_TRUE (proxy->XgetProxyValueValidatedState()) << "confirmed from the start";
        EXPECT_EQ (proxy->XgetDeviceIDCache(), nullptr);

        LogCapture log;
        ASSERT_TRUE (writeAndSettle (*proxy, 42));
        ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
        ASSERT_TRUE (device.waitForBytes (written.size() + read.size(), C_faultWaitMs));
        ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
        EXPECT_EQ (device.received(), written + read);
        EXPECT_FALSE (log.contains ("Error sending Generic DSP TCP")) << "both replies were taken";

        proxy.reset();
        XDSPProxyManager::XclearInstance();
    }

    // UDP: the messages go out as datagrams; no reply is waited for.
    {
        FakeGenericUdpDevice device;
        RunningGenericService running;
        const auto definition = fileProtocol ("LevelProtocol", "1", levelMessages(), device.port());
        ASSERT_TRUE (registerDevice (running.service, definition));
        XDSPGenericParameterID address;
        fillAddress (address, C_protocolID);
        auto proxy = makeGenericProxy (address);
        ASSERT_NE (proxy, nullptr);

        ASSERT_TRUE (writeAndSettle (*proxy, 42));
        ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
        ASSERT_TRUE (device.waitForDatagrams (2, C_faultWaitMs));
        ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
        const auto datagrams = device.datagrams();
        EXPECT_EQ (datagrams[0].bytes, written);
        EXPECT_EQ (datagrams[1].bytes, read);

        proxy.reset();
        XDSPProxyManager::XclearInstance();
    }
}

TEST (XDSPGenericProxy, WriteCarriesTheCurrentValuesOfItsSiblingParameters)
{
    ASSERT_TRUE (PeerNetwork::available());
    LevelSetup level;
    auto& proxy = level.proxy;
    auto& address = level.address;
    ASSERT_NE (proxy, nullptr);

    const auto binding = proxy->XgetBinding();
    ASSERT_NE (binding, nullptr);
    ASSERT_EQ (binding->dynamicAddresses.size(), 2u);
    const auto deviceID = (long long) address.XgetDevicePhysicalID();
    auto& manager = *XDSPProxyManager::XgetInstance();

    // Each sibling: the own address with key 0 fixed, a key of its own, a value of its own.
    std::vector<XDSPProxy*> siblings;
    int offset = 0;
    for (const unsigned char fixed : { (unsigned char) 5, (unsigned char) 6 })
    {
        const auto& sibling = *binding->dynamicAddresses[(size_t) offset];
        unsigned char key = 0;
        int second = 0;
        EXPECT_TRUE (sibling.XreadKeyAttr (0, key));
        EXPECT_TRUE (sibling.XreadKeyAttr (1, second));
        EXPECT_EQ (key, fixed);
        EXPECT_EQ (second, 700);

        XDSPGenericParameterID siblingAddress;
        fillAddress (siblingAddress, C_protocolID);
        siblingAddress.XreplaceKeyAttr (0, fixed);
        siblingAddress.XregenerateProxyKey();
        EXPECT_NE (siblingAddress.XgenerateProxyKey(), address.XgenerateProxyKey());
        auto* siblingProxy = manager.XgetDSPProxyObject (deviceID, &siblingAddress);
        ASSERT_NE (siblingProxy, nullptr);
        siblingProxy->XaddReference();
        siblings.push_back (siblingProxy);
        var reported (50 + fixed);
        siblingProxy->XupdateUIObject (reported);
        ++offset;
    }

    ASSERT_TRUE (writeAndSettle (*proxy, 1));
    ASSERT_TRUE (level.device.waitForBytes (10, C_faultWaitMs));
    EXPECT_EQ (level.device.received(), bytesOf ({ 'W', 1, 0, 0, 0, 1, 0, 55, 0, 56 }));

    // Their users let them go, so the manager can delete them with itself.
    for (auto* sibling : siblings)
        sibling->XremoveReference();

    proxy.reset();
    XDSPProxyManager::XclearInstance();
}

TEST (XDSPGenericProxy, LuaDriverGetsTheWriteAndReadsAreRefused)
{
    LogCapture log;
    ScopedProxyTiming timing (20);
    ScopedLuaDrivers drivers;
    RecordingLuaListener seen;
    drivers.manager().XaddDataUpdatedListener (&seen);

    // The script tells what its callback got; the address has no text key, so no object name.
    const auto driver = makeLuaDriver (C_driverID, "function LuaDriverInitialization (id, ip, parameters) G_id = id end\n"
                                                   "function LuaUIUpdatedCallback (name, value)\n"
                                                   "  XUIUpdateRequest (G_id, 'seen', name .. '=' .. value)\n"
                                                   "end\n");
    String message;
    ASSERT_TRUE (drivers.manager().XregisterLuaDeviceDriverProcessing (C_deviceIP, driver.get(), nullptr, message));
    ASSERT_TRUE (waitForLuaStart (C_deviceIP));

    XDSPGenericParameterID address;
    fillAddress (address, C_driverID);
    auto proxy = makeGenericProxy (address);
    ASSERT_NE (proxy, nullptr);

    ASSERT_TRUE (writeAndSettle (*proxy, 17));
    EXPECT_EQ (seen.valuesOf ("seen"), StringArray ("=17"));

    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    EXPECT_TRUE (log.waitFor ("XDSPGenericProxy->xDSPRead: Does not support DSP read for Lua Driver parameters", 1, C_faultWaitMs));
    EXPECT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
    EXPECT_TRUE (drivers.manager().XremoveDataUpdatedListener (&seen));
}

TEST (XDSPGenericProxy, WritesThatCannotBeMadeGoBackToIdleWithTheChangeMessage)
{
    // Each case: the proxy leaves the write, logs why, shows device values again, and writes
    // the next user value anew. The service runs without a registration of the device.
    FiledProtocolCleanup cleanup;
    ScopedProxyTiming timing (20);

    struct Case
    {
        const char* name;
        unsigned int protocolID;
        const char* transport;      // of the filed protocol
        unsigned int writeMessage;
        bool clients;               // the service's clients are running
        const char* logged;
    };

    const Case cases[] = {
        { "no running driver",        C_driverID,   "0", 1, true,  "No Lua driver is running for the device." },
        { "no definition range",      123,          "0", 1, true,  "neither a generic protocol nor a Lua driver." },
        { "unsupported transport",    C_protocolID, "2", 1, true,  "XDSPGenericProxy->xDSPWrite: Unsupported transport." },
        { "no write message",         C_protocolID, "0", 9, true,  "XDSPGenericProxy->xDSPWrite: Protocol has no write message." },
        { "device not registered",    C_protocolID, "0", 1, true,  "XGenericDSPService->XsendDSPTCPCommand: Protocol not registered yet" },
        { "service not running",      C_protocolID, "0", 1, false, "XGenericDSPService->XsendDSPTCPCommand: TCP Client not started yet!" },
    };

    for (const auto& testCase : cases)
    {
        LogCapture log;
        RunningGenericService running (testCase.clients);

        fileProtocol ("LevelProtocol", testCase.transport, levelMessages(), 4999);
        XDSPGenericParameterID address;
        fillAddress (address, testCase.protocolID, testCase.writeMessage);
        auto proxy = makeGenericProxy (address);
        ASSERT_NE (proxy, nullptr) << testCase.name;
        ChangeCounter changes (*proxy);

        var value (8);
        ASSERT_TRUE (proxy->XupdateNetwork (value, false)) << testCase.name;
        ASSERT_TRUE (log.waitFor (testCase.logged, 1, C_faultWaitMs)) << testCase.name;
        ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs)) << testCase.name;
        EXPECT_TRUE (pumpUntil ([&] { return changes.count > 0; }, C_faultWaitMs)) << testCase.name;

        var reported (2);
        proxy->XupdateUIObject (reported);
        EXPECT_EQ (proxy->XgetProxyDSPValue(), var (2)) << testCase.name << ": device values show again";

        var again (8);
        ASSERT_TRUE (proxy->XupdateNetwork (again, false)) << testCase.name;
        EXPECT_TRUE (log.waitFor (testCase.logged, 2, C_faultWaitMs)) << testCase.name << ": the same value is tried anew";
        EXPECT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs)) << testCase.name;
    }
}

TEST (XDSPGenericProxy, ReadsWithoutAReadMessageSendNothing)
{
    ASSERT_TRUE (PeerNetwork::available());
    LevelSetup level (0);
    ASSERT_NE (level.proxy, nullptr);
    auto& proxy = level.proxy;

    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
    EXPECT_TRUE (level.device.received().empty());
}

TEST (XDSPGenericProxy, ReloadedDefinitionsAreNeverFreedUnderARunningWrite)
{
    // The device holds its reply to the first write until the definitions were replaced and the
    // proxy took the new ones; only then does the service read the reply with the reply message
    // it was given (freed memory here is what AddressSanitizer reports).
    ASSERT_TRUE (PeerNetwork::available());
    std::mutex gateLock;
    std::condition_variable gate;
    bool inside = false, release = false;

    LevelSetup level (2, [&] (const std::string& chunk)
    {
        if (! chunk.empty() && chunk[0] == 'W')
        {
            std::unique_lock<std::mutex> hold (gateLock);
            inside = true;
            gate.notify_all();
            gate.wait_for (hold, std::chrono::seconds (10), [&] { return release; });
        }
        return answerLevels (chunk);
    });
    auto& proxy = level.proxy;
    ASSERT_NE (proxy, nullptr);

    var value (3);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    {
        std::unique_lock<std::mutex> hold (gateLock);
        ASSERT_TRUE (gate.wait_for (hold, std::chrono::seconds (10), [&] { return inside; }));
    }

    const auto replacement = fileProtocol ("LevelProtocol", "0", levelMessages ("SetLevelAgain", 'A'), level.device.port());
    proxy->XreInitializeGenericProtocolDescription();
    {
        std::lock_guard<std::mutex> hold (gateLock);
        release = true;
    }
    gate.notify_all();
    ASSERT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
    EXPECT_EQ (level.device.received(), bytesOf ({ 'W', 1, 0, 0, 0, 3, 0, 0, 0, 0 }));

    // As at a panel load: the service is cleared and the device registered with the new
    // description; the next write takes it.
    auto& service = level.running.service;
    service.XstopService();
    service.XstopClient();
    service.XstartClient();
    service.XstartService();
    ASSERT_TRUE (registerDevice (service, replacement));
    ASSERT_TRUE (writeAndSettle (*proxy, 4));
    ASSERT_TRUE (level.device.waitForBytes (20, C_faultWaitMs));
    EXPECT_EQ (level.device.received().substr (10), bytesOf ({ 'A', 1, 0, 0, 0, 4, 0, 0, 0, 0 }));

    // A definition that is gone leaves the proxy without a protocol.
    LogCapture log;
    XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryGenericProtocol, C_protocolID);
    proxy->XreInitializeGenericProtocolDescription();
    var next (5);
    ASSERT_TRUE (proxy->XupdateNetwork (next, false));
    EXPECT_TRUE (log.waitFor ("XDSPGenericProxy->xDSPWrite: Invalid protocol.", 1, C_faultWaitMs));
    EXPECT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
    service.XstopService();   // before the replacement's description goes
}

// The service tells protocols apart by their description: every proxy of one protocol hands it
// the definition's one description, and keeps the definition it bound to until it binds again.
TEST (XDSPGenericProxy, ProxiesOfOneProtocolShareTheDefinitionsDescription)
{
    ASSERT_TRUE (PeerNetwork::available());
    LevelSetup level;
    ASSERT_NE (level.proxy, nullptr);
    XDSPGenericParameterID other;
    fillAddress (other, C_protocolID);
    other.XreplaceKeyAttr (1, (int) 701);
    other.XregenerateProxyKey();
    auto second = makeGenericProxy (other);
    ASSERT_NE (second, nullptr);

    const auto filed = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (C_protocolID);
    const auto* description = dynamic_cast<const XGenericProtocolDefinition*> (filed.get())->XgetProtocolDescription();
    const auto first = level.proxy->XgetBinding();
    EXPECT_EQ (first->description, description);
    EXPECT_EQ (second->XgetBinding()->description, description);
    EXPECT_EQ (first->writeMessage, description->XgetMessageDefinition (1u));

    // A new reading of the protocol: the bound proxy keeps the definition it holds until it
    // binds again, and then takes the new definition's description.
    const auto replacement = fileProtocol ("LevelProtocol", "0", levelMessages(), level.device.port());
    EXPECT_EQ (level.proxy->XgetBinding()->protocolDefinition.get(), filed.get());
    EXPECT_EQ (level.proxy->XgetBinding()->description->XgetMessageDefinition (1u)->XgetMessageName(), String ("SetLevel"));
    level.proxy->XreInitializeGenericProtocolDescription();
    EXPECT_EQ (level.proxy->XgetBinding()->description,
               dynamic_cast<const XGenericProtocolDefinition*> (replacement.get())->XgetProtocolDescription());
    EXPECT_NE (level.proxy->XgetBinding()->description, second->XgetBinding()->description);

    ASSERT_TRUE (writeAndSettle (*level.proxy, 9));
    ASSERT_TRUE (writeAndSettle (*second, 8));
}

TEST (XDSPGenericProxy, AnAddressOfAnotherKindLeavesTheProxyWithoutOne)
{
    LogCapture log;
    ScopedProxyTiming timing (20);
    XDSPGenericParameterID* none = nullptr;
    auto proxy = makeValueProxy<XDSPGenericProxy> (XDSPProxyManager::C_genericProxyObjectID, none);
    ASSERT_NE (proxy, nullptr);
    EXPECT_TRUE (log.contains ("XDSPGenericProxy->XinitializeDSPProxyObject: Invalid DSP Generic Parameter."));
    EXPECT_EQ (proxy->XgetGenericParameter(), nullptr);

    var value (1);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    EXPECT_TRUE (log.waitFor ("XDSPGenericProxy->xDSPWrite: Null parameter ID.", 1, C_faultWaitMs));
    EXPECT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));
}

//==============================================================================
// Registrations across a re-read of the protocol definitions.
namespace
{
    constexpr unsigned int C_udpProtocolID = 2000101;

    // Counts the values the service reports.
    struct CountingListener : public XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (XDSPGenericParameterID*, var&, bool) override    { ++count; }
        std::atomic<int> count { 0 };
    };

    // Files a protocol under the ID that processes the level reply (message 3) and sends the read
    // (message 2) as its start-up and periodic message, as the custom protocol file would hold it;
    // by default each read is one message.
    XObjectDefinition::Ptr fileListedProtocol (unsigned int id, const String& name, const String& attributes, const String& lists,
                                               const String& framing = "FRAME_TYPE=\"4\"")
    {
        return fileDefinition (id, "<DEFINITION ID=\"" + String (id) + "\" NAME=\"" + name + "\" " + attributes
                                       + " " + framing + " PROCESS_MESSAGE_ID_LIST=\"3\">"
                                       "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Channel\" DEFAULT=\"1\"/>"
                                       + levelMessages() + lists + "</DEFINITION>");
    }

    struct ListedProtocols
    {
        ListedProtocols (int tcpPort, int udpPort)
            : tcp (fileListedProtocol (C_protocolID, "ListedTcp", "TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" REMOTE_PORT=\"" + String (tcpPort) + "\"",
                                       "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"2\"/></TCP_START_MESSAGE>"
                                       "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"2\" PERIODIC_TIME=\"200\"/></TCP_PERIODIC_MESSAGE>")),
              udp (fileListedProtocol (C_udpProtocolID, "ListedUdp",
                                       "TRANSPORT=\"1\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"0\" LOCAL_UDP_PORT=\"0\" REMOTE_PORT=\""
                                           + String (udpPort) + "\"",
                                       "<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"2\" PERIODIC_TIME=\"200\"/></UDP_PERIODIC_MESSAGE>"))
        {
        }

        XObjectDefinition::Ptr tcp, udp;
    };

    // Registers the protocol as a device does: with its counted definition.
    bool registerOwned (XGenericDSPService& service, const XObjectDefinition::Ptr& definition)
    {
        String message;
        const bool registered = service.XregisterGenericProtocolProcessing (C_deviceIP, descriptionOf (definition), nullptr, message,
                                                                            XGenericProtocolOwner (definition.get()));
        EXPECT_TRUE (message.isEmpty()) << message;
        return registered;
    }

    // The holders of the definition other than the test itself.
    int heldElsewhere (const XObjectDefinition::Ptr& definition)
    {
        return definition->getReferenceCount() - 1;
    }
}

TEST (XDSPGenericProxy, ARegistrationKeepsItsDefinitionAcrossAReReadUntilItIsUnregistered)
{
    ASSERT_TRUE (PeerNetwork::available());
    FiledProtocolCleanup cleanup;
    const struct UdpCleanup
    {
        ~UdpCleanup()   { XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryGenericProtocol, C_udpProtocolID); }
    } udpCleanup;
    FakeGenericTcpDevice tcpDevice;
    FakeGenericUdpDevice udpDevice;
    ASSERT_TRUE (udpDevice.isReady());
    RunningGenericService running;
    CountingListener listener;
    running.service.XaddDSPServiceListener (&listener);
    const ScopeGuard leaveService { [&] { running.service.XremoveDSPServiceListener (&listener); } };  // on every way out
    const std::string read = bytesOf ({ 'G', 1 });

    // The TCP registration connects and sends its start-up message; the UDP one starts its server.
    ListedProtocols old (tcpDevice.port(), udpDevice.port());
    ASSERT_TRUE (registerOwned (running.service, old.tcp));
    ASSERT_TRUE (registerOwned (running.service, old.udp));
    ASSERT_TRUE (tcpDevice.waitForBytes (read.size(), C_faultWaitMs));

    // The shell's re-read: the library cleared and the same protocols loaded again as new definitions.
    XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
    const ListedProtocols reread (tcpDevice.port(), udpDevice.port());
    EXPECT_NE (XDefinitionLibraryManager::XgetInstance()->XgetDefinition (C_protocolID).get(), old.tcp.get());

    // Only the registrations hold the old definitions now: their entries, lists, server and connection.
    ASSERT_GT (heldElsewhere (old.tcp), 0);
    ASSERT_GT (heldElsewhere (old.udp), 0);

    // The old registrations still work: a periodic cycle goes out over both, and what the devices
    // send is interpreted.
    running.service.XrunCycle();
    ASSERT_TRUE (tcpDevice.waitForBytes (2 * read.size(), C_faultWaitMs));
    ASSERT_TRUE (udpDevice.waitForDatagrams (1, C_faultWaitMs));
    EXPECT_EQ (tcpDevice.received(), read + read);
    EXPECT_EQ (udpDevice.datagrams()[0].bytes, read);

    tcpDevice.push ({ { bytesOf ({ 'R', 1, 0, 0, 0, 9 }) } });
    ASSERT_TRUE (waitUntil ([&] { return listener.count == 1; }, C_faultWaitMs));
    ASSERT_TRUE (udpDevice.push (PeerNetwork::C_controllerAddress, udpDevice.datagrams()[0].sourcePort,
                                 { { bytesOf ({ 'R', 1, 0, 0, 0, 8 }) } }));
    ASSERT_TRUE (waitUntil ([&] { return listener.count == 2; }, C_faultWaitMs));

    // Unregistered, its lists cleaned up and its connection closed by the network tick, nothing
    // holds the old definitions any more.
    EXPECT_TRUE (running.service.XunregisterGenericProtocolProcessing (C_deviceIP, descriptionOf (old.tcp)));
    EXPECT_TRUE (running.service.XunregisterGenericProtocolProcessing (C_deviceIP, descriptionOf (old.udp)));
    running.service.XclearAllGenericProtocolProcessing();
    const auto released = [&] { return heldElsewhere (old.tcp) == 0 && heldElsewhere (old.udp) == 0; };
    for (int pass = 0; pass < 100 && ! released(); ++pass)
        korveltest::dispatchMessages (50);
    EXPECT_TRUE (released()) << heldElsewhere (old.tcp) << " " << heldElsewhere (old.udp);
}

// A device reports while it restarts; the write that follows goes out on a new connection.
namespace
{
    // Takes the values the service reports, after the proxy manager (which applies them). The
    // report of one value takes its time (a listener before the manager that is slow, or a busy
    // connection thread): the reports after it on that connection come late.
    struct ReportedValues : public XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (XDSPGenericParameterID* address, var& value, bool) override
        {
            ++inCall;
            {
                std::lock_guard<std::mutex> guard (lock);
                values.push_back ((int) value);

                if (address != nullptr && first == nullptr)
                {
                    first = std::make_unique<XDSPGenericParameterID>();
                    first->XcopyFromIDObject (address);
                }
            }

            if ((int) value == slowValue)
            {
                inSlowCall = true;
                std::this_thread::sleep_for (std::chrono::milliseconds (slowMs));
            }

            --inCall;
        }

        bool has (int value) const
        {
            std::lock_guard<std::mutex> guard (lock);
            return std::find (values.begin(), values.end(), value) != values.end();
        }

        mutable std::mutex lock;
        std::vector<int> values;
        std::unique_ptr<XDSPGenericParameterID> first;  // the address of the first report
        int slowValue = -1;
        int slowMs = 0;
        std::atomic<bool> inSlowCall { false };
        std::atomic<int> inCall { 0 };
    };

    std::string levelReport (int key, int value)   { return bytesOf ({ 'R', key, 0, 0, 0, value }); }

    // The manager's own proxy (counted for the caller) at the address the service reported for
    // level 1, with the level protocol's messages: the reports of the level reach it.
    XDSPGenericProxy* managersLevelProxy (XDSPProxyManager& manager, XDSPGenericParameterID& address)
    {
        bool changed = false;
        address.XsetDeviceIPString (C_deviceIP);
        address.XsetProtocolID (C_protocolID, changed);
        address.XsetWriteMessageID (1, changed);
        address.XsetWriteReplyMessageID (3, changed);
        address.XsetReadMessageID (2, changed);
        address.XsetReadReplyMessageID (3, changed);
        address.XregenerateProxyKey();
        return dynamic_cast<XDSPGenericProxy*> (manager.XgetDSPProxyObjectWithReference ((long long) address.XgetDevicePhysicalID(),
                                                                                         &address));
    }
}

// The device reports level 1 = 5 and restarts (closes its connection) while the report before it
// is still being handled; a moment later the user sets the level to 9, and the write goes out on
// a new connection, where the device answers 9. The old report reaches the proxy before the
// write's answer, however late it comes: the proxy is left at 9, as the device is (it was left at
// 5 when the report came after the write had settled).
TEST (XDSPGenericProxy, AReportOfTheReplacedConnectionNeverOvertakesTheAnswerOfAWriteOnTheNewOne)
{
    ASSERT_TRUE (PeerNetwork::available());

    for (const int lateMs : { 300, 1000 })
    {
        SCOPED_TRACE ("the report before the last one takes " + std::to_string (lateMs) + " ms");
        FiledProtocolCleanup cleanup;
        FakeGenericTcpDevice device (answerLevels);
        RunningGenericService running;
        // The manager hears the service's reports before the test does.
        auto& manager = *XDSPProxyManager::XgetInstance();
        manager.XstartService();
        ReportedValues reported;
        running.service.XaddDSPServiceListener (&reported);
        XDSPGenericProxy* proxy = nullptr;
        // On every way out, a failed assertion's too: the service is the process's own and outlives the test.
        const ScopeGuard leave { [&]
        {
            running.service.XremoveDSPServiceListener (&reported);
            if (proxy != nullptr)
                proxy->XremoveReference();
            manager.XstopService();
            XDSPProxyManager::XclearInstance();
        } };
        const auto definition = fileListedProtocol (C_protocolID, "ReportingTcp",
                                                    "TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" REMOTE_PORT=\"" + String (device.port()) + "\"", "");
        ASSERT_TRUE (registerOwned (running.service, definition));
        ASSERT_TRUE (device.waitForConnections (1, C_faultWaitMs));

        // The proxy of level 1, at the address the service reports for it.
        device.push ({ { levelReport (1, 3) } });
        ASSERT_TRUE (waitUntil ([&] { return reported.has (3); }, C_faultWaitMs));
        // The program's settle time: device values are dropped for 200 ms after a write.
        ScopedProxyTiming timing (200);
        XDSPGenericParameterID address;
        {
            std::lock_guard<std::mutex> guard (reported.lock);
            address.XcopyFromIDObject (reported.first.get());
        }
        proxy = managersLevelProxy (manager, address);
        ASSERT_NE (proxy, nullptr);
        // The test holds a user reference to the proxy: settled is idle here.
        const auto settled = [&] { return pumpUntil ([&] { return proxy->XgetProxyState() == XDSPProxy::XDSPProxyStateIdle; },
                                                     C_faultWaitMs); };
        const auto write = [&] (int value) { var written (value); return proxy->XupdateNetwork (written, true) && settled(); };

        // A write on the first connection, answered there.
        ASSERT_TRUE (write (4));
        ASSERT_TRUE (waitUntil ([&] { return reported.has (4); }, C_faultWaitMs));
        ASSERT_EQ ((int) proxy->XgetProxyDSPValue(), 4);

        reported.slowValue = 1;
        reported.slowMs = lateMs;
        device.push ({ { levelReport (2, 1) } });
        ASSERT_TRUE (waitUntil ([&] { return reported.inSlowCall.load(); }, C_faultWaitMs));
        device.push ({ { levelReport (1, 5) } });
        device.closeAll();

        ASSERT_TRUE (write (9));
        EXPECT_TRUE (device.waitForConnections (2, C_faultWaitMs)) << "the write went out on a new connection";
        EXPECT_TRUE (waitUntil ([&] { return reported.has (5) && reported.has (9) && reported.inCall == 0; }, C_faultWaitMs));
        EXPECT_TRUE (settled());
        EXPECT_EQ ((int) proxy->XgetProxyDSPValue(), 9) << "the device holds 9";
        {
            std::lock_guard<std::mutex> guard (reported.lock);
            const std::vector<int> expected { 3, 4, 1, 5, 9 };
            EXPECT_EQ (reported.values, expected) << "the write's answer came after the report";
        }
    }
}

// A device that answers a read and at once reports a newer value on the same connection.
namespace
{
    // The whole apply of each value the service reports: `first` is called before the proxy
    // manager (it takes its time, as a busy listener does), `last` after it. An apply begun while
    // another is in progress counts as an overlap.
    struct AppliedValues
    {
        struct First : public XGenericDSPServiceListener
        {
            explicit First (AppliedValues& owner) : values (owner) {}

            void XDSPGenericDataUpdated (XDSPGenericParameterID* address, var& value, bool) override
            {
                if (values.inApply.fetch_add (1) > 0)
                    ++values.overlaps;

                {
                    std::lock_guard<std::mutex> guard (values.lock);
                    values.order.push_back ((int) value);

                    if (address != nullptr && values.address == nullptr)
                    {
                        values.address = std::make_unique<XDSPGenericParameterID>();
                        values.address->XcopyFromIDObject (address);
                    }
                }

                if (values.callMs > 0)
                    std::this_thread::sleep_for (std::chrono::milliseconds (values.callMs));
            }

            AppliedValues& values;
        };

        struct Last : public XGenericDSPServiceListener
        {
            explicit Last (AppliedValues& owner) : values (owner) {}

            void XDSPGenericDataUpdated (XDSPGenericParameterID*, var&, bool) override
            {
                values.inApply.fetch_sub (1);
                ++values.applied;
            }

            AppliedValues& values;
        };

        std::vector<int> orderCopy() const
        {
            std::lock_guard<std::mutex> guard (lock);
            return order;
        }

        mutable std::mutex lock;
        std::vector<int> order;                           // the values in the order their applies began
        std::unique_ptr<XDSPGenericParameterID> address;  // the address of the first value
        std::atomic<int> callMs { 0 };
        std::atomic<int> inApply { 0 };
        std::atomic<int> overlaps { 0 };
        std::atomic<int> applied { 0 };                   // applies that have ended
        First first { *this };
        Last last { *this };
    };
}

// The device answers each read of level 1, after 70 ms of its own, with the value it held and
// at once reports the newer value it has come to, on the same connection. The proxy applies the
// answer first and the report after it, never both at once, whether the service's listeners take
// 40 ms or no time: each round it ends at the newer value, as the device is.
TEST (XDSPGenericProxy, AReadsAnswerIsAppliedBeforeTheReportTheDeviceSentRightAfterIt)
{
    ASSERT_TRUE (PeerNetwork::available());
    constexpr int rounds = 20;

    for (const int listenerMs : { 40, 0 })
    {
        SCOPED_TRACE ("each apply takes " + std::to_string (listenerMs) + " ms more");
        FiledProtocolCleanup cleanup;
        std::atomic<int> reads { 0 };
        // Round r answers 10 + 2r and reports 11 + 2r.
        FakeGenericTcpDevice device ([&reads] (const std::string& chunk) -> Segments
        {
            if (chunk.size() != 2 || chunk[0] != 'G')
                return {};

            const int held = 10 + 2 * reads++;
            return { { std::string ("R") + chunk[1] + bytesOf ({ 0, 0, 0, held }), 70 }, { levelReport (chunk[1], held + 1) } };
        });
        RunningGenericService running;
        AppliedValues values;
        // The service calls the listener added last first.
        running.service.XaddDSPServiceListener (&values.last);
        auto& manager = *XDSPProxyManager::XgetInstance();
        manager.XstartService();
        running.service.XaddDSPServiceListener (&values.first);
        XDSPGenericProxy* proxy = nullptr;
        // On every way out, a failed assertion's too: the service is the process's own and outlives the test.
        const ScopeGuard leave { [&]
        {
            running.service.XremoveDSPServiceListener (&values.first);
            running.service.XremoveDSPServiceListener (&values.last);
            if (proxy != nullptr)
                proxy->XremoveReference();
            manager.XstopService();
            XDSPProxyManager::XclearInstance();
        } };
        // Messages of six bytes: the answer and the report may come in one read.
        const auto definition = fileListedProtocol (C_protocolID, "ReportingTcp",
                                                    "TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" REMOTE_PORT=\"" + String (device.port()) + "\"", "",
                                                    "FRAME_TYPE=\"3\" FIXED_LENGTH=\"6\"");
        ASSERT_TRUE (registerOwned (running.service, definition));
        ASSERT_TRUE (device.waitForConnections (1, C_faultWaitMs));

        device.push ({ { levelReport (1, 3) } });
        ASSERT_TRUE (waitUntil ([&] { return values.applied == 1; }, C_faultWaitMs));
        ScopedProxyTiming timing (20);
        XDSPGenericParameterID address;
        {
            std::lock_guard<std::mutex> guard (values.lock);
            address.XcopyFromIDObject (values.address.get());
        }
        proxy = managersLevelProxy (manager, address);
        ASSERT_NE (proxy, nullptr);
        const auto settled = [&] { return pumpUntil ([&] { return proxy->XgetProxyState() == XDSPProxy::XDSPProxyStateIdle; },
                                                     C_faultWaitMs); };
        values.callMs = listenerMs;
        std::vector<int> expected { 3 };

        for (int round = 0; round < rounds; ++round)
        {
            const int held = 10 + 2 * round;
            ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
            ASSERT_TRUE (waitUntil ([&] { return values.applied == 3 + 2 * round; }, C_faultWaitMs)) << "in round " << round;
            ASSERT_TRUE (settled());
            expected.push_back (held);
            expected.push_back (held + 1);
            EXPECT_EQ ((int) proxy->XgetProxyDSPValue(), held + 1) << "in round " << round << ": the device holds " << held + 1;
        }

        EXPECT_EQ (values.orderCopy(), expected) << "each answer was applied before the report after it";
        EXPECT_EQ (values.overlaps, 0) << "an answer and a report were applied at once";
        EXPECT_EQ (device.acceptedCount(), 1) << "all on one connection";
    }
}

// A scene recall behind a held predecessor.
namespace
{
    constexpr unsigned int C_otherProtocolID = 2000102;

    // Records the values the service reports, in order; its call on the value `hangOn` does not
    // return until it is let go (or the fault wait has passed).
    struct HeldReports : public XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (XDSPGenericParameterID*, var& value, bool) override
        {
            {
                std::lock_guard<std::mutex> guard (lock);
                values.push_back ((int) value);
            }

            if ((int) value == hangOn)
            {
                hanging = true;
                released.wait (C_faultWaitMs);
                hanging = false;
            }
        }

        std::vector<int> taken() const   { std::lock_guard<std::mutex> guard (lock); return values; }

        int hangOn = -1;
        std::atomic<bool> hanging { false };
        WaitableEvent released { true };
        mutable std::mutex lock;
        std::vector<int> values;
    };

    // The proxy pool of the process bounded to a few workers while the test runs.
    struct FewWorkers
    {
        explicit FewWorkers (int count)
        {
            XProxyProcessorPool::XclearInstance();
            XProxyProcessorPool::C_settings.maxWorkers = count;
        }

        ~FewWorkers()
        {
            XProxyProcessorPool::XclearInstance();
            XProxyProcessorPool::C_settings = saved;
        }

        const XProxyProcessorPoolSettings saved = XProxyProcessorPool::C_settings;
    };

    // A level parameter of channel `channel` of the protocol's device.
    std::unique_ptr<XDSPGenericParameterID> levelOf (unsigned int protocolID, unsigned char channel)
    {
        auto address = std::make_unique<XDSPGenericParameterID>();
        bool changed = false;
        address->XsetDeviceIPString (C_deviceIP);
        address->XsetProtocolID (protocolID, changed);
        address->XsetWriteMessageID (1, changed);
        address->XsetWriteReplyMessageID (3, changed);
        address->XaddKeyAttr (channel);
        address->XregenerateProxyKey();
        return address;
    }
}

// A scene recall: eight levels of one device are written at once just after the device closed a
// connection whose last report is still being handled (a listener's call on it has not returned),
// on a pool of four workers. The writes go out on a new connection and are answered there; their
// workers return once their exchange is done and do not wait for the old connection, so a write
// to another device, queued behind them, reaches its device while that call still hangs. The
// answers are applied once the report before them has been handled.
TEST (XDSPGenericProxy, WritesBehindAHeldPredecessorLeaveTheWorkersFreeForOtherDevices)
{
    ASSERT_TRUE (PeerNetwork::available());
    constexpr int levels = 8;
    FiledProtocolCleanup cleanup;
    const struct OtherCleanup
    {
        ~OtherCleanup()   { XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryGenericProtocol, C_otherProtocolID); }
    } otherCleanup;
    const FewWorkers workers (4);
    ScopedProxyTiming timing (20);
    FakeGenericTcpDevice device (answerLevels);
    FakeGenericTcpDevice other (answerLevels);
    RunningGenericService running;
    HeldReports reports;
    reports.hangOn = 77;
    running.service.XaddDSPServiceListener (&reports);
    const ScopeGuard leaveService { [&] { running.service.XremoveDSPServiceListener (&reports); } };  // on every way out
    const auto definition = fileListedProtocol (C_protocolID, "SceneTcp",
                                                "TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" REMOTE_PORT=\"" + String (device.port()) + "\"", "");
    const auto otherDefinition = fileListedProtocol (C_otherProtocolID, "OtherTcp",
                                                     "TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" REMOTE_PORT=\"" + String (other.port()) + "\"", "");
    ASSERT_TRUE (registerOwned (running.service, definition));
    ASSERT_TRUE (registerOwned (running.service, otherDefinition));
    ASSERT_TRUE (device.waitForConnections (1, C_faultWaitMs));

    std::vector<std::unique_ptr<XDSPGenericParameterID>> addresses;
    std::vector<std::unique_ptr<XDSPGenericProxy>> proxies;

    for (int channel = 1; channel <= levels; ++channel)
    {
        addresses.push_back (levelOf (C_protocolID, (unsigned char) channel));
        proxies.push_back (makeGenericProxy (*addresses.back()));
        ASSERT_NE (proxies.back(), nullptr);
    }

    auto otherAddress = levelOf (C_otherProtocolID, 1);
    auto otherProxy = makeGenericProxy (*otherAddress);
    ASSERT_NE (otherProxy, nullptr);

    // Whatever happens, the hanging call ends before the service goes.
    const struct Release
    {
        ~Release()   { reports.released.signal(); }
        HeldReports& reports;
    } release { reports };

    // A write answered on the first connection: the device closes it having answered.
    var first (100);
    ASSERT_TRUE (proxies[0]->XupdateNetwork (first, true));
    ASSERT_TRUE (waitUntilSettled (*proxies[0], C_faultWaitMs));
    ASSERT_EQ (reports.taken(), std::vector<int> { 100 });

    device.push ({ { levelReport (9, 77) } });
    ASSERT_TRUE (waitUntil ([&] { return reports.hanging.load(); }, C_faultWaitMs));
    device.closeAll();

    for (int channel = 1; channel <= levels; ++channel)
    {
        var level (100 + channel);
        ASSERT_TRUE (proxies[(size_t) channel - 1]->XupdateNetwork (level, true));
    }

    var otherLevel (55);
    ASSERT_TRUE (otherProxy->XupdateNetwork (otherLevel, true));

    EXPECT_TRUE (other.waitForBytes (10, C_faultWaitMs)) << "the other device's write waited for a worker held by the scene";
    EXPECT_TRUE (reports.hanging.load()) << "the old connection's call still hangs";
    EXPECT_TRUE (device.waitForBytes ((size_t) (levels + 1) * 10, C_faultWaitMs)) << "the scene went out";
    EXPECT_TRUE (reports.hanging.load());
    for (const int value : reports.taken())
        EXPECT_TRUE (value == 100 || value == 77 || value == 55) << "the answer " << value << " was applied before the report that came before it";

    reports.released.signal();
    EXPECT_TRUE (waitUntil ([&] { return reports.taken().size() == (size_t) levels + 3; }, C_faultWaitMs));
    const auto values = reports.taken();
    ASSERT_EQ (values.size(), (size_t) levels + 3);
    EXPECT_EQ (values[1], 77);
    std::multiset<int> applied (values.begin() + 2, values.end());
    std::multiset<int> expected { 55 };

    for (int channel = 1; channel <= levels; ++channel)
        expected.insert (100 + channel);

    EXPECT_EQ (applied, expected);

    for (auto& proxy : proxies)
        EXPECT_TRUE (waitUntilSettled (*proxy, C_faultWaitMs));

    EXPECT_TRUE (waitUntilSettled (*otherProxy, C_faultWaitMs));
    proxies.clear();
    otherProxy.reset();
    XDSPProxyManager::XclearInstance();
}
