#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderStringLookupTable.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelID/XGenericValueTable.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    enum : int
    {
        C_tableTextColumn = 1,
        C_tableValueColumn = 2,
        C_tableDeleteColumn = 3
    };

    constexpr KorvelTableAction C_tableDeleteAction = 0;
    constexpr int C_tableWidgetWidth = 560;

    // The cell of the kind asked for, reusing the given one only when it is that kind of cell of
    // the same row and column: a cell commits to the row it was made for.
    template <typename Cell, typename Make>
    Cell* xtableCellFor (Component* existing, int row, int column, Make&& make)
    {
        if (auto* cell = dynamic_cast<Cell*> (existing))
            if (cell->XgetRow() == row && cell->XgetColumn() == column)
                return cell;
        delete existing;
        return make();
    }
}

XGUIBuilderStringLookupTable::XGUIBuilderStringLookupTable (XGenericStringToValueTable* tableIn)
    : table (tableIn), newEntryButton ("New Table Entry")
{
    titleLabel.setJustificationType (Justification::centredLeft);
    titleLabel.setFont (Font (XLookAndFeel::C_fontSizeTitle));
    titleLabel.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    titleLabel.setInterceptsMouseClicks (false, false);
    titleLabel.setText ("Table ID : " + String (table != nullptr ? table->XgetTableID() : -1), dontSendNotification);
    addAndMakeVisible (titleLabel);

    newEntryButton.addListener (this);
    addAndMakeVisible (newEntryButton);

    tableBox.setModel (this);
    tableBox.setColour (ListBox::outlineColourId, Colours::grey);
    tableBox.setOutlineThickness (1);
    const int flags = TableHeaderComponent::visible | TableHeaderComponent::resizable
                    | TableHeaderComponent::draggable | TableHeaderComponent::appearsOnColumnMenu;
    tableBox.getHeader().addColumn ("Message String", C_tableTextColumn, 180, 40, -1, flags);
    tableBox.getHeader().addColumn ("Internal INT Value", C_tableValueColumn, 280, 40, -1, flags);
    tableBox.getHeader().addColumn ("Delete", C_tableDeleteColumn, 60, 60, -1, flags);
    addAndMakeVisible (tableBox);

    if (table != nullptr)
    {
        for (HashMap<int, String>::Iterator entry (table->XgetIntToStringTable()); entry.next();)
        {
            values.add (entry.getKey());
            texts.add (entry.getValue());
            counter = jmax (counter, entry.getKey());
        }
    }

    tableBox.updateContent();
    XupdateObjectWidthHeight();
}

XGUIBuilderStringLookupTable::~XGUIBuilderStringLookupTable()
{
    newEntryButton.removeListener (this);
    tableBox.setModel (nullptr);
    table = nullptr;
}

void XGUIBuilderStringLookupTable::XaddComponentListener (XGUIBuilderComponentListener* listener)
{
    listeners.XaddListener (listener);
}

void XGUIBuilderStringLookupTable::XremoveComponentListener (XGUIBuilderComponentListener* listener)
{
    listeners.XremoveListener (listener);
}

void XGUIBuilderStringLookupTable::XupdateObjectWidthHeight()
{
    setSize (C_tableWidgetWidth, values.size() * 25 + 60);
}

void XGUIBuilderStringLookupTable::xnotifyResized()
{
    tableBox.updateContent();
    XupdateObjectWidthHeight();
    listeners.XcallListeners (&XGUIBuilderComponentListener::XguiBuilderComponentResized);
}

void XGUIBuilderStringLookupTable::resized()
{
    titleLabel.setBounds (10, 5, 200, 20);
    newEntryButton.setBounds (getWidth() - 110, 5, 100, 20);
    tableBox.setBounds (10, 25, getWidth() - 20, getHeight() - 25);
}

//==============================================================================
int XGUIBuilderStringLookupTable::getNumRows()
{
    return values.size();
}

void XGUIBuilderStringLookupTable::paintRowBackground (Graphics& g, int row, int width, int height, bool selected)
{
    XSiteListSupport::XpaintRowBackground (g, row, width, height, selected);
}

void XGUIBuilderStringLookupTable::paintCell (Graphics& g, int, int, int width, int height, bool)
{
    XSiteListSupport::XpaintCellLines (g, width, height);
}

Component* XGUIBuilderStringLookupTable::refreshComponentForCell (int row, int column, bool, Component* existing)
{
    if (row < 0 || row >= values.size())
    {
        delete existing;
        return nullptr;
    }

    if (column == C_tableTextColumn || column == C_tableValueColumn)
    {
        auto* cell = xtableCellFor<XTextEditorTableComponent> (existing, row, column,
                                                          [&] { return new XTextEditorTableComponent (row, column, this); });
        String text = column == C_tableTextColumn ? texts[row] : String (values[row]);
        cell->XsetEditorText (text);
        return cell;
    }

    if (column == C_tableDeleteColumn)
    {
        return xtableCellFor<XButtonTableComponent> (existing, row, column, [&]
        {
            auto* cell = new XButtonTableComponent (row, column, this, "Delete", C_tableDeleteAction);
            cell->XsetColour (Colours::pink);
            return cell;
        });
    }

    delete existing;
    return nullptr;
}

bool XGUIBuilderStringLookupTable::XupdateStringValue (int row, int column, String& text)
{
    if (table == nullptr || row < 0 || row >= values.size())
        return true;

    const int value = values[row];
    if (column == C_tableTextColumn)
    {
        if (text == texts[row])
            return true;
        if (! table->XupdateEntry (value, text))
        {
            XMessageBox::XshowWarningMessage ("Error updating the string table");
            return false;
        }
        texts.set (row, table->XgetStringFromInt (value));
        return true;
    }

    if (column != C_tableValueColumn)
        return true;

    String message;
    const int64 typed = text.getLargeIntValue();
    if (! XUtility::XisDecimalString (text))
        message = "Value contain non-decimal characters.";
    else if (typed == (int64) value)
        return true;
    else if (typed < C_minimumValue)
        message = "Value cannot be less than -2147483647.";
    else if (typed > C_maximumValue)
        message = "Value cannot be greater than 2147483648.";
    else if (table->XcontainsEntry ((int) typed) || ! table->xreKeyEntry (value, (int) typed))
        message = "Integer key already in use";

    if (message.isNotEmpty())
    {
        XMessageBox::XshowWarningMessage (message);
        return false;
    }

    values.set (row, (int) typed);
    // The cell shows the value as stored ("-" is 0, "007" is 7).
    String shown ((int) typed);
    if (shown != text)
        if (auto* cell = dynamic_cast<XTextEditorTableComponent*> (tableBox.getCellComponent (column, row)))
            cell->XsetEditorText (shown);
    texts.set (row, table->XgetStringFromInt ((int) typed));
    counter = jmax (counter, (int) typed);
    return true;
}

bool XGUIBuilderStringLookupTable::XperformAction (int row, int, KorvelTableAction action)
{
    if (table == nullptr || action != C_tableDeleteAction || row < 0 || row >= values.size())
        return true;

    if (table->XremoveTableEntry (values[row]))
    {
        values.remove (row);
        texts.remove (row);
        xnotifyResized();
    }
    return true;
}

void XGUIBuilderStringLookupTable::buttonClicked (Button* button)
{
    if (button != &newEntryButton || table == nullptr)
        return;

    // Once the counter has reached the largest value an entry may carry there is no next value:
    // counter + 1 would wrap round to the smallest integer.
    if (counter < C_maximumValue && table->XaddNewTableEntry (counter + 1))
    {
        ++counter;
        values.add (counter);
        texts.add (table->XgetStringFromInt (counter));
    }
    xnotifyResized();
}
