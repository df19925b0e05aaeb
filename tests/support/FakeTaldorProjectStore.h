#pragma once

// What a fake Taldor DSP processor keeps of a project and serves back, over the real wire: the
// images (netlist, schematic, 200 preset slots, 3rd-party table, current values) with their
// "Upload" and "Download", the configuration info it reports ("GetStr"/"SetStr" of
// "/Dev/ProjectID"), its clock, and the files of the file requests (FakeTaldorFileStore). A fake
// device's responder hands requests to `answer`; what is not a project request is left to the
// device's other replies.

#include "support/FakeTaldorPeers.h"

#include <array>
#include <mutex>
#include <string>

namespace korveltest
{
    class FakeTaldorProjectStore
    {
    public:
        struct Info
        {
            std::string projectID, netlistHash, schematicHash;
            uint32_t netlistSize = 0, schematicSize = 0;
        };

        // Answers a project request (true, with the reply); false leaves it to the device.
        bool answer (const TaldorFrame& request, std::string& reply);

        // Replaces what the processor holds.
        void hold (const std::string& netlist, const std::string& schematic, const Info& info,
                   const std::array<std::string, 200>& slots);

        void setInfo (const Info& reported);
        Info reportedInfo() const;
        void setValues (const std::string& buffer);
        std::string slot (uint16_t number) const;
        std::string heldNetlist() const;

        // How the frames of a command word carry their values.
        static TaldorWire::Kind kindOf (const std::string& command);

        FakeTaldorFileStore files;

    private:
        std::string presetInfo() const;

        mutable std::mutex lock;
        // A processor that holds no project says so: no project ID, no hashes, sizes 0 (a size
        // of -1 is what a unit answers when it cannot tell, which the proxies take as no answer).
        Info info;
        std::string netlist, schematic, thirdParty, values { "/DSP/None/1/1/0/0/0:0;" };
        std::array<std::string, 200> slots;
    };
}
