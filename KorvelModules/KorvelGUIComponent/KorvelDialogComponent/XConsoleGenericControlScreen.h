#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

class XControlBaseComponent;
class XGenericParameterIDDescription;

/*  Edits a control's binding to a device driven by a user-described generic protocol: the
    device IP, the device range and decimals, the protocol, its four messages and the values of
    the protocol's key parameters. It works on a copy of the control's generic parameter ID and
    writes it back only when accepted.

    While a protocol is selected the screen holds its counted definition, so that the key
    parameter descriptions it shows stay alive whatever a protocol builder replaces meanwhile.
    A key parameter whose description names no type (a code outside 1 to 13 from a file) shows
    "Unknown", an empty value, and ignores edits. Message thread only. */
class XConsoleGenericControlScreen : public Component,
                                     public Button::Listener,
                                     public TextEditor::Listener,
                                     public ComboBox::Listener
{
public:
    XConsoleGenericControlScreen();
    ~XConsoleGenericControlScreen() override;

    // Loads the screen for the control and its ID; a null ID keeps the working copy as it was.
    void XactivateScreen (XControlBaseComponent* control, XDSPGenericParameterID* id);
    // From now on edits are ignored.
    void XdeActivateScreen();
    // The control's ID takes the working copy (all but its proxy key) and the control fills
    // its unset range from it.
    void XacceptScreen();

    const XDSPGenericParameterID& XgetWorkingCopy() const noexcept    { return workingCopy; }
    bool XisActive() const noexcept                                   { return controlParamID != nullptr; }
    int XgetNumberOfKeyParameters() const noexcept                   { return numberOfKeys; }
    // The definition the screen holds while its protocol is selected (null otherwise).
    const XObjectDefinition::Ptr& XgetHeldProtocol() const noexcept   { return heldProtocol; }

    TextEditor& XgetIPEditor() noexcept                  { return ipEditor; }
    TextEditor& XgetMaxEditor() noexcept                 { return maxEditor; }
    TextEditor& XgetMinEditor() noexcept                 { return minEditor; }
    ComboBox& XgetDecimalBox() noexcept                  { return decimalBox; }
    ComboBox& XgetProtocolBox() noexcept                 { return protocolBox; }
    // 0 write, 1 write reply, 2 read, 3 read reply.
    ComboBox& XgetMessageBox (int which) noexcept        { return *messageBoxes[jlimit (0, 3, which)]; }
    Label* XgetKeyNameLabel (int index) const noexcept   { return keyNameLabels[index]; }
    Label* XgetKeyTypeLabel (int index) const noexcept   { return keyTypeLabels[index]; }
    TextEditor* XgetKeyEditor (int index) const noexcept { return keyEditors[index]; }

    static constexpr int C_group1Top = 10;
    static constexpr int C_group2Top = 75;
    static constexpr int C_group3Top = 165;
    static constexpr int C_group4Top = 330;
    static constexpr int C_noneItemID = 1;       // "None" of the protocol list
    static constexpr int C_noMessageItemID = -1; // "None" / "Unknown" of a message list

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void textEditorTextChanged (TextEditor&) override {}
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;
    void comboBoxChanged (ComboBox* box) override;

private:
    // Looks the protocol up and holds it with its messages and key descriptions; the message
    // lists get their first entry (`firstEntry`) and the protocol's messages. Protocol 0, or one
    // the catalogue lacks, leaves no descriptions.
    void xloadProtocol (unsigned int protocolID, const String& firstEntry);
    void xreconstructParamKeyFields();
    void xreconstructComboBox();
    // Fills the editors from the working copy; after a commit (`committed` not null) an editor
    // other than the committed one that has the keyboard focus is left as the user has it.
    void xreloadValueToScreen (const TextEditor* committed = nullptr);
    void xcommitEdit (TextEditor& editor);
    void xsetHeightForKeys();
    // The type of key parameter i, 0 without its description.
    int xkeyType (int index) const;

    XControlBaseComponent* control = nullptr;
    XDSPGenericParameterID* controlParamID = nullptr;
    XDSPGenericParameterID workingCopy;

    Label ipLabel, maxLabel, minLabel, decimalLabel, protocolLabel, writeLabel, writeReplyLabel, readLabel, readReplyLabel;
    XTextEditor ipEditor, maxEditor, minEditor;
    ComboBox decimalBox, protocolBox, writeBox, writeReplyBox, readBox, readReplyBox;
    ComboBox* const messageBoxes[4] { &writeBox, &writeReplyBox, &readBox, &readReplyBox };

    XObjectDefinition::Ptr heldProtocol;
    const OwnedArray<XGenericParameterIDDescription>* keyDescriptions = nullptr;
    int numberOfKeys = 0;
    OwnedArray<Label> keyNameLabels;
    OwnedArray<Label> keyTypeLabels;
    OwnedArray<XTextEditor> keyEditors;

    // A warning box runs a nested loop in which the editor's focus loss arrives: the edit it
    // would commit is the one being committed.
    bool committing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleGenericControlScreen)
};
