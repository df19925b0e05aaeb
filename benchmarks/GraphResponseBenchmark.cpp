/*
 * Fills a magnitude curve and a phase curve in two ways from one set of bands, as two benchmarks
 * whose times are to be divided by hand. xeightBands feeds both, so the band count and settings
 * stay equal. The first hands the bands to XcomputeResponse in each iteration; the second turns
 * them into sections and angle tables once, then times only the summing over sections and points.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphResponse.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

// The recomputation of an 8-band parametric equaliser on a 650-pixel plot (what every drag of a
// band costs), beside a bare loop of the same section formula over the same points with the
// coefficients and the points' angles made beforehand. The goal is a ratio within 1.5.
namespace
{
constexpr int C_plotWidth = 650;
constexpr int C_bandCount = 8;

XGUIControlGraphResponse::XGraphBands xeightBands()
{
    XGUIControlGraphResponse::XGraphBands bands;
    for (int k = 0; k < C_bandCount; ++k)
    {
        // Signs alternate while the size grows: 3, -4, 5 and so on to -10 for the last band.
        bands.display[0][(size_t) k] = (k % 2 == 0 ? 1.0 : -1.0) * (3.0 + k);
        bands.display[1][(size_t) k] = 40.0 * std::pow (2.0, k * 1.2);
        bands.display[2][(size_t) k] = 0.5 + 0.25 * k;
    }
    return bands;
}

void GraphResponseEightBands (benchmark::State& state)
{
    XGUIControlGraphResponse response;
    const auto bands = xeightBands();
    std::vector<double> magnitude (C_plotWidth), phase (C_plotWidth);

    for (auto _ : state)
    {
        response.XcomputeResponse (KorvelControlGraphTypeParametric, C_bandCount, bands, C_plotWidth,
                                   magnitude.data(), phase.data());
        benchmark::DoNotOptimize (magnitude.data());
        benchmark::DoNotOptimize (phase.data());
        benchmark::ClobberMemory();
    }
}

void GraphResponseBareBiquadLoop (benchmark::State& state)
{
    struct Section { double b0, b1, b2, a1, a2; };
    std::vector<Section> sections;
    const auto bands = xeightBands();
    for (int k = 0; k < C_bandCount; ++k)
    {
        // The peaking section of a boost, as the response makes it.
        const double A = std::pow (10.0, std::abs (bands.display[0][(size_t) k]) / 40.0);
        // A takes the gain's absolute value, so cuts get the boost form too; 3 dB gives V of about
        // 1.41.
        const double V = A * A;
        const double N = bands.display[2][(size_t) k];
        // N is a width in octaves: 1 octave gives a Q of about 1.414.
        const double Q = std::pow (2.0, N / 2.0) / (std::pow (2.0, N) - 1.0);
        // The factor is half the one in the angle tables below, so K is the tangent of half the
        // band's angle; change both together.
        const double K = std::tan (0.00006545 * bands.display[1][(size_t) k]);
        const double norm = 1.0 / (1.0 + K / Q + K * K);
        const double b1 = 2.0 * (K * K - 1.0) * norm;
        sections.push_back ({ (1.0 + V * K / Q + K * K) * norm, b1, (1.0 - V * K / Q + K * K) * norm, b1,
                              (1.0 - K / Q + K * K) * norm });
    }

    std::vector<double> cosines (C_plotWidth), sines (C_plotWidth);
    for (int i = 0; i < C_plotWidth; ++i)
    {
        // The integer division gives 216 points per decade: i = 216 is 200, and the last point
        // about 20214.
        const double f = 20.0 * std::pow (10.0, (double) i / (C_plotWidth / 3));
        cosines[(size_t) i] = std::cos (0.0001309 * f);
        sines[(size_t) i] = std::sin (0.0001309 * f);
    }

    std::vector<double> magnitude (C_plotWidth), phase (C_plotWidth);

    for (auto _ : state)
    {
        // The loop below accumulates, so each iteration must start from zero.
        std::fill (magnitude.begin(), magnitude.end(), 0.0);
        std::fill (phase.begin(), phase.end(), 0.0);
        for (const auto& q : sections)
            for (int i = 0; i < C_plotWidth; ++i)
            {
                const double c = cosines[(size_t) i], s = sines[(size_t) i];
                // The double-angle identity avoids a further cosine call.
                const double c2 = c * c - s * s;
                const double nr = q.b0 * c2 + q.b1 * c + q.b2;
                const double ni = -(2.0 * q.b0 * c * s + q.b1 * s);
                const double dr = c2 + q.a1 * c + q.a2;
                const double di = -(2.0 * c * s + q.a1 * s);
                // Sections in series multiply, so their decibels and angles add.
                magnitude[(size_t) i] += 20.0 * std::log10 (std::sqrt ((nr * nr + ni * ni) / (dr * dr + di * di)));
                phase[(size_t) i] += std::atan2 (ni * dr - nr * di, nr * dr + ni * di);
            }
        benchmark::DoNotOptimize (magnitude.data());
        benchmark::DoNotOptimize (phase.data());
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (GraphResponseEightBands);
BENCHMARK (GraphResponseBareBiquadLoop);
