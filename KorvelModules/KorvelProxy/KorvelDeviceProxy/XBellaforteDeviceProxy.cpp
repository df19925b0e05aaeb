#include "KorvelProxy/KorvelDeviceProxy/XBellaforteDeviceProxy.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelID/XDSPBellaforteParameterID.h"
#include "KorvelNetwork/KorvelNetworkService/XBellaforteService.h"
#include "KorvelUtility/XLogger.h"

#include <cstring>
#include <memory>
#include <vector>

XBellaforteDeviceProxySettings XBellaforteDSPDeviceProxy::C_settings;

XBellaforteDeviceProxy::XBellaforteDeviceProxy (const XDeviceID* record) : XDeviceProxy (record)
{
}

XBellaforteDeviceProxy::~XBellaforteDeviceProxy() = default;

bool XBellaforteDeviceProxy::XsetProxyOnlineStatus (bool online)
{
    if (! XDeviceProxy::XsetProxyOnlineStatus (online))
        return false;

    XsendActionMessage (XProxyActionOnlineStatus);
    return true;
}

void XBellaforteDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    const bool wasOnline = XgetProxyOnlineStatus();
    XDeviceProxy::XsetDeviceOnlineStatus (online);

    if (online != wasOnline)
        XprocessRemoteCommand (XProxyProcessingModeAsynchronous, online ? XProxyCommandDeviceOnline : XProxyCommandDeviceOffline, {});
}

void XBellaforteDeviceProxy::XsetDeviceDefinitionCache (XTaldorDeviceDefinition* definition)
{
    const ScopedLock lock (definitionLock);
    deviceDefinition = definition;
}

XTaldorDeviceDefinition::Ptr XBellaforteDeviceProxy::XgetDeviceDefinitionCache() const
{
    const ScopedLock lock (definitionLock);
    return deviceDefinition;
}

//==============================================================================
XBellaforteDSPDeviceProxy::XBellaforteDSPDeviceProxy (const XDeviceID* record)
    : XBellaforteDeviceProxy (record), schematic (new XDSPKorvelSchematic())
{
}

XBellaforteDSPDeviceProxy::~XBellaforteDSPDeviceProxy()
{
    xdeReferenceAllDSPProxyObject();
}

bool XBellaforteDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    if (arguments.XgetCount() == 0)
    {
        switch (command)
        {
            case XProxyCommandDeviceOnline:     return xgoOnline();
            case XProxyCommandDeviceOffline:    return xgoOffline();
            case XProxyCommandReadAllValues:    return XupdateAllDSPValueFromNetwork();
            default:                            break;
        }
    }

    return XBellaforteDeviceProxy::XperformRemoteCommand (command, arguments);
}

bool XBellaforteDSPDeviceProxy::xgoOnline()
{
    if (const auto dspValues = XDSPProxyManager::XgetInstance())
        dspValues->XupdateDSPProxyOnlineStatus (XgetDeviceID(), true);

    for (int attempt = 0; attempt < jmax (1, C_settings.onlineAttempts); ++attempt)
    {
        if (xcheckDSPDeviceOnlineAction())
        {
            XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
            return true;
        }

        // A stopped proxy (its manager left its service, its worker's pool shuts down) ends here:
        // its request in progress was cut off, and that is no fault of the device.
        if (! XwaitUnlessStopped (C_settings.retryPauseMs))
            return false;
    }

    XLogger::Xlog (XLogLevelError, "XBellaforteDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry.");
    return false;
}

bool XBellaforteDSPDeviceProxy::xgoOffline()
{
    if (const auto dspValues = XDSPProxyManager::XgetInstance())
        dspValues->XupdateDSPProxyOnlineStatus (XgetDeviceID(), false);
    return xperformDSPDeviceOfflineAction();
}

bool XBellaforteDSPDeviceProxy::xcheckDSPDeviceOnlineAction()
{
    const auto record = XgetDeviceIDObj();
    String reply;
    var list;

    if (record == nullptr || ! XBellaforteService::XgetInstance()->XgetDeviceControlList (record.get(), reply, list)
        || XisStopRequested() || ! XinterpretDSPControlList (list))
    {
        if (! XisStopRequested())
            XLogger::Xlog (XLogLevelError, "XBellaforteDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading control list from device.!");
        return false;
    }

    // The reply's text becomes the schematic image, replaced whole so that a reader on another
    // thread keeps the one it took.
    XDSPKorvelSchematic::Ptr image (new XDSPKorvelSchematic());
    image->XsetDeviceID ((uint64) XgetDeviceID(), String(), XDSPKorvelSchematic::C_defaultPowerOnPreset);
    const auto bytes = reply.getNumBytesAsUTF8();

    if (auto* buffer = image->XcreateSchematicBuffer ((unsigned int) bytes))
    {
        std::memcpy (buffer, reply.toRawUTF8(), bytes);
        image->XwriteToCacheFile();
    }

    {
        const ScopedLock lock (schematicLock);
        schematic = image;
    }

    if (XisStopRequested() || ! XupdateAllDSPValueFromNetwork())
    {
        if (! XisStopRequested())
            XLogger::Xlog (XLogLevelError, "XBellaforteDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading or applying Current Value from Device!");
        return false;
    }

    return true;
}

int XBellaforteDSPDeviceProxy::xvalueCount (const String& text, int bound)
{
    int count = 0;

    for (auto character : text)
    {
        const int digit = CharacterFunctions::getHexDigitValue (character);

        if (digit < 0)
            continue;

        count = count * 16 + digit;

        if (count > bound)
            return -1;
    }

    return count;
}

bool XBellaforteDSPDeviceProxy::XinterpretDSPControlList (const var& list)
{
    const auto* modules = list.getArray();

    if (modules == nullptr)
        return true;

    // One list at a time: each replaces what the list before it named.
    const ScopedLock interpreting (interpretLock);
    std::set<XDSPProxy*> previous;
    {
        const ScopedLock lock (listLock);
        previous = referencedProxies;
    }

    auto manager = XDSPProxyManager::XgetInstance();

    // After the program's end there is no value proxy to hold.
    if (manager == nullptr)
        return false;

    const auto deviceID = (long long) XgetDeviceID();
    XDSPBellaforteParameterID address;
    address.XsetDevicePhysicalID ((unsigned long long) deviceID);
    // At most maxValuesPerList: `made` counts every value the list names.
    std::set<XDSPProxy*> named;
    int made = 0;

    for (const auto& module : *modules)
    {
        address.XsetAWModuleName (module[Identifier (XDSPKorvelSchematic::C_modNameTag)].toString());
        const auto* controls = module[Identifier (XDSPKorvelSchematic::C_ctrlListTag)].getArray();

        if (controls == nullptr)
            continue;

        for (const auto& control : *controls)
        {
            const auto name = control[Identifier (XDSPKorvelSchematic::C_ctrlNameTag)].toString();
            const auto count = xvalueCount (control[Identifier (XDSPKorvelSchematic::C_ctrlSizeTag)].toString(),
                                            jmin (C_settings.maxValuesPerControl, C_settings.maxValuesPerList - made));

            if (count < 0)
            {
                XLogger::Xlog (XLogLevelError, "XBellaforteDSPDeviceProxy->XinterpretDSPControlList: control " + name
                                               + " counts more values than allowed (" + String (C_settings.maxValuesPerControl)
                                               + " per control, " + String (C_settings.maxValuesPerList) + " per list). Skipped");
                continue;
            }

            made += count;
            address.XsetAWHandle (name);

            for (int offset = 0; offset < count; ++offset)
            {
                address.XsetAWOffset (offset);
                address.XregenerateProxyKey();

                // A proxy an earlier list made keeps the reference it has; the pointer of one
                // made by others is only compared, never used (it may go at any sweep).
                if (auto* existing = manager->XgetExistingDSPProxyObject (deviceID, &address))
                {
                    if (previous.count (existing) != 0)
                        named.insert (existing);

                    continue;
                }

                // A proxy this list makes is kept alive by one reference of this device proxy.
                if (auto* proxy = manager->XgetDSPProxyObjectWithReference (deviceID, &address))
                    if (! named.insert (proxy).second)
                        proxy->XremoveReference();
            }
        }
    }

    {
        const ScopedLock lock (listLock);
        referencedProxies = named;
    }

    // The values the new list no longer names are let go (the manager's sweep deletes them
    // when nobody else uses them): however often the unit goes online, this proxy holds no
    // more than one list's values.
    for (auto* proxy : previous)
        if (named.count (proxy) == 0)
            proxy->XremoveReference();

    return true;
}

bool XBellaforteDSPDeviceProxy::XupdateAllDSPValueFromNetwork()
{
    bool expected = false;

    if (! fullReadInProgress.compare_exchange_strong (expected, true))
        return true;

    {
        const ScopedLock lock (fullReadLock);
        auto manager = XDSPProxyManager::XgetInstance();
        const auto record = XgetDeviceIDObj();

        // Copies, taken where no sweep can delete the value proxies that own the addresses (none
        // after the program's end).
        std::vector<std::unique_ptr<XDSPBellaforteParameterID>> addresses;
        if (manager != nullptr)
        {
            manager->XvisitAllDSPProxyParametersForDevice ((long long) XgetDeviceID(), [&addresses] (const XDSPParameterID& address)
            {
                if (const auto* bellaforte = dynamic_cast<const XDSPBellaforteParameterID*> (&address))
                {
                    auto own = std::make_unique<XDSPBellaforteParameterID>();
                    own->XcopyFromIDObject (bellaforte);
                    own->XsetDevicePhysicalID (bellaforte->XgetDevicePhysicalID());
                    own->XregenerateProxyKey();
                    addresses.push_back (std::move (own));
                }
            });
        }

        for (auto& address : addresses)
        {
            if (record == nullptr)
                break;

            auto target = address->XgetProtocolTargetString();
            String value;

            if (XBellaforteService::XgetInstance()->XsendDSPRead (record.get(), target, value))
                manager->XupdateDSPProxyValueFromNetwork (address.get(), value);
            else
                XLogger::Xlog (XLogLevelError, "XBellaforteDSPDeviceProxy->XupdateAllDSPValueFromNetwork: error reading or applying Target : " + target);
        }
    }

    fullReadInProgress.store (false);
    return true;
}

String XBellaforteDSPDeviceProxy::XgetDeviceSchematicFileName() const
{
    const ScopedLock lock (schematicLock);
    return schematic->XgetSchematicFileName();
}

MemoryBlock XBellaforteDSPDeviceProxy::XgetDeviceSchematicBuffer() const
{
    XDSPKorvelSchematic::Ptr image;
    {
        const ScopedLock lock (schematicLock);
        image = schematic;
    }

    unsigned int size = 0;
    const auto* bytes = image->XgetSchematicBuffer (size);
    return bytes != nullptr ? MemoryBlock (bytes, size) : MemoryBlock();
}

void XBellaforteDSPDeviceProxy::xdeReferenceAllDSPProxyObject()
{
    const ScopedLock interpreting (interpretLock);
    std::set<XDSPProxy*> proxies;
    {
        const ScopedLock lock (listLock);
        proxies.swap (referencedProxies);
    }

    for (auto* proxy : proxies)
        proxy->XremoveReference();
}

int XBellaforteDSPDeviceProxy::XgetNumberOfReferencedProxies() const
{
    const ScopedLock lock (listLock);
    return (int) referencedProxies.size();
}
