#include "KorvelJuceCoreHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLReceiveQueue.h"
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
