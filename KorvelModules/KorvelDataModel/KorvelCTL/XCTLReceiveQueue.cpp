#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLReceiveQueue.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelUtility/XLogger.h"

XCTLReceiveQueue::XCTLReceiveQueue (const String& owner, XDropLine dropLine)
    : ownerName (owner),
      dropLineOf (dropLine)
{
    jassert (dropLine != nullptr);
}

bool XCTLReceiveQueue::XappendCopy (const void* data, size_t size)
{
    const int limit = bound.load();
    {
        const ScopedLock guard (lock);

        if ((int64) chunks.size() < (int64) limit)
        {
            chunks.emplace_back (data, size);
            return true;
        }
    }

    // Logged outside the lock: the receiving threads of other chunks need not wait for the log.
    XLogger::Xlog (XLogLevelError, ownerName + ": " + dropLineOf (limit, size));
    return false;
}

bool XCTLReceiveQueue::XtakeOldest (MemoryBlock& chunk, bool& moreLeft)
{
    const ScopedLock guard (lock);
    moreLeft = false;

    if (chunks.empty())
        return false;

    chunk = std::move (chunks.front());
    chunks.pop_front();
    moreLeft = ! chunks.empty();
    return true;
}

void XCTLReceiveQueue::XdeliverOldest (XCTLModuleComponent& block, int outputBuffer, var** valueTable, bool* validFlags,
                                       bool* updatedFlags, MemoryBlock& last, String& target, Array<String*>& reportTargets,
                                       StringArray& reportValues)
{
    MemoryBlock chunk;
    bool moreLeft = false;

    if (XtakeOldest (chunk, moreLeft))
    {
        last = std::move (chunk);

        if (outputBuffer >= 0 && valueTable[outputBuffer] != nullptr)
        {
            *valueTable[outputBuffer] = last;
            validFlags[outputBuffer] = true;
            updatedFlags[outputBuffer] = true;
        }

        reportTargets.add (&target);
        reportValues.add (XCTLModuleComponent::XbinaryValueText (last));
    }

    if (moreLeft)
        block.XrequestProcessPass();
}

bool XCTLReceiveQueue::XisEmpty() const
{
    const ScopedLock guard (lock);
    return chunks.empty();
}

int XCTLReceiveQueue::XgetSize() const
{
    const ScopedLock guard (lock);
    return (int) chunks.size();
}

void XCTLReceiveQueue::Xclear()
{
    const ScopedLock guard (lock);
    chunks.clear();
}
