#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

/*  The content of the device IP-mapping dialog: the IP address of a device's control network
    interface and, when its protocol or driver describes device parameters, one row per parameter
    (name, type, value) editing a working copy of the device's attributes.

    An entry is taken on Return or when its editor loses the focus; Escape drops it. A refused
    entry (an address that is no non-zero IPv4 address, a value that is not one of its type)
    shows the stored value again. The caller's attributes are never touched here: the dialog
    copies the working set into them on OK. Message thread only. */
class XConsoleDeviceIPMappingScreen : public Component,
                                      public TextEditor::Listener
{
public:
    XConsoleDeviceIPMappingScreen();
    ~XConsoleDeviceIPMappingScreen() override;

    /*  Takes the address and, when given, a copy of the attributes; without attributes the
        working set starts empty (its rows then show nothing and take nothing). One row per
        description (rows are reused between uses), then the values and the height. The
        descriptions must stay valid until XdeActivateScreen. */
    void XactivateScreen (const String& ipAddress, XDeviceGenericParameterID* attributes,
                          Array<XGenericParameterIDDescription*>* descriptions);
    // Forgets the descriptions and the caller's attributes.
    void XdeActivateScreen();

    // Takes every editor whose text is not the stored value, as Return would: an OK pressed
    // before the editor's deferred focus-loss notice has arrived still takes the last entry.
    void XcommitPendingEdits();

    const String& XgetResultIPAddress() const noexcept                  { return ipAddressText; }
    XDeviceGenericParameterID* XgetCallerAttributes() const noexcept   { return callerAttributes; }
    const XDeviceGenericParameterID& XgetWorkingAttributes() const noexcept    { return workingAttributes; }
    bool XhasParameters() const noexcept                                { return hasParameters; }

    // For the dialog and the tests: the editors and labels as shown.
    int XgetRowCount() const noexcept                  { return rowCount; }
    XTextEditor& XgetIPEditor() noexcept               { return ipEditor; }
    XTextEditor* XgetValueEditor (int row) const       { return valueEditors[row]; }
    Label* XgetNameLabel (int row) const               { return nameLabels[row]; }
    Label* XgetTypeLabel (int row) const               { return typeLabels[row]; }

    void paint (Graphics& g) override;
    void resized() override;

    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorTextChanged (TextEditor&) override {}

    static constexpr int C_firstGroupTop = 10;
    static constexpr int C_secondGroupTop = 75;
    static constexpr int C_rowPitch = 25;
    static constexpr int C_initialWidth = 560;
    static constexpr int C_initialHeight = 150;

private:
    // Takes the editor's text into the address or the working set, then shows the values again.
    void xcommit (TextEditor& editor);
    void xreloadValueToScreen();
    void xrebuildRows();

    Array<XGenericParameterIDDescription*>* descriptions = nullptr;
    XDeviceGenericParameterID* callerAttributes = nullptr;
    XDeviceGenericParameterID workingAttributes;
    String ipAddressText;
    bool hasParameters = false;

    Label ipCaption;
    XTextEditor ipEditor;

    OwnedArray<Label> nameLabels;
    OwnedArray<Label> typeLabels;
    OwnedArray<XTextEditor> valueEditors;
    // The data type of each row, taken at activation.
    Array<int> rowTypes;
    int rowCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleDeviceIPMappingScreen)
};
