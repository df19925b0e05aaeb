#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorListener.h"
#include "KorvelUtility/KorvelGUIUtility/XBaseTableScreen.h"

class XProjectContainer;
class XProjectThirdPartyControlComponent;
class XProjectThirdPartyControlContainer;

/*  The table of a site manager's 3rd-party control elements: one row per element (a device
    parameter offered to 3rd-party control under a name), with its name edited in place, the
    device, module, channel, auxiliary and range shown, deleted after a question, ordered by name
    or by device. The table sizes itself to show every row and tells its resize listeners after
    each refresh. Message thread only. */
class XSM3rdPartyControlTable : public XBaseTableScreen,
                                public Button::Listener
{
public:
    XSM3rdPartyControlTable();
    ~XSM3rdPartyControlTable() override;

    void XactivateScreen (XProjectContainer* project, XProjectThirdPartyControlContainer* container);
    void XdeActivateScreen();
    void XupdateScreen();

    void XaddResizedListener (XEditorListResizedListener* listener);
    void XremoveResizedListener (XEditorListResizedListener* listener);

    bool XupdateStringValue (int row, int column, String& text) override;
    bool XperformAction (int row, int column, KorvelTableAction action) override;

    int getNumRows() override;
    void paintRowBackground (Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (Graphics& g, int row, int column, int width, int height, bool selected) override;
    Component* refreshComponentForCell (int row, int column, bool selected, Component* existing) override;
    void buttonClicked (Button* button) override;
    void paint (Graphics& g) override;
    void resized() override;

    // For owners and tests.
    TableListBox& XgetTableListBox() noexcept    { return table; }
    bool XisSortedByName() const noexcept        { return sortByName; }
    int XgetNumberOfRows() const noexcept        { return rows.size(); }
    Button& XgetSortByNameButton() noexcept      { return sortByNameButton; }
    Button& XgetSortByDeviceButton() noexcept    { return sortByDeviceButton; }

private:
    XProjectThirdPartyControlContainer* controlContainer = nullptr;
    XProjectContainer* project = nullptr;
    Array<XProjectThirdPartyControlComponent*> rows;
    Label titleLabel;
    TableListBox table;
    TextButton sortByNameButton;
    TextButton sortByDeviceButton;
    bool sortByName = true;
    Array<XEditorListResizedListener*> resizedListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSM3rdPartyControlTable)
};
