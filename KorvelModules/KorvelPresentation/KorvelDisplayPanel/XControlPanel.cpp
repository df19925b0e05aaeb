#include "KorvelPresentation/KorvelDisplayPanel/XControlPanel.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelUtility/XLogger.h"
#include <cmath>
#include <limits>

XControlPanel::XControlPanel (XBaseTitleBarPanel* parent) : XBaseTitleBarPanel (parent) {}

XControlPanel::~XControlPanel()
{
    // Not through XclearDisplay: a display of a page owned elsewhere is left as it is.
    if (controlDisplay != nullptr)
    {
        xstopFollowingDisplay();
        if (ownsDisplay)
            delete controlDisplay;
        controlDisplay = nullptr;
    }
}

//==============================================================================
void XControlPanel::xstopFollowingDisplay()
{
    controlDisplay->removeChangeListener (this);
    controlDisplay->XremoveDisplaySelectedListener (this);
}

int XControlPanel::xscaledExtent (int extent, float zoom)
{
    // The product in single precision as the page is drawn, cut to whole pixels inside the int range.
    const float product = (float) extent * zoom;
    if (! (product > 0.0f))
        return 0;
    return product >= (float) std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : (int) product;
}

float XControlPanel::xusableZoom (float zoom)
{
    // A display takes the scale as a bare transform: none that is no positive finite number.
    return std::isfinite (zoom) && zoom > 0.0f ? zoom : 1.0f;
}

void XControlPanel::XsetDisplay (XControlDisplay* display)
{
    const bool sameDisplay = display != nullptr && display == controlDisplay;

    if (controlDisplay != nullptr)
    {
        if (contentComponent != nullptr)
            contentComponent->removeAllChildren();
        xstopFollowingDisplay();
        if (ownsDisplay && ! sameDisplay)
        {
            controlDisplay->XclearAllComponents();
            delete controlDisplay;
        }
        controlDisplay = nullptr;
    }

    controlDisplay = display;

    if (controlDisplay != nullptr && scrollWindow != nullptr && contentComponent != nullptr)
    {
        controlDisplay->addChangeListener (this);
        controlDisplay->XaddDisplaySelectedListener (this);
        if (titleBar != nullptr)
        {
            if (controlDisplay->XisSupportScaling())
                titleBar->XshowSlider();
            else
                titleBar->XhideSlider();
            titleBar->XreorderTitleBarButtons();
        }
        contentComponent->addAndMakeVisible (controlDisplay);
    }

    // A display given again keeps the views it built: building them twice would double them.
    if (controlDisplay != nullptr && ownsDisplay && ! sameDisplay)
        controlDisplay->XinstantiateContainerGUIComponent();

    XupdateContentZoomFactor();
}

void XControlPanel::XclearDisplay()
{
    if (controlDisplay == nullptr)
        return;

    if (contentComponent != nullptr)
        contentComponent->removeChildComponent (controlDisplay);
    xstopFollowingDisplay();
    if (ownsDisplay)
    {
        controlDisplay->XclearAllComponents();
        delete controlDisplay;
    }
    controlDisplay = nullptr;
}

void XControlPanel::XupdateContentZoomFactor()
{
    if (controlDisplay != nullptr && operatingMode != KorvelGUIRunTimeMode && editingAttributes != nullptr)
        controlDisplay->XsetZoomScale ((float) XgetAttributeZoomScale (editingAttributes));
}

void XControlPanel::XcheckControlDisplayVisibility()
{
    if (controlDisplay != nullptr)
        controlDisplay->XcheckControlDisplayTaldorSubscriptionState (XisPanelVisible(), operatingMode == KorvelGUIRunTimeMode);
}

//==============================================================================
void XControlPanel::XshowPanel()
{
    XBaseTitleBarPanel::XshowPanel();
    XcheckControlDisplayVisibility();
}

void XControlPanel::XhidePanel()
{
    XBaseTitleBarPanel::XhidePanel();
    XcheckControlDisplayVisibility();
}

void XControlPanel::XsetPanelSelected (XBaseTitleBarPanel* panel)
{
    XBaseTitleBarPanel::XsetPanelSelected (panel);
    if (panel != this && controlDisplay != nullptr)
        controlDisplay->XclearAllComponentSelection();
}

void XControlPanel::XsetPanelComponentPresetHighlightState (unsigned short presetID)
{
    if (controlDisplay != nullptr)
        controlDisplay->XsetComponentPresetHighlightState (presetID);
}

void XControlPanel::XsetPanelComponent3rdPartyControlConfigHighlightState()
{
    if (controlDisplay != nullptr)
        controlDisplay->XsetComponent3rdPartyControlConfigHighlightState();
}

void XControlPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID)
{
    const bool online = mode == KorvelGUIRunTimeMode && deviceID != 0;

    if (! online && controlDisplay != nullptr)
        controlDisplay->XcheckControlDisplayTaldorSubscriptionState (XisPanelVisible(), false);

    XBaseTitleBarPanel::XsetPanelOperatingMode (mode, deviceID, parameterID);

    if (controlDisplay != nullptr)
        controlDisplay->XsetDisplayAssociatedDevice (mode == KorvelGUIRunTimeMode ? deviceID : 0, parameterID);

    if (online && controlDisplay != nullptr)
        controlDisplay->XcheckControlDisplayTaldorSubscriptionState (XisPanelVisible(), true);
}

void XControlPanel::XsetContentModified()
{
    if (controlDisplay == nullptr)
        return;
    if (auto* page = dynamic_cast<XExpandableControlPanelContainer*> (controlDisplay->XgetDataModelContainerObject()))
        page->XsetAssociatedCompilableComponentModified();
}

void XControlPanel::XsetContentZoomScale (float zoom)
{
    if (controlDisplay != nullptr && scrollWindow != nullptr && contentComponent != nullptr)
    {
        const float scale = xusableZoom (zoom);
        const Point<int> viewPosition = scrollWindow->getViewPosition();
        controlDisplay->XsetZoomScale (scale);
        int width = 0;
        int height = 0;
        controlDisplay->XupdateGUIPanelSizeFromContainer (width, height);
        contentComponent->setBounds (0, 0, xscaledExtent (width, scale), xscaledExtent (height, scale));
        scrollWindow->setViewPosition (viewPosition);
    }

    XBaseTitleBarPanel::XsetContentZoomScale (zoom);
}

void XControlPanel::resized()
{
    XBaseTitleBarPanel::resized();
}

//==============================================================================
XMultiPageControlPanel::XMultiPageControlPanel (XBaseTitleBarPanel* parent) : XControlPanel (parent)
{
    // The page displays belong to the page list, not to the shown-display slot.
    ownsDisplay = false;
}

XMultiPageControlPanel::~XMultiPageControlPanel()
{
    XclearDisplay();
    xreleasePages (nullptr);
    ownerObject = nullptr;
    currentPageIndex = -1;
}

void XMultiPageControlPanel::xreleasePages (const Array<XBaseObject*>* keep)
{
    for (auto* page : pageDisplays)
    {
        if (page == nullptr || (keep != nullptr && keep->contains (page)))
            continue;
        if (auto* display = dynamic_cast<XControlDisplay*> (page))
            display->XremovePageChangeListener (this);
        delete page;
    }
    pageDisplays.clear();
    pageNames.clear();
}

void XMultiPageControlPanel::XsetMultiPagePanels (XBaseObject* owner, Array<XBaseObject*>& displays, StringArray& names)
{
    // The shown display is one of the pages about to go: let it go first. Pages handed in again
    // stay alive.
    XclearDisplay();
    currentPageIndex = -1;
    xreleasePages (&displays);

    pageDisplays = displays;
    pageNames = names;

    const int top = XgetTitleBarHeight() + 2;
    for (auto* page : pageDisplays)
    {
        if (auto* display = dynamic_cast<XControlDisplay*> (page))
        {
            display->setBounds (2, top, display->XgetContainerWidth(), display->XgetContainerHeight());
            display->XinstantiateContainerGUIComponent();
            display->XaddPageChangeListener (this);
        }
    }

    ownerObject = owner;
    xchangePage (0);
}

void XMultiPageControlPanel::XsetPanelProjectDevicePermID (unsigned short deviceID)
{
    xforEachPageDisplay ([deviceID] (XControlDisplay& display) { display.XsetComponentProjectDevicePermID (deviceID); });
}

void XMultiPageControlPanel::xforEachPageDisplay (const std::function<void (XControlDisplay&)>& visit)
{
    for (auto* page : pageDisplays)
        if (auto* display = dynamic_cast<XControlDisplay*> (page))
            visit (*display);
}

void XMultiPageControlPanel::xchangePage (int index)
{
    if (! isPositiveAndBelow (index, pageDisplays.size()))
    {
        XLogger::Xlog (XLogLevelError, "XMultiPageControlPanel->xchangePage: Invalid Page Number" + String (index));
        return;
    }

    currentPageIndex = index;
    if (auto* display = dynamic_cast<XControlDisplay*> (pageDisplays.getUnchecked (index)))
        XsetDisplay (display);
}

void XMultiPageControlPanel::XpageChangeRequestHandler (const String& pageName)
{
    for (int index = 0; index < pageNames.size(); ++index)
    {
        if (pageNames[index].equalsIgnoreCase (pageName))
        {
            xchangePage (index);
            return;
        }
    }
}

void XMultiPageControlPanel::XpageLogoutRequestHandler() {}
void XMultiPageControlPanel::XpanelLogoutRequestHandler() {}

void XMultiPageControlPanel::XtopLevelPanelResizedHandler (KorvelTopLevelPanelType)
{
    resized();
}

void XMultiPageControlPanel::XsetPanelSelected (XBaseTitleBarPanel* panel)
{
    XControlPanel::XsetPanelSelected (panel);
    if (panel != this)
        xforEachPageDisplay ([] (XControlDisplay& display) { display.XclearAllComponentSelection(); });
}

void XMultiPageControlPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID)
{
    XControlPanel::XsetPanelOperatingMode (mode, deviceID, parameterID);

    // Every page follows the device, so that a page shown later talks to it too.
    const int64 associated = mode == KorvelGUIRunTimeMode ? deviceID : 0;
    xforEachPageDisplay ([associated, parameterID] (XControlDisplay& display)
                         { display.XsetDisplayAssociatedDevice (associated, parameterID); });
}

void XMultiPageControlPanel::XsynchronizePanel3rdPartyControlDataFromNetwork()
{
    xforEachPageDisplay ([] (XControlDisplay& display)
    {
        if (auto* page = dynamic_cast<XControlPanelContainer*> (display.XgetDataModelContainerObject()))
            page->XsynchronizeAll3rdPartyControlWithRemoteDSPValue();
    });
}

void XMultiPageControlPanel::XsetContentZoomScale (float zoom)
{
    XControlPanel::XsetContentZoomScale (zoom);

    const float scale = xusableZoom (zoom);
    xforEachPageDisplay ([scale] (XControlDisplay& display)
    {
        display.XsetZoomScale (scale);
        int width = 0;
        int height = 0;
        display.XupdateGUIPanelSizeFromContainer (width, height);
    });
}

void XMultiPageControlPanel::resized()
{
    XControlPanel::resized();
    xforEachPageDisplay ([] (XControlDisplay& display)
    {
        int width = 0;
        int height = 0;
        display.XupdateGUIPanelSizeFromContainer (width, height);
    });
}
