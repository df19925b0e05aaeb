#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include <deque>
#include <vector>

/*  Blocks that move numbers through the logic in time or between channels without computing new
    ones: a delay, a holder gated by a logic enable, a queue that lets one value out per pass, and
    an input and an output selector.

    Every per-channel table is built by initialisation for the point counts of that moment; its
    target strings stay where they are until the next initialisation or clean-up, since the driver
    reads the reported targets after the pass. Waiting values (the delay's entries, the queue) are
    bounded by XCTLBlockSettings: values may arrive faster than they leave. */

//==============================================================================
// A number a block keeps from one of its inputs, with the target it is reported under.
struct XCTLKeptNumber
{
    double value = 0.0;
    String target;

    // Starts from the block's current value of the state parameter at that channel (or the
    // catalogue default) and builds the target for it.
    void Xprepare (XCTLModuleComponent& block, uint8 channel, uint8 parameterID);
    void Xclear()    { value = 0.0; target.clear(); }

    enum class Taken { nothing, unchanged, kept };

    // Reads the point, when it holds a value, into `x`; keeps and reports it when it differs
    // from the kept number, or, with `alsoWhenWritten`, when the point was written in this pass.
    Taken XtakeInput (var** valueTable, bool* validFlags, bool* updatedFlags, int buffer, bool alsoWhenWritten, double& x,
                      Array<String*>& reportTargets, StringArray& reportValues);
};

//==============================================================================
/*  "Numeric Value Delay": each channel's values leave on its output a fixed time after they
    arrived, one per channel and pass, oldest first. */
class XCTLNDELAY_CComponent : public XCTLCompilableComponent
{
public:
    XCTLNDELAY_CComponent() = default;
    ~XCTLNDELAY_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // True while any channel holds a waiting entry, else the base rule.
    bool XneedToProcessModule (bool* updatedFlags) override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    // Parameter 2, the delay in milliseconds (the integer at the start of the text, 0 without one).
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

    int XgetDelayMillis() const noexcept    { return delayMillis; }
    // Entries waiting on a channel; 0 for a channel the block does not have.
    int XgetWaitingCount (int channel) const;

    static constexpr uint8 C_inValueParameter = 0;
    static constexpr uint8 C_outValueParameter = 1;
    static constexpr uint8 C_delayParameter = 2;

private:
    struct Entry
    {
        int64 due;
        double value;
    };

    struct Channel
    {
        XCTLKeptNumber input;
        String outTarget;
        std::deque<Entry> waiting;
    };

    std::vector<Channel> channels;
    int delayMillis = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNDELAY_CComponent)
};

//==============================================================================
/*  "Numeric Value Holder": the channels' values pass to their outputs only while the logic
    enable (input 0) lets them: on every write of the enable with on (rising-edge mode) or in
    every pass while it is on (level mode). */
class XCTLNBUFFERCComponent : public XCTLCompilableComponent
{
public:
    XCTLNBUFFERCComponent() = default;
    ~XCTLNBUFFERCComponent() override;

    void XinitializeProcessControl() override;
    // Sets the enable state off; the trigger mode stays.
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    // Parameter 3, the trigger mode: level exactly for the text "1".
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

    bool XisLevelTriggered() const noexcept    { return levelMode; }
    bool XgetEnableState() const noexcept      { return enableState; }

    static constexpr uint8 C_enableParameter = 0;
    static constexpr uint8 C_inValueParameter = 1;
    static constexpr uint8 C_outValueParameter = 2;
    static constexpr uint8 C_triggerModeParameter = 3;

private:
    struct Channel
    {
        XCTLKeptNumber input;
        String outTarget;
    };

    std::vector<Channel> channels;
    String enableTarget;
    bool enableState = false;
    bool levelMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNBUFFERCComponent)
};

//==============================================================================
/*  "Numeric Value Queue": every value that arrives on any channel joins one queue, and one value
    leaves it per pass on the single output, first in, first out. Queued values belong to the
    block, not to a run: clean-up and a new initialisation leave them waiting. */
class XCTLNQUEUE_CComponent : public XCTLCompilableComponent
{
public:
    XCTLNQUEUE_CComponent() = default;
    ~XCTLNQUEUE_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // True while a value is queued, else the base rule.
    bool XneedToProcessModule (bool* updatedFlags) override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

    int XgetQueuedCount() const;

    static constexpr uint8 C_inValueParameter = 0;
    static constexpr uint8 C_outValueParameter = 1;

private:
    std::vector<XCTLKeptNumber> inputs;
    std::deque<double> queue;
    double outputValue = 0.0;
    String outTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNQUEUE_CComponent)
};

//==============================================================================
/*  "Numeric Value Input Selector": the channel named by the selection (input 0; 1 is the first
    channel) passes to the single output. */
class XCTLNINSEL_CComponent : public XCTLCompilableComponent
{
public:
    XCTLNINSEL_CComponent() = default;
    ~XCTLNINSEL_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // A pass that selects nothing ends without clearing the pending flag.
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

    static constexpr uint8 C_selectParameter = 0;
    static constexpr uint8 C_inValueParameter = 1;
    static constexpr uint8 C_outValueParameter = 2;

private:
    std::vector<XCTLKeptNumber> inputs;
    double selection = 0.0;
    double outputValue = 0.0;
    String selectTarget, outTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNINSEL_CComponent)
};

//==============================================================================
/*  "Numeric Value Output Selector": the single value (input 1) goes to the channel output named
    by the selection (input 0; 1 is the first channel); the other outputs keep their values. */
class XCTLNOUTSELCComponent : public XCTLCompilableComponent
{
public:
    XCTLNOUTSELCComponent() = default;
    ~XCTLNOUTSELCComponent() override;

    void XinitializeProcessControl() override;
    // Also sets the selection and the kept input back to 0.
    void XcleanupProcessControl() override;
    // A pass that selects nothing ends without clearing the pending flag.
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

    static constexpr uint8 C_selectParameter = 0;
    static constexpr uint8 C_inValueParameter = 1;
    static constexpr uint8 C_outValueParameter = 2;

private:
    std::vector<String> outTargets;
    double selection = 0.0;
    XCTLKeptNumber input;
    String selectTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNOUTSELCComponent)
};
