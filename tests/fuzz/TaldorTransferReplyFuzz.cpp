#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XLogger.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <vector>

// The replies a device sends to the transfers and settings reads. The first two input bytes
// choose the sizes the caller gives (chunk length, buffer capacity, preset count); the rest is the
// frame. Every reader gets buffers of exactly the sizes it is told, so a write past them is a
// sanitizer report; what it hands back must lie inside them.
namespace
{
    void xreadSettings (const unsigned char* frame, uint32 length)
    {
        int number = 7;
        uint32 size = 7;
        bool flag = false, flagWithData = false;
        String text ("x");
        XTaldorService::XReplyField fields[5] = { { KorvelSystemTargetCPUTemperature }, { KorvelSystemTargetDevNetlistSize },
                                                  { KorvelSystemTargetCPUBTEnable }, { KorvelSystemTargetDevProjectID },
                                                  { KorvelSystemTargetDevSchedulerEnable } };
        fields[0].number = &number;
        fields[1].size = &size;
        fields[2].flag = &flag;
        fields[3].text = &text;
        fields[4].flag = &flagWithData;
        fields[4].needsData = true;

        for (auto kind : { KorvelTaldorMessageNumeric, KorvelTaldorMessageString })
            XTaldorService::xreadSettingsReply (kind, frame, length, fields, 5);

        // A reply without the text's target leaves the caller's text as it was.
        xcheck (text == "x" || text.length() <= (int) length);
        String clock ("caller");
        if (! XTaldorService::xreadClockReply (frame, length, clock))
            xcheck (clock == "caller");

        uint32 fileSize = 0;
        String hash;
        XTaldorService::xreadFileInfoReply (frame, length, fileSize, hash);
        xcheck (hash.length() <= (int) length);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XLogger::C_CurrentLogLevel = XLogLevelNone;

    if (size < 2 || size > (size_t) 1 << 20)
        return 0;

    const uint32 chosen = (uint32) data[0] * 4 + (data[1] & 3);
    const auto count = (uint16) data[1];
    const auto* frame = data + 2;
    const auto length = (uint32) (size - 2);

    xreadSettings (frame, length);

    std::vector<unsigned char> chunk (chosen);
    XTaldorService::xreadFileChunkReply (frame, length, chunk.data(), chosen);

    std::vector<unsigned char> image (chosen);
    uint32 dataLength = 0;
    if (XTaldorService::xreadImageReply (frame, length, "/Dev/Netlist", image.data(), chosen, dataLength))
        xcheck (dataLength >= 1 && dataLength <= chosen);

    std::vector<unsigned char> present (count, 255);
    std::vector<int> sizes (count, 0);
    std::vector<String> names (count), hashes (count);
    XTaldorService::xreadPresetInfoReply (frame, length, present.data(), sizes.data(), names.data(), hashes.data(), count);

    for (size_t index = 0; index < count; ++index)
    {
        xcheck (present[index] == 0 || present[index] == 255);
        xcheck (index < 200 || present[index] == 255);
        xcheck (names[index].getNumBytesAsUTF8() <= 96 && hashes[index].getNumBytesAsUTF8() <= 96);
    }

    return 0;
}
