#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorServiceListeners.h"
#include "KorvelUtility/XUtility.h"
#include <map>
#include <memory>
#include <utility>

// The bounds of what designer tools may leave in the data folder. The defaults are the
// controller's behaviour; tests lower them before the control port is made.
struct XPalvetControlPortSettings
{
    int64 maxDataFolderBytes = 256 * 1024 * 1024;  // bytes of all files in the data folder that an upload may bring it to
    int maxDataFolderEntries = 4096;               // files and folders in the data folder that an upload may bring it to
    int abandonedUploadMs = 120000;                // an upload's temporary file not written for this long was given up
    int maxUploadsInProgress = 64;                 // uploads begun and not yet ended, of all connections
    int maxUploadsPerConnection = 8;               // of those, of one connection (its next ends its least recently written)
};

// The controller's answers on the Taldor control port. XPalvet derives from it (in the place of
// XTaldorControlCommandListener in its base list) and supplies the three hooks.
//
// A designer tool reads and changes the controller's name and addresses, makes it identify
// itself, moves files in and out of its data folder and tells it to reload its panel. Every
// request is answered here, on the connection thread that read it; the own identity is changed
// only through the guarded accessors of XSystemSetting, files only inside the data folder.
// Note: the protocol has no authentication, so any peer on the network may rename or
// reconfigure the controller and delete or download the panel file with its passwords.
class XPalvetControlPort : public XTaldorControlCommandListener
{
public:
    XPalvetControlPort();
    ~XPalvetControlPort() override;

    // all twelve XTaldorControlCommandListener operations are overridden here (remote commands and
    // file transfers); they run on Taldor connection threads.
    void XProcessTCPCommandTarget (KorvelTaldorCommandID command, const unsigned char* target, uint32 targetLength,
                                   const unsigned char* value, uint32 valueLength, XTaldorMessage& reply) override;
    void XProcessFileInfoRequest (const unsigned char* target, uint32 targetLength, XTaldorMessage& reply) override;
    void XProcessFileUploadRequest (const unsigned char* path, uint32 pathLength, const unsigned char* data,
                                    uint32 dataLength, const uint32* range, XTaldorMessage& reply) override;
    void XProcessFileDownloadRequest (const unsigned char* path, uint32 pathLength, const unsigned char* data,
                                      uint32 dataLength, const uint32* range, XTaldorMessage& reply) override;
    void XProcessFileDeleteRequest (const unsigned char* target, uint32 targetLength, XTaldorMessage& reply) override;
    void XProcessDeviceReset() override;
    void XProcessDeviceEthernetSetup (const unsigned char* ipAddress, const unsigned char* gateway,
                                      const unsigned char* subnetMask, bool dhcp, const unsigned char* dnsServer) override;
    void XUpdateTCPConnectionDetected (int connectionID) override;
    void XUpdateTCPConnectionDisconnected (int connectionID) override;
    void XClearAllGroupDeviceRequest() override;
    void XUpdateGroupDeviceRequest (const unsigned long long* deviceIDs, uint32 count) override;
    void XProcessUpdateTCPCommandTarget (int connectionID, KorvelTaldorCommandID command, const unsigned char* target,
                                         uint32 targetLength, const unsigned char* value, uint32 valueLength) override;

    // The panel file that "Run" "/Dev/ClearData" deletes.
    static constexpr const char* C_panelFileName = "ControlPanelConfig.xml";

    // Copied by each control port when it is made.
    static XPalvetControlPortSettings C_portSettings;

protected:
    // Called on a Taldor connection thread; each must return at once and hand the work to the
    // message thread (the root component keeps the request until its pending timer event lets it run).
    virtual void XcontrolPortIdentifyRequested (bool on) = 0;   // "Set" "/Dev/Flash"
    virtual void XcontrolPortReloadRequested() = 0;             // "Run" "/Dev/NetlistRun"
    virtual void XcontrolPortClearDataRequested() = 0;          // "Run" "/Dev/ClearData" (file already deleted)

private:
    void xprocessCommand (KorvelTaldorCommandID command, KorvelSystemTargetID target, const String& value,
                          XTaldorMessage& reply);
    bool xsetOwnName (const String& name);
    bool xisWithinDataFolderBounds (const File& target, const File& temp, uint32 total);
    void xdropGivenUpUploads();
    void xdropUploadsOf (uint64 connection);
    static uint64 xcallingConnection();

    const XPalvetControlPortSettings portSettings;

    // Two designer connections may move the same file at once: one request at a time touches
    // the data folder.
    CriticalSection fileLock;

    // An upload in progress: its own temporary file beside its target from its first chunk to
    // its last, and when a chunk last reached it (in chunks taken by this port).
    struct XUpload
    {
        std::unique_ptr<XUtility::XFileInPieces> file;
        uint64 lastChunk = 0;
    };

    // The uploads in progress by the connection that sends them (each connection is served by a
    // thread of its own) and their target's path, and the chunks taken so far; under fileLock.
    using XUploads = std::map<std::pair<uint64, String>, XUpload>;
    XUploads uploads;
    uint64 chunksTaken = 0;

    // With fileLock held: whether a new upload of `target` on the connection has a place, and
    // `givingWay` the connection's least recently written upload whose place it takes where its
    // share or the bound is full (the end of `uploads` where a place is free); false, with a log
    // line, when the bound is full and the connection holds none.
    bool xfindPlaceForUploadOn (uint64 connection, const File& target, XUploads::iterator& givingWay);

    JUCE_DECLARE_NON_COPYABLE (XPalvetControlPort)
};
