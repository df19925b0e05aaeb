#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XConnectivityObjectDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelID/XKorvelFirmware.h"
#include "KorvelID/XKorvelNetworkConfig.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelID/XTaldorFirmware.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

const String XTaldorDeviceProxy::C_logfileFileName ("/root/tmp/korvel_runtime.log");
const String XTaldorDeviceProxy::C_defaultFirmwareFilePath ("/root/tmp/Firmware.zip");
std::atomic<int> XTaldorDeviceProxy::C_taldorDeviceProxyMode { KorvelTaldorDeviceProxyModeController };
std::atomic<int> XTaldorDeviceProxy::C_dspProxyBehaviour { KorvelDSPDeviceProxyBehaviourFullRead };
XTaldorDeviceProxySettings XTaldorDeviceProxy::C_settings;

namespace
{
    // The I/O types whose option-card inputs and outputs make the twelve totals, in order.
    constexpr int C_totalledIOTypes[] = { 4, 2, 5, 3, 8, 7 };
    constexpr int C_usbRecoveryFirmwareType = 4;

    XDeviceIPv4Address xaddress (const unsigned char* bytes)
    {
        XDeviceIPv4Address address {};

        if (bytes != nullptr)
            std::copy (bytes, bytes + address.size(), address.begin());

        return address;
    }

    XDeviceMacAddress xmac (const unsigned char* bytes)
    {
        XDeviceMacAddress mac {};

        if (bytes != nullptr)
            std::copy (bytes, bytes + mac.size(), mac.begin());

        return mac;
    }
}

XTaldorDeviceProxy::XTaldorDeviceProxy (const XDeviceID* record)
    : XCabrelonDeviceProxy (record),
      firmwareFilePath (C_defaultFirmwareFilePath)
{
}

XTaldorDeviceProxy::~XTaldorDeviceProxy() = default;

std::shared_ptr<XTaldorDeviceID> XTaldorDeviceProxy::xgetTaldorRecord() const
{
    return std::dynamic_pointer_cast<XTaldorDeviceID> (XgetDeviceIDObj());
}

//==============================================================================
bool XTaldorDeviceProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    bool handled = false;
    bool result = false;

    switch (arguments.XgetCount())
    {
        case 0:
            result = xperformZeroArgumentCommand ((int) command, handled);
            break;

        case 1:
            result = xperformOneArgumentCommand ((int) command, arguments[0], handled);
            break;

        case 2:
            if ((int) command == XTaldorDeviceCommandRecoveryBoot)
            {
                handled = true;
                result = xbootDeviceIntoRecoveryMode (arguments[0].toString(),
                                                      (KorvelTaldorRecoveryType) (int) arguments[1]);
            }
            break;

        default:
            break;
    }

    return handled ? result : XCabrelonDeviceProxy::XperformRemoteCommand (command, arguments);
}

bool XTaldorDeviceProxy::XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command,
                                               const XProxyCommandArguments& arguments)
{
    if (arguments.XgetCount() == 0 && (command == XProxyCommandDeviceOnline || command == XProxyCommandDeviceOffline))
    {
        const ScopedLock writer (recordWriterLock);
        const auto record = xgetTaldorRecord();
        onlineWorkAwaitsControlPort = command == XProxyCommandDeviceOnline && record != nullptr && record->XgetControlPort() == 0;

        if (onlineWorkAwaitsControlPort)
        {
            XLogger::Xlog (XLogLevelDebug, "XTaldorDeviceProxy->XprocessRemoteCommand: Device " + String (record->XgetDeviceID())
                                           + " has no control port yet; its online work waits for its information");
            return true;
        }
    }

    return XCabrelonDeviceProxy::XprocessRemoteCommand (mode, command, arguments);
}

bool XTaldorDeviceProxy::xperformZeroArgumentCommand (int command, bool& handled)
{
    handled = true;

    switch (command)
    {
        case XCabrelonDeviceCommandReset:
            return xremoteResetDevice();

        case XProxyCommandDeviceOnline:
            XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
            return true;

        case XCabrelonDeviceCommandClearUserData:
        {
            if (! xperformClearAllUserData())
                return false;

            XdisconnectRemoteDevice();
            return true;
        }

        case XCabrelonDeviceCommandSyncClock:
            return xsyncDeviceRealTimeClock();

        case XTaldorDeviceCommandWanInfoQuery:
        {
            const auto record = xgetTaldorRecord();

            if (record == nullptr)
                return false;

            // The service writes the answer into the record it is given: a copy of our own, so
            // that a snapshot a reader holds never changes; the answered copy is published whole.
            // Its own result is not used otherwise: the answer reaches the manager as device
            // information.
            std::unique_ptr<XDeviceID> asked (record->XcloneDeviceID());
            auto* answered = dynamic_cast<XTaldorDeviceID*> (asked.get());

            if (answered != nullptr
                && XTaldorService::XgetInstance()->XsendWanDeviceInfoQueryRequest (record->XgetDeviceID(), record->XgetDeviceIPString(),
                                                                                    (uint32) C_wanControlPort, answered))
            {
                xupdateRecord ([answered] (XDeviceID& copy)
                {
                    copy.XcopyFromIDObject (answered, false);
                    return true;
                });
            }

            if (record->XgetDeviceID() == 99)
                XsendChangedMesssage();

            return true;
        }

        case XTaldorDeviceCommandReadClock:
        {
            const auto record = xgetTaldorRecord();
            String clock;

            if (record != nullptr && XTaldorService::XgetInstance()->XreadDeviceRTClock (record.get(), clock))
            {
                xupdateRecord ([&clock] (XDeviceID& copy)
                {
                    auto* taldor = dynamic_cast<XTaldorDeviceID*> (&copy);

                    if (taldor == nullptr)
                        return false;

                    taldor->XsetDeviceClock (clock);
                    return true;
                });

                XsendActionMessage (XProxyActionClock);
            }

            return true;
        }

        default:
            handled = false;
            return false;
    }
}

bool XTaldorDeviceProxy::xperformOneArgumentCommand (int command, const var& argument, bool& handled)
{
    handled = true;

    switch (command)
    {
        case XCabrelonDeviceCommandSetName:
            return xsetDeviceName (argument.toString());

        case XCabrelonDeviceCommandFlash:
            return xflashDeviceFrontPanel ((bool) argument);

        case XCabrelonDeviceCommandMute:
            return xmuteDevice ((bool) argument);

        case XCabrelonDeviceCommandSetPassword:
            return xsetDevicePassword (argument.toString());

        case XCabrelonDeviceCommandSetEthernet:
        {
            auto* config = dynamic_cast<XKorvelNetworkConfig*> (argument.getObject());
            return config != nullptr && xsetDeviceEthernet (config);
        }

        case XCabrelonDeviceCommandLoadFirmware:
        {
            auto* firmware = dynamic_cast<XKorvelFirmware*> (argument.getObject());
            return firmware != nullptr && xloadDeviceFirmware (firmware);
        }

        case XCabrelonDeviceCommandLoadUSBFirmware:
        {
            auto* firmware = dynamic_cast<XKorvelFirmware*> (argument.getObject());

            if (firmware != nullptr && (int) firmware->XgetFirmwareType() == C_usbRecoveryFirmwareType)
                return xloadDeviceUSBFirmware (firmware);

            // Nothing was loaded: that is no success.
            XLogger::Xlog (XLogLevelError, "XTaldorDeviceProxy->XperformRemoteCommand: USB firmware load not supported for this firmware");
            return false;
        }

        case XTaldorDeviceCommandReadLogFile:
            return xreadDeviceFileToLocalFile (C_logfileFileName, argument.toString(), false);

        default:
            handled = false;
            return false;
    }
}

//==============================================================================
bool XTaldorDeviceProxy::XsetProxyOnlineStatus (bool online)
{
    if (! XCabrelonDeviceProxy::XsetProxyOnlineStatus (online))
        return false;

    XsendActionMessage (XProxyActionOnlineStatus);
    return true;
}

bool XTaldorDeviceProxy::XcheckAndUpdateDeviceID (const XDeviceID* newer)
{
    bool changed = false;
    bool cardsDiffer = false;
    bool startOnlineWork = false;

    {
        // The comparison and the update it belongs to are one step for the writers.
        const ScopedLock writer (recordWriterLock);

        const auto current = xgetTaldorRecord();
        cardsDiffer = current != nullptr && newer != nullptr && ! current->XisTheSameCardConfig (newer);

        // A port of 0 is a port not known (a record made from a heartbeat or a stored device
        // list): it never replaces one the unit gave.
        std::unique_ptr<XDeviceID> withPorts;
        const auto* newerTaldor = dynamic_cast<const XTaldorDeviceID*> (newer);

        if (current != nullptr && newerTaldor != nullptr
            && ((newerTaldor->XgetControlPort() == 0 && current->XgetControlPort() != 0)
                || (newerTaldor->XgetUpdatePort() == 0 && current->XgetUpdatePort() != 0)))
        {
            withPorts = newerTaldor->XcloneDeviceID();
            auto* copy = static_cast<XTaldorDeviceID*> (withPorts.get());

            if (copy->XgetControlPort() == 0)
                copy->XsetControlPort (current->XgetControlPort());

            if (copy->XgetUpdatePort() == 0)
                copy->XsetUpdatePort (current->XgetUpdatePort());

            newer = copy;
        }

        changed = XCabrelonDeviceProxy::XcheckAndUpdateDeviceID (newer);

        if (changed)
        {
            const auto found = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (XgetDeviceModelName());

            if (auto* definition = dynamic_cast<XTaldorDeviceDefinition*> (found.get()))
            {
                xupdateRecord ([definition] (XDeviceID& copy)
                {
                    auto* taldor = dynamic_cast<XTaldorDeviceID*> (&copy);

                    if (taldor == nullptr)
                        return false;

                    taldor->XsetCardDanteID (definition->XgetBoardObjectIDFromType ((int) taldor->XgetCardDanteType()));

                    for (unsigned int slot = 0; slot < XTaldorDeviceID::C_cardSlotCount; ++slot)
                        taldor->XsetCardID (slot, definition->XgetBoardObjectIDFromType ((int) taldor->XgetCardType (slot)));

                    return true;
                });
            }
        }

        const auto updated = xgetTaldorRecord();
        startOnlineWork = onlineWorkAwaitsControlPort && updated != nullptr && updated->XgetControlPort() != 0;

        if (startOnlineWork)
            onlineWorkAwaitsControlPort = false;
    }

    if (changed)
        XreconstructCachedIOPoints();

    // The going-online work that waited for the port runs now, unless the unit went offline.
    if (startOnlineWork && XgetProxyOnlineStatus())
        XforceTaldorOnlineCheck();

    if (cardsDiffer)
        XsendActionMessage (XProxyActionNetworkSettings);

    return changed;
}

bool XTaldorDeviceProxy::XisWanBasedDevice() const
{
    return xfromRecord<XTaldorDeviceID> (false, [] (const XTaldorDeviceID& r) { return r.XgetDeviceWanBased(); });
}

String XTaldorDeviceProxy::XgetDeviceFullVersionString() const
{
    return xfromRecord<XTaldorDeviceID> (String(), [] (const XTaldorDeviceID& r)
    {
        return "CPU (" + r.XgetDeviceVersion() + ") Main Board (" + r.XgetDeviceMainBoardVersion() + ")";
    });
}

int XTaldorDeviceProxy::XgetNumIOPoints (KorvelIOType type, KorvelIOBehavior behaviour) const
{
    const int index = (int) type * C_ioDirectionCount + (int) behaviour;

    if ((int) type < 0 || (int) type >= C_ioTypeCount || (int) behaviour < 0 || (int) behaviour >= C_ioDirectionCount)
        return 0;

    const ScopedLock lock (ioPointLock);
    return ioPoints[(size_t) index];
}

void XTaldorDeviceProxy::XsetDeviceAsWanBased (bool wanBased)
{
    if (xgetTaldorRecord() == nullptr)
        return;

    xupdateRecord ([wanBased] (XDeviceID& copy)
    {
        auto* taldor = dynamic_cast<XTaldorDeviceID*> (&copy);

        if (taldor == nullptr)
            return false;

        taldor->XsetDeviceWanBased (wanBased);
        return true;
    });

    XsendChangedMesssage();
}

bool XTaldorDeviceProxy::XsetDeviceIDStatusFlag (unsigned int word, uint64 arrival)
{
    unsigned int previous = 0;
    return xstoreTaldorStatusWord (word, arrival, previous);
}

/*  Words arrive on the heartbeat receiver and with keep-alive replies, in no fixed order: what
    changed is taken from the word this store replaced, never from a look at the word before the
    store. The upgrading flag changes in the same step as the word, so that it always follows the
    word stored last. */
bool XTaldorDeviceProxy::xstoreTaldorStatusWord (unsigned int word, uint64 arrival, unsigned int& previous,
                                                 const XStatusWordChange& alongside, const XStatusWordRefusal& refused)
{
    const auto followUpgrading = [word, &alongside] (XDeviceID& copy, unsigned int replaced)
    {
        if (((replaced ^ word) & C_statusUpgrading) != 0)
            if (auto* taldor = dynamic_cast<XTaldorDeviceID*> (&copy))
                taldor->XsetDeviceUpgrading ((word & C_statusUpgrading) != 0);

        if (alongside)
            alongside (copy, replaced);
    };

    if (! xstoreDeviceStatusWord (word, arrival, previous, followUpgrading, refused))
        return false;

    const unsigned int changed = previous ^ word;

    if ((changed & C_statusUpgrading) != 0)
        XsendChangedMesssage();

    if ((changed & C_statusInfoUpdated) != 0 && (previous & C_statusInfoUpdated) != 0)
        if (const auto record = xgetTaldorRecord())
            XTaldorService::XgetInstance()->XsendDeviceInfoRequest (record.get());

    return true;
}

//==============================================================================
String XTaldorDeviceProxy::XgetDevicePassword() const
{
    return xfromRecord<XTaldorDeviceID> (String(), [] (const XTaldorDeviceID& r) { return r.XgetDevicePassword(); });
}

String XTaldorDeviceProxy::XgetDeviceLocalPassword() const
{
    return xfromRecord<XTaldorDeviceID> (String(), [] (const XTaldorDeviceID& r) { return r.XgetDeviceLocalPassword(); });
}

bool XTaldorDeviceProxy::XisDeviceHasPassword() const
{
    return xfromRecord<XTaldorDeviceID> (false, [] (const XTaldorDeviceID& r) { return r.XgetDevicePassword().isNotEmpty(); });
}

bool XTaldorDeviceProxy::XisDevicePasswordValid() const
{
    return xfromRecord<XTaldorDeviceID> (false, [] (const XTaldorDeviceID& r)
    {
        return r.XgetDevicePassword().isEmpty() || r.XgetDevicePassword() == r.XgetDeviceLocalPassword();
    });
}

bool XTaldorDeviceProxy::XloginToDevice (const String& password, bool force)
{
    // The decision stays on this side, as the device family has always made it; the text is
    // never logged.
    bool accepted = false;

    const bool stored = xupdateRecord ([&] (XDeviceID& copy)
    {
        auto* taldor = dynamic_cast<XTaldorDeviceID*> (&copy);

        if (taldor == nullptr)
            return false;

        taldor->XsetDeviceLocalPassword (password);
        accepted = force || taldor->XgetDevicePassword().isEmpty() || taldor->XgetDevicePassword() == password;
        return true;
    });

    return stored && accepted;
}

bool XTaldorDeviceProxy::XisFirmwareUpgrading() const
{
    return xfromRecord<XTaldorDeviceID> (false, [] (const XTaldorDeviceID& r) { return r.XgetDeviceUpgrading(); });
}

// The MAC getters hand out bytes of the record; the proxy keeps no copy that would outlive a
// replaced record, so like the Cabrelon family's they answer null.
// Copied out of the snapshot: a pointer into it would dangle once an update replaced the record.
std::optional<XDeviceMacAddress> XTaldorDeviceProxy::XgetDeviceDante1MacAddress() const
{
    return xfromRecord<XTaldorDeviceID> (std::optional<XDeviceMacAddress>(), [] (const XTaldorDeviceID& r)
                                         { return std::optional (xmac (r.XgetDeviceDante1Mac())); });
}

std::optional<XDeviceMacAddress> XTaldorDeviceProxy::XgetDeviceDante2MacAddress() const
{
    return xfromRecord<XTaldorDeviceID> (std::optional<XDeviceMacAddress>(), [] (const XTaldorDeviceID& r)
                                         { return std::optional (xmac (r.XgetDeviceDante2Mac())); });
}

XDeviceIPv4Address XTaldorDeviceProxy::XgetDeviceDante1IPAddress() const
{
    return xfromRecord<XTaldorDeviceID> (XDeviceIPv4Address {}, [] (const XTaldorDeviceID& r) { return xaddress (r.XgetDeviceDante1IP()); });
}

XDeviceIPv4Address XTaldorDeviceProxy::XgetDeviceDante1SubnetMaskAddress() const
{
    return xfromRecord<XTaldorDeviceID> (XDeviceIPv4Address {}, [] (const XTaldorDeviceID& r) { return xaddress (r.XgetDeviceDante1SubnetMask()); });
}

XDeviceIPv4Address XTaldorDeviceProxy::XgetDeviceDante1GatewayAddress() const
{
    return xfromRecord<XTaldorDeviceID> (XDeviceIPv4Address {}, [] (const XTaldorDeviceID& r) { return xaddress (r.XgetDeviceDante1Gateway()); });
}

bool XTaldorDeviceProxy::XgetDeviceDante1DHCPEnableFlag() const
{
    return xfromRecord<XTaldorDeviceID> (false, [] (const XTaldorDeviceID& r) { return r.XgetDeviceDante1DHCPEnabled(); });
}

XDeviceIPv4Address XTaldorDeviceProxy::XgetDeviceDante2IPAddress() const
{
    return xfromRecord<XTaldorDeviceID> (XDeviceIPv4Address {}, [] (const XTaldorDeviceID& r) { return xaddress (r.XgetDeviceDante2IP()); });
}

XDeviceIPv4Address XTaldorDeviceProxy::XgetDeviceDante2SubnetMaskAddress() const
{
    return xfromRecord<XTaldorDeviceID> (XDeviceIPv4Address {}, [] (const XTaldorDeviceID& r) { return xaddress (r.XgetDeviceDante2SubnetMask()); });
}

XDeviceIPv4Address XTaldorDeviceProxy::XgetDeviceDante2GatewayAddress() const
{
    return xfromRecord<XTaldorDeviceID> (XDeviceIPv4Address {}, [] (const XTaldorDeviceID& r) { return xaddress (r.XgetDeviceDante2Gateway()); });
}

bool XTaldorDeviceProxy::XgetDeviceDante2DHCPEnableFlag() const
{
    return xfromRecord<XTaldorDeviceID> (false, [] (const XTaldorDeviceID& r) { return r.XgetDeviceDante2DHCPEnabled(); });
}

XDeviceIPv4Address XTaldorDeviceProxy::XgetDeviceDNSIP() const
{
    return xfromRecord<XTaldorDeviceID> (XDeviceIPv4Address {}, [] (const XTaldorDeviceID& r) { return xaddress (r.XgetDeviceDNSIP()); });
}

bool XTaldorDeviceProxy::XgetDeviceNTPEnabled() const
{
    return xfromRecord<XTaldorDeviceID> (false, [] (const XTaldorDeviceID& r) { return r.XgetDeviceNTPEnabled(); });
}

String XTaldorDeviceProxy::XgetDeviceTimeZone() const
{
    return xfromRecord<XTaldorDeviceID> (String(), [] (const XTaldorDeviceID& r) { return r.XgetDeviceTimeZone(); });
}

String XTaldorDeviceProxy::XgetDeviceClock() const
{
    return xfromRecord<XTaldorDeviceID> (String(), [] (const XTaldorDeviceID& r) { return r.XgetDeviceClock(); });
}

int XTaldorDeviceProxy::XgetCardID (unsigned int slot) const
{
    return xfromRecord<XTaldorDeviceID> (0, [slot] (const XTaldorDeviceID& r) { return r.XgetCardID (slot); });
}

int XTaldorDeviceProxy::XgetCardDanteID() const
{
    return xfromRecord<XTaldorDeviceID> (0, [] (const XTaldorDeviceID& r) { return r.XgetCardDanteID(); });
}

void XTaldorDeviceProxy::XsetDeviceDefinitionCache (XTaldorDeviceDefinition* definition)
{
    XCabrelonDeviceProxy::XsetDeviceDefinitionCache (definition);
    XreconstructCachedIOPoints();
}

//==============================================================================
bool XTaldorDeviceProxy::XcheckAndUpdateDeviceEthernetConfig (const String& ip, const String& gateway, const String& mask, bool dhcp)
{
    {
        const ScopedLock writer (recordWriterLock);

        const auto record = XgetDeviceIDObj();

        if (record == nullptr || record->XisTheSameEthernetConfig (ip, gateway, mask, dhcp))
            return false;

        xupdateRecord ([&] (XDeviceID& copy)
        {
            unsigned char bytes[4] = {};

            if (XUtility::XconvertStringToIPAddress (ip, bytes))        copy.XsetDeviceIP (bytes);
            if (XUtility::XconvertStringToIPAddress (gateway, bytes))   copy.XsetDeviceGateway (bytes);
            if (XUtility::XconvertStringToIPAddress (mask, bytes))      copy.XsetDeviceSubnetMask (bytes);

            copy.XsetDeviceDHCPEnabled (dhcp);
            return true;
        });
    }

    XsendActionMessage (XProxyActionIdentity);
    return true;
}

void XTaldorDeviceProxy::XreconstructCachedIOPoints()
{
    const auto definition = XgetDeviceDefinitionCache();

    if (definition == nullptr || ! definition->XisIOCardConfigurable())
        return;

    const auto record = xgetTaldorRecord();
    std::array<int, 12> totals {};
    std::array<int, C_ioTypeCount * C_ioDirectionCount> points {};
    auto* library = XDefinitionLibraryManager::XgetInstance();

    const auto connectivity = [library] (int id) -> XObjectDefinition::Ptr
    {
        if (id <= 0)
            return nullptr;

        auto found = library->XgetDefinition ((unsigned int) id);
        return dynamic_cast<XConnectivityObjectDefinition*> (found.get()) != nullptr ? found : nullptr;
    };

    const auto addToTable = [&points] (const XConnectivityObjectDefinition& card)
    {
        for (int type = 0; type < C_ioTypeCount; ++type)
            for (int direction = 0; direction < C_ioDirectionCount; ++direction)
                points[(size_t) (type * C_ioDirectionCount + direction)] += card.XgetDimension (C_ioCardGroup, type, direction);
    };

    if (record != nullptr)
    {
        for (unsigned int slot = 0; slot < XTaldorDeviceID::C_cardSlotCount; ++slot)
        {
            const auto found = connectivity (record->XgetCardID (slot));
            const auto* card = dynamic_cast<const XConnectivityObjectDefinition*> (found.get());

            if (card == nullptr)
                continue;

            addToTable (*card);

            for (size_t i = 0; i < std::size (C_totalledIOTypes); ++i)
            {
                totals[i * 2]     += card->XgetDimension (C_ioCardGroup, C_totalledIOTypes[i], KorvelIOBehaviorInput);
                totals[i * 2 + 1] += card->XgetDimension (C_ioCardGroup, C_totalledIOTypes[i], KorvelIOBehaviorOutput);
            }
        }

        const auto foundDante = connectivity (record->XgetCardDanteID());

        if (const auto* dante = dynamic_cast<const XConnectivityObjectDefinition*> (foundDante.get()))
        {
            // The Dante card's points are the unit's too: they join the table like a slot card's,
            // and its type-2 points the running type-2 totals (the second pair).
            addToTable (*dante);

            totals[2] += dante->XgetDimension (C_ioCardGroup, 2, KorvelIOBehaviorInput);
            totals[3] += dante->XgetDimension (C_ioCardGroup, 2, KorvelIOBehaviorOutput);
        }
    }

    const ScopedLock lock (ioPointLock);
    ioTotals = totals;
    ioPoints = points;
}

//==============================================================================
bool XTaldorDeviceProxy::xremoteResetDevice()
{
    const auto record = xgetTaldorRecord();
    return record != nullptr && XTaldorService::XgetInstance()->XsendDeviceRemoteResetRequest (record.get(), true, true);
}

bool XTaldorDeviceProxy::xperformClearAllUserData()
{
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return false;

    const bool cleared = XTaldorService::XgetInstance()->XsendDeviceClearUserDataRequest (record.get());
    XsetDeviceReadyStatus (KorvelDeviceReadyStatusWaitingForProject);
    return cleared;
}

bool XTaldorDeviceProxy::xperformTCPTest()
{
    // The command that runs the test announces its result (action 6).
    tcpTestStatus = KorvelNetworkTestInProgress;
    const auto record = xgetTaldorRecord();
    const bool passed = record != nullptr && XTaldorService::XgetInstance()->XperformTcpTest (record.get());
    tcpTestStatus = passed ? KorvelNetworkTestPassed : KorvelNetworkTestFailed;
    return passed;
}

bool XTaldorDeviceProxy::xperformUDPTest()
{
    const auto record = xgetTaldorRecord();

    return xsendUDPTestPacket ([&]
    {
        return record != nullptr && XTaldorService::XgetInstance()->XperformUdpTest (record.get());
    });
}

bool XTaldorDeviceProxy::xperformUDPTestOnInterface (String& interfaceName)
{
    const auto record = xgetTaldorRecord();

    return xsendUDPTestPacket ([&]
    {
        return record != nullptr && XTaldorService::XgetInstance()->XperformUdpTestOnInterface (record.get(), interfaceName);
    }, true);
}

bool XTaldorDeviceProxy::xsetDeviceName (const String& name)
{
    const auto record = xgetTaldorRecord();
    auto* service = XTaldorService::XgetInstance();

    return record != nullptr
           && service->XsendDeviceNameChangeRequest (record.get(), name)
           && service->XsendDeviceInfoRequest (record.get());
}

bool XTaldorDeviceProxy::xsetDevicePassword (const String& password)
{
    const auto record = xgetTaldorRecord();
    return record != nullptr && XTaldorService::XgetInstance()->XsendDevicePasswordChangeRequest (record.get(), password);
}

bool XTaldorDeviceProxy::xsetDeviceEthernet (XKorvelNetworkConfig* config)
{
    const auto record = xgetTaldorRecord();
    auto* service = XTaldorService::XgetInstance();

    if (record == nullptr || config == nullptr)
        return false;

    return service->XsendDeviceEthernetSetupRequest (record.get(), config->ip, config->gateway, config->subnetMask, config->dhcp, config->dns,
                                                     config->danteIP[0], config->danteGateway[0], config->danteSubnetMask[0], config->danteDHCP[0],
                                                     config->danteIP[1], config->danteGateway[1], config->danteSubnetMask[1], config->danteDHCP[1])
           && service->XsendDeviceInfoRequest (record.get());
}

bool XTaldorDeviceProxy::xflashDeviceFrontPanel (bool on)
{
    const auto record = xgetTaldorRecord();
    return record != nullptr && XTaldorService::XgetInstance()->XsendDeviceFrontPanelFlashRequest (record.get(), on);
}

bool XTaldorDeviceProxy::xmuteDevice (bool on)
{
    const auto record = xgetTaldorRecord();
    return record != nullptr && XTaldorService::XgetInstance()->XsendDeviceMuteRequest (record.get(), on);
}

bool XTaldorDeviceProxy::xsendUDPTestResponse()
{
    const auto record = xgetTaldorRecord();
    return record != nullptr && XCabrelonService::XgetInstance()->XsendDeviceUDPTestResponse (record.get());
}

bool XTaldorDeviceProxy::xsyncDeviceRealTimeClock()
{
    String clock = XUtility::XgetSystemClock();
    const auto record = xgetTaldorRecord();
    auto* service = XTaldorService::XgetInstance();

    if (record == nullptr
        || ! service->XloadDeviceRTClock (record.get(), clock)
        || ! service->XreadDeviceRTClock (record.get(), clock))
        return false;

    bool ahead = false;
    const bool inside = XUtility::XvalidateTimeWithSystemClock (clock, ahead);

    XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusRTCError, ! inside);
    XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusRTCAhead, ahead);
    return true;
}

bool XTaldorDeviceProxy::xsetDNSIP (uint32 address)
{
    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return false;

    unsigned char bytes[4] = {};
    XUtility::XconvertIpAddressToByteArray (address, bytes);
    return XTaldorService::XgetInstance()->XloadDeviceDNSIp (record.get(), bytes);
}

bool XTaldorDeviceProxy::xsetTimeZone (bool ntpOn, const String& timeZone)
{
    const auto record = xgetTaldorRecord();
    auto* service = XTaldorService::XgetInstance();

    return record != nullptr
           && service->XloadDeviceTimeZone (record.get(), timeZone)
           && service->XloadDeviceNTPEnable (record.get(), ntpOn);
}

//==============================================================================
bool XTaldorDeviceProxy::XbootDeviceIntoRecoveryMode()
{
    const auto record = xgetTaldorRecord();
    return record != nullptr
           && XTaldorService::XgetInstance()->XsendDeviceFirmwareUpgradeSetRequest (record.get(), KorvelTaldorFWUpgradeRecoveryMode);
}

bool XTaldorDeviceProxy::XbootDeviceIntoRecoveryMode (const String& packagePath, KorvelTaldorRecoveryType recoveryType)
{
    return XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) XTaldorDeviceCommandRecoveryBoot,
                                  { var (packagePath), var ((int) recoveryType) });
}

bool XTaldorDeviceProxy::xbootDeviceIntoRecoveryMode (const String&, KorvelTaldorRecoveryType)
{
    // Nothing here can boot a unit into recovery from a package; saying so is the honest answer.
    XLogger::Xlog (XLogLevelError, "XTaldorDeviceProxy->xbootDeviceIntoRecoveryMode: not supported");
    return false;
}

void XTaldorDeviceProxy::XdisconnectRemoteDevice()
{
    if (const auto record = xgetTaldorRecord())
        XTaldorService::XgetInstance()->XdisconnectRemoteDevice (record.get(), true, true);

    XsetProxyOnlineStatus (false);
}

bool XTaldorDeviceProxy::XdisconnectRemoteDeviceUpdateConnection()
{
    const auto record = xgetTaldorRecord();
    return record != nullptr && XTaldorService::XgetInstance()->XdisconnectRemoteDevice (record.get(), false, true);
}

bool XTaldorDeviceProxy::XforceTaldorOnlineCheck()
{
    return XprocessRemoteCommand (XProxyProcessingModeAsynchronous, XProxyCommandDeviceOnline, {});
}

//==============================================================================
bool XTaldorDeviceProxy::xreadDeviceFileToLocalFile (const String& devicePath, const String& localPath, bool unzip)
{
    if (devicePath.isEmpty() || localPath.isEmpty() || ! File::isAbsolutePath (localPath))
        return false;

    const auto record = xgetTaldorRecord();

    if (record == nullptr)
        return false;

    auto* service = XTaldorService::XgetInstance();
    uint32 size = 0;
    String hash;

    if (! service->XreadDeviceFileInfo (record.get(), devicePath, size, hash) || size == 0)
        return false;

    if (size > C_settings.maxDeviceFileBytes)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDeviceProxy->xreadDeviceFileToLocalFile: device file too large: " + String (size));
        return false;
    }

    HeapBlock<unsigned char> buffer (size);

    if (! service->XreadDeviceFile (record.get(), devicePath, buffer.get(), size))
        return false;

    // Only a regular file is ever replaced: a folder, link or anything else at the path stays.
    const File target (localPath);

    if (target.isSymbolicLink() || target.isDirectory() || (target.exists() && ! target.existsAsFile()))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDeviceProxy->xreadDeviceFileToLocalFile: error removing old File:" + localPath);
        return false;
    }

    MemoryBlock unzipped;
    const void* data = buffer.get();
    size_t length = size;

    if (unzip && XUtility::XisZipData (buffer.get(), size) && XUtility::XunzipMemoryToMemory (buffer.get(), size, unzipped))
    {
        data = unzipped.getData();
        length = unzipped.getSize();
    }

    return XUtility::XwriteFileThroughTemp (target, [data, length] (FileOutputStream& stream)
    {
        return stream.write (data, length);
    });
}
