/*
 * Runs two fake level devices on one shared receive path. Bytes from the TCP device reach receive,
 * which gathers them in pending and lets the derived takeMessage cut whole messages off the front;
 * the answers it collects go back as the return value. One mutex guards the level, the list of set
 * levels and the byte buffers, and it is already held while takeMessage and its helpers run. The
 * derived constructors open the port and their destructors close it, since the callback ends in a
 * virtual method of the derived class.
 */
#include "support/DemoDevices.h"
#include "support/DemoPanel.h"

#include <cstdint>
#include <cstdlib>

namespace korveltest
{
    int DemoLevelDevice::level() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return current;
    }

    std::vector<int> DemoLevelDevice::levelsSet() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return set;
    }

    std::string DemoLevelDevice::strayBytes() const
    {
        std::lock_guard<std::mutex> guard (lock);
        return unknown;
    }

    void DemoLevelDevice::push (int newLevel)
    {
        {
            // Held for the assignment only, so that sending the report does not keep receive or
            // the getters waiting.
            std::lock_guard<std::mutex> guard (lock);
            current = newLevel;
        }
        device->push ({ { report (newLevel) } });
    }

    void DemoLevelDevice::open (int port)
    {
        device = std::make_unique<FakeGenericTcpDevice> ([this] (const std::string& chunk) { return receive (chunk); }, port);
    }

    void DemoLevelDevice::setLevel (int value)
    {
        // Takes no lock of its own: receive holds it already, and a std::mutex must not be locked
        // twice by one thread.
        current = value;
        set.push_back (value);
    }

    void DemoLevelDevice::stray (const std::string& bytes)
    {
        unknown += bytes;
    }

    // A message may come in pieces or several in one chunk.
    Segments DemoLevelDevice::receive (const std::string& chunk)
    {
        std::lock_guard<std::mutex> guard (lock);
        pending += chunk;
        Segments answers;
        while (! pending.empty())
        {
            // The loop condition ensures at least one byte here, which takeMessage relies on when
            // it reads bytes[0]. With 0 the unfinished rest stays in pending and is tried again
            // with the next chunk.
            const size_t taken = takeMessage (pending, answers);
            if (taken == 0)
                break;
            pending.erase (0, taken);
        }
        return answers;
    }

    //==============================================================================
    namespace
    {
        int int16At (const std::string& bytes, size_t at)
        {
            // High byte first. The unsigned casts keep a byte above 127 from spreading its sign
            // over the other: 0xff 0xfe gives 65534, which as an int16 is -2.
            return (int16_t) (uint16_t) (((unsigned char) bytes[at] << 8) | (unsigned char) bytes[at + 1]);
        }

        std::string int16Bytes (int value)
        {
            return { (char) ((value >> 8) & 0xff), (char) (value & 0xff) };
        }
    }

    DemoGenericDevice::DemoGenericDevice (int initialLevel) : DemoLevelDevice (initialLevel)
    {
        open (DemoPanel::C_genericPort);
    }

    DemoGenericDevice::~DemoGenericDevice()
    {
        close();
    }

    std::string DemoGenericDevice::setMessage (int value)
    {
        return std::string { DemoPanel::C_genericSet, (char) DemoPanel::C_genericChannel } + int16Bytes (value);
    }

    std::string DemoGenericDevice::askMessage()
    {
        return { DemoPanel::C_genericAsk, (char) DemoPanel::C_genericChannel };
    }

    std::string DemoGenericDevice::reportMessage (int value)
    {
        return std::string { DemoPanel::C_genericReport, (char) DemoPanel::C_genericChannel } + int16Bytes (value);
    }

    size_t DemoGenericDevice::takeMessage (const std::string& bytes, Segments& answers)
    {
        // False as well while the channel byte has not come, so a lone ask byte falls through to
        // the size check below and waits.
        const bool known = bytes.size() >= 2 && bytes[1] == (char) DemoPanel::C_genericChannel;
        if (bytes[0] == DemoPanel::C_genericAsk && known)
        {
            answers.push_back ({ reportMessage (heldLevel()) });
            return DemoPanel::C_genericAskSize;
        }
        if (bytes[0] == DemoPanel::C_genericSet && bytes.size() < (size_t) DemoPanel::C_genericMessageSize)
            return 0;
        if (bytes[0] == DemoPanel::C_genericSet && known)
        {
            const int value = int16At (bytes, 2);
            setLevel (value);
            answers.push_back ({ reportMessage (value) });
            return DemoPanel::C_genericMessageSize;
        }
        if (bytes.size() < 2)
            return 0;
        // Gives up one byte only, so that the next try starts at the byte after it and can find a
        // message there.
        stray (bytes.substr (0, 1));
        return 1;
    }

    //==============================================================================
    DemoLuaDevice::DemoLuaDevice (int initialLevel) : DemoLevelDevice (initialLevel)
    {
        open (DemoPanel::C_luaPort);
    }

    DemoLuaDevice::~DemoLuaDevice()
    {
        close();
    }

    size_t DemoLuaDevice::takeMessage (const std::string& bytes, Segments& answers)
    {
        const size_t end = bytes.find ('\n');
        if (end == std::string::npos)
            return 0;

        const std::string line = bytes.substr (0, end + 1);
        const std::string setPrefix = "LEVEL ";
        if (line == askLine())
        {
            answers.push_back ({ reportLine (heldLevel()) });
        }
        else if (line.compare (0, setPrefix.size(), setPrefix) == 0 && line.size() > setPrefix.size() + 1
                 && line.size() < setPrefix.size() + 12)
        {
            char* parsedEnd = nullptr;
            const long value = std::strtol (line.c_str() + setPrefix.size(), &parsedEnd, 10);
            // Writing the number back must give the same line, which refuses forms strtol would
            // accept, such as "LEVEL 007" or "LEVEL +5", and ten-digit numbers that do not fit an
            // int.
            if (parsedEnd != nullptr && *parsedEnd == '\n' && setLine ((int) value) == line)
            {
                setLevel ((int) value);
                answers.push_back ({ reportLine ((int) value) });
            }
            else
            {
                stray (line);
            }
        }
        else
        {
            stray (line);
        }
        return line.size();
    }
}
