#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"

// The console models of the loaded definitions, found by what they act as.
namespace XConsoleModelTest
{
    // The first console model (object IDs 200000 to 200238) whose compile type is `compileType`;
    // 0 when none has it.
    inline KorvelObjectID xmodelIDOfType (int compileType)
    {
        for (unsigned int id = 200000; id <= 200238; ++id)
            if (auto definition = XDefinitionLibraryManager::XgetInstance()->XgetCabrelonDeviceDefinition (id))
                if (definition->XgetCompileType() == compileType)
                    return (KorvelObjectID) id;
        return 0;
    }
}
