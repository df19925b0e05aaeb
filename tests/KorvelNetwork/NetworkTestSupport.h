#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XGenericProtocolListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkListener.h"
#include "KorvelNetwork/KorvelBaseNetwork/XNetworkIO.h"
#include "KorvelNetwork/KorvelBaseNetwork/XFrameByteBudget.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XStopToken.h"
#include "support/FakePeers.h"
#include "support/TestWaits.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korveltest
{
    inline std::string toString (const MemoryBlock& block, unsigned int length)
    {
        return std::string (static_cast<const char*> (block.getData()), length);
    }

    // Calls the tick of a timer listener by hand, `count` times.
    inline void tick (XNetworkTimerListener& listener, int count = 1)
    {
        for (int index = 0; index < count; ++index)
            listener.XtimerCallback();
    }

    // One caller's steps in a row (a send, each numbered from 1), on a thread of its own with a
    // stop scope open, as a proxy's worker sends: until one fails or all `steps` are done. The
    // steps done within the fault wait; then the caller's work is stopped, so that a step still
    // held ends at its stop.
    inline int stepsDoneInARow (int steps, const std::function<bool (int step)>& step)
    {
        XStopToken stop;
        std::atomic<int> done { 0 };
        std::thread caller ([&]
        {
            const XStopToken::XScope scope (stop);

            for (int index = 1; index <= steps && step (index); ++index)
                ++done;
        });

        waitUntil ([&] { return done == steps; }, C_faultWaitMs);
        const int doneInTime = done;
        stop.XrequestStop();
        caller.join();
        return doneInTime;
    }

    // Blocks the thread that calls it inside its call until released (or 3 s passed).
    struct BlockingGenericListener : public XGenericProtocolListener
    {
        void XgenericMessageHandler (KorvelControlTransportType, String&, int, void*, unsigned int) override
        {
            entered = true;
            release.wait (C_faultWaitMs);
            left = true;
        }

        WaitableEvent release;
        std::atomic<bool> entered { false }, left { false };
    };

    // Sets the log level for one test and puts the start level back afterwards.
    struct ScopedLogLevel
    {
        explicit ScopedLogLevel (int level) : saved (XLogger::C_CurrentLogLevel.load())   { XLogger::C_CurrentLogLevel = level; }
        ~ScopedLogLevel()                                                                 { XLogger::C_CurrentLogLevel = saved; }
        int saved;
    };

    // Sets the bound of the process-wide frame byte budget for one test, once the connections of
    // the tests before have given back what they held.
    struct ScopedFrameByteBudget
    {
        explicit ScopedFrameByteBudget (uint64 limit)
        {
            EXPECT_TRUE (waitUntil ([] { return XFrameByteBudget::XgetInstance().XgetHeldBytes() == 0; }, C_faultWaitMs));
            XFrameByteBudget::C_settings.maxBufferedFrameBytes = limit;
        }

        ~ScopedFrameByteBudget()   { XFrameByteBudget::C_settings = saved; }

        const XFrameByteBudgetSettings saved = XFrameByteBudget::C_settings;
    };

    // A server listener that records the events and answers requests through a function that
    // may write into the reply.
    class RecordingServerListener : public XServerListener
    {
    public:
        using Answer = std::function<void (const std::string& request, MemoryBlock& reply, unsigned int& replyLength)>;

        explicit RecordingServerListener (Answer answerToUse = {}) : answer (std::move (answerToUse)) {}

        void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int localPort) override
        {
            std::lock_guard<std::mutex> guard (lock);
            createdPorts.push_back (localPort);
            if (onCreated)
                onCreated (processor);
        }

        void XtcpConnectionRemovedHandler (XTCPProcessor*, int localPort) override
        {
            std::lock_guard<std::mutex> guard (lock);
            removedPorts.push_back (localPort);
        }

        void XtcpMessageHandler (int connectionID, MemoryBlock& request, unsigned int requestLength,
                                 MemoryBlock& reply, unsigned int* replyLength, unsigned char*) override
        {
            const auto text = toString (request, requestLength);
            {
                std::lock_guard<std::mutex> guard (lock);
                tcpRequests.push_back (text);
                connectionIDs.push_back (connectionID);
            }
            if (answer)
                answer (text, reply, *replyLength);
        }

        void XudpMessageHandler (MemoryBlock& datagram, unsigned int length, unsigned char*) override
        {
            if (onDatagram)
                onDatagram (toString (datagram, length));
            std::lock_guard<std::mutex> guard (lock);
            datagrams.push_back (toString (datagram, length));
        }

        std::vector<int> created() const                { std::lock_guard<std::mutex> g (lock); return createdPorts; }
        std::vector<int> removed() const                { std::lock_guard<std::mutex> g (lock); return removedPorts; }
        std::vector<std::string> requests() const       { std::lock_guard<std::mutex> g (lock); return tcpRequests; }
        std::vector<std::string> received() const       { std::lock_guard<std::mutex> g (lock); return datagrams; }
        size_t receivedCount() const                    { std::lock_guard<std::mutex> g (lock); return datagrams.size(); }

        // Set before traffic starts.
        std::function<void (XTCPProcessor*)> onCreated;
        std::function<void (const std::string&)> onDatagram;

    private:
        Answer answer;
        mutable std::mutex lock;
        std::vector<int> createdPorts, removedPorts, connectionIDs;
        std::vector<std::string> tcpRequests, datagrams;
    };

    // Writes text at the start of the reply (growing it when needed) and sets the length.
    inline void writeReply (MemoryBlock& reply, unsigned int& replyLength, const std::string& text, unsigned int at = 0)
    {
        if (reply.getSize() < at + text.size())
            reply.setSize (at + text.size(), true);
        reply.copyFrom (text.data(), (int) at, text.size());
        replyLength = at + (unsigned int) text.size();
    }

    // Stops a server-like thread the way its owner does, never by force.
    template <typename Server>
    void stopServer (Server& server)
    {
        server.XstopServer();
        EXPECT_TRUE (XNetworkIO::XstopThread (&server, 5000)) << "server thread did not end";
    }
}
