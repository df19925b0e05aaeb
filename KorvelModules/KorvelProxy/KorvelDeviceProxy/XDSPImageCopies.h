#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelID/XDSPKorvelNetlist.h"
#include "KorvelID/XDSPKorvelPreset.h"
#include "KorvelID/XDSPKorvelSchematic.h"

#include <functional>

class XDSPKorvel3rdPartyControlConfig;

/*  The copies a DSP device proxy of any family keeps of what its processor holds: netlist,
    schematic, preset slots and 3rd-party control table.

    The message thread reads the netlist, schematic and preset while a going-online check or a
    project load talks to the processor for up to a minute, so it never reads the images that work
    changes. Between works the copies are a published snapshot: counted references to images that
    nobody changes any more. A work (XWork, under the proxy's image lock, which only the network
    side takes) starts on whole copies of those images, changes them as it talks to the device,
    and at its end swaps them in as the new snapshot under a short lock. A reader copies the
    references under that lock and reads outside it; what it holds stays valid after a later
    work replaced the snapshot.

    The 3rd-party table is read only by the network side and is not published. Log texts are
    the caller's, so that each family keeps its own lines. */
class XDSPImageCopies
{
public:
    // Takes fresh images of the proxy's family; they are the first snapshot.
    XDSPImageCopies (XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset, XDSPKorvel3rdPartyControlConfig& thirdParty);

    // What a reader gets: the images of the last finished work.
    struct XSnapshot
    {
        XDSPKorvelNetlist::Ptr netlist;
        XDSPKorvelSchematic::Ptr schematic;
        XDSPKorvelPreset::Ptr preset;
    };

    XSnapshot XgetSnapshot() const;

    // The published schematic's file name, a copy of its bytes, and the bytes written to a file.
    String XgetSchematicFileName() const;
    MemoryBlock XcopySchematicBytes() const;
    bool XexportSchematicToFile (const File& file) const;

    // The scope of one piece of image work: takes the proxy's image lock; the outermost scope
    // starts the work on copies of the snapshot and publishes them when it ends, whichever way.
    class XWork
    {
    public:
        XWork (CriticalSection& imageLock, XDSPImageCopies& copies);
        ~XWork();

    private:
        const ScopedLock lock;
        XDSPImageCopies& owner;

        JUCE_DECLARE_NON_COPYABLE (XWork)
    };

    // The images a work changes. Outside a work they are the published ones: read them (under
    // the image lock) but never change them.
    XDSPKorvelNetlist& XgetNetlist() const noexcept             { return *netlistCopy; }
    XDSPKorvelSchematic& XgetSchematic() const noexcept         { return *schematicCopy; }
    XDSPKorvelPreset& XgetPreset() const noexcept               { return *presetCopy; }

    // Every copy made to belong to `deviceID`; a copy that does already keeps what it holds. The
    // netlist copy is made afresh also when it has no buffer, for the cores `numberOfCores` gives
    // (asked only then), or for one core when the image refuses that count: a copy to read into
    // is always left.
    void Xprepare (uint64 deviceID, const std::function<uint32()>& numberOfCores);

    // What the cache files gave the copies, and the hashes of the images they hold. A device
    // met for the first time has no cache files yet: what is missing then is no error.
    struct XCacheLoad
    {
        bool netlistCached = false;
        bool schematicCached = false;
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
    // `hashUnloaded`; a preset cache that does not load logs `presetError`, as an error when the
    // file is there and as information when there is none yet.
    XCacheLoad XloadFromCache (uint64 deviceID, bool hashUnloaded, const String& presetError);

    // Compares a cache load with the record's hashes and schematic size; each mismatch logs its
    // two lines, as errors when the image's cache file is there and as information when the
    // device has none yet.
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

    void xbeginWork();
    void xpublish();

    // Under the proxy's image lock.
    XDSPKorvelNetlist::Ptr netlistCopy;
    XDSPKorvelSchematic::Ptr schematicCopy;
    XDSPKorvelPreset::Ptr presetCopy;
    XDSPKorvel3rdPartyControlConfig& thirdPartyCopy;
    int workDepth = 0;

    // Held only to copy or swap the references.
    mutable CriticalSection snapshotLock;
    XSnapshot published;

    JUCE_DECLARE_NON_COPYABLE (XDSPImageCopies)
};
