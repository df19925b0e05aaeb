#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLIOModuleComponent.h"

/*  The logic IO module (LIN____C): a two-state device parameter. An input change writes the DSP
    maximum for true and the DSP minimum for false; a confirmed device value is true whenever it
    is not the DSP minimum, and is written back in its two-state form. */
class XCTLLogicIOModuleComponent : public XCTLIOModuleComponent
{
public:
    XCTLLogicIOModuleComponent();
    ~XCTLLogicIOModuleComponent() override;

    // A control fits when its DSP range spans exactly one step.
    bool XcheckDSPRange (XControlBaseComponent* control) override;
    bool XupdateDSPRange (XControlBaseComponent* control) override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;

    bool XgetState() const noexcept    { return state; }

protected:
    String xdebugPrefix() const override    { return "Processing Logic "; }
    void xwriteStep (XPass& pass) override;
    void xreadStep (XPass& pass) override;

private:
    // The DSP value that stands for the state.
    int xdspValueOf (bool value) const noexcept    { return value ? XgetDSPMax() : XgetDSPMin(); }

    bool state = false;

    JUCE_LEAK_DETECTOR (XCTLLogicIOModuleComponent)
};
