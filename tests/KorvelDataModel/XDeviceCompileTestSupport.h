#pragma once

#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"

// What one device compile reports through its out-arguments, for the device tests that read them.
namespace XDeviceCompileTest
{
    struct XCompileOutcome
    {
        bool result = false;
        bool mapped = false;
        bool online = false;
        String name;
        KorvelDSPNetlistModifiedType modified = KorvelDSPNetlistNotChecked;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
    };

    // The ID maps a compile fills or reads; a project hands every device the same ones.
    struct XCompileMaps
    {
        XDeviceIDMap all, dsp;
        XDeviceGenericParameterMap generic;
        XDeviceDSPTypeMap types;
    };

    // Compiles the device once. `modified` is what the caller's variable holds before (a device
    // that never writes it leaves it so), `earlier` what its message holds.
    inline XCompileOutcome xcompileDevice (XBaseDevice& device, XCompileMaps& maps,
                                           KorvelDSPNetlistModifiedType modified = KorvelDSPNetlistNotChecked,
                                           const String& earlier = {})
    {
        XCompileOutcome outcome;
        outcome.modified = modified;
        outcome.message = earlier;
        outcome.result = device.XcompileDevice (maps.all, maps.dsp, maps.generic, maps.types, outcome.mapped, outcome.name,
                                                outcome.online, outcome.modified, outcome.message, outcome.status);
        return outcome;
    }

    inline XCompileOutcome xcompileDevice (XBaseDevice& device, KorvelDSPNetlistModifiedType modified = KorvelDSPNetlistNotChecked,
                                           const String& earlier = {})
    {
        XCompileMaps maps;
        return xcompileDevice (device, maps, modified, earlier);
    }
}
