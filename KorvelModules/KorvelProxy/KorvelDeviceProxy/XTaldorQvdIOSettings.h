#pragma once

#include "KorvelJuceCoreHeader.h"
#include <vector>

// One setting or command a wall plate is sent from its setup screens, by the setter of the same
// name. The value is a bool for the switches, an int for the modes, the USB connection type and
// the amplifier's numbers, a text for the names and the PIN code, and nothing for the commands.
// ReadUSB is no send: it reads the USB settings back into the record (as command 42 does).
enum class XTaldorQvdIOSetting : int
{
    BTEnable, BTBroadcastName, BTPairing, BTConnectionMode, BTLEDEnable, BTSupportedProfile, BTPINEnable, BTPINCode,
    BTClearPairing, BTDisconnect, BTConfigApply,
    USBEnable, USBName, USBConnectionType, USBConfigApply,
    AmpMicName, AmpCh1Name, AmpCh2Name, AmpCh3Name, AmpCh4Name, AmpCh1Test, AmpCh2Test, AmpCh3Test, AmpCh4Test,
    AmpTestTone, AmpTestVolume, AmpStartTest,
    ReadUSB
};

struct XTaldorQvdIOSend
{
    XTaldorQvdIOSetting setting;
    var value;
};

// The sends of one user action, in the order the unit is to get them.
using XTaldorQvdIOSends = std::vector<XTaldorQvdIOSend>;
