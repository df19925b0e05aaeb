/*
 * Counts frame bytes for the whole process in one atomic, and lets each buffer's reservation take
 * or return only the difference when its size changes.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XFrameByteBudget.h"

XFrameByteBudgetSettings XFrameByteBudget::C_settings;

XFrameByteBudget& XFrameByteBudget::XgetInstance()
{
    static XFrameByteBudget instance;
    return instance;
}

bool XFrameByteBudget::Xacquire (uint64 bytes)
{
    const auto limit = XgetLimit();
    auto current = held.load();

    do
    {
        // Subtracting avoids an overflowing sum: with limit 100 and 70 held, a request for 40
        // fails because 70 > 60. A failed exchange reloads current, so the bound is tested again.
        if (bytes > limit || current > limit - bytes)
            return false;
    }
    while (! held.compare_exchange_weak (current, current + bytes));

    return true;
}

void XFrameByteBudget::XacquireAnyway (uint64 bytes)
{
    held += bytes;
}

void XFrameByteBudget::Xrelease (uint64 bytes)
{
    // Callers must release no more than they took, since the unsigned count would wrap.
    held -= bytes;
}

//==============================================================================
bool XFrameByteReservation::XreserveFor (uint64 size)
{
    const auto wanted = size > freeSize ? size - freeSize : 0;

    if (wanted <= reserved)
    {
        XsetTo (size);
        return true;
    }

    if (! XFrameByteBudget::XgetInstance().Xacquire (wanted - reserved))
        return false;

    reserved = wanted;
    return true;
}

void XFrameByteReservation::XsetTo (uint64 size)
{
    const auto wanted = size > freeSize ? size - freeSize : 0;
    auto& budget = XFrameByteBudget::XgetInstance();

    if (wanted > reserved)
        budget.XacquireAnyway (wanted - reserved);
    else if (wanted < reserved)
        budget.Xrelease (reserved - wanted);

    reserved = wanted;
}
