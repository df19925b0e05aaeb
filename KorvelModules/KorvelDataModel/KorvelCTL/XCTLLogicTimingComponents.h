#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include <deque>
#include <vector>

/*  Times at which something is due, in milliseconds of the blocks' clock. Entries come in as the
    logic's inputs change, so the list is bounded (the blocks' shared bound for waiting lists);
    they usually come in rising order, and then the due ones are taken from the front. */
class XCTLDueTimes
{
public:
    // Appends a due time; false (logged by the bound, nothing added) when the list is full.
    bool Xadd (XCTLModuleComponent& block, int64 due);
    // Removes every entry not after `now`; true when any was, with the latest of them.
    bool XtakeDue (int64 now, int64& latest);

    bool XisEmpty() const noexcept    { return entries.empty(); }
    size_t Xsize() const noexcept     { return entries.size(); }
    // The last entry appended; 0 when empty.
    int64 Xlast() const noexcept      { return entries.empty() ? 0 : entries.back(); }
    void Xclear() noexcept            { entries.clear(); inOrder = true; }

private:
    std::deque<int64> entries;
    bool inOrder = true;
};

// What the timing blocks share besides XCTLBlockValues.
struct XCTLLogicTiming
{
    // The one duration setting of the trigger and the flicker filter.
    static constexpr uint8 C_durationParameter = 2;

    // Takes a network write of the duration (module-wide, or through a present point) into
    // `duration`; false for any other write, which the block ignores.
    static bool XtakeDuration (XCTLCompilableComponent& block, uint8 channel, uint8 parameterID, const String& text,
                               int& duration);

};

/*  Logic delay: each change of a channel's input reaches its output after the on time (to true)
    or the off time (to false); every change waits on its own, and of the changes due in one pass
    the latest decides (at the same millisecond the change to true). */
class XCTLLDELAY_CComponent : public XCTLCompilableComponent
{
public:
    XCTLLDELAY_CComponent();
    ~XCTLLDELAY_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // While any change waits; else the base rule.
    bool XneedToProcessModule (bool* updatedFlags) override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    // 0 and 1: the channel's input and output state (channels below the points only); 2 and 3:
    // the on and off time.
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    OwnedArray<String> inputTargets, outputTargets;
    std::vector<bool> inputStates, outputStates;
    std::vector<XCTLDueTimes> onQueues, offQueues;
    int onTime = 0, offTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLLDELAY_CComponent)
};

/*  Logic timer: while started, its output is true for one pass every trigger time, false again in
    the following pass, from which the next period counts. */
class XCTLLTIMER_CComponent : public XCTLCompilableComponent
{
public:
    XCTLLTIMER_CComponent();
    ~XCTLLTIMER_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // While running, while a pulse is out or a due time is set; else the base rule.
    bool XneedToProcessModule (bool* updatedFlags) override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    // 0: the output state; 1: running; 2: the trigger time. Module-wide only (no input points).
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    String outputTarget;
    bool outputState = false, running = false, pulseOn = false;
    int triggerTime = 0;
    int64 dueTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLLTIMER_CComponent)
};

/*  Trigger queue: every rising edge of any input queues one output pulse of the pulse width,
    pulses following one another with a gap of the same width. */
class XCTLLTRIG__CComponent : public XCTLCompilableComponent
{
public:
    XCTLLTRIG__CComponent();
    ~XCTLLTRIG__CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // While a pulse waits to start or end; else the base rule.
    bool XneedToProcessModule (bool* updatedFlags) override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    // 2: the pulse width.
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    // Queues one pulse after those already queued (or after the last one's end).
    void xqueuePulse (int64 now, int64 width);

    OwnedArray<String> inputTargets;
    String outputTarget;
    std::vector<bool> inputStates;
    bool outputState = false;
    int pulseWidth = 200;
    XCTLDueTimes starts, ends;
    int64 lastEnd = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLLTRIG__CComponent)
};

/*  Flickering filter: a channel's input state reaches its output only once it has held for the
    filter delay; a change while waiting restarts the wait. */
class XCTLLFLICK_CComponent : public XCTLCompilableComponent
{
public:
    XCTLLFLICK_CComponent();
    ~XCTLLFLICK_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // While any channel waits; else the base rule.
    bool XneedToProcessModule (bool* updatedFlags) override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    // 2: the filter delay.
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    OwnedArray<String> inputTargets, outputTargets;
    std::vector<bool> inputStates, outputStates, candidates;
    std::vector<int64> dueTimes;   // 0: not waiting
    int filterDelay = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLLFLICK_CComponent)
};

/*  SR flip-flop whose state is the device's stored "State" parameter: a rising Set makes it true,
    a rising Reset false, a rising Trigger inverts it, in that order within a pass. */
class XCTLLFLIPF_CComponent : public XCTLCompilableComponent
{
public:
    XCTLLFLIPF_CComponent();
    ~XCTLLFLIPF_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    // 4: the stored state, changed silently.
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

    static constexpr uint8 C_storedStateModuleType = 5;
    static constexpr uint8 C_storedStateParameter = 4;

private:
    static constexpr int C_inputs = 3;   // Set, Reset, Trigger
    String inputTargets[C_inputs];
    String stateTarget;
    bool inputStates[C_inputs] {};
    bool storedState = false;
    bool prepared = false;   // between initialisation and clean-up

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLLFLIPF_CComponent)
};
