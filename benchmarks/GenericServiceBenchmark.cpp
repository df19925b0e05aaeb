// The generic DSP service's cost of a received message: 100 UDP devices, each with its own UDP
// server of the service, send 1,000 messages a second in all, each matching the fifth of the ten
// messages the protocol recognises. Beside it the bare receive of the same datagrams: 100 sockets,
// each read by a thread of its own, once with the same 20 ms wait as a server's read (the
// comparison the goal of at most 3 times is about) and once waiting without end (the least a
// receive can cost). The figure is the CPU time of the receiving threads (theirs alone, not the
// senders', from the scheduler's count of each thread) per message, all measured in the one run.
//   scripts/netns-run build/benchmarks/korvel_benchmarks --benchmark_filter=GenericService

#include "KorvelJuceHeader.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelUtility/XXMLReader.h"
#include "LoopbackUdpSupport.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <set>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    constexpr int C_endpoints = 100;
    constexpr int C_messagesPerSecond = 1000;
    constexpr int C_seconds = 2;
    constexpr int C_matchedMessage = 5;     // of messages 1 to 10

    using benchudp::addressOf;
    using benchudp::boundUdpSocket;

    // A port free on every address: the service's server binds it on all of them, and the
    // devices' sockets hold ports of their own addresses (127.0.1.x) that a port picked on
    // 127.0.0.1 alone may meet.
    int freeUdpPort()
    {
        int port = 0;
        const int fd = boundUdpSocket ("0.0.0.0", 0, port);
        if (fd >= 0)
            ::close (fd);
        return port;
    }

    String deviceAddress (int endpoint)   { return "127.0.1." + String (endpoint + 1); }

    // The process's threads by their task IDs.
    std::set<std::string> threadIDs()
    {
        std::set<std::string> ids;
        if (DIR* tasks = opendir ("/proc/self/task"))
        {
            while (auto* entry = readdir (tasks))
                if (entry->d_name[0] != '.')
                    ids.insert (entry->d_name);

            closedir (tasks);
        }
        return ids;
    }

    // The threads started between two looks.
    std::set<std::string> startedBetween (const std::set<std::string>& before, const std::set<std::string>& after)
    {
        std::set<std::string> started;
        std::set_difference (after.begin(), after.end(), before.begin(), before.end(), std::inserter (started, started.end()));
        return started;
    }

    // The run time of the threads, in nanoseconds (the scheduler's own count).
    double runTimeNs (const std::set<std::string>& ids)
    {
        double total = 0;
        for (const auto& id : ids)
        {
            double runNs = 0;
            std::ifstream schedstat ("/proc/self/task/" + id + "/schedstat");
            schedstat >> runNs;
            total += runNs;
        }
        return total;
    }

    // The devices: one socket per device address, sending the matching message at the rate,
    // round robin over the endpoints, for C_seconds.
    struct Devices
    {
        Devices()
        {
            for (int endpoint = 0; endpoint < C_endpoints; ++endpoint)
            {
                int port = 0;
                sockets.push_back (boundUdpSocket (deviceAddress (endpoint).toRawUTF8(), 0, port));
            }
        }

        ~Devices()
        {
            for (const int fd : sockets)
                if (fd >= 0)
                    ::close (fd);
        }

        bool ready() const
        {
            return std::find (sockets.begin(), sockets.end(), -1) == sockets.end();
        }

        // Sends the stream to the ports, one per endpoint; the count sent.
        int send (const std::vector<int>& ports) const
        {
            const auto start = std::chrono::steady_clock::now();
            const int total = C_messagesPerSecond * C_seconds;
            int sent = 0;

            for (int index = 0; index < total; ++index)
            {
                std::this_thread::sleep_until (start + std::chrono::microseconds ((int64_t) index * 1000000 / C_messagesPerSecond));
                const int endpoint = index % C_endpoints;
                const unsigned char message[] = { (unsigned char) C_matchedMessage, (unsigned char) endpoint, 0x01, (unsigned char) (index & 0xFF) };
                const auto target = addressOf ("127.0.0.1", ports[(size_t) endpoint]);
                if (::sendto (sockets[(size_t) endpoint], message, sizeof (message), 0, (const sockaddr*) &target, sizeof (target)) > 0)
                    ++sent;
            }

            return sent;
        }

        std::vector<int> sockets;
    };

    //==============================================================================
    // The bare receive: a thread per socket, each waiting up to waitMs for a datagram (-1: as
    // long as it takes) and reading it.
    struct BareReceivers
    {
        explicit BareReceivers (int waitMs)
        {
            const auto before = threadIDs();

            for (int endpoint = 0; endpoint < C_endpoints; ++endpoint)
            {
                int port = 0;
                const int fd = boundUdpSocket ("0.0.0.0", 0, port);
                sockets.push_back (fd);
                ports.push_back (port);
                threads.emplace_back ([this, fd, waitMs]
                {
                    unsigned char buffer[2048];

                    while (! stopping)
                    {
                        pollfd wait { fd, POLLIN, 0 };
                        if (::poll (&wait, 1, waitMs) > 0 && ::recv (fd, buffer, sizeof (buffer), 0) > 0)
                            ++received;
                    }
                });
            }

            ids = startedBetween (before, threadIDs());
        }

        ~BareReceivers()
        {
            stopping = true;
            for (const int fd : sockets)
                ::shutdown (fd, SHUT_RDWR);   // wakes a thread that waits without end
            for (auto& thread : threads)
                thread.join();
            for (const int fd : sockets)
                ::close (fd);
        }

        std::vector<int> sockets, ports;
        std::vector<std::thread> threads;
        std::set<std::string> ids;
        std::atomic<bool> stopping { false };
        std::atomic<int> received { 0 };
    };

    //==============================================================================
    // The service side: ten recognised messages, a marker byte (checked) then a key byte and a
    // 16-bit value; each with a processing proxy. Every device is registered with a server of
    // its own on a port picked here.
    String protocolText (int serverPort)
    {
        String messages, list;

        for (int id = 1; id <= 10; ++id)
        {
            messages << "<MSG ID=\"" << id << "\" NAME=\"Level" << id << "\" IN_OUT=\"1\">"
                     << "<FIELD ID=\"0\" FIELD_D_TYPE=\"10\" DEFINED_V=\"" << id << "\" VALIDATE=\"TRUE\"/>"
                     << "<FIELD ID=\"1\" FIELD_D_TYPE=\"10\"/><FIELD ID=\"2\" FIELD_D_TYPE=\"11\"/>"
                     << "<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/></MSG>";
            list << (id > 1 ? " " : "") << id;
        }

        return "<DEFINITION TRANSPORT=\"1\" REMOTE_PORT=\"4000\" FRAME_TYPE=\"4\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\""
               + String (serverPort) + "\" PROCESS_MESSAGE_ID_LIST=\"" + list + "\">"
               "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Channel\" DEFAULT=\"0\"/>" + messages + "</DEFINITION>";
    }

    struct CountingListener : public XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (XDSPGenericParameterID*, var& value, bool) override
        {
            benchmark::DoNotOptimize (value);
            ++count;
        }

        std::atomic<int> count { 0 };
    };

    struct RegisteredService
    {
        RegisteredService()
        {
            service.XstartService();
            const auto before = threadIDs();
            service.XaddDSPServiceListener (&listener);

            for (int endpoint = 0; endpoint < C_endpoints; ++endpoint)
            {
                const int port = freeUdpPort();
                String error;
                const auto element = XXMLReader::XparseText (protocolText (port), error);
                auto description = std::make_unique<XGenericProtocolDescription>();
                description->XloadXML (element.get());
                String message;
                if (service.XregisterGenericProtocolProcessing (deviceAddress (endpoint), description.get(), nullptr, message))
                    ports.push_back (port);
                descriptions.push_back (std::move (description));
            }

            ids = startedBetween (before, threadIDs());   // the servers' threads
        }

        ~RegisteredService()
        {
            service.XstopService();
            service.XremoveDSPServiceListener (&listener);
        }

        XGenericDSPService& service = *XGenericDSPService::XgetInstance();
        CountingListener listener;
        std::vector<std::unique_ptr<XGenericProtocolDescription>> descriptions;
        std::vector<int> ports;
        std::set<std::string> ids;
    };

    // The receiving threads' run time per message while the devices send.
    double runTimePerMessageNs (const Devices& devices, const std::vector<int>& ports, const std::set<std::string>& threads, int& sent)
    {
        const double before = runTimeNs (threads);
        sent = devices.send (ports);
        std::this_thread::sleep_for (std::chrono::milliseconds (100));   // the last ones read
        return (runTimeNs (threads) - before) / std::max (1, sent);
    }
}

static void BM_GenericServiceReceivedMessages (benchmark::State& state)
{
    Devices devices;
    if (! devices.ready())
    {
        state.SkipWithError ("the device addresses 127.0.1.x cannot be bound");
        return;
    }

    double bareNs = 0, blockingNs = 0, serviceNs = 0;
    int bareReceived = 0, serviceReported = 0, sent = 0;

    for (auto _ : state)
    {
        {
            BareReceivers bare (20);
            bareNs = runTimePerMessageNs (devices, bare.ports, bare.ids, sent);
            bareReceived = bare.received;
        }
        {
            BareReceivers blocking (-1);
            blockingNs = runTimePerMessageNs (devices, blocking.ports, blocking.ids, sent);
        }

        RegisteredService registered;
        if ((int) registered.ports.size() != C_endpoints || registered.ids.size() < (size_t) C_endpoints)
        {
            state.SkipWithError ("not every device could be registered");
            return;
        }

        serviceNs = runTimePerMessageNs (devices, registered.ports, registered.ids, sent);
        serviceReported = registered.listener.count;
    }

    state.counters["messages_sent"] = sent;
    state.counters["bare_received"] = bareReceived;
    state.counters["service_reported"] = serviceReported;
    state.counters["bare_us_per_msg"] = bareNs / 1000.0;
    state.counters["blocking_us_per_msg"] = blockingNs / 1000.0;
    state.counters["service_us_per_msg"] = serviceNs / 1000.0;
    state.counters["service_over_bare"] = bareNs > 0 ? serviceNs / bareNs : 0;
    state.counters["service_over_blocking"] = blockingNs > 0 ? serviceNs / blockingNs : 0;
}

BENCHMARK (BM_GenericServiceReceivedMessages)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
