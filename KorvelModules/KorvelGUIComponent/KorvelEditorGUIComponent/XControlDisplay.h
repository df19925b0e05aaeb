#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingPageButtonListener.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include <functional>

class XControlBaseComponent;
class XControlPanelContainer;
class XDeviceGenericParameterID;
class XGUIControlComponent;

// The owner of a page display (the controller's root component, a designer panel) hears the
// page's navigation requests here. Message thread only.
class XControlPanelPageChangeListener
{
public:
    virtual ~XControlPanelPageChangeListener() = default;

    virtual void XpageChangeRequestHandler (const String& pageName) = 0;
    virtual void XpageLogoutRequestHandler() = 0;
    virtual void XpanelLogoutRequestHandler() = 0;
};

/*  The run-time display of one control-panel page: shows the page's views in run-time mode over
    the page's background colour or picture, passes the page buttons' requests on to its owner,
    and applies page-wide operations to every control view (device binding, Taldor
    subscriptions, preset and 3rd-party marks, the protocols and devices the page uses).

    Made by the object factory for a page container (the creation data). The display stays in
    run-time mode for its whole life. The background picture is scaled to the page's design size
    once and then stretched over whatever size the display has, so it always fills the window
    while the views keep their design positions.

    A container that is not a page gives the defaults of the page getters (no password, no
    time-outs) and a display without background. Message thread only. */
class XControlDisplay : public XSelectableDisplay,
                        public XGUIDrawingPageButtonListener
{
public:
    explicit XControlDisplay (XBaseContainer* container);
    ~XControlDisplay() override;

    //==============================================================================
    // Page-change listeners (held once, not owned).
    void XaddPageChangeListener (XControlPanelPageChangeListener* listener);
    void XremovePageChangeListener (XControlPanelPageChangeListener* listener);

    //==============================================================================
    // What the page says; defaults when the shown container is not a page.
    bool XisSupportScaling() const noexcept    { return supportsScaling; }
    String XgetPanelPassword() const;
    bool XisAutoLogout() const;
    bool XisTimeoutLogout() const;
    bool XisTimeoutHome() const;
    // Seconds; -1 when the container is not a page.
    int XgetTimeoutTime() const;
    // The page container, or null when the shown container is not a page.
    XControlPanelContainer* XgetPanelContainer() const;

    //==============================================================================
    // Page-wide operations.
    void XsynchronizeAllChildControlWithRemoteDSPValue();
    void XsynchronizeAll3rdPartyControlWithRemoteDSPValue();
    // The page's control views subscribe to Taldor value updates while both are true.
    void XcheckControlDisplayTaldorSubscriptionState (bool shown, bool allowed);
    bool XgetTaldorSubscriptionState() const noexcept    { return subscribed; }
    // A device ID other than 0 binds every control view to that device online; 0 binds them to
    // the values stored offline.
    void XsetDisplayAssociatedDevice (int64 deviceID, XDeviceGenericParameterID* deviceParameter);
    // Marks the control views with a value stored in the preset; preset 200 clears every mark.
    void XsetComponentPresetHighlightState (unsigned short preset);
    void XsetComponent3rdPartyControlConfigHighlightState();
    void XsetComponentProjectDevicePermID (unsigned short deviceProjectID);
    void XdetermineGenericProtocol (StringArray& names, Array<unsigned int>& protocolIDs,
                                    Array<XDeviceGenericParameterID*>& deviceParameters);
    void XdetermineGenericProtocol (Array<unsigned int>& protocolIDs);
    void XdetermineLuaDriverProtocol (StringArray& names, Array<unsigned int>& driverIDs,
                                      Array<XDeviceGenericParameterID*>& deviceParameters);
    void XdetermineLuaDriverProtocol (Array<unsigned int>& driverIDs);
    void XdetermineTaldorDeviceList (Array<int64>& deviceIDs);

    //==============================================================================
    // Overrides of the selectable display.
    void XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XSelectableDisplay::XremoveChild;
    // The page stays in run-time mode: a request for another mode changes nothing.
    void XsetGUIContainerMode (KorvelGUIOperatingMode mode) override;
    // Re-reads the page's background picture and colour (the arguments name what changed).
    void XcontainerBackgroundChangedHandler (String& colour, String& image) override;
    void paint (Graphics& g) override;

    //==============================================================================
    // The page buttons' requests, passed on to the page-change listeners.
    void XpageButtonPressedHandler (const String& pageName) override;
    void XpageLogoutPressedHandler() override;
    void XpanelLogoutPressedHandler() override;

    // The background picture as scaled to the design size (null without one).
    const Image& XgetBackgroundImage() const noexcept    { return backgroundImage; }

    static constexpr unsigned short C_clearAllPresetMarks = 200;

private:
    // Decodes the page's picture and scales it to the design size; no picture (and a warning in
    // the log) when the page's data cannot be had or decoded.
    void xprepareBackgroundImageCache();
    // Every child view that is a control view, in child order, with its control model (null
    // when the model is not a control).
    void xforEachControlView (const std::function<void (XGUIControlComponent&, XControlBaseComponent*)>& visit);
    // Every control model of those views.
    void xforEachControl (const std::function<void (XControlBaseComponent&)>& visit);
    void xcallPageChangeListeners (const std::function<void (XControlPanelPageChangeListener&)>& call);

    bool subscribed = false;
    bool supportsScaling = true;
    Image backgroundImage;
    Array<XControlPanelPageChangeListener*> pageChangeListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlDisplay)
};
