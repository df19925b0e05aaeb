#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLogger.h"

class XScrollWindow;

/*  The "Debug Info" page of the preferences: the log's level for the rest of this run (never
    saved), where the log file lies, the switches "Log to logfile" and "Generate DSP debug data"
    (saved with the settings), and the program's release notes in a scrolling viewer.
    Message thread only. */
class XConsolePreferenceDebugScreen : public Component,
                                      public ComboBox::Listener,
                                      public Button::Listener
{
public:
    XConsolePreferenceDebugScreen();
    ~XConsolePreferenceDebugScreen() override;

    // Shows the log level, the log file and the switches, lays the release notes out and takes
    // its height (495).
    void XactivateScreen();

    static constexpr int C_debugLevelCount = 5;
    static const XLogLevel C_debugLevelNum[C_debugLevelCount];
    static const int C_debugLevelName[C_debugLevelCount];

    static constexpr int C_debugTop = 10;
    static constexpr int C_releaseNoteTop = 175;

    ComboBox& XgetLevelList() noexcept             { return levelList; }
    Label& XgetLogFileText() noexcept              { return logFileText; }
    ToggleButton& XgetLogToFileSwitch() noexcept   { return logToFileSwitch; }
    ToggleButton& XgetDSPDebugSwitch() noexcept    { return dspDebugSwitch; }
    Label& XgetWarning() noexcept                  { return warning; }
    XScrollWindow& XgetReleaseNoteViewer() noexcept    { return *releaseNoteViewer; }
    Label& XgetReleaseNoteText() noexcept          { return releaseNoteText; }

    void paint (Graphics& g) override;
    void resized() override;
    void comboBoxChanged (ComboBox* list) override;
    void buttonClicked (Button* button) override;

private:
    // Gives the release-note text the width and its laid-out height + 50.
    void xlayOutReleaseNote();

    Label levelCaption, logFileCaption, logToFileCaption, dspDebugCaption;
    Label warning;
    ComboBox levelList;
    Label logFileText;
    ToggleButton logToFileSwitch, dspDebugSwitch;
    std::unique_ptr<XScrollWindow> releaseNoteViewer;
    Label releaseNoteText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsolePreferenceDebugScreen)
};
