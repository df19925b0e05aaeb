#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvetControlPort.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <limits>
#include <mutex>
#include <vector>

namespace
{
    // The result codes of the replies, as designer tools read them.
    constexpr auto C_resultDone = KorvelMessageResultSuccess;                           // 0
    constexpr auto C_resultNotHandled = KorvelMessageResultPending;                     // 1, every reply's start
    constexpr auto C_resultUnknownSetTarget = (KorvelMessageResultCode) 4;             // "Set", "SetStr"
    constexpr auto C_resultUnknownGetTarget = (KorvelMessageResultCode) 5;             // "Get", "GetStr"
    constexpr auto C_resultFileNotFound = (KorvelMessageResultCode) 8;
    constexpr auto C_resultFileSizeMismatch = (KorvelMessageResultCode) 9;

    // The kind of reply each command is answered with; a reply of another kind is not touched.
    bool replyFits (KorvelTaldorCommandID command, const XTaldorMessage& reply)
    {
        return XTaldorMessage::XgetCommandMessageType (command) == reply.XgetMessageType();
    }

    // A file request's reply must be of the kind its request is answered with; any other is
    // left alone, with the operation's line.
    bool replyOfKind (const XTaldorMessage& reply, KorvelTaldorMessageType kind, const char* invalidLine)
    {
        if (reply.XgetMessageType() == kind)
            return true;

        XLogger::Xlog (XLogLevelError, invalidLine);
        return false;
    }

    String textOf (const unsigned char* bytes, uint32 length)
    {
        return bytes == nullptr || length == 0 ? String() : XUtility::XdecodeUTF8 (bytes, (int) jmin (length, (uint32) INT_MAX));
    }

    // The file a request names, inside the data folder only; null File when it may not be named.
    File requestedFile (const unsigned char* path, uint32 length, const char* operation)
    {
        const auto resolved = XUtility::XresolveDataFolderFile (path, length, XSystemSetting::XgetInstance()->systemDataFolder);

        if (resolved.isEmpty())
        {
            XLogger::Xlog (XLogLevelError, "XPalvet::" + String (operation)
                                               + ": Refused a path outside the data folder: " + textOf (path, length));
            return {};
        }

        return File (resolved);
    }

    bool setOwnAddress (KorvelSystemTargetID target, const String& text)
    {
        unsigned char address[4] = {};

        // A text that is no dotted address leaves the old one in place.
        if (! XUtility::XconvertStringToIPAddress (text, address))
            return false;

        auto* settings = XSystemSetting::XgetInstance();

        switch (target)
        {
            case KorvelSystemTargetSysIp:        return settings->XsetSystemDeviceIP (address);
            case KorvelSystemTargetSysGateway:   return settings->XsetSystemDeviceGateway (address);
            case KorvelSystemTargetSysSubnet:    return settings->XsetSystemDeviceSubnetMask (address);
            default:                             return false;
        }
    }

    void broadcastHeartbeat()
    {
        XTaldorService::XgetInstance()->XforceBraodcastDeviceHeartbeatAndStatusFlag();
    }

    // What the data folder holds besides one upload's target and temporary file.
    struct XDataFolderUse
    {
        int64 bytes = 0;
        int entries = 0;
    };

    // Counts the data folder (links are counted, never followed) and removes on the way the
    // temporary files of writes that died (a run of the controller that ended mid-upload, a
    // save killed part way): only files the writer made, by its own rule.
    XDataFolderUse dataFolderUse (const File& folder, const File& target, const File& temp, int abandonedMs)
    {
        XDataFolderUse use;

        for (const auto& entry : RangedDirectoryIterator (folder, true, "*", File::findFilesAndDirectories, File::FollowSymlinks::no))
        {
            const auto& file = entry.getFile();

            if (! entry.isDirectory() && XUtility::XisDeadTemp (file, abandonedMs))
            {
                if (file.deleteFile())
                {
                    XLogger::Xlog (XLogLevelWarning, "XPalvet::XProcessFileUploadRequest: Removed the given-up upload "
                                                         + file.getFullPathName());
                    continue;
                }

                XLogger::Xlog (XLogLevelError, "XPalvet::XProcessFileUploadRequest: Cannot remove the given-up upload "
                                                   + file.getFullPathName());
            }

            if (file == target || file == temp)
                continue;

            use.bytes += entry.isDirectory() ? 0 : entry.getFileSize();
            ++use.entries;
        }

        return use;
    }

    // The control ports alive, which a connection's thread tells when it ends. Never destroyed:
    // a connection's thread may end after the program's statics have gone.
    struct XLivePorts
    {
        std::mutex lock;
        std::vector<XPalvetControlPort*> ports;
    };

    XLivePorts& livePorts()
    {
        static auto* const live = new XLivePorts();
        return *live;
    }
}

XPalvetControlPortSettings XPalvetControlPort::C_portSettings;

//==============================================================================
XPalvetControlPort::XPalvetControlPort() : portSettings (C_portSettings)
{
    auto& live = livePorts();
    const std::lock_guard<std::mutex> held (live.lock);
    live.ports.push_back (this);
}

XPalvetControlPort::~XPalvetControlPort()
{
    auto& live = livePorts();
    const std::lock_guard<std::mutex> held (live.lock);
    live.ports.erase (std::remove (live.ports.begin(), live.ports.end(), this), live.ports.end());
}

// The connection whose thread calls: each accepted connection is served by a thread of its own,
// and no two threads of a run share a number (one that ends never hands its own on). When the
// thread ends, so does the connection: the uploads it left unfinished end with it.
uint64 XPalvetControlPort::xcallingConnection()
{
    static std::atomic<uint64> last { 0 };

    struct XConnectionThread
    {
        XConnectionThread() : number (++last) {}
        ~XConnectionThread()
        {
            auto& live = livePorts();
            const std::lock_guard<std::mutex> held (live.lock);
            for (auto* port : live.ports)
                port->xdropUploadsOf (number);
        }

        const uint64 number;
    };

    thread_local const XConnectionThread own;
    return own.number;
}

void XPalvetControlPort::xdropUploadsOf (uint64 connection)
{
    const ScopedLock scope (fileLock);
    for (auto upload = uploads.lower_bound (std::make_pair (connection, String())); upload != uploads.end() && upload->first.first == connection;)
    {
        XLogger::Xlog (XLogLevelWarning, "XPalvet::XProcessFileUploadRequest: Removed the upload of " + upload->first.second
                                             + " that its closed connection left unfinished");
        upload = uploads.erase (upload);
    }
}

//==============================================================================
void XPalvetControlPort::XProcessTCPCommandTarget (KorvelTaldorCommandID command, const unsigned char* target,
                                                   uint32 targetLength, const unsigned char* value, uint32 valueLength,
                                                   XTaldorMessage& reply)
{
    const auto targetID = target != nullptr && targetLength > 0 ? XTaldorMessage::XdetermineTargetID (target, targetLength)
                                                                 : KorvelSystemTargetUnknown;
    const auto valueText = textOf (value, valueLength);

    const bool known = command == KorvelTaldorCommandGet || command == KorvelTaldorCommandGetStr
                       || command == KorvelTaldorCommandSet || command == KorvelTaldorCommandSetStr
                       || command == KorvelTaldorCommandRun || command == KorvelTaldorCommandUpload;

    if (! known || ! replyFits (command, reply))
    {
        XLogger::XdebugOutput ("Received other command: " + textOf (target, targetLength) + ":" + valueText);
        return;
    }

    xprocessCommand (command, targetID, valueText, reply);
}

void XPalvetControlPort::xprocessCommand (KorvelTaldorCommandID command, KorvelSystemTargetID target,
                                          const String& value, XTaldorMessage& reply)
{
    auto* settings = XSystemSetting::XgetInstance();

    switch (command)
    {
        case KorvelTaldorCommandGet:
            if (target != KorvelSystemTargetDevFlash)
            {
                reply.XsetMessageResultCode (C_resultUnknownGetTarget);
                return;
            }

            reply.XaddNumericSystemSegment (command, target, settings->XisSystemDeviceFlashing() ? 1 : 0);
            reply.XsetMessageResultCode (C_resultDone);
            return;

        case KorvelTaldorCommandGetStr:
            if (target != KorvelSystemTargetDevName && target != KorvelSystemTargetDevModel)
            {
                reply.XsetMessageResultCode (C_resultUnknownGetTarget);
                return;
            }

            reply.XaddStringSystemSegment (command, target, target == KorvelSystemTargetDevName
                                                                ? settings->XgetSystemDeviceName()
                                                                : settings->XgetSystemDeviceModelName());
            reply.XsetMessageResultCode (C_resultDone);
            return;

        case KorvelTaldorCommandSet:
            if (target != KorvelSystemTargetDevFlash)
            {
                reply.XsetMessageResultCode (C_resultUnknownSetTarget);
                return;
            }

            // The root component applies it when its pending event allows, or keeps it until then.
            XcontrolPortIdentifyRequested (value == "1");
            reply.XsetMessageResultCode (C_resultDone);
            return;

        case KorvelTaldorCommandSetStr:
            switch (target)
            {
                case KorvelSystemTargetDevName:
                    if (xsetOwnName (value))
                        reply.XsetMessageResultCode (C_resultDone);
                    return;

                case KorvelSystemTargetSysIp:
                case KorvelSystemTargetSysGateway:
                case KorvelSystemTargetSysSubnet:
                    // Kept in memory only: nothing is saved or broadcast.
                    if (setOwnAddress (target, value))
                        reply.XsetMessageResultCode (C_resultDone);
                    else
                        XLogger::Xlog (XLogLevelError, "XPalvet::XProcessTCPCommandTarget: Not an IPv4 address for "
                                                           + XTaldorMessage::XgetSystemTarget (target) + ": " + value
                                                           + "; the old address is kept");
                    return;

                case KorvelSystemTargetSysDhcp:
                    if (settings->XsetSystemDeviceDHCPEnabled (value == "1"))
                        reply.XsetMessageResultCode (C_resultDone);
                    return;

                default:
                    reply.XsetMessageResultCode (C_resultUnknownSetTarget);
                    return;
            }

        case KorvelTaldorCommandRun:
            if (target == KorvelSystemTargetDevNetlistRun)
            {
                XcontrolPortReloadRequested();
                reply.XsetMessageResultCode (C_resultDone);
            }
            else if (target == KorvelSystemTargetDevClearData)
            {
                {
                    const ScopedLock scope (fileLock);
                    const String folder = settings->systemDataFolder;
                    const File panel (folder + "/" + C_panelFileName);

                    if (folder.isNotEmpty() && panel.existsAsFile() && ! panel.deleteFile())
                        XLogger::Xlog (XLogLevelError, "XPalvet::XProcessTCPCommandTarget: Cannot delete " + panel.getFullPathName());
                }

                XcontrolPortClearDataRequested();
                reply.XsetMessageResultCode (C_resultDone);
            }
            // Firmware runs and every other target are not this controller's: left at 1.
            return;

        default:
            // "Upload" of any target (network configuration included) is not taken: left at 1.
            return;
    }
}

bool XPalvetControlPort::xsetOwnName (const String& name)
{
    auto* settings = XSystemSetting::XgetInstance();

    // Peers see "device information updated" in a heartbeat while the name changes, and its end
    // in the next one.
    if (! settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusInfoUpdated, true))
    {
        XLogger::Xlog (XLogLevelError, "XPalvet::XProcessTCPCommandTarget: No own identity to rename");
        return false;
    }

    broadcastHeartbeat();
    settings->XsetSystemDeviceName (name);

    const bool saved = settings->XsaveSystemDeviceXML();

    if (! saved)
        XLogger::Xlog (XLogLevelError, "XPalvet::XProcessTCPCommandTarget: Cannot save the identity file after a rename");

    XTaldorService::XgetInstance()->XupdateSystemDeviceInfoMessage();
    settings->XupdateSystemDeviceStatusFlag (KorvelDeviceStatusInfoUpdated, false);
    broadcastHeartbeat();
    return saved;
}

//==============================================================================
void XPalvetControlPort::XProcessFileInfoRequest (const unsigned char* target, uint32 targetLength, XTaldorMessage& reply)
{
    if (! replyOfKind (reply, KorvelTaldorMessageString, "XPalvet::XProcessFileInfoRequest: Invalid reply message type!"))
        return;

    const ScopedLock scope (fileLock);
    const auto file = requestedFile (target, targetLength, "XProcessFileInfoRequest");

    if (file == File() || ! file.existsAsFile() || file.getSize() > (int64) std::numeric_limits<uint32>::max())
    {
        reply.XsetMessageResultCode (C_resultFileNotFound);
        return;
    }

    reply.XaddStringFileInfoSegment (KorvelTaldorCommandGetFileInfo, XTaldorMessage::XgetSystemTarget (KorvelSystemTargetCPUFileInfo),
                                     (uint32) file.getSize(), XUtility::XgenerateFileHashCode (file));
    reply.XsetMessageResultCode (C_resultDone);
}

void XPalvetControlPort::XProcessFileUploadRequest (const unsigned char* path, uint32 pathLength, const unsigned char* data,
                                                    uint32 dataLength, const uint32* range, XTaldorMessage& reply)
{
    if (reply.XgetMessageType() != KorvelTaldorMessageBinary || range == nullptr
        || range[1] < range[0] || range[1] - range[0] != dataLength || (data == nullptr && dataLength > 0))
    {
        XLogger::Xlog (XLogLevelError, "XPalvet::XProcessFileUploadRequest: Invalid reply message type!.");
        return;
    }

    const uint32 start = range[0], end = range[1], total = range[2];
    const ScopedLock scope (fileLock);
    const auto target = requestedFile (path, pathLength, "XProcessFileUploadRequest");

    // A folder is never replaced by a file, nor emptied to make room for one.
    if (target == File() || target.isDirectory())
    {
        reply.XsetMessageResultCode (C_resultFileNotFound);
        return;
    }

    // A chunk past the announced size cannot belong to this file.
    if (end > total)
    {
        reply.XsetMessageResultCode (C_resultFileSizeMismatch);
        return;
    }

    // Each upload gathers its chunks in a temporary file of its own beside the target, which
    // keeps its old content until the chunk that ends at the announced size moves the whole
    // file over it in one step. An upload is the sender's: two designers sending one file at
    // once each fill their own, and each file reaches the target whole.
    xdropGivenUpUploads();
    const auto key = std::make_pair (xcallingConnection(), target.getFullPathName());
    auto upload = uploads.find (key);

    // A first chunk begins the sender's upload of the file anew.
    if (start == 0 && upload != uploads.end())
    {
        uploads.erase (upload);
        upload = uploads.end();
    }

    // A new upload needs a place among those in progress (see xfindPlaceForUploadOn); one whose
    // first chunk is the whole file is never in progress between requests and needs none. The
    // upload that would give up its place ends only once the new one has begun: a new upload
    // refused costs its connection nothing.
    auto givingWay = uploads.end();

    if (start == 0 && end < total && ! xfindPlaceForUploadOn (key.first, target, givingWay))
    {
        reply.XsetMessageResultCode (C_resultFileSizeMismatch);
        return;
    }

    // An upload that would take the data folder past its bounds is refused as a file too large,
    // at whichever chunk finds it so (another upload may have taken the room meanwhile). The
    // files already there stay; the refused upload's own part goes, and so would the part of
    // the upload that gives way to it.
    const auto ownPart = upload != uploads.end() ? upload : givingWay;

    if (! xisWithinDataFolderBounds (target, ownPart != uploads.end() ? ownPart->second.file->XgetTempFile() : File(), total))
    {
        if (upload != uploads.end())
            uploads.erase (upload);

        reply.XsetMessageResultCode (C_resultFileSizeMismatch);
        return;
    }

    // A later chunk of no upload of this sender's (another's does not count) finds no file.
    if (start > 0 && upload == uploads.end())
    {
        reply.XsetMessageResultCode (C_resultFileNotFound);
        return;
    }

    if (upload != uploads.end() && upload->second.file->XgetSize() != (int64) start)
    {
        reply.XsetMessageResultCode (C_resultFileSizeMismatch);
        return;
    }

    if (upload == uploads.end())
    {
        // The panel file holds passwords: uploaded files are readable by their owner only. A
        // file named from the network stays where it is named: a link at its name is replaced.
        XUtility::XFileWriteOptions options;
        options.ownerOnly = true;
        options.followLinks = false;
        auto made = target.getParentDirectory().createDirectory() ? std::make_unique<XUtility::XFileInPieces> (target, options) : nullptr;

        if (made == nullptr || ! made->XisOpen())
        {
            XLogger::Xlog (XLogLevelError, "XPalvet::XProcessFileUploadRequest: Cannot begin the upload of " + target.getFullPathName());
            return;
        }

        if (givingWay != uploads.end())
        {
            XLogger::Xlog (XLogLevelWarning, "XPalvet::XProcessFileUploadRequest: Removed the unfinished upload of " + givingWay->first.second
                                                 + " to make room for its connection's upload of " + target.getFullPathName());
            uploads.erase (givingWay);
        }

        upload = uploads.emplace (key, XUpload { std::move (made), 0 }).first;
    }

    upload->second.lastChunk = ++chunksTaken;

    // A full disk may take part of the chunk: the file's size tells, and the upload ends there.
    if (! upload->second.file->Xappend (data, dataLength))
    {
        XLogger::Xlog (XLogLevelError, "XPalvet::XProcessFileUploadRequest: Cannot write the upload of " + target.getFullPathName());
        uploads.erase (upload);
        return;
    }

    if (end == total)
    {
        const auto result = upload->second.file->Xfinish();
        uploads.erase (upload);

        if (result != XUtility::XFileWriteResult::written)
        {
            XLogger::Xlog (XLogLevelError, "XPalvet::XProcessFileUploadRequest: Cannot move the upload over " + target.getFullPathName());
            return;
        }
    }

    reply.XsetMessageResultCode (C_resultDone);
}

// An upload whose sender went away (a lost connection, a designer tool that stopped) never
// sends the chunk that would move its file into place: once nothing has been written to it for
// the transfer time-out, it is given up and its temporary file removed.
void XPalvetControlPort::xdropGivenUpUploads()
{
    const auto givenUpBefore = Time::getCurrentTime() - RelativeTime::milliseconds (portSettings.abandonedUploadMs);

    for (auto upload = uploads.begin(); upload != uploads.end();)
    {
        if (upload->second.file->XgetLastWriteTime() >= givenUpBefore)
        {
            ++upload;
            continue;
        }

        XLogger::Xlog (XLogLevelWarning, "XPalvet::XProcessFileUploadRequest: Removed the given-up upload "
                                             + upload->second.file->XgetTempFile().getFullPathName());
        upload = uploads.erase (upload);
    }
}

// The uploads in progress are bounded over all connections, and each connection may hold only
// its share of them, so that no one connection keeps every other designer's push refused. A
// designer tool sends one file at a time over its connection, each chunk acknowledged before
// the next, and gives a push up at its first refused chunk: what a connection holds besides its
// current upload are the ones it gave up. A new upload that finds no place therefore takes the
// place of the one its own connection wrote to least recently, where it has one; a connection
// with none of its own is refused until another's upload ends.
bool XPalvetControlPort::xfindPlaceForUploadOn (uint64 connection, const File& target, XUploads::iterator& givingWay)
{
    const auto first = uploads.lower_bound (std::make_pair (connection, String()));
    auto oldest = uploads.end();
    int own = 0;

    for (auto upload = first; upload != uploads.end() && upload->first.first == connection; ++upload, ++own)
        if (oldest == uploads.end() || upload->second.lastChunk < oldest->second.lastChunk)
            oldest = upload;

    givingWay = uploads.end();

    if (own < portSettings.maxUploadsPerConnection && (int) uploads.size() < portSettings.maxUploadsInProgress)
        return true;

    if (oldest == uploads.end())
    {
        XLogger::Xlog (XLogLevelError, "XPalvet::XProcessFileUploadRequest: Refused the upload of " + target.getFullPathName() + ": "
                                           + String (portSettings.maxUploadsInProgress) + " uploads are in progress already");
        return false;
    }

    givingWay = oldest;
    return true;
}

bool XPalvetControlPort::xisWithinDataFolderBounds (const File& target, const File& temp, uint32 total)
{
    const File folder (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy());
    const auto use = dataFolderUse (folder, target, temp, portSettings.abandonedUploadMs);

    // The target and each folder that must be made for it.
    int newEntries = 1;
    for (auto parent = target.getParentDirectory(); parent != folder && ! parent.isDirectory(); parent = parent.getParentDirectory())
        ++newEntries;

    const int64 bytes = use.bytes + (int64) total;
    const int64 entries = (int64) use.entries + newEntries;

    if (bytes <= portSettings.maxDataFolderBytes && entries <= (int64) portSettings.maxDataFolderEntries)
        return true;

    XLogger::Xlog (XLogLevelError, "XPalvet::XProcessFileUploadRequest: Refused the upload of " + String (total) + " bytes to "
                                       + target.getFullPathName() + ": the data folder would hold " + String (bytes)
                                       + " bytes in " + String (entries) + " files and folders; at most "
                                       + String (portSettings.maxDataFolderBytes) + " bytes in "
                                       + String (portSettings.maxDataFolderEntries) + " are taken");
    return false;
}

void XPalvetControlPort::XProcessFileDownloadRequest (const unsigned char* path, uint32 pathLength, const unsigned char* data,
                                                      uint32 dataLength, const uint32* range, XTaldorMessage& reply)
{
    ignoreUnused (data, dataLength);

    if (! replyOfKind (reply, KorvelTaldorMessageBinary, "XPalvet::XProcessFileDownloadRequest: Invalid reply message type!")
        || range == nullptr)
        return;

    const uint32 start = range[0], end = range[1], expectedSize = range[2];
    const ScopedLock scope (fileLock);
    const auto file = requestedFile (path, pathLength, "XProcessFileDownloadRequest");

    if (file == File())
    {
        reply.XsetMessageResultCode (C_resultFileNotFound);
        return;
    }

    // A missing file, one of another size, and a range that does not lie inside the file.
    if (! file.existsAsFile() || file.getSize() != (int64) expectedSize
        || start > end || end > expectedSize || end - start > XTaldorMessage::C_maxFileRangeSize)
    {
        reply.XsetMessageResultCode (C_resultFileSizeMismatch);
        return;
    }

    MemoryBlock chunk;
    FileInputStream in (file);

    if (! in.openedOk() || ! in.setPosition ((int64) start)
        || (end > start && in.readIntoMemoryBlock (chunk, (ssize_t) (end - start)) != (size_t) (end - start)))
    {
        XLogger::Xlog (XLogLevelError, "XPalvet::XProcessFileDownloadRequest: Cannot read " + file.getFullPathName());
        reply.XsetMessageResultCode (C_resultFileSizeMismatch);
        return;
    }

    reply.XaddBinarySegment (KorvelTaldorCommandDownloadFile, file.getFullPathName(), chunk.getData(), (uint32) chunk.getSize());
    reply.XsetMessageResultCode (C_resultDone);
}

void XPalvetControlPort::XProcessFileDeleteRequest (const unsigned char* target, uint32 targetLength, XTaldorMessage& reply)
{
    if (! replyOfKind (reply, KorvelTaldorMessageString, "XPalvet::XProcessFileDeleteRequest: Invalid reply message type!"))
        return;

    const ScopedLock scope (fileLock);
    const auto file = requestedFile (target, targetLength, "XProcessFileDeleteRequest");

    if (file == File() || ! file.existsAsFile())
    {
        reply.XsetMessageResultCode (C_resultFileNotFound);
        return;
    }

    // A file that stays is a failure, reported as such (result left at 1).
    if (file.deleteFile())
        reply.XsetMessageResultCode (C_resultDone);
    else
        XLogger::Xlog (XLogLevelError, "XPalvet::XProcessFileDeleteRequest: Cannot delete " + file.getFullPathName());
}

//==============================================================================
void XPalvetControlPort::XProcessDeviceReset()
{
    // The controller is never reset from the network.
    XLogger::XdebugOutput ("Received Device remote reset command");
}

void XPalvetControlPort::XProcessDeviceEthernetSetup (const unsigned char*, const unsigned char*, const unsigned char*,
                                                      bool, const unsigned char*)
{
    // The controller's network settings belong to its host: not changed from the network.
}

void XPalvetControlPort::XUpdateTCPConnectionDetected (int)      {}
void XPalvetControlPort::XUpdateTCPConnectionDisconnected (int)  {}

void XPalvetControlPort::XClearAllGroupDeviceRequest()
{
    XLogger::Xlog (XLogLevelError, "XPalvet::XClearAllGroupDeviceRequest: Unexpected call.");
}

void XPalvetControlPort::XUpdateGroupDeviceRequest (const unsigned long long*, uint32)
{
    XLogger::Xlog (XLogLevelError, "XPalvet::XUpdateGroupDeviceRequest: Unexpected call.");
}

void XPalvetControlPort::XProcessUpdateTCPCommandTarget (int, KorvelTaldorCommandID, const unsigned char*, uint32,
                                                         const unsigned char*, uint32)
{
    XLogger::Xlog (XLogLevelError, "XPalvet::XProcessUpdateTCPCommandTarget: Unexpected call.");
}
