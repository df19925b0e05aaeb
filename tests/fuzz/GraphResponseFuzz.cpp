#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphResponse.h"
#include "FuzzCheck.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

/*  Band values as a panel file and a device may deliver them, through the graph's response and
    its final curves: a graph type (one beyond the ten as well), any band count, any plot width,
    display values of any double (not-a-number and infinities included), any raw value (slopes,
    filter kinds, bypass and FIR switches outside their ranges), any gain range from the lists,
    and a custom FIR block of any length. Whatever arrives, the computation stays inside its
    tables and the final curves are finite and inside the scale.

    Layout: type, band count, width (2 bytes), top and bottom item IDs, record count; then per
    record slot, band, a 4-byte float display value and a 4-byte raw value; the rest is the
    coefficient block. */
namespace
{
    struct Reader
    {
        const uint8_t* data;
        size_t size;

        bool take (void* out, size_t count)
        {
            if (size < count)
                return false;
            std::memcpy (out, data, count);
            data += count;
            size -= count;
            return true;
        }

        uint8_t byte()
        {
            uint8_t b = 0;
            take (&b, 1);
            return b;
        }
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static XGUIControlGraphResponse response;
    Reader reader { data, size };

    const int type = reader.byte() % 11;
    const int bandCount = reader.byte();
    uint16_t widthBits = 0;
    reader.take (&widthBits, sizeof (widthBits));
    // The FIR types cost taps times pixels; a narrower plot keeps the fuzzer fast.
    const int width = (type == 8 || type == 9) ? widthBits % 97 : widthBits % 700;

    double maximum = 40, minimum = -40;
    XGUIControlGraphScale::XmaxGainOfItemID (reader.byte() % 11, maximum);
    XGUIControlGraphScale::XminGainOfItemID (reader.byte() % 10, minimum);

    XGUIControlGraphResponse::XGraphBands bands;
    const int records = reader.byte();
    for (int r = 0; r < records; ++r)
    {
        const int slot = reader.byte() % XGUIControlGraphResponse::C_slotCount;
        const int band = reader.byte() % XGUIControlGraphResponse::C_bandPlaceCount;
        float display = 0;
        int32_t raw = 0;
        if (! reader.take (&display, sizeof (display)) || ! reader.take (&raw, sizeof (raw)))
            break;
        bands.display[(size_t) slot][(size_t) band] = (double) display;
        bands.raw[(size_t) slot][(size_t) band] = raw;
    }

    MemoryBlock coefficients (reader.data, reader.size);
    bands.coefficients = &coefficients;

    std::vector<double> magnitude ((size_t) width + 1, 0.0), phase ((size_t) width + 1, 0.0);
    response.XcomputeResponse ((KorvelControlGraphType) type, bandCount, bands, width, magnitude.data(), phase.data());
    // Either output may be left out.
    response.XcomputeResponse ((KorvelControlGraphType) type, bandCount, bands, width, nullptr, phase.data());

    bool available[XGUIControlGraphResponse::C_graphTypeCount] {};
    const double* magnitudes[XGUIControlGraphResponse::C_graphTypeCount] {};
    const double* phases[XGUIControlGraphResponse::C_graphTypeCount] {};
    if (type < XGUIControlGraphResponse::C_graphTypeCount)
    {
        available[type] = true;
        magnitudes[type] = magnitude.data();
        phases[type] = phase.data();
    }

    std::vector<double> finalMagnitude ((size_t) width + 1, 0.0), finalPhase ((size_t) width + 1, 0.0);
    XGUIControlGraphResponse::XcombineResponses (width, available, magnitudes, phases, minimum, maximum,
                                                 finalMagnitude.data(), finalPhase.data());

    for (int i = 0; i < width; ++i)
    {
        xcheck (finalMagnitude[(size_t) i] >= minimum && finalMagnitude[(size_t) i] <= maximum);
        xcheck (std::abs (finalPhase[(size_t) i]) <= 3.1415998935699463);
    }

    // The axis takes any value as a frequency or a column.
    for (int i = 0; i < jmin (width, 4); ++i)
    {
        const double x = XGUIControlGraphScale::XfrequencyToX (bands.display[1][(size_t) i], width);
        const double f = XGUIControlGraphScale::XxToFrequency (bands.display[2][(size_t) i], width);
        xcheck (! std::isnan (x) && x >= 30.0);
        xcheck (f >= 20.0 && f <= 20000.0 * (1.0 + 1e-12));
    }

    return 0;
}
