/*
 * Drives system-view cables through the interfaces a project uses: the object factory, property
 * updates, XML attributes, cloning, bill-of-materials rows and DXF drawing. A typical test makes a
 * cable by object ID, gives it up to five texts with xsetTexts or loads them from XML, and
 * compares what it writes or draws with literal text. Round trips load the written text into a
 * second cable and write it again, so reading and writing check each other. The label test also
 * depends on the origin held by the shared DXF writer, which has to be set before drawing.
 */
#include "XSystemTestSupport.h"
#include "KorvelID/XBOMData.h"
#include "KorvelID/XPropertyDataList.h"

using namespace XSystemTest;

namespace
{
    // The cast gives null when the factory makes nothing or an object that is no system link. The
    // caller owns the cable.
    std::unique_ptr<XSystemLink> xmakeCable (KorvelObjectID id = 290004)
    {
        return std::unique_ptr<XSystemLink> (dynamic_cast<XSystemLink*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
    }

    // Returns the cable's own answer to the update, which is false for a property ID it does not
    // take, such as 33 in the property row test.
    bool xsetText (XSystemLink& cable, KorvelPropertyID id, const String& text)
    {
        var value (text);
        return cable.XupdatePropertyAttributes (id, value);
    }

    struct XCableTexts { const char* id; const char* type; const char* length; const char* description; const char* colour; };

    // Passes on all five texts, including the empty ones, so a second call replaces what the first
    // one set. The answers of the updates are dropped; what was stored shows in the written
    // attributes.
    void xsetTexts (XSystemLink& cable, const XCableTexts& texts)
    {
        xsetText (cable, XSystemLink::C_cableIDProperty, texts.id);
        xsetText (cable, XSystemLink::C_cableTypeProperty, texts.type);
        xsetText (cable, XSystemLink::C_cableLengthProperty, texts.length);
        xsetText (cable, XSystemLink::C_cableDescProperty, texts.description);
        xsetText (cable, XSystemLink::C_cableColorProperty, texts.colour);
    }
}

class XSystemLinkTest : public XSystemFixture {};

TEST_F (XSystemLinkTest, TheFiveTextsAreWrittenOnlyWhenSetEscapedAndInOrder)
{
    // `link` holds attributes loaded before the texts are set, `written` the complete attribute
    // text expected afterwards.
    struct Case { const char* name; XCableTexts texts; const char* link; const char* written; };
    // An empty text writes no attribute at all. Set as a property, the colour names "DEFAULT" and
    // "TransparentBlack" count as no colour, but the match is case-sensitive: "default" is stored
    // and written.
    const Case cases[] = {
        { "none", { "", "", "", "", "" }, "", " DEF_ID=\"290004\"" },
        { "all, escaped", { "C&7", "<Cat6>", "12 m", "Rack \"A\" 'left'", "Red" }, "",
          " DEF_ID=\"290004\" CABLE=\"C&amp;7\" CABLE_TYPE=\"&lt;Cat6&gt;\" CABLE_LENGTH=\"12 m\""
          " CABLE_DESC=\"Rack &quot;A&quot; &apos;left&apos;\" CABLE_COLOR=\"Red\"" },
        { "after the wire's own", { "", "XLR", "", "", "" }, " SRCID=\"3\" DSTID=\"4\" DSTIDX=\"1\"",
          " DEF_ID=\"290004\" SRCID=\"3\" DSTID=\"4\" DSTIDX=\"1\" CABLE_TYPE=\"XLR\"" },
        { "the grid's no-colour entries", { "9", "", "", "", "DEFAULT" }, "", " DEF_ID=\"290004\" CABLE=\"9\"" },
        { "TransparentBlack likewise", { "", "", "3", "", "TransparentBlack" }, "", " DEF_ID=\"290004\" CABLE_LENGTH=\"3\"" },
        { "other cases of the name are kept", { "", "", "", "", "default" }, "", " DEF_ID=\"290004\" CABLE_COLOR=\"default\"" },
    };

    for (const auto& c : cases)
    {
        auto cable = xmakeCable();
        ASSERT_TRUE (cable->XloadXMLAttribute (xparse (String ("<SA_LNK") + c.link + "/>").get()));
        xsetTexts (*cable, c.texts);
        const String written = xwriteAttributes (*cable);
        EXPECT_EQ (written, c.written) << c.name;

        // The second cable must undo the escaping exactly once. If "C&amp;7" were stored as it
        // stands in the XML, the next writing would give "C&amp;amp;7" and the texts would differ.
        auto read = xmakeCable();
        ASSERT_TRUE (read->XloadXML (xparse ("<SA_LNK" + written + "/>").get())) << c.name;
        EXPECT_EQ (xwriteAttributes (*read), written) << c.name;
    }

    // A file's "DEFAULT" is kept as written.
    auto read = xmakeCable();
    ASSERT_TRUE (read->XloadXML (xparse ("<SA_LNK DEF_ID=\"290004\" CABLE_COLOR=\"DEFAULT\"/>").get()));
    EXPECT_EQ (read->XgetCableColourName(), "DEFAULT");
}

TEST_F (XSystemLinkTest, EveryKindWritesItsElementAndReadsBackEqual)
{
    // The object ID alone decides the element name that a cable writes.
    const std::pair<KorvelObjectID, const char*> kinds[] = {
        { 290002, "NA_LNK" }, { 290003, "NL_LNK" }, { 290004, "SA_LNK" }, { 290005, "SL_LNK" }, { 290007, "NC_LNK" },
        { 290008, "SC_LNK" }, { 290009, "SE_LNK" }, { 290010, "S232_LNK" }, { 290011, "S485_LNK" }, { 290012, "SPOT_LNK" },
        { 290017, "SUSB_LNK" },
    };
    for (const auto& [id, element] : kinds)
    {
        auto cable = xmakeCable (id);
        ASSERT_NE (cable, nullptr) << id;
        xsetTexts (*cable, { "7", "", "", "", "Blue" });
        const String written = xwriteToText (*cable);
        // A cable without children still gets its end tag on a line of its own, not the short "/>"
        // form.
        EXPECT_EQ (written, "\n<" + String (element) + " DEF_ID=\"" + String (id) + "\" CABLE=\"7\" CABLE_COLOR=\"Blue\">\n</"
                                + String (element) + ">");

        auto read = xmakeCable (id);
        ASSERT_TRUE (read->XloadXML (xparse (written).get()));
        EXPECT_EQ (xwriteToText (*read), written);
    }

    // This kind writes no element name and no end tag, just its attributes and the closing bracket
    // of a start tag.
    auto plain = xmakeCable (90002);
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (xwriteToText (*plain), " DEF_ID=\"90002\">");
}

TEST_F (XSystemLinkTest, PropertyRowsAreReadOnlyOutsideEditingAndOnlyTheirIDsAreTaken)
{
    auto cable = xmakeCable();
    xsetTexts (*cable, { "1", "2", "3", "4", "Lime" });
    const std::pair<KorvelPropertyID, const char*> rows[] = {
        { XSystemLink::C_cableIDProperty, "1" }, { XSystemLink::C_cableTypeProperty, "2" }, { XSystemLink::C_cableLengthProperty, "3" },
        { XSystemLink::C_cableDescProperty, "4" }, { XSystemLink::C_cableColorProperty, "Lime" },
    };
    for (const bool editing : { false, true })
    {
        // A fresh list for each mode, so rows filled in the first pass cannot answer for the
        // second.
        XPropertyDataList list;
        ASSERT_TRUE (cable->XloadPropertyAttributes (list, editing, false));
        for (const auto& [id, value] : rows)
        {
            EXPECT_EQ (list.XgetData (id).toString(), value) << id;
            EXPECT_EQ (list.XgetPropertyDataObject (id).readOnly, ! editing) << id;
        }
    }

    // 33 is none of the five property IDs. The update is refused, and the attributes written next
    // show that the texts kept their values.
    EXPECT_FALSE (xsetText (*cable, static_cast<KorvelPropertyID> (33), "x"));
    EXPECT_EQ (xwriteAttributes (*cable), " DEF_ID=\"290004\" CABLE=\"1\" CABLE_TYPE=\"2\" CABLE_LENGTH=\"3\" CABLE_DESC=\"4\" CABLE_COLOR=\"Lime\"");
}

TEST_F (XSystemLinkTest, ACloneCarriesTheTexts)
{
    auto cable = xmakeCable();
    xsetTexts (*cable, { "1", "2", "3", "4", "Lime" });
    auto copy = xmakeCable();
    // The clone is written into an existing cable of the same kind; the source is the object the
    // method is called on.
    cable->XobjectClone (copy.get(), false);
    EXPECT_EQ (xwriteAttributes (*copy), xwriteAttributes (*cable));
}

TEST_F (XSystemLinkTest, BillOfMaterialsRowsKeepTheirOwnCopiesOfTheTexts)
{
    auto cable = xmakeCable();
    xsetTexts (*cable, { "C-12", "Cat6", "20 m", "Stage to rack", "Red" });

    XBOMData row;
    Array<XBOMData*> list;
    bool added = false;
    // Both numbers are running counters passed by reference. The cable raises its own from 1 to 2
    // and stores the new value in the row, while the equipment number goes into the row as it is.
    int equipment = 3, cables = 1;
    cable->XfillBOMList (&row, false, added, list, false, equipment, cables);
    EXPECT_TRUE (added);
    EXPECT_EQ (cables, 2);
    EXPECT_EQ (row.equipmentNumber, 3);
    EXPECT_EQ (row.cableNumber, 2);

    // The export may run after the cable was edited or deleted.
    xsetTexts (*cable, { "x", "x", "x", "x", "" });
    // From here on the row must live on its own strings; a reference into the cable would dangle.
    cable.reset();
    EXPECT_EQ (StringArray (row.cableID.XgetText(), row.wireType.XgetText(), row.cableLength.XgetText(), row.cableDescription.XgetText()),
               StringArray ("C-12", "Cat6", "20 m", "Stage to rack"));

    auto other = xmakeCable();
    // Without a row there is nothing to number, so the cable counter stays at 2.
    other->XfillBOMList (nullptr, false, added, list, false, equipment, cables);
    EXPECT_EQ (cables, 2);
}

TEST_F (XSystemLinkTest, TheWireIsDrawnInTheColourOfItsName)
{
    // An empty name gives the default wire colour, but a name that is not a known colour gives 0.
    // "DEFAULT" loaded from XML belongs to the second group.
    const std::pair<const char*, uint32> cases[] = {
        { "", 0xFF2020A0u }, { "red", 0xFFFF0000u }, { "Blue", 0xFF0000FFu }, { "black", 0xFF000000u }, { "NoSuchColour", 0u },
        { "DEFAULT", 0u },
    };
    for (const auto& [name, colour] : cases)
    {
        auto cable = xmakeCable();
        ASSERT_TRUE (cable->XloadXMLAttribute (xparse ("<SA_LNK CABLE_COLOR=\"" + String (name) + "\"/>").get()));
        EXPECT_EQ (cable->XgetCableColour (XSystemLink::C_defaultWireColour), colour) << name;

        bool drawn = false;
        // The colour passed to the drawing, 0x123456, must not show up: the wire takes its colour
        // from the name.
        const auto entities = xdrawEntities (*cable, {}, drawn, 0x123456);
        EXPECT_TRUE (drawn);
        ASSERT_FALSE (entities.isEmpty());
        EXPECT_EQ (entities[0].type, "LWPOLYLINE") << name;
        // Group 420 holds a 24-bit colour in decimal, so the alpha byte is masked off: 0xFFFF0000
        // becomes 0xFF0000, written as 16711680.
        EXPECT_EQ (entities[0].xvalue (420), String (static_cast<int> (colour & 0xFFFFFFu))) << name;
    }
}

TEST_F (XSystemLinkTest, TheLabelIsDrawnBesideTheStartAwayFromTheFirstBend)
{
    struct Case { const char* type; const char* id; int bendX; const char* label; int width; int x; };
    // The start lies at x = 1000 + 100 = 1100 and the label keeps a gap of 2. With a bend x of 150
    // the box begins at 1102; with 50 or 100 it ends at 1098, as in 1055 + 43 and 1036 + 62.
    const Case cases[] = {
        { "", "", 150, "", 0, 0 },
        { "", "7", 150, "ID:7", 19, 1102 },
        { "CAT5", "7", 50, "CAT5 ID:7", 43, 1055 },
        { "Speaker & <2>", "", 100, "Speaker & <2>", 62, 1036 },
    };

    // The origin is state of the shared writer and no argument of the drawing, so it is set before
    // the loop and put back to 0 after it.
    auto* writer = XDxfDocWriter::XgetInstance();
    writer->containerOriginX = 1000;
    writer->containerOriginY = 500;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto cable = xmakeCable();
        xsetTexts (*cable, { c.id, c.type, "", "", "" });
        cable->XsetStartPoint (100, 40);
        cable->XsetPoints (0, c.bendX, 10);
        EXPECT_EQ (cable->XgetCableLabel(), c.label);

        bool drawn = false;
        const auto entities = xdrawEntities (*cable, {}, drawn);
        EXPECT_TRUE (drawn);
        const int count = entities.size();
        if (String (c.label).isEmpty())
        {
            for (const auto& entity : entities)
                EXPECT_NE (entity.type, "MTEXT");
            continue;
        }

        // The label is the last thing drawn: first its fill, then the text, which would otherwise
        // be covered by the fill.
        ASSERT_GE (count, 2);
        const auto& fill = entities[count - 2];
        const auto& text = entities[count - 1];
        EXPECT_EQ (fill.type, "HATCH");
        EXPECT_EQ (fill.xvalue (420), String (0xFFFF00));
        EXPECT_EQ (fill.xedgeBox(), Rectangle<float> (static_cast<float> (c.x), 453.0f, static_cast<float> (c.width), 6.0f));
        EXPECT_EQ (text.type, "MTEXT");
        EXPECT_EQ (xdecodeMText (text.xvalue (1)), c.label);
        // The text begins 1 to the right of the box edge and at 456, halfway up the box from 453
        // to 459. Attachment 4 is middle left, which makes that point the middle of the text's
        // left side.
        EXPECT_EQ (StringArray (text.xvalue (10), text.xvalue (20), text.xvalue (41), text.xvalue (71), text.xvalue (420), text.xvalue (40)),
                   StringArray (String (c.x + 1), "456", String (c.width), "4", "0", "5"));
    }
    writer->containerOriginX = writer->containerOriginY = 0;
}

TEST_F (XSystemLinkTest, AFailedLabelFailsTheDrawing)
{
    auto cable = xmakeCable();
    xsetTexts (*cable, { "7", "XLR", "", "", "" });
    // The helper refuses the final write of the drawing. With an ID and a type set, that write
    // belongs to the label, so its failure has to reach the caller.
    EXPECT_TRUE (xreportsACutStream (*cable));
}

TEST_F (XSystemLinkTest, ANetworkAudioCableFromAnAudioPortNamesNoSource)
{
    // The class of a cable comes from its object ID, so an audio port can hold a network-audio cable.
    auto* source = xaddUnit (C_deviceID);
    auto* receiver = xaddUnit (C_deviceID);
    auto* output = source->xaddPort (280004, KorvelIOBehaviorOutput);
    receiver->xaddPort (280002, KorvelIOBehaviorInput);
    // The element is called SA_LNK, but its DEF_ID is that of the NA_LNK kind. It names both units
    // by their component IDs.
    const String text = "<SA_OUT DEF_ID=\"280004\" IO=\"1\"><SA_LNK DEF_ID=\"290002\" SRCID=\"" + String (source->XgetComponentID())
                        + "\" DSTID=\"" + String (receiver->XgetComponentID()) + "\"/></SA_OUT>";
    ASSERT_TRUE (output->XloadXML (xparse (text).get()));
    ASSERT_TRUE (source->XreConnectComponentLinks());

    auto* cable = dynamic_cast<XSystemNetworkAudioLink*> (receiver->XgetInputPoint (0)->XgetInputLink());
    ASSERT_NE (cable, nullptr);
    // Both strings start filled, so empty results prove that the call cleared them and did not
    // just leave them alone.
    String deviceName ("stale"), channelName ("stale");
    cable->XgetConnectedDanteSourceInfo (deviceName, channelName);
    EXPECT_EQ (deviceName, "");
    EXPECT_EQ (channelName, "");
}
