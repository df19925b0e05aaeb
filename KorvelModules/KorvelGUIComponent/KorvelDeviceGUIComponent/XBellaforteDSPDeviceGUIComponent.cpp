#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XBellaforteDSPDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"

XBellaforteDSPDeviceGUIComponent::XBellaforteDSPDeviceGUIComponent (XComponent* model) : XDeviceGUIComponent (model) {}
XBellaforteDSPDeviceGUIComponent::~XBellaforteDSPDeviceGUIComponent() = default;

bool XBellaforteDSPDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    auto* device = xgetDevice();
    if (menu != nullptr && XgetGUIOperatingMode() != KorvelGUIRunTimeMode && device != nullptr && device->XisSupportConfigMapping())
    {
        const int64 mappedID = (int64) device->XgetMappedDeviceID();
        const bool connected = device->XisDeviceMappedAndConnected();
        candidateDeviceList.clear();
        candidateFlagList.clear();

        PopupMenu units;
        // After the program's end there is no registry: no unit to map to.
        const auto registry = XPhysicalDeviceManager::XgetInstance();
        // A device without a physical model would match the registry's entries that have none.
        const String model = device->XgetDevicePhysicalModelName();
        if (model.isNotEmpty() && registry != nullptr && registry->XgetDeviceListForModel (model, candidateDeviceList) && ! candidateDeviceList.isEmpty())
        {
            for (int i = 0; i < candidateDeviceList.size(); ++i)
            {
                const int64 id = candidateDeviceList[i];
                auto* unit = registry->XgetDevice (id);
                candidateFlagList.add (unit != nullptr);
                if (unit != nullptr)
                    units.addItem (C_itemFirstCandidate + i, XcandidateItemText (*unit), true, connected && id == mappedID);
            }
        }
        else
        {
            units.addItem (C_itemNoDevice, XLabelText::XgetLabel (C_labelNoDevice), false, false);
        }

        menu->addSubMenu (XLabelText::XgetLabel (C_labelMapDevice), units);
        menu->addSeparator();
    }

    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XBellaforteDSPDeviceGUIComponent::XperformPopupAction (int itemID)
{
    if (itemID > C_itemNoDevice)
        xmapOrUnmapCandidate (itemID, "XBellaforteDSPDeviceGUIComponent", true, true);
    else if (itemID == C_itemNoDevice)
        XLogger::Xlog (XLogLevelDebug, "XBellaforteDSPDeviceGUIComponent->XperformPopupAction ID pressed : " + String (itemID));
    else
        XDeviceGUIComponent::XperformPopupAction (itemID);
}
