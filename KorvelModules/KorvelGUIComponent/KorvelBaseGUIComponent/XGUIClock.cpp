/*
 * Reads milliseconds from juce's counter or from one replaceable function shared by all callers.
 */
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIClock.h"

namespace
{
    std::function<uint32()>& xreplacementCounter()
    {
        // Built on first use, so the initialisation order of statics in other files does not
        // matter.
        static std::function<uint32()> counter;
        return counter;
    }
}

uint32 XGUIClock::XgetMillisecondCounter()
{
    if (auto& counter = xreplacementCounter())
        return counter();

    return Time::getMillisecondCounter();
}

void XGUIClock::XsetMillisecondCounterFunction (std::function<uint32()> function)
{
    xreplacementCounter() = std::move (function);
}
