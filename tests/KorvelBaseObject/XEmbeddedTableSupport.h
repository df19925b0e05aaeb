#pragma once

#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelUtility/XXMLReader.h"
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

// Reading the embedded tables the way the definition libraries read them: the resource's bytes up
// to its terminating zero as UTF-8 text, parsed by the system's XML reader.
namespace XEmbeddedTable
{
    struct XRange { int first, last; };

    struct XTableInfo
    {
        const char* resource;
        const char* library;   // tables that feed one library share the name
        int count;
        std::vector<XRange> ranges;
    };

    // The ten tables of the controller's library mode, in load order.
    inline const std::vector<XTableInfo>& XgetTables()
    {
        static const std::vector<XTableInfo> tables {
            { "KorvelDeviceModelComponentConf_xml", "device model", 90,
              { { 240000, 240042 }, { 243000, 243023 }, { 245000, 245010 }, { 320000, 320011 } } },
            { "KorvelControlComponentConf_xml", "control", 39, { { 112000, 114001 }, { 120000, 120000 } } },
            { "KorvelContainerConf_xml", "container", 42,
              { { 78100, 78105 }, { 130000, 130027 }, { 215000, 215000 }, { 230000, 231002 } } },
            { "KorvelDSPComponentConf_xml", "DSP", 154, { { 1, 1006 }, { 64000, 64000 }, { 65499, 66000 } } },
            { "KorvelCTLComponentConf_xml", "control logic", 60, { { 800000, 800800 }, { 850000, 850000 } } },
            { "KorvelSystemComponentConf_xml", "system component", 72, { { 70000, 70020 }, { 75000, 78000 } } },
            { "KorvelTaldorDeviceComponentConf_xml", "Taldor device", 277, { { 700000, 702103 } } },
            { "Korvel3rdPartyDeviceConf_xml", "Taldor device", 246,
              { { 900001, 900006 }, { 950000, 950304 }, { 1000001, 1001803 }, { 1003100, 1004400 } } },
            { "Korvel3rdPartyControlComponentConf_xml", "3rd-party control", 4, { { 115000, 115003 } } },
            { "KorvelGenericControlComponentConf_xml", "generic control", 7, { { 116000, 116006 } } },
        };
        return tables;
    }

    inline String XresourceText (const char* name)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (name, size);
        return data == nullptr ? String() : String::fromUTF8 (data);
    }

    inline std::unique_ptr<XmlElement> XparseResource (const char* name)
    {
        String error;
        auto root = XXMLReader::XparseText (XresourceText (name), error);
        EXPECT_NE (root, nullptr) << name << ": " << error;
        return root;
    }

    // The DEFINITION elements of every LIBRARY of a parsed table, in document order.
    inline std::vector<XmlElement*> XgetDefinitions (XmlElement& root)
    {
        std::vector<XmlElement*> definitions;
        for (auto* library : root.getChildWithTagNameIterator ("LIBRARY"))
            for (auto* definition : library->getChildWithTagNameIterator ("DEFINITION"))
                definitions.push_back (definition);
        return definitions;
    }

    // One parse of each table, kept for the whole test run.
    inline XmlElement& XgetTable (const char* resource)
    {
        static std::map<String, std::unique_ptr<XmlElement>> parsed;
        auto& slot = parsed[resource];
        if (slot == nullptr)
            slot = XparseResource (resource);
        if (slot == nullptr)
            slot = std::make_unique<XmlElement> ("UNPARSABLE");
        return *slot;
    }

    inline XmlElement* XfindDefinition (const char* resource, int id)
    {
        for (auto* definition : XgetDefinitions (XgetTable (resource)))
            if (definition->getIntAttribute ("ID") == id)
                return definition;
        return nullptr;
    }
}
