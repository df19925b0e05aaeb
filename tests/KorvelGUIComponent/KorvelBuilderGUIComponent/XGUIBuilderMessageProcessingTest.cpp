/*
 * Drives the processing widget of an incoming message through its own controls and checks each
 * result in two places, the widget and the message's entry behind it. The shared fixture builds
 * the message, its fields and one entry first and the widget last, so a test sets up the
 * protocol's keys before it asks for the widget. Changes then run both ways: choices and typed
 * text go from the controls into the entry, while key removals, field deletions and renumbering
 * maps come in from the message side and must reach the entry. Warnings are read from the
 * fixture's recorded box texts.
 */
#include "XGUIBuilderMessageTestSupport.h"
#include "KorvelID/XGenericProxyParamDescription.h"

/*  The processing widget of an incoming message: its rows per key parameter, the value field,
    mask and shift, and how it follows the protocol's keys and the message's fields. */
namespace buildertest
{
namespace
{
    class XGUIBuilderMessageProcessingTest : public XMessageFixture
    {
    protected:
        // An incoming message with fields of the numbers, each one byte of general data.
        XGUIBuilderMessage& xincoming (std::initializer_list<int> numbers)
        {
            // The order matters: fields and entry exist before the widget is made over the
            // message, and entry is kept so a test can compare what is stored with what is shown.
            // An empty list gives a message with an entry but no fields.
            auto& message = xmessage (KorvelGenericMessageIncoming);
            for (int number : numbers)
                xanyData (message, number, KorvelGenericFieldUInt8);
            entry = message.xcreateProcessingProxy();
            return xwidget (message);
        }

        XGUIBuilderMessageProcessing& xprocessing (XGUIBuilderMessage& widget)
        {
            // Takes the first processing widget without a check, which holds because xincoming
            // always creates one entry before the widget.
            return *widget.XgetProcessingWidgets()[0];
        }

        XGenericProxyParamDescription* entry = nullptr;
    };

    TEST_F (XGUIBuilderMessageProcessingTest, WithoutKeysTheWidgetHasNoRowsAndTheValueFieldBecomesMinusOneShortlyAfter)
    {
        auto& widget = xincoming ({});
        auto& processing = xprocessing (widget);
        EXPECT_EQ (processing.getWidth(), 760);
        EXPECT_EQ (processing.getHeight(), 65);
        EXPECT_EQ (processing.XgetRowCount(), 0);
        EXPECT_EQ (processing.XgetValueFieldBox().getNumItems(), 0);
        // The value field number is awaited rather than read at once, since the change arrives
        // only after the message loop has run.
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return entry->XgetFieldNumberForValue() == -1; }));
        // The panel: aliceblue inside a dark grey outline along y 4.
        const auto image = GuiTestSupport::snapshot (processing);
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 50, 35), xargb (Colours::aliceblue));
        EXPECT_LT (Colour (GuiTestSupport::pixelAt (image, 380, 4)).getBrightness(), Colours::aliceblue.getBrightness() - 0.15f);
        EXPECT_EQ (GuiTestSupport::pixelAt (image, 380, 1), 0u);
    }

    TEST_F (XGUIBuilderMessageProcessingTest, ARowTakesItsKeyFromAFieldOrFromAHardCodedValue)
    {
        // Both keys are added before the widget exists, so it starts with two rows; each adds 30
        // to the bare height of 65, giving 125.
        lists.xaddKey (0, KorvelGenericParamTypeUInt16, "Channel", "0");
        lists.xaddKey (1, KorvelGenericParamTypeUInt8, "Zone", "0");
        auto& widget = xincoming ({ 0, 4 });
        auto& processing = xprocessing (widget);
        ASSERT_EQ (processing.XgetRowCount(), 2);
        EXPECT_EQ (processing.getHeight(), 65 + 60);
        EXPECT_EQ (entry->XgetNumOfKeyFields(), 2);
        EXPECT_EQ (processing.XgetRowSourceBox (0)->getText(), "Unknown");
        // Two fields give three items, the extra one being the unknown choice. An item's text
        // counts places while its ID is the field number plus one, so the field numbered 4 reads
        // "Field 1" and has ID 5.
        EXPECT_EQ (processing.XgetRowFieldBox (0)->getNumItems(), 3);
        EXPECT_EQ (processing.XgetRowFieldBox (0)->getItemText (2), "Field 1");
        EXPECT_EQ (processing.XgetRowFieldBox (0)->getItemId (2), 5);

        // Source 1 takes the key from a message field and assigns field 0 at once, before the
        // field box is touched.
        xchoose (*processing.XgetRowSourceBox (0), 1);
        EXPECT_EQ (entry->XgetFieldNumberForParam (0), 0);
        EXPECT_EQ (processing.XgetRowFieldBox (0)->getText(), "Field 0");
        EXPECT_TRUE (processing.XgetRowFieldBox (0)->isVisible());
        xchoose (*processing.XgetRowFieldBox (0), 5);
        EXPECT_EQ (entry->XgetFieldNumberForParam (0), 4);

        // Source 2 is the hard-coded value. The expected text and width are read back from the
        // entry, so the check is that the editors agree with it, whatever the starting value is.
        xchoose (*processing.XgetRowSourceBox (1), 2);
        String text;
        int width = 0;
        KorvelGenericFieldDataType type = KorvelGenericFieldUnset;
        ASSERT_TRUE (entry->XgetHCInfoForParam (1, text, width, type));
        EXPECT_EQ (processing.XgetRowValueEditor (1)->getText(), text);
        EXPECT_EQ (processing.XgetRowWidthEditor (1)->getText(), String (width));
        EXPECT_EQ (processing.XgetRowTypeLabel (1)->getText(), "Unsigned 8 bit Integer");
        EXPECT_FALSE (processing.XgetRowFieldBox (1)->isVisible());
        EXPECT_TRUE (processing.XgetRowValueEditor (1)->isVisible());

        // The second key is an unsigned 8 bit one, so 300 passes its limit of 255 and brings up a
        // warning, while 9 is taken and stored with a width of one byte.
        ASSERT_TRUE (xtypeInto (*processing.XgetRowValueEditor (1), "300"));
        EXPECT_EQ (boxes.texts, StringArray ("Value cannot be greater than 255."));
        ASSERT_TRUE (xtypeInto (*processing.XgetRowValueEditor (1), "9"));
        ASSERT_TRUE (entry->XgetHCInfoForParam (1, text, width, type));
        EXPECT_EQ (width, 1);
        EXPECT_EQ (processing.XgetRowWidthEditor (1)->getText(), "1");

        // Going back to unknown must drop both kinds of source: no hard-coded value is left to
        // read and the field number is -1.
        xchoose (*processing.XgetRowSourceBox (1), XGUIBuilderMessageProcessing::C_unknownID);
        EXPECT_FALSE (entry->XgetHCInfoForParam (1, text, width, type));
        EXPECT_EQ (entry->XgetFieldNumberForParam (1), -1);
        EXPECT_FALSE (processing.XgetRowValueEditor (1)->isVisible());
    }

    TEST_F (XGUIBuilderMessageProcessingTest, MessageFieldNamesAFieldZeroThatMayNotExist)
    {
        lists.xaddKey (0, KorvelGenericParamTypeUInt8, "Channel", "0");
        // The fields are numbered 2 and 3, so the field 0 that source 1 assigns is not among them.
        // The entry still stores 0, while both boxes fall back to the unknown choice and turn
        // pink.
        auto& widget = xincoming ({ 2, 3 });
        auto& processing = xprocessing (widget);
        xchoose (*processing.XgetRowSourceBox (0), 1);
        EXPECT_EQ (entry->XgetFieldNumberForParam (0), 0);
        EXPECT_EQ (processing.XgetRowSourceBox (0)->getSelectedId(), XGUIBuilderMessageProcessing::C_unknownID);
        EXPECT_EQ (processing.XgetRowFieldBox (0)->getSelectedId(), XGUIBuilderMessageProcessing::C_unknownID);
        EXPECT_EQ (xargb (processing.XgetRowSourceBox (0)->findColour (ComboBox::backgroundColourId)), xargb (Colours::pink));
        EXPECT_EQ (xargb (processing.XgetRowFieldBox (0)->findColour (ComboBox::backgroundColourId)), xargb (Colours::pink));
        EXPECT_TRUE (processing.XgetRowFieldBox (0)->isVisible());
    }

    TEST_F (XGUIBuilderMessageProcessingTest, MaskAndShiftTakeOneHexByteAndRefuseAnythingElseStoringNothing)
    {
        auto& widget = xincoming ({ 0 });
        auto& processing = xprocessing (widget);
        // Both texts are compared whole with the recorded box text, so they must match the
        // widget's wording character for character. The table below refers to them by the short
        // words nonHex and range.
        const String nonHex = "Value contains non hex data. Proper format shoudl be space separated Hex value \"FF\"";
        const String range = "Value must be between 0 - 255";
        struct Case
        {
            const char* typed;
            const char* warning;     // empty: taken
            int stored;
            const char* shown;       // what the editor shows afterwards
        };
        // The cases build on each other: a refused one expects the value stored by the last
        // accepted one, so their order counts. Spaces are dropped, making "1 2" 0x12. A range
        // refusal puts the stored value back in the editor, whereas a non-hex refusal leaves the
        // typed text standing. Length counts too: nine digits are refused even when they amount to
        // 1, and eight are taken.
        const Case cases[] = {
            { "0x1F", "", 31, "0x1f" },
            { "1f", "", 31, "0x1f" },
            { "1 2", "", 0x12, "0x12" },
            { "FF FF", "range", 0x12, "0x12" },
            { "", "nonHex", 0x12, "" },
            { "   ", "nonHex", 0x12, "   " },
            { "0xzz", "nonHex", 0x12, "0xzz" },
            { "100000001", "range", 0x12, "0x12" },
            { "000000001", "range", 0x12, "0x12" },
            { "00000001", "", 1, "0x01" },
        };
        // Both editors go through the same table. Its first case stores 31, so neither run depends
        // on what the entry held before.
        for (auto* editor : { &processing.XgetBitMaskEditor(), &processing.XgetBitShiftEditor() })
        {
            for (const auto& c : cases)
            {
                SCOPED_TRACE (c.typed);
                boxes.texts.clear();
                ASSERT_TRUE (xtypeInto (*editor, c.typed));
                const String warning = c.warning;
                EXPECT_EQ (boxes.texts, warning.isEmpty() ? StringArray() : StringArray (warning == "range" ? range : nonHex));
                const int stored = editor == &processing.XgetBitMaskEditor() ? entry->XgetValueBitMask() : entry->XgetValueBitShift();
                EXPECT_EQ (stored, c.stored);
                EXPECT_EQ (editor->getText(), String (c.shown));
            }
        }
        // The last accepted case stored 1, so Escape must throw away the typed 3 and show 0x01
        // again.
        ASSERT_TRUE (xtypeInto (processing.XgetBitMaskEditor(), "3", "Escape"));
        EXPECT_EQ (processing.XgetBitMaskEditor().getText(), "0x01");
    }

    TEST_F (XGUIBuilderMessageProcessingTest, TheEntryFollowsTheProtocolsKeysAndTheMessagesFields)
    {
        lists.xaddKey (0, KorvelGenericParamTypeUInt8, "A", "0");
        lists.xaddKey (1, KorvelGenericParamTypeUInt8, "B", "0");
        lists.xaddKey (2, KorvelGenericParamTypeUInt8, "C", "0");
        auto& widget = xincoming ({ 0, 2, 4 });
        auto& processing = xprocessing (widget);
        // These numbers are set on the entry directly, after the widget was built, so the later
        // checks concern the entry's own references.
        entry->XsetFieldNumberForParam (0, 4);
        entry->XsetFieldNumberForParam (1, 2);
        entry->XsetFieldNumberForValue (4);
        EXPECT_EQ (entry->XgetNumOfKeyFields(), 3);

        lists.xremoveLastKey();
        // Changing the list alone is not enough; the widget is told to update and then brings the
        // entry's key count and its rows into line.
        widget.XupdateUIParameterList();
        EXPECT_EQ (entry->XgetNumOfKeyFields(), 2);
        EXPECT_EQ (processing.XgetRowCount(), 2);
        EXPECT_EQ (processing.getHeight(), 65 + 60);
        lists.xaddKey (2, KorvelGenericParamTypeUInt8, "C", "0");
        widget.XupdateUIParameterList();
        // The key added back starts unassigned at -1, and the first two keep their fields 4 and 2.
        EXPECT_EQ (entry->XgetKeyFieldNumbers(), Array<int> ({ 4, 2, -1 }));

        // The field numbered 4 is deleted.
        ASSERT_TRUE (xclick (*widget.XgetFieldDeleteButton (2)));
        // References to the deleted field fall back differently: the value field goes to 0 and the
        // key to -1. Key 1 keeps field 2.
        EXPECT_EQ (entry->XgetFieldNumberForValue(), 0);
        EXPECT_EQ (entry->XgetKeyFieldNumbers(), Array<int> ({ -1, 2, -1 }));
        EXPECT_EQ (processing.XgetRowFieldBox (1)->getNumItems(), 3);

        HashMap<int, int> map;
        // The map leads from old number to new. Field 2 becomes 0, and the -1 entries, which the
        // map does not hold, stay as they are.
        map.set (2, 0);
        processing.XrenumberFieldIDs (map);
        EXPECT_EQ (entry->XgetKeyFieldNumbers(), Array<int> ({ -1, 0, -1 }));
    }

    TEST_F (XGUIBuilderMessageProcessingTest, HardCodedKeysStayWithTheirKeysWhenTheKeyIDsAreRenumbered)
    {
        // IDs from a file that are not the keys' places: renumbering makes them 0 and 1.
        lists.xaddKey (1, KorvelGenericParamTypeUInt8, "A", "0");
        lists.xaddKey (2, KorvelGenericParamTypeUInt8, "B", "0");
        auto& widget = xincoming ({ 0 });
        // Hard-coded values are addressed by the key's place, 0 and 1, while the keys' IDs are 1
        // and 2. Running the places through the map would send place 1 to 0 and put "0b" over
        // "0a".
        entry->XsetHCInfoForParam (0, "0a", KorvelGenericFieldUInt8);
        entry->XsetHCInfoForParam (1, "0b", KorvelGenericFieldUInt8);
        HashMap<int, int> map;
        map.set (1, 0);
        map.set (2, 1);
        widget.XrenumberUIParameterIDs (map);
        for (int key = 0; key < 2; ++key)
        {
            String text;
            int width = 0;
            KorvelGenericFieldDataType type = KorvelGenericFieldUnset;
            ASSERT_TRUE (entry->XgetHCInfoForParam (key, text, width, type));
            EXPECT_EQ (text, key == 0 ? "0a" : "0b");
        }
    }

    TEST_F (XGUIBuilderMessageProcessingTest, TheCreateToggleAndValueFieldAreStoredAndAReadOnlyEntryIsDisabled)
    {
        lists.xaddKey (0, KorvelGenericParamTypeUInt8, "A", "0");
        auto& widget = xincoming ({ 0, 1 });
        auto& processing = xprocessing (widget);
        // Item IDs are again the field number plus one, so ID 2 stores field 1.
        xchoose (processing.XgetValueFieldBox(), 2);
        EXPECT_EQ (entry->XgetFieldNumberForValue(), 1);
        // The synchronous notification lets the toggle's listeners run before the next line reads
        // the entry.
        processing.XgetCreateProxyToggle().setToggleState (true, sendNotificationSync);
        EXPECT_TRUE (entry->XgetCreateProxyIfNotFound());

        // A second widget over the same message, built as not editable and placed below the first.
        // Its controls must be disabled and its delete button hidden although the entry is the
        // same.
        auto& readOnly = xwidget (*messages[0], false, 10, widget.getBottom() + 5);
        auto& shown = *readOnly.XgetProcessingWidgets()[0];
        EXPECT_FALSE (shown.XgetValueFieldBox().isEnabled());
        EXPECT_FALSE (shown.XgetBitMaskEditor().isEnabled());
        EXPECT_FALSE (shown.XgetRowSourceBox (0)->isEnabled());
        EXPECT_EQ (readOnly.XgetProcessingDeleteButton (0)->isVisible(), false);
    }
}
}
