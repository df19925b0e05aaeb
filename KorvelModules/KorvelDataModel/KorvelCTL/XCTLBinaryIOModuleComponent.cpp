/*
 * Moves a byte stream between the value table and a device parameter, keeping the last stream in
 * `state`. The write step copies an incoming block there, then reports it, sets the output and
 * sends it to the device. The read step compares a confirmed device value with that same copy, so
 * an answer equal to the bytes just written is not reported again while the output is valid.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLBinaryIOModuleComponent.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    String xhexText (const MemoryBlock& bytes)
    {
        return XUtility::XconvertBinaryDataToDisplayString (static_cast<const unsigned char*> (bytes.getData()),
                                                            (int) bytes.getSize());
    }
}

XCTLBinaryIOModuleComponent::XCTLBinaryIOModuleComponent() = default;

XCTLBinaryIOModuleComponent::~XCTLBinaryIOModuleComponent()
{
    XCTLBinaryIOModuleComponent::XcleanupProcessControl();
}

bool XCTLBinaryIOModuleComponent::XcheckDSPRange (XControlBaseComponent* control)
{
    return control != nullptr;
}

bool XCTLBinaryIOModuleComponent::XupdateDSPRange (XControlBaseComponent* control)
{
    return control != nullptr;
}

MemoryBlock XCTLBinaryIOModuleComponent::XgetState()
{
    const ScopedLock lock (xgetModuleLock());
    // The copy is made before the lock is released, so a later pass cannot change the bytes the
    // caller holds.
    return state;
}

void XCTLBinaryIOModuleComponent::XinitializeProcessControl()
{
    XCTLBinaryIOModuleComponent::XcleanupProcessControl();
    XCTLIOModuleComponent::XinitializeProcessControl();
}

void XCTLBinaryIOModuleComponent::XcleanupProcessControl()
{
    {
        const ScopedLock lock (xgetModuleLock());
        state.reset();
    }
    XCTLIOModuleComponent::XcleanupProcessControl();
}

void XCTLBinaryIOModuleComponent::xwriteStep (XPass& pass)
{
    const var& input = *pass.values[pass.in];
    const auto* bytes = input.getBinaryData();
    if (bytes == nullptr)
        return;

    state = *bytes;
    pass.xreport (&targetText, XbinaryValueText (input));
    pass.xsetOutput (var (state), true);
    pass.debug << " --> Write Binary data : " << xhexText (state);
    xwriteToDevice (var (state), pass.debug);
}

void XCTLBinaryIOModuleComponent::xreadStep (XPass& pass)
{
    // `bytes` points into `read`, so `read` has to live until the copy below is done.
    var read;
    const auto* bytes = xreadConfirmedValue (read) ? read.getBinaryData() : nullptr;
    if (bytes == nullptr)
    {
        pass.debug << " --> Value NOT READY!";
        return;
    }

    // Decided before `state` is overwritten. An output that was not valid is reported even for
    // equal bytes, such as an empty stream against the initial empty state.
    const bool report = ! pass.xoutputWasValid() || *bytes != state;
    state = *bytes;
    pass.debug << " --> Read Binary Data :" << xhexText (state);
    pass.xsetOutput (var (state), report);
    if (report)
        pass.xreport (&targetText, XbinaryValueText (state));
}
