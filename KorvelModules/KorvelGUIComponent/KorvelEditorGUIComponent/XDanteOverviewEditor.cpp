/*
 * Stacks one tile per Dante device in a column and draws lines from the selected tile to the
 * devices it exchanges audio with. Adding, removing or resizing leads to xlayoutPanelChild(),
 * which places the tiles and then has xshowSelectedDeviceLink() rebuild the lines from their new
 * positions. The selection handlers keep selectedTile, the tile's own state and the lines in step,
 * with xdropSelection() run before another tile is taken. Reorder listeners are called only from
 * the parent container's repaint request, after the layout.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteOverviewEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteDetailConnectionEditor.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteOverviewGUIComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

// Nothing here may change the size: resized() calls xlayoutPanelChild(), which is pure virtual
// until the derived class is under construction.
XDanteDevicePositionEditor::XDanteDevicePositionEditor (XBaseContainer* container) : XBaseEditor (container)
{
    // The grid and the direction-sensitive band stay the editor base's.
    XclearBackgroundColour();
}

void XDanteDevicePositionEditor::resized()
{
    xlayoutPanelChild();
}

XDanteConnectionDetailDeviceGUIComponent* XDanteDevicePositionEditor::xgetChildByName (const String& name)
{
    // Accepts a routing view of any kind; a caller that needs a certain one casts the result, as
    // xshowSelectedDeviceLink() does.
    return XDanteRoutingEditing::XfindRoutingView (*this, name, [] (XDanteConnectionDetailDeviceGUIComponent&) { return true; });
}

//==============================================================================
XDanteOverviewEditor::XDanteOverviewEditor (XBaseContainer* container) : XDanteDevicePositionEditor (container)
{
    XDanteRoutingEditing::XplainSettings (*this, showLinkViews, directionSensitiveBand, true);
}

XDanteOverviewEditor::~XDanteOverviewEditor()
{
    xclearSelectedConnectionLink();
}

// ListenerList keeps plain pointers, so a listener must be removed before it is destroyed.
void XDanteOverviewEditor::XaddReorderedListener (XDanteConnectionPanelListener* listener)      { reorderedListeners.add (listener); }
void XDanteOverviewEditor::XremoveReorderedListener (XDanteConnectionPanelListener* listener)   { reorderedListeners.remove (listener); }

void XDanteOverviewEditor::XchildAddedHandler (XBaseObject* child)
{
    if (XDanteRoutingEditing::XaddRoutingView (*this, child, C_tileViewKind, [] (XDanteConnectionDetailDeviceGUIComponent& view)
        {
            view.XsetComponentSize (C_tileWidth, C_tileHeight);
        }) != nullptr)
        xlayoutPanelChild();
}

void XDanteOverviewEditor::XchildRemovedHandler (XBaseObject* child)
{
    // The base handler runs first, so the column is laid out from the views that remain after it.
    XDanteDevicePositionEditor::XchildRemovedHandler (child);
    xlayoutPanelChild();
}

void XDanteOverviewEditor::xlayoutPanelChild()
{
    // setSize() below calls resized(), which comes back here; the flag makes that nested call
    // return at once.
    if (layingOut)
        return;
    const ScopedValueSetter<bool> guard (layingOut, true);

    // With two tiles 120 high, the tops are 10 and 150 and y ends at 290. The editor then becomes
    // 290 high, or as high as the scroll area if that is greater.
    int y = C_firstTileY;
    XDanteRoutingEditing::XforEachRoutingView (*this, [&y] (XDanteConnectionDetailDeviceGUIComponent& tile)
    {
        tile.XsetComponentPosition (C_tileX, y);
        y += tile.getHeight() + C_tileGap;
    });

    if (y != getHeight())
        setSize (C_editorWidth, jmax (y, scrollAreaHeight));

    // The lines are drawn from tile coordinates, so they must be rebuilt after any move.
    xshowSelectedDeviceLink();
}

void XDanteOverviewEditor::XguiComponentParentContainerRepaintRequestHandler()
{
    xlayoutPanelChild();
    repaint();
    // Called last, so that a listener that reads the device order finds this editor already laid
    // out.
    reorderedListeners.call ([] (XDanteConnectionPanelListener& l) { l.XdanteDeviceReorderedHandler(); });
}

//==============================================================================
void XDanteOverviewEditor::xclearSelectedConnectionLink()
{
    // Takes down the lines only; selection and highlights are left as they are.
    for (auto* line : relationLines)
        removeChildComponent (line);
    relationLines.clear();
}

void XDanteOverviewEditor::xdropSelection()
{
    if (selectedTile == nullptr)
        return;
    selectedTile->XsetSelectState (false);
    selectedTile->XsetHighlight (false);
    selectedTile = nullptr;
}

void XDanteOverviewEditor::xshowSelectedDeviceLink()
{
    xclearSelectedConnectionLink();
    if (selectedTile == nullptr)
        return;

    Array<XDVDanteOverviewGUIComponent*> related;
    // Splits a channel's receive connection into device and channel name and keeps the device. An
    // empty result counts as no subscription.
    const auto subscriptionDevice = [] (XDanteConnectionDetailDeviceGUIComponent& tile, int channel)
    {
        String device, channelName;
        XUtility::XbreakDanteConnectionName (tile.XgetReceiveConnectionName (channel), device, channelName);
        return device;
    };

    // The devices the selected one receives from.
    for (int i = 0; i < selectedTile->XgetDanteNumOfInput(); ++i)
    {
        const String device = subscriptionDevice (*selectedTile, i);
        if (device.isEmpty())
            continue;
        // Several channels from the same sender still give one entry, and so one line.
        if (auto* sender = dynamic_cast<XDVDanteOverviewGUIComponent*> (xgetChildByName (device)))
            related.addIfNotAlreadyThere (sender);
    }

    // The devices that receive from it.
    const String ownName = selectedTile->XgetDanteDeviceName();
    for (auto* object : XgetAllChildrenArray())
    {
        auto* tile = dynamic_cast<XDVDanteOverviewGUIComponent*> (object);
        // Senders found above are skipped, so a device related in both directions is listed once
        // and is not darkened here.
        if (tile == nullptr || tile == selectedTile || related.contains (tile))
            continue;

        tile->XsetHighlight (false);
        // One matching channel is enough. The test for an empty own name keeps unsubscribed
        // channels, whose device is empty too, from counting as a match.
        for (int i = 0; i < tile->XgetDanteNumOfInput(); ++i)
            if (ownName.isNotEmpty() && subscriptionDevice (*tile, i) == ownName)
            {
                related.add (tile);
                break;
            }
    }

    selectedTile->XsetHighlight (true);
    const float sx = (float) selectedTile->getX(), sy = (float) selectedTile->getY();
    for (auto* tile : related)
    {
        // A device that subscribes to itself finds its own tile in the first loop and gets no
        // line.
        if (tile == selectedTile)
            continue;
        tile->XsetHighlight (true);

        const float rx = (float) tile->getX(), ry = (float) tile->getY();
        Path route;
        // The line runs as a bracket in the margin right of the tiles. From a tile at (5, 10) to
        // one at (5, 150) it goes (271, 60), (290, 60), (290, 200), (271, 200), while the tiles
        // end at x = 275 and the editor at 320.
        route.startNewSubPath (sx + C_lineStartX, sy + C_lineY);
        route.lineTo (sx + C_lineOuterX, sy + C_lineY);
        route.lineTo (rx + C_lineOuterX, ry + C_lineY);
        route.lineTo (rx + C_lineStartX, ry + C_lineY);

        // The array owns the line; adding it to the editor only shows it.
        auto* line = relationLines.add (new DrawablePath());
        line->setFill (Colours::transparentBlack);
        line->setStrokeFill (XGUIConstant::C_danteOverviewLinkColour);
        line->setStrokeThickness (1.0f);
        line->setPath (route.createPathWithRoundedCorners (C_lineCorner));
        addAndMakeVisible (line);
    }
}

//==============================================================================
void XDanteOverviewEditor::XguiComponentSingleSelectRequestHandler (XBaseObject* view)
{
    XDanteDevicePositionEditor::XguiComponentSingleSelectRequestHandler (view);
    // The null test matters when nothing is selected: a null view would otherwise equal
    // selectedTile and be taken for the current tile.
    if (view != nullptr && view == static_cast<XBaseObject*> (selectedTile))
        return;

    // The old tile must be darkened before selectedTile is overwritten. A view that is not an
    // overview tile leaves no selection, and the call below then only removes the lines.
    xdropSelection();
    selectedTile = dynamic_cast<XDVDanteOverviewGUIComponent*> (view);
    if (selectedTile != nullptr)
        selectedTile->XsetSelectState (true);
    xshowSelectedDeviceLink();
}

void XDanteOverviewEditor::XguiComponentToggleSelectRequestHandler (XBaseObject* view)
{
    if (view != nullptr && view == static_cast<XBaseObject*> (selectedTile))
    {
        XDanteDevicePositionEditor::XguiComponentToggleSelectRequestHandler (view);
        xdropSelection();
        xclearSelectedConnectionLink();
        return;
    }
    // Toggling another tile replaces the selection instead of extending it, which keeps it to one
    // tile.
    XguiComponentSingleSelectRequestHandler (view);
}

void XDanteOverviewEditor::XguiComponentMultipleSelectRequestHandler (XBaseObject*)
{
    // One selected tile at most: a rubber band selects nothing here.
}

void XDanteOverviewEditor::XguiComponentDeSelectRequestHandler (XBaseObject* view)
{
    XDanteDevicePositionEditor::XguiComponentDeSelectRequestHandler (view);
    if (view != nullptr && view == static_cast<XBaseObject*> (selectedTile))
        xdropSelection();
    else
        XLogger::Xlog (XLogLevelError, "XDanteOverviewEditor::XguiComponentDeSelectRequestHandler: Trying to handle non selected object. Skipped!");
    xclearSelectedConnectionLink();
}

void XDanteOverviewEditor::mouseUp (const MouseEvent& event)
{
    XDanteDevicePositionEditor::mouseUp (event);
    // JUCE still reports the released button in the modifiers during mouseUp, so this test passes
    // for a left click.
    if (! event.mods.isLeftButtonDown() || selectedTile == nullptr)
        return;
    xdropSelection();
    xclearSelectedConnectionLink();
}
