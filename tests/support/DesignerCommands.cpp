/*
 * Turns designer commands into Taldor frames and sends each through the fake designer, waiting for
 * one reply before the next frame goes out. All of them pass through request(), so the second
 * attempt covers uploads, runs and sets alike; the connection itself lives in the designer passed
 * in. An upload is a series of frames that each name their own byte range, and the sample panel is
 * three uploads followed by a run.
 */
#include "support/DesignerCommands.h"

#include <algorithm>

namespace korveltest
{
    namespace DesignerCommands
    {
        namespace
        {
            // The controller closes a control connection that stays idle; as a designer tool
            // does, a request that met a closed connection is sent once more on a new one.
            std::string request (FakeTaldorDesigner& designer, const std::string& address, int port, const std::string& frame)
            {
                auto reply = designer.request (address, port, frame, C_replyTimeoutMs);
                // An empty reply counts as a closed connection, and so does a wait that ran out;
                // with both attempts unanswered the caller gets an empty string, which isOk()
                // rejects.
                if (reply.empty())
                {
                    designer.disconnect();
                    reply = designer.request (address, port, frame, C_replyTimeoutMs);
                }
                return reply;
            }
        }

        std::string uploadFrame (const std::string& path, size_t start, const std::string& chunk, size_t total)
        {
            // The end is exclusive: 1300 bytes in chunks of 512 give "[0 512 1300]", "[512 1024
            // 1300]" and "[1024 1300 1300]".
            const std::string target = path + "[" + std::to_string (start) + " " + std::to_string (start + chunk.size()) + " "
                                     + std::to_string (total) + "]";
            return TaldorWire::frame ("UploadFile", { { target, chunk } }, TaldorWire::Kind::binary);
        }

        std::vector<std::string> upload (FakeTaldorDesigner& designer, const std::string& address, const std::string& path,
                                         const std::string& bytes, size_t chunkSize, int port)
        {
            std::vector<std::string> replies;
            // A chunk size of 0 becomes 1, as the loop would otherwise never advance.
            const size_t step = std::max<size_t> (1, chunkSize);
            for (size_t start = 0; start < bytes.size(); start += step)
            {
                const auto chunk = bytes.substr (start, step);
                replies.push_back (request (designer, address, port, uploadFrame (path, start, chunk, bytes.size())));
                if (! isOk (replies.back()))
                    break;
            }
            return replies;
        }

        std::string run (FakeTaldorDesigner& designer, const std::string& address, const std::string& target, int port)
        {
            return request (designer, address, port, TaldorWire::frame ("Run", { { target, "1" } }, TaldorWire::Kind::string));
        }

        std::string set (FakeTaldorDesigner& designer, const std::string& address, const std::string& target, const std::string& value,
                         int port)
        {
            return request (designer, address, port, TaldorWire::frame ("Set", { { target, value } }));
        }

        bool isOk (const std::string& reply)
        {
            return TaldorWire::commandOf (reply) == "Ok";
        }

        bool uploadSamplePanel (FakeTaldorDesigner& designer, const std::string& address, const DemoPanel::Options& options,
                                size_t chunkSize)
        {
            const std::pair<const char*, std::string> files[] = {
                { DemoPanel::C_genericProtocolUploadPath, DemoPanel::genericProtocolFile() },
                { DemoPanel::C_luaDriverUploadPath, DemoPanel::luaDriverFile() },
                { DemoPanel::C_uploadPath, DemoPanel::text (options) },
            };
            for (const auto& [path, bytes] : files)
            {
                const auto replies = upload (designer, address, path, bytes, chunkSize);
                // Empty content sends no frame and so yields no replies; all_of would accept that,
                // hence the separate test.
                if (replies.empty() || ! std::all_of (replies.begin(), replies.end(), isOk))
                    return false;
            }
            // The run comes last, once the panel and the two files its controls depend on are all
            // uploaded.
            return isOk (run (designer, address, "/Dev/NetlistRun"));
        }
    }
}
