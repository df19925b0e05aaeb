#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include <vector>

/*  What the number blocks share: one pass's tables seen through the block's points, the
    readings of their per-channel settings, and the texts the network writes.

    Values come from other blocks and from the network: a point may hold NaN or any double, a
    text any characters. Nothing here converts a double to an integer without a range check. */
class XCTLNumericBlock : public XCTLCompilableComponent
{
protected:
    XCTLNumericBlock() = default;

    // The tables of one pass, addressed by the block's points.
    struct XPass
    {
        XCTLNumericBlock& block;
        var** values;
        bool* valid;
        bool* updated;
        Array<String*>& targets;
        StringArray& texts;

        bool xinputHolds (int point) const       { return XCTLBlockValues::XisValid (valid, block.XgetInputIOBuffer (point)); }
        bool xinputUpdated (int point) const     { return XCTLBlockValues::XisUpdated (updated, block.XgetInputIOBuffer (point)); }
        bool xoutputHolds (int point) const      { return XCTLBlockValues::XisValid (valid, XCTLBlockValues::XoutputBuffer (block, point)); }
        // A point's value as a number: nothing reads 0, a logic value 1 or 0.
        double xnumberAt (int point) const;
        // A point's value as a logic value: any non-zero number is on, nothing is off.
        bool xlogicAt (int point) const;
        void xwrite (int point, const var& value);
        void xreport (String& target, const String& text);
    };

    // Whether a write addressed to `channel` may touch a per-channel table of `channels`
    // entries: only a present channel, and only after an initialisation has built the tables.
    // Channel 255 names no entry of a per-channel table.
    bool xtakesChannelWrite (uint8 channel, int channels) const noexcept
    {
        return initialised && XCTLBlockValues::XisChannelAddress (channel, (size_t) jmax (0, channels));
    }
    // Whether a module-wide setting may be written through `channel`: 255, or below the bound
    // of the block's addresses; not before an initialisation (it would be read over anyway).
    bool xtakesModuleWrite (uint8 channel, int bound) const noexcept
    {
        return initialised && XCTLBlockValues::XisModuleAddress (channel, bound);
    }

    // Set at the end of a block's own initialisation, cleared by its clean-up.
    bool initialised = false;
};

/*  Numeric constant: each channel's constant goes to its output after initialisation, after a
    network write of any constant, and whenever the output has lost its value. */
class XCTLNCONST_CComponent : public XCTLNumericBlock
{
public:
    XCTLNCONST_CComponent() = default;
    ~XCTLNCONST_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    std::vector<double> constants;
    std::vector<String> constantTargets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNCONST_CComponent)
};

/*  Value range convertor: maps each channel's input linearly from the input range onto the
    output range, holding the end values outside it (the test against "Input Range High" first). */
class XCTLNRCONV_CComponent : public XCTLNumericBlock
{
public:
    XCTLNRCONV_CComponent() = default;
    ~XCTLNRCONV_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

    // The mapping of one value with the four range settings.
    static double XmapValue (double x, double inHigh, double inLow, double outHigh, double outLow) noexcept;

private:
    double inHigh = 0.0, inLow = 0.0, outHigh = 0.0, outLow = 0.0;
    std::vector<double> lastInputs, lastOutputs;
    std::vector<String> inputTargets, outputTargets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNRCONV_CComponent)
};

/*  If statement: compares its one input with each channel's constant in thousandths; the first
    channel whose comparison holds is on, every other off, and the condition number names it
    (1 for the first channel, 0 for none). A value without thousandths in 64 bits (NaN, or too
    large) matches nothing. */
class XCTLNIF____CComponent : public XCTLNumericBlock
{
public:
    XCTLNIF____CComponent() = default;
    ~XCTLNIF____CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

    // Whether operator code `op` (0 =, 1 !=, 2 >, 3 >=, 4 <, 5 <=) holds for x against the
    // constant, both compared in thousandths; any other code never holds.
    static bool Xmatches (int op, double x, double constant) noexcept;

private:
    int xchannelCount() const noexcept    { return (int) outStates.size(); }

    double lastInput = 0.0;
    double matchedCondition = 0.0;
    String inputTarget, conditionTarget;
    std::vector<bool> outStates;
    std::vector<int> operators;
    std::vector<double> constants;
    std::vector<String> stateTargets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNIF____CComponent)
};

/*  Add and multiply: folds every channel input into one result, written when all inputs hold a
    value and one of them changed. */
class XCTLNumericFoldBlock : public XCTLNumericBlock
{
public:
    ~XCTLNumericFoldBlock() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

protected:
    explicit XCTLNumericFoldBlock (bool multiplying) : multiply (multiplying) {}

private:
    const bool multiply;
    double result = 0.0;
    String resultTarget;
    std::vector<double> lastValues;
    std::vector<String> valueTargets;

    JUCE_DECLARE_NON_COPYABLE (XCTLNumericFoldBlock)
};

class XCTLNADD___CComponent : public XCTLNumericFoldBlock
{
public:
    XCTLNADD___CComponent() : XCTLNumericFoldBlock (false) {}
    JUCE_LEAK_DETECTOR (XCTLNADD___CComponent)
};

class XCTLNMULT__CComponent : public XCTLNumericFoldBlock
{
public:
    XCTLNMULT__CComponent() : XCTLNumericFoldBlock (true) {}
    JUCE_LEAK_DETECTOR (XCTLNMULT__CComponent)
};

/*  Subtract and divide: input 0 against the channel inputs 1 to N, taken off one after the
    other (subtract) or multiplied into one divisor (divide). */
class XCTLNumericOperandBlock : public XCTLNumericBlock
{
public:
    ~XCTLNumericOperandBlock() override;

    void XcleanupProcessControl() override;

protected:
    XCTLNumericOperandBlock() = default;

    // What a pass read: whether every input held a value and whether any was updated.
    struct XOperands
    {
        double first = 0.0;
        double combined = 0.0;
        bool complete = true;
        bool anyUpdated = false;
    };

    // Prepares the kept operands and their targets (parameter 0 module-wide, `channelParameter`
    // per channel) from the current values.
    void xprepareOperands (uint8 channelParameter);
    // Reads input 0 and the channel inputs, keeping and reporting each that changed; the channel
    // values are folded by `fold` into `combined`, which starts at input 0's value when
    // `fromFirst` is set (and input 0 holds one), else at `start`.
    XOperands xreadOperands (XPass& pass, bool fromFirst, double start, double (*fold) (double, double));

private:
    double lastFirst = 0.0;
    String firstTarget;
    std::vector<double> lastOperands;
    std::vector<String> operandTargets;

    JUCE_DECLARE_NON_COPYABLE (XCTLNumericOperandBlock)
};

class XCTLNSUB___CComponent : public XCTLNumericOperandBlock
{
public:
    XCTLNSUB___CComponent() = default;
    ~XCTLNSUB___CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

private:
    double result = 0.0;
    String resultTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNSUB___CComponent)
};

/*  Divide with remainder: the quotient truncated to a signed 32-bit integer and the remainder of
    the same sign as the dividend. A divisor product of 0, or a quotient outside 32 bits (or NaN),
    gives nothing and leaves the pending flag as it was. */
class XCTLNDIV___CComponent : public XCTLNumericOperandBlock
{
public:
    XCTLNDIV___CComponent() = default;
    ~XCTLNDIV___CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

    // Quotient and remainder of dividend / divisor; false when there is none (divisor 0, or the
    // quotient has no 32-bit integer).
    static bool Xdivide (double dividend, double divisor, int& quotient, double& remainder) noexcept;

private:
    int quotient = 0;
    double remainder = 0.0;
    String quotientTarget, remainderTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNDIV___CComponent)
};

/*  Increment / decrement counter: reset, increment and decrement act when their logic input goes
    from on to off; the increment stops at the upper limit, the decrement at the lower one. */
class XCTLNINC___CComponent : public XCTLNumericBlock
{
public:
    XCTLNINC___CComponent() = default;
    ~XCTLNINC___CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    enum Action { reset, increment, decrement, actionCount };

    // One input's transition: kept and reported when it changed; true when it went off.
    bool xfallingEdge (XPass& pass, Action action);
    void xsetResult (XPass& pass, double value);

    bool states[actionCount] = { false, false, false };
    String stateTargets[actionCount];
    double result = 0.0;
    String resultTarget;
    double step = 1.0, lowerLimit = 0.0, upperLimit = 1.0, initValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNINC___CComponent)
};
