#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceCardScreenParts.h"

#include <array>

class XTaldorDevice;
class XTaldorPhysicalDevice;

/*  The screen of the card configuration warning: slot by slot, the card a unit on the network
    reports beside the card the design holds, with the slots that differ marked (a red caption,
    both fields pink). A reported board that lists the design's card among its affiliated cards
    counts as the same card. It shows the state at activation and follows no later change.

    Message thread only. */
class XDeviceCardConfigWarningScreen : public Component
{
public:
    struct XSection
    {
        bool shown = false;
        int top = 0;
        int height = 0;
    };

    XDeviceCardConfigWarningScreen();
    ~XDeviceCardConfigWarningScreen() override;

    // Fills the screen for the pair (both needed; a missing one gives the notice alone).
    virtual void XactivateScreen (XTaldorDevice* device, XTaldorPhysicalDevice* physical);

    void paint (Graphics& g) override;
    void resized() override;

    int XgetSlotCount() const noexcept                      { return slotCount; }
    const XSection& XgetIOSection() const noexcept          { return ioSection; }
    const XSection& XgetDanteSection() const noexcept       { return danteSection; }
    // Slot 0..23, or C_danteRow for the Dante card.
    bool XisMatching (int row) const                        { return matches[(size_t) row]; }
    TextEditor& XgetPhysicalField (int row)                 { return physicalFields[(size_t) row]; }
    TextEditor& XgetDesignField (int row)                   { return designFields[(size_t) row]; }
    // The y of a slot's row and of the Dante row.
    int XgetSlotRowTop (int slot) const noexcept            { return ioSection.top + C_firstRowOffset + XDeviceCardScreenParts::C_rowPitch * slot; }
    int XgetDanteRowTop() const noexcept                    { return danteSection.top + C_firstRowOffset; }

    static constexpr int C_danteRow = XDeviceCardScreenParts::C_slotCount;
    static constexpr int C_rowCount = C_danteRow + 1;
    static constexpr int C_firstTop = 10;
    static constexpr int C_ioSectionExtra = 75;             // IO section: slots x 25 + 75
    static constexpr int C_danteSectionHeight = 100;
    static constexpr int C_headOffset = 25;
    static constexpr int C_firstRowOffset = 50;
    static const Colour C_mismatchColour;                   // pink

private:
    // Whether a reported card fits the design's (9999999 counted as 0 by the caller).
    static bool xmatches (int physicalID, int designID);
    int xcolumnWidth() const noexcept                       { return (getWidth() - XDeviceCardScreenParts::C_inputMargin) / 2; }

    XTaldorDevice* device = nullptr;
    XTaldorPhysicalDevice* physical = nullptr;
    int slotCount = 0;
    XSection ioSection, danteSection;
    std::array<TextEditor, C_rowCount> designFields, physicalFields;
    std::array<bool, C_rowCount> matches {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceCardConfigWarningScreen)
};
