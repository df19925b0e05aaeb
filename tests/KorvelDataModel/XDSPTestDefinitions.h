#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelUtility/XXMLReader.h"

#include <gtest/gtest.h>

namespace XDSPTest
{
    // Puts a DSP module definition, given as its DEFINITION element, into the DSP library under
    // its own ID, replacing what was there.
    inline void xinstallDSPDefinition (const String& text)
    {
        String error;
        auto element = XXMLReader::XparseText (text, error);
        ASSERT_NE (element, nullptr) << error;
        XObjectDefinition::Ptr definition (new XDSPModuleDefinition());
        const auto id = definition->XloadXML (element.get());
        ASSERT_NE (id, 0u) << text;
        ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryDSP, id, definition));
    }

    inline void xremoveDSPDefinition (KorvelObjectID id)
    {
        XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryDSP, (unsigned int) id);
    }
}
