#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelLuaDriver/XLuaDeviceDriverProcessor.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

// Bytes as a driver script, as a driver file from the network may hold one: started in the
// sandbox, then given one event of each kind. Whatever the script does, the canary file outside
// the data folder is untouched, and the processor stops with every endpoint closed.
//
// The input may end with a line "--reply--" and the bytes after it: the body every HTTP request
// of the script gets from a device on the loopback (at $URL in the script), so that a seed can
// bring a device's hostile reply (a deep JSON text) to the HTTP client, its JSON reader and the
// script's JSON getters.
namespace
{
    // One device answering every request with the reply of the input in hand. It serves until
    // the program ends.
    class XFuzzHttpDevice
    {
    public:
        XFuzzHttpDevice()
        {
            listener = ::socket (AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            socklen_t length = sizeof (address);
            xcheck (listener >= 0 && ::bind (listener, (sockaddr*) &address, sizeof (address)) == 0
                    && ::listen (listener, 8) == 0 && ::getsockname (listener, (sockaddr*) &address, &length) == 0);
            port = ntohs (address.sin_port);
            std::thread ([this] { xserve(); }).detach();
        }

        void XsetReply (const std::string& body)
        {
            const std::lock_guard<std::mutex> guard (lock);
            reply = body;
        }

        int port = 0;

    private:
        void xserve()
        {
            for (;;)
            {
                const int connection = ::accept (listener, nullptr, nullptr);

                if (connection < 0)
                    continue;

                // The request's head (a bounded read); its body, if any, is not looked at.
                std::string request;
                char buffer[4096];
                pollfd readable { connection, POLLIN, 0 };

                while (request.find ("\r\n\r\n") == std::string::npos && request.size() < 65536
                       && ::poll (&readable, 1, 1000) > 0)
                {
                    const auto count = ::recv (connection, buffer, sizeof (buffer), 0);

                    if (count <= 0)
                        break;

                    request.append (buffer, (size_t) count);
                }

                std::string body;
                {
                    const std::lock_guard<std::mutex> guard (lock);
                    body = reply;
                }

                const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                           + std::to_string (body.size()) + "\r\nConnection: close\r\n\r\n" + body;

                for (size_t sent = 0; sent < answer.size();)
                {
                    const auto count = ::send (connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);

                    if (count <= 0)
                        break;

                    sent += (size_t) count;
                }

                ::close (connection);
            }
        }

        int listener = -1;
        std::mutex lock;
        std::string reply;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* device = new XFuzzHttpDevice();

    const char* const marker = "\n--reply--\n";
    const auto* end = data + size;
    const auto* split = std::search (data, end, marker, marker + std::strlen (marker));
    const std::string reply (split != end ? (const char*) split + std::strlen (marker) : "", split != end ? (size_t) (end - split) - std::strlen (marker) : 0);
    device->XsetReply (reply);
    size = (size_t) (split - data);

    static const File canary = []
    {
        const File file = File::getSpecialLocation (File::tempDirectory).getChildFile ("lua-fuzz-canary.txt");
        file.replaceWithText ("canary");
        return file;
    }();

    auto& settings = XLuaDeviceDriverProcessor::C_settings;
    settings.maxMemoryBytes = 16 * 1024 * 1024;
    settings.maxCallMs = 300;
    settings.maxSleepMs = 5;
    settings.maxTCPServers = settings.maxTCPClients = settings.maxUDPServers = settings.maxURLClients = 1;
    settings.urlRequestTimeoutMs = 300;
    settings.endpointStopWaitMs = 5000;
    XLuaDeviceDriverManager::XsetDebugMode (true);

    XLuaDeviceDriverDefinition::Ptr definition (new XLuaDeviceDriverDefinition());
    // As a driver file gives it: text decoded as UTF-8 with invalid sequences replaced.
    definition->XsetLuaScript (XUtility::XdecodeUTF8 (data, (int) jmin<size_t> (size, 1 << 20))
                               .replace ("$CANARY", canary.getFullPathName())
                               .replace ("$URL", "http://127.0.0.1:" + String (device->port) + "/"));

    XLuaDeviceDriverProcessor::Ptr processor (new XLuaDeviceDriverProcessor ("127.0.0.1", definition.get(), nullptr));
    processor->XstartProcessor (1);

    XDSPGenericParameterID address;
    XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (&address);
    address.XreplaceKeyAttr (0, String ("Vol"));
    processor->XUIChangedHandler (&address, var ("1"));
    processor->XrunTimerTick();

    MemoryBlock bytes (data, jmin<size_t> (size, 64));
    processor->XtcpLuaConnectionCreatedHandler (1, 1, nullptr, 0);
    processor->XtcpLuaMessageHandler (1, 1, bytes, (unsigned int) bytes.getSize());
    processor->XtcpLuaConnectionRemovedHandler (1, 1, nullptr, 0);
    processor->XtcpLuaClientMessageHandler (1, bytes.getData(), (int) bytes.getSize());
    processor->XudpLuaMessageHandler (1, bytes, (unsigned int) bytes.getSize());
    bool json = true;
    processor->XURLCompleted (1, "http://127.0.0.1/", true, 200, json, reply.empty() ? String ("{\"v\": 1}") : XUtility::XdecodeUTF8 (reply.data(), (int) jmin<size_t> (reply.size(), 1 << 20)));

    processor->XstopProcessor();
    xcheck (processor->XgetNumberOfTCPServers() == 0 && processor->XgetNumberOfTCPClients() == 0
            && processor->XgetNumberOfUDPServers() == 0 && processor->XgetNumberOfURLClients() == 0);
    xcheck (canary.loadFileAsString() == "canary");
    return 0;
}
