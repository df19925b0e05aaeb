#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericMessageDescription.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include <map>
#include <memory>

/*  How to talk to one kind of other maker's device through a user-described protocol, read from
    the content of the protocol's DEFINITION element: the transport (0 TCP, 1 UDP), the device's
    port, whether the TCP connection stays open, the device parameters (the settings of one
    device, DEVICE_PARAM_ID) and the messages by message ID (1 and up; a duplicate or an ID
    below 1 is logged and dropped).

    Read once and not changed after: any thread may read it while its holder keeps it. */
class XGenericProtocolDescription
{
public:
    XGenericProtocolDescription() = default;
    ~XGenericProtocolDescription() = default;

    // Adds what the element holds; a missing number reads as 0, a flag is set only by "TRUE".
    void XloadXML (const XmlElement* element);

    int XgetTransport() const                   { return transport; }
    int XgetRemotePort() const                  { return remotePort; }
    bool XgetKeepTCPConnection() const          { return keepTCPConnection; }
    int XgetNumberOfMessages() const            { return (int) messages.size(); }

    // The framing of received bytes (FRAME_TYPE) and what its kinds use: the start and stop
    // bytes, and the length of every message of the fixed-length kind.
    int XgetFrameType() const                   { return frameType; }
    const unsigned char* XgetStartBytes() const { return static_cast<const unsigned char*> (startBytes.getData()); }
    int XgetStartBytesCount() const             { return (int) startBytes.getSize(); }
    const unsigned char* XgetStopBytes() const  { return static_cast<const unsigned char*> (stopBytes.getData()); }
    int XgetStopBytesCount() const              { return (int) stopBytes.getSize(); }
    int XgetFixedLength() const                 { return fixedLength; }

    // The message filed under the ID, null when none is.
    const XGenericMessageDescription* XgetMessageDefinition (unsigned int messageID) const;

    // The device parameters in list order; the position is the device attribute's index.
    const OwnedArray<XGenericParameterIDDescription>& XgetDeviceIDDescription() const noexcept    { return deviceParameters; }
    // Resets the device attributes to one attribute per device parameter with its default;
    // nothing for null attributes.
    void XinitializeDeviceParameterIDData (XDeviceGenericParameterID* attributes) const;

    static constexpr int C_transportTCP = 0;
    static constexpr int C_transportUDP = 1;

private:
    int transport = C_transportTCP;
    int remotePort = 0;
    bool keepTCPConnection = true;
    int frameType = 4;
    MemoryBlock startBytes;
    MemoryBlock stopBytes;
    int fixedLength = 0;
    OwnedArray<XGenericParameterIDDescription> deviceParameters;
    std::map<int, std::unique_ptr<XGenericMessageDescription>> messages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericProtocolDescription)
};
