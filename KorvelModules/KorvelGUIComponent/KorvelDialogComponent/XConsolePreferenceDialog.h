#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XConsolePreferenceGeneralScreen;
class XConsolePreferenceEditingScreen;
class XConsolePreferenceDebugScreen;
class XScrollWindow;

/*  The designer's preferences: the tabs "General", "Look & Feel" and "Debug Info", each a screen
    in a scroll window, and "Done". The screens' choices take effect at once; "Done" writes the
    settings file when they changed and ends the dialog with 0. A failed write is told to the
    user and leaves the settings marked changed, so that the next "Done" writes again.
    Message thread only. */
class XConsolePreferenceDialog : public XBaseDialog,
                                 public TabbedComponent,
                                 public Button::Listener,
                                 public XSingletonDialog<XConsolePreferenceDialog>
{
public:
    XConsolePreferenceDialog();
    ~XConsolePreferenceDialog() override;

    // Records the current tab and shows its screen from the settings; the opener calls it
    // before showing the dialog.
    void XloadDialogData();

    void currentTabChanged (int newCurrentTabIndex, const String& newCurrentTabName) override;
    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

    int XgetCurrentTab() const noexcept        { return currentTab; }
    TextButton& XgetDoneButton() noexcept      { return doneButton; }

    static constexpr int C_generalTab = 0, C_editingTab = 1, C_debugTab = 2;
    static constexpr int C_doneResult = 0;
    static constexpr int C_initialWidth = 580, C_initialHeight = 420, C_tabBarDepth = 25;
    static constexpr int C_narrowestScreenWidth = 430;

    static inline XConsolePreferenceGeneralScreen* C_generalScreen = nullptr;
    static inline XScrollWindow* C_generalScroll = nullptr;
    static inline XConsolePreferenceEditingScreen* C_editingScreen = nullptr;
    static inline XScrollWindow* C_editingScroll = nullptr;
    static inline XConsolePreferenceDebugScreen* C_debugScreen = nullptr;
    static inline XScrollWindow* C_debugScroll = nullptr;

private:
    void xactivateTab (int index);

    TextButton doneButton;
    int currentTab = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsolePreferenceDialog)
};
