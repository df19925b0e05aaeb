/*
 * Computes frequency responses as one value per plot column, magnitude in dB and phase in radians.
 * XcomputeResponse clears two scratch curves, sends the graph type to the biquad bands, the
 * crossover cascade or the FIR design, and copies the sums out. xpreparePoints must run before
 * those paths, because they read its frequency, cosine and sine tables. Both FIR routes fill one
 * static coefficient register shared by all instances, so a design has to be read out before the
 * next one starts. XcombineResponses keeps no state: it adds the per-type curves it is handed and
 * limits the totals.
 */
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphResponse.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelUtility/XLogger.h"
#include <cfloat>
#include <cmath>

// Row r holds the prototype of order r + 1 in groups of four, p0 to p3, each group meaning (1 + p3
// u + p2 u^2) / (1 - p1 u - p0 u^2). Rows with an even index start with a first-order group, where
// p0 and p2 are 0. Row 2 is thus one first-order and one second-order section, row 3 two
// second-order ones. The section counts in xaddCrossover rely on this layout.
const double XGUIControlGraphResponse::C_butCoefBiquad[8][16] = {
    { 0, 0, 0, 1.0 },
    { -0.17157287525381, 0, 1.0, 2.0 },
    { 0, 0, 0, 0.99999355358615,
      -0.33333333333333, 0, 1.00000644645541, 2.00000644641385 },
    { -0.03956612989658, 0, 1.00022093312721, 2.0002209087228,
      -0.44646269217169, 0, 0.99977911567345, 1.9997790912772 },
    { 0, 0, 0, 0.99909115029337,
      -0.10557280900008, 0, 1.00147283669477, 2.001472008539,
      -0.52786404500042, 0, 0.99943766799426, 1.99943684116763 },
    { -0.017332380121, 0, 1.00547998758214, 2.0054699997854,
      -0.17157287525381, 0, 0.99999448865228, 1.99998454322776,
      -0.58879070648086, 0, 0.9945553603536, 1.99454545698684 },
    { 0, 0, 0, 1.0073742906477,
      -0.05209508360169, 0, 1.00918143375029, 2.00912727891265,
      -0.23191411347962, 0, 0.99671821350378, 1.99666455600004,
      -0.63596380597559, 0, 0.98688714181414, 1.98683387443961 },
    { -0.00970055653526, 0, 1.00014639027911, 2.00026829614123,
      -0.09201921045557, 0, 1.01573592035324, 2.01561191281211,
      -0.28570215445541, 0, 0.99985362335448, 1.99973173916826,
      -0.67351367771599, 0, 0.98450787035941, 1.98438805187841 }
};

// Same layout as the Butterworth table, but p1 is not 0 in the first-order groups from row 2 on,
// which is why xIIR_CalCoef has to carry p1 in its first-order branch.
const double XGUIControlGraphResponse::C_besCoefBiquad[8][16] = {
    { 0, 0, 0, 1.0 },
    { -0.07179676972449, 0, 1.0, 2.0 },
    { 0, 0.03007827187305, 0, 1.00000387857164,
      -0.16062275450442, -0.03490952675204, 0.9999961214434, 1.99999612142836 },
    { -0.0222795566903, 0.05836254016518, 0.99999998669674, 2.0000000077272,
      -0.23480373352421, -0.07049567021299, 1.00000001330326, 1.99999999227281 },
    { 0, 0.03818330354992, 0, 0.99932690480944,
      -0.06016006273788, 0.04351669452695, 1.00108953360396, 2.00108908055799,
      -0.29545636012909, -0.10247915491313, 0.99958446768532, 1.99958401463258 },
    { -0.01160061056321, 0.07528031736186, 1.00000634204414, 2.00001695033541,
      -0.1001958707308, 0.02504569644997, 1.00325914082033, 2.00324850500353,
      -0.3456200289754, -0.13054861015659, 0.99674512527084, 1.99673454466106 },
    { 0, 0.04194497687261, 0, 0.99362893173158,
      -0.03240015043829, 0.0671414669925, 1.01164767940731, 2.01160608144291,
      -0.13854757195486, 0.00588148495324, 1.00282009654651, 2.00277886316429,
      -0.38776582275944, -0.15514175112202, 0.99202691028051, 1.99198612366122 },
    { -0.00766516845325, 0.08319248506883, 1.00021142677972, 2.00033343603152,
      -0.05695654049672, 0.05600881542157, 1.01574443759679, 2.01561979262407,
      -0.17416444795019, -0.01287740938279, 0.99978869164355, 1.99966667404518,
      -0.42370748844835, -0.17679082911154, 0.98449953476383, 1.98438009729923 }
};

// Each gain brings its whole row to 1 at u = 1, the point that corresponds to 0 Hz in a low pass.
// Row 1: (1 + 2 + 1) / (1 + 0.1716) = 3.414, times 0.2929 gives 1.0. A changed row needs its gain
// worked out again.
const double XGUIControlGraphResponse::C_butCoefGain[8] = {
    0.5, 0.29289321881345, 0.16666666666667, 0.09398085143379,
    0.05278640450004, 0.02958822363866, 0.01656529381997, 0.00926728558409
};

const double XGUIControlGraphResponse::C_besCoefGain[8] = {
    0.5, 0.26794919243112, 0.14494659203348, 0.07863751918265,
    0.04271674025391, 0.02321932371665, 0.01262600649202, 0.00686731185442
};

// Only the entries of the tap counts that the FIR types reach are used (indices 1, 4, 6, 9, 11,
// 14, 19, 39, 60 and 80); the others are interpolated between them so that the table falls
// steadily with the tap count.
const int XGUIControlGraphResponse::C_nFIRFreqLimit[C_firLimitCount] = {
    1600, 1200, 933, 667, 400, 368, 335, 307, 278, 250, 215, 180, 172, 163, 155, 146, 137, 128, 119, 110,
    108, 106, 104, 102, 100, 97, 95, 93, 91, 89, 87, 85, 83, 81, 78, 76, 74, 72, 70, 68,
    67, 65, 64, 62, 61, 59, 58, 57, 55, 54, 52, 51, 49, 48, 47, 45, 44, 42, 41, 39,
    38, 37, 37, 36, 36, 35, 34, 34, 33, 33, 32, 31, 31, 30, 30, 29, 28, 28, 27, 27,
    26, 26, 26
};

// Polynomial factors for arguments below 3.75, highest power first. The loop in xfirBessel reads
// the first six; the constant term 1 is added there.
const float XGUIControlGraphResponse::C_firBesselCoef0[8] = {
    0.0045813f, 0.0360768f, 0.2659732f, 1.2067492f, 3.0899424f, 3.5156229f, 0.0f, 0.0f
};

// Factors for arguments from 3.75 up, in powers of 3.75 / x with the highest first. The ninth is
// the constant term and is added after the loop.
const float XGUIControlGraphResponse::C_firBesselCoef1[9] = {
    0.00392377f, -0.01647633f, 0.02635537f, -0.02057706f, 0.00916281f, -0.00157565f, 0.00225319f,
    0.01328592f, 0.39894228f
};

// Working storage for one FIR at a time, static and therefore common to every instance.
// xfirKaiser's window is built here too and is then multiplied in place, so nothing may keep a
// pointer to it across calls.
float XGUIControlGraphResponse::C_nFIRCoefReg[C_firRegisterSize] {};

namespace
{
    // The constants of the response as the device's designers fixed them; several are single
    // precision numbers widened to double, which is why they are not written as multiples of pi.
    constexpr double C_biquadAnglePerHz = 0.0001309;        // 2 pi / 48000
    constexpr double C_halfAnglePerHz = 0.00006545;         // pi / 48000, also 2 pi / 96000
    // Half of the crossover's angle per hertz, because the frequency shift in xIIR_CalCoef works
    // with half angles.
    constexpr double C_crossoverFactor = 0.00003273;        // pi / 96000
    constexpr double C_crossoverReference = 48000.0;
    constexpr double C_crossoverQuarterTurn = 0.7854;
    constexpr double C_phaseLimit = 3.1415998935699463;
    constexpr double C_minBandwidth = 0.009999999776482582;
    constexpr double C_maxBandwidth = 4.0;
    constexpr double C_allPassQuarterTurn = 1.5708;
    constexpr double C_minFrequency = 20.0;
    constexpr double C_maxFrequency = 20000.0;
    constexpr float C_firKaiserBeta = 12.265f;
    constexpr float C_firPi = 3.1415927f;
    constexpr double C_firAngleStep = 6.2831854820251465;
    constexpr int C_firSamplingRate = 48000;
    constexpr float C_firSilentMagnitude = -80.0f;

    // value limited to low ... high; not a number gives low.
    double xlimit (double value, double low, double high) noexcept
    {
        if (! (value >= low))
            return low;
        return value > high ? high : value;
    }

    // A display value as a float for the FIR design, at least floor; not a number gives floor.
    float xfloatAtLeast (double value, float floor) noexcept
    {
        return (float) xlimit (value, (double) floor, (double) FLT_MAX);
    }

    // Only a raw value of exactly 1 takes a band out of the curve.
    bool xisBypassed (const XGUIControlGraphResponse::XGraphBands& bands, int band) noexcept
    {
        return bands.raw[XControlGraphID::SlotBypass][(size_t) band] == 1;
    }
}

//==============================================================================
int XGUIControlGraphResponse::XlimitBandCount (int type, int bandCount) noexcept
{
    // The type is checked before it indexes the limit tables; an unknown type yields 0 bands.
    if (! isPositiveAndBelow (type, C_graphTypeCount))
        return 0;
    return jlimit ((int) XControlGraphID::C_minNumOfBand[type], (int) XControlGraphID::C_maxNumOfBand[type], bandCount);
}

void XGUIControlGraphResponse::XgetGraphicEQBand (int bandCount, int band, double& frequency, double& bandwidth) noexcept
{
    // The smaller layouts pick evenly spaced entries of the full frequency table: 10 bands use
    // entries 2, 5, ... 29 and 15 bands use 1, 3, ... 29. Bandwidths are in octaves. Any other
    // count keeps entry 0 for every band.
    int entry = 0;
    bandwidth = 0.33;

    if (bandCount == 10)
    {
        entry = 3 * band + 2;
        bandwidth = 1.0;
    }
    else if (bandCount == 15)
    {
        entry = 2 * band + 1;
        bandwidth = 0.66;
    }
    else if (bandCount == 31)
    {
        entry = band;
    }

    if (! isPositiveAndBelow (entry, XControlGraphID::C_GEQBandCount))
        entry = 0;
    frequency = XControlGraphID::C_GEQFreqValue[entry];
}

int XGUIControlGraphResponse::XgetFIRTapCount (int type, int bandCount) noexcept
{
    if (type != 8 && type != 9)
        return 0;
    // For the FIR types the band count is a 1-based position in the tap table, so the limited
    // count must be at least 1 here.
    const int taps = (int) XDSPModuleComponent::C_firTapTable[XlimitBandCount (type, bandCount) - 1];
    return type == 9 ? taps + 1 : taps;
}

void XGUIControlGraphResponse::XgetFIRFrequencyLimits (unsigned taps, float& highPassLimit, float& lowPassLimit) noexcept
{
    // One table entry per 50 taps. 1000 taps give index 19 and a limit of 110 Hz; the low-pass
    // limit is 110 * (0.5 + 0.5 * 19 / 80) = 68.06, cut to 68. Below 50 taps the index would be -1
    // and is held at 0, giving 1600 and 800.
    const int index = jlimit (0, C_firLimitCount - 1, (int) (taps / 50) - 1);
    const float limit = (float) C_nFIRFreqLimit[index];
    highPassLimit = limit;
    lowPassLimit = (float) (int) (limit * (0.5f + 0.5f * (float) index / 80.0f));
}

double XGUIControlGraphResponse::XgetPointFrequency (int point, int plotWidth) noexcept
{
    // A plot narrower than three pixels still spreads its points by one decade each.
    const int third = jmax (1, plotWidth / 3);
    return 20.0 * std::pow (10.0, (double) point / third);
}

//==============================================================================
void XGUIControlGraphResponse::xpreparePoints (int plotWidth)
{
    // The tables depend on the width alone, so dragging a band reuses them and only a new width
    // pays for the trigonometry.
    if (plotWidth == pointCount)
        return;

    const auto count = (size_t) plotWidth;
    pointFrequencies.resize (count);
    biquadCosines.resize (count);
    biquadSines.resize (count);
    crossoverCosines.resize (count);
    crossoverSines.resize (count);
    scratchMagnitude.resize (count);
    scratchPhase.resize (count);

    for (size_t i = 0; i < count; ++i)
    {
        const double f = XgetPointFrequency ((int) i, plotWidth);
        pointFrequencies[i] = f;
        biquadCosines[i] = std::cos (C_biquadAnglePerHz * f);
        biquadSines[i] = std::sin (C_biquadAnglePerHz * f);
        // The crossover sections are designed for a 96 kHz rate and the band sections for 48 kHz,
        // so they need separate tables. At 1000 Hz the angles are 0.06545 and 0.1309; reading the
        // wrong pair would move a curve by an octave.
        crossoverCosines[i] = std::cos (C_halfAnglePerHz * f);
        crossoverSines[i] = std::sin (C_halfAnglePerHz * f);
    }

    pointCount = plotWidth;
}

void XGUIControlGraphResponse::XcomputeResponse (KorvelControlGraphType type, int bandCount, const XGraphBands& bands,
                                                 int plotWidth, double* magnitude, double* phase)
{
    // On a bad width or type the caller's buffers are left untouched. Otherwise each non-null
    // buffer must have room for plotWidth values and is overwritten.
    if (plotWidth <= 0 || ! isPositiveAndBelow ((int) type, C_graphTypeCount))
        return;

    xpreparePoints (plotWidth);
    // Every path adds to the scratch curves, so they have to start at zero; a type with nothing
    // active then ends as a flat 0 dB line.
    std::fill (scratchMagnitude.begin(), scratchMagnitude.end(), 0.0);
    std::fill (scratchPhase.begin(), scratchPhase.end(), 0.0);

    const int count = XlimitBandCount (type, bandCount);

    switch ((int) type)
    {
        case 5:
        case 6:
            xaddCrossover (type, bands);
            break;
        case 8:
        case 9:
            xaddFIR (type, count, bands);
            break;
        default:
            xaddBiquadBands (type, count, bands);
            break;
    }

    if (magnitude != nullptr)
        std::copy (scratchMagnitude.begin(), scratchMagnitude.end(), magnitude);
    if (phase != nullptr)
        std::copy (scratchPhase.begin(), scratchPhase.end(), phase);
}

void XGUIControlGraphResponse::xaddSection (const XSection& section, const std::vector<double>& cosines,
                                            const std::vector<double>& sines)
{
    // Sections in series multiply, which in dB and radians is an addition, so calling this once
    // per section builds up a cascade.
    const XSection q = section;
    double* magnitude = scratchMagnitude.data();
    double* phase = scratchPhase.data();

    for (int i = 0; i < pointCount; ++i)
    {
        const double c = cosines[(size_t) i];
        const double s = sines[(size_t) i];
        // The cosine of the doubled angle comes from the table values, so the loop needs no cosine
        // or sine calls. Numerator and denominator are both scaled by the square of the unit
        // phasor, which cancels in their ratio.
        const double c2 = c * c - s * s;
        const double nr = q.b0 * c2 + q.b1 * c + q.b2;
        const double ni = -(2.0 * q.b0 * c * s + q.b1 * s);
        const double dr = c2 + q.a1 * c + q.a2;
        const double di = -(2.0 * c * s + q.a1 * s);
        // A numerator of zero gives minus infinity here; xlimit in XcombineResponses later turns
        // that into the minimum gain.
        magnitude[i] += 20.0 * std::log10 (std::sqrt ((nr * nr + ni * ni) / (dr * dr + di * di)));
        phase[i] += std::atan2 (ni * dr - nr * di, nr * dr + ni * di);
    }
}

void XGUIControlGraphResponse::xaddBiquadBands (int type, int bandCount, const XGraphBands& bands)
{
    const bool hasBandwidth = XControlGraphID::XisSlotUsed (type, XControlGraphID::SlotBandwidth);

    for (int k = 0; k < bandCount; ++k)
    {
        if (xisBypassed (bands, k))
            continue;

        const auto band = (size_t) k;
        const double gain = bands.display[XControlGraphID::SlotGain][band];
        // The range keeps w / 2 below a quarter turn, so the tangent K used for peaking bands
        // stays finite and positive. At 20 kHz it is about 3.73.
        double frequency = xlimit (bands.display[XControlGraphID::SlotFrequency][band], C_minFrequency, C_maxFrequency);
        double bandwidth = hasBandwidth
                             ? xlimit (bands.display[XControlGraphID::SlotBandwidth][band], C_minBandwidth, C_maxBandwidth)
                             : 2.0 * C_freqRangeLog10 / bandCount;

        if (type == 3)
        {
            // The angle moves the corner: 90 degrees keeps it at the band frequency, 0 puts it at
            // the top of the range.
            const double t = std::tan (C_phaseLimit * bands.display[XControlGraphID::SlotAngle][band] / 360.0);
            // A band at 1000 Hz with an angle of 120 degrees has t = tan (60 degrees) = 1.732 and
            // moves to 577 Hz. An angle of 0 would divide by zero and is sent to the top directly;
            // a negative t ends at 20 Hz through the limit.
            frequency = t != 0.0 ? xlimit (frequency / t, C_minFrequency, C_maxFrequency) : C_maxFrequency;
        }
        else if (type == KorvelControlGraphTypeGraphicEQ)
        {
            XgetGraphicEQBand (bandCount, k, frequency, bandwidth);
        }

        // A is the square root of the linear gain, as the shelf formulas expect; the peaking case
        // squares it again.
        const double A = std::pow (10.0, gain / 40.0);
        const double w = C_biquadAnglePerHz * frequency;
        // Bandwidth in octaves to Q: 1 octave gives 1.414 / 1 = 1.414, 4 octaves give 4 / 15 =
        // 0.267. A bandwidth of 0 would divide by zero, which the lower limit on it prevents.
        const double Q = std::pow (2.0, bandwidth / 2.0) / (std::pow (2.0, bandwidth) - 1.0);
        const double beta = std::sqrt (A) / Q;
        const double cw = std::cos (w);
        const double sw = std::sin (w);

        double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;

        switch (type)
        {
            case 0:
            case KorvelControlGraphTypeGraphicEQ:
            {
                const double V = A * A;
                const double K = std::tan (C_halfAnglePerHz * frequency);
                // A cut is built as the exact inverse of the boost of the same size: the widened
                // term moves from the numerator to the denominator. Thus +12 dB and -12 dB draw
                // mirrored curves and cancel when both are present. At the band frequency the
                // ratio of the two widths is V. The result is already normalised, so a0 stays 1.
                const double boost = V >= 1.0 ? V : 1.0 / V;
                const double norm = V >= 1.0 ? 1.0 / (1.0 + K / Q + K * K) : 1.0 / (1.0 + boost * K / Q + K * K);
                const double zeroWidth = V >= 1.0 ? boost * K / Q : K / Q;
                const double poleWidth = V >= 1.0 ? K / Q : boost * K / Q;
                b0 = (1.0 + zeroWidth + K * K) * norm;
                b1 = 2.0 * (K * K - 1.0) * norm;
                b2 = (1.0 - zeroWidth + K * K) * norm;
                a2 = (1.0 - poleWidth + K * K) * norm;
                a1 = b1;
                break;
            }
            case 1:
                // High shelf: the gain is 1 at 0 Hz and A * A at the top of the band.
                b0 = A * ((A + 1) + (A - 1) * cw + beta * sw);
                b1 = -2 * A * ((A - 1) + (A + 1) * cw);
                b2 = A * ((A + 1) + (A - 1) * cw - beta * sw);
                a0 = (A + 1) - (A - 1) * cw + beta * sw;
                a1 = 2 * ((A - 1) - (A + 1) * cw);
                a2 = (A + 1) - (A - 1) * cw - beta * sw;
                break;
            case 2:
                // Low shelf, the mirror of the case above: A * A at 0 Hz and 1 at the top.
                b0 = A * ((A + 1) - (A - 1) * cw + beta * sw);
                b1 = 2 * A * ((A - 1) - (A + 1) * cw);
                b2 = A * ((A + 1) - (A - 1) * cw - beta * sw);
                a0 = (A + 1) + (A - 1) * cw + beta * sw;
                a1 = -2 * ((A - 1) + (A + 1) * cw);
                a2 = (A + 1) + (A - 1) * cw - beta * sw;
                break;
            case 3:
            {
                const double t = std::tan ((C_allPassQuarterTurn + w) / 2.0);
                // This coefficient puts a quarter turn of phase at the corner frequency. Numerator
                // and denominator hold the same values in reverse order, so the magnitude stays at
                // 0 dB.
                const double c = cw - sw / t;
                b0 = -c;
                b1 = 1;
                a1 = -c;
                break;
            }
            case 4:
            {
                const double d = frequency / 19200.0 + 0.001;
                // r is the pole radius and grows with Q. At 1000 Hz and one octave, d = 0.0531 and
                // r = 0.0080 + 0.9469 = 0.955. A Q below 0.5 makes the logarithm negative, which
                // the lower bound catches; at 0.01 octave Q is about 144 and r would exceed 1, so
                // the upper bound keeps the pole inside the unit circle.
                double r = std::log10 (0.5 + Q) / 1.86 * d + (1.0 - d);
                r = jmin (jmax (r, 1.0 - d), 0.999999);
                b0 = r * r;
                b1 = -2.0 * r * cw;
                b2 = 1;
                a1 = -2.0 * r * cw;
                a2 = r * r;
                break;
            }
            default:
                // A type without a formula adds no section, so its curve stays flat.
                return;
        }

        xaddSection ({ b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 }, biquadCosines, biquadSines);
    }
}

//==============================================================================
double XGUIControlGraphResponse::xIIR_CalCoef (double (&out)[16], const double (&p)[16], int o, double frequency,
                                               bool highPass, bool firstOrder)
{
    jassert (o >= 0 && o + 3 < 16);
    const double x = C_crossoverFactor * (highPass ? C_crossoverReference - frequency : frequency);
    // Each section is retuned by replacing u with (z^-1 - b) / (1 - b z^-1). At 24 kHz b is about
    // 0 and the prototype is left as it is; at 1000 Hz b is 0.9366. The new coefficients go into
    // the same places, with the leading numerator term divided out and returned as the factor. At
    // 0 Hz b would reach 1 and 1 - p3 * b could vanish, hence the caller's 20 Hz floor.
    const double b = std::sin (C_crossoverQuarterTurn - x) / std::sin (C_crossoverQuarterTurn + x);
    double factor;

    if (firstOrder)
    {
        // 1 + p3 u over 1 - p1 u. The Butterworth pole lies at 0 (p1 = 0); the Bessel pole does
        // not, and leaving it out would cost the pass band a third of a decibel.
        const double p1 = p[o + 1], p3 = p[o + 3];
        const double m = 1.0 + p1 * b;
        // Order 1 at 1000 Hz (p1 = 0, p3 = 1): the numerator term is 1, the pole 0.9366 and the
        // factor 0.0634. With the row gain 0.5 the section is 0.0317 (1 + z^-1) / (1 - 0.9366
        // z^-1), which is 1 at 0 Hz.
        out[o + 3] = (p3 - b) / (1.0 - p3 * b);
        out[o + 1] = (b + p1) / m;
        out[o] = 0;
        out[o + 2] = 0;
        factor = (1.0 - p3 * b) / m;
    }
    else
    {
        const double p0 = p[o], p1 = p[o + 1], p2 = p[o + 2], p3 = p[o + 3];
        const double m = 1.0 + p1 * b - p0 * b * b;
        const double d = 1.0 - p3 * b + p2 * b * b;
        out[o + 3] = (-2.0 * b + p3 + p3 * b * b - 2.0 * p2 * b) / d;
        out[o + 2] = (b * b - p3 * b + p2) / d;
        out[o + 1] = (2.0 * b + p1 + p1 * b * b - 2.0 * p0 * b) / m;
        // The denominator 1 - p1 u - p0 u^2 with u = (z^-1 - b) / (1 - b z^-1) has
        // (b^2 + p1 b - p0) / m at z^-2, stored negated: its b^2 is subtracted.
        out[o] = (p0 - p1 * b - b * b) / m;
        factor = d / m;
    }

    // A high pass at 1000 Hz is designed as a low pass at 47000 Hz. Changing the sign of the z^-1
    // terms mirrors the spectrum about 24 kHz and brings the corner back to 1000 Hz. The z^-2
    // terms keep their sign.
    if (highPass)
    {
        out[o + 1] = -out[o + 1];
        out[o + 3] = -out[o + 3];
    }

    return factor;
}

void XGUIControlGraphResponse::xRegCopy (double (&reg)[2][40], int filter, int k, double gain, const double (&out)[16],
                                         int o)
{
    jassert (filter == 0 || filter == 1);
    jassert (k >= 0 && k + 4 < 40 && o >= 0 && o + 3 < 16);
    // Stores b0, b1, b2, a1, a2 in the order xaddSection takes them. The gain belongs to the
    // numerator only; the feedback terms change sign because xIIR_CalCoef keeps them negated.
    reg[filter][k] = gain;
    reg[filter][k + 1] = out[o + 3] * gain;
    reg[filter][k + 2] = out[o + 2] * gain;
    reg[filter][k + 3] = -out[o + 1];
    reg[filter][k + 4] = -out[o];
}

void XGUIControlGraphResponse::xaddCrossover (int type, const XGraphBands& bands)
{
    // A crossover has a single band, so only place 0 is read. Kind 0 or less means no filter; 1 is
    // Butterworth, 2 Linkwitz-Riley and any other value Bessel.
    const int kind = bands.raw[XControlGraphID::SlotFilterType][0];
    if (kind <= 0 || xisBypassed (bands, 0))
        return;

    const int slope = bands.raw[XControlGraphID::SlotSlope][0];
    if (! isPositiveAndBelow (slope, 8))
    {
        XLogger::Xlog (XLogLevelWarning, "XGUIControlGraphComponent->xplotIndividualGraph: Invalid slope index " + String (slope));
        return;
    }

    const bool highPass = type == KorvelControlGraphTypeHighPass;
    const int filter = highPass ? 0 : 1;
    const double frequency = xlimit (bands.display[XControlGraphID::SlotFrequency][0], C_minFrequency, C_maxFrequency);
    double reg[2][40] {};
    double out[16] {};
    // Counts values, not sections: five per section. The longest cascade is four sections, 20 of
    // the 40 places.
    int position = 0;

    // One cascade of a prototype row: the first section carries the row's gain.
    auto addCascade = [&] (const double (&prototype)[16], double gain, bool firstOrderFirst, int sectionCount)
    {
        for (int j = 0; j < sectionCount; ++j)
        {
            const bool firstOrder = firstOrderFirst && j == 0;
            const double factor = xIIR_CalCoef (out, prototype, 4 * j, frequency, highPass, firstOrder);
            xRegCopy (reg, filter, position, j == 0 ? gain * factor : factor, out, 4 * j);
            position += 5;
        }
    };

    if (kind == 2)
    {
        // Linkwitz-Riley: the Butterworth of half the order, twice.
        const int half = slope / 2;
        // Slope 7 gives half = 3: row 3 has two second-order sections and is run twice, making
        // order 8. Slope 0 gives row 0, one first-order section twice, making order 2. The integer
        // division makes slopes 2 and 3 draw the same curve.
        const int sections = (half % 2 == 0 ? 1 : 0) + (half == 0 ? 0 : (half <= 2 ? 1 : 2));
        for (int pass = 0; pass < 2; ++pass)
            addCascade (C_butCoefBiquad[half], C_butCoefGain[half], half % 2 == 0, sections);
    }
    else
    {
        const bool butterworth = kind == 1;
        addCascade (butterworth ? C_butCoefBiquad[slope] : C_besCoefBiquad[slope],
                    butterworth ? C_butCoefGain[slope] : C_besCoefGain[slope], slope % 2 == 0, slope / 2 + 1);
    }

    for (int k = 0; k < position; k += 5)
        xaddSection ({ reg[filter][k], reg[filter][k + 1], reg[filter][k + 2], reg[filter][k + 3], reg[filter][k + 4] },
                     crossoverCosines, crossoverSines);
}

//==============================================================================
float XGUIControlGraphResponse::xfirGetInvSamplingFreq() noexcept
{
    return 1.0f / (float) C_firSamplingRate;
}

float XGUIControlGraphResponse::xfirBessel (float x)
{
    // Modified Bessel function of the first kind, order 0, from two polynomials that meet at 3.75.
    // It is even, so the sign of x does not matter, and it returns exactly 1 for x = 0.
    const float ax = std::abs (x);
    float b = 0.0f;

    if (ax < 3.75f)
    {
        const float t = x / 3.75f;
        const float t2 = t * t;
        for (int i = 0; i < 6; ++i)
            b = t2 * (b + C_firBesselCoef0[i]);
        return b + 1.0f;
    }

    const float u = 3.75f / ax;
    for (int i = 0; i < 8; ++i)
        b = u * (b + C_firBesselCoef1[i]);
    return (b + C_firBesselCoef1[8]) * std::exp (ax) / std::sqrt (ax);
}

void XGUIControlGraphResponse::xfirKaiser (float* window, float beta, int taps)
{
    if (taps < 1)
        return;

    // Writes only places 0 to taps / 2; xfirGenCoef mirrors the finished coefficients into the
    // rest. The ends are 1 / scale because the Bessel function is 1 at 0.
    const float scale = xfirBessel (beta);
    const float middle = (float) (taps - 1) / 2.0f;
    const float step = taps > 1 ? 2.0f / (float) (taps - 1) : 0.0f;
    window[0] = 1.0f / scale;

    for (int j = 1; j < taps / 2; ++j)
    {
        const float c = step * ((float) j - middle);
        // Rounding can take c * c slightly above 1, so the square root's argument is held at 0 or
        // more.
        window[j] = xfirBessel (beta * std::sqrt (jmax (0.0f, 1.0f - c * c))) / scale;
    }

    window[taps / 2] = 1.0f;
}

void XGUIControlGraphResponse::xfirGenCoef (Fir_Struct* fir)
{
    const int taps = jmin ((int) fir->taps, C_firRegisterSize);
    float* reg = C_nFIRCoefReg;

    if (taps < 1)
        return;

    // With neither filter on, the design is a single unit impulse, which draws 0 dB at every
    // frequency.
    if (fir->kind < 1 || fir->kind > 3)
    {
        reg[0] = 1.0f;
        std::fill (reg + 1, reg + taps, 0.0f);
        return;
    }

    const int half = taps / 2;
    const float inverse = xfirGetInvSamplingFreq();
    const float middle = (float) (taps - 1) / 2.0f;
    const float f1 = fir->highPassFrequency;
    const float f2 = fir->lowPassFrequency;
    // The loops below stop before the middle, so j - middle is at most -0.5 and the division by k
    // never meets zero. The middle tap is set on its own to the limit of the formula.
    auto kOf = [&] (int j) { return ((float) j - middle) * C_firPi; };

    xfirKaiser (reg, C_firKaiserBeta, taps);

    if (fir->kind == 3)
    {
        // An upper corner at or below the lower one passes nothing: all taps are zero and
        // xfirCalcResponse reports its silent level.
        if (f2 <= f1)
        {
            std::fill (reg, reg + taps, 0.0f);
            return;
        }

        const float bandwidth = (f2 - f1) * inverse;
        for (int j = 0; j < half; ++j)
        {
            const float k = kOf (j);
            reg[j] = 2.0f * std::cos (k * (f2 + f1) * inverse) * std::sin (bandwidth * k) / k * reg[j];
        }
        reg[half] = 2.0f * bandwidth * reg[half];
    }
    else
    {
        const bool highPass = fir->kind == 1;
        // The corner as a fraction of half the sampling rate: 1200 Hz gives 0.05. The high pass is
        // a unit impulse minus the low pass, hence the minus sign on the side taps and 0.95
        // instead of 0.05 in the middle.
        const float fc = 2.0f * (highPass ? f1 : f2) * inverse;
        for (int j = 0; j < half; ++j)
        {
            const float k = kOf (j);
            reg[j] = (highPass ? -std::sin (fc * k) : std::sin (fc * k)) / k * reg[j];
        }
        reg[half] = (highPass ? 1.0f - fc : fc) * reg[half];
    }

    // Mirrors the first half. With 5 taps, 0 goes to 4 and 1 to 3 while 2 stays; with 4 taps, 1
    // goes to 2 and replaces the middle value written above.
    for (int j = 0; j < half; ++j)
        reg[taps - j - 1] = reg[j];
}

void XGUIControlGraphResponse::xfirLoadCustomCoef (Fir_Struct* fir, const MemoryBlock& block)
{
    // Clearing first means a short or empty block leaves zeros instead of the previous design's
    // taps.
    std::fill (std::begin (C_nFIRCoefReg), std::end (C_nFIRCoefReg), 0.0f);

    const auto* bytes = static_cast<const uint8*> (block.getData());
    // Coefficients are big-endian 32-bit floats, so the bytes 3F 80 00 00 give 1.0. An incomplete
    // last value and anything past the register's size are ignored.
    const size_t count = jmin (block.getSize() / 4, (size_t) C_firRegisterSize);

    for (size_t j = 0; j < count; ++j)
    {
        const uint32 bits = ByteOrder::bigEndianInt (bytes + 4 * j);
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        C_nFIRCoefReg[j] = value;
    }

    ignoreUnused (fir);
}

void XGUIControlGraphResponse::xfirCalcResponse (const float* coefficients, unsigned taps, int frequency, int samplingRate,
                                                 float* magnitude, float* phase)
{
    // Evaluates the transform directly at one frequency, so a whole curve costs taps times plot
    // columns. A sampling rate of 0 or less gives the response at 0 Hz.
    const double step = samplingRate > 0 ? C_firAngleStep * frequency / samplingRate : 0.0;
    double angle = 0.0, re = 0.0, im = 0.0;

    for (unsigned j = 0; j < taps; ++j)
    {
        re += coefficients[j] * std::cos (angle);
        im += coefficients[j] * std::sin (angle);
        angle += step;
    }

    // Ten times the logarithm of the power equals twenty times that of the magnitude and saves a
    // square root. Zero power is handled apart, since its logarithm is minus infinity; the limits
    // keep other results finite as a float.
    const double power = re * re + im * im;
    *magnitude = power != 0.0 ? (float) xlimit (10.0 * std::log10 (power), -FLT_MAX, FLT_MAX) : C_firSilentMagnitude;
    *phase = (float) std::atan2 (-im, re);
}

void XGUIControlGraphResponse::xaddFIR (int type, int bandCount, const XGraphBands& bands)
{
    Fir_Struct fir;
    fir.taps = (unsigned) XgetFIRTapCount (type, bandCount);

    if (type == 9)
    {
        static const MemoryBlock empty;
        xfirLoadCustomCoef (&fir, bands.coefficients != nullptr ? *bands.coefficients : empty);
    }
    else
    {
        float highPassLimit, lowPassLimit;
        XgetFIRFrequencyLimits (fir.taps, highPassLimit, lowPassLimit);
        // Bit 1 is the high pass and bit 2 the low pass, so both together give 3, the band pass of
        // xfirGenCoef.
        fir.kind = (bands.raw[7][0] != 0 ? 1 : 0) + (bands.raw[8][0] != 0 ? 2 : 0);
        // A corner below what the tap count allows is raised before the design: with 1000 taps, a
        // high pass set to 50 Hz is drawn at 110 Hz.
        fir.highPassFrequency = xfloatAtLeast (bands.display[9][0], highPassLimit);
        fir.lowPassFrequency = xfloatAtLeast (bands.display[10][0], lowPassLimit);
        xfirGenCoef (&fir);
    }

    for (int i = 0; i < pointCount; ++i)
    {
        float m, p;
        xfirCalcResponse (C_nFIRCoefReg, fir.taps, (int) pointFrequencies[(size_t) i], C_firSamplingRate, &m, &p);
        scratchMagnitude[(size_t) i] += m;
        scratchPhase[(size_t) i] += p;
    }
}

//==============================================================================
void XGUIControlGraphResponse::XcombineResponses (int plotWidth, const bool (&available)[C_graphTypeCount],
                                                  const double* const (&magnitudes)[C_graphTypeCount],
                                                  const double* const (&phases)[C_graphTypeCount], double minimumGain,
                                                  double maximumGain, double* finalMagnitude, double* finalPhase)
{
    if (plotWidth <= 0 || finalMagnitude == nullptr || finalPhase == nullptr)
        return;

    const auto count = (size_t) plotWidth;
    std::fill (finalMagnitude, finalMagnitude + count, 0.0);
    std::fill (finalPhase, finalPhase + count, 0.0);

    for (int t = 0; t < C_graphTypeCount; ++t)
    {
        // Unavailable types and null curves add nothing; with none left the result is 0 dB and
        // zero phase.
        if (! available[t])
            continue;
        if (magnitudes[t] != nullptr)
            for (size_t i = 0; i < count; ++i)
                finalMagnitude[i] += magnitudes[t][i];
        if (phases[t] != nullptr)
            for (size_t i = 0; i < count; ++i)
                finalPhase[i] += phases[t][i];
    }

    for (size_t i = 0; i < count; ++i)
    {
        finalMagnitude[i] = xlimit (finalMagnitude[i], minimumGain, maximumGain);
        // Not a number is tested first because xlimit would place it at the lower edge. The summed
        // phase is cut off at the limits, not wrapped: a sum of 4 radians is drawn at about
        // 3.1416.
        finalPhase[i] = std::isnan (finalPhase[i]) ? 0.0 : xlimit (finalPhase[i], -C_phaseLimit, C_phaseLimit);
    }
}
