#include "KorvelProxy/KorvelDeviceProxy/XCabrelonPanelDeviceProxies.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelNetwork/KorvelNetworkService/XCabrelonService.h"
#include "KorvelUtility/XLogger.h"

//==============================================================================
XCabrelonPanelDeviceProxy::XCabrelonPanelDeviceProxy (const XDeviceID* record)
    : XCabrelonDeviceProxy (record)
{
}

XCabrelonPanelDeviceProxy::~XCabrelonPanelDeviceProxy() = default;

XCabrelonPanelDeviceProxy::XLoadScope::XLoadScope (XCabrelonPanelDeviceProxy& proxy, int steps)
    : owner (proxy)
{
    owner.progressStepCount = steps;
    owner.progressStepsDone = 0;
    owner.loadingInProgress = true;
}

XCabrelonPanelDeviceProxy::XLoadScope::~XLoadScope()
{
    XendLoad();
}

void XCabrelonPanelDeviceProxy::XLoadScope::XendLoad()
{
    if (running)
        owner.loadingInProgress = false;

    running = false;
}

std::shared_ptr<XCabrelonDeviceID> XCabrelonPanelDeviceProxy::xrecordForLoad (bool argumentsGiven, const String& prefix,
                                                                               const char* missingLine) const
{
    if (! argumentsGiven)
    {
        XLogger::Xlog (XLogLevelError, prefix + missingLine);
        return {};
    }

    auto record = xgetCabrelonRecord();

    if (record == nullptr)
        XLogger::Xlog (XLogLevelError, prefix + "Invalid Device ID object");

    return record;
}

void XCabrelonPanelDeviceProxy::xcompleteProgressStep()
{
    XupdateDeviceIDLocalProgress (false, true, {}, 0.0);
}

bool XCabrelonPanelDeviceProxy::xsendDeviceName (XDeviceID* record, const String& name, const String& prefix)
{
    if (XCabrelonService::XgetInstance()->XsendDeviceNameChangeRequest (record, name))
        return true;

    XLogger::Xlog (XLogLevelError, prefix + "error setting device name!");
    return false;
}

bool XCabrelonPanelDeviceProxy::xsendPanelReset (XDeviceID* record, const String& prefix)
{
    if (XCabrelonService::XgetInstance()->XsendRemoteResetRequest (record, true, false))
        return true;

    XLogger::Xlog (XLogLevelError, prefix + "error remote reset device!");
    return false;
}

bool XCabrelonPanelDeviceProxy::xperformPanelCommand (XProxyCommandType command, const XProxyCommandArguments& arguments,
                                                      const XPanelCommands& commands)
{
    const int count = arguments.XgetCount();

    if (count == 0 && command == XProxyCommandDeviceOnline)
    {
        if (commands.goingOnline)
            commands.goingOnline();

        XsetDeviceReadyStatus (KorvelDeviceReadyStatusReady);
        return true;
    }

    if (count == 0 && command == XProxyCommandDeviceOffline)
        return true;

    if (count == commands.loadArgumentCount && command == (XProxyCommandType) commands.loadCommand)
    {
        bool objectsGiven = false;
        const bool loaded = commands.load (arguments, objectsGiven);

        if (! objectsGiven)
        {
            XLogger::Xlog (XLogLevelError, String (commands.className) + "::XperformRemoteCommand: command "
                                               + String ((int) commands.loadCommand) + " needs " + commands.objectsNeeded);
            return false;
        }

        if (commands.setsReadyStatus)
            XsetDeviceReadyStatus (loaded ? KorvelDeviceReadyStatusReady : KorvelDeviceReadyStatusFailed);

        return loaded;
    }

    return XCabrelonDeviceProxy::XperformRemoteCommand (command, arguments);
}

//==============================================================================
XCabrelonPanelFileDeviceProxy::XCabrelonPanelFileDeviceProxy (const XDeviceID* record, const XTexts& textsToUse)
    : XCabrelonPanelDeviceProxy (record),
      texts (textsToUse)
{
}

XCabrelonPanelFileDeviceProxy::~XCabrelonPanelFileDeviceProxy() = default;

bool XCabrelonPanelFileDeviceProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    return xperformPanelCommand (command, arguments, {
        texts.className, XCabrelonPanelCommandLoadPanelConfig, 3, true, "a panel configuration and an image list", {},
        xloadWithObjects<XCabrelonPanelConfig, XCabrelonPanelImageConfig> (
            [this] (XCabrelonPanelConfig& config, XCabrelonPanelImageConfig& images, const XProxyCommandArguments& all)
            {
                return xloadDevicePanelConfig (&config, &images, all[2].toString());
            }) });
}

bool XCabrelonPanelFileDeviceProxy::xloadDevicePanelConfig (XCabrelonPanelConfig* config, XCabrelonPanelImageConfig* images,
                                                            const String& name)
{
    const String prefix = String (texts.className) + "::xloadDevicePanelConfig: ";

    const auto record = xrecordForLoad (config != nullptr, prefix, "Null panel config  passed in!");

    if (record == nullptr)
        return false;

    auto* service = XCabrelonService::XgetInstance();
    unsigned int length = 0;
    const unsigned char* bytes = config->XgetPanelConfigBuffer (length);
    const int imageCount = images != nullptr ? images->XgetNumberOfImages() : 0;

    XLoadScope load (*this, imageCount + 1);

    // Whole-file messages report no progress of their own: each completes its step here.
    if (! service->XloadPCPanelConfigToDevice (record.get(), texts.fileName, bytes, length))
    {
        XLogger::Xlog (XLogLevelError, prefix + "error updating device Panel Config!");
        return false;
    }

    xcompleteProgressStep();

    if (! config->XwriteToCacheFile())
    {
        XLogger::Xlog (XLogLevelError, texts.cacheFailureLine);
        return false;
    }

    // A missing picture keeps its number, so the names the configuration uses stay right.
    for (int index = 0; index < imageCount; ++index)
    {
        const auto& block = images->XgetMemoryBlockArray().getReference (index);

        if (block.getSize() > 0)
        {
            const String imageName = XCabrelonPanelImageConfig::C_imageNamePrefix + String (index + 1);

            if (block.getSize() > (size_t) std::numeric_limits<unsigned int>::max()
                || ! service->XloadPCImageFileToDevice (record.get(), imageName, static_cast<const unsigned char*> (block.getData()),
                                                        (unsigned int) block.getSize()))
            {
                XLogger::Xlog (XLogLevelError, texts.imageFailureLine);
                return false;
            }
        }

        xcompleteProgressStep();
    }

    load.XendLoad();

    return xsendDeviceName (record.get(), name, prefix) && xsendPanelReset (record.get(), prefix);
}

//==============================================================================
const XCabrelonPanelFileDeviceProxy::XTexts XCabrelonTouchDeviceProxy::C_texts {
    "XCabrelonTouchDeviceProxy", "TouchPanel.xml",
    "XCabrelonTouchDeviceProxy->xloadDevicePanelConfig: error writing Panel Schematic to cache file!",
    "XCabrelonTouchDeviceProxy->xloadDevicePanelConfig: error loading image to device!"
};

XCabrelonTouchDeviceProxy::XCabrelonTouchDeviceProxy (const XDeviceID* record)
    : XCabrelonPanelFileDeviceProxy (record, C_texts)
{
}

XCabrelonTouchDeviceProxy::~XCabrelonTouchDeviceProxy() = default;

const XCabrelonPanelFileDeviceProxy::XTexts XCabrelonPCDeviceProxy::C_texts {
    "XCabrelonPCDeviceProxy", "PCPanel.xml",
    "XCabrelonPCDeviceProxy->xloadDevicePanelConfig: error writing Schematic to cache file!",
    "XCabrelonPCDeviceProxy->xloadDevicePanelConfig: error loading image to device!"
};

XCabrelonPCDeviceProxy::XCabrelonPCDeviceProxy (const XDeviceID* record)
    : XCabrelonPanelFileDeviceProxy (record, C_texts)
{
}

XCabrelonPCDeviceProxy::~XCabrelonPCDeviceProxy() = default;

//==============================================================================
namespace
{
    const String C_miniCheckPrefix ("XCabrelonMiniDeviceProxy::xcheckMiniDeviceOnlineAction: ");
    const String C_miniLoadPrefix ("XCabrelonMiniDeviceProxy::xloadDeviceMiniPanelConfig: ");
}

XCabrelonMiniDeviceProxy::XCabrelonMiniDeviceProxy (const XDeviceID* record)
    : XCabrelonPanelDeviceProxy (record)
{
    const auto cabrelon = xgetCabrelonRecord();

    if (cabrelon == nullptr)
        return;

    const auto deviceID = (uint64) cabrelon->XgetDeviceID();
    miniPanelConfigCopy.XsetDeviceID (deviceID);

    const bool loaded = miniPanelConfigCopy.XloadFromCacheFile();
    const String cacheHash = miniPanelConfigCopy.XgenerateHash();

    if (! loaded || cacheHash != cabrelon->XgetDeviceNetlistHash())
    {
        XLogger::Xlog (XLogLevelError, "XCabrelonMiniDeviceProxy::XCabrelonMiniDeviceProxy: panel mini local cache and hash mismatch");
        XLogger::Xlog (XLogLevelError, "Cache File Hash:" + cacheHash);
        XLogger::Xlog (XLogLevelError, "DeviceID Hash:" + cabrelon->XgetDeviceNetlistHash());
    }

    schematicCopy.XsetDeviceID (deviceID, {}, XDSPKorvelSchematic::C_defaultPowerOnPreset);
}

XCabrelonMiniDeviceProxy::~XCabrelonMiniDeviceProxy() = default;

bool XCabrelonMiniDeviceProxy::XperformRemoteCommand (XProxyCommandType command, const XProxyCommandArguments& arguments)
{
    // The copies are checked by the loads' verification, not on going online; a load leaves
    // the ready status alone (its read-back sets 3 for an empty panel).
    return xperformPanelCommand (command, arguments, {
        "XCabrelonMiniDeviceProxy", XCabrelonPanelCommandLoadMiniConfig, 4, false, "a mini panel configuration and a schematic", {},
        xloadWithObjects<XCabrelonMiniPanelConfig, XDSPKorvelSchematic> (
            [this] (XCabrelonMiniPanelConfig& config, XDSPKorvelSchematic& schematic, const XProxyCommandArguments& all)
            {
                return xloadDeviceMiniPanelConfig (&config, &schematic, all[2].toString(), (bool) all[3]);
            }) });
}

bool XCabrelonMiniDeviceProxy::XacceptReportedSizes (uint32 configSize, uint32 schematicSize, String& reason)
{
    if (configSize > (uint32) XCabrelonMiniPanelConfig::C_bufferSize)
    {
        reason = "Config size " + String (configSize) + " exceeds the " + String (XCabrelonMiniPanelConfig::C_bufferSize)
               + "-byte buffer!";
        return false;
    }

    if (schematicSize > XDSPKorvelSchematic::C_maxSchematicSize)
    {
        reason = "Schematic size " + String (schematicSize) + " exceeds " + String (XDSPKorvelSchematic::C_maxSchematicSize)
               + " bytes!";
        return false;
    }

    return true;
}

bool XCabrelonMiniDeviceProxy::XadoptReadBack (XCabrelonMiniPanelConfig& config, XDSPKorvelSchematic& schematic,
                                               const unsigned char* configBytes, uint32 configSize,
                                               const unsigned char* schematicBytes, uint32 schematicSize)
{
    String reason;

    if (! XacceptReportedSizes (configSize, schematicSize, reason)
        || (configBytes == nullptr && configSize > 0) || (schematicBytes == nullptr && schematicSize > 0))
        return false;

    auto* schematicBuffer = schematic.XcreateSchematicBuffer (schematicSize);

    if (schematicBuffer == nullptr)
        return false;

    if (schematicSize > 0)
        std::memcpy (schematicBuffer, schematicBytes, schematicSize);

    schematic.XgenerateHash();

    // A clean buffer: the padding that the hash covers holds no bytes of an earlier table.
    config.XinitMiniPanelConfigBuffer();
    int capacity = 0;
    auto* configBuffer = config.XgetMiniPanelConfigBuffer (capacity);

    if (configSize > 0)
        std::memcpy (configBuffer, configBytes, configSize);

    config.XupdateMiniPanelBufferSize ((int) configSize);
    config.XgenerateHash();
    return true;
}

bool XCabrelonMiniDeviceProxy::xcheckMiniDeviceOnlineAction (bool force, bool writeCache)
{
    if (! xstartOnlineCheckProcess())
        return false;

    struct Finish
    {
        XCabrelonMiniDeviceProxy& proxy;
        ~Finish()   { proxy.xfinishOnlineCheckProcess(); }
    } finish { *this };

    const auto record = xgetCabrelonRecord();

    if (record == nullptr)
    {
        XLogger::Xlog (XLogLevelError, C_miniCheckPrefix + "Invalid Device ID object");
        return false;
    }

    return xreadBack (*record, force, writeCache);
}

bool XCabrelonMiniDeviceProxy::xreadBack (XCabrelonDeviceID& record, bool force, bool writeCache)
{
    auto* service = XCabrelonService::XgetInstance();
    unsigned int configSize = 0, schematicSize = 0;
    String configHash, schematicHash;

    if (! service->XsendNetlistInfoRequest (&record, &configSize, configHash)
        || ! service->XsendSchematicInfoRequest (&record, &schematicSize, schematicHash))
    {
        XLogger::Xlog (XLogLevelError, C_miniCheckPrefix + "error reading Config or Schematic info!");
        return false;
    }

    if (configSize == C_noImageSize || schematicSize == C_noImageSize)
    {
        XLogger::Xlog (XLogLevelInfo, C_miniCheckPrefix + "Empty Config and Schematic");
        XsetDeviceReadyStatus (KorvelDeviceReadyStatusWaitingForProject);
        return false;
    }

    if (! force)
    {
        const ScopedLock copies (copyLock);

        if (configHash == miniPanelConfigCopy.XgetHash() && (int) configSize == miniPanelConfigCopy.XgetPaddedSize()
            && schematicHash == schematicCopy.XgetHash() && schematicSize == schematicCopy.XgetSchematicSize())
            return true;
    }

    String reason;

    if (! XacceptReportedSizes (configSize, schematicSize, reason))
    {
        XLogger::Xlog (XLogLevelError, C_miniCheckPrefix + reason);
        return false;
    }

    // Both are read whole before either copy changes, so a failed read leaves the copies as
    // they were.
    HeapBlock<unsigned char> configBytes (std::max (configSize, 1u)), schematicBytes (std::max (schematicSize, 1u));

    if (! service->XreadMiniPanelConfigFromDevice (&record, configBytes.get(), configSize))
    {
        XLogger::Xlog (XLogLevelError, C_miniCheckPrefix + "error reading Config Data from Device!");
        return false;
    }

    if (! service->XreadSchematicFromDevice (&record, schematicBytes.get(), schematicSize))
    {
        XLogger::Xlog (XLogLevelError, C_miniCheckPrefix + "error reading Schematic Data from Device!");
        return false;
    }

    const ScopedLock copies (copyLock);

    if (! XadoptReadBack (miniPanelConfigCopy, schematicCopy, configBytes.get(), configSize, schematicBytes.get(),
                          schematicSize))
    {
        XLogger::Xlog (XLogLevelError, C_miniCheckPrefix + "error taking the read-back into the copies!");
        return false;
    }

    if (writeCache && ! (miniPanelConfigCopy.XwriteToCacheFile() && schematicCopy.XwriteToCacheFile()))
        XLogger::Xlog (XLogLevelError, C_miniCheckPrefix + "error saving the read-back to cache file!");

    return true;
}

bool XCabrelonMiniDeviceProxy::xloadDeviceMiniPanelConfig (XCabrelonMiniPanelConfig* config, XDSPKorvelSchematic* schematic,
                                                           const String& name, bool force)
{
    const auto record = xrecordForLoad (config != nullptr && schematic != nullptr, C_miniLoadPrefix, "Null panel config passed in!");

    if (record == nullptr)
        return false;

    auto* service = XCabrelonService::XgetInstance();
    int configLength = 0;
    unsigned char* configBytes = config->XgetMiniPanelConfigBuffer (configLength);
    const String configHash = config->XgetHash();
    unsigned int schematicLength = 0;
    unsigned char* schematicBytes = schematic->XgetSchematicBuffer (schematicLength);
    const String schematicHash = schematic->XgetHash();

    if (! force)
    {
        unsigned int reportedConfigSize = 0, reportedSchematicSize = 0;
        String reportedConfigHash, reportedSchematicHash;

        if (! service->XsendNetlistInfoRequest (record.get(), &reportedConfigSize, reportedConfigHash)
            || ! service->XsendSchematicInfoRequest (record.get(), &reportedSchematicSize, reportedSchematicHash))
        {
            XLogger::Xlog (XLogLevelError, C_miniLoadPrefix + "error reading Config or Schematic info!");
            return false;
        }

        if ((unsigned int) configLength == reportedConfigSize && configHash == reportedConfigHash
            && schematicLength == reportedSchematicSize && schematicHash == reportedSchematicHash)
        {
            XLogger::Xlog (XLogLevelInfo, C_miniLoadPrefix + "No need to load, the panel holds the same Config and Schematic");
            return true;
        }
    }

    XLoadScope load (*this, 4);

    const bool sent = service->XloadNetlistInfoToDevice (record.get(), 0, {})
                   && service->XloadSchematicInfoToDevice (record.get(), 0, {})
                   && service->XloadMiniPanelConfigToDevice (record.get(), configBytes, (unsigned int) configLength)
                   && service->XloadSchematicToDevice (record.get(), schematicBytes, schematicLength)
                   && service->XloadNetlistInfoToDevice (record.get(), (unsigned int) configLength, configHash)
                   && service->XloadSchematicInfoToDevice (record.get(), schematicLength, schematicHash);

    if (! sent)
    {
        XLogger::Xlog (XLogLevelError, C_miniLoadPrefix + "error updating device Panel Config!");
        return false;
    }

    const bool verified = xcheckMiniDeviceOnlineAction (true, false)
                       && XgetMiniPanelConfigCopyHash() == configHash && XgetSchematicCopyHash() == schematicHash;

    if (! verified)
    {
        XLogger::Xlog (XLogLevelError, C_miniLoadPrefix + "error reading device Panel Config!");
        return false;
    }

    load.XendLoad();

    String copyHash;
    unsigned int copySize = 0;
    {
        const ScopedLock copies (copyLock);

        if (! (miniPanelConfigCopy.XwriteToCacheFile() && schematicCopy.XwriteToCacheFile()))
        {
            XLogger::Xlog (XLogLevelError, "XCabrelonMiniDeviceProxy->xloadDeviceMiniPanelConfig: error saving config to cache file!");
            return false;
        }

        copyHash = schematicCopy.XgetHash();
        copySize = schematicCopy.XgetSchematicSize();
    }

    xupdateRecord ([&] (XDeviceID& copy)
    {
        auto* cabrelon = dynamic_cast<XCabrelonDeviceID*> (&copy);

        if (cabrelon == nullptr)
            return false;

        cabrelon->XsetDeviceNetlistHash (configHash);
        cabrelon->XsetDeviceNetlistSize ((unsigned int) configLength);
        cabrelon->XsetDeviceSchematicHash (copyHash);
        cabrelon->XsetDeviceSchematicSize (copySize);
        return true;
    });
    XsendActionMessage (XProxyActionConfiguration);

    return xsendDeviceName (record.get(), name, C_miniLoadPrefix) && xsendPanelReset (record.get(), C_miniLoadPrefix);
}

String XCabrelonMiniDeviceProxy::XgetMiniPanelConfigCopyHash() const
{
    const ScopedLock copies (copyLock);
    return miniPanelConfigCopy.XgetHash();
}

int XCabrelonMiniDeviceProxy::XgetMiniPanelConfigCopySize() const
{
    const ScopedLock copies (copyLock);
    return miniPanelConfigCopy.XgetPaddedSize();
}

String XCabrelonMiniDeviceProxy::XgetSchematicCopyHash() const
{
    const ScopedLock copies (copyLock);
    return schematicCopy.XgetHash();
}

unsigned int XCabrelonMiniDeviceProxy::XgetSchematicCopySize() const
{
    const ScopedLock copies (copyLock);
    return schematicCopy.XgetSchematicSize();
}
