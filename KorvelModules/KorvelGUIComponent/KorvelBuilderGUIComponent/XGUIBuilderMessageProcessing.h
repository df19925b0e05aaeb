#pragma once

#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderBaseComponent.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

class XGenericProxyParamDescription;
class XGenericParameterIDDescription;
class XGUIBuilderMessageField;

/*  The editor of one processing entry of an incoming message: which field carries the value, its
    bit mask and shift, whether a missing proxy is created, and per key parameter whether the key
    comes from a field of the message or from a hard-coded value. The description, the screen's
    key lists and the message widget's field lists are not owned.

    The value field choice is set with an asynchronous change notification, so that a value field
    that names no field of the message becomes -1 shortly after. Message thread only. */
class XGUIBuilderMessageProcessing : public XGUIBuilderBaseComponent,
                                     public Button::Listener,
                                     public TextEditor::Listener,
                                     public ComboBox::Listener
{
public:
    XGUIBuilderMessageProcessing (XGenericProxyParamDescription* entry, Array<int>* uiParameterIDs,
                                  Array<XGenericParameterIDDescription*>* uiParameters, Array<int>* fieldNumbers,
                                  Array<XGUIBuilderMessageField*>* fieldWidgets, bool editable);
    ~XGUIBuilderMessageProcessing() override;

    XGenericProxyParamDescription* XgetProcessingDataModel() const noexcept   { return entry; }

    void XupdateUIParameterList();
    void XupdateFieldList();
    void XrenumberUIParameterIDs (HashMap<int, int>& map);
    void XrenumberFieldIDs (HashMap<int, int>& map);

    void paint (Graphics& g) override;
    void buttonClicked (Button* button) override;
    void comboBoxChanged (ComboBox* box) override;
    void textEditorTextChanged (TextEditor& editor) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;

    static constexpr int C_width = 760;
    static constexpr int C_unknownID = 1000;
    // The digits a mask or shift text may have.
    static constexpr int C_maximumHexDigits = 8;

    // The controls, for tests.
    ComboBox& XgetValueFieldBox() noexcept          { return valueFieldBox; }
    XTextEditor& XgetBitMaskEditor() noexcept       { return bitMaskEditor; }
    XTextEditor& XgetBitShiftEditor() noexcept      { return bitShiftEditor; }
    ToggleButton& XgetCreateProxyToggle() noexcept  { return createProxyToggle; }
    int XgetRowCount() const noexcept               { return rowCount; }
    ComboBox* XgetRowSourceBox (int row) const      { return sourceBoxes[row]; }
    ComboBox* XgetRowFieldBox (int row) const       { return fieldBoxes[row]; }
    Label* XgetRowTypeLabel (int row) const         { return typeLabels[row]; }
    XTextEditor* XgetRowValueEditor (int row) const { return valueEditors[row]; }
    XTextEditor* XgetRowWidthEditor (int row) const { return widthEditors[row]; }

protected:
    void xreLayoutScreenObject() override;

private:
    void xreGenerateUIObjectList();
    void xreloadUIWithProtocolData();
    void xupdateUIEnableState();
    void xacceptTextEditorChange (TextEditor& editor);
    void xrollbackTextEditorChagne (TextEditor& editor);
    void xcleanup();
    void xfillFieldItems (ComboBox& box) const;
    bool xisFieldNumber (int number) const;
    // Reads a mask or shift text ("0x" once, hex digits and blanks); a text that is no byte has
    // been warned of.
    enum class XByteText { byte, notHex, outOfRange };
    static XByteText xreadByteText (const String& text, unsigned char& value);
    void xfitToKeyParameters();

    XGenericProxyParamDescription* entry = nullptr;
    Array<XGUIBuilderMessageField*>* fieldWidgets = nullptr;
    Array<int>* fieldNumbers = nullptr;
    Array<XGenericParameterIDDescription*>* uiParameters = nullptr;
    Array<int>* uiParameterIDs = nullptr;
    bool editable = false;
    int rowCount = 0;

    Label valueFieldCaption, bitMaskCaption, bitShiftCaption, createProxyCaption;
    Label parametersHeading, sourceHeading, fieldsHeading, typeHeading, valueHeading, widthHeading;
    ComboBox valueFieldBox;
    XTextEditor bitMaskEditor, bitShiftEditor;
    ToggleButton createProxyToggle;

    OwnedArray<Label> nameLabels;
    OwnedArray<ComboBox> sourceBoxes;
    OwnedArray<ComboBox> fieldBoxes;
    OwnedArray<Label> typeLabels;
    OwnedArray<XTextEditor> valueEditors;
    OwnedArray<XTextEditor> widthEditors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIBuilderMessageProcessing)
};
