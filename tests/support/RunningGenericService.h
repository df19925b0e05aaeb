#pragma once

// The generic-protocol service as the tests use it: the one service of the process, started
// empty for one test (its clients on request) and left stopped and empty after it, with its
// settings put back. Protocol descriptions are read from DEFINITION element texts.

#include "KorvelJuceHeader.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>
#include <memory>

namespace korveltest
{
    struct RunningGenericService
    {
        explicit RunningGenericService (bool withClients = true)
        {
            XGenericDSPService::C_settings.replyTimeoutMs = 1000;
            XGenericDSPService::C_settings.udpServerStopWaitMs = 10000;
            service.XstartService();

            if (withClients)
                service.XstartClient();
        }

        ~RunningGenericService()
        {
            service.XstopService();
            service.XstopClient();
            XGenericDSPService::C_settings = saved;
        }

        XGenericDSPServiceSettings saved = XGenericDSPService::C_settings;
        XGenericDSPService& service = *XGenericDSPService::XgetInstance();

        JUCE_DECLARE_NON_COPYABLE (RunningGenericService)
    };

    // A description read from the text of a DEFINITION element (its attributes and children).
    inline std::unique_ptr<XGenericProtocolDescription> readGenericProtocol (const String& definition)
    {
        String error;
        const auto element = XXMLReader::XparseText (definition, error);
        EXPECT_NE (element, nullptr) << error;
        auto description = std::make_unique<XGenericProtocolDescription>();
        description->XloadXML (element.get());
        return description;
    }
}
