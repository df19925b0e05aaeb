#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include <vector>

/*  The blocks that make and take apart byte streams: a constant, two extractors (fixed byte
    ranges; consecutive fields of fixed width or up to a terminating byte), a combiner and an if
    statement that compares a stream with one constant per channel.

    Each builds its per-channel state at initialisation for the channel count of that moment
    (the vectors are sized once then, so the report targets they hold stay where they are until
    the next initialisation or clean-up), takes its settings from its current values, and holds
    the module lock through a pass, an initialisation, a clean-up and a network write, which may
    come from another thread. Settings written from the network are taken only for the channels
    the block has and only while it is initialised. */

// "Binary Data Constant": each channel's constant stream on its output, sent after every
// initialisation and network change and whenever the output has lost its value.
class XCTLBCONST_CComponent : public XCTLCompilableComponent
{
public:
    XCTLBCONST_CComponent() = default;
    ~XCTLBCONST_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    struct Channel
    {
        MemoryBlock constant;
        String target;
    };

    std::vector<Channel> channels;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBCONST_CComponent)
};

// What both extractors share: one byte-stream input, reported when it changes or is written
// again, and one field of it per channel, written and reported whenever the fields are cut.
class XCTLByteExtractorBlock : public XCTLCompilableComponent
{
protected:
    XCTLByteExtractorBlock() = default;

    void xstartInput();
    void xclearInput();
    // The input of this pass copied into `input` (an output wired back onto the input would
    // replace the table entry under us); true when the fields are to be cut: the input holds a
    // stream that changed or was written again, or the block is pending.
    bool xtakeInput (var** valueTable, bool* validFlags, bool* updatedFlags, Array<String*>& reportTargets,
                     StringArray& reportValues, MemoryBlock& input);
    void xsendField (var** valueTable, bool* validFlags, bool* updatedFlags, Array<String*>& reportTargets,
                     StringArray& reportValues, int channel, const MemoryBlock& field, String& target);

    String inputTarget;
    MemoryBlock lastInput;
    bool initialised = false;
};

// "Binary Data Extractor (Fixed Length)": each channel cuts the bytes From Byte to To Byte (both
// included, counted from 0) out of the input stream.
class XCTLBEXTRA_CComponent : public XCTLByteExtractorBlock
{
public:
    XCTLBEXTRA_CComponent() = default;
    ~XCTLBEXTRA_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    // The field of a stream of `size` bytes between the two offsets: its start and length (a
    // length below 1 is an empty field). A negative offset gives an empty field, so a cut never
    // starts before the stream.
    static void xfieldOf (int64 size, int fromByte, int toByte, int64& start, int64& length) noexcept;

    struct Channel
    {
        int fromByte = 0;
        int toByte = 0;
        MemoryBlock output;
        String target;
    };

    std::vector<Channel> channels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBEXTRA_CComponent)
};

// "Binary Data Extractor (Variable Length)": the channels take consecutive fields of the input,
// each of a fixed width or up to (not including) its terminating byte.
class XCTLBEXVAR_CComponent : public XCTLByteExtractorBlock
{
public:
    XCTLBEXVAR_CComponent() = default;
    ~XCTLBEXVAR_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    struct Channel
    {
        bool variableLength = false;
        int dataWidth = 1;
        uint8 terminateByte = 0;
        MemoryBlock output;
        String target;
    };

    std::vector<Channel> channels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBEXVAR_CComponent)
};

// "Binary Data Combiner": the channels' streams joined in channel order, sent only while every
// input holds a value and some input changed or was written again.
class XCTLBCOMB__CComponent : public XCTLCompilableComponent
{
public:
    XCTLBCOMB__CComponent() = default;
    ~XCTLBCOMB__CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;

private:
    struct Channel
    {
        MemoryBlock lastInput;
        String target;
    };

    std::vector<Channel> channels;
    String outputTarget;
    MemoryBlock combined;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBCOMB__CComponent)
};

// "Binary Data If Statement": the first channel whose constant equals the input is true and its
// number (from 1) goes to "Condition #"; every other channel is false, and no match gives 0.
class XCTLBIF____CComponent : public XCTLCompilableComponent
{
public:
    XCTLBIF____CComponent() = default;
    ~XCTLBIF____CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

private:
    struct Channel
    {
        MemoryBlock constant;
        bool outState = false;
        String target;
    };

    std::vector<Channel> channels;
    String inputTarget;
    String conditionTarget;
    MemoryBlock lastInput;
    double matchedCondition = 0.0;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCTLBIF____CComponent)
};
