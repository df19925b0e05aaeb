/*
 * Checks the DXF text and the web script that model components write about themselves. Small test
 * classes answer what a drawing asks, xplace gives a component its ID and place, and xdraw turns
 * the output into a list of entities whose group values are compared. Component y grows downwards
 * and drawing y upwards, so an expected height is the origin's y less the component's y. For web
 * output, XWebScope registers the definition a component needs and xwebScript returns what reached
 * the script stream. The last two tests call the XDxfDocWriter primitives directly.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "support/FakeProjectContainer.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingComponent.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLabelText.h"
#include "XCompilableStandIn.h"
#include "XDxfTestSupport.h"
#include "XModelTestClasses.h"

using namespace XModelTest;
using namespace XDxfTest;

namespace
{
    //==============================================================================
    // An IO card of the DSP schematic with the answers the drawing asks for.
    class XTestAudioCard : public XCompilableStandIn<XDSPAudioPhysicalIOCardComponent>
    {
    public:
        bool XisValidModule() override                   { return true; }
        bool XreConnectComponentLinks() override         { return true; }
        XComponent* XgetOutputLinkComponent (unsigned short, int, unsigned short, int) override          { return nullptr; }
        XComponent* XgetInputAndOutputLinkComponent (unsigned short, int, unsigned short, int) override  { return nullptr; }
        bool XcheckLinkTagName (String&, XComponent*) override                                            { return true; }
        int XgetCardSlotNumber() override    { return slot; }
        bool XisInputCard() override         { return input; }
        int XgetIOBehaviour() override       { return behaviour; }
        int XgetAudioCardType() override     { return cardType; }

        // The defaults are an input card in slot 3, the first row of the table in the fill test.
        // Tests set these fields directly between placing the card and drawing it, since the
        // overrides read them afresh at each call.
        int slot = 3, behaviour = 1, cardType = 0;
        bool input = true;
    };

    class XTestModule : public XCompilableStandIn<XDSPModuleComponent>
    {
    public:
        bool XisValidModule() override                   { return valid; }
        bool XreConnectComponentLinks() override         { return true; }
        XComponent* XgetOutputLinkComponent (unsigned short, int, unsigned short, int) override          { return nullptr; }
        XComponent* XgetInputAndOutputLinkComponent (unsigned short, int, unsigned short, int) override  { return nullptr; }
        bool XcheckLinkTagName (String&, XComponent*) override                                            { return true; }
        // Tells the two module fills apart: the same module is drawn once with true and once with
        // false.
        bool valid = true;
    };

    class XTestDrawing : public XDrawingComponent {};

    class XTestProject : public korveltest::FakeProjectContainer
    {
    public:
        XTestProject()    { allowedChildTags = C_pageTags; allowedChildTagCount = 2; }
        const String& XgetProjectCompanyName() override       { return company; }
        const String& XgetProjectCompanyAddress() override    { return address; }
        const String& XgetProjectAuthor() override            { return author; }
        String XgetProjectDeviceModuleName (unsigned short, unsigned short) override                    { return {}; }
        String XgetProjectDeviceModuleParamName (unsigned short, unsigned short, unsigned char) override { return {}; }
        unsigned short XgetProjectOptionMasterDevicePermID (int) override                              { return 0; }
        XProjectPresetContainer* XgetProjectPresetContainer() override    { return nullptr; }
        // Held as members because the accessors return references to them. A test can therefore
        // change a text in place and draw the same document again without rebuilding the project.
        String company { "Korvel Audio" }, address { "1 Quay" }, author { "Ann" };
    };

    template <typename ComponentClass>
    std::unique_ptr<ComponentClass> xplace (int x, int y, int w, int h, XBaseObject* parent = nullptr)
    {
        // The ID and the parent are in place before XobjectInitialize runs, and the size is set
        // after it, so that initialising can't undo the size. The ID 6100700 is the one XWebScope
        // defines; without that scope the component has no definition and its web entry is
        // refused.
        auto component = std::make_unique<ComponentClass>();
        component->XreMapObjectID (6100700);
        component->xreParentObject (parent);
        component->XobjectInitialize();
        component->XsetComponentSizeAndPosition (x, y, w, h);
        return component;
    }
}

class XDrawingOutputTest : public XModelFixture {};

TEST_F (XDrawingOutputTest, PlainComponentIsAGreyBoxWithItsBorderTurnedOverTheOrigin)
{
    // xdraw without an origin draws from (50, 50). The leaf at (100, 70) therefore has its
    // top-left corner at x = 50 + 100 = 150 and y = 50 - 70 = -20. It gives two entities, the
    // filled area and then its outline, and they take the handles 1000 and 1001 in that order.
    auto leaf = xplace<XTestDragLeaf> (100, 70, 40, 30);
    const auto entities = xdraw (*leaf);
    ASSERT_EQ (entities.size(), 2u);

    EXPECT_EQ (entities[0].type, String ("HATCH"));
    EXPECT_EQ (entities[0].Xget ("5"), String ("1000"));
    EXPECT_EQ (entities[0].Xget ("420"), String (0x808080));
    // The index 1 asks for the second group 10 of the hatch, as the first one is not an arc
    // centre. With a corner radius of 5 the centre lies at 150 + 5 = 155 and -20 - 5 = -25.
    EXPECT_EQ (entities[0].Xget ("10", 1), String ("155"));    // first arc centre: x + r with x = 50 + 100
    EXPECT_EQ (entities[0].Xget ("20", 1), String ("-25"));    // y - r with y = 50 - 70

    EXPECT_EQ (entities[1].type, String ("LWPOLYLINE"));
    EXPECT_EQ (entities[1].Xget ("5"), String ("1001"));
    EXPECT_EQ (entities[1].Xpoint (0), Point<int> (150, -25));   // (x, y - r) of the rounded outline
    EXPECT_EQ (entities[1].Xget ("420"), String (0x2F4F4F));      // darkslategrey

    // The same colour in capitals gives the same value, so names are matched without regard to
    // case. A name that isn't known gives white instead of keeping the former colour or failing
    // the drawing.
    var border (String ("DARKSLATEGREY"));
    leaf->XupdatePropertyAttributes (KorvelPropertyBorderColor, border);
    EXPECT_EQ (xdraw (*leaf)[1].Xget ("420"), String (0x2F4F4F));
    var unknown (String ("NoSuchColour"));
    leaf->XupdatePropertyAttributes (KorvelPropertyBorderColor, unknown);
    EXPECT_EQ (xdraw (*leaf)[1].Xget ("420"), String (0xFFFFFF));
}

TEST_F (XDrawingOutputTest, ModulesAndCardsAreFilledByKindAndCardsLabelled)
{
    // Entity 0 is the fill of the box, so its group 420 shows the colour chosen for the kind. A
    // valid module is grey and an invalid one dark red. Entities 2 and 3 belong to the name strip,
    // which is why index 2 is a hatch here but a text on a card.
    auto module = xplace<XTestModule> (0, 0, 60, 40);
    EXPECT_EQ (xdraw (*module)[0].Xget ("420"), String (0x555555));
    module->valid = false;
    // A module is a named component: its box, then the name strip, and no label.
    const auto invalid = xdraw (*module);
    ASSERT_EQ (invalid.size(), 4u);
    EXPECT_EQ (invalid[0].Xget ("420"), String (0x5A0A0A));
    EXPECT_EQ (invalid[2].type, String ("HATCH"));

    struct Case { int slot, cardType; bool input; int behaviour; int fill; const char* label; };
    // Only input, card type, behaviour and slot vary. Types 0, 1 and 2 have fills of their own,
    // and the unlisted type 7 falls back to the fill of type 0. An output card of type 0 is filled
    // differently from an input card. Slots 31 and 32 show a fixed text instead of "S" and the
    // number, and slot 32 also has its own fill although its type is 0.
    const Case cases[] = {
        { 3, 0, true, 1, 0x60A060, "S3" },  { 3, 0, false, 1, 0x8273FF, "S3" }, { 4, 1, true, 1, 0x808080, "S4" },
        { 5, 2, true, 1, 0xC0C0C0, "S5" },  { 6, 7, true, 1, 0x60A060, "S6" },  { 31, 0, true, 1, 0x60A060, "Dante" },
        { 32, 0, true, 1, 0xC0C0FF, "Action Trigger" },
    };

    for (const auto& c : cases)
    {
        auto card = xplace<XTestAudioCard> (100, 40, 80, 60);
        card->slot = c.slot; card->cardType = c.cardType; card->input = c.input; card->behaviour = c.behaviour;
        const auto entities = xdraw (*card);
        ASSERT_EQ (entities.size(), 5u) << c.slot;   // box, label, then the name strip
        EXPECT_EQ (entities[0].Xget ("420"), String (c.fill)) << c.slot;
        EXPECT_EQ (entities[2].type, String ("MTEXT"));
        EXPECT_EQ (entities[2].Xget ("1"), xunicode (c.label)) << c.slot;
        EXPECT_EQ (entities[2].Xget ("420"), String (0xFFFFFF));
        EXPECT_EQ (entities[2].Xget ("40"), String ("11"));   // font size 15 - 4
        // Integer arithmetic: 150 + (80 - 15) / 2 = 150 + 32 = 182. Writing the expected value
        // with a real division would give 182.5 and fail.
        EXPECT_EQ (entities[2].Xget ("10"), String (150 + (80 - 15) / 2));
    }

    auto source = xplace<XTestAudioCard> (100, 40, 80, 60);
    // Behaviour 0 is set on an otherwise default card, so the shift is the one difference: 150 +
    // 22 + 32 = 204 instead of 182.
    source->behaviour = 0;   // the label box moves 22 to the right
    EXPECT_EQ (xdraw (*source)[2].Xget ("10"), String (150 + 22 + (80 - 15) / 2));
}

// An element with nothing to draw still reports success. The result is checked through the extra
// argument, because an empty list alone could also come from a failed drawing. The handle stays at
// 1000, so no number is used up for an entity that wasn't written.
TEST_F (XDrawingOutputTest, DrawingElementsDrawNothingAtThisLevel)
{
    auto element = xplace<XTestDrawing> (10, 10, 40, 40);
    unsigned int handle = 1000;
    bool drawn = false;
    EXPECT_TRUE (xdraw (*element, { 0, 0 }, handle, &drawn).isEmpty());
    EXPECT_TRUE (drawn);
    EXPECT_EQ (handle, 1000u);
}

TEST_F (XDrawingOutputTest, NamedComponentAddsItsNameStrip)
{
    auto leaf = xplace<XTestLeaf> (10, 20, 40, 30);
    leaf->XsetName ("Amp");
    var colour (String ("NotAColour"));
    leaf->XupdatePropertyAttributes (KorvelPropertyObjectColor, colour);

    // The origin (0, 100) puts the leaf's left edge at x = 10 and its top at 100 - 20 = 80. The
    // first two entities are the box, the last two the strip with its text.
    const auto entities = xdraw (*leaf, { 0, 100 });
    ASSERT_EQ (entities.size(), 4u);
    EXPECT_EQ (entities[2].type, String ("HATCH"));
    EXPECT_EQ (entities[2].Xget ("420"), String (0xFFFFFF));   // unknown colour: white
    EXPECT_EQ (entities[2].Xget ("10", 1), String (13 + 4));    // anchor (x + 3, ...) plus radius 4
    EXPECT_EQ (entities[3].type, String ("MTEXT"));
    // The text is 34 wide, the leaf's 40 less 6. Its y is 80 - 2 - 7 = 71, as 15 / 2 is cut to 7
    // in integers.
    EXPECT_EQ (entities[3].Xget ("41"), String ("34"));
    EXPECT_EQ (entities[3].Xget ("40"), String ("7"));
    EXPECT_EQ (entities[3].Xget ("20"), String (100 - 20 - 2 - 15 / 2));
    EXPECT_EQ (entities[3].Xget ("1"), xunicode ("Amp"));
}

TEST_F (XDrawingOutputTest, PrintableContainersDrawEveryChildInDisplayOrderAndNoBoxOfTheirOwn)
{
    auto page = xmake<XTestPage> (C_plainPageID);
    page->XsetPrintable (true);
    // The children are added in the order 3, 0, -2, 1 and must come out as -2, 0, 1, 3. Each x is
    // ten times its order, so the x of an entity tells which child it belongs to.
    const int orders[] = { 3, 0, -2, 1 };
    const int xs[] = { 30, 0, -20, 10 };
    for (int index = 0; index < 4; ++index)
    {
        auto* leaf = xaddNew<XTestDragLeaf> (*page, C_dragLeafID);
        leaf->XsetComponentSizeAndPosition (xs[index], 0, 10, 10);
        leaf->XsetDisplayOrder (orders[index]);   // gaps and a negative order
    }
    auto* inner = xaddNew<XTestPage> (*page, C_plainPageID);
    inner->XsetPrintable (true);   // drawn on its own, not inside its parent

    const auto entities = xdraw (*page, { 0, 0 });
    // Four leaves give two entities each, a fill and an outline, so the fills are at the even
    // indices. The inner page adds nothing, and neither does the outer one; either would raise the
    // count above 8. The + 5 is the corner radius, as the second group 10 is an arc centre.
    ASSERT_EQ (entities.size(), 8u);
    EXPECT_EQ (entities[0].Xget ("10", 1).getIntValue(), -20 + 5);
    EXPECT_EQ (entities[2].Xget ("10", 1).getIntValue(), 0 + 5);
    EXPECT_EQ (entities[4].Xget ("10", 1).getIntValue(), 10 + 5);
    EXPECT_EQ (entities[6].Xget ("10", 1).getIntValue(), 30 + 5);
    // The writer is a shared singleton, so an origin left over from this page would shift whatever
    // is drawn next.
    EXPECT_EQ (XDxfDocWriter::XgetInstance()->containerOriginX, 0);
}

TEST_F (XDrawingOutputTest, AFailedWriteMakesTheDrawingFail)
{
    auto leaf = xplace<XTestLeaf> (0, 0, 40, 40);
    const File file = File::createTempFile ("dxf");
    // The limits stop the drawing at its very first write, early on and well into the output. All
    // three must stay below the number of writes a named leaf needs, otherwise the drawing would
    // succeed.
    for (int allowed : { 0, 5, 60 })
    {
        XFailingStream stream (file, allowed);
        Point<int> origin, extent;
        unsigned int handle = 1000;
        EXPECT_FALSE (leaf->XprintDXF (&stream, &origin, &extent, handle)) << allowed;
        // The refused write is the last one attempted: with 5 allowed, the sixth fails and no
        // seventh follows. A component that carried on after a failure would show a higher number
        // here.
        EXPECT_EQ (stream.attempts, allowed + 1) << allowed;
    }
    file.deleteFile();
}

TEST_F (XDrawingOutputTest, DocumentDrawsFrameTitleBlockAndProjectTexts)
{
    auto project = xmake<XTestPage> (C_plainPageID);   // stands in for anything that is no project
    // The parent is declared before the document and so outlives it, as locals are destroyed in
    // reverse order. The same holds for realProject and inProject below.
    auto document = xmake<XTestDocument> (C_documentID, project.get());
    document->XsetPrintable (true);
    document->XsetDocumentTitle ("Hall");
    document->XsetContainerSize (1000, 800);

    Point<int> origin (50, 50);
    unsigned int handle = 1000;
    const auto alone = xreadEntities (xdraw (*document, origin, handle));
    ASSERT_EQ (alone.size(), 10u);   // frame, title block, four lines, four labels
    // The frame starts at the top-left corner, (50, 50 + 800). The title block starts at (750,
    // 250), which is 700 to the right of the origin and 200 above it.
    EXPECT_EQ (alone[0].Xpoint (0), Point<int> (50, 850));
    EXPECT_EQ (alone[1].Xpoint (0), Point<int> (750, 250));
    EXPECT_EQ (alone[6].Xget ("1"), xunicode (XLabelText::XgetLabel (396)));
    EXPECT_EQ (alone[8].Xget ("1"), xunicode (XLabelText::XgetLabel (401)));

    auto realProject = std::make_unique<XTestProject>();
    realProject->XreMapObjectID (6100730);
    realProject->XobjectInitialize();
    realProject->XsetName ("Venue");
    auto inProject = xmake<XTestDocument> (C_documentID, realProject.get());
    inProject->XsetPrintable (true);
    inProject->XsetDocumentTitle ("Hall");
    inProject->XsetContainerSize (1000, 800);

    auto texts = xdraw (*inProject);
    // The ten entities of a document outside a project come first, followed by six more. Of these,
    // index 10 holds the company, 12 the document title and 14 the author.
    ASSERT_EQ (texts.size(), 16u);
    EXPECT_EQ (texts[10].Xget ("1"), xunicode ("Korvel Audio"));
    EXPECT_EQ (texts[12].Xget ("1"), xunicode ("Hall"));
    EXPECT_EQ (texts[14].Xget ("1"), xunicode ("Ann"));

    // Without a company name the project's own name takes its place, so the field isn't left
    // blank.
    realProject->company = {};
    texts = xdraw (*inProject);
    EXPECT_EQ (texts[10].Xget ("1"), xunicode ("Venue"));

    // The origin is the document's top-left corner afterwards.
    Point<int> corner (0, 0), extent;
    const File file = File::createTempFile ("dxf");
    {
        // XprintDXFAttribute moves the origin passed to it. It goes in as (0, 0) and comes out
        // raised by the container height, which is what later drawing inside the document measures
        // from.
        FileOutputStream stream (file);
        inProject->XprintDXFAttribute (&stream, &corner, &extent, handle, 0xFF000000);
    }
    file.deleteFile();
    EXPECT_EQ (corner, Point<int> (0, 800));
}

//==============================================================================
namespace
{
    struct XWebScope
    {
        XWebScope()
        {
            // The definition is made from a one-line XML and handed to the library manager as a
            // raw pointer; nothing here deletes it. It replaces any definition held for 6100700,
            // the ID that xplace gives, and the destructor empties the libraries so that later
            // tests find no trace of it.
            auto* definition = new XObjectDefinition();
            String error;
            auto element = XXMLReader::XparseText ("<DEFINITION ID=\"6100700\" NAME=\"WEB\" DESC=\"Web\"/>", error);
            definition->XloadXML (element.get());
            XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryControl, 6100700, definition);
        }
        ~XWebScope()    { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }
    };

    // Returns the text the component wrote to the script, and through `result` whether it reported
    // success. `allowedWrites` is the number of script writes accepted before they are refused.
    // The page stream must stay empty, as these components write to the script alone.
    String xwebScript (XSizableComponent& component, bool* result = nullptr, int allowedWrites = 1000)
    {
        const File pageFile = File::createTempFile ("page"), scriptFile = File::createTempFile ("script");
        bool written = false;
        {
            // The inner block closes both streams before the files are read and deleted. Reading
            // earlier could miss text that is still buffered.
            FileOutputStream page (pageFile);
            XFailingStream script (scriptFile, allowedWrites);
            XSizableComponent::XWebControlMap map;
            int pageIndex = 0, objectCount = 0;
            written = component.XgenerateWebFiles (&page, &script, map, pageIndex, objectCount);
        }
        if (result != nullptr)
            *result = written;
        const String text = scriptFile.loadFileAsString();
        EXPECT_EQ (pageFile.getSize(), 0);
        pageFile.deleteFile();
        scriptFile.deleteFile();
        return text;
    }
}

TEST_F (XDrawingOutputTest, WebEntryWritesGeometryAndColours)
{
    XWebScope scope;
    auto leaf = xplace<XTestDragLeaf> (120, 40, 200, 30);
    // The y written is the component's y plus its height: 40 + 30 = 70. After the move to y = 0
    // below it is 0 + 30 = 30.
    EXPECT_EQ (xwebScript (*leaf), String ("x:120, y:70, width:200, height:30,\n"
                                           "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n"));

    leaf->XsetComponentY (0);
    var empty { String() }, quoted (String ("red\"</script>"));
    leaf->XupdatePropertyAttributes (KorvelPropertyObjectColor, empty);
    leaf->XupdatePropertyAttributes (KorvelPropertyTextColor, quoted);
    const String script = xwebScript (*leaf);
    EXPECT_TRUE (script.startsWith ("x:120, y:30,"));
    EXPECT_TRUE (script.contains ("objColor:\"\""));
    // The quote gets a backslash so that it doesn't end the script string, and "<" becomes \x3C. A
    // browser ends a script block at the characters "</script" even inside a string, so that
    // sequence must not appear in the output.
    EXPECT_TRUE (script.contains ("textColor:\"red\\\"\\x3C/script>\""));
}

TEST_F (XDrawingOutputTest, WebEntryNeedsStreamsAndADefinitionAndReportsFailedWrites)
{
    auto undefined = xplace<XTestDragLeaf> (0, 0, 10, 10);
    XLogCapture log;
    bool written = true;
    // `written` starts as true, so the check below proves that the call itself set it to false.
    // Nothing may reach the script before the definition has been found.
    EXPECT_TRUE (xwebScript (*undefined, &written).isEmpty());
    EXPECT_FALSE (written);
    XSizableComponent::XWebControlMap map;
    int pageIndex = 0, objectCount = 0;
    EXPECT_FALSE (undefined->XgenerateWebFiles (nullptr, nullptr, map, pageIndex, objectCount));
    // The log is captured across both refused calls, the one without a definition and the one with
    // null streams. Together they leave this line twice.
    EXPECT_EQ (log.XcountErrorLines ("XSizableComponent::XgenerateWebFiles: null file stream! Abort!"), 2);

    XWebScope scope;
    auto named = xplace<XTestLeaf> (0, 0, 10, 10);
    // The entry of a named leaf takes exactly three script writes. Each smaller allowance must be
    // reported as a failure, and three are enough for success.
    for (int allowed : { 0, 1, 2 })
    {
        xwebScript (*named, &written, allowed);
        EXPECT_FALSE (written) << allowed;
    }
    xwebScript (*named, &written, 3);
    EXPECT_TRUE (written);
}

TEST_F (XDrawingOutputTest, WebLabelIsTheNameOnOneLineAsAScriptString)
{
    XWebScope scope;
    auto leaf = xplace<XTestLeaf> (0, 0, 10, 10);
    leaf->XsetName ("Main\nHall \"A\" \\ <b>");
    const String script = xwebScript (*leaf);
    // The line break in the name becomes a space, since a raw one would break the script string.
    // Quotes and backslashes are escaped and "<" becomes \x3C. The label is the last line of the
    // entry, hence the check on the end of the text.
    EXPECT_TRUE (script.endsWith ("objLabel:\"Main Hall \\\"A\\\" \\\\ \\x3Cb>\",\n")) << script;
}

TEST_F (XDrawingOutputTest, WriterPrimitivesTakeOneHandleEachAndFollowTheGroupLayout)
{
    const File file = File::createTempFile ("dxf");
    unsigned int handle = 1000;
    {
        FileOutputStream stream (file);
        // C_noColour leaves group 420 out altogether, whereas colour 0 is written as "0". The two
        // must stay distinct, or black lines would lose their colour.
        EXPECT_TRUE (XDxfDocWriter::XwriteRectangle (&stream, handle, { 10, 50 }, 30, 20, XDxfDocWriter::C_noColour));
        EXPECT_TRUE (XDxfDocWriter::XwriteLine (&stream, handle, { 0, 0 }, { 5, -5 }, 0));
        EXPECT_TRUE (XDxfDocWriter::XwriteString (&stream, handle, "Ab", { 10, 40 }, 25, 9, 7.5f, KorvelDXFStringMiddleCentre, 0x00FF00));
    }
    const auto entities = xreadEntities (file.loadFileAsString());
    file.deleteFile();

    EXPECT_EQ (handle, 1003u);
    ASSERT_EQ (entities.size(), 3u);
    EXPECT_EQ (entities[0].Xget ("420"), String ("<none>"));
    EXPECT_EQ (entities[0].Xget ("90"), String ("4"));
    EXPECT_EQ (entities[0].Xget ("42"), String ("<none>"));
    // The third vertex is the corner opposite the start: (10 + 30, 50 - 20) = (40, 30).
    EXPECT_EQ (entities[0].Xpoint (2), Point<int> (40, 30));
    EXPECT_EQ (entities[1].Xget ("420"), String ("0"));
    EXPECT_EQ (entities[2].Xget ("420"), String ("65280"));
    // The text is placed at the middle of its box, with halves cut to integers: x = 10 + 25 / 2 =
    // 22 and y = 40 - 9 / 2 = 36. Its characters are written one by one as \U+ codes, so "Ab"
    // becomes \U+0041\U+0062.
    EXPECT_EQ (entities[2].Xget ("10"), String ("22"));
    EXPECT_EQ (entities[2].Xget ("20"), String ("36"));
    EXPECT_EQ (entities[2].Xget ("40"), String ("7.5"));
    EXPECT_EQ (entities[2].Xget ("1"), String ("\\U+0041\\U+0062"));
}

TEST_F (XDrawingOutputTest, PolylineAndImagePrimitivesFollowTheGroupLayout)
{
    // Encoded pictures of known pixel sizes, as a user's own image would be held.
    auto xpicture = [] (int width, int height)
    {
        Image image (Image::ARGB, width, height, true);
        MemoryOutputStream encoded;
        PNGImageFormat().writeImageToStream (image, encoded);
        return encoded.getMemoryBlock();
    };
    MemoryBlock wide = xpicture (200, 100), narrow = xpicture (50, 20);

    // Pictures registered by earlier drawings would stay until an export ends; start from none.
    auto* writer = XDxfDocWriter::XgetInstance();
    writer->XsingletonCleanup();
    unsigned int handle = 1000;
    // Each registered picture takes a handle at once, 1000 to 1002, even the one that never gets
    // data. The entries point to the local blocks `wide` and `narrow`, so the cleanup further down
    // has to come before these go out of scope.
    ImageInfo* wideEntry = writer->XaddImage ("wide", handle);
    ImageInfo* narrowEntry = writer->XaddImage ("narrow", handle);
    ImageInfo* missing = writer->XaddImage ("no such picture", handle);
    wideEntry->imageData = &wide;
    narrowEntry->imageData = &narrow;
    EXPECT_EQ (wideEntry->handle, 1000u);
    EXPECT_EQ (missing->handle, 1002u);
    EXPECT_EQ (writer->XgetImages().size(), 3);

    const File file = File::createTempFile ("dxf");
    {
        FileOutputStream stream (file);
        EXPECT_TRUE (XDxfDocWriter::XwriteLines (&stream, handle, Array<Point<int>> { Point<int> (1, 2), Point<int> (3, -4), Point<int> (5, 6) }, XDxfDocWriter::C_noColour));
        // A polyline without points is still written, with a vertex count of 0, and takes a
        // handle. Three pictures and five entities therefore move the handle from 1000 to 1008.
        EXPECT_TRUE (XDxfDocWriter::XwriteLines (&stream, handle, Array<Point<int>>(), 255));
        EXPECT_TRUE (XDxfDocWriter::XwriteImage (&stream, handle, { 10, 50 }, 100, 15, *wideEntry));
        EXPECT_TRUE (XDxfDocWriter::XwriteImage (&stream, handle, { 10, 50 }, 100, 15, *narrowEntry));
        EXPECT_TRUE (XDxfDocWriter::XwriteImage (&stream, handle, { 10, 50 }, 100, 15, *missing));
    }
    const String text = file.loadFileAsString();
    const auto entities = xreadEntities (text);
    file.deleteFile();
    writer->XsingletonCleanup();
    EXPECT_EQ (writer->XgetImages().size(), 0);

    EXPECT_EQ (handle, 1008u);
    ASSERT_EQ (entities.size(), 5u);

    // The open polyline: vertex count, vertices in order, no closing flag and no width.
    EXPECT_TRUE (text.contains ("\n0\nLWPOLYLINE\n5\n1003\n100\nAcDbEntity\n100\nAcDbPolyline\n90\n3\n10\n1\n20\n2\n10\n3\n20\n-4\n10\n5\n20\n6")) << text;
    EXPECT_EQ (entities[0].Xget ("70"), String ("<none>"));
    EXPECT_EQ (entities[1].Xget ("90"), String ("0"));
    EXPECT_EQ (entities[1].Xget ("10"), String ("<none>"));
    EXPECT_EQ (entities[1].Xget ("420"), String ("255"));

    struct XImageCase { const char* what; const char* x; const char* y; const char* scale; const char* across; const char* down; const char* definition; };
    // The box starts at (10, 50) and is 100 wide. The wide picture is scaled by 100 / 200 = 0.5 to
    // a height of 50, so its lower edge is at 50 - 50 = 0. The narrow one keeps its size: x = 10 +
    // (100 - 50) / 2 = 35 and y = 50 - 20 = 30. Without data the size is zero, which leaves x = 10
    // + 100 / 2 = 60 and y = 50.
    const XImageCase cases[] = {
        { "200 x 100 in a box 100 wide: half size, flush", "10", "0", "0.5", "200", "100", "1000" },
        { "50 x 20 is never enlarged and is centred", "35", "30", "1", "50", "20", "1001" },
        { "missing data: scale 1 at the box's middle, no pixels", "60", "50", "1", "0", "0", "1002" },
    };
    for (size_t index = 0; index < std::size (cases); ++index)
    {
        const auto& expected = cases[index];
        // The two polylines come first, so the pictures start at index 2.
        const auto& image = entities[index + 2];
        SCOPED_TRACE (expected.what);
        EXPECT_EQ (image.type, String ("IMAGE"));
        EXPECT_EQ (image.Xget ("420"), String ("<none>"));
        EXPECT_EQ (image.Xget ("100", 1), String ("AcDbRasterImage"));
        EXPECT_EQ (image.Xget ("10"), String (expected.x));
        EXPECT_EQ (image.Xget ("20"), String (expected.y));
        EXPECT_EQ (image.Xget ("11"), String (expected.scale));
        EXPECT_EQ (image.Xget ("22"), String (expected.scale));
        EXPECT_EQ (image.Xget ("21"), String ("0.0"));
        // Groups 13 and 23 carry the size in pixels, not the scaled size, and the second 14 and 24
        // pair repeats it for the clip boundary. Group 340 refers to the handle the picture got
        // when it was registered, not to that of this entity.
        EXPECT_EQ (image.Xget ("13"), String (expected.across));
        EXPECT_EQ (image.Xget ("23"), String (expected.down));
        EXPECT_EQ (image.Xget ("340"), String (expected.definition));
        EXPECT_EQ (image.Xget ("71"), String ("1"));
        EXPECT_EQ (image.Xget ("14", 1), String (expected.across));
        EXPECT_EQ (image.Xget ("24", 1), String (expected.down));
    }
}
