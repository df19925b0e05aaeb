/*
 * Exports dials as web pages and compares the HTML and the object-list script with the exact text
 * expected. Each test loads its dials from XML and, except in the last test, passes them to
 * xexport, which runs XgenerateWebFiles into two temporary files and reads them back. The object
 * counter travels by reference through the calls of one export, so each dial's entry index follows
 * from the one before. The page map is a fixture member: it collects what the exports of one test
 * record, and it is freed in TearDown.
 */
#include "KorvelJuceHeader.h"
#include "XControlDialTestSupport.h"
#include "support/ScriptLiteral.h"

#include <gtest/gtest.h>
#include <memory>

using namespace XControlDialTest;

namespace
{
    using XWebPages = XSizableComponent::XWebControlMap;

    // What one export of controls wrote: the page's HTML and its object-list script.
    struct XDialWebOutput
    {
        String html, script;
        // Starts true because xexport joins the controls' results with &&; exporting no controls
        // therefore counts as success.
        bool result = true;
        // Holds the first entry index on the way in and the next free one on the way out: one dial
        // exported from 4 leaves 5.
        int objectCounter = 0;
    };

    // Adds to the dial fixture the export helpers and the page map they share. GoogleTest builds a
    // new fixture object for each test, so no recorded page carries over from one test to the
    // next.
    class XControlDialWebTest : public XDialFixture
    {
    protected:
        // Frees the recorded pages while the module definition is still installed, since the base
        // TearDown, which removes it, runs last.
        void TearDown() override
        {
            // The map holds plain pointers and does not delete them itself, so the fixture owns
            // whatever the exports put there.
            for (XWebPages::Iterator entry (pages); entry.next();)
                delete entry.getValue();
            // Drops the pointers just deleted, so that none is left dangling in the map during the
            // base teardown.
            pages.clear();
            XDialFixture::TearDown();
        }

        // Writes the controls in the order given, as one page would. The page index starts at 0 on
        // each call, but the page map is kept, so a second export in the same test sees the pages
        // of the first.
        XDialWebOutput xexport (std::initializer_list<XControlBaseComponent*> controls, int firstObject = 0)
        {
            // createTempFile picks a name not yet in use. That matters because FileOutputStream
            // appends to an existing file, and leftover text would break the exact comparisons.
            const File htmlFile = File::createTempFile ("html"), scriptFile = File::createTempFile ("script");
            XDialWebOutput output;
            output.objectCounter = firstObject;
            {
                // The inner block ends the streams' lives before the files are read; their
                // destructors flush the buffered text, without which the strings loaded below
                // could be cut short.
                FileOutputStream html (htmlFile), script (scriptFile);
                int pageIndex = 0;
                // Once a control fails, && keeps the later ones from being called, so the counter
                // and the files stay as the failing control left them.
                for (auto* control : controls)
                    output.result = output.result && control->XgenerateWebFiles (&html, &script, pages, pageIndex, output.objectCounter);
            }
            output.html = htmlFile.loadFileAsString();
            output.script = scriptFile.loadFileAsString();
            htmlFile.deleteFile();
            scriptFile.deleteFile();
            return output;
        }

        // The control base's own members of the dial's entry.
        String xbasePiece (XControlDialComponent& dial)
        {
            // Gives the expected text a part that this test need not spell out. The comparison
            // holds as long as the base's text depends neither on the entry index, which is 0 here
            // and 4 in the export, nor on pages recorded earlier.
            const File htmlFile = File::createTempFile ("html"), scriptFile = File::createTempFile ("script");
            {
                FileOutputStream html (htmlFile), script (scriptFile);
                // A map of its own keeps this extra run from adding to the fixture's pages; its
                // values are deleted below because TearDown never sees them.
                XWebPages basePages;
                int pageIndex = 0, counter = 0;
                // The qualified name bypasses virtual dispatch, so the base's version runs alone,
                // without the entry header, the colours or the closing brace that the dial adds.
                EXPECT_TRUE (dial.XControlBaseComponent::XgenerateWebFiles (&html, &script, basePages, pageIndex, counter));
                for (XWebPages::Iterator entry (basePages); entry.next();)
                    delete entry.getValue();
            }
            const String text = scriptFile.loadFileAsString();
            htmlFile.deleteFile();
            scriptFile.deleteFile();
            return text;
        }

        // Checks the script's form and not its wording: it must split into exactly count entries,
        // and each must parse as an object literal. On failure the whole script or the parser's
        // error is printed.
        static void xexpectEntriesParse (const String& script, int count)
        {
            const auto entries = XScriptLiteral::XobjectListEntries (script);
            EXPECT_EQ (entries.size(), count) << script;
            for (const auto& entry : entries)
            {
                String error;
                EXPECT_TRUE (XScriptLiteral::XisObjectLiteral (entry, error)) << error;
            }
        }

        // Owns its values; a test that calls XgenerateWebFiles directly must pass this map or free
        // the pages itself.
        XWebPages pages;
    };

    // The HTML of every kind for the dial with component ID 12 as it may be operated.
    struct XDialKindCase
    {
        int kind;
        // The type name and the HTML vary independently: kinds 4 and 8 share their HTML under two
        // names, while kinds 7 and 12 share a name but differ in the HTML comment.
        const char* webType;
        const char* html;
    };

    // Shared by kinds 4 and 8, so a change to the text dial's markup has to suit both.
    const char* const C_textDialHTML =
          "   <!-- Text Dial -->\n"
          "   <div class=\"XDialObject\" id=\"X_12_Obj\" >\n"
          "   <div class=\"XDialThumb\" id=\"X_12_Thumb\" ></div>\n"
          "   <div class=\"XDialIndicator\" id=\"X_12_Indicator\" ></div>\n"
          "   <div class=\"XDialValueHolder\" id=\"X_12_ValueHolder\">\n"
          "   <input class=\"XDialValue\" id=\"X_12_Value\" type=\"text\" ></div>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
          "   </div>\n";

    // The element names carry component ID 12, which the test must give its dial. Kinds 0 and 13
    // lie just outside the range 1 to 12: they write no HTML, yet still take an entry, with an
    // empty objType.
    const XDialKindCase C_dialKindCases[] = {
        { 1, "Dial",
          "   <!-- Round Dial -->\n"
          "   <div class=\"XDialObject\" id=\"X_12_Obj\" >\n"
          "   <div class=\"XDialRotateThumb\" id=\"X_12_RotateThumb\" ></div>\n"
          "   <div class=\"XDialUp\" id=\"X_12_Up\" ></div>\n"
          "   <div class=\"XDialDown\" id=\"X_12_Down\" ></div>\n"
          "   <div class=\"XDialValueHolder\" id=\"X_12_ValueHolder\">\n"
          "   <input class=\"XDialValue\" id=\"X_12_Value\" type=\"text\" ></div>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
          "   </div>\n" },
        { 2, "VerticalSlider",
          "   <!-- Vertical Slider -->\n"
          "   <div class=\"XVerticalSliderObject\" id=\"X_12_Obj\" >\n"
          "   <div class=\"XVerticalSliderSlit\" id=\"X_12_Slit\"></div>\n"
          "   <div class=\"XVerticalSliderThumb\" id=\"X_12_Thumb\"></div>\n"
          "   <div class=\"XVerticalSliderValueHolder\" id=\"X_12_ValueHolder\">\n"
          "   <input class=\"XVerticalSliderValue\" id=\"X_12_Value\" type=\"text\" ></div>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
          "   </div>\n" },
        { 3, "HorizontalSlider",
          "   <!-- Horizontal Slider -->\n"
          "   <div class=\"XHorizontalSliderObject\" id=\"X_12_Obj\" >\n"
          "   <div class=\"XHorizontalSliderSlit\" id=\"X_12_Slit\"></div>\n"
          "   <div class=\"XHorizontalSliderThumb\" id=\"X_12_Thumb\"></div>\n"
          "   <div class=\"XHorizontalSliderValueHolder\" id=\"X_12_ValueHolder\">\n"
          "   <input class=\"XHorizontalSliderValue\" id=\"X_12_Value\" type=\"text\" ></div>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
          "   </div>\n" },
        { 4, "TextDial", C_textDialHTML },
        { 5, "UpDownDial",
          "   <!-- Up Down Dial -->\n"
          "   <div class=\"XDialObject\" id=\"X_12_Obj\" >\n"
          "   <div class=\"XDialUp\" id=\"X_12_Up\" ></div>\n"
          "   <div class=\"XDialDown\" id=\"X_12_Down\" ></div>\n"
          "   <div class=\"XDialValueHolder\" id=\"X_12_ValueHolder\">\n"
          "   <input class=\"XDialValue\" id=\"X_12_Value\" type=\"text\" ></div>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
          "   </div>\n" },
        { 6, "UpDownScaleDial",
          "   <!-- Up Down Scale Dial -->\n"
          "   <div class=\"XDialObject\" id=\"X_12_Obj\" >\n"
          "   <div class=\"XDialUp\" id=\"X_12_Up\" ></div>\n"
          "   <div class=\"XDialDown\" id=\"X_12_Down\" ></div>\n"
          "   <div class=\"XDial1X\" id=\"X_12_1X\" ></div>\n"
          "   <div class=\"XDial5X\" id=\"X_12_5X\" ></div>\n"
          "   <div class=\"XDial10X\" id=\"X_12_10X\" ></div>\n"
          "   <div class=\"XDialValueHolder\" id=\"X_12_ValueHolder\">\n"
          "   <input class=\"XDialValue\" id=\"X_12_Value\" type=\"text\" ></div>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
          "   </div>\n" },
        { 7, "OptionDial",
          "   <!-- Option Dial -->\n"
          "   <div class=\"XOptionObject\" id=\"X_12_Obj\" >\n"
          "   <select class=\"XOptionSelect\" id=\"X_12_Select\" ></select>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
          "   </div>\n" },
        // The compact dial is a text dial in the page.
        { 8, "CompactDial", C_textDialHTML },
        { 9, "VerticalSimpleSlider",
          "   <!-- Vertical Simple Slider -->\n"
          "   <div class=\"XVerticalSliderObject\" id=\"X_12_Obj\" >\n"
          "   <div class=\"XVerticalSliderSlit\" id=\"X_12_Slit\"></div>\n"
          "   <div class=\"XVerticalSimpleSliderThumb\" id=\"X_12_Thumb\"></div>\n"
          "   <div class=\"XVerticalSliderValueHolder\" id=\"X_12_ValueHolder\">\n"
          "   <input class=\"XVerticalSliderValue\" id=\"X_12_Value\" type=\"text\" ></div>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
          "   </div>\n" },
        { 10, "HorizontalSimpleSlider",
          "   <!-- Horizontal Simple Slider -->\n"
          "   <div class=\"XHorizontalSliderObject\" id=\"X_12_Obj\" >\n"
          "   <div class=\"XHorizontalSliderSlit\" id=\"X_12_Slit\"></div>\n"
          "   <div class=\"XHorizontalSimpleSliderThumb\" id=\"X_12_Thumb\"></div>\n"
          "   <div class=\"XHorizontalSliderValueHolder\" id=\"X_12_ValueHolder\">\n"
          "   <input class=\"XHorizontalSliderValue\" id=\"X_12_Value\" type=\"text\" ></div>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
          "   </div>\n" },
        { 11, "SimpleDial",
          "   <!-- Simple Round Dial -->\n"
          "   <div class=\"XDialObject\" id=\"X_12_Obj\" >\n"
          "   <div class=\"XDialSimpleRotateThumb\" id=\"X_12_RotateThumb\" >\n"
          "        <div class=\"XDialSimpleRotateMark\" id=\"X_12_RotateMark\" ></div>\n"
          "</div>\n"
          "   <div class=\"XDialUp\" id=\"X_12_Up\" ></div>\n"
          "   <div class=\"XDialDown\" id=\"X_12_Down\" ></div>\n"
          "   <div class=\"XDialValueHolder\" id=\"X_12_ValueHolder\">\n"
          "   <input class=\"XDialValue\" id=\"X_12_Value\" type=\"text\" ></div>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
          "   </div>\n" },
        // The radio button is an option box in the page.
        { 12, "OptionDial",
          "   <!-- Radio Button Dial TEMP use Option menu -->\n"
          "   <div class=\"XOptionObject\" id=\"X_12_Obj\" >\n"
          "   <select class=\"XOptionSelect\" id=\"X_12_Select\" ></select>\n"
          "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
          "   </div>\n" },
        { 0, "", "" },
        { 13, "", "" },
    };
}

//==============================================================================
TEST_F (XControlDialWebTest, EveryKindWritesItsEntryAndItsHTML)
{
    for (const auto& c : C_dialKindCases)
    {
        // One row serves all kinds, so the differences in output come from DIAL_TYPE and not from
        // the row's own definition.
        auto dial = xloadDial ("COMP_ID=\"12\" DIAL_TYPE=\"" + String (c.kind) + "\"", xdialAddress (1), 112002);
        ASSERT_NE (dial, nullptr);
        // Stops here if the ID was not read, because otherwise every expected string with X_12 in
        // it would fail and hide the cause.
        ASSERT_EQ (dial->XgetComponentID(), 12);

        // Starting at 4 instead of 0 shows that the index comes from the caller: the entry must be
        // G_objectList[4] and the counter must end at 5.
        const auto output = xexport ({ dial.get() }, 4);
        EXPECT_TRUE (output.result) << c.kind;
        EXPECT_EQ (output.objectCounter, 5) << c.kind;
        EXPECT_EQ (output.html, String (c.html)) << c.kind;

        // The custom kinds add their colours after the base's members.
        const String colours = XControlDialComponent::XisCustomDialType (c.kind) ? ",\nobjKnobColor:\"\", objRailColor:\"\"" : "";
        // The base's piece ends without a comma or line break, which is why the colours bring
        // their own leading comma. Without colours the closing brace follows the base's last
        // member directly. Both colours are empty strings here because the element sets none.
        EXPECT_EQ (output.script, "G_objectList[4] =\n{\nobjType:\"" + String (c.webType) + "\", objName:\"X_12\", \n"
                                      + xbasePiece (*dial) + colours + "\n};\n") << c.kind;
        xexpectEntriesParse (output.script, 1);
    }
}

TEST_F (XControlDialWebTest, ANonControllableDialIsReadOnlyInThePage)
{
    struct XCase
    {
        int id, kind;
        const char* controllable;
        const char* nonControllable;
    };

    // The fragments differ just before the closing bracket: a text input becomes readonly, while a
    // select becomes disabled, as HTML has no readonly for it. IDs 12 and 5 show that the names
    // follow the component ID.
    const XCase cases[] = {
        { 12, 3, "   <input class=\"XHorizontalSliderValue\" id=\"X_12_Value\" type=\"text\" ></div>\n",
                 "   <input class=\"XHorizontalSliderValue\" id=\"X_12_Value\" type=\"text\" readonly></div>\n" },
        { 5, 7, "   <select class=\"XOptionSelect\" id=\"X_5_Select\" ></select>\n",
                "   <select class=\"XOptionSelect\" id=\"X_5_Select\" disabled></select>\n" },
        { 5, 12, "   <select class=\"XOptionSelect\" id=\"X_5_Select\" ></select>\n",
                 "   <select class=\"XOptionSelect\" id=\"X_5_Select\" disabled></select>\n" },
    };

    for (const auto& c : cases)
    {
        // Both dials get NO_TEXT_INPUT, so NON_CONTROLLABLE is the single difference between the
        // two exports.
        const String attributes = "COMP_ID=\"" + String (c.id) + "\" DIAL_TYPE=\"" + String (c.kind) + "\" NO_TEXT_INPUT=\"TRUE\"";
        auto controllable = xloadDial (attributes);
        auto fixed = xloadDial (attributes + " NON_CONTROLLABLE=\"TRUE\"");

        // Only the non-controllable flag matters, not the no-text-input flag.
        const auto open = xexport ({ controllable.get() });
        const auto closed = xexport ({ fixed.get() });
        EXPECT_TRUE (open.html.contains (c.controllable)) << open.html;
        // Searches the whole HTML and not just the expected line, so neither word may turn up on
        // another element.
        EXPECT_FALSE (open.html.contains ("readonly") || open.html.contains ("disabled")) << open.html;
        EXPECT_TRUE (closed.html.contains (c.nonControllable)) << closed.html;
        EXPECT_TRUE (closed.script.contains ("nonControl:true,\n")) << closed.script;
        xexpectEntriesParse (closed.script, 1);
    }
}

TEST_F (XControlDialWebTest, ColourNamesAreScriptStrings)
{
    // The text is decoded twice, first by C++ and then by the XML parser. The knob colour arrives
    // as red", x:alert(1), y:" and the rail colour as a\b</script>'. Kind 10 is one that writes
    // its colours.
    auto dial = xloadDial ("COMP_ID=\"3\" DIAL_TYPE=\"10\" KNOB_COLOR=\"red&quot;, x:alert(1), y:&quot;\" RAIL_COLOR=\"a\\b&lt;/script&gt;'\"");
    ASSERT_NE (dial, nullptr);

    const auto output = xexport ({ dial.get() });
    // Quotes and backslashes must come out with a backslash before them; a bare quote would end
    // the string and turn the rest into members x and y. The < becomes \x3C because an HTML parser
    // ends a script element at </script even inside a string.
    EXPECT_TRUE (output.script.contains (",\nobjKnobColor:\"red\\\", x:alert(1), y:\\\"\", objRailColor:\"a\\\\b\\x3C/script>\\'\"\n};\n"))
        << output.script;
    xexpectEntriesParse (output.script, 1);
}

TEST_F (XControlDialWebTest, DialsOfAPageTakeConsecutiveEntries)
{
    // Both dials use parameter 1 of the same module, which the page count at the end relies on.
    auto first = xloadDial ("COMP_ID=\"1\" DIAL_TYPE=\"11\"", xdialAddress (1));
    auto second = xloadDial ("COMP_ID=\"2\" DIAL_TYPE=\"8\"", xdialAddress (1));

    const auto output = xexport ({ first.get(), second.get() });
    EXPECT_TRUE (output.result);
    EXPECT_EQ (output.objectCounter, 2);
    EXPECT_TRUE (output.script.startsWith ("G_objectList[0] =\n{\nobjType:\"SimpleDial\", objName:\"X_1\", \n")) << output.script;
    // Matching the first entry's closing brace together with the second's header shows that the
    // entries follow each other with nothing between them. The compact dial keeps its own type
    // name here, although its HTML is the text dial's.
    EXPECT_TRUE (output.script.contains ("\n};\nG_objectList[1] =\n{\nobjType:\"CompactDial\", objName:\"X_2\", \n")) << output.script;
    EXPECT_TRUE (output.html.contains ("<!-- Simple Round Dial -->") && output.html.contains ("<!-- Text Dial -->"));
    xexpectEntriesParse (output.script, 2);

    // Both bound the same parameter: it is recorded once, on this page.
    EXPECT_EQ (pages.size(), 1);
}

TEST_F (XControlDialWebTest, ABaseThatCannotWriteLeavesTheEntryOpenAndNoHTML)
{
    auto dial = xloadDial ("COMP_ID=\"9\" DIAL_TYPE=\"3\"");
    ASSERT_NE (dial, nullptr);

    const File htmlFile = File::createTempFile ("html");
    {
        FileOutputStream html (htmlFile);
        int pageIndex = 0, counter = 0;
        // Calls the dial directly because xexport always supplies both streams. The null script
        // stream makes the base report failure; by then the counter has already moved to 1, so a
        // failed dial still uses up an index.
        EXPECT_FALSE (dial->XgenerateWebFiles (&html, nullptr, pages, pageIndex, counter));
        EXPECT_EQ (counter, 1);
    }
    // Read after the block has closed the stream, so text still in its buffer would have reached
    // the file and been counted.
    EXPECT_EQ (htmlFile.getSize(), 0);
    htmlFile.deleteFile();
}
