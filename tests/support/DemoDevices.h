#pragma once

// The two devices of the sample panel's level faders (DemoPanel.h), in the peer namespace on
// their fixed ports: one speaks the user-described binary protocol of the panel's protocol
// file, one the lines of text its Lua driver speaks. Each keeps its level, takes the levels
// the controller sets, answers its questions and can change its level by itself; each keeps
// what it received, so that a test checks the bytes exactly.

#include "support/FakeGenericPeers.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korveltest
{
    class DemoLevelDevice
    {
    public:
        virtual ~DemoLevelDevice() = default;

        bool isListening() const                     { return device != nullptr && device->isListening(); }
        int level() const;
        // Changes the level by itself and tells the controller (on the open connection).
        void push (int newLevel);
        // The levels the controller set, in order.
        std::vector<int> levelsSet() const;
        // Everything received that is no whole message of the protocol (empty when all were).
        std::string strayBytes() const;
        std::string received() const                 { return device->received(); }
        int connections() const                      { return device->acceptedCount(); }
        bool waitForConnection (int timeoutMs) const { return device->waitForConnections (1, timeoutMs); }

    protected:
        explicit DemoLevelDevice (int initialLevel) : current (initialLevel) {}
        void open (int port);

        // The report of a level as the protocol sends it.
        virtual std::string report (int value) const = 0;
        // Takes the whole messages at the start of the bytes, sets or answers them, and
        // returns how many bytes it took (0: the first message is not whole yet); a message
        // of the protocol's form it does not know goes to the stray bytes.
        virtual size_t takeMessage (const std::string& bytes, Segments& answers) = 0;

        // The server thread calls takeMessage: a derived device closes before its members go.
        void close()                                 { device.reset(); }

        // These three are called from takeMessage, with the lock held.
        int heldLevel() const                        { return current; }
        void setLevel (int value);
        void stray (const std::string& bytes);

    private:
        Segments receive (const std::string& chunk);

        mutable std::mutex lock;
        int current;
        std::vector<int> set;
        std::string pending, unknown;
        std::unique_ptr<FakeGenericTcpDevice> device;
    };

    // "S"/"G"/"R" messages of DemoPanel's protocol file, channel DemoPanel::C_genericChannel.
    class DemoGenericDevice : public DemoLevelDevice
    {
    public:
        explicit DemoGenericDevice (int initialLevel);
        ~DemoGenericDevice() override;

        // The message that sets the level (what the controller must send).
        static std::string setMessage (int value);
        static std::string askMessage();
        static std::string reportMessage (int value);

    protected:
        std::string report (int value) const override   { return reportMessage (value); }
        size_t takeMessage (const std::string& bytes, Segments& answers) override;
    };

    // The lines of DemoPanel's Lua driver.
    class DemoLuaDevice : public DemoLevelDevice
    {
    public:
        explicit DemoLuaDevice (int initialLevel);
        ~DemoLuaDevice() override;

        static std::string setLine (int value)       { return "LEVEL " + std::to_string (value) + "\n"; }
        static std::string askLine()                 { return "LEVEL?\n"; }
        static std::string reportLine (int value)    { return "LEVEL=" + std::to_string (value) + "\n"; }

    protected:
        std::string report (int value) const override   { return reportLine (value); }
        size_t takeMessage (const std::string& bytes, Segments& answers) override;
    };
}
