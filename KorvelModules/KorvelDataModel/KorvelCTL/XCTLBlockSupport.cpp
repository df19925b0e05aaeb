/*
 * Converts numbers, text and settings into the types blocks work with, and moves values between a
 * pass's table and the blocks. Values held as text go through the text readers, other values
 * through range checks or saturation, so a conversion to an integer does not overflow. The setting
 * readers fetch one value per channel and pass it to these same conversions. The waiting-list
 * check and the time addition serve blocks that hold entries back: one bounds the list, the other
 * keeps a due time from wrapping.
 */
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelUtility/XLogger.h"
#include <cmath>
#include <limits>

XCTLBlockSettings XCTLBlockSettings::C_settings;

namespace
{
    // 2^63 and 2^31 are exact doubles; a truncated value is in range when strictly inside
    // (-bound - 1, bound), which for doubles means t >= -bound and t < bound.
    constexpr double C_two63 = 9223372036854775808.0;
    constexpr double C_two31 = 2147483648.0;
}

bool XCTLNumbers::XtruncateToInt64 (double v, int64& out) noexcept
{
    out = 0;
    // NaN compares false with both bounds below, so without this test it would reach the integer
    // cast, which is undefined for it.
    if (std::isnan (v))
        return false;

    const double t = std::trunc (v);
    if (t < -C_two63 || t >= C_two63)
        return false;

    out = (int64) t;
    return true;
}

bool XCTLNumbers::XtruncateToInt32 (double v, int& out) noexcept
{
    out = 0;
    if (std::isnan (v))
        return false;

    const double t = std::trunc (v);
    if (t < -C_two31 || t >= C_two31)
        return false;

    out = (int) t;
    return true;
}

bool XCTLNumbers::XthousandthsOf (double v, int64& out) noexcept
{
    // The product is truncated towards zero: 1.5 gives 1500 and -0.0005 gives 0. A product outside
    // the int64 range returns false with `out` at 0.
    return XtruncateToInt64 (v * 1000.0, out);
}

bool XCTLNumbers::XselectionOf (double v, uint32& out) noexcept
{
    int64 whole = 0;
    const bool ok = XtruncateToInt64 (v, whole);
    // Keeps the low 32 bits, so -1 becomes 4294967295 and 4294967297 becomes 1. A failed
    // truncation leaves 0 here, and only the returned flag tells it from a real 0.
    out = (uint32) (uint64) whole;
    return ok;
}

int XCTLNumbers::XsaturateToInt32 (double v) noexcept
{
    if (std::isnan (v))
        return 0;
    // Both limits are taken before the cast, which is undefined outside the int range. Between
    // them the fraction is cut: -2.7 gives -2.
    if (v <= -C_two31)
        return std::numeric_limits<int>::min();
    if (v >= C_two31)
        return std::numeric_limits<int>::max();
    return (int) std::trunc (v);
}

float XCTLNumbers::XnearestFloat (double v) noexcept
{
    // The midpoint between the largest float and 2^128, (2 - 2^-24) * 2^127. Rounding to nearest
    // gives infinity from there on, so that result is set explicitly. NaN fails both comparisons
    // and stays NaN through the cast.
    static const double overflow = std::ldexp (2.0 - std::ldexp (1.0, -24), 127);
    if (v >= overflow)
        return std::numeric_limits<float>::infinity();
    if (v <= -overflow)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float> (v);
}

int64 XCTLNumbers::XlaterBy (int64 time, int64 delay) noexcept
{
    int64 sum = 0;
    if (! __builtin_add_overflow (time, delay, &sum))
        return sum;
    // A sum overflows only when both operands have the same sign, so the sign of `delay` tells
    // which end was passed: the maximum minus 5, delayed by 10, stays at the maximum.
    return delay > 0 ? std::numeric_limits<int64>::max() : std::numeric_limits<int64>::min();
}

bool XCTLadmitWaitingEntry (XCTLModuleComponent& block, size_t held)
{
    const int bound = XCTLBlockSettings::C_settings.maxWaitingEntries;
    // `held` is the count before the new entry: with a bound of 3, a count of 2 is admitted and 3
    // is refused. The signed comparison makes a bound of zero or below refuse every entry.
    if ((int64) held < (int64) bound)
        return true;

    XLogger::Xlog (XLogLevelError, block.XgetModuleDefinitionName() + " " + String (block.XgetComponentID())
                                       + ": " + String (bound) + " entries wait already; the newest is dropped");
    return false;
}

//==============================================================================
double XCTLBlockValues::XnumberAt (var** valueTable, int buffer)
{
    // The valid flag is not consulted here; a caller that must tell a missing value from 0 has to
    // test it itself.
    const var* value = buffer >= 0 ? valueTable[buffer] : nullptr;
    return value != nullptr ? (double) *value : 0.0;
}

bool XCTLBlockValues::XlogicAt (var** valueTable, int buffer)
{
    const var* value = buffer >= 0 ? valueTable[buffer] : nullptr;
    return value != nullptr && XlogicOf (*value);
}

const MemoryBlock* XCTLBlockValues::XstreamAt (var** valueTable, const bool* validFlags, int buffer) noexcept
{
    if (! XisValid (validFlags, buffer) || valueTable[buffer] == nullptr)
        return nullptr;
    return valueTable[buffer]->getBinaryData();
}

int XCTLBlockValues::XoutputBuffer (const XCTLCompilableComponent& block, int point) noexcept
{
    // The -1 for a point the block does not have is ignored by `Xwrite`, so callers can pass the
    // result on unchecked.
    return isPositiveAndBelow (point, block.XgetOutputIOBufferCount()) ? block.XgetOutputIOBuffer (point) : -1;
}

void XCTLBlockValues::Xwrite (var** valueTable, bool* validFlags, bool* updatedFlags, int buffer, const var& value)
{
    if (buffer < 1 || valueTable[buffer] == nullptr)
        return;

    *valueTable[buffer] = value;
    validFlags[buffer] = true;
    updatedFlags[buffer] = true;
}

void XCTLBlockValues::Xreport (Array<String*>& reportTargets, StringArray& reportValues, String& target, const String& text)
{
    reportTargets.add (&target);
    reportValues.add (text);
}

void XCTLBlockValues::XbuildChannelTargets (XCTLModuleComponent& block, OwnedArray<String>& targets, int count,
                                            uint8 moduleType, uint8 parameterID)
{
    // Clearing deletes the old strings. `Xreport` hands out their addresses, so no report list
    // from before may still be in use.
    targets.clear();
    for (int c = 0; c < count; ++c)
        targets.add (new String (block.XgenerateTargetString (moduleType, (uint8) c, 0, parameterID)));
}

void XCTLBlockValues::XbuildChannelTargets (XCTLModuleComponent& block, std::vector<String>& targets, int count,
                                            uint8 moduleType, uint8 parameterID)
{
    targets.clear();
    targets.reserve ((size_t) jmax (0, count));
    for (int c = 0; c < count; ++c)
        targets.push_back (block.XgenerateTargetString (moduleType, (uint8) c, 0, parameterID));
}

var XCTLBlockValues::XchannelValue (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID)
{
    return block.XreadSetting (moduleType, channel, 0, parameterID);
}

int XCTLBlockValues::XchannelInteger (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID)
{
    return XintegerOf (XchannelValue (block, moduleType, channel, parameterID));
}

double XCTLBlockValues::XchannelNumber (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID)
{
    return XnumberOf (XchannelValue (block, moduleType, channel, parameterID));
}

bool XCTLBlockValues::XchannelLogic (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID)
{
    // A state held as text (as a file may hold it) is true only when it reads as logic true.
    const var value = XchannelValue (block, moduleType, channel, parameterID);
    return value.isString() ? XCTLModuleComponent::XlogicValueFromText (value.toString()) : XlogicOf (value);
}

bool XCTLBlockValues::XchannelFlag (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID)
{
    // Exactly 1 counts, unlike a logic value: 2 is false, while 1.9 is cut to 1 and is true.
    return XchannelInteger (block, moduleType, channel, parameterID) == 1;
}

MemoryBlock XCTLBlockValues::XchannelStream (XCTLModuleComponent& block, uint8 moduleType, uint8 channel, uint8 parameterID)
{
    const var value = XchannelValue (block, moduleType, channel, parameterID);
    if (const auto* stream = value.getBinaryData())
        return *stream;
    // A stream held as text is converted; a value that is neither bytes nor text gives an empty
    // stream.
    return value.isString() ? XCTLModuleComponent::XbinaryValueFromText (value.toString()) : MemoryBlock();
}

void XCTLBlockValues::XstartChannelLogics (XCTLModuleComponent& block, std::vector<bool>& states, OwnedArray<String>& targets,
                                           int count, uint8 moduleType, uint8 parameterID)
{
    // States and targets get the same count, so one channel index fits both; a negative count
    // leaves both empty.
    states.assign ((size_t) jmax (0, count), false);
    for (int c = 0; c < count; ++c)
        states[(size_t) c] = XchannelLogic (block, moduleType, (uint8) c, parameterID);
    XbuildChannelTargets (block, targets, count, moduleType, parameterID);
}

bool XCTLBlockValues::XlogicOf (const var& value)
{
    if (! value.isString())
        return (bool) value;

    const String text = value.toString().trim();
    // The number is read as an integer, so the text "0.5" is false although the double 0.5 is
    // true. "2", "-1" and "Yes" are true.
    return XintegerFromText (text) != 0 || text.equalsIgnoreCase ("true") || text.equalsIgnoreCase ("yes");
}

int XCTLBlockValues::XintegerOf (const var& value)
{
    if (value.isString())
        return XintegerFromText (value.toString());
    // Doubles and 64-bit integers are brought into range before narrowing: 3000000000 gives
    // 2147483647 from either type.
    if (value.isDouble())
        return XCTLNumbers::XsaturateToInt32 ((double) value);
    if (value.isInt64())
        return (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(), (int64) value);
    return (int) value;
}

double XCTLBlockValues::XnumberOf (const var& value)
{
    return value.isString() ? XnumberFromText (value.toString()) : (double) value;
}

int XCTLBlockValues::XintegerFromText (const String& text) noexcept
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    // One sign at most is skipped. A second one is no digit and ends the reading, so "+-5" gives
    // 0.
    if (*p == '-' || *p == '+')
        ++p;

    // Gathered as a magnitude that stops one past the range, so no count of digits overflows it;
    // the framework's own reading negates what it gathered, which overflows at the smallest int.
    constexpr int64 limit = (int64) std::numeric_limits<int>::max() + 1;
    int64 magnitude = 0;
    // Stops at the first character that is no digit: "12ab" gives 12, and text without leading
    // digits gives 0.
    for (; CharacterFunctions::isDigit (*p); ++p)
        magnitude = jmin (limit, magnitude * 10 + (int64) (*p - '0'));

    if (negative)
        return (int) -magnitude;   // -2^31 at most, which is in range
    // The magnitude may stand at 2^31, one more than a positive int holds: "99999999999" gives
    // 2147483647.
    return (int) jmin (magnitude, limit - 1);
}

double XCTLBlockValues::XnumberFromText (const String& text)
{
    return text.getDoubleValue();
}

MemoryBlock XCTLBlockValues::XcutBytes (const MemoryBlock& stream, int64 from, int64 length)
{
    const int64 size = (int64) stream.getSize();
    if (from < 0 || from >= size || length < 1)
        return {};

    // The length is cut to what remains after `from`: 6 bytes cut from 4 with length 100 give the
    // last 2.
    length = jmin (length, size - from);
    return MemoryBlock (static_cast<const char*> (stream.getData()) + from, (size_t) length);
}
