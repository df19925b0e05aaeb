#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XConfigImageCacheAccess.h"
#include <mutex>

// The compiled configuration of a panel device: the text of its configuration file, hashed
// and cached per device as "<deviceID>_Panel.xml", and optionally the generic-protocol
// description file its controls use (sent along, never hashed nor cached). Sizes are bounded
// by C_maxPanelConfigSize, since a cache file is outside input.
class XCabrelonPanelConfig : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<XCabrelonPanelConfig>;

    XCabrelonPanelConfig();
    ~XCabrelonPanelConfig() override = default;

    void XsetDeviceID (uint64 deviceID)     { physicalDeviceID = deviceID; }
    uint64 XgetDeviceID() const             { return physicalDeviceID; }

    // New buffers of `size` bytes (content undefined) for the caller to fill; a size above
    // C_maxPanelConfigSize is refused with null and a log line, and the old buffer stays.
    // Whatever can change the panel bytes (a new buffer, the buffer handed out, a cache load)
    // first makes a hash that is still owed of the bytes it was owed for.
    unsigned char* XcreatePanelConfigBuffer (unsigned int size);
    unsigned char* XgetPanelConfigBuffer (unsigned int& size);
    unsigned int XgetPanelConfigSize() const                      { return panel.XgetSize(); }

    unsigned char* XcreatePanelGenericProtocolBuffer (unsigned int size)
    {
        return genericProtocol.XcreateBuffer (size, "XcreatePanelGenericProtocolBuffer");
    }
    unsigned char* XgetPanelGenericProtocolBuffer (unsigned int& size)   { return genericProtocol.XgetBuffer (size); }
    unsigned int XgetPanelGenericProtocolSize() const                    { return genericProtocol.XgetSize(); }
    void XclearPanelGenericProtocol()                                    { genericProtocol.Xclear(); }

    // MD5 of the panel buffer, 32 lower-case hexadecimal digits; kept and returned.
    String XgenerateHash();
    // The same hash of the panel buffer's present bytes, owed instead of made now: it is made
    // when it is first asked for (XgetHash) or before the bytes can change, whichever comes
    // first, on the thread that asks. A push whose unit never asks for the hash does not wait
    // for the digest of a megabyte; whoever asks gets the same text as from XgenerateHash here.
    void XgenerateHashOnDemand();
    // The stored hash; an owed one is made first. Callable from any thread.
    const String& XgetHash() const;

    // The cache leaves the stored hash alone: callers generate it next.
    bool XloadFromCacheFile();
    bool XwriteToCacheFile();

    static constexpr unsigned int C_maxPanelConfigSize = 64u * 1024u * 1024u;
    static const String C_cacheFileSuffix;  // "_Panel.xml"

private:
    // Makes an owed hash of the present bytes.
    void xsettleHash() const;

    uint64 physicalDeviceID = 0;
    XConfigImageBuffer panel, genericProtocol;
    // The image goes to a unit's loading thread while the device may still ask for the hash.
    mutable std::mutex hashLock;
    mutable String hash;
    mutable bool hashOwed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonPanelConfig)
};

//==============================================================================
// The control table of a Cabrelon mini panel: 64-byte records, at most 240, in a 15360-byte
// buffer filled with 0xFF. Multi-byte fields are big-endian. What is sent, hashed and cached
// ("<deviceID>_MiniPanel.dat") is the used size padded with the fill up to a multiple of 1024.
//
// Record layout: 0 device ID (8), 8 module permanent ID (2), 10 module type, 11 module name
// (8, cut, zero-padded), 19 channel, 20 aux, 21 parameter, 22 maximum, 26 minimum, 30 step,
// 34 target (signed 32-bit each), 38 controller ID, 39 reverse flag, 40-63 fill.
//
// Nothing is written outside the buffer: the record writers refuse (false, log line) a record
// that would pass its end, even when the caller forgot XcheckMiniPanelBufferFull, and a size
// a device reports is refused when it does not fit.
class XCabrelonMiniPanelConfig : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<XCabrelonMiniPanelConfig>;

    XCabrelonMiniPanelConfig();
    ~XCabrelonMiniPanelConfig() override = default;

    void XsetDeviceID (uint64 deviceID)     { physicalDeviceID = deviceID; }
    uint64 XgetDeviceID() const             { return physicalDeviceID; }

    // All 0xFF, position and used size 0.
    void XinitMiniPanelConfigBuffer();

    // Each writes its fields into the record at the current position.
    bool XwriteDeviceID (uint64 deviceID);
    bool XwriteModuleData (uint16 modulePermID, unsigned char moduleType, const String& moduleName);
    bool XwriteParamData (unsigned char channelID, unsigned char auxID, unsigned char parameterID);
    bool XwriteDSPData (int maximum, int minimum, int step, int target);
    bool XwriteControllerID (unsigned char controllerID);
    bool XwriteReverseStatus (bool reverse);
    bool XwriteBlankControlItem();

    bool XcheckMiniPanelBufferFull() const;

    // Moves on to the next record; true when the record just written lies inside the buffer.
    // A commit past the last record is refused and changes nothing.
    bool XcommitDataPosition();

    // After a device's table of `size` bytes was read into the buffer. A size outside 0 to
    // C_bufferSize is refused (false, log line) and changes nothing.
    bool XupdateMiniPanelBufferSize (int size);

    // The buffer and the padded size (multiple of 1024).
    unsigned char* XgetMiniPanelConfigBuffer (int& size);
    int XgetMiniPanelConfigSize() const     { return usedSize; }
    int XgetPaddedSize() const;

    // MD5 of the buffer over the padded size; kept and returned.
    String XgenerateHash();
    const String& XgetHash() const          { return hash; }

    bool XloadFromCacheFile();
    bool XwriteToCacheFile();

    static constexpr int C_bufferSize = 15360;
    static constexpr int C_recordSize = 64;
    static constexpr int C_maxRecords = C_bufferSize / C_recordSize;
    static constexpr int C_sendBlockSize = 1024;
    static constexpr int C_moduleNameWidth = 8;
    static const String C_cacheFileSuffix;  // "_MiniPanel.dat"

private:
    // The current record, or null (with a log line naming `operation`) when it would pass the
    // end of the buffer.
    unsigned char* xcurrentRecord (const char* operation);

    uint64 physicalDeviceID = 0;
    String hash;
    unsigned char buffer[C_bufferSize];
    int position = 0;
    int usedSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonMiniPanelConfig)
};

//==============================================================================
// The web files and resources sent to a site manager: entry i of a local list (the path on
// the designer's computer) and entry i of the matching remote list (the name on the device)
// describe one file.
class XCabrelonWebFileListConfig : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<XCabrelonWebFileListConfig>;

    XCabrelonWebFileListConfig() = default;
    ~XCabrelonWebFileListConfig() override    { XclearArrays(); }

    void XsetDeviceID (uint64 deviceID)       { physicalDeviceID = deviceID; }
    uint64 XgetDeviceID() const               { return physicalDeviceID; }

    void XaddFileNameToList (const String& localName, const String& remoteName);
    void XaddResourceNameToList (const String& localName, const String& remoteName);

    int XgetNumberOfFiles() const                           { return localFileNames.size(); }
    int XgetNumberOfResources() const                       { return localResourceNames.size(); }
    const StringArray& XgetLocalFileNameList() const        { return localFileNames; }
    const StringArray& XgetRemoteFileNameList() const       { return remoteFileNames; }
    const StringArray& XgetLocalResourceNameList() const    { return localResourceNames; }
    const StringArray& XgetRemoteResourceNameList() const   { return remoteResourceNames; }

    void XclearArrays();

private:
    uint64 physicalDeviceID = 0;
    StringArray localFileNames, remoteFileNames, localResourceNames, remoteResourceNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonWebFileListConfig)
};
