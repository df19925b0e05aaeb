#pragma once

// Stand-ins for the protocol engine's registration of generic-protocol devices and for the Lua
// driver runtime's start of driver processors: they record what a registration hands them and
// accept or refuse as a test tells them.

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"

#include <functional>
#include <memory>
#include <utility>

namespace korveltest
{
    struct RecordingProtocolProcessing : public XGenericProtocolProcessing
    {
        bool XregisterGenericProtocolProcessing (const String& ip, const XGenericProtocolDescription& description,
                                                 XDeviceGenericParameterID* parameter, String& message) override
        {
            calls.add (ip);
            lastDescription = &description;
            lastParameter = parameter;
            if (! accept)
                message << refusal;
            return accept;
        }

        bool accept = true;
        String refusal { "refused by the protocol\n" };
        StringArray calls;
        const XGenericProtocolDescription* lastDescription = nullptr;
        XDeviceGenericParameterID* lastParameter = nullptr;
    };

    struct IdleDriverProcessor : public XLuaDeviceDriverProcessor
    {
        void XUIChangedHandler (XDSPGenericParameterID*, var) override {}
    };

    struct RecordingDriverStarter : public XLuaDeviceDriverProcessorStarter
    {
        XLuaDeviceDriverProcessor::Ptr XstartDeviceDriverProcessor (const String& ip, const XLuaDeviceDriverDefinition& driver,
                                                                   XDeviceGenericParameterID* parameter, String& message) override
        {
            calls.add (ip + " " + String (driver.XgetDefinitionID()));
            lastDriver = &driver;
            lastParameter = parameter;

            // Once: the work may register again, and so call the starter again.
            if (auto work = std::exchange (duringStart, nullptr))
                work();

            if (! accept)
            {
                message << refusal;
                return nullptr;
            }
            return new IdleDriverProcessor();
        }

        bool accept = true;
        String refusal { "refused by the driver\n" };
        std::function<void()> duringStart;
        StringArray calls;
        const XLuaDeviceDriverDefinition* lastDriver = nullptr;
        XDeviceGenericParameterID* lastParameter = nullptr;
    };

    // Both stand-ins installed while an instance lives; the processors started are dropped after.
    struct InstalledRegistration
    {
        InstalledRegistration()
        {
            XGenericDSPService::XgetInstance()->XsetProtocolProcessing (processing);
            XLuaDeviceDriverManager::XgetInstance()->XsetDriverProcessorStarter (starter);
        }

        ~InstalledRegistration()
        {
            XGenericDSPService::XgetInstance()->XsetProtocolProcessing (nullptr);
            XLuaDeviceDriverManager::XgetInstance()->XsetDriverProcessorStarter (nullptr);
            XLuaDeviceDriverManager::XgetInstance()->XclearAllDeviceDriverProcessors();
        }

        std::shared_ptr<RecordingProtocolProcessing> processing = std::make_shared<RecordingProtocolProcessing>();
        std::shared_ptr<RecordingDriverStarter> starter = std::make_shared<RecordingDriverStarter>();

        JUCE_DECLARE_NON_COPYABLE (InstalledRegistration)
    };
}
