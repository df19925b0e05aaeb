#include "ValueProxyTestSupport.h"
#include "KorvelProxy/XDSPGenericProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelUtility/XXMLReader.h"

#include <condition_variable>
#include <mutex>

using namespace korveltest;

// The generic-protocol value proxy through a fake protocol engine and a fake Lua driver
// processor: the three paths by definition range, the writes that cannot be made, the dynamic
// values of the write message, and definitions replaced by a reload under a running write.
namespace
{
    constexpr unsigned int C_protocolID = 2000100;
    constexpr unsigned int C_driverID = 4000100;
    const char* const C_deviceIP = "10.9.8.7";

    // What the engine was asked to send.
    struct SentMessage
    {
        std::string transport;
        int messageID = 0;
        String messageName;
        int replyID = 0;
        int messageCount = 0;       // of the protocol description passed
        var value;
        std::vector<var> dynamicValues;
        String deviceIP;
    };

    class FakeEngine : public XGenericDSPCommandSender
    {
    public:
        bool XsendDSPTCPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* message,
                                 const XGenericMessageDescription* reply, XDSPGenericParameterID* address,
                                 Array<var*>* dynamicValues, var value) override
        {
            return record ("TCP", protocol, message, reply, address, dynamicValues, value);
        }

        bool XsendDSPUDPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* message,
                                 XDSPGenericParameterID* address, Array<var*>* dynamicValues, var value) override
        {
            return record ("UDP", protocol, message, nullptr, address, dynamicValues, value);
        }

        std::vector<SentMessage> sent() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return messages;
        }

        std::atomic<bool> succeed { true };
        std::function<void()> beforeSending;   // runs on the worker before the message is read

    private:
        bool record (const char* transport, const XGenericProtocolDescription* protocol,
                     const XGenericMessageDescription* message, const XGenericMessageDescription* reply,
                     XDSPGenericParameterID* address, Array<var*>* dynamicValues, const var& value)
        {
            if (beforeSending)
                beforeSending();

            SentMessage one;
            one.transport = transport;
            one.messageID = message->XgetMessageID();
            one.messageName = message->XgetMessageName();
            one.replyID = reply != nullptr ? reply->XgetMessageID() : 0;
            one.messageCount = protocol->XgetNumberOfMessages();
            one.value = value;
            one.deviceIP = address->XgetDeviceIPString();

            if (dynamicValues != nullptr)
                for (auto* slot : *dynamicValues)
                    one.dynamicValues.push_back (*slot);

            const std::lock_guard<std::mutex> guard (lock);
            messages.push_back (one);
            return succeed.load();
        }

        mutable std::mutex lock;
        std::vector<SentMessage> messages;
    };

    // The engine installed in the generic service for one test.
    struct InstalledEngine
    {
        InstalledEngine()   { XGenericDSPService::XgetInstance()->XsetCommandSender (engine); }
        ~InstalledEngine()  { XGenericDSPService::XgetInstance()->XsetCommandSender (nullptr); }

        std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
    };

    struct FakeDriver : public XLuaDeviceDriverProcessor
    {
        void XUIChangedHandler (XDSPGenericParameterID* address, var value) override
        {
            const std::lock_guard<std::mutex> guard (lock);
            changes.push_back ({ address->XgetDeviceIPString(), value });
        }

        std::vector<std::pair<String, var>> received() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return changes;
        }

        mutable std::mutex lock;
        std::vector<std::pair<String, var>> changes;
    };

    // A protocol definition filed in the definition library while the test runs (replacing the
    // one filed before under the same ID).
    XObjectDefinition::Ptr fileProtocol (const String& name, const String& transport, const String& messages)
    {
        String error;
        const auto element = XXMLReader::XparseText ("<DEFINITION ID=\"" + String (C_protocolID) + "\" NAME=\"" + name
                                                     + "\" TRANSPORT=\"" + transport + "\">" + messages + "</DEFINITION>",
                                                     error);
        EXPECT_NE (element, nullptr) << error;
        XObjectDefinition::Ptr definition (new XGenericProtocolDefinition());
        EXPECT_EQ (definition->XloadXML (element.get()), C_protocolID);
        EXPECT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryGenericProtocol,
                                                                                    C_protocolID, definition));
        return definition;
    }

    struct FiledProtocolCleanup
    {
        ~FiledProtocolCleanup()
        {
            XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryGenericProtocol, C_protocolID);
        }
    };

    // Messages 1 (write, two proxy fields fixing key 0 to 5 and to 6), 2 (read), 3 (reply).
    const String C_messages =
        "<MSG ID=\"1\" NAME=\"SetLevel\">"
          "<FIELD ID=\"0\" FIELD_D_TYPE=\"10\"/>"
          "<FIELD ID=\"1\" IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"16\"><FIELD_PROXY>"
            "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"05\" VALUE_WIDTH=\"1\"/>"
          "</FIELD_PROXY></FIELD>"
          "<FIELD ID=\"2\" IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"16\"><FIELD_PROXY>"
            "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"06\" VALUE_WIDTH=\"1\"/>"
          "</FIELD_PROXY></FIELD>"
        "</MSG>"
        "<MSG ID=\"2\" NAME=\"GetLevel\"/>"
        "<MSG ID=\"3\" NAME=\"LevelReply\"/>";

    void fillAddress (XDSPGenericParameterID& address, unsigned int protocolID, unsigned int writeID = 1, unsigned int readID = 2)
    {
        bool changed = false;
        address.XsetDeviceIPString (C_deviceIP);
        address.XsetProtocolID (protocolID, changed);
        address.XsetWriteMessageID (writeID, changed);
        address.XsetWriteReplyMessageID (3, changed);
        address.XsetReadMessageID (readID, changed);
        address.XsetReadReplyMessageID (3, changed);
        address.XaddKeyAttr ((unsigned char) 1);
        address.XaddKeyAttr ((int) 700);
        address.XregenerateProxyKey();
    }

    std::unique_ptr<XDSPGenericProxy> makeGenericProxy (XDSPGenericParameterID& address)
    {
        return makeValueProxy<XDSPGenericProxy> (XDSPProxyManager::C_genericProxyObjectID, &address);
    }

    // The level protocol filed, an engine installed and a proxy of a level parameter made, for
    // one test.
    struct LevelSetup
    {
        explicit LevelSetup (unsigned int readMessage = 2)
        {
            fileProtocol ("LevelProtocol", "0", C_messages);
            fillAddress (address, C_protocolID, 1, readMessage);
            proxy = makeGenericProxy (address);
        }

        FiledProtocolCleanup cleanup;
        InstalledEngine installed;
        ScopedProxyTiming timing { 20 };
        XDSPGenericParameterID address;
        std::unique_ptr<XDSPGenericProxy> proxy;
    };

    // Writes one value; true once the proxy is idle again.
    bool writeAndSettle (XDSPGenericProxy& proxy, int value)
    {
        var next (value);
        return proxy.XupdateNetwork (next, true) && waitUntilSettled (proxy, 5000);
    }
}

//==============================================================================
TEST (XDSPGenericProxy, GenericProtocolWritesAndReadsGoThroughTheEngineByTransport)
{
    FiledProtocolCleanup cleanup;
    InstalledEngine installed;
    ScopedProxyTiming timing (20);

    for (const auto* transport : { "0", "1" })
    {
        fileProtocol ("LevelProtocol", transport, C_messages);
        XDSPGenericParameterID address;
        fillAddress (address, C_protocolID);
        auto proxy = makeGenericProxy (address);
        ASSERT_NE (proxy, nullptr);
        EXPECT_TRUE (proxy->XgetProxyValueValidatedState()) << "confirmed from the start";
        EXPECT_EQ (proxy->XgetDeviceIDCache(), nullptr);

        ASSERT_TRUE (writeAndSettle (*proxy, 42));
        ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
        ASSERT_TRUE (waitUntil ([&] { return installed.engine->sent().size() == 2; }, 5000));
        ASSERT_TRUE (waitUntilSettled (*proxy, 5000));

        const auto sent = installed.engine->sent();
        const std::string expected = std::string (transport) == "0" ? "TCP" : "UDP";
        EXPECT_EQ (sent[0].transport, expected);
        EXPECT_EQ (sent[0].messageName, "SetLevel");
        EXPECT_EQ (sent[0].replyID, expected == "TCP" ? 3 : 0);
        EXPECT_EQ (sent[0].value, var (42));
        EXPECT_EQ (sent[0].deviceIP, C_deviceIP);
        EXPECT_EQ (sent[1].transport, expected);
        EXPECT_EQ (sent[1].messageName, "GetLevel");
        EXPECT_TRUE (sent[1].value.isVoid());

        proxy.reset();
        XDSPProxyManager::XclearInstance();
        installed.engine = std::make_shared<FakeEngine>();
        XGenericDSPService::XgetInstance()->XsetCommandSender (installed.engine);
    }
}

TEST (XDSPGenericProxy, WriteCarriesTheCurrentValuesOfItsSiblingParameters)
{
    LevelSetup level;
    auto& proxy = level.proxy;
    auto& address = level.address;
    auto& installed = level.installed;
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
    const auto sent = installed.engine->sent();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].dynamicValues, (std::vector<var> { var (55), var (56) }));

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
    XLuaDeviceDriverProcessor::Ptr driver (new FakeDriver());
    XLuaDeviceDriverManager::XgetInstance()->XsetDeviceDriverProcessor (C_deviceIP, driver);

    XDSPGenericParameterID address;
    fillAddress (address, C_driverID);
    auto proxy = makeGenericProxy (address);
    ASSERT_NE (proxy, nullptr);

    ASSERT_TRUE (writeAndSettle (*proxy, 17));
    const auto received = static_cast<FakeDriver*> (driver.get())->received();
    ASSERT_EQ (received.size(), 1u);
    EXPECT_EQ (received[0].first, C_deviceIP);
    EXPECT_EQ (received[0].second, var (17));

    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    EXPECT_TRUE (log.waitFor ("XDSPGenericProxy->xDSPRead: Does not support DSP read for Lua Driver parameters", 1, 3000));
    EXPECT_TRUE (waitUntilSettled (*proxy, 3000));
    XLuaDeviceDriverManager::XgetInstance()->XsetDeviceDriverProcessor (C_deviceIP, nullptr);
}

TEST (XDSPGenericProxy, WritesThatCannotBeMadeGoBackToIdleWithTheChangeMessage)
{
    // Each case: the proxy leaves the write, logs why, shows device values again, and writes
    // the next user value anew.
    FiledProtocolCleanup cleanup;
    ScopedProxyTiming timing (20);

    struct Case
    {
        const char* name;
        unsigned int protocolID;
        const char* transport;      // of the filed protocol
        unsigned int writeMessage;
        bool engine;                // an engine is installed
        bool engineSucceeds;
        const char* logged;
    };

    const Case cases[] = {
        { "no running driver",        C_driverID,   "0", 1, true,  true,  "No Lua driver is running for the device." },
        { "no definition range",      123,          "0", 1, true,  true,  "neither a generic protocol nor a Lua driver." },
        { "unsupported transport",    C_protocolID, "2", 1, true,  true,  "XDSPGenericProxy->xDSPWrite: Unsupported transport." },
        { "no write message",         C_protocolID, "0", 9, true,  true,  "XDSPGenericProxy->xDSPWrite: Protocol has no write message." },
        { "send failed",              C_protocolID, "0", 1, true,  false, "XDSPGenericProxy->xDSPWrite: Error sending Generic DSP TCP write command" },
        { "no engine running",        C_protocolID, "0", 1, false, true,  "No generic-protocol engine is running" },
    };

    for (const auto& testCase : cases)
    {
        LogCapture log;
        InstalledEngine installed;
        installed.engine->succeed = testCase.engineSucceeds;

        if (! testCase.engine)
            XGenericDSPService::XgetInstance()->XsetCommandSender (nullptr);

        fileProtocol ("LevelProtocol", testCase.transport, C_messages);
        XDSPGenericParameterID address;
        fillAddress (address, testCase.protocolID, testCase.writeMessage);
        auto proxy = makeGenericProxy (address);
        ASSERT_NE (proxy, nullptr) << testCase.name;
        ChangeCounter changes (*proxy);

        var value (8);
        ASSERT_TRUE (proxy->XupdateNetwork (value, false)) << testCase.name;
        ASSERT_TRUE (log.waitFor (testCase.logged, 1, 5000)) << testCase.name;
        ASSERT_TRUE (waitUntilSettled (*proxy, 5000)) << testCase.name;
        EXPECT_TRUE (pumpUntil ([&] { return changes.count > 0; }, 2000)) << testCase.name;

        var reported (2);
        proxy->XupdateUIObject (reported);
        EXPECT_EQ (proxy->XgetProxyDSPValue(), var (2)) << testCase.name << ": device values show again";

        var again (8);
        ASSERT_TRUE (proxy->XupdateNetwork (again, false)) << testCase.name;
        EXPECT_TRUE (log.waitFor (testCase.logged, 2, 5000)) << testCase.name << ": the same value is tried anew";
        EXPECT_TRUE (waitUntilSettled (*proxy, 5000)) << testCase.name;
    }
}

TEST (XDSPGenericProxy, ReadsWithoutAReadMessageSendNothing)
{
    LevelSetup level (0);
    ASSERT_NE (level.proxy, nullptr);
    auto& proxy = level.proxy;
    auto& installed = level.installed;

    ASSERT_TRUE (proxy->XreadProxyDSPValueFromNetwork());
    ASSERT_TRUE (waitUntilSettled (*proxy, 3000));
    EXPECT_TRUE (installed.engine->sent().empty());
}

TEST (XDSPGenericProxy, ReloadedDefinitionsAreNeverFreedUnderARunningWrite)
{
    // The engine holds the first write until the definitions were replaced and the proxy took
    // the new ones; only then does it read the message it was given (freed memory here is what
    // AddressSanitizer reports).
    LevelSetup level;
    auto& proxy = level.proxy;
    auto& address = level.address;
    auto& installed = level.installed;
    ASSERT_NE (proxy, nullptr);

    std::mutex gateLock;
    std::condition_variable gate;
    bool inside = false, release = false;
    installed.engine->beforeSending = [&]
    {
        std::unique_lock<std::mutex> hold (gateLock);
        inside = true;
        gate.notify_all();
        gate.wait_for (hold, std::chrono::seconds (10), [&] { return release; });
    };

    var value (3);
    ASSERT_TRUE (proxy->XupdateNetwork (value, false));
    {
        std::unique_lock<std::mutex> hold (gateLock);
        ASSERT_TRUE (gate.wait_for (hold, std::chrono::seconds (10), [&] { return inside; }));
    }

    fileProtocol ("LevelProtocol", "0", C_messages.replace ("SetLevel", "SetLevelAgain"));
    proxy->XreInitializeGenericProtocolDescription();
    {
        std::lock_guard<std::mutex> hold (gateLock);
        release = true;
    }
    gate.notify_all();
    ASSERT_TRUE (waitUntilSettled (*proxy, 5000));
    installed.engine->beforeSending = nullptr;

    // The next write takes the new description.
    ASSERT_TRUE (writeAndSettle (*proxy, 4));
    const auto sent = installed.engine->sent();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0].messageName, "SetLevel");
    EXPECT_EQ (sent[0].messageCount, 3);
    EXPECT_EQ (sent[1].messageName, "SetLevelAgain");

    // A definition that is gone leaves the proxy without a protocol.
    LogCapture log;
    XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryGenericProtocol, C_protocolID);
    proxy->XreInitializeGenericProtocolDescription();
    var next (5);
    ASSERT_TRUE (proxy->XupdateNetwork (next, false));
    EXPECT_TRUE (log.waitFor ("XDSPGenericProxy->xDSPWrite: Invalid protocol.", 1, 3000));
    EXPECT_TRUE (waitUntilSettled (*proxy, 3000));
}

// The service tells protocols apart by their description: every proxy of one protocol hands it
// the definition's one description, and keeps the definition it bound to until it binds again.
TEST (XDSPGenericProxy, ProxiesOfOneProtocolShareTheDefinitionsDescription)
{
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
    const auto replacement = fileProtocol ("LevelProtocol", "0", C_messages);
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
    EXPECT_TRUE (log.waitFor ("XDSPGenericProxy->xDSPWrite: Null parameter ID.", 1, 3000));
    EXPECT_TRUE (waitUntilSettled (*proxy, 3000));
}
