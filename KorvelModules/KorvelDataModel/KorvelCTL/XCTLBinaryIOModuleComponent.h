#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLIOModuleComponent.h"

/*  The binary IO module (BIN____C): a byte-stream device parameter. Every updated input that
    holds a byte block is written and reported, also when the bytes repeat (a device command sent
    twice is meant twice); a confirmed device value is reported only when its bytes changed. The
    ranges take no part. */
class XCTLBinaryIOModuleComponent : public XCTLIOModuleComponent
{
public:
    XCTLBinaryIOModuleComponent();
    ~XCTLBinaryIOModuleComponent() override;

    bool XcheckDSPRange (XControlBaseComponent* control) override;
    bool XupdateDSPRange (XControlBaseComponent* control) override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;

    MemoryBlock XgetState();

protected:
    String xdebugPrefix() const override    { return "Processing Binary "; }
    void xwriteStep (XPass& pass) override;
    void xreadStep (XPass& pass) override;

private:
    MemoryBlock state;

    JUCE_LEAK_DETECTOR (XCTLBinaryIOModuleComponent)
};
