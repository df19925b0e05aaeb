#pragma once

// The end of a device proxy manager as the controller's end makes it (its stop, then its
// deletion), timed and logged, for the tests in which a unit holds a command of its proxy.

#include "KorvelJuceHeader.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelProxy/XProxyProcessorPool.h"

#include <string>
#include <vector>

namespace korveltest
{
    namespace managerstop
    {
        // Far above what a stop needs (a few milliseconds), far below the seconds a command that
        // does not look for the stop holds a manager's deletion (the retired proxies' 5 s wait):
        // it holds on a loaded machine and fails on a stop that does not reach the command.
        constexpr double C_stopBoundMs = 2500.0;

        struct XEnd
        {
            double ms = 0;
            std::string log;
            int leftAlive = 0;
        };

        // The end, timed, with its log.
        template <typename End>
        XEnd timeEnd (End&& endIt)
        {
            XEnd end;
            XLogCapture log;
            const auto start = Time::getMillisecondCounterHiRes();
            endIt();
            end.ms = Time::getMillisecondCounterHiRes() - start;
            end.leftAlive = log.XcountLinesContaining ("Left alive") + log.XcountLinesContaining ("left alive");
            end.log = log.XgetText().toStdString();
            return end;
        }

        // The two ends a manager meets: its own stop before its deletion (the controller stops the
        // managers it started before anything else), and the worker pool's end before the
        // deletion of a manager it did not stop (the controller clears the pool first).
        template <typename Manager>
        void stopThenClear()
        {
            Manager::XgetInstance()->XstopService();
            Manager::XclearInstance();
        }

        template <typename Manager>
        void poolThenClear()
        {
            XProxyProcessorPool::XclearInstance();
            Manager::XclearInstance();
        }

        struct XEndRow
        {
            const char* what;
            void (*end)();
        };

        template <typename Manager>
        std::vector<XEndRow> endRows()
        {
            return { { "the manager's stop, then its deletion", &stopThenClear<Manager> },
                     { "the worker pool's end, then the manager's deletion", &poolThenClear<Manager> } };
        }
    }
}
