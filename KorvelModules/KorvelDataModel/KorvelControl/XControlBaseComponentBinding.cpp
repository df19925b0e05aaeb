/*
 * Turns the addresses in parameterList into held proxies, or attaches a module, and carries values
 * between these and the fields the control shows: dspRawValue, uiRawValue, uiValue and the display
 * text. A remap drops the old proxies, obtains new ones and reads the first one back. Incoming
 * values of either mode end in xupdateObjectDSPValue, while a user's value enters through an
 * XupdateNetworkDSPValue overload and leaves through xhandOnUserValue. dataValueMode decides which
 * source is listened to, so the connect methods that set it do so before they fetch a value.
 * deviceOnline keeps the last computed device state, which is masked with onlineControlDisabled
 * when it is reported.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelProxy/XDSPKorvelProxy.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XPrefetch.h"
#include <cmath>
#include <limits>

/*  The control's binding to its values: online through one shared proxy per address, offline
    through one module's current values. A user's value goes out through the proxies or into the
    module; a device's value comes back as a proxy's change message, a module's as its value
    event. Everything here runs on the message thread.

    A device value's way to the views (changeListenerCallback, xupdateObjectDSPValue, the value
    forms and the definition's text) meets the caches cold: its functions are kept together, and
    it asks for the lines it reads next before it reads them, so that their misses overlap. */

void XControlBaseComponent::xdetachAllDSPProxy()
{
    // Each entry gives back the one hold that xobtainAllDSPProxies took when it added the proxy.
    // On an empty list nothing happens, so detaching twice in a row, as some connect paths do, is
    // harmless.
    for (auto* proxy : proxyList)
        if (proxy != nullptr)
            xreleaseDSPProxy (*proxy);
    proxyList.clear();
    // firstProxy is a shortcut to the head of the list and has to go with it:
    // changeListenerCallback and xprefetchDeviceValueWay use it without looking at the list, and
    // the reference behind it has just been given back.
    firstProxy = nullptr;
}

void XControlBaseComponent::xholdDSPProxy (XDSPProxy& proxy)
{
    // Must stay the exact counterpart of xreleaseDSPProxy: a listener or reference added here and
    // not removed there would leave the shared proxy calling a control that no longer follows it.
    proxy.addChangeListener (this);
    proxy.addActionListener (this);
    proxy.XaddReference();
}

void XControlBaseComponent::xreleaseDSPProxy (XDSPProxy& proxy)
{
    // The reference is given back last, so that the proxy is still held by this control while its
    // listeners are taken off.
    proxy.removeChangeListener (this);
    proxy.removeActionListener (this);
    proxy.XremoveReference();
}

bool XControlBaseComponent::xremapAllDSPProxy()
{
    xdetachAllDSPProxy();
    return xobtainAllDSPProxies ("XControlBaseComponent::xremapAllDSPProxy");
}

bool XControlBaseComponent::xremapAllDSPProxyToNewDevice (int64 deviceID, XDeviceGenericParameterID* deviceAttributes)
{
    // The old proxies are released before the addresses change, because they were looked up with
    // the old device ID and the old keys.
    xdetachAllDSPProxy();

    for (auto* address : parameterList)
    {
        if (address == nullptr)
            return xabandonRemap ("XControlBaseComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Parameter");

        if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (address))
            if (deviceAttributes != nullptr)
                generic->XcopyFromDeviceIDObject (deviceAttributes);
        address->XsetDevicePhysicalID ((unsigned long long) deviceID);
        // Regenerated after the attributes and the device ID are in place, since
        // xobtainAllDSPProxies looks the proxy up by that device ID and this address.
        address->XregenerateProxyKey();
    }

    return xobtainAllDSPProxies ("XControlBaseComponent::xremapAllDSPProxyToNewDevice");
}

bool XControlBaseComponent::xobtainAllDSPProxies (const char* operation)
{
    // A control without addresses succeeds at once: deviceOnline stays as it was and no status is
    // reported.
    if (parameterList.isEmpty())
        return true;

    // The start value suits the way the loop combines the proxies. With toAllDevices it begins
    // false and one online proxy makes it true; otherwise it begins true and one proxy that is
    // offline or not validated makes it false, unless alwaysOnline is set. For proxies that are
    // online, offline, online, the first case gives true and the second false.
    bool online = ! toAllDevices;

    // A parameter without a live value has no proxy to follow.
    if (parameterDefinition != nullptr && ! parameterDefinition->XisCurrentValueParameter())
    {
        online = false;
    }
    else
    {
        const auto dspValues = XDSPProxyManager::XgetInstance();

        for (auto* address : parameterList)
        {
            // A null address and a missing manager both end as a null proxy, so the single test
            // below covers them together with a failed lookup.
            auto* proxy = address != nullptr && dspValues != nullptr
                        ? dspValues->XgetDSPProxyObject ((long long) address->XgetDevicePhysicalID(), address)
                        : nullptr;
            if (proxy == nullptr)
                return xabandonRemap (String (operation) + ": Cannot obtain DSP Proxy");

            xholdDSPProxy (*proxy);
            proxyList.add (proxy);
            // Set before the synchronisation on the next line, which runs changeListenerCallback
            // and with it the code that reads firstProxy.
            firstProxy = proxyList.getFirst();
            // This hands over the first proxy on each pass, not the one just added. The callback
            // may change deviceOnline on the strength of the proxies gathered so far; the
            // assignment after the loop settles it once the list is complete.
            XsynchronizeWithProxyDSPValue();

            const bool proxyOnline = proxy->XgetProxyOnlineStatus();
            if (toAllDevices)
            {
                if (! online && proxyOnline)
                    online = true;
            }
            else if (! alwaysOnline && online && ! (proxyOnline && proxy->XgetProxyValueValidatedState()))
            {
                online = false;
            }
        }
    }

    deviceOnline = online;
    xcallOnlineStatusChanged (deviceOnline && ! onlineControlDisabled);
    return true;
}

bool XControlBaseComponent::xabandonRemap (const String& failure)
{
    // Gives false in every case, so that a caller can log, clean up and return its failure in one
    // statement.
    XLogger::Xlog (XLogLevelError, failure);
    // Half a set of proxies would report a state for only some of the parameters, and the old
    // set is gone already: the control has no device to follow until the next remap.
    xdetachAllDSPProxy();
    deviceOnline = false;
    xcallOnlineStatusChanged (false);
    return false;
}

void XControlBaseComponent::xdetachOfflineDSPModule()
{
    // The other control kinds attach no module. For them offline mode is only the flag
    // offlineLocked, set in xattachOfflineDSPModule and cleared here, and the callback tells the
    // data model about it.
    if (controlType != C_controlTypeOwnProcessor)
    {
        offlineLocked = false;
        XinvokeDataModelUpdatedCallback();
        return;
    }

    if (offlineModule != nullptr)
    {
        // The last module may be taken again without being named: the control keeps watching
        // it for its destruction until it forgets it.
        if (offlineModule != lastOfflineModule)
            offlineModule->XremoveComponentDestroyedListener (this);
        offlineModule->XremoveValueChangedListener (this);
        offlineModule = nullptr;
    }
}

void XControlBaseComponent::xforgetLastOfflineModule()
{
    // The destruction listener stays on while the module is still attached, because offlineModule
    // needs the notice too. In that case xdetachOfflineDSPModule removes it later, as the two
    // pointers then differ.
    if (lastOfflineModule != nullptr && lastOfflineModule != offlineModule)
        lastOfflineModule->XremoveComponentDestroyedListener (this);
    lastOfflineModule = nullptr;
}

void XControlBaseComponent::XcomponentDestroyedHandler (XBaseObject* component)
{
    if (component == nullptr)
        return;
    // Both pointers often name the same module, so each is tested on its own. The comparison is by
    // address only and nothing is called on the component, which is being destroyed.
    if (component == static_cast<XBaseObject*> (offlineModule))
        offlineModule = nullptr;
    if (component == static_cast<XBaseObject*> (lastOfflineModule))
        lastOfflineModule = nullptr;
}

void XControlBaseComponent::XnumOfFrequencyBandUpdatedHandler (unsigned int)
{
}

void XControlBaseComponent::XmoduleResourceUpdateRequestHandler (XBaseObject*)
{
}

//==============================================================================
void XControlBaseComponent::XsetDSPParameterDeviceProjectID (unsigned short deviceProjectID)
{
    for (auto* address : parameterList)
        if (address != nullptr)
            address->XsetDeviceProjectPermID (deviceProjectID);
}

void XControlBaseComponent::XsetDSPParameterModuleID (unsigned short moduleID)
{
    for (auto* address : parameterList)
        if (address != nullptr)
        {
            address->XsetModulePermID (moduleID);
            // The key follows the module ID: it is regenerated after the new ID is stored, or the
            // address would go on being found under the old module.
            address->XregenerateProxyKey();
        }
}

void XControlBaseComponent::XsetDSPParameterChannelID (unsigned char channelID)
{
    // One channel cannot be given to several addresses, so a list of two or more is refused
    // unchanged. An empty list gives a null entry below and the call does nothing.
    if (parameterList.size() >= 2)
    {
        XLogger::Xlog (XLogLevelError,
                       "XControlBaseComponent::XsetDSPParameterChannelID: Cannot setup Channel ID for multiple DSP paremeter");
        return;
    }
    if (auto* address = parameterList[0])
    {
        address->XsetDSPChannelID (channelID);
        address->XregenerateProxyKey();
    }
}

void XControlBaseComponent::XsetDSPParameterAuxID (unsigned char auxID)
{
    if (parameterList.size() >= 2)
    {
        XLogger::Xlog (XLogLevelError, "XControlBaseComponent::XsetDSPParameterAuxID: Cannot setup Aux ID for multiple DSP paremeter");
        return;
    }
    if (auto* address = parameterList[0])
    {
        address->XsetDSPAuxID (auxID);
        address->XregenerateProxyKey();
    }
}

void XControlBaseComponent::XsetAWDSPParameterOffset (int offset)
{
    // Addresses of another class are passed over, as are null entries, since the cast gives null
    // for both.
    for (auto* address : parameterList)
        if (auto* bellaforte = dynamic_cast<XDSPBellaforteParameterID*> (address))
            bellaforte->XsetAWOffset (offset);
}

void XControlBaseComponent::XsetAWDSPParameterModuleName (const String& moduleName)
{
    for (auto* address : parameterList)
        if (auto* bellaforte = dynamic_cast<XDSPBellaforteParameterID*> (address))
            bellaforte->XsetAWModuleName (moduleName);
}

void XControlBaseComponent::XsetUIRawMaxValue (int maximum)
{
    // Where there is a definition, the stored end is what it makes of the proposed one, so it can
    // differ from the argument. Without a definition the argument is stored as it is. The minimum
    // and the step work the same way.
    uiRawMax = parameterDefinition != nullptr ? parameterDefinition->XgetMaxRawValue (maximum) : maximum;
}

void XControlBaseComponent::XsetUIRawMinValue (int minimum)
{
    uiRawMin = parameterDefinition != nullptr ? parameterDefinition->XgetMinRawValue (minimum) : minimum;
}

void XControlBaseComponent::XsetUIRawStep (int step)
{
    uiRawStep = parameterDefinition != nullptr ? parameterDefinition->XgetStepRawValue (step) : step;
}

void XControlBaseComponent::XsetOnlineControlDisabled (bool disabled)
{
    // Only the flag changes here and no report is sent. It masks deviceOnline in later reports,
    // while deviceOnline itself keeps the state of the device.
    onlineControlDisabled = disabled;
}

void XControlBaseComponent::XregenerateDSPParamHash()
{
    // A map of each key to itself, used as a set. XcurrentValueUpdatedHandler drops a module's
    // update whose key is not in it, so it has to be rebuilt when the addresses or their keys
    // change.
    parameterKeySet.clear();
    for (auto* address : parameterList)
        if (address != nullptr)
        {
            const int key = address->XregenerateParamKey();
            parameterKeySet.set (key, key);
        }
}

//==============================================================================
void XControlBaseComponent::XsynchronizeWithProxyDSPValue()
{
    // Index access on a JUCE array gives null beyond its end, so a control without proxies falls
    // through here and in the other methods that take entry 0.
    if (auto* proxy = proxyList[0])
        changeListenerCallback (proxy);
}

void XControlBaseComponent::XsynchronizeWithRemoteDSPValue()
{
    auto* proxy = proxyList[0];
    auto* first = parameterList[0];
    if (proxy == nullptr)
        return;

    // Only the first proxy is asked to read, and only if its kind can answer: a third-party
    // address must allow reading, a generic or Lua one must have a read message, and the remaining
    // two kinds need their proxy online. The call gives nothing back to the caller here.
    bool read = false;
    if (controlType == C_controlType3rdParty)
    {
        auto* address = dynamic_cast<XDSP3rdPartyParameterID*> (first);
        read = address != nullptr && address->XgetReadEnable();
    }
    else if (controlType == C_controlTypeGeneric || controlType == C_controlTypeLuaDriver)
    {
        auto* address = dynamic_cast<XDSPGenericParameterID*> (first);
        read = address != nullptr && address->XgetReadMessageID() != 0;
    }
    else if (controlType == C_controlTypeOwnProcessor || controlType == C_controlTypeBellaforte)
    {
        read = proxy->XgetProxyOnlineStatus();
    }

    if (read)
        proxy->XreadProxyDSPValueFromNetwork();
}

KORVEL_HOT_PATH void XControlBaseComponent::changeListenerCallback (ChangeBroadcaster* source)
{
    if (dataValueMode == C_dataValueModeOffline)
    {
        XLogger::Xlog (XLogLevelError, "XControlBaseComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!");
        return;
    }

    // Asked for before the search and the status checks, so that the memory can arrive while they
    // run.
    xprefetchDeviceValueWay();

    // The control listens to its own proxies: found among them without a look at the types.
    XDSPProxy* reporting = firstProxy != nullptr && static_cast<ChangeBroadcaster*> (firstProxy) == source ? firstProxy : nullptr;
    if (reporting == nullptr)
        for (auto* proxy : proxyList)
            if (proxy != nullptr && static_cast<ChangeBroadcaster*> (proxy) == source)
            {
                reporting = proxy;
                break;
            }
    if (reporting == nullptr)
        reporting = dynamic_cast<XDSPProxy*> (source);
    if (reporting == nullptr)
        return;

    auto* examined = reporting;
    // Taken from the reporting proxy alone at first. For a control that is already online this is
    // enough, since one proxy gone offline takes the whole control offline; the other proxies need
    // a look only on the way from offline to online.
    bool online = alwaysOnline || (reporting->XgetProxyOnlineStatus() && reporting->XgetProxyValueValidatedState());

    if (toAllDevices)
    {
        // Online while any listed device is; the last proxy looked at gives the value.
        online = false;
        for (auto* proxy : proxyList)
        {
            if (proxy == nullptr)
                continue;
            examined = proxy;
            if (proxy->XgetProxyOnlineStatus())
            {
                online = true;
                break;
            }
        }
    }
    else if (! alwaysOnline && online && ! deviceOnline && proxyList.size() > 1)
    {
        // A control of several parameters comes online only when every proxy is.
        for (auto* proxy : proxyList)
        {
            // The scan stops at the first proxy that is not ready, and the value below is then
            // read from the last proxy looked at rather than from the reporting one. With two
            // proxies of which only the first is ready, a report from the first leaves the control
            // offline.
            if (proxy != nullptr)
                examined = proxy;
            if (proxy == nullptr || ! proxy->XgetProxyOnlineStatus() || ! proxy->XgetProxyValueValidatedState())
            {
                online = false;
                break;
            }
        }
    }

    // Only a real change of state is reported, and before the value, so that listeners learn of
    // the new state first.
    if (online != deviceOnline)
    {
        deviceOnline = online;
        xcallOnlineStatusChanged (deviceOnline && ! onlineControlDisabled);
    }

    if (examined == nullptr)
        return;

    // An int, the value of every own-processor parameter, is read without the proxy's lock.
    int number = 0;
    if (examined->XgetProxyIntValue (number))
        xupdateObjectDSPValue (var (number));
    else
        xupdateObjectDSPValue (examined->XgetProxyDSPValue());
}

// Only hints to the processor: no field changes, and the results would be the same without them.
// The null checks are needed because a control may have neither proxy nor definition.
KORVEL_HOT_PATH void XControlBaseComponent::xprefetchDeviceValueWay() const noexcept
{
    // The second line of the fields the way reads (the first is being read), the first proxy's
    // state and value (a control of one parameter hears from no other), the definition's
    // display forms.
    XPrefetch::XprefetchLine (&dspRawValue);
    if (firstProxy != nullptr)
        firstProxy->XprefetchForReaders();
    if (parameterDefinition != nullptr)
        parameterDefinition->XprefetchDisplayForms();
}

KORVEL_HOT_PATH void XControlBaseComponent::xupdateObjectDSPValue (const var& value)
{
    // This test also ends the loop a user's value would otherwise make: the control has already
    // stored the value when the module reports it back, finds it equal and stops.
    if (value == dspRawValue)
        return;

    // What a new value's listeners read and what calls them: the text's buffer (a view that
    // shows the text writes it there when it reads it) and the listener list.
    XPrefetch::XprefetchLine (displayString.getCharPointer().getAddress());
    XPrefetch::XprefetchLine (controlListeners.getListeners().begin());

    if (parameterDefinition != nullptr)
    {
        // Stored before the definition works out the other fields, so that everything derived from
        // the value, and every listener called afterwards, meets the new one in place.
        dspRawValue = value;
        xsetValuesFromDefinition ((int) value);
    }
    else if ((controlType == C_controlType3rdParty && thirdPartyParameter != nullptr)
             || ((controlType == C_controlTypeGeneric || controlType == C_controlTypeLuaDriver) && genericParameter != nullptr))
    {
        dspRawValue = value;
        xforceUpdateDisplayString();
        return;
    }

    xcallValueChanged();
}

void XControlBaseComponent::XcurrentValueUpdatedHandler (unsigned int key, bool all)
{
    if (dataValueMode != C_dataValueModeOffline)
    {
        XLogger::Xlog (XLogLevelError, "XControlBaseComponent::XcurrentValueUpdatedHandler: Received data update while NOT in offline mode!");
        return;
    }

    if (controlType != C_controlTypeOwnProcessor)
    {
        xupdateObjectDSPValue (var (0));
        return;
    }

    // With keys 16 and 17 in the set, an update for key 18 is ignored unless all is set. Whichever
    // key was reported, the value is then read with the key of the first address.
    if (! all && ! parameterKeySet.contains ((int) key))
        return;

    var value;
    auto* first = parameterList[0];
    if (first == nullptr || offlineModule == nullptr || ! offlineModule->XgetCurrentValue ((unsigned int) first->XgenerateParamKey(), value))
    {
        XLogger::Xlog (XLogLevelWarning, "XControlBaseComponent::XcurrentValueUpdatedHandler: Not able to obtain DSP value from module object");
        return;
    }

    xupdateObjectDSPValue (value);
}

void XControlBaseComponent::xattachOfflineDSPModule (XCompilableComponent* module)
{
    if (controlType != C_controlTypeOwnProcessor)
    {
        offlineLocked = true;
        XinvokeDataModelUpdatedCallback();
        return;
    }

    // A null argument means the module used last: after attaching A and detaching it, a call with
    // null takes A again, while a call with B makes the control forget A. If the choice is already
    // attached, or there is nothing to choose, the method leaves without touching a listener.
    auto* chosen = module != nullptr ? module : lastOfflineModule;
    if (chosen == offlineModule)
        return;
    if (offlineModule != nullptr)
        xdetachOfflineDSPModule();
    if (chosen == nullptr)
        return;
    if (chosen != lastOfflineModule)
        xforgetLastOfflineModule();

    // Both pointers are set: offlineModule ends with the detach, lastOfflineModule outlives it so
    // that the module can be found again.
    offlineModule = chosen;
    lastOfflineModule = chosen;
    chosen->XaddComponentDestroyedListener (this);
    chosen->XaddValueChangedListener (this);
}

void XControlBaseComponent::XconnectOfflineDataValueMode (XCompilableComponent* module)
{
    // The order matters. The proxies go first, as their messages are refused in offline mode; the
    // mode and the module must both be in place before the value is fetched, because the handler
    // refuses to work in another mode and reads from the attached module. Key 0 plays no part
    // there, since all is set.
    xdetachAllDSPProxy();
    dataValueMode = C_dataValueModeOffline;
    xattachOfflineDSPModule (module);
    XcurrentValueUpdatedHandler (0, true);
    xupdateToolTips();
    xcallOnlineStatusChanged (true);
}

void XControlBaseComponent::XconnectOnlineDSPProxyMode()
{
    xdetachOfflineDSPModule();
    xdetachAllDSPProxy();
    xremapAllDSPProxy();
    xupdateToolTips();
    xcallOnlineStatusChanged (deviceOnline && ! onlineControlDisabled);
}

void XControlBaseComponent::XconnectOnlineDSPProxyMode (int64 deviceID, XDeviceGenericParameterID* deviceAttributes)
{
    xdetachOfflineDSPModule();
    // Set before the remap, whose synchronisation runs changeListenerCallback; that method turns
    // the value away while the mode is still offline.
    dataValueMode = C_dataValueModeOnline;
    xremapAllDSPProxyToNewDevice (deviceID, deviceAttributes);
    xupdateToolTips();
    xcallOnlineStatusChanged (deviceOnline && ! onlineControlDisabled);
}

void XControlBaseComponent::XdisconnectOnlineDSPProxyMode()
{
    // Both sources are let go before the shown value is put back to 0, so the reset is written
    // neither to a device nor to a module.
    xdetachOfflineDSPModule();
    xdetachAllDSPProxy();
    xupdateObjectDSPValue (var (0));
}

void XControlBaseComponent::XclearLastOfflineDataValueModule()
{
    if (controlType == C_controlTypeOwnProcessor)
        xforgetLastOfflineModule();
}

//==============================================================================
bool XControlBaseComponent::xcheckUserValueDestination() const
{
    // A value that reaches neither a device nor a module is not taken: the control keeps
    // showing what the device or the module holds.
    if (dataValueMode == C_dataValueModeOffline)
    {
        if (offlineModule != nullptr)
            return true;
        XLogger::Xlog (XLogLevelError, "XControlBaseComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode");
        return false;
    }

    if (dataValueMode == C_dataValueModeOnline)
        return true;

    XLogger::Xlog (XLogLevelError, "XControlBaseComponent->XupdateNetworkDSPValue: Invalid Data Value Mode");
    return false;
}

void XControlBaseComponent::xhandOnUserValue (const var& offlineValue)
{
    if (dataValueMode == C_dataValueModeOffline)
    {
        // The module tells its listeners at once: this control finds its own value unchanged,
        // the other controls of the parameter follow it.
        for (auto* address : parameterList)
        {
            // The module is tested again on each pass, because the listeners called by the
            // previous write may have detached it.
            if (address == nullptr || offlineModule == nullptr)
                continue;
            // A fresh copy for each address, so that whatever the call does to its argument cannot
            // reach the next address or the control's own field, which some callers pass in by
            // reference.
            var stored (offlineValue);
            const auto key = (unsigned int) address->XgenerateParamKey();
            if (! offlineModule->XsetCurrentValue (key, stored))
                XLogger::Xlog (XLogLevelError, "XControlBaseComponent->XupdateNetworkDSPValue: The module has no current value "
                                                   + String::formatted ("%08x", key));
        }
        return;
    }

    for (auto* proxy : proxyList)
    {
        if (proxy == nullptr)
            continue;
        // The proxies are sent dspRawValue, not the argument, so a caller has to store the new
        // value before it calls this method.
        var sent (dspRawValue);
        proxy->XupdateNetwork (sent, writeUnchanged, networkDelay);
    }
}

bool XControlBaseComponent::XupdateNetworkDSPValue (int uiRaw)
{
    const bool ownScale = (controlType == C_controlTypeOwnProcessor || controlType == C_controlTypeBellaforte)
                          && parameterDefinition != nullptr;
    const bool thirdParty = controlType == C_controlType3rdParty && thirdPartyParameter != nullptr;
    const bool generic = (controlType == C_controlTypeGeneric || controlType == C_controlTypeLuaDriver) && genericParameter != nullptr;

    // On the step grid inside the UI range; at or beyond either end the value passes as it is.
    int value = uiRaw;
    if (parameterDefinition != nullptr)
        value = parameterDefinition->XsnapDSPtoStepPosition (value, uiRawMax, uiRawMin, uiRawStep);
    else if (thirdParty)
        value = XDSP3rdPartyParameterID::XsnapDSPtoStepPosition (value, uiRawMax, uiRawMin, uiRawStep);
    else if (generic)
        value = genericParameter->XsnapDSPtoStepPosition (value, uiRawMax, uiRawMin, uiRawStep);

    // Compared after snapping, so that two slider positions landing on the same step cause one
    // write. True means here that the control already holds the value, not that something was
    // sent.
    if (value == uiRawValue && ! writeUnchanged)
        return true;

    // Checked before a field is changed: a refused value leaves the number, the text and the raw
    // values as they were.
    if (! xcheckUserValueDestination())
        return false;

    // The address kinds map the UI raw value into the device's range; an empty UI range maps
    // nothing, and the DSP raw value stays.
    auto fromAddress = [this, value] (auto* address)
    {
        uiRawValue = value;
        if (uiRawMax != uiRawMin)
            dspRawValue = address->XconvertUIRawToDSPRaw (uiRawMax, uiRawMin, value);
        uiValue = uiValueWithCorrectDecimal = address->XconvertUIRawToUIDouble (value);
        xsetDisplayStringFromAddress (*address, value);
    };

    if (ownScale)
    {
        dspRawValue = value;
        xsetValuesFromDefinition (value);
    }
    else if (thirdParty)
    {
        fromAddress (thirdPartyParameter);
    }
    else if (generic)
    {
        fromAddress (genericParameter);
    }
    else
    {
        uiRawValue = value;
        dspRawValue = value;
    }

    // Offline the module gets the UI raw value, online the proxies get the DSP raw value. For an
    // own-scale control both come from the same snapped number; for an address kind they may
    // differ by the conversion above.
    xhandOnUserValue (var (uiRawValue));
    return true;
}

bool XControlBaseComponent::xacceptUserValueType (const char* refusal) const
{
    const bool ownScale = (controlType == C_controlTypeOwnProcessor || controlType == C_controlTypeBellaforte)
                          && parameterDefinition != nullptr;
    const bool generic = (controlType == C_controlTypeGeneric || controlType == C_controlTypeLuaDriver) && genericParameter != nullptr;
    // Callers rely on this result: once it is true and there is no definition, genericParameter is
    // not null, and the Boolean overload uses it without a further test.
    if (ownScale || generic)
        return true;

    XLogger::Xlog (XLogLevelError, refusal);
    return false;
}

String XControlBaseComponent::xuserValueUnit() const
{
    if (! showUnit)
        return {};
    if (parameterDefinition != nullptr)
        return parameterDefinition->XgetUnitString();
    return genericParameter != nullptr ? genericParameter->XgetDisplayUnit() : String();
}

bool XControlBaseComponent::XupdateNetworkDSPValue (const String& text)
{
    // Compared as text, so a held number 5 equals the text "5" and nothing is written. The test
    // comes before the type check, so an unchanged value gives true even for a kind that refuses
    // text.
    if (dspRawValue.toString() == text && ! writeUnchanged)
        return true;
    if (! xacceptUserValueType ("XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter")
        || ! xcheckUserValueDestination())
        return false;

    // Text has no place on the numeric scale, so the numeric fields go to 0 and only dspRawValue
    // and the display string carry it.
    uiRawValue = 0;
    dspRawValue = text;
    uiValue = uiValueWithCorrectDecimal = 0.0;
    xreplaceDisplayString() = text + xuserValueUnit();
    xhandOnUserValue (dspRawValue);
    return true;
}

bool XControlBaseComponent::XupdateNetworkDSPValue (double number)
{
    const double current = (double) dspRawValue;
    // NaN counts as changed on either side, so it is written each time it is handed in.
    const bool changed = std::isnan (current) || std::isnan (number) || current != number;
    if (! changed && ! writeUnchanged)
        return true;
    if (! xacceptUserValueType ("XControlBaseComponent->XupdateNetworkDSPValue: Double type not supported other than Generic parameter")
        || ! xcheckUserValueDestination())
        return false;

    // Truncated toward zero, within the int range; a number that is none gives 0.
    uiRawValue = std::isnan (number) ? 0 : (int) jlimit ((double) std::numeric_limits<int>::min(),
                                                         (double) std::numeric_limits<int>::max(), std::trunc (number));
    dspRawValue = number;
    uiValue = uiValueWithCorrectDecimal = number;
    xreplaceDisplayString() = String (number) + xuserValueUnit();
    xhandOnUserValue (dspRawValue);
    return true;
}

bool XControlBaseComponent::XupdateNetworkDSPValue (bool flag)
{
    // Compared as flags: a held number 5 counts as true, so handing in true changes nothing and
    // the 5 stays.
    if ((bool) dspRawValue == flag && ! writeUnchanged)
        return true;
    if (! xacceptUserValueType ("XControlBaseComponent->XupdateNetworkDSPValue: Boolean type not supported other than Generic parameter")
        || ! xcheckUserValueDestination())
        return false;

    dspRawValue = flag;
    if (parameterDefinition != nullptr)
    {
        xsetValuesFromDefinition (flag ? 1 : 0);
    }
    else
    {
        uiRawValue = flag ? 1 : 0;
        uiValue = uiValueWithCorrectDecimal = genericParameter->XconvertUIRawToUIDouble (uiRawValue);
        xreplaceDisplayString() = genericParameter->XconvertUIRawToUIString (uiRawValue) + xuserValueUnit();
    }
    xhandOnUserValue (dspRawValue);
    return true;
}

bool XControlBaseComponent::XupdateNetworkDSPValue (const MemoryBlock& block)
{
    // Null unless the held value is binary, so the first block after a number or a text always
    // counts as changed.
    const auto* held = dspRawValue.getBinaryData();
    if (held != nullptr && *held == block && ! writeUnchanged)
        return true;

    if ((controlType != C_controlTypeOwnProcessor && controlType != C_controlTypeBellaforte) || parameterDefinition == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlBaseComponent->XupdateNetworkDSPValue: Binary type not supported other than DSP parameter");
        return false;
    }
    if (! xcheckUserValueDestination())
        return false;

    uiRawValue = 0;
    dspRawValue = block;
    uiValue = uiValueWithCorrectDecimal = 0.0;
    xreplaceDisplayString() = XUtility::XconvertMemoryBlockToDisplayString (block);
    xhandOnUserValue (dspRawValue);
    return true;
}

//==============================================================================
void XControlBaseComponent::XsubscribeTaldorDSPValueUpdate (bool subscribe)
{
    // Skipped when the state is already the wanted one, so that repeated calls do not subscribe
    // twice.
    if (! periodicBroadcast || subscribe == subscribed || dataValueMode != C_dataValueModeOnline)
        return;

    bool asked = false;
    for (auto* proxy : proxyList)
        if (auto* korvel = dynamic_cast<XDSPKorvelProxy*> (proxy))
        {
            korvel->XsubscribeDSPNetworkUpdate (subscribe);
            asked = true;
        }

    // Recorded only if at least one proxy of the right class was asked. A call made while there is
    // none leaves the state alone, and the same call can succeed later.
    if (asked)
        subscribed = subscribe;
}

void XControlBaseComponent::XobtainDSPWriteCommandString (String& text)
{
    // Without a proxy the caller's text is left untouched.
    if (auto* proxy = proxyList[0])
        proxy->XobtainDSPWriteCommandString (dspRawValue, text);
}

void XControlBaseComponent::XobtainDSPReadCommandString (String& text)
{
    if (auto* proxy = proxyList[0])
        proxy->XobtainDSPReadCommandString (text);
}
