#pragma once

#include "KorvelJuceCoreHeader.h"

// The byte image of one DSP processor's compiled schematic. For every DSP core a section opens
// with a 24-byte header of resource counts and holds the 16-bit data words of the core's modules;
// the family (Taldor or Cabrelon) lays out its own sections behind the core area. Multi-byte
// values are big-endian and a new buffer reads 0xFF throughout.
//
// Core section: 0 modules, 2 audio IO buffers, 4 IO pins, 6 IIR filters, 8 EQ sections, 10 bands,
// 12 reserved, 14 inter-core audio buffers, 16 FIR filters (32 bits), 20 logic IO buffers,
// 22 reserved, 23 sampling-rate code, 24.. data words; its last four bytes hold the used length
// of the section (header included) and 0.
//
// The compile fills a fresh image once; a device proxy keeps one as the cache of what its device
// holds and refreshes it from the device's copy or from the per-device cache file. Every size a
// device or a file reports is checked against the core area and the buffer before it is used.
// Used by one thread at a time; no locks.
class XDSPKorvelNetlist : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<XDSPKorvelNetlist>;

    ~XDSPKorvelNetlist() override;

    static constexpr uint32 C_maxNumberOfCores = 2;
    static constexpr uint32 C_coreHeaderSize = 24;
    static constexpr uint32 C_coreTrailerSize = 4;

    //==============================================================================
    // Building an image. The families check the core count, set the module limit, reallocate,
    // call this base (device ID, core count, zeroed headers) and place their sections.
    virtual void XinitializeNetlistHeader (uint64 deviceID, uint32 numberOfCores);
    // Keeps the buffer and its contents when it already has the size the core count asks for.
    virtual void XreAllocateMemory (uint32 numberOfCores) = 0;
    // Writes every core's trailer: the write position, then 0.
    virtual void XupdateNetlistSize();

    // Takes the first `filledSize` bytes of the buffer as the image after bytes were placed in
    // it: refreshes the module counts from the headers and empties the module-name map. A size
    // below the core area or above the buffer (a device or file reporting what cannot be) is
    // refused with a log line and changes nothing.
    virtual bool XUpdateCacheFromBuffer (uint32 filledSize);

    // Writes the family sections as a text file in the data folder.
    virtual void XdumpParamSection() = 0;

    // A whole copy of the image, of the same family, for a reader on another thread: the copy
    // shares nothing with this one.
    virtual Ptr XcloneImage() const = 0;

    void XsetDeviceID (uint64 id)                       { deviceID = id; }
    uint64 XgetDeviceID() const                         { return deviceID; }

    // Header fields of one core, big-endian at their offsets. With no cores nothing happens;
    // a core number past the cores is logged and writes nothing.
    void XsetHeaderNumOfModule (uint32 core, uint16 value);
    void XsetHeaderNumOfAudioIOBuffer (uint32 core, uint16 value);
    void XsetHeaderNumOfIOPin (uint32 core, uint16 value);
    void XsetHeaderNumOfIIR (uint32 core, uint16 value);
    void XsetHeaderNumOfEQ (uint32 core, uint16 value);
    void XsetHeaderNumOfBand (uint32 core, uint16 value);
    void XsetHeaderNumOfInterCoreAudioBuffer (uint32 core, uint16 value);
    void XsetHeaderNumOfFIR (uint32 core, uint32 value);
    void XsetHeaderNumOfLogicIOBuffer (uint32 core, uint16 value);
    void XsetHeaderSamplingRate (uint32 core, uint8 value);

    // The core's write position (offset in its section of the next data word); 0 and a log
    // line for a core number past the cores.
    uint16 XgetNetlistPos (uint32 core);

    // Appends a data word before the core's trailer. A word that does not fit is refused, and
    // so is every later word for that core: its position is set to the section size. With no
    // cores the word is accepted and ignored.
    bool XwriteBinaryDataArray (uint32 core, uint16 word);

    // Append one entry (the module's permanent or dynamic ID) while fewer than maximum modules
    // per core times the number of cores are held. With no cores accepted and ignored.
    bool XwritePermID (uint16 permID);
    bool XwriteDynamicID (uint16 dynamicID);

    // Option flags of the device; held in the object only, never in the buffer.
    void XenableTaldorDSPOptions (bool webInterface, bool scheduler, bool controller);
    bool XisWebInterfaceEnabled() const                 { return webInterfaceEnabled; }
    bool XisSchedulerEnabled() const                    { return schedulerEnabled; }
    bool XisControllerEnabled() const                   { return controllerEnabled; }

    // The MD5 digest of the core area as 32 lower-case hex digits; stored and returned.
    String XgenerateHash();
    const String& XgetHash() const                      { return hash; }

    //==============================================================================
    // Reading and caching an image.
    // The buffer with the filled size (what is sent and cached) or the whole buffer size (what
    // a device's copy is read into). Null with length 0 before the first initialisation.
    uint8* XgetFilledNetlistBuffer (uint32& length);
    uint8* XgetEntireNetlistBuffer (uint32& length);

    uint32 XgetNumOfCore() const                        { return numOfCores; }
    uint32 XgetCoreAreaSize() const                     { return coreAreaSize; }
    uint32 XgetMaxModulesPerCore() const                { return maxModulesPerCore; }

    // The module count read back from the core's header by the last refresh; 0 and a log line
    // for a core number past the cores.
    uint16 XgetNumberOfModulesForCore (uint32 core);
    // The sum of the read-back counts, never above maximum modules per core times the cores.
    uint16 XgetTotalNumberOfModules() const;

    // The module definition name mapped to a permanent ID by the last refresh (Cabrelon only);
    // false when the ID is not mapped.
    bool XgetModuleName (uint16 permID, String& name) const;
    int XgetNumberOfModuleNames() const                 { return moduleNames.size(); }

    // The cache file: the device ID in decimal and "_Netlist.dat" in the data folder, holding
    // the filled bytes and nothing else. A device ID of 0 refuses both. A file that is missing,
    // cannot be opened, reads short or whose length is outside [core area, buffer] is a failure.
    bool XloadFromCacheFile();
    bool XwriteToCacheFile();
    File XgetCacheFile() const;

    // Loads the image from `length` bytes (a resource or any outside block): refused when the
    // device ID is 0 or the length is outside [core area, buffer].
    bool XloadFromMemoryBuffer (const void* bytes, int length);

    // "DSP_debug_<core>.txt" in the data folder: the core's section, four bytes a line as
    // "0x" and eight hex digits and a comma, lines ended by CR LF.
    void XdumpDebug (uint32 core);

    static const String C_cacheFileSuffix;      // "_Netlist.dat"

protected:
    // The family's core section size and the bytes of its sections behind the core area.
    XDSPKorvelNetlist (uint32 coreSectionSize, uint32 familySectionsSize);

    // Frees the buffer and makes a new one of `size` bytes filled with 0xFF.
    void xcreateBuffer (uint32 size);
    // Takes over everything the base holds of `other` (same family), the buffer copied.
    void xcopyNetlistFrom (const XDSPKorvelNetlist& other);
    bool xhasBuffer() const                             { return buffer != nullptr; }
    uint8* xbufferAt (uint32 offset)                    { return buffer.get() + offset; }
    const uint8* xbufferAt (uint32 offset) const        { return buffer.get() + offset; }
    // Whether `count` bytes from `offset` lie inside the buffer.
    bool xisInsideBuffer (uint64 offset, uint64 count) const;
    // Lays the core sections end to end from offset 0.
    void xplaceCoreSections (uint32 numberOfCores);


    // Debug text files in the data folder ("<name>.txt"), replaced whole; every "\n" of the
    // text becomes CR LF. False with a log line when the file cannot be written.
    static bool xwriteDebugText (const String& name, const String& text, const String& context);
    // 16 bytes as "%02x" in groups of four: one blank inside a group, then two, four and two
    // blanks between the groups.
    static String xformatHexBytes (const uint8* bytes);
    // A section of `count` bytes (a multiple of 16) after `title`: per 16 bytes the offset in
    // the section as six decimal digits, ": ", the bytes and " \n".
    static void xappendHexSection (String& text, const String& title, const uint8* bytes, uint32 count);
    static String xformatOffset (uint32 offset);

    const uint32 coreSectionSize;
    const uint32 familySectionsSize;

    uint64 deviceID = 0;
    String hash;

    HeapBlock<uint8> buffer;
    uint32 bufferSize = 0;
    uint32 filledSize = 0;
    uint32 coreAreaSize = 0;

    uint32 numOfCores = 1;
    uint32 maxModulesPerCore = 0;

    bool webInterfaceEnabled = false;
    bool schedulerEnabled = false;
    bool controllerEnabled = false;

    uint32 coreStart[C_maxNumberOfCores] = {};
    uint32 coreTrailer[C_maxNumberOfCores] = {};
    uint16 writePosition[C_maxNumberOfCores] = { (uint16) C_coreHeaderSize, (uint16) C_coreHeaderSize };
    uint16 moduleCount[C_maxNumberOfCores] = {};

    uint32 permIDSection = 0;
    uint32 dynamicIDSection = 0;
    uint16 permIDCount = 0;
    uint16 dynamicIDCount = 0;

    // Permanent ID to module definition name; filled by the Cabrelon refresh only.
    HashMap<int, String> moduleNames;

private:
    bool xisValidCore (uint32 core, const char* operation) const;
    // Writes `size` bytes of `value` big-endian at `offset` of the core's header.
    void xsetHeaderField (uint32 core, uint32 offset, uint32 size, uint32 value, const char* operation);
    bool xappendID (uint32 section, uint16& count, uint16 id);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDSPKorvelNetlist)
};
