#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSP3rdPartyControlList.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelUtility/XLogger.h"

// The block's 3rd-party configurations go into the processor's configuration image under the
// block's component ID, each naming its parameter as the block's definition describes it.
bool XDSPCompilableComponent::Xwrite3rdPartyControlConfigData (XDSPKorvel3rdPartyControlConfig* config)
{
    if (! Xhas3rdPartyConfigDefined())
        return true;

    auto* definition = xrefreshModuleDefinition();
    auto* list = XgetDSP3rdPartyControlList();
    if (definition == nullptr || config == nullptr || list == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPCompilableComponent::Xwrite3rdPartyControlConfigData: Cannot obtain Module "
                                       "Definition. 3rd party control config build failed");
        return false;
    }

    return list->XwriteConfigData (XgetComponentID(), config, definition);
}
