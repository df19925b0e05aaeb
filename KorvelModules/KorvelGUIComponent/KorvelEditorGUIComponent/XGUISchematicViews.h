#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIDragableComponent.h"

/*  What a selectable display needs of the schematic and system views: the views of IO points and
    links that it selects, the views that own IO points (whose link views it reconnects after
    building), and the module and device views that keep presets. Only the operations the display
    calls are declared; the schematic editors' views implement them. A display tells the kinds
    apart with dynamic_cast, as it does for every other view. */

// The view of an IO point. Selected through XsetSelectState, like any view.
class XGUIIO : public XGUIComponent
{
protected:
    using XGUIComponent::XGUIComponent;
};

// The view of a link between two IO points. It is shown as a child component of the display but
// never filed in the display's container: its points' owners own it.
class XGUILink : public XGUIComponent
{
public:
    virtual void XselectAllPoints (bool selected) = 0;
    virtual void XselectStartPoint (bool selected) = 0;
    virtual void XselectEndPoint (bool selected) = 0;

protected:
    using XGUIComponent::XGUIComponent;
};

// A view that owns IO points. After a display has built all its views it asks each of these to
// reconnect its link views; false when one of them could not be connected (the view logs why).
class XGUIConnectivityComponent : public XGUIDragableComponent
{
public:
    using XGUIDragableComponent::XGUIDragableComponent;

    virtual bool XreConnectGUIComponentLinks() = 0;
};

// The view of a DSP module: stores the module's current values as a preset, or removes one.
class XGUIDSPModuleComponent : public XGUIConnectivityComponent
{
public:
    using XGUIConnectivityComponent::XGUIConnectivityComponent;

    virtual bool XcopyValueToPreset (unsigned short preset) = 0;
    virtual bool XremovePreset (unsigned short preset) = 0;
};

// The view of a mapped Cabrelon device: the same preset operations for the whole device.
class XCabrelonDeviceGUIComponent : public XGUIConnectivityComponent
{
public:
    using XGUIConnectivityComponent::XGUIConnectivityComponent;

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
class XTaldorDSPDeviceGUIComponent : public XGUIConnectivityComponent
{
public:
    using XGUIConnectivityComponent::XGUIConnectivityComponent;

    virtual bool XcopyValueToPreset (unsigned short preset) = 0;
    virtual bool XremovePreset (unsigned short preset) = 0;
};
