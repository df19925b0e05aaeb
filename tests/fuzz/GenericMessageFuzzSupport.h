#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessage.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <memory>

// What the generic message targets share: an input is a protocol's DEFINITION element, a zero
// byte and the bytes a device sends; an input without a zero byte is only device bytes, matched
// against a protocol of the project's own that holds every kind of field.
namespace korvelgenericfuzz
{
    constexpr const char* C_defaultProtocol =
        "<DEFINITION ID=\"2000001\" NAME=\"Fuzz\" TRANSPORT=\"0\" REMOTE_PORT=\"4001\" FRAME_TYPE=\"4\" PROCESS_MESSAGE_ID_LIST=\"1 2 3 4 5\">"
        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"3\" NAME=\"channel\" DEFAULT=\"1\"/>"
        "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"12\" NAME=\"name\" DEFAULT=\"in\"/>"
        "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"unit\" DEFAULT=\"3\"/>"
        "<STRING_TO_INT_TABLE TABLE_ID=\"0\"><ENTRY DSP_STR=\"ON\" DSP_INT=\"1\"/><ENTRY DSP_STR=\"OFF\" DSP_INT=\"0\"/></STRING_TO_INT_TABLE>"
        // Start word, key, value, sequence number, CRC and a line end.
        "<MSG ID=\"1\" NAME=\"Level\" IN_OUT=\"1\">"
        "<FIELD ID=\"0\" FIELD_D_TYPE=\"0\" WIDTH=\"2\" DEFINED_V=\"02 10\" VALIDATE=\"TRUE\"/>"
        "<FIELD ID=\"1\" FIELD_D_TYPE=\"11\" WIDTH=\"2\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD ID=\"2\" FIELD_D_TYPE=\"15\" WIDTH=\"2\" IS_VALUE=\"TRUE\" BYTE_ORDER_LE=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD ID=\"3\" FIELD_D_TYPE=\"10\" WIDTH=\"1\" IS_SEQUENCE_NUMBER=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD ID=\"4\" FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"2\"/>"
        "<FIELD ID=\"5\" FIELD_D_TYPE=\"30\" DEFINED_V=\"END\" WRITE_TERM=\"TRUE\" TERM_BYTE=\"0D\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/></MSG>"
        // A text command: GAIN 'name',<value as text with a format>;ON|OFF<CR>
        "<MSG ID=\"2\" NAME=\"Text\" IN_OUT=\"1\">"
        "<FIELD ID=\"0\" FIELD_D_TYPE=\"30\" DEFINED_V=\"GAIN \" WIDTH=\"5\" VALIDATE=\"TRUE\"/>"
        "<FIELD ID=\"1\" FIELD_D_TYPE=\"31\" IS_KEY=\"TRUE\" PARAM_NUM=\"1\" TERM_BYTE=\"2C\" READ_TERM=\"TRUE\" WRITE_TERM=\"TRUE\"/>"
        "<FIELD ID=\"2\" FIELD_D_TYPE=\"34\" WIDTH=\"6\" IS_VALUE=\"TRUE\" STR_FORMAT=\"%6.2f\" VALUE_NUM_DEC=\"2\"/>"
        "<FIELD ID=\"3\" FIELD_D_TYPE=\"30\" DEFINED_V=\";\" WIDTH=\"1\"/>"
        "<FIELD ID=\"4\" FIELD_D_TYPE=\"30\" IS_PROXY=\"TRUE\" STRING_LOOKUP_TABLE=\"0\" TERM_BYTE=\"0D\" READ_TERM=\"TRUE\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"-1 1\" VALUE_FIELD=\"2\"><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"11\" HARDCODED_VALUE=\"02 00\"/></PROCESS_PROXY>"
        "<PROCESS_PROXY KEY_FIELDS=\"-1 1\" VALUE_FIELD=\"4\"/></MSG>"
        // The small encodings, words and a printable sum.
        "<MSG ID=\"3\" NAME=\"Small\" IN_OUT=\"1\">"
        "<FIELD ID=\"0\" FIELD_D_TYPE=\"40\" IS_VALUE=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"1\"/>"
        "<FIELD ID=\"1\" FIELD_D_TYPE=\"41\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"0\" CS_REQ=\"TRUE\" CS_TYPE=\"1\"/>"
        "<FIELD ID=\"2\" FIELD_D_TYPE=\"42\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\" CS_REQ=\"TRUE\" CS_TYPE=\"1\"/>"
        "<FIELD ID=\"3\" FIELD_D_TYPE=\"21\" IS_PROXY=\"TRUE\" TERM_BYTE=\"20\" READ_TERM=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"1\"/>"
        "<FIELD ID=\"4\" FIELD_D_TYPE=\"33\" IS_DYNAMIC_UDP_PORT=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"1\"/>"
        "<FIELD ID=\"5\" FIELD_D_TYPE=\"100\" WIDTH=\"1\" CS_TYPE=\"1\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"2\" VALUE_FIELD=\"0\" VALUE_BIT_MASK=\"F0\" VALUE_BIT_SHIFT=\"4\"/></MSG>"
        // Numbers of every width, both byte orders, an exclusive-or check.
        "<MSG ID=\"4\" NAME=\"Numbers\" IN_OUT=\"1\">"
        "<FIELD ID=\"0\" FIELD_D_TYPE=\"12\" WIDTH=\"4\" DEFINED_V=\"1\" VALIDATE=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"3\"/>"
        "<FIELD ID=\"1\" FIELD_D_TYPE=\"13\" WIDTH=\"8\" IS_VALUE=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"3\"/>"
        "<FIELD ID=\"2\" FIELD_D_TYPE=\"18\" WIDTH=\"8\" IS_VALUE=\"TRUE\" BYTE_ORDER_LE=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"3\"/>"
        "<FIELD ID=\"3\" FIELD_D_TYPE=\"19\" WIDTH=\"4\" IS_VALUE=\"TRUE\" VALUE_NUM_DEC=\"3\" CS_REQ=\"TRUE\" CS_TYPE=\"3\"/>"
        "<FIELD ID=\"4\" FIELD_D_TYPE=\"14\" WIDTH=\"1\" IS_PROXY=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"3\"/>"
        "<FIELD ID=\"5\" FIELD_D_TYPE=\"100\" WIDTH=\"3\" CS_TYPE=\"3\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"4\" VALUE_FIELD=\"2\"/><PROCESS_PROXY KEY_FIELDS=\"0 1\" VALUE_FIELD=\"3\"/></MSG>"
        // Fixed texts, an int as text, a sum over four bytes, a field of no type.
        "<MSG ID=\"5\" NAME=\"Texts\" IN_OUT=\"1\">"
        "<FIELD ID=\"0\" FIELD_D_TYPE=\"32\" WIDTH=\"8\" IS_KEY=\"TRUE\" PARAM_NUM=\"1\" CS_REQ=\"TRUE\"/>"
        "<FIELD ID=\"1\" FIELD_D_TYPE=\"35\" IS_VALUE=\"TRUE\" TERM_BYTE=\"3B\" CS_REQ=\"TRUE\"/>"
        "<FIELD ID=\"2\" FIELD_D_TYPE=\"20\" WIDTH=\"4\" IS_PROXY=\"TRUE\" CS_REQ=\"TRUE\"/>"
        "<FIELD ID=\"3\"/>"
        "<FIELD ID=\"4\" FIELD_D_TYPE=\"100\" WIDTH=\"4\" CS_TYPE=\"0\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"-1 0\" VALUE_FIELD=\"1\" CREATE_PROXY_IF_NEEDED=\"TRUE\"/></MSG>"
        "</DEFINITION>";

    // The protocol and the device bytes of an input.
    struct XInput
    {
        XGenericProtocolDescription protocol;
        const uint8_t* bytes = nullptr;
        size_t size = 0;
    };

    // False when the protocol part is no XML element.
    inline bool xread (const uint8_t* data, size_t size, XInput& input)
    {
        XLogger::C_CurrentLogLevel = XLogLevelNone;

        const auto* zero = size > 0 ? static_cast<const uint8_t*> (std::memchr (data, 0, size)) : nullptr;
        String error;
        std::unique_ptr<XmlElement> element;
        if (zero != nullptr)
        {
            element = XXMLReader::XparseText (data, (size_t) (zero - data), error);
            input.bytes = zero + 1;
            input.size = size - (size_t) (zero - data) - 1;
        }
        else
        {
            static const String protocolText (C_defaultProtocol);
            element = XXMLReader::XparseText (protocolText, error);
            xcheck (element != nullptr);
            input.bytes = data;
            input.size = size;
        }

        if (element == nullptr)
            return false;

        input.protocol.XloadXML (element.get());
        return true;
    }

    // The message descriptions of a protocol, at most `most` of them, in the message table's order.
    inline Array<const XGenericMessageDescription*> xmessages (const XGenericProtocolDescription& protocol, int most)
    {
        Array<int> ids;
        StringArray texts;
        protocol.XgetMessageDescriptionList (ids, texts);

        Array<const XGenericMessageDescription*> list;
        for (int i = 0; i < ids.size() && list.size() < most; ++i)
            if (const auto* message = protocol.XgetMessageDefinition ((unsigned int) ids[i]))
                list.add (message);
        return list;
    }

    // The types of an address's key and device attributes, to check that reading a message into
    // it never adds, removes or retypes one.
    inline String xattributeShape (const XDSPGenericParameterID& address)
    {
        String shape;
        for (unsigned int i = 0; i < address.XgetNumberOfKeyAttributes(); ++i)
            shape << (int) address.XgetKeyAttributes().XgetAttrType (i) << " ";
        shape << "|";
        for (unsigned int i = 0; i < address.XgetNumberOfDeviceAttributers(); ++i)
            shape << " " << (int) address.XgetDeviceAttributes().XgetAttrType (i);
        return shape;
    }

    // What every interpretation guarantees: the fields took no more than the bytes given, and
    // after a match every processing proxy reads into the address without changing its shape.
    inline void xcheckInterpretation (XGenericMessage& message, const uint8_t* bytes, size_t size, XDSPGenericParameterID& address)
    {
        const int count = (int) jmin (size, (size_t) std::numeric_limits<int>::max());
        const bool matched = message.XinterpretMessageBuffer (bytes, count);

        int taken = 0;
        for (const int width : message.XgetFieldDataWidth())
        {
            xcheck (width >= 0);
            taken += width;
        }
        xcheck (taken <= count);

        if (! matched)
            return;

        const String shape = xattributeShape (address);
        const auto* description = message.XgetMessageDescription();
        for (unsigned int p = 0; p < description->XgetNumOfProxyParams(); ++p)
        {
            var value;
            xcheck (message.XreadMessageProxyParam (description->XgetProxyParamDesc (p), &address, value));
            if (value.isString())
                xcheck (value.toString().toUTF8().sizeInBytes() > 0);
        }
        xcheck (xattributeShape (address) == shape);
        address.XregenerateProxyKey();
    }
}
