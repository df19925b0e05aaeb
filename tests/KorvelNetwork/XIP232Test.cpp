#include "NetworkTestSupport.h"
#include "KorvelNetwork/IP232SideTestSupport.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ConfigMessage.h"
#include "KorvelNetwork/KorvelIP232Protocol/XIP232ReplyMessage.h"
#include "KorvelNetwork/KorvelNetworkService/XIP232Service.h"
#include "KorvelID/XIP232DeviceID.h"
#include "KorvelUtility/XUtility.h"
#include "support/TestWaits.h"

using namespace korveltest;

namespace
{
    void setAddress (XIP232DeviceID& record, void (XDeviceID::*setter) (const unsigned char*), const char* text)
    {
        unsigned char bytes[4];
        XUtility::XconvertStringToIPAddress (text, bytes);
        (record.*setter) (bytes);
    }

    // A known adapter configuration.
    XIP232DeviceID::Ptr knownAdapterRecord()
    {
        XIP232DeviceID::Ptr record (new XIP232DeviceID());
        unsigned char mac[6] = { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
        record->XsetDeviceMac (mac);
        unsigned char target[4];
        XUtility::XconvertStringToIPAddress ("10.0.0.5", target);
        record->XsetTargetIP (target);
        record->XsetTargetPort (4001);
        setAddress (*record, &XDeviceID::XsetDeviceIP, "192.168.1.20");
        record->XsetDevicePort (5000);
        setAddress (*record, &XDeviceID::XsetDeviceGateway, "192.168.1.1");
        record->XsetMode (1);
        record->XsetBaudRate (9600);
        record->XsetCommParam (3);
        record->XsetID (258);
        record->XsetIDType (1);
        setAddress (*record, &XDeviceID::XsetDeviceSubnetMask, "255.255.255.0");
        return record;
    }

    struct ReceivedAdapter
    {
        unsigned long long deviceID;
        std::string mac, ip, target, version;
        int targetPort, devicePort, mode, baud, parameter, id, idType;
        bool ready;
    };

    struct RecordingAdapterListener : public XIP232DeviceServiceListener
    {
        void XIP232DeviceInfoReceived (unsigned long long deviceID, XIP232DeviceID* record, bool ready) override
        {
            ReceivedAdapter adapter { deviceID,
                                      XUtility::XconvertMacAddressToString (record->XgetDeviceMac()).toStdString(),
                                      record->XgetDeviceIPString().toStdString(),
                                      record->XgetTargetIPString().toStdString(),
                                      record->XgetDeviceVersion().toStdString(),
                                      record->XgetTargetPort(), record->XgetDevicePort(), record->XgetMode(),
                                      (int) record->XgetBaudRate(), record->XgetCommParam(), record->XgetID(),
                                      record->XgetIDType(), ready };
            std::lock_guard<std::mutex> guard (lock);
            adapters.push_back (adapter);
        }

        std::vector<ReceivedAdapter> all() const   { std::lock_guard<std::mutex> guard (lock); return adapters; }

        mutable std::mutex lock;
        std::vector<ReceivedAdapter> adapters;
    };

    // The service on a port of the test's own, started the way its owner starts it and stopped
    // afterwards; the settings are put back.
    struct RunningIP232Service
    {
        RunningIP232Service()
            : saved (XIP232Service::C_settings)
        {
            XIP232Service::C_settings.port = pickFreeUdpPort();
            service = XIP232Service::XgetInstance();
            service->XaddDeviceServiceListener (&listener);
            service->XstartClient();
            EXPECT_TRUE (service->XstartService (&ownDevice));
        }

        ~RunningIP232Service()
        {
            service->XstopService();
            EXPECT_TRUE (XNetworkIO::XstopThread (service, 3000));
            service->XstopClient();
            service->XremoveDeviceServiceListener (&listener);
            XIP232Service::C_settings = saved;
        }

        int port() const   { return XIP232Service::C_settings.port; }

        XIP232ServiceSettings saved;
        XIP232Service* service = nullptr;
        RecordingAdapterListener listener;
        XIP232DeviceID ownDevice;
    };
}

TEST (XIP232Messages, KnownAdapterConfigurationByteForByte)
{
    auto record = knownAdapterRecord();
    unsigned char buffer[XIP232ConfigMessage::C_size];
    memset (buffer, 0xee, sizeof (buffer));
    unsigned short offset = 0;
    XIP232ConfigMessage message;
    message.XinitializeMessage (&offset, buffer, sizeof (buffer));
    message.XloadMessage (record.get(), XIP232Service::C_settings.configPassword);

    const std::vector<unsigned char> expected {
        0, 17, 34, 51, 68, 85,            // MAC
        '1', '2', '3', '4', '5', '6',     // the configuration password setting's default
        5, 0, 0, 10,                      // target IP, reversed
        161, 15,                          // target port 4001
        20, 1, 168, 192,                  // adapter IP, reversed
        136, 19,                          // device port 5000
        1, 1, 168, 192,                   // gateway, reversed
        1,                                // mode
        128, 37, 0, 3,                    // baud rate 9600 and parameter byte 3
        2, 1,                             // ID 258
        1,                                // ID type
        0, 255, 255, 255                  // mask, reversed
    };

    EXPECT_EQ (std::vector<unsigned char> (buffer, buffer + sizeof (buffer)), expected);
}

TEST (XIP232Messages, ViewsRefuseABufferShorterThanTheirLayout)
{
    // Each view at an offset in a heap block of exactly the given length, so that ASan sees
    // any access past it; a refused view loads and reads nothing.
    struct Case { const char* view; unsigned int length; unsigned short offset; bool fits; };
    const Case cases[] = {
        { "reply", 0, 0, false },   { "reply", 34, 0, false },   { "reply", 35, 0, true },
        { "reply", 40, 6, false },  { "reply", 41, 6, true },    { "reply", 35, 1, false },
        { "config", 0, 0, false },  { "config", 39, 0, false },  { "config", 40, 0, true },
        { "config", 45, 6, false }, { "config", 46, 6, true },
        { "payload", 20, 0, false }, { "payload", 21, 0, true }, { "payload", 21, 1, false },
        { "payload", 10, 65535, false },
    };

    auto record = knownAdapterRecord();

    for (const auto& testCase : cases)
    {
        const std::string view (testCase.view);
        std::unique_ptr<unsigned char[]> buffer (new unsigned char[jmax (1u, testCase.length)]());
        unsigned short offset = testCase.offset;
        XIP232DeviceID::Ptr read (new XIP232DeviceID());
        bool accepted = false;

        if (view == "reply")
        {
            XIP232ReplyMessage message;
            accepted = message.XinitializeMessage (&offset, buffer.get(), testCase.length);
            EXPECT_EQ (message.XisInitialized(), accepted);
            message.XloadMessage (record.get());
            message.XreadMessage (read.get());
        }
        else if (view == "config")
        {
            XIP232ConfigMessage message;
            accepted = message.XinitializeMessage (&offset, buffer.get(), testCase.length);
            EXPECT_EQ (message.XisInitialized(), accepted);
            message.XloadMessage (record.get(), "123456");
            message.XreadMessage (read.get());
        }
        else
        {
            XIP232ConfigPayload payload;
            accepted = payload.XinitializeMessage (buffer.get(), testCase.length, &offset);
            EXPECT_EQ (payload.XisInitialized(), accepted);
            payload.XloadPayload (record.get());
            payload.XreadPayload (read.get());
        }

        SCOPED_TRACE (view + " length " + std::to_string (testCase.length) + " offset " + std::to_string (testCase.offset));
        EXPECT_EQ (accepted, testCase.fits);
        EXPECT_EQ (read->XgetBaudRate(), testCase.fits ? 9600u : 115200u) << "a refused view reads nothing";
    }
}

TEST (XIP232Messages, ReplyReadsBackIntoARecordWithTheVersionText)
{
    auto original = knownAdapterRecord();
    original->XsetVersionStatus (33);
    auto bytes = korveltest::ip232ReplyOf (*original);
    EXPECT_EQ (bytes[6], 33);

    XIP232DeviceID::Ptr read (new XIP232DeviceID());
    unsigned short offset = 0;
    XIP232ReplyMessage message;
    message.XinitializeMessage (&offset, bytes.data(), (unsigned int) bytes.size());
    message.XreadMessage (read.get());

    EXPECT_EQ (read->XgetDeviceVersion(), "2.1");
    EXPECT_EQ (read->XgetDeviceID(), 0x001122334455ull);
    EXPECT_EQ (XUtility::XconvertMacAddressToString (read->XgetDeviceMac()), "00-11-22-33-44-55");
    EXPECT_EQ (read->XgetDeviceIPString(), "192.168.1.20");
    EXPECT_EQ (XUtility::XconvertIpAddressToString (read->XgetDeviceGateway()), "192.168.1.1");
    EXPECT_EQ (XUtility::XconvertIpAddressToString (read->XgetDeviceSubnetMask()), "255.255.255.0");
    EXPECT_EQ (read->XgetTargetIPString(), "10.0.0.5");
    EXPECT_EQ (read->XgetTargetPort(), 4001);
    EXPECT_EQ (read->XgetDevicePort(), 5000);
    EXPECT_EQ (read->XgetMode(), 1);
    EXPECT_EQ (read->XgetBaudRate(), 9600u);
    EXPECT_EQ (read->XgetCommParam(), 3);
    EXPECT_EQ (read->XgetID(), 258);
    EXPECT_EQ (read->XgetIDType(), 1);

    // The configuration carries the same fields (no version) and reads back the same way.
    unsigned char config[XIP232ConfigMessage::C_size] = {};
    XIP232ConfigMessage configuration;
    offset = 0;
    configuration.XinitializeMessage (&offset, config, sizeof (config));
    configuration.XloadMessage (original.get(), "999999");
    XIP232DeviceID::Ptr fromConfig (new XIP232DeviceID());
    configuration.XreadMessage (fromConfig.get());
    EXPECT_EQ (fromConfig->XgetBaudRate(), 9600u);
    EXPECT_EQ (fromConfig->XgetTargetIPString(), "10.0.0.5");
    EXPECT_EQ (fromConfig->XgetDeviceVersion(), "") << "a configuration carries no version";
}

TEST (XIP232Service, DiscoversEveryTenSecondsOfPasses)
{
    RunningIP232Service running;
    FakeIP232Adapter adapter (running.port(), korveltest::ip232ReplyOf (*knownAdapterRecord()));

    // The pass right after the start sends; then every twentieth 500 ms pass.
    running.service->XdiscoveryPass();
    ASSERT_TRUE (waitUntil ([&] { return adapter.discoveryCount() == 1; }, C_faultWaitMs));

    for (int pass = 2; pass <= 20; ++pass)
        running.service->XdiscoveryPass();
    Thread::sleep (100);
    EXPECT_EQ (adapter.discoveryCount(), 1);

    running.service->XdiscoveryPass();
    EXPECT_TRUE (waitUntil ([&] { return adapter.discoveryCount() == 2; }, C_faultWaitMs));

    for (auto& datagram : adapter.datagrams())
        if (datagram.bytes.size() == 40)
            EXPECT_EQ (datagram.sourcePort, running.port()) << "sent from the adapters' port";
}

TEST (XIP232Service, ReplyOfAnAdapterReachesEachListenerOnceAsARecord)
{
    RunningIP232Service running;
    RecordingAdapterListener second;
    running.service->XaddDeviceServiceListener (&second);

    auto record = knownAdapterRecord();
    record->XsetVersionStatus (0x12);
    FakeIP232Adapter adapter (running.port(), korveltest::ip232ReplyOf (*record));
    running.service->startThread();  // its first pass discovers at once

    ASSERT_TRUE (waitUntil ([&] { return running.listener.all().size() == 1 && second.all().size() == 1; }, C_faultWaitMs));
    const auto received = running.listener.all()[0];
    EXPECT_EQ (received.deviceID, 0x001122334455ull);
    EXPECT_EQ (received.mac, "00-11-22-33-44-55");
    EXPECT_EQ (received.ip, "192.168.1.20");
    EXPECT_EQ (received.target, "10.0.0.5");
    EXPECT_EQ (received.version, "1.2");
    EXPECT_EQ (received.baud, 9600);
    EXPECT_EQ (received.id, 258);
    EXPECT_TRUE (received.ready);

    // A datagram of another length on the port reaches nobody.
    FakeUdpSender stranger;
    stranger.send ("127.0.0.1", running.port(), std::string (40, 'x'));
    stranger.send ("127.0.0.1", running.port(), std::string (34, 'x'));
    Thread::sleep (200);
    EXPECT_EQ (running.listener.all().size(), 1u);
    running.service->XremoveDeviceServiceListener (&second);
}

TEST (XIP232Service, ConfigurationIsBroadcastWithThePasswordSettingThenADiscovery)
{
    RunningIP232Service running;
    XIP232Service::C_settings.configPassword = "654321";
    FakeIP232Adapter adapter (running.port(), korveltest::ip232ReplyOf (*knownAdapterRecord()));
    auto record = knownAdapterRecord();

    const auto start = Time::getMillisecondCounter();
    EXPECT_TRUE (running.service->XsendIP232Config (record.get()));
    EXPECT_GE (Time::getMillisecondCounter() - start, 100u);

    ASSERT_TRUE (waitUntil ([&] { return adapter.configurations().size() == 1 && adapter.discoveryCount() == 1; }, C_faultWaitMs));
    const auto configuration = adapter.configurations()[0];
    EXPECT_EQ (configuration.substr (0, 6), std::string ("\x00\x11\x22\x33\x44\x55", 6));
    EXPECT_EQ (configuration.substr (6, 6), "654321");

    // The discovery follows the configuration.
    const auto datagrams = adapter.datagrams();
    size_t configurationAt = 0, discoveryAt = 0;
    for (size_t index = 0; index < datagrams.size(); ++index)
    {
        if (datagrams[index].bytes == configuration)
            configurationAt = index + 1;
        else if (datagrams[index].bytes.size() == 40)
            discoveryAt = index + 1;
    }
    EXPECT_LT (configurationAt, discoveryAt);
}

TEST (XIP232Service, WithoutRecordOrClientNothingIsSent)
{
    LogCapture log;
    auto* service = XIP232Service::XgetInstance();
    auto record = knownAdapterRecord();

    EXPECT_FALSE (service->XsendIP232Config (nullptr));
    EXPECT_FALSE (service->XsendIP232Config (record.get())) << "no client before XstartClient";
    EXPECT_EQ (log.count ("XIP232Service->XsendIP232Config: Error sending UDP message to remote"), 2);

    service->xsendDiscoveryMessage();
    EXPECT_TRUE (log.contains ("XIP232Service->xsendDiscoveryMessage: UDP Client not available. Send Aborted!"));
}

TEST (XIP232Service, SuspendedServiceKeepsDiscoveringIntoTheVoidAndResumes)
{
    LogCapture log;
    RunningIP232Service running;
    FakeIP232Adapter adapter (running.port(), korveltest::ip232ReplyOf (*knownAdapterRecord()));

    running.service->XsuspendService();
    running.service->XdiscoveryPass();
    EXPECT_TRUE (log.contains ("XIP232Service->xsendDiscoveryMessage: UDP Client not available. Send Aborted!"));

    running.service->XresumeServie();
    running.service->xsendDiscoveryMessage();
    EXPECT_TRUE (waitUntil ([&] { return running.listener.all().size() == 1; }, C_faultWaitMs));
}
