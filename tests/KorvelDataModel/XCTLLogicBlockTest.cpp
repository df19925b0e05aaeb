/*
 * Runs logic blocks through scripted passes and compares what each pass wrote, what it reported
 * and whether the block still wants another pass. The tables of cases go through xrun: it has the
 * block made, puts an output watch behind it, and for each step sets the clock, initialises again
 * if asked, writes inputs, applies network writes and runs one pass. The watch copies the output
 * buffers while the pass is still running, and xrun holds those copies and the driver's reports
 * against the step. The fixture's pointers and point counts belong to the block made last, so
 * xmake comes before xstart, xstart before the first pass, and xclear ends the round. Tests that
 * don't fit this script, such as refused network writes, cleanup, the netlist and a concurrent
 * writer, call the same helpers by hand.
 */
#include "XCTLBlockTestRig.h"
#include "XCTLCatalogueBlocks.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include "KorvelDataModel/KorvelCTL/XCTLLogicGateComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLLogicTimingComponents.h"
#include "KorvelID/XUniqueAudioIOBufferID.h"
#include "KorvelID/XUniqueLogicIOBufferID.h"
#include "support/FakePeers.h"
#include <atomic>
#include <thread>
#include <limits>

/*  The logic gates (AND, OR, XOR, NOT) and the logic timing blocks (delay, timer, trigger queue,
    flickering filter, SR flip-flop), made by the object factory from the embedded catalogue and
    run by the pass driver on a stepped clock. Every case names what goes into the inputs (and
    from the network) before each pass, and what the pass must write to the outputs (value,
    valid and updated flags) and report, in order. */
namespace XCTLLogicBlockTest
{
    using namespace XCTLCatalogue;
    using namespace XCTLBlockTestRig;
    using korveltest::XCTLPassDriver;
    using korveltest::LogCapture;

    constexpr KorvelObjectID C_and = 800100, C_or = 800101, C_not = 800102, C_xor = 800103;
    constexpr KorvelObjectID C_delay = 800104, C_timer = 800105, C_trigger = 800106, C_flicker = 800107, C_flipFlop = 800108;
    // Third part of the block's target strings, after "/CTL/" and the definition name. xtarget and
    // xtakeReports build their prefix from it, and the factory test spells it out as the 5 in
    // "/CTL/AND____C/5/9/255/0/1", so a new value has to be carried over there.
    constexpr uint16 C_componentID = 5;

    // A block that runs after the tested one and notes, for the buffers it watches, what the
    // pass left there: the updated flags are cleared by the driver once the pass is over.
    class XOutputWatch : public XCTLCompilableComponent
    {
    public:
        struct Seen
        {
            // Both flags are copies taken during the pass, so they stay readable after the driver
            // has cleared its own.
            bool valid = false, updated = false;
            var value;
        };

        // Answers true whatever the flags say, so that a pass in which the tested block writes
        // nothing is noted as well. xrun asserts one entry per output after every pass and would
        // stop at the first quiet one otherwise.
        bool XneedToProcessModule (bool*) override    { return true; }
        void XprocessControlModule (var** values, bool* valid, bool* updated, int argument, Array<String*>& targets,
                                    StringArray& texts) override
        {
            seen.clear();
            // The entries keep the order of the watched list, which xstart fills by output point;
            // seen[2] is therefore output point 2.
            for (int buffer : watched)
                seen.push_back ({ valid[buffer], updated[buffer], *values[buffer] });
            XCTLCompilableComponent::XprocessControlModule (values, valid, updated, argument, targets, texts);
        }

        // Buffer numbers, not output points: xstart translates each point with xout.
        std::vector<int> watched;
        std::vector<Seen> seen;
    };

    // What happens before one pass and what the pass must give.
    struct Step
    {
        // Added to the case's start to give the clock; the clock is set to that time directly, so
        // passes may lie far apart, and a step can jump over several due times at once.
        int64 at = 0;                                  // ms after the clock's zero
        // A point left out keeps the value and valid flag of earlier steps but is not updated.
        // Writing the same value again still counts as an update, which several cases rely on.
        std::vector<std::pair<int, bool>> inputs;      // input point, value written (valid, updated)
        std::vector<std::pair<std::string, std::string>> network;   // "m/c/a/p", text
        // May be shorter than the number of outputs; points beyond its end go unchecked.
        std::vector<int> outputs;                      // per output point: -1 untouched, 0 or 1 written
        // Compared as a whole, so an empty list demands that the pass reports nothing.
        std::vector<std::string> reports;              // "m/c/a/p=text", in order
        // Asked with no input updated, so a 1 means that the block itself still has something
        // waiting, such as a due time, or keeps running.
        int needsMore = -1;                            // after the pass: 1 asks for a pass, 0 not, -1 unchecked
        bool reinitialise = false;                     // XinitializeProcessControl before the pass
    };

    struct Case
    {
        const char* name;
        KorvelObjectID id;
        int groups;
        std::vector<CurrentValue> presets;   // a void value: the block holds no current value there
        std::vector<Step> steps;
        int64 start = C_startTime;   // the clock at the steps' 0 (due times are never 0 or below)
    };

    // The real catalogue's blocks (with the test rows, for the compile below) on a bench with
    // the test clock.
    class XCTLLogicBlockFixture : public XCatalogueFixture, public XBlockBench
    {
    protected:
        XCTLLogicBlockFixture() : XBlockBench (C_componentID) {}

        void TearDown() override
        {
            // The blocks go first, while what the catalogue fixture has set up still stands.
            xclear();
            XCatalogueFixture::TearDown();
        }

        // Starts the block with the watch behind it.
        void xstart (XCTLCompilableComponent* tested)
        {
            auto* made = new XOutputWatch();
            // The bench's list holds the watch from here on, next to the tested block. The members
            // block and watch merely point at the two, so they may be used between xstart and
            // xclear and not after.
            blocks.emplace_back (made);
            for (int i = 0; i < outputs; ++i)
                made->watched.push_back (xout (i));
            block = tested;
            watch = made;
            // The tested block has to come first: in the other order the watch would note the
            // outputs before they are written. The count covers the input and output points plus
            // two more buffers, 6 for an AND of three groups (2 + 3 + 1), and xneedsPass sizes its
            // flags the same way.
            XBlockBench::xstart ({ tested, made }, 2 + inputs + outputs);
        }

        String xtarget (const std::string& address) const
        {
            // Needs the member block, so it works only after xstart. For a delay, "0/255/0/2"
            // becomes "/CTL/LDELAY_C/5/0/255/0/2".
            return "/CTL/" + block->XgetModuleDefinitionName() + "/" + String (C_componentID) + "/" + String (address);
        }

        std::vector<std::string> xtakeReports()
        {
            // Cuts the block's own prefix off, so "/CTL/AND____C/5/9/255/0/1" with the value 1
            // reads "9/255/0/1=1". A target with another prefix is kept whole behind a "?", which
            // matches no expected report and which the threaded test searches for.
            std::vector<std::string> taken;
            const String prefix = "/CTL/" + block->XgetModuleDefinitionName() + "/" + String (C_componentID) + "/";
            for (const auto& report : driver.XtakeReports())
                taken.push_back ((report.target.startsWith (prefix) ? report.target.substring (prefix.length()) : "?" + report.target)
                                     .toStdString() + "=" + report.value.toStdString());
            return taken;
        }

        // Whether the block asks for a pass when no input of it was updated.
        bool xneedsPass (XCTLCompilableComponent& block) const
        {
            // The trailing parentheses set every flag to false; without them the array would hold
            // indeterminate values and the answer would mean nothing. One flag per buffer, as many
            // as xstart gave the driver.
            std::unique_ptr<bool[]> none (new bool[(size_t) (2 + inputs + outputs)]());
            return block.XneedToProcessModule (none.get());
        }

        // Runs the steps of a case against its block, one pass each.
        void xrun (const Case& c)
        {
            SCOPED_TRACE (c.name);
            auto* block = xmake (c.id, c.groups, c.presets);
            // A failed ASSERT leaves only this function. The calling loop goes on, clears the
            // bench and runs the next case, so one broken case doesn't hide the others.
            ASSERT_NE (block, nullptr);
            xstart (block);

            for (size_t s = 0; s < c.steps.size(); ++s)
            {
                const Step& step = c.steps[s];
                SCOPED_TRACE ("step " + std::to_string (s) + " at " + std::to_string (step.at));
                xclock() = c.start + step.at;

                // Comes before the inputs and network writes of the same step, so these meet the
                // state the block has just started from again.
                if (step.reinitialise)
                    block->XinitializeProcessControl();
                // Inputs are written in the order listed, but reports follow the block's own scan:
                // the NOT case writes point 1 before point 0 and still expects channel 0 first.
                for (auto [point, value] : step.inputs)
                    driver.XsetValue (xin (point), value);
                for (const auto& [address, text] : step.network)
                    EXPECT_TRUE (driver.XwriteFromNetwork (xtarget (address), text));

                // Emptied before the pass so that, if the watch were not run, the size check below
                // fails instead of comparing the notes of the pass before.
                watch->seen.clear();
                driver.XrunPass();

                ASSERT_EQ (watch->seen.size(), (size_t) outputs);
                for (size_t o = 0; o < step.outputs.size() && o < watch->seen.size(); ++o)
                {
                    const auto& seen = watch->seen[o];
                    // For an untouched output only the updated flag is checked. Value and valid
                    // flag may well be left from an earlier pass.
                    if (step.outputs[o] < 0)
                    {
                        EXPECT_FALSE (seen.updated) << "output " << o << " written";
                    }
                    else
                    {
                        EXPECT_TRUE (seen.valid && seen.updated) << "output " << o << " not written";
                        // A number 1 would also convert to true and slip through the comparison
                        // below, hence the separate check of the type.
                        EXPECT_TRUE (seen.value.isBool()) << "output " << o << " is no logic value";
                        EXPECT_EQ ((bool) seen.value, step.outputs[o] == 1) << "output " << o;
                    }
                }

                EXPECT_EQ (xtakeReports(), step.reports);
                if (step.needsMore >= 0)
                    EXPECT_EQ (xneedsPass (*block), step.needsMore == 1);
            }
        }

        // Points at the watch made by the latest xstart; the bench's list holds the object.
        XOutputWatch* watch = nullptr;
        XBlockTestScope scope { C_startTime };
    };

    //==============================================================================
    TEST_F (XCTLLogicBlockFixture, TheFactoryMakesEveryKindWithItsCatalogueNameAndPoints)
    {
        struct Kind { KorvelObjectID id; const char* name; int groups, inputs, outputs; };
        // A group doesn't mean the same number of points for each kind. It adds an input to the
        // AND, an input and an output to the NOT, while one group of the flip-flop has three
        // inputs and one output, and the timer has no input at all.
        for (const Kind& kind : { Kind { C_and, "AND____C", 3, 3, 1 }, Kind { C_or, "OR_____C", 2, 2, 1 },
                                  Kind { C_not, "NOT____C", 4, 4, 4 }, Kind { C_xor, "XOR____C", 64, 64, 1 },
                                  Kind { C_delay, "LDELAY_C", 2, 2, 2 }, Kind { C_timer, "LTIMER_C", 1, 0, 1 },
                                  Kind { C_trigger, "LTRIG__C", 5, 5, 1 }, Kind { C_flicker, "LFLICK_C", 3, 3, 3 },
                                  Kind { C_flipFlop, "LFLIPF_C", 1, 3, 1 } })
        {
            auto* block = xmake (kind.id, kind.groups);
            ASSERT_NE (block, nullptr) << kind.name;
            EXPECT_EQ (block->XgetModuleDefinitionName(), kind.name);
            // inputs and outputs are the bench's counts for the block xmake has just made, so they
            // are compared before the next round replaces them.
            EXPECT_EQ (inputs, kind.inputs) << kind.name;
            EXPECT_EQ (outputs, kind.outputs) << kind.name;
            EXPECT_FALSE (block->XisSource() || block->XisOutput()) << kind.name;
        }

        // The output state of an AND with component ID 5.
        EXPECT_EQ (blocks.front()->XgenerateTargetString (9, 255, 0, 1), "/CTL/AND____C/5/9/255/0/1");
    }

    //==============================================================================
    TEST_F (XCTLLogicBlockFixture, GatesCombineTheirValidInputsAndReportChangedInputsThenTheOutput)
    {
        // An input is reported when it differs from the block's stored state, the output whenever
        // it is computed. In the first case the second true at 20 therefore reports the output
        // alone. The AND stays silent until all its inputs are valid: with point 1 never written,
        // points 0 and 2 give nothing. Stored states start at false, so a first false isn't
        // reported either. XOR is true for an odd number of true inputs: three give 1, two give 0,
        // one gives 1. NOT works per channel and writes only the channels updated.
        const std::vector<Case> cases {
            { "AND of two, one updated, then the same value again", C_and, 2, {},
              { { 0, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" } },
                { 10, { { 1, true } }, {}, { 1 }, { "9/1/0/0=1", "9/255/0/1=1" } },
                { 20, { { 1, true } }, {}, { 1 }, { "9/255/0/1=1" } },
                { 30, { { 0, false } }, {}, { 0 }, { "9/0/0/0=0", "9/255/0/1=0" } } } },
            { "AND of three with one never valid", C_and, 3, {},
              { { 0, { { 0, true }, { 2, false } }, {}, { -1 }, { "9/0/0/0=1" } },
                { 10, { { 2, true } }, {}, { -1 }, { "9/2/0/0=1" } } } },
            { "AND: valid inputs none updated, also after a new initialisation", C_and, 2, {},
              { { 0, { { 0, true }, { 1, true } }, {}, { 1 }, { "9/0/0/0=1", "9/1/0/0=1", "9/255/0/1=1" } },
                { 10, {}, {}, { -1 }, {}, 0 },
                // The pending flag alone brings a pass, which outputs nothing; the inputs differ
                // from the "In State" values the block starts from again, so they are reported.
                { 20, {}, {}, { -1 }, { "9/0/0/0=1", "9/1/0/0=1" }, 0, true } } },
            { "OR of all false", C_or, 3, {},
              { { 0, { { 0, false }, { 1, false }, { 2, false } }, {}, { 0 }, { "9/255/0/1=0" } },
                { 10, { { 1, true } }, {}, { 1 }, { "9/1/0/0=1", "9/255/0/1=1" } } } },
            { "XOR of three true, then of two", C_xor, 3, {},
              { { 0, { { 0, true }, { 1, true }, { 2, true } }, {}, { 1 }, { "9/0/0/0=1", "9/1/0/0=1", "9/2/0/0=1", "9/255/0/1=1" } },
                { 10, { { 2, false } }, {}, { 0 }, { "9/2/0/0=0", "9/255/0/1=0" } },
                { 20, { { 0, false } }, {}, { 1 }, { "9/0/0/0=0", "9/255/0/1=1" } } } },
            { "NOT: two channels in one pass, then one valid but not updated", C_not, 2, {},
              { { 0, { { 1, false }, { 0, true } }, {}, { 0, 1 }, { "9/0/0/0=1", "9/0/0/1=0", "9/1/0/1=1" } },
                { 10, { { 1, true } }, {}, { -1, 0 }, { "9/1/0/0=1", "9/1/0/1=0" } },
                { 20, { { 1, true } }, {}, { -1, 0 }, { "9/1/0/1=0" } } } },
            // A state the block holds no value for starts from the catalogue's default, not from
            // the value read before it.
            { "AND starts from its In State values", C_and, 2, { { 9, 0, 0, var (true) }, { 9, 1, 0, var() } },
              { { 0, { { 0, true }, { 1, false } }, {}, { 0 }, { "9/255/0/1=0" } } } },
            { "NOT starts from its In State values", C_not, 2, { { 9, 1, 0, var (true) } },
              { { 0, { { 0, false }, { 1, true } }, {}, { 1, 0 }, { "9/0/0/1=1", "9/1/0/1=0" } } } },
        };

        for (const auto& c : cases)
        {
            xrun (c);
            // Each case gets a new block, so no stored state, queue or preset reaches the next
            // one.
            xclear();
        }
    }

    //==============================================================================
    TEST_F (XCTLLogicBlockFixture, TimingBlocksFollowTheirClock)
    {
        // A delay sets a separate due time for each update: true at 0 is due at 1000, false at 100
        // is due at 300, so the output goes false first and ends true. The flicker filter has one
        // due time, moved by each change: 0 gives 1000, a change at 500 makes it 1500. The trigger
        // queue keeps a gap as long as the pulse: at width 200, three edges at 0 give pulses from
        // 0, 400 and 800, and an edge at 1100 waits until 200 after the last end, 1200. The timer
        // fires strictly after its time, at 1001 for 1000.
        const std::vector<Case> cases {
            { "delay on 1000, off 200: each change after its own delay", C_delay, 1,
              { { 0, 255, 2, var (1000) }, { 0, 255, 3, var (200) } },
              { { 0, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" }, 1 },
                { 100, { { 0, false } }, {}, { -1 }, { "9/0/0/0=0" }, 1 },
                { 299, {}, {}, { -1 }, {}, 1 },
                { 300, {}, {}, { 0 }, { "9/0/0/1=0" }, 1 },
                { 999, {}, {}, { -1 }, {}, 1 },
                { 1000, {}, {}, { 1 }, { "9/0/0/1=1" }, 0 } } },
            { "delay: both due in one pass, the later decides", C_delay, 1,
              { { 0, 255, 2, var (1000) }, { 0, 255, 3, var (200) } },
              { { 0, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" } },
                { 100, { { 0, false } }, {}, { -1 }, { "9/0/0/0=0" } },
                { 1000, {}, {}, { 1 }, { "9/0/0/1=1" }, 0 } } },
            { "delay: a tie at one millisecond goes to true", C_delay, 1,
              { { 0, 255, 2, var (400) }, { 0, 255, 3, var (200) } },
              { { 0, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" } },
                { 200, { { 0, false } }, {}, { -1 }, { "9/0/0/0=0" } },
                { 400, {}, {}, { 1 }, { "9/0/0/1=1" }, 0 } } },
            { "delay: a network write schedules the present value again", C_delay, 1,
              { { 0, 255, 2, var (1000) } },
              { { 0, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" } },
                { 10, {}, { { "0/255/0/2", "400" } }, { -1 }, {} },
                { 410, {}, {}, { 1 }, { "9/0/0/1=1" }, 1 },
                { 1000, {}, {}, { 1 }, { "9/0/0/1=1" }, 0 } } },
            { "delay: the input is reported on a change without the updated flag", C_delay, 1, {},
              { { 0, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" } },
                { 10, {}, { { "9/0/0/0", "0" } }, { -1 }, { "9/0/0/0=1" } } } },
            { "delay: a duration that is no number passes a change at once", C_delay, 1, {},
              { { 0, {}, { { "0/255/0/2", "soon" } }, { -1 }, {} },
                { 10, { { 0, true } }, {}, { 1 }, { "9/0/0/0=1", "9/0/0/1=1" }, 0 } } },
            { "timer 1000: one pass true, then false, and the next period", C_timer, 1,
              { { 0, 255, 1, var (true) }, { 0, 255, 2, var (1000) } },
              { { 0, {}, {}, { -1 }, {}, 1 },
                { 1000, {}, {}, { -1 }, {}, 1 },
                { 1001, {}, {}, { 1 }, { "9/255/0/0=1" }, 1 },
                { 1002, {}, {}, { 0 }, { "9/255/0/0=0" }, 1 },
                { 2002, {}, {}, { -1 }, {}, 1 },
                { 2003, {}, {}, { 1 }, { "9/255/0/0=1" }, 1 },
                // Stopped while a pulse is out: the pulse still ends, the due time is dropped.
                { 2004, {}, { { "0/255/0/1", "0" } }, { 0 }, { "9/255/0/0=0" }, 0 },
                { 5000, {}, {}, { -1 }, {}, 0 } } },
            { "timer with trigger time 0 never pulses", C_timer, 1,
              { { 0, 255, 1, var (true) }, { 0, 255, 2, var (0) } },
              { { 0, {}, {}, { -1 }, {}, 1 }, { 1000, {}, {}, { -1 }, {}, 1 }, { 700000, {}, {}, { -1 }, {}, 1 } } },
            { "timer started from the network", C_timer, 1, { { 0, 255, 2, var (400) } },
              { { 0, {}, {}, { -1 }, {}, 0 },
                { 10, {}, { { "0/255/0/1", "1" } }, { -1 }, {}, 1 },
                { 411, {}, {}, { 1 }, { "9/255/0/0=1" }, 1 } } },
            { "trigger queue 200: three edges in one pass, then an edge soon after the last end", C_trigger, 3,
              { { 0, 255, 2, var (200) } },
              { { 0, { { 0, true }, { 1, true }, { 2, true } }, {}, { 1 }, { "9/0/0/0=1", "9/1/0/0=1", "9/2/0/0=1", "9/255/0/1=1" }, 1 },
                { 199, {}, {}, { -1 }, {}, 1 },
                { 200, {}, {}, { 0 }, { "9/255/0/1=0" }, 1 },
                { 399, {}, {}, { -1 }, {}, 1 },
                { 400, {}, {}, { 1 }, { "9/255/0/1=1" }, 1 },
                { 600, {}, {}, { 0 }, { "9/255/0/1=0" }, 1 },
                { 800, {}, {}, { 1 }, { "9/255/0/1=1" }, 1 },
                { 1000, {}, {}, { 0 }, { "9/255/0/1=0" }, 0 },
                { 1050, { { 0, false } }, {}, { -1 }, { "9/0/0/0=0" }, 0 },
                { 1100, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" }, 1 },
                { 1199, {}, {}, { -1 }, {}, 1 },
                { 1200, {}, {}, { 1 }, { "9/255/0/1=1" }, 1 },
                { 1400, {}, {}, { 0 }, { "9/255/0/1=0" }, 0 } } },
            { "trigger queue: a pulse between two far passes is swallowed", C_trigger, 2,
              { { 0, 255, 2, var (200) } },
              { { 0, { { 0, true } }, {}, { 1 }, { "9/0/0/0=1", "9/255/0/1=1" } },
                { 250, {}, {}, { 0 }, { "9/255/0/1=0" } },
                { 260, { { 1, true } }, {}, { -1 }, { "9/1/0/0=1" }, 1 },
                { 700, {}, {}, { -1 }, {}, 0 },
                // The swallowed pulse's end still counts as the last end.
                { 750, { { 0, false } }, {}, { -1 }, { "9/0/0/0=0" } },
                { 760, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" } },
                { 800, {}, {}, { 1 }, { "9/255/0/1=1" } } } },
            { "trigger queue: a new initialisation drops the queue; an edge without the updated flag counts", C_trigger, 1,
              { { 0, 255, 2, var (200) } },
              { { 0, { { 0, true } }, {}, { 1 }, { "9/0/0/0=1", "9/255/0/1=1" }, 1 },
                { 300, {}, {}, { 1 }, { "9/0/0/0=1", "9/255/0/1=1" }, 1, true },
                { 500, {}, {}, { 0 }, { "9/255/0/1=0" }, 0 } } },
            { "flicker filter 1000: a change that does not hold ends in the same value", C_flicker, 1,
              { { 0, 255, 2, var (1000) } },
              { { 0, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" }, 1 },
                { 500, { { 0, false } }, {}, { -1 }, { "9/0/0/0=0" }, 1 },
                { 1499, {}, {}, { -1 }, {}, 1 },
                { 1500, {}, {}, { 0 }, { "9/0/0/1=0" }, 0 },
                { 2000, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" }, 1 },
                { 2999, {}, {}, { -1 }, {}, 1 },
                { 3000, {}, {}, { 1 }, { "9/0/0/1=1" }, 0 } } },
            { "flip-flop: Set and Reset together, then Trigger twice", C_flipFlop, 1, {},
              { { 0, { { 0, true }, { 1, true } }, {}, { 0 }, { "5/255/0/4=1", "9/255/0/0=1", "5/255/0/4=0", "9/255/0/1=1" } },
                { 10, { { 2, true } }, {}, { 1 }, { "5/255/0/4=1", "9/255/0/2=1" } },
                { 20, { { 2, false } }, {}, { -1 }, { "9/255/0/2=0" } },
                { 30, { { 2, true } }, {}, { 0 }, { "5/255/0/4=0", "9/255/0/2=1" } },
                { 40, { { 2, true } }, {}, { -1 }, {} } } },
            { "flip-flop: Set while the state is true, a silent network state", C_flipFlop, 1,
              { { 5, 255, 4, var (true) } },
              { { 0, { { 0, true } }, {}, { 1 }, { "5/255/0/4=1", "9/255/0/0=1" } },
                { 10, {}, { { "5/255/0/4", "0" } }, { -1 }, {} },
                { 20, { { 2, true } }, {}, { 1 }, { "5/255/0/4=1", "9/255/0/2=1" } } } },
        };

        // The steps sit on both sides of a due time where it matters, such as 299 and 300 or 1000
        // and 1001, so a comparison that is off by one millisecond fails here. Delay, filter and
        // queue act at the due time itself; the timer counts its next period from the pass that
        // ended the pulse, 1002 + 1000, and so fires at 2003.
        for (const auto& c : cases)
        {
            xrun (c);
            xclear();
        }
    }

    //==============================================================================
    TEST_F (XCTLLogicBlockFixture, NetworkWritesAreTakenOnlyForParametersAndChannelsTheBlockHas)
    {
        // taken says whether the write must leave the block pending. States kept per point need a
        // real channel, so 255 is refused for a delay's in state; settings of the whole block take
        // 255 or the channel of a present point. The flip-flop has points 0 to 2, so channel 2
        // passes and 3 does not; the timer has no input, which leaves it 255 alone.
        struct Write { const char* name; KorvelObjectID id; int groups; uint8 channel, parameter; const char* text; bool taken; };
        const std::vector<Write> writes {
            { "delay in state, channel 0", C_delay, 2, 0, 0, "1", true },
            { "delay out state, channel 1", C_delay, 2, 1, 1, "1", true },
            { "delay in state, channel 255", C_delay, 2, 255, 0, "1", false },
            { "delay in state, the channel past the points", C_delay, 2, 2, 0, "1", false },
            { "delay on time, channel 255", C_delay, 2, 255, 2, "400", true },
            { "delay off time, a present channel", C_delay, 2, 1, 3, "400", true },
            { "delay off time, a channel past the points", C_delay, 2, 7, 3, "400", false },
            { "delay, a parameter it lacks", C_delay, 2, 255, 4, "1", false },
            { "timer running, channel 255", C_timer, 1, 255, 1, "1", true },
            { "timer output state", C_timer, 1, 255, 0, "1", true },
            { "timer, channel 0 (it has no input)", C_timer, 1, 0, 2, "400", false },
            { "trigger queue width", C_trigger, 2, 255, 2, "400", true },
            { "trigger queue in state", C_trigger, 2, 0, 0, "1", false },
            { "flicker filter delay", C_flicker, 1, 255, 2, "400", true },
            { "flicker filter out state", C_flicker, 1, 0, 1, "1", false },
            { "flip-flop state", C_flipFlop, 1, 255, 4, "1", true },
            { "flip-flop state, channel 2 (a present point)", C_flipFlop, 1, 2, 4, "1", true },
            { "flip-flop state, channel 3", C_flipFlop, 1, 3, 4, "1", false },
            { "flip-flop set state", C_flipFlop, 1, 255, 0, "1", false },
            // The gates hold no setting; a write only brings a pass.
            { "gate", C_and, 2, 0, 0, "1", true },
        };

        for (const auto& w : writes)
        {
            SCOPED_TRACE (w.name);
            auto* block = xmake (w.id, w.groups);
            ASSERT_NE (block, nullptr);
            xstart (block);
            // Uses up the pass that initialisation itself asks for. Without it the block would
            // still be pending and even a refused write would look taken.
            driver.XrunPass();
            ASSERT_FALSE (block->XisProcessPending());

            String text (w.text);
            // Goes straight to the block instead of through a target string, so channels and
            // parameters the block doesn't have can be tried as well.
            block->XupdateModuleParamFromNetwork (w.channel, 0, w.parameter, text);
            EXPECT_EQ (block->XisProcessPending(), w.taken);

            xclear();
        }
    }

    TEST_F (XCTLLogicBlockFixture, AStateWrittenBeforeTheFirstInitialisationIsIgnored)
    {
        // Made but not started: xstart, and with it the first initialisation, comes only after the
        // write.
        auto* block = xmake (C_delay, 2);
        ASSERT_NE (block, nullptr);
        String text ("1");
        block->XupdateModuleParamFromNetwork (1, 0, 0, text);
        EXPECT_FALSE (block->XisProcessPending());

        // After it the state is the block's own and the input differs from it.
        xstart (block);
        driver.XsetValue (xin (1), true);
        driver.XrunPass();
        // Had the early "1" been kept as the in state of channel 1, the true input would equal it
        // and there would be no report. The output isn't expected, since the delay's time hasn't
        // passed yet.
        EXPECT_EQ (xtakeReports(), (std::vector<std::string> { "9/1/0/0=1" }));
    }

    //==============================================================================
    // Settings a block holds no value for start from the catalogue's default, never from the
    // setting read before them.
    TEST_F (XCTLLogicBlockFixture, TimingSettingsWithoutAValueTakeTheirDefault)
    {
        // Each case puts a telling value just before the unset one, so a value carried over would
        // show. The timer's running setting of 1 would become a trigger time of 1 and pulse at 2;
        // with the default of 200 the pulse comes at 201. The off time would become 1000 and miss
        // the write at 200. The flip-flop's state would start true and the edge at 10 would turn
        // it to 0 instead of 1. An out state preset to true also explains why the trigger queue
        // doesn't write the start of its pulse.
        const std::vector<Case> cases {
            { "delay: off time unset, on time 1000", C_delay, 1, { { 0, 255, 2, var (1000) }, { 0, 255, 3, var() } },
              { { 0, { { 0, false } }, {}, { -1 }, {} },
                { 199, {}, {}, { -1 }, {} },
                { 200, {}, {}, { 0 }, { "9/0/0/1=0" }, 0 } } },
            { "delay: in state of channel 1 unset after an out state of 1", C_delay, 2,
              { { 9, 0, 1, var (true) }, { 9, 1, 0, var() } },
              { { 0, { { 1, true } }, {}, { -1, -1 }, { "9/1/0/0=1" } } } },
            { "timer: trigger time unset after a running setting of 1", C_timer, 1,
              { { 0, 255, 1, var (true) }, { 0, 255, 2, var() } },
              { { 0, {}, {}, { -1 }, {}, 1 },
                { 2, {}, {}, { -1 }, {}, 1 },
                { 200, {}, {}, { -1 }, {}, 1 },
                { 201, {}, {}, { 1 }, { "9/255/0/0=1" }, 1 } } },
            { "trigger queue: width unset after an out state of 1", C_trigger, 1,
              { { 9, 255, 1, var (true) }, { 0, 255, 2, var() } },
              { { 0, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" }, 1 },
                { 1, {}, {}, { -1 }, {}, 1 },
                { 200, {}, {}, { 0 }, { "9/255/0/1=0" }, 0 } } },
            { "flicker filter: delay unset after an out state of 1", C_flicker, 1,
              { { 9, 0, 1, var (true) }, { 0, 255, 2, var() } },
              { { 0, { { 0, false } }, {}, { -1 }, {} },
                { 1, {}, {}, { -1 }, {} },
                { 200, {}, {}, { 0 }, { "9/0/0/1=0" }, 0 } } },
            { "flip-flop: stored state unset after a trigger state of 1", C_flipFlop, 1,
              { { 9, 255, 2, var (true) }, { 5, 255, 4, var() } },
              { { 0, { { 2, false } }, {}, { -1 }, { "9/255/0/2=0" } },
                { 10, { { 2, true } }, {}, { 1 }, { "5/255/0/4=1", "9/255/0/2=1" } } } },
        };

        for (const auto& c : cases)
        {
            xrun (c);
            xclear();
        }
    }

    //==============================================================================
    // Due times near the end of the clock's range stay there instead of wrapping into the past.
    TEST_F (XCTLLogicBlockFixture, DueTimesAtTheEndOfTheClocksRangeDoNotWrap)
    {
        // The largest clock value. The starts below lie so close to it that adding the duration
        // would overflow.
        constexpr int64 end = std::numeric_limits<int64>::max();
        // Delay and filter start 10 before the end with a duration of 1000, so the due time is
        // held at the end and reached by the step at 10. The queue starts at end - 70000: its
        // first pulse ends at end - 10000, and the second, 60000 later, is held at the end and
        // still waiting. The timer fires only strictly after its due time, which no clock value
        // can be once that time is the end, so it keeps asking for passes without a pulse. A
        // wrapped time would lie in the past and fire at once.
        const std::vector<Case> cases {
            { "delay", C_delay, 1, { { 0, 255, 2, var (1000) } },
              { { 0, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" }, 1 },
                { 10, {}, {}, { 1 }, { "9/0/0/1=1" }, 0 } }, end - 10 },
            { "flicker filter", C_flicker, 1, { { 0, 255, 2, var (1000) } },
              { { 0, { { 0, true } }, {}, { -1 }, { "9/0/0/0=1" }, 1 },
                { 10, {}, {}, { 1 }, { "9/0/0/1=1" }, 0 } }, end - 10 },
            { "trigger queue", C_trigger, 2, { { 0, 255, 2, var (60000) } },
              { { 0, { { 0, true }, { 1, true } }, {}, { 1 }, { "9/0/0/0=1", "9/1/0/0=1", "9/255/0/1=1" }, 1 },
                { 10, {}, {}, { -1 }, {}, 1 },
                // The second pulse waits at the end of the range.
                { 60000, {}, {}, { 0 }, { "9/255/0/1=0" }, 1 } }, end - 70000 },
            { "timer", C_timer, 1, { { 0, 255, 1, var (true) }, { 0, 255, 2, var (1000) } },
              { { 0, {}, {}, { -1 }, {}, 1 },
                { 10, {}, {}, { -1 }, {}, 1 } }, end - 10 },
        };

        for (const auto& c : cases)
        {
            xrun (c);
            xclear();
        }
    }

    //==============================================================================
    // The waiting lists grow with the input; past the shared bound the newest entry is dropped.
    TEST_F (XCTLLogicBlockFixture, TheDelayKeepsAtMostTheBoundOfChangesWaiting)
    {
        // A setting shared by the blocks, not one of this block, so it is set before the block is
        // made and run.
        XCTLBlockSettings::C_settings.maxWaitingEntries = 3;
        // Has to exist before the run, because it counts the messages logged while it is there.
        LogCapture log;

        std::vector<Step> steps;
        // Five updates with the same value, one per millisecond. Each asks for its own entry, due
        // at 1000 to 1004, though only the first differs from the stored state and is reported.
        for (int t = 0; t < 5; ++t)
            steps.push_back ({ t, { { 0, true } }, {}, { -1 }, t == 0 ? std::vector<std::string> { "9/0/0/0=1" } : std::vector<std::string> {} });
        // The three entries that fitted come out one by one, each writing true again. The block
        // stops asking for passes with the last, at 1002.
        for (int t = 1000; t < 1003; ++t)
            steps.push_back ({ t, {}, {}, { 1 }, { "9/0/0/1=1" }, t < 1002 ? 1 : 0 });
        // The fourth update would have been due now; silence shows that it was dropped and that no
        // older entry gave way to it.
        steps.push_back ({ 1003, {}, {}, { -1 }, {}, 0 });

        xrun ({ "delay bound", C_delay, 1, { { 0, 255, 2, var (1000) } }, steps });
        // One message per dropped entry: five updates less the three kept.
        EXPECT_EQ (log.count ("entries wait already"), 2);
    }

    TEST_F (XCTLLogicBlockFixture, TheTriggerQueueKeepsAtMostTheBoundOfPulsesWaiting)
    {
        // The pulse that starts at once counts towards the bound too, so only one more can wait
        // behind it.
        XCTLBlockSettings::C_settings.maxWaitingEntries = 2;
        LogCapture log;

        // Five edges in one pass: two pulses (at 0 and 400) are kept.
        std::vector<Step> steps {
            { 0, { { 0, true }, { 1, true }, { 2, true }, { 3, true }, { 4, true } }, {}, { 1 },
              { "9/0/0/0=1", "9/1/0/0=1", "9/2/0/0=1", "9/3/0/0=1", "9/4/0/0=1", "9/255/0/1=1" }, 1 },
            { 200, {}, {}, { 0 }, { "9/255/0/1=0" }, 1 },
            { 400, {}, {}, { 1 }, { "9/255/0/1=1" }, 1 },
            { 600, {}, {}, { 0 }, { "9/255/0/1=0" }, 0 },
            { 800, {}, {}, { -1 }, {}, 0 },
        };
        // The last step, at 800, is where a third pulse would begin with width 200 and a gap of
        // 200; nothing may be written there.
        xrun ({ "trigger bound", C_trigger, 5, { { 0, 255, 2, var (200) } }, steps });
        EXPECT_EQ (log.count ("entries wait already"), 3);
    }

    //==============================================================================
    TEST_F (XCTLLogicBlockFixture, ACleanedUpBlockWritesNothingAndAFreshInitialisationStartsOver)
    {
        // The timer isn't in the list: it has no input, and the test works by setting inputs and
        // looking for the reports they cause.
        for (KorvelObjectID id : { C_and, C_not, C_delay, C_trigger, C_flicker, C_flipFlop })
        {
            SCOPED_TRACE (id);
            auto* block = xmake (id, id == C_flipFlop ? 1 : 2);
            ASSERT_NE (block, nullptr);
            xstart (block);

            // Only the process state is given up; the block stays in the driver's list and is
            // offered the next pass as before.
            block->XcleanupProcessControl();
            for (int i = 0; i < inputs; ++i)
                driver.XsetValue (xin (i), true);
            driver.XrunPass();
            // Reads the driver directly, so a report under any target would count, not just one of
            // this block.
            EXPECT_TRUE (driver.XtakeReports().empty());
            for (const auto& seen : watch->seen)
                EXPECT_FALSE (seen.updated);

            block->XinitializeProcessControl();
            // The second call meets state that the first has just set up; the block must come out
            // of it as after a single one.
            block->XinitializeProcessControl();
            // Written again because the updated flags of the earlier pass are gone; the gates and
            // the delay compute or schedule on an update, not on a value that merely stands there.
            for (int i = 0; i < inputs; ++i)
                driver.XsetValue (xin (i), true);
            driver.XrunPass();
            const auto reports = xtakeReports();
            ASSERT_FALSE (reports.empty());
            // Only the first report is compared, as the rest differs by kind. The flip-flop
            // reports its stored state before the input that changed it, and Set at point 0 is
            // handled first, so that state is 1 even with all three inputs true.
            EXPECT_EQ (reports.front(), id == C_flipFlop ? "5/255/0/4=1" : "9/0/0/0=1");

            // The destructor cleans up a block that still holds its state.
            xclear();
        }
    }

    //==============================================================================
    TEST_F (XCTLLogicBlockFixture, AnAndOfThreeGroupsWritesItsStatesIntoTheNetlistAsMeters)
    {
        auto schematic = xnewSchematic();
        ASSERT_NE (schematic, nullptr);
        auto* gate = dynamic_cast<XCTLAND____CComponent*> (XBaseObject::XcreateObject (C_and, schematic.get(), nullptr));
        ASSERT_NE (gate, nullptr);
        schematic->XaddChild (gate);
        // Three groups mean three inputs, checked next, because the counts expected from the
        // netlist further down depend on it.
        ASSERT_TRUE (gate->XsetNumberOfInGroup (3));
        ASSERT_EQ (gate->XgetNumberOfInputConnection(), 3);

        // createTempFile only picks an unused name; the folder itself is made by the next line and
        // removed again after the compile.
        const File folder = File::createTempFile ("ctllogic");
        ASSERT_TRUE (folder.createDirectory());
        String message;
        KorvelResultStatus status = KorvelResultStatusOK;
        // The compile has to come before the netlist parameters are generated from the same
        // schematic.
        EXPECT_TRUE (XCTLCatalogue::xcompileLogic (*schematic, folder, status, message)) << message;
        XCompilableComponent::XcleanupCompileEnvironment();
        folder.deleteRecursively();

        XDSPTaldorNetlist::Ptr netlist = new XDSPTaldorNetlist();
        netlist->XinitializeNetlistHeader (1, 1);
        int parameters = 0, meters = 0;
        ASSERT_TRUE (schematic->XgenerateNetlistParam (parameters, meters, 100, 100, netlist.get(), status, message)) << message;
        // Three input states and one output state. Both counters start at 0 and are raised by the
        // call.
        EXPECT_EQ (parameters, 4);
        EXPECT_EQ (meters, 4);

        const std::string text = xparameterText (*netlist);
        const std::string prefix = "/CTL/AND____C/" + std::to_string (gate->XgetComponentID()) + "/9/";
        // Position of the entry found last; it makes the loop check the order, inputs 0 to 2 and
        // then the output state on channel 255.
        size_t last = 0;
        for (const char* instance : { "0/0/0:0", "1/0/0:0", "2/0/0:0", "255/0/1:0" })
        {
            const size_t at = text.find (prefix + instance);
            // Stops here on a missing entry: npos is the largest size_t and would pass the order
            // check below.
            ASSERT_NE (at, std::string::npos) << instance << " in " << text;
            EXPECT_GE (at, last) << instance;
            last = at;
        }
    }

    //==============================================================================
    // A write from the network holds the module lock, so a pass never sees half of it; the run
    // is checked by the thread sanitizer, and here by what the passes still give.
    TEST_F (XCTLLogicBlockFixture, NetworkWritesDuringPassesLeaveTheBlockWhole)
    {
        // The kinds with settings or a state that a network write can change while a pass reads
        // them.
        for (KorvelObjectID id : { C_delay, C_timer, C_trigger, C_flicker, C_flipFlop })
        {
            SCOPED_TRACE (id);
            auto* block = xmake (id, 1);
            ASSERT_NE (block, nullptr);
            xstart (block);

            std::atomic<bool> stop { false };
            // The writer uses the block and the stop flag by reference, so it has to be joined
            // before either goes away.
            std::thread writer ([&]
            {
                for (int i = 0; i < 2000 && ! stop; ++i)
                {
                    // The two texts alternate against each other: an even round writes width 0 and
                    // state 1, an odd one 400 and 0. Settings therefore keep changing between no
                    // duration and one that spans many of the one-millisecond passes.
                    String width (i % 2 == 0 ? "0" : "400"), state (i % 2 == 0 ? "1" : "0");
                    // The flip-flop gets its stored state here, also with the text "400", while
                    // the others get their duration. The write after it, to parameter 1, switches
                    // the timer on and off.
                    block->XupdateModuleParamFromNetwork (255, 0, id == C_flipFlop ? 4 : 2, width);
                    block->XupdateModuleParamFromNetwork (255, 0, 1, state);
                }
            });

            for (int pass = 0; pass < 2000; ++pass)
            {
                xclock() = C_startTime + pass;
                // The timer has no input, and pass % inputs would then divide by zero.
                if (inputs > 0)
                    driver.XsetValue (xin (pass % inputs), pass % 3 == 0);
                driver.XrunPass();
            }
            stop = true;
            // The writer may still be inside a call after stop is set; only after the join may
            // xclear destroy the block.
            writer.join();

            // Every report still pairs a target of the block with a logic text.
            for (const auto& report : xtakeReports())
            {
                // How writes and passes interleave differs from run to run, so no exact list can
                // be expected. What must hold is the form: a "?" at the front would mark a target
                // outside this block, and a number such as 400 must not show up as a logic value.
                EXPECT_EQ (report.rfind ("?", 0), std::string::npos) << report;
                const auto text = report.substr (report.find ('=') + 1);
                EXPECT_TRUE (text == "0" || text == "1") << report;
            }

            xclear();
        }
    }
}
