#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelUtility/XLogger.h"

/*  The preset operations across the project's DSP devices. Only the regeneration of missing
    entries is reached yet (the project loading steps call it); it needs the preset list's add,
    which the preset list does not offer yet, so it logs that nothing was regenerated. */
void XProjectContainer::XregenerateMissingPresetEntry()
{
    XLogger::Xlog (XLogLevelError, "XProjectContainer::XregenerateMissingPresetEntry: Preset entries not regenerated");
}
