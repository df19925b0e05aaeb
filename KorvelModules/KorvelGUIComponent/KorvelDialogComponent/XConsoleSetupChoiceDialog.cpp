/*
 * Builds the list from a name table filtered by a predicate, and turns the selection back into a
 * table index when Ok closes the dialog. The two subclasses differ only in the prompt, table,
 * range and predicate they hand to the base constructor. That constructor leaves the list empty,
 * so XloadDialogData must run before a showing.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleSetupChoiceDialog.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePreferenceGeneralScreen.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XSystemSetting.h"

namespace
{
    constexpr int C_choiceLabelOk = 79, C_choiceLabelRegionPrompt = 533, C_choiceLabelLanguagePrompt = 715;
}

// names is kept as a pointer, so the table must outlive the dialog. count is the exclusive end of
// the table, not the number of entries after firstIndex.
XConsoleSetupChoiceDialog::XConsoleSetupChoiceDialog (const String& promptText, const String* names, int firstIndex,
                                                      int count, XOffered offered)
    : okButton (XLabelText::XgetLabel (C_choiceLabelOk)),
      entryNames (names), first (firstIndex), entryCount (count), isOffered (offered)
{
    prompt.setText (promptText, dontSendNotification);
    prompt.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    prompt.setJustificationType (Justification::centred);
    prompt.setInterceptsMouseClicks (false, false);
    XConsoleDialogLayout::XsetupList (choiceList, Justification::centred);
    okButton.addListener (this);
    for (Component* child : std::initializer_list<Component*> { &prompt, &choiceList, &okButton })
        addAndMakeVisible (child);
    setSize (C_initialWidth, C_initialHeight);
}

XConsoleSetupChoiceDialog::~XConsoleSetupChoiceDialog()
{
    okButton.removeListener (this);
}

void XConsoleSetupChoiceDialog::XloadDialogData()
{
    choiceList.clear (sendNotificationAsync);
    // The item ID is the table index plus one because a ComboBox reserves ID 0 for no selection.
    // Index 3 gets ID 4 and comes back as 3, even when entries before it are left out.
    for (int index = first; index < entryCount; ++index)
        if (isOffered (index))
            choiceList.addItem (entryNames[index], index + 1);
    // With nothing offered the selection stays empty and Ok ends with -1.
    if (choiceList.getNumItems() > 0)
        choiceList.setSelectedItemIndex (0, sendNotificationAsync);
}

void XConsoleSetupChoiceDialog::resized()
{
    const int w = getWidth();
    prompt.setBounds (0, 20, w, 90);
    choiceList.setBounds (50, 110, w - 100, 25);
    okButton.setBounds ((w - 70) / 2, getHeight() - 40, 70, 30);
}

void XConsoleSetupChoiceDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (XgetSelectedId());
}

// "All" (index 0) is never a choice.
XConsoleRegionSetupDialog::XConsoleRegionSetupDialog()
    : XConsoleSetupChoiceDialog (XLabelText::XgetLabel (C_choiceLabelRegionPrompt), XSystemSetting::C_regionName, 1,
                                 XSystemSetting::C_regionCount, &XConsolePreferenceGeneralScreen::XisRegionOffered)
{
}

// Starts at 0: unlike in the region table, the first entry here can be a choice.
XConsoleLanguageSetupDialog::XConsoleLanguageSetupDialog()
    : XConsoleSetupChoiceDialog (XLabelText::XgetLabel (C_choiceLabelLanguagePrompt), XSystemSetting::C_languageName, 0,
                                 C_languageCount, &XConsolePreferenceGeneralScreen::XisLanguageOffered)
{
}
