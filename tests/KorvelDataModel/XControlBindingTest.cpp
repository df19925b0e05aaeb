/*
 * Runs a table of named edge cases through one parameterised test, each case a function that
 * receives the fixture. A case makes its controls with read or keep, connects them online to
 * recording proxies or offline to the fixture's module, and then drives values in one of two
 * directions. Outward, it calls XupdateNetworkDSPValue and looks at the proxy's writes or the
 * module's stored value. Inward, it sets a report on a proxy and hands that proxy to
 * changeListenerCallback. One listener records what the controls announce, so cases clear its
 * calls after the setup steps they do not want to count.
 */
#include "KorvelJuceHeader.h"
#include "KorvelUtility/XUtility.h"
#include "XControlBaseTestKind.h"
#include "XModuleValueTestSupport.h"
#include "XRecordingValueProxy.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelProxy/XDSPProxyManager.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

// The control's value binding against value proxies that record what they are given (made
// through the proxy manager's maker seam) and a real module for offline mode: a user's value
// out, a device's value back, the online rules, offline mode and the remaps.

using namespace XControlBaseTest;

namespace
{
    // The same number stands in the definition text and in xmakeBindingObject; if they differ, the
    // fixture gets no module of the type it expects and SetUp fails.
    constexpr KorvelObjectID C_bindModuleID = 6100905;
    constexpr long long C_device = 0x001C2B000042ll;

    // GAIN 0 to 1000, LEVEL with one decimal, STILL without a live value; each one per module
    // (channel 255).
    const char* const C_bindModuleDefinition =
        "<DEFINITION ID=\"6100905\" NAME=\"CTLBIND\">"
        "<DSP_PARAMETER ID=\"1\" NAME=\"LEVEL\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"-1000\" D_MAX=\"1000\" D_STEP=\"1\" PRECISION=\"1\" UNIT=\"dB\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"GAIN\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"1000\" D_STEP=\"1\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"STILL\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" D_MIN=\"0\" D_MAX=\"10\" D_STEP=\"1\" NON_CURRENT_VALUE_PARAM=\"TRUE\"/>"
        "</DEFINITION>";

    // Only the module's ID is handled here. Other IDs go on to the shared maker with the same
    // out-parameters, because replacing the maker must not stop the test controls from being
    // created.
    XBaseObject* xmakeBindingObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id == C_bindModuleID)
            return new XModuleValueTest::XTestModule();
        return xmakeTestKind (id, data, gui, names, ids);
    }

    using XStrings = std::vector<std::string>;

    // Declared ahead because the two types need each other: the fixture takes the case as its
    // parameter type, and the case holds a function on the fixture.
    struct XBindingCase;

    // Controls, their recording proxies and one module of the parameters; the cases of the table
    // work on it through its public members.
    class XControlBindingTest : public XDefinitionFixture, public testing::WithParamInterface<XBindingCase>
    {
    public:
        XControlBindingTest() : XDefinitionFixture (C_bindModuleDefinition, C_bindModuleID) {}

        void SetUp() override
        {
            XDefinitionFixture::SetUp();
            // Set before XcreateObject below, which relies on this maker for the module.
            XBaseObject::XsetTestObjectMaker (&xmakeBindingObject);
            // The maker works on the fixture's own members: a case may change refuseProxyNumber
            // after this call and still expect the next request to be refused.
            xinstallRecordingProxyMaker (proxies, proxiesAsked, refuseProxyNumber);
            // If the maker returned some other type, the cast gives null and the assertion stops
            // the case before its body uses the module.
            module.reset (dynamic_cast<XModuleValueTest::XTestModule*> (XBaseObject::XcreateObject (C_bindModuleID, nullptr, nullptr)));
            ASSERT_NE (module, nullptr);
            // The module's current values, one per parameter.
            ASSERT_TRUE (module->XsetAuxCountForTest (1));
        }

        void TearDown() override
        {
            // The controls let their proxies go before the manager deletes them.
            controls.clear();
            module.reset();
            XDSPProxyManager::XclearInstance();
            // The installed maker refers to members of this fixture, so it must not outlive it. An
            // empty one is put back before the fixture is destroyed.
            XDSPProxyManager::XsetTestProxyMaker ({});
            XDefinitionFixture::TearDown();
        }

        // A kind-1 control read from its element: the attributes and one address per parameter
        // number (module type 2), listened to by the recorder.
        XTestControlKind& read (const String& attributes, std::initializer_list<int> parameters)
        {
            String children;
            for (auto parameter : parameters)
                children << "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"CTLBIND\" MID=\"3\" MT=\"2\" C=\"255\" A=\"0\" P=\"" << parameter << "\"/>";
            return keep (xread (xcontrolElement (attributes, children)));
        }

        // Takes ownership and returns a reference that stays valid when more controls are added:
        // the vector may move its pointers, but the controls themselves stay where they are.
        XTestControlKind& keep (std::unique_ptr<XTestControlKind> control)
        {
            control->XaddControlComponentListener (&listener);
            controls.push_back (std::move (control));
            return *controls.back();
        }

        // Gives null when the entry is not a recording proxy, so cases assert on the result before
        // they look at its writes.
        static XRecordingProxy* proxyOf (XTestControlKind& control, int index)
        {
            return dynamic_cast<XRecordingProxy*> (control.proxyList[index]);
        }

        // Reads the module under the key generated from the control's own address, so index counts
        // the control's parameters, not the definition's. The check is an EXPECT because a fatal
        // ASSERT cannot be used in a function that returns a value; on failure the result is an
        // empty var.
        var moduleValue (XTestControlKind& control, int index)
        {
            var value;
            EXPECT_TRUE (module->XgetCurrentValue ((unsigned int) control.parameterList[index]->XgenerateParamKey(), value));
            return value;
        }

        std::vector<std::unique_ptr<XTestControlKind>> controls;
        // Not owned: the proxy manager deletes these objects, so the pointers are good only until
        // XclearInstance in TearDown.
        std::vector<XRecordingProxy*> proxies;
        std::unique_ptr<XModuleValueTest::XTestModule> module;
        XRecordingControlListener listener;
        int proxiesAsked = 0;
        // Counted from 1 over the requests made so far, so 0 refuses none.
        int refuseProxyNumber = 0;
    };

    // One edge case of the binding: what it does to the fixture and what it checks.
    struct XBindingCase
    {
        // Becomes part of the test's name, so it must be unique in the table and use only letters,
        // digits and underscores.
        const char* name;
        std::function<void (XControlBindingTest&)> run;
    };

    // The kinds other than 1, each made with its own empty address.
    std::unique_ptr<XTestControlKind> xcontrolOfKind (int kind)
    {
        auto control = std::make_unique<XTestControlKind>();
        switch (kind)
        {
            case XControlBaseComponent::C_controlType3rdParty:   control->XcreateInitial3rdPartyControlParameter(); break;
            case XControlBaseComponent::C_controlTypeGeneric:    control->XcreateInitialGenericControlParameter(); break;
            case XControlBaseComponent::C_controlTypeLuaDriver:  control->XcreateInitialLuaDriverControlParameter(); break;
            // Reached with the Bellaforte kind, whose type and address are set by hand here.
            // Another number would get a Bellaforte address too, so callers pass 2 to 5.
            default:
                control->controlType = kind;
                control->XaddDSPParameter (new XDSPBellaforteParameterID());
                break;
        }
        return control;
    }

    const XBindingCase C_cases[] = {
        { "AnEqualValueSendsNothingUnlessForced", [] (XControlBindingTest& t)
        {
            auto& control = t.read ("NET_DELAY=\"300\"", { 2 });
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            t.listener.calls.clear();
            auto* proxy = t.proxyOf (control, 0);
            ASSERT_NE (proxy, nullptr);

            // Both calls return true, but only the first one writes: true means the value was
            // accepted, not that something was sent.
            EXPECT_TRUE (control.XupdateNetworkDSPValue (500));
            EXPECT_TRUE (control.XupdateNetworkDSPValue (500));
            ASSERT_EQ (proxy->writes.size(), 1u);
            EXPECT_EQ (proxy->writes[0].value, var (500));
            EXPECT_FALSE (proxy->writes[0].force);
            // The interval passed to the proxy is the control's NET_DELAY.
            EXPECT_EQ (proxy->writes[0].interval, 300);

            // With writeUnchanged set, the same 500 goes out again, now with the force flag so
            // that the proxy can tell it from an ordinary write.
            control.writeUnchanged = true;
            EXPECT_TRUE (control.XupdateNetworkDSPValue (500));
            ASSERT_EQ (proxy->writes.size(), 2u);
            EXPECT_TRUE (proxy->writes[1].force);
            // A user's own change tells no listener.
            EXPECT_EQ (t.listener.calls.size(), 0u);
        } },

        { "AValueSnapsToTheUIStepInsideTheUIRange", [] (XControlBindingTest& t)
        {
            auto& control = t.read ("MAX=\"100\" MIN=\"0\" STEP=\"10\"", { 2 });
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            auto* proxy = t.proxyOf (control, 0);
            ASSERT_NE (proxy, nullptr);

            // 37 -> 30; at or past either end a value passes unchanged.
            const std::pair<int, int> rows[] = { { 37, 30 }, { 100, 100 }, { 150, 150 }, { -5, -5 } };
            for (auto [given, sent] : rows)
            {
                // The step rounds down, not to the nearest: 37 is closer to 40 but becomes 30.
                // Values outside 0 to 100 are not clamped either, so 150 and -5 reach the proxy as
                // given.
                EXPECT_TRUE (control.XupdateNetworkDSPValue (given));
                EXPECT_EQ (control.XgetUIRawValue(), sent) << given;
                EXPECT_EQ (proxy->writes.back().value, var (sent)) << given;
            }
            EXPECT_EQ (proxy->writes.size(), 4u);
        } },

        { "TextToAThirdPartyControlIsRefused", [] (XControlBindingTest& t)
        {
            auto& control = t.keep (xthirdPartyControl (0, 255, 0, 0, 100));
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            ASSERT_NE (t.proxyOf (control, 0), nullptr);
            const var before = control.XgetDSPRawValue();
            const int uiBefore = control.XgetUIRawValue();

            XLogCapture log;
            // The refusal comes before anything is stored, which is why the device value, the
            // shown value and the proxy's writes are all checked afterwards.
            EXPECT_FALSE (control.XupdateNetworkDSPValue (String ("loud")));
            EXPECT_EQ (log.XcountErrorLines ("XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter"), 1);
            EXPECT_EQ (control.XgetDSPRawValue(), before);
            EXPECT_EQ (control.XgetUIRawValue(), uiBefore);
            EXPECT_TRUE (t.proxyOf (control, 0)->writes.empty());
        } },

        { "AThirdPartyControlWritesItsValueMappedIntoTheDeviceRange", [] (XControlBindingTest& t)
        {
            auto& control = t.keep (xthirdPartyControl (0, 255, 0, 0, 100));
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            EXPECT_TRUE (control.XupdateNetworkDSPValue (50));
            EXPECT_EQ (control.XgetUIRawValue(), 50);
            // 50 out of 100 is half of the device range 0 to 255, that is 127.5, and the fraction
            // is cut off to give 127.
            EXPECT_EQ (t.proxyOf (control, 0)->writes.back().value, var (127));

            // An empty UI range maps nothing: the device value stays.
            auto& empty = t.keep (xthirdPartyControl (0, 255, 0, 10, 10));
            empty.XconnectOnlineDSPProxyMode (C_device + 1, nullptr);
            const var before = empty.XgetDSPRawValue();
            // The UI range 10 to 10 has no width to scale by. The call still succeeds and the
            // shown value becomes 10, but no new device value is computed from it.
            EXPECT_TRUE (empty.XupdateNetworkDSPValue (10));
            EXPECT_EQ (empty.XgetUIRawValue(), 10);
            EXPECT_EQ (empty.XgetDSPRawValue(), before);
        } },

        { "ARealNumberToAGenericControlKeepsItsFraction", [] (XControlBindingTest& t)
        {
            auto& control = t.keep (xcontrolOfKind (XControlBaseComponent::C_controlTypeGeneric));
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            auto* proxy = t.proxyOf (control, 0);
            ASSERT_NE (proxy, nullptr);

            // The control holds the number twice: the shown value is an integer, so 2.9 becomes 2,
            // while the device value, the display text and the write keep 2.9.
            EXPECT_TRUE (control.XupdateNetworkDSPValue (2.9));
            EXPECT_EQ (control.XgetUIRawValue(), 2);
            EXPECT_EQ ((double) control.XgetDSPRawValue(), 2.9);
            EXPECT_EQ (control.XgetDisplayString(), "2.9");
            ASSERT_EQ (proxy->writes.size(), 1u);
            EXPECT_EQ ((double) proxy->writes[0].value, 2.9);

            // Truth values and texts are the generic kind's too; a byte block is not.
            EXPECT_TRUE (control.XupdateNetworkDSPValue (false));
            EXPECT_EQ (control.XgetUIRawValue(), 0);
            EXPECT_TRUE (control.XupdateNetworkDSPValue (true));
            EXPECT_EQ (control.XgetUIRawValue(), 1);
            EXPECT_TRUE (control.XupdateNetworkDSPValue (String ("on")));
            EXPECT_EQ (control.XgetDSPRawValue(), var ("on"));
            XLogCapture log;
            EXPECT_FALSE (control.XupdateNetworkDSPValue (MemoryBlock ("ab", 2)));
            // The four writes are 2.9, false, true and "on"; the refused byte block added none.
            EXPECT_EQ (proxy->writes.size(), 4u);
        } },

        { "OfflineTwoParametersAreStoredUnderBothKeysAndTheOtherControlsFollow", [] (XControlBindingTest& t)
        {
            auto& both = t.read ({}, { 2, 1 });
            auto& other = t.read ({}, { 2 });
            both.XconnectOfflineDataValueMode (t.module.get());
            other.XconnectOfflineDataValueMode (t.module.get());
            t.listener.calls.clear();

            // One value goes to each parameter of the control, GAIN and LEVEL alike. The other
            // control holds only GAIN and learns of the 40 through the module, not from the first
            // control.
            EXPECT_TRUE (both.XupdateNetworkDSPValue (40));
            EXPECT_EQ (t.moduleValue (both, 0), var (40));
            EXPECT_EQ (t.moduleValue (both, 1), var (40));
            EXPECT_EQ (other.XgetUIRawValue(), 40);
            EXPECT_EQ (other.XgetDSPRawValue(), var (40));
            // The module's change came back to both: the one that set it found it unchanged.
            EXPECT_EQ (t.listener.of (&other), (XStrings { "value" }));
            EXPECT_EQ (t.listener.of (&both), XStrings {});
        } },

        { "KindsTwoToFiveAreNotControllableOfflineAndTheirValuesGoNowhere", [] (XControlBindingTest& t)
        {
            for (int kind = 2; kind <= 5; ++kind)
            {
                SCOPED_TRACE (kind);
                auto& control = t.keep (xcontrolOfKind (kind));
                // A value other than 0 is planted first, so that the 0 expected after connecting
                // shows a reset and not just an untouched start value.
                control.dspRawValue = 7;
                t.listener.calls.clear();
                control.XconnectOfflineDataValueMode (t.module.get());
                EXPECT_FALSE (control.XisControllable());
                // A Bellaforte control converts through its module's definition, which this
                // library does not hold: it stores nothing.
                if (kind != XControlBaseComponent::C_controlTypeBellaforte)
                    EXPECT_EQ (control.XgetDSPRawValue(), var (0));
                // Being online and being controllable are separate states: offline mode announces
                // these kinds as online although they refuse values.
                EXPECT_EQ (t.listener.of (&control).back(), "online true");

                const int uiBefore = control.XgetUIRawValue();
                XLogCapture log;
                // A module was passed when connecting, yet the error is the one for a null module:
                // these kinds do not take the module as a target in offline mode.
                EXPECT_FALSE (control.XupdateNetworkDSPValue (uiBefore + 5));
                EXPECT_EQ (log.XcountErrorLines ("XControlBaseComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode"), 1);
                EXPECT_EQ (control.XgetUIRawValue(), uiBefore);

                control.XconnectOnlineDSPProxyMode (C_device, nullptr);
                EXPECT_TRUE (control.XisControllable());
            }
        } },

        // A value that goes nowhere is not taken: the control keeps showing what it had.
        { "OfflineWithoutAModuleAValueIsRefusedAndTheControlKeepsItsValue", [] (XControlBindingTest& t)
        {
            auto& control = t.read ({}, { 2 });
            control.XconnectOfflineDataValueMode (nullptr);
            const int before = control.XgetUIRawValue();
            const var dspBefore = control.XgetDSPRawValue();

            XLogCapture log;
            // An integer, a fraction and a text are tried in turn. Each one must meet the same
            // refusal, hence three error lines and both values unchanged.
            EXPECT_FALSE (control.XupdateNetworkDSPValue (before + 7));
            EXPECT_FALSE (control.XupdateNetworkDSPValue (2.5));
            EXPECT_FALSE (control.XupdateNetworkDSPValue (String ("x")));
            EXPECT_EQ (log.XcountErrorLines ("XControlBaseComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode"), 3);
            EXPECT_EQ (control.XgetUIRawValue(), before);
            EXPECT_EQ (control.XgetDSPRawValue(), dspBefore);
        } },

        { "AnInvalidDataValueModeRefusesTheValueAndTheControlKeepsItsValue", [] (XControlBindingTest& t)
        {
            auto& control = t.read ({}, { 2 });
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            // Set after connecting, so a proxy is present and the empty list of writes shows that
            // the mode alone stopped the value.
            control.dataValueMode = 5;
            const int before = control.XgetUIRawValue();

            XLogCapture log;
            EXPECT_FALSE (control.XupdateNetworkDSPValue (before + 7));
            EXPECT_FALSE (control.XupdateNetworkDSPValue (true));
            EXPECT_EQ (log.XcountErrorLines ("XControlBaseComponent->XupdateNetworkDSPValue: Invalid Data Value Mode"), 2);
            EXPECT_EQ (control.XgetUIRawValue(), before);
            EXPECT_TRUE (t.proxyOf (control, 0)->writes.empty());
        } },

        { "AlwaysOnlineStaysOnlineWhileItsProxyIsOffline", [] (XControlBindingTest& t)
        {
            auto& control = t.read ("ALWAYS_ONLINE=\"TRUE\"", { 2 });
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            auto* proxy = t.proxyOf (control, 0);
            ASSERT_NE (proxy, nullptr);
            EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
            EXPECT_TRUE (control.XisOnline());
            EXPECT_EQ (t.listener.of (&control).back(), "online true");

            // The report says the proxy is offline but still carries 12. The control takes the
            // value and ignores the status.
            proxy->xreport (12, false, false);
            // Called directly, so the report is handled at this point and the checks below need no
            // message loop to run first.
            control.changeListenerCallback (proxy);
            EXPECT_TRUE (control.XisOnline());
            EXPECT_EQ (control.XgetUIRawValue(), 12);
        } },

        { "ToAllDevicesIsOnlineExactlyWhenOneListedDeviceIs", [] (XControlBindingTest& t)
        {
            // Always-online has no say here.
            auto& control = t.read ("TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"10 20\" ALL_DSP_TYPE=\"1 1\" ALWAYS_ONLINE=\"TRUE\"", { 2 });
            // No device is named because the addresses come from ALL_DEVICE_ID: the one child is
            // expanded to devices 10 and 20, each with its own proxy.
            control.XconnectOnlineDSPProxyMode();
            ASSERT_EQ (control.proxyList.size(), 2);
            auto* first = t.proxyOf (control, 0);
            auto* second = t.proxyOf (control, 1);
            EXPECT_NE (first, second);
            EXPECT_FALSE (control.XisOnline());

            // One listed device is enough to bring the control online, here the second while the
            // first stays offline. When that one drops out below, none is left and the control
            // goes offline despite ALWAYS_ONLINE.
            second->xreport (33, true, false);
            control.changeListenerCallback (second);
            EXPECT_TRUE (control.XisOnline());
            EXPECT_EQ (control.XgetUIRawValue(), 33);

            second->xreport (33, false, false);
            control.changeListenerCallback (second);
            EXPECT_FALSE (control.XisOnline());
            EXPECT_EQ (t.listener.of (&control).back(), "online false");
        } },

        { "SeveralParametersAreOnlineOnlyWhenEveryProxyIsOnlineAndValidated", [] (XControlBindingTest& t)
        {
            auto& control = t.read ({}, { 2, 1 });
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            auto* gain = t.proxyOf (control, 0);
            auto* level = t.proxyOf (control, 1);
            ASSERT_NE (level, nullptr);

            gain->xreport (5, true, true);
            // Connecting again to the same device makes the control judge its status afresh, now
            // with the first proxy online and the second not.
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            EXPECT_FALSE (control.XisOnline()) << "the second proxy is offline";

            gain->xreport (6, true, true);
            control.changeListenerCallback (gain);
            EXPECT_FALSE (control.XisOnline()) << "the first proxy's report is not enough";

            t.listener.calls.clear();
            level->xreport (6, true, true);
            control.changeListenerCallback (level);
            EXPECT_TRUE (control.XisOnline());
            EXPECT_EQ (t.listener.of (&control), (XStrings { "online true", "value" }));

            // One report of a proxy that is not confirmed takes it offline.
            level->xreport (7, false, false);
            control.changeListenerCallback (level);
            EXPECT_FALSE (control.XisOnline());
        } },

        { "AParameterWithoutALiveValueObtainsNoProxy", [] (XControlBindingTest& t)
        {
            auto& control = t.read ({}, { 3 });
            t.listener.calls.clear();
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            // The parameter is marked NON_CURRENT_VALUE_PARAM, so the control ends with an empty
            // proxy list and is announced as offline.
            EXPECT_TRUE (control.proxyList.isEmpty());
            EXPECT_EQ (t.listener.of (&control), (XStrings { "online false", "online false" }));
        } },

        // The remap detached the old proxies: a remap that cannot obtain all of them lets go of
        // the ones it got, goes offline and says so.
        { "ARemapThatCannotObtainEveryProxyReleasesThemAndGoesOffline", [] (XControlBindingTest& t)
        {
            auto& control = t.read ("ALWAYS_ONLINE=\"TRUE\"", { 2, 1 });
            EXPECT_TRUE (control.XisOnline());
            // The remap asks for GAIN first and LEVEL second. Refusing the request two past the
            // current count lets the first succeed and the second fail, so there is a proxy to
            // give back.
            t.refuseProxyNumber = t.proxiesAsked + 2;
            t.listener.calls.clear();

            XLogCapture log;
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            EXPECT_EQ (log.XcountErrorLines ("XControlBaseComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Proxy"), 1);
            EXPECT_TRUE (control.proxyList.isEmpty());
            ASSERT_FALSE (t.proxies.empty());
            // The manager still owns the released proxy, so reading its count is valid; 0 means
            // the control has let go of it.
            EXPECT_EQ (t.proxies.back()->XgetReferenceCount(), 0) << "the obtained proxy is still held";
            // ALWAYS_ONLINE made the control online before it was connected, but it does not cover
            // a failed remap.
            EXPECT_FALSE (control.XisOnline());
            EXPECT_EQ (t.listener.of (&control), (XStrings { "online false", "online false" }));
        } },

        { "AChangeMessageAfterGoingOfflineIsIgnored", [] (XControlBindingTest& t)
        {
            auto& control = t.read ({}, { 2 });
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            auto* proxy = t.proxyOf (control, 0);
            control.XconnectOfflineDataValueMode (t.module.get());
            const var before = control.XgetDSPRawValue();
            // The proxy pointer was taken while online and the manager keeps the object alive, so
            // it can still report after the control has left it. That is how a late message would
            // arrive.
            proxy->xreport (99, true, true);

            XLogCapture log;
            control.changeListenerCallback (proxy);
            EXPECT_EQ (log.XcountErrorLines ("XControlBaseComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!"), 1);
            EXPECT_EQ (control.XgetDSPRawValue(), before);
        } },

        { "DisconnectingKeepsTheModeAndShowsZero", [] (XControlBindingTest& t)
        {
            auto& control = t.read ({}, { 2 });
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            auto* proxy = t.proxyOf (control, 0);
            proxy->xreport (44, true, true);
            control.changeListenerCallback (proxy);
            EXPECT_EQ (proxy->XgetReferenceCount(), 1);
            t.listener.calls.clear();

            control.XdisconnectOnlineDSPProxyMode();
            // Disconnecting drops the proxy but does not switch to offline mode. The value falls
            // from 44 to 0, and listeners hear of the value only, not of a change of online state.
            EXPECT_TRUE (control.XisControllingOnlineDevice());
            EXPECT_EQ (control.XgetDSPRawValue(), var (0));
            EXPECT_EQ (proxy->XgetReferenceCount(), 0);
            EXPECT_EQ (t.listener.of (&control), (XStrings { "value" }));
        } },

        { "AForgottenLastModuleIsNotUsedAgain", [] (XControlBindingTest& t)
        {
            auto& control = t.read ({}, { 2 });
            control.XconnectOfflineDataValueMode (t.module.get());
            EXPECT_TRUE (control.XupdateNetworkDSPValue (12));
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);

            // Without a module given, offline mode takes the last one again ...
            control.XconnectOfflineDataValueMode (nullptr);
            EXPECT_TRUE (control.XupdateNetworkDSPValue (13));
            EXPECT_EQ (t.moduleValue (control, 0), var (13));

            // ... until it is forgotten.
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            control.XclearLastOfflineDataValueModule();
            control.XconnectOfflineDataValueMode (nullptr);
            XLogCapture log;
            EXPECT_FALSE (control.XupdateNetworkDSPValue (14));
            // The module itself still exists and can be read: it kept 13, so the refused 14 did
            // not reach it.
            EXPECT_EQ (t.moduleValue (control, 0), var (13));
        } },

        // The control watches its last module while it may take it again without being named.
        { "ALastModuleDeletedAfterTheControlWentOnlineIsNotTakenAgain", [] (XControlBindingTest& t)
        {
            auto& control = t.read ({}, { 2 });
            auto& other = t.read ({}, { 2 });
            control.XconnectOfflineDataValueMode (t.module.get());
            other.XconnectOfflineDataValueMode (t.module.get());
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            other.XconnectOnlineDSPProxyMode (C_device, nullptr);
            // This control gives up its last module before the deletion and the first one does
            // not, so the deletion meets one control that has forgotten the module and one that
            // still remembers it.
            other.XclearLastOfflineDataValueModule();
            t.module.reset();

            // With no module named, the control would fall back on its last one. Its memory of the
            // deleted module must be gone by now, or the next value would go through a dangling
            // pointer.
            control.XconnectOfflineDataValueMode (nullptr);
            XLogCapture log;
            EXPECT_FALSE (control.XupdateNetworkDSPValue (21)) << "the value went to the deleted module";
            EXPECT_EQ (log.XcountErrorLines ("XControlBaseComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode"), 1);
        } },

        { "TruthValuesAndByteBlocksOfAnOwnParameter", [] (XControlBindingTest& t)
        {
            auto& control = t.read ({}, { 2 });
            control.XconnectOnlineDSPProxyMode (C_device, nullptr);
            auto* proxy = t.proxyOf (control, 0);

            // The shown value becomes the integer 1, but the proxy receives the truth value itself
            // and not a number.
            EXPECT_TRUE (control.XupdateNetworkDSPValue (true));
            EXPECT_EQ (control.XgetUIRawValue(), 1);
            EXPECT_EQ (proxy->writes.back().value, var (true));

            const MemoryBlock block ("\x01\x02", 2);
            EXPECT_TRUE (control.XupdateNetworkDSPValue (block));
            EXPECT_TRUE (control.XupdateNetworkDSPValue (block));
            // One write is the truth value and the other the block. The second, equal block is
            // accepted without being sent, the same rule as for numbers.
            EXPECT_EQ (proxy->writes.size(), 2u) << "an equal block is sent once";
            EXPECT_EQ (control.XgetDisplayString(), XUtility::XconvertMemoryBlockToDisplayString (block));
        } },
    };

    std::string xcaseName (const testing::TestParamInfo<XBindingCase>& info)
    {
        return info.param.name;
    }
}

TEST_P (XControlBindingTest, Case)
{
    // A failed fatal assertion inside a case returns only from that case's function; SetUp and
    // TearDown belong to each row separately, so cases share no controls or proxies.
    GetParam().run (*this);
}

// Each row of C_cases becomes a test of its own, so a new edge case needs only a new row in the
// table.
INSTANTIATE_TEST_SUITE_P (EdgeCases, XControlBindingTest, testing::ValuesIn (C_cases), xcaseName);

