#include "support/FakeTaldorProjectStore.h"

#include "KorvelID/XDSPTaldorPreset.h"
#include "KorvelUtility/XUtility.h"

namespace korveltest
{
    namespace
    {
        std::string be32 (uint32_t value)
        {
            return { (char) (value >> 24), (char) (value >> 16), (char) (value >> 8), (char) value };
        }
    }

    TaldorWire::Kind FakeTaldorProjectStore::kindOf (const std::string& command)
    {
        if (command == "Upload" || command == "Download" || command == "UploadFile" || command == "DownloadFile"
            || command == "ProjectGroup")
            return TaldorWire::Kind::binary;

        return command == "GetStr" || command == "SetStr" || command == "Run" || command == "GetFileInfo" || command == "DeleteFile"
                   ? TaldorWire::Kind::string
                   : TaldorWire::Kind::numeric;
    }

    void FakeTaldorProjectStore::hold (const std::string& netlistImage, const std::string& schematicImage, const Info& reported,
                                       const std::array<std::string, 200>& presetSlots)
    {
        std::lock_guard<std::mutex> guard (lock);
        netlist = netlistImage;
        schematic = schematicImage;
        info = reported;
        slots = presetSlots;
    }

    void FakeTaldorProjectStore::setInfo (const Info& reported)         { std::lock_guard<std::mutex> g (lock); info = reported; }
    FakeTaldorProjectStore::Info FakeTaldorProjectStore::reportedInfo() const { std::lock_guard<std::mutex> g (lock); return info; }
    void FakeTaldorProjectStore::setValues (const std::string& buffer)  { std::lock_guard<std::mutex> g (lock); values = buffer; }
    std::string FakeTaldorProjectStore::slot (uint16_t number) const    { std::lock_guard<std::mutex> g (lock); return slots[number % 200]; }
    std::string FakeTaldorProjectStore::heldNetlist() const             { std::lock_guard<std::mutex> g (lock); return netlist; }

    bool FakeTaldorProjectStore::answer (const TaldorFrame& request, std::string& reply)
    {
        using Kind = TaldorWire::Kind;

        if (request.command == "GetFileInfo" || request.command == "UploadFile" || request.command == "DownloadFile"
            || request.command == "DeleteFile")
            return files.responder() (request, reply);

        const auto segments = TaldorWire::segmentsOf (request.bytes, kindOf (request.command));
        const auto target = segments.empty() ? std::string() : segments.front().target;
        std::lock_guard<std::mutex> guard (lock);

        if (request.command == "GetStr" && target == "/Dev/ProjectID")
        {
            reply = TaldorWire::frame ("Ok", { { "/Dev/ProjectID", info.projectID }, { "/Dev/Netlist/Hash", info.netlistHash },
                                               { "/Dev/Netlist/Size", std::to_string ((long long) (int32_t) info.netlistSize) },
                                               { "/Dev/Schematic/Hash", info.schematicHash },
                                               { "/Dev/Schematic/Size", std::to_string ((long long) (int32_t) info.schematicSize) } },
                                       Kind::string);
            return true;
        }

        if (request.command == "GetStr" && target == "/Sys/Clock")
        {
            reply = TaldorWire::frame ("Ok", { { "/Sys/Clock", XUtility::XgetSystemClock().toStdString() } }, Kind::string);
            return true;
        }

        if (request.command == "SetStr" && target == "/Dev/ProjectID" && segments.size() == 5)
        {
            info = { segments[0].value, segments[1].value, segments[3].value,
                     (uint32_t) std::stoul ("0" + segments[2].value), (uint32_t) std::stoul ("0" + segments[4].value) };
            return false;
        }

        if (request.command == "Upload" && ! segments.empty())
        {
            if (target == "/Dev/Netlist")             netlist = segments.front().value;
            else if (target == "/Dev/Schematic")      schematic = segments.front().value;
            else if (target == "/Dev/3rdPartyConfig") thirdParty = segments.front().value;
            else if (target.rfind ("/Dev/Preset/", 0) == 0)
                slots[(size_t) (std::stoi (target.substr (12)) - 1) % 200] = segments.front().value;

            return false;
        }

        if (request.command == "Set" && target == "/Dev/PresetDelete")
        {
            for (const auto& segment : segments)
                slots[(size_t) std::stoi ("0" + segment.value) % 200].clear();

            return false;
        }

        if (request.command == "Download")
        {
            std::string data;

            if (target == "/Dev/Netlist")              data = netlist;
            else if (target == "/Dev/Schematic")       data = schematic;
            else if (target == "/Dev/CurrentValue")    data = values;
            else if (target == "/Dev/3rdPartyConfig")  data = thirdParty.empty() ? std::string (2, '\0') : thirdParty;
            else if (target == "/Dev/PresetInfo")      data = presetInfo();
            else if (target.rfind ("/Dev/Preset/", 0) == 0)
                data = slots[(size_t) (std::stoi (target.substr (12)) - 1) % 200];
            else
                return false;

            reply = data.empty() ? TaldorWire::frame ("Error", { { "/Int/Error", "3" } })
                                 : TaldorWire::frame ("Ok", { { target, data } }, Kind::binary);
            return true;
        }

        return false;
    }

    // With the lock held: one 80-byte record per held slot (number, data size, name, hash).
    std::string FakeTaldorProjectStore::presetInfo() const
    {
        std::string records;

        for (uint16_t number = 0; number < 200; ++number)
        {
            const auto& bytes = slots[number];

            if (bytes.size() <= XDSPTaldorPreset::C_headerSize)
                continue;

            std::string record (80, '\0');
            record[0] = (char) (number >> 8);
            record[1] = (char) number;
            record.replace (2, 4, be32 ((uint32_t) (bytes.size() - XDSPTaldorPreset::C_headerSize)));
            record.replace (7, 32, bytes.substr (XDSPTaldorPreset::C_nameOffset, 32));
            record.replace (39, 32, bytes.substr (XDSPTaldorPreset::C_hashOffset, 32));
            records += record;
        }

        return records.empty() ? std::string (80, '\0') : records;
    }
}
