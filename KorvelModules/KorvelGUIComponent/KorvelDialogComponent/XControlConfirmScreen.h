#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogScreenListener.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

/*  The confirm screen of the controller-configuration dialogs: a question, an optional password
    row (a red note and a masked editor), "Apply" and "Cancel". It judges nothing: "Apply" or
    Return in the editor reports action 0, "Cancel" or Escape action 3, and the owner reads the
    typed password. */
class XControlConfirmScreen : public Button::Listener,
                              public Component,
                              public TextEditor::Listener
{
public:
    XControlConfirmScreen();
    ~XControlConfirmScreen() override;

    void XaddScreenListener (XDialogScreenListener* listener)       { screenListeners.add (listener); }
    void XremoveScreenListener (XDialogScreenListener* listener)    { screenListeners.remove (listener); }

    String XgetPassword() const     { return passwordEditor.getText(); }
    // Shows the text, empties the password editor, shows the password row exactly when a
    // password is needed and lays the screen out.
    void XsetMessage (const String& text, bool passwordNeeded);
    // Called on every change of the password text; the Apply button stays as it is.
    void xdisplayOkButton() {}

    bool XisPasswordNeeded() const noexcept     { return passwordNeeded; }
    Label& XgetMessageLabel() noexcept          { return messageLabel; }
    Label& XgetPasswordLabel() noexcept         { return passwordLabel; }
    TextEditor& XgetPasswordEditor() noexcept   { return passwordEditor; }
    Button& XgetApplyButton() noexcept          { return applyButton; }
    Button& XgetCancelButton() noexcept         { return cancelButton; }

    static constexpr juce_wchar C_passwordCharacter = 0x2022;

    void buttonClicked (Button* button) override;
    void paint (Graphics& g) override;
    void resized() override;
    void textEditorTextChanged (TextEditor&) override             { xdisplayOkButton(); }
    void textEditorReturnKeyPressed (TextEditor&) override;
    void textEditorEscapeKeyPressed (TextEditor&) override;
    void textEditorFocusLost (TextEditor&) override {}

private:
    void xsendScreenAction (KorvelDialogScreenAction action);

    ListenerList<XDialogScreenListener> screenListeners;
    Label messageLabel;
    Label passwordLabel;
    XTextEditor passwordEditor;
    TextButton applyButton;
    TextButton cancelButton;
    bool passwordNeeded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlConfirmScreen)
};
