#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLNumericIOModuleComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLNetworkPort.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelUtility/XLogger.h"
#include <cmath>
#include <limits>

XCTLNumericIOModuleComponent::XCTLNumericIOModuleComponent() = default;

XCTLNumericIOModuleComponent::~XCTLNumericIOModuleComponent()
{
    XCTLNumericIOModuleComponent::XcleanupProcessControl();
}

bool XCTLNumericIOModuleComponent::XcheckDSPRange (XControlBaseComponent* control)
{
    return control != nullptr;
}

bool XCTLNumericIOModuleComponent::XupdateDSPRange (XControlBaseComponent* control)
{
    if (control == nullptr)
        return false;

    const double newUIMax = control->XconvertDisplayRawValueToDisplayDouble (control->XgetUIRawMaxValue());
    const double newUIMin = control->XconvertDisplayRawValueToDisplayDouble (control->XgetUIRawMinValue());
    const double newUIStep = control->XconvertDisplayRawValueToDisplayDouble (control->XgetUIRawStep());

    // A control whose maximum follows its point count has no fixed DSP maximum: its UI maximum
    // stands for it.
    const bool dynamicMax = control->XisDynamicInputMax() || control->XisDynamicOutputMax();
    const int newDSPMax = ! dynamicMax ? control->XgetDSPMaxValue()
                                       : XCTLNetworkPort::XsaturatedInteger (newUIMax, 0);

    XsetRanges (newUIMax, newUIMin, newUIStep, newDSPMax, control->XgetDSPMinValue());
    return true;
}

bool XCTLNumericIOModuleComponent::xhasMapping() const
{
    const double uiSpan = XgetUIMax() - XgetUIMin();
    return uiSpan != 0.0 && std::isfinite (uiSpan) && XgetDSPMax() != XgetDSPMin();
}

bool XCTLNumericIOModuleComponent::XconvertUIToDSP (double ui, int& raw) const
{
    if (! xhasMapping() || std::isnan (ui))
        return false;

    // The spans in long double: the default DSP span (4294967294) does not fit 32 bits.
    const long double fraction = ((long double) ui - (long double) XgetUIMin()) / ((long double) XgetUIMax() - (long double) XgetUIMin());
    const long double value = (long double) XgetDSPMin() + fraction * (long double) ((int64) XgetDSPMax() - (int64) XgetDSPMin());

    if (std::isnan (value))
        return false;

    if (value >= (long double) std::numeric_limits<int>::max())
        raw = std::numeric_limits<int>::max();
    else if (value <= (long double) std::numeric_limits<int>::min())
        raw = std::numeric_limits<int>::min();
    else
        raw = (int) value;   // truncated toward zero

    return true;
}

bool XCTLNumericIOModuleComponent::XconvertDSPToUI (int raw, double& ui) const
{
    if (! xhasMapping())
        return false;

    const long double fraction = (long double) ((int64) raw - (int64) XgetDSPMin())
                               / (long double) ((int64) XgetDSPMax() - (int64) XgetDSPMin());
    ui = (double) (fraction * ((long double) XgetUIMax() - (long double) XgetUIMin()) + (long double) XgetUIMin());
    return true;
}

void XCTLNumericIOModuleComponent::XinitializeProcessControl()
{
    XCTLNumericIOModuleComponent::XcleanupProcessControl();
    {
        const ScopedLock lock (xgetModuleLock());
        state = XreadDoubleSetting (C_stateModuleType, 0);

        if (! xhasMapping())
            XLogger::Xlog (XLogLevelError, "XCTLNumericIOModuleComponent::XinitializeProcessControl: UI range "
                                               + String (XgetUIMin()) + " to " + String (XgetUIMax()) + " or DSP range "
                                               + String (XgetDSPMin()) + " to " + String (XgetDSPMax())
                                               + " has no span. The module writes and reads nothing!");
    }
    XCTLIOModuleComponent::XinitializeProcessControl();
}

void XCTLNumericIOModuleComponent::XcleanupProcessControl()
{
    XCTLIOModuleComponent::XcleanupProcessControl();
}

void XCTLNumericIOModuleComponent::xwriteStep (XPass& pass)
{
    const double value = (double) *pass.values[pass.in];

    if (std::isnan (value))
    {
        XLogger::Xlog (XLogLevelError, "XCTLNumericIOModuleComponent::XprocessControlModule: Input of "
                                           + XgetTargetText() + " is not a number. Nothing written!");
        pass.debug << " --> Input is not a number. Skipping write!!!";
        return;
    }

    int raw = 0;
    if (! XconvertUIToDSP (value, raw))
    {
        pass.debug << " --> Range has no span. Skipping write!!!";
        return;
    }

    if (value != state)
    {
        state = value;
        pass.xsetOutput (state, true);
        pass.xreport (&targetText, XnumericValueText (state));
    }

    pass.debug << " --> Write UI double value : " << state << " raw DSP Value is : " << raw;
    xwriteToDevice (raw, pass.debug);
}

void XCTLNumericIOModuleComponent::xreadStep (XPass& pass)
{
    var read;
    if (! xreadConfirmedValue (read))
    {
        pass.debug << " --> Value NOT READY!";
        return;
    }

    const int raw = XCTLNetworkPort::XintegerOf (read, 0);   // saturated: a device value is outside input
    double value = 0.0;
    if (! XconvertDSPToUI (raw, value))
    {
        pass.debug << " --> Range has no span. Skipping read!!!";
        return;
    }

    const bool report = ! pass.xoutputWasValid() || value != state;
    state = value;
    pass.debug << " --> Read raw DSP value is :" << raw << " covert ui double value :" << state;
    pass.xsetOutput (state, report);
    if (report)
        pass.xreport (&targetText, XnumericValueText (state));

    int again = 0;
    if (XconvertUIToDSP (state, again))
    {
        pass.debug << " --> Write UI double value again : " << state << " raw DSP Value is : " << again;
        xwriteToDevice (again, pass.debug);
    }
}
