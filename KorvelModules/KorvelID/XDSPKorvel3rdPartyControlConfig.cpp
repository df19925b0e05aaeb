#include "KorvelID/XDSPKorvel3rdPartyControlConfig.h"
#include "KorvelID/XConfigImageCacheAccess.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

const String XDSPKorvel3rdPartyControlConfig::C_cacheFileSuffix ("_3rdParty.dat");

namespace
{
    const String C_className ("XDSPKorvel3rdPartyControlConfig");
}

XDSPKorvel3rdPartyControlConfig::XDSPKorvel3rdPartyControlConfig (int maximumEntries, unsigned int bufferLength,
                                                                  int countFieldWidth, int entrySize)
    : maximumNumberOfEntries (maximumEntries),
      bufferSize (bufferLength),
      countWidth (countFieldWidth),
      entryLength (entrySize)
{
}

XDSPKorvel3rdPartyControlConfig::~XDSPKorvel3rdPartyControlConfig() = default;

void XDSPKorvel3rdPartyControlConfig::XinitializeBuffer()
{
    physicalDeviceID = 0;
    buffer.malloc (bufferSize);
    std::memset (buffer.get(), 0xff, bufferSize);
    buffer[0] = 0;
}

int XDSPKorvel3rdPartyControlConfig::XgetNumOfConfig() const
{
    return buffer[0];
}

unsigned char* XDSPKorvel3rdPartyControlConfig::XgetConfigBuffer (unsigned int& length)
{
    length = bufferSize;
    return buffer.get();
}

String XDSPKorvel3rdPartyControlConfig::XgenerateHash() const
{
    return XUtility::XgenerateArrayHashCode (buffer.get(), (int) bufferSize);
}

bool XDSPKorvel3rdPartyControlConfig::XloadFromCacheFile()
{
    const int64 expected = bufferSize;
    MemoryBlock cache;
    int64 length = -1;

    if (! XConfigImageCacheAccess::XloadImage (physicalDeviceID, C_cacheFileSuffix, C_className, expected, expected,
                                               [expected] (int64 found, const File& file)
                                               {
                                                   return C_className + "->XloadFromCacheFile: file of " + String (found)
                                                        + " bytes, expected " + String (expected)
                                                        + ". Invalid 3rd Party Config File:" + file.getFullPathName();
                                               },
                                               cache, length))
        return false;

    cache.copyTo (buffer.get(), 0, bufferSize);
    return true;
}

bool XDSPKorvel3rdPartyControlConfig::XwriteToCacheFile()
{
    return XConfigImageCacheAccess::XwriteImage (physicalDeviceID, C_cacheFileSuffix, C_className,
                                                 C_className + "->XwriteToCacheFile: error removing old 3rd Party Config File:",
                                                 buffer.get(), bufferSize);
}

unsigned char* XDSPKorvel3rdPartyControlConfig::xnextEntry (const String& fullText)
{
    const int count = XgetNumOfConfig();

    if (count >= maximumNumberOfEntries)
    {
        XLogger::Xlog (XLogLevelError, fullText + String (maximumNumberOfEntries));
        return nullptr;
    }

    return buffer.get() + countWidth + count * entryLength;
}

void XDSPKorvel3rdPartyControlConfig::xcommitEntry()
{
    const int count = XgetNumOfConfig() + 1;

    if (countWidth == 2)
        buffer[0] = (unsigned char) (count >> 8);

    buffer[countWidth - 1] = (unsigned char) count;
}

void XDSPKorvel3rdPartyControlConfig::xwriteCommonFields (unsigned char* entry, const String& name, unsigned char flags,
                                                          unsigned char stringType, unsigned char decimals,
                                                          int multiplier, int minimumRaw, int maximumRaw)
{
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (entry), C_nameWidth, name);
    entry[33] = flags;
    entry[34] = stringType;
    entry[35] = decimals;
    xwriteInt32 (entry + 36, multiplier);
    xwriteInt32 (entry + 40, minimumRaw);
    xwriteInt32 (entry + 44, maximumRaw);
}

void XDSPKorvel3rdPartyControlConfig::xwriteInt32 (unsigned char* field, int value)
{
    XUtility::XwriteBigEndian (field, (uint32) value, 4);
}

//==============================================================================
XDSPCabrelon3rdPartyControlConfig::XDSPCabrelon3rdPartyControlConfig()
    : XDSPKorvel3rdPartyControlConfig (C_maxEntries, C_bufferLength, 1, C_entrySize)
{
    XinitializeBuffer();
}

void XDSPCabrelon3rdPartyControlConfig::XinitializeBuffer()
{
    XDSPKorvel3rdPartyControlConfig::XinitializeBuffer();
    buffer[0] = 0;
}

bool XDSPCabrelon3rdPartyControlConfig::XwriteCabrelonNextConfigValue (const String& name, unsigned char flags,
                                                                       unsigned char stringType, unsigned char decimals,
                                                                       int multiplier, int minimumRaw, int maximumRaw,
                                                                       int componentID, int channelID, int auxID,
                                                                       int parameterID)
{
    auto* entry = xnextEntry ("XDSPCabrelon3rdPartyControlConfig->XwriteCabrelonNextConfigValue: "
                              "reached max number of 3rd Party control config :");
    if (entry == nullptr)
        return false;

    xwriteCommonFields (entry, name, flags, stringType, decimals, multiplier, minimumRaw, maximumRaw);
    xwriteInt32 (entry + 48, componentID);
    xwriteInt32 (entry + 52, channelID);
    xwriteInt32 (entry + 56, auxID);
    xwriteInt32 (entry + 60, parameterID);
    xcommitEntry();
    return true;
}

//==============================================================================
XDSPTaldor3rdPartyControlConfig::XDSPTaldor3rdPartyControlConfig()
    : XDSPKorvel3rdPartyControlConfig (C_maxEntries, C_bufferLength, 2, C_entrySize)
{
    XinitializeBuffer();
}

void XDSPTaldor3rdPartyControlConfig::XinitializeBuffer()
{
    XDSPKorvel3rdPartyControlConfig::XinitializeBuffer();
    buffer[0] = 0;
    buffer[1] = 0;
}

int XDSPTaldor3rdPartyControlConfig::XgetNumOfConfig() const
{
    return (buffer[0] << 8) | buffer[1];
}

bool XDSPTaldor3rdPartyControlConfig::XwriteTaldorNextConfigValue (const String& name, unsigned char flags,
                                                                   unsigned char stringType, unsigned char decimals,
                                                                   int multiplier, int minimumRaw, int maximumRaw,
                                                                   const String& target)
{
    auto* entry = xnextEntry ("XDSPTaldor3rdPartyControlConfig->XwriteTaldorNextConfigValue: "
                              "reached max number of 3rd Party control config :");
    if (entry == nullptr)
        return false;

    xwriteCommonFields (entry, name, flags, stringType, decimals, multiplier, minimumRaw, maximumRaw);
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (entry + C_targetOffset), C_targetWidth, target);
    xcommitEntry();
    return true;
}
