/*
 * Checks the DXF writer at three levels: single primitives whose output is compared as text, whole
 * exports into a folder of their own, and drawings that an independent reader opens again. The
 * tests share one writer, a singleton that keeps the file path, the file name, the registered
 * pictures, the failed targets and the x position of the next container between calls, so the
 * fixture clears it before and after each test. Handles run through one counter that starts at
 * 1000 and that the drawing calls advance, which lets the tests predict the handle of an entity
 * from the order of the calls.
 */
#include "KorvelJuceHeader.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "support/FileSizeLimit.h"
#include "support/OfficeReadBack.h"
#include "XDrawingElementTestSupport.h"
#include "XDxfTestSupport.h"
#include <climits>
#include <functional>

// The names of the test helpers stay inside this file's namespace: the test sources are compiled
// together in groups.
namespace XDxfDocWriterTestCases
{
using namespace XModelTest;
using namespace XDrawingTest;
using namespace XDxfTest;

namespace
{
    // What one call of the primitives writes, with the counter starting at 1000.
    String xwritten (const std::function<bool (FileOutputStream*, unsigned int&)>& draw, unsigned int* counter = nullptr)
    {
        const File file = File::createTempFile ("dxf");
        unsigned int handle = 1000;
        bool drawn = false;
        {
            // The inner block closes the stream before the file is read. Without it the last bytes
            // could still sit in the stream's buffer and the text would come back short.
            FileOutputStream stream (file);
            drawn = draw (&stream, handle);
        }
        EXPECT_TRUE (drawn);
        // The counter is handed out after drawing, so it holds the next free handle and not the
        // last one used.
        if (counter != nullptr)
            *counter = handle;
        const String text = file.loadFileAsString();
        file.deleteFile();
        return text;
    }

    MemoryBlock xpng (int width, int height, Colour colour = Colours::red)
    {
        Image image (Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        MemoryOutputStream encoded;
        PNGImageFormat().writeImageToStream (image, encoded);
        return encoded.getMemoryBlock();
    }

    int xcount (const String& text, const String& part)
    {
        int count = 0;
        for (int at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
            ++count;
        return count;
    }

    // Every value line that the writer made a real of is a finite number.
    bool xallNumbersFinite (const String& text)
    {
        // This is a plain search that ignores case, so a word holding these letters fails it as
        // well. Give it text whose words are known, not a whole file.
        return ! text.containsIgnoreCase ("nan") && ! text.containsIgnoreCase ("inf");
    }

    // A document that also places one picture, registered under the name "logo" with its bytes.
    class XPictureDocument : public XTestDocument
    {
    public:
        // The order fixes the handles: the base document draws its ten entities with 1000 to 1009,
        // the registration takes 1010 for the definition, and the picture itself gets 1011.
        bool XprintDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle) override
        {
            const bool framed = XTestDocument::XprintDXF (stream, origin, extent, handle);
            auto* image = XDxfDocWriter::XgetInstance()->XaddImage ("logo", handle);
            // The writer gets a pointer to the member, not a copy made here, so the document has
            // to live until the definitions and the picture files are written at the end of the
            // export.
            image->imageData = &picture;
            return framed && XDxfDocWriter::XwriteImage (stream, handle, { origin->x + 10, origin->y - 10 }, 100, 50, *image);
        }
        MemoryBlock picture = xpng (200, 100);
    };

    class XDxfDocWriterTest : public XDrawingFixture
    {
    protected:
        void SetUp() override
        {
            XDrawingFixture::SetUp();
            // A name that is not yet taken keeps leftovers of another run out of the folder, since
            // several tests compare its full listing.
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("dxfexport", "");
            ASSERT_TRUE (folder.createDirectory());
            // The fixture is built anew for each test but the writer is not, so pictures or
            // failures of an earlier test would otherwise still be there.
            writer->XsingletonCleanup();
        }

        void TearDown() override
        {
            // The steps of SetUp are undone in reverse order, with the base fixture last.
            writer->XsingletonCleanup();
            folder.deleteRecursively();
            XDrawingFixture::TearDown();
        }

        std::unique_ptr<XTestDocument> xdocument (int width, int height)
        {
            auto document = xmake<XTestDocument> (C_documentID);
            document->XsetPrintable (true);
            document->XsetContainerSize (width, height);
            return document;
        }

        static std::unique_ptr<XPictureDocument> xpictureDocument()
        {
            auto document = std::make_unique<XPictureDocument>();
            document->XreMapObjectID (C_documentID);
            document->XobjectInitialize();
            document->XsetPrintable (true);
            document->XsetContainerSize (500, 400);
            return document;
        }

        // The names of the files in the export folder, sorted.
        StringArray xfolderFiles() const
        {
            StringArray names;
            // The search is recursive and takes folders too, so a picture folder is an entry of
            // its own beside its files, and a forgotten temporary file would show up in the
            // comparison.
            for (const auto& entry : RangedDirectoryIterator (folder, true, "*", File::findFilesAndDirectories))
                names.add (entry.getFile().getRelativePathFrom (folder));
            // Sorting respects case, which puts capital letters first: "Warning_png.png" comes
            // before "sub_name_.png".
            names.sort (false);
            return names;
        }

        XDxfDocWriter* writer = XDxfDocWriter::XgetInstance();
        File folder;
    };
}

//==============================================================================
TEST_F (XDxfDocWriterTest, PrimitivesWriteTheWorkedExamples)
{
    using Draw = std::function<bool (FileOutputStream*, unsigned int&)>;
    // The picture has twice the width of its box. The scale is 100 / 200 = 0.5, so it is drawn 50
    // high whatever box height is passed, and its lower left corner lies at y = 50 - 50 = 0.
    MemoryBlock picture = xpng (200, 100);
    // 1500 stands for the handle of a definition. It lies away from the counter's 1000, so the 340
    // line shows that the entity refers to the definition and not to itself.
    ImageInfo image { "wide", 1500, &picture };
    constexpr unsigned int none = XDxfDocWriter::C_noColour;

    // The parts begin with a line break, and most short ones end with one too, so that a group
    // code is matched as a whole line: "\n420\n" is not found inside a longer number.
    struct XCase { const char* what; Draw draw; StringArray present; StringArray absent; };
    // Positions are top left corners and y grows upwards, so heights are subtracted. The ellipse
    // of 100 x 50 at (0, 0) has its centre at (50, -25) and the ratio 25 / 50 = 0.5. The text box
    // halves as integers: 10 + 25 / 2 = 22 and 40 - 9 / 2 = 36. In the last case x is 2147483647 +
    // 2147483647 = 4294967294, less 1 for the corner of the rectangle, where 32-bit sums would
    // have given small negative numbers.
    const XCase cases[] = {
        { "three primitives take 1000, 1001, 1002",
          [] (FileOutputStream* s, unsigned int& h) { return XDxfDocWriter::XwriteLine (s, h, { 0, 0 }, { 1, 1 }, none)
                                                        && XDxfDocWriter::XwriteRectangle (s, h, { 0, 0 }, 5, 5, none)
                                                        && XDxfDocWriter::XwriteEllipse (s, h, { 0, 0 }, 5, 5, none); },
          { "\n0\nLINE\n5\n1000\n", "\n0\nLWPOLYLINE\n5\n1001\n", "\n0\nELLIPSE\n5\n1002\n" }, { "\n5\n1003\n" } },
        { "no colour writes no 420",
          [] (FileOutputStream* s, unsigned int& h) { return XDxfDocWriter::XwriteLine (s, h, { 0, 0 }, { 1, 1 }, none); },
          { "\n100\nAcDbEntity\n100\nAcDbLine\n" }, { "\n420\n" } },
        { "green is 420 65280, and the thickness form writes the same",
          [] (FileOutputStream* s, unsigned int& h) { return XDxfDocWriter::XwriteLine (s, h, { 1, 2 }, { 3, 4 }, 7, 0x00FF00); },
          { "\n0\nLINE\n5\n1000\n100\nAcDbEntity\n420\n65280\n100\nAcDbLine\n10\n1\n20\n2\n11\n3\n21\n4" }, { "\n370\n", "\n39\n" } },
        { "square corners: four vertices, no bulge",
          [] (FileOutputStream* s, unsigned int& h) { return XDxfDocWriter::XwriteRectangle (s, h, { 10, 50 }, 30, 20, 0, none); },
          { "\n90\n4\n70\n1\n43\n0.0\n10\n10\n20\n50\n10\n40\n20\n50\n10\n40\n20\n30\n10\n10\n20\n30" }, { "\n42\n" } },
        { "a square fill still has eight edges",
          [] (FileOutputStream* s, unsigned int& h) { return XDxfDocWriter::XwriteFillRectangle (s, h, { 10, 50 }, 30, 20, none); },
          { "\n92\n1\n93\n8\n72\n2\n10\n10\n20\n50\n40\n0\n50\n180\n51\n270\n73\n0\n72\n1\n" }, {} },
        { "the ellipse at (0, 0), 100 x 50",
          [] (FileOutputStream* s, unsigned int& h) { return XDxfDocWriter::XwriteEllipse (s, h, { 0, 0 }, 100, 50, 3, none); },
          { "\n100\nAcDbEllipse\n10\n50\n20\n-25\n11\n50\n21\n0.0\n40\n0.5\n41\n0\n42\n6.283185307179586" }, {} },
        { "an ellipse of no size is a circle of ratio 1",
          [] (FileOutputStream* s, unsigned int& h) { return XDxfDocWriter::XwriteEllipse (s, h, { 0, 0 }, 0, 0, none)
                                                        && XDxfDocWriter::XwriteFillEllipse (s, h, 999, { 0, 0 }, 0, 0, none); },
          { "\n11\n0.0\n21\n0\n40\n1\n41\n", "\n72\n3\n10\n0\n20\n0\n11\n0.0\n21\n0\n40\n1\n50\n0.0\n51\n360\n73\n1\n97\n1\n330\n999" }, {} },
        { "MTEXT of Ab, centred in a box at (10, 40), 25 x 9",
          [] (FileOutputStream* s, unsigned int& h)
          { return XDxfDocWriter::XwriteString (s, h, "Ab", { 10, 40 }, 25, 9, 7.0f, KorvelDXFStringMiddleCentre, none); },
          { "\n100\nAcDbMText\n10\n22\n20\n36\n40\n7\n41\n25\n71\n5\n72\n1\n1\n\\U+0041\\U+0062\n73\n1\n44\n1.0" }, {} },
        { "a character above U+FFFF becomes U+FFFD",
          [] (FileOutputStream* s, unsigned int& h)
          { return XDxfDocWriter::XwriteString (s, h, String::fromUTF8 ("a\xf0\x9f\x98\x80" "b"), { 0, 0 }, 10, 10, 7.0f,
                                                KorvelDXFStringMiddleLeft, none); },
          { "\n1\n\\U+0061\\U+FFFD\\U+0062\n" }, { "\\U+F600" } },
        { "the 200 x 100 picture in a 100-wide box at (10, 50)",
          [&image] (FileOutputStream* s, unsigned int& h) { return XDxfDocWriter::XwriteImage (s, h, { 10, 50 }, 100, 30, image); },
          { "\n100\nAcDbRasterImage\n10\n10\n20\n0\n11\n0.5\n21\n0.0\n31\n0.0\n12\n0.0\n22\n0.5\n32\n0.0\n13\n200\n23\n100\n340\n1500\n" },
          { "\n420\n" } },
        { "the left-tip triangle: 46.5 first and last",
          [] (FileOutputStream* s, unsigned int& h) { return XDxfDocWriter::XwriteTriangle (s, h, { 10, 50 }, 20, 7, true, none); },
          { "\n100\nAcDbPolyline\n90\n4\n10\n10\n20\n46.5\n10\n30\n20\n43\n10\n30\n20\n50\n10\n10\n20\n46.5" }, { "\n70\n" } },
        { "the right-tip triangle: integers, the half truncated",
          [] (FileOutputStream* s, unsigned int& h) { return XDxfDocWriter::XwriteTriangle (s, h, { 10, 50 }, 20, 7, false, none); },
          { "\n90\n4\n10\n10\n20\n50\n10\n10\n20\n43\n10\n30\n20\n47\n10\n10\n20\n50" }, { "46.5" } },
        { "sums of positions and sizes never wrap",
          [] (FileOutputStream* s, unsigned int& h)
          { return XDxfDocWriter::XwriteRectangle (s, h, { INT_MAX, INT_MIN }, INT_MAX, INT_MAX, 1, none)
                && XDxfDocWriter::XwriteString (s, h, "x", { INT_MAX, INT_MIN }, INT_MAX, INT_MAX, 7.0f, KorvelDXFStringMiddleRight, none); },
          { "\n10\n4294967293\n20\n-2147483648\n", "\n10\n4294967294\n20\n-3221225471\n" }, { "\n10\n-2\n" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case writes to a file of its own and starts again at 1000, so the cases do not
        // depend on their order.
        const String text = xwritten (c.draw);
        for (const auto& part : c.present)
            EXPECT_TRUE (text.contains (part)) << part << " in\n" << text;
        for (const auto& part : c.absent)
            EXPECT_FALSE (text.contains (part)) << part << " in\n" << text;
        EXPECT_TRUE (xallNumbersFinite (text)) << text;
    }

    unsigned int counter = 0;
    xwritten (cases[0].draw, &counter);
    // Three entities took 1000, 1001 and 1002, which leaves 1003 as the next free handle.
    EXPECT_EQ (counter, 1003u);
}

// Numbers are written with six significant digits, and values that DXF cannot hold are replaced:
// no number becomes 0, and an infinity becomes the largest float with its sign.
TEST_F (XDxfDocWriterTest, RealsAreAlwaysFiniteNumbersInTheGeneralForm)
{
    struct XCase { float value; const char* line; };
    // A million needs seven digits and so switches to the exponent form, while -0.0001 is the
    // smallest power of ten that is still written plainly.
    const XCase cases[] = { { 100.0f, "100" }, { 12.5f, "12.5" }, { 1.0f / 3.0f, "0.333333" }, { 1.0e6f, "1e+06" },
                            { -0.0001f, "-0.0001" }, { std::numeric_limits<float>::quiet_NaN(), "0" },
                            { std::numeric_limits<float>::infinity(), "3.40282e+38" },
                            { -std::numeric_limits<float>::infinity(), "-3.40282e+38" } };
    // A value brings its line break in front and none behind. The pieces of a file therefore join
    // without blank lines, and the file ends directly after EOF.
    for (const auto& c : cases)
        EXPECT_EQ (xwritten ([&c] (FileOutputStream* s, unsigned int&) { return XDxfDocWriter::XwriteFloat (s, c.value); }),
                   "\n" + String (c.line));

    // A text height from a project file that is no number still makes a number.
    const String text = xwritten ([] (FileOutputStream* s, unsigned int& h)
    { return XDxfDocWriter::XwriteString (s, h, "A", { 0, 0 }, 1, 1, std::numeric_limits<float>::quiet_NaN(), KorvelDXFStringMiddleLeft, 0); });
    // The following code 41 belongs to the pattern, so a height such as 0.5 would not pass for 0.
    EXPECT_TRUE (text.contains ("\n40\n0\n41\n")) << text;
}

//==============================================================================
TEST_F (XDxfDocWriterTest, OneFileHoldsTheTemplatesTheContainersSideBySideAndEndsWithEof)
{
    auto first = xdocument (800, 300);
    auto second = xdocument (600, 200);
    auto page = xmake<XTestPage> (C_plainPageID);   // not a document: left out
    Array<XBaseContainer*> containers { first.get(), page.get(), second.get() };
    const File target = folder.getChildFile ("hall.dxf");

    // The path and name checks below read what this call leaves in the writer, so they must come
    // before another export.
    ASSERT_TRUE (writer->XsaveDXF (containers, target));
    EXPECT_EQ (xfolderFiles(), StringArray ({ "hall.dxf" }));   // no temporary file stays
    // The first container's position is back at its start value, so the next export does not begin
    // to the right of this one.
    EXPECT_EQ (writer->nextContainerX, 50);
    EXPECT_EQ (writer->XgetImages().size(), 0);
    // The path keeps its closing slash and the name loses its extension. The picture folder is
    // named after these two.
    EXPECT_EQ (writer->filePath, folder.getFullPathName() + "/");
    EXPECT_EQ (writer->fileName, String ("hall"));

    const String text = target.loadFileAsString();
    int headerSize = 0;
    const char* header = BinaryData::getNamedResource ("HEADER_dxf", headerSize);
    ASSERT_NE (header, nullptr);
    // The template has to stand unchanged at the start, byte for byte, before anything that the
    // writer adds.
    EXPECT_TRUE (text.startsWith (String::fromUTF8 (header, headerSize)));
    EXPECT_TRUE (text.endsWith ("ENDSEC\n0\nEOF"));

    // The cut runs from the section's start to the first ENDSEC after it, so entities of other
    // sections are not counted.
    const String entities = text.fromFirstOccurrenceOf ("\n0\nSECTION\n2\nENTITIES", false, false)
                                .upToFirstOccurrenceOf ("\n0\nENDSEC", false, false);
    const auto drawn = xreadEntities (entities);
    ASSERT_EQ (drawn.size(), 20u);   // each document: frame, title block, four lines, four labels
    EXPECT_EQ (drawn[0].Xget ("5"), String ("1000"));
    // The second document goes on counting where the first stopped. Ten entities each give 1000 to
    // 1009 and 1010 to 1019, so no handle repeats within the file.
    EXPECT_EQ (drawn[19].Xget ("5"), String ("1019"));
    // The top is the lower margin plus the height, 50 + 300 = 350. The second frame has 50 + 200 =
    // 250, so both stand on the same base line at y = 50.
    EXPECT_EQ (drawn[0].Xpoint (0), Point<int> (50, 350));     // the first frame's top-left corner
    EXPECT_EQ (drawn[10].Xpoint (0), Point<int> (900, 250));   // 50 + 800 + 50
    EXPECT_TRUE (text.contains ("\n0\nSECTION\n2\nOBJECTS"));
}

// With nothing to draw, both forms of the export return false and leave the folder untouched,
// without even a drawing made of the templates alone.
TEST_F (XDxfDocWriterTest, AnEmptyListWritesNothing)
{
    Array<XBaseContainer*> none;
    const File target = folder.getChildFile ("hall.dxf");
    EXPECT_FALSE (writer->XsaveDXF (none, target));
    EXPECT_TRUE (xfolderFiles().isEmpty());
    EXPECT_FALSE (writer->XsaveDXF (none, StringArray(), StringArray()));
    EXPECT_TRUE (xfolderFiles().isEmpty());
}

TEST_F (XDxfDocWriterTest, SeparateFilesEachStartAtHandle1000AndX50AndReportTheFilesThatFailed)
{
    auto first = xdocument (800, 300);
    auto second = xdocument (600, 200);
    auto page = xmake<XTestPage> (C_plainPageID);
    Array<XBaseContainer*> containers { first.get(), page.get(), second.get() };
    const String path = folder.getFullPathName() + "/";

    // The three lists run in parallel by index. The page uses up the second path and name although
    // it is no document, so "b.dxf" still goes to the second document.
    ASSERT_TRUE (writer->XsaveDXF (containers, { path, path, path }, { "a.dxf", "page.dxf", "b.dxf" }));
    EXPECT_EQ (xfolderFiles(), StringArray ({ "a.dxf", "b.dxf" }));
    for (const char* name : { "a.dxf", "b.dxf" })
    {
        const auto drawn = xreadEntities (folder.getChildFile (name).loadFileAsString()
                                              .fromFirstOccurrenceOf ("\n2\nENTITIES", false, false)
                                              .upToFirstOccurrenceOf ("\n0\nENDSEC", false, false));
        ASSERT_EQ (drawn.size(), 10u) << name;
        EXPECT_EQ (drawn[0].Xget ("5"), String ("1000")) << name;
        // Each file starts again at x = 50. In a shared file the second document would have stood
        // at 900.
        EXPECT_EQ (drawn[0].Xpoint (0).x, 50) << name;
    }

    // A folder that does not exist fails its file only; the result says so and names it.
    XLogCapture log;
    const String missing = path + "gone/";
    EXPECT_FALSE (writer->XsaveDXF (containers, { missing, path, path }, { "a.dxf", "page.dxf", "c.dxf" }));
    // The page is not listed here: a container that is left out does not count as a failure.
    EXPECT_EQ (writer->XgetFailedTargets(), StringArray ({ missing + "a.dxf" }));
    EXPECT_TRUE (folder.getChildFile ("c.dxf").existsAsFile());
    // One failed file gives one error line, with the full path of the target.
    EXPECT_EQ (log.XcountErrorLines ("XProjectContainer::XsaveDXF: Error writing file " + missing + "a.dxf"), 1) << log.XgetText();
    // The position is reset after a failed export too.
    EXPECT_EQ (writer->nextContainerX, 50);

    // A later export that succeeds forgets the failure.
    EXPECT_TRUE (writer->XsaveDXF (containers, folder.getChildFile ("d.dxf")));
    EXPECT_TRUE (writer->XgetFailedTargets().isEmpty());
}

TEST_F (XDxfDocWriterTest, PicturesGetAnImageDefAndAPngFileInTheFolderBesideTheDrawing)
{
    auto document = xpictureDocument();
    Array<XBaseContainer*> containers { document.get() };
    const File target = folder.getChildFile ("plan");   // no extension

    ASSERT_TRUE (writer->XsaveDXF (containers, target));
    EXPECT_EQ (writer->fileName, String ("plan"));
    // The folder is the drawing's name with "_images" added, and the file is the picture's name
    // with ".png" added.
    EXPECT_EQ (xfolderFiles(), StringArray ({ "plan", "plan_images", "plan_images/logo.png" }));

    const String text = target.loadFileAsString();
    // The definition is written in the last section, long after the picture that uses it, but it
    // carries 1010 because its handle was taken at registration.
    EXPECT_TRUE (text.contains ("\n0\nIMAGEDEF\n5\n1010\n100\nAcDbRasterImageDef\n1\n.\\plan_images\\logo.png\n10\n200\n20\n100\n280\n1"
                                "\n0\nENDSEC\n0\nEOF")) << text.getLastCharacters (300);
    EXPECT_TRUE (text.contains ("\n0\nIMAGE\n5\n1011\n"));
    // The picture points to its definition by this handle. If the two differ, a reader cannot find
    // the file.
    EXPECT_TRUE (text.contains ("\n340\n1010\n"));

    // The bytes are saved as they were given.
    MemoryBlock saved;
    ASSERT_TRUE (folder.getChildFile ("plan_images/logo.png").loadFileAsData (saved));
    // Comparing the bytes, not the pixels, shows that the picture was not decoded and encoded
    // again on the way.
    EXPECT_EQ (saved, document->picture);
}

TEST_F (XDxfDocWriterTest, APictureNameNamesTheSavedFileAndNeverBreaksALine)
{
    MemoryBlock picture = xpng (3, 2), nothing;
    unsigned int handle = 1000;
    // The definitions are written directly here, without a save that would set the path and the
    // name, so the test sets both by hand.
    writer->filePath = folder.getFullPathName() + "/";
    writer->fileName = "plan";
    // The part up to the slash is dropped and each line break becomes an underscore, which gives
    // "sub_name_". A raw line break in the path would shift the pairs of code and value in the
    // rest of the file.
    writer->XaddImage ("up/sub\nname\r", handle)->imageData = &picture;
    // The entry still uses up handle 1001, which is why the definitions below go from 1000 to
    // 1002.
    writer->XaddImage ("empty", handle)->imageData = &nothing;           // no data: no definition, no file
    // No bytes are set for this entry. Its size of 50 x 50 and its file come from the embedded
    // resource of that name.
    writer->XaddImage ("Warning_png", handle);                            // an embedded picture
    writer->XaddImage ("Warning_png", handle);                            // the same name again: a definition of its own

    const String text = xwritten ([this] (FileOutputStream* s, unsigned int&) { return writer->XwriteImageData (s); });
    EXPECT_EQ (text, String ("\n0\nIMAGEDEF\n5\n1000\n100\nAcDbRasterImageDef\n1\n.\\plan_images\\sub_name_.png\n10\n3\n20\n2\n280\n1"
                             "\n0\nIMAGEDEF\n5\n1002\n100\nAcDbRasterImageDef\n1\n.\\plan_images\\Warning_png.png\n10\n50\n20\n50\n280\n1"
                             "\n0\nIMAGEDEF\n5\n1003\n100\nAcDbRasterImageDef\n1\n.\\plan_images\\Warning_png.png\n10\n50\n20\n50\n280\n1"));
    // The two definitions of the same name share one file, so three definitions leave two
    // pictures.
    EXPECT_EQ (xfolderFiles(), StringArray ({ "plan_images", "plan_images/Warning_png.png", "plan_images/sub_name_.png" }));
}

TEST_F (XDxfDocWriterTest, DamagedPicturesAreMeasuredFromTheirHeaderAndNeverDecoded)
{
    // A PNG whose picture data is damaged (the framework's decoder does not come back from such
    // a file) and bytes that are no picture at all.
    MemoryBlock damaged = xpng (4, 3);
    // The signature and the header chunk of a PNG take the first 33 bytes, with the width and
    // height among them. Damage from byte 40 on leaves the size readable and spoils the picture
    // data.
    for (size_t i = 40; i < damaged.getSize(); ++i)
        damaged[i] = (char) (damaged[i] ^ 0x5A);
    // The length is given because the bytes contain a zero in the middle. 16 counts the 15
    // characters and the closing zero.
    MemoryBlock garbage ("GIF89a\x01\x00garbage", 16);
    ImageInfo broken { "broken", 1500, &damaged }, none { "none", 1501, &garbage };

    const String text = xwritten ([&] (FileOutputStream* s, unsigned int& h)
    {
        // Both calls must return true: a picture that cannot be read does not stop the drawing.
        return XDxfDocWriter::XwriteImage (s, h, { 10, 50 }, 100, 30, broken) && XDxfDocWriter::XwriteImage (s, h, { 10, 50 }, 100, 30, none);
    });
    const auto images = xreadEntities (text);
    ASSERT_EQ (images.size(), 2u);
    EXPECT_EQ (images[0].Xget ("13"), String ("4"));
    EXPECT_EQ (images[0].Xget ("23"), String ("3"));
    // With no measured width there is nothing to divide the box by, so the scale falls back to 1
    // and the entity still holds finite numbers.
    EXPECT_EQ (images[1].Xget ("13"), String ("0"));
    EXPECT_EQ (images[1].Xget ("11"), String ("1"));   // nothing measured: scale 1
}

// The drawing is replaced only once the new one is complete, so a failure at any of the two points
// tried here keeps the old content.
TEST_F (XDxfDocWriterTest, AFailedExportLeavesTheOldDrawingAndNoTemporaryFile)
{
    auto document = xdocument (800, 300);
    Array<XBaseContainer*> containers { document.get() };
    const File target = folder.getChildFile ("hall.dxf");
    ASSERT_TRUE (target.replaceWithText ("old drawing"));

    // The disk fills up after 2000 bytes: the drawing does not fit.
    EXPECT_EQ (korveltest::underFileSizeLimit (2000, [&] { return writer->XsaveDXF (containers, target); }), 0);
    EXPECT_EQ (target.loadFileAsString(), String ("old drawing"));
    EXPECT_EQ (xfolderFiles(), StringArray ({ "hall.dxf" }));

    // A temporary file that cannot be made (a process that may open no more files) fails the
    // export too; the writer's state is looked at in that process.
    XLogCapture log;
    EXPECT_EQ (korveltest::withoutFreeDescriptor ([&]
    {
        // The three conditions are joined into one result because that number is what comes back
        // from the other process. The writer in this process does not show the change.
        return ! writer->XsaveDXF (containers, target) && writer->XgetFailedTargets() == StringArray ({ target.getFullPathName() })
            && writer->nextContainerX == 50;
    }), 1);
    EXPECT_EQ (target.loadFileAsString(), String ("old drawing"));
    EXPECT_EQ (log.XcountErrorLines ("XProjectContainer::XsaveDXF: Error writing file " + target.getFullPathName()), 1) << log.XgetText();
    EXPECT_EQ (xfolderFiles(), StringArray ({ "hall.dxf" }));
}
}

namespace XDxfDocWriterTestCases
{
//==============================================================================
TEST_F (XDxfDocWriterTest, WholeDrawingsReadBackInEzdxfWithTheirPictures)
{
    // A schematic-like drawing of a named unit and every drawing element, and a picture of the
    // document itself; then an empty document beside it.
    auto document = xpictureDocument();
    // The id also sets the position: id 2 gives X="20", id 5 gives X="50", so each element has an
    // id and a place of its own.
    auto placed = [] (int id) { return "COMP_ID=\"" + String (id) + "\" X=\"" + String (10 * id) + "\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"20\" "; };
    auto label = xloadElement<XDrawingLabelComponent> (112100, placed (1));
    // The text mixes a letter beyond ASCII with the characters that XML treats specially, to show
    // that they come through the export unchanged.
    label->XsetLabelText (String::fromUTF8 ("Hall \xce\xa9 & <Stage>"));
    auto rectangle = xloadElement<XDrawingRectangleComponent> (112102, placed (2));
    rectangle->XsetFillArea (true);
    auto ellipse = xloadElement<XDrawingEllipseComponent> (112104, placed (3));
    ellipse->XsetFillArea (true);
    auto line = xloadElement<XDrawingLineComponent> (112103, placed (4));
    auto picture = xloadElement<XDrawingImageComponent> (112101, placed (5));
    picture->XsetImageName ("stage");
    *picture->XgetImageDataPtr() = xpng (40, 30, Colours::blue);
    // After release() the local pointers are null and the children are handed to the document, so
    // the elements must be set up completely before this loop. The list names its type because its
    // pointers are of different classes.
    for (XBaseObject* child : std::initializer_list<XBaseObject*> { label.release(), rectangle.release(), ellipse.release(),
                                                                    line.release(), picture.release() })
        document->XaddChild (child);
    auto* unit = xaddNew<XTestLeaf> (*document, C_leafID, "Amp");
    unit->XsetComponentSizeAndPosition (100, 100, 80, 40);
    auto empty = xdocument (300, 200);

    Array<XBaseContainer*> containers { document.get(), empty.get() };
    const File target = folder.getChildFile ("venue.dxf");
    ASSERT_TRUE (writer->XsaveDXF (containers, target));

    // What the writer put into ENTITIES, by type, and every handle of the file.
    const String text = target.loadFileAsString();
    const auto entities = xreadEntities (text.fromFirstOccurrenceOf ("\n2\nENTITIES", false, false)
                                             .upToFirstOccurrenceOf ("\n0\nENDSEC", false, false));
    std::map<String, int> written;
    for (const auto& entity : entities)
        ++written[entity.type];
    // Looking up a missing kind adds it to the map with 0, so the check fails with a count and not
    // with an error.
    for (const char* kind : { "LWPOLYLINE", "HATCH", "ELLIPSE", "LINE", "MTEXT", "IMAGE" })
        EXPECT_GT (written[kind], 0) << kind;

    // The tokens keep empty lines. That matters because the loop below relies on codes standing at
    // even indices and values at odd ones.
    StringArray lines;
    lines.addTokens (text, "\n", "");
    StringArray handles;
    for (int i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == "5" || lines[i] == "105")
            handles.add (lines[i + 1]);
    StringArray unique (handles);
    unique.removeDuplicates (false);
    // Removing duplicates shortens the list if a handle occurs twice, so equal sizes prove that
    // the handles of the templates and of the entities do not collide.
    EXPECT_EQ (unique.size(), handles.size()) << handles.joinIntoString (" ");
    // The search starts at the entities, so words in the sections before them cannot trip it.
    EXPECT_TRUE (xallNumbersFinite (text.fromFirstOccurrenceOf ("\n2\nENTITIES", false, false)));

    const auto drawing = officereadback::readDrawing (target);
    ASSERT_TRUE (drawing.ok) << drawing.error;
    const auto& readLines = drawing.lines;
    const String read = readLines.joinIntoString ("\n");
    EXPECT_TRUE (readLines.contains ("version AC1021")) << read;
    EXPECT_TRUE (readLines.contains ("audit 0")) << read;
    // The counts from the written text are compared with those of the reader, so an entity that
    // the reader drops or takes for another kind is noticed.
    for (const auto& [kind, count] : written)
        EXPECT_TRUE (readLines.contains ("count " + kind + " " + String (count))) << kind << "\n" << read;
    EXPECT_TRUE (readLines.contains (String::fromUTF8 ("text Hall \xce\xa9 & <Stage>"))) << read;

    // Each IMAGE has its IMAGEDEF, and the PNG file that the definition names decodes at its size.
    int images = 0;
    for (const auto& entry : readLines)
    {
        if (! entry.startsWith ("image "))
            continue;
        ++images;
        // The entry is split at spaces into five parts, with width, height and path at 2, 3 and 4.
        // A drawing or picture name with a space would break this count.
        const auto parts = StringArray::fromTokens (entry, " ", "");
        ASSERT_EQ (parts.size(), 5) << entry;
        const String relative = parts[4].replaceCharacter ('\\', '/');
        ASSERT_TRUE (relative.startsWith ("./venue_images/")) << entry;
        // The first two characters, "./", are cut off because the path is relative to the folder
        // of the drawing.
        const File png = folder.getChildFile (relative.substring (2));
        const auto decoded = ImageFileFormat::loadFrom (png);
        ASSERT_TRUE (decoded.isValid()) << png.getFullPathName();
        EXPECT_EQ (decoded.getWidth(), parts[2].getIntValue()) << entry;
        EXPECT_EQ (decoded.getHeight(), parts[3].getIntValue()) << entry;
    }
    EXPECT_EQ (images, written["IMAGE"]);
    // One picture comes from the document itself and one from the image element. The fixed number
    // also fails if neither the writer nor the reader finds any.
    EXPECT_EQ (images, 2);
    EXPECT_TRUE (folder.getChildFile ("venue_images/logo.png").existsAsFile());
    // The suffix is doubled because the element's picture name already ends in ".png" when the
    // writer adds its own.
    EXPECT_TRUE (folder.getChildFile ("venue_images/stage.png.png").existsAsFile());
}

// The bytes of a drawing are UTF-8, and its header says so: a reader takes a picture path with
// letters beyond ASCII (the drawing's name and the picture's) as the writer wrote it, and finds
// the picture's file there.
TEST_F (XDxfDocWriterTest, APicturePathBeyondAsciiReadsBackAsWritten)
{
    auto document = xdocument (300, 200);
    auto picture = xloadElement<XDrawingImageComponent> (112101, "COMP_ID=\"1\" X=\"10\" Y=\"20\" WIDTH=\"60\" HEIGHT=\"40\" ");
    picture->XsetImageName (String::fromUTF8 ("B\xc3\xbchne"));
    *picture->XgetImageDataPtr() = xpng (30, 20, Colours::green);
    document->XaddChild (picture.release());

    Array<XBaseContainer*> containers { document.get() };
    // The literal is split before the "e" because a hexadecimal escape takes in all the
    // hexadecimal digits that follow it.
    const File target = folder.getChildFile (String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e.dxf"));
    ASSERT_TRUE (writer->XsaveDXF (containers, target));
    const String written = String::fromUTF8 (".\\Gr\xc3\xbc\xc3\x9f" "e_images\\B\xc3\xbchne.png.png");
    // The line breaks on both sides make sure that the path fills the whole value line, without
    // escapes or additions.
    EXPECT_TRUE (target.loadFileAsString().contains ("\n1\n" + written + "\n")) << target.loadFileAsString();

    const auto drawing = officereadback::readDrawing (target);
    ASSERT_TRUE (drawing.ok) << drawing.error;
    const auto& readLines = drawing.lines;
    const String read = readLines.joinIntoString ("\n");
    EXPECT_TRUE (readLines.contains ("audit 0")) << read;
    StringArray paths;
    for (const auto& entry : readLines)
        if (entry.startsWith ("image "))
            paths.add (StringArray::fromTokens (entry, " ", "")[4]);
    // This has to stop the test on a difference, since the next line uses the first path.
    ASSERT_EQ (paths, StringArray ({ written })) << read;
    const File png = folder.getChildFile (paths[0].substring (2).replaceCharacter ('\\', '/'));
    const auto decoded = ImageFileFormat::loadFrom (png);
    ASSERT_TRUE (decoded.isValid()) << png.getFullPathName();
    EXPECT_EQ (decoded.getWidth(), 30);
}
}
