#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include <deque>
#include <vector>

/*  The blocks that steer byte streams without changing their bytes: a delay, a holder enabled by
    a logic input, a queue that merges the channels into one output, and an input and an output
    selector. They follow the byte-stream blocks' pattern: per-channel state sized once at
    initialisation, settings from the current values, the module lock held through a pass, an
    initialisation, a clean-up and a network write.

    The delay's and the queue's waiting lists are bounded (`XCTLadmitWaitingEntry`): streams may
    arrive faster than time or the passes let them out. */

// "Binary Data Delay": each stream leaves on its channel's output in the first pass at or after
// its arrival plus the Delay (milliseconds), one per channel and pass, oldest due first.
class XCTLBDELAY_CComponent : public XCTLCompilableComponent
{
public:
    XCTLBDELAY_CComponent() = default;
    ~XCTLBDELAY_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // While any channel holds a stream, else the base rule.
    bool XneedToProcessModule (bool* updatedFlags) override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

    int XgetWaitingCount (int channel);

private:
    struct Entry
    {
        int64 due = 0;
        MemoryBlock stream;
    };

    struct Channel
    {
        MemoryBlock lastInput;
        std::deque<Entry> waiting;
        String inputTarget;
        String outputTarget;
    };

    std::vector<Channel> channels;
    int delayMs = 200;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBDELAY_CComponent)
};

// "Binary Data Holder": the channels' streams pass while the logic "Enable Output" is true: in a
// pass that wrote it (rising edge trigger) or in every pass (level trigger).
class XCTLBBUFFERCComponent : public XCTLCompilableComponent
{
public:
    XCTLBBUFFERCComponent() = default;
    ~XCTLBBUFFERCComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    struct Channel
    {
        MemoryBlock lastInput;
        MemoryBlock held;
        String inputTarget;
        String outputTarget;
    };

    std::vector<Channel> channels;
    String enableTarget;
    bool enableState = false;
    bool levelTrigger = false;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBBUFFERCComponent)
};

// "Binary Data Queue": the streams of all channels, in arrival and channel order, leave on the
// one output one per pass.
class XCTLBQUEUE_CComponent : public XCTLCompilableComponent
{
public:
    XCTLBQUEUE_CComponent() = default;
    ~XCTLBQUEUE_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // While the queue holds a stream, else the base rule.
    bool XneedToProcessModule (bool* updatedFlags) override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

    int XgetWaitingCount();

private:
    struct Channel
    {
        MemoryBlock lastInput;
        String target;
    };

    std::vector<Channel> channels;
    std::deque<MemoryBlock> waiting;
    MemoryBlock output;
    String outputTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBQUEUE_CComponent)
};

// A selection as the selectors read it from their numeric input.
struct XCTLSelection
{
    bool usable = false;   // the input holds a number with an integer; NaN or too large has none
    bool changed = false;  // it differs from the stored selection, which it then replaced
    uint32 channel = 0;    // counted from 1; 0 and values past the channel count select nothing

    // Reads the selection input: a usable selection that differs from `stored` (compared as
    // selections) replaces it and is reported as its unsigned decimal number.
    static XCTLSelection Xread (var** valueTable, const bool* validFlags, int buffer, double& stored,
                                String& target, Array<String*>& reportTargets, StringArray& reportValues);
};

// "Binary Data Input Selector": the stream of the selected channel (from 1) goes to the output.
class XCTLBINSEL_CComponent : public XCTLCompilableComponent
{
public:
    XCTLBINSEL_CComponent() = default;
    ~XCTLBINSEL_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

private:
    struct Channel
    {
        MemoryBlock lastInput;
        String target;
    };

    std::vector<Channel> channels;
    double selection = 0.0;
    MemoryBlock output;
    String selectionTarget;
    String outputTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBINSEL_CComponent)
};

// "Binary Data Output Selector": the input stream goes to the selected channel (from 1); the
// others keep what they hold.
class XCTLBOUTSELCComponent : public XCTLCompilableComponent
{
public:
    XCTLBOUTSELCComponent() = default;
    ~XCTLBOUTSELCComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

private:
    struct Channel
    {
        MemoryBlock output;
        String target;
    };

    std::vector<Channel> channels;
    double selection = 0.0;
    MemoryBlock lastInput;
    String selectionTarget;
    String inputTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBOUTSELCComponent)
};
