#pragma once

// The generic-protocol service as the tests use it: the one service of the process, started
// empty for one test (its clients on request) and left stopped and empty after it, with its
// settings put back and its thread ended. Protocol descriptions are read from DEFINITION
// element texts.

#include "KorvelJuceHeader.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelUtility/XXMLReader.h"
#include "support/TestProgramKind.h"

#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <vector>

namespace korveltest
{
    // A test's descriptions are locals that may be declared after its running service and so be
    // destroyed first, while a connection or server thread still matches a message against one.
    // While a service runs they are set aside and deleted once it has stopped.
    struct DescriptionsSetAside
    {
        static DescriptionsSetAside& get()
        {
            static DescriptionsSetAside instance;
            return instance;
        }

        void dispose (XGenericProtocolDescription* description)
        {
            {
                const std::lock_guard<std::mutex> guard (lock);
                if (runningServices > 0)
                {
                    kept.emplace_back (description);
                    return;
                }
            }
            delete description;
        }

        void serviceStarted()
        {
            const std::lock_guard<std::mutex> guard (lock);
            ++runningServices;
        }

        void serviceStopped()
        {
            std::vector<std::unique_ptr<XGenericProtocolDescription>> released;
            {
                const std::lock_guard<std::mutex> guard (lock);
                if (--runningServices == 0)
                    released.swap (kept);
            }
        }

        std::mutex lock;
        int runningServices = 0;
        std::vector<std::unique_ptr<XGenericProtocolDescription>> kept;
    };

    struct SetDescriptionAside
    {
        void operator() (XGenericProtocolDescription* description) const   { DescriptionsSetAside::get().dispose (description); }
    };

    using TestProtocolDescription = std::unique_ptr<XGenericProtocolDescription, SetDescriptionAside>;

    struct RunningGenericService
    {
        explicit RunningGenericService (bool withClients = true)
        {
            DescriptionsSetAside::get().serviceStarted();
            XGenericDSPService::C_settings.replyTimeoutMs = 1000;
            XGenericDSPService::C_settings.udpServerStopWaitMs = 10000;
            service.XstartService();

            if (withClients)
                service.XstartClient();
        }

        ~RunningGenericService()
        {
            // A test that started the service's thread leaves it ended: the next test's cycles are its own.
            // The thread is waited for, as at the program's end.
            const StandsForAWorker ending ("the service's end, as the program's shut-down stops it");
            EXPECT_TRUE (XNetworkIO::XstopThread (&service, 10000)) << "the generic service thread did not end";
            service.XstopService();
            service.XstopClient();
            XGenericDSPService::C_settings = saved;
            DescriptionsSetAside::get().serviceStopped();
        }

        XGenericDSPServiceSettings saved = XGenericDSPService::C_settings;
        XGenericDSPService& service = *XGenericDSPService::XgetInstance();

        JUCE_DECLARE_NON_COPYABLE (RunningGenericService)
    };

    // A description read from the text of a DEFINITION element (its attributes and children).
    inline TestProtocolDescription readGenericProtocol (const String& definition)
    {
        String error;
        const auto element = XXMLReader::XparseText (definition, error);
        EXPECT_NE (element, nullptr) << error;
        TestProtocolDescription description (new XGenericProtocolDescription());
        description->XloadXML (element.get());
        return description;
    }
}
