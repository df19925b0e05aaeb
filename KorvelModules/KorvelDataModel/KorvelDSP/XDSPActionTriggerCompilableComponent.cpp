#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPActionTriggerCompilableComponent.h"
#include "KorvelID/XDSPTaldorNetlist.h"

bool XDSPActionTriggerCompilableComponent::XwriteActionTriggerParam (XDSPKorvelNetlist* netlist)
{
    auto* taldor = dynamic_cast<XDSPTaldorNetlist*> (netlist);
    if (taldor == nullptr)
        return false;

    // The channel byte of a value names at most 255 channels.
    const int channels = jmin (XgetNumberOfInGroup(), (int) C_maxChannelCount);
    for (int c = 0; c < channels; ++c)
    {
        var type, preset;
        if (! XgetCurrentValue (C_triggerModuleType, (uint8) c, 0, C_triggerTypeParameter, type)
            || ! XgetCurrentValue (C_triggerModuleType, (uint8) c, 0, C_presetNumberParameter, preset)
            || (int) type != (int) KorvelDSPActionTriggerTypePresetRecall)
            continue;

        // The image holds 64 trigger records; the record index is a byte, so a channel past the
        // records is refused here rather than wrapped onto another record.
        if (c >= (int) XDSPTaldorNetlist::C_numberOfTriggers
            || ! taldor->XwritePresetActionTriggerParameter ((uint8) c, KorvelDSPActionTriggerTypePresetRecall,
                                                            (uint16) (int) preset))
            return false;
    }
    return true;
}
