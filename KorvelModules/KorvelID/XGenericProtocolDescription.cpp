#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    // The longest byte text that is read: 32 bytes of text hold ten bytes and a half.
    constexpr int C_maxByteTextLength = 32;

    // The bytes of a start or stop byte text (hex pieces between blanks); a text that is too
    // long or holds a piece above one byte is logged and gives no bytes.
    MemoryBlock xreadByteText (const XmlElement& element, const char* attribute)
    {
        const String text = element.getStringAttribute (attribute);
        MemoryBlock bytes;

        if (text.isEmpty())
            return bytes;

        if ((int) text.getNumBytesAsUTF8() > C_maxByteTextLength)
        {
            XLogger::Xlog (XLogLevelError, "XGenericProtocolDescription->XloadXML: " + String (attribute)
                                           + " text longer than " + String (C_maxByteTextLength) + " bytes. Ignored!");
            return bytes;
        }

        StringArray pieces;
        pieces.addTokens (text, " ", {});
        pieces.removeEmptyStrings();

        for (const auto& piece : pieces)
        {
            const int value = piece.getHexValue32();

            if (value < 0 || value > 0xFF)
            {
                XLogger::Xlog (XLogLevelError, "XGenericProtocolDescription->XloadXML: " + String (attribute)
                                               + " piece \"" + piece + "\" is not one byte. Ignored!");
                return {};
            }

            const auto byte = (unsigned char) value;
            bytes.append (&byte, 1);
        }

        return bytes;
    }
}

void XGenericProtocolDescription::XloadXML (const XmlElement* element)
{
    if (element == nullptr)
        return;

    remotePort = element->getIntAttribute ("REMOTE_PORT");
    transport = element->getIntAttribute ("TRANSPORT");
    keepTCPConnection = element->getStringAttribute ("TCP_KEEP") == "TRUE";
    frameType = element->getIntAttribute ("FRAME_TYPE");
    startBytes = xreadByteText (*element, "START_BYTES");
    stopBytes = xreadByteText (*element, "STOP_BYTES");
    fixedLength = element->getIntAttribute ("FIXED_LENGTH");
    XGenericParameterIDDescription::XloadDescriptionList (*element, XGenericParameterIDDescription::C_deviceParameterTag,
                                                          deviceParameters);

    for (auto* child : element->getChildWithTagNameIterator ("MSG"))
    {
        auto message = std::make_unique<XGenericMessageDescription>();
        const int id = message->XloadXML (child);

        if (id < 1 || messages.count (id) > 0)
        {
            XLogger::Xlog (XLogLevelError, "XGenericProtocolDescription->XloadXML: Duplicate message ID :" + String (id));
            continue;
        }

        messages.emplace (id, std::move (message));
    }
}

void XGenericProtocolDescription::XinitializeDeviceParameterIDData (XDeviceGenericParameterID* attributes) const
{
    XGenericParameterIDDescription::XinitializeDeviceAttributes (deviceParameters, attributes,
                                                                 XGenericParameterIDDescription::XEmptyPieces::zeroByte);
}

const XGenericMessageDescription* XGenericProtocolDescription::XgetMessageDefinition (unsigned int messageID) const
{
    if (messageID > (unsigned int) std::numeric_limits<int>::max())
        return nullptr;

    const auto found = messages.find ((int) messageID);
    return found != messages.end() ? found->second.get() : nullptr;
}
