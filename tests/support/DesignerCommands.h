#pragma once

// What a designer tool sends to a controller on its Taldor control port, as the fake designer
// (FakeTaldorPeers.h) sends it: a file uploaded in chunks, the run and set commands. Each call
// waits (bounded) for the reply to every frame it sends; a frame that met a connection the
// controller had closed is sent once more on a new one.

#include "support/DemoPanel.h"
#include "support/FakeTaldorPeers.h"

#include <string>
#include <vector>

namespace korveltest
{
    namespace DesignerCommands
    {
        constexpr int C_controlPort = 19150;
        constexpr int C_replyTimeoutMs = 5000;

        // One "UploadFile" frame: target "path[start end total]", the chunk as a binary value.
        std::string uploadFrame (const std::string& path, size_t start, const std::string& chunk, size_t total);

        // Uploads the bytes in chunks of at most chunkSize bytes, in order; the replies, one per
        // chunk sent (sending stops at the first reply that is not "Ok").
        std::vector<std::string> upload (FakeTaldorDesigner& designer, const std::string& address, const std::string& path,
                                         const std::string& bytes, size_t chunkSize, int port = C_controlPort);

        // "Run" of a target with the value "1" (a string message), e.g. "/Dev/NetlistRun".
        std::string run (FakeTaldorDesigner& designer, const std::string& address, const std::string& target, int port = C_controlPort);
        // "Set" of a numeric target, e.g. "/Dev/Flash" 1.
        std::string set (FakeTaldorDesigner& designer, const std::string& address, const std::string& target, const std::string& value,
                         int port = C_controlPort);

        // The reply's command word is "Ok".
        bool isOk (const std::string& reply);

        // The sample panel (DemoPanel.h) as a designer tool hands it over: its protocol and Lua
        // driver files, the panel and the run. True when every reply was "Ok"; it stops at the
        // first that was not.
        bool uploadSamplePanel (FakeTaldorDesigner& designer, const std::string& address, const DemoPanel::Options& options = {},
                                size_t chunkSize = 512);
    }
}
