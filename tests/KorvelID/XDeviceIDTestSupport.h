#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelID/XDeviceID.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include <gtest/gtest.h>
#include <array>

// Writing records to real files and reading their elements back, as the device list and the
// own-identity file do.
namespace korvelidtest
{
    using IP = std::array<unsigned char, 4>;
    using MAC = std::array<unsigned char, 6>;

    inline IP ip (const char* text)
    {
        IP bytes {};
        EXPECT_TRUE (XUtility::XconvertStringToIPAddress (text, bytes.data())) << text;
        return bytes;
    }

    inline MAC mac (const char* text)
    {
        MAC bytes {};
        EXPECT_TRUE (XUtility::XconvertStringToMacAddress (text, bytes.data())) << text;
        return bytes;
    }

    inline String ipText (const unsigned char* bytes)   { return XUtility::XconvertIpAddressToString (bytes); }
    inline String macText (const unsigned char* bytes)  { return XUtility::XconvertMacAddressToString (bytes); }

    // The text XupdateDeviceIDXML writes for the record, through a real file stream.
    inline String writeElement (XDeviceID& record)
    {
        TemporaryFile temp;
        {
            FileOutputStream stream (temp.getFile());
            EXPECT_TRUE (stream.openedOk());
            EXPECT_TRUE (record.XupdateDeviceIDXML (&stream));
        }
        return temp.getFile().loadFileAsString();
    }

    inline std::unique_ptr<XmlElement> parse (const String& text)
    {
        String error;
        auto element = XXMLReader::XparseText (text, error);
        EXPECT_NE (element, nullptr) << text << ": " << error;
        return element;
    }

    // The attribute names of the element in document order, joined by blanks.
    inline String attributeNames (const XmlElement& element)
    {
        StringArray names;
        for (int index = 0; index < element.getNumAttributes(); ++index)
            names.add (element.getAttributeName (index));
        return names.joinIntoString (" ");
    }

    // An element text read into the record; the result of XloadDeviceIDXML.
    inline bool readElement (XDeviceID& record, const String& text)
    {
        const auto element = parse (text);
        return element != nullptr && record.XloadDeviceIDXML (element.get());
    }

    // A record of every base field with texts that need escaping.
    inline void fillBase (XDeviceID& record)
    {
        record.XsetDeviceID (0x001A2B3C4D5Eull);
        record.XsetDeviceName (String ("Hall \"A\" & <B>'s"));
        record.XsetDeviceModelName (String ("TX-1"));
        record.XsetDeviceVersion (String ("2.1.4"));
        record.XsetDeviceMac (mac ("00-1A-2B-3C-4D-5E").data());
        record.XsetDeviceIP (ip ("192.168.1.20").data());
        record.XsetDeviceGateway (ip ("192.168.1.1").data());
        record.XsetDeviceSubnetMask (ip ("255.255.255.0").data());
        record.XsetDeviceDHCPEnabled (false);
        record.XsetDevicePresetHash (3, "0a1b<2c>&'\"");
        record.XsetDevicePresetHash (150, "ffee");
    }

    inline const char* baseAttributeNames()
    {
        return "ID NAME MODEL_NAME VERSION MAC IP GATEWAY SUBNET_MASK DHCP PRESET_HASH_3 PRESET_HASH_150";
    }
}
