#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardScreenParts.h"
#include "KorvelUtility/KorvelGUIUtility/XPropertyComboBox.h"
#include "KorvelUtility/KorvelGUIUtility/XTreeItemListener.h"

#include <array>

class XCardBasedDeviceDefinition;
class XTaldorDevice;

/*  The screen of the card configuration dialog: the option card of every IO slot of a project's
    Taldor device, its Dante option card and, for a DSP processor, whether it acts as the
    project's scheduler and controller. Each choice goes at once to the device through its
    editable properties, as the property panel would send it; the device changes its schematic's
    card modules itself. The screen then shows the device's state again, so a choice the device
    refuses or ignores shows the current value. Nothing reaches a physical device.

    A device whose current card is not among a slot's choices (at the schematic's sampling rate)
    shows no choice in that slot, never the card of a device shown before.

    Message thread only. */
class XDeviceCardConfigScreen : public XPropertyInputBoxListener,
                                public XTreeItemListener,
                                public Component,
                                public Timer,
                                public Button::Listener,
                                public DragAndDropContainer
{
public:
    struct XSection
    {
        bool shown = false;
        int top = 0;
        int height = 0;
    };

    XDeviceCardConfigScreen();
    ~XDeviceCardConfigScreen() override;

    void XpropertyDataChangedHandler (int propertyID, var& value) override;
    void XtreeItemDoubleClicked (void*, int, void*) override {}
    void XtreeItemSelected (int, void*) override {}
    void XtreeDropped (int, void*) override {}
    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button*) override {}
    void timerCallback() override {}

    // Rebuilds the screen for the device (null: the notice alone).
    void XactivateScreen (XTaldorDevice* device);
    // Sets every combo's shown value from the device's current state.
    void XupdateCardSelection();
    // Nothing to accept: every choice was applied when it was made.
    void XacceptScreen() {}

    XTaldorDevice* XgetDevice() const noexcept                 { return device; }
    int XgetSlotCount() const noexcept                         { return slotCount; }
    const XSection& XgetIOSection() const noexcept             { return ioSection; }
    const XSection& XgetDanteSection() const noexcept          { return danteSection; }
    const XSection& XgetProjectSection() const noexcept        { return projectSection; }
    XStringComboBox& XgetSlotCombo (int slot)                  { return slotCombos[(size_t) slot]; }
    XStringComboBox& XgetDanteCombo() noexcept                 { return danteCombo; }
    XStringComboBox& XgetSchedulerCombo() noexcept             { return schedulerCombo; }
    XStringComboBox& XgetControllerCombo() noexcept            { return controllerCombo; }

    static constexpr int C_firstSlotPropertyID = 114;          // slot i: 114 + i
    static constexpr int C_dantePropertyID = 162;
    static constexpr int C_schedulerPropertyID = 166;
    static constexpr int C_controllerPropertyID = 167;
    static constexpr int C_disableOptionID = 1;
    static constexpr int C_enableOptionID = 2;
    static constexpr int C_firstTop = 80;
    static constexpr int C_ioSectionExtra = 30;                // IO section: slots x 25 + 30
    static constexpr int C_danteSectionHeight = 55;
    static constexpr int C_projectSectionHeight = 105;
    static constexpr int C_controllerExtraHeight = 75;
    static constexpr int C_rowOffset = 25;
    static constexpr int C_controllerRowOffset = 100;
    static constexpr int C_descriptionOffset = 20;             // a role's description 20 below its combo
    static constexpr int C_descriptionHeight = 50;

private:
    // The sampling-rate class the device's card lists are read at: its schematic's rate.
    int xrateClass() const;
    const XCardBasedDeviceDefinition* xdefinition() const;
    void xshowCombo (XStringComboBox& combo, bool shown);
    // Shows the description of the device's card at its position in the model's names, or no
    // choice when the card is not among them.
    static void xshowCard (XStringComboBox& combo, const String& cardName, const StringArray& names, const StringArray& descriptions);
    static void xsetupRoleCombo (XStringComboBox& combo, int propertyID);
    int xcontrollerRowTop() const noexcept;

    XTaldorDevice* device = nullptr;
    int slotCount = 0;
    bool schedulerSupported = false;
    bool controllerSupported = false;
    XSection ioSection, danteSection, projectSection;
    Label titleLabel, schedulerDescription, controllerDescription;
    std::array<XStringComboBox, XDeviceCardScreenParts::C_slotCount> slotCombos;
    XStringComboBox danteCombo, schedulerCombo, controllerCombo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceCardConfigScreen)
};
