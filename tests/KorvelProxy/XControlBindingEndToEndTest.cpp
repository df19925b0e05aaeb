#include "ControlBindingEndToEndSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

// Panel controls against a fake Taldor processor in the peer namespace, through the real DSP
// proxy manager, value proxies and Taldor service: a user's value goes out as the processor's
// "Set", pushed "Update" values come back to the controls' listeners, controls of one parameter
// share its proxy and subscription, and a control is online only when all its proxies are.

using namespace korveltest;
using namespace korveltest::taldordevice;

using namespace ControlBindingEndToEnd;

//==============================================================================
// The user's 37 on a control of UI range 0 to 100 in steps of 10 is written as 30, paced by the
// control's own interval, and the next value follows it.
TEST_F (ControlBindingEndToEndTest, AUsersValueIsSnappedAndWrittenToTheProcessor)
{
    auto& gain = connect ("MAX=\"100\" MIN=\"0\" STEP=\"10\" NET_DELAY=\"300\"", xaddress (2, 2));
    ASSERT_EQ (gain.proxyList.size(), 1);
    auto* proxy = gain.proxyList[0];
    EXPECT_TRUE (gain.XisControllingOnlineDevice());

    ASSERT_TRUE (gain.XupdateNetworkDSPValue (37));
    EXPECT_EQ (gain.XgetUIRawValue(), 30);
    ASSERT_TRUE (pumpUntil ([&] { return sent ("Set", C_gainTarget).size() == 1; }, C_waitMs));
    EXPECT_EQ (sent ("Set", C_gainTarget), (std::vector<std::string> { "30" }));
    EXPECT_EQ (proxy->XgetWriteInterval(), 300);

    ASSERT_TRUE (gain.XupdateNetworkDSPValue (88));
    ASSERT_TRUE (pumpUntil ([&] { return sent ("Set", C_gainTarget).size() == 2; }, C_waitMs));
    EXPECT_EQ (sent ("Set", C_gainTarget), (std::vector<std::string> { "30", "80" }));

    // The command texts come from the proxy, for the control's value.
    String write, read;
    gain.XobtainDSPWriteCommandString (write);
    gain.XobtainDSPReadCommandString (read);
    EXPECT_TRUE (write.contains (C_gainTarget) && write.contains ("80")) << write;
    EXPECT_TRUE (read.contains (C_gainTarget)) << read;
}

// Two meters of one level share its proxy and its one subscription; the processor's pushed
// value reaches both views in the controls' scale (one decimal, in dB).
TEST_F (ControlBindingEndToEndTest, ControlsOfOneParameterShareOneProxyAndOneSubscription)
{
    auto& first = connect ({}, xaddress (1, 1));
    auto& second = connect ({}, xaddress (1, 1));
    ASSERT_EQ (first.proxyList.size(), 1);
    ASSERT_EQ (second.proxyList.size(), 1);
    auto* proxy = dynamic_cast<XDSPKorvelProxy*> (first.proxyList[0]);
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (second.proxyList[0], proxy);
    EXPECT_EQ (proxy->XgetReferenceCount(), 2);
    EXPECT_EQ (manager->XgetNumberOfProxies ((long long) C_processor), 1);
    EXPECT_TRUE (first.XisPeriodicBroadcast());

    first.XsubscribeTaldorDSPValueUpdate (true);
    second.XsubscribeTaldorDSPValueUpdate (true);
    EXPECT_EQ (proxy->XgetSubscriptionCount(), 2);
    ASSERT_TRUE (device.waitFor ("Subscribe", device.updatePort(), 1, C_waitMs));
    ASSERT_TRUE (pumpUntil ([&] { return device.openUpdateConnections() == 1; }, C_waitMs));

    view.calls.clear();
    ASSERT_EQ (device.pushToUpdateConnections (TaldorWire::frame ("Update", { { C_levelTarget, "-123" } })), 1);
    ASSERT_TRUE (pumpUntil ([&] { return first.XisOnline() && second.XisOnline() && first.XgetDSPRawValue() == var (-123)
                                         && second.XgetDSPRawValue() == var (-123); }, C_waitMs));

    // Confirmed by the processor: online and the value, each told once (in the order the
    // proxy's messages came).
    for (auto* meter : { &first, &second })
    {
        auto calls = view.of (meter);
        std::sort (calls.begin(), calls.end());
        EXPECT_EQ (calls, (std::vector<std::string> { "online true", "value" }));
        EXPECT_EQ (meter->XgetDSPRawValue(), var (-123));
        EXPECT_DOUBLE_EQ (meter->XgetUIValue(), -12.3);
        EXPECT_EQ (meter->XgetDisplayString(), "-12.3dB");
        EXPECT_TRUE (meter->XisOnline());
    }

    EXPECT_EQ (subscribed(), (std::vector<std::string> { C_levelTarget }));
    Array<const String*> listed;
    manager->XgetAllSubscriptionTargetForDevice ((long long) C_processor, listed);
    EXPECT_EQ (listed.size(), 1);

    // A gain is not pushed: its control has nothing to subscribe.
    auto& gain = connect ({}, xaddress (2, 2));
    EXPECT_FALSE (gain.XisPeriodicBroadcast());
    gain.XsubscribeTaldorDSPValueUpdate (true);
    EXPECT_EQ (dynamic_cast<XDSPKorvelProxy*> (gain.proxyList[0])->XgetSubscriptionCount(), 0);
}

// A control of a level and a meter goes online only when both proxies are online and hold a
// value the processor confirmed.
TEST_F (ControlBindingEndToEndTest, AControlIsOnlineOnlyWhenEveryProxyIsOnlineAndValidated)
{
    auto& level = connect ({}, xaddress (1, 1));
    level.XsubscribeTaldorDSPValueUpdate (true);
    ASSERT_TRUE (device.waitFor ("Subscribe", device.updatePort(), 1, C_waitMs));
    ASSERT_TRUE (pumpUntil ([&] { return device.openUpdateConnections() == 1; }, C_waitMs));

    // Listeners are called from the last added: a message that reached the level control
    // reached the two-parameter control before it.
    auto& both = connect ({}, xaddress (1, 1) + xaddress (1, 3));
    ASSERT_EQ (both.proxyList.size(), 2);
    EXPECT_TRUE (both.proxyList[0]->XgetProxyOnlineStatus());
    EXPECT_FALSE (both.XisOnline()) << "no value is confirmed yet";
    EXPECT_EQ (view.of (&both).back(), "online false");

    ASSERT_EQ (device.pushToUpdateConnections (TaldorWire::frame ("Update", { { C_levelTarget, "40" } })), 1);
    ASSERT_TRUE (pumpUntil ([&] { return level.XgetDSPRawValue() == var (40); }, C_waitMs));
    EXPECT_TRUE (level.XisOnline());
    EXPECT_FALSE (both.XisOnline()) << "the meter's value is not confirmed";

    ASSERT_EQ (device.pushToUpdateConnections (TaldorWire::frame ("Update", { { C_meterTarget, "55" } })), 1);
    ASSERT_TRUE (pumpUntil ([&] { return both.XisOnline(); }, C_waitMs));
    const auto calls = view.of (&both);
    EXPECT_EQ (std::count (calls.begin(), calls.end(), "online true"), 1);
}
