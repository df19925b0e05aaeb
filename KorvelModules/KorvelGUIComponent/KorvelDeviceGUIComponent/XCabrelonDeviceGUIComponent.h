#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialogResultListener.h"

/*  The card of a Cabrelon-family device of the project, written against the device interfaces
    so that it also serves as the base of the Taldor processor cards. Beside what every device
    card does, its context menu copies the device's values into a project preset (or a new one),
    removes them from the preset last applied offline, removes the 3rd-party control
    configurations, imports and exports the device's design, and maps the device to a unit of its
    model found on the network. The display that holds the card calls its preset operations for
    the selected cards. The card listens for the results of the dialogs it opens and leaves the
    listener list when it is destroyed. Message thread only. */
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
    // values as the preset, or remove them from it.
    virtual bool XcopyValueToPreset (unsigned short preset);
    virtual bool XremovePreset (unsigned short preset);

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

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonDeviceGUIComponent)
};

// The card of a Cabrelon DSP processor: draws the 3rd-party control marker after the card.
class XCabrelonDSPDeviceGUIComponent : public XCabrelonDeviceGUIComponent
{
public:
    explicit XCabrelonDSPDeviceGUIComponent (XComponent* model);
    ~XCabrelonDSPDeviceGUIComponent() override;

    void paint (Graphics& g) override;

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
