/*
 * Converts control-logic values channel by channel: logic to number or bytes, number to logic,
 * bytes or formatted text, and bytes back to logic or number. XCTLConverterBlock owns the flow:
 * initialisation sizes the channel tables, reads their start values and then the settings, and
 * each pass hands the fresh inputs to the kind's xconvertChannel. The kind fills an XChannelStep,
 * and the base block writes and reports what it holds. Kept inputs serve to detect a change worth
 * reporting, not to skip a conversion. Passes, network values, initialisation and cleanup share
 * the tables and settings under the module lock, and nothing is converted or stored before
 * initialisation has finished.
 */
#include "KorvelDataModel/KorvelCTL/XCTLConverterComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

// Named, not anonymous: the model's sources are compiled in unity batches.
namespace XCTLConverterParts
{
    // The bytes of a stream that can be a number's text: up to the end, a zero byte or the first
    // byte outside ASCII (no number's character is one).
    std::string xnumberText (const MemoryBlock& stream)
    {
        const auto* bytes = static_cast<const unsigned char*> (stream.getData());
        size_t length = 0;
        while (length < stream.getSize() && bytes[length] != 0 && bytes[length] < 0x80)
            ++length;
        // The bytes 31 32 00 33 (hex) give "12": what follows the zero byte is dropped.
        return std::string (reinterpret_cast<const char*> (bytes), length);
    }
}

using namespace XCTLConverterParts;

//==============================================================================
XCTLConverterBlock::~XCTLConverterBlock()
{
    // The kinds clean up their own tables first; the targets are the base's.
    inputTargets.clear();
    outputTargets.clear();
}

int XCTLConverterBlock::xpresentChannels() const noexcept
{
    // Channel c joins input c to output c, so a point without a partner gets no channel: 3 inputs
    // and 5 outputs make 3 channels. The tables are sized from this number, and it never passes
    // C_maxChannels.
    return jlimit (0, C_maxChannels, jmin (XgetNumberOfInputConnection(), XgetNumberOfOutputConnection()));
}

void XCTLConverterBlock::XinitializeProcessControl()
{
    const ScopedLock lock (xgetModuleLock());

    // A second initialisation starts from empty tables and default settings. Cleanup takes the
    // module lock again while it is held here, so the lock has to be re-entrant, as a JUCE
    // CriticalSection is.
    XcleanupProcessControl();

    channels = xpresentChannels();
    // Has to come before xreadChannelStart, which indexes the tables by channel without a check of
    // its own.
    xallocateChannels (channels);

    // Both lists need an entry for each channel, because the pass dereferences them without a null
    // check. The last argument, 0 for inputs and 1 for outputs, matches the IDs under which the
    // kinds keep a channel's input and output.
    XCTLBlockValues::XbuildChannelTargets (*this, inputTargets, channels, C_stateModuleType, 0);
    XCTLBlockValues::XbuildChannelTargets (*this, outputTargets, channels, C_stateModuleType, 1);

    for (int c = 0; c < channels; ++c)
        xreadChannelStart (c);

    xreadModuleSettings();
    // Set only once tables, targets and settings are complete: a pass or a network value looks at
    // this flag first and leaves the tables alone while it is false.
    initialised = true;

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLConverterBlock::XcleanupProcessControl()
{
    const ScopedLock lock (xgetModuleLock());

    // Flag and channel count drop before the tables go, so the block never claims channels that
    // have no storage.
    initialised = false;
    channels = 0;
    inputTargets.clear();
    outputTargets.clear();
    // Virtual, and the reason each kind's destructor calls this cleanup itself: there the call
    // still reaches the kind's own override. Once the base destructor runs, the kind's tables and
    // its override are gone.
    xreleaseChannels();

    XCTLCompilableComponent::XcleanupProcessControl();
}

void XCTLConverterBlock::XprocessControlModule (var** valueTable, bool* validFlags, bool* updatedFlags, int passArgument,
                                                Array<String*>& reportTargets, StringArray& reportValues)
{
    // Held for the whole pass, so a network value cannot change a setting between two channels or
    // a table while it is being read.
    const ScopedLock pass (xgetModuleLock());

    if (initialised)
    {
        xbeginPass();
        // Read once before the loop, so that all channels of the pass see the same answer.
        const bool pending = XisProcessPending();

        for (int c = 0; c < channels; ++c)
        {
            // An input needs a valid buffer in either case; the pending flag only stands in for
            // the update. With pending set, a channel whose input is valid but unchanged is
            // converted again, which is how a new setting can reach the output without a new
            // input.
            const int in = XgetInputIOBuffer (c);
            if (! XCTLBlockValues::XisValid (validFlags, in) || ! (XCTLBlockValues::XisUpdated (updatedFlags, in) || pending))
                continue;

            XChannelStep step;
            // A missing table entry is converted as a void value. The stream kinds find no binary
            // data in it and answer nothingMore, so their output stays as it was.
            const auto outcome = xconvertChannel (c, valueTable[in] != nullptr ? *valueTable[in] : var(), step);

            // Comes before the outcome is looked at: a changed input is reported even when it
            // yields no output, such as a stream too short to decode.
            if (step.inputChanged)
                XCTLBlockValues::Xreport (reportTargets, reportValues, *inputTargets[c], step.inputText);

            // Leaves the channels after this one unconverted for this pass. Those before it have
            // already been written, and the base class step below still runs.
            if (outcome == XChannelOutcome::stopPass)
                break;
            if (outcome == XChannelOutcome::nothingMore)
                continue;

            // Written and reported on each conversion, also when the value equals the previous
            // output; no comparison with the kept output is made.
            XCTLBlockValues::Xwrite (valueTable, validFlags, updatedFlags, XCTLBlockValues::XoutputBuffer (*this, c), step.output);
            XCTLBlockValues::Xreport (reportTargets, reportValues, *outputTargets[c], step.outputText);
        }
    }

    XCTLCompilableComponent::XprocessControlModule (valueTable, validFlags, updatedFlags, passArgument, reportTargets, reportValues);
}

void XCTLConverterBlock::XupdateModuleParamFromNetwork (uint8 channel, uint8 aux, uint8 parameterID, String& valueText)
{
    const ScopedLock lock (xgetModuleLock());

    // Before initialisation there is nothing to store into; a per-channel value needs a channel
    // the block has, and a module-wide one comes on 255 or a present channel.
    if (! initialised)
        return;
    // The two groups are told apart by the ID alone. This check is what lets the kinds index their
    // tables with the channel in xstoreFromNetwork.
    const bool taken = parameterID <= C_lastChannelParameter ? XCTLBlockValues::XisChannelAddress (channel, (size_t) channels)
                                                             : XCTLBlockValues::XisModuleAddress (channel, channels);
    if (! taken)
        return;
    // The kind answers false for an ID it does not know, and the base class then does not get the
    // value: it sees only what was stored.
    if (! xstoreFromNetwork (channel, parameterID, valueText))
        return;

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameterID, valueText);
}

bool XCTLConverterBlock::xkeepNumber (double& kept, double x) noexcept
{
    // NaN equals nothing, itself included, so a NaN input counts as changed on each conversion.
    // Zero and minus zero are equal, so a switch between them is not reported and the kept sign
    // stays.
    if (x == kept)
        return false;
    kept = x;
    return true;
}

double XCTLConverterBlock::xtakeNumberInput (double& kept, const var& input, XChannelStep& step)
{
    const double x = XCTLBlockValues::XnumberOf (input);
    if (xkeepNumber (kept, x))
    {
        step.inputChanged = true;
        step.inputText = XnumericValueText (x);
    }
    // Returned whether or not it changed, since the caller computes an output from it in both
    // cases.
    return x;
}

bool XCTLConverterBlock::xtakeLogicInput (std::vector<bool>::reference kept, const var& input, XChannelStep& step)
{
    const bool x = XCTLBlockValues::XlogicOf (input);
    if (x != kept)
    {
        // `kept` is the proxy of a std::vector<bool> element, so although it is passed by value
        // this assignment writes into the channel's table.
        kept = x;
        step.inputChanged = true;
        step.inputText = XlogicValueText (x);
    }
    return x;
}

const MemoryBlock* XCTLConverterBlock::xtakeStreamInput (MemoryBlock& kept, const var& input, XChannelStep& step)
{
    // Null when the value is not binary; the kept stream then stays and nothing is reported. The
    // pointer leads into `input` itself, so it may be used only while that value lives, which here
    // is the length of the xconvertChannel call.
    const auto* x = input.getBinaryData();
    if (x != nullptr && xkeepStream (kept, *x))
    {
        step.inputChanged = true;
        step.inputText = XbinaryValueText (input);
    }
    return x;
}

XCTLConverterBlock::XChannelOutcome XCTLConverterBlock::xoutput (const var& y, const String& text, XChannelStep& step)
{
    step.output = y;
    step.outputText = text;
    return XChannelOutcome::written;
}

bool XCTLConverterBlock::xkeepStream (MemoryBlock& kept, const MemoryBlock& x)
{
    // Compares size and content, so a new block with the same bytes is no change.
    if (x == kept)
        return false;
    kept = x;
    return true;
}

//==============================================================================
XCTLLTON___CComponent::~XCTLLTON___CComponent()    { XCTLConverterBlock::XcleanupProcessControl(); }

void XCTLLTON___CComponent::xallocateChannels (int count)
{
    inputStates.assign ((size_t) count, false);
    lastOutputs.assign ((size_t) count, 0.0);
}

void XCTLLTON___CComponent::xreleaseChannels()
{
    inputStates.clear();
    lastOutputs.clear();
    // The settings are reset together with the tables, so nothing of an earlier run is left until
    // xreadModuleSettings reads them again.
    onValue = offValue = 0.0;
}

void XCTLLTON___CComponent::xreadChannelStart (int c)
{
    inputStates[(size_t) c] = XCTLBlockValues::XchannelLogic (*this, C_stateModuleType, (uint8) c, 0);
    lastOutputs[(size_t) c] = XCTLBlockValues::XchannelNumber (*this, C_stateModuleType, (uint8) c, 1);
}

void XCTLLTON___CComponent::xreadModuleSettings()
{
    onValue = XreadDoubleSetting (C_settingModuleType, 2);
    offValue = XreadDoubleSetting (C_settingModuleType, 3);
}

XCTLConverterBlock::XChannelOutcome XCTLLTON___CComponent::xconvertChannel (int c, const var& input, XChannelStep& step)
{
    const bool x = xtakeLogicInput (inputStates[(size_t) c], input, step);

    // The output follows the value in the table, not the kept state, and uses the settings as they
    // are at this moment.
    const double y = x ? onValue : offValue;
    lastOutputs[(size_t) c] = y;
    return xoutput (y, XnumericValueText (y), step);
}

bool XCTLLTON___CComponent::xstoreFromNetwork (int c, uint8 parameterID, const String& text)
{
    // The IDs are the parameter numbers used at the start: 0 and 1 belong to a channel, 2 and 3 to
    // the whole block. A module-wide value can arrive on channel 255, so the cases for settings
    // must not index a table with c.
    switch (parameterID)
    {
        // Replaces only the kept input. If true is stored while the table still holds false, the
        // next conversion finds a difference, reports the input as false and computes the output
        // from false.
        case 0: inputStates[(size_t) c] = XlogicValueFromText (text); return true;
        case 1: lastOutputs[(size_t) c] = XCTLBlockValues::XnumberFromText (text); return true;
        case 2: onValue = XCTLBlockValues::XnumberFromText (text); return true;
        case 3: offValue = XCTLBlockValues::XnumberFromText (text); return true;
        default: return false;
    }
}

//==============================================================================
XCTLLTOB___CComponent::~XCTLLTOB___CComponent()    { XCTLConverterBlock::XcleanupProcessControl(); }

void XCTLLTOB___CComponent::xallocateChannels (int count)
{
    inputStates.assign ((size_t) count, false);
    lastOutputs.assign ((size_t) count, MemoryBlock());
}

void XCTLLTOB___CComponent::xreleaseChannels()
{
    inputStates.clear();
    lastOutputs.clear();
    onBytes.reset();
    offBytes.reset();
}

void XCTLLTOB___CComponent::xreadChannelStart (int c)
{
    // The kept input starts from the block's value, not from whatever the table held.
    inputStates[(size_t) c] = XCTLBlockValues::XchannelLogic (*this, C_stateModuleType, (uint8) c, 0);
}

void XCTLLTOB___CComponent::xreadModuleSettings()
{
    onBytes = XreadBinarySetting (C_settingModuleType, 2);
    offBytes = XreadBinarySetting (C_settingModuleType, 3);
}

XCTLConverterBlock::XChannelOutcome XCTLLTOB___CComponent::xconvertChannel (int c, const var& input, XChannelStep& step)
{
    const bool x = xtakeLogicInput (inputStates[(size_t) c], input, step);

    // A reference to the setting, which cannot change meanwhile because the pass holds the module
    // lock. The kept output and the value written each get a copy of the bytes.
    const MemoryBlock& y = x ? onBytes : offBytes;
    lastOutputs[(size_t) c] = y;
    return xoutput (y, XbinaryValueText (y), step);
}

bool XCTLLTOB___CComponent::xstoreFromNetwork (int c, uint8 parameterID, const String& text)
{
    switch (parameterID)
    {
        case 0: inputStates[(size_t) c] = XlogicValueFromText (text); return true;
        case 1: lastOutputs[(size_t) c] = XbinaryValueFromText (text); return true;
        case 2: onBytes = XbinaryValueFromText (text); return true;
        case 3: offBytes = XbinaryValueFromText (text); return true;
        default: return false;
    }
}

//==============================================================================
XCTLNTOL___CComponent::~XCTLNTOL___CComponent()    { XCTLConverterBlock::XcleanupProcessControl(); }

bool XCTLNTOL___CComponent::Xcompare (int operatorCode, double x, double constant) noexcept
{
    // In thousandths, so that inputs closer than a thousandth compare equal. A value without
    // thousandths in 64 bits (NaN, huge) satisfies no comparison.
    int64 k = 0, v = 0;
    // An input of 1.0004 and a constant of 1 both come to 1000 thousandths: "equal" holds and
    // "greater" does not.
    if (! XCTLNumbers::XthousandthsOf (constant, k) || ! XCTLNumbers::XthousandthsOf (x, v))
        return false;

    // An operator code outside 0 to 5, which a file or the network can supply, gives false for any
    // input.
    switch (operatorCode)
    {
        case 0: return v == k;
        case 1: return v != k;
        case 2: return v > k;
        case 3: return v >= k;
        case 4: return v < k;
        case 5: return v <= k;
        default: return false;
    }
}

void XCTLNTOL___CComponent::xallocateChannels (int count)
{
    lastInputs.assign ((size_t) count, 0.0);
    outStates.assign ((size_t) count, false);
}

void XCTLNTOL___CComponent::xreleaseChannels()
{
    lastInputs.clear();
    outStates.clear();
    operatorCode = 0;
    constant = 0.0;
}

void XCTLNTOL___CComponent::xreadChannelStart (int c)
{
    lastInputs[(size_t) c] = XCTLBlockValues::XchannelNumber (*this, C_stateModuleType, (uint8) c, 0);
    outStates[(size_t) c] = XCTLBlockValues::XchannelLogic (*this, C_stateModuleType, (uint8) c, 1);
}

void XCTLNTOL___CComponent::xreadModuleSettings()
{
    operatorCode = XreadIntegerSetting (C_settingModuleType, 2);
    constant = XreadDoubleSetting (C_settingModuleType, 3);
}

XCTLConverterBlock::XChannelOutcome XCTLNTOL___CComponent::xconvertChannel (int c, const var& input, XChannelStep& step)
{
    // Does not go through xtakeNumberInput because the report here has three fixed decimals. The
    // change is still judged on the full number: going from 1.0001 to 1.0002 is reported, though
    // both texts read "1.000".
    const double x = XCTLBlockValues::XnumberOf (input);
    if (xkeepNumber (lastInputs[(size_t) c], x))
    {
        step.inputChanged = true;
        step.inputText = String (x, 3);
    }

    const bool y = Xcompare (operatorCode, x, constant);
    outStates[(size_t) c] = y;
    return xoutput (y, XlogicValueText (y), step);
}

bool XCTLNTOL___CComponent::xstoreFromNetwork (int c, uint8 parameterID, const String& text)
{
    switch (parameterID)
    {
        case 0: lastInputs[(size_t) c] = XCTLBlockValues::XnumberFromText (text); return true;
        case 1: outStates[(size_t) c] = XlogicValueFromText (text); return true;
        // Stored without a range check; Xcompare deals with unknown codes.
        case 2: operatorCode = XCTLBlockValues::XintegerFromText (text); return true;
        case 3: constant = XCTLBlockValues::XnumberFromText (text); return true;
        default: return false;
    }
}

//==============================================================================
XCTLNTOB___CComponent::~XCTLNTOB___CComponent()    { XCTLConverterBlock::XcleanupProcessControl(); }

MemoryBlock XCTLNTOB___CComponent::Xencode (int dataType, bool swap, double x)
{
    uint64 bits = 0;
    size_t size = 0;

    switch (dataType)
    {
        case 0:
        case 1:
        case 2:
            // The integer of a value beyond 32 bits is the nearest 32-bit one; NaN has none and is 0.
            bits = (uint64) (uint32) XCTLNumbers::XsaturateToInt32 (x);
            // Saturation is to 32 bits only; the narrower types then keep the low bytes. For type
            // 0, 300 (hex 12C) leaves the single byte 2C, which is 44; for type 1, -1 leaves FF
            // FF.
            size = dataType == 0 ? 1 : (dataType == 1 ? 2 : 4);
            break;
        case 3:
        {
            const float f = XCTLNumbers::XnearestFloat (x);
            uint32 word = 0;
            // Copies the bit pattern, not the value: 1.0 becomes the word 3F800000, sent as 00 00
            // 80 3F, or as 3F 80 00 00 with swap.
            std::memcpy (&word, &f, sizeof (word));
            bits = word;
            size = 4;
            break;
        }
        case 4:
            std::memcpy (&bits, &x, sizeof (bits));
            size = 8;
            break;
        default:
            // An unknown type gives an empty stream, which xconvertChannel still writes as the
            // output.
            return {};
    }

    uint8 bytes[8] {};
    for (size_t i = 0; i < size; ++i)
    {
        // Shifting takes the low byte first whatever the byte order of the machine. As type 1, 258
        // (hex 0102) gives 02 01, and 01 02 with swap.
        const uint8 byte = (uint8) (bits >> (8 * i));
        bytes[swap ? size - 1 - i : i] = byte;
    }
    return MemoryBlock (bytes, size);
}

void XCTLNTOB___CComponent::xallocateChannels (int count)
{
    lastInputs.assign ((size_t) count, 0.0);
    outputStreams.assign ((size_t) count, MemoryBlock());
}

void XCTLNTOB___CComponent::xreleaseChannels()
{
    lastInputs.clear();
    outputStreams.clear();
    dataType = 0;
    swap = false;
}

void XCTLNTOB___CComponent::xreadChannelStart (int c)
{
    lastInputs[(size_t) c] = XCTLBlockValues::XchannelNumber (*this, C_stateModuleType, (uint8) c, 0);
}

void XCTLNTOB___CComponent::xreadModuleSettings()
{
    dataType = XreadIntegerSetting (C_settingModuleType, 2);
    // Channel 255 is the module-wide address, the same one that network values for settings may
    // use.
    swap = XCTLBlockValues::XchannelFlag (*this, C_settingModuleType, 255, 3);
}

XCTLConverterBlock::XChannelOutcome XCTLNTOB___CComponent::xconvertChannel (int c, const var& input, XChannelStep& step)
{
    const double x = xtakeNumberInput (lastInputs[(size_t) c], input, step);

    const MemoryBlock y = Xencode (dataType, swap, x);
    return xoutput (y, XbinaryValueText (y), step);
}

bool XCTLNTOB___CComponent::xstoreFromNetwork (int c, uint8 parameterID, const String& text)
{
    switch (parameterID)
    {
        case 0: lastInputs[(size_t) c] = XCTLBlockValues::XnumberFromText (text); return true;
        case 1: outputStreams[(size_t) c] = XbinaryValueFromText (text); return true;
        case 2: dataType = XCTLBlockValues::XintegerFromText (text); return true;
        case 3: swap = XlogicValueFromText (text); return true;
        default: return false;
    }
}

//==============================================================================
XCTLNTOBS__CComponent::~XCTLNTOBS__CComponent()    { XCTLConverterBlock::XcleanupProcessControl(); }

MemoryBlock XCTLNTOBS__CComponent::Xformat (int decimals, int width, bool leftJustify, double x)
{
    // The settings come from files and the network: held to the ranges the block offers, so the
    // text fits the buffer (a double's widest fixed text is 309 digits, a sign, a point and the
    // decimals).
    const int places = jlimit (0, C_maxDecimals, decimals);
    const int minimum = jlimit (0, C_maxWidth, width);

    char text[400];
    // The width is a minimum, filled with spaces, and never cuts a number. With 2 decimals and
    // width 8, 3.14159 becomes four spaces and "3.14", or "3.14" and four spaces when
    // left-justified.
    const int written = leftJustify ? std::snprintf (text, sizeof (text), "%-*.*f", minimum, places, x)
                                    : std::snprintf (text, sizeof (text), "%*.*f", minimum, places, x);
    // A negative result means that formatting failed; the stream is then empty.
    if (written <= 0)
        return {};

    // snprintf answers the length the full text would have, so the copy is bounded by what the
    // buffer can hold. The closing zero is not part of the stream.
    return MemoryBlock (text, (size_t) jmin (written, (int) sizeof (text) - 1));
}

void XCTLNTOBS__CComponent::xallocateChannels (int count)
{
    lastInputs.assign ((size_t) count, 0.0);
    outputStreams.assign ((size_t) count, MemoryBlock());
}

void XCTLNTOBS__CComponent::xreleaseChannels()
{
    lastInputs.clear();
    outputStreams.clear();
    decimals = width = 0;
    leftJustify = false;
}

void XCTLNTOBS__CComponent::xreadChannelStart (int c)
{
    lastInputs[(size_t) c] = XCTLBlockValues::XchannelNumber (*this, C_stateModuleType, (uint8) c, 0);
}

void XCTLNTOBS__CComponent::xreadModuleSettings()
{
    // Limited here and again in xstoreFromNetwork, so the kept settings stay in range whichever
    // way they arrive.
    decimals = jlimit (0, C_maxDecimals, XreadIntegerSetting (C_settingModuleType, 2));
    width = jlimit (0, C_maxWidth, XreadIntegerSetting (C_settingModuleType, 3));
    leftJustify = XreadBooleanSetting (C_settingModuleType, 4);
}

XCTLConverterBlock::XChannelOutcome XCTLNTOBS__CComponent::xconvertChannel (int c, const var& input, XChannelStep& step)
{
    const double x = xtakeNumberInput (lastInputs[(size_t) c], input, step);

    const MemoryBlock y = Xformat (decimals, width, leftJustify, x);
    return xoutput (y, XbinaryValueText (y), step);
}

bool XCTLNTOBS__CComponent::xstoreFromNetwork (int c, uint8 parameterID, const String& text)
{
    switch (parameterID)
    {
        case 0: lastInputs[(size_t) c] = XCTLBlockValues::XnumberFromText (text); return true;
        case 1: outputStreams[(size_t) c] = XbinaryValueFromText (text); return true;
        case 2: decimals = jlimit (0, C_maxDecimals, XCTLBlockValues::XintegerFromText (text)); return true;
        case 3: width = jlimit (0, C_maxWidth, XCTLBlockValues::XintegerFromText (text)); return true;
        // Only a text that reads as the integer 1 turns this on; 2, for instance, turns it off.
        case 4: leftJustify = XCTLBlockValues::XintegerFromText (text) == 1; return true;
        default: return false;
    }
}

//==============================================================================
XCTLBTOL___CComponent::~XCTLBTOL___CComponent()    { XCTLConverterBlock::XcleanupProcessControl(); }

void XCTLBTOL___CComponent::xallocateChannels (int count)
{
    lastInputs.assign ((size_t) count, MemoryBlock());
    outStates.assign ((size_t) count, false);
}

void XCTLBTOL___CComponent::xreleaseChannels()
{
    lastInputs.clear();
    outStates.clear();
    constant.reset();
}

void XCTLBTOL___CComponent::xreadChannelStart (int c)
{
    lastInputs[(size_t) c] = XCTLBlockValues::XchannelStream (*this, C_stateModuleType, (uint8) c, 0);
    outStates[(size_t) c] = XCTLBlockValues::XchannelFlag (*this, C_stateModuleType, (uint8) c, 1);
}

void XCTLBTOL___CComponent::xreadModuleSettings()
{
    constant = XreadBinarySetting (C_settingModuleType, 2);
}

XCTLConverterBlock::XChannelOutcome XCTLBTOL___CComponent::xconvertChannel (int c, const var& input, XChannelStep& step)
{
    const auto* x = xtakeStreamInput (lastInputs[(size_t) c], input, step);
    if (x == nullptr)
        return XChannelOutcome::nothingMore;

    // Equal means the same length and the same bytes. An empty input is compared like any other,
    // so it matches an empty constant.
    const bool y = *x == constant;
    outStates[(size_t) c] = y;
    return xoutput (y, XlogicValueText (y), step);
}

bool XCTLBTOL___CComponent::xstoreFromNetwork (int c, uint8 parameterID, const String& text)
{
    switch (parameterID)
    {
        case 0: lastInputs[(size_t) c] = XbinaryValueFromText (text); return true;
        case 1: outStates[(size_t) c] = XlogicValueFromText (text); return true;
        case 2: constant = XbinaryValueFromText (text); return true;
        default: return false;
    }
}

//==============================================================================
XCTLBTON___CComponent::~XCTLBTON___CComponent()    { XCTLConverterBlock::XcleanupProcessControl(); }

size_t XCTLBTON___CComponent::XbytesNeeded (int dataType) noexcept
{
    switch (dataType)
    {
        case 0: return 1;
        case 1: return 2;
        case 2:
        case 3: return 4;
        case 4: return 8;
        // Zero marks an unknown type; Xdecode relies on it.
        default: return 0;
    }
}

bool XCTLBTON___CComponent::Xdecode (int dataType, bool swap, const MemoryBlock& stream, double& value)
{
    value = 0.0;
    const size_t size = XbytesNeeded (dataType);
    // An unknown type counts as decoded with the value 0, so a 0 is written to the output. A
    // stream that is too short answers false instead and leaves the output untouched.
    if (size == 0)
        return true;

    // Only bytes the stream has: a shorter stream holds no value of the type.
    if (stream.getSize() < size)
        return false;

    const auto* bytes = static_cast<const uint8*> (stream.getData());
    // Only the first `size` bytes count, and swap reverses just those. As type 1, the bytes 01 02
    // 03 give hex 0201, or 513; with swap they give hex 0102, or 258.
    uint64 bits = 0;
    for (size_t i = 0; i < size; ++i)
        bits |= (uint64) bytes[i] << (8 * (swap ? size - 1 - i : i));

    switch (dataType)
    {
        // The step through the signed type of the same width restores the sign: a byte FF becomes
        // -1, not 255.
        case 0: value = (double) (int8) (uint8) bits; break;
        case 1: value = (double) (int16) (uint16) bits; break;
        case 2: value = (double) (int32) (uint32) bits; break;
        case 3:
        {
            const uint32 word = (uint32) bits;
            float f = 0.0f;
            std::memcpy (&f, &word, sizeof (f));
            value = (double) f;
            break;
        }
        // Reached only by type 4, the 8-byte double, since an unknown type has already returned
        // above.
        default:
            std::memcpy (&value, &bits, sizeof (value));
            break;
    }
    return true;
}

void XCTLBTON___CComponent::xallocateChannels (int count)
{
    lastInputs.assign ((size_t) count, MemoryBlock());
    lastOutputs.assign ((size_t) count, 0.0);
}

void XCTLBTON___CComponent::xreleaseChannels()
{
    lastInputs.clear();
    lastOutputs.clear();
    swap = false;
    dataType = 0;
}

void XCTLBTON___CComponent::xreadChannelStart (int c)
{
    // Only the output has a start value. The kept input begins empty, so the first stream that has
    // bytes is reported as a change.
    lastOutputs[(size_t) c] = XCTLBlockValues::XchannelNumber (*this, C_stateModuleType, (uint8) c, 1);
}

void XCTLBTON___CComponent::xreadModuleSettings()
{
    swap = XCTLBlockValues::XchannelFlag (*this, C_settingModuleType, 255, 2);
    dataType = XreadIntegerSetting (C_settingModuleType, 3);
}

XCTLConverterBlock::XChannelOutcome XCTLBTON___CComponent::xconvertChannel (int c, const var& input, XChannelStep& step)
{
    const auto* x = xtakeStreamInput (lastInputs[(size_t) c], input, step);
    if (x == nullptr)
        return XChannelOutcome::nothingMore;

    // An empty stream ends the pass for the later channels too, not just for this one. This check
    // has to precede Xdecode, which would treat an empty stream as merely too short and let the
    // loop go on.
    if (x->getSize() == 0)
        return XChannelOutcome::stopPass;

    double y = 0.0;
    // Too few bytes for the type: the kept and the written output stay as they were, and the next
    // channel is still converted.
    if (! Xdecode (dataType, swap, *x, y))
        return XChannelOutcome::nothingMore;

    lastOutputs[(size_t) c] = y;
    return xoutput (y, XnumericValueText (y), step);
}

bool XCTLBTON___CComponent::xstoreFromNetwork (int c, uint8 parameterID, const String& text)
{
    switch (parameterID)
    {
        case 0: lastInputs[(size_t) c] = XbinaryValueFromText (text); return true;
        case 1: lastOutputs[(size_t) c] = XCTLBlockValues::XnumberFromText (text); return true;
        case 2: swap = XlogicValueFromText (text); return true;
        case 3: dataType = XCTLBlockValues::XintegerFromText (text); return true;
        default: return false;
    }
}

//==============================================================================
XCTLBSTON__CComponent::~XCTLBSTON__CComponent()    { XCTLConverterBlock::XcleanupProcessControl(); }

double XCTLBSTON__CComponent::Xdecode (int dataType, const MemoryBlock& stream)
{
    const std::string text = xnumberText (stream);

    switch (dataType)
    {
        case 0:
        case 1:
        case 2:
            // The three integer types share one parse and are not narrowed to their width: the
            // text "300" gives 300 for type 0 as well.
            return (double) XCTLBlockValues::XintegerFromText (String (text.c_str()));
        case 3:
            // Rounded to single precision and widened again, so "0.1" gives about
            // 0.100000001490116, where type 4 keeps the nearest double.
            return (double) XCTLNumbers::XnearestFloat (XCTLBlockValues::XnumberFromText (String (text.c_str())));
        case 4:
            return XCTLBlockValues::XnumberFromText (String (text.c_str()));
        default:
            // An unknown type gives 0, which is written as an output like any other result.
            return 0.0;
    }
}

void XCTLBSTON__CComponent::xallocateChannels (int count)
{
    lastInputs.assign ((size_t) count, MemoryBlock());
    lastOutputs.assign ((size_t) count, 0.0);
}

void XCTLBSTON__CComponent::xreleaseChannels()
{
    lastInputs.clear();
    lastOutputs.clear();
    dataType = 0;
}

void XCTLBSTON__CComponent::xreadChannelStart (int c)
{
    lastOutputs[(size_t) c] = XCTLBlockValues::XchannelNumber (*this, C_stateModuleType, (uint8) c, 1);
}

void XCTLBSTON__CComponent::xreadModuleSettings()
{
    dataType = XreadIntegerSetting (C_settingModuleType, 2);
}

XCTLConverterBlock::XChannelOutcome XCTLBSTON__CComponent::xconvertChannel (int c, const var& input, XChannelStep& step)
{
    const auto* x = xtakeStreamInput (lastInputs[(size_t) c], input, step);
    // Only a value that is not binary is passed over. An empty stream goes on to Xdecode as an
    // empty text and does not stop the pass, unlike in XCTLBTON___CComponent.
    if (x == nullptr)
        return XChannelOutcome::nothingMore;

    const double y = Xdecode (dataType, *x);
    lastOutputs[(size_t) c] = y;
    return xoutput (y, XnumericValueText (y), step);
}

bool XCTLBSTON__CComponent::xstoreFromNetwork (int c, uint8 parameterID, const String& text)
{
    switch (parameterID)
    {
        case 0: lastInputs[(size_t) c] = XbinaryValueFromText (text); return true;
        case 1: lastOutputs[(size_t) c] = XCTLBlockValues::XnumberFromText (text); return true;
        // The one setting of this kind, so ID 3, which other kinds accept, is refused here.
        case 2: dataType = XCTLBlockValues::XintegerFromText (text); return true;
        default: return false;
    }
}
