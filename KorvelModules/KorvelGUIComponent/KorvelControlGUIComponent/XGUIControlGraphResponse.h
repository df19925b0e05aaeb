#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlGraphScale.h"
#include "KorvelID/XControlGraphID.h"
#include <array>
#include <vector>

/*  The magnitude (dB) and phase (radians) response that the graph view draws, one point per
    plot pixel at f(i) = 20 * 10^(i / (width / 3)), for each graph type a module offers.

    Each band becomes filter coefficients: one second-order section per band for the peaking,
    shelf, all-pass and graphic equaliser types, a cascade of transformed Butterworth, Bessel or
    Linkwitz-Riley prototype sections for the high- and low-pass types, a Kaiser-windowed sinc or
    a loaded coefficient block for the two FIR types. Bands of a type are summed in dB and
    radians, types are summed into the final curves, which are limited to the gain scale.

    The parameters come from the band values of the graph control, copied into XGraphBands;
    whatever they hold (a value out of its range, not a number, a block of any length) the
    computation stays inside its tables and the final curves stay finite. The coefficient
    register is one class-wide array, as every update would otherwise allocate 16 KB; it is used
    on the message thread only. The per-pixel frequencies and angles are kept per instance and
    made again only when the plot width changes. */
class XGUIControlGraphResponse : public XGUIControlGraphScale
{
public:
    static constexpr int C_graphTypeCount = KorvelControlGraphTypeCount;
    static constexpr int C_slotCount = XControlGraphID::SlotCount;
    static constexpr int C_bandPlaceCount = 32;
    static constexpr int C_firRegisterSize = 4102;
    static constexpr int C_firLimitCount = 83;

    // The band values of one graph type as the graph control holds them: per slot and band the
    // display value and the raw value, and the coefficient block of the custom FIR's first band.
    struct XGraphBands
    {
        std::array<std::array<double, C_bandPlaceCount>, C_slotCount> display {};
        std::array<std::array<int, C_bandPlaceCount>, C_slotCount> raw {};
        const MemoryBlock* coefficients = nullptr;   // not owned; null reads as an empty block
    };

    // What the FIR coefficient generator needs: the tap count, the filter kind (1 high-pass,
    // 2 low-pass, 3 band-pass, 0 none) and the two edges in Hz.
    struct Fir_Struct
    {
        unsigned taps = 0;
        int kind = 0;
        float highPassFrequency = 0.0f;
        float lowPassFrequency = 0.0f;
    };

    XGUIControlGraphResponse() = default;
    virtual ~XGUIControlGraphResponse() = default;

    // Fills magnitude[i] and phase[i] for i below the plot width with the summed response of the
    // type's bands; either pointer may be null. Nothing happens for a width of 0 or less or a
    // type outside 0 to 9. The band count is limited to the type's range first.
    void XcomputeResponse (KorvelControlGraphType type, int bandCount, const XGraphBands& bands, int plotWidth,
                           double* magnitude, double* phase);

    // The final curves: the point-wise sums of the available types whose curves exist (null
    // curves are skipped), magnitudes limited to minimum ... maximum gain and phases to -pi ... pi.
    // A point that is not a number draws at the bottom of the scale and at phase 0.
    static void XcombineResponses (int plotWidth, const bool (&available)[C_graphTypeCount],
                                   const double* const (&magnitudes)[C_graphTypeCount],
                                   const double* const (&phases)[C_graphTypeCount], double minimumGain,
                                   double maximumGain, double* finalMagnitude, double* finalPhase);

    // The band count used for a type: limited to its minimum and maximum.
    static int XlimitBandCount (int type, int bandCount) noexcept;
    // The centre frequency and bandwidth (octaves) of a graphic equaliser's band, chosen by the
    // band count from the ISO third-octave frequencies; the thumb of the band sits there.
    static void XgetGraphicEQBand (int bandCount, int band, double& frequency, double& bandwidth) noexcept;
    // The taps of an FIR type (8 or 9) for a band count limited to 1 to 10; 0 for other types.
    static int XgetFIRTapCount (int type, int bandCount) noexcept;
    // The lowest usable high-pass and low-pass edge of an FIR filter of that many taps.
    static void XgetFIRFrequencyLimits (unsigned taps, float& highPassLimit, float& lowPassLimit) noexcept;
    // The frequency of point i on a plot of that width.
    static double XgetPointFrequency (int point, int plotWidth) noexcept;

    //==============================================================================
    // Prototype sections per slope index 0 to 7 (filter order 1 to 8): four sections of
    // p0 p1 p2 p3; an even slope index starts with a first-order section (only p3 is used).
    static const double C_butCoefBiquad[8][16];
    static const double C_besCoefBiquad[8][16];
    static const double C_butCoefGain[8];
    static const double C_besCoefGain[8];
    // The lowest usable FIR edge by tap count, index taps / 50 - 1.
    static const int C_nFIRFreqLimit[C_firLimitCount];
    // The polynomial approximations of I0 (Abramowitz and Stegun 9.8.1 and 9.8.2).
    static const float C_firBesselCoef0[8];
    static const float C_firBesselCoef1[9];
    static float C_nFIRCoefReg[C_firRegisterSize];

protected:
    // One prototype section (four numbers at offset) moved to the cut-off frequency; the four new
    // numbers go to the same offset of out. Returns the section's gain factor.
    static double xIIR_CalCoef (double (&out)[16], const double (&prototype)[16], int offset, double frequency,
                                bool highPass, bool firstOrder);
    // One transformed section as five numbers (b0 b1 b2 a1 a2) at position of the register of
    // the high-pass (filter 0) or low-pass (filter 1) curve.
    static void xRegCopy (double (&reg)[2][40], int filter, int position, double gain, const double (&out)[16],
                          int offset);

    static void xfirGenCoef (Fir_Struct* fir);
    static void xfirLoadCustomCoef (Fir_Struct* fir, const MemoryBlock& block);
    static void xfirCalcResponse (const float* coefficients, unsigned taps, int frequency, int samplingRate,
                                  float* magnitude, float* phase);
    static void xfirKaiser (float* window, float beta, int taps);
    static float xfirBessel (float x);
    static float xfirGetInvSamplingFreq() noexcept;

private:
    // A normalised second-order section: b0 b1 b2 over 1 a1 a2.
    struct XSection
    {
        double b0, b1, b2, a1, a2;
    };

    void xpreparePoints (int plotWidth);
    // Adds the section's response at the angles given to the scratch curves.
    void xaddSection (const XSection& section, const std::vector<double>& cosines, const std::vector<double>& sines);
    void xaddBiquadBands (int type, int bandCount, const XGraphBands& bands);
    void xaddCrossover (int type, const XGraphBands& bands);
    void xaddFIR (int type, int bandCount, const XGraphBands& bands);

    int pointCount = 0;
    std::vector<double> pointFrequencies;
    // cos and sin of the biquads' angle 2 pi f / 48000 and of the crossover's 2 pi f / 96000.
    std::vector<double> biquadCosines, biquadSines, crossoverCosines, crossoverSines;
    std::vector<double> scratchMagnitude, scratchPhase;

    JUCE_LEAK_DETECTOR (XGUIControlGraphResponse)
};
