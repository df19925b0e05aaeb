#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"

class XControlSchematicContainer;
class XDSPBaseDevice;

/*  The project document. This is the part that the object model reads (to find the project of
    a component, to fill the title block of a drawing, to name presets) and the part that the
    processor devices use (the data their images carry, the project options they hold, the
    associated controllers they rebuild); the project's own subsystem completes the class.

    The 3rd-party control name and count requests and the set and remove requests reach the
    project through the component's propagation operations, which the project answers. */
class XProjectContainer : public XDocumentContainer
{
public:
    ~XProjectContainer() override = default;

    virtual const String& XgetProjectCompanyName() = 0;
    virtual const String& XgetProjectCompanyAddress() = 0;
    virtual const String& XgetProjectAuthor() = 0;

    // The name of a DSP or console device's module with that component ID, and of one of its
    // parameters; empty text for any other device or a module or parameter it lacks.
    virtual String XgetProjectDeviceModuleName (unsigned short deviceID, unsigned short moduleID) = 0;
    virtual String XgetProjectDeviceModuleParamName (unsigned short deviceID, unsigned short moduleID,
                                                     unsigned char parameter) = 0;
    // The component ID of the Taldor DSP device that has the option on (0 the scheduler, 1 the
    // project controller), or 0 when none has.
    virtual unsigned short XgetProjectOptionMasterDevicePermID (int option) = 0;

    // The project's preset list.
    virtual XProjectPresetContainer* XgetProjectPresetContainer() = 0;
    // The preset names by preset number (empty for numbers not in use); null when the project
    // has none.
    virtual const StringArray* XgetProjectPresetNames()
    {
        auto* presets = XgetProjectPresetContainer();
        return presets != nullptr ? presets->XgetPresetNamePointers() : nullptr;
    }
    // The project's control-logic schematic; null when it has none.
    virtual XControlSchematicContainer* XgetProjectControlSchematicContainer() = 0;

    // What a processor's schematic image carries of the project.
    virtual String XgetProjectID() = 0;
    virtual uint16 XgetProjectPowerOnPreset() = 0;
    // The project's file; empty when it was never saved.
    virtual String XgetProjectFileName() = 0;

    //==============================================================================
    // The preset operations across the project's DSP devices (Cabrelon DSP, console and Taldor
    // DSP devices, in child order). Every device is asked, also after one has failed.
    // Recalls the preset on every device (online: on the units); true when every device did.
    // Marks nothing modified.
    bool XactivatePreset (bool online, uint16 presetID);
    // Copies or removes a preset's values on every device; true when every device did. The
    // project is marked modified when it has a DSP device; the preset list stays as it is.
    bool XcopyPresetValues (uint16 sourcePresetID, uint16 targetPresetID);
    bool XremovePresetValues (uint16 presetID);
    // Adds the preset entries that the devices' modules define and the list lacks: "Preset
    // <ID + 1>" for every ID 0 to 199 that some DSP device holds values for; nothing without a
    // preset list.
    virtual void XregenerateMissingPresetEntry();
    // Rebuilds the associated controller objects of every Taldor DSP device from their IDs.
    virtual void XregenerateTaldorDSPAssocaitedPalvetDevice() = 0;

    // The project options of the Taldor DSP devices (0 the scheduler, 1 the project controller).
    virtual bool XcheckSiteManagerDeviceExists() = 0;
    virtual bool XcheckProjectOptionComponentExists (int option) = 0;
    virtual void XclearAllProjectOptinoComponent (int option) = 0;

protected:
    XProjectContainer() = default;

    // The DSP device face of a child that is a Cabrelon DSP, console or Taldor DSP device; null
    // for any other child.
    static XDSPBaseDevice* xgetProjectDSPDevice (XBaseObject* child);
};
