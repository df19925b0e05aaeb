#pragma once

#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVTestSupport.h"
#include "KorvelPresentation/KorvelDisplayPanel/XNetworkViewDisplay.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"

#include <memory>

/*  The network view display as its host panel shows it: the display in a scroll window of a real
    window on the Xvfb display, over the registry of the test (units of any kind filed as a proxy
    manager files them), with a recorder of every request the display sends its host.

    The registry is made before the display (the display registers with the registry's singleton
    when it is made) and the display goes before the registry. Message thread only. */
namespace XNetworkViewTest
{
    using namespace XNVTileTest;

    // Writes down every request of the display, one line each.
    class XRecordingDisplayListener : public XNetworkViewDisplayListener
    {
    public:
        void XupdateCreateButtonStateHandler (bool hasSelection) override
        {
            requests.add (hasSelection ? "selection" : "no selection");
        }
        void XopenDSPDeviceControlRequestHandler (XBaseObject* device, int x, int y) override
        {
            requests.add ("open " + String (x) + " " + String (y));
            devices.add (device);
        }
        void XopenSimpleDSPDeviceControlRequestHandler (XBaseObject* device, int x, int y) override
        {
            requests.add ("simple open " + String (x) + " " + String (y));
            devices.add (device);
        }

        StringArray requests;
        Array<XBaseObject*> devices;
    };

    class XDisplayFixture : public XTileFixture
    {
    protected:
        void SetUp() override
        {
            XTileFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            viewport.setBounds (0, 0, C_hostWidth, C_hostHeight);
            host->addAndMakeVisible (viewport);
        }

        void TearDown() override
        {
            viewport.setViewedComponent (nullptr, false);
            display.reset();
            XTileFixture::TearDown();
        }

        // The display over the test's registry, shown in the host's scroll window.
        XNetworkViewDisplay& xmakeDisplay (int parentWidth = 800, int parentHeight = 600)
        {
            xunits();
            display = std::make_unique<XNetworkViewDisplay>();
            display->XaddDisplayListener (&hostListener);
            viewport.setViewedComponent (display.get(), false);
            display->XsetParentSize (parentWidth, parentHeight);
            GuiTestSupport::pumpMessages (10);
            return *display;
        }

        // A Cabrelon DSP unit filed in the registry (the display makes its tile).
        XPhysicalDevice& xaddProcessor (uint64 id, const String& name, bool online = true)
        {
            auto& unit = xaddUnit<XCabrelonDSPDeviceProxy, XCabrelonDeviceID> (id, name, xmodelOf ({ "FLASH" }), online);
            GuiTestSupport::pumpPosted();
            return unit;
        }

        XNVDeviceGUIComponent* xtileOf (const XPhysicalDevice& device) const
        {
            for (auto* tile : display->XgetTiles())
                if (tile->XgetDataModel() == static_cast<const XComponent*> (&device))
                    return tile;
            return nullptr;
        }

        static StringArray xpositions (const XNetworkViewDisplay& shown)
        {
            StringArray places;
            for (auto* tile : shown.XgetTiles())
                places.add (String (tile->getX()) + "," + String (tile->getY()));
            return places;
        }

        Viewport viewport;
        std::unique_ptr<XNetworkViewDisplay> display;
        XRecordingDisplayListener hostListener;
    };
}
