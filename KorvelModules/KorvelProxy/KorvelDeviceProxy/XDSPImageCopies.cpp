/*
 * Keeps working copies of a processor's netlist, schematic and presets apart from the images
 * readers see. The outermost work scope clones the images, lets its owner change them, and swaps
 * them in as the new snapshot when it ends. Readers take references under a short lock and use the
 * images after it is released. The rest prepares the copies for a device, fills them from cache
 * files, compares their hashes with a record, a report or a project, and writes them back. Methods
 * that change a copy belong inside a work scope, or they would alter images a reader may hold.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/KorvelDeviceProxy/XDSPImageCopies.h"
#include "KorvelID/XConfigImageCacheAccess.h"
#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XDSPKorvelNetlist.h"
#include "KorvelID/XDSPKorvelPreset.h"
#include "KorvelID/XDSPKorvelSchematic.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    // A cache that is there and does not serve is an error; a device met for the first time has
    // none yet, which is no fault.
    XLogLevel xcacheLevel (bool cacheFileThere) noexcept
    {
        return cacheFileThere ? XLogLevelError : XLogLevelInfo;
    }
}

//==============================================================================
XDSPImageCopies::XDSPImageCopies (XDSPKorvelNetlist* netlist, XDSPKorvelPreset* preset,
                                  XDSPKorvel3rdPartyControlConfig& thirdParty)
    : netlistCopy (netlist), schematicCopy (new XDSPKorvelSchematic()), presetCopy (preset), thirdPartyCopy (thirdParty),
      published { netlistCopy, schematicCopy, presetCopy }
{
    // `published` is declared after the three copies, so it starts with references to these same
    // images and a reader has a snapshot before the first work.
    jassert (netlist != nullptr && preset != nullptr);
}

XDSPImageCopies::XSnapshot XDSPImageCopies::XgetSnapshot() const
{
    const ScopedLock swap (snapshotLock);
    return published;
}

String XDSPImageCopies::XgetSchematicFileName() const
{
    return XgetSnapshot().schematic->XgetSchematicFileName();
}

MemoryBlock XDSPImageCopies::XcopySchematicBytes() const
{
    // This reference keeps the schematic alive while its bytes are copied, even when a work
    // publishes a new one meanwhile.
    const auto schematic = XgetSnapshot().schematic;
    unsigned int size = 0;
    const auto* bytes = schematic->XgetSchematicBuffer (size);
    return bytes != nullptr ? MemoryBlock (bytes, size) : MemoryBlock();
}

bool XDSPImageCopies::XexportSchematicToFile (const File& file) const
{
    return XgetSnapshot().schematic->XwriteToFile (file);
}

XDSPImageCopies::XWork::XWork (CriticalSection& imageLock, XDSPImageCopies& copies)
    : lock (imageLock), owner (copies)
{
    // Only the step from 0 to 1 clones. A nested scope on the same thread goes on with the same
    // copies, and its end must not publish half-finished work. The image lock, taken in the
    // initialiser list, guards the depth.
    if (owner.workDepth++ == 0)
        owner.xbeginWork();
}

XDSPImageCopies::XWork::~XWork()
{
    // The lock member is destroyed after this body, so publishing still happens under the image
    // lock and no other work can change the copies in between.
    if (--owner.workDepth == 0)
        owner.xpublish();
}

void XDSPImageCopies::xbeginWork()
{
    // Readers may hold the published images for as long as they like: the work changes copies.
    netlistCopy = netlistCopy->XcloneImage();
    schematicCopy = schematicCopy->XcloneImage();
    presetCopy = presetCopy->XcloneImage();
}

void XDSPImageCopies::xpublish()
{
    // The references are gathered first, so the lock covers nothing but the swap and readers see
    // all three images change together.
    XSnapshot next { netlistCopy, schematicCopy, presetCopy };
    {
        const ScopedLock swap (snapshotLock);
        std::swap (published, next);
    }
    // The images replaced are let go here, outside the lock (or by their last reader).
}

//==============================================================================
void XDSPImageCopies::Xprepare (uint64 deviceID, const std::function<uint32()>& numberOfCores)
{
    uint32 capacity = 0;

    if (netlistCopy->XgetDeviceID() != deviceID || netlistCopy->XgetEntireNetlistBuffer (capacity) == nullptr)
    {
        netlistCopy->XinitializeNetlistHeader (deviceID, numberOfCores());

        if (netlistCopy->XgetEntireNetlistBuffer (capacity) == nullptr)
            netlistCopy->XinitializeNetlistHeader (deviceID, 1);
    }

    if (schematicCopy->XgetDeviceID() != deviceID)
        schematicCopy->XsetDeviceID (deviceID, String(), XDSPKorvelSchematic::C_defaultPowerOnPreset);

    if (presetCopy->XgetDeviceID() != deviceID)
        presetCopy->XinitializePresetHeader (deviceID);

    thirdPartyCopy.XsetDeviceID (deviceID);
}

//==============================================================================
XDSPImageCopies::XCacheLoad XDSPImageCopies::XloadFromCache (uint64 deviceID, bool hashUnloaded, const String& presetError)
{
    XCacheLoad load;
    load.netlistCached = XConfigImageCacheAccess::XhasCacheFile (deviceID, XDSPKorvelNetlist::C_cacheFileSuffix);
    load.schematicCached = XConfigImageCacheAccess::XhasCacheFile (deviceID, XDSPKorvelSchematic::C_cacheFileSuffix);
    const bool presetCached = XConfigImageCacheAccess::XhasCacheFile (deviceID, XDSPKorvelPreset::C_cacheFileSuffix);

    load.netlistLoaded = netlistCopy->XloadFromCacheFile();
    // An image that did not load gets an empty hash unless hashUnloaded asks for a real one;
    // XfindMismatch looks at the loaded flag first, so that hash cannot pass as a match.
    load.netlistHash = load.netlistLoaded || hashUnloaded ? netlistCopy->XgenerateHash() : String();

    schematicCopy->XsetDeviceID (deviceID, String(), XDSPKorvelSchematic::C_defaultPowerOnPreset);
    load.schematicLoaded = schematicCopy->XloadFromCacheFile();
    load.schematicHash = load.schematicLoaded || hashUnloaded ? schematicCopy->XgenerateHash() : String();
    load.schematicSize = schematicCopy->XgetSchematicSize();

    presetCopy->XinitializePresetHeader (deviceID);

    if (! presetCopy->XloadFromCacheFile())
        XLogger::Xlog (xcacheLevel (presetCached), presetError);

    // Hashes are made even after a failed load, when the copy was last initialised for this
    // device.
    presetCopy->XgenerateAllHash();
    thirdPartyCopy.XsetDeviceID (deviceID);
    return load;
}

XDSPImageCopies::XMismatch XDSPImageCopies::XfindMismatch (const XCacheLoad& load, const String& recordNetlistHash,
                                                           const String& recordSchematicHash,
                                                           unsigned int recordSchematicSize, const XMismatchTexts& texts)
{
    XMismatch mismatch;
    mismatch.netlist = ! load.netlistLoaded || load.netlistHash != recordNetlistHash;
    // The size is compared as well: a schematic with the right hash but a different recorded size
    // still counts as a mismatch.
    mismatch.schematic = ! load.schematicLoaded || load.schematicHash != recordSchematicHash
                         || load.schematicSize != recordSchematicSize;

    if (mismatch.netlist)
    {
        XLogger::Xlog (xcacheLevel (load.netlistCached), texts.netlistMismatch);
        XLogger::Xlog (xcacheLevel (load.netlistCached), texts.netlistClearing);
    }

    if (mismatch.schematic)
    {
        XLogger::Xlog (xcacheLevel (load.schematicCached), texts.schematicMismatch);
        XLogger::Xlog (xcacheLevel (load.schematicCached), texts.schematicClearing);
    }

    return mismatch;
}

//==============================================================================
bool XDSPImageCopies::XholdsSameImages (const String& netlistHash, const String& schematicHash, unsigned int schematicSize,
                                        const String& reportedNetlistHash, const String& reportedSchematicHash,
                                        unsigned int reportedSchematicSize, const String& infoLine)
{
    if (netlistHash != reportedNetlistHash || schematicSize != reportedSchematicSize || schematicHash != reportedSchematicHash)
        return false;

    XLogger::Xlog (XLogLevelInfo, infoLine);
    return true;
}

bool XDSPImageCopies::XholdsImages (const String& netlistHash, const String& schematicHash) const
{
    return netlistCopy->XgetHash() == netlistHash && schematicCopy->XgetHash() == schematicHash;
}

int XDSPImageCopies::XfindUnverifiedPreset (XDSPKorvelPreset& project, const unsigned char* mask, int slots)
{
    presetCopy->XgenerateAllHash();

    // Slots with a nonzero mask are passed over. With mask {1, 0, 0} and differences in slots 0
    // and 2, the result is 2. `mask` must hold at least `slots` entries.
    for (int slot = 0; slot < slots; ++slot)
        if (mask[slot] == 0 && project.XgetHash ((unsigned short) slot) != presetCopy->XgetHash ((unsigned short) slot))
            return slot;

    return -1;
}

bool XDSPImageCopies::XwriteToCacheFiles()
{
    // && stops at the first failure, so the files before it are already written and the later ones
    // are not attempted.
    return netlistCopy->XwriteToCacheFile() && schematicCopy->XwriteToCacheFile() && presetCopy->XwriteToCacheFile()
           && thirdPartyCopy.XwriteToCacheFile();
}

//==============================================================================
String XDSPImageCopies::xnetlistHash() const        { return netlistCopy->XgetHash(); }
String XDSPImageCopies::xschematicHash() const      { return schematicCopy->XgetHash(); }
unsigned int XDSPImageCopies::xschematicSize() const { return schematicCopy->XgetSchematicSize(); }
