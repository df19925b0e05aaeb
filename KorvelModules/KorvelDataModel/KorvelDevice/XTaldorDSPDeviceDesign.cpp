#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPDeviceSteps.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"

/*  The design side of the Taldor DSP processor device: its design file (the schematic without
    cards and the embedded controller), the module and parameter names the rest of the system
    asks for, and the presets and 3rd-party control configurations, which all pass to the
    schematic and its modules. */

namespace
{
    using namespace XDSPDeviceSteps;

    const String C_controlDeviceTag ("TALDOR_CONTROL_DEVICE");

    // The DSP module of that component ID in the device's schematic, or null.
    XDSPModuleComponent* xschematicModule (const XTaldorDSPDevice& device, uint16 moduleID)
    {
        auto* schematic = device.XgetSchematic();
        return schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (moduleID)) : nullptr;
    }

    // The controller a design file carries, made under the device; false when the file holds one
    // that does not read (or the file itself no longer reads).
    bool xreadDesignControlDevice (XBaseObject* device, const File& source, std::unique_ptr<XTaldorControlDevice>& controller)
    {
        controller.reset();

        String error;
        const auto root = XXMLReader::XparseFile (source, error);
        if (root == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XimportSchematic: Design file does not read: " + error);
            return false;
        }

        auto* element = root->getChildByName (C_controlDeviceTag);
        if (element == nullptr)
            return true;   // a design without a controller

        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XTaldorDSPDevice::C_importedControlDeviceObjectID, device, nullptr));
        controller.reset (dynamic_cast<XTaldorControlDevice*> (object.get()));
        if (controller != nullptr)
            object.release();

        if (controller == nullptr || ! controller->XloadXML (element))
        {
            XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XimportSchematic: Design controller does not read");
            controller.reset();
            return false;
        }

        return true;
    }

    // The device's option, Dante and network cards as card modules of the schematic: the cards
    // the user chose, at the point counts the device has (unlike a new device's default cards,
    // nothing is clamped).
    // `findBoard` gives the IO board a card name stands for, or null (the card-based base's look-up,
    // which only the device's own members reach).
    template <typename FindBoard>
    void xputDeviceCardsIntoSchematic (XTaldorDSPDevice& device, XSchematicContainer& schematic, const XTaldorDeviceDefinition& definition,
                                       FindBoard findBoard)
    {
        for (int slot = 0; slot < XCardConnectivityComponent::C_maxSlots; ++slot)
            if (const auto* board = findBoard (device.XgetOptionCardName (slot)))
                schematic.XreplaceCardModuleToSchematic (board->XgetCardModuleID(), slot + 1, (int) board->XgetNumberOfPoints());

        const bool fixedArchitecture = definition.XisFixedArchitecture();

        if (! fixedArchitecture)
        {
            if (definition.XisDanteOptionAvailable())
            {
                if (const auto* board = findBoard (device.XgetDanteOptionCardName()))
                    schematic.XreplaceNetworkCardModuleToSchematic (board->XgetCardModuleID(), XTaldorDSPDevice::C_danteCardSlot, device.XgetDantePointCount());
            }
            else if (const auto* board = findBoard (definition.XgetDanteDefaultCardName ((int) device.XgetComponentSamplingRate())))
            {
                schematic.XreplaceNetworkCardModuleToSchematic (board->XgetCardModuleID(), XTaldorDSPDevice::C_danteCardSlot, (int) board->XgetNumberOfPoints());
            }

            if (definition.XisNetworkGPIOAvailable())
            {
                if (const auto* board = findBoard (definition.XgetNetworkLogicCardName()))
                    schematic.XreplaceNetworkCardModuleToSchematic (board->XgetCardModuleID(), XTaldorDSPDevice::C_networkLogicCardSlot,
                                                                    device.XgetNetworkLogicPointCount());
                if (const auto* board = findBoard (definition.XgetNetworkControlCardName()))
                    schematic.XreplaceNetworkCardModuleToSchematic (board->XgetCardModuleID(), XTaldorDSPDevice::C_networkControlCardSlot,
                                                                    device.XgetNetworkControlPointCount());
            }
        }
    }
}

//==============================================================================
// The design file.

bool XTaldorDSPDevice::XexportSchematic (const File& target)
{
    auto* schematic = XgetSchematic();
    if (schematic == nullptr)
        return false;

    // The design carries no cards: the device it is imported into puts its own back.
    auto copy = XcreateSchematic (this);
    if (copy == nullptr)
        return false;
    schematic->XcontainerClone (copy.get());
    copy->XclearAllCardModuleFromSchematic();

    auto* controller = XgetDefaultControlDevice();
    bool reachedBody = false;
    bool bodyWritten = false;

    // The controller's element holds its passwords: such a design is for its owner's eyes only.
    const bool written = XUtility::XwriteFileThroughTemp (target, [&] (FileOutputStream& stream)
    {
        reachedBody = true;
        bodyWritten = XXMLUtility::XwriteXMLDocument (stream, KorvelXMLTypeSchematic, [&] (FileOutputStream& out)
        {
            return copy->XupdateXML (&out, true, false, false)
                && (controller == nullptr || controller->XupdateXML (&out, true, false, false));
        });
        return bodyWritten;
    }, controller != nullptr);

    if (! written)
    {
        if (! reachedBody)
            XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XexportSchematic: Error creating temp file");
        else if (! bodyWritten)
            XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XexportSchematic: Error writing schematic XML");
        else
            XLogger::Xlog (XLogLevelError, "XTaldorDSPDevice::XexportSchematic: Error copying temp file");
    }

    return written;
}

bool XTaldorDSPDevice::XimportSchematic (const File& source, String& message)
{
    const auto* definition = xgetDeviceDefinition();
    auto schematic = definition != nullptr ? XcreateSchematic (this) : nullptr;
    if (schematic == nullptr)
    {
        message = XLiteral::XgetString (C_designNotLoadedLiteral);
        return false;
    }

    const KorvelDSPSamplingRate deviceRate = XgetComponentSamplingRate();

    if (! schematic->XloadSchematicXML (source))
    {
        message = XLiteral::XgetString (C_designNotReadLiteral);
        return false;
    }

    if (schematic->XgetDSPDeviceType() != KorvelDSPTypeTaldor)
    {
        message = XLiteral::XgetString (C_designUnsuitableLiteral);
        return false;
    }

    // The controller is read before anything of the device changes: a design whose controller
    // does not read is refused whole rather than imported without it.
    std::unique_ptr<XTaldorControlDevice> controller;
    if (! xreadDesignControlDevice (this, source, controller))
    {
        message = XLiteral::XgetString (C_designNotLoadedLiteral);
        return false;
    }

    // From here the device changes.
    XclearContainer();
    auto* imported = schematic.release();
    XaddChild (imported);

    xupdateSchematicPhysicalIO();
    XregenerateProjectMissingPresetEntry();

    xputDeviceCardsIntoSchematic (*this, *imported, *definition, [] (const String& name) { return xfindBoard (name); });
    xplacePresetTriggerCard (*imported);

    if (imported->XgetDSPSamplingRate() != deviceRate)
    {
        imported->XsetDSPSamplingRate (deviceRate);
        XremoveReplaceInvalidIOCardConfig (deviceRate);
        imported->XupdateSchematicResource();

        String problems;
        if (! imported->XreValidateDSPModule (definition->XgetProcessorName(), problems))
            XMessageBox::XshowWarningMessage (problems);
    }

    // The registry and the count follow the configurations of the new schematic.
    xrecount3rdPartyControlConfigs();

    xsetDefaultControlDevice (std::move (controller));
    xretargetDefaultControlDevice (0);
    xaddDefaultControlDeviceToAssociateList();
    xregenerateProjectAssociatedControlDevices();

    return true;
}

//==============================================================================
// Names of modules and parameters.

String XTaldorDSPDevice::XgetDSPModuleName (uint16 moduleID)
{
    auto* schematic = XgetSchematic();
    return schematic != nullptr ? String (schematic->XgetChildComponentName (moduleID)) : String();
}

String XTaldorDSPDevice::XgetDSPModuleParamName (uint16 moduleID, uint8 parameterID)
{
    auto* module = xschematicModule (*this, moduleID);
    return module != nullptr ? module->XgetModuleParameterName (parameterID) : String();
}

bool XTaldorDSPDevice::XgetDSPModuleParameterRange (uint16 moduleID, uint8 parameterID, double& minimum, double& maximum,
                                                    int& minimumRaw, int& maximumRaw, String& unit)
{
    auto* module = xschematicModule (*this, moduleID);
    if (module == nullptr)
        return false;

    module->XgetModuleParameterRange (parameterID, maximum, minimum, maximumRaw, minimumRaw, unit);
    return true;
}

//==============================================================================
// Presets.

bool XTaldorDSPDevice::XactivateDevicePreset (bool online, uint16 preset)
{
    if (online)
    {
        auto* unit = dynamic_cast<XTaldorDSPPhysicalDevice*> (xgetMappedPhysicalDevice());
        return unit == nullptr || unit->XrecallDevicePreset (preset);
    }

    for (auto* schematic : XschematicsOf (*this))
        schematic->XapplyOfflinePreset (preset);
    return true;
}

bool XTaldorDSPDevice::XhasPresetDefined (uint16 preset)
{
    return ! XonEverySchematic (*this, [preset] (XSchematicContainer& schematic) { return ! schematic.XhasPresetDefined (preset); });
}

bool XTaldorDSPDevice::Xhas3rdPartyConfigDefined()
{
    return ! XonEverySchematic (*this, [] (XSchematicContainer& schematic) { return ! schematic.Xhas3rdPartyConfigDefined(); });
}

bool XTaldorDSPDevice::XsetCurrentValueToPreset (uint16 preset)
{
    return XonEverySchematic (*this, [preset] (XSchematicContainer& schematic) { return schematic.XsetCurrentValueToPreset (preset); });
}

bool XTaldorDSPDevice::XcopyPresetValues (uint16 sourcePreset, uint16 targetPreset)
{
    return XonEverySchematic (*this, [sourcePreset, targetPreset] (XSchematicContainer& schematic)
    {
        return schematic.XcopyPresetValues (sourcePreset, targetPreset);
    });
}

bool XTaldorDSPDevice::XremovePresetValues (uint16 preset)
{
    return XonEverySchematic (*this, [preset] (XSchematicContainer& schematic) { return schematic.XremovePresetValues (preset); });
}

bool XTaldorDSPDevice::XfillDevicePresetList (Array<XModuleValue*>& list, uint16 preset)
{
    for (auto* schematic : XschematicsOf (*this))
        schematic->XfillSchematicPresetList (list, preset, XgetComponentName());
    return true;
}

//==============================================================================
// 3rd-party control configurations.

bool XTaldorDSPDevice::Xcheck3rdPartyControlConfigName (const String& name)
{
    return ! thirdPartyNames.XisNameUsed (name);
}

bool XTaldorDSPDevice::Xcheck3rdPartyControlConfigCount (unsigned int& count)
{
    for (auto* schematic : XschematicsOf (*this))
        schematic->Xcheck3rdPartyControlConfigCount (count);
    return true;
}

void XTaldorDSPDevice::xrecount3rdPartyControlConfigs()
{
    thirdPartyCount = 0;
    Xcheck3rdPartyControlConfigCount (thirdPartyCount);
    Xregenerate3rdPartyControlNameChecker();
}

bool XTaldorDSPDevice::Xregenerate3rdPartyControlNameChecker()
{
    thirdPartyNames.Xcleanup();
    for (auto* schematic : XschematicsOf (*this))
        schematic->Xregenerate3rdPartyControlNameChecker (thirdPartyNames);
    return true;
}

bool XTaldorDSPDevice::XfillDevice3rdPartyControlConfigList (Array<XDSP3rdPartyConfigData*>& list)
{
    // One running entry number over all schematics of the device.
    int counter = 0;
    for (auto* schematic : XschematicsOf (*this))
        schematic->XfillSchematic3rdPartyControlConfigList (list, counter, XgetComponentID(), XgetComponentName());
    return true;
}

unsigned int XTaldorDSPDevice::Xget3rdPartyControlConfigCount()
{
    return thirdPartyCount;
}

bool XTaldorDSPDevice::Xset3rdPartyControlConfig (int index, uint16 moduleID, const String& name)
{
    return XonEverySchematic (*this, [&] (XSchematicContainer& schematic)
    {
        return schematic.Xset3rdPartyControlConfig (index, moduleID, name, thirdPartyNames, thirdPartyCount);
    });
}

bool XTaldorDSPDevice::Xremove3rdPartyControlConfig (int index, uint16 moduleID)
{
    return XonEverySchematic (*this, [&] (XSchematicContainer& schematic)
    {
        return schematic.Xremove3rdPartyControlConfig (index, moduleID, thirdPartyNames, thirdPartyCount);
    });
}
