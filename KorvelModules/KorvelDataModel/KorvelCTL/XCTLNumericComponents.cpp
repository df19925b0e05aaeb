/*
 * Evaluates control-logic blocks that compute with numbers: constants, range mapping, condition
 * matching, sums and products, subtraction, division with remainder, and a stepped counter.
 * Initialisation drops the old state, rebuilds the report targets, reads the starting values and
 * ends in the base call that raises the pending flag. A pass wraps its tables in an XPass, reads
 * the inputs, reports those that differ from the remembered values, writes the outputs and ends in
 * the base call that clears the flag. Accepted network writes change the stored values and raise
 * the flag again. The module lock guards the shared state throughout.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLNumericComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include <limits>

//==============================================================================
double XCTLNumericBlock::XPass::xnumberAt (int point) const
{
    // A point is the block's own input number, whereas the value table is laid out by IO buffer.
    // The point has to be translated first, or the read would land on some other connection's
    // value.
    return XCTLBlockValues::XnumberAt (values, block.XgetInputIOBuffer (point));
}

bool XCTLNumericBlock::XPass::xlogicAt (int point) const
{
    return XCTLBlockValues::XlogicAt (values, block.XgetInputIOBuffer (point));
}

void XCTLNumericBlock::XPass::xwrite (int point, const var& value)
{
    // Output points have a translation of their own. The value table goes to the helper together
    // with the valid and updated flags, so the blocks here never set a flag by themselves.
    XCTLBlockValues::Xwrite (values, valid, updated, XCTLBlockValues::XoutputBuffer (block, point), value);
}

// The pass collects targets as String pointers, so callers hand in a target string that the block
// keeps as a member, not a text built for the call.
void XCTLNumericBlock::XPass::xreport (String& target, const String& text)
{
    XCTLBlockValues::Xreport (targets, texts, target, text);
}

//==============================================================================
XCTLNCONST_CComponent::~XCTLNCONST_CComponent()
{
    // The class is named in the call because virtual dispatch inside a destructor does not reach a
    // more derived override. Each level therefore cleans up what it owns.
    XCTLNCONST_CComponent::XcleanupProcessControl();
}

void XCTLNCONST_CComponent::XinitializeProcessControl()
{
    // The loop below appends to the vector, so a second initialisation without this cleanup would
    // leave the old channels in front of the new ones.
    XCTLNCONST_CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        const int channels = XgetNumberOfOutputConnection();
        XCTLBlockValues::XbuildChannelTargets (*this, constantTargets, channels, C_stateModuleType, 0);
        for (int c = 0; c < channels; ++c)
            constants.push_back (XCTLBlockValues::XchannelNumber (*this, C_stateModuleType, (uint8) c, 0));
        initialised = true;
    }
    // The flag goes up once the constants are in place. It makes the next pass write all outputs,
    // including those that still hold a value.
    XCTLNumericBlock::XinitializeProcessControl();
}

void XCTLNCONST_CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        initialised = false;
        constants.clear();
        constantTargets.clear();
    }
    XCTLNumericBlock::XcleanupProcessControl();
}

void XCTLNCONST_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock lock (xgetModuleLock());
    XPass pass { *this, valueTable, validFlags, updatedFlags, reportTargets, reportValues };
    // Read up front, because the base call at the end of the pass clears the flag.
    const bool pendingUpdate = XisProcessPending();

    for (size_t c = 0; c < constants.size(); ++c)
    {
        // A constant has no input that could trigger it. It is written when its output holds no
        // value yet, or when a pending update may have changed it; otherwise the pass leaves the
        // output alone.
        if (pass.xoutputHolds ((int) c) && ! pendingUpdate)
            continue;

        pass.xwrite ((int) c, constants[c]);
        pass.xreport (constantTargets[c], XnumericValueText (constants[c]));
    }

    XCTLNumericBlock::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLNCONST_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());
    // The channel is checked against the stored constants before it serves as an index below. A
    // refused write returns without raising the pending flag, so it causes no rewrite.
    if (parameterID != 0 || ! xtakesChannelWrite (channel, (int) constants.size()))
        return;

    constants[channel] = XCTLBlockValues::XnumberFromText (valueText);
    XCTLNumericBlock::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLNRCONV_CComponent::~XCTLNRCONV_CComponent()
{
    XCTLNRCONV_CComponent::XcleanupProcessControl();
}

// Maps x linearly from the range inHigh..inLow to outHigh..outLow and holds it at the ends. inHigh
// is the end that x is tested against from below, so it is the smaller input bound. With inHigh 0,
// inLow 10, outHigh 0 and outLow 100, x = 2.5 gives 0 + 2.5 / 10 * 100 = 25, x = -3 gives 0 and x
// = 12 gives 100. The output bounds may run either way.
double XCTLNRCONV_CComponent::XmapValue (double x, double inHigh, double inLow, double outHigh, double outLow) noexcept
{
    if (x <= inHigh)
        return outHigh;
    if (x >= inLow)
        return outLow;
    // For ordinary numbers this is reached only when inHigh < x < inLow, so the divisor is above 0
    // even if the two bounds are set equal. A NaN input fails both tests above and comes out as
    // NaN.
    return outHigh + (x - inHigh) / (inLow - inHigh) * (outLow - outHigh);
}

void XCTLNRCONV_CComponent::XinitializeProcessControl()
{
    XCTLNRCONV_CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        // Channel c maps input c to output c, so only complete pairs count: 4 inputs with 3
        // outputs give 3 channels.
        const int channels = jmin (XgetNumberOfInputConnection(), XgetNumberOfOutputConnection());
        XCTLBlockValues::XbuildChannelTargets (*this, inputTargets, channels, C_stateModuleType, 0);
        XCTLBlockValues::XbuildChannelTargets (*this, outputTargets, channels, C_stateModuleType, 1);
        for (int c = 0; c < channels; ++c)
        {
            // Starting from the stored values keeps the first pass from reporting an input that
            // has not changed since they were stored.
            lastInputs.push_back (XCTLBlockValues::XchannelNumber (*this, C_stateModuleType, (uint8) c, 0));
            lastOutputs.push_back (XCTLBlockValues::XchannelNumber (*this, C_stateModuleType, (uint8) c, 1));
        }

        inHigh = XreadDoubleSetting (C_settingModuleType, 2);
        inLow = XreadDoubleSetting (C_settingModuleType, 3);
        outHigh = XreadDoubleSetting (C_settingModuleType, 4);
        outLow = XreadDoubleSetting (C_settingModuleType, 5);
        initialised = true;
    }
    XCTLNumericBlock::XinitializeProcessControl();
}

void XCTLNRCONV_CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        initialised = false;
        lastInputs.clear();
        lastOutputs.clear();
        inputTargets.clear();
        outputTargets.clear();
        inHigh = inLow = outHigh = outLow = 0.0;
    }
    XCTLNumericBlock::XcleanupProcessControl();
}

void XCTLNRCONV_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock lock (xgetModuleLock());
    XPass pass { *this, valueTable, validFlags, updatedFlags, reportTargets, reportValues };
    const bool pendingUpdate = XisProcessPending();

    for (size_t c = 0; c < lastInputs.size(); ++c)
    {
        const int point = (int) c;
        if (! pass.xinputHolds (point))
            continue;

        const double x = pass.xnumberAt (point);
        // Reporting follows the value and not the updated flag: a changed input is reported even
        // when the output is not recomputed, and an updated input with the same value is not
        // reported again.
        if (x != lastInputs[c])
        {
            lastInputs[c] = x;
            pass.xreport (inputTargets[c], XnumericValueText (x));
        }

        // A pending update counts as a reason too, because a new range setting changes the output
        // while the input stands still.
        if (! pass.xinputUpdated (point) && ! pendingUpdate)
            continue;

        const double y = XmapValue (x, inHigh, inLow, outHigh, outLow);
        pass.xwrite (point, y);
        lastOutputs[c] = y;
        pass.xreport (outputTargets[c], XnumericValueText (y));
    }

    XCTLNumericBlock::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLNRCONV_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());
    const double value = XCTLBlockValues::XnumberFromText (valueText);
    const int channels = (int) lastInputs.size();

    switch (parameterID)
    {
        case 0:
        case 1:
            // These are remembered values, not settings. The write raises the pending flag, so the
            // next pass compares the real input with lastInputs, reports it if it differs, and
            // recalculates the output from it.
            if (! xtakesChannelWrite (channel, channels))
                return;
            (parameterID == 0 ? lastInputs : lastOutputs)[channel] = value;
            break;
        // The range bounds belong to the whole block, so they take the module-wide check. The
        // pending flag raised below then makes the next pass remap all channels whose input holds
        // a value.
        case 2: case 3: case 4: case 5:
            if (! xtakesModuleWrite (channel, channels))
                return;
            (parameterID == 2 ? inHigh : parameterID == 3 ? inLow : parameterID == 4 ? outHigh : outLow) = value;
            break;
        default:
            return;
    }

    XCTLNumericBlock::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLNIF____CComponent::~XCTLNIF____CComponent()
{
    XCTLNIF____CComponent::XcleanupProcessControl();
}

// Both sides are compared as whole thousandths, which keeps binary rounding noise from deciding an
// equality: 2.5 against 2.5 is 2500 == 2500. An operator number outside 0 to 5 matches nothing, so
// a bad setting turns its channel off.
bool XCTLNIF____CComponent::Xmatches (int op, double x, double constant) noexcept
{
    // A value with no thousandths in 64 bits (NaN among them) compares with nothing.
    int64 X = 0, K = 0;
    if (! XCTLNumbers::XthousandthsOf (x, X) || ! XCTLNumbers::XthousandthsOf (constant, K))
        return false;

    switch (op)
    {
        case 0: return X == K;
        case 1: return X != K;
        case 2: return X > K;
        case 3: return X >= K;
        case 4: return X < K;
        case 5: return X <= K;
        default: return false;
    }
}

void XCTLNIF____CComponent::XinitializeProcessControl()
{
    XCTLNIF____CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        // Output 0 carries the condition number; outputs 1 to N the channels.
        const int channels = jmax (0, XgetNumberOfOutputConnection() - 1);
        // Channel 255 with aux 0 is the module-wide address; the input and the condition number
        // exist once per block, while the states below have one target per channel.
        inputTarget = XgenerateTargetString (C_stateModuleType, 255, 0, 0);
        conditionTarget = XgenerateTargetString (C_stateModuleType, 255, 0, 1);
        XCTLBlockValues::XbuildChannelTargets (*this, stateTargets, channels, C_stateModuleType, 2);
        outStates.assign ((size_t) channels, false);
        // States, targets, operators and constants must keep the same length, since the pass and
        // the network writes use one channel index for them all.
        for (int c = 0; c < channels; ++c)
        {
            operators.push_back (XCTLBlockValues::XchannelInteger (*this, C_settingModuleType, (uint8) c, 3));
            constants.push_back (XCTLBlockValues::XchannelNumber (*this, C_settingModuleType, (uint8) c, 4));
        }
        initialised = true;
    }
    XCTLNumericBlock::XinitializeProcessControl();
}

void XCTLNIF____CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        initialised = false;
        lastInput = matchedCondition = 0.0;
        inputTarget.clear();
        conditionTarget.clear();
        outStates.clear();
        operators.clear();
        constants.clear();
        stateTargets.clear();
    }
    XCTLNumericBlock::XcleanupProcessControl();
}

void XCTLNIF____CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock lock (xgetModuleLock());
    XPass pass { *this, valueTable, validFlags, updatedFlags, reportTargets, reportValues };

    if (pass.xinputHolds (0))
    {
        const double x = pass.xnumberAt (0);
        if (x != lastInput)
        {
            lastInput = x;
            pass.xreport (inputTarget, XnumericValueText (x));
        }

        if (pass.xinputUpdated (0) || XisProcessPending())
        {
            // Holds the number of the first matching channel, counted from 1, so 0 can stand for
            // no match.
            int matched = 0;
            for (int c = 0; c < xchannelCount(); ++c)
            {
                // The first match wins and switches later channels off, even if their condition
                // holds too. With input 5 and the conditions "> 3" and "> 4", channel 0 turns on,
                // channel 1 stays off and the condition number is 1.
                const bool on = matched == 0 && Xmatches (operators[(size_t) c], x, constants[(size_t) c]);
                if (on)
                    matched = c + 1;

                // Output 0 is reserved for the condition number, so channel c writes to point c +
                // 1. Channels that are off are written as well, which clears an earlier match.
                pass.xwrite (c + 1, on);
                outStates[(size_t) c] = on;
                pass.xreport (stateTargets[(size_t) c], XlogicValueText (on));
            }

            matchedCondition = (double) matched;
            pass.xwrite (0, matchedCondition);
            pass.xreport (conditionTarget, XnumericValueText (matchedCondition));
        }
    }

    XCTLNumericBlock::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLNIF____CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());
    const int channels = xchannelCount();

    switch (parameterID)
    {
        case 0:
        case 1:
            // Its addresses run to the condition output's: one past the channels.
            if (! xtakesModuleWrite (channel, channels + 1))
                return;
            (parameterID == 0 ? lastInput : matchedCondition) = XCTLBlockValues::XnumberFromText (valueText);
            break;
        case 2: case 3: case 4:
            // The three vectors are indexed by channel below, so the check has to come first. A
            // written state lasts until the next evaluation overwrites it; an operator or constant
            // stays and takes part in that evaluation.
            if (! xtakesChannelWrite (channel, channels))
                return;
            if (parameterID == 2)
                outStates[channel] = XlogicValueFromText (valueText);
            else if (parameterID == 3)
                operators[channel] = XCTLBlockValues::XintegerFromText (valueText);
            else
                constants[channel] = XCTLBlockValues::XnumberFromText (valueText);
            break;
        default:
            return;
    }

    XCTLNumericBlock::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLNumericFoldBlock::~XCTLNumericFoldBlock()
{
    XCTLNumericFoldBlock::XcleanupProcessControl();
}

// Serves both the sum and the product: the kind is chosen by the multiply member during the pass,
// and the stored state is the same for the two.
void XCTLNumericFoldBlock::XinitializeProcessControl()
{
    XCTLNumericFoldBlock::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        const int channels = XgetNumberOfInputConnection();
        resultTarget = XgenerateTargetString (C_stateModuleType, 255, 0, 1);
        result = XreadDoubleSetting (C_stateModuleType, 1);
        XCTLBlockValues::XbuildChannelTargets (*this, valueTargets, channels, C_stateModuleType, 0);
        for (int c = 0; c < channels; ++c)
            lastValues.push_back (XCTLBlockValues::XchannelNumber (*this, C_stateModuleType, (uint8) c, 0));
        initialised = true;
    }
    XCTLNumericBlock::XinitializeProcessControl();
}

void XCTLNumericFoldBlock::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        initialised = false;
        result = 0.0;
        resultTarget.clear();
        lastValues.clear();
        valueTargets.clear();
    }
    XCTLNumericBlock::XcleanupProcessControl();
}

void XCTLNumericFoldBlock::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                  Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock lock (xgetModuleLock());
    XPass pass { *this, valueTable, validFlags, updatedFlags, reportTargets, reportValues };
    // The start value is the neutral element of the operation. Inputs 2, 3 and 4 give 1 * 2 * 3 *
    // 4 = 24 as a product and 0 + 2 + 3 + 4 = 9 as a sum.
    double accumulator = multiply ? 1.0 : 0.0;
    bool complete = true, anyUpdated = false;

    for (size_t c = 0; c < lastValues.size(); ++c)
    {
        const int point = (int) c;
        // The loop goes on after a missing input so that changes on the remaining ones are still
        // reported. The accumulator is then only partial and is dropped below.
        if (! pass.xinputHolds (point))
        {
            complete = false;
            continue;
        }

        anyUpdated = anyUpdated || pass.xinputUpdated (point);
        const double v = pass.xnumberAt (point);
        accumulator = multiply ? accumulator * v : accumulator + v;
        if (v != lastValues[c])
        {
            lastValues[c] = v;
            pass.xreport (valueTargets[c], XnumericValueText (v));
        }
    }

    // The result needs a value on all inputs and news on at least one. The pending flag is not
    // consulted, so it cannot trigger a write by itself, and with no inputs at all nothing is
    // written. Otherwise the earlier result stays.
    if (complete && anyUpdated)
    {
        result = accumulator;
        pass.xwrite (0, result);
        pass.xreport (resultTarget, XnumericValueText (result));
    }

    XCTLNumericBlock::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

//==============================================================================
XCTLNumericOperandBlock::~XCTLNumericOperandBlock()
{
    XCTLNumericOperandBlock::XcleanupProcessControl();
}

// Fills the state shared by the blocks with one leading operand. The caller holds the module lock
// and has run cleanup before, because the operands are appended. It leaves the initialised flag to
// the derived block, which still has its own results to load.
void XCTLNumericOperandBlock::xprepareOperands (uint8 channelParameter)
{
    // Input 0 comes first; the channel inputs follow it.
    const int channels = jmax (0, XgetNumberOfInputConnection() - 1);
    firstTarget = XgenerateTargetString (C_stateModuleType, 255, 0, 0);
    lastFirst = XreadDoubleSetting (C_stateModuleType, 0);
    XCTLBlockValues::XbuildChannelTargets (*this, operandTargets, channels, C_stateModuleType, channelParameter);
    for (int c = 0; c < channels; ++c)
        lastOperands.push_back (XCTLBlockValues::XchannelNumber (*this, C_stateModuleType, (uint8) c, channelParameter));
}

// Runs again from this class's destructor after a derived one has already called it, so it has to
// stay harmless on an empty state.
void XCTLNumericOperandBlock::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        initialised = false;
        lastFirst = 0.0;
        firstTarget.clear();
        lastOperands.clear();
        operandTargets.clear();
    }
    XCTLNumericBlock::XcleanupProcessControl();
}

// Reads input 0 into first and folds the remaining inputs, in channel order, into combined. The
// fold begins with input 0 itself when fromFirst is set, otherwise with start. Changed inputs are
// reported on the way. Callers must check complete before using combined, because missing inputs
// are skipped and leave a partial value.
XCTLNumericOperandBlock::XOperands XCTLNumericOperandBlock::xreadOperands (XPass& pass, bool fromFirst, double start,
                                                                           double (*fold) (double, double))
{
    XOperands read;
    read.combined = start;

    if (pass.xinputHolds (0))
    {
        read.anyUpdated = pass.xinputUpdated (0);
        read.first = pass.xnumberAt (0);
        if (fromFirst)
            read.combined = read.first;
        if (read.first != lastFirst)
        {
            lastFirst = read.first;
            pass.xreport (firstTarget, XnumericValueText (read.first));
        }
    }
    else
    {
        read.complete = false;
    }

    for (size_t c = 0; c < lastOperands.size(); ++c)
    {
        // Input 0 is the leading operand, so channel c sits at point c + 1.
        const int point = (int) c + 1;
        if (! pass.xinputHolds (point))
        {
            read.complete = false;
            continue;
        }

        read.anyUpdated = read.anyUpdated || pass.xinputUpdated (point);
        const double v = pass.xnumberAt (point);
        read.combined = fold (read.combined, v);
        if (v != lastOperands[c])
        {
            lastOperands[c] = v;
            pass.xreport (operandTargets[c], XnumericValueText (v));
        }
    }

    return read;
}

//==============================================================================
XCTLNSUB___CComponent::~XCTLNSUB___CComponent()
{
    XCTLNSUB___CComponent::XcleanupProcessControl();
}

void XCTLNSUB___CComponent::XinitializeProcessControl()
{
    XCTLNSUB___CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        // Needs the cleanup above, which reaches the operand block and empties the vectors that
        // this call appends to.
        xprepareOperands (1);
        resultTarget = XgenerateTargetString (C_stateModuleType, 255, 0, 2);
        result = XreadDoubleSetting (C_stateModuleType, 2);
        initialised = true;
    }
    XCTLNumericOperandBlock::XinitializeProcessControl();
}

void XCTLNSUB___CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        result = 0.0;
        resultTarget.clear();
    }
    XCTLNumericOperandBlock::XcleanupProcessControl();
}

void XCTLNSUB___CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock lock (xgetModuleLock());
    XPass pass { *this, valueTable, validFlags, updatedFlags, reportTargets, reportValues };

    // Taken off the minuend one after the other, in channel order (rounding depends on it).
    const auto read = xreadOperands (pass, true, 0.0, [] (double rest, double v) { return rest - v; });

    // With 10 on input 0 and 3 and 2 on the channels, the fold runs 10 - 3 = 7, then 7 - 2 = 5. If
    // one of them has no value, the output keeps the earlier result.
    if (read.complete && read.anyUpdated)
    {
        result = read.combined;
        pass.xwrite (0, result);
        pass.xreport (resultTarget, XnumericValueText (result));
    }

    XCTLNumericOperandBlock::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

//==============================================================================
XCTLNDIV___CComponent::~XCTLNDIV___CComponent()
{
    XCTLNDIV___CComponent::XcleanupProcessControl();
}

// Splits a division into a whole quotient and a remainder, and returns false when there is no
// usable quotient; q and r are meant to be used only on true. The test for 0 stands first so that
// the division is not evaluated then.
bool XCTLNDIV___CComponent::Xdivide (double dividend, double divisor, int& q, double& r) noexcept
{
    q = 0;
    r = 0.0;
    // A quotient with no 32-bit integer (too large, or NaN) has no remainder either: it is
    // treated as a division by 0.
    if (divisor == 0.0 || ! XCTLNumbers::XtruncateToInt32 (dividend / divisor, q))
        return false;

    // The quotient is cut toward zero, so the remainder takes the sign of the dividend: 17 by 6
    // gives 2 and 5, -17 by 6 gives -2 and -5.
    r = dividend - (double) q * divisor;
    return true;
}

void XCTLNDIV___CComponent::XinitializeProcessControl()
{
    XCTLNDIV___CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        xprepareOperands (1);
        quotientTarget = XgenerateTargetString (C_stateModuleType, 255, 0, 2);
        remainderTarget = XgenerateTargetString (C_stateModuleType, 255, 0, 3);
        // The quotient is stored as a floating-point setting. Converting a double outside the int
        // range directly is undefined, so it is saturated.
        quotient = XCTLNumbers::XsaturateToInt32 (XreadDoubleSetting (C_stateModuleType, 2));
        remainder = XreadDoubleSetting (C_stateModuleType, 3);
        initialised = true;
    }
    XCTLNumericOperandBlock::XinitializeProcessControl();
}

void XCTLNDIV___CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        quotient = 0;
        remainder = 0.0;
        quotientTarget.clear();
        remainderTarget.clear();
    }
    XCTLNumericOperandBlock::XcleanupProcessControl();
}

void XCTLNDIV___CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock lock (xgetModuleLock());
    XPass pass { *this, valueTable, validFlags, updatedFlags, reportTargets, reportValues };

    // The channel inputs are multiplied into one divisor, starting at 1, and input 0 stays apart
    // as the dividend. Channels 2 and 3 divide by 6; with no channel inputs the divisor is 1.
    const auto read = xreadOperands (pass, false, 1.0, [] (double product, double v) { return product * v; });

    if (read.complete && read.anyUpdated)
    {
        int q = 0;
        double r = 0.0;
        // No quotient: the pass ends here and the pending flag stays as it was.
        if (! Xdivide (read.first, read.combined, q, r))
            return;

        // Reached only after a successful division, so a failed one leaves the outputs and
        // remembered results as they were. Input changes have already been reported by then.
        quotient = q;
        remainder = r;
        pass.xwrite (0, quotient);
        pass.xwrite (1, remainder);
        pass.xreport (quotientTarget, String (quotient));
        pass.xreport (remainderTarget, XnumericValueText (remainder));
    }

    XCTLNumericOperandBlock::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

//==============================================================================
XCTLNINC___CComponent::~XCTLNINC___CComponent()
{
    XCTLNINC___CComponent::XcleanupProcessControl();
}

void XCTLNINC___CComponent::XinitializeProcessControl()
{
    XCTLNINC___CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        // One number serves as the action, its input point and its state parameter ID, so the
        // order of the actions must not change without the addresses.
        for (int a = 0; a < actionCount; ++a)
        {
            stateTargets[a] = XgenerateTargetString (C_stateModuleType, 255, 0, (uint8) a);
            states[a] = XreadBooleanSetting (C_stateModuleType, (uint8) a);
        }
        resultTarget = XgenerateTargetString (C_stateModuleType, 255, 0, 3);
        result = XreadDoubleSetting (C_stateModuleType, 3);
        step = XreadDoubleSetting (C_settingModuleType, 4);
        lowerLimit = XreadDoubleSetting (C_settingModuleType, 5);
        upperLimit = XreadDoubleSetting (C_settingModuleType, 6);
        initValue = XreadDoubleSetting (C_settingModuleType, 7);
        initialised = true;
    }
    XCTLNumericBlock::XinitializeProcessControl();
}

void XCTLNINC___CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        initialised = false;
        for (int a = 0; a < actionCount; ++a)
        {
            states[a] = false;
            stateTargets[a].clear();
        }
        result = 0.0;
        resultTarget.clear();
        // The idle values are a step of 1 and limits of 0 to 1, not all zeros. Initialisation
        // replaces them with the settings.
        step = 1.0;
        lowerLimit = 0.0;
        upperLimit = 1.0;
        initValue = 0.0;
    }
    XCTLNumericBlock::XcleanupProcessControl();
}

// True only when the input goes from on to off, so an action fires on release. Going on is
// remembered and reported but returns false, and a steady input does nothing. An input remembered
// as on and found off in the first pass counts as a release.
bool XCTLNINC___CComponent::xfallingEdge (XPass& pass, Action action)
{
    const bool state = pass.xlogicAt (action);
    if (state == states[action])
        return false;

    states[action] = state;
    pass.xreport (stateTargets[action], XlogicValueText (state));
    return ! state;
}

// The single place where the result changes, so that the remembered value, the report and the
// output agree.
void XCTLNINC___CComponent::xsetResult (XPass& pass, double value)
{
    result = value;
    pass.xreport (resultTarget, XnumericValueText (result));
    pass.xwrite (0, result);
}

void XCTLNINC___CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock lock (xgetModuleLock());
    XPass pass { *this, valueTable, validFlags, updatedFlags, reportTargets, reportValues };

    // Gives the output its initial value when it holds none yet. The value is taken as set,
    // without comparing it with the limits.
    if (! pass.xoutputHolds (0))
        xsetResult (pass, initValue);

    // The actions run in a fixed order on the same result. If reset and increment are released in
    // one pass, the result is the initial value plus one step.
    if (xfallingEdge (pass, reset))
        xsetResult (pass, initValue);

    if (xfallingEdge (pass, increment))
    {
        // Only the upper limit is tested here: with a result of 9.5, a step of 1 and a limit of
        // 10, 10.5 is cut to 10.
        const double raised = result + step;
        xsetResult (pass, raised > upperLimit ? upperLimit : raised);
    }

    if (xfallingEdge (pass, decrement))
    {
        // The mirror case tests only the lower limit: with a result of 0.5, a step of 1 and a
        // limit of 0, -0.5 becomes 0.
        const double lowered = result - step;
        xsetResult (pass, lowered < lowerLimit ? lowerLimit : lowered);
    }

    XCTLNumericBlock::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLNINC___CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());
    // Only the step, the limits and the initial value can be written; the input states and the
    // result, parameters 0 to 3, are refused.
    if (parameterID < 4 || parameterID > 7 || ! xtakesModuleWrite (channel, XgetNumberOfInputConnection()))
        return;

    const double value = XCTLBlockValues::XnumberFromText (valueText);
    (parameterID == 4 ? step : parameterID == 5 ? lowerLimit : parameterID == 6 ? upperLimit : initValue) = value;
    // The pass requested here does not move the result by itself. New limits and steps take effect
    // at the next released input, a new initial value at the next reset or when the output holds
    // no value.
    XCTLNumericBlock::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}
