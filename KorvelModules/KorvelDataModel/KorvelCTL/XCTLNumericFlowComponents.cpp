#include "KorvelDataModel/KorvelCTL/XCTLNumericFlowComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include "KorvelUtility/XLogger.h"
#include <limits>

// Named: the library is built in unity batches, where file-local names of other blocks meet.
namespace XCTLNFlow
{
    // A selection read from a point: its number, or 0 (nothing) for a NaN or a number outside
    // 64 bits, which has no whole number to select.
    uint32 xselectionNumber (double value)
    {
        uint32 number = 0;
        return XCTLNumbers::XselectionOf (value, number) ? number : 0;
    }

    // Step 1 of both selectors: the selection from input 0. Answers whether input 0 holds a
    // value; `number` is 0 when it holds none.
    bool xreadSelection (var** valueTable, bool* validFlags, int buffer, double& kept, String& target, bool& changed,
                         uint32& number, Array<String*>& reportTargets, StringArray& reportValues)
    {
        changed = false;
        number = 0;

        if (! XCTLBlockValues::XisValid (validFlags, buffer))
            return false;

        const double value = XCTLBlockValues::XnumberAt (valueTable, buffer);
        number = xselectionNumber (value);

        if (number != xselectionNumber (kept))
        {
            changed = true;
            kept = value;
            XCTLBlockValues::Xreport (reportTargets, reportValues, target, String ((uint64) number));
        }

        return true;
    }
}

//==============================================================================
void XCTLKeptNumber::Xprepare (XCTLModuleComponent& block, uint8 channel, uint8 parameterID)
{
    value = XCTLBlockValues::XchannelNumber (block, XCTLModuleComponent::C_stateModuleType, channel, parameterID);
    target = block.XgenerateTargetString (XCTLModuleComponent::C_stateModuleType, channel, 0, parameterID);
}

XCTLKeptNumber::Taken XCTLKeptNumber::XtakeInput (var** valueTable, bool* validFlags, bool* updatedFlags, int buffer,
                                                  bool alsoWhenWritten, double& x, Array<String*>& reportTargets,
                                                  StringArray& reportValues)
{
    if (! XCTLBlockValues::XisValid (validFlags, buffer))
        return Taken::nothing;

    x = XCTLBlockValues::XnumberAt (valueTable, buffer);

    if (x == value && ! (alsoWhenWritten && XCTLBlockValues::XisUpdated (updatedFlags, buffer)))
        return Taken::unchanged;

    value = x;
    XCTLBlockValues::Xreport (reportTargets, reportValues, target, XCTLModuleComponent::XnumericValueText (x));
    return Taken::kept;
}

//==============================================================================
XCTLNDELAY_CComponent::~XCTLNDELAY_CComponent()
{
    XCTLNDELAY_CComponent::XcleanupProcessControl();
}

void XCTLNDELAY_CComponent::XinitializeProcessControl()
{
    XCTLNDELAY_CComponent::XcleanupProcessControl();

    {
        const ScopedLock lock (xgetModuleLock());
        channels = std::vector<Channel> ((size_t) jmax (0, XgetNumberOfInputConnection()));

        for (size_t c = 0; c < channels.size(); ++c)
        {
            // Starts from the channel's current "In Value", so the first value is reported only
            // when it differs from what the block already shows.
            channels[c].input.Xprepare (*this, (uint8) c, C_inValueParameter);
            channels[c].outTarget = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, C_outValueParameter);
        }

        delayMillis = XreadIntegerSetting (C_settingModuleType, C_delayParameter);
    }

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLNDELAY_CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        channels.clear();
        delayMillis = 0;
    }

    XCTLCompilableComponent::XcleanupProcessControl();
}

bool XCTLNDELAY_CComponent::XneedToProcessModule (bool* updatedFlags)
{
    {
        const ScopedLock lock (xgetModuleLock());
        for (const auto& channel : channels)
            if (! channel.waiting.empty())
                return true;
    }

    return XCTLCompilableComponent::XneedToProcessModule (updatedFlags);
}

int XCTLNDELAY_CComponent::XgetWaitingCount (int channel) const
{
    const ScopedLock lock (const_cast<XCTLNDELAY_CComponent*> (this)->xgetModuleLock());
    return isPositiveAndBelow (channel, (int) channels.size()) ? (int) channels[(size_t) channel].waiting.size() : 0;
}

void XCTLNDELAY_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    // Once per pass and before the lock: every channel of the pass sees the same time.
    const int64 now = XcurrentTimeMillis();
    const ScopedLock pass (xgetModuleLock());
    const bool pendingPass = XisProcessPending();

    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        const int in = XgetInputIOBuffer ((int) c);
        double x = 0.0;

        if (channel.input.XtakeInput (valueTable, validFlags, updatedFlags, in, false, x, reportTargets, reportValues)
                != XCTLKeptNumber::Taken::nothing
            && (XCTLBlockValues::XisUpdated (updatedFlags, in) || pendingPass)
            && XCTLadmitWaitingEntry (*this, channel.waiting.size()))
            channel.waiting.push_back ({ XCTLNumbers::XlaterBy (now, delayMillis), x });

        Entry due {};
        if (XCTLtakeFirstDue (channel.waiting, now, due))
        {
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, (int) c), var (due.value));
            XCTLBlockValues::Xreport (reportTargets, reportValues, channel.outTarget, XnumericValueText (due.value));
        }
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLNDELAY_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    if (! XCTLBlockValues::XisModuleAddress (channel, XgetNumberOfInputConnection()))
        return;
    if (parameterID != C_delayParameter)
        return;

    const ScopedLock lock (xgetModuleLock());
    delayMillis = XCTLBlockValues::XintegerFromText (valueText);
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLNBUFFERCComponent::~XCTLNBUFFERCComponent()
{
    XCTLNBUFFERCComponent::XcleanupProcessControl();
}

void XCTLNBUFFERCComponent::XinitializeProcessControl()
{
    XCTLNBUFFERCComponent::XcleanupProcessControl();

    {
        const ScopedLock lock (xgetModuleLock());
        channels = std::vector<Channel> ((size_t) jmax (0, XgetNumberOfInputConnection() - 1));

        for (size_t c = 0; c < channels.size(); ++c)
        {
            channels[c].input.Xprepare (*this, (uint8) c, C_inValueParameter);
            channels[c].outTarget = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, C_outValueParameter);
        }

        enableTarget = XgenerateTargetString (C_stateModuleType, C_moduleChannel, 0, C_enableParameter);
        enableState = XreadBooleanSetting (C_stateModuleType, C_enableParameter);
        levelMode = XreadIntegerSetting (C_settingModuleType, C_triggerModeParameter) == 1;
    }

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLNBUFFERCComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        channels.clear();
        enableTarget.clear();
        enableState = false;
    }

    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLNBUFFERCComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    const int enableBuffer = XgetInputIOBuffer (0);
    const bool present = XCTLBlockValues::XisValid (validFlags, enableBuffer);
    const bool enable = present && XCTLBlockValues::XlogicAt (valueTable, enableBuffer);

    if (enable != enableState)
    {
        enableState = enable;
        XCTLBlockValues::Xreport (reportTargets, reportValues, enableTarget, XlogicValueText (enable));
    }

    // Rising-edge mode passes the values only in a pass that wrote the enable (with on).
    const bool open = enable && (levelMode || XCTLBlockValues::XisUpdated (updatedFlags, enableBuffer));

    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        double x = 0.0;

        if (channel.input.XtakeInput (valueTable, validFlags, updatedFlags, XgetInputIOBuffer ((int) c + 1), false, x,
                                      reportTargets, reportValues)
                != XCTLKeptNumber::Taken::nothing
            && open)
        {
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, (int) c), var (x));
            XCTLBlockValues::Xreport (reportTargets, reportValues, channel.outTarget, XnumericValueText (x));
        }
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLNBUFFERCComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    if (! XCTLBlockValues::XisModuleAddress (channel, XgetNumberOfInputConnection()))
        return;
    if (parameterID != C_triggerModeParameter)
        return;

    const ScopedLock lock (xgetModuleLock());
    levelMode = valueText == "1";
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLNQUEUE_CComponent::~XCTLNQUEUE_CComponent()
{
    XCTLNQUEUE_CComponent::XcleanupProcessControl();
}

void XCTLNQUEUE_CComponent::XinitializeProcessControl()
{
    XCTLNQUEUE_CComponent::XcleanupProcessControl();

    {
        const ScopedLock lock (xgetModuleLock());
        inputs = std::vector<XCTLKeptNumber> ((size_t) jmax (0, XgetNumberOfInputConnection()));
        for (size_t c = 0; c < inputs.size(); ++c)
            inputs[c].Xprepare (*this, (uint8) c, C_inValueParameter);

        outTarget = XgenerateTargetString (C_stateModuleType, C_moduleChannel, 0, C_outValueParameter);
        outputValue = XreadDoubleSetting (C_stateModuleType, C_outValueParameter);
    }

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLNQUEUE_CComponent::XcleanupProcessControl()
{
    {
        // The queue stays: values queued in one run still leave in the next.
        const ScopedLock lock (xgetModuleLock());
        inputs.clear();
        outTarget.clear();
        outputValue = 0.0;
    }

    XCTLCompilableComponent::XcleanupProcessControl();
}

bool XCTLNQUEUE_CComponent::XneedToProcessModule (bool* updatedFlags)
{
    {
        const ScopedLock lock (xgetModuleLock());
        if (! queue.empty())
            return true;
    }

    return XCTLCompilableComponent::XneedToProcessModule (updatedFlags);
}

int XCTLNQUEUE_CComponent::XgetQueuedCount() const
{
    const ScopedLock lock (const_cast<XCTLNQUEUE_CComponent*> (this)->xgetModuleLock());
    return (int) queue.size();
}

void XCTLNQUEUE_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    for (size_t c = 0; c < inputs.size(); ++c)
    {
        // A value written again is queued again, changed or not.
        double x = 0.0;
        if (inputs[c].XtakeInput (valueTable, validFlags, updatedFlags, XgetInputIOBuffer ((int) c), true, x, reportTargets,
                                  reportValues)
            != XCTLKeptNumber::Taken::kept)
            continue;

        if (XCTLadmitWaitingEntry (*this, queue.size()))
        {
            queue.push_back (x);
            // The developer's trace of the queue, outside the log; built only when shown.
            if (XLogger::C_debugOutputShown.load (std::memory_order_relaxed))
                XLogger::XdebugOutput ("**** Adding numberic : " + XnumericValueText (x) + " to queue position : "
                                       + String ((int64) queue.size()));
        }
    }

    if (! queue.empty())
    {
        outputValue = queue.front();
        queue.pop_front();
        if (XLogger::C_debugOutputShown.load (std::memory_order_relaxed))
            XLogger::XdebugOutput ("***** Obtained value from queue 0 : " + XnumericValueText (outputValue)
                                   + " remaining queue length : " + String ((int64) queue.size()));
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), var (outputValue));
        XCTLBlockValues::Xreport (reportTargets, reportValues, outTarget, XnumericValueText (outputValue));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

//==============================================================================
XCTLNINSEL_CComponent::~XCTLNINSEL_CComponent()
{
    XCTLNINSEL_CComponent::XcleanupProcessControl();
}

void XCTLNINSEL_CComponent::XinitializeProcessControl()
{
    XCTLNINSEL_CComponent::XcleanupProcessControl();

    {
        const ScopedLock lock (xgetModuleLock());
        inputs = std::vector<XCTLKeptNumber> ((size_t) jmax (0, XgetNumberOfInputConnection() - 1));
        for (size_t c = 0; c < inputs.size(); ++c)
            inputs[c].Xprepare (*this, (uint8) c, C_inValueParameter);

        selectTarget = XgenerateTargetString (C_stateModuleType, C_moduleChannel, 0, C_selectParameter);
        outTarget = XgenerateTargetString (C_stateModuleType, C_moduleChannel, 0, C_outValueParameter);
        selection = XreadDoubleSetting (C_stateModuleType, C_selectParameter);
        outputValue = XreadDoubleSetting (C_stateModuleType, C_outValueParameter);
    }

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLNINSEL_CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        inputs.clear();
        selectTarget.clear();
        outTarget.clear();
        selection = 0.0;
        outputValue = 0.0;
    }

    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLNINSEL_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    bool changed = false;
    uint32 s = 0;
    XCTLNFlow::xreadSelection (valueTable, validFlags, XgetInputIOBuffer (0), selection, selectTarget, changed, s, reportTargets, reportValues);

    for (size_t c = 0; c < inputs.size(); ++c)
    {
        double x = 0.0;
        inputs[c].XtakeInput (valueTable, validFlags, updatedFlags, XgetInputIOBuffer ((int) c + 1), false, x, reportTargets, reportValues);
    }

    // Nothing selected: the pass leaves the pending flag as it is, so passes keep coming until
    // a selection names an input that holds a value.
    if (s == 0 || s >= (uint32) XgetNumberOfInputConnection())
        return;

    const int selected = XgetInputIOBuffer ((int) s);
    if (! XCTLBlockValues::XisValid (validFlags, selected))
        return;

    if (changed || XCTLBlockValues::XisUpdated (updatedFlags, selected))
    {
        outputValue = XCTLBlockValues::XnumberAt (valueTable, selected);
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), var (outputValue));
        XCTLBlockValues::Xreport (reportTargets, reportValues, outTarget, XnumericValueText (outputValue));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

//==============================================================================
XCTLNOUTSELCComponent::~XCTLNOUTSELCComponent()
{
    XCTLNOUTSELCComponent::XcleanupProcessControl();
}

void XCTLNOUTSELCComponent::XinitializeProcessControl()
{
    XCTLNOUTSELCComponent::XcleanupProcessControl();

    {
        const ScopedLock lock (xgetModuleLock());
        outTargets.clear();
        for (int c = 0; c < XgetNumberOfOutputConnection(); ++c)
            outTargets.push_back (XgenerateTargetString (C_stateModuleType, (uint8) c, 0, C_outValueParameter));

        selectTarget = XgenerateTargetString (C_stateModuleType, C_moduleChannel, 0, C_selectParameter);
        input.Xprepare (*this, C_moduleChannel, C_inValueParameter);
        selection = XreadDoubleSetting (C_stateModuleType, C_selectParameter);
    }

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLNOUTSELCComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        outTargets.clear();
        selectTarget.clear();
        input.Xclear();
        selection = 0.0;
    }

    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLNOUTSELCComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    bool changed = false;
    uint32 s = 0;
    bool complete = XCTLNFlow::xreadSelection (valueTable, validFlags, XgetInputIOBuffer (0), selection, selectTarget, changed, s,
                                    reportTargets, reportValues);

    const int in = XgetInputIOBuffer (1);
    double x = 0.0;
    complete = input.XtakeInput (valueTable, validFlags, updatedFlags, in, false, x, reportTargets, reportValues)
                   != XCTLKeptNumber::Taken::nothing
               && complete;

    // Nothing selected: the pass leaves the pending flag as it is.
    if (s == 0 || s > (uint32) outTargets.size())
        return;

    if (complete && (changed || XCTLBlockValues::XisUpdated (updatedFlags, in)))
    {
        const int channel = (int) s - 1;
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, channel), var (x));
        XCTLBlockValues::Xreport (reportTargets, reportValues, outTargets[(size_t) channel], XnumericValueText (x));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}
