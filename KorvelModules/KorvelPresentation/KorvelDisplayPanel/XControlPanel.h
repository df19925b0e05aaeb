#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelPresentation/KorvelDisplayPanel/XBaseTitleBarPanel.h"

class XBaseObject;

/*  A title-bar panel that shows one control-panel page as the user will see it: a control
    display in the scrolling content area. In run-time mode with a device the display talks to
    that device; otherwise it is detached from any device. Message thread only. */
class XControlPanel : public XBaseTitleBarPanel
{
public:
    explicit XControlPanel (XBaseTitleBarPanel* parent);
    ~XControlPanel() override;

    XControlDisplay* XgetDisplay() const noexcept    { return controlDisplay; }

    virtual void XsetDisplay (XControlDisplay* display);
    void XclearDisplay();
    void XupdateContentZoomFactor();
    void XcheckControlDisplayVisibility();

    void XshowPanel() override;
    void XhidePanel() override;
    void XsetPanelSelected (XBaseTitleBarPanel* panel) override;
    void XsetPanelComponentPresetHighlightState (unsigned short presetID) override;
    void XsetPanelComponent3rdPartyControlConfigHighlightState() override;
    void XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID) override;
    void XsetContentModified() override;
    void XsetContentZoomScale (float zoom) override;
    void resized() override;

protected:
    // A zoom scale a display can take: one that is no positive finite number counts as 1.0.
    static float xusableZoom (float zoom);

    XControlDisplay* controlDisplay = nullptr;
    bool ownsDisplay = true;

private:
    void xstopFollowingDisplay();
    static int xscaledExtent (int extent, float zoom);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlPanel)
};

/*  A control panel holding one display per page of a device's control panel; it shows one at a
    time and changes page when a page button of the shown page names another page. The displays
    belong to the panel. Message thread only. */
class XMultiPageControlPanel : public XControlPanel,
                               public XControlPanelPageChangeListener,
                               public XTopLevelPanelResizeListener
{
public:
    explicit XMultiPageControlPanel (XBaseTitleBarPanel* parent);
    ~XMultiPageControlPanel() override;

    void XsetMultiPagePanels (XBaseObject* owner, Array<XBaseObject*>& displays, StringArray& names);
    void XsetPanelProjectDevicePermID (unsigned short deviceID);

    void XpageChangeRequestHandler (const String& pageName) override;
    void XpageLogoutRequestHandler() override;
    void XpanelLogoutRequestHandler() override;
    void XtopLevelPanelResizedHandler (KorvelTopLevelPanelType type) override;

    int XgetCurrentPageIndex() const noexcept    { return currentPageIndex; }
    int XgetNumberOfPages() const noexcept       { return pageDisplays.size(); }

    void XsetPanelSelected (XBaseTitleBarPanel* panel) override;
    void XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID) override;
    void XsynchronizePanel3rdPartyControlDataFromNetwork() override;
    void XsetContentZoomScale (float zoom) override;
    void resized() override;

private:
    void xchangePage (int index);
    // Deletes the pages (all, or those not in `keep`) and empties both lists.
    void xreleasePages (const Array<XBaseObject*>* keep);
    void xforEachPageDisplay (const std::function<void (XControlDisplay&)>& visit);

    int currentPageIndex = -1;
    XBaseObject* ownerObject = nullptr;
    Array<XBaseObject*> pageDisplays;
    StringArray pageNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XMultiPageControlPanel)
};
