#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelAWDSP/XAWDSPModuleComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzCheck.h"
#include <cstdint>

// The design list a Bellaforte processor reports, from arbitrary bytes: only the AW module kinds
// are ever asked of the factory, a failed reading makes nothing, and every module made has a
// channel count of the channel bytes and its place in the column.
namespace
{
    void xinstallMixerOnce()
    {
        static const bool ready = []
        {
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            String error;
            auto element = XXMLReader::XparseText (String ("<DEFINITION ID=\"2057\" NAME=\"AW_MIXER\" DESC=\"Mixer\" "
                                                           "CHANNEL_PARAM=\"numCh\"/>"), error);
            XObjectDefinition::Ptr definition (new XAWDSPModuleDefinition());
            return element != nullptr && definition->XloadXML (element.get()) == 2057
                && XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryAWDSP, 2057, definition);
        }();
        xcheck (ready);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xinstallMixerOnce();
    // Any class the table does not make would reach this maker: none may be asked for.
    XBaseObject::XsetTestObjectMaker ([] (KorvelObjectID, const void*, KorvelObjectID&, bool&, bool&) -> XBaseObject*
    {
        xcheck (false);
        return nullptr;
    });

    OwnedArray<XAWDSPModuleComponent> modules;
    const bool read = XAWDSPModuleComponent::XcreateModulesFromDesignData (data, size, nullptr, modules);
    xcheck (read || modules.isEmpty());
    xcheck (modules.size() <= XAWDSPModuleComponent::C_maxDesignEntries);

    for (int i = 0; i < modules.size(); ++i)
    {
        const auto* module = modules[i];
        xcheck (XAWDSPModuleComponent::XisAWModuleObjectID (module->XgetObjectID()));
        xcheck (module->XgetNumberOfChannel() >= 0 && module->XgetNumberOfChannel() <= XCompilableComponent::C_maxChannelCount);
        xcheck (module->XgetComponentX() == 10 && module->XgetComponentY() == 10 + 70 * i);
    }

    XBaseObject::XsetTestObjectMaker (nullptr);
    return 0;
}
