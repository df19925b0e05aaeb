#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

/*  Asks the user to choose one entry of a list: a prompt and a combo box, Ok and Cancel. Shown in
    a modal window through XModalDialog; the owner reads XgetSelectedIndex when its dialog ID
    ends with 0 (accepted). Cancel always reports -1 with result 1. */
class XAsyncUserSelectionDialog : public XBaseDialog,
                                  public Component,
                                  public Button::Listener,
                                  public XSingletonDialog<XAsyncUserSelectionDialog>
{
public:
    XAsyncUserSelectionDialog();
    ~XAsyncUserSelectionDialog() override = default;

    // 400 × 200, item height 25, the title font size.
    void XsetDialogDefaultSize();
    void XsetDialogSize (int width, int height, int itemHeight, int fontSize);

    // Sets the prompt and the options (item IDs 1 to n in the array's order) and preselects the
    // option of the index, or none when the index is outside the list.
    void XsetOptionList (const String& prompt, const StringArray& options, int index);

    // The 0-based index of the chosen option; -1 for none.
    int XgetSelectedIndex() const noexcept    { return selectedIndex; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    int selectedIndex = -1;
    int width = 400;
    int height = 200;
    int fontSize = 0;
    int itemHeight = 25;
    Label prompt;
    ComboBox options;
    TextButton okButton;
    TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XAsyncUserSelectionDialog)
};
