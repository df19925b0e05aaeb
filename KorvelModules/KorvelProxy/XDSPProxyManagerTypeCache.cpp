#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCTLParameterDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPParameterDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelUtility/XLogger.h"

/*  The value data type of every control-logic parameter and of every DSP module parameter that
    is not an integer, so that a Korvel proxy converts the texts it exchanges with a Taldor
    processor's control logic by the parameter's real type.

    The key is the module name and the parameter number as a pair. A key made by joining the two
    as one text would let module "Mix1" parameter 2 and module "Mix" parameter 12 share an entry,
    and one of them would get the other's type. */

void XDSPProxyManager::XconstructParamDataTypeCache()
{
    std::map<std::pair<String, int>, KorvelValueDataType> built;
    auto* libraries = XDefinitionLibraryManager::XgetInstance();

    // Control-logic parameters first, then the DSP module parameters that are not integers.
    const auto addLibrary = [&] (KorvelDefintionLibraryType library, bool controlLogic)
    {
        for (auto id : libraries->XgetDefinitionIDList (library))
        {
            const auto definition = libraries->XgetDefinition ((unsigned int) id);
            const auto* module = dynamic_cast<const XDSPModuleDefinition*> (definition.get());

            if (module == nullptr)
                continue;

            const auto& name = module->XgetDefinitionName();

            for (auto parameterID : module->XgetParameterIDList())
            {
                const auto* parameter = module->XgetParameterDefinition (parameterID);
                const bool wanted = controlLogic
                                        ? dynamic_cast<const XCTLParameterDefinition*> (parameter) != nullptr
                                        : (dynamic_cast<const XDSPParameterDefinition*> (parameter) != nullptr
                                           && parameter->XgetDefaultValueType() != KorvelValueDataTypeInteger);
                if (! wanted)
                    continue;

                const auto key = std::make_pair (name, (int) parameterID);

                if (built.count (key) != 0)
                {
                    XLogger::Xlog (XLogLevelError, "XDSPProxyManager->XconstructParamDataTypeCache: duplicate parameter ID "
                                                       + name + " : " + String ((int) parameterID));
                    continue;
                }

                built.emplace (key, parameter->XgetDefaultValueType());
            }
        }
    };

    addLibrary (KorvelDefintionLibraryControlLogic, true);
    addLibrary (KorvelDefintionLibraryDSP, false);

    const ScopedLock guard (cacheLock);
    valueTypeCache.swap (built);
}

KorvelValueDataType XDSPProxyManager::XgetCTLModuleParamDataType (const String& moduleName, unsigned char parameterID) const
{
    const ScopedLock guard (cacheLock);
    const auto found = valueTypeCache.find (std::make_pair (moduleName, (int) parameterID));
    return found != valueTypeCache.end() ? found->second : KorvelValueDataTypeInteger;
}

int XDSPProxyManager::XgetParamDataTypeCacheSize() const
{
    const ScopedLock guard (cacheLock);
    return (int) valueTypeCache.size();
}
