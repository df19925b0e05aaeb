#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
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
    return XtruncateToInt64 (v * 1000.0, out);
}

bool XCTLNumbers::XselectionOf (double v, uint32& out) noexcept
{
    int64 whole = 0;
    const bool ok = XtruncateToInt64 (v, whole);
    out = (uint32) (uint64) whole;
    return ok;
}

int XCTLNumbers::XsaturateToInt32 (double v) noexcept
{
    if (std::isnan (v))
        return 0;
    if (v <= -C_two31)
        return std::numeric_limits<int>::min();
    if (v >= C_two31)
        return std::numeric_limits<int>::max();
    return (int) std::trunc (v);
}

bool XCTLadmitWaitingEntry (XCTLModuleComponent& block, size_t held)
{
    const int bound = XCTLBlockSettings::C_settings.maxWaitingEntries;
    if ((int64) held < (int64) bound)
        return true;

    XLogger::Xlog (XLogLevelError, block.XgetModuleDefinitionName() + " " + String (block.XgetComponentID())
                                       + ": " + String (bound) + " entries wait already; the newest is dropped");
    return false;
}
