/*
 * Builds the three-page preferences dialog and passes each tab change to the page shown, which
 * then reloads itself from the settings. Control runs from the tab bar through currentTabChanged()
 * to xactivateTab(), and XloadDialogData() takes the same way for the tab already open. Pages and
 * scroll windows hang on static pointers shared by construction, layout and destruction, so one
 * dialog may exist at a time. Widths come down from resized(), while a page sets its own height
 * when activated.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceDebugScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceEditingScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceGeneralScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleSettingsFile.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    constexpr int C_preferenceLabelGeneral = 214, C_preferenceLabelLookAndFeel = 412, C_preferenceLabelDebug = 379, C_preferenceLabelDone = 219;
}

XConsolePreferenceDialog::XConsolePreferenceDialog()
    : TabbedComponent (TabbedButtonBar::TabsAtTop),
      doneButton (XLabelText::XgetLabel (C_preferenceLabelDone))
{
    // The dialog keeps ownership of these six objects: the false arguments below hand it neither
    // to the scroll windows nor to the tabs. All six are set before the first addTab(), because
    // that call can already come back through currentTabChanged().
    C_generalScreen = new XConsolePreferenceGeneralScreen();
    C_generalScroll = new XScrollWindow();
    C_editingScreen = new XConsolePreferenceEditingScreen();
    C_editingScroll = new XScrollWindow();
    C_debugScreen = new XConsolePreferenceDebugScreen();
    C_debugScroll = new XScrollWindow();
    C_generalScroll->setViewedComponent (C_generalScreen, false);
    C_editingScroll->setViewedComponent (C_editingScreen, false);
    C_debugScroll->setViewedComponent (C_debugScreen, false);

    const auto colour = XGUIConstant::C_dialogScreenBackgroundColour;
    addTab (XLabelText::XgetLabel (C_preferenceLabelGeneral), colour, C_generalScroll, false);
    addTab (XLabelText::XgetLabel (C_preferenceLabelLookAndFeel), colour, C_editingScroll, false);
    addTab (XLabelText::XgetLabel (C_preferenceLabelDebug), colour, C_debugScroll, false);
    setTabBarDepth (C_tabBarDepth);

    // On the tabbed component itself, so that it floats over the pages.
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
    setSize (C_initialWidth, C_initialHeight);
}

XConsolePreferenceDialog::~XConsolePreferenceDialog()
{
    doneButton.removeListener (this);
    // The tabs do not own their scroll windows; they go before the screens they show.
    clearTabs();
    for (auto* scroll : { C_generalScroll, C_editingScroll, C_debugScroll })
        scroll->setViewedComponent (nullptr, false);
    // The static pointer is cleared before the object is destroyed, so the null checks in
    // resized() and xactivateTab() never meet a dangling one.
    delete std::exchange (C_generalScreen, nullptr);
    delete std::exchange (C_generalScroll, nullptr);
    delete std::exchange (C_editingScreen, nullptr);
    delete std::exchange (C_editingScroll, nullptr);
    delete std::exchange (C_debugScreen, nullptr);
    delete std::exchange (C_debugScroll, nullptr);
}

void XConsolePreferenceDialog::xactivateTab (int index)
{
    currentTab = index;
    // Tabs are added before the screens could be shown; nothing to load until all are there.
    if (C_debugScroll == nullptr || getNumTabs() < 3)
        return;
    if (index == C_generalTab)
        C_generalScreen->XactivateScreen();
    else if (index == C_editingTab)
        C_editingScreen->XactivateScreen();
    else if (index == C_debugTab)
        C_debugScreen->XactivateScreen();
}

void XConsolePreferenceDialog::XloadDialogData()
{
    xactivateTab (getCurrentTabIndex());
}

void XConsolePreferenceDialog::currentTabChanged (int newCurrentTabIndex, const String&)
{
    // Showing a page brings it to the front of its siblings, so the button is raised again,
    // without taking the keyboard focus.
    doneButton.toFront (false);
    xactivateTab (newCurrentTabIndex);
}

void XConsolePreferenceDialog::paint (Graphics& g)
{
    TabbedComponent::paint (g);
    g.setColour (Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XConsolePreferenceDialog::resized()
{
    // The base class stretches the pages over the whole content area, so the smaller scroll window
    // sizes must be set after it.
    TabbedComponent::resized();
    const int w = getWidth();
    const int h = getHeight();
    // At the initial 580 x 420 the pages are 556 wide and the scroll windows 576 x 341, which
    // leaves room for the button at y 371. Below a width of 454 the pages stay at 430.
    const int screenWidth = jmax (C_narrowestScreenWidth, w - 24);
    for (auto* scroll : { C_generalScroll, C_editingScroll, C_debugScroll })
        if (scroll != nullptr)
            scroll->setSize (w - 4, h - 79);
    for (Component* screen : { (Component*) C_generalScreen, (Component*) C_editingScreen, (Component*) C_debugScreen })
        if (screen != nullptr)
            screen->setSize (screenWidth, screen->getHeight());
    doneButton.setBounds ((w - 74) / 2, h - 49, 70, 30);
}

void XConsolePreferenceDialog::buttonClicked (Button* button)
{
    if (button != &doneButton)
        return;
    // The dialog closes with the same result whether or not there was something to write.
    if (XSystemSetting::XgetInstance()->settingsModified)
        XConsoleSettingsFile::XsaveOrWarn();
    XcloseDialog (C_doneResult);
}
