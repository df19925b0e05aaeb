#include "support/DesignerCommands.h"

#include <algorithm>

namespace korveltest
{
    namespace DesignerCommands
    {
        std::string uploadFrame (const std::string& path, size_t start, const std::string& chunk, size_t total)
        {
            const std::string target = path + "[" + std::to_string (start) + " " + std::to_string (start + chunk.size()) + " "
                                     + std::to_string (total) + "]";
            return TaldorWire::frame ("UploadFile", { { target, chunk } }, TaldorWire::Kind::binary);
        }

        std::vector<std::string> upload (FakeTaldorDesigner& designer, const std::string& address, const std::string& path,
                                         const std::string& bytes, size_t chunkSize, int port)
        {
            std::vector<std::string> replies;
            const size_t step = std::max<size_t> (1, chunkSize);
            for (size_t start = 0; start < bytes.size(); start += step)
            {
                const auto chunk = bytes.substr (start, step);
                replies.push_back (designer.request (address, port, uploadFrame (path, start, chunk, bytes.size()), C_replyTimeoutMs));
                if (! isOk (replies.back()))
                    break;
            }
            return replies;
        }

        std::string run (FakeTaldorDesigner& designer, const std::string& address, const std::string& target, int port)
        {
            return designer.request (address, port, TaldorWire::frame ("Run", { { target, "1" } }, TaldorWire::Kind::string),
                                     C_replyTimeoutMs);
        }

        std::string set (FakeTaldorDesigner& designer, const std::string& address, const std::string& target, const std::string& value,
                         int port)
        {
            return designer.request (address, port, TaldorWire::frame ("Set", { { target, value } }), C_replyTimeoutMs);
        }

        bool isOk (const std::string& reply)
        {
            return TaldorWire::commandOf (reply) == "Ok";
        }
    }
}
