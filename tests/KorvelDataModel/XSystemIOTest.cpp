/*
 * Checks the system port kinds end to end: the XML they write and read, the cables they carry, the
 * source a network input reports, and the DXF symbol they draw. The tests build ports either alone
 * through xmakePort or on units from the fixture, where xwire joins them. Round trips compare
 * text: a port is written, a fresh port loads that text, and the second write must match the
 * first. The port kind table drives the first two tests, and the others bring their own case
 * tables. Fresh ports for reading start as inputs, so any other behaviour found afterwards came
 * from the XML.
 */
#include "XSystemTestSupport.h"

using namespace XSystemTest;

namespace
{
    // One row ties a port's object ID to what it must write: ioType becomes the PT attribute, and
    // prefix plus a suffix becomes the element name. The ID 280004 with behaviour 1, for example,
    // gives SA_OUT with PT 4.
    struct XPortKind
    {
        KorvelObjectID objectID;
        int ioType;
        const char* prefix;
        // Listed rather than computed from the port ID: most rows differ by 10000, but port 280020
        // goes with cable 290017.
        KorvelObjectID cableID;
        // True when a port without cables still puts a newline between its opening tag and its end
        // tag; false puts the end tag directly after the opening one.
        bool endTagOnNewLine;
        const char* cableElement;
    };

    const XPortKind C_portKinds[] = {
        { 280002, 2, "NA", 290002, true, "NA_LNK" },     { 280003, 3, "NL", 290003, true, "NL_LNK" },
        { 280004, 4, "SA", 290004, false, "SA_LNK" },    { 280005, 5, "SL", 290005, false, "SL_LNK" },
        { 280007, 7, "NC", 290007, true, "NC_LNK" },     { 280008, 8, "SC", 290008, false, "SC_LNK" },
        { 280009, 9, "SE", 290009, false, "SE_LNK" },    { 280010, 10, "S232", 290010, false, "S232_LNK" },
        { 280011, 11, "S485", 290011, false, "S485_LNK" }, { 280012, 12, "SPOT", 290012, false, "SPOT_LNK" },
        { 280020, 20, "SUSB", 290017, false, "SUSB_LNK" },
    };

    // Indexed by the behaviour value, so the order must stay input 0, output 1, both directions 2.
    const char* const C_suffixes[] = { "_IN", "_OUT", "_INOUT" };

    // Returns null when the factory yields no XSystemIO for the ID, and sets the behaviour only on
    // a real port. The caller owns the result.
    std::unique_ptr<XSystemIO> xmakePort (KorvelObjectID id, int behaviour, const XBaseObject* parent = nullptr)
    {
        std::unique_ptr<XSystemIO> port (dynamic_cast<XSystemIO*> (XBaseObject::XcreateObject (id, parent, nullptr)));
        if (port != nullptr)
            port->XsetBehavior (behaviour);
        return port;
    }
}

class XSystemIOTest : public XSystemFixture {};

TEST_F (XSystemIOTest, EveryKindWritesItsElementAndReadsBackEqual)
{
    for (const auto& kind : C_portKinds)
    {
        for (int behaviour = 0; behaviour < 3; ++behaviour)
        {
            // Names the failing combination, since all kinds and behaviours share the assertions
            // below.
            SCOPED_TRACE (String (kind.prefix) + C_suffixes[behaviour]);
            auto port = xmakePort (kind.objectID, behaviour);
            ASSERT_NE (port, nullptr);
            EXPECT_EQ (port->XgetIOIDPtr().XgetPointType(), kind.ioType);
            EXPECT_EQ (port->XgetLinkObjectID(), kind.cableID);
            // The index must come out as NU="3", and the angle brackets in the label must come out
            // escaped.
            port->XsetPointIndex (3);
            port->XsetPointLabel ("Zone <A>");

            const String name = String (kind.prefix) + C_suffixes[behaviour];
            // Behaviour 0 writes no IO attribute, so a missing IO stands for an input; 1 and 2 are
            // written as numbers.
            const String io = behaviour == 0 ? String() : " IO=\"" + String (behaviour) + "\"";
            // The whole text is compared, so attribute order counts too. For 280004 as an output
            // it is a newline, then <SA_OUT DEF_ID="280004" LBL="Zone &lt;A&gt;" PT="4" IO="1"
            // NU="3"></SA_OUT>.
            const String expected = "\n<" + name + " DEF_ID=\"" + String (kind.objectID) + "\" LBL=\"Zone &lt;A&gt;\" PT=\""
                                    + String (kind.ioType) + "\"" + io + " NU=\"3\">" + (kind.endTagOnNewLine ? "\n" : "") + "</"
                                    + name + ">";
            const String written = xwriteToText (*port);
            EXPECT_EQ (written, expected);

            // Made as an input even when an output was written, so the match below also proves
            // that loading sets the behaviour.
            auto read = xmakePort (kind.objectID, KorvelIOBehaviorInput);
            ASSERT_TRUE (read->XloadXML (xparse (written).get()));
            EXPECT_EQ (xwriteToText (*read), written);
        }
    }

    // The plain port is the cable kind's fallback and names no element of its own.
    auto plain = xmakePort (80002, KorvelIOBehaviorOutput);
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->XgetLinkObjectID(), 90002);
    // With no element name there is no opening bracket, PT or end tag, just the attributes and the
    // closing bracket.
    EXPECT_EQ (xwriteToText (*plain), " DEF_ID=\"80002\" IO=\"1\">");
}

TEST_F (XSystemIOTest, CablesAreWrittenInsideTheirSourcePortAndReadBackByTheirObjectID)
{
    for (const auto& kind : C_portKinds)
    {
        SCOPED_TRACE (kind.prefix);
        auto* source = xaddUnit();
        auto* destination = xaddUnit();
        auto* output = source->xaddPort (kind.objectID, KorvelIOBehaviorOutput);
        auto* both = source->xaddPort (kind.objectID, KorvelIOBehaviorInOut);
        // The order of these two ports matters: xwire below picks the destination port by
        // position, 0 for the input and 1 for the port of both directions.
        destination->xaddPort (kind.objectID, KorvelIOBehaviorInput);
        destination->xaddPort (kind.objectID, KorvelIOBehaviorInOut);
        ASSERT_NE (xwire (source, output, destination, 0), nullptr);
        ASSERT_NE (xwire (source, both, destination, 1), nullptr);
        ASSERT_EQ (output->XgetOutputLinks().size(), 1);

        // The casts give the braced list a single element type.
        for (auto* port : { static_cast<XIO*> (output), static_cast<XIO*> (both) })
        {
            const String written = xwriteToText (*port);
            // The leading newline is part of the check: a cable element starts on its own line
            // inside the port.
            EXPECT_TRUE (written.contains ("\n<" + String (kind.cableElement) + " DEF_ID=\"" + String (kind.cableID) + "\"")) << written;

            auto read = xmakePort (kind.objectID, KorvelIOBehaviorInput);
            ASSERT_TRUE (read->XloadXML (xparse (written).get()));
            // Loaded cables land in a different list depending on the behaviour read from the XML:
            // output links for an output, in-out source links for a port of both directions.
            const auto& cables = port == output ? read->XgetOutputLinks() : read->XgetInOutSourceLinks();
            ASSERT_EQ (cables.size(), 1);
            EXPECT_EQ (cables[0]->XgetObjectID(), kind.cableID);
            EXPECT_EQ (xwriteToText (*read), written);
        }
    }
}

TEST_F (XSystemIOTest, CableChildrenAreMadeOnlyForCableKinds)
{
    // The port field holds the element name plus any attributes, reads is the expected result of
    // loading, and cables counts the links held afterwards.
    struct Case { const char* name; const char* port; const char* children; bool reads; int cables; };
    // The child's DEF_ID decides which cable is made, not its element name, so SA_LNK may carry
    // 290002. An unknown element or a missing ID is skipped and the load succeeds, while a cable
    // element whose ID names something other than a cable kind fails the whole load. An input
    // accepts the child but keeps no cable.
    const Case cases[] = {
        { "a cable kind of another port kind", "SA_OUT IO=\"1\"", "<SA_LNK DEF_ID=\"290002\"/>", true, 1 },
        { "two cables", "SA_OUT IO=\"1\"", "<SA_LNK DEF_ID=\"290004\" DSTID=\"2\"/><SA_LNK DEF_ID=\"290004\" DSTID=\"3\"/>", true, 2 },
        { "no object ID: skipped", "SA_OUT IO=\"1\"", "<SA_LNK/><SA_LNK DEF_ID=\"290004\"/>", true, 1 },
        { "another kind's cable element", "SA_OUT IO=\"1\"", "<NC_LNK DEF_ID=\"290008\"/>", true, 1 },
        { "other elements are not cables", "SA_OUT IO=\"1\"", "<COMPONENT DEF_ID=\"6100001\"/><XX_LNK DEF_ID=\"290004\"/>", true, 0 },
        { "an input holds no cables", "SA_IN", "<SA_LNK DEF_ID=\"290004\"/>", true, 0 },
        { "a port of both directions", "SA_INOUT IO=\"2\"", "<SA_LNK DEF_ID=\"290004\"/>", true, 1 },
        { "a port object", "SA_OUT IO=\"1\"", "<SA_LNK DEF_ID=\"280004\"/>", false, 0 },
        { "a plain link", "SA_OUT IO=\"1\"", "<SA_LNK DEF_ID=\"90000\"/>", false, 0 },
        { "the plain cable writes no element", "SA_OUT IO=\"1\"", "<SA_LNK DEF_ID=\"90002\"/>", false, 0 },
        { "a component", "SA_OUT IO=\"1\"", "<SA_LNK DEF_ID=\"6100001\"/>", false, 0 },
        { "an unknown ID", "SA_OUT IO=\"1\"", "<SA_LNK DEF_ID=\"-5\"/>", false, 0 },
    };

    for (const auto& c : cases)
    {
        auto port = xmakePort (280004, KorvelIOBehaviorInput);
        // The end tag needs the bare name, so the text is cut at the first space: SA_OUT IO="1"
        // closes with SA_OUT. SA_IN has no space and is used whole.
        const bool read = port->XloadXML (xparse ("<" + String (c.port) + " DEF_ID=\"280004\">" + c.children + "</"
                                                  + String (c.port).upToFirstOccurrenceOf (" ", false, false) + ">").get());
        EXPECT_EQ (read, c.reads) << c.name;
        // Adding both lists covers outputs and ports of both directions alike, and on a failed
        // load it shows that no cable was left behind.
        EXPECT_EQ (port->XgetOutputLinks().size() + port->XgetInOutSourceLinks().size(), c.cables) << c.name;
    }
}

TEST_F (XSystemIOTest, ACableOfAnotherKindIsKeptThroughAWriteAndARead)
{
    // The cable writes its own kind's element, which the port reads back.
    String text = "<NC_OUT DEF_ID=\"280007\" IO=\"1\"><NC_LNK DEF_ID=\"290008\" CABLE=\"7\"/></NC_OUT>";
    // The first pass reads the cable under NC_LNK and writes it as SC_LNK; the second pass starts
    // from that output, so both names must load in an NC port.
    for (int pass = 0; pass < 2; ++pass)
    {
        auto port = xmakePort (280007, KorvelIOBehaviorInput);
        ASSERT_TRUE (port->XloadXML (xparse (text).get()));
        ASSERT_EQ (port->XgetOutputLinks().size(), 1);
        // The class follows from ID 290008, although the port and the element that held the cable
        // are of the NC kind.
        EXPECT_NE (dynamic_cast<XSystemControlLink*> (port->XgetOutputLinks()[0]), nullptr);
        text = xwriteToText (*port);
        EXPECT_TRUE (text.contains ("<SC_LNK DEF_ID=\"290008\" CABLE=\"7\">")) << text;
    }
}

TEST_F (XSystemIOTest, TheElementNameBehaviourAndTypeMustAgreeWithThePort)
{
    struct Case { const char* element; bool reads; };
    // The suffix and IO must give the same behaviour, with a missing IO counting as 0: SA_INOUT
    // without IO is refused, SA_IN without it is accepted. The prefix is not compared, so NA_OUT
    // and even a bare OUT load into an SA port.
    const Case cases[] = {
        // Another IO type costs only itself: the port is read with its own (logged).
        { "<SA_IN DEF_ID=\"280004\" PT=\"4\"/>", true }, { "<SA_IN DEF_ID=\"280004\" PT=\"0\"/>", true },
        { "<SA_IN DEF_ID=\"280004\" PT=\"9\"/>", true },
        { "<SA_OUT DEF_ID=\"280004\" IO=\"1\"/>", true }, { "<SA_INOUT DEF_ID=\"280004\" IO=\"2\"/>", true },
        { "<SA_IN DEF_ID=\"280004\"/>", true }, { "<NA_OUT DEF_ID=\"280004\" IO=\"1\"/>", true },
        { "<OUT DEF_ID=\"280004\" IO=\"1\"/>", true },
        { "<SA_OUT DEF_ID=\"280004\" IO=\"2\"/>", false }, { "<S232_OUT DEF_ID=\"280010\" IO=\"2\"/>", false },
        { "<SA_IN DEF_ID=\"280004\" IO=\"1\"/>", false }, { "<SA_INOUT DEF_ID=\"280004\"/>", false },
        { "<SA_OUT DEF_ID=\"280004\"/>", false },
    };
    for (const auto& c : cases)
    {
        auto port = xmakePort (280004, KorvelIOBehaviorInput);
        EXPECT_EQ (port->XloadXML (xparse (c.element).get()), c.reads) << c.element;
        // Holds for accepted and refused elements alike: neither a differing PT nor a failed load
        // changes the port's own type.
        EXPECT_EQ (port->XgetIOIDPtr().XgetPointType(), (int) KorvelIOTypeSystemAudio) << c.element;
    }

    // The plain port writes no element of its own, so none is read into it.
    auto plain = xmakePort (80002, KorvelIOBehaviorInput);
    EXPECT_FALSE (plain->XloadXML (xparse ("<SA_IN DEF_ID=\"80002\"/>").get()));
}

TEST_F (XSystemIOTest, DanteIndexIsWrittenWhenSetAndCheckedWhenRead)
{
    struct Case { const char* attribute; bool reads; int index; };
    // The accepted range reaches 255, and both -1 and 256 make the load fail. A missing attribute
    // leaves the index at 0.
    const Case cases[] = {
        { "", true, 0 }, { " DANTE_IDX=\"5\"", true, 5 }, { " DANTE_IDX=\"255\"", true, 255 },
        { " DANTE_IDX=\"-1\"", false, 0 }, { " DANTE_IDX=\"256\"", false, 0 },
    };
    for (const auto& c : cases)
    {
        auto port = xmakePort (280002, KorvelIOBehaviorOutput);
        auto* audio = dynamic_cast<XSystemNetworkAudioIO*> (port.get());
        ASSERT_NE (audio, nullptr);
        const String text = String ("<NA_OUT DEF_ID=\"280002\" IO=\"1\"") + c.attribute + "/>";
        EXPECT_EQ (audio->XloadXML (xparse (text).get()), c.reads) << c.attribute;
        // After a refused load the port's state is not checked.
        if (! c.reads)
            continue;
        EXPECT_EQ (audio->XgetPointDanteIndex(), c.index);
        // Index 0 is written as no attribute at all, so the first case must give back the same
        // text without DANTE_IDX.
        EXPECT_EQ (xwriteAttributes (*audio), String (" DEF_ID=\"280002\" PT=\"2\" IO=\"1\"") + c.attribute);
    }
}

TEST_F (XSystemIOTest, NetworkInputsFindTheSourceThatFeedsThem)
{
    // Cast to the test device because the expected values below need its mappedID.
    auto* device = dynamic_cast<XTestDevice*> (xaddUnit (C_deviceID));
    auto* equipment = xaddUnit();
    auto* receiver = xaddUnit (C_deviceID);

    auto* danteOut = device->xaddPort (280002, KorvelIOBehaviorOutput);
    // This base label is what the fed input must report as its channel name.
    danteOut->XsetPointBaseLabel ("Tx 1");
    auto* logicOut = device->xaddPort (280003, KorvelIOBehaviorOutput);
    // The logic and control outputs get different type indices, 4 and 6, so a result shows which
    // output it came from.
    logicOut->XsetPointTypeIndex (4);
    auto* controlOut = device->xaddPort (280007, KorvelIOBehaviorOutput);
    controlOut->XsetPointTypeIndex (6);
    auto* equipmentDante = equipment->xaddPort (280002, KorvelIOBehaviorOutput);
    auto* equipmentControl = equipment->xaddPort (280007, KorvelIOBehaviorOutput);
    auto* audioOut = equipment->xaddPort (280004, KorvelIOBehaviorOutput);

    // Inputs 0-6 of the receiver, each fed as the comment says; input 7 is free.
    for (KorvelObjectID id : { 280002, 280002, 280002, 280003, 280003, 280007, 280007, 280002 })
        receiver->xaddPort (id, KorvelIOBehaviorInput);
    ASSERT_NE (xwire (device, danteOut, receiver, 0), nullptr);           // from a device
    ASSERT_NE (xwire (equipment, equipmentDante, receiver, 1), nullptr);  // from outside equipment
    ASSERT_NE (xwire (equipment, audioOut, receiver, 2), nullptr);        // an audio cable
    ASSERT_NE (xwire (device, logicOut, receiver, 3), nullptr);
    ASSERT_NE (xwire (device, controlOut, receiver, 4), nullptr);         // a control cable on a logic input
    ASSERT_NE (xwire (device, controlOut, receiver, 5), nullptr);
    ASSERT_NE (xwire (equipment, equipmentControl, receiver, 6), nullptr);

    struct DanteCase { XIO* port; const char* device; const char* channel; };
    // Only input 0 has a network audio source on a device, so it alone reports names. Outside
    // equipment, an audio cable, a free input and an output port all report empty strings.
    const DanteCase danteCases[] = {
        { receiver->XgetInputPoint (0), "Stage-Rack", "Tx 1" }, { receiver->XgetInputPoint (1), "", "" },
        { receiver->XgetInputPoint (2), "", "" }, { receiver->XgetInputPoint (7), "", "" }, { danteOut, "", "" },
    };
    for (const auto& c : danteCases)
    {
        // Starting from a non-empty value proves that the call clears both strings when there is
        // no source to report.
        String deviceName ("stale"), channelName ("stale");
        dynamic_cast<XSystemNetworkAudioIO*> (c.port)->XgetConnectedDanteSourceInfo (deviceName, channelName);
        EXPECT_EQ (deviceName, c.device) << c.port->XgetPointIndex();
        EXPECT_EQ (channelName, c.channel) << c.port->XgetPointIndex();
    }

    struct GPIOCase { int input; uint64 deviceID; int pointIndex; };
    // Input 4 is fed by the device, but through a control cable, so a logic input reports zeros.
    // Input 6 has the right cable kind but its source is not a device.
    const GPIOCase gpioCases[] = { { 3, device->mappedID, 4 }, { 4, 0, 0 }, { 5, device->mappedID, 6 }, { 6, 0, 0 } };
    for (const auto& c : gpioCases)
    {
        // 99 matches no expected value, so an argument left untouched shows up as a failure.
        uint64 deviceID = 99;
        int pointIndex = 99;
        auto* port = receiver->XgetInputPoint (c.input);
        // The two classes are tried in turn because the query is called on each concrete type;
        // inputs 3 and 4 take the first branch, 5 and 6 the second.
        if (auto* logic = dynamic_cast<XSystemNetworkLogicIO*> (port))
            logic->XgetConnectedNetworkGPIOInfo (deviceID, pointIndex);
        else
            dynamic_cast<XSystemNetworkControlIO*> (port)->XgetConnectedNetworkGPIOInfo (deviceID, pointIndex);
        EXPECT_EQ (deviceID, c.deviceID) << c.input;
        EXPECT_EQ (pointIndex, c.pointIndex) << c.input;
    }
}

TEST_F (XSystemIOTest, EachKindDrawsItsSymbolBesideItsLabel)
{
    enum Shape { Box, TipRight, TipLeft, Picture };
    // dx is the offset from the left edge of the drawing origin, and width is the part's width;
    // the height is the same for all parts.
    struct Part { Shape shape; int dx; int width; };
    struct Case { KorvelObjectID id; int behaviour; bool connected; unsigned int colour; std::vector<Part> parts; const char* picture; };
    // A connected port uses the darker shade of its pair: 0x2020A0 against 0x8F8FD1, or 0x202020
    // against 0x787878 for the network kinds. Kind 280008 joins a box of 9 and a tip of 4 to fill
    // the usual 13, mirrored for outputs. An empty part list means that just the label is drawn,
    // and a colour of 0 is not compared.
    const Case cases[] = {
        { 280004, 0, false, 0x8F8FD1, { { Box, 0, 13 } }, nullptr },
        { 280004, 1, true, 0x2020A0, { { Box, 0, 13 } }, nullptr },
        { 280002, 0, true, 0x202020, { { Box, 0, 13 } }, nullptr },
        { 280002, 2, false, 0x787878, { { Box, 0, 13 } }, nullptr },
        { 280005, 0, false, 0x8F8FD1, { { TipRight, 0, 13 } }, nullptr },
        { 280005, 1, true, 0x2020A0, { { TipLeft, 0, 13 } }, nullptr },
        { 280005, 2, false, 0, {}, nullptr },
        { 280003, 0, true, 0x202020, { { TipRight, 0, 13 } }, nullptr },
        { 280007, 1, false, 0x787878, { { TipLeft, 0, 13 } }, nullptr },
        { 280008, 0, false, 0x8F8FD1, { { Box, 0, 9 }, { TipRight, 9, 4 } }, nullptr },
        { 280008, 1, true, 0x2020A0, { { TipLeft, 0, 4 }, { Box, 4, 9 } }, nullptr },
        { 280008, 2, false, 0, {}, nullptr },
        { 280009, 0, false, 0, { { Picture, 0, 13 } }, "NetworkInterface_png" },
        { 280010, 1, false, 0, { { Picture, 0, 13 } }, "RS232_png" },
        { 280011, 2, false, 0, { { Picture, 0, 13 } }, "RS485_png" },
        { 280012, 0, false, 0, { { Picture, 0, 13 } }, "Pot_png" },
        { 280020, 1, false, 0, { { Picture, 0, 13 } }, "Usb_png" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.id) + " behaviour " + String (c.behaviour));
        // Clears images registered by earlier cases, so that a picture case finds exactly one.
        XDxfDocWriter::XgetInstance()->XsingletonCleanup();
        auto port = xmakePort (c.id, c.behaviour);
        port->XsetPointLabel ("P");
        XSystemAudioLink wire;
        // The link goes on the side that matches the behaviour; the connected rows are all inputs
        // or outputs, never both directions.
        if (c.connected)
            ASSERT_TRUE (c.behaviour == 0 ? port->XaddInputLink (&wire) : port->XaddOutputLink (&wire));

        bool drawn = false;
        const auto entities = xdrawEntities (*port, { 100, 50 }, drawn);
        // The wire is a local object, so it is detached before it goes out of scope. Doing it
        // ahead of the assertions matters, because a failed ASSERT returns from the test at once.
        if (c.connected)
            c.behaviour == 0 ? port->XremoveInputLink (&wire) : port->XremoveOutputLink (&wire);
        EXPECT_TRUE (drawn);
        // The label is the first entity and the parts follow in table order, hence the extra one
        // here and the shifted index below.
        ASSERT_EQ (entities.size(), static_cast<int> (c.parts.size()) + 1);
        EXPECT_EQ (entities[0].type, "MTEXT");
        EXPECT_EQ (xdecodeMText (entities[0].xvalue (1)), "P");

        for (size_t i = 0; i < c.parts.size(); ++i)
        {
            const auto& part = c.parts[i];
            const auto& entity = entities[static_cast<int> (i) + 1];
            if (part.shape == Picture)
            {
                EXPECT_EQ (entity.type, "IMAGE");
                ASSERT_EQ (XDxfDocWriter::XgetInstance()->XgetImages().size(), 1);
                EXPECT_EQ (XDxfDocWriter::XgetInstance()->XgetImages()[0]->name, c.picture);
                // The image entity must refer to the registered picture by its handle.
                EXPECT_EQ (entity.xvalue (340), String (static_cast<int> (XDxfDocWriter::XgetInstance()->XgetImages()[0]->handle)));
                EXPECT_NE (entity.xvalue (13), "0");   // the embedded picture was found and measured
                continue;
            }

            EXPECT_EQ (entity.type, "HATCH");
            // The colour is written as one decimal number: 0x2020A0 appears as 2105504.
            EXPECT_EQ (entity.xvalue (420), String (static_cast<int> (c.colour)));
            const auto box = entity.xedgeBox();
            // The origin is (100, 50) and symbols are 6 high, so the top value is 44. The tip of a
            // 280008 input has dx 9 and width 4 and so spans 109 to 113.
            EXPECT_EQ (box, Rectangle<float> (100.0f + part.dx, 44.0f, static_cast<float> (part.width), 6.0f));
            if (part.shape == TipRight || part.shape == TipLeft)
            {
                // The tip is the corner halfway down the box.
                const auto tip = entity.xedgeStarts()[part.shape == TipLeft ? 0 : 1];
                EXPECT_EQ (tip, Point<float> (part.shape == TipLeft ? box.getX() : box.getRight(), 47.0f));
            }
        }
    }
}

TEST_F (XSystemIOTest, AFailedSymbolFailsTheDrawing)
{
    // One kind for each way of drawing: a box, a tip, a box with a tip, and a picture.
    for (KorvelObjectID id : { 280004, 280005, 280008, 280009 })
    {
        auto port = xmakePort (id, KorvelIOBehaviorInput);
        Point<int> origin (0, 0), extent (40, 6);
        unsigned int handle = 1;

        const File file = File::createTempFile ("dxf");
        XFailingStream labelOnly (file, 1000);
        // The qualified call bypasses the override and draws just the base part, which measures
        // how many writes that takes. The limit of 1000 must be high enough for it to succeed.
        ASSERT_TRUE (port->XIO::XprintDXFAttribute (&labelOnly, &origin, &extent, handle, 0));

        // Allows exactly the writes the base part used, so the first write for the symbol is the
        // one that fails, and the port must pass that failure on.
        XFailingStream stream (file, labelOnly.attempts);
        EXPECT_FALSE (port->XprintDXFAttribute (&stream, &origin, &extent, handle, 0)) << id;
        file.deleteFile();
    }
}
