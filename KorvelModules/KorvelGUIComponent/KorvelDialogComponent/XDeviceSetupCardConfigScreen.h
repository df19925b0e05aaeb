#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardScreenParts.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

#include <array>

/*  The card page of the setup dialogs of a Taldor unit found on the network: what the unit
    itself reports. A DSP processor shows its sampling rate, which the user may change (the only
    thing this page sends); a model with card slots shows the card in each slot with its version;
    a model with a Dante option shows that card. The cards are read-only.

    Every change message of the bound entry fills the page again; the base repaints it on status
    notices. Message thread only; the rate command runs on the proxy's worker. */
class XDeviceSetupCardConfigScreen : public XDeviceSetupScreen,
                                     public ComboBox::Listener
{
public:
    // One framed group: whether it is shown, its top and its height.
    struct XSection
    {
        bool shown = false;
        int top = 0;
        int height = 0;
    };

    XDeviceSetupCardConfigScreen();
    ~XDeviceSetupCardConfigScreen() override;

    void XactivateScreen (XPhysicalDevice* device) override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    void paint (Graphics& g) override;
    void resized() override;
    void comboBoxChanged (ComboBox* box) override;

    // Fills the page from the bound device.
    void xupdateCardDescription();

    const XSection& XgetRateSection() const noexcept     { return rateSection; }
    const XSection& XgetIOSection() const noexcept       { return ioSection; }
    const XSection& XgetDanteSection() const noexcept    { return danteSection; }
    int XgetSlotCount() const noexcept                   { return slotCount; }
    TextEditor& XgetSlotField (int slot)                 { return slotFields[(size_t) slot]; }
    TextEditor& XgetDanteField() noexcept                { return danteField; }
    ComboBox& XgetRateCombo() noexcept                   { return rateCombo; }

    static constexpr int C_firstTop = 10;
    static constexpr int C_rateSectionHeight = 55;
    static constexpr int C_danteSectionHeight = 55;
    static constexpr int C_ioSectionExtra = 50;         // IO section height: slots x 25 + 50
    static constexpr int C_firstSlotOffset = 45;        // slot j at top + 45 + 25 j
    static constexpr int C_rowOffset = 25;              // rate combo and Dante field at top + 25
    static constexpr unsigned int C_oldMainBoardFlag = 32;  // local status: main-board firmware older than the model's

private:
    // The combo shows the processor's current rate again, without telling the listener.
    void xshowCurrentRate();
    void xlayOut();

    int slotCount = 0;
    XSection rateSection, ioSection, danteSection;
    std::array<TextEditor, XDeviceCardScreenParts::C_slotCount> slotFields;
    TextEditor danteField;
    ComboBox rateCombo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupCardConfigScreen)
};
