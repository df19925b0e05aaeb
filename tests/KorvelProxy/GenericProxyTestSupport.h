#pragma once

// What the generic-protocol value proxy's tests share: a level protocol of the tests' own (a
// write with two sibling fields, a read, a reply) filed in the definition library, and the
// addresses and proxies of its parameters.

#include "ValueProxyTestSupport.h"
#include "KorvelProxy/XDSPGenericProxy.h"
#include "KorvelProxy/XDSPProxyManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelUtility/XXMLReader.h"
#include "support/PeerNetwork.h"

#include <gtest/gtest.h>
#include <memory>

namespace korveltest
{
    namespace genericproxy
    {
        constexpr unsigned int C_protocolID = 2000100;
        const char* const C_deviceIP = PeerNetwork::C_peerAddress;

        // Messages 1 (write: a marker byte, key 0, the value as int32, then two proxy fields
        // fixing key 0 to 5 and to 6, int16 each), 2 (read: 'G' and key 0), 3 (reply: 'R', key
        // 0, int32 value). The write's marker tells the message versions apart on the wire.
        inline String levelMessages (const String& writeName = "SetLevel", char writeMarker = 'W')
        {
            const auto marker = [] (int id, int byte, bool check)
            {
                return "<FIELD ID=\"" + String (id) + "\" FIELD_D_TYPE=\"10\" DEFINED_V=\"" + String (byte) + "\""
                       + (check ? " VALIDATE=\"TRUE\"" : "") + "/>";
            };
            const String key ("<FIELD ID=\"1\" FIELD_D_TYPE=\"10\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\"/>");
            const auto proxyField = [] (int id, int fixed)
            {
                return "<FIELD ID=\"" + String (id) + "\" IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"15\"><FIELD_PROXY>"
                       "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"0" + String (fixed)
                       + "\" VALUE_WIDTH=\"1\"/></FIELD_PROXY></FIELD>";
            };

            return "<MSG ID=\"1\" NAME=\"" + writeName + "\">" + marker (0, writeMarker, false) + key
                   + "<FIELD ID=\"2\" FIELD_D_TYPE=\"16\" IS_VALUE=\"TRUE\"/>" + proxyField (3, 5) + proxyField (4, 6) + "</MSG>"
                   "<MSG ID=\"2\" NAME=\"GetLevel\">" + marker (0, 'G', false) + key + "</MSG>"
                   "<MSG ID=\"3\" NAME=\"LevelReply\">" + marker (0, 'R', true) + key
                   + "<FIELD ID=\"2\" FIELD_D_TYPE=\"16\"/><PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/></MSG>";
        }

        // A protocol definition filed in the definition library while the test runs (replacing
        // the one filed before under the same ID), for a device port.
        // The definition of the DEFINITION element's text filed under the ID.
        inline XObjectDefinition::Ptr fileDefinition (unsigned int id, const String& text)
        {
            String error;
            const auto element = XXMLReader::XparseText (text, error);
            EXPECT_NE (element, nullptr) << error;
            XObjectDefinition::Ptr definition (new XGenericProtocolDefinition());
            EXPECT_EQ (definition->XloadXML (element.get()), id);
            EXPECT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryGenericProtocol, id,
                                                                                        definition));
            return definition;
        }

        inline XObjectDefinition::Ptr fileProtocol (const String& name, const String& transport, const String& messages, int port = 0)
        {
            return fileDefinition (C_protocolID, "<DEFINITION ID=\"" + String (C_protocolID) + "\" NAME=\"" + name + "\" TRANSPORT=\""
                                                     + transport + "\" REMOTE_PORT=\"" + String (port)
                                                     + "\" FRAME_TYPE=\"4\" TCP_KEEP=\"TRUE\">" + messages + "</DEFINITION>");
        }

        struct FiledProtocolCleanup
        {
            ~FiledProtocolCleanup()
            {
                XDefinitionLibraryManager::XgetInstance()->XremoveDefinition (KorvelDefintionLibraryGenericProtocol, C_protocolID);
            }
        };

        inline void fillAddress (XDSPGenericParameterID& address, unsigned int protocolID, unsigned int writeID = 1, unsigned int readID = 2)
        {
            bool changed = false;
            address.XsetDeviceIPString (C_deviceIP);
            address.XsetProtocolID (protocolID, changed);
            address.XsetWriteMessageID (writeID, changed);
            address.XsetWriteReplyMessageID (3, changed);
            address.XsetReadMessageID (readID, changed);
            address.XsetReadReplyMessageID (3, changed);
            address.XaddKeyAttr ((unsigned char) 1);
            address.XaddKeyAttr ((int) 700);
            address.XregenerateProxyKey();
        }

        inline std::unique_ptr<XDSPGenericProxy> makeGenericProxy (XDSPGenericParameterID& address)
        {
            return makeValueProxy<XDSPGenericProxy> (XDSPProxyManager::C_genericProxyObjectID, &address);
        }
    }
}
