#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceListener.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponentListener.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVDeviceGUIComponent.h"

#include <memory>
#include <vector>

class XPhysicalDeviceManager;

class XBaseObject;

// What the network view display asks of its host panel.
class XNetworkViewDisplayListener
{
public:
    XNetworkViewDisplayListener() = default;
    virtual ~XNetworkViewDisplayListener() = default;

    // The selection became empty or not (sent after every selection change, also an idle one).
    virtual void XupdateCreateButtonStateHandler (bool hasSelection) = 0;
    // Open the schematic control panel of a processor; x and y are the requesting tile's place.
    virtual void XopenDSPDeviceControlRequestHandler (XBaseObject* physicalDevice, int x, int y) = 0;
    // Open the fixed control page of a device without an editable schematic.
    virtual void XopenSimpleDSPDeviceControlRequestHandler (XBaseObject* physicalDevice, int x, int y) = 0;

private:
    JUCE_LEAK_DETECTOR (XNetworkViewDisplayListener)
};

/*  The scrolling surface of the network view: one tile for every device the physical device
    registry files (made by the object factory with the ID the entry names), laid out left to
    right in rows under a caption naming the host's interfaces. It keeps the user's tile
    selection and turns the tiles' requests into registry calls or into requests to its
    listeners; it offers its host two bulk actions (remove every offline device, set every
    device's clock).

    The container part owns the tiles. A tile taken out while one of its own calls is still
    running (the registry reports the removal synchronously from inside the tile's delete
    request) leaves the children, the selection and both listener lists at once, and is deleted
    by a posted message, so the tile's call returns into a live object. The display is
    registered with the registry for its whole life and leaves that very registry in its
    destructor, unless it is gone; after the program's end there is none to join, and the
    display shows no devices.

    Message thread only. */
class XNetworkViewDisplay : public XBaseContainer,
                            public XNVDeviceGUIComponentListener,
                            public XPhysicalDeviceListener,
                            public XGUIComponentListener,
                            public Component,
                            public Timer
{
public:
    XNetworkViewDisplay();
    ~XNetworkViewDisplay() override;

    void XaddDisplayListener (XNetworkViewDisplayListener* listener);
    void XremoveDisplayListener (XNetworkViewDisplayListener* listener);

    // The device IDs of the selected tiles, in selection order (the array is cleared first).
    void XgetSelectedDeviceList (Array<long long>& deviceIDs) const;

    // Asks, then asks the registry to forget every offline device; a refusal is shown per device.
    void XremoveAllOfflineDevices();
    // Asks, then runs the clock synchronisation of every Cabrelon-family tile.
    void XsyncClockToAllDevices();

    // The host's full size; lays the tiles out again.
    void XsetParentSize (int width, int height);
    virtual void xlayoutChild();

    void XaddChild (XBaseObject* object) override;
    void XremoveChild (XBaseObject* object) override;
    using XBaseContainer::XremoveChild;

    // Tile requests.
    void XnvComponentDeleteRequestHandler (XBaseObject* tile) override;
    void XnvComponentOpenControlRequestHandler (XBaseObject* physicalDevice, int x, int y) override;
    void XnvComponentLocateDeviceRequestHandler (XBaseObject* physicalDevice) override;
    void XnvComponentSimpleDeviceOpenControlRequestHandler (XBaseObject* physicalDevice, int x, int y) override;

    // Registry events.
    void XdeviceAddedHandler (XComponent* device) override;
    void XdeviceRemovedHandler (XComponent* device) override;
    void XdeviceDanteAddedHandler (XComponent* device) override;

    // Edit requests of the tiles: the selection; everything else is refused by doing nothing.
    void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool) override {}
    void XguiContainerMultiObjectUndo (bool) override {}
    void XguiStartSelectRequestHandler() override {}
    void XguiEndSelectRequestHandler() override {}
    void XguiComponentDeSelectRequestHandler (XBaseObject* view) override;
    void XguiComponentSingleSelectRequestHandler (XBaseObject* view) override;
    void XguiComponentMultipleSelectRequestHandler (XBaseObject*) override {}
    void XguiComponentToggleSelectRequestHandler (XBaseObject* view) override;
    void XguiIODeSelectRequestHandler (XBaseObject*) override {}
    void XguiIOSingleSelectRequestHandler (XBaseObject*) override {}
    void XguiIOMultipleSelectRequestHandler (XBaseObject*) override {}
    void XguiIOToggleSelectRequestHandler (XBaseObject*) override {}
    void XguiLinkDeSelectRequestHandler (XBaseObject*) override {}
    void XguiLinkSingleSelectRequestHandler (XBaseObject*) override {}
    void XguiLinkMultipleSelectRequestHandler (XBaseObject*) override {}
    void XguiLinkToggleSelectRequestHandler (XBaseObject*) override {}
    void XguiLinkStartEndSelectRequestHandler (XBaseObject*) override {}
    void XguiLinkStartEndDeSelectRequestHandler (XBaseObject*) override {}
    void XguiComponentDoubleClickRequestHandler (XBaseObject*) override {}
    void XguiComponentSpecialActionRequestHandler (XBaseObject*, KorvelGUIAction) override {}
    void XguiComponentDestroyChildEditorRequestHandler (XBaseObject*) override {}
    void XguiComponentCheckChildEditorOpenedHandler (XBaseObject*, bool& opened) override    { opened = false; }
    void XguiComponentClearSelectionHandler (XBaseObject*) override                          { xupdateButtonEnableState(); }
    void XguiComponentClearIOSelectionHandler (XBaseObject*) override {}
    void XguiComponentClearLinkSelectionHandler (XBaseObject*) override {}
    void XguiComponentDanteConnectionRequestHandler (XBaseObject*, int, int) override {}
    void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject*, int, int, XBaseObject*& found) override { found = nullptr; }
    void XguiComponentParentContainerRepaintRequestHandler() override                         { repaint(); }
    void XguiComponentParentSelectedComponentRequestHandler (Array<XBaseObject*>&) override {}
    void XguiComponentGainFocusRequestHandler() override {}
    void XguiComponentStartMoveResizeRequestHandler() override {}
    void XguiComponentEndMoveResizeRequestHandler() override {}
    void XguiComponentDragRequestHandler (int, int, int, int) override {}
    void XguiComponentDeleteRequestHandler() override {}
    void XguiComponentCopyRequestHandler() override {}
    void XguiComponentPasteRequestHandler() override {}
    void XguiComponentMoveToTopRequestHandler() override {}
    void XguiComponentMoveToBackRequestHandler() override {}
    void XguiComponentCopyValueToPresetRequestHandler (unsigned short) override {}
    void XguiComponentRemovePresetRequestHandler (unsigned short) override {}

    void paint (Graphics&) override {}
    void resized() override;
    void mouseDown (const MouseEvent& event) override;
    void timerCallback() override;

    //==============================================================================
    // What the host and the tests read.
    const Label& XgetInterfaceLabel() const noexcept               { return interfaceLabel; }
    const Array<XNVDeviceGUIComponent*>& XgetSelectedTiles() const noexcept { return selectedTiles; }
    // The tiles in child order.
    Array<XNVDeviceGUIComponent*> XgetTiles() const;
    // Tiles taken out and waiting for their posted deletion.
    int XgetNumberOfTilesAwaitingDeletion() const noexcept         { return (int) awaitingDeletion.size(); }

    static constexpr int C_tileWidth = 320, C_tileHeight = 160;

private:
    static XNVDeviceGUIComponent* xasTile (XBaseObject* object);
    bool xisTile (XNVDeviceGUIComponent* tile) const;
    void xdeSelectAll();
    bool xhasDeviceSelected() const noexcept                       { return ! selectedTiles.isEmpty(); }
    void xupdateButtonEnableState();
    // Asks the registry to forget the tile's device; a refusal is shown with the tile's name.
    void xforgetOfflineDevice (XNVDeviceGUIComponent& tile);
    void xpostDeletion();
    void xdeletePendingTiles();

    Label interfaceLabel;
    ListenerList<XNetworkViewDisplayListener> displayListeners;
    Array<XNVDeviceGUIComponent*> selectedTiles;
    int parentWidth = 0;
    int parentHeight = 0;

    // The tile whose delete request is running (its deletion is then posted).
    XNVDeviceGUIComponent* tileInOwnCall = nullptr;
    std::vector<std::unique_ptr<XNVDeviceGUIComponent>> awaitingDeletion;
    // The registry the display listens to (a test's clear may make another meanwhile).
    std::weak_ptr<XPhysicalDeviceManager> joinedRegistry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkViewDisplay)
};
