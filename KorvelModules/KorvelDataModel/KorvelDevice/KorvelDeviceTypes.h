#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"

class XDeviceGenericParameterID;

// The outcome of a compile, validate, push or go-online step of a project, handed from step to
// step beside the message text that collects one line per problem.
enum KorvelResultStatus : int
{
    KorvelResultStatusOK = 0,
    // Something was left out (a device not pushed, for one); the step as a whole went on.
    KorvelResultStatusWarning = 1,
    KorvelResultStatusError = 2
};

// What a device's compile found of the unit it is pushed to.
enum KorvelDSPNetlistModifiedType : int
{
    KorvelDSPNetlistNotChecked = 0,          // nothing compared (offline, unmapped, or a panel kind)
    KorvelDSPNetlistUnchanged = 1,           // the unit holds what was compiled
    KorvelDSPNetlistModified = 2,            // something differs
    KorvelDSPNetlistControlIP = 3,           // reached by its control IP address, nothing to compare
    KorvelDSPNetlistSamplingRateChanged = 4  // the schematic's sampling rate differs from the unit's
};

// The maps a project's compile hands every device, keyed by the device's component ID.
using XDeviceIDMap = HashMap<short, int64>;
using XDeviceGenericParameterMap = HashMap<short, XDeviceGenericParameterID*>;
using XDeviceDSPTypeMap = HashMap<short, KorvelDSPType>;
