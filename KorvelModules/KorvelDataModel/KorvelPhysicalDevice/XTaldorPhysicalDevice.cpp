#include "KorvelDataModel/KorvelPhysicalDevice/XTaldorPhysicalDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelProxy/KorvelDeviceProxy/XQvdMerlaDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorDeviceProxy.h"
#include "KorvelProxy/KorvelDeviceProxy/XTaldorPanelDeviceProxies.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XTaldorDeviceID.h"

namespace
{
    // Whether the card a unit reports in a place fits the card expected there: the same ID, no
    // board definition for the reported ID (an empty place reports 0 and matches anything), or
    // a board that lists the expected card among its affiliated ones.
    bool xcardMatches (int reported, int expected)
    {
        if (reported == expected || reported == 0)
            return true;

        const auto definition = XDefinitionLibraryManager::XgetInstance()->XgetDefinition ((unsigned int) reported);
        const auto* board = dynamic_cast<const XIOBoardDefinition*> (definition.get());
        return board == nullptr || board->XisAffeliateCard ((KorvelObjectID) expected);
    }

    // The recovery packages whose boot ID is not compared with the model's: they carry the boot
    // image of another board or a generic one.
    bool xrecoveryKeepsItsOwnBootID (KorvelTaldorRecoveryType recoveryType)
    {
        switch ((int) recoveryType)
        {
            case 4: case 5: case 9: case 10: case 11: case 12: case 13:
                return true;
            default:
                return false;
        }
    }

    // "<expected>-><actual>": the model's boot ID in hex without leading zeros, the file's two
    // bytes each padded with a blank to two hex digits (the way the family has always shown it).
    String xbootIDMismatch (int modelBootID, uint8 fileHi, uint8 fileLo)
    {
        return String::toHexString (modelBootID) + "->" + String::formatted ("%2x%2x", (unsigned int) fileHi, (unsigned int) fileLo);
    }
}

//==============================================================================
XTaldorPhysicalDevice::XTaldorPhysicalDevice (XDeviceProxy* boundProxy)
    : XCabrelonPhysicalDevice (boundProxy)
{
}

XTaldorPhysicalDevice::~XTaldorPhysicalDevice() = default;

//==============================================================================
// Queries.
bool XTaldorPhysicalDevice::XisIOCardConfigurable() const
{
    const auto definition = xaskAs<XTaldorDeviceProxy> (XTaldorDeviceDefinition::Ptr(), &XTaldorDeviceProxy::XgetDeviceDefinitionCache);
    return definition != nullptr && definition->XisIOCardConfigurable();
}

bool XTaldorPhysicalDevice::XisDanteConfigurable() const
{
    const auto definition = xaskAs<XTaldorDeviceProxy> (XTaldorDeviceDefinition::Ptr(), &XTaldorDeviceProxy::XgetDeviceDefinitionCache);
    return definition != nullptr && definition->XisDanteOptionAvailable();
}

int XTaldorPhysicalDevice::XgetDeviceMaxIOSlots() const
{
    const auto definition = xaskAs<XTaldorDeviceProxy> (XTaldorDeviceDefinition::Ptr(), &XTaldorDeviceProxy::XgetDeviceDefinitionCache);
    return definition != nullptr ? definition->XgetDeviceMaxIOSlots() : 0;
}

int XTaldorPhysicalDevice::XgetCardID (unsigned int slotIndex) const
{
    return xaskAs<XTaldorDeviceProxy> (0, &XTaldorDeviceProxy::XgetCardID, slotIndex);
}

int XTaldorPhysicalDevice::XgetCardDanteID() const
{
    return xaskAs<XTaldorDeviceProxy> (0, &XTaldorDeviceProxy::XgetCardDanteID);
}

bool XTaldorPhysicalDevice::XhasLogfile() const
{
    return xaskAs<XTaldorDeviceProxy> (false, &XTaldorDeviceProxy::XhasLogfile);
}

bool XTaldorPhysicalDevice::XcomparePhysicalCardID (const Array<int>& expectedCards, int expectedDanteCard) const
{
    const int compared = jmin (C_maxIOSlotCount, expectedCards.size());

    for (int slot = 0; slot < compared; ++slot)
        if (! xcardMatches (XgetCardID ((unsigned int) slot), expectedCards.getUnchecked (slot)))
            return false;

    return xcardMatches (XgetCardDanteID(), expectedDanteCard);
}

//==============================================================================
// Commands.
bool XTaldorPhysicalDevice::XreadLogfile (const String& localPath)
{
    return xcommandAs<XTaldorDeviceProxy> (XTaldorDeviceCommandReadLogFile, { var (localPath) });
}

bool XTaldorPhysicalDevice::XbootDeviceIntoRecoveryMode()
{
    auto* taldor = xgetProxyAs<XTaldorDeviceProxy>();
    return taldor != nullptr && taldor->XbootDeviceIntoRecoveryMode();
}

bool XTaldorPhysicalDevice::XreconnectWanDevice()
{
    auto* taldor = xgetProxyAs<XTaldorDeviceProxy>();
    return taldor != nullptr && taldor->XisWanBasedDevice()
        && xcommandAs<XTaldorDeviceProxy> (XTaldorDeviceCommandWanInfoQuery, {});
}

XProxyCommandArguments XTaldorPhysicalDevice::xpanelArguments (XCabrelonPanelConfig* panel, const String& luaDriverList,
                                                               const String& deviceName)
{
    return { var (panel), var (luaDriverList), var (deviceName) };
}

//==============================================================================
// Firmware. Each attempt that gets past its first checks makes a new image the entry's; an
// image that did not load, prepare or validate is let go at once and never queued.
bool XTaldorPhysicalDevice::XperformDeviceFirmwareUpgrade (KorvelFirmwareType type, KorvelTaldorFWUpgradeType,
                                                           File& file, String& errorText)
{
    return xupgradeWholeUnit (xgetProxyAs<XTaldorDeviceProxy>(), new XTaldorFirmware(), type, KorvelFirmwareTypeTaldor,
                              file, errorText);
}

bool XTaldorPhysicalDevice::xrefuseLoad (const String& loaderMessage, String& errorText)
{
    xsetFirmware (nullptr);
    errorText = loaderMessage.isNotEmpty() ? loaderMessage : XLiteral::XgetString (C_fileLoadErrorMessageID);
    return false;
}

bool XTaldorPhysicalDevice::xperformCPUAndMainBoardUpgrade (XCabrelonDeviceProxy* requiredProxy, KorvelFirmwareType type,
                                                            KorvelTaldorFWUpgradeType upgradeType, File& file, String& errorText)
{
    if (requiredProxy == nullptr)
        return false;

    const int bootID = requiredProxy->XgetDeviceBootID();
    if (bootID == 0 || dynamic_cast<const XTaldorDeviceID*> (XgetDeviceIDObj().get()) == nullptr)
        return false;

    if (! xisOnlineForFirmware (*requiredProxy, errorText))
        return false;

    XTaldorFirmware::Ptr image (new XTaldorFirmware());
    xsetFirmware (image.get());

    // Only a package holding both images, both loaded and made for this model, is sent; an
    // empty image would only be refused later by the proxy, out of the caller's sight.
    String reason;
    const bool ready = type == KorvelFirmwareTypeTaldor
                    && image->XisFirmwareIncludeCPUAndMain (bootID, file, reason)
                    && image->XloadFirmwareIncludeCPUAndMain (bootID, type, upgradeType, file)
                    && image->XvalidateFirmwareData (bootID, 0, reason);

    if (! ready)
        return xrefuseLoad (reason, errorText);

    return requiredProxy->XloadFirmwareFile (image.get(), errorText);
}

bool XTaldorPhysicalDevice::XperformDeviceNetworkRecovery (KorvelFirmwareType type, File& file, String& errorText)
{
    auto* taldor = xgetProxyAs<XTaldorDeviceProxy>();
    if (taldor == nullptr || ! xisOnlineForFirmware (*taldor, errorText))
        return false;

    const bool taldorBoard = type == KorvelFirmwareTypeTaldor;
    const int bootID = taldor->XgetDeviceBootID();
    if ((! taldorBoard && type != KorvelFirmwareTypePebar) || bootID == 0
        || bootID != XTaldorRecoveryFirmware::XValidategetFWFileBootID (file))
    {
        errorText = XLiteral::XgetString (C_bootIDNotSupportedMessageID);
        return false;
    }

    XTaldorRecoveryFirmware::Ptr image (new XTaldorRecoveryFirmware (KorvelTaldorRecoveryNetwork));
    xsetFirmware (image.get());

    const bool ready = image->XloadDataFromFirmwareFile (type, file)
                    && (taldorBoard ? image->XprepareTaldorNetworkRecoveryBuffer()
                                    : image->XpreparePebarNetworkRecoveryBuffer());
    if (! ready)
    {
        errorText = XLiteral::XgetString (C_fileLoadErrorMessageID);
        xsetFirmware (nullptr);
        return false;
    }

    return taldor->XloadFirmwareFile (image.get(), errorText);
}

bool XTaldorPhysicalDevice::XperformDeviceUSBFirmwareRecovery (KorvelTaldorRecoveryType recoveryType, const String& serialPortName,
                                                               File& file, String& errorText)
{
    auto* taldor = xgetProxyAs<XTaldorDeviceProxy>();
    if (taldor == nullptr)
        return false;

    XTaldorRecoveryFirmware::Ptr image (new XTaldorRecoveryFirmware (recoveryType));
    xsetFirmware (image.get());

    const int bootID = taldor->XgetDeviceBootID();
    if (bootID == 0 || ! image->XloadDataFromFirmwareFile (KorvelFirmwareTypeTaldor, file))
    {
        errorText = XLiteral::XgetString (C_fileLoadErrorMessageID);
        xsetFirmware (nullptr);
        return false;
    }

    const auto hi = image->XgetBootIDHi(), lo = image->XgetBootIDLo();
    if (! xrecoveryKeepsItsOwnBootID (recoveryType) && (hi != ((bootID >> 8) & 0xff) || lo != (bootID & 0xff)))
    {
        errorText = XLiteral::XgetString (C_invalidFileTypeMessageID) + xbootIDMismatch (bootID, hi, lo);
        xsetFirmware (nullptr);
        return false;
    }

    image->XsetSerialPortName (serialPortName);
    return taldor->XloadUSBFirmwareFile (image.get(), errorText);
}

//==============================================================================
XVawenPhysicalDevice::XVawenPhysicalDevice (XDeviceProxy* boundProxy)
    : XTaldorPhysicalDevice (boundProxy)
{
}

XVawenPhysicalDevice::~XVawenPhysicalDevice() = default;

int XVawenPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

bool XVawenPhysicalDevice::XloadDeviceWallPanelConfig (XCabrelonPanelConfig* panel, const String& luaDriverList,
                                                       const String& deviceName)
{
    return xloadPanelConfigAs<XVawenDeviceProxy> (panel, luaDriverList, deviceName);
}

//==============================================================================
XQvdMerlaPhysicalDevice::XQvdMerlaPhysicalDevice (XDeviceProxy* boundProxy)
    : XVawenPhysicalDevice (boundProxy)
{
}

XQvdMerlaPhysicalDevice::~XQvdMerlaPhysicalDevice() = default;

int XQvdMerlaPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

bool XQvdMerlaPhysicalDevice::XperformDeviceFirmwareUpgrade (KorvelFirmwareType type, KorvelTaldorFWUpgradeType upgradeType,
                                                             File& file, String& errorText)
{
    return xperformCPUAndMainBoardUpgrade (xgetProxyAs<XQvdMerlaDeviceProxy>(), type, upgradeType, file, errorText);
}

//==============================================================================
XPalvetPhysicalDevice::XPalvetPhysicalDevice (XDeviceProxy* boundProxy)
    : XTaldorPhysicalDevice (boundProxy)
{
}

XPalvetPhysicalDevice::~XPalvetPhysicalDevice() = default;

int XPalvetPhysicalDevice::XgetNetworkViewGUIObjectID() const
{
    return C_networkViewGUIObjectID;
}

bool XPalvetPhysicalDevice::XperformDeviceFirmwareUpgrade (KorvelFirmwareType type, KorvelTaldorFWUpgradeType,
                                                           File& file, String& errorText)
{
    auto* palvet = xgetProxyAs<XPalvetDeviceProxy>();
    if (palvet == nullptr || ! xisOnlineForFirmware (*palvet, errorText))
        return false;

    // Only the controller application's own package; another type keeps the caller's text.
    if (type != KorvelFirmwareTypePalvetController)
    {
        xsetFirmware (nullptr);
        return false;
    }

    auto* image = xloadNewFirmware (new XKorvelFirmware(), type, file, errorText);
    return image != nullptr && palvet->XloadFirmwareFile (image, errorText);
}

bool XPalvetPhysicalDevice::XloadDevicePanelConfig (XCabrelonPanelConfig* panel, const String& luaDriverList,
                                                    const String& deviceName)
{
    return xloadPanelConfigAs<XPalvetDeviceProxy> (panel, luaDriverList, deviceName);
}
