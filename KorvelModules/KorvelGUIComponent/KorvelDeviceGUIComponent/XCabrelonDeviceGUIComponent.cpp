#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XCabrelonDeviceGUIComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonDevice.h"
#include "KorvelDataModel/KorvelDevice/XDSPBaseDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardConfigWarningDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XAsyncUserSelectionDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

XCabrelonDeviceGUIComponent::XCabrelonDeviceGUIComponent (XComponent* model)
    : XDeviceGUIComponent (model)
{
}

XCabrelonDeviceGUIComponent::~XCabrelonDeviceGUIComponent()
{
    XModalDialog::XremoveDialogResultListener (this);
}

//==============================================================================
XDSPBaseDevice* XCabrelonDeviceGUIComponent::xgetDSPFace() const
{
    return dynamic_cast<XDSPBaseDevice*> (XgetDataModel());
}

XDSPBaseDevice* XCabrelonDeviceGUIComponent::xgetDSPModel() const
{
    auto* device = xgetDevice();
    auto* dsp = xgetDSPFace();
    return device != nullptr && dsp != nullptr && device->XisDSPDevice() ? dsp : nullptr;
}

XProjectContainer* XCabrelonDeviceGUIComponent::xgetProject() const
{
    auto* model = XgetDataModel();
    return model != nullptr ? dynamic_cast<XProjectContainer*> (model->XgetContainerProject()) : nullptr;
}

int XCabrelonDeviceGUIComponent::XgetNumberOfOfferedPresets (XBaseDevice& device)
{
    return device.XgetDSPDeviceType() == KorvelDSPTypeCabrelon ? C_presetSlotsCabrelon : C_presetSlotsOther;
}

String XCabrelonDeviceGUIComponent::xdescribeUnit (const XPhysicalDevice& unit)
{
    const auto mac = unit.XgetDeviceMac();
    return unit.XgetDeviceName() + " <" + (mac.has_value() ? XUtility::XconvertMacAddressToString (mac->data()) : String()) + ">";
}

//==============================================================================
bool XCabrelonDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    auto* device = xgetDevice();
    if (menu != nullptr && XgetGUIOperatingMode() != KorvelGUIRunTimeMode && device != nullptr)
    {
        const int presets = XgetNumberOfOfferedPresets (*device);
        if (auto* dsp = xgetDSPModel())
        {
            menu->addSeparator();
            if (auto* project = xgetProject())
                xaddPresetItems (*menu, *dsp, *project, presets);
            if (dynamic_cast<XCabrelonDevice*> (device) != nullptr && device->XgetDSPDeviceType() == KorvelDSPTypeCabrelon)
                xaddThirdPartyItem (*menu, *dsp);
            xaddDesignItems (*menu, *device);
        }
        if (device->XisSupportConfigMapping())
            xaddMappingMenu (*menu, *device);
    }
    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XCabrelonDeviceGUIComponent::xaddPresetItems (PopupMenu& menu, XDSPBaseDevice& dsp, XProjectContainer& project, int presets)
{
    const auto holds = [&dsp] (uint16 preset) { return dsp.XhasPresetDefined (preset); };
    menu.addSubMenu (XLabelText::XgetLabel (C_labelCopyToPreset),
                     XGUIPresetMenu::XbuildPresetMenu (project.XgetProjectPresetNames(), presets, C_itemFirstPreset,
                                                       C_itemNewPreset, XLabelText::XgetLabel (C_labelCreateNewPreset), holds),
                     true);
    menu.addItem (C_itemRemoveFromPreset, XLabelText::XgetLabel (C_labelRemoveFromPreset),
                  XGUIPresetMenu::XgetRemovablePreset (project.XgetProjectPresetContainer(), holds) >= 0);
}

void XCabrelonDeviceGUIComponent::xaddThirdPartyItem (PopupMenu& menu, XDSPBaseDevice& dsp)
{
    menu.addSeparator();
    const String removeAll = XLabelText::XgetLabel (C_labelRemove3rdParty);
    if (dsp.Xhas3rdPartyConfigDefined())
        menu.addItem (C_itemRemove3rdPartyConfig, removeAll + " - (" + String (dsp.Xget3rdPartyControlConfigCount()) + " "
                                                       + XLabelText::XgetLabel (C_label3rdPartyItems) + ")");
    else
        menu.addItem (C_itemRemove3rdPartyConfig, removeAll, false);
}

void XCabrelonDeviceGUIComponent::xaddDesignItems (PopupMenu& menu, XBaseDevice& device)
{
    menu.addSeparator();
    const bool canImport = device.XisSupportImportDesign();
    const bool canExport = device.XisSupportExportDesign();
    if (! canImport && ! canExport)
        return;

    if (canImport)
    {
        menu.addItem (C_itemImportFromFile, XLabelText::XgetLabel (C_labelImportFromFile));
        importCandidateList.clearQuick();
        // A device without a physical model would list the entries that have no model either.
        const String model = device.XgetDevicePhysicalModelName();
        // After the program's end there is no registry, and no unit to import from.
        const auto registry = XPhysicalDeviceManager::XgetInstance();
        if (model.isNotEmpty() && registry != nullptr && registry->XgetDeviceListForModel (model, importCandidateList))
            menu.addItem (C_itemImportFromDevice, XLabelText::XgetLabel (C_labelImportFromDevice));
    }
    if (canExport)
        menu.addItem (C_itemExportToFile, XLabelText::XgetLabel (C_labelExportToFile));
    menu.addSeparator();
}

Array<int> XCabrelonDeviceGUIComponent::xgetDesignCards (int& danteCard) const
{
    Array<int> cards;
    danteCard = 0;
    auto* cabrelon = dynamic_cast<XCabrelonDevice*> (XgetDataModel());
    if (cabrelon == nullptr)
        return cards;

    const auto emptySlot = [] (KorvelObjectID id) { return id == C_emptyCardID ? 0 : (int) id; };
    danteCard = emptySlot (cabrelon->XgetDanteOptionCardID());

    auto* definition = dynamic_cast<XTaldorDeviceDefinition*> (cabrelon->XgetObjectDefinitionCache());
    if (definition == nullptr || ! definition->XisIOCardConfigurable())
        return cards;

    const int slots = jmin (C_maxComparedSlots, definition->XgetDeviceMaxIOSlots());
    for (int slot = 0; slot < slots; ++slot)
        cards.add (emptySlot (cabrelon->XgetOptionCardID (slot)));
    return cards;
}

void XCabrelonDeviceGUIComponent::xaddMappingMenu (PopupMenu& menu, XBaseDevice& device)
{
    const auto mapped = (int64) device.XgetMappedDeviceID();
    const bool connected = device.XisDeviceMappedAndConnected();
    candidateDeviceList.clearQuick();
    candidateFlagList.clearQuick();

    // After the program's end there is no registry: no unit to map to.
    const auto registry = XPhysicalDeviceManager::XgetInstance();
    // A device without a physical model would list the entries that have no model either.
    const String model = device.XgetDevicePhysicalModelName();
    PopupMenu units;
    if (model.isEmpty() || registry == nullptr || ! registry->XgetDeviceListForModel (model, candidateDeviceList))
    {
        units.addItem (C_itemNoDevice, XLabelText::XgetLabel (C_labelNoDevice), false);
    }
    else
    {
        int danteCard = 0;
        const auto designCards = xgetDesignCards (danteCard);
        for (int i = 0; i < candidateDeviceList.size(); ++i)
        {
            // A unit gone from the registry keeps its number free: the numbers do not shift.
            auto* unit = registry->XgetDevice (candidateDeviceList[i]);
            auto* taldor = dynamic_cast<XTaldorPhysicalDevice*> (unit);
            const bool cardsDiffer = taldor != nullptr && taldor->XisIOCardConfigurable()
                                     && ! taldor->XcomparePhysicalCardID (designCards, danteCard);
            candidateFlagList.add (unit != nullptr && ! cardsDiffer);
            if (unit == nullptr)
                continue;

            const String text = cardsDiffer ? xdescribeUnit (*unit) + " " + (unit->XisDeviceOnline() ? "" : "[OFF] ")
                                                  + XLabelText::XgetLabel (C_labelCardMismatch)
                                            : XcandidateItemText (*unit);
            units.addItem (C_itemFirstCandidate + i, text, true, connected && candidateDeviceList[i] == mapped);
        }
    }
    menu.addSubMenu (XLabelText::XgetLabel (C_labelMapDevice), std::move (units), true);
    menu.addSeparator();
}

//==============================================================================
void XCabrelonDeviceGUIComponent::XperformPopupAction (int itemID)
{
    if (itemID >= C_itemFirstPreset && itemID <= C_itemLastPreset)
    {
        const auto preset = (unsigned short) (itemID - C_itemFirstPreset);
        xcallEditListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
        return;
    }

    if (itemID > C_itemNoDevice)
    {
        xmapCandidate (itemID);
        return;
    }

    switch (itemID)
    {
        case C_itemNewPreset:       xopenNewPresetDialog(); return;
        case C_itemRemoveFromPreset:   xremoveFromCurrentPreset(); return;
        case C_itemRemove3rdPartyConfig: xremoveThirdPartyConfigs(); return;
        case C_itemImportFromFile:     ximportFromFile(); return;
        case C_itemImportFromDevice:   xchooseUnitToImportFrom(); return;
        case C_itemExportToFile:       xexportToFile(); return;
        case C_itemNoDevice:
            XLogger::Xlog (XLogLevelDebug, "XCabrelonDeviceGUIComponent->XperformPopupAction ID pressed : " + String (itemID));
            return;
        default:
            XDeviceGUIComponent::XperformPopupAction (itemID);
            return;
    }
}

void XCabrelonDeviceGUIComponent::xmapCandidate (int itemID)
{
    if (! xmapOrUnmapCandidate (itemID, "XCabrelonDeviceGUIComponent", true, true))
        return;

    // Mapped to a unit whose cards differ from the design's: the mapping stays, and the user
    // sees what differs.
    const int index = itemID - C_itemFirstCandidate;
    const int64 unitID = candidateDeviceList[index];
    auto* device = xgetDevice();
    auto* model = dynamic_cast<XTaldorDevice*> (device);
    const auto registry = XPhysicalDeviceManager::XgetInstance();
    auto* unit = registry != nullptr ? dynamic_cast<XTaldorPhysicalDevice*> (registry->XgetDevice (unitID)) : nullptr;
    if (candidateFlagList[index] || model == nullptr || unit == nullptr || (int64) device->XgetMappedDeviceID() != unitID)
        return;

    auto* warning = XDeviceCardConfigWarningDialog::XgetInstance();
    warning->XsetupDialog (model, unit);
    XModalDialog::XdisplayModalDialog (warning, XLabelText::XgetLabel (C_labelWarningTitle), true, true, C_warningDialogID);
}

void XCabrelonDeviceGUIComponent::xremoveFromCurrentPreset()
{
    auto* project = xgetDSPFace() != nullptr ? xgetProject() : nullptr;
    auto* presets = project != nullptr ? project->XgetProjectPresetContainer() : nullptr;
    if (presets == nullptr)
        return;
    const auto preset = presets->XgetLastAppliedOfflinePreset();
    if (preset != XProjectPresetContainer::C_lastPowerOffPresetID)
        xcallEditListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentRemovePresetRequestHandler (preset); });
}

void XCabrelonDeviceGUIComponent::xremoveThirdPartyConfigs()
{
    auto* model = XgetDataModel();
    if (model != nullptr && xgetDSPFace() != nullptr)
        model->XpropagateParentRemove3rdPartyControlConfigRequest (C_allConfigurations, model->XgetComponentID(), 0);
}

//==============================================================================
// Presets.

bool XCabrelonDeviceGUIComponent::XcopyValueToPreset (unsigned short preset)
{
    if (auto* dsp = xgetDSPModel())
        return dsp->XsetCurrentValueToPreset ((uint16) preset);

    XLogger::Xlog (XLogLevelDebug, "XCabrelonDeviceGUIComponent::XcopyValueToPreset: Invalid data model");
    return false;
}

bool XCabrelonDeviceGUIComponent::XremovePreset (unsigned short preset)
{
    if (auto* dsp = xgetDSPModel())
        return dsp->XremovePresetValues ((uint16) preset);

    XLogger::Xlog (XLogLevelDebug, "XCabrelonDeviceGUIComponent::XremovePreset: Invalid data model");
    return false;
}

void XCabrelonDeviceGUIComponent::xopenNewPresetDialog()
{
    auto* device = xgetDevice();
    auto* project = device != nullptr && xgetDSPFace() != nullptr ? xgetProject() : nullptr;
    if (project != nullptr)
        awaitingNewPreset = XGUIPresetMenu::XopenNewPresetDialog (*this, project->XgetProjectPresetContainer(),
                                                                  XgetNumberOfOfferedPresets (*device), C_newPresetDialogID,
                                                                  presetsBeforeDialog, "XCabrelonDeviceGUIComponent");
}

//==============================================================================
// Designs.

File XCabrelonDeviceGUIComponent::xchooseDesignFile (bool save, int titleMessage)
{
    auto* settings = XSystemSetting::XgetInstance();
    const String title = XLiteral::XgetString (titleMessage);
    const File file = save ? XFileChooserBox::XbrowseForFileToSave (title, settings->lastBrowsedFolder, C_designFilePattern)
                           : XFileChooserBox::XbrowseForFileToOpen (title, settings->lastBrowsedFolder, C_designFilePattern);
    if (file != File())
        settings->lastBrowsedFolder = file.getParentDirectory();
    return file;
}

void XCabrelonDeviceGUIComponent::ximportFromFile()
{
    auto* device = xgetDevice();
    if (device == nullptr || xgetDSPFace() == nullptr)
        return;

    if (! XMessageBox::XshowYesNoMessage (XLiteral::XgetString (C_messageImportQuestion)))
        return;

    const File file = xchooseDesignFile (false, C_messageOpenTitle);
    if (file == File())
        return;

    if (device->XisDeviceFixedArchitecture() && ! XUtility::XvalidateFileSignature (file))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (file.existsAsFile() ? C_messageNoSignature : C_messageFileMissing));
        return;
    }

    xreplaceDesign (file, C_messageImported);
}

void XCabrelonDeviceGUIComponent::xreplaceDesign (const File& file, int successMessage)
{
    auto* dsp = xgetDSPFace();
    if (dsp == nullptr)
        return;

    xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiComponentDestroyChildEditorRequestHandler (this); });

    // A missing file is the import's to refuse: its message says why, where an empty warning
    // would say nothing.
    String message;
    if (dsp->XimportSchematic (file, message))
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (successMessage));
    else
        XMessageBox::XshowWarningMessage (message);
}

void XCabrelonDeviceGUIComponent::xexportToFile()
{
    auto* dsp = xgetDSPFace();
    if (dsp == nullptr)
        return;

    const File file = xchooseDesignFile (true, C_messageSaveTitle);
    if (file == File())
        return;

    if (dsp->XexportSchematic (file))
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_messageSaved));
    else
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_messageSaveFailed));
}

void XCabrelonDeviceGUIComponent::xchooseUnitToImportFrom()
{
    const auto& units = importCandidateList;
    if (units.isEmpty())
        return;

    // After the program's end there is no registry: nothing is offered.
    const auto registry = XPhysicalDeviceManager::XgetInstance();
    if (registry == nullptr)
        return;

    StringArray options;
    for (const auto id : units)
    {
        auto* unit = registry->XgetDevice (id);
        options.add (unit != nullptr ? xdescribeUnit (*unit) : String (C_unknownUnitText));
    }

    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    dialog->XsetOptionList (XLabelText::XgetLabel (C_labelImportFromDevice), options, 0);
    awaitingUnitChoice = true;
    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (C_labelSelectionTitle), true, false,
                                       C_selectionDialogID);
}

void XCabrelonDeviceGUIComponent::ximportFromUnit()
{
    const auto& units = importCandidateList;
    const int index = XAsyncUserSelectionDialog::XgetInstance()->XgetSelectedIndex();
    if (! isPositiveAndBelow (index, units.size()) || units[index] == 0 || xgetDSPFace() == nullptr)
        return;

    const auto registry = XPhysicalDeviceManager::XgetInstance();
    auto* unit = registry != nullptr ? registry->XgetDevice (units[index]) : nullptr;
    if (unit == nullptr)
        return;

    auto* cabrelon = dynamic_cast<XCabrelonDSPPhysicalDevice*> (unit);
    auto* taldor = dynamic_cast<XTaldorDSPPhysicalDevice*> (unit);
    if (! unit->XisDeviceOnline() || (cabrelon == nullptr && taldor == nullptr))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_messageUnitOffline));
        return;
    }

    File work (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy() + "/" + C_workFilePrefix
               + String ((uint64) unit->XgetDeviceID()) + C_workFileSuffix);
    work.deleteFile();

    const bool written = cabrelon != nullptr ? cabrelon->XexportDeviceSchamaticAndPresetToFile (work)
                                             : taldor->XexportDeviceSchamaticAndPresetToFile (work);
    if (! written)
    {
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_messageSaveFailed));
        work.deleteFile();
        return;
    }

    xreplaceDesign (work, C_messageLoadedFromUnit);
    work.deleteFile();
}

//==============================================================================
void XCabrelonDeviceGUIComponent::XmodalDialogResultCallback (int dialogID, int result)
{
    XModalDialog::XremoveDialogResultListener (this);
    const bool newPreset = std::exchange (awaitingNewPreset, false);
    const bool unitChoice = std::exchange (awaitingUnitChoice, false);

    if (dialogID == C_newPresetDialogID && newPreset)
    {
        // A window closed without an answer ends with a result that may look like a preset
        // number; only a preset the dialog has just created takes the values.
        auto* project = xgetProject();
        if (! presetsBeforeDialog.XisNewPreset (project != nullptr ? project->XgetProjectPresetContainer() : nullptr, result))
            return;
        const auto preset = (unsigned short) result;
        xcallEditListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
    }
    else if (dialogID == C_selectionDialogID && unitChoice)
    {
        // Only an accepted choice imports: a window closed by its title bar reports the cancel
        // result while the dialog still holds the preselected unit, and an import replaces the
        // whole design.
        if (result == C_selectionAccepted)
            ximportFromUnit();
    }
    else if (dialogID == C_importedNoticeDialogID)
    {
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_messageImported));
    }
}

//==============================================================================
void XCabrelonDSPDeviceGUIComponent::paint (Graphics& g)
{
    XCabrelonDeviceGUIComponent::paint (g);

    if (XgetGUIOperatingMode() == KorvelGUIEditingMode && Xis3rdPartyControlHighlighted())
    {
        g.setColour (Colours::white);
        g.drawEllipse (C_markerRingInset, C_markerRingInset, C_markerRingSize, C_markerRingSize, C_markerRingThickness);
        g.setColour (Colours::red);
        g.fillEllipse (C_markerDotInset, C_markerDotInset, C_markerDotSize, C_markerDotSize);
    }
}

//==============================================================================
XCabrelonDSPDeviceGUIComponent::XCabrelonDSPDeviceGUIComponent (XComponent* model) : XCabrelonDeviceGUIComponent (model) {}
XCabrelonDSPDeviceGUIComponent::~XCabrelonDSPDeviceGUIComponent() = default;

XCabrelonMiniDeviceGUIComponent::XCabrelonMiniDeviceGUIComponent (XComponent* model) : XCabrelonDeviceGUIComponent (model) {}
XCabrelonMiniDeviceGUIComponent::~XCabrelonMiniDeviceGUIComponent() = default;

XCabrelonTouchDeviceGUIComponent::XCabrelonTouchDeviceGUIComponent (XComponent* model) : XCabrelonDeviceGUIComponent (model) {}
XCabrelonTouchDeviceGUIComponent::~XCabrelonTouchDeviceGUIComponent() = default;

XCabrelonPCDeviceGUIComponent::XCabrelonPCDeviceGUIComponent (XComponent* model) : XCabrelonDeviceGUIComponent (model) {}
XCabrelonPCDeviceGUIComponent::~XCabrelonPCDeviceGUIComponent() = default;

bool XCabrelonPCDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    return XCabrelonDeviceGUIComponent::XpreparePopup (menu);
}

void XCabrelonPCDeviceGUIComponent::XperformPopupAction (int itemID)
{
    XCabrelonDeviceGUIComponent::XperformPopupAction (itemID);
}

XCabrelonSMDeviceGUIComponent::XCabrelonSMDeviceGUIComponent (XComponent* model) : XCabrelonDeviceGUIComponent (model) {}
XCabrelonSMDeviceGUIComponent::~XCabrelonSMDeviceGUIComponent() = default;
