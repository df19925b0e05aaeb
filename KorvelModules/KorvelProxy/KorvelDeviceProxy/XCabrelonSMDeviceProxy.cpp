#include "KorvelProxy/KorvelDeviceProxy/XCabrelonSMDeviceProxy.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "BinaryData.h"

namespace
{
    const String C_loadPrefix ("XCabrelonSMDeviceProxy::xloadDeviceSMConfig: ");

    void xlogLoadError (const String& message)
    {
        XLogger::Xlog (XLogLevelError, C_loadPrefix + message);
    }
}

XCabrelonSMDeviceProxy::XCabrelonSMDeviceProxy (const XDeviceID* record)
    : XCabrelonPanelDeviceProxy (record)
{
}

XCabrelonSMDeviceProxy::~XCabrelonSMDeviceProxy() = default;

bool XCabrelonSMDeviceProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    return xperformPanelCommand (command, arguments, {
        "XCabrelonSMDeviceProxy", XCabrelonPanelCommandLoadWebConfig, 3, true, "a web file list and an image list",
        [this] { xcheckSMDeviceOnlineAction(); },
        xloadWithObjects<XCabrelonWebFileListConfig, XCabrelonPanelImageConfig> (
            [this] (XCabrelonWebFileListConfig& files, XCabrelonPanelImageConfig& images, const XProxyCommandArguments& all)
            {
                return xloadDeviceSMConfig (&files, &images, all[2].toString());
            }) });
}

bool XCabrelonSMDeviceProxy::xcheckSMDeviceOnlineAction()
{
    const auto record = xgetCabrelonRecord();
    const auto definition = XgetDeviceDefinitionCache();

    if (record == nullptr || definition == nullptr || ! definition->XisOnlineCheckClock())
        return true;

    String clock;

    if (! XCabrelonService::XgetInstance()->XreadDeviceRTClock (record.get(), clock) || ! xcheckDNSTimeZoneFromDevice())
        return true;

    bool ahead = false;
    const bool valid = XUtility::XvalidateTimeWithSystemClock (clock, ahead);

    XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusRTCError, ! valid);
    XupdateDeviceIDLocalStatusFlag (KorvelDeviceLocalStatusRTCAhead, ahead);
    return true;
}

File XCabrelonSMDeviceProxy::XresolveLocalWebFile (const String& localName)
{
    const String dataFolder = XSystemSetting::XgetInstance()->systemDataFolder;

    if (dataFolder.isEmpty() || ! File::isAbsolutePath (dataFolder))
        return {};

    const String folder = File (dataFolder).getFullPathName();
    StringArray kept;

    if (! XUtility::XsplitDataFolderPath (localName, folder, kept))
        return {};

    // The compile's own files lie directly in the data folder, the web tree below "web"; the
    // folder's other contents (settings, caches, firmware) are never sent.
    const bool direct = kept.size() == 1;
    const bool web = kept.size() > 1 && kept[0] == C_webFolderName;

    if (! direct && ! web)
        return {};

    return File (folder + "/" + kept.joinIntoString ("/"));
}

const char* XCabrelonSMDeviceProxy::XfindWebResource (const String& localName, int& size)
{
    size = 0;
    const String resourceName = XUtility::XconvertFileNameToResourceName (localName);
    const char* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
    if (data == nullptr)
        size = 0;
    return data;
}

String XCabrelonSMDeviceProxy::XgetRemoteImageName (int index)
{
    return "images/" + XCabrelonPanelImageConfig::C_imageNamePrefix + String (index + 1);
}

bool XCabrelonSMDeviceProxy::xloadUnit (XDeviceID* record, const String& remoteName, const unsigned char* bytes,
                                        size_t size, const char* infoFailure, const char* loadFailure, bool& sent)
{
    auto* service = XCabrelonService::XgetInstance();
    String path (remoteName), reportedHash;
    unsigned int reportedSize = 0;
    sent = false;

    if (size > (size_t) C_maxWebFileBytes)
    {
        xlogLoadError (remoteName + " is larger than " + String (C_maxWebFileBytes) + " bytes");
        return false;
    }

    if (! service->XreadFileInfoFromDevice (record, path, reportedHash, &reportedSize))
    {
        xlogLoadError (infoFailure);
        return false;
    }

    String hash = XUtility::XgenerateArrayHashCode (bytes, (int) size);

    if (reportedSize == size && reportedHash == hash)
        return true;

    // The service takes a writable buffer; it only reads it.
    if (! service->XloadFileToDevice (record, path, hash, const_cast<unsigned char*> (bytes),
                                     (unsigned int) size))
    {
        xlogLoadError (loadFailure);
        return false;
    }

    sent = true;
    return true;
}

void XCabrelonSMDeviceProxy::xcompleteUnit (bool sent)
{
    if (! sent)
        xcompleteProgressStep();
}

bool XCabrelonSMDeviceProxy::xloadDeviceSMConfig (XCabrelonWebFileListConfig* files, XCabrelonPanelImageConfig* images,
                                                  const String& name)
{
    const auto record = xrecordForLoad (files != nullptr && images != nullptr, C_loadPrefix, "Null config  passed in!");

    if (record == nullptr)
        return false;

    auto* service = XCabrelonService::XgetInstance();
    const auto& localFiles = files->XgetLocalFileNameList();
    const auto& remoteFiles = files->XgetRemoteFileNameList();
    const auto& localResources = files->XgetLocalResourceNameList();
    const auto& remoteResources = files->XgetRemoteResourceNameList();
    const int fileCount = jmin (files->XgetNumberOfFiles(), localFiles.size(), remoteFiles.size());
    const int resourceCount = jmin (files->XgetNumberOfResources(), localResources.size(), remoteResources.size());
    const int imageCount = images->XgetNumberOfImages();

    XLoadScope load (*this, fileCount + resourceCount + imageCount);

    if (! service->XsendDeviceSiteManagerClearConfigRequest (record.get()))
    {
        xlogLoadError ("error sending config clear command!");
        return false;
    }

    // One file in memory at a time.
    for (int index = 0; index < fileCount; ++index)
    {
        const String& localName = localFiles[index];
        const File file = XresolveLocalWebFile (localName);

        if (file == File())
        {
            xlogLoadError ("local file name refused (outside the data folder and its web folder): " + localName);
            return false;
        }

        if (! file.existsAsFile())
        {
            xlogLoadError ("local file missing: " + file.getFullPathName());
            return false;
        }

        if (file.getSize() > C_maxWebFileBytes)
        {
            xlogLoadError ("local file larger than " + String (C_maxWebFileBytes) + " bytes: " + file.getFullPathName());
            return false;
        }

        MemoryBlock bytes;

        if (! file.loadFileAsData (bytes) || (int64) bytes.getSize() != file.getSize())
        {
            xlogLoadError ("error reading local file: " + file.getFullPathName());
            return false;
        }

        bool sent = false;

        if (! xloadUnit (record.get(), remoteFiles[index], static_cast<const unsigned char*> (bytes.getData()),
                         bytes.getSize(), "error reading file info from device!",
                         "error loading files to device!", sent))
            return false;

        xcompleteUnit (sent);
    }

    for (int index = 0; index < resourceCount; ++index)
    {
        int size = 0;
        const char* data = XfindWebResource (localResources[index], size);

        if (data == nullptr || size <= 0)
        {
            xlogLoadError ("no embedded resource " + XUtility::XconvertFileNameToResourceName (localResources[index])
                           + " for " + localResources[index]);
            return false;
        }

        bool sent = false;

        if (! xloadUnit (record.get(), remoteResources[index], reinterpret_cast<const unsigned char*> (data),
                         (size_t) size, "error reading resources info from device!",
                         "error loading resources to device!", sent))
            return false;

        xcompleteUnit (sent);
    }

    for (int index = 0; index < imageCount; ++index)
    {
        const auto& block = images->XgetMemoryBlockArray().getReference (index);
        bool sent = false;

        if (block.getSize() > 0
            && ! xloadUnit (record.get(), XgetRemoteImageName (index), static_cast<const unsigned char*> (block.getData()),
                            block.getSize(), "error reading image file info from device!",
                            "error loading image to device!", sent))
            return false;

        xcompleteUnit (sent);
    }

    load.XendLoad();

    if (! xsendDeviceName (record.get(), name, C_loadPrefix))
        return false;

    if (! service->XsendDeviceSiteManagerConfigReloadRequest (record.get()))
    {
        xlogLoadError ("error sending config reload command!");
        return false;
    }

    XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
    return true;
}
