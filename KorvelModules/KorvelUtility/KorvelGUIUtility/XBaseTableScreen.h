#pragma once

#include "KorvelJuceHeader.h"

// The code a screen gives a button cell and receives back on a click; its meaning is the
// screen's own per column (the screens use 0 for their "Delete" buttons).
using KorvelTableAction = int;

/*  The base of the designer's editable table screens: the screen that holds the table list box
    and, at once, the table's model. The cells hand every user edit to the screen, which accepts
    or refuses it; by default every edit is refused and every button ignored. */
class XBaseTableScreen : public Component,
                         public TableListBoxModel
{
public:
    XBaseTableScreen() = default;
    ~XBaseTableScreen() override = default;

    // A text cell's edit; the screen may change the text before the cell stores it.
    virtual bool XupdateStringValue (int row, int column, String& text);
    // A combo cell's choice.
    virtual bool XupdateComboBoxValue (int row, int column, int itemID);
    // A button cell was clicked.
    virtual bool XperformAction (int row, int column, KorvelTableAction action);

    int getNumRows() override    { return 0; }
    void paintRowBackground (Graphics&, int, int, int, bool) override {}
    void paintCell (Graphics&, int, int, int, int, bool) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBaseTableScreen)
};

/*  An editable cell of a table screen: it knows its row, column and screen, both fixed at
    creation, and draws the grid lines along its bottom and right edges around its widget. */
class XBaseTableComponent : public Component
{
public:
    XBaseTableComponent (int row, int column, XBaseTableScreen* owner);
    ~XBaseTableComponent() override = default;

    // The cell's widget.
    virtual Component* XgetUIComponent() = 0;

    int XgetRow() const noexcept                  { return row; }
    int XgetColumn() const noexcept               { return column; }
    XBaseTableScreen* XgetOwner() const noexcept  { return owner; }

    // The inset of the widget on every side.
    static constexpr int C_widgetInset = 2;

    void paint (Graphics& g) override;
    void resized() override;

protected:
    XBaseTableScreen* owner = nullptr;
    int row = 0;
    int column = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBaseTableComponent)
};
