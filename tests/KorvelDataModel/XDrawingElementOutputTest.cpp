/*
 * Checks what the drawing elements of a page put out: a script entry and page markup for the web,
 * and DXF entities for a drawing. Elements are loaded from attribute text, written through the
 * helpers of the test support, and compared with exact text or with the group codes read back.
 * Both outputs thread a running number through the elements, the object index for the web and the
 * entity handle for DXF, so the tests also follow how far each element advances it. Streams that
 * fail after a set number of writes show that errors reach the caller.
 */
#include "KorvelJuceHeader.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "XDrawingElementTestSupport.h"
#include "XDxfTestSupport.h"

using namespace XModelTest;
using namespace XDrawingTest;
using namespace XDxfTest;

namespace
{
    // The script text of an entry: head, type line, the sizable lines of an element at (10, 20),
    // 60 x 20 in the default colours, the kind's own lines, the entry's end.
    String xentry (int index, const String& type, const String& ownLines, int width = 60, int height = 20)
    {
        // The element's Y of 20 appears as 50, since the web output places elements 30 lower than
        // the model does, while X stays as it is. The index is the one handed to the writer, and
        // X_5 comes from the COMP_ID.
        return "G_objectList[" + String (index) + "] =\n{\nobjType:\"" + type + "\", objName:\"X_5\", \n"
               "x:10, y:50, width:" + String (width) + ", height:" + String (height) + ",\n"
               "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n"
               + ownLines + "\n};\n";
    }

    // Ends with a blank so that a test can append the attributes of its own kind directly.
    const String C_placed ("COMP_ID=\"5\" X=\"10\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"20\" ");

    // A text that would break out of a script string or a script element if written as it stands.
    const String C_hostile ("Say \"hi\" \\ one\ntwo </script>");

    // The name and action boxes are empty: the label text and the link travel in the script entry.
    // The same markup is expected for page buttons, image buttons and log-out buttons.
    const String C_buttonPage ("   <!-- Page Button -->\n"
                               "   <div class=\"XButtonObject\" id=\"X_5_Obj\" >\n"
                               "   <div class=\"XButtonName\" id=\"X_5_Name\"></div>\n"
                               "   <div class=\"XButtonAction\" id=\"X_5_Action\"></div>\n   </div>\n");
}

class XDrawingElementOutputTest : public XDrawingFixture {};

//==============================================================================
TEST_F (XDrawingElementOutputTest, LabelWebPieceIsExactAndItsTextIsOneLine)
{
    auto label = xloadElement<XDrawingLabelComponent> (112100, C_placed);
    // The line feed must come out as a blank, because a raw one would end the script string in the
    // middle.
    label->XsetLabelText ("Main\nHall");
    const auto piece = xwriteWebPiece (*label, 4);
    EXPECT_TRUE (piece.written);
    // The index passed in numbers this entry and comes back one higher, ready for the next element
    // on the page.
    EXPECT_EQ (piece.objectIndex, 5);
    EXPECT_EQ (piece.script, xentry (4, "Label", "objLabel:\"Main Hall\", labelText:\"Main Hall\""));
    EXPECT_EQ (piece.page, String ("   <!-- Label -->\n"
                                   "   <div class=\"XLabelObject\" id=\"X_5_Obj\" >\n"
                                   "   <div class=\"XLabelName\" id=\"X_5_Name\"></div>\n   </div>\n"));
}

TEST_F (XDrawingElementOutputTest, ModelTextsAreScriptStringLiteralsAndNeverReachThePage)
{
    // Quotes gain a backslash, a backslash is doubled, and "<" becomes \x3C. A script reads \x3C
    // back as "<", but the HTML parser, which looks for a closing script tag even inside strings,
    // does not see one.
    const String asLabel ("Say \\\"hi\\\" \\\\ one two \\x3C/script>");      // the line feed became a blank first
    const String asName ("Say \\\"hi\\\" \\\\ one\\ntwo \\x3C/script>");

    auto label = xloadElement<XDrawingLabelComponent> (112100, C_placed);
    label->XsetLabelText (C_hostile);
    auto labelPiece = xwriteWebPiece (*label);
    EXPECT_EQ (labelPiece.script, xentry (0, "Label", "objLabel:\"" + asLabel + "\", labelText:\"" + asLabel + "\""));

    auto image = xloadElement<XDrawingImageComponent> (112101, C_placed);
    // Unlike a label, an image name keeps its line feed, written as the two characters \n.
    image->XsetImageName (C_hostile);
    auto imagePiece = xwriteWebPiece (*image);
    EXPECT_EQ (imagePiece.script, xentry (0, "Image", "image:\"" + asName + "\"\n"));

    // The link takes the same file name that the page export gives the page: only letters,
    // digits, "-" and "_" stand.
    auto button = xloadElement<XDrawingPageButtonComponent> (112016, C_placed + "BUTTON_TYPE=\"2\"");
    // Type 2 is used because its entry carries image, label and page together, so one button
    // covers three ways of escaping. In the page name each character outside the permitted set
    // becomes one underscore: the blank and the quote after "Say" give two, and the quote, blank,
    // backslash and blank after "hi" give four.
    button->XsetImageName (C_hostile);
    button->XsetLabelName (C_hostile);
    button->XsetPageName (C_hostile);
    auto buttonPiece = xwriteWebPiece (*button);
    EXPECT_EQ (buttonPiece.script, xentry (0, "PageImageButton", "image:\"" + asName + "\", objLabel:\"" + asLabel
                                                                 + "\", page:\"cgi/XLogin.php?PAGE=Say__hi____one_two___script_.html\"\n"));

    for (const auto* piece : { &labelPiece, &imagePiece, &buttonPiece })
    {
        EXPECT_TRUE (piece->written);
        // The page markup is checked for the start of the text, as the escaping of the script
        // strings would be of no use in HTML.
        EXPECT_FALSE (piece->page.contains ("Say")) << piece->page;
        EXPECT_FALSE (piece->script.contains ("</script>"));
    }
}

TEST_F (XDrawingElementOutputTest, ImageAndPageButtonWebPiecesAreExact)
{
    auto image = xloadElement<XDrawingImageComponent> (112101, C_placed + "IMAGE=\"PanelImage_3\"");
    auto imagePiece = xwriteWebPiece (*image, 2);
    EXPECT_EQ (imagePiece.script, xentry (2, "Image", "image:\"PanelImage_3\"\n"));
    EXPECT_EQ (imagePiece.page, String ("   <!-- Image -->\n   <div class=\"XImageObject\" id=\"X_5_Obj\" ></div>\n"));

    struct Case { KorvelObjectID id; const char* attributes; const char* type; const char* own; };
    // Without BUTTON_TYPE the entry is a text button and its image is left out; type 2 brings in
    // the image. An unknown type such as 7 still writes an entry, with an empty type name. A
    // missing page name gives a link to ".html".
    const Case cases[] = {
        { 112016, "PAGE_NAME=\"Main Hall\" NAME=\"Go\nnow\" IMAGE=\"b.png\"", "PageButton",
          "objLabel:\"Go now\", page:\"cgi/XLogin.php?PAGE=Main_Hall.html\"\n" },
        { 112016, "BUTTON_TYPE=\"2\" PAGE_NAME=\"Main Hall\" IMAGE=\"b.png\"", "PageImageButton",
          "image:\"b.png\", objLabel:\"\", page:\"cgi/XLogin.php?PAGE=Main_Hall.html\"\n" },
        { 112016, "BUTTON_TYPE=\"7\" PAGE_NAME=\"P\"", "", "objLabel:\"\", page:\"cgi/XLogin.php?PAGE=P.html\"\n" },
        { 112022, "NAME=\"Log out\"", "PageButton", "objLabel:\"Log out\", page:\"cgi/XLogin.php?PAGE=.html\"\n" },
        { 112023, "PAGE_NAME=\"Kept\"", "PageButton", "objLabel:\"\", page:\"cgi/XLogin.php?PAGE=Kept.html\"\n" },
    };

    for (const auto& c : cases)
    {
        auto button = xloadElement (c.id, C_placed + c.attributes);
        const auto piece = xwriteWebPiece (*button, 1);
        EXPECT_TRUE (piece.written) << c.attributes;
        EXPECT_EQ (piece.script, xentry (1, c.type, c.own)) << c.attributes;
        // The markup does not vary with the button type; the script entry alone tells the kinds
        // apart.
        EXPECT_EQ (piece.page, C_buttonPage) << c.attributes;
        EXPECT_EQ (piece.objectIndex, 2);
    }
}

TEST_F (XDrawingElementOutputTest, ShapeWebPiecesAreExactAndTheWebViewWritesOnlyItsGeometry)
{
    struct Case { KorvelObjectID id; const char* attributes; const char* type; const char* own; const char* kind; int width, height; };
    // Half sizes are whole-number halves: 61 x 41 gives 30 and 20. Filling changes the type name
    // in the script to its Solid form but not the page markup, and a missing thickness reads as 1.
    // The line's type is absent from its entry, which holds just the thickness.
    const Case cases[] = {
        { 112104, "LINE_THICKNESS=\"2\" FILL_AREA=\"TRUE\"", "SolidEllipse",
          "lineThickness:2, halfWidth:30, halfHeight:20\n", "Ellipse", 61, 41 },
        { 70017, "", "Ellipse", "lineThickness:1, halfWidth:30, halfHeight:10\n", "Ellipse", 60, 20 },
        { 112102, "FILL_AREA=\"TRUE\"", "SolidRectangle", "lineThickness:1\n", "Rectangle", 60, 20 },
        { 70011, "LINE_THICKNESS=\"4\"", "Rectangle", "lineThickness:4\n", "Rectangle", 60, 20 },
        { 112103, "LINE_TYPE=\"4\" LINE_THICKNESS=\"3\"", "Line", "lineThickness:3\n", "Line", 60, 20 },
    };

    for (const auto& c : cases)
    {
        auto shape = xloadElement (c.id, C_placed + c.attributes);
        // Replaces the 60 x 20 of the shared attributes, which is how the first case gets its odd
        // sizes.
        shape->XsetComponentSize (c.width, c.height);
        const auto piece = xwriteWebPiece (*shape);
        EXPECT_TRUE (piece.written) << c.attributes;
        EXPECT_EQ (piece.script, xentry (0, c.type, c.own, c.width, c.height)) << c.attributes;
        EXPECT_EQ (piece.page, "   <!-- " + String (c.kind) + " -->\n   <div class=\"X" + c.kind + "Object\" id=\"X_5_Obj\" ></div>\n");
    }

    auto browser = xloadElement (112105, C_placed + "WEB_URL=\"http://a\"");
    const auto piece = xwriteWebPiece (*browser);
    EXPECT_TRUE (piece.written);
    // The web view takes no place in the object list: the index does not advance, and the script
    // has neither a head nor a closing brace, just the sizable lines.
    EXPECT_EQ (piece.objectIndex, 0);
    EXPECT_EQ (piece.script, String ("x:10, y:50, width:60, height:20,\n"
                                     "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n"));
    EXPECT_TRUE (piece.page.isEmpty());
}

TEST_F (XDrawingElementOutputTest, AFailedWebWriteIsReported)
{
    // Five writes to the script (head, type line, two sizable lines, own lines) and one to the page.
    for (KorvelObjectID id : { 112100, 112101, 112016, 112022, 112102, 112103, 112104 })
    {
        auto element = xloadElement (id, C_placed);
        // Budgets 0 to 4 stop the script at each of its five writes in turn, with ample room left
        // for the page.
        for (int allowed = 0; allowed < 5; ++allowed)
            EXPECT_FALSE (xwriteWebPiece (*element, 0, 1000, allowed).written) << id << " script " << allowed;
        EXPECT_FALSE (xwriteWebPiece (*element, 0, 0, 1000).written) << id << " page";
        // The exact budgets must suffice, which pins the numbers: a further write added to an
        // element fails here, and one dropped shows up as an unexpected success above.
        EXPECT_TRUE (xwriteWebPiece (*element, 0, 1, 5).written) << id;
    }
}

TEST_F (XDrawingElementOutputTest, AnElementWithoutDefinitionWritesItsHeadAndFails)
{
    auto label = xloadElement<XDrawingLabelComponent> (112100, C_placed);
    // The element keeps its class and attributes; just the lookup of its definition now finds
    // nothing.
    label->XreMapObjectID (6100799);   // no definition carries this ID
    XLogCapture log;
    const auto piece = xwriteWebPiece (*label, 3);
    EXPECT_FALSE (piece.written);
    // The index advances and the head is written before the failure is found. The script is left
    // with an open entry, so a caller has to look at the result and not at the text.
    EXPECT_EQ (piece.objectIndex, 4);
    EXPECT_EQ (piece.script, String ("G_objectList[3] =\n{\nobjType:\"Label\", objName:\"X_5\", \n"));
    EXPECT_TRUE (piece.page.isEmpty());
    // The error comes from the sizable base class, whose lines follow the head, and it is logged
    // once.
    EXPECT_EQ (log.XcountErrorLines ("XSizableComponent::XgenerateWebFiles: null file stream! Abort!"), 1);
}

//==============================================================================
TEST_F (XDrawingElementOutputTest, FilledEllipseNamesItsOutlineAsTheHatchBoundary)
{
    auto ellipse = xloadElement (112104, "X=\"10\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"40\" FILL_AREA=\"TRUE\" COMP_COLOR=\"lime\"");
    unsigned int handle = 100;
    bool drawn = false;
    // The origin (50, 50) moves the element's corner to x = 50 + 10 = 60 and y = 50 - 20 = 30,
    // because Y grows upwards in the drawing and downwards in the model.
    const auto entities = xreadEntities (xdraw (*ellipse, { 50, 50 }, handle, &drawn));
    EXPECT_TRUE (drawn);
    // Two handles are used. The outline owns 100 and the hatch 101, although the hatch is written
    // first: it has to name its boundary by a handle, so the outline's number is set aside before
    // either entity is written.
    EXPECT_EQ (handle, 102u);
    ASSERT_EQ (entities.size(), 2u);

    EXPECT_EQ (entities[0].type, String ("HATCH"));
    EXPECT_EQ (entities[0].Xget ("5"), String ("101"));
    EXPECT_EQ (entities[0].Xget ("97"), String ("1"));
    // Group 330 points to the outline that follows in the file. With another number here the hatch
    // would refer to the wrong entity.
    EXPECT_EQ (entities[0].Xget ("330"), String ("100"));
    EXPECT_EQ (entities[0].Xget ("420"), String (0x00FF00));
    EXPECT_EQ (entities[0].Xget ("72"), String ("3"));
    // The second group 10 is read because the first belongs to the hatch's elevation point. The
    // centre is 60 + 60 / 2 = 90 and 30 - 40 / 2 = 10.
    EXPECT_EQ (entities[0].Xget ("10", 1), String ("90"));   // centre of the box at (60, 30)
    EXPECT_EQ (entities[0].Xget ("20", 1), String ("10"));

    EXPECT_EQ (entities[1].type, String ("ELLIPSE"));
    EXPECT_EQ (entities[1].Xget ("5"), String ("100"));
    EXPECT_EQ (entities[1].Xget ("420"), String (0x2F4F4F));
    EXPECT_EQ (entities[1].Xget ("10"), String ("90"));
    EXPECT_EQ (entities[1].Xget ("20"), String ("10"));
    EXPECT_EQ (entities[1].Xget ("11"), String ("30"));
    // The ratio of the half axes, 20 / 30, written with six decimals.
    EXPECT_EQ (entities[1].Xget ("40"), String ("0.666667"));

    var unfilled (false);
    ellipse->XupdatePropertyAttributes (XDrawingComponent::C_fillAreaProperty, unfilled);
    // With the counter set back, the outline alone takes 100 and leaves 101. No handle is spent on
    // a hatch that is not drawn.
    handle = 100;
    const auto outline = xreadEntities (xdraw (*ellipse, { 50, 50 }, handle));
    EXPECT_EQ (handle, 101u);
    ASSERT_EQ (outline.size(), 1u);
    EXPECT_EQ (outline[0].type, String ("ELLIPSE"));
    EXPECT_EQ (outline[0].Xget ("5"), String ("100"));
}

TEST_F (XDrawingElementOutputTest, RectangleAndLabelDrawTheirBoxes)
{
    auto filled = xloadElement (112102, "X=\"10\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"40\" FILL_AREA=\"TRUE\" LINE_THICKNESS=\"5\"");
    const auto box = xdraw (*filled);
    ASSERT_EQ (box.size(), 2u);
    EXPECT_EQ (box[0].type, String ("HATCH"));
    // The hatch path has eight points even for square corners, where the radius is 0, while the
    // outline of the same box has four.
    EXPECT_EQ (box[0].Xget ("93"), String ("8"));
    EXPECT_EQ (box[0].Xget ("40"), String ("0"));              // square corners
    EXPECT_EQ (box[0].Xget ("420"), String ("0"));             // black
    EXPECT_EQ (box[1].type, String ("LWPOLYLINE"));
    EXPECT_EQ (box[1].Xget ("90"), String ("4"));
    EXPECT_EQ (box[1].Xpoint (0), Point<int> (60, 30));
    EXPECT_EQ (box[1].Xget ("5"), String ("1001"));
    EXPECT_EQ (xdraw (*xloadElement (70011, ""))[0].type, String ("LWPOLYLINE"));
    EXPECT_EQ (xdraw (*xloadElement (70011, "")).size(), 1u);

    // The label: a box with corners of radius 4 and its text at half the font size.
    struct Case { int fontSize; const char* height; };
    // Half the font size is cut to a whole number: 15 gives 7 and 9 gives 4.
    for (const auto& c : { Case { 15, "7" }, Case { 16, "8" }, Case { 9, "4" } })
    {
        auto label = xloadElement (70010, "X=\"10\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"20\" LABEL_TEXT=\"Amp\" F_SIZE=\"" + String (c.fontSize) + "\"");
        const auto entities = xdraw (*label);
        ASSERT_EQ (entities.size(), 3u);
        // A label is filled without a FILL_AREA attribute, so it yields three entities: hatch,
        // outline and text, in that order.
        EXPECT_EQ (entities[0].type, String ("HATCH"));
        EXPECT_EQ (entities[0].Xget ("40"), String ("4"));
        EXPECT_EQ (entities[1].type, String ("LWPOLYLINE"));
        EXPECT_EQ (entities[1].Xget ("90"), String ("8"));
        EXPECT_EQ (entities[2].type, String ("MTEXT"));
        EXPECT_EQ (entities[2].Xget ("40"), String (c.height));
        EXPECT_EQ (entities[2].Xget ("71"), String ("5"));
        EXPECT_EQ (entities[2].Xget ("420"), String (0xFFFFFF));
        EXPECT_EQ (entities[2].Xget ("1"), xunicode ("Amp"));
    }
}

TEST_F (XDrawingElementOutputTest, LineEndsAndArrowheadsFollowTheLineType)
{
    // The box's corner lies at (10, -20) in the drawing; it is 60 wide and 40 high, thickness 2.
    struct Case { int type; Point<int> from, to; std::vector<const char*> arrows; };
    // Types 1 to 4 run level through the middle of the box, at y = -20 - 40 / 2 = -40. Types 5 and
    // 7 run upright at x = 10 + 60 / 2 = 40. Types 9 and 12 rise from the bottom left corner, 13
    // and 16 fall from the top left. Types 0 and 17 lie outside the range and still give a line
    // entity, with both ends at the origin.
    const std::vector<Case> cases = {
        { 1, { 10, -40 }, { 70, -40 }, {} },
        { 2, { 10, -40 }, { 70, -40 }, { "10" } },           // tip at the start, box from the start
        { 3, { 10, -40 }, { 70, -40 }, { "55" } },           // tip at the end, box 15 before it
        { 4, { 10, -40 }, { 70, -40 }, { "10", "55" } },
        { 5, { 40, -20 }, { 40, -60 }, {} },
        { 7, { 40, -20 }, { 40, -60 }, {} },                 // vertical lines carry no arrowhead
        { 9, { 10, -60 }, { 70, -20 }, {} },
        { 12, { 10, -60 }, { 70, -20 }, {} },
        { 13, { 10, -20 }, { 70, -60 }, {} },
        { 16, { 10, -20 }, { 70, -60 }, {} },
        { 0, { 0, 0 }, { 0, 0 }, {} },
        { 17, { 0, 0 }, { 0, 0 }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        auto line = xloadElement (112103, "X=\"10\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"40\" LINE_THICKNESS=\"2\" LINE_TYPE=\""
                                          + String (c.type) + "\" BORDER_COLOR=\"red\"");
        const auto entities = xdraw (*line, { 0, 0 });
        // Arrowheads are written before the line, so the line is the last entity whatever their
        // number.
        ASSERT_EQ (entities.size(), c.arrows.size() + 1);

        for (size_t index = 0; index < c.arrows.size(); ++index)
        {
            const auto& arrow = entities[index];
            EXPECT_EQ (arrow.type, String ("HATCH"));
            EXPECT_EQ (arrow.Xget ("93"), String ("3"));
            EXPECT_EQ (arrow.Xget ("420"), String (0xFF0000));
            // The box is 15 wide and 12 high, centred on the line (its top at -34).
            const bool tipLeft = String (c.arrows[index]) == "10";
            // The two heads start their path at different points. The left one begins at its tip
            // (10, -40), on the line. The right one begins at the top left corner of its box: 70 -
            // 15 = 55 and -40 + 12 / 2 = -34.
            EXPECT_EQ (arrow.Xget ("10", 1), String (c.arrows[index]));
            EXPECT_EQ (arrow.Xget ("20", 1), String (tipLeft ? "-40" : "-34"));
        }

        const auto& drawn = entities.back();
        EXPECT_EQ (drawn.type, String ("LINE"));
        EXPECT_EQ (drawn.Xpoint(), c.from);
        EXPECT_EQ (Point<int> (drawn.Xget ("11").getIntValue(), drawn.Xget ("21").getIntValue()), c.to);
        EXPECT_EQ (drawn.Xget ("420"), String (0xFF0000));
    }
}

TEST_F (XDrawingElementOutputTest, ImageRegistersItsPictureAsPngUnderItsFileName)
{
    auto* writer = XDxfDocWriter::XgetInstance();
    // The writer is shared by the whole process and keeps the registered pictures, so leftovers of
    // another test would spoil the count of 1 below.
    writer->XsingletonCleanup();
    auto image = xloadElement<XDrawingImageComponent> (112101, "X=\"10\" Y=\"20\" IMAGE=\"pics/logo.v2.jpeg\"");
    unsigned int handle = 100;
    const auto entities = xreadEntities (xdraw (*image, { 0, 0 }, handle));

    ASSERT_EQ (writer->XgetImages().size(), 1);
    // The folder goes and just the last extension is replaced, so the dot in "logo.v2" survives.
    EXPECT_EQ (writer->XgetImages()[0]->name, String ("logo.v2.png"));
    EXPECT_EQ (writer->XgetImages()[0]->handle, 100u);
    EXPECT_EQ (writer->XgetImages()[0]->imageData, image->XgetImageDataPtr());
    ASSERT_EQ (entities.size(), 1u);
    EXPECT_EQ (entities[0].type, String ("IMAGE"));
    EXPECT_EQ (entities[0].Xget ("5"), String ("101"));
    // The picture is registered under 100 and the entity takes 101, referring back to the picture
    // through group 340. An image thus advances the counter by two.
    EXPECT_EQ (entities[0].Xget ("340"), String ("100"));
    EXPECT_EQ (handle, 102u);
    writer->XsingletonCleanup();
}

TEST_F (XDrawingElementOutputTest, ButtonsLogOutButtonsAndTheWebViewLeaveNoTraceInADrawing)
{
    for (KorvelObjectID id : { 112016, 112022, 112023, 112105 })
    {
        auto element = xloadElement (id, "X=\"10\" Y=\"20\" IMAGE=\"b.png\"");
        unsigned int handle = 100;
        bool drawn = false;
        EXPECT_TRUE (xdraw (*element, { 0, 0 }, handle, &drawn).isEmpty()) << id;
        // Drawing nothing counts as success, not as a failure, and the unchanged handle below
        // shows that no number is used up.
        EXPECT_TRUE (drawn);
        EXPECT_EQ (handle, 100u);
    }
}

TEST_F (XDrawingElementOutputTest, AFailedDrawingWriteIsReported)
{
    const File file = File::createTempFile ("dxf");
    // Each text is an ID, a blank and the attributes. The entries that end in a blank are the
    // unfilled shapes, which use a shorter path than their filled forms.
    const char* const cases[] = {
        "112100 LABEL_TEXT=\"A\"", "112102 FILL_AREA=\"TRUE\"", "112102 ", "112104 FILL_AREA=\"TRUE\"", "112104 ",
        "112103 LINE_TYPE=\"4\"", "112101 IMAGE=\"a.png\"",
    };

    for (const char* c : cases)
    {
        const String text (c);
        auto element = xloadElement (text.upToFirstOccurrenceOf (" ", false, false).getIntValue(),
                                     "WIDTH=\"60\" HEIGHT=\"40\" " + text.fromFirstOccurrenceOf (" ", false, false));
        // The stream gives up at the first write, early on, or well into the output. 30 writes are
        // still too few for each of these elements, so a late failure has to be reported as well.
        for (int allowed : { 0, 3, 30 })
        {
            XFailingStream stream (file, allowed);
            Point<int> origin, extent;
            unsigned int handle = 100;
            EXPECT_FALSE (element->XprintDXF (&stream, &origin, &extent, handle)) << c << " " << allowed;
        }
    }
    // The image case may have registered a picture with the shared writer, which must not reach
    // later tests.
    XDxfDocWriter::XgetInstance()->XsingletonCleanup();
    file.deleteFile();
}

//==============================================================================
TEST_F (XDrawingElementOutputTest, EllipsePrimitivesFollowTheGroupLayout)
{
    using Groups = std::vector<std::pair<String, String>>;
    const File file = File::createTempFile ("dxf");
    unsigned int handle = 7;
    {
        // The inner block closes the stream, which flushes it, before the file is read back.
        FileOutputStream stream (file);
        // The two forms differ by the thickness, 9 in the second call. C_noColour leaves group 420
        // out altogether, whereas the colour 0 of the third call is black and is written.
        EXPECT_TRUE (XDxfDocWriter::XwriteEllipse (&stream, handle, { 0, 0 }, 100, 50, XDxfDocWriter::C_noColour));
        EXPECT_TRUE (XDxfDocWriter::XwriteEllipse (&stream, handle, { 0, 0 }, 100, 50, 9, XDxfDocWriter::C_noColour));
        EXPECT_TRUE (XDxfDocWriter::XwriteEllipse (&stream, handle, { 10, 10 }, 40, 40, 0));
        EXPECT_TRUE (XDxfDocWriter::XwriteFillEllipse (&stream, handle, 3, { 0, 0 }, 100, 50, 0x00FF00));
        EXPECT_TRUE (XDxfDocWriter::XwriteFillEllipse (&stream, handle, 4, { 0, 0 }, 30, 60, XDxfDocWriter::C_noColour));
        EXPECT_TRUE (XDxfDocWriter::XwriteFillRectangle (&stream, handle, { 0, 0 }, 10, 10, XDxfDocWriter::C_noColour));
    }
    const auto entities = xreadEntities (file.loadFileAsString());
    file.deleteFile();
    // Six entities use the handles 7 to 12, one each. The boundary numbers 3 and 4 are passed in
    // and do not touch the counter.
    EXPECT_EQ (handle, 13u);
    ASSERT_EQ (entities.size(), 6u);

    // The position is the top left corner of the box, so the centre of 100 x 50 at (0, 0) is (50,
    // -25). The major axis reaches 50 to the side, and the ratio is 25 / 50 = 0.5. Groups 41 and
    // 42 span the full turn in radians.
    const Groups wide = { { "5", "7" }, { "100", "AcDbEntity" }, { "100", "AcDbEllipse" }, { "10", "50" }, { "20", "-25" },
                          { "11", "50" }, { "21", "0.0" }, { "40", "0.5" }, { "41", "0" }, { "42", "6.283185307179586" } };
    EXPECT_EQ (entities[0].type, String ("ELLIPSE"));
    EXPECT_EQ (entities[0].groups, wide);
    // The thickness plays no part.
    Groups second = wide;
    second[0].second = "8";
    EXPECT_EQ (entities[1].groups, second);

    // A circle: the major axis stands upright.
    EXPECT_EQ (entities[2].Xget ("420"), String ("0"));
    EXPECT_EQ (entities[2].Xget ("10"), String ("30"));
    EXPECT_EQ (entities[2].Xget ("20"), String ("-10"));
    EXPECT_EQ (entities[2].Xget ("11"), String ("0.0"));
    // Equal sides count as not wider than high, so the axis of 20 goes into group 21 and group 11
    // is zero.
    EXPECT_EQ (entities[2].Xget ("21"), String ("20"));
    EXPECT_EQ (entities[2].Xget ("40"), String ("1"));

    // Order matters as much as content, since codes such as 10, 20 and 463 occur more than once
    // and get their meaning from their place. The colour follows the common entity part, and the
    // arc runs to 360 in degrees, unlike the ellipse entity.
    const Groups fill = {
        { "5", "10" }, { "100", "AcDbEntity" }, { "420", "65280" }, { "100", "AcDbHatch" }, { "10", "0.0" }, { "20", "0.0" },
        { "30", "0.0" }, { "210", "0.0" }, { "220", "0.0" }, { "230", "1.0" }, { "2", "SOLID" }, { "70", "1" }, { "71", "1" },
        { "91", "1" }, { "92", "1" }, { "93", "1" }, { "72", "3" }, { "10", "50" }, { "20", "-25" }, { "11", "50" },
        { "21", "0.0" }, { "40", "0.5" }, { "50", "0.0" }, { "51", "360" }, { "73", "1" }, { "97", "1" }, { "330", "3" },
        { "75", "1" }, { "76", "1" }, { "98", "1" }, { "10", "0.0" }, { "20", "0.0" }, { "450", "0" }, { "451", "0" },
        { "460", "0.0" }, { "461", "0.0" }, { "452", "0" }, { "462", "1.0" }, { "453", "2" }, { "463", "0.0" },
        { "463", "1.0" }, { "470", "LINEAR" },
    };
    EXPECT_EQ (entities[3].type, String ("HATCH"));
    EXPECT_EQ (entities[3].groups, fill);

    EXPECT_EQ (entities[4].Xget ("420"), String ("<none>"));
    EXPECT_EQ (entities[4].Xget ("11"), String ("0.0"));
    // For 30 x 60 the longer half, 30, stands upright, and the ratio is 15 / 30 = 0.5, so it does
    // not exceed 1.
    EXPECT_EQ (entities[4].Xget ("21"), String ("30"));
    EXPECT_EQ (entities[4].Xget ("40"), String ("0.5"));
    EXPECT_EQ (entities[4].Xget ("330"), String ("4"));

    // A fill of its own keeps the plain tail: no source object, not associative.
    EXPECT_EQ (entities[5].Xget ("97"), String ("0"));
    EXPECT_EQ (entities[5].Xget ("330"), String ("<none>"));
    EXPECT_EQ (entities[5].Xget ("75"), String ("0"));
    EXPECT_EQ (entities[5].Xget ("452"), String ("1"));

    for (int allowed : { 0, 5, 40 })
    {
        XFailingStream stream (file, allowed);
        unsigned int counter = 1;
        EXPECT_FALSE (XDxfDocWriter::XwriteFillEllipse (&stream, counter, 0, { 0, 0 }, 10, 20, 0)) << allowed;
        // The ellipse has 11 groups against the hatch's 42, so its budget is a quarter: 0, 1 and
        // 10 writes. The full 40 could let it succeed.
        XFailingStream other (file, allowed / 4);
        EXPECT_FALSE (XDxfDocWriter::XwriteEllipse (&other, counter, { 0, 0 }, 10, 20, 0)) << allowed;
    }
    file.deleteFile();
}
