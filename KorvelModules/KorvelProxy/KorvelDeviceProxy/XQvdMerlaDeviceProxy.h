#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"

/*  The Merla wall plate ("QVD-MERLA"): a wall-panel controller with firmware loads of its own. A
    network load sends the CPU image always and the main-board image when its version differs
    from the unit's, then the set request with what was sent; anything but a Taldor package of
    type 4 goes the single-image way. A USB load writes the Merla boot ID into the recovery
    package's boot image first. Commands 23 and 24 reach these through the Taldor device proxy's
    table. */
class XQvdMerlaDeviceProxy : public XVawenDeviceProxy
{
public:
    explicit XQvdMerlaDeviceProxy (const XDeviceID* record);
    ~XQvdMerlaDeviceProxy() override;

    bool xloadDeviceFirmware (XKorvelFirmware* firmware) override;
    bool xloadDeviceUSBFirmware (XKorvelFirmware* firmware) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XQvdMerlaDeviceProxy)
};
