/*
 * Evaluates logic gates on the shared value table, either folding all inputs into one output or
 * inverting each channel on its own. Initialisation clears old data, then sets up the last seen
 * input states and the report target strings that later passes index by point. Each pass runs
 * under the module lock, compares inputs with those states to report changes, writes the outputs
 * and ends with the base class's processing. Cleanup empties the same lists, after which a pass
 * has no channels to work on until the next initialisation.
 */
#include "KorvelDataModel/KorvelCTL/XCTLLogicGateComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"

//==============================================================================
XCTLLogicGateComponent::XCTLLogicGateComponent (Combination kind)
    : combination (kind)
{
}

XCTLLogicGateComponent::~XCTLLogicGateComponent()
{
    // Named with its class because a virtual call made in a destructor does not reach a derived
    // override.
    XCTLLogicGateComponent::XcleanupProcessControl();
}

void XCTLLogicGateComponent::XinitializeProcessControl()
{
    // Starting from empty lists lets initialisation be repeated without keeping states or targets
    // of an earlier point count.
    XCTLLogicGateComponent::XcleanupProcessControl();

    const int inputs = XgetNumberOfInputConnection();
    XCTLBlockValues::XstartChannelLogics (*this, inputStates, inputTargets, inputs, C_stateModuleType, XCTLLogicValues::C_inState);
    outputTarget = XgenerateTargetString (C_stateModuleType, C_moduleChannel, 0, XCTLLogicValues::C_outState);

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLLogicGateComponent::XcleanupProcessControl()
{
    // OwnedArray deletes its strings when cleared, so no pointer to an input target may be used
    // after this.
    inputTargets.clear();
    inputStates.clear();
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLLogicGateComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                    Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    bool allValid = true, anyUpdated = false;
    // The start value must not sway the result: true for all, false for any and odd. Inputs 1, 0,
    // 1 fold to false for all (true, false, false), true for any, and false for odd (true, true,
    // false).
    bool result = combination == Combination::all;
    // The states are sized at initialisation; points added since wait for the next one.
    const int inputs = jmin (XgetNumberOfInputConnection(), (int) inputStates.size(), inputTargets.size());

    for (int i = 0; i < inputs; ++i)
    {
        const int buffer = XgetInputIOBuffer (i);

        // One invalid input blocks the output for this pass, but the loop goes on so that changes
        // on the later inputs are still recorded and reported.
        if (! XCTLBlockValues::XisValid (validFlags, buffer))
        {
            allValid = false;
            continue;
        }

        // One updated input is enough. The others contribute the valid values they already hold in
        // the table.
        anyUpdated = anyUpdated || XCTLBlockValues::XisUpdated (updatedFlags, buffer);
        const bool x = XCTLBlockValues::XlogicAt (valueTable, buffer);

        switch (combination)
        {
            case Combination::all: result = result && x; break;
            case Combination::any: result = result || x; break;
            // Each true input flips the result, so with more than two inputs this is odd parity:
            // three true inputs give true.
            case Combination::odd: result = result != x; break;
        }

        // The comparison is with the last state seen, not with the updated flag, so an input
        // updated to the same value is not reported again.
        if (x != inputStates[(size_t) i])
        {
            inputStates[(size_t) i] = x;
            XCTLBlockValues::Xreport (reportTargets, reportValues, *inputTargets[i], XlogicValueText (x));
        }
    }

    // The result is not compared with the previous one, so an updated input sends the output on
    // even when its value stays the same.
    if (allValid && anyUpdated && inputs > 0)
    {
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), result);
        XCTLBlockValues::Xreport (reportTargets, reportValues, outputTarget, XlogicValueText (result));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

//==============================================================================
XCTLAND____CComponent::XCTLAND____CComponent() : XCTLLogicGateComponent (Combination::all) {}
XCTLAND____CComponent::~XCTLAND____CComponent() = default;

XCTLOR_____CComponent::XCTLOR_____CComponent() : XCTLLogicGateComponent (Combination::any) {}
XCTLOR_____CComponent::~XCTLOR_____CComponent() = default;

XCTLXOR____CComponent::XCTLXOR____CComponent() : XCTLLogicGateComponent (Combination::odd) {}
XCTLXOR____CComponent::~XCTLXOR____CComponent() = default;

//==============================================================================
XCTLNOT____CComponent::XCTLNOT____CComponent() = default;

XCTLNOT____CComponent::~XCTLNOT____CComponent()
{
    XCTLNOT____CComponent::XcleanupProcessControl();
}

void XCTLNOT____CComponent::XinitializeProcessControl()
{
    XCTLNOT____CComponent::XcleanupProcessControl();

    // The input count sizes the output lists as well, so one index serves all four lists of a
    // channel.
    const int channels = XgetNumberOfInputConnection();
    XCTLBlockValues::XstartChannelLogics (*this, inputStates, inputTargets, channels, C_stateModuleType, XCTLLogicValues::C_inState);
    XCTLBlockValues::XstartChannelLogics (*this, outputStates, outputTargets, channels, C_stateModuleType, XCTLLogicValues::C_outState);

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLNOT____CComponent::XcleanupProcessControl()
{
    inputTargets.clear();
    outputTargets.clear();
    inputStates.clear();
    outputStates.clear();
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLNOT____CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock pass (xgetModuleLock());

    // The smallest count wins, which keeps every index below in range: three inputs, two outputs
    // and three states give two channels. After cleanup there are no states, so the loop does not
    // run.
    const int channels = jmin (XgetNumberOfInputConnection(), XgetNumberOfOutputConnection(), (int) inputStates.size());

    for (int i = 0; i < channels; ++i)
    {
        const int buffer = XgetInputIOBuffer (i);
        // Channels are independent, unlike the inputs of a gate: a skipped one keeps its previous
        // output and does not hold back the rest.
        if (! XCTLBlockValues::XisValid (validFlags, buffer) || ! XCTLBlockValues::XisUpdated (updatedFlags, buffer))
            continue;

        const bool x = XCTLBlockValues::XlogicAt (valueTable, buffer);
        if (x != inputStates[(size_t) i])
        {
            inputStates[(size_t) i] = x;
            XCTLBlockValues::Xreport (reportTargets, reportValues, *inputTargets[i], XlogicValueText (x));
        }

        // Reached for every updated input, changed or not, so the output may be reported in a pass
        // where its input is not.
        outputStates[(size_t) i] = ! x;
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, i), ! x);
        XCTLBlockValues::Xreport (reportTargets, reportValues, *outputTargets[i], XlogicValueText (! x));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}
