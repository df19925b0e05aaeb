#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldorService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <vector>

// Replies of a device to value reads, as the Taldor service reads them: the first input byte
// picks the reply's kind (numeric or text), the second the most segments to read, the rest is
// the frame. Whatever the bytes, no more values are given than asked for, reading is the same
// twice, and every value text reads as a number that writes back to itself.
namespace
{
    std::vector<std::pair<int64, String>> xread (KorvelTaldorMessageType kind, const unsigned char* frame, uint32 length,
                                                 int most, bool& whole)
    {
        std::vector<std::pair<int64, String>> values;
        whole = XTaldorService::xreadValueReply (kind, frame, length, most, [&] (int64 key, const String& value)
        {
            values.emplace_back (key, value);
        });
        return values;
    }

    void xcheckNumber (const String& text)
    {
        const int number = XTaldorService::xparseDSPValue (text);
        xcheck (XTaldorService::xparseDSPValue (String (number)) == number);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    XLogger::C_CurrentLogLevel = 0;

    if (size < 2 || size > (1u << 20))
        return 0;

    const auto kind = (data[0] & 1) != 0 ? KorvelTaldorMessageString : KorvelTaldorMessageNumeric;
    const int most = data[1];
    const auto* frame = data + 2;
    const auto length = (uint32) (size - 2);

    bool whole = false;
    const auto values = xread (kind, frame, length, most, whole);
    xcheck ((int) values.size() <= most);

    bool again = false;
    xcheck (xread (kind, frame, length, most, again) == values && again == whole);

    // Fewer asked for: the first of the same values.
    if (! values.empty())
    {
        const auto fewer = xread (kind, frame, length, (int) values.size() - 1, again);
        xcheck (again && fewer == std::vector<std::pair<int64, String>> (values.begin(), values.end() - 1));
    }

    for (const auto& value : values)
        xcheckNumber (value.second);

    xcheckNumber (XUtility::XdecodeUTF8 (frame, (int) length));
    return 0;
}
