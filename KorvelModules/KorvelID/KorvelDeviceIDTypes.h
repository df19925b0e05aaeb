#pragma once

// The numbers that the identity records carry: the bits of the two status words and the codes
// the units report, which the records store unchanged as 32-bit numbers.

// The status word a unit reports; each enumerator is the bit's mask. Bits 21 to 31 are not used
// and are stored as the unit reports them.
enum KorvelDeviceStatusFlag : unsigned int
{
    KorvelDeviceStatusBusy = 0x1,
    KorvelDeviceStatusFlashing = 0x2,
    KorvelDeviceStatusMute = 0x4,
    KorvelDeviceStatusOverheat = 0x8,
    KorvelDeviceStatusDSPError = 0x10,
    KorvelDeviceStatusLoadingNetlist = 0x20,
    KorvelDeviceStatusUpgradingFW = 0x40,
    KorvelDeviceStatusUpdatingConfig = 0x80,
    KorvelDeviceStatusInfoUpdated = 0x100,
    KorvelDeviceStatusDSPCore1Overload = 0x200,
    KorvelDeviceStatusDSPCore2Overload = 0x400,
    KorvelDeviceStatusRecoveryInProgress = 0x800,
    KorvelDeviceStatusSamplingRateMismatch = 0x1000,
    KorvelDeviceStatusFirmwareUpgradeError = 0x2000,
    KorvelDeviceStatusFaultDCVoltage = 0x4000,
    KorvelDeviceStatusFaultOverCurrent = 0x8000,
    KorvelDeviceStatusFaultOverVoltage = 0x10000,
    KorvelDeviceStatusFaultUnderVoltage = 0x20000,
    KorvelDeviceStatusFaultOverTempShutdown = 0x40000,
    KorvelDeviceStatusFaultOverTempWarning = 0x80000,
    KorvelDeviceStatusFaultAmpShutdown = 0x100000
};

// The status word this program keeps about a unit; each enumerator is the bit's mask.
enum KorvelDeviceLocalStatusFlag : unsigned int
{
    KorvelDeviceLocalStatusActionInProgress = 0x1,
    KorvelDeviceLocalStatusRTCError = 0x2,
    KorvelDeviceLocalStatusFirmwareOutdated = 0x4,
    KorvelDeviceLocalStatusFirmwareMajorOutdated = 0x8,
    KorvelDeviceLocalStatusRTCAhead = 0x10,
    KorvelDeviceLocalStatusMainBoardFirmwareOutdated = 0x20,
    KorvelDeviceLocalStatusConfigLoadError = 0x40,
    KorvelDeviceLocalStatusNonDefaultConfig = 0x80
};

// The console-application code a Cabrelon unit reports; the meaning of the codes is the units'.
enum KorvelConsoleAppFlag : int
{
    KorvelConsoleAppNone = 0
};

// Wall-plate settings, in the order of the settings' name tables.
enum KorvelBluetoothConnectMode : int
{
    KorvelBluetoothConnectManual = 0,
    KorvelBluetoothConnectReconnect = 1
};

enum KorvelBluetoothProfile : int
{
    KorvelBluetoothProfileHFP = 0,
    KorvelBluetoothProfileA2DPAVRCP = 1,
    KorvelBluetoothProfileHFPA2DPAVRCP = 2
};

enum KorvelUSBConnectionType : int
{
    KorvelUSBSpeakerphoneNoAEC = 0,
    KorvelUSBSpeakerphoneAEC = 1,
    KorvelUSBLineInOut = 2
};
