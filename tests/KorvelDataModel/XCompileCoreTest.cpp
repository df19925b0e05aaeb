#include "XCompileTestSupport.h"
#include "KorvelID/XLogCapture.h"

using namespace XCompileTest;

namespace
{
    constexpr uint16 C_pinBase = 4096;   // a Taldor processor's pools: pins 4096 and 4097, buffers from 4098
}

class XCompileCoreTest : public XCompileFixture
{
protected:
    XUniqueTaldorAudioIOBufferID audio { C_pinBase };
    XUniqueTaldorLogicIOBufferID logic { C_pinBase };
};

//==============================================================================
TEST_F (XCompileCoreTest, AChainIsOrderedByHopCountAndTheOutputModuleComesLast)
{
    auto* source = xaddModule (C_sourceID, "S", 0, 1);
    auto* a = xaddModule (C_moduleID, "A", 1, 1);
    auto* b = xaddModule (C_moduleID, "B", 1, 1);
    auto* output = xaddModule (C_outputID, "O", 1, 0);
    ASSERT_NE (xwire (source, 0, a, 0), nullptr);
    ASSERT_NE (xwire (a, 0, b, 0), nullptr);
    ASSERT_NE (xwire (b, 0, output, 0), nullptr);

    // Child order puts the output first: the order comes from the wires alone.
    const auto run = xrunCompile ({ output, b, a, source }, audio, logic);
    ASSERT_TRUE (run.compiled);
    EXPECT_EQ (source->xhopCount(), 1);
    EXPECT_EQ (a->xhopCount(), 2);
    EXPECT_EQ (b->xhopCount(), 3);
    EXPECT_EQ (output->xhopCount(), 4);   // the module count
    EXPECT_EQ (run.sequence, StringArray ("S", "A", "B", "O"));

    // Each input holds the buffer its source handed down the wire.
    EXPECT_EQ (a->xin (0)->XgetPointIOBuffer(), source->xout (0)->XgetPointIOBuffer());
    EXPECT_EQ (output->xin (0)->XgetPointIOBuffer(), b->xout (0)->XgetPointIOBuffer());
    EXPECT_EQ (a->xin (0)->XgetInputHopCount(), 1);

    // A second call on a compiled module answers at once.
    EXPECT_TRUE (a->XcompileObject());
    EXPECT_EQ (a->xhopCount(), 2);
}

TEST_F (XCompileCoreTest, AModuleFedAtTwoLevelsTakesTheHigherInEitherWalkOrder)
{
    for (const bool directFirst : { true, false })
    {
        SCOPED_TRACE (directFirst ? "direct source first" : "chain first");
        SetUp();
        auto* direct = xaddModule (C_sourceID, "D", 0, 1);
        auto* x = xaddModule (C_sourceID, "X", 0, 1);
        auto* y = xaddModule (C_moduleID, "Y", 1, 1);
        auto* z = xaddModule (C_moduleID, "Z", 1, 1);
        auto* m = xaddModule (C_moduleID, "M", 2, 0);
        ASSERT_NE (xwire (direct, 0, m, 0), nullptr);
        ASSERT_NE (xwire (x, 0, y, 0), nullptr);
        ASSERT_NE (xwire (y, 0, z, 0), nullptr);
        ASSERT_NE (xwire (z, 0, m, 1), nullptr);

        for (auto* module : { direct, x, y, z, m })
            ASSERT_TRUE (module->xcompileReset());

        XCompilableComponent::XinitializeCompileEnvironment (&audio, &logic);
        auto* first = directFirst ? direct : x;
        auto* second = directFirst ? x : direct;

        // Whichever walk reaches the module first finds the other input without a hop count:
        // the module waits, and the walk that reached it answers false.
        EXPECT_FALSE (first->XcompileObject());
        EXPECT_EQ (m->xhopCount(), -1);
        EXPECT_TRUE (second->XcompileObject());
        EXPECT_EQ (m->xhopCount(), 4);
        EXPECT_EQ (z->xhopCount(), 3);

        // The walk that failed is taken again and now succeeds.
        EXPECT_TRUE (first->XcompileObject());
        EXPECT_EQ (m->xhopCount(), 4);
        XCompilableComponent::XcleanupCompileEnvironment();
    }
}

TEST_F (XCompileCoreTest, UnconnectedPointsTakeTheEmptyPinsAndNeverGiveThemBack)
{
    auto* alone = xaddModule (C_moduleID, "Alone", 2, 1);
    ASSERT_TRUE (xrunCompile ({ alone }, audio, logic).compiled);

    EXPECT_EQ (alone->xhopCount(), 1);
    EXPECT_EQ (alone->xin (0)->XgetPointIOBuffer(), audio.XgetEmptyInputPinID());
    EXPECT_EQ (alone->xin (1)->XgetPointIOBuffer(), audio.XgetEmptyInputPinID());
    EXPECT_EQ (alone->xout (0)->XgetPointIOBuffer(), audio.XgetEmptyOutputPinID());
    EXPECT_FALSE (xevents().joinIntoString (";").contains ("release"));
}

TEST_F (XCompileCoreTest, ASharedBufferReturnsOnlyAfterEveryReaderIsAssignedAndIsThenReused)
{
    auto* a = xaddModule (C_sourceID, "A", 0, 1);
    auto* b = xaddModule (C_moduleID, "B", 1, 0);
    auto* c = xaddModule (C_moduleID, "C", 1, 1);
    auto* d = xaddModule (C_moduleID, "D", 1, 1);
    auto* e = xaddModule (C_moduleID, "E", 1, 0);
    ASSERT_NE (xwire (a, 0, b, 0), nullptr);
    ASSERT_NE (xwire (a, 0, c, 0), nullptr);
    ASSERT_NE (xwire (c, 0, d, 0), nullptr);
    ASSERT_NE (xwire (d, 0, e, 0), nullptr);

    const auto run = xrunCompile ({ a, b, c, d, e }, audio, logic);
    ASSERT_TRUE (run.compiled);
    EXPECT_EQ (run.sequence, StringArray ("A", "B", "C", "D", "E"));

    const uint16 shared = a->xout (0)->XgetPointIOBuffer();
    EXPECT_EQ (shared, 4098);
    EXPECT_EQ (b->xin (0)->XgetPointIOBuffer(), shared);
    EXPECT_EQ (c->xin (0)->XgetPointIOBuffer(), shared);

    // A's buffer is held while C still has to be assigned; C's own output cannot be given it.
    const String events = xevents().joinIntoString (";");
    const String released = "release A " + String (shared);
    EXPECT_GT (events.indexOf (released), events.indexOf ("assign C"));
    EXPECT_LT (events.indexOf ("assign B"), events.indexOf ("assign C"));
    EXPECT_NE (c->xout (0)->XgetPointIOBuffer(), shared);

    // The next level reuses it.
    EXPECT_EQ (d->xout (0)->XgetPointIOBuffer(), shared);
}

TEST_F (XCompileCoreTest, AssignmentOutsideTheModulesLevelOrBeforeItIsReadyChangesNothing)
{
    auto* a = xaddModule (C_sourceID, "A", 0, 1);
    auto* b = xaddModule (C_moduleID, "B", 1, 0);
    ASSERT_NE (xwire (a, 0, b, 0), nullptr);
    ASSERT_TRUE (a->xcompileReset());
    ASSERT_TRUE (b->xcompileReset());
    XCompilableComponent::XinitializeCompileEnvironment (&audio, &logic);
    ASSERT_TRUE (a->XcompileObject());

    uint16 audioMark = 4098, logicMark = 4098;
    XLogCapture log;
    EXPECT_TRUE (a->XassignIOBuffer (2, audioMark, logicMark));   // not its level: nothing to do, not even a check
    EXPECT_EQ (a->xout (0)->XgetPointIOBuffer(), 0xFFFF);

    EXPECT_FALSE (a->XassignIOBuffer (1, audioMark, logicMark));
    EXPECT_EQ (a->xout (0)->XgetPointIOBuffer(), 0xFFFF);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableComponent::XassignIOBuffer: Module not ready for assignment"), 1);
    XCompilableComponent::XcleanupCompileEnvironment();
}

TEST_F (XCompileCoreTest, WiresIntoAnUnknownInputAreLoggedAndChangeNothing)
{
    auto* a = xaddModule (C_moduleID, "A", 1, 0);
    auto* b = xaddModule (C_moduleID, "B", 0, 0);
    b->xaddPoint (280000, KorvelIOBehaviorInput);   // not connected
    ASSERT_TRUE (a->xcompileReset());
    ASSERT_TRUE (b->xcompileReset());

    XLogCapture log;
    for (int index : { -1, 1, 65536 })
    {
        a->XsetComponentInputHopCount (index, 3);
        a->XsetComponentInputIOBuffer (index, 4100);
    }
    b->XsetComponentInputHopCount (0, 3);
    b->XsetComponentInputIOBuffer (0, 4100);

    EXPECT_EQ (log.XcountErrorLines ("XCompilableComponent::XsetComponentInputHopCount: Invalid Input point index!"), 3);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableComponent::XsetComponentInputIOBuffer: Invalid Input point index!"), 3);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableComponent::XsetComponentInputHopCount: Invalid Input point or non connected input point!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableComponent::XsetComponentInputIOBuffer: Invalid Input point or non connected input point!"), 1);
    EXPECT_EQ (b->xin (0)->XgetInputHopCount(), -1);
    EXPECT_EQ (b->xin (0)->XgetPointIOBuffer(), 0xFFFF);
}

// A loop compiles only when a feedback module closes it: without one, the modules in the loop
// never get a hop count and the sequence stays incomplete.
TEST_F (XCompileCoreTest, ALoopCompilesOnlyWhenAFeedbackModuleClosesIt)
{
    struct Case { KorvelObjectID closing; bool compiled; const char* sequence; int hopCount; };
    const Case cases[] = {
        { C_moduleID, false, "S", -1 },
        { C_feedbackID, true, "S A F", 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sequence);
        SetUp();
        auto* source = xaddModule (C_sourceID, "S", 0, 1);
        auto* a = xaddModule (C_moduleID, "A", 2, 1);
        auto* closing = xaddModule (c.closing, "F", 1, 1);
        ASSERT_NE (xwire (source, 0, a, 0), nullptr);
        ASSERT_NE (xwire (a, 0, closing, 0), nullptr);
        ASSERT_NE (xwire (closing, 0, a, 1), nullptr);

        const auto run = xrunCompile ({ source, a, closing }, audio, logic);
        EXPECT_EQ (run.compiled, c.compiled);
        EXPECT_EQ (run.sequence.joinIntoString (" "), c.sequence);
        EXPECT_EQ (a->xhopCount(), c.hopCount);
    }
}

//==============================================================================
// A pool with nothing left answers 0xFFFF: that number is no buffer, so the compile fails
// instead of wiring it into the netlist.
TEST_F (XCompileCoreTest, AnExhaustedPoolFailsTheCompileAndHandsNothingDownTheWire)
{
    // One module buffer only: 0xFFF1 and 0xFFF2 are the pins, 0xFFF3 the last usable number.
    XUniqueTaldorAudioIOBufferID small (0xFFF1);
    auto* source = xaddModule (C_sourceID, "S", 0, 1);
    auto* a = xaddModule (C_moduleID, "A", 1, 1);
    auto* b = xaddModule (C_outputID, "B", 1, 0);
    ASSERT_NE (xwire (source, 0, a, 0), nullptr);
    auto* wire = xwire (a, 0, b, 0);
    ASSERT_NE (wire, nullptr);

    XLogCapture log;
    const auto run = xrunCompile ({ source, a, b }, small, logic);
    EXPECT_FALSE (run.compiled);
    EXPECT_EQ (source->xout (0)->XgetPointIOBuffer(), 0xFFF3);
    EXPECT_EQ (run.sequence, StringArray ("S", "A"));
    EXPECT_EQ (log.XcountErrorLines ("XUniqueAudioIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableComponent::XassignIOBuffer: No IO buffer left for point #0 of module "
                                     + String (a->XgetComponentID())), 1);

    // Neither A's output nor B's input took the number.
    EXPECT_TRUE (a->xout (0)->XisPointIOBufferReleased());
    EXPECT_TRUE (wire->XisLinkIOBufferReleased());
    EXPECT_TRUE (b->xin (0)->XisPointIOBufferReleased());
}

TEST_F (XCompileCoreTest, APoolWithoutPinsFailsTheAssignmentOfAnUnconnectedPoint)
{
    XUniqueTaldorAudioIOBufferID broken (0xFFF3);   // the pins do not fit: both are 0xFFFF
    auto* alone = xaddModule (C_moduleID, "Alone", 1, 0);
    ASSERT_TRUE (alone->xcompileReset());
    XCompilableComponent::XinitializeCompileEnvironment (&broken, &logic);
    ASSERT_TRUE (alone->XcompileObject());
    alone->xsetReady();

    XLogCapture log;
    uint16 audioMark = 0, logicMark = 0;
    EXPECT_FALSE (alone->XassignIOBuffer (1, audioMark, logicMark));
    EXPECT_TRUE (alone->xin (0)->XisPointIOBufferReleased());
    EXPECT_EQ (log.XcountErrorLines ("XCompilableComponent::XassignIOBuffer: No IO buffer left for point #0 of module "
                                     + String (alone->XgetComponentID())), 1);
    XCompilableComponent::XcleanupCompileEnvironment();
}

// The high marks start one above the largest number a pool holds: a pool that cannot tell one
// within 16 bits fails the compile instead of starting the marks over at 0.
TEST_F (XCompileCoreTest, HighMarksPastSixteenBitsFailTheCompile)
{
    struct Case { const char* name; int pinBase; int taken; bool compiles; uint16 mark; };
    const Case cases[] = {
        { "room left", C_pinBase, 0, true, 4098 },
        { "one taken", C_pinBase, 1, true, 4099 },
        { "every buffer taken", 0xFFF1, 1, false, 0 },
        { "no room for pins", 0xFFF3, 0, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XUniqueTaldorAudioIOBufferID pool (static_cast<uint16> (c.pinBase));
        for (int i = 0; i < c.taken; ++i)
            pool.XgetNextIOBufferID();

        XLogCapture log;
        XCompilableComponent::XinitializeCompileEnvironment (&pool, &logic);
        uint16 audioMark = 0, logicMark = 0;
        EXPECT_EQ (XCompilableComponent::XgetStartHighMarks (audioMark, logicMark), c.compiles);
        if (c.compiles)
        {
            EXPECT_EQ (audioMark, c.mark);
            EXPECT_EQ (logicMark, 4098);
        }
        EXPECT_EQ (log.XcountErrorLines ("XCompilableComponent::XgetStartHighMarks: No audio IO buffer number left"), c.compiles ? 0 : 1);
        XCompilableComponent::XcleanupCompileEnvironment();
    }

    XCompilableComponent::XcleanupCompileEnvironment();
    uint16 audioMark = 0, logicMark = 0;
    EXPECT_FALSE (XCompilableComponent::XgetStartHighMarks (audioMark, logicMark));   // no environment installed
}
