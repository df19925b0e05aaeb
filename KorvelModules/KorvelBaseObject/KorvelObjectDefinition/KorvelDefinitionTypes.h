#pragma once

// The numbers that the definitions share with the model: IO coordinates, DSP families, sampling
// rates and memory kinds, and the codes of the definition libraries.

// The kind of an IO point (the connectivity model makes one kind of point per value).
enum KorvelIOType : int
{
    KorvelIOTypeLocalAudio = 0,
    KorvelIOTypeLocalLogic = 1,
    KorvelIOTypeNetworkAudio = 2,
    KorvelIOTypeNetworkLogic = 3,
    KorvelIOTypeSystemAudio = 4,
    KorvelIOTypeSystemLogic = 5,
    KorvelIOTypeLocalControl = 6,
    KorvelIOTypeNetworkControl = 7,
    KorvelIOTypeSystemControl = 8,
    KorvelIOTypeSystemEthernet = 9,
    KorvelIOTypeSystemRS232 = 10,
    KorvelIOTypeSystemRS485 = 11,
    KorvelIOTypeSystemPot = 12,
    KorvelIOTypeDanteDetail = 13,
    KorvelIOTypeHWAudio = 14,
    KorvelIOTypeHWLogic = 15,
    KorvelIOTypeHWControl = 16,
    KorvelIOTypeCTLLogic = 17,
    KorvelIOTypeCTLNumeric = 18,
    KorvelIOTypeCTLByteStream = 19,
    KorvelIOTypeSystemUSB = 20,
    KorvelIOTypeCount = 21
};

enum KorvelIOBehavior : int
{
    KorvelIOBehaviorInput = 0,
    KorvelIOBehaviorOutput = 1,
    KorvelIOBehaviorInOut = 2,
    KorvelIOBehaviorCount = 3
};

// Groups 0 and 3 are built once per component, group 1 once per input group and group 2 once
// per output group; IO cards take their points from group 3.
enum KorvelIOGroupType : int
{
    KorvelIOGroupFixed = 0,
    KorvelIOGroupInput = 1,
    KorvelIOGroupOutput = 2,
    KorvelIOGroupCard = 3,
    KorvelIOGroupCount = 4
};

// 4 stands for every rate where a board states the rate it supports.
enum KorvelDSPSamplingRate : int
{
    KorvelDSPSamplingRate48K = 0,
    KorvelDSPSamplingRate96K = 1,
    KorvelDSPSamplingRate192K = 2,
    KorvelDSPSamplingRateCount = 3,
    KorvelDSPSamplingRateAll = 4
};

// The DSP type of a device model; as the index of a module's per-family costs, 0 is the
// Cabrelon family and 1 the Taldor family.
enum KorvelDSPType : int
{
    KorvelDSPTypeCabrelon = 0,
    KorvelDSPTypeTaldor = 1,
    KorvelDSPTypeCount = 2
};

// The seven kinds of DSP memory that module costs and processor budgets are given in.
enum KorvelDSPMemoryType : int
{
    KorvelDSPMemoryType0 = 0,
    KorvelDSPMemoryTypeCount = 7
};

enum KorvelDSPParameterMiniControlType : int
{
    KorvelDSPParameterMiniControlNone = 0,
    KorvelDSPParameterMiniControlDial = 1,
    KorvelDSPParameterMiniControlButton = 2,
    KorvelDSPParameterMiniControlDialButton = 3
};

// The board code that a Taldor device reports per card slot. The codes are the devices' own;
// the device-model definitions map 0 to 22.
enum KorvelTaldorDeviceIOBoardType : int
{
    KorvelTaldorDeviceIOBoardNone = 0,
    KorvelTaldorDeviceIOBoardTypeCount = 23
};

// Which tables the definition library manager loads.
enum KorvelLibraryMode : int
{
    KorvelLibraryModeConsole = 0,
    KorvelLibraryModeController = 1,
    KorvelLibraryModeDeviceModel = 2
};

// The number of a definition library in the per-type operations of the manager.
enum KorvelDefintionLibraryType : int
{
    KorvelDefintionLibraryIO = 0,
    KorvelDefintionLibraryLink = 1,
    KorvelDefintionLibraryDeviceModel = 2,
    KorvelDefintionLibraryProcessor = 3,
    KorvelDefintionLibraryIOBoard = 4,
    KorvelDefintionLibraryControl = 5,
    KorvelDefintionLibraryContainer = 6,
    KorvelDefintionLibraryEditor = 7,
    KorvelDefintionLibraryMiniPanel = 8,
    KorvelDefintionLibraryDSP = 9,
    KorvelDefintionLibraryControlLogic = 10,
    KorvelDefintionLibrarySystemComponent = 11,
    KorvelDefintionLibraryCabrelonDevice = 12,
    KorvelDefintionLibraryTaldorDevice = 13,
    KorvelDefintionLibrary3rdPartyControl = 14,
    KorvelDefintionLibraryGenericControl = 15,
    KorvelDefintionLibraryGenericProtocol = 16,
    KorvelDefintionLibraryAWDSP = 17,
    KorvelDefintionLibraryTypeCount = 18
};
