#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"

XComboBoxTableComponent::XComboBoxTableComponent (int cellRow, int cellColumn, XBaseTableScreen* screen)
    : XBaseTableComponent (cellRow, cellColumn, screen)
{
    comboBox.addListener (this);
    addAndMakeVisible (comboBox);
}

XComboBoxTableComponent::~XComboBoxTableComponent()
{
    comboBox.removeListener (this);
}

void XComboBoxTableComponent::XsetOptions (const String* texts, const int* ids, int count)
{
    comboBox.clear (sendNotificationAsync);
    if (texts == nullptr || ids == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        comboBox.addItem (texts[i], ids[i]);
}

void XComboBoxTableComponent::XsetValue (int id)
{
    valueID = id;
    ++valueSetCount;
    comboBox.setSelectedId (id, dontSendNotification);
}

void XComboBoxTableComponent::comboBoxChanged (ComboBox*)
{
    const int id = comboBox.getSelectedId();
    if (id == C_noValueItemID)
    {
        comboBox.setSelectedId (valueID, sendNotificationAsync);
        return;
    }

    // The undo of a refused choice comes back here as the accepted item and reaches nobody.
    if (owner == nullptr || id == valueID)
    {
        valueID = id;
        return;
    }

    // The screen may rebuild its rows while it takes the choice: this cell may be gone when it
    // returns, or show what the screen stored (a normalised date, the entry that moved into this
    // row), which must then stand over the item the user picked.
    const Component::SafePointer<XComboBoxTableComponent> alive (this);
    const auto setsBefore = valueSetCount;
    const bool accepted = owner->XupdateComboBoxValue (row, column, id);
    if (alive == nullptr || valueSetCount != setsBefore)
        return;

    if (accepted)
        valueID = id;
    else
        comboBox.setSelectedId (valueID, sendNotificationAsync);
}

//==============================================================================
XButtonTableComponent::XButtonTableComponent (int cellRow, int cellColumn, XBaseTableScreen* screen,
                                              const String& caption, KorvelTableAction cellAction)
    : XBaseTableComponent (cellRow, cellColumn, screen), button (caption), action (cellAction)
{
    button.addListener (this);
    addAndMakeVisible (button);
}

XButtonTableComponent::~XButtonTableComponent()
{
    button.removeListener (this);
}

void XButtonTableComponent::XsetColour (Colour colour)
{
    button.setColour (TextButton::buttonColourId, colour);
}

void XButtonTableComponent::buttonClicked (Button*)
{
    if (owner != nullptr)
        owner->XperformAction (row, column, action);
}

//==============================================================================
XTextEditorTableComponent::XTextEditorTableComponent (int cellRow, int cellColumn, XBaseTableScreen* screen)
    : XBaseTableComponent (cellRow, cellColumn, screen)
{
    editor.setColour (TextEditor::backgroundColourId, Colours::transparentBlack);
    editor.addListener (this);
    addAndMakeVisible (editor);
}

XTextEditorTableComponent::~XTextEditorTableComponent()
{
    editor.removeListener (this);
}

void XTextEditorTableComponent::XsetEditorText (String& text)
{
    value = text;
    ++valueSetCount;
    editor.setText (value, true);
}

void XTextEditorTableComponent::textEditorReturnKeyPressed (TextEditor&)
{
    xcommitText();
}

void XTextEditorTableComponent::textEditorFocusLost (TextEditor&)
{
    xcommitText();
}

void XTextEditorTableComponent::textEditorEscapeKeyPressed (TextEditor&)
{
    editor.setText (value, true);
}

void XTextEditorTableComponent::xcommitText()
{
    String text = editor.getText();
    if (owner == nullptr)
    {
        value = text;
        return;
    }

    // As for the combo cell: a screen that re-sorts its rows on a rename sets this cell to the
    // entry now in its row (or deletes it); that text stands, and Escape then restores it.
    const Component::SafePointer<XTextEditorTableComponent> alive (this);
    const auto setsBefore = valueSetCount;
    const bool accepted = owner->XupdateStringValue (row, column, text);
    if (alive == nullptr || valueSetCount != setsBefore)
        return;

    if (accepted)
        value = text;
    else
        editor.setText (value, true);
}
