#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

/*  Asks the user for one line of text, optionally shown as bullets: a prompt and a text field,
    Ok and Cancel. Ok or Return accept the text (result 0); Cancel or Escape report an empty text
    (result 1). Shown in a modal window through XModalDialog; the owner reads XgetUserInput when
    its dialog ID ends. */
class XAsyncUserInputDialog : public XBaseDialog,
                              public Component,
                              public Button::Listener,
                              public TextEditor::Listener,
                              public XSingletonDialog<XAsyncUserInputDialog>
{
public:
    XAsyncUserInputDialog();
    ~XAsyncUserInputDialog() override = default;

    // 400 × 200, item height 25, the title font size.
    void XsetDialogDefaultSize();
    void XsetDialogSize (int width, int height, int itemHeight, int fontSize);

    // Sets the prompt and the initial text (which is also the input until the user ends the
    // dialog); the field shows bullets when password is set and the text in clear otherwise.
    void XsetInputValue (const String& prompt, const String& initialText, bool password);

    const String& XgetUserInput() const noexcept    { return userInput; }

    void paint (Graphics& g) override;
    void resized() override;
    void mouseDown (const MouseEvent& event) override;
    void buttonClicked (Button* button) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;

private:
    void applyFont();

    String userInput;
    int width = 400;
    int height = 200;
    int fontSize = 0;
    int itemHeight = 25;
    Label prompt;
    XTextEditor textField;
    TextButton okButton;
    TextButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XAsyncUserInputDialog)
};
