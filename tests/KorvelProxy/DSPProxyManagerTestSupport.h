#pragma once

// What the DSP proxy manager's tests share: parameter addresses of every kind, value proxies
// whose network side the test scripts (made through the manager's proxy-maker seam), and a
// fixture that gives each test a fresh manager and device-record managers.

#include "KorvelJuceHeader.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XDSPKorvelProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDeviceProxyManager.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XSystemSetting.h"
#include "ValueProxyTestSupport.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace korveltest
{
    namespace proxymanager
    {
        // A Taldor processor parameter from its target text, on the device.
        inline std::unique_ptr<XDSPKorvelParameterID> taldorAddress (unsigned long long device, const std::string& target)
        {
            auto address = std::make_unique<XDSPKorvelParameterID>();
            address->XsetDSPDeviceType (KorvelDSPTypeTaldor);
            EXPECT_TRUE (address->XdecodeParameterFromControlString (target)) << target;
            address->XsetDevicePhysicalID (device);
            address->XregenerateProxyKey();
            return address;
        }

        // A Cabrelon processor parameter, addressed by numbers.
        inline std::unique_ptr<XDSPKorvelParameterID> cabrelonAddress (unsigned long long device, const String& module,
                                                                       unsigned short modulePermID, unsigned char moduleType,
                                                                       unsigned char channel, unsigned char parameter)
        {
            auto address = std::make_unique<XDSPKorvelParameterID>();
            address->XsetDSPDeviceType (KorvelDSPTypeCabrelon);
            address->XsetModuleDefinitionName (module);
            address->XsetModulePermID (modulePermID);
            address->XsetDSPModType (moduleType);
            address->XsetDSPChannelID (channel);
            address->XsetDSPAuxID (0);
            address->XsetDSPParamID (parameter);
            address->XsetDevicePhysicalID (device);
            address->XregenerateProxyKey();
            return address;
        }

        // A parameter of another maker's device at 127.0.0.1 and the port, told apart by its
        // read request; the device's physical ID has bits 48 to 55 set.
        inline std::unique_ptr<XDSP3rdPartyParameterID> thirdPartyAddress (unsigned int port, int parameter)
        {
            auto address = std::make_unique<XDSP3rdPartyParameterID>();
            bool changed = false;
            address->ipAddress = "127.0.0.1";
            address->port = port;
            address->XsetReadEnable (true, changed);
            address->XsetWriteRawString ("W" + String (parameter), changed);
            address->XsetReadRawString ("R" + String (parameter), changed);
            address->XregenerateProxyKey();
            return address;
        }

        // A parameter of a generic-protocol device at the IPv4 address, told apart by its key.
        inline std::unique_ptr<XDSPGenericParameterID> genericAddress (const String& ip, int parameter)
        {
            auto address = std::make_unique<XDSPGenericParameterID>();
            address->XsetDeviceIPString (ip);
            address->XaddKeyAttr (parameter);
            address->XregenerateProxyKey();
            return address;
        }

        // What a scripted proxy does; shared by the proxies a test makes.
        struct ProxyScript
        {
            std::atomic<int> reads { 0 };
            std::function<void()> onRead;                        // on the worker, inside the read
            std::function<void (XDSPProxy&)> onDeliver;          // before a device value is taken
            std::function<std::shared_ptr<XDeviceID>()> onLookUp;   // Korvel: the device record look-up
        };

        // A value proxy of any kind whose reads the script counts (and may hold up), whose writes
        // do nothing, and which knows no device.
        class ScriptedValueProxy : public XDSPProxy
        {
        public:
            explicit ScriptedValueProxy (ProxyScript& scriptToUse) : script (scriptToUse) {}

            void XinitializeDSPProxyObject (XDSPParameterID* address) override
            {
                XDSPProxy::XinitializeDSPProxyObject (address);

                if (dynamic_cast<XDSP3rdPartyParameterID*> (address) != nullptr)
                    ownAddress = std::make_unique<XDSP3rdPartyParameterID>();
                else if (dynamic_cast<XDSPGenericParameterID*> (address) != nullptr)
                    ownAddress = std::make_unique<XDSPGenericParameterID>();
                else
                    return;

                ownAddress->XcopyFromIDObject (address);
            }

            bool XupdateUIObject (var& value) override
            {
                if (script.onDeliver)
                    script.onDeliver (*this);

                return XDSPProxy::XupdateUIObject (value);
            }

        protected:
            bool xDSPWrite() override
            {
                var pending;

                if (xprocessPendingNetworkCommand (pending))
                    xprocessPandingUIUpdate();

                return true;
            }

            bool xDSPRead() override
            {
                ++script.reads;

                if (script.onRead)
                    script.onRead();

                return true;
            }

            std::shared_ptr<XDeviceID> xlookUpDeviceRecord() override   { return {}; }

        private:
            ProxyScript& script;
        };

        // The Korvel proxy with its device look-up and deliveries in the script's hands.
        class ScriptedKorvelProxy : public XDSPKorvelProxy
        {
        public:
            explicit ScriptedKorvelProxy (ProxyScript& scriptToUse) : script (scriptToUse) {}

            bool XupdateUIObject (var& value) override
            {
                if (script.onDeliver)
                    script.onDeliver (*this);

                return XDSPKorvelProxy::XupdateUIObject (value);
            }

        protected:
            std::shared_ptr<XDeviceID> xlookUpDeviceRecord() override
            {
                return script.onLookUp ? script.onLookUp() : XDSPKorvelProxy::xlookUpDeviceRecord();
            }

        private:
            ProxyScript& script;
        };

        //==============================================================================
        // A fresh manager per test, with the clean-up flag clear, the settings as they were and no
        // device records left behind.
        class ProxyManagerTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                XDSPProxyManager::XclearInstance();
                manager = XDSPProxyManager::XgetInstance().get();
                XDSPProxy::C_needDSPProxyCleanup = false;
                savedReadSetting = XSystemSetting::XgetInstance()->DSP_3RD_PARTY_PERIODIC_READ;
            }

            void TearDown() override
            {
                for (auto* proxy : referenced)
                    proxy->XremoveReference();

                referenced.clear();

                for (auto* proxy : made)
                    waitUntilSettled (*proxy, C_faultWaitMs);

                XDSPProxyManager::XclearInstance();
                XDSPProxyManager::XsetTestProxyMaker ({});
                XDSPProxyManager::C_settings = {};
                XDSPProxy::C_needDSPProxyCleanup = false;
                XSystemSetting::XgetInstance()->DSP_3RD_PARTY_PERIODIC_READ = savedReadSetting;
                XCabrelonDeviceProxyManager::XclearInstance();
                XTaldorDeviceProxyManager::XclearInstance();
            }

            // The manager makes scripted proxies: Korvel ones for 310001, plain ones for the rest.
            void scriptProxies()
            {
                XDSPProxyManager::XsetTestProxyMaker ([this] (KorvelObjectID id) -> XBaseObject*
                {
                    if (id == XDSPProxyManager::C_korvelProxyObjectID)
                        return new ScriptedKorvelProxy (script);

                    return new ScriptedValueProxy (script);
                });
            }

            // The proxy for a user: asked for and referenced until the end of the test.
            XDSPProxy* use (long long device, XDSPParameterID& address)
            {
                auto* proxy = manager->XgetDSPProxyObject (device, &address);
                EXPECT_NE (proxy, nullptr);

                if (proxy != nullptr)
                {
                    proxy->XaddReference();
                    referenced.push_back (proxy);
                    made.push_back (proxy);
                }

                return proxy;
            }

            // The user lets it go.
            void release (XDSPProxy* proxy)
            {
                const auto found = std::find (referenced.begin(), referenced.end(), proxy);
                ASSERT_NE (found, referenced.end());
                referenced.erase (found);
                made.erase (std::find (made.begin(), made.end(), proxy));
                proxy->XremoveReference();
            }

            XDSPProxyManager* manager = nullptr;
            ProxyScript script;
            std::vector<XDSPProxy*> referenced;
            std::vector<XDSPProxy*> made;
            int savedReadSetting = 0;
        };
    }
}
