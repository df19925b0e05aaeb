/*
 * Shows a DSP module as a block in the schematic and runs its menu, presets, value files and FIR
 * coefficient loading. XpreparePopup builds the menu and XperformPopupAction receives the chosen
 * item number, so the two must agree on the item numbers. Parameter actions go straight to the
 * data model, while preset copies and removals, delete, copy and stacking go out as requests to
 * the edit listeners. The new preset dialog answers later through XmodalDialogResultCallback,
 * which relies on the flag and the preset snapshot left by xopenNewPresetDialog.
 */
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPModuleComponent.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIPresetMenu.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUISelectionOwner.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    // Labels of the module menu.
    enum XDSPModuleMenuLabel : int
    {
        // These numbers are handed to XLabelText::XgetLabel as they stand, so they must stay in
        // step with its texts.
        C_dspLabelCopy = 87,
        C_dspLabelDelete = 89,
        C_dspLabelSaveToPreset = 241,
        C_dspLabelRemoveFromPreset = 242,
        C_dspLabelCopyParameters = 243,
        C_dspLabelPasteParameters = 244,
        C_dspLabelResetParameters = 245,
        C_dspLabelCreateNewPreset = 299,
        C_dspLabelMoveToTop = 438,
        C_dspLabelMoveToBack = 439,
        C_dspLabelRemove3rdParty = 505,
        C_dspLabel3rdPartyItems = 506,
        C_dspLabelExportValues = 737,
        C_dspLabelImportValues = 738,
        C_dspLabelCoefficientFile = 847
    };

    // Messages of the module menu and property rows.
    enum XDSPModuleMessage : int
    {
        // These go to XLiteral::XgetString, a different lookup from the labels above, so a number
        // from one enum must not be used with the other.
        C_dspMessageCopyFailed = 161,
        C_dspMessagePasteFailed = 162,
        C_dspMessageValueFileTitle = 288,
        C_dspMessageExported = 289,
        C_dspMessageImported = 290,
        // The question is split in two because the tap count is placed between the parts.
        C_dspMessageFIRQuestion = 405,
        C_dspMessageFIRQuestionEnd = 406,
        C_dspMessageFIRNotStored = 407,
        C_dspMessageFIRImported = 408
    };
}

XGUIDSPModuleComponent::XGUIDSPModuleComponent (XComponent* model)
    : XGUIModuleConnectivityComponent (model)
{
    xsetSizeLimits (C_minimumWidth, C_minimumHeight, C_maximumWidth, C_maximumHeight);
}

XGUIDSPModuleComponent::~XGUIDSPModuleComponent()
{
    // An open dialog may outlive this view; taking the view off its listeners keeps the answer
    // from reaching a destroyed object.
    XModalDialog::XremoveDialogResultListener (this);
}

void XGUIDSPModuleComponent::XobjectInitialize()
{
    // While this is false, paint picks the base colour from the module's validity.
    fixedColour = false;
    XGUIModuleConnectivityComponent::XobjectInitialize();
    borderColour = Colours::black;
    baseColour = XGUIConstant::C_dspModuleDefaultBaseColour;
}

void XGUIDSPModuleComponent::XobtainDataFromModel()
{
    XGUIModuleConnectivityComponent::XobtainDataFromModel();
    // The DSP blocks keep their black border whatever colours the model names.
    borderColour = Colours::black;
    // Kept as a copy because the number of preset slots and the third party menu item depend on
    // it. Without a DSP model the previous value stays.
    if (auto* module = xgetDSPModel())
        dspDeviceType = (int) module->XgetDSPDeviceType();
}

XDSPModuleComponent* XGUIDSPModuleComponent::xgetDSPModel() const
{
    // Null when there is no data model or it is of another class. Callers test for that, except
    // xexportValues and ximportValues, which rely on XperformPopupAction having done so.
    return dynamic_cast<XDSPModuleComponent*> (XgetDataModel());
}

XProjectContainer* XGUIDSPModuleComponent::xgetProject() const
{
    auto* module = xgetDSPModel();
    return module != nullptr ? dynamic_cast<XProjectContainer*> (module->XgetContainerProject()) : nullptr;
}

bool XGUIDSPModuleComponent::xisOnlySelectedView() const
{
    auto* display = dynamic_cast<const XGUISelectionOwner*> (getParentComponent());
    // Having no parent, or one that owns no selection, gives false, which greys out the copy,
    // paste, reset and value file items.
    return display != nullptr && display->XgetNumberOfSelectedComponents() == 1;
}

int XGUIDSPModuleComponent::XgetNumberOfOfferedPresets() const noexcept
{
    // The preset submenu and the new preset dialog both take their limit from here, so they work
    // with the same number of slots.
    return dspDeviceType == C_cabrelonDeviceType ? C_presetSlotsCabrelon : C_presetSlotsOther;
}

//==============================================================================
bool XGUIDSPModuleComponent::XcopyValueToPreset (unsigned short presetNumber)
{
    // False means either no DSP model or a refusal by the module; only the first is logged here.
    if (auto* module = xgetDSPModel())
        return module->XsetCurrentValueToPreset ((uint16) presetNumber);

    XLogger::Xlog (XLogLevelDebug, "XGUIDSPModuleComponent->XcopyValueToPreset: Invalid data model");
    return false;
}

bool XGUIDSPModuleComponent::XremovePreset (unsigned short presetNumber)
{
    if (auto* module = xgetDSPModel())
        return module->XremovePresetValues ((uint16) presetNumber);

    XLogger::Xlog (XLogLevelDebug, "XGUIDSPModuleComponent->XremovePreset: Invalid data model");
    return false;
}

//==============================================================================
void XGUIDSPModuleComponent::xaddPresetItems (PopupMenu& menu, XDSPModuleComponent& module)
{
    // Without a project, or for a module that does not support presets, the entries are left out
    // altogether rather than greyed.
    auto* project = xgetProject();
    if (project == nullptr || ! module.XsupportPresetSetting())
        return;

    // One test serves both entries, so the submenu and the remove item judge by the same presets
    // of this module.
    const auto holds = [&module] (uint16 preset) { return module.XhasPresetDefined (preset); };
    menu.addSubMenu (XLabelText::XgetLabel (C_dspLabelSaveToPreset),
                     XGUIPresetMenu::XbuildPresetMenu (project->XgetProjectPresetNames(), XgetNumberOfOfferedPresets(),
                                                       C_popupFirstPreset, C_popupCreatePreset,
                                                       XLabelText::XgetLabel (C_dspLabelCreateNewPreset), holds),
                     true);
    // Zero is a valid preset number, so only a negative answer greys the item.
    menu.addItem (C_popupRemoveFromPreset, XLabelText::XgetLabel (C_dspLabelRemoveFromPreset),
                  XGUIPresetMenu::XgetRemovablePreset (project->XgetProjectPresetContainer(), holds) >= 0);
}

bool XGUIDSPModuleComponent::XpreparePopup (PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    auto* module = xgetDSPModel();
    // At run time, or without a DSP model, none of the module's own items are added and the menu
    // holds only what the base adds below.
    if (module != nullptr && XgetGUIOperatingMode() != KorvelGUIRunTimeMode)
    {
        menu->addSeparator();
        xaddPresetItems (*menu, *module);

        if (dspDeviceType == C_cabrelonDeviceType)
        {
            menu->addSeparator();
            const String removeAll = XLabelText::XgetLabel (C_dspLabelRemove3rdParty);
            if (module->Xhas3rdPartyConfigDefined())
            {
                // The count comes back through the argument. With 4 entries the item text ends in
                // " - (4 ", the items label and a closing bracket.
                unsigned int count = 0;
                module->Xcheck3rdPartyControlConfigCount (count);
                menu->addItem (C_popupRemove3rdPartyConfig, removeAll + " - (" + String (count) + " "
                                                                + XLabelText::XgetLabel (C_dspLabel3rdPartyItems) + ")");
            }
            else
            {
                // Kept but disabled, so the entry holds its place in the menu.
                menu->addItem (C_popupRemove3rdPartyConfig, removeAll, false);
            }
        }

        menu->addSeparator();
        // Parameter and value file actions concern one module, so they are enabled only while a
        // single component is selected.
        const bool alone = xisOnlySelectedView();
        menu->addItem (C_popupCopyParameters, XLabelText::XgetLabel (C_dspLabelCopyParameters), alone);
        // Pasting also needs a copy buffer that matches this module.
        menu->addItem (C_popupPasteParameters, XLabelText::XgetLabel (C_dspLabelPasteParameters),
                       alone && module->XsameAsGlobalParamCopyBuffer());
        menu->addItem (C_popupResetParameters, XLabelText::XgetLabel (C_dspLabelResetParameters), alone);

        if (module->XsupportExportConfig())
        {
            menu->addSeparator();
            menu->addItem (C_popupExportValues, XLabelText::XgetLabel (C_dspLabelExportValues), alone);
            menu->addItem (C_popupImportValues, XLabelText::XgetLabel (C_dspLabelImportValues), alone);
        }

        if (XisSupportDragAndDrop())
        {
            menu->addSeparator();
            menu->addItem (C_popupCopy, XLabelText::XgetLabel (C_dspLabelCopy), XallowCopy());
            menu->addItem (C_popupDelete, XLabelText::XgetLabel (C_dspLabelDelete), XallowDelete());
            menu->addSeparator();
            menu->addItem (C_popupMoveToTop, XLabelText::XgetLabel (C_dspLabelMoveToTop));
            menu->addItem (C_popupMoveToBack, XLabelText::XgetLabel (C_dspLabelMoveToBack));
        }
    }

    // Called in every mode, so the base's items end the menu and the result is true whenever there
    // was a menu to fill.
    XGUIComponent::XpreparePopup (menu);
    return true;
}

void XGUIDSPModuleComponent::XperformPopupAction (int itemNumber)
{
    auto* module = xgetDSPModel();

    // The presets take a whole block of item numbers, tested before the switch. No other item may
    // get a number inside that block, or it would be taken for a preset.
    if (itemNumber >= C_popupFirstPreset && itemNumber <= C_popupLastPreset)
    {
        // Preset numbers start at zero: C_popupFirstPreset gives preset 0, and C_popupFirstPreset
        // + 3 gives preset 3. The submenu must be built from the same base.
        const auto preset = (unsigned short) (itemNumber - C_popupFirstPreset);
        if (module != nullptr && xgetProject() != nullptr)
            xcallEditListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
        return;
    }

    switch (itemNumber)
    {
        case C_popupCreatePreset:
            if (module != nullptr)
                xopenNewPresetDialog();
            return;

        case C_popupRemoveFromPreset:
        {
            // Each step passes a null on, so a missing module, project or preset container ends in
            // the same quiet return.
            auto* project = module != nullptr ? xgetProject() : nullptr;
            auto* presets = project != nullptr ? project->XgetProjectPresetContainer() : nullptr;
            if (presets == nullptr)
                return;
            // The preset to remove is the one last applied offline, not one picked by the user;
            // C_noPresetApplied marks that there is none.
            const auto preset = presets->XgetLastAppliedOfflinePreset();
            if ((int) preset != C_noPresetApplied)
                xcallEditListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentRemovePresetRequestHandler (preset); });
            return;
        }

        case C_popupRemove3rdPartyConfig:
            if (module != nullptr)
                module->Xremove3rdPartyConfigRequest (-1);
            return;

        case C_popupCopyParameters:
            // A missing module and a refused copy give the user the same warning.
            if (module == nullptr || ! module->XsetCurrentValueToParamCopyBuffer())
                XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_dspMessageCopyFailed));
            return;

        case C_popupPasteParameters:
            if (module == nullptr || ! module->XapplyParamCopyBuffer())
                XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_dspMessagePasteFailed));
            return;

        case C_popupResetParameters:
            if (module != nullptr)
                module->XapplyDefaultValueToModule();
            return;

        case C_popupExportValues:
            // This test is needed: xexportValues uses the model without checking it again.
            if (module != nullptr)
                xexportValues();
            return;

        case C_popupImportValues:
            if (module != nullptr)
                ximportValues();
            return;

        case C_popupDelete:
            // This and the next three items only raise requests; the view changes nothing itself.
            xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentDeleteRequestHandler(); });
            return;
        case C_popupCopy:
            xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentCopyRequestHandler(); });
            return;
        case C_popupMoveToTop:
            xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToTopRequestHandler(); });
            return;
        case C_popupMoveToBack:
            xcallEditListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToBackRequestHandler(); });
            return;

        default:
            // Numbers unknown here may belong to the items the base added in XpreparePopup.
            XGUIComponent::XperformPopupAction (itemNumber);
            return;
    }
}

//==============================================================================
void XGUIDSPModuleComponent::xopenNewPresetDialog()
{
    auto* project = xgetProject();
    // The answer arrives in a later callback, so what it needs is kept in members: whether a
    // dialog is awaited, and the presets that existed before it opened.
    awaitingNewPreset = XGUIPresetMenu::XopenNewPresetDialog (*this, project != nullptr ? project->XgetProjectPresetContainer() : nullptr,
                                                              XgetNumberOfOfferedPresets(), C_newPresetDialogID, presetsBeforeDialog,
                                                              "XGUIDSPModuleComponent");
}

void XGUIDSPModuleComponent::XmodalDialogResultCallback (int dialogID, int result)
{
    // Done first, so that none of the early returns below leaves the view registered.
    XModalDialog::XremoveDialogResultListener (this);
    // The flag is copied and cleared before any test, so one opened dialog leads to one copy at
    // most and a stray callback does nothing.
    const bool awaited = awaitingNewPreset;
    awaitingNewPreset = false;

    if (! awaited || dialogID != C_newPresetDialogID)
        return;

    // A window closed without an answer ends with a result that may look like a preset number;
    // only a preset the dialog has just created takes the values.
    auto* project = xgetProject();
    if (! presetsBeforeDialog.XisNewPreset (project != nullptr ? project->XgetProjectPresetContainer() : nullptr, result))
    {
        XLogger::Xlog (XLogLevelInfo, "XGUIDSPModuleComponent->XmodalDialogResultCallback: No new preset "
                                          + String (result) + ", nothing copied");
        return;
    }

    const auto preset = (unsigned short) result;
    // The same request as for a preset picked from the menu, so both ways end in the same handler.
    xcallEditListeners ([preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
}

//==============================================================================
void XGUIDSPModuleComponent::xexportValues()
{
    auto* settings = XSystemSetting::XgetInstance();
    const File target = XFileChooserBox::XbrowseForFileToSave (XLiteral::XgetString (C_dspMessageValueFileTitle),
                                                               settings->lastBrowsedFolder, C_valueFilePattern);
    // An empty File means the user cancelled; the remembered folder then stays as it was.
    if (target == File())
        return;
    // Remembered before the write, so a failed export moves the folder too. Import and coefficient
    // loading start from the same setting.
    settings->lastBrowsedFolder = target.getParentDirectory();

    // The export writes beside the chosen file and replaces it only by a complete new one.
    String message;
    const bool written = xgetDSPModel()->XexportCurrentValueToFile (target, message);

    if (written)
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_dspMessageExported) + target.getFileName());
    else
        XMessageBox::XshowWarningMessage (message);
}

void XGUIDSPModuleComponent::ximportValues()
{
    auto* settings = XSystemSetting::XgetInstance();
    const File source = XFileChooserBox::XbrowseForFileToOpen (XLiteral::XgetString (C_dspMessageValueFileTitle),
                                                               settings->lastBrowsedFolder, C_valueFilePattern);
    // Leaves before the editor is closed below, so cancelling the file choice keeps an open
    // editor.
    if (source == File())
        return;
    settings->lastBrowsedFolder = source.getParentDirectory();

    // An open editor of the module goes before its values change under it.
    xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiComponentDestroyChildEditorRequestHandler (this); });

    String message;
    // The editor closed above is not reopened here, whether the import succeeds or fails.
    if (xgetDSPModel()->XimportCurrentValueFromFile (source, message))
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_dspMessageImported));
    else
        XMessageBox::XshowWarningMessage (message);
}

//==============================================================================
bool XGUIDSPModuleComponent::xisChildEditorOpened()
{
    // Stays false when no listener reports an open editor. The lambda refers to this local, so the
    // listeners have to answer before the method returns.
    bool opened = false;
    xcallEditListeners ([this, &opened] (XGUIComponentListener& l) { l.XguiComponentCheckChildEditorOpenedHandler (this, opened); });
    return opened;
}

bool XGUIDSPModuleComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XGUIComponent::XupdatePropertyAttributes (id, value))
    {
        // The double click request goes out only while an editor is open; with none open, a change
        // of groups or bands is simply stored by the base.
        if ((id == C_propertyInputGroups || id == C_propertyOutputGroups || id == C_propertyBands) && xisChildEditorOpened())
            xcallEditListeners ([this] (XGUIComponentListener& l) { l.XguiComponentDoubleClickRequestHandler (this); });
        return true;
    }

    // Reached only when the base did not take the property. The row acts as a button: its value is
    // ignored, and the result tells whether new coefficients were stored.
    if (id == C_propertyLoadCoefficients)
        return xloadFIRCoefficients();
    return false;
}

bool XGUIDSPModuleComponent::xloadFIRCoefficients()
{
    auto* module = xgetDSPModel();
    if (module == nullptr)
        return false;

    // Derived from the module's band count and used twice, as the number in the question and as
    // the limit for the file reader.
    const int maximumTaps = XDSPModuleComponent::XgetFIRTapCount (module->XgetNumberOfFrequencyBand());
    if (! XMessageBox::XshowOkCancelMessage (XLiteral::XgetString (C_dspMessageFIRQuestion) + String (maximumTaps)
                                             + XLiteral::XgetString (C_dspMessageFIRQuestionEnd)))
        return false;

    auto* settings = XSystemSetting::XgetInstance();
    // Any file may be picked here, unlike the value files with their own pattern; the reader below
    // decides whether the content will do.
    const File file = XFileChooserBox::XbrowseForFileToOpen (XLabelText::XgetLabel (C_dspLabelCoefficientFile),
                                                             settings->lastBrowsedFolder, "*");
    if (file == File())
        return false;
    settings->lastBrowsedFolder = file.getParentDirectory();

    MemoryBlock block;
    String error;
    if (! XUtility::XloadFIRCoefficientFromFile (file, block, maximumTaps, error))
    {
        XMessageBox::XshowWarningMessage (error);
        return false;
    }

    // Taken before std::move gives the block away, as its size cannot be relied on afterwards. A
    // block of 256 times C_firBytesPerTap bytes counts as 256 taps.
    const auto taps = (int) (block.getSize() / C_firBytesPerTap);
    var coefficients (std::move (block));
    // Success is reported only once the module has accepted the values; a refusal returns false
    // like a cancelled choice, but with a warning.
    if (! module->XsetCurrentValue (C_firModuleType, C_firChannel, C_firAux, C_firParameter, coefficients))
    {
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_dspMessageFIRNotStored));
        return false;
    }
    XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_dspMessageFIRImported) + String (taps));
    return true;
}

//==============================================================================
void XGUIDSPModuleComponent::paint (Graphics& g)
{
    // Worked out anew at each paint, so a change of validity shows at the next repaint. Without a
    // DSP model the last colour stays.
    if (! fixedColour)
        if (auto* module = xgetDSPModel())
            baseColour = module->XisValidModule() ? XGUIConstant::C_dspModuleDefaultBaseColour
                                                  : XGUIConstant::C_dspModuleDisabledBaseColour;

    // Runs after the colour is chosen and before the marker, which would otherwise be painted
    // over.
    XGUIModuleConnectivityComponent::paint (g);

    if (XgetGUIOperatingMode() == KorvelGUIEditingMode && Xis3rdPartyControlHighlighted())
    {
        g.setColour (Colours::white);
        // Ring and dot share the centre (6, 6), from 2 + 8 / 2 and 3 + 6 / 2. The dot's radius is
        // 3 and the one pixel ring runs from 3.5 to 4.5, so half a pixel of the block shows
        // between them.
        g.drawEllipse (2.0f, 2.0f, 8.0f, 8.0f, 1.0f);
        g.setColour (Colours::red);
        g.fillEllipse (3.0f, 3.0f, 6.0f, 6.0f);
    }
}
