#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelPresentation/KorvelDisplayPanel/XBaseTitleBarPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XNetworkViewDisplay.h"

#include <map>
#include <memory>
#include <vector>

class XBaseDevice;
class XControlPanel;
class XDSPModuleComponent;
class XEditorPanel;
class XExpandableControlPanelContainer;
class XSchematicContainer;

// What the network-view panel asks of its owner.
class XNetworkViewPanelListener
{
public:
    XNetworkViewPanelListener() = default;
    virtual ~XNetworkViewPanelListener() = default;

    // The user asks for a new project built from these devices (at least one, in selection order).
    virtual void XcreateProjectFromDevicesRequestHandler (Array<long long>& deviceIDs) = 0;

private:
    JUCE_LEAK_DETECTOR (XNetworkViewPanelListener)
};

/*  The network-view workspace panel: a top-level panel without a title bar whose scroll window
    shows the network view display, with five buttons across its top right (create a project
    from the selected devices, synchronise every clock, search for a remote device, remove every
    offline device, refresh). It hosts the control panels the tiles open, floating over the view:
    a schematic editor panel in run-time control for a processor that reported its schematic, and
    a fixed-page control panel for a wall-plate I/O device or a Bellaforte processor of fixed
    architecture. At most one of each kind is open per device.

    A control panel closed from its own title bar leaves the maps at once and is deleted by a
    posted message, together with its schematic or its page and device model: the title bar's
    call is still running when the panel asks to be closed.

    Message thread only. */
class XNetworkViewPanel : public XBaseTitleBarPanel,
                          public XPanelListener,
                          public XNetworkViewDisplayListener,
                          public Button::Listener
{
public:
    XNetworkViewPanel();
    ~XNetworkViewPanel() override;

    // Unregisters from the display held so far; the new one (if any) becomes the scroll
    // window's content, owned by it.
    virtual void XsetDisplay (XNetworkViewDisplay* display);
    XNetworkViewDisplay* XgetDisplay() const noexcept    { return display; }
    // Stops listening to the display; the scroll window keeps showing and owning it.
    void XclearDisplay();

    void XaddActionListener (XNetworkViewPanelListener* listener);
    void XremoveActionListener (XNetworkViewPanelListener* listener);

    // Display listener.
    void XupdateCreateButtonStateHandler (bool hasSelection) override;
    void XopenDSPDeviceControlRequestHandler (XBaseObject* physicalDevice, int x, int y) override;
    void XopenSimpleDSPDeviceControlRequestHandler (XBaseObject* physicalDevice, int x, int y) override;

    // Panel listener.
    void XpanelSaveHandler (Component*) override {}
    void XpanelCloseHandler (Component* panel) override;
    void XpanelSelectedRequestHandler (Component*) override {}
    void XpanelPresetModifiedRequestHandler (unsigned short) override {}

    void buttonClicked (Button* button) override;
    void resized() override;

    //==============================================================================
    // What the owner and the tests read.
    TextButton& XgetCreateProjectButton() noexcept     { return createProjectButton; }
    TextButton& XgetRemoveOfflineButton() noexcept     { return removeOfflineButton; }
    TextButton& XgetSyncClockButton() noexcept         { return syncClockButton; }
    TextButton& XgetSearchRemoteButton() noexcept      { return searchRemoteButton; }
    // Null when the refresh image is missing.
    ImageButton* XgetRefreshButton() noexcept          { return refreshShown ? &refreshButton : nullptr; }
    XEditorPanel* XgetDSPControlPanel (uint64 deviceID) const;
    XSchematicContainer* XgetDSPSchematic (uint64 deviceID) const;
    XControlPanel* XgetSimpleControlPanel (uint64 deviceID) const;
    XExpandableControlPanelContainer* XgetSimplePanelPage (uint64 deviceID) const;
    XBaseDevice* XgetSimplePanelDevice (uint64 deviceID) const;
    // Closed control panels (with what they showed) waiting for their posted deletion.
    int XgetNumberOfClosedPanelsAwaitingDeletion() const noexcept    { return (int) closed.size(); }

    // The embedded layout of a fixed page without a module.
    static constexpr const char* C_bellafortePageName = "BELLAFORTE";

private:
    // A schematic control panel over a schematic filled from the device's bytes (XML or JSON).
    void xopenSchematicPanel (uint64 deviceID, const String& name, const MemoryBlock& schematicBytes, bool json,
                              const String& definitionName, const String& processorName, int x, int y,
                              const std::function<void (XSchematicContainer&)>& prepare);
    XEditorPanel* xcreateDSPDeviceControlPanel (const String& name, uint64 deviceID, const String& definitionName,
                                                const String& processorName, int x, int y, XSchematicContainer* schematic);
    // A fixed-page control panel for the device model made from the definition; a wall plate's
    // page is its hardware module's, a Bellaforte processor's has no module.
    void xopenSimplePanel (uint64 deviceID, const String& name, unsigned int definitionID, bool wallPlate, int x, int y);
    XControlPanel* xcreateSimpleDSPDeviceControlPanel (const String& name, uint64 deviceID, XDSPModuleComponent* module,
                                                      int x, int y, XExpandableControlPanelContainer*& page);
    void xdeleteClosedPanels();

    TextButton createProjectButton, removeOfflineButton, syncClockButton, searchRemoteButton;
    ImageButton refreshButton;
    bool refreshShown = false;
    XNetworkViewDisplay* display = nullptr;
    ListenerList<XNetworkViewPanelListener> actionListeners;

    std::map<uint64, std::unique_ptr<XEditorPanel>> dspControlPanels;
    std::map<uint64, std::unique_ptr<XSchematicContainer>> dspSchematics;
    std::map<uint64, std::unique_ptr<XControlPanel>> simpleControlPanels;
    std::map<uint64, std::unique_ptr<XExpandableControlPanelContainer>> simplePanelPages;
    std::map<uint64, std::unique_ptr<XBaseDevice>> simplePanelDevices;

    // A closed panel and what it showed, deleted in this order by a posted message.
    struct XClosedPanel
    {
        XClosedPanel() = default;
        XClosedPanel (XClosedPanel&&) = default;
        XClosedPanel& operator= (XClosedPanel&&) = default;
        ~XClosedPanel();

        std::unique_ptr<Component> panel;
        std::unique_ptr<XSchematicContainer> schematic;
        std::unique_ptr<XExpandableControlPanelContainer> page;
        std::unique_ptr<XBaseDevice> device;
    };
    std::vector<XClosedPanel> closed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkViewPanel)
};
