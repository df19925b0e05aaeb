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

    const String C_rowPrefix[Screen::C_nameRows] = { "Mic ", "Channel 1 ", "Channel 2 ", "Channel 3 ", "Channel 4 " };
    const String C_channelCaption[Screen::C_channels] = { "Channel 1 :", "Channel 2 :", "Channel 3 :", "Channel 4 :" };
    const String C_testToneNames[] = { "Pink Noise", "White Noise", "1KHz" };

    // The test volume's range: shown as (value - 50) dB.
    constexpr int C_maxTestVolume = 50;

    // Layout, below the group tops m (microphone), l (loudspeakers) and s (speaker test).
    constexpr int C_marginX = 50, C_microphoneHeight = 80, C_loudspeakerHeight = 320, C_speakerTestHeight = 55;
    constexpr int C_titleX = 55, C_titleOffset = 2, C_titleWidth = 400, C_titleHeight = 15;
    constexpr int C_captionX = 75, C_captionHeight = 20, C_microphoneCaptionWidth = 120, C_channelCaptionWidth = 100;
    constexpr int C_editorX = 195, C_editorWidth = 200, C_rowHeight = 20;
    constexpr int C_modifyX = 405, C_cancelX = 465, C_rowButtonWidth = 50;
    constexpr int C_nameRowOffset[Screen::C_nameRows] = { 20, 20, 75, 130, 185 };
    constexpr int C_testButtonX = 335, C_testButtonWidth = 60;
    constexpr int C_testButtonOffset[Screen::C_channels] = { 45, 100, 155, 215 };
    constexpr int C_testToneOffset = 265, C_testVolumeOffset = 290;
    constexpr int C_allTestWidth = 120, C_allTestOffset = 20;
    constexpr int C_separatorInset = 110;
    constexpr int C_separatorOffset[] = { 70, 125, 180, 240 };
    constexpr int C_statusTextX = 225, C_statusTextWidth = 150;
    constexpr int C_microphoneTextOffset = 45;
    // Where each channel's status text sits below l: "Cable Fault" and the other texts.
    constexpr int C_faultTextOffset[Screen::C_channels] = { 45, 102, 157, 217 };
    constexpr int C_stateTextOffset[Screen::C_channels] = { 45, 100, 155, 215 };
    constexpr int C_volumeTextX = 405;
    constexpr float C_ringLineWidth = 2.0f;
    constexpr float C_markFontSize = 12.0f;

    const Colour C_indicatorColour = Colours::green;
    const Colour C_faultColour = Colours::red;
    const Colour C_indicatorTextColour = Colours::black;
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

    for (int tone = 0; tone < (int) std::size (C_testToneNames); ++tone)
        testToneBox.addItem (C_testToneNames[tone], tone + 1);

    testToneBox.addListener (this);
    addAndMakeVisible (testToneBox);

    testVolumeSlider.setSliderStyle (Slider::LinearHorizontal);
    testVolumeSlider.setTextBoxStyle (Slider::NoTextBox, false, 0, 0);
    testVolumeSlider.setRange (0.0, (double) C_maxTestVolume, 1.0);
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
    return row >= 0 && Parts::XcheckName (editor, C_rowPrefix[row], names[row]);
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
    return String ((int64) testVolume - C_maxTestVolume) + "dB";
}

void XDeviceSetupDelfaAmpScreen::paint (Graphics& g)
{
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    const int width = getWidth();
    const int m = microphoneTop, l = loudspeakerTop, s = speakerTestTop;

    Parts::XdrawGroupBox (g, { C_marginX, m, width - 2 * C_marginX, C_microphoneHeight });
    Parts::XdrawGroupBox (g, { C_marginX, l, width - 2 * C_marginX, C_loudspeakerHeight });
    Parts::XdrawGroupBox (g, { C_marginX, s, width - 2 * C_marginX, C_speakerTestHeight });

    Parts::XdrawGroupTitle (g, "Microphone", { C_titleX, m + C_titleOffset, C_titleWidth, C_titleHeight });
    Parts::XdrawGroupTitle (g, "Loudspeakers", { C_titleX, l + C_titleOffset, C_titleWidth, C_titleHeight });
    Parts::XdrawGroupTitle (g, "Speaker Test", { C_titleX, s + C_titleOffset, C_titleWidth, C_titleHeight });

    Parts::XdrawCaption (g, "Microphone Name :", { C_captionX, m + C_nameRowOffset[0], C_microphoneCaptionWidth, C_captionHeight });

    for (int channel = 0; channel < C_channels; ++channel)
        Parts::XdrawCaption (g, C_channelCaption[channel], { C_captionX, l + C_nameRowOffset[channel + 1], C_channelCaptionWidth, C_captionHeight },
                             Justification::centredRight);

    Parts::XdrawCaption (g, "Test Tone :", { C_captionX, l + C_testToneOffset, C_channelCaptionWidth, C_captionHeight },
                         Justification::centredRight);
    Parts::XdrawCaption (g, "Test Volume :", { C_captionX, l + C_testVolumeOffset, C_channelCaptionWidth, C_captionHeight },
                         Justification::centredRight);

    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);

    for (const int offset : C_separatorOffset)
        g.drawHorizontalLine (l + offset, (float) C_separatorInset, (float) (width - C_separatorInset));

    xdrawIndicators (g);

    g.setColour (C_indicatorTextColour);
    g.drawText (XgetTestVolumeText(), C_volumeTextX, l + C_testVolumeOffset, C_statusTextWidth, C_rowHeight,
                Justification::centredLeft, true);
}

void XDeviceSetupDelfaAmpScreen::xdrawIndicators (Graphics& g)
{
    const auto circle = [] (int y) { return Rectangle<float> ((float) C_indicatorX, (float) y, (float) C_indicatorSize, (float) C_indicatorSize); };
    const auto ring = [&] (int y, Colour colour)
    {
        g.setColour (colour);
        g.drawEllipse (circle (y), C_ringLineWidth);
    };
    const auto disc = [&] (int y, const String& mark)
    {
        g.setColour (C_indicatorColour);
        g.fillEllipse (circle (y));

        if (mark.isNotEmpty())
        {
            g.setColour (C_indicatorTextColour);
            g.setFont (C_markFontSize);
            g.drawText (mark, circle (y), Justification::centred, false);
            g.setFont (XLookAndFeel::C_fontSizeLarge);
        }
    };
    const auto text = [&] (const String& words, int y, Colour colour)
    {
        g.setColour (colour);
        g.drawText (words, C_statusTextX, y, C_statusTextWidth, C_rowHeight, Justification::centredLeft, true);
    };

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    const int m = microphoneTop, l = loudspeakerTop;

    switch (inputStatus)
    {
        case 0:
            ring (m + C_microphoneCircleOffset, C_indicatorColour);
            text ("PoE Power off", m + C_microphoneTextOffset, C_indicatorTextColour);
            break;

        case 1:
            disc (m + C_microphoneCircleOffset, {});
            text ("PoE Active", m + C_microphoneTextOffset, C_indicatorTextColour);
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
                ring (circleY, C_indicatorColour);
                text ("Not Connected", l + C_stateTextOffset[channel], C_indicatorTextColour);
                break;

            case 1:
                ring (circleY, C_faultColour);
                text ("Cable Fault", l + C_faultTextOffset[channel], C_faultColour);
                break;

            case 2:
            case 3:
                disc (circleY, outputStatus[channel] == 2 ? "2" : "1");
                text ("Connected", l + C_stateTextOffset[channel], C_indicatorTextColour);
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
        const int y = (row == 0 ? m : l) + C_nameRowOffset[row];
        nameEditors[row].setBounds (C_editorX, y, C_editorWidth, C_rowHeight);
        modifyButtons[row].setBounds (C_modifyX, y, C_rowButtonWidth, C_rowHeight);
        applyButtons[row].setBounds (C_modifyX, y, C_rowButtonWidth, C_rowHeight);
        cancelButtons[row].setBounds (C_cancelX, y, C_rowButtonWidth, C_rowHeight);
    }

    for (int channel = 0; channel < C_channels; ++channel)
        testButtons[channel].setBounds (C_testButtonX, l + C_testButtonOffset[channel], C_testButtonWidth, C_rowHeight);

    testToneBox.setBounds (C_editorX, l + C_testToneOffset, C_editorWidth, C_rowHeight);
    testVolumeSlider.setBounds (C_editorX, l + C_testVolumeOffset, C_editorWidth, C_rowHeight);
    allSpeakersTestButton.setBounds ((getWidth() - C_allTestWidth) / 2, s + C_allTestOffset, C_allTestWidth, C_rowHeight);
}
