#include "XCTLCatalogueBlocks.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableLink.h"

/*  What a sequencing and a compile leave behind, pinned on schematics of the catalogue's own
    blocks: every block's hop count, place and buffer tables, every point's and wire's compile
    state, and the netlist bytes of the blocks' parameters. The expected texts were recorded from
    the compile as it stands; any change to the order, the hop walk or the buffer numbering shows
    up here as a changed line. */
namespace XCTLCompileRecordTestLocal
{
    using namespace XCTLCatalogue;

    // The compile flags that only the block kind sees; while `stepByStep` is set the block says
    // its steps are its own, so the schematic drives each step on each block.
    class XFlaggedBlock : public XCatalogueBlock
    {
    public:
        static inline bool stepByStep = false;
        bool XrunsTheCommonCompileSteps() const override    { return ! stepByStep; }

        String XflagsForTest() const
        {
            return String ("highest=") + String (highestInputHopCount) + " known=" + String ((int) hopCountKnown)
                 + " compiled=" + String ((int) compiled) + " ready=" + String ((int) readyForAssignment)
                 + " released=" + String ((int) inputBuffersReleased);
        }
    };

    XBaseObject* xmakeFlaggedBlock (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id == C_wideRow || id == C_udpClient)
            return new XFlaggedBlock();
        return xmakeBlock (id, data, gui, names, ids);
    }

    // A current value as the designer stores it.
    bool xset (XCTLCompilableComponent* block, uint8 moduleType, uint8 channel, uint8 parameter, var value)
    {
        return block->XsetCurrentValue (moduleType, channel, 0, parameter, value);
    }

    String xpointText (XIO* point)
    {
        auto* compilable = point != nullptr ? point->XasCompilableIO() : nullptr;
        if (compilable == nullptr)
            return "-";
        String text;
        text << "h" << compilable->XgetHopCount() << " b" << (int) compilable->XgetPointIOBuffer()
             << (compilable->XisPointIOBufferReleased() ? " r" : "") << (compilable->XisDestinationCompiled() ? " d" : "");
        for (auto* link : compilable->XgetOutputLinks())
            if (auto* wire = link->XasCompilableLink())
                text << " [" << (int) wire->XgetLinkIOBuffer() << (wire->XisLinkIOBufferReleased() ? " r" : "") << "]";
        return text;
    }

    // One line per block in child order: name, hop count, dynamic ID, buffer tables, then its
    // input and output points with their wires, and the kind's flags where it shows them.
    StringArray xcompileState (XControlSchematicContainer& schematic)
    {
        StringArray lines;
        for (auto* child : schematic.XgetAllChildrenArray())
        {
            auto* block = dynamic_cast<XCTLCompilableComponent*> (child);
            if (block == nullptr)
                continue;
            String line;
            line << block->XgetComponentName() << ": hop " << block->XgetHopCount() << " id " << (int) block->XgetCompiledDynamicID()
                 << " in{";
            for (int i = 0; i < block->XgetInputIOBufferCount(); ++i)
                line << (i > 0 ? "," : "") << block->XgetInputIOBuffer (i);
            line << "} out{";
            for (int i = 0; i < block->XgetOutputIOBufferCount(); ++i)
                line << (i > 0 ? "," : "") << block->XgetOutputIOBuffer (i);
            line << "}";
            for (int i = 0; i < block->XgetNumberOfInputConnection(); ++i)
                line << " I" << i << "(" << xpointText (block->XgetInputPoint (i)) << ")";
            for (int i = 0; i < block->XgetNumberOfOutputConnection(); ++i)
                line << " O" << i << "(" << xpointText (block->XgetOutputPoint (i)) << ")";
            if (auto* flagged = dynamic_cast<XFlaggedBlock*> (block))
                line << " " << flagged->XflagsForTest();
            lines.add (line);
        }
        return lines;
    }

    // 64-bit FNV-1a of the bytes.
    uint64 xfingerprint (const void* data, size_t size)
    {
        uint64 hash = 14695981039346656037ull;
        for (size_t i = 0; i < size; ++i)
        {
            hash ^= static_cast<const uint8*> (data)[i];
            hash *= 1099511628211ull;
        }
        return hash;
    }

    uint64 xfingerprint (const StringArray& lines)
    {
        const std::string text = lines.joinIntoString ("\n").toStdString();
        return xfingerprint (text.data(), text.size());
    }

    class XCTLCompileRecordTest : public XCatalogueFixture
    {
    protected:
        void SetUp() override
        {
            XCatalogueFixture::SetUp();
            XBaseObject::XsetTestObjectMaker (&xmakeFlaggedBlock, xstandInIDs());
            folder = File::createTempFile ("ctlrecord");
            ASSERT_TRUE (folder.createDirectory());
            schematic = xnewSchematic();
            ASSERT_NE (schematic, nullptr);
        }

        void TearDown() override
        {
            schematic.reset();
            folder.deleteRecursively();
            XCatalogueFixture::TearDown();
        }

        XCTLCompilableComponent* xplace (KorvelObjectID id, const String& name, int groups = 1)
        {
            auto* block = dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (id, schematic.get(), nullptr));
            EXPECT_NE (block, nullptr) << id;
            if (block == nullptr)
                return nullptr;
            block->XsetName (name);
            EXPECT_TRUE (block->XsetNumberOfInGroup (groups)) << name;
            block->XapplyDefaultValueToModule();
            schematic->XaddChild (block);
            return block;
        }

        // The wide schematic: `count` wide blocks placed in reverse child order, each feeding up
        // to three blocks further on, feedback blocks at 30 and 77 carrying loops, and a sink.
        bool xplaceWideSchematic (int count)
        {
            Array<XCTLCompilableComponent*> blocks;
            blocks.resize (count);
            for (int i = count - 1; i >= 0; --i)
            {
                const bool isFeedback = i == 30 || i == 77;
                blocks.set (i, xplace (isFeedback ? C_numericFeedback : C_wideRow, "w" + String (i), isFeedback ? 1 : 3));
                if (blocks[i] == nullptr)
                    return false;
            }
            auto* sink = xplace (C_udpClient, "sink");
            if (sink == nullptr)
                return false;

            // A fixed pseudo-random wiring: block i feeds input k of block i + 1 + (r mod 5).
            uint32 r = 12345;
            for (int i = 0; i < count; ++i)
                for (int k = 0; k < 3; ++k)
                {
                    r = r * 1103515245u + 12345u;
                    const int to = i + 1 + (int) ((r >> 16) % 5);
                    if (to >= count || ((r >> 8) & 7) == 0)
                        continue;
                    const int input = blocks[to]->XgetNumberOfInputConnection() == 1 ? 0 : k;
                    if (blocks[to]->XgetInputPoint (input)->XisConnected())
                        continue;
                    if (! xwire (blocks[i], 0, blocks[to], input))
                        return false;
                }
            const auto wireLoop = [&] (int from, int to)
            {
                return xwire (blocks[from], 0, blocks[to], 0) || blocks[to]->XgetInputPoint (0)->XisConnected();
            };
            return wireLoop (60, 30) && wireLoop (100, 77) && xwire (blocks[count - 1], 0, sink, 0);
        }

        bool xvalidate()
        {
            return schematic->XvalidateSchematic (status, message);
        }

        bool xcompile()
        {
            return xcompileLogic (*schematic, folder, status, message);
        }

        // The compile's largest buffer and the size and fingerprint of the file it wrote.
        void xexpectFile (int maxBuffer, size_t size, uint64 fingerprint)
        {
            EXPECT_EQ (schematic->XgetMaxIOBuffer(), maxBuffer);
            MemoryBlock file;
            ASSERT_TRUE (folder.getChildFile ("ProjectControlSchematic.xml").loadFileAsData (file));
            EXPECT_EQ (file.getSize(), size);
            EXPECT_EQ (xfingerprint (file.getData(), file.getSize()), fingerprint);
        }

        File folder;
        std::unique_ptr<XControlSchematicContainer> schematic;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
    };

    void xexpectLines (const StringArray& actual, const StringArray& expected)
    {
        EXPECT_EQ (actual.size(), expected.size());
        for (int i = 0; i < jmin (actual.size(), expected.size()); ++i)
            EXPECT_EQ (actual[i], expected[i]) << "line " << i;
    }

    //==============================================================================
    // Real blocks of the catalogue in a mixed child order: two sources joined by an adder, a
    // branch, a convertor chain into a four-group AND whose result goes round a feedback block
    // back into it, a UI button through a NOT, a block with nothing wired, a byte-stream chain
    // into two outputs and a holder with an unconnected input.
    TEST_F (XCTLCompileRecordTest, TheCatalogueBlocksKeepTheirOrderHopCountsAndBuffers)
    {
        auto* out1 = xplace (C_udpClient, "out1");
        auto* logicAnd = xplace (800100, "and", 4);
        auto* k1 = xplace (800300, "k1");
        auto* feedback = xplace (800600, "fb");
        auto* logicNot = xplace (800102, "not");
        auto* add = xplace (800304, "add", 2);
        auto* k2 = xplace (800300, "k2");
        auto* toLogic = xplace (800503, "n2l");
        auto* logicIn = xplace (800000, "lin");
        auto* toNumber = xplace (800501, "l2n");
        auto* button = xplace (800700, "btn");
        auto* alone = xplace (800102, "alone");
        auto* out2 = xplace (C_udpClient, "out2");
        auto* binary = xplace (C_binaryIO, "bin");
        auto* server = xplace (C_udpServer, "srv");
        auto* holder = xplace (C_numericHolder, "holder", 2);
        ASSERT_FALSE (HasFailure());
        ignoreUnused (alone);

        ASSERT_TRUE (xwire (k1, 0, add, 0) && xwire (k2, 0, add, 1) && xwire (k2, 0, holder, 2));
        ASSERT_TRUE (xwire (add, 0, toLogic, 0) && xwire (toLogic, 0, logicAnd, 0) && xwire (logicIn, 0, logicAnd, 1));
        ASSERT_TRUE (xwire (button, 0, logicNot, 0) && xwire (logicNot, 0, logicAnd, 2));
        ASSERT_TRUE (xwire (logicAnd, 0, feedback, 0) && xwire (feedback, 0, logicAnd, 3) && xwire (feedback, 0, toNumber, 0));
        ASSERT_TRUE (xwire (toNumber, 0, holder, 0));
        ASSERT_TRUE (xwire (server, 0, binary, 0) && xwire (binary, 0, out2, 0) && xwire (binary, 0, out1, 0));

        const StringArray validated {
            "out1: hop 16 id 0 in{} out{} I0(h2 b11) highest=2 known=1 compiled=1 ready=1 released=0",
            "and: hop 4 id 0 in{} out{} I0(h3 b12) I1(h1 b5) I2(h2 b8) I3(h1 b3) O0(h4 b13 d [13])",
            "k1: hop 1 id 0 in{} out{} O0(h1 b2 [2])",
            "fb: hop 1 id 0 in{} out{} I0(h4 b13) O0(h1 b3 d [3] [3])",
            "not: hop 2 id 0 in{} out{} I0(h1 b6) O0(h2 b8 d [8])",
            "add: hop 2 id 0 in{} out{} I0(h1 b2) I1(h1 b4) O0(h2 b9 [9])",
            "k2: hop 1 id 0 in{} out{} O0(h1 b4 [4] [4])",
            "n2l: hop 3 id 0 in{} out{} I0(h2 b9) O0(h3 b12 [12])",
            "lin: hop 1 id 0 in{} out{} I0(h-1 b0) O0(h1 b5 [5])",
            "l2n: hop 2 id 0 in{} out{} I0(h1 b3) O0(h2 b10 d [10])",
            "btn: hop 1 id 0 in{} out{} I0(h-1 b0) O0(h1 b6 d [6])",
            "alone: hop 1 id 0 in{} out{} I0(h-1 b0) O0(h-1 b1)",
            "out2: hop 16 id 0 in{} out{} I0(h2 b11) highest=2 known=1 compiled=1 ready=1 released=0",
            "bin: hop 2 id 0 in{} out{} I0(h1 b7) O0(h2 b11 d [11] [11])",
            "srv: hop 1 id 0 in{} out{} O0(h1 b7 d [7])",
            "holder: hop 3 id 0 in{} out{} I0(h2 b10) I1(h-1 b0) I2(h1 b4) O0(h-1 b1) O1(h-1 b1)"
        };
        ASSERT_TRUE (xvalidate()) << message;
        xexpectLines (xcompileState (*schematic), validated);

        const StringArray compiled {
            "out1: hop 16 id 14 in{11} out{} I0(h2 b11) highest=2 known=1 compiled=1 ready=1 released=0",
            "and: hop 4 id 13 in{12,5,8,3} out{13} I0(h3 b12) I1(h1 b5) I2(h2 b8) I3(h1 b3) O0(h4 b13 d [13])",
            "k1: hop 1 id 0 in{} out{2} O0(h1 b2 [2])",
            "fb: hop 1 id 1 in{13} out{3} I0(h4 b13) O0(h1 b3 d [3] [3])",
            "not: hop 2 id 7 in{6} out{8} I0(h1 b6) O0(h2 b8 d [8])",
            "add: hop 2 id 8 in{2,4} out{9} I0(h1 b2) I1(h1 b4) O0(h2 b9 [9])",
            "k2: hop 1 id 2 in{} out{4} O0(h1 b4 [4] [4])",
            "n2l: hop 3 id 11 in{9} out{12} I0(h2 b9) O0(h3 b12 [12])",
            "lin: hop 1 id 3 in{0} out{5} I0(h-1 b0) O0(h1 b5 [5])",
            "l2n: hop 2 id 9 in{3} out{10} I0(h1 b3) O0(h2 b10 d [10])",
            "btn: hop 1 id 4 in{0} out{6} I0(h-1 b0) O0(h1 b6 d [6])",
            "alone: hop 1 id 5 in{0} out{1} I0(h-1 b0) O0(h-1 b1)",
            "out2: hop 16 id 15 in{11} out{} I0(h2 b11) highest=2 known=1 compiled=1 ready=1 released=0",
            "bin: hop 2 id 10 in{7} out{11} I0(h1 b7) O0(h2 b11 d [11] [11])",
            "srv: hop 1 id 6 in{} out{7} O0(h1 b7 d [7])",
            "holder: hop 3 id 12 in{10,0,4} out{1,1} I0(h2 b10) I1(h-1 b0) I2(h1 b4) O0(h-1 b1) O1(h-1 b1)"
        };
        ASSERT_TRUE (xcompile()) << message;
        xexpectLines (xcompileState (*schematic), compiled);
        xexpectFile (13, 11560, 18063935586874363108ull);
    }

    // The shape of a large schematic: wide blocks in reverse child order, each feeding up to
    // three blocks further on, two feedback blocks carrying loops, an output at the end and
    // blocks whose inputs are left open; pinned by its fingerprint and a few lines.
    TEST_F (XCTLCompileRecordTest, AWideSchematicWithLoopsKeepsItsRecordedCompileState)
    {
        constexpr int count = 120;
        ASSERT_TRUE (xplaceWideSchematic (count));

        ASSERT_TRUE (xvalidate()) << message;
        const StringArray validated = xcompileState (*schematic);
        ASSERT_EQ (validated.size(), count + 1);
        EXPECT_EQ (validated[0], "w119: hop 44 id 0 in{} out{} I0(h42 b112) I1(h-1 b0) I2(h43 b114) O0(h44 b115 d [115]) highest=43 known=1 compiled=1 ready=1 released=0");
        EXPECT_EQ (validated[count - 30 - 1], "w30: hop 1 id 0 in{} out{} I0(h4 b27) O0(h1 b8 [8] [8])");
        EXPECT_EQ (validated[count], "sink: hop 121 id 0 in{} out{} I0(h44 b115) highest=44 known=1 compiled=1 ready=1 released=0");
        EXPECT_EQ (xfingerprint (validated), 7061426189645547984ull) << validated.joinIntoString ("\n");

        ASSERT_TRUE (xcompile()) << message;
        const StringArray compiled = xcompileState (*schematic);
        EXPECT_EQ (compiled[0], "w119: hop 44 id 119 in{112,0,114} out{115} I0(h42 b112) I1(h-1 b0) I2(h43 b114) O0(h44 b115 d [115]) highest=43 known=1 compiled=1 ready=1 released=0");
        EXPECT_EQ (xfingerprint (compiled), 4773854749530600408ull) << compiled.joinIntoString ("\n");
        xexpectFile (115, 96595, 9072833623498393239ull);
    }

    // The one pass over the schematic's tables leaves every block, point and wire as the blocks'
    // own steps, driven one by one, leave them: validated, compiled, and compiled again.
    TEST_F (XCTLCompileRecordTest, TheTablePassLeavesWhatTheStepsLeave)
    {
        StringArray states[2];
        String files[2];
        for (int run = 0; run < 2; ++run)
        {
            schematic = xnewSchematic();
            ASSERT_TRUE (xplaceWideSchematic (120));
            XFlaggedBlock::stepByStep = run == 1;
            ASSERT_TRUE (xvalidate()) << message;
            states[run] = xcompileState (*schematic);
            ASSERT_TRUE (xcompile()) << message;
            ASSERT_TRUE (xcompile()) << message;
            states[run].addArray (xcompileState (*schematic));
            files[run] = folder.getChildFile ("ProjectControlSchematic.xml").loadFileAsString();
        }
        XFlaggedBlock::stepByStep = false;
        xexpectLines (states[0], states[1]);
        EXPECT_EQ (files[0], files[1]);
        EXPECT_GT (files[0].length(), 0);
    }

    // A schematic edited between two validations: every later validation starts from what the
    // one before left on the blocks, points and wires, and the table pass still leaves what the
    // blocks' own steps leave. The edits take a wire away, add one into an open input, give a
    // block more input groups, remove a block, add one, close a loop without a source (the
    // validation fails and leaves its state) and open it again.
    TEST_F (XCTLCompileRecordTest, EditsBetweenValidationsLeaveWhatTheStepsLeave)
    {
        StringArray states[2];
        String files[2];
        for (int run = 0; run < 2; ++run)
        {
            SCOPED_TRACE (run == 0 ? "table pass" : "step by step");
            schematic = xnewSchematic();
            ASSERT_TRUE (xplaceWideSchematic (120));
            XFlaggedBlock::stepByStep = run == 1;
            const auto block = [this] (const String& name)
            {
                for (auto* child : schematic->XgetAllChildrenArray())
                    if (auto* found = dynamic_cast<XCTLCompilableComponent*> (child))
                        if (found->XgetComponentName() == name)
                            return found;
                return static_cast<XCTLCompilableComponent*> (nullptr);
            };
            const auto record = [&] (bool expected)
            {
                status = KorvelResultStatusOK;
                message.clear();
                EXPECT_EQ (xvalidate(), expected) << message;
                states[run].addArray (xcompileState (*schematic));
                states[run].add ("--");
            };
            record (true);

            // A wire away: w10's first wire.
            auto* from = block ("w10")->XgetOutputPoint (0);
            ASSERT_GT (from->XgetOutputLinks().size(), 0);
            from->XdeleteOutputLinkFromDataModel (from->XgetOutputLinks().getFirst());
            record (true);

            // A wire into the first open input of a block after w50.
            bool wired = false;
            for (int i = 51; i < 120 && ! wired; ++i)
                for (int k = 0; k < block ("w" + String (i))->XgetNumberOfInputConnection() && ! wired; ++k)
                    if (! block ("w" + String (i))->XgetInputPoint (k)->XisConnected())
                        wired = xwire (block ("w50"), 0, block ("w" + String (i)), k);
            ASSERT_TRUE (wired);
            record (true);

            // More input groups on a wired block, a new one wired behind it.
            ASSERT_TRUE (block ("w90")->XsetNumberOfInGroup (5));
            ASSERT_TRUE (xwire (block ("w20"), 0, block ("w90"), 4));
            record (true);

            // A block removed with its wires, and a new block fed by two others.
            schematic->XremoveChild (block ("w70"));
            auto* added = xplace (C_wideRow, "added", 2);
            ASSERT_NE (added, nullptr);
            ASSERT_TRUE (xwire (block ("w5"), 0, added, 0) && xwire (block ("w100"), 0, added, 1));
            record (true);
            ASSERT_TRUE (xcompile()) << message;
            states[run].addArray (xcompileState (*schematic));
            states[run].add ("--");

            // A loop without a source: two new blocks feeding each other.
            auto* a = xplace (C_wideRow, "loopA");
            auto* b = xplace (C_wideRow, "loopB");
            ASSERT_TRUE (a != nullptr && b != nullptr && xwire (a, 0, b, 0) && xwire (b, 0, a, 0));
            record (false);
            auto* back = b->XgetOutputPoint (0);
            back->XdeleteOutputLinkFromDataModel (back->XgetOutputLinks().getFirst());
            record (true);

            ASSERT_TRUE (xcompile()) << message;
            states[run].addArray (xcompileState (*schematic));
            files[run] = folder.getChildFile ("ProjectControlSchematic.xml").loadFileAsString();
        }
        XFlaggedBlock::stepByStep = false;
        xexpectLines (states[0], states[1]);
        EXPECT_EQ (files[0], files[1]);
        EXPECT_GT (files[0].length(), 0);
    }

    // A loop without a source: its blocks keep hop count -1 and nothing is sequenced, and what
    // the walk left on the points stays as it was left.
    TEST_F (XCTLCompileRecordTest, ALoopWithoutASourceFailsAndLeavesItsRecordedState)
    {
        auto* a = xplace (C_wideRow, "a");
        auto* b = xplace (C_wideRow, "b", 2);
        auto* c = xplace (C_wideRow, "c");
        auto* start = xplace (C_udpServer, "start");
        ASSERT_FALSE (HasFailure());
        ASSERT_TRUE (xwire (a, 0, b, 0) && xwire (b, 0, a, 0) && xwire (start, 0, b, 1) && xwire (b, 0, c, 0));

        EXPECT_FALSE (xvalidate());
        EXPECT_EQ (status, KorvelResultStatusError);
        EXPECT_TRUE (message.contains ("CTL0002")) << message;
        xexpectLines (xcompileState (*schematic), StringArray {
            "a: hop -1 id 0 in{} out{} I0(h-1 b65535 r) O0(h-1 b65535 r [65535 r]) highest=0 known=0 compiled=0 ready=0 released=0",
            "b: hop -1 id 0 in{} out{} I0(h-1 b65535 r) I1(h1 b2) O0(h-1 b65535 r [65535 r] [65535 r]) highest=0 known=0 compiled=0 ready=0 released=0",
            "c: hop -1 id 0 in{} out{} I0(h-1 b65535 r) O0(h-1 b65535 r) highest=0 known=0 compiled=0 ready=0 released=0",
            "start: hop 1 id 0 in{} out{} O0(h1 b2 [2])" });
    }

    //==============================================================================
    // The parameter section the blocks write: the wide channel blocks of the benchmark, the
    // module-wide rows, a block whose parameter has no policy, real blocks with several groups
    // and current values of other kinds than the definitions' (a double, a text, a number in a
    // text) in integer, boolean and double parameters.
    TEST_F (XCTLCompileRecordTest, TheNetlistParametersKeepTheirRecordedBytes)
    {
        auto* wide1 = xplace (C_channelRow, "wide1", 64);
        auto* wide2 = xplace (C_channelRow, "wide2", 3);
        xplace (C_parameterRow, "setting");
        xplace (C_meterRow, "meter");
        xplace (C_binaryExtractor, "extractor", 3);
        auto* logicAnd = xplace (800100, "and", 3);
        auto* constant = xplace (800300, "constant", 2);
        auto* toLogic = xplace (800503, "n2l");
        xplace (800700, "button");
        ASSERT_FALSE (HasFailure());

        ASSERT_TRUE (xset (wide1, 0, 5, 7, var (7.9)));
        ASSERT_TRUE (xset (wide1, 0, 6, 8, var ("12abc")));
        ASSERT_TRUE (xset (wide2, 0, 1, 127, var (-40)));
        ASSERT_TRUE (xset (logicAnd, 9, 1, 0, var (2)));
        ASSERT_TRUE (xset (logicAnd, 9, 255, 1, var ("yes")));
        ASSERT_TRUE (xset (constant, 9, 1, 0, var (0.1)));
        ASSERT_TRUE (xset (toLogic, 0, 255, 2, var (3.7)));
        ASSERT_TRUE (xset (toLogic, 0, 255, 3, var ("x")));

        XDSPTaldorNetlist::Ptr netlist (new XDSPTaldorNetlist());
        netlist->XinitializeNetlistHeader (1, 1);
        int parameters = 0, meters = 0;
        ASSERT_TRUE (schematic->XgenerateNetlistParam (parameters, meters, 100, 100, netlist.get(), status, message)) << message;
        EXPECT_EQ (parameters, 8604);
        EXPECT_EQ (meters, 16);

        // The whole filled image: the sections before the parameters and the pairs.
        const std::string text = xparameterText (*netlist);
        EXPECT_EQ (text.size(), (size_t) 291581);
        EXPECT_EQ (xfingerprint (text.data(), text.size()), 10370575345728642280ull);
        // Each text value ends with its NUL.
        for (const char* pair : { "/CTL/TESTCHNC/1/0/5/0/7:7", "/CTL/TESTCHNC/1/0/6/0/8:12", "/CTL/TESTCHNC/1/0/63/0/127:127",
                                  "/CTL/TESTCHNC/2/0/1/0/127:-40", "/CTL/TESTPARC/3/0/255/0/0:2.5", "/CTL/TESTMETC/4/0/255/0/1: ",
                                  "/CTL/AND____C/6/9/1/0/0:1", "/CTL/AND____C/6/9/255/0/1:1", "/CTL/NCONST_C/7/9/1/0/0:0.1",
                                  "/CTL/NTOL___C/8/0/255/0/2:3", "/CTL/NTOL___C/8/0/255/0/3:0" })
            EXPECT_NE (text.find (std::string (pair) + '\0'), std::string::npos) << pair;
    }
}
