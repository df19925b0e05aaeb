#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDSPMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonLoadMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonSettingMessage.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

// Answering as a Cabrelon panel: the requests that arrive on the TCP server (resets, renames,
// front-panel flashes, tests, loads in segments into temporary files, whole panel files and DSP
// values). Every reply is built over the processor's reply block; when no reply is built the
// reply length is 0, so nothing goes back on the connection.

namespace
{
    // Result codes of the panel side.
    constexpr unsigned char C_done = 0;
    constexpr unsigned char C_unexpectedPayload = 130;
    constexpr unsigned char C_unexpectedCommand = 131;
    constexpr unsigned char C_loadInProgress = 133;
    constexpr unsigned char C_noLoadInProgress = 134;
    constexpr unsigned char C_fileFailed = 135;
    constexpr unsigned char C_badSegment = 136;
    constexpr unsigned char C_oldFileKept = 137;

    constexpr int C_streamBufferSize = 32768;
    // Segment numbers are 16 bits wide: after the last one no further segment can follow.
    constexpr unsigned int C_segmentNumbers = 0x10000;

    // The begin, data and end codes of each received load kind. A firmware load is also closed by
    // the code its requester sends (the firmware read's end code).
    struct XLoadCode
    {
        XCabrelonCPUCommand code;
        XCabrelonBulkLoadType kind;
        XCabrelonBulkLoadAction action;
    };

    constexpr XLoadCode C_loadCodes[] = {
        { CPU_NETLIST_LOAD_BEGIN,         XCabrelonBulkLoadNetlist,   XCabrelonBulkLoadBegin },
        { CPU_NETLIST_LOAD,               XCabrelonBulkLoadNetlist,   XCabrelonBulkLoadData },
        { CPU_NETLIST_LOAD_END,           XCabrelonBulkLoadNetlist,   XCabrelonBulkLoadEnd },
        { CPU_SCHEMATIC_LOAD_BEGIN,       XCabrelonBulkLoadSchematic, XCabrelonBulkLoadBegin },
        { CPU_SCHEMATIC_LOAD,             XCabrelonBulkLoadSchematic, XCabrelonBulkLoadData },
        { CPU_SCHEMATIC_LOAD_END,         XCabrelonBulkLoadSchematic, XCabrelonBulkLoadEnd },
        { CPU_FIRMWARE_LOAD_BEGIN,        XCabrelonBulkLoadFirmware,  XCabrelonBulkLoadBegin },
        { CPU_FIRMWARE_LOAD,              XCabrelonBulkLoadFirmware,  XCabrelonBulkLoadData },
        { CPU_FIRMWARE_READ_END,          XCabrelonBulkLoadFirmware,  XCabrelonBulkLoadEnd },
        { CPU_FIRMWARE_LOAD_END,          XCabrelonBulkLoadFirmware,  XCabrelonBulkLoadEnd },
        { CPU_PRESET_DATA_LOAD_BEGIN,     XCabrelonBulkLoadPreset,    XCabrelonBulkLoadBegin },
        { CPU_PRESET_DATA_LOAD,           XCabrelonBulkLoadPreset,    XCabrelonBulkLoadData },
        { CPU_PRESET_DATA_LOAD_END,       XCabrelonBulkLoadPreset,    XCabrelonBulkLoadEnd },
        { CPU_FILE_LOAD_BEGIN,            XCabrelonBulkLoadFile,      XCabrelonBulkLoadBegin },
        { CPU_FILE_LOAD,                  XCabrelonBulkLoadFile,      XCabrelonBulkLoadData },
        { CPU_FILE_LOAD_END,              XCabrelonBulkLoadFile,      XCabrelonBulkLoadEnd },
        { CPU_MINI_PANEL_LOAD_BEGIN,      XCabrelonBulkLoadMiniPanel, XCabrelonBulkLoadBegin },
        { CPU_MINI_PANEL_LOAD,            XCabrelonBulkLoadMiniPanel, XCabrelonBulkLoadData },
        { CPU_MINI_PANEL_LOAD_END,        XCabrelonBulkLoadMiniPanel, XCabrelonBulkLoadEnd },
    };

    // The whole panel files: their target (empty: the name the request gives), the line logged
    // when the old file cannot be removed, and whether the firmware listener call follows.
    struct XPanelFileKind
    {
        XCabrelonCPUCommand code;
        const char* target;
        const char* removeErrorLine;
        bool firmware;
    };

    constexpr XPanelFileKind C_panelFileKinds[] = {
        { CPU_PC_PANEL_CONFIG_LOAD, "ControlPanelConfig.xml",
          "XCabrelonService::xhandleTCPPCConfigMessage: error removing old config File:", false },
        { CPU_PC_IMAGE_FILE_LOAD, nullptr,
          "XCabrelonService::xhandleTCPPCConfigMessage: error removing old iamge File:", false },
        { CPU_ANDROID_FIRMWARE_LOAD, "TaldorControlFW.zip",
          "XCabrelonService::xhandleTCPPCConfigMessage: error removing old firmware File:", true },
    };

    String xformatCommand (unsigned short command)
    {
        return String::formatted ("0x%4x", (unsigned int) command);
    }

    // The data folder, or an invalid file while there is none.
    File xgetDataFolder()
    {
        const String folder = XSystemSetting::XgetInstance()->systemDataFolder;
        return folder.isNotEmpty() && File::isAbsolutePath (folder) ? File (folder) : File();
    }

    // A panel image is stored under the name its panel's compile gave it: "PanelImage_" and
    // its number, counted from 1 ("/./name" stands for the same bare name). Every other name is
    // refused (empty): the data folder also holds this program's own files (settings, identity,
    // device list, log, firmware cache, panel configuration), which no request may replace, and
    // a name with a path in it could reach outside the folder.
    String xpanelImageName (const String& requested)
    {
        const auto name = requested.startsWith ("/./") ? requested.substring (3) : requested;
        const auto& prefix = XCabrelonPanelImageConfig::C_imageNamePrefix;
        const auto number = name.substring (prefix.length());

        if (! name.startsWith (prefix) || number.isEmpty() || number.length() > 9
            || ! number.containsOnly ("0123456789") || number.startsWithChar ('0'))
            return {};

        return name;
    }
}

//==============================================================================
void XCabrelonService::XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength, MemoryBlock& reply,
                                           unsigned int* replyLength, unsigned char* result)
{
    if (replyLength != nullptr)
        *replyLength = 0;

    // The frame is its length value + 2 bytes (32 bits for an extended one), never more than the
    // block holds.
    const auto frameSize = (unsigned int) jmin ((uint64) requestLength + 2, (uint64) request.getSize());
    auto* frame = static_cast<unsigned char*> (request.getData());
    XCabrelonPanelReply answer { reply, replyLength, frame, frameSize, connectionID };

    xabandonIdleReceivedLoads();

    unsigned char code = C_unexpectedPayload;
    const auto payloadType = XCabrelonMessage::XgetPayloadType (frame, frameSize);

    switch (payloadType)
    {
        case XCabrelonPayloadDSP:       code = xhandleTCPDSPMessage (answer); break;
        case XCabrelonPayloadCPU:       code = xhandleTCPCPUMessage (answer); break;
        case XCabrelonPayloadMultiDSP:  code = xhandleTCPMultiDSPMessage (answer); break;
        case XCabrelonPayloadPCData:    code = xhandleTCPPCConfigMessage (answer); break;
        default:
            XLogger::Xlog (XLogLevelError, "XCabrelonService->XtcpMessageHandler: Unexpected Payload :" + String ((int) payloadType));
            break;
    }

    if (result != nullptr)
        *result = code;
}

bool XCabrelonService::xbuildPanelReply (XCabrelonPanelReply& answer, XCabrelonMessage& message, unsigned char resultCode,
                                         const std::function<void (XCabrelonMessage&)>& fill)
{
    const auto needed = (size_t) message.XcalculateMaxMessageLength();

    if (answer.reply.getSize() < needed)
        answer.reply.setSize (needed, true);

    unsigned short offset = 0;

    if (! message.XinitializeMessage (&offset, answer.reply.getData(), (unsigned int) answer.reply.getSize()))
        return false;

    if (fill != nullptr)
        fill (message);

    // Back to the requester's MAC.
    unsigned char requester[6] = {};

    if (XCabrelonMessage::XholdsField (answer.frameSize, XCabrelonMessage::C_sourceMacOffset, sizeof (requester)))
        std::memcpy (requester, answer.frame + XCabrelonMessage::C_sourceMacOffset, sizeof (requester));

    message.XupdateResultCode (resultCode);
    message.XupdateSourceDestMacAddress (requester);
    message.XupdatePortType (XCabrelonPortTypeTCP);
    const auto length = message.XupdateMessageLengthAndCRC();

    if (length == 0)
        return false;

    if (answer.replyLength != nullptr)
        *answer.replyLength = (unsigned int) length + 2;

    return true;
}

bool XCabrelonService::xbuildPanelCPUReply (XCabrelonPanelReply& answer, unsigned short command, unsigned short presetNumber,
                                            unsigned short payloadNumber, unsigned char resultCode)
{
    XCabrelonCPUCommandMessage message;
    return xbuildPanelReply (answer, message, resultCode, [&] (XCabrelonMessage&)
    {
        message.XloadCommand (static_cast<XCabrelonCPUCommand> (command), presetNumber, payloadNumber);
    });
}

//==============================================================================
// CPU requests.
unsigned char XCabrelonService::xhandleTCPCPUMessage (XCabrelonPanelReply& answer)
{
    const auto command = XCabrelonCPUMessage::XgetCPUCommand (answer.frame, answer.frameSize);
    const auto presetNumber = XCabrelonCPUMessage::XgetCPUPresetNumber (answer.frame, answer.frameSize);
    const auto payloadNumber = XCabrelonCPUMessage::XgetCPUPayloadSequence (answer.frame, answer.frameSize);
    unsigned short replyCommand = 0;
    unsigned char code = C_done;

    switch (command)
    {
        case CPU_REMOTE_RESET:
        case CPU_TCP_TEST:
            // Both are acknowledged with the reset's reply code.
            replyCommand = XCabrelonCPUMessage::XgetReplyCommand (CPU_REMOTE_RESET);
            break;

        case CPU_DEVICE_NAME:
        {
            XCabrelonCPUDeviceNameMessage message;

            if (! message.XinitializeMessage (nullptr, answer.frame, answer.frameSize))
                return xrefuseMalformedRequest (command);

            String name;
            message.XreadDeviceName (name);
            xhandOverDeviceName (name);
            replyCommand = XCabrelonCPUMessage::XgetReplyCommand (command);
            break;
        }

        case CPU_FRONT_PANEL_FLASH:
        {
            XCabrelonCPUActionMessage message;

            if (! message.XinitializeMessage (nullptr, answer.frame, answer.frameSize))
                return xrefuseMalformedRequest (command);

            unsigned char action = 0;
            message.XreadAction (&action);
            deviceServiceListeners.XcallUnlessStopped ([on = action == 1] (XCabrelonDeviceServiceListener& listener)
            {
                listener.XDeviceFlashActionReceived (on);
            });
            replyCommand = XCabrelonCPUMessage::XgetReplyCommand (command);
            break;
        }

        default:
        {
            const auto* load = std::find_if (std::begin (C_loadCodes), std::end (C_loadCodes),
                                             [command] (const XLoadCode& entry) { return entry.code == command; });

            if (load == std::end (C_loadCodes))
            {
                XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleTCPCPUMessage: Unexpected CPU command received :"
                                               + xformatCommand (command));
                return C_unexpectedCommand;
            }

            XCabrelonCPUDataLoadMessage segment;
            const bool mapped = load->action != XCabrelonBulkLoadData
                             || segment.XinitializeMessage (nullptr, answer.frame, answer.frameSize);
            code = xhandleBulkDataLoadMessage (load->kind, load->action, mapped ? &segment : nullptr, answer.connectionID);
            replyCommand = XCabrelonCPUMessage::XgetReplyCommand (command);
            break;
        }
    }

    xbuildPanelCPUReply (answer, replyCommand, presetNumber, payloadNumber, code);
    return code;
}

void XCabrelonService::xhandOverDeviceName (const String& name)
{
    if (systemDevice.load() == nullptr)
        return;

    // The identity record belongs to the message thread, where the settings and the views read
    // and change it: a name received on a connection's thread is applied there. It goes to the
    // identity the service still holds then; a stop or a new start in between drops it, as the
    // record it was meant for may be gone. The service itself lives as long as the process, past
    // the message loop.
    const auto generation = identityGeneration.load();

    const bool posted = MessageManager::callAsync ([this, generation, name]
    {
        auto* own = systemDevice.load();

        if (own == nullptr || identityGeneration.load() != generation)
        {
            XLogger::Xlog (XLogLevelWarning, "XCabrelonService->xhandleTCPCPUMessage: Service stopped before the received device name"
                                             " was applied. Dropped :" + name);
            return;
        }

        {
            // The Taldor heartbeat reads the name on its own threads under this lock.
            const ScopedLock identityLock (XSystemSetting::XgetSystemDeviceLock());
            own->XsetDeviceName (name);
        }

        if (! XSystemSetting::XgetInstance()->XsaveSystemDeviceXML())
            XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleTCPCPUMessage: Error saving the identity file after a rename");
    });

    if (! posted)
        XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleTCPCPUMessage: No message thread to apply the received device name."
                                       " Dropped :" + name);
}

unsigned char XCabrelonService::xrefuseMalformedRequest (unsigned short command)
{
    XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleTCPCPUMessage: Request too short for its command :"
                                   + xformatCommand (command));
    return C_unexpectedCommand;
}

//==============================================================================
// Loads received in segments.
File XCabrelonService::xgetReceivedLoadFile (XCabrelonBulkLoadType kind)
{
    const auto folder = xgetDataFolder();
    return folder == File() ? File() : folder.getChildFile (C_receivingBulkLoadFileName[kind]);
}

void XCabrelonService::xabandonReceivedLoad (XCabrelonBulkLoadType kind, bool removeFile)
{
    auto& load = receivedLoads[(size_t) kind];
    load.stream.reset();
    load.inProgress = false;
    load.expectedSegment = 0;
    load.receivedBytes = 0;
    load.senderConnection = -1;

    if (removeFile)
        xgetReceivedLoadFile (kind).deleteFile();
}

void XCabrelonService::xendLoadsOfClosedConnection (int connectionID)
{
    for (int kind = 0; kind < XCabrelonBulkLoadTypeCount; ++kind)
    {
        auto& load = receivedLoads[(size_t) kind];

        if (load.inProgress && load.senderConnection == connectionID)
        {
            XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleBulkDataLoadMessage: The sender's connection closed before the end"
                                           " of its load. Load abandoned :" + String (C_receivingBulkLoadFileName[kind]));
            xabandonReceivedLoad ((XCabrelonBulkLoadType) kind, true);
        }
    }
}

bool XCabrelonService::xhasConnectionClosed (int connectionID)
{
    const auto known = panelConnections.find (connectionID);
    return known != panelConnections.end() && known->second->XhasEnded();
}

void XCabrelonService::xforgetPanelConnections()
{
    const ScopedLock guard (receivedLoadLock);

    for (const auto& connection : panelConnections)
        xendLoadsOfClosedConnection (connection.first);

    panelConnections.clear();
}

void XCabrelonService::xabandonIdleReceivedLoads()
{
    const auto now = Time::getMillisecondCounter();
    const auto limit = (uint32) jmax (0, C_settings.receivedLoadAbandonMs);
    const ScopedLock guard (receivedLoadLock);

    for (int kind = 0; kind < XCabrelonBulkLoadTypeCount; ++kind)
    {
        auto& load = receivedLoads[(size_t) kind];

        if (load.inProgress && now - load.lastFrameTime >= limit)
        {
            XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleBulkDataLoadMessage: No frame of the open load for "
                                           + String (limit) + " ms. Load abandoned :"
                                           + String (C_receivingBulkLoadFileName[kind]));
            xabandonReceivedLoad ((XCabrelonBulkLoadType) kind, true);
        }
    }
}

unsigned char XCabrelonService::xhandleBulkDataLoadMessage (XCabrelonBulkLoadType kind, XCabrelonBulkLoadAction action,
                                                            XCabrelonCPUDataLoadMessage* segment, int connectionID)
{
    if (kind < 0 || kind >= XCabrelonBulkLoadTypeCount)
        return C_unexpectedCommand;

    const ScopedLock guard (receivedLoadLock);
    auto& load = receivedLoads[(size_t) kind];
    const auto now = Time::getMillisecondCounter();

    switch (action)
    {
        case XCabrelonBulkLoadBegin:
        {
            // The open load's sender may have gone a moment ago, before its server retired the
            // connection: that load can never end, and this begin need not wait for the retiring.
            if (load.inProgress && xhasConnectionClosed (load.senderConnection))
                xendLoadsOfClosedConnection (load.senderConnection);

            if (load.inProgress)
                return C_loadInProgress;

            load.inProgress = true;
            load.senderConnection = connectionID;
            load.expectedSegment = 0;
            load.receivedBytes = 0;
            load.lastFrameTime = now;
            const auto file = xgetReceivedLoadFile (kind);

            if (file.exists() && ! file.deleteFile())
            {
                XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleBulkDataLoadMessage: Error deleting old temp file :"
                                               + file.getFullPathName());
                xabandonReceivedLoad (kind, false);
                return C_fileFailed;
            }

            std::unique_ptr<FileOutputStream> stream;

            if (file != File())
                stream = file.createOutputStream (C_streamBufferSize);

            if (stream == nullptr || ! stream->openedOk())
            {
                XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleBulkDataLoadMessage: Error opening temp file :"
                                               + file.getFullPathName());
                xabandonReceivedLoad (kind, false);
                return C_fileFailed;
            }

            load.stream = std::move (stream);
            return C_done;
        }

        case XCabrelonBulkLoadData:
        {
            if (! load.XisOpenFor (connectionID))
                return C_noLoadInProgress;

            unsigned short number = 0, size = 0;
            unsigned char* data = nullptr;
            const bool read = segment != nullptr && segment->XgetDataSegmentSizeAndBufferFromMessage (&number, &data, &size);

            if (! read || (unsigned int) number != load.expectedSegment || size == 0 || load.expectedSegment >= C_segmentNumbers)
            {
                XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleBulkDataLoadMessage: Invalid sequence with size:"
                                               + String (size) + " Expecting sequence:" + String (load.expectedSegment)
                                               + " Got sequence:" + String (number));
                return C_badSegment;
            }

            if (load.receivedBytes + size > C_settings.maxReceivedLoadBytes)
            {
                XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleBulkDataLoadMessage: Load past its bound of "
                                               + String (C_settings.maxReceivedLoadBytes) + " bytes. Load abandoned :"
                                               + String (C_receivingBulkLoadFileName[kind]));
                xabandonReceivedLoad (kind, true);
                return C_fileFailed;
            }

            if (! load.stream->write (data, size) || load.stream->getStatus().failed())
            {
                XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleBulkDataLoadMessage: Error writing temp file :"
                                               + String (C_receivingBulkLoadFileName[kind]) + ". Load abandoned");
                xabandonReceivedLoad (kind, true);
                return C_fileFailed;
            }

            load.receivedBytes += size;
            ++load.expectedSegment;
            load.lastFrameTime = now;
            return C_done;
        }

        case XCabrelonBulkLoadEnd:
        {
            if (! load.XisOpenFor (connectionID))
                return C_noLoadInProgress;

            // Writes are buffered: a full disk shows only when the buffer goes out, and the stream's
            // flush keeps quiet about a buffer the disk took only part of (a full file system, a
            // file-size limit). The load is whole only when the file, closed, holds every byte
            // received.
            load.stream->flush();
            const bool flushed = load.stream->getStatus().wasOk();
            load.stream.reset();
            const auto file = xgetReceivedLoadFile (kind);
            const int64 onDisk = file.getSize();
            const bool written = flushed && onDisk == (int64) load.receivedBytes;
            const auto expected = load.receivedBytes;
            xabandonReceivedLoad (kind, ! written);

            if (! written)
            {
                XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleBulkDataLoadMessage: Error flushing temp file :"
                                               + String (C_receivingBulkLoadFileName[kind]) + ", " + String (onDisk) + " of "
                                               + String (expected) + " bytes on disk. Load abandoned");
                return C_fileFailed;
            }

            return C_done;
        }

        default:
            XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleBulkDataLoadMessage: Unexpected Action :" + String ((int) action));
            return C_unexpectedCommand;
    }
}

//==============================================================================
// Whole panel files.
unsigned char XCabrelonService::xhandleTCPPCConfigMessage (XCabrelonPanelReply& answer)
{
    const auto command = XCabrelonCPUMessage::XgetCPUCommand (answer.frame, answer.frameSize);
    const auto* kind = std::find_if (std::begin (C_panelFileKinds), std::end (C_panelFileKinds),
                                     [command] (const XPanelFileKind& entry) { return entry.code == command; });

    if (kind == std::end (C_panelFileKinds))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleTCPPCConfigMessage: Unexpected CPU command received :"
                                       + xformatCommand (command));
        return C_unexpectedCommand;
    }

    const auto code = xstorePanelFile (kind->target, kind->removeErrorLine, kind->firmware, answer);
    xbuildPanelCPUReply (answer, XCabrelonCPUMessage::XgetReplyCommand (command), 0, 0, code);
    return code;
}

unsigned char XCabrelonService::xstorePanelFile (const char* targetName, const char* removeErrorLine, bool firmware,
                                                 XCabrelonPanelReply& answer)
{
    XCabrelonCPUPCDataLoadMessage message;
    String requestedName;
    unsigned char* data = nullptr;
    unsigned int size = 0;

    // The data must lie inside the frame that arrived.
    if (! message.XinitializeMessage (nullptr, answer.frame, answer.frameSize)
        || ! message.XgetDataSizeAndBufferFromMessage (requestedName, &data, &size))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService::xhandleTCPPCConfigMessage: Panel file frame without its data. Refused");
        return C_badSegment;
    }

    const auto folder = xgetDataFolder();
    const auto name = targetName != nullptr ? String (targetName) : xpanelImageName (requestedName);

    if (folder == File() || name.isEmpty())
    {
        XLogger::Xlog (XLogLevelError, String (removeErrorLine) + requestedName
                                       + (name.isEmpty() ? " (not a panel image name). Refused" : " (no data folder)"));
        return C_oldFileKept;
    }

    const auto target = folder.getChildFile (name);

    // A file is replaced in one step when the new one is complete; only something else by that
    // name (a folder) has to go first.
    if (target.exists() && ! target.existsAsFile() && ! target.deleteFile())
    {
        XLogger::Xlog (XLogLevelError, String (removeErrorLine) + target.getFileName());
        return C_oldFileKept;
    }

    const bool stored = XUtility::XwriteFileThroughTemp (target, [data, size] (FileOutputStream& out)
    {
        return size == 0 || out.write (data, size);
    });

    if (! stored)
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService::xhandleTCPPCConfigMessage: error writing File:" + target.getFileName());
        return C_fileFailed;
    }

    deviceServiceListeners.XcallUnlessStopped ([firmware] (XCabrelonDeviceServiceListener& listener)
    {
        if (firmware)
            listener.XAndroidFirmwareLoadReceived();
        else
            listener.XConfigReLoadReceived();
    });
    return C_done;
}

//==============================================================================
// DSP values.
unsigned char XCabrelonService::xhandleTCPDSPMessage (XCabrelonPanelReply& answer)
{
    // The panel holds no values: only a write is taken, a read is never parsed as one.
    XCabrelonDSPWriteMessage message;
    const auto* entry = answer.frame + XCabrelonMessage::C_payloadOffset;

    if (! message.XinitializeMessage (nullptr, answer.frame, answer.frameSize)
        || message.XgetLength() < message.XcalculateMessageLength()
        || ! XCabrelonParameterEntry::XreadWriteFlag (entry))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleTCPDSPMessage: Not a DSP value write. Ignored");
        return C_unexpectedCommand;
    }

    // To the DSP listeners, as a value that arrives by UDP.
    xhandleUDPDSPMessage (answer.frame, answer.frameSize);

    // The plain DSP frame, which is what the requester reads.
    XCabrelonDSPMessage reply;
    xbuildPanelReply (answer, reply, C_done, nullptr);
    return C_done;
}

unsigned char XCabrelonService::xhandleTCPMultiDSPMessage (XCabrelonPanelReply& answer)
{
    XCabrelonDSPMultiWriteMessage message;

    if (! message.XinitializeMessage (nullptr, answer.frame, answer.frameSize))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleTCPMultiDSPMessage: Frame too short. Ignored");
        return C_unexpectedCommand;
    }

    // A read request (entries without the write flag) asks for values the panel does not hold.
    const auto held = message.XreadNumberOfParametersHeld();
    constexpr auto firstEntry = XCabrelonMessage::C_payloadOffset + 2;

    if (held > 0 && ! XCabrelonParameterEntry::XreadWriteFlag (answer.frame + firstEntry))
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonService->xhandleTCPMultiDSPMessage: Not a DSP value write. Ignored");
        return C_unexpectedCommand;
    }

    // The reply carries the last address read (an empty one when none was).
    XDSPKorvelParameterID address;
    xdeliverMultiDSPValues (XCabrelonMessage::XgetDeviceID (answer.frame, answer.frameSize), message, address);

    XCabrelonDSPReadMessage reply;
    xbuildPanelReply (answer, reply, C_done, [&address, &reply] (XCabrelonMessage&) { reply.XloadDSPParameter (&address); });
    return C_done;
}
