/*
 * Drives the LED control through its whole life in the data model: made by object ID, read from a
 * COMPONENT element, cloned, edited through property rows and exported as a web entry. Most tests
 * build the LED with xled, which places it as component 12, so the expected script and HTML name
 * it X_12. Each result is compared with literal text or with the source control. The tables of
 * cases make a new control for each row, so no case depends on the one before it.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlLedComponent.h"
#include "KorvelDataModel/KorvelControl/XControlMeterComponent.h"
#include "KorvelID/XLogCapture.h"
#include "XControlKindTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The object IDs that make an LED: the own-processor, the 3rd-party and the generic LED.
    const KorvelObjectID C_ledRows[] = { 112006, 115003, 116003 };
    constexpr KorvelObjectID C_ledID = 112006;

    // Given only to the 112006 LED in the round trip; the other two object IDs are read there
    // without a DSP child.
    const String C_ledAddress ("<DSP_CONTROL DSP_TYPE=\"1\" MN=\"VKRCPU_0\" MID=\"3\" MT=\"0\" C=\"0\" A=\"0\" P=\"1\"/>");

    // The HTML block of LED 12; `input` is what follows the value field's type.
    String xledBlock (const String& input)
    {
        // The input field is not closed here: the caller's text ends it, as "></div>" or, for a
        // control that cannot be operated, "readonly></div>".
        return "   <!-- Led -->\n"
               "   <div class=\"XLedObject\" id=\"X_12_Obj\" >\n"
               "   <div class=\"XLedOnMask\" id=\"X_12_OnMask\"></div>\n"
               "   <div class=\"XLedOffMask\" id=\"X_12_OffMask\"></div>\n"
               "   <div class=\"XLedValueHolder\" id=\"X_12_ValueHolder\">\n"
               "   <input class=\"XLedValue\" id=\"X_12_Value\" type=\"text\" " + input + "\n"
               "   <div class=\"XControlOff\" id=\"X_12_Off\"></div>\n"
               "   </div>\n";
    }

    class XControlLedTest : public XControlKindTest::XControlKindFixture
    {
    protected:
        // The attributes follow those of C_placedControl in the same element, so a case must not
        // repeat COMP_ID, WIDTH or HEIGHT: a duplicate attribute is not well-formed XML. The
        // children go inside the element.
        static std::unique_ptr<XControlLedComponent> xled (const String& attributes, const String& children = {},
                                                           KorvelObjectID id = C_ledID)
        {
            return xplacedControl<XControlLedComponent> (id, attributes, children);
        }
    };
}

//==============================================================================
TEST_F (XControlLedTest, EveryRowMakesANewDarkLed)
{
    for (auto id : C_ledRows)
    {
        auto led = xelement<XControlLedComponent> (id);
        ASSERT_NE (led, nullptr) << id;
        EXPECT_EQ (led->XgetObjectID(), id);
        EXPECT_EQ (led->XgetLedThreshold(), 0) << id;
        EXPECT_EQ (led->XgetLedColourName(), "") << id;
        EXPECT_FALSE (led->XgetLedReverseState()) << id;
        EXPECT_EQ (led->XgetComponentWidth(), 70) << id;
        EXPECT_EQ (led->XgetComponentHeight(), 30) << id;
        EXPECT_FALSE (led->XisOnline()) << id;
        // An LED with default values adds nothing to the control base's attributes; xownAttributes
        // returns just what follows the base's text.
        EXPECT_EQ (XControlKindTest::xownAttributes (*led), "") << id;
    }
}

TEST_F (XControlLedTest, AttributesReadAndWriteBack)
{
    struct XCase
    {
        const char* attributes;
        // The value expected after the read, which can differ from the text in the attribute.
        int threshold;
        const char* colour;
        bool reverse;
        const char* written;   // after the control base's attributes
    };

    // Defaults are left out on writing, so THRESHOLD="0" and an empty colour come back as no text.
    // Text that is no number reads as 0, and a number too large for an int is held at the limit:
    // 4294967296 reads as 2147483647 and is written so. The lowest int is spelled -2147483647 - 1
    // because 2147483648, before its minus sign is applied, does not fit an int.
    const XCase cases[] = {
        { "", 0, "", false, "" },
        { "THRESHOLD=\"0\" LED_COLOR=\"\" REVERSE=\"FALSE\"", 0, "", false, "" },
        { "THRESHOLD=\"50\"", 50, "", false, " THRESHOLD=\"50\"" },
        { "THRESHOLD=\"-7\"", -7, "", false, " THRESHOLD=\"-7\"" },
        { "THRESHOLD=\"x\"", 0, "", false, "" },
        { "THRESHOLD=\"-2147483648\"", -2147483647 - 1, "", false, " THRESHOLD=\"-2147483648\"" },
        { "THRESHOLD=\"4294967296\"", 2147483647, "", false, " THRESHOLD=\"2147483647\"" },
        { "REVERSE=\"true\"", 0, "", false, "" },          // only "TRUE" sets the flag
        { "REVERSE=\"TRUE\" LED_COLOR=\"green\" THRESHOLD=\"3\"", 3, "green", true,
          " THRESHOLD=\"3\" LED_COLOR=\"green\" REVERSE=\"TRUE\"" },
        { "LED_COLOR=\"g&quot;n&amp;\"", 0, "g\"n&", false, " LED_COLOR=\"g&quot;n&amp;\"" },
    };

    for (const auto& c : cases)
    {
        auto led = xled (c.attributes);
        ASSERT_NE (led, nullptr);
        EXPECT_EQ (led->XgetLedThreshold(), c.threshold) << c.attributes;
        EXPECT_EQ (led->XgetLedColourName(), String (c.colour)) << c.attributes;
        EXPECT_EQ (led->XgetLedReverseState(), c.reverse) << c.attributes;
        EXPECT_EQ (XControlKindTest::xownAttributes (*led), String (c.written)) << c.attributes;
    }
}

TEST_F (XControlLedTest, ElementRoundTripsThroughTheFactory)
{
    for (auto id : C_ledRows)
    {
        auto led = xled ("THRESHOLD=\"50\" LED_COLOR=\"orange\" REVERSE=\"TRUE\" NON_CONTROLLABLE=\"TRUE\"",
                         id == C_ledID ? C_ledAddress : String(), id);
        ASSERT_NE (led, nullptr);

        auto copy = xreadBack (*led);
        ASSERT_NE (copy, nullptr);
        EXPECT_EQ (copy->XgetObjectID(), id);
        EXPECT_EQ (copy->XgetComponentID(), 12);
        EXPECT_EQ (copy->XgetLedThreshold(), 50);
        EXPECT_EQ (copy->XgetLedColourName(), "orange");
        EXPECT_TRUE (copy->XgetLedReverseState());
        EXPECT_FALSE (copy->XisMultiControllable());
        // Compared with the source rather than a fixed number, since the rows differ in whether
        // they were given an address.
        EXPECT_EQ (copy->XgetNumberOfDSPParameters(), led->XgetNumberOfDSPParameters());
        // Comparing the two written texts also covers attributes that no getter above looks at.
        EXPECT_EQ (XControlKindTest::xwriteControlElement (*copy), XControlKindTest::xwriteControlElement (*led)) << id;
    }
}

TEST_F (XControlLedTest, CloneCopiesThresholdColourAndReverse)
{
    auto source = xled ("THRESHOLD=\"9\" LED_COLOR=\"blue\" REVERSE=\"TRUE\"");
    // The target has another object ID than the source, 116003 against 112006; cloning needs the
    // same class, not the same row.
    auto target = xelement<XControlLedComponent> (116003);

    source->XobjectClone (target.get(), false);
    EXPECT_EQ (target->XgetLedThreshold(), 9);
    EXPECT_EQ (target->XgetLedColourName(), "blue");
    EXPECT_TRUE (target->XgetLedReverseState());

    // A meter is a control but not an LED, so the clone is refused with a single error line. The
    // capture is set up before the call so that the line falls within it.
    auto meter = xelement<XControlMeterComponent> (112003);
    XLogCapture log;
    source->XobjectClone (meter.get(), false);
    EXPECT_EQ (log.XcountErrorLines ("XControlLedComponent::XobjectClone: Invalid object type!"), 1);
}

TEST_F (XControlLedTest, LitFromTheThresholdOrBelowItWhenReversed)
{
    struct XCase
    {
        int threshold;
        bool reverse;
        int value;
        bool lit;
    };

    // Lit means value >= threshold, or value < threshold when reversed. At threshold 50 the value
    // 50 is therefore lit normally and dark when reversed, and 49 is the other way round. The last
    // two cases sit at the ends of the UI range.
    const XCase cases[] = {
        { 50, false, 50, true },   { 50, false, 49, false }, { 50, false, 51, true },
        { 50, true, 49, true },    { 50, true, 50, false },  { 50, true, 51, false },
        { 0, false, 0, true },     { 0, false, -1, false },
        { -2147483647, false, -2147483647, true }, { 2147483647, true, 2147483646, true },
    };

    for (const auto& c : cases)
    {
        // The probe sets the raw value directly, so no parameter or address is needed to bring the
        // LED to a value.
        XControlKindTest::XValueProbe<XControlLedComponent> led (C_ledID);
        led.XsetLedThreshold (c.threshold);
        led.XsetLedReverseState (c.reverse);
        led.xsetUIRawValue (c.value);
        EXPECT_EQ (led.XisLedLit(), c.lit) << c.threshold << " " << c.reverse << " " << c.value;
    }
}

//==============================================================================
TEST_F (XControlLedTest, PropertyRowsAndChanges)
{
    auto led = xled ("THRESHOLD=\"50\" LED_COLOR=\"red\" REVERSE=\"TRUE\"");
    auto rows = xpropertyRows (*led, true, true);
    EXPECT_EQ (rows->XgetData (XControlLedComponent::C_thresholdProperty), var (50));
    EXPECT_EQ (rows->XgetData (XControlLedComponent::C_ledColourProperty), var ("red"));
    EXPECT_EQ (rows->XgetData (XControlLedComponent::C_reverseProperty), var (true));
    EXPECT_FALSE (rows->XgetPropertyDataObject (XControlLedComponent::C_reverseProperty).readOnly);
    // Arranging alone does not make the threshold editable: with editing off the row is read-only.
    EXPECT_TRUE (xpropertyRows (*led, false, true)->XgetPropertyDataObject (XControlLedComponent::C_thresholdProperty).readOnly);

    struct XCase
    {
        int row;
        var value;
        // Both the expected return value and the expected modified flag: a row the LED does not
        // take, such as 87 or 76, must leave the control unmodified.
        bool handled;
    };

    // Every LED row counts as a change, also for the value it already has.
    const XCase cases[] = {
        { 29, 50, true }, { 29, 7, true }, { 30, "red", true }, { 30, "DEFAULT", true }, { 30, "lime", true },
        { 32, true, true }, { 32, false, true }, { 87, 2, false }, { 76, "red", false },
    };

    for (const auto& c : cases)
    {
        auto changed = xled ("THRESHOLD=\"50\" LED_COLOR=\"red\" REVERSE=\"TRUE\"");
        // Cleared after the read, so the flag checked below can come only from the property
        // change.
        changed->XsetModifiedState (false);
        // The call gets a copy, which keeps the case's own value intact for the comparisons below.
        var value = c.value;
        EXPECT_EQ (changed->XupdatePropertyAttributes (static_cast<KorvelPropertyID> (c.row), value), c.handled) << c.row;
        EXPECT_EQ (changed->XisModified(), c.handled) << c.row;
        if (c.row == 29)
            EXPECT_EQ (changed->XgetLedThreshold(), (int) c.value);
        // "DEFAULT" is the grid's word for no colour and is stored as an empty name, not as text.
        if (c.row == 30)
            EXPECT_EQ (changed->XgetLedColourName(), c.value == var ("DEFAULT") ? String() : c.value.toString());
        if (c.row == 32)
            EXPECT_EQ (changed->XgetLedReverseState(), (bool) c.value);
    }
}

//==============================================================================
TEST_F (XControlLedTest, WebEntryAndBlock)
{
    struct XCase
    {
        const char* attributes;
        const char* ownLines;
        const char* input;
    };

    const XCase cases[] = {
        { "", "reverse:false, threshold:0, ledColor:\"\"", "></div>" },
        { "THRESHOLD=\"50\" LED_COLOR=\"red\" REVERSE=\"TRUE\"", "reverse:true, threshold:50, ledColor:\"red\"", "></div>" },
        { "NON_CONTROLLABLE=\"TRUE\" THRESHOLD=\"-3\"", "reverse:false, threshold:-3, ledColor:\"\"", "readonly></div>" },
    };

    for (const auto& c : cases)
    {
        auto led = xled (c.attributes);
        const bool nonControllable = ! led->XisMultiControllable();
        // The entry starts at index 2, so it must be written as G_objectList[2] and leave the
        // index at 3 for the next control.
        const auto piece = XDrawingTest::xwriteWebPiece (*led, 2);
        EXPECT_TRUE (piece.written) << c.attributes;
        EXPECT_EQ (piece.objectIndex, 3) << c.attributes;
        // The base lines are those of a controllable control; NON_CONTROLLABLE changes just the
        // nonControl value in them, along with the input field's readonly.
        EXPECT_EQ (piece.script, "G_objectList[2] =\n{\nobjType:\"Led\", objName:\"X_12\", \n"
                                     + XControlKindTest::xbaseWebLines().replace ("nonControl:false", nonControllable
                                                                                             ? "nonControl:true" : "nonControl:false")
                                     + ",\n" + c.ownLines + "\n\n};\n") << c.attributes;
        EXPECT_EQ (piece.page, xledBlock (c.input)) << c.attributes;
        EXPECT_EQ (XControlKindTest::xcheckScriptEntries (piece.script), 1) << c.attributes;
    }
}

// A colour name from a file is a script string: it neither ends the literal nor the script element.
TEST_F (XControlLedTest, WebEntryColourIsAScriptStringLiteral)
{
    auto led = xled ("LED_COLOR=\"red&quot;, reverse:true, x:&quot;&lt;/script&gt;\\\"");
    const auto piece = XDrawingTest::xwriteWebPiece (*led);
    EXPECT_TRUE (piece.script.contains ("ledColor:\"red\\\", reverse:true, x:\\\"\\x3C/script>\\\\\"\n\n};\n")) << piece.script;
    EXPECT_EQ (XControlKindTest::xcheckScriptEntries (piece.script), 1);

    // Choosing the default replaces the hostile name, and the entry then carries an empty string.
    var choice ("DEFAULT");
    led->XupdatePropertyAttributes (XControlLedComponent::C_ledColourProperty, choice);
    EXPECT_TRUE (XDrawingTest::xwriteWebPiece (*led).script.contains ("ledColor:\"\"\n")) << "the grid's default colour";
}

TEST_F (XControlLedTest, FailedBasePartLeavesTheEntryOpenAndWritesNoBlock)
{
    auto led = xled ("THRESHOLD=\"5\"");
    // Two script writes are allowed, enough for the entry's head and type, so the first of the
    // base's lines fails. The page allowance of 1000 is far above what the block takes; an empty
    // page therefore shows that the block was never begun, not that its writes ran out.
    const auto piece = XDrawingTest::xwriteWebPiece (*led, 0, 1000, 2);
    EXPECT_FALSE (piece.written);
    EXPECT_EQ (piece.page, "");
    // The LED's own line comes after the base's, so it must not appear once the base part has
    // failed.
    EXPECT_FALSE (piece.script.contains ("threshold")) << piece.script;
}
