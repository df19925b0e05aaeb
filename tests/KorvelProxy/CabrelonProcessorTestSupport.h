#pragma once

// What the tests of the Cabrelon DSP device proxy share: a fake Cabrelon DSP processor in the peer
// namespace that keeps the images a processor holds (netlist, schematic, 70 preset slots, current
// values, 3rd-party table) and the infos it reports, answers reads and loads of them segment by
// segment and records every request; images built with the system's own image classes; and the
// proxy under test against the Cabrelon service started as the controller starts it.

#include "KorvelNetwork/CabrelonSideTestSupport.h"
#include "support/FakeCabrelonPeers.h"
#include "support/PeerNetwork.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonInfoMessage.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XSystemSetting.h"
#include "support/TestProgramKind.h"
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
    namespace cabrelondsp
    {
        const CabrelonMac C_processorMac { 0x00, 0x1C, 0x2B, 0x44, 0x55, 0x66 };
        constexpr unsigned long long C_processorID = 0x001C2B445566ull;
        constexpr int C_waitMs = korveltest::C_faultWaitMs;

        inline std::string be16 (unsigned int value)   { return { (char) (value >> 8), (char) value }; }
        inline std::string be32 (unsigned int value)   { return be16 (value >> 16) + be16 (value & 0xFFFF); }

        inline unsigned int readBE16 (const std::string& bytes, size_t at)
        {
            return at + 1 < bytes.size() ? ((unsigned int) (unsigned char) bytes[at] << 8) | (unsigned char) bytes[at + 1] : 0;
        }

        inline unsigned int readBE32 (const std::string& bytes, size_t at)
        {
            return (readBE16 (bytes, at) << 16) | readBE16 (bytes, at + 2);
        }

        inline std::string fixedText (const std::string& value, size_t width)
        {
            auto field = value.substr (0, width);
            field.resize (width, '\0');
            return field;
        }

        inline std::string bytesOf (const void* data, size_t size)
        {
            return data == nullptr ? std::string() : std::string (static_cast<const char*> (data), size);
        }

        //==============================================================================
        // One parameter record of a netlist: module (permanent ID and name), channel, parameter.
        struct Record
        {
            unsigned short module;
            const char* name;
            unsigned short channel;
            unsigned short parameter;
        };

        // A Cabrelon netlist image of the records, refreshed and hashed as the compile leaves it.
        inline XDSPCabrelonNetlist::Ptr makeNetlist (const std::vector<Record>& records)
        {
            XDSPCabrelonNetlist::Ptr netlist (new XDSPCabrelonNetlist());
            netlist->XinitializeNetlistHeader (C_processorID, 1);
            std::vector<unsigned short> modules;

            for (const auto& record : records)
            {
                netlist->XwriteModuleNumber (record.module);
                netlist->XwriteChannelNumber (record.channel);
                netlist->XwriteAuxNumber (0);
                netlist->XwriteParamNumber (record.parameter);
                netlist->XwriteModTye (7);
                netlist->XwriteDefaultValue (0);

                if (std::find (modules.begin(), modules.end(), record.module) == modules.end())
                {
                    modules.push_back (record.module);
                    netlist->XwritePermID (record.module);
                    netlist->XwriteModuleName (record.name);
                }
            }

            netlist->XsetHeaderNumOfModule (0, (uint16) modules.size());
            netlist->XupdateNetlistSize();
            uint32 size = 0;
            netlist->XgetEntireNetlistBuffer (size);
            EXPECT_TRUE (netlist->XUpdateCacheFromBuffer (size));
            netlist->XgenerateHash();
            return netlist;
        }

        inline std::string netlistBytes (XDSPKorvelNetlist& netlist)
        {
            uint32 size = 0;
            const auto* bytes = netlist.XgetFilledNetlistBuffer (size);
            return bytesOf (bytes, size);
        }

        // A schematic image of the text.
        inline XDSPKorvelSchematic::Ptr makeSchematic (const std::string& text)
        {
            XDSPKorvelSchematic::Ptr schematic (new XDSPKorvelSchematic());
            schematic->XsetDeviceID (C_processorID, "P1", 1000);
            auto* buffer = schematic->XcreateSchematicBuffer ((unsigned int) text.size());
            std::copy (text.begin(), text.end(), buffer);
            schematic->XgenerateHash();
            return schematic;
        }

        // A preset image holding the slots, each with its values.
        inline XDSPCabrelonPreset::Ptr makePreset (const std::map<unsigned short, std::vector<int>>& slots)
        {
            XDSPCabrelonPreset::Ptr preset (new XDSPCabrelonPreset());
            preset->XinitializePresetHeader (C_processorID);

            for (const auto& [slot, values] : slots)
            {
                EXPECT_TRUE (preset->XenablePreset (slot, "Scene " + String (slot), false));

                for (auto value : values)
                    preset->XwriteNextPresetValue (slot, value);
            }

            preset->XgenerateAllHash();
            return preset;
        }

        inline std::string presetBytes (XDSPKorvelPreset& preset, unsigned short slot)
        {
            unsigned int size = 0;
            const auto* bytes = preset.XgetFilledPresetBuffer (slot, size);
            return bytesOf (bytes, size);
        }

        // A 3rd-party table with `entries` entries.
        inline XDSPCabrelon3rdPartyControlConfig::Ptr makeThirdParty (int entries)
        {
            XDSPCabrelon3rdPartyControlConfig::Ptr config (new XDSPCabrelon3rdPartyControlConfig());
            config->XinitializeBuffer();
            config->XsetDeviceID (C_processorID);

            for (int entry = 0; entry < entries; ++entry)
                EXPECT_TRUE (config->XwriteCabrelonNextConfigValue ("Level " + String (entry), 0, 0, 1, 1, -100, 100, 3, 1, 0, 2));

            return config;
        }

        // A current-value image: byte 0 the flag, value k at 4608 + 4k.
        inline std::string valueImage (const std::vector<int>& values, unsigned char flag = 0)
        {
            std::string image (XCabrelonDSPDeviceProxy::C_currentValueImageSize, '\xFF');
            image[0] = (char) flag;

            for (size_t k = 0; k < values.size(); ++k)
                image.replace (XCabrelonDSPDeviceProxy::C_currentValueOffset + 4 * k, 4, be32 ((unsigned int) values[k]));

            return image;
        }

        //==============================================================================
        // The processor. Every CPU request over TCP is answered with its code | 0x8000 and result
        // 0 (result 1 when `refuse` says so), infos and preset infos from its state, segments of
        // its images for reads (segment = the payload number); loads replace an image at their
        // end. A multi-read of DSP values gets, per entry, the module's permanent ID times ten.
        class FakeCabrelonProcessor
        {
        public:
            struct Slot
            {
                bool present = false;
                std::string hash, data;
            };

            struct Request
            {
                uint16_t command = 0, preset = 0, number = 0;
                unsigned char payloadType = 1;
            };

            FakeCabrelonProcessor()
                : device (settings(), [this] (const FakeCabrelonDevice::Frame& frame) { return answer (frame); })
            {
            }

            static FakeCabrelonDeviceSettings settings()
            {
                FakeCabrelonDeviceSettings peer;
                peer.address = PeerNetwork::C_peerAddress;
                peer.tcpPort = 0;
                peer.udpPort = 0;
                peer.mac = C_processorMac;
                peer.enterNamespace = &PeerNetwork::enterOnThisThread;
                return peer;
            }

            // The processor holds the project: images and the infos that name them.
            void hold (XDSPKorvelNetlist& netlist, XDSPKorvelSchematic& schematic, XDSPKorvelPreset& preset)
            {
                std::lock_guard<std::mutex> guard (lock);
                images[netlistKind] = netlistBytes (netlist);
                netlistInfo = { 4096, netlist.XgetHash().toStdString() };
                unsigned int size = 0;
                const auto* schematicBytes = schematic.XgetSchematicBuffer (size);
                images[schematicKind] = bytesOf (schematicBytes, size);
                schematicInfo = { size, schematic.XgetHash().toStdString() };

                for (unsigned short slot = 0; slot < 70; ++slot)
                    slots[slot] = preset.XhasPreset (slot) ? Slot { true, preset.XgetHash (slot).toStdString(), presetBytes (preset, slot) }
                                                           : Slot {};
            }

            void setValues (const std::string& image)
            {
                std::lock_guard<std::mutex> guard (lock);
                images[valueKind] = image;
            }

            void setInfos (unsigned int netlistSize, unsigned int schematicSize)
            {
                std::lock_guard<std::mutex> guard (lock);
                netlistInfo.first = netlistSize;
                schematicInfo.first = schematicSize;
            }

            void setSlot (unsigned short slot, Slot value)
            {
                std::lock_guard<std::mutex> guard (lock);
                slots[slot] = std::move (value);
            }

            // Requests for which this returns true are answered with result code 1.
            void setRefusal (std::function<bool (const Request&)> refusal)
            {
                std::lock_guard<std::mutex> guard (lock);
                refuse = std::move (refusal);
            }

            // Called with each CPU request before it is answered, on the connection's thread: a
            // test holds the processor's reply by not returning.
            void setStall (std::function<void (const Request&)> stall)
            {
                std::lock_guard<std::mutex> guard (lock);
                stallBeforeReply = std::move (stall);
            }

            std::vector<Request> requests() const
            {
                std::lock_guard<std::mutex> guard (lock);
                return received;
            }

            void clearRequests()
            {
                std::lock_guard<std::mutex> guard (lock);
                received.clear();
            }

            // The CPU command codes received, in order.
            std::vector<uint16_t> commands() const
            {
                std::vector<uint16_t> codes;
                for (const auto& request : requests())
                    if (request.payloadType == 1)
                        codes.push_back (request.command);
                return codes;
            }

            int count (uint16_t command, int preset = -1) const
            {
                int n = 0;
                for (const auto& request : requests())
                    if (request.payloadType == 1 && request.command == command && (preset < 0 || request.preset == preset))
                        ++n;
                return n;
            }

            // Transfers seen by their first data segment (begin and end carry no slot).
            int transfers (uint16_t dataCommand, int preset = -1) const
            {
                int n = 0;
                for (const auto& request : requests())
                    if (request.payloadType == 1 && request.command == dataCommand && request.number == 0
                        && (preset < 0 || request.preset == preset))
                        ++n;
                return n;
            }

            int multiReads() const
            {
                int n = 0;
                for (const auto& request : requests())
                    n += request.payloadType == 2 ? 1 : 0;
                return n;
            }

            std::string image (int kind) const
            {
                std::lock_guard<std::mutex> guard (lock);
                const auto found = images.find (kind);
                return found != images.end() ? found->second : std::string();
            }

            Slot slot (unsigned short number) const
            {
                std::lock_guard<std::mutex> guard (lock);
                return slots[number];
            }

            std::string lastMask() const                { std::lock_guard<std::mutex> guard (lock); return mask; }
            std::string lastName() const                { std::lock_guard<std::mutex> guard (lock); return name; }
            std::pair<unsigned int, std::string> reportedNetlist() const   { std::lock_guard<std::mutex> g (lock); return netlistInfo; }
            std::pair<unsigned int, std::string> reportedSchematic() const { std::lock_guard<std::mutex> g (lock); return schematicInfo; }

            enum Kind { netlistKind = 0, schematicKind = 1, valueKind = 2, thirdPartyKind = 3, presetKindBase = 100 };

        private:
            struct Transfer
            {
                uint16_t begin, data, end;
                int kind;
                size_t segment;
                bool read;
            };

            static const std::vector<Transfer>& transfers()
            {
                static const std::vector<Transfer> table {
                    { 0x13, 0x15, 0x17, netlistKind, 1024, true },    { 0x14, 0x16, 0x18, netlistKind, 1024, false },
                    { 0x1B, 0x1D, 0x1F, schematicKind, 512, true },   { 0x1C, 0x1E, 0x20, schematicKind, 512, false },
                    { 0x2B, 0x2D, 0x2F, presetKindBase, 512, true },  { 0x2C, 0x2E, 0x30, presetKindBase, 512, false },
                    { 0x52, 0x54, 0x56, thirdPartyKind, 512, true },  { 0x51, 0x53, 0x55, thirdPartyKind, 512, false },
                };
                return table;
            }

            // With the lock held: the bytes of an image kind (presets by slot, 70 the values).
            std::string& xstore (int kind, uint16_t preset)
            {
                if (kind != presetKindBase)
                    return images[kind];

                if (preset == 70)
                    return images[valueKind];

                return slots[preset % 70].data;
            }

            FakeCabrelonDevice::Reply answer (const FakeCabrelonDevice::Frame& frame)
            {
                const auto& bytes = frame.bytes;

                if (! frame.overTcp || bytes.size() < 20)
                    return {};

                const auto payloadType = (unsigned char) bytes[17];
                const CabrelonFrameHeader header { 1, C_processorMac, cabrelonSourceOf (bytes), payloadType, 0 };

                if (payloadType == 2)
                {
                    {
                        std::lock_guard<std::mutex> guard (lock);
                        received.push_back ({ 0, 0, 0, 2 });
                    }

                    const auto count = readBE16 (bytes, 19);
                    std::string entries;

                    for (unsigned int index = 0; index < count && 21 + (index + 1) * 14 <= bytes.size() - 1; ++index)
                    {
                        const auto address = bytes.substr (21 + index * 14, 14);
                        const auto permanentID = readBE16 (address, 9) & 0x7FFF;
                        entries += address.substr (0, 9) + be16 (permanentID | 0x8000) + address.substr (11) + be32 (permanentID * 10);
                    }

                    return { { cabrelonFrame (header, be16 (count) + entries) } };
                }

                if (payloadType != 1 || bytes.size() < 26)
                    return {};

                const Request request { (uint16_t) readBE16 (bytes, 19), (uint16_t) readBE16 (bytes, 21),
                                        (uint16_t) readBE16 (bytes, 23), 1 };
                const auto body = bytes.substr (25, bytes.size() - 26);
                std::function<void (const Request&)> stall;
                {
                    std::lock_guard<std::mutex> guard (lock);
                    stall = stallBeforeReply;
                }

                if (stall)
                    stall (request);

                std::string replyBody;
                std::lock_guard<std::mutex> guard (lock);
                received.push_back (request);

                if (refuse && refuse (request))
                {
                    auto refused = header;
                    refused.resultCode = 1;
                    return { { cabrelonFrame (refused, cabrelonCpuPayload ((uint16_t) (request.command | 0x8000))) } };
                }

                switch (request.command)
                {
                    case 0x11: replyBody = be32 (netlistInfo.first) + fixedText (netlistInfo.second, 32); break;
                    case 0x19: replyBody = be32 (schematicInfo.first) + fixedText (schematicInfo.second, 32); break;
                    case 0x12: netlistInfo = { readBE32 (body, 0), xtextOf (body.substr (4, 32)) }; break;
                    case 0x1A: schematicInfo = { readBE32 (body, 0), xtextOf (body.substr (4, 32)) }; break;
                    case 0x10: mask = body.substr (0, 70); break;
                    case 0x0B: name = xtextOf (body); break;
                    case 0x0F: return { { xpresetInfo (request.preset, header) } };
                    default: break;
                }

                for (const auto& transfer : transfers())
                {
                    if (request.command == transfer.begin && ! transfer.read)
                        pending[transfer.kind].clear();
                    else if (request.command == transfer.data && transfer.read)
                    {
                        const auto& image = xstore (transfer.kind, request.preset);
                        const size_t start = (size_t) request.number * transfer.segment;
                        replyBody = start < image.size() ? image.substr (start, transfer.segment) : std::string();
                    }
                    else if (request.command == transfer.data)
                    {
                        pending[transfer.kind] += body;
                        pendingSlot = request.preset;
                    }
                    else if (request.command == transfer.end && ! transfer.read)
                    {
                        xstore (transfer.kind, pendingSlot) = pending[transfer.kind];

                        if (transfer.kind == presetKindBase && pendingSlot < 70)
                        {
                            auto& loaded = slots[pendingSlot];
                            loaded.present = ! loaded.data.empty() && loaded.data[0] == 0;
                            loaded.hash = xtextOf (loaded.data.substr (33, 32));
                        }
                    }
                }

                return { { cabrelonFrame (header, cabrelonCpuPayload ((uint16_t) (request.command | 0x8000), request.preset,
                                                                      request.number, replyBody)) } };
            }

            // The text of a fixed field: up to its first 0x00 or 0xFF byte.
            static std::string xtextOf (const std::string& field)
            {
                const auto end = field.find_first_of (std::string ("\0\xFF", 2));
                return field.substr (0, end);
            }

            // With the lock held: the answer for ten slots from `first`.
            std::string xpresetInfo (uint16_t first, const CabrelonFrameHeader& header)
            {
                unsigned char presence[70];
                String texts[70], hashes[70];

                for (int p = 0; p < 70; ++p)
                {
                    presence[p] = slots[p].present ? 0 : 0xFF;
                    texts[p] = "Scene " + String (p);
                    hashes[p] = slots[p].present ? String (slots[p].hash) : String();
                }

                XCabrelonCPUPresetInfoMultiResponseMessage message;
                unsigned short offset = 0;
                message.XinitializeMessage (&offset, nullptr, 0);
                message.XloadCommand ((XCabrelonCPUCommand) 0x800F, first, 0);
                message.XloadPresetInfo (first, presence, texts, hashes);
                return cabrelonFrameFrom (message, C_processorMac, 1, header.destination);
            }

            mutable std::mutex lock;
            std::map<int, std::string> images;
            std::array<Slot, 70> slots;
            std::pair<unsigned int, std::string> netlistInfo { 0xFFFFFFFFu, {} }, schematicInfo { 0xFFFFFFFFu, {} };
            std::map<int, std::string> pending;
            uint16_t pendingSlot = 0;
            std::string mask, name;
            std::function<bool (const Request&)> refuse;
            std::function<void (const Request&)> stallBeforeReply;
            std::vector<Request> received;

        public:
            // Last: made once the state it answers from is, and ended (its connection threads
            // joined) before that state goes.
            FakeCabrelonDevice device;
        };

        //==============================================================================
        // Forwards the service's progress reports to the proxy, as the device proxy manager does,
        // and lets a test act on them (on the thread of the transfer).
        class ProgressForwarder : public cabrelonside::RecordingDeviceListener
        {
        public:
            void XDeviceLocalProgressUpdate (unsigned long long, bool first, bool last, const String& text,
                                             double fraction) override
            {
                if (auto* target = proxy.load())
                    target->XupdateDeviceIDLocalProgress (first, last, text, fraction);

                std::function<void (bool, bool)> action;
                {
                    std::lock_guard<std::mutex> guard (lock);
                    threads.push_back (Thread::getCurrentThreadId());
                    action = onReport;
                }

                if (action)
                    action (first, last);
            }

            std::vector<Thread::ThreadID> reportThreads() const
            {
                std::lock_guard<std::mutex> guard (lock);
                return threads;
            }

            void setAction (std::function<void (bool, bool)> action)
            {
                std::lock_guard<std::mutex> guard (lock);
                onReport = std::move (action);
            }

            std::atomic<XDeviceProxy*> proxy { nullptr };

        private:
            mutable std::mutex lock;
            std::vector<Thread::ThreadID> threads;
            std::function<void (bool, bool)> onReport;
        };

        // The proxy with its going-online guard in the test's hands.
        class InspectableDSPProxy : public XCabrelonDSPDeviceProxy
        {
        public:
            using XCabrelonDSPDeviceProxy::XCabrelonDSPDeviceProxy;
            bool holdOnlineCheck()      { return xstartOnlineCheckProcess(); }
            void releaseOnlineCheck()   { xfinishOnlineCheckProcess(); }
        };

        //==============================================================================
        // A test against the processor: the service started as the controller starts it, a fresh
        // DSP proxy manager and data folder, and the proxy of the processor (created offline with
        // its definition taken, as the device proxy manager leaves it).
        class CabrelonDSPProxyTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE (PeerNetwork::available());
                ASSERT_TRUE (processor.device.isOpen());
                XDSPProxyManager::XclearInstance();
                savedSettings = XCabrelonDSPDeviceProxy::C_settings;
                savedBehaviour = XCabrelonDSPDeviceProxy::C_proxyBehaviour.load();
                savedPeriod = XSystemSetting::XgetInstance()->DSP_PERIODIC_READ;
                XCabrelonDSPDeviceProxy::C_settings.onlineRetrySleepMs = 10;
                XCabrelonDSPDeviceProxy::C_proxyBehaviour = KorvelDSPDeviceProxyBehaviourFullRead;

                running = std::make_unique<cabrelonside::RunningCabrelonService> (
                    cabrelonside::RunningCabrelonService::Options { false, processor.device.udpPort(), processor.device.tcpPort() });
                ASSERT_TRUE (running->started);
                running->service.XaddDeviceServiceListener (&progress);

                record.XsetDeviceMac (C_processorMac.data());
                record.XsetDeviceID (C_processorID);
                record.XsetDeviceName ("Hall DSP");
                record.XsetDeviceModelName ("CDP-1");
                const unsigned char address[4] = { 10, 77, 0, 2 };
                record.XsetDeviceIP (address);
                makeProxy();
            }

            void TearDown() override
            {
                const StandsForAWorker ending ("the tear-down stops the service as the program's end does");
                progress.proxy = nullptr;
                proxy.reset();

                if (running != nullptr)
                    running->service.XremoveDeviceServiceListener (&progress);

                running.reset();
                XDSPProxyManager::XclearInstance();
                XCabrelonDSPDeviceProxy::C_settings = savedSettings;
                XCabrelonDSPDeviceProxy::C_proxyBehaviour = savedBehaviour;
                XSystemSetting::XgetInstance()->DSP_PERIODIC_READ = savedPeriod;
            }

            void makeProxy()
            {
                progress.proxy = nullptr;
                proxy.reset();
                proxy = std::make_unique<InspectableDSPProxy> (&record);
                proxy->XobjectInitialize();
                proxy->XsetDeviceDefinitionCache (nullptr);
                progress.proxy = proxy.get();
            }

            // The command as the proxy's worker runs it.
            bool run (int command, const XProxyCommandArguments& arguments = {})
            {
                const StandsForAWorker worker ("the proxy's worker running a command");
                return proxy->XprocessRemoteCommand (XProxyProcessingModeSynchronous, (XProxyCommandType) command, arguments);
            }

            // The value proxy of the record on the processor, if the manager has one.
            XDSPProxy* valueProxy (const Record& record)
            {
                XDSPKorvelParameterID address;
                address.XsetDevicePhysicalID (C_processorID);
                address.XsetModulePermID (record.module);
                address.XsetDSPModType (7);
                address.XsetDSPChannelID ((uint8) record.channel);
                address.XsetDSPAuxID (0);
                address.XsetDSPParamID ((uint8) record.parameter);
                address.XsetModuleDefinitionName (record.name);
                address.XregenerateProxyKey();
                return XDSPProxyManager::XgetInstance()->XgetExistingDSPProxyObject ((long long) C_processorID, &address);
            }

            std::shared_ptr<XCabrelonDeviceID> kept() const
            {
                return std::dynamic_pointer_cast<XCabrelonDeviceID> (proxy->XgetDeviceIDObj());
            }

            FakeCabrelonProcessor processor;
            std::unique_ptr<cabrelonside::RunningCabrelonService> running;
            ProgressForwarder progress;
            XCabrelonDeviceID record;
            std::unique_ptr<InspectableDSPProxy> proxy;

        private:
            XCabrelonDSPDeviceProxySettings savedSettings;
            int savedBehaviour = 0;
            int savedPeriod = 0;
        };
    }
}
