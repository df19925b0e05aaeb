#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

#include <cstring>
#include <limits>

const char* const XTaldorMessage::C_protocolCommand[C_protocolCommandCount] =
{
    "*", "Ok", "Error", "KeepAlive", "DevInfo", "HeartBeat", "ProjectGroup", "Get", "GetStr", "Set",
    "SetStr", "Subscribe", "Unsubscribe", "Update", "UpdateStr", "Upload", "Download", "GetFileInfo",
    "UploadFile", "DownloadFile", "DeleteFile", "Lock", "Unlock", "Run", "Reset", "SetEthernet"
};

// "Ok" answers requests of every kind; it is listed as numeric, the form of a bare reply.
const KorvelTaldorMessageType XTaldorMessage::C_protocolCommandMsgType[C_protocolCommandCount] =
{
    KorvelTaldorMessageNumeric, KorvelTaldorMessageNumeric, KorvelTaldorMessageNumeric,   // *, Ok, Error
    KorvelTaldorMessageNumeric, KorvelTaldorMessageString, KorvelTaldorMessageString,     // KeepAlive, DevInfo, HeartBeat
    KorvelTaldorMessageBinary, KorvelTaldorMessageNumeric, KorvelTaldorMessageString,     // ProjectGroup, Get, GetStr
    KorvelTaldorMessageNumeric, KorvelTaldorMessageString, KorvelTaldorMessageNumeric,    // Set, SetStr, Subscribe
    KorvelTaldorMessageNumeric, KorvelTaldorMessageNumeric, KorvelTaldorMessageString,    // Unsubscribe, Update, UpdateStr
    KorvelTaldorMessageBinary, KorvelTaldorMessageBinary, KorvelTaldorMessageString,      // Upload, Download, GetFileInfo
    KorvelTaldorMessageBinary, KorvelTaldorMessageBinary, KorvelTaldorMessageString,      // UploadFile, DownloadFile, DeleteFile
    KorvelTaldorMessageNumeric, KorvelTaldorMessageNumeric, KorvelTaldorMessageString,    // Lock, Unlock, Run
    KorvelTaldorMessageString, KorvelTaldorMessageString                                  // Reset, SetEthernet
};

namespace
{
constexpr int8 xwordSize (const char* word)
{
    int8 size = 0;
    while (word[size] != 0)
        ++size;
    return size;
}
} // namespace

const int8 XTaldorMessage::C_protocolCommandSize[C_protocolCommandCount] =
{
    xwordSize ("*"), xwordSize ("Ok"), xwordSize ("Error"), xwordSize ("KeepAlive"), xwordSize ("DevInfo"),
    xwordSize ("HeartBeat"), xwordSize ("ProjectGroup"), xwordSize ("Get"), xwordSize ("GetStr"), xwordSize ("Set"),
    xwordSize ("SetStr"), xwordSize ("Subscribe"), xwordSize ("Unsubscribe"), xwordSize ("Update"),
    xwordSize ("UpdateStr"), xwordSize ("Upload"), xwordSize ("Download"), xwordSize ("GetFileInfo"),
    xwordSize ("UploadFile"), xwordSize ("DownloadFile"), xwordSize ("DeleteFile"), xwordSize ("Lock"),
    xwordSize ("Unlock"), xwordSize ("Run"), xwordSize ("Reset"), xwordSize ("SetEthernet")
};

const String XTaldorMessage::C_systemBroadcastMacString (XTaldorMessage::C_systemBroadcastMac);

namespace
{
constexpr unsigned char C_stuffMask = 0x0D;
constexpr uint32 C_maxBufferSize = 0xFFFFFF00u;  // rounded up to 128 it still fits 32 bits

// The path texts, their lengths and the map from a path's hash to its number, built once.
struct XTargetTables
{
    XTargetTables()
    {
        paths.reserve (KorvelSystemTargetCount);
        for (int row = 0; row < KorvelSystemTargetCount; ++row)
        {
            const char* path = XTaldorMessage::C_systemTarget[row];
            const auto size = (uint32) std::strlen (path);
            paths.emplace_back (path);
            sizes.push_back ((uint8) size);
            hashMap.set (XTaldorMessage::XcalculateTargetHash (reinterpret_cast<const unsigned char*> (path), size), row);
        }
    }

    std::vector<String> paths;
    std::vector<uint8> sizes;
    HashMap<int64, int> hashMap { 101 };
};

const XTargetTables& xtables()
{
    static const XTargetTables tables;
    return tables;
}

bool xisValidCommand (KorvelTaldorCommandID command)
{
    return command > KorvelTaldorCommandNone && command < KorvelTaldorCommandCount;
}

// The kinds' test: "Ok" and every command of the kind; command 0 is logged.
bool xacceptsCommand (KorvelTaldorCommandID command, KorvelTaldorMessageType type, const char* invalidLine)
{
    if (! xisValidCommand (command))
    {
        XLogger::Xlog (XLogLevelError, invalidLine);
        return false;
    }

    return command == KorvelTaldorCommandOk || XTaldorMessage::C_protocolCommandMsgType[command] == type;
}

// Copies `count` bytes, each XOR 0x0D; eight at a time, so that it keeps up with a plain copy.
void xxorCopy (unsigned char* out, const unsigned char* in, uint32 count)
{
    constexpr uint64 mask = 0x0D0D0D0D0D0D0D0DULL;
    uint32 index = 0;

    for (; index + 8 <= count; index += 8)
    {
        uint64 word;
        std::memcpy (&word, in + index, 8);
        word ^= mask;
        std::memcpy (out + index, &word, 8);
    }

    for (; index < count; ++index)
        out[index] = (unsigned char) (in[index] ^ C_stuffMask);
}

// The first of the bytes at or after `from` that is one of the two, or `length`.
uint32 xfind (const unsigned char* bytes, uint32 from, uint32 length, unsigned char first, unsigned char second)
{
    for (uint32 index = from; index < length; ++index)
        if (bytes[index] == first || bytes[index] == second)
            return index;
    return length;
}

// A decimal number of 1 to `maxDigits` digits that fits 32 bits.
bool xparseUnsigned (const unsigned char* text, uint32 length, int maxDigits, uint32& value)
{
    if (length == 0 || length > (uint32) maxDigits)
        return false;

    uint64 result = 0;
    for (uint32 index = 0; index < length; ++index)
    {
        if (text[index] < '0' || text[index] > '9')
            return false;
        result = result * 10 + (uint64) (text[index] - '0');
    }

    if (result > 0xFFFFFFFFull)
        return false;

    value = (uint32) result;
    return true;
}

bool xisWhiteSpace (unsigned char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\v' || byte == '\f';
}

// The command word of a frame, without any output.
KorvelTaldorCommandID xfindCommand (const unsigned char* frame, uint32 length)
{
    if (frame == nullptr || length < 2 || frame[0] != XTaldorMessage::C_esc || frame[length - 1] != XTaldorMessage::C_cr)
        return KorvelTaldorCommandNone;

    for (uint32 position = 1; position - 1 <= (uint32) XTaldorMessage::C_protocolCommandMaxSize && position < length - 1;
         ++position)
    {
        if (frame[position] != XTaldorMessage::C_space)
            continue;

        const uint32 wordSize = position - 1;
        for (int command = KorvelTaldorCommandOk; command < KorvelTaldorCommandCount; ++command)
            if ((uint32) XTaldorMessage::C_protocolCommandSize[command] == wordSize
                && std::memcmp (frame + 1, XTaldorMessage::C_protocolCommand[command], wordSize) == 0)
                return (KorvelTaldorCommandID) command;
    }

    return KorvelTaldorCommandNone;
}

const KorvelSystemTargetID C_secretTargets[] = { KorvelSystemTargetDevPassword, KorvelSystemTargetCPUBTPinCode };
} // namespace

//==============================================================================
void XTaldorMessage::XinitializeSubSystem()
{
    xtables();
}

KorvelTaldorMessageType XTaldorMessage::XgetCommandMessageType (KorvelTaldorCommandID command)
{
    return xisValidCommand (command) ? C_protocolCommandMsgType[command] : KorvelTaldorMessageNumeric;
}

std::unique_ptr<XTaldorMessage> XTaldorMessage::XcreateMessageForCommand (KorvelTaldorCommandID command)
{
    if (! xisValidCommand (command))
        return {};

    switch (C_protocolCommandMsgType[command])
    {
        case KorvelTaldorMessageString:  return std::make_unique<XTaldorStringMessage>();
        case KorvelTaldorMessageBinary:  return std::make_unique<XTaldorBinaryMessage>();
        case KorvelTaldorMessageNumeric:
        default:                         return std::make_unique<XTaldorNumericMessage>();
    }
}

//==============================================================================
bool XTaldorMessage::xmakeRoom (uint64 extra)
{
    const uint64 needed = (uint64) outgoingLength + extra;

    if (needed > C_maxBufferSize)
        return false;

    if (outgoing != nullptr && needed <= outgoingCapacity)
        return true;

    const auto capacity = (uint32) ((needed + C_initialBufferSize - 1) / C_initialBufferSize * C_initialBufferSize);
    HeapBlock<unsigned char> grown (capacity);

    if (outgoing != nullptr && outgoingLength > 0)
        std::memcpy (grown.get(), outgoing.get(), outgoingLength);

    outgoing.swapWith (grown);
    outgoingCapacity = capacity;
    return true;
}

void XTaldorMessage::xappend (const void* bytes, uint32 count)
{
    if (count > 0)
        std::memcpy (outgoing.get() + outgoingLength, bytes, count);
    outgoingLength += count;
}

bool XTaldorMessage::xwriteData (const String& text)
{
    return xwriteData (reinterpret_cast<const unsigned char*> (text.toRawUTF8()), (uint32) text.getNumBytesAsUTF8());
}

void XTaldorMessage::xsetParseError (const String& error)
{
    parseError = error;
}

// Writes the blank after the command word, the message ID and the CR; the ESC and the word are
// in place. With keepMessageID the "<ID>" already in the buffer stays as it stands.
void XTaldorMessage::xwriteHead (uint32 newMessageID, bool keepMessageID)
{
    outgoingLength = 1 + (uint32) C_protocolCommandSize[commandID];
    xappendByte (C_space);

    if (newMessageID > 0)
    {
        const String text = "<" + String (newMessageID) + ">";
        const auto size = (uint32) text.getNumBytesAsUTF8();

        if (keepMessageID)
            xadvance (size);
        else
            xappend (text.toRawUTF8(), size);
    }

    messageID = newMessageID;
    xappendByte (C_cr);
}

bool XTaldorMessage::XinitializeMessage (KorvelTaldorCommandID command, uint32 newMessageID)
{
    XinitializeSubSystem();

    if (! XvalidateMessageCommandType (command))
        return false;

    commandID = command;
    outgoing.free();
    outgoingLength = 0;
    outgoingCapacity = 0;
    xmakeRoom (C_initialBufferSize);
    segmentCount = 0;
    resultCode = KorvelMessageResultPending;
    secretStart = secretEnd = 0;

    xappendByte (C_esc);
    xappend (C_protocolCommand[command], (uint32) C_protocolCommandSize[command]);
    xwriteHead (newMessageID, false);
    reuseCountdown = -1;
    return true;
}

bool XTaldorMessage::XresetMessage (KorvelTaldorCommandID command, uint32 newMessageID)
{
    if (command != commandID)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorMessage::XresetMessage: reset a message to a different command is invalid");
        return false;
    }

    if (reuseCountdown == 0 || outgoing == nullptr || outgoingCapacity == 0)
        return XinitializeMessage (command, newMessageID);

    reuseCountdown = reuseCountdown == -1 ? C_resetReuseCount : reuseCountdown - 1;
    segmentCount = 0;
    resultCode = KorvelMessageResultPending;
    secretStart = secretEnd = 0;
    xwriteHead (newMessageID, newMessageID > 0 && newMessageID == messageID);
    return true;
}

//==============================================================================
void XTaldorMessage::xnoteSecretValue (uint32 start, uint32 end)
{
    if (end <= start)
        return;

    if (secretEnd == secretStart)
        secretStart = start;
    secretEnd = end;
}

uint8 XTaldorMessage::xaddSegment (KorvelTaldorCommandID command, const unsigned char* target, uint32 targetLength,
                                   const unsigned char* value, uint32 valueLength, const String* text)
{
    if (outgoing == nullptr || ! XvalidateMessageCommandType (command))
        return 0;

    if ((target == nullptr && targetLength > 0) || (value == nullptr && valueLength > 0))
        return 0;

    if (segmentCount >= C_maxSegmentCount)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorMessage::XaddSegment: A message holds at most "
                                       + String (C_maxSegmentCount) + " segments; segment refused");
        return 0;
    }

    if (! xmakeRoom ((uint64) targetLength + 1))
        return 0;

    const uint32 oldLength = outgoingLength;

    if (segmentCount > 0)
        outgoing[outgoingLength - 1] = C_segmentSeparator;
    else
        --outgoingLength;

    xappend (target, targetLength);
    xappendByte (C_targetSeparator);
    const uint32 valueStart = outgoingLength;

    if (! (text != nullptr ? xwriteData (*text) : xwriteData (value, valueLength)))
    {
        // The kind refused the value: the frame is as it was, CR included.
        outgoingLength = oldLength;
        outgoing[oldLength - 1] = C_cr;
        return 0;
    }

    if (XisSecretTarget (target, targetLength))
        xnoteSecretValue (valueStart, outgoingLength - 1);

    return ++segmentCount;
}

uint8 XTaldorMessage::XaddSegment (KorvelTaldorCommandID command, const unsigned char* target, uint32 targetLength,
                                   const unsigned char* value, uint32 valueLength)
{
    return xaddSegment (command, target, targetLength, value, valueLength, nullptr);
}

uint8 XTaldorMessage::XaddSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target,
                                         const unsigned char* value, uint32 valueLength)
{
    if (target < 0 || target >= KorvelSystemTargetCount)
        return 0;

    return xaddSegment (command, reinterpret_cast<const unsigned char*> (C_systemTarget[target]),
                        XgetSystemTargetSize (target), value, valueLength, nullptr);
}

uint8 XTaldorMessage::xaddTextSegment (KorvelTaldorCommandID command, const String& target, const String& text)
{
    return xaddSegment (command, reinterpret_cast<const unsigned char*> (target.toRawUTF8()),
                        (uint32) target.getNumBytesAsUTF8(), nullptr, 0, &text);
}

uint8 XTaldorMessage::xaddTextSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target, const String& text)
{
    if (target < 0 || target >= KorvelSystemTargetCount)
        return 0;

    return xaddSegment (command, reinterpret_cast<const unsigned char*> (C_systemTarget[target]),
                        XgetSystemTargetSize (target), nullptr, 0, &text);
}

uint8 XTaldorMessage::XaddNumericSegment (KorvelTaldorCommandID command, const String& target, const String& value)
{
    return xaddTextSegment (command, target, value);
}

uint8 XTaldorMessage::XaddNumericSegment (KorvelTaldorCommandID command, const String& target, const char* value)
{
    return XaddNumericSegment (command, target, String (value));
}

uint8 XTaldorMessage::XaddNumericSegment (KorvelTaldorCommandID command, const String& target, int value)
{
    return XaddNumericSegment (command, target, String (value));
}

uint8 XTaldorMessage::XaddNumericSegment (KorvelTaldorCommandID command, const String& target, double value)
{
    return XaddNumericSegment (command, target, String (value));
}

uint8 XTaldorMessage::XaddNumericSegment (KorvelTaldorCommandID command, const String& target, bool value)
{
    return XaddNumericSegment (command, target, String (value ? XUtility::C_stringTrue : XUtility::C_stringFalse));
}

uint8 XTaldorMessage::XaddNumericSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target,
                                                const String& value)
{
    return xaddTextSegment (command, target, value);
}

uint8 XTaldorMessage::XaddNumericSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target,
                                                const char* value)
{
    return XaddNumericSystemSegment (command, target, String (value));
}

uint8 XTaldorMessage::XaddNumericSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target, int value)
{
    return XaddNumericSystemSegment (command, target, String (value));
}

uint8 XTaldorMessage::XaddNumericSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target,
                                                double value)
{
    return XaddNumericSystemSegment (command, target, String (value));
}

uint8 XTaldorMessage::XaddNumericSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target, bool value)
{
    return XaddNumericSystemSegment (command, target,
                                     String (value ? XUtility::C_stringTrue : XUtility::C_stringFalse));
}

uint8 XTaldorMessage::XaddStringSegment (KorvelTaldorCommandID command, const String& target, const String& text)
{
    return xaddTextSegment (command, target, text);
}

uint8 XTaldorMessage::XaddStringSystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target,
                                               const String& text)
{
    return xaddTextSegment (command, target, text);
}

uint8 XTaldorMessage::XaddStringFileInfoSegment (KorvelTaldorCommandID command, const String& path, uint32 size,
                                                 const String& hash)
{
    if (segmentCount > C_maxSegmentCount - 2)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorMessage::XaddStringFileInfoSegment: A message holds at most "
                                       + String (C_maxSegmentCount) + " segments; segments refused");
        return 0;
    }

    const uint32 oldLength = outgoingLength;
    const uint8 oldCount = segmentCount;
    const uint32 oldSecretStart = secretStart;
    const uint32 oldSecretEnd = secretEnd;

    if (XaddStringSegment (command, path + "/size", String (size)) == 0)
        return 0;

    const uint8 count = XaddStringSegment (command, path + "/hash", hash);
    if (count == 0)
    {
        outgoingLength = oldLength;
        outgoing[oldLength - 1] = C_cr;
        segmentCount = oldCount;
        secretStart = oldSecretStart;
        secretEnd = oldSecretEnd;
    }

    return count;
}

uint8 XTaldorMessage::XaddBinarySegment (KorvelTaldorCommandID command, const String& target, const void* bytes,
                                         uint32 length)
{
    return xaddSegment (command, reinterpret_cast<const unsigned char*> (target.toRawUTF8()),
                        (uint32) target.getNumBytesAsUTF8(), static_cast<const unsigned char*> (bytes), length, nullptr);
}

uint8 XTaldorMessage::XaddBinarySystemSegment (KorvelTaldorCommandID command, KorvelSystemTargetID target,
                                               const void* bytes, uint32 length)
{
    return XaddSystemSegment (command, target, static_cast<const unsigned char*> (bytes), length);
}

const unsigned char* XTaldorMessage::XgetOutgoingMessageBuffer (uint32& length) const
{
    length = outgoing != nullptr ? outgoingLength : 0;
    return outgoing.get();
}

XSecretRange XTaldorMessage::XgetOutgoingSecretRange() const
{
    return { secretStart, secretEnd - secretStart };
}

//==============================================================================
KorvelTaldorCommandID XTaldorMessage::XobtainValidateCommandID (const unsigned char* frame, uint32 length)
{
    if (frame == nullptr || length < 2 || frame[0] != C_esc || frame[length - 1] != C_cr)
        return KorvelTaldorCommandNone;

    const auto command = xfindCommand (frame, length);
    if (command == KorvelTaldorCommandNone)
        XdumpFrame ("Error extracting command from message : ", frame, length);

    return command;
}

bool XTaldorMessage::XinterpretMessageBuffer (const unsigned char* newFrame, uint32 length)
{
    parseError.clear();
    frame = nullptr;
    frameLength = 0;
    readPosition = 0;

    if (newFrame == nullptr || length == 0)
    {
        xsetParseError ("no frame");
        return false;
    }

    const auto command = XobtainValidateCommandID (newFrame, length);
    if (command == KorvelTaldorCommandNone)
    {
        if (newFrame[0] != C_esc)
            xsetParseError ("the frame does not start with ESC");
        else if (newFrame[length - 1] != C_cr)
            xsetParseError ("the frame does not end with CR");
        else
            xsetParseError ("the frame holds no known command word");
        return false;
    }

    commandID = command;
    uint32 position = (uint32) C_protocolCommandSize[command] + 2;
    uint32 newMessageID = 0;

    if (position < length && newFrame[position] == '<')
    {
        uint32 close = position + 1;
        while (close < length && newFrame[close] != '>' && newFrame[close] != '/')
            ++close;

        if (close >= length || newFrame[close] != '>')
        {
            XLogger::Xlog (XLogLevelError, "XTaldorMessage::XinterpretMessageBuffer: cannot find message ID termination char");
            xsetParseError ("the message ID has no closing \">\"");
            return false;
        }

        if (! xparseUnsigned (newFrame + position + 1, close - position - 1, C_maxMessageIDDigits, newMessageID))
        {
            XLogger::Xlog (XLogLevelError, "XTaldorMessage::XinterpretMessageBuffer: message ID is not a 32-bit decimal number");
            xsetParseError ("the message ID is not a 32-bit decimal number");
            return false;
        }

        position = close + 1;
    }

    messageID = newMessageID;
    frame = newFrame;
    frameLength = length;
    readPosition = position;
    return true;
}

bool XTaldorMessage::XinterpretNextSegment (const unsigned char*& target, uint32& targetLength,
                                            const unsigned char*& value, uint32& valueLength)
{
    target = nullptr;
    value = nullptr;
    targetLength = 0;
    valueLength = 0;
    parseError.clear();

    if (frame == nullptr || readPosition >= frameLength)
        return false;

    if (frame[readPosition] != '/')
    {
        if (readPosition != frameLength - 1)
            xsetParseError ("a segment does not start with \"/\"");
        return false;
    }

    const uint32 start = readPosition;
    uint32 position = start;
    while (position < frameLength && frame[position] != C_targetSeparator && frame[position] != C_segmentSeparator
           && frame[position] != C_cr)
        ++position;

    if (position >= frameLength || frame[position] != C_targetSeparator)
    {
        readPosition = (position < frameLength && frame[position] == C_segmentSeparator) ? position + 1 : position;
        xsetParseError ("a segment has no \":\" after its target");
        return false;
    }

    if (position - start > C_maxReceivedTargetSize)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorMessage::XinterpretNextSegment: Target longer than "
                                       + String (C_maxReceivedTargetSize) + " bytes; frame refused");
        xsetParseError ("a target is longer than " + String (C_maxReceivedTargetSize) + " bytes");
        readPosition = frameLength;
        return false;
    }

    readPosition = position + 1;

    const unsigned char* data = nullptr;
    uint32 dataLength = 0;

    if (! xreadData (data, dataLength))
    {
        XLogger::Xlog (XLogLevelError, "XTaldorMessage::XinterpretNextSegment: Found target, but cannot find data");
        readPosition = frameLength;
        return false;
    }

    target = frame + start;
    targetLength = position - start;
    value = dataLength > 0 ? data : nullptr;
    valueLength = dataLength;

    if (readPosition < frameLength && frame[readPosition] == C_segmentSeparator)
        ++readPosition;

    return true;
}

//==============================================================================
const String& XTaldorMessage::XgetSystemTarget (KorvelSystemTargetID target)
{
    if (target < 0 || target >= KorvelSystemTargetCount)
        return XUtility::C_stringEmpty;

    return xtables().paths[(size_t) target];
}

uint8 XTaldorMessage::XgetSystemTargetSize (KorvelSystemTargetID target)
{
    if (target < 0 || target >= KorvelSystemTargetCount)
        return 0;

    return xtables().sizes[(size_t) target];
}

int64 XTaldorMessage::XcalculateTargetHash (const unsigned char* path, uint32 length)
{
    if (path == nullptr)
        return 0;

    uint64 hash = 0;
    uint32 index = 0;

    for (; index < length && path[index] < 0x80; ++index)
        hash = 101 * hash + path[index];

    if (index == length)
        return (int64) hash;

    // Not ASCII: hash the characters, as the text's own hash does. The decoder ends a text at a
    // zero byte, so each run between zero bytes is decoded on its own and the zeros are hashed
    // as characters too: a path with bytes after a zero never hashes as the path before it.
    hash = 0;
    for (uint32 start = 0; start <= length;)
    {
        uint32 end = start;
        while (end < length && path[end] != 0)
            ++end;

        const String run = XUtility::XdecodeUTF8 (path + start, (int) jmin (end - start, (uint32) std::numeric_limits<int>::max()));
        for (auto character = run.getCharPointer(); ! character.isEmpty();)
            hash = 101 * hash + (uint64) character.getAndAdvance();

        if (end < length)
            hash = 101 * hash;
        start = end + 1;
    }

    return (int64) hash;
}

KorvelSystemTargetID XTaldorMessage::XdetermineTargetID (const unsigned char* path, uint32 length)
{
    int64 hash = 0;
    return XdetermineTargetID (path, length, hash);
}

KorvelSystemTargetID XTaldorMessage::XdetermineTargetID (const unsigned char* path, uint32 length, int64& hash)
{
    hash = 0;

    if (path == nullptr || length == 0 || length > C_maxLookupTargetSize)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorMessage::XdetermineTargetID: Invalid Target Parsing");
        return KorvelSystemTargetUnknown;
    }

    hash = XcalculateTargetHash (path, length);
    const auto& tables = xtables();
    if (! tables.hashMap.contains (hash))
        return KorvelSystemTargetUnknown;

    // Other paths can share a row's hash (the hash is easy to collide): the row's text decides.
    const int row = tables.hashMap[hash];
    const bool same = tables.sizes[(size_t) row] == length && std::memcmp (path, C_systemTarget[row], length) == 0;
    return same ? (KorvelSystemTargetID) row : KorvelSystemTargetUnknown;
}

KorvelTaldorTargetType XTaldorMessage::XdetermineTargetType (const unsigned char* path, uint32 length)
{
    if (path == nullptr || length == 0)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorMessage::XdetermineTargetType: Null Target Ponter Detected");
        return KorvelTaldorTargetOther;
    }

    static const char* const prefixes[] = { C_internalTargetPrefix, C_systemTargetPrefix, C_deviceTargetPrefix,
                                            C_dspControlTargetPrefix, C_dspBinaryTargetPrefix, C_ctlControlTargetPrefix };

    for (int type = 0; type < (int) numElementsInArray (prefixes); ++type)
    {
        const auto size = (uint32) std::strlen (prefixes[type]);
        if (length > size && std::memcmp (path, prefixes[type], size) == 0)
            return (KorvelTaldorTargetType) type;
    }

    return KorvelTaldorTargetOther;
}

bool XTaldorMessage::XisInternalTarget (const unsigned char* path, uint32 length)
{
    const auto size = (uint32) std::strlen (C_internalTargetPrefix);
    return path != nullptr && length > size && std::memcmp (path, C_internalTargetPrefix, size) == 0;
}

bool XTaldorMessage::XisSecretTarget (KorvelSystemTargetID target)
{
    for (auto secret : C_secretTargets)
        if (target == secret)
            return true;
    return false;
}

bool XTaldorMessage::XisSecretTarget (const unsigned char* path, uint32 length)
{
    if (path == nullptr)
        return false;

    for (auto secret : C_secretTargets)
        if (length == XgetSystemTargetSize (secret) && std::memcmp (path, C_systemTarget[secret], length) == 0)
            return true;
    return false;
}

bool XTaldorMessage::XinterpretFileTargetInfo (const unsigned char* target, uint32 length, uint32& pathLength,
                                               uint32* values)
{
    pathLength = length;

    if (target == nullptr || values == nullptr || length == 0 || target[length - 1] != ']')
        return false;

    for (uint32 open = 0; open + 2 < length; ++open)
    {
        if (target[open] != '[')
            continue;

        // The parts between this "[" and the final "]", split at white space.
        uint32 partStart[3] = {};
        uint32 partLength[3] = {};
        int parts = 0;
        uint32 position = open + 1;
        const uint32 end = length - 1;

        while (position < end && parts <= 3)
        {
            while (position < end && xisWhiteSpace (target[position]))
                ++position;
            if (position >= end)
                break;

            const uint32 first = position;
            while (position < end && ! xisWhiteSpace (target[position]))
                ++position;

            if (parts < 3)
            {
                partStart[parts] = first;
                partLength[parts] = position - first;
            }
            ++parts;
        }

        if (parts != 3)
            continue;

        values[0] = values[1] = values[2] = 0;
        pathLength = open;

        uint32 numbers[3] = {};
        for (int part = 0; part < 3; ++part)
            if (! xparseUnsigned (target + partStart[part], partLength[part], C_maxMessageIDDigits, numbers[part]))
                return false;

        values[0] = numbers[0];
        values[1] = numbers[1];
        values[2] = numbers[2];
        return numbers[0] < numbers[1] && numbers[1] <= numbers[2] && numbers[1] - numbers[0] <= C_maxFileRangeSize;
    }

    return false;
}

//==============================================================================
XSecretRange XTaldorMessage::XfindSecretRange (const unsigned char* frame, uint32 length)
{
    if (frame == nullptr || length == 0)
        return {};

    const auto command = xfindCommand (frame, length);
    const auto type = command != KorvelTaldorCommandNone ? C_protocolCommandMsgType[command] : KorvelTaldorMessageBinary;
    uint32 first = length;
    uint32 last = 0;

    for (uint32 position = 0; position < length; ++position)
    {
        if (frame[position] != '/')
            continue;

        for (auto secret : C_secretTargets)
        {
            const uint32 size = XgetSystemTargetSize (secret);
            if (length - position <= size || frame[position + size] != C_targetSeparator
                || std::memcmp (frame + position, C_systemTarget[secret], size) != 0)
                continue;

            // The value runs as its kind has it; of a frame of unknown kind, to the end.
            const uint32 valueStart = position + size + 1;
            uint32 valueEnd = length;
            if (type == KorvelTaldorMessageNumeric)
                valueEnd = xfind (frame, valueStart, length, C_segmentSeparator, C_cr);
            else if (type == KorvelTaldorMessageString)
                valueEnd = xfind (frame, valueStart, length, 0, 0);

            first = jmin (first, valueStart);
            last = jmax (last, valueEnd);
        }
    }

    if (last <= first)
        return {};

    return { first, last - first };
}

void XTaldorMessage::XdumpFrame (const String& label, const unsigned char* frame, uint32 length)
{
    XfindSecretRange (frame, length).XdumpMasked (label, frame, length);
}

//==============================================================================
uint32 XTaldorMessage::XstuffBytes (const unsigned char* raw, uint32 length, unsigned char* stuffed)
{
    uint32 codePosition = 0;
    uint32 out = 1;
    uint32 in = 0;

    // Runs of up to 254 bytes without a zero: each becomes its code byte and the run, XOR 0x0D.
    while (in < length)
    {
        const uint32 window = jmin ((uint32) 254, length - in);
        const auto* zero = static_cast<const unsigned char*> (std::memchr (raw + in, 0, window));
        const uint32 run = zero != nullptr ? (uint32) (zero - (raw + in)) : window;

        xxorCopy (stuffed + out, raw + in, run);
        out += run;
        in += run;

        if (zero != nullptr)
        {
            stuffed[codePosition] = (unsigned char) ((run + 1) ^ C_stuffMask);
            codePosition = out++;
            ++in;
        }
        else if (run == 254)
        {
            stuffed[codePosition] = (unsigned char) (255 ^ C_stuffMask);
            codePosition = out++;
        }
        else
        {
            stuffed[codePosition] = (unsigned char) ((run + 1) ^ C_stuffMask);
            return out;
        }
    }

    stuffed[codePosition] = (unsigned char) (1 ^ C_stuffMask);
    return out;
}

bool XTaldorMessage::XunstuffBytes (const unsigned char* stuffed, uint32 length, unsigned char* raw, uint32& rawLength)
{
    rawLength = 0;
    uint64 count = 0;
    uint32 in = 0;
    bool lastAddedZero = false;
    bool ok = true;

    while (in < length)
    {
        const uint32 code = (uint32) (stuffed[in++] ^ C_stuffMask);
        const uint32 remaining = length - in;

        // Code 0 would be a CR inside the value: no encoder writes it.
        if (code == 0)
        {
            ok = false;
            break;
        }

        if (code < 255)
        {
            if (count + code >= (uint64) length + 1 || remaining < code - 1)
            {
                ok = false;
                break;
            }

            xxorCopy (raw + count, stuffed + in, code - 1);
            raw[count + code - 1] = 0;
            in += code - 1;
            count += code;
            lastAddedZero = true;
        }
        else
        {
            if (count + 254 >= (uint64) length + 1 || remaining < 254)
            {
                ok = false;
                break;
            }

            xxorCopy (raw + count, stuffed + in, 254);
            in += 254;
            count += 254;
            lastAddedZero = false;
        }
    }

    // Every encoding ends with a block that adds the zero the end drops.
    if (ok && count > 0 && ! lastAddedZero)
        ok = false;

    if (! ok)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorBinaryMessage::xdecodeBuffer: Got unexpected encoded message! message chopped");
        rawLength = (uint32) count;
        return false;
    }

    rawLength = (uint32) (count >= 2 ? count - 1 : count);
    return true;
}

//==============================================================================
bool XTaldorNumericMessage::XvalidateMessageCommandType (KorvelTaldorCommandID command) const
{
    return xacceptsCommand (command, KorvelTaldorMessageNumeric, "XTaldorNumericMessage::XvalidateMessageCommandType: Invalid Command!");
}

bool XTaldorNumericMessage::xwriteData (const unsigned char* bytes, uint32 length)
{
    if (! xmakeRoom ((uint64) length + 1))
        return false;

    xappend (bytes, length);
    xappendByte (C_cr);
    return true;
}

bool XTaldorNumericMessage::xreadData (const unsigned char*& data, uint32& length)
{
    const uint32 end = xfind (frame, readPosition, frameLength, C_segmentSeparator, C_cr);

    if (end >= frameLength)
    {
        data = nullptr;
        length = 0;
        readPosition = frameLength;
        return true;
    }

    data = frame + readPosition;
    length = end - readPosition;
    readPosition = end + 1;
    return true;
}

//==============================================================================
bool XTaldorStringMessage::XvalidateMessageCommandType (KorvelTaldorCommandID command) const
{
    return xacceptsCommand (command, KorvelTaldorMessageString, "XTaldorStringMessage::XvalidateMessageCommandType: Invalid Command!");
}

bool XTaldorStringMessage::xwriteData (const unsigned char* bytes, uint32 length)
{
    if (! xmakeRoom ((uint64) length + 2))
        return false;

    xappend (bytes, length);
    xappendByte (0);
    xappendByte (C_cr);
    return true;
}

bool XTaldorStringMessage::xreadData (const unsigned char*& data, uint32& length)
{
    const uint32 end = xfind (frame, readPosition, frameLength, 0, 0);

    // A string value without its NUL is cut: refused rather than read as empty.
    if (end >= frameLength)
    {
        xsetParseError ("a string value has no NUL before the end of the frame");
        return false;
    }

    data = frame + readPosition;
    length = end - readPosition;
    readPosition = end + 1;
    return true;
}

//==============================================================================
bool XTaldorBinaryMessage::XvalidateMessageCommandType (KorvelTaldorCommandID command) const
{
    return xacceptsCommand (command, KorvelTaldorMessageBinary, "XTaldorBinaryMessage::XvalidateMessageCommandType: Invalid Command!");
}

bool XTaldorBinaryMessage::xwriteData (const String&)
{
    XLogger::Xlog (XLogLevelError, "XTaldorBinaryMessage::xwriteData: Binary message does not support string data");
    return false;
}

bool XTaldorBinaryMessage::xwriteData (const unsigned char* bytes, uint32 length)
{
    // The value is stuffed straight into the frame.
    if (! xmakeRoom ((uint64) (length > 0 ? XgetMaxStuffedSize (length) : 0) + 1))
        return false;

    if (length > 0)
        xadvance (XstuffBytes (bytes, length, xgetWritePosition()));

    xappendByte (C_cr);
    return true;
}

bool XTaldorBinaryMessage::xreadData (const unsigned char*& data, uint32& length)
{
    if (frame[frameLength - 1] != C_cr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorBinaryMessage::xreadData: Cannot find message Stop byte! Abort read");
        xsetParseError ("the frame does not end with CR");
        return false;
    }

    if (readPosition + 1 >= frameLength)
    {
        data = nullptr;
        length = 0;
        readPosition = frameLength - 1;
        return true;
    }

    const uint32 stuffedLength = frameLength - 1 - readPosition;
    if (rawCapacity < stuffedLength + 1)
    {
        raw.allocate ((size_t) stuffedLength + 1, false);
        rawCapacity = stuffedLength + 1;
    }

    uint32 decoded = 0;
    const bool ok = XunstuffBytes (frame + readPosition, stuffedLength, raw.get(), decoded);
    readPosition = frameLength - 1;

    if (! ok)
    {
        xsetParseError ("a binary value does not decode (cut or altered stuffing)");
        return false;
    }

    data = raw.get();
    length = decoded;
    return true;
}
