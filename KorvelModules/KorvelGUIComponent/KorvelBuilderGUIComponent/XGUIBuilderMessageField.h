#pragma once

#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderBaseComponent.h"
#include "KorvelID/XGenericMessageDescription.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

class XGenericFieldDescription;
class XGenericParameterIDDescription;

/*  The one-row editor of one field of a user-described protocol message: where its bytes come
    from, its data type, width, constant, the key or device parameter it carries, terminators,
    byte order, text format, string table and checksum membership. What it offers follows the
    direction of the message. Every accepted change is in the description at once; the
    description and the screen's lists are not owned.

    The three parameter and table choices are rebuilt with an asynchronous change notification,
    so that after every rebuild but the first the field stores what the choice then shows.
    Message thread only. */
class XGUIBuilderMessageField : public XGUIBuilderBaseComponent,
                                public Button::Listener,
                                public TextEditor::Listener,
                                public ComboBox::Listener
{
public:
    XGUIBuilderMessageField (XGenericFieldDescription* field, KorvelGenericMessageType direction,
                             Array<int>* uiParameterIDs, Array<XGenericParameterIDDescription*>* uiParameters,
                             Array<int>* deviceParameterIDs, Array<XGenericParameterIDDescription*>* deviceParameters,
                             Array<int>* stringLookupTableIDs, bool editable);
    ~XGUIBuilderMessageField() override;

    XGenericFieldDescription* XgetFieldDataModel() const noexcept   { return field; }

    void XsetUIFieldName (const String& name);
    const String& XgetUIFieldName() const noexcept                  { return fieldName; }
    void XupdateFieldMessageType (KorvelGenericMessageType direction);
    // False also clears the field's include-in-checksum flag.
    void XupdateFieldCheckSumStatus (bool messageHasChecksum);
    void XupdateUIParameterList();
    void XupdateDeviceParameterList();
    void XupdateStringLookupTableList();
    void XrenumberUIParameterIDs (HashMap<int, int>& map);
    void XrenumberDeviceParameterIDs (HashMap<int, int>& map);

    void buttonClicked (Button* button) override;
    void comboBoxChanged (ComboBox* box) override;
    void textEditorTextChanged (TextEditor& editor) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;

    // The data type tables of the three type choices.
    static constexpr int C_valueDataTypeCount = 20;
    static const char* const C_valueDataTypeName[C_valueDataTypeCount];
    static const KorvelGenericFieldDataType C_valueDataTypeIndex[C_valueDataTypeCount];
    static constexpr int C_checksumDataTypeCount = 1;
    static const char* const C_checksumDataTypeName[C_checksumDataTypeCount];
    static const KorvelGenericFieldDataType C_checksumDataTypeIndex[C_checksumDataTypeCount];
    static constexpr int C_hardcodeDataTypeCount = 2;
    static const char* const C_hardcodeDataTypeName[C_hardcodeDataTypeCount];
    static const KorvelGenericFieldDataType C_hardcodeDataTypeIndex[C_hardcodeDataTypeCount];

    // The item IDs that stand for no choice.
    static constexpr int C_unknownSourceID = 100;
    static constexpr int C_variableWidthID = 1000;
    static constexpr int C_noneID = 1001;
    static constexpr int C_rowHeight = 25;

    // The controls, for tests.
    ComboBox& XgetOutgoingSourceBox() noexcept      { return outSourceBox; }
    ComboBox& XgetIncomingSourceBox() noexcept      { return inSourceBox; }
    ComboBox& XgetValueTypeBox() noexcept           { return valueTypeBox; }
    ComboBox& XgetCheckSumTypeBox() noexcept        { return checksumTypeBox; }
    ComboBox& XgetHardcodeTypeBox() noexcept        { return hardcodeTypeBox; }
    ComboBox& XgetWidthBox() noexcept               { return widthBox; }
    ComboBox& XgetTermByteBox() noexcept            { return termByteBox; }
    ComboBox& XgetLookupTableBox() noexcept         { return lookupTableBox; }
    ComboBox& XgetUIParameterBox() noexcept         { return uiParameterBox; }
    ComboBox& XgetDeviceParameterBox() noexcept     { return deviceParameterBox; }
    XTextEditor& XgetHardcodeValueEditor() noexcept { return hardcodeValueEditor; }
    XTextEditor& XgetFormatEditor() noexcept        { return formatEditor; }
    ToggleButton& XgetByteOrderToggle() noexcept    { return byteOrderToggle; }
    ToggleButton& XgetCheckSumToggle() noexcept     { return checksumToggle; }
    ToggleButton& XgetReadTermToggle() noexcept     { return readTermToggle; }
    ToggleButton& XgetWriteTermToggle() noexcept    { return writeTermToggle; }
    Label& XgetNameLabel() noexcept                 { return nameLabel; }

protected:
    void xreLayoutScreenObject() override;

private:
    void xupdateUIParameterSelection();
    void xupdateDeviceParameterSelection();
    void xupdateLookupTableSelection();
    void xreloadUIWithProtocolData();
    void xupdateUIEnableState();
    void xrefresh();
    void xacceptTextEditorChange (TextEditor& editor);
    void xrollbackTextEditorChagne (TextEditor& editor);
    void xcleanup();
    // A parameter choice rebuilt from its lists; `isSource` says whether the field takes its
    // value from that kind of parameter.
    void xrebuildParameterChoice (ComboBox& box, Array<int>* ids, Array<XGenericParameterIDDescription*>* parameters,
                                  bool isSource);
    void xparameterChosen (ComboBox& box, Array<int>* ids);
    // Selects the field's parameter when it takes its value from that kind of parameter and the
    // ID is listed, else "Unknown" on pink; no notification.
    void xshowParameterSelection (ComboBox& box, const Array<int>* ids, bool isSource);
    bool xhasSource() const noexcept;

    XGenericFieldDescription* field = nullptr;
    KorvelGenericMessageType direction = KorvelGenericMessageOutgoing;
    Array<XGenericParameterIDDescription*>* uiParameters = nullptr;
    Array<int>* uiParameterIDs = nullptr;
    Array<XGenericParameterIDDescription*>* deviceParameters = nullptr;
    Array<int>* deviceParameterIDs = nullptr;
    Array<int>* stringLookupTableIDs = nullptr;
    bool checkSumStatus = false;
    bool editable = false;
    String fieldName;

    Label hardcodeCaption, byteOrderCaption, checksumCaption, formatCaption, lookupTableCaption,
          termByteCaption, readTermCaption, writeTermCaption, parameterCaption, nameLabel;
    ComboBox outSourceBox, inSourceBox, valueTypeBox, checksumTypeBox, hardcodeTypeBox, widthBox;
    XTextEditor hardcodeValueEditor;
    ToggleButton byteOrderToggle, checksumToggle;
    XTextEditor formatEditor;
    ComboBox lookupTableBox, termByteBox;
    ToggleButton readTermToggle, writeTermToggle;
    ComboBox uiParameterBox, deviceParameterBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIBuilderMessageField)
};
