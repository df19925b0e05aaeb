/*
 * Presents Cabrelon units and their relatives to the screens and passes questions and orders on to
 * the proxy bound to the entry. Queries hand a default answer and a proxy method to a shared
 * helper; orders become commands queued on the proxy in asynchronous mode. The entry keeps two
 * objects whose pointers it gives to the proxy, the firmware image and the network settings last
 * asked for, and a later attempt replaces them. The classes at the end each add a network view id
 * and their own way of loading a project, panel or web configuration.
 */
#include "KorvelDataModel/KorvelPhysicalDevice/XCabrelonPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceSchematicExport.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPCabrelonPreset.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelID/XDSPKorvelSchematic.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonDSPDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <cstring>

// A reference to the base's string, not a copy. Binding it does not read the string, so it does
// not matter whether the base's static object has been constructed yet.
const String& XCabrelonPhysicalDevice::C_deviceDefaultImageName = XPhysicalDevice::C_deviceDefaultImageName;
const String XCabrelonPhysicalDevice::C_korvelVendorName ("Korvel");

namespace
{
    // The device list holds the passwords entered at log-in, so it is rewritten after every
    // attempt, whatever its answer; after the program's end there is no registry and no list.
    void xrewriteDeviceList()
    {
        if (const auto registry = XPhysicalDeviceManager::XgetInstance())
            registry->XupdateSystemDeviceList();
    }

    // The target is a reference to an array of four, so sizeof gives 4; a plain pointer parameter
    // would give the size of a pointer. A null source leaves the target as it was, which in a new
    // configuration means its default value.
    void xcopyAddress (unsigned char (&target)[4], const unsigned char* source)
    {
        if (source != nullptr)
            std::memcpy (target, source, sizeof (target));
    }

    // An absent address takes the null path above and copies nothing. The reference keeps a
    // getter's temporary result alive until the copy is done.
    void xcopyAddress (unsigned char (&target)[4], const std::optional<XDeviceIPv4Address>& source)
    {
        xcopyAddress (target, source.has_value() ? source->data() : nullptr);
    }

    const char* const C_cabrelonLogPrefix = "XCabrelonPhysicalDevice->";
    const char* const C_exportPrefix = "XCabrelonDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ";

    enum : int
    {
        C_miniPanelCommand = XCabrelonPanelCommandLoadMiniConfig,
        C_webConfigCommand = XCabrelonPanelCommandLoadWebConfig
    };
}

//==============================================================================
XCabrelonPhysicalDevice::XCabrelonPhysicalDevice (XDeviceProxy* boundProxy)
    : XPhysicalDevice (boundProxy)
{
    // The classes further down keep this size, since their own constructors set none.
    XsetComponentSize (250, 120);
}

XCabrelonPhysicalDevice::~XCabrelonPhysicalDevice() = default;

// Picks the three USB messages out of the proxy's action texts and sends the rest to the base.
// Listeners get two flags: both false while the transfer runs, the first true when it has
// completed, the second true when it has failed. A USB message ends here, after the listeners and
// the data model callback have been told. Without a Cabrelon proxy even these texts go to the
// base.
void XCabrelonPhysicalDevice::actionListenerCallback (const String& message)
{
    if (xgetProxyAs() != nullptr)
    {
        const auto usbLetter = [&message] (XProxyActionType action) { return message == XBaseProxy::C_actionText[action]; };
        const bool running = usbLetter (XProxyActionUSBNone);
        const bool completed = usbLetter (XProxyActionUSBFirst);
        const bool failed = usbLetter (XProxyActionUSBSecond);

        if (running || completed || failed)
        {
            xnotifyStatusListeners ([this, completed, failed] (XPhysicalDeviceStatusListener& l)
                                    { l.XdeviceUSBStatusChangedHandler (this, completed, failed); });
            XinvokeDataModelUpdatedCallback();
            return;
        }
    }

    XPhysicalDevice::actionListenerCallback (message);
}

int XCabrelonPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

String XCabrelonPhysicalDevice::XgetDeviceVendor() const
{
    // The local variable is a counted reference, so the definition stays alive while its name is
    // read, even if the proxy drops its own in the meantime.
    if (auto definition = XgetDeviceDefinitionCache())
        return definition->XgetManufacturer();

    return C_korvelVendorName;
}

// Three sources in order: the bound proxy, the definition cached on the entry, the default image.
// A bound proxy has the last word, even if its name is empty; the other two serve an entry without
// one.
String XCabrelonPhysicalDevice::XgetDeviceImageName() const
{
    if (auto* bound = XgetDeviceProxy())
        return bound->XgetDeviceImageName();

    if (auto* definition = dynamic_cast<XTaldorDeviceDefinition*> (XgetObjectDefinitionCache()))
        return definition->XgetDefinitionImageFile();

    return C_deviceDefaultImageName;
}

//==============================================================================
// Dante ports. A unit whose Dante module is a network device of its own answers through that
// module's proxy; otherwise the unit's own record holds both ports, and the port asked for is
// the one answered (the settings screens show and edit each port from this answer).
template <typename Answer>
std::optional<Answer> XCabrelonPhysicalDevice::xdantePortSetting (int interface, const char* operation,
                                                                  Answer (XCabrelonDeviceProxy::*port1)() const,
                                                                  Answer (XCabrelonDeviceProxy::*port2)() const) const
{
    // The interface has to be checked before the choice below, which takes 0 for port 1 and every
    // other number for port 2.
    auto* cabrelon = xgetProxyAs();
    if (cabrelon == nullptr || ! xcheckInterface (interface, C_cabrelonLogPrefix, operation))
        return std::nullopt;

    return std::invoke (interface == 0 ? port1 : port2, *cabrelon);
}

// The four Dante getters share this shape. Once there is a Dante proxy, the base's answer is
// final: when it is empty, the unit's own record is not asked as a second source.
std::optional<XDeviceIPv4Address> XCabrelonPhysicalDevice::XgetDanteDeviceIp (int interface) const
{
    if (XhasDanteProxy())
        return XPhysicalDevice::XgetDanteDeviceIp (interface);

    return xdantePortSetting (interface, "XgetDanteDeviceIp", &XCabrelonDeviceProxy::XgetDeviceDante1IPAddress,
                              &XCabrelonDeviceProxy::XgetDeviceDante2IPAddress);
}

std::optional<XDeviceIPv4Address> XCabrelonPhysicalDevice::XgetDanteDeviceSubnetMask (int interface) const
{
    if (XhasDanteProxy())
        return XPhysicalDevice::XgetDanteDeviceSubnetMask (interface);

    return xdantePortSetting (interface, "XgetDanteDeviceSubnetMask", &XCabrelonDeviceProxy::XgetDeviceDante1SubnetMaskAddress,
                              &XCabrelonDeviceProxy::XgetDeviceDante2SubnetMaskAddress);
}

std::optional<XDeviceIPv4Address> XCabrelonPhysicalDevice::XgetDanteDeviceGateway (int interface) const
{
    if (XhasDanteProxy())
        return XPhysicalDevice::XgetDanteDeviceGateway (interface);

    return xdantePortSetting (interface, "XgetDanteDeviceGateway", &XCabrelonDeviceProxy::XgetDeviceDante1GatewayAddress,
                              &XCabrelonDeviceProxy::XgetDeviceDante2GatewayAddress);
}

bool XCabrelonPhysicalDevice::XgetDanteDeviceDHCP (int interface) const
{
    if (XhasDanteProxy())
        return XPhysicalDevice::XgetDanteDeviceDHCP (interface);

    // A plain bool has no room for "no answer", so a missing proxy or a refused interface reads as
    // DHCP off. The address getters return an empty optional in that case.
    return xdantePortSetting (interface, "XgetDanteDeviceDHCP", &XCabrelonDeviceProxy::XgetDeviceDante1DHCPEnableFlag,
                              &XCabrelonDeviceProxy::XgetDeviceDante2DHCPEnableFlag).value_or (false);
}

//==============================================================================
// Firmware.
bool XCabrelonPhysicalDevice::XreconnectWanDevice()
{
    return false;
}

// Puts the image into `firmware` before loading it. This releases the entry's hold on the previous
// image and keeps the new one alive after the call, since the proxy is later handed a bare
// pointer. If the file does not load, nothing is kept and the result is null, with `errorText` as
// the image left it.
XKorvelFirmware* XCabrelonPhysicalDevice::xloadNewFirmware (XKorvelFirmware::Ptr image, KorvelFirmwareType type,
                                                            File& file, String& errorText)
{
    firmware = image;

    if (! image->XloadFirmwareFile (type, file, errorText))
        firmware = nullptr;

    return firmware.get();
}

// Takes a reference, so callers test for a missing proxy first. The text is set only for an
// offline unit and is otherwise left alone.
bool XCabrelonPhysicalDevice::xisOnlineForFirmware (const XDeviceProxy& target, String& errorText)
{
    if (target.XgetProxyOnlineStatus())
        return true;

    errorText = XLiteral::XgetString (C_offlineUpgradeMessageID);
    return false;
}

// The order of steps matters. The online test comes first, so an offline unit costs no file access
// and leaves the previously kept image in place. Then the image is loaded, checked against the
// unit's boot ID if its type is `checkedType`, and handed to the proxy. A null target gives false
// without setting a message.
bool XCabrelonPhysicalDevice::xupgradeWholeUnit (XCabrelonDeviceProxy* target, XKorvelFirmware::Ptr image,
                                                 KorvelFirmwareType type, KorvelFirmwareType checkedType,
                                                 File& file, String& errorText)
{
    if (target == nullptr || ! xisOnlineForFirmware (*target, errorText))
        return false;

    if (xloadNewFirmware (image, type, file, errorText) == nullptr)
        return false;

    // An image of the unit's main kind must be one this model can run.
    if (type == checkedType)
    {
        const int bootID = target->XgetDeviceBootID();

        // A boot ID of 0 counts as unknown and refuses the image before validation, so `errorText`
        // gets no message from this step.
        if (bootID == 0 || ! image->XvalidateFirmwareData (bootID, 0, errorText))
        {
            firmware = nullptr;
            return false;
        }
    }

    // The bare pointer stays valid after the return because `firmware` still holds the image.
    return target->XloadFirmwareFile (image.get(), errorText);
}

bool XCabrelonPhysicalDevice::XperformDeviceFirmwareUpgrade (KorvelFirmwareType type, KorvelTaldorFWUpgradeType,
                                                             File& file, String& errorText)
{
    // The boot ID check therefore applies to images of type KorvelFirmwareTypeCabrelonMain; other
    // types go to the proxy as soon as they have loaded. The Taldor upgrade type has no influence
    // here.
    return xupgradeWholeUnit (xgetProxyAs(), new XKorvelFirmware(), type, KorvelFirmwareTypeCabrelonMain, file, errorText);
}

bool XCabrelonPhysicalDevice::XperformDeviceNetworkRecovery (KorvelFirmwareType, File&, String& errorText)
{
    // Refused whatever the type and the file; the kept firmware image is not touched.
    errorText = XLiteral::XgetString (C_notSupportedMessageID);
    return false;
}

bool XCabrelonPhysicalDevice::XperformDeviceUSBFirmwareRecovery (KorvelTaldorRecoveryType recoveryType,
                                                                 const String& serialPortName, File& file,
                                                                 String& errorText)
{
    // Type 0 checks the image against the unit's own boot ID, type 1 against the generic recovery
    // ID. Any other number is turned away before anything changes, the kept image included. There
    // is no online test on this path, as the image goes over a serial port.
    const bool generic = (int) recoveryType == 1;
    if ((int) recoveryType != 0 && ! generic)
        return false;

    auto* cabrelon = xgetProxyAs();
    if (cabrelon == nullptr)
        return false;

    // Without the model's boot ID no image can be checked: the previous attempt's image goes too.
    const int bootID = cabrelon->XgetDeviceBootID();

    if (bootID == 0)
    {
        firmware = nullptr;
        return false;
    }

    auto* image = xloadNewFirmware (new XKorvelFirmware(), KorvelFirmwareTypeCabrelonMain, file, errorText);
    if (image == nullptr)
        return false;

    // The image itself carries the port name, since the proxy call below passes nothing but the
    // image and the error text.
    image->XsetSerialPortName (serialPortName);

    if (! image->XvalidateFirmwareData (generic ? C_genericRecoveryBootID : bootID, 0, errorText))
    {
        // `image` is a bare pointer, and letting go of `firmware` may delete what it points to, so
        // it must not be used after this.
        firmware = nullptr;
        return false;
    }

    // A generic image takes on the unit's own boot ID only now: the check above still has to find
    // the generic one in it.
    if (generic)
        image->XreplaceFirmwareBootID (bootID);

    return cabrelon->XloadUSBFirmwareFile (image, errorText);
}

//==============================================================================
// Queries.
bool XCabrelonPhysicalDevice::XisDeviceHasPassword() const      { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisDeviceHasPassword); }
// In these one-line queries the first argument is the answer given when there is no suitable proxy
// to ask. It is the cautious one throughout: false, 0 or an empty text, so a screen offers no
// function for an entry that has nothing behind it.
bool XCabrelonPhysicalDevice::XisDevicePasswordValid() const    { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisDevicePasswordValid); }
String XCabrelonPhysicalDevice::XgetDevicePassword() const      { return xaskAs<XCabrelonDeviceProxy> (String(), &XCabrelonDeviceProxy::XgetDevicePassword); }
bool XCabrelonPhysicalDevice::XisSupportClearAllUserData() const { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportClearAllUserData); }
bool XCabrelonPhysicalDevice::XisSupportImportDesign() const    { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportImportDesign); }
bool XCabrelonPhysicalDevice::XisSupportExportDesign() const    { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportExportDesign); }
bool XCabrelonPhysicalDevice::XisSupportFlash() const           { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportFlash); }
bool XCabrelonPhysicalDevice::XisSupportMute() const            { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportMute); }
bool XCabrelonPhysicalDevice::XisSupportFWUpgrade() const       { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportFWUpgrade); }
bool XCabrelonPhysicalDevice::XisSupportFPFWUpgrade() const     { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportFPFWUpgrade); }
bool XCabrelonPhysicalDevice::XisSupportIOFWUpgrade() const     { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportIOFWUpgrade); }
bool XCabrelonPhysicalDevice::XisSupportSetNetwork() const      { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportSetNetwork); }
bool XCabrelonPhysicalDevice::XisSupportNetworkTest() const     { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportNetworkTest); }
bool XCabrelonPhysicalDevice::XisSupportSetName() const         { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportSetName); }
bool XCabrelonPhysicalDevice::XisSupportPassword() const        { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportPassword); }
bool XCabrelonPhysicalDevice::XisSupportRemoteReset() const     { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportRemoteReset); }
bool XCabrelonPhysicalDevice::XisSupportOnlineCheckClock() const { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportOnlineCheckClock); }
bool XCabrelonPhysicalDevice::XisSupportPebarRecovery() const   { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisSupportPebarRecovery); }
bool XCabrelonPhysicalDevice::XisDanteDefined() const           { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisDanteDefined); }
bool XCabrelonPhysicalDevice::XisFirmwareUpgrading() const      { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisFirmwareUpgrading); }
// The cast gives the default the type of the answer. 0 is also the value that the firmware checks
// above take for an unknown boot ID.
uint16 XCabrelonPhysicalDevice::XgetDeviceBootID() const        { return xaskAs<XCabrelonDeviceProxy> ((uint16) 0, &XCabrelonDeviceProxy::XgetDeviceBootID); }
int XCabrelonPhysicalDevice::XgetDeviceFirmwareStatus() const   { return xaskAs<XCabrelonDeviceProxy> (0, &XCabrelonDeviceProxy::XgetDeviceFirmwareStatus); }
int XCabrelonPhysicalDevice::XgetDeviceTCPTestStatus() const    { return xaskAs<XCabrelonDeviceProxy> (0, &XCabrelonDeviceProxy::XgetDeviceTCPTestStatus); }
int XCabrelonPhysicalDevice::XgetDeviceUDPTestStatus() const    { return xaskAs<XCabrelonDeviceProxy> (0, &XCabrelonDeviceProxy::XgetDeviceUDPTestStatus); }
String XCabrelonPhysicalDevice::XgetDeviceTimeZone() const      { return xaskAs<XCabrelonDeviceProxy> (String(), &XCabrelonDeviceProxy::XgetDeviceTimeZone); }
bool XCabrelonPhysicalDevice::XgetDeviceNTPEnabled() const      { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XgetDeviceNTPEnabled); }
double XCabrelonPhysicalDevice::XgetDeviceUSBUpgradeProgress() const { return xaskAs<XCabrelonDeviceProxy> (0.0, &XCabrelonDeviceProxy::XgetDeviceUSBUpgradeProgress); }
bool XCabrelonPhysicalDevice::XisUSBFirmwareUpgradeInProgress() const { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XisUSBFirmwareUpgradeInProgress); }
// This one acts instead of asking: it calls the proxy's cancel method directly, not through the
// command queue, and returns its answer.
bool XCabrelonPhysicalDevice::XcancelDeviceUSBFirmwareRecovery()      { return xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XcancelUSBFirmwareRecovery); }

String XCabrelonPhysicalDevice::XgetDeviceUSBUpgradeStatusMessage() const
{
    return xaskAs<XCabrelonDeviceProxy> (String(), &XCabrelonDeviceProxy::XgetDeviceUSBUpgradeStatusMessage);
}

KorvelFirmwareType XCabrelonPhysicalDevice::XgetDeviceFirmwareType() const
{
    // The helper works with a plain int here, hence the cast; the default is the firmware type
    // whose value is 0.
    return (KorvelFirmwareType) xaskAs<XCabrelonDeviceProxy> (0, &XCabrelonDeviceProxy::XgetDeviceFirmwareType);
}

XTaldorDeviceDefinition::Ptr XCabrelonPhysicalDevice::XgetDeviceDefinitionCache() const
{
    return xaskAs<XCabrelonDeviceProxy> (XTaldorDeviceDefinition::Ptr(), &XCabrelonDeviceProxy::XgetDeviceDefinitionCache);
}

XLiteralID XCabrelonPhysicalDevice::XgetDeviceTCPTestStatusMessage() const
{
    // The default is a message ID and not 0, so that the screen has a text to show without a
    // proxy; the UDP query below does the same.
    return xaskAs<XCabrelonDeviceProxy> (C_noTestMessageID, &XCabrelonDeviceProxy::XgetDeviceTCPTestStatusMessage);
}

XLiteralID XCabrelonPhysicalDevice::XgetDeviceUDPTestStatusMessage() const
{
    return xaskAs<XCabrelonDeviceProxy> (C_noTestMessageID, &XCabrelonDeviceProxy::XgetDeviceUDPTestStatusMessage);
}

// Without a proxy the result is empty and `sent` and `timedOut` keep whatever the caller had in
// them, so read them only when the result holds a value.
std::optional<std::array<int, XCabrelonDeviceProxy::C_udpBucketCount>>
XCabrelonPhysicalDevice::XgetUDPLoopTestStatistic (int& sent, int& timedOut) const
{
    auto* cabrelon = xgetProxyAs();
    if (cabrelon == nullptr)
        return std::nullopt;

    return cabrelon->XgetUDPLoopTestStatistic (sent, timedOut);
}

// An empty result means that there was no proxy to ask. An address made of zeros is an answer from
// the proxy and has to be told apart from it.
std::optional<XDeviceIPv4Address> XCabrelonPhysicalDevice::XgetDeviceDNSIP() const
{
    auto* cabrelon = xgetProxyAs();
    if (cabrelon == nullptr)
        return std::nullopt;

    return cabrelon->XgetDeviceDNSIP();
}

// Changes the status on the proxy itself; no command is queued for the unit. The result is false
// only when there is no Cabrelon proxy.
bool XCabrelonPhysicalDevice::XmarkDeviceOffline()
{
    auto* cabrelon = xgetProxyAs();
    if (cabrelon == nullptr)
        return false;

    cabrelon->XsetProxyOnlineStatus (false);
    return true;
}

//==============================================================================
// Commands.
bool XCabrelonPhysicalDevice::xqueue (XDeviceProxy* target, int command, const XProxyCommandArguments& arguments)
{
    // The null test comes first, so callers can pass the result of a proxy cast straight in. In
    // asynchronous mode the result tells how the proxy received the command, not how the unit
    // carried it out.
    return target != nullptr
        && target->XprocessRemoteCommand (XProxyProcessingModeAsynchronous, (XProxyCommandType) command, arguments);
}

bool XCabrelonPhysicalDevice::xqueueLoad (XDeviceProxy* target, int command, const XProxyCommandArguments& arguments)
{
    if (! xqueue (target, command, arguments))
        return false;

    // Reached only when the proxy took the command. Set any earlier, a refused load would leave
    // the entry waiting for a project that is not on its way.
    XsetDeviceReadyStatus (KorvelDeviceReadyStatusWaitingForProject);
    return true;
}

XProxyCommandArguments XCabrelonPhysicalDevice::xpanelFileArguments (XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images,
                                                                     const String& deviceName)
{
    // The command identifies its arguments by position, so this order of panel, images and name is
    // part of the agreement with the proxies that read them.
    return { var (panel), var (images), var (deviceName) };
}

// The wrappers from here on differ only in the command and its arguments. Arguments have no names,
// so a change in their number or order must be made together with the proxy code that unpacks
// them.
bool XCabrelonPhysicalDevice::XremoteResetDevice()          { return xcommandAs (XCabrelonDeviceCommandReset, {}); }
bool XCabrelonPhysicalDevice::XsetDeviceName (const String& name) { return xcommandAs (XCabrelonDeviceCommandSetName, { var (name) }); }
bool XCabrelonPhysicalDevice::XflashDeviceFrontPanel (bool on) { return xcommandAs (XCabrelonDeviceCommandFlash, { var (on) }); }
bool XCabrelonPhysicalDevice::XmuteDevice (bool on)         { return xcommandAs (XCabrelonDeviceCommandMute, { var (on) }); }
bool XCabrelonPhysicalDevice::XperformTCPTest()             { return xcommandAs (XCabrelonDeviceCommandTCPTest, {}); }
bool XCabrelonPhysicalDevice::XperformUDPTest()             { return xcommandAs (XCabrelonDeviceCommandUDPTest, {}); }
bool XCabrelonPhysicalDevice::XperformUDPLoopTestStop()     { return xcommandAs (XCabrelonDeviceCommandUDPLoopStop, {}); }
bool XCabrelonPhysicalDevice::XperformClearAllUserData()    { return xcommandAs (XCabrelonDeviceCommandClearUserData, {}); }
bool XCabrelonPhysicalDevice::XsynchroniseDeviceClock()     { return xcommandAs (XCabrelonDeviceCommandSyncClock, {}); }

bool XCabrelonPhysicalDevice::XsetDevicePassword (const String& password)
{
    return xcommandAs (XCabrelonDeviceCommandSetPassword, { var (password) });
}

bool XCabrelonPhysicalDevice::XperformUDPLoopTestStart (String& interfaceText)
{
    // The var copies the text, so a later change to the caller's string does not reach the
    // command. Nothing is written back to `interfaceText` here.
    return xcommandAs (XCabrelonDeviceCommandUDPLoopStart, { var (interfaceText) });
}

bool XCabrelonPhysicalDevice::XsetDeviceDNS (const unsigned char* dns)
{
    // The conversion below reads four bytes, so a null pointer has to be turned away first.
    if (dns == nullptr)
        return false;

    // The four bytes travel as one int. The number may come out negative, so it is to be read as
    // 32 bits and not compared by size.
    return xcommandAs (XCabrelonDeviceCommandSetDNS, { var ((int) XUtility::XconvertIpAddressToInt (dns)) });
}

bool XCabrelonPhysicalDevice::XsetTimeZone (bool ntpEnabled, const String& timeZone)
{
    return xcommandAs (XCabrelonDeviceCommandSetTimeZone, { var (ntpEnabled), var (timeZone) });
}

// Sends a complete set of settings although the caller gives just the unit's own: a missing DNS
// server and the Dante ports are filled in from present values. A null address, mask or gateway
// leaves that field at the default of a new configuration, so callers pass all three. Without a
// proxy the request is still stored in `networkConfig`, but the result is false.
bool XCabrelonPhysicalDevice::XsetDeviceEthernet (const unsigned char* ip, const unsigned char* subnetMask,
                                                  const unsigned char* gateway, bool dhcp, const unsigned char* dns)
{
    // Replaced before the proxy is looked at: the screens read back what was last asked for.
    networkConfig = new XKorvelNetworkConfig();
    auto& config = *networkConfig;

    xcopyAddress (config.ip, ip);
    xcopyAddress (config.subnetMask, subnetMask);
    xcopyAddress (config.gateway, gateway);
    config.dhcp = dhcp ? 1 : 0;

    auto* cabrelon = xgetProxyAs();

    // The command sets every field: what the caller does not give is kept as the unit has it
    // (the settings screen sets the DNS server on its own, and a zero would clear it).
    if (dns != nullptr)
        xcopyAddress (config.dns, dns);
    else if (cabrelon != nullptr)
        xcopyAddress (config.dns, cabrelon->XgetDeviceDNSIP().data());

    // The Dante ports as the entry answers for them: each interface the unit's Dante module
    // has, or else both of the unit's own ports as it has them (the command sets every field,
    // and zeros would take the ports off the audio network).
    auto* dante = XgetAuxDanteProxy();
    // The cap bounds the index in the loop, however many interfaces the module reports. A module
    // that reports 1 has only index 0 filled, and the second port's fields keep their defaults.
    const int ports = dante != nullptr ? jmin (dante->XgetDanteNumOfInterface(), XDanteDeviceProxy::C_maxInterfaces)
                                       : XDanteDeviceProxy::C_maxInterfaces;

    for (int i = 0; i < ports; ++i)
    {
        // These getters choose between the module's proxy and the unit's own record, so the loop
        // need not know the source. An empty answer copies nothing.
        xcopyAddress (config.danteIP[i], XgetDanteDeviceIp (i));
        xcopyAddress (config.danteSubnetMask[i], XgetDanteDeviceSubnetMask (i));
        xcopyAddress (config.danteGateway[i], XgetDanteDeviceGateway (i));
        config.danteDHCP[i] = XgetDanteDeviceDHCP (i) ? 1 : 0;
    }

    // A missing proxy is dealt with here: xqueue turns the null pointer into false.
    return xqueue (cabrelon, XCabrelonDeviceCommandSetEthernet, { var (networkConfig.get()) });
}

// The counterpart of XsetDeviceEthernet: the Dante ports come from the caller, and the unit's own
// settings are read back and sent along unchanged. Both methods queue the same command. Here a
// missing proxy ends the call before `networkConfig` is replaced, so the settings asked for
// earlier remain readable.
bool XCabrelonPhysicalDevice::XsetDeviceDanteEthernet (const unsigned char* dante1Ip, const unsigned char* dante1SubnetMask,
                                                       const unsigned char* dante1Gateway, bool dante1Dhcp,
                                                       const unsigned char* dante2Ip, const unsigned char* dante2SubnetMask,
                                                       const unsigned char* dante2Gateway, bool dante2Dhcp)
{
    auto* cabrelon = xgetProxyAs();
    if (cabrelon == nullptr)
        return false;

    // A new object for each request, not a change to the old one, because a command still in the
    // queue may refer to that one.
    networkConfig = new XKorvelNetworkConfig();
    auto& config = *networkConfig;

    // The unit's own settings as it has them, the DNS server included (the Taldor units send it
    // with the rest, and a zero would clear it).
    xcopyAddress (config.ip, XgetDeviceIp());
    xcopyAddress (config.subnetMask, XgetDeviceSubnetMask());
    xcopyAddress (config.gateway, XgetDeviceGateway());
    config.dhcp = XgetDeviceDHCPEnableFlag() ? 1 : 0;
    xcopyAddress (config.dns, cabrelon->XgetDeviceDNSIP().data());

    // Index 0 is port 1 and index 1 is port 2, as in xdantePortSetting. A null pointer leaves its
    // field at the default and does not fetch the present value, so the caller passes every
    // address that is to be kept.
    xcopyAddress (config.danteIP[0], dante1Ip);
    xcopyAddress (config.danteSubnetMask[0], dante1SubnetMask);
    xcopyAddress (config.danteGateway[0], dante1Gateway);
    config.danteDHCP[0] = dante1Dhcp ? 1 : 0;
    xcopyAddress (config.danteIP[1], dante2Ip);
    xcopyAddress (config.danteSubnetMask[1], dante2SubnetMask);
    xcopyAddress (config.danteGateway[1], dante2Gateway);
    config.danteDHCP[1] = dante2Dhcp ? 1 : 0;

    return xqueue (cabrelon, XCabrelonDeviceCommandSetEthernet, { var (networkConfig.get()) });
}

bool XCabrelonPhysicalDevice::XloginToDevice (const String& password, bool force)
{
    // The answer is put aside so that the list is rewritten after a refused log-in too, and only
    // once the proxy has dealt with the password.
    const bool accepted = xaskAs<XCabrelonDeviceProxy> (false, &XCabrelonDeviceProxy::XloginToDevice, password, force);
    xrewriteDeviceList();
    return accepted;
}

//==============================================================================
XCabrelonDSPPhysicalDevice::XCabrelonDSPPhysicalDevice (XDeviceProxy* boundProxy) : XCabrelonPhysicalDevice (boundProxy) {}
XCabrelonDSPPhysicalDevice::~XCabrelonDSPPhysicalDevice() = default;

int XCabrelonDSPPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

// The DSP queries name XCabrelonDSPDeviceProxy in each call, because hashes, schematic and presets
// are reached through that type and not through the general Cabrelon proxy used above. An empty
// hash can therefore also mean that the entry has no DSP proxy.
String XCabrelonDSPPhysicalDevice::XgetPhysicalDeviceNetlistHash() const
{
    return xaskAs<XCabrelonDSPDeviceProxy> (String(), &XCabrelonDSPDeviceProxy::XgetDeviceNetlistHash);
}

String XCabrelonDSPPhysicalDevice::XgetPhysicalDeviceSchematicHash() const
{
    return xaskAs<XCabrelonDSPDeviceProxy> (String(), &XCabrelonDSPDeviceProxy::XgetDeviceSchematicHash);
}

String XCabrelonDSPPhysicalDevice::XgetPhysicalDeviceSchematicFileName() const
{
    return xaskAs<XCabrelonDSPDeviceProxy> (String(), &XCabrelonDSPDeviceProxy::XgetDeviceSchematicFileName);
}

String XCabrelonDSPPhysicalDevice::XgetPhysicalDevicePresetHash (unsigned short presetNumber) const
{
    return xaskAs<XCabrelonDSPDeviceProxy> (String(), &XCabrelonDSPDeviceProxy::XgetDevicePresetHash, presetNumber);
}

MemoryBlock XCabrelonDSPPhysicalDevice::XgetPhysicalDeviceSchematicBuffer() const
{
    // The bytes are returned by value, so the caller's block does not change when the proxy reads
    // another schematic.
    return xaskAs<XCabrelonDSPDeviceProxy> (MemoryBlock(), &XCabrelonDSPDeviceProxy::XgetDeviceSchematicBuffer);
}

bool XCabrelonDSPPhysicalDevice::XexportDeviceSchematicToFile (File& file)
{
    return xaskAs<XCabrelonDSPDeviceProxy> (false, &XCabrelonDSPDeviceProxy::XexportDeviceSchematicToFile, file);
}

// Exports the unit's schematic together with its preset values. The shared exporter receives the
// netlist and preset types, the proxy, the device ID and the target file; the function given to it
// only moves values. For each index the netlist supplies a parameter address, and each preset with
// a value at that index stores it in the container under that address.
bool XCabrelonDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile (File& file)
{
    // The netlist names the parameter of each value index; each of the 70 presets may hold a
    // value at that index.
    return XPhysicalDeviceSchematicExport::XexportFromProxy<XDSPCabrelonNetlist, XDSPCabrelonPreset> (
        C_exportPrefix, xgetProxyAs<XCabrelonDSPDeviceProxy>(), XgetDeviceID(), file,
        [] (XDSPCabrelonNetlist& netlist, XDSPCabrelonPreset& preset, XSchematicContainer& container)
    {
        XDSPKorvelParameterID address;

        // The indices are taken to run without gaps: the loop ends at the first one the netlist
        // cannot resolve. The limit is tested first, so the netlist is not asked for an index at
        // or beyond C_maxRecords.
        for (uint32 index = 0; index < XDSPCabrelonNetlist::C_maxRecords && netlist.XobtainParamIDFromIndex (index, address); ++index)
        {
            address.XdumpParameterID();

            for (unsigned short presetNumber = 0; presetNumber < XDSPCabrelonPreset::C_numberOfCompiledPreset; ++presetNumber)
            {
                int value = 0;
                // Whether a value exists is told by the result and not by the number, so a stored
                // 0 is carried over while a preset without an entry is passed by.
                if (! preset.XgetPresetDataValue (presetNumber, index, value))
                    continue;

                XLogger::XdebugOutput ("******* Found value in preset :" + String (presetNumber));
                container.XsetDataValueToPreset (presetNumber, address.XgetModulePermID(), address.XgetDSPModType(),
                                                 address.XgetDSPChannelID(), address.XgetDSPAuxID(),
                                                 address.XgetDSPParamID(), value);
            }
        }
    });
}

bool XCabrelonDSPPhysicalDevice::XrecallDevicePreset (unsigned short presetNumber)
{
    // The number is widened to int, the integer type that a var holds.
    return xcommandAs<XCabrelonDSPDeviceProxy> (XProxyCommandRecallPreset, { var ((int) presetNumber) });
}

bool XCabrelonDSPPhysicalDevice::XloadDeviceNetlistSchematic (XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                                              XDSPKorvelSchematic* schematic, XDSPKorvel3rdPartyControlConfig* config,
                                                              const String& deviceName, bool force)
{
    // The arguments go out as netlist, schematic, preset, config and name, while the parameters
    // above have the preset before the schematic. The proxy reads them by position, so the two
    // must not be brought into line on one side only. Forcing the load is a command of its own
    // here, not an argument.
    return xloadAs<XCabrelonDSPDeviceProxy> (force ? XProxyCommandLoadProjectForced : XProxyCommandLoadProject,
                                             { var (netlist), var (schematic), var (preset), var (config), var (deviceName) });
}

//==============================================================================
XCabrelonMiniPhysicalDevice::XCabrelonMiniPhysicalDevice (XDeviceProxy* boundProxy) : XCabrelonPhysicalDevice (boundProxy) {}
XCabrelonMiniPhysicalDevice::~XCabrelonMiniPhysicalDevice() = default;

int XCabrelonMiniPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

bool XCabrelonMiniPhysicalDevice::XloadDeviceMiniPanelConfig (XCabrelonMiniPanelConfig* config, XDSPKorvelSchematic* schematic,
                                                              const String& deviceName, bool force)
{
    // Here `force` travels as the last argument of a single command, unlike the DSP load, which
    // chooses between two commands.
    return xloadAs<XCabrelonMiniDeviceProxy> (C_miniPanelCommand, { var (config), var (schematic), var (deviceName), var (force) });
}

//==============================================================================
XCabrelonTouchPhysicalDevice::XCabrelonTouchPhysicalDevice (XDeviceProxy* boundProxy) : XCabrelonPhysicalDevice (boundProxy) {}
XCabrelonTouchPhysicalDevice::~XCabrelonTouchPhysicalDevice() = default;

int XCabrelonTouchPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

bool XCabrelonTouchPhysicalDevice::XloadDevicePanelConfig (XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images,
                                                           const String& deviceName)
{
    // Shares its loading path with the PC entry below; the proxy type is what sets them apart.
    return xloadPanelFilesAs<XCabrelonTouchDeviceProxy> (panel, images, deviceName);
}

//==============================================================================
XCabrelonPCPhysicalDevice::XCabrelonPCPhysicalDevice (XDeviceProxy* boundProxy) : XCabrelonPhysicalDevice (boundProxy) {}
XCabrelonPCPhysicalDevice::~XCabrelonPCPhysicalDevice() = default;

int XCabrelonPCPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

bool XCabrelonPCPhysicalDevice::XloadDevicePanelConfig (XCabrelonPanelConfig* panel, XCabrelonPanelImageConfig* images,
                                                        const String& deviceName)
{
    // The panel, images and name are passed just as for the touch entry, but to the PC proxy type.
    // A change to the shared helper affects both.
    return xloadPanelFilesAs<XCabrelonPCDeviceProxy> (panel, images, deviceName);
}

//==============================================================================
XCabrelonSMPhysicalDevice::XCabrelonSMPhysicalDevice (XDeviceProxy* boundProxy) : XCabrelonPhysicalDevice (boundProxy) {}
XCabrelonSMPhysicalDevice::~XCabrelonSMPhysicalDevice() = default;

int XCabrelonSMPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

bool XCabrelonSMPhysicalDevice::XloadDeviceWebConfig (XCabrelonWebFileListConfig* webFiles, XCabrelonPanelImageConfig* images,
                                                      const String& deviceName)
{
    // The list of web files stands where the panel stands in the panel loads, and the command is
    // the web one. Images and name keep their places.
    return xloadAs<XCabrelonSMDeviceProxy> (C_webConfigCommand, { var (webFiles), var (images), var (deviceName) });
}

//==============================================================================
XTaldorControlPhysicalDevice::XTaldorControlPhysicalDevice (XDeviceProxy* boundProxy) : XCabrelonPhysicalDevice (boundProxy) {}
XTaldorControlPhysicalDevice::~XTaldorControlPhysicalDevice() = default;

int XTaldorControlPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

bool XTaldorControlPhysicalDevice::XloadDevicePanelConfig (XCabrelonPanelConfig* panel, const String& deviceName)
{
    // This command takes no images, so the name is the second argument here and not the third as
    // in the Cabrelon panel loads. The class still derives from the Cabrelon entry, so the general
    // queries and commands above serve it as well.
    return xloadAs<XTaldorControlDeviceProxy> (XTaldorPanelCommandLoadPanelConfig, { var (panel), var (deviceName) });
}
