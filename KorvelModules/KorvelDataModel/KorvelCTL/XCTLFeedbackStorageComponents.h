#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLFeedbackModuleComponent.h"
#include <vector>

/*  Blocks that carry a value across time, for logic, numeric and byte-stream values alike:
    feedback blocks, which put the value their input took in one pass on their output in the next
    (so a schematic may feed a result back into blocks that run before it), and persistent-storage
    blocks, which pass a changed input through and report a copy under module type 5, the values
    a device keeps in flash memory.

    The three value kinds differ only in how a value is read, compared, written and shown; each
    kind is a small traits struct, and one template per block family does the rest. */

// Logic values: "In State" and the initial or stored state.
struct XCTLLogicValueKind
{
    using Value = bool;
    // False when the point's value is not one of the kind (never for logic).
    static bool XtakeFromPoint (const var& value, Value& out);
    // Parameter 0 as a boolean.
    static Value XfromState (const var& value);
    // Parameter 2: true only when its integer is 1.
    static Value XfromSetting (const var& value);
    // A network text for parameter 2: true when its integer is 1.
    static Value XfromText (const String& text);
    static bool Xdiffer (const Value& a, const Value& b)    { return a != b; }
    static String Xtext (const Value& value);
    static var XtoVar (const Value& value)                  { return var (value); }
};

// Numbers: a NaN always differs.
struct XCTLNumericValueKind
{
    using Value = double;
    static bool XtakeFromPoint (const var& value, Value& out);
    static Value XfromState (const var& value);
    static Value XfromSetting (const var& value)            { return XfromState (value); }
    static Value XfromText (const String& text);
    static bool Xdiffer (const Value& a, const Value& b)    { return ! (a == b); }
    static String Xtext (const Value& value);
    static var XtoVar (const Value& value)                  { return var (value); }
};

// Byte streams: a value that holds no stream is not taken; a setting that is none is empty.
struct XCTLBinaryValueKind
{
    using Value = MemoryBlock;
    static bool XtakeFromPoint (const var& value, Value& out);
    static Value XfromState (const var& value);
    static Value XfromSetting (const var& value)            { return XfromState (value); }
    static Value XfromText (const String& text);
    static bool Xdiffer (const Value& a, const Value& b)    { return a != b; }
    static String Xtext (const Value& value);
    static var XtoVar (const Value& value)                  { return var (value); }
};

//==============================================================================
/*  A feedback block of one value kind. At the end of a pass (XpostProcessControlModule) it takes
    each channel's input when it was written in the pass and reports it when it changed; in the
    next pass it puts that value on the output. Before any input has arrived, and whenever the
    output has lost its value, it writes the channel's initial value.

    The processing step itself decides whether there is anything to write, so the block takes
    part in every pass: it cannot know, when asked, whether its output has lost its value, and a
    block that never asked for a pass would never put a value out. */
template <typename Kind>
class XCTLFeedbackBlock : public XCTLFeedbackModuleComponent
{
public:
    using Value = typename Kind::Value;

    ~XCTLFeedbackBlock() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    bool XneedToProcessModule (bool*) override    { return true; }
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    void XpostProcessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                    Array<String*>& reportTargets, StringArray& reportValues) override;
    // Parameter 2 of a channel below the channel count: the channel's initial value. Any other
    // channel (module-wide 255 included) or parameter, or a write before initialisation, is
    // ignored and leaves the pending flag alone.
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

    // The channel's held and initial values (default values for a channel it does not have).
    Value XgetHeldValue (int channel) const;
    Value XgetInitialValue (int channel) const;

    static constexpr uint8 C_inParameter = 0;
    static constexpr uint8 C_initialParameter = 2;

protected:
    XCTLFeedbackBlock() = default;

private:
    struct Channel
    {
        Value held {};
        Value initial {};
        bool fresh = false;     // a value was taken and is still to be put on the output
        String inTarget;
    };

    std::vector<Channel> channels;

    JUCE_DECLARE_NON_COPYABLE (XCTLFeedbackBlock)
};

//==============================================================================
/*  A persistent-storage block of one value kind: a channel's input, written in a pass and
    different from the last one, is reported as the input, then as the stored value (module type
    5), and passed to the output. The stored value starts from the block's current value and a
    network write replaces it without touching the output. */
template <typename Kind>
class XCTLStorageBlock : public XCTLCompilableComponent
{
public:
    using Value = typename Kind::Value;

    ~XCTLStorageBlock() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                Array<String*>& reportTargets, StringArray& reportValues) override;
    // Parameter 2 of a channel below the channel count: the channel's stored value; ignored as
    // the feedback blocks ignore it otherwise.
    void XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText) override;

    Value XgetStoredValue (int channel) const;

    static constexpr uint8 C_inParameter = 0;
    static constexpr uint8 C_storedParameter = 2;
    static constexpr uint8 C_storedModuleType = 5;

protected:
    XCTLStorageBlock() = default;

private:
    struct Channel
    {
        Value lastInput {};
        Value stored {};
        String inTarget, storedTarget;
    };

    std::vector<Channel> channels;

    JUCE_DECLARE_NON_COPYABLE (XCTLStorageBlock)
};

// Made once, with the block classes' code.
extern template class XCTLFeedbackBlock<XCTLLogicValueKind>;
extern template class XCTLFeedbackBlock<XCTLNumericValueKind>;
extern template class XCTLFeedbackBlock<XCTLBinaryValueKind>;
extern template class XCTLStorageBlock<XCTLLogicValueKind>;
extern template class XCTLStorageBlock<XCTLNumericValueKind>;
extern template class XCTLStorageBlock<XCTLBinaryValueKind>;

//==============================================================================
// "Logic Data Feedback", "Numeric Data Feedback", "Binary Data Feedback".
class XCTLLFB____CComponent final : public XCTLFeedbackBlock<XCTLLogicValueKind>
{
    JUCE_LEAK_DETECTOR (XCTLLFB____CComponent)
};

class XCTLNFB____CComponent final : public XCTLFeedbackBlock<XCTLNumericValueKind>
{
    JUCE_LEAK_DETECTOR (XCTLNFB____CComponent)
};

class XCTLBFB____CComponent final : public XCTLFeedbackBlock<XCTLBinaryValueKind>
{
    JUCE_LEAK_DETECTOR (XCTLBFB____CComponent)
};

// "Logic Data Persistent Storage", "Numeric Data Persistent Storage", "Binary Data Persistent Storage".
class XCTLLSTORE_CComponent final : public XCTLStorageBlock<XCTLLogicValueKind>
{
    JUCE_LEAK_DETECTOR (XCTLLSTORE_CComponent)
};

class XCTLNSTORE_CComponent final : public XCTLStorageBlock<XCTLNumericValueKind>
{
    JUCE_LEAK_DETECTOR (XCTLNSTORE_CComponent)
};

class XCTLBSTORE_CComponent final : public XCTLStorageBlock<XCTLBinaryValueKind>
{
    JUCE_LEAK_DETECTOR (XCTLBSTORE_CComponent)
};
