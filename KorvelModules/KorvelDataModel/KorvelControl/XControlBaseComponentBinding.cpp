#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelUtility/XLogger.h"

/*  The control's binding to its proxies and its offline module: the steps that loading,
    clearing, expanding and destroying a control take. */

void XControlBaseComponent::xdetachAllDSPProxy()
{
    for (auto* proxy : proxyList)
    {
        if (proxy == nullptr)
            continue;
        proxy->removeChangeListener (this);
        proxy->removeActionListener (this);
        proxy->XremoveReference();
    }
    proxyList.clear();
}

bool XControlBaseComponent::xremapAllDSPProxy()
{
    xdetachAllDSPProxy();
    if (parameterList.isEmpty())
        return true;

    bool online = ! toAllDevices;

    if (parameterDefinition != nullptr && ! parameterDefinition->XisCurrentValueParameter())
    {
        online = false;
    }
    else
    {
        for (auto* address : parameterList)
        {
            auto* proxy = address != nullptr
                        ? XDSPProxyManager::XgetInstance()->XgetDSPProxyObject ((long long) address->XgetDevicePhysicalID(), address)
                        : nullptr;
            if (proxy == nullptr)
            {
                XLogger::Xlog (XLogLevelError, "XControlBaseComponent::xremapAllDSPProxy: Cannot obtain DSP Proxy");
                // Half a set of proxies would report a state for only some of the parameters.
                xdetachAllDSPProxy();
                deviceOnline = false;
                xcallOnlineStatusChanged (false);
                return false;
            }

            proxy->addChangeListener (this);
            proxy->addActionListener (this);
            proxy->XaddReference();
            proxyList.add (proxy);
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

void XControlBaseComponent::xdetachOfflineDSPModule()
{
    if (controlType != C_controlTypeOwnProcessor)
    {
        offlineLocked = false;
        XinvokeDataModelUpdatedCallback();
        return;
    }

    if (offlineModule != nullptr)
    {
        offlineModule->XremoveComponentDestroyedListener (this);
        offlineModule->XremoveValueChangedListener (this);
        offlineModule = nullptr;
    }
}

void XControlBaseComponent::XcomponentDestroyedHandler (XBaseObject* component)
{
    if (component == nullptr)
        return;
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
            address->XregenerateProxyKey();
        }
}

void XControlBaseComponent::XsetDSPParameterChannelID (unsigned char channelID)
{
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
    onlineControlDisabled = disabled;
}

void XControlBaseComponent::XregenerateDSPParamHash()
{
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
    if (auto* proxy = proxyList[0])
        changeListenerCallback (proxy);
}

void XControlBaseComponent::XsynchronizeWithRemoteDSPValue()
{
    auto* proxy = proxyList[0];
    auto* first = parameterList[0];
    if (proxy == nullptr)
        return;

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

void XControlBaseComponent::changeListenerCallback (ChangeBroadcaster* source)
{
    if (dataValueMode == C_dataValueModeOffline)
    {
        XLogger::Xlog (XLogLevelError, "XControlBaseComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!");
        return;
    }

    auto* reporting = dynamic_cast<XDSPProxy*> (source);
    if (reporting == nullptr)
        return;

    auto* examined = reporting;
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
            if (proxy != nullptr)
                examined = proxy;
            if (proxy == nullptr || ! proxy->XgetProxyOnlineStatus() || ! proxy->XgetProxyValueValidatedState())
            {
                online = false;
                break;
            }
        }
    }

    if (online != deviceOnline)
    {
        deviceOnline = online;
        xcallOnlineStatusChanged (deviceOnline && ! onlineControlDisabled);
    }

    if (examined != nullptr)
        xupdateObjectDSPValue (examined->XgetProxyDSPValue());
}

void XControlBaseComponent::xupdateObjectDSPValue (const var& value)
{
    if (value == dspRawValue)
        return;

    if (parameterDefinition != nullptr)
    {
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

    auto* chosen = module != nullptr ? module : lastOfflineModule;
    if (chosen == offlineModule)
        return;
    if (offlineModule != nullptr)
        xdetachOfflineDSPModule();
    if (chosen == nullptr)
        return;

    offlineModule = chosen;
    lastOfflineModule = chosen;
    chosen->XaddComponentDestroyedListener (this);
    chosen->XaddValueChangedListener (this);
}

void XControlBaseComponent::XconnectOfflineDataValueMode (XCompilableComponent* module)
{
    xdetachAllDSPProxy();
    dataValueMode = C_dataValueModeOffline;
    xattachOfflineDSPModule (module);
    XcurrentValueUpdatedHandler (0, true);
    xupdateToolTips();
    xcallOnlineStatusChanged (true);
}

bool XControlBaseComponent::xremapAllDSPProxyToNewDevice (int64 deviceID, XDeviceGenericParameterID* deviceAttributes)
{
    xdetachAllDSPProxy();
    if (parameterList.isEmpty())
        return true;

    for (auto* address : parameterList)
    {
        if (address == nullptr)
        {
            XLogger::Xlog (XLogLevelError, "XControlBaseComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Parameter");
            return false;
        }
        if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (address))
            if (deviceAttributes != nullptr)
                generic->XcopyFromDeviceIDObject (deviceAttributes);
        address->XsetDevicePhysicalID ((unsigned long long) deviceID);
        address->XregenerateProxyKey();
    }

    return xremapAllDSPProxy();
}
