#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"

/*  The "Amp Config" page of the device setup dialogs for the wall-plate amplifier: the PoE state
    of its microphone input and the cable state of its four loudspeaker channels, the names of the
    input and the channels (each row edited on its own: Modify, then Apply or Cancel), the test
    tone and volume, a test of one channel at a time and a test of all loudspeakers together.
    While the page is shown it asks the unit for its state once a second, except while a name row
    is edited; only an online wall-plate entry is asked or sent anything.

    Every change goes to the unit at once, as one job on a worker of the device's proxy: the
    message thread never waits for the unit's reply, and the result is not looked at (the next
    read shows what the unit holds). Apply checks the row's name first and sends nothing when the
    check refuses it. Message thread only. */
class XDeviceSetupDelfaAmpScreen : public XDeviceSetupScreen,
                                   public TextEditor::Listener,
                                   public ComboBox::Listener,
                                   public Slider::Listener,
                                   public Timer
{
public:
    XDeviceSetupDelfaAmpScreen();
    ~XDeviceSetupDelfaAmpScreen() override;

    // A finished amplifier read: every field and control from the device again.
    void XdeviceStatusFlagChangedHandler (XComponent* device) override;
    // For a wall-plate entry: no row edited, a read when the unit is online, the fill, the
    // polling started and the height of the page.
    void XactivateScreen (XPhysicalDevice* device) override;
    // Stops the polling, then lets go of the device.
    void XdeActivateScreen() override;
    void buttonClicked (Button* button) override;

    void paint (Graphics& g) override;
    void resized() override;
    // Return, Escape and focus loss in a name editor run that row's name check.
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;
    void comboBoxChanged (ComboBox* box) override;
    void sliderValueChanged (Slider* slider) override;
    // One poll: stops the timer once the page is not shown; reads the unit's state when no row
    // is edited and the unit is online.
    void timerCallback() override;

    // The name rows: 0 the microphone, 1 to 4 the channels.
    static constexpr int C_nameRows = 5;
    static constexpr int C_channels = 4;

    // For the dialogs' tests and the fuzz target: the widgets and state as shown.
    TextEditor& XgetNameEditor (int row) noexcept          { return nameEditors[row]; }
    TextButton& XgetModifyButton (int row) noexcept        { return modifyButtons[row]; }
    TextButton& XgetApplyButton (int row) noexcept         { return applyButtons[row]; }
    TextButton& XgetCancelButton (int row) noexcept        { return cancelButtons[row]; }
    TextButton& XgetTestButton (int channel) noexcept      { return testButtons[channel]; }
    TextButton& XgetAllSpeakersTestButton() noexcept       { return allSpeakersTestButton; }
    ComboBox& XgetTestToneBox() noexcept                   { return testToneBox; }
    Slider& XgetTestVolumeSlider() noexcept                { return testVolumeSlider; }
    // 0 none, 1 the microphone, 2 to 5 channels 1 to 4.
    int XgetModifyRow() const noexcept                     { return modifyRow; }
    // The test volume as drawn: (volume - 50) followed by "dB".
    String XgetTestVolumeText() const;

    int XgetMicrophoneTop() const noexcept                 { return microphoneTop; }
    int XgetLoudspeakerTop() const noexcept                { return loudspeakerTop; }
    int XgetSpeakerTestTop() const noexcept                { return speakerTestTop; }

    static constexpr int C_screenHeight = 500;
    static constexpr int C_pollIntervalMs = 1000;
    static constexpr int C_microphoneTop = 10;
    static constexpr int C_loudspeakerTop = 100;
    static constexpr int C_speakerTestTop = 430;
    static constexpr int C_indicatorX = 195;
    static constexpr int C_indicatorSize = 16;
    // The tops of the channels' indicator circles, below the loudspeaker group's top.
    static constexpr int C_channelCircleOffset[C_channels] = { 47, 102, 157, 217 };
    static constexpr int C_microphoneCircleOffset = 47;

private:
    void xupdateAmpInfo();
    void xupdateAmpModifyState();
    bool xcheckAmpName (TextEditor& editor);
    // The name row of the editor, or -1.
    int xrowOf (const TextEditor& editor) const;
    void xdrawIndicators (Graphics& g);

    int microphoneTop = C_microphoneTop;
    int loudspeakerTop = C_loudspeakerTop;
    int speakerTestTop = C_speakerTestTop;

    TextEditor nameEditors[C_nameRows];
    TextButton modifyButtons[C_nameRows];
    TextButton applyButtons[C_nameRows];
    TextButton cancelButtons[C_nameRows];
    TextButton testButtons[C_channels];
    ComboBox testToneBox;
    Slider testVolumeSlider;
    TextButton allSpeakersTestButton;

    String names[C_nameRows];
    int inputStatus = 0;
    int outputStatus[C_channels] {};
    int channelTests[C_channels] {};
    int testTone = 0;
    int testVolume = 0;
    int allSpeakersTest = 0;
    int modifyRow = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceSetupDelfaAmpScreen)
};
