#pragma once

// A small definition library of device models for the duration of a test: the device-model
// entries (each naming its proxy class, or none) read from `componentTable`, and a unit
// definition filed for each model, as the library holds them after reading the unit files.

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelUtility/XLogger.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace korveltest
{
    class DeviceModelLibrary
    {
    public:
        struct Unit
        {
            unsigned int id;
            const char* name;
            const char* bootID;
        };

        // `componentTable`: the <DEFINITION> elements of the device-model entries.
        DeviceModelLibrary (const char* componentTable, std::initializer_list<Unit> units)
        {
            using namespace XDefinitionTest;
            XResourceScope resources;
            resources.Xadd ("KorvelDeviceModelComponentConf_xml", xtable (componentTable));
            {
                // Quiet without capturing, so that a test may capture the log around the library.
                const int level = XLogger::C_CurrentLogLevel.load();
                XLogger::C_CurrentLogLevel = (int) XLogLevelNone;
                XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeDeviceModel);
                XLogger::C_CurrentLogLevel = level;
            }

            for (const auto& unit : units)
                file (unit);
        }

        ~DeviceModelLibrary()    { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }

    private:
        static void file (const Unit& unit)
        {
            auto* definition = new XTaldorDeviceDefinition();
            const auto element = XDefinitionTest::xparse ("<DEFINITION ID=\"" + String (unit.id) + "\" NAME=\"" + unit.name
                                                          + "\" DESC=\"" + unit.name + " unit\" BOOT_ID=\"" + unit.bootID + "\"/>");
            const auto read = definition->XloadXML (element.get());
            EXPECT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryTaldorDevice, read, definition));
        }

        JUCE_DECLARE_NON_COPYABLE (DeviceModelLibrary)
    };
}
