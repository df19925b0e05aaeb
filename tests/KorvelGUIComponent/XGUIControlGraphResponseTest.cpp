/*
 * Runs the response calculation for each control type from 0 to 9 and compares the resulting
 * curves, pixel by pixel, with values known from filter theory. A test fills a Bands object
 * through a helper, hands it to ResponseProbe and gets back one decibel value and one phase in
 * radians for each pixel. Corner and centre frequencies mostly sit on four fixed pixels, so that
 * the exact point can be read without interpolation. The later tests call the static helpers
 * directly: band tables, tap counts, frequency limits and the sum of several curves. No state
 * passes from one test to another.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphResponse.h"
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <vector>

/*  The response is checked against what filter theory says of each design, not against the
    formulas of the code: a peak of G dB at its centre, a shelf at half its gain at its corner,
    an all-pass of unit magnitude, Butterworth corners at -3 dB and Linkwitz-Riley corners at
    -6 dB whose high and low halves add up to an all-pass, a windowed-sinc low-pass at half
    amplitude on its edge, a two-tap average that follows cos (pi f / fs). */
namespace
{
    // 301 pixels: a third of 100, so pixels 0, 100, 200 and 300 lie at 20, 200, 2000 and 20000 Hz.
    constexpr int C_width = 301;
    // Each decade takes 100 pixels, so pixel i lies at 20 * 10^(i / 100) Hz. These indices hold
    // for a width of C_width only; a test that asks for another width must work out its own
    // pixels.
    constexpr int C_at20 = 0, C_at200 = 100, C_at2000 = 200, C_at20000 = 300;
    constexpr double C_pi = 3.14159265358979323846;

    using Bands = XGUIControlGraphResponse::XGraphBands;

    // Both vectors are indexed by pixel and have the plot's width. Magnitude is in decibels, phase
    // in radians.
    struct Curves
    {
        std::vector<double> magnitude, phase;
    };

    // Gives the tests one call that owns its output buffers, and makes xfirBessel callable from
    // outside the class.
    class ResponseProbe : public XGUIControlGraphResponse
    {
    public:
        using XGUIControlGraphResponse::xfirBessel;

        // The type is a plain number, as the tests use it: 0 peaking, 1 high shelf, 2 low shelf, 3
        // and 4 all-pass of first and second order, 5 high-pass and 6 low-pass crossover, 7
        // graphic equaliser, 8 FIR, 9 custom FIR.
        Curves compute (int type, int bandCount, const Bands& bands, int width = C_width)
        {
            // The 99.0 is a marker: a pixel the calculation leaves unwritten keeps it and fails
            // the checks, whereas a buffer of zeros would pass for a flat curve.
            Curves curves { std::vector<double> ((size_t) width, 99.0), std::vector<double> ((size_t) width, 99.0) };
            XcomputeResponse ((KorvelControlGraphType) type, bandCount, bands, width, curves.magnitude.data(),
                              curves.phase.data());
            return curves;
        }
    };

    // Fills band 0 only. A test with two bands sets index 1 itself and passes a band count of 2.
    Bands band (double gain, double frequency, double bandwidth)
    {
        Bands bands;
        bands.display[XControlGraphID::SlotGain][0] = gain;
        bands.display[XControlGraphID::SlotFrequency][0] = frequency;
        bands.display[XControlGraphID::SlotBandwidth][0] = bandwidth;
        return bands;
    }

    // The slope counts from 0 and stands for the order less one, so slope 3 is order 4. Kind 0
    // switches the band off, 1 is Butterworth and 2 is Linkwitz-Riley. Both go into raw as
    // integers, while the frequency goes into display.
    Bands crossover (double frequency, int slope, int kind)
    {
        Bands bands;
        bands.display[XControlGraphID::SlotFrequency][0] = frequency;
        bands.raw[XControlGraphID::SlotSlope][0] = slope;
        bands.raw[XControlGraphID::SlotFilterType][0] = kind;
        return bands;
    }

    double frequencyOf (int pixel)    { return XGUIControlGraphResponse::XgetPointFrequency (pixel, C_width); }

    // A tolerance of 0.0 demands exact zeros, which suits bands that must not be computed at all.
    // A failing ASSERT leaves this helper at the first bad pixel but does not end the test that
    // called it.
    void expectFlat (const Curves& curves, double tolerance)
    {
        for (size_t i = 0; i < curves.magnitude.size(); ++i)
        {
            ASSERT_NEAR (curves.magnitude[i], 0.0, tolerance) << "pixel " << i;
            ASSERT_NEAR (curves.phase[i], 0.0, tolerance) << "pixel " << i;
        }
    }

    // Turns a decibel and phase pair back into a complex gain, because two filters in parallel add
    // as complex numbers and not in decibels. For example, -6.02 dB at a phase of pi / 2 becomes
    // 0.5i.
    std::complex<double> complexOf (const Curves& curves, size_t i)
    {
        return std::polar (std::pow (10.0, curves.magnitude[i] / 20.0), curves.phase[i]);
    }

    // Builds a coefficient block in the byte order that the custom FIR type reads: 1.0f is stored
    // as the bytes 3F 80 00 00 whatever the byte order of the host.
    MemoryBlock bigEndianFloats (std::initializer_list<float> values)
    {
        MemoryBlock block;
        for (float value : values)
        {
            uint32 bits;
            // The bits are copied into an integer before the swap, since a swapped pattern held in
            // a float might be altered on its way, and a pointer cast would break the aliasing
            // rules.
            std::memcpy (&bits, &value, sizeof (bits));
            const uint32 swapped = ByteOrder::swapIfLittleEndian (bits);
            block.append (&swapped, sizeof (swapped));
        }
        return block;
    }
}

TEST (XGUIControlGraphResponseTest, PointsSpreadOverThreeDecades)
{
    // A decade is a third of the width, here 100 pixels. At a width of 2 it shrinks to a single
    // pixel, which is why pixel 1 is then expected at 20 * 10 = 200 Hz.
    EXPECT_DOUBLE_EQ (frequencyOf (C_at20), 20.0);
    EXPECT_DOUBLE_EQ (frequencyOf (C_at200), 200.0);
    EXPECT_DOUBLE_EQ (frequencyOf (C_at2000), 2000.0);
    EXPECT_DOUBLE_EQ (frequencyOf (C_at20000), 20000.0);
    // Narrower plots than three pixels still get finite, rising points.
    EXPECT_DOUBLE_EQ (XGUIControlGraphResponse::XgetPointFrequency (1, 2), 200.0);
}

TEST (XGUIControlGraphResponseTest, APeakingBandOfZeroGainIsFlat)
{
    ResponseProbe probe;
    // Both ends of the plot are covered, with a very narrow and a very wide band. At 0 dB the
    // numerator and denominator of a peaking filter are equal and cancel, so 1e-9 only has to
    // absorb rounding.
    for (double frequency : { 20.0, 1000.0, 20000.0 })
        for (double bandwidth : { 0.01, 1.0, 4.0 })
            expectFlat (probe.compute (0, 1, band (0.0, frequency, bandwidth)), 1e-9);
}

TEST (XGUIControlGraphResponseTest, APeakingBandReachesItsGainAtItsCentre)
{
    ResponseProbe probe;
    for (double gain : { 12.0, -12.0, 3.5, -24.0 })
    {
        // The centre falls exactly on pixel 200. With a centre between two pixels the nearest
        // reading would lie slightly below the gain, and 1e-6 could not be held.
        const auto curves = probe.compute (0, 1, band (gain, 2000.0, 1.0));
        EXPECT_NEAR (curves.magnitude[C_at2000], gain, 1e-6) << gain;
        // A band two decades away leaves the bottom of the range alone.
        EXPECT_NEAR (curves.magnitude[C_at20], 0.0, 0.1) << gain;
        // The peak is the largest deviation of the curve.
        for (double value : curves.magnitude)
            ASSERT_LE (std::abs (value), std::abs (gain) + 1e-9);
    }
}

TEST (XGUIControlGraphResponseTest, ACutMirrorsTheBoostOfTheSameGain)
{
    ResponseProbe probe;
    // 700 Hz falls between pixels 154 and 155, which does no harm here because the two curves are
    // compared with each other. A cut is the reciprocal of the boost, so decibels and phase both
    // change sign.
    const auto boost = probe.compute (0, 1, band (9.0, 700.0, 0.5));
    const auto cut = probe.compute (0, 1, band (-9.0, 700.0, 0.5));
    for (size_t i = 0; i < boost.magnitude.size(); ++i)
    {
        ASSERT_NEAR (boost.magnitude[i], -cut.magnitude[i], 1e-9) << i;
        ASSERT_NEAR (boost.phase[i], -cut.phase[i], 1e-9) << i;
    }
}

TEST (XGUIControlGraphResponseTest, BandsAddUpInDecibelsAndBypassedBandsAddNothing)
{
    ResponseProbe probe;
    Bands both = band (6.0, 200.0, 1.0);
    both.display[XControlGraphID::SlotGain][1] = -10.0;
    both.display[XControlGraphID::SlotFrequency][1] = 5000.0;
    both.display[XControlGraphID::SlotBandwidth][1] = 2.0;

    const auto first = probe.compute (0, 1, band (6.0, 200.0, 1.0));
    const auto second = probe.compute (0, 1, band (-10.0, 5000.0, 2.0));
    // The bands work in series: their transfer functions multiply, so their decibels add at each
    // pixel.
    const auto sum = probe.compute (0, 2, both);
    for (size_t i = 0; i < sum.magnitude.size(); ++i)
        ASSERT_NEAR (sum.magnitude[i], first.magnitude[i] + second.magnitude[i], 1e-9);

    // Band 1 keeps its -10 dB, so only the bypass flag can take it out of the sum.
    both.raw[XControlGraphID::SlotBypass][1] = 1;
    const auto bypassed = probe.compute (0, 2, both);
    for (size_t i = 0; i < sum.magnitude.size(); ++i)
        ASSERT_NEAR (bypassed.magnitude[i], first.magnitude[i], 1e-12);

    // With both bands bypassed the curves must still be written, as exact zeros; otherwise the
    // 99.0 marker would show.
    both.raw[XControlGraphID::SlotBypass][0] = 1;
    expectFlat (probe.compute (0, 2, both), 0.0);
}

TEST (XGUIControlGraphResponseTest, ShelvesStandAtHalfTheirGainOnTheCorner)
{
    ResponseProbe probe;
    for (double gain : { 12.0, -9.0 })
    {
        // On the corner a shelf has half its gain in decibels: 12 dB reads 6 and -9 dB reads -4.5.
        // Two decades lower, the high shelf has faded to nothing while the low shelf stands at its
        // full gain.
        const auto high = probe.compute (1, 1, band (gain, 2000.0, 1.0));
        EXPECT_NEAR (high.magnitude[C_at2000], gain / 2, 1e-6);
        EXPECT_NEAR (high.magnitude[C_at20], 0.0, 0.01);

        const auto low = probe.compute (2, 1, band (gain, 2000.0, 1.0));
        EXPECT_NEAR (low.magnitude[C_at2000], gain / 2, 1e-6);
        EXPECT_NEAR (low.magnitude[C_at20], gain, 0.01);
    }

    // The high shelf reaches its full gain above a low corner.
    EXPECT_NEAR (probe.compute (1, 1, band (12.0, 200.0, 1.0)).magnitude[C_at20000], 12.0, 0.05);
}

TEST (XGUIControlGraphResponseTest, FirstOrderAllPassTurnsAQuarterAtItsCorner)
{
    ResponseProbe probe;
    // The angle is in degrees, and cornerPixel is where the phase should have turned by 90
    // degrees.
    struct Case { double frequency, angle; int cornerPixel; };
    // 90 degrees keeps the corner at the band frequency; 0 degrees puts it at 20 kHz;
    // 45 degrees divides the frequency by tan (22.5 degrees).
    const Case cases[] = { { 2000.0, 90.0, C_at2000 }, { 200.0, 0.0, C_at20000 },
                           { 2000.0 * std::tan (C_pi / 8), 45.0, C_at2000 } };

    // In the third case the band frequency is 2000 * 0.4142 = 828.4 Hz, and dividing by tan (22.5
    // degrees) brings the corner back to 2000 Hz. An angle of 0 would divide by zero, hence the
    // fixed 20 kHz.
    for (const auto& c : cases)
    {
        Bands bands;
        bands.display[XControlGraphID::SlotFrequency][0] = c.frequency;
        bands.display[XControlGraphID::SlotAngle][0] = c.angle;
        const auto curves = probe.compute (3, 1, bands);

        for (double value : curves.magnitude)
            ASSERT_NEAR (value, 0.0, 1e-9);
        // Only the size of the quarter turn is checked, not its direction. The magnitude says
        // nothing about an all-pass corner, so the phase is the only way to find it.
        EXPECT_NEAR (std::abs (curves.phase[(size_t) c.cornerPixel]), C_pi / 2, 2e-4) << c.angle;
        EXPECT_LT (std::abs (curves.phase[C_at20]), std::abs (curves.phase[(size_t) c.cornerPixel]));
    }
}

TEST (XGUIControlGraphResponseTest, SecondOrderAllPassKeepsTheMagnitudeAndTurnsHalfAtItsFrequency)
{
    ResponseProbe probe;
    Bands bands = band (0.0, 2000.0, 0.1);
    const auto curves = probe.compute (4, 1, bands);

    for (double value : curves.magnitude)
        ASSERT_NEAR (value, 0.0, 1e-9);
    // Near half a turn the phase may wrap from -pi to pi, so its absolute value is taken. The
    // margin of 0.9 pi allows for a pixel that is not exactly on the turn.
    EXPECT_GT (std::abs (curves.phase[C_at2000]), 0.9 * C_pi);
    EXPECT_LT (std::abs (curves.phase[C_at20]), 0.05);
}

TEST (XGUIControlGraphResponseTest, ButterworthCornersLieAtMinusThreeDecibels)
{
    ResponseProbe probe;
    // About -3.01 dB. A Butterworth filter has this value on its corner for any order, so one
    // figure serves all eight slopes.
    const double halfPower = 10.0 * std::log10 (0.5);

    for (int slope = 0; slope < 8; ++slope)
    {
        EXPECT_NEAR (probe.compute (6, 1, crossover (2000.0, slope, 1)).magnitude[C_at2000], halfPower, 0.02) << slope;
        EXPECT_NEAR (probe.compute (6, 1, crossover (200.0, slope, 1)).magnitude[C_at200], halfPower, 0.02) << slope;
        EXPECT_NEAR (probe.compute (5, 1, crossover (20000.0, slope, 1)).magnitude[C_at20000], halfPower, 0.02) << slope;
        // The high-pass transform's rounded constant (0.00003273 for pi / 96000) moves a corner
        // far below half the sampling rate by a few hertz: 7 Hz, 0.35 %, at 2 kHz.
        EXPECT_NEAR (probe.compute (5, 1, crossover (2000.0, slope, 1)).magnitude[C_at2000], halfPower, 0.15) << slope;
    }
}

TEST (XGUIControlGraphResponseTest, CrossoversPassTheirBandAtUnitGain)
{
    ResponseProbe probe;
    // The corner is put at the far end of the plot, three decades from the pixel that is read, so
    // even the gentlest slope has reached its pass band there.
    for (int kind : { 1, 2, 3, 7 })
        for (int slope = 0; slope < 8; ++slope)
        {
            EXPECT_NEAR (probe.compute (6, 1, crossover (20000.0, slope, kind)).magnitude[C_at20], 0.0, 0.01)
                << "low-pass kind " << kind << " slope " << slope;
            EXPECT_NEAR (probe.compute (5, 1, crossover (20.0, slope, kind)).magnitude[C_at20000], 0.0, 0.01)
                << "high-pass kind " << kind << " slope " << slope;
        }
}

TEST (XGUIControlGraphResponseTest, LinkwitzRileyHalvesMeetAtMinusSixAndSumToAnAllPass)
{
    ResponseProbe probe;
    // About -6.02 dB: a Linkwitz-Riley filter is two equal Butterworth filters in series, each
    // 3.01 dB down on the corner.
    const double quarterPower = 20.0 * std::log10 (0.5);

    // Only odd slopes are used, because squaring a Butterworth filter gives an even order: slopes
    // 1, 3, 5 and 7 are orders 2, 4, 6 and 8. In orders 2 and 6 the halves are half a turn apart
    // and cancel on the corner, so the sum below leaves them out.
    for (int slope : { 1, 3, 5, 7 })
    {
        // At 20 kHz the rounded constant of the high-pass transform (see the Butterworth test)
        // moves the corner by 0.04 % only.
        const auto high = probe.compute (5, 1, crossover (20000.0, slope, 2));
        const auto low = probe.compute (6, 1, crossover (20000.0, slope, 2));
        EXPECT_NEAR (high.magnitude[C_at20000], quarterPower, 0.02) << slope;
        EXPECT_NEAR (low.magnitude[C_at20000], quarterPower, 0.02) << slope;
        EXPECT_NEAR (probe.compute (6, 1, crossover (2000.0, slope, 2)).magnitude[C_at2000], quarterPower, 0.02) << slope;

        // Order 4 (slope 3) sums in phase; order 8 (slope 7) as well.
        if (slope == 3 || slope == 7)
            for (size_t i = 0; i < high.magnitude.size(); ++i)
                ASSERT_NEAR (std::abs (complexOf (high, i) + complexOf (low, i)), 1.0, 0.005) << slope << " pixel " << i;
    }

    // Slope 3 is two second-order Butterworth sections, 80 dB a decade; slope 7 is four, 160.
    for (auto [slope, perDecade] : { std::pair { 3, 80.0 }, std::pair { 7, 160.0 } })
    {
        // Both readings lie well below the corner, where each order adds 20 dB a decade. For slope
        // 7 they are near -160 and -320 dB, so this fails if the calculation ever clips its curve
        // to the range of the plot.
        const auto high = probe.compute (5, 1, crossover (2000.0, slope, 2));
        EXPECT_NEAR (high.magnitude[C_at200] - high.magnitude[C_at20], perDecade, 1.0) << slope;
    }
}

TEST (XGUIControlGraphResponseTest, CrossoversOffBypassedOrOutOfTheirTableAddNothing)
{
    ResponseProbe probe;
    // Kind 0 and a negative kind both mean off. The tolerance is zero because no filter may be
    // evaluated for them.
    expectFlat (probe.compute (5, 1, crossover (2000.0, 3, 0)), 0.0);
    expectFlat (probe.compute (6, 1, crossover (2000.0, 3, -4)), 0.0);
    Bands bypassed = crossover (2000.0, 3, 1);
    bypassed.raw[XControlGraphID::SlotBypass][0] = 1;
    expectFlat (probe.compute (6, 1, bypassed), 0.0);
    // Valid slopes run from 0 to 7. This value and the -1 below are the nearest ones outside, and
    // they must add nothing instead of reading past the table.
    expectFlat (probe.compute (6, 1, crossover (2000.0, 8, 1)), 0.0);
    expectFlat (probe.compute (5, 1, crossover (2000.0, -1, 2)), 0.0);
}

TEST (XGUIControlGraphResponseTest, GraphicEqualiserBandsTakeTheirThirdOctaveFrequency)
{
    struct Case { int count, band; double frequency, bandwidth; };
    // The frequencies are the nominal ones, so octave band 3 is 250 Hz and not 31.5 * 8 = 252. The
    // counts 20 and 12 have no table and get 20 Hz with a bandwidth of 0.33.
    const Case cases[] = {
        { 10, 0, 31.5, 1.0 }, { 10, 3, 250.0, 1.0 }, { 10, 9, 16000.0, 1.0 },
        { 15, 0, 25.0, 0.66 }, { 15, 14, 16000.0, 0.66 },
        { 31, 0, 20.0, 0.33 }, { 31, 17, 1000.0, 0.33 }, { 31, 30, 20000.0, 0.33 },
        { 20, 0, 20.0, 0.33 }, { 20, 19, 20.0, 0.33 }, { 12, 5, 20.0, 0.33 }
    };

    for (const auto& c : cases)
    {
        // Both outputs start at 0, which no case expects, so an output left unwritten is noticed.
        double frequency = 0, bandwidth = 0;
        XGUIControlGraphResponse::XgetGraphicEQBand (c.count, c.band, frequency, bandwidth);
        EXPECT_DOUBLE_EQ (frequency, c.frequency) << c.count << "/" << c.band;
        EXPECT_DOUBLE_EQ (bandwidth, c.bandwidth) << c.count << "/" << c.band;
    }
}

TEST (XGUIControlGraphResponseTest, AGraphicEqualiserBandPeaksAtItsFrequencyWhateverSlotOneHolds)
{
    ResponseProbe probe;
    Bands bands;
    for (int k = 0; k < 31; ++k)
        bands.display[XControlGraphID::SlotFrequency][(size_t) k] = 5.0;   // ignored by this type
    // Band 17 of 31 is the 1000 Hz band. The other bands have no gain set, so the peak can come
    // from this one only.
    bands.display[XControlGraphID::SlotGain][17] = 12.0;

    // At 3001 pixels a decade takes 1000, so neighbours near 1 kHz are about 2.3 Hz apart and
    // pixel 1699 lies at 1000.07 Hz. At 301 pixels the nearest point would be 1002.4 Hz, outside
    // the tolerance of 2 Hz.
    const auto curves = probe.compute (7, 31, bands, 3001);
    const auto peak = std::max_element (curves.magnitude.begin(), curves.magnitude.end()) - curves.magnitude.begin();
    EXPECT_NEAR (XGUIControlGraphResponse::XgetPointFrequency ((int) peak, 3001), 1000.0, 2.0);
    EXPECT_NEAR (curves.magnitude[(size_t) peak], 12.0, 0.01);

    // Band counts are limited to the type's range: 5 bands work as 10, where band 0 is at 31.5 Hz.
    Bands low;
    low.display[XControlGraphID::SlotGain][0] = 12.0;
    EXPECT_NEAR (probe.compute (7, 5, low).magnitude[C_at20], probe.compute (7, 10, low).magnitude[C_at20], 1e-12);
}

TEST (XGUIControlGraphResponseTest, FIRTapCountsFollowTheBandCount)
{
    // All three tables are indexed by the band count less one. More taps resolve lower
    // frequencies, so the lowest permitted edge falls from 1200 to 26 Hz for the high-pass and
    // from 607 to 26 Hz for the low-pass.
    const int taps[] = { 127, 255, 383, 511, 639, 767, 1023, 2047, 3071, 4095 };
    const float highPass[] = { 1200, 400, 335, 250, 180, 155, 110, 68, 38, 26 };
    const float lowPass[] = { 607, 209, 180, 139, 102, 91, 68, 50, 33, 26 };

    for (int bands = 1; bands <= 10; ++bands)
    {
        EXPECT_EQ (XGUIControlGraphResponse::XgetFIRTapCount (8, bands), taps[bands - 1]);
        // The custom type has one tap more than the designed one, 128 to 4096. The limits below
        // are looked up with the odd count of the designed type.
        EXPECT_EQ (XGUIControlGraphResponse::XgetFIRTapCount (9, bands), taps[bands - 1] + 1);

        float h = 0, l = 0;
        XGUIControlGraphResponse::XgetFIRFrequencyLimits ((unsigned) taps[bands - 1], h, l);
        EXPECT_EQ (h, highPass[bands - 1]) << bands;
        EXPECT_EQ (l, lowPass[bands - 1]) << bands;
    }

    // Band counts outside 1 to 10 are brought to the nearest end of the table, and a type that is
    // no FIR has 0 taps.
    EXPECT_EQ (XGUIControlGraphResponse::XgetFIRTapCount (8, 0), 127);
    EXPECT_EQ (XGUIControlGraphResponse::XgetFIRTapCount (8, 200), 4095);
    EXPECT_EQ (XGUIControlGraphResponse::XgetFIRTapCount (7, 3), 0);
}

TEST (XGUIControlGraphResponseTest, AnFIRWithBothSwitchesOffIsAUnitImpulse)
{
    ResponseProbe probe;
    Bands bands;
    // Edges are set but neither switch is, so the edges must have no effect. The phase has to be
    // zero as well, which means that the impulse shows no delay.
    bands.display[9][0] = 1000.0;
    bands.display[10][0] = 5000.0;
    for (int count : { 1, 10 })
        expectFlat (probe.compute (8, count, bands), 0.0);
}

TEST (XGUIControlGraphResponseTest, AnFIRLowPassIsHalfAmplitudeAtItsEdge)
{
    ResponseProbe probe;
    Bands bands;
    // Raw slot 8 switches the low-pass on and display slot 10 holds its edge; slots 7 and 9 do the
    // same for the high-pass.
    bands.raw[8][0] = 1;
    bands.display[10][0] = 2000.0;
    // Four bands give 511 taps, whose limits are 250 Hz for the high-pass and 139 Hz for the
    // low-pass. The edges in this test lie above them and are used as given.
    const auto low = probe.compute (8, 4, bands);
    EXPECT_NEAR (low.magnitude[C_at200], 0.0, 0.01);
    EXPECT_NEAR (low.magnitude[C_at2000], 20.0 * std::log10 (0.5), 0.1);
    EXPECT_LT (low.magnitude[C_at20000], -90.0);

    Bands high;
    high.raw[7][0] = 1;
    high.display[9][0] = 2000.0;
    const auto highCurve = probe.compute (8, 4, high);
    EXPECT_NEAR (highCurve.magnitude[C_at20000], 0.0, 0.01);
    EXPECT_NEAR (highCurve.magnitude[C_at2000], 20.0 * std::log10 (0.5), 0.1);
    EXPECT_LT (highCurve.magnitude[C_at200], -90.0);

    // A band-pass passes its middle; one whose edges cross is silent.
    Bands pass;
    pass.raw[7][0] = pass.raw[8][0] = 1;
    pass.display[9][0] = 1000.0;
    pass.display[10][0] = 4000.0;
    const auto passCurve = probe.compute (8, 4, pass);
    EXPECT_NEAR (passCurve.magnitude[C_at2000], 0.0, 0.01);
    EXPECT_LT (passCurve.magnitude[C_at200], -90.0);
    // The low-pass edge is now below the high-pass edge of 1000 Hz, so nothing is left to pass.
    // The -80 dB expected is the value given to a silent filter and not a floor of the curve,
    // since the stop bands above fall under -90 dB.
    pass.display[10][0] = 900.0;
    for (double value : probe.compute (8, 4, pass).magnitude)
        ASSERT_EQ (value, -80.0);
}

TEST (XGUIControlGraphResponseTest, FIREdgesBelowTheirLimitAreRaisedToIt)
{
    ResponseProbe probe;
    Bands below, atLimit;
    // One band means 127 taps, so 100 Hz is raised to 607 Hz. Both designs then start from the
    // same numbers, which is why the curves can be compared for exact equality.
    below.raw[8][0] = atLimit.raw[8][0] = 1;
    below.display[10][0] = 100.0;
    atLimit.display[10][0] = 607.0;
    EXPECT_EQ (probe.compute (8, 1, below).magnitude, probe.compute (8, 1, atLimit).magnitude);

    // A NaN compares false with any number, so a plain "less than the limit" test would let it
    // through into the coefficients. It must end at the limit too.
    below.display[10][0] = std::nan ("");
    EXPECT_EQ (probe.compute (8, 1, below).magnitude, probe.compute (8, 1, atLimit).magnitude);
}

TEST (XGUIControlGraphResponseTest, CustomFIRCoefficientsAreBigEndianFloats)
{
    ResponseProbe probe;
    Bands bands;

    const MemoryBlock impulse = bigEndianFloats ({ 1.0f });
    // Bands holds only a pointer, so the block has to outlive the call to compute. Read in the
    // wrong byte order, 1.0f would be a tiny number and the curve would lie far below 0 dB.
    bands.coefficients = &impulse;
    expectFlat (probe.compute (9, 1, bands), 0.0);

    // A two-tap average: |H| = cos (pi f / fs), phase -pi f / fs, at the point's whole hertz.
    const MemoryBlock average = bigEndianFloats ({ 0.5f, 0.5f });
    bands.coefficients = &average;
    const auto curves = probe.compute (9, 1, bands);
    for (int i : { C_at20, C_at200, C_at2000, C_at20000 })
    {
        // The cast drops the fraction just as the calculation does, so a point computed a hair
        // under 200 Hz counts as 199 in both. At 20 kHz the angle is 75 degrees, which gives
        // -11.74 dB and a phase of -1.309.
        const double f = (int) frequencyOf (i);
        EXPECT_NEAR (curves.magnitude[(size_t) i], 20.0 * std::log10 (std::cos (C_pi * f / 48000.0)), 1e-5) << f;
        EXPECT_NEAR (curves.phase[(size_t) i], -C_pi * f / 48000.0, 1e-5) << f;
    }

    // A block that is not a whole number of floats reads the whole ones; none at all is silent.
    MemoryBlock ragged = bigEndianFloats ({ 1.0f });
    // The block now has 6 bytes: one whole float and 2 left over. Rounding the count up would read
    // beyond the end of the block.
    ragged.append ("\x40\x00", 2);
    bands.coefficients = &ragged;
    expectFlat (probe.compute (9, 1, bands), 0.0);
    // Having no block differs from having a unit impulse: all taps are zero, so the magnitude is
    // the -80 dB of a silent filter and not 0 dB.
    bands.coefficients = nullptr;
    for (double value : probe.compute (9, 1, bands).magnitude)
        ASSERT_EQ (value, -80.0);
}

TEST (XGUIControlGraphResponseTest, CustomFIRReadsNoMoreThanTheRegisterHolds)
{
    ResponseProbe probe;
    // 5000 zeroed floats, 904 more than the 4096 taps of the longest filter.
    MemoryBlock huge ((size_t) 4 * 5000, true);
    // A delayed impulse at tap 4095 (inside the 4096 taps of ten bands) is a pure delay.
    const MemoryBlock one = bigEndianFloats ({ 1.0f });
    // The offset is in bytes, so this writes float 4095, the last one to be read. If the count
    // were one short the filter would have no non-zero tap and the curve would be silent. The
    // phase is not checked, as the delay makes it turn many times.
    huge.copyFrom (one.getData(), 4 * 4095, 4);
    Bands bands;
    bands.coefficients = &huge;
    const auto curves = probe.compute (9, 10, bands);
    for (double value : curves.magnitude)
        ASSERT_NEAR (value, 0.0, 1e-6);
}

TEST (XGUIControlGraphResponseTest, BesselApproximationFollowsI0)
{
    // The arguments run from 0 to large values, with two close neighbours around 3.75, where the
    // common polynomial approximation of I0 changes formula. I0 is an even function, so -5 must
    // give the same as 5.
    for (float x : { 0.0f, 0.5f, 2.0f, 3.7f, 3.8f, 8.0f, 12.265f, -5.0f })
    {
        const double exact = std::cyl_bessel_i (0.0, std::abs ((double) x));
        // The error is taken as a ratio because I0 grows like an exponential, to more than 20000
        // at 12.265, where an absolute tolerance would mean little.
        EXPECT_NEAR (ResponseProbe::xfirBessel (x) / exact, 1.0, 2e-6) << x;
    }
}

TEST (XGUIControlGraphResponseTest, FinalCurvesSumTheAvailableTypesWithinTheScale)
{
    constexpr int width = 4;
    const double peaking[width] = { 10, 30, -50, std::nan ("") };
    const double shelf[width] = { 5, 20, 5, 0 };
    const double ignored[width] = { 1000, 1000, 1000, 1000 };
    const double phaseA[width] = { 2, -2, 0.5, 0 };
    const double phaseB[width] = { 2, -2, 0.5, std::nan ("") };

    // Type 9 is marked available but has a null curve and must be skipped. Type 2 has a curve of
    // 1000s but is not available, so a single wrong addition would push a pixel to the limit.
    bool available[10] = { true, true, false, false, false, false, false, false, false, true };
    const double* magnitudes[10] = { peaking, shelf, ignored };
    const double* phases[10] = { phaseA, phaseB, ignored };

    double finalMagnitude[width], finalPhase[width];
    XGUIControlGraphResponse::XcombineResponses (width, available, magnitudes, phases, -40.0, 40.0, finalMagnitude,
                                                 finalPhase);

    // Pixel by pixel: 10 + 5 = 15, 30 + 20 = 50 is cut to 40, -50 + 5 = -45 is raised to -40, and
    // a NaN becomes the bottom of the scale.
    const double expectedMagnitude[width] = { 15, 40, -40, -40 };
    // The phase is limited and not wrapped: 2 + 2 = 4 stops at the upper limit, where wrapping
    // would give -2.28. The limit is the float nearest 3.1416, slightly above pi, and a NaN
    // becomes 0.
    const double expectedPhase[width] = { 3.1415998935699463, -3.1415998935699463, 1.0, 0.0 };
    for (int i = 0; i < width; ++i)
    {
        EXPECT_DOUBLE_EQ (finalMagnitude[i], expectedMagnitude[i]) << i;
        EXPECT_DOUBLE_EQ (finalPhase[i], expectedPhase[i]) << i;
    }

    // One type alone is its own curve.
    bool one[10] = { true };
    // The wider scale of 80 dB leaves 30 and -50 uncut, and a width one smaller leaves out the NaN
    // in the last pixel.
    XGUIControlGraphResponse::XcombineResponses (width - 1, one, magnitudes, phases, -80.0, 80.0, finalMagnitude,
                                                 finalPhase);
    for (int i = 0; i < width - 1; ++i)
        EXPECT_DOUBLE_EQ (finalMagnitude[i], peaking[i]);
}

TEST (XGUIControlGraphResponseTest, NothingIsComputedWithoutWidthOrForAnUnknownType)
{
    ResponseProbe probe;
    // The 7.0 values must survive both calls. The first has a valid type but a width of 0, the
    // second a width of 1 but type 10, one past the last known type.
    Curves curves { { 7.0 }, { 7.0 } };
    probe.XcomputeResponse ((KorvelControlGraphType) 0, 1, band (12.0, 1000.0, 1.0), 0, curves.magnitude.data(),
                            curves.phase.data());
    probe.XcomputeResponse ((KorvelControlGraphType) 10, 1, band (12.0, 1000.0, 1.0), 1, curves.magnitude.data(),
                            curves.phase.data());
    EXPECT_EQ (curves.magnitude[0], 7.0);
    EXPECT_EQ (curves.phase[0], 7.0);
}
