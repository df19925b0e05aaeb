#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLModuleListener.h"
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

class XControlSchematicContainer;

namespace korveltest
{
    /*  Runs the control logic of a compiled control-logic schematic the way a controller would:
        the blocks in processing order (sorted by dynamic ID), a value table with valid and updated
        flags of N + 1 entries (N the schematic's largest buffer), each block's recorded buffers
        checked against that size before the first pass (a block that fails is left out, with a
        log line), every block initialised, passes on request, parameter writes routed by target
        string, and clean-up.

        Passes run on the caller's thread, which stands for the driver's thread there: in a
        program of message-thread tests the blocking calls of the blocks' start, passes, network
        writes and clean-up pass the check (StandsForAWorker), and nothing else of the test does. The driver registers itself as every block's
        change-request listener and counts the requests (from any thread); it never runs a pass
        from a request itself: the test decides when, and waits for requests with a bound. */
    class XCTLPassDriver : public XCTLModuleListener
    {
    public:
        struct Report
        {
            String target;
            String value;
            bool operator== (const Report& other) const    { return target == other.target && value == other.value; }

            // How a failed comparison shows a pair (found by the test framework through the type).
            friend void PrintTo (const Report& report, std::ostream* os)
            {
                *os << report.target.toStdString() << " = \"" << report.value.toStdString() << "\"";
            }
        };

        XCTLPassDriver();
        ~XCTLPassDriver() override;   // cleans up when still running

        // Takes the schematic's blocks sorted by dynamic ID and its largest buffer; then checks,
        // listens and initialises. False (nothing started) when the schematic has no block.
        bool Xstart (XControlSchematicContainer& schematic);
        // The same over blocks in the given order and a largest buffer number of the caller's.
        bool Xstart (const Array<XCTLCompilableComponent*>& blocks, int largestBuffer);

        // Replaces the initialisation of a block (for blocks that must not open sockets in a run
        // that may not use the network): answer true when the hook took care of the block (the
        // driver then does not call XinitializeProcessControl itself).
        using InitialiseHook = std::function<bool (XCTLCompilableComponent&)>;
        void XsetInitialiseHook (InitialiseHook hook)    { initialiseHook = std::move (hook); }

        // One pass: need -> process per block in order, then post-process on the feedback
        // blocks; the report pairs are moved into the collected reports, and the updated flags
        // are cleared for the next pass.
        void XrunPass (int passArgument = 0);
        void XrunPasses (int count);

        // Routes a write to the block named by the target string
        // (/CTL/name/componentID/modtype/channel/aux/param). False for a target that names no
        // running block or is malformed.
        bool XwriteFromNetwork (const String& target, const String& value);

        // XcleanupProcessControl on every block, listeners removed. Idempotent.
        void Xstop();

        //==============================================================================
        // What the passes produced.
        std::vector<Report> XtakeReports();
        const std::vector<Report>& XgetReports() const noexcept    { return reports; }
        // The last value reported for a target, or an empty string; `found` tells whether any was.
        String XgetLastReport (const String& target, bool* found = nullptr) const;

        int XgetTableSize() const noexcept    { return (int) values.size(); }
        const var& XgetValue (int buffer) const;
        bool XisValid (int buffer) const;
        // Sets a buffer's value as an upstream block would (valid and updated), for tests that
        // drive a block's input without a wired block.
        void XsetValue (int buffer, const var& value);
        // The same with flags of the caller's choosing (a value an upstream block left invalid, or
        // valid from an earlier pass and not updated in this one).
        void XsetValue (int buffer, const var& value, bool isValid, bool isUpdated);

        // The blocks that run, in processing order, and those the buffer check left out.
        const Array<XCTLCompilableComponent*>& XgetRunningBlocks() const noexcept    { return running; }
        const Array<XCTLCompilableComponent*>& XgetRefusedBlocks() const noexcept    { return refused; }
        int XgetPassCount() const noexcept    { return passes; }

        //==============================================================================
        // Pass requests.
        void XmoduleChangeRequestHandler() override;
        int XgetPassRequestCount() const noexcept    { return requests.load(); }
        // Waits (bounded) until at least `count` requests have come; false on time-out.
        bool XwaitForPassRequests (int count, int timeoutMilliseconds);

    private:
        void xallocateTables (int size);

        Array<XCTLCompilableComponent*> running;
        Array<XCTLCompilableComponent*> refused;
        std::vector<var> values;
        std::vector<var*> valuePointers;
        std::unique_ptr<bool[]> valid;
        std::unique_ptr<bool[]> updated;
        std::vector<Report> reports;
        InitialiseHook initialiseHook;
        std::atomic<int> requests { 0 };
        WaitableEvent requestEvent;
        int passes = 0;
        bool started = false;

        JUCE_DECLARE_NON_COPYABLE (XCTLPassDriver)
    };
}
