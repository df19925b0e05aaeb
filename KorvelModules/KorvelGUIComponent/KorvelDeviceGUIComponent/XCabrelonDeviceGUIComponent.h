#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIPresetMenu.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"

class XDSPBaseDevice;
class XProjectContainer;

/*  The card of a Cabrelon-family device of the project, written against the device interfaces
    so that it also serves as the base of the Taldor processor cards. Beside what every device
    card does, its context menu copies the device's values into a project preset (or a new one),
    removes them from the preset last applied offline, removes the 3rd-party control
    configurations, imports and exports the device's design, and maps the device to a unit of its
    model found on the network. The display that holds the card calls its preset operations for
    the selected cards. The card listens for the results of the dialogs it opens and leaves the
    listener list when it is destroyed. Message thread only.

    An import replaces the whole design of the device, so it happens only on an answer the user
    gave: a unit chosen and accepted, a new-preset dialog that created its preset. A dialog window
    closed by its title bar ends with the dialog's cancel result and takes nothing. */
class XCabrelonDeviceGUIComponent : public XDeviceGUIComponent,
                                    public XModalDialogResultListener
{
public:
    explicit XCabrelonDeviceGUIComponent (XComponent* model);
    ~XCabrelonDeviceGUIComponent() override;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void XmodalDialogResultCallback (int dialogID, int result) override;

    // The preset operations the display calls for the selected cards: store the device's current
    // values as the preset, or remove them from it; false (logged at level 4) when the model is
    // no DSP device.
    virtual bool XcopyValueToPreset (unsigned short preset);
    virtual bool XremovePreset (unsigned short preset);

    // How many preset numbers the menu offers for a device: fewer on a Cabrelon-type processor.
    static int XgetNumberOfOfferedPresets (XBaseDevice& device);

    static constexpr int C_itemRemoveFromPreset = 50;
    static constexpr int C_itemRemove3rdPartyConfig = 51;
    static constexpr int C_itemImportFromFile = 53;
    static constexpr int C_itemImportFromDevice = 54;
    static constexpr int C_itemExportToFile = 55;
    static constexpr int C_itemFirstPreset = 200;
    static constexpr int C_itemLastPreset = 399;
    static constexpr int C_itemNewPreset = 401;

    static constexpr int C_warningDialogID = 0;
    static constexpr int C_newPresetDialogID = 1;
    static constexpr int C_selectionDialogID = 2;
    // A dialog of this ID that ends while the card listens announces an imported design.
    static constexpr int C_importedNoticeDialogID = 3;
    // The unit choice's result when the user accepted a unit.
    static constexpr int C_selectionAccepted = 0;

    static constexpr int C_presetSlotsCabrelon = 70;
    static constexpr int C_presetSlotsOther = 200;
    // The configuration index that names every 3rd-party control configuration of a device.
    static constexpr int C_allConfigurations = -1;
    // The card ID of an empty option-card slot, and the slots compared with a unit's cards.
    static constexpr int C_emptyCardID = 9999999;
    static constexpr int C_maxComparedSlots = 24;

    static constexpr const char* C_designFilePattern = "*.sxml";
    // The work file of an import from a unit: the data folder, this, the unit's ID, the end.
    static constexpr const char* C_workFilePrefix = "temp_";
    static constexpr const char* C_workFileSuffix = "_Schematic.xml";
    static constexpr const char* C_unknownUnitText = "Unknown device.";

    // Labels of the menu and the dialogs.
    static constexpr int C_labelRemoveFromPreset = 242;
    static constexpr int C_labelImportFromFile = 248;
    static constexpr int C_labelImportFromDevice = 249;
    static constexpr int C_labelExportToFile = 250;
    static constexpr int C_labelCreateNewPreset = 299;
    static constexpr int C_labelCopyToPreset = 311;
    static constexpr int C_labelRemove3rdParty = 505;
    static constexpr int C_label3rdPartyItems = 506;
    static constexpr int C_labelSelectionTitle = 546;
    static constexpr int C_labelCardMismatch = 675;
    static constexpr int C_labelWarningTitle = 700;

    // Messages of the design commands.
    static constexpr int C_messageSaveTitle = 135;
    static constexpr int C_messageSaveFailed = 136;
    static constexpr int C_messageSaved = 137;
    static constexpr int C_messageImportQuestion = 138;
    static constexpr int C_messageOpenTitle = 139;
    static constexpr int C_messageImported = 141;
    static constexpr int C_messageNoSignature = 142;
    static constexpr int C_messageUnitOffline = 284;
    static constexpr int C_messageLoadedFromUnit = 285;
    static constexpr int C_messageFileMissing = 395;

protected:
    // The DSP face of the model, or null; the second only when the device is a DSP device.
    XDSPBaseDevice* xgetDSPFace() const;
    XDSPBaseDevice* xgetDSPModel() const;
    XProjectContainer* xgetProject() const;

    // A unit as the option of a choice: its name and MAC address.
    static String xdescribeUnit (const XPhysicalDevice& unit);

private:
    void xaddPresetItems (PopupMenu& menu, XDSPBaseDevice& dsp, XProjectContainer& project, int presets);
    void xaddThirdPartyItem (PopupMenu& menu, XDSPBaseDevice& dsp);
    void xaddDesignItems (PopupMenu& menu, XBaseDevice& device);
    void xaddMappingMenu (PopupMenu& menu, XBaseDevice& device);
    // The design's option card in each slot (0 for an empty slot) when the model's cards can be
    // configured, else none; and its Dante card (0 for none).
    Array<int> xgetDesignCards (int& danteCard) const;

    void xmapCandidate (int itemID);
    void xopenNewPresetDialog();
    void xremoveFromCurrentPreset();
    void xremoveThirdPartyConfigs();
    void ximportFromFile();
    void xchooseUnitToImportFrom();
    void ximportFromUnit();
    void xexportToFile();
    // The design file the user chooses to read or to write, in the settings' browse folder,
    // which then follows the file; File() when the chooser was cancelled.
    static File xchooseDesignFile (bool save, int titleMessage);
    // Closes the editors open for this card, then imports the file into the design and tells
    // the user how it went.
    void xreplaceDesign (const File& file, int successMessage);

    bool awaitingNewPreset = false;
    bool awaitingUnitChoice = false;
    XNewPresetWatch presetsBeforeDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonDeviceGUIComponent)
};

/*  The card of a Cabrelon DSP processor: the Cabrelon card with the 3rd-party control marker, a
    white ring round a red dot in its top left corner, while the editor highlights the devices
    that carry 3rd-party control configurations, in editing mode only. */
class XCabrelonDSPDeviceGUIComponent : public XCabrelonDeviceGUIComponent
{
public:
    explicit XCabrelonDSPDeviceGUIComponent (XComponent* model);
    ~XCabrelonDSPDeviceGUIComponent() override;

    void paint (Graphics& g) override;

    // The marker's ring and dot.
    static constexpr float C_markerRingInset = 2.0f;
    static constexpr float C_markerRingSize = 8.0f;
    static constexpr float C_markerRingThickness = 1.0f;
    static constexpr float C_markerDotInset = 3.0f;
    static constexpr float C_markerDotSize = 6.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonDSPDeviceGUIComponent)
};

// The card of a Cabrelon mini panel.
class XCabrelonMiniDeviceGUIComponent : public XCabrelonDeviceGUIComponent
{
public:
    explicit XCabrelonMiniDeviceGUIComponent (XComponent* model);
    ~XCabrelonMiniDeviceGUIComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonMiniDeviceGUIComponent)
};

// The card of a Cabrelon touch panel.
class XCabrelonTouchDeviceGUIComponent : public XCabrelonDeviceGUIComponent
{
public:
    explicit XCabrelonTouchDeviceGUIComponent (XComponent* model);
    ~XCabrelonTouchDeviceGUIComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonTouchDeviceGUIComponent)
};

// The card of a Cabrelon PC panel: the Cabrelon card's menu, unchanged.
class XCabrelonPCDeviceGUIComponent : public XCabrelonDeviceGUIComponent
{
public:
    explicit XCabrelonPCDeviceGUIComponent (XComponent* model);
    ~XCabrelonPCDeviceGUIComponent() override;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonPCDeviceGUIComponent)
};

// The card of a Cabrelon site-master panel.
class XCabrelonSMDeviceGUIComponent : public XCabrelonDeviceGUIComponent
{
public:
    explicit XCabrelonSMDeviceGUIComponent (XComponent* model);
    ~XCabrelonSMDeviceGUIComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonSMDeviceGUIComponent)
};
