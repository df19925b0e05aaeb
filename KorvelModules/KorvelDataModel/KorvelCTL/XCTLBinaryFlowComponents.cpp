#include "KorvelDataModel/KorvelCTL/XCTLBinaryFlowComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"

//==============================================================================
XCTLBDELAY_CComponent::~XCTLBDELAY_CComponent()
{
    XCTLBDELAY_CComponent::XcleanupProcessControl();
}

void XCTLBDELAY_CComponent::XinitializeProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    XCTLBDELAY_CComponent::XcleanupProcessControl();

    delayMs = XreadIntegerSetting (C_settingModuleType, 2);
    channels.resize ((size_t) jmax (0, XgetNumberOfInputConnection()));
    for (size_t c = 0; c < channels.size(); ++c)
    {
        channels[c].inputTarget = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, 0);
        channels[c].outputTarget = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, 1);
    }

    initialised = true;
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBDELAY_CComponent::XcleanupProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    initialised = false;
    channels.clear();   // streams still waiting are dropped undelivered
    delayMs = 200;
    XCTLCompilableComponent::XcleanupProcessControl();
}

bool XCTLBDELAY_CComponent::XneedToProcessModule (bool* updatedFlags)
{
    {
        const ScopedLock lock (xgetModuleLock());
        for (const auto& channel : channels)
            if (! channel.waiting.empty())
                return true;
    }
    return XCTLCompilableComponent::XneedToProcessModule (updatedFlags);
}

int XCTLBDELAY_CComponent::XgetWaitingCount (int channel)
{
    const ScopedLock lock (xgetModuleLock());
    return isPositiveAndBelow (channel, (int) channels.size()) ? (int) channels[(size_t) channel].waiting.size() : 0;
}

void XCTLBDELAY_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    // The clock once per pass, before the lock.
    const int64 now = XcurrentTimeMillis();
    const ScopedLock pass (xgetModuleLock());
    const bool pendingPass = XisProcessPending();

    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        const int in = XgetInputIOBuffer ((int) c);

        if (const auto* stream = XCTLBlockValues::XstreamAt (valueTable, validFlags, in))
        {
            if (*stream != channel.lastInput)
            {
                channel.lastInput = *stream;
                XCTLBlockValues::Xreport (reportTargets, reportValues, channel.inputTarget, XbinaryValueText (channel.lastInput));
            }

            if ((XCTLBlockValues::XisUpdated (updatedFlags, in) || pendingPass)
                && XCTLadmitWaitingEntry (*this, channel.waiting.size()))
                channel.waiting.push_back ({ XCTLNumbers::XlaterBy (now, delayMs), *stream });
        }

        Entry due;
        if (XCTLtakeFirstDue (channel.waiting, now, due))
        {
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, (int) c), var (due.stream));
            XCTLBlockValues::Xreport (reportTargets, reportValues, channel.outputTarget, XbinaryValueText (due.stream));
        }
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLBDELAY_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());
    if (! initialised || parameterID != 2 || ! XCTLBlockValues::XisModuleAddress (channel, XgetNumberOfOutputConnection()))
        return;

    delayMs = XCTLBlockValues::XintegerFromText (valueText);
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLBBUFFERCComponent::~XCTLBBUFFERCComponent()
{
    XCTLBBUFFERCComponent::XcleanupProcessControl();
}

void XCTLBBUFFERCComponent::XinitializeProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    XCTLBBUFFERCComponent::XcleanupProcessControl();

    enableTarget = XgenerateTargetString (C_stateModuleType, XCTLBlockValues::C_moduleWide, 0, 0);
    enableState = XCTLBlockValues::XchannelInteger (*this, C_stateModuleType, XCTLBlockValues::C_moduleWide, 0) == 1;
    levelTrigger = XCTLBlockValues::XchannelInteger (*this, C_settingModuleType, XCTLBlockValues::C_moduleWide, 3) == 1;

    // Input point 0 is the enable; the channels' streams follow it.
    channels.resize ((size_t) jmax (0, XgetNumberOfInputConnection() - 1));
    for (size_t c = 0; c < channels.size(); ++c)
    {
        channels[c].inputTarget = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, 1);
        channels[c].outputTarget = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, 2);
    }

    initialised = true;
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBBUFFERCComponent::XcleanupProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    initialised = false;
    channels.clear();
    enableTarget.clear();
    enableState = levelTrigger = false;
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLBBUFFERCComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());
    const int enable = XgetInputIOBuffer (0);
    const bool enableValid = XCTLBlockValues::XisValid (validFlags, enable) && valueTable[enable] != nullptr;
    const bool enabled = enableValid && XCTLBlockValues::XlogicAt (valueTable, enable);

    if (enabled != enableState)
    {
        enableState = enabled;
        XCTLBlockValues::Xreport (reportTargets, reportValues, enableTarget, XlogicValueText (enableState));
    }

    const bool passStreams = enabled && (XCTLBlockValues::XisUpdated (updatedFlags, enable) || levelTrigger);

    for (size_t c = 0; c < channels.size(); ++c)
    {
        const auto* stream = XCTLBlockValues::XstreamAt (valueTable, validFlags, XgetInputIOBuffer ((int) c + 1));
        if (stream == nullptr)
            continue;

        auto& channel = channels[c];
        if (*stream != channel.lastInput)
        {
            channel.lastInput = *stream;
            XCTLBlockValues::Xreport (reportTargets, reportValues, channel.inputTarget, XbinaryValueText (channel.lastInput));
        }

        if (passStreams)
        {
            channel.held = *stream;
            XCTLBlockValues::Xreport (reportTargets, reportValues, channel.outputTarget, XbinaryValueText (channel.held));
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, (int) c), var (channel.held));
        }
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLBBUFFERCComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());
    if (! initialised || parameterID != 3 || ! XCTLBlockValues::XisModuleAddress (channel, XgetNumberOfOutputConnection()))
        return;

    levelTrigger = XlogicValueFromText (valueText);
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLBQUEUE_CComponent::~XCTLBQUEUE_CComponent()
{
    XCTLBQUEUE_CComponent::XcleanupProcessControl();
}

void XCTLBQUEUE_CComponent::XinitializeProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    XCTLBQUEUE_CComponent::XcleanupProcessControl();

    outputTarget = XgenerateTargetString (C_stateModuleType, XCTLBlockValues::C_moduleWide, 0, 1);
    channels.resize ((size_t) jmax (0, XgetNumberOfInputConnection()));
    for (size_t c = 0; c < channels.size(); ++c)
        channels[c].target = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, 0);

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBQUEUE_CComponent::XcleanupProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    channels.clear();
    waiting.clear();   // dropped undelivered
    output.reset();
    outputTarget.clear();
    XCTLCompilableComponent::XcleanupProcessControl();
}

bool XCTLBQUEUE_CComponent::XneedToProcessModule (bool* updatedFlags)
{
    {
        const ScopedLock lock (xgetModuleLock());
        if (! waiting.empty())
            return true;
    }
    return XCTLCompilableComponent::XneedToProcessModule (updatedFlags);
}

int XCTLBQUEUE_CComponent::XgetWaitingCount()
{
    const ScopedLock lock (xgetModuleLock());
    return (int) waiting.size();
}

void XCTLBQUEUE_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    for (size_t c = 0; c < channels.size(); ++c)
    {
        const int in = XgetInputIOBuffer ((int) c);
        const auto* stream = XCTLBlockValues::XstreamAt (valueTable, validFlags, in);
        auto& channel = channels[c];

        if (stream == nullptr || (*stream == channel.lastInput && ! XCTLBlockValues::XisUpdated (updatedFlags, in)))
            continue;

        channel.lastInput = *stream;
        XCTLBlockValues::Xreport (reportTargets, reportValues, channel.target, XbinaryValueText (channel.lastInput));

        if (XCTLadmitWaitingEntry (*this, waiting.size()))
            waiting.push_back (channel.lastInput);
    }

    if (! waiting.empty())
    {
        output = std::move (waiting.front());
        waiting.pop_front();
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), var (output));
        XCTLBlockValues::Xreport (reportTargets, reportValues, outputTarget, XbinaryValueText (output));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

//==============================================================================
XCTLSelection XCTLSelection::Xread (var** valueTable, const bool* validFlags, int buffer, double& stored,
                                    String& target, Array<String*>& reportTargets, StringArray& reportValues)
{
    XCTLSelection selection;
    if (! XCTLBlockValues::XisValid (validFlags, buffer) || valueTable[buffer] == nullptr)
        return selection;

    // NaN and numbers past 64 bits have no integer: such a selection selects nothing and is
    // neither stored nor reported.
    const double value = XCTLBlockValues::XnumberAt (valueTable, buffer);
    selection.usable = XCTLNumbers::XselectionOf (value, selection.channel);
    if (! selection.usable)
        return selection;

    uint32 before = 0;
    if (! XCTLNumbers::XselectionOf (stored, before) || before != selection.channel)
    {
        stored = value;
        selection.changed = true;
        XCTLBlockValues::Xreport (reportTargets, reportValues, target, String (selection.channel));
    }
    return selection;
}

//==============================================================================
XCTLBINSEL_CComponent::~XCTLBINSEL_CComponent()
{
    XCTLBINSEL_CComponent::XcleanupProcessControl();
}

void XCTLBINSEL_CComponent::XinitializeProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    XCTLBINSEL_CComponent::XcleanupProcessControl();

    selection = XreadDoubleSetting (C_stateModuleType, 0);
    selectionTarget = XgenerateTargetString (C_stateModuleType, XCTLBlockValues::C_moduleWide, 0, 0);
    outputTarget = XgenerateTargetString (C_stateModuleType, XCTLBlockValues::C_moduleWide, 0, 2);
    // Input point 0 is the selection; the channels' streams follow it.
    channels.resize ((size_t) jmax (0, XgetNumberOfInputConnection() - 1));
    for (size_t c = 0; c < channels.size(); ++c)
        channels[c].target = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, 1);

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBINSEL_CComponent::XcleanupProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    channels.clear();
    selection = 0.0;
    output.reset();
    selectionTarget.clear();
    outputTarget.clear();
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLBINSEL_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());
    const auto selected = XCTLSelection::Xread (valueTable, validFlags, XgetInputIOBuffer (0), selection, selectionTarget,
                                                reportTargets, reportValues);

    for (size_t c = 0; c < channels.size(); ++c)
    {
        const auto* stream = XCTLBlockValues::XstreamAt (valueTable, validFlags, XgetInputIOBuffer ((int) c + 1));
        auto& channel = channels[c];

        if (stream != nullptr && *stream != channel.lastInput)
        {
            channel.lastInput = *stream;
            XCTLBlockValues::Xreport (reportTargets, reportValues, channel.target, XbinaryValueText (channel.lastInput));
        }
    }

    // Nothing selected, or the selected input holds no value: the pass ends without clearing the
    // pending flag, so passes go on until one completes.
    if (! selected.usable || selected.channel < 1 || selected.channel > channels.size())
        return;

    const int in = XgetInputIOBuffer ((int) selected.channel);
    if (! XCTLBlockValues::XisValid (validFlags, in))
        return;

    if (selected.changed || XCTLBlockValues::XisUpdated (updatedFlags, in))
    {
        output = channels[selected.channel - 1].lastInput;
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), var (output));
        XCTLBlockValues::Xreport (reportTargets, reportValues, outputTarget, XbinaryValueText (output));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

//==============================================================================
XCTLBOUTSELCComponent::~XCTLBOUTSELCComponent()
{
    XCTLBOUTSELCComponent::XcleanupProcessControl();
}

void XCTLBOUTSELCComponent::XinitializeProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    XCTLBOUTSELCComponent::XcleanupProcessControl();

    selection = XreadDoubleSetting (C_stateModuleType, 0);
    selectionTarget = XgenerateTargetString (C_stateModuleType, XCTLBlockValues::C_moduleWide, 0, 0);
    inputTarget = XgenerateTargetString (C_stateModuleType, XCTLBlockValues::C_moduleWide, 0, 1);
    channels.resize ((size_t) jmax (0, XgetNumberOfOutputConnection()));
    for (size_t c = 0; c < channels.size(); ++c)
        channels[c].target = XgenerateTargetString (C_stateModuleType, (uint8) c, 0, 2);

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBOUTSELCComponent::XcleanupProcessControl()
{
    const ScopedLock lock (xgetModuleLock());
    channels.clear();
    selection = 0.0;
    lastInput.reset();
    selectionTarget.clear();
    inputTarget.clear();
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLBOUTSELCComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());
    const auto selected = XCTLSelection::Xread (valueTable, validFlags, XgetInputIOBuffer (0), selection, selectionTarget,
                                                reportTargets, reportValues);

    const int in = XgetInputIOBuffer (1);
    const auto* stream = XCTLBlockValues::XstreamAt (valueTable, validFlags, in);
    if (stream != nullptr && *stream != lastInput)
    {
        lastInput = *stream;
        XCTLBlockValues::Xreport (reportTargets, reportValues, inputTarget, XbinaryValueText (lastInput));
    }

    if (! selected.usable || selected.channel < 1 || selected.channel > channels.size())
        return;

    if (stream != nullptr && (selected.changed || XCTLBlockValues::XisUpdated (updatedFlags, in)))
    {
        auto& channel = channels[selected.channel - 1];
        channel.output = lastInput;
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, (int) selected.channel - 1),
                             var (channel.output));
        XCTLBlockValues::Xreport (reportTargets, reportValues, channel.target, XbinaryValueText (channel.output));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}
