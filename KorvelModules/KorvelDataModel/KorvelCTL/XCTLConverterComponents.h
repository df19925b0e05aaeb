#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include <vector>

/*  What the eight converter blocks share: N channels, each one input point and the output point of
    the same index, converted channel by channel in every pass.

    A channel takes part when its input is valid and either updated in this pass or the block is
    pending; its input is reported when it differs from the kept one, and its output is written
    and reported whenever it takes part. The kinds supply the reading of the input, the conversion
    and the settings.

    The per-channel tables exist only between initialisation and clean-up; network writes outside
    that time, and per-channel writes to a channel the block does not have (255 included), are
    ignored, since they have no entry to land in. */
class XCTLConverterBlock : public XCTLCompilableComponent
{
public:
    ~XCTLConverterBlock() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

    // The channel count of the last initialisation; 0 while the block is not initialised.
    int XgetChannelCount() const noexcept    { return channels; }


protected:
    XCTLConverterBlock() = default;

    // What one channel's conversion ended with.
    enum class XChannelOutcome
    {
        written,        // `output` and `outputText` hold the value to write and report
        nothingMore,    // the channel writes nothing in this pass
        stopPass        // neither this channel nor any later one writes in this pass
    };

    struct XChannelStep
    {
        bool inputChanged = false;
        String inputText;
        var output;
        String outputText;
    };

    // Per-kind parts of the skeleton.
    virtual void xallocateChannels (int count) = 0;
    virtual void xreleaseChannels() = 0;
    // Start values of channel c (parameter 0, then 1), read after every channel is allocated.
    virtual void xreadChannelStart (int c) = 0;
    virtual void xreadModuleSettings() = 0;
    // Before the first channel of a pass.
    virtual void xbeginPass() {}
    virtual XChannelOutcome xconvertChannel (int c, const var& input, XChannelStep& step) = 0;
    // Stores a taken network write; false when the block does not take the parameter. `c` is
    // a present channel for parameters 0 and 1.
    virtual bool xstoreFromNetwork (int c, uint8 parameterID, const String& text) = 0;

    // The input steps every kind shares: the channel's input read as the kind reads it; when it
    // differs from the kept one, kept and marked for the input report.
    static double xtakeNumberInput (double& kept, const var& input, XChannelStep& step);
    static bool xtakeLogicInput (std::vector<bool>::reference kept, const var& input, XChannelStep& step);
    // Null (nothing kept) when the input holds no byte stream.
    static const MemoryBlock* xtakeStreamInput (MemoryBlock& kept, const var& input, XChannelStep& step);
    // The output step: the value to write and its report text.
    static XChannelOutcome xoutput (const var& y, const String& text, XChannelStep& step);

    // The kept value changes when it differs; a NaN always differs.
    static bool xkeepNumber (double& kept, double x) noexcept;
    static bool xkeepStream (MemoryBlock& kept, const MemoryBlock& x);

    // Parameters 0 and 1 are the per-channel ones of every converter.
    static constexpr uint8 C_lastChannelParameter = 1;
    static constexpr int C_maxChannels = 64;

private:
    int xpresentChannels() const noexcept;

    OwnedArray<String> inputTargets;
    OwnedArray<String> outputTargets;
    int channels = 0;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE (XCTLConverterBlock)
};

//==============================================================================
// "Logic to Numeric Value Convertor": the On value for a true input, the Off value for false.
class XCTLLTON___CComponent : public XCTLConverterBlock
{
public:
    XCTLLTON___CComponent() = default;
    ~XCTLLTON___CComponent() override;

private:
    void xallocateChannels (int count) override;
    void xreleaseChannels() override;
    void xreadChannelStart (int c) override;
    void xreadModuleSettings() override;
    XChannelOutcome xconvertChannel (int c, const var& input, XChannelStep& step) override;
    bool xstoreFromNetwork (int c, uint8 parameterID, const String& text) override;

    double onValue = 0.0, offValue = 0.0;
    std::vector<bool> inputStates;
    std::vector<double> lastOutputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLLTON___CComponent)
};

// "Logic to Binary Data Convertor": a copy of the On bytes for a true input, of the Off bytes for false.
class XCTLLTOB___CComponent : public XCTLConverterBlock
{
public:
    XCTLLTOB___CComponent() = default;
    ~XCTLLTOB___CComponent() override;

private:
    void xallocateChannels (int count) override;
    void xreleaseChannels() override;
    void xreadChannelStart (int c) override;
    void xreadModuleSettings() override;
    XChannelOutcome xconvertChannel (int c, const var& input, XChannelStep& step) override;
    bool xstoreFromNetwork (int c, uint8 parameterID, const String& text) override;

    MemoryBlock onBytes, offBytes;
    std::vector<bool> inputStates;
    std::vector<MemoryBlock> lastOutputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLLTOB___CComponent)
};

// "Numeric Value to Logic Convertor": the input compared with a constant in thousandths.
class XCTLNTOL___CComponent : public XCTLConverterBlock
{
public:
    XCTLNTOL___CComponent() = default;
    ~XCTLNTOL___CComponent() override;

    // The comparison of one input: operator codes 0 to 5 (=, !=, >, >=, <, <=); any other code,
    // and a NaN or out-of-range input or constant, is false.
    static bool Xcompare (int operatorCode, double x, double constant) noexcept;

private:
    void xallocateChannels (int count) override;
    void xreleaseChannels() override;
    void xreadChannelStart (int c) override;
    void xreadModuleSettings() override;
    XChannelOutcome xconvertChannel (int c, const var& input, XChannelStep& step) override;
    bool xstoreFromNetwork (int c, uint8 parameterID, const String& text) override;

    int operatorCode = 0;
    double constant = 0.0;
    std::vector<double> lastInputs;
    std::vector<bool> outStates;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNTOL___CComponent)
};

// "Numeric Value to Binary Data Convertor": the input's binary encoding.
class XCTLNTOB___CComponent : public XCTLConverterBlock
{
public:
    XCTLNTOB___CComponent() = default;
    ~XCTLNTOB___CComponent() override;

    // Types 0 to 2 the integer (saturated to 32 bits, NaN 0) in 1, 2 or 4 bytes; 3 a float; 4 a
    // double; least significant byte first unless swapped. Any other type: empty.
    static MemoryBlock Xencode (int dataType, bool swap, double x);

private:
    void xallocateChannels (int count) override;
    void xreleaseChannels() override;
    void xreadChannelStart (int c) override;
    void xreadModuleSettings() override;
    XChannelOutcome xconvertChannel (int c, const var& input, XChannelStep& step) override;
    bool xstoreFromNetwork (int c, uint8 parameterID, const String& text) override;

    int dataType = 0;
    bool swap = false;
    std::vector<double> lastInputs;
    std::vector<MemoryBlock> outputStreams;   // written only from the network

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNTOB___CComponent)
};

// "Numeric Value to Binary String Convertor": the input as fixed-point text.
class XCTLNTOBS__CComponent : public XCTLConverterBlock
{
public:
    XCTLNTOBS__CComponent() = default;
    ~XCTLNTOBS__CComponent() override;

    // x with `decimals` decimals in at least `width` characters (0: as wide as it is), blanks
    // before it or, left justified, after it. The settings are held to 0..10 and 0..20.
    static MemoryBlock Xformat (int decimals, int width, bool leftJustify, double x);

    static constexpr int C_maxDecimals = 10;
    static constexpr int C_maxWidth = 20;

private:
    void xallocateChannels (int count) override;
    void xreleaseChannels() override;
    void xreadChannelStart (int c) override;
    void xreadModuleSettings() override;
    XChannelOutcome xconvertChannel (int c, const var& input, XChannelStep& step) override;
    bool xstoreFromNetwork (int c, uint8 parameterID, const String& text) override;

    int decimals = 0, width = 0;
    bool leftJustify = false;
    std::vector<double> lastInputs;
    std::vector<MemoryBlock> outputStreams;   // written only from the network

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLNTOBS__CComponent)
};

// "Binary Data to Logic Convertor": true when the input stream equals the constant stream.
class XCTLBTOL___CComponent : public XCTLConverterBlock
{
public:
    XCTLBTOL___CComponent() = default;
    ~XCTLBTOL___CComponent() override;

private:
    void xallocateChannels (int count) override;
    void xreleaseChannels() override;
    void xreadChannelStart (int c) override;
    void xreadModuleSettings() override;
    XChannelOutcome xconvertChannel (int c, const var& input, XChannelStep& step) override;
    bool xstoreFromNetwork (int c, uint8 parameterID, const String& text) override;

    MemoryBlock constant;
    std::vector<MemoryBlock> lastInputs;
    std::vector<bool> outStates;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBTOL___CComponent)
};

// "Binary to Numeric Value Convertor": the number encoded at the start of the input stream.
class XCTLBTON___CComponent : public XCTLConverterBlock
{
public:
    XCTLBTON___CComponent() = default;
    ~XCTLBTON___CComponent() override;

    // The bytes type 0 to 4 reads (1, 2, 4, 4, 8); 0 for any other type, which decodes as 0.
    static size_t XbytesNeeded (int dataType) noexcept;
    // Decodes from the first bytes of `stream`; false (value 0) when the stream is shorter than
    // the type needs.
    static bool Xdecode (int dataType, bool swap, const MemoryBlock& stream, double& value);

private:
    void xallocateChannels (int count) override;
    void xreleaseChannels() override;
    void xreadChannelStart (int c) override;
    void xreadModuleSettings() override;
    XChannelOutcome xconvertChannel (int c, const var& input, XChannelStep& step) override;
    bool xstoreFromNetwork (int c, uint8 parameterID, const String& text) override;

    bool swap = false;
    int dataType = 0;
    std::vector<MemoryBlock> lastInputs;
    std::vector<double> lastOutputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBTON___CComponent)
};

// "Binary String to Numeric Value Convertor": the number written as text at the stream's start.
class XCTLBSTON__CComponent : public XCTLConverterBlock
{
public:
    XCTLBSTON__CComponent() = default;
    ~XCTLBSTON__CComponent() override;

    // Types 0 to 2 the integer at the start (optional sign, digits; saturated to 32 bits), 3 the
    // number as a float, 4 as a double; the text ends at the stream's end or a zero byte. Any
    // other type, or a text without a number, gives 0.
    static double Xdecode (int dataType, const MemoryBlock& stream);

private:
    void xallocateChannels (int count) override;
    void xreleaseChannels() override;
    void xreadChannelStart (int c) override;
    void xreadModuleSettings() override;
    XChannelOutcome xconvertChannel (int c, const var& input, XChannelStep& step) override;
    bool xstoreFromNetwork (int c, uint8 parameterID, const String& text) override;

    int dataType = 0;
    std::vector<MemoryBlock> lastInputs;
    std::vector<double> lastOutputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBSTON__CComponent)
};
