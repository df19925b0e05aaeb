/*
 * Checks how a page turns template elements into one element per channel or frequency band when it
 * is expanded for a set of DSP modules. A test puts templates on the page through xaddTemplate,
 * fills the modules array, calls xexpand and reads the page's children back. Fake controls keep
 * what the page told them in a record, while real labels and dials are read through their own
 * getters. The fixture owns the page and two stock modules, and the fake object maker has to be
 * installed before the page is created. Later tests load the page from a resource, write it out
 * and feed it unusable resources.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelDataModel/KorvelControl/XControlDialComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLabelComponent.h"
#include "KorvelID/XLogCapture.h"
#include "../KorvelBaseObject/XDefinitionTestSupport.h"
#include "XFakePanelControls.h"
#include "XModelTestClasses.h"
#include <memory>
#include <vector>

using namespace XFakePanel;

namespace
{
    // The same number appears as DEF_ID in the resource text and in the written element further
    // down, so the three have to change together.
    constexpr KorvelObjectID C_expandablePageID = 130021;

    // One cell of an expanded grid as the page left it; -1 where the page told the control nothing.
    struct XCell
    {
        // The order of these fields is the order of the numbers in each expected cell of the
        // tables below: { 20, 145, 3, -1, -1 } is a control at x 20, y 145 on channel 3, told
        // neither an aux nor a disabled state. disabled is an int rather than a bool so that "not
        // told" (-1) stays distinct from "told enabled" (0).
        int x, y, channel, aux, disabled;
        bool operator== (const XCell& other) const
        {
            return x == other.x && y == other.y && channel == other.channel && aux == other.aux && disabled == other.disabled;
        }
    };

    // Lets gtest print a cell in readable form when a comparison of cell vectors fails. It has to
    // stay in the namespace of XCell, because gtest finds it by argument-dependent lookup.
    std::ostream& operator<< (std::ostream& stream, const XCell& cell)
    {
        return stream << "{x " << cell.x << ", y " << cell.y << ", channel " << cell.channel << ", aux " << cell.aux
                      << ", disabled " << cell.disabled << "}";
    }

    class XExpandableControlPanelTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The maker goes in first, since the page and later the templates are all requested
            // through XcreateObject.
            XBaseObject::XsetTestObjectMaker (&xmakeFake);
            page.reset (dynamic_cast<XExpandableControlPanelContainer*> (XBaseObject::XcreateObject (C_expandablePageID, nullptr, nullptr)));
            ASSERT_NE (page, nullptr);
        }

        void TearDown() override
        {
            // The page is destroyed while the fake maker is still installed; only then is the
            // global hook cleared, so that it does not reach into the next test.
            page.reset();
            XBaseObject::XsetTestObjectMaker (nullptr);
        }

        // Creates an element by ID, gives it its XML attributes and settings, and only then adds
        // it to the page, so the page receives a finished template. The returned pointer is for
        // looking at the element; the tests never delete it. A wrong element type records a
        // failure and gives nullptr.
        template <typename ElementClass>
        ElementClass* xaddTemplate (KorvelObjectID id, const String& attributes, const XControlSettings& settings = {})
        {
            auto* element = dynamic_cast<ElementClass*> (XBaseObject::XcreateObject (id, page.get(), nullptr));
            EXPECT_NE (element, nullptr);
            if (element == nullptr)
                return nullptr;
            xloadAttributes (*element, attributes);
            // Element classes that do not derive from XControlBaseComponent, such as labels, need
            // no settings member: for them this branch is discarded at compile time and the
            // settings argument is ignored.
            if constexpr (std::is_base_of_v<XControlBaseComponent, ElementClass>)
                element->settings = settings;
            page->XaddChild (element);
            return element;
        }

        // Runs the expansion with the current modules array, which a test must fill beforehand.
        // The parameter order differs from that of the page's method: here the physical counts
        // precede the name lists so that most calls can leave the names out. The default -1 is
        // passed on as it is for a physical count the test does not give.
        bool xexpand (int inputs, int outputs, int bands, int offset, int physicalInputs = -1, int physicalOutputs = -1,
                      const Array<String*>* inputNames = nullptr, const Array<String*>* outputNames = nullptr)
        {
            return page->XexpandMultiChannelControlElements (inputs, outputs, bands, offset, inputNames, outputNames,
                                                             physicalInputs, physicalOutputs, modules);
        }

        // Keeps the page's own child order, which the tests rely on: templates come first in the
        // order they were added, followed by the copies.
        template <typename ElementClass>
        Array<ElementClass*> xchildren() const
        {
            Array<ElementClass*> found;
            for (auto* child : page->XgetAllChildrenArray())
                if (auto* element = dynamic_cast<ElementClass*> (child))
                    found.add (element);
            return found;
        }

        // Reads the position from the control itself but channel, aux and disabled state from its
        // record, so a cell shows both the layout and the calls the page made.
        std::vector<XCell> xcontrolCells() const
        {
            std::vector<XCell> cells;
            for (auto* control : xchildren<XFakeControl>())
                cells.push_back ({ control->XgetComponentX(), control->XgetComponentY(), control->record.channel,
                                   control->record.aux, control->record.disabled });
            return cells;
        }

        std::unique_ptr<XExpandableControlPanelContainer> page;
        // The number before the DSP type is the device project ID and the last one the component
        // ID, which is how the assertions on moduleID and deviceProjectID tell the modules apart.
        XFakeModule taldorModule { "Input 1", "INPUT", 7, KorvelDSPTypeTaldor, 21 };
        XFakeModule cabrelonModule { "Input 2", "INPUT", 8, KorvelDSPTypeCabrelon, 22 };
        // Holds plain pointers to modules owned by the fixture or by the test body, so a module
        // has to live as long as the expansions and calls on the page that use it.
        Array<XCompilableComponent*> modules;
    };
}

//==============================================================================
TEST_F (XExpandableControlPanelTest, EachTemplateBecomesOneControlPerCellOfItsGrid)
{
    // One row of the table: a template, the figures it is expanded with, and the cells expected
    // afterwards in child order.
    struct Case
    {
        const char* name;
        String attributes;
        XControlSettings settings;
        // Chooses the stock module the template is expanded for: true takes cabrelonModule, false
        // taldorModule.
        bool cabrelonModule;
        int inputs, outputs, bands, offset, physicalInputs, physicalOutputs;
        std::vector<XCell> cells;
        // Number of refusal lines expected in the log. It also decides the offline check in the
        // loop, because a refused template is expected to have no offline module.
        int refusalLines;
    };

    // The row step is the height plus MULTI_Y_OFFSET, 40 + 5 = 45. With eight inputs the rows run
    // from y 100 to 100 + 7 x 45 = 415, and with offset 2 the channels run from 2 to 9.
    const String dial = "X=\"20\" Y=\"100\" WIDTH=\"60\" HEIGHT=\"40\" CHANNEL_DIRECTION=\"Vertical\" MULTI_Y_OFFSET=\"5\"";
    // Steps are 40 + 5 = 45 across and 20 + 3 = 23 down. Without a CHANNEL_DIRECTION the channels
    // run across the page, so four of them sit at x 0, 45, 90 and 135.
    const String tile = "X=\"0\" Y=\"0\" WIDTH=\"40\" HEIGHT=\"20\" MULTI_X_OFFSET=\"5\" MULTI_Y_OFFSET=\"3\"";
    const char* const refusal = "XExpandableControlPanelContainer->XexpandMultiChannelControlElements: "
                                "Cannot expand object with more than 1 DSP parameters";

    // In the 4 x 2 grid, input 2 and output 1 land at x 1 x 45 = 45 and y 2 x 23 = 46, on channel
    // 2 x 2 + 1 + 10 = 15. The aux grid has the same offset of 10, yet its channels start at 0:
    // there the offset is not added. With 4 physical inputs, channels 0 to 3 are told they are
    // enabled and 4 to 7 that they are disabled. In the unflagged rows, output channel 3 lies
    // beyond 2 physical outputs and is disabled, while 255 is exempt from that comparison.
    const Case cases[] = {
        { "eight dial rows down the page", dial + " PER_INPUT=\"TRUE\"", {}, false, 8, 0, 0, 2, -1, -1,
          { { 20, 100, 2, -1, -1 }, { 20, 145, 3, -1, -1 }, { 20, 190, 4, -1, -1 }, { 20, 235, 5, -1, -1 },
            { 20, 280, 6, -1, -1 }, { 20, 325, 7, -1, -1 }, { 20, 370, 8, -1, -1 }, { 20, 415, 9, -1, -1 } }, 0 },
        { "the input count stands in for no outputs", tile + " PER_OUTPUT=\"TRUE\"", {}, false, 4, 0, 0, 0, -1, -1,
          { { 0, 0, 0, -1, -1 }, { 45, 0, 1, -1, -1 }, { 90, 0, 2, -1, -1 }, { 135, 0, 3, -1, -1 } }, 0 },
        { "4 x 2 cells on channel i x 2 + j + offset", tile + " PER_INPUT=\"TRUE\" PER_OUTPUT=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\"",
          {}, false, 4, 2, 0, 10, -1, -1,
          { { 0, 0, 10, -1, -1 }, { 45, 0, 11, -1, -1 }, { 0, 23, 12, -1, -1 }, { 45, 23, 13, -1, -1 },
            { 0, 46, 14, -1, -1 }, { 45, 46, 15, -1, -1 }, { 0, 69, 16, -1, -1 }, { 45, 69, 17, -1, -1 } }, 0 },
        { "aux grid: row is the channel, column the aux", tile + " PER_INPUT=\"TRUE\" PER_OUTPUT=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\"",
          { {}, true }, false, 2, 2, 0, 10, -1, -1,
          { { 0, 0, 0, 0, -1 }, { 45, 0, 0, 1, -1 }, { 0, 23, 1, 0, -1 }, { 45, 23, 1, 1, -1 } }, 0 },
        { "per card: one cell in its own place", "X=\"30\" Y=\"40\" WIDTH=\"50\" HEIGHT=\"50\" PER_CARD=\"TRUE\"", {}, false,
          4, 4, 0, 7, -1, -1, { { 30, 40, 7, -1, -1 } }, 0 },
        { "physical inputs 4 of 8 on a Cabrelon module", dial + " PER_INPUT=\"TRUE\"", {}, true, 8, 0, 0, 0, 4, -1,
          { { 20, 100, 0, -1, 0 }, { 20, 145, 1, -1, 0 }, { 20, 190, 2, -1, 0 }, { 20, 235, 3, -1, 0 },
            { 20, 280, 4, -1, 1 }, { 20, 325, 5, -1, 1 }, { 20, 370, 6, -1, 1 }, { 20, 415, 7, -1, 1 } }, 0 },
        { "all physical inputs present", dial + " PER_INPUT=\"TRUE\"", {}, true, 3, 0, 0, 0, 3, -1,
          { { 20, 100, 0, -1, 0 }, { 20, 145, 1, -1, 0 }, { 20, 190, 2, -1, 0 } }, 0 },
        { "two parameters stay one element", dial + " PER_INPUT=\"TRUE\"", { {}, false, 2 }, false, 3, 0, 0, 0, -1, -1,
          { { 20, 100, -1, -1, -1 } }, 3 },
        { "no flag: an unbound output channel is disabled", "X=\"5\" Y=\"6\" WIDTH=\"10\" HEIGHT=\"10\"", { {}, false, 1, 0, 3 },
          false, 4, 4, 0, 0, -1, 2, { { 5, 6, -1, -1, 1 } }, 0 },
        { "no flag: channel 255 stays enabled", "X=\"5\" Y=\"6\" WIDTH=\"10\" HEIGHT=\"10\"", { {}, false, 1, 0, 255 },
          false, 4, 4, 0, 0, -1, 2, { { 5, 6, -1, -1, 0 } }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // gtest has already called SetUp once for the whole test and will call TearDown once more
        // at its end. The calls in the loop give each case a fresh page, so no template or copy
        // carries over from the previous row.
        SetUp();
        modules = { c.cabrelonModule ? &cabrelonModule : &taldorModule };
        auto* control = xaddTemplate<XFakeControl> (C_controlID, c.attributes, c.settings);
        ASSERT_NE (control, nullptr);

        XLogCapture log;
        EXPECT_TRUE (xexpand (c.inputs, c.outputs, c.bands, c.offset, c.physicalInputs, c.physicalOutputs));
        EXPECT_EQ (log.XcountErrorLines (refusal), c.refusalLines);

        EXPECT_EQ (xcontrolCells(), c.cells);
        const auto controls = xchildren<XFakeControl>();
        ASSERT_FALSE (controls.isEmpty());
        // The template is not replaced by the expansion. It stays the first child and serves as
        // the first cell, so only the elements after it report themselves as expanded.
        EXPECT_EQ (controls.getFirst(), control);
        EXPECT_FALSE (control->XisExpandedComponent());
        for (auto* copy : controls)
        {
            EXPECT_EQ (copy->XisExpandedComponent(), copy != control);
            // With a single module, each cell is tied to it although most rows leave the module
            // definition name in the settings empty.
            EXPECT_EQ (copy->record.moduleID, modules[0]->XgetComponentID());
            EXPECT_EQ (copy->record.deviceProjectID, modules[0]->XgetAssociatedDeviceProjectID());
            EXPECT_EQ (copy->record.moduleName, modules[0]->XgetComponentName());
            // A template that cannot be split is never bound for offline values.
            EXPECT_EQ (copy->record.offlineModule, c.refusalLines == 0 ? modules[0] : nullptr);
        }
        // The template's own cell is bound to the module's processor family.
        EXPECT_EQ (control->record.dspType, modules[0]->XgetDSPDeviceType());

        // The page fits its children with a margin of 10.
        int width = 0, height = 0;
        page->XdetermineMinimumContainerSize (width, height);
        EXPECT_EQ (page->XgetContainerWidth(), width + 10);
        EXPECT_EQ (page->XgetContainerHeight(), height + 10);
        TearDown();
    }
}

TEST_F (XExpandableControlPanelTest, SameFiguresChangeNothingAndOtherFiguresReplaceThePreviousCopies)
{
    modules = { &taldorModule };
    auto* control = xaddTemplate<XFakeControl> (C_controlID, "X=\"0\" Y=\"0\" WIDTH=\"50\" HEIGHT=\"20\" PER_INPUT=\"TRUE\" "
                                                             "CHANNEL_DIRECTION=\"Vertical\"");
    // The array holds pointers, not strings, so name has to outlive the calls that receive it. The
    // null entry stands for an input without a name.
    String name ("Left");
    Array<String*> names { &name, nullptr };

    ASSERT_TRUE (xexpand (2, 0, 0, 0, -1, -1, &names));
    ASSERT_EQ (page->XgetNumberOfChild(), 2);
    auto* firstCopy = xchildren<XFakeControl>()[1];

    // The user resized the page; the same figures and names again keep everything as it is.
    page->XsetContainerSize (999, 888);
    // Names are compared by content, not by address, and a null entry counts the same as an empty
    // string. Otherwise this second list would look like a change and the copies would be rebuilt.
    String sameName ("Left"), empty;
    Array<String*> sameNames { &sameName, &empty };
    EXPECT_TRUE (xexpand (2, 0, 0, 0, -1, -1, &sameNames));
    EXPECT_EQ (page->XgetContainerWidth(), 999);
    EXPECT_EQ (page->XgetNumberOfChild(), 2);
    EXPECT_EQ (xchildren<XFakeControl>()[1], firstCopy);

    // A changed name is other figures.
    String otherName ("Right");
    Array<String*> otherNames { &otherName, nullptr };
    EXPECT_TRUE (xexpand (2, 0, 0, 0, -1, -1, &otherNames));
    EXPECT_NE (page->XgetContainerWidth(), 999);
    EXPECT_FALSE (xchildren<XFakeControl>().contains (firstCopy));

    // One more input: the copies are made anew, none is left over from before.
    EXPECT_TRUE (xexpand (3, 0, 0, 0, -1, -1, &otherNames));
    const auto controls = xchildren<XFakeControl>();
    ASSERT_EQ (controls.size(), 3);
    EXPECT_EQ (controls[0], control);
    for (int index = 0; index < controls.size(); ++index)
    {
        // The step is the height of 20 alone, as the template sets no MULTI_Y_OFFSET: y is 0, 20
        // and 40. The display order is numbered along with the cells, with the template at 0.
        EXPECT_EQ (controls[index]->XgetComponentY(), index * 20);
        EXPECT_EQ (controls[index]->XgetDisplayOrder(), index);
    }

    // The removals and additions are steps of the page's undo history.
    EXPECT_FALSE (page->XisUndoBufferEmpty());
}

TEST_F (XExpandableControlPanelTest, SeveralModulesAreMatchedByModuleDefinitionName)
{
    XFakeModule gain ("Gain 3", "GAIN", 4, KorvelDSPTypeTaldor, 31);
    XFakeModule mixer ("Mixer 1", "MIXER", 5, KorvelDSPTypeCabrelon, 32);
    // The matching module is second in the array, so simply taking the first one would fail the
    // checks on onMixer.
    modules = { &gain, &mixer };

    const String attributes = "X=\"0\" Y=\"0\" WIDTH=\"10\" HEIGHT=\"10\"";
    // The first field of the settings is the module definition name the page looks for; it
    // corresponds to the second argument of XFakeModule, not to its display name.
    auto* onMixer = xaddTemplate<XFakeControl> (C_controlID, attributes, { "MIXER" });
    auto* onNothing = xaddTemplate<XFakeControl> (C_controlID, attributes, { "DELAY" });

    EXPECT_TRUE (xexpand (2, 2, 0, 0));

    EXPECT_EQ (onMixer->record.moduleID, 32);
    EXPECT_EQ (onMixer->record.deviceProjectID, 5);
    // Unlike an expansion for one module, an expansion for several leaves the module name empty
    // even on a control that found its match.
    EXPECT_EQ (onMixer->record.moduleName, String());
    EXPECT_EQ (onMixer->record.dspType, KorvelDSPTypeCabrelon);
    EXPECT_EQ (onMixer->record.offlineModule, &mixer);

    // Without a match both IDs are 0, but a processor family is still set, and the offline
    // connection is still made once, with a null module.
    EXPECT_EQ (onNothing->record.moduleID, 0);
    EXPECT_EQ (onNothing->record.deviceProjectID, 0);
    EXPECT_EQ (onNothing->record.dspType, KorvelDSPTypeCabrelon);
    EXPECT_EQ (onNothing->record.offlineModule, nullptr);
    EXPECT_EQ (onNothing->record.offlineConnections, 1);

    // The notice goes to each module the page was expanded for, including gain, which no control
    // on this page is matched to.
    page->XsetAssociatedCompilableComponentModified();
    EXPECT_TRUE (gain.parentModified);
    EXPECT_TRUE (mixer.parentModified);
}

TEST_F (XExpandableControlPanelTest, RangesFollowTheCountsAndGraphsTakeTheBandCount)
{
    modules = { &taldorModule };
    // The new maximum is DYN_MAX_OFFSET plus the count minus 1, with an offset of 0 when the
    // attribute is absent. This template carries two rules; with one output, the output rule would
    // have given 1 + 1 - 1 = 1 instead of 3.
    auto* inputMax = xaddTemplate<XFakeControl> (C_controlID, "DYN_INPUT_MAX=\"TRUE\" DYN_MAX_OFFSET=\"1\" DYN_OUTPUT_MAX=\"TRUE\"");
    auto* outputMax = xaddTemplate<XFakeControl> (C_controlID, "DYN_OUTPUT_MAX=\"TRUE\" DYN_OUTPUT_LABEL=\"TRUE\"");
    auto* bandMax = xaddTemplate<XFakeControl> (C_controlID, "DYN_FREQ_MAX=\"TRUE\" DYN_MAX_OFFSET=\"-1\"");
    // The graph has no DYN_ attribute and still receives the band count.
    auto* graph = xaddTemplate<XFakeGraph> (C_graphID, "X=\"0\" Y=\"0\" WIDTH=\"200\" HEIGHT=\"100\"");
    auto* labelled = xaddTemplate<XFakeDrawing> (C_drawingID, "DYN_INPUT_MAX=\"TRUE\" DYN_INPUT_LABEL=\"TRUE\"");

    String in1 ("Mic 1"), in2 ("Mic 2"), out1 ("Main");
    // The third input has no name. It must still take a place in the display names, as an empty
    // string, so that list positions keep matching channel numbers.
    Array<String*> inputNames { &in1, &in2, nullptr }, outputNames { &out1 };
    EXPECT_TRUE (xexpand (3, 1, 10, 0, -1, -1, &inputNames, &outputNames));

    EXPECT_EQ (inputMax->record.rawMaximum, 3);     // first rule only: 1 + 3 - 1
    EXPECT_EQ (outputMax->record.rawMaximum, 0);    // 0 + 1 - 1
    EXPECT_EQ (outputMax->XgetDynamicDisplayNames(), StringArray ("Main"));
    EXPECT_EQ (bandMax->record.rawMaximum, 8);      // -1 + 10 - 1
    EXPECT_EQ (graph->record.bandCount, 10);
    EXPECT_EQ (labelled->XgetDynamicDisplayNames(), StringArray ({ "Mic 1", "Mic 2", "" }));
}

TEST_F (XExpandableControlPanelTest, LabelCopiesTakeTheirChannelsNamesAndNumbers)
{
    constexpr KorvelObjectID labelID = 112100;
    modules = { &taldorModule };
    // The text is a fallback: a channel with a name shows that name, and #i is replaced by the
    // channel number counted from 1. A null and an empty name both lead to the fallback, which
    // gives "Ch 2" and "Ch 3".
    xaddTemplate<XDrawingLabelComponent> (labelID, "X=\"0\" Y=\"0\" WIDTH=\"80\" HEIGHT=\"20\" PER_INPUT=\"TRUE\" "
                                                   "CHANNEL_DIRECTION=\"Vertical\" DYNAMIC_LABEL_TEXT=\"Ch #i\"");
    // Expanded over the ten bands rather than the inputs; each label takes the frequency of its
    // own band, from 31.5 up to 16K.
    xaddTemplate<XDrawingLabelComponent> (labelID, "X=\"100\" Y=\"0\" WIDTH=\"40\" HEIGHT=\"20\" PER_FREQUENCY=\"TRUE\" "
                                                   "DYNAMIC_LABEL_TEXT=\"#GEQFrequency\"");

    String mic ("Mic"), empty;
    Array<String*> inputNames { &mic, nullptr, &empty };
    EXPECT_TRUE (xexpand (3, 0, 10, 0, -1, -1, &inputNames));

    StringArray texts;
    for (auto* label : xchildren<XDrawingLabelComponent>())
        texts.add (label->XgetLabelText());
    // Template first, then the copies in the order they were made.
    EXPECT_EQ (texts, StringArray ({ "Mic", "31.5", "Ch 2", "Ch 3", "63", "125", "250", "500", "1K", "2K", "4K", "8K", "16K" }));
}

TEST_F (XExpandableControlPanelTest, FiguresBeyondAModulesPointsAreCut)
{
    modules = { &taldorModule };
    // With a height of 0 the row step is exactly 2000000000. Row 1 still fits into an int, but row
    // 2 would be at 4000000000, past the limit of 2147483647, so the later rows meet the limit.
    xaddTemplate<XFakeControl> (C_controlID, "PER_INPUT=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\" WIDTH=\"1\" HEIGHT=\"0\" "
                                             "MULTI_Y_OFFSET=\"2000000000\"");

    XLogCapture log;
    EXPECT_TRUE (xexpand (100000, 0, 0, 0));
    EXPECT_EQ (log.XcountLinesContaining ("input count 100000 cut to 256"), 1);
    const auto controls = xchildren<XFakeControl>();
    ASSERT_EQ (controls.size(), XExpandableControlPanelContainer::C_maxChannelCount);
    // Positions past the int range stop at its end rather than wrap, and so does the page.
    EXPECT_EQ (controls[1]->XgetComponentY(), 2000000000);
    EXPECT_EQ (controls.getLast()->XgetComponentY(), std::numeric_limits<int>::max());
    // The page height is the lowest edge plus the margin of 10, so that sum has to stop at the
    // limit as well.
    EXPECT_EQ (page->XgetContainerHeight(), std::numeric_limits<int>::max());
}

TEST_F (XExpandableControlPanelTest, ATemplateFromItsResourceExpandsForTheModule)
{
    // The template names a vertical slider bound to one parameter of the module.
    bool loaded = false;
    {
        // The resource is registered only inside this block, while loaded is declared outside it.
        // The check and the expansion therefore run after the scope has ended, on what the page
        // read from the text.
        XDefinitionTest::XResourceScope resources;
        resources.Xadd ("Korvel_Gain_xml",
                        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>"
                        "<KORVEL_HEADER XML_TYPE=\"4\"></KORVEL_HEADER>"
                        "<EXPANABLE_PANEL DEF_ID=\"130021\" NAME=\"Gain\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"600\">"
                        "<COMPONENT DEF_ID=\"112001\" COMP_ID=\"1\" X=\"10\" Y=\"100\" WIDTH=\"60\" HEIGHT=\"40\""
                        " PER_INPUT=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\" MULTI_Y_OFFSET=\"5\">"
                        "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"INPUT\" MID=\"0\" MT=\"0\" C=\"0\" A=\"0\" P=\"1\"/>"
                        "</COMPONENT></EXPANABLE_PANEL></KORVEL>");
        loaded = page->XloadContainerXMLFromResource ("Korvel_Gain_xml");
    }
    ASSERT_TRUE (loaded);
    EXPECT_EQ (page->XgetComponentName(), String ("Gain"));

    modules = { &taldorModule };
    EXPECT_TRUE (xexpand (3, 0, 0, 4));

    std::vector<XCell> cells;
    for (auto* copy : xchildren<XControlDialComponent>())
    {
        EXPECT_EQ (copy->XgetObjectID(), 112001);
        // These are real dials without a record, so aux and disabled are filled with -1 by hand to
        // fit the cell type. The channels are the offset of 4 plus the row, and the rows are 40 +
        // 5 apart.
        cells.push_back ({ copy->XgetComponentX(), copy->XgetComponentY(), (int) copy->XgetDSPParameterChannelID(), -1, -1 });
    }
    EXPECT_EQ (cells, (std::vector<XCell> { { 10, 100, 4, -1, -1 }, { 10, 145, 5, -1, -1 }, { 10, 190, 6, -1, -1 } }));

    // The page is attached to its module without becoming one of its children.
    page->XattachPanelToParent (&taldorModule);
    EXPECT_EQ (page->XgetParent(), &taldorModule);
}

TEST_F (XExpandableControlPanelTest, TheElementIsWrittenUnderItsTag)
{
    page->XsetName ("Gain");
    const String text = XModelTest::xwriteToText (*page);
    // The tag is spelled EXPANABLE_PANEL here and in the resource text above; changing it in one
    // direction only would stop written panels from being read back.
    EXPECT_TRUE (text.startsWith ("\n<EXPANABLE_PANEL DEF_ID=\"130021\"")) << text;
    EXPECT_TRUE (text.endsWith ("\n</EXPANABLE_PANEL>")) << text;
}

TEST_F (XExpandableControlPanelTest, TemplateResourcesThatCannotBeReadAreRefused)
{
    struct Case { const char* resource; const char* line; };
    // The two names fail at different stages: the first at parsing, the second when the expected
    // node is looked up. Both run against the same page, which has to be left without children
    // after either failure.
    for (const Case c : { Case { "NoSuchPanel_xml", "XExpandableControlPanelContainer->XloadContainerXMLFromResource: "
                                                    "Cannot Parse XML from resource:NoSuchPanel_xml *** Error : " },
                          Case { "MiniPanel_CAB_W4_xml", "XExpandableControlPanelContainer->XloadContainerXMLFromResource: "
                                                         "Node NOT found:" } })
    {
        XLogCapture log;
        EXPECT_FALSE (page->XloadContainerXMLFromResource (c.resource));
        EXPECT_EQ (log.XcountLinesContaining (c.line), 1) << log.XgetText();
        EXPECT_EQ (page->XgetNumberOfChild(), 0);
    }
}
