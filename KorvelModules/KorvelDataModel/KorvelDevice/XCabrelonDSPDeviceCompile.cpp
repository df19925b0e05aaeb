/*
 * Turns the schematic of a DSP device into a set of images for its mapped unit and later hands
 * that set over for loading. A compile makes empty images from the project's presets, has the
 * schematic fill them, and compares the result with the unit if that is online. The images wait in
 * the device's members until the push, which releases them whether or not it succeeds, so each
 * push needs its own compile. The static steps hold no state and get everything they need as
 * arguments.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

/*  The compile, validation and push of a Cabrelon DSP processor: from the schematic to the four
    images, and from there to the processor's proxy. The static steps take a device's parts so
    that the console device, which can act as a processor, runs the same road. */

const String XCabrelonDSPDevice::C_temporarySchematicFileName ("temp_Schematic.xml");

using namespace XDSPDeviceSteps;

File XCabrelonDSPDevice::XgetTemporarySchematicFile (int64 physicalDeviceID)
{
    // The ID is put directly before the fixed name, so unit 42 uses "42temp_Schematic.xml" and
    // units with different IDs do not overwrite each other's file.
    return File (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy()).getChildFile (String (physicalDeviceID)
                                                                                            + C_temporarySchematicFileName);
}

//==============================================================================
// Compile.
bool XCabrelonDSPDevice::XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XDeviceGenericParameterMap&, XDeviceDSPTypeMap&, bool& mapped,
                                         String& physicalDeviceName, bool& online, KorvelDSPNetlistModifiedType& modifiedType,
                                         String& message, KorvelResultStatus& status)
{
    const String name = XgetComponentName();
    auto* unit = dynamic_cast<XCabrelonDSPPhysicalDevice*> (xgetMappedPhysicalDevice());
    // An ID of 0, no mapped device, or a mapped device of another kind all end here. The result is
    // true with a warning, so an unmapped device does not count as a failed compile. The unit
    // name, online and modifiedType keep the values the caller gave them.
    if (XgetMappedDeviceID() == 0 || unit == nullptr)
    {
        mapped = false;
        status = KorvelResultStatusWarning;
        return true;
    }

    mapped = true;
    physicalDeviceName = unit->XgetDeviceName();

    // The images are made in a local set first, so the members are replaced only once the whole
    // set exists.
    XCompileImages images;
    if (! XcreateCompileImages (dynamic_cast<XProjectContainer*> (XgetContainerProject()), (uint64) XgetMappedDeviceID(), images))
    {
        status = KorvelResultStatusError;
        return false;
    }

    compiledNetlist = images.netlist;
    compiledPreset = images.preset;
    compiledSchematic = images.schematic;
    compiledConfiguration = images.configuration;

    // The base pointers passed here stay valid because the members hold references for the length
    // of the call.
    if (! XgenericCompileDSPDevice (this, XgetAllChildrenArray(), name, unit, compiledNetlist.get(), compiledPreset.get(),
                                    compiledSchematic.get(), compiledConfiguration.get(), status, message))
    {
        // A failed compile may leave the images partly filled. Releasing them makes a later push
        // stop at its null test instead of loading an incomplete design.
        xreleaseCompiledImages();
        return false;
    }

    // An offline unit has nothing to compare with. The compile still succeeds and the images stay
    // ready, but online and modifiedType are not written, so the caller has to set them
    // beforehand.
    if (! unit->XisDeviceOnline())
        return true;

    online = true;
    // Has to follow the compile, because the hashes are taken from the filled images.
    modifiedType = XcompareWithUnit (*unit, *compiledNetlist, *compiledPreset, *compiledSchematic);
    return true;
}

bool XCabrelonDSPDevice::XcreateCompileImages (XProjectContainer* project, uint64 mappedID, XCompileImages& images)
{
    // Each lookup depends on the one before, so a missing project or preset container ends as null
    // names and a false result. The caller's images are still untouched at that point.
    auto* presets = project != nullptr ? project->XgetProjectPresetContainer() : nullptr;
    const auto* presetNames = presets != nullptr ? presets->XgetPresetNamePointers() : nullptr;
    if (presetNames == nullptr)
        return false;

    XDSPCabrelonNetlist::Ptr netlist (new XDSPCabrelonNetlist());
    netlist->XinitializeNetlistHeader (mappedID, 1);
    XDSPCabrelonPreset::Ptr preset (new XDSPCabrelonPreset());
    preset->XinitializePresetHeader (mappedID);   // the device ID and the 70 compiled slots
    XDSPKorvelSchematic::Ptr schematic (new XDSPKorvelSchematic());
    schematic->XsetDeviceID (mappedID, String(), project->XgetProjectPowerOnPreset());
    XDSPCabrelon3rdPartyControlConfig::Ptr configuration (new XDSPCabrelon3rdPartyControlConfig());
    configuration->XsetDeviceID (mappedID);

    // Covers slots 0 to 69 and either enables or clears each one, so no slot is left undecided.
    for (int number = 0; number < C_presetSlots; ++number)
    {
        const String presetName = (*presetNames)[number];
        auto* projectPreset = presets->XgetProjectPreset ((uint16) number);
        // Both the name and the project preset are needed, since the mute action is read from the
        // preset. If slot 3 has a name and a preset it is enabled; if slot 4 has an empty name, or
        // a name without a preset, it is cleared.
        if (presetName.isNotEmpty() && projectPreset != nullptr)
            preset->XenablePreset ((unsigned short) number, presetName, projectPreset->XgetPresetMuteAction());
        else
            preset->XclearPreset ((unsigned short) number);
    }

    // The reference count lives in the image itself, so a second pointer made from the bare
    // address shares ownership. When the local pointers go at the return, the set keeps the images
    // alive.
    images.netlist = netlist.get();
    images.preset = preset.get();
    images.schematic = schematic.get();
    images.configuration = configuration.get();
    return true;
}

KorvelDSPNetlistModifiedType XCabrelonDSPDevice::XcompareWithUnit (const XCabrelonDSPPhysicalDevice& unit, XDSPKorvelNetlist& netlist,
                                                                   XDSPKorvelPreset& preset, XDSPKorvelSchematic& schematic)
{
    // The preset hashes are made only after this test. When the netlist or the schematic differs,
    // the function returns early and the preset image's hashes are not generated here.
    if (netlist.XgetHash() != unit.XgetPhysicalDeviceNetlistHash() || schematic.XgetHash() != unit.XgetPhysicalDeviceSchematicHash())
        return KorvelDSPNetlistModified;

    // A unit holding the same design with other presets would recall presets it does not have.
    preset.XgenerateAllHash();
    // Cleared slots are compared too. If slot 12 was emptied in the project but the unit still
    // gives another hash for it, the design counts as modified.
    for (unsigned short number = 0; number < C_presetSlots; ++number)
        if (preset.XgetHash (number) != unit.XgetPhysicalDevicePresetHash (number))
            return KorvelDSPNetlistModified;

    return KorvelDSPNetlistUnchanged;
}

bool XCabrelonDSPDevice::XgenericCompileDSPDevice (XBaseDevice* device, Array<XBaseObject*>& children, const String& deviceName,
                                                   XPhysicalDevice* physicalDevice, XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                                   XDSPKorvelSchematic* schematicImage, XDSPKorvel3rdPartyControlConfig* configuration,
                                                   KorvelResultStatus& status, String& message)
{
    // Every false result is an error for the caller: its status never stays at success.
    auto* unit = dynamic_cast<XCabrelonDSPPhysicalDevice*> (physicalDevice);
    // The cast gives null both for no device and for a device of another kind, so both are
    // reported as not mapped.
    if (unit == nullptr)
    {
        XappendNotMapped (message, deviceName);
        status = KorvelResultStatusError;
        return false;
    }

    const File temporaryFile = XgetTemporarySchematicFile ((int64) unit->XgetDeviceID());

    // Only the first schematic is compiled, whereas the validation further down goes through all
    // of them.
    auto* schematic = XfirstSchematic (children);
    if (schematic == nullptr)
    {
        XappendLine (message, C_noDesignLiteral, deviceName);
        status = KorvelResultStatusError;
        return false;
    }

    if (! schematic->XvalidateDSPModules (device, physicalDevice, message))
    {
        // The text is rebuilt, not appended to, because the heading has to stand before the lines
        // the validation wrote. For a device named Rack A the order is heading, "Rack A" in
        // quotes, blank line, module lines, closing hint. Text that was already in the message
        // ends up in the middle as well.
        message = XLiteral::XgetString (C_unsupportedModulesLiteral) + "\"" + deviceName + "\"\n\n" + message
                + XLiteral::XgetString (C_removeModulesLiteral);
        status = KorvelResultStatusError;
        return false;
    }

    if (! schematic->XcompileSchematic (device, netlist, preset, configuration, status, message))
    {
        // The schematic may fail without setting an error. A status of OK becomes an error here,
        // while a warning or any other status it did set is kept.
        if (status == KorvelResultStatusOK)
            status = KorvelResultStatusError;
        return false;
    }

    // Reached only after the modules were accepted and the other images compiled, so the schematic
    // image is not filled for a failed design. The null test comes first because the call
    // dereferences the image.
    return schematicImage != nullptr
        && XwriteSchematicImage (*schematic, temporaryFile, *schematicImage, deviceName,
                                 "XCabrelonDSPDevice::XgenericCompileDSPDevice: Schematic temporary file not found; compile abandoned",
                                 status, message);
}

//==============================================================================
// Validation.
bool XCabrelonDSPDevice::XvalidateDeviceForSave (KorvelResultStatus& status, String& message)
{
    return XgenericValidateDeviceForSave (this, XgetAllChildrenArray(), status, message);
}

bool XCabrelonDSPDevice::XgenericValidateDeviceForSave (XBaseDevice* device, Array<XBaseObject*>& children, KorvelResultStatus& status,
                                                        String& message)
{
    // Children of other types are skipped, and a device without a schematic is valid. The loop
    // ends at the first failure, so status and message describe that schematic.
    for (auto* child : children)
        if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
            if (! schematic->XvalidateSchematic (device, status, message))
                return false;
    return true;
}

//==============================================================================
// Push.
bool XCabrelonDSPDevice::XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool load, bool skipDante,
                                                       String& message)
{
    const String name = XgetComponentName();
    // The images are released here as well, so a device that lost its mapping after the compile
    // does not hold on to images made for the former unit.
    if (XgetMappedDeviceID() == 0 || xgetMappedPhysicalDevice() == nullptr)
    {
        xreleaseCompiledImages();
        XappendNotMapped (message, name);
        return false;
    }

    const bool pushed = XgenericPushProjectToPhysicalDevice (name, XgetAllChildrenArray(), (int64) XgetMappedDeviceID(),
                                                             xgetMappedPhysicalDevice(), compiledNetlist.get(), compiledPreset.get(),
                                                             compiledSchematic.get(), compiledConfiguration.get(), physicalDevices,
                                                             load, message);
    // Released before the result is looked at, so a refused push drops them too, and a second push
    // without a compile reports missing data. A unit that has only queued the load must hold its
    // own references by now.
    xreleaseCompiledImages();
    if (! pushed)
        return false;

    // The base class's part of the push runs only after the unit has accepted the images.
    // skipDante matters to that part alone.
    return XCabrelonDevice::XpushProjectToPhysicalDevice (physicalDevices, load, skipDante, message);
}

bool XCabrelonDSPDevice::XgenericPushProjectToPhysicalDevice (const String& deviceName, Array<XBaseObject*>& children, int64,
                                                              XPhysicalDevice* physicalDevice, XDSPKorvelNetlist* netlist,
                                                              XDSPKorvelPreset* preset, XDSPKorvelSchematic* schematic,
                                                              XDSPKorvel3rdPartyControlConfig* configuration,
                                                              Array<XPhysicalDevice*>& physicalDevices, bool load, String& message)
{
    // The unit is taken from the device pointer; the mapped ID in the parameter list is not read.
    auto* unit = dynamic_cast<XCabrelonDSPPhysicalDevice*> (physicalDevice);
    if (unit == nullptr)
    {
        XappendNotMapped (message, deviceName);
        return false;
    }

    // The whole set is required, since the unit loads the images together. They are null when no
    // compile has succeeded since the last push.
    if (netlist == nullptr || preset == nullptr || schematic == nullptr || configuration == nullptr)
    {
        XappendLine (message, C_noCompiledDataLiteral, deviceName);
        return false;
    }

    // The schematic is tested only for being there; what gets loaded comes from the images, not
    // from its present state.
    if (XfirstSchematic (children) == nullptr)
    {
        XappendLine (message, C_noDesignLiteral, deviceName);
        return false;
    }

    // Listed before the load is asked for, so that a refused load still names the device.
    physicalDevices.addIfNotAlreadyThere (physicalDevice);
    // Success means that the unit accepted the request, so a caller must not take it as proof that
    // the load has finished.
    if (! unit->XloadDeviceNetlistSchematic (netlist, preset, schematic, configuration, deviceName, load))
    {
        XappendLine (message, C_loadNetlistErrorLiteral, deviceName);
        return false;
    }
    return true;
}
