#pragma once

#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelUtility/XLogger.h"
#include "FuzzCheck.h"
#include <string>

// The definition catalogue the model fuzz targets need: the embedded tables, and an empty one for
// each table the program does not embed, so that every kind has its definition. Loaded once per
// process, with the log silenced for the whole run.
inline const char* xembeddedOrEmptyTable (const char* name, int& size)
{
    if (const char* data = BinaryData::getNamedResource (name, size))
        return data;
    static const std::string empty =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n<KORVEL_HEADER XML_TYPE=\"4\"/>\n<LIBRARY>\n</LIBRARY>\n</KORVEL>\n";
    size = (int) empty.size();
    return empty.c_str();
}

inline void xloadDefinitionsOnce()
{
    static const bool ready = []
    {
        XLogger::C_CurrentLogLevel = XLogLevelNone;
        XObjectDefinitionLibrary::XsetResourceProvider (&xembeddedOrEmptyTable);
        const bool loaded = XDefinitionLibraryManager::XgetInstance()->XinitLibraries (KorvelLibraryModeConsole);
        XObjectDefinitionLibrary::XsetResourceProvider (nullptr);
        return loaded;
    }();
    xcheck (ready);
}
