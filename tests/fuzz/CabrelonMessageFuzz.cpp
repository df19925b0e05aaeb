/*
 * Turns one fuzzer input into a byte vector and passes it first to static header readers, then
 * through one xreadAs call per message type. Each of those calls works on its own copy of the
 * input with its own message object, so what one type writes into the bytes does not reach the
 * next. The lambdas in xreadAll make the type-specific reads, and many of them put their results
 * in output variables that xreadAll declares once. Those variables keep earlier values, so a
 * read's outputs are checked only after that read reported success.
 */
#include "KorvelJuceHeader.h"
#include "KorvelID/XCabrelonDeviceID.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonCPUMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDSPMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDeviceInfoMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonInfoMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonLoadMessage.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonSettingMessage.h"
#include "KorvelUtility/XLogger.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <vector>

// Received Cabrelon frames: the input is one frame as a peer sends it. It goes to the header
// readers and, laid over a heap copy of exactly its bytes, to every message kind's readers, so
// that any read past the bytes that arrived is an overread. What the readers hand out (data
// positions and sizes) must lie inside the frame.
namespace
{
    using Bytes = std::vector<unsigned char>;

    // A range ending exactly at the frame's end passes: in a 100-byte frame, offset 90 with size
    // 10 gives 100 and is accepted, size 11 is not.
    void xcheckInside (const Bytes& frame, const unsigned char* data, uint64 size)
    {
        // The lower bound has to be tested first. For a pointer 4 bytes before the frame, the cast
        // difference is 2^64 - 4, and adding a size of 10 would wrap to 6 and pass.
        xcheck (data >= frame.data() && (uint64) (data - frame.data()) + size <= frame.size());
    }

    // A kind laid over a fresh copy of the frame (laying a kind over bytes writes its header).
    template <typename M, typename Read, typename... Args>
    void xreadAs (const Bytes& input, Read read, Args... args)
    {
        // Declared before the message so that the bytes outlive the object laid over them.
        Bytes frame (input);
        // With an empty pack this still defines a value-initialised object, not a function. The
        // one call that passes an argument gives 40 to its type's constructor.
        M message (args...);
        unsigned short offset = 0;

        // The result decides only whether the checks in this block run.
        if (message.XinitializeMessage (&offset, frame.data(), (unsigned int) frame.size()))
        {
            xcheck (offset <= frame.size());
            // The result is dropped, so a frame with a wrong checksum goes on to the readers as
            // well.
            message.XvalidateMessageCRC();
            const auto secret = message.XgetSecretRange();
            // Added in 64 bits, so a large start and length cannot wrap round to a small sum.
            xcheck ((uint64) secret.start + secret.length <= frame.size());
        }

        // Runs even when XinitializeMessage returned false, so a reader must also cope with a
        // frame its own type rejected.
        read (message, frame);
    }

    void xreadAll (const Bytes& input)
    {
        // An empty input reaches the header readers as a null pointer with size 0, which they must
        // accept.
        const auto* raw = input.empty() ? nullptr : input.data();
        const auto size = (unsigned int) input.size();
        XCabrelonMessage::XgetDeviceID (raw, size);
        XCabrelonMessage::XgetPortType (raw, size);
        XCabrelonMessage::XgetPayloadType (raw, size);
        XCabrelonMessage::XgetResultCode (raw, size);
        XCabrelonMessage::XisSelfBroadcastMessage (raw, size);
        // Taken from the frame itself, so the segment readers below are asked for the very
        // sequence number the frame carries.
        const auto requested = XCabrelonCPUMessage::XgetCPUPayloadSequence (raw, size);
        XCabrelonCPUMessage::XgetCPUCommand (raw, size);
        XCabrelonCPUMessage::XgetCPUPresetNumber (raw, size);

        // Without bytes there is no frame to lay a kind over (given no buffer, a kind makes its own).
        if (input.empty())
            return;

        // The full size of a read transfer, as a requester would know it.
        const unsigned int fullSize = size >= 4 ? XCabrelonPayload::XreadUInt32 (raw + size - 4) % 300000u : 0u;

        String text, other;
        unsigned short a = 0, b = 0, c = 0;
        unsigned int number = 0;
        // Readers get this array as a bare pointer without a length, so 80 bytes must cover the
        // most that a reader given it writes.
        unsigned char bytes[80] = {};
        int value = 0;
        XCabrelonParameterAddress address;

        xreadAs<XCabrelonCPUCommandMessage> (input, [&] (auto& m, auto&) { m.XreadCommand (&a, &b, &c); });
        xreadAs<XCabrelonCPUActionMessage> (input, [&] (auto& m, auto&) { m.XreadAction (bytes); });
        xreadAs<XCabrelonSYSMessageGeneric> (input, [&] (auto& m, auto&) { m.XreadData (bytes); }, 40);
        xreadAs<XCabrelonDSPReadMessage> (input, [&] (auto& m, auto&) { m.XreadDSPParameter (&address); });
        xreadAs<XCabrelonDSPWriteMessage> (input, [&] (auto& m, auto&) { m.XreadDSPParameter (&address, &value); });
        xreadAs<XCabrelonDSPMultiReadMessage> (input, [&] (auto& m, auto&) {
            // Every index below the held count must be readable; a single refusal fails the run.
            for (unsigned short i = 0; i < m.XreadNumberOfParametersHeld(); ++i)
                xcheck (m.XreadDSPParameter (i, &address));
            // With indexes counted from 0, this asks for the one just past the stated count: 5
            // when the count is 5. Its result is not checked.
            m.XreadDSPParameter (m.XreadNumberOfParameters(), &address);
        });
        xreadAs<XCabrelonDSPMultiWriteMessage> (input, [&] (auto& m, auto&) {
            for (unsigned short i = 0; i < m.XreadNumberOfParametersHeld(); ++i)
                xcheck (m.XreadDSPParameter (i, &address, &value));
            m.XreadDSPParameter (m.XreadNumberOfParameters(), &address, &value);
        });
        xreadAs<XCabrelonCTRLMessage> (input, [&] (auto& m, auto&) { m.XreadDSPRW(); m.XreadDSPParameter (&address, &value); });
        xreadAs<XCabrelonCTRLMultiMessage> (input, [&] (auto& m, auto&) {
            // Tries indexes 0 to 70 whatever count the frame states, before the size is reduced
            // below.
            for (unsigned short i = 0; i < 71; ++i)
                m.XreadDSPParameter (i, &address, &value);
            // Halves the size the message works with, 101 becoming 50. The held count is read
            // again afterwards and must fit the reduced size.
            m.XadjustBufSize (size / 2);
            for (unsigned short i = 0; i < m.XreadNumberOfParametersHeld(); ++i)
                xcheck (m.XreadDSPParameter (i, &address, &value));
        });
        xreadAs<XCabrelonCPUDeviceInfoMessage> (input, [&] (auto& m, auto&) {
            XCabrelonDeviceID record;
            m.XreadDeviceInfo (&record);
            // The limit is 24 bytes of UTF-8, not characters: eight characters of three bytes each
            // just fit.
            xcheck (record.XgetDevicePassword().getNumBytesAsUTF8() <= 3 * 8);
        });
        xreadAs<XCabrelonCPUShortDeviceInfoMessage> (input, [&] (auto& m, auto&) { XCabrelonDeviceID record; m.XreadDeviceInfo (&record); });
        xreadAs<XCabrelonCPUEthernetInfoMessage> (input, [&] (auto& m, auto&) {
            m.XreadDeviceIpSetup (bytes, bytes + 4, bytes + 8, bytes + 12);
            // A null output must be accepted; these two calls between them leave out the second,
            // third and fourth.
            m.XreadDante1IpSetup (bytes, nullptr, bytes + 8, nullptr);
            m.XreadDante2IpSetup (bytes, bytes + 4, nullptr, bytes + 12);
        });
        xreadAs<XCabrelonCPUDevicePirlacInfoMessage> (input, [&] (auto& m, auto&) {
            bool ntp = false;
            String t[6];
            m.XreadTimeZone (&ntp, text);
            m.XreadDNSIp (bytes);
            m.XreadEmailSetting (t[0], t[1], t[2], t[3], t[4], t[5]);
        });
        xreadAs<XCabrelonCPUDataLoadMessage> (input, [&] (auto& m, auto& frame) {
            unsigned char* data = nullptr;
            unsigned short length = 0;
            if (m.XgetDataSegmentSizeAndBufferFromMessage (&a, &data, &length))
                xcheckInside (frame, data, length);
        });
        xreadAs<XCabrelonCPUZipFirmwareLoadMessage> (input, [&] (auto& m, auto&) {
            // The reader is told no capacity, so it may write at most C_segmentMaximum bytes.
            Bytes image (XCabrelonCPUZipFirmwareLoadMessage::C_segmentMaximum);
            // Set before the segment is read. The value lies between 0 and 299999: trailing bytes
            // that read as 300005 give 5.
            m.XsetupFullMessageSize (fullSize);
            unsigned short length = 0;
            // A successful read must also report the sequence number that was asked for.
            if (m.XreadDataSegment (requested, &a, image.data(), &length))
                xcheck (length <= image.size() && a == requested);
        });
        xreadAs<XCabrelonCPUSchematicLoadMessage> (input, [&] (auto& m, auto&) {
            Bytes image (XCabrelonCPUSchematicLoadMessage::C_segmentMaximum);
            m.XsetupFullMessageSize (fullSize);
            unsigned short length = 0;
            if (m.XreadDataSegment (requested, &a, image.data(), &length))
                xcheck (length <= image.size());
        });
        xreadAs<XCabrelonCPULoadBeginMessage> (input, [&] (auto& m, auto&) { m.XreadLoadType (bytes); });
        xreadAs<XCabrelonCPUFileLoadBeginMessage> (input, [&] (auto& m, auto&) { m.XreadFileInfo (text, &number, other); });
        xreadAs<XCabrelonCPUPCDataLoadMessage> (input, [&] (auto& m, auto& frame) {
            unsigned char* data = nullptr;
            if (m.XgetDataSizeAndBufferFromMessage (text, &data, &number))
                xcheckInside (frame, data, number);
        });
        xreadAs<XCabrelonCPUDeviceNameMessage> (input, [&] (auto& m, auto&) { m.XreadDeviceName (text); });
        xreadAs<XCabrelonCPUPasswordMessage> (input, [&] (auto& m, auto&) { m.XreadDevicePassword (text); });
        xreadAs<XCabrelonCPURTCMessage> (input, [&] (auto& m, auto&) { m.XreadRTCString (text); });
        xreadAs<XCabrelonCPUDeviceTimeZoneSetupMessage> (input, [&] (auto& m, auto&) { bool ntp = false; m.XreadTimeZone (&ntp, text); });
        xreadAs<XCabrelonCPUDeviceDNSSetupMessage> (input, [&] (auto& m, auto&) { m.XreadDNSIp (bytes); });
        xreadAs<XCabrelonCPUDeviceEmailSetupMessage> (input, [&] (auto& m, auto&) {
            String t[6];
            m.XreadEmailSetting (t[0], t[1], t[2], t[3], t[4], t[5]);
        });
        xreadAs<XCabrelonCPUPresetEnableMaskMessage> (input, [&] (auto& m, auto&) { m.XreadPresetMask (bytes); });
        xreadAs<XCabrelonCPUNetlistInfoMessage> (input, [&] (auto& m, auto&) { m.XreadNetlistInfo (&number, text); });
        xreadAs<XCabrelonCPUSchematicInfoMessage> (input, [&] (auto& m, auto&) { m.XreadSchematicInfo (&number, text); });
        xreadAs<XCabrelonCPUFileInfoMessage> (input, [&] (auto& m, auto&) { m.XreadFileInfo (&number, text); });
        xreadAs<XCabrelonCPUFileInfoReadMessage> (input, [&] (auto& m, auto&) { m.XreadFilename (text); });
        xreadAs<XCabrelonCPUFileDeleteMessage> (input, [&] (auto& m, auto&) { m.XreadFilename (text); });
        xreadAs<XCabrelonCPUPresetInfoMultiResponseMessage> (input, [&] (auto& m, auto&) {
            // The arrays hold 70 entries while the number passed runs from 0 to 79, so values
            // above 69 are tried too: 155 gives 75.
            unsigned char presence[70];
            String texts[70], hashes[70];
            m.XreadPresetInfo ((unsigned short) (requested % 80), presence, texts, hashes);
        });
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // A static initialiser, so the log level is set once per process, before the first frame is
    // read.
    static const bool quiet = [] { XLogger::C_CurrentLogLevel = 0; return true; }();
    ignoreUnused (quiet);

    // The cap lies above 65535, so frames longer than an unsigned short can count are still tried,
    // and the later cast of the size to unsigned int loses nothing.
    xreadAll (Bytes (data, data + jmin (size, (size_t) 70000)));
    return 0;
}
