/*
 * Tests the hardware points with ids 280014 to 280016: how they are created, written to and read
 * from XML with their wires, and drawn, and how a wired point finds the I/O buffer of the card at
 * the far end. The helpers xpoint and xwiredOutput build single points outside any card for the
 * XML and drawing tests. The buffer test instead wires two cards and a module on a page, because
 * the answer comes from the card at the other end of the wire. In XML, the element tag selects
 * which child wires are looked at, and the DEF_ID must then match the point's kind.
 */
#include "XPhysicalIOCardTestSupport.h"
#include "XDeviceTestSupport.h"
#include "XSystemTestSupport.h"
#include "KorvelID/XLogCapture.h"

using namespace XPhysicalIOCardTest;

namespace
{
    struct XPhysicalKind
    {
        KorvelObjectID objectID;
        int ioType;
        const char* className;
        // Indexed by behaviour: 0 is the input tag, 1 the output tag and 2 the input-output tag.
        const char* elements[3];
        KorvelObjectID linkID;
    };

    // Each object id is 280000 plus the point type, as 280014 is for type 14. The link ids follow
    // no such rule, so they are spelled out.
    const XPhysicalKind C_physicalKinds[] = {
        { 280014, 14, "XDSPPhysicalAudioIO", { "PA_IN", "PA_OUT", "PA_INOUT" }, 290000 },
        { 280015, 15, "XDSPPhysicalLogicIO", { "PL_IN", "PL_OUT", "PL_INOUT" }, 290001 },
        { 280016, 16, "XDSPPhysicalControlIO", { "PC_IN", "PC_OUT", "PC_INOUT" }, 290006 },
    };

    // Returns null, with a failure recorded, when the factory makes nothing or an object of
    // another class. It uses EXPECT because the ASSERT macros can't be used in a function that
    // returns a value, so callers check the pointer themselves where they need to.
    template <typename PointClass = XDSPPhysicalIO>
    std::unique_ptr<PointClass> xpoint (KorvelObjectID id, int behaviour)
    {
        std::unique_ptr<PointClass> point (dynamic_cast<PointClass*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
        EXPECT_NE (point, nullptr) << id;
        if (point != nullptr)
            point->XsetBehavior (behaviour);
        return point;
    }

    // A hardware output point at index 3 with a label and one wire, of the given point kind.
    template <typename PointClass>
    std::unique_ptr<PointClass> xwiredOutput (KorvelObjectID id)
    {
        auto point = xpoint<PointClass> (id, KorvelIOBehaviorOutput);
        point->XsetPointIndex (3);
        // The angle brackets are there to make the XML tests prove that labels are escaped.
        point->XsetPointLabel ("Out <3>");
        auto* wire = dynamic_cast<XLink*> (XBaseObject::XcreateObject (290000, point.get(), nullptr));
        EXPECT_NE (wire, nullptr);
        // Only the output end is attached; the wire leads nowhere, which is enough for the point
        // to write it.
        EXPECT_TRUE (point->XaddOutputLink (wire));
        return point;
    }
}

class XDSPPhysicalIOTest : public XCardFixture {};

//==============================================================================
TEST_F (XDSPPhysicalIOTest, TheFactoryMakesTheThreeHardwareKinds)
{
    for (const auto& kind : C_physicalKinds)
    {
        // The behaviour doubles as the index into elements, so the order of the three tags in the
        // table matters.
        for (int behaviour = 0; behaviour < 3; ++behaviour)
        {
            SCOPED_TRACE (kind.elements[behaviour]);
            auto point = xpoint (kind.objectID, behaviour);
            ASSERT_NE (point, nullptr);
            EXPECT_EQ (point->XgetIOIDPtr().XgetPointType(), kind.ioType);
            EXPECT_EQ (point->XgetLinkObjectID(), kind.linkID);
            EXPECT_EQ (String (point->XgetKind().className), kind.className);
            EXPECT_EQ (point->XgetElementName(), kind.elements[behaviour]);
            // The table that leads from a point type back to an object id must agree, for example
            // type 14 with 280014.
            EXPECT_EQ (XIO::C_IOTypeToObjectID[kind.ioType], (int) kind.objectID);
        }
    }
}

TEST_F (XDSPPhysicalIOTest, AWiredHardwareOutputIsWrittenAsALocalWireOfItsKind)
{
    auto point = xwiredOutput<XDSPPhysicalIO> (280014);
    // NU is the point index and IO the behaviour. The wire uses the LA_LNK tag and id 290000 of
    // the local audio wire, so no separate hardware wire appears in the file.
    const String expected = "\n<PA_OUT DEF_ID=\"280014\" LBL=\"Out &lt;3&gt;\" PT=\"14\" IO=\"1\" NU=\"3\">"
                            "\n<LA_LNK DEF_ID=\"290000\">\n</LA_LNK></PA_OUT>";
    const String text = XModelTest::xwriteToText (*point);
    EXPECT_EQ (text, expected);

    // The local audio point writes the same wire; only its own tag and type differ.
    auto local = xwiredOutput<XCompilableIO> (280000);
    EXPECT_EQ (XModelTest::xwriteToText (*local), "\n<LA_OUT DEF_ID=\"280000\" LBL=\"Out &lt;3&gt;\" IO=\"1\" NU=\"3\">"
                                                  "\n<LA_LNK DEF_ID=\"290000\">\n</LA_LNK></LA_OUT>");

    // Created as an input on purpose: the output behaviour checked below can then only come from
    // the XML.
    auto read = xpoint (280014, KorvelIOBehaviorInput);
    auto element = XDeviceTest::xparse (text);
    ASSERT_NE (element, nullptr);
    ASSERT_TRUE (read->XloadXML (element.get()));
    EXPECT_EQ (read->XgetPointBehavior(), KorvelIOBehaviorOutput);
    EXPECT_EQ (read->XgetPointIndex(), 3);
    EXPECT_EQ (read->XgetPointLabel(), "Out <3>");
    ASSERT_EQ (read->XgetOutputLinks().size(), 1);
    EXPECT_NE (dynamic_cast<XLocalAudioLink*> (read->XgetOutputLinks().getFirst()), nullptr);
    EXPECT_EQ (XModelTest::xwriteToText (*read), expected);
}

TEST_F (XDSPPhysicalIOTest, ReadingTakesOnlyTheWiresOfItsKindAndLogsEveryRefusal)
{
    // What reading one element must yield. The level defaults to an error, so just the rows that
    // expect a warning name one.
    struct XCase
    {
        KorvelObjectID id;
        const char* element;
        bool read;
        int wires;          // output wires, or input-output source wires for an input-output point
        const char* logLine;
        XLogLevel level = XLogLevelError;   // of the line
    };

    // A child with a foreign tag is passed over, as is an LL_LNK without a DEF_ID, and the read
    // succeeds. A child with the right tag but the wrong DEF_ID fails the whole read. In the first
    // row the LA_LNK naming object 1 would be such a failure on an output point; the input point
    // succeeds because it never looks.
    const XCase cases[] = {
        // An input point owns no wires: its children are not read.
        { 280014, "<PA_IN DEF_ID=\"280014\" PT=\"14\"><LA_LNK DEF_ID=\"290000\"/><LA_LNK DEF_ID=\"1\"/></PA_IN>", true, 0, nullptr },
        { 280015, "<PL_OUT DEF_ID=\"280015\" PT=\"15\" IO=\"1\"><LL_LNK/></PL_OUT>", true, 0, nullptr },
        { 280015, "<PL_OUT DEF_ID=\"280015\" PT=\"15\" IO=\"1\"><LL_LNK DEF_ID=\"290001\"/><LA_LNK DEF_ID=\"290000\"/></PL_OUT>", true, 1, nullptr },
        { 280016, "<PC_INOUT DEF_ID=\"280016\" PT=\"16\" IO=\"2\"><LC_LNK DEF_ID=\"290006\"/></PC_INOUT>", true, 1, nullptr },
        { 280015, "<PL_OUT DEF_ID=\"280015\" IO=\"1\"><LL_LNK DEF_ID=\"290000\"/></PL_OUT>", false, 0,
          "XDSPPhysicalLogicIO::XloadXML: LL_LNK element names object 290000, not 290001" },
        { 280014, "<PA_OUT DEF_ID=\"280014\" IO=\"1\"><LA_LNK DEF_ID=\"280014\"/></PA_OUT>", false, 0,
          "XDSPPhysicalAudioIO::XloadXML: LA_LNK element names object 280014, not 290000" },
        { 280016, "<PC_OUT DEF_ID=\"280016\" IO=\"1\"><LC_LNK DEF_ID=\"99\"/></PC_OUT>", false, 0,
          "XDSPPhysicalControlIO::XloadXML: LC_LNK element names object 99, not 290006" },
        // The point type is the kind's own: a foreign one costs only itself, and the wires are read.
        { 280014, "<PA_OUT DEF_ID=\"280014\" PT=\"0\" IO=\"1\"><LA_LNK DEF_ID=\"290000\"/></PA_OUT>", true, 1,
          "XDSPPhysicalAudioIO::XloadXMLAttribute: IO type 0 of element PA_OUT is not the point's own (14), kept as its own",
          XLogLevelWarning },
        { 280015, "<PL_IN DEF_ID=\"280015\" PT=\"16\"/>", true, 0,
          "XDSPPhysicalLogicIO::XloadXMLAttribute: IO type 16 of element PL_IN is not the point's own (15), kept as its own",
          XLogLevelWarning },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        // Every row starts as an input, and the element then sets the behaviour. PL_OUT with
        // IO="1" becomes an output.
        auto point = xpoint (c.id, KorvelIOBehaviorInput);
        ASSERT_NE (point, nullptr);
        // Opened at warning level because the rows with a foreign point type expect a warning,
        // which a capture of errors alone would not hold.
        XLogCapture log (XLogLevelWarning);
        EXPECT_EQ (point->XloadXML (XDeviceTest::xparse (c.element).get()), c.read);
        // The behaviour is asked after the read, since it decides which list holds the wires. For
        // an input point the output list is taken and must be empty.
        const auto& wires = point->XgetPointBehavior() == KorvelIOBehaviorInOut ? point->XgetInOutSourceLinks() : point->XgetOutputLinks();
        EXPECT_EQ (wires.size(), c.wires);
        EXPECT_EQ (point->XgetIOIDPtr().XgetPointType(), point->XgetKind().ioType);
        if (c.logLine != nullptr)
        {
            EXPECT_EQ (log.XcountLines (c.level, c.logLine), 1) << log.XgetText();
            // A foreign point type costs nothing but itself, so it must not be reported as an
            // error as well.
            if (c.level != XLogLevelError)
                EXPECT_EQ (log.XcountErrorLines (c.logLine), 0) << log.XgetText();
        }
    }
}

//==============================================================================
TEST_F (XDSPPhysicalIOTest, AWiredPointTellsTheBufferOfTheCardAtTheFarEnd)
{
    auto* inputCard = xaddNew<XDSPPhysicalIOCardComponent> (*page, 65527);
    auto* outputCard = xaddNew<XDSPPhysicalIOCardComponent> (*page, 65526);
    auto* module = xaddModule (C_moduleID, "M", 1, 0);
    ASSERT_NE (inputCard, nullptr);
    ASSERT_NE (outputCard, nullptr);
    // Slots, offsets and point counts are set before wiring, because the buffer numbers are worked
    // out from them and the wires need existing points.
    inputCard->XsetCardSlotNumber (3, 8);
    outputCard->XsetCardSlotNumber (2, 8);
    ASSERT_TRUE (inputCard->XsetInOutIOBufferOffset (0));
    ASSERT_TRUE (outputCard->XsetInOutIOBufferOffset (0));

    // From point 1 of the input card to point 5 of the output card. Slots and indexes differ at
    // the two ends, so a point that returned its own buffer would give 17 where 13 is expected.
    ASSERT_NE (xwire (inputCard, 1, outputCard, 5), nullptr);
    ASSERT_NE (xwire (inputCard, 2, module, 0), nullptr);

    auto* source = dynamic_cast<XDSPPhysicalIO*> (inputCard->XgetOutputPoint (1));
    auto* destination = dynamic_cast<XDSPPhysicalIO*> (outputCard->XgetInputPoint (5));
    ASSERT_NE (source, nullptr);
    ASSERT_NE (destination, nullptr);
    EXPECT_EQ (source->XgetOutputLinkPhysicalCardIOBuffer(), 13);       // 0 + (2 - 1) x 8 + 5
    EXPECT_EQ (destination->XgetInputLinkPhysicalCardIOBuffer(), 17);   // 0 + (3 - 1) x 8 + 1

    // No wire, the other direction, or no card at the far end: no card buffer.
    auto* unwired = dynamic_cast<XDSPPhysicalIO*> (inputCard->XgetOutputPoint (0));
    auto* toModule = dynamic_cast<XDSPPhysicalIO*> (inputCard->XgetOutputPoint (2));
    auto* unwiredInput = dynamic_cast<XDSPPhysicalIO*> (outputCard->XgetInputPoint (0));
    EXPECT_EQ (unwired->XgetOutputLinkPhysicalCardIOBuffer(), 0xFFFF);
    // This point has a wire, but on its output side; asking for the input side finds none.
    EXPECT_EQ (source->XgetInputLinkPhysicalCardIOBuffer(), 0xFFFF);
    EXPECT_EQ (destination->XgetOutputLinkPhysicalCardIOBuffer(), 0xFFFF);
    // Here a wire does exist, but it ends at a module, which has no card buffer to tell.
    EXPECT_EQ (toModule->XgetOutputLinkPhysicalCardIOBuffer(), 0xFFFF);
    EXPECT_EQ (unwiredInput->XgetInputLinkPhysicalCardIOBuffer(), 0xFFFF);
}

//==============================================================================
TEST_F (XDSPPhysicalIOTest, EachKindDrawsItsPinBesideItsLabel)
{
    // Each case: the entities drawn at (100, 50), as "MTEXT" or "HATCH <colour> <x> <width>".
    struct XCase
    {
        // The connected flag picks the expected colour, and behaviour picks the side on which the
        // wire is attached.
        KorvelObjectID id;
        int behaviour;
        bool connected;
        StringArray drawing;
    };

    // Stored as text because they are compared with an attribute read as text; the first becomes
    // the decimal "2105504".
    const String wired (0x2020A0), free (0x0C0C40);
    // Control points draw two parts that meet: an input covers 100 to 109 and then 109 to 113, an
    // output 100 to 104 and then 104 to 113. Together they are 13 wide, like the single part of
    // the other kinds.
    const XCase cases[] = {
        { 280014, 0, false, { "MTEXT", "HATCH " + free + " 100 13" } },
        { 280014, 1, true, { "MTEXT", "HATCH " + wired + " 100 13" } },
        { 280014, 2, false, { "MTEXT", "HATCH " + free + " 100 13" } },
        { 280015, 0, true, { "MTEXT", "HATCH " + wired + " 100 13" } },
        { 280015, 1, false, { "MTEXT", "HATCH " + free + " 100 13" } },
        { 280015, 2, false, { "MTEXT" } },   // an input-output logic point draws only its label
        { 280016, 0, false, { "MTEXT", "HATCH " + free + " 100 9", "HATCH " + free + " 109 4" } },
        { 280016, 1, true, { "MTEXT", "HATCH " + wired + " 100 4", "HATCH " + wired + " 104 9" } },
        { 280016, 2, false, { "MTEXT" } },
    };

    for (const auto& c : cases)
    {
        auto point = xpoint (c.id, c.behaviour);
        point->XsetPointLabel ("P");
        // One local audio wire serves logic and control points too, as only the presence of a wire
        // matters for the colour. It lives on the stack and is destroyed before the point, so it
        // has to be detached before the loop body ends.
        XLocalAudioLink wire;
        if (c.connected)
            ASSERT_TRUE (c.behaviour == 0 ? point->XaddInputLink (&wire) : point->XaddOutputLink (&wire));

        bool drawn = false;
        StringArray drawing;
        for (const auto& entity : XSystemTest::xdrawEntities (*point, { 100, 50 }, drawn))
        {
            const auto box = entity.xedgeBox();
            // A hatch is described by its colour, left edge and width; for a text only the type
            // counts, so its exact place is not pinned.
            drawing.add (entity.type == "HATCH" ? "HATCH " + entity.xvalue (420) + " " + String (box.getX()) + " " + String (box.getWidth())
                                                : entity.type);
        }
        // Detaching comes before the checks and must use the same side as attaching, or the point
        // would be left with a pointer to a wire that no longer exists.
        if (c.connected)
            c.behaviour == 0 ? point->XremoveInputLink (&wire) : point->XremoveOutputLink (&wire);
        // Also true for the points that draw only their label.
        EXPECT_TRUE (drawn);
        EXPECT_EQ (drawing, c.drawing) << c.id << " behaviour " << c.behaviour;
    }
}
