#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelUtility/XLogger.h"

// Placeholders until the compile, the resource accounting and the validation are written: each
// refuses, logged, so that nothing takes an unchecked schematic for a checked one.
namespace
{
    bool xnotBuilt (const char* operation)
    {
        XLogger::Xlog (XLogLevelError, String ("XSchematicContainer::") + operation + ": Not Yet Implemented");
        return false;
    }
}

bool XSchematicContainer::XcompileSchematic (XBaseDevice*, XDSPKorvelNetlist*, XDSPKorvelPreset*, XDSPKorvel3rdPartyControlConfig*,
                                             KorvelResultStatus& status, String&)
{
    status = KorvelResultStatusError;
    return xnotBuilt ("XcompileSchematic");
}

bool XSchematicContainer::XvalidateSchematic (XBaseDevice*, KorvelResultStatus& status, String&)
{
    status = KorvelResultStatusError;
    return xnotBuilt ("XvalidateSchematic");
}

bool XSchematicContainer::XvalidateDSPModules (XBaseDevice*, XPhysicalDevice*, String&)     { return xnotBuilt ("XvalidateDSPModules"); }
bool XSchematicContainer::XreValidateDSPModule (const String&, String&)                     { return xnotBuilt ("XreValidateDSPModule"); }
bool XSchematicContainer::XvalidateDSPModuleExclusiveID (const Array<int>&, String&)        { return xnotBuilt ("XvalidateDSPModuleExclusiveID"); }
bool XSchematicContainer::XcheckParentDeviceCardConfig (KorvelDSPSamplingRate, String&)     { return xnotBuilt ("XcheckParentDeviceCardConfig"); }
void XSchematicContainer::XremoveInvalidParentDeviceCardConfig (KorvelDSPSamplingRate)      { xnotBuilt ("XremoveInvalidParentDeviceCardConfig"); }
void XSchematicContainer::XupdateSchematicResource()                                         { xnotBuilt ("XupdateSchematicResource"); }
bool XSchematicContainer::XcheckDSPModuleCountReached (KorvelObjectID, unsigned int)        { return xnotBuilt ("XcheckDSPModuleCountReached"); }
unsigned int XSchematicContainer::XcheckNumberOfLimitedPowerDSPParameter()                  { xnotBuilt ("XcheckNumberOfLimitedPowerDSPParameter"); return 0; }

void XSchematicContainer::xreGenerateSchematicResource (bool, int, int, unsigned int& mipsUsed, unsigned int* memoryUsed)
{
    mipsUsed = 0;
    for (int k = 0; k < C_memoryKindCount; ++k)
        memoryUsed[k] = 0;
}
