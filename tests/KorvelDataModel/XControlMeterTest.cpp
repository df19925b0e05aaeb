/*
 * Checks a meter control from the outside: what it reads from an XML element and writes back, what
 * a clone takes over, which property rows it offers and accepts, how many LEDs a value lights, and
 * which script entry and HTML block it emits. Most tests build a meter from attribute text through
 * xmeter, then compare getters and exact output text with a table of expected results. Meters
 * built that way have component ID 12, so the expected script and HTML carry the name X_12. The
 * tests share constants but no changing state, so they can run in any order.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlLedComponent.h"
#include "KorvelDataModel/KorvelControl/XControlMeterComponent.h"
#include "KorvelID/XLogCapture.h"
#include "XControlKindTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The object IDs that make a meter: vertical, horizontal, the two peak meters, the mini
    // panel's target meter, the 3rd-party and the generic meter.
    const KorvelObjectID C_meterRows[] = { 112003, 112004, 112007, 112008, 113002, 115002, 116002 };
    // The ID does not decide the kind. A new object of this row starts vertical, and one loaded
    // from an element takes its kind from METER_TYPE or DEF_NAME, so one ID serves the tests of
    // different kinds.
    constexpr KorvelObjectID C_horizontalPeakMeterID = 112008;

    // One child element, which gives the round trip test exactly one DSP parameter to carry
    // through writing and reading.
    const String C_meterAddress ("<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"3\" MT=\"0\" C=\"0\" A=\"0\" P=\"1\"/>");

    // The HTML block of meter 12 in the orientation.
    String xmeterBlock (const String& orientation)
    {
        const String o = orientation;
        // The orientation goes into the class names only, while the element IDs stay the same. The
        // comparison is on the whole text, so spaces and line ends count too.
        return "   <!-- " + o + " Meter -->\n"
               "   <div class=\"X" + o + "MeterObject\" id=\"X_12_Obj\" >\n"
               "   <div class=\"X" + o + "MeterScale\" id=\"X_12_Scale\"></div>\n"
               "   <div class=\"X" + o + "MeterMask\" id=\"X_12_Mask\"></div>\n"
               "   <div class=\"X" + o + "MeterOffMask\" id=\"X_12_OffMask\"></div>\n"
               "   <div class=\"X" + o + "MeterPeak\" id=\"X_12_Peak\"></div>\n"
               "   <div class=\"X" + o + "MeterValueHolder\" id=\"X_12_ValueHolder\">\n"
               "   <input class=\"X" + o + "MeterValue\" id=\"X_12_Value\" type=\"text\" readonly></div>\n"
               "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
               "   </div>\n";
    }

    class XControlMeterTest : public XControlKindTest::XControlKindFixture
    {
    protected:
        // The attributes are XML source, so a quote inside a value has to be passed as &quot; and
        // arrives in the meter as a plain quote.
        static std::unique_ptr<XControlMeterComponent> xmeter (const String& attributes, const String& children = {})
        {
            return xplacedControl<XControlMeterComponent> (C_horizontalPeakMeterID, attributes, children);
        }
    };
}

//==============================================================================
TEST_F (XControlMeterTest, EveryRowMakesANewVerticalMeter)
{
    for (auto id : C_meterRows)
    {
        // No attributes are given here, so these are the defaults of a new object. They differ
        // from those of a loaded element without a kind, which ends up with kind 0 instead of
        // vertical.
        auto meter = xelement<XControlMeterComponent> (id);
        ASSERT_NE (meter, nullptr) << id;
        EXPECT_EQ (meter->XgetObjectID(), id);
        EXPECT_EQ (meter->XgetMeterType(), KorvelControlMeterTypeVertical) << id;
        EXPECT_EQ (meter->XgetNumberOfLEDs(), 16) << id;
        EXPECT_EQ (meter->XgetComponentWidth(), 50) << id;
        EXPECT_EQ (meter->XgetComponentHeight(), 100) << id;
        // Not online until its proxies report.
        EXPECT_FALSE (meter->XisOnline()) << id;
        // The number of LEDs is missing from the text because 16 is the default and is left out
        // when writing. The kind is written although a new meter has it from the start, since a
        // reader would otherwise get kind 0.
        EXPECT_EQ (XControlKindTest::xownAttributes (*meter), " METER_TYPE=\"1\"") << id;
    }
}

TEST_F (XControlMeterTest, AttributesReadAndWriteBack)
{
    struct XCase
    {
        const char* attributes;
        KorvelControlMeterType kind;
        int leds;
        const char* written;   // after the control base's attributes
    };

    // The number of LEDs is limited at the top only: 40 becomes 32, while -3 stays, and text
    // without digits gives 0. Numbers too big for an int stop at its end instead of wrapping:
    // -4294967294 becomes -2147483648, where wrapping would give 2, the horizontal kind. A
    // definition name sets the kind only when METER_TYPE is absent, and it must match exactly,
    // including case. A kind outside the enum, such as 9, is kept and written back.
    const XCase cases[] = {
        // An element that names no kind loads as kind 0, which is not written.
        { "", KorvelControlMeterTypeNone, 16, "" },
        { "METER_TYPE=\"2\"", KorvelControlMeterTypeHorizontal, 16, " METER_TYPE=\"2\"" },
        { "NUM_LED=\"40\" METER_TYPE=\"1\"", KorvelControlMeterTypeVertical, 32, " NUM_LED=\"32\" METER_TYPE=\"1\"" },
        { "NUM_LED=\"16\"", KorvelControlMeterTypeNone, 16, "" },
        { "NUM_LED=\"-3\"", KorvelControlMeterTypeNone, -3, " NUM_LED=\"-3\"" },
        { "NUM_LED=\"abc\"", KorvelControlMeterTypeNone, 0, " NUM_LED=\"0\"" },
        { "NUM_LED=\"99999999999999999999\" METER_TYPE=\"-4294967294\"", static_cast<KorvelControlMeterType> (-2147483647 - 1), 32,
          " NUM_LED=\"32\" METER_TYPE=\"-2147483648\"" },
        { "DEF_NAME=\"HorizontalPeakMeter\"", KorvelControlMeterTypeHorizontalPeak, 16, " METER_TYPE=\"4\"" },
        { "DEF_NAME=\"VerticalPeakMeter\"", KorvelControlMeterTypeVerticalPeak, 16, " METER_TYPE=\"3\"" },
        { "DEF_NAME=\"horizontalpeakmeter\"", KorvelControlMeterTypeNone, 16, "" },
        { "DEF_NAME=\"Meter\"", KorvelControlMeterTypeNone, 16, "" },
        { "METER_TYPE=\"1\" DEF_NAME=\"HorizontalMeter\"", KorvelControlMeterTypeVertical, 16, " METER_TYPE=\"1\"" },
        { "METER_TYPE=\"9\"", static_cast<KorvelControlMeterType> (9), 16, " METER_TYPE=\"9\"" },
        { "MIN_LABEL=\"-60\" MAX_LABEL=\"a&lt;b&amp;c\" LED_OFF_COLOR=\"dimgrey\" LED_COLOR=\"red\"", KorvelControlMeterTypeNone, 16,
          " LED_COLOR=\"red\" LED_OFF_COLOR=\"dimgrey\" MAX_LABEL=\"a&lt;b&amp;c\" MIN_LABEL=\"-60\"" },
    };

    for (const auto& c : cases)
    {
        auto meter = xmeter (c.attributes);
        ASSERT_NE (meter, nullptr);
        EXPECT_EQ (meter->XgetMeterType(), c.kind) << c.attributes;
        EXPECT_EQ (meter->XgetNumberOfLEDs(), c.leds) << c.attributes;
        // The written text has a fixed order that does not follow the input: the last case names
        // the labels first and gets the colours first.
        EXPECT_EQ (XControlKindTest::xownAttributes (*meter), String (c.written)) << c.attributes;
    }

    // This takes the last case by position, so the case with the colours and labels has to stay at
    // the end of the table.
    auto labelled = xmeter (cases[numElementsInArray (cases) - 1].attributes);   // the texts
    EXPECT_EQ (labelled->XgetLedColourName(), "red");
    EXPECT_EQ (labelled->XgetLedOffColourName(), "dimgrey");
    // The getter gives the decoded text, while the element above holds the escaped form of the
    // same label.
    EXPECT_EQ (labelled->XgetMaxLabel(), "a<b&c");
    EXPECT_EQ (labelled->XgetMinLabel(), "-60");
}

// The definition name goes only into the files of Cabrelon panels, and there as an attribute
// value whatever it holds.
TEST_F (XControlMeterTest, DefinitionNameIsWrittenEscapedForPanelFiles)
{
    auto meter = xmeter ("DEF_NAME=\"HorizontalPeakMeter\"");
    // The second argument asks for the panel file form. The kind found from the name is written as
    // well, so a reader gets kind 4 even without looking at DEF_NAME.
    EXPECT_EQ (XControlKindTest::xownAttributes (*meter, true), " METER_TYPE=\"4\" DEF_NAME=\"HorizontalPeakMeter\"");

    // Decoded, the name is Peak" X="1<. Written without escaping, its quote would end the value
    // and X would become an attribute of its own. The name matches no kind, so METER_TYPE is
    // absent from the expected text.
    auto hostile = xmeter ("DEF_NAME=\"Peak&quot; X=&quot;1&lt;\"");
    EXPECT_EQ (XControlKindTest::xownAttributes (*hostile, true), " DEF_NAME=\"Peak&quot; X=&quot;1&lt;\"");

    const String text = XControlKindTest::xwriteControlElement (*hostile, true);
    String error;
    // Parsing the written element shows more than the text comparison: the result is well-formed
    // XML and the whole name comes back as one attribute.
    auto parsed = XXMLReader::XparseText (text.trim(), error);
    ASSERT_NE (parsed, nullptr) << error << "\n" << text;
    EXPECT_EQ (parsed->getStringAttribute ("DEF_NAME"), "Peak\" X=\"1<");

    auto copy = xreadBack (*hostile, true);
    EXPECT_EQ (copy->XgetDefinitionName(), "Peak\" X=\"1<");
}

TEST_F (XControlMeterTest, ColourNamesAreAttributeValuesWhateverTheyHold)
{
    auto meter = xmeter ("METER_TYPE=\"1\" LED_COLOR=\"red&quot; A=&quot;1\" LED_OFF_COLOR=\"&lt;grey&amp;\"");
    // Both colours are written in the same escaped form they were read in, so saving a file again
    // does not escape them twice.
    EXPECT_EQ (XControlKindTest::xownAttributes (*meter),
               " METER_TYPE=\"1\" LED_COLOR=\"red&quot; A=&quot;1\" LED_OFF_COLOR=\"&lt;grey&amp;\"");

    // The copy is built from the written text, so its getters show that escaping and decoding
    // cancel out.
    auto copy = xreadBack (*meter);
    EXPECT_EQ (copy->XgetLedColourName(), "red\" A=\"1");
    EXPECT_EQ (copy->XgetLedOffColourName(), "<grey&");
}

TEST_F (XControlMeterTest, ElementRoundTripsThroughTheFactory)
{
    // The values differ from the defaults, since a lost default would go unnoticed. The 24 LEDs
    // are below the limit of 32, so loading does not alter them.
    auto meter = xmeter ("METER_TYPE=\"3\" NUM_LED=\"24\" LED_COLOR=\"lime\" LED_OFF_COLOR=\"darkgreen\" MAX_LABEL=\"0 dB\" "
                         "MIN_LABEL=\"-60 dB\" MAX=\"100\" MIN=\"0\"",
                         C_meterAddress);
    ASSERT_NE (meter, nullptr);
    // Without this check a child element that failed to load would leave both meters with no
    // parameter, and the comparison of the two texts would still pass.
    ASSERT_EQ (meter->XgetNumberOfDSPParameters(), 1);

    auto copy = xreadBack (*meter);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->XgetObjectID(), C_horizontalPeakMeterID);
    EXPECT_EQ (copy->XgetComponentID(), 12);
    EXPECT_EQ (copy->XgetMeterType(), KorvelControlMeterTypeVerticalPeak);
    EXPECT_EQ (copy->XgetNumberOfLEDs(), 24);
    EXPECT_EQ (copy->XgetLedColourName(), "lime");
    EXPECT_EQ (copy->XgetLedOffColourName(), "darkgreen");
    EXPECT_EQ (copy->XgetMaxLabel(), "0 dB");
    EXPECT_EQ (copy->XgetMinLabel(), "-60 dB");
    EXPECT_EQ (copy->XgetUIRawMaxValue(), meter->XgetUIRawMaxValue());
    EXPECT_EQ (copy->XgetNumberOfDSPParameters(), 1);
    // Comparing the full text also covers attributes that have no getter check above, the raw
    // minimum and the DSP address among them.
    EXPECT_EQ (XControlKindTest::xwriteControlElement (*copy), XControlKindTest::xwriteControlElement (*meter));
}

TEST_F (XControlMeterTest, CloneCopiesTheMeterButNotItsDefinitionName)
{
    auto source = xmeter ("METER_TYPE=\"2\" NUM_LED=\"8\" LED_COLOR=\"red\" LED_OFF_COLOR=\"grey\" MAX_LABEL=\"hi\" MIN_LABEL=\"lo\" "
                          "DEF_NAME=\"HorizontalMeter\"");
    // The target starts with a definition name that stands for no kind, so the horizontal kind
    // checked below can only come from the clone.
    auto target = xmeter ("DEF_NAME=\"Own\"");

    // The object called is the source and the argument is the target that gets overwritten.
    source->XobjectClone (target.get(), false);
    EXPECT_EQ (target->XgetMeterType(), KorvelControlMeterTypeHorizontal);
    EXPECT_EQ (target->XgetNumberOfLEDs(), 8);
    EXPECT_EQ (target->XgetLedColourName(), "red");
    EXPECT_EQ (target->XgetLedOffColourName(), "grey");
    EXPECT_EQ (target->XgetMaxLabel(), "hi");
    EXPECT_EQ (target->XgetMinLabel(), "lo");
    // The definition name stays with the target. After the clone the kind and the name therefore
    // need not agree: this target is horizontal but is still called Own.
    EXPECT_EQ (target->XgetDefinitionName(), "Own");

    auto led = xelement<XControlLedComponent> (112006);
    // The capture has to exist before the clone below, because the error line is the only sign of
    // the refusal that the test looks at.
    XLogCapture log;
    source->XobjectClone (led.get(), false);
    EXPECT_EQ (log.XcountErrorLines ("XControlMeterComponent::XobjectClone: Invalid object type!"), 1);
}

//==============================================================================
TEST_F (XControlMeterTest, PropertyRowsFollowTheBaseRows)
{
    auto meter = xmeter ("METER_TYPE=\"2\" NUM_LED=\"8\" LED_COLOR=\"red\" MAX_LABEL=\"hi\"");

    auto rows = xpropertyRows (*meter, true, true);
    // Unset texts still get a row, with an empty value, so the off colour and the minimum label
    // can be filled in from the sheet.
    const struct { KorvelPropertyID id; var value; } expected[] = {
        { XControlMeterComponent::C_meterTypeProperty, 2 }, { XControlMeterComponent::C_numberOfLEDsProperty, 8 },
        { XControlMeterComponent::C_ledColourProperty, "red" }, { XControlMeterComponent::C_ledOffColourProperty, "" },
        { XControlMeterComponent::C_maxLabelProperty, "hi" }, { XControlMeterComponent::C_minLabelProperty, "" },
    };
    for (const auto& row : expected)
    {
        ASSERT_TRUE (rows->XhasData (row.id)) << (int) row.id;
        // Rows hold the stored values, such as 2 for the horizontal kind, and not the text shown
        // for a choice.
        EXPECT_EQ (rows->XgetData (row.id), row.value) << (int) row.id;
        EXPECT_FALSE (rows->XgetPropertyDataObject (row.id).readOnly) << (int) row.id;
    }
    EXPECT_TRUE (rows->XhasData (static_cast<KorvelPropertyID> (23)));   // the base's rows come too

    // Read-only unless the sheet edits and arranges, and then for a non-editable meter.
    EXPECT_TRUE (xpropertyRows (*meter, true, false)->XgetPropertyDataObject (XControlMeterComponent::C_meterTypeProperty).readOnly);
    // Being non-editable wins over both flags: the same call with true and true gave writable rows
    // above.
    meter->XsetNonEditable (true);
    EXPECT_TRUE (xpropertyRows (*meter, true, true)->XgetPropertyDataObject (XControlMeterComponent::C_minLabelProperty).readOnly);
}

TEST_F (XControlMeterTest, PropertyChangesAreStoredAndMarkTheMeterModified)
{
    // One result serves two checks: a handled change must return true and set the modified flag,
    // and an unhandled one must do neither.
    struct XCase
    {
        int row;
        var value;
        bool handled;
        const char* field;     // what the changed field reads after the change
    };

    // The meter starts vertical with 16 LEDs, colour "red", labels "hi" and "lo".
    const XCase cases[] = {
        { 87, 1, false, "1" },              // the same kind is no change
        { 87, 4, true, "4" },
        { 75, 16, true, "16" },             // the number of LEDs counts as a change even when equal
        { 75, 99, true, "99" },             // and is not limited here
        { 76, "DEFAULT", true, "" },        // the grid's default colour is stored as empty
        { 76, "lime", true, "lime" },
        { 77, "DEFAULT", true, "" },
        { 77, "grey", true, "grey" },
        { 90, "hi", false, "hi" },
        { 90, "top", true, "top" },
        { 91, "lo", false, "lo" },
        { 91, "bottom", true, "bottom" },
        { 29, 5, false, "" },               // a row of another kind
    };

    for (const auto& c : cases)
    {
        auto meter = xmeter ("METER_TYPE=\"1\" LED_COLOR=\"red\" MAX_LABEL=\"hi\" MIN_LABEL=\"lo\"");
        // A fresh meter for each case keeps the changes apart. The flag is cleared after loading,
        // so that a set flag below can only come from the property change.
        meter->XsetModifiedState (false);
        // The table is const, so the call gets a copy it may alter.
        var value = c.value;
        EXPECT_EQ (meter->XupdatePropertyAttributes (static_cast<KorvelPropertyID> (c.row), value), c.handled) << c.row;
        EXPECT_EQ (meter->XisModified(), c.handled) << c.row;

        // Reads back the field that belongs to the row. Row 29 has none here and gives an empty
        // text, as its case expects.
        const String field = c.row == 87 ? String ((int) meter->XgetMeterType())
                           : c.row == 75 ? String (meter->XgetNumberOfLEDs())
                           : c.row == 76 ? meter->XgetLedColourName()
                           : c.row == 77 ? meter->XgetLedOffColourName()
                           : c.row == 90 ? meter->XgetMaxLabel()
                           : c.row == 91 ? meter->XgetMinLabel() : String();
        EXPECT_EQ (field, String (c.field)) << c.row;
    }

    // An empty colour is left out of the file, so choosing the default removes the LED_COLOR the
    // element came with.
    auto meter = xmeter ("LED_COLOR=\"red\"");
    var choice ("DEFAULT");
    meter->XupdatePropertyAttributes (XControlMeterComponent::C_ledColourProperty, choice);
    EXPECT_FALSE (XControlKindTest::xownAttributes (*meter).contains ("LED_COLOR"));
}

//==============================================================================
TEST_F (XControlMeterTest, LitLEDsAreTheValuesShareOfTheRange)
{
    struct XCase
    {
        int maximum, minimum, leds, value, lit;
    };

    // The count is (value - minimum) * LEDs / (maximum - minimum), rounded down and kept between 0
    // and the number of LEDs: 99 * 16 / 100 is 15.84 and lights 15. The last two ranges are
    // 4294967294 wide, more than an int holds, so the calculation has to be done in a wider type.
    // In the last case the value lies halfway, and half of 2147483647 rounds down to 1073741823.
    const XCase cases[] = {
        { 100, 0, 16, 50, 8 },
        { 100, 0, 16, 100, 16 },
        { 100, 0, 16, 99, 15 },
        { 100, 0, 16, -5, 0 },
        { 100, 0, 16, 200, 16 },
        { 100, 0, 0, 50, 8 },               // no LEDs count as 16
        { 100, 0, -4, 100, 16 },
        { 5, 5, 16, 5, 0 },                 // a range without width lights nothing
        { 0, 10, 16, 5, 0 },                // nor does one whose ends are crossed
        { 2147483647, -2147483647, 32, 2147483647, 32 },
        { 2147483647, -2147483647, 2147483647, 0, 1073741823 },
    };

    for (const auto& c : cases)
    {
        XControlKindTest::XValueProbe<XControlMeterComponent> meter (C_horizontalPeakMeterID);
        meter.XsetUIRawMaxValue (c.maximum);
        meter.XsetUIRawMinValue (c.minimum);
        // The setter takes 2147483647 and -4 as they are. The limit of 32 belongs to loading, so
        // the calculation has to cope with such numbers itself.
        meter.XsetNumberOfLEDs (c.leds);
        meter.xsetUIRawValue (c.value);
        EXPECT_EQ (meter.XgetNumberOfLitLEDs(), c.lit) << c.maximum << " " << c.minimum << " " << c.leds << " " << c.value;
    }
}

//==============================================================================
TEST_F (XControlMeterTest, WebEntryAndBlockOfEachKind)
{
    struct XCase
    {
        const char* attributes;
        const char* type;
        const char* orientation;   // of the HTML block; none for no block
    };

    // A kind without a type name still gets a script entry, with an empty objType, but no HTML
    // block. Peak meters use the same block as the plain meters of their orientation.
    const XCase cases[] = {
        { "METER_TYPE=\"1\"", "VerticalMeter", "Vertical" },
        { "METER_TYPE=\"2\"", "HorizontalMeter", "Horizontal" },
        { "METER_TYPE=\"3\"", "VerticalPeakMeter", "Vertical" },
        { "DEF_NAME=\"HorizontalPeakMeter\"", "HorizontalPeakMeter", "Horizontal" },
        { "DEF_NAME=\"horizontalpeakmeter\"", "", nullptr },
        { "METER_TYPE=\"7\"", "", nullptr },
    };

    for (const auto& c : cases)
    {
        auto meter = xmeter (String (c.attributes) + " LED_COLOR=\"red\"");
        // The 4 is the index of the entry in G_objectList. The writer has to move it on to 5, so
        // that the next control does not overwrite this entry.
        const auto piece = XDrawingTest::xwriteWebPiece (*meter, 4);
        EXPECT_TRUE (piece.written) << c.attributes;
        EXPECT_EQ (piece.objectIndex, 5) << c.attributes;
        EXPECT_EQ (piece.script, "G_objectList[4] =\n{\nobjType:\"" + String (c.type) + "\", objName:\"X_12\", \n"
                                     + XControlKindTest::xbaseWebLines()
                                     + ",\nobjLEDColor:\"red\", objLEDOffColor:\"\"\n};\n") << c.attributes;
        EXPECT_EQ (piece.page, c.orientation != nullptr ? xmeterBlock (c.orientation) : String()) << c.attributes;
        EXPECT_EQ (XControlKindTest::xcheckScriptEntries (piece.script), 1) << c.attributes;
    }
}

// Colour names from a file are script strings: none ends the literal or the script element.
TEST_F (XControlMeterTest, WebEntryColoursAreScriptStringLiterals)
{
    // The first colour holds quotes and script text, the second a backslash, a line feed (&#10;)
    // and a closing script tag.
    auto meter = xmeter ("METER_TYPE=\"1\" LED_COLOR=\"red&quot;, x:alert(1), y:&quot;\" LED_OFF_COLOR=\"a\\b&#10;&lt;/script&gt;\"");
    const auto piece = XDrawingTest::xwriteWebPiece (*meter);
    // In the script a quote becomes \", a backslash is doubled, a line feed becomes \n and the <
    // turns into \x3C, so the page's HTML parser sees no closing tag. The C++ literal doubles each
    // of these backslashes once more.
    EXPECT_TRUE (piece.script.contains ("objLEDColor:\"red\\\", x:alert(1), y:\\\"\", objLEDOffColor:\"a\\\\b\\n\\x3C/script>\"\n};\n"))
        << piece.script;
    // Had a quote ended its literal, the text behind it would be read as further members. The
    // entry still has to count as exactly one.
    EXPECT_EQ (XControlKindTest::xcheckScriptEntries (piece.script), 1);
}

TEST_F (XControlMeterTest, FailedBasePartLeavesTheEntryOpenAndWritesNoBlock)
{
    auto meter = xmeter ("METER_TYPE=\"1\"");
    XLogCapture log;
    // With these arguments the base part of the entry fails. The meter has to stop there: the
    // colours and the closing brace come after that part, and the HTML block is left out.
    const auto piece = XDrawingTest::xwriteWebPiece (*meter, 0, 1000, 2);
    EXPECT_FALSE (piece.written);
    EXPECT_EQ (piece.page, "");
    EXPECT_FALSE (piece.script.contains ("objLEDColor")) << piece.script;
    EXPECT_FALSE (piece.script.contains ("};")) << piece.script;
}
