#pragma once

#include "XCardTestSupport.h"
#include "KorvelDataModel/KorvelBaseComponent/XCardConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelUtility/XXMLUtility.h"
#include <tuple>
#include <vector>

/*  A concrete card device over the tests' models: it writes a DEVICE element, reads the device
    point names, answers a settable sampling rate and records its hooks. */
namespace XCardTest
{
    class XTestCardDevice : public XCardConnectivityComponent
    {
    public:
        void XobjectInitialize() override
        {
            XCardConnectivityComponent::XobjectInitialize();
            xsetAllowedNames (XIO::C_DeviceAllowedInputIO, XIO::C_DeviceAllowedOutputIO, XIO::C_DeviceAllowedInputOutputIO,
                              XIO::C_SystemAllowedIOCount);
        }

        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return XXMLUtility::XappendText (s, "\n<DEVICE") && XCardConnectivityComponent::XupdateXML (s, a, b, c)
                && XXMLUtility::XappendText (s, "\n</DEVICE>");
        }

        KorvelDSPSamplingRate XgetComponentSamplingRate() override    { return rate; }

        using XCardConnectivityComponent::xsetDanteMasterPoints;
        using XCardConnectivityComponent::xsetupMasterCardIOPoints;

        // Hook calls: 0 slot, 1 Dante, 2 network logic, 3 network control; slot number; module ID; points.
        using XHookCall = std::tuple<int, int, KorvelObjectID, int>;
        std::vector<XHookCall> hooks;
        KorvelDSPSamplingRate rate = KorvelDSPSamplingRate48K;

    protected:
        void xpostCardSlotChangedAction (unsigned int slot, KorvelObjectID module, int points) override
        {
            hooks.emplace_back (0, (int) slot, module, points);
        }
        void xpostDanteCardSlotChangedAction (KorvelObjectID module, int points) override      { hooks.emplace_back (1, 0, module, points); }
        void xpostNetworkLogicCardSlotChangedAction (KorvelObjectID module, int points) override { hooks.emplace_back (2, 0, module, points); }
        void xpostNetworkControlCardSlotChangedAction (KorvelObjectID module, int points) override { hooks.emplace_back (3, 0, module, points); }
    };

    // For the factory's test seam: the three device IDs make a test card device.
    inline XBaseObject* xmakeCardDevice (KorvelObjectID id)
    {
        return id == C_deviceID || id == C_customDeviceID || id == C_bareDeviceID ? new XTestCardDevice() : nullptr;
    }
}
