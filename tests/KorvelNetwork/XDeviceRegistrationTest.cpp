/*
 * Checks what a registration returns, what it writes into the caller's message and the log, and
 * what can be looked up afterwards. The protocol test drives a service run without clients, so it
 * needs no device. The Lua tests share a fixture and go through the manager singleton: they
 * register, wait for the script's start to end, then fetch the processor by address and read its
 * console. Messages often start as "earlier\n", which tells text left alone from text replaced or
 * appended to.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelUtility/XLiteral.h"
#include "support/LuaDriverFixtures.h"
#include "support/RunningGenericService.h"

#include <gtest/gtest.h>

// The registration of a device with its generic protocol or Lua driver: the generic-protocol
// service files the device's endpoint with its protocol; the driver manager files one script
// processor per device address and starts its script.
using namespace korveltest;

namespace
{
    struct XLuaRegistrationTest : public testing::Test
    {
        static XLuaDeviceDriverManager& manager()    { return *XLuaDeviceDriverManager::XgetInstance(); }

        // Members are built in this order and destroyed in reverse, so this one exists before the
        // driver is made and outlives it.
        ScopedLuaDrivers drivers;
        // The script defines an empty initialization function, so its start succeeds without doing
        // anything.
        LuaDriverPtr driver = makeLuaDriver (4000200, "function LuaDriverInitialization (id, ip, parameters) end");
        XDeviceGenericParameterID parameter;
    };
}

TEST (XGenericProtocolRegistration, TheServiceRegistersTheDeviceWithItsProtocol)
{
    // Without clients nothing is connected: only what the service files matters here.
    RunningGenericService running (false);
    auto& service = running.service;
    const auto description = readGenericProtocol ("<DEFINITION TRANSPORT=\"0\" REMOTE_PORT=\"4100\"/>");
    // Same text as above but a second object: its refusal below shows that equal content does not
    // make it the same protocol.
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
    EXPECT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.6", driver.get(), &parameter, message));
    EXPECT_TRUE (message.isEmpty());
    const auto processor = manager().XgetDeviceDriverProcessor ("10.0.0.6");
    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (processor->XgetDeviceIP(), "10.0.0.6");
    // The console is read only after the start has ended; before that, the completion line might
    // not be there yet.
    ASSERT_TRUE (waitForLuaStart (processor.get()));
    EXPECT_TRUE (processor->XgetConsoleMessage().endsWith ("------ Lua Driver Initialization Complete Successfully -------\n"));

    // The address is taken now; no valid non-zero address is refused the same way.
    for (const String ip : { "10.0.0.6", "", "0.0.0.0", "10.0.0", "10.0.0.300" })
    {
        String refused ("earlier\n");
        EXPECT_FALSE (manager().XregisterLuaDeviceDriverProcessing (ip, driver.get(), &parameter, refused)) << ip;
        EXPECT_EQ (refused, "Device Driver already registered for IP address : " + ip);
    }
    EXPECT_EQ (manager().XgetDeviceDriverProcessor ("10.0.0.6"), processor) << "the first one runs on";
}

// Registration succeeds even when the script cannot load: the caller's message stays empty, and
// the failure shows only in the log and the processor's console.
TEST_F (XLuaRegistrationTest, AProcessorWhoseScriptFailsIsRegisteredAndLogged)
{
    const auto failing = makeLuaDriver (4000201, "this is no Lua");
    String message;
    {
        XLogCapture log;
        EXPECT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.7", failing.get(), &parameter, message));
        // This wait is also true for a script that failed, so it means the start was tried, not
        // that it worked. Counting the log line earlier could miss it.
        ASSERT_TRUE (waitForLuaStart ("10.0.0.7"));
        EXPECT_EQ (log.XcountErrorLines ("XLuaDeviceDriverManager->XregisterLuaDeviceDriverProcessing: The Lua driver of device "
                                         "10.0.0.7 did not start; its console tells why."), 1);
    }
    EXPECT_TRUE (message.isEmpty());
    const auto processor = manager().XgetDeviceDriverProcessor ("10.0.0.7");
    ASSERT_NE (processor, nullptr);
    EXPECT_TRUE (processor->XgetConsoleMessage().contains ("*** Error *** error detected trying to load Lua Script\n"));

    // A script that starts is not logged.
    XLogCapture log;
    EXPECT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.8", driver.get(), &parameter, message));
    ASSERT_TRUE (waitForLuaStart ("10.0.0.8"));
    // The absence of the line proves something only because the start has ended by now.
    EXPECT_FALSE (log.XgetText().contains ("did not start"));
}

TEST_F (XLuaRegistrationTest, WithoutADriverNothingIsRegistered)
{
    String message ("earlier\n");
    {
        XLogCapture log;
        EXPECT_FALSE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.10", nullptr, &parameter, message));
        EXPECT_EQ (log.XcountErrorLines ("XLuaDeviceDriverManager->XregisterLuaDeviceDriverProcessing: No Lua driver given. "
                                         "Device 10.0.0.10 not registered!"), 1);
    }
    // Here the text is appended, so the earlier line stays in front, unlike the refusal of a taken
    // address, which replaces it.
    EXPECT_EQ (message, "earlier\nNo Lua device driver for device 10.0.0.10. Device not registered.\n");

    XLogCapture quiet;
    // The refused call left no processor behind, so the address is still free and the same
    // registration succeeds once a driver is given.
    EXPECT_EQ (manager().XgetDeviceDriverProcessor ("10.0.0.10"), nullptr);
    EXPECT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("10.0.0.10", driver.get(), &parameter, message));
}
