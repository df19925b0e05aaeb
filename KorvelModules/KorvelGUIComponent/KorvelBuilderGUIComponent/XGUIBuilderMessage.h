#pragma once

#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderBaseComponent.h"
#include "KorvelID/XGenericMessageDescription.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

class XDSPGenericParameterID;
class XGenericParameterIDDescription;
class XGUIBuilderMessageField;
class XGUIBuilderMessageProcessing;

/*  Shows and edits one message of a user-described protocol: its ID, direction, name and
    description, its fields (one field widget each) and, for an incoming message, its processing
    entries (one processing widget each). It adds, deletes and numbers them, keeps the message's
    checksum status and tries the message out: it generates the bytes of an outgoing message from
    the screen's test parameter, or interprets typed hex bytes as an incoming message, and draws
    the bytes field by field.

    The description, the test parameter and the screen's five lists are not owned; the field and
    processing widgets and their "Delete" buttons are. Message thread only. */
class XGUIBuilderMessage : public XGUIBuilderBaseComponent,
                           public Button::Listener,
                           public TextEditor::Listener,
                           public ComboBox::Listener
{
public:
    XGUIBuilderMessage (XGenericMessageDescription* message, XDSPGenericParameterID* testParameter,
                        Array<int>* uiParameterIDs, Array<XGenericParameterIDDescription*>* uiParameters,
                        Array<int>* deviceParameterIDs, Array<XGenericParameterIDDescription*>* deviceParameters,
                        Array<int>* stringLookupTableIDs, bool editable);
    ~XGUIBuilderMessage() override;

    XGenericMessageDescription* XgetMessageDataModel() const noexcept  { return message; }

    void XupdateUIParameterList();
    void XupdateDeviceParameterList();
    void XupdateStringLookupTableList();
    // Names the fields by position and lets every processing widget drop vanished fields.
    void XupdateFieldList();

    // Renumbering before the protocol is saved.
    void XrenumberUIParameterIDs (HashMap<int, int>& oldToNew);
    void XrenumberDeviceParameterIDs (HashMap<int, int>& oldToNew);
    void XrenumberStringLookupTableIDs (HashMap<int, int>& oldToNew);
    // The fields get the numbers 0, 1, 2, ... in display order.
    void XrenumberFieldIDs();

    // From the field and processing widgets.
    void XguiBuilderComponentResized() override;
    void XguiBuilderMessageCheckSumStatusChanged() override;

    void paint (Graphics& g) override;
    void buttonClicked (Button* button) override;
    void comboBoxChanged (ComboBox* box) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;

    // The widgets, for the owner and for tests.
    const Array<XGUIBuilderMessageField*>& XgetFieldWidgets() const noexcept             { return fieldWidgets; }
    const Array<XGUIBuilderMessageProcessing*>& XgetProcessingWidgets() const noexcept   { return processingWidgets; }
    const Array<int>& XgetFieldNumbers() const noexcept                     { return fieldNumbers; }
    const Array<int>& XgetProcessingIDs() const noexcept                    { return processingIDs; }
    bool XhasCheckSumField() const noexcept                                 { return hasCheckSum; }
    // The test bytes of the last generation or interpretation (none: empty) and the byte counts
    // of the fields (empty when interpreted bytes did not match).
    const MemoryBlock& XgetTestMessage() const noexcept                     { return testBytes; }
    const Array<int>& XgetTestFieldWidths() const noexcept                  { return testFieldWidths; }
    TextButton& XgetTestButton() noexcept                                   { return testButton; }
    TextButton& XgetAddFieldButton() noexcept                               { return addFieldButton; }
    TextButton& XgetAddProcessingButton() noexcept                          { return addProcessingButton; }
    TextButton* XgetFieldDeleteButton (int index) const                     { return fieldDeleteButtons[index]; }
    TextButton* XgetProcessingDeleteButton (int index) const                { return processingDeleteButtons[index]; }
    ComboBox& XgetTypeBox() noexcept                                        { return typeBox; }
    Label& XgetTypeLabel() noexcept                                         { return typeLabel; }
    XTextEditor& XgetNameEditor() noexcept                                  { return nameEditor; }
    XTextEditor& XgetDescriptionEditor() noexcept                           { return descriptionEditor; }
    XTextEditor& XgetTestDataEditor() noexcept                              { return testDataEditor; }

    // Where the byte rows are drawn: the first band's x and the y of the "Field # :" row.
    static constexpr int C_bandX = 190;
    static constexpr int C_byteX = 195;
    static constexpr int C_byteWidth = 20;
    int XgetTestRowY() const noexcept;

    static const String C_nonHexWarning;

protected:
    void xreLayoutScreenObject() override;

private:
    void xreloadUIWithProtocolData();
    void xupdateUIEnableState();
    void xupdateCheckSumStatus();
    // Lays the widget out and tells the listeners once, whether or not the size changed.
    void xlayOutAndTell();
    void xnameFields();
    XGUIBuilderMessageField* xaddFieldWidget (XGenericFieldDescription* field);
    XGUIBuilderMessageProcessing* xaddProcessingWidget (XGenericProxyParamDescription* entry);
    void xaddField();
    void xdeleteField (int index);
    void xaddProcessing();
    void xdeleteProcessing (int index);
    void xgenerateTestMessage();
    void xinterpretTestMessage();
    void xcleanup();
    bool xisIncoming() const noexcept;

    XGenericMessageDescription* message = nullptr;
    XDSPGenericParameterID* testParameter = nullptr;
    Array<int>* uiParameterIDs = nullptr;
    Array<XGenericParameterIDDescription*>* uiParameters = nullptr;
    Array<int>* deviceParameterIDs = nullptr;
    Array<XGenericParameterIDDescription*>* deviceParameters = nullptr;
    Array<int>* stringLookupTableIDs = nullptr;
    bool editable = false;

    Array<XGUIBuilderMessageField*> fieldWidgets;
    OwnedArray<XGUIBuilderMessageField> ownedFieldWidgets;
    OwnedArray<TextButton> fieldDeleteButtons;
    Array<int> fieldNumbers;
    int highestFieldNumber = 0;

    Array<XGUIBuilderMessageProcessing*> processingWidgets;
    OwnedArray<XGUIBuilderMessageProcessing> ownedProcessingWidgets;
    OwnedArray<TextButton> processingDeleteButtons;
    Array<int> processingIDs;
    int highestProcessingID = 0;

    bool hasCheckSum = false;
    MemoryBlock testBytes;
    Array<int> testFieldWidths;

    int fieldSectionTop = 0, fieldSectionHeight = 0;
    int processingSectionTop = 0, processingSectionHeight = 0;
    bool layoutRunning = false;

    Label idCaption, nameCaption, descriptionCaption, dataTypeCaption, dataSourceCaption, widthCaption;
    Label idLabel, typeLabel;
    ComboBox typeBox;
    XTextEditor nameEditor, descriptionEditor, testDataEditor;
    TextButton testButton, addFieldButton, addProcessingButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIBuilderMessage)
};
