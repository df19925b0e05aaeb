#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelPresentation/KorvelDisplayPanel/XMultiPageEditorPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XTabSelectionTitleBar.h"

class XBaseEditor;

/*  The editor panel of a site manager: a tab strip under the title bar with the web server's
    pages (edited as in any multi-page panel), the system scheduler and the 3rd-party control
    elements. Changing tab swaps the editor shown, shows the page list only for the web pages and
    switches the palette to what the tab can take. The scheduler and 3rd-party editors belong to
    the panel and follow every operating-mode change, shown or not. Message thread only. */
class XSiteManagerEditorPanel : public XMultiPageEditorPanel,
                                public XTabSelectionTitleBarListener
{
public:
    explicit XSiteManagerEditorPanel (XBaseTitleBarPanel* parent);
    XSiteManagerEditorPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes titleBarType);
    ~XSiteManagerEditorPanel() override;

    // The device's editors: one per web page, then the scheduler's, then the 3rd-party editor.
    void XsetSiteManagerEditors (XBaseObject* owner, Array<XBaseObject*>& editors, XBaseContainer* container);

    void XtitleBarSelectionChanged (int tabIndex, const String& tabName) override;
    void resized() override;
    void XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID) override;

    int XgetCurrentTab() const noexcept                              { return currentTab; }
    XBaseEditor* XgetSchedulerEditor() const noexcept                { return schedulerEditor; }
    XBaseEditor* XgetThirdPartyControlEditor() const noexcept        { return thirdPartyControlEditor; }
    XTabSelectionTitleBar* XgetTabSelectionBar() const noexcept      { return tabSelectionBar.get(); }

    static constexpr int C_tabBarDepth = 25;
    static constexpr int C_tabMargin = 29;

private:
    void xbuildTabs();
    // Detaches and deletes the scheduler and 3rd-party editors.
    void xdeleteListEditors();

    static constexpr int C_webPageTab = 0;
    static constexpr int C_schedulerTab = 1;
    static constexpr int C_thirdPartyControlTab = 2;
    static constexpr int C_tabMarginSide = 2;
    static constexpr int C_tabLabels[3] = { 702, 703, 704 };

    int currentTab = 0;
    Label tabBackground;
    std::unique_ptr<XTabSelectionTitleBar> tabSelectionBar;
    XBaseEditor* schedulerEditor = nullptr;
    XBaseEditor* thirdPartyControlEditor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSiteManagerEditorPanel)
};
