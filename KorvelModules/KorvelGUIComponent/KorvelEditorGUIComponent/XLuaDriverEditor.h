#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"

class XLuaDriverContainer;

/*  The definition form of a Lua driver document: its identity texts, dates, input and output
    counts and the table of device parameters the driver declares. Each accepted change goes into
    the document at once (the document marks itself modified); there is no separate apply step.
    A name or description the library already uses is never written as typed: the user takes a
    free one offered, or keeps the stored one. Message thread only. */
class XLuaDriverEditor : public XBaseEditor,
                         public ComboBox::Listener,
                         public TextEditor::Listener
{
public:
    explicit XLuaDriverEditor (XBaseContainer* container);
    ~XLuaDriverEditor() override;

    void XsetGUIContainerMode (KorvelGUIOperatingMode mode) override;
    void paint (Graphics& g) override;
    void buttonClicked (Button* button) override;
    void resized() override;
    void comboBoxChanged (ComboBox* box) override;
    void textEditorTextChanged (TextEditor& editor) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;

    // Every control shows the document's values again; the parameter rows are rebuilt.
    void XupdateUIWithContainer();
    void XsetEditorWidthHeight (unsigned int width, unsigned int height);

    // The controls, for hosts and tests.
    enum XField { C_nameField, C_descriptionField, C_manufacturerField, C_versionField, C_deviceTypeField, C_authorField, C_fieldCount };
    enum XCount { C_inputCount, C_outputCount, C_netInputCount, C_netOutputCount, C_countCount };
    TextEditor& XgetField (XField field) noexcept            { return fields[field]; }
    ComboBox& XgetCountChooser (XCount count) noexcept       { return countChoosers[count]; }
    TextButton& XgetAddButton() noexcept                     { return addButton; }
    Label& XgetDriverIDLabel() noexcept                      { return driverIDValue; }
    Label& XgetCaption (int row) noexcept                    { return captions[row]; }
    int XgetShownParameterCount() const noexcept             { return shownParameterCount; }
    Label* XgetRowNumberLabel (int row) const noexcept       { return rowNumbers[row]; }
    TextEditor* XgetRowNameField (int row) const noexcept    { return rowNames[row]; }
    TextEditor* XgetRowDefaultField (int row) const noexcept { return rowDefaults[row]; }
    ComboBox* XgetRowTypeChooser (int row) const noexcept    { return rowTypes[row]; }
    TextButton* XgetRowDeleteButton (int row) const noexcept { return rowDeletes[row]; }
    bool XisEditable() const noexcept                        { return editable; }
    int XgetContainerWidth() const noexcept                  { return containerWidth; }
    int XgetContainerHeight() const noexcept                 { return containerHeight; }
    // The margin left and right of the form at the editor's width.
    static int XgetMargin (int width) noexcept               { return width <= C_minimumWidth ? 10 : (width - C_minimumWidth) / 2; }
    // The least height that holds `count` parameter rows.
    static int XgetMinimumHeightFor (int count) noexcept     { return C_firstRowY + C_rowStep * count + C_bottomGap; }

    static constexpr int C_minimumWidth = 600;
    static constexpr int C_minimumHeight = 800;
    static constexpr int C_firstRowY = 460;
    static constexpr int C_rowStep = 25;
    static constexpr int C_bottomGap = 20;
    static constexpr int C_captionCount = 13;
    static constexpr int C_maxCount = 31;

private:
    void xupdateEditableState();
    void xclearDeviceParamEditors();
    void xcheckContainerMinSize();
    void xacceptTextEditorChange (TextEditor& editor);
    void xrollbackTextEditorChange (TextEditor& editor);
    XLuaDriverContainer* xdocument() const;
    void xsetFieldEditable (TextEditor& field);
    // A name or description the library uses: the free one offered, if the user takes it.
    bool xchooseUniqueText (String& text, bool name);
    template <typename Control>
    static void xtrimRows (OwnedArray<Control>& list, int count);

    bool editable = true;
    int containerWidth = 600;
    int containerHeight = 800;
    int editorWidth = 600;
    int editorHeight = 800;

    Label title;
    // Driver ID, name, description, manufacturer, device type, version, author, the two dates,
    // then the four counts: in the order of their rows.
    Label captions[C_captionCount];
    Label columnHeaders[3];
    Label driverIDValue;
    TextEditor fields[C_fieldCount];
    Label createDateValue;
    Label modifiedDateValue;
    ComboBox countChoosers[C_countCount];
    Label parameterTitle;
    TextButton addButton;

    int shownParameterCount = 0;
    OwnedArray<Label> rowNumbers;
    OwnedArray<TextEditor> rowNames;
    OwnedArray<TextEditor> rowDefaults;
    OwnedArray<ComboBox> rowTypes;
    OwnedArray<TextButton> rowDeletes;
    bool accepting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLuaDriverEditor)
};
