#pragma once

#include "KorvelJuceGraphicsHeader.h"

#include <functional>

class XDSPKorvelNetlist;
class XDSPKorvelSchematic;
class XDSPKorvelPreset;
class XDSPKorvel3rdPartyControlConfig;

/*  The copies a DSP device proxy of any family keeps of what its processor holds: netlist,
    schematic, preset slots and 3rd-party control table. The proxy owns the copies and guards them
    with its image lock; this works on them for it and never takes a lock itself. Log texts are the
    caller's, so that each family keeps its own lines. */
class XDSPImageCopies
{
public:
    XDSPImageCopies (XDSPKorvelNetlist& netlist, XDSPKorvelSchematic& schematic, XDSPKorvelPreset& preset,
                     XDSPKorvel3rdPartyControlConfig& thirdParty) noexcept
        : netlistCopy (netlist), schematicCopy (schematic), presetCopy (preset), thirdPartyCopy (thirdParty) {}

    // Every copy made to belong to `deviceID`; a copy that does already keeps what it holds. The
    // netlist copy is made afresh also when it has no buffer, for the cores `numberOfCores` gives
    // (asked only then), or for one core when the image refuses that count: a copy to read into
    // is always left.
    void Xprepare (uint64 deviceID, const std::function<uint32()>& numberOfCores);

    // What the cache files gave the copies, and the hashes of the images they hold.
    struct XCacheLoad
    {
        bool netlistLoaded = false;
        bool schematicLoaded = false;
        String netlistHash;
        String schematicHash;
        unsigned int schematicSize = 0;
    };

    // The four log lines of a record hash the cache does not match.
    struct XMismatchTexts
    {
        String netlistMismatch, netlistClearing, schematicMismatch, schematicClearing;
    };

    // Which of the record's hashes the cache does not match, so they are emptied and the next
    // going-online check reads those images again.
    struct XMismatch
    {
        bool netlist = false;
        bool schematic = false;

        bool XisAny() const noexcept            { return netlist || schematic; }

        template <typename Record>
        void XclearIn (Record& record) const
        {
            if (netlist)
                record.XsetDeviceNetlistHash (String());

            if (schematic)
                record.XsetDeviceSchematicHash (String());
        }
    };

    // What the cache files hold, read into copies prepared for the device (the netlist copy as
    // the caller made it; the others afresh). An image that did not load is hashed only when
    // `hashUnloaded`; a preset cache that does not load logs `presetError`.
    XCacheLoad XloadFromCache (uint64 deviceID, bool hashUnloaded, const String& presetError);

    // Compares a cache load with the record's hashes and schematic size; each mismatch logs its
    // two lines.
    static XMismatch XfindMismatch (const XCacheLoad& load, const String& recordNetlistHash,
                                    const String& recordSchematicHash, unsigned int recordSchematicSize,
                                    const XMismatchTexts& texts);

    // True when the processor reports the very images a load would send; logs `infoLine` then.
    static bool XholdsSameImages (const String& netlistHash, const String& schematicHash, unsigned int schematicSize,
                                  const String& reportedNetlistHash, const String& reportedSchematicHash,
                                  unsigned int reportedSchematicSize, const String& infoLine);

    // After a read-back: true when the copies hold the images a load sent.
    bool XholdsImages (const String& netlistHash, const String& schematicHash) const;
    // After a read-back: the first slot `mask` marks as the project's (0) whose copy differs from
    // `project`'s, or -1 when all match. The copy's hashes are made afresh first.
    int XfindUnverifiedPreset (XDSPKorvelPreset& project, const unsigned char* mask, int slots);
    // Every copy written to its cache file; false at the first that fails.
    bool XwriteToCacheFiles();

    // The verified images' hashes and sizes into the record.
    template <typename Record>
    void XrecordVerified (Record& record, unsigned int netlistSize) const
    {
        record.XsetDeviceNetlistHash (xnetlistHash());
        record.XsetDeviceNetlistSize (netlistSize);
        record.XsetDeviceSchematicHash (xschematicHash());
        record.XsetDeviceSchematicSize (xschematicSize());
    }

private:
    String xnetlistHash() const;
    String xschematicHash() const;
    unsigned int xschematicSize() const;

    XDSPKorvelNetlist& netlistCopy;
    XDSPKorvelSchematic& schematicCopy;
    XDSPKorvelPreset& presetCopy;
    XDSPKorvel3rdPartyControlConfig& thirdPartyCopy;

    JUCE_DECLARE_NON_COPYABLE (XDSPImageCopies)
};
