/*
 * Builds a chain of three control blocks in a schematic, compiles it and checks it at several
 * points: running order, shared buffers, the datagram sent and the report pairs. The fixture loads
 * the catalogue before any block is created, and holds the schematic, a temporary folder for the
 * compile and the pass driver. The test adds blocks, sets their values, wires output 0 to input 0,
 * compiles, starts the driver and then runs passes one at a time. A second pass shows that an
 * unchanged chain stays silent.
 */
#include "XCTLCatalogueBlocks.h"
#include "KorvelDataModel/KorvelCTL/XCTLBUDPComponents.h"
#include "support/CTLPassDriver.h"
#include "support/FakePeers.h"
#include "support/PeerNetwork.h"
#include "support/TestWaits.h"

/*  Real blocks of the catalogue, placed and wired in a control schematic, compiled and run by the
    pass driver: a number becomes bytes and leaves over UDP for a receiver in the peer namespace. */
namespace XCTLBlockChainTestLocal
{
    using namespace XCTLCatalogue;
    using namespace korveltest;

    // A current value as the designer stores it.
    bool xset (XCTLCompilableComponent* block, uint8 moduleType, uint8 channel, uint8 parameter, var value)
    {
        // The fixed 0 is the address part between channel and parameter, the same 0 that the
        // report targets carry.
        return block->XsetCurrentValue (moduleType, channel, 0, parameter, value);
    }

    constexpr KorvelObjectID C_numericConstant = 800300;
    constexpr KorvelObjectID C_numberToBytes = 800504;

    // The real catalogue with the real classes (no stand-ins).
    class XCTLBlockChainTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (xloadCatalogue());
            schematic.reset (dynamic_cast<XControlSchematicContainer*> (
                XBaseObject::XcreateObject (XControlSchematicContainer::C_controlSchematicContainerObjectID, nullptr, nullptr)));
            ASSERT_NE (schematic, nullptr);
            // createTempFile only picks an unused path, so the directory still has to be made.
            folder = File::createTempFile ("ctlchain");
            ASSERT_TRUE (folder.createDirectory());
        }

        // The order matters: the driver stops while its blocks still exist, and the libraries are
        // cleaned up only after the schematic is gone.
        void TearDown() override
        {
            driver.Xstop();
            schematic.reset();
            folder.deleteRecursively();
            XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries();
        }

        // Placed as the designer places a block: one input group, the catalogue's values.
        XCTLCompilableComponent* xadd (KorvelObjectID id)
        {
            auto* block = dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (id, schematic.get(), nullptr));
            EXPECT_NE (block, nullptr) << id;
            // EXPECT does not end the test, so null goes back to the caller, which has to check it
            // before use.
            if (block == nullptr)
                return nullptr;
            EXPECT_TRUE (block->XsetNumberOfInGroup (1));
            // The defaults go in here, before the test's own xset calls, so that those changes
            // stand on top of them.
            block->XapplyDefaultValueToModule();
            schematic->XaddChild (block);
            return block;
        }

        // The link is made at the source's output point and names both ends by component ID; a
        // missing output point or a refused link gives false.
        static bool xwire (XCTLCompilableComponent* from, XCTLCompilableComponent* to)
        {
            auto* point = from->XgetOutputPoint (0);
            return point != nullptr && point->XcreateNewOutputLink (from->XgetComponentID(), 0, to->XgetComponentID(), 0) != nullptr;
        }

        bool xcompile()
        {
            return xcompileLogic (*schematic, folder, status, message);
        }

        std::unique_ptr<XControlSchematicContainer> schematic;
        File folder;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        // Declared after the schematic, so the driver is also destroyed before it.
        XCTLPassDriver driver;
    };

    TEST_F (XCTLBlockChainTest, AConstantBecomesTwoBytesThatLeaveOverUDPInOnePass)
    {
        const int peerPort = pickFreeUdpPort();
        std::unique_ptr<FakeUdpReceiver> receiver;
        // The receiver is constructed inside run so that its socket belongs to the peer namespace;
        // made outside, it would listen on the wrong side.
        ASSERT_TRUE (PeerNetwork::run ([&] {
            receiver = std::make_unique<FakeUdpReceiver> (peerPort, PeerNetwork::C_peerAddress);
        }));

        // Added last to first: the order comes from the wires.
        auto* client = xadd (C_udpClient);
        auto* encoder = xadd (C_numberToBytes);
        auto* constant = xadd (C_numericConstant);
        ASSERT_TRUE (client != nullptr && encoder != nullptr && constant != nullptr);
        ASSERT_NE (dynamic_cast<XCTLBUDPOUTCComponent*> (client), nullptr);
        ASSERT_TRUE (xset (constant, 9, 0, 0, var (258.7)));
        ASSERT_TRUE (xset (encoder, 0, 255, 2, var (1)));   // 16-bit integer, bytes not swapped
        ASSERT_TRUE (xset (client, 0, 255, 1, var (PeerNetwork::C_peerAddress)));
        ASSERT_TRUE (xset (client, 0, 255, 2, var ((double) peerPort)));
        ASSERT_TRUE (xwire (constant, encoder) && xwire (encoder, client));

        ASSERT_TRUE (xcompile()) << message;
        // Hop counts start at 1 and dynamic IDs at 0, and both follow the wires from the constant
        // to the client.
        const std::vector<std::tuple<XCTLCompilableComponent*, int, int>> order {
            { constant, 1, 0 }, { encoder, 2, 1 }, { client, 3, 2 }
        };
        for (const auto& [block, hops, dynamicID] : order)
        {
            EXPECT_EQ (block->XgetHopCount(), hops);
            EXPECT_EQ (block->XgetCompiledDynamicID(), dynamicID);
        }
        // The two ends of a wire share one buffer: 2 joins constant and encoder, 3 joins encoder
        // and client.
        EXPECT_EQ (constant->XgetOutputIOBuffer (0), 2);
        EXPECT_EQ (encoder->XgetInputIOBuffer (0), 2);
        EXPECT_EQ (encoder->XgetOutputIOBuffer (0), 3);
        EXPECT_EQ (client->XgetInputIOBuffer (0), 3);

        ASSERT_TRUE (driver.Xstart (*schematic));
        ASSERT_EQ (driver.XgetRunningBlocks().size(), 3);
        // One pass is enough because each block runs after the one that feeds it.
        driver.XrunPass();

        ASSERT_TRUE (receiver->waitForCount (1, C_faultWaitMs));
        // 258.7 is cut to 258, which is 1 * 256 + 2, and the low byte leaves first: 02 01.
        EXPECT_EQ (receiver->datagrams()[0].bytes, std::string ("\x02\x01", 2));
        EXPECT_TRUE (driver.XisValid (3));
        const auto target = [] (const char* name, int componentID, int channel, int parameter)
        {
            return "/CTL/" + String (name) + "/" + String (componentID) + "/9/" + String (channel) + "/0/" + String (parameter);
        };
        // The encoder reports its number uncut and then the bytes as hex. Taking the reports also
        // empties the list, which the check after the second pass relies on.
        EXPECT_EQ (driver.XtakeReports(),
                   (std::vector<XCTLPassDriver::Report> { { target ("NCONST_C", constant->XgetComponentID(), 0, 0), "258.7" },
                                                          { target ("NTOB___C", encoder->XgetComponentID(), 0, 0), "258.7" },
                                                          { target ("NTOB___C", encoder->XgetComponentID(), 0, 1), "0201" },
                                                          { target ("BUDPOUTC", client->XgetComponentID(), 255, 0), "0201" } }));

        // Nothing changed and nothing pending: the next pass converts and sends nothing.
        driver.XrunPass();
        EXPECT_TRUE (driver.XtakeReports().empty());
    }
}
