#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"

/*  Carries audio back from a processor's second DSP core to its first. Each input group has one
    audio input and one audio output. Wiring through it never closes a loop: in a compile it is a
    source at the first level, whose outputs start the flow on core 0, and a sink at the last
    level, whose inputs end it on core 1. So it counts twice, stands twice in the sequence and
    writes one record into each core's section, both as the loop-back module. */
class XDSPFeedbackModuleComponent : public XDSPCompilableComponent
{
public:
    XDSPFeedbackModuleComponent() = default;
    ~XDSPFeedbackModuleComponent() override = default;

    bool XcheckLinkLoop (XComponent* target, bool flag, int passNumber) override;
    bool XcompileObject() override;
    bool XassignIOBuffer (int hopCount, uint16& audioHighMark, uint16& logicHighMark) override;
    void XreleaseAllInputPointIOBuffers() override;

    bool XcompileInitialization (uint16& moduleCount, uint16& ioPinCount) override;
    bool XupdateModuleCountAndIOPin (uint16* moduleCounts, uint16* ioPinCounts) override;
    bool XfillInSequenceArray (int hopCount, Array<XDSPCompilableComponent*>& sequence, int& count,
                               uint16& audioHighMark, uint16& logicHighMark) override;
    int XgetSequenceLevels (int (&levels)[2]) const noexcept override;
    uint16 XwriteNetlistData (XDSPKorvelNetlist* netlist, bool remap, HashMap<short, short>& audioMap,
                              HashMap<short, short>& logicMap) override;
    void XreMapInterCoreIOBuffers (HashMap<short, short>& audioMap, uint16& audioNext,
                                   HashMap<short, short>& logicMap, uint16& logicNext) override;
    void XreMapOtherIOBuffers (HashMap<short, short>& audioMap, uint16& audioNext,
                               HashMap<short, short>& logicMap, uint16& logicNext) override;

    // The definition both records name: the loop-back module.
    static constexpr uint16 C_loopBackDefinitionID = 150;
    // A channel's number in the loop-back record is its index plus this.
    static constexpr uint16 C_loopBackChannelBase = 128;

private:
    // Core 0 for the first count and record of a run, core 1 for the second, and so on.
    bool countOnFirstCore = true;
    bool writeSourceRecord = true;

    JUCE_LEAK_DETECTOR (XDSPFeedbackModuleComponent)
};
