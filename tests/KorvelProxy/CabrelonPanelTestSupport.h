#pragma once

// What the tests of the panel and site-manager device proxies share: a fake Cabrelon panel in
// the peer namespace that keeps what it is loaded with and reports it back (image information,
// segmented images, files by remote name), the Cabrelon service's clients started against it,
// the data folder pointed at a fresh folder, and the service's progress reports handed to the
// proxy under test as the device proxy manager hands them on.

#include "KorvelNetwork/CabrelonRequestTestSupport.h"
#include <gtest/gtest.h>
#include "KorvelProxy/KorvelDeviceProxy/XDeviceProxy.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <chrono>
#include <functional>
#include <vector>

namespace korveltest
{
    namespace cabrelonpanel
    {
        // What a writer puts into a fresh file: the push tests build the expected push file from
        // the same writers the device calls, one piece at a time.
        inline String writtenBy (const std::function<bool (FileOutputStream&)>& write)
        {
            const File file = File::createTempFile ("written");
            {
                FileOutputStream stream (file);
                EXPECT_TRUE (write (stream));
            }
            const String text = file.loadFileAsString();
            file.deleteFile();
            return text;
        }

        // A proxy is deleted only once no pin is held: this waits (bounded, 10 s) until the pool's
        // worker has finished with it.
        inline bool waitUntilUnpinned (const XDeviceProxy* proxy)
        {
            for (int wait = 0; proxy != nullptr && proxy->XgetPinCount() > 0 && wait < 1000; ++wait)
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            return proxy == nullptr || proxy->XgetPinCount() == 0;
        }

        // Declared after the proxy it names, it keeps the proxy alive until it is unpinned.
        struct ProxyUnpinWait
        {
            XDeviceProxy* proxy = nullptr;
            ~ProxyUnpinWait()    { EXPECT_TRUE (waitUntilUnpinned (proxy)) << "the proxy is still pinned"; }
        };

        inline std::string be32 (unsigned int value)
        {
            return { (char) (value >> 24), (char) (value >> 16), (char) (value >> 8), (char) value };
        }

        inline unsigned int readBE (const std::string& bytes, size_t at, size_t count)
        {
            unsigned int value = 0;
            for (size_t index = 0; index < count && at + index < bytes.size(); ++index)
                value = (value << 8) | (unsigned char) bytes[at + index];
            return value;
        }

        // A text field: the bytes before the first zero byte.
        inline std::string fieldText (const std::string& bytes, size_t at, size_t width)
        {
            if (at >= bytes.size())
                return {};

            const auto field = bytes.substr (at, width);
            return field.substr (0, field.find ('\0'));
        }

        inline std::string padded (const std::string& text, size_t width)
        {
            auto field = text.substr (0, width);
            field.resize (width, '\0');
            return field;
        }

        inline std::string md5Of (const std::string& bytes)
        {
            return XUtility::XgenerateArrayHashCode (bytes.data(), (int) bytes.size()).toStdString();
        }

        struct ImageInfo
        {
            unsigned int size = 0xFFFFFFFFu;
            std::string hash;
        };

        struct Whole
        {
            uint16_t code = 0;
            std::string name, bytes;
        };

        // The panel: answers every CPU request over TCP with its code | 0x8000 and result 0 (a
        // code in `failing` with result 7), keeps the image information and images it is loaded
        // with and serves them back, and keeps files by remote name with their size and digest.
        class FakePanel
        {
        public:
            static constexpr uint16_t C_configRead = 52, C_configLoad = 51, C_configBegin = 57, C_configEnd = 59;
            static constexpr uint16_t C_schematicRead = 29, C_schematicLoad = 30, C_schematicBegin = 28, C_schematicEnd = 32;
            static constexpr uint16_t C_fileBegin = 61, C_fileLoad = 63, C_fileEnd = 65, C_fileInfo = 67;

            FakeCabrelonDevice::Responder responder()
            {
                return [this] (const FakeCabrelonDevice::Frame& frame) { return answer (frame); };
            }

            FakeCabrelonDevice::Reply answer (const FakeCabrelonDevice::Frame& frame)
            {
                const auto& bytes = frame.bytes;

                if (! frame.overTcp || bytes.size() < 26)
                    return {};

                const auto command = (uint16_t) readBE (bytes, 19, 2);
                const auto number = (uint16_t) readBE (bytes, 23, 2);
                const auto data = bytes.substr (25, bytes.size() - 26);
                std::string body;
                bool fail = false;
                std::function<void (uint16_t)> hold;
                {
                    std::lock_guard<std::mutex> guard (lock);
                    commands.push_back (command);
                    fail = failing.count (command) > 0;
                    hold = holdOn;

                    if (! fail)
                        body = xtake (command, number, bytes, data);
                }

                if (hold)
                    hold (command);

                const bool whole = (command & 0xFF00) == 0x8200;
                const auto replyCode = (uint16_t) (whole ? command + 1 : command | 0x8000);
                FakeCabrelonDevice::Reply reply;
                reply.frames.push_back (cabrelonFrame ({ 1, mac, cabrelonSourceOf (bytes), 1, (unsigned char) (fail ? 7 : 0) },
                                                       cabrelonCpuPayload (replyCode, whole ? 0 : (uint16_t) readBE (bytes, 21, 2),
                                                                           whole ? 0 : number, body)));
                return reply;
            }

            // With the lock held: what the request changes and the body of its reply.
            std::string xtake (uint16_t command, uint16_t number, const std::string& bytes, const std::string& data)
            {
                switch (command)
                {
                    case 17:    return be32 (configInfo.size) + padded (configInfo.hash, 32);
                    case 25:    return be32 (schematicInfo.size) + padded (schematicInfo.hash, 32);
                    case 18:    if (! reportFixed) configInfo = { readBE (data, 0, 4), fieldText (data, 4, 32) }; return {};
                    case 26:    if (! reportFixed) schematicInfo = { readBE (data, 0, 4), fieldText (data, 4, 32) }; return {};
                    case C_configBegin:     pending.clear(); return {};
                    case C_schematicBegin:  pending.clear(); return {};
                    case C_fileBegin:       pending.clear(); pendingName = fieldText (bytes, 25, 120); return {};
                    case C_configLoad: case C_schematicLoad: case C_fileLoad:  pending += data; return {};
                    case C_configEnd:       configImage = pending; return {};
                    case C_schematicEnd:    schematicImage = pending; return {};
                    case C_fileEnd:         files[pendingName] = pending; loadedFiles.push_back (pendingName); return {};
                    case C_configRead:      return xsegment (configImage, number, 1024);
                    case C_schematicRead:   return xsegment (schematicImage, number, 512);
                    case C_fileInfo:
                    {
                        const auto found = files.find (fieldText (bytes, 25, 120));
                        return found == files.end() ? padded ({}, 32) + be32 (0)
                                                    : padded (md5Of (found->second), 32) + be32 ((unsigned int) found->second.size());
                    }
                    case 70:    return clock;
                    case 79:    return std::string (1024, '\0');
                    default:
                        if ((command & 0xFF00) == 0x8200)
                            wholes.push_back ({ command, fieldText (bytes, 25, 32), bytes.substr (61, readBE (bytes, 57, 4)) });
                        return {};
                }
            }

            static std::string xsegment (const std::string& image, uint16_t number, size_t segmentSize)
            {
                const size_t start = (size_t) number * segmentSize;
                return start < image.size() ? image.substr (start, segmentSize) : std::string();
            }

            std::vector<uint16_t> sent() const
            {
                std::lock_guard<std::mutex> guard (lock);
                return commands;
            }

            void clearSent()
            {
                std::lock_guard<std::mutex> guard (lock);
                commands.clear();
                wholes.clear();
                loadedFiles.clear();
            }

            // Runs `change` on the panel's state under its lock.
            template <typename Change>
            void with (Change&& change)
            {
                std::lock_guard<std::mutex> guard (lock);
                change (*this);
            }

            const CabrelonMac mac = FakeCabrelonDeviceSettings().mac;   // the rig's device

            // State, under `lock` (use `with`).
            std::set<uint16_t> failing;
            bool reportFixed = false;                   // info loads leave the reported info alone
            std::function<void (uint16_t)> holdOn;      // called with each code before the reply goes out
            ImageInfo configInfo, schematicInfo;
            std::string configImage, schematicImage, pending, pendingName, clock;
            std::map<std::string, std::string> files;
            std::vector<std::string> loadedFiles;
            std::vector<Whole> wholes;

        private:
            mutable std::mutex lock;
            std::vector<uint16_t> commands;
        };

        // Hands the service's progress reports to the proxy, as the device proxy manager does.
        class ProgressForwarder : public cabrelonrequests::ProgressListener
        {
        public:
            void XDeviceLocalProgressUpdate (unsigned long long deviceID, bool first, bool last, const String& text,
                                             double fraction) override
            {
                ProgressListener::XDeviceLocalProgressUpdate (deviceID, first, last, text, fraction);

                if (auto* target = proxy.load())
                    target->XupdateDeviceIDLocalProgress (first, last, text, fraction);
            }

            std::atomic<XDeviceProxy*> proxy { nullptr };
        };

        // The data folder (and so the image caches) in a fresh folder for one test.
        struct ScopedDataFolder
        {
            ScopedDataFolder()
                : saved (XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy())
            {
                folder.createDirectory();
                XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
            }

            ~ScopedDataFolder()
            {
                XSystemSetting::XgetInstance()->systemDataFolder = saved;
                folder.deleteRecursively();
            }

            String saved;
            File folder { File::createTempFile ("panel-data") };
        };

        // The fake panel in the peer namespace, the service's clients against it, a record that
        // names it, and its progress reports handed to `progress.proxy`.
        class PanelRig
        {
        public:
            PanelRig() : rig (panel.responder())
            {
                record.XsetDeviceName ("Lobby Panel");
                service.XaddDeviceServiceListener (&progress);
            }

            ~PanelRig()     { service.XremoveDeviceServiceListener (&progress); }

            ScopedDataFolder data;
            FakePanel panel;
            cabrelonrequests::DeviceRig rig;
            XCabrelonDeviceID& record = rig.record;
            XCabrelonService& service = rig.service;
            ProgressForwarder progress;
        };
    }
}
