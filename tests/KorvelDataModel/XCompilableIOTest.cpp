/*
 * Tests the connection points of modules and the wires between them: their XML form, their
 * drawing, and their part in a compile. Points are made through the factory for the text and
 * drawing tests; for the compile tests, modules are placed on the fixture's page and wired. Output
 * points hold the wires, and hop counts, buffers and compile requests travel along them to the
 * destination modules. A point or module has to be reset before it is compiled. Several tests
 * check that a call on an unsuitable point or wire gives a harmless answer and one log line
 * instead of stopping the compile.
 */
#include "XCompileTestSupport.h"
#include "XSystemTestSupport.h"
#include "KorvelID/XLogCapture.h"

using namespace XCompileTest;

namespace
{
    // What the tests expect of one kind of point: its IO type, the prefix of its element name and
    // the object ID of the wires it takes.
    struct XPointKind
    {
        KorvelObjectID objectID;
        int ioType;
        const char* prefix;
        KorvelObjectID linkID;
        const char* linkElement;
    };

    // In each row the point's ID is 280000 plus its IO type, but the wire IDs do not follow that
    // rule: type 17 goes with 290014, not 290017. They have to be listed.
    const XPointKind C_pointKinds[] = {
        { 280000, 0, "LA", 290000, "LA_LNK" },  { 280001, 1, "LL", 290001, "LL_LNK" },  { 280006, 6, "LC", 290006, "LC_LNK" },
        { 280017, 17, "CL", 290014, "CL_LNK" }, { 280018, 18, "CN", 290015, "CN_LNK" }, { 280019, 19, "CB", 290016, "CB_LNK" },
    };

    // Indexed by the behaviour number, 0 for input, 1 for output and 2 for both, so the order must
    // not change.
    const char* const C_suffixes[] = { "_IN", "_OUT", "_INOUT" };

    // Null when the ID makes something other than a compilable point. The behaviour is set after
    // creation; tests that read XML start from an input, so that any other behaviour has to come
    // from the text.
    std::unique_ptr<XCompilableIO> xmakePoint (KorvelObjectID id, int behaviour, const XBaseObject* parent = nullptr)
    {
        std::unique_ptr<XCompilableIO> point (dynamic_cast<XCompilableIO*> (XBaseObject::XcreateObject (id, parent, nullptr)));
        if (point != nullptr)
            point->XsetBehavior (behaviour);
        return point;
    }
}

class XCompilableIOTest : public XCompileFixture
{
protected:
    // A block with one plain input, for a wire whose far end takes no part in the compile.
    XTestPlainBlock* xaddPlainBlock()
    {
        auto* block = xaddNew<XTestPlainBlock> (*page, C_plainBlockID);
        block->xaddPlainInput();
        return block;
    }
};

//==============================================================================
TEST_F (XCompilableIOTest, EveryKindWritesItsElementAndReadsBackEqual)
{
    for (const auto& kind : C_pointKinds)
    {
        for (int behaviour = 0; behaviour < 3; ++behaviour)
        {
            // Names the kind and behaviour in a failure message, since the same checks run for 18
            // combinations.
            SCOPED_TRACE (String (kind.prefix) + C_suffixes[behaviour]);
            auto point = xmakePoint (kind.objectID, behaviour);
            ASSERT_NE (point, nullptr);
            EXPECT_EQ (point->XgetIOIDPtr().XgetPointType(), kind.ioType);
            EXPECT_EQ (point->XgetLinkObjectID(), kind.linkID);
            point->XsetPointIndex (3);
            // The angle brackets have to come out escaped in the attribute and be read back as
            // they were.
            point->XsetPointLabel ("Zone <A>");

            // The type is written only when it is not 0: a local audio point carries no PT.
            const String name = String (kind.prefix) + C_suffixes[behaviour];
            const String type = kind.ioType == 0 ? String() : " PT=\"" + String (kind.ioType) + "\"";
            // Like the type, the behaviour is left out when it is 0. LL_OUT therefore carries PT
            // 1, IO 1 and NU 3, while LA_IN has neither PT nor IO.
            const String io = behaviour == 0 ? String() : " IO=\"" + String (behaviour) + "\"";
            const String written = xwriteToText (*point);
            EXPECT_EQ (written, "\n<" + name + " DEF_ID=\"" + String (kind.objectID) + "\" LBL=\"Zone &lt;A&gt;\"" + type + io
                                    + " NU=\"3\"></" + name + ">");

            // The new point is an input whatever was written, so for outputs and input-outputs
            // this also shows that IO is taken from the text.
            auto read = xmakePoint (kind.objectID, KorvelIOBehaviorInput);
            ASSERT_TRUE (read->XloadXML (xparse (written).get()));
            EXPECT_EQ (xwriteToText (*read), written);
        }
    }
}

// A wire is written inside its source point and names both modules by component ID, so the
// expected text is put together from the IDs the modules received on the page.
TEST_F (XCompilableIOTest, AWiredLocalAudioOutputIsWrittenWithItsWireInsideAndReadsBack)
{
    auto* a = xaddModule (C_moduleID, "A", 0, 1);
    auto* b = xaddModule (C_moduleID, "B", 1, 0);
    a->xout (0)->XsetPointLabel ("Main");
    a->xout (0)->XsetPointBaseLabel ("Out");
    ASSERT_NE (xwire (a, 0, b, 0), nullptr);

    const String written = xwriteToText (*a->xout (0));
    const String expected = "\n<LA_OUT DEF_ID=\"280000\" LBL=\"Main\" BLBL=\"Out\" IO=\"1\">"
                            "\n<LA_LNK DEF_ID=\"290000\" SRCID=\"" + String (a->XgetComponentID()) + "\" DSTID=\""
                            + String (b->XgetComponentID()) + "\">\n</LA_LNK></LA_OUT>";
    EXPECT_EQ (written, expected);

    // This point has no page or modules around it. The wire must be rebuilt from its IDs alone and
    // still write the same text.
    auto read = xmakePoint (280000, KorvelIOBehaviorInput);
    ASSERT_TRUE (read->XloadXML (xparse (written).get()));
    ASSERT_EQ (read->XgetOutputLinks().size(), 1);
    EXPECT_NE (dynamic_cast<XLocalAudioLink*> (read->XgetOutputLinks()[0]), nullptr);
    EXPECT_EQ (xwriteToText (*read), expected);
}

// A new wire has no ends, so its element carries nothing but the DEF_ID.
TEST_F (XCompilableIOTest, LinkKindsWriteTheirElementAndTheBasesWriteNone)
{
    const std::pair<KorvelObjectID, const char*> links[] = {
        { 290000, "LA_LNK" }, { 290001, "LL_LNK" }, { 290006, "LC_LNK" }, { 290014, "CL_LNK" }, { 290015, "CN_LNK" }, { 290016, "CB_LNK" },
    };
    for (const auto& [id, element] : links)
    {
        auto link = xmake<XCompilableLink> (id);
        ASSERT_NE (link, nullptr) << id;
        EXPECT_EQ (xwriteToText (*link), "\n<" + String (element) + " DEF_ID=\"" + String (id) + "\">\n</" + element + ">");
        EXPECT_EQ (XCompilableLink::XgetElementNameOfLink (id), element);
    }

    for (KorvelObjectID id : { 90001, 90003 })
    {
        auto link = xmake<XCompilableLink> (id);
        ASSERT_NE (link, nullptr) << id;
        // The base classes write only the attributes and the closing bracket. The element's name
        // and its end tag come from the kinds, so this text is not a complete element.
        EXPECT_EQ (xwriteToText (*link), " DEF_ID=\"" + String (id) + "\">");
    }

    for (KorvelObjectID id : { 80001, 80003 })
    {
        auto point = xmakePoint (id, KorvelIOBehaviorOutput);
        ASSERT_NE (point, nullptr) << id;
        EXPECT_EQ (point->XgetKind(), nullptr);
        // A point of no kind answers with the plain link object, which belongs to none of the wire
        // kinds above.
        EXPECT_EQ (point->XgetLinkObjectID(), 90000);
        EXPECT_EQ (xwriteToText (*point), " DEF_ID=\"" + String (id) + "\" IO=\"1\">");
    }
}

// A wire element's DEF_ID must name the link kind of its element before anything is made: a
// file could otherwise make an output point own a wire of another kind, or an object that is
// no wire at all.
TEST_F (XCompilableIOTest, AWireElementMustNameTheLinkKindOfItsTag)
{
    // The number of wires covers output links and input-output links together. A null logLine
    // means that no particular line is asked for.
    struct Case { const char* point; const char* children; bool loads; int wires; const char* logLine; };
    // Two things have to be told apart. A wire element with the point's own tag but another
    // object's ID refuses the whole point, while one without a DEF_ID, or with the tag of another
    // kind, is passed over and the remaining wires are still read.
    const Case cases[] = {
        { "<LA_OUT DEF_ID=\"280000\" IO=\"1\">", "<LA_LNK DEF_ID=\"290000\" DSTID=\"4\"/>", true, 1, nullptr },
        { "<LA_OUT DEF_ID=\"280000\" IO=\"1\">", "<LA_LNK DSTID=\"4\"/><LA_LNK DEF_ID=\"290000\"/>", true, 1, nullptr },
        { "<LA_OUT DEF_ID=\"280000\" IO=\"1\">", "<LA_LNK DEF_ID=\"290001\"/>", false, 0,
          "XLocalAudioIO::XloadXML: LA_LNK element names object 290001, not 290000" },
        { "<LA_OUT DEF_ID=\"280000\" IO=\"1\">", "<LA_LNK DEF_ID=\"280000\"/>", false, 0,
          "XLocalAudioIO::XloadXML: LA_LNK element names object 280000, not 290000" },
        { "<LA_INOUT DEF_ID=\"280000\" IO=\"2\">", "<LA_LNK DEF_ID=\"90000\"/>", false, 0,
          "XLocalAudioIO::XloadXML: LA_LNK element names object 90000, not 290000" },
        { "<CB_OUT DEF_ID=\"280019\" PT=\"19\" IO=\"1\">", "<CB_LNK DEF_ID=\"290017\"/>", false, 0,
          "XCtlByteStreamIO::XloadXML: CB_LNK element names object 290017, not 290016" },
        { "<CB_OUT DEF_ID=\"280019\" PT=\"19\" IO=\"1\">", "<CB_LNK DEF_ID=\"290016\"/><LA_LNK DEF_ID=\"290000\"/>", true, 1, nullptr },
        // An input point's wires are written at their source: children are not read.
        { "<LA_IN DEF_ID=\"280000\">", "<LA_LNK DEF_ID=\"290001\"/><LA_LNK DEF_ID=\"290000\"/>", true, 0, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.point) + c.children);
        // Builds the end tag from the opening text by taking what lies between the bracket and the
        // first space, so LA_OUT is closed as LA_OUT.
        auto element = xparse (c.point + String (c.children) + "</" + String (c.point).fromFirstOccurrenceOf ("<", false, false)
                                                                         .upToFirstOccurrenceOf (" ", false, false) + ">");
        // Made as an input on purpose: the IO attribute has to take effect before the children are
        // looked at, or the wires of an output would be skipped like those of the input case.
        auto point = xmakePoint (element->getIntAttribute ("DEF_ID"), KorvelIOBehaviorInput);
        ASSERT_NE (point, nullptr);

        XLogCapture log;
        EXPECT_EQ (point->XloadXML (element.get()), c.loads);
        const int wires = point->XgetOutputLinks().size() + point->XgetInOutSourceLinks().size();
        EXPECT_EQ (wires, c.wires);
        if (c.logLine != nullptr)
            EXPECT_EQ (log.XcountErrorLines (c.logLine), 1);
        EXPECT_EQ (log.XcountLinesContaining ("Not Yet Implemented"), 0);
    }
}

// A kind is made for one IO type, which its element names: a PT of another type is ignored with
// a line and leaves the kind's type, and the point is read on, so that what is read is written
// back as it was read and reads again to the same point. Before, a local logic point that said
// PT="0" was read as an audio point, written without PT, and read back as a logic point again
// (PT="1"); then the foreign type failed the point, and with it its component and its project.
TEST_F (XCompilableIOTest, APointTypeOfAnotherKindIsIgnoredAndThePointReadOn)
{
    // The null entry stands for an element without PT. 14 belongs to none of the kinds in the
    // table, so it is foreign to all of them.
    const char* const types[] = { nullptr, "0", "1", "6", "14", "17", "18", "19", "21" };

    for (const auto& kind : C_pointKinds)
    {
        for (const char* type : types)
        {
            const String name = String (kind.prefix) + "_IN";
            // For each kind three entries pass without a line: no PT, 21, and the kind's own
            // number. The other six must each log one refusal.
            const bool own = type == nullptr || String (type) == "21" || String (type).getIntValue() == kind.ioType;
            SCOPED_TRACE (name + " PT=" + (type != nullptr ? type : "none"));

            const String text = "<" + name + " DEF_ID=\"" + String (kind.objectID) + "\" LBL=\"A\""
                                + (type != nullptr ? " PT=\"" + String (type) + "\"" : String()) + " NU=\"2\"/>";
            auto point = xmakePoint (kind.objectID, KorvelIOBehaviorInput);
            ASSERT_NE (point, nullptr);

            // The refusal is a warning, so the capture is opened at that level; the checks below
            // also make sure that it is not logged as an error.
            XLogCapture log (XLogLevelWarning);
            EXPECT_TRUE (point->XloadXML (xparse (text).get()));
            EXPECT_EQ (point->XgetIOIDPtr().XgetPointType(), kind.ioType) << "the kind's type stays";
            EXPECT_EQ (point->XgetPointLabel(), "A") << "the rest of the point is read";
            EXPECT_EQ (point->XgetPointIndex(), 2);
            const String refusal = String (point->XgetKind()->className) + "::XloadXMLAttribute: IO type " + String (type) + " of element "
                                   + name + " is not the point's own (" + String (kind.ioType) + "), kept as its own";
            EXPECT_EQ (log.XcountLines (XLogLevelWarning, refusal), own ? 0 : 1) << log.XgetText();
            EXPECT_EQ (log.XcountErrorLines (refusal), 0) << log.XgetText();

            // Read, write, read, write: the same bytes, the kind's type written.
            const String written = xwriteToText (*point);
            // Starts from a new point, so nothing left over from the first read can make the
            // second text match.
            auto again = xmakePoint (kind.objectID, KorvelIOBehaviorInput);
            ASSERT_TRUE (again->XloadXML (xparse (written).get()));
            EXPECT_EQ (xwriteToText (*again), written);
        }
    }

    // The plain point is of no kind: it takes the type it is given.
    auto plain = xmakePoint (80001, KorvelIOBehaviorInput);
    ASSERT_TRUE (plain->XloadXML (xparse ("<IN DEF_ID=\"80001\" PT=\"6\"/>").get()));
    EXPECT_EQ (plain->XgetIOIDPtr().XgetPointType(), 6);
}

// The element's own DEF_ID 80001 does not change the object it is read into: the point stays
// 280001. Its wire names 90001, which the strict check would refuse under an LL_LNK tag, but under
// the older tag it is replaced by the point's own wire kind. Writing the point then gives the
// newer names, without DEF_NAME.
TEST_F (XCompilableIOTest, OlderLayoutsReadIntoThePointsOwnKinds)
{
    // A missing PT keeps the kind's type; the older "LNK" wires become wires of the point's kind.
    auto point = xmakePoint (280001, KorvelIOBehaviorInput);
    ASSERT_TRUE (point->XloadXML (xparse ("<OUT DEF_ID=\"80001\" DEF_NAME=\"DSP_IO\" IO=\"1\" NU=\"2\">"
                                          "<LNK DEF_ID=\"90001\" DEF_NAME=\"DSP_LINK\" DSTID=\"7\"/></OUT>").get()));
    EXPECT_EQ (point->XgetIOIDPtr().XgetPointType(), KorvelIOTypeLocalLogic);
    // The point was made as an input. Only because IO turns it into an output are the wires inside
    // it read.
    EXPECT_EQ (point->XgetPointBehavior(), KorvelIOBehaviorOutput);
    ASSERT_EQ (point->XgetOutputLinks().size(), 1);
    EXPECT_NE (dynamic_cast<XLocalLogicLink*> (point->XgetOutputLinks()[0]), nullptr);
    EXPECT_EQ (xwriteToText (*point), "\n<LL_OUT DEF_ID=\"280001\" PT=\"1\" IO=\"1\" NU=\"2\">\n<LL_LNK DEF_ID=\"290001\" DSTID=\"7\">\n</LL_LNK></LL_OUT>");
}

// A pin is 13 wide and consists of a box, a tip, or both. Tips point right on inputs and left on
// outputs, and the kinds with a tip draw no pin as input-output. A connection changes only the
// colour.
TEST_F (XCompilableIOTest, EachKindDrawsItsPinBesideItsLabel)
{
    enum Shape { Box, TipRight, TipLeft };
    // One filled shape of the pin, with its distance from the left edge of the pin and its width.
    struct Part { Shape shape; int dx; int width; };
    struct Case { KorvelObjectID id; int behaviour; bool connected; std::vector<Part> parts; };
    const Case cases[] = {
        { 280000, 0, false, { { Box, 0, 13 } } },
        { 280000, 1, true, { { Box, 0, 13 } } },
        { 280000, 2, false, { { Box, 0, 13 } } },
        { 280001, 0, true, { { TipRight, 0, 13 } } },
        { 280001, 1, false, { { TipLeft, 0, 13 } } },
        { 280001, 2, false, {} },
        { 280006, 0, false, { { Box, 0, 9 }, { TipRight, 9, 4 } } },
        { 280006, 1, true, { { TipLeft, 0, 4 }, { Box, 4, 9 } } },
        { 280006, 2, false, {} },
        { 280017, 0, false, { { TipRight, 0, 13 } } },
        { 280018, 1, true, { { TipLeft, 0, 13 } } },
        { 280019, 2, false, {} },
        { 80001, 0, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.id) + " behaviour " + String (c.behaviour));
        auto point = xmakePoint (c.id, c.behaviour);
        point->XsetPointLabel ("P");
        // Stands in as the wire for every kind, because the drawing depends only on whether a wire
        // is there.
        XLocalAudioLink wire;
        if (c.connected)
            ASSERT_TRUE (c.behaviour == 0 ? point->XaddInputLink (&wire) : point->XaddOutputLink (&wire));

        bool drawn = false;
        const auto entities = XSystemTest::xdrawEntities (*point, { 100, 50 }, drawn);
        // The wire lives on the stack and an output point owns the links it holds, so it must be
        // taken out again before either is destroyed. This happens before the next assertion,
        // which could leave the test early.
        if (c.connected)
            c.behaviour == 0 ? point->XremoveInputLink (&wire) : point->XremoveOutputLink (&wire);
        EXPECT_TRUE (drawn);
        // The label comes first and each part of the pin follows as one entity, which is why the
        // parts are read from index 1.
        ASSERT_EQ (entities.size(), static_cast<int> (c.parts.size()) + 1);
        EXPECT_EQ (entities[0].type, "MTEXT");

        for (size_t i = 0; i < c.parts.size(); ++i)
        {
            const auto& part = c.parts[i];
            const auto& entity = entities[static_cast<int> (i) + 1];
            EXPECT_EQ (entity.type, "HATCH");
            // Group code 420 holds the true colour as a decimal number, so the hex constants are
            // converted before the comparison.
            EXPECT_EQ (entity.xvalue (420), String (static_cast<int> (c.connected ? 0xFFB8C4 : 0x93777B)));
            const auto box = entity.xedgeBox();
            // The pin is 6 high and ends at the y of the origin, from 44 to 50, so a tip lies
            // halfway at 47. For an LC output the tip covers x 100 to 104 and the box 104 to 113.
            EXPECT_EQ (box, Rectangle<float> (100.0f + part.dx, 44.0f, static_cast<float> (part.width), 6.0f));
            if (part.shape != Box)
            {
                // The outline starts at the tip when it points left; when it points right, the tip
                // is the start of the second edge.
                const auto tip = entity.xedgeStarts()[part.shape == TipLeft ? 0 : 1];
                EXPECT_EQ (tip, Point<float> (part.shape == TipLeft ? box.getX() : box.getRight(), 47.0f));
            }
        }
    }

    // A failed label fails the drawing; a failed pin does not.
    auto point = xmakePoint (280000, KorvelIOBehaviorInput);
    Point<int> origin (0, 0), extent (40, 6);
    unsigned int handle = 1;
    const File file = File::createTempFile ("dxf");
    {
        // Allows no write at all, so the failure falls on the label.
        XFailingStream none (file, 0);
        EXPECT_FALSE (point->XprintDXFAttribute (&none, &origin, &extent, handle, 0));
    }
    {
        XFailingStream labelOnly (file, 1000);
        // Calls the base class directly to draw the label alone and count its writes. The next
        // stream gets exactly that many, so its first failure falls on the pin.
        ASSERT_TRUE (point->XIO::XprintDXFAttribute (&labelOnly, &origin, &extent, handle, 0));
        XFailingStream cutPin (file, labelOnly.attempts);
        EXPECT_TRUE (point->XprintDXFAttribute (&cutPin, &origin, &extent, handle, 0));
    }
    // Comes after the inner scopes, when the streams on the file have been closed.
    file.deleteFile();
}

//==============================================================================
TEST_F (XCompilableIOTest, AskedForTheWrongBehaviourAPointLogsAndGivesTheNeutralAnswer)
{
    // One point of each unsuitable behaviour: an input-output has no single direction to ask
    // about, and an input has no output side.
    auto inOut = xmakePoint (280000, KorvelIOBehaviorInOut);
    auto input = xmakePoint (280000, KorvelIOBehaviorInput);
    ASSERT_TRUE (inOut->XcompileInitialization());
    ASSERT_TRUE (input->XcompileInitialization());

    XLogCapture log;
    EXPECT_EQ (inOut->XgetInputHopCount(), -1);
    inOut->XsetInputHopCount (5);
    input->XsetOutputHopCount (5);
    // This is a proper question to an input: -1 is its value after the reset, untouched by the
    // refused call above, and no line is logged. That is why the line for this getter is counted
    // once and not twice.
    EXPECT_EQ (input->XgetInputHopCount(), -1);
    EXPECT_TRUE (input->XisAllOutputLinkReleased());
    EXPECT_FALSE (input->XisConnectedToDifferentCore (3));

    EXPECT_EQ (log.XcountErrorLines ("XCompilableIO::XgetInputHopCount: Invalid IO point behaviour!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableIO::XsetInputHopCount: Invalid IO point behaviour!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableIO::XsetOutputHopCount: Invalid IO point behaviour!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableIO::XisAllOutputLinkReleased: Invalid IO point behaviour!"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableIO::XisConnectedToDifferentCore: Invalid IO point behaviour!"), 1);
    // The refused value 5 was not stored.
    EXPECT_EQ (inOut->XgetHopCount(), -1);

    // Given a buffer, an input-output point stores it and passes nothing on.
    inOut->XassignPointAndLinkIOBuffer (4100);
    EXPECT_EQ (inOut->XgetPointIOBuffer(), 4100);
    EXPECT_FALSE (inOut->XisPointIOBufferReleased());
}

// With no wire to follow, all outputs count as released even while the point itself holds a
// buffer, and the destination walk succeeds without visiting anything.
TEST_F (XCompilableIOTest, AnOutputWithoutWiresOnlyStoresItsBuffer)
{
    auto output = xmakePoint (280000, KorvelIOBehaviorOutput);
    ASSERT_TRUE (output->XcompileInitialization());
    EXPECT_TRUE (output->XisAllOutputLinkReleased());
    output->XassignPointAndLinkIOBuffer (4100);
    EXPECT_EQ (output->XgetPointIOBuffer(), 4100);
    EXPECT_TRUE (output->XisAllOutputLinkReleased());
    Array<uint16> visited;
    EXPECT_TRUE (output->XcompileDestinationObject (visited));
    EXPECT_TRUE (visited.isEmpty());

    // The reset brings every field back.
    ASSERT_TRUE (output->XcompileInitialization());
    // 0xFFFF is the number of no buffer; a point that holds it counts as released.
    EXPECT_EQ (output->XgetPointIOBuffer(), 0xFFFF);
    EXPECT_TRUE (output->XisPointIOBufferReleased());
    EXPECT_FALSE (output->XisDestinationCompiled());
}

// A feeds B and the first input of C, while the second input of C hangs on another source. C can
// therefore not be compiled from A alone until that source has run.
TEST_F (XCompilableIOTest, TheDestinationWalkSkipsVisitedModulesAndRetriesAfterAFailure)
{
    auto* a = xaddModule (C_sourceID, "A", 0, 1);
    auto* b = xaddModule (C_moduleID, "B", 1, 0);
    auto* c = xaddModule (C_moduleID, "C", 2, 0);
    auto* other = xaddModule (C_sourceID, "Other", 0, 1);
    ASSERT_NE (xwire (a, 0, b, 0), nullptr);
    ASSERT_NE (xwire (a, 0, c, 0), nullptr);
    ASSERT_NE (xwire (other, 0, c, 1), nullptr);
    for (auto* module : { a, b, c, other })
        ASSERT_TRUE (module->xcompileReset());

    // Every destination already visited: nothing is compiled, and the point counts as done.
    auto* out = a->xout (0);
    // The list holds component IDs. Both destinations are entered beforehand, so the walk has
    // nothing left to do.
    Array<uint16> visited { b->XgetComponentID(), c->XgetComponentID() };
    EXPECT_TRUE (out->XcompileDestinationObject (visited));
    EXPECT_TRUE (out->XisDestinationCompiled());
    EXPECT_FALSE (b->xcompiled());
    EXPECT_TRUE (out->XcompileDestinationObject (visited));

    // C waits for its other input: the walk fails and is taken again on the next call.
    ASSERT_TRUE (out->XcompileInitialization());
    out->XsetOutputHopCount (1);
    visited.clear();
    EXPECT_FALSE (out->XcompileDestinationObject (visited));
    EXPECT_FALSE (out->XisDestinationCompiled());
    // C is entered even though its compile failed. A retry therefore needs a new list: with this
    // one C would be skipped as visited and the point would count as done.
    EXPECT_EQ (visited, (Array<uint16> { b->XgetComponentID(), c->XgetComponentID() }));
    EXPECT_TRUE (b->xcompiled());
    EXPECT_FALSE (c->xcompiled());

    ASSERT_TRUE (other->XcompileObject());   // compiles C through its own wire
    EXPECT_TRUE (c->xcompiled());
    Array<uint16> fresh;
    EXPECT_TRUE (out->XcompileDestinationObject (fresh));
    // The retry goes over both destinations again, including B, which was compiled by the first
    // attempt.
    EXPECT_EQ (fresh.size(), 2);
}

// The wire is compilable but its destination is not. Each call that needs the destination logs an
// error and carries on, so one such block cannot fail the compile of the modules before it.
TEST_F (XCompilableIOTest, AWireIntoAModuleThatIsNotCompiledNeverStopsTheCompile)
{
    auto* a = xaddModule (C_sourceID, "A", 0, 1);
    auto* plain = xaddPlainBlock();
    auto* wire = xwire (a, 0, plain, 0);
    ASSERT_NE (wire, nullptr);
    ASSERT_TRUE (a->xcompileReset());

    XLogCapture log;
    EXPECT_TRUE (wire->XcompileDestinationObject());
    wire->XsetDestInputHopCount (2);
    wire->XsetLinkIOBuffer (4100);
    // The wire keeps the buffer although it could not hand it on, and still counts as released,
    // because no destination is there to hold it.
    EXPECT_EQ (wire->XgetLinkIOBuffer(), 4100);
    EXPECT_TRUE (wire->XisLinkIOBufferReleased());
    // Without a compilable module at the far end the core is given as 0, and without a physical
    // card the buffers as 0xFFFF.
    EXPECT_EQ (wire->XgetRemoteModuleCoreNumber(), 0u);
    EXPECT_EQ (wire->XgetLinkSourcePhysicalCardIOBuffer(), 0xFFFF);
    EXPECT_EQ (wire->XgetLinkDestPhysicalCardIOBuffer(), 0xFFFF);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableLink::XcompileDestinationObject: Non compilable destionation object"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableLink::XsetDestInputHopCount: Cannot locate destination object"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XCompilableLink::XsetLinkIOBuffer: Cannot locate destination object"), 1);

    // The whole module compiles.
    EXPECT_TRUE (a->XcompileObject());
    // A has no inputs and is expected at hop 1, whatever its wire leads to.
    EXPECT_EQ (a->xhopCount(), 1);
}

// Here the wire itself is the plain link 90000, not just its destination. The reset cannot prepare
// such an object and fails for the whole point, unlike the later walks, which pass over it.
TEST_F (XCompilableIOTest, AResetFailsOnAWireThatIsNotCompilable)
{
    auto output = xmakePoint (280000, KorvelIOBehaviorOutput);
    auto* plain = dynamic_cast<XLink*> (XBaseObject::XcreateObject (90000, output.get(), nullptr));
    ASSERT_TRUE (output->XaddOutputLink (plain));   // the point owns it now

    XLogCapture log;
    EXPECT_FALSE (output->XcompileInitialization());
    EXPECT_EQ (log.XcountErrorLines ("XCompilableIO::XcompileInitialization: Error initialize link object"), 1);

    // Every other walk skips it.
    output->XsetOutputHopCount (2);
    output->XassignPointAndLinkIOBuffer (4100);
    EXPECT_TRUE (output->XisAllOutputLinkReleased());
    EXPECT_FALSE (output->XisConnectedToDifferentCore (1));
}

// B stays on core 0 while C moves to core 1. The answer has to change although the first wire
// still leads to the same core, so a test that stopped at the first destination would fail here.
TEST_F (XCompilableIOTest, TheCoreTestLooksAtEveryDestination)
{
    auto* a = xaddModule (C_sourceID, "A", 0, 1);
    auto* b = xaddModule (C_moduleID, "B", 1, 0);
    auto* c = xaddModule (C_moduleID, "C", 1, 0);
    ASSERT_NE (xwire (a, 0, b, 0), nullptr);
    ASSERT_NE (xwire (a, 0, c, 0), nullptr);

    EXPECT_FALSE (a->xout (0)->XisConnectedToDifferentCore (0));
    c->core = 1;
    EXPECT_TRUE (a->xout (0)->XisConnectedToDifferentCore (0));
    EXPECT_FALSE (b->xin (0)->XgetInputLink() == nullptr);
    EXPECT_EQ (dynamic_cast<XCompilableLink*> (b->xin (0)->XgetInputLink())->XgetRemoteModuleCoreNumber(), 0u);
}

// The expected buffers are 1000 plus the point's index on its own side of the card: output 2 gives
// 1002, and the single input gives 1000 although three outputs were added before it.
TEST_F (XCompilableIOTest, APhysicalCardAtAWiresEndGivesItsPointsBuffer)
{
    auto* card = xaddNew<XTestCard> (*page, C_cardID);
    for (int i = 0; i < 3; ++i)
        card->xaddPoint (280000, KorvelIOBehaviorOutput);
    card->xaddPoint (280000, KorvelIOBehaviorInput);
    auto* module = xaddModule (C_moduleID, "M", 1, 1);

    auto* fromCard = xwire (card, 2, module, 0);
    auto* toCard = xwire (module, 0, card, 0);
    ASSERT_NE (fromCard, nullptr);
    ASSERT_NE (toCard, nullptr);
    EXPECT_EQ (fromCard->XgetLinkSourcePhysicalCardIOBuffer(), 1002);
    // The card is at only one end of each wire, so the question about the other end, where the
    // module is, gives 0xFFFF.
    EXPECT_EQ (fromCard->XgetLinkDestPhysicalCardIOBuffer(), 0xFFFF);
    EXPECT_EQ (toCard->XgetLinkSourcePhysicalCardIOBuffer(), 0xFFFF);
    EXPECT_EQ (toCard->XgetLinkDestPhysicalCardIOBuffer(), 1000);

    // A card kind that does not number its points answers none, with the base's line.
    auto* bare = xaddNew<XTestCard> (*page, C_bareCardID);
    bare->xaddPoint (280000, KorvelIOBehaviorOutput);
    auto* other = xaddModule (C_moduleID, "N", 1, 0);
    auto* fromBare = xwire (bare, 0, other, 0);
    ASSERT_NE (fromBare, nullptr);

    XLogCapture log;
    EXPECT_EQ (fromBare->XgetLinkSourcePhysicalCardIOBuffer(), 0xFFFF);
    EXPECT_EQ (log.XcountErrorLines ("XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint: Not handled by child. Error!"), 1);
}
