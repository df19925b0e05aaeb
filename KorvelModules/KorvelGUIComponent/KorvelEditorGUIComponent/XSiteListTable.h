#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorListener.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListSupport.h"
#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"
#include "KorvelUtility/XLabelText.h"

class XProjectContainer;

/*  What the site master's two list tables (schedules, 3rd-party controls) do alike: bound to one
    list of one project, they hold the list's entries as rows in the order in force (by name, or
    by the table's other key), are always as high as their rows and tell their resize listeners
    after every refresh. `List` is the list container, `Entry` its entries; a table fills its rows
    from its list in xfillRows. Message thread only. */
template <typename List, typename Entry>
class XSiteListTable : public XBaseTableScreen,
                       public Button::Listener
{
public:
    ~XSiteListTable() override
    {
        sortByNameButton.removeListener (this);
        sortByOtherButton.removeListener (this);
        table.setModel (nullptr);
    }

    // Binds the list and its project and fills the rows (the listeners are not told).
    void XactivateScreen (XProjectContainer* projectToUse, List* list)
    {
        project = projectToUse;
        container = list;
        xrefill();
        table.updateContent();
    }

    // Forgets the list and its rows.
    void XdeActivateScreen()
    {
        container = nullptr;
        rows.clearQuick();
    }

    // Rebuilds the rows in the order in force, sizes the screen and tells the listeners.
    void XupdateScreen()
    {
        xrefill();
        table.updateContent();
        table.repaint();
        resizedListeners.XtellListeners (listWidth, XSiteListSupport::XlistHeight (rows.size()));
    }

    void XaddResizedListener (XEditorListResizedListener* listener)       { resizedListeners.XaddListener (listener); }
    void XremoveResizedListener (XEditorListResizedListener* listener)    { resizedListeners.XremoveListener (listener); }

    int getNumRows() override    { return rows.size(); }
    void paintRowBackground (Graphics& g, int row, int width, int height, bool selected) override
    {
        XSiteListSupport::XpaintRowBackground (g, row, width, height, selected);
    }

    // The two sort buttons; either refreshes, even when its order is in force.
    void buttonClicked (Button* button) override
    {
        if (button != &sortByNameButton && button != &sortByOtherButton)
            return;
        sortByName = button == &sortByNameButton;
        XSiteListSupport::XcolourSortButtons (*button, sortByName ? sortByOtherButton : sortByNameButton);
        XupdateScreen();
    }

    // Draws nothing of its own; lays out nothing (every bound is fixed).
    void paint (Graphics& g) override    { g.setColour (Colours::grey); }
    void resized() override {}

    //==============================================================================
    TableListBox& XgetTableListBox() noexcept           { return table; }
    bool XisSortedByName() const noexcept               { return sortByName; }
    int XgetNumberOfRows() const noexcept               { return rows.size(); }
    Button& XgetSortByNameButton() noexcept             { return sortByNameButton; }
    // The entry shown in a row; null past the end.
    Entry* XgetRowEntry (int row) const noexcept        { return rows[row]; }

protected:
    // The screen `width` wide with the "Sort by Name" button and the other one captioned
    // `otherSortLabel`; the help text `helpHeight` high; the columns.
    XSiteListTable (int width, int otherSortLabel, const String& helpText, int helpHeight,
                    const XSiteListSupport::XColumn* columns, int count)
        : sortByNameButton (XLabelText::XgetLabel (XSiteListSupport::C_sortByNameLabel)),
          sortByOtherButton (XLabelText::XgetLabel (otherSortLabel)),
          listWidth (width)
    {
        setSize (width, XSiteListSupport::XlistHeight (0));
        XSiteListSupport::XbuildScreen (*this, helpLabel, helpText, helpHeight, sortByNameButton, sortByOtherButton, *this,
                                        table, *this, columns, count);
        helpLabel.toBack();
        XSiteListSupport::XlayoutScreen (*this, table, width, 0);
    }

    // Fills the (empty) rows from the bound list, by name or by the other key.
    virtual void xfillRows (List& list, Array<Entry*>& rowsToFill, bool byName) = 0;

    // The entry of a row while the screen is bound; null otherwise or past the end.
    Entry* xboundEntry (int row) const noexcept    { return container != nullptr ? rows[row] : nullptr; }

    List* container = nullptr;
    XProjectContainer* project = nullptr;
    Array<Entry*> rows;
    Label helpLabel;
    TableListBox table;
    TextButton sortByNameButton;
    TextButton sortByOtherButton;
    bool sortByName = true;

private:
    void xrefill()
    {
        rows.clearQuick();
        if (container != nullptr)
            xfillRows (*container, rows, sortByName);
        XSiteListSupport::XlayoutScreen (*this, table, listWidth, rows.size());
    }

    XSiteListSupport::XResizeListeners resizedListeners;
    const int listWidth;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSiteListTable)
};
