#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"

class XControlSchematicContainer;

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

    // Adds the preset entries that the devices' modules define and the list lacks.
    virtual void XregenerateMissingPresetEntry() = 0;
    // Rebuilds the associated controller objects of every Taldor DSP device from their IDs.
    virtual void XregenerateTaldorDSPAssocaitedPalvetDevice() = 0;

    // The project options of the Taldor DSP devices (0 the scheduler, 1 the project controller).
    virtual bool XcheckSiteManagerDeviceExists() = 0;
    virtual bool XcheckProjectOptionComponentExists (int option) = 0;
    virtual void XclearAllProjectOptinoComponent (int option) = 0;

    // Writes "project.conf" into `folder` (which must exist) for a site master: the project's
    // name and the ID of every physical device a device of the project is mapped to, in child
    // order. The file is written through a temporary one; false, logged, when that fails.
    virtual bool XgenerateProjectWebConfigFile (const File& folder);

    static constexpr const char* C_projectWebConfigFileName = "project.conf";

protected:
    XProjectContainer() = default;
};
