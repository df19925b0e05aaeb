/*
 * Implements the two-valued kind of the device I/O block, keeping one boolean state that both
 * directions of a pass share. It accepts only controls whose DSP range holds exactly two values
 * and takes over their ranges. In a pass the write step moves an updated input into the state and
 * on to the device; the read step then sets the state from the device's confirmed value, updates
 * the output and writes to the device again.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLLogicIOModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLNetworkPort.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

XCTLLogicIOModuleComponent::XCTLLogicIOModuleComponent() = default;

XCTLLogicIOModuleComponent::~XCTLLogicIOModuleComponent()
{
    XCTLLogicIOModuleComponent::XcleanupProcessControl();
}

bool XCTLLogicIOModuleComponent::XcheckDSPRange (XControlBaseComponent* control)
{
    // Widened to 64 bits because the difference can exceed an int: 2147483647 minus -2147483647 is
    // 4294967294. A range of 0 to 1 is accepted, 0 to 255 is refused.
    return control != nullptr && (int64) control->XgetDSPMaxValue() - (int64) control->XgetDSPMinValue() == 1;
}

bool XCTLLogicIOModuleComponent::XupdateDSPRange (XControlBaseComponent* control)
{
    if (! XcheckDSPRange (control))
        return false;

    XsetRanges ((double) control->XgetUIRawMaxValue(), (double) control->XgetUIRawMinValue(),
                (double) control->XgetUIRawStep(), control->XgetDSPMaxValue(), control->XgetDSPMinValue());
    return true;
}

void XCTLLogicIOModuleComponent::XinitializeProcessControl()
{
    XCTLLogicIOModuleComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        // Gives the first pass a state to compare with, so an input equal to the stored setting is
        // not reported as a change.
        state = XreadBooleanSetting (C_stateModuleType, 0);
    }
    XCTLIOModuleComponent::XinitializeProcessControl();
}

void XCTLLogicIOModuleComponent::XcleanupProcessControl()
{
    XCTLIOModuleComponent::XcleanupProcessControl();
}

void XCTLLogicIOModuleComponent::xwriteStep (XPass& pass)
{
    // XprocessControlModule has already checked that the input is connected, valid and updated, so
    // the index needs no test here.
    const bool value = (bool) *pass.values[pass.in];

    if (value != state)
    {
        state = value;
        pass.xsetOutput (state, true);
        pass.xreport (&targetText, XlogicValueText (state));
    }

    // Sent for every updated input, even when the state did not change.
    const int written = xdspValueOf (state);
    pass.debug << " --> Write Value is : " << written;
    xwriteToDevice (written, pass.debug);
}

void XCTLLogicIOModuleComponent::xreadStep (XPass& pass)
{
    var read;
    if (! xreadConfirmedValue (read))
    {
        pass.debug << " --> Value NOT READY!";
        return;
    }

    const bool previous = state;
    // Must be asked before xsetOutput below, which sets the valid flag. It makes the first reading
    // count as a change even if it equals the state.
    const bool changed = ! pass.xoutputWasValid();
    const int raw = XCTLNetworkPort::XintegerOf (read, 0);   // saturated: a device value is outside input
    pass.debug << " --> Read value is : " << raw;

    // Any value other than the minimum counts as true: with a range of 0 to 1, raw 0 gives false,
    // while 1 and 7 both give true.
    state = raw != XgetDSPMin();
    const bool report = changed || state != previous;
    // The value is stored at every confirmed reading, but marked updated only on a change, so
    // later blocks are not triggered by repeats.
    pass.xsetOutput (state, report);
    if (report)
        pass.xreport (&targetText, XlogicValueText (state));

    const int written = xdspValueOf (state);
    pass.debug << " --> Write Value again  : " << written;
    xwriteToDevice (written, pass.debug);
}
