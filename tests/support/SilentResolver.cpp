#include "support/SilentResolver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace korveltest
{
    namespace
    {
        // The end of a query's one question (its name, type and class), 0 for what is no query.
        size_t questionEnd (const unsigned char* query, size_t size)
        {
            size_t end = 12;

            while (end < size && query[end] != 0)
                end += (size_t) query[end] + 1;

            end += 5;  // the name's last byte, its type and class
            return size < 12 || end > size ? 0 : end;
        }

        // The answer to one query of one question, as `answer` says (an A query gets 127.0.0.1 by
        // default, any other type none); empty for what is no such query.
        std::vector<unsigned char> replyTo (const unsigned char* query, size_t size, SilentResolver::Answer answer)
        {
            using Answer = SilentResolver::Answer;
            const size_t end = questionEnd (query, size);

            if (end == 0)
                return {};

            const bool isA = query[end - 4] == 0 && query[end - 3] == 1;
            const bool isAAAA = query[end - 4] == 0 && query[end - 3] == 28;
            const bool fails = answer == Answer::cannotAnswer || answer == Answer::noSuchName;
            const bool answered = ! fails && (answer == Answer::onlyIPv6 ? isAAAA : isA);
            std::vector<unsigned char> reply (query, query + end);
            reply[2] = 0x81;
            reply[3] = (unsigned char) (0x80 | (answer == Answer::cannotAnswer ? 2 : answer == Answer::noSuchName ? 3 : 0));
            reply[4] = 0; reply[5] = 1;
            reply[6] = 0; reply[7] = answered ? 1 : 0;
            reply[8] = reply[9] = reply[10] = reply[11] = 0;

            if (! answered)
                return reply;

            // The answer's name points back at the question's; its type and class as asked.
            reply.insert (reply.end(), { 0xc0, 0x0c, query[end - 4], query[end - 3], 0, 1, 0, 0, 0, 60 });

            if (answer == Answer::onlyIPv6)
            {
                reply.insert (reply.end(), { 0, 16 });
                reply.insert (reply.end(), 15, 0);
                reply.push_back (1);
            }
            else
            {
                reply.insert (reply.end(), { 0, 4, 127, 0, 0, (unsigned char) (answer == Answer::secondLoopback ? 2 : 1) });
            }

            return reply;
        }

        bool run (const std::string& command)
        {
            return std::system ((command + " >/dev/null 2>&1").c_str()) == 0;
        }

        int bindQuerySocket (const std::string& server)
        {
            const int fd = ::socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons (53);
            ::inet_pton (AF_INET, server.c_str(), &address.sin_addr);

            if (fd >= 0 && ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0)
                return fd;

            const int error = errno;

            if (fd >= 0)
                ::close (fd);

            errno = error;
            return -1;
        }
    }

    SilentResolver::SilentResolver() : lock ("palvet-resolver-port-53", 240000)
    {
        if (! lock.isHeld())
            return;

        std::ifstream config ("/etc/resolv.conf");
        std::vector<std::string> servers;

        for (std::string line; std::getline (config, line);)
        {
            std::istringstream words (line);
            std::string keyword, server;
            in_addr parsed {};

            if (words >> keyword >> server && keyword == "nameserver" && ::inet_pton (AF_INET, server.c_str(), &parsed) == 1)
                servers.push_back (server);
        }

        if (servers.empty())
            servers.push_back ("127.0.0.1");

        for (const auto& server : servers)
        {
            int fd = bindQuerySocket (server);

            if (fd < 0 && errno == EADDRNOTAVAIL && run ("ip addr add " + server + "/32 dev lo"))
            {
                added.push_back (server);
                fd = bindQuerySocket (server);
            }

            if (fd < 0)
            {
                complete = false;
                continue;
            }

            fds.push_back (fd);
        }

        listener = std::thread ([this] { listen(); });
    }

    SilentResolver::~SilentResolver()
    {
        ending = true;

        if (listener.joinable())
            listener.join();

        for (int fd : fds)
            ::close (fd);

        for (const auto& server : added)
            run ("ip addr del " + server + "/32 dev lo");
    }

    void SilentResolver::listen()
    {
        std::vector<pollfd> descriptors;
        for (int fd : fds)
            descriptors.push_back ({ fd, POLLIN, 0 });

        std::vector<Pending> pending;

        while (! ending)
        {
            const auto now = std::chrono::steady_clock::now();

            if (releaseHeld.exchange (false))
            {
                answerAfterMs = 0;

                for (auto& answer : pending)
                    if (answer.held)
                        answer = { answer.fd, answer.from, answer.fromLength, answer.reply, false, now };
            }

            for (auto it = pending.begin(); it != pending.end();)
            {
                if (it->held || it->due > now)
                {
                    ++it;
                    continue;
                }

                ::sendto (it->fd, it->reply.data(), it->reply.size(), 0, reinterpret_cast<const sockaddr*> (&it->from),
                          it->fromLength);
                it = pending.erase (it);
            }

            if (::poll (descriptors.data(), descriptors.size(), 5) <= 0)
                continue;

            for (auto& descriptor : descriptors)
            {
                unsigned char query[512];
                Pending answer;
                answer.fd = descriptor.fd;
                answer.fromLength = sizeof (answer.from);
                const auto size = (descriptor.revents & POLLIN) != 0
                                      ? ::recvfrom (descriptor.fd, query, sizeof (query), 0,
                                                    reinterpret_cast<sockaddr*> (&answer.from), &answer.fromLength)
                                      : -1;

                if (size <= 0)
                    continue;

                // The question without the query's ID: the same one asked again is a retry.
                if (const size_t end = questionEnd (query, (size_t) size); end > 0
                      && ! asked.insert (std::string (reinterpret_cast<const char*> (query) + 12, end - 12)).second)
                    ++repeatedCount;

                ++queryCount;
                answer.reply = replyTo (query, (size_t) size, (Answer) answerKind.load());

                const int delayMs = answerAfterMs;

                if (answer.reply.empty() || delayMs == -1)
                    continue;

                answer.held = delayMs == C_held;
                answer.due = std::chrono::steady_clock::now() + std::chrono::milliseconds (answer.held ? 0 : delayMs);
                pending.push_back (std::move (answer));
            }
        }
    }
}
