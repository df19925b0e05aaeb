#pragma once

#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelUtility/XLogger.h"
#include "FuzzCheck.h"
#include <string>

// The definition catalogue the model fuzz targets need: the program's embedded tables in the
// designer's library mode, so that every kind has its definition. Loaded once per process, with
// the log silenced for the whole run.

inline void xloadDefinitionsOnce()
{
    static const bool ready = []
    {
        XLogger::C_CurrentLogLevel = XLogLevelNone;
        XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
        const bool loaded = XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeConsole);
        return loaded;
    }();
    xcheck (ready);
}
