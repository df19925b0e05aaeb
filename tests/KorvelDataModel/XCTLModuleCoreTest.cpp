/*
 * Exercises the behaviour that control blocks share: loading from XML, writing back, cloning,
 * asking for passes, reading settings, and the port reader and receive queue of the network
 * blocks. Most tests make a lone block from a catalogue row, drive it by hand through its public
 * methods and check what it leaves behind. Tests that bind a generic parameter first file a
 * protocol in the definition library, a single shared instance, because the element names that
 * protocol by its number. The library and the clock of the blocks are shared beyond one block, so
 * a test that changes the clock puts it back.
 */
#include "XCTLCatalogueBlocks.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelDataModel/KorvelCTL/XCTLNetworkPort.h"
#include "KorvelDataModel/KorvelCTL/XCTLReceiveQueue.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XXMLReader.h"
#include "support/CTLPassDriver.h"
#include <thread>

namespace
{
    using namespace XCTLCatalogue;

    // The filed definition and C_genericElement both take this number; if they differed, the
    // element would name a protocol that xfileProtocol never filed.
    constexpr unsigned int C_protocolID = 2500071;

    // The reader's error text is dropped here; xload looks at the returned pointer for null
    // instead.
    std::unique_ptr<XmlElement> xparse (const String& text)
    {
        String error;
        return XXMLReader::XparseText (text, error);
    }

    // A generic protocol whose read message names a value table, filed in the library.
    XObjectDefinition::Ptr xfileProtocol (const String& name)
    {
        // READ_MSG_ID 2 of C_genericElement leads to message 2 here, whose LOOKUP_TABLE 4 is the
        // VALUE_TABLE with TABLE_ID 4. The tests follow that chain when they compare table
        // pointers, so the three numbers have to change together.
        auto element = xparse ("<DEFINITION ID=\"" + String (C_protocolID) + "\" NAME=\"" + name + "\" CUSTOM=\"TRUE\">"
                               "<MSG ID=\"1\" NAME=\"Set\"/><MSG ID=\"2\" NAME=\"Reply\" IN_OUT=\"1\" LOOKUP_TABLE=\"4\"/>"
                               "<VALUE_TABLE TABLE_ID=\"4\" NUM_DECIMAL=\"1\"><ENTRY DSP=\"7\" UI=\"1\" DS=\"one\"/></VALUE_TABLE>"
                               "</DEFINITION>");
        XObjectDefinition::Ptr protocol (new XGenericProtocolDefinition());
        protocol->XloadXML (element.get());
        // Filing goes by number, so a second call with another name replaces the first definition
        // in the library. The returned pointer is counted and keeps this definition alive for the
        // caller whatever the library does later.
        XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryGenericProtocol, C_protocolID, protocol);
        return protocol;
    }

    const String C_genericElement ("<GENERIC_CONTROL PROTOCOL=\"" + String (C_protocolID)
                                   + "\" WRITE_MSG_ID=\"1\" READ_MSG_ID=\"2\" DESC_NAME=\"generic\"/>");
    const String C_korvelElement ("<DSP_CONTROL DESC_NAME=\"korvel\"/>");

    // Adds both directions between text and object to the catalogue fixture: xload turns an
    // element into a block, xwriteElement turns an object back into its element.
    class XCTLModuleCoreFixture : public XCatalogueFixture
    {
    protected:
        // Loads a block of the row from the element text; null when the read is refused.
        std::unique_ptr<XCatalogueBlock> xload (const String& text, bool& read)
        {
            auto block = xmakeAlone (C_parameterRow);
            auto element = xparse (text);
            // The chain stops at the first failure, so neither a missing block nor text that did
            // not parse is dereferenced. The outcome goes into read, which a test has to check
            // before it relies on the block.
            read = block != nullptr && element != nullptr && block->XloadXML (element.get());
            return block;
        }

        // The object writes to a file stream here, so the text takes a detour through a temporary
        // file, which is deleted before the text is returned.
        static String xwriteElement (XBaseObject& object)
        {
            const File file = File::createTempFile ("ctlblock");
            {
                // The inner scope closes the stream, which flushes its buffer; reading the file
                // while the stream was still open could give an incomplete element.
                FileOutputStream stream (file);
                object.XupdateXML (&stream, false, false, false);
            }
            const String text = file.loadFileAsString();
            file.deleteFile();
            return text;
        }
    };

    //==============================================================================
    TEST_F (XCTLModuleCoreFixture, TheHardwareRowMakesNoObjectWhileTheBlocksOfTheTableAreMade)
    {
        // Shows first that the library does know the row. The null object below is then the
        // factory's answer for this row and not the result of a missing definition.
        EXPECT_NE (XDefinitionLibraryManager::XgetInstance()->XgetDefinition ((unsigned int) C_hardwareRow), nullptr);
        std::unique_ptr<XBaseObject> none (XBaseObject::XcreateObject (C_hardwareRow, nullptr, nullptr));
        EXPECT_EQ (none, nullptr);
        auto block = xmakeAlone (C_udpServer);
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (block->XgetModuleDefinitionName(), "BUDPIN_C");
        EXPECT_EQ (block->XgetDSPDeviceType(), KorvelDSPTypeTaldor);
        // Looks at one bit of the mask and leaves the others open.
        EXPECT_NE (block->XgetAllowedContainerMask() & 0x100u, 0u);
    }

    // What an element's attributes and parameter children leave bound and numbered.
    TEST_F (XCTLModuleCoreFixture, ElementsTable)
    {
        // This counted pointer keeps the definition alive through the loop; protocol and the table
        // pointers compared below are plain pointers into it.
        const auto held = xfileProtocol ("Proj");
        const auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (held.get());
        ASSERT_NE (protocol, nullptr);
        ASSERT_NE (protocol->XgetLookupTable (4u), nullptr);

        // kind is -1 for no binding, 0 for a korvel address and 2 for a generic one.
        struct Case { const char* name; String children; String attributes; int kind; uint16 compiledID; };
        // The compiled number is kept in 16 bits: 65537 is 65536 + 1, so 1 remains. With both
        // parameter children present the generic binding is the one left, whichever of the two
        // comes first.
        const Case cases[] = {
            { "no COMPILED_ID", "", "", -1, 0 },
            { "COMPILED_ID", "", " COMPILED_ID=\"77\"", -1, 77 },
            { "COMPILED_ID above 16 bits", "", " COMPILED_ID=\"65537\"", -1, 1 },
            { "DSP_CONTROL", C_korvelElement, "", 0, 0 },
            { "DSP_CONTROL then GENERIC_CONTROL", C_korvelElement + C_genericElement, "", 2, 0 },
            { "GENERIC_CONTROL then DSP_CONTROL", C_genericElement + C_korvelElement, "", 2, 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            bool read = false;
            auto block = xload ("<COMPONENT DEF_ID=\"899001\"" + c.attributes + ">" + c.children + "</COMPONENT>", read);
            ASSERT_TRUE (read);
            EXPECT_EQ (block->XgetCompiledModuleID(), c.compiledID);
            // The number is written even when the element had none: the first row expects
            // COMPILED_ID="0" in the output.
            EXPECT_TRUE (xwriteElement (*block).contains (" COMPILED_ID=\"" + String (c.compiledID) + "\""));

            auto* bound = block->XgetDSPParameterID();
            // A kind of 0 or more means that some binding must exist; the casts below then tell
            // which one.
            EXPECT_EQ (bound != nullptr, c.kind >= 0);
            if (c.kind == 0)
                EXPECT_NE (dynamic_cast<XDSPKorvelParameterID*> (bound), nullptr);
            if (c.kind == 2)
            {
                auto* generic = dynamic_cast<XDSPGenericParameterID*> (bound);
                ASSERT_NE (generic, nullptr);
                // Compares addresses, not contents: the binding has to point into the filed
                // protocol's own table. That is why the block must also hold the protocol, as the
                // next check shows.
                EXPECT_EQ (generic->XgetGenericValueLookupTable(), protocol->XgetLookupTable (4u));
                EXPECT_EQ (block->XgetHeldProtocolDefinition(), held.get());
            }
        }
    }

    TEST_F (XCTLModuleCoreFixture, AReplacedProtocolStaysAliveWhileABlockPointsIntoItsTable)
    {
        const auto old = xfileProtocol ("Old");
        bool read = false;
        auto block = xload ("<COMPONENT DEF_ID=\"899001\">" + C_genericElement + "</COMPONENT>", read);
        ASSERT_TRUE (read);
        auto clone = xmakeAlone (C_parameterRow);
        // The argument is the destination: block is copied into clone, which thereby holds the old
        // protocol too.
        block->XobjectClone (clone.get(), true);

        // The replace retires the old definition and the clean-up drops it from the library;
        // the blocks keep it.
        xfileProtocol ("New");
        // Has to come before the count is taken, since the library may still hold the retired
        // definition until then.
        XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
        EXPECT_EQ (old->getReferenceCount(), 3);   // this test, the block and its clone
        auto* generic = dynamic_cast<XDSPGenericParameterID*> (block->XgetDSPParameterID());
        ASSERT_NE (generic, nullptr);
        // The old table must still be the one in use; a block that looked the protocol up again by
        // number would now find the table of "New".
        EXPECT_EQ (generic->XgetGenericValueLookupTable(), dynamic_cast<XGenericProtocolDefinition*> (old.get())->XgetLookupTable (4u));

        // Clearing the binding gives up the block's hold on the protocol and destroying the clone
        // gives up the other, so the count falls from 3 to 1, the pointer of this test.
        block->XclearDSPParameter();
        clone.reset();
        EXPECT_EQ (old->getReferenceCount(), 1);
    }

    TEST_F (XCTLModuleCoreFixture, ACloneEqualsItsSourceAlsoWhenTheSourceHasNoBinding)
    {
        bool read = false;
        auto source = xload ("<COMPONENT DEF_ID=\"899001\" COMPILED_ID=\"9\" DYNAMIC_ID=\"4\" IN_BUF_0=\"5\" OUT_BUF_0=\"6\"/>", read);
        ASSERT_TRUE (read);
        // The target starts with a binding on purpose. Cloning an unbound source must remove it,
        // which a clone that merely skips an absent binding would fail to do.
        auto target = xload ("<COMPONENT DEF_ID=\"899001\">" + C_korvelElement + "</COMPONENT>", read);
        ASSERT_TRUE (read);
        ASSERT_TRUE (target->XhasDSPParameter());

        source->XobjectClone (target.get(), true);
        EXPECT_FALSE (target->XhasDSPParameter());
        EXPECT_EQ (target->XgetCompiledModuleID(), 9);
        EXPECT_EQ (target->XgetCompiledDynamicID(), 4);
        EXPECT_EQ (target->XgetInputIOBuffer (0), 5);
        EXPECT_EQ (target->XgetOutputIOBuffer (0), 6);

        // And a bound source hands a copy of its own.
        XDSPKorvelParameterID address;
        address.XsetParameterDescriptionName ("bound");
        ASSERT_TRUE (source->XaddDSPParameter (&address));
        // A block that already has a binding refuses another one through this call, even the same
        // address.
        EXPECT_FALSE (source->XaddDSPParameter (&address));
        source->XobjectClone (target.get(), true);
        ASSERT_TRUE (target->XhasDSPParameter());
        // Different pointers show that the two blocks do not share one binding object, so clearing
        // or destroying one leaves the other's intact.
        EXPECT_NE (target->XgetDSPParameterID(), source->XgetDSPParameterID());
        EXPECT_EQ (target->XgetDSPParameterDescriptionName(), "bound");
    }

    //==============================================================================
    TEST_F (XCTLModuleCoreFixture, ThePendingFlagAsksForPassesOfABlockWithoutInputChanges)
    {
        auto block = xmakeAlone (C_udpServer);   // no inputs, like a constant
        ASSERT_NE (block, nullptr);
        // No input counts as updated in the whole test, so a true answer can come from the pending
        // flag alone.
        bool updated[4] = {};
        EXPECT_FALSE (block->XneedToProcessModule (updated));

        // Initialisation raises the flag, which gives a block without inputs its first pass.
        block->XinitializeProcessControl();
        EXPECT_TRUE (block->XneedToProcessModule (updated));
        var values[4];
        var* table[4] = { &values[0], &values[1], &values[2], &values[3] };
        bool valid[4] = {};
        Array<String*> targets;
        StringArray texts;
        // Running the pass takes the flag back; without that the block would ask for passes
        // forever.
        block->XprocessControlModule (table, valid, updated, 0, targets, texts);
        EXPECT_FALSE (block->XneedToProcessModule (updated));

        String text ("5");
        block->XupdateModuleParamFromNetwork (255, 0, 1, text);
        EXPECT_TRUE (block->XneedToProcessModule (updated));
    }

    // No pass runs here, so nothing lowers the flag: once the first write has raised it, it stays
    // up.
    TEST_F (XCTLModuleCoreFixture, ThePendingFlagIsReadWhileAnotherThreadWritesIt)
    {
        auto block = xmakeAlone (C_udpServer);
        ASSERT_NE (block, nullptr);
        std::atomic<bool> stop { false };
        std::thread writer ([&]
        {
            String text ("1");
            for (int i = 0; i < 2000; ++i)
                block->XupdateModuleParamFromNetwork (255, 0, 1, text);
            stop = true;
        });
        bool updated[2] = {};
        int seen = 0;
        // Polls for as long as the writer runs. How many polls see the flag depends on scheduling,
        // so the count is not compared with a number.
        while (! stop.load())
            seen += block->XneedToProcessModule (updated) ? 1 : 0;
        // The thread uses block and stop by reference, so it must end before they go out of scope;
        // joining also makes its last write visible to the check below.
        writer.join();
        EXPECT_TRUE (block->XneedToProcessModule (updated));
    }

    // Counts the requests it receives and, when removeOnCall is set, takes itself off that block
    // from inside the call. The block must therefore cope with its listeners changing while it is
    // calling them.
    struct XCountingListener : public XCTLModuleListener
    {
        void XmoduleChangeRequestHandler() override
        {
            ++calls;
            if (removeOnCall != nullptr)
                removeOnCall->XremoveModuleChangeRequestListener (this);
        }
        // Atomic because requests may arrive on a transport thread while the test owns the object.
        std::atomic<int> calls { 0 };
        XCTLModuleComponent* removeOnCall = nullptr;
    };

    TEST_F (XCTLModuleCoreFixture, PassRequestsReachEachListenerOnceAndAListenerMayLeaveInItsCall)
    {
        auto block = xmakeAlone (C_udpServer);
        XCountingListener a, b;
        b.removeOnCall = block.get();
        block->XaddModuleChangeRequestListener (&a);
        // Adding the same listener again must have no effect: two requests give a 2 calls, where a
        // double entry would give 4.
        block->XaddModuleChangeRequestListener (&a);
        block->XaddModuleChangeRequestListener (&b);
        block->XrequestProcessPass();
        block->XrequestProcessPass();
        EXPECT_EQ (a.calls.load(), 2);
        // b left during the first request, so the second no longer reaches it.
        EXPECT_EQ (b.calls.load(), 1);
    }

    TEST_F (XCTLModuleCoreFixture, PassRequestsFromATransportThreadMeetListenersAddedAndRemovedMeanwhile)
    {
        auto block = xmakeAlone (C_udpServer);
        XCountingListener steady, coming;
        block->XaddModuleChangeRequestListener (&steady);
        // Sends exactly 500 requests while the loop below keeps changing the listeners. steady
        // must get all 500; how many reach coming is a matter of timing and is not checked.
        std::thread transport ([&] { for (int i = 0; i < 500; ++i) block->XrequestProcessPass(); });
        for (int i = 0; i < 500; ++i)
        {
            block->XaddModuleChangeRequestListener (&coming);
            block->XremoveModuleChangeRequestListener (&coming);
        }
        // Joined before the count is read and before the listeners are destroyed, as a request
        // still under way could be calling either of them.
        transport.join();
        EXPECT_EQ (steady.calls.load(), 500);
    }

    //==============================================================================
    TEST_F (XCTLModuleCoreFixture, SettingsTakeTheCurrentValueOrTheCatalogueDefaultIntoAFreshValue)
    {
        auto setting = xmakeAlone (C_parameterRow);
        auto meter = xmakeAlone (C_meterRow);
        ASSERT_TRUE (setting != nullptr && meter != nullptr);

        var value (7.25);
        // The value is stored under 255 as the second number, which is where the two-argument
        // readers below find it. The reads with 7 in that place miss it and fall back to the
        // default. As an integer, 7.25 is cut to 7.
        ASSERT_TRUE (setting->XsetCurrentValue (0, 255, 0, 0, value));
        EXPECT_DOUBLE_EQ (setting->XreadDoubleSetting (0, 0), 7.25);
        EXPECT_EQ (setting->XreadIntegerSetting (0, 0), 7);

        // Addresses the block keeps no value for: the catalogue default by its value type, never
        // what the previous read found.
        EXPECT_EQ (setting->XreadSetting (0, 7, 0, 0), var (2.5));
        EXPECT_EQ (meter->XreadSetting (9, 7, 0, 0), var (true));
        EXPECT_EQ (meter->XreadSetting (0, 7, 0, 1), var (String()));
        // No default is found for this address either, so the result is a void value and not a
        // zero or an empty text.
        EXPECT_TRUE (meter->XreadSetting (0, 7, 0, 99).isVoid());
    }

    // Settings come from files and the network: a number past the int range or no number at all
    // must give a defined integer (a plain conversion of NaN or 1e300 is undefined behaviour).
    TEST_F (XCTLModuleCoreFixture, IntegerSettingsSaturateAndNoNumberReadsAsZero)
    {
        auto setting = xmakeAlone (C_parameterRow);
        ASSERT_TRUE (setting != nullptr);

        constexpr int most = std::numeric_limits<int>::max();
        constexpr int least = std::numeric_limits<int>::min();
        // Fractions are cut towards zero, so -7.9 gives -7 and not -8. 1 << 40 is 1099511627776,
        // past 2147483647, and is held at that limit. Text goes by the same rules, with blanks
        // around the number ignored, and -2147483648 is itself still in range.
        const std::vector<std::pair<var, int>> cases {
            { var (std::numeric_limits<double>::quiet_NaN()), 0 },
            { var (1.0e300), most },
            { var (-1.0e300), least },
            { var (std::numeric_limits<double>::infinity()), most },
            { var (-7.9), -7 },
            { var ((int64) 1 << 40), most },
            { var ("99999999999"), most },
            { var ("-2147483648"), least },
            { var (" 12.6 "), 12 },
            { var ("abc"), 0 },
        };

        for (const auto& [value, expected] : cases)
        {
            var stored (value);
            // Storing succeeds even for NaN and "abc"; the limits show when the setting is read as
            // an integer.
            ASSERT_TRUE (setting->XsetCurrentValue (0, 255, 0, 0, stored));
            EXPECT_EQ (setting->XreadIntegerSetting (0, 0), expected) << value.toString();
        }
    }

    // One reader for the port settings of the TCP and UDP blocks.
    TEST (XCTLNetworkPortTest, PortsAreTruncatedAndWhatIsNoPlainNumberOrPastTheRangeIsRefused)
    {
        struct Case
        {
            var value;
            bool refused;
            int64 port;          // when not refused
            // The text form of the value, compared for refused values as well; null leaves it
            // unchecked.
            const char* shown;
        };

        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Refusal concerns the upper end and the form of the text: 65535 passes and 65536 does
        // not, while 0 and -3 come through as they are. Code that opens a port has to deal with
        // those itself. The huge 1.0e300 is shown as 1099511627776, which is 2 to the power of 40,
        // so the shown number is bounded too.
        const Case cases[] = {
            { var(), false, 0, "0" },
            { var (" "), false, 0, "0" },
            { var (5000.7), false, 5000, "5000" },
            { var (" 5000.7 "), false, 5000, "5000" },
            { var ("5e3"), false, 5000, "5000" },
            { var ("+80"), false, 80, "80" },
            { var (-3), false, -3, "-3" },
            { var (true), false, 1, "1" },
            { var (65535), false, 65535, "65535" },
            { var (65536), true, 0, "65536" },
            { var (1.0e300), true, 0, "1099511627776" },
            { var (nan), true, 0, "nan" },
            { var ("0x50"), true, 0, "0x50" },     // hexadecimal is no port text
            { var ("inf"), true, 0, "inf" },
            { var ("1e999"), true, 0, "1e999" },
            { var ("1-2"), true, 0, "1-2" },
            { var ("5e"), true, 0, "5e" },
            { var ("."), true, 0, "." },
            { var ("80 80"), true, 0, "80 80" },
            { var (MemoryBlock ("\x50", 1)), true, 0, nullptr },
        };

        for (const auto& c : cases)
        {
            const auto read = XCTLNetworkPort::XfromValue (c.value);
            SCOPED_TRACE (c.value.toString().toStdString());
            EXPECT_EQ (read.XisRefused(), c.refused);
            // The port of a refused value is not compared, so the zeros in those rows are mere
            // fillers.
            if (! c.refused)
                EXPECT_EQ (read.port, c.port);
            if (c.shown != nullptr)
                EXPECT_EQ (read.shown, String (c.shown));
        }
    }

    // The receive queue of the TCP and UDP blocks: bounded with the owner's line, oldest first,
    // a pass asked for while chunks are left.
    TEST_F (XCTLModuleCoreFixture, TheReceiveQueueHoldsItsBoundDeliversOldestFirstAndAsksWhileMoreWait)
    {
        auto block = xmakeAlone (C_udpServer);
        XCountingListener listener;
        block->XaddModuleChangeRequestListener (&listener);

        // The queue is given its owner's name and a function that words the message, so one queue
        // class can log in the terms of different blocks. The function receives the bound and the
        // byte count of the dropped chunk.
        XCTLReceiveQueue queue ("Owner::XhandlerName", [] (int bound, size_t size) {
            return "full at " + String (bound) + ", " + String ((int64) size) + " dropped";
        });
        queue.XsetBound (2);

        {
            XLogCapture log;
            EXPECT_TRUE (queue.XappendCopy ("c1", 2));
            EXPECT_TRUE (queue.XappendCopy ("c22", 3));
            // With two chunks held at a bound of 2, the new chunk is turned away and the older
            // ones stay. Its 4 bytes give the logged line "full at 2, 4 dropped".
            EXPECT_FALSE (queue.XappendCopy ("c333", 4));
            EXPECT_EQ (log.XcountErrorLines ("Owner::XhandlerName: full at 2, 4 dropped"), 1) << log.XgetText();
        }
        EXPECT_EQ (queue.XgetSize(), 2);

        var output;
        var* table[] = { &output };
        bool valid[] = { false }, updated[] = { false };
        MemoryBlock last;
        String target ("rx");
        Array<String*> targets;
        StringArray values;

        // One call moves one chunk: into last, into the output at index 0 with its valid and
        // updated marks, and as hexadecimal text into values next to an entry in targets. It then
        // asks the block for a pass if chunks remain.
        queue.XdeliverOldest (*block, 0, table, valid, updated, last, target, targets, values);
        EXPECT_EQ (last, MemoryBlock ("c1", 2));
        ASSERT_NE (output.getBinaryData(), nullptr);
        EXPECT_EQ (*output.getBinaryData(), MemoryBlock ("c1", 2));
        EXPECT_TRUE (valid[0] && updated[0]);
        EXPECT_EQ (listener.calls.load(), 1) << "one chunk is left";

        queue.XdeliverOldest (*block, 0, table, valid, updated, last, target, targets, values);
        // The queue is already empty here, so this call must add no report and ask for no pass.
        queue.XdeliverOldest (*block, 0, table, valid, updated, last, target, targets, values);
        EXPECT_EQ (listener.calls.load(), 1) << "nothing was left after the second";
        // The bytes of "c1" are 63 and 31 in hexadecimal, those of "c22" are 63, 32 and 32.
        EXPECT_EQ (values, StringArray ("6331", "633232"));
        EXPECT_EQ (targets.size(), 2);
        EXPECT_TRUE (queue.XisEmpty());

        // A bound below 0 holds nothing.
        queue.XsetBound (-4);
        EXPECT_FALSE (queue.XappendCopy ("c1", 2));
        // The negative bound reads back as 0, not as the -4 that was set.
        EXPECT_EQ (queue.XgetBound(), 0);
        // listener is destroyed before block, being declared after it, so it is taken off the
        // block first.
        block->XremoveModuleChangeRequestListener (&listener);
    }

    TEST_F (XCTLModuleCoreFixture, TargetStringsAndReportTexts)
    {
        auto schematic = xnewSchematic();
        auto* block = xadd (*schematic, C_parameterRow);
        ASSERT_NE (block, nullptr);
        // The identifier is read from the block instead of being written out, since the schematic
        // gives the block its place.
        const String id (block->XgetComponentID());
        EXPECT_EQ (block->XgenerateTargetString (9, 255, 0, 1), "/CTL/TESTPARC/" + id + "/9/255/0/1");
        // The four numbers follow in call order as unsigned decimals; 200 must not turn into a
        // negative number.
        EXPECT_EQ (block->XgenerateTargetString (0, 3, 2, 200), "/CTL/TESTPARC/" + id + "/0/3/2/200");

        // Numbers are written with six significant digits, so 1234567 becomes 1.23457e+06 and
        // -45.0 loses its fraction. Binary values become two hexadecimal digits per byte. The
        // length 3 is passed explicitly because the first byte is zero and would end a C string. A
        // value that holds no binary data gives an empty text.
        const std::pair<String, String> texts[] = {
            { XCTLModuleComponent::XlogicValueText (true), "1" },
            { XCTLModuleComponent::XlogicValueText (false), "0" },
            { XCTLModuleComponent::XnumericValueText (0.5), "0.5" },
            { XCTLModuleComponent::XnumericValueText (-45.0), "-45" },
            { XCTLModuleComponent::XnumericValueText (1234567.0), "1.23457e+06" },
            { XCTLModuleComponent::XbinaryValueText (MemoryBlock ("\x00\xff\x10", 3)), "00ff10" },
            { XCTLModuleComponent::XbinaryValueText (var (1.0)), "" },
            { XCTLModuleComponent::XbinaryValueText (XCTLModuleComponent::C_emptyMemoryBlock), "" },
        };
        for (const auto& [made, expected] : texts)
            EXPECT_EQ (made, expected);
        EXPECT_TRUE (XCTLModuleComponent::XlogicValueFromText ("1"));
        // The word "true" does not count as on, so a sender has to use the form that
        // XlogicValueText makes.
        EXPECT_FALSE (XCTLModuleComponent::XlogicValueFromText ("true"));
        EXPECT_EQ (XCTLModuleComponent::XbinaryValueFromText ("00ff10"), MemoryBlock ("\x00\xff\x10", 3));
    }

    int64 xfixedClock()    { return 123456789; }

    TEST_F (XCTLModuleCoreFixture, TheBlocksClockIsReplaceable)
    {
        // The time source belongs to the class, not to one block, so it affects all code that asks
        // the class for the time until it is reset.
        XCTLModuleComponent::XsetTimeSource (&xfixedClock);
        EXPECT_EQ (XCTLModuleComponent::XcurrentTimeMillis(), 123456789);
        // Null brings back the system clock. The check above is an EXPECT, so this line runs even
        // if that check fails and later tests do not inherit the fixed time.
        XCTLModuleComponent::XsetTimeSource (nullptr);
        // Allows a minute of difference between the two readings; the fixed 123456789 would lie
        // far below this limit.
        EXPECT_GE (XCTLModuleComponent::XcurrentTimeMillis(), Time::currentTimeMillis() - 60000);
    }
}
