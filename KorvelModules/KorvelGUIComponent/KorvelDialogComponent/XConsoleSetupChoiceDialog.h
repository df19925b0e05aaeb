#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

/*  A prompt, a list and "Ok": asks for one choice among the entries the current edition offers
    and ends with the chosen index (the item ID - 1), -1 with nothing chosen. It writes no setting:
    the opener does what the answer asks. The region and language dialogs are the two kinds.
    Message thread only. */
class XConsoleSetupChoiceDialog : public XBaseDialog,
                                  public Component,
                                  public Button::Listener
{
public:
    ~XConsoleSetupChoiceDialog() override;

    // Fills the list again with the offered entries and selects the first; the opener calls it
    // before showing the dialog.
    void XloadDialogData();
    // The chosen index; -1 when nothing is selected.
    int XgetSelectedId() const    { return choiceList.getSelectedId() - 1; }

    static constexpr int C_initialWidth = 500, C_initialHeight = 230;
    // A window closed by its title bar chose nothing (1 would read as a choice).
    static constexpr int C_noChoiceResult = -1;
    int XgetCancelResult() const override    { return C_noChoiceResult; }

    Label& XgetPrompt() noexcept          { return prompt; }
    ComboBox& XgetChoiceList() noexcept   { return choiceList; }
    TextButton& XgetOkButton() noexcept   { return okButton; }

    void resized() override;
    void buttonClicked (Button* button) override;

protected:
    // The offered entries: index and name, for each index the table lists.
    using XOffered = bool (*) (int index);
    XConsoleSetupChoiceDialog (const String& promptText, const String* names, int firstIndex, int count, XOffered offered);

private:
    Label prompt;
    ComboBox choiceList;
    TextButton okButton;
    const String* entryNames;
    int first, entryCount;
    XOffered isOffered;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleSetupChoiceDialog)
};

// Asks for the region at the first start; ends with the region index.
class XConsoleRegionSetupDialog : public XConsoleSetupChoiceDialog,
                                  public XSingletonDialog<XConsoleRegionSetupDialog>
{
public:
    XConsoleRegionSetupDialog();
};

// Asks for the user-interface language; ends with the language index.
class XConsoleLanguageSetupDialog : public XConsoleSetupChoiceDialog,
                                    public XSingletonDialog<XConsoleLanguageSetupDialog>
{
public:
    XConsoleLanguageSetupDialog();
};
