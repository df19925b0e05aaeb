/*
 * Runs five control blocks that turn logic inputs into outputs over time or on edges: a delay, a
 * periodic timer, a pulse queue, a flicker filter and a flip-flop. Initialisation cleans up first,
 * then loads states and settings and builds the report targets. A pass compares the inputs with
 * the stored states, works out what is due at one clock reading, and writes an output together
 * with its report. The four clocked blocks keep asking for passes while something waits, since
 * time alone updates no input. The module lock guards the state that passes, network writes and
 * clean-up share.
 */
#include "KorvelDataModel/KorvelCTL/XCTLLogicTimingComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include "KorvelDataModel/KorvelCTL/XCTLLogicGateComponents.h"
#include <algorithm>
#include <limits>

//==============================================================================
bool XCTLDueTimes::Xadd (XCTLModuleComponent& block, int64 due)
{
    // The bound is asked with the present count before anything is touched, so a refused entry
    // leaves the list and inOrder as they were.
    if (! XCTLadmitWaitingEntry (block, entries.size()))
        return false;

    // Equal times keep the order, a smaller one breaks it. With 1500 waiting and the delay cut
    // from 500 to 100, a change at 1050 adds 1150 behind it, and XtakeDue then has to scan the
    // list.
    if (! entries.empty() && due < entries.back())
        inOrder = false;

    entries.push_back (due);
    return true;
}

// An entry exactly at `now` is due, so a zero delay is taken in the pass that queued it. When
// nothing is due, `latest` comes back as the smallest int64 and is no usable time, so callers test
// the result first.
bool XCTLDueTimes::XtakeDue (int64 now, int64& latest)
{
    bool any = false;
    latest = std::numeric_limits<int64>::min();

    if (inOrder)
    {
        // In rising order the first entry after `now` ends the search, and the last one removed is
        // the latest, so no maximum is needed.
        while (! entries.empty() && entries.front() <= now)
        {
            latest = entries.front();
            any = true;
            entries.pop_front();
        }
    }
    else
    {
        // Entries queued under a shorter delay than the ones before them: every due entry counts,
        // wherever it stands.
        for (const int64 entry : entries)
        {
            if (entry <= now)
            {
                latest = jmax (latest, entry);
                any = true;
            }
        }

        // With 1500 and 1150 waiting and `now` at 1200, 1150 is removed and 1500 stays for a later
        // pass.
        if (any)
            entries.erase (std::remove_if (entries.begin(), entries.end(), [now] (int64 entry) { return entry <= now; }),
                           entries.end());
    }

    // An empty list counts as ordered again, which brings back the quick path. Until then the flag
    // stays down, even if a single entry is left.
    if (entries.empty())
        inOrder = true;

    return any;
}

// `duration` is written on success alone, so a rejected write leaves the setting as it was. The
// callers hand the write on to their base class just when this returns true.
bool XCTLLogicTiming::XtakeDuration (XCTLCompilableComponent& block, uint8 channel, uint8 parameterID, const String& text,
                                     int& duration)
{
    if (parameterID != C_durationParameter || ! XCTLBlockValues::XisModuleAddress (channel, block.XgetNumberOfInputConnection()))
        return false;

    duration = XCTLBlockValues::XintegerFromText (text);
    return true;
}



//==============================================================================
XCTLLDELAY_CComponent::XCTLLDELAY_CComponent() = default;

// Virtual calls in a destructor do not reach a further derived class; the qualified name spells
// out which clean-up runs, while this class's members still exist.
XCTLLDELAY_CComponent::~XCTLLDELAY_CComponent()
{
    XCTLLDELAY_CComponent::XcleanupProcessControl();
}

// Cleaning up first lets a repeated initialisation start with empty queues, so no change queued
// under the old settings comes due later.
void XCTLLDELAY_CComponent::XinitializeProcessControl()
{
    XCTLLDELAY_CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        const int channels = XgetNumberOfInputConnection();

        XCTLBlockValues::XstartChannelLogics (*this, inputStates, inputTargets, channels, C_stateModuleType, XCTLLogicValues::C_inState);
        XCTLBlockValues::XstartChannelLogics (*this, outputStates, outputTargets, channels, C_stateModuleType, XCTLLogicValues::C_outState);
        // The pass bounds its loop by inputStates.size() and indexes the queues with the same
        // number, so the queues take the same channel count as the states above.
        onQueues.assign ((size_t) channels, {});
        offQueues.assign ((size_t) channels, {});
        onTime = XreadIntegerSetting (C_settingModuleType, 2);
        offTime = XreadIntegerSetting (C_settingModuleType, 3);
    }
    XCTLCompilableComponent::XinitializeProcessControl();
}

// The per-channel lists are emptied together under the lock. A later pass then finds
// inputStates.size() at 0 and touches no channel or target.
void XCTLLDELAY_CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        inputTargets.clear();
        outputTargets.clear();
        inputStates.clear();
        outputStates.clear();
        onQueues.clear();
        offQueues.clear();
    }
    XCTLCompilableComponent::XcleanupProcessControl();
}

// A queued change comes due by the clock, with no new input to announce it, so the block asks for
// passes until the queues of all channels are empty.
bool XCTLLDELAY_CComponent::XneedToProcessModule (bool* updatedFlags)
{
    {
        const ScopedLock lock (xgetModuleLock());
        for (size_t i = 0; i < onQueues.size(); ++i)
            if (! onQueues[i].XisEmpty() || ! offQueues[i].XisEmpty())
                return true;
    }
    return XCTLCompilableComponent::XneedToProcessModule (updatedFlags);
}

void XCTLLDELAY_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const int64 now = XcurrentTimeMillis();
    const ScopedLock pass (xgetModuleLock());

    // Read before the base pass at the end, because XCTLModuleComponent's version clears the flag.
    // While it is set, valid inputs are queued without an update, so the outputs catch up with
    // inputs that were already there.
    const bool pending = XisProcessPending();
    const int channels = jmin (XgetNumberOfInputConnection(), XgetNumberOfOutputConnection(), (int) inputStates.size());

    for (int i = 0; i < channels; ++i)
    {
        const auto c = (size_t) i;
        const int in = XgetInputIOBuffer (i), out = XCTLBlockValues::XoutputBuffer (*this, i);

        if (XCTLBlockValues::XisValid (validFlags, in))
        {
            const bool x = XCTLBlockValues::XlogicAt (valueTable, in);
            if (x != inputStates[c])
            {
                // This state serves the report; the queueing below does not compare against it.
                inputStates[c] = x;
                XCTLBlockValues::Xreport (reportTargets, reportValues, *inputTargets[i], XlogicValueText (x));
            }

            // Each change waits on its own: one entry per pass that brings one.
            if (XCTLBlockValues::XisUpdated (updatedFlags, in) || pending)
            {
                // The update flag decides here, not a difference in value: a repeated true queues
                // another entry and writes the output again when due. With an on time of 200 and
                // an off time of 500, true at 1000 and false at 1100 wait until 1200 and 1600.
                if (x)
                    onQueues[c].Xadd (*this, XCTLNumbers::XlaterBy (now, onTime));
                else
                    offQueues[c].Xadd (*this, XCTLNumbers::XlaterBy (now, offTime));
            }
        }

        // The latest change due decides; a change to true wins a tie.
        int64 latestOn = 0, latestOff = 0;
        // Both queues give up their due entries before the two are compared; XtakeDue stands left
        // of && so that it runs even when the change to true wins. If a pass at 1210 finds true
        // due at 1200 and false due at 1150, the output becomes true and the older false is
        // dropped, not applied in a later pass.
        const bool on = onQueues[c].XtakeDue (now, latestOn);
        const bool off = offQueues[c].XtakeDue (now, latestOff) && (! on || latestOff > latestOn);

        if (on || off)
        {
            // `off` is true here just when the change to false won, so its inverse is the new
            // state. The casts below turn the vector<bool> proxy into a plain bool.
            outputStates[c] = ! off;
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, out, (bool) outputStates[c]);
            XCTLBlockValues::Xreport (reportTargets, reportValues, *outputTargets[i], XlogicValueText ((bool) outputStates[c]));
        }
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLLDELAY_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());

    if (! XCTLBlockValues::XisModuleAddress (channel, XgetNumberOfInputConnection()))
        return;

    switch (parameterID)
    {
        // Writing a state here queues nothing and does not touch the value table; a later pass
        // compares with it or replaces it.
        case 0:
        case 1:
            // Per channel: only a channel whose state exists (none before the first initialisation).
            if (! XCTLBlockValues::XisChannelAddress (channel, inputStates.size()))
                return;
            (parameterID == 0 ? inputStates : outputStates)[(size_t) channel] = XlogicValueFromText (valueText);
            break;
        // A new time applies to changes queued from now on, while those already waiting keep their
        // due times. Shortening it is how a queue can get out of order.
        case 2: onTime = XCTLBlockValues::XintegerFromText (valueText); break;
        case 3: offTime = XCTLBlockValues::XintegerFromText (valueText); break;
        default: return;
    }

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLLTIMER_CComponent::XCTLLTIMER_CComponent() = default;

XCTLLTIMER_CComponent::~XCTLLTIMER_CComponent()
{
    XCTLLTIMER_CComponent::XcleanupProcessControl();
}

// `running` is loaded with the settings, so a timer stored as started begins a fresh period in its
// first pass, dueTime being 0 after the clean-up.
void XCTLLTIMER_CComponent::XinitializeProcessControl()
{
    XCTLLTIMER_CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        outputTarget = XgenerateTargetString (C_stateModuleType, C_moduleChannel, 0, 0);
        outputState = XCTLBlockValues::XchannelFlag (*this, C_stateModuleType, C_moduleChannel, 0);
        running = XCTLBlockValues::XchannelFlag (*this, C_settingModuleType, C_moduleChannel, 1);
        triggerTime = XreadIntegerSetting (C_settingModuleType, 2);
    }
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLLTIMER_CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        outputTarget.clear();
        running = false;
        pulseOn = false;
        dueTime = 0;
    }
    XCTLCompilableComponent::XcleanupProcessControl();
}

// pulseOn and dueTime count after a stop too: one more pass has to pull the output back to false
// and drop the period in progress.
bool XCTLLTIMER_CComponent::XneedToProcessModule (bool* updatedFlags)
{
    {
        const ScopedLock lock (xgetModuleLock());
        if (running || pulseOn || dueTime != 0)
            return true;
    }
    return XCTLCompilableComponent::XneedToProcessModule (updatedFlags);
}

// With a trigger time of 1000, a pass at 5000 sets the due time 6000. A pass at exactly 6000 does
// nothing, one at 6003 raises the output, and the next, say at 6010, lowers it and sets 7010. Time
// lost to late passes is not made up.
void XCTLLTIMER_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const int64 now = XcurrentTimeMillis();
    const ScopedLock pass (xgetModuleLock());
    const int out = XCTLBlockValues::XoutputBuffer (*this, 0);

    auto output = [&] (bool value)
    {
        outputState = value;
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, out, value);
        XCTLBlockValues::Xreport (reportTargets, reportValues, outputTarget, XlogicValueText (value));
    };

    // The fall does not look at `running`, so a timer stopped during its pulse still returns to
    // false. It leaves dueTime at 0, which lets the code below start the next period in this same
    // pass.
    if (pulseOn)
    {
        pulseOn = false;
        dueTime = 0;
        output (false);
    }

    if (running)
    {
        // 0 means that no period is counting; without the first test a freshly started timer would
        // fire at once.
        if (dueTime != 0 && dueTime < now)
        {
            pulseOn = true;
            dueTime = 0;
            output (true);
        }
        else if (dueTime == 0 && triggerTime > 0)
        {
            // A trigger time of 0 or less starts no period. A changed trigger time takes effect
            // here, when the next period starts, not on one already counting.
            dueTime = XCTLNumbers::XlaterBy (now, triggerTime);
        }
    }
    else
    {
        // A stopped timer forgets its period, so starting it again waits the full trigger time.
        dueTime = 0;
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLLTIMER_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());

    if (! XCTLBlockValues::XisModuleAddress (channel, XgetNumberOfInputConnection()))
        return;

    switch (parameterID)
    {
        case 0: outputState = XlogicValueFromText (valueText); break;
        case 1: running = XlogicValueFromText (valueText); break;
        case 2: triggerTime = XCTLBlockValues::XintegerFromText (valueText); break;
        default: return;
    }

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLLTRIG__CComponent::XCTLLTRIG__CComponent() = default;

XCTLLTRIG__CComponent::~XCTLLTRIG__CComponent()
{
    XCTLLTRIG__CComponent::XcleanupProcessControl();
}

void XCTLLTRIG__CComponent::XinitializeProcessControl()
{
    XCTLLTRIG__CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        const int inputs = XgetNumberOfInputConnection();

        XCTLBlockValues::XstartChannelLogics (*this, inputStates, inputTargets, inputs, C_stateModuleType, XCTLLogicValues::C_inState);
        outputTarget = XgenerateTargetString (C_stateModuleType, C_moduleChannel, 0, XCTLLogicValues::C_outState);
        outputState = XCTLBlockValues::XchannelLogic (*this, C_stateModuleType, C_moduleChannel, XCTLLogicValues::C_outState);
        pulseWidth = XreadIntegerSetting (C_settingModuleType, 2);
    }
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLLTRIG__CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        inputTargets.clear();
        inputStates.clear();
        starts.Xclear();
        ends.Xclear();
        lastEnd = 0;
    }
    XCTLCompilableComponent::XcleanupProcessControl();
}

bool XCTLLTRIG__CComponent::XneedToProcessModule (bool* updatedFlags)
{
    {
        const ScopedLock lock (xgetModuleLock());
        if (! starts.XisEmpty() || ! ends.XisEmpty())
            return true;
    }
    return XCTLCompilableComponent::XneedToProcessModule (updatedFlags);
}

// At a width of 200, edges at 1000 and 1050 give pulses from 1000 to 1200 and from 1400 to 1600.
// When no end is waiting, lastEnd takes its place: after an end at 1200, an edge at 1250 starts
// its pulse at 1400, and an edge at 1500 starts at once.
void XCTLLTRIG__CComponent::xqueuePulse (int64 now, int64 width)
{
    int64 start = 0;

    if (ends.XisEmpty())
    {
        const int64 afterGap = XCTLNumbers::XlaterBy (lastEnd, width);
        start = now >= afterGap ? now : afterGap;
    }
    else
    {
        start = XCTLNumbers::XlaterBy (ends.Xlast(), width);
    }

    // A pulse is its start and its end: both or neither. The ends never hold fewer entries
    // than the starts, so their count is the one the bound looks at.
    if (XCTLadmitWaitingEntry (*this, jmax (starts.Xsize(), ends.Xsize())))
    {
        // While a pulse is out, its start has been taken and its end still waits, which is why the
        // ends can outnumber the starts.
        starts.Xadd (*this, start);
        ends.Xadd (*this, XCTLNumbers::XlaterBy (start, width));
    }
}

void XCTLLTRIG__CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const int64 now = XcurrentTimeMillis();
    const ScopedLock pass (xgetModuleLock());
    const int64 width = pulseWidth;

    const int inputs = jmin (XgetNumberOfInputConnection(), (int) inputStates.size());
    for (int i = 0; i < inputs; ++i)
    {
        const int in = XgetInputIOBuffer (i);
        if (! XCTLBlockValues::XisValid (validFlags, in))
            continue;

        const bool x = XCTLBlockValues::XlogicAt (valueTable, in);
        // Comparing with the stored state finds the edges without the update flag. Falls are
        // stored as well, or the next true would not count as a rise.
        if (x == inputStates[(size_t) i])
            continue;

        inputStates[(size_t) i] = x;
        XCTLBlockValues::Xreport (reportTargets, reportValues, *inputTargets[i], XlogicValueText (x));

        // Two inputs rising in one pass queue two pulses. A pulse that starts at `now` is already
        // due below, so the output rises in this same pass.
        if (x)
            xqueuePulse (now, width);
    }

    int64 latestStart = 0, latestEnd = 0;
    // The later of the due edges sets the level. If a late pass at 1450 finds the end at 1200 and
    // the start at 1400, the level is true and the gap between them does not show.
    const bool started = starts.XtakeDue (now, latestStart);
    const bool ended = ends.XtakeDue (now, latestEnd) && (! started || latestEnd > latestStart);

    if (started || ended)
    {
        const bool level = ! ended;
        // xqueuePulse needs this time once the list of ends is empty, to keep the gap after the
        // finished pulse.
        if (! level)
            lastEnd = latestEnd;

        if (level != outputState)
        {
            outputState = level;
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), level);
            XCTLBlockValues::Xreport (reportTargets, reportValues, outputTarget, XlogicValueText (level));
        }
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

// A new width shapes the pulses queued after it; waiting ones keep their start and end.
void XCTLLTRIG__CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());

    if (XCTLLogicTiming::XtakeDuration (*this, channel, parameterID, valueText, pulseWidth))
        XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLLFLICK_CComponent::XCTLLFLICK_CComponent() = default;

XCTLLFLICK_CComponent::~XCTLLFLICK_CComponent()
{
    XCTLLFLICK_CComponent::XcleanupProcessControl();
}

void XCTLLFLICK_CComponent::XinitializeProcessControl()
{
    XCTLLFLICK_CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        const int channels = XgetNumberOfInputConnection();

        XCTLBlockValues::XstartChannelLogics (*this, inputStates, inputTargets, channels, C_stateModuleType, XCTLLogicValues::C_inState);
        XCTLBlockValues::XstartChannelLogics (*this, outputStates, outputTargets, channels, C_stateModuleType, XCTLLogicValues::C_outState);
        candidates.assign ((size_t) channels, false);
        dueTimes.assign ((size_t) channels, 0);
        filterDelay = XreadIntegerSetting (C_settingModuleType, 2);
    }
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLLFLICK_CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        inputTargets.clear();
        outputTargets.clear();
        inputStates.clear();
        outputStates.clear();
        candidates.clear();
        dueTimes.clear();
    }
    XCTLCompilableComponent::XcleanupProcessControl();
}

bool XCTLLFLICK_CComponent::XneedToProcessModule (bool* updatedFlags)
{
    {
        const ScopedLock lock (xgetModuleLock());
        for (const int64 due : dueTimes)
            if (due > 0)
                return true;
    }
    return XCTLCompilableComponent::XneedToProcessModule (updatedFlags);
}

// With a delay of 100 and the output false, true at 1000 waits until 1100. If the input falls back
// at 1040, the candidate becomes false and the wait runs to 1140, when false is written again; the
// short true does not reach the output.
void XCTLLFLICK_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const int64 now = XcurrentTimeMillis();
    const ScopedLock pass (xgetModuleLock());

    const int channels = jmin (XgetNumberOfInputConnection(), XgetNumberOfOutputConnection(), (int) inputStates.size());

    for (int i = 0; i < channels; ++i)
    {
        const auto c = (size_t) i;
        const int in = XgetInputIOBuffer (i);

        if (XCTLBlockValues::XisValid (validFlags, in))
        {
            const bool x = XCTLBlockValues::XlogicAt (valueTable, in);
            if (x != inputStates[c])
            {
                inputStates[c] = x;
                XCTLBlockValues::Xreport (reportTargets, reportValues, *inputTargets[i], XlogicValueText (x));
            }

            // A change while waiting restarts the wait with the new candidate.
            if ((dueTimes[c] > 0 && x != candidates[c]) || (dueTimes[c] == 0 && x != outputStates[c]))
            {
                // A waiting channel compares its input with the candidate, an idle one with the
                // output. A steady input therefore does not push its own due time back.
                candidates[c] = x;
                dueTimes[c] = XCTLNumbers::XlaterBy (now, filterDelay);
            }
        }

        // This stands outside the validity test, so a wait runs out even if the input has become
        // invalid meanwhile. With a delay of 0 a change goes through in the pass that brings it.
        if (dueTimes[c] > 0 && dueTimes[c] <= now)
        {
            outputStates[c] = candidates[c];
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, i), (bool) outputStates[c]);
            XCTLBlockValues::Xreport (reportTargets, reportValues, *outputTargets[i], XlogicValueText ((bool) outputStates[c]));
            dueTimes[c] = 0;
        }
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLLFLICK_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());

    if (XCTLLogicTiming::XtakeDuration (*this, channel, parameterID, valueText, filterDelay))
        XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLLFLIPF_CComponent::XCTLLFLIPF_CComponent() = default;

XCTLLFLIPF_CComponent::~XCTLLFLIPF_CComponent()
{
    XCTLLFLIPF_CComponent::XcleanupProcessControl();
}

void XCTLLFLIPF_CComponent::XinitializeProcessControl()
{
    XCTLLFLIPF_CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        for (int i = 0; i < C_inputs; ++i)
        {
            inputTargets[i] = XgenerateTargetString (C_stateModuleType, C_moduleChannel, 0, (uint8) i);
            inputStates[i] = XCTLBlockValues::XchannelLogic (*this, C_stateModuleType, C_moduleChannel, (uint8) i);
        }
        // The stored state has a module type and parameter number of its own, apart from the
        // inputs, so its target and start value are fetched separately.
        stateTarget = XgenerateTargetString (C_storedStateModuleType, C_moduleChannel, 0, C_storedStateParameter);
        storedState = XCTLBlockValues::XchannelLogic (*this, C_storedStateModuleType, C_moduleChannel, C_storedStateParameter);
        prepared = true;
    }
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLLFLIPF_CComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        for (int i = 0; i < C_inputs; ++i)
        {
            inputStates[i] = false;
            inputTargets[i].clear();
        }
        stateTarget.clear();
        storedState = false;
        // The fixed-size arrays do not shrink as the other blocks' lists do, so this flag is what
        // keeps a later pass away from the cleared targets.
        prepared = false;
    }
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLLFLIPF_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    // A cleaned-up block has no targets to report under.
    const int inputs = prepared ? jmin (C_inputs, XgetNumberOfInputConnection()) : 0;
    for (int i = 0; i < inputs; ++i)
    {
        const int in = XgetInputIOBuffer (i);
        if (! XCTLBlockValues::XisValid (validFlags, in) || ! XCTLBlockValues::XisUpdated (updatedFlags, in))
            continue;

        const bool x = XCTLBlockValues::XlogicAt (valueTable, in);
        if (x == inputStates[i])
            continue;

        if (x)
        {
            // Set, Reset, Trigger.
            storedState = i == 0 ? true : (i == 1 ? false : ! storedState);
            // A rising edge reports and writes even if the state was already so. When Set and
            // Trigger rise together from false, the state goes to true and then to false, and the
            // table keeps the last value.
            XCTLBlockValues::Xreport (reportTargets, reportValues, stateTarget, XlogicValueText (storedState));
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), storedState);
        }

        // Stored for falls too, so that the next rise is seen as one.
        inputStates[i] = x;
        XCTLBlockValues::Xreport (reportTargets, reportValues, inputTargets[i], XlogicValueText (x));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLLFLIPF_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());

    if (! XCTLBlockValues::XisModuleAddress (channel, XgetNumberOfInputConnection()) || parameterID != C_storedStateParameter)
        return;

    // The number 1 means true, any other false. No output value is written here; the next rising
    // edge builds on this state, so a Trigger after a written 1 gives false.
    storedState = XCTLBlockValues::XintegerFromText (valueText) == 1;
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}
