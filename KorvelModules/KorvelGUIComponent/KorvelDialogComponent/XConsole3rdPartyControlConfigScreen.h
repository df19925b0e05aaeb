#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogScreenListener.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

class XControlBaseComponent;

/*  Creates, changes or clears the 3rd-party control object name of the one parameter of an own
    DSP module that a control drives, and shows what 3rd-party control may do with it (data type,
    capability, range as shown and raw, toggle and increment). The name is the only field the
    user edits; the name goes into the model when the dialog accepts. Every refusal shows one
    warning and sets the name field back to the stored name. Message thread only. */
class XConsole3rdPartyControlConfigScreen : public Component,
                                            public TextEditor::Listener
{
public:
    XConsole3rdPartyControlConfigScreen();
    ~XConsole3rdPartyControlConfigScreen() override;

    // Fills every field from the control (all empty without one).
    void XactivateScreen (XControlBaseComponent* control);
    // Forgets the control and empties both names.
    void XdeActivateScreen();
    // Applies the name in the field: true when the model took a new, changed or removed name,
    // so that the dialog may close.
    bool XacceptScreen();

    void XaddScreenListener (XDialogScreenListener* listener);
    void XremoveScreenListener (XDialogScreenListener* listener);

    const String& XgetStoredName() const noexcept    { return storedName; }
    TextEditor& XgetNameEditor() noexcept            { return nameEditor; }
    // The read-only fields in table order: data type, capability, control max and min, raw max
    // and min, toggle, increment.
    TextEditor& XgetField (int index) noexcept       { return *fields[jlimit (0, C_fieldCount - 1, index)]; }

    static constexpr int C_fieldCount = 8;
    static constexpr int C_group1Top = 10;
    static constexpr int C_group2Top = 75;
    // The names a device holds: 100 on a Cabrelon processor (DSP type 0), 1000 on the others.
    static constexpr int C_cabrelonNameLimit = 100;
    static constexpr int C_nameLimit = 1000;

    void paint (Graphics& g) override;
    void resized() override;
    void textEditorTextChanged (TextEditor& editor) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;

private:
    // Shows the warning and sets the field back to the stored name.
    void xrefuse (const String& warning);
    void xrevertName();

    XControlBaseComponent* control = nullptr;
    String storedName;
    String enteredName;

    Label nameLabel;
    XTextEditor nameEditor;
    OwnedArray<Label> fieldLabels;
    OwnedArray<TextEditor> fields;
    ListenerList<XDialogScreenListener> screenListeners;

    // Setting the field back changes its text, which must not be checked again.
    bool reverting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyControlConfigScreen)
};
