#include "KorvelPresentation/KorvelDisplayPanel/XSiteManagerEditorPanel.h"
#include "KorvelDataModel/KorvelContainer/XProjectWebServerContainer.h"
#include "KorvelDataModel/KorvelDevice/XCabrelonSMDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlPanelEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlEditor.h"
#include "KorvelPresentation/KorvelDisplayPanel/XComponentSelectionPanel.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"

XSiteManagerEditorPanel::XSiteManagerEditorPanel (XBaseTitleBarPanel* parent)
    : XMultiPageEditorPanel (parent)
{
    xbuildTabs();
}

XSiteManagerEditorPanel::XSiteManagerEditorPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes titleBarType)
    : XMultiPageEditorPanel (parent, titleBarType)
{
    xbuildTabs();
}

void XSiteManagerEditorPanel::xbuildTabs()
{
    contentInsetTop = C_tabBarDepth;

    tabBackground.setColour (Label::backgroundColourId, XGUIConstant::C_editorColour);
    addAndMakeVisible (tabBackground);

    Array<String> tabNames;
    for (auto label : C_tabLabels)
        tabNames.add (XLabelText::XgetLabel (label));
    tabSelectionBar = std::make_unique<XTabSelectionTitleBar> (tabNames, C_tabBarDepth, XGUIConstant::C_editorColour);
    tabSelectionBar->XaddSelectionListener (this);
    addAndMakeVisible (*tabSelectionBar);
}

XSiteManagerEditorPanel::~XSiteManagerEditorPanel()
{
    XclearEditor();
    tabSelectionBar->XremoveSelectionListener (this);
    xdeleteListEditors();
    tabSelectionBar.reset();
}

void XSiteManagerEditorPanel::xdeleteListEditors()
{
    for (auto* editor : { schedulerEditor, thirdPartyControlEditor })
        if (editor != nullptr && editor == XgetEditor())
            XclearEditor();
    delete schedulerEditor;
    delete thirdPartyControlEditor;
    schedulerEditor = nullptr;
    thirdPartyControlEditor = nullptr;
}

//==============================================================================
void XSiteManagerEditorPanel::XsetSiteManagerEditors (XBaseObject* owner, Array<XBaseObject*>& editors, XBaseContainer* container)
{
    auto* device = dynamic_cast<XCabrelonSMDevice*> (container);
    if (device == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XSiteManagerEditorPanel::XsetSiteManagerEditors. Invalid container object! Abort.");
        // The editors were handed over with the call: none is left behind.
        for (auto* editor : editors)
            delete editor;
        return;
    }

    // A second call replaces the scheduler and 3rd-party editors of the first.
    xdeleteListEditors();

    Array<XBaseObject*> pageEditorList;
    for (auto* object : editors)
    {
        if (dynamic_cast<XControlPanelEditor*> (object) != nullptr)
            pageEditorList.add (object);
        else if (auto* scheduler = dynamic_cast<XSchedulerEditor*> (object); scheduler != nullptr && schedulerEditor == nullptr)
            schedulerEditor = scheduler;
        else if (auto* thirdParty = dynamic_cast<XSM3rdPartyControlEditor*> (object); thirdParty != nullptr && thirdPartyControlEditor == nullptr)
            thirdPartyControlEditor = thirdParty;
        else
            delete object;
    }

    XsetMultiPageEditors (owner, pageEditorList, device->XgetWebServerContainer());
    // A list tab stays on its own editor.
    if (currentTab != C_webPageTab)
        xenableEditor (currentTab == C_schedulerTab ? schedulerEditor : thirdPartyControlEditor);

    if (schedulerEditor == nullptr || thirdPartyControlEditor == nullptr)
        XLogger::Xlog (XLogLevelError, "XSiteManagerEditorPanel::XsetSiteManagerEditors. Not all editors are available! Abort.");
}

void XSiteManagerEditorPanel::XtitleBarSelectionChanged (int tab, const String&)
{
    auto* palette = XComponentSelectionPanel::XgetInstance();

    switch (tab)
    {
        case C_webPageTab:
            if (currentTab != C_webPageTab)
            {
                currentTab = C_webPageTab;
                pageListShown = true;
                // A site manager without web pages shows no list editor on this tab.
                if (XgetEditor() != nullptr && (XgetEditor() == schedulerEditor || XgetEditor() == thirdPartyControlEditor))
                    XclearEditor();
                xswitchEditor (currentPageIndex);
                contentInsetLeft = pageListMinimized ? C_minimisedPageListWidth : pageListWidth;
                pageSelectionDisplay.setVisible (true);
                resized();
            }
            palette->XsetSelectionTree (KorvelSelectionTreePanelControls);
            break;

        case C_schedulerTab:
        case C_thirdPartyControlTab:
            if (currentTab != tab)
            {
                currentTab = tab;
                pageListShown = false;
                xenableEditor (tab == C_schedulerTab ? schedulerEditor : thirdPartyControlEditor);
                contentInsetLeft = 0;
                pageSelectionDisplay.setVisible (false);
                resized();
            }
            palette->XsetSelectionTree (tab == C_schedulerTab ? KorvelSelectionTreeProjectPresets : KorvelSelectionTreeNone);
            break;

        default:
            break;
    }
}

void XSiteManagerEditorPanel::resized()
{
    XMultiPageEditorPanel::resized();

    const Rectangle<int> strip (C_tabMarginSide, XgetTitleBarHeight() + C_tabMarginSide, getWidth() - 2 * C_tabMarginSide, C_tabBarDepth);
    if (tabSelectionBar != nullptr)
        tabSelectionBar->setBounds (strip);
    tabBackground.setBounds (strip);

    // The list editors' tables fill the content area; a panel lower than its strips gives 0.
    const int minimum = jmax (0, getHeight() - XgetTitleBarHeight() - C_tabMargin);
    auto* shown = XgetEditor();
    if (shown == nullptr)
        return;
    if (auto* scheduler = dynamic_cast<XSchedulerEditor*> (shown))
        scheduler->XsetMinHeight ((unsigned int) minimum);
    else if (auto* thirdParty = dynamic_cast<XSM3rdPartyControlEditor*> (shown))
        thirdParty->XsetMinHeight ((unsigned int) minimum);
}

void XSiteManagerEditorPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID)
{
    XMultiPageEditorPanel::XsetPanelOperatingMode (mode, deviceID, parameterID);

    // The editors hidden behind the other tabs follow the mode too.
    XBaseEditor* hidden[] = { schedulerEditor, thirdPartyControlEditor,
                              currentTab != C_webPageTab ? xgetPageEditor (currentPageIndex) : nullptr };
    for (auto* editor : hidden)
        if (editor != nullptr && editor != XgetEditor())
        {
            editor->XsetGUIContainerMode (mode);
            editor->XsetEditingState (mode == KorvelGUIEditingMode);
        }
}
