#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLIOModuleComponent.h"

/*  The numeric IO module (NIN____C): the logic holds the value on the UI scale of the control the
    module was made from; the device takes raw values of the DSP range. The two ranges map onto
    each other linearly; the UI step is kept but values are not snapped to it.

    A range of zero span (possible in a file) has no mapping: such a module writes and reads
    nothing, which is logged once at initialisation. A raw value past 32 bits saturates. */
class XCTLNumericIOModuleComponent : public XCTLIOModuleComponent
{
public:
    XCTLNumericIOModuleComponent();
    ~XCTLNumericIOModuleComponent() override;

    bool XcheckDSPRange (XControlBaseComponent* control) override;
    bool XupdateDSPRange (XControlBaseComponent* control) override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;

    double XgetState() const noexcept    { return state; }

    // The raw DSP value of a UI value, truncated toward zero and saturated to 32 bits; false for
    // a range of zero span or a value that is not a number.
    bool XconvertUIToDSP (double ui, int& raw) const;
    // The UI value of a raw DSP value; false for a range of zero span.
    bool XconvertDSPToUI (int raw, double& ui) const;

protected:
    String xdebugPrefix() const override    { return "Processing Numeric "; }
    void xwriteStep (XPass& pass) override;
    void xreadStep (XPass& pass) override;

private:
    bool xhasMapping() const;

    double state = 0.0;

    JUCE_LEAK_DETECTOR (XCTLNumericIOModuleComponent)
};
