#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceDebugScreen.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    constexpr int C_debugLabelDebugGroup = 379, C_debugLabelReleaseGroup = 740, C_debugLabelLevel = 384, C_debugLabelLogFile = 385,
                  C_debugLabelLogToFile = 664, C_debugLabelDSPDebug = 712, C_debugLabelWarning = 713;
    constexpr int C_debugTitleWidth = 400;
    // The release notes are laid out this much narrower than the screen.
    constexpr int C_releaseNoteMargin = 160;
}

const XLogLevel XConsolePreferenceDebugScreen::C_debugLevelNum[C_debugLevelCount] = {
    XLogLevelNone, XLogLevelError, XLogLevelWarning, XLogLevelInfo, XLogLevelDebug
};
const int XConsolePreferenceDebugScreen::C_debugLevelName[C_debugLevelCount] = { 389, 390, 391, 392, 393 };

XConsolePreferenceDebugScreen::XConsolePreferenceDebugScreen()
    : releaseNoteViewer (std::make_unique<XScrollWindow>())
{
    XConsoleDialogLayout::XsetupFieldLabel (levelCaption, XLabelText::XgetLabel (C_debugLabelLevel));
    XConsoleDialogLayout::XsetupFieldLabel (logFileCaption, XLabelText::XgetLabel (C_debugLabelLogFile));
    XConsoleDialogLayout::XsetupFieldLabel (logToFileCaption, XLabelText::XgetLabel (C_debugLabelLogToFile));
    XConsoleDialogLayout::XsetupFieldLabel (dspDebugCaption, XLabelText::XgetLabel (C_debugLabelDSPDebug));
    XConsoleDialogLayout::XsetupNote (warning, XLabelText::XgetLabel (C_debugLabelWarning), Justification::centredRight);

    XConsoleDialogLayout::XsetupList (levelList, Justification::centredRight);
    for (int i = 0; i < C_debugLevelCount; ++i)
        levelList.addItem (XLabelText::XgetLabel (C_debugLevelName[i]), i + 1);

    logFileText.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    logFileText.setJustificationType (Justification::centredRight);
    logFileText.setInterceptsMouseClicks (false, false);

    releaseNoteText.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    releaseNoteText.setJustificationType (Justification::topLeft);
    releaseNoteText.setColour (Label::textColourId, Colours::grey);
    releaseNoteText.setColour (Label::backgroundColourId, Colours::lightgrey);
    releaseNoteText.setInterceptsMouseClicks (false, false);
    releaseNoteText.setText (XSystemSetting::C_swReleaseNote, dontSendNotification);
    releaseNoteViewer->setViewedComponent (&releaseNoteText, false);

    levelList.addListener (this);
    logToFileSwitch.addListener (this);
    dspDebugSwitch.addListener (this);

    for (Component* child : std::initializer_list<Component*> { &levelCaption, &logFileCaption, &logToFileCaption,
                                                                &dspDebugCaption, &warning, &levelList, &logFileText,
                                                                &logToFileSwitch, &dspDebugSwitch, releaseNoteViewer.get() })
        addAndMakeVisible (child);
}

XConsolePreferenceDebugScreen::~XConsolePreferenceDebugScreen()
{
    levelList.removeListener (this);
    logToFileSwitch.removeListener (this);
    dspDebugSwitch.removeListener (this);
    releaseNoteViewer->setViewedComponent (nullptr, false);
}

void XConsolePreferenceDebugScreen::XactivateScreen()
{
    auto* settings = XSystemSetting::XgetInstance();
    const int current = XLogger::C_CurrentLogLevel.load();
    int selected = 0;
    for (int i = 0; i < C_debugLevelCount && selected == 0; ++i)
        if (C_debugLevelNum[i] >= current)
            selected = i + 1;
    // The notice comes later and finds the level unchanged; at the tuning level nothing is chosen.
    if (selected > 0)
        levelList.setSelectedId (selected, sendNotificationAsync);
    else
        levelList.setSelectedId (0, dontSendNotification);

    logFileText.setText (settings->systemDataFolder.XgetCopy() + "/" + XLogger::C_logFileName, dontSendNotification);
    logToFileSwitch.setToggleState (settings->LOG_TO_FILE.load(), dontSendNotification);
    dspDebugSwitch.setToggleState (settings->LOG_DSP_DEBUG, dontSendNotification);

    xlayOutReleaseNote();
    setBounds (0, 0, getWidth(), C_debugTop + 485);
}

void XConsolePreferenceDebugScreen::xlayOutReleaseNote()
{
    const int width = jmax (1, getWidth() - C_releaseNoteMargin);
    AttributedString text;
    text.append (releaseNoteText.getText(), releaseNoteText.getFont());
    text.setWordWrap (AttributedString::byWord);
    TextLayout layout;
    layout.createLayout (text, (float) width);
    releaseNoteText.setBounds (0, 0, width, (int) std::ceil (layout.getHeight()) + 50);
}

void XConsolePreferenceDebugScreen::comboBoxChanged (ComboBox* list)
{
    const int id = list->getSelectedId();
    if (list != &levelList || id <= 0 || id > C_debugLevelCount)
        return;
    const int level = (int) C_debugLevelNum[id - 1];
    if (level != XLogger::C_CurrentLogLevel.load())
        XLogger::C_CurrentLogLevel = level;
}

void XConsolePreferenceDebugScreen::buttonClicked (Button* button)
{
    auto* settings = XSystemSetting::XgetInstance();
    if (button == &logToFileSwitch)
        settings->LOG_TO_FILE = button->getToggleState();
    else if (button == &dspDebugSwitch)
        settings->LOG_DSP_DEBUG = button->getToggleState();
    else
        return;
    settings->settingsModified = true;
}

void XConsolePreferenceDebugScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    const int w = getWidth();
    XConsoleDialogLayout::XpaintGroup (g, w, C_debugTop, 155, XLabelText::XgetLabel (C_debugLabelDebugGroup), C_debugTitleWidth);
    XConsoleDialogLayout::XpaintGroup (g, w, C_releaseNoteTop, 280, XLabelText::XgetLabel (C_debugLabelReleaseGroup), C_debugTitleWidth);
}

void XConsolePreferenceDebugScreen::resized()
{
    const int w = getWidth();
    levelCaption.setBounds (70, 30, 120, 20);
    logFileCaption.setBounds (70, 55, 120, 20);
    logToFileCaption.setBounds (70, 80, 120, 20);
    dspDebugCaption.setBounds (70, 105, 120, 20);
    levelList.setBounds (190, 30, w - 260, 20);
    logFileText.setBounds (190, 55, w - 260, 20);
    logToFileSwitch.setBounds (190, 80, w - 260, 20);
    dspDebugSwitch.setBounds (190, 105, w - 260, 20);
    warning.setBounds (190, 130, w - 260, 20);
    releaseNoteViewer->setBounds (70, 195, w - 140, 250);
    xlayOutReleaseNote();
}
