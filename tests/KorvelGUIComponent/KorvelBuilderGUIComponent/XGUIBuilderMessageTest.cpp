/*
 * Exercises the message widget from outside: a test builds a message, puts a widget over it,
 * clicks, types or chooses, and then checks the message, the widget's state and often the drawn
 * pixels. For outgoing messages the test button generates bytes from the fields; for incoming ones
 * it reads the typed hex and matches it against them, and the resulting field widths decide
 * whether bands are drawn. The drawing checks share one geometry, 20 pixels a byte with the bands
 * starting at x 190, measured from the test row's y. Fields and processing entries have both a
 * number and a place, and many checks turn on keeping the two apart.
 */
#include "XGUIBuilderMessageTestSupport.h"

/*  The message widget: its fields and processing entries, their numbers and names, the checksum
    status, and the test bytes it generates or interprets and draws. */
namespace buildertest
{
namespace
{
    constexpr int C_boxY = 10;      // inside the numbered boxes of the "Field # :" row, from its top
    constexpr int C_bandY = 58;     // inside the bands, below the hex digits, from the row's top

    // Adds pixel helpers to the shared message fixture, so the drawing checks can be written
    // relative to the test row.
    class XGUIBuilderMessageTest : public XMessageFixture
    {
    protected:
        // Where the row of field numbers starts in the widget: the test-row y plus the widget's.
        static int xrow (XGUIBuilderMessage& widget)   { return widget.XgetTestRowY(); }

        // The x at which the colour at height y changes, searching right from x.
        static int xnextEdge (const Image& image, int x, int y)
        {
            // Colours are compared exactly, so a single differing pixel, such as the edge of a
            // digit, ends the run. The start must lie inside the shape being measured.
            const auto colour = GuiTestSupport::pixelAt (image, x, y);
            while (x < image.getWidth() && GuiTestSupport::pixelAt (image, x, y) == colour)
                ++x;
            // The first pixel past the run, so the result minus the shape's left edge is its
            // width. A run that reaches the border gives the image's width.
            return x;
        }
    };

    TEST_F (XGUIBuilderMessageTest, GeneratedBytesAreDrawnInFieldBandsTwentyPixelsAByteWithNumberedBoxes)
    {
        auto& message = xmessage (KorvelGenericMessageOutgoing);
        // Three constants of 2, 1 and 4 bytes make the 7 bytes and the widths that the pixel
        // positions below are worked out from.
        xconstant (message, 0, "01 02");
        xconstant (message, 1, "03");
        xconstant (message, 2, "04 05 06 07");
        auto& widget = xwidget (message);
        ASSERT_TRUE (xclick (widget.XgetTestButton()));

        ASSERT_EQ (widget.XgetTestMessage().getSize(), 7u);
        EXPECT_EQ (String::toHexString (widget.XgetTestMessage().getData(), 7, 1), "01 02 03 04 05 06 07");
        EXPECT_EQ (widget.XgetTestFieldWidths(), Array<int> ({ 2, 1, 4 }));

        const auto image = GuiTestSupport::snapshot (widget);
        const int r = xrow (widget);
        const uint32 grey = xargb (Colours::grey);
        // The numbered boxes: 34, 14 and 74 wide, 3 in from their bands.
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 193, r + C_boxY), grey);
        EXPECT_NE (GuiTestSupport::pixelAt (image, 192, r + C_boxY), grey);
        // The scan runs at 4 below the row's top rather than at C_boxY, because the number drawn
        // in a box would end the run if it crossed the scanned line.
        EXPECT_EQ (xnextEdge (image, 193, r + 4), 193 + 34);
        EXPECT_EQ (xnextEdge (image, 233, r + 4), 233 + 14);
        EXPECT_EQ (xnextEdge (image, 253, r + 4), 253 + 74);
        // The bands: 40, 20 and 80 wide, light blue and white by turns.
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 191, r + C_bandY), xargb (Colours::lightblue));
        EXPECT_EQ (xnextEdge (image, 191, r + C_bandY), 230);
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 231, r + C_bandY), xargb (Colours::white));
        EXPECT_EQ (xnextEdge (image, 231, r + C_bandY), 250);
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 251, r + C_bandY), xargb (Colours::lightblue));
        EXPECT_EQ (xnextEdge (image, 251, r + C_bandY), 330);
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 331, r + C_bandY), xargb (Colours::lightgrey));
        // Seven pairs of hex digits: each byte's cell holds dark text.
        for (int i = 0; i < 7; ++i)
        {
            int dark = 0;
            // Looks through 16 of the 20 pixels of each byte's cell, in the 12 lines that hold the
            // digits. Glyph shapes and smoothing vary, so it asks only for more than 4 dark pixels
            // instead of exact ones.
            for (int x = 195 + 20 * i; x < 195 + 20 * i + 16; ++x)
                for (int y = r + 44; y < r + 56; ++y)
                    dark += Colour (GuiTestSupport::pixelAt (image, x, y)).getBrightness() < 0.4f ? 1 : 0;
            EXPECT_GT (dark, 4) << "byte " << i;
        }
        // The cell an eighth byte would take, at x 340, shows plain background, so nothing is
        // drawn past the message's end.
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 195 + 20 * 7 + 5, r + 50), xargb (Colours::lightgrey));
    }

    TEST_F (XGUIBuilderMessageTest, AFieldHoldingEveryByteHasItsBandButNoBoxAndLongMessagesWidenTheWidget)
    {
        StringArray bytes;
        // The values run from 0x20 to 0x51, so each one is written with two hex digits.
        for (int i = 0; i < 50; ++i)
            bytes.add (String::toHexString (i + 0x20));
        auto& message = xmessage (KorvelGenericMessageOutgoing);
        xconstant (message, 0, bytes.joinIntoString (" "));
        auto& widget = xwidget (message);
        // The starting width is checked first, so the growth below can only come from generating
        // the bytes.
        EXPECT_EQ (widget.getWidth(), 1000);
        ASSERT_TRUE (xclick (widget.XgetTestButton()));

        ASSERT_EQ (widget.XgetTestMessage().getSize(), 50u);
        // Fifty bytes take 50 * 20 = 1000 pixels from x 190 and end at 1190; the widget must reach
        // at least 30 further. The owner hears of the new size through one resize event.
        EXPECT_GE (widget.getWidth(), 1220);
        EXPECT_EQ (events.resized, 1);
        const auto image = GuiTestSupport::snapshot (widget);
        const int r = xrow (widget);
        // This is where a box would show its grey: a field that spans the whole message gets none,
        // yet its band still runs the full 1000 pixels.
        EXPECT_NE (GuiTestSupport::pixelAt (image, 195, r + C_boxY), xargb (Colours::grey));
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 191, r + C_bandY), xargb (Colours::lightblue));
        EXPECT_EQ (xnextEdge (image, 191, r + C_bandY), 190 + 1000);
    }

    TEST_F (XGUIBuilderMessageTest, TypedBytesAreReadAsHexTokensAndInterpretedAgainstTheMessage)
    {
        auto& message = xmessage (KorvelGenericMessageIncoming);
        // The first field demands the byte 01 and the second takes two bytes of any value, so only
        // three bytes starting with 01 match.
        auto* check = xconstant (message, 0, "01");
        check->XsetFieldSourceAsIncomingValidate();
        xanyData (message, 1, KorvelGenericFieldBinary)->XsetFieldLength (true, 2);
        auto& widget = xwidget (message);
        auto& editor = widget.XgetTestDataEditor();

        struct Case
        {
            const char* typed;
            const char* bytes;       // as hex, empty: none
            bool matched;
            bool warned;
        };
        // A token longer than two digits keeps its low byte, so "1ff" is read as ff without a
        // warning and then fails to match. A 0x prefix is refused here, unlike in the mask and
        // shift editors. Blank text yields no bytes and no warning.
        const Case cases[] = {
            { "01 0A ff", "01 0a ff", true, false },
            { "1ff", "ff", false, false },
            { "0x12", "", false, true },
            { "   ", "", false, false },
            { "02 00 00", "02 00 00", false, false },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            // Recorded warnings pile up across the cases, so they are cleared before each one.
            boxes.texts.clear();
            ASSERT_TRUE (xtypeInto (editor, c.typed));
            ASSERT_TRUE (xclick (widget.XgetTestButton()));
            const auto& bytes = widget.XgetTestMessage();
            // Cases with no bytes must leave the test message empty, not holding the bytes of the
            // case before.
            EXPECT_EQ (String::toHexString (bytes.getData(), (int) bytes.getSize(), 1), String (c.bytes));
            // Field widths exist only after a match, which makes them the test for one.
            EXPECT_EQ (! widget.XgetTestFieldWidths().isEmpty(), c.matched);
            EXPECT_EQ (boxes.texts, c.warned ? StringArray (XGUIBuilderMessage::C_nonHexWarning) : StringArray());
        }
    }

    TEST_F (XGUIBuilderMessageTest, AByteAboveSevenBitsIsMarkedPinkAndTheVerdictFollowsTheMatch)
    {
        auto& message = xmessage (KorvelGenericMessageIncoming);
        xconstant (message, 0, "41")->XsetFieldSourceAsIncomingValidate();
        xanyData (message, 1, KorvelGenericFieldBinary)->XsetFieldLength (true, 2);
        auto& widget = xwidget (message);
        // 0x41 is the letter A and satisfies the constant. 0xff is the third byte, so its cell
        // starts at 195 + 2 * 20 = 235, where the mark is looked for.
        ASSERT_TRUE (xtypeInto (widget.XgetTestDataEditor(), "41 0A ff"));
        ASSERT_TRUE (xclick (widget.XgetTestButton()));
        ASSERT_EQ (widget.XgetTestFieldWidths(), Array<int> ({ 1, 2 }));

        const int r = xrow (widget);
        EXPECT_EQ (r, 70);
        auto image = GuiTestSupport::snapshot (widget);
        // The mark of 0xff: 12 × 8 at (235, r + 26); the first byte is drawn as its letter.
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 241, r + 30), xargb (Colours::pink));
        // One pixel inside the mark's upper left corner. The next two samples lie past its right
        // end at 247 and in the first byte's cell, where no pink may appear.
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 236, r + 27), xargb (Colours::pink));
        EXPECT_NE (GuiTestSupport::pixelAt (image, 249, r + 30), xargb (Colours::pink));
        EXPECT_NE (GuiTestSupport::pixelAt (image, 201, r + 30), xargb (Colours::pink));
        // The verdict's text is smoothed against its background, so its colour is told by channel
        // limits, not by one exact value.
        auto greenish = [&] (Colour c) { return c.getGreen() > 100 && c.getRed() < 80 && c.getBlue() < 80; };
        auto reddish = [&] (Colour c) { return c.getRed() > 150 && c.getGreen() < 80 && c.getBlue() < 80; };
        // Counts matching pixels in a fixed rectangle, x 10 to 129 and y 90 to 109, where the
        // verdict is written. Requiring more than 20 of one colour and none of the other tells the
        // two verdicts apart.
        auto count = [&] (const Image& picture, std::function<bool (Colour)> test)
        {
            int n = 0;
            for (int x = 10; x < 130; ++x)
                for (int y = 90; y < 110; ++y)
                    n += test (Colour (GuiTestSupport::pixelAt (picture, x, y))) ? 1 : 0;
            return n;
        };
        EXPECT_GT (count (image, greenish), 20);
        EXPECT_EQ (count (image, reddish), 0);

        // A first byte other than the constant does not match: the verdict turns red, the bands go.
        ASSERT_TRUE (xtypeInto (widget.XgetTestDataEditor(), "42 0A ff"));
        ASSERT_TRUE (xclick (widget.XgetTestButton()));
        EXPECT_TRUE (widget.XgetTestFieldWidths().isEmpty());
        // The image is a copy of an earlier moment, so a new one is taken after the click.
        image = GuiTestSupport::snapshot (widget);
        EXPECT_GT (count (image, reddish), 20);
        EXPECT_EQ (count (image, greenish), 0);
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 191, r + C_bandY), xargb (Colours::lightgrey));
        // The mark depends on the byte's value alone and stays when the match fails, unlike the
        // bands.
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 241, r + 30), xargb (Colours::pink));
    }

    TEST_F (XGUIBuilderMessageTest, AddedFieldsTakeTheNextNumberAndDeletingRenamesWithoutRenumbering)
    {
        auto& message = xmessage (KorvelGenericMessageOutgoing);
        xconstant (message, 0, "01");
        xconstant (message, 1, "02");
        // The jump from 1 to 5 makes a field's number differ from its place, so a mix-up of the
        // two shows.
        xconstant (message, 5, "03");
        auto& widget = xwidget (message);
        EXPECT_EQ (widget.XgetFieldNumbers(), Array<int> ({ 0, 1, 5 }));
        const int height = widget.getHeight();

        ASSERT_TRUE (xclick (widget.XgetAddFieldButton()));
        ASSERT_EQ (message.XgetNumOfFields(), 4u);
        // The new field follows the 5 and gets 6, not the 3 that a count of fields would give,
        // while its name comes from its place: "Field 3". Its row adds 25 to the height.
        EXPECT_EQ ((int) message.XgetFieldDesc (3)->XgetFieldID(), 6);
        EXPECT_EQ (widget.XgetFieldNumbers(), Array<int> ({ 0, 1, 5, 6 }));
        EXPECT_EQ (xfieldWidget (widget, 3).XgetUIFieldName(), "Field 3");
        EXPECT_EQ (widget.getHeight(), height + 25);
        EXPECT_EQ (events.resized, 1);

        ASSERT_NE (widget.XgetFieldDeleteButton (1), nullptr);
        // The button is picked by place. Here place 1 also has number 1, and afterwards the fields
        // numbered 5 and 6 move up to places 1 and 2 and take new names, keeping their numbers.
        ASSERT_TRUE (xclick (*widget.XgetFieldDeleteButton (1)));
        ASSERT_EQ (message.XgetNumOfFields(), 3u);
        EXPECT_EQ (widget.XgetFieldNumbers(), Array<int> ({ 0, 5, 6 }));
        EXPECT_EQ ((int) message.XgetFieldDesc (1)->XgetFieldID(), 5);
        EXPECT_EQ (xfieldWidget (widget, 0).XgetUIFieldName(), "Field 0");
        EXPECT_EQ (xfieldWidget (widget, 1).XgetUIFieldName(), "Field 1");
        EXPECT_EQ (xfieldWidget (widget, 2).XgetUIFieldName(), "Field 2");
        EXPECT_EQ (widget.getHeight(), height);

        // Before a save the fields are numbered in display order, the processing entries with them.
        widget.XrenumberFieldIDs();
        // The gaps close only now: 0, 5 and 6 become 0, 1 and 2, both in the widget and in the
        // message's fields.
        EXPECT_EQ (widget.XgetFieldNumbers(), Array<int> ({ 0, 1, 2 }));
        EXPECT_EQ ((int) message.XgetFieldDesc (2)->XgetFieldID(), 2);
    }

    TEST_F (XGUIBuilderMessageTest, NumbersPastEightBitsAndTestMessagesPastTheBufferAreRefusedWithAWarning)
    {
        auto& message = xmessage (KorvelGenericMessageIncoming);
        // Field and processing entry both carry 255, the largest number eight bits hold. The next
        // one would be 256, so each add button must warn and leave the count at 1.
        xconstant (message, 255, "01");
        message.xcreateProcessingProxy()->XsetID (255);
        auto& widget = xwidget (message);

        ASSERT_TRUE (xclick (widget.XgetAddFieldButton()));
        EXPECT_EQ (message.XgetNumOfFields(), 1u);
        ASSERT_TRUE (xclick (widget.XgetAddProcessingButton()));
        EXPECT_EQ (message.XgetNumOfProxyParams(), 1u);
        EXPECT_EQ (boxes.texts.size(), 2);

        // Typed by a program rather than a hand: 1025 bytes.
        StringArray tokens;
        for (int i = 0; i < 1025; ++i)
            tokens.add ("01");
        // Sets one byte more than the limit of 1024 and sends no change message, so the click has
        // to read the editor's text itself.
        widget.XgetTestDataEditor().setText (tokens.joinIntoString (" "), false);
        // Drops the two warnings from the add buttons, so that the comparison below sees only the
        // one about length.
        boxes.texts.clear();
        ASSERT_TRUE (xclick (widget.XgetTestButton()));
        EXPECT_EQ (boxes.texts, StringArray ("A test message holds at most 1024 bytes."));
        // The whole message is refused, not cut to 1024 bytes, and the widget is not widened for
        // it.
        EXPECT_EQ (widget.XgetTestMessage().getSize(), 0u);
        EXPECT_EQ (widget.getWidth(), 1000);
    }

    TEST_F (XGUIBuilderMessageTest, TheOnlyChecksumFieldTurnedIntoAConstantClearsEveryFieldsChecksumFlag)
    {
        auto& message = xmessage (KorvelGenericMessageOutgoing);
        auto* first = xconstant (message, 0, "01");
        auto* second = xconstant (message, 1, "02");
        auto* sum = message.xcreateField();
        sum->XsetFieldID (2);
        sum->XsetFieldSourceAsCheckSum();
        // The flags are set on the fields directly before the widget is built, so clearing them
        // later has to reach the message's own fields.
        first->XsetNeedCheckSum (true);
        second->XsetNeedCheckSum (true);
        auto& widget = xwidget (message);
        EXPECT_TRUE (widget.XhasCheckSumField());
        EXPECT_TRUE (xfieldWidget (widget, 0).XgetCheckSumToggle().isVisible());
        EXPECT_FALSE (xfieldWidget (widget, 2).XgetCheckSumToggle().isVisible());
        const int width = xfieldWidget (widget, 0).getWidth();

        // Item 4 makes the field a constant. With no checksum field left, the flags on the other
        // two would refer to nothing, so they are cleared and their toggles hidden.
        xchoose (xfieldWidget (widget, 2).XgetOutgoingSourceBox(), 4);
        EXPECT_FALSE (widget.XhasCheckSumField());
        EXPECT_FALSE (first->XisCheckSumRequired());
        EXPECT_FALSE (second->XisCheckSumRequired());
        EXPECT_FALSE (xfieldWidget (widget, 0).XgetCheckSumToggle().isVisible());
        // The toggle's room goes with it, which leaves the other fields' rows 160 narrower.
        EXPECT_EQ (xfieldWidget (widget, 0).getWidth(), width - 160);
    }

    TEST_F (XGUIBuilderMessageTest, AFieldsResizeReachesTheScreenEvenWhenTheMessageKeepsItsSize)
    {
        auto& message = xmessage (KorvelGenericMessageOutgoing);
        xconstant (message, 0, "01");
        auto& widget = xwidget (message);
        // Kept to show later that the message widget itself neither moved nor grew.
        const auto bounds = widget.getBounds();
        auto& field = xfieldWidget (widget, 0);
        const int fieldWidth = field.getWidth();

        // The field turns into a value field: its row changes, the message stays 1000 wide.
        xchoose (field.XgetOutgoingSourceBox(), 3);
        EXPECT_NE (field.getWidth(), fieldWidth);
        EXPECT_EQ (widget.getBounds(), bounds);
        // A component whose bounds stay the same gets no resize of its own, so the changed row has
        // to be reported as an event of the message.
        EXPECT_EQ (events.resized, 1);
    }

    TEST_F (XGUIBuilderMessageTest, IncomingMessagesShowTheirProcessingEntriesAndADirectionChangeHidesThem)
    {
        lists.xaddKey (0, KorvelGenericParamTypeUInt8, "Channel", "0");
        auto& message = xmessage (KorvelGenericMessageIncoming);
        xanyData (message, 0, KorvelGenericFieldUInt8);
        // The entry starts at 3, so the next one added must be numbered 4, which the entry's place
        // would not give.
        message.xcreateProcessingProxy()->XsetID (3);
        auto& widget = xwidget (message);
        ASSERT_EQ (widget.XgetProcessingWidgets().size(), 1);
        EXPECT_EQ (widget.XgetProcessingIDs(), Array<int> ({ 3 }));
        EXPECT_EQ (widget.XgetTestButton().getButtonText(), "Interpret Test Message");
        EXPECT_TRUE (widget.XgetAddProcessingButton().isVisible());
        EXPECT_TRUE (widget.XgetTestDataEditor().isVisible());
        auto* processing = widget.XgetProcessingWidgets()[0];
        // The entries come below the field rows; the 25 in the sum is the single field's row.
        EXPECT_EQ (processing->getY(), 100 + 80 + 25 + 55);
        EXPECT_EQ (widget.getHeight(), processing->getBottom() + 15);

        ASSERT_TRUE (xclick (widget.XgetAddProcessingButton()));
        ASSERT_EQ (message.XgetNumOfProxyParams(), 2u);
        EXPECT_EQ ((int) message.XgetProxyParamDesc (1)->XgetID(), 4);
        // Removes the entry numbered 3 at place 0; the remaining one keeps its number 4.
        ASSERT_TRUE (xclick (*widget.XgetProcessingDeleteButton (0)));
        EXPECT_EQ (widget.XgetProcessingIDs(), Array<int> ({ 4 }));
        EXPECT_EQ (message.XgetNumOfProxyParams(), 1u);

        // Item 1 is the outgoing direction. The change hides the processing entry but does not
        // delete it: the message still has one.
        xchoose (widget.XgetTypeBox(), 1);
        EXPECT_EQ (message.XgetMessageType(), KorvelGenericMessageOutgoing);
        EXPECT_EQ (message.XgetNumOfProxyParams(), 1u);
        EXPECT_FALSE (widget.XgetProcessingWidgets()[0]->isVisible());
        EXPECT_FALSE (widget.XgetAddProcessingButton().isVisible());
        EXPECT_FALSE (widget.XgetTestDataEditor().isVisible());
        EXPECT_EQ (widget.XgetTestButton().getButtonText(), "Generate Test Message");
        EXPECT_TRUE (xfieldWidget (widget, 0).XgetOutgoingSourceBox().isVisible());
        // With the entries hidden, the height counts only the part above the fields, one row of 25
        // and the 15 below it, 200 in all.
        EXPECT_EQ (widget.getHeight(), 80 + 80 + 25 + 15);
    }

    TEST_F (XGUIBuilderMessageTest, NameAndDescriptionAreTakenAsTypedAndEscapeRestoresThem)
    {
        auto& message = xmessage (KorvelGenericMessageOutgoing, 12);
        auto& widget = xwidget (message);
        // The number given to the message, 12, is looked up by its text, since it may sit in any
        // label of the widget.
        EXPECT_EQ (GuiTestSupport::findChild<Label> (widget, [] (Label& l) { return l.getText() == "12"; }) != nullptr, true);
        ASSERT_TRUE (xtypeInto (widget.XgetNameEditor(), "Set Gain"));
        ASSERT_TRUE (xtypeInto (widget.XgetDescriptionEditor(), "Writes the gain"));
        EXPECT_EQ (message.XgetMessageName(), "Set Gain");
        EXPECT_EQ (message.XgetMessageDescription(), "Writes the gain");
        // Typing ends with Escape here, so both the editor and the message must be left with the
        // name entered before.
        ASSERT_TRUE (xtypeInto (widget.XgetNameEditor(), "Other", "Escape"));
        EXPECT_EQ (widget.XgetNameEditor().getText(), "Set Gain");
        EXPECT_EQ (message.XgetMessageName(), "Set Gain");
    }

    TEST_F (XGUIBuilderMessageTest, AReadOnlyMessageShowsItsDirectionAndOffersNoEditsButItsTestButton)
    {
        auto& message = xmessage (KorvelGenericMessageOutgoing);
        xconstant (message, 0, "0a 0b");
        // The second argument makes the widget read-only; its controls are then hidden or
        // disabled.
        auto& widget = xwidget (message, false);
        EXPECT_TRUE (widget.XgetTypeLabel().isVisible());
        EXPECT_EQ (widget.XgetTypeLabel().getText(), "Outgoing Message");
        EXPECT_FALSE (widget.XgetTypeBox().isVisible());
        EXPECT_FALSE (widget.XgetAddFieldButton().isVisible());
        EXPECT_FALSE (widget.XgetAddProcessingButton().isVisible());
        EXPECT_EQ (widget.XgetFieldDeleteButton (0)->isVisible(), false);
        EXPECT_FALSE (widget.XgetNameEditor().isEnabled());
        EXPECT_FALSE (widget.XgetTestDataEditor().isEnabled());
        EXPECT_FALSE (xfieldWidget (widget, 0).XgetOutgoingSourceBox().isEnabled());
        // Generating bytes changes nothing in the message, so the button still works and yields
        // the constant's two bytes.
        ASSERT_TRUE (xclick (widget.XgetTestButton()));
        EXPECT_EQ (widget.XgetTestMessage().getSize(), 2u);
    }

    TEST_F (XGUIBuilderMessageTest, RenumberingReplacesParameterAndTableNumbersThroughTheMaps)
    {
        // Key and device parameter share the number 3 on purpose: if one renumbering touched the
        // other kind of field, the checks below would catch it.
        lists.xaddKey (3, KorvelGenericParamTypeUInt8, "K", "0");
        lists.xaddDevice (3, KorvelGenericParamTypeUInt8, "D", "0");
        lists.tableIDs.add (6);
        auto& message = xmessage (KorvelGenericMessageOutgoing);
        message.XsetLookupTableID (6);
        auto* key = message.xcreateField();
        key->XsetFieldSourceAsUIKey();
        key->XsetParameterNumber (3);
        key->XsetStringLookUpTableID (6);
        auto* device = message.xcreateField();
        device->XsetFieldID (1);
        device->XsetFieldSourceAsDeviceKey();
        device->XsetParameterNumber (3);
        // A key field with no parameter chosen. Its number is -1, which the map does not hold, and
        // it must stay so.
        auto* none = message.xcreateField();
        none->XsetFieldID (2);
        none->XsetFieldSourceAsUIKey();
        auto& widget = xwidget (message);

        // One map serves all three calls: 3 becomes 1 for parameters and 6 becomes 0 for tables.
        // Each call may change only its own kind of reference.
        HashMap<int, int> map;
        map.set (3, 1);
        map.set (6, 0);
        widget.XrenumberUIParameterIDs (map);
        EXPECT_EQ (key->XgetParameterNumber(), 1);
        // The device field still holds 3 at this point, since only key parameters have been
        // renumbered.
        EXPECT_EQ (device->XgetParameterNumber(), 3);
        EXPECT_EQ (none->XgetParameterNumber(), -1);
        widget.XrenumberDeviceParameterIDs (map);
        EXPECT_EQ (device->XgetParameterNumber(), 1);
        EXPECT_EQ (key->XgetParameterNumber(), 1);
        // Covers the table chosen for the message as well as the one chosen for a field. The
        // device field has no table and keeps -1.
        widget.XrenumberStringLookupTableIDs (map);
        EXPECT_EQ (message.XgetLookupTableID(), 0);
        EXPECT_EQ (key->XgetStringLookupTableID(), 0);
        EXPECT_EQ (device->XgetStringLookupTableID(), -1);
    }

    TEST_F (XGUIBuilderMessageTest, AScreenshotOfMessagesShowsThePinkChoiceTheDisabledColourAndTheMarkOfFF)
    {
        auto& incoming = xmessage (KorvelGenericMessageIncoming, 1);
        // Two bytes of any value, so the typed "7e ff" fits. Only the second is above seven bits
        // and gets the mark.
        xanyData (incoming, 0, KorvelGenericFieldBinary)->XsetFieldLength (true, 2);
        auto& received = xwidget (incoming, true, 10, 10);
        ASSERT_TRUE (xtypeInto (received.XgetTestDataEditor(), "7e ff"));
        ASSERT_TRUE (xclick (received.XgetTestButton()));

        auto& outgoing = xmessage (KorvelGenericMessageOutgoing, 2);
        // The place is read from the widget above after its last click, because clicks can change
        // its height. The same holds for the read-only widget below, as the added field makes this
        // one 25 taller.
        auto& added = xwidget (outgoing, true, 10, received.getBottom() + 5);
        ASSERT_TRUE (xclick (added.XgetAddFieldButton()));
        auto& readOnly = xwidget (xmessage (KorvelGenericMessageOutgoing, 3), false, 10, added.getBottom() + 5);
        // The host is sized last, when the lowest edge is known, so that all three widgets are on
        // the screen for the picture.
        host.setSize (1400, readOnly.getBottom() + 10);

        const auto file = GuiTestSupport::screenshot ("builder-message-test-bytes");
        const auto shot = GuiTestSupport::loadScreenshot (file);
        ASSERT_TRUE (shot.isValid()) << file.getFullPathName();
        // Turns a component's own coordinates into screen ones, which serve directly as pixel
        // positions in the screenshot.
        auto at = [&] (Component& component, int x, int y)
        {
            const auto p = component.localPointToGlobal (Point<int> (x, y));
            return GuiTestSupport::pixelAt (shot, p.x, p.y);
        };
        // The mark of the second byte.
        EXPECT_EQ (at (received, 215 + 6, received.XgetTestRowY() + 30), xargb (Colours::pink));
        // The new field's source choice names nothing: pink, near its right end.
        auto& source = xfieldWidget (added, 0).XgetOutgoingSourceBox();
        // A choice that is not on the screen would leave other pixels at that spot, so this is
        // checked before the sample is taken.
        ASSERT_TRUE (source.isShowing());
        EXPECT_EQ (at (source, source.getWidth() - 30, source.getHeight() / 2), xargb (Colours::pink));
        // The read-only message's name editor, clear of its text.
        auto& name = readOnly.XgetNameEditor();
        EXPECT_EQ (at (name, name.getWidth() - 10, name.getHeight() / 2), xargb (XGUIConstant::C_fieldDisabledColour));
    }
}
}
