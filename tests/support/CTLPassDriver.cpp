/*
 * Runs control-logic blocks pass by pass over value, valid and updated tables that all blocks
 * share, indexed by IO buffer number. Xstart sizes the tables, drops blocks whose buffers do not
 * fit, and registers and initialises the rest; XrunPass then processes them in the given order and
 * collects their reports. Tests feed inputs through XsetValue or XwriteFromNetwork and read
 * results from the tables or the reports. A block's change request is only counted and signalled,
 * so the test itself decides when to run the next pass. Xstop undoes the registration and
 * initialisation.
 */
#include "CTLPassDriver.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelCTL/XCTLFeedbackModuleComponent.h"
#include "KorvelUtility/XLogger.h"
#include "TestProgramKind.h"

namespace korveltest
{
    namespace
    {
        // The blocks' start, passes, network writes and clean-up run on the controller's driver
        // thread, never on the message thread: here they stand for it, whatever test drives them.
        constexpr const char* C_driverThread = "control-logic blocks run on the driver's thread";
    }

    XCTLPassDriver::XCTLPassDriver() = default;

    XCTLPassDriver::~XCTLPassDriver()
    {
        // Unregisters this object from the blocks before it goes away. The driver holds plain
        // pointers, so the blocks must still exist here unless Xstop has already run.
        Xstop();
    }

    // The pointer table refers to the elements of values, so any resizing of values has to rebuild
    // it. Both flag arrays start out all false.
    void XCTLPassDriver::xallocateTables (int size)
    {
        values.assign ((size_t) size, var());
        valuePointers.resize ((size_t) size);
        for (size_t i = 0; i < values.size(); ++i)
            valuePointers[i] = &values[i];
        valid.reset (new bool[(size_t) size]());
        updated.reset (new bool[(size_t) size]());
    }

    bool XCTLPassDriver::Xstart (XControlSchematicContainer& schematic)
    {
        // The schematic's sorted order becomes the processing order of each pass.
        Array<XCTLCompilableComponent*> sorted;
        schematic.XgenerateSortedProcessingModules (sorted);
        return Xstart (sorted, schematic.XgetMaxIOBuffer());
    }

    bool XCTLPassDriver::Xstart (const Array<XCTLCompilableComponent*>& blocks, int largestBuffer)
    {
        const StandsForAWorker driverThread (C_driverThread);
        // Comes before the argument check and before running is cleared: Xstop needs the old list
        // to unregister and clean up. A call that then returns false has therefore still ended the
        // previous run.
        Xstop();
        if (blocks.isEmpty() || largestBuffer < 0)
            return false;

        // Buffers 0 and 1 exist even when no block is wired.
        const int size = jmax (2, largestBuffer + 1);
        // A largest buffer of 5 gives 6 entries, numbered 0 to 5. The tables are made anew, so
        // inputs set before Xstart are lost and must be set after it.
        xallocateTables (size);
        running.clearQuick();
        refused.clearQuick();
        reports.clear();
        passes = 0;

        for (auto* block : blocks)
        {
            if (block == nullptr)
                continue;

            // The numbers come from the file: one past the tables would index outside them.
            if (! block->XvalidateIOBuffer (size))
            {
                XLogger::Xlog (XLogLevelError, "XCTLPassDriver::Xstart: Block " + String (block->XgetComponentID())
                                                   + " left out: IO buffer outside the value table");
                // A refused block is neither registered, initialised nor run, but the start goes
                // on. Xstart returns true even if all blocks end up here.
                refused.add (block);
                continue;
            }
            running.add (block);
        }

        // Registration comes before initialisation, so a request a block raises while initialising
        // is already counted.
        for (auto* block : running)
            block->XaddModuleChangeRequestListener (this);

        // A hook that returns true replaces the block's own initialisation; with no hook, or one
        // returning false, the block initialises itself.
        for (auto* block : running)
            if (! (initialiseHook && initialiseHook (*block)))
                block->XinitializeProcessControl();

        started = true;
        return true;
    }

    void XCTLPassDriver::XrunPass (int passArgument)
    {
        const StandsForAWorker driverThread (C_driverThread);
        if (! started)
            return;

        Array<String*> targets;
        StringArray texts;

        // The need is asked for immediately before each block runs, so a flag raised by an earlier
        // block in this pass can still trigger a later one.
        for (auto* block : running)
            if (block->XneedToProcessModule (updated.get()))
                block->XprocessControlModule (valuePointers.data(), valid.get(), updated.get(), passArgument, targets, texts);

        // Feedback blocks get a second step once all blocks have had their turn, whether or not
        // they were processed in the first sweep.
        for (auto* block : running)
            if (auto* feedback = dynamic_cast<XCTLFeedbackModuleComponent*> (block))
                feedback->XpostProcessControlModule (valuePointers.data(), valid.get(), updated.get(), passArgument, targets, texts);

        // A block appends one target and one text per report; a mismatch is the block's fault
        // and shows as a report without its other half.
        const int count = jmax (targets.size(), texts.size());
        // Indexing past the end of either list yields a null pointer or an empty string. Two
        // targets with one text give two reports, the second with an empty value.
        for (int i = 0; i < count; ++i)
        {
            auto* target = targets[i];
            reports.push_back ({ target != nullptr ? *target : String(), texts[i] });
        }

        // Updated flags last for one pass, including those raised by the feedback step; values and
        // valid flags carry over to the next.
        std::fill (updated.get(), updated.get() + values.size(), false);
        ++passes;
    }

    void XCTLPassDriver::XrunPasses (int count)
    {
        for (int i = 0; i < count; ++i)
            XrunPass();
    }

    // Returns true when a running block matches the address, which says nothing about whether the
    // block accepted the value.
    bool XCTLPassDriver::XwriteFromNetwork (const String& target, const String& value)
    {
        const StandsForAWorker driverThread (C_driverThread);
        // "/CTL/NAME/componentID/modtype/channel/aux/param"
        StringArray parts;
        parts.addTokens (target, "/", "");
        // The leading slash produces an empty first part, so the seven named parts make eight.
        if (parts.size() != 8 || parts[0].isNotEmpty() || parts[1] != "CTL")
            return false;

        // Five digits at most keep the number below 100000, so the conversion to int cannot
        // overflow. "70000" passes here and is turned away by the range check below.
        for (int i = 3; i < 8; ++i)
            if (parts[i].isEmpty() || ! parts[i].containsOnly ("0123456789") || parts[i].length() > 5)
                return false;

        const int componentID = parts[3].getIntValue();
        const int channel = parts[5].getIntValue(), aux = parts[6].getIntValue(), parameter = parts[7].getIntValue();
        // Must precede the uint8 casts, where 256 would turn into 0 and address another channel.
        // The module type is only checked for range, not compared with the block.
        if (componentID > 0xFFFF || channel > 255 || aux > 255 || parameter > 255 || parts[4].getIntValue() > 255)
            return false;

        for (auto* block : running)
        {
            if (block->XgetComponentID() == componentID && block->XgetModuleDefinitionName() == parts[2])
            {
                String text (value);
                block->XupdateModuleParamFromNetwork ((uint8) channel, (uint8) aux, (uint8) parameter, text);
                return true;
            }
        }
        return false;
    }

    void XCTLPassDriver::Xstop()
    {
        const StandsForAWorker driverThread (C_driverThread);
        if (! started)
            return;

        // Listeners go first, so requests raised during clean-up are not counted. Tables and
        // reports stay readable after the stop.
        for (auto* block : running)
            block->XremoveModuleChangeRequestListener (this);
        for (auto* block : running)
            block->XcleanupProcessControl();
        started = false;
    }

    //==============================================================================
    std::vector<XCTLPassDriver::Report> XCTLPassDriver::XtakeReports()
    {
        // Swapping leaves the stored list empty, so each call hands over just the reports since
        // the last one.
        std::vector<Report> taken;
        taken.swap (reports);
        return taken;
    }

    String XCTLPassDriver::XgetLastReport (const String& target, bool* found) const
    {
        // Searches from the newest report back, among those not yet taken. The found flag tells a
        // report with an empty value from no report at all.
        for (auto it = reports.rbegin(); it != reports.rend(); ++it)
        {
            if (it->target == target)
            {
                if (found != nullptr)
                    *found = true;
                return it->value;
            }
        }
        if (found != nullptr)
            *found = false;
        return {};
    }

    const var& XCTLPassDriver::XgetValue (int buffer) const
    {
        // Outside the tables, and before the first start, the caller gets a reference to a shared
        // empty value. Other references point into the table and do not outlast the next
        // reallocation.
        static const var none;
        return isPositiveAndBelow (buffer, (int) values.size()) ? values[(size_t) buffer] : none;
    }

    bool XCTLPassDriver::XisValid (int buffer) const
    {
        // The range test also guards the flag array, which is not allocated until the first start.
        return isPositiveAndBelow (buffer, (int) values.size()) && valid[(size_t) buffer];
    }

    void XCTLPassDriver::XsetValue (int buffer, const var& value)
    {
        XsetValue (buffer, value, true, true);
    }

    void XCTLPassDriver::XsetValue (int buffer, const var& value, bool isValid, bool isUpdated)
    {
        // A number outside the tables is ignored without notice. An updated flag set here lasts
        // until the end of the next pass.
        if (! isPositiveAndBelow (buffer, (int) values.size()))
            return;
        values[(size_t) buffer] = value;
        valid[(size_t) buffer] = isValid;
        updated[(size_t) buffer] = isUpdated;
    }

    //==============================================================================
    void XCTLPassDriver::XmoduleChangeRequestHandler()
    {
        // Counted before signalling, so a woken waiter sees the new count.
        ++requests;
        requestEvent.signal();
    }

    // The count is a running total that Xstart does not reset, so a test waiting for one more
    // request must add to the number already seen. A zero or negative timeout only succeeds if the
    // total is already reached.
    bool XCTLPassDriver::XwaitForPassRequests (int count, int timeoutMilliseconds)
    {
        const auto deadline = Time::getMillisecondCounter() + (uint32) jmax (0, timeoutMilliseconds);
        while (requests.load() < count)
        {
            const auto now = Time::getMillisecondCounter();
            if (now >= deadline)
                return false;
            // Waits in slices of at most 100 ms and checks the total again after each: a 250 ms
            // timeout with no signal waits about 100, 100 and 50.
            requestEvent.wait ((int) jmin<uint32> (deadline - now, 100));
        }
        return true;
    }
}
