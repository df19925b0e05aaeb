#pragma once

#include "KorvelJuceHeader.h"

#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIModuleConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUICardConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPModuleComponent.h"

/*  What a selectable display needs of the schematic and system views: the IO point and link
    views that it selects, the blocks whose link views it reconnects after building, and the
    module and device views that keep presets. A display tells the kinds apart with
    dynamic_cast, as it does for every other view. */

// The view of a mapped Cabrelon device: the same preset operations for the whole device.
class XCabrelonDeviceGUIComponent : public XGUICardConnectivityComponent
{
public:
    using XGUICardConnectivityComponent::XGUICardConnectivityComponent;

    virtual bool XcopyValueToPreset (unsigned short preset) = 0;
    virtual bool XremovePreset (unsigned short preset) = 0;
};

// The DSP-device kind of the Cabrelon device views.
class XCabrelonDSPDeviceGUIComponent : public XCabrelonDeviceGUIComponent
{
public:
    using XCabrelonDeviceGUIComponent::XCabrelonDeviceGUIComponent;
};

// The view of a Taldor DSP device: the same preset operations for the whole device.
class XTaldorDSPDeviceGUIComponent : public XGUICardConnectivityComponent
{
public:
    using XGUICardConnectivityComponent::XGUICardConnectivityComponent;

    virtual bool XcopyValueToPreset (unsigned short preset) = 0;
    virtual bool XremovePreset (unsigned short preset) = 0;
};
