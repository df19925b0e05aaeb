#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlValueMapping.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XKeyLabelBitmap.h"
#include "FuzzCheck.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Values of a panel file and of devices as the dial, meter and key views map them: a raw range,
// a step, a value, a multiplier, a travel and a position in pixels, a segment count, then the
// rest of the input as a key label bitmap of any length. Every mapped value stays inside its
// range, every segment count inside 0 … count, no mapping divides by zero or overflows, and the
// key drawing puts exactly the set bits of the first 384 bytes inside the 128 × 24 picture.
namespace
{
    struct Reader
    {
        const uint8_t* data;
        size_t size;
        size_t offset = 0;

        int32_t xint()
        {
            uint8_t bytes[4] = {};
            for (auto& byte : bytes)
                byte = offset < size ? data[offset++] : 0;
            int32_t value;
            std::memcpy (&value, bytes, sizeof (value));
            return value;
        }
    };

    void xcheckMappings (int minimum, int maximum, int step, int value, int multiplier, int travel, int position, int count)
    {
        const bool hasRange = XControlValueMapping::XhasRange (minimum, maximum);

        const double fraction = XControlValueMapping::XfractionOf (value, minimum, maximum);
        xcheck (fraction >= 0.0 && fraction <= 1.0);

        for (bool fromMinimum : { false, true })
        {
            const int64 offset = XControlValueMapping::XtravelOffset (travel, value, minimum, maximum, fromMinimum);
            if (travel >= 0)
                xcheck (offset >= 0 && offset <= travel);
            if (! hasRange)
                xcheck (offset == 0);
        }

        int mapped = 0;
        const bool gave = XControlValueMapping::XvalueAtTravel ((double) position, (double) travel, minimum, maximum, mapped);
        xcheck (gave == (hasRange && travel > 0));
        if (gave)
            xcheck (mapped >= minimum && mapped <= maximum);
        // A position with a fraction of a pixel, as fine adjustment gives.
        if (XControlValueMapping::XvalueAtTravel ((double) position / 64.0, (double) travel, minimum, maximum, mapped))
            xcheck (mapped >= minimum && mapped <= maximum);

        for (bool up : { false, true })
        {
            int stepped = 0;
            const bool stepOk = XControlValueMapping::XsteppedValue (value, step, multiplier, up, minimum, maximum, stepped);
            xcheck (stepOk == (step >= 1 && maximum >= minimum));
            if (stepOk)
                xcheck (stepped >= minimum && stepped <= maximum);
        }

        const int64 steps = XControlValueMapping::XoptionStepCount (minimum, maximum, step);
        xcheck (steps >= -1);
        if (steps >= 0)
            xcheck (minimum + steps * (int64) step <= maximum);

        const int lit = XControlValueMapping::XlitSegments (count, value, minimum, maximum);
        xcheck (lit >= 0 && lit <= jmax (0, count));
        if (! hasRange)
            xcheck (lit == 0);

        const int truncated = XControlValueMapping::XtruncateToInt ((double) value * 1.5);
        xcheck ((int64) truncated == jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(),
                                             (int64) std::trunc ((double) value * 1.5)));
    }

    void xcheckKeyDrawing (const uint8_t* bytes, size_t size)
    {
        // A heap block of exactly the bitmap's bytes: a read past them is an overread.
        std::vector<uint8_t> bitmap (bytes, bytes + size);
        constexpr int margin = 8;
        Image picture (Image::ARGB, XKeyLabelBitmap::C_width + margin, XKeyLabelBitmap::C_height + margin, true, SoftwareImageType());
        {
            Graphics g (picture);
            g.setColour (Colours::black);
            XKeyLabelBitmap::XdrawBitmap (g, bitmap.empty() ? nullptr : bitmap.data(), bitmap.size());
        }

        int expected = 0;
        for (size_t index = 0; index < jmin (size, (size_t) XKeyLabelBitmap::C_byteCount); ++index)
            for (int bit = 0; bit < 8; ++bit)
                expected += (bitmap[index] >> bit) & 1;

        int drawn = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getPixelAt (x, y).getAlpha() != 0)
                {
                    xcheck (x < XKeyLabelBitmap::C_width && y < XKeyLabelBitmap::C_height);
                    ++drawn;
                }
        xcheck (drawn == expected);

        // Packing the drawing again gives the same bytes for the part that was drawn.
        MemoryBlock repacked;
        Image white (Image::ARGB, XKeyLabelBitmap::C_width, XKeyLabelBitmap::C_height, true, SoftwareImageType());
        {
            Graphics g (white);
            g.fillAll (Colours::white);
            g.drawImageAt (picture, 0, 0);
        }
        XKeyLabelBitmap::XpackImage (white, 0, 0, XKeyLabelBitmap::C_width, XKeyLabelBitmap::C_height, repacked);
        xcheck (repacked.getSize() == (size_t) XKeyLabelBitmap::C_byteCount);
        const auto* packed = static_cast<const uint8_t*> (repacked.getData());
        for (size_t index = 0; index < (size_t) XKeyLabelBitmap::C_byteCount; ++index)
            xcheck (packed[index] == (index < size ? bitmap[index] : 0));
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    Reader reader { data, size };
    const int minimum = reader.xint();
    const int maximum = reader.xint();
    const int step = reader.xint();
    const int value = reader.xint();
    const int multiplier = reader.xint();
    const int travel = reader.xint();
    const int position = reader.xint();
    const int count = reader.xint();

    xcheckMappings (minimum, maximum, step, value, multiplier, travel, position, count);
    // The same values with a narrow travel and count, as a view on a page has them.
    xcheckMappings (minimum, maximum, step, value, multiplier, travel & 0x3ff, position % 2048, count & 0x3f);

    const size_t used = jmin (size, reader.offset);
    xcheckKeyDrawing (data + used, jmin (size - used, (size_t) 1024));
    return 0;
}
