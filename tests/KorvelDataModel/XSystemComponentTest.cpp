/*
 * Checks system components: the ports and pictures they get from the definition table, their
 * reading and writing as XML, their property rows, their rows in a bill of materials and their
 * drawing. The fixture loads the system definitions into the shared library before each test and
 * removes them afterwards, because components look up their ports and pictures there. Most tests
 * place components on the fixture's page, connect them through output ports and compare text
 * written from one object with text written from a second object that has read it. Others check
 * the text or the result of a call directly.
 */
#include "XSystemTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelSystem/XSystemComponent.h"
#include "KorvelID/XBOMData.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XPropertyDataList.h"

using namespace XSystemTest;

namespace
{
    // The library is one instance for the whole process, so definitions added here outlive a test
    // unless they are removed.
    XDefinitionLibraryManager& xmanager()    { return *XDefinitionLibraryManager::XgetInstance(); }

    // Element name and label of each port, in list order.
    StringArray xdescribePorts (XSystemComponent& component, bool inputs)
    {
        StringArray ports;
        const int count = inputs ? component.XgetNumberOfInputConnection() : component.XgetNumberOfOutputConnection();
        for (int i = 0; i < count; ++i)
        {
            // A port of a wrong class or a null port still takes its place in the list, so that a
            // failed comparison shows at which index it sits.
            auto* port = dynamic_cast<XSystemIO*> (inputs ? component.XgetInputPoint (i) : component.XgetOutputPoint (i));
            ports.add (port != nullptr ? port->XgetElementName() + ":" + port->XgetPointLabel() : String ("not a system port"));
        }
        return ports;
    }
}

// The system component library filled from the embedded table, as the controller loads it.
class XSystemComponentTest : public XSystemFixture
{
protected:
    void SetUp() override
    {
        XSystemFixture::SetUp();
        // The returned IDs are kept because TearDown removes exactly these definitions and no
        // others.
        ids = XSystemView::xloadSystemDefinitions();
        // A fatal failure here makes the test framework skip the test body but still run TearDown,
        // so a table of another size is reported once and not as many odd port failures.
        ASSERT_EQ (ids.size(), 72);
    }

    void TearDown() override
    {
        // The reverse order of SetUp: the fixture is taken down while the definitions still exist,
        // and they leave the library last.
        XSystemFixture::TearDown();
        for (auto id : ids)
            xmanager().XremoveDefinition (KorvelDefintionLibrarySystemComponent, id);
    }

    // Adds a component to the page with the given number of additional port groups. The group
    // numbers have to be set before the ports are rebuilt, as the rebuild reads them. Returns null
    // if no component could be made.
    XSystemComponent* xaddComponent (KorvelObjectID id, int inGroups = 0, int outGroups = 0)
    {
        auto* component = xaddNew<XSystemComponent> (*page, id);
        if (component != nullptr)
        {
            EXPECT_TRUE (component->XsetNumberOfInGroup (inGroups));
            EXPECT_TRUE (component->XsetNumberOfOutGroup (outGroups));
            EXPECT_TRUE (component->XreConstructIOPointsFromDefinition());
        }
        return component;
    }

    Array<unsigned int> ids;
};

TEST_F (XSystemComponentTest, KindsBuildTheirPortsFromTheTableAndReadBackEqual)
{
    struct Case { KorvelObjectID id; int in; int out; StringArray inputs; StringArray outputs; const char* picture; };
    // The group numbers do not mean the same for all kinds. 70002 grows an output with each input,
    // so 2 and 0 give two of both; 70008 counts them apart, so 1 and 3 give one input and three
    // outputs. Kinds with fixed ports, such as 70003, take 0 and 0. The in-out ports of 78000 are
    // listed as inputs.
    const Case cases[] = {
        { 70000, 0, 0, {}, {}, "" },
        { 70001, 0, 0, { "SA_IN:Input" }, {}, "Speaker_Symbol_png" },
        { 70003, 0, 0, {}, { "SA_OUT:Left", "SA_OUT:Right" }, "Audio_Symbol_png" },
        { 70002, 2, 0, { "SA_IN:Input 1", "SA_IN:Input 2" }, { "SA_OUT:Output 1", "SA_OUT:Output 2" }, "Amplifier_Symbol_png" },
        { 70008, 1, 3, { "SA_IN:Audio" }, { "SA_OUT:Audio 1", "SA_OUT:Audio 2", "SA_OUT:Audio 3" }, "Audio_Symbol_png" },
        { 70014, 3, 0, { "NA_IN:Channel 1", "NA_IN:Channel 2", "NA_IN:Channel 3" }, {}, "Dante_Symbol_png" },
        { 70019, 2, 0, { "SA_IN:Audio In 1", "SA_IN:Audio In 2" }, { "NA_OUT:Dante Ch. 1", "NA_OUT:Dante Ch. 2" }, "Dante_Symbol_png" },
        { 70018, 0, 1, { "SL_IN:In" }, { "SL_OUT:Out" }, "Logic_Symbol_png" },
        { 78000, 4, 0, { "SE_INOUT:Ethernet 1", "SE_INOUT:Ethernet 2", "SE_INOUT:Ethernet 3", "SE_INOUT:Ethernet 4" }, {}, "Network_Symbol_png" },
        { 75000, 0, 0, { "SA_IN:Input 1" }, { "SA_OUT:Output 1" }, "Amplifier_Symbol_png" },
        { 76000, 0, 0, { "SA_IN:Input" }, {}, "Speaker_Symbol_png" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* component = xaddComponent (c.id, c.in, c.out);
        ASSERT_NE (component, nullptr);
        EXPECT_EQ (xdescribePorts (*component, true).joinIntoString ("|"), c.inputs.joinIntoString ("|"));
        EXPECT_EQ (xdescribePorts (*component, false).joinIntoString ("|"), c.outputs.joinIntoString ("|"));
        EXPECT_EQ (component->XgetComponentImageName(), c.picture);

        // Only the frame of the element is compared with fixed text; the rest is covered by the
        // round trip below.
        const String written = xwriteToText (*component);
        EXPECT_TRUE (written.startsWith ("\n<COMPONENT DEF_ID=\"" + String (c.id) + "\"")) << written;
        EXPECT_TRUE (written.endsWith (">\n</COMPONENT>")) << written;

        // The second component gets no group numbers and no rebuild, so its ports can only come
        // from what the text says.
        auto read = xmake<XSystemComponent> (c.id);
        ASSERT_TRUE (read->XloadXML (xparse (written).get()));
        EXPECT_EQ (xwriteToText (*read), written);
        EXPECT_EQ (xdescribePorts (*read, true).joinIntoString ("|"), c.inputs.joinIntoString ("|"));
    }

    // The partner firm's five further units are drawn without a picture.
    for (KorvelObjectID id = 77000; id <= 77004; ++id)
    {
        auto unit = xmake<XSystemComponent> (id);
        EXPECT_EQ (unit->XgetComponentImageName(), String()) << id;
    }
}

TEST_F (XSystemComponentTest, OnlyTheSystemPortNamesAreReadAsPorts)
{
    auto component = xmake<XSystemComponent> (70000);
    // CARD and LA_IN are elements that a system component does not take as ports. They stand
    // between real ports to show that they are skipped without failing the read or ending it
    // early.
    const String text = "<COMPONENT DEF_ID=\"70000\" CH_OFFSET_DONE=\"TRUE\">"
                        "<NC_IN DEF_ID=\"280007\" PT=\"7\"/><CARD DEF_ID=\"600117\"/><LA_IN DEF_ID=\"280000\"/>"
                        "<SUSB_IN DEF_ID=\"280020\" PT=\"20\"/><SUSB_OUT DEF_ID=\"280020\" PT=\"20\" IO=\"1\"/></COMPONENT>";
    ASSERT_TRUE (component->XloadXML (xparse (text).get()));
    // The text gives no labels, so nothing follows the colons. An entry for LA_IN would show up
    // here as a third input.
    EXPECT_EQ (xdescribePorts (*component, true), StringArray ("NC_IN:", "SUSB_IN:"));
    EXPECT_EQ (xdescribePorts (*component, false), StringArray ("SUSB_OUT:"));

    const String written = xwriteToText (*component);
    // The line breaks are part of the comparison: NC_IN closes on a new line, both SUSB elements
    // on the same one.
    for (const char* element : { "\n<NC_IN DEF_ID=\"280007\" PT=\"7\">\n</NC_IN>", "\n<SUSB_IN DEF_ID=\"280020\" PT=\"20\"></SUSB_IN>",
                                 "\n<SUSB_OUT DEF_ID=\"280020\" PT=\"20\" IO=\"1\"></SUSB_OUT>" })
        EXPECT_TRUE (written.contains (element)) << element;
}

TEST_F (XSystemComponentTest, AWiredSystemViewReadsBackEqualAndReConnected)
{
    auto* amplifier = xaddComponent (70002, 2);
    auto* left = xaddComponent (70001);
    auto* right = xaddComponent (70001);
    amplifier->XsetName ("Amp");
    left->XsetName ("Left");
    right->XsetName ("Right");
    // The output port creates the cable and connects both ends. It is given the component ID and
    // port index of the source and then those of the destination.
    auto* cable = dynamic_cast<XSystemLink*> (
        amplifier->XgetOutputPoint (0)->XcreateNewOutputLink (amplifier->XgetComponentID(), 0, left->XgetComponentID(), 0));
    ASSERT_NE (cable, nullptr);
    // The angle brackets would break the XML if they were written as they are, so the value also
    // tests the escaping.
    var type ("Speaker <2x1.5>");
    ASSERT_TRUE (cable->XupdatePropertyAttributes (XSystemLink::C_cableTypeProperty, type));
    ASSERT_NE (amplifier->XgetOutputPoint (1)->XcreateNewOutputLink (amplifier->XgetComponentID(), 1, right->XgetComponentID(), 0),
               nullptr);

    const String written = xwriteToText (*page);
    EXPECT_TRUE (written.contains ("CABLE_TYPE=\"Speaker &lt;2x1.5&gt;\"")) << written;

    // A new page reads the text, so no cable or component can be shared with the first one.
    auto read = xmake<XTestPage> (C_plainPageID);
    ASSERT_TRUE (read->XloadXML (xparse (written).get()));
    EXPECT_EQ (xwriteToText (*read), written);
    for (auto* speaker : { left, right })
    {
        // Components keep their component IDs when they are read, which is how the copies of the
        // two speakers are found.
        auto* readSpeaker = dynamic_cast<XSystemComponent*> (read->XgetChildComponent (speaker->XgetComponentID()));
        ASSERT_NE (readSpeaker, nullptr);
        auto* arriving = dynamic_cast<XSystemAudioLink*> (readSpeaker->XgetInputPoint (0)->XgetInputLink());
        ASSERT_NE (arriving, nullptr);
        // Equal text alone would not show that the cables were connected again. The source index
        // tells them apart: the left speaker hangs on output 0 of the amplifier, the right one on
        // output 1.
        EXPECT_EQ (arriving->XgetSourceIOObject()->XgetPointIndex(), speaker == left ? 0 : 1);
    }
}

TEST_F (XSystemComponentTest, ManufacturerAndModelRowsAreReadOnlyOutsideEditing)
{
    auto* component = xaddComponent (70001);
    for (const auto& [id, text] : { std::pair<KorvelPropertyID, const char*> { KorvelPropertyManufacturer, "Orrin" },
                                    { KorvelPropertyModel, "SP-4" } })
    {
        var value (text);
        ASSERT_TRUE (component->XupdatePropertyAttributes (id, value));
    }

    // The values are the same in both modes; only the read-only mark follows the editing flag, in
    // the opposite sense.
    for (const bool editing : { false, true })
    {
        XPropertyDataList list;
        ASSERT_TRUE (component->XloadPropertyAttributes (list, editing, false));
        EXPECT_EQ (list.XgetData (KorvelPropertyManufacturer).toString(), "Orrin");
        EXPECT_EQ (list.XgetData (KorvelPropertyModel).toString(), "SP-4");
        EXPECT_EQ (list.XgetPropertyDataObject (KorvelPropertyManufacturer).readOnly, ! editing);
        EXPECT_EQ (list.XgetPropertyDataObject (KorvelPropertyModel).readOnly, ! editing);
    }
}

TEST_F (XSystemComponentTest, BillOfMaterialsRowsCopyMakerAndModelAndNameTheArrivingCable)
{
    auto* amplifier = xaddComponent (75000);
    auto* speaker = xaddComponent (76000);
    for (auto* component : { amplifier, speaker })
    {
        var maker ("Orrin"), model (component == amplifier ? "GA-120" : "CS-4");
        component->XupdatePropertyAttributes (KorvelPropertyManufacturer, maker);
        component->XupdatePropertyAttributes (KorvelPropertyModel, model);
    }
    auto* cable = dynamic_cast<XSystemLink*> (
        amplifier->XgetOutputPoint (0)->XcreateNewOutputLink (amplifier->XgetComponentID(), 0, speaker->XgetComponentID(), 0));
    ASSERT_NE (cable, nullptr);
    var id ("C1");
    cable->XupdatePropertyAttributes (XSystemLink::C_cableIDProperty, id);

    struct Expected { XSystemComponent* component; const char* model; const char* connection; const char* cableID; };
    // Both counters are handed on from row to row, so the numbering continues: two components
    // count as 2 pieces of equipment, and the one arriving cable as 1.
    int equipment = 0, cables = 0;
    Array<int> cableNumbers;
    // The speaker comes first because it has the arriving cable. The amplifier has nothing on its
    // input, so its row says "None" and has no cable ID.
    for (const auto& e : { Expected { speaker, "CS-4", "Input 1(Audio)", "C1" }, Expected { amplifier, "GA-120", "None", "" } })
    {
        XBOMData row;
        Array<XBOMData*> list;
        bool added = false;
        e.component->XfillBOMList (&row, false, added, list, true, equipment, cables);

        // The row outlives later edits of the component.
        var other ("Other");
        e.component->XupdatePropertyAttributes (KorvelPropertyManufacturer, other);
        // The four texts are compared as one list, so a single failure shows the whole row.
        EXPECT_EQ (StringArray (row.manufacturer.XgetText(), row.model.XgetText(), row.inputConnection.XgetText(), row.cableID.XgetText()),
                   StringArray ("Orrin", e.model, e.connection, e.cableID));
        cableNumbers.add (row.cableNumber);
    }
    EXPECT_EQ (equipment, 2);
    EXPECT_EQ (cables, 1);
    // Element 0 is the speaker's row, the first one filled, so its cable gets number 1.
    EXPECT_EQ (cableNumbers[0], 1);

    XLogCapture log;
    bool added = false;
    Array<XBOMData*> list;
    // A null row is logged and otherwise tolerated: the call must return without writing to it.
    speaker->XfillBOMList (nullptr, false, added, list, true, equipment, cables);
    EXPECT_EQ (log.XcountErrorLines ("XSystemComponent::XfillBOMList: null bomData"), 1);
}

TEST_F (XSystemComponentTest, ThePictureIsPlacedInItsBoxBelowTheName)
{
    auto* component = xaddComponent (70001);
    component->XsetComponentX (100);
    component->XsetComponentY (40);
    component->XsetComponentWidth (120);

    bool drawn = false;
    // The drawing's y axis points upwards while the component's points down. With the origin at
    // 500 the component's top edge is at 500 - 40 = 460, and the box for the picture begins below
    // the name at 441.
    const auto entities = xdrawEntities (*component, { 1000, 500 }, drawn);
    EXPECT_TRUE (drawn);
    ASSERT_FALSE (entities.isEmpty());
    // The picture is expected as the last entity, after the frame and the name.
    const auto& image = entities.getLast();
    EXPECT_EQ (image.type, "IMAGE");
    const auto& images = XDxfDocWriter::XgetInstance()->XgetImages();
    ASSERT_EQ (images.size(), 1);
    EXPECT_EQ (images[0]->name, "Speaker_Symbol_png");
    // The entity does not hold the file name but points to the image definition by its handle, so
    // both have to carry the same number.
    EXPECT_EQ (image.xvalue (340), String (static_cast<int> (images[0]->handle)));

    // Box: left 1103, top 441, 116 wide; the picture is centred across it, its top on the box's top.
    const float x = image.xvalue (10).getFloatValue(), y = image.xvalue (20).getFloatValue();
    // Group codes 10 and 20 hold the insertion point, 11 the size of one pixel, 13 and 23 the size
    // in pixels. The drawn size is therefore scale times pixels.
    const float scale = image.xvalue (11).getFloatValue();
    const float width = scale * image.xvalue (13).getFloatValue(), height = scale * image.xvalue (23).getFloatValue();
    EXPECT_GT (width, 0.0f);
    // A picture may be reduced to fit the box but is never enlarged.
    EXPECT_LE (scale, 1.0f);
    // The right edge of the box is 1103 + 116 = 1219. Centred means that the gap on the left
    // equals the gap on the right.
    EXPECT_NEAR (x - 1103.0f, 1219.0f - (x + width), 0.01f);
    // The insertion point is the lower left corner, so the top of the picture is y plus its
    // height.
    EXPECT_NEAR (y + height, 441.0f, 0.01f);

    // A picture that cannot be written fails the drawing.
    EXPECT_TRUE (xreportsACutStream (*component, { 1000, 500 }));
}

TEST_F (XSystemComponentTest, LoopCheckPasteMaskAndPictureWithoutSystemDefinition)
{
    auto* speaker = xaddComponent (70001);
    EXPECT_TRUE (speaker->XcheckLinkLoop (speaker, false, 1));
    // Masked before the comparison, as other container bits may be set as well.
    EXPECT_EQ (speaker->XgetAllowedContainerMask() & XSystemComponent::C_projectContainerBit, XSystemComponent::C_projectContainerBit);

    // The DSP component IDs have no system definition: no picture.
    auto dsp = xmake<XSystemComponent> (65532);
    ASSERT_NE (dsp, nullptr);
    EXPECT_EQ (dsp->XgetComponentImageName(), "");
}

TEST_F (XSystemComponentTest, AGeneratedViewReadsBackWithEveryCableConnected)
{
    // The same seedless call gives a text with 40 cables, the number the count at the end has to
    // reach.
    const String written = XSystemView::xgenerateView (3, 40);
    ASSERT_TRUE (written.isNotEmpty());
    auto view = XSystemView::xnewView();
    ASSERT_TRUE (view->XloadXML (xparse (written).get()));
    EXPECT_EQ (XSystemView::xwriteText (*view), written);

    // Cables are counted where they arrive, so each one counts once. A cable whose source was not
    // found again would still be written correctly, which the text comparison above cannot show.
    int connected = 0;
    for (auto* child : view->XgetAllChildrenArray())
        if (auto* unit = dynamic_cast<XSystemComponent*> (child))
            for (int i = 0; i < unit->XgetNumberOfInputConnection(); ++i)
                if (auto* cable = unit->XgetInputPoint (i)->XgetInputLink())
                    connected += cable->XgetSourceIOObject() != nullptr ? 1 : 0;
    EXPECT_EQ (connected, 40);
}
