/*
 * Keeps one set of normal bounds per panel and works out from it, or from the parent's area, what
 * the component really covers while normal, maximised or tiled. Setters refresh the usable area,
 * clamp the figures in 64 bits, store them and apply them with setBounds, which leads into
 * resized(), where title bar, scroll area and border are laid out. The maximised and tiled flags
 * are shared by nearly all of this and must be changed before the bounds are, because resized()
 * uses them to decide whether the new bounds are the normal ones. Title-bar events arrive through
 * the listener methods: moves, zoom and maximising are handled here, while closing and saving are
 * passed on to the panel listeners.
 */
#include "KorvelPresentation/KorvelDisplayPanel/XBaseTitleBarPanel.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponentEditingAttributes.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/KorvelGUIUtility/XLuaEditorTitleBar.h"
#include "KorvelUtility/KorvelGUIUtility/XProjectTitleBar.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include <cmath>

//==============================================================================
int XPanelPositionComparator::compareElements (XBaseTitleBarPanel* lhs, XBaseTitleBarPanel* rhs)
{
    if (lhs == nullptr || rhs == nullptr)
        return 0;

    // The row decides before the column: a panel at (300, 0) sorts ahead of one at (0, 50). Values
    // are compared rather than subtracted, so far-apart positions cannot overflow.
    int lx = 0, ly = 0, rx = 0, ry = 0;
    lhs->XgetPosition (lx, ly);
    rhs->XgetPosition (rx, ry);
    if (ly != ry)
        return ly < ry ? -1 : 1;
    if (lx != rx)
        return lx < rx ? -1 : 1;
    return 0;
}

//==============================================================================
namespace
{
    // Placement figures may come from a project file: sums are made in 64 bits and what is
    // stored is brought back into the int range.
    int xtitleBarPanelToInt (int64 value)
    {
        return static_cast<int> (jlimit (static_cast<int64> (std::numeric_limits<int>::min()),
                                         static_cast<int64> (std::numeric_limits<int>::max()), value));
    }

    // A value that, with `other` added, must not pass `limit`: taken back to limit - other when it
    // does (a start before a length, or a length after a start).
    int64 xtitleBarPanelFit (int64 value, int64 other, int64 limit)
    {
        // With value 500, other 400 and limit 796 the sum 900 is too large, so 396 comes back. The
        // result is negative when other alone exceeds limit (0, 120, 100 gives -20); a caller that
        // needs a floor of 0 has to add it.
        return value + other > limit ? limit - other : value;
    }
}

XBaseTitleBarPanel::XBaseTitleBarPanel (XBaseTitleBarPanel* parent)
    : XBaseTitleBarPanel (parent, KorvelTitleBarStandard)
{
}

XBaseTitleBarPanel::XBaseTitleBarPanel (XBaseTitleBarPanel* parent, KorvelTitleBarTypes type)
    : parentPanel (parent), titleBarType (type)
{
    xinitialise();
}

// The order matters: the title bar stops calling this panel before anything is torn down, and the
// resizer goes before the constrainer because it holds a plain pointer to it. The content
// component is deleted along with the scroll window that owns it, so its pointer is only cleared.
XBaseTitleBarPanel::~XBaseTitleBarPanel()
{
    if (titleBar != nullptr)
        titleBar->XremoveTitleBarListener (this);

    resizer.reset();
    constrainer.reset();
    titleBar.reset();
    scrollWindow.reset();
    contentComponent = nullptr;
}

void XBaseTitleBarPanel::xinitialise()
{
    isChildPanel = parentPanel != nullptr;

    contentComponent = new Component();
    scrollWindow = std::make_unique<XScrollWindow>();
    Colour background (XGUIConstant::C_editorBackColour);
    scrollWindow->XsetBackgroundColour (background);
    // Passing true hands the content component to the scroll window, which deletes it;
    // contentComponent stays a non-owning pointer.
    scrollWindow->setViewedComponent (contentComponent, true);
    addAndMakeVisible (scrollWindow.get());

    // A type outside the three cases leaves titleBar null, which is why later uses of it test for
    // null first.
    switch (titleBarType)
    {
        case KorvelTitleBarStandard:
        {
            titleBar = std::make_unique<XTitleBar>();
            titleBar->XaddTitleBarListener (this);
            // A top-level standard panel gets only the close button; maximising needs a parent
            // panel whose area can be filled.
            titleBar->XshowButton (KorvelTitleBarClose);
            if (isChildPanel)
                titleBar->XshowButton (KorvelTitleBarMaximize);
            titleBar->XreorderTitleBarButtons();
            Colour colour (XGUIConstant::C_editorTitleBarColour);
            titleBar->XsetTitleBarColour (colour);
            addAndMakeVisible (titleBar.get());
            break;
        }
        case KorvelTitleBarProject:
            titleBar = std::make_unique<XProjectTitleBar>();
            titleBar->XaddTitleBarListener (this);
            addAndMakeVisible (titleBar.get());
            break;
        case KorvelTitleBarLuaEditor:
            titleBar = std::make_unique<XLuaEditorTitleBar>();
            titleBar->XaddTitleBarListener (this);
            addAndMakeVisible (titleBar.get());
            break;
        default:
            break;
    }

    if (isChildPanel)
    {
        constrainer = std::make_unique<ComponentBoundsConstrainer>();
        constrainer->setMinimumSize (C_minimumWidth, C_minimumHeight);
        // Amounts far larger than any panel make the constrainer keep the whole panel inside its
        // parent on all four sides while the border is dragged.
        constexpr int wholly = 0x0fffffff;
        constrainer->setMinimumOnscreenAmounts (wholly, wholly, wholly, wholly);
        resizer = std::make_unique<ResizableBorderComponent> (this, constrainer.get());
        resizer->setBorderThickness (BorderSize<int> (C_borderThickness));
        addAndMakeVisible (resizer.get());
        // This comes after the parts are made because it may shrink the default 400 x 400 bounds
        // and so run resized(), which uses the scroll window without a null test. Inside a 400 x
        // 400 parent with a 15-pixel bar the new panel becomes 396 x 381.
        XupdateMaximumPanelSize();
    }

    XshowPanel();
}

//==============================================================================
void XBaseTitleBarPanel::XaddPanelListener (XPanelListener* listener)
{
    if (listener != nullptr)
        panelListeners.addIfNotAlreadyThere (listener);
}

void XBaseTitleBarPanel::XremovePanelListener (XPanelListener* listener)
{
    panelListeners.removeFirstMatchingValue (listener);
}

void XBaseTitleBarPanel::xcallPanelListeners (const std::function<void (XPanelListener&)>& call)
{
    // The owner may delete this panel from inside a call (a close handler is free to), and a
    // listener may remove another: walk a copy, call only those still registered, and stop as
    // soon as the panel is gone.
    const Component::SafePointer<Component> self (this);
    // A listener added during the walk is not in the copy and is first called on the next event.
    const auto current = panelListeners;
    for (int i = current.size(); --i >= 0;)
    {
        if (self == nullptr)
            return;
        if (panelListeners.contains (current.getUnchecked (i)))
            call (*current.getUnchecked (i));
    }
}

bool XBaseTitleBarPanel::XisPanelVisible() const
{
    // This is the panel's own flag, set by XshowPanel and XhidePanel, not the component's
    // visibility. The question then climbs the chain of parent panels, so one hidden ancestor
    // makes the answer false.
    if (hidden)
        return false;
    return parentPanel == nullptr || parentPanel->XisPanelVisible();
}

int XBaseTitleBarPanel::XgetTitleBarHeight() const
{
    // The height depends on the type alone. Child panels subtract it from the parent's height, so
    // a change here moves the content of this panel and the area of its children alike.
    switch (titleBarType)
    {
        case KorvelTitleBarStandard:    return 15;
        case KorvelTitleBarProject:
        case KorvelTitleBarLuaEditor:   return 30;
        default:                        return 0;
    }
}

int XBaseTitleBarPanel::xgetParentTitleHeight() const
{
    return parentPanel != nullptr ? parentPanel->XgetTitleBarHeight() : XgetTitleBarHeight();
}

void XBaseTitleBarPanel::XsetPanelName (const String& name)
{
    if (titleBar != nullptr)
        titleBar->XsetTitleName (name);
}

void XBaseTitleBarPanel::XgetPosition (int& x, int& y) const
{
    // These are the normal coordinates in every state: a maximised or tiled panel still reports
    // where it will return to, whereas XgetSize reports the size of the current state.
    x = panelX;
    y = panelY;
}

void XBaseTitleBarPanel::XgetSize (int& width, int& height) const
{
    if (maximised)
    {
        width = maxPanelWidth;
        height = maxPanelHeight;
    }
    else if (tiled)
    {
        width = tileWidth;
        height = tileHeight;
    }
    else
    {
        width = panelWidth;
        height = panelHeight;
    }
}

void XBaseTitleBarPanel::XgetZoomScale (double& scale) const
{
    scale = titleBar != nullptr ? titleBar->XgetSliderScale() : 1.0;
}

void XBaseTitleBarPanel::XsetEditingComponentAttributePtr (XComponentEditingAttributes* attributes)
{
    // The attributes are not owned and nothing is read from them here. They must stay alive while
    // set, as later moves, resizes and zooms write to them; null stops those writes.
    editingAttributes = attributes;
}

double XBaseTitleBarPanel::XgetAttributeZoomScale (const XComponentEditingAttributes* attributes)
{
    // The finite test comes before the limits, so an infinite scale reads 1.0 instead of being
    // pulled to the nearest limit.
    if (attributes == nullptr || ! std::isfinite (attributes->scale))
        return 1.0;
    return jlimit (XTitleBar::C_minimumZoomScale, XTitleBar::C_maximumZoomScale, attributes->scale);
}

float XBaseTitleBarPanel::xgetUsableZoomScale (float scale)
{
    return std::isfinite (scale) && scale > 0.0f ? scale : 1.0f;
}

int XBaseTitleBarPanel::xgetScaledLength (int length, double scale)
{
    // 333 at scale 0.5 gives 166.5 and so 166. A product that is not finite or not above 0 gives
    // 0, and the cap is applied before the cast because converting a double beyond the int range
    // is undefined.
    const double scaled = static_cast<double> (length) * scale;
    if (! std::isfinite (scaled) || scaled <= 0.0)
        return 0;
    return static_cast<int> (jmin (scaled, static_cast<double> (C_maximumContentLength)));
}

//==============================================================================
// Geometry

void XBaseTitleBarPanel::XupdateMaximumPanelSize()
{
    // This value is used only when there is neither a parent panel nor a parent component; the
    // stored maximum size then stays as it was.
    int64 titleHeight = 20;
    if (parentPanel != nullptr)
    {
        // The parent reports the size of its current state, so the area follows a parent that is
        // itself maximised or tiled. A parent of 800 x 600 with a 15-pixel bar leaves 796 x 581: 2
        // pixels free on each side, and the bar taken off the height.
        int w = 0, h = 0;
        parentPanel->XgetSize (w, h);
        titleHeight = parentPanel->XgetTitleBarHeight();
        maxPanelWidth = xtitleBarPanelToInt (static_cast<int64> (w) - 4);
        maxPanelHeight = xtitleBarPanelToInt (static_cast<int64> (h) - titleHeight - 4);
    }
    else if (auto* parent = getParentComponent())
    {
        titleHeight = XgetTitleBarHeight();
        maxPanelWidth = parent->getWidth() - 4;
        maxPanelHeight = parent->getHeight();
    }

    // Only the size follows the area here; the normal bounds are left untouched for the way back.
    // setSize may run resized(), which calls this method again, but the second call sets the same
    // size and the recursion ends.
    if (maximised)
    {
        setSize (jmax (0, maxPanelWidth), jmax (0, maxPanelHeight));
        return;
    }

    int64 x = panelX, y = panelY;
    // The order of the steps settles conflicts: the size is cut to the area, then raised to the
    // minimum, then the position is pulled back, and 0 wins last. In an area 100 wide a 400-wide
    // panel becomes 120 wide, x is fitted to -20 and ends at 0.
    int64 w = jmin (static_cast<int64> (panelWidth), static_cast<int64> (maxPanelWidth));
    int64 h = jmin (static_cast<int64> (panelHeight), static_cast<int64> (maxPanelHeight));
    w = jmax (w, static_cast<int64> (C_minimumWidth));
    h = jmax (h, static_cast<int64> (C_minimumHeight));
    x = xtitleBarPanelFit (x, w, maxPanelWidth);
    // y counts from the parent's top edge, title bar included, so the lower limit is the area's
    // height plus the bar: 581 + 15 = 596.
    y = xtitleBarPanelFit (y, h, maxPanelHeight + titleHeight);
    x = jmax (x, static_cast<int64> (0));
    y = jmax (y, static_cast<int64> (0));

    // Bounds are applied only after a real change, so a panel that already fits is not laid out
    // again.
    if (x != panelX || y != panelY || w != panelWidth || h != panelHeight)
    {
        panelX = xtitleBarPanelToInt (x);
        panelY = xtitleBarPanelToInt (y);
        panelWidth = xtitleBarPanelToInt (w);
        panelHeight = xtitleBarPanelToInt (h);
        xapplyBounds();
    }
}

void XBaseTitleBarPanel::xapplyBounds()
{
    // A tiled panel keeps its tile; the normal bounds come back when it leaves the tiles.
    if (tiled)
        return;
    // The bounds applied here are already measured against the area: the layout that follows
    // must not measure them again (a panel wider than a narrow area keeps its place left of it).
    const ScopedValueSetter<bool> applying (applyingOwnBounds, true);
    if (maximised)
        setBounds (panelX, panelY, jmax (0, maxPanelWidth), jmax (0, maxPanelHeight));
    else
        setBounds (panelX, panelY, jmax (0, panelWidth), jmax (0, panelHeight));
}

void XBaseTitleBarPanel::XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight)
{
    // The parent may have changed size since the last call, so the area is refreshed before
    // anything is measured against it.
    XupdateMaximumPanelSize();

    // Figures from a project file may be anything: a panel starts inside its parent's area and is
    // never smaller than the border lets the user make it.
    int64 x = jmax (0, newX), y = jmax (0, newY);
    int64 w = jmax (static_cast<int> (C_minimumWidth), newWidth);
    int64 h = jmax (static_cast<int> (C_minimumHeight), newHeight);

    // The position gives way before the size. In an area 796 wide, x 600 with width 400 moves to x
    // 396; a width of 900 becomes x 0 with width 796.
    if (x + w > maxPanelWidth)
    {
        if (maxPanelWidth - w > 0)
            x = maxPanelWidth - w;
        else
        {
            x = 0;
            w = maxPanelWidth;
            if (w < C_minimumWidth)
            {
                // The minimum width beats the area: in an area 100 wide the panel is 120 wide at x
                // -20, its right edge on the area's right edge.
                w = C_minimumWidth;
                x = static_cast<int64> (maxPanelWidth) - C_minimumWidth;
            }
        }
    }
    // Same rule for the height: in an area 581 high, y 300 with height 400 moves to y 181.
    if (y + h > maxPanelHeight)
    {
        if (maxPanelHeight - h > 0)
            y = maxPanelHeight - h;
        else
        {
            y = 0;
            h = maxPanelHeight;
            if (h < C_minimumHeight)
            {
                h = C_minimumHeight;
                y = static_cast<int64> (maxPanelHeight) - C_minimumHeight;
            }
        }
    }

    panelX = xtitleBarPanelToInt (x);
    panelY = xtitleBarPanelToInt (y);
    panelWidth = xtitleBarPanelToInt (w);
    panelHeight = xtitleBarPanelToInt (h);
    xapplyBounds();

    if (editingAttributes != nullptr && operatingMode == KorvelGUIEditingMode)
    {
        // Both results are taken before they are combined: written directly into the condition, a
        // true size result would skip the call that stores the position.
        const bool sized = editingAttributes->XsetSize (panelWidth, panelHeight);
        const bool moved = editingAttributes->XsetPosition (panelX, panelY);
        if (sized || moved)
            XsetContentModified();
    }
}

void XBaseTitleBarPanel::XsetPosition (int newX, int newY)
{
    XupdateMaximumPanelSize();

    // Negative input is raised to 0 first and the far edge is fitted second, so the far limit has
    // the last word: with width 400 in an area of 796, x 500 becomes 396.
    panelX = xtitleBarPanelToInt (xtitleBarPanelFit (jmax (0, newX), panelWidth, maxPanelWidth));
    panelY = xtitleBarPanelToInt (xtitleBarPanelFit (jmax (0, newY), panelHeight, maxPanelHeight));
    xapplyBounds();
    xstorePositionInAttributes();
}

void XBaseTitleBarPanel::XsetSize (int newWidth, int newHeight)
{
    XupdateMaximumPanelSize();

    // The position stays and the size gives way: at x 500 in an area of 796, a width of 400
    // becomes 296. The floor is 0 here, not the minimum size. When the component's size changes,
    // resized() passes it on to the editing attributes.
    const int64 w = xtitleBarPanelFit (jmax (0, newWidth), panelX, maxPanelWidth);
    const int64 h = xtitleBarPanelFit (jmax (0, newHeight), panelY, maxPanelHeight);

    panelWidth = xtitleBarPanelToInt (jmax (static_cast<int64> (0), w));
    panelHeight = xtitleBarPanelToInt (jmax (static_cast<int64> (0), h));
    xapplyBounds();
}

void XBaseTitleBarPanel::xstorePositionInAttributes()
{
    // The mode is tested before the call, so a move outside editing mode never reaches the model,
    // and the content counts as modified only when XsetPosition returns true.
    if (editingAttributes != nullptr && operatingMode == KorvelGUIEditingMode
        && editingAttributes->XsetPosition (panelX, panelY))
        XsetContentModified();
}

void XBaseTitleBarPanel::xsetChildButtons (std::initializer_list<std::pair<KorvelTitleBarButtons, bool>> buttons)
{
    if (! isChildPanel || titleBar == nullptr)
        return;
    for (const auto& [kind, shown] : buttons)
    {
        if (shown)
            titleBar->XshowButton (kind);
        else
            titleBar->XhideButton (kind);
    }
    titleBar->XreorderTitleBarButtons();
}

void XBaseTitleBarPanel::xshowBorder (bool shown)
{
    // Top-level panels have no border. For the others, hiding it keeps the user from resizing a
    // maximised or tiled panel.
    if (resizer != nullptr)
        resizer->setVisible (shown);
}

//==============================================================================
// Maximise and tiles

void XBaseTitleBarPanel::XmaximizePanel()
{
    const int titleHeight = xgetParentTitleHeight();
    // Set before setBounds: resized() would otherwise record the maximised bounds as the normal
    // ones and the way back would be lost.
    maximised = true;
    xsetChildButtons ({ { KorvelTitleBarMaximize, false }, { KorvelTitleBarResumeWindow, true } });
    xshowBorder (false);
    // In an 800 x 600 parent with a 15-pixel bar this gives (2, 17, 796, 581), which ends 2 pixels
    // short of the right and bottom edges.
    setBounds (2, titleHeight + 2, jmax (0, maxPanelWidth), jmax (0, maxPanelHeight));
}

void XBaseTitleBarPanel::XresumeMaximizePanel()
{
    // Cleared first, so that xapplyBounds picks the normal size instead of the maximum.
    maximised = false;
    xsetChildButtons ({ { KorvelTitleBarMaximize, true }, { KorvelTitleBarResumeWindow, false } });
    xshowBorder (true);
    xapplyBounds();
}

void XBaseTitleBarPanel::XtilePanel (int count, int position)
{
    if (maximised)
    {
        XLogger::Xlog (XLogLevelError, "XBaseTitleBarPanel::XtilePanel: Cannot go to tile mode when in maximized state");
        return;
    }
    if (parentPanel == nullptr || titleBar == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XBaseTitleBarPanel::XtilePanel: Cannot perform tile for top level");
        return;
    }
    if (count < 2 || count > 4 || position < 1 || position > count)
    {
        XLogger::Xlog (XLogLevelError, "XBaseTitleBarPanel::XtilePanel: Invalid tile position");
        return;
    }

    // Set before the layout, which returns at once for an untiled panel, and before resized()
    // runs, so the tile is not recorded as the normal bounds. Calling again on a tiled panel
    // simply moves it to the new tile.
    tiled = true;
    tileCount = count;
    tilePosition = position;
    xsetChildButtons ({ { KorvelTitleBarClose, false }, { KorvelTitleBarMaximize, false } });
    xshowBorder (false);
    XrepositionTilePanel();
}

// Works from the stored maximum size, so XupdateMaximumPanelSize has to run first when the parent
// has changed size.
void XBaseTitleBarPanel::XrepositionTilePanel()
{
    if (! tiled)
        return;

    const int titleHeight = xgetParentTitleHeight();
    const int areaWidth = jmax (0, maxPanelWidth);
    const int areaHeight = jmax (0, maxPanelHeight);
    // Two tiles are halves side by side, three are columns, four are a two-by-two grid. Division
    // drops the remainder: 796 / 3 gives 265, leaving 1 pixel free at the right.
    int w = areaWidth / 2, h = areaHeight;
    if (tileCount == 3)
        w = areaWidth / 3;
    else if (tileCount == 4)
        h = areaHeight / 2;

    int offsetX = 0, offsetY = 0;
    // Positions run left to right, then down. Position 2 is beside the first for every count,
    // while position 3 is the third column of three but the lower left of four.
    switch (tilePosition)
    {
        case 2:
            offsetX = w;
            break;
        case 3:
            if (tileCount == 3)
                offsetX = 2 * w;
            else
                offsetY = h;
            break;
        case 4:
            offsetX = w;
            offsetY = h;
            break;
        default:
            break;
    }

    // Stored before setBounds because XgetSize, which paint() and child panels use, answers with
    // them while tiled.
    tileWidth = w;
    tileHeight = h;
    // Position 4 of 4 in an area of 796 x 581 under a 15-pixel bar: tiles of 398 x 290, so the
    // bounds are (400, 307, 398, 290).
    setBounds (2 + offsetX, titleHeight + 2 + offsetY, w, h);
}

void XBaseTitleBarPanel::XresumeTilePanel()
{
    // Cleared first, since xapplyBounds does nothing while the panel is tiled.
    tiled = false;
    tileCount = 0;
    tilePosition = 0;
    xsetChildButtons ({ { KorvelTitleBarClose, true }, { KorvelTitleBarMaximize, true } });
    xshowBorder (true);
    xapplyBounds();
}

//==============================================================================
// Own virtual operations

void XBaseTitleBarPanel::XshowPanel()
{
    // A panel already shown is neither selected nor brought to the front by this call.
    if (! hidden)
        return;
    // Made visible before it is selected, because selecting asks for the keyboard focus and a
    // component that is not showing cannot take it.
    setVisible (true);
    hidden = false;
    XsetSelectState (true);
}

void XBaseTitleBarPanel::XhidePanel()
{
    if (hidden)
        return;
    setVisible (false);
    hidden = true;
    // A maximised panel goes back to its normal bounds as it is hidden, so it reappears at normal
    // size. A tiled one keeps its tile.
    if (maximised)
        XresumeMaximizePanel();
}

void XBaseTitleBarPanel::XsetSelectState (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    // Selecting raises the panel above its siblings and takes the keyboard focus; deselecting
    // leaves the stacking order alone.
    if (selected)
        toFront (true);
    if (titleBar != nullptr)
        titleBar->XsetSelectState (selected);
}

void XBaseTitleBarPanel::XsetPanelSelected (XBaseTitleBarPanel* panel)
{
    // Meant to be given the same argument on each panel of a group: the matching one is selected
    // and the rest deselected, and null deselects them all.
    XsetSelectState (this == panel);
}

void XBaseTitleBarPanel::XsetPanelComponentPresetHighlightState (unsigned short)
{
}

void XBaseTitleBarPanel::XsetPanelComponent3rdPartyControlConfigHighlightState()
{
}

void XBaseTitleBarPanel::XsetPanelOperatingMode (KorvelGUIOperatingMode mode, int64 deviceID, XDeviceGenericParameterID* parameterID)
{
    // The mode stored here decides whether later moves, resizes and zooms are written to the
    // editing attributes. The parameter pointer is only kept, not owned.
    operatingMode = mode;
    operatingDeviceID = deviceID;
    operatingParameterID = parameterID;
    if (titleBar != nullptr)
    {
        Colour colour (mode == KorvelGUIEditingMode ? XGUIConstant::C_editorTitleBarColour
                                                    : XGUIConstant::C_editorOnlineTitleBarColour);
        titleBar->XsetTitleBarColour (colour);
    }
}

void XBaseTitleBarPanel::XsynchronizePanel3rdPartyControlDataFromNetwork()
{
}

// Called after the attributes report a changed placement or scale; it does nothing at this level
// and serves as a hook for subclasses.
void XBaseTitleBarPanel::XsetContentModified()
{
}

void XBaseTitleBarPanel::XsetContentZoomScale (float scale)
{
    // A scale that is no number stands for the unzoomed view.
    const double stored = std::isfinite (scale) ? static_cast<double> (scale) : 1.0;
    if (titleBar != nullptr)
        titleBar->XsetSliderScale (stored);
    // XsetScale stands last in the condition so that it runs only in editing mode with attributes
    // set; its result decides whether the content counts as modified.
    if (editingAttributes != nullptr && operatingMode == KorvelGUIEditingMode && editingAttributes->XsetScale (stored))
        XsetContentModified();
}

//==============================================================================
// Title-bar listener

void XBaseTitleBarPanel::XtitleDragStartHandler()
{
    // A maximised or tiled panel has its place given by the parent's area, so no drag begins and
    // the later drag events are ignored through the dragging flag.
    if (! isChildPanel || maximised || tiled)
        return;
    // Hiding the content lets the drag fill drawn by paint() show through.
    scrollWindow->setVisible (false);
    dragging = true;
    dragStartX = panelX;
    dragStartY = panelY;
    repaint();
}

void XBaseTitleBarPanel::XtitleDragEndHandler()
{
    // An end without an accepted start changes nothing. The other drag conditions are not tested
    // again, so the content always comes back once a drag has begun.
    if (! dragging)
        return;
    scrollWindow->setVisible (true);
    dragging = false;
    dragStartX = 0;
    dragStartY = 0;
    repaint();
}

void XBaseTitleBarPanel::XtitleDragEventHandler (int dx, int dy)
{
    if (! isChildPanel || maximised || tiled || ! dragging)
        return;

    // The distance is snapped, not the position: a panel starting at x 13 with a snapped distance
    // of 10 lands on 23, not on a multiple of ten.
    XUtility::XsnapToLowerGrid (dx, dy);
    const int64 titleHeight = xgetParentTitleHeight();

    // dx and dy count from the start of the drag, not from the previous event, so steps do not add
    // up. With width 400 in an area of 796, x is held to 0 ... 398.
    int64 x = static_cast<int64> (dragStartX) + dx;
    if (x < 0)
        x = 0;
    else if (x + panelWidth > static_cast<int64> (maxPanelWidth) + 2)
        x = static_cast<int64> (maxPanelWidth) + 2 - panelWidth;

    // The top limit keeps the panel below the parent's title bar: with a 15-pixel bar, an area 581
    // high and a height of 400, y is held to 17 ... 198.
    int64 y = static_cast<int64> (dragStartY) + dy;
    if (y < titleHeight + 2)
        y = titleHeight + 2;
    else if (y + panelHeight > titleHeight + maxPanelHeight + 2)
        y = titleHeight + maxPanelHeight + 2 - panelHeight;

    panelX = xtitleBarPanelToInt (x);
    panelY = xtitleBarPanelToInt (y);
    // A move that keeps the size does not run resized(), so the position fields are set and handed
    // to the attributes here.
    setBounds (panelX, panelY, jmax (0, panelWidth), jmax (0, panelHeight));
    xstorePositionInAttributes();
}

void XBaseTitleBarPanel::XtitleDoubleClickedHandler()
{
}

void XBaseTitleBarPanel::XtitleSelectedHandler()
{
    XsetSelectState (true);
}

void XBaseTitleBarPanel::XtitleButtonActionHandler (int button)
{
    switch (button)
    {
        case KorvelTitleBarClose:
            // A listener may delete the panel during this call, so nothing after it in this method
            // may touch a member.
            xcallPanelListeners ([this] (XPanelListener& listener) { listener.XpanelCloseHandler (this); });
            break;
        case KorvelTitleBarSave:
            xcallPanelListeners ([this] (XPanelListener& listener) { listener.XpanelSaveHandler (this); });
            break;
        case KorvelTitleBarMaximize:
            XmaximizePanel();
            break;
        case KorvelTitleBarResumeWindow:
            XresumeMaximizePanel();
            break;
        default:
            XLogger::Xlog (XLogLevelError, "XBaseTitleBarPanel::XtitleButtonActionHandler: Unexpected title bar button ID:" + String (button));
            break;
    }
}

void XBaseTitleBarPanel::XtitleComboBoxActionHandler (int)
{
}

void XBaseTitleBarPanel::XtitleZoomScaleChangedHandler (double scale)
{
    // Slider changes go through the virtual method, so a subclass that overrides it can zoom its
    // content as well.
    XsetContentZoomScale (static_cast<float> (scale));
}

//==============================================================================
// Selectable-display listener

void XBaseTitleBarPanel::XdisplaySelectedRequest (XBaseContainer*)
{
    // The panel does not select itself here; it passes itself to the listeners and leaves the
    // choice to them.
    xcallPanelListeners ([this] (XPanelListener& listener) { listener.XpanelSelectedRequestHandler (this); });
}

void XBaseTitleBarPanel::XdisplayPresetModifiedRequest (unsigned short presetID)
{
    xcallPanelListeners ([presetID] (XPanelListener& listener) { listener.XpanelPresetModifiedRequestHandler (presetID); });
}

void XBaseTitleBarPanel::XdisplaySwipeRequest (KorvelSwipeType)
{
}

void XBaseTitleBarPanel::XdisplayZoomChangeRequest (float step)
{
    // The step is relative to the present slider scale, so a negative one zooms out. A step that
    // is no finite number is dropped before it can spoil the sum.
    if (titleBar != nullptr && std::isfinite (step))
        titleBar->XsetSliderScale (titleBar->XgetSliderScale() + step);
}

//==============================================================================
// Component

void XBaseTitleBarPanel::paint (Graphics& g)
{
    if (dragging)
        g.fillAll (Colours::pink.withAlpha (0.7f));

    // The 2-pixel frame follows the size of the current state; resized() keeps the same margin
    // free at the sides and bottom.
    int w = 0, h = 0;
    XgetSize (w, h);
    g.setColour (Colours::darkgrey);
    g.drawRect (0, 0, jmax (0, w), jmax (0, h), 2);
}

void XBaseTitleBarPanel::resized()
{
    const auto bounds = getBounds();
    // When xapplyBounds is the caller the figures are already clamped; measuring again would move
    // a panel placed at x -20 to 0.
    if (! applyingOwnBounds)
        XupdateMaximumPanelSize();
    // Maximised and tiled bounds are not recorded, which is how the normal bounds survive both
    // states.
    if (! maximised && ! tiled)
    {
        panelX = bounds.getX();
        panelY = bounds.getY();
        panelWidth = bounds.getWidth();
        panelHeight = bounds.getHeight();
    }

    const int titleHeight = XgetTitleBarHeight();
    const int w = getWidth(), h = getHeight();
    // A 400-wide panel without insets gives the content x 2 and width 396, leaving 2 pixels at
    // each side. The floor of 0 keeps sizes from going negative on a panel smaller than its bar
    // and margins.
    scrollWindow->setBounds (contentInsetLeft + 2, titleHeight + contentInsetTop,
                             jmax (0, w - contentInsetLeft - 4), jmax (0, h - titleHeight - contentInsetTop - 2));
    if (titleBar != nullptr)
        titleBar->setBounds (2, 2, jmax (0, w - 4), titleHeight);
    // The border component covers the whole panel but takes the mouse only along its edges, so the
    // parts beneath it still get their clicks.
    if (resizer != nullptr)
        resizer->setBounds (0, 0, w, h);

    // These are the normal figures even while maximised or tiled, so the model never receives a
    // temporary size.
    if (editingAttributes != nullptr && operatingMode == KorvelGUIEditingMode)
        editingAttributes->XsetSize (panelWidth, panelHeight);
}

void XBaseTitleBarPanel::changeListenerCallback (ChangeBroadcaster*)
{
}
