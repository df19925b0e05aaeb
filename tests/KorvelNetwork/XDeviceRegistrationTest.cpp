#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelUtility/XLiteral.h"
#include "support/RecordingDeviceRegistration.h"
#include "support/RunningGenericService.h"

#include <gtest/gtest.h>

// The registration of a device with its generic protocol or Lua driver: the generic-protocol
// service files the device's endpoint with its protocol; the driver manager keeps its checks and
// hands the work to what the driver runtime installs, and while nothing is installed a
// registration fails with its reason.
using namespace korveltest;

namespace
{
    struct XLuaRegistrationTest : public testing::Test
    {
        static XLuaDeviceDriverManager& manager()    { return *XLuaDeviceDriverManager::XgetInstance(); }

        InstalledRegistration installed;
        std::shared_ptr<RecordingDriverStarter> starter = installed.starter;
        XLuaDeviceDriverDefinition driver;
        XDeviceGenericParameterID parameter;
    };
}

TEST (XGenericProtocolRegistration, TheServiceRegistersTheDeviceWithItsProtocol)
{
    // Without clients nothing is connected: only what the service files matters here.
    RunningGenericService running (false);
    auto& service = running.service;
    const auto description = readGenericProtocol ("<DEFINITION TRANSPORT=\"0\" REMOTE_PORT=\"4100\"/>");
    const auto other = readGenericProtocol ("<DEFINITION TRANSPORT=\"0\" REMOTE_PORT=\"4100\"/>");
    XDeviceGenericParameterID parameter;

    // No description: refused, the message left as it was, a line in the log.
    {
        String message ("earlier\n");
        XLogCapture log;
        EXPECT_FALSE (service.XregisterGenericProtocolProcessing ("10.0.0.5", nullptr, &parameter, message));
        EXPECT_EQ (message, "earlier\n");
        EXPECT_EQ (log.XcountErrorLines ("XGenericDSPService->XregisterGenericProtocolProcessing: Null protocol description for device "
                                         "10.0.0.5. Registration Aborted!"), 1);
    }

    // The device's endpoint takes its protocol, again and again, and no other.
    for (int round = 0; round < 2; ++round)
    {
        String message;
        EXPECT_TRUE (service.XregisterGenericProtocolProcessing ("10.0.0.5", description.get(), &parameter, message));
        EXPECT_TRUE (message.isEmpty());
    }

    String message ("earlier\n");
    XLogCapture log;
    EXPECT_FALSE (service.XregisterGenericProtocolProcessing ("10.0.0.5", other.get(), &parameter, message));
    EXPECT_EQ (message, XLiteral::XgetString (236) + "10.0.0.5");
    EXPECT_TRUE (service.XregisterGenericProtocolProcessing ("10.0.0.6", other.get(), &parameter, message));
}

TEST_F (XLuaRegistrationTest, ADeviceAddressGetsOneDriverProcessor)
{
    String message;
    EXPECT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.6", &driver, &parameter, message));
    EXPECT_TRUE (message.isEmpty());
    EXPECT_EQ (starter->lastDriver, &driver);
    EXPECT_EQ (starter->lastParameter, &parameter);
    EXPECT_NE (manager().XgetDeviceDriverProcessor ("10.0.0.6"), nullptr);

    // The address is taken now; no valid non-zero address is refused the same way.
    for (const String ip : { "10.0.0.6", "", "0.0.0.0", "10.0.0", "10.0.0.300" })
    {
        String refused ("earlier\n");
        EXPECT_FALSE (manager().XregisterLuaDeviceDriverProcessing (ip, &driver, &parameter, refused)) << ip;
        EXPECT_EQ (refused, "Device Driver already registered for IP address : " + ip);
    }
    EXPECT_EQ (starter->calls, StringArray ("10.0.0.6 0"));
}

TEST_F (XLuaRegistrationTest, AProcessorThatDoesNotStartLeavesTheAddressFree)
{
    starter->accept = false;
    String message ("earlier\n");
    EXPECT_FALSE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.7", &driver, &parameter, message));
    EXPECT_EQ (message, "earlier\n" + starter->refusal);

    starter->accept = true;
    XLogCapture quiet;
    EXPECT_EQ (manager().XgetDeviceDriverProcessor ("10.0.0.7"), nullptr);
    EXPECT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.7", &driver, &parameter, message));
}

TEST_F (XLuaRegistrationTest, AnAddressBeingRegisteredIsNotRegisteredTwice)
{
    // The starter runs outside the manager's lock: a registration of the same address meanwhile
    // is refused, one of another address goes through.
    bool sameAddress = true, otherAddress = false;
    String inner;
    starter->duringStart = [&]
    {
        sameAddress = manager().XregisterLuaDeviceDriverProcessing ("10.0.0.8", &driver, &parameter, inner);
        String other;
        otherAddress = manager().XregisterLuaDeviceDriverProcessing ("10.0.0.9", &driver, &parameter, other);
    };

    String message;
    EXPECT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.8", &driver, &parameter, message));
    EXPECT_FALSE (sameAddress);
    EXPECT_EQ (inner, "Device Driver already registered for IP address : 10.0.0.8");
    EXPECT_TRUE (otherAddress);
}

TEST_F (XLuaRegistrationTest, WithoutRuntimeOrDriverNothingIsRegistered)
{
    String message ("earlier\n");
    {
        XLogCapture log;
        EXPECT_FALSE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.10", nullptr, &parameter, message));
        EXPECT_EQ (log.XcountErrorLines ("XLuaDeviceDriverManager->XregisterLuaDeviceDriverProcessing: No Lua driver given. "
                                         "Device 10.0.0.10 not registered!"), 1);
    }
    EXPECT_EQ (message, "earlier\nNo Lua device driver for device 10.0.0.10. Device not registered.\n");

    manager().XsetDriverProcessorStarter (nullptr);
    message.clear();
    XLogCapture log;
    EXPECT_FALSE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.10", &driver, &parameter, message));
    EXPECT_EQ (message, "Lua device driver runtime is not running for device 10.0.0.10. Device not registered.\n");
    EXPECT_EQ (log.XcountErrorLines ("XLuaDeviceDriverManager->XregisterLuaDeviceDriverProcessing: No Lua driver runtime is running. "
                                     "Device 10.0.0.10 not registered!"), 1);
    EXPECT_TRUE (starter->calls.isEmpty());
}
