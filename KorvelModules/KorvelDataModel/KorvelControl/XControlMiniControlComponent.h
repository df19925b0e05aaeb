#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

class XCabrelonMiniPanelConfig;

/*  A control of a Cabrelon mini wall panel (its buttons and dial). This is the part that the
    mini-panel page's compile asks; the panel controls complete the class. */
class XControlMiniControlComponent : public XControlBaseComponent
{
public:
    ~XControlMiniControlComponent() override = default;

    // Writes the control's 64-byte records into the mini-panel table: one per parameter address,
    // for a control bound to all devices one per device of `deviceIDs` and address (devices
    // outside), a blank record for a control without addresses; a record met when the table is
    // full is left out. False when a record could not be written.
    virtual bool XfillMiniPanelConfigBuffer (const Array<int64>& deviceIDs, XCabrelonMiniPanelConfig& config) = 0;

protected:
    XControlMiniControlComponent() = default;
};
