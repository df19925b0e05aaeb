#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XUtility.h"

const String XTaldorDeviceID::C_elementName ("DEVICE_TALDOR");

void XTaldorDeviceID::XsetDeviceLocalPassword (const char* bytes, int fieldWidth)
{
    localPassword = xtextFromField (bytes, fieldWidth, C_passwordLimit);
}

void XTaldorDeviceID::XsetDevicePassword (const char* bytes, int fieldWidth)
{
    devicePassword = xtextFromField (bytes, fieldWidth, C_passwordLimit);
}

String XTaldorDeviceID::XextractMainBoardVersionFromVersionString() const
{
    const int separator = mainBoardVersion.indexOfChar ('-');
    return separator < 0 ? mainBoardVersion : mainBoardVersion.substring (0, separator);
}

String XTaldorDeviceID::XextractFrontPanelVersionFromVersionString() const
{
    const int separator = mainBoardVersion.indexOfChar ('-');
    return separator < 0 ? String() : mainBoardVersion.substring (separator + 1);
}

void XTaldorDeviceID::XsetDeviceMemoryUsage (int dm1, int dm2, int pm1, int pm2, int em1, int em2)
{
    const int figures[] = { dm1, dm2, pm1, pm2, em1, em2 };
    std::copy (std::begin (figures), std::end (figures), memoryUsage);
}

//==============================================================================
int XTaldorDeviceID::XgetCardID (unsigned int slot) const
{
    return slot < C_cardSlotCount ? cards[slot].id : 0;
}

void XTaldorDeviceID::XsetCardID (unsigned int slot, int id)
{
    if (slot < C_cardSlotCount)
        cards[slot].id = id;
}

KorvelTaldorDeviceIOBoardType XTaldorDeviceID::XgetCardType (unsigned int slot) const
{
    return slot < C_cardSlotCount ? cards[slot].type : KorvelTaldorDeviceIOBoardNone;
}

void XTaldorDeviceID::XsetCardType (unsigned int slot, KorvelTaldorDeviceIOBoardType type)
{
    if (slot < C_cardSlotCount)
        cards[slot].type = type;
}

const String& XTaldorDeviceID::XgetCardVersion (unsigned int slot) const
{
    return slot < C_cardSlotCount ? cards[slot].version : XUtility::C_stringEmpty;
}

void XTaldorDeviceID::XsetCardVersion (unsigned int slot, const String& version)
{
    if (slot < C_cardSlotCount)
        cards[slot].version = version;
}

bool XTaldorDeviceID::XisTheSameCardConfig (const XDeviceID* other) const
{
    const auto* taldor = dynamic_cast<const XTaldorDeviceID*> (other);
    if (taldor == nullptr || cardDanteID != taldor->cardDanteID || cardDanteType != taldor->cardDanteType)
        return false;

    for (unsigned int slot = 0; slot < C_cardSlotCount; ++slot)
        if (cards[slot].id != taldor->cards[slot].id || cards[slot].type != taldor->cards[slot].type)
            return false;

    return true;
}

//==============================================================================
bool XTaldorDeviceID::XisTheSameID (const XDeviceID* other) const
{
    const auto* taldor = dynamic_cast<const XTaldorDeviceID*> (other);
    if (taldor == nullptr || ! XDeviceID::XisTheSameID (other))
        return false;

    if (! (devicePassword == taldor->devicePassword
           && controlPort == taldor->controlPort
           && updatePort == taldor->updatePort
           && serialNumber == taldor->serialNumber
           && mainBoardVersion == taldor->mainBoardVersion
           && dantePorts[0].XisSame (taldor->dantePorts[0], true)
           && dantePorts[1].XisSame (taldor->dantePorts[1], true)
           && wanBased == taldor->wanBased
           && std::memcmp (dnsIP, taldor->dnsIP, sizeof (dnsIP)) == 0
           && ntpEnabled == taldor->ntpEnabled
           && timeZone == taldor->timeZone
           && upgrading == taldor->upgrading
           && samplingRate == taldor->samplingRate
           && supportPebarRecovery == taldor->supportPebarRecovery
           && cardDanteID == taldor->cardDanteID
           && cardDanteType == taldor->cardDanteType))
        return false;

    for (unsigned int slot = 0; slot < C_cardSlotCount; ++slot)
    {
        const auto& mine = cards[slot];
        const auto& theirs = taldor->cards[slot];
        if (mine.id != theirs.id || mine.type != theirs.type || mine.version != theirs.version)
            return false;
    }

    return true;
}

void XTaldorDeviceID::XcopyFromIDObject (const XDeviceID* other, bool skipImageState)
{
    XDeviceID::XcopyFromIDObject (other, skipImageState);

    const auto* taldor = dynamic_cast<const XTaldorDeviceID*> (other);
    if (taldor == nullptr || taldor == this)
        return;

    controlPort = taldor->controlPort;
    updatePort = taldor->updatePort;
    serialNumber = taldor->serialNumber;
    mainBoardVersion = taldor->mainBoardVersion;
    // A fresh device-information record never knows the password the user entered here.
    if (! skipImageState)
        localPassword = taldor->localPassword;
    devicePassword = taldor->devicePassword;
    samplingRate = taldor->samplingRate;
    supportPebarRecovery = taldor->supportPebarRecovery;
    cardDanteID = taldor->cardDanteID;
    cardDanteType = taldor->cardDanteType;
    for (unsigned int slot = 0; slot < C_cardSlotCount; ++slot)
        cards[slot] = taldor->cards[slot];
    dantePorts[0] = taldor->dantePorts[0];
    dantePorts[1] = taldor->dantePorts[1];
    wanBased = taldor->wanBased;
    std::memcpy (dnsIP, taldor->dnsIP, sizeof (dnsIP));
    ntpEnabled = taldor->ntpEnabled;
    timeZone = taldor->timeZone;
    temperature = taldor->temperature;
    std::memcpy (memoryUsage, taldor->memoryUsage, sizeof (memoryUsage));

    btEnable = taldor->btEnable;
    btBroadcastName = taldor->btBroadcastName;
    btPairing = taldor->btPairing;
    btLedEnable = taldor->btLedEnable;
    btConnectionMode = taldor->btConnectionMode;
    btSupportedProfile = taldor->btSupportedProfile;
    btPINEnable = taldor->btPINEnable;
    btPinCode = taldor->btPinCode;
    usbEnable = taldor->usbEnable;
    usbName = taldor->usbName;
    usbConnectionType = taldor->usbConnectionType;
    for (int index = 0; index < 5; ++index)
    {
        ampNames[index] = taldor->ampNames[index];
        ampStatus[index] = taldor->ampStatus[index];
    }
    std::memcpy (ampTests, taldor->ampTests, sizeof (ampTests));
    ampTestTone = taldor->ampTestTone;
    ampTestVolume = taldor->ampTestVolume;
    ampStartTest = taldor->ampStartTest;

    if (! skipImageState)
    {
        netlistSize = taldor->netlistSize;
        netlistHash = taldor->netlistHash;
        schematicSize = taldor->schematicSize;
        schematicHash = taldor->schematicHash;
        schedulerEnable = taldor->schedulerEnable;
        controllerEnable = taldor->controllerEnable;
        schedulerHash = taldor->schedulerHash;
        controllerHash = taldor->controllerHash;
        projectFileHash = taldor->projectFileHash;
        palvetConfigHash = taldor->palvetConfigHash;
    }
}

//==============================================================================
bool XTaldorDeviceID::XloadDeviceIDXMLAttribute (const XmlElement* element)
{
    if (! XDeviceID::XloadDeviceIDXMLAttribute (element))
        return false;

    controlPort = xreadUnsigned32Attribute (element, "CONTROL_PORT");
    updatePort = xreadUnsigned32Attribute (element, "UPDATE_PORT");
    serialNumber = element->getStringAttribute ("SERIAL_NO");
    localPassword = element->getStringAttribute ("LOCAL_PASS");
    devicePassword = element->getStringAttribute ("PASSWORD0");
    mainBoardVersion = element->getStringAttribute ("MAIN_VER");
    dantePorts[0].XloadXMLAttribute (element, 1, true);
    dantePorts[1].XloadXMLAttribute (element, 2, true);
    xreadAddressAttribute (element, "DNS_IP", dnsIP);
    wanBased = xreadFlagAttribute (element, "REMOTE");
    ntpEnabled = xreadFlagAttribute (element, "NTP");
    timeZone = element->getStringAttribute ("TIMEZONE");
    schedulerEnable = xreadFlagAttribute (element, "SCHEDULER");
    schedulerHash = element->getStringAttribute ("SCH_HASH");
    controllerEnable = xreadFlagAttribute (element, "CONTROLLER");
    controllerHash = element->getStringAttribute ("CTL_HASH");
    projectFileHash = element->getStringAttribute ("PRJ_HASH");
    palvetConfigHash = element->getStringAttribute ("PLV_HASH");
    netlistSize = xreadUnsigned32Attribute (element, "NETLIST_SIZE");
    netlistHash = element->getStringAttribute ("NETLIST_HASH");
    schematicSize = xreadUnsigned32Attribute (element, "SCHEMATIC_SIZE");
    schematicHash = element->getStringAttribute ("SCHEMATIC_HASH");
    samplingRate = (KorvelDSPSamplingRate) element->getIntAttribute ("SAMPLING_RATE", 0);
    supportPebarRecovery = xreadFlagAttribute (element, "PEBAR_RECOVERY");
    upgrading = xreadFlagAttribute (element, "UPGRADING");

    for (unsigned int slot = 0; slot < C_cardSlotCount; ++slot)
    {
        const String number (slot + 1);
        cards[slot].id = element->getIntAttribute ("CARD_" + number, 0);
        cards[slot].type = (KorvelTaldorDeviceIOBoardType) element->getIntAttribute ("CARDTYPE_" + number, 0);
        cards[slot].version = element->getStringAttribute ("CARD_VER_" + number);
    }

    cardDanteID = element->getIntAttribute ("CARD_DANTE", 0);
    cardDanteType = (KorvelTaldorDeviceIOBoardType) element->getIntAttribute ("CARD_DANTETYPE", 0);
    return true;
}

bool XTaldorDeviceID::XupdateDeviceIDXML (FileOutputStream* stream)
{
    return xupdateDeviceIDXMLElement (stream, C_elementName);
}

bool XTaldorDeviceID::XupdateDeviceIDXMLAttribute (FileOutputStream* stream)
{
    const auto textIfSet = [stream] (const char* name, const String& value)
    {
        return value.isEmpty() || xappendTextAttribute (stream, name, value);
    };
    const auto portIfSet = [stream] (const char* name, unsigned int port)
    {
        return port == 0 || xappendAttribute (stream, name, String ((uint64) port));
    };
    const auto trueIfSet = [stream] (const char* name, bool value)
    {
        return ! value || xappendFlagAttribute (stream, name, true);
    };

    if (! (XDeviceID::XupdateDeviceIDXMLAttribute (stream)
           && portIfSet ("CONTROL_PORT", controlPort)
           && portIfSet ("UPDATE_PORT", updatePort)
           && textIfSet ("SERIAL_NO", serialNumber)
           && textIfSet ("LOCAL_PASS", localPassword)
           && textIfSet ("PASSWORD0", devicePassword)
           && textIfSet ("MAIN_VER", mainBoardVersion)
           && xappendAttribute (stream, "LAST_RECALLED_PRESET", String ((int) lastRecalledPreset))
           && xappendAttribute (stream, "UNINIT", String ((int) uninitializedFlag))
           && dantePorts[0].XupdateXMLAttribute (stream, 1, true)
           && dantePorts[1].XupdateXMLAttribute (stream, 2, true)
           && xappendAddressAttribute (stream, "DNS_IP", dnsIP)
           && trueIfSet ("REMOTE", wanBased)
           && xappendFlagAttribute (stream, "NTP", ntpEnabled)
           && textIfSet ("TIMEZONE", timeZone)
           && xappendFlagAttribute (stream, "SCHEDULER", schedulerEnable)
           && xappendTextAttribute (stream, "SCH_HASH", schedulerHash)
           && xappendFlagAttribute (stream, "CONTROLLER", controllerEnable)
           && xappendTextAttribute (stream, "CTL_HASH", controllerHash)
           && xappendTextAttribute (stream, "PRJ_HASH", projectFileHash)
           && xappendTextAttribute (stream, "PLV_HASH", palvetConfigHash)
           && xappendAttribute (stream, "NETLIST_SIZE", String ((uint64) netlistSize))
           && xappendTextAttribute (stream, "NETLIST_HASH", netlistHash)
           && xappendAttribute (stream, "SCHEMATIC_SIZE", String ((uint64) schematicSize))
           && xappendTextAttribute (stream, "SCHEMATIC_HASH", schematicHash)
           && xappendAttribute (stream, "SAMPLING_RATE", String ((int) samplingRate))
           && trueIfSet ("PEBAR_RECOVERY", supportPebarRecovery)
           && trueIfSet ("UPGRADING", upgrading)))
        return false;

    // Card versions come from the devices: escaped like every other text.
    for (unsigned int slot = 0; slot < C_cardSlotCount; ++slot)
    {
        const auto& card = cards[slot];
        if (card.id == 0)
            continue;

        const String number (slot + 1);
        if (! (xappendAttribute (stream, "CARD_" + number, String (card.id))
               && xappendAttribute (stream, "CARDTYPE_" + number, String ((int) card.type))
               && xappendTextAttribute (stream, "CARD_VER_" + number, card.version)))
            return false;
    }

    return (cardDanteID == 0 || xappendAttribute (stream, "CARD_DANTE", String (cardDanteID)))
        && (cardDanteType == KorvelTaldorDeviceIOBoardNone
            || xappendAttribute (stream, "CARD_DANTETYPE", String ((int) cardDanteType)));
}

std::unique_ptr<XDeviceID> XTaldorDeviceID::XcloneDeviceID() const
{
    return std::unique_ptr<XDeviceID> (new XTaldorDeviceID (*this));
}
