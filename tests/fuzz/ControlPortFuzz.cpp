#include "KorvelJuceHeader.h"
#include "KorvelAppMain/XPalvetControlPort.h"
#include "KorvelID/XTaldorDeviceID.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A short sequence of requests on the controller's control port, handed straight to the control
// port as the Taldor service would hand them on (commands with their targets and values, and
// the four file requests with their paths and ranges), in a data folder of its own. Whatever
// they ask, nothing outside the data folder changes (a canary beside it and one in a sibling
// folder whose name starts like the data folder's), every answer is one of the codes the
// control port gives, an upload that reports its last chunk leaves a file of its announced
// size and, where every chunk of it was seen answered, exactly the bytes its sender sent, and a
// control port that ends leaves no temporary file. Each request comes from one of
// two designer connections, each served by a thread of its own as the service serves them, so
// that two uploads of one file may interleave.
namespace
{
    constexpr int C_maxRequests = 8;
    const char* const C_canaryText = "canary: must never change";

    class CountingControlPort : public XPalvetControlPort
    {
    public:
        int hooks = 0;

    protected:
        void XcontrolPortIdentifyRequested (bool) override   { ++hooks; }
        void XcontrolPortReloadRequested() override          { ++hooks; }
        void XcontrolPortClearDataRequested() override       { ++hooks; }
    };

    struct Folders
    {
        File root, data, canary, sibling, siblingCanary;
    };

    const Folders& xfolders()
    {
        static const Folders folders = []
        {
            Folders made;
            made.root = File::createTempFile ("control_port");
            made.data = made.root.getChildFile ("TaldorControl");
            made.sibling = made.root.getChildFile ("TaldorControlOther");
            made.canary = made.root.getChildFile ("canary.txt");
            made.siblingCanary = made.sibling.getChildFile ("canary.txt");
            made.data.createDirectory();
            made.sibling.createDirectory();
            made.canary.replaceWithText (C_canaryText);
            made.siblingCanary.replaceWithText (C_canaryText);

            // Malformed requests are logged; the run does not need the lines.
            XLogger::C_CurrentLogLevel = XLogLevelNone;
            auto* settings = XSystemSetting::XgetInstance();
            settings->systemDataFolder = made.data.getFullPathName();
            settings->XinitializeSystemDevice (new XTaldorDeviceID(), "02-AA-BB-CC-DD-EE", "10.77.0.1", StringArray ("10.77.0.1"));
            return made;
        }();
        return folders;
    }

    // Reads the input front to back; past its end every read gives zeros.
    struct Reader
    {
        const uint8_t* data;
        size_t size;
        size_t position = 0;

        bool atEnd() const   { return position >= size; }
        uint8_t byte()       { return position < size ? data[position++] : 0; }
        uint32 number()      { return (uint32) byte() | ((uint32) byte() << 8); }

        std::string bytes (size_t count)
        {
            count = std::min (count, size - std::min (size, position));
            std::string taken (reinterpret_cast<const char*> (data + position), count);
            position += count;
            return taken;
        }
    };

    std::string xpath (Reader& in)
    {
        const auto& folders = xfolders();
        const std::string data = folders.data.getFullPathName().toStdString();
        const std::string paths[] = {
            "/./Panel.xml", "/./ControlPanelConfig.xml", "/./sub/a.bin", "/./temp_Panel.xml", "Panel.xml",
            data + "/Panel.xml", data + "/sub/../Panel.xml", "/./../canary.txt", "../canary.txt",
            "/./sub/../../canary.txt", folders.canary.getFullPathName().toStdString(),
            folders.siblingCanary.getFullPathName().toStdString(), data + "Other/canary.txt", "/./", data, "",
        };
        const auto choice = in.byte();

        if (choice < 0xf0)
            return paths[choice % (sizeof (paths) / sizeof (paths[0]))];

        return in.bytes (in.byte() % 48);
    }

    std::string xtarget (Reader& in)
    {
        const char* const targets[] = {
            "/Dev/Flash", "/Dev/Name", "/Dev/Model", "/Sys/Ip", "/Sys/Gateway", "/Sys/Subnet", "/Sys/Dhcp",
            "/Sys/NetworkConfig", "/Dev/ClearData", "/Dev/FirmwareRun", "/Dev/NetlistRun", "/Dev/Mute",
        };
        const auto choice = in.byte();

        if (choice < 0xf0)
            return targets[choice % (sizeof (targets) / sizeof (targets[0]))];

        return in.bytes (in.byte() % 32);
    }

    bool xcanariesUnchanged()
    {
        const auto& folders = xfolders();
        return folders.canary.loadFileAsString() == C_canaryText && folders.siblingCanary.loadFileAsString() == C_canaryText
               && folders.root.getNumberOfChildFiles (File::findFilesAndDirectories) == 3
               && folders.sibling.getNumberOfChildFiles (File::findFilesAndDirectories) == 1;
    }

    const unsigned char* xraw (const std::string& text)
    {
        return reinterpret_cast<const unsigned char*> (text.data());
    }

    // A designer connection's thread: each request runs there, and the caller waits for it.
    class Connection
    {
    public:
        Connection() : thread ([this] { serve(); }) {}

        void run (const std::function<void()>& request)
        {
            std::unique_lock<std::mutex> held (lock);
            job = &request;
            changed.notify_all();
            changed.wait (held, [this] { return job == nullptr; });
        }

    private:
        [[noreturn]] void serve()
        {
            std::unique_lock<std::mutex> held (lock);
            for (;;)
            {
                changed.wait (held, [this] { return job != nullptr; });
                (*job)();
                job = nullptr;
                changed.notify_all();
            }
        }

        std::mutex lock;
        std::condition_variable changed;
        const std::function<void()>* job = nullptr;
        std::thread thread;
    };

    Connection& xconnection (int number)
    {
        // They serve every run of the process, and live as long as it does.
        static Connection* const connections = new Connection[2];
        return connections[number];
    }

    bool xnoTemporaryFileIn (const File& folder)
    {
        for (const auto& entry : RangedDirectoryIterator (folder, true, "*", File::findFiles))
            if (XUtility::XisWriterTempName (entry.getFile().getFileName()))
                return false;
        return true;
    }

    bool xisAnswerCode (XTaldorMessage& reply)
    {
        const int code = (int) reply.XgetMessageResultCode();
        return code == 0 || code == 1 || code == 4 || code == 5 || code == 8 || code == 9;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto& folders = xfolders();
    folders.data.deleteRecursively();
    folders.data.createDirectory();

    auto port = std::make_unique<CountingControlPort>();
    Reader in { data, size };
    // What each connection has sent of its upload of each file, from a first chunk answered
    // done on: the bytes the file must hold once its last chunk is answered done.
    std::map<std::pair<int, String>, std::string> sent;

    for (int request = 0; request < C_maxRequests && ! in.atEnd(); ++request)
    {
        // The high bit names the connection, the rest the operation.
        const auto chosen = in.byte();
        const int operation = (chosen & 0x7f) % 5;
        auto& connection = xconnection (chosen >> 7);

        if (operation == 0)
        {
            const KorvelTaldorCommandID commands[] = { KorvelTaldorCommandGet, KorvelTaldorCommandGetStr, KorvelTaldorCommandSet,
                                                       KorvelTaldorCommandSetStr, KorvelTaldorCommandRun,
                                                       KorvelTaldorCommandUpload, KorvelTaldorCommandLock };
            const auto command = commands[in.byte() % (sizeof (commands) / sizeof (commands[0]))];
            const auto target = xtarget (in);
            const auto value = in.bytes (in.byte() % 24);
            const bool valueGiven = (in.byte() & 1) != 0;
            // Now and then a reply of another kind than the command's.
            const auto kind = (in.byte() % 8) == 0 ? KorvelTaldorCommandUpload : command;
            auto reply = XTaldorMessage::XcreateMessageForCommand (kind);
            reply->XinitializeMessage (KorvelTaldorCommandOk);
            const int hooksBefore = port->hooks;

            connection.run ([&]
            {
                port->XProcessTCPCommandTarget (command, xraw (target), (uint32) target.size(), valueGiven ? xraw (value) : nullptr,
                                                valueGiven ? (uint32) value.size() : 0, *reply);
            });
            xcheck (xisAnswerCode (*reply));
            // The root component hears only requests that were answered as done.
            xcheck (port->hooks == hooksBefore || reply->XgetMessageResultCode() == KorvelMessageResultSuccess);
        }
        else
        {
            const auto path = xpath (in);
            uint32 range[3] = { in.number(), in.number(), in.number() };
            // Mostly a range that fits its data, as the service hands them on.
            std::string chunk;

            if ((in.byte() & 3) != 0 && range[1] >= range[0])
                chunk = in.bytes (std::min<uint32> (range[1] - range[0], 64));
            else
                chunk = in.bytes (in.byte() % 16);

            if (chunk.size() < (size_t) (range[1] - range[0]) && range[1] >= range[0])
                range[1] = range[0] + (uint32) chunk.size();

            const auto kind = operation == 1 || operation == 4 ? KorvelTaldorCommandGetFileInfo : KorvelTaldorCommandUploadFile;
            auto reply = XTaldorMessage::XcreateMessageForCommand (kind);
            reply->XinitializeMessage (KorvelTaldorCommandOk);

            connection.run ([&]
            {
                switch (operation)
                {
                    case 1: port->XProcessFileInfoRequest (xraw (path), (uint32) path.size(), *reply); break;
                    case 2: port->XProcessFileUploadRequest (xraw (path), (uint32) path.size(), xraw (chunk), (uint32) chunk.size(), range, *reply); break;
                    case 3: port->XProcessFileDownloadRequest (xraw (path), (uint32) path.size(), nullptr, 0, range, *reply); break;
                    default: port->XProcessFileDeleteRequest (xraw (path), (uint32) path.size(), *reply); break;
                }
            });

            xcheck (xisAnswerCode (*reply));

            if (operation == 2)
            {
                const bool done = reply->XgetMessageResultCode() == KorvelMessageResultSuccess;
                const auto resolved = XUtility::XresolveDataFolderFile (xraw (path), (uint32) path.size(),
                                                                        folders.data.getFullPathName());
                const auto key = std::make_pair (chosen >> 7, resolved);
                auto upload = sent.find (key);

                // A refused first chunk ends what the connection had begun of the file.
                if (range[0] == 0)
                    upload = done ? sent.insert_or_assign (key, chunk).first : (sent.erase (key), sent.end());
                else if (done && upload != sent.end())
                    upload->second += chunk;

                // The chunk that ends at the announced size leaves the whole file, of that size,
                // and the sender's own bytes.
                if (done && range[1] == range[2])
                {
                    xcheck (resolved.isNotEmpty() && File (resolved).getSize() == (int64) range[2]);
                    if (upload != sent.end())
                    {
                        MemoryBlock bytes;
                        xcheck (File (resolved).loadFileAsData (bytes)
                                && std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()) == upload->second);
                        sent.erase (upload);
                    }
                }
            }
        }

        xcheck (xcanariesUnchanged());
    }

    // The uploads still in progress end with the control port, and leave nothing behind.
    port.reset();
    xcheck (xnoTemporaryFileIn (folders.data));
    return 0;
}
