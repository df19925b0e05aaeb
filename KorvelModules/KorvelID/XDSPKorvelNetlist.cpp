#include "KorvelID/XDSPKorvelNetlist.h"
#include "KorvelID/XConfigImageCacheAccess.h"
#include "KorvelID/XConfigImageCacheFile.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include <cstdio>

const String XDSPKorvelNetlist::C_cacheFileSuffix ("_Netlist.dat");

namespace
{
    // Header field offsets inside a core section.
    constexpr uint32 C_headerModules = 0;
    constexpr uint32 C_headerAudioIOBuffers = 2;
    constexpr uint32 C_headerIOPins = 4;
    constexpr uint32 C_headerIIR = 6;
    constexpr uint32 C_headerEQ = 8;
    constexpr uint32 C_headerBands = 10;
    constexpr uint32 C_headerInterCoreAudioBuffers = 14;
    constexpr uint32 C_headerFIR = 16;
    constexpr uint32 C_headerLogicIOBuffers = 20;
    constexpr uint32 C_headerSamplingRate = 23;
}

XDSPKorvelNetlist::XDSPKorvelNetlist (uint32 sectionSize, uint32 familySize)
    : coreSectionSize (sectionSize), familySectionsSize (familySize)
{
}

XDSPKorvelNetlist::~XDSPKorvelNetlist() = default;

//==============================================================================
void XDSPKorvelNetlist::xcreateBuffer (uint32 size)
{
    buffer.free();
    bufferSize = 0;
    filledSize = 0;
    buffer.malloc (size);

    if (buffer == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPKorvelNetlist::XreAllocateMemory: cannot allocate " + String (size) + " bytes");
        return;
    }

    bufferSize = size;
    memset (buffer.get(), 0xFF, size);
}

void XDSPKorvelNetlist::xcopyNetlistFrom (const XDSPKorvelNetlist& other)
{
    jassert (coreSectionSize == other.coreSectionSize && familySectionsSize == other.familySectionsSize);
    buffer.free();
    bufferSize = 0;
    filledSize = 0;

    if (other.buffer != nullptr && other.bufferSize > 0)
    {
        xcreateBuffer (other.bufferSize);

        if (buffer == nullptr)
            return;

        memcpy (buffer.get(), other.buffer.get(), other.bufferSize);
    }

    deviceID = other.deviceID;
    hash = other.hash;
    filledSize = other.filledSize;
    coreAreaSize = other.coreAreaSize;
    numOfCores = other.numOfCores;
    maxModulesPerCore = other.maxModulesPerCore;
    webInterfaceEnabled = other.webInterfaceEnabled;
    schedulerEnabled = other.schedulerEnabled;
    controllerEnabled = other.controllerEnabled;

    for (uint32 c = 0; c < C_maxNumberOfCores; ++c)
    {
        coreStart[c] = other.coreStart[c];
        coreTrailer[c] = other.coreTrailer[c];
        writePosition[c] = other.writePosition[c];
        moduleCount[c] = other.moduleCount[c];
    }

    permIDSection = other.permIDSection;
    dynamicIDSection = other.dynamicIDSection;
    permIDCount = other.permIDCount;
    dynamicIDCount = other.dynamicIDCount;

    moduleNames.clear();

    for (HashMap<int, String>::Iterator name (other.moduleNames); name.next();)
        moduleNames.set (name.getKey(), name.getValue());
}

bool XDSPKorvelNetlist::xisInsideBuffer (uint64 offset, uint64 count) const
{
    return buffer != nullptr && offset <= bufferSize && count <= (uint64) bufferSize - offset;
}

void XDSPKorvelNetlist::xplaceCoreSections (uint32 numberOfCores)
{
    for (uint32 c = 0; c < C_maxNumberOfCores; ++c)
    {
        coreStart[c] = c < numberOfCores ? c * coreSectionSize : 0;
        coreTrailer[c] = coreStart[c] + coreSectionSize - C_coreTrailerSize;
    }
}

bool XDSPKorvelNetlist::xisValidCore (uint32 core, const char* operation) const
{
    if (core < numOfCores && core < C_maxNumberOfCores)
        return true;

    XLogger::Xlog (XLogLevelError, String ("XDSPKorvelNetlist::") + operation + ": Invalid core number :" + String (core));
    return false;
}

//==============================================================================
void XDSPKorvelNetlist::XinitializeNetlistHeader (uint64 id, uint32 numberOfCores)
{
    if (numberOfCores > C_maxNumberOfCores)
    {
        XLogger::Xlog (XLogLevelError, "XDSPKorvelNetlist::XinitializeNetlistHeader: exceed max number of core");
        return;
    }

    deviceID = id;
    numOfCores = numberOfCores;

    for (uint32 c = 0; c < numOfCores; ++c)
        if (xisInsideBuffer (coreStart[c], C_coreHeaderSize))
            memset (xbufferAt (coreStart[c]), 0, C_coreHeaderSize);
}

void XDSPKorvelNetlist::XupdateNetlistSize()
{
    for (uint32 c = 0; c < numOfCores && c < C_maxNumberOfCores; ++c)
    {
        if (! xisInsideBuffer (coreTrailer[c], C_coreTrailerSize))
            continue;

        XUtility::XwriteBigEndian (xbufferAt (coreTrailer[c]), writePosition[c], 2);
        XUtility::XwriteBigEndian (xbufferAt (coreTrailer[c] + 2), 0, 2);
    }
}

bool XDSPKorvelNetlist::XUpdateCacheFromBuffer (uint32 size)
{
    if (buffer == nullptr || size < coreAreaSize || size > bufferSize)
    {
        XLogger::Xlog (XLogLevelError, "XDSPKorvelNetlist::XUpdateCacheFromBuffer: Invalid netlist size :" + String (size)
                                           + " core area:" + String (coreAreaSize) + " buffer:" + String (bufferSize));
        return false;
    }

    filledSize = size;

    for (uint32 c = 0; c < C_maxNumberOfCores; ++c)
        moduleCount[c] = (c < numOfCores && xisInsideBuffer (coreStart[c], 2)) ? ByteOrder::bigEndianShort (xbufferAt (coreStart[c])) : 0;

    moduleNames.clear();
    return true;
}

//==============================================================================
void XDSPKorvelNetlist::xsetHeaderField (uint32 core, uint32 offset, uint32 size, uint32 value, const char* operation)
{
    if (numOfCores == 0 || ! xisValidCore (core, operation))
        return;

    if (! xisInsideBuffer ((uint64) coreStart[core] + offset, size))
        return;

    XUtility::XwriteBigEndian (xbufferAt (coreStart[core] + offset), value, (int) size);
}

void XDSPKorvelNetlist::XsetHeaderNumOfModule (uint32 core, uint16 value)
{
    xsetHeaderField (core, C_headerModules, 2, value, "XsetHeaderNumOfModule");
}

void XDSPKorvelNetlist::XsetHeaderNumOfAudioIOBuffer (uint32 core, uint16 value)
{
    xsetHeaderField (core, C_headerAudioIOBuffers, 2, value, "XsetHeaderNumOfAudioIOBuffer");
}

void XDSPKorvelNetlist::XsetHeaderNumOfIOPin (uint32 core, uint16 value)
{
    xsetHeaderField (core, C_headerIOPins, 2, value, "XsetHeaderNumOfIOPin");
}

void XDSPKorvelNetlist::XsetHeaderNumOfIIR (uint32 core, uint16 value)
{
    xsetHeaderField (core, C_headerIIR, 2, value, "XsetHeaderNumOfIIR");
}

void XDSPKorvelNetlist::XsetHeaderNumOfEQ (uint32 core, uint16 value)
{
    xsetHeaderField (core, C_headerEQ, 2, value, "XsetHeaderNumOfEQ");
}

void XDSPKorvelNetlist::XsetHeaderNumOfBand (uint32 core, uint16 value)
{
    xsetHeaderField (core, C_headerBands, 2, value, "XsetHeaderNumOfBand");
}

void XDSPKorvelNetlist::XsetHeaderNumOfInterCoreAudioBuffer (uint32 core, uint16 value)
{
    xsetHeaderField (core, C_headerInterCoreAudioBuffers, 2, value, "XsetHeaderNumOfInterCoreAudioBuffer");
}

void XDSPKorvelNetlist::XsetHeaderNumOfFIR (uint32 core, uint32 value)
{
    xsetHeaderField (core, C_headerFIR, 4, value, "XsetHeaderNumOfFIR");
}

void XDSPKorvelNetlist::XsetHeaderNumOfLogicIOBuffer (uint32 core, uint16 value)
{
    xsetHeaderField (core, C_headerLogicIOBuffers, 2, value, "XsetHeaderNumOfLogicIOBuffer");
}

void XDSPKorvelNetlist::XsetHeaderSamplingRate (uint32 core, uint8 value)
{
    xsetHeaderField (core, C_headerSamplingRate, 1, value, "XsetHeaderSamplingRate");
}

uint16 XDSPKorvelNetlist::XgetNetlistPos (uint32 core)
{
    return xisValidCore (core, "XgetNetlistPos") ? writePosition[core] : (uint16) 0;
}

bool XDSPKorvelNetlist::XwriteBinaryDataArray (uint32 core, uint16 word)
{
    if (numOfCores == 0)
        return true;

    if (! xisValidCore (core, "XwriteBinaryDataArray"))
        return false;

    const uint32 position = writePosition[core];

    if (position + 2 <= coreSectionSize - C_coreTrailerSize && xisInsideBuffer ((uint64) coreStart[core] + position, 2))
    {
        XUtility::XwriteBigEndian (xbufferAt (coreStart[core] + position), word, 2);
        writePosition[core] = (uint16) (position + 2);
        return true;
    }

    writePosition[core] = (uint16) coreSectionSize;
    return false;
}

bool XDSPKorvelNetlist::xappendID (uint32 section, uint16& count, uint16 id)
{
    if (numOfCores == 0)
        return true;

    if ((uint32) count >= maxModulesPerCore * numOfCores || ! xisInsideBuffer ((uint64) section + 2u * count, 2))
        return false;

    XUtility::XwriteBigEndian (xbufferAt (section + 2u * count), id, 2);
    ++count;
    return true;
}

bool XDSPKorvelNetlist::XwritePermID (uint16 permID)
{
    return xappendID (permIDSection, permIDCount, permID);
}

bool XDSPKorvelNetlist::XwriteDynamicID (uint16 dynamicID)
{
    return xappendID (dynamicIDSection, dynamicIDCount, dynamicID);
}

void XDSPKorvelNetlist::XenableTaldorDSPOptions (bool webInterface, bool scheduler, bool controller)
{
    webInterfaceEnabled = webInterface;
    schedulerEnabled = scheduler;
    controllerEnabled = controller;
}

String XDSPKorvelNetlist::XgenerateHash()
{
    const uint32 covered = buffer != nullptr ? jmin (coreAreaSize, bufferSize) : 0;
    hash = XUtility::XgenerateArrayHashCode (buffer.get(), (int) covered);
    return hash;
}

//==============================================================================
uint8* XDSPKorvelNetlist::XgetFilledNetlistBuffer (uint32& length)
{
    length = buffer != nullptr ? filledSize : 0;
    return buffer.get();
}

uint8* XDSPKorvelNetlist::XgetEntireNetlistBuffer (uint32& length)
{
    length = buffer != nullptr ? bufferSize : 0;
    return buffer.get();
}

uint16 XDSPKorvelNetlist::XgetNumberOfModulesForCore (uint32 core)
{
    return xisValidCore (core, "XgetNumberOfModulesForCore") ? moduleCount[core] : (uint16) 0;
}

uint16 XDSPKorvelNetlist::XgetTotalNumberOfModules() const
{
    uint32 total = 0;

    for (uint32 c = 0; c < numOfCores && c < C_maxNumberOfCores; ++c)
        total += moduleCount[c];

    return (uint16) jmin (total, maxModulesPerCore * numOfCores);
}

bool XDSPKorvelNetlist::XgetModuleName (uint16 permID, String& name) const
{
    if (! moduleNames.contains (permID))
        return false;

    name = moduleNames[permID];
    return true;
}

//==============================================================================
File XDSPKorvelNetlist::XgetCacheFile() const
{
    return XConfigImageCacheFile::XgetCacheFile (deviceID, C_cacheFileSuffix);
}

bool XDSPKorvelNetlist::XloadFromCacheFile()
{
    // The lengths an image of this core count can take, before its buffer is made for them.
    const int64 area = (int64) numOfCores * coreSectionSize;
    MemoryBlock read;
    int64 length = -1;

    const bool loaded = XConfigImageCacheAccess::XloadImage (deviceID, C_cacheFileSuffix, "XDSPKorvelNetlist", area,
                                                             area + familySectionsSize,
                                                             [] (int64, const File& file)
                                                             {
                                                                 return "XDSPKorvelNetlist->XloadFromCacheFile: File data less than netlist size "
                                                                        "or larger than buffer. Invalid netlist file" + file.getFullPathName();
                                                             },
                                                             read, length);

    // Once the file is open the buffer is made ready, whether its bytes are then taken or not.
    if (length >= 0)
        XreAllocateMemory (numOfCores);

    if (! loaded || buffer == nullptr || read.getSize() > bufferSize)
        return false;

    if (read.getSize() > 0)
        memcpy (buffer.get(), read.getData(), read.getSize());

    return XUpdateCacheFromBuffer ((uint32) read.getSize());
}

bool XDSPKorvelNetlist::XloadFromMemoryBuffer (const void* bytes, int length)
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLogLevelError, "XDSPKorvelNetlist->XloadFromMemoryBuffer: Cannot load, device ID 0");
        return false;
    }

    XreAllocateMemory (numOfCores);

    if (buffer == nullptr || length < 0 || (uint32) length < coreAreaSize || (uint32) length > bufferSize
        || (bytes == nullptr && length > 0))
    {
        XLogger::Xlog (XLogLevelError, "XDSPKorvelNetlist->XloadFromMemoryBuffer: data less than netlist size or larger than buffer.");
        return false;
    }

    if (length > 0)
        memcpy (buffer.get(), bytes, (size_t) length);

    return XUpdateCacheFromBuffer ((uint32) length);
}

bool XDSPKorvelNetlist::XwriteToCacheFile()
{
    if (deviceID != 0 && buffer == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPKorvelNetlist->XwriteToCacheFile: no netlist to write");
        return false;
    }

    return XConfigImageCacheAccess::XwriteImage (deviceID, C_cacheFileSuffix, "XDSPKorvelNetlist",
                                                 "XDSPKorvelNetlist->XwriteToCacheFile: error removing old netlist File:",
                                                 buffer.get(), buffer != nullptr ? jmin (filledSize, bufferSize) : 0);
}

//==============================================================================
bool XDSPKorvelNetlist::xwriteDebugText (const String& name, const String& text, const String& context)
{
    const String folder = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
    const File file (folder + "/" + name + ".txt");

    const bool written = XUtility::XwriteFileThroughTemp (file, [&text] (FileOutputStream& out)
    {
        return out.writeText (text, false, false, "\r\n");
    });

    if (! written)
        XLogger::Xlog (XLogLevelError, context + ": cannot write debug file:" + file.getFullPathName());

    return written;
}

String XDSPKorvelNetlist::xformatHexBytes (const uint8* b)
{
    char line[64];
    std::snprintf (line, sizeof (line),
                   "%02x %02x %02x %02x  %02x %02x %02x %02x    %02x %02x %02x %02x  %02x %02x %02x %02x",
                   b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return String (line);
}

String XDSPKorvelNetlist::xformatOffset (uint32 offset)
{
    char text[16];
    std::snprintf (text, sizeof (text), "%06u: ", (unsigned int) offset);
    return String (text);
}

void XDSPKorvelNetlist::xappendHexSection (String& text, const String& title, const uint8* bytes, uint32 count)
{
    text << title;

    for (uint32 offset = 0; offset + 16 <= count; offset += 16)
        text << xformatOffset (offset) << xformatHexBytes (bytes + offset) << " \n";
}

void XDSPKorvelNetlist::XdumpDebug (uint32 core)
{
    if (numOfCores == 0 || ! xisValidCore (core, "XdumpDebug") || buffer == nullptr)
        return;

    const uint32 sectionBytes = coreAreaSize / numOfCores;

    if (! xisInsideBuffer (coreStart[core], sectionBytes))
        return;

    const uint8* section = xbufferAt (coreStart[core]);
    String text;
    text.preallocateBytes ((size_t) sectionBytes / 4 * 14);

    for (uint32 offset = 0; offset + 4 <= sectionBytes; offset += 4)
    {
        char line[16];
        std::snprintf (line, sizeof (line), "0x%02x%02x%02x%02x,\n",
                       section[offset], section[offset + 1], section[offset + 2], section[offset + 3]);
        text << line;
    }

    xwriteDebugText ("DSP_debug_" + String (core), text, "XDSPKorvelNetlist::XdumpDebug");
}
