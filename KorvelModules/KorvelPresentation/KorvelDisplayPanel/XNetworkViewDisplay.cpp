#include "KorvelPresentation/KorvelDisplayPanel/XNetworkViewDisplay.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XNVCabrelonDeviceGUIComponent.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

namespace XNetworkViewDisplayText
{
    constexpr int C_labelCaption = 176;
    constexpr int C_messageRemoveError = 30, C_messageRemoveAll = 115, C_messageUpdateClock = 259, C_messageProceed = 36;
    constexpr const char* C_noInterface = "No interface detected.";
}

XNetworkViewDisplay::XNetworkViewDisplay()
{
    // Not made by the factory, so the container's registries are set up here.
    XinitContainerChecker (true, true);

    String interfaces;
    if (auto* settings = XSystemSetting::XgetInstance())
        for (const auto& address : settings->hostIPList.XgetCopy())
            interfaces << "  [" << address << "]";
    if (interfaces.isEmpty())
        interfaces = XNetworkViewDisplayText::C_noInterface;

    interfaceLabel.setText (XLabelText::XgetLabel (XNetworkViewDisplayText::C_labelCaption) + interfaces, dontSendNotification);
    interfaceLabel.setColour (Label::textColourId, Colours::grey);
    interfaceLabel.setFont (Font (XLookAndFeel::C_fontSizeLarge, Font::plain));
    addAndMakeVisible (interfaceLabel);

    if (const auto registry = XPhysicalDeviceManager::XgetInstance())
    {
        registry->XaddDeviceAddedListener (this);
        registry->XaddDeviceRemovedListener (this);
        joinedRegistry = registry;
    }
}

XNetworkViewDisplay::~XNetworkViewDisplay()
{
    stopTimer();
    if (const auto registry = joinedRegistry.lock())
    {
        registry->XremoveDeviceAddedListener (this);
        registry->XremoveDeviceRemovedListener (this);
    }

    // The tiles go while the display is whole: none may call back into a half-destroyed one.
    for (auto* tile : XgetTiles())
    {
        tile->XremoveGUIComponentEditListener (this);
        tile->XremoveDeviceActionListener (this);
        removeChildComponent (tile);
    }
    selectedTiles.clear();
    xdeletePendingTiles();
}

//==============================================================================
void XNetworkViewDisplay::XaddDisplayListener (XNetworkViewDisplayListener* listener)
{
    if (listener != nullptr)
        displayListeners.add (listener);
}

void XNetworkViewDisplay::XremoveDisplayListener (XNetworkViewDisplayListener* listener)
{
    displayListeners.remove (listener);
}

void XNetworkViewDisplay::XgetSelectedDeviceList (Array<long long>& deviceIDs) const
{
    deviceIDs.clear();
    for (auto* tile : selectedTiles)
        deviceIDs.add ((long long) tile->XgetDeviceID());
}

Array<XNVDeviceGUIComponent*> XNetworkViewDisplay::XgetTiles() const
{
    Array<XNVDeviceGUIComponent*> tiles;
    for (auto* child : const_cast<XNetworkViewDisplay*> (this)->XgetAllChildrenArray())
        if (auto* tile = xasTile (child))
            tiles.add (tile);
    return tiles;
}

XNVDeviceGUIComponent* XNetworkViewDisplay::xasTile (XBaseObject* object)
{
    return dynamic_cast<XNVDeviceGUIComponent*> (object);
}

bool XNetworkViewDisplay::xisTile (XNVDeviceGUIComponent* tile) const
{
    return tile != nullptr && const_cast<XNetworkViewDisplay*> (this)->XgetAllChildrenArray().contains (tile);
}

//==============================================================================
void XNetworkViewDisplay::XsetParentSize (int width, int height)
{
    parentWidth = width;
    parentHeight = height;
    xlayoutChild();
}

void XNetworkViewDisplay::xlayoutChild()
{
    int x = 20, y = 35, rowBottom = 20;
    for (auto* tile : XgetTiles())
    {
        const int w = tile->getWidth(), h = tile->getHeight();
        if (x + w + 20 > parentWidth - 25)
        {
            x = 20;
            y = rowBottom;
            rowBottom = 0;
        }
        tile->XsetComponentPosition (x, y);
        x += w + 15;
        rowBottom = jmax (rowBottom, y + h + 10);
    }

    if (rowBottom > parentHeight)
        setBounds (0, 0, parentWidth - 25, rowBottom);
    else
        setBounds (0, 0, parentWidth - 5, parentHeight - 5);
}

void XNetworkViewDisplay::resized()
{
    interfaceLabel.setBounds (20, 2, getWidth() - 120, 15);
}

void XNetworkViewDisplay::mouseDown (const MouseEvent& event)
{
    if (event.mods.isLeftButtonDown() && event.eventComponent == this)
        xdeSelectAll();
}

//==============================================================================
void XNetworkViewDisplay::XaddChild (XBaseObject* object)
{
    auto* tile = xasTile (object);
    if (tile == nullptr)
        return;

    tile->XaddGUIComponentEditListener (this);
    tile->XaddDeviceActionListener (this);
    XBaseContainer::XaddChild (tile);
    addAndMakeVisible (tile);
    tile->toFront (false);
    xlayoutChild();
    repaint();
}

void XNetworkViewDisplay::XremoveChild (XBaseObject* object)
{
    auto* tile = xasTile (object);
    if (tile == nullptr || ! xisTile (tile))
        return;

    tile->XsetSelectState (false);
    selectedTiles.removeAllInstancesOf (tile);
    tile->XremoveGUIComponentEditListener (this);
    tile->XremoveDeviceActionListener (this);

    // A tile whose own call is running must outlive that call: the container lets go of it
    // without deleting it, and a posted message deletes it.
    const bool inOwnCall = (tile == tileInOwnCall);
    if (inOwnCall)
        tile->XsetManagedByUndoSystem (true);
    removeChildComponent (tile);
    XBaseContainer::XremoveChild (tile);

    if (inOwnCall)
    {
        tile->XsetManagedByUndoSystem (false);
        awaitingDeletion.emplace_back (tile);
        xpostDeletion();
    }

    xlayoutChild();
    repaint();
}

void XNetworkViewDisplay::xpostDeletion()
{
    MessageManager::callAsync ([safe = SafePointer<XNetworkViewDisplay> (this)]
    {
        if (safe != nullptr)
            safe->xdeletePendingTiles();
    });
}

void XNetworkViewDisplay::xdeletePendingTiles()
{
    // Tiles still in a call of their own stay until that call has returned.
    for (auto it = awaitingDeletion.begin(); it != awaitingDeletion.end();)
        if (it->get() == tileInOwnCall)
            ++it;
        else
            it = awaitingDeletion.erase (it);
}

//==============================================================================
void XNetworkViewDisplay::XdeviceAddedHandler (XComponent* device)
{
    auto* physical = dynamic_cast<XPhysicalDevice*> (device);
    if (physical == nullptr)
        return;

    auto* made = XBaseObject::XcreateObject (physical->XgetNetworkViewGUIObjectID(), nullptr,
                                             static_cast<const XBaseObject*> (physical));
    auto* tile = xasTile (made);
    if (tile == nullptr)
    {
        delete made;
        return;
    }

    tile->XsetComponentSize (C_tileWidth, C_tileHeight);
    XaddChild (tile);
}

void XNetworkViewDisplay::XdeviceRemovedHandler (XComponent* device)
{
    for (auto* tile : XgetTiles())
        if (static_cast<XComponent*> (tile->XgetDataModel()) == device && device != nullptr)
            XremoveChild (tile);
}

void XNetworkViewDisplay::XdeviceDanteAddedHandler (XComponent*)
{
    // Several pairings before the timer fires give one refresh.
    startTimer (1);
}

void XNetworkViewDisplay::timerCallback()
{
    stopTimer();
    for (auto* tile : XgetTiles())
        tile->XrefreshGUIObject();
}

//==============================================================================
void XNetworkViewDisplay::XnvComponentDeleteRequestHandler (XBaseObject* object)
{
    auto* tile = xasTile (object);
    if (tile != nullptr && xisTile (tile) && ! tile->XisDeviceOnline())
    {
        auto* previous = std::exchange (tileInOwnCall, tile);
        xforgetOfflineDevice (*tile);
        tileInOwnCall = previous;
        // A deletion posted while a modal loop ran inside the call may have found the tile busy.
        if (! awaitingDeletion.empty())
            xpostDeletion();
    }

    xupdateButtonEnableState();
}

void XNetworkViewDisplay::xforgetOfflineDevice (XNVDeviceGUIComponent& tile)
{
    // Read the name first: a successful removal deletes the tile's entry (and may take the tile).
    const String name = tile.XgetComponentName();
    bool removed = false;
    {
        // After the program's end there is no registry: nothing is removed, and nothing shown.
        const auto registry = XPhysicalDeviceManager::XgetInstance();
        if (registry == nullptr)
            return;
        removed = registry->XremoveOfflinePhysicalDevice ((uint64) tile.XgetDeviceID());
    }

    if (! removed)
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (XNetworkViewDisplayText::C_messageRemoveError) + name);
}

void XNetworkViewDisplay::XnvComponentOpenControlRequestHandler (XBaseObject* physicalDevice, int x, int y)
{
    displayListeners.call ([&] (XNetworkViewDisplayListener& listener)
                           { listener.XopenDSPDeviceControlRequestHandler (physicalDevice, x, y); });
}

void XNetworkViewDisplay::XnvComponentSimpleDeviceOpenControlRequestHandler (XBaseObject* physicalDevice, int x, int y)
{
    displayListeners.call ([&] (XNetworkViewDisplayListener& listener)
                           { listener.XopenSimpleDSPDeviceControlRequestHandler (physicalDevice, x, y); });
}

void XNetworkViewDisplay::XnvComponentLocateDeviceRequestHandler (XBaseObject* physicalDevice)
{
    for (auto* tile : XgetTiles())
        if (tile->XisDeviceOnline())
            tile->XsetDeviceFlashingState (physicalDevice);
}

//==============================================================================
void XNetworkViewDisplay::XremoveAllOfflineDevices()
{
    if (! XMessageBox::XshowYesCancelMessage (XLiteral::XgetString (XNetworkViewDisplayText::C_messageRemoveAll)
                                              + "\n\nDo you wish to proceed?"))
        return;

    // Each removal changes the live list; a tile of the copy is used only while it is still one.
    for (auto* tile : XgetTiles())
        if (xisTile (tile) && ! tile->XisDeviceOnline())
            xforgetOfflineDevice (*tile);
}

void XNetworkViewDisplay::XsyncClockToAllDevices()
{
    using namespace XNetworkViewDisplayText;
    if (! XMessageBox::XshowOkCancelMessage (XLiteral::XgetString (C_messageUpdateClock) + "All Devices" + " -> "
                                             + XUtility::XgetSystemClock() + XLiteral::XgetString (C_messageProceed)))
        return;

    for (auto* tile : XgetTiles())
        if (xisTile (tile))
            if (auto* cabrelon = dynamic_cast<XNVCabrelonDeviceGUIComponent*> (tile))
                cabrelon->XsynchroniseDeviceClock();
}

//==============================================================================
void XNetworkViewDisplay::XguiComponentSingleSelectRequestHandler (XBaseObject* view)
{
    auto* tile = xasTile (view);
    if (tile != nullptr && xisTile (tile) && ! selectedTiles.contains (tile))
    {
        xdeSelectAll();
        tile->XsetSelectState (true);
        selectedTiles.add (tile);
    }
    xupdateButtonEnableState();
}

void XNetworkViewDisplay::XguiComponentToggleSelectRequestHandler (XBaseObject* view)
{
    auto* tile = xasTile (view);
    if (tile == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XNetworkViewDisplay::XguiComponentToggleSelectRequestHandler: Trying to handle non-GUI object. Skipped!");
        return;
    }

    if (selectedTiles.contains (tile))
    {
        tile->XsetSelectState (false);
        selectedTiles.removeAllInstancesOf (tile);
    }
    else if (xisTile (tile))
    {
        tile->XsetSelectState (true);
        selectedTiles.add (tile);
    }
    xupdateButtonEnableState();
}

void XNetworkViewDisplay::XguiComponentDeSelectRequestHandler (XBaseObject* view)
{
    auto* tile = xasTile (view);
    if (tile == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XNetworkViewDisplay::XguiComponentDeSelectRequestHandler: Trying to handle non-GUI object. Skipped!");
        return;
    }

    if (selectedTiles.contains (tile))
    {
        tile->XsetSelectState (false);
        selectedTiles.removeAllInstancesOf (tile);
    }
    xupdateButtonEnableState();
}

void XNetworkViewDisplay::xdeSelectAll()
{
    for (auto* tile : selectedTiles)
        tile->XsetSelectState (false);
    selectedTiles.clear();
    xupdateButtonEnableState();
}

void XNetworkViewDisplay::xupdateButtonEnableState()
{
    const bool selected = xhasDeviceSelected();
    displayListeners.call ([selected] (XNetworkViewDisplayListener& listener) { listener.XupdateCreateButtonStateHandler (selected); });
}
