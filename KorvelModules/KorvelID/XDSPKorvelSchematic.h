#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XConfigImageCacheAccess.h"

// The text of the schematic document a DSP processor was compiled from, kept by the processor
// beside its netlist so that a designer tool can recover the design and the controller can
// tell whether its cached copy still matches. Carries the project facts that travel with it and
// a cache file "<deviceID>_Schematic.xml" holding exactly the buffer's bytes.
//
// The buffer's size may come from a device, so it is bounded by C_maxSchematicSize.
class XDSPKorvelSchematic : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDSPKorvelSchematic>;

    XDSPKorvelSchematic();
    ~XDSPKorvelSchematic() override = default;

    void XsetDeviceID (uint64 deviceID, const String& projectID, uint16 powerOnPreset);
    void XsetProjectGroupID (const Array<int64>& groupIDs)     { projectGroupIDs = groupIDs; }

    // A new buffer of `size` bytes (content undefined) for the caller to fill. A size above
    // C_maxSchematicSize is refused: null, with a log line, and the image keeps its buffer.
    unsigned char* XcreateSchematicBuffer (unsigned int size)  { return schematic.XcreateBuffer (size, "XcreateSchematicBuffer"); }
    unsigned char* XgetSchematicBuffer (unsigned int& size)    { return schematic.XgetBuffer (size); }

    uint64 XgetDeviceID() const                                 { return physicalDeviceID; }
    unsigned int XgetSchematicSize() const                      { return schematic.XgetSize(); }
    const String& XgetProjectID() const                         { return projectID; }
    uint16 XgetProjectPowerOnPreset() const                     { return projectPowerOnPreset; }
    const Array<int64>& XgetProjectGroupIDList() const          { return projectGroupIDs; }
    const String& XgetSchematicFileName() const                 { return schematicFileName; }

    // MD5 of the buffer, 32 lower-case hexadecimal digits; kept and returned.
    String XgenerateHash();
    const String& XgetHash() const                              { return hash; }

    // The cache leaves the stored hash alone: callers generate it next.
    bool XloadFromCacheFile();
    bool XwriteToCacheFile();

    // A whole copy of the image for a reader on another thread: the copy shares nothing with
    // this one.
    Ptr XcloneImage() const;

    // Exports the buffer to a file the user chose, replacing it whole (written beside it first,
    // then moved over it), never appending.
    bool XwriteToFile (const File& file);

    static constexpr unsigned int C_maxSchematicSize = 64u * 1024u * 1024u;
    static constexpr uint16 C_defaultPowerOnPreset = 1000;
    static const String C_cacheFileSuffix;  // "_Schematic.xml"

    // Keys of the JSON control list that Bellaforte processors report.
    static const String C_modNameTag;       // "mod_name"
    static const String C_classIDTag;       // "classID"
    static const String C_IDTag;            // "ID"
    static const String C_ctrlListTag;      // "ctrlList"
    static const String C_ctrlNameTag;      // "ctrl_name"
    static const String C_ctrlHandleTag;    // "handle"
    static const String C_ctrlMaskTag;      // "mask"
    static const String C_ctrlSizeTag;      // "size"

private:
    uint64 physicalDeviceID = 0;
    String projectID;
    uint16 projectPowerOnPreset = C_defaultPowerOnPreset;
    Array<int64> projectGroupIDs;
    String hash;
    String schematicFileName;
    XConfigImageBuffer schematic;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSPKorvelSchematic)
};
