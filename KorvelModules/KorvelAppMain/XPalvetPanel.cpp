#include "KorvelAppMain/XPalvet.h"

#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetPasswordDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetScreenSelectionDialog.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkTimerManager.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxyManager.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"

#include <limits>

namespace
{
    constexpr int C_noDefinition = 9999999;
}

//==============================================================================
void XPalvet::xdiscardPages()
{
    for (auto* display : pageDisplays)
    {
        display->XcheckControlDisplayTaldorSubscriptionState (false, false);
        display->XremovePageChangeListener (this);
        if (display->getParentComponent() == this)
            removeChildComponent (display);
        display->XclearAllComponents();
    }
    pageDisplays.clear();
    pageSynchronised.clear();
    pagePasswords.clear();
    enteredPasswords.clear();
    currentPage = -1;
}

void XPalvet::xcleanupAllScreens()
{
    if (controlDevice == nullptr)
        return;
    xdiscardPages();
    controlDevice.reset();
}

bool XPalvet::XloadControlPanelFromConfig()
{
    // Whatever the panel before it was compared with, the new one is compared afresh: a pushed
    // panel that no processor runs is warned about, and a warning up goes once a new panel
    // matches what the processors run.
    configurationValidated = false;
    comparedNetlists.clear();
    servedLoadsSettled = false;
    panelLoadTick = XNetworkTimerManager::XgetTickCount();
    xcleanupAllScreens();
    waitingPageRequest = -1;

    networkUsed = true;
    ++panelLoads;
    auto* generic = XGenericDSPService::XgetInstance();
    generic->XstopClient();
    generic->XstopService();
    XDefinitionLibraryManager::XgetInstance()->XreInitializeGenericProtocolDefinition();
    if (const auto dspValues = XDSPProxyManager::XgetInstance())
        dspValues->XreInitializeGenericProtocolDescription();
    generic->XstartClient();
    generic->XstartService();
    // Its thread, still running unless a shut-down told it to end, connects the panel's devices;
    // one that would not start again is logged there.
    generic->XstartServiceThread();

    if (const auto luaDrivers = XLuaDeviceDriverManager::XgetInstance())
        luaDrivers->XclearAllLuaDeviceDriverProcessing();
    if (menuBar != nullptr)
        menuBar->XshowScreenButton (false);

    // A load that leaves no panel leaves nothing to check: a netlist warning about the panel
    // before it goes (a designer's "/Dev/ClearData" while it is up).
    const String path = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy() + "/" + C_panelFileName;
    if (! File (path).existsAsFile())
    {
        xwithdrawNetlistWarning();
        return false;
    }

    std::unique_ptr<XBaseObject> created (XBaseObject::XcreateObject ((KorvelObjectID) C_controlDeviceObjectID, nullptr, nullptr));
    controlDevice.reset (dynamic_cast<XTaldorControlDevice*> (created.get()));
    if (controlDevice == nullptr)
    {
        xwithdrawNetlistWarning();
        return false;
    }
    created.release();
    controlDevice->XsetAutoMapToPhysicalDevice (false);

    if (! controlDevice->XloadTaldorControlDeviceXML (path))
    {
        XLogger::Xlog (XLogLevelInfo, "MainControl->~XloadControlPanelFromConfig: Error Loading in File:" + path);
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (19));
        return false;
    }

    accessCountdown = controlDevice->XgetAccessTimeout();

    // The check compares the panel with hashes read after it was loaded, and a processor not seen
    // loading since only once the served processors have been quiet for a few network ticks: a
    // push's processor load may begin after its panel's reload, and a hash read before that load
    // says nothing about the push.
    const auto taldorDevices = XTaldorDeviceProxyManager::XgetInstance();
    for (auto processorID : controlDevice->XgetTaldorDSPDeviceList())
        if (auto* proxy = taldorDevices != nullptr ? dynamic_cast<XTaldorDSPDeviceProxy*> (taldorDevices->XgetTaldorDeviceProxy (processorID)) : nullptr)
            proxy->XreadNetlistHashAgain();

    for (auto* child : XDisplayOrder::XgetChildrenInDisplayOrder (*controlDevice))
    {
        auto* page = dynamic_cast<XTaldorControlPanelContainer*> (child);
        if (page == nullptr)
            continue;

        // The factory reads its creation data as an XBaseObject pointer.
        const XBaseObject* pageObject = page;
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KorvelObjectID) C_pageDisplayObjectID, nullptr, pageObject));
        auto* display = dynamic_cast<XControlDisplay*> (made.get());
        if (display == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XPalvet->XloadControlPanelFromConfig: No page display for page " + page->XgetComponentName());
            continue;
        }
        made.release();

        display->XinstantiateContainerGUIComponent();
        display->XaddPageChangeListener (this);
        display->XsetSupportSwipeMode (true);
        display->setBounds (getLocalBounds());
        pageDisplays.add (display);
        pageSynchronised.add (false);
        pagePasswords.add (display->XgetPanelPassword());
        enteredPasswords.add ({});
    }

    if (pageDisplays.isEmpty())
    {
        if (menuBar != nullptr)
            menuBar->XsetMaxPages (0);
        return true;
    }

    // Each kind of registration reports its own failures, with its own error text.
    using Determine = void (XControlDisplay::*) (StringArray&, Array<unsigned int>&, Array<XDeviceGenericParameterID*>&);
    using Register = bool (XPalvet::*) (const StringArray&, const Array<unsigned int>&, const Array<XDeviceGenericParameterID*>&, String&);
    auto registerDevices = [this] (Determine determine, Register registerAll, const String& failureLine)
    {
        StringArray ips;
        Array<unsigned int> ids;
        Array<XDeviceGenericParameterID*> parameters;
        for (auto* display : pageDisplays)
            (display->*determine) (ips, ids, parameters);
        String errorText;
        if (! (this->*registerAll) (ips, ids, parameters, errorText))
        {
            XLogger::Xlog (XLogLevelInfo, failureLine);
            XMessageBox::XshowWarningMessage (XLiteral::XgetString (232) + "\n\n" + errorText);
        }
    };

    registerDevices (&XControlDisplay::XdetermineGenericProtocol, &XPalvet::xregisterGenericProtocols,
                     "XPalvet->~XloadControlPanelFromConfig: Error Registering Generic Protocl");

    Array<unsigned int> installed;
    controlDevice->XgetListOfLocallyInstalledLuaDriverID (installed);
    String ignored;
    XDefinitionLibraryManager::XgetInstance()->XreloadDeviceAndDriverFromLocallyInstalledList (installed, ignored);
    registerDevices (&XControlDisplay::XdetermineLuaDriverProtocol, &XPalvet::xregisterLuaDeviceDrivers,
                     "XPalvet->~XloadControlPanelFromConfig: Error Registering Lua Drivers");

    if (menuBar != nullptr)
    {
        menuBar->XsetMaxPages (pageDisplays.size());
        menuBar->XshowScreenButton (controlDevice->XgetDisplayScreenMenu());
    }

    currentPage = xsearchNextUnlockedPage (0);

    if (controlDevice->XgetAccessPassword().isEmpty())
    {
        if (currentPage < 0)
            xwaitForAnyPageLogin();
        else
            XmenuPageChangeHandler (currentPage);
    }
    else
    {
        // A new panel with an access password is closed until its password is given, whatever
        // the panel before it allowed.
        accessGranted = false;
        pendingPage = currentPage;
        xaskAccessPassword();
    }
    return true;
}

//==============================================================================
namespace
{
    // The registration loop of both kinds: each pair of address and definition ID, skipping the
    // null address and the missing definition; a failure is logged and the loop goes on.
    bool xregisterEach (const StringArray& ips, const Array<unsigned int>& ids,
                        const Array<XDeviceGenericParameterID*>& parameters, const String& failureLine,
                        const std::function<bool (const String&, unsigned int, XDeviceGenericParameterID*)>& registerOne)
    {
        bool result = true;
        const int count = jmin (ips.size(), ids.size());
        for (int i = 0; i < count; ++i)
        {
            const auto id = (unsigned int) ids[i];
            if (ips[i] == XPalvet::C_nullIPAddress || id == (unsigned int) C_noDefinition)
                continue;
            auto* parameter = parameters[i];
            if (parameter == nullptr || ! registerOne (ips[i], id, parameter))
            {
                XLogger::Xlog (XLogLevelError, failureLine + String (id));
                result = false;
            }
        }
        return result;
    }
}

bool XPalvet::xregisterGenericProtocols (const StringArray& ips, const Array<unsigned int>& ids,
                                         const Array<XDeviceGenericParameterID*>& parameters, String& errorText)
{
    // The devices are connected on the service's thread. Those found unreachable there are
    // logged by the service and, once all are tried, shown in one box like the failures found
    // here, unless another panel was loaded meanwhile.
    auto batch = std::make_shared<XGenericRegistrationBatch> ([root = selfReference, load = panelLoads] (const StringArray& failures)
    {
        if (failures.isEmpty())
            return;

        MessageManager::callAsync ([root, load, failures]
        {
            if (root == nullptr || root->panelLoads != load)
                return;
            XLogger::Xlog (XLogLevelInfo, "XPalvet->xregisterGenericProtocols: Devices of the panel could not be reached");
            XMessageBox::XshowWarningMessage (XLiteral::XgetString (232) + "\n\n" + failures.joinIntoString ("\n"));
        });
    });

    return xregisterEach (ips, ids, parameters, "XPalvet::xregisterGenericProtocols: Error Registering Generic Protocl ID :",
                          [&errorText, &batch] (const String& ip, unsigned int id, XDeviceGenericParameterID* parameter)
    {
        auto definition = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (id);
        auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (definition.get());
        if (protocol == nullptr)
            return false;
        return XGenericDSPService::XgetInstance()->XqueueGenericProtocolProcessing (ip, protocol->XgetProtocolDescription(),
                                                                                      parameter, errorText, definition, batch);
    });
}

bool XPalvet::xregisterLuaDeviceDrivers (const StringArray& ips, const Array<unsigned int>& ids,
                                         const Array<XDeviceGenericParameterID*>& parameters, String& errorText)
{
    return xregisterEach (ips, ids, parameters, "XPalvet::xregisterLuaDeviceDrivers: Error Registering Lua Driver ID :",
                          [&errorText] (const String& ip, unsigned int id, XDeviceGenericParameterID* parameter)
    {
        auto definition = XDefinitionLibraryManager::XgetInstance()->XgetLuaDeviceDriverDefinition (id);
        if (definition == nullptr)
            return false;
        const auto luaDrivers = XLuaDeviceDriverManager::XgetInstance();
        return luaDrivers != nullptr && luaDrivers->XregisterLuaDeviceDriverProcessing (ip, definition.get(), parameter, errorText);
    });
}

StringArray XPalvet::xservedNetlists (const Array<int64>& deviceIDs, int count)
{
    Array<XTaldorDSPDeviceProxy*> online;
    online.insertMultiple (0, nullptr, count);
    // A push's loads begin one by one, each when its own unit takes it; the controller sees a load
    // only once it has begun. As long as the served processors keep beginning loads, one not seen
    // loading since the panel's load may still have its load to come: it waits until none has
    // been seen loading for netlistPanelSettleTicks, counted from the panel's load or the last
    // load seen of any served processor (one offline now included: its load was seen all the
    // same), and counts from then on (until the next panel load). A load still under way holds
    // that wait for netlistLoadHoldTicks from its first look at most, so that a unit whose load
    // never ends keeps no other from being compared. A processor that came back to the network
    // meanwhile has not been seen quiet that long itself: it waits for its own ticks too, counted
    // since it came back.
    const auto now = XNetworkTimerManager::XgetTickCount();
    auto lastLoadSeen = panelLoadTick;
    // Held while its proxies are read below.
    const auto taldorDevices = XTaldorDeviceProxyManager::XgetInstance();
    for (int i = 0; i < count; ++i)
    {
        auto* proxy = taldorDevices != nullptr ? dynamic_cast<XTaldorDSPDeviceProxy*> (taldorDevices->XgetTaldorDeviceProxy (deviceIDs[i])) : nullptr;
        if (proxy == nullptr)
            continue;
        lastLoadSeen = jmax (lastLoadSeen, proxy->XgetLoadSeenTick (C_settings.netlistLoadHoldTicks));
        if (proxy->XgetProxyOnlineStatus())
            online.set (i, proxy);
    }

    const int settleTicks = C_settings.netlistPanelSettleTicks;
    servedLoadsSettled = servedLoadsSettled || (now >= lastLoadSeen && now - lastLoadSeen >= (uint64) jmax (0, settleTicks));

    // Per processor: empty while it is offline or unknown (not compared), "-" while it takes a
    // netlist, its hash has not been read since it came online, or it awaits the push's load
    // (no hash to compare yet), else "=" and the hash it runs. A processor that holds no netlist
    // (it waits for a project) reports no hash, or blanks: it runs the empty netlist, which
    // differs from every panel's netlist but an empty one.
    StringArray states;
    for (auto* proxy : online)
    {
        if (proxy == nullptr)
            states.add ({});
        else if (proxy->XisTakingNetlist()
                 || (proxy->XisAwaitingLoadSincePanel() && ! (servedLoadsSettled && proxy->XgetTicksSinceLoadSeen() >= settleTicks)))
            states.add ("-");
        else
            states.add ("=" + proxy->XgetDeviceNetlistHash().trim());
    }
    return states;
}

bool XPalvet::XvalidateDSPDeviceConfig (const Array<int64>& deviceIDs, const StringArray& netlistHashes, String& message)
{
    message.clear();
    bool result = true, settled = true;
    const int count = jmin (deviceIDs.size(), netlistHashes.size());
    comparedNetlists = xservedNetlists (deviceIDs, count);
    for (int i = 0; i < count; ++i)
    {
        const auto& served = comparedNetlists[i];
        // A processor still taking a netlist (a push loads the panel and its processors side by
        // side) has no hash to compare yet: the check waits for it.
        if (served == "-")
            settled = false;
        else if (xdiffers (served, netlistHashes[i]))
        {
            message = XLiteral::XgetString (494);
            result = false;
        }
    }
    // Done when it found a difference or every processor it compares had settled; else the next
    // housekeeping tick checks again. A processor's hash that changes later (one that had not
    // begun the load of a push when the panel came first) brings a new check.
    configurationValidated = settled || ! result;
    return result;
}

bool XPalvet::xdiffers (const String& served, const String& panelHash)
{
    return served.startsWith ("=") && served.substring (1) != panelHash.trim();
}

String XPalvet::xdescribeNetlistMismatches (const Array<int64>& deviceIDs, const StringArray& netlistHashes) const
{
    StringArray lines;
    for (int i = 0; i < jmin (deviceIDs.size(), netlistHashes.size(), comparedNetlists.size()); ++i)
    {
        const auto& served = comparedNetlists[i];
        if (xdiffers (served, netlistHashes[i]))
            lines.add ("processor " + String::toHexString (deviceIDs[i]) + " runs "
                       + (served.length() > 1 ? "\"" + served.substring (1) + "\"" : String ("no netlist"))
                       + ", the panel's netlist is \"" + netlistHashes[i] + "\"");
    }
    return lines.joinIntoString ("; ");
}

bool XPalvet::xservedNetlistsChanged()
{
    if (controlDevice == nullptr)
        return false;
    const auto& ids = controlDevice->XgetTaldorDSPDeviceList();
    return xservedNetlists (ids, jmin (ids.size(), controlDevice->XgetTaldorDSPNetlistHashList().size())) != comparedNetlists;
}

void XPalvet::xcheckServedNetlists()
{
    if (controlDevice == nullptr || (configurationValidated && ! xservedNetlistsChanged()))
        return;

    String message;
    if (XvalidateDSPDeviceConfig (controlDevice->XgetTaldorDSPDeviceList(), controlDevice->XgetTaldorDSPNetlistHashList(), message))
    {
        // No settled processor differs (any more).
        xwithdrawNetlistWarning();
        return;
    }

    netlistWarningWanted = true;
    if (netlistWarningUp)
        return;

    XLogger::Xlog (XLogLevelError, "XPalvet::xcheckServedNetlists: Netlist warning up: "
                                       + xdescribeNetlistMismatches (controlDevice->XgetTaldorDSPDeviceList(),
                                                                     controlDevice->XgetTaldorDSPNetlistHashList()));

    // Put up after the tick, outside the event, so that the checks go on while the box is up and
    // can take it down once the processors come to match.
    netlistWarningUp = true;
    netlistWarningWithdrawn = false;
    netlistWarning = message;
    MessageManager::callAsync ([root = selfReference, message]
    {
        if (root == nullptr)
            return;
        if (root->netlistWarningWanted)
        {
            // A withdrawal before the box was up did not reach it.
            root->netlistWarningWithdrawn = false;
            XMessageBox::XshowWarningMessage (message);
        }
        // The box's loop may have let the root go.
        if (root == nullptr)
            return;
        root->netlistWarningUp = false;
        // A withdrawn warning returns only when the boxes above it have ended. A difference that
        // came back meanwhile found it still up and posted nothing: the check runs again, and
        // warns about it now. A warning the user answered stays answered for this load.
        const bool checkAgain = root->netlistWarningWithdrawn && root->netlistWarningWanted;
        root->netlistWarningWithdrawn = false;
        if (checkAgain)
        {
            root->configurationValidated = false;
            root->xcheckServedNetlists();
        }
    });
}

void XPalvet::xwithdrawNetlistWarning()
{
    netlistWarningWanted = false;
    if (netlistWarningUp)
    {
        XMessageBox::XwithdrawWarningMessage (netlistWarning);
        netlistWarningWithdrawn = true;
    }
}

//==============================================================================
bool XPalvet::xisPageUnlocked (int page) const
{
    return pagePasswords[page].isEmpty() || pagePasswords[page] == enteredPasswords[page];
}

bool XPalvet::xisAccessWithdrawn() const
{
    return controlDevice != nullptr && controlDevice->XgetAccessPassword().isNotEmpty() && ! accessGranted;
}

int XPalvet::xsearchNextUnlockedPage (int first) const
{
    for (int i = jmax (0, first); i < pageDisplays.size(); ++i)
        if (xisPageUnlocked (i))
            return i;
    for (int i = 0; i <= first - 2 && i < pageDisplays.size(); ++i)
        if (xisPageUnlocked (i))
            return i;
    return -1;
}

void XPalvet::XmenuPageChangeHandler (int page)
{
    if (! isPositiveAndBelow (page, pageDisplays.size()))
    {
        XLogger::Xlog (XLogLevelError, "XPalvet->XmenuPageChangeHandler: Invalid Page Number" + String (page));
        return;
    }

    // A request while a dialog is up waits for the dialog to go; it never opens a page over it.
    if (dialogShown)
    {
        waitingPageRequest = page;
        return;
    }

    if (xisAccessWithdrawn())
    {
        pendingPage = page;
        xaskAccessPassword();
        return;
    }

    if (xisPageUnlocked (page))
    {
        xchangePage (page);
        return;
    }

    pendingPage = page;
    xshowPasswordDialog (XLiteral::XgetString (28), 6);
}

void XPalvet::xchangePage (int page)
{
    if (! isPositiveAndBelow (page, pageDisplays.size()))
    {
        XLogger::Xlog (XLogLevelError, "XPalvet->xchangePage: Invalid Page Number" + String (page));
        return;
    }

    // No page is put on show behind a dialog or while the panel is closed to the user.
    if (dialogShown || xisAccessWithdrawn())
    {
        XLogger::Xlog (XLogLevelWarning, "XPalvet->xchangePage: Page not shown while a dialog is up or access is withdrawn: " + String (page));
        return;
    }

    if (isPositiveAndBelow (currentPage, pageDisplays.size()))
    {
        auto* old = pageDisplays[currentPage];
        if (old->XisAutoLogout())
            enteredPasswords.set (currentPage, {});
        if (old->getParentComponent() == this)
        {
            old->XcheckControlDisplayTaldorSubscriptionState (false, true);
            removeChildComponent (old);
        }
        old->XremoveDisplaySelectedListener (this);
    }

    currentPage = page;
    auto* display = pageDisplays[page];
    display->setBounds (getLocalBounds());
    if (display->getParentComponent() == this)
        display->setVisible (true);
    else
        addAndMakeVisible (display);
    display->toFront (false);

    // The page's seconds come from the panel file: counted in 64 bits and held to the longest
    // time the millisecond countdown can hold, so a large one never wraps to a short one.
    const int countdownMs = (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(),
                                          (int64) display->XgetTimeoutTime() * 1000);
    if (display->XisTimeoutLogout())
        logoutCountdown = countdownMs;
    if (display->XisTimeoutHome())
        homeCountdown = countdownMs;

    display->XaddDisplaySelectedListener (this);
    display->XcheckControlDisplayTaldorSubscriptionState (true, true);

    if (menuBar != nullptr)
    {
        menuBar->XshowLockButton (enteredPasswords[page].isNotEmpty());
        menuBar->XsetCurrentPage (page, display->XgetDataModelContainerName());
        menuBar->resized();
        if (menuBar->getParentComponent() == this)
            menuBar->toFront (false);
    }
    if (identifyOverlay.getParentComponent() == this)
        identifyOverlay.toFront (false);

    if (pageSynchronised[page])
        display->XsynchronizeAll3rdPartyControlWithRemoteDSPValue();
    else
        display->XsynchronizeAllChildControlWithRemoteDSPValue();
    pageSynchronised.set (page, true);
}

void XPalvet::xhideControlScreens()
{
    if (! isPositiveAndBelow (currentPage, pageDisplays.size()))
        return;
    auto* display = pageDisplays[currentPage];
    display->XcheckControlDisplayTaldorSubscriptionState (false, true);
    if (display->getParentComponent() == this)
        removeChildComponent (display);
}

void XPalvet::xrestoreControlScreens()
{
    if (! isPositiveAndBelow (currentPage, pageDisplays.size()))
        return;
    // A page whose access is withdrawn stays hidden until the access password is given.
    if (xisAccessWithdrawn())
        return;
    auto* display = pageDisplays[currentPage];
    if (display->getParentComponent() != this)
        addAndMakeVisible (display);
    if (menuBar != nullptr && menuBar->getParentComponent() == this)
    {
        menuBar->toFront (false);
        menuBar->XmenuBarDisplayed (true);
    }
    if (identifyOverlay.getParentComponent() == this)
        identifyOverlay.toFront (false);
    display->XcheckControlDisplayTaldorSubscriptionState (true, true);
}

void XPalvet::xremoveCurrentPage()
{
    if (isPositiveAndBelow (currentPage, pageDisplays.size()))
    {
        auto* display = pageDisplays[currentPage];
        if (display->getParentComponent() == this)
        {
            display->XcheckControlDisplayTaldorSubscriptionState (false, true);
            removeChildComponent (display);
        }
    }
    currentPage = -1;
}

void XPalvet::xwaitForAnyPageLogin()
{
    if (dialogShown || pageDisplays.isEmpty())
        return;

    auto* selection = PalvetScreenSelectionDialog::XgetInstance();
    Array<XControlDisplay*> displays;
    for (auto* display : pageDisplays)
        displays.add (display);
    selection->XsetScreensSelection (&displays, getWidth(), getHeight() - menuBarHeight);
    xputDialogUp (selection, selection, 3, false);
    selection->setBounds (0, 0, getWidth(), getHeight() - menuBarHeight);
}

void XPalvet::xlogoutPage()
{
    if (menuBar != nullptr)
        menuBar->XenableAllButtons (false);
    if (isPositiveAndBelow (currentPage, pageDisplays.size()))
        enteredPasswords.set (currentPage, {});

    const int next = xsearchNextUnlockedPage (currentPage + 1);
    if (next >= 0)
    {
        xchangePage (next);
    }
    else
    {
        xremoveCurrentPage();
        xwaitForAnyPageLogin();
    }

    if (menuBar != nullptr)
        menuBar->XenableAllButtons (true);
}

void XPalvet::xaskAccessPassword()
{
    xshowPasswordDialog (XLiteral::XgetString (487), 8);
}

//==============================================================================
void XPalvet::XpageChangeRequestHandler (const String& name)
{
    for (int i = 0; i < pageDisplays.size(); ++i)
    {
        if (pageDisplays[i]->XgetDataModelContainerName() == name)
        {
            XmenuPageChangeHandler (i);
            return;
        }
    }
}

void XPalvet::XpageLogoutRequestHandler()
{
    xlogoutPage();
}

void XPalvet::XpanelLogoutRequestHandler()
{
    // The access dialog replaces whatever dialog is up.
    if (dialogShown)
        xremoveOutstandingDialog();
    accessGranted = false;
    pendingPage = currentPage;
    xaskAccessPassword();
}

void XPalvet::XdisplaySelectedRequest (XBaseContainer*) {}
void XPalvet::XdisplayPresetModifiedRequest (unsigned short) {}
void XPalvet::XdisplayZoomChangeRequest (float) {}

void XPalvet::XdisplaySwipeRequest (KorvelSwipeType swipe)
{
    const bool menuShown = menuBar != nullptr && menuBar->getParentComponent() == this;

    switch ((int) swipe)
    {
        case 0:
            if (menuBar != nullptr && ! menuShown)
            {
                addAndMakeVisible (menuBar.get());
                menuBar->toFront (false);
                menuBar->XmenuBarDisplayed (true);
            }
            break;
        case 1:
            if (menuShown)
            {
                removeChildComponent (menuBar.get());
                menuBar->XmenuBarDisplayed (false);
            }
            break;
        case 3:
            if (! menuShown && currentPage >= 1)
                XmenuPageChangeHandler (currentPage - 1);
            break;
        case 2:
            if (! menuShown && currentPage >= 0 && currentPage < pageDisplays.size() - 1)
                XmenuPageChangeHandler (currentPage + 1);
            break;
        default:
            break;
    }
}
