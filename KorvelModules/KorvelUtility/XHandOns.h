#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XStopToken.h"

#include <atomic>
#include <memory>

/*  The hand-ons of a thread that passes what it receives to listeners (a connection's reader, a
    server's receive loop): a stop of its run waits for none of them. The stop requests the run's
    XStopToken and then looks at the threads (XisHandingOn); a hand-on marks itself and then looks
    at the stop (XCall). So either the hand-on sees the stop and begins nothing, or the stop sees
    the hand-on and leaves the thread to end on its own once the call returns, with whatever the
    call uses kept alive by its owner until then. While a hand-on lasts it is work of the run: a
    listener called once the run stopped is skipped (XNetworkListenerList::XcallUnlessStopped),
    and what the call asks of the network ends at the stop. */
class XHandOns
{
public:
    // Before the thread starts: the run whose stop ends the hand-ons (several threads may share
    // one run). By default each XHandOns has a run of its own.
    void XjoinRun (std::shared_ptr<XStopToken> run)     { runStop = std::move (run); }
    void XstopRun()                                     { runStop->XrequestStop(); }
    bool XisStopped() const noexcept                    { return runStop->XisStopRequested(); }
    // True while a thread is inside a hand-on that began before the run stopped.
    bool XisHandingOn() const noexcept                  { return depth.load() > 0; }

    // One hand-on, held around the call: it begins only while the run goes on (hasBegun).
    class XCall
    {
    public:
        explicit XCall (XHandOns& handingOn)
            : handOns (handingOn),
              scope (*handingOn.runStop)
        {
            // Marked before the look at the stop, which is requested before the stopper looks
            // at the mark.
            ++handOns.depth;
            begun = ! handOns.XisStopped();
        }

        ~XCall()                                    { --handOns.depth; }

        bool hasBegun() const noexcept              { return begun; }

    private:
        XHandOns& handOns;
        const XStopToken::XScope scope;
        bool begun = false;

        JUCE_DECLARE_NON_COPYABLE (XCall)
    };

private:
    std::shared_ptr<XStopToken> runStop = std::make_shared<XStopToken>();
    std::atomic<int> depth { 0 };
};
