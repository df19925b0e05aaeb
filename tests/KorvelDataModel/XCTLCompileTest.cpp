/*
 * Builds small control schematics from catalogue blocks and checks how they are sequenced, given
 * IO buffers, written to a netlist, saved to XML and run. In the compile tests, blocks are added
 * first, then wired, then compiled, and the compiled schematic may then be handed to a pass driver
 * that sizes its value table from it. Buffer numbers link these stages: the compile gives them
 * out, the XML keeps them, and XvalidateIOBuffer holds them against a table size. Other tests set
 * IDs, buffers or counters by hand to reach a limit without building a huge schematic.
 */
#include "XCTLCatalogueBlocks.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XUniqueAudioIOBufferID.h"
#include "KorvelID/XUniqueLogicIOBufferID.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelID/XPropertyDataList.h"
#include "support/CTLPassDriver.h"

namespace
{
    using namespace XCTLCatalogue;

    class XCTLCompileFixture : public XCatalogueFixture
    {
    protected:
        // A fatal assertion here ends SetUp, and the framework then skips the test body, so the
        // tests can use the folder and the schematic without checking them again. The temporary
        // file call only picks a name, which is why the directory is created separately.
        void SetUp() override
        {
            XCatalogueFixture::SetUp();
            folder = File::createTempFile ("ctlcompile");
            ASSERT_TRUE (folder.createDirectory());
            schematic = xnewSchematic();
            ASSERT_NE (schematic, nullptr);
            netlist = new XDSPTaldorNetlist();
            netlist->XinitializeNetlistHeader (1, 1);
        }

        // The framework calls this even when SetUp failed, so the schematic may still be null,
        // which reset accepts. The schematic goes before the base teardown, the reverse of the
        // order in SetUp.
        void TearDown() override
        {
            schematic.reset();
            folder.deleteRecursively();
            XCatalogueFixture::TearDown();
        }

        // Leaves the reason for a failure in message, which the tests stream into their
        // assertions. The folder is the temporary one, so whatever the compile writes there goes
        // away with the test.
        bool xcompile()
        {
            return xcompileLogic (*schematic, folder, status, message);
        }

        File folder;
        std::unique_ptr<XControlSchematicContainer> schematic;
        XDSPTaldorNetlist::Ptr netlist;
        // Starts as OK, so a test that later finds an error status knows that the call under test
        // has set it.
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
    };

    TEST_F (XCTLCompileFixture, AServerToBinaryToClientChainIsOrderedNumberedAndBuffered)
    {
        // Children in reverse order: the order comes from the wires, not from the list.
        auto* client = xadd (*schematic, C_udpClient, "client");
        auto* binary = xadd (*schematic, C_binaryIO, "binary");
        auto* server = xadd (*schematic, C_udpServer, "server");
        ASSERT_TRUE (client != nullptr && binary != nullptr && server != nullptr);
        // The arguments are source block, output point, destination block, input point. Points
        // count from 0.
        ASSERT_TRUE (xwire (server, 0, binary, 0));
        ASSERT_TRUE (xwire (binary, 0, client, 0));

        ASSERT_TRUE (xcompile()) << message;
        // Hop counts start at 1 and dynamic IDs at 0, so in this chain each block's hop count is
        // its ID plus one.
        EXPECT_EQ (server->XgetHopCountForTest(), 1);
        EXPECT_EQ (binary->XgetHopCountForTest(), 2);
        EXPECT_EQ (client->XgetHopCountForTest(), 3);
        EXPECT_EQ (server->XgetCompiledDynamicID(), 0);
        EXPECT_EQ (binary->XgetCompiledDynamicID(), 1);
        EXPECT_EQ (client->XgetCompiledDynamicID(), 2);
        // A buffer number belongs to a connection: the source's output and the input it feeds hold
        // the same one. The numbers given out start at 2, so two connections use 2 and 3, and the
        // largest is 3.
        EXPECT_EQ (server->XgetOutputIOBuffer (0), 2);
        EXPECT_EQ (binary->XgetInputIOBuffer (0), 2);
        EXPECT_EQ (binary->XgetOutputIOBuffer (0), 3);
        EXPECT_EQ (client->XgetInputIOBuffer (0), 3);
        EXPECT_EQ (schematic->XgetMaxIOBuffer(), 3);

        Array<XCTLCompilableComponent*> order;
        schematic->XgenerateSortedProcessingModules (order);
        ASSERT_EQ (order.size(), 3);
        EXPECT_EQ (order[0], server);
        EXPECT_EQ (order[2], client);

        // The argument is a table size, not a highest index, so each buffer must be below it. The
        // binary block holds 2 and 3: a size of 4 fits both, while a size of 3 still fits the
        // input but not the output, which is why the log line names the output.
        EXPECT_TRUE (binary->XvalidateIOBuffer (4));
        XLogCapture log;
        EXPECT_FALSE (binary->XvalidateIOBuffer (3));
        EXPECT_EQ (log.XcountErrorLines ("XCTLCompilableComponent::XvalidateIOBuffer : Invalid output buffer at point 0"), 1);
    }

    // Blocks of one level run in child order whatever their wiring, an output runs after every
    // level even when it is a child before them, and every connected output keeps a buffer of its
    // own: a number is never handed out twice in a compile.
    TEST_F (XCTLCompileFixture, ALevelRunsInChildOrderOutputsRunLastAndNoBufferIsGivenTwice)
    {
        // The order of these calls is the child order that the test relies on. The third block is
        // added before first and second, and the client before everything, so neither names nor
        // wiring can explain the expected sequence.
        auto* client = xadd (*schematic, C_udpClient, "client");
        auto* third = xadd (*schematic, C_binaryIO, "third");
        auto* server = xadd (*schematic, C_udpServer, "server");
        auto* first = xadd (*schematic, C_binaryIO, "first");
        auto* second = xadd (*schematic, C_binaryIO, "second");
        auto* last = xadd (*schematic, C_binaryIO, "last");
        ASSERT_TRUE (client != nullptr && third != nullptr && server != nullptr && first != nullptr && second != nullptr
                     && last != nullptr);
        // server feeds first, second and third (one level); third feeds last, which feeds the client.
        ASSERT_TRUE (xwire (server, 0, first, 0) && xwire (server, 0, second, 0) && xwire (server, 0, third, 0));
        ASSERT_TRUE (xwire (third, 0, last, 0) && xwire (last, 0, client, 0));

        ASSERT_TRUE (xcompile()) << message;
        // The server is alone on its level and gets 0. Its three readers share the next level and
        // take 1, 2 and 3 in child order: third, first, second. The last block waits for third and
        // gets 4, and the client closes the sequence with 5.
        const std::pair<XCatalogueBlock*, int> order[] = { { server, 0 }, { third, 1 }, { first, 2 }, { second, 3 },
                                                           { last, 4 }, { client, 5 } };
        for (const auto& [block, id] : order)
            EXPECT_EQ (block->XgetCompiledDynamicID(), id) << block->XgetComponentName();
        // By wires the client is only the fourth block from the server, through third and last. A
        // hop count of 6 shows that the number follows the place in the sequence rather than the
        // length of the path.
        EXPECT_EQ (client->XgetHopCountForTest(), 6);

        // Outputs take buffers in sequence order from 2 up; each input holds the one its source gave.
        EXPECT_EQ (server->XgetOutputIOBuffer (0), 2);
        EXPECT_EQ (third->XgetOutputIOBuffer (0), 3);
        EXPECT_EQ (first->XgetOutputIOBuffer (0), 1);    // the empty output pin
        // The unwired outputs of first and second use up no number, so the next one after third's
        // 3 is 4, although two blocks run in between.
        EXPECT_EQ (last->XgetOutputIOBuffer (0), 4);
        // One output that feeds three inputs needs only one buffer, and all three readers hold the
        // server's 2.
        for (auto* reader : { first, second, third })
            EXPECT_EQ (reader->XgetInputIOBuffer (0), 2) << reader->XgetComponentName();
        EXPECT_EQ (last->XgetInputIOBuffer (0), 3);
        EXPECT_EQ (client->XgetInputIOBuffer (0), 4);
        EXPECT_EQ (schematic->XgetMaxIOBuffer(), 4);
    }

    TEST_F (XCTLCompileFixture, TheDriverRunsTheCompiledChainAndLeavesOutABlockWhoseBuffersPassTheTable)
    {
        auto* server = xadd (*schematic, C_udpServer, "server");
        auto* binary = xadd (*schematic, C_binaryIO, "binary");
        auto* client = xadd (*schematic, C_udpClient, "client");
        ASSERT_TRUE (xwire (server, 0, binary, 0) && xwire (binary, 0, client, 0));
        ASSERT_TRUE (xcompile()) << message;

        // A number from a file beyond the largest buffer: the block would index past the tables.
        client->xsetInputIOBuffer (0, 40);

        korveltest::XCTLPassDriver driver;
        XLogCapture log;
        // A block that fails the buffer check does not make the start fail. It is listed as
        // refused and the others run.
        ASSERT_TRUE (driver.Xstart (*schematic));
        // The largest compiled buffer is 3, and index 3 needs a table of four entries. The 40 set
        // by hand does not enlarge the table.
        EXPECT_EQ (driver.XgetTableSize(), 4);
        EXPECT_EQ (driver.XgetRunningBlocks().size(), 2);
        ASSERT_EQ (driver.XgetRefusedBlocks().size(), 1);
        EXPECT_EQ (driver.XgetRefusedBlocks()[0], client);
        EXPECT_EQ (log.XcountErrorLines ("XCTLCompilableComponent::XvalidateIOBuffer : Invalid input buffer at point 0"), 1);
        // The check comes before initialisation, so a refused block is never set up.
        EXPECT_EQ (client->initialised, 0);

        // Buffer 2 is the server's output and the binary block's input, so setting it stands for
        // data arriving at the server. The binary block passes the text on to its own output,
        // buffer 3, and sends one report.
        driver.XsetValue (2, var ("abc"));
        driver.XrunPass();
        EXPECT_EQ (binary->processed, 1);
        EXPECT_EQ (driver.XgetValue (3).toString(), "abc");
        ASSERT_EQ (driver.XgetReports().size(), 1u);
        EXPECT_EQ (driver.XgetReports()[0].target, binary->XgenerateTargetString (9, 0, 0, 0));

        // Nothing changed and nothing pending: the binary block sits the next pass out.
        driver.XrunPass();
        EXPECT_EQ (binary->processed, 1);

        EXPECT_TRUE (driver.XwriteFromNetwork (binary->XgenerateTargetString (0, 255, 0, 0), "7"));
        // Both refusals are about the address: component 999 is not in this schematic, and the
        // second target does not begin with the control prefix.
        EXPECT_FALSE (driver.XwriteFromNetwork ("/CTL/BIN____C/999/0/255/0/0", "7"));
        EXPECT_FALSE (driver.XwriteFromNetwork ("/DSP/x", "7"));
        // Only the accepted write reached the block. It sees the channel and the two indexes after
        // it, but not the leading 0 of the target.
        EXPECT_EQ (binary->writes, StringArray ("255/0/0=7"));
        // No input value has changed since the last pass. The network write alone makes the block
        // due again.
        driver.XrunPass();
        EXPECT_EQ (binary->processed, 2);

        driver.Xstop();
        EXPECT_EQ (binary->cleaned, 2);   // its own initialisation cleaned first
    }

    TEST_F (XCTLCompileFixture, AnExhaustedAllocatorFailsTheBlocksSequencing)
    {
        auto* server = xadd (*schematic, C_udpServer);
        auto* client = xadd (*schematic, C_udpClient);
        // The wire matters: an unconnected output takes the empty pin number and would not need a
        // free buffer, so the allocator would not be put to the test.
        ASSERT_TRUE (xwire (server, 0, client, 0));

        XUniqueTaldorAudioIOBufferID audio { 0 };
        XUniqueTaldorLogicIOBufferID logic { 0 };
        // Marks the numbers from 2, the first one a compile gives out, up to 0xFFF3 as taken, so
        // that the next request finds none left.
        for (int id = 2; id <= 0xFFF3; ++id)
            logic.XaddObjectID ((uint16) id);
        // The environment is given the addresses of two local allocators, so it has to be cleaned
        // up before they go out of scope. The checks in between are EXPECTs, which do not return
        // early, so the cleanup is reached even if one fails.
        XCompilableComponent::XinitializeCompileEnvironment (&audio, &logic);

        uint16 modules = 0, pins = 0, spare = 0, largest = 0;
        // Both calls add to the same counters, so the totals below are for the two blocks
        // together.
        EXPECT_TRUE (server->XcompileInitialization (modules, pins));
        EXPECT_TRUE (client->XcompileInitialization (modules, pins));
        EXPECT_EQ (modules, 2);
        EXPECT_EQ (pins, 6);
        server->XcompileObject();
        Array<XCTLCompilableComponent*> sequence;
        int sequenced = 0;
        // The server's connected output asks for a buffer, gets none, and the failure comes back
        // as the return value instead of a block sequenced with an unusable number.
        EXPECT_FALSE (server->XfillInSequenceArray (1, sequence, sequenced, spare, largest));
        XCompilableComponent::XcleanupCompileEnvironment();
    }

    //==============================================================================
    TEST_F (XCTLCompileFixture, TheNetlistTakesThe16385thInstanceAndRefusesThe16386th)
    {
        auto* block = xadd (*schematic, C_parameterRow);
        const std::string target = block->XgenerateTargetString (0, 255, 0, 0).toStdString() + ":2.5";

        // The counter is passed in as the number of instances already written and comes back
        // advanced. Starting at 16384 makes this block's one parameter the 16385th without
        // building thousands of blocks.
        unsigned int parameters = 16384, meters = 0;
        EXPECT_TRUE (block->XwriteNetlistParam (parameters, meters, netlist.get()));
        EXPECT_EQ (parameters, 16385u);
        EXPECT_NE (xparameterText (*netlist).find (target), std::string::npos);

        // The counter moves on even when the instance is refused, so the caller can report how
        // many were asked for.
        EXPECT_FALSE (block->XwriteNetlistParam (parameters, meters, netlist.get()));
        EXPECT_EQ (parameters, 16386u);

        // The schematic names the count and the limit.
        int schematicParameters = 16385, schematicMeters = 0;
        // Starts at the last accepted count, so the schematic's single block takes it to 16386,
        // and that number must appear in the message.
        EXPECT_FALSE (schematic->XgenerateNetlistParam (schematicParameters, schematicMeters, 100, 100, netlist.get(), status, message));
        EXPECT_EQ (status, KorvelResultStatusError);
        EXPECT_TRUE (message.contains ("16386")) << message;
    }

    // Meters have a counter and a limit of their own. The call starts at 2048, so the first meter
    // is the 2049th and is accepted, and the next is refused with the counter still advanced to
    // 2050. The target begins with 9 where the parameter test has 0.
    TEST_F (XCTLCompileFixture, TheNetlistTakesThe2049thMeterAndRefusesThe2050th)
    {
        auto* block = xadd (*schematic, C_meterRow);
        const std::string target = block->XgenerateTargetString (9, 255, 0, 0).toStdString() + ":1";

        unsigned int parameters = 0, meters = 2048;
        EXPECT_TRUE (block->XwriteNetlistParam (parameters, meters, netlist.get()));
        EXPECT_EQ (meters, 2049u);
        EXPECT_NE (xparameterText (*netlist).find (target), std::string::npos);
        EXPECT_FALSE (block->XwriteNetlistParam (parameters, meters, netlist.get()));
        EXPECT_EQ (meters, 2050u);
    }

    TEST_F (XCTLCompileFixture, AParameterWithoutDuplicationPolicyIsNeverWritten)
    {
        auto* block = xadd (*schematic, C_binaryExtractor);
        ASSERT_TRUE (block->XsetNumberOfInGroup (3));
        unsigned int parameters = 0, meters = 0;
        ASSERT_TRUE (block->XwriteNetlistParam (parameters, meters, netlist.get()));
        // 1 module-wide, 3 channel parameters for each of 3 groups.
        EXPECT_EQ (parameters, 10u);
        const std::string text = xparameterText (*netlist);
        const std::string prefix = ("/CTL/BEXVAR_C/" + String (block->XgetComponentID()) + "/").toStdString();
        // Channels count from 0, so channel 2 is the third group. Finding this entry also proves
        // the prefix right; with a wrong prefix the searches for absent text below would succeed
        // for no reason.
        EXPECT_NE (text.find (prefix + "0/2/0/3:"), std::string::npos);
        // Parameter 4 is looked for on the three group channels and on 255, so it cannot slip in
        // under any of them.
        for (const char* channel : { "0", "1", "2", "255" })
            EXPECT_EQ (text.find (prefix + "0/" + channel + "/0/4:"), std::string::npos) << channel;
    }

    //==============================================================================
    TEST_F (XCTLCompileFixture, SixtyFiveInputsKeepTheirLastBufferThroughSaveAndLoadAndAskForPasses)
    {
        auto* holder = xadd (*schematic, C_numericHolder, "holder");
        ASSERT_TRUE (holder->XsetNumberOfInGroup (64));
        // This block has one input more than its group count, so 64 groups give 65 inputs and the
        // last one has index 64.
        ASSERT_EQ (holder->XgetNumberOfInputConnection(), 65);
        holder->xsetInputIOBuffer (64, 7);
        holder->xsetInputIOBuffer (3, 5);

        const File file = folder.getChildFile ("schematic.xml");
        String hash;
        ASSERT_TRUE (schematic->XsaveControlSchematicXML (file, hash, true));
        // The leading space makes the match begin at the start of the attribute name.
        EXPECT_TRUE (file.loadFileAsString().contains (" IN_BUF_64=\"7\""));

        auto reread = xnewSchematic();
        ASSERT_TRUE (reread->XloadControlSchematicXML (file));
        Array<XCTLCompilableComponent*> blocks;
        reread->XgenerateSortedProcessingModules (blocks);
        ASSERT_EQ (blocks.size(), 1);
        EXPECT_EQ (blocks[0]->XgetInputIOBuffer (64), 7);
        EXPECT_EQ (blocks[0]->XgetInputIOBuffer (3), 5);

        // The base rule looks at the 65th input too.
        bool updated[8] = {};
        // The flags are indexed by buffer number, not by input. Only input 64 holds buffer 7, so a
        // scan that stopped after 64 inputs would miss this change and report nothing to do.
        updated[7] = true;
        EXPECT_TRUE (blocks[0]->XneedToProcessModule (updated));
        updated[7] = false;
        EXPECT_FALSE (blocks[0]->XneedToProcessModule (updated));
        // A table of 7 ends at index 6, so buffer 7 is the first number outside it.
        EXPECT_FALSE (blocks[0]->XvalidateIOBuffer (7));
    }

    // A buffer recorded for a point that the block's file does not build (an element without its
    // point list) still fails the check: the blocks read their tables by point index, and a pass
    // would index the value table with it.
    TEST_F (XCTLCompileFixture, ABufferRecordedPastTheBlocksPointsFailsTheCheck)
    {
        String error;
        auto element = XXMLReader::XparseText ("<COMPONENT DEF_ID=\"800003\" OUT_BUF_0=\"40\"/>", error);
        ASSERT_NE (element, nullptr) << error;
        // Created without a schematic, so the test owns the object and deletes it through the
        // pointer.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (800003, nullptr, nullptr));
        auto* block = dynamic_cast<XCTLCompilableComponent*> (object.get());
        ASSERT_NE (block, nullptr);
        ASSERT_TRUE (block->XloadXML (element.get()));
        ASSERT_EQ (block->XgetOutputIOBuffer (0), 40);

        XLogCapture log;
        EXPECT_FALSE (block->XvalidateIOBuffer (16));
        EXPECT_EQ (log.XcountErrorLines ("XCTLCompilableComponent::XvalidateIOBuffer : Invalid output buffer at point 0"), 1);
        // 41 is the smallest table that contains index 40, which shows that the refusal above came
        // from the size and not from the missing point list.
        EXPECT_TRUE (block->XvalidateIOBuffer (41));

        // The input side: a script block's 64th input recorded past the value table.
        auto script = XXMLReader::XparseText ("<COMPONENT DEF_ID=\"800800\" U_IN_18=\"65\" IN_BUF_63=\"70000\"/>", error);
        ASSERT_NE (script, nullptr) << error;
        std::unique_ptr<XBaseObject> luaObject (XBaseObject::XcreateObject (800800, nullptr, nullptr));
        auto* luaBlock = dynamic_cast<XCTLCompilableComponent*> (luaObject.get());
        ASSERT_NE (luaBlock, nullptr);
        ASSERT_TRUE (luaBlock->XloadXML (script.get()));
        // 70000 does not fit in 16 bits and would come back as 4464 if it were cut down, so this
        // shows that the number is kept whole on loading.
        ASSERT_EQ (luaBlock->XgetInputIOBuffer (63), 70000);
        XLogCapture scriptLog;
        EXPECT_FALSE (luaBlock->XvalidateIOBuffer (16));
        EXPECT_EQ (scriptLog.XcountErrorLines ("XCTLCompilableComponent::XvalidateIOBuffer : Invalid input buffer at point 63"), 1)
            << scriptLog.XgetText();
    }

    TEST_F (XCTLCompileFixture, AnOlderFileWithSixtyFourEntriesReadsAsBeforeAndZeroesAreNotWritten)
    {
        String error;
        auto element = XXMLReader::XparseText ("<COMPONENT DEF_ID=\"800311\" NUM_IN=\"2\" DYNAMIC_ID=\"12\" IN_BUF_0=\"4\" IN_BUF_2=\"9\" "
                                               "OUT_BUF_1=\"8\" IN_BUF_x=\"3\" IN_BUF_300=\"3\"/>", error);
        auto block = xmakeAlone (C_numericHolder);
        ASSERT_TRUE (block->XloadXMLAttribute (element.get()));
        EXPECT_EQ (block->XgetCompiledDynamicID(), 12);
        // The attributes with the index x and the index 300 both carry 3, and loading must not let
        // them disturb real points. If x were read as 0, for example, input 0 would show 3 instead
        // of 4.
        EXPECT_EQ (block->XgetInputIOBuffer (0), 4);
        // The element has no entry for input 1, and a missing entry reads as 0.
        EXPECT_EQ (block->XgetInputIOBuffer (1), 0);
        EXPECT_EQ (block->XgetInputIOBuffer (2), 9);
        EXPECT_EQ (block->XgetOutputIOBuffer (1), 8);
    }

    TEST_F (XCTLCompileFixture, TheComparatorOrdersByDynamicIDAndTakesNullAsEqual)
    {
        XCatalogueBlock* blocks[3] = {};
        const uint16 ids[] = { 2, 0, 1 };
        for (int i = 0; i < 3; ++i)
        {
            blocks[i] = xadd (*schematic, C_binaryIO);
            // The IDs are set by hand, so the sort is tested without a compile. With 2, 0, 1 in
            // child order, the sorted list is the second block, the third, then the first.
            blocks[i]->XsetComponentDynamicModuleID (ids[i]);
        }
        Array<XCTLCompilableComponent*> order;
        schematic->XgenerateSortedProcessingModules (order);
        ASSERT_EQ (order.size(), 3);
        EXPECT_EQ (order[0], blocks[1]);
        EXPECT_EQ (order[1], blocks[2]);
        EXPECT_EQ (order[2], blocks[0]);

        XCTLComponentDynamicIDComparator comparator;
        EXPECT_EQ (comparator.compareElements (blocks[0], blocks[1]), 1);
        EXPECT_EQ (comparator.compareElements (blocks[1], blocks[0]), -1);
        // A null on either side compares as equal, so the comparator never reads an ID through a
        // null pointer.
        EXPECT_EQ (comparator.compareElements (nullptr, blocks[0]), 0);
        EXPECT_EQ (comparator.compareElements (blocks[0], nullptr), 0);
    }

    TEST_F (XCTLCompileFixture, AUserDefinedBlockOffersItsPointCountsPlusOneAndRebuildsOnAChange)
    {
        auto schematic2 = xnewSchematic();
        auto* block = dynamic_cast<XUserDefinedBlock*> (XBaseObject::XcreateObject (C_luaScript, schematic2.get(), nullptr));
        ASSERT_NE (block, nullptr);
        schematic2->XaddChild (block);
        ASSERT_TRUE (block->XisUserPointMode());

        XPropertyDataList rows;
        ASSERT_TRUE (block->XloadPropertyAttributes (rows, true, true));
        EXPECT_FALSE (rows.XhasData (XModuleConnectivityComponent::C_inGroupProperty));
        // These six rows hold a point count plus one, so a block without points shows 1 in each of
        // them.
        for (int row = 193; row <= 198; ++row)
            EXPECT_EQ ((int) rows.XgetData ((KorvelPropertyID) row), 1) << row;

        // Clears the modified state left by adding the block, so that the check at the end can
        // only see changes made by the updates below.
        schematic2->XpropagateChildModifiedState (false);
        var three (3), one (1);
        EXPECT_TRUE (block->XupdatePropertyAttributes ((KorvelPropertyID) 193, three));   // two logic inputs
        EXPECT_TRUE (block->XupdatePropertyAttributes ((KorvelPropertyID) 198, three));   // two byte-stream outputs
        EXPECT_FALSE (block->XupdatePropertyAttributes ((KorvelPropertyID) 198, three));  // unchanged
        // Row 199 lies just past the six count rows and is not taken as a change.
        EXPECT_FALSE (block->XupdatePropertyAttributes ((KorvelPropertyID) 199, one));
        EXPECT_EQ (block->XgetNumberOfInputConnection(), 2);
        EXPECT_EQ (block->XgetNumberOfOutputConnection(), 2);
        EXPECT_TRUE (block->XisModified());
    }

    TEST_F (XCTLCompileFixture, AFeedbackBlockStartsTheWalkCarriesALoopAndActsAfterThePass)
    {
        auto* feedback = dynamic_cast<XFeedbackBlock*> (XBaseObject::XcreateObject (C_numericFeedback, schematic.get(), nullptr));
        ASSERT_NE (feedback, nullptr);
        // The group gives the block its point 0, which both wires below need.
        feedback->XsetNumberOfInGroup (1);
        schematic->XaddChild (feedback);
        auto* wide = xadd (*schematic, C_wideRow);
        // The second wire closes a loop between the two blocks. The compile must still succeed,
        // because the walk can begin at the feedback block: it gets ID 0 and the wide block
        // follows with 1.
        ASSERT_TRUE (xwire (feedback, 0, wide, 0) && xwire (wide, 0, feedback, 0));
        EXPECT_TRUE (feedback->XcheckLinkLoop (feedback, false, 1));

        ASSERT_TRUE (xcompile()) << message;
        EXPECT_EQ (feedback->XgetCompiledDynamicID(), 0);
        EXPECT_EQ (wide->XgetCompiledDynamicID(), 1);

        korveltest::XCTLPassDriver driver;
        ASSERT_TRUE (driver.Xstart (*schematic));
        bool updated[8] = { true, true, true, true, true, true, true, true };
        // Even with every buffer flagged as updated, the block does not ask to run during the
        // pass. Its work is done in the step after the pass, counted by postProcessed.
        EXPECT_FALSE (feedback->XneedToProcessModule (updated));
        // Puts a value on the feedback block's output by hand. The wide block reads it in the same
        // pass and copies 4.0 to its own output, the one that leads back to the feedback block.
        driver.XsetValue (feedback->XgetOutputIOBuffer (0), var (4.0));
        driver.XrunPass();
        EXPECT_EQ (feedback->postProcessed, 1);
        EXPECT_EQ ((double) driver.XgetValue (wide->XgetOutputIOBuffer (0)), 4.0);
    }
}
