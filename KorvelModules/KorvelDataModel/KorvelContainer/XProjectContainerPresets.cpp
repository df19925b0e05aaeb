#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDevice/XDSPBaseDevice.h"

/*  The preset operations across the project's DSP devices: the values live in the devices'
    schematics, the preset list only names them. */

namespace
{
    // Asks every DSP device in child order, also after a refusal; true when all agreed. Counts
    // the devices asked.
    template <typename Operation>
    bool xeveryProjectDSPDeviceAgrees (const XBaseContainer& project, XDSPBaseDevice* (*deviceOf) (XBaseObject*), int& asked,
                                       Operation operation)
    {
        bool agreed = true;
        int index = 0;
        while (auto* child = project.XgetNextObject (index))
            if (auto* device = deviceOf (child))
            {
                ++asked;
                agreed = operation (*device) && agreed;
            }
        return agreed;
    }
}

bool XProjectContainer::XactivatePreset (bool online, uint16 presetID)
{
    int asked = 0;
    return xeveryProjectDSPDeviceAgrees (*this, &xgetProjectDSPDevice, asked, [=] (XDSPBaseDevice& device)
    {
        return device.XactivateDevicePreset (online, presetID);
    });
}

bool XProjectContainer::XcopyPresetValues (uint16 sourcePresetID, uint16 targetPresetID)
{
    int asked = 0;
    const bool copied = xeveryProjectDSPDeviceAgrees (*this, &xgetProjectDSPDevice, asked, [=] (XDSPBaseDevice& device)
    {
        return device.XcopyPresetValues (sourcePresetID, targetPresetID);
    });

    if (asked > 0)
        XpropagateParentModifiedState (true);

    return copied;
}

bool XProjectContainer::XremovePresetValues (uint16 presetID)
{
    int asked = 0;
    const bool removed = xeveryProjectDSPDeviceAgrees (*this, &xgetProjectDSPDevice, asked, [=] (XDSPBaseDevice& device)
    {
        return device.XremovePresetValues (presetID);
    });

    if (asked > 0)
        XpropagateParentModifiedState (true);

    return removed;
}

void XProjectContainer::XregenerateMissingPresetEntry()
{
    auto* presets = XgetProjectPresetContainer();
    if (presets == nullptr)
        return;

    for (int id = 0; id <= XProjectPreset::C_highestPresetID; ++id)
    {
        const auto presetID = (uint16) id;
        if (presets->XgetProjectPreset (presetID) != nullptr)
            continue;

        bool defined = false;
        int index = 0;
        while (auto* child = XgetNextObject (index))
            if (auto* device = xgetProjectDSPDevice (child); device != nullptr && device->XhasPresetDefined (presetID))
            {
                defined = true;
                break;
            }

        // The list refuses, and logs, a name that another ID already has.
        if (defined)
            presets->XaddProjectPresetData (presetID, "Preset " + String (id + 1), true);
    }
}
