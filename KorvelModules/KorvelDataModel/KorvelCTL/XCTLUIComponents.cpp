/*
 * Carries the state of a panel's buttons and sliders to and from the buffers of the logic.
 * Initialisation reads the stored parameters into fields and builds the target strings; afterwards
 * network writes change the fields, and a pass brings fields and buffers into line, adding target
 * and value pairs to the report lists. Passes and network writes hold the module lock, so a write
 * falls between two passes and not into one. Without an updated input, a pass writes the output
 * when the control's state and the output's state disagree, or when `uiOnly` is set. The base
 * class's step comes last in initialisation, in a pass and in an accepted network write.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLUIComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"

namespace XCTLUIComponentsPass
{
    constexpr uint8 C_moduleWide = XCTLBlockValues::C_moduleWide;
}

using namespace XCTLUIComponentsPass;

//==============================================================================
XCTLUIBTN__CComponent::~XCTLUIBTN__CComponent()
{
    // Named with its class because virtual dispatch in a destructor stops at this class anyway;
    // the base's cleanup is reached through it.
    XCTLUIBTN__CComponent::XcleanupProcessControl();
}

void XCTLUIBTN__CComponent::XinitializeProcessControl()
{
    // A repeated initialisation first ends the earlier one. The qualified name keeps the call in
    // this class even if a derived class overrides the cleanup.
    XCTLUIBTN__CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        // The last number is the parameter ID, the same one the switch in
        // XupdateModuleParamFromNetwork uses: 0 input, 1 output, 3 current state. Parameters 2 and
        // 4 are settings that a pass never reports, so they have no target.
        inputTarget = XgenerateTargetString (C_stateModuleType, C_moduleWide, 0, 0);
        outputTarget = XgenerateTargetString (C_stateModuleType, C_moduleWide, 0, 1);
        currentTarget = XgenerateTargetString (C_stateModuleType, C_moduleWide, 0, 3);
        inputState = XreadBooleanSetting (C_stateModuleType, 0);
        outputState = XreadBooleanSetting (C_stateModuleType, 1);
        currentState = XreadBooleanSetting (C_stateModuleType, 3);
        buttonType = XreadIntegerSetting (C_settingModuleType, 2);
        uiOnly = XreadIntegerSetting (C_settingModuleType, 4) == 1;
    }
    // Runs after the block above has released the lock and filled the fields.
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLUIBTN__CComponent::XcleanupProcessControl()
{
    // The fields keep their last values here; the next initialisation overwrites them.
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLUIBTN__CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock lock (xgetModuleLock());
    const int in = XgetInputIOBuffer (0);

    // Both flags are needed: a valid buffer that was not updated must not override a state set
    // from the network.
    if (XCTLBlockValues::XisValid (validFlags, in) && XCTLBlockValues::XisUpdated (updatedFlags, in))
    {
        const bool x = XCTLBlockValues::XlogicAt (valueTable, in);
        inputState = x;
        XCTLBlockValues::Xreport (reportTargets, reportValues, inputTarget, XlogicValueText (x));

        if (! uiOnly)
        {
            // Written for every updated input, even when x equals the last output, so the output's
            // update goes on with the input's; the report below is made only on a change.
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), x);
            if (outputState != x)
            {
                outputState = x;
                XCTLBlockValues::Xreport (reportTargets, reportValues, outputTarget, XlogicValueText (x));
            }
        }

        // The control follows the input. Where the output was written too, both states now equal
        // x, so the next pass without an updated input has nothing to move.
        currentState = x;
        XCTLBlockValues::Xreport (reportTargets, reportValues, currentTarget, XlogicValueText (x));
    }
    else if (currentState != outputState || uiOnly)
    {
        // Example: the network sets parameter 3 to true while the output state is false. This pass
        // writes true and reports it; in the next one both are true and, with `uiOnly` off,
        // nothing is written. With `uiOnly` on, the state is written again in each such pass.
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), currentState);
        if (outputState != currentState)
        {
            outputState = currentState;
            XCTLBlockValues::Xreport (reportTargets, reportValues, outputTarget, XlogicValueText (outputState));
        }
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLUIBTN__CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    if (channel != C_moduleWide)
        return;

    const ScopedLock lock (xgetModuleLock());
    // Worked out before the switch for the four logic parameters; the button type reads the text
    // itself as an integer.
    const bool truth = XlogicValueFromText (valueText);

    switch (parameterID)
    {
        case 0: inputState = truth; break;
        case 1: outputState = truth; break;
        case 2: buttonType = XCTLBlockValues::XintegerFromText (valueText); break;
        case 3: currentState = truth; break;
        case 4: uiOnly = truth; break;
        // An unknown parameter leaves before the base step, so it counts as no write at all.
        default: return;
    }

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLUIMBTN_CComponent::~XCTLUIMBTN_CComponent()
{
    XCTLUIMBTN_CComponent::XcleanupProcessControl();
}

void XCTLUIMBTN_CComponent::XinitializeProcessControl()
{
    XCTLUIMBTN_CComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        outputTarget = XgenerateTargetString (C_stateModuleType, C_moduleWide, 0, 0);
        currentTarget = XgenerateTargetString (C_stateModuleType, C_moduleWide, 0, 1);
        outputState = XreadBooleanSetting (C_stateModuleType, 0);
        currentState = XreadBooleanSetting (C_stateModuleType, 1);
    }
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLUIMBTN_CComponent::XcleanupProcessControl()
{
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLUIMBTN_CComponent::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock lock (xgetModuleLock());

    // The comparison is the only trigger, as there is no input to look at. After an initialisation
    // that reads two equal states, nothing is written until the network makes them differ.
    if (currentState != outputState)
    {
        XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), currentState);
        outputState = currentState;
        XCTLBlockValues::Xreport (reportTargets, reportValues, outputTarget, XlogicValueText (outputState));
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLUIMBTN_CComponent::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    // Only parameters 0 and 1 exist here; this check lets the choice below treat anything but 0 as
    // the current state.
    if (channel != C_moduleWide || parameterID > 1)
        return;

    const ScopedLock lock (xgetModuleLock());
    (parameterID == 0 ? outputState : currentState) = XlogicValueFromText (valueText);
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

//==============================================================================
XCTLUIPositionBlock::~XCTLUIPositionBlock()
{
    XCTLUIPositionBlock::XcleanupProcessControl();
}

int XCTLUIPositionBlock::XpositionOf (double v, double zeroEnd, double fullEnd) noexcept
{
    // Written as "not below" so that a NaN anywhere falls to an end, never into the division.
    if (! (zeroEnd < v))
        return 0;
    // Past both checks zeroEnd < v < fullEnd holds, so the divisor is above zero. Ends that are
    // equal or reversed never get there: with ends 10 and 0, v = 5 gives 0 and v = 12 gives 1000.
    if (! (v < fullEnd))
        return 1000;

    // Ends of infinite width can still give NaN here; such a value has no position.
    int position = 0;
    // Example: v = 50 between 0 and 200 gives 50 / 200 * 1000 = 250.
    return XCTLNumbers::XtruncateToInt32 ((v - zeroEnd) / (fullEnd - zeroEnd) * 1000.0, position) ? position : 0;
}

void XCTLUIPositionBlock::XinitializeProcessControl()
{
    XCTLUIPositionBlock::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        inputTarget = XgenerateTargetString (C_stateModuleType, C_moduleWide, 0, 0);
        outputTarget = XgenerateTargetString (C_stateModuleType, C_moduleWide, 0, 1);
        currentTarget = XgenerateTargetString (C_stateModuleType, C_moduleWide, 0, 4);
        inputValue = XreadDoubleSetting (C_stateModuleType, 0);
        outputValue = XreadDoubleSetting (C_stateModuleType, 1);
        zeroEnd = XreadDoubleSetting (C_settingModuleType, 2);
        fullEnd = XreadDoubleSetting (C_settingModuleType, 3);
        position = XreadIntegerSetting (C_stateModuleType, 4);
        uiOnly = XreadIntegerSetting (C_settingModuleType, 5) == 1;
    }
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLUIPositionBlock::XcleanupProcessControl()
{
    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLUIPositionBlock::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                   Array<String*>& reportTargets, StringArray& reportValues)
{
    const ScopedLock lock (xgetModuleLock());
    const int in = XgetInputIOBuffer (0);

    if (XCTLBlockValues::XisValid (validFlags, in) && XCTLBlockValues::XisUpdated (updatedFlags, in))
    {
        const double v = XCTLBlockValues::XnumberAt (valueTable, in);
        inputValue = v;
        XCTLBlockValues::Xreport (reportTargets, reportValues, inputTarget, XnumericValueText (v));

        if (! uiOnly)
        {
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), v);
            outputValue = v;
            XCTLBlockValues::Xreport (reportTargets, reportValues, outputTarget, XnumericValueText (v));
        }

        // Worked out with `uiOnly` set as well: the control follows the input even when the output
        // does not.
        position = XpositionOf (v, zeroEnd, fullEnd);
        XCTLBlockValues::Xreport (reportTargets, reportValues, currentTarget, String (position));
    }
    else if (! stateOnlyWhenPending || XisProcessPending())
    {
        // Compared as positions, not as values, so an output between two steps stays as it is:
        // between 0 and 200, 50.1 lies at position 250 and is not pulled to 50.
        if (position != XpositionOf (outputValue, zeroEnd, fullEnd) || uiOnly)
        {
            // The inverse of XpositionOf: position 500 between 0 and 200 gives 200 * 500 / 1000 +
            // 0 = 100.
            outputValue = (fullEnd - zeroEnd) * (double) position / 1000.0 + zeroEnd;
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, 0), outputValue);
            XCTLBlockValues::Xreport (reportTargets, reportValues, outputTarget, XnumericValueText (outputValue));
        }
    }

    // Comes after XisProcessPending was asked above, since the pending flag belongs to the base
    // step.
    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLUIPositionBlock::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    if (channel != C_moduleWide)
        return;

    const ScopedLock lock (xgetModuleLock());
    const double number = XCTLBlockValues::XnumberFromText (valueText);

    switch (parameterID)
    {
        case 0: inputValue = number; break;
        case 1: outputValue = number; break;
        // A new end keeps the position and can move the output. With position 250 and output 50
        // between 0 and 200, a full end of 400 puts 50 at position 125, so the next pass that
        // compares them writes 400 * 250 / 1000 = 100.
        case 2: zeroEnd = number; break;
        case 3: fullEnd = number; break;
        case 4: position = XCTLBlockValues::XintegerFromText (valueText); break;
        case 5: uiOnly = XlogicValueFromText (valueText); break;
        default: return;
    }

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}
