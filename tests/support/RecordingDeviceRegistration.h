#pragma once

// A stand-in for the Lua driver runtime's start of driver processors: it records what a
// registration hands it and accepts or refuses as a test tells it. Generic-protocol devices are
// registered with the real generic-protocol service (support/RunningGenericService.h).

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"

#include <functional>
#include <memory>
#include <utility>

namespace korveltest
{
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

    // The stand-in installed while an instance lives; the processors started are dropped after.
    struct InstalledRegistration
    {
        InstalledRegistration()
        {
            XLuaDeviceDriverManager::XgetInstance()->XsetDriverProcessorStarter (starter);
        }

        ~InstalledRegistration()
        {
            XLuaDeviceDriverManager::XgetInstance()->XsetDriverProcessorStarter (nullptr);
            XLuaDeviceDriverManager::XgetInstance()->XclearAllDeviceDriverProcessors();
        }

        std::shared_ptr<RecordingDriverStarter> starter = std::make_shared<RecordingDriverStarter>();

        JUCE_DECLARE_NON_COPYABLE (InstalledRegistration)
    };
}
