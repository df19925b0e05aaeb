/*
 * Shows one control panel page at run time and passes calls between the page, its child views and
 * outside listeners. Page buttons get this display as their listener when added; their presses
 * come in through the handlers and go out to pageChangeListeners. Calls for the controls run the
 * other way: xforEachControlView walks the children and hands each control view, with its control
 * if it has one, to a small function. The background picture is decoded and scaled when the
 * background changes, so paint only has to copy the part it needs.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XEditorSupport.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIViewImage.h"
#include "KorvelGUIComponent/KorvelDrawingGUIComponent/XGUIDrawingPageButtonComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

XControlDisplay::XControlDisplay (XBaseContainer* container)
    : XSelectableDisplay (container)
{
    if (auto* page = XgetPanelContainer())
    {
        // Named copies, because the handler takes non-const references. Calling it here gives the
        // page its background before any change is reported.
        String colour = page->XgetBackgroundColorName();
        String image = page->XgetBackgroundImageName();
        XcontainerBackgroundChangedHandler (colour, image);
    }

    supportsScaling = true;
    subscribed = false;
    containerMode = KorvelGUIRunTimeMode;
}

XControlDisplay::~XControlDisplay()
{
    // The page buttons were given a pointer to this display in XaddChild. It is withdrawn here,
    // while the child list of the base class still exists, so that a button which outlives the
    // display does not call into freed memory.
    for (auto* object : XgetAllChildrenArray())
        if (auto* button = dynamic_cast<XGUIDrawingPageButtonComponent*> (object))
            button->XremovePageChangeListener (this);
}

XControlPanelContainer* XControlDisplay::XgetPanelContainer() const
{
    return dynamic_cast<XControlPanelContainer*> (shownContainer);
}

//==============================================================================
void XControlDisplay::XaddPageChangeListener (XControlPanelPageChangeListener* listener)
{
    if (listener != nullptr)
        pageChangeListeners.addIfNotAlreadyThere (listener);
}

void XControlDisplay::XremovePageChangeListener (XControlPanelPageChangeListener* listener)
{
    pageChangeListeners.removeAllInstancesOf (listener);
}

void XControlDisplay::xcallPageChangeListeners (const std::function<void (XControlPanelPageChangeListener&)>& call)
{
    XUtility::XcallListenersOnCopy (pageChangeListeners, call);
}

void XControlDisplay::XpageButtonPressedHandler (const String& pageName)
{
    xcallPageChangeListeners ([&pageName] (XControlPanelPageChangeListener& l) { l.XpageChangeRequestHandler (pageName); });
}

void XControlDisplay::XpageLogoutPressedHandler()
{
    xcallPageChangeListeners ([] (XControlPanelPageChangeListener& l) { l.XpageLogoutRequestHandler(); });
}

void XControlDisplay::XpanelLogoutPressedHandler()
{
    xcallPageChangeListeners ([] (XControlPanelPageChangeListener& l) { l.XpanelLogoutRequestHandler(); });
}

//==============================================================================
String XControlDisplay::XgetPanelPassword() const
{
    auto* page = XgetPanelContainer();
    return page != nullptr ? page->XgetPanelPassword() : String();
}

bool XControlDisplay::XisAutoLogout() const
{
    auto* page = XgetPanelContainer();
    return page != nullptr && page->XisAutoLogout();
}

bool XControlDisplay::XisTimeoutLogout() const
{
    auto* page = XgetPanelContainer();
    return page != nullptr && page->XisTimeoutLogout();
}

bool XControlDisplay::XisTimeoutHome() const
{
    auto* page = XgetPanelContainer();
    return page != nullptr && page->XisTimeoutHome();
}

int XControlDisplay::XgetTimeoutTime() const
{
    auto* page = XgetPanelContainer();
    return page != nullptr ? page->XgetTimeoutTime() : -1;
}

//==============================================================================
void XControlDisplay::xforEachControlView (const std::function<void (XGUIControlComponent&, XControlBaseComponent*)>& visit)
{
    // The loop runs over a copy, so a visit may add or remove children without upsetting it. It
    // must not delete a view still to be visited, as the copy holds plain pointers.
    const Array<XBaseObject*> views (XgetAllChildrenArray());
    // Children that are not control views are passed over. The second argument is null when the
    // view's data model is no control, so a visitor has to test it before use.
    for (auto* object : views)
        if (auto* view = dynamic_cast<XGUIControlComponent*> (object))
            visit (*view, dynamic_cast<XControlBaseComponent*> (view->XgetDataModel()));
}

void XControlDisplay::XsynchronizeAllChildControlWithRemoteDSPValue()
{
    if (auto* page = XgetPanelContainer())
        page->XsynchronizeAllChildControlWithRemoteDSPValue();
}

void XControlDisplay::XsynchronizeAll3rdPartyControlWithRemoteDSPValue()
{
    if (auto* page = XgetPanelContainer())
        page->XsynchronizeAll3rdPartyControlWithRemoteDSPValue();
}

void XControlDisplay::XcheckControlDisplayTaldorSubscriptionState (bool shown, bool allowed)
{
    const bool wanted = shown && allowed;
    // Compares the combined state, so repeated calls change nothing: shown without allowed leaves
    // wanted false and returns here, allowed turning true then goes on to the controls once, and
    // hiding the page later goes on once more with false.
    if (wanted == subscribed)
        return;

    subscribed = wanted;
    xforEachControlView ([wanted] (XGUIControlComponent& view, XControlBaseComponent* control)
    {
        if (control != nullptr && view.XgetGUIOperatingMode() == KorvelGUIRunTimeMode)
            control->XsubscribeTaldorDSPValueUpdate (wanted);
    });
}

void XControlDisplay::XsetDisplayAssociatedDevice (int64 deviceID, XDeviceGenericParameterID* deviceParameter)
{
    xforEachControlView ([deviceID, deviceParameter] (XGUIControlComponent& view, XControlBaseComponent* control)
    {
        if (control == nullptr)
            return;

        // ID 0 stands for no device: the view then goes to its offline values and deviceParameter
        // is not used.
        if (deviceID != 0)
            view.XconnectOnlineDSPProxyMode (deviceID, deviceParameter);
        else
            view.XconnectOfflineDataValueMode();
    });
}

void XControlDisplay::XsetComponentPresetHighlightState (unsigned short preset)
{
    // Each control view gets a call, also one without a control or a matching preset, so marks
    // left by an earlier preset are switched off. C_clearAllPresetMarks fails the first test and
    // so clears them all.
    xforEachControlView ([preset] (XGUIControlComponent& view, XControlBaseComponent* control)
    {
        // Periodic-broadcast controls show what the device measures, never a stored value.
        view.XsetPresetHighlightState (preset != C_clearAllPresetMarks && control != nullptr
                                       && ! control->XisPeriodicBroadcast() && control->XhasPresetDefined (preset));
    });
}

void XControlDisplay::XsetComponent3rdPartyControlConfigHighlightState()
{
    xforEachControlView ([] (XGUIControlComponent& view, XControlBaseComponent* control)
    {
        view.Xset3rdPartyControlHighlightState (control != nullptr && control->Xhas3rdPartyConfigDefined());
    });
}

// Drops the views without a control, which lets the callers below take a reference and skip the
// null test.
void XControlDisplay::xforEachControl (const std::function<void (XControlBaseComponent&)>& visit)
{
    xforEachControlView ([&visit] (XGUIControlComponent&, XControlBaseComponent* control)
    {
        if (control != nullptr)
            visit (*control);
    });
}

void XControlDisplay::XsetComponentProjectDevicePermID (unsigned short deviceProjectID)
{
    xforEachControl ([deviceProjectID] (XControlBaseComponent& c) { c.XsetDSPParameterDeviceProjectID (deviceProjectID); });
}

void XControlDisplay::XdetermineGenericProtocol (StringArray& names, Array<unsigned int>& protocolIDs,
                                                 Array<XDeviceGenericParameterID*>& deviceParameters)
{
    // The caller's arrays go to the controls in turn and are not cleared here, so entries from
    // before the call are still there when the first control is asked.
    xforEachControl ([&] (XControlBaseComponent& c) { c.XdetermineGenericProtocol (names, protocolIDs, deviceParameters); });
}

void XControlDisplay::XdetermineGenericProtocol (Array<unsigned int>& protocolIDs)
{
    xforEachControl ([&] (XControlBaseComponent& c) { c.XdetermineGenericProtocol (protocolIDs); });
}

void XControlDisplay::XdetermineLuaDriverProtocol (StringArray& names, Array<unsigned int>& driverIDs,
                                                   Array<XDeviceGenericParameterID*>& deviceParameters)
{
    xforEachControl ([&] (XControlBaseComponent& c) { c.XdetermineLuaDriverProtocol (names, driverIDs, deviceParameters); });
}

void XControlDisplay::XdetermineLuaDriverProtocol (Array<unsigned int>& driverIDs)
{
    xforEachControl ([&] (XControlBaseComponent& c) { c.XdetermineLuaDriverProtocol (driverIDs); });
}

void XControlDisplay::XdetermineTaldorDeviceList (Array<int64>& deviceIDs)
{
    xforEachControl ([&] (XControlBaseComponent& c) { c.XdetermineTaldorDeviceList (deviceIDs); });
}

//==============================================================================
void XControlDisplay::XaddChild (XBaseObject* child)
{
    XSelectableDisplay::XaddChild (child);

    // XcheckControlDisplayTaldorSubscriptionState passes over views in another mode, so a view
    // that missed this step would get no subscription from it.
    if (auto* view = dynamic_cast<XGUIComponent*> (child))
        view->XsetGUIOperatingMode (KorvelGUIRunTimeMode, false);

    // The log-out buttons are page buttons too.
    if (auto* button = dynamic_cast<XGUIDrawingPageButtonComponent*> (child))
        button->XaddPageChangeListener (this);
}

void XControlDisplay::XremoveChild (XBaseObject* child)
{
    // Undoes the registration made in XaddChild before the base class lets the child go, while the
    // pointer can still be used.
    if (auto* button = dynamic_cast<XGUIDrawingPageButtonComponent*> (child))
        button->XremovePageChangeListener (this);

    XSelectableDisplay::XremoveChild (child);
}

// Ignores the requested mode, so containerMode keeps the run-time value given in the constructor.
void XControlDisplay::XsetGUIContainerMode (KorvelGUIOperatingMode)
{
}

//==============================================================================
void XControlDisplay::XcontainerBackgroundChangedHandler (String& colour, String&)
{
    // Has to run before the colour is chosen, since the choice depends on whether a picture is now
    // valid. The image name passed in is not used; the picture's name is read from the page.
    xprepareBackgroundImageCache();

    // The page editor's rule; the run-time display draws no grid, so the tile it picks is moot.
    Colour background;
    bool darkTile = false;
    if (XEditorSupport::XchooseBackgroundColour (colour, backgroundImage.isValid(), background, darkTile))
        XsetBackgroundColour (background);
    else
        XclearBackgroundColour();

    repaint();
}

void XControlDisplay::xprepareBackgroundImageCache()
{
    auto* page = XgetPanelContainer();
    if (page == nullptr)
        return;

    // The old picture goes first, whatever follows: a page that names a picture which cannot be
    // had or decoded shows none, never the picture it named before.
    backgroundImage = Image();
    if (page->XgetBackgroundImageName().isEmpty())
        return;

    auto* data = XGUIViewImage::XchooseImageData (page->XhasBackgroundImageData(), page->XgetBackgroundImageDataPtr(), [page]
    {
        String message;
        return page->XloadBackgroundImageDataFromImageName (message);
    });

    if (data == nullptr)
    {
        XLogger::Xlog (XLogLevelWarning, "XControlDisplay::xprepareBackgroundImageCache: no data for the background image "
                                             + page->XgetBackgroundImageName());
        return;
    }

    Image decoded;
    int pictureWidth = 0, pictureHeight = 0;
    XGUIViewImage::XloadImage (data, decoded, pictureWidth, pictureHeight);

    const int designWidth = XgetContainerWidth();
    const int designHeight = XgetContainerHeight();

    // The picture is kept at the page's design size, which the panel file gives: a page larger
    // than any picture may be gets none, rather than an allocation the file chose.
    const bool pageFits = designWidth > 0 && designHeight > 0
                       && designWidth <= XGUIViewImage::C_maxPictureSide && designHeight <= XGUIViewImage::C_maxPictureSide;
    // A page side of zero or less, or above C_maxPictureSide, is refused; a side exactly at the
    // limit passes.
    if (! decoded.isValid() || ! pageFits)
    {
        XLogger::Xlog (XLogLevelWarning, "XControlDisplay::xprepareBackgroundImageCache: cannot show the background image "
                                             + page->XgetBackgroundImageName());
        return;
    }

    // Scaling here lets paint copy pixels one to one when the window has the design size. The
    // proportions are not kept: a 400 by 300 picture on an 800 by 800 page is stretched to fill
    // it.
    backgroundImage = decoded.rescaled (designWidth, designHeight, Graphics::mediumResamplingQuality);
    setBufferedToImage (true);
}

void XControlDisplay::paint (Graphics& g)
{
    if (backgroundImage.isValid())
    {
        const auto area = g.getClipBounds();
        auto source = area;
        const int designWidth = XgetContainerWidth();
        const int designHeight = XgetContainerHeight();

        // The picture has the design size; a window of another size stretches it, so the page
        // background always fills the window.
        if ((getWidth() != designWidth || getHeight() != designHeight) && getWidth() > 0 && getHeight() > 0)
        {
            // Design pixels per window pixel; the cast keeps the fraction, as 800 / 1000 in whole
            // numbers would give 0. With a 1000 by 800 design in a 500 by 400 window both factors
            // are 2, so the clip area (100, 50, 200, 100) is filled from (200, 100, 400, 200) of
            // the picture.
            const double sx = (double) designWidth / getWidth();
            const double sy = (double) designHeight / getHeight();
            source = { (int) (area.getX() * sx), (int) (area.getY() * sy),
                       (int) (area.getWidth() * sx), (int) (area.getHeight() * sy) };
        }

        // The final false draws the picture's own colours instead of using its alpha as a mask for
        // the current colour.
        g.drawImage (backgroundImage, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                     source.getX(), source.getY(), source.getWidth(), source.getHeight(), false);
    }

    // Runs last, so whatever the base class paints lies over the picture.
    XSelectableDisplay::paint (g);
}
