#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XMessageThreadCheck.h"
#include "KorvelUtility/XLogger.h"

#include <atomic>

namespace
{
    std::atomic<XMessageThreadCheck::XViolationHandler> handler { nullptr };
    // The reason of the innermost XAllowedWait on this thread, null when none is held.
    thread_local const char* allowedReason = nullptr;
}

bool XMessageThreadCheck::XisMessageThread() noexcept
{
    auto* manager = MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}

bool XMessageThreadCheck::XmayBlock() noexcept
{
    return allowedReason != nullptr || ! XisMessageThread();
}

void XMessageThreadCheck::XassertNotOnMessageThread (const char* call)
{
    if (! XisMessageThread())
        return;

    if (allowedReason != nullptr)
    {
        XLogger::Xlog (XLogLevelDebug, String ("XMessageThreadCheck: ") + call + " on the message thread, allowed: " + allowedReason);
        return;
    }

    auto* installed = handler.load();

   #if JUCE_DEBUG
    const bool checked = true;
   #else
    const bool checked = installed != nullptr;
   #endif

    if (! checked)
        return;

    XLogger::Xlog (XLogLevelError, String ("XMessageThreadCheck: blocking call on the message thread: ") + call);

    if (installed != nullptr)
        installed (call);
    else
        jassertfalse;
}

XMessageThreadCheck::XViolationHandler XMessageThreadCheck::XsetViolationHandler (XViolationHandler newHandler) noexcept
{
    return handler.exchange (newHandler);
}

XMessageThreadCheck::XAllowedWait::XAllowedWait (const char* reason) noexcept : previous (allowedReason)
{
    allowedReason = reason;
}

XMessageThreadCheck::XAllowedWait::~XAllowedWait()
{
    allowedReason = previous;
}

XMessageThreadCheck::XCheckedStretch::XCheckedStretch() noexcept : previous (allowedReason)
{
    allowedReason = nullptr;
}

XMessageThreadCheck::XCheckedStretch::~XCheckedStretch()
{
    allowedReason = previous;
}
