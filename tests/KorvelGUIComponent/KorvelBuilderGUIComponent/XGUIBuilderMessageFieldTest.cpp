#include "XGUIBuilderMessageTestSupport.h"

/*  The field widget on its own and inside its message: what it shows for each source, type and
    direction, its handlers, the asynchronous re-stores of its rebuilt choices, and the fields
    it refuses. */
namespace buildertest
{
namespace
{
    class XGUIBuilderMessageFieldTest : public XMessageFixture
    {
    protected:
        std::unique_ptr<XGUIBuilderMessageField> xfield (XGenericFieldDescription& field,
                                                         KorvelGenericMessageType direction = KorvelGenericMessageOutgoing,
                                                         bool editable = true)
        {
            auto widget = std::make_unique<XGUIBuilderMessageField> (&field, direction, &lists.keyIDs, &lists.keys,
                                                                     &lists.deviceIDs, &lists.devices, &lists.tableIDs, editable);
            widget->XaddComponentListener (&events);
            xshow (*widget);
            return widget;
        }

        // The captions of the shown pairs, left to right.
        static StringArray xshownCaptions (XGUIBuilderMessageField& widget)
        {
            Array<Label*> labels;
            for (auto* child : widget.getChildren())
                if (auto* label = dynamic_cast<Label*> (child))
                    if (label->isVisible() && label != &widget.XgetNameLabel())
                        labels.add (label);
            std::sort (labels.begin(), labels.end(), [] (Label* a, Label* b) { return a->getX() < b->getX(); });
            StringArray texts;
            for (auto* label : labels)
                texts.add (label->getText());
            return texts;
        }

        XGenericFieldDescription field;
    };

    TEST_F (XGUIBuilderMessageFieldTest, ANewFieldOfAnOutgoingMessageShowsOnlyItsNameSourceAndWidthInARowOf500)
    {
        auto widget = xfield (field);
        widget->XsetUIFieldName ("Field 0");
        EXPECT_EQ (widget->getWidth(), 500);
        EXPECT_EQ (widget->getHeight(), 25);
        EXPECT_TRUE (xshownCaptions (*widget).isEmpty());
        EXPECT_FALSE (widget->XgetValueTypeBox().isVisible());
        EXPECT_FALSE (widget->XgetHardcodeTypeBox().isVisible());
        EXPECT_FALSE (widget->XgetCheckSumTypeBox().isVisible());
        EXPECT_EQ (widget->XgetOutgoingSourceBox().getBounds(), Rectangle<int> (240, 0, 150, 20));
        EXPECT_EQ (widget->XgetOutgoingSourceBox().getText(), "Unknown");
        EXPECT_EQ (xargb (widget->XgetOutgoingSourceBox().findColour (ComboBox::backgroundColourId)), xargb (Colours::pink));
        EXPECT_EQ (widget->XgetWidthBox().getBounds(), Rectangle<int> (410, 0, 70, 20));
        EXPECT_EQ (widget->XgetNameLabel().getText(), "Field 0");
        // The pink reaches the screen.
        EXPECT_EQ (xpixel (*widget, 240 + 120, 10), xargb (Colours::pink));
        // The first layout came before the message listened.
        EXPECT_EQ (events.resized, 0);
    }

    TEST_F (XGUIBuilderMessageFieldTest, TheSourceChoiceSetsTheSourceAndTheRowShowsThePairsThatApply)
    {
        lists.xaddKey (0, KorvelGenericParamTypeUInt8, "Channel", "0");
        lists.xaddDevice (0, KorvelGenericParamTypeUInt8, "Unit", "0");
        struct Case
        {
            int source;
            StringArray captions;
            int width;
        };
        const Case cases[] = {
            { 4, { "Hardcoded Value :" }, 500 + 320 },
            { 3, { "Little Endian Byte Order :" }, 500 + 180 },
            { 1, { "Parameter :" }, 500 + 240 },
            { 2, { "Parameter :" }, 500 + 240 },
            { 7, {}, 500 },
            { 100, {}, 500 },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.source);
            XGenericFieldDescription fresh;
            auto widget = xfield (fresh);
            xchoose (widget->XgetOutgoingSourceBox(), c.source);
            EXPECT_EQ (xshownCaptions (*widget), c.captions);
            EXPECT_EQ (widget->getWidth(), c.width);
            EXPECT_EQ (fresh.XisHardCoded(), c.source == 4);
            EXPECT_EQ (fresh.XisValue(), c.source == 3);
            EXPECT_EQ (fresh.XisKey(), c.source == 1);
            EXPECT_EQ (fresh.XisDeviceKey(), c.source == 2);
            EXPECT_EQ (fresh.XisSequenceNumber(), c.source == 7);
            EXPECT_EQ (widget->XgetValueTypeBox().isVisible(), c.source != 4 && c.source != 100);
            EXPECT_EQ (widget->XgetHardcodeTypeBox().isVisible(), c.source == 4);
            host.removeChildComponent (widget.get());
        }
    }

    TEST_F (XGUIBuilderMessageFieldTest, ChoosingASCIIGivesOneByteAndTheTerminatorPairOnlyFollowsAVariableWidth)
    {
        field.XsetFieldSourceAsDSPValue();
        auto widget = xfield (field);
        xchoose (widget->XgetValueTypeBox(), KorvelGenericFieldASCII + 1);
        EXPECT_EQ (field.XgetDataType(), KorvelGenericFieldASCII);
        EXPECT_TRUE (field.XisFixedWidth());
        EXPECT_EQ (field.XgetFieldWidth(), 1);
        EXPECT_EQ (widget->XgetWidthBox().getText(), "1");
        EXPECT_FALSE (widget->XgetTermByteBox().isVisible());
        EXPECT_EQ (xshownCaptions (*widget),
                   StringArray ({ "Little Endian Byte Order :", "String look up table :", "Format String :" }));

        xchoose (widget->XgetWidthBox(), XGUIBuilderMessageField::C_variableWidthID);
        EXPECT_FALSE (field.XisFixedWidth());
        EXPECT_EQ (field.XgetFieldWidth(), -1);
        EXPECT_TRUE (widget->XgetTermByteBox().isVisible());
        EXPECT_TRUE (widget->XgetWriteTermToggle().isVisible());
        EXPECT_FALSE (widget->XgetReadTermToggle().isVisible());
        EXPECT_EQ (widget->XgetTermByteBox().getNumItems(), 256);
        EXPECT_EQ (widget->XgetTermByteBox().getItemText (255), "0xff");

        widget->XgetWriteTermToggle().setToggleState (true, sendNotificationSync);
        xchoose (widget->XgetTermByteBox(), 0x0d + 1);
        EXPECT_EQ (field.XgetTermByte(), 0x0d);
        EXPECT_TRUE (field.XisWriteTerm());
        EXPECT_FALSE (field.XisReadTerm());
    }

    TEST_F (XGUIBuilderMessageFieldTest, WidthsAboveSixtyAndSourcesWithoutAnItemShowNothing)
    {
        field.XsetFieldSourceAsDSPValue();
        field.XsetFieldDataType (KorvelGenericFieldBinary);
        field.XsetFieldLength (true, 61);
        auto wide = xfield (field);
        EXPECT_EQ (wide->XgetWidthBox().getSelectedId(), 0);
        EXPECT_EQ (wide->XgetWidthBox().getText(), "");

        XGenericFieldDescription proxy;
        proxy.XsetFieldSourceAsProxy();
        auto proxied = xfield (proxy);
        EXPECT_EQ (proxied->XgetOutgoingSourceBox().getSelectedId(), 0);
        EXPECT_EQ (proxied->XgetOutgoingSourceBox().getText(), "");
    }

    TEST_F (XGUIBuilderMessageFieldTest, AChecksumChoiceRaisesTheChecksumEventAndSoDoesLeavingIt)
    {
        auto widget = xfield (field);
        xchoose (widget->XgetOutgoingSourceBox(), 8);
        EXPECT_EQ (events.checkSumChanged, 1);
        EXPECT_EQ (field.XgetDataType(), KorvelGenericFieldCheckSum);
        EXPECT_TRUE (widget->XgetCheckSumTypeBox().isVisible());
        EXPECT_EQ (widget->XgetCheckSumTypeBox().getText(), "CheckSum");

        xchoose (widget->XgetOutgoingSourceBox(), 3);
        EXPECT_EQ (events.checkSumChanged, 2);
        xchoose (widget->XgetOutgoingSourceBox(), 7);
        EXPECT_EQ (events.checkSumChanged, 2);

        // "Unknown" changes nothing in the field but refreshes the row.
        xchoose (widget->XgetOutgoingSourceBox(), 100);
        EXPECT_TRUE (field.XisSequenceNumber());
        EXPECT_EQ (widget->XgetOutgoingSourceBox().getText(), "Message Sequence Number");
    }

    TEST_F (XGUIBuilderMessageFieldTest, TheChecksumPairShowsWhileTheMessageHasAChecksumAndItsLossClearsTheFlag)
    {
        field.XsetFieldSourceAsSequenceNumber();
        field.XsetNeedCheckSum (true);
        auto widget = xfield (field);
        EXPECT_FALSE (widget->XgetCheckSumToggle().isVisible());
        widget->XupdateFieldCheckSumStatus (true);
        EXPECT_TRUE (widget->XgetCheckSumToggle().isVisible());
        EXPECT_TRUE (widget->XgetCheckSumToggle().getToggleState());
        EXPECT_EQ (widget->getWidth(), 500 + 160);
        widget->XgetCheckSumToggle().setToggleState (false, sendNotificationSync);
        EXPECT_FALSE (field.XisCheckSumRequired());
        widget->XgetCheckSumToggle().setToggleState (true, sendNotificationSync);
        EXPECT_TRUE (field.XisCheckSumRequired());

        widget->XupdateFieldCheckSumStatus (false);
        EXPECT_FALSE (field.XisCheckSumRequired());
        EXPECT_FALSE (widget->XgetCheckSumToggle().isVisible());
        EXPECT_EQ (widget->getWidth(), 500);
        EXPECT_EQ (events.resized, 2);
    }

    TEST_F (XGUIBuilderMessageFieldTest, AConstantIsCheckedAgainstTheTypeAndSizesTheField)
    {
        field.XsetFieldSourceAsHardcodeValue();
        field.XsetFieldDataType (KorvelGenericFieldBinary);
        auto widget = xfield (field);
        auto& editor = widget->XgetHardcodeValueEditor();
        ASSERT_TRUE (editor.isVisible());
        EXPECT_TRUE (editor.isEnabled());

        ASSERT_TRUE (xtypeInto (editor, "0a 0b 0c"));
        EXPECT_EQ (field.XgetValueString(), "0a 0b 0c");
        EXPECT_EQ (field.XgetFieldWidth(), 3);
        EXPECT_EQ (widget->XgetWidthBox().getText(), "3");
        EXPECT_TRUE (boxes.texts.isEmpty());

        xchoose (widget->XgetHardcodeTypeBox(), KorvelGenericFieldASCII + 1);
        ASSERT_TRUE (xtypeInto (editor, "Hello"));
        EXPECT_EQ (field.XgetValueString(), "Hello");
        EXPECT_EQ (field.XgetFieldWidth(), 5);

        // Escape puts the stored texts back into both editors.
        ASSERT_TRUE (xtypeInto (editor, "Other", "Escape"));
        EXPECT_EQ (editor.getText(), "Hello");
        EXPECT_EQ (field.XgetValueString(), "Hello");
    }

    TEST_F (XGUIBuilderMessageFieldTest, AConstantLeftUnacceptedInTheEditorIsNotStoredWhenTheSourceChanges)
    {
        field.XsetFieldSourceAsHardcodeValue();
        field.XsetFieldDataType (KorvelGenericFieldBinary);
        auto widget = xfield (field);
        // Typed, not accepted: the editor keeps the focus until the source choice hides it.
        ASSERT_TRUE (xtypeInto (widget->XgetHardcodeValueEditor(), "0a", "End"));
        ASSERT_TRUE (widget->XgetHardcodeValueEditor().hasKeyboardFocus (true));
        xchoose (widget->XgetOutgoingSourceBox(), 3);
        ASSERT_TRUE (GuiTestSupport::pumpPosted());
        EXPECT_FALSE (widget->XgetHardcodeValueEditor().isVisible());
        EXPECT_TRUE (field.XisValue());
        EXPECT_FALSE (field.XisHardCoded());
        EXPECT_EQ (field.XgetValueString(), "");
        EXPECT_TRUE (boxes.texts.isEmpty());
    }

    TEST_F (XGUIBuilderMessageFieldTest, ARefusedConstantShowsTheReasonAndKeepsTheFieldAndTheTypedText)
    {
        field.XsetFieldSourceAsDSPValue();
        auto widget = xfield (field, KorvelGenericMessageIncoming);
        xchoose (widget->XgetIncomingSourceBox(), 4);
        EXPECT_TRUE (field.XneedValidate());
        xchoose (widget->XgetHardcodeTypeBox(), KorvelGenericFieldBinary + 1);
        auto& editor = widget->XgetHardcodeValueEditor();
        ASSERT_TRUE (editor.isVisible());
        const String before = field.XgetValueString();
        ASSERT_TRUE (xtypeInto (editor, "zz"));
        EXPECT_EQ (boxes.texts.size(), 1);
        EXPECT_EQ (field.XgetValueString(), before);
        EXPECT_EQ (editor.getText(), "zz");

        xchoose (widget->XgetIncomingSourceBox(), 9);
        EXPECT_FALSE (field.XneedValidate());
        EXPECT_TRUE (widget->XgetValueTypeBox().isVisible());
        EXPECT_FALSE (editor.isVisible());
    }

    TEST_F (XGUIBuilderMessageFieldTest, AParameterIDPastTheSignedByteIsRefusedWithAWarningStoringNothing)
    {
        lists.xaddKey (5, KorvelGenericParamTypeUInt8, "Low", "0");
        lists.xaddKey (127, KorvelGenericParamTypeUInt8, "Last", "0");
        lists.xaddKey (128, KorvelGenericParamTypeUInt8, "Past", "0");
        lists.xaddKey (300, KorvelGenericParamTypeUInt8, "Far", "0");
        field.XsetFieldSourceAsUIKey();
        field.XsetParameterNumber (5);
        auto widget = xfield (field);
        auto& box = widget->XgetUIParameterBox();
        EXPECT_EQ (box.getText(), "Low");

        xchoose (box, 127 + 1);
        EXPECT_EQ (field.XgetParameterNumber(), 127);
        EXPECT_TRUE (boxes.texts.isEmpty());

        for (int id : { 128, 300 })
        {
            SCOPED_TRACE (id);
            boxes.texts.clear();
            xchoose (box, id + 1);
            EXPECT_EQ (field.XgetParameterNumber(), 127);
            ASSERT_EQ (boxes.texts.size(), 1);
            EXPECT_TRUE (boxes.texts[0].contains ("cannot be carried by a message field")) << boxes.texts[0];
            EXPECT_EQ (box.getText(), "Last");
        }

        // The description refuses such a number whoever asks.
        EXPECT_FALSE (field.XsetParameterNumber (128));
        EXPECT_FALSE (field.XsetParameterNumber (-2));
        EXPECT_EQ (field.XgetParameterNumber(), 127);
        EXPECT_TRUE (field.XsetParameterNumber (-1));
    }

    TEST_F (XGUIBuilderMessageFieldTest, RebuiltChoicesStoreWhatTheyShowOnceTheirNotificationArrives)
    {
        lists.xaddKey (0, KorvelGenericParamTypeUInt8, "A", "0");
        lists.xaddKey (1, KorvelGenericParamTypeUInt8, "B", "0");
        lists.tableIDs.addArray ({ 3, 8 });
        field.XsetFieldSourceAsDSPValue();
        field.XsetFieldDataType (KorvelGenericFieldASCII);
        field.XsetStringLookUpTableID (8);
        auto widget = xfield (field);
        EXPECT_EQ (widget->XgetLookupTableBox().getText(), "8");
        GuiTestSupport::pumpPosted();
        EXPECT_EQ (field.XgetStringLookupTableID(), 8);

        // The table goes: the choice shows "None", and a moment later the field holds -1.
        lists.tableIDs.removeFirstMatchingValue (8);
        widget->XupdateStringLookupTableList();
        EXPECT_EQ (widget->XgetLookupTableBox().getText(), "None");
        EXPECT_EQ (field.XgetStringLookupTableID(), 8);
        EXPECT_TRUE (GuiTestSupport::pumpUntil ([&] { return field.XgetStringLookupTableID() == -1; }));

        // A key field whose parameter goes shows "Unknown" on pink and keeps its number.
        XGenericFieldDescription key;
        key.XsetFieldSourceAsUIKey();
        key.XsetParameterNumber (1);
        auto keyWidget = xfield (key);
        EXPECT_EQ (keyWidget->XgetUIParameterBox().getText(), "B");
        lists.xremoveLastKey();
        keyWidget->XupdateUIParameterList();
        ASSERT_TRUE (GuiTestSupport::pumpPosted());
        EXPECT_EQ (keyWidget->XgetUIParameterBox().getSelectedId(), XGUIBuilderMessageField::C_noneID);
        EXPECT_EQ (xargb (keyWidget->XgetUIParameterBox().findColour (ComboBox::backgroundColourId)), xargb (Colours::pink));
        EXPECT_EQ (key.XgetParameterNumber(), 1);
    }

    TEST_F (XGUIBuilderMessageFieldTest, RenumberingMovesOnlyTheParametersOfTheFieldsKind)
    {
        HashMap<int, int> map;
        map.set (3, 1);
        XGenericFieldDescription key, device, none;
        key.XsetFieldSourceAsUIKey();
        key.XsetParameterNumber (3);
        device.XsetFieldSourceAsDeviceKey();
        device.XsetParameterNumber (3);
        none.XsetFieldSourceAsUIKey();
        auto k = xfield (key);
        auto d = xfield (device);
        auto n = xfield (none);
        for (auto* widget : { k.get(), d.get(), n.get() })
            widget->XrenumberUIParameterIDs (map);
        EXPECT_EQ (key.XgetParameterNumber(), 1);
        EXPECT_EQ (device.XgetParameterNumber(), 3);
        EXPECT_EQ (none.XgetParameterNumber(), -1);
        d->XrenumberDeviceParameterIDs (map);
        EXPECT_EQ (device.XgetParameterNumber(), 1);
    }

    TEST_F (XGUIBuilderMessageFieldTest, AReadOnlyFieldHasEveryControlDisabledInTheDisabledColourAndTheSameRow)
    {
        field.XsetFieldSourceAsDSPValue();
        field.XsetFieldDataType (KorvelGenericFieldASCII);
        auto editable = xfield (field);
        auto readOnly = xfield (field, KorvelGenericMessageOutgoing, false);
        xshow (*readOnly, 10, 50);
        EXPECT_EQ (readOnly->getWidth(), editable->getWidth());
        EXPECT_EQ (xshownCaptions (*readOnly), xshownCaptions (*editable));
        for (auto* child : readOnly->getChildren())
            if (dynamic_cast<ComboBox*> (child) != nullptr || dynamic_cast<TextEditor*> (child) != nullptr
                || dynamic_cast<Button*> (child) != nullptr)
                EXPECT_FALSE (child->isEnabled());
        for (auto* box : { &readOnly->XgetOutgoingSourceBox(), &readOnly->XgetWidthBox(), &readOnly->XgetLookupTableBox() })
            EXPECT_EQ (xargb (box->findColour (ComboBox::backgroundColourId)), xargb (XGUIConstant::C_fieldDisabledColour));
        const auto& format = readOnly->XgetFormatEditor();
        EXPECT_EQ (xargb (format.findColour (TextEditor::backgroundColourId)), xargb (XGUIConstant::C_fieldDisabledColour));
        EXPECT_EQ (xpixel (*readOnly, format.getRight() - 5, 10), xargb (XGUIConstant::C_fieldDisabledColour));
        EXPECT_EQ (xpixel (*editable, editable->XgetFormatEditor().getRight() - 5, 10), xargb (XGUIConstant::C_fieldEnabledColour));
    }
}
}
