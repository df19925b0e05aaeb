#include "KorvelJuceCoreHeader.h"
#include "KorvelNetwork/KorvelBaseNetwork/XUDPProcessor.h"

XUDPProcessor::XUDPProcessor (std::shared_ptr<XServerProcessListener> listener)
    : Thread ("UDP Processor Thread"),
      buffer ((size_t) C_minimumBufferSize, true),
      heldListener (std::move (listener))
{
    processListeners.Xadd (heldListener.get());
}

bool XUDPProcessor::XprocessBuffer (XNetworkProtocol messageProtocol, const unsigned char* data, unsigned int messageLength,
                                    const XDatagramSource& messageSource)
{
    {
        const ScopedLock guard (lock);

        if (! available || busy || stop)
            return false;

        busy = true;
        protocol = messageProtocol;
        length = messageLength;
        source = messageSource;

        if (buffer.getSize() < (size_t) messageLength)
            buffer.setSize ((size_t) messageLength);

        if (messageLength > 0)
            buffer.copyFrom (data, 0, (size_t) messageLength);
    }

    notify();
    return true;
}

void XUDPProcessor::XstopProcessor()
{
    {
        const ScopedLock guard (lock);
        stop = true;
    }
    notify();
}

bool XUDPProcessor::XcheckAndCloseIdleProcessor (int elapsed, int timeout)
{
    const ScopedLock guard (lock);

    if (! available)
        return true;

    if (busy)
        return false;

    idleTime += elapsed;

    if (idleTime > timeout)
    {
        available = false;
        return true;
    }

    return false;
}

bool XUDPProcessor::XisBusy()
{
    const ScopedLock guard (lock);
    return busy;
}

void XUDPProcessor::run()
{
    // A stop that came before the thread ran holds: the loop ends at its first look.
    for (;;)
    {
        bool deliver = false;
        unsigned int inHand = 0;
        XDatagramSource sourceInHand;
        {
            const ScopedLock guard (lock);

            if (stop || threadShouldExit())
                break;

            deliver = available && busy && length > 0;
            inHand = length;
            sourceInHand = source;
        }

        if (deliver)
        {
            // The buffer is not written while busy: XprocessBuffer refuses a busy processor.
            unsigned char scratch = 0;
            processListeners.Xcall ([&] (XServerProcessListener& listener)
            {
                listener.XincomingUDPMessageFromHandler (buffer, inHand, sourceInHand, &scratch);
            });

            const ScopedLock guard (lock);
            length = 0;
            busy = false;
            idleTime = 0;
        }

        // A steady stream hands the next datagram over within moments: look for it briefly
        // before going to sleep, which saves a wake-up per datagram.
        bool stopping = false;

        for (int look = 0; look < C_lookAheadSteps; ++look)
        {
            {
                const ScopedLock guard (lock);
                stopping = stop;
                if (stopping || busy)
                    break;
            }
            Thread::yield();
        }

        if (! stopping)
            wait (C_pauseMs);
    }
}
