/*
 * Runs the button row and the floating device panels around the network tile display. Button
 * clicks become calls on the display, on the panel's own listeners or on the network service, and
 * the display's selection events come back to switch the create button. A request to open a
 * device's controls builds either a schematic editor or a fixed page; the panel and the objects it
 * shows are kept in separate maps under the same device ID. Closing a panel empties those map
 * entries at once, while the objects wait in a list until a posted message deletes them.
 */
#include "KorvelPresentation/KorvelDisplayPanel/XNetworkViewPanel.h"
#include "BinaryData.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XBellaforteDSPDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorQvdIODevice.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XBellaforteDSPPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorDSPPhysicalDevice.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XControlDisplay.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleWanDeviceDialog.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelPresentation/KorvelDisplayPanel/XControlPanel.h"
#include "KorvelPresentation/KorvelDisplayPanel/XEditorPanel.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XTooltips.h"

namespace XNetworkViewPanelText
{
    constexpr int C_labelCreate = 172, C_labelRemove = 347, C_labelSync = 764, C_labelSearch = 929;
    constexpr int C_tipCreate = 5, C_tipRemove = 6, C_tipSync = 42, C_tipSearch = 218, C_tipRefresh = 23;
    // Factory IDs: the schematic container, the editor made over that schematic, and the container
    // of a fixed control page.
    constexpr KorvelObjectID C_schematicObjectID = 130005, C_schematicEditorObjectID = 220001, C_pageObjectID = 130021;
    constexpr int C_searchDialogID = 1;
    constexpr int C_schematicPanelWidth = 500, C_schematicPanelHeight = 400;
    constexpr float C_schematicZoom = 0.7f;
    // Room around a fixed page: the panel's border on both sides; its title bar and border below.
    constexpr int C_pageExtraWidth = 4, C_pageExtraHeight = 27;
}

XNetworkViewPanel::XClosedPanel::~XClosedPanel()
{
    // The panel shows the rest: it goes first.
    panel.reset();
    schematic.reset();
    // For a wall plate the page was expanded from, and attached to, a module taken from the
    // device, so the page must go before the device.
    page.reset();
    device.reset();
}

XNetworkViewPanel::XNetworkViewPanel()
    : XBaseTitleBarPanel (nullptr, (KorvelTitleBarTypes) 3)
{
    using namespace XNetworkViewPanelText;
    createProjectButton.setButtonText (XLabelText::XgetLabel (C_labelCreate));
    createProjectButton.addListener (this);
    // Nothing is selected yet; XupdateCreateButtonStateHandler enables the button once the display
    // reports a selection.
    createProjectButton.setEnabled (false);
    createProjectButton.setTooltip (XTooltips::XgetString (C_tipCreate));
    addAndMakeVisible (createProjectButton);

    removeOfflineButton.setColour (TextButton::buttonColourId, Colours::pink);
    removeOfflineButton.setButtonText (XLabelText::XgetLabel (C_labelRemove));
    removeOfflineButton.addListener (this);
    removeOfflineButton.setTooltip (XTooltips::XgetString (C_tipRemove));

    syncClockButton.setButtonText (XLabelText::XgetLabel (C_labelSync));
    syncClockButton.addListener (this);
    syncClockButton.setEnabled (true);
    syncClockButton.setTooltip (XTooltips::XgetString (C_tipSync));

    searchRemoteButton.setButtonText (XLabelText::XgetLabel (C_labelSearch));
    searchRemoteButton.addListener (this);
    searchRemoteButton.setEnabled (true);
    searchRemoteButton.setTooltip (XTooltips::XgetString (C_tipSearch));

    addAndMakeVisible (removeOfflineButton);
    addAndMakeVisible (syncClockButton);
    addAndMakeVisible (searchRemoteButton);

    int size = 0;
    // The refresh button is set up only when its image is in the binary data. Without it,
    // refreshShown is not set here and the button is neither listened to nor made visible.
    if (const char* data = BinaryData::getNamedResource ("RefreshButton_png", size); data != nullptr && size > 0)
    {
        const Image refresh = ImageCache::getFromMemory (data, size);
        refreshButton.addListener (this);
        // The image is drawn at 70 % opacity at rest and when pressed, and at full opacity under
        // the mouse. It is stretched to the bounds set in resized(), without keeping its
        // proportions.
        refreshButton.setImages (false, true, false, refresh, 0.7f, Colours::transparentBlack, refresh, 1.0f,
                                 Colours::transparentBlack, refresh, 0.7f, Colours::transparentBlack, 0.0f);
        refreshButton.setTooltip (XTooltips::XgetString (C_tipRefresh));
        addAndMakeVisible (refreshButton);
        refreshShown = true;
    }
}

XNetworkViewPanel::~XNetworkViewPanel()
{
    // The listener link is cut first, so the display cannot call into a half-destroyed panel. The
    // display itself is not deleted here, because the scroll window owns it.
    XclearDisplay();
    // The parent component holds plain pointers to its children, so the panels leave it before
    // their owners in the map delete them. The schematics, pages and devices follow after the
    // panels that show them, in the same order as in XClosedPanel.
    for (auto& entry : dspControlPanels)
        removeChildComponent (entry.second.get());
    dspControlPanels.clear();
    dspSchematics.clear();
    for (auto& entry : simpleControlPanels)
        removeChildComponent (entry.second.get());
    simpleControlPanels.clear();
    simplePanelPages.clear();
    simplePanelDevices.clear();
    // Panels closed shortly before may still be waiting here. Their posted message later finds a
    // null SafePointer and does nothing.
    closed.clear();
}

//==============================================================================
void XNetworkViewPanel::XsetDisplay (XNetworkViewDisplay* newDisplay)
{
    // The old display must be left before setViewedComponent below deletes it; afterwards this
    // pointer would dangle. With a null newDisplay only this link is cut and the scroll window
    // keeps its content.
    if (display != nullptr)
        display->XremoveDisplayListener (this);
    display = newDisplay;
    if (display != nullptr && scrollWindow != nullptr)
    {
        display->XaddDisplayListener (this);
        // The scroll window owns the display from now on; the content it had is deleted.
        scrollWindow->setViewedComponent (display, true);
        contentComponent = display;
        // The display gets the size of the whole panel, not that of the scroll window, just as in
        // resized().
        display->XsetParentSize (getWidth(), getHeight());
    }
}

// Lets go of the display without deleting it. From then on the button handlers and resized() skip
// it through their null checks.
void XNetworkViewPanel::XclearDisplay()
{
    if (display != nullptr)
        display->XremoveDisplayListener (this);
    display = nullptr;
}

void XNetworkViewPanel::XaddActionListener (XNetworkViewPanelListener* listener)
{
    // ListenerList asserts on a null listener in debug builds, so null is dropped here; adding the
    // same listener twice has no further effect.
    if (listener != nullptr)
        actionListeners.add (listener);
}

void XNetworkViewPanel::XremoveActionListener (XNetworkViewPanelListener* listener)
{
    actionListeners.remove (listener);
}

void XNetworkViewPanel::XupdateCreateButtonStateHandler (bool hasSelection)
{
    createProjectButton.setEnabled (hasSelection);
}

//==============================================================================
void XNetworkViewPanel::resized()
{
    XBaseTitleBarPanel::resized();
    const int w = getWidth(), h = getHeight();
    if (display != nullptr)
        display->XsetParentSize (w, h);

    // The buttons are placed from the right edge and touch each other. At a width of 1000 they
    // span 538 to 668, 668 to 768, 768 to 868, 868 to 968 and 968 to 998, so a change to one width
    // means moving the buttons to its left as well.
    createProjectButton.setBounds (w - 462, 2, 130, 30);
    syncClockButton.setBounds (w - 332, 2, 100, 30);
    searchRemoteButton.setBounds (w - 232, 2, 100, 30);
    removeOfflineButton.setBounds (w - 132, 2, 100, 30);
    refreshButton.setBounds (w - 32, 2, 30, 30);

    // Only the schematic panels are told about the new room; the fixed pages keep the size worked
    // out from their page.
    for (auto& entry : dspControlPanels)
        entry.second->XupdateMaximumPanelSize();
}

void XNetworkViewPanel::buttonClicked (Button* button)
{
    if (button == &removeOfflineButton)
    {
        if (display != nullptr)
            display->XremoveAllOfflineDevices();
    }
    else if (button == &createProjectButton)
    {
        // The IDs arrive in selection order. The array is local and gone once the listeners have
        // been called, and an empty selection sends no request even if the button was still
        // enabled.
        Array<long long> deviceIDs;
        if (display != nullptr)
            display->XgetSelectedDeviceList (deviceIDs);
        if (! deviceIDs.isEmpty())
            actionListeners.call ([&] (XNetworkViewPanelListener& listener) { listener.XcreateProjectFromDevicesRequestHandler (deviceIDs); });
    }
    else if (button == &syncClockButton)
    {
        if (display != nullptr)
            display->XsyncClockToAllDevices();
    }
    else if (button == &searchRemoteButton)
    {
        // The dialog is one shared instance, so it is set up again before each showing.
        auto* dialog = XConsoleWanDeviceDialog::XgetInstance();
        dialog->XsetupDialog();
        XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (XNetworkViewPanelText::C_labelSearch), true, false,
                                           XNetworkViewPanelText::C_searchDialogID);
    }
    else if (button == &refreshButton && refreshShown)
    {
        if (! XSystemSetting::XgetInstance()->noNetworkMode)
            XCabrelonService::XgetInstance()->XsendDeviceInfoRequest();
    }
}

//==============================================================================
namespace XNetworkViewPanelText
{
    // The I/O counts a processor's schematic is given: inputs and outputs, network, logic.
    struct XProcessorIO { int inputs, outputs, netInputs, netOutputs, logicInputs, logicOutputs; };

    // The hardware figures of the processor's definition, and its physical I/O for the DSP type 0.
    void xprepareProcessorSchematic (XSchematicContainer& schematic, const XTaldorDeviceDefinition& definition,
                                     const XProcessorIO& io, unsigned int cores)
    {
        schematic.XsetHardwarePanelName (definition.XgetHWPanelName());
        schematic.XsetHardwareModuleNumberOfIO (definition.XgetMaxHWChannel(), definition.XgetMaxSysChannel(),
                                                definition.XgetMaxCPUChannel(), definition.XgetMaxHWMicPreChannel(),
                                                definition.XgetMaxHWLogicOutChannel());
        schematic.XsetDSPDeviceType ((KorvelDSPType) definition.XgetKorvelDSPDeviceType(), cores);
        // For other DSP types the counts in io stay unused and the schematic keeps what it loaded.
        if (definition.XgetKorvelDSPDeviceType() == 0)
        {
            schematic.XsetAvailablePhysicalIO (KorvelIOTypeSystemAudio, io.inputs, io.outputs);
            schematic.XsetAvailablePhysicalIO (KorvelIOTypeNetworkAudio, io.netInputs, io.netOutputs);
            schematic.XsetAvailablePhysicalIO (KorvelIOTypeSystemLogic, io.logicInputs, io.logicOutputs);
        }
    }
}

void XNetworkViewPanel::XopenDSPDeviceControlRequestHandler (XBaseObject* physicalDevice, int x, int y)
{
    using namespace XNetworkViewPanelText;
    // The concrete device class decides where the data comes from. A null or unrelated object
    // fails all three casts, and the request ends without a panel.
    if (auto* cabrelon = dynamic_cast<XCabrelonDSPPhysicalDevice*> (physicalDevice))
    {
        const auto definition = cabrelon->XgetDeviceDefinitionCache();
        if (definition == nullptr)
            return;
        // Here the I/O counts come from the device definition; the Taldor branch below counts the
        // device's own I/O points instead.
        const XProcessorIO io { definition->XgetNumIn(), definition->XgetNumOut(), definition->XgetNumNetworkIn(),
                                definition->XgetNumNetworkOut(), definition->XgetNumLogicIn(), definition->XgetNumLogicOut() };
        // The lambda borrows definition and io by reference. That holds because
        // xopenSchematicPanel runs it before returning and does not store it.
        xopenSchematicPanel ((uint64) cabrelon->XgetDeviceID(), cabrelon->XgetDeviceName(), cabrelon->XgetPhysicalDeviceSchematicBuffer(),
                             false, definition->XgetDefinitionName(), definition->XgetProcessorName(), x, y,
                             [&] (XSchematicContainer& schematic)
                             { xprepareProcessorSchematic (schematic, *definition, io, definition->XgetDeviceNumberOfDSPCore()); });
    }
    else if (auto* taldor = dynamic_cast<XTaldorDSPPhysicalDevice*> (physicalDevice))
    {
        const auto definition = taldor->XgetDeviceDefinitionCache();
        if (definition == nullptr)
            return;
        auto count = [taldor] (KorvelIOType type, KorvelIOBehavior behaviour) { return taldor->XgetNumIOPoints (type, behaviour); };
        const XProcessorIO io { count (KorvelIOTypeSystemAudio, KorvelIOBehaviorInput), count (KorvelIOTypeSystemAudio, KorvelIOBehaviorOutput),
                                count (KorvelIOTypeNetworkAudio, KorvelIOBehaviorInput), count (KorvelIOTypeNetworkAudio, KorvelIOBehaviorOutput),
                                count (KorvelIOTypeSystemLogic, KorvelIOBehaviorInput), count (KorvelIOTypeSystemLogic, KorvelIOBehaviorOutput) };
        xopenSchematicPanel ((uint64) taldor->XgetDeviceID(), taldor->XgetDeviceName(), taldor->XgetPhysicalDeviceSchematicBuffer(),
                             false, definition->XgetDefinitionName(), definition->XgetProcessorName(), x, y,
                             [&] (XSchematicContainer& schematic)
                             { xprepareProcessorSchematic (schematic, *definition, io, definition->XgetDeviceNumberOfDSPCore()); });
    }
    else if (auto* bellaforte = dynamic_cast<XBellaforteDSPPhysicalDevice*> (physicalDevice))
    {
        const auto definition = bellaforte->XgetDeviceDefinitionCache();
        if (definition == nullptr)
            return;
        // A device with a fixed architecture has no schematic to open, so the request is passed on
        // and ends in a control page, kept in the simple maps.
        if (definition->XisFixedArchitecture())
        {
            XopenSimpleDSPDeviceControlRequestHandler (physicalDevice, x, y);
            return;
        }
        // These schematics are stored as JSON rather than XML, and the empty function means no
        // hardware figures are filled in after loading.
        xopenSchematicPanel ((uint64) bellaforte->XgetDeviceID(), bellaforte->XgetDeviceName(), bellaforte->XgetPhysicalDeviceSchematicBuffer(),
                             true, definition->XgetDefinitionName(), definition->XgetProcessorName(), x, y, {});
    }
}

void XNetworkViewPanel::xopenSchematicPanel (uint64 deviceID, const String& name, const MemoryBlock& schematicBytes, bool json,
                                             const String& definitionName, const String& processorName, int x, int y,
                                             const std::function<void (XSchematicContainer&)>& prepare)
{
    // One schematic panel per device: a second request while it is open is ignored and does not
    // move the open panel. A device with no schematic bytes opens nothing.
    if (dspControlPanels.count (deviceID) != 0 || schematicBytes.getSize() == 0)
        return;

    // The schematic stays owned by made until a panel exists, so each early return below deletes
    // it.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XNetworkViewPanelText::C_schematicObjectID, nullptr, nullptr));
    auto* schematic = dynamic_cast<XSchematicContainer*> (made.get());
    if (schematic == nullptr)
        return;

    const bool loaded = json ? schematic->XloadContainerAWJsonFromDataBuffer (schematicBytes.getData(), schematicBytes.getSize())
                             : schematic->XloadContainerXMLFromDataBuffer (schematicBytes.getData(), schematicBytes.getSize());
    if (! loaded)
        return;
    // The hardware figures are applied after loading, on top of the loaded content, and before the
    // editor is made over the schematic.
    if (prepare)
        prepare (*schematic);

    if (auto* panel = xcreateDSPDeviceControlPanel (name, deviceID, definitionName, processorName, x, y, schematic))
    {
        // Ownership passes to the maps only now. Both entries use the same device ID, which is how
        // XpanelCloseHandler finds the schematic belonging to a panel.
        made.release();
        dspControlPanels[deviceID].reset (panel);
        dspSchematics[deviceID].reset (schematic);
    }
}

// Builds the run-time panel around an editor for the schematic and returns it as a plain pointer
// that the caller must own. The schematic is only borrowed and has to outlive the panel.
XEditorPanel* XNetworkViewPanel::xcreateDSPDeviceControlPanel (const String& name, uint64 deviceID, const String& definitionName,
                                                               const String& processorName, int x, int y, XSchematicContainer* schematic)
{
    using namespace XNetworkViewPanelText;
    if (schematic == nullptr)
        return nullptr;

    auto* madeEditor = XBaseObject::XcreateObject (C_schematicEditorObjectID, nullptr, static_cast<const XBaseObject*> (schematic));
    auto* editor = dynamic_cast<XBaseEditor*> (madeEditor);
    if (editor == nullptr)
    {
        // The factory may have returned an object of another class, which must be freed here; for
        // null the delete does nothing.
        delete madeEditor;
        return nullptr;
    }

    auto panel = std::make_unique<XEditorPanel> (this, KorvelTitleBarStandard);
    panel->XsetEditor (editor);
    if (auto* schematicEditor = dynamic_cast<XSchematicEditor*> (editor))
    {
        schematicEditor->XshowDocumentBox (false);
        schematicEditor->XsetEditingDeviceModelName (definitionName, processorName);
        schematicEditor->XsetSupportDragAndDrop (false);
    }

    addAndMakeVisible (panel.get());
    // The close request of the panel's title bar reaches XpanelCloseHandler through this
    // registration.
    panel->XaddPanelListener (this);
    panel->XsetPanelName (name);
    panel->XsetSizeAndPosition (x, y, C_schematicPanelWidth, C_schematicPanelHeight);
    panel->XsetContentZoomScale (C_schematicZoom);
    // The map key is unsigned while this call takes a signed ID; the cast keeps the bits, so an ID
    // of -1, stored under 18446744073709551615, becomes -1 again.
    panel->XsetPanelOperatingMode (KorvelGUIRunTimeMode, (int64) deviceID, nullptr);
    panel->XsynchronizePanel3rdPartyControlDataFromNetwork();
    return panel.release();
}

//==============================================================================
void XNetworkViewPanel::XopenSimpleDSPDeviceControlRequestHandler (XBaseObject* physicalDevice, int x, int y)
{
    // The flag passed on tells xopenSimplePanel which device class to expect from the factory:
    // true for the wall plate, false for the Bellaforte processor.
    if (auto* wallPlate = dynamic_cast<XTaldorQvdIOPhysicalDevice*> (physicalDevice))
    {
        if (const auto definition = wallPlate->XgetDeviceDefinitionCache())
            xopenSimplePanel ((uint64) wallPlate->XgetDeviceID(), wallPlate->XgetDeviceName(), definition->XgetDefinitionID(), true, x, y);
    }
    else if (auto* bellaforte = dynamic_cast<XBellaforteDSPPhysicalDevice*> (physicalDevice))
    {
        if (const auto definition = bellaforte->XgetDeviceDefinitionCache())
            xopenSimplePanel ((uint64) bellaforte->XgetDeviceID(), bellaforte->XgetDeviceName(), definition->XgetDefinitionID(), false, x, y);
    }
}

void XNetworkViewPanel::xopenSimplePanel (uint64 deviceID, const String& name, unsigned int definitionID, bool wallPlate, int x, int y)
{
    // One fixed page per device, as with the schematic panels; a repeated request leaves the open
    // page as it is.
    if (simpleControlPanels.count (deviceID) != 0)
        return;

    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KorvelObjectID) definitionID, nullptr, nullptr));
    XDSPModuleComponent* module = nullptr;
    if (wallPlate)
    {
        auto* device = dynamic_cast<XTaldorQvdIODevice*> (made.get());
        if (device == nullptr)
            return;
        // The default child and the I/O points are put in place before the system modules are
        // asked for. Of the three modules only the hardware one is used: its connection counts and
        // definition name later choose and size the page.
        device->XcreateDefaultChild();
        device->XreConstructIOPointsFromDefinition();
        XDSPModuleComponent *hardware = nullptr, *system = nullptr, *cpu = nullptr;
        device->XgetSystemModules (hardware, system, cpu);
        if (hardware == nullptr)
            return;
        module = hardware;
    }
    else if (dynamic_cast<XBellaforteDSPDevice*> (made.get()) == nullptr)
    {
        return;
    }

    XExpandableControlPanelContainer* page = nullptr;
    auto* panel = xcreateSimpleDSPDeviceControlPanel (name, deviceID, module, x, y, page);
    // The page comes back through the out parameter even when building the panel failed later on,
    // so it is owned before the null check. On that return the page is destroyed first and then
    // the device in made, the reverse of their declaration.
    std::unique_ptr<XExpandableControlPanelContainer> ownedPage (page);
    if (panel == nullptr)
        return;

    simpleControlPanels[deviceID].reset (panel);
    simplePanelPages[deviceID] = std::move (ownedPage);
    simplePanelDevices[deviceID].reset (dynamic_cast<XBaseDevice*> (made.release()));
}

// Loads the page layout, expands it to the module's channels and wraps its display in a panel. The
// caller owns the returned panel and, also on failure, whatever page was set to.
XControlPanel* XNetworkViewPanel::xcreateSimpleDSPDeviceControlPanel (const String& name, uint64 deviceID, XDSPModuleComponent* module,
                                                                      int x, int y, XExpandableControlPanelContainer*& page)
{
    using namespace XNetworkViewPanelText;
    // Defaults for a call without a module: one input, one output and the fixed page name. A
    // module whose definition name is Abc gives the resource name Korvel_Abc_xml instead.
    int inputs = 1, outputs = 1;
    String layout = "Korvel_" + String (C_bellafortePageName) + "_xml";
    Array<XCompilableComponent*> modules;
    if (module != nullptr)
    {
        inputs = module->XgetNumberOfInputConnection();
        outputs = module->XgetNumberOfOutputConnection();
        layout = "Korvel_" + module->XgetObjectDefinitionName() + "_xml";
        modules.add (module);
    }

    auto* made = XBaseObject::XcreateObject (C_pageObjectID, nullptr, nullptr);
    page = dynamic_cast<XExpandableControlPanelContainer*> (made);
    if (page == nullptr)
    {
        // page is null here, so the caller cannot see the wrongly typed object and it has to be
        // freed on the spot.
        delete made;
        return nullptr;
    }

    const Array<const String*> noLabels;
    // The order matters: the elements can only be expanded once the layout is loaded, and the ||
    // skips the expansion when loading fails.
    if (! page->XloadContainerXMLFromResource (layout.toRawUTF8())
        || ! page->XexpandMultiChannelControlElements (inputs, outputs, 0, 0, noLabels, noLabels, 0, 0, modules))
        return nullptr;

    // The new display is held here until its class is confirmed; on a mismatch it is deleted and
    // the page is left to the caller.
    std::unique_ptr<XBaseObject> madeDisplay (page->XcreateControlDisplay (nullptr));
    auto* controlDisplay = dynamic_cast<XControlDisplay*> (madeDisplay.get());
    if (controlDisplay == nullptr)
        return nullptr;
    madeDisplay.release();
    page->XattachPanelToParent (static_cast<XBaseObject*> (module));

    auto panel = std::make_unique<XControlPanel> (this);
    addAndMakeVisible (panel.get());
    panel->XsetDisplay (controlDisplay);
    panel->XaddPanelListener (this);
    panel->XsetPanelName (name);
    // The panel is sized to its page, unlike the schematic panel with its fixed size. A page of
    // 300 by 200 gives a panel of 304 by 227, and the zoom of 1 below fits this unscaled size.
    panel->XsetSizeAndPosition (x, y, page->XgetContainerWidth() + C_pageExtraWidth, page->XgetContainerHeight() + C_pageExtraHeight);
    panel->XsetContentZoomScale (1.0f);
    panel->XsetPanelOperatingMode (KorvelGUIRunTimeMode, (int64) deviceID, nullptr);
    return panel.release();
}

//==============================================================================
void XNetworkViewPanel::XpanelCloseHandler (Component* panel)
{
    // The panel's own title bar is still in its call: everything leaves the maps and the view
    // now, and is deleted by a posted message.
    XClosedPanel gone;
    // The maps are keyed by device ID but the handler only receives the panel, so the entry is
    // found by comparing pointers.
    for (auto it = dspControlPanels.begin(); it != dspControlPanels.end(); ++it)
        if (it->second.get() == panel)
        {
            // The ID is copied before erase, which invalidates the iterator; for the same reason
            // the loop must be left by the break below.
            const uint64 id = it->first;
            gone.panel = std::move (it->second);
            dspControlPanels.erase (it);
            if (auto schematic = dspSchematics.find (id); schematic != dspSchematics.end())
            {
                gone.schematic = std::move (schematic->second);
                dspSchematics.erase (schematic);
            }
            break;
        }

    // The fixed pages are searched only when no schematic panel matched.
    if (gone.panel == nullptr)
        for (auto it = simpleControlPanels.begin(); it != simpleControlPanels.end(); ++it)
            if (it->second.get() == panel)
            {
                const uint64 id = it->first;
                gone.panel = std::move (it->second);
                simpleControlPanels.erase (it);
                if (auto page = simplePanelPages.find (id); page != simplePanelPages.end())
                {
                    gone.page = std::move (page->second);
                    simplePanelPages.erase (page);
                }
                if (auto device = simplePanelDevices.find (id); device != simplePanelDevices.end())
                {
                    gone.device = std::move (device->second);
                    simplePanelDevices.erase (device);
                }
                break;
            }

    // An unknown panel, or one already taken out by an earlier close call, leaves everything
    // unchanged and posts nothing.
    if (gone.panel == nullptr)
        return;

    removeChildComponent (gone.panel.get());
    // The objects move to the member list, so the local variable deletes nothing when this call
    // returns. As the map entries are already gone, the same device can be opened again before the
    // posted message runs.
    closed.push_back (std::move (gone));
    // The SafePointer turns null if this panel is destroyed first. After two closings in a row the
    // first message deletes both entries and the second finds the list empty.
    MessageManager::callAsync ([safe = SafePointer<XNetworkViewPanel> (this)]
    {
        if (safe != nullptr)
            safe->xdeleteClosedPanels();
    });
}

void XNetworkViewPanel::xdeleteClosedPanels()
{
    // Each entry is destroyed by the XClosedPanel destructor, which keeps the panel ahead of the
    // objects it shows.
    closed.clear();
}

//==============================================================================
XEditorPanel* XNetworkViewPanel::XgetDSPControlPanel (uint64 id) const
{
    // Looked up with find because operator[] would add an empty entry, and the count() check in
    // xopenSchematicPanel would then take the device for open.
    const auto found = dspControlPanels.find (id);
    return found != dspControlPanels.end() ? found->second.get() : nullptr;
}

// Returns null when no schematic panel is open for the ID. The map keeps ownership, so the pointer
// is good only until the panel is closed and its deletion message has run.
XSchematicContainer* XNetworkViewPanel::XgetDSPSchematic (uint64 id) const
{
    const auto found = dspSchematics.find (id);
    return found != dspSchematics.end() ? found->second.get() : nullptr;
}

XControlPanel* XNetworkViewPanel::XgetSimpleControlPanel (uint64 id) const
{
    const auto found = simpleControlPanels.find (id);
    return found != simpleControlPanels.end() ? found->second.get() : nullptr;
}

// Gives null as soon as the close handler has run, even while the page still waits for its
// deletion.
XExpandableControlPanelContainer* XNetworkViewPanel::XgetSimplePanelPage (uint64 id) const
{
    const auto found = simplePanelPages.find (id);
    return found != simplePanelPages.end() ? found->second.get() : nullptr;
}

// The device object made for the page, not the physical device the request came from.
XBaseDevice* XNetworkViewPanel::XgetSimplePanelDevice (uint64 id) const
{
    const auto found = simplePanelDevices.find (id);
    return found != simplePanelDevices.end() ? found->second.get() : nullptr;
}
