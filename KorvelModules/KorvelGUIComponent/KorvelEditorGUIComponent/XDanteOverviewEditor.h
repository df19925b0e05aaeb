#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteConnectionPanelListener.h"

class XDanteConnectionDetailDeviceGUIComponent;
class XDVDanteOverviewGUIComponent;

/*  The base of the Dante editors that place their device views themselves: a resize lays the
    views out again, and a device's view is found by the device's Dante name. */
class XDanteDevicePositionEditor : public XBaseEditor
{
public:
    explicit XDanteDevicePositionEditor (XBaseContainer* container);

    void resized() override;

    virtual void xlayoutPanelChild() = 0;
    virtual XDanteConnectionDetailDeviceGUIComponent* xgetChildByName (const String& name);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDevicePositionEditor)
};

/*  The Dante overview: one tile per device in a column. Selecting a tile lights it and the tiles
    of the devices it receives from or sends to, and draws a line to each of them right of the
    tiles. A tile dropped on another reorders the devices; the hosts that listen hear of every
    layout. At most one tile is selected. Message thread only. */
class XDanteOverviewEditor : public XDanteDevicePositionEditor
{
public:
    explicit XDanteOverviewEditor (XBaseContainer* container);
    ~XDanteOverviewEditor() override;

    void XguiComponentDeSelectRequestHandler (XBaseObject* view) override;
    void XguiComponentSingleSelectRequestHandler (XBaseObject* view) override;
    void XguiComponentMultipleSelectRequestHandler (XBaseObject* view) override;
    void XguiComponentToggleSelectRequestHandler (XBaseObject* view) override;
    void XguiComponentParentContainerRepaintRequestHandler() override;
    void XchildAddedHandler (XBaseObject* child) override;
    void XchildRemovedHandler (XBaseObject* child) override;
    void mouseUp (const MouseEvent& event) override;
    void xlayoutPanelChild() override;

    void XaddReorderedListener (XDanteConnectionPanelListener* listener);
    void XremoveReorderedListener (XDanteConnectionPanelListener* listener);
    void XsetScorllAreaHeight (int height) noexcept    { scrollAreaHeight = height; }

    XDVDanteOverviewGUIComponent* XgetSelectedTile() const noexcept    { return selectedTile; }
    const OwnedArray<DrawablePath>& XgetRelationLines() const noexcept  { return relationLines; }

    static constexpr int C_tileViewKind = 420000;
    static constexpr int C_tileWidth = 270, C_tileHeight = 120;
    static constexpr int C_tileX = 5, C_firstTileY = 10, C_tileGap = 20;
    static constexpr int C_editorWidth = 320;
    // The lines leave a tile at its relation mark and run 285 pixels right of its left edge.
    static constexpr int C_lineStartX = 266, C_lineOuterX = 285, C_lineY = 50;
    static constexpr float C_lineCorner = 10.0f;

private:
    void xshowSelectedDeviceLink();
    void xclearSelectedConnectionLink();
    // The selected tile deselected and dark; no selection afterwards.
    void xdropSelection();

    XDVDanteOverviewGUIComponent* selectedTile = nullptr;
    OwnedArray<DrawablePath> relationLines;
    ListenerList<XDanteConnectionPanelListener> reorderedListeners;
    int scrollAreaHeight = 0;
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteOverviewEditor)
};
