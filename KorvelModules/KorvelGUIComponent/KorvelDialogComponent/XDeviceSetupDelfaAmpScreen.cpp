#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupDelfaAmpScreen.h"

#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupWallPlateParts.h"

namespace
{
    using Parts = XDeviceSetupWallPlateParts;
    using S = XTaldorQvdIOSetting;
    using Screen = XDeviceSetupDelfaAmpScreen;

    const String C_ampRowPrefix[Screen::C_nameRows] = { "Mic ", "Channel 1 ", "Channel 2 ", "Channel 3 ", "Channel 4 " };
    const String C_ampChannelCaption[Screen::C_channels] = { "Channel 1 :", "Channel 2 :", "Channel 3 :", "Channel 4 :" };
    const String C_ampTestToneNames[] = { "Pink Noise", "White Noise", "1KHz" };

    // The test volume's range: shown as (value - 50) dB.
    constexpr int C_ampMaxTestVolume = 50;

    // Layout, below the group tops m (microphone), l (loudspeakers) and s (speaker test).
    constexpr int C_ampMarginX = 50, C_ampMicrophoneHeight = 80, C_ampLoudspeakerHeight = 320, C_ampSpeakerTestHeight = 55;
    constexpr int C_ampTitleX = 55, C_ampTitleOffset = 2, C_ampTitleWidth = 400, C_ampTitleHeight = 15;
    constexpr int C_ampCaptionX = 75, C_ampCaptionHeight = 20, C_ampMicrophoneCaptionWidth = 120, C_ampChannelCaptionWidth = 100;
    constexpr int C_ampEditorX = 195, C_ampEditorWidth = 200, C_ampRowHeight = 20;
    constexpr int C_ampModifyX = 405, C_ampCancelX = 465, C_ampRowButtonWidth = 50;
    constexpr int C_ampNameRowOffset[Screen::C_nameRows] = { 20, 20, 75, 130, 185 };
    constexpr int C_ampTestButtonX = 335, C_ampTestButtonWidth = 60;
    constexpr int C_ampTestButtonOffset[Screen::C_channels] = { 45, 100, 155, 215 };
    constexpr int C_ampTestToneOffset = 265, C_ampTestVolumeOffset = 290;
    constexpr int C_ampAllTestWidth = 120, C_ampAllTestOffset = 20;
    constexpr int C_ampSeparatorInset = 110;
    constexpr int C_ampSeparatorOffset[] = { 70, 125, 180, 240 };
    constexpr int C_ampStatusTextX = 225, C_ampStatusTextWidth = 150;
    constexpr int C_ampMicrophoneTextOffset = 45;
    // Where each channel's status text sits below l: "Cable Fault" and the other texts.
    constexpr int C_ampFaultTextOffset[Screen::C_channels] = { 45, 102, 157, 217 };
    constexpr int C_ampStateTextOffset[Screen::C_channels] = { 45, 100, 155, 215 };
    constexpr int C_ampVolumeTextX = 405;
    constexpr float C_ampRingLineWidth = 2.0f;
    constexpr float C_ampMarkFontSize = 12.0f;

    const Colour C_ampIndicatorColour = Colours::green;
    const Colour C_ampFaultColour = Colours::red;
    const Colour C_ampIndicatorTextColour = Colours::black;
}

XDeviceSetupDelfaAmpScreen::XDeviceSetupDelfaAmpScreen()
{
    for (int row = 0; row < C_nameRows; ++row)
    {
        nameEditors[row].setFont (Font (XLookAndFeel::C_fontSizeLarge));
        nameEditors[row].addListener (this);
        addAndMakeVisible (nameEditors[row]);

        modifyButtons[row].setButtonText (XLabelText::XgetLabel (Parts::C_modifyLabelID));
        applyButtons[row].setButtonText (XLabelText::XgetLabel (Parts::C_applyLabelID));
        cancelButtons[row].setButtonText (XLabelText::XgetLabel (Parts::C_cancelLabelID));

        for (auto* button : { &modifyButtons[row], &applyButtons[row], &cancelButtons[row] })
        {
            button->addListener (this);
            addChildComponent (button);
        }
    }

    for (auto& button : testButtons)
    {
        button.addListener (this);
        addAndMakeVisible (button);
    }

    allSpeakersTestButton.addListener (this);
    addAndMakeVisible (allSpeakersTestButton);

    for (int tone = 0; tone < (int) std::size (C_ampTestToneNames); ++tone)
        testToneBox.addItem (C_ampTestToneNames[tone], tone + 1);

    testToneBox.addListener (this);
    addAndMakeVisible (testToneBox);

    testVolumeSlider.setSliderStyle (Slider::LinearHorizontal);
    testVolumeSlider.setTextBoxStyle (Slider::NoTextBox, false, 0, 0);
    testVolumeSlider.setRange (0.0, (double) C_ampMaxTestVolume, 1.0);
    testVolumeSlider.addListener (this);
    addAndMakeVisible (testVolumeSlider);
}

XDeviceSetupDelfaAmpScreen::~XDeviceSetupDelfaAmpScreen()
{
    stopTimer();

    for (auto& editor : nameEditors)
        editor.removeListener (this);

    testVolumeSlider.removeListener (this);
}

void XDeviceSetupDelfaAmpScreen::XactivateScreen (XPhysicalDevice* newDevice)
{
    XDeviceSetupScreen::XactivateScreen (newDevice);
    microphoneTop = C_microphoneTop;
    loudspeakerTop = microphoneTop + (C_loudspeakerTop - C_microphoneTop);
    speakerTestTop = loudspeakerTop + (C_speakerTestTop - C_loudspeakerTop);
    resized();

    auto* wallPlate = Parts::XwallPlateOf (device);

    if (wallPlate == nullptr)
        return;

    modifyRow = 0;

    if (wallPlate->XisDeviceOnline())
        wallPlate->XreadDeviceAmpInfo();

    xupdateAmpInfo();
    xupdateAmpModifyState();
    startTimer (C_pollIntervalMs);
    setBounds (0, 0, getWidth(), C_screenHeight);
}

void XDeviceSetupDelfaAmpScreen::XdeActivateScreen()
{
    stopTimer();
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupDelfaAmpScreen::XdeviceStatusFlagChangedHandler (XComponent*)
{
    xupdateAmpInfo();
    xupdateAmpModifyState();
}

void XDeviceSetupDelfaAmpScreen::xupdateAmpInfo()
{
    if (auto* wallPlate = Parts::XwallPlateOf (device))
        wallPlate->XgetPhysicalDeviceAmpInfo (names[0], names[1], names[2], names[3], names[4], inputStatus, outputStatus[0],
                                              outputStatus[1], outputStatus[2], outputStatus[3], channelTests[0], channelTests[1],
                                              channelTests[2], channelTests[3], testTone, testVolume, allSpeakersTest);

    for (int row = 0; row < C_nameRows; ++row)
        nameEditors[row].setText (names[row], false);

    Parts::XselectValue (testToneBox, (int64) testTone);
    // The slider holds the value to its range; the text shows the value as stored.
    testVolumeSlider.setValue ((double) testVolume, dontSendNotification);
    repaint();
}

void XDeviceSetupDelfaAmpScreen::xupdateAmpModifyState()
{
    auto* wallPlate = Parts::XwallPlateOf (device);

    if (wallPlate != nullptr && ! wallPlate->XisDeviceOnline())
        modifyRow = 0;

    const bool testing = allSpeakersTest != 0;

    for (int row = 0; row < C_nameRows; ++row)
    {
        const bool edited = modifyRow == row + 1;
        Parts::XsetFieldEnabled (nameEditors[row], edited && ! testing);
        modifyButtons[row].setVisible (! edited && ! testing);
        applyButtons[row].setVisible (edited);
        cancelButtons[row].setVisible (edited);
    }

    for (int channel = 0; channel < C_channels; ++channel)
    {
        testButtons[channel].setEnabled (! testing);
        testButtons[channel].setButtonText (channelTests[channel] != 0 ? "Testing" : "Test Tone");
    }

    testToneBox.setEnabled (! testing);
    testVolumeSlider.setEnabled (! testing);
    allSpeakersTestButton.setEnabled (true);
    allSpeakersTestButton.setButtonText (testing ? "All Speakers Test in Progress" : "Initiate Speaker Test");
}

int XDeviceSetupDelfaAmpScreen::xrowOf (const TextEditor& editor) const
{
    for (int row = 0; row < C_nameRows; ++row)
        if (&editor == &nameEditors[row])
            return row;

    return -1;
}

bool XDeviceSetupDelfaAmpScreen::xcheckAmpName (TextEditor& editor)
{
    const int row = xrowOf (editor);
    return row >= 0 && Parts::XcheckName (editor, C_ampRowPrefix[row], names[row]);
}

void XDeviceSetupDelfaAmpScreen::buttonClicked (Button* button)
{
    auto* wallPlate = Parts::XreachableWallPlateOf (device);

    if (wallPlate == nullptr)
        return;

    for (int row = 0; row < C_nameRows; ++row)
    {
        if (button == &modifyButtons[row])
            modifyRow = row + 1;
        else if (button == &applyButtons[row])
        {
            // A name the check refuses is never sent: the row stays edited with the stored name
            // back in its editor.
            if (xcheckAmpName (nameEditors[row]))
            {
                modifyRow = 0;
                names[row] = nameEditors[row].getText();
                Parts::XsendInOneJob (wallPlate, { { (S) ((int) S::AmpMicName + row), names[row] } });
            }
        }
        else if (button == &cancelButtons[row])
        {
            modifyRow = 0;
            nameEditors[row].setText (names[row], false);
        }
    }

    for (int channel = 0; channel < C_channels; ++channel)
    {
        if (button == &testButtons[channel])
        {
            channelTests[channel] = channelTests[channel] != 0 ? 0 : 1;
            Parts::XsendInOneJob (wallPlate, { { (S) ((int) S::AmpCh1Test + channel), channelTests[channel] } });
        }
    }

    if (button == &allSpeakersTestButton)
    {
        allSpeakersTest = allSpeakersTest != 0 ? 0 : 1;
        Parts::XsendInOneJob (wallPlate, { { S::AmpStartTest, allSpeakersTest } });
    }

    xupdateAmpModifyState();
    repaint();
}

void XDeviceSetupDelfaAmpScreen::comboBoxChanged (ComboBox* box)
{
    auto* wallPlate = Parts::XreachableWallPlateOf (device);

    if (wallPlate == nullptr)
    {
        xupdateAmpInfo();
        return;
    }

    if (box == &testToneBox)
    {
        testTone = testToneBox.getSelectedId() - 1;
        Parts::XsendInOneJob (wallPlate, { { S::AmpTestTone, testTone } });
    }
}

void XDeviceSetupDelfaAmpScreen::sliderValueChanged (Slider* slider)
{
    auto* wallPlate = Parts::XreachableWallPlateOf (device);

    if (wallPlate == nullptr)
    {
        xupdateAmpInfo();
        return;
    }

    if (slider == &testVolumeSlider)
    {
        testVolume = roundToInt (testVolumeSlider.getValue());
        Parts::XsendInOneJob (wallPlate, { { S::AmpTestVolume, testVolume } });
        repaint();
    }
}

void XDeviceSetupDelfaAmpScreen::timerCallback()
{
    if (! isShowing())
        stopTimer();

    auto* wallPlate = Parts::XreachableWallPlateOf (device);

    if (wallPlate != nullptr && modifyRow == 0)
        wallPlate->XreadDeviceAmpInfo();
}

void XDeviceSetupDelfaAmpScreen::textEditorReturnKeyPressed (TextEditor& editor)  { xcheckAmpName (editor); }
void XDeviceSetupDelfaAmpScreen::textEditorEscapeKeyPressed (TextEditor& editor)  { xcheckAmpName (editor); }
void XDeviceSetupDelfaAmpScreen::textEditorFocusLost (TextEditor& editor)         { xcheckAmpName (editor); }

String XDeviceSetupDelfaAmpScreen::XgetTestVolumeText() const
{
    // Any value the unit reports: 64-bit, so that the difference never overflows.
    return String ((int64) testVolume - C_ampMaxTestVolume) + "dB";
}

void XDeviceSetupDelfaAmpScreen::paint (Graphics& g)
{
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    const int width = getWidth();
    const int m = microphoneTop, l = loudspeakerTop, s = speakerTestTop;

    Parts::XdrawGroupBox (g, { C_ampMarginX, m, width - 2 * C_ampMarginX, C_ampMicrophoneHeight });
    Parts::XdrawGroupBox (g, { C_ampMarginX, l, width - 2 * C_ampMarginX, C_ampLoudspeakerHeight });
    Parts::XdrawGroupBox (g, { C_ampMarginX, s, width - 2 * C_ampMarginX, C_ampSpeakerTestHeight });

    Parts::XdrawGroupTitle (g, "Microphone", { C_ampTitleX, m + C_ampTitleOffset, C_ampTitleWidth, C_ampTitleHeight });
    Parts::XdrawGroupTitle (g, "Loudspeakers", { C_ampTitleX, l + C_ampTitleOffset, C_ampTitleWidth, C_ampTitleHeight });
    Parts::XdrawGroupTitle (g, "Speaker Test", { C_ampTitleX, s + C_ampTitleOffset, C_ampTitleWidth, C_ampTitleHeight });

    Parts::XdrawCaption (g, "Microphone Name :", { C_ampCaptionX, m + C_ampNameRowOffset[0], C_ampMicrophoneCaptionWidth, C_ampCaptionHeight });

    for (int channel = 0; channel < C_channels; ++channel)
        Parts::XdrawCaption (g, C_ampChannelCaption[channel], { C_ampCaptionX, l + C_ampNameRowOffset[channel + 1], C_ampChannelCaptionWidth, C_ampCaptionHeight },
                             Justification::centredRight);

    Parts::XdrawCaption (g, "Test Tone :", { C_ampCaptionX, l + C_ampTestToneOffset, C_ampChannelCaptionWidth, C_ampCaptionHeight },
                         Justification::centredRight);
    Parts::XdrawCaption (g, "Test Volume :", { C_ampCaptionX, l + C_ampTestVolumeOffset, C_ampChannelCaptionWidth, C_ampCaptionHeight },
                         Justification::centredRight);

    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);

    for (const int offset : C_ampSeparatorOffset)
        g.drawHorizontalLine (l + offset, (float) C_ampSeparatorInset, (float) (width - C_ampSeparatorInset));

    xdrawIndicators (g);

    g.setColour (C_ampIndicatorTextColour);
    g.drawText (XgetTestVolumeText(), C_ampVolumeTextX, l + C_ampTestVolumeOffset, C_ampStatusTextWidth, C_ampRowHeight,
                Justification::centredLeft, true);
}

void XDeviceSetupDelfaAmpScreen::xdrawIndicators (Graphics& g)
{
    const auto circle = [] (int y) { return Rectangle<float> ((float) C_indicatorX, (float) y, (float) C_indicatorSize, (float) C_indicatorSize); };
    const auto ring = [&] (int y, Colour colour)
    {
        g.setColour (colour);
        g.drawEllipse (circle (y), C_ampRingLineWidth);
    };
    const auto disc = [&] (int y, const String& mark)
    {
        g.setColour (C_ampIndicatorColour);
        g.fillEllipse (circle (y));

        if (mark.isNotEmpty())
        {
            g.setColour (C_ampIndicatorTextColour);
            g.setFont (C_ampMarkFontSize);
            g.drawText (mark, circle (y), Justification::centred, false);
            g.setFont (XLookAndFeel::C_fontSizeLarge);
        }
    };
    const auto text = [&] (const String& words, int y, Colour colour)
    {
        g.setColour (colour);
        g.drawText (words, C_ampStatusTextX, y, C_ampStatusTextWidth, C_ampRowHeight, Justification::centredLeft, true);
    };

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    const int m = microphoneTop, l = loudspeakerTop;

    switch (inputStatus)
    {
        case 0:
            ring (m + C_microphoneCircleOffset, C_ampIndicatorColour);
            text ("PoE Power off", m + C_ampMicrophoneTextOffset, C_ampIndicatorTextColour);
            break;

        case 1:
            disc (m + C_microphoneCircleOffset, {});
            text ("PoE Active", m + C_ampMicrophoneTextOffset, C_ampIndicatorTextColour);
            break;

        default:
            break;
    }

    for (int channel = 0; channel < C_channels; ++channel)
    {
        const int circleY = l + C_channelCircleOffset[channel];

        switch (outputStatus[channel])
        {
            case 0:
                ring (circleY, C_ampIndicatorColour);
                text ("Not Connected", l + C_ampStateTextOffset[channel], C_ampIndicatorTextColour);
                break;

            case 1:
                ring (circleY, C_ampFaultColour);
                text ("Cable Fault", l + C_ampFaultTextOffset[channel], C_ampFaultColour);
                break;

            case 2:
            case 3:
                disc (circleY, outputStatus[channel] == 2 ? "2" : "1");
                text ("Connected", l + C_ampStateTextOffset[channel], C_ampIndicatorTextColour);
                break;

            default:
                break;
        }
    }
}

void XDeviceSetupDelfaAmpScreen::resized()
{
    const int m = microphoneTop, l = loudspeakerTop, s = speakerTestTop;

    for (int row = 0; row < C_nameRows; ++row)
    {
        const int y = (row == 0 ? m : l) + C_ampNameRowOffset[row];
        nameEditors[row].setBounds (C_ampEditorX, y, C_ampEditorWidth, C_ampRowHeight);
        modifyButtons[row].setBounds (C_ampModifyX, y, C_ampRowButtonWidth, C_ampRowHeight);
        applyButtons[row].setBounds (C_ampModifyX, y, C_ampRowButtonWidth, C_ampRowHeight);
        cancelButtons[row].setBounds (C_ampCancelX, y, C_ampRowButtonWidth, C_ampRowHeight);
    }

    for (int channel = 0; channel < C_channels; ++channel)
        testButtons[channel].setBounds (C_ampTestButtonX, l + C_ampTestButtonOffset[channel], C_ampTestButtonWidth, C_ampRowHeight);

    testToneBox.setBounds (C_ampEditorX, l + C_ampTestToneOffset, C_ampEditorWidth, C_ampRowHeight);
    testVolumeSlider.setBounds (C_ampEditorX, l + C_ampTestVolumeOffset, C_ampEditorWidth, C_ampRowHeight);
    allSpeakersTestButton.setBounds ((getWidth() - C_ampAllTestWidth) / 2, s + C_ampAllTestOffset, C_ampAllTestWidth, C_ampRowHeight);
}
