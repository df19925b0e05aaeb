/*
 * Checks device entries that hold little themselves and answer from the proxy they are bound to.
 * Entries are made with the right proxy, with none and with one of another kind, and the last two
 * must give the same fixed defaults. Configuration is followed through a worker and the IP232
 * service to a fake adapter on the network, and the schematic from a fake HTTP server through the
 * proxy to the entry. The services, the proxy manager and the worker pool are singletons with
 * static settings, so a test that changes them sets ports before starting a service, stops it at
 * the end and then puts the settings back.
 */
#include "KorvelProxy/DeviceProxyTestSupport.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XBellaforteDSPPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XIP232PhysicalDevice.h"
#include "KorvelProxy/KorvelDeviceProxy/XDanteDeviceProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XProxyProcessorPool.h"
#include "KorvelNetwork/KorvelNetworkService/XBellaforteService.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelID/XBellaforteDeviceID.h"
#include "KorvelID/XDanteDeviceID.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelUtility/XUtility.h"
#include "support/PeerNetwork.h"
#include "support/TestProgramKind.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace korveltest;

namespace
{
    // The id is made of the same six bytes as the address below it; those bytes also open each
    // configuration datagram.
    constexpr unsigned long long C_gatewayID = 0x0090E8000021ull;
    const unsigned char C_gatewayMac[6] = { 0x00, 0x90, 0xE8, 0x00, 0x00, 0x21 };

    // Fills a complete record in which only the target port varies. The tests give each record its
    // own port and can tell from the wire which one was sent.
    void fillGateway (XIP232DeviceID& record, unsigned short targetPort)
    {
        record.XsetDeviceMac (C_gatewayMac);
        record.XsetDeviceID (C_gatewayID);
        unsigned char bytes[4];
        XUtility::XconvertStringToIPAddress ("10.0.0.5", bytes);
        record.XsetTargetIP (bytes);
        record.XsetTargetPort (targetPort);
        XUtility::XconvertStringToIPAddress ("192.168.1.20", bytes);
        record.XsetDeviceIP (bytes);
        record.XsetDevicePort (5000);
        record.XsetMode (2);
        record.XsetBaudRate (19200);
        record.XsetCommParam (7);
        // 0x12 is the 18 that the version query expects.
        record.XsetVersionStatus (0x12);
    }

    // The IP232 service's sending side on a port of the test's own; stopped afterwards. The
    // configuration needs nothing more: the gateway's answer is not awaited.
    struct IP232ClientScope
    {
        IP232ClientScope() : saved (XIP232Service::C_settings)
        {
            // The port is chosen before the client starts, and the fake adapter is later opened on
            // this same setting. A scope must therefore exist before its adapter is built.
            XIP232Service::C_settings.port = pickFreeUdpPort();
            XIP232Service::XgetInstance()->XstartClient();
        }

        ~IP232ClientScope()
        {
            const StandsForAWorker ending ("the client's end, as the program's shut-down stops it");
            XIP232Service::XgetInstance()->XstopClient();
            // The settings go back only after the client has stopped, so a running client does not
            // see them change.
            XIP232Service::C_settings = saved;
        }

        XIP232ServiceSettings saved;
    };

    // The target port of a configuration datagram, low byte first.
    int targetPortOf (const std::string& datagram)
    {
        // The casts keep high bytes from being sign-extended where char is signed. 4300 is 0x10CC,
        // sent as CC 10, and gives 0xCC | 0x10 << 8 = 4300; without the cast CC would turn the
        // result negative. The datagram must have at least 18 bytes.
        return (unsigned char) datagram[16] | ((unsigned char) datagram[17] << 8);
    }
}

//==============================================================================
TEST (XIP232PhysicalDevice, QueriesAreTheGatewayProxysAndTheDefaultsOfAGatewayWithoutARecord)
{
    struct Query { const char* name; std::function<String (XIP232PhysicalDevice&)> ask; String withRecord; String none; };
    const Query queries[] = {
        { "target address", [] (XIP232PhysicalDevice& e) { auto a = e.XgetDeviceTargetIP(); return String::toHexString (a.data(), 4, 0); },
          "0a000005", "00000000" },
        { "target text", [] (XIP232PhysicalDevice& e) { return e.XgetDeviceTargetIPString(); }, "10.0.0.5", "0.0.0.0" },
        { "version", [] (XIP232PhysicalDevice& e) { return String (e.XgetIP232VersionStatus()); }, "18", "0" },
        { "own port", [] (XIP232PhysicalDevice& e) { return String (e.XgetDevicePort()); }, "5000", "0" },
        { "target port", [] (XIP232PhysicalDevice& e) { return String (e.XgetDeviceTargetPort()); }, "4001", "0" },
        { "mode", [] (XIP232PhysicalDevice& e) { return String (e.XgetDeviceOperatingMode()); }, "2", "1" },
        { "baud rate", [] (XIP232PhysicalDevice& e) { return String (e.XgetDeviceBaudRate()); }, "19200", "600" },
        { "line parameters", [] (XIP232PhysicalDevice& e) { return String (e.XgetDeviceCommParam()); }, "7", "3" },
        // Fixed for the class, whatever the proxy says.
        { "vendor", [] (XIP232PhysicalDevice& e) { return e.XgetDeviceVendor(); }, "Korvel", "Korvel" },
        { "tile", [] (XIP232PhysicalDevice& e) { return String (e.XgetNetworkViewGUIObjectID()); }, "410010", "410010" },
    };

    XIP232DeviceID::Ptr record (new XIP232DeviceID());
    fillGateway (*record, 4001);
    XIP232DeviceProxy gateway (record.get());
    XDanteDeviceID danteRecord;
    danteRecord.XsetDeviceID (0x001DC1000001ll);
    XDanteDeviceProxy dante (&danteRecord);

    // A gateway entry made by the factory, one without a proxy and one bound to another kind.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (320010, nullptr, &gateway));
    // The factory returns the base type, so the cast also proves that 320010 stands for this
    // class. The unique_ptr keeps the ownership, and the pointer here is only borrowed.
    auto* withGateway = dynamic_cast<XIP232PhysicalDevice*> (made.get());
    ASSERT_NE (withGateway, nullptr);
    // The second entry has a proxy, but of another kind. It must answer like the unbound one, so
    // an entry has to check the proxy's type and not merely that there is one.
    XIP232PhysicalDevice unbound (nullptr), otherKind (&dante);

    for (const auto& query : queries)
    {
        SCOPED_TRACE (query.name);
        EXPECT_EQ (query.ask (*withGateway), query.withRecord);
        EXPECT_EQ (query.ask (unbound), query.none);
        EXPECT_EQ (query.ask (otherKind), query.none);
    }

    // The base class says "Unknown" even with a gateway proxy, so "Korvel" in the table comes from
    // the derived entry.
    EXPECT_EQ (XPhysicalDevice (&gateway).XgetDeviceVendor(), "Unknown") << "the base entry's vendor";
}

TEST (XIP232PhysicalDevice, ConfigurationGoesToTheGatewayFromAWorkerAsItWasAtTheCall)
{
    // Declared first for two reasons: the adapter needs the port it picks, and it is destroyed
    // last, after the entry, proxy and adapter that work with the client.
    IP232ClientScope client;
    XIP232DeviceID::Ptr own (new XIP232DeviceID());
    fillGateway (*own, 4001);
    FakeIP232Adapter adapter (XIP232Service::C_settings.port, {});
    XIP232DeviceProxy gateway (own.get());
    XIP232PhysicalDevice entry (&gateway);

    {
        // A setup screen's record on its stack, changed again right after the call: the command
        // sends what it was given, and the caller's record is nobody else's to delete.
        XIP232DeviceID configuration;
        // Three ports tell the possible sources apart: 4001 is in the proxy's own record, 4100 is
        // what was passed, and 1 is what the record holds after the call. Only 4100 may arrive.
        fillGateway (configuration, 4100);
        ASSERT_TRUE (entry.XconfigIP232Device (&configuration));
        configuration.XsetTargetPort (1);
    }

    // The call returns true before the datagram is out, as a worker does the sending, so the
    // arrival has to be waited for.
    ASSERT_TRUE (waitUntil ([&] { return adapter.configurations().size() == 1; }, C_faultWaitMs));
    const auto sent = adapter.configurations()[0];
    // The length 6 is given explicitly because the first address byte is 0: a string built from
    // the bare pointer would end there and be empty.
    EXPECT_EQ (sent.substr (0, 6), std::string (reinterpret_cast<const char*> (C_gatewayMac), 6));
    EXPECT_EQ (targetPortOf (sent), 4100);
    EXPECT_EQ (entry.XgetDeviceTargetPort(), 4001) << "the proxy's record is not the configuration";

    // Refusals: nothing to send, no gateway proxy, another kind of proxy. None reaches the wire.
    XDanteDeviceID danteRecord;
    XDanteDeviceProxy dante (&danteRecord);
    XIP232PhysicalDevice unbound (nullptr), otherKind (&dante);
    XIP232DeviceID configuration;
    // Port 4200 is used for the refusals alone, so it would give away one that reached the
    // adapter.
    fillGateway (configuration, 4200);
    {
        LogCapture log;
        EXPECT_FALSE (entry.XconfigIP232Device (nullptr)) << "a configuration that cannot be sent is no success";
        EXPECT_TRUE (log.contains ("XIP232PhysicalDevice->XconfigIP232Device: no configuration to send"));
    }
    EXPECT_FALSE (unbound.XconfigIP232Device (&configuration));
    EXPECT_FALSE (otherKind.XconfigIP232Device (&configuration));

    // No worker to be had: the pool is shutting down, as at the program's end.
    {
        const StandsForAWorker ending ("the pool's shut-down at the program's end");
        XProxyProcessorPool::XgetInstance()->XshutDown();
        EXPECT_FALSE (entry.XconfigIP232Device (&configuration));
        // Clearing the pool that was shut down lets the next XgetInstance start with a new one.
        // The last configuration below depends on it, as it needs a worker again.
        XProxyProcessorPool::XclearInstance();
    }

    // A last configuration that does go out marks the end of what was sent.
    fillGateway (configuration, 4300);
    ASSERT_TRUE (entry.XconfigIP232Device (&configuration));
    // The count must be exactly 2 and the second port 4300. Had a refused configuration gone out,
    // it would take that place or raise the count.
    ASSERT_TRUE (waitUntil ([&] { return adapter.configurations().size() == 2; }, C_faultWaitMs));
    EXPECT_EQ (targetPortOf (adapter.configurations()[1]), 4300);
    // The proxy lives on this stack, so the test waits until no command holds a pin on it any more
    // before letting it go out of scope.
    EXPECT_TRUE (waitUntil ([&] { return gateway.XgetPinCount() == 0; }, C_faultWaitMs));
}

//==============================================================================
TEST (XBellaforteDSPPhysicalDevice, HandsOutTheProcessorsDefinitionAndSchematicAsTheirOwn)
{
    FixedPortsLock fixedPorts;
    ASSERT_TRUE (fixedPorts.isHeld());
    const auto savedProxy = XBellaforteDSPDeviceProxy::C_settings;
    const auto savedService = XBellaforteService::C_settings;
    XBellaforteDSPDeviceProxy::C_settings.retryPauseMs = 20;
    // Set before XstartService, so that the service comes up on a free port and not on the usual
    // one.
    XBellaforteService::C_settings.discoveryPort = pickFreeUdpPort();
    XBellaforteDeviceID own;
    XDSPProxyManager::XclearInstance();
    ASSERT_TRUE (XBellaforteService::XgetInstance()->XstartService (&own, false));

    // The processor's control list names one more control at each request.
    std::atomic<int> lists { 0 };
    FakeHttpServer processor ([&] (const FakeHttpServer::Request& request) -> FakeHttpServer::Response
    {
        if (request.target == "/dspmodctrllist/0")
        {
            std::string controls = R"({"ctrl_name":"gain","size":"1"})";
            // The count is read before it is raised. The first request gets "gain" alone, the
            // second also "mute1", the third "mute2" and "mute1". The presence of "mute1" thus
            // tells a schematic of the second reading from one of the first.
            for (int n = lists++; n > 0; --n)
                controls += R"(,{"ctrl_name":"mute)" + std::to_string (n) + R"(","size":"1"})";
            return { 200, R"([{"mod_name":"Gain1","ctrlList":[)" + controls + "]}]" };
        }

        return { 200, "[1]" };
    }, "127.0.0.61", 8000);

    XBellaforteDeviceID record;
    record.XsetDeviceID (0x1B2C3D4E61ull);
    record.XsetDeviceModelName ("BELLAFORTE_DSP");
    unsigned char address[4];
    XUtility::XconvertStringToIPAddress ("127.0.0.61", address);
    record.XsetDeviceIP (address);

    {
        // The inner block ends the proxy and its entry while the service is still running; the
        // service is stopped further down.
        XBellaforteDSPDeviceProxy dsp (&record);
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (320015, nullptr, &dsp));
        auto* entry = dynamic_cast<XBellaforteDSPPhysicalDevice*> (made.get());
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->XgetNetworkViewGUIObjectID(), 410013);
        EXPECT_EQ (entry->XgetDeviceDefinitionCache(), nullptr);
        EXPECT_EQ (entry->XgetPhysicalDeviceSchematicBuffer().getSize(), 0u) << "nothing read back yet";

        XTaldorDeviceDefinition::Ptr definition (new XTaldorDeviceDefinition());
        dsp.XsetDeviceDefinitionCache (definition.get());
        EXPECT_EQ (entry->XgetDeviceDefinitionCache(), definition);

        const auto online = [&dsp]
        {
            const StandsForAWorker worker ("the proxy's worker bringing the unit online");
            // Synchronous mode makes the return value the result of the whole command, so the
            // schematic can be looked at right after it.
            return dsp.XprocessRemoteCommand (XProxyProcessingModeSynchronous, XProxyCommandDeviceOnline, {});
        };

        ASSERT_TRUE (online());
        // Taken by value: this block must keep the first schematic when the proxy reads the next
        // one.
        const auto first = entry->XgetPhysicalDeviceSchematicBuffer();
        EXPECT_TRUE (first.toString().contains (R"("ctrl_name":"gain")"));
        EXPECT_FALSE (first.toString().contains ("mute1"));

        // The unit comes online again and the proxy replaces its schematic and definition: what
        // the editor took before stays whole, what it takes now is the new one.
        auto held = entry->XgetDeviceDefinitionCache();
        ASSERT_TRUE (online());
        dsp.XsetDeviceDefinitionCache (new XTaldorDeviceDefinition());
        // Three references exist once held is taken: the test's, the proxy's and held. Replacing
        // the proxy's and dropping this one leaves held alone, which is the count of 1 checked
        // below.
        definition = nullptr;
        EXPECT_TRUE (first.toString().contains (R"("ctrl_name":"gain")"));
        EXPECT_FALSE (first.toString().contains ("mute1"));
        EXPECT_TRUE (entry->XgetPhysicalDeviceSchematicBuffer().toString().contains ("mute1"));
        EXPECT_EQ (held->getReferenceCount(), 1) << "the definition taken is the taker's to hold";
        EXPECT_NE (entry->XgetDeviceDefinitionCache(), held);
    }

    // Without a Bellaforte DSP proxy: nothing to hand out.
    XBellaforteDeviceProxy plain (&record);
    // This proxy does have a definition, and the entry must still return null: what decides is the
    // kind of proxy, not whether there is something to return.
    plain.XsetDeviceDefinitionCache (new XTaldorDeviceDefinition());
    // The casts give the list a single element type, since nullptr and a derived pointer would not
    // agree on one.
    for (auto* proxy : { (XDeviceProxy*) nullptr, (XDeviceProxy*) &plain })
    {
        XBellaforteDSPPhysicalDevice entry (proxy);
        EXPECT_EQ (entry.XgetDeviceDefinitionCache(), nullptr);
        EXPECT_EQ (entry.XgetPhysicalDeviceSchematicFileName(), String());
        EXPECT_EQ (entry.XgetPhysicalDeviceSchematicBuffer().getSize(), 0u);
        EXPECT_EQ (entry.XgetNetworkViewGUIObjectID(), 410013);
    }

    const StandsForAWorker ending ("the service's end, as the program's shut-down stops it");
    // The service stops first, then the proxy manager is cleared, and the saved settings return
    // last, when nothing started here is left to read them.
    XBellaforteService::XgetInstance()->XstopService();
    XDSPProxyManager::XclearInstance();
    XBellaforteDSPDeviceProxy::C_settings = savedProxy;
    XBellaforteService::C_settings = savedService;
}
