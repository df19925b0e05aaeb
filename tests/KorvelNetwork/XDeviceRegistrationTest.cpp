#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "support/RecordingDeviceRegistration.h"

#include <gtest/gtest.h>

// The registration of a device with its generic protocol or Lua driver: the service and the
// manager keep their checks and hand the work to what the protocol engine and the driver
// runtime install; while nothing is installed a registration fails with its reason.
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

TEST (XGenericProtocolRegistration, TheInstalledProcessingRegistersTheDevice)
{
    auto* service = XGenericDSPService::XgetInstance();
    XGenericProtocolDescription description;
    XDeviceGenericParameterID parameter;

    // Nothing installed: refused, with a line for the user and one in the log.
    {
        String message ("earlier\n");
        XLogCapture log;
        EXPECT_FALSE (service->XregisterGenericProtocolProcessing ("10.0.0.5", &description, &parameter, message));
        EXPECT_EQ (message, "earlier\nGeneric protocol processing is not running. Device 10.0.0.5 not registered.\n");
        EXPECT_EQ (log.XcountErrorLines ("XGenericDSPService->XregisterGenericProtocolProcessing: No generic-protocol processing "
                                         "is running. Device 10.0.0.5 not registered!"), 1);
    }

    auto processing = std::make_shared<RecordingProtocolProcessing>();
    service->XsetProtocolProcessing (processing);

    for (const bool accept : { true, false })
    {
        processing->accept = accept;
        String message;
        EXPECT_EQ (service->XregisterGenericProtocolProcessing ("10.0.0.5", &description, &parameter, message), accept);
        EXPECT_EQ (processing->lastDescription, &description);
        EXPECT_EQ (processing->lastParameter, &parameter);
        EXPECT_EQ (message, accept ? String() : processing->refusal);
    }
    EXPECT_EQ (processing->calls.size(), 2);

    // No description: refused before the processing is asked.
    String message;
    XLogCapture log;
    EXPECT_FALSE (service->XregisterGenericProtocolProcessing ("10.0.0.5", nullptr, &parameter, message));
    EXPECT_TRUE (message.contains ("10.0.0.5"));
    EXPECT_EQ (processing->calls.size(), 2);

    service->XsetProtocolProcessing (nullptr);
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
