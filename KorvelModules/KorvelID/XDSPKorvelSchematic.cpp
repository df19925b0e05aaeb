/*
 * Keeps one processor's schematic text in memory with its project facts and moves it to and from
 * disk. The bytes live in an XConfigImageBuffer, which does the hashing and file work, while this
 * class supplies the device ID, the cache suffix and the log prefixes. XsetDeviceID therefore has
 * to come before any cache access or export.
 */
#include "KorvelID/XDSPKorvelSchematic.h"
#include "KorvelUtility/XLogger.h"

const String XDSPKorvelSchematic::C_cacheFileSuffix ("_Schematic.xml");
const String XDSPKorvelSchematic::C_modNameTag ("mod_name");
const String XDSPKorvelSchematic::C_classIDTag ("classID");
const String XDSPKorvelSchematic::C_IDTag ("ID");
const String XDSPKorvelSchematic::C_ctrlListTag ("ctrlList");
const String XDSPKorvelSchematic::C_ctrlNameTag ("ctrl_name");
const String XDSPKorvelSchematic::C_ctrlHandleTag ("handle");
const String XDSPKorvelSchematic::C_ctrlMaskTag ("mask");
const String XDSPKorvelSchematic::C_ctrlSizeTag ("size");

namespace
{
    const String C_className ("XDSPKorvelSchematic");
}

XDSPKorvelSchematic::XDSPKorvelSchematic()
    : schematic (C_className, C_maxSchematicSize)
{
}

void XDSPKorvelSchematic::XsetDeviceID (uint64 deviceID, const String& project, uint16 powerOnPreset)
{
    physicalDeviceID = deviceID;
    projectID = project;
    projectPowerOnPreset = powerOnPreset;
}

XDSPKorvelSchematic::Ptr XDSPKorvelSchematic::XcloneImage() const
{
    // Fields are copied one by one, so a new field must be added here too. The hash is copied, not
    // computed again: a clone taken before XgenerateHash carries the source's earlier hash.
    Ptr copy (new XDSPKorvelSchematic());
    copy->physicalDeviceID = physicalDeviceID;
    copy->projectID = projectID;
    copy->projectPowerOnPreset = projectPowerOnPreset;
    copy->projectGroupIDs = projectGroupIDs;
    copy->hash = hash;
    copy->schematicFileName = schematicFileName;
    copy->schematic.XcopyFrom (schematic);
    return copy;
}

String XDSPKorvelSchematic::XgenerateHash()
{
    hash = schematic.XgenerateHash();
    return hash;
}

bool XDSPKorvelSchematic::XloadFromCacheFile()
{
    return schematic.XloadFromCacheFile (physicalDeviceID, C_cacheFileSuffix);
}

bool XDSPKorvelSchematic::XwriteToCacheFile()
{
    return schematic.XwriteToCacheFile (physicalDeviceID, C_cacheFileSuffix,
                                        C_className + "->XwriteToCacheFile: error removing old Schematic File:");
}

bool XDSPKorvelSchematic::XwriteToFile (const File& file)
{
    // ID 0 means no device was set; the export stops before the target file is touched.
    if (physicalDeviceID == 0)
    {
        XLogger::Xlog (XLogLevelError, C_className + "->XwriteToFile: Cannot read, device ID 0");
        return false;
    }

    return schematic.XwriteToFile (file, C_className + "->XwriteToFile");
}
