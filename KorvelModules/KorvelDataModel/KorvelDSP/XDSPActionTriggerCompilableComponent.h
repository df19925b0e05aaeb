#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"

/*  The CPU block of a Taldor processor's schematic. Beside its ordinary netlist record and
    parameters it writes the processor's preset-action triggers: per channel, whether a trigger
    recalls a preset and which. */
class XDSPActionTriggerCompilableComponent : public XDSPCompilableComponent
{
public:
    XDSPActionTriggerCompilableComponent() = default;
    ~XDSPActionTriggerCompilableComponent() override = default;

    // False for a netlist that is not a Taldor one, and at the first trigger it refuses.
    bool XwriteActionTriggerParam (XDSPKorvelNetlist* netlist);

    static constexpr uint8 C_triggerModuleType = 7;
    static constexpr uint8 C_triggerTypeParameter = 7;
    static constexpr uint8 C_presetNumberParameter = 8;

private:
    JUCE_LEAK_DETECTOR (XDSPActionTriggerCompilableComponent)
};
