#pragma once

#include "KorvelJuceCoreHeader.h"

class XGenericMessageDescription;

// The bounds of what a protocol file may ask of the sender.
struct XGenericOutgoingMessageSettings
{
    int maxSendGapMs = 10000;   // the longest pause after a message; a longer MSG_SEND_GAP is cut to it
};

/*  A message of a generic protocol that the generic DSP service sends by itself (element
    OUT_MESSAGE): once when a TCP connection is registered, or periodically, with its timing in
    milliseconds (-1 none). The message reference points into the owning protocol's message
    table and is set by that protocol; none when the protocol has no message of the ID.

    The five members are public: the service and the protocol builder read and set them. */
class XGenericOutgoingMessageDescription
{
public:
    XGenericOutgoingMessageDescription() = default;
    ~XGenericOutgoingMessageDescription() = default;

    // MESSAGE_ID, PERIODIC_TIME, MSG_START_OFFSET and MSG_SEND_GAP (each missing: -1), whatever
    // the element's tag. A gap above C_settings.maxSendGapMs is logged and cut to it: the sender
    // pauses that long between two messages, and a file's gap of weeks would stop every message
    // of the protocol behind it. Always true.
    bool XloadXML (const XmlElement* element);

    // A line feed and an OUT_MESSAGE element with MESSAGE_ID, PERIODIC_TIME, MSG_SEND_GAP and
    // MSG_START_OFFSET, each only when not -1, closed at once. False at the first refused write.
    bool XupdateXML (FileOutputStream* stream) const;

    // The target takes the four numbers, not the message reference; nothing for a null target.
    void XcloneObject (XGenericOutgoingMessageDescription* target) const;

    const XGenericMessageDescription* message = nullptr;
    int messageID = -1;
    int periodicTime = -1;
    int startOffset = -1;
    int sendGap = -1;

    static XGenericOutgoingMessageSettings C_settings;

private:
    JUCE_LEAK_DETECTOR (XGenericOutgoingMessageDescription)
};
