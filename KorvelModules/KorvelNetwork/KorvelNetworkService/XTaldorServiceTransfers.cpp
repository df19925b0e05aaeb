#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTCPTaldorClient.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "KorvelUtility/XUtility.h"

#include <cstring>

// Transfers: images and files sent to a device and read back from it, in one message or in
// chunks of one mebibyte, with progress reports to the device-service listeners.
//
// Everything a device reports is checked before it sizes a copy: a chunk must come with exactly
// the length asked for, an image must fit the caller's buffer, and no download passes
// C_settings.maxDownloadBytes.

namespace
{
    constexpr uint32 C_chunkSize = XTaldorMessage::C_maxFileRangeSize;
    constexpr size_t C_firstReplySize = 1024;
    constexpr int C_presetCount = 200;
    constexpr uint32 C_presetRecordSize = 80;
    constexpr int C_presetNameOffset = 7;
    constexpr int C_presetHashOffset = 39;
    constexpr int C_presetTextSize = 32;
    constexpr unsigned char C_presetAbsent = 255;
    // The chunk targets carry the offsets as signed 32-bit decimals.
    constexpr uint32 C_maxFileSize = 0x7fffffffu;

    // Step texts of the progress reports (label table rows).
    constexpr int C_labelReadingCurrentValue = 256;
    constexpr int C_labelLoadingNetlist = 257;
    constexpr int C_labelReadingNetlist = 258;
    constexpr int C_labelLoadingSchematic = 259;
    constexpr int C_labelReadingSchematic = 260;
    constexpr int C_labelLoadingPreset = 261;
    constexpr int C_labelReadingPreset = 262;
    constexpr int C_labelLoadingFile = 281;
    constexpr int C_labelReadingFile = 282;
    constexpr int C_labelReading3rdPartyConfig = 488;
    constexpr int C_labelLoading3rdPartyConfig = 489;
    constexpr int C_labelFirmware = 623;
    constexpr int C_labelLoadingGroupList = 697;
    constexpr int C_labelLoadingSlotInfo = 832;

    // A failure of stopped work (XStopToken) is no fault of the device: told at info level.
    void logError (const String& text)
    {
        XLogger::Xlog (XStopToken::XfailureLevel(), text);
    }

    bool isText (const unsigned char* bytes, uint32 length, const String& text)
    {
        return bytes != nullptr && (size_t) length == text.getNumBytesAsUTF8()
            && std::memcmp (bytes, text.toRawUTF8(), length) == 0;
    }

    uint32 bigEndian (const unsigned char* bytes, int count)
    {
        uint32 value = 0;

        for (int index = 0; index < count; ++index)
            value = (value << 8) | bytes[index];

        return value;
    }

    uint32 chunkCountOf (uint32 size)
    {
        return size / C_chunkSize + (size % C_chunkSize != 0 ? 1 : 0);
    }

    // False, after a line naming the operation, for a size past the download bound.
    bool isWithinDownloadBound (const char* operation, uint64 size)
    {
        const auto bound = XTaldorService::C_settings.maxDownloadBytes;

        if ((int64) size <= bound)
            return true;

        logError ("XTaldorService->" + String (operation) + ": Size " + String ((int64) size) + " exceeds the download bound of "
                  + String (bound) + " bytes. Operation aborted!");
        return false;
    }

    // False, after a line naming the operation, for a preset index past the last preset target.
    bool isPresetIndex (const char* operation, int index)
    {
        if (index < C_presetCount)
            return true;

        logError ("XTaldorService->" + String (operation) + ": Invalid preset index " + String (index) + ". Operation aborted!");
        return false;
    }

    KorvelSystemTargetID presetTargetOf (int index)
    {
        return (KorvelSystemTargetID) (KorvelSystemTargetDevPreset1 + index);
    }

    // The first segment of a binary frame: false when the frame or its segment cannot be read.
    bool readFirstBinarySegment (XTaldorBinaryMessage& message, const unsigned char* frame, uint32 length,
                                 const unsigned char*& target, uint32& targetLength, const unsigned char*& data,
                                 uint32& dataLength)
    {
        return frame != nullptr && message.XinterpretMessageBuffer (frame, length)
            && message.XinterpretNextSegment (target, targetLength, data, dataLength);
    }

    // One image download's fixed parts.
    struct XImageDownload
    {
        const char* operation;
        KorvelSystemTargetID target;
        int labelID;
        const char* readBackError;
    };

    // One single-message upload's fixed parts.
    struct XImageUpload
    {
        KorvelTaldorCommandID command;
        KorvelSystemTargetID target;
        int labelID;
    };
}

//==============================================================================
// Steps every transfer shares.
XTaldorDeviceID* XTaldorService::xgetTransferDevice (XDeviceID* device, const char* operation)
{
    auto* taldor = dynamic_cast<XTaldorDeviceID*> (device);

    if (taldor == nullptr)
        logError ("XTaldorService::" + String (operation) + ": Null device to send to! Operation aborted!");

    return taldor;
}

bool XTaldorService::xisKnownPort (int port, unsigned long long deviceID, const String& operation)
{
    if (port > 0 && port <= 65535)
        return true;

    logError (operation + ": No port known yet for device " + String (deviceID) + ". Operation aborted!");
    return false;
}

int XTaldorService::xdeviceErrorCode (const unsigned char* frame, uint32 length)
{
    if (frame == nullptr || XTaldorMessage::XobtainValidateCommandID (frame, length) != KorvelTaldorCommandError)
        return -1;

    XTaldorNumericMessage message;
    const unsigned char* target = nullptr;
    const unsigned char* value = nullptr;
    uint32 targetLength = 0, valueLength = 0;

    if (! message.XinterpretMessageBuffer (frame, length))
        return -1;

    const auto& errorTarget = XTaldorMessage::XgetSystemTarget (KorvelSystemTargetIntError);
    while (message.XinterpretNextSegment (target, targetLength, value, valueLength))
        if (isText (target, targetLength, errorTarget) && value != nullptr && valueLength > 0 && valueLength <= 9)
            return (int) xreadDecimal (value, valueLength);

    return -1;
}

bool XTaldorService::xexchangeForTransfer (XTaldorDeviceID& device, const char* operation, const XTaldorMessage& request,
                                           MemoryBlock& reply, uint32& replyLength, int* deviceError)
{
    replyLength = 0;
    if (deviceError != nullptr)
        *deviceError = -1;

    // Stopped work (its proxy's manager left the service, its worker's pool shuts down) sends
    // nothing more: a long command ends at its next request.
    if (XStopToken::XcurrentIsStopped())
        return false;

    if (! xisKnownPort ((int) device.XgetControlPort(), device.XgetDeviceID(), "XTaldorService->" + String (operation)))
        return false;

    uint32 length = 0;
    const auto* frame = request.XgetOutgoingMessageBuffer (length);
    const auto client = xgetControlClient();

    if (client != nullptr && frame != nullptr && length > 0)
    {
        uint32 received = 0;
        const int result = client->XsendMessageAndGetReply (device.XgetDeviceID(), device.XgetDeviceIPString(),
                                                            (int) device.XgetControlPort(), false, frame, length, reply,
                                                            received);
        const uint32 usable = result > 0 ? jmin ((uint32) result, received, (uint32) reply.getSize()) : 0;

        if (usable > 0
            && XTaldorMessage::XobtainValidateCommandID (static_cast<const unsigned char*> (reply.getData()), usable)
                   == KorvelTaldorCommandOk)
        {
            replyLength = usable;
            return true;
        }

        // A caller that asks for the device's answer tells of a refusal itself.
        if (deviceError != nullptr)
        {
            *deviceError = xdeviceErrorCode (static_cast<const unsigned char*> (reply.getData()), usable);
            if (*deviceError >= 0)
                return false;
        }
    }

    logError ("XTaldorService->" + String (operation)
              + ": Error writing TCP message to remote. Checking whether need to retry...");
    return false;
}

void XTaldorService::xreportTransferProgress (unsigned long long deviceID, bool started, bool finished, int labelID,
                                              double fraction)
{
    const auto& step = XLabelText::XgetLabel (labelID);

    deviceServiceListeners.Xcall ([&] (XTaldorDeviceServiceListener& listener)
    {
        listener.XDeviceLocalProgressUpdate (deviceID, started, finished, step, fraction);
    });
}

String XTaldorService::xmakeFileChunkTarget (const String& path, uint32 start, uint32 end, uint32 total)
{
    return path + "[" + String (start) + " " + String (end) + " " + String (total) + "]";
}

//==============================================================================
// Reply readers.
bool XTaldorService::xreadFileChunkReply (const unsigned char* frame, uint32 length, unsigned char* destination,
                                          uint32 chunkLength)
{
    XTaldorBinaryMessage message;
    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    uint32 targetLength = 0, dataLength = 0;

    // The reply's target is not checked: devices answer with the path alone or with the range.
    if (! readFirstBinarySegment (message, frame, length, target, targetLength, data, dataLength)
        || data == nullptr || dataLength == 0 || dataLength != chunkLength)
        return false;

    std::memcpy (destination, data, dataLength);
    return true;
}

bool XTaldorService::xreadImageReply (const unsigned char* frame, uint32 length, const String& expectedTarget,
                                      unsigned char* buffer, uint32 capacity, uint32& dataLength)
{
    XTaldorBinaryMessage message;
    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    uint32 targetLength = 0, count = 0;

    if (! readFirstBinarySegment (message, frame, length, target, targetLength, data, count)
        || ! isText (target, targetLength, expectedTarget) || data == nullptr || count == 0 || count > capacity)
        return false;

    std::memcpy (buffer, data, count);
    dataLength = count;
    return true;
}

void XTaldorService::xreadPresetInfoReply (const unsigned char* frame, uint32 length, unsigned char* present,
                                           int* sizes, String* names, String* hashes, uint16 count)
{
    XTaldorBinaryMessage message;
    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    uint32 targetLength = 0, dataLength = 0;

    if (! readFirstBinarySegment (message, frame, length, target, targetLength, data, dataLength)
        || ! isText (target, targetLength, XTaldorMessage::XgetSystemTarget (KorvelSystemTargetDevPresetInfo))
        || data == nullptr)
        return;

    // Whole records only; a number past the caller's arrays or past the last preset is skipped.
    const int usable = jmin ((int) count, C_presetCount);

    for (uint32 offset = 0; dataLength - offset >= C_presetRecordSize; offset += C_presetRecordSize)
    {
        const auto* record = data + offset;
        const auto number = (int) bigEndian (record, 2);
        const auto size = bigEndian (record + 2, 4);

        if (number >= usable || size == 0)
            continue;

        present[number] = 0;
        sizes[number] = (int) size;
        names[number] = XUtility::XdecodeUTF8 (record + C_presetNameOffset, C_presetTextSize);
        hashes[number] = XUtility::XdecodeUTF8 (record + C_presetHashOffset, C_presetTextSize);
    }
}

//==============================================================================
// Downloads.
bool XTaldorService::XreadDeviceFile (XDeviceID* device, const String& path, unsigned char* buffer, uint32 size)
{
    static constexpr const char* operation = "XreadDeviceFile";
    XTaldorBinaryMessage request;
    request.XinitializeMessage (KorvelTaldorCommandDownloadFile);
    auto* taldor = xgetTransferDevice (device, operation);

    if (taldor == nullptr || ! isWithinDownloadBound (operation, size))
        return false;

    if (buffer == nullptr && size > 0)
    {
        logError ("XTaldorService->XreadDeviceFile: No buffer to read into. Operation aborted!");
        return false;
    }

    const auto deviceID = taldor->XgetDeviceID();
    xreportTransferProgress (deviceID, true, false, C_labelReadingFile, 0.0);

    MemoryBlock reply (C_chunkSize);
    const auto chunks = chunkCountOf (size);

    for (uint32 index = 0; index < chunks; ++index)
    {
        const uint32 start = index * C_chunkSize;
        const uint32 end = jmin (start + C_chunkSize, size);
        uint32 replyLength = 0;

        request.XresetMessage (KorvelTaldorCommandDownloadFile);

        if (request.XaddBinarySegment (KorvelTaldorCommandDownloadFile, xmakeFileChunkTarget (path, start, end, size),
                                       nullptr, 0) == 0
            || ! xexchangeForTransfer (*taldor, operation, request, reply, replyLength))
            return false;

        if (! xreadFileChunkReply (static_cast<const unsigned char*> (reply.getData()), replyLength, buffer + start,
                                   end - start))
        {
            logError ("XTaldorService->XreadDeviceFile: Error reading back firmware data");
            return false;
        }

        xreportTransferProgress (deviceID, false, false, C_labelReadingFile, (double) (index + 1) / (double) chunks);
    }

    xreportTransferProgress (deviceID, false, true, C_labelReadingFile, 1.0);
    return true;
}

bool XTaldorService::XreadDeviceFileInfo (XDeviceID* device, const String& path, uint32& size, String& hash)
{
    static constexpr const char* operation = "XreadDeviceFileInfo";
    XTaldorStringMessage request;
    request.XinitializeMessage (KorvelTaldorCommandGetFileInfo);
    request.XaddStringSegment (KorvelTaldorCommandGetFileInfo, path, "0");
    size = 0;
    hash.clear();

    auto* taldor = xgetTransferDevice (device, operation);
    MemoryBlock reply (C_firstReplySize);
    uint32 replyLength = 0;
    int deviceError = -1;

    if (taldor == nullptr)
        return false;

    if (! xexchangeForTransfer (*taldor, operation, request, reply, replyLength, &deviceError))
    {
        // A device without the file says so: an answer, not a fault of the exchange.
        if (deviceError >= 0 && deviceError != C_deviceErrorNoSuchFile)
            logError ("XTaldorService->" + String (operation) + ": The device refused with error " + String (deviceError));
        return false;
    }

    uint32 reported = 0;

    if (! xreadFileInfoReply (static_cast<const unsigned char*> (reply.getData()), replyLength, reported, hash))
        return false;

    // A caller sizes its buffer by this: a size past the bound is refused here already.
    if (! isWithinDownloadBound (operation, reported))
        return false;

    size = reported;
    return true;
}

bool XTaldorService::xreadFileInfoReply (const unsigned char* frame, uint32 length, uint32& size, String& hash)
{
    XTaldorStringMessage message;

    if (frame == nullptr || ! message.XinterpretMessageBuffer (frame, length))
        return false;

    const auto& info = XTaldorMessage::XgetSystemTarget (KorvelSystemTargetCPUFileInfo);
    const String sizeTarget (info + "/size"), hashTarget (info + "/hash");
    const unsigned char* target = nullptr;
    const unsigned char* value = nullptr;
    uint32 targetLength = 0, valueLength = 0;
    bool sizeSeen = false, hashSeen = false;

    while (message.XinterpretNextSegment (target, targetLength, value, valueLength))
    {
        if (targetLength == 0 || value == nullptr || valueLength == 0)
            continue;

        if (isText (target, targetLength, sizeTarget))
        {
            size = xreadDecimal (value, valueLength);
            sizeSeen = true;
        }
        else if (isText (target, targetLength, hashTarget))
        {
            hash = XUtility::XdecodeUTF8 (value, (int) valueLength);
            hashSeen = true;
        }
    }

    return sizeSeen && hashSeen;
}

namespace
{
    const XImageDownload C_netlistDownload { "XreadDeviceNetlist", KorvelSystemTargetDevNetlist, C_labelReadingNetlist,
                                             "XTaldorService->XreadDeviceNetlist: Error reading back Netlist data" };
    const XImageDownload C_schematicDownload { "XreadDeviceSchematic", KorvelSystemTargetDevSchematic, C_labelReadingSchematic,
                                               "XTaldorService->XreadDeviceSchematic: Error reading back Schematic data" };
    const XImageDownload C_3rdPartyDownload { "XreadDevice3rdPartyConfig", KorvelSystemTargetDev3rdPartyConfig,
                                              C_labelReading3rdPartyConfig,
                                              "XTaldorService->XreadDevice3rdPartyConfig: Error reading back 3rd party config data" };
    const XImageDownload C_firmwareDownload { "XreadDeviceFirmware", KorvelSystemTargetDevFirmware, C_labelFirmware,
                                              "XTaldorService->XreadDeviceFirmware: Error reading back firmware data" };
    const XImageDownload C_currentValueDownload { "XreadDeviceCurrentDSPValue", KorvelSystemTargetDevCurrentValue,
                                                  C_labelReadingCurrentValue,
                                                  "XTaldorService->XreadDeviceCurrentDSPValue: Error reading back current value data" };

    // One "Download" of an image into the start of the buffer. capacity bounds what is taken; the
    // reply block starts at that size unless growReply is off (the current values, whose size the
    // caller does not know).
    bool readImage (XTaldorService& service, XDeviceID* device, const XImageDownload& image, KorvelSystemTargetID target,
                    unsigned char* buffer, uint32 capacity, bool growReply, uint32& dataLength)
    {
        dataLength = 0;
        XTaldorBinaryMessage request;
        request.XinitializeMessage (KorvelTaldorCommandDownload);
        request.XaddBinarySystemSegment (KorvelTaldorCommandDownload, target, nullptr, 0);

        auto* taldor = XTaldorService::xgetTransferDevice (device, image.operation);

        if (taldor == nullptr || ! isWithinDownloadBound (image.operation, capacity))
            return false;

        if (buffer == nullptr)
        {
            logError ("XTaldorService->" + String (image.operation) + ": No buffer to read into. Operation aborted!");
            return false;
        }

        service.xreportTransferProgress (taldor->XgetDeviceID(), true, false, image.labelID, 0.0);

        MemoryBlock reply (growReply ? jmax ((size_t) capacity, C_firstReplySize) : C_firstReplySize);
        uint32 replyLength = 0;

        if (! service.xexchangeForTransfer (*taldor, image.operation, request, reply, replyLength))
            return false;

        if (! XTaldorService::xreadImageReply (static_cast<const unsigned char*> (reply.getData()), replyLength,
                                               XTaldorMessage::XgetSystemTarget (target), buffer, capacity, dataLength))
        {
            logError (image.readBackError);
            return false;
        }

        service.xreportTransferProgress (taldor->XgetDeviceID(), false, true, image.labelID, 1.0);
        return true;
    }
}

bool XTaldorService::XreadDeviceNetlist (XDeviceID* device, unsigned char* buffer, uint32 bufferSize)
{
    uint32 length = 0;
    return readImage (*this, device, C_netlistDownload, C_netlistDownload.target, buffer, bufferSize, true, length);
}

bool XTaldorService::XreadDeviceSchematic (XDeviceID* device, unsigned char* buffer, uint32 bufferSize)
{
    uint32 length = 0;
    return readImage (*this, device, C_schematicDownload, C_schematicDownload.target, buffer, bufferSize, true, length);
}

bool XTaldorService::XreadDevice3rdPartyConfig (XDeviceID* device, unsigned char* buffer, uint32 bufferSize)
{
    uint32 length = 0;
    return readImage (*this, device, C_3rdPartyDownload, C_3rdPartyDownload.target, buffer, bufferSize, true, length);
}

bool XTaldorService::XreadDeviceFirmware (XDeviceID* device, unsigned char* buffer, uint32 bufferSize)
{
    uint32 length = 0;
    return readImage (*this, device, C_firmwareDownload, C_firmwareDownload.target, buffer, bufferSize, true, length);
}

bool XTaldorService::XreadDevicePresetData (XDeviceID* device, uint16 presetNumber, unsigned char* buffer, uint32 bufferSize)
{
    static const XImageDownload preset { "XreadDevicePresetData", KorvelSystemTargetUnknown, C_labelReadingPreset,
                                         "XTaldorService->XreadDevicePresetData: Error reading back preset data" };
    uint32 length = 0;

    return isPresetIndex (preset.operation, presetNumber)
        && readImage (*this, device, preset, presetTargetOf (presetNumber), buffer, bufferSize, true, length);
}

bool XTaldorService::XreadDeviceCurrentDSPValue (XDeviceID* device, unsigned char* buffer, uint32& length)
{
    // The device reports the block's size only in its reply: the bound caps what is taken.
    const auto capacity = (uint32) jmin ((int64) length, C_settings.maxDownloadBytes);
    return readImage (*this, device, C_currentValueDownload, C_currentValueDownload.target, buffer, capacity, false, length);
}

bool XTaldorService::XreadDevicePresetInfo (XDeviceID* device, unsigned char* present, int* sizes, String* names,
                                            String* hashes, uint16 count)
{
    static constexpr const char* operation = "XreadDevicePresetInfo";
    XTaldorBinaryMessage request;
    request.XinitializeMessage (KorvelTaldorCommandDownload);
    request.XaddBinarySystemSegment (KorvelTaldorCommandDownload, KorvelSystemTargetDevPresetInfo, nullptr, 0);

    if (count > 0 && (present == nullptr || sizes == nullptr || names == nullptr || hashes == nullptr))
    {
        logError ("XTaldorService->XreadDevicePresetInfo: No arrays to read into. Operation aborted!");
        return false;
    }

    for (int index = 0; index < jmin ((int) count, C_presetCount); ++index)
    {
        present[index] = C_presetAbsent;
        sizes[index] = 0;
        names[index].clear();
        hashes[index].clear();
    }

    auto* taldor = xgetTransferDevice (device, operation);
    MemoryBlock reply (C_firstReplySize);
    uint32 replyLength = 0;

    if (taldor == nullptr || ! xexchangeForTransfer (*taldor, operation, request, reply, replyLength))
        return false;

    xreadPresetInfoReply (static_cast<const unsigned char*> (reply.getData()), replyLength, present, sizes, names, hashes,
                          count);
    return true;
}

//==============================================================================
// Uploads.
namespace
{
    const XImageUpload C_netlistUpload { KorvelTaldorCommandUpload, KorvelSystemTargetDevNetlist, C_labelLoadingNetlist };
    const XImageUpload C_schematicUpload { KorvelTaldorCommandUpload, KorvelSystemTargetDevSchematic, C_labelLoadingSchematic };
    const XImageUpload C_slotInfoUpload { KorvelTaldorCommandUpload, KorvelSystemTargetDevSlotInfo, C_labelLoadingSlotInfo };
    const XImageUpload C_3rdPartyUpload { KorvelTaldorCommandUpload, KorvelSystemTargetDev3rdPartyConfig,
                                          C_labelLoading3rdPartyConfig };
    const XImageUpload C_groupUpload { KorvelTaldorCommandProjectGroup, KorvelSystemTargetDevGroupID, C_labelLoadingGroupList };
    const XImageUpload C_firmwareUpload { KorvelTaldorCommandUpload, KorvelSystemTargetDevFirmware, C_labelFirmware };

    // One image in one binary message, reported at its start and, when the device took it, its end.
    bool loadImage (XTaldorService& service, XDeviceID* device, const XImageUpload& upload, KorvelSystemTargetID target,
                    const unsigned char* image, uint32 length)
    {
        if (device == nullptr)
            return false;

        service.xreportTransferProgress (device->XgetDeviceID(), true, false, upload.labelID, 0.0);

        // The engine takes a signed length; no image of this system comes near 2 GiB.
        if (length > C_maxFileSize
            || ! service.XsendTCPBinaryCommand (device, upload.command, XTaldorMessage::XgetSystemTarget (target), image,
                                                (int) length))
            return false;

        service.xreportTransferProgress (device->XgetDeviceID(), false, true, upload.labelID, 1.0);
        return true;
    }
}

bool XTaldorService::XloadDeviceNetlist (XDeviceID* device, const unsigned char* image, uint32 length)
{
    return loadImage (*this, device, C_netlistUpload, C_netlistUpload.target, image, length);
}

bool XTaldorService::XloadDeviceSchematic (XDeviceID* device, const unsigned char* image, uint32 length)
{
    return loadImage (*this, device, C_schematicUpload, C_schematicUpload.target, image, length);
}

bool XTaldorService::XloadDeviceCardConfigInfo (XDeviceID* device, const unsigned char* image, uint32 length)
{
    return loadImage (*this, device, C_slotInfoUpload, C_slotInfoUpload.target, image, length);
}

bool XTaldorService::XloadDevice3rdPartyConfig (XDeviceID* device, const unsigned char* image, uint32 length)
{
    return loadImage (*this, device, C_3rdPartyUpload, C_3rdPartyUpload.target, image, length);
}

bool XTaldorService::XloadDeviceGroupID (XDeviceID* device, const unsigned char* image, uint32 length)
{
    return loadImage (*this, device, C_groupUpload, C_groupUpload.target, image, length);
}

bool XTaldorService::XloadDeviceFirmware (XDeviceID* device, const unsigned char* image, uint32 length)
{
    return loadImage (*this, device, C_firmwareUpload, C_firmwareUpload.target, image, length);
}

bool XTaldorService::XloadDevicePresetData (XDeviceID* device, uint16 presetIndex, const unsigned char* image, uint32 length)
{
    static const XImageUpload preset { KorvelTaldorCommandUpload, KorvelSystemTargetUnknown, C_labelLoadingPreset };

    return isPresetIndex ("XloadDevicePresetData", presetIndex)
        && loadImage (*this, device, preset, presetTargetOf (presetIndex), image, length);
}

bool XTaldorService::XloadDeviceFile (XDeviceID* device, const String& path, const unsigned char* bytes, uint32 length)
{
    if (device == nullptr)
        return false;

    if (length > C_maxFileSize || (bytes == nullptr && length > 0))
    {
        logError ("XTaldorService->XloadDeviceFile: No file or a file of 2 GiB or more. Operation aborted!");
        return false;
    }

    const auto deviceID = device->XgetDeviceID();
    XTaldorBinaryMessage message;
    message.XinitializeMessage (KorvelTaldorCommandUploadFile);
    xreportTransferProgress (deviceID, true, false, C_labelLoadingFile, 0.0);

    // A chunk needs start < end: an empty file has none, so the device's file stays as it is.
    if (length == 0)
        XLogger::Xlog (XLogLevelWarning, "XTaldorService->XloadDeviceFile: Empty file; the device-side file " + path
                                             + " was left unchanged");

    const auto chunks = chunkCountOf (length);
    MemoryBlock reply (C_firstReplySize);

    for (uint32 index = 0; index < chunks; ++index)
    {
        const uint32 start = index * C_chunkSize;
        const uint32 end = jmin (start + C_chunkSize, length);
        uint32 replyLength = 0;

        message.XresetMessage (KorvelTaldorCommandUploadFile);

        if (message.XaddBinarySegment (KorvelTaldorCommandUploadFile, xmakeFileChunkTarget (path, start, end, length),
                                       bytes + start, end - start) == 0
            || ! xtcpSendControlCommandAndGetReply (device, message, reply, replyLength))
        {
            logError ("XTaldorService->XloadDeviceFile: Error sending message");
            return false;
        }

        xreportTransferProgress (deviceID, false, false, C_labelLoadingFile, (double) (index + 1) / (double) chunks);
    }

    xreportTransferProgress (deviceID, false, true, C_labelLoadingFile, 1.0);
    return true;
}

bool XTaldorService::XdeleteDeviceFile (XDeviceID* device, const String& path)
{
    if (device == nullptr)
        return false;

    static constexpr const char* operation = "XdeleteDeviceFile";
    XTaldorStringMessage message;
    MemoryBlock reply (C_firstReplySize);
    uint32 replyLength = 0;
    int deviceError = -1;
    auto* taldor = xgetTransferDevice (device, operation);

    if (taldor != nullptr && message.XinitializeMessage (KorvelTaldorCommandDeleteFile)
        && message.XaddStringSegment (KorvelTaldorCommandDeleteFile, path, "0") != 0)
    {
        if (xexchangeForTransfer (*taldor, operation, message, reply, replyLength, &deviceError))
            return true;

        // A device without the file is where a deletion leads: nothing was there to delete.
        if (deviceError == C_deviceErrorNoSuchFile)
            return true;

        if (deviceError >= 0)
            logError ("XTaldorService->" + String (operation) + ": The device refused with error " + String (deviceError));
    }

    logError ("XTaldorService->XdeleteDeviceFile: Error sending file delete message");
    return false;
}
