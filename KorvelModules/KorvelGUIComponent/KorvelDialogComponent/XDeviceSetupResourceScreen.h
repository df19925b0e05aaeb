#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

/*  The "Resource Usage" page of the setup dialogs: for a Taldor DSP processor (a wall-plate I/O
    device is one) the temperature, DSP write errors and the memory use of both DSP cores as the
    device last reported them, read-only; for any other device one red line saying there is
    nothing to show. It never writes to the device: it only asks an online processor to report
    its usage when it is bound, and shows the answer when the device's status changes.

    Message thread only. */
class XDeviceSetupResourceScreen : public XDeviceSetupScreen,
                                   public TextEditor::Listener,
                                   public ComboBox::Listener
{
public:
    // The value labels, in the order of their fields.
    enum XValue
    {
        XValueProgramMemory1, XValueProgramMemory2, XValueDataMemory1, XValueDataMemory2,
        XValueExternalMemory1, XValueExternalMemory2, XValueTemperature, XValueWriteErrors, XValueCount
    };

    XDeviceSetupResourceScreen();
    ~XDeviceSetupResourceScreen() override;

    void XdeviceStatusFlagChangedHandler (XComponent* device) override;
    void XactivateScreen (XPhysicalDevice* device) override;
    void XdeActivateScreen() override;
    void buttonClicked (Button* button) override;
    void paint (Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (TextEditor&) override {}
    void comboBoxChanged (ComboBox*) override {}

    // Copies the bound processor's last reported figures into the labels (no notification).
    void xupdateResourceUsage();

    bool XisTaldorDSPDevice() const noexcept                { return taldorDSP; }
    const Label& XgetValueLabel (XValue which) const        { return values[(size_t) which]; }
    // The x of the core 2 column for a screen `width` wide.
    static int XgetSecondColumnX (int width) noexcept        { return C_valueX + (width - C_valueX) / 2; }

    static constexpr int C_screenHeight = 310;
    static constexpr int C_valueX = 245;
    static constexpr int C_valueWidth = 100;
    static constexpr int C_valueHeight = 18;
    static constexpr int C_temperatureY = 30;
    static constexpr int C_writeErrorsY = 95;
    static constexpr int C_coreCaptionY = 160;
    static constexpr int C_dataMemoryY = 185;
    static constexpr int C_programMemoryY = 210;
    static constexpr int C_externalMemoryY = 235;

private:
    std::array<Label, XValueCount> values;
    bool taldorDSP = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupResourceScreen)
};
