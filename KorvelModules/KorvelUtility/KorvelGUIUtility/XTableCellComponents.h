#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"

/*  A combo-box cell. A choice the screen refuses is undone to the last accepted item; one the
    screen answered by setting the cell itself keeps what the screen set. The item ID 9999 stands
    for "no value", which the screen may show but the user can never choose. */
class XComboBoxTableComponent : public XBaseTableComponent,
                                public ComboBox::Listener
{
public:
    XComboBoxTableComponent (int row, int column, XBaseTableScreen* owner);
    ~XComboBoxTableComponent() override;

    // Replaces the items: item i has text i and ID i.
    void XsetOptions (const String* texts, const int* ids, int count);
    // Accepts the item and shows it, without telling anyone.
    void XsetValue (int id);
    int XgetValueID() const noexcept    { return valueID; }

    Component* XgetUIComponent() override    { return &comboBox; }
    ComboBox& XgetComboBox() noexcept        { return comboBox; }

    static constexpr int C_noValueItemID = 9999;

    void comboBoxChanged (ComboBox* box) override;

private:
    ComboBox comboBox;
    int valueID = 0;
    // Counts XsetValue calls, so that a choice can tell whether the screen set the cell meanwhile.
    uint32 valueSetCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XComboBoxTableComponent)
};

// A button cell: a click hands the cell's action code to the screen.
class XButtonTableComponent : public XBaseTableComponent,
                              public Button::Listener
{
public:
    XButtonTableComponent (int row, int column, XBaseTableScreen* owner, const String& caption, KorvelTableAction action);
    ~XButtonTableComponent() override;

    void XsetColour (Colour colour);
    KorvelTableAction XgetAction() const noexcept    { return action; }

    Component* XgetUIComponent() override    { return &button; }

    void buttonClicked (Button* clicked) override;

private:
    TextButton button;
    KorvelTableAction action = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XButtonTableComponent)
};

/*  A text cell. Return or leaving the editor hands the text to the screen; a refused text is
    undone to the last accepted one, as is the text when Escape is pressed. When the screen set
    the cell while it took the text, what it set stands. */
class XTextEditorTableComponent : public XBaseTableComponent,
                                  public TextEditor::Listener
{
public:
    XTextEditorTableComponent (int row, int column, XBaseTableScreen* owner);
    ~XTextEditorTableComponent() override;

    // Accepts the text and shows it.
    void XsetEditorText (String& text);
    const String& XgetValue() const noexcept    { return value; }

    Component* XgetUIComponent() override    { return &editor; }
    XTextEditor& XgetEditor() noexcept       { return editor; }

    void textEditorReturnKeyPressed (TextEditor& source) override;
    void textEditorEscapeKeyPressed (TextEditor& source) override;
    void textEditorFocusLost (TextEditor& source) override;

private:
    void xcommitText();

    String value;
    // Counts XsetEditorText calls, so that a commit can tell whether the screen set the cell meanwhile.
    uint32 valueSetCount = 0;
    XTextEditor editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTextEditorTableComponent)
};
