#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSiteListTable.h"
#include <vector>

class XProjectContainer;
class XProjectThirdPartyControlComponent;
class XProjectThirdPartyControlContainer;

/*  The table of a site master's 3rd-party control list: one row per entry with its name, which
    the user types over, the DSP parameter it stands for (device, module, channel, band,
    parameter, ranges) and a delete button, sorted by name or by device. It is always as high as
    its rows and tells its resize listeners (the list editor) the height after every refresh.
    Entries are added by the editor, never here.

    A cell may be rebuilt, or deleted, by the refresh its own edit causes; nothing here touches a
    cell after handing work to the screen. Message thread only. */
class XSM3rdPartyControlTable : public XSiteListTable<XProjectThirdPartyControlContainer, XProjectThirdPartyControlComponent>
{
public:
    XSM3rdPartyControlTable();
    ~XSM3rdPartyControlTable() override;

    //==============================================================================
    // The cells' edits: a rename, a delete.
    bool XupdateStringValue (int row, int column, String& text) override;
    bool XperformAction (int row, int column, KorvelTableAction action) override;

    void paintCell (Graphics& g, int row, int column, int width, int height, bool selected) override;
    Component* refreshComponentForCell (int row, int column, bool selected, Component* existing) override;

    Button& XgetSortByDeviceButton() noexcept    { return sortByOtherButton; }
    // The text a painted column shows for a row (columns 1 and 3 to 9); empty for the others.
    String XgetCellText (int row, int column) const;

    static constexpr int C_listWidth = 950;
    static constexpr int C_nameColumn = 2;
    static constexpr int C_lastPaintedColumn = 9;
    static constexpr int C_deleteColumn = 10;
    static constexpr int C_helpHeight = 80;
    static constexpr int C_helpMessage = 269;
    static constexpr int C_deleteQuestionMessage = 185;
    static constexpr int C_notFoundMessage = 272;
    static constexpr int C_sortByDeviceLabel = 711;
    // A channel or band number that stands for none.
    static constexpr int C_noChannel = 255;

protected:
    void xfillRows (XProjectThirdPartyControlContainer& list, Array<XProjectThirdPartyControlComponent*>& rowsToFill, bool byName) override;

private:
    static std::vector<XSiteListSupport::XColumn> xcolumns();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSM3rdPartyControlTable)
};
