#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include <array>
#include <cstdint>

// How an input of the device_element target names the kind it is read into, shared by the
// target and the program that writes its seeds.
//
// An input whose first byte is one of the selector bytes below is that byte followed by the
// element, read into the kind the byte names whatever DEF_ID the element carries: a console of a
// compile type (so a console of any shape reads a console element of any other shape) or the
// Dante-capable Cabrelon processor. No XML text starts with these bytes, so any other input is
// the element alone, read into the kind its DEF_ID names, as the first seeds are.
namespace DeviceElementKinds
{
    // 0 to 7: a console whose model has that compile type.
    constexpr uint8_t C_consoleSelectorLast = 7;
    // The Cabrelon DSP processor with Dante channels.
    constexpr uint8_t C_processorSelector = 8;

    constexpr KorvelObjectID C_firstConsoleModel = 200000;
    constexpr KorvelObjectID C_lastConsoleModel = 200238;
    // CAB-88D: an 8x8 processor with 16 Dante channels each way.
    constexpr KorvelObjectID C_danteProcessorModel = 700050;

    // The first console model of the compile type in the loaded table; 0 when there is none.
    inline KorvelObjectID xconsoleModelOfType (int compileType)
    {
        for (KorvelObjectID id = C_firstConsoleModel; id <= C_lastConsoleModel; ++id)
            if (auto definition = XDefinitionLibraryManager::XgetInstance()->XgetCabrelonDeviceDefinition ((unsigned int) id))
                if (definition->XgetCompileType() == compileType)
                    return id;
        return 0;
    }

    // The kind a selector byte names; 0 for a byte that selects nothing.
    inline KorvelObjectID xselectedKind (uint8_t selector)
    {
        if (selector <= C_consoleSelectorLast)
        {
            // One look-up per compile type for the whole run.
            static const auto models = []
            {
                std::array<KorvelObjectID, C_consoleSelectorLast + 1> found {};
                for (int type = 0; type <= C_consoleSelectorLast; ++type)
                    found[(size_t) type] = xconsoleModelOfType (type);
                return found;
            }();
            return models[selector];
        }
        return selector == C_processorSelector ? C_danteProcessorModel : 0;
    }
}
