#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "BinaryData.h"
#include <cstring>

namespace korveltest
{
    /*  Hides one embedded resource from the system's look-up while it lives, as a build without
        it would; every other name is found as before. One at a time. */
    class ScopedHiddenResource
    {
    public:
        explicit ScopedHiddenResource (const char* name)
        {
            hidden = name;
            XObjectDefinitionLibrary::XsetResourceProvider (xlookUp);
        }

        ~ScopedHiddenResource()
        {
            XObjectDefinitionLibrary::XsetResourceProvider (BinaryData::getNamedResource);
            hidden = nullptr;
        }

    private:
        static const char* xlookUp (const char* name, int& size)
        {
            if (hidden != nullptr && name != nullptr && std::strcmp (name, hidden) == 0)
            {
                size = 0;
                return nullptr;
            }
            return BinaryData::getNamedResource (name, size);
        }

        static inline const char* hidden = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScopedHiddenResource)
    };
}
