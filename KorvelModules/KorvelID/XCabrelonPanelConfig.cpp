#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelID/XConfigImageCacheAccess.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

const String XCabrelonPanelConfig::C_cacheFileSuffix ("_Panel.xml");
const String XCabrelonMiniPanelConfig::C_cacheFileSuffix ("_MiniPanel.dat");

namespace
{
    const String C_panelClassName ("XCabrelonPanelConfig");
    const String C_miniPanelClassName ("XCabrelonMiniPanelConfig");
}

//==============================================================================
XCabrelonPanelConfig::XCabrelonPanelConfig()
    : panel (C_panelClassName, C_maxPanelConfigSize),
      genericProtocol (C_panelClassName, C_maxPanelConfigSize)
{
}

unsigned char* XCabrelonPanelConfig::XcreatePanelConfigBuffer (unsigned int size)
{
    xsettleHash();
    return panel.XcreateBuffer (size, "XcreatePanelConfigBuffer");
}

unsigned char* XCabrelonPanelConfig::XgetPanelConfigBuffer (unsigned int& size)
{
    // The bytes may be written through the pointer.
    xsettleHash();
    return panel.XgetBuffer (size);
}

String XCabrelonPanelConfig::XgenerateHash()
{
    const std::lock_guard<std::mutex> held (hashLock);
    hash = panel.XgenerateHash();
    hashOwed = false;
    return hash;
}

void XCabrelonPanelConfig::XgenerateHashOnDemand()
{
    const std::lock_guard<std::mutex> held (hashLock);
    hashOwed = true;
}

const String& XCabrelonPanelConfig::XgetHash() const
{
    xsettleHash();
    return hash;
}

void XCabrelonPanelConfig::xsettleHash() const
{
    const std::lock_guard<std::mutex> held (hashLock);
    if (hashOwed)
        hash = panel.XgenerateHash();
    hashOwed = false;
}

bool XCabrelonPanelConfig::XloadFromCacheFile()
{
    xsettleHash();
    return panel.XloadFromCacheFile (physicalDeviceID, C_cacheFileSuffix);
}

bool XCabrelonPanelConfig::XwriteToCacheFile()
{
    return panel.XwriteToCacheFile (physicalDeviceID, C_cacheFileSuffix,
                                    C_panelClassName + "->XwriteToCacheFile: error removing old Panel Config File:");
}

//==============================================================================
XCabrelonMiniPanelConfig::XCabrelonMiniPanelConfig()
{
    XinitMiniPanelConfigBuffer();
}

void XCabrelonMiniPanelConfig::XinitMiniPanelConfigBuffer()
{
    std::memset (buffer, 0xff, sizeof (buffer));
    position = 0;
    usedSize = 0;
}

unsigned char* XCabrelonMiniPanelConfig::xcurrentRecord (const char* operation)
{
    if (position < 0 || position > C_bufferSize - C_recordSize)
    {
        XLogger::Xlog (XLogLevelError, C_miniPanelClassName + "->" + operation + ": record at " + String (position)
                                           + " would pass the end of the " + String (C_bufferSize) + "-byte buffer");
        return nullptr;
    }

    return buffer + position;
}

bool XCabrelonMiniPanelConfig::XwriteDeviceID (uint64 deviceID)
{
    auto* record = xcurrentRecord ("XwriteDeviceID");
    if (record == nullptr)
        return false;

    XUtility::XwriteBigEndian (record, deviceID, 8);
    return true;
}

bool XCabrelonMiniPanelConfig::XwriteModuleData (uint16 modulePermID, unsigned char moduleType, const String& moduleName)
{
    auto* record = xcurrentRecord ("XwriteModuleData");
    if (record == nullptr)
        return false;

    XUtility::XwriteBigEndian (record + 8, modulePermID, 2);
    record[10] = moduleType;
    XUtility::XfillCharArrayWithString (reinterpret_cast<char*> (record + 11), C_moduleNameWidth, moduleName);
    return true;
}

bool XCabrelonMiniPanelConfig::XwriteParamData (unsigned char channelID, unsigned char auxID, unsigned char parameterID)
{
    auto* record = xcurrentRecord ("XwriteParamData");
    if (record == nullptr)
        return false;

    record[19] = channelID;
    record[20] = auxID;
    record[21] = parameterID;
    return true;
}

bool XCabrelonMiniPanelConfig::XwriteDSPData (int maximum, int minimum, int step, int target)
{
    auto* record = xcurrentRecord ("XwriteDSPData");
    if (record == nullptr)
        return false;

    XUtility::XwriteBigEndian (record + 22, (uint32) maximum, 4);
    XUtility::XwriteBigEndian (record + 26, (uint32) minimum, 4);
    XUtility::XwriteBigEndian (record + 30, (uint32) step, 4);
    XUtility::XwriteBigEndian (record + 34, (uint32) target, 4);
    return true;
}

bool XCabrelonMiniPanelConfig::XwriteControllerID (unsigned char controllerID)
{
    auto* record = xcurrentRecord ("XwriteControllerID");
    if (record == nullptr)
        return false;

    record[38] = controllerID;
    return true;
}

bool XCabrelonMiniPanelConfig::XwriteReverseStatus (bool reverse)
{
    auto* record = xcurrentRecord ("XwriteReverseStatus");
    if (record == nullptr)
        return false;

    record[39] = reverse ? 1 : 0;
    return true;
}

bool XCabrelonMiniPanelConfig::XwriteBlankControlItem()
{
    auto* record = xcurrentRecord ("XwriteBlankControlItem");
    if (record == nullptr)
        return false;

    std::memset (record, 0xff, (size_t) C_recordSize);
    return true;
}

bool XCabrelonMiniPanelConfig::XcheckMiniPanelBufferFull() const
{
    return position >= C_bufferSize;
}

bool XCabrelonMiniPanelConfig::XcommitDataPosition()
{
    // Past the last record the used size would cover bytes beyond the buffer when it is sent
    // or hashed.
    if (position > C_bufferSize - C_recordSize || usedSize > C_bufferSize - C_recordSize)
    {
        XLogger::Xlog (XLogLevelError, C_miniPanelClassName + "->XcommitDataPosition: the "
                                           + String (C_bufferSize) + "-byte buffer is full");
        return false;
    }

    position += C_recordSize;
    usedSize += C_recordSize;
    return true;
}

bool XCabrelonMiniPanelConfig::XupdateMiniPanelBufferSize (int size)
{
    if (size < 0 || size > C_bufferSize)
    {
        XLogger::Xlog (XLogLevelError, C_miniPanelClassName + "->XupdateMiniPanelBufferSize: size " + String (size)
                                           + " is outside the " + String (C_bufferSize) + "-byte buffer");
        return false;
    }

    position = size;
    usedSize = size;
    return true;
}

int XCabrelonMiniPanelConfig::XgetPaddedSize() const
{
    return (usedSize + C_sendBlockSize - 1) / C_sendBlockSize * C_sendBlockSize;
}

unsigned char* XCabrelonMiniPanelConfig::XgetMiniPanelConfigBuffer (int& size)
{
    size = XgetPaddedSize();
    return buffer;
}

String XCabrelonMiniPanelConfig::XgenerateHash()
{
    hash = XUtility::XgenerateArrayHashCode (buffer, XgetPaddedSize());
    return hash;
}

bool XCabrelonMiniPanelConfig::XloadFromCacheFile()
{
    MemoryBlock cache;
    int64 length = -1;

    if (! XConfigImageCacheAccess::XloadImage (physicalDeviceID, C_cacheFileSuffix, C_miniPanelClassName, 0, C_bufferSize,
                                               [] (int64, const File&)
                                               {
                                                   return C_miniPanelClassName + "->XloadFromCacheFile: cache file size too large";
                                               },
                                               cache, length))
    {
        // A table too large for the buffer leaves the image empty rather than cut.
        if (length > C_bufferSize)
            usedSize = 0;

        return false;
    }

    cache.copyTo (buffer, 0, cache.getSize());
    usedSize = (int) length;
    return true;
}

bool XCabrelonMiniPanelConfig::XwriteToCacheFile()
{
    return XConfigImageCacheAccess::XwriteImage (physicalDeviceID, C_cacheFileSuffix, C_miniPanelClassName,
                                                 C_miniPanelClassName + "->XwriteToCacheFile: error removing old Mini Panel Config File:",
                                                 buffer, (size_t) XgetPaddedSize());
}

//==============================================================================
void XCabrelonWebFileListConfig::XaddFileNameToList (const String& localName, const String& remoteName)
{
    localFileNames.add (localName);
    remoteFileNames.add (remoteName);
}

void XCabrelonWebFileListConfig::XaddResourceNameToList (const String& localName, const String& remoteName)
{
    localResourceNames.add (localName);
    remoteResourceNames.add (remoteName);
}

void XCabrelonWebFileListConfig::XclearArrays()
{
    localFileNames.clear();
    remoteFileNames.clear();
    localResourceNames.clear();
    remoteResourceNames.clear();
}
