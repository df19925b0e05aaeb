#pragma once

// What the tests of the Taldor family's panel, wall-plate and firmware operations share: a fake
// Taldor unit in the peer namespace on the protocol's fixed ports, with a file store that keeps
// what is uploaded and serves it back, the Taldor service running as the controller runs it, a
// record naming the unit, and the requests the unit received, in order, as short texts.

#include "KorvelNetwork/TaldorDeviceSideTestSupport.h"
#include "DeviceProxyTestSupport.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "support/FakeTaldorPeers.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korveltest
{
    class TaldorUnitTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (PeerNetwork::available());
            fixedPorts = std::make_unique<FixedPortsLock>();
            ASSERT_TRUE (fixedPorts->isHeld());

            unit = std::make_unique<FakeTaldorDevice>();
            ASSERT_TRUE (unit->isListening());
            unit->setResponder ([this] (const TaldorFrame& request, std::string& reply)
            {
                FakeTaldorDevice::Responder first;
                {
                    std::lock_guard<std::mutex> guard (responderLock);
                    first = responder;
                }

                return (first && first (request, reply)) || files.responder() (request, reply);
            });

            running = std::make_unique<taldordevice::RunningService> (control, taldordevice::ServiceOptions { false, false });
            ASSERT_TRUE (running->started);
        }

        void TearDown() override
        {
            running.reset();
            unit.reset();
            fixedPorts.reset();
        }

        // The unit's record as its heartbeat and information give it.
        std::unique_ptr<XTaldorDeviceID> unitRecord (const String& model = "Taldor-X8", const String& version = "4.2.0",
                                                     const String& boardVersion = "6.1-1.0") const
        {
            auto record = std::make_unique<XTaldorDeviceID>();
            unsigned char mac[6] = {}, ip[4] = {};
            XUtility::XconvertStringToMacAddress (unit->settings().mac, mac);
            XUtility::XconvertStringToIPAddress (String (unit->settings().ip), ip);
            record->XsetDeviceMac (mac);
            record->XsetDeviceID ((unsigned long long) XUtility::XconvertMacAddressToID (mac));
            record->XsetDeviceIP (ip);
            record->XsetDeviceName ("Wall 1");
            record->XsetDeviceModelName (model);
            record->XsetDeviceVersion (version);
            record->XsetDeviceMainBoardVersion (boardVersion);
            record->XsetControlPort ((unsigned int) unit->controlPort());
            record->XsetUpdatePort ((unsigned int) unit->updatePort());
            return record;
        }

        // The requests that reached the control port since the last call (keep-alives and
        // information requests left out): "UploadFile <path>", "DownloadFile <path>",
        // "DeleteFile <path>", and "<word> <value>" for the others with one string segment.
        std::vector<std::string> takeRequests()
        {
            std::vector<std::string> found;
            const auto all = unit->frames();

            for (size_t index = seen; index < all.size(); ++index)
            {
                const auto& frame = all[index];

                if (frame.datagram || frame.localPort != unit->controlPort() || frame.command == "KeepAlive"
                    || frame.command == "DevInfo")
                    continue;

                const bool ranged = frame.command == "UploadFile" || frame.command == "DownloadFile";
                const auto segments = TaldorWire::segmentsOf (frame.bytes, ranged ? TaldorWire::Kind::binary : TaldorWire::Kind::string);
                std::string text = frame.command;

                if (! segments.empty())
                {
                    const auto& target = segments.front().target;

                    if (ranged || frame.command == "DeleteFile" || frame.command == "GetFileInfo")
                        text += " " + target.substr (0, target.rfind ('['));
                    else
                        text += " " + segments.front().value;
                }

                found.push_back (text);
            }

            seen = all.size();
            return found;
        }

        // Asked before the file store from now on (empty: the store alone).
        void answerFirst (FakeTaldorDevice::Responder first)
        {
            std::lock_guard<std::mutex> guard (responderLock);
            responder = std::move (first);
        }

        // Waits (bounded) until the unit has received `count` requests of the word.
        bool waitForRequest (const std::string& word, int count = 1)
        {
            return unit->waitFor (word, unit->controlPort(), count, C_faultWaitMs);
        }

        std::unique_ptr<FixedPortsLock> fixedPorts;
        std::unique_ptr<FakeTaldorDevice> unit;
        FakeTaldorFileStore files;
        std::mutex responderLock;
        FakeTaldorDevice::Responder responder;
        taldordevice::RecordingControlListener control;
        std::unique_ptr<taldordevice::RunningService> running;
        size_t seen = 0;
    };
}
