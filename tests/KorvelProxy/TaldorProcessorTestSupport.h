#pragma once

// What the tests of the Taldor DSP device proxy share: a fake Taldor DSP processor in the peer
// namespace on the fixed ports, which keeps the images a processor holds (netlist, schematic, 200
// preset slots, 3rd-party table, current values) and the configuration info it reports, answers
// the downloads and uploads of them and records every request; project images built with the
// system's own image classes; and the proxy under test against the Taldor service.

#include "DeviceProxyTestSupport.h"
#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "support/FakeTaldorPeers.h"
#include "support/FakeTaldorProjectStore.h"
#include "support/PeerNetwork.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korveltest
{
    namespace taldordsp
    {
        using Kind = TaldorWire::Kind;
        constexpr unsigned long long C_processorID = 0x001C2B3A4958ull;   // the fake device's MAC
        constexpr int C_waitMs = korveltest::C_faultWaitMs;

        inline std::string bytesOf (const void* data, size_t size)
        {
            return data == nullptr ? std::string() : std::string (static_cast<const char*> (data), size);
        }

        inline std::string be32 (uint32 value)
        {
            return { (char) (value >> 24), (char) (value >> 16), (char) (value >> 8), (char) value };
        }

        //==============================================================================
        // A project's images, hashed as the compile leaves them.
        struct Project
        {
            XDSPTaldorNetlist::Ptr netlist { new XDSPTaldorNetlist() };
            XDSPKorvelSchematic::Ptr schematic { new XDSPKorvelSchematic() };
            XDSPTaldorPreset::Ptr preset { new XDSPTaldorPreset() };
            XDSPTaldor3rdPartyControlConfig::Ptr thirdParty { new XDSPTaldor3rdPartyControlConfig() };

            // `variant` makes another netlist and schematic; the slots are given with one value each.
            explicit Project (int variant = 0, const std::map<uint16, int>& slots = { { 0, 1 }, { 5, -4 } }, int groupIDs = 2)
            {
                netlist->XinitializeNetlistHeader (C_processorID, 1);
                netlist->XwriteParameterTarget ("/DSP/Gain/3/7/1/0/2", variant);
                netlist->XwriteParameterTarget ("/CTL/Text/4/9/0/0/1", String ("v") + String (variant));
                netlist->XupdateNetlistSize();
                netlist->XgenerateHash();

                schematic->XsetDeviceID (C_processorID, "P1", 3);
                const std::string text = "<SCHEMATIC variant=\"" + std::to_string (variant) + "\"/>";
                auto* buffer = schematic->XcreateSchematicBuffer ((unsigned int) text.size());
                std::copy (text.begin(), text.end(), buffer);
                schematic->XgenerateHash();

                Array<int64> groups;
                for (int index = 0; index < groupIDs; ++index)
                    groups.add (0x0100000000000000ll + index);
                schematic->XsetProjectGroupID (groups);

                preset->XinitializePresetHeader (C_processorID);
                for (const auto& [slot, value] : slots)
                {
                    EXPECT_TRUE (preset->XenablePreset (slot, "Scene " + String (slot), false));
                    EXPECT_TRUE (preset->XwriteNextPresetValue (slot, "/DSP/Gain/3/7/1/0/2", value));
                }
                preset->XgenerateAllHash();

                thirdParty->XinitializeBuffer();
                thirdParty->XsetDeviceID (C_processorID);
            }

            std::string netlistBytes() const
            {
                uint32 size = 0;
                const auto* bytes = netlist->XgetFilledNetlistBuffer (size);
                return bytesOf (bytes, size);
            }

            std::string schematicBytes() const
            {
                unsigned int size = 0;
                const auto* bytes = schematic->XgetSchematicBuffer (size);
                return bytesOf (bytes, size);
            }

            std::string presetBytes (uint16 slot) const
            {
                unsigned int size = 0;
                const auto* bytes = preset->XgetFilledPresetBuffer (slot, size);
                return bytesOf (bytes, size);
            }
        };

        //==============================================================================
        // The processor. Requests are answered from its state; what is not its business goes to
        // the fake device's default replies ("Ok"). A test may answer a request first (`intercept`:
        // return true with the reply to send, which may be an error), for instance to hold it.
        class FakeTaldorProcessor
        {
        public:
            using Info = FakeTaldorProjectStore::Info;
            using Interceptor = std::function<bool (const TaldorFrame& request, std::string& reply)>;

            FakeTaldorProcessor()
            {
                device.setResponder ([this] (const TaldorFrame& request, std::string& reply) { return answer (request, reply); });
            }

            // The device's connection threads answer through this object's members, which go
            // before the device (declared first): its threads end first.
            ~FakeTaldorProcessor()   { device.stop(); }

            void hold (const Project& project)
            {
                std::array<std::string, 200> slots;
                for (uint16 slot = 0; slot < 200; ++slot)
                    slots[slot] = project.preset->XhasPreset (slot) ? project.presetBytes (slot) : std::string();

                const auto netlist = project.netlistBytes();
                const auto schematic = project.schematicBytes();
                store.hold (netlist, schematic,
                            { "DEV-7", project.netlist->XgetHash().toStdString(), project.schematic->XgetHash().toStdString(),
                              (uint32) netlist.size(), (uint32) schematic.size() },
                            slots);
            }

            void setInfo (const Info& reported)                 { store.setInfo (reported); }
            Info reportedInfo() const                           { return store.reportedInfo(); }
            void setValues (const std::string& buffer)          { store.setValues (buffer); }
            void setIntercept (Interceptor interceptor)         { std::lock_guard<std::mutex> g (lock); intercept = std::move (interceptor); }
            std::string slot (uint16 number) const              { return store.slot (number); }
            std::string heldNetlist() const                     { return store.heldNetlist(); }

            // "Command target" of each request on the control port (keep-alives and device
            // information left out), in order; the file requests name their path.
            std::vector<std::string> steps() const
            {
                std::vector<std::string> found;

                for (const auto& frame : device.frames())
                {
                    if (frame.datagram || frame.localPort != device.controlPort() || frame.command == "KeepAlive"
                        || frame.command == "DevInfo")
                        continue;

                    const auto segments = TaldorWire::segmentsOf (frame.bytes, kindOf (frame.command));
                    found.push_back (frame.command + (segments.empty() ? std::string() : " " + segments.front().target));
                }

                return found;
            }

            int count (const std::string& step) const
            {
                int n = 0;
                for (const auto& found : steps())
                    n += found == step ? 1 : 0;
                return n;
            }

            // The segments of every request of the command word, in order.
            std::vector<std::vector<TaldorWire::Segment>> requests (const std::string& command) const
            {
                std::vector<std::vector<TaldorWire::Segment>> found;

                for (const auto& frame : device.frames())
                    if (! frame.datagram && frame.command == command)
                        found.push_back (TaldorWire::segmentsOf (frame.bytes, kindOf (command)));

                return found;
            }

            static Kind kindOf (const std::string& command)    { return FakeTaldorProjectStore::kindOf (command); }

            FakeTaldorDevice device;
            FakeTaldorProjectStore store;
            FakeTaldorFileStore& files = store.files;

        private:
            bool answer (const TaldorFrame& request, std::string& reply)
            {
                Interceptor first;
                {
                    std::lock_guard<std::mutex> guard (lock);
                    first = intercept;
                }

                return (first && first (request, reply)) || store.answer (request, reply);
            }

            mutable std::mutex lock;
            Interceptor intercept;
        };

        //==============================================================================
        // Forwards the service's progress reports to the proxy, as the device proxy manager does.
        class ProgressForwarder : public taldordevice::RecordingDeviceListener
        {
        public:
            void XDeviceLocalProgressUpdate (unsigned long long, bool started, bool finished, const String& text,
                                             double fraction) override
            {
                if (auto* target = proxy.load())
                    target->XupdateDeviceIDLocalProgress (started, finished, text, fraction);

                if (onReport)
                    onReport (started, finished);
            }

            std::atomic<XDeviceProxy*> proxy { nullptr };
            // Called after each report on the transfer's thread; set only while no transfer runs.
            std::function<void (bool started, bool finished)> onReport;
        };

        // The proxy with its going-online guard and load gate in the test's hands.
        class InspectableTaldorDSPProxy : public StatusWordRacingProxy<XTaldorDSPDeviceProxy>
        {
        public:
            using StatusWordRacingProxy::StatusWordRacingProxy;
            bool load (Project& project, bool force, const String& name = "Hall DSP", bool withPalvetConfig = false)
            {
                return xloadDeviceNetlistPresetSchematic (project.netlist.get(), project.preset.get(), project.schematic.get(),
                                                          project.thirdParty.get(), withPalvetConfig, name, "Hall.prj", force);
            }

            // Run by the going-online check once it has read what the processor holds; set only
            // while no check runs.
            std::function<void()> onConfigInfoRead;

        protected:
            void xconfigInfoWasRead() override
            {
                if (onConfigInfoRead)
                    onConfigInfoRead();
            }
        };

        //==============================================================================
        // A test against the processor: the Taldor service started as the controller starts it, a
        // fresh DSP proxy manager and data folder, and the proxy of the processor with its copies
        // taken from the (empty) cache.
        class TaldorDSPProxyTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE (PeerNetwork::available());
                ASSERT_TRUE (portsLock.isHeld());
                ASSERT_TRUE (processor.device.isListening());
                XDSPProxyManager::XclearInstance();
                savedSettings = XTaldorDSPDeviceProxy::C_settings;
                savedBehaviour = XTaldorDeviceProxy::C_dspProxyBehaviour.load();
                savedMode = XTaldorDeviceProxy::C_taldorDeviceProxyMode.load();
                XTaldorDSPDeviceProxy::C_settings.onlineRetrySleepMs = 10;
                XTaldorDSPDeviceProxy::C_settings.samplingRateSleepMs = 10;
                XTaldorDeviceProxy::C_dspProxyBehaviour = KorvelDSPDeviceProxyBehaviourFullRead;
                savedReplyBudget = XTaldorService::C_settings.controlClient.replyBudgetMs;
                XTaldorService::C_settings.controlClient.replyBudgetMs = 5000;

                running = std::make_unique<taldordevice::RunningService> (control, taldordevice::ServiceOptions { false, false },
                                                                          &progress);
                ASSERT_TRUE (running->started);
                // A full read takes the whole buffer even before any control asked for a value.
                running->service.XconstructNewProxyObjectMode (true);

                unsigned char mac[6] = {}, ip[4] = {};
                XUtility::XconvertStringToMacAddress (processor.device.settings().mac, mac);
                XUtility::XconvertStringToIPAddress (String (processor.device.settings().ip), ip);
                record.XsetDeviceMac (mac);
                record.XsetDeviceID (C_processorID);
                record.XsetDeviceIP (ip);
                record.XsetDeviceName ("Hall DSP");
                record.XsetDeviceModelName ("Taldor-X8");
                record.XsetControlPort ((unsigned int) processor.device.controlPort());
                record.XsetUpdatePort ((unsigned int) processor.device.updatePort());
                makeProxy();
            }

            void TearDown() override
            {
                releaseProxy();

                if (running != nullptr)
                    running->service.XconstructNewProxyObjectMode (false);

                running.reset();
                XDSPProxyManager::XclearInstance();
                XTaldorDSPDeviceProxy::C_settings = savedSettings;
                XTaldorDeviceProxy::C_dspProxyBehaviour = savedBehaviour;
                XTaldorDeviceProxy::C_taldorDeviceProxyMode = savedMode;
                XTaldorService::C_settings.controlClient.replyBudgetMs = savedReplyBudget;
            }

            // A proxy is deleted only once no worker runs a command of it, as its manager does.
            void releaseProxy()
            {
                progress.proxy = nullptr;

                if (proxy != nullptr)
                    EXPECT_TRUE (waitUntil ([this] { return ! proxy->XisPinned(); }, C_waitMs));

                proxy.reset();
            }

            void makeProxy()
            {
                releaseProxy();
                proxy = std::make_unique<InspectableTaldorDSPProxy> (&record);
                proxy->XobjectInitialize();
                proxy->XsetDeviceDefinitionCache (nullptr);
                progress.proxy = proxy.get();
            }

            bool run (int command, const XProxyCommandArguments& arguments = {})
            {
                return proxy->XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) command, arguments);
            }

            std::shared_ptr<XTaldorDeviceID> kept() const
            {
                return std::dynamic_pointer_cast<XTaldorDeviceID> (proxy->XgetDeviceIDObj());
            }

            // The value proxy of the target on the processor, if the manager has one.
            static XDSPProxy* valueProxy (const String& target)
            {
                XDSPKorvelParameterID address;
                address.XsetDevicePhysicalID (C_processorID);
                address.XsetDSPDeviceType (KorvelDSPTypeTaldor);
                EXPECT_TRUE (address.XdecodeParameterFromControlString (target));
                address.XregenerateProxyKey();
                return XDSPProxyManager::XgetInstance()->XgetExistingDSPProxyObject ((long long) C_processorID, &address);
            }

            FixedPortsLock portsLock;
            FakeTaldorProcessor processor;
            taldordevice::RecordingControlListener control;
            ProgressForwarder progress;
            std::unique_ptr<taldordevice::RunningService> running;
            XTaldorDeviceID record;
            std::unique_ptr<InspectableTaldorDSPProxy> proxy;

        private:
            XTaldorDSPDeviceProxySettings savedSettings;
            int savedBehaviour = 0, savedMode = 0;
            decltype (XTaldorService::C_settings.controlClient.replyBudgetMs) savedReplyBudget {};
        };
    }
}
