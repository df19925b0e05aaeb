/*
 * Checks the dial control: its XML attributes, the property rows it offers and accepts, the
 * remapping of device values to a range of the user's, and the action value of its radio button
 * kind. Dials are loaded from attribute text, most value tests binding them to one of the support
 * header's numbered parameters, whose range and texts decide the expected results. Edits go
 * through the same row numbers that the listing uses, and results are read back as fields, written
 * attributes, display texts or captured log lines. Remapped values take the path typed number,
 * device scale, base conversion, so many tests compare the dial with its base.
 */
#include "KorvelJuceHeader.h"
#include "XControlDialTestSupport.h"
#include "XControlBaseTestKind.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelID/XPropertyDataList.h"

#include <gtest/gtest.h>
#include <memory>

using namespace XControlDialTest;

namespace
{
    using XDial = XControlDialComponent;

    // This row belongs to the base, not to the dial. The test of refused bounds uses it to set the
    // base's way of refusing against the dial's.
    constexpr auto C_dialUIMaxRow = static_cast<KorvelPropertyID> (23);

    // The text an object writes as its element, with the flag of the Cabrelon panel files.
    String xwriteDialPanelText (XBaseObject& object, bool panelFile)
    {
        // Writes through a real file because the writer takes a file stream. A failed open or
        // write returns a text of its own, which cannot be mistaken for an element.
        const File file = File::createTempFile ("dial");
        bool written = false;
        {
            // The inner block destroys the stream before the file is read. Output is buffered, so
            // reading while the stream is still open could miss the end of the text.
            FileOutputStream stream (file);
            written = stream.openedOk() && object.XupdateXML (&stream, false, false, panelFile);
        }
        String text = written ? file.loadFileAsString() : String ("<write failed>");
        file.deleteFile();
        return text;
    }

    // The rows a dial adds when the designer may edit it.
    struct XDialRows
    {
        // The list is filled once, here, so anything that decides which rows appear must be set on
        // the control before this object is made.
        explicit XDialRows (XControlBaseComponent& control, bool editing = true, bool arranging = true)
        {
            EXPECT_TRUE (control.XloadPropertyAttributes (list, editing, arranging));
        }

        bool has (KorvelPropertyID row) const            { return list.XhasData (row); }
        var value (KorvelPropertyID row) const           { return list.XgetData (row); }
        XPropertyData& data (KorvelPropertyID row)       { return list.XgetPropertyDataObject (row); }

        XPropertyDataList list;
    };

    // Returns what the control reports: true if the edit changed something. The copy keeps the
    // caller's value intact whatever the control does with its argument, so a table of cases can
    // be reused.
    bool xeditDial (XControlBaseComponent& control, KorvelPropertyID row, const var& value)
    {
        var copy (value);
        return control.XupdatePropertyAttributes (row, copy);
    }

    class XControlDialTest : public XDialFixture {};
}

//==============================================================================
// Creation and defaults.

TEST_F (XControlDialTest, EveryRowMakesAVerticalSliderOfItsOwnSizeShownOffline)
{
    for (const auto id : C_dialRowIDs)
    {
        // The capture starts before the dial is made, so a complaint logged during creation is
        // caught and tied to this row.
        XLogCapture log;
        auto dial = xmakeDial (id);
        ASSERT_NE (dial, nullptr) << id;
        EXPECT_EQ (dial->XgetObjectID(), id);
        EXPECT_EQ (dial->XgetDialType(), KorvelControlDialTypeVerticalSlider) << id;
        EXPECT_EQ (dial->XgetComponentWidth(), 50) << id;
        EXPECT_EQ (dial->XgetComponentHeight(), 100) << id;
        EXPECT_FALSE (dial->XisOnline()) << id;
        EXPECT_FALSE (dial->XgetNoTextInput());
        EXPECT_TRUE (dial->XgetMaxLabel().isEmpty() && dial->XgetMinLabel().isEmpty() && dial->XgetOptionLabel().isEmpty()
                     && dial->XgetRadioButtonLabel().isEmpty() && dial->XgetKnobColorName().isEmpty()
                     && dial->XgetRailColorName().isEmpty());
        EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();
    }
}

TEST_F (XControlDialTest, SettersOnlyStore)
{
    XCountingDial dial;
    dial.XsetDialType (KorvelControlDialTypeRadioButton);
    dial.XsetMaxLabel ("Top");
    dial.XsetMinLabel ("Bottom");
    dial.XsetOptionLabel ("A,B");
    dial.XsetRadioButtonLabel ("Go");
    dial.XsetNoTextInput (true);

    EXPECT_EQ (dial.XgetDialType(), KorvelControlDialTypeRadioButton);
    EXPECT_EQ (dial.XgetMaxLabel(), "Top");
    EXPECT_EQ (dial.XgetMinLabel(), "Bottom");
    EXPECT_EQ (dial.XgetOptionLabel(), "A,B");
    EXPECT_EQ (dial.XgetRadioButtonLabel(), "Go");
    EXPECT_TRUE (dial.XgetNoTextInput());
    // Setters do not mark the control as modified. Marking belongs to edits made through property
    // rows, which the edit tests count with the same counter.
    EXPECT_EQ (dial.modifiedCalls, 0);
}

//==============================================================================
// XML.

TEST_F (XControlDialTest, AttributesReadAsTheirFieldsAndWriteBack)
{
    // Each row gives the attributes to read, the fields expected from them and the text written
    // back. A field at its default writes nothing, which is why several rows with input expect no
    // output.
    struct XCase
    {
        const char* attributes;
        int kind;
        bool noTextInput;
        const char* maxLabel;
        const char* written;   // the dial's attributes, after the base's
    };

    // DEF_NAME decides the kind only when DIAL_TYPE gives 0: OptionDial turns 0 into 7, but Dial
    // leaves 3 alone. Names match by exact case, and an unknown name or a DIAL_TYPE that is no
    // number gives 0. Flags need the exact text TRUE. Without that flag the remap attributes are
    // dropped on writing; with it all of them are written, missing ones as 1, 0, 0 and an empty
    // unit.
    const XCase cases[] = {
        { "", 0, false, "", "" },
        { "DEF_NAME=\"UpDownScaleDial\"", 6, false, "", " DIAL_TYPE=\"6\"" },
        { "DIAL_TYPE=\"0\" DEF_NAME=\"OptionDial\"", 7, false, "", " DIAL_TYPE=\"7\"" },
        { "DEF_NAME=\"Dial\"", 1, false, "", " DIAL_TYPE=\"1\"" },
        { "DEF_NAME=\"updownscaledial\"", 0, false, "", "" },
        { "DEF_NAME=\"CompactDial\"", 0, false, "", "" },
        { "DIAL_TYPE=\"3\" DEF_NAME=\"Dial\"", 3, false, "", " DIAL_TYPE=\"3\"" },
        { "DIAL_TYPE=\"abc\"", 0, false, "", "" },
        { "DIAL_TYPE=\"12\"", 12, false, "", " DIAL_TYPE=\"12\"" },
        { "NO_TEXT_INPUT=\"true\"", 0, false, "", "" },
        { "NO_TEXT_INPUT=\"TRUE\"", 0, true, "", " NO_TEXT_INPUT=\"TRUE\"" },
        { "MAX_LABEL=\"Full &amp; &quot;loud&quot;\" MIN_LABEL=\"&lt;off&gt;\" OPTION_LABEL=\"'a,b',c\" RADIO_LABEL=\"It's\"",
          0, false, "Full & \"loud\"",
          " MAX_LABEL=\"Full &amp; &quot;loud&quot;\" MIN_LABEL=\"&lt;off&gt;\" OPTION_LABEL=\"&apos;a,b&apos;,c\" RADIO_LABEL=\"It&apos;s\"" },
        { "KNOB_COLOR=\"red\" RAIL_COLOR=\"a&amp;b\"", 0, false, "", " KNOB_COLOR=\"red\" RAIL_COLOR=\"a&amp;b\"" },
        { "CTL_REMAP=\"TRUE\"", 0, false, "",
          " CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"1\" CTL_REMAP_MIN=\"0\" CTL_REMAP_DEC=\"0\" CTL_REMAP_UNIT=\"\"" },
        { "CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"0.1234567\" CTL_REMAP_MIN=\"-20\" CTL_REMAP_DEC=\"2\" CTL_REMAP_UNIT=\"&lt;V\"", 0, false, "",
          " CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"0.123457\" CTL_REMAP_MIN=\"-20\" CTL_REMAP_DEC=\"2\" CTL_REMAP_UNIT=\"&lt;V\"" },
        { "CTL_REMAP=\"true\" CTL_REMAP_MAX=\"10\" CTL_REMAP_DEC=\"2\" CTL_REMAP_UNIT=\"V\"", 0, false, "", "" },
    };

    // What a dial without attributes of its own writes is the base's part alone. Putting it before
    // each expected text also fixes the order: base first, then dial.
    const String baseAttributes = XModelTest::xwriteAttributes (*xloadDial (""));

    for (const auto& c : cases)
    {
        auto dial = xloadDial (c.attributes);
        ASSERT_NE (dial, nullptr);
        // Reading replaces the kind a new dial starts with: an element without DIAL_TYPE gives 0,
        // not the vertical slider.
        EXPECT_EQ ((int) dial->XgetDialType(), c.kind) << c.attributes;
        EXPECT_EQ (dial->XgetNoTextInput(), c.noTextInput) << c.attributes;
        EXPECT_EQ (dial->XgetMaxLabel(), String (c.maxLabel)) << c.attributes;
        EXPECT_EQ (XModelTest::xwriteAttributes (*dial), baseAttributes + c.written) << c.attributes;
    }
}

TEST_F (XControlDialTest, TheDefinitionNameIsWrittenEscapedAndOnlyIntoPanelFiles)
{
    auto dial = xloadDial ("DEF_NAME=\"Dial &amp; &quot;co&quot; &lt;1&gt;\"");
    ASSERT_NE (dial, nullptr);
    // The name matches no known dial, so the kind stays none, yet the name itself is kept for
    // writing.
    EXPECT_EQ (dial->XgetDialType(), KorvelControlDialTypeNone);

    const String panelText = xwriteDialPanelText (*dial, true);
    EXPECT_TRUE (panelText.contains (" DEF_NAME=\"Dial &amp; &quot;co&quot; &lt;1&gt;\"")) << panelText;
    // Without the panel flag the attribute is left out altogether, not written empty.
    EXPECT_FALSE (xwriteDialPanelText (*dial, false).contains ("DEF_NAME")) << xwriteDialPanelText (*dial, false);

    // What was written reads back as the same name.
    auto parsed = XModelTest::xparse (panelText);
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("DEF_NAME"), "Dial & \"co\" <1>");

    // A copy has no definition name.
    auto copy = xmakeDial();
    // The copy is written with the panel flag set, so a missing name can only mean that cloning
    // did not carry it over.
    dial->XobjectClone (copy.get(), false);
    EXPECT_FALSE (xwriteDialPanelText (*copy, true).contains ("DEF_NAME"));
}

TEST_F (XControlDialTest, EveryRowRoundTripsThroughTheFactory)
{
    // Holds markup characters, quotes and a comma inside quotes, so escaping is tested on the way.
    // DEF_NAME names another kind than DIAL_TYPE="11"; the type is not 0 and therefore wins.
    const String attributes = "COMP_ID=\"7\" DIAL_TYPE=\"11\" MAX_LABEL=\"Max &amp; more\" MIN_LABEL=\"Min\" OPTION_LABEL=\"a,'b,c'\""
                              " RADIO_LABEL=\"On\" KNOB_COLOR=\"red\" RAIL_COLOR=\"blue\" NO_TEXT_INPUT=\"TRUE\" CTL_REMAP=\"TRUE\""
                              " CTL_REMAP_MAX=\"12.5\" CTL_REMAP_MIN=\"-3\" CTL_REMAP_DEC=\"1\" CTL_REMAP_UNIT=\"m&lt;s\""
                              " DEF_NAME=\"TextDial\" MAX=\"80\" VALUE=\"4\"";

    for (const auto id : C_dialRowIDs)
    {
        XLogCapture log;
        auto first = xloadDial (attributes, xdialAddress (1), id);
        ASSERT_NE (first, nullptr);
        // Written as a panel file so that DEF_NAME takes part in the round trip.
        const String written = xwriteDialPanelText (*first, true);

        auto parsed = XModelTest::xparse (written);
        ASSERT_NE (parsed, nullptr);
        EXPECT_EQ (parsed->getIntAttribute ("DEF_ID"), id);
        auto second = xmakeDial (id);
        ASSERT_NE (second, nullptr);
        ASSERT_TRUE (second->XloadXML (parsed.get()));

        // The second text is compared with the first and not with the input, because writing may
        // change the form of an attribute, such as an apostrophe becoming an entity. From then on
        // the text must be stable.
        EXPECT_EQ (xwriteDialPanelText (*second, true), written) << id;
        EXPECT_EQ (second->XgetDialType(), KorvelControlDialTypeCustomRoundDial);
        EXPECT_EQ (second->XgetMaxLabel(), "Max & more");
        EXPECT_EQ (second->XgetOptionLabel(), "a,'b,c'");
        EXPECT_EQ (second->XgetKnobColorName(), "red");
        EXPECT_EQ (second->XgetRailColorName(), "blue");
        EXPECT_TRUE (second->XgetNoTextInput());
        // Device value 100 is the top of the parameter's range and so shows the remap maximum,
        // 12.5, with one decimal. The second dial was made without an address, so its parameter
        // too came from the written element.
        EXPECT_EQ (second->XgetDSPDisplayStringFromDSPValue (100), "12.5m<s");
        EXPECT_EQ (second->XgetNumberOfDSPParameters(), 1);
        EXPECT_EQ (log.XcountLinesContaining ("XControlDialComponent"), 0) << log.XgetText();
    }
}

TEST_F (XControlDialTest, ACloneCopiesEverythingButTheDefinitionName)
{
    auto source = xloadDial ("DIAL_TYPE=\"9\" MAX_LABEL=\"Hi\" MIN_LABEL=\"Lo\" OPTION_LABEL=\"x\" RADIO_LABEL=\"r\" KNOB_COLOR=\"red\""
                             " RAIL_COLOR=\"green\" NO_TEXT_INPUT=\"TRUE\" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"10\" CTL_REMAP_MIN=\"2\""
                             " CTL_REMAP_DEC=\"3\" CTL_REMAP_UNIT=\"V\" DEF_NAME=\"Dial\"", xdialAddress (1));
    // Made from a fixed row of its own and without an address, so whatever it shows later about a
    // parameter came with the clone.
    auto copy = xmakeDial (112002);
    source->XobjectClone (copy.get(), false);

    // Both texts are cut at DIAL_TYPE, the first attribute of the dial's own part, so the base's
    // attributes do not enter the comparison.
    EXPECT_EQ (XModelTest::xwriteAttributes (*copy).fromFirstOccurrenceOf (" DIAL_TYPE", true, false),
               XModelTest::xwriteAttributes (*source).fromFirstOccurrenceOf (" DIAL_TYPE", true, false));
    // Halfway through the device range gives 2 + 0.5 * (10 - 2) = 6, shown with the three decimals
    // copied from the source.
    EXPECT_EQ (copy->XgetDSPDisplayStringFromDSPValue (50), "6.000V");

    // Onto a control of another kind only the base's part is copied.
    XLogCapture log;
    XControlBaseTest::XTestControlKind other;
    source->XobjectClone (&other, false);
    // The wrong kind is logged as an error, but the base's part has been copied by then: the
    // target now has the source's one parameter.
    EXPECT_EQ (log.XcountErrorLines ("XControlDialComponent::XobjectClone: Invalid object type!"), 1);
    EXPECT_EQ (other.XgetNumberOfDSPParameters(), 1);
}

//==============================================================================
// Property rows.

TEST_F (XControlDialTest, RowsFollowTheKindTheControlKindAndTheRemapping)
{
    // Rows are given as plain numbers and checked both ways, since a row offered for the wrong
    // kind is as much a fault as one left out.
    struct XCase
    {
        const char* attributes;
        bool thirdParty;
        std::initializer_list<int> present;
        std::initializer_list<int> absent;
    };

    // Rows 169 to 172 appear only with remapping, and 23 to 25 are gone in the two remapped cases.
    // Rows 93 and 94 come with kind 10. Rows 92 and 145 need a third-party parameter and kind 7:
    // kind 12 with such a parameter does not get 145. Kind 12 has 26 and 204 in place of the range
    // rows.
    const XCase cases[] = {
        { "DIAL_TYPE=\"2\"", false, { 86, 90, 91, 164, 23, 24, 25 }, { 92, 93, 94, 26, 27, 204, 169, 170, 171, 172 } },
        { "DIAL_TYPE=\"10\"", false, { 86, 90, 91, 164, 93, 94 }, { 92, 204 } },
        { "DIAL_TYPE=\"7\"", false, { 86, 90, 91 }, { 164, 92, 93, 94 } },
        { "DIAL_TYPE=\"7\"", true, { 86, 90, 91, 92, 145 }, { 164, 93, 94 } },
        { "DIAL_TYPE=\"12\"", true, { 86, 26, 204 }, { 90, 91, 164, 145, 27 } },
        { "DIAL_TYPE=\"4\" CTL_REMAP=\"TRUE\"", false, { 86, 164, 169, 170, 171, 172 }, { 23, 24, 25, 90, 91 } },
        { "DIAL_TYPE=\"12\" CTL_REMAP=\"TRUE\"", false, { 86, 26, 204, 169, 170, 171, 172 }, { 23, 24, 25, 90, 91, 164 } },
    };

    for (const auto& c : cases)
    {
        auto dial = xloadDial (c.attributes);
        ASSERT_NE (dial, nullptr);
        // Must come before the rows are built, because the parameter's kind helps to decide which
        // of them are listed.
        if (c.thirdParty)
            dial->XcreateInitial3rdPartyControlParameter();

        XDialRows rows (*dial);
        for (const int row : c.present)
            EXPECT_TRUE (rows.has (static_cast<KorvelPropertyID> (row))) << c.attributes << " row " << row;
        for (const int row : c.absent)
            EXPECT_FALSE (rows.has (static_cast<KorvelPropertyID> (row))) << c.attributes << " row " << row;
    }
}

TEST_F (XControlDialTest, RowsCarryTheirValuesChoicesAndLocks)
{
    auto dial = xloadDial ("DIAL_TYPE=\"11\" MAX_LABEL=\"Hi\" KNOB_COLOR=\"red\" NON_EDITABLE=\"TRUE\" CTL_REMAP=\"TRUE\""
                           " CTL_REMAP_MAX=\"10\" CTL_REMAP_MIN=\"-2.5\" CTL_REMAP_DEC=\"2\" CTL_REMAP_UNIT=\"V\"");
    ASSERT_NE (dial, nullptr);

    XDialRows rows (*dial);
    EXPECT_EQ ((int) rows.value (XDial::C_dialTypeProperty), 11);
    EXPECT_EQ (rows.data (XDial::C_dialTypeProperty).optionTexts,
               StringArray ({ "Vertical Slider", "Vertical Custom Slider", "Horizontal Slider", "Horizontal Custom Slider",
                              "Compact Dial", "Text Dial", "Round Dial", "Custom Round Dial", "Up/Down Dial",
                              "Up/Donn Dial with Scale", "Option Box", "Radio Button" }));
    // The values are the kinds' own numbers, not positions in the list. They pair with the texts
    // by index: "Custom Round Dial" is eighth, and so is its 11.
    EXPECT_EQ (rows.data (XDial::C_dialTypeProperty).optionValues, (Array<int> { 2, 9, 3, 10, 8, 4, 1, 11, 5, 6, 7, 12 }));
    EXPECT_EQ (rows.value (XDial::C_knobColourProperty).toString(), "red");
    // The bounds are shown with the remapping's own decimals, so with CTL_REMAP_DEC="2" the
    // maximum 10 reads 10.00.
    EXPECT_EQ (rows.value (XDial::C_remapMaxProperty).toString(), "10.00");
    EXPECT_EQ (rows.value (XDial::C_remapMinProperty).toString(), "-2.50");
    // The row holds the number of the choice, one more than the decimals: 2 decimals are choice 3,
    // whose text is "2".
    EXPECT_EQ ((int) rows.value (XDial::C_remapDecimalsProperty), 3);
    EXPECT_EQ (rows.data (XDial::C_remapDecimalsProperty).optionTexts, StringArray ({ "None", "1", "2", "3" }));
    EXPECT_EQ (rows.data (XDial::C_remapDecimalsProperty).optionValues, (Array<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (rows.value (XDial::C_remapUnitProperty).toString(), "V");

    // A control that may not be edited locks its rows, but not the remapping's.
    EXPECT_TRUE (rows.data (XDial::C_dialTypeProperty).readOnly);
    EXPECT_TRUE (rows.data (XDial::C_knobColourProperty).readOnly);
    EXPECT_FALSE (rows.data (XDial::C_remapMaxProperty).readOnly);
    EXPECT_FALSE (rows.data (XDial::C_remapUnitProperty).readOnly);

    // Outside the editor every row is read-only.
    XDialRows viewing (*dial, true, false);
    EXPECT_TRUE (viewing.data (XDial::C_remapMaxProperty).readOnly);
    EXPECT_TRUE (viewing.data (XDial::C_dialTypeProperty).readOnly);

    // The same kind without NON_EDITABLE, to show that the lock above came from that attribute and
    // not from the kind.
    auto editable = xloadDial ("DIAL_TYPE=\"11\"");
    XDialRows editableRows (*editable);
    EXPECT_FALSE (editableRows.data (XDial::C_dialTypeProperty).readOnly);
}

TEST_F (XControlDialTest, EditsChangeTheirFieldOnlyWhenItDiffers)
{
    auto dial = xloadCountingDial ("CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"5\" CTL_REMAP_MIN=\"0\"", xdialAddress (1));

    // The last field is both the result expected from the edit and whether the control must be
    // marked as modified.
    struct XCase
    {
        KorvelPropertyID row;
        var value;
        bool changed;
    };

    // The cases share one dial and run in order, so each depends on those before it. The maximum
    // goes from 5 to 8, "8.000" is then the same number and no change, -1 fails against the
    // minimum 0, and a minimum of 9 fails against the new maximum 8. Moving a case can change its
    // result. The decimals row takes choice numbers, so 3 sets two decimals.
    const XCase cases[] = {
        { XDial::C_dialTypeProperty, 10, true },          { XDial::C_dialTypeProperty, 10, false },
        { XDial::C_maxLabelProperty, "Hi", true },        { XDial::C_maxLabelProperty, "Hi", false },
        { XDial::C_minLabelProperty, "Lo", true },        { XDial::C_optionLabelProperty, "a,b", true },
        { XDial::C_radioLabelProperty, "Go", true },      { XDial::C_noTextInputProperty, true, true },
        { XDial::C_noTextInputProperty, true, false },
        { XDial::C_knobColourProperty, "DEFAULT", false },                                // already the view's own
        { XDial::C_knobColourProperty, "red", true },     { XDial::C_knobColourProperty, "DEFAULT", true },
        { XDial::C_railColourProperty, "blue", true },
        { XDial::C_remapMaxProperty, "8", true },         { XDial::C_remapMaxProperty, "8.000", false },
        { XDial::C_remapMaxProperty, "-1", false },                                       // not above the minimum
        { XDial::C_remapMinProperty, "9", false },                                        // not below the maximum
        { XDial::C_remapMinProperty, "-2", true },
        { XDial::C_remapDecimalsProperty, 3, true },      { XDial::C_remapDecimalsProperty, 3, false },
        { XDial::C_remapDecimalsProperty, 9, false },                                     // no such choice
        { XDial::C_remapUnitProperty, "V", true },        { XDial::C_remapUnitProperty, "V", false },
        { XDial::C_actionValueTextProperty, "abc", false },
        { static_cast<KorvelPropertyID> (205), "x", false },
    };

    int expectedMarks = 0;
    for (const auto& c : cases)
    {
        EXPECT_EQ (xeditDial (*dial, c.row, c.value), c.changed) << (int) c.row << " " << c.value.toString();
        expectedMarks += c.changed ? 1 : 0;
        // Checked after every case and not just at the end, so a missing mark cannot be evened out
        // by an extra one elsewhere.
        EXPECT_EQ (dial->modifiedCalls, expectedMarks) << (int) c.row;
    }

    EXPECT_EQ (dial->XgetDialType(), KorvelControlDialTypeHorizontalCustomSlider);
    EXPECT_EQ (dial->XgetMaxLabel(), "Hi");
    EXPECT_EQ (dial->XgetMinLabel(), "Lo");
    EXPECT_EQ (dial->XgetOptionLabel(), "a,b");
    EXPECT_EQ (dial->XgetRadioButtonLabel(), "Go");
    EXPECT_TRUE (dial->XgetNoTextInput());
    // DEFAULT is not kept as a colour name; choosing it empties the field.
    EXPECT_TRUE (dial->XgetKnobColorName().isEmpty());
    EXPECT_EQ (dial->XgetRailColorName(), "blue");

    // The default knob colour is no attribute; the remapping went to -2 .. 8 with 2 decimals.
    const String written = XModelTest::xwriteAttributes (*dial);
    EXPECT_FALSE (written.contains ("KNOB_COLOR")) << written;
    EXPECT_TRUE (written.contains (" CTL_REMAP_MAX=\"8\" CTL_REMAP_MIN=\"-2\" CTL_REMAP_DEC=\"2\" CTL_REMAP_UNIT=\"V\"")) << written;
    // Half of the device range on -2 to 8 is -2 + 0.5 * 10 = 3.
    EXPECT_EQ (dial->XgetDSPDisplayStringFromDSPValue (50), "3.00V");

    // "None": no decimal point.
    EXPECT_TRUE (xeditDial (*dial, XDial::C_remapDecimalsProperty, 1));
    EXPECT_EQ (dial->XgetDSPDisplayStringFromDSPValue (50), "3V");
}

TEST_F (XControlDialTest, RefusedRemapBoundsChangeNothingAndTheBasesRowsWarnThroughTheResponder)
{
    // No remap minimum is given, so it is 0, the bound that -1 is measured against below.
    auto dial = xloadCountingDial ("MIN=\"0\" MAX=\"100\" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"5\"", xdialAddress (1));

    // Takes the place of the user for message boxes and records them, so the test can tell a
    // silent refusal from one with a warning.
    XModelTest::XScriptedResponder responder;
    EXPECT_FALSE (xeditDial (*dial, XDial::C_remapMaxProperty, "-1"));
    // Equal bounds are refused as well as crossed ones: a minimum of 5 would leave a remap range
    // of no width.
    EXPECT_FALSE (xeditDial (*dial, XDial::C_remapMinProperty, "5"));
    EXPECT_TRUE (responder.texts.isEmpty());

    // The range rows are the base's: a maximum below the minimum is refused with its warning.
    EXPECT_FALSE (xeditDial (*dial, C_dialUIMaxRow, "-5"));
    EXPECT_EQ (responder.kinds, Array<int> (KorvelMessageBoxWarning));
    EXPECT_EQ (dial->XgetUIRawMaxValue(), 100);
    EXPECT_EQ (dial->modifiedCalls, 0);
    // The refused edits left both remap bounds as they were loaded.
    EXPECT_TRUE (XModelTest::xwriteAttributes (*dial).contains (" CTL_REMAP_MAX=\"5\" CTL_REMAP_MIN=\"0\""));
}

//==============================================================================
// Remapping.

TEST_F (XControlDialTest, RemappedNumbersAndTexts)
{
    auto dial = xloadDial ("CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"10\" CTL_REMAP_MIN=\"0\" CTL_REMAP_DEC=\"2\" CTL_REMAP_UNIT=\"V\"",
                           xdialAddress (1));
    ASSERT_NE (dial, nullptr);

    // Typed numbers go to the device's scale truncated, then through the base's conversion.
    EXPECT_EQ ((int) dial->XconvertDisplayDoubleToDSPRawValue (2.55), 25);
    // The conversion also stores its result as the current value, which the display text further
    // down relies on.
    EXPECT_EQ ((int) dial->XgetDSPRawValue(), 25);
    // 2.55 on a remap range of 0 to 10 is 25.5 on the device's 0 to 100, cut to 25 and not rounded
    // to 26.
    EXPECT_EQ (dial->XconvertDisplayDoubleToDisplayRawValue (2.55), 25);
    // This variant does not hold the result to the range: 20 is twice the remap maximum and gives
    // 200, twice the device's.
    EXPECT_EQ (dial->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (20.0), 200);
    EXPECT_DOUBLE_EQ (dial->XconvertDisplayRawValueToDisplayDouble (37), 3.7);

    // The unit follows the number directly; the text is kept as the current remapped text.
    EXPECT_EQ (dial->XgetDSPDisplayStringFromDSPValue (37), "3.70V");
    // Still the text of the stored value 25. Asking for the text of 37 in the line before did not
    // disturb it.
    EXPECT_EQ (dial->XgetDisplayString(), "2.50V");

    auto noUnit = xloadDial ("SHOW_UNIT=\"FALSE\" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"10\" CTL_REMAP_DEC=\"2\" CTL_REMAP_UNIT=\"V\"",
                             xdialAddress (1));
    // SHOW_UNIT governs the remapping's unit as it does the base's.
    EXPECT_EQ (noUnit->XgetDSPDisplayStringFromDSPValue (37), "3.70");

    // Without bounds the remapping runs from 0 to 1.
    auto unit = xloadDial ("CTL_REMAP=\"TRUE\" CTL_REMAP_DEC=\"1\"", xdialAddress (1));
    // Device value 50 of 100 lies in the middle of 0 to 1.
    EXPECT_EQ (unit->XgetDSPDisplayStringFromDSPValue (50), "0.5");

    // Without the flag every conversion is the base's.
    auto plain = xloadDial ("CTL_REMAP_MAX=\"10\" CTL_REMAP_DEC=\"2\"", xdialAddress (1));
    // Remap bounds without CTL_REMAP="TRUE" have no effect, so the parameter's own unit appears.
    EXPECT_EQ (plain->XgetDSPDisplayStringFromDSPValue (37), "37dB");
    // The base rounds 2.55 to 3, whereas the remapped path above cuts off the fraction.
    EXPECT_EQ ((int) plain->XconvertDisplayDoubleToDSPRawValue (2.55), 3);
}

TEST_F (XControlDialTest, AnEmptyRemapOrDeviceRangeLeavesValueAndTextAsTheBaseHasThem)
{
    // The text and value are those of the base without remapping. The last field counts the log
    // lines expected while loading.
    struct XCase
    {
        const char* attributes;
        int parameter;
        const char* baseText;
        int value;
        int logLines;
    };

    // Two ranges can be empty. Equal remap bounds are known as soon as the attributes are read and
    // are logged then; a device range of one value belongs to the parameter and gives no such
    // line.
    const XCase cases[] = {
        // Equal remap bounds would divide a typed number by zero.
        { "CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"5\" CTL_REMAP_MIN=\"5\" CTL_REMAP_DEC=\"2\"", 1, "40dB", 40, 1 },
        // A device range of one value would divide every text by zero.
        { "CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"10\" CTL_REMAP_DEC=\"2\"", 4, "5dB", 5, 0 },
    };

    for (const auto& c : cases)
    {
        XLogCapture log;
        auto dial = xloadDial (c.attributes, xdialAddress (c.parameter));
        ASSERT_NE (dial, nullptr);
        EXPECT_EQ (log.XcountLinesContaining ("XControlDialComponent->XloadXMLAttribute: Remap range"), c.logLines) << log.XgetText();

        // The value as the base takes it.
        EXPECT_EQ ((int) dial->XControlBaseComponent::XconvertDisplayDoubleToDSPRawValue ((double) c.value), c.value);
        // Read after the base has set the value, so the checks below compare with the state just
        // before the dial's own conversions run.
        const int uiRaw = dial->XgetUIRawValue();

        // The qualified call goes past the dial's override, so this compares the two
        // implementations on the same object.
        EXPECT_EQ (dial->XgetDisplayString(), dial->XControlBaseComponent::XgetDisplayString()) << c.attributes;
        EXPECT_EQ (dial->XgetDSPDisplayStringFromDSPValue (c.value), String (c.baseText)) << c.attributes;
        EXPECT_DOUBLE_EQ (dial->XconvertDisplayRawValueToDisplayDouble (c.value), (double) c.value) << c.attributes;
        // The typed 3.0 is ignored and the current value comes back, 40 or 5. A result of 3 would
        // mean the number had been taken without remapping.
        EXPECT_EQ ((int) dial->XconvertDisplayDoubleToDSPRawValue (3.0), c.value) << c.attributes;
        EXPECT_EQ (dial->XconvertDisplayDoubleToDisplayRawValue (3.0), uiRaw) << c.attributes;
        EXPECT_EQ (dial->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (3.0), uiRaw) << c.attributes;
        EXPECT_EQ ((int) dial->XgetDSPRawValue(), c.value) << c.attributes;
    }
}

TEST_F (XControlDialTest, NumbersFarOutsideTheRemapRangeStayInsideTheValueRange)
{
    // A remap range this narrow turns ordinary input into huge device numbers: 1.0 is 1e300 times
    // the range, and -1e308 leaves what a double can hold.
    auto dial = xloadDial ("CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"1e-300\" CTL_REMAP_MIN=\"0\" CTL_REMAP_DEC=\"400\"", xdialAddress (1));
    ASSERT_NE (dial, nullptr);
    EXPECT_EQ ((int) dial->XControlBaseComponent::XconvertDisplayDoubleToDSPRawValue (10.0), 10);

    // Far beyond the device range: refused by the base, the value stays.
    EXPECT_EQ ((int) dial->XconvertDisplayDoubleToDSPRawValue (1.0), 10);
    // Infinity on the device scale must be refused like any other number out of range, and the
    // stored 10 must survive it.
    EXPECT_EQ ((int) dial->XconvertDisplayDoubleToDSPRawValue (-1e308), 10);
    // Without the range check the result is still held to the largest int. Converting a double
    // beyond that limit to int is undefined in C++, so the limit has to apply before the cast.
    EXPECT_EQ (dial->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (1.0), std::numeric_limits<int>::max());

    // The decimals of a text are held to what a double carries.
    EXPECT_EQ (dial->XgetDSPDisplayStringFromDSPValue (100), "0.000000000000000");
}

//==============================================================================
// The radio button's action value.

TEST_F (XControlDialTest, ARadioButtonOffersEveryValueOfItsRangeFromTheTop)
{
    // The range is 0 to 3 in steps of 1, small enough for an option to be generated for every
    // value.
    auto dial = xloadCountingDial ("DIAL_TYPE=\"12\" MIN=\"0\" MAX=\"3\" STEP=\"1\" VALUE=\"1\"", xdialAddress (2));

    XDialRows rows (*dial);
    ASSERT_TRUE (rows.has (XDial::C_actionValueChoiceProperty));
    // Each text joins the parameter's name for the value with the raw value in brackets, highest
    // value first.
    EXPECT_EQ (rows.data (XDial::C_actionValueChoiceProperty).optionTexts, StringArray ({ "High (3)", "Mid (2)", "Low (1)", "Off (0)" }));
    // The option numbers are one above the raw values: "High (3)" is option 4 and "Off (0)" is
    // option 1.
    EXPECT_EQ (rows.data (XDial::C_actionValueChoiceProperty).optionValues, (Array<int> { 4, 3, 2, 1 }));
    EXPECT_EQ (rows.value (XDial::C_actionValueChoiceProperty).toString(), "Low (1)");

    // The edit passes the option's text, not its number.
    EXPECT_TRUE (xeditDial (*dial, XDial::C_actionValueChoiceProperty, "Mid (2)"));
    EXPECT_EQ (dial->XgetUIRawTargetValue(), 2);
    EXPECT_FALSE (xeditDial (*dial, XDial::C_actionValueChoiceProperty, "Mid (2)"));
    // A text must match a whole option; the name without its bracketed value picks nothing.
    EXPECT_FALSE (xeditDial (*dial, XDial::C_actionValueChoiceProperty, "Mid"));
    EXPECT_EQ (dial->XgetUIRawTargetValue(), 2);
    // Of the three edits only the first changed the target, so only that one marks the control.
    EXPECT_EQ (dial->modifiedCalls, 1);
}

TEST_F (XControlDialTest, ARangeBelowZeroOffersTheParametersOwnList)
{
    auto dial = xloadDial ("DIAL_TYPE=\"12\" VALUE=\"1\"", xdialAddress (3));

    XDialRows rows (*dial);
    // No options are generated here: the texts stand as the parameter has them, in rising order
    // and without raw values in brackets.
    EXPECT_EQ (rows.data (XDial::C_actionValueChoiceProperty).optionTexts, StringArray ({ "Off", "Low", "Mid", "High" }));
    EXPECT_EQ (rows.data (XDial::C_actionValueChoiceProperty).optionValues, (Array<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (rows.value (XDial::C_actionValueChoiceProperty).toString(), "Low");

    // The position in the list gives the target: "High" is the fourth text and sets 3, as
    // VALUE="1" showed the second, "Low".
    EXPECT_TRUE (xeditDial (*dial, XDial::C_actionValueChoiceProperty, "High"));
    EXPECT_EQ (dial->XgetUIRawTargetValue(), 3);
    EXPECT_FALSE (xeditDial (*dial, XDial::C_actionValueChoiceProperty, "Loud"));
    EXPECT_EQ (dial->XgetUIRawTargetValue(), 3);
}

TEST_F (XControlDialTest, AParameterWithoutTextsTakesATypedActionValue)
{
    auto dial = xloadDial ("DIAL_TYPE=\"12\" VALUE=\"20\"", xdialAddress (1));

    XDialRows rows (*dial);
    // The choice row and the typed row stand in for each other: with no texts to choose from only
    // the typed one is offered.
    EXPECT_FALSE (rows.has (XDial::C_actionValueChoiceProperty));
    EXPECT_EQ (rows.value (XDial::C_actionValueTextProperty).toString(), "20dB");

    EXPECT_TRUE (xeditDial (*dial, XDial::C_actionValueTextProperty, "30"));
    EXPECT_EQ (dial->XgetUIRawTargetValue(), 30);
    // The same number again is no change, so the edit reports false although the text is valid.
    EXPECT_FALSE (xeditDial (*dial, XDial::C_actionValueTextProperty, "30"));
    // The last character is the letter O. The whole text must be a number; reading just the
    // leading 3 would change the target.
    EXPECT_FALSE (xeditDial (*dial, XDial::C_actionValueTextProperty, "3O"));
    EXPECT_EQ (dial->XgetUIRawTargetValue(), 30);

    // Remapped, the typed number and the row's text are on the remap range.
    auto remapped = xloadDial ("DIAL_TYPE=\"12\" VALUE=\"20\" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"10\" CTL_REMAP_DEC=\"1\"", xdialAddress (1));
    XDialRows remappedRows (*remapped);
    // Raw value 20 of 0 to 100 is 2 on the remap range 0 to 10.
    EXPECT_EQ (remappedRows.value (XDial::C_actionValueTextProperty).toString(), "2.0");
    EXPECT_TRUE (xeditDial (*remapped, XDial::C_actionValueTextProperty, "4.5"));
    // The typed 4.5 goes back to the device scale before it is stored, as 45.
    EXPECT_EQ (remapped->XgetUIRawTargetValue(), 45);
}

TEST_F (XControlDialTest, AStepOfZeroOrAHugeRangeOffersNoGeneratedOption)
{
    // The choice has the form of a generated option for a value of the parameter, so its refusal
    // shows that no option was generated, not that the text was malformed.
    struct XCase
    {
        int parameter;
        const char* attributes;
        const char* choice;
        const char* logLine;
    };

    // A loop over the values would never end with a step of 0. The other parameter has 2147483648
    // values, one more than the largest 32-bit int, so the count itself needs a wider type, and a
    // list of that length must not be built.
    const XCase cases[] = {
        { 5, "DIAL_TYPE=\"12\" VALUE=\"1\"", "b (1)", "XControlDialComponent->xgenerateRadioButtonOptions: Step 0 of object" },
        { 6, "DIAL_TYPE=\"12\" VALUE=\"1\"", "a (0)",
          "XControlDialComponent->xgenerateRadioButtonOptions: 2147483648 action values of object" },
    };

    for (const auto& c : cases)
    {
        auto dial = xloadDial (c.attributes, xdialAddress (c.parameter));
        ASSERT_NE (dial, nullptr);

        // Capturing starts after loading, so the log holds only what listing the rows and editing
        // them cause.
        XLogCapture log;
        XDialRows rows (*dial);
        // The row is still offered, but with nothing to choose from.
        ASSERT_TRUE (rows.has (XDial::C_actionValueChoiceProperty)) << c.parameter;
        EXPECT_TRUE (rows.data (XDial::C_actionValueChoiceProperty).optionTexts.isEmpty()) << c.parameter;
        EXPECT_TRUE (rows.data (XDial::C_actionValueChoiceProperty).optionValues.isEmpty()) << c.parameter;
        EXPECT_FALSE (xeditDial (*dial, XDial::C_actionValueChoiceProperty, c.choice)) << c.parameter;
        EXPECT_EQ (dial->XgetUIRawTargetValue(), 1);
        // The message comes twice because the options are worked out once for the rows and again
        // for the edit.
        EXPECT_EQ (log.XcountLinesContaining (c.logLine), 2) << log.XgetText();
    }
}
