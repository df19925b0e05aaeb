#include "TaldorDeviceSideTestSupport.h"
#include "KorvelUtility/XLabelText.h"

#include <cstdio>

using namespace korveltest;
using namespace korveltest::taldordevice;

namespace
{
    using Kind = TaldorWire::Kind;

    constexpr unsigned long long C_deviceID = 0x001C2B3A4958ull;

    struct Progress
    {
        bool started = false;
        bool finished = false;
        std::string step;
        double fraction = 0.0;
    };

    class ProgressListener : public RecordingDeviceListener
    {
    public:
        void XDeviceLocalProgressUpdate (unsigned long long deviceID, bool started, bool finished, const String& step,
                                         double fraction) override
        {
            std::lock_guard<std::mutex> guard (lock);
            if (deviceID == C_deviceID)
                reports.push_back ({ started, finished, step.toStdString(), fraction });
        }

        std::vector<Progress> taken()
        {
            std::lock_guard<std::mutex> guard (lock);
            return std::exchange (reports, {});
        }

    private:
        std::mutex lock;
        std::vector<Progress> reports;
    };

    std::string label (int id)   { return XLabelText::XgetLabel (id).toStdString(); }

    // The reports a transfer of `chunks` acknowledged steps makes when it runs to its end.
    std::vector<Progress> fullRun (const std::string& step, const std::vector<double>& fractions)
    {
        std::vector<Progress> expected { { true, false, step, 0.0 } };
        for (double fraction : fractions)
            expected.push_back ({ false, false, step, fraction });
        expected.push_back ({ false, true, step, 1.0 });
        return expected;
    }

    void expectProgress (const std::vector<Progress>& actual, const std::vector<Progress>& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t index = 0; index < actual.size(); ++index)
        {
            EXPECT_EQ (actual[index].started, expected[index].started) << "report " << index;
            EXPECT_EQ (actual[index].finished, expected[index].finished) << "report " << index;
            EXPECT_EQ (actual[index].step, expected[index].step) << "report " << index;
            EXPECT_NEAR (actual[index].fraction, expected[index].fraction, 1e-9) << "report " << index;
        }
    }

    std::string patternBytes (size_t size)
    {
        std::string bytes (size, '\0');
        for (size_t index = 0; index < size; ++index)
            bytes[index] = (char) ((index * 7 + index / 251) & 0xff);   // every byte value, CR and ESC included
        return bytes;
    }

    // "Ok" with one binary segment; without data the value is left out (an encoded empty value
    // reads as one zero byte).
    std::string okWith (const std::string& target, const std::string& data)
    {
        return data.empty() ? "\x1bOk " + target + ":\r" : TaldorWire::frame ("Ok", { { target, data } }, Kind::binary);
    }

    const unsigned char* bytesOf (const std::string& text)
    {
        return reinterpret_cast<const unsigned char*> (text.data());
    }

    // The service on free ports talking to one fake device; the device is local (127.0.0.1) unless
    // the test asks for the one behind the veth pair on the fixed ports.
    class TaldorTransferTest : public ::testing::Test
    {
    protected:
        void start (bool acrossVeth = false)
        {
            if (acrossVeth)
            {
                ASSERT_TRUE (PeerNetwork::available());
                portsLock = std::make_unique<FixedPortsLock>();
                ASSERT_TRUE (portsLock->isHeld());
                device = std::make_unique<FakeTaldorDevice>();
            }
            else
            {
                device = std::make_unique<FakeTaldorDevice> (localTaldorDeviceSettings());
            }

            ASSERT_TRUE (device->isListening());
            XTaldorService::C_settings.controlClient.replyBudgetMs = 5000;
            running = std::make_unique<RunningService> (control, ServiceOptions { false, false }, &progress);
            ASSERT_TRUE (running->started);

            unsigned char ip[4] = {};
            XUtility::XconvertStringToIPAddress (String (device->settings().ip), ip);
            record.XsetDeviceID (C_deviceID);
            record.XsetDeviceIP (ip);
            record.XsetControlPort ((unsigned int) device->controlPort());
        }

        void TearDown() override
        {
            running.reset();
            device.reset();
        }

        // Answers the command word with the reply the function builds from the request's first
        // binary target; the other requests are left to the device.
        void answer (const std::string& command, std::function<std::string (const std::string& target)> build)
        {
            device->setResponder ([command, build] (const TaldorFrame& request, std::string& reply)
            {
                if (request.command != command)
                    return false;
                const auto segments = TaldorWire::segmentsOf (request.bytes, Kind::binary);
                reply = build (segments.empty() ? std::string() : segments.front().target);
                return true;
            });
        }

        std::vector<TaldorFrame> requests (const std::string& command) const
        {
            std::vector<TaldorFrame> found;
            for (auto& frame : device->frames())
                if (frame.command == command)
                    found.push_back (frame);
            return found;
        }

        XTaldorService& service() const   { return running->service; }

        RecordingControlListener control;
        ProgressListener progress;
        std::unique_ptr<FixedPortsLock> portsLock;
        std::unique_ptr<FakeTaldorDevice> device;
        std::unique_ptr<RunningService> running;
        FakeTaldorFileStore store;
        XTaldorDeviceID record;
    };
}

//==============================================================================
// A file goes up in chunks named by their ranges, with one progress report per chunk, and comes
// back byte for byte, its MD5 checked, across the veth pair.
TEST_F (TaldorTransferTest, FileGoesUpInRangedChunksAndComesBackIdentical)
{
    ASSERT_NO_FATAL_FAILURE (start (true));
    device->setResponder (store.responder());
    const std::string path = "/root/tmp/Firmware.zip";
    const auto file = patternBytes (3000000);

    ASSERT_TRUE (service().XloadDeviceFile (&record, path, bytesOf (file), (uint32) file.size()));
    EXPECT_EQ (store.targets(), (std::vector<std::string> { path + "[0 1048576 3000000]", path + "[1048576 2097152 3000000]",
                                                            path + "[2097152 3000000 3000000]" }));
    expectProgress (progress.taken(), fullRun (label (281), { 1.0 / 3, 2.0 / 3, 1.0 }));
    ASSERT_EQ (store.file (path), file);

    uint32 size = 0;
    String hash;
    ASSERT_TRUE (service().XreadDeviceFileInfo (&record, path, size, hash));
    EXPECT_EQ (size, 3000000u);
    EXPECT_EQ (hash, XUtility::XgenerateArrayHashCode (file.data(), (int) file.size()));

    std::vector<unsigned char> back (size);
    ASSERT_TRUE (service().XreadDeviceFile (&record, path, back.data(), size));
    EXPECT_TRUE (std::equal (back.begin(), back.end(), bytesOf (file)));
    EXPECT_EQ (XUtility::XgenerateArrayHashCode (back.data(), (int) back.size()), hash);
    expectProgress (progress.taken(), fullRun (label (282), { 1.0 / 3, 2.0 / 3, 1.0 }));
}

// The chunk ranges at the edges of a chunk, both ways.
TEST_F (TaldorTransferTest, ChunkRangesAtTheChunkEdges)
{
    ASSERT_NO_FATAL_FAILURE (start());
    device->setResponder (store.responder());

    const struct { uint32 size; std::vector<std::string> ranges; } cases[] = {
        { 1048576, { "[0 1048576 1048576]" } },
        { 1048577, { "[0 1048576 1048577]", "[1048576 1048577 1048577]" } },
        { 1, { "[0 1 1]" } },
    };

    for (const auto& testCase : cases)
    {
        const std::string path = "/root/data/f" + std::to_string (testCase.size);
        const auto file = patternBytes (testCase.size);
        std::vector<std::string> expected;
        for (const auto& range : testCase.ranges)
            expected.push_back (path + range);

        ASSERT_TRUE (service().XloadDeviceFile (&record, path, bytesOf (file), testCase.size));
        std::vector<unsigned char> back (testCase.size);
        ASSERT_TRUE (service().XreadDeviceFile (&record, path, back.data(), testCase.size));
        EXPECT_TRUE (std::equal (back.begin(), back.end(), bytesOf (file))) << testCase.size;

        auto seen = store.targets();
        seen.erase (seen.begin(), seen.end() - (std::ptrdiff_t) (2 * expected.size()));
        auto both = expected;
        both.insert (both.end(), expected.begin(), expected.end());
        EXPECT_EQ (seen, both) << testCase.size;
    }
}

// An empty file has no range to send: nothing goes out, the device's file stays, and the push
// that uploads it goes on.
TEST_F (TaldorTransferTest, EmptyUploadSendsNothingAndWarns)
{
    ASSERT_NO_FATAL_FAILURE (start());
    device->setResponder (store.responder());
    store.putFile ("/root/data/empty.lua", "old");
    ScopedLogLevel level (XLogLevelWarning);
    LogCapture log;

    EXPECT_TRUE (service().XloadDeviceFile (&record, "/root/data/empty.lua", nullptr, 0));
    EXPECT_TRUE (requests ("UploadFile").empty());
    EXPECT_EQ (store.file ("/root/data/empty.lua"), "old");
    EXPECT_TRUE (log.contains ("XTaldorService->XloadDeviceFile: Empty file; the device-side file /root/data/empty.lua was left unchanged"));
    expectProgress (progress.taken(), fullRun (label (281), {}));

    std::vector<unsigned char> none;
    EXPECT_TRUE (service().XreadDeviceFile (&record, "/root/data/empty.lua", none.data(), 0));
    EXPECT_TRUE (requests ("DownloadFile").empty());
}

// The second of three chunks is refused: one error line, false, and no end report.
TEST_F (TaldorTransferTest, FailedChunkEndsTheUploadWithoutEndReport)
{
    ASSERT_NO_FATAL_FAILURE (start());
    int seen = 0;
    device->setResponder ([&seen] (const TaldorFrame& request, std::string& reply)
    {
        if (request.command != "UploadFile")
            return false;
        reply = ++seen == 2 ? TaldorWire::frame ("Error", { { "/Int/Error", "3" } }) : TaldorWire::frame ("Ok");
        return true;
    });
    LogCapture log;
    const auto file = patternBytes (3000000);

    EXPECT_FALSE (service().XloadDeviceFile (&record, "/p", bytesOf (file), (uint32) file.size()));
    EXPECT_EQ (requests ("UploadFile").size(), 2u);
    EXPECT_EQ (log.count ("XTaldorService->XloadDeviceFile: Error sending message"), 1);
    const auto reports = progress.taken();
    ASSERT_EQ (reports.size(), 2u);
    EXPECT_FALSE (reports.back().finished);
    EXPECT_NEAR (reports.back().fraction, 1.0 / 3, 1e-9);
}

// A chunk is taken only with exactly the length asked for, whatever target the reply names; a
// longer reply never writes past the caller's buffer.
TEST_F (TaldorTransferTest, ChunkReplyMustHaveExactlyTheChunkLength)
{
    ASSERT_NO_FATAL_FAILURE (start());
    const auto source = patternBytes (1048576 + 101);
    const auto file = source.substr (0, source.size() - 1);

    const struct { const char* name; long delta; bool bareTarget; bool ok; } cases[] = {
        { "exact, range target", 0, false, true },
        { "exact, bare path target", 0, true, true },
        { "one byte short", -1, false, false },
        { "one byte long", 1, false, false },
    };

    for (const auto& testCase : cases)
    {
        answer ("DownloadFile", [&] (const std::string& target)
        {
            const auto open = target.rfind ('[');
            unsigned long start = 0, end = 0, total = 0;
            std::sscanf (target.c_str() + open, "[%lu %lu %lu]", &start, &end, &total);
            // Only the last chunk is bent, so the first one is already in the buffer.
            const long length = (long) (end - start) + (end == total ? testCase.delta : 0);
            return TaldorWire::frame ("Ok", { { testCase.bareTarget ? target.substr (0, open) : target,
                                                source.substr (start, (size_t) length) } }, Kind::binary);
        });
        LogCapture log;
        std::vector<unsigned char> buffer (file.size());

        EXPECT_EQ (service().XreadDeviceFile (&record, "/root/log.txt", buffer.data(), (uint32) buffer.size()), testCase.ok)
            << testCase.name;
        EXPECT_TRUE (std::equal (buffer.begin(), buffer.begin() + 1048576, bytesOf (file))) << testCase.name;
        EXPECT_EQ (log.count ("XTaldorService->XreadDeviceFile: Error reading back firmware data"), testCase.ok ? 0 : 1)
            << testCase.name;
        const auto reports = progress.taken();
        ASSERT_FALSE (reports.empty());
        EXPECT_EQ (reports.back().finished, testCase.ok) << testCase.name;
    }
}

// No download passes the bound: a larger file or image is refused before any request, a larger
// reported file size is refused, and a current-value block past it fails.
TEST_F (TaldorTransferTest, DownloadsAreBoundedBySetting)
{
    ASSERT_NO_FATAL_FAILURE (start());
    device->setResponder (store.responder());
    XTaldorService::C_settings.maxDownloadBytes = 1000;
    store.putFile ("/big", std::string (1001, 'x'));
    store.putFile ("/small", std::string (1000, 'y'));
    LogCapture log;

    std::vector<unsigned char> buffer (2000);
    EXPECT_FALSE (service().XreadDeviceFile (&record, "/big", buffer.data(), 1001));
    EXPECT_FALSE (service().XreadDeviceNetlist (&record, buffer.data(), 1001));
    EXPECT_TRUE (requests ("DownloadFile").empty());
    EXPECT_TRUE (requests ("Download").empty());
    EXPECT_TRUE (service().XreadDeviceFile (&record, "/small", buffer.data(), 1000));

    uint32 size = 7;
    String hash;
    EXPECT_FALSE (service().XreadDeviceFileInfo (&record, "/big", size, hash));
    EXPECT_EQ (size, 0u);
    EXPECT_TRUE (service().XreadDeviceFileInfo (&record, "/small", size, hash));
    EXPECT_EQ (size, 1000u);

    answer ("Download", [] (const std::string& target) { return TaldorWire::frame ("Ok", { { target, std::string (1001, 'v') } }, Kind::binary); });
    uint32 length = (uint32) buffer.size();
    EXPECT_FALSE (service().XreadDeviceCurrentDSPValue (&record, buffer.data(), length));
    EXPECT_EQ (length, 0u);
    EXPECT_EQ (log.count ("exceeds the download bound of 1000 bytes"), 3);
}

// Each image download asks for its target, fills the start of the buffer with a reply that fits,
// and fails a reply that does not fit, names another target or carries nothing.
TEST_F (TaldorTransferTest, ImageDownloadsCheckTargetAndSize)
{
    ASSERT_NO_FATAL_FAILURE (start());
    using Read = std::function<bool (XTaldorService&, XDeviceID*, unsigned char*, uint32)>;
    const struct { const char* target; int step; const char* error; Read read; } images[] = {
        { "/Dev/Netlist", 258, "XTaldorService->XreadDeviceNetlist: Error reading back Netlist data",
          [] (XTaldorService& s, XDeviceID* d, unsigned char* b, uint32 n) { return s.XreadDeviceNetlist (d, b, n); } },
        { "/Dev/Schematic", 260, "XTaldorService->XreadDeviceSchematic: Error reading back Schematic data",
          [] (XTaldorService& s, XDeviceID* d, unsigned char* b, uint32 n) { return s.XreadDeviceSchematic (d, b, n); } },
        { "/Dev/3rdPartyConfig", 488, "XTaldorService->XreadDevice3rdPartyConfig: Error reading back 3rd party config data",
          [] (XTaldorService& s, XDeviceID* d, unsigned char* b, uint32 n) { return s.XreadDevice3rdPartyConfig (d, b, n); } },
        { "/Dev/Firmware", 623, "XTaldorService->XreadDeviceFirmware: Error reading back firmware data",
          [] (XTaldorService& s, XDeviceID* d, unsigned char* b, uint32 n) { return s.XreadDeviceFirmware (d, b, n); } },
        { "/Dev/Preset/1", 262, "XTaldorService->XreadDevicePresetData: Error reading back preset data",
          [] (XTaldorService& s, XDeviceID* d, unsigned char* b, uint32 n) { return s.XreadDevicePresetData (d, 0, b, n); } },
        { "/Dev/Preset/200", 262, "XTaldorService->XreadDevicePresetData: Error reading back preset data",
          [] (XTaldorService& s, XDeviceID* d, unsigned char* b, uint32 n) { return s.XreadDevicePresetData (d, 199, b, n); } },
    };
    const struct { const char* name; size_t replyBytes; bool otherTarget; bool ok; } replies[] = {
        { "fits exactly", 64, false, true }, { "shorter", 10, false, true }, { "larger", 65, false, false },
        { "other target", 10, true, false }, { "no data", 0, false, false },
    };

    for (const auto& image : images)
        for (const auto& reply : replies)
        {
            const std::string data = patternBytes (reply.replyBytes);
            answer ("Download", [&] (const std::string& target)
            {
                return okWith (reply.otherTarget ? "/Dev/Schemati" : target, data);
            });
            LogCapture log;
            std::vector<unsigned char> buffer (64, 0xEE);

            EXPECT_EQ (image.read (service(), &record, buffer.data(), 64), reply.ok) << image.target << " " << reply.name;
            const auto sent = requests ("Download");
            ASSERT_FALSE (sent.empty());
            EXPECT_EQ (TaldorWire::segmentsOf (sent.back().bytes, Kind::binary).front().target, image.target);
            if (reply.ok)
                EXPECT_TRUE (std::equal (buffer.begin(), buffer.begin() + (std::ptrdiff_t) data.size(), bytesOf (data))) << image.target << " " << reply.name;
            EXPECT_EQ (log.count (image.error), reply.ok ? 0 : 1) << image.target << " " << reply.name;
            const auto reports = progress.taken();
            ASSERT_FALSE (reports.empty());
            EXPECT_EQ (reports.front().step, label (image.step));
            EXPECT_EQ (reports.back().finished, reply.ok);
        }
}

TEST_F (TaldorTransferTest, CurrentValueReadGivesTheBlockLength)
{
    ASSERT_NO_FATAL_FAILURE (start());
    std::string block = patternBytes (300);
    answer ("Download", [&] (const std::string& target) { return okWith (target, block); });
    std::vector<unsigned char> buffer (400);

    uint32 length = 400;
    ASSERT_TRUE (service().XreadDeviceCurrentDSPValue (&record, buffer.data(), length));
    EXPECT_EQ (length, 300u);
    EXPECT_TRUE (std::equal (buffer.begin(), buffer.begin() + 300, bytesOf (block)));
    EXPECT_EQ (TaldorWire::segmentsOf (requests ("Download").back().bytes, Kind::binary).front().target, "/Dev/CurrentValue");

    for (uint32 capacity : { 299u, 400u })
    {
        block = capacity == 299 ? patternBytes (300) : std::string();
        length = capacity;
        EXPECT_FALSE (service().XreadDeviceCurrentDSPValue (&record, buffer.data(), length)) << capacity;
        EXPECT_EQ (length, 0u);
    }
}

// Preset information records of 80 bytes: whole records only, numbers past the count skipped,
// empty presets left absent.
TEST_F (TaldorTransferTest, PresetInformationRecords)
{
    ASSERT_NO_FATAL_FAILURE (start());
    const auto presetRecord = [] (int number, uint32 size, const std::string& name, const std::string& hash)
    {
        std::string record (80, '\0');
        record[0] = (char) (number >> 8);
        record[1] = (char) number;
        for (int index = 0; index < 4; ++index)
            record[(size_t) (2 + index)] = (char) (size >> (24 - 8 * index));
        record.replace (7, name.size(), name);
        record.replace (39, hash.size(), hash);
        return record;
    };
    const std::string longName (32, 'N');   // a full field, no NUL
    const std::string hash = "0123456789abcdef0123456789abcdef";

    struct Filled { int number; int size; std::string name; };
    const struct { const char* name; std::string data; std::vector<Filled> filled; } cases[] = {
        { "79 bytes", presetRecord (3, 10, "a", hash).substr (0, 79), {} },
        { "presets 3 and 250", presetRecord (3, 1234, longName, hash) + presetRecord (250, 5, "b", hash), { { 3, 1234, longName } } },
        { "empty preset and a tail", presetRecord (4, 0, "c", hash) + presetRecord (199, 9, "d", hash) + "xyz", { { 199, 9, "d" } } },
    };

    for (const auto& testCase : cases)
    {
        answer ("Download", [&] (const std::string& target) { return TaldorWire::frame ("Ok", { { target, testCase.data } }, Kind::binary); });
        std::vector<unsigned char> present (200, 7);
        std::vector<int> sizes (200, 7);
        std::vector<String> names (200, "x"), hashes (200, "x");

        ASSERT_TRUE (service().XreadDevicePresetInfo (&record, present.data(), sizes.data(), names.data(), hashes.data(), 200))
            << testCase.name;
        EXPECT_EQ (TaldorWire::segmentsOf (requests ("Download").back().bytes, Kind::binary).front().target, "/Dev/PresetInfo");

        for (int number = 0; number < 200; ++number)
        {
            const auto found = std::find_if (testCase.filled.begin(), testCase.filled.end(),
                                             [number] (const Filled& filled) { return filled.number == number; });
            const auto index = (size_t) number;

            if (found == testCase.filled.end())
            {
                EXPECT_TRUE (present[index] == 255 && sizes[index] == 0 && names[index].isEmpty() && hashes[index].isEmpty())
                    << testCase.name << " " << number;
                continue;
            }

            EXPECT_EQ (present[index], 0) << testCase.name;
            EXPECT_EQ (sizes[index], found->size) << testCase.name;
            EXPECT_EQ (names[index].toStdString(), found->name) << testCase.name;
            EXPECT_EQ (hashes[index].toStdString(), hash) << testCase.name;
        }
    }
}

// Preset 200 has no target: refused with a line before anything is looked up or sent.
TEST_F (TaldorTransferTest, PresetIndexPastTheLastPresetIsRefused)
{
    ASSERT_NO_FATAL_FAILURE (start());
    LogCapture log;
    const unsigned char image[4] = { 1, 2, 3, 4 };
    std::vector<unsigned char> buffer (16);

    for (uint16 index : { (uint16) 200, (uint16) 65535 })
    {
        EXPECT_FALSE (service().XloadDevicePresetData (&record, index, image, 4));
        EXPECT_FALSE (service().XreadDevicePresetData (&record, index, buffer.data(), 16));
    }

    EXPECT_TRUE (device->frames().empty());
    EXPECT_EQ (log.count ("XTaldorService->XloadDevicePresetData: Invalid preset index"), 2);
    EXPECT_EQ (log.count ("XTaldorService->XreadDevicePresetData: Invalid preset index"), 2);
    EXPECT_TRUE (progress.taken().empty());
}

// Each image goes in one binary message of its command word and target, unchanged, between a
// start and an end report.
TEST_F (TaldorTransferTest, SingleMessageUploads)
{
    ASSERT_NO_FATAL_FAILURE (start());
    using Load = std::function<bool (XTaldorService&, XDeviceID*, const unsigned char*, uint32)>;
    const struct { const char* command; const char* target; int step; Load load; } uploads[] = {
        { "Upload", "/Dev/Netlist", 257, [] (XTaldorService& s, XDeviceID* d, const unsigned char* b, uint32 n) { return s.XloadDeviceNetlist (d, b, n); } },
        { "Upload", "/Dev/Schematic", 259, [] (XTaldorService& s, XDeviceID* d, const unsigned char* b, uint32 n) { return s.XloadDeviceSchematic (d, b, n); } },
        { "Upload", "/Dev/SlotInfo", 832, [] (XTaldorService& s, XDeviceID* d, const unsigned char* b, uint32 n) { return s.XloadDeviceCardConfigInfo (d, b, n); } },
        { "Upload", "/Dev/Preset/1", 261, [] (XTaldorService& s, XDeviceID* d, const unsigned char* b, uint32 n) { return s.XloadDevicePresetData (d, 0, b, n); } },
        { "Upload", "/Dev/Preset/200", 261, [] (XTaldorService& s, XDeviceID* d, const unsigned char* b, uint32 n) { return s.XloadDevicePresetData (d, 199, b, n); } },
        { "Upload", "/Dev/3rdPartyConfig", 489, [] (XTaldorService& s, XDeviceID* d, const unsigned char* b, uint32 n) { return s.XloadDevice3rdPartyConfig (d, b, n); } },
        { "ProjectGroup", "/Dev/GroupID", 697, [] (XTaldorService& s, XDeviceID* d, const unsigned char* b, uint32 n) { return s.XloadDeviceGroupID (d, b, n); } },
        { "Upload", "/Dev/Firmware", 623, [] (XTaldorService& s, XDeviceID* d, const unsigned char* b, uint32 n) { return s.XloadDeviceFirmware (d, b, n); } },
    };
    // Two group IDs, most significant byte first.
    const std::string image ("\x00\x00\x01\x02\x03\x04\x05\x06\x00\x00\x0D\x1B\x00\xFF\x0D\x0A", 16);

    for (const auto& upload : uploads)
    {
        EXPECT_TRUE (upload.load (service(), &record, bytesOf (image), 16)) << upload.target;
        const auto sent = requests (upload.command);
        ASSERT_FALSE (sent.empty());
        EXPECT_EQ (sent.back().bytes, TaldorWire::frame (upload.command, { { upload.target, image } }, Kind::binary));
        expectProgress (progress.taken(), fullRun (label (upload.step), {}));
    }

    device->setReply ("Upload", TaldorWire::frame ("Error", { { "/Int/Error", "3" } }));
    EXPECT_FALSE (service().XloadDeviceNetlist (&record, bytesOf (image), 16));
    const auto reports = progress.taken();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_TRUE (reports.front().started);
}

TEST_F (TaldorTransferTest, DeleteFileSendsThePathWithZeroAndAMissingFileCountsAsDeleted)
{
    ASSERT_NO_FATAL_FAILURE (start());
    EXPECT_TRUE (service().XdeleteDeviceFile (&record, "/root/data/Generic.xml"));
    ASSERT_EQ (requests ("DeleteFile").size(), 1u);
    EXPECT_EQ (requests ("DeleteFile").front().bytes, TaldorWire::frame ("DeleteFile", { { "/root/data/Generic.xml", "0" } }, Kind::string));

    // A device without the file answers "no such file" (8): the file is gone, as asked. Any other
    // error is a failure.
    struct Row { const char* code; bool deleted; };
    for (const Row row : { Row { "3", false }, Row { "8", true }, Row { "10", false } })
    {
        SCOPED_TRACE (row.code);
        device->setReply ("DeleteFile", TaldorWire::frame ("Error", { { "/Int/Error", row.code } }));
        LogCapture log;
        EXPECT_EQ (service().XdeleteDeviceFile (&record, "/root/data/Generic.xml"), row.deleted);
        EXPECT_EQ (log.contains ("XTaldorService->XdeleteDeviceFile: Error sending file delete message"), ! row.deleted);
    }
}

// A file the device does not have is an answer, not a fault: no information and no error line.
// Any other refusal is logged with its code.
TEST_F (TaldorTransferTest, FileInfoOfAMissingFileIsNoneWithoutAnErrorLine)
{
    ASSERT_NO_FATAL_FAILURE (start());
    struct Row { const char* code; bool logged; };
    for (const Row row : { Row { "8", false }, Row { "3", true } })
    {
        SCOPED_TRACE (row.code);
        device->setReply ("GetFileInfo", TaldorWire::frame ("Error", { { "/Int/Error", row.code } }));
        uint32 size = 7;
        String hash ("old");
        LogCapture log;
        EXPECT_FALSE (service().XreadDeviceFileInfo (&record, "/root/data/PalvetConfig.xml", size, hash));
        EXPECT_EQ (size, 0u);
        EXPECT_EQ (hash, String());
        EXPECT_EQ (log.contains ("XTaldorService->XreadDeviceFileInfo"), row.logged) << log.text();
    }
}

// No device: the uploads fail quietly, the reads with their null-device line; an "Error" reply
// fails a read with its TCP line.
TEST_F (TaldorTransferTest, NullDeviceAndErrorReply)
{
    ASSERT_NO_FATAL_FAILURE (start());
    LogCapture log;
    const unsigned char byte = 1;
    std::vector<unsigned char> buffer (8);

    EXPECT_FALSE (service().XloadDeviceNetlist (nullptr, &byte, 1));
    EXPECT_FALSE (service().XloadDeviceFile (nullptr, "/p", &byte, 1));
    EXPECT_FALSE (service().XdeleteDeviceFile (nullptr, "/p"));
    EXPECT_FALSE (log.contains ("XTaldorService"));

    XDeviceID notTaldor;
    EXPECT_FALSE (service().XreadDeviceNetlist (&notTaldor, buffer.data(), 8));
    EXPECT_TRUE (log.contains ("XTaldorService::XreadDeviceNetlist: Null device to send to! Operation aborted!"));

    device->setReply ("Download", TaldorWire::frame ("Error", { { "/Int/Error", "3" } }));
    EXPECT_FALSE (service().XreadDeviceSchematic (&record, buffer.data(), 8));
    EXPECT_TRUE (log.contains ("XTaldorService->XreadDeviceSchematic: Error writing TCP message to remote. Checking whether need to retry..."));
    EXPECT_TRUE (progress.taken().size() == 1);
}
