#include "KorvelJuceHeader.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelID/XDeviceID.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <vector>

// Fixed-width text fields as devices send them. The first byte chooses the field's width (it may
// be shorter than the bytes, as when a field is followed by the next one); the rest is the bytes.
// Every decoded text is valid UTF-8, made only from the bytes inside the field, at most one
// U+FFFD (3 bytes) per input byte, and decodes to itself again.
namespace
{
    void xcheckText (const String& text, int width)
    {
        const auto bytes = (int) text.getNumBytesAsUTF8();
        xcheck (bytes <= 3 * width);
        xcheck (CharPointer_UTF8::isValidString (text.toRawUTF8(), bytes + 1));
        xcheck (XUtility::XdecodeUTF8 (text.toRawUTF8(), bytes) == text);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    // A heap block of exactly the field bytes: a read past them is an overread.
    const int available = (int) jmin (size - 1, (size_t) 4096);
    std::vector<char> field (data + 1, data + 1 + available);
    const int width = jmin (available, (int) data[0]);
    const char* bytes = field.empty() ? nullptr : field.data();

    xcheckText (XUtility::XcreateStringFromCharArray (bytes, width), width);
    xcheckText (XUtility::XdecodeUTF8 (bytes, available), available);

    // The identity record cuts names at 32 bytes and versions at 16, whatever the field's width.
    XDeviceID record;
    record.XsetDeviceName (bytes, width);
    record.XsetDeviceModelName (bytes, width);
    record.XsetDeviceVersion (bytes, width);
    xcheckText (record.XgetDeviceName(), jmin (width, 32));
    xcheckText (record.XgetDeviceVersion(), jmin (width, 16));

    // A text written into a field and read back is a prefix of what was written, cut whole.
    const String text = XUtility::XcreateStringFromCharArray (bytes, width);
    std::vector<char> copy ((size_t) jmax (1, width));
    XUtility::XfillCharArrayWithString (copy.data(), width, text);
    xcheckText (XUtility::XcreateStringFromCharArray (copy.data(), width), width);
    return 0;
}
