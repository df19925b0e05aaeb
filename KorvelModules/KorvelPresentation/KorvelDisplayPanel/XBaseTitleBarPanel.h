#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/KorvelGUIUtility/XTitleBar.h"

class XBaseTitleBarPanel;
class XComponentEditingAttributes;
class XDeviceGenericParameterID;

// Which title bar a panel gets, fixed when it is made; any other value gives a panel without one.
enum KorvelTitleBarTypes : int
{
    KorvelTitleBarStandard = 0,
    KorvelTitleBarProject = 1,
    KorvelTitleBarLuaEditor = 2
};

/*  What a panel asks of its owner: save or close it, select it, or note that a preset changed.
    The component passed is the panel itself; turn it back with a dynamic cast. A panel calls its
    listeners from the one added last to the first. Message thread only. */
class XPanelListener
{
public:
    virtual ~XPanelListener() = default;

    virtual void XpanelSaveHandler (Component* panel) = 0;
    virtual void XpanelCloseHandler (Component* panel) = 0;
    virtual void XpanelSelectedRequestHandler (Component* panel) = 0;
    virtual void XpanelPresetModifiedRequestHandler (unsigned short presetID) = 0;

private:
    JUCE_LEAK_DETECTOR (XPanelListener)
};

// Orders panels top to bottom, then left to right, by their normal positions; a null panel
// compares equal to anything.
class XPanelPositionComparator
{
public:
    static int compareElements (XBaseTitleBarPanel* lhs, XBaseTitleBarPanel* rhs);
};

/*  The framed panel of the designer's workspace: an optional title bar across the top, a
    scrolling content area below it and, for a panel inside another panel, a 3-pixel resizable
    border. A child panel is dragged by its title bar in 10-pixel steps inside its parent, can be
    maximised over the parent's content area or tiled with up to three others, and keeps its
    normal bounds through both. In editing mode (0) the panel writes its placement and zoom into
    the model's editing attributes, if it has any; in run-time mode (1) it leaves them alone.

    Placement figures that come from a project file may be anything: the arithmetic never
    overflows and every stored figure stays an int; every zoom scale read from attributes goes
    through XgetAttributeZoomScale. A new panel starts shown (not hidden): its owner adds it
    visible. Message thread only. */
class XBaseTitleBarPanel : public XTitleBarListener,
                           public XSelectableDisplayListener,
                           public Component,
                           public ChangeListener
{
public:
    explicit XBaseTitleBarPanel (XBaseTitleBarPanel* parentPanel);
    XBaseTitleBarPanel (XBaseTitleBarPanel* parentPanel, KorvelTitleBarTypes type);
    ~XBaseTitleBarPanel() override;

    // A null listener is not added, nor one added before.
    void XaddPanelListener (XPanelListener* listener);
    void XremovePanelListener (XPanelListener* listener);

    // Not hidden, and the parent panel (if any) visible too.
    bool XisPanelVisible() const;

    void XresumeMaximizePanel();
    void XmaximizePanel();
    // Count 2 to 4 tiles, position 1 to count; refused (and logged) while maximised, for a panel
    // without parent panel or title bar, or for other figures.
    void XtilePanel (int count, int position);
    void XrepositionTilePanel();
    void XresumeTilePanel();

    void XsetPanelName (const String& name);

    // Clamp the normal bounds into the area the parent gives, then apply them.
    void XsetSizeAndPosition (int x, int y, int width, int height);
    void XsetPosition (int x, int y);
    void XsetSize (int width, int height);
    // Recompute the area the panel may use and clamp the normal bounds into it.
    void XupdateMaximumPanelSize();

    void XgetPosition (int& x, int& y) const;
    // The maximum size while maximised, the tile size while tiled, else the normal size.
    void XgetSize (int& width, int& height) const;
    // The title bar's slider scale; 1.0 without a title bar.
    void XgetZoomScale (double& scale) const;
    int XgetTitleBarHeight() const;

    bool XisMaximized() const noexcept    { return maximised; }
    bool XisTiled() const noexcept        { return tiled; }
    KorvelGUIOperatingMode XgetPanelOperatingMode() const noexcept    { return operatingMode; }
    // The device (and its generic-control parameter) the panel's content is bound to.
    int64 XgetPanelOperatingDeviceID() const noexcept                             { return operatingDeviceID; }
    XDeviceGenericParameterID* XgetPanelOperatingParameterID() const noexcept     { return operatingParameterID; }
    void XsetEditingComponentAttributePtr (XComponentEditingAttributes* attributes);

    //==============================================================================
    // Own virtual operations, in slot order.
    virtual void XshowPanel();
    virtual void XhidePanel();
    virtual void XsetSelectState (bool selected);
    virtual void XsetPanelSelected (XBaseTitleBarPanel* panel);
    virtual void XsetPanelComponentPresetHighlightState (unsigned short presetID);
    virtual void XsetPanelComponent3rdPartyControlConfigHighlightState();
    virtual void XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID);
    virtual void XsynchronizePanel3rdPartyControlDataFromNetwork();
    virtual void XsetContentModified();
    virtual void XsetContentZoomScale (float scale);

    //==============================================================================
    // Title-bar listener.
    void XtitleDragStartHandler() override;
    void XtitleDragEndHandler() override;
    void XtitleDragEventHandler (int dx, int dy) override;
    void XtitleDoubleClickedHandler() override;
    void XtitleSelectedHandler() override;
    void XtitleButtonActionHandler (int button) override;
    void XtitleComboBoxActionHandler (int itemId) override;
    void XtitleZoomScaleChangedHandler (double scale) override;

    // Selectable-display listener.
    void XdisplaySelectedRequest (XBaseContainer* display) override;
    void XdisplayPresetModifiedRequest (unsigned short presetID) override;
    void XdisplaySwipeRequest (KorvelSwipeType swipe) override;
    void XdisplayZoomChangeRequest (float step) override;

    void paint (Graphics& g) override;
    void resized() override;
    void changeListenerCallback (ChangeBroadcaster* source) override;

    //==============================================================================
    // Read access for subclasses, owners and tests.
    XTitleBar* XgetTitleBar() const noexcept                   { return titleBar.get(); }
    XScrollWindow* XgetScrollWindow() const noexcept           { return scrollWindow.get(); }
    Component* XgetContentComponent() const noexcept           { return contentComponent; }
    XBaseTitleBarPanel* XgetParentPanel() const noexcept       { return parentPanel; }
    bool XisPanelHidden() const noexcept                       { return hidden; }
    bool XisSelected() const noexcept                          { return selected; }
    XComponentEditingAttributes* XgetEditingComponentAttributePtr() const noexcept    { return editingAttributes; }
    void XgetMaximumPanelSize (int& width, int& height) const noexcept    { width = maxPanelWidth; height = maxPanelHeight; }
    Rectangle<int> XgetNormalBounds() const noexcept    { return { panelX, panelY, panelWidth, panelHeight }; }

    // The zoom scale stored in editing attributes, as a panel may use it: 1.0 without
    // attributes or for a scale that is no finite number, else held to 0.3 ... 1.0.
    static double XgetAttributeZoomScale (const XComponentEditingAttributes* attributes);

    static constexpr int C_minimumWidth = 120;
    static constexpr int C_minimumHeight = 50;
    static constexpr int C_borderThickness = 3;
    static constexpr int C_dragStep = 10;
    // The largest content size a zoomed content area is given.
    static constexpr int C_maximumContentLength = 1 << 24;

protected:
    // Calls every panel listener, the one added last first, through a copy of the list; stops
    // when a listener deleted this panel.
    void xcallPanelListeners (const std::function<void (XPanelListener&)>& call);

    // A zoom scale a display can take: one that is no number or not above 0 reads 1.0.
    static float xgetUsableZoomScale (float scale);
    // A length at a zoom scale, truncated to whole pixels and held to what a component can be.
    static int xgetScaledLength (int length, double scale);

    KorvelGUIOperatingMode operatingMode = KorvelGUIEditingMode;
    int64 operatingDeviceID = 0;
    XDeviceGenericParameterID* operatingParameterID = nullptr;
    int contentInsetLeft = 0;
    int contentInsetTop = 0;
    std::unique_ptr<XTitleBar> titleBar;
    std::unique_ptr<XScrollWindow> scrollWindow;
    Component* contentComponent = nullptr;
    XComponentEditingAttributes* editingAttributes = nullptr;
    XBaseTitleBarPanel* parentPanel = nullptr;

private:
    void xinitialise();
    // The title height a child's geometry is measured under: the parent panel's bar height.
    int xgetParentTitleHeight() const;
    // Applies the normal bounds (or the maximum size while maximised) to the component.
    void xapplyBounds();
    void xshowBorder (bool shown);
    // Shows or hides title-bar buttons of a child panel and lays the bar out again; a top-level
    // panel or one without a bar keeps its buttons.
    void xsetChildButtons (std::initializer_list<std::pair<KorvelTitleBarButtons, bool>> buttons);
    void xstorePositionInAttributes();

    KorvelTitleBarTypes titleBarType = KorvelTitleBarStandard;
    bool hidden = false;
    bool selected = false;
    bool maximised = false;
    bool tiled = false;
    Array<XPanelListener*> panelListeners;
    std::unique_ptr<ComponentBoundsConstrainer> constrainer;
    std::unique_ptr<ResizableBorderComponent> resizer;
    int panelX = 0;
    int panelY = 0;
    int panelWidth = 400;
    int panelHeight = 400;
    int maxPanelWidth = 400;
    int maxPanelHeight = 400;
    int tileWidth = 400;
    int tileHeight = 400;
    bool isChildPanel = false;
    int tileCount = 0;
    int tilePosition = 0;
    bool dragging = false;
    bool applyingOwnBounds = false;
    int dragStartX = 0;
    int dragStartY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBaseTitleBarPanel)
};
