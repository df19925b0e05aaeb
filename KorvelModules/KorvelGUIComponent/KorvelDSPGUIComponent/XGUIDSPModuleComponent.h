#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIModuleConnectivityComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIPresetMenu.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"

class XDSPModuleComponent;
class XProjectContainer;

/*  The block of a DSP processing module in a DSP schematic: the module block with the DSP look
    (grey when the module runs on its device, dark red when it does not, a red dot while it
    carries 3rd-party control names) and the module's menu: copying its values into a preset of
    the project or a new one, removing them from the current preset, removing its 3rd-party
    names, copying parameters between similar modules, resetting them, and writing them to or
    reading them from a module value file. The IO module, card and feedback blocks derive from it.

    The view copies values into presets only through its edit listeners (the editor copies for
    every selected module), and registers for a dialog's end only while its new-preset dialog is
    open. Message thread only. */
class XGUIDSPModuleComponent : public XGUIModuleConnectivityComponent,
                               public XModalDialogResultListener
{
public:
    explicit XGUIDSPModuleComponent (XComponent* model);
    // Leaves the dialog-result listeners, so that a dialog still open never reaches a deleted view.
    ~XGUIDSPModuleComponent() override;

    void XobjectInitialize() override;
    // The model's answer; for the rows of the module's IO groups and bands an open module
    // editor is opened anew. The FIR filter's "Load Coefficients" row loads a coefficient file
    // and answers whether the coefficients were stored.
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemNumber) override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;

    // Whether the menu's Delete and Copy items are enabled.
    virtual bool XallowDelete()    { return true; }
    virtual bool XallowCopy()      { return true; }

    void XmodalDialogResultCallback (int dialogID, int result) override;

    // The module's current values into preset `presetNumber`, or that preset's values removed;
    // false (logged) without a DSP module. Virtual so that a display's test can stand in for a
    // module.
    virtual bool XcopyValueToPreset (unsigned short presetNumber);
    virtual bool XremovePreset (unsigned short presetNumber);

    // The DSP device type of the module's schematic read at the last model read (0 Cabrelon).
    int XgetDSPDeviceType() const noexcept    { return dspDeviceType; }
    // How many preset numbers the menu offers: fewer on a Cabrelon processor.
    int XgetNumberOfOfferedPresets() const noexcept;

    // Menu items.
    static constexpr int C_popupDelete = 40;
    static constexpr int C_popupCopy = 41;
    static constexpr int C_popupMoveToTop = 42;
    static constexpr int C_popupMoveToBack = 43;
    static constexpr int C_popupRemoveFromPreset = 80;
    static constexpr int C_popupRemove3rdPartyConfig = 81;
    static constexpr int C_popupCopyParameters = 82;
    static constexpr int C_popupPasteParameters = 83;
    static constexpr int C_popupResetParameters = 84;
    static constexpr int C_popupExportValues = 85;
    static constexpr int C_popupImportValues = 86;
    static constexpr int C_popupFirstPreset = 200;
    static constexpr int C_popupLastPreset = 399;
    static constexpr int C_popupCreatePreset = 401;

    static constexpr int C_presetSlotsCabrelon = 70;
    static constexpr int C_presetSlotsOther = 200;
    static constexpr int C_cabrelonDeviceType = 0;
    static constexpr int C_newPresetDialogID = 1;
    // The last applied offline preset when none was applied.
    static constexpr int C_noPresetApplied = 1000;

    // Property rows: the module's input and output groups, its band choice, and the FIR filter's
    // "Load Coefficients" button.
    static constexpr int C_propertyInputGroups = 10;
    static constexpr int C_propertyOutputGroups = 11;
    static constexpr int C_propertyBands = 12;
    static constexpr int C_propertyLoadCoefficients = 181;
    // Where the FIR coefficients go among the module's values, and their bytes per tap.
    static constexpr uint8 C_firModuleType = 0;
    static constexpr uint8 C_firChannel = 255;
    static constexpr uint8 C_firAux = 0;
    static constexpr uint8 C_firParameter = 6;
    static constexpr int C_firBytesPerTap = 4;

    static constexpr const char* C_valueFilePattern = "*.dspxml";

    // Size settings of every DSP block.
    static constexpr int C_minimumWidth = 100;
    static constexpr int C_minimumHeight = 50;
    static constexpr int C_maximumWidth = 300;
    static constexpr int C_maximumHeight = 400;

protected:
    // The model as a DSP module, or null.
    XDSPModuleComponent* xgetDSPModel() const;
    // The project the module lies in, or null.
    XProjectContainer* xgetProject() const;
    // Whether this view is the only selected view of its display.
    bool xisOnlySelectedView() const;

    // When set, paint keeps the base colour (cards choose theirs from their kind).
    bool fixedColour = false;
    int dspDeviceType = 0;

private:
    void xaddPresetItems (PopupMenu& menu, XDSPModuleComponent& module);
    void xopenNewPresetDialog();
    void xexportValues();
    void ximportValues();
    // Whether the FIR coefficients were read from a file the user chose and stored.
    bool xloadFIRCoefficients();
    // Whether the module editor of this view is open in its editor.
    bool xisChildEditorOpened();

    bool awaitingNewPreset = false;
    XNewPresetWatch presetsBeforeDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPModuleComponent)
};

/*  The block of a schematic's IO module: it can be neither copied nor deleted, and it shows
    whether the device backs its channels with physical IO, marking the physical ones. */
class XGUIDSPIOModuleComponent : public XGUIDSPModuleComponent
{
public:
    explicit XGUIDSPIOModuleComponent (XComponent* model);

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    bool XallowDelete() override    { return false; }
    bool XallowCopy() override      { return false; }

    // The IO type names, by IO type.
    static constexpr int C_ioTypeCount = 21;
    static const char* const C_ioTypeLabel[C_ioTypeCount];

    static constexpr int C_labelActivePhysicalIO = 441;
    static constexpr int C_labelNoPhysicalIO = 240;
    // The status line's box.
    static constexpr int C_statusX = 3;
    static constexpr int C_statusY = 20;
    static constexpr int C_statusHeight = 15;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPIOModuleComponent)
};

/*  The block of a physical IO card slot of the processor (and of the network input and output
    modules): coloured by the card's kind, with the slot's name written large across it and a
    tooltip on what the card connects to. It can be neither copied nor deleted. */
class XGUIDSPPhysicalIOCardComponent : public XGUIDSPModuleComponent
{
public:
    explicit XGUIDSPPhysicalIOCardComponent (XComponent* model);
    ~XGUIDSPPhysicalIOCardComponent() override;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;
    void resized() override;
    bool XallowDelete() override    { return false; }
    bool XallowCopy() override      { return false; }

    // The base colour that the card's kind gives it.
    Colour XgetCardColour() const;
    const Label& XgetSlotLabel() const noexcept    { return slotLabel; }

    // The slot label and its place are the card's (XDSPPhysicalIOCardComponent::XgetSlotLabel),
    // so that a new card is made as wide as its label needs.
    static constexpr int C_actionTriggerSlot = XDSPPhysicalIOCardComponent::C_actionTriggerSlot;

private:
    Label slotLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPPhysicalIOCardComponent)
};

/*  The block of the feedback module: the module block with a grey bar down its middle. */
class XGUIDSPFeedbackModuleComponent : public XGUIDSPModuleComponent
{
public:
    using XGUIDSPModuleComponent::XGUIDSPModuleComponent;

    void paint (Graphics& g) override;

    static constexpr float C_barThickness = 10.0f;
    static constexpr float C_barTop = 20.0f;
    static constexpr float C_barBottomMargin = 3.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIDSPFeedbackModuleComponent)
};
