#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetBaseScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

/*  The full-screen password entry: one line of message and, when asked for, a masked password
    field, with OK and CANCEL. It judges nothing: OK or Return reports action 13 and CANCEL or
    Escape action 3 to the screen listeners, and the owner reads the typed text. */
class PalvetConfigConfirmScreen : public PalvetBaseScreen,
                                  public TextEditor::Listener
{
public:
    PalvetConfigConfirmScreen();
    ~PalvetConfigConfirmScreen() override;

    // Shows the text, empties the field, shows the field only when a password is wanted and
    // lays the screen out again.
    void XsetMessage (String message, bool passwordWanted);
    String XgetPassword() const;

    bool XisPasswordWanted() const noexcept    { return passwordWanted; }

    Button& XgetOkButton() noexcept                { return okButton; }
    Button& XgetCancelButton() noexcept            { return cancelButton; }
    TextEditor& XgetPasswordField() noexcept       { return passwordField; }
    Label& XgetMessageLabel() noexcept             { return messageLabel; }

    static constexpr float C_passwordFontHeight = 28.0f;
    static constexpr juce_wchar C_passwordCharacter = 0x2022;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void textEditorTextChanged (TextEditor&) override;
    void textEditorReturnKeyPressed (TextEditor&) override;
    void textEditorEscapeKeyPressed (TextEditor&) override;
    void textEditorFocusLost (TextEditor&) override;

private:
    TextButton okButton;
    TextButton cancelButton;
    XTextEditor passwordField;
    Label messageLabel;
    bool passwordWanted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalvetConfigConfirmScreen)
};
