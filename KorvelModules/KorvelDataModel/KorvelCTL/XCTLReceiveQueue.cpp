#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLReceiveQueue.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleComponent.h"
#include "KorvelUtility/XLogger.h"

bool XCTLReceiveQueue::XappendCopy (const void* data, size_t size)
{
    {
        const ScopedLock guard (lock);

        if (chunks.size() < chunkLimit)
        {
            chunks.add (new MemoryBlock (data, size));
            return true;
        }
    }

    XLogger::Xlog (XLogLevelError, String (ownerName) + ": Receive queue holds " + String (chunkLimit)
                                   + " chunks. Received chunk of " + String ((int64) size) + " bytes dropped.");
    return false;
}

std::unique_ptr<MemoryBlock> XCTLReceiveQueue::XtakeOldest()
{
    const ScopedLock guard (lock);
    return std::unique_ptr<MemoryBlock> (chunks.isEmpty() ? nullptr : chunks.removeAndReturn (0));
}

void XCTLReceiveQueue::XdeliverOldest (XCTLModuleComponent& block, int outputBuffer, var** valueTable, bool* validFlags,
                                       bool* updatedFlags, MemoryBlock& last, String& target, Array<String*>& reportTargets,
                                       StringArray& reportValues)
{
    if (auto chunk = XtakeOldest())
    {
        last = *chunk;
        *valueTable[outputBuffer] = last;
        validFlags[outputBuffer] = true;
        updatedFlags[outputBuffer] = true;
        reportTargets.add (&target);
        reportValues.add (XCTLModuleComponent::XbinaryValueText (*valueTable[outputBuffer]));
    }

    const ScopedLock guard (lock);

    if (! chunks.isEmpty())
        block.XrequestProcessPass();
}

bool XCTLReceiveQueue::XisEmpty() const
{
    const ScopedLock guard (lock);
    return chunks.isEmpty();
}

int XCTLReceiveQueue::XgetSize() const
{
    const ScopedLock guard (lock);
    return chunks.size();
}

void XCTLReceiveQueue::Xclear()
{
    const ScopedLock guard (lock);
    chunks.clear();
}
